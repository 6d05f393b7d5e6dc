// The library started without a top window, a text document with a view that records what
// reaches it, and answers for the file selector, for the document/view tests.
#ifndef MORVA_TESTS_CONTROLS_DOCVIEW_FIXTURE_H
#define MORVA_TESTS_CONTROLS_DOCVIEW_FIXTURE_H

#include <windows.h>
#include <dlgs.h>

#include "controls/qzCommand.h"
#include "controls/qzDocManager.h"
#include "controls/qzDocument.h"
#include "controls/qzFileHistory.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "support/test_paths.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"
#include "windows/qzMenu.h"

#include <doctest/doctest.h>

#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace docviewtest {

struct Library : morvatest::LibraryRun {
    explicit Library(const char* appName = "Morva Test") { app.SetAppName(appName); }
};

using morvatest::Pump;

// What the test documents and views did, in order ("open a.txt", "draw", "view deleted", ...).
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// A document holding one text; "failLoad" / "failSave" in the text make reading or writing fail
// half-way, the way a full disk or a malformed file would.
class TextDocument : public qzDocument
{
    QZ_DECLARE_DYNAMIC_CLASS(TextDocument)
public:
    ~TextDocument() override { Log().push_back("document deleted"); }
    std::ostream& SaveObject(std::ostream& stream) override
    {
        stream << text;
        if (text.find("failSave") != std::string::npos)
            stream.setstate(std::ios::badbit);
        return stream;
    }
    std::istream& LoadObject(std::istream& stream) override
    {
        text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        // Reaching the end is what reading a whole file does; it is no error.
        stream.clear();
        if (text.find("failLoad") != std::string::npos)
            stream.setstate(std::ios::failbit);
        return stream;
    }
    Bool DeleteContents() override
    {
        text.clear();
        return TRUE;
    }
    // Reads the file again, dropping the changes.
    Bool Revert() override
    {
        Log().push_back("revert");
        if (!GetFilename())
            return FALSE;
        std::string file = GetFilename();
        Modify(FALSE);
        return OnOpenDocument(file.c_str());
    }
    std::string text;
};

class TextView : public qzView
{
    QZ_DECLARE_DYNAMIC_CLASS(TextView)
public:
    ~TextView() override { Log().push_back("view deleted"); }
    void OnDraw(qzDC*) override { Log().push_back("draw"); }
    void OnUpdate(qzView*, qzObject*) override { Log().push_back("update"); }
    Bool OnCreate(qzDocument*, long) override { return refuseCreate ? FALSE : TRUE; }
    void OnMenuCommand(int id) override { commands.push_back(id); }
    std::vector<int> commands;
    static bool refuseCreate;
};

// A view that shows itself in a child frame of the parent given to ParentForViews.
class FramedView : public TextView
{
    QZ_DECLARE_DYNAMIC_CLASS(FramedView)
public:
    Bool OnCreate(qzDocument* document, long) override
    {
        if (!ParentForViews())
            return FALSE;
        new qzDocChildFrame(document, this, ParentForViews(), "child", 10, 10, 200, 150,
                            ParentForViews()->IsMDIParent() ? qzDEFAULT_FRAME | qzMDI_CHILD : qzDEFAULT_FRAME);
        GetFrame()->Show(TRUE);
        OnChangeFilename();
        Activate(TRUE);
        return TRUE;
    }
    static qzFrame*& ParentForViews()
    {
        static qzFrame* parent = nullptr;
        return parent;
    }
};

// Answers a message box with a button once it has its text, and keeps the text, the caption and
// the labels of its visible buttons (the box is first seen before it is filled in).
struct BoxAnswer {
    explicit BoxAnswer(int pressed) : button(pressed) {}
    struct Box {
        std::string caption, text;
        std::vector<std::string> buttons;
    };
    int button;
    std::vector<Box> boxes;
    void operator()(HWND h)
    {
        morvatest::DialogAnswerer::DescribeWhenFilled(h, [this](HWND shown, const morvatest::SeenDialog& seen) {
            boxes.push_back({seen.caption, seen.text, seen.buttons});
            morvatest::DialogAnswerer::Press(shown, button);
        });
    }
};

// Types a name into the open or save selector and presses OK (an empty name: Cancel), once the
// selector is filled in; keeps its caption and file types. Other boxes go to a BoxAnswer.
struct FileAnswer {
    explicit FileAnswer(std::string typed, int other = IDCANCEL) : name(std::move(typed)), others(other) {}
    struct Selector {
        std::string caption;
        std::vector<std::string> types;
    };
    std::string name;
    std::vector<Selector> files;
    BoxAnswer others;
    void operator()(HWND h)
    {
        if (GetDlgItem(h, cmb13) || GetDlgItem(h, edt1))
            morvatest::DialogAnswerer::DescribeWhenFilled(
                h, [this](HWND shown, const morvatest::SeenDialog& seen) { Answer(shown, seen.caption); });
        else
            others(h);
    }
    void Answer(HWND h, const std::string& caption)
    {
        Selector selector;
        selector.caption = caption;
        char text[400] = "";
        HWND combo = GetDlgItem(h, cmb1);
        int n = combo ? (int)SendMessageA(combo, CB_GETCOUNT, 0, 0) : 0;
        for (int i = 0; i < n; i++) {
            text[0] = '\0';
            SendMessageA(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
            selector.types.push_back(text);
        }
        files.push_back(selector);
        if (name.empty()) {
            morvatest::DialogAnswerer::Press(h, IDCANCEL);
            return;
        }
        morvatest::DialogAnswerer::SetText(h, GetDlgItem(h, cmb13) ? cmb13 : edt1, name);
        morvatest::DialogAnswerer::Press(h, IDOK);
    }
};

inline std::string TitleOf(qzFrame* frame)
{
    char text[256] = "";
    GetWindowTextA(frame->GetHWND(), text, sizeof text);
    return text;
}

}  // namespace docviewtest

#endif

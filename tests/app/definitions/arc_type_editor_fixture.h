// The Arc Type Editor on the type editors' fixture, in junction mode when asked; and the answering
// of the editor's own dialogs step by step.
#ifndef MORVA_TESTS_APP_DEFINITIONS_ARC_TYPE_EDITOR_FIXTURE_H
#define MORVA_TESTS_APP_DEFINITIONS_ARC_TYPE_EDITOR_FIXTURE_H

#include "type_editor_fixture.h"

#include "app/definitions/ArcDefinition.h"
#include "app/definitions/ArcTypeEditor.h"
#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/NodeTypeEditor.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "graphics/qzBitmap.h"
#include "windows/qzApp.h"
#include "windows/qzWindowPeer.h"

#include <cmath>
#include <deque>
#include <functional>
#include <memory>

namespace arctests {

using namespace deftests;

inline std::vector<std::string> Strings(qzStringList& list)
{
    std::vector<std::string> strings;
    for (qzNode* node = list.First(); node; node = node->Next())
        strings.push_back(qzStringList::StringAt(node));
    return strings;
}

// The arrowhead names of the image's annotation properties at an end.
inline std::vector<std::string> AnnotationsAt(vkArcImage* image, int end)
{
    std::vector<std::string> names;
    for (qzNode* node = image->GetAnnotations().First(); node; node = node->Next()) {
        auto* annotation = (vkArcImageAnnotation*)node->Data();
        if (annotation->GetPosition() == end)
            names.push_back(Text(annotation->GetName()));
    }
    return names;
}

struct Editor : TypeEditors {
    // Junction mode: the junction editor open.
    void JunctionMode(vkArcTypeEditor* editor)
    {
        editor->OpenJunctionEditor();
        REQUIRE(editor->junctionEditor != nullptr);
    }
};

// Answers the dialogs shown, in turn, each by the next step; the captions are kept. A dialog
// beyond the steps is left open, so the test's time limit shows it.
struct Steps {
    std::deque<std::function<void(HWND)>> steps;
    std::vector<std::string> captions;
    morvatest::DialogAnswerer answerer{[this](HWND dialog) {
        morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [this](HWND shown, const morvatest::SeenDialog& d) {
            captions.push_back(d.caption);
            if (steps.empty())
                return;
            std::function<void(HWND)> step = steps.front();
            steps.pop_front();
            step(shown);
        });
    }};
};

struct ButtonSearch {
    std::string label;
    HWND found = nullptr;
};
inline BOOL CALLBACK FindButtonOfLabel(HWND h, LPARAM p)
{
    auto* search = reinterpret_cast<ButtonSearch*>(p);
    if (morvatest::WindowClass(h) == "Button" && morvatest::WindowTitle(h) == search->label) {
        search->found = h;
        return FALSE;
    }
    return TRUE;
}
// The button of any kind (push, radio, check box) with the label, or null.
inline HWND ButtonOf(HWND dialog, const char* label)
{
    ButtonSearch search{label};
    EnumChildWindows(dialog, FindButtonOfLabel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
// The button clicked once the dialog's loop reads its messages.
inline void Click(HWND dialog, const char* label)
{
    HWND button = ButtonOf(dialog, label);
    REQUIRE(button != nullptr);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
}
// The same at once: a dialog the button opens runs its loop before this returns.
inline void ClickNow(HWND dialog, const char* label)
{
    HWND button = ButtonOf(dialog, label);
    REQUIRE(button != nullptr);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
}
// A check box toggled as a click does.
inline void Toggle(HWND dialog, const char* label)
{
    HWND box = ButtonOf(dialog, label);
    REQUIRE(box != nullptr);
    SendMessageA(box, BM_CLICK, 0, 0);
}
// The text of the dialog's n-th edit field, in the order the fields were made.
inline void SetEditText(HWND dialog, int n, const char* text)
{
    HWND edit = nullptr;
    for (int i = 0; i <= n; i++)
        edit = FindWindowExA(dialog, edit, "Edit", nullptr);
    REQUIRE(edit != nullptr);
    SetWindowTextA(edit, text);
}
inline std::string EditText(HWND dialog, int n)
{
    HWND edit = nullptr;
    for (int i = 0; i <= n; i++)
        edit = FindWindowExA(dialog, edit, "Edit", nullptr);
    REQUIRE(edit != nullptr);
    return morvatest::WindowTitle(edit);
}
// The library's window object of a dialog.
template <class T>
T* WindowOf(HWND dialog)
{
    qzWindowPeer* peer = qzFindPeer(dialog);
    REQUIRE(peer != nullptr);
    return (T*)peer->GetWindow();
}

}  // namespace arctests

using namespace arctests;

#endif

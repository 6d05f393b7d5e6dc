// The Symbol Librarian's tests and the tests of the windows it opens share this: the librarian
// started on the tests' fixture, what the editors were told of its selection, and every box,
// text dialog and file selector recorded and answered from queues.
#ifndef MORVA_TESTS_APP_DEFINITIONS_LIBRARIAN_FIXTURE_H
#define MORVA_TESTS_APP_DEFINITIONS_LIBRARIAN_FIXTURE_H

// The controls come before the script engine's headers, whose macros clash with their names.
#include "controls/qzFafa.h"
#include "controls/qzListBox.h"
#include "symbol_fixture.h"

#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/definitions/SymbolLibrarian.h"
#include "support/queued_answers.h"
#include "windows/qzApp.h"

#include <deque>
#include <functional>

namespace symboltest {

// What the editors were told, as "node 1" / "arc 0" ... in order.
inline std::vector<std::string> told;

struct LibrarianRun : SymbolRun {
    std::vector<std::string> seen;  // "caption: text" of every box, "input: caption" of text dialogs
    std::deque<std::string> texts;  // typed into text dialogs ("" cancels)
    std::deque<std::string> files;  // chosen in file selectors ("" cancels)
    std::deque<int> buttons;        // pressed in other boxes (OK when empty)
    std::deque<bool> arcChecks;     // "Arc symbol" in the metafile symbol's dialog
    // A test's own boxes: TRUE when it answered the box.
    std::function<bool(HWND, const morvatest::SeenDialog&)> answerFirst;
    morvatest::DialogAnswerer answerer{[this](HWND handle) {
        morvatest::DialogAnswerer::DescribeWhenFilled(handle, [this](HWND shown, const morvatest::SeenDialog& d) {
            if (answerFirst && answerFirst(shown, d))
                return;
            if (morvatest::FileNameField(shown)) {
                seen.push_back("file: " + d.caption);
                REQUIRE(!files.empty());
                morvatest::AnswerFileSelector(shown, morvatest::NextAnswer(files, std::string()));
                return;
            }
            if (HWND edit = FindWindowExA(shown, nullptr, "Edit", nullptr)) {
                seen.push_back("input: " + d.caption + ": " + d.text);
                REQUIRE(!texts.empty());
                std::string text = texts.front();
                texts.pop_front();
                SetWindowTextA(edit, text.c_str());
                // The metafile symbol's dialog: "Arc symbol" checked when the test asks.
                if (!arcChecks.empty() && d.caption == "Symbol name") {
                    bool arc = arcChecks.front();
                    arcChecks.pop_front();
                    for (HWND box = GetWindow(shown, GW_CHILD); box; box = GetWindow(box, GW_HWNDNEXT))
                        if (morvatest::WindowTitle(box) == "Arc symbol") {
                            // A plain check box, or the library's own 3-D one.
                            SendMessageA(box, BM_SETCHECK, arc ? BST_CHECKED : BST_UNCHECKED, 0);
                            SendMessageA(box, FAFA_SETCHECK, arc ? 1 : 0, 0);
                        }
                }
                HWND button = morvatest::DialogAnswerer::FindButton(shown, text.empty() ? "Cancel" : "OK");
                REQUIRE(button != nullptr);
                morvatest::DialogAnswerer::Press(shown, GetDlgCtrlID(button));
                return;
            }
            seen.push_back(d.caption + ": " + d.text);
            morvatest::DialogAnswerer::Press(shown, morvatest::NextAnswer(buttons, (int)IDOK));
        });
    }};

    LibrarianRun()
    {
        told.clear();
        Preferences.SetDefaults();
        SymbolEditorLinks.setSymbolEditorCursor = [](int on) { told.push_back("node editor " + std::to_string(on)); };
        SymbolEditorLinks.setArcSymbolEditorCursor = [](int on) { told.push_back("arc editor " + std::to_string(on)); };
        StartSymbolLibrarian();
    }
    ~LibrarianRun()
    {
        buttons.assign(10, IDNO);
        CloseSymbolLibrarianWindow();
        qzTheApp->DeletePendingObjects();
        EndSymbolLibrarian();
        while (qzNode* node = GlobalDefinitionList.First()) {
            vkTypeDefinition* definition = (vkTypeDefinition*)node->Data();
            GlobalDefinitionList.RemoveDefinition(definition);
            delete definition;
        }
        GlobalDefinitionList.modified = 0;
        SymbolEditorLinks = vkSymbolEditorLinks();
    }

    vkSymbolLibrarian* Librarian() { return SymbolLibrarianInstance; }
    vkSymbolLibrary* Standard() { return Librarian()->FindLibrary("Standard"); }
    void Open()
    {
        ShowSymbolLibrarian();
        REQUIRE(Librarian()->frame != nullptr);
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        qzListBox* list = Librarian()->libraryList;
        for (int i = 0; i < list->Number(); i++)
            rows.push_back((i == list->GetSelection() ? ">" : "") + std::string(list->GetString(i)));
        return rows;
    }
    void SelectRow(const char* name)
    {
        qzListBox* list = Librarian()->libraryList;
        int row = list->FindString(name);
        REQUIRE(row >= 0);
        list->SetSelection(row);
    }
    // A user library of the name with one rectangle symbol, in the list.
    vkSymbolLibrary* UserLibrary(const char* name)
    {
        vkSymbolLibrary* library = new vkSymbolLibrary(name);
        library->AddSymbol("Box", vkSymbolLibrary::CreateShape("rectangle"));
        Librarian()->AddLibrary(library);
        Librarian()->RefreshList();
        return library;
    }
};

}  // namespace symboltest

#endif

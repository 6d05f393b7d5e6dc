// What the tests of the application shell share: the class library started without a window of
// its own, the script engine with the standard event tables, and the message boxes recorded
// and answered once their text is in place.
#ifndef MORVA_TESTS_APP_CARDS_CARDS_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_CARDS_FIXTURE_H

#include "app/cards/EventHandlers.h"
#include "scripthost/script_fixture.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"

#include <string>
#include <vector>

namespace cardstest {

struct Box {
    std::string caption, text;
};

// Records every box and answers it with the button given (OK by default).
struct Boxes {
    std::vector<Box> seen;
    int answer;
    morvatest::DialogAnswerer answerer;
    explicit Boxes(int button = IDOK)
        : answer(button), answerer([this](HWND dialog) {
              morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [this](HWND shown, const morvatest::SeenDialog& d) {
                  seen.push_back({d.caption, d.text});
                  morvatest::DialogAnswerer::Press(shown, answer);
              });
          })
    {
    }
    // The texts of the boxes with this caption.
    std::vector<std::string> Texts(const std::string& caption) const
    {
        std::vector<std::string> texts;
        for (const Box& b : seen)
            if (b.caption == caption)
                texts.push_back(b.text);
        return texts;
    }
};

// What a single-choice dialog showed.
struct Choice {
    std::string caption, text;
    std::vector<std::string> entries;
};

// Answers single-choice dialogs: records what each shows, selects the entry and presses OK, or
// Cancel for -1.
inline morvatest::DialogAnswerer Choose(int entry, Choice* seen)
{
    return morvatest::DialogAnswerer([entry, seen](HWND dialog) {
        morvatest::SeenDialog shown = morvatest::DialogAnswerer::Describe(dialog);
        seen->caption = shown.caption;
        seen->text = shown.text;
        seen->entries.clear();
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (morvatest::WindowClass(child) == "ListBox") {
                for (int i = 0; i < (int)SendMessageA(child, LB_GETCOUNT, 0, 0); i++) {
                    char text[200] = "";
                    SendMessageA(child, LB_GETTEXT, i, (LPARAM)text);
                    seen->entries.push_back(text);
                }
                SendMessageA(child, LB_SETCURSEL, entry < 0 ? 0 : entry, 0);
            }
        HWND button = morvatest::DialogAnswerer::FindButton(dialog, entry < 0 ? "Cancel" : "OK");
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
    });
}

// The library, the engine and fresh event tables for one test.
struct Shell : scripttest::Engine {
    morvatest::LibraryRun library;
    Shell() { RebuildEventHandlerRegistry(); }
    ~Shell() { ClearEventHandlerRegistry(); }
};

}  // namespace cardstest

#endif

// Shared by the resource tests: the library started without windows, warnings collected from
// the "Warning" boxes (each answered with OK), and short ways to read entries.
#ifndef MORVA_TESTS_CONTROLS_RESOURCE_FIXTURE_H
#define MORVA_TESTS_CONTROLS_RESOURCE_FIXTURE_H

#include "support/library_fixture.h"
#include "controls/qzResource.h"
#include "support/dialog_answerer.h"
#include "support/string_lists.h"
#include "windows/qzApp.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace restest {


// The library's start-up (fonts, brushes, the control layer) for one test case.
struct Library : morvatest::LibraryRun {
    Library() : LibraryRun(SW_HIDE) {}
};

// Boxes are answered once they show, when their text is in place (the answerer meets a message box
// at its activation, before the box has filled in its text).
struct SeenBox {
    std::string caption, text;
};

inline std::vector<SeenBox>& AnsweredBoxes()
{
    static std::vector<SeenBox> boxes;
    return boxes;
}

// Runs the action and answers the boxes it shows; the texts of the "Warning" boxes in order.
inline std::vector<std::string> Warnings(const std::function<void()>& action, int* otherBoxes = nullptr)
{
    AnsweredBoxes().clear();
    {
        morvatest::DialogAnswerer answerer([](HWND box) {
            morvatest::DialogAnswerer::DescribeWhenFilled(box, [](HWND shown, const morvatest::SeenDialog& seen) {
                AnsweredBoxes().push_back({seen.caption, seen.text});
                morvatest::DialogAnswerer::Press(shown, IDOK);
            });
        });
        action();
    }
    std::vector<std::string> texts;
    int others = 0;
    for (const SeenBox& seen : AnsweredBoxes()) {
        if (seen.caption == "Warning")
            texts.push_back(seen.text);
        else
            others++;
    }
    if (otherBoxes)
        *otherBoxes = others;
    return texts;
}

inline qzItemResource* Child(qzItemResource* entry, int index)
{
    qzNode* node = entry ? entry->GetChildren().Nth(index) : nullptr;
    return node ? (qzItemResource*)node->Data() : nullptr;
}

inline std::string Text(const char* text) { return text ? text : "<null>"; }

// The number of entries in a table.
inline int Count(qzResourceTable& table)
{
    int n = 0;
    table.BeginFind();
    while (table.Next())
        n++;
    return n;
}

}  // namespace restest

#endif

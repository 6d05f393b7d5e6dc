// The library-drawn colour and font dialogs, answered headless: clicks on colour cells, the
// sliders and "Add to custom colours", the font choices, Enter in the size, and every way of
// cancelling.
#include "item_fixture.h"

#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzColourFontDialogs.h"
#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "support/dialog_answerer.h"

#include <functional>
#include <string>

using morvatest::DialogAnswerer;
using namespace itemtest;

namespace {

bool Same(const qzColour& c, int r, int g, int b) { return c.Red() == r && c.Green() == g && c.Blue() == b; }

// The messages are posted, not sent, so nothing has happened yet when this returns. The dialog's
// loop handles them after the current step ends, which is why a click's effect is checked in a
// later step. The position is in client coordinates of the dialog.
void Click(HWND dialog, int x, int y)
{
    PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void PressLabel(HWND dialog, const char* label)
{
    HWND button = DialogAnswerer::FindButton(dialog, label);
    REQUIRE(button);
    DialogAnswerer::Press(dialog, GetDlgCtrlID(button));
}

// Runs the steps one after the other from the dialog's own loop, each after the messages the
// one before it posted.
std::vector<std::function<void()>> steps;
// Each tick runs one step, and the first tick that finds the list empty ends the timer through the
// id it was called with.
void CALLBACK NextStep(HWND, UINT, UINT_PTR id, DWORD)
{
    if (steps.empty()) {
        KillTimer(nullptr, id);
        return;
    }
    // The step is copied out and taken off the list before it runs. Should it pump messages
    // itself, a tick in between then starts the next step and not the same one again, and erasing
    // does not destroy the function being run.
    std::function<void()> step = steps.front();
    steps.erase(steps.begin());
    step();
}
// Returns at once, before any step has run. Whatever a step captures by reference must therefore
// outlive this call and the callback that made it, and a new list replaces the steps still
// waiting.
void RunSteps(std::vector<std::function<void()>> list)
{
    steps = std::move(list);
    // Without a window Windows ignores the id passed in and makes a new one, which NextStep gets
    // as its argument. Timer messages come only when no posted message is waiting, so the clicks
    // posted by one step are handled before the next.
    SetTimer(nullptr, 0, 40, NextStep);
}

// Plays the notification a scroll bar gives its parent while the thumb is dragged: the style
// decides between the vertical and the horizontal message, and the position travels in the high
// word. It is sent, so the dialog has dealt with it on return.
void DragSlider(HWND dialog, qzSlider* slider, int value)
{
    UINT message = (GetWindowLongA(slider->GetHWND(), GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(dialog, message, MAKEWPARAM(SB_THUMBTRACK, value), (LPARAM)slider->GetHWND());
}

// A selection made with CB_SETCURSEL gives the parent no CBN_SELCHANGE, so that notification is
// sent by hand; without it the dialog would not learn of the choice. The search from -1 covers the
// whole list, and a missing entry gives a negative index.
void Choose(HWND dialog, qzChoice* choice, const char* entry)
{
    HWND combo = choice->GetHWND();
    int index = (int)SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entry);
    REQUIRE(index >= 0);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), (LPARAM)combo);
}

// Reads what is really on the screen in client coordinates, so it is of use only while the window
// is showing, from within a step.
COLORREF PixelAt(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel;
}

// Calls the handler's character hook directly instead of posting a key, and expects the hook to
// report the key as handled.
void Escape(qzWindow* dialog)
{
    qzKeyEvent key(qzEVENT_TYPE_CHAR);
    key.keyCode = 27;
    CHECK(dialog->GetEventHandler()->OnCharHook(&key));
}

// Way 0 presses Cancel, 1 hands Escape to the dialog, 2 uses the close box.
void CancelBy(int way, HWND h, qzWindow* dialog)
{
    // Everything is captured by value, because the step runs after CancelBy has returned and its
    // parameters are gone.
    RunSteps({[=] {
        if (way == 0)
            PressLabel(h, "Cancel");
        else if (way == 1)
            Escape(dialog);
        else
            PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    }});
}

}  // namespace

TEST_CASE("font names and codes both ways, with their fallbacks")
{
    struct Case {
        int code;
        const char* family;
    };
    const Case families[] = {{qzROMAN, "Roman"},   {qzDECORATIVE, "Decorative"}, {qzMODERN, "Modern"},
                             {qzSCRIPT, "Script"}, {qzSWISS, "Swiss"}};
    for (const Case& c : families) {
        CHECK(std::string(qzFontFamilyName(c.code)) == c.family);
        CHECK(qzFontFamilyCode(c.family) == c.code);
    }
    // A family code outside the five in the table is named Swiss, and the same fallback serves the
    // way back for unknown and null names.
    CHECK(std::string(qzFontFamilyName(qzTELETYPE)) == "Swiss");
    CHECK(qzFontFamilyCode("Teletype") == qzSWISS);
    CHECK(qzFontFamilyCode(nullptr) == qzSWISS);
    CHECK(qzFontFamilyCode("roman") == qzSWISS);  // exact comparison
    CHECK(std::string(qzFontStyleName(qzSLANT)) == "Slant");
    // Bold is a weight and no style, so asking for its style name gives the fallback; the same
    // holds below for italic asked as a weight.
    CHECK(std::string(qzFontStyleName(qzBOLD)) == "Normal");
    CHECK(qzFontStyleCode("Italic") == qzITALIC);
    CHECK(qzFontStyleCode("Oblique") == qzNORMAL);
    CHECK(std::string(qzFontWeightName(qzLIGHT)) == "Light");
    CHECK(std::string(qzFontWeightName(qzITALIC)) == "Normal");
    CHECK(qzFontWeightCode("Bold") == qzBOLD);
    CHECK(qzFontWeightCode(nullptr) == qzNORMAL);

    // Both dialogs can be made by class name, empty and without a window (kind-of tests need
    // the library started).
    Running run;
    for (const char* name : {"qzGenericColourDialog", "qzGenericFontDialog"}) {
        CAPTURE(name);
        qzObject* made = qzCreateObjectByName(name);
        REQUIRE(made);
        CHECK(made->IsKindOf(QZ_CLASSINFO(qzDialogBox)));
        CHECK(((qzWindow*)made)->GetHWND() == nullptr);
        delete made;
    }
}

TEST_CASE("colour dialog: the grid of named colours, a click on a cell, a click beside the grids")
{
    Running run;
    qzColourData data;
    data.SetCustomColour(5, qzColour(1, 2, 3));
    qzGenericColourDialog dialog(nullptr, &data);
    REQUIRE(dialog.GetHWND());
    // A name the database does not know must leave its cell black, not unset, so both outcomes are
    // checked for each of the 48 names.
    for (int i = 0; i < 48; i++) {
        CAPTURE(i);
        qzColour* named = GlobalColourDatabase->FindColour(qzStandardColourNames[i]);
        if (named)
            CHECK(Same(dialog.standardColours[i], named->Red(), named->Green(), named->Blue()));
        else
            CHECK(Same(dialog.standardColours[i], 0, 0, 0));
    }
    CHECK(Same(dialog.standardColours[9], 255, 255, 0));  // YELLOW
    CHECK(Same(dialog.customColours[5], 1, 2, 3));
    int x, y;
    // The first argument picks the grid, 1 for the named colours and 2 for the custom ones. Cells
    // run eight to a row, so index 9 is the second cell of the second row.
    dialog.CellPosition(1, 9, &x, &y);
    CHECK(x == 34);
    CHECK(y == 35);
    // Index 15 is the last cell of the second custom row. With columns 24 apart and rows 20 apart,
    // counted from custom cell 0 at 10, 149, that gives x = 10 + 7 * 24 = 178 and y = 149 + 20 =
    // 169.
    dialog.CellPosition(2, 15, &x, &y);
    CHECK(x == 178);
    CHECK(y == 169);

    COLORREF cell9 = 0;
    // The answerer has to exist before Show, since Show does not return until the dialog has been
    // answered. The steps take h by value because it is a parameter of this callback, while the
    // dialog itself lives until the end of the test and can be captured by reference.
    DialogAnswerer answerer([&](HWND h) {
        RunSteps({
            [=] { Click(h, 199, 40); },  // beside the grid: nothing
            [&] { CHECK(Same(dialog.GetColourData().GetColour(), 0, 0, 0)); },
            [=] { Click(h, 34, 35); },
            [&, h] {
                CHECK(dialog.selectionKind == 1);
                CHECK(dialog.selectionIndex == 9);
                // The offset of 9 and 7 from the cell's corner reads a pixel of its inside and not
                // of its edge. It has to be read before OK hides the window.
                cell9 = PixelAt(h, 34 + 9, 35 + 7);
                PressLabel(h, "OK");
            },
        });
    });
    CHECK(dialog.Show(TRUE));
    CHECK(Same(dialog.GetColourData().GetColour(), 255, 255, 0));
    CHECK(cell9 == RGB(255, 255, 0));  // the cell is painted in its colour
    CHECK(Same(data.GetColour(), 0, 0, 0));  // the caller's record was copied
}

TEST_CASE("colour dialog: sliders mix the sample; adding writes custom cell 0 and chooses it")
{
    Running run;
    qzColourData data;
    qzGenericColourDialog dialog(nullptr, &data);
    COLORREF sample = 0, custom0 = 0;
    DialogAnswerer answerer([&](HWND h) {
        RunSteps({
            [=] { Click(h, 34, 35); },
            [&, h] {
                DragSlider(h, dialog.redSlider, 255);
                DragSlider(h, dialog.blueSlider, 64);
            },
            [&, h] {
                CHECK(dialog.redSlider->GetValue() == 255);
                // The green part is 0 although the clicked yellow has 255 there: choosing a cell
                // does not load its colour into the sliders, so the mix consists only of what was
                // dragged.
                CHECK(Same(dialog.sampleColour, 255, 0, 64));
                // Only the sample moved: the chosen colour is still the clicked cell's.
                CHECK(Same(dialog.GetColourData().GetColour(), 255, 255, 0));
                sample = PixelAt(h, 211 + 20, 80 + 20);
                // The chosen cell is in the named grid at this point, so there is no custom cell
                // to overwrite and the new colour goes to custom cell 0.
                PressLabel(h, "Add to custom colours");
            },
            [&, h] {
                custom0 = PixelAt(h, 10 + 9, 149 + 7);
                PressLabel(h, "OK");
            },
        });
    });
    CHECK(dialog.Show(TRUE));
    CHECK(sample == RGB(255, 0, 64));
    CHECK(custom0 == RGB(255, 0, 64));
    // Adding moved the selection from named cell 9 to custom cell 0, so OK answers with the mixed
    // colour and not with yellow.
    CHECK(dialog.selectionKind == 2);
    CHECK(dialog.selectionIndex == 0);
    CHECK(Same(dialog.GetColourData().GetColour(), 255, 0, 64));
    CHECK(Same(dialog.GetColourData().GetCustomColour(0), 255, 0, 64));
    // A custom cell the caller never set is white, and adding to cell 0 leaves its neighbour so.
    CHECK(Same(dialog.GetColourData().GetCustomColour(1), 255, 255, 255));
}

TEST_CASE("colour dialog: a chosen custom cell is overwritten by adding; Cancel, Escape and the close box cancel")
{
    Running run;
    qzColourData data;
    data.SetCustomColour(9, qzColour(9, 9, 9));

    SUBCASE("adding with custom cell 9 chosen")
    {
        qzGenericColourDialog dialog(nullptr, &data);
        DialogAnswerer answerer([&](HWND h) {
            RunSteps({
                [=] { Click(h, 34, 169); },  // custom row 2, column 2
                [&, h] {
                    CHECK(Same(dialog.GetColourData().GetColour(), 9, 9, 9));
                    // Only green is dragged, so the cell should end as 0, 200, 0; a result of 9,
                    // 200, 9 would mean that the click had filled the sliders from the cell.
                    DragSlider(h, dialog.greenSlider, 200);
                    PressLabel(h, "Add to custom colours");
                },
                [=] { PressLabel(h, "OK"); },
            });
        });
        CHECK(dialog.Show(TRUE));
        CHECK(Same(dialog.GetColourData().GetCustomColour(9), 0, 200, 0));
        // With a custom cell chosen the colour goes there, and cell 0 keeps its default white.
        CHECK(Same(dialog.GetColourData().GetCustomColour(0), 255, 255, 255));
    }
    SUBCASE("every way of cancelling answers FALSE and leaves the window to its owner")
    {
        // A new dialog for each way, since each run ends with the dialog cancelled.
        for (int way = 0; way < 3; way++) {
            CAPTURE(way);
            qzGenericColourDialog* dialog = new qzGenericColourDialog(nullptr, &data);
            DialogAnswerer answerer([&](HWND h) { CancelBy(way, h, dialog); });
            CHECK_FALSE(dialog->Show(TRUE));
            // Show only hides the window when it is cancelled. The window lasts until the dialog
            // object is deleted, which is left to the caller.
            CHECK(IsWindow(dialog->GetHWND()));
            CHECK_FALSE(IsWindowVisible(dialog->GetHWND()));
            delete dialog;
            // The next dialog starts uncancelled.
            qzGenericColourDialog again(nullptr, &data);
            // The flag belongs to no single dialog, so the cancelling just done would carry over
            // to this one if making a dialog did not reset it.
            CHECK_FALSE(qzGenericColourDialogCancelled);
        }
    }
}

TEST_CASE("font dialog: starts from Swiss Normal Normal 12; choices apply at once, the size only on Enter")
{
    Running run;
    qzFontData data;
    qzGenericFontDialog dialog(nullptr, &data);
    CHECK(std::string(dialog.familyChoice->GetStringSelection()) == "Swiss");
    CHECK(std::string(dialog.styleChoice->GetStringSelection()) == "Normal");
    CHECK(std::string(dialog.weightChoice->GetStringSelection()) == "Normal");
    CHECK(std::string(dialog.colourChoice->GetStringSelection()) == "BLACK");
    CHECK(std::string(dialog.pointSizeText->GetValue()) == "12");
    CHECK(dialog.underlineCheckBox->GetValue() == 0);
    CHECK(dialog.colourChoice->Number() == 48);

    DialogAnswerer answerer([&](HWND h) {
        RunSteps({
            [&, h] {
                // These notifications are sent, so the dialog has handled all three by the end of
                // the step; the next step sees the rebuilt font.
                Choose(h, dialog.weightChoice, "Bold");
                Choose(h, dialog.familyChoice, "Roman");
                Choose(h, dialog.colourChoice, "RED");
            },
            [&, h] {
                CHECK(dialog.dialogFont->GetWeight() == qzBOLD);
                CHECK(dialog.dialogFont->GetFamily() == qzROMAN);
                CHECK(Same(dialog.GetFontData().GetColour(), 255, 0, 0));
                // Typed but not entered: the sample keeps its size.
                SetWindowTextA(dialog.pointSizeText->GetHWND(), "20");
            },
            [&, h] {
                CHECK(dialog.dialogFont->GetPointSize() == 12);
                HWND edit = dialog.pointSizeText->GetHWND();
                // Enter goes to the edit control and not to the dialog, because it is there that
                // the size is taken over.
                PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
                PostMessageA(edit, WM_CHAR, '\r', 0);
            },
            [&, h] {
                CHECK(dialog.dialogFont->GetPointSize() == 20);
                CHECK(IsWindowVisible(h));  // Enter in the size is not OK
                // A size that is no number keeps the one in use.
                SetWindowTextA(dialog.pointSizeText->GetHWND(), "big");
                HWND edit = dialog.pointSizeText->GetHWND();
                PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
                PostMessageA(edit, WM_CHAR, '\r', 0);
            },
            [&, h] {
                CHECK(dialog.dialogFont->GetPointSize() == 20);
                // Rejecting the text also puts the size in use back into the field, so the field
                // and the sample agree again.
                CHECK(std::string(dialog.pointSizeText->GetValue()) == "20");
                PressLabel(h, "OK");
            },
        });
    });
    CHECK(dialog.Show(TRUE));
    // The chosen font is handed over to the caller, who deletes it at the end of the test.
    qzFont* chosen = dialog.GetFontData().GetChosenFont();
    REQUIRE(chosen);
    CHECK(chosen->GetPointSize() == 20);
    CHECK(chosen->GetFamily() == qzROMAN);
    CHECK(chosen->GetWeight() == qzBOLD);
    CHECK(chosen->GetStyle() == qzNORMAL);
    CHECK_FALSE(chosen->GetUnderlined());
    delete chosen;
}

TEST_CASE("font dialog: an initial font is shown; cancelling leaves no chosen font")
{
    Running run;
    // Every attribute differs from the dialog's own defaults, so a control that ignored the
    // initial font would show up in the checks below.
    qzFont initial(14, qzMODERN, qzITALIC, qzLIGHT, TRUE);
    qzFontData data;
    data.SetInitialFont(&initial);
    data.SetColour(qzColour(0, 0, 255));
    for (int way = 0; way < 3; way++) {
        CAPTURE(way);
        qzGenericFontDialog* dialog = new qzGenericFontDialog(nullptr, &data);
        CHECK(std::string(dialog->familyChoice->GetStringSelection()) == "Modern");
        CHECK(std::string(dialog->styleChoice->GetStringSelection()) == "Italic");
        CHECK(std::string(dialog->weightChoice->GetStringSelection()) == "Light");
        CHECK(std::string(dialog->colourChoice->GetStringSelection()) == "BLUE");
        CHECK(std::string(dialog->pointSizeText->GetValue()) == "14");
        CHECK(dialog->underlineCheckBox->GetValue() == 1);
        DialogAnswerer answerer([&](HWND h) { CancelBy(way, h, dialog); });
        CHECK_FALSE(dialog->Show(TRUE));
        CHECK(dialog->GetFontData().GetChosenFont() == nullptr);
        // Cancelling also gives up the font used for the sample, so dialogFont must not be used
        // once Show has answered FALSE.
        CHECK(dialog->dialogFont == nullptr);
        delete dialog;
    }
    // Hiding is no showing: TRUE at once.
    qzGenericFontDialog dialog(nullptr, &data);
    // No answerer is set up here: the call must return without running a loop, or the test would
    // hang.
    CHECK(dialog.Show(FALSE));
}

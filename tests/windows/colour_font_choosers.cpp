// The system's colour and font choosers, answered headless, and the records they exchange.
#include <doctest/doctest.h>

#include <windows.h>
#include <dlgs.h>

#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "support/dialog_answerer.h"
#include "windows/qzCommonDialogs.h"

#include <string>

using morvatest::DialogAnswerer;

namespace {

// The colour chooser's red, green and blue fields and its buttons.
const int redField = 706, greenField = 707, blueField = 708, addCustom = 712, defineCustom = 719;

// Sends what a real click would make the button send its parent, the id and BN_CLICKED packed in
// wParam and the control's handle in lParam. SendMessage is synchronous, so the dialog has handled
// the click when this returns.
void Click(HWND dialog, int id)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// Types a colour into the chooser's fields.
void TypeColour(HWND dialog, int r, int g, int b)
{
    // The last argument FALSE writes the number as unsigned. The dialog must take up the three
    // fields before a later Click or Press, so callers type first.
    SetDlgItemInt(dialog, redField, r, FALSE);
    SetDlgItemInt(dialog, greenField, g, FALSE);
    SetDlgItemInt(dialog, blueField, b, FALSE);
}

bool Same(const qzColour& c, int r, int g, int b) { return c.Red() == r && c.Green() == g && c.Blue() == b; }

// Enumeration callback: the LPARAM carries the address of the caller's std::string. Raster and
// vector faces are passed over and leave the string as it was.
int CALLBACK NoteFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM found)
{
    if (type & TRUETYPE_FONTTYPE) {
        *(std::string*)found = lf->lfFaceName;
        // Zero ends the enumeration, so the first TrueType face found is the one kept.
        return 0;
    }
    // Any nonzero value asks for the next font.
    return 1;
}

// A TrueType face the system has, so the font chooser can start from it.
std::string SomeTrueTypeFace()
{
    std::string found;
    HDC screen = GetDC(nullptr);
    // Common faces come first, so that the choice is the same on most runs; the loop stops at the
    // first one that NoteFace accepts.
    for (const char* face : {"Tahoma", "Arial", "DejaVu Sans"}) {
        EnumFontFamiliesA(screen, face, NoteFace, (LPARAM)&found);
        if (!found.empty())
            break;
    }
    // With a null family name the system enumerates one font of each family, so any TrueType face
    // will do. If there is none the result stays empty, and the caller must check for that.
    if (found.empty())
        EnumFontFamiliesA(screen, nullptr, NoteFace, (LPARAM)&found);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

TEST_CASE("colour and font data: defaults, bounds of the custom colours, assignment")
{
    qzColourData colours;
    CHECK(Same(colours.GetColour(), 0, 0, 0));
    CHECK_FALSE(colours.GetChooseFull());
    // Sixteen is the fixed number of custom cells in the system's colour chooser.
    for (int i = 0; i < 16; i++)
        CHECK(Same(colours.GetCustomColour(i), 255, 255, 255));
    colours.SetCustomColour(3, qzColour(1, 2, 3));
    colours.SetCustomColour(16, qzColour(9, 9, 9));   // ignored
    colours.SetCustomColour(-1, qzColour(9, 9, 9));   // ignored
    CHECK(Same(colours.GetCustomColour(3), 1, 2, 3));
    // An index out of range reads as black while an unset cell reads as white, so these checks
    // tell a refused index from an untouched cell.
    CHECK(Same(colours.GetCustomColour(16), 0, 0, 0));
    CHECK(Same(colours.GetCustomColour(-1), 0, 0, 0));
    colours.SetColour(qzColour(4, 5, 6));
    colours.SetChooseFull(TRUE);
    // Built first and assigned afterwards, so that the assignment operator runs and not the copy
    // constructor.
    qzColourData copy;
    copy = colours;
    CHECK(Same(copy.GetCustomColour(3), 1, 2, 3));
    CHECK(Same(copy.GetColour(), 4, 5, 6));
    CHECK(copy.GetChooseFull());

    qzFontData fonts;
    CHECK(Same(fonts.GetColour(), 0, 0, 0));
    CHECK_FALSE(fonts.GetShowHelp());
    CHECK(fonts.GetAllowSymbols());
    CHECK(fonts.GetEnableEffects());
    CHECK(fonts.GetInitialFont() == nullptr);
    CHECK(fonts.GetChosenFont() == nullptr);
    CHECK(fonts.minSize == 0);
    CHECK(fonts.maxSize == 0);

    for (const char* name : {"qzColourData", "qzFontData", "qzColourDialog", "qzFontDialog"}) {
        CAPTURE(name);
        // The class is found by its name at run time. The result belongs to the caller and is
        // deleted through the base pointer.
        qzObject* made = qzCreateObjectByName(name);
        CHECK(made != nullptr);
        delete made;
    }
}

TEST_CASE("colour chooser: the typed colour on OK, the initial one after a cancel, custom colours both ways")
{
    // doctest runs the case again from the top for each subcase, so every pass starts with fresh
    // data: 10, 20, 30 as the colour and red in cell 0.
    qzColourData data;
    data.SetColour(qzColour(10, 20, 30));
    data.SetCustomColour(0, qzColour(200, 0, 0));

    SUBCASE("OK with a typed colour added to the custom colours")
    {
        // Starts at the opposite of the expected value, so the check below fails if the callback
        // never ran.
        bool fullOpenAllowed = true;
        std::string firstCustom;
        // Must exist before Show, which does not return until the dialog has ended; the callback
        // runs while Show is still waiting.
        DialogAnswerer answerer([&](HWND h) {
            fullOpenAllowed = IsWindowEnabled(GetDlgItem(h, defineCustom)) != 0;
            // The order counts: the button adds the colour that the fields hold at that moment,
            // and OK then returns the same colour.
            TypeColour(h, 1, 128, 255);
            Click(h, addCustom);
            DialogAnswerer::Press(h, IDOK);
        });
        qzColourDialog dialog(nullptr, &data);
        CHECK(dialog.Show(TRUE));
        REQUIRE(answerer.Count() == 1);
        CHECK_FALSE(fullOpenAllowed);  // the data did not ask for the full chooser
        CHECK(Same(dialog.GetColourData().GetColour(), 1, 128, 255));
        // The added colour went into a custom cell; the others came back as they were.
        int found = -1;
        // The system chooses the cell for an added colour, so the test searches for it and does
        // not assume an index.
        for (int i = 0; i < 16; i++)
            if (Same(dialog.GetColourData().GetCustomColour(i), 1, 128, 255))
                found = i;
        CHECK(found >= 0);
        // If the new colour landed in cell 0 it replaced the red there, and there is nothing to
        // compare.
        if (found != 0)
            CHECK(Same(dialog.GetColourData().GetCustomColour(0), 200, 0, 0));
        // The caller's data are a separate copy.
        CHECK(Same(data.GetColour(), 10, 20, 30));
    }
    SUBCASE("cancel: the initial colour and the custom colours come back")
    {
        DialogAnswerer answerer([&](HWND h) {
            // A colour unlike the initial one, so that a cancel which let the typed value through
            // would show.
            TypeColour(h, 99, 99, 99);
            DialogAnswerer::Press(h, IDCANCEL);
        });
        qzColourDialog dialog(nullptr, &data);
        CHECK_FALSE(dialog.Show(TRUE));
        CHECK(Same(dialog.GetColourData().GetColour(), 10, 20, 30));
        CHECK(Same(dialog.GetColourData().GetCustomColour(0), 200, 0, 0));
    }
    SUBCASE("the full chooser is offered when the data ask for it")
    {
        data.SetChooseFull(TRUE);
        bool fullOpenAllowed = false;
        DialogAnswerer answerer([&](HWND h) {
            fullOpenAllowed = IsWindowEnabled(GetDlgItem(h, defineCustom)) != 0;
            DialogAnswerer::Press(h, IDOK);
        });
        qzColourDialog dialog(nullptr, &data);
        CHECK(dialog.Show(TRUE));
        CHECK(fullOpenAllowed);
    }
    // Hiding is no run of the system dialog.
    qzColourDialog dialog(nullptr, &data);
    // No answerer is alive here, since those above ended with their subcases. A system dialog
    // opened by this call would wait for a user.
    CHECK(dialog.Show(FALSE));
}

TEST_CASE("font chooser: the record's options from the data")
{
    qzFontData data;
    CHOOSEFONTA record;
    LOGFONTA lf;
    // The record and the logical font are passed uninitialised, so the values checked below must
    // come from this call.
    qzFillChooseFont(&record, &lf, data, nullptr);
    // Compared whole, so an extra flag fails as well as a missing one. Without an initial font
    // CF_INITTOLOGFONTSTRUCT stays out.
    CHECK(record.Flags == (CF_SCREENFONTS | CF_NOSIMULATIONS | CF_TTONLY | CF_EFFECTS));
    CHECK(record.nFontType == SCREEN_FONTTYPE);
    // The record points at the caller's structure, which therefore has to live as long as the
    // record is used.
    CHECK(record.lpLogFont == &lf);

    qzFont initial(12, qzROMAN, qzITALIC, qzBOLD);
    data.SetInitialFont(&initial);
    data.SetAllowSymbols(FALSE);
    data.EnableEffects(FALSE);
    data.SetShowHelp(TRUE);
    // A lower bound of 0 with an upper bound of 24 still counts as a limit and sets CF_LIMITSIZE.
    data.SetRange(0, 24);
    data.SetColour(qzColour(255, 0, 0));
    qzFillChooseFont(&record, &lf, data, nullptr);
    CHECK(record.Flags == (CF_SCREENFONTS | CF_NOSIMULATIONS | CF_TTONLY | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY |
                           CF_SHOWHELP | CF_LIMITSIZE));
    CHECK(record.nSizeMin == 0);
    CHECK(record.nSizeMax == 24);
    CHECK(record.rgbColors == RGB(255, 0, 0));
    // 12 points at 96 pixels per inch: 12 * 96 / 72 = 16.
    CHECK(lf.lfHeight == 16);
    CHECK(lf.lfWeight == 700);
    CHECK(lf.lfItalic == 1);
    CHECK(std::string(lf.lfFaceName) == "Times New Roman");
}

TEST_CASE("font chooser: OK gives a new font and the colour; cancel leaves the data alone")
{
    std::string face = SomeTrueTypeFace();
    REQUIRE_FALSE(face.empty());
    qzFont initial(12, qzSWISS, qzNORMAL, qzBOLD, FALSE, face.c_str());
    qzFontData data;
    data.SetInitialFont(&initial);
    data.SetColour(qzColour(0, 0, 0));

    SUBCASE("OK after underlining")
    {
        std::string shownFace;
        DialogAnswerer answerer([&](HWND h) {
            // Read before OK is pressed, while the face box still shows what the dialog started
            // with.
            char text[LF_FACESIZE] = "";
            GetDlgItemTextA(h, cmb1, text, sizeof text);
            shownFace = text;
            // CheckDlgButton changes the mark but notifies nobody, so the WM_COMMAND that a click
            // would cause is sent by hand afterwards.
            CheckDlgButton(h, chx2, BST_CHECKED);
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(chx2, BN_CLICKED), (LPARAM)GetDlgItem(h, chx2));
            DialogAnswerer::Press(h, IDOK);
        });
        qzFontDialog dialog(nullptr, &data);
        CHECK(dialog.Show(TRUE));
        CHECK(shownFace == face);  // started from the initial font
        qzFont* chosen = dialog.GetFontData().GetChosenFont();
        REQUIRE(chosen);
        // The chosen font is a new object beside the initial one, and the test deletes it at the
        // end.
        CHECK(chosen != &initial);
        CHECK(std::string(chosen->GetFaceName()) == face);
        CHECK(chosen->GetPointSize() == 12);
        CHECK(chosen->GetWeight() == qzBOLD);
        CHECK(chosen->GetUnderlined());
        CHECK(Same(dialog.GetFontData().GetColour(), 0, 0, 0));
        delete chosen;
    }
    SUBCASE("cancel")
    {
        DialogAnswerer answerer(IDCANCEL);
        qzFontDialog dialog(nullptr, &data);
        CHECK_FALSE(dialog.Show(TRUE));
        CHECK(answerer.Count() == 1);
        CHECK(dialog.GetFontData().GetChosenFont() == nullptr);
        // After a cancel the data still hold the address of the caller's own font.
        CHECK(dialog.GetFontData().GetInitialFont() == &initial);
    }
}

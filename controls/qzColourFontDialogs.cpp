// The library-drawn colour and font dialogs.
#include "controls/qzColourFontDialogs.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "foundation/qzEvent.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzGenericColourDialog, qzDialogBox)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzGenericFontDialog, qzDialogBox)

Bool qzGenericColourDialogCancelled = FALSE;
// Like the colour dialog's flag, this is one global for the whole class: the constructor clears
// it, OnCancelButton sets it, and Show reads it after the dialog has gone.
Bool qzGenericFontDialogCancelled = FALSE;

// The order is the order of the cells, eight to a row, so index 9 is the second cell of the second
// row. The font dialog offers the same table as its colour choice. Some names occur twice, such as
// YELLOW at 9 and 17; as both look up the same colour, a choice by name is still unambiguous.
const char* const qzStandardColourNames[qzSTANDARD_COLOURS] = {
    "ORANGE",     "GOLDENROD",           "WHEAT",            "SPRING GREEN",  "SKY BLUE",
    "SLATE BLUE", "MEDIUM VIOLET RED",   "PURPLE",           "RED",           "YELLOW",
    "MEDIUM SPRING GREEN", "PALE GREEN", "CYAN",             "LIGHT STEEL BLUE", "ORCHID",
    "LIGHT MAGENTA", "BROWN",            "YELLOW",           "GREEN",         "CADET BLUE",
    "MEDIUM BLUE", "MAGENTA",            "MAROON",           "ORANGE RED",    "FIREBRICK",
    "CORAL",      "FOREST GREEN",        "AQUAMARINE",       "BLUE",          "NAVY",
    "THISTLE",    "MEDIUM VIOLET RED",   "INDIAN RED",       "GOLD",          "MEDIUM SEA GREEN",
    "MEDIUM BLUE", "MIDNIGHT BLUE",      "GREY",             "PURPLE",        "KHAKI",
    "BLACK",      "MEDIUM FOREST GREEN", "KHAKI",            "DARK GREY",     "SEA GREEN",
    "LIGHT GREY", "MEDIUM SLATE BLUE",   "WHITE",
};

namespace {

// One row of a table that is read both ways: code to name for filling the controls, name to code
// for reading them back.
struct NamedCode {
    const char* name;
    int code;
};

// The order of the rows is the order of the entries in the dialog's choices. BuildControls gives
// the table sizes as plain numbers, so a new row here needs its array and count changed there too.
const NamedCode families[] = {
    {"Roman", qzROMAN}, {"Decorative", qzDECORATIVE}, {"Modern", qzMODERN}, {"Script", qzSCRIPT}, {"Swiss", qzSWISS},
};
const NamedCode styles[] = {{"Normal", qzNORMAL}, {"Italic", qzITALIC}, {"Slant", qzSLANT}};
const NamedCode weights[] = {{"Normal", qzNORMAL}, {"Light", qzLIGHT}, {"Bold", qzBOLD}};

// Holds the window's native context for a run of drawing calls, so the pens, brushes and fonts
// selected stay selected between them.
class Drawing
{
public:
    explicit Drawing(qzCanvas* window) : dc(window->GetDC()) { dc->BeginDrawing(); }
    ~Drawing() { dc->EndDrawing(); }
    // A copy would end the same drawing run a second time, so copying is ruled out.
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    qzDC* operator->() const { return dc; }

private:
    // Borrowed from the window, which keeps it after the run ends; whatever was selected last
    // therefore stays selected in it.
    qzDC* dc;
};

// Returns the name of the first row with the code, or the fallback, so a code outside the table
// still gives an entry that can be selected.
template <size_t N>
const char* NameOf(const NamedCode (&table)[N], int code, const char* otherwise)
{
    for (const NamedCode& entry : table)
        if (entry.code == code)
            return entry.name;
    return otherwise;
}

// The comparison is exact, including case: "Bold" finds its code, while "bold" and a null name
// give the fallback.
template <size_t N>
int CodeOf(const NamedCode (&table)[N], const char* name, int otherwise)
{
    if (name)
        for (const NamedCode& entry : table)
            if (strcmp(entry.name, name) == 0)
                return entry.code;
    return otherwise;
}

// Hands out the table's own literals with const cast away to suit the choice's parameter type. The
// array may be a local one, but the texts must be neither written to nor freed.
template <size_t N>
void Names(const NamedCode (&table)[N], char* out[N])
{
    for (size_t i = 0; i < N; i++)
        out[i] = (char*)table[i].name;
}

}  // namespace

const char* qzFontFamilyName(int family) { return NameOf(families, family, "Swiss"); }
const char* qzFontStyleName(int style) { return NameOf(styles, style, "Normal"); }
const char* qzFontWeightName(int weight) { return NameOf(weights, weight, "Normal"); }
// A null name, as from a choice with nothing selected, gives the same default that the name
// functions above use for an unknown code.
int qzFontFamilyCode(const char* name) { return CodeOf(families, name, qzSWISS); }
int qzFontStyleCode(const char* name) { return CodeOf(styles, name, qzNORMAL); }
int qzFontWeightCode(const char* name) { return CodeOf(weights, name, qzNORMAL); }

// ---------------------------------------------------------------------------------------------
// Colour dialog

namespace {

// The cast holds because BuildControls creates each of these controls with the dialog itself as
// parent; a control nested in another panel would break it.
qzGenericColourDialog* ColourDialogOf(qzWindow& item) { return (qzGenericColourDialog*)item.GetParent(); }

void ColourOk(qzWindow& item, qzCommandEvent&) { ColourDialogOf(item)->OnOkButton(); }
void ColourCancel(qzWindow& item, qzCommandEvent&) { ColourDialogOf(item)->OnCancelButton(); }
void ColourAdd(qzWindow& item, qzCommandEvent&) { ColourDialogOf(item)->OnAddCustomButton(); }
// The item that raised the command is the slider itself, so it can be passed on as such.
void ColourRed(qzWindow& item, qzCommandEvent&) { ColourDialogOf(item)->OnRedChange((qzSlider*)&item); }
void ColourGreen(qzWindow& item, qzCommandEvent&) { ColourDialogOf(item)->OnGreenChange((qzSlider*)&item); }
void ColourBlue(qzWindow& item, qzCommandEvent&) { ColourDialogOf(item)->OnBlueChange((qzSlider*)&item); }

void SetRectangle(qzRectangle& r, int x, int y, int width, int height)
{
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
}

// Both edges count as inside, so an area at x 10 with width 186 accepts 10 to 196.
Bool Inside(const qzRectangle& r, int x, int y)
{
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

}  // namespace

// The selection starts on the first standard cell, which the first paint marks. The slider
// pointers stay null until BuildControls runs.
qzGenericColourDialog::qzGenericColourDialog()
    : cellSize(18, 14), sampleSize(40, 40), gridSpacing(6), sectionSpacing(15), sampleColour(0, 0, 0),
      selectionIndex(0), selectionKind(1), redSlider(nullptr), greenSlider(nullptr), blueSlider(nullptr),
      buttonRowY(193), okButtonX(10), addButtonX(211)
{
    qzGenericColourDialogCancelled = FALSE;
}

// The 900 by 900 window is provisional; BuildControls fits it to its contents.
qzGenericColourDialog::qzGenericColourDialog(qzWindow* parentWindow, qzColourData* data)
    : qzGenericColourDialog()
{
    qzDialogBox::Create(parentWindow, "Colour", TRUE, 0, 0, 900, 900, qzDEFAULT_DIALOG_STYLE, "dialog");
    Create(parentWindow, data);
}

qzGenericColourDialog::~qzGenericColourDialog() {}

// The steps depend on each other: the custom colours come from the copied data, and the controls
// are placed by the computed layout. The caller's data is copied, so the result has to be read
// from the dialog's colourData.
Bool qzGenericColourDialog::Create(qzWindow* parentWindow, qzColourData* data)
{
    parent = parentWindow;
    if (data)
        colourData = *data;
    LoadColours();
    ComputeLayout();
    BuildControls();
    return TRUE;
}

void qzGenericColourDialog::LoadColours()
{
    for (int i = 0; i < qzSTANDARD_COLOURS; i++) {
        // A missing database or an unknown name gives a black cell, so the grid keeps its 48
        // positions.
        qzColour* known = GlobalColourDatabase ? GlobalColourDatabase->FindColour(qzStandardColourNames[i]) : nullptr;
        if (known)
            standardColours[i].Set(known->Red(), known->Green(), known->Blue());
        else
            standardColours[i].Set(0, 0, 0);
    }
    for (int i = 0; i < qzCUSTOM_COLOURS; i++)
        customColours[i] = colourData.customColours[i];
    // Black matches the three sliders, which start at 0.
    sampleColour.Set(0, 0, 0);
}

// Each area is placed from the one before it. The standard cells take 8 * 24 - 6 = 186 by 6 * 20 -
// 6 = 114 from (10, 15); the custom ones start at y 149 and are 34 high, which puts the buttons at
// 193. The sample starts at x 211, and the add button lines up with it.
void qzGenericColourDialog::ComputeLayout()
{
    cellSize = qzIntPoint(18, 14);
    sampleSize = qzIntPoint(40, 40);
    gridSpacing = 6;
    sectionSpacing = 15;
    // Eight columns and six rows of standard cells, two rows of custom ones.
    SetRectangle(standardArea, 10, 15, 8 * (cellSize.x + gridSpacing) - gridSpacing,
                 6 * (cellSize.y + gridSpacing) - gridSpacing);
    SetRectangle(customArea, 10, standardArea.y + standardArea.height + sectionSpacing + 5, standardArea.width,
                 2 * (cellSize.y + gridSpacing) - gridSpacing);
    SetRectangle(sampleArea, standardArea.x + standardArea.width + sectionSpacing, 80, sampleSize.x, sampleSize.y);
    buttonRowY = customArea.y + customArea.height + 10;
    okButtonX = 10;
    addButtonX = sampleArea.x;
}

void qzGenericColourDialog::BuildControls()
{
    qzBeginBusyCursor();
    qzButton* ok = new qzButton(this, ColourOk, "OK", okButtonX, buttonRowY);
    new qzButton(this, ColourCancel, "Cancel");
    new qzButton(this, ColourAdd, "Add to custom colours", addButtonX, buttonRowY);
    // With the sample at 211 and 40 wide this gives 266, so the sliders stand at 266, 311 and 356
    // and the client area is 401 by 223 before Fit.
    int sliderX = sampleArea.x + sampleArea.width + sectionSpacing;
    redSlider = new qzSlider(this, ColourRed, "R", 0, 0, 255, 200, sliderX, 10, qzVERTICAL, "slider");
    greenSlider = new qzSlider(this, ColourGreen, "G", 0, 0, 255, 200, sliderX + 45, 10, qzVERTICAL, "slider");
    blueSlider = new qzSlider(this, ColourBlue, "B", 0, 0, 255, 200, sliderX + 90, 10, qzVERTICAL, "slider");
    SetClientSize(sliderX + 135, buttonRowY + 30);
    ok->SetDefault();
    // Fitting comes before centring, since the centre depends on the final size.
    Fit();
    Centre(qzBOTH);
    qzEndBusyCursor();
}

// Index 10 is column 2 of row 1, so a standard cell there starts at x 10 + 2 * 24 = 58 and y 15 +
// 20 = 35. Kind 2 means the custom grid; other values mean the standard one.
void qzGenericColourDialog::CellPosition(int kind, int index, int* x, int* y)
{
    const qzRectangle& area = kind == 2 ? customArea : standardArea;
    *x = area.x + (index % 8) * (cellSize.x + gridSpacing);
    *y = area.y + (index / 8) * (cellSize.y + gridSpacing);
}

void qzGenericColourDialog::OnPaint()
{
    qzDialogBox::OnPaint();
    PaintStandardGrid();
    PaintCustomGrid();
    PaintSample();
    PaintSelectionMark(TRUE);
}

namespace {

void PaintCells(qzGenericColourDialog* dialog, int kind, qzColour* colours, int count)
{
    Drawing dc(dialog);
    dc->SetPen(StockBlackPen);
    for (int i = 0; i < count; i++) {
        int x, y;
        dialog->CellPosition(kind, i, &x, &y);
        // These brushes belong to the shared list and are found again at the next paint, so they
        // are not deleted here.
        dc->SetBrush(GlobalBrushList->FindOrCreateBrush(&colours[i], qzSOLID));
        dc->DrawRectangle((float)x, (float)y, (float)dialog->cellSize.x, (float)dialog->cellSize.y);
    }
}

}  // namespace

void qzGenericColourDialog::PaintStandardGrid() { PaintCells(this, 1, standardColours, qzSTANDARD_COLOURS); }

void qzGenericColourDialog::PaintCustomGrid() { PaintCells(this, 2, customColours, qzCUSTOM_COLOURS); }

void qzGenericColourDialog::PaintSample()
{
    Drawing dc(this);
    // The sample's colour changes with each slider step, so it gets a brush of its own instead of
    // adding one to the shared list each time. The context has to let go of it before it is
    // deleted.
    qzBrush* brush = new qzBrush(sampleColour, qzSOLID);
    dc->SetPen(StockBlackPen);
    dc->SetBrush(brush);
    dc->DrawRectangle((float)sampleArea.x, (float)sampleArea.y, (float)sampleArea.width, (float)sampleArea.height);
    dc->SetBrush(nullptr);
    delete brush;
}

// Draws a frame 2 pixels outside the selected cell, within the gap of 6, so no neighbour is
// touched. Passing FALSE draws over the frame in light grey. It works on the current selection, so
// the old frame has to be removed before selectionKind or selectionIndex changes.
void qzGenericColourDialog::PaintSelectionMark(Bool on)
{
    int x, y;
    CellPosition(selectionKind, selectionIndex, &x, &y);
    Drawing dc(this);
    dc->SetPen(on ? StockBlackPen : StockLightGreyPen);
    dc->SetBrush(StockTransparentBrush);
    dc->DrawRectangle((float)(x - 2), (float)(y - 2), (float)(cellSize.x + 4), (float)(cellSize.y + 4));
}

void qzGenericColourDialog::OnEvent(qzMouseEvent* event)
{
    if (!event || !event->LeftDown())
        return;
    int x = (int)event->x, y = (int)event->y;
    int stepX = cellSize.x + gridSpacing, stepY = cellSize.y + gridSpacing;
    // A press in the gaps between cells counts for the cell before the gap.
    if (Inside(standardArea, x, y)) {
        // A press at (60, 40) gives column 50 / 24 = 2 and row 25 / 20 = 1, hence index 10. This
        // is the reverse of CellPosition.
        int index = (x - standardArea.x) / stepX + ((y - standardArea.y) / stepY) * 8;
        if (index >= 0 && index < qzSTANDARD_COLOURS)
            SelectStandardColour(index);
    } else if (Inside(customArea, x, y)) {
        int index = (x - customArea.x) / stepX + ((y - customArea.y) / stepY) * 8;
        if (index >= 0 && index < qzCUSTOM_COLOURS)
            SelectCustomColour(index);
    }
}

// Takes the cell's colour as the dialog's result at once; OK merely closes the dialog. The sample
// and the sliders keep their own colour.
void qzGenericColourDialog::SelectStandardColour(int index)
{
    PaintSelectionMark(FALSE);
    selectionKind = 1;
    selectionIndex = index;
    colourData.colour = standardColours[index];
    PaintSelectionMark(TRUE);
}

void qzGenericColourDialog::SelectCustomColour(int index)
{
    PaintSelectionMark(FALSE);
    selectionKind = 2;
    selectionIndex = index;
    colourData.colour = customColours[index];
    PaintSelectionMark(TRUE);
}

void qzGenericColourDialog::OnRedChange(qzSlider* slider)
{
    // The slider runs from 0 to 255, so the cast loses nothing. Only the sample changes; the
    // result takes this colour when the add button is pressed.
    sampleColour.Set((unsigned char)slider->GetValue(), sampleColour.Green(), sampleColour.Blue());
    PaintSample();
}

void qzGenericColourDialog::OnGreenChange(qzSlider* slider)
{
    sampleColour.Set(sampleColour.Red(), (unsigned char)slider->GetValue(), sampleColour.Blue());
    PaintSample();
}

void qzGenericColourDialog::OnBlueChange(qzSlider* slider)
{
    sampleColour.Set(sampleColour.Red(), sampleColour.Green(), (unsigned char)slider->GetValue());
    PaintSample();
}

void qzGenericColourDialog::OnAddCustomButton()
{
    // With a standard cell selected, the sample goes into the first custom cell and replaces what
    // was there. With a custom cell selected, that cell is replaced and stays selected.
    if (selectionKind != 2) {
        PaintSelectionMark(FALSE);
        selectionKind = 2;
        selectionIndex = 0;
        PaintSelectionMark(TRUE);
    }
    customColours[selectionIndex] = sampleColour;
    colourData.colour = sampleColour;
    // The colour is stored twice: customColours is what the grid paints, and colourData is what
    // the caller reads.
    colourData.customColours[selectionIndex] = sampleColour;
    PaintCustomGrid();
}

void qzGenericColourDialog::OnOkButton() { Show(FALSE); }

// The flag has to be set before hiding, because the Show(TRUE) that is still waiting reads it as
// soon as the dialog ends. Colours already stored in colourData are not put back, so callers
// should go by the result of Show.
void qzGenericColourDialog::OnCancelButton()
{
    qzGenericColourDialogCancelled = TRUE;
    Show(FALSE);
}

// Closing the window counts as cancelling, so the waiting Show reports FALSE.
Bool qzGenericColourDialog::OnClose()
{
    OnCancelButton();
    return FALSE;
}

Bool qzGenericColourDialog::OnCharHook(qzKeyEvent* event)
{
    // Key code 27 cancels and is reported as handled; other keys return FALSE.
    if (event && event->keyCode == 27) {
        OnCancelButton();
        return TRUE;
    }
    return FALSE;
}

Bool qzGenericColourDialog::Show(Bool show)
{
    qzDialogBox::Show(show);
    // Showing returns after the dialog has ended and tells whether it was accepted; hiding returns
    // TRUE.
    return show ? !qzGenericColourDialogCancelled : TRUE;
}

// ---------------------------------------------------------------------------------------------
// Font dialog

namespace {

qzGenericFontDialog* FontDialogOf(qzWindow& item) { return (qzGenericFontDialog*)item.GetParent(); }

void FontOk(qzWindow& item, qzCommandEvent&) { FontDialogOf(item)->OnOkButton(); }
void FontCancel(qzWindow& item, qzCommandEvent&) { FontDialogOf(item)->OnCancelButton(); }
// Serves the four choices and the underline box alike: ApplyChoices reads all the controls again,
// so it need not know which one changed.
void FontChoice(qzWindow& item, qzCommandEvent&) { FontDialogOf(item)->ApplyChoices(); }

// Only Enter in the size applies it, so typing alone leaves the sample as it is.
void FontSize(qzWindow& item, qzCommandEvent& event)
{
    if (event.GetEventType() == qzEVENT_TYPE_TEXT_ENTER_COMMAND)
        FontDialogOf(item)->ApplyChoices();
}

}  // namespace

// The null dialogFont lets the destructor and PaintSample cope with a dialog whose Create never
// ran.
qzGenericFontDialog::qzGenericFontDialog()
    : familyChoice(nullptr), styleChoice(nullptr), weightChoice(nullptr), colourChoice(nullptr),
      underlineCheckBox(nullptr), pointSizeText(nullptr), dialogFont(nullptr)
{
    qzGenericFontDialogCancelled = FALSE;
}

qzGenericFontDialog::qzGenericFontDialog(qzWindow* parentWindow, qzFontData* data) : qzGenericFontDialog()
{
    qzDialogBox::Create(parentWindow, "Font", TRUE, 0, 0, 600, 600, qzDEFAULT_DIALOG_STYLE, "dialog");
    Create(parentWindow, data);
}

qzGenericFontDialog::~qzGenericFontDialog()
{
    // Still the dialog's when Show never handed it over.
    if (dialogFont && fontData.chosenFont != dialogFont) {
        // PaintSample leaves the font selected in the context, so it is deselected before it is
        // deleted.
        if (qzDC* dc = GetDC())
            dc->SetFont(nullptr);
        delete dialogFont;
    }
}

Bool qzGenericFontDialog::Create(qzWindow* parentWindow, qzFontData* data)
{
    parent = parentWindow;
    if (data)
        fontData = *data;
    // The font comes first because BuildControls fills the controls from it.
    MakeInitialFont();
    BuildControls();
    return TRUE;
}

// Builds a new font with the initial one's attributes, so the caller's font is never changed or
// deleted here. Without an initial font it is a 12 point Swiss one, normal in style and weight.
void qzGenericFontDialog::MakeInitialFont()
{
    int size = 12, family = qzSWISS, style = qzNORMAL, weight = qzNORMAL;
    Bool underlined = FALSE;
    if (qzFont* initial = fontData.initialFont) {
        size = initial->GetPointSize();
        family = initial->GetFamily();
        style = initial->GetStyle();
        weight = initial->GetWeight();
        underlined = initial->GetUnderlined();
    }
    dialogFont = new qzFont(size, family, style, weight, underlined);
}

void qzGenericFontDialog::BuildControls()
{
    qzBeginBusyCursor();
    SetRectangle(sampleRect, 5, 115, 350, 100);
    // Set before the controls are made, as a choice takes up its label position on creation.
    SetLabelPosition(qzVERTICAL);

    char* familyNames[5];
    char* styleNames[3];
    char* weightNames[3];
    Names(families, familyNames);
    Names(styles, styleNames);
    Names(weights, weightNames);
    familyChoice = new qzChoice(this, FontChoice, "Family", -1, -1, 120, -1, 5, familyNames, 0, "choice");
    styleChoice = new qzChoice(this, FontChoice, "Style", -1, -1, 120, -1, 3, styleNames, 0, "choice");
    weightChoice = new qzChoice(this, FontChoice, " Weight", -1, -1, 120, -1, 3, weightNames, 0, "choice");
    NewLine();
    colourChoice = new qzChoice(this, FontChoice, "Colour", -1, -1, 200, -1, qzSTANDARD_COLOURS,
                                (char**)qzStandardColourNames, 0, "choice");
    pointSizeText = new qzText(this, FontSize, "Point size", "", -1, -1, 100, -1, 4, "text");

    int textX, textY, textWidth, textHeight;
    pointSizeText->GetPosition(&textX, &textY);
    pointSizeText->GetSize(&textWidth, &textHeight);
    // The sample goes below the size field, wherever the panel placed it. A field at y 60 that is
    // 40 high puts the sample at 105 and the buttons at 105 + 100 + 5 = 210.
    sampleRect.y = textY + textHeight + 5;

    qzButton* ok = new qzButton(this, FontOk, "OK", 5, sampleRect.y + sampleRect.height + 5);
    new qzButton(this, FontCancel, "Cancel");
    underlineCheckBox = new qzCheckBox(this, FontChoice, "Underline", -1, -1, -1, -1, 0, "check");

    familyChoice->SetStringSelection(qzFontFamilyName(dialogFont->GetFamily()));
    styleChoice->SetStringSelection(qzFontStyleName(dialogFont->GetStyle()));
    weightChoice->SetStringSelection(qzFontWeightName(dialogFont->GetWeight()));
    if (GlobalColourDatabase)
        if (const char* name = GlobalColourDatabase->FindName(fontData.fontColour))
            colourChoice->SetStringSelection(name);
    underlineCheckBox->SetValue(dialogFont->GetUnderlined() ? 1 : 0);
    char size[20];
    snprintf(size, sizeof(size), "%d", dialogFont->GetPointSize());
    pointSizeText->SetValue(size);

    ok->SetDefault();
    Fit();
    Centre(qzBOTH);
    qzEndBusyCursor();
}

// Reads all controls, replaces dialogFont with a font made from them and redraws the sample at
// once, without waiting for a paint event.
void qzGenericFontDialog::ApplyChoices()
{
    int family = qzFontFamilyCode(familyChoice->GetStringSelection());
    int weight = qzFontWeightCode(weightChoice->GetStringSelection());
    int style = qzFontStyleCode(styleChoice->GetStringSelection());
    // A size that is not a positive number keeps the one in use (and shows it again).
    int size = dialogFont ? dialogFont->GetPointSize() : 12;
    const char* typed = pointSizeText->GetValue();
    char* end = nullptr;
    long number = typed ? strtol(typed, &end, 10) : 0;
    // Leading digits are enough: "14pt" gives 14. An empty or non-numeric text leaves end at the
    // start and is refused, as are 0, negative numbers and anything above 1000.
    if (typed && end != typed && number > 0 && number <= 1000) {
        size = (int)number;
    } else {
        char shown[20];
        snprintf(shown, sizeof(shown), "%d", size);
        pointSizeText->SetValue(shown);
    }
    Bool underlined = underlineCheckBox->GetValue() ? TRUE : FALSE;
    qzFont* previous = dialogFont;
    dialogFont = new qzFont(size, family, style, weight, underlined);
    // Nothing else refers to the previous font once the context lets go of it.
    if (previous) {
        if (qzDC* dc = GetDC())
            if (dc->GetFont() == previous)
                dc->SetFont(nullptr);
        delete previous;
    }
    if (const char* name = colourChoice->GetStringSelection())
        if (GlobalColourDatabase)
            if (qzColour* known = GlobalColourDatabase->FindColour(name))
                fontData.fontColour = *known;
    // The frame is filled white, which wipes the old sample text, so it has to be painted first.
    PaintSampleFrame();
    PaintSample();
}

void qzGenericFontDialog::OnPaint()
{
    qzDialogBox::OnPaint();
    PaintSampleFrame();
    PaintSample();
}

void qzGenericFontDialog::PaintSampleFrame()
{
    Drawing dc(this);
    dc->SetPen(StockBlackPen);
    dc->SetBrush(StockWhiteBrush);
    dc->DrawRectangle((float)sampleRect.x, (float)sampleRect.y, (float)sampleRect.width, (float)sampleRect.height);
}

void qzGenericFontDialog::PaintSample()
{
    if (!dialogFont)
        return;
    Drawing dc(this);
    // The font stays selected after this run, which is why each place that deletes or hands over
    // dialogFont clears it from the context first.
    dc->SetFont(dialogFont);
    float width = 0, height = 0;
    dc->GetTextExtent("X", &width, &height);
    dc->SetTextForeground(&fontData.fontColour);
    // The 2 pixels less keep a large sample text from running over the right and bottom lines of
    // the frame.
    dc->SetClippingRegion((float)sampleRect.x, (float)sampleRect.y, (float)(sampleRect.width - 2),
                          (float)(sampleRect.height - 2));
    // Centred by the height of "X": with the sample at y 105, 100 high, and a text height of 16,
    // the text starts at 105 + 50 - 8 = 147.
    dc->DrawText("ABCDEFGabcdefg12345", (float)(sampleRect.x + 10),
                 (float)(int)(sampleRect.y + sampleRect.height / 2.0 - height / 2.0));
    // Without this, later drawing through the same context would stay clipped to the sample.
    dc->DestroyClippingRegion();
}

void qzGenericFontDialog::OnOkButton() { Show(FALSE); }

// As in the colour dialog, the flag is set before hiding so that the waiting Show finds it.
void qzGenericFontDialog::OnCancelButton()
{
    qzGenericFontDialogCancelled = TRUE;
    Show(FALSE);
}

Bool qzGenericFontDialog::OnClose()
{
    OnCancelButton();
    return FALSE;
}

Bool qzGenericFontDialog::OnCharHook(qzKeyEvent* event)
{
    if (event && event->keyCode == 27) {
        OnCancelButton();
        return TRUE;
    }
    return FALSE;
}

Bool qzGenericFontDialog::Show(Bool show)
{
    // The OK and cancel handlers come through here while the outer Show(TRUE) is still running, so
    // the font is settled below, not in this branch.
    if (!show) {
        qzDialogBox::Show(FALSE);
        return TRUE;
    }
    qzDialogBox::Show(TRUE);
    // The context must drop the font in both cases: it is deleted after a cancel and becomes the
    // caller's after OK, who may delete it while the dialog still exists.
    if (qzDC* dc = GetDC())
        dc->SetFont(nullptr);
    if (qzGenericFontDialogCancelled) {
        fontData.chosenFont = nullptr;
        delete dialogFont;
        // Cleared so that neither the destructor nor a late paint uses the deleted font.
        dialogFont = nullptr;
        return FALSE;
    }
    // From here the caller owns the font; the destructor sees that the two pointers are equal and
    // leaves it alone.
    fontData.chosenFont = dialogFont;
    return TRUE;
}

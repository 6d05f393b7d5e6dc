// The library's own colour and font dialogs, drawn on a dialog box of panel items: portable
// stand-ins for the system's choosers, exchanging the same colour and font records.
#ifndef MORVA_CONTROLS_QZCOLOURFONTDIALOGS_H
#define MORVA_CONTROLS_QZCOLOURFONTDIALOGS_H

#include "foundation/qzRectangle.h"
#include "graphics/qzPoint.h"
#include "windows/qzDialogBox.h"
#include "windows/qzDialogData.h"

class qzButton;
class qzCheckBox;
class qzChoice;
class qzSlider;
class qzText;
class qzFont;

#define qzSTANDARD_COLOURS 48

// The named colours of the colour grid, row by row (eight to a row); the font dialog's colour
// choice offers the same names.
extern const char* const qzStandardColourNames[qzSTANDARD_COLOURS];

// Font names and codes as the font dialog shows them. Unknown codes give "Swiss" or "Normal";
// unknown or missing names give qzSWISS or qzNORMAL.
const char* qzFontFamilyName(int family);
const char* qzFontStyleName(int style);
const char* qzFontWeightName(int weight);
int qzFontFamilyCode(const char* name);
int qzFontStyleCode(const char* name);
int qzFontWeightCode(const char* name);

class qzGenericColourDialog : public qzDialogBox
{
    QZ_DECLARE_DYNAMIC_CLASS(qzGenericColourDialog)
public:
    qzGenericColourDialog();
    qzGenericColourDialog(qzWindow* parent, qzColourData* data = nullptr);
    ~qzGenericColourDialog() override;

    using qzDialogBox::Create;
    // Copies the data when given, then loads the colours, lays out and builds the controls.
    Bool Create(qzWindow* parent, qzColourData* data);
    // FALSE exactly when shown and then cancelled (Cancel, Escape or the close box).
    Bool Show(Bool show) override;
    qzColourData& GetColourData() { return colourData; }

    void OnPaint() override;
    void OnEvent(qzMouseEvent* event) override;
    Bool OnCharHook(qzKeyEvent* event) override;
    // Cancels; the window stays for the caller to delete.
    Bool OnClose() override;

    virtual void ComputeLayout();
    virtual void BuildControls();
    virtual void LoadColours();
    virtual void PaintStandardGrid();
    virtual void PaintCustomGrid();
    virtual void PaintSample();
    virtual void PaintSelectionMark(Bool on);
    virtual void SelectStandardColour(int index);
    virtual void SelectCustomColour(int index);
    virtual void OnOkButton();
    virtual void OnCancelButton();
    virtual void OnAddCustomButton();
    virtual void OnRedChange(qzSlider* slider);
    virtual void OnGreenChange(qzSlider* slider);
    virtual void OnBlueChange(qzSlider* slider);

    // The top-left corner of cell index of the standard (kind 1) or custom (kind 2) grid.
    void CellPosition(int kind, int index, int* x, int* y);

    qzColourData colourData;
    qzRectangle standardArea, customArea, sampleArea;
    qzIntPoint cellSize, sampleSize;
    int gridSpacing;
    int sectionSpacing;
    qzColour standardColours[qzSTANDARD_COLOURS];
    qzColour customColours[qzCUSTOM_COLOURS];
    qzColour sampleColour;
    int selectionIndex;
    int selectionKind;  // 1 standard grid, 2 custom grid
    qzSlider* redSlider;
    qzSlider* greenSlider;
    qzSlider* blueSlider;
    int buttonRowY, okButtonX, addButtonX;
};

class qzGenericFontDialog : public qzDialogBox
{
    QZ_DECLARE_DYNAMIC_CLASS(qzGenericFontDialog)
public:
    qzGenericFontDialog();
    qzGenericFontDialog(qzWindow* parent, qzFontData* data = nullptr);
    ~qzGenericFontDialog() override;

    using qzDialogBox::Create;
    Bool Create(qzWindow* parent, qzFontData* data);
    // After a normal end the data's chosen font is the dialog font (the caller's to delete);
    // after a cancel it is null and the dialog font is gone.
    Bool Show(Bool show) override;
    qzFontData& GetFontData() { return fontData; }

    void OnPaint() override;
    Bool OnCharHook(qzKeyEvent* event) override;
    Bool OnClose() override;

    virtual void BuildControls();
    virtual void MakeInitialFont();
    virtual void PaintSampleFrame();
    virtual void PaintSample();
    virtual void OnOkButton();
    virtual void OnCancelButton();
    virtual void ApplyChoices();

    qzFontData fontData;
    qzRectangle sampleRect;
    qzChoice* familyChoice;
    qzChoice* styleChoice;
    qzChoice* weightChoice;
    qzChoice* colourChoice;
    qzCheckBox* underlineCheckBox;
    qzText* pointSizeText;
    qzFont* dialogFont;  // owned until Show hands it to the caller
};

// Set when the last colour (font) dialog was cancelled; each construction clears it.
extern Bool qzGenericColourDialogCancelled;
extern Bool qzGenericFontDialogCancelled;

#endif

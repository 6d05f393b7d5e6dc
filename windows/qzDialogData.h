// The settings the colour and font dialogs exchange with their callers: the system's common
// dialogs and the library's own drawn ones take the same records.
#ifndef MORVA_WINDOWS_QZDIALOGDATA_H
#define MORVA_WINDOWS_QZDIALOGDATA_H

#include "foundation/qzObject.h"
#include "graphics/qzColour.h"

class qzFont;

#define qzCUSTOM_COLOURS 16

class qzColourData : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzColourData)
public:
    // Black chosen colour, white custom colours, no full chooser.
    qzColourData();
    qzColourData(const qzColourData& other);
    ~qzColourData() override;

    void SetChooseFull(Bool flag) { chooseFull = flag; }
    Bool GetChooseFull() const { return chooseFull; }
    void SetColour(const qzColour& value) { colour = value; }
    qzColour& GetColour() { return colour; }
    // Indices outside 0 .. 15 are ignored (set) or answer black (get).
    void SetCustomColour(int index, const qzColour& value);
    qzColour GetCustomColour(int index) const;

    qzColourData& operator=(const qzColourData& other);

    qzColour colour;
    qzColour customColours[qzCUSTOM_COLOURS];
    Bool chooseFull;
};

class qzFontData : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFontData)
public:
    qzFontData();
    qzFontData(const qzFontData& other);
    ~qzFontData() override;

    void SetColour(const qzColour& value) { fontColour = value; }
    qzColour& GetColour() { return fontColour; }
    void SetShowHelp(Bool flag) { showHelp = flag; }
    Bool GetShowHelp() const { return showHelp; }
    void SetAllowSymbols(Bool flag) { allowSymbols = flag; }
    Bool GetAllowSymbols() const { return allowSymbols; }
    void EnableEffects(Bool flag) { enableEffects = flag; }
    Bool GetEnableEffects() const { return enableEffects; }
    // Neither font is owned by the data: the chosen one belongs to the caller of the dialog.
    void SetInitialFont(qzFont* font) { initialFont = font; }
    qzFont* GetInitialFont() const { return initialFont; }
    void SetChosenFont(qzFont* font) { chosenFont = font; }
    qzFont* GetChosenFont() const { return chosenFont; }
    // Point-size limits; none while both are 0.
    void SetRange(int minimum, int maximum)
    {
        minSize = minimum;
        maxSize = maximum;
    }

    qzFontData& operator=(const qzFontData& other);

    qzColour fontColour;
    Bool showHelp;
    Bool allowSymbols;
    Bool enableEffects;
    qzFont* initialFont;
    qzFont* chosenFont;
    int32_t minSize;
    int32_t maxSize;
};

#endif

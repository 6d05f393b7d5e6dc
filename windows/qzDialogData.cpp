/*
 * Holds the records a caller fills in for the colour and font dialogs and reads back afterwards.
 * Each record is a plain value: the constructors set defaults, and copying goes through the
 * assignment operator.
 */
#include "windows/qzDialogData.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzColourData, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzFontData, qzObject)

qzColourData::qzColourData() : colour(0, 0, 0), chooseFull(FALSE)
{
    for (int i = 0; i < qzCUSTOM_COLOURS; i++)
        customColours[i].Set(255, 255, 255);
}

// The base is built fresh and assignment fills the members, so a member added to the class needs a
// line in operator= as well, or copies lose it.
qzColourData::qzColourData(const qzColourData& other) : qzObject() { *this = other; }

qzColourData::~qzColourData() {}

void qzColourData::SetCustomColour(int index, const qzColour& value)
{
    // With 16 slots, index 15 is stored and 16 is dropped.
    if (index >= 0 && index < qzCUSTOM_COLOURS)
        customColours[index] = value;
}

qzColour qzColourData::GetCustomColour(int index) const
{
    if (index >= 0 && index < qzCUSTOM_COLOURS)
        return customColours[index];
    return qzColour(0, 0, 0);
}

qzColourData& qzColourData::operator=(const qzColourData& other)
{
    for (int i = 0; i < qzCUSTOM_COLOURS; i++)
        customColours[i] = other.customColours[i];
    colour = other.colour;
    chooseFull = other.chooseFull;
    return *this;
}

qzFontData::qzFontData()
    : fontColour(0, 0, 0), showHelp(FALSE), allowSymbols(TRUE), enableEffects(TRUE), initialFont(nullptr),
      chosenFont(nullptr), minSize(0), maxSize(0)
{
}

qzFontData::qzFontData(const qzFontData& other) : qzObject() { *this = other; }

qzFontData::~qzFontData() {}

qzFontData& qzFontData::operator=(const qzFontData& other)
{
    fontColour = other.fontColour;
    showHelp = other.showHelp;
    allowSymbols = other.allowSymbols;
    enableEffects = other.enableEffects;
    // Only the pointers are copied, so both records then refer to the same fonts.
    initialFont = other.initialFont;
    chosenFont = other.chosenFont;
    minSize = other.minSize;
    maxSize = other.maxSize;
    return *this;
}

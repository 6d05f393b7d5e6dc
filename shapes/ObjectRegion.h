// Text regions of shapes and the library's text routines.
//
// A region holds its raw text, its font, colour, box and format mode, and the formatted lines that
// word wrapping made of the text, each at its offset from the shape's centre. The routines wrap a
// text into lines that fit a width, give the lines their offsets in a box, and draw them clipped
// to the box; they work on any device context and any list of ObjectTextLine.
#ifndef MORVA_SHAPES_OBJECTREGION_H
#define MORVA_SHAPES_OBJECTREGION_H

#include "foundation/qzList.h"
#include "foundation/qzPooledBlocks.h"
#include "graphics/qzColour.h"

class qzDC;
class qzFont;
class qzPen;

// Format mode bits.
enum {
    FORMAT_CENTRE_HORIZ = 1,  // each line centred in the box's width
    FORMAT_CENTRE_VERT = 2,   // the block centred in the box's height
    FORMAT_SIZE_TO_CONTENTS = 4,  // no wrapping; a one-region shape fits itself to its text
    FORMAT_CENTRED = 3
};

// One formatted line: the text and its offset from the shape's centre.
class ObjectTextLine : public qzObject
{
public:
    QZ_POOLED_BLOCKS
    ObjectTextLine(float xOffset = 0, float yOffset = 0, const char* text = nullptr);
    ~ObjectTextLine() override;

    ObjectTextLine(const ObjectTextLine&) = delete;
    ObjectTextLine& operator=(const ObjectTextLine&) = delete;

    const char* GetText() const { return line; }
    void SetText(const char* text);
    float GetX() const { return x; }
    float GetY() const { return y; }
    void SetX(float newX) { x = newX; }
    void SetY(float newY) { y = newY; }

    float x, y;
    char* line;
};

class ObjectRegion : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(ObjectRegion)
public:
    QZ_POOLED_BLOCKS
    ObjectRegion();
    // Copies everything but the cached colour and pen; the formatted lines are copied too.
    ObjectRegion(const ObjectRegion& other);
    ~ObjectRegion() override;

    ObjectRegion& operator=(const ObjectRegion&) = delete;

    void SetText(const char* text);
    const char* GetText() const { return text; }
    void SetFont(qzFont* newFont) { font = newFont; }
    qzFont* GetFont() const { return font; }
    void SetMinSize(float w, float h) { minWidth = w; minHeight = h; }
    void GetMinSize(float* w, float* h) const { *w = minWidth; *h = minHeight; }
    void SetSize(float w, float h) { width = w; height = h; }
    void GetSize(float* w, float* h) const { *w = width; *h = height; }
    void SetPosition(float xOffset, float yOffset) { x = xOffset; y = yOffset; }
    void GetPosition(float* xOffset, float* yOffset) const { *xOffset = x; *yOffset = y; }
    void SetProportions(float px, float py) { proportionX = px; proportionY = py; }
    void GetProportions(float* px, float* py) const { *px = proportionX; *py = proportionY; }
    void SetFormatMode(int mode) { formatMode = mode; }
    int GetFormatMode() const { return formatMode; }
    void SetName(const char* name);
    const char* GetName() const { return regionName; }
    // A new colour name; the colour is looked up again on next use.
    void SetColour(const char* name);
    const char* GetColour() const { return colourName; }
    // The colour of the name (black for a name the colour database does not know), cached.
    qzColour* GetColourObject();
    void SetPenColour(const char* name);
    const char* GetPenColour() const { return penColourName; }
    void SetPenStyle(int style);
    int GetPenStyle() const { return penStyle; }
    // The shared pen of the separators, width 1; none for a null or "Invisible" colour.
    qzPen* GetPen();
    qzList& GetFormattedText() { return formattedText; }
    // Deletes the formatted lines.
    void ClearText();

private:
    char* text;
    qzList formattedText;  // ObjectTextLine; owned
    qzFont* font;
    float minWidth, minHeight;
    float width, height;
    float x, y;
    float proportionX, proportionY;
    int formatMode;
    // The names are shared (qzSharedText): few, and carried by every region.
    const char* regionName;
    const char* colourName;
    qzColour colour;
    Bool colourCached;
    const char* penColourName;
    int penStyle;
    qzPen* pen;
};

// The shared "BLACK" (qzSharedText), the colour every new region and shape starts with, looked
// up once.
const char* SharedBlack();

// Splits the text into lines no wider than the width in the DC's current font (unless the mode
// has FORMAT_SIZE_TO_CONTENTS). Blanks separate words; a newline, a carriage return (with the
// character after it) and "%n" break lines; other "%" pairs stay as they are. A new list that the
// caller deletes.
qzStringList* WordWrapText(qzDC* dc, const char* text, float width, float height, int formatMode);
// Gives every line its offset in the box of width x height at (x, y), by the format mode.
void CentreText(qzDC* dc, qzList* lines, float x, float y, float width, float height, int formatMode);
// Like CentreText with both centring bits, but lines wider than the box are centred too.
void CentreTextBoth(qzDC* dc, qzList* lines, float x, float y, float width, float height);
// Draws the lines clipped to the box.
void DrawFormattedText(qzDC* dc, qzList* lines, float x, float y, float width, float height, int formatMode);
// The widest line's width and the lines' total height (0 and 0 for no lines).
void MeasureFormattedText(qzDC* dc, qzList* lines, float x, float y, float width, float height,
                          float* widest, float* blockHeight);
// The mean of the lines' offsets (a non-empty list).
void GetLinesMeanOffset(qzList* lines, float* x, float* y);

#endif

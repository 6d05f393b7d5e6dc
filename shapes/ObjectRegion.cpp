/*
 * Keeps the text of a region with its font, colours and pen, and turns that text into placed
 * lines. WordWrapText cuts a text into strings; once these are ObjectTextLine objects, CentreText
 * or CentreTextBoth measures them and stores an offset in each, and DrawFormattedText adds the
 * region's position back. Centring must therefore come before drawing, with the same format mode
 * in both. The region owns its text and lines, whereas its names are shared texts that it never
 * frees. Colour and pen are looked up when first asked for and kept until their settings are set
 * again.
 */
#include "shapes/ObjectRegion.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(ObjectRegion, qzObject)

// ---------------------------------------------------------------------------------------------
// Lines

ObjectTextLine::ObjectTextLine(float xOffset, float yOffset, const char* text)
    : x(xOffset), y(yOffset), line(qzCopyString(text))
{
}

ObjectTextLine::~ObjectTextLine()
{
    delete[] line;
}

void ObjectTextLine::SetText(const char* text)
{
    delete[] line;
    line = qzCopyString(text);
}

// Deletes every ObjectTextLine of the list and empties it.
static void DeleteLines(qzList& lines)
{
    // The nodes point at deleted lines until the Clear that follows, so nothing may read the list
    // in between.
    for (qzNode* node = lines.First(); node; node = node->Next())
        delete (ObjectTextLine*)node->Data();
    lines.Clear();
}

// ---------------------------------------------------------------------------------------------
// Regions

// The empty text that every region without text shares (most lines' label regions): not a
// heap block of its own, and never freed.
static char emptyText[1] = "";

// Null stays null and an empty text becomes the shared buffer, so a result must be released
// through FreeText, not by a plain delete[].
static char* CopyOrNull(const char* text)
{
    if (text && !*text)
        return emptyText;
    return text ? qzCopyString(text) : nullptr;
}

// Whether the text held is the one given (no copy or lookup is needed then).
static bool Holds(const char* held, const char* text)
{
    // Null never counts as held, not even against null, so callers go on to their ordinary path
    // for it.
    return held && text && qzSameText(held, text);
}

static void FreeText(char* text)
{
    if (text != emptyText)
        delete[] text;
}

const char* SharedBlack()
{
    static const char* black = qzSharedText("BLACK");
    return black;
}

// The shared copy of a name: the one held when it is the same text (a region read from a file
// is given the colours it was made with, most often black), else the shared one.
static const char* SharedName(const char* held, const char* name)
{
    return Holds(held, name) ? held : qzSharedText(name);
}

ObjectRegion::ObjectRegion()
    : text(nullptr), font(NormalFont), minWidth(5), minHeight(5), width(0), height(0), x(0), y(0),
      proportionX(-1), proportionY(-1), formatMode(FORMAT_CENTRED), regionName(nullptr),
      colourName(SharedBlack()), colourCached(FALSE), penColourName(SharedBlack()),
      penStyle(qzSOLID), pen(nullptr)
{
}

// Text and lines are copied, while font and names are shared with the other region. The found
// colour and pen are not taken over: the copy looks them up itself when asked.
ObjectRegion::ObjectRegion(const ObjectRegion& other)
    : qzObject(other), text(CopyOrNull(other.text)), font(other.font), minWidth(other.minWidth),
      minHeight(other.minHeight), width(other.width), height(other.height), x(other.x), y(other.y),
      proportionX(other.proportionX), proportionY(other.proportionY), formatMode(other.formatMode),
      regionName(other.regionName), colourName(other.colourName), colourCached(FALSE),
      penColourName(other.penColourName), penStyle(other.penStyle), pen(nullptr)
{
    for (qzNode* node = other.formattedText.First(); node; node = node->Next()) {
        const ObjectTextLine* line = (const ObjectTextLine*)node->Data();
        formattedText.Append(new ObjectTextLine(line->x, line->y, line->line));
    }
}

ObjectRegion::~ObjectRegion()
{
    FreeText(text);
    ClearText();
}

void ObjectRegion::SetText(const char* newText)
{
    if (Holds(text, newText))
        return;
    // Copied before the old text is freed, so the new text may point into the old one, for
    // instance at its tail.
    char* copy = CopyOrNull(newText);
    FreeText(text);
    text = copy;
}

void ObjectRegion::SetName(const char* name)
{
    regionName = qzSharedText(name);
}

void ObjectRegion::SetColour(const char* name)
{
    // Cleared even when the name stays the same, so setting a colour again forces a fresh lookup.
    colourCached = FALSE;
    colourName = SharedName(colourName, name);
}

// Falls back to the stock black, then to plain 0, 0, 0, when the name is not found. The fallback
// is cached too, so a name added to the database later shows only after SetColour. The pointer
// leads to the region's own member and lives as long as the region does.
qzColour* ObjectRegion::GetColourObject()
{
    if (!colourCached) {
        qzColour* found = GlobalColourDatabase && colourName ? GlobalColourDatabase->FindColour(colourName) : nullptr;
        if (found)
            colour = *found;
        else if (StockBlackColour)
            colour = *StockBlackColour;
        else
            colour.Set(0, 0, 0);
        colourCached = TRUE;
    }
    return &colour;
}

void ObjectRegion::SetPenColour(const char* name)
{
    // Dropped without a delete, because the pen came from GlobalPenList and the region only refers
    // to it.
    pen = nullptr;
    penColourName = SharedName(penColourName, name);
}

void ObjectRegion::SetPenStyle(int style)
{
    penStyle = style;
    pen = nullptr;
}

// Null means that there is no pen to draw with: no colour name, or exactly "Invisible". Null also
// comes back while GlobalPenList does not exist; that is not remembered, so a later call tries
// again.
qzPen* ObjectRegion::GetPen()
{
    if (!penColourName || std::strcmp(penColourName, "Invisible") == 0)
        return nullptr;
    if (!pen && GlobalPenList)
        pen = GlobalPenList->FindOrCreatePen(penColourName, 1, penStyle);
    return pen;
}

void ObjectRegion::ClearText()
{
    DeleteLines(formattedText);
}

// ---------------------------------------------------------------------------------------------
// Word wrapping

qzStringList* WordWrapText(qzDC* dc, const char* text, float width, float, int formatMode)
{
    // A new list in every case, empty for a null text, which the caller takes over. The height
    // parameter has no influence.
    qzStringList* result = new qzStringList;
    if (!text)
        return result;

    // Words in order; a break after a word is marked beside it.
    struct Word {
        std::string text;
        bool breakAfter;
    };
    std::vector<Word> words;
    std::string current;
    // Empty words are kept on purpose of spacing: "a  b" gives "a", "" and "b", which join up
    // again with both spaces. At the start of a line they vanish, as the next word replaces an
    // empty line.
    auto endWord = [&](bool lineBreak) {
        words.push_back({current, lineBreak});
        current.clear();
    };
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ') {
            endWord(false);
        } else if (c == '\n') {
            endWord(true);
        } else if (c == '\r') {
            endWord(true);
            if (p[1])
                ++p;  // the character after a carriage return goes with it
        } else if (c == '%' && p[1] == 'n') {
            // The two characters "%n" in the text stand for a line break.
            endWord(true);
            ++p;
        } else if (c == '%' && p[1]) {
            // Any other pair after a percent sign is taken whole, so in "%%n" the second percent
            // sign does not start a break and the n stays a letter.
            current += c;
            current += p[1];
            ++p;
        } else {
            current += c;
        }
    }
    // The last word has no separator after it and would be lost without this.
    endWord(false);

    // A region that sizes itself to its contents breaks only where the text asks for it, and no
    // extent is measured.
    const bool wrap = !(formatMode & FORMAT_SIZE_TO_CONTENTS);
    std::string line;
    for (const Word& word : words) {
        if (line.empty()) {
            line = word.text;  // a word alone never moves on: it is as short as its line gets
        } else {
            std::string candidate = line + " " + word.text;
            float w = 0, h = 0;
            if (wrap)
                dc->GetTextExtent(candidate.c_str(), &w, &h);
            // With width 50, "one two" measuring 45 and "one two three" 80, "one two" is finished
            // and "three" starts the next line.
            if (wrap && w > width) {
                result->Add(line.c_str());
                line = word.text;
            } else {
                line.swap(candidate);
            }
        }
        if (word.breakAfter) {
            // A break on an empty line adds nothing, so "a\n\nb" gives two lines, not three.
            if (!line.empty())
                result->Add(line.c_str());
            line.clear();
        }
    }
    if (!line.empty())
        result->Add(line.c_str());
    return result;
}

// ---------------------------------------------------------------------------------------------
// Centring, measuring and drawing

// Every line's text width, and the height reported for the last line.
static std::vector<float> MeasureLines(qzDC* dc, qzList* lines, float* lineHeight)
{
    std::vector<float> widths;
    widths.reserve(size_t(lines->Number()));
    *lineHeight = 0;
    for (qzNode* node = lines->First(); node; node = node->Next()) {
        float w = 0, h = 0;
        dc->GetTextExtent(((ObjectTextLine*)node->Data())->line, &w, &h);
        widths.push_back(w);
        *lineHeight = h;
    }
    return widths;
}

// Stores each line's offset from the region's centre in a centred direction, and from its left or
// top edge otherwise. Offsets rather than positions let a region move without being placed again.
static void PlaceLines(qzDC* dc, qzList* lines, float x, float y, float width, float height, int formatMode,
                       bool centreWide)
{
    if (lines->Number() == 0)
        return;
    float lineHeight;
    const std::vector<float> widths = MeasureLines(dc, lines, &lineHeight);
    // Lines are spaced evenly by one height, the one measured last.
    const float blockHeight = lines->Number() * lineHeight;

    float top = 0, originY = 0;
    if (formatMode & FORMAT_CENTRE_VERT) {
        // With y 50, height 60 and a block of 40 the top is 30, an offset of -20. A block too tall
        // starts at the top edge, so its first lines stay visible and its end is cut off.
        top = height > blockHeight ? y - height / 2 + (height - blockHeight) / 2 : y - height / 2;
        originY = y;
    }
    float left = 0, originX = 0;
    if (formatMode & FORMAT_CENTRE_HORIZ) {
        left = x - width / 2;
        originX = x;
    }
    int i = 0;
    for (qzNode* node = lines->First(); node; node = node->Next(), ++i) {
        const float w = widths[size_t(i)];
        float lineX = left;
        // In a width of 80 around x 100 a line of 30 starts at 85, stored as -15. A line of 100
        // starts at the left edge, 60, or with centreWide at 50, overhanging both sides by 10.
        if ((formatMode & FORMAT_CENTRE_HORIZ) && (centreWide || w < width))
            lineX = left + (width - w) / 2;
        const float lineY = top + i * lineHeight;
        ObjectTextLine* line = (ObjectTextLine*)node->Data();
        line->x = lineX - originX;
        line->y = lineY - originY;
    }
}

void CentreText(qzDC* dc, qzList* lines, float x, float y, float width, float height, int formatMode)
{
    PlaceLines(dc, lines, x, y, width, height, formatMode, false);
}

// Centres in both directions whatever the region's own mode, and lets wide lines overhang on both
// sides.
void CentreTextBoth(qzDC* dc, qzList* lines, float x, float y, float width, float height)
{
    PlaceLines(dc, lines, x, y, width, height, FORMAT_CENTRED, true);
}

void DrawFormattedText(qzDC* dc, qzList* lines, float x, float y, float width, float height, int formatMode)
{
    // No clip for no text: a region without text costs nothing to draw.
    if (lines->Number() == 0)
        return;
    const float left = x - width / 2, top = y - height / 2;
    // The same origins that PlaceLines subtracted; another mode here would shift the text by half
    // the box.
    const float baseX = (formatMode & FORMAT_CENTRE_HORIZ) ? x : left;
    const float baseY = (formatMode & FORMAT_CENTRE_VERT) ? y : top;
    dc->SetClippingRegion(left, top, width, height);
    for (qzNode* node = lines->First(); node; node = node->Next()) {
        ObjectTextLine* line = (ObjectTextLine*)node->Data();
        dc->DrawText(line->line, line->x + baseX, line->y + baseY);
    }
    // Without this, whatever is drawn next on the DC would still be confined to the region's box.
    dc->DestroyClippingRegion();
}

void MeasureFormattedText(qzDC* dc, qzList* lines, float, float, float, float, float* widest,
                          float* blockHeight)
{
    *widest = 0;
    *blockHeight = 0;
    if (lines->Number() == 0)
        return;
    float lineHeight;
    for (float w : MeasureLines(dc, lines, &lineHeight))
        if (w > *widest)
            *widest = w;
    *blockHeight = lines->Number() * lineHeight;
}

// The average of the stored offsets, so it says something only once the lines are placed. An empty
// list gives 0, 0, which also keeps the division from a zero count.
void GetLinesMeanOffset(qzList* lines, float* x, float* y)
{
    *x = 0;
    *y = 0;
    const int n = lines->Number();
    if (n == 0)
        return;
    double sumX = 0, sumY = 0;
    for (qzNode* node = lines->First(); node; node = node->Next()) {
        sumX += ((ObjectTextLine*)node->Data())->x;
        sumY += ((ObjectTextLine*)node->Data())->y;
    }
    *x = float(sumX / n);
    *y = float(sumY / n);
}

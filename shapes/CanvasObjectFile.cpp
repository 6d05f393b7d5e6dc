// Saving a shape into a clause, reading it back, and copying it.
//
// A clause holds the base's attributes (only those that differ from the defaults), then one
// "region%d" and one "text%d" attribute per text region, then each class's own keys. Older files
// had a single text region and keep their text in "text", "text_colour", "region_name",
// "format_mode" and "point_size"; those keys are read, never written.
#include "shapes/CanvasObject.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "foundation/qzAttributeNames.h"
#include "foundation/qzClauseKeys.h"
#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeClauseKeys.h"
#include "shapes/ShapeLibrary.h"

qzList ShapeCopyMap(qzListKeyInteger);

namespace {

// The key of a region's attribute: the stem and the region's number ("region2"). Written for
// every region of every shape saved, where snprintf would cost more than the attribute's text.
void NumberedKey(char (&key)[32], const char* stem, int number)
{
    size_t length = std::strlen(stem);
    std::memcpy(key, stem, length);
    char digits[12];
    int count = 0;
    for (unsigned n = (unsigned)number; count == 0 || n; n /= 10)
        digits[count++] = (char)('0' + n % 10);
    while (count)
        key[length++] = digits[--count];
    key[length] = '\0';
}

// The name of a colour in the colour database, or null.
const char* ColourName(const qzColour& colour)
{
    return GlobalColourDatabase && colour.Ok() ? GlobalColourDatabase->FindName(colour) : nullptr;
}

Bool IsNumber(const PrologTerm* term)
{
    return term && (term->Type() == PrologInteger || term->Type() == PrologReal);
}

// Item i of a list term, or null.
const PrologTerm* Item(const PrologTerm* list, int i)
{
    return list && list->Type() == PrologList ? list->Nth(i) : nullptr;
}

float RealItem(const PrologTerm* list, int i, float fallback)
{
    const PrologTerm* item = Item(list, i);
    return IsNumber(item) ? item->RealValue() : fallback;
}

int IntegerItem(const PrologTerm* list, int i, int fallback)
{
    const PrologTerm* item = Item(list, i);
    return IsNumber(item) ? (int)item->IntegerValue() : fallback;
}

// The text of a word or string value, else the fallback (what GetAttributeValue would leave).
const char* TextOr(const PrologTerm* value, const char* fallback)
{
    return value && (value->Type() == PrologWord || value->Type() == PrologString) ? value->StringValue() : fallback;
}

const char* StringItem(const PrologTerm* list, int i)
{
    const PrologTerm* item = Item(list, i);
    return item ? item->StringValue() : nullptr;
}

// Formatted lines from a list of [x, y, text] lists or plain strings; a plain string is a line at
// (0, 0) that still has to be centred, so it clears the formatted flag.
void ReadTextLines(const PrologTerm* list, qzList& lines, Bool* formatted)
{
    for (const PrologTerm* element = list->GetFirst(); element; element = element->GetNext()) {
        if (element->Type() == PrologString || element->Type() == PrologWord) {
            lines.Append(new ObjectTextLine(0, 0, element->StringValue()));
            *formatted = FALSE;
        } else if (element->Type() == PrologList) {
            const PrologTerm* x = Item(element, 0);
            const PrologTerm* y = Item(element, 1);
            const char* text = StringItem(element, 2);
            if (IsNumber(x) && IsNumber(y) && text)
                lines.Append(new ObjectTextLine(x->RealValue(), y->RealValue(), text));
        }
    }
}

// Shapes whose regions belong to their class: no default region is made for them.
Bool KeepsOwnRegions(const CanvasObject* shape)
{
    static qzClassRecord* divided = qzClassRecord::FindClass("DividedObject");
    return shape->IsKindOf(QZ_CLASSINFO(LineObject)) || shape->IsKindOf(QZ_CLASSINFO(CompositeObject)) ||
           (divided && shape->IsKindOf(divided));
}

// The names of the keys, in the order of ShapeClauseKeys::Key.
const char* const KeyNames[ShapeClauseKeys::KeyCount] = {
    "id", "x", "y", "text", "pen_colour", "brush_colour", "text_colour", "region_name", "pen_width", "pen_style",
    "brush_style", "use_attachments", "sensitivity", "space_attachments", "fixed_width", "fixed_height",
    "format_mode", "shadow_mode", "centre_resize", "hilite", "rotation", "point_size", "user_attachments", "width",
    "height", "corner", "is_spline", "keep_lines_straight", "align_start", "align_end", "attachment_to",
    "attachment_from", "controls", "arrows"};

// The keys by the first letter of their names (at most seven a letter), each letter's ending
// with KeyCount.
struct KeysByLetter {
    signed char keys[26][8];
    KeysByLetter()
    {
        int counts[26] = {};
        for (int key = 0; key < ShapeClauseKeys::KeyCount; ++key) {
            const int letter = KeyNames[key][0] - 'a';
            keys[letter][counts[letter]++] = (signed char)key;
        }
        for (int letter = 0; letter < 26; ++letter)
            keys[letter][counts[letter]] = ShapeClauseKeys::KeyCount;
    }
};

// The number of a region's key from its digits: 1 to 9, written as NumberedKey writes it; 0 for
// anything else.
int KeptNumber(const char* digits)
{
    return digits[0] >= '1' && digits[0] <= '9' && digits[1] == '\0' ? digits[0] - '0' : 0;
}

}  // namespace

// The code of a key's name: the key; for "region<n>" and "text<n>" kept by number, KeyCount and
// on for the regions, then the texts; qzNameCodes::None for any other name.
int ShapeClauseKeys::CodeOf(const char* text, const void*)
{
    static const KeysByLetter byLetter;
    const unsigned letter = (unsigned char)text[0] - 'a';
    for (const signed char* key = letter < 26 ? byLetter.keys[letter] : nullptr; key && *key != KeyCount; ++key)
        if (qzSameText(KeyNames[*key], text))
            return *key;
    if (text[0] == 'r' && std::strncmp(text, "region", 6) == 0) {
        if (int number = KeptNumber(text + 6))
            return KeyCount + number - 1;
    } else if (text[0] == 't' && std::strncmp(text, "text", 4) == 0) {
        if (int number = KeptNumber(text + 4))
            return KeyCount + KeptRegions + number - 1;
    }
    return qzNameCodes::None;
}

ShapeClauseKeys::ShapeClauseKeys(const PrologTerm* clause) : clause(clause)
{
    static_assert(KeyCount + 2 * KeptRegions <= 64, "a bit per key");
    // A file's shape clauses mostly name the same keys in the same places.
    static qzNameCodes codes(CodeOf, nullptr);
    int place = 0;
    for (const PrologTerm* element = clause ? clause->GetFirst() : nullptr; element; element = element->GetNext()) {
        const PrologTerm* name = qzClauseKeys::AttributeName(element);
        if (!name)
            continue;
        PrologTerm* value = name->GetNext();
        const int code = codes.Code(name->value.text, place++);
        if (code == qzNameCodes::None) {
            if (otherCount < KeptOthers)
                others[otherCount] = name;
            ++otherCount;
        } else if (code < KeyCount)
            Keep(values[code], uint64_t(1) << code, value);
        else if (code < KeyCount + KeptRegions)
            Keep(regions[code - KeyCount], uint64_t(1) << code, value);
        else
            Keep(texts[code - KeyCount - KeptRegions], uint64_t(1) << code, value);
    }
}

PrologTerm* ShapeClauseKeys::Other(const char* name) const
{
    const int kept = otherCount < KeptOthers ? otherCount : KeptOthers;
    for (int i = 0; i < kept; ++i)
        if (qzSameText(others[i]->value.text, name))
            return others[i]->GetNext();
    return otherCount > KeptOthers && clause ? clause->AttributeValue(name) : nullptr;
}

PrologTerm* ShapeClauseKeys::Numbered(PrologTerm* const (&kept)[KeptRegions], const char* stem, int number) const
{
    if (number >= 1 && number <= KeptRegions)
        return kept[number - 1];
    if (!clause || number < 1)
        return nullptr;
    char key[32];
    NumberedKey(key, stem, number);
    return clause->AttributeValue(key);
}

// ---------------------------------------------------------------------------------------------
// Writing

void CanvasObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    // The lines' ids, written below, load while the attributes before them are written.
    for (qzNode* node = lines.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->PrefetchId();
    clause->AddAttributeValue("id", id);
    if (pen) {
        if (pen->GetWidth() != 1)
            clause->AddAttributeValue("pen_width", pen->GetWidth());
        if (pen->GetStyle() != qzSOLID)
            clause->AddAttributeValue("pen_style", pen->GetStyle());
        const char* name = ColourName(pen->GetColour());
        if (name && std::strcmp(name, "BLACK") != 0)
            clause->AddAttributeValueString("pen_colour", name);
    }
    if (brush) {
        const char* name = ColourName(brush->GetColour());
        if (name && std::strcmp(name, "WHITE") != 0)
            clause->AddAttributeValueString("brush_colour", name);
        if (brush->GetStyle() != qzSOLID)
            clause->AddAttributeValue("brush_style", brush->GetStyle());
    }
    if (lines.Number() > 0) {
        clause->BeginList("arcs");
        for (qzNode* node = lines.First(); node; node = node->Next())
            clause->Append(((CanvasObject*)node->Data())->GetId());
        clause->EndList();
    }
    if (attachmentMode)
        clause->AddAttributeValue("use_attachments", 1);
    if (sensitivity != OP_ALL)
        clause->AddAttributeValue("sensitivity", sensitivity);
    if (!spaceAttachments)
        clause->AddAttributeValue("space_attachments", 0);
    if (fixedWidth)
        clause->AddAttributeValue("fixed_width", 1);
    if (fixedHeight)
        clause->AddAttributeValue("fixed_height", 1);
    if (shadowMode != 0)
        clause->AddAttributeValue("shadow_mode", shadowMode);
    if (!centreResize)
        clause->AddAttributeValue("centre_resize", 0);
    if (highlight)
        clause->AddAttributeValue("hilite", 1);
    if (parent)
        clause->AddAttributeValue("parent", parent->GetId());
    if (rotation != 0.0f)
        clause->AddAttributeValue("rotation", rotation);
    if (attachmentPoints.Number() > 0) {
        clause->BeginList("user_attachments");
        for (qzNode* node = attachmentPoints.First(); node; node = node->Next()) {
            const AttachmentPoint* point = (const AttachmentPoint*)node->Data();
            clause->BeginList();
            clause->Append(point->id);
            clause->Append(point->x);
            clause->Append(point->y);
            clause->EndList();
        }
        clause->EndList();
    }
    WriteRegions(clause);
}

void CanvasObject::WriteRegions(PrologClauseWriter* clause)
{
    int i = 1;
    for (qzNode* node = regions.First(); node; node = node->Next(), ++i) {
        ObjectRegion* region = (ObjectRegion*)node->Data();
        float x, y, w, h, minW, minH, px, py;
        region->GetPosition(&x, &y);
        region->GetSize(&w, &h);
        region->GetMinSize(&minW, &minH);
        region->GetProportions(&px, &py);
        qzFont* regionFont = region->GetFont();

        char key[32];
        NumberedKey(key, "region", i);
        clause->BeginList(key);
        clause->AppendString(region->GetName());
        clause->AppendString(region->GetText());
        const float place[] = {x, y, w, h, minW, minH, px, py};
        clause->AppendNumbers(place, 8);
        const long format[] = {region->GetFormatMode(), regionFont ? regionFont->GetPointSize() : 10,
                               regionFont ? regionFont->GetFamily() : qzDEFAULT,
                               regionFont ? regionFont->GetStyle() : qzDEFAULT,
                               regionFont ? regionFont->GetWeight() : qzNORMAL};
        clause->AppendNumbers(format, 5);
        clause->AppendString(region->GetColour() ? region->GetColour() : "BLACK");
        clause->AppendString(region->GetPenColour() ? region->GetPenColour() : "BLACK");
        clause->Append(region->GetPenStyle());
        clause->EndList();

        NumberedKey(key, "text", i);
        clause->BeginList(key);
        for (qzNode* lineNode = region->GetFormattedText().First(); lineNode; lineNode = lineNode->Next()) {
            const ObjectTextLine* line = (const ObjectTextLine*)lineNode->Data();
            clause->BeginList();
            clause->Append(line->x);
            clause->Append(line->y);
            clause->AppendString(line->line);
            clause->EndList();
        }
        clause->EndList();
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

void CanvasObject::ReadPrologAttributes(PrologTerm* clause)
{
    PrefetchClause(clause);
    ReadCommonAttributes(ShapeClauseKeys(clause));
}

bool CanvasObject::clausesFresh = false;

void CanvasObject::PrefetchClause(const PrologTerm* clause)
{
    if (clausesFresh || !clause || !clause->last)
        return;
    // A clause read from a file lies in one run of memory from its own term to its last
    // attribute's, and the file's next clause follows it: as long again past the end is asked
    // for too. A clause made otherwise (or spread wider than a shape's clause ever is) is left to
    // the walk.
    const uintptr_t from = (uintptr_t)clause, end = (uintptr_t)clause->last + 256;
    if (end < from || end - from > 16384)
        return;
    for (uintptr_t at = from; at < end + (end - from); at += 64)
        __builtin_prefetch((const void*)at);
}

void CanvasObject::ReadCommonAttributes(const ShapeClauseKeys& keys)
{
    OnReadClause(keys);
    keys.Get(ShapeClauseKeys::Id, id);
    qzRegisterId(id);
    keys.Get(ShapeClauseKeys::X, xpos);
    keys.Get(ShapeClauseKeys::Y, ypos);

    ClearText(0);
    PrologTerm* text = keys.Value(ShapeClauseKeys::Text);
    if (text && text->Type() == PrologList) {
        textFormatted = TRUE;
        ReadTextLines(text, legacyTextLines, &textFormatted);
    }

    // The clause's own texts, not copies: the pen and brush lists keep what they need.
    const char* penColour = TextOr(keys.Value(ShapeClauseKeys::PenColour), "BLACK");
    const char* brushColour = TextOr(keys.Value(ShapeClauseKeys::BrushColour), "WHITE");
    if (const char* textColour = TextOr(keys.Value(ShapeClauseKeys::TextColour), nullptr)) {
        if (std::strcmp(textColour, "BLACK") != 0)
            SetTextColour(textColour, 0);
        else
            textColourName = qzSharedText(textColour);
    }
    if (const char* regionName = TextOr(keys.Value(ShapeClauseKeys::RegionName), nullptr))
        legacyRegionName = qzSharedText(regionName);
    int penWidth = 1, penStyle = qzSOLID, brushStyle = qzSOLID;
    keys.Get(ShapeClauseKeys::PenWidth, penWidth);
    keys.Get(ShapeClauseKeys::PenStyle, penStyle);
    keys.Get(ShapeClauseKeys::BrushStyle, brushStyle);

    attachmentMode = FALSE;
    keys.Get(ShapeClauseKeys::UseAttachments, attachmentMode);
    keys.Get(ShapeClauseKeys::Sensitivity, sensitivity);
    keys.Get(ShapeClauseKeys::SpaceAttachments, spaceAttachments);
    keys.Get(ShapeClauseKeys::FixedWidth, fixedWidth);
    keys.Get(ShapeClauseKeys::FixedHeight, fixedHeight);
    keys.Get(ShapeClauseKeys::FormatMode, legacyFormatMode);
    keys.Get(ShapeClauseKeys::ShadowMode, shadowMode);
    keys.Get(ShapeClauseKeys::CentreResize, centreResize);
    keys.Get(ShapeClauseKeys::Hilite, highlight);
    keys.Get(ShapeClauseKeys::Rotation, rotation);

    qzPen* sharedPen = GlobalPenList ? GlobalPenList->FindOrCreatePen(penColour, penWidth, penStyle) : nullptr;
    pen = sharedPen ? sharedPen : StockBlackPen;
    qzBrush* sharedBrush = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush(brushColour, brushStyle) : nullptr;
    brush = sharedBrush ? sharedBrush : StockWhiteBrush;

    // The old keys' font (10 points unless given) belongs to files written with them; a clause
    // without any keeps the font a new shape has.
    Bool oldKeys = FALSE;
    for (ShapeClauseKeys::Key key : {ShapeClauseKeys::Text, ShapeClauseKeys::TextColour, ShapeClauseKeys::RegionName,
                                     ShapeClauseKeys::FormatMode, ShapeClauseKeys::PointSize})
        oldKeys = oldKeys || keys.Value(key) != nullptr;
    if (oldKeys) {
        int pointSize = 10;
        keys.Get(ShapeClauseKeys::PointSize, pointSize);
        SetFont(GetFontForPointSize(pointSize), 0);
    }

    PrologTerm* userPoints = keys.Value(ShapeClauseKeys::UserAttachments);
    if (userPoints && userPoints->Type() == PrologList) {
        ClearAttachments();
        for (const PrologTerm* entry = userPoints->GetFirst(); entry; entry = entry->GetNext())
            if (entry->Type() == PrologList && entry->Number() == 3)
                attachmentPoints.Append(
                    new AttachmentPoint(IntegerItem(entry, 0, 0), RealItem(entry, 1, 0), RealItem(entry, 2, 0)));
    }

    ReadRegions(keys);
}

void CanvasObject::ReadRegions(const ShapeClauseKeys& keys)
{
    // Lines of the old single text that still need centring keep that need when they move into
    // the default region below.
    const Bool legacyFormatted = legacyTextLines.Number() == 0 || textFormatted;
    ClearRegions();
    textFormatted = TRUE;
    // A shape's regions mostly share one font: the font list is walked once for them.
    struct {
        int pointSize = 0, family = 0, style = 0, weight = 0;
        qzFont* font = nullptr;
    } last;
    for (int i = 1;; ++i) {
        const PrologTerm* values = keys.Region(i);
        if (!values)
            break;
        // The eighteen items of the region's list, found in one walk (absent ones null).
        const PrologTerm* item[18] = {};
        int count = 0;
        for (const PrologTerm* e = values->Type() == PrologList ? values->GetFirst() : nullptr; e && count < 18;
             e = e->GetNext())
            item[count++] = e;
        auto text = [&item](int i) { return item[i] ? item[i]->StringValue() : nullptr; };
        auto real = [&item](int i, float fallback) { return IsNumber(item[i]) ? item[i]->RealValue() : fallback; };
        auto integer = [&item](int i, int fallback) {
            return IsNumber(item[i]) ? (int)item[i]->IntegerValue() : fallback;
        };
        const char* name = text(0);
        const char* regionText = text(1);
        const char* colour = text(15);
        const char* penColour = text(16);
        const int pointSize = integer(11, 10);
        const int family = integer(12, qzSWISS);
        const int style = integer(13, qzNORMAL);
        const int weight = integer(14, qzNORMAL);
        qzFont* regionFont = last.font;
        if (!regionFont || last.pointSize != pointSize || last.family != family || last.style != style ||
            last.weight != weight) {
            regionFont = GlobalFontList ? GlobalFontList->FindOrCreateFont(pointSize, family, style, weight) : nullptr;
            last = {pointSize, family, style, weight, regionFont};
        }

        ObjectRegion* region = new ObjectRegion;
        region->SetProportions(real(8, -1), real(9, -1));
        region->SetFont(regionFont ? regionFont : NormalFont);
        region->SetSize(real(4, 0), real(5, 0));
        region->SetPosition(real(2, 0), real(3, 0));
        region->SetMinSize(real(6, 5), real(7, 5));
        region->SetFormatMode(integer(10, 0));
        region->SetPenStyle(integer(17, qzSOLID));
        if (penColour)
            region->SetPenColour(penColour);
        region->SetColour(colour ? colour : "BLACK");
        if (regionText)
            region->SetText(regionText);
        if (name)
            region->SetName(name);
        regions.Append(region);

        const PrologTerm* lines = keys.RegionText(i);
        if (lines && lines->Type() == PrologList)
            ReadTextLines(lines, region->GetFormattedText(), &textFormatted);
    }

    // A file of the single-region kind: its lines go into a default region, which takes the font
    // and text colour that the old keys gave the shape.
    if (regions.Number() == 0 && !KeepsOwnRegions(this)) {
        ObjectRegion* region = new ObjectRegion;
        region->SetName("0");
        region->SetFont(font);
        region->SetFormatMode(FORMAT_CENTRED);
        region->SetColour(textColourName ? textColourName : "BLACK");
        for (qzNode* node = legacyTextLines.First(); node; node = node->Next())
            region->GetFormattedText().Append(node->Data());
        legacyTextLines.Clear();
        regions.Append(region);
        textFormatted = textFormatted && legacyFormatted;
    }
}

// ---------------------------------------------------------------------------------------------
// Copying

void CanvasObject::CopyInto(CanvasObject& copy)
{
    copy.xpos = xpos;
    copy.ypos = ypos;
    copy.pen = pen;
    copy.brush = brush;
    copy.textColour = textColour;
    copy.textColourName = textColourName;
    copy.legacyRegionName = legacyRegionName;
    copy.centreResize = centreResize;
    copy.attachmentMode = attachmentMode;
    copy.spaceAttachments = spaceAttachments;
    copy.highlight = highlight;
    copy.rotation = rotation;
    copy.sensitivity = sensitivity;
    copy.draggable = draggable;
    copy.fixedWidth = fixedWidth;
    copy.fixedHeight = fixedHeight;
    copy.legacyFormatMode = legacyFormatMode;
    copy.drawHandles = drawHandles;
    copy.shown = shown;
    copy.shadowMode = shadowMode;
    copy.shadowOffsetX = shadowOffsetX;
    copy.shadowOffsetY = shadowOffsetY;
    copy.shadowBrush = shadowBrush;

    copy.ClearRegions();
    for (qzNode* node = regions.First(); node; node = node->Next())
        copy.regions.Append(new ObjectRegion(*(ObjectRegion*)node->Data()));
    copy.ClearAttachments();
    for (qzNode* node = attachmentPoints.First(); node; node = node->Next()) {
        const AttachmentPoint* point = (const AttachmentPoint*)node->Data();
        copy.attachmentPoints.Append(new AttachmentPoint(point->id, point->x, point->y));
    }
}

CanvasObject* CanvasObject::CreateNewCopy(ObjectCanvas* theCanvas)
{
    ShapeCopyMap.Clear();
    CanvasObject* copy = Clone();
    if (theCanvas)
        copy->AddToCanvas(theCanvas, nullptr);
    copy->Recompute();
    return copy;
}

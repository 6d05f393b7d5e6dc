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

}  // namespace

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
        for (float value : {x, y, w, h, minW, minH, px, py})
            clause->Append(value);
        clause->Append(region->GetFormatMode());
        clause->Append(regionFont ? regionFont->GetPointSize() : 10);
        clause->Append(regionFont ? regionFont->GetFamily() : qzDEFAULT);
        clause->Append(regionFont ? regionFont->GetStyle() : qzDEFAULT);
        clause->Append(regionFont ? regionFont->GetWeight() : qzNORMAL);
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
    ReadCommonAttributes(qzClauseKeys(clause));
}

void CanvasObject::PrefetchClause(const PrologTerm* clause)
{
    if (!clause || !clause->last)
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

void CanvasObject::ReadCommonAttributes(const qzClauseKeys& keys)
{
    keys.Get("id", id);
    qzRegisterId(id);
    keys.Get("x", xpos);
    keys.Get("y", ypos);

    ClearText(0);
    PrologTerm* text = keys.Value("text");
    if (text && text->Type() == PrologList) {
        textFormatted = TRUE;
        ReadTextLines(text, legacyTextLines, &textFormatted);
    }

    // The clause's own texts, not copies: the pen and brush lists keep what they need.
    const char* penColour = TextOr(keys.Value("pen_colour"), "BLACK");
    const char* brushColour = TextOr(keys.Value("brush_colour"), "WHITE");
    if (const char* textColour = TextOr(keys.Value("text_colour"), nullptr)) {
        if (std::strcmp(textColour, "BLACK") != 0)
            SetTextColour(textColour, 0);
        else
            textColourName = qzSharedText(textColour);
    }
    if (const char* regionName = TextOr(keys.Value("region_name"), nullptr))
        legacyRegionName = qzSharedText(regionName);
    int penWidth = 1, penStyle = qzSOLID, brushStyle = qzSOLID;
    keys.Get("pen_width", penWidth);
    keys.Get("pen_style", penStyle);
    keys.Get("brush_style", brushStyle);

    attachmentMode = FALSE;
    keys.Get("use_attachments", attachmentMode);
    keys.Get("sensitivity", sensitivity);
    keys.Get("space_attachments", spaceAttachments);
    keys.Get("fixed_width", fixedWidth);
    keys.Get("fixed_height", fixedHeight);
    keys.Get("format_mode", legacyFormatMode);
    keys.Get("shadow_mode", shadowMode);
    keys.Get("centre_resize", centreResize);
    keys.Get("hilite", highlight);
    keys.Get("rotation", rotation);

    qzPen* sharedPen = GlobalPenList ? GlobalPenList->FindOrCreatePen(penColour, penWidth, penStyle) : nullptr;
    pen = sharedPen ? sharedPen : StockBlackPen;
    qzBrush* sharedBrush = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush(brushColour, brushStyle) : nullptr;
    brush = sharedBrush ? sharedBrush : StockWhiteBrush;

    // The old keys' font (10 points unless given) belongs to files written with them; a clause
    // without any keeps the font a new shape has.
    Bool oldKeys = FALSE;
    for (const char* key : {"text", "text_colour", "region_name", "format_mode", "point_size"})
        oldKeys = oldKeys || keys.Value(key) != nullptr;
    if (oldKeys) {
        int pointSize = 10;
        keys.Get("point_size", pointSize);
        SetFont(GetFontForPointSize(pointSize), 0);
    }

    PrologTerm* userPoints = keys.Value("user_attachments");
    if (userPoints && userPoints->Type() == PrologList) {
        ClearAttachments();
        for (const PrologTerm* entry = userPoints->GetFirst(); entry; entry = entry->GetNext())
            if (entry->Type() == PrologList && entry->Number() == 3)
                attachmentPoints.Append(
                    new AttachmentPoint(IntegerItem(entry, 0, 0), RealItem(entry, 1, 0), RealItem(entry, 2, 0)));
    }

    ReadRegions(keys);
}

void CanvasObject::ReadRegions(const qzClauseKeys& keys)
{
    // Lines of the old single text that still need centring keep that need when they move into
    // the default region below.
    const Bool legacyFormatted = legacyTextLines.Number() == 0 || textFormatted;
    ClearRegions();
    textFormatted = TRUE;
    char key[32];
    for (int i = 1;; ++i) {
        NumberedKey(key, "region", i);
        const PrologTerm* values = keys.Value(key);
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
        qzFont* regionFont = GlobalFontList ? GlobalFontList->FindOrCreateFont(pointSize, family, style, weight) : nullptr;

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

        NumberedKey(key, "text", i);
        const PrologTerm* lines = keys.Value(key);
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

/*
 * Keeps a picture as an ordered list of operations and a table of the pens, brushes and fonts they
 * select by index, and wraps it in a rectangular canvas shape. Drawing runs through the list in
 * order, so a tool selection acts on the operations after it. Scaling, moving and rotating rewrite
 * the stored coordinates, and the picture remembers only the resulting size and angle. Before
 * drawing, the shape lends its own pen and brush, which replace the recorded tools at the indices
 * marked as outline or fill. A saved clause holds the size, the table, the operations and the
 * marked indices.
 */
#include "shapes/DrawnObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/qzProlog.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "graphics/qzStockObjects.h"
#include "shapes/DrawOp.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(DrawnObject, RectangleObject)

static DrawOp* OpAt(qzNode* node)
{
    return (DrawOp*)node->Data();
}

// ---- the picture ----

DrawnMetaFile::DrawnMetaFile()
    : rotateable(TRUE), width(0), height(0), outlinePen(nullptr), fillBrush(nullptr), rotation(0)
{
}

// Runs the default constructor first, so that CopyInto, which appends, starts from an empty
// picture. The lent pen and brush are not copied and stay null until they are set.
DrawnMetaFile::DrawnMetaFile(const DrawnMetaFile& other) : DrawnMetaFile()
{
    other.CopyInto(*this);
}

DrawnMetaFile::~DrawnMetaFile()
{
    ClearOps();
}

void DrawnMetaFile::ClearOps()
{
    // The operations belong to the picture and are deleted while the nodes can still be walked.
    // The GDI objects are only forgotten, since other pictures may hold the same pointers. The
    // outline and fill index lists are left as they are; ReadPrologAttributes clears them itself
    // and CopyInto replaces them.
    for (qzNode* node = ops.First(); node; node = node->Next())
        delete OpAt(node);
    ops.Clear();
    gdiObjects.clear();
}

void DrawnMetaFile::Draw(qzDC* dc, float x, float y)
{
    for (qzNode* node = ops.First(); node; node = node->Next())
        OpAt(node)->Do(dc, x, y);
}

void DrawnMetaFile::Scale(float sx, float sy)
{
    for (qzNode* node = ops.First(); node; node = node->Next())
        OpAt(node)->Scale(sx, sy);
    // The size is kept in step with the operations because SetSize derives its next factors from
    // it.
    width *= sx;
    height *= sy;
}

void DrawnMetaFile::Translate(float dx, float dy)
{
    for (qzNode* node = ops.First(); node; node = node->Next())
        OpAt(node)->Translate(dx, dy);
}

void DrawnMetaFile::Rotate(float cx, float cy, float theta)
{
    // theta is the angle to reach, in radians, not a further turn, so the operations get only the
    // difference. Going from 0.5 to 0.75 turns them by 0.25, and a second call with 0.75 does
    // nothing.
    const float d = theta - rotation;
    if (d == 0)
        return;
    const float sine = std::sin(d), cosine = std::cos(d);
    for (qzNode* node = ops.First(); node; node = node->Next())
        OpAt(node)->Rotate(cx, cy, sine, cosine);
    rotation = theta;
}

void DrawnMetaFile::SetSize(float w, float h)
{
    // A size of 0 gives no ratio, so that direction is scaled by 1 and stays 0. Otherwise a width
    // of 50 set to 100 gives the factor 2.
    const float sx = width == 0 ? 1 : w / width;
    const float sy = height == 0 ? 1 : h / height;
    Scale(sx, sy);
}

void DrawnMetaFile::GetBounds(float* minX, float* minY, float* maxX, float* maxY)
{
    // The limits start inside out, so that the first point within them replaces all four. A
    // picture that draws nothing returns them as they are, with the minimum above the maximum,
    // which a caller can test for.
    float x1 = 99999.9f, y1 = 99999.9f, x2 = -99999.9f, y2 = -99999.9f;
    auto take = [&](float x, float y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    };
    for (qzNode* node = ops.First(); node; node = node->Next()) {
        DrawOp* op = OpAt(node);
        const long kind = op->GetKind();
        // Tool selections and clipping do not count towards the bounds. The casts below rely on
        // the kind alone, so their grouping must match the classes NewOp creates.
        if (kind < DRAWOP_DRAW_LINE || kind > DRAWOP_DRAW_SPLINE)
            continue;
        if (kind == DRAWOP_DRAW_POLYLINE || kind == DRAWOP_DRAW_POLYGON || kind == DRAWOP_DRAW_SPLINE) {
            OpPolyDraw* poly = (OpPolyDraw*)op;
            for (long i = 0; i < poly->numberOfPoints; ++i)
                take(poly->points[i].x, poly->points[i].y);
            continue;
        }
        OpDraw* draw = (OpDraw*)op;
        take(draw->x1, draw->y1);
        // For a box the far corner is the sum of corner and size: x1 10 and x2 30 reach to 40. The
        // remaining kinds, text among them, count only with their position; the extent of a text
        // is not measured.
        if (kind == DRAWOP_DRAW_LINE)
            take(draw->x2, draw->y2);
        else if (kind == DRAWOP_DRAW_RECT || kind == DRAWOP_DRAW_ROUNDED_RECT || kind == DRAWOP_DRAW_ELLIPSE)
            take(draw->x1 + draw->x2, draw->y1 + draw->y2);
    }
    *minX = x1;
    *minY = y1;
    *maxX = x2;
    *maxY = y2;
}

void DrawnMetaFile::CopyInto(DrawnMetaFile& target) const
{
    target.rotation = rotation;
    target.width = width;
    target.height = height;
    target.rotateable = rotateable;
    // Objects are appended while the copied operations keep their indices, so the target's table
    // must be empty beforehand. With two objects already there, a copied index 0 would select the
    // target's old first one. The pointers are shared, not duplicated.
    target.gdiObjects.insert(target.gdiObjects.end(), gdiObjects.begin(), gdiObjects.end());
    // Each operation is copied for the target as its owner, so that its index is looked up there
    // and not in this picture.
    for (qzNode* node = ops.First(); node; node = node->Next())
        target.AddOp(OpAt(node)->Copy(&target));
    target.outlineObjects = outlineObjects;
    target.fillObjects = fillObjects;
}

qzObject* DrawnMetaFile::GDIObjectAt(long index) const
{
    // An index can come straight from a saved list, so one out of range gives null. An entry
    // within range can be null too, and callers must test the result in both cases.
    if (index < 0 || size_t(index) >= gdiObjects.size())
        return nullptr;
    return gdiObjects[size_t(index)];
}

Bool DrawnMetaFile::IsOutlineObject(long index) const
{
    return std::find(outlineObjects.begin(), outlineObjects.end(), index) != outlineObjects.end();
}

Bool DrawnMetaFile::IsFillObject(long index) const
{
    return std::find(fillObjects.begin(), fillObjects.end(), index) != fillObjects.end();
}

// ---- saving ----

static PrologTerm* IntegerList(std::initializer_list<long> values)
{
    PrologTerm* list = new PrologTerm(PrologList, nullptr, FALSE);
    for (long value : values)
        list->Append(new PrologTerm(value));
    return list;
}

static PrologTerm* IndexList(const std::vector<long>& indices)
{
    PrologTerm* list = new PrologTerm(PrologList, nullptr, FALSE);
    for (long index : indices)
        list->Append(new PrologTerm(index));
    return list;
}

void DrawnMetaFile::WritePrologAttributes(PrologClauseWriter* clause)
{
    clause->AddAttributeValue("meta_width", width);
    clause->AddAttributeValue("meta_height", height);
    clause->AddAttributeValue("meta_rotateable", long(rotateable));

    char key[32];
    int n = 1;
    for (qzObject* object : gdiObjects) {
        PrologTerm* list;
        if (object && object->IsKindOf(QZ_CLASSINFO(qzPen))) {
            qzPen* pen = (qzPen*)object;
            qzColour& c = pen->GetColour();
            // The leading 40, 41 or 42 tells pen, brush and font apart. ReadGDIObject switches on
            // it and takes the numbers after it by position, so the order here is part of the
            // saved form.
            list = IntegerList({40, pen->GetWidth(), pen->GetStyle(), c.Red(), c.Green(), c.Blue()});
        } else if (object && object->IsKindOf(QZ_CLASSINFO(qzBrush))) {
            qzBrush* brush = (qzBrush*)object;
            qzColour& c = brush->GetColour();
            list = IntegerList({41, brush->GetStyle(), c.Red(), c.Green(), c.Blue()});
        } else if (object && object->IsKindOf(QZ_CLASSINFO(qzFont))) {
            qzFont* font = (qzFont*)object;
            list = IntegerList({42, font->GetPointSize(), font->GetFamily(), font->GetStyle(), font->GetWeight(),
                                long(font->GetUnderlined())});
        } else {
            // An entry that cannot be described still takes up its number. Leaving it out would
            // shift the index of every later object; it is read back as null.
            list = IntegerList({0});
        }
        std::snprintf(key, sizeof key, "gdi%d", n++);
        clause->AddAttributeValue(key, list);
    }

    n = 1;
    for (qzNode* node = ops.First(); node; node = node->Next(), ++n) {
        std::snprintf(key, sizeof key, "op%d", n);
        clause->AddAttributeValue(key, OpAt(node)->WritePrologExpr(this));
    }

    // Empty lists are not written, and ReadIndexList takes a missing attribute as no indices.
    if (!outlineObjects.empty())
        clause->AddAttributeValue("outline_objects", IndexList(outlineObjects));
    if (!fillObjects.empty())
        clause->AddAttributeValue("fill_objects", IndexList(fillObjects));
}

// The elements of a list after the first as integers; missing ones are 0.
static void ReadIntegers(PrologTerm* list, long* out, int count)
{
    PrologTerm* element = list->GetFirst() ? list->GetFirst()->GetNext() : nullptr;
    for (int i = 0; i < count; ++i) {
        out[i] = element ? element->IntegerValue() : 0;
        if (element)
            element = element->GetNext();
    }
}

static qzObject* ReadGDIObject(PrologTerm* list)
{
    if (!list || list->Type() != PrologList || !list->GetFirst())
        return nullptr;
    // Must hold the largest count requested below, which is 5 for a pen and a font.
    long v[5];
    switch (list->GetFirst()->IntegerValue()) {
    case 40: {
        ReadIntegers(list, v, 5);
        qzColour colour((unsigned char)v[2], (unsigned char)v[3], (unsigned char)v[4]);
        qzPen* pen = GlobalPenList ? GlobalPenList->FindOrCreatePen(&colour, int(v[0]), int(v[1])) : nullptr;
        // If no pen could be had, the stock one takes its place, and a brush is treated likewise.
        // A font has no such substitute and can be null, in which case OpSetGDI::Do leaves the
        // device's font alone.
        return pen ? pen : StockBlackPen;
    }
    case 41: {
        ReadIntegers(list, v, 4);
        qzColour colour((unsigned char)v[1], (unsigned char)v[2], (unsigned char)v[3]);
        qzBrush* brush = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush(&colour, int(v[0])) : nullptr;
        return brush ? brush : StockWhiteBrush;
    }
    case 42:
        ReadIntegers(list, v, 5);
        return GlobalFontList ? GlobalFontList->FindOrCreateFont(int(v[0]), int(v[1]), int(v[2]), int(v[3]), v[4] != 0)
                              : nullptr;
    default:
        return nullptr;
    }
}

// Gives an operation with zeroed fields, for ReadPrologExpr to fill. The class must suit the kind,
// because the reading goes by it. A kind that is not known, such as 9 or 30, gives null.
static DrawOp* NewOp(long kind, DrawnMetaFile* owner)
{
    if (kind >= DRAWOP_SET_PEN && kind <= DRAWOP_SET_BK_MODE)
        return new OpSetGDI(kind, owner);
    if (kind == DRAWOP_SET_CLIPPING_RECT || kind == DRAWOP_DESTROY_CLIPPING_RECT)
        return new OpSetClipping(kind, 0, 0, 0, 0);
    // The range 23 to 28 takes in the arc as well; 21 and 22 fall outside it and become OpPolyDraw
    // below.
    if (kind == DRAWOP_DRAW_LINE || (kind >= DRAWOP_DRAW_RECT && kind <= DRAWOP_DRAW_TEXT))
        return new OpDraw(kind, 0, 0, 0, 0);
    if (kind == DRAWOP_DRAW_POLYLINE || kind == DRAWOP_DRAW_POLYGON || kind == DRAWOP_DRAW_SPLINE)
        return new OpPolyDraw(kind);
    return nullptr;
}

static void ReadIndexList(PrologTerm* clause, const char* name, std::vector<long>& out)
{
    PrologTerm* list = clause->AttributeValue(name);
    if (!list || list->Type() != PrologList)
        return;
    // Elements that are not numbers are passed over. The values are added to what out already
    // holds, so the caller empties it first.
    for (PrologTerm* element = list->GetFirst(); element; element = element->GetNext())
        if (element->Type() == PrologInteger || element->Type() == PrologReal)
            out.push_back(element->IntegerValue());
}

void DrawnMetaFile::ReadPrologAttributes(PrologTerm* clause)
{
    // Reading gives the picture the clause holds, not the clause's added to an earlier one.
    ClearOps();
    outlineObjects.clear();
    fillObjects.clear();
    clause->GetAttributeValue("meta_width", width);
    clause->GetAttributeValue("meta_height", height);
    long flag = rotateable;
    clause->GetAttributeValue("meta_rotateable", flag);
    rotateable = flag != 0;

    char key[32];
    for (int n = 1;; ++n) {
        std::snprintf(key, sizeof key, "gdi%d", n);
        PrologTerm* list = clause->AttributeValue(key);
        // The first missing number ends the table, so the numbering must have no gaps: with gdi1
        // and gdi3 alone, only one object is read.
        if (!list)
            break;
        // Stored even when null, so that the position stays the index the operations use: gdi3 is
        // always index 2.
        gdiObjects.push_back(ReadGDIObject(list));
    }
    for (int n = 1;; ++n) {
        std::snprintf(key, sizeof key, "op%d", n);
        PrologTerm* list = clause->AttributeValue(key);
        if (!list)
            break;
        // A malformed element is skipped, as is an unknown kind below, and the later operations
        // are still read. Nothing refers to operations by number, so closing the gap does no harm.
        if (list->Type() != PrologList || !list->GetFirst())
            continue;
        if (DrawOp* op = NewOp(list->GetFirst()->IntegerValue(), this)) {
            op->ReadPrologExpr(this, list);
            AddOp(op);
        }
    }
    ReadIndexList(clause, "outline_objects", outlineObjects);
    ReadIndexList(clause, "fill_objects", fillObjects);
}

// ---- the drawn shape ----

DrawnObject::DrawnObject() : RectangleObject(100, 50), saveMetafile(TRUE) {}

void DrawnObject::OnDraw()
{
    if (!dc)
        return;
    // The shadow goes first, so that the shape is drawn over it. Only operations with marked
    // indices take the lent pen and brush; the others use their recorded tools in the shadow too.
    if (shadowMode != 0) {
        metafile.SetOutlinePen(TransparentPen);
        if (shadowBrush)
            metafile.SetFillBrush(shadowBrush);
        metafile.Draw(dc, xpos + shadowOffsetX, ypos + shadowOffsetY);
    }
    // Lent anew at each drawing, because the shadow pass has replaced them and the shape may have
    // been given other tools since.
    metafile.SetOutlinePen(pen);
    metafile.SetFillBrush(brush);
    metafile.Draw(dc, xpos, ypos);
}

void DrawnObject::SetSize(float w, float h, Bool)
{
    SetAttachmentSize(w, h);
    // The factors come from the shape's old size, so they must be worked out before width and
    // height are overwritten: from 100 to 150 the picture grows by 1.5. From a size of 0 the
    // picture keeps its scale, while the shape still takes the new size.
    const float sx = width == 0 ? 1 : w / width;
    const float sy = height == 0 ? 1 : h / height;
    metafile.Scale(sx, sy);
    width = w;
    height = h;
    SizeDefaultRegion();
}

void DrawnObject::Rotate(float x, float y, float theta)
{
    if (!metafile.IsRotateable())
        return;
    // Must be taken before the picture is rotated, which sets its angle to theta. Afterwards the
    // difference would be 0 and the attachment points would stay behind.
    const float d = theta - metafile.GetRotation();
    metafile.Rotate(x, y, theta);
    if (d != 0) {
        const float sine = std::sin(d), cosine = std::cos(d);
        for (qzNode* node = attachmentPoints.First(); node; node = node->Next()) {
            AttachmentPoint* point = (AttachmentPoint*)node->Data();
            // The same turn as the picture's points get, about the same centre. The offsets are
            // saved first because the new y needs the old x.
            const float px = point->x - x, py = point->y - y;
            point->x = x + px * cosine - py * sine;
            point->y = y + px * sine + py * cosine;
        }
    }
    rotation = theta;
}

void DrawnObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    RectangleObject::WritePrologAttributes(clause);
    // Written even when it is off, so that the reader knows whether picture attributes belong to
    // the clause.
    clause->AddAttributeValue("save_metafile", long(saveMetafile));
    if (saveMetafile)
        metafile.WritePrologAttributes(clause);
}

void DrawnObject::ReadPrologAttributes(PrologTerm* clause)
{
    RectangleObject::ReadPrologAttributes(clause);
    long flag = saveMetafile;
    clause->GetAttributeValue("save_metafile", flag);
    saveMetafile = flag != 0;
    // With the flag off, the picture already held is kept and not emptied.
    if (saveMetafile)
        metafile.ReadPrologAttributes(clause);
}

void DrawnObject::CopyInto(CanvasObject& copy)
{
    RectangleObject::CopyInto(copy);
    // Another kind of object receives only the rectangle part, since it has no picture to fill;
    // the cast below depends on this test.
    if (!copy.IsKindOf(QZ_CLASSINFO(DrawnObject)))
        return;
    DrawnObject& drawn = (DrawnObject&)copy;
    // DrawnMetaFile::CopyInto appends, so copying twice into the same shape would otherwise double
    // its operations.
    drawn.metafile.ClearOps();
    metafile.CopyInto(drawn.metafile);
    drawn.saveMetafile = saveMetafile;
}

CanvasObject* DrawnObject::Clone()
{
    // The caller gets a newly allocated shape with operations of its own, while the pens, brushes
    // and fonts in its table are shared with this one.
    DrawnObject* copy = new DrawnObject;
    CopyInto(*copy);
    return copy;
}

Bool DrawnObject::LoadFromMetaFile(const char* file)
{
    // The loader works on local copies, so a failed load leaves the shape's width and height as
    // they were.
    float w = width, h = height;
    if (!metafile.LoadFromMetaFile(file, &w, &h))
        return FALSE;
    width = w;
    height = h;
    SizeDefaultRegion();
    return TRUE;
}

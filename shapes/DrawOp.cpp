/*
 * Replays, transforms, copies and saves the single operations that make up a picture. Coordinates
 * are kept relative to the picture, and Do brings in the drawing offset only at the moment of
 * drawing, so a recorded operation can be drawn anywhere. Saving and reading mirror each other:
 * WritePrologExpr appends the kind and then the fields in a fixed order, and ReadPrologExpr picks
 * them up by position, so the two must change together. The reader goes by the kind the object was
 * constructed with, not by the one in the list. Pen, brush and font selections hold only an index,
 * which the owning picture resolves when they are drawn.
 */
#include "shapes/DrawOp.h"

#include <cmath>
#include <cstring>

#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "shapes/DrawnObject.h"

// ---- saved lists ----

static PrologTerm* NewList(long kind)
{
    PrologTerm* list = new PrologTerm(PrologList, nullptr, FALSE);
    list->Append(new PrologTerm(kind));
    return list;
}

// The nth element (from 0 after the kind) of a saved list, or null.
static PrologTerm* Element(PrologTerm* list, int n)
{
    if (!list || list->Type() != PrologList)
        return nullptr;
    PrologTerm* element = list->GetFirst();
    // Steps n + 1 times, because the first element is the kind: n = 0 makes one step and gives the
    // element right after it. A list that is too short ends the walk with null.
    for (int i = 0; element && i <= n; ++i)
        element = element->GetNext();
    return element;
}

static long IntegerAt(PrologTerm* list, int n)
{
    // Each call walks the list from its start. A missing element gives 0, so the readers can take
    // a short list without testing its length.
    PrologTerm* element = Element(list, n);
    return element ? element->IntegerValue() : 0;
}

static float RealAt(PrologTerm* list, int n)
{
    PrologTerm* element = Element(list, n);
    return element ? element->RealValue() : 0.0f;
}

static void RotatePoint(float cx, float cy, float sine, float cosine, float* x, float* y)
{
    // Both offsets are taken before *x is written, since the new y still needs the old x. With
    // sine 1 and cosine 0 about the origin, (1, 0) becomes (0, 1).
    const float px = *x - cx, py = *y - cy;
    *x = cx + px * cosine - py * sine;
    *y = cy + px * sine + py * cosine;
}

// ---- point texts ----

void EncodeHex4(unsigned value, char* out)
{
    static const char digits[] = "0123456789ABCDEF";
    // Fills from the right, since the lowest four bits are the last digit; bits above the
    // sixteenth are dropped. 32867 gives "8063".
    for (int i = 3; i >= 0; --i) {
        out[i] = digits[value & 15];
        value >>= 4;
    }
}

// Reads exactly four characters without looking for a terminator, so the caller must make sure
// they are there.
unsigned DecodeHex4(const char* digits)
{
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = digits[i];
        unsigned nibble = 0;
        if (c >= '1' && c <= '9')
            nibble = unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            nibble = unsigned(c - 'A' + 10);
        // Moves the digits read so far one place to the left: "8063" goes through 8, 128 and 2054
        // to 32867.
        value = value * 16 + nibble;
    }
    return value;
}

// A coordinate in hundredths offset by 32767: rounded to the nearest hundredth, so that a value
// read from a point text is written back as the same digits, and clamped to what 16 bits hold.
static unsigned EncodeCoordinate(float v)
{
    // Adding a half before floor sends ties upwards for negative values too: 1.25 gives 125, and
    // -0.125 gives -12.
    double hundredths = std::floor(double(v) * 100.0 + 0.5);
    // The comparison is negated because NaN fails it; a plain "less than" would let NaN through to
    // the cast to long, which is undefined for it.
    if (!(hundredths >= -32767.0))  // NaN too
        hundredths = -32767.0;
    if (hundredths > 32768.0)
        hundredths = 32768.0;
    // The clamped range -32767 .. 32768 becomes 0 .. 65535, exactly what four hexadecimal digits
    // hold.
    return unsigned(long(hundredths) + 32767);
}

std::string EncodePoints(const qzPoint* points, long count)
{
    std::string text;
    // A negative count is taken as 0 here, since as a size_t it would become a huge reservation.
    // The loop below then adds nothing.
    text.reserve(size_t(count > 0 ? count : 0) * 8);
    char digits[8];
    for (long i = 0; i < count; ++i) {
        EncodeHex4(EncodeCoordinate(points[i].x), digits);
        EncodeHex4(EncodeCoordinate(points[i].y), digits + 4);
        // The length is given because digits has no terminator.
        text.append(digits, 8);
    }
    return text;
}

// ---- tool selections ----

void OpSetGDI::Do(qzDC* dc, float, float)
{
    // Without an owner nothing is done, not even for the colours and the mode, which need no
    // lookup.
    if (!dc || !owner)
        return;
    switch (kind) {
    case DRAWOP_SET_PEN:
        // An index listed as an outline object stands for the pen lent by the shape, so the
        // recorded pen is passed over. If no outline pen is set, the device keeps the pen it has.
        if (owner->IsOutlineObject(gdiIndex)) {
            if (owner->GetOutlinePen())
                dc->SetPen(owner->GetOutlinePen());
        } else if (qzObject* pen = owner->GDIObjectAt(gdiIndex)) {
            // Pens, brushes and fonts share one list, so the class is checked before the cast; an
            // index that leads to another class selects nothing.
            if (pen->IsKindOf(QZ_CLASSINFO(qzPen)))
                dc->SetPen((qzPen*)pen);
        }
        break;
    case DRAWOP_SET_BRUSH:
        // The outline list is asked before the fill list, so an index in both takes the outline
        // colour.
        if (owner->IsOutlineObject(gdiIndex)) {
            // Parts drawn in the outline colour are filled with it too.
            if (owner->GetOutlinePen() && GlobalBrushList)
                if (qzBrush* solid = GlobalBrushList->FindOrCreateBrush(&owner->GetOutlinePen()->GetColour(), qzSOLID))
                    dc->SetBrush(solid);
        } else if (owner->IsFillObject(gdiIndex)) {
            if (owner->GetFillBrush())
                dc->SetBrush(owner->GetFillBrush());
        } else if (qzObject* brush = owner->GDIObjectAt(gdiIndex)) {
            if (brush->IsKindOf(QZ_CLASSINFO(qzBrush)))
                dc->SetBrush((qzBrush*)brush);
        }
        break;
    case DRAWOP_SET_FONT:
        if (qzObject* font = owner->GDIObjectAt(gdiIndex))
            if (font->IsKindOf(QZ_CLASSINFO(qzFont)))
                dc->SetFont((qzFont*)font);
        break;
    case DRAWOP_SET_TEXT_COLOUR: {
        qzColour colour(red, green, blue);
        dc->SetTextForeground(&colour);
        break;
    }
    case DRAWOP_SET_BK_COLOUR: {
        qzColour colour(red, green, blue);
        dc->SetTextBackground(&colour);
        break;
    }
    case DRAWOP_SET_BK_MODE:
        dc->SetBackgroundMode(int(mode));
        break;
    default:
        break;
    }
}

DrawOp* OpSetGDI::Copy(DrawnMetaFile* newOwner)
{
    // The index is copied unchanged but will be looked up in newOwner, which therefore needs the
    // same GDI objects at the same positions.
    OpSetGDI* copy = new OpSetGDI(kind, newOwner, gdiIndex, mode);
    copy->SetColour(red, green, blue);
    return copy;
}

PrologTerm* OpSetGDI::WritePrologExpr(DrawnMetaFile*)
{
    PrologTerm* list = NewList(kind);
    switch (kind) {
    case DRAWOP_SET_PEN:
    case DRAWOP_SET_BRUSH:
    case DRAWOP_SET_FONT:
        // The index counts from 0, while the picture numbers its saved objects from 1: index 0
        // means the object saved as gdi1.
        list->Append(new PrologTerm(gdiIndex));
        break;
    case DRAWOP_SET_TEXT_COLOUR:
    case DRAWOP_SET_BK_COLOUR:
        list->Append(new PrologTerm(long(red)));
        list->Append(new PrologTerm(long(green)));
        list->Append(new PrologTerm(long(blue)));
        break;
    case DRAWOP_SET_BK_MODE:
        list->Append(new PrologTerm(mode));
        break;
    default:
        break;
    }
    return list;
}

void OpSetGDI::ReadPrologExpr(DrawnMetaFile*, PrologTerm* list)
{
    switch (kind) {
    case DRAWOP_SET_PEN:
    case DRAWOP_SET_BRUSH:
    case DRAWOP_SET_FONT:
        gdiIndex = IntegerAt(list, 0);
        break;
    case DRAWOP_SET_TEXT_COLOUR:
    case DRAWOP_SET_BK_COLOUR:
        // The casts keep the low eight bits, so a saved 256 is read as 0.
        SetColour((unsigned char)IntegerAt(list, 0), (unsigned char)IntegerAt(list, 1),
                  (unsigned char)IntegerAt(list, 2));
        break;
    case DRAWOP_SET_BK_MODE:
        mode = IntegerAt(list, 0);
        break;
    default:
        break;
    }
}

// ---- clipping ----

void OpSetClipping::Scale(float sx, float sy)
{
    // Position and size are both multiplied, since scaling is about the picture's origin: x 10 and
    // width 20 with sx 2 cover 20 .. 60 instead of 10 .. 30.
    x *= sx;
    width *= sx;
    y *= sy;
    height *= sy;
}

void OpSetClipping::Translate(float dx, float dy)
{
    x += dx;
    y += dy;
}

void OpSetClipping::Do(qzDC* dc, float ox, float oy)
{
    if (!dc)
        return;
    if (kind == DRAWOP_SET_CLIPPING_RECT)
        dc->SetClippingRegion(x + ox, y + oy, width, height);
    else
        dc->DestroyClippingRegion();
}

DrawOp* OpSetClipping::Copy(DrawnMetaFile*)
{
    return new OpSetClipping(kind, x, y, width, height);
}

PrologTerm* OpSetClipping::WritePrologExpr(DrawnMetaFile*)
{
    PrologTerm* list = NewList(kind);
    if (kind == DRAWOP_SET_CLIPPING_RECT) {
        list->Append(new PrologTerm(x));
        list->Append(new PrologTerm(y));
        list->Append(new PrologTerm(width));
        list->Append(new PrologTerm(height));
    }
    return list;
}

void OpSetClipping::ReadPrologExpr(DrawnMetaFile*, PrologTerm* list)
{
    // Removing the clipping is saved as its kind alone, so there is nothing more to read.
    if (kind != DRAWOP_SET_CLIPPING_RECT)
        return;
    x = RealAt(list, 0);
    y = RealAt(list, 1);
    width = RealAt(list, 2);
    height = RealAt(list, 3);
}

// ---- lines, boxes, points and text ----

OpDraw::OpDraw(long opKind, float ax, float ay, float bx, float by, float cornerRadius, const char* drawnText)
    : DrawOp(opKind), x1(ax), y1(ay), x2(bx), y2(by), radius(cornerRadius),
      text(drawnText ? qzCopyString(drawnText) : nullptr)
{
}

OpDraw::~OpDraw()
{
    // The text is this object's own copy, made by the constructor or by ReadPrologExpr, and is
    // null if none was given.
    delete[] text;
}

void OpDraw::Scale(float sx, float sy)
{
    x1 *= sx;
    x2 *= sx;
    // One radius cannot follow two factors, so it follows the horizontal one: Scale(2, 1) turns 5
    // into 10.
    radius *= sx;
    y1 *= sy;
    y2 *= sy;
}

void OpDraw::Translate(float dx, float dy)
{
    x1 += dx;
    y1 += dy;
    // Only a line has a second point in (x2, y2). For a box they are the width and height, which a
    // move must leave alone.
    if (kind == DRAWOP_DRAW_LINE) {
        x2 += dx;
        y2 += dy;
    }
}

void OpDraw::Rotate(float cx, float cy, float sine, float cosine)
{
    RotatePoint(cx, cy, sine, cosine, &x1, &y1);
    if (kind == DRAWOP_DRAW_LINE)
        RotatePoint(cx, cy, sine, cosine, &x2, &y2);
}

void OpDraw::Do(qzDC* dc, float ox, float oy)
{
    if (!dc)
        return;
    switch (kind) {
    case DRAWOP_DRAW_LINE:
        dc->DrawLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy);
        break;
    case DRAWOP_DRAW_RECT:
        dc->DrawRectangle(x1 + ox, y1 + oy, x2, y2);
        break;
    case DRAWOP_DRAW_ROUNDED_RECT:
        dc->DrawRoundedRectangle(x1 + ox, y1 + oy, x2, y2, radius);
        break;
    case DRAWOP_DRAW_ELLIPSE:
        dc->DrawEllipse(x1 + ox, y1 + oy, x2, y2);
        break;
    case DRAWOP_DRAW_POINT:
        dc->DrawPoint(x1 + ox, y1 + oy);
        break;
    case DRAWOP_DRAW_TEXT:
        if (text)
            dc->DrawText(text, x1 + ox, y1 + oy);
        break;
    default:
        break;
    }
}

DrawOp* OpDraw::Copy(DrawnMetaFile*)
{
    // The constructor duplicates the text, so the two operations do not share a buffer that both
    // would delete.
    return new OpDraw(kind, x1, y1, x2, y2, radius, text);
}

PrologTerm* OpDraw::WritePrologExpr(DrawnMetaFile*)
{
    PrologTerm* list = NewList(kind);
    switch (kind) {
    case DRAWOP_DRAW_LINE:
    case DRAWOP_DRAW_RECT:
    case DRAWOP_DRAW_ELLIPSE:
    case DRAWOP_DRAW_ROUNDED_RECT:
        list->Append(new PrologTerm(x1));
        list->Append(new PrologTerm(y1));
        list->Append(new PrologTerm(x2));
        list->Append(new PrologTerm(y2));
        // The radius comes last, which keeps the first four positions the same for all four kinds.
        if (kind == DRAWOP_DRAW_ROUNDED_RECT)
            list->Append(new PrologTerm(radius));
        break;
    case DRAWOP_DRAW_POINT:
        list->Append(new PrologTerm(x1));
        list->Append(new PrologTerm(y1));
        break;
    case DRAWOP_DRAW_TEXT:
        list->Append(new PrologTerm(x1));
        list->Append(new PrologTerm(y1));
        list->Append(new PrologTerm(PrologString, text ? text : ""));
        break;
    default:
        break;
    }
    return list;
}

void OpDraw::ReadPrologExpr(DrawnMetaFile*, PrologTerm* list)
{
    switch (kind) {
    case DRAWOP_DRAW_LINE:
    case DRAWOP_DRAW_RECT:
    case DRAWOP_DRAW_ELLIPSE:
    case DRAWOP_DRAW_ROUNDED_RECT:
        x1 = RealAt(list, 0);
        y1 = RealAt(list, 1);
        x2 = RealAt(list, 2);
        y2 = RealAt(list, 3);
        if (kind == DRAWOP_DRAW_ROUNDED_RECT)
            radius = RealAt(list, 4);
        break;
    case DRAWOP_DRAW_POINT:
        x1 = RealAt(list, 0);
        y1 = RealAt(list, 1);
        break;
    case DRAWOP_DRAW_TEXT: {
        x1 = RealAt(list, 0);
        y1 = RealAt(list, 1);
        PrologTerm* element = Element(list, 2);
        delete[] text;
        // A word is accepted as well as a string. A missing element or one of another type gives
        // an empty text.
        text = qzCopyString(element && (element->Type() == PrologString || element->Type() == PrologWord)
                                ? element->StringValue()
                                : "");
        break;
    }
    default:
        break;
    }
}

// ---- point lists ----

OpPolyDraw::OpPolyDraw(long opKind, long count, qzPoint* array)
    : DrawOp(opKind), points(array), numberOfPoints(array ? count : 0)
{
}

OpPolyDraw::~OpPolyDraw()
{
    delete[] points;
}

void OpPolyDraw::Scale(float sx, float sy)
{
    // The constructor sets the count to 0 when there is no array, and the loops over the points
    // rely on that instead of testing for null.
    for (long i = 0; i < numberOfPoints; ++i) {
        points[i].x *= sx;
        points[i].y *= sy;
    }
}

void OpPolyDraw::Translate(float dx, float dy)
{
    for (long i = 0; i < numberOfPoints; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
}

void OpPolyDraw::Rotate(float cx, float cy, float sine, float cosine)
{
    for (long i = 0; i < numberOfPoints; ++i)
        RotatePoint(cx, cy, sine, cosine, &points[i].x, &points[i].y);
}

void OpPolyDraw::Do(qzDC* dc, float ox, float oy)
{
    if (!dc || numberOfPoints <= 0)
        return;
    // The offset is handed to the device rather than added to the points, which stay as recorded
    // for the next drawing.
    if (kind == DRAWOP_DRAW_POLYLINE)
        dc->DrawLines(int(numberOfPoints), points, ox, oy);
    else if (kind == DRAWOP_DRAW_POLYGON)
        dc->DrawPolygon(int(numberOfPoints), points, ox, oy, qzODDEVEN_RULE);
}

DrawOp* OpPolyDraw::Copy(DrawnMetaFile*)
{
    // The new operation takes its array over, so it needs one of its own; sharing would delete the
    // points twice. An empty list is copied as a null array.
    qzPoint* array = nullptr;
    if (numberOfPoints > 0) {
        array = new qzPoint[numberOfPoints];
        for (long i = 0; i < numberOfPoints; ++i) {
            array[i].x = points[i].x;
            array[i].y = points[i].y;
        }
    }
    return new OpPolyDraw(kind, numberOfPoints, array);
}

PrologTerm* OpPolyDraw::WritePrologExpr(DrawnMetaFile*)
{
    PrologTerm* list = NewList(kind);
    list->Append(new PrologTerm(numberOfPoints));
    // The single point (1, 0) is saved as the count 1 and the text "80637FFF".
    list->Append(new PrologTerm(PrologString, EncodePoints(points, numberOfPoints).c_str()));
    return list;
}

void OpPolyDraw::ReadPrologExpr(DrawnMetaFile*, PrologTerm* list)
{
    // Emptied completely first, so that the early return below leaves a valid operation without
    // points.
    delete[] points;
    points = nullptr;
    numberOfPoints = 0;
    long count = IntegerAt(list, 0);
    PrologTerm* element = Element(list, 1);
    const char* text =
        element && (element->Type() == PrologString || element->Type() == PrologWord) ? element->StringValue() : "";
    // The division drops an incomplete last point. With 20 characters and a saved count of 3, held
    // is 2 and only two points are read, so decoding stays inside the text.
    const long held = long(std::strlen(text) / 8);
    if (count > held)
        count = held;
    if (count <= 0)
        return;
    points = new qzPoint[count];
    for (long i = 0; i < count; ++i) {
        // Undoes EncodeCoordinate: "8063" is 32867, less 32767 is 100, and a hundredth of that is
        // 1.0.
        points[i].x = float((double(DecodeHex4(text + 8 * i)) - 32767.0) / 100.0);
        points[i].y = float((double(DecodeHex4(text + 8 * i + 4)) - 32767.0) / 100.0);
    }
    // Set last, so that a failing allocation leaves the count at 0 beside the null array.
    numberOfPoints = count;
}

/*
 * Keeps, draws, writes and reads the arrowheads of a line, and manages the name and picture that
 * an arrowhead owns. The line's list is both owner and drawing order: the add and copy operations
 * put heap objects in, and the delete operations take an object off the list before freeing it.
 * Drawing walks the list once, gives each arrowhead a distance from its position, finds base and
 * tip from the line's control points, and then draws by type. Files hold eight fields for an
 * arrowhead, known only by their place, so the writer and the reader must keep the same order.
 */
#include "shapes/ArrowHead.h"

#include <cmath>
#include <cstring>

#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "shapes/DrawnObject.h"
#include "shapes/LineObject.h"
#include "shapes/ShapeGeometry.h"
#include "shapes/ShapeLibrary.h"

// The single-precision pi the arrowhead angles are measured with.
static const float ArrowPi = 3.1415927f;

// The size is only stored here: a picture keeps its own scale until SetSize is called. An offset
// of 0 means that DrawArrows stacks the arrowhead instead of placing it.
ArrowHead::ArrowHead(int arrowType, int where, float arrowSize, float offset, const char* arrowName,
                     DrawnMetaFile* picture, long arrowId)
    : type(short(arrowType)), position(where), xOffset(offset), yOffset(0.0f), spacing(5.0f), size(arrowSize),
      name(arrowName ? qzCopyString(arrowName) : nullptr), metafile(picture), id(arrowId == -1 ? qzNewId() : arrowId)
{
}

// Name and picture are duplicated because each destructor frees its own; sharing either pointer
// would free it twice.
ArrowHead::ArrowHead(const ArrowHead& other)
    : qzObject(), type(other.type), position(other.position), xOffset(other.xOffset), yOffset(other.yOffset),
      spacing(other.spacing), size(other.size), name(other.name ? qzCopyString(other.name) : nullptr),
      metafile(other.metafile ? new DrawnMetaFile(*other.metafile) : nullptr), id(qzNewId())
{
}

ArrowHead::~ArrowHead()
{
    delete[] name;
    delete metafile;
}

void ArrowHead::SetSize(float newSize)
{
    size = newSize;
    if (type != ARROW_METAFILE || !metafile)
        return;
    const float w = metafile->GetWidth();
    // A picture without width cannot be scaled to a size, and the division below would be by zero.
    // The new size is stored all the same.
    if (w == 0)
        return;
    // One factor serves both directions, so the proportions stay: size 30 for a picture 20 wide
    // scales width and height by 1.5.
    const float s = newSize / w;
    if (s != 1)
        metafile->Scale(s, s);
}

static ArrowHead* ArrowAt(qzNode* node)
{
    return (ArrowHead*)node->Data();
}

// Two null names do not count as equal, so an unnamed arrowhead is never found by name.
static Bool SameName(const char* one, const char* two)
{
    return one && two && std::strcmp(one, two) == 0;
}

// ---- the line's list ----

ArrowHead* LineObject::AddArrow(int type, int position, float size, float xOffset, const char* name,
                                DrawnMetaFile* metafile, long id)
{
    ArrowHead* arrow = new ArrowHead(type, position, size, xOffset, name, metafile, id);
    arrowHeads.Append(arrow);
    return arrow;
}

// Places the arrow by the order in which the reference list holds the names. With a reference of
// A, B, C and a line holding A and C at this position, B goes between them: A is stepped over,
// then B is met while the walk stands at C. FALSE means the arrow was not added and still belongs
// to the caller.
Bool LineObject::AddArrowOrdered(ArrowHead* arrow, qzList& reference, int position)
{
    const char* name = arrow->GetName();
    if (!name || reference.Number() == 0)
        return FALSE;
    // The first name of the reference has nothing before it, so it goes to the front without a
    // walk.
    if (SameName(name, ArrowAt(reference.First())->GetName())) {
        arrowHeads.Insert(arrow);
        return TRUE;
    }
    // Walk the reference and, in step, the arrowheads that follow its order at this position.
    qzNode* current = arrowHeads.First();
    for (qzNode* refNode = reference.First(); refNode && current; refNode = refNode->Next()) {
        const char* refName = ArrowAt(refNode)->GetName();
        ArrowHead* here = ArrowAt(current);
        // This step comes before the test of the new name, so an arrowhead of the same name met
        // here is passed first and the new one lands behind it.
        if (here->GetPosition() == position && SameName(here->GetName(), refName))
            current = current->Next();
        if (SameName(name, refName)) {
            arrowHeads.Insert(current, arrow);  // a null node appends
            return TRUE;
        }
    }
    // Reached when the line's arrowheads ran out before the name came up, or when the reference
    // does not hold the name.
    arrowHeads.Append(arrow);
    return TRUE;
}

void LineObject::ClearArrowsAtPosition(int position)
{
    // -1 stands for every position; other values outside 0 to 2 remove nothing.
    if (position < -1 || position > 2)
        return;
    qzNode* node = arrowHeads.First();
    while (node) {
        // Taken before the node is deleted, as the node cannot be asked afterwards.
        qzNode* next = node->Next();
        ArrowHead* arrow = ArrowAt(node);
        if (position == -1 || arrow->GetPosition() == position) {
            arrowHeads.DeleteNode(node);
            delete arrow;
        }
        node = next;
    }
}

// The first match in drawing order; a position of -1 matches any position.
ArrowHead* LineObject::FindArrowHead(int position, const char* name)
{
    for (qzNode* node = arrowHeads.First(); node; node = node->Next()) {
        ArrowHead* arrow = ArrowAt(node);
        if ((position == -1 || arrow->GetPosition() == position) && SameName(arrow->GetName(), name))
            return arrow;
    }
    return nullptr;
}

ArrowHead* LineObject::FindArrowHeadById(long id)
{
    for (qzNode* node = arrowHeads.First(); node; node = node->Next())
        if (ArrowAt(node)->GetId() == id)
            return ArrowAt(node);
    return nullptr;
}

// Takes the result of a find as it comes, so null means nothing was found and gives FALSE. The
// list gives up its node first, so that it never holds a pointer to a freed arrowhead.
static Bool DeleteArrow(qzList& list, ArrowHead* arrow)
{
    if (!arrow)
        return FALSE;
    list.DeleteObject(arrow);
    delete arrow;
    return TRUE;
}

// Removes one arrowhead a call, even when several share the name and position.
Bool LineObject::DeleteArrowHead(int position, const char* name)
{
    return DeleteArrow(arrowHeads, FindArrowHead(position, name));
}

Bool LineObject::DeleteArrowHeadById(long id)
{
    return DeleteArrow(arrowHeads, FindArrowHeadById(id));
}

Bool LineObject::DeleteArrowHeadByName(const char* name)
{
    return DeleteArrow(arrowHeads, FindArrowHead(-1, name));
}

// Adds all sizes and the spacings between them, whatever the positions, with 40 percent on top.
// Two arrowheads of size 10 and spacing 5 give 10 + 5 + 10 = 25, so a width of 35; the last
// spacing is left out. A total of zero gives 20.
float LineObject::FindMinimumWidth()
{
    float total = 0;
    for (qzNode* node = arrowHeads.First(); node; node = node->Next()) {
        total += ArrowAt(node)->GetSize();
        if (node->Next())
            total += ArrowAt(node)->GetSpacing();
    }
    const float width = total > 0 ? total * 1.4f : 20.0f;
    // More than a query: the line itself is laid flat from the origin at this width and its
    // control points are set up again.
    SetEnds(0, 0, width, 0);
    InitialiseLineControlPoints();
    return width;
}

// The other line's own arrowheads are deleted first. Ids differ between the two lines afterwards,
// so an id from this line does not find its copy there.
void LineObject::CopyArrowsInto(LineObject& line)
{
    line.ClearArrowsAtPosition(-1);
    for (qzNode* node = arrowHeads.First(); node; node = node->Next())
        line.arrowHeads.Append(new ArrowHead(*ArrowAt(node)));
}

// ---- drawing ----

void LineObject::DrawArrows()
{
    // The running offsets of the stacks at the start, the end and the middle.
    float stacked[3] = {0, 0, 0};
    for (qzNode* node = arrowHeads.First(); node; node = node->Next()) {
        ArrowHead* arrow = ArrowAt(node);
        const int position = arrow->GetPosition();
        // The position indexes the array of running offsets, so anything outside 0 to 2 has to be
        // left out here.
        if (position < 0 || position > 2)
            continue;
        // Three stacked arrowheads of size 10 and spacing 5 are drawn at distances 0, 15 and 30.
        const float step = arrow->GetSize() + arrow->GetSpacing();
        if (position == ARROW_POSITION_MIDDLE) {
            // Middle arrowheads are always stacked from the middle; the offset keeps where.
            arrow->SetXOffset(stacked[2]);
            DrawArrow(arrow, stacked[2], FALSE);
            stacked[2] += step;
        } else if (arrow->GetXOffset() == 0 || ignoreArrowOffsets) {
            // Only stacked arrowheads move the running offset on; one placed at its own offset
            // leaves no gap in the stack.
            DrawArrow(arrow, stacked[position], FALSE);
            stacked[position] += step;
        } else {
            // An arrowhead's own offset is a fraction of the line's segment, not a distance, hence
            // the TRUE.
            DrawArrow(arrow, arrow->GetXOffset(), TRUE);
        }
    }
}

// The point at distance d from A towards B.
static void PointOnLine(float ax, float ay, float bx, float by, float d, float* x, float* y)
{
    // The lower limit keeps the divisions below defined when A and B coincide; the result is then
    // A itself. From (0, 0) towards (10, 0) a distance of 3 gives (3, 0).
    float length = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
    if (length < 0.01f)
        length = 0.01f;
    *x = ax - d * (ax - bx) / length;
    *y = ay - d * (ay - by) / length;
}

// The base is the control point next to the arrowhead's position, and the tip lies at the offset
// from that position towards the base, so a growing offset moves the arrowhead back along the
// line. FALSE, with fewer than two points or an unknown position, leaves the four results unset.
Bool LineObject::GetArrowEnds(ArrowHead* arrow, float offset, Bool proportional, float* baseX, float* baseY,
                              float* tipX, float* tipY)
{
    if (!points || points->Number() < 2)
        return FALSE;
    const qzPoint* first = (qzPoint*)points->First()->Data();
    const qzPoint* second = (qzPoint*)points->First()->Next()->Data();
    const qzPoint* last = (qzPoint*)points->Last()->Data();
    const qzPoint* beforeLast = (qzPoint*)points->Last()->Previous()->Data();
    float ax, ay;  // where the tip is measured from, towards the base
    switch (arrow->GetPosition()) {
    case ARROW_POSITION_START:
        ax = first->x;
        ay = first->y;
        *baseX = second->x;
        *baseY = second->y;
        break;
    case ARROW_POSITION_END:
        ax = last->x;
        ay = last->y;
        *baseX = beforeLast->x;
        *baseY = beforeLast->y;
        break;
    // The middle is that of the last segment, not of the whole line, and the arrowhead points
    // towards the line's end.
    case ARROW_POSITION_MIDDLE:
        ax = (beforeLast->x + last->x) / 2;
        ay = (beforeLast->y + last->y) / 2;
        *baseX = beforeLast->x;
        *baseY = beforeLast->y;
        break;
    default:
        return FALSE;
    }
    // As a fraction, 0.25 on a segment 40 long becomes a distance of 10.
    float distance = offset;
    if (proportional)
        distance *= std::sqrt((ax - *baseX) * (ax - *baseX) + (ay - *baseY) * (ay - *baseY));
    PointOnLine(ax, ay, *baseX, *baseY, distance, tipX, tipY);
    return TRUE;
}

// The angle a drawn arrowhead is turned to, from the base towards the tip (y downwards); FALSE for
// a direction that is not a number.
static Bool TurnAngle(float bx, float by, float tx, float ty, float* angle)
{
    // Equal x values are dealt with first, since the later cases divide by their difference. The
    // arctangent covers only a half turn, so half a turn is added for tips to the left and a full
    // one for tips to the right and above, which keeps the angle from going negative: base (0, 0)
    // and tip (10, -10) give 7/4 pi.
    if (tx == bx && ty == by)
        *angle = 0;
    else if (tx == bx && by > ty)
        *angle = 3 * ArrowPi / 2;
    else if (tx == bx && ty > by)
        *angle = ArrowPi / 2;
    else if (tx > bx && ty >= by)
        *angle = std::atan((ty - by) / (tx - bx));
    else if (tx < bx)
        *angle = std::atan((ty - by) / (tx - bx)) + ArrowPi;
    else if (tx > bx && ty < by)
        *angle = std::atan((ty - by) / (tx - bx)) + 2 * ArrowPi;
    else
        return FALSE;
    return TRUE;
}

void LineObject::DrawArrow(ArrowHead* arrow, float offset, Bool proportional)
{
    float baseX, baseY, tipX, tipY;
    if (!dc || !GetArrowEnds(arrow, offset, proportional, &baseX, &baseY, &tipX, &tipY))
        return;

    // The y offset shifts the arrowhead square to the line. On a level line the angle is 0
    // whichever way it runs, so an offset of 5 moves the arrowhead up by 5.
    float dx = 0, dy = 0;
    if (arrow->GetYOffset() != 0 && !ignoreArrowOffsets) {
        const float a = tipX == baseX ? ArrowPi / 2 : std::atan((tipY - baseY) / (tipX - baseX));
        dx = std::sin(a) * arrow->GetYOffset();
        dy = -std::cos(a) * arrow->GetYOffset();
    }
    const float bx = baseX + dx, by = baseY + dy, tx = tipX + dx, ty = tipY + dy;

    // Arrowheads are outlined solid whatever the line's dashes.
    qzPen* outline = pen;
    // A transparent pen stays as it is, and so does the line's own pen when no solid one can be
    // had.
    if (pen && pen->GetStyle() != qzSOLID && pen->GetStyle() != qzTRANSPARENT && GlobalPenList)
        if (qzPen* solid = GlobalPenList->FindOrCreatePen(&pen->GetColour(), 1, qzSOLID))
            outline = solid;

    const float size = arrow->GetSize();
    switch (arrow->GetArrowType()) {
    case ARROW_HOLLOW_CIRCLE:
    case ARROW_FILLED_CIRCLE: {
        float cx, cy;
        // The centre lies half the size back from the tip, so the circle's edge touches the tip
        // instead of running past it.
        PointOnLine(tx, ty, bx, by, size / 2, &cx, &cy);
        if (outline)
            dc->SetPen(outline);
        qzBrush* fill = arrow->GetArrowType() == ARROW_HOLLOW_CIRCLE ? WhiteBackgroundBrush : brush;
        if (fill)
            dc->SetBrush(fill);
        dc->DrawEllipse(cx - size / 2, cy - size / 2, size, size);
        break;
    }
    case ARROW_ARROW: {
        qzPoint corners[4];
        ComputeArrowPoints(bx, by, tx, ty, size, size / 3, &corners[0].x, &corners[0].y, &corners[1].x,
                           &corners[1].y, &corners[2].x, &corners[2].y);
        // The first corner is repeated to close the outline.
        corners[3].x = corners[0].x;
        corners[3].y = corners[0].y;
        if (outline)
            dc->SetPen(outline);
        if (brush)
            dc->SetBrush(brush);
        dc->DrawPolygon(4, corners, 0, 0, qzODDEVEN_RULE);
        break;
    }
    case ARROW_METAFILE: {
        DrawnMetaFile* picture = arrow->GetMetaFile();
        if (!picture)
            break;
        float cx, cy, angle;
        // Measured from the unshifted points and by the picture's present width, not the
        // arrowhead's size; the sideways shift is added when drawing.
        PointOnLine(tipX, tipY, baseX, baseY, picture->GetWidth() / 2, &cx, &cy);
        // A direction that is not a number gives no arrowhead rather than no program.
        if (!TurnAngle(baseX, baseY, tipX, tipY, &angle))
            break;
        if (picture->IsRotateable())
            picture->Rotate(0, 0, angle);
        if (!erasing) {
            picture->Draw(dc, cx + dx, cy + dy);
        } else {
            // Erasing covers the picture's bounds with a margin of 2 on each side: bounds from -10
            // to 10 give a rectangle 24 wide starting at -12. No pen or brush is selected here, so
            // the DC's current ones apply.
            float minX, minY, maxX, maxY;
            picture->GetBounds(&minX, &minY, &maxX, &maxY);
            dc->DrawRectangle(cx + dx + minX - 2, cy + dy + minY - 2, maxX - minX + 4, maxY - minY + 4);
        }
        break;
    }
    default:
        break;
    }
}

void ArrowHead::SetMetaFile(DrawnMetaFile* picture)
{
    // Without this test, setting the same picture again would delete it and keep the dead pointer.
    if (picture == metafile)
        return;
    delete metafile;
    metafile = picture;
}

// ---- files ----

void LineObject::WriteArrows(PrologClauseWriter* clause)
{
    if (arrowHeads.Number() == 0)
        return;
    clause->BeginList("arrows");
    for (qzNode* node = arrowHeads.First(); node; node = node->Next()) {
        ArrowHead* arrow = ArrowAt(node);
        clause->BeginList();
        clause->Append(long(arrow->GetArrowType()));
        clause->Append(long(arrow->GetPosition()));
        clause->Append(arrow->GetXOffset());
        clause->Append(arrow->GetSize());
        // A missing name still fills its place, because the reader finds the id and the fields
        // after it by counting.
        clause->AppendString(arrow->GetName() ? arrow->GetName() : "");
        clause->Append(arrow->GetId());
        clause->Append(arrow->GetYOffset());
        clause->Append(arrow->GetSpacing());
        clause->EndList();
    }
    clause->EndList();
}

// Null or a term that is not a list leaves the present arrowheads alone; a list replaces them all.
void LineObject::ReadArrows(const PrologTerm* all)
{
    if (!all || all->Type() != PrologList)
        return;
    ClearArrowsAtPosition(-1);
    for (PrologTerm* one = all->GetFirst(); one; one = one->GetNext()) {
        if (one->Type() != PrologList)
            continue;
        // Starts as nulls, so a short record falls back to defaults: (3, 1, 0, 10) becomes a
        // triangle at the end, of size 10, unnamed, with a fresh id and the constructor's spacing
        // of 5. Elements after the eighth are ignored.
        PrologTerm* e[8] = {};
        int n = 0;
        for (PrologTerm* element = one->GetFirst(); element && n < 8; element = element->GetNext())
            e[n++] = element;
        auto isNumber = [](PrologTerm* t) { return t && (t->Type() == PrologInteger || t->Type() == PrologReal); };
        const int type = isNumber(e[0]) ? int(e[0]->IntegerValue()) : ARROW_ARROW;
        const int position = isNumber(e[1]) ? int(e[1]->IntegerValue()) : 0;
        const float xOffset = isNumber(e[2]) ? e[2]->RealValue() : 0.0f;
        const float size = isNumber(e[3]) ? e[3]->RealValue() : 0.0f;
        const char* name =
            e[4] && (e[4]->Type() == PrologString || e[4]->Type() == PrologWord) ? e[4]->StringValue() : nullptr;
        long id = isNumber(e[5]) ? e[5]->IntegerValue() : -1;
        // -1 is passed on unregistered, since it makes the constructor take a new id.
        if (id != -1)
            qzRegisterId(id);
        // No picture comes from the file, so an arrowhead of the picture type draws nothing until
        // SetMetaFile gives it one.
        ArrowHead* arrow = AddArrow(type, position, size, xOffset, name, nullptr, id);
        if (isNumber(e[6]))
            arrow->SetYOffset(e[6]->RealValue());
        if (isNumber(e[7]))
            arrow->SetSpacing(e[7]->RealValue());
    }
}

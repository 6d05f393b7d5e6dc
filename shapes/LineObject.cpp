/*
 * Keeps a line between two shapes in place as they move, and draws, erases, hit-tests, saves and
 * copies it. The line owns a list of points whose first and last are its ends. OnMoveLink asks
 * FindLineEndPoints where the ends meet the shapes, stores them with SetEnds and calls Move so
 * that label shapes follow. Lines sharing an attachment are spread by their place among its ends,
 * which FindNth finds or the CountPlaces methods work out beforehand under a stamp shared by the
 * class. A change of ends or attachments must be followed by ForgetPlaces, or FindNth may hand out
 * old counts.
 */
#include "shapes/LineObject.h"

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/qzFloatMath.h"
#include "foundation/qzPooledBlocks.h"
#include "foundation/qzProlog.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeClauseKeys.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(LineObject, CanvasObject)

long LineObject::placeStamp = 0;
// Stamp 0 means that no counts are current. A new round takes the next number from here, so counts
// left at a line's end by an earlier round do not match the new stamp and are not mistaken for
// fresh ones.
long LineObject::lastPlaceStamp = 0;

// A line's list of points, from the pools: a line read, made or copied takes no heap block for
// it (nor gives one back when it goes).
class PointList : public qzList
{
public:
    QZ_POOLED_BLOCKS
};

// The list holds untyped pointers, so this cast relies on nothing but qzPoint objects being put
// into a line's points.
static qzPoint* PointAt(qzNode* node)
{
    return (qzPoint*)node->Data();
}

// Delegates so that the fields are set in one place; the other constructor leaves out the label
// regions, which ReadPrologAttributes adds itself when it finds no region at all.
LineObject::LineObject() : LineObject(WithoutLabelRegions())
{
    AddLabelRegions();
}

LineObject::LineObject(WithoutLabelRegions)
    : CanvasObject(nullptr, WithoutDefaultRegion()), erasing(FALSE), ignoreArrowOffsets(FALSE), spline(FALSE),
      keepLinesStraight(FALSE), labelShapes(), points(nullptr), to(nullptr), from(nullptr), attachmentTo(0),
      attachmentFrom(0), alignStart(0), alignEnd(0), places()
{
    SetSensitivityFilter(OP_CLICK_LEFT | OP_CLICK_RIGHT);
    SetDraggable(FALSE);
}

void LineObject::AddLabelRegions()
{
    // Region ids 0, 1 and 2, in this order.
    const char* names[] = {"Middle", "Start", "End"};
    // A region's place in the list is the id that GetLabelPosition takes: 0 the middle, 1 the
    // start, 2 the end. Another order here would show the texts at the wrong places.
    for (const char* name : names) {
        ObjectRegion* region = new ObjectRegion;
        region->SetName(name);
        region->SetSize(150, 50);
        AddRegion(region);
    }
}

LineObject::~LineObject()
{
    DeletePoints();
    for (int i = 0; i < 3; ++i)
        DeleteLabelShape(i);
    ClearArrowsAtPosition(-1);
}

void LineObject::DeletePoints()
{
    // Comes before the null check, so the canvas is told even when there turns out to be nothing
    // to delete.
    BoundsChanged();
    if (!points)
        return;
    // The points are deleted apart from the nodes that hold them, so they go first, while the list
    // can still be walked. The pointer is then cleared, which makes a second call harmless and
    // lets callers use this without checking.
    for (qzNode* node = points->First(); node; node = node->Next())
        delete PointAt(node);
    delete points;
    points = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Ends and shapes

void LineObject::SetEnds(float x1, float y1, float x2, float y2)
{
    // A line without two points gets them, so that its ends have somewhere to go.
    if (!points || points->Number() == 0)
        MakeLineControlPoints(2);
    else if (points->Number() == 1)
        points->Append(new qzPoint(LINE_POINT_UNSET, LINE_POINT_UNSET));
    // With the points made above, first and last are two different objects here; inner points are
    // left where they are.
    qzPoint* first = PointAt(points->First());
    qzPoint* last = PointAt(points->Last());
    first->x = x1;
    first->y = y1;
    last->x = x2;
    last->y = y2;
    // The line's position is the midpoint of its two ends, whatever the inner points do: ends (10,
    // 20) and (110, 60) give (60, 40). OnMoveLink compares it before and after to learn how far a
    // loop has moved.
    xpos = (x1 + x2) / 2;
    ypos = (y1 + y2) / 2;
    BoundsChanged();
}

void LineObject::GetEnds(float* x1, float* y1, float* x2, float* y2)
{
    // Without points the four results are left untouched, so callers set them to 0 beforehand.
    if (!points || points->Number() == 0)
        return;
    qzPoint* first = PointAt(points->First());
    qzPoint* last = PointAt(points->Last());
    *x1 = first->x;
    *y1 = first->y;
    *x2 = last->x;
    *y2 = last->y;
}

void LineObject::SetFrom(CanvasObject* shape)
{
    // Sets the line's own pointer and leaves the shape's list of lines as it is, though FindNth
    // and CountPlacesAt walk that list to find the line.
    from = shape;
    ForgetPlaces();
}

void LineObject::SetTo(CanvasObject* shape)
{
    to = shape;
    ForgetPlaces();
}

void LineObject::SetAttachments(int fromAttachment, int toAttachment)
{
    attachmentFrom = fromAttachment;
    attachmentTo = toAttachment;
    // The attachment decides among which ends a line is counted, so counts made under the old ones
    // no longer hold.
    ForgetPlaces();
}

void LineObject::Unlink()
{
    // The line must leave both shapes' lists while the pointers still say which shapes they are.
    // On a loop both calls go to the same list.
    if (to)
        to->GetLines().DeleteObject(this);
    if (from)
        from->GetLines().DeleteObject(this);
    to = nullptr;
    from = nullptr;
    ForgetPlaces();
}

qzPoint* LineObject::GetNextControlPoint(CanvasObject* shape)
{
    if (!points)
        return nullptr;
    // The neighbour of the to end is the last but one point, that of the from end the second. On a
    // two-point line these are indexes 0 and 1, so each end gets the opposite one. A single point
    // gives -1 for the to end, hence the check below. On a loop the to end wins.
    const int index = shape == to ? points->Number() - 2 : 1;
    qzNode* node = index >= 0 ? points->Nth(index) : nullptr;
    return node ? PointAt(node) : nullptr;
}

void LineObject::SetAlignmentType(Bool isEnd, int type)
{
    // Type and flag are separate bits of one number per end, so setting one leaves the other
    // alone. A type other than 2 just clears the bit, and GetAlignmentType then reports 0 for it.
    int& bits = isEnd ? alignEnd : alignStart;
    if (type == 2)
        bits |= LINE_ALIGN_TO_NEXT_POINT;
    else
        bits &= ~LINE_ALIGN_TO_NEXT_POINT;
}

int LineObject::GetAlignmentType(Bool isEnd) const
{
    return ((isEnd ? alignEnd : alignStart) & LINE_ALIGN_TO_NEXT_POINT) ? 2 : 0;
}

void LineObject::SetAlignmentFlag(Bool isEnd, Bool on)
{
    int& bits = isEnd ? alignEnd : alignStart;
    if (on)
        bits |= LINE_ALIGN_FLAG;
    else
        bits &= ~LINE_ALIGN_FLAG;
}

Bool LineObject::GetAlignmentFlag(Bool isEnd) const
{
    return ((isEnd ? alignEnd : alignStart) & LINE_ALIGN_FLAG) != 0;
}

// ---------------------------------------------------------------------------------------------
// Points

void LineObject::MakeLineControlPoints(int n)
{
    BoundsChanged();
    // The old points are lost, not reused. The new ones stay marked as unset until SetEnds places
    // the two ends and InitialiseLineControlPoints the inner points.
    DeletePoints();
    points = new PointList;
    for (int i = 0; i < n; ++i)
        points->Append(new qzPoint(LINE_POINT_UNSET, LINE_POINT_UNSET));
}

void LineObject::InitialiseLineControlPoints()
{
    BoundsChanged();
    if (!points || points->Number() == 0)
        return;
    const qzPoint* first = PointAt(points->First());
    const qzPoint* last = PointAt(points->Last());
    // The ends need real values by now, as unset points are placed halfway between them: ends (0,
    // 0) and (100, 40) give (50, 20). Several unset points all land on that same spot.
    const float midX = std::fmin(first->x, last->x) + std::fabs(last->x - first->x) / 2;
    const float midY = std::fmin(first->y, last->y) + std::fabs(last->y - first->y) / 2;
    for (qzNode* node = points->First()->Next(); node; node = node->Next()) {
        qzPoint* point = PointAt(node);
        // The x alone tells whether a point is unset; points that already have a place keep it, so
        // repeated calls do not undo a bend.
        if (point->x == LINE_POINT_UNSET) {
            point->x = midX;
            point->y = midY;
        }
    }
}

qzNode* LineObject::InsertLineControlPoint()
{
    BoundsChanged();
    if (!points || points->Number() < 2)
        return nullptr;
    // The old route has to be erased before the list changes, because erasing draws along the
    // current points.
    Erase();
    qzNode* lastNode = points->Last();
    const qzPoint* last = PointAt(lastNode);
    const qzPoint* before = PointAt(lastNode->Previous());
    // The new point goes in front of the last one, so the line's end stays the end. Between (0, 0)
    // and (100, 0) it lands on (50, 0), which leaves the route looking the same until it is moved.
    return points->Insert(lastNode, new qzPoint((before->x + last->x) / 2, (before->y + last->y) / 2));
}

Bool LineObject::DeleteLineControlPoint()
{
    BoundsChanged();
    // At least one inner point is needed; with two points or fewer there are just the ends, which
    // must stay.
    if (!points || points->Number() < 3)
        return FALSE;
    qzNode* node = points->Last()->Previous();
    // Removing the node does not free its point here, so the point is deleted first, while the
    // node still leads to it.
    delete PointAt(node);
    points->DeleteNode(node);
    return TRUE;
}

// Makes the segment from a to b vertical when it is steeper than 45 degrees, else horizontal.
static void Square(const qzPoint* a, qzPoint* b)
{
    // Already vertical; this also keeps the slope below from dividing by zero.
    if (b->x == a->x)
        return;
    // Only b moves. From a at (0, 0), b at (10, 30) has slope 3 and becomes (0, 30), while b at
    // (30, 10) becomes (30, 0). A slope of exactly 1 counts as horizontal.
    if (std::fabs((b->y - a->y) / (b->x - a->x)) > 1)
        b->x = a->x;
    else
        b->y = a->y;
}

void LineObject::Straighten()
{
    BoundsChanged();
    if (!points || points->Number() < 3)
        return;
    Erase();
    qzNode* lastNode = points->Last();
    // The last end is the fixed point here and its inner neighbour moves; the loop then works
    // forward from the first end and stops before the last. So neither end is moved. With (0, 0),
    // (10, 50), (100, 40) the inner point goes to (10, 40) and then to (0, 40).
    Square(PointAt(lastNode), PointAt(lastNode->Previous()));
    for (qzNode* node = points->First(); node->Next() != lastNode; node = node->Next())
        Square(PointAt(node), PointAt(node->Next()));
    Draw();
}

// ---------------------------------------------------------------------------------------------
// Lines sharing an attachment

// The end of the line at the shape: 1 the to end, 0 the from end. A loop's two ends lie on one
// shape; the incoming flag tells them apart.
static int EndAt(CanvasObject* shape, CanvasObject* from, CanvasObject* to, Bool incoming)
{
    // A shape that is only the to end gives 1 whatever the flag says; the flag matters when both
    // ends lie on the shape. A shape at neither end gives 0, so the caller still has to compare.
    return (shape == to && (incoming || shape != from)) ? 1 : 0;
}

int LineObject::FindNth(CanvasObject* shape, int* nth, int* count, Bool incoming)
{
    const int end = EndAt(shape, from, to, incoming);
    // Counts made beforehand are used if a round is current, this end was counted in it and the
    // shape really is at that end. Otherwise the shape's lines are walked below.
    if (placeStamp != 0 && places[end].stamp == placeStamp && (end ? to : from) == shape) {
        *nth = places[end].nth;
        *count = places[end].count;
        return *count;
    }
    // Each end is counted against its own attachment, so that a loop whose ends sit on two sides
    // is spread on each side among that side's lines.
    const int a = end ? attachmentTo : attachmentFrom;
    *nth = -1;
    // Counts ends, not lines: a loop with both ends on this attachment adds two. The place is
    // noted before the end itself is counted, so it starts at 0: the second of three ends gets
    // place 1 of 3. It stays -1 when the line is not in the shape's list.
    int n = 0;
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        if (line->from == shape) {
            if (line == this && end == 0)
                *nth = n;
            if (line->attachmentFrom == a)
                ++n;
        }
        if (line->to == shape) {
            if (line == this && end == 1)
                *nth = n;
            if (line->attachmentTo == a)
                ++n;
        }
    }
    *count = n;
    return n;
}

void LineObject::CountPlacesAt(CanvasObject* shape)
{
    // The places are read only at a shape with attachments (FindNth); at any other one its
    // lines' ends keep an old stamp and are counted there if the shape takes attachments later.
    if (!shape->GetAttachmentMode())
        return;
    // Running counts per attachment; a shape has few distinct attachments in use, so they are
    // kept on the stack (a layout counts at every shape it moves) unless there are many.
    std::pair<int, int> nearby[8];
    std::vector<std::pair<int, int>> more;
    int used = 0;
    // Finds the running count of an attachment or starts one at 0. The ninth distinct attachment
    // and later ones go to the vector, which may move its entries as it grows, so a returned
    // reference must be used before the next call.
    auto counter = [&](int attachment) -> int& {
        for (int i = 0; i < used && i < 8; i++)
            if (nearby[i].first == attachment)
                return nearby[i].second;
        for (auto& entry : more)
            if (entry.first == attachment)
                return entry.second;
        if (used < 8) {
            nearby[used++] = {attachment, 0};
            return nearby[used - 1].second;
        }
        more.emplace_back(attachment, 0);
        return more.back().second;
    };
    qzList& lines = shape->GetLines();
    for (qzNode* node = lines.First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        if (line->from == shape) {
            line->places[0].stamp = placeStamp;
            // Takes the count before adding this end to it, which is the same place FindNth would
            // find by walking the list in this order.
            line->places[0].nth = counter(line->attachmentFrom)++;
        }
        if (line->to == shape) {
            line->places[1].stamp = placeStamp;
            line->places[1].nth = counter(line->attachmentTo)++;
        }
    }
    // A second walk is needed because an attachment's total is known only after the last line. Two
    // ends on attachment 0 and one on attachment 2 become 0 of 2, 1 of 2 and 0 of 1.
    for (qzNode* node = lines.First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        if (line->from == shape)
            line->places[0].count = counter(line->attachmentFrom);
        if (line->to == shape)
            line->places[1].count = counter(line->attachmentTo);
    }
}

void LineObject::CountPlacesAround(CanvasObject* shape)
{
    // The counts stay good until lines or attachments change, so moving every shape of a diagram
    // in turn counts a shape shared by many lines once, not once per neighbour.
    if (placeStamp == 0)
        placeStamp = ++lastPlaceStamp;
    // The shape itself is counted again even if it already carries the current stamp; its
    // neighbours are skipped in that case.
    CountPlacesAt(shape);
    // A neighbour without attachments gets no stamp, so it is tried again for each line leading to
    // it, but CountPlacesAt returns at once.
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        // A shape at the other end is counted once: its counted ends carry the new stamp.
        if (line->from && line->from != shape && line->places[0].stamp != placeStamp)
            CountPlacesAt(line->from);
        if (line->to && line->to != shape && line->places[1].stamp != placeStamp)
            CountPlacesAt(line->to);
    }
}

void LineObject::CountPlacesAtEnds()
{
    if (placeStamp == 0)
        placeStamp = ++lastPlaceStamp;
    // Counts just the shapes at this line's own ends. For a loop listed at its shape, the first
    // call stamps both ends and the second is skipped.
    if (from && places[0].stamp != placeStamp)
        CountPlacesAt(from);
    if (to && places[1].stamp != placeStamp)
        CountPlacesAt(to);
}

// ---------------------------------------------------------------------------------------------
// Routing

void LineObject::FindLineEndPoints(float* fromX, float* fromY, float* toX, float* toY)
{
    // With an end missing the results keep what the caller put there.
    if (!from || !to)
        return;
    const int n = points ? points->Number() : 0;

    // Attachment points first: a two-point line heads for the other end's attachment point.
    float fromAttachX = from->GetX(), fromAttachY = from->GetY();
    float toAttachX = to->GetX(), toAttachY = to->GetY();
    int nth, count;
    if (from->GetAttachmentMode()) {
        // The flag picks the from end, and the call for the to end passes TRUE. On a loop both
        // calls name the same shape, and without the flag both ends would get the same place.
        FindNth(from, &nth, &count, FALSE);
        from->GetAttachmentPosition(attachmentFrom, &fromAttachX, &fromAttachY, nth, count, this);
    }
    if (to->GetAttachmentMode()) {
        FindNth(to, &nth, &count, TRUE);
        to->GetAttachmentPosition(attachmentTo, &toAttachX, &toAttachY, nth, count, this);
    }

    float startX = fromAttachX, startY = fromAttachY;
    float endX = toAttachX, endY = toAttachY;
    // A shape without attachments is met at its perimeter, aiming at the next point of the line.
    // With three or more points that is the neighbouring inner point, otherwise the other end's
    // attachment point or centre.
    if (!from->GetAttachmentMode()) {
        float towardsX = toAttachX, towardsY = toAttachY;
        if (n >= 3) {
            const qzPoint* second = PointAt(points->Nth(1));
            towardsX = second->x;
            towardsY = second->y;
        }
        from->GetPerimeterPoint(from->GetX(), from->GetY(), towardsX, towardsY, &startX, &startY);
    }
    if (!to->GetAttachmentMode()) {
        // Aims at the other shape's attachment point or centre, not at the start just found, so
        // neither end's result depends on which is worked out first.
        float towardsX = fromAttachX, towardsY = fromAttachY;
        if (n >= 3) {
            const qzPoint* before = PointAt(points->Last()->Previous());
            towardsX = before->x;
            towardsY = before->y;
        }
        to->GetPerimeterPoint(to->GetX(), to->GetY(), towardsX, towardsY, &endX, &endY);
    }
    *fromX = startX;
    *fromY = startY;
    *toX = endX;
    *toY = endY;
}

void LineObject::OnMoveLink(Bool moveControlPoints)
{
    // The points or labels change: the canvas looks where the line lies again.
    BoundsChanged();
    if (!from || !to || !dc)
        return;
    // Inner points need real places before FindLineEndPoints aims at them.
    if (points && points->Number() > 2)
        InitialiseLineControlPoints();
    // Kept now because SetEnds overwrites the position with the new midpoint.
    const float oldX = xpos, oldY = ypos;

    // Twice where an end has attachments: an end aligned to the next point of a two-point line
    // needs the other end's new place. Without them the ends are found from the shapes' places
    // and the inner points alone, which the first pass leaves as they were.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetEnds(&x1, &y1, &x2, &y2);
    FindLineEndPoints(&x1, &y1, &x2, &y2);
    SetEnds(x1, y1, x2, y2);
    if (from->GetAttachmentMode() || to->GetAttachmentMode()) {
        FindLineEndPoints(&x1, &y1, &x2, &y2);
        SetEnds(x1, y1, x2, y2);
    }

    // A loop on a shape with attachments keeps its shape while the shape moves.
    const float dx = xpos - oldX, dy = ypos - oldY;
    // SetEnds has already placed the two ends, so only the points between them are shifted. If the
    // shape moves right by 30, the midpoint does too and each inner point gets 30 added, which
    // keeps the loop's form.
    if (moveControlPoints && from == to && from->GetAttachmentMode() && (dx != 0 || dy != 0) &&
        points->Number() > 2)
        for (qzNode* node = points->First()->Next(); node != points->Last(); node = node->Next()) {
            PointAt(node)->x += dx;
            PointAt(node)->y += dy;
        }
    // The position is already the new midpoint, so this is a move over no distance. For such a
    // move OnMovePre leaves the points alone and still brings the label shapes to their places.
    Move(xpos, ypos, TRUE);
}

Bool LineObject::OnMovePre(float x, float y, float oldX, float oldY, Bool)
{
    const float dx = x - oldX, dy = y - oldY;
    // The points hold places on the canvas, not offsets from the position, so each one has to be
    // shifted along with the line.
    if (points && (dx != 0 || dy != 0))
        for (qzNode* node = points->First(); node; node = node->Next()) {
            PointAt(node)->x += dx;
            PointAt(node)->y += dy;
        }
    // Label shapes follow their texts.
    int i = 0;
    // Runs after the points have moved, since GetLabelPosition reads them; the index is both the
    // region id and the label shape's slot.
    for (qzNode* node = regions.First(); node && i < 3; node = node->Next(), ++i) {
        CanvasObject* label = labelShapes[i];
        if (!label)
            continue;
        float labelX = 0, labelY = 0, offsetX, offsetY;
        GetLabelPosition(i, &labelX, &labelY);
        ((ObjectRegion*)node->Data())->GetPosition(&offsetX, &offsetY);
        // Erased at its old place first, before Move gives it the new one.
        label->Erase();
        label->Move(labelX + offsetX, labelY + offsetY, TRUE);
    }
    return TRUE;
}

int LineObject::FindLinePosition(float x, float y)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetEnds(&x1, &y1, &x2, &y2);
    const float toStart = std::hypot(x - x1, y - y1);
    const float toEnd = std::hypot(x - x2, y - y2);
    const float toCentre = std::hypot(x - xpos, y - ypos);
    // These codes are not region ids: here 2 is the middle, 0 the start and 1 the end. On a line
    // from (0, 0) to (100, 0), x = 40 is 10 from the centre and gives 2, x = 20 gives 0. A tie
    // between centre and an end goes to the end.
    if (toCentre < toStart && toCentre < toEnd)
        return 2;
    return toStart < toEnd ? 0 : 1;
}

void LineObject::GetLabelPosition(int regionId, float* x, float* y)
{
    if (!points || points->Number() == 0)
        return;
    const int n = points->Number();
    switch (regionId) {
    case 0: {
        // The middle of the segment from point n/2 - 1 to point n/2.
        const int second = n / 2, first = second > 0 ? second - 1 : 0;
        // Four points give points 1 and 2, the middle segment; three give points 0 and 1, so the
        // label sits on the first segment. A single point is used twice and gives itself.
        const qzPoint* a = PointAt(points->Nth(first));
        const qzPoint* b = PointAt(points->Nth(second));
        *x = (a->x + b->x) / 2;
        *y = (a->y + b->y) / 2;
        break;
    }
    case 1:
        *x = PointAt(points->First())->x;
        *y = PointAt(points->First())->y;
        break;
    case 2:
        *x = PointAt(points->Last())->x;
        *y = PointAt(points->Last())->y;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Size, drawing, erasing and the hit test

Bool LineObject::GetPointsBox(float* left, float* top, float* right, float* bottom)
{
    // The box starts at the first point, so that lines far out on the canvas measure right.
    if (!points || points->Number() == 0)
        return FALSE;
    float l = PointAt(points->First())->x, r = l;
    float t = PointAt(points->First())->y, b = t;
    // Covers the points alone, without pen width, arrows or texts; GetHitBox adds the texts where
    // they count.
    for (qzNode* node = points->First(); node; node = node->Next()) {
        const qzPoint* point = PointAt(node);
        l = qzMinOf(l, point->x);
        r = qzMaxOf(r, point->x);
        t = qzMinOf(t, point->y);
        b = qzMaxOf(b, point->y);
    }
    *left = l, *top = t, *right = r, *bottom = b;
    return TRUE;
}

void LineObject::GetOwnSize(float* width, float* height)
{
    // A line without points has no size.
    float left, top, right, bottom;
    if (!GetPointsBox(&left, &top, &right, &bottom)) {
        *width = 0;
        *height = 0;
        return;
    }
    *width = right - left;
    *height = bottom - top;
}

void LineObject::OnDraw()
{
    if (!dc || !points)
        return;
    if (pen)
        dc->SetPen(pen);
    if (brush)
        dc->SetBrush(brush);
    if (spline) {
        dc->DrawSpline(points);
    } else {
        // Most lines have a few points: they reach the context from the stack.
        qzPoint nearby[8];
        const int n = points->Number();
        // More than eight points go to the heap, and comparing with the stack array afterwards
        // tells whether there is something to free.
        qzPoint* array = n <= 8 ? nearby : new qzPoint[n];
        int i = 0;
        for (qzNode* node = points->First(); node; node = node->Next(), ++i) {
            array[i].x = PointAt(node)->x;
            array[i].y = PointAt(node)->y;
        }
        dc->DrawLines(n, array, 0, 0);
        if (array != nearby)
            delete[] array;
    }
    // Arrowheads are outlined solid whatever the line's dashes.
    if (pen && pen->GetStyle() != qzSOLID && GlobalPenList)
        if (qzPen* solid = GlobalPenList->FindOrCreatePen(&pen->GetColour(), 1, qzSOLID))
            dc->SetPen(solid);
    // The solid pen went into the context only; the pen field still holds the line's own, so the
    // next OnDraw starts with the right dashes.
    DrawArrows();
}

Bool LineObject::DrawsOnlyStroke()
{
    // Anything that OnDraw or the labels would add to one plain solid stroke rules the line out:
    // curves, dashes, arrowheads, control points, label shapes or text in a region.
    if (spline || !pen || pen->GetStyle() != qzSOLID || arrowHeads.Number() > 0 || controlPoints.Number() > 0)
        return FALSE;
    for (LabelObject* label : labelShapes)
        if (label)
            return FALSE;
    for (qzNode* node = regions.First(); node; node = node->Next())
        if (((ObjectRegion*)node->Data())->GetFormattedText().Number() > 0)
            return FALSE;
    return TRUE;
}

void LineObject::PassOver()
{
    // Sets the pen and brush as OnDraw would but draws nothing, so the context is left as if a
    // plain solid line had been drawn. The tests for a context and points match those in OnDraw.
    if (!shown || !dc || !points)
        return;
    if (pen)
        dc->SetPen(pen);
    if (brush)
        dc->SetBrush(brush);
}

void LineObject::OnDrawOutline(float, float, float, float)
{
    qzPen* oldPen = pen;
    qzBrush* oldBrush = brush;
    // OnDraw takes its pen and brush from these fields, so the look is changed by setting them
    // before the call. The outline follows the line's own points; the four arguments are not used.
    pen = BlackDashPen;
    brush = TransparentBrush;
    OnDraw();
    if (oldPen)
        pen = oldPen;
    if (oldBrush)
        brush = oldBrush;
}

void LineObject::OnErase()
{
    if (!dc)
        return;
    qzPen* oldPen = pen;
    qzBrush* oldBrush = brush;
    // OnDraw sets the context's pen from this field, so the background pen has to be here as well
    // as in the context for the redraw below to erase.
    pen = WhiteBackgroundPen;
    brush = WhiteBackgroundBrush;
    float width, height;
    GetBoundingBoxMax(&width, &height);
    if (font)
        dc->SetFont(font);
    int i = 0;
    for (qzNode* node = regions.First(); node && i < 3; node = node->Next(), ++i) {
        float labelX = 0, labelY = 0;
        GetLabelPosition(i, &labelX, &labelY);
        EraseRegion((ObjectRegion*)node->Data(), labelX, labelY);
    }

    dc->SetPen(WhiteBackgroundPen);
    dc->SetBrush(WhiteBackgroundBrush);
    if (oldPen && oldPen->GetWidth() > 1) {
        // The box of the points themselves (a bent line's points need not be centred on the
        // midpoint of its ends), widened by half the pen so that its edges go too.
        float left = xpos - width / 2, top = ypos - height / 2, right, bottom;
        GetPointsBox(&left, &top, &right, &bottom);
        // Half the pen width plus 1, but at least 2: a pen of width 4 gives a margin of 3. The
        // margin lies on both sides, so it is added twice to the width and height.
        const float margin = std::fmax(2.0f, oldPen->GetWidth() / 2.0f + 1);
        dc->DrawRectangle(left - margin, top - margin, width + 2 * margin, height + 2 * margin);
    } else {
        // A thin line is erased by drawing it again along the same points in the background pen.
        // This works only if the points have not changed since it was drawn, which is why the
        // methods that bend the line erase it first.
        erasing = TRUE;
        OnDraw();
        OnEraseControlPoints();
        erasing = FALSE;
    }
    if (oldPen)
        pen = oldPen;
    if (oldBrush)
        brush = oldBrush;
}

Bool LineObject::GetHitBox(float* left, float* top, float* right, float* bottom)
{
    *left = *right = xpos;
    *top = *bottom = ypos;
    // Without points the box stays empty at the line's position, and HitTest refuses such a line.
    if (!GetPointsBox(left, top, right, bottom))
        return TRUE;  // never hit
    *left -= 4;
    *top -= 4;
    *right += 4;
    *bottom += 4;
    // The regions are walked once; only those holding text are measured.
    float cx, cy, width, height;
    int i = 0;
    // The box is widened by the labels because HitTest also accepts a point inside a label's text
    // box; the 4 added above is the margin HitTest gives each segment.
    for (qzNode* node = regions.First(); node && i < 3; node = node->Next(), ++i)
        if (((ObjectRegion*)node->Data())->GetFormattedText().Number() > 0 &&
            GetLabelBox(i, &cx, &cy, &width, &height)) {
            *left = std::fmin(*left, cx - std::fabs(width) / 2);
            *right = std::fmax(*right, cx + std::fabs(width) / 2);
            *top = std::fmin(*top, cy - std::fabs(height) / 2);
            *bottom = std::fmax(*bottom, cy + std::fabs(height) / 2);
        }
    return TRUE;
}

Bool LineObject::GetLabelBox(int regionId, float* cx, float* cy, float* width, float* height)
{
    qzNode* node = regions.Nth(regionId);
    ObjectRegion* region = node ? (ObjectRegion*)node->Data() : nullptr;
    // A region without text has no box, so an empty label cannot be clicked.
    if (!region || region->GetFormattedText().Number() == 0)
        return FALSE;
    float labelX = 0, labelY = 0, offsetX, offsetY;
    GetLabelPosition(regionId, &labelX, &labelY);
    region->GetPosition(&offsetX, &offsetY);
    region->GetSize(width, height);
    *cx = labelX + offsetX;
    *cy = labelY + offsetY;
    return TRUE;
}

Bool LineObject::HitTest(float x, float y, int* attachment, float* distance)
{
    if (!points)
        return FALSE;
    Bool labelHit = FALSE;
    float cx, cy, width, height;
    // Stops at the first label hit. The comparisons are strict, so a point exactly on a label's
    // border does not count.
    for (int i = 0; i < 3 && !labelHit; ++i)
        labelHit = GetLabelBox(i, &cx, &cy, &width, &height) && x > cx - width / 2 && x < cx + width / 2 &&
                   y > cy - height / 2 && y < cy + height / 2;
    qzNode* node = points->First();
    if (!node)
        return FALSE;
    for (qzNode* next = node->Next(); next; node = next, next = next->Next()) {
        const qzPoint* a = PointAt(node);
        const qzPoint* b = PointAt(next);
        const float left = std::fmin(a->x, b->x) - 4, right = std::fmax(a->x, b->x) + 4;
        const float top = std::fmin(a->y, b->y) - 4, bottom = std::fmax(a->y, b->y) + 4;
        // A segment is hit anywhere in its bounding box widened by 4: for (0, 0) to (100, 50) that
        // is x from -4 to 104 and y from -4 to 54. The distance is taken from the middle of that
        // box. After a label hit the first segment is accepted at once, so the distance refers to
        // its middle and not to the label.
        if (labelHit || (x > left && x < right && y > top && y < bottom)) {
            *attachment = 0;
            *distance = std::hypot(x - (left + right) / 2, y - (top + bottom) / 2);
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Files and copies

void LineObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    // The ends' ids load while the common attributes are written.
    if (from)
        from->PrefetchId();
    if (to)
        to->PrefetchId();
    CanvasObject::WritePrologAttributes(clause);
    // The ends are saved as ids. ReadPrologAttributes reads the attachments back but does not
    // itself set from or to.
    if (from)
        clause->AddAttributeValue("from", from->GetId());
    if (to)
        clause->AddAttributeValue("to", to->GetId());
    if (attachmentTo != 0)
        clause->AddAttributeValue("attachment_to", attachmentTo);
    if (attachmentFrom != 0)
        clause->AddAttributeValue("attachment_from", attachmentFrom);
    if (alignStart != 0)
        clause->AddAttributeValue("align_start", alignStart);
    if (alignEnd != 0)
        clause->AddAttributeValue("align_end", alignEnd);
    clause->AddAttributeValue("is_spline", spline ? 1 : 0);
    if (keepLinesStraight != 0)
        clause->AddAttributeValue("keep_lines_straight", (int)keepLinesStraight);
    // The list is written even when there are no points. Read back, it gives a point list that
    // exists but is empty, so code using the points has to test their number as well as the
    // pointer.
    clause->BeginList("controls");
    if (points)
        for (qzNode* node = points->First(); node; node = node->Next()) {
            clause->BeginList();
            const float xy[] = {PointAt(node)->x, PointAt(node)->y};
            clause->AppendNumbers(xy, 2);
            clause->EndList();
        }
    clause->EndList();
    WriteArrows(clause);
}

static Bool IsNumber(const PrologTerm* term)
{
    // Whole coordinates may come as integers, so both kinds count. Null gives FALSE, which lets
    // the reader pass on a missing x or y without a test of its own.
    return term && (term->Type() == PrologInteger || term->Type() == PrologReal);
}

void LineObject::ReadPrologAttributes(PrologTerm* clause)
{
    PrefetchClause(clause);
    const ShapeClauseKeys keys(clause);
    BoundsChanged();
    ReadCommonAttributes(keys);
    // Loaded with the present value before the lookup, so a clause without the key leaves the
    // setting as it is.
    int flag = spline;
    keys.Get(ShapeClauseKeys::IsSpline, flag);
    spline = flag;
    flag = keepLinesStraight;
    keys.Get(ShapeClauseKeys::KeepLinesStraight, flag);
    keepLinesStraight = flag;
    keys.Get(ShapeClauseKeys::AlignStart, alignStart);
    keys.Get(ShapeClauseKeys::AlignEnd, alignEnd);

    // A line from a file without regions gets its three label regions, the old single text in
    // the middle one.
    if (regions.Number() == 0) {
        AddLabelRegions();
        // AddLabelRegions adds the middle region first, so it is region 0.
        ObjectRegion* middle = RegionAt(0);
        middle->ClearText();
        for (qzNode* node = legacyTextLines.First(); node; node = node->Next())
            middle->GetFormattedText().Append(node->Data());
        // The text lines were handed over by pointer, not copied; emptying the old list leaves
        // them with the middle region alone.
        legacyTextLines.Clear();
    }

    // The writer leaves out an attachment of 0, so both start from 0 here; otherwise a line read a
    // second time could keep its earlier attachments.
    attachmentTo = 0;
    attachmentFrom = 0;
    keys.Get(ShapeClauseKeys::AttachmentTo, attachmentTo);
    keys.Get(ShapeClauseKeys::AttachmentFrom, attachmentFrom);
    ForgetPlaces();

    PrologTerm* controls = keys.Value(ShapeClauseKeys::Controls);
    // The present points are replaced only when the clause has a list of controls; without one
    // they stay.
    if (controls && controls->Type() == PrologList) {
        DeletePoints();
        points = new PointList;
        for (PrologTerm* pair = controls->GetFirst(); pair; pair = pair->GetNext()) {
            const PrologTerm* px = pair->Type() == PrologList ? pair->GetFirst() : nullptr;
            const PrologTerm* py = px ? px->GetNext() : nullptr;
            // An entry that is not a list starting with two numbers is skipped and reading goes
            // on, so [[0, 0], [50], [100, 40]] gives two points.
            if (IsNumber(px) && IsNumber(py))
                points->Append(new qzPoint(px->RealValue(), py->RealValue()));
        }
    }
    ReadArrows(keys.Value(ShapeClauseKeys::Arrows));
}

CanvasObject* LineObject::Clone()
{
    // The copy starts out joined to no shape, and CopyInto below does not pass on from, to or the
    // attachments.
    LineObject* copy = new LineObject;
    CopyInto(*copy);
    return copy;
}

void LineObject::CopyInto(CanvasObject& copy)
{
    CanvasObject::CopyInto(copy);
    // A copy of some other class gets the common part alone, as the cast below is valid only for a
    // line.
    if (!copy.IsKindOf(QZ_CLASSINFO(LineObject)))
        return;
    LineObject& line = (LineObject&)copy;
    line.spline = spline;
    line.alignStart = alignStart;
    line.alignEnd = alignEnd;
    line.keepLinesStraight = keepLinesStraight;
    // The target's own points are freed first. New points are then made instead of sharing these,
    // because each line deletes its points when it goes.
    line.DeletePoints();
    if (points) {
        line.points = new PointList;
        for (qzNode* node = points->First(); node; node = node->Next())
            line.points->Append(new qzPoint(PointAt(node)->x, PointAt(node)->y));
    }
    CopyArrowsInto(line);
}

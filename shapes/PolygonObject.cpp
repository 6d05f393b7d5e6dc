/*
 * Keeps a polygon as two parallel lists of heap-allocated points, the current ones and the
 * reference that scaling starts from, and draws, hit-tests, saves and edits the shape from them.
 * SetSize walks both lists in step, so an edit that adds, removes or moves a vertex has to end in
 * UpdateOriginalPoints. The vertex handles hold bare pointers into the current list, so adding or
 * deleting a vertex remakes the handles of a selected polygon. A handle drag runs as begin,
 * repeated steps, end: each step changes the polygon itself and draws its outline inverted, and
 * the end restores normal drawing and settles centre and handles.
 */
#include "shapes/PolygonObject.h"

#include <cmath>
#include <vector>

#include "foundation/qzProlog.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ShapeGeometry.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(PolygonObject, CanvasObject)

static qzPoint* PointAt(qzNode* node)
{
    return (qzPoint*)node->Data();
}

// Frees the points before the list that leads to them. Null is accepted, so callers can pass a
// list that was not made yet.
static void DeletePointList(qzList* list)
{
    if (!list)
        return;
    for (qzNode* node = list->First(); node; node = node->Next())
        delete PointAt(node);
    delete list;
}

// Makes new points, so that either list can be scaled or freed without touching the other. The
// list must not be null; callers that may hold null test first.
static qzList* CopyPointList(const qzList* list)
{
    qzList* copy = new qzList;
    for (qzNode* node = list->First(); node; node = node->Next())
        copy->Append(new qzPoint(PointAt(node)->x, PointAt(node)->y));
    return copy;
}

// The box around the points, from running extremes that start at 10000 and -10000.
static void PointExtent(const qzList* list, float* left, float* top, float* right, float* bottom)
{
    *left = *top = 10000.0f;
    *right = *bottom = -10000.0f;
    // An empty list leaves the extremes inverted, so both callers deal with that case themselves.
    for (qzNode* node = list->First(); node; node = node->Next()) {
        const qzPoint* p = PointAt(node);
        *left = p->x < *left ? p->x : *left;
        *right = p->x > *right ? p->x : *right;
        *top = p->y < *top ? p->y : *top;
        *bottom = p->y > *bottom ? p->y : *bottom;
    }
}

// The width and height of the box around the points.
static void PointBox(const qzList* list, float* w, float* h)
{
    float left, top, right, bottom;
    // Without the count tests below, an empty list would measure -10000 - 10000 = -20000 each way
    // instead of 0.
    PointExtent(list, &left, &top, &right, &bottom);
    *w = list->Number() > 0 ? right - left : 0;
    *h = list->Number() > 0 ? bottom - top : 0;
}

// Both lists stay null until Create, ReadPrologAttributes or CopyInto fills them, which is why the
// other methods test for null.
PolygonObject::PolygonObject()
    : points(nullptr), originalPoints(nullptr), width(0), height(0), originalWidth(0), originalHeight(0)
{
}

PolygonObject::~PolygonObject()
{
    DeletePointList(points);
    DeletePointList(originalPoints);
}

// Null gives an empty polygon. The old lists are freed before the new one is stored, so the
// argument must not be one of this polygon's own lists. The points are taken as they come, without
// recentring.
void PolygonObject::Create(qzList* newPoints)
{
    DeletePointList(points);
    DeletePointList(originalPoints);
    originalPoints = newPoints ? newPoints : new qzList;
    points = CopyPointList(originalPoints);
    CalculateBoundingBox();
    // Both lists hold the same points here, so one measurement serves as current and as original
    // size, a scale of 1.
    originalWidth = width;
    originalHeight = height;
    SizeDefaultRegion();
}

void PolygonObject::GetOwnSize(float* w, float* h)
{
    *w = width;
    *h = height;
}

void PolygonObject::CalculateBoundingBox()
{
    if (points)
        PointBox(points, &width, &height);
}

// Shifts the points one way and the position the other by the same amount. With x offsets from -50
// to 70, dx is 10: the offsets become -60 to 60 and xpos grows by 10, so each vertex stays put on
// the canvas. The original points are not shifted.
void PolygonObject::CalculatePolygonCentre()
{
    if (!points || points->Number() == 0)
        return;
    float left, top, right, bottom;
    PointExtent(points, &left, &top, &right, &bottom);
    const float dx = (left + right) / 2, dy = (top + bottom) / 2;
    for (qzNode* node = points->First(); node; node = node->Next()) {
        PointAt(node)->x -= dx;
        PointAt(node)->y -= dy;
    }
    xpos += dx;
    ypos += dy;
    BoundsChanged();
}

// Makes the present shape the new reference, at scale 1. Afterwards both lists have the same
// length and order again, which the pairing in SetSize depends on.
void PolygonObject::UpdateOriginalPoints()
{
    DeletePointList(originalPoints);
    originalPoints = points ? CopyPointList(points) : new qzList;
    CalculateBoundingBox();
    originalWidth = width;
    originalHeight = height;
}

// ResetControlPoints can re-aim existing handles but not change their number. After a vertex is
// added or deleted there must be one handle per vertex again, and none may keep a pointer to a
// freed point.
void PolygonObject::RemakeHandlesIfSelected()
{
    if (selected) {
        DeleteControlPoints();
        MakeControlPoints();
    }
}

// For the square (0,0), (10,0), (10,10), (0,10), index 1 takes (10,0) and (10,10) and puts (10,5)
// between them. Vertices after the new one move up an index, and with them their attachment
// numbers.
void PolygonObject::AddPolygonPoint(int index)
{
    if (!points || points->Number() == 0)
        return;
    qzNode* node = points->Nth(index);
    qzNode* first = points->First();
    if (!node)
        node = first;
    qzNode* next = node->Next() ? node->Next() : first;
    qzPoint* mid = new qzPoint((PointAt(node)->x + PointAt(next)->x) / 2, (PointAt(node)->y + PointAt(next)->y) / 2);
    // The side after the last vertex closes the outline back to the first, so its midpoint belongs
    // at the end of the list.
    if (index >= 0 && index < points->Number() - 1)
        points->Insert(node->Next(), mid);
    else
        points->Append(mid);
    UpdateOriginalPoints();
    RemakeHandlesIfSelected();
}

// An index outside the list changes nothing. Vertices after the deleted one move down an index,
// and so do their attachment numbers.
void PolygonObject::DeletePolygonPoint(int index)
{
    qzNode* node = points && index >= 0 ? points->Nth(index) : nullptr;
    if (!node)
        return;
    delete PointAt(node);
    points->DeleteNode(node);
    UpdateOriginalPoints();
    RemakeHandlesIfSelected();
}

// Scales from the originals by the absolute ratio: with an original width of 100, a width of -150
// gives sx = 1.5, moves an original x of 50 to 75 and stores a width of 150.
void PolygonObject::SetSize(float w, float h, Bool)
{
    SetAttachmentSize(w, h);
    // Points on one line have no extent across it: that direction keeps its scale.
    const float sx = originalWidth == 0 ? 1.0f : std::fabs(w / originalWidth);
    const float sy = originalHeight == 0 ? 1.0f : std::fabs(h / originalHeight);
    // The current points are changed in place and not replaced, so the handles' vertex pointers
    // stay good through a resize.
    if (points && originalPoints)
        for (qzNode *node = points->First(), *original = originalPoints->First(); node && original;
             node = node->Next(), original = original->Next()) {
            PointAt(node)->x = PointAt(original)->x * sx;
            PointAt(node)->y = PointAt(original)->y * sy;
        }
    width = std::fabs(w);
    height = std::fabs(h);
    SizeDefaultRegion();
}

// The points must not be null; both callers return early when there are none.
void PolygonObject::AbsoluteVertices(float* xs, float* ys) const
{
    int i = 0;
    for (qzNode* node = points->First(); node; node = node->Next(), ++i) {
        xs[i] = xpos + PointAt(node)->x;
        ys[i] = ypos + PointAt(node)->y;
    }
}

Bool PolygonObject::GetPerimeterPoint(float x1, float y1, float x2, float y2, float* x3, float* y3)
{
    *x3 = x2;
    *y3 = y2;
    // With nothing to cross, the result stays the line's own far end, set above.
    if (!points || points->Number() == 0)
        return TRUE;
    // With attachments off, a vertical line is matched to a vertex straight above or below the
    // centre without any intersection. Centre (100,100), a vertex at offset (0,-50) and a line
    // from (100,100) to (100,0) give (100,50).
    if (!attachmentMode && x2 == x1) {
        for (qzNode* node = points->First(); node; node = node->Next()) {
            const qzPoint* p = PointAt(node);
            if (p->x == 0 && ((y2 > y1 && p->y > 0) || (y2 < y1 && p->y < 0))) {
                *x3 = xpos + p->x;
                *y3 = ypos + p->y;
                return TRUE;
            }
        }
    }
    const int n = points->Number();
    std::vector<float> xs(n), ys(n);
    AbsoluteVertices(xs.data(), ys.data());
    IntersectLineWithPolygon(n, xs.data(), ys.data(), x1, y1, x2, y2, x3, y3);
    return TRUE;
}

void PolygonObject::OnDraw()
{
    if (!dc || !points)
        return;
    // The shadow comes first so that the polygon covers it. It uses other tools, so the polygon's
    // own are selected afterwards.
    if (SelectShadowTools())
        dc->DrawPolygon(points, xpos + shadowOffsetX, ypos + shadowOffsetY, qzODDEVEN_RULE);
    SelectOwnTools();
    dc->DrawPolygon(points, xpos, ypos, qzODDEVEN_RULE);
}

// Uses the pen and logical function the caller has set; the transparent brush keeps the inside
// unfilled. It draws the current points, so a new size shows up only once SetSize has been called.
void PolygonObject::OnDrawOutline(float x, float y, float, float)
{
    if (!dc || !points)
        return;
    dc->SetBrush(StockTransparentBrush);
    dc->DrawPolygon(points, x, y, qzODDEVEN_RULE);
}

Bool PolygonObject::GetHitBox(float* left, float* top, float* right, float* bottom)
{
    *left = *right = xpos;
    *top = *bottom = ypos;
    if (!points)
        return TRUE;
    // The box grows from the centre, so it contains the centre even when every vertex lies to one
    // side of it.
    for (qzNode* node = points->First(); node; node = node->Next()) {
        *left = std::fmin(*left, xpos + PointAt(node)->x);
        *right = std::fmax(*right, xpos + PointAt(node)->x);
        *top = std::fmin(*top, ypos + PointAt(node)->y);
        *bottom = std::fmax(*bottom, ypos + PointAt(node)->y);
    }
    return TRUE;
}

Bool PolygonObject::HitTest(float x, float y, int* attachment, float* distance)
{
    if (!points || points->Number() == 0)
        return FALSE;
    const int n = points->Number();
    std::vector<float> xs(n), ys(n);
    AbsoluteVertices(xs.data(), ys.data());
    // Inside when a ray in each of the four directions crosses the outline: this takes the
    // notches of a concave polygon whose rays all still meet an edge.
    const float ends[4][2] = {{x, y - 1000}, {x + 1000, y}, {x, y + 1000}, {x - 1000, y}};
    // A crossing equal to the ray's own end counts as no crossing, and one such ray puts the point
    // outside. For the diamond with corners 50 from (0,0), the point (40,40) has an upward ray
    // that meets the outline, but the ray to the right meets nothing, so it misses.
    for (const auto& end : ends) {
        float cx, cy;
        IntersectLineWithPolygon(n, xs.data(), ys.data(), x, y, end[0], end[1], &cx, &cy);
        if (cx == end[0] && cy == end[1])
            return FALSE;
    }
    // The distance reported is to the nearest attachment, not to the outline or centre. If no
    // attachment yields a position, the result is attachment 0 at 999999.
    int nearest = 0;
    float best = 999999.0f;
    const int count = GetNumberOfAttachments();
    for (int i = 0; i < count; ++i) {
        float ax, ay;
        if (!GetAttachmentPosition(i, &ax, &ay, 0, 1, nullptr))
            continue;
        const float d = std::sqrt((ax - x) * (ax - x) + (ay - y) * (ay - y));
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    *attachment = nearest;
    *distance = best;
    return TRUE;
}

// Gives the highest id plus one, not a count: four vertices and an extra attachment point with id
// 7 give 8. Ids 4 to 6 may then be unused, so a loop up to this number must expect some ids to
// fail.
int PolygonObject::GetNumberOfAttachments()
{
    int highest = points ? points->Number() - 1 : 0;
    for (qzNode* node = attachmentPoints.First(); node; node = node->Next()) {
        const AttachmentPoint* point = (AttachmentPoint*)node->Data();
        if (point->id > highest)
            highest = point->id;
    }
    return highest + 1;
}

Bool PolygonObject::AttachmentIsValid(int attachment)
{
    if (!points)
        return FALSE;
    if (attachment >= 0 && attachment < points->Number())
        return TRUE;
    for (qzNode* node = attachmentPoints.First(); node; node = node->Next())
        if (((AttachmentPoint*)node->Data())->id == attachment)
            return TRUE;
    return FALSE;
}

Bool PolygonObject::GetAttachmentPosition(int attachment, float* x, float* y, int nth, int lineCount,
                                          LineObject* line)
{
    // Every line at one vertex meets at that vertex.
    qzNode* node = attachmentMode && points && attachment >= 0 ? points->Nth(attachment) : nullptr;
    // With attachmentMode off, or for an id that is no vertex, such as an extra attachment
    // point's, the base class decides.
    if (!node)
        return CanvasObject::GetAttachmentPosition(attachment, x, y, nth, lineCount, line);
    *x = xpos + PointAt(node)->x;
    *y = ypos + PointAt(node)->y;
    return TRUE;
}

void PolygonObject::MakeControlPoints()
{
    if (!canvas || !points)
        return;
    // Handles are appended in vertex order, and ResetControlPoints relies on that order to pair
    // them again.
    for (qzNode* node = points->First(); node; node = node->Next()) {
        qzPoint* p = PointAt(node);
        PolygonObjectControlPoint* handle =
            new PolygonObjectControlPoint(canvas, this, CONTROL_POINT_SIZE, p, p->x, p->y);
        canvas->AppendNewShape(handle);
        controlPoints.Append(handle);
    }
}

// Refreshes both the vertex pointer and the offset, since recentring shifts the offsets of all
// vertices. It does nothing when there are no handles.
void PolygonObject::ResetControlPoints()
{
    if (!points)
        return;
    for (qzNode *node = points->First(), *handle = controlPoints.First(); node && handle;
         node = node->Next(), handle = handle->Next()) {
        PolygonObjectControlPoint* control = (PolygonObjectControlPoint*)handle->Data();
        control->SetVertex(PointAt(node));
        control->SetOffsets(PointAt(node)->x, PointAt(node)->y);
    }
}

// Builds the nested form that ReadPointList takes apart again; a null list is written as an empty
// one.
static PrologTerm* PointListTerm(const qzList* list)
{
    PrologTerm* term = new PrologTerm(PrologList, nullptr, FALSE);
    if (list)
        for (qzNode* node = list->First(); node; node = node->Next()) {
            PrologTerm* pair = new PrologTerm(PrologList, nullptr, FALSE);
            pair->Append(new PrologTerm(PointAt(node)->x));
            pair->Append(new PrologTerm(PointAt(node)->y));
            term->Append(pair);
        }
    return term;
}

// The [x, y] pairs of the attribute, read as reals (the files hold reals); null without it.
static qzList* ReadPointList(PrologTerm* clause, const char* key)
{
    PrologTerm* value = clause->AttributeValue(key);
    if (!value || value->Type() != PrologList)
        return nullptr;
    // An attribute holding an empty list gives an empty list, not null, so it is not replaced by
    // the default diamond.
    qzList* list = new qzList;
    for (PrologTerm* pair = value->GetFirst(); pair; pair = pair->GetNext()) {
        const PrologTerm* px = pair->Type() == PrologList ? pair->GetFirst() : nullptr;
        const PrologTerm* py = px ? px->GetNext() : nullptr;
        const auto isNumber = [](const PrologTerm* t) {
            return t && (t->Type() == PrologInteger || t->Type() == PrologReal);
        };
        // An entry that does not start with two numbers is skipped, and the rest are still read.
        if (isNumber(px) && isNumber(py))
            list->Append(new qzPoint(px->RealValue(), py->RealValue()));
    }
    return list;
}

// The 100 x 100 diamond of files that hold no points, closed by its first vertex repeated.
static qzList* DefaultDiamond()
{
    // The repeated vertex counts like the others, so this diamond has five vertex attachments.
    qzList* list = new qzList;
    const float xy[5][2] = {{0, -50}, {50, 0}, {0, 50}, {-50, 0}, {0, -50}};
    for (const auto& p : xy)
        list->Append(new qzPoint(p[0], p[1]));
    return list;
}

void PolygonObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    CanvasObject::WritePrologAttributes(clause);
    clause->AddAttributeValue("x", xpos);
    clause->AddAttributeValue("y", ypos);
    // Both lists are saved so that a scaled polygon keeps its reference. The sizes are not written
    // here, because reading measures them from the points.
    clause->AddAttributeValue("points", PointListTerm(points));
    clause->AddAttributeValue("original_points", PointListTerm(originalPoints));
}

void PolygonObject::ReadPrologAttributes(PrologTerm* clause)
{
    CanvasObject::ReadPrologAttributes(clause);
    DeletePointList(points);
    DeletePointList(originalPoints);
    points = ReadPointList(clause, "points");
    if (!points)
        points = DefaultDiamond();
    originalPoints = ReadPointList(clause, "original_points");
    if (originalPoints) {
        float maxX = -1000.0f, minX = 1000.0f, maxY = -1000.0f, minY = 1000.0f;
        for (qzNode* node = originalPoints->First(); node; node = node->Next()) {
            const qzPoint* p = PointAt(node);
            maxX = p->x > maxX ? p->x : maxX;
            minX = p->x < minX ? p->x : minX;
            maxY = p->y > maxY ? p->y : maxY;
            minY = p->y < minY ? p->y : minY;
        }
        originalWidth = originalPoints->Number() > 0 ? maxX - minX : 0;
        originalHeight = originalPoints->Number() > 0 ? maxY - minY : 0;
    } else {
        originalPoints = DefaultDiamond();
        originalWidth = 100.0f;
        originalHeight = 100.0f;
    }
    // The current size comes from the current points. If they span 150 and the originals 100, the
    // polygon loads 150 wide and later resizes still start from 100.
    CalculateBoundingBox();
}

// A target that is not a polygon receives just the base part. Otherwise its old lists are freed
// and it gets points of its own, so the two shapes can be edited apart.
void PolygonObject::CopyInto(CanvasObject& copy)
{
    CanvasObject::CopyInto(copy);
    if (!copy.IsKindOf(QZ_CLASSINFO(PolygonObject)))
        return;
    PolygonObject& polygon = (PolygonObject&)copy;
    DeletePointList(polygon.points);
    DeletePointList(polygon.originalPoints);
    polygon.points = points ? CopyPointList(points) : nullptr;
    polygon.originalPoints = originalPoints ? CopyPointList(originalPoints) : nullptr;
    polygon.width = width;
    polygon.height = height;
    polygon.originalWidth = originalWidth;
    polygon.originalHeight = originalHeight;
}

CanvasObject* PolygonObject::Clone()
{
    PolygonObject* copy = new PolygonObject;
    CopyInto(*copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Vertex handles

PolygonObjectControlPoint::PolygonObjectControlPoint(ObjectCanvas* theCanvas, PolygonObject* polygon, float size,
                                                     qzPoint* point, float xOffset, float yOffset)
    : ControlPoint(theCanvas, polygon, size, xOffset, yOffset, 0), vertex(point), startWidth(0), startHeight(0),
      startDistance(0.0001f)
{
}

// With control held, the vertex goes to the snapped mouse position; otherwise the polygon scales
// by the mouse's distance from the centre.
void PolygonObjectControlPoint::Step(float x, float y, int keys)
{
    PolygonObject* polygon = GetPolygon();
    if (keys & KEY_CTRL) {
        if (canvas)
            canvas->Snap(&x, &y);
        if (vertex) {
            vertex->x = x - polygon->GetX();
            vertex->y = y - polygon->GetY();
        }
        xpos = x;
        ypos = y;
        polygon->CalculateBoundingBox();
        // The vertex was stored relative to the old centre. Recentring now changes its offset
        // again but not its place, and the next step measures from the new centre.
        polygon->CalculatePolygonCentre();
    } else {
        const float dx = x - polygon->GetX(), dy = y - polygon->GetY();
        // The ratio refers to the start of the drag, not to the last step. A drag begun 50 from
        // the centre and now at 100 gives 2, so a 100 x 60 polygon becomes 200 x 120.
        const float ratio = std::sqrt(dx * dx + dy * dy) / startDistance;
        polygon->SetSize(ratio * startWidth, ratio * startHeight, FALSE);
    }
    float w, h;
    polygon->GetBoundingBoxMax(&w, &h);
    polygon->OnDrawOutline(polygon->GetX(), polygon->GetY(), w, h);
}

void PolygonObjectControlPoint::OnBeginDragLeft(float x, float y, int keys, int)
{
    PolygonObject* polygon = GetPolygon();
    if (!polygon)
        return;
    polygon->Erase();
    if (dc)
        dc->SetLogicalFunction(qzXOR);
    polygon->GetOwnSize(&startWidth, &startHeight);
    const float dx = x - polygon->GetX(), dy = y - polygon->GetY();
    startDistance = std::sqrt(dx * dx + dy * dy);
    // A press exactly on the centre would otherwise make Step divide by zero.
    if (startDistance == 0)
        startDistance = 0.0001f;
    if (dc) {
        dc->SetPen(BlackDashPen);
        dc->SetBrush(TransparentBrush);
    }
    // Draws the first outline, using the start size and distance recorded above.
    Step(x, y, keys);
    if (canvas)
        canvas->CaptureMouse();
}

// Repeating a step with the same position and keys must give the same outline. It does, because
// scaling starts from the recorded size and a moved vertex goes to an absolute place.
void PolygonObjectControlPoint::OnDragLeft(Bool, float x, float y, int keys, int)
{
    // The outline is inverted: drawing the last one again removes it.
    if (GetPolygon())
        Step(x, y, keys);
}

void PolygonObjectControlPoint::OnEndDragLeft(float, float, int keys, int)
{
    // Resetting the handles gives this one its vertex again; nothing below is deleted.
    PolygonObject* polygon = GetPolygon();
    ObjectCanvas* const theCanvas = canvas;
    if (!polygon)
        return;
    if (theCanvas)
        theCanvas->ReleaseMouse();
    // Normal drawing has to be back before the polygon is moved and redrawn below.
    if (dc)
        dc->SetLogicalFunction(qzCOPY);
    // A vertex edit changes the shape itself, so it becomes the new reference. Scaling leaves the
    // originals alone.
    if (keys & KEY_CTRL) {
        polygon->CalculateBoundingBox();
        polygon->UpdateOriginalPoints();
    }
    polygon->CalculateBoundingBox();
    polygon->CalculatePolygonCentre();
    polygon->Recompute();
    polygon->ResetControlPoints();
    polygon->Move(polygon->GetX(), polygon->GetY(), TRUE);
    if (theCanvas && !theCanvas->GetQuickEditMode())
        theCanvas->Redraw();
}

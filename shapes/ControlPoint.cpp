/*
 * Makes the handles of a shape, keeps them in place, and turns drags on them into a new size or a
 * new line route. A shape lists its handles in controlPoints in the order they are made, and the
 * reset methods rely on that order to match a handle with its place. A sizing drag has a begin,
 * steps and an end: each step stores the new box in file statics and outlines it inverted, and the
 * end applies the stored box. Line handles write to the line's own points. Inverted drawing has to
 * be switched back to copying before the final drawing.
 */
#include "shapes/ControlPoint.h"

#include <cmath>

#include "graphics/qzDC.h"
#include "graphics/qzPoint.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(ControlPoint, RectangleObject)

// ---------------------------------------------------------------------------------------------
// The handles of the base shape

// The offsets of the eight handles from the centre, clockwise from the top-left corner, with
// their kinds. The right and bottom handles also enclose the shadow.
struct HandlePlace {
    float x, y;
    int kind;
};
// The shape's own size gives the left and top places; the maximum bounding box moves the right and
// bottom ones out by the difference. The order of the table matters to both callers, since a
// handle is later matched with its place only by its position in the list.
static void PlaceHandles(CanvasObject* shape, HandlePlace places[8])
{
    float wmax, hmax, w, h;
    shape->GetBoundingBoxMax(&wmax, &hmax);
    shape->GetOwnSize(&w, &h);
    // Half of the added 8 puts a handle's centre 4 units outside the edge, so a handle of size 6
    // leaves a gap of 1. For an own size of 100 by 50 and a maximum box of 106 by 56, left is -54,
    // top -29, right 6 + 54 = 60 and bottom 6 + 29 = 35.
    const float left = -(w + 8) / 2, top = -(h + 8) / 2;
    const float right = (wmax - w) + (w + 8) / 2, bottom = (hmax - h) + (h + 8) / 2;
    const HandlePlace all[8] = {
        {left, top, CONTROL_POINT_DIAGONAL},   {0, top, CONTROL_POINT_VERTICAL},
        {right, top, CONTROL_POINT_DIAGONAL},  {right, 0, CONTROL_POINT_HORIZONTAL},
        {right, bottom, CONTROL_POINT_DIAGONAL}, {0, bottom, CONTROL_POINT_VERTICAL},
        {left, bottom, CONTROL_POINT_DIAGONAL}, {left, 0, CONTROL_POINT_HORIZONTAL},
    };
    for (int i = 0; i < 8; ++i)
        places[i] = all[i];
}

void CanvasObject::MakeControlPoints()
{
    // Handles live on the shape's canvas: a shape without one has nowhere to show them.
    if (!canvas)
        return;
    HandlePlace places[8];
    PlaceHandles(this, places);
    for (const HandlePlace& place : places) {
        ControlPoint* handle =
            new ControlPoint(canvas, this, CONTROL_POINT_SIZE, place.x, place.y, place.kind);
        // The handle goes into two lists: the canvas's, so that it can be hit, and the shape's
        // own, which the reset, draw and delete methods walk.
        canvas->AppendNewShape(handle);
        controlPoints.Append(handle);
    }
}

void CanvasObject::ResetControlPoints()
{
    // Comes before the empty check, so a shape with handles of its own kind gets to place them in
    // any case. DividedObject does this for its separators.
    ResetMandatoryControlPoints();
    if (controlPoints.Number() == 0)
        return;
    HandlePlace places[8];
    PlaceHandles(this, places);
    int i = 0;
    // Only the first eight handles are matched with places; later ones, such as a divided object's
    // separator handles, are left alone here. SetOffsets changes just the offsets, and the
    // handle's position follows at its next drawing.
    for (qzNode* node = controlPoints.First(); node && i < 8; node = node->Next(), ++i)
        ((ControlPoint*)node->Data())->SetOffsets(places[i].x, places[i].y);
}

void CanvasObject::DeleteControlPoints()
{
    // A handle is erased while it still belongs to its canvas, then taken off the canvas, then
    // deleted. The list holds pointers to deleted handles until it is cleared after the loop.
    for (qzNode* node = controlPoints.First(); node; node = node->Next()) {
        ControlPoint* handle = (ControlPoint*)node->Data();
        handle->OnErase();
        if (ObjectCanvas* on = handle->GetCanvas()) {
            on->RemoveShape(handle);
            on->ShapeDeleted(handle);
            // Taken off already: its destructor would look for it through the whole list again.
            handle->ClearCanvas();
        }
        delete handle;
    }
    controlPoints.Clear();
    if (!IsKindOf(QZ_CLASSINFO(DivisionObject)))
        for (qzNode* node = children.First(); node; node = node->Next())
            ((CanvasObject*)node->Data())->DeleteControlPoints();
}

void CanvasObject::OnDrawControlPoints()
{
    // The flag covers this shape's own handles only; the walk into the children goes on without
    // it, except in a division, which does not pass the call on.
    if (drawHandles)
        for (qzNode* node = controlPoints.First(); node; node = node->Next())
            ((CanvasObject*)node->Data())->Draw();
    // Each child tests its own flag.
    if (!IsKindOf(QZ_CLASSINFO(DivisionObject)))
        for (qzNode* node = children.First(); node; node = node->Next())
            ((CanvasObject*)node->Data())->OnDrawControlPoints();
}

void CanvasObject::OnEraseControlPoints()
{
    // The flag drawHandles is not tested here, so handles drawn before it was turned off can still
    // be removed.
    for (qzNode* node = controlPoints.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->Erase();
    if (!IsKindOf(QZ_CLASSINFO(DivisionObject)))
        for (qzNode* node = children.First(); node; node = node->Next())
            ((CanvasObject*)node->Data())->OnEraseControlPoints();
}

// ---------------------------------------------------------------------------------------------
// Resizing by a handle

ControlPoint::ControlPoint(ObjectCanvas* theCanvas, CanvasObject* theShape, float size, float xOffset,
                           float yOffset, int kind)
    : RectangleObject(size, size), type(kind), xoffset(xOffset), yoffset(yOffset), shape(theShape),
      oldCursor(nullptr), eraseObject(TRUE)
{
    SetCanvasOnly(theCanvas);
    pen = BlackForegroundPen;
    brush = BlackBrush;
    shown = TRUE;
    // Where it will be drawn, so that it is found there before its first drawing.
    if (shape) {
        xpos = shape->GetX() + xoffset;
        ypos = shape->GetY() + yoffset;
        BoundsChanged();
    }
}

void ControlPoint::OnDraw()
{
    // The position is worked out afresh from the shape's at each drawing, so a handle needs no
    // move of its own when the shape moves or the offsets change. Until that drawing, xpos and
    // ypos hold the old place.
    if (shape) {
        xpos = shape->GetX() + xoffset;
        ypos = shape->GetY() + yoffset;
        BoundsChanged();
    }
    RectangleObject::OnDraw();
}

Bool ControlPoint::GetAttachmentPosition(int, float* x, float* y, int, int, LineObject*)
{
    *x = xpos;
    *y = ypos;
    return TRUE;
}

// One drag at a time: the corner that stays, the size at the start, and the box of the last step.
static float fixedX, fixedY;
static float startWidth, startHeight;
// Written by each ResizeStep and read on release. As statics rather than members, they can still
// be read after the dragged handle has been deleted.
static float newWidth, newHeight;
static float newCentreX, newCentreY;

void ControlPoint::OnBeginDragLeft(float x, float y, int keys, int)
{
    if (!shape)
        return;
    if (canvas)
        canvas->CaptureMouse();
    // The shape is erased before the dc is set to invert, because erasing has to paint over what
    // is there, not invert it.
    if (eraseObject)
        shape->Erase();
    if (dc)
        dc->SetLogicalFunction(qzXOR);

    const float cx = shape->GetX(), cy = shape->GetY();
    float w, h;
    shape->GetOwnSize(&w, &h);
    // The fixed corner lies across the centre from the handle. With the centre at (200, 100) and a
    // size of 100 by 50, the top-left handle at (146, 71) is left of and above the centre, so the
    // fixed corner is (250, 125), the bottom right.
    fixedX = xpos >= cx ? cx - w / 2 : cx + w / 2;
    fixedY = ypos >= cy ? cy - h / 2 : cy + h / 2;
    // An edge handle changes one dimension, so the other coordinate is pinned to the top or left
    // edge, from which ResizeStep rebuilds the unchanged side with the starting size.
    if (type == CONTROL_POINT_HORIZONTAL)
        fixedY = cy - h / 2;
    else if (type == CONTROL_POINT_VERTICAL)
        fixedX = cx - w / 2;
    startWidth = w;
    startHeight = h;

    if (dc) {
        dc->SetPen(BlackDashPen);
        dc->SetBrush(TransparentBrush);
    }
    // Draws the first outline at once, so that the first erasing step has one to remove.
    ResizeStep(x, y, keys);
}

void ControlPoint::OnDragLeft(Bool, float x, float y, int keys, int)
{
    // The outline is inverted: drawing the last one again removes it, so both steps of the
    // canvas's pair draw alike.
    if (shape)
        ResizeStep(x, y, keys);
}

void ControlPoint::ResizeStep(float x, float y, int keys)
{
    const float cx = shape->GetX(), cy = shape->GetY();
    // Each step works from the starting size, not from the previous step, so the ratio and the
    // unchanged dimension do not drift during the drag.
    const float w = startWidth, h = startHeight;
    // A shape without width has no ratio to keep.
    const Bool keepRatio = (keys & KEY_SHIFT) && type == CONTROL_POINT_DIAGONAL && w != 0;
    float width, height, centreX, centreY;
    if (shape->GetCentreResize()) {
        // The centre stays put, so a pointer 80 units to either side of it means a width of 160.
        width = std::fabs(x - cx) * 2;
        height = std::fabs(y - cy) * 2;
        if (type == CONTROL_POINT_HORIZONTAL)
            height = h;
        else if (type == CONTROL_POINT_VERTICAL)
            width = w;
        else if (keepRatio)
            height = width / w * h;
        centreX = cx;
        centreY = cy;
    } else {
        // Sorting the coordinates lets the pointer cross the fixed corner: the box turns over
        // instead of getting a negative size.
        float left = std::fmin(fixedX, x), top = std::fmin(fixedY, y);
        float right = std::fmax(fixedX, x), bottom = std::fmax(fixedY, y);
        if (type == CONTROL_POINT_HORIZONTAL) {
            top = fixedY;
            bottom = fixedY + h;
        } else if (type == CONTROL_POINT_VERTICAL) {
            left = fixedX;
            right = fixedX + w;
        } else if (keepRatio) {
            // The width decides the height here. From 100 by 50 with the fixed corner at (150,
            // 75), dragging the bottom-right handle to (350, 90) gives a width of 200 and d = 200
            // * 50 / 100 = 100, so bottom becomes 175. The handle's own ypos tells which side has
            // to grow.
            const float d = (right - left) * h / w;
            if (ypos > fixedY)
                bottom = top + d;
            else
                top = bottom - d;
        }
        width = right - left;
        height = bottom - top;
        centreX = left + width / 2;
        centreY = top + height / 2;
    }
    if (shape->GetFixedWidth())
        width = w;
    if (shape->GetFixedHeight())
        height = h;
    newWidth = width;
    newHeight = height;
    newCentreX = centreX;
    newCentreY = centreY;
    shape->OnDrawOutline(centreX, centreY, width, height);
}

// The release point is not used: the box stored by the last step is the one applied.
void ControlPoint::OnEndDragLeft(float, float, int, int)
{
    // Sizing the shape may delete and remake its handles (a label that fits its text), this one
    // included: nothing below reaches this handle.
    CanvasObject* const theShape = shape;
    ObjectCanvas* const theCanvas = canvas;
    const Bool erase = eraseObject;
    if (!theShape)
        return;
    if (theCanvas)
        theCanvas->ReleaseMouse();
    if (dc)
        dc->SetLogicalFunction(qzCOPY);

    theShape->Recompute();
    theShape->ResetControlPoints();
    if (!erase)
        theShape->Show(FALSE);
    // The size is set before the move, so that the move displays the shape at its new size. A
    // shape resized about its centre is moved to the place it already has, for the sake of that
    // display.
    theShape->SetSize(newWidth, newHeight, TRUE);
    if (theShape->GetCentreResize())
        theShape->Move(theShape->GetX(), theShape->GetY(), TRUE);
    else
        theShape->Move(newCentreX, newCentreY, TRUE);
    if (!erase)
        theShape->Show(TRUE);
    if (theShape->GetChildren().Number() > 0)
        theShape->DrawLinks(-1, TRUE);
    // The hook is told the size the shape ended up with, which can differ from the dragged box.
    float width, height;
    theShape->GetBoundingBoxMax(&width, &height);
    theShape->OnEndSize(width, height);
    if (theCanvas && !theCanvas->GetQuickEditMode() && erase)
        theCanvas->Redraw();
}

// ---------------------------------------------------------------------------------------------
// The handles of a line

void LineObject::MakeControlPoints()
{
    if (!canvas || !dc || !points || points->Number() == 0)
        return;
    // One handle is made for each point, in the order of the points. A line through (0, 0), (50,
    // 0) and (50, 80) gets a from end, an interior point and a to end.
    for (qzNode* node = points->First(); node; node = node->Next()) {
        qzPoint* linePoint = (qzPoint*)node->Data();
        int kind = CONTROL_POINT_LINE;
        if (node == points->First())
            kind = CONTROL_POINT_ENDPOINT_FROM;
        else if (node == points->Last())
            kind = CONTROL_POINT_ENDPOINT_TO;
        LineObjectControlPoint* handle =
            new LineObjectControlPoint(canvas, this, CONTROL_POINT_SIZE, linePoint->x, linePoint->y, kind);
        // The handle keeps a pointer to the line's own point, so writing through it bends the
        // line. The point has to live as long as the handle uses it.
        handle->SetPoint(linePoint);
        canvas->AppendNewShape(handle);
        controlPoints.Append(handle);
    }
}

void LineObject::ResetControlPoints()
{
    if (!canvas || !points || controlPoints.Number() == 0)
        return;
    qzNode* handleNode = controlPoints.First();
    // Handles and points are paired by position alone, and the walk ends with the shorter list.
    // The point a handle was given earlier is not changed.
    for (qzNode* node = points->First(); node && handleNode; node = node->Next(), handleNode = handleNode->Next()) {
        const qzPoint* linePoint = (const qzPoint*)node->Data();
        CanvasObject* handle = (CanvasObject*)handleNode->Data();
        handle->SetX(linePoint->x);
        handle->SetY(linePoint->y);
    }
}

LineObjectControlPoint::LineObjectControlPoint(ObjectCanvas* theCanvas, LineObject* line, float size, float x,
                                               float y, int handleKind)
    : ControlPoint(theCanvas, line, size, x, y, handleKind), kind(handleKind), point(nullptr)
{
    // The base constructor took x and y as offsets and added the line's position. Here they are
    // the place itself, so the position is set again and the changed bounds reported again.
    xpos = x;
    ypos = y;
    BoundsChanged();
}

void LineObjectControlPoint::MoveInteriorPoint(float x, float y)
{
    xpos = x;
    ypos = y;
    BoundsChanged();
    if (point) {
        point->x = x;
        point->y = y;
    }
    LineObject* line = GetLine();
    // The dashed pen and transparent brush are lent to the line for this one routing; without
    // putting the old ones back, the line would keep the look of the outline.
    qzPen* oldPen = line->GetPen();
    qzBrush* oldBrush = line->GetBrush();
    line->SetPen(BlackDashPen);
    line->SetBrush(TransparentBrush);
    line->OnMoveLink(FALSE);
    line->SetPen(oldPen);
    line->SetBrush(oldBrush);
}

void LineObjectControlPoint::BeginEndDrag()
{
    LineObject* line = GetLine();
    // Erasing the handle paints its box white, so it comes first; the line and then the shape at
    // its end are drawn over the gap.
    Erase();
    line->OnDraw();
    CanvasObject* end = kind == CONTROL_POINT_ENDPOINT_FROM ? line->GetFrom() : line->GetTo();
    if (end) {
        end->OnDraw();
        end->OnDrawContents();
    }
    if (canvas)
        oldCursor = canvas->SetCursor(LineDragCursor);
}

void LineObjectControlPoint::RestoreCursor()
{
    if (oldCursor && canvas)
        canvas->SetCursor(oldCursor);
    // Cleared so that a second call does not set an outdated cursor.
    oldCursor = nullptr;
}

void LineObjectControlPoint::FinishDrag(float x, float y)
{
    LineObject* line = GetLine();
    // The point's place from 1; one past the end when the point has left the line.
    int index = 1;
    // With three points, a handle on the last one gives 3, and a point no longer in the list gives
    // 4. A line without a list leaves the index at 1.
    if (qzList* linePoints = line->GetLineControlPoints()) {
        qzNode* node = linePoints->First();
        while (node && node->Data() != point) {
            node = node->Next();
            ++index;
        }
    }
    line->OnMoveControlPoint(index, x, y);
    if (canvas && !canvas->GetQuickEditMode())
        canvas->Redraw();
}

void LineObjectControlPoint::OnBeginDragLeft(float x, float y, int, int)
{
    LineObject* line = GetLine();
    if (!line)
        return;
    if (kind != CONTROL_POINT_LINE) {
        BeginEndDrag();
        return;
    }
    if (canvas)
        canvas->Snap(&x, &y);
    // Erasing the line may cut into the shapes at its ends.
    line->Erase();
    if (CanvasObject* from = line->GetFrom()) {
        from->OnDraw();
        from->OnDrawContents();
    }
    if (CanvasObject* to = line->GetTo()) {
        to->OnDraw();
        to->OnDrawContents();
    }
    // The text stays suppressed until the release, so the outline steps do not draw it. Inverting
    // starts only now, after the line is erased and the shapes at its ends are redrawn normally.
    line->SetTextSuppressed(TRUE);
    if (dc)
        dc->SetLogicalFunction(qzXOR);
    MoveInteriorPoint(x, y);
}

void LineObjectControlPoint::OnDragLeft(Bool, float x, float y, int, int)
{
    if (!GetLine())
        return;
    if (kind != CONTROL_POINT_LINE) {
        // Dragging an end only moves the handle's recorded position; the line keeps its route
        // until the release.
        xpos = x;
        ypos = y;
        BoundsChanged();
        return;
    }
    // Drawn inverted: the canvas's erasing step draws the last outline again, which removes it.
    if (canvas)
        canvas->Snap(&x, &y);
    MoveInteriorPoint(x, y);
}

void LineObjectControlPoint::OnEndDragLeft(float x, float y, int, int)
{
    LineObject* line = GetLine();
    if (!line)
        return;
    line->SetTextSuppressed(FALSE);
    if (kind == CONTROL_POINT_LINE) {
        if (canvas)
            canvas->Snap(&x, &y);
        if (dc)
            dc->SetLogicalFunction(qzCOPY);
        // The final place is stored here and not through MoveInteriorPoint, which would route the
        // line with the dashed pen. The dc is copying again by now, so the routing below draws the
        // line with its own pen.
        xpos = x;
        ypos = y;
        BoundsChanged();
        if (point) {
            point->x = x;
            point->y = y;
        }
        line->OnMoveLink(TRUE);
    } else {
        RestoreCursor();
        const Bool fromEnd = kind == CONTROL_POINT_ENDPOINT_FROM;
        if (fromEnd)
            line->Erase();
        xpos = x;
        ypos = y;
        BoundsChanged();
        // The end keeps its attachment and takes the place among that attachment's lines that
        // matches where along the side it was dropped.
        if (CanvasObject* end = fromEnd ? line->GetFrom() : line->GetTo()) {
            end->MoveLineToNewAttachment(line, x, y);
            end->MoveLinks();
        }
    }
    FinishDrag(x, y);
}

void LineObjectControlPoint::OnBeginDragRight(float, float, int, int)
{
    if (GetLine() && kind != CONTROL_POINT_LINE)
        BeginEndDrag();
}

void LineObjectControlPoint::OnDragRight(Bool, float x, float y, int, int)
{
    if (GetLine() && kind != CONTROL_POINT_LINE) {
        xpos = x;
        ypos = y;
        BoundsChanged();
    }
}

void LineObjectControlPoint::OnEndDragRight(float x, float y, int, int)
{
    LineObject* line = GetLine();
    if (!line)
        return;
    if (kind != CONTROL_POINT_LINE) {
        RestoreCursor();
        const Bool fromEnd = kind == CONTROL_POINT_ENDPOINT_FROM;
        if (!fromEnd)
            line->Erase();
        xpos = x;
        ypos = y;
        BoundsChanged();
        // The end takes the attachment the shape finds nearest the drop point; a drop off the
        // shape keeps the old one.
        if (CanvasObject* end = fromEnd ? line->GetFrom() : line->GetTo()) {
            // The lines are erased before the attachment changes, while they still run to their
            // old places.
            end->EraseLinks(-1, FALSE);
            int attachment;
            float distance;
            // The variable attachment has no value before this call, so it is used only after a
            // hit. The line's other end keeps its attachment, which is passed back unchanged.
            if (end->HitTest(x, y, &attachment, &distance)) {
                if (fromEnd)
                    line->SetAttachments(attachment, line->GetAttachmentTo());
                else
                    line->SetAttachments(line->GetAttachmentFrom(), attachment);
            }
            end->MoveLinks();
        }
    }
    FinishDrag(x, y);
}

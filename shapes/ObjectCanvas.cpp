#include "shapes/ObjectCanvas.h"

#include <cmath>

#include "foundation/qzEvent.h"
#include "graphics/qzPoint.h"
#include "graphics/qzStockObjects.h"
#include "shapes/CanvasObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(ObjectCanvas, qzCanvas)

ObjectCanvas::ObjectCanvas(qzWindow* parent, int x, int y, int width, int height, long style)
    : qzCanvas(parent, x, y, width, height, style, "canvas"), quickEditMode(FALSE), snapToGrid(TRUE),
      gridSpacing(5.0f), dragTolerance(3), shapes(new qzList), dragState(DRAG_IDLE), lastDragX(0), lastDragY(0),
      pressX(0), pressY(0), checkTolerance(TRUE), draggedShape(nullptr), draggedAttachment(0)
{
}

static void ForgetCanvas(CanvasObject* shape, ObjectCanvas* canvas)
{
    if (shape->GetCanvas() == canvas) {
        shape->ClearCanvas();
        shape->SetDC(nullptr);
    }
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        ForgetCanvas((CanvasObject*)node->Data(), canvas);
}

ObjectCanvas::~ObjectCanvas()
{
    // Shapes outlive their canvas (a diagram keeps its shapes when its window closes): they must
    // not reach back into this canvas or its device context once both are gone.
    qzList* list = shapes;
    shapes = nullptr;
    for (qzNode* node = list->First(); node; node = node->Next())
        ForgetCanvas((CanvasObject*)node->Data(), this);
    delete list;
}

void ObjectCanvas::OnPaint()
{
    if (GetDC())
        GetDC()->Clear();
    Redraw();
}

void ObjectCanvas::Clear()
{
    qzCanvas::Clear();
}

void ObjectCanvas::OnLeftClick(float, float, int) {}
void ObjectCanvas::OnRightClick(float, float, int) {}
void ObjectCanvas::OnDragLeft(Bool, float, float, int) {}
void ObjectCanvas::OnBeginDragLeft(float, float, int) {}
void ObjectCanvas::OnEndDragLeft(float, float, int) {}
void ObjectCanvas::OnDragRight(Bool, float, float, int) {}
void ObjectCanvas::OnBeginDragRight(float, float, int) {}
void ObjectCanvas::OnEndDragRight(float, float, int) {}

// ---------------------------------------------------------------------------------------------
// The shape list

namespace {

// Whether a shape may show in the area (left, top, right, bottom): its box, or a line's points'
// box, widened by a margin for text, arrowheads and labels that reach past it.
bool MayShow(CanvasObject* shape, const float area[4])
{
    float left, top, right, bottom;
    if (shape->IsKindOf(QZ_CLASSINFO(LineObject))) {
        qzList* points = ((LineObject*)shape)->GetLineControlPoints();
        qzNode* node = points ? points->First() : nullptr;
        if (!node)
            return true;
        const qzPoint* first = (const qzPoint*)node->Data();
        left = right = first->x;
        top = bottom = first->y;
        for (node = node->Next(); node; node = node->Next()) {
            const qzPoint* point = (const qzPoint*)node->Data();
            left = std::fmin(left, point->x);
            right = std::fmax(right, point->x);
            top = std::fmin(top, point->y);
            bottom = std::fmax(bottom, point->y);
        }
    } else {
        float width, height;
        shape->GetBoundingBoxMax(&width, &height);
        left = shape->GetX() - width / 2;
        right = shape->GetX() + width / 2;
        top = shape->GetY() - height / 2;
        bottom = shape->GetY() + height / 2;
    }
    const float margin = 100.0f;
    return right + margin >= area[0] && left - margin <= area[2] && bottom + margin >= area[1] &&
           top - margin <= area[3];
}

}  // namespace

void ObjectCanvas::Redraw()
{
    qzCanvasDC* canvasDC = GetDC();
    if (canvasDC)
        canvasDC->BeginDrawing();
    if (shapes) {
        qzCursor* previous = SetCursor(StockWaitCursor);
        // A redraw costs what shows, not what the canvas holds: shapes wholly outside the area
        // their context reaches (the window's visible part, scrolled and scaled) are skipped.
        qzDC* areaDC = nullptr;
        bool areaKnown = false;
        float area[4];
        for (qzNode* node = shapes->First(); node; node = node->Next()) {
            CanvasObject* shape = (CanvasObject*)node->Data();
            if (shape->GetParent())
                continue;
            if (shape->GetDC() != areaDC || !areaDC) {
                areaDC = shape->GetDC();
                areaKnown = areaDC && areaDC->GetVisibleArea(&area[0], &area[1], &area[2], &area[3]);
            }
            if (!areaKnown || MayShow(shape, area))
                shape->Draw();
        }
        SetCursor(previous);
    }
    if (canvasDC)
        canvasDC->EndDrawing();
}

void ObjectCanvas::AddShape(CanvasObject* shape, CanvasObject* after)
{
    if (!shapes || FindShapeNode(shape))
        return;
    qzNode* afterNode = after ? FindShapeNode(after) : nullptr;
    if (afterNode && afterNode != shapes->Last())
        shapes->Insert(afterNode->Next(), shape);
    else
        shapes->Append(shape);
    shape->SetCanvas(this);
    shape->SetDC(GetDC());
}

void ObjectCanvas::InsertShape(CanvasObject* shape)
{
    if (!shapes)
        return;
    shapes->Insert(shape);
    shape->SetCanvas(this);
}

void ObjectCanvas::RemoveShape(CanvasObject* shape)
{
    if (qzNode* node = FindShapeNode(shape))
        shapes->DeleteNode(node);
}

void ObjectCanvas::AppendNewShape(CanvasObject* shape)
{
    if (!shapes)
        return;
    shapes->Append(shape);
    shape->SetCanvas(this);
    shape->SetDC(GetDC());
}

qzNode* ObjectCanvas::FindShapeNode(CanvasObject* shape) const
{
    if (!shapes)
        return nullptr;
    qzNode* front = shapes->First();
    qzNode* back = shapes->Last();
    while (front && back) {
        if (front->Data() == shape)
            return front;
        if (back->Data() == shape)
            return back;
        if (front == back || front->Next() == back)
            return nullptr;
        front = front->Next();
        back = back->Previous();
    }
    return nullptr;
}

void ObjectCanvas::ShapeDeleted(CanvasObject* shape)
{
    if (shape != draggedShape)
        return;
    if (dragState == DRAG_LEFT_DRAGGING || dragState == DRAG_RIGHT_DRAGGING)
        ReleaseMouse();
    draggedShape = nullptr;
    dragState = DRAG_IDLE;
}

void ObjectCanvas::RemoveAllShapes()
{
    if (shapes)
        shapes->Clear();
}

void ObjectCanvas::ShowAll(Bool show)
{
    if (!shapes)
        return;
    for (qzNode* node = shapes->First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->Show(show);
}

void ObjectCanvas::RecentreShapesText()
{
    if (!shapes)
        return;
    for (qzNode* node = shapes->First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->RecentreText();
}

void SetShapesDC(qzList* list, qzDC* dc, Bool drawHandles)
{
    for (qzNode* node = list->First(); node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        shape->SetDC(dc);
        shape->Show(TRUE);
        shape->SetDrawHandles(drawHandles);
    }
}

// ---------------------------------------------------------------------------------------------
// Finding shapes

// Whether the shape passes the class filter and is not the excluded shape or inside it.
static Bool Admitted(CanvasObject* shape, qzClassRecord* classInfo, CanvasObject* exclude)
{
    if (classInfo && !shape->IsKindOf(classInfo))
        return FALSE;
    return !(exclude && exclude->HasDescendant(shape));
}

// Whether the box of inner (centre and largest extent) lies within the box of outer.
static Bool BoxWithin(CanvasObject* inner, CanvasObject* outer)
{
    float iw, ih, ow, oh;
    inner->GetBoundingBoxMax(&iw, &ih);
    outer->GetBoundingBoxMax(&ow, &oh);
    const float il = inner->GetX() - iw / 2, it = inner->GetY() - ih / 2;
    const float ol = outer->GetX() - ow / 2, ot = outer->GetY() - oh / 2;
    return il >= ol && il + iw <= ol + ow && it >= ot && it + ih <= ot + oh;
}

CanvasObject* ObjectCanvas::FindShape(float x, float y, int* attachment, qzClassRecord* classInfo,
                                      CanvasObject* exclude)
{
    *attachment = 0;
    if (!shapes)
        return nullptr;
    qzClassRecord* lineClass = QZ_CLASSINFO(LineObject);

    // Lines first: the nearest wins, the topmost of equals.
    CanvasObject* line = nullptr;
    int lineAttachment = 0;
    float nearest = 100000.0f;
    for (qzNode* node = shapes->Last(); node; node = node->Previous()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        if (!shape->IsShown() || !shape->IsKindOf(lineClass))
            continue;
        int a;
        float d;
        if (shape->HitTest(x, y, &a, &d) && Admitted(shape, classInfo, exclude) && d < nearest) {
            nearest = d;
            line = shape;
            lineAttachment = a;
        }
    }

    // Then the topmost other shape, unless the line lies on it.
    for (qzNode* node = shapes->Last(); node; node = node->Previous()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        if (!shape->IsShown() || shape->IsKindOf(lineClass))
            continue;
        const Bool division = shape->IsKindOf(QZ_CLASSINFO(DivisionObject));
        if (!division && shape->IsKindOf(QZ_CLASSINFO(CompositeObject)))
            continue;
        int a;
        float d;
        if (!shape->HitTest(x, y, &a, &d) || !Admitted(shape, classInfo, exclude))
            continue;
        if (line && (division || BoxWithin(line, shape)))
            continue;
        *attachment = a;
        return shape;
    }
    if (line)
        *attachment = lineAttachment;
    return line;
}

CanvasObject* ObjectCanvas::FindFirstSensitiveShape(float x, float y, int* attachment, int operation)
{
    int found;
    CanvasObject* shape = FindShape(x, y, &found);
    while (shape && !(shape->GetSensitivityFilter() & operation))
        shape = shape->GetParent();
    if (!shape)
        return nullptr;
    float distance;
    shape->HitTest(x, y, attachment, &distance);
    return shape;
}

// ---------------------------------------------------------------------------------------------
// Grid and outlines

void ObjectCanvas::Snap(float* x, float* y)
{
    if (!snapToGrid)
        return;
    // Truncation towards zero, kept in floats so huge coordinates cannot overflow an integer.
    *x = gridSpacing * std::trunc(*x / gridSpacing + 0.5f);
    *y = gridSpacing * std::trunc(*y / gridSpacing + 0.5f);
}

void ObjectCanvas::DrawOutline(float x1, float y1, float x2, float y2)
{
    qzCanvasDC* canvasDC = GetDC();
    if (!canvasDC)
        return;
    canvasDC->SetPen(BlackDashPen);
    canvasDC->SetBrush(TransparentBrush);
    qzPoint points[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    canvasDC->DrawLines(5, points);
}

// ---------------------------------------------------------------------------------------------
// Mouse events

// The three steps of a drag go to the dragged shape, or to the canvas's background handlers
// when there is none.

void ObjectCanvas::BeginDrag(CanvasObject* shape, Bool right, float x, float y, int keys)
{
    if (shape && right)
        shape->OnBeginDragRight(x, y, keys, draggedAttachment);
    else if (shape)
        shape->OnBeginDragLeft(x, y, keys, draggedAttachment);
    else if (right)
        OnBeginDragRight(x, y, keys);
    else
        OnBeginDragLeft(x, y, keys);
}

void ObjectCanvas::DragStep(CanvasObject* shape, Bool right, Bool draw, float x, float y, int keys)
{
    if (shape && right)
        shape->OnDragRight(draw, x, y, keys, draggedAttachment);
    else if (shape)
        shape->OnDragLeft(draw, x, y, keys, draggedAttachment);
    else if (right)
        OnDragRight(draw, x, y, keys);
    else
        OnDragLeft(draw, x, y, keys);
}

void ObjectCanvas::EndDrag(CanvasObject* shape, Bool right, float x, float y, int keys)
{
    if (shape && right)
        shape->OnEndDragRight(x, y, keys, draggedAttachment);
    else if (shape)
        shape->OnEndDragLeft(x, y, keys, draggedAttachment);
    else if (right)
        OnEndDragRight(x, y, keys);
    else
        OnEndDragLeft(x, y, keys);
}

void ObjectCanvas::OnEvent(qzMouseEvent* event)
{
    float x, y;
    event->Position(&x, &y);
    int keys = 0;
    if (event->ShiftDown())
        keys |= KEY_SHIFT;
    if (event->ControlDown())
        keys |= KEY_CTRL;

    if (event->Dragging()) {
        if (checkTolerance) {
            // Distances in device pixels, whatever the canvas's scale.
            qzCanvasDC* canvasDC = GetDC();
            const float ax = std::fabs(x - pressX), ay = std::fabs(y - pressY);
            const int dx = canvasDC ? canvasDC->LogicalToDeviceXRel(ax) : int(ax);
            const int dy = canvasDC ? canvasDC->LogicalToDeviceYRel(ay) : int(ay);
            if (dx <= dragTolerance && dy <= dragTolerance)
                return;
            checkTolerance = FALSE;
        }
        const Bool right = dragState == DRAG_RIGHT_PRESSED || dragState == DRAG_RIGHT_DRAGGING;
        switch (dragState) {
        case DRAG_LEFT_PRESSED:
        case DRAG_RIGHT_PRESSED:
            dragState = right ? DRAG_RIGHT_DRAGGING : DRAG_LEFT_DRAGGING;
            // A shape that is not draggable (a line) gives the drag to the background.
            if (draggedShape && !draggedShape->Draggable())
                draggedShape = nullptr;
            BeginDrag(draggedShape, right, x, y, keys);
            break;
        case DRAG_LEFT_DRAGGING:
        case DRAG_RIGHT_DRAGGING:
            DragStep(draggedShape, right, FALSE, lastDragX, lastDragY, keys);
            DragStep(draggedShape, right, TRUE, x, y, keys);
            break;
        default:
            return;  // motion with no press seen: nothing to do
        }
        lastDragX = x;
        lastDragY = y;
        return;
    }
    const Bool leftEnd = event->LeftUp() && dragState == DRAG_LEFT_DRAGGING;
    const Bool rightEnd = event->RightUp() && dragState == DRAG_RIGHT_DRAGGING;
    if (leftEnd || rightEnd) {
        // One last erasing step, then the end handler.
        CanvasObject* shape = draggedShape;
        dragState = DRAG_IDLE;
        checkTolerance = TRUE;
        draggedShape = nullptr;
        DragStep(shape, rightEnd, FALSE, lastDragX, lastDragY, keys);
        EndDrag(shape, rightEnd, x, y, keys);
        return;
    }

    if (!event->IsButton())
        return;
    checkTolerance = TRUE;
    const Bool leftDown = event->LeftDown(), leftUp = event->LeftUp();
    const Bool rightDown = event->RightDown(), rightUp = event->RightUp();
    if (!leftDown && !leftUp && !rightDown && !rightUp)
        return;  // middle button and double clicks

    int attachment = 0;
    CanvasObject* shape = FindShape(x, y, &attachment);
    if (leftDown || rightDown) {
        draggedShape = shape;
        draggedAttachment = attachment;
        dragState = leftDown ? DRAG_LEFT_PRESSED : DRAG_RIGHT_PRESSED;
        pressX = x;
        pressY = y;
        return;
    }
    // A release: a click of the shape pressed on, or of the background.
    CanvasObject* pressed = draggedShape;
    draggedShape = nullptr;
    dragState = DRAG_IDLE;
    if (shape) {
        if (shape == pressed) {
            if (leftUp)
                shape->OnLeftClick(x, y, keys, attachment);
            else
                shape->OnRightClick(x, y, keys, attachment);
        }
    } else if (leftUp) {
        OnLeftClick(x, y, keys);
    } else {
        OnRightClick(x, y, keys);
    }
}

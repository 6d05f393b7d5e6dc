/*
 * Carries out what shapes have in common: drawing and erasing in layers, moving, hit testing,
 * selection, and keeping the lists of children and joined lines. Mouse events a shape refuses
 * climb the tree through ParentAt, while settings such as the shown flag and the canvas travel
 * down through the children. A left drag runs through OnBeginDragLeft, OnDragLeft and
 * OnEndDragLeft in that order, sharing the static drag offsets. The last of them calls Move, which
 * tells the canvas, resets the handles, draws, and then re-routes the joined lines. A shape may
 * have no canvas or DC, so the steps that need one test for it first.
 */
#include "shapes/CanvasObject.h"

#include <cmath>

#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "graphics/qzStockObjects.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(CanvasObject, qzObject)

float CanvasObject::dragOffsetX = 0;
float CanvasObject::dragOffsetY = 0;
Bool CanvasObject::formatResizing = FALSE;

// The shared name of the default region, which every new shape starts with, looked up once.
static const char* SharedZero()
{
    static const char* zero = qzSharedText("0");
    return zero;
}

// The other constructor sets every field first; this body then only adds the region named "0", so
// that region id 0 exists from the start. The region belongs to the shape from here on and is
// freed through ClearRegions.
CanvasObject::CanvasObject(ObjectCanvas* theCanvas) : CanvasObject(theCanvas, WithoutDefaultRegion())
{
    ObjectRegion* region = new ObjectRegion;
    region->SetName("0");
    region->SetFont(NormalFont);
    region->SetFormatMode(3);
    region->SetColour("BLACK");
    regions.Append(region);
}

// A shape starts hidden and without a DC: Draw, OnErase and ForLinks do nothing for it until
// Show(TRUE), and tools can only be selected after SetDC.
CanvasObject::CanvasObject(ObjectCanvas* theCanvas, WithoutDefaultRegion)
    : clientData(nullptr), textFormatted(FALSE), xpos(0), ypos(0), pen(BlackPen), brush(WhiteBrush),
      font(NormalFont), textColourName(SharedBlack()), canvas(theCanvas), dc(nullptr), shown(FALSE),
      textSuppressed(FALSE), id(0), selected(FALSE), highlight(FALSE), rotation(0), sensitivity(OP_ALL),
      draggable(TRUE), attachmentMode(FALSE), spaceAttachments(TRUE), fixedWidth(FALSE), fixedHeight(FALSE),
      centreResize(TRUE), drawHandles(TRUE), parent(nullptr), legacyFormatMode(3), shadowMode(0),
      shadowBrush(BlackBrush), shadowOffsetX(6), shadowOffsetY(6), textMarginX(5), textMarginY(5),
      legacyRegionName(SharedZero())
{
    // The stock colour is reached through a pointer that can be null; textColour then keeps the
    // value its own constructor gave it.
    if (StockBlackColour)
        textColour = *StockBlackColour;
}

CanvasObject::~CanvasObject()
{
    // The parent's list does not own its children, so the shape must take itself off it, or the
    // parent would go on walking to freed memory.
    if (parent)
        parent->children.DeleteObject(this);
    // Children that outlive this shape must not point back at it.
    for (qzNode* node = children.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->parent = nullptr;
    // Handles of a shape deleted while selected would stay on the canvas pointing at it: they go
    // with it, undrawn (each leaves the canvas in its own destructor).
    for (qzNode* node = controlPoints.First(); node; node = node->Next())
        delete (CanvasObject*)node->Data();
    // The nodes still hold the addresses of the handles just deleted, so the list is emptied
    // before anything else can walk it.
    controlPoints.Clear();
    // The calls name the base class outright: in a destructor the derived part is already gone,
    // and a derived override could not run anyway.
    CanvasObject::ClearText(0);
    CanvasObject::ClearRegions();
    ClearAttachments();
    if (canvas) {
        canvas->RemoveShape(this);
        canvas->ShapeDeleted(this);
    }
    // A canvas that lists the shape but is not its own must not keep a listing inside it.
    if (listedOn)
        listedOn->RemoveShape(this);
}

// ---------------------------------------------------------------------------------------------
// Size, drawing and erasing

void CanvasObject::GetBoundingBoxMax(float* width, float* height)
{
    // For an own size of 100 x 50 with the shadow on and offsets of 6 and 6 the answer is 106 x
    // 56; with shadow mode 0 it stays 100 x 50.
    GetOwnSize(width, height);
    if (shadowMode != 0) {
        *width += shadowOffsetX;
        *height += shadowOffsetY;
    }
}

// The outputs are left unwritten here, so a caller must look at the result before using x3 and y3.
Bool CanvasObject::GetPerimeterPoint(float, float, float, float, float*, float*)
{
    return FALSE;
}

void CanvasObject::Draw()
{
    // What is drawn is found where it shows, whatever changed it.
    if (canvas)
        canvas->ShapeDrawn(this);
    // The canvas has been told by now even for a hidden shape; only the drawing is skipped. The
    // body comes first, then the text, then the handles, so that the later layers lie on top.
    if (!shown)
        return;
    OnDraw();
    OnDrawContents();
    OnDrawControlPoints();
}

void CanvasObject::DrawContents()
{
    OnDrawContents();
}

void CanvasObject::Erase()
{
    OnErase();
    OnEraseControlPoints();
}

void CanvasObject::EraseContents()
{
    OnEraseContents();
}

void CanvasObject::OnErase()
{
    if (!shown)
        return;
    // The joined lines are erased along with the shape, because a move gives them new routes and
    // the old ones would stay on the screen. A hidden shape returns before this and leaves its
    // lines alone.
    for (qzNode* node = lines.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->OnErase();
    OnEraseContents();
}

void CanvasObject::OnEraseContents()
{
    if (!shown || !dc)
        return;
    float width, height;
    // The cleared rectangle is a little larger than the shape, to take in the pen and the rounding
    // at the edges. With no shadow, a centre x of 200, a width of 100 and a pen of width 1, left
    // is 148, and the rectangle starts at 147 and is 105 wide, so it reaches 252 while the shape
    // ends at 250.
    GetBoundingBoxMax(&width, &height);
    const float left = xpos - width / 2 - 2, top = ypos - height / 2 - 2;
    const float p = pen ? float(pen->GetWidth()) : 0;
    dc->SetPen(WhiteBackgroundPen);
    dc->SetBrush(WhiteBackgroundBrush);
    dc->DrawRectangle(left - p, top - p, width + p + 4, height + p + 4);
}

Bool CanvasObject::SelectShadowTools()
{
    if (!dc || shadowMode == 0)
        return FALSE;
    // Without a shadow brush the DC keeps whatever brush it had, and the shadow is still drawn.
    if (shadowBrush)
        dc->SetBrush(shadowBrush);
    dc->SetPen(TransparentPen);
    return TRUE;
}

void CanvasObject::SelectOwnTools()
{
    if (!dc)
        return;
    // A null pen or brush leaves the DC's present tool in place, so the shape is then drawn with
    // whatever was selected before it.
    if (pen)
        dc->SetPen(pen->GetWidth() == 0 ? TransparentPen : pen);
    if (brush)
        dc->SetBrush(brush);
}

void CanvasObject::Flash()
{
    if (!dc)
        return;
    // The first drawing inverts the shape on the screen; the second, in copy mode, puts its normal
    // look back and also leaves the DC in the mode that other drawing expects.
    dc->SetLogicalFunction(qzXOR);
    Draw();
    dc->SetLogicalFunction(qzCOPY);
    Draw();
}

void CanvasObject::OnDrawOutline(float x, float y, float width, float height)
{
    if (!dc)
        return;
    const float left = x - width / 2, top = y - height / 2;
    const float right = left + width, bottom = top + height;
    // DrawLines joins the points without closing the figure, so the first corner is given again as
    // the fifth point.
    qzPoint points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    dc->DrawLines(5, points);
}

void CanvasObject::SetShadowMode(int mode, Bool redraw)
{
    // The erasing must come before the mode changes, since the area it clears depends on the mode:
    // with the shadow already switched off, the smaller box would leave part of the old shadow on
    // the screen.
    if (redraw)
        Erase();
    shadowMode = mode;
    if (redraw)
        Draw();
}

void CanvasObject::Show(Bool show)
{
    shown = show;
    for (qzNode* node = children.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->Show(show);
}

void CanvasObject::SetSize(float width, float height, Bool)
{
    SetAttachmentSize(width, height);
    SizeDefaultRegion();
}

// ---------------------------------------------------------------------------------------------
// Moving

Bool CanvasObject::linesWait = FALSE;

void CanvasObject::Move(float x, float y, Bool display)
{
    const float oldX = xpos, oldY = ypos;
    // The new centre is stored before OnMovePre is asked, so the hook sees the shape where it
    // would stand. A refusal puts the old centre back and returns before the canvas, the handles
    // or the lines have heard of the move.
    xpos = x;
    ypos = y;
    if (!OnMovePre(x, y, oldX, oldY, display)) {
        xpos = oldX;
        ypos = oldY;
        return;
    }
    BoundsChanged();
    ResetControlPoints();
    if (display)
        Draw();
    if (!linesWait)
        MoveLinks();
    OnMovePost(x, y, oldX, oldY, display);
}

Bool CanvasObject::OnMovePre(float, float, float, float, Bool)
{
    return TRUE;
}

void CanvasObject::MoveLinks()
{
    OnMoveLinks();
}

void CanvasObject::OnMoveLinks()
{
    // Without lines there is nothing to route, and the counting of places below is saved.
    if (lines.Number() == 0)
        return;
    // The places of the line ends along the sides are counted once, not once per line.
    LineObject::CountPlacesAround(this);
    for (qzNode* node = lines.First(); node; node = node->Next())
        ((LineObject*)node->Data())->OnMoveLink(TRUE);
}

// ---------------------------------------------------------------------------------------------
// Mouse handlers and the sensitivity filter

CanvasObject* CanvasObject::ParentAt(float x, float y, int* attachment)
{
    *attachment = 0;
    if (!parent)
        return nullptr;
    float distance;
    // A test that fails may already have written to the attachment, so it is set back to 0. The
    // parent is returned even when the point misses it, because a refused operation goes there
    // wherever the pointer is.
    if (!parent->HitTest(x, y, attachment, &distance))
        *attachment = 0;
    return parent;
}

// Each handler first tests its bit of the filter: an operation the shape refuses goes to its
// parent (which applies its own filter in turn), or nowhere for a shape without one.

void CanvasObject::OnLeftClick(float x, float y, int keys, int)
{
    int a;
    // When the bit is set the base does nothing, and a derived class supplies the action. With a
    // filter of 14 (15 without OP_CLICK_LEFT) the click climbs to the parent, with the attachment
    // found afresh for that shape, and goes on until a filter accepts it or no parent is left.
    if (!(sensitivity & OP_CLICK_LEFT))
        if (CanvasObject* p = ParentAt(x, y, &a))
            p->OnLeftClick(x, y, keys, a);
}

void CanvasObject::OnRightClick(float x, float y, int keys, int)
{
    int a;
    if (!(sensitivity & OP_CLICK_RIGHT))
        if (CanvasObject* p = ParentAt(x, y, &a))
            p->OnRightClick(x, y, keys, a);
}

void CanvasObject::OnDragRight(Bool draw, float x, float y, int keys, int)
{
    int a;
    // The begin, drag and end handlers test the same bit, so the three steps of a right drag reach
    // the same shape as long as the filters stay as they are.
    if (!(sensitivity & OP_DRAG_RIGHT))
        if (CanvasObject* p = ParentAt(x, y, &a))
            p->OnDragRight(draw, x, y, keys, a);
}

void CanvasObject::OnBeginDragRight(float x, float y, int keys, int)
{
    int a;
    if (!(sensitivity & OP_DRAG_RIGHT))
        if (CanvasObject* p = ParentAt(x, y, &a))
            p->OnBeginDragRight(x, y, keys, a);
}

void CanvasObject::OnEndDragRight(float x, float y, int keys, int)
{
    int a;
    if (!(sensitivity & OP_DRAG_RIGHT))
        if (CanvasObject* p = ParentAt(x, y, &a))
            p->OnEndDragRight(x, y, keys, a);
}

// A left drag moves the shape: the outline follows the pointer, the shape moves at the end.

void CanvasObject::OnBeginDragLeft(float x, float y, int keys, int)
{
    int a;
    if (!(sensitivity & OP_DRAG_LEFT)) {
        if (CanvasObject* p = ParentAt(x, y, &a))
            p->OnBeginDragLeft(x, y, keys, a);
        return;
    }
    // The offset keeps the grabbed spot under the pointer. A centre at (100, 100) grabbed at (110,
    // 95) gives (-10, 5), and a pointer at (150, 95) then puts the centre at (140, 100). Since a
    // refused drag has returned above, the offsets belong to the shape that really moves.
    dragOffsetX = xpos - x;
    dragOffsetY = ypos - y;
    // The shape is erased while the DC still copies; after the switch to the inverting function
    // below, the background rectangle would invert the area instead of clearing it.
    Erase();
    float ox = x + dragOffsetX, oy = y + dragOffsetY;
    // The grid applies to the shape's centre and not to the pointer, which is why the offset is
    // added before snapping.
    if (canvas)
        canvas->Snap(&ox, &oy);
    if (dc) {
        dc->SetLogicalFunction(qzXOR);
        dc->SetPen(BlackDashPen);
        dc->SetBrush(TransparentBrush);
    }
    float width, height;
    GetBoundingBoxMax(&width, &height);
    OnDrawOutline(ox, oy, width, height);
    if (canvas)
        canvas->CaptureMouse();
}

void CanvasObject::OnDragLeft(Bool draw, float x, float y, int keys, int)
{
    int a;
    if (!(sensitivity & OP_DRAG_LEFT)) {
        if (CanvasObject* p = ParentAt(x, y, &a))
            p->OnDragLeft(draw, x, y, keys, a);
        return;
    }
    // The outline is drawn with the inverting function: the same outline drawn twice is gone, so
    // the erasing step (draw false) and the drawing step look alike.
    float ox = x + dragOffsetX, oy = y + dragOffsetY;
    // The position must be worked out exactly as in OnBeginDragLeft, or the second drawing would
    // not cover the first. The inverting function and the dash pen chosen there are also relied on
    // here.
    if (canvas)
        canvas->Snap(&ox, &oy);
    float width, height;
    GetBoundingBoxMax(&width, &height);
    OnDrawOutline(ox, oy, width, height);
}

void CanvasObject::OnEndDragLeft(float x, float y, int keys, int)
{
    if (canvas)
        canvas->ReleaseMouse();
    int a;
    if (!(sensitivity & OP_DRAG_LEFT)) {
        if (CanvasObject* p = ParentAt(x, y, &a))
            p->OnEndDragLeft(x, y, keys, a);
        return;
    }
    // Copy mode must be back before Move, which draws the shape at its new place.
    if (dc)
        dc->SetLogicalFunction(qzCOPY);
    float nx = x + dragOffsetX, ny = y + dragOffsetY;
    if (canvas)
        canvas->Snap(&nx, &ny);
    Move(nx, ny, TRUE);
    // Erasing the shape at the start of the drag also wiped whatever overlapped it; the full
    // redraw brings that back, and quick edit mode does without it.
    if (canvas && !canvas->GetQuickEditMode())
        canvas->Redraw();
}

void CanvasObject::SetSensitivityFilter(int filter, Bool recursive)
{
    sensitivity = filter;
    // The draggable flag repeats one bit of the filter, and this method and SetDraggable both keep
    // the two in step: a filter of 11 makes it FALSE, and SetDraggable(TRUE) on that shape makes
    // the filter 15 again.
    draggable = (filter & OP_DRAG_LEFT) != 0;
    if (recursive)
        for (qzNode* node = children.First(); node; node = node->Next())
            ((CanvasObject*)node->Data())->SetSensitivityFilter(filter, TRUE);
}

void CanvasObject::SetDraggable(Bool flag, Bool recursive)
{
    draggable = flag;
    if (flag)
        sensitivity |= OP_DRAG_LEFT;
    else
        sensitivity &= ~OP_DRAG_LEFT;
    if (recursive)
        for (qzNode* node = children.First(); node; node = node->Next())
            ((CanvasObject*)node->Data())->SetDraggable(flag, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Hit test and selection

Bool CanvasObject::GetHitBox(float* left, float* top, float* right, float* bottom)
{
    // As HitTest measures: the own size, at least 4, and 2 more on each side.
    float width, height;
    GetOwnSize(&width, &height);
    // An own size of 1 x 30 becomes 8 x 34, so the box reaches 4 to each side of the centre and 17
    // above and below it. The minimum and the margin must stay equal to those in HitTest, or
    // points that it accepts would never be tried.
    width = std::fmax(std::fabs(width), 4) + 4;
    height = std::fmax(std::fabs(height), 4) + 4;
    *left = xpos - width / 2;
    *right = xpos + width / 2;
    *top = ypos - height / 2;
    *bottom = ypos + height / 2;
    return TRUE;
}

Bool CanvasObject::HitTest(float x, float y, int* attachment, float* distance)
{
    float width, height;
    GetOwnSize(&width, &height);
    // Thin shapes are widened so that they can be hit at all: a vertical bar 1 wide is tested as 8
    // wide once the margin is added.
    if (std::fabs(width) < 4)
        width = 4;
    if (std::fabs(height) < 4)
        height = 4;
    width += 4;
    height += 4;
    const float left = xpos - width / 2, top = ypos - height / 2;
    if (x < left || x > left + width || y < top || y > top + height)
        return FALSE;

    int nearest = 0;
    float best = 999999.0f;
    Bool found = FALSE;
    const int n = GetNumberOfAttachments();
    // The count is the highest id plus one, so with gaps between the ids some of these numbers
    // have no point; GetAttachmentPosition refuses them and they are passed over.
    for (int i = 0; i < n; ++i) {
        float ax, ay;
        if (!GetAttachmentPosition(i, &ax, &ay, 0, 1, nullptr))
            continue;
        const float d = std::hypot(ax - x, ay - y);
        // The first point that answers is taken whatever its distance, and on a tie the lower
        // number stays. With attachment mode off the base gives the centre for every number, so
        // the result is attachment 0. If no point answers, the result is 0 with the starting
        // distance.
        if (!found || d < best) {
            found = TRUE;
            best = d;
            nearest = i;
        }
    }
    *attachment = nearest;
    *distance = best;
    return TRUE;
}

void CanvasObject::Select(Bool select)
{
    selected = select;
    if (canvas)
        canvas->ShapeSelected(this, select);
    // The children of a division count as shapes in their own right, as they do in GetTopAncestor,
    // so selecting the division neither gives them handles nor takes them away. The children of
    // other shapes follow their parent.
    const Bool isDivision = IsKindOf(QZ_CLASSINFO(DivisionObject));
    if (select) {
        MakeControlPoints();
        if (!isDivision)
            for (qzNode* node = children.First(); node; node = node->Next())
                ((CanvasObject*)node->Data())->MakeMandatoryControlPoints();
        OnDrawControlPoints();
    } else {
        DeleteControlPoints();
        if (!isDivision)
            for (qzNode* node = children.First(); node; node = node->Next())
                ((CanvasObject*)node->Data())->DeleteControlPoints();
    }
}

void CanvasObject::MakeMandatoryControlPoints()
{
    // The base has no handles of this kind to make and only passes the call down, so that a
    // descendant whose class does have them is reached at any depth.
    for (qzNode* node = children.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->MakeMandatoryControlPoints();
}

void CanvasObject::ResetMandatoryControlPoints()
{
    for (qzNode* node = children.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->ResetMandatoryControlPoints();
}

void CanvasObject::SetHighlight(Bool flag, Bool recursive)
{
    highlight = flag;
    if (recursive)
        for (qzNode* node = children.First(); node; node = node->Next())
            ((CanvasObject*)node->Data())->SetHighlight(flag, TRUE);
}

Bool CanvasObject::AncestorSelected()
{
    // The walk starts at the shape itself, so a selected shape without a parent answers TRUE too.
    for (CanvasObject* shape = this; shape; shape = shape->parent)
        if (shape->Selected())
            return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Canvas membership and the tree of shapes

void CanvasObject::AddToCanvas(ObjectCanvas* theCanvas, CanvasObject* after)
{
    theCanvas->AddShape(this, after);
    // Each child is placed after the sibling before it, and the first after the shape, so the
    // canvas gets siblings in the order of the children list. Adding each one after the shape
    // itself would reverse them.
    CanvasObject* previous = this;
    for (qzNode* node = children.First(); node; node = node->Next()) {
        CanvasObject* child = (CanvasObject*)node->Data();
        child->AddToCanvas(theCanvas, previous);
        previous = child;
    }
}

void CanvasObject::InsertInCanvas(ObjectCanvas* theCanvas)
{
    theCanvas->InsertShape(this);
    // Only the shape itself goes to the front; its children are added behind it with AddToCanvas,
    // since inserting each at the front would put them before their parent.
    CanvasObject* previous = this;
    for (qzNode* node = children.First(); node; node = node->Next()) {
        CanvasObject* child = (CanvasObject*)node->Data();
        child->AddToCanvas(theCanvas, previous);
        previous = child;
    }
}

void CanvasObject::RemoveFromCanvas(ObjectCanvas* theCanvas)
{
    // Deselecting comes first, so that the handles are taken away while the shape is still listed
    // on the canvas.
    if (Selected())
        Select(FALSE);
    theCanvas->RemoveShape(this);
    for (qzNode* node = children.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->RemoveFromCanvas(theCanvas);
}

void CanvasObject::SetX(float x)
{
    // Only the coordinate changes: OnMovePre is not asked, nothing is drawn, and handles and lines
    // stay where they are. Move does all of that.
    xpos = x;
    BoundsChanged();
}

void CanvasObject::SetY(float y)
{
    ypos = y;
    BoundsChanged();
}

void CanvasObject::BoundsChanged()
{
    if (canvas)
        canvas->ShapeChanged(this);
}

void CanvasObject::SetCanvas(ObjectCanvas* theCanvas)
{
    // This sets the pointer only; getting onto the canvas's list is the work of AddToCanvas or
    // InsertInCanvas.
    canvas = theCanvas;
    for (qzNode* node = children.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->SetCanvas(theCanvas);
}

void CanvasObject::SetDrawHandles(Bool flag)
{
    drawHandles = flag;
    for (qzNode* node = children.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->SetDrawHandles(flag);
}

CanvasObject* CanvasObject::GetTopAncestor()
{
    CanvasObject* shape = this;
    // For a rectangle in a composite in a division the answer is the composite. A shape placed
    // directly in a division answers with itself.
    while (shape->parent && !shape->parent->IsKindOf(QZ_CLASSINFO(DivisionObject)))
        shape = shape->parent;
    return shape;
}

Bool CanvasObject::HasDescendant(CanvasObject* shape)
{
    if (shape == this)
        return TRUE;
    for (qzNode* node = children.First(); node; node = node->Next())
        if (((CanvasObject*)node->Data())->HasDescendant(shape))
            return TRUE;
    return FALSE;
}

void CanvasObject::AssignNewIds()
{
    if (id == 0)
        id = qzNewId();
    for (qzNode* node = children.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->AssignNewIds();
}

// ---------------------------------------------------------------------------------------------
// Attachment points of the base

int CanvasObject::GetNumberOfAttachments()
{
    if (attachmentPoints.Number() == 0)
        return 4;
    // The sides 0 to 3 always count, and the result is a bound for loops rather than a number of
    // points: a single user point with id 7 gives 8, although 4 to 6 have no point.
    int highest = 3;
    for (qzNode* node = attachmentPoints.First(); node; node = node->Next()) {
        const int pointId = ((AttachmentPoint*)node->Data())->id;
        if (pointId > highest)
            highest = pointId;
    }
    return highest + 1;
}

Bool CanvasObject::AttachmentIsValid(int attachment)
{
    if (attachment >= 0 && attachment <= 3)
        return TRUE;
    for (qzNode* node = attachmentPoints.First(); node; node = node->Next())
        if (((AttachmentPoint*)node->Data())->id == attachment)
            return TRUE;
    return FALSE;
}

Bool CanvasObject::GetAttachmentPosition(int attachment, float* x, float* y, int, int, LineObject*)
{
    *x = xpos;
    *y = ypos;
    // The centre is already in the outputs, so it stands even when FALSE is returned below. With
    // the mode off every number is accepted; with it on, only the ids of user points are. A point
    // at offset (10, -5) of a shape centred at (100, 100) lies at (110, 95).
    if (!attachmentMode)
        return TRUE;
    for (qzNode* node = attachmentPoints.First(); node; node = node->Next()) {
        AttachmentPoint* point = (AttachmentPoint*)node->Data();
        if (point->id == attachment) {
            *x = xpos + point->x;
            *y = ypos + point->y;
            return TRUE;
        }
    }
    return FALSE;
}

void CanvasObject::SetAttachmentSize(float width, float height)
{
    BoundsChanged();
    float currentW, currentH;
    // The factors compare the new size with the one the shape still holds, so a derived class has
    // to call this before it stores the new size; afterwards they would be 1. Going from 50 to 100
    // wide moves a point at x offset 20 to 40. A present size of 0 gives a factor of 1, which
    // avoids the division.
    GetOwnSize(&currentW, &currentH);
    const float scaleX = currentW == 0 ? 1 : width / currentW;
    const float scaleY = currentH == 0 ? 1 : height / currentH;
    for (qzNode* node = attachmentPoints.First(); node; node = node->Next()) {
        AttachmentPoint* point = (AttachmentPoint*)node->Data();
        point->x *= scaleX;
        point->y *= scaleY;
    }
}

void CanvasObject::ClearAttachments()
{
    for (qzNode* node = attachmentPoints.First(); node; node = node->Next())
        delete (AttachmentPoint*)node->Data();
    attachmentPoints.Clear();
}

// ---------------------------------------------------------------------------------------------
// The lines at the attachments

// The attachment of the line's end at the shape.
static int AttachmentAt(LineObject* line, CanvasObject* shape)
{
    return line->IsEnd(shape) ? line->GetAttachmentTo() : line->GetAttachmentFrom();
}

// Whether the line has an end at the attachment of the shape.
static Bool IsAtAttachment(LineObject* line, CanvasObject* shape, int attachment)
{
    // Both ends are tested, so a line that starts and ends on this shape is found at either of its
    // two attachments.
    return (line->GetFrom() == shape && line->GetAttachmentFrom() == attachment) ||
           (line->GetTo() == shape && line->GetAttachmentTo() == attachment);
}

void CanvasObject::AddLine(LineObject* line, CanvasObject* other, int fromAttachment, int toAttachment)
{
    // A line sits only in the lists of the shapes at its ends: one without ends yet is in none,
    // and a shape with many lines is not scanned for it.
    const Bool mayBeListed = line->GetFrom() || line->GetTo();
    if (!mayBeListed || !lines.Member(line))
        lines.Append(line);
    // With no other shape the line is joined at one end only, and a line from the shape to itself
    // is listed once.
    if (other && other != this && (!mayBeListed || !other->lines.Member(line)))
        other->lines.Append(line);
    // The ends are set only now, because the test above for an earlier listing reads the old ones.
    // Nothing here takes the line off shapes it was joined to before; RemoveLine does that.
    line->SetFrom(this);
    line->SetTo(other);
    line->SetAttachments(fromAttachment, toAttachment);
}

void CanvasObject::RemoveLine(LineObject* line)
{
    CanvasObject* other = line->GetFrom() == this ? line->GetTo() : line->GetFrom();
    if (other)
        other->lines.DeleteObject(line);
    lines.DeleteObject(line);
    // The places along the sides depend on which lines are listed, so the counted ones no longer
    // hold once a line is gone.
    LineObject::ForgetPlaces();
}

// Applies the operation to the lines at the attachment (-1: every line) of a shown shape, and with
// recursive to those of its descendants.
static void ForLinks(CanvasObject* shape, int attachment, Bool recursive, void (CanvasObject::*operation)())
{
    // A hidden shape ends the walk for its descendants as well, even if one of them were shown.
    if (!shape->IsShown())
        return;
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        if (attachment == -1 || IsAtAttachment(line, shape, attachment))
            (line->*operation)();
    }
    if (recursive)
        for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
            ForLinks((CanvasObject*)node->Data(), attachment, TRUE, operation);
}

void CanvasObject::EraseLinks(int attachment, Bool recursive)
{
    // OnErase is used rather than Erase, so the handles of a selected line are not erased with it.
    // The call through the member pointer is still virtual, so each line's own version runs.
    ForLinks(this, attachment, recursive, &CanvasObject::OnErase);
}

void CanvasObject::DrawLinks(int attachment, Bool recursive)
{
    ForLinks(this, attachment, recursive, &CanvasObject::Draw);
}

void CanvasObject::MoveLineToNewAttachment(LineObject* line, float x, float y)
{
    int hitAttachment;
    float distance;
    if (!HitTest(x, y, &hitAttachment, &distance))
        return;
    EraseLinks(-1, FALSE);
    // The side is read from the line and not from the hit test, which only decides whether the
    // point is on the shape. The line must therefore have its new attachment before this is
    // called.
    const int a = AttachmentAt(line, this);
    // The line leaves the list before the search, or it would be compared with its own end.
    lines.DeleteObject(line);
    LineObject::ForgetPlaces();

    // The line goes before the first line of the side whose end lies beyond the drop point; the
    // sides run left to right (top and bottom) and top to bottom (left and right).
    // User attachment points have no side: the line goes last.
    float previousX = -9999.9f, previousY = -9999.9f;
    for (qzNode* node = a >= 0 && a <= 3 ? lines.First() : nullptr; node; node = node->Next()) {
        LineObject* other = (LineObject*)node->Data();
        if (!IsAtAttachment(other, this, a))
            continue;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        other->GetEnds(&x1, &y1, &x2, &y2);
        const Bool toEnd = other->GetTo() == this && other->GetAttachmentTo() == a;
        const float endX = toEnd ? x2 : x1;
        const float endY = toEnd ? y2 : y1;
        const Bool horizontalSide = a == 0 || a == 2;
        // With ends at x 10, 30 and 50 along the top and a drop at 35, the first two are passed
        // and the line goes before the third, since 35 is above 30 and not above 50. A drop beyond
        // the last end finds no place here and is appended.
        if ((horizontalSide && x > previousX && x <= endX) || (!horizontalSide && y > previousY && y <= endY)) {
            lines.Insert(node, line);
            return;
        }
        previousX = endX;
        previousY = endY;
    }
    lines.Append(line);
}

void CanvasObject::SortLines(int attachment, qzList& orderedLines)
{
    qzList atAttachment;
    for (qzNode* node = lines.First(); node;) {
        // The next node is fetched first, because DeleteNode may remove the present one.
        qzNode* next = node->Next();
        LineObject* line = (LineObject*)node->Data();
        if (IsAtAttachment(line, this, attachment)) {
            atAttachment.Append(line);
            lines.DeleteNode(node);
        }
        node = next;
    }
    // With A, B and C at the attachment and C, A in the given list, the lines end up as C, A, B.
    // Each line found is taken out of the set aside list, so one named twice is added once, and a
    // line that is not at this attachment is ignored.
    for (qzNode* node = orderedLines.First(); node; node = node->Next())
        if (qzNode* found = atAttachment.Member(node->Data())) {
            lines.Append(found->Data());
            atAttachment.DeleteNode(found);
        }
    for (qzNode* node = atAttachment.First(); node; node = node->Next())
        lines.Append(node->Data());
    LineObject::ForgetPlaces();
}

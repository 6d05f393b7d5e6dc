/*
 * Divides a container into rectangular cells, keeps the links between neighbouring cells and moves
 * the edges they share. Split adds a second cell, hands it the links on the side it takes and
 * gives both halves a handle on the new edge. A handle drag saves the cell's box, lets the base
 * control point work, then tests the move on the neighbours before applying it or restoring the
 * box. The links are plain pointers, written to files as ids and resolved by ReadDivisions once
 * the shapes exist. The edge names are strings each cell owns; the pens are not freed here.
 */
#include "shapes/DivisionObject.h"

#include <cstring>

#include "foundation/qzEvent.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ShapeLibrary.h"
#include "shapes/ShapePropertyForm.h"
#include "windows/qzMenu.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(DivisionObject, CompositeObject)

namespace {

// The division of a container's division list; null for a part of another class.
DivisionObject* DivisionAt(qzNode* node)
{
    // The list holds plain canvas objects, so the class is checked before the cast result is used;
    // callers skip a null.
    CanvasObject* shape = (CanvasObject*)node->Data();
    return shape->IsKindOf(QZ_CLASSINFO(DivisionObject)) ? (DivisionObject*)shape : nullptr;
}

// The geometry of the division whose handle is being dragged (one drag at a time).
float savedX, savedY, savedWidth, savedHeight;

// Frees the old string and stores a fresh copy, so the field owns its text. A null name becomes an
// empty string, which keeps the field non-null.
void Replace(char** text, const char* name)
{
    // Passing a field its own pointer must stop here: the delete below would free the text before
    // it could be copied.
    if (*text == name)
        return;
    delete[] *text;
    *text = qzCopyString(name ? name : "");
}

}  // namespace

// The names start as heap copies, not literals, because Replace and the destructor release them
// with delete[]. Null links mean no neighbour, so a new division draws no edges, and with no
// handle side it gets no handle until a split sets one.
DivisionObject::DivisionObject()
    : leftSide(nullptr), rightSide(nullptr), topSide(nullptr), bottomSide(nullptr), handleSide(DIVISION_SIDE_NONE),
      leftSidePen(StockBlackPen), topSidePen(StockBlackPen), leftSideColour(qzCopyString("BLACK")),
      topSideColour(qzCopyString("BLACK")), leftSideStyle(qzCopyString("Solid")), topSideStyle(qzCopyString("Solid"))
{
    SetSensitivityFilter(OP_CLICK_LEFT | OP_CLICK_RIGHT | OP_DRAG_RIGHT, FALSE);
    SetCentreResize(FALSE);
    SetAttachmentMode(TRUE);
    ClearRegions();
}

// Frees only the four name strings. The pens may be stock pens or come from the global pen list
// and be used by other shapes, and the side links point to divisions that this one does not own.
DivisionObject::~DivisionObject()
{
    delete[] leftSideColour;
    delete[] topSideColour;
    delete[] leftSideStyle;
    delete[] topSideStyle;
}

void DivisionObject::SetLeftSideColour(const char* name)
{
    Replace(&leftSideColour, name);
}

void DivisionObject::SetTopSideColour(const char* name)
{
    Replace(&topSideColour, name);
}

void DivisionObject::SetLeftSideStyle(const char* name)
{
    Replace(&leftSideStyle, name);
}

void DivisionObject::SetTopSideStyle(const char* name)
{
    Replace(&topSideStyle, name);
}

// Returns null both for a division without a parent and for a parent that is no composite, so
// callers need only one test before using the container.
CompositeObject* DivisionObject::Container() const
{
    return parent && parent->IsKindOf(QZ_CLASSINFO(CompositeObject)) ? (CompositeObject*)parent : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Drawing and the mouse

void DivisionObject::OnDraw()
{
    if (!dc)
        return;
    dc->SetBrush(StockTransparentBrush);
    dc->SetBackgroundMode(qzTRANSPARENT);
    // The position is the centre of the box, so the edges lie half a size away. The bottom is
    // drawn one unit short: with ypos 50 and height 100 the left line runs from 99 up to 0.
    const float left = xpos - width / 2, top = ypos - height / 2;
    const float right = xpos + width / 2, bottom = ypos + height / 2 - 1;
    if (leftSide) {
        dc->SetPen(leftSidePen);
        dc->DrawLine(left, bottom, left, top);
    }
    if (topSide) {
        dc->SetPen(topSidePen);
        dc->DrawLine(left, top, right, top);
    }
}

void DivisionObject::OnRightClick(float x, float y, int keys, int)
{
    if (keys & KEY_CTRL) {
        PopupMenu(x, y);
        return;
    }
    // The container gets the attachment that ParentAt works out for this point, not the one passed
    // in, which belongs to the division.
    int attachment;
    if (CanvasObject* container = ParentAt(x, y, &attachment))
        container->OnRightClick(x, y, keys, attachment);
}

// The plain shape's drags pass themselves to the container when the drag bit is off, and move the
// division when it is on.
void DivisionObject::OnBeginDragLeft(float x, float y, int keys, int attachment)
{
    CanvasObject::OnBeginDragLeft(x, y, keys, attachment);
}

void DivisionObject::OnDragLeft(Bool draw, float x, float y, int keys, int attachment)
{
    CanvasObject::OnDragLeft(draw, x, y, keys, attachment);
}

void DivisionObject::OnEndDragLeft(float x, float y, int keys, int attachment)
{
    // The mouse is released before the drag is passed on, so the base handler runs without this
    // canvas holding the capture.
    if (canvas)
        canvas->ReleaseMouse();
    CanvasObject::OnEndDragLeft(x, y, keys, attachment);
}

void DivisionObject::PopupMenu(float x, float y)
{
    if (!DivisionMenu || !canvas)
        return;
    // One menu serves all divisions, so the target is stored in its client data at each opening,
    // and DivisionMenuCallback reads it back from there. Entries 3 and 4 edit the left and top
    // edges, so they are enabled only where a neighbour makes that edge visible.
    DivisionMenu->SetClientData((intptr_t)this);
    DivisionMenu->Enable(3, leftSide != nullptr);
    DivisionMenu->Enable(4, topSide != nullptr);
    int startX, startY, unitX, unitY;
    canvas->ViewStart(&startX, &startY);
    canvas->GetScrollPixelsPerUnit(&unitX, &unitY);
    // Takes off the scrolled distance, which is the view start in scroll units times the pixels
    // per unit: a start of 3 with 10 pixels per unit turns x 100 into 70.
    x -= (float)(startX * unitX);
    y -= (float)(startY * unitY);
    if (dc) {
        x = (float)dc->LogicalToDeviceX(x);
        y = (float)dc->LogicalToDeviceY(y);
    }
    canvas->PopupMenu(DivisionMenu, x, y);
}

void DivisionMenuCallback(qzWindow& menu, qzCommandEvent& event)
{
    // The client data holds the division as an integer that PopupMenu stored; when it is zero
    // there is nothing to act on and the choice is dropped.
    DivisionObject* division = (DivisionObject*)menu.GetClientData();
    if (!division)
        return;
    switch (event.commandInt) {
    case 1: division->Split(1); break;
    case 2: division->Split(2); break;
    case 3: division->EditEdge(1); break;
    case 4: division->EditEdge(2); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Splitting

Bool DivisionObject::Split(int direction)
{
    // A split needs a container, since it creates the new division and holds the list in which
    // neighbours are found. Without one nothing has changed yet and the answer is FALSE.
    CompositeObject* container = Container();
    if (!container)
        return FALSE;
    if (Selected())
        Select(FALSE);
    CompositeObject* made = container->OnCreateDivision();
    // OnCreateDivision is declared to return a composite, so another class can come back; that
    // object is deleted here because it has not been added to anything.
    if (!made->IsKindOf(QZ_CLASSINFO(DivisionObject))) {
        delete made;
        return FALSE;
    }
    DivisionObject* division = (DivisionObject*)made;
    division->Show(TRUE);
    Erase();

    // The old box is kept in locals because the SetSize and Move calls below change the fields
    // from which both halves are computed.
    const float x = xpos, y = ypos, w = width, h = height;
    qzList& divisions = container->GetDivisions();
    if (direction == 2) {
        // The new division takes the lower half, so divisions that had this one above them now
        // have the new one there. This runs before the new division gets its links and joins the
        // list; otherwise its own top link would match and be pointed at itself.
        for (qzNode* node = divisions.First(); node; node = node->Next())
            if (DivisionObject* other = DivisionAt(node))
                if (other->topSide == this)
                    other->topSide = division;
        division->topSide = this;
        // The new division must take over the old bottom link before that link is replaced by the
        // new division a few lines down.
        division->bottomSide = bottomSide;
        division->leftSide = leftSide;
        division->rightSide = rightSide;
        bottomSide = division;
    } else {
        // Any direction other than 2 gives the new division the right half. The steps mirror the
        // case above: divisions to the right are re-pointed first, then the new one takes over the
        // right link before it is overwritten.
        for (qzNode* node = divisions.First(); node; node = node->Next())
            if (DivisionObject* other = DivisionAt(node))
                if (other->leftSide == this)
                    other->leftSide = division;
        division->topSide = topSide;
        division->bottomSide = bottomSide;
        division->leftSide = this;
        division->rightSide = rightSide;
        rightSide = division;
    }
    // The division joins both the division list, which the neighbour searches in Split and
    // ResizeAdjoining walk, and the container's children.
    divisions.Append(division);
    container->AddChild(division, container->FindContainerImage());

    if (direction == 2) {
        // A division has a single handle side, so the split replaces an earlier one. Both halves
        // get a handle on the same new edge, seen from opposite sides.
        handleSide = DIVISION_SIDE_BOTTOM;
        division->handleSide = DIVISION_SIDE_TOP;
        // Move takes a centre, so the halves are centred at a quarter and three quarters of the
        // old height. With y 100 and h 80 the top is 60, and the two halves, each 40 high, are
        // centred at 80 and 120.
        const float top = y - h / 2;
        SetSize(w, h / 2, TRUE);
        Move(x, top + h / 4, TRUE);
        division->SetSize(w, h / 2, TRUE);
        division->Move(x, top + 3 * h / 4, TRUE);
    } else {
        handleSide = DIVISION_SIDE_RIGHT;
        division->handleSide = DIVISION_SIDE_LEFT;
        const float left = x - w / 2;
        SetSize(w / 2, h, TRUE);
        Move(left + w / 4, y, TRUE);
        division->SetSize(w / 2, h, TRUE);
        division->Move(left + 3 * w / 4, y, TRUE);
    }

    // The container's handles are made again so that the new ones show.
    if (container->Selected()) {
        container->DeleteControlPoints();
        container->MakeControlPoints();
        container->MakeMandatoryControlPoints();
    }
    container->Draw();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Sizing and the handle

void DivisionObject::SetSize(float w, float h, Bool recursive)
{
    // Goes straight to the rectangle's SetSize, passing over that of the composite base class, so
    // the children stay as they are when the division changes size.
    width = w;
    height = h;
    RectangleObject::SetSize(w, h, recursive);
}

void DivisionObject::MakeControlPoints()
{
    MakeMandatoryControlPoints();
}

void DivisionObject::ResetControlPoints()
{
    ResetMandatoryControlPoints();
}

// The offsets and kind of the handle on a side for a division of that box.
static Bool HandlePlace(int side, float w, float h, float* x, float* y, int* kind)
{
    // Offsets count from the centre, so a box 80 wide has its left handle at -40 and its right one
    // at 40. Left and right handles are of the horizontal kind, top and bottom ones of the
    // vertical kind. FALSE means that the side has no handle, and the outputs are then left unset.
    switch (side) {
    case DIVISION_SIDE_LEFT: *x = -w / 2; *y = 0; *kind = CONTROL_POINT_HORIZONTAL; return TRUE;
    case DIVISION_SIDE_TOP: *x = 0; *y = -h / 2; *kind = CONTROL_POINT_VERTICAL; return TRUE;
    case DIVISION_SIDE_RIGHT: *x = w / 2; *y = 0; *kind = CONTROL_POINT_HORIZONTAL; return TRUE;
    case DIVISION_SIDE_BOTTOM: *x = 0; *y = h / 2; *kind = CONTROL_POINT_VERTICAL; return TRUE;
    default: return FALSE;
    }
}

// Makes at most one handle, and none without a canvas or a handle side. The handle is added to the
// canvas and also to the division's own list, where ResetMandatoryControlPoints finds it.
void DivisionObject::MakeMandatoryControlPoints()
{
    float w, h, x, y;
    int kind;
    GetBoundingBoxMax(&w, &h);
    if (!canvas || !HandlePlace(handleSide, w, h, &x, &y, &kind))
        return;
    DivisionObjectControlPoint* handle = new DivisionObjectControlPoint(canvas, this, CONTROL_POINT_SIZE, x, y, kind);
    canvas->AppendNewShape(handle);
    controlPoints.Append(handle);
}

void DivisionObject::ResetMandatoryControlPoints()
{
    float w, h, x, y;
    int kind;
    GetBoundingBoxMax(&w, &h);
    // Only the first entry is repositioned, since a division makes just one handle. An empty list
    // or a missing handle side leaves everything alone.
    qzNode* node = controlPoints.First();
    if (node && HandlePlace(handleSide, w, h, &x, &y, &kind))
        ((ControlPoint*)node->Data())->SetOffsets(x, y);
}

// Replaces one edge and derives the new size and centre from all four, so the other three edges
// stay where they were. Moving the right edge of a box from 0 to 100 to position 60 gives width 60
// and centre 30.
Bool DivisionObject::MoveEdge(int side, float position, Bool test)
{
    const float left = xpos - width / 2, top = ypos - height / 2;
    const float right = xpos + width / 2, bottom = ypos + height / 2;
    float newLeft = left, newTop = top, newRight = right, newBottom = bottom;
    switch (side) {
    case DIVISION_SIDE_LEFT: newLeft = position; break;
    case DIVISION_SIDE_TOP: newTop = position; break;
    case DIVISION_SIDE_RIGHT: newRight = position; break;
    default: newBottom = position; break;
    }
    // Equal edges are refused as well, so a division cannot shrink to zero width or height. The
    // check comes before the test mode answer, so a test and a real move reach the same verdict.
    if (newRight <= newLeft || newBottom <= newTop)
        return FALSE;
    if (test)
        return TRUE;
    SetSize(newRight - newLeft, newBottom - newTop, TRUE);
    Move(newLeft + (newRight - newLeft) / 2, newTop + (newBottom - newTop) / 2, TRUE);
    return TRUE;
}

// Finds the neighbours by their links back to this division, because several of them can lie along
// one side while this division holds only one link per side. Without a container there is nobody
// to ask, and the answer is TRUE.
Bool DivisionObject::ResizeAdjoining(int side, float position, Bool test)
{
    CompositeObject* container = Container();
    if (!container)
        return TRUE;
    for (qzNode* node = container->GetDivisions().First(); node; node = node->Next()) {
        DivisionObject* division = DivisionAt(node);
        if (!division)
            continue;
        // The neighbour whose opposite side is this division moves that edge.
        int edge = 0;
        switch (side) {
        case DIVISION_SIDE_LEFT: edge = division->rightSide == this ? DIVISION_SIDE_RIGHT : 0; break;
        case DIVISION_SIDE_TOP: edge = division->bottomSide == this ? DIVISION_SIDE_BOTTOM : 0; break;
        case DIVISION_SIDE_RIGHT: edge = division->leftSide == this ? DIVISION_SIDE_LEFT : 0; break;
        case DIVISION_SIDE_BOTTOM: edge = division->topSide == this ? DIVISION_SIDE_TOP : 0; break;
        default: break;
        }
        // Test mode stops at the first neighbour that refuses. Otherwise a refusal is passed over
        // and the result is still TRUE, so callers must run the test first to avoid moving only
        // some of the neighbours.
        if (edge && !division->MoveEdge(edge, position, test) && test)
            return FALSE;
    }
    return TRUE;
}

DivisionObjectControlPoint::DivisionObjectControlPoint(ObjectCanvas* theCanvas, DivisionObject* division, float size,
                                                       float xOffset, float yOffset, int kind)
    : ControlPoint(theCanvas, division, size, xOffset, yOffset, kind)
{
    SetEraseObject(FALSE);
}

void DivisionObjectControlPoint::OnBeginDragLeft(float x, float y, int keys, int attachment)
{
    // The box is saved before the base class starts the drag, so OnEndDragLeft can put back the
    // geometry from before any change.
    if (shape) {
        savedX = shape->GetX();
        savedY = shape->GetY();
        shape->GetOwnSize(&savedWidth, &savedHeight);
    }
    ControlPoint::OnBeginDragLeft(x, y, keys, attachment);
}

void DivisionObjectControlPoint::OnDragLeft(Bool draw, float x, float y, int keys, int attachment)
{
    ControlPoint::OnDragLeft(draw, x, y, keys, attachment);
}

void DivisionObjectControlPoint::OnEndDragLeft(float x, float y, int keys, int attachment)
{
    DivisionObject* division = (DivisionObject*)shape;
    if (!division)
        return;
    // The base handler runs first, and the division's box is read only afterwards, so the limits
    // below reflect what that call left behind.
    ControlPoint::OnEndDragLeft(x, y, keys, attachment);

    CompositeObject* container = (CompositeObject*)division->GetParent();
    if (!container)
        return;
    float pw, ph, dw, dh;
    container->GetOwnSize(&pw, &ph);
    division->GetOwnSize(&dw, &dh);
    const float pl = container->GetX() - pw / 2, pr = container->GetX() + pw / 2;
    const float pt = container->GetY() - ph / 2, pb = container->GetY() + ph / 2;
    const float dl = division->GetX() - dw / 2, dr = division->GetX() + dw / 2;
    const float dt = division->GetY() - dh / 2, db = division->GetY() + dh / 2;
    const int side = division->GetHandleSide();
    Bool inside = FALSE;
    float position = 0;
    switch (side) {
    // The pointer must lie strictly inside the container and on the proper side of the division's
    // opposite edge. For a right handle, in a container from 0 to 200 with the division's left
    // edge at 50, x is accepted between 50 and 200 but not at either end. Without a handle side
    // the move counts as outside.
    case DIVISION_SIDE_LEFT: inside = pl < x && x < pr && x < dr; position = x; break;
    case DIVISION_SIDE_TOP: inside = pt < y && y < pb && y < db; position = y; break;
    case DIVISION_SIDE_RIGHT: inside = pl < x && x < pr && x > dl; position = x; break;
    case DIVISION_SIDE_BOTTOM: inside = pt < y && y < pb && y > dt; position = y; break;
    default: break;
    }
    // A full test pass comes before the real one, so either all the neighbours move or none does.
    // On success only neighbours are changed here; on failure the division returns to its saved
    // box.
    if (inside && division->ResizeAdjoining(side, position, TRUE)) {
        division->ResizeAdjoining(side, position, FALSE);
    } else {
        division->SetSize(savedWidth, savedHeight, TRUE);
        division->Move(savedX, savedY, TRUE);
    }
    container->Draw();
    // The handles are drawn after the container, so that its redraw does not cover them.
    division->OnDrawControlPoints();
}

// ---------------------------------------------------------------------------------------------
// The edge dialog

void DivisionObject::EditEdge(int side)
{
    qzBeginBusyCursor();
    // Pointers to the chosen fields let one body serve both edges; any side other than 1 means the
    // top edge.
    qzPen** edgePen = side == 1 ? &leftSidePen : &topSidePen;
    char** colour = side == 1 ? &leftSideColour : &topSideColour;
    char** style = side == 1 ? &leftSideStyle : &topSideStyle;
    // The width has no field of its own, so the dialog starts from that of the current pen, or
    // from 1 when there is none.
    int penWidth = *edgePen ? (*edgePen)->GetWidth() : 1;

    ShapePropertyForm* form = new ShapePropertyForm("Containers");
    form->Add(qzMakeFormInt("Width", &penWidth, qzFORM_DEFAULT, nullptr, nullptr, qzFORM_LABEL_ABOVE, 150));
    form->Add(qzMakeFormString("Colour", colour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames), nullptr, 0, 150));
    form->Add(qzMakeFormString("Style", style, qzFORM_CHOICE, ShapeNameChoices(PenStyleNames), nullptr, 0, 100));
    ShowShapePropertyDialog(form, canvas ? canvas->GetParent() : nullptr, "Division properties");

    // The dialog works on the name fields and the local width, and the pen is looked up from them
    // afterwards. If no pen is found the edge keeps its old one, with stock black as the last
    // resort, so the edge never ends up without a pen.
    qzPen* pen = GlobalPenList ? GlobalPenList->FindOrCreatePen(*colour, penWidth, PenStyleFromName(*style)) : nullptr;
    if (pen)
        *edgePen = pen;
    if (!*edgePen)
        *edgePen = StockBlackPen;
    if (CompositeObject* container = Container())
        container->Draw();
}

// ---------------------------------------------------------------------------------------------
// Copying and files

void DivisionObject::CopyInto(CanvasObject& copy)
{
    CompositeObject::CopyInto(copy);
    if (!copy.IsKindOf(QZ_CLASSINFO(DivisionObject)))
        return;
    // The setters copy the strings, which both destructors would otherwise free twice; the pens
    // are shared as pointers. The side links are not copied, as they would lead from the copy to
    // the neighbours of the original.
    DivisionObject& division = (DivisionObject&)copy;
    division.SetLeftSideColour(leftSideColour);
    division.SetTopSideColour(topSideColour);
    division.SetLeftSideStyle(leftSideStyle);
    division.SetTopSideStyle(topSideStyle);
    division.leftSidePen = leftSidePen;
    division.topSidePen = topSidePen;
    division.handleSide = handleSide;
}

CanvasObject* DivisionObject::Clone()
{
    DivisionObject* copy = new DivisionObject;
    CopyInto(*copy);
    return copy;
}

void DivisionObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    CompositeObject::WritePrologAttributes(clause);
    // Neighbours are stored by id, and a side without one writes no attribute at all;
    // ReadDivisions turns that absence back into a null link.
    if (leftSide)
        clause->AddAttributeValue("left_side", leftSide->GetId());
    if (topSide)
        clause->AddAttributeValue("top_side", topSide->GetId());
    if (rightSide)
        clause->AddAttributeValue("right_side", rightSide->GetId());
    if (bottomSide)
        clause->AddAttributeValue("bottom_side", bottomSide->GetId());
    clause->AddAttributeValue("handle_side", (long)handleSide);
    clause->AddAttributeValueString("left_colour", leftSideColour);
    clause->AddAttributeValueString("top_colour", topSideColour);
    clause->AddAttributeValueString("left_style", leftSideStyle);
    clause->AddAttributeValueString("top_style", topSideStyle);
}

// The edge pen of a stored colour and style (width 1: the width is not kept in files).
static qzPen* EdgePen(const char* colour, const char* style)
{
    qzPen* pen = GlobalPenList ? GlobalPenList->FindOrCreatePen(colour, 1, PenStyleFromName(style)) : nullptr;
    return pen ? pen : StockBlackPen;
}

void DivisionObject::ReadPrologAttributes(PrologTerm* clause)
{
    CompositeObject::ReadPrologAttributes(clause);
    clause->GetAttributeValue("handle_side", handleSide);
    clause->GetAttributeValue("left_colour", leftSideColour);
    clause->GetAttributeValue("top_colour", topSideColour);
    clause->GetAttributeValue("left_style", leftSideStyle);
    clause->GetAttributeValue("top_style", topSideStyle);
    // The pens are built last because they depend on the names just read. The side links are not
    // resolved here, since a neighbour's shape may not have been read yet.
    leftSidePen = EdgePen(leftSideColour, leftSideStyle);
    topSidePen = EdgePen(topSideColour, topSideStyle);
}

// The division of the file's "node_image" clause of that id, with its clause; null when the id
// is missing, negative or names no division.
static DivisionObject* DivisionOfId(PrologDatabase* database, PrologTerm* idTerm, PrologTerm** clause = nullptr)
{
    // The type is checked before the value is used, and a null term, which an absent side
    // attribute gives, ends here too, so callers can pass an attribute straight in.
    if (!idTerm || idTerm->Type() != PrologInteger || idTerm->IntegerValue() < 0)
        return nullptr;
    // The clause's client data is expected to hold the shape made from it; a clause without a
    // shape, or with one of another class, yields null.
    PrologTerm* found = database->HashFind("node_image", idTerm->IntegerValue());
    CanvasObject* shape = found ? (CanvasObject*)found->GetClientData() : nullptr;
    if (!shape || !shape->IsKindOf(QZ_CLASSINFO(DivisionObject)))
        return nullptr;
    if (clause)
        *clause = found;
    return (DivisionObject*)shape;
}

void DivisionObject::ReadDivisions(CompositeObject* container, PrologTerm* clause, PrologDatabase* database)
{
    PrologTerm* ids = clause->AttributeValue("divisions");
    if (!ids || ids->Type() != PrologList)
        return;
    for (PrologTerm* id = ids->GetFirst(); id; id = id->GetNext()) {
        PrologTerm* own = nullptr;
        DivisionObject* division = DivisionOfId(database, id, &own);
        if (!division)
            continue;
        // A division may already be in the list, or its id may be listed twice; it is added once,
        // while its links are set again with the same result.
        if (!container->GetDivisions().Member(division))
            container->GetDivisions().Append(division);
        division->leftSide = DivisionOfId(database, own->AttributeValue("left_side"));
        division->topSide = DivisionOfId(database, own->AttributeValue("top_side"));
        division->rightSide = DivisionOfId(database, own->AttributeValue("right_side"));
        division->bottomSide = DivisionOfId(database, own->AttributeValue("bottom_side"));
    }
}

/*
 * Handles clicks, drags, moves, resizes and selection of node, junction and arc images on diagram
 * cards. InstallImageRecordEvents puts the handlers into the card-mode table, through which image
 * records reach them. A node click first goes up to a parent if the shape refuses it, then event
 * handlers may veto it, and only then is it acted on. Drags come as begin, drag and end calls that
 * share the start position or start attachment set by the begin call. A right drag ending on a
 * node leads to CreateArcImage, which chooses the arc type, builds the arc and asks the handlers
 * for consent.
 */
#include "app/diagrams/ImageEvents.h"

#include "app/cards/AppMessages.h"
#include "app/cards/CardFrame.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/Preferences.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/Containment.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "app/diagrams/ImageMenus.h"
#include "app/diagrams/Junctions.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "shapes/ControlPoint.h"
#include "shapes/CompositeObject.h"
#include "shapes/DividedObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "shapes/ShapeLibrary.h"
#include "scripthost/ScriptCallbacks.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <vector>

namespace {

// One drag at a time: where it started (snapped) and the attachment a right drag started from.
float DragStartX = 0, DragStartY = 0;
// Kept from the begin call, because the attachment passed to later calls belongs to the current
// pointer position.
int RightDragAttachment = 0;

vkDiagramCard* CardOf(vkImageRecord* record)
{
    // Gives null for a record without a card or on a card of another kind; the small helpers below
    // accept that null.
    vkCard* card = record ? record->GetCard() : nullptr;
    return card && card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)) ? (vkDiagramCard*)card : nullptr;
}

long CardId(vkDiagramCard* card)
{
    return card ? card->GetId() : 0;
}

long Key(int keys, int bit)
{
    // Reduces a key bit to 0 or 1 for event arguments: bit 1 is shift and bit 2 is control, so
    // control alone (keys 2) is sent as "0 1".
    return (keys & bit) ? 1 : 0;
}

qzWindow* FrameOf(vkDiagramCard* card)
{
    return card ? (qzWindow*)card->GetFrame() : nullptr;
}

void RedrawCanvas(ObjectCanvas* canvas)
{
    // In quick edit mode the full redraw is skipped.
    if (canvas && !canvas->GetQuickEditMode())
        canvas->Redraw();
}

void MarkModified(vkDiagramCard* card)
{
    if (card)
        card->SetModified(TRUE);
}

// The shape's parent, with the attachment under the pointer there, when the shape refuses the
// operation; null when it takes it (or has no parent to pass it to).
CanvasObject* PassUp(CanvasObject* shape, int bit, float x, float y, int* attachment, bool* refused)
{
    *refused = !(shape->GetSensitivityFilter() & bit);
    if (!*refused)
        return nullptr;
    // A refusal without a parent gives null with refused set, which callers must tell apart from
    // an accepted operation, where refused is false.
    CanvasObject* parent = shape->GetParent();
    *attachment = 0;
    // The attachment is worked out again for the parent, as numbers belong to one shape. A pointer
    // that misses the parent gives attachment 0.
    float distance;
    if (parent && !parent->HitTest(x, y, attachment, &distance))
        *attachment = 0;
    return parent;
}

const char* ObjectTypeName(vkImageRecord* record)
{
    return record ? DiagramObjectTypeName(record->object) : nullptr;
}

// The node type of a record's object, or null (junctions, records without objects).
vkNodeDefinition* NodeTypeOf(vkImageRecord* record)
{
    if (!record || !record->object || record->kind != vkIMAGE_NODE)
        return nullptr;
    vkObjectDefinition* type = record->object->GetDefinition();
    return type && type->IsKindOf(QZ_CLASSINFO(vkNodeDefinition)) ? (vkNodeDefinition*)type : nullptr;
}

bool ForcesTopLevel(vkImageRecord* record)
{
    vkNodeDefinition* type = NodeTypeOf(record);
    return type && type->forceTopLevelArcs;
}

// Shift with the preference off, or a plain click with it on while the palette holds no
// annotation symbol to place: the click toggles the selection.
bool ClickSelects(vkDiagramCard* card, int keys)
{
    // With the preference off, shift selects and a plain click follows the link; with it on, the
    // two change places. A plain click with an annotation symbol chosen does neither, so that it
    // can place the symbol.
    bool on = Preferences.clickToSelect != 0;
    return ((keys & 1) && !on) || (keys == 0 && on && !PaletteAnnotationSelected(card));
}

bool ClickFollowsLink(int keys)
{
    // The counterpart of ClickSelects, which callers test first. With the preference off only a
    // click without keys counts, so control is left for editing attributes.
    bool on = Preferences.clickToSelect != 0;
    return (on && (keys & 1)) || (!on && keys == 0);
}

void ToggleSelection(CanvasObject* shape)
{
    if (shape->Selected()) {
        shape->Select(FALSE);
        RedrawCanvas(shape->GetCanvas());
    } else {
        shape->Select(TRUE);
    }
}

void FollowLink(CanvasObject* shape, vkItem* item)
{
    ObjectCanvas* canvas = shape->GetCanvas();
    // The wait cursor is a local object, so the previous one must be back on the canvas before
    // this function returns and destroys it.
    qzCursor wait(qzCURSOR_WAIT);
    qzCursor* previous = canvas ? canvas->SetCursor(&wait) : nullptr;
    FollowLinkFromItem(item);
    if (canvas)
        canvas->SetCursor(previous);
}

// ---- Clicks ----

Bool NodeLeftClick(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    bool refused;
    // The record gets the click again with the parent as the shape, so a nested shape climbs one
    // level per call until one accepts it.
    if (CanvasObject* parent = PassUp(shape, OP_CLICK_LEFT, x, y, &attachment, &refused))
        return record->OnLeftClick(parent, x, y, keys, attachment);
    if (refused)
        return TRUE;
    vkDiagramCard* card = CardOf(record);
    // Junctions only show a fixed status text and raise no event; selecting and following links
    // below still apply to them.
    if (record->kind == vkIMAGE_JUNCTION) {
        if (card)
            card->SetStatusText("Junction");
    } else if (record->object) {
        // The event comes before any effect, so a veto leaves description, selection and
        // attributes untouched. It names the record's top shape, not the part that was hit.
        if (DiagramEventVetoed(card, "NodeLeftClick", "%ld %ld %.2f %.2f %ld %ld", CardId(card),
                               record->shape->GetId(), (double)x, (double)y, Key(keys, 1), Key(keys, 2)))
            return TRUE;
        record->object->ShowDescription(record->shape);
    }
    // The order of the tests from here on is the priority: select, edit with control, place an
    // annotation, place a node in a container, follow the link. The first that applies ends the
    // click.
    if (ClickSelects(card, keys)) {
        ToggleSelection(record->shape);
        return TRUE;
    }
    if ((keys & 2) && record->object) {
        record->object->EditAttributes(FrameOf(card));
        return TRUE;
    }
    if (record->object && AddSelectedNodeAnnotations(card, record->shape))
        return TRUE;
    // The palette's node tool over a container region places a new node inside it.
    const char* nodeType = card ? PaletteNodeSelection(card) : nullptr;
    vkNodeDefinition* type = nodeType && card->GetDefinition() ? card->GetDefinition()->FindNodeDefinition(nodeType)
                                                               : nullptr;
    CanvasObject* region = type ? FindContainerRegionAt(record->shape->GetCanvas(), x, y, nullptr) : nullptr;
    // A region that cannot hold this node type lets the click fall through to link following.
    // Otherwise the click is used up, even when no image could be made.
    if (region && CanContainNodeType(type, region)) {
        if (CanvasObject* image = card->CreateNodeImage(nodeType)) {
            // The image is moved to the pointer before it joins the region, so that it joins from
            // its final position.
            image->Move(x, y, TRUE);
            AddImageToContainer(region, image, TRUE, TRUE);
            card->Redraw();
        }
        return TRUE;
    }
    if (record->item && ClickFollowsLink(keys))
        FollowLink(record->shape, record->item);
    return TRUE;
}

Bool NodeRightClick(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    bool refused;
    // Shift and control together ask for the enclosing shape, even when this one accepts right
    // clicks. The keys are passed on unchanged, so the climb continues to the outermost shape.
    bool bothKeys = (keys & 3) == 3;
    if (CanvasObject* parent = PassUp(shape, OP_CLICK_RIGHT, x, y, &attachment, &refused))
        return record->OnRightClick(parent, x, y, keys, attachment);
    if (refused)
        return TRUE;
    if (bothKeys && shape->GetParent()) {
        CanvasObject* parent = shape->GetParent();
        float distance;
        if (!parent->HitTest(x, y, &attachment, &distance))
            attachment = 0;
        return record->OnRightClick(parent, x, y, keys, attachment);
    }
    vkDiagramCard* card = CardOf(record);
    if (record->kind == vkIMAGE_JUNCTION) {
        // Junctions have a menu of their own and raise no NodeRightClick event.
        PopupJunctionMenu(record, x, y);
        return TRUE;
    }
    if (record->object &&
        DiagramEventVetoed(card, "NodeRightClick", "%ld %ld %.2f %.2f %ld %ld", CardId(card), record->shape->GetId(),
                           (double)x, (double)y, Key(keys, 1), Key(keys, 2)))
        return TRUE;
    // With control a container passes the click to the region under the pointer, and a divided
    // shape to its division.
    if (keys & 2) {
        // The calls name the class explicitly, which runs its own click handling directly instead
        // of a derived override. A composite without divisions has nothing to pass to and goes on
        // to the node menu.
        if (shape->IsKindOf(QZ_CLASSINFO(CompositeObject)) && ((CompositeObject*)shape)->GetDivisions().Number() > 0) {
            ((CompositeObject*)shape)->CompositeObject::OnRightClick(x, y, keys, attachment);
            return TRUE;
        }
        if (shape->IsKindOf(QZ_CLASSINFO(DividedObject))) {
            ((DividedObject*)shape)->DividedObject::OnRightClick(x, y, keys, attachment);
            return TRUE;
        }
    }
    PopupNodeMenu(record, x, y);
    return TRUE;
}

Bool ArcLeftClick(vkImageRecord* record, LineObject* line, float x, float y, int keys, int)
{
    vkDiagramCard* card = CardOf(record);
    // Arc clicks are not passed to a parent. The rest follows the priority of NodeLeftClick,
    // without the placing of nodes.
    if (DiagramEventVetoed(card, "ArcLeftClick", "%ld %ld %.2f %.2f %ld %ld", CardId(card), line->GetId(), (double)x,
                           (double)y, Key(keys, 1), Key(keys, 2)))
        return TRUE;
    if (record->object)
        record->object->ShowDescription(line);
    // The position along the line tells AddSelectedArcAnnotations where on the arc the symbol
    // belongs.
    int position = line->FindLinePosition(x, y);
    if (ClickSelects(card, keys)) {
        ToggleSelection(line);
        return TRUE;
    }
    if ((keys & 2) && record->object) {
        record->object->EditAttributes(FrameOf(card));
        return TRUE;
    }
    if (record->object && card &&
        AddSelectedArcAnnotations(card, DiagramObjectTypeName(record->object), line, nullptr, position)) {
        card->Redraw();
        return TRUE;
    }
    if (record->item && ClickFollowsLink(keys))
        FollowLink(line, record->item);
    return TRUE;
}

Bool ArcRightClick(vkImageRecord* record, LineObject* line, float x, float y, int keys, int)
{
    vkDiagramCard* card = CardOf(record);
    // A veto suppresses the menu, and the click is still answered as handled.
    if (!DiagramEventVetoed(card, "ArcRightClick", "%ld %ld %.2f %.2f %ld %ld", CardId(card), line->GetId(), (double)x,
                            (double)y, Key(keys, 1), Key(keys, 2)))
        PopupArcMenu(record, x, y);
    return TRUE;
}

// ---- Moves, sizes, selection ----

int NodeMovePre(vkImageRecord* record, CanvasObject* shape, float x, float y, float oldX, float oldY, Bool)
{
    // Answers 1 to allow the move and 0 to stop it. Moves of junctions, of shapes that are not
    // node images, and on cards with moveEventsUnwatched set are allowed without an event.
    vkDiagramCard* card = CardOf(record);
    if (!card || card->moveEventsUnwatched || record->kind == vkIMAGE_JUNCTION || !IsNodeImage(shape))
        return 1;
    return DiagramEventVetoed(card, "NodeMovePre", "%ld %ld %.2f %.2f %.2f %.2f", card->GetId(), shape->GetId(),
                              (double)x, (double)y, (double)oldX, (double)oldY)
               ? 0
               : 1;
}

// Tells every line at the shape or its descendants that its end there moved.
void TellLines(CanvasObject* shape)
{
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        qzList* points = line->GetLineControlPoints();
        // A line without control points has no end position to report.
        if (!points || points->Number() == 0)
            continue;
        bool atEnd = line->GetTo() == shape;
        // Control points are counted from 1: on a line with 4 points the "to" end is number 4 and
        // the "from" end number 1.
        int index = atEnd ? points->Number() : 1;
        qzPoint* point = (qzPoint*)(atEnd ? points->Last() : points->First())->Data();
        line->OnMoveControlPoint(index, point->x, point->y);
    }
    // Lines may be attached to parts of a node, so the descendants are visited too.
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        TellLines((CanvasObject*)node->Data());
}

int NodeMovePost(vkImageRecord* record, CanvasObject* shape, float x, float y, float oldX, float oldY, Bool)
{
    vkDiagramCard* card = CardOf(record);
    // Leaves before any event text is built when the card's type has no handler table, as moves
    // come often.
    if (!card || card->moveEventsUnwatched || !FindEventHandlerTable(card->GetHandlerTypeName()))
        return 1;
    // Only the notice is limited to node images; the lines are told for junctions as well, since
    // arcs end at them too.
    if (record->kind != vkIMAGE_JUNCTION && IsNodeImage(shape))
        RaiseDiagramNotice(card, "NodeMovePost", "%ld %ld %.2f %.2f %.2f %.2f", card->GetId(), shape->GetId(),
                           (double)x, (double)y, (double)oldX, (double)oldY);
    // Telling the lines raises their event and nothing else: without its handler it is skipped.
    if (DiagramEventHandled(card, "ArcMoveControlPoint"))
        TellLines(shape);
    return 1;
}

void NodeEndSize(vkImageRecord* record, CanvasObject*)
{
    if (record->kind == vkIMAGE_JUNCTION)
        return;
    // The text is laid out again for the new size. Junctions have none and leave before this,
    // without marking the card.
    if (record->object)
        record->object->FormatText(1);
    // A resize is a change of the diagram: the card must be saved.
    MarkModified(CardOf(record));
}

void ImageSelected(vkImageRecord* record, CanvasObject* shape, Bool selected)
{
    // The image and its item are selected and deselected together. A record without an item has
    // nothing to keep in step and raises no event.
    if (!record->item)
        return;
    if (selected)
        SelectItem(record->item);
    else
        DeselectItem(record->item);
    vkDiagramCard* card = CardOf(record);
    // A junction's item follows the selection, but handlers hear only of nodes and arcs.
    if (!card || record->kind == vkIMAGE_JUNCTION)
        return;
    RaiseDiagramNotice(card, record->kind == vkIMAGE_NODE ? "SelectNodeImage" : "SelectArcImage", "%ld %ld %ld",
                       card->GetId(), shape->GetId(), (long)(selected ? 1 : 0));
}

// ---- Left drag: moving the image, or every selected image with it ----

// The images that move with the dragged one: itself, and when it is selected every selected node
// and junction image of the canvas.
std::vector<CanvasObject*> MovingSet(CanvasObject* dragged)
{
    // The dragged image always comes first, and alone when it is not selected: dragging an
    // unselected image leaves the selection where it is.
    std::vector<CanvasObject*> set{dragged};
    ObjectCanvas* canvas = dragged->GetCanvas();
    if (!dragged->Selected() || !canvas || !canvas->GetShapeList())
        return set;
    std::vector<CanvasObject*> selected;
    canvas->GetSelectedShapes(selected);
    // Lines are left out because they follow their ends; NodeEndDragLeft shifts their bends
    // itself.
    for (CanvasObject* shape : selected)
        if (shape != dragged && (IsNodeImage(shape) || IsJunctionImage(shape)))
            set.push_back(shape);
    return set;
}

void DrawOutlines(CanvasObject* dragged, float dx, float dy)
{
    // Outlines are drawn in XOR mode, set by NodeBeginDragLeft, so drawing them a second time at
    // the same place removes them. The set must therefore stay the same during a drag.
    for (CanvasObject* shape : MovingSet(dragged)) {
        float width, height;
        shape->GetBoundingBoxMax(&width, &height);
        shape->OnDrawOutline(shape->GetX() + dx, shape->GetY() + dy, width, height);
    }
}

void SnappedOffset(ObjectCanvas* canvas, float x, float y, float* dx, float* dy)
{
    // Both ends of the offset are snapped, not the image. With a start snapped to 100 and a
    // pointer snapped to 130 the offset is 30, and an image at 205 goes to 235, keeping its
    // distance from the grid.
    if (canvas)
        canvas->Snap(&x, &y);
    *dx = x - DragStartX;
    *dy = y - DragStartY;
}

// Forwarding for the drag hooks: the parent when the shape refuses left drags. Answers whether the
// card mode handles the drag on the resulting shape (node images only).
bool CardDrag(vkImageRecord* record, CanvasObject** shape, float x, float y, int* attachment)
{
    bool refused;
    // The loop also ends at a topmost shape that refuses the drag, which is why callers test its
    // sensitivity once more afterwards.
    while (CanvasObject* parent = PassUp(*shape, OP_DRAG_LEFT, x, y, attachment, &refused))
        *shape = parent;
    return record->kind != vkIMAGE_JUNCTION;
}

Bool NodeBeginDragLeft(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    ObjectCanvas* canvas = shape->GetCanvas();
    // Stored before anything else, because the offsets of the whole drag are measured from this
    // point.
    DragStartX = x;
    DragStartY = y;
    if (canvas)
        canvas->Snap(&DragStartX, &DragStartY);
    // Junctions, and shapes that refuse the drag without a parent to take it, get the basic
    // behaviour of CanvasObject. The explicit class name bypasses overrides, and the drag and end
    // calls make the same choice.
    if (!CardDrag(record, &shape, x, y, &attachment) || !(shape->GetSensitivityFilter() & OP_DRAG_LEFT)) {
        shape->CanvasObject::OnBeginDragLeft(x, y, keys, attachment);
        return TRUE;
    }
    // XOR mode stays set on the drawing context for the whole drag, until NodeEndDragLeft returns
    // it to qzCOPY.
    if (qzDC* dc = shape->GetDC()) {
        dc->SetLogicalFunction(qzXOR);
        dc->SetPen(BlackDashPen);
        dc->SetBrush(TransparentBrush);
    }
    if (canvas)
        canvas->CaptureMouse();
    float dx, dy;
    // Start and pointer are the same point here, so the offset is 0 and the first outlines lie on
    // the images themselves.
    SnappedOffset(canvas, x, y, &dx, &dy);
    DrawOutlines(record->shape, dx, dy);
    return TRUE;
}

Bool NodeDragLeft(vkImageRecord* record, CanvasObject* shape, Bool draw, float x, float y, int keys, int attachment)
{
    if (!CardDrag(record, &shape, x, y, &attachment) || !(shape->GetSensitivityFilter() & OP_DRAG_LEFT)) {
        shape->CanvasObject::OnDragLeft(draw, x, y, keys, attachment);
        return TRUE;
    }
    // Outlines are drawn for the record's top shape, even when the drag began on one of its parts.
    // The offset is worked out from the pointer each time, so no rounding builds up.
    float dx, dy;
    SnappedOffset(shape->GetCanvas(), x, y, &dx, &dy);
    DrawOutlines(record->shape, dx, dy);
    return TRUE;
}

// Whether the line's two end shapes are selected or lie inside selected shapes.
bool EndsSelected(LineObject* line)
{
    CanvasObject* from = line->GetFrom();
    CanvasObject* to = line->GetTo();
    // A line counts as travelling with the group only if both ends do; shapes inside a selected
    // container count as selected.
    return from && to && (from->Selected() || from->AncestorSelected()) && (to->Selected() || to->AncestorSelected());
}

Bool NodeEndDragLeft(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    if (!CardDrag(record, &shape, x, y, &attachment) || !(shape->GetSensitivityFilter() & OP_DRAG_LEFT)) {
        shape->CanvasObject::OnEndDragLeft(x, y, keys, attachment);
        return TRUE;
    }
    CanvasObject* dragged = record->shape;
    ObjectCanvas* canvas = dragged->GetCanvas();
    // Mouse and drawing mode are restored first, because every path below, including those that
    // show a message and give up, needs them back to normal.
    if (canvas)
        canvas->ReleaseMouse();
    if (qzDC* dc = dragged->GetDC())
        dc->SetLogicalFunction(qzCOPY);
    float dx, dy;
    SnappedOffset(canvas, x, y, &dx, &dy);
    vkDiagramCard* card = CardOf(record);

    // Group drags keep the shapes of their containment: all outside, or all in one region.
    std::vector<CanvasObject*> moving = MovingSet(dragged);
    // Counts images inside and outside regions. Two images in region A and one outside give inside
    // 2 and outside 1, which is refused, as are images in two different regions. Junctions do not
    // count.
    CanvasObject* region = nullptr;
    int inside = 0, outside = 0;
    bool mixed = false;
    for (CanvasObject* image : moving) {
        if (IsJunctionImage(image))
            continue;
        if (CanvasObject* parent = image->GetParent()) {
            if (inside && parent != region)
                mixed = true;
            region = parent;
            ++inside;
        } else {
            ++outside;
        }
    }
    if (mixed || (inside && outside)) {
        // Nothing has moved yet, so a redraw is enough to clear the drag outlines.
        RedrawCanvas(canvas);
        qzMessageBox("Cannot group-drag images with differing containment!", "Warning", qzOK, FrameOf(card));
        return TRUE;
    }

    CanvasObject* pointerRegion = FindContainerRegionAt(canvas, x, y, dragged);
    // Dropping outside the present region, or over another one, needs consent, and a refusal
    // leaves all images in place. Images that were outside enter a region without a question.
    if (inside && pointerRegion != region) {
        if (qzMessageBox("Remove image(s) from their container?", "Containment", qzYES_NO, FrameOf(card)) != qzYES) {
            RedrawCanvas(canvas);
            return TRUE;
        }
        RemoveImageFromContainer(dragged);
    }

    // Bends of selected lines between moving images move with them.
    std::vector<CanvasObject*> selected;
    if (canvas && dragged->Selected())
        canvas->GetSelectedShapes(selected);
    for (CanvasObject* shape : selected) {
        if (!shape->IsKindOf(QZ_CLASSINFO(LineObject)))
            continue;
        LineObject* line = (LineObject*)shape;
        // With only one end in the moving group the bends stay where they are and the line
        // stretches.
        if (!EndsSelected(line))
            continue;
        if (line->GetFrom() == line->GetTo() && line->GetFrom()->GetAttachmentMode())
            continue;
        line->Erase();
        qzList* points = line->GetLineControlPoints();
        // A line with two points has no bends. Otherwise all points are shifted by the same offset
        // as the images, so the line keeps its form.
        if (points && points->Number() > 2)
            for (qzNode* p = points->First(); p; p = p->Next()) {
                qzPoint* point = (qzPoint*)p->Data();
                point->x += dx;
                point->y += dy;
            }
        line->BoundsChanged();
    }
    // Positions are absolute: each image goes from its own place by the common offset, which keeps
    // the group's arrangement.
    for (CanvasObject* image : moving) {
        image->Erase();
        image->Move(image->GetX() + dx, image->GetY() + dy, TRUE);
    }
    RedrawCanvas(canvas);
    // A drag is a change of the diagram: the card must be saved.
    MarkModified(card);
    // Done after the move, so that the image joins the region at its new position.
    if (pointerRegion)
        AddImageToContainer(pointerRegion, dragged, TRUE, TRUE);
    return TRUE;
}

// ---- Right drag: connecting ----

// The shape the right drag acts on: its parent while it refuses right drags, or, when the drag
// must start from the whole node, the top shape of its record.
CanvasObject* RightDragShape(CanvasObject* shape, float x, float y, int* attachment)
{
    // Begin, drag and end each call this with the shape that was hit, so topLevelDrag is read from
    // the record to lead all three to the same shape.
    vkImageRecord* top = GetImageRecord(shape);
    bool refused;
    while (true) {
        if (CanvasObject* parent = PassUp(shape, OP_DRAG_RIGHT, x, y, attachment, &refused)) {
            shape = parent;
            continue;
        }
        // No shape up to the top takes right drags: the null tells callers to do nothing.
        if (refused)
            return nullptr;
        // Climbs until the shape carries the top record itself. Every step runs the refusal test
        // again for the new shape.
        if (top && top->topLevelDrag && (vkImageRecord*)shape->GetClientData() != top && shape->GetParent()) {
            CanvasObject* parent = shape->GetParent();
            float distance;
            if (!parent->HitTest(x, y, attachment, &distance))
                *attachment = 0;
            shape = parent;
            continue;
        }
        return shape;
    }
}

void DrawRubberLine(CanvasObject* shape, float x, float y)
{
    qzDC* dc = shape->GetDC();
    float ax, ay;
    // The line runs from the attachment where the drag began, not from the one under the pointer.
    // A shape without such an attachment gets no line.
    if (!dc || !shape->GetAttachmentPosition(RightDragAttachment, &ax, &ay))
        return;
    // In XOR mode a second call with the same pointer position takes the line away again.
    dc->SetLogicalFunction(qzXOR);
    dc->SetPen(BlackDashPen);
    dc->DrawLine(ax, ay, x, y);
}

Bool NodeBeginDragRight(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    // Decided once per drag, by control at the press or by the node type, and kept in the top
    // record. Releasing control midway does not change where the line starts.
    if (vkImageRecord* top = GetImageRecord(shape))
        top->topLevelDrag = ((keys & 2) || ForcesTopLevel(top)) ? 1 : 0;
    shape = RightDragShape(shape, x, y, &attachment);
    if (!shape)
        return TRUE;
    // Taken after RightDragShape, which may have changed the attachment while climbing to a
    // parent.
    RightDragAttachment = attachment;
    if (record->kind == vkIMAGE_NODE)
        DrawRubberLine(shape, x, y);
    if (ObjectCanvas* canvas = shape->GetCanvas())
        canvas->CaptureMouse();
    return TRUE;
}

Bool NodeDragRight(vkImageRecord* record, CanvasObject* shape, Bool, float x, float y, int, int attachment)
{
    shape = RightDragShape(shape, x, y, &attachment);
    if (shape && record->kind == vkIMAGE_NODE)
        DrawRubberLine(shape, x, y);
    return TRUE;
}

Bool NodeEndDragRight(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    // Resolves to the start shape again; the attachment it yields belongs to the release point, so
    // the start attachment is read from RightDragAttachment further down.
    shape = RightDragShape(shape, x, y, &attachment);
    if (!shape)
        return TRUE;
    ObjectCanvas* canvas = shape->GetCanvas();
    if (canvas)
        canvas->ReleaseMouse();
    // Junctions drew no rubber line and start no arcs, so they only need the mouse released.
    if (record->kind != vkIMAGE_NODE || !canvas)
        return TRUE;
    if (qzDC* dc = shape->GetDC())
        dc->SetLogicalFunction(qzCOPY);
    vkDiagramCard* card = CardOf(record);
    int startAttachment = RightDragAttachment;
    int targetAttachment = 0;
    CanvasObject* target = canvas->FindFirstSensitiveShape(x, y, &targetAttachment, OP_DRAG_RIGHT);
    // Dropping on empty canvas creates nothing here; handlers are told of it and may act.
    if (!target) {
        RaiseDiagramNotice(card, "RightDragNodeToCanvas", "%ld %ld %ld %.2f %.2f %ld %ld", CardId(card),
                           shape->GetId(), (long)startAttachment, (double)x, (double)y, Key(keys, 1), Key(keys, 2));
        return TRUE;
    }
    // Handles for resizing and bending are shapes too, but no arc can end at one.
    if (target->IsKindOf(QZ_CLASSINFO(ControlPoint)))
        return TRUE;
    vkImageRecord* targetTop = GetImageRecord(target);
    // The target end is judged by its own node type and by the keys at release, independently of
    // the start. An arc may thus begin at a part and end at a whole node, and the attachment is
    // worked out again for the new target.
    if (((keys & 2) || ForcesTopLevel(targetTop)) && targetTop && targetTop->shape && targetTop->shape != target) {
        target = targetTop->shape;
        float distance;
        if (!target->HitTest(x, y, &targetAttachment, &distance))
            targetAttachment = 0;
    }
    if (!GetImageRecord(target))
        return TRUE;
    // The veto comes before the arc type is chosen, so a handler that connects nodes in its own
    // way spares the user the questions.
    if (DiagramEventVetoed(card, "RightDragNodeToNode", "%ld %ld %ld %ld %ld %.2f %.2f %ld %ld", CardId(card),
                           shape->GetId(), (long)startAttachment, target->GetId(), (long)targetAttachment, (double)x,
                           (double)y, Key(keys, 1), Key(keys, 2)))
        return TRUE;
    if (CreateArcImage(record, shape, target, startAttachment, targetAttachment, nullptr, nullptr))
        MarkModified(card);
    return TRUE;
}

// The record whose object stands for a shape: its own when it has one, else its top record's.
vkImageRecord* ObjectRecord(CanvasObject* shape)
{
    // A part of a node, such as a division, may have a record with an object of its own, and arcs
    // then connect to that object.
    vkImageRecord* own = (vkImageRecord*)shape->GetClientData();
    if (own && own->object)
        return own;
    return GetImageRecord(shape);
}

// The arc type between two node types: the only legal one, the palette's selected arc image when
// its type is legal, or the user's choice of several. Empty when none fits or the choice was
// cancelled. The palette's image name goes to *imageName when its type is the one taken.
std::string ChooseArcType(vkDiagramCard* card, const char* fromType, const char* toType, std::string* imageName)
{
    vkDiagramDefinition* diagram = card->GetDefinition();
    // The list belongs to this function and is deleted at the end. Without a definition an empty
    // list stands in, which leads to the "No legal arcs" text.
    qzStringList* names = diagram ? diagram->GetArcTypeNames() : new qzStringList;
    card->FilterArcTypes(names, fromType, toType);
    std::string chosen;
    int count = names->Number();
    if (count == 0) {
        card->SetStatusText(
            qzString("No legal arcs from a %s to a %s.", fromType ? fromType : "", toType ? toType : ""));
    } else if (count == 1) {
        chosen = qzStringList::StringAt(names->First());
    }
    const char* paletteImage = nullptr;
    // A null imageName means that the caller has already named the image, so the palette is not
    // asked.
    const char* paletteType = imageName ? PaletteArcSelection(card, &paletteImage) : nullptr;
    if (count > 0 && paletteType) {
        // The selected image's type is taken only where it is legal between the two nodes.
        bool legal = false;
        for (qzNode* node = names->First(); node && !legal; node = node->Next())
            legal = strcmp(qzStringList::StringAt(node), paletteType) == 0;
        // With legal types "flow" and "uses" and "uses" selected in the palette, "uses" is taken
        // without a dialog. With "owns" selected it is not legal, and the dialog is shown.
        if (legal && (chosen.empty() || chosen == paletteType)) {
            chosen = paletteType;
            *imageName = paletteImage ? paletteImage : "";
        }
    }
    if (count > 1 && chosen.empty()) {
        // The choices point into the strings of the list, so the list must live until the answer
        // has been copied into chosen.
        std::vector<char*> choices;
        for (qzNode* node = names->First(); node; node = node->Next())
            choices.push_back(qzStringList::StringAt(node));
        if (char* answer = qzGetSingleChoice("Choose an arc type", "Choice", count, choices.data(), FrameOf(card), -1,
                                             -1, TRUE, 200, 150))
            chosen = answer;
    }
    delete names;
    return chosen;
}

// Two control points that make the line loop out of the node at its start attachment and back.
void ShapeSelfLoop(vkArcImage* arcImage, LineObject* line, CanvasObject* from, int fromAttachment)
{
    if (arcImage && arcImage->GetUseSplineIfReflexive())
        line->SetSpline(TRUE);
    // The loop starts from the attachment point; the centre is only the initial value.
    float x = from->GetX(), y = from->GetY();
    from->GetAttachmentPosition(fromAttachment, &x, &y);
    float w, h;
    from->GetBoundingBoxMax(&w, &h);
    const float d = 20.0f;
    // Takes the loop above the node, or to the side of the attachment. For an attachment point at
    // (100, 80) on a shape 60 wide and 40 high, the default points are (80, 40) and (120, 40);
    // attachment 1 gives (160, 60) and (160, 100), 60 to the right.
    float px = x - d, py = y - h, qx = x + d, qy = y - h;
    if (from->GetAttachmentMode()) {
        switch (fromAttachment) {
        case 1: px = x + w; py = y - d; qx = x + w; qy = y + d; break;
        case 2: px = x - d; py = y + h; qx = x + d; qy = y + h; break;
        case 3: px = x - w; py = y - d; qx = x - w; qy = y + d; break;
        default: break;
        }
    }
    qzList* points = line->GetLineControlPoints();
    // The new points are placed at the line's second one, so there must be at least two before
    // they go in.
    if (!points || points->Number() < 2)
        line->MakeLineControlPoints(2);
    points = line->GetLineControlPoints();
    qzNode* second = points->First()->Next();
    points->Insert(second, (qzObject*)new qzPoint(px, py));
    points->Insert(second, (qzObject*)new qzPoint(qx, qy));
    line->BoundsChanged();
}

}  // namespace

// Creates an arc between two shapes and returns its line, or null when nothing was made, the user
// declined or a handler removed it. A given type name skips the choice and the test for legal
// types, but must be defined in the diagram. Every test and question comes before the arc is made,
// so backing out early leaves the card unchanged.
LineObject* CreateArcImage(vkImageRecord* record, CanvasObject* from, CanvasObject* to, int fromAttachment,
                           int toAttachment, const char* arcTypeName, const char* arcImageName)
{
    vkDiagramCard* card = CardOf(record);
    if (!card || !from || !to)
        return nullptr;
    vkImageRecord* fromRecord = record->object ? record : GetImageRecord(from);
    vkImageRecord* toRecord = ObjectRecord(to);
    // The record that decides the arc type at the target: a division answers for itself, any other
    // part through its top record.
    vkImageRecord* judged = to->IsKindOf(QZ_CLASSINFO(DivisionObject)) ? (vkImageRecord*)to->GetClientData()
                                                                        : GetImageRecord(to);
    // Only nodes can be connected, and both ends must have an object, as AddConnection below needs
    // the two.
    if (!judged || judged->kind != vkIMAGE_NODE || !fromRecord || !toRecord || !fromRecord->object ||
        !toRecord->object)
        return nullptr;
    vkDiagramDefinition* diagram = card->GetDefinition();
    std::string arcType, chosenImage;
    if (arcTypeName) {
        arcType = arcTypeName;
    } else {
        std::string paletteImage;
        arcType = ChooseArcType(card, ObjectTypeName(GetImageRecord(from)), ObjectTypeName(judged),
                                arcImageName ? nullptr : &paletteImage);
        if (arcType.empty())
            return nullptr;
        // Copied out of the inner block, because arcImageName will point at this text until the
        // end of the function.
        if (!paletteImage.empty())
            chosenImage = paletteImage;
    }
    if (!chosenImage.empty())
        arcImageName = chosenImage.c_str();
    vkArcDefinition* arcDefinition = diagram ? diagram->FindArcDefinition(arcType.c_str()) : nullptr;
    if (!arcDefinition) {
        // An unknown name would give an arc without a type.
        if (arcTypeName)
            ReportError(qzString("Error: cannot find arc definition for %s", arcTypeName));
        return nullptr;
    }
    // Two parts of one node share a top record, so an arc between them also counts as a link to
    // itself.
    bool selfLink = judged == record || GetImageRecord(to) == GetImageRecord(from);
    if (selfLink && qzMessageBox("Link node to itself?", "Arc linking", qzYES_NO, FrameOf(card)) != qzYES)
        return nullptr;

    vkArcObject* arc = new vkArcObject(diagram, arcType.c_str(), card, arcImageName);
    // The arc gets its id before its image is made.
    arc->SetId(qzNewId());
    LineObject* line = arc->CreateImage(card, arcImageName, nullptr);
    if (!line) {
        delete arc;  // which takes it off the card's list
        return nullptr;
    }
    AddSelectedArcAnnotations(card, arcType.c_str(), line, arcImageName, -1);
    line->SetAttachments(fromAttachment, toAttachment);
    arc->AddConnection((vkNodeObject*)fromRecord->object, (vkNodeObject*)toRecord->object, line);
    from->EraseLinks(-1, FALSE);
    to->EraseLinks(-1, FALSE);
    // A link of a node to itself never goes through a junction. For others the direct line is
    // added only when ConnectThroughJunction has not made the connection.
    if (selfLink || !ConnectThroughJunction(card, arc, line, from, to, fromAttachment, toAttachment))
        from->AddLine(line, to, fromAttachment, toAttachment);
    from->Move(from->GetX(), from->GetY(), TRUE);
    // For a link from a shape to itself one move is enough.
    if (to != from)
        to->Move(to->GetX(), to->GetY(), TRUE);
    // The loop is shaped after the line has been attached, then the link is laid out again with
    // its new points.
    if (selfLink) {
        line->Erase();
        ShapeSelfLoop(arcDefinition->FindArcImage(arcImageName), line, from, fromAttachment);
        line->OnMoveLink(TRUE);
    }
    arc->FormatText(1);
    card->Redraw();
    card->SetModified(TRUE);
    card->SetStatusText(qzString("Linked a %s to a %s with a %s.", ObjectTypeName(fromRecord),
                                 ObjectTypeName(toRecord), arcType.c_str()));
    // The arc type's name comes from a definition file: escaped, it stays one string.
    qzString quoted = QuoteScriptText(arcType.c_str());
    // A handler may delete the line it is told of: it is then gone, as a vetoed one goes.
    long lineId = line->GetId();
    // Handlers are asked once the arc is complete, so they can examine the image by its id; a veto
    // therefore has to delete it again.
    bool vetoed = DiagramEventVetoed(card, "CreateArcImagePre", "%ld %ld \"%s\"", card->GetId(), lineId,
                                     (const char*)quoted);
    // The line may be a dangling pointer by now, so it is checked through the card with the id
    // saved before the event.
    if (!card->HoldsImage(lineId, line))
        return nullptr;
    if (vetoed) {
        card->DeleteImage(line, TRUE);
        return nullptr;
    }
    RaiseDiagramNotice(card, "CreateArcImage", "%ld %ld \"%s\"", card->GetId(), lineId, (const char*)quoted);
    // The second notice can also end in the line's deletion, so the check is repeated and the
    // caller never gets a line the card no longer holds.
    return card->HoldsImage(lineId, line) ? line : nullptr;
}

namespace {

// One pixel more pen for the shape and each descendant on, one less off.
void ChangeHighlight(CanvasObject* shape, Bool on)
{
    // A pen of width 1 becomes 2 when switched on and 1 again when switched off. The highlight
    // flag keeps a repeated call from adding or removing another pixel, and a shape without a pen
    // keeps width 0.
    qzPen* pen = shape->GetPen();
    int width = pen ? pen->GetWidth() : 0;
    int wanted = width;
    if (on && !shape->IsHighlighted() && width > 0)
        wanted = width + 1;
    else if (!on && shape->IsHighlighted() && width > 1)
        wanted = width - 1;
    if (wanted != width && GlobalPenList) {
        // Pens in the global list are shared between shapes, so another pen is fetched instead of
        // changing this one's width. The widths can differ only if there was a pen, so it is not
        // null here.
        if (qzPen* changed = GlobalPenList->FindOrCreatePen(&pen->GetColour(), wanted, pen->GetStyle())) {
            if (shape->GetCanvas() && shape->GetDC())
                shape->Erase();
            // The shape is erased before this, while it still has the pen it was drawn with.
            shape->SetPen(changed);
        }
    }
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        ChangeHighlight((CanvasObject*)node->Data(), on);
    // Set last, because the width above was chosen from the old flag.
    shape->SetHighlight(on, FALSE);
}

}  // namespace

void SetLinkedHighlight(vkImageRecord* record, Bool on)
{
    if (!record || record->kind != vkIMAGE_NODE || !record->object || !record->shape)
        return;
    vkObjectDefinition* type = record->object->GetDefinition();
    // Highlighting is a choice of the node type; images of other types are left alone and the card
    // is not marked modified.
    if (!type || !type->highlightIfLinked)
        return;
    CanvasObject* shape = record->shape;
    // An image without a canvas or drawing context still has its pens changed, only without
    // drawing.
    bool shown = shape->GetCanvas() && shape->GetDC();
    if (shown)
        shape->Erase();
    ChangeHighlight(shape, on);
    MarkModified(CardOf(record));
    if (shown) {
        shape->Draw();
        // After the highlight goes, the whole canvas is redrawn as well, unless quick edit mode is
        // on.
        if (!on)
            RedrawCanvas(shape->GetCanvas());
    }
}

// Has to run before images in card mode can react to the mouse, as the handlers are local to this
// source and reachable only through this table. Nodes and junctions share the node entries, and
// the handlers tell them apart by the record's kind; arcs have click entries of their own.
void InstallImageRecordEvents()
{
    UpperLayers.createImagePopupMenus = BuildImagePopupMenus;
    vkImageRecordHandlers& card = ImageRecordModes[vkIMAGE_MODE_CARD];
    card.onLeftClick = NodeLeftClick;
    card.onRightClick = NodeRightClick;
    card.onBeginDragLeft = NodeBeginDragLeft;
    card.onDragLeft = NodeDragLeft;
    card.onEndDragLeft = NodeEndDragLeft;
    card.onBeginDragRight = NodeBeginDragRight;
    card.onDragRight = NodeDragRight;
    card.onEndDragRight = NodeEndDragRight;
    card.onArcLeftClick = ArcLeftClick;
    card.onArcRightClick = ArcRightClick;
    card.onMovePre = NodeMovePre;
    card.onMovePost = NodeMovePost;
    card.onEndSize = NodeEndSize;
    card.onSelect = ImageSelected;
}

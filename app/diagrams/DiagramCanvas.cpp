/*
 * Turns input on a diagram card's canvas into script events and card commands, and keeps hypertext
 * items in step with the images they stand for. Each drag runs as begin, move and end: the begin
 * method stores the start point, switches the device context to XOR and captures the mouse, and
 * the end method undoes the last two before acting on the result. Items reach their card through
 * the image's client data, a vkImageRecord, so without an image or record their callbacks do
 * nothing. Palette questions go through the pointers in PaletteQueries, which may be null.
 */
#include "app/diagrams/DiagramCanvas.h"

#include "app/cards/CardFrame.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/ImageEvents.h"
#include "foundation/qzEvent.h"
#include "graphics/qzCanvasDC.h"
#include "shapes/ControlPoint.h"
#include "shapes/LineObject.h"
#include "shapes/ShapeLibrary.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzMenu.h"

#include <algorithm>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkDiagramItem, vkItem)

vkPaletteQueries PaletteQueries;

const char* PaletteNodeSelection(vkDiagramCard* card)
{
    return PaletteQueries.selectedNodeType ? PaletteQueries.selectedNodeType(card) : nullptr;
}

int PaletteAnnotationSelected(vkDiagramCard* card)
{
    return PaletteQueries.annotationSelected ? PaletteQueries.annotationSelected(card) : 0;
}

int AddSelectedNodeAnnotations(vkDiagramCard* card, CanvasObject* image)
{
    return PaletteQueries.addSelectedNodeAnnotations ? PaletteQueries.addSelectedNodeAnnotations(card, image) : 0;
}

int AddSelectedArcAnnotations(vkDiagramCard* card, const char* arcType, LineObject* line, const char* imageName,
                              int position)
{
    return PaletteQueries.addSelectedArcAnnotations
               ? PaletteQueries.addSelectedArcAnnotations(card, arcType, line, imageName, position)
               : 0;
}

const char* PaletteArcSelection(vkDiagramCard* card, const char** imageName)
{
    // Cleared first, so the caller reads a null name even when no palette has filled in the query.
    if (imageName)
        *imageName = nullptr;
    return PaletteQueries.arcSelection ? PaletteQueries.arcSelection(card, imageName) : nullptr;
}

namespace {

// Gives exactly 1 or 0 whatever the bit's value, as a long to match the %ld in the event formats.
long Key(int keys, int bit) { return (keys & bit) ? 1 : 0; }

// Commands the control keys send (the card's menu command ids).
enum { COMMAND_SELECT_ALL = 209, COMMAND_PASTE = 233, COMMAND_CUT = 234, COMMAND_COPY = 235 };

}  // namespace

// ---- The canvas ----

vkDiagramCanvas::vkDiagramCanvas(qzWindow* parent, int x, int y, int width, int height, long style)
    : ObjectCanvas(parent, x, y, width, height, style)
{
}

void vkDiagramCanvas::OnEvent(qzMouseEvent* event)
{
    // Whether this event ends a drag of a line's handle (the handle may be gone afterwards).
    bool handleDrag = (dragState == DRAG_LEFT_DRAGGING || dragState == DRAG_RIGHT_DRAGGING) && draggedShape &&
                      draggedShape->IsKindOf(QZ_CLASSINFO(ControlPoint));
    ObjectCanvas::OnEvent(event);
    // Only the step that brings the drag back to idle marks the card; the moves before it do not.
    if (handleDrag && dragState == DRAG_IDLE && card)
        card->SetModified(1);
}

void vkDiagramCanvas::OnChar(qzKeyEvent* event)
{
    long code = event->KeyCode();
    int command = 0;
    if (code == QZK_DELETE) {
        // Deleted images go to the diagram clipboard.
        command = COMMAND_CUT;
    } else if (event->ControlDown()) {
        switch (code) {
        case 'A': case 'a': command = COMMAND_SELECT_ALL; break;
        case 'C': case 'c': command = COMMAND_COPY; break;
        case 'V': case 'v': command = COMMAND_PASTE; break;
        case 'X': case 'x': command = COMMAND_CUT; break;
        default: break;
        }
    }
    // Without a card even a recognised key falls through to the base class, as does Control with
    // any other letter.
    if (command && card)
        card->RouteMenuCommand(command);
    else
        ObjectCanvas::OnChar(event);
}

void vkDiagramCanvas::OnLeftClick(float x, float y, int keys)
{
    if (!card)
        return;
    // Asked before anything changes: a veto leaves both the palette's tool and the selection
    // untouched.
    if (DiagramEventVetoed(card, "CanvasLeftClick", "%ld %.2f %.2f %ld %ld", card->GetId(), (double)x, (double)y,
                           Key(keys, KEY_SHIFT), Key(keys, KEY_CTRL)))
        return;
    // A chosen node tool uses up the click even if no image could be made, so the selection then
    // stays as it was.
    if (const char* nodeType = PaletteNodeSelection(card)) {
        if (CanvasObject* image = card->CreateNodeImage(nodeType)) {
            image->Move(x, y, TRUE);
            card->Redraw();
        }
        return;
    }
    // DeselectImages tells whether it deselected anything, which spares a redraw for a click that
    // changed nothing.
    if (card->DeselectImages())
        card->Redraw();
}

void vkDiagramCanvas::OnRightClick(float x, float y, int keys)
{
    // The answer is dropped because no default action follows that a veto could stop.
    if (card)
        DiagramEventVetoed(card, "CanvasRightClick", "%ld %.2f %.2f %ld %ld", card->GetId(), (double)x, (double)y,
                           Key(keys, KEY_SHIFT), Key(keys, KEY_CTRL));
}

// ---- Rubber band ----

void vkDiagramCanvas::OnBeginDragLeft(float x, float y, int)
{
    DeselectAll();
    dragStartX = x;
    dragStartY = y;
    // XOR must be set before the first outline, or a later drawing of that same rectangle would
    // not erase it.
    if (qzCanvasDC* dc = GetDC())
        dc->SetLogicalFunction(qzXOR);
    DrawOutline(dragStartX, dragStartY, x, y);
    CaptureMouse();
}

void vkDiagramCanvas::OnDragLeft(Bool, float x, float y, int)
{
    // Drawn inverted: the same rectangle drawn again is erased.
    DrawOutline(dragStartX, dragStartY, x, y);
}

void vkDiagramCanvas::OnEndDragLeft(float x, float y, int)
{
    ReleaseMouse();
    // Back to plain copying before any handler or redraw runs; otherwise later drawing would still
    // be inverted.
    if (qzCanvasDC* dc = GetDC())
        dc->SetLogicalFunction(qzCOPY);
    // The drag may run in any direction: from (100, 80) to (40, 120) gives left 40, right 100, top
    // 80 and bottom 120.
    float left = std::min(dragStartX, x), right = std::max(dragStartX, x);
    float top = std::min(dragStartY, y), bottom = std::max(dragStartY, y);
    // Only shapes filed in the band's cells can have their centres in it.
    std::vector<CanvasObject*> nearby;
    ShapesInArea(left, top, right, bottom, nearby);
    for (CanvasObject* shape : nearby) {
        // A selection handler may have deleted a shape that came later.
        if (!FindShapeNode(shape) || !shape->IsShown() || !shape->GetClientData() || shape->Selected())
            continue;
        // Parts of a larger shape are left out unless they are node images themselves, such as
        // nodes held in a container.
        if (shape->GetParent() && !IsNodeImage(shape))
            continue;
        float cx = shape->GetX(), cy = shape->GetY();
        // The edges count as inside: with left at 40, a centre at x = 40 is taken.
        if (cx >= left && cx <= right && cy >= top && cy <= bottom)
            shape->Select(TRUE);
    }
}

// ---- Right drag from the empty canvas ----

void vkDiagramCanvas::OnBeginDragRight(float x, float y, int)
{
    dragStartX = x;
    dragStartY = y;
    if (qzCanvasDC* dc = GetDC()) {
        dc->SetLogicalFunction(qzXOR);
        dc->SetPen(BlackDashPen);
        dc->DrawLine(dragStartX, dragStartY, x, y);
    }
    CaptureMouse();
}

void vkDiagramCanvas::OnDragRight(Bool, float x, float y, int)
{
    if (qzCanvasDC* dc = GetDC())
        dc->DrawLine(dragStartX, dragStartY, x, y);
}

void vkDiagramCanvas::OnEndDragRight(float x, float y, int keys)
{
    ReleaseMouse();
    if (qzCanvasDC* dc = GetDC())
        dc->SetLogicalFunction(qzCOPY);
    // Without a handler table for the card's type nobody would hear the notice, so the search for
    // a target is skipped.
    if (!card || !FindEventHandlerTable(card->GetHandlerTypeName()))
        return;
    int attachment = 0;
    CanvasObject* target = FindFirstSensitiveShape(x, y, &attachment, OP_DRAG_RIGHT);
    vkImageRecord* record = target ? GetImageRecord(target) : nullptr;
    // A line under the release point counts as empty canvas. A target that is neither a line nor
    // of node kind raises no event at all.
    if (!target || target->IsKindOf(QZ_CLASSINFO(LineObject))) {
        RaiseDiagramNotice(card, "RightDragCanvasToCanvas", "%ld %.2f %.2f %.2f %.2f %ld %ld", card->GetId(),
                           (double)dragStartX, (double)dragStartY, (double)x, (double)y, Key(keys, KEY_SHIFT),
                           Key(keys, KEY_CTRL));
    } else if (record && record->kind == vkIMAGE_NODE) {
        // Sends the target's id and attachment, then the point where the drag began; the release
        // point is not passed.
        RaiseDiagramNotice(card, "RightDragCanvasToNode", "%ld %ld %ld %.2f %.2f %ld %ld", card->GetId(),
                           target->GetId(), (long)attachment, (double)dragStartX, (double)dragStartY,
                           Key(keys, KEY_SHIFT), Key(keys, KEY_CTRL));
    }
}

// ---- The item ----

vkDiagramItem::vkDiagramItem() { kindCode = vkKIND_DIAGRAM_ITEM; }

vkDiagramItem::~vkDiagramItem()
{
    // The image forgets the item that goes.
    vkImageRecord* record = image ? (vkImageRecord*)image->GetClientData() : nullptr;
    // The record is cleared only if it still names this item, so one that has since been given
    // another item keeps it.
    if (record && record->item == this)
        record->item = nullptr;
}

namespace {

int LinkCount(vkItem* item)
{
    qzList* links = item->GetLinks();
    return links ? links->Number() : 0;
}

}  // namespace

void vkDiagramItem::OnAddLink(vkLink*)
{
    vkImageRecord* record = image ? (vkImageRecord*)image->GetClientData() : nullptr;
    // Expects the new link to be in the list already: a count of 1 means it is the first, and at 2
    // or more the highlight is already on.
    if (record && LinkCount(this) == 1)
        SetLinkedHighlight(record, TRUE);
}

void vkDiagramItem::OnRemoveLink(vkLink*)
{
    vkImageRecord* record = image ? (vkImageRecord*)image->GetClientData() : nullptr;
    // Expects the link to have left the list: going from 2 to 1 keeps the highlight, and only 0
    // removes it.
    if (record && LinkCount(this) == 0)
        SetLinkedHighlight(record, FALSE);
}

void vkDiagramItem::OnSelect(int selected)
{
    vkImageRecord* record = image ? (vkImageRecord*)image->GetClientData() : nullptr;
    vkCard* owner = record ? record->GetCard() : nullptr;
    // The frame is needed for its menu bar, so a card without one has no commands to update.
    if (!owner || !owner->IsKindOf(QZ_CLASSINFO(vkDiagramCard)) || !owner->GetFrame())
        return;
    vkDiagramCard* diagram = (vkDiagramCard*)owner;
    // Counting stops past the answer: selecting thousands of images must not count them each time.
    if (CountSelectedDiagramItems(diagram, 2) == (selected ? 1 : 0))
        diagram->UpdateEditMenu(owner->GetFrame()->GetMenuBar(), selected);
}

int CountSelectedDiagramItems(vkDiagramCard* card, int limit)
{
    int count = 0;
    // The selection is shared by all cards, so items of other kinds and cards are walked past
    // without counting towards the limit.
    for (qzNode* node = ItemSelection.First(); node && count < limit; node = node->Next()) {
        vkItem* item = (vkItem*)node->Data();
        if (!item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)))
            continue;
        CanvasObject* image = ((vkDiagramItem*)item)->GetImage();
        vkImageRecord* record = image ? (vkImageRecord*)image->GetClientData() : nullptr;
        if (record && record->GetCard() == card)
            ++count;
    }
    return count;
}

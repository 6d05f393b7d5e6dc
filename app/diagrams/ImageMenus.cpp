/*
 * Builds three popup menus, for node, arc and junction images, and carries out the commands picked
 * from them. The menus are shared by all images: opening one stores the image record in its client
 * data, and the command callback reads the record back from there to find the shape, item and card
 * to work on. BuildImagePopupMenus must therefore run before a menu can appear; until then, and
 * after FreeImagePopupMenus, a popup request does nothing. Node and arc menus run the same
 * commands, while the junction menu only turns the shape.
 */
#include "app/diagrams/ImageMenus.h"

#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/Items.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzEvent.h"
#include "graphics/qzCanvasDC.h"
#include "shapes/CanvasObject.h"
#include "windows/qzMenu.h"

namespace {

qzMenu* nodeImageMenu = nullptr;
qzMenu* arcImageMenu = nullptr;
qzMenu* junctionMenu = nullptr;

// The diagram canvas's pixels per scroll unit.
const int scrollUnit = 20;

// The three link commands must stay consecutive and in this order, because RunImageCommand
// subtracts LINK_TO_SELECTION to get the action number: 2, 3 and 4 become 0, 1 and 2.
enum {
    EDIT_ATTRIBUTES = 1,
    LINK_TO_SELECTION = 2,
    LINK_TO_NEW_CARD = 3,
    UNLINK_ITEM = 4,
    DELETE_IMAGE = 5,
    NEW_EXPANSION = 6
};

qzMenu* MakeImageMenu(qzFunction callback)
{
    qzMenu* menu = new qzMenu(nullptr, callback);
    menu->Append(EDIT_ATTRIBUTES, "Edit attributes");
    menu->Append(LINK_TO_SELECTION, "Hyperlink to selection");
    menu->Append(LINK_TO_NEW_CARD, "Hyperlink to new card");
    menu->Append(NEW_EXPANSION, "New expansion");
    menu->Append(UNLINK_ITEM, "Unlink item");
    menu->Append(DELETE_IMAGE, "Delete image");
    return menu;
}

// Gives null for a null record, a record without a card, or a card that is not a diagram card; the
// class check is what makes the downcast valid.
vkDiagramCard* CardOf(vkImageRecord* record)
{
    vkCard* card = record ? record->GetCard() : nullptr;
    return card && card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)) ? (vkDiagramCard*)card : nullptr;
}

void Popup(qzMenu* menu, vkImageRecord* record, float x, float y)
{
    vkDiagramCard* card = CardOf(record);
    vkDiagramCanvas* canvas = card ? card->GetDiagramCanvas() : nullptr;
    if (!menu || !canvas)
        return;
    // Replaces the record left by the previous popup. The menu holds a bare pointer and does not
    // own the record.
    menu->SetClientData((intptr_t)record);
    int scrollX = 0, scrollY = 0;
    canvas->ViewStart(&scrollX, &scrollY);
    float deviceX = x, deviceY = y;
    if (qzCanvasDC* dc = canvas->GetDC()) {
        // The scroll offset is taken off before the conversion: with x at 500 and the view
        // starting at unit 10, 500 - 10 * 20 = 300 is converted. Without a DC the coordinates go
        // through unchanged.
        deviceX = (float)dc->LogicalToDeviceX(x - scrollX * scrollUnit);
        deviceY = (float)dc->LogicalToDeviceY(y - scrollY * scrollUnit);
    }
    canvas->PopupMenu(menu, deviceX, deviceY);
}

// The six commands of the node and arc menus.
void RunImageCommand(qzWindow& menu, int command)
{
    vkImageRecord* record = (vkImageRecord*)menu.GetClientData();
    if (!record)
        return;
    vkDiagramCard* card = CardOf(record);
    CanvasObject* image = record->shape;
    vkItem* item = record->item;
    switch (command) {
    case EDIT_ATTRIBUTES:
        // Attributes can be edited without a diagram card; the editor then gets a null parent
        // window.
        if (record->object)
            record->object->EditAttributes(card ? (qzWindow*)card->GetFrame() : nullptr);
        break;
    case LINK_TO_SELECTION:
    case LINK_TO_NEW_CARD:
    case UNLINK_ITEM:
        // The same link commands as a block's action menu, each marking the card modified.
        if (item && card)
            RunBlockLinkAction(card, item, command - LINK_TO_SELECTION, [record, item] { return record->item == item; });
        break;
    case DELETE_IMAGE:
        if (card && image) {
            // Marked first: the card may still refuse (an image with an expansion card).
            card->SetModified(1);
            image->Select(FALSE);
            card->DeleteImage(image, 0);
            card->Redraw();
        }
        break;
    case NEW_EXPANSION:
        if (item && card && image)
            card->CreateExpansion(image, nullptr);
        break;
    default:
        break;
    }
}

}  // namespace

void BuildImagePopupMenus()
{
    // The node menu stands for all three, so a repeated call neither leaks nor duplicates them.
    // Freeing resets the pointers to null, which allows building again.
    if (nodeImageMenu)
        return;
    nodeImageMenu = MakeImageMenu(OnNodeImageMenuCommand);
    arcImageMenu = MakeImageMenu(OnArcImageMenuCommand);
    junctionMenu = new qzMenu(nullptr, OnJunctionMenuCommand);
    junctionMenu->Append(1, "Face east");
    junctionMenu->Append(2, "Face south");
    junctionMenu->Append(3, "Face west");
    junctionMenu->Append(4, "Face north");
}

void FreeImagePopupMenus()
{
    for (qzMenu** menu : {&nodeImageMenu, &arcImageMenu, &junctionMenu}) {
        delete *menu;
        *menu = nullptr;
    }
}

qzMenu* GetNodeImageMenu() { return nodeImageMenu; }
qzMenu* GetArcImageMenu() { return arcImageMenu; }
qzMenu* GetJunctionMenu() { return junctionMenu; }

void PopupNodeMenu(vkImageRecord* record, float x, float y) { Popup(nodeImageMenu, record, x, y); }
void PopupArcMenu(vkImageRecord* record, float x, float y) { Popup(arcImageMenu, record, x, y); }
void PopupJunctionMenu(vkImageRecord* record, float x, float y) { Popup(junctionMenu, record, x, y); }

void OnNodeImageMenuCommand(qzWindow& menu, qzCommandEvent& event) { RunImageCommand(menu, event.commandInt); }
void OnArcImageMenuCommand(qzWindow& menu, qzCommandEvent& event) { RunImageCommand(menu, event.commandInt); }

void OnJunctionMenuCommand(qzWindow& menu, qzCommandEvent& event)
{
    vkImageRecord* record = (vkImageRecord*)menu.GetClientData();
    CanvasObject* junction = record ? record->shape : nullptr;
    int command = event.commandInt;
    if (!junction || command < 1 || command > 4)
        return;
    // The angle is absolute: choosing a direction twice turns nothing further.
    const float pi = 3.1415927f;
    // Erased while the shape still has its old angle; the Move to its own position then leaves it
    // where it was.
    junction->Erase();
    // Commands 1 to 4 give 0, pi/2, pi and 3pi/2, so "Face west", command 3, is (3 - 1) * pi / 2 =
    // pi.
    junction->Rotate(0, 0, (command - 1) * pi / 2);
    junction->Move(junction->GetX(), junction->GetY(), TRUE);
    // The facing is kept in the diagram file.
    if (vkDiagramCard* card = CardOf(record))
        card->SetModified(1);
}

/*
 * Lets scripts drive diagram cards by id: creating, loading, saving, exporting, editing, laying
 * out and walking them. A clips wrapper checks and reads the arguments, then calls a Morva
 * function, which finds the card, shows it first where the work needs that, and calls the card or
 * its canvas. Objects are looked up on the root card of a hierarchy but images on their own card,
 * which shapes the lookups and walks here. Walks keep their place in file-wide variables between a
 * "first" call and its "next" calls. Showing a card or loading a file can delete it, so pointers
 * are renewed after such steps.
 */
#include "app/scriptapi/DiagramCardScriptFunctions.h"

#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramClipboard.h"
#include "app/diagrams/DiagramObject.h"
#include "app/diagrams/ExpansionCard.h"
#include "app/scriptapi/CardScriptFunctions.h"
#include "app/scriptapi/DiagramPaletteScriptFunctions.h"
#include "app/scriptapi/RtfPictures.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "shapes/CanvasObject.h"
#include "windows/qzMenu.h"
#include "scripthost/ClipsEngine.h"

#include <vector>

namespace {

// The diagram card of the id, if it is still there (showing a card can fail and delete it).
vkDiagramCard* DiagramCardStillThere(long id)
{
    // Works from the id because a pointer kept from before may dangle. The kind is tested before
    // the cast, as the lookup by id alone does not ask for a diagram card.
    vkCard* card = CardStillThere(id);
    return card && IsObjectKindOf(card->kindCode, vkKIND_DIAGRAM_CARD) ? (vkDiagramCard*)card : nullptr;
}

// The image record travels as the shape's client data. A null shape gives a null record, so
// callers need to test just the record.
vkImageRecord* RecordOf(CanvasObject* shape) { return shape ? (vkImageRecord*)shape->GetClientData() : nullptr; }

// The card's canvas when it is shown in a frame; null otherwise.
vkDiagramCanvas* ShownCanvas(vkDiagramCard* card)
{
    // The frame is asked first. Callers that get null keep their setting in the card's fields or
    // give up; none of them opens the card for it.
    return card->GetFrame() ? card->GetDiagramCanvas() : nullptr;
}

// One walk of each sort serves all cards. A script may nest an arc image walk inside a node image
// walk, but starting a node image walk on a second card drops the one on the first.
ScriptIdWalk nodeImageWalk, arcImageWalk, nodeObjectWalk, arcObjectWalk, descendantWalk;

// The ids of the card's images of one kind (node 1, arc 2): of every object of the root's list,
// or of the object given; with selectedOnly, of the selected items in the order they were chosen.
std::vector<long> ImageIds(vkDiagramCard* card, int imageKind, vkDiagramObject* object, int selectedOnly)
{
    std::vector<long> ids;
    // Any value other than 0 takes this branch. If A, B and C were chosen in that order, the list
    // holds C, B, A, and reading it from the back gives the ids of A, B, C.
    if (selectedOnly) {
        // The selection holds the most recent item first.
        for (qzNode* node = ItemSelection.Last(); node; node = node->Previous()) {
            vkItem* item = (vkItem*)node->Data();
            // The selection can hold items that are not diagram items, and those have no image to
            // ask for.
            if (!item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)))
                continue;
            CanvasObject* image = ((vkDiagramItem*)item)->GetImage();
            vkImageRecord* record = RecordOf(image);
            // The selection is shared by the cards, so an image counts only if its record names
            // this card and the wanted kind. A given object narrows it further to that object's
            // own images.
            if (record && record->kind == imageKind && record->card == card && (!object || record->object == object))
                ids.push_back(image->GetId());
        }
        return ids;
    }
    // The objects hang on the root card, while one object may have images on several cards of the
    // hierarchy. The walk therefore starts at the root and keeps the images whose record names the
    // card asked for.
    vkDiagramCard* root = card->FindRootCard();
    qzList& objects = imageKind == vkIMAGE_NODE ? root->GetNodeObjects() : root->GetArcObjects();
    for (qzNode* node = objects.First(); node; node = node->Next()) {
        vkDiagramObject* each = (vkDiagramObject*)node->Data();
        // With an object given, the others are passed over, and its images still come in their
        // list order.
        if (object && each != object)
            continue;
        for (qzNode* i = each->GetImages().First(); i; i = i->Next()) {
            CanvasObject* image = (CanvasObject*)i->Data();
            vkImageRecord* record = RecordOf(image);
            if (record && record->card == card)
                ids.push_back(image->GetId());
        }
    }
    return ids;
}

// Starts either image walk. An object id of 0 or less means no restriction to one object. When the
// card or the object is not found the answer is -1 and the walk is not touched, so an earlier walk
// can still be continued.
long FirstImage(ScriptIdWalk& walk, const char* implementation, int32_t cardId, long objectId, int selectedOnly,
                int imageKind)
{
    vkDiagramCard* card = FindDiagramCardOrSay(implementation, cardId);
    if (!card)
        return -1;
    vkDiagramObject* object = nullptr;
    if (objectId > 0) {
        bool node = imageKind == vkIMAGE_NODE;
        // The kind has to fit the walk: a node image walk looks for a node object, so the id of an
        // arc object ends in the "node object" line.
        object = LookUpObject(card, objectId, node ? vkKIND_DIAGRAM_NODE : vkKIND_DIAGRAM_ARC);
        if (!object) {
            WriteCouldNotFind(implementation, node ? "node object " : "arc object ", objectId);
            return -1;
        }
    }
    // The ids are gathered completely before the walk starts, so later calls need neither the card
    // nor its lists.
    return walk.Start(ImageIds(card, imageKind, object, selectedOnly));
}

// Objects are listed from the root, so every card of one hierarchy gives the same walk, whichever
// card's id is passed.
long FirstObject(ScriptIdWalk& walk, const char* implementation, int32_t cardId, bool nodes)
{
    vkDiagramCard* card = FindDiagramCardOrSay(implementation, cardId);
    if (!card)
        return -1;
    vkDiagramCard* root = card->FindRootCard();
    return walk.StartOver<vkDiagramObject>(nodes ? &root->GetNodeObjects() : &root->GetArcObjects());
}

// The first "Expansion" link arriving at one of the card's items, in item and link order.
vkLink* ArrivingExpansion(vkDiagramCard* card, bool needsImage)
{
    // Both the item list and an item's link list may be null; each loop then runs zero times and
    // the result is null.
    qzList* items = card->GetItems();
    for (qzNode* i = items ? items->First() : nullptr; i; i = i->Next()) {
        vkItem* item = (vkItem*)i->Data();
        qzList* links = item->GetLinks();
        for (qzNode* l = links ? links->First() : nullptr; l; l = l->Next()) {
            vkLink* link = (vkLink*)l->Data();
            // An item's links include those that leave it. Without the test on the target item, an
            // expansion going out from this card would be taken for one that arrives, and a child
            // would be reported as the parent.
            if (link->GetToItem() != item || !link->HasKind("Expansion"))
                continue;
            vkItem* from = link->GetFromItem();
            if (!needsImage)
                return link;
            // A link whose source has no image does not end the search; later links are still
            // tried. Callers that pass true depend on this, since they use the source item and its
            // image without testing them again.
            if (from && from->IsKindOf(QZ_CLASSINFO(vkDiagramItem)) && ((vkDiagramItem*)from)->GetImage())
                return link;
        }
    }
    return nullptr;
}

}  // namespace

// ---- What the diagram families share ----

// A card busy in an outer evaluation (being shown, or its hierarchy's diagram being read) is
// refused with the busy line.
bool DiagramCardBusyOrSay(const char* implementation, vkDiagramCard* card)
{
    // The card is tested first, then its root. The second test is reached only when the first does
    // not refuse, so one call does not complain about both.
    return CardBusyOrSay(implementation, card) || CardBusyOrSay(implementation, card->FindRootCard());
}

// The usual entry for the functions below. Null means that the card was not found or is busy, and
// that the helper has dealt with the error line, so callers just return their failure value.
vkDiagramCard* FindDiagramCardOrSay(const char* implementation, int32_t cardId)
{
    vkDiagramCard* card = (vkDiagramCard*)FindCardOfKindOrSay(implementation, cardId, vkKIND_DIAGRAM_CARD);
    return card && !DiagramCardBusyOrSay(implementation, card) ? card : nullptr;
}

// Callers must go on with the returned pointer. After a null result the pointer they passed in may
// belong to a deleted card and must not be used, not even to read its id.
vkDiagramCard* OpenDiagramCard(vkDiagramCard* card)
{
    // A card whose file could not be read has been reported and deleted.
    return card && OpenedFrame(card, TRUE) ? card : nullptr;
}

CanvasObject* LookUpImage(vkDiagramCard* card, long imageId, int kind)
{
    // Checked before the casts below, which would otherwise cut a large id down to a different
    // one: where long has 64 bits, 4294967301 would become 5 and find image 5.
    if (!card || imageId < INT32_MIN || imageId > INT32_MAX)
        return nullptr;
    return (CanvasObject*)MorvaFindObject((int32_t)card->GetId(), (int32_t)imageId, kind);
}

vkDiagramObject* LookUpObject(vkDiagramCard* card, long objectId, int kind)
{
    if (!card || objectId < INT32_MIN || objectId > INT32_MAX)
        return nullptr;
    // Searches the root card, because that is where the objects of a hierarchy are kept.
    // LookUpImage in contrast searches the card it is given.
    return (vkDiagramObject*)MorvaFindObject((int32_t)card->FindRootCard()->GetId(), (int32_t)objectId, kind);
}

// ---- Creation and hierarchy ----

long MorvaDiagramCardCreate(int32_t parentId, const char* typeName, int iconic, int x, int y, int width, int height)
{
    // Refused before the pending type is set, so that nothing has to be undone.
    if (!typeName)
        return -1;
    // The card takes this type without asking; an unknown type makes its creation fail.
    SetPendingType(&PendingDiagramType, typeName);
    // A parent id below 1 is passed on as 0, so a script's -1 and 0 mean the same.
    long id = CreateCardForScript(parentId >= 1 ? parentId : 0, "Diagram card", iconic, x, y, width, height,
                                  "Error in MorvaDiagramCardCreate: could not create new diagram card\n");
    // Cleared whether or not the creation worked. Left in place, the type would be taken without
    // asking by the next diagram card created, even one made by the user.
    SetPendingType(&PendingDiagramType, nullptr);
    return id;
}

long MorvaDiagramCardCreateExpansion(int32_t cardId, long imageId)
{
    // Found directly instead of through FindDiagramCardOrSay, so that the error line can speak of
    // the parent card. Ids of 0 or less are turned away before the lookup.
    vkDiagramCard* card = cardId > 0 ? (vkDiagramCard*)MorvaFindObject(cardId, -1, vkKIND_DIAGRAM_CARD) : nullptr;
    if (!card) {
        WriteCouldNotFind("MorvaDiagramCardCreateExpansion", "parent card ", cardId);
        return -1;
    }
    CanvasObject* image = nullptr;
    // A negative image id asks for an expansion without an image, and null is passed on. An id of
    // 0 or more must be found, otherwise the call fails and no expansion is made.
    if (imageId >= 0) {
        image = LookUpImage(card, imageId, vkKIND_DIAGRAM_IMAGE);
        if (!image) {
            WriteCouldNotFind("MorvaDiagramCardCreateExpansion", "image ", imageId);
            return -1;
        }
    }
    vkDiagramCard* expansion = card->CreateExpansion(image, nullptr);
    return expansion ? expansion->GetId() : -1;
}

long MorvaDiagramCardFindRoot(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardFindRoot", cardId);
    return card ? card->FindRootCard()->GetId() : -1;
}

long MorvaDiagramCardGetParentCard(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardGetParentCard", cardId);
    // Any arriving expansion will do here, even one whose source has no image. A root card has no
    // such link and gives -1 without an error line.
    vkLink* link = card ? ArrivingExpansion(card, false) : nullptr;
    vkItem* from = link ? link->GetFromItem() : nullptr;
    return from && from->card ? from->card->GetId() : -1;
}

long MorvaDiagramCardGetParentImage(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardGetParentImage", cardId);
    // Asks for a link whose source has an image, so this may be a different link from the one
    // MorvaDiagramCardGetParentCard uses. If the first arriving link has no image and the second
    // has one, the parent card comes from the first and the image from the second.
    vkLink* link = card ? ArrivingExpansion(card, true) : nullptr;
    // No tests are needed on the way to the image: with true passed above, a link is returned only
    // if its source is a diagram item with an image.
    return link ? ((vkDiagramItem*)link->GetFromItem())->GetImage()->GetId() : -1;
}

// ---- Files ----

long MorvaDiagramCardLoadFile(int32_t cardId, const char* fileName)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardLoadFile", cardId);
    // The order matters: a missing file name returns before the card is shown, and the assignment
    // replaces the pointer with what is left after showing it.
    if (!card || !fileName || !(card = OpenDiagramCard(card)))
        return 0;
    // Kept because the pointer cannot be trusted after the read; the card is found again through
    // this id.
    long id = card->GetId();
    // A card that holds a diagram has it replaced, as "Open" does: read on top, the file's ids
    // would clash with those the card holds already.
    qzList* shapes = card->GetShapes();
    // The second argument asks for replacement. It is false for a card with no shape list or an
    // empty one, and true as soon as there is one shape.
    int loaded = card->ReadDiagramNamed(fileName, shapes && shapes->Number() > 0);
    // The "LoadDiagram" handler may have deleted the card.
    card = DiagramCardStillThere(id);
    // Paints only after a result of 1, and only if the card and its canvas still exist. The result
    // itself goes back to the script unchanged, even if the card is gone.
    if (loaded == 1 && card && card->GetDiagramCanvas())
        card->GetDiagramCanvas()->OnPaint();
    return loaded;
}

long MorvaDiagramCardSaveFile(int32_t cardId, const char* fileName)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardSaveFile", cardId);
    if (!card || !fileName || !(card = OpenDiagramCard(card)))
        return 0;
    // The card's own result is handed on, so a failed write shows in the return value.
    return card->SaveDiagram(fileName);
}

long MorvaDiagramCardPrintHierarchy(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardPrintHierarchy", cardId);
    if (!card)
        return 0;
    // Gives no result to pass on, so the 1 below says that the card was found and the printing was
    // run. The card is not opened here first.
    card->PrintHierarchy();
    return 1;
}

long MorvaDiagramCardSaveBitmap(int32_t cardId, const char* fileName)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardSaveBitmap", cardId);
    if (!card || !fileName || !(card = OpenDiagramCard(card)))
        return 0;
    return card->SaveBitmap(fileName);
}

long MorvaDiagramCardSaveMetafile(int32_t cardId, const char* fileName, double scale)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardSaveMetafile", cardId);
    if (!card || !fileName || !(card = OpenDiagramCard(card)))
        return 0;
    // The scale is narrowed to float, the type the card method is given. The wrapper supplies 1.0
    // when the script leaves it out.
    return card->SaveMetafile(fileName, (float)scale);
}

long MorvaConvertBitmapToRTF(const char* bitmapFile, const char* rtfFile)
{
    return ConvertBitmapToRtfFile(bitmapFile, rtfFile);
}

long MorvaConvertMetafileToRTF(const char* metafileFile, const char* rtfFile)
{
    return ConvertMetafileToRtfFile(metafileFile, rtfFile);
}

// ---- Selection and drawing ----

namespace {

// The shown card of the id, or the card line (implementation named) and null.
vkDiagramCard* OpenedOrSay(const char* implementation, int32_t cardId)
{
    // The first lookup does not show the card. The busy test has to come between it and the lookup
    // below, because showing a card that is already being shown is what the test prevents.
    vkCard* found = FindCardOfKindOrSay(implementation, cardId, vkKIND_DIAGRAM_CARD);
    if (!found || DiagramCardBusyOrSay(implementation, (vkDiagramCard*)found))
        return nullptr;
    // TRUE asks for the card to be shown. The lookup is repeated by id, so the pointer used from
    // here on is the one that comes out of the showing.
    return (vkDiagramCard*)FindOpenCardOfKind(implementation, cardId, vkKIND_DIAGRAM_CARD, TRUE);
}

// The operation on the card, opened first; 1, or 0 when the card is missing or cannot be shown.
template <class Operation>
long OnOpenedCard(const char* implementation, int32_t cardId, Operation operation)
{
    vkDiagramCard* card = OpenedOrSay(implementation, cardId);
    if (!card)
        return 0;
    // The card is not touched after the operation, and the 1 reports that the operation ran, not
    // what it changed.
    operation(card);
    return 1;
}

}  // namespace

long MorvaCardSelectAll(int32_t cardId)
{
    // With nothing on the card to select, the answer is still 1; 0 is kept for a card that is
    // missing, busy or cannot be shown.
    return OnOpenedCard("MorvaCardSelectAll", cardId, [](vkDiagramCard* card) { card->SelectAll(); });
}

long MorvaCardDeselectAll(int32_t cardId)
{
    return OnOpenedCard("MorvaCardDeselectAll", cardId, [](vkDiagramCard* card) { card->DeselectAll(); });
}

long MorvaDiagramCardDeleteAllImages(int32_t cardId)
{
    return OnOpenedCard("MorvaDiagramCardDeleteAllImages", cardId,
                        [](vkDiagramCard* card) { card->DeleteAllImages(); });
}

// The clipboard operations mark the hierarchy modified, a copy too.
long MorvaDiagramCardCopy(int32_t cardId)
{
    return OnOpenedCard("MorvaDiagramCardCopy", cardId, [](vkDiagramCard* card) {
        // Copies go to the one shared clipboard, so a diagram copied from one card can be pasted
        // into another with MorvaDiagramCardPaste.
        card->Copy(DiagramClipboard);
        card->SetModified(1);
    });
}

long MorvaDiagramCardCut(int32_t cardId)
{
    return OnOpenedCard("MorvaDiagramCardCut", cardId, [](vkDiagramCard* card) {
        card->Cut(DiagramClipboard);
        card->SetModified(1);
    });
}

long MorvaDiagramCardPaste(int32_t cardId)
{
    vkDiagramCard* card = OpenedOrSay("MorvaDiagramCardPaste", cardId);
    // Paste can fail, and its result decides here, which is why this does not go through
    // OnOpenedCard as copy and cut do. After a failed paste the hierarchy is not marked modified.
    if (!card || !card->Paste(DiagramClipboard))
        return 0;
    card->SetModified(1);
    return 1;
}

long MorvaDiagramCardClearCanvas(int32_t cardId)
{
    vkDiagramCard* card = OpenedOrSay("MorvaDiagramCardClearCanvas", cardId);
    // One null covers both a card that could not be had and a card without a canvas; both answer
    // 0.
    vkDiagramCanvas* canvas = card ? card->GetDiagramCanvas() : nullptr;
    if (!canvas)
        return 0;
    // Works on the canvas alone. MorvaDiagramCardDeleteAllImages is the function that goes through
    // the card.
    canvas->Clear();
    return 1;
}

long MorvaDiagramCardRedraw(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardRedraw", cardId);
    if (!card)
        return 0;
    card = OpenDiagramCard(card);
    vkDiagramCanvas* canvas = card ? card->GetDiagramCanvas() : nullptr;
    // Reached both when showing the card failed and when the shown card has no canvas, so either
    // case gives the line. A missing or busy card has already returned above without it.
    if (!canvas) {
        scriptErrorStream << "Error in MorvaDiagramCardRedraw: canvas not displayed.\n";
        return 0;
    }
    canvas->Redraw();
    return 1;
}

long MorvaDiagramCardPopupMenu(int32_t cardId, long menuId, double x, double y)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardPopupMenu", cardId);
    if (!card)
        return 0;
    // Menus are found in the script object table, not among the cards. The class is asked for as
    // well, so the id of another script object ends in the error line instead of a wrong cast.
    qzMenu* menu = (qzMenu*)FindScriptObjectOfClass(menuId, QZ_CLASSINFO(qzMenu));
    if (!menu) {
        scriptErrorStream << "Error in MorvaDiagramCardPopupMenu: could not find menu " << menuId << "\n";
        return 0;
    }
    // A card that is not shown is not opened for the menu; the call answers 0.
    vkDiagramCanvas* canvas = ShownCanvas(card);
    if (!canvas)
        return 0;
    int unitsX = 0, unitsY = 0;
    canvas->ViewStart(&unitsX, &unitsY);
    // The 20s hold only as long as the call below does not overwrite them.
    int pixelsX = 20, pixelsY = 20;
    canvas->GetScrollPixelsPerUnit(&pixelsX, &pixelsY);
    qzCanvasDC* context = canvas->GetDC();
    // The scrolled distance is taken off before the conversion to device units. With the view
    // starting at unit 3 and 20 pixels a unit, x = 100 becomes 100 - 60 = 40, and that 40 is
    // converted. The vertical position is treated the same way with its own unit size.
    float deviceX = (float)context->LogicalToDeviceX((float)(x - (double)pixelsX * unitsX));
    float deviceY = (float)context->LogicalToDeviceY((float)(y - (double)pixelsY * unitsY));
    canvas->PopupMenu(menu, deviceX, deviceY);
    return 1;
}

// ---- Walks ----

long MorvaDiagramCardGetFirstNodeImage(int32_t cardId, long objectId, int selectedOnly)
{
    return FirstImage(nodeImageWalk, "MorvaDiagramCardGetFirstNodeImage", cardId, objectId, selectedOnly,
                      vkIMAGE_NODE);
}

// Takes no card id: it goes on with the last node image walk that was started, on whichever card
// that was.
long MorvaDiagramCardGetNextNodeImage() { return nodeImageWalk.Next(); }

long MorvaDiagramCardGetFirstArcImage(int32_t cardId, long objectId, int selectedOnly)
{
    return FirstImage(arcImageWalk, "MorvaDiagramCardGetFirstArcImage", cardId, objectId, selectedOnly, vkIMAGE_ARC);
}

// Independent of the node image walk, so a script can alternate between the two "next" functions
// without losing its place in either.
long MorvaDiagramCardGetNextArcImage() { return arcImageWalk.Next(); }

long MorvaDiagramCardGetFirstNodeObject(int32_t cardId)
{
    // Objects are walked for the whole hierarchy. To learn which of them appear on this card, a
    // script has to walk the card's images instead.
    return FirstObject(nodeObjectWalk, "MorvaDiagramCardGetFirstNodeObject", cardId, true);
}

long MorvaDiagramCardGetNextNodeObject() { return nodeObjectWalk.Next(); }

long MorvaDiagramCardGetFirstArcObject(int32_t cardId)
{
    return FirstObject(arcObjectWalk, "MorvaDiagramCardGetFirstArcObject", cardId, false);
}

long MorvaDiagramCardGetNextArcObject() { return arcObjectWalk.Next(); }

long MorvaDiagramCardGetFirstDescendant(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardGetFirstDescendant", cardId);
    if (!card)
        return -1;
    // This list ends with the function while the walk goes on, so the walk has to take what it
    // needs from it inside StartOver.
    qzList cards;
    card->GetExpansionCards(&cards, TRUE);
    return descendantWalk.StartOver<vkCard>(&cards);
}

long MorvaDiagramCardGetNextDescendant() { return descendantWalk.Next(); }

// ---- Layout, grid, scale and print size ----

long MorvaDiagramCardLayoutTree(int32_t cardId, long rootImageId, int orientation)
{
    vkDiagramCard* card = OpenedOrSay("MorvaDiagramCardLayoutTree", cardId);
    if (!card)
        return 0;
    // Looked up after the card has been opened, since opening may read the card's file and so
    // change which images exist. The root has to be an image of this very card.
    CanvasObject* root = LookUpImage(card, rootImageId, vkKIND_DIAGRAM_IMAGE);
    if (!root) {
        WriteCouldNotFind("MorvaDiagramCardLayoutTree", "root image ", rootImageId);
        return 0;
    }
    // The image is tested first, so a call with both a wrong image and no canvas reports the
    // image.
    if (!card->GetDiagramCanvas()) {
        scriptErrorStream << "Error in MorvaDiagramCardLayoutTree: canvas not displayed\n";
        return 0;
    }
    card->LayoutTree(root, orientation);
    return 1;
}

long MorvaDiagramCardLayoutGraph(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardLayoutGraph", cardId);
    if (!card)
        return 0;
    // Opened here rather than through OpenedOrSay, so that a card that cannot be shown also gets
    // the "canvas not displayed" line.
    card = OpenDiagramCard(card);
    if (!card || !card->GetDiagramCanvas()) {
        scriptErrorStream << "Error in MorvaDiagramCardLayoutGraph: canvas not displayed\n";
        return 0;
    }
    card->LayoutGraph();
    return 1;
}

long MorvaDiagramCardSetLayoutParameters(int32_t cardId, double left, double top, double width, double height,
                                         double spacingX, double spacingY)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardSetLayoutParameters", cardId);
    if (!card)
        return 0;
    // The values are narrowed to float and stored as given, without a range check. Nothing is laid
    // out or redrawn by this call, and the card need not be shown.
    card->layoutMarginLeft = (float)left;
    card->layoutMarginTop = (float)top;
    card->layoutWidth = (float)width;
    card->layoutHeight = (float)height;
    card->layoutSpacingX = (float)spacingX;
    card->layoutSpacingY = (float)spacingY;
    return 1;
}

long MorvaDiagramCardSetGridSpacing(int32_t cardId, long spacing)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardSetGridSpacing", cardId);
    if (!card)
        return 0;
    // A spacing of 0 switches snapping off and stores 1.0, so the field does not hold 0. For
    // example, 10 gives snapping on and 10.0, while 0 gives snapping off and 1.0.
    card->snapToGrid = spacing != 0;
    card->gridSpacing = spacing != 0 ? (float)spacing : 1.0f;
    // A shown canvas gets the new values at once; otherwise they stay in the card's fields only.
    if (vkDiagramCanvas* canvas = ShownCanvas(card)) {
        canvas->SetSnapToGrid(card->snapToGrid ? TRUE : FALSE);
        canvas->SetGridSpacing(card->gridSpacing);
    }
    return 1;
}

long MorvaDiagramCardGetGridSpacing(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardGetGridSpacing", cardId);
    // Answers 0 while snapping is off, not the 1.0 stored in that case, so what was set reads back
    // the same. The 0 also stands for a card that was not found.
    return card && card->snapToGrid ? (long)card->gridSpacing : 0;
}

long MorvaDiagramCardSetScale(int32_t cardId, double scale)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardSetScale", cardId);
    if (!card)
        return 0;
    // Stored in the card even when it is not shown. The value is not checked, and a shown canvas
    // takes it into its drawing context below without being redrawn here.
    card->scale = (float)scale;
    vkDiagramCanvas* canvas = ShownCanvas(card);
    if (qzCanvasDC* context = canvas ? canvas->GetDC() : nullptr)
        context->SetUserScale(card->scale, card->scale);
    return 1;
}

double MorvaDiagramCardGetScale(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardGetScale", cardId);
    // The field is a float, so a scale set to 0.1 reads back as about 0.10000000149. Scripts
    // should not compare the two for equality.
    return card ? card->scale : 0.0;
}

long MorvaDiagramCardGetPrintWidth(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardGetPrintWidth", cardId);
    // The cast drops the fraction: a width of 595.8 answers 595.
    return card ? (long)card->printWidth : 0;
}

long MorvaDiagramCardGetPrintHeight(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramCardGetPrintHeight", cardId);
    return card ? (long)card->printHeight : 0;
}

// ---- Wrappers ----

namespace {

// Reads the argument without asking whether it is there, so callers must have checked the argument
// count before.
double DoubleArgument(void* env, int position) { return EnvRtnDouble(env, position); }

long clipsDiagramCardCreate(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsDiagramCardCreate", 2))
        return -1;
    // The parent and type are required. Left out, the iconic flag is 0 and each of the position
    // and size values is -1.
    return MorvaDiagramCardCreate(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2), (int)OptionalInteger(env, 3, 0),
                                  (int)OptionalInteger(env, 4, -1), (int)OptionalInteger(env, 5, -1),
                                  (int)OptionalInteger(env, 6, -1), (int)OptionalInteger(env, 7, -1));
}

long clipsDiagramCardCreateExpansion(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsDiagramCardCreateExpansion", 1))
        return -1;
    // Without a second argument the image id is -1, which the implementation takes as a request
    // for an expansion without an image.
    return MorvaDiagramCardCreateExpansion(IndexIdArgument(env, 1), OptionalInteger(env, 2, -1));
}


// The template pairs an implementation with a failure value, which should match the
// implementation's own: -1 where an id is answered, 0 otherwise. A script then sees the same
// failure whether the arguments or the card were wrong.
long clipsDiagramCardFindRoot(void* env)
{
    return OneId<MorvaDiagramCardFindRoot, -1>(env, "clipsDiagramCardFindRoot");
}
long clipsDiagramCardGetParentCard(void* env)
{
    return OneId<MorvaDiagramCardGetParentCard, -1>(env, "clipsDiagramCardGetParentCard");
}
long clipsDiagramCardGetParentImage(void* env)
{
    return OneId<MorvaDiagramCardGetParentImage, -1>(env, "clipsDiagramCardGetParentImage");
}

// The wrappers of two text arguments (or a card and a text).
long clipsDiagramCardLoadFile(void* env)
{
    return CardAndText<MorvaDiagramCardLoadFile>(env, "clipsDiagramCardLoadFile");
}

long clipsDiagramCardSaveFile(void* env)
{
    return CardAndText<MorvaDiagramCardSaveFile>(env, "clipsDiagramCardSaveFile");
}

long clipsDiagramCardPrintHierarchy(void* env)
{
    return OneId<MorvaDiagramCardPrintHierarchy, 0>(env, "clipsDiagramCardPrintHierarchy");
}

long clipsDiagramCardSaveBitmap(void* env)
{
    return CardAndText<MorvaDiagramCardSaveBitmap>(env, "clipsDiagramCardSaveBitmap");
}

long clipsDiagramCardSaveMetafile(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsDiagramCardSaveMetafile", 2))
        return 0;
    const char* file = EnvRtnLexeme(env, 2);
    // The count is tested before the third argument is read, because the scale may be left out;
    // 1.0 is used then.
    double scale = EnvRtnArgCount(env) >= 3 ? EnvRtnDouble(env, 3) : 1.0;
    return MorvaDiagramCardSaveMetafile(IndexIdArgument(env, 1), file, scale);
}

long clipsConvertBitmapToRTF(void* env)
{
    if (!ArgumentsExactly(env, "clipsConvertBitmapToRTF", 2))
        return 0;
    // These two file names are the whole argument list; no card takes part in the conversion.
    const char* from = EnvRtnLexeme(env, 1);
    return MorvaConvertBitmapToRTF(from, EnvRtnLexeme(env, 2));
}

long clipsConvertMetafileToRTF(void* env)
{
    if (!ArgumentsExactly(env, "clipsConvertMetafileToRTF", 2))
        return 0;
    const char* from = EnvRtnLexeme(env, 1);
    return MorvaConvertMetafileToRTF(from, EnvRtnLexeme(env, 2));
}

long clipsDiagramCardCopy(void* env) { return OneId<MorvaDiagramCardCopy, 0>(env, "clipsDiagramCardCopy"); }
long clipsDiagramCardCut(void* env) { return OneId<MorvaDiagramCardCut, 0>(env, "clipsDiagramCardCut"); }
long clipsDiagramCardPaste(void* env) { return OneId<MorvaDiagramCardPaste, 0>(env, "clipsDiagramCardPaste"); }
long clipsCardSelectAll(void* env) { return OneId<MorvaCardSelectAll, 0>(env, "clipsCardSelectAll"); }
long clipsCardDeselectAll(void* env) { return OneId<MorvaCardDeselectAll, 0>(env, "clipsCardDeselectAll"); }
long clipsDiagramCardDeleteAllImages(void* env)
{
    return OneId<MorvaDiagramCardDeleteAllImages, 0>(env, "clipsDiagramCardDeleteAllImages");
}
long clipsDiagramCardClearCanvas(void* env)
{
    return OneId<MorvaDiagramCardClearCanvas, 0>(env, "clipsDiagramCardClearCanvas");
}
long clipsDiagramCardRedraw(void* env) { return OneId<MorvaDiagramCardRedraw, 0>(env, "clipsDiagramCardRedraw"); }

long clipsDiagramCardPopupMenu(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramCardPopupMenu", 4))
        return 0;
    // The two ids are read by different helpers because they belong to different tables: the
    // card's index ids and the script objects' ids.
    return MorvaDiagramCardPopupMenu(IndexIdArgument(env, 1), ScriptIdArgument(env, 2), DoubleArgument(env, 3),
                                     DoubleArgument(env, 4));
}

long clipsDiagramCardGetFirstNodeImage(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsDiagramCardGetFirstNodeImage", 1))
        return -1;
    // The defaults of 0 mean images of all objects and no restriction to the selection. To ask for
    // the selected images of all objects, a script passes 0 as the second argument and 1 as the
    // third.
    return MorvaDiagramCardGetFirstNodeImage(IndexIdArgument(env, 1), OptionalInteger(env, 2, 0),
                                             (int)OptionalInteger(env, 3, 0));
}

long clipsDiagramCardGetFirstArcImage(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsDiagramCardGetFirstArcImage", 1))
        return -1;
    return MorvaDiagramCardGetFirstArcImage(IndexIdArgument(env, 1), OptionalInteger(env, 2, 0),
                                            (int)OptionalInteger(env, 3, 0));
}

// The "next" wrappers take no argument.

long clipsDiagramCardGetNextNodeImage(void* env)
{
    return NoArgument<MorvaDiagramCardGetNextNodeImage>(env, "clipsDiagramCardGetNextNodeImage");
}
long clipsDiagramCardGetNextArcImage(void* env)
{
    return NoArgument<MorvaDiagramCardGetNextArcImage>(env, "clipsDiagramCardGetNextArcImage");
}
// The "first" object wrappers take just the card id; unlike the image walks they offer no object
// or selection filter.
long clipsDiagramCardGetFirstNodeObject(void* env)
{
    return OneId<MorvaDiagramCardGetFirstNodeObject, -1>(env, "clipsDiagramCardGetFirstNodeObject");
}
long clipsDiagramCardGetNextNodeObject(void* env)
{
    return NoArgument<MorvaDiagramCardGetNextNodeObject>(env, "clipsDiagramCardGetNextNodeObject");
}
long clipsDiagramCardGetFirstArcObject(void* env)
{
    return OneId<MorvaDiagramCardGetFirstArcObject, -1>(env, "clipsDiagramCardGetFirstArcObject");
}
long clipsDiagramCardGetNextArcObject(void* env)
{
    return NoArgument<MorvaDiagramCardGetNextArcObject>(env, "clipsDiagramCardGetNextArcObject");
}
long clipsDiagramCardGetFirstDescendant(void* env)
{
    return OneId<MorvaDiagramCardGetFirstDescendant, -1>(env, "clipsDiagramCardGetFirstDescendant");
}
long clipsDiagramCardGetNextDescendant(void* env)
{
    return NoArgument<MorvaDiagramCardGetNextDescendant>(env, "clipsDiagramCardGetNextDescendant");
}

long clipsDiagramCardLayoutTree(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsDiagramCardLayoutTree", 2))
        return 0;
    // The orientation may be left out and is then 0.
    return MorvaDiagramCardLayoutTree(IndexIdArgument(env, 1), OptionalInteger(env, 2, -1),
                                      (int)OptionalInteger(env, 3, 0));
}

long clipsDiagramCardLayoutGraph(void* env)
{
    return OneId<MorvaDiagramCardLayoutGraph, 0>(env, "clipsDiagramCardLayoutGraph");
}

long clipsDiagramCardSetLayoutParameters(void* env)
{
    // All six measures must be given along with the card, since the implementation overwrites all
    // six fields and there is no value that means "keep".
    if (!ArgumentsExactly(env, "clipsDiagramCardSetLayoutParameters", 7))
        return 0;
    return MorvaDiagramCardSetLayoutParameters(IndexIdArgument(env, 1), DoubleArgument(env, 2), DoubleArgument(env, 3),
                                               DoubleArgument(env, 4), DoubleArgument(env, 5), DoubleArgument(env, 6),
                                               DoubleArgument(env, 7));
}

long clipsDiagramCardSetGridSpacing(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramCardSetGridSpacing", 2))
        return 0;
    return MorvaDiagramCardSetGridSpacing(IndexIdArgument(env, 1), OptionalInteger(env, 2, 0));
}

long clipsDiagramCardGetGridSpacing(void* env)
{
    return OneId<MorvaDiagramCardGetGridSpacing, 0>(env, "clipsDiagramCardGetGridSpacing");
}

long clipsDiagramCardSetScale(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramCardSetScale", 2))
        return 0;
    return MorvaDiagramCardSetScale(IndexIdArgument(env, 1), DoubleArgument(env, 2));
}

// Written out because the result is a double. It answers 0.0 for a wrong argument count, the same
// as for a missing card.
double clipsDiagramCardGetScale(void* env)
{
    return ArgumentsExactly(env, "clipsDiagramCardGetScale", 1) ? MorvaDiagramCardGetScale(IndexIdArgument(env, 1))
                                                                 : 0.0;
}

long clipsDiagramCardGetPrintWidth(void* env)
{
    return OneId<MorvaDiagramCardGetPrintWidth, 0>(env, "clipsDiagramCardGetPrintWidth");
}
long clipsDiagramCardGetPrintHeight(void* env)
{
    return OneId<MorvaDiagramCardGetPrintHeight, 0>(env, "clipsDiagramCardGetPrintHeight");
}

// Each code must agree with the C return type of its wrapper: 'l' for long and 'd' for double,
// which here is just the scale. A mismatch would make CLIPS read the result as the wrong type.
const ScriptFunctionEntry diagramCardFunctions[] = {
    SCRIPT_FUNCTION("diagram-card-create", 'l', clipsDiagramCardCreate),
    SCRIPT_FUNCTION("diagram-card-create-expansion", 'l', clipsDiagramCardCreateExpansion),
    SCRIPT_FUNCTION("diagram-card-find-root", 'l', clipsDiagramCardFindRoot),
    SCRIPT_FUNCTION("diagram-card-get-parent-card", 'l', clipsDiagramCardGetParentCard),
    SCRIPT_FUNCTION("diagram-card-get-parent-image", 'l', clipsDiagramCardGetParentImage),
    SCRIPT_FUNCTION("diagram-card-load-file", 'l', clipsDiagramCardLoadFile),
    SCRIPT_FUNCTION("diagram-card-save-file", 'l', clipsDiagramCardSaveFile),
    SCRIPT_FUNCTION("diagram-card-print-hierarchy", 'l', clipsDiagramCardPrintHierarchy),
    SCRIPT_FUNCTION("diagram-card-save-bitmap", 'l', clipsDiagramCardSaveBitmap),
    SCRIPT_FUNCTION("diagram-card-save-metafile", 'l', clipsDiagramCardSaveMetafile),
    SCRIPT_FUNCTION("convert-bitmap-to-rtf", 'l', clipsConvertBitmapToRTF),
    SCRIPT_FUNCTION("convert-metafile-to-rtf", 'l', clipsConvertMetafileToRTF),
    SCRIPT_FUNCTION("diagram-card-copy", 'l', clipsDiagramCardCopy),
    SCRIPT_FUNCTION("diagram-card-cut", 'l', clipsDiagramCardCut),
    SCRIPT_FUNCTION("diagram-card-paste", 'l', clipsDiagramCardPaste),
    SCRIPT_FUNCTION("card-select-all", 'l', clipsCardSelectAll),
    SCRIPT_FUNCTION("card-deselect-all", 'l', clipsCardDeselectAll),
    SCRIPT_FUNCTION("diagram-card-delete-all-images", 'l', clipsDiagramCardDeleteAllImages),
    SCRIPT_FUNCTION("diagram-card-clear-canvas", 'l', clipsDiagramCardClearCanvas),
    SCRIPT_FUNCTION("diagram-card-redraw", 'l', clipsDiagramCardRedraw),
    SCRIPT_FUNCTION("diagram-card-popup-menu", 'l', clipsDiagramCardPopupMenu),
    SCRIPT_FUNCTION("diagram-card-get-first-node-image", 'l', clipsDiagramCardGetFirstNodeImage),
    SCRIPT_FUNCTION("diagram-card-get-next-node-image", 'l', clipsDiagramCardGetNextNodeImage),
    SCRIPT_FUNCTION("diagram-card-get-first-arc-image", 'l', clipsDiagramCardGetFirstArcImage),
    SCRIPT_FUNCTION("diagram-card-get-next-arc-image", 'l', clipsDiagramCardGetNextArcImage),
    SCRIPT_FUNCTION("diagram-card-get-first-node-object", 'l', clipsDiagramCardGetFirstNodeObject),
    SCRIPT_FUNCTION("diagram-card-get-next-node-object", 'l', clipsDiagramCardGetNextNodeObject),
    SCRIPT_FUNCTION("diagram-card-get-first-arc-object", 'l', clipsDiagramCardGetFirstArcObject),
    SCRIPT_FUNCTION("diagram-card-get-next-arc-object", 'l', clipsDiagramCardGetNextArcObject),
    // The shorter names of the object walks are current names too.
    SCRIPT_FUNCTION("diagram-card-get-first-node", 'l', clipsDiagramCardGetFirstNodeObject),
    SCRIPT_FUNCTION("diagram-card-get-next-node", 'l', clipsDiagramCardGetNextNodeObject),
    SCRIPT_FUNCTION("diagram-card-get-first-arc", 'l', clipsDiagramCardGetFirstArcObject),
    SCRIPT_FUNCTION("diagram-card-get-next-arc", 'l', clipsDiagramCardGetNextArcObject),
    SCRIPT_FUNCTION("diagram-card-get-first-descendant", 'l', clipsDiagramCardGetFirstDescendant),
    SCRIPT_FUNCTION("diagram-card-get-next-descendant", 'l', clipsDiagramCardGetNextDescendant),
    SCRIPT_FUNCTION("diagram-card-layout-tree", 'l', clipsDiagramCardLayoutTree),
    SCRIPT_FUNCTION("diagram-card-layout-graph", 'l', clipsDiagramCardLayoutGraph),
    SCRIPT_FUNCTION("diagram-card-set-layout-parameters", 'l', clipsDiagramCardSetLayoutParameters),
    SCRIPT_FUNCTION("diagram-card-set-grid-spacing", 'l', clipsDiagramCardSetGridSpacing),
    SCRIPT_FUNCTION("diagram-card-get-grid-spacing", 'l', clipsDiagramCardGetGridSpacing),
    SCRIPT_FUNCTION("diagram-card-set-scale", 'l', clipsDiagramCardSetScale),
    SCRIPT_FUNCTION("diagram-card-get-scale", 'd', clipsDiagramCardGetScale),
    SCRIPT_FUNCTION("diagram-card-get-print-width", 'l', clipsDiagramCardGetPrintWidth),
    SCRIPT_FUNCTION("diagram-card-get-print-height", 'l', clipsDiagramCardGetPrintHeight),
};

// Older names bound to the same wrappers, so they share walks with the current names: a walk begun
// with get-first-card-node can be continued with diagram-card-get-next-node. The two convert names
// stand in both tables with the same wrapper, so defining them again does not change what they do.
const ScriptFunctionEntry olderDiagramCardNames[] = {
    SCRIPT_FUNCTION("create-diagram-card", 'l', clipsDiagramCardCreate),
    SCRIPT_FUNCTION("create-expansion-card", 'l', clipsDiagramCardCreateExpansion),
    SCRIPT_FUNCTION("find-diagram-root", 'l', clipsDiagramCardFindRoot),
    SCRIPT_FUNCTION("load-diagram", 'l', clipsDiagramCardLoadFile),
    SCRIPT_FUNCTION("save-diagram", 'l', clipsDiagramCardSaveFile),
    SCRIPT_FUNCTION("print-hierarchy-to-files", 'l', clipsDiagramCardPrintHierarchy),
    SCRIPT_FUNCTION("diagram-save-bitmap", 'l', clipsDiagramCardSaveBitmap),
    SCRIPT_FUNCTION("diagram-save-metafile", 'l', clipsDiagramCardSaveMetafile),
    SCRIPT_FUNCTION("convert-bitmap-to-rtf", 'l', clipsConvertBitmapToRTF),
    SCRIPT_FUNCTION("convert-metafile-to-rtf", 'l', clipsConvertMetafileToRTF),
    SCRIPT_FUNCTION("deselect-all", 'l', clipsCardDeselectAll),
    SCRIPT_FUNCTION("delete-all-images", 'l', clipsDiagramCardDeleteAllImages),
    SCRIPT_FUNCTION("clear-card-canvas", 'l', clipsDiagramCardClearCanvas),
    SCRIPT_FUNCTION("redraw-diagram", 'l', clipsDiagramCardRedraw),
    SCRIPT_FUNCTION("get-first-card-node-image", 'l', clipsDiagramCardGetFirstNodeImage),
    SCRIPT_FUNCTION("get-next-card-node-image", 'l', clipsDiagramCardGetNextNodeImage),
    SCRIPT_FUNCTION("get-first-card-arc-image", 'l', clipsDiagramCardGetFirstArcImage),
    SCRIPT_FUNCTION("get-next-card-arc-image", 'l', clipsDiagramCardGetNextArcImage),
    SCRIPT_FUNCTION("get-first-card-node", 'l', clipsDiagramCardGetFirstNodeObject),
    SCRIPT_FUNCTION("get-next-card-node", 'l', clipsDiagramCardGetNextNodeObject),
    SCRIPT_FUNCTION("get-first-card-arc", 'l', clipsDiagramCardGetFirstArcObject),
    SCRIPT_FUNCTION("get-next-card-arc", 'l', clipsDiagramCardGetNextArcObject),
    SCRIPT_FUNCTION("get-first-expansion-descendant", 'l', clipsDiagramCardGetFirstDescendant),
    SCRIPT_FUNCTION("get-next-expansion-descendant", 'l', clipsDiagramCardGetNextDescendant),
    SCRIPT_FUNCTION("diagram-layout-tree", 'l', clipsDiagramCardLayoutTree),
    SCRIPT_FUNCTION("diagram-layout-graph", 'l', clipsDiagramCardLayoutGraph),
    SCRIPT_FUNCTION("diagram-set-layout-parameters", 'l', clipsDiagramCardSetLayoutParameters),
    SCRIPT_FUNCTION("get-card-print-width", 'l', clipsDiagramCardGetPrintWidth),
    SCRIPT_FUNCTION("get-card-print-height", 'l', clipsDiagramCardGetPrintHeight),
};

}  // namespace

void RegisterDiagramCardScriptFunctions()
{
    DefineScriptFunctions(diagramCardFunctions);
    // The palette functions are registered from here too, so a caller needs no separate call for
    // them.
    RegisterDiagramPaletteScriptFunctions();
    // The flag is read once, at registration, so it has to be set before this function is called;
    // changing it later adds or removes no names.
    if (CompatibilityNames)
        DefineScriptFunctions(olderDiagramCardNames);
}

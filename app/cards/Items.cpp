/*
 * Builds, moves, writes and takes down items and the links between them, keeping the structures
 * that refer to them in step. A connected link stands in LinkList, in the links list of each end
 * and, through its destination, in the ordered links of the source's card; it remembers its nodes
 * so that each can be removed without a search. Items and links enter the index object table when
 * they get an id and leave it in their destructors. Link panel refreshes can be gathered into
 * batches, so that a card with many changed links refreshes once.
 */
#include "app/cards/Items.h"

#include "app/cards/Card.h"
#include "app/cards/CardTree.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzAttributeNames.h"
#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"

#include <cstring>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkItem, qzObject)

namespace {

// Null equals nothing, not even another null.
int Same(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

// What the last item clause written in this pass carried.
char* lastTypeWritten = nullptr;
long lastCardWritten = 0;
// Needed beside lastCardWritten, whose starting 0 is also the number of an item without a card:
// the first clause must carry its card even then.
int itemWritten = 0;

// The link panels to refresh at the end of the batch, each once, in the order first asked. A card
// asked holds its place in the list (vkCard::panelPlace): a card's deletion asks for a panel at
// every link, and neither asking nor forgetting then takes a heap block or a search.
int panelBatchDepth = 0;
// A card's panelPlace is its index here plus one, and 0 means not waiting. A forgotten card leaves
// a null in its slot, so the places of the others stay right.
std::vector<vkCard*> panelsToRefresh;

}  // namespace

void BeginLinkPanelBatch() { panelBatchDepth++; }

void EndLinkPanelBatch()
{
    if (panelBatchDepth > 0 && --panelBatchDepth > 0)
        return;
    // A refresh may ask again, for a batch of its own: the cards are taken out of the list first.
    std::vector<vkCard*> cards;
    cards.swap(panelsToRefresh);
    // Every place is reset before the first refresh, so a card asked for again in a batch opened
    // during a refresh enters the new list instead of passing for one still waiting.
    for (vkCard* card : cards)
        if (card)
            card->panelPlace = 0;
    for (vkCard* card : cards)
        if (card)
            card->RefreshLinkPanel();
    // The list's room serves the next batch.
    if (panelsToRefresh.empty()) {
        cards.clear();
        cards.swap(panelsToRefresh);
    }
}

void RefreshLinkPanelOf(vkCard* card)
{
    if (!card)
        return;
    if (panelBatchDepth == 0) {
        card->RefreshLinkPanel();
    } else if (card->panelPlace == 0) {
        panelsToRefresh.push_back(card);
        card->panelPlace = panelsToRefresh.size();
    }
}

void ForgetLinkPanelRefresh(vkCard* card)
{
    if (card->panelPlace == 0)
        return;
    panelsToRefresh[card->panelPlace - 1] = nullptr;
    card->panelPlace = 0;
}

void ReplaceOwnedText(char*& field, const char* text)
{
    // Giving a field its own text must not free the text before it is copied.
    if (field == text)
        return;
    delete[] field;
    field = text ? qzCopyString(text) : nullptr;
}

// ---- Items ----

vkItem::vkItem() = default;

vkItem::~vkItem()
{
    delete[] label;
    delete[] kind;
    // Comes before specialItem is cleared, because DeselectItem compares with it to decide whether
    // to empty the card's status text.
    DeselectItem(this);
    if (listCard)
        listCard->ForgetItem(this);
    if (card) {
        if (card->specialItem == this)
            card->specialItem = nullptr;
    }
    RemoveIndexObject(card ? (int32_t)card->GetId() : 0, (int32_t)id);
}

// The key is made from the card's id, so the card must be set first. The destructor builds the key
// again from the same two numbers to remove the entry.
void vkItem::SetId(long newId)
{
    id = newId;
    AddIndexObject(card ? (int32_t)card->GetId() : 0, (int32_t)id, this, kindCode);
}

void vkItem::SetKind(const char* text) { ReplaceOwnedText(kind, text); }
void vkItem::SetLabel(const char* text) { ReplaceOwnedText(label, text); }
// The text comes from qzSharedText and, unlike kind and label, is not deleted by the destructor.
void vkItem::SetTypeName(const char* text) { typeName = qzSharedText(text); }
int vkItem::HasType(const char* text) const { return Same(typeName, text); }
int vkItem::HasKind(const char* text) const { return Same(kind, text); }
int vkItem::IsSpecialItem() const { return card && card->GetSpecialItem() == this; }

void vkItem::DeleteLinks()
{
    ClearCardTree();
    while (links->First()) {
        vkLink* link = (vkLink*)links->First()->Data();
        // The ends and their cards are noted now, since Disconnect clears them and they are needed
        // after the link is deleted.
        vkItem* to = link->GetToItem();
        vkItem* from = link->GetFromItem();
        vkCard* toCard = to ? to->card : nullptr;
        vkCard* fromCard = from ? from->card : nullptr;
        // Shortens this list, so the loop moves on, and leaves the link's ends set for the
        // OnDeleteLink calls.
        link->RemoveFromItems();
        // A link that is in this list without being joined to this item (a list out of step).
        if (links->First() && links->First()->Data() == link)
            links->DeleteNode(links->First());
        if (toCard)
            toCard->OnDeleteLink(link);
        if (fromCard)
            fromCard->OnDeleteLink(link);
        link->Disconnect();
        delete link;
        // Asked for only after the delete, so a panel refreshed at once no longer meets the link.
        // Two ends on one card ask twice, which an open batch turns into one refresh.
        if (toCard)
            RefreshLinkPanelOf(toCard);
        if (fromCard)
            RefreshLinkPanelOf(fromCard);
    }
    IndexModified = TRUE;
}

vkLink* vkItem::LinkToItem(vkItem* other)
{
    ClearCardTree();
    vkLink* link = (vkLink*)CreateLinkByTypeName("Default link");
    if (link) {
        link->Connect(this, other, nullptr);
        link->SetId(qzNewId());
        if (card)
            card->RefreshLinkPanel();
        if (other && other->card)
            other->card->RefreshLinkPanel();
    }
    RedrawCardTree();
    return link;
}

// Moves the same link objects, ids kept, without the connect and disconnect hooks. The target must
// be another item: links appended to the list being emptied would keep the loop running.
void MoveLinksToItem(vkItem* item, vkItem* to)
{
    while (qzNode* node = item->GetLinks()->First()) {
        vkLink* link = (vkLink*)node->Data();
        // Both tests are made before either end changes; a link from the item to itself has two
        // nodes here and both move in one pass.
        Bool toHere = link->toItem == item, fromHere = link->fromItem == item;
        if (!toHere && !fromHere) {
            item->GetLinks()->DeleteNode(node);
            continue;
        }
        if (toHere) {
            if (link->toNode)
                item->GetLinks()->DeleteNode(link->toNode);
            link->toItem = to;
            link->toNode = to->GetLinks()->Append(link);
            // The source card's ordered links name the destination.
            if (link->orderedNode)
                link->orderedNode->SetData(to);
        }
        if (fromHere) {
            if (link->fromNode)
                item->GetLinks()->DeleteNode(link->fromNode);
            // The ordered entry names the destination, so it stays as it is in orderedCard, where
            // Disconnect later finds it by its node.
            link->fromItem = to;
            link->fromNode = to->GetLinks()->Append(link);
        }
    }
}

// Must run before each writing pass, so that its first item clause carries both type and card.
void vkItem::ResetPrologWriting()
{
    delete[] lastTypeWritten;
    lastTypeWritten = nullptr;
    lastCardWritten = 0;
    itemWritten = 0;
}

// Two items of type "Text" on card 7, then one on card 9: the first clause carries type and card,
// the second neither, the third only the card.
void vkItem::WritePrologAttributes(PrologTerm* clause)
{
    clause->AddAttributeValue("id", id);
    const char* type = typeName ? typeName : "";
    if (!itemWritten || strcmp(type, lastTypeWritten ? lastTypeWritten : "") != 0) {
        clause->AddAttributeValueString("type", type);
        delete[] lastTypeWritten;
        lastTypeWritten = qzCopyString(type);
    }
    long cardId = card ? card->GetId() : 0;
    if (!itemWritten || cardId != lastCardWritten) {
        clause->AddAttributeValue("card", cardId);
        lastCardWritten = cardId;
    }
    itemWritten = 1;
    if (kind)
        clause->AddAttributeValueString("kind", kind);
}

// Reads neither type nor card; the card must already be set, as it is half of the key entered
// here.
void vkItem::ReadPrologAttributes(PrologTerm* clause)
{
    static const char* const names[] = {"id", "kind"};
    static qzAttributeNames finder(names, 2);
    PrologTerm* values[2];
    finder.Values(clause, values);
    PrologTerm::ReadValue(values[0], id);
    AddIndexObject(card ? (int32_t)card->GetId() : 0, (int32_t)id, this, kindCode);
    qzRegisterId(id);
    PrologTerm::ReadValue(values[1], kind);
}

// ---- Links ----

vkLink::vkLink() { listNode = LinkList.Append(this); }

// Does not touch the lists of the two ends, so a joined link needs Disconnect first, as in
// DeleteLinks.
vkLink::~vkLink()
{
    if (listNode)
        LinkList.DeleteNode(listNode);
    delete[] name;
    delete[] kind;
    RemoveIndexObject(0, (int32_t)id);
}

void vkLink::SetId(long newId)
{
    id = newId;
    // The card half of a link's key is 0 whatever its ends, so the key survives a move to other
    // items.
    AddIndexObject(0, (int32_t)id, this, kindCode);
}

void vkLink::SetName(const char* text) { ReplaceOwnedText(name, text); }
void vkLink::SetKind(const char* text) { ReplaceOwnedText(kind, text); }
void vkLink::SetTypeName(const char* text) { typeName = qzSharedText(text); }
int vkLink::HasType(const char* text) const { return Same(typeName, text); }
int vkLink::HasKind(const char* text) const { return Same(kind, text); }

void vkLink::Connect(vkItem* source, vkItem* destination, const char* kindText)
{
    if (kindText)
        SetKind(kindText);
    Attach(source, destination);
    if (fromItem && fromItem->card) {
        // With two links to one destination the ordered links name it twice; keeping the node lets
        // Disconnect remove this link's own entry.
        orderedCard = fromItem->card;
        orderedNode = orderedCard->GetOrderedLinks().Append(toItem);
    }
    IndexModified = TRUE;
    if (fromItem)
        fromItem->OnAddLink(this);
    if (toItem)
        toItem->OnAddLink(this);
}

// Joins the ends only: no ordered entry, no hooks, IndexModified unchanged. A link from an item to
// itself gets two nodes in the one list.
void vkLink::Attach(vkItem* source, vkItem* destination)
{
    toItem = destination;
    fromItem = source;
    if (toItem)
        toNode = toItem->links->Append(this);
    if (fromItem)
        fromNode = fromItem->links->Append(this);
}

void vkLink::RemoveFromItems()
{
    if (toNode && toItem)
        toItem->links->DeleteNode(toNode);
    if (fromNode && fromItem)
        fromItem->links->DeleteNode(fromNode);
    // Makes a second call do nothing: DeleteLinks calls this, then Disconnect calls it again.
    toNode = fromNode = nullptr;
}

void vkLink::Disconnect()
{
    RemoveFromItems();
    if (fromItem)
        fromItem->OnRemoveLink(this);
    if (toItem)
        toItem->OnRemoveLink(this);
    // One occurrence of the destination leaves the source card's ordered links: this link's own
    // when it is known, else the first.
    if (orderedNode && orderedCard)
        orderedCard->GetOrderedLinks().DeleteNode(orderedNode);
    else if (fromItem && fromItem->card)
        fromItem->card->GetOrderedLinks().DeleteObject(toItem);
    orderedNode = nullptr;
    orderedCard = nullptr;
    // Cleared last, because the OnRemoveLink hooks and the search of the ordered links still use
    // the ends.
    toItem = fromItem = nullptr;
    IndexModified = TRUE;
}

void vkLink::WritePrologAttributes(PrologTerm* clause)
{
    clause->AddAttributeValue("id", id);
    clause->AddAttributeValueString("type", typeName ? typeName : "");
    // Each end takes two numbers, since an item is found by its card's id and its own; 0 stands
    // for a missing one.
    clause->AddAttributeValue("to_card", toItem && toItem->card ? toItem->card->GetId() : 0L);
    clause->AddAttributeValue("from_card", fromItem && fromItem->card ? fromItem->card->GetId() : 0L);
    clause->AddAttributeValue("to_item", toItem ? toItem->GetId() : 0L);
    clause->AddAttributeValue("from_item", fromItem ? fromItem->GetId() : 0L);
    if (name)
        clause->AddAttributeValueString("name", name);
    if (kind)
        clause->AddAttributeValueString("kind", kind);
}

// Takes only id, name and kind; the type and the ends written above are not read here.
void vkLink::ReadPrologAttributes(PrologTerm* clause)
{
    static const char* const names[] = {"id", "name", "kind"};
    static qzAttributeNames finder(names, 3);
    PrologTerm* values[3];
    finder.Values(clause, values);
    PrologTerm::ReadValue(values[0], id);
    qzRegisterId(id);
    AddIndexObject(0, (int32_t)id, this, kindCode);
    PrologTerm::ReadValue(values[1], name);
    PrologTerm::ReadValue(values[2], kind);
}

// ---- Makers ----

void InstallItemAndLinkMakers()
{
    // The new object has its type name but no index entry until SetId or ReadPrologAttributes; a
    // link is already in LinkList from its constructor.
    KindMakers.item = [](const char* type) -> qzObject* {
        vkItem* item = new vkItem;
        item->SetTypeName(type);
        return item;
    };
    KindMakers.link = [](const char* type) -> qzObject* {
        vkLink* link = new vkLink;
        link->SetTypeName(type);
        return link;
    };
}

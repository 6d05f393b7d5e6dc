// Items, the anchors of links, and the links that join a source item to a destination item.
//
// A card owns its items; every link is in LinkList and in the link lists of its two items, none
// of which owns it, and is deleted explicitly (vkItem::DeleteLinks, vkCard::DeleteLink).
//
// A link keeps the nodes that hold it in its items' link lists and in its source card's ordered
// links, so taking it out costs the same however many links there are: those lists change only
// through the links themselves (Connect, Attach, Disconnect) and the card's own operations.
#ifndef MORVA_APP_CARDS_ITEMS_H
#define MORVA_APP_CARDS_ITEMS_H

#include "foundation/qzPooledBlocks.h"
#include "foundation/qzList.h"
#include "foundation/qzObject.h"

class PrologTerm;
class vkCard;
class vkLink;

class vkItem : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(vkItem)
public:
    QZ_POOLED_BLOCKS
    vkItem();
    // Deselects the item, leaves its card's item list and the index object table. Its links
    // must have been deleted before.
    ~vkItem() override;

    virtual void OnAddLink(vkLink*) {}
    virtual void OnRemoveLink(vkLink*) {}
    virtual void OnSelect(int) {}
    virtual void WritePrologAttributes(PrologTerm* clause);
    virtual void ReadPrologAttributes(PrologTerm* clause);

    // Enters the item in the index object table under (its card's id, id); the card must be set.
    void SetId(long newId);
    long GetId() const { return id; }
    void SetKind(const char* text);
    void SetLabel(const char* text);
    void SetTypeName(const char* text);
    const char* GetKind() const { return kind; }
    const char* GetLabel() const { return label; }
    const char* GetTypeName() const { return typeName; }
    int HasType(const char* text) const;
    int HasKind(const char* text) const;
    int IsSpecialItem() const;
    qzList* GetLinks() { return links; }
    void DeleteLinks();
    vkLink* LinkToItem(vkItem* other);

    // Forgets the type name and card id that the last item clause written carried.
    static void ResetPrologWriting();

    vkCard* card = nullptr;
    // The card whose item list holds the item, and its node there: an item is listed on one card
    // at most, since a card deletes the items of its list.
    vkCard* listCard = nullptr;
    qzNode* listNode = nullptr;
    char* kind = nullptr;
    const char* typeName = nullptr;  // shared (qzSharedText)
    int kindCode = 20;
    char* label = nullptr;
    long id = 0;
    // The item's own list, kept inside it: one heap block less for every item an index loads.
    qzList linkList;
    qzList* links = &linkList;
};

class vkLink : public qzObject
{
public:
    QZ_POOLED_BLOCKS
    // Enters LinkList.
    vkLink();
    // Leaves LinkList and the index object table; must have been disconnected.
    ~vkLink() override;

    virtual void Connect(vkItem* source, vkItem* destination, const char* kindText);
    virtual void Disconnect();
    virtual const char* GetName() const { return name; }
    virtual const char* GetKind() const { return kind; }
    virtual const char* GetType() const { return typeName; }
    virtual void SetName(const char* text);
    virtual void SetKind(const char* text);
    virtual int HasType(const char* text) const;
    virtual int HasKind(const char* text) const;
    virtual vkItem* GetFromItem() const { return fromItem; }
    virtual vkItem* GetToItem() const { return toItem; }
    virtual int IsUserDeletable() const { return 1; }
    // Joins the ends as the index reader does: both items' link lists, no ordered links, no
    // announcement to the items.
    void Attach(vkItem* source, vkItem* destination);
    // Takes the link out of both items' link lists (the ends stay known).
    void RemoveFromItems();
    virtual void WritePrologAttributes(PrologTerm* clause);
    virtual void ReadPrologAttributes(PrologTerm* clause);

    // Enters the link in the index object table under (0, id).
    void SetId(long newId);
    long GetId() const { return id; }
    void SetTypeName(const char* text);

    char* name = nullptr;
    char* kind = nullptr;
    const char* typeName = nullptr;  // shared (qzSharedText)
    int kindCode = 21;
    long id = 0;
    qzNode* listNode = nullptr;
    // Where the link stands in its destination's and source's link lists and in its source
    // card's ordered links; null when it is not there.
    qzNode* toNode = nullptr;
    qzNode* fromNode = nullptr;
    qzNode* orderedNode = nullptr;
    vkCard* orderedCard = nullptr;
    vkItem* toItem = nullptr;
    vkItem* fromItem = nullptr;
};

// While a card deletes its items, the link panels their links touch are refreshed once at the
// end rather than at every link (a panel lists every link of its card).
void BeginLinkPanelBatch();
void EndLinkPanelBatch();
// Refreshes the card's link panel now, or at the end of the batch.
void RefreshLinkPanelOf(vkCard* card);
// The card is going: it is left out of the batch's refreshes.
void ForgetLinkPanelRefresh(vkCard* card);

// Moves every link of the item onto another item of its card (the special item, when the
// item's block has gone): the end that was the item names the other one, which holds the link in
// its list for that end, and the source card's ordered links follow.
void MoveLinksToItem(vkItem* item, vkItem* to);

// Frees the owned text and keeps a copy of the new one (null clears; the same pointer is kept).
void ReplaceOwnedText(char*& field, const char* text);

// The makers of plain items and links for the type registry.
void InstallItemAndLinkMakers();

#endif

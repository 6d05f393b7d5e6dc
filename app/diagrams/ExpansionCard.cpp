/*
 * Keeps the hierarchy of diagram cards and their expansions by following "Expansion" links between
 * card items; no separate tree is stored. ForEachExpansion walks downwards and ExpansionParentOf
 * upwards, and searching, listing, deleting and hold checks are built on these two. Links in a
 * damaged index may go round, so the walks remember the cards they have passed. CreateExpansion
 * makes a card, links it below its parent and displays it, with pendingTypeSource carrying the
 * parent's diagram type into OnCreate. InstallExpansionCards has to run before cards and links of
 * these kinds can be made through the type registry.
 */
#include "app/diagrams/ExpansionCard.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/ObjectDefinition.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzUtilities.h"
#include "shapes/CanvasObject.h"
#include "shapes/LineObject.h"
#include "windows/qzCommonDialogs.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkExpansionCard, vkDiagramCard)

namespace {

// The card whose type the expansion card made next takes.
vkDiagramCard* pendingTypeSource = nullptr;

vkDiagramCard* DiagramCardOf(vkItem* item)
{
    // A null item, an item without a card and a card of another kind all give null, so callers
    // need only one test.
    vkCard* card = item ? item->card : nullptr;
    return card && card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)) ? (vkDiagramCard*)card : nullptr;
}

// Type name and definition are set together so that they agree.
void TakeTypeOf(vkDiagramCard* card, vkDiagramCard* source)
{
    card->SetDiagramType(source->GetDiagramType());
    card->SetDefinition(source->GetDefinition());
}

void CollectExpansions(vkDiagramCard* card, qzList* list, std::unordered_set<vkDiagramCard*>& listed, int recursive)
{
    // A card is appended and descended into only the first time it is met, which ends the
    // recursion on links that go round and keeps duplicates out of the list. Answering false makes
    // the walk go on to the next link.
    ForEachExpansion(card, [&](vkItem*, vkDiagramCard* child) {
        if (listed.insert(child).second) {
            list->Append(child);
            if (recursive)
                CollectExpansions(child, list, listed, recursive);
        }
        return false;
    });
}

vkDiagramCard* FindInHierarchy(vkDiagramCard* card, long cardId, std::unordered_set<vkDiagramCard*>& visited)
{
    // The search is depth first and includes the starting card. Answering true from the visitor,
    // once something is found, stops the walk at every level above as well.
    if (card->GetId() == cardId)
        return card;
    if (!visited.insert(card).second)
        return nullptr;
    vkDiagramCard* found = nullptr;
    ForEachExpansion(card, [&](vkItem*, vkDiagramCard* child) {
        found = FindInHierarchy(child, cardId, visited);
        return found != nullptr;
    });
    return found;
}

// Finds the first selected arc on this card, or else depth first on the cards below. The arc is
// deselected as it is taken, so the next call finds the next one and a caller can loop until null.
vkArcObject* TakeArcObject(vkDiagramCard* card, std::unordered_set<vkDiagramCard*>& visited)
{
    if (!visited.insert(card).second)
        return nullptr;
    vkDiagramCanvas* canvas = card->GetDiagramCanvas();
    qzList* shapes = canvas ? canvas->GetShapeList() : nullptr;
    for (qzNode* node = shapes ? shapes->First() : nullptr; node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        // Shapes without a record, images other than arcs and arcs without an object are passed
        // over and stay selected.
        vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
        if (!shape->Selected() || !record || record->kind != vkIMAGE_ARC || !record->object)
            continue;
        shape->Select(FALSE);
        card->Redraw();
        return (vkArcObject*)record->object;
    }
    vkArcObject* found = nullptr;
    ForEachExpansion(card, [&](vkItem*, vkDiagramCard* child) {
        found = TakeArcObject(child, visited);
        return found != nullptr;
    });
    return found;
}

// Cards whose deletion is under way: a damaged hierarchy that goes round reaches them again.
std::unordered_set<vkDiagramCard*> cardsBeingDeleted;

}  // namespace

// ---- The hierarchy ----

void ForEachExpansion(vkDiagramCard* card, const std::function<bool(vkItem*, vkDiagramCard*)>& visit)
{
    qzList* items = card ? card->GetItems() : nullptr;
    // A true answer ends the whole walk, not just the links of the current item.
    for (qzNode* i = items ? items->First() : nullptr; i; i = i->Next())
        if (ForEachExpansionOf((vkItem*)i->Data(), visit))
            return;
}

bool ForEachExpansionOf(vkItem* item, const std::function<bool(vkItem*, vkDiagramCard*)>& visit)
{
    qzList* links = item->GetLinks();
    for (qzNode* l = links ? links->First() : nullptr; l; l = l->Next()) {
        vkLink* link = (vkLink*)l->Data();
        vkItem* to = link->GetToItem();
        // A link from an item to itself is no expansion and is skipped, as is one that leads to a
        // card that is not a diagram card.
        vkDiagramCard* child = to != item ? DiagramCardOf(to) : nullptr;
        if (child && link->HasKind("Expansion") && visit(item, child))
            return true;
    }
    return false;
}

vkDiagramCard* ExpansionParentOf(vkDiagramCard* card)
{
    // Expansion links arrive at the special item, so only its links are searched. The first one
    // coming from another item decides, and the result is null if that item is not on a diagram
    // card.
    vkItem* special = card ? card->GetSpecialItem() : nullptr;
    qzList* links = special ? special->GetLinks() : nullptr;
    for (qzNode* l = links ? links->First() : nullptr; l; l = l->Next()) {
        vkLink* link = (vkLink*)l->Data();
        vkItem* from = link->GetFromItem();
        if (from && from != special && link->HasKind("Expansion"))
            return DiagramCardOf(from);
    }
    return nullptr;
}

vkDiagramCard* vkDiagramCard::FindRootCard()
{
    // Hierarchies are shallow: the cards passed are kept in a short list, which also stops a
    // damaged index whose links go round. The list starts on the stack (every diagram object
    // made asks this), and only a deep hierarchy takes a heap block for the rest.
    vkDiagramCard* shortList[16];
    std::vector<vkDiagramCard*> longList;
    size_t passed = 0;
    vkDiagramCard* card = this;
    for (;;) {
        // The first 16 cards go on the stack and the 17th starts the heap list. The count in
        // passed covers both, so the search below looks at no more than 16 stack entries.
        if (passed < 16)
            shortList[passed] = card;
        else
            longList.push_back(card);
        ++passed;
        vkDiagramCard* parent = ExpansionParentOf(card);
        if (!parent)
            return card;
        vkDiagramCard** shortEnd = shortList + std::min(passed, (size_t)16);
        // Meeting a parent already passed means the links go round; the last card reached is then
        // taken as the root, so the result is never null.
        if (std::find(shortList, shortEnd, parent) != shortEnd ||
            std::find(longList.begin(), longList.end(), parent) != longList.end())
            return card;
        card = parent;
    }
}

void vkDiagramCard::GetExpansionCards(qzList* list, int recursive)
{
    if (!list)
        return;
    // Cards already in the caller's list count as seen: they are neither added again nor descended
    // into. The starting card itself is not added unless links lead back to it.
    std::unordered_set<vkDiagramCard*> listed;
    for (qzNode* node = list->First(); node; node = node->Next())
        listed.insert((vkDiagramCard*)node->Data());
    CollectExpansions(this, list, listed, recursive);
}

void vkDiagramCard::DeleteExpansionCards()
{
    DeselectAll();
    // The children are collected first, since destroying a card changes the links being walked.
    // Destroying one child can also take another with it, so each is looked up in CardList before
    // it is touched.
    qzList children;
    GetExpansionCards(&children, 0);
    for (qzNode* node = children.First(); node; node = node->Next()) {
        vkDiagramCard* child = (vkDiagramCard*)node->Data();
        if (CardList.Member(child) && !cardsBeingDeleted.count(child))
            DestroyCard(child, TRUE);
    }
}

bool vkDiagramCard::IsHeld()
{
    // A card counts as held when it or any card below it is, so a hold deep in the hierarchy also
    // covers its ancestors.
    if (held > 0)
        return true;
    qzList below;
    GetExpansionCards(&below, 1);
    // A card below that is deleting its expansions (links that go round lead back to it) is
    // not deleted again by this one.
    for (qzNode* node = below.First(); node; node = node->Next()) {
        auto* card = (vkDiagramCard*)node->Data();
        if (card->held > 0 && !cardsBeingDeleted.count(card))
            return true;
    }
    return false;
}

vkDiagramCard* vkDiagramCard::FindCardInHierarchy(long cardId)
{
    std::unordered_set<vkDiagramCard*> visited;
    return FindInHierarchy(this, cardId, visited);
}

vkDiagramCard* vkDiagramCard::FindCardById(long cardId)
{
    // The hierarchy is searched first; the global id map serves ids outside it.
    if (vkDiagramCard* card = FindCardInHierarchy(cardId))
        return card;
    return cardIdMap.Find(cardId);
}

vkArcObject* vkDiagramCard::TakeSelectedArcObject()
{
    std::unordered_set<vkDiagramCard*> visited;
    return TakeArcObject(this, visited);
}

int vkDiagramCard::ConfirmDelete(int force)
{
    // With force set no question is asked. Cancelling returns 0 with nothing changed.
    if (!force && qzMessageBox("Delete diagram card and any expansions?", "Message", qzOK | qzCANCEL,
                               DialogParent()) != qzOK)
        return 0;
    // The root is found before the deletion starts, while the links leading up to it are still
    // there.
    vkDiagramCard* root = FindRootCard();
    // Marks the card as going for the length of the deletion, so that DeleteExpansionCards of a
    // card below does not destroy it again when links go round.
    cardsBeingDeleted.insert(this);
    DeleteExpansionCards();
    DeleteAllImages();
    ForgetImagesLeft();
    cardsBeingDeleted.erase(this);
    // The root may itself have been destroyed if links go round, so it is looked up in CardList
    // before use; this card is marked modified in its place.
    if (root != this && CardList.Member(root))
        root->SetModified(1);
    else
        SetModified(1);
    return 1;
}

namespace {

void ForgetShape(int32_t cardId, CanvasObject* shape)
{
    // Children have index entries under ids of their own, so the whole tree of shapes is walked.
    RemoveIndexObjectOf(cardId, (int32_t)shape->GetId(), shape);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        ForgetShape(cardId, (CanvasObject*)node->Data());
}

}  // namespace

// Images no deletion could take stay on the card until it goes: one whose object went with
// another card (a damaged file can put a root's nodes on a card outside its hierarchy). Their
// entries go now, or they would name the shapes once freed with the card.
void vkDiagramCard::ForgetImagesLeft()
{
    qzList* list = GetShapes();
    for (qzNode* node = list ? list->First() : nullptr; node; node = node->Next())
        ForgetShape((int32_t)id, (CanvasObject*)node->Data());
}

vkDiagramCard* CreateExpansionCardOf(vkDiagramCard* typeSource)
{
    // OnCreate has no parameter for the type source, so it is handed over in a variable and
    // cleared at once; a card made later by another route must not inherit it. If the new card
    // still has no definition, the type is set afterwards.
    pendingTypeSource = typeSource;
    vkDiagramCard* card = (vkDiagramCard*)CreateNewCard("Diagram expansion");
    pendingTypeSource = nullptr;
    if (card && typeSource && !card->GetDefinition())
        TakeTypeOf(card, typeSource);
    return card;
}

vkLink* ConnectExpansion(vkItem* from, vkDiagramCard* expansion)
{
    // A null card, a card without a special item or a null starting item gives null, and then
    // neither link panel is refreshed.
    vkItem* to = expansion ? expansion->GetSpecialItem() : nullptr;
    vkLink* link = from && to ? (vkLink*)CreateLinkByTypeName("Expansion link") : nullptr;
    if (!link)
        return nullptr;
    link->SetId(qzNewId());
    link->Connect(from, to, "Expansion");
    if (from->card)
        from->card->RefreshLinkPanel();
    expansion->RefreshLinkPanel();
    return link;
}

vkDiagramCard* vkDiagramCard::CreateExpansion(CanvasObject* image, vkCardFrame* shownIn)
{
    vkImageRecord* record = image ? GetImageRecord(image) : nullptr;
    vkDiagramCard* card = CreateExpansionCardOf(this);
    if (!card)
        return nullptr;
    // Without an image, or when the image has no item, the link starts at the parent card's
    // special item and the expansion details the card as a whole.
    vkItem* from = specialItem;
    if (record) {
        std::string text;
        if (record->kind == vkIMAGE_JUNCTION) {
            text = "Junction";
        } else if (vkDiagramObject* object = record->object) {
            // The title is the object's abbreviation text in its type's format. An empty result
            // leaves the title the card already had.
            vkObjectDefinition* type = object->GetDefinition();
            text = object->Expand(type ? type->GetAbbreviationFormatString() : nullptr);
        }
        if (record->item)
            from = record->item;
        if (!text.empty())
            card->SetTitle(text.c_str());
    }
    // The link is made before the card is displayed, because LoadFile refuses a card without
    // stored shapes that cannot be reached from its root.
    ConnectExpansion(from, card);
    card->Display(card->GetSpecialItem(), FALSE, -1, -1, -1, -1, shownIn);
    SetModified(1);
    return card;
}

// ---- The expansion card ----

vkExpansionCard::vkExpansionCard() { kindCode = vkKIND_EXPANSION_CARD; }

int vkExpansionCard::OnCreate()
{
    // Runs while CreateExpansionCardOf is making the card. Made any other way, the card finds no
    // source here and keeps the type it has.
    if (pendingTypeSource)
        TakeTypeOf(this, pendingTypeSource);
    if (definition && !definition->showToolbar)
        showToolBar = 0;
    return 1;
}

int vkExpansionCard::LoadFile(int iconic)
{
    // Without stored shapes the root has to be opened first, iconized, if it has no frame. The
    // card must then be found among those below the root: one that is its own root has nothing to
    // take images from and fails with 0.
    if (!storedShapes) {
        vkDiagramCard* root = FindRootCard();
        if (root != this && !root->GetFrame())
            root->Display(nullptr, TRUE, -1, -1, -1, -1, nullptr);
        qzList below;
        root->GetExpansionCards(&below, 1);
        if (!below.Member(this))
            return 0;
    }
    AttachShapes();
    // The membership test keeps a card that is loaded again from being listed twice.
    if (definition && !definition->openCards.Member(this))
        definition->openCards.Append(this);
    if (showPalette && definition && definition->showPalette && !iconic)
        ShowPalette(TRUE);
    return 1;
}

vkExpansionLink::vkExpansionLink() { kindCode = vkKIND_EXPANSION_LINK; }

void InstallExpansionCards()
{
    // Makers return a bare object with its type name set; ids and links are given by whoever asked
    // for it.
    KindMakers.expansionCard = [](const char* type) -> qzObject* {
        vkExpansionCard* card = new vkExpansionCard;
        card->SetTypeName(type);
        return card;
    };
    KindMakers.expansionLink = [](const char* type) -> qzObject* {
        vkExpansionLink* link = new vkExpansionLink;
        link->SetTypeName(type);
        return link;
    };
}

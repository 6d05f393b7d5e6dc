/*
 * Keeps the global item selection in two structures that change together: the ItemSelection list,
 * which holds the order, and a map from item to list node, which answers membership and finds the
 * node to delete. One cursor walks the list for callers, and deselecting moves it off a node about
 * to go. An item's OnSelect is called last, when list and map already agree.
 */
#include "app/cards/ItemSelection.h"

#include "app/cards/Card.h"
#include "app/cards/Items.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "foundation/qzUtilities.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

qzNode* selectionCursor = nullptr;

// Each selected item's node in ItemSelection: selecting and deselecting thousands of images
// must not search the list each time.
std::unordered_map<vkItem*, qzNode*> selectedNodes;

void SetMainStatus(const char* text)
{
    if (MainFrame)
        MainFrame->SetStatusText(text, 0);
}

}  // namespace

// The caller frees the result with delete[], as SelectItem does. Title "Plan" and label "Budget"
// give "Current selection: Plan (Budget)"; an empty label or "Special" leaves out the brackets,
// and at most 100 bytes of the label are used.
char* SelectionStatusText(vkItem* item)
{
    // Built at full length: a long card title must not overrun anything.
    const char* title = item->card && item->card->GetTitle() ? item->card->GetTitle() : "";
    std::string text = "Current selection: ";
    text += title;
    const char* label = item->GetLabel();
    if (label && *label && strcmp(label, "Special") != 0) {
        text += " (";
        text.append(label, strnlen(label, 100));
        text += ")";
    }
    return qzCopyString(text.c_str());
}

Bool IsItemSelected(vkItem* item) { return selectedNodes.count(item) ? TRUE : FALSE; }

void SelectItem(vkItem* item)
{
    if (!item || IsItemSelected(item))
        return;
    selectedNodes[item] = ItemSelection.Insert(item);
    if (ItemSelection.Number() == 1) {
        char* text = SelectionStatusText(item);
        SetMainStatus(text);
        delete[] text;
    }
    item->OnSelect(TRUE);
}

void DeselectItem(vkItem* item)
{
    auto found = item ? selectedNodes.find(item) : selectedNodes.end();
    if (found == selectedNodes.end())
        return;
    // The cursor may stand on the node about to be deleted; moving it on first lets a walk with
    // GetNextSelectedItem continue.
    if (selectionCursor == found->second)
        selectionCursor = selectionCursor->Next();
    ItemSelection.DeleteNode(found->second);
    selectedNodes.erase(found);
    SetMainStatus("");
    if (item->card && item->card->GetSpecialItem() == item)
        item->card->SetStatusText("");
    item->OnSelect(FALSE);
}

void DeselectAllItems()
{
    while (ItemSelection.First())
        DeselectItem((vkItem*)ItemSelection.First()->Data());
    SetMainStatus("");
}

void DeselectAll()
{
    for (qzNode* node = CardList.First(); node; node = node->Next())
        ((vkCard*)node->Data())->DeselectAll();
    DeselectAllItems();
}

vkItem* GetSelectedItem() { return ItemSelection.First() ? (vkItem*)ItemSelection.First()->Data() : nullptr; }

void ResetSelectionIterator() { selectionCursor = ItemSelection.First(); }

vkItem* GetNextSelectedItem()
{
    if (!selectionCursor)
        return nullptr;
    vkItem* item = (vkItem*)selectionCursor->Data();
    // Moved past the returned item at once, so the caller may deselect that item before asking for
    // the next.
    selectionCursor = selectionCursor->Next();
    return item;
}

void FollowLinkFromItem(vkItem* item)
{
    if (!item)
        return;
    vkLink* link = ChooseLinkOfItem("Goto which item?", item, item->card);
    if (!link)
        return;
    // Works from either end; a link joining the item to itself leads back to the item.
    vkItem* other = link->GetToItem() == item ? link->GetFromItem() : link->GetToItem();
    if (other && other->card) {
        vkCard* card = other->card;
        card->Display(other, 0, card->x, card->y, card->width, card->height, nullptr);
    }
}

// The global selection of items (ItemSelection, most recently selected first), filled by the
// card kinds and read by the main frame's commands and the scripts.
#ifndef MORVA_APP_CARDS_ITEMSELECTION_H
#define MORVA_APP_CARDS_ITEMSELECTION_H

#include "foundation/qzDefs.h"

class vkItem;

// Selecting the only item shows "Current selection: <card title> (<label>)" on the main
// frame's status line; an item already selected is left alone.
void SelectItem(vkItem* item);
void DeselectItem(vkItem* item);
// Whether the item is in the selection (without a search of it).
Bool IsItemSelected(vkItem* item);
void DeselectAllItems();
// Every card's own selection, then the items.
void DeselectAll();
vkItem* GetSelectedItem();
void ResetSelectionIterator();
vkItem* GetNextSelectedItem();
// Shows the other end of one of the item's links, chosen by the user when there are several.
void FollowLinkFromItem(vkItem* item);

// The status line text for the item selected alone.
char* SelectionStatusText(vkItem* item);

#endif

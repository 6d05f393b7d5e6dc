// Script functions on the panel items that hold lists of strings: list boxes, choices and radio
// boxes.
//
// A list box keeps its own copy of each entry's client data text (a script's string goes when the
// call returns), freed with the entry. The selection walk ("list-box-get-first-selection", then
// "list-box-get-next-selection") reads a copy of the selected indices taken by its first call, so
// the list box changing or going meanwhile cannot make it read freed memory.
#ifndef MORVA_BINDINGS_LISTITEMSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_LISTITEMSCRIPTFUNCTIONS_H

// Frees the client data copies of a script list box's entries: all of them (index -1) or one.
// Called before the entries go.
class qzListBox;
void FreeListBoxClientData(qzListBox* listBox, int index = -1);

// Registered by RegisterItemScriptFunctions.
void RegisterListItemScriptFunctions();

// Wrappers that no script name reaches (kept with the family, registered nowhere): deselecting an
// entry of a multiple-selection list box, an entry's client data text (the empty text when none),
// scrolling an entry to the top. Each takes exactly the list box and the index; 0 (the empty
// text) after "could not find list box".
long clipsListBoxDeselect(void* env);
void* clipsListBoxGetClientData(void* env);
long clipsListBoxSetFirstItem(void* env);

#endif

// How the diagram types reach the symbol libraries: the shape of a symbol by library and symbol
// name, looked up through the Symbol Librarian at the moment of use. Without a librarian, or for a
// name that is missing or not found, there is no symbol and the types behave as having none.
#ifndef MORVA_APP_DEFINITIONS_SYMBOLLOOKUP_H
#define MORVA_APP_DEFINITIONS_SYMBOLLOOKUP_H

class CanvasObject;
class LineObject;

// The symbol's shape (the library's own), or null.
CanvasObject* FindSymbolShape(const char* library, const char* symbol);
// Why a lookup found no shape, for the callers that report it.
enum vkSymbolLookupFailure {
    vkSYMBOL_FOUND = 0,
    vkSYMBOL_NO_LIBRARY_NAME,
    vkSYMBOL_NO_SYMBOL_NAME,
    vkSYMBOL_NO_LIBRARIAN,
    vkSYMBOL_LIBRARY_NOT_FOUND,
    vkSYMBOL_NOT_FOUND
};
// The symbol's shape, or null with the first reason that stopped the lookup. The last lookup that
// found a symbol is remembered until the libraries change (NoteSymbolLibraryChange): a diagram's
// load asks the same for every node image.
CanvasObject* LookUpSymbolShape(const char* library, const char* symbol, vkSymbolLookupFailure* failure);
// Called by whatever adds, removes, renames, reads again or deletes a library or a symbol, or
// replaces a symbol's shape: a lookup remembered before is asked again.
void NoteSymbolLibraryChange();
// A new line of the application's line class with an arc image record and two control points,
// as a sample of arc annotations.
LineObject* MakeSampleLine();

#endif

#include "app/definitions/SymbolLookup.h"

#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "shapes/LineObject.h"

#include <cstring>
#include <string>

namespace {

// How many changes the libraries have seen.
unsigned long symbolChanges = 0;

// The last lookup that found a symbol, while the libraries have seen no change since: the library
// list and the library's symbols are walked by name otherwise. A library renamed without a note
// is caught by its name.
struct RememberedLookup {
    unsigned long changes = 0;
    std::string library, symbol;
    vkSymbolLibrary* found = nullptr;
    vkSymbol* named = nullptr;

    bool Holds(const char* libraryName, const char* symbolName) const
    {
        return named && changes == symbolChanges && library == libraryName && symbol == symbolName &&
               found->GetName() && strcmp(found->GetName(), libraryName) == 0;
    }
};
RememberedLookup remembered;

}  // namespace

void NoteSymbolLibraryChange() { ++symbolChanges; }

CanvasObject* LookUpSymbolShape(const char* library, const char* symbol, vkSymbolLookupFailure* failure)
{
    vkSymbolLibrary* found = nullptr;
    vkSymbol* named = nullptr;
    if (!library)
        *failure = vkSYMBOL_NO_LIBRARY_NAME;
    else if (!symbol)
        *failure = vkSYMBOL_NO_SYMBOL_NAME;
    else if (!SymbolLibrarianInstance)
        *failure = vkSYMBOL_NO_LIBRARIAN;
    else if (remembered.Holds(library, symbol)) {
        named = remembered.named;
        *failure = named->GetShape() ? vkSYMBOL_FOUND : vkSYMBOL_NOT_FOUND;
    } else if (!(found = SymbolLibrarianInstance->FindLibrary(library)))
        *failure = vkSYMBOL_LIBRARY_NOT_FOUND;
    else if (!(named = found->FindSymbol(symbol)) || !named->GetShape())
        *failure = vkSYMBOL_NOT_FOUND;
    else {
        *failure = vkSYMBOL_FOUND;
        remembered.changes = symbolChanges;
        remembered.library = library;
        remembered.symbol = symbol;
        remembered.found = found;
        remembered.named = named;
    }
    return named ? named->GetShape() : nullptr;
}

CanvasObject* FindSymbolShape(const char* library, const char* symbol)
{
    vkSymbolLookupFailure failure;
    return LookUpSymbolShape(library, symbol, &failure);
}

LineObject* MakeSampleLine() { return (LineObject*)vkSymbolLibrary::CreateShape("line"); }

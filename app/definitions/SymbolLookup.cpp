#include "app/definitions/SymbolLookup.h"

#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "shapes/LineObject.h"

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
    else if (!(found = SymbolLibrarianInstance->FindLibrary(library)))
        *failure = vkSYMBOL_LIBRARY_NOT_FOUND;
    else if (!(named = found->FindSymbol(symbol)) || !named->GetShape())
        *failure = vkSYMBOL_NOT_FOUND;
    else
        *failure = vkSYMBOL_FOUND;
    return named ? named->GetShape() : nullptr;
}

CanvasObject* FindSymbolShape(const char* library, const char* symbol)
{
    vkSymbolLookupFailure failure;
    return LookUpSymbolShape(library, symbol, &failure);
}

LineObject* MakeSampleLine() { return (LineObject*)vkSymbolLibrary::CreateShape("line"); }

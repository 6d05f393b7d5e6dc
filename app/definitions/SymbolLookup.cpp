#include "app/definitions/SymbolLookup.h"

#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "shapes/LineObject.h"

CanvasObject* FindSymbolShape(const char* library, const char* symbol)
{
    if (!library || !symbol || !SymbolLibrarianInstance)
        return nullptr;
    vkSymbolLibrary* found = SymbolLibrarianInstance->FindLibrary(library);
    vkSymbol* named = found ? found->FindSymbol(symbol) : nullptr;
    return named ? named->GetShape() : nullptr;
}

LineObject* MakeSampleLine() { return (LineObject*)vkSymbolLibrary::CreateShape("line"); }

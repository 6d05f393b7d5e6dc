/*
 * Holds the table of upper-layer entry points and forwards the start-up steps and closers through
 * it, testing each pointer at the moment of the call.
 */
#include "app/cards/UpperLayerHooks.h"

// Its null defaults are constants set before start-up code runs, so entries filled by another
// file's static constructor are not wiped later.
vkUpperLayerHooks UpperLayers;

namespace {

void Run(void (*step)())
{
    if (step)
        step();
}

int Ask(int (*closer)())
{
    return closer ? closer() : 1;
}

}  // namespace

void InitSymbolEditor() { Run(UpperLayers.initSymbolEditor); }
void CreateSymbolLibrarian() { Run(UpperLayers.createSymbolLibrarian); }
void CreateContainerRegionDefinition() { Run(UpperLayers.createContainerRegionDefinition); }
void CreateImagePopupMenus() { Run(UpperLayers.createImagePopupMenus); }
int CloseDiagramTypeManager() { return Ask(UpperLayers.closeDiagramTypeManager); }
int CloseSymbolLibrarian() { return Ask(UpperLayers.closeSymbolLibrarian); }
int CloseSymbolEditor() { return Ask(UpperLayers.closeSymbolEditor); }
int CloseArcSymbolEditor() { return Ask(UpperLayers.closeArcSymbolEditor); }

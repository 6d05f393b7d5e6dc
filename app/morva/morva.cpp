// The Morva program: the one application object, and the layers above the application shell
// handing it their parts before it starts.
#include "app/cards/MorvaApp.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/diagrams/DiagramCard.h"
#include "app/scriptapi/ApplicationScriptFunctions.h"
#include "bindings/ScriptBindings.h"

namespace {

struct LayerWiring {
    LayerWiring()
    {
        InstallSymbolLibrarian();
        InstallDiagramDefinitions();
        InstallDiagramCards();
        InstallApplicationScripting();
        InstallScriptBindings();
    }
};

// Constructed in this order: the wiring is in place when the library's entry calls OnInit.
LayerWiring wiring;
vkApp theApp;

}  // namespace

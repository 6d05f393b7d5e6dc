/*
 * Gathers the registrars of the script function families and runs them when the engine asks for
 * its user functions. InstallApplicationScripting fills the table of families and sets the two
 * hooks; it registers nothing itself. RegisterApplicationScriptFunctions later reads that table,
 * so the installation has to come before the engine starts.
 */
#include "app/scriptapi/ApplicationScriptFunctions.h"

#include "app/cards/MorvaGlobals.h"
#include "app/cards/ScriptServer.h"
#include "app/scriptapi/CardScriptFunctions.h"
#include "app/scriptapi/DefinitionScriptFunctions.h"
#include "app/scriptapi/DiagramCardScriptFunctions.h"
#include "app/scriptapi/DiagramImageScriptFunctions.h"
#include "app/scriptapi/DiagramObjectScriptFunctions.h"
#include "app/scriptapi/HypertextScriptFunctions.h"
#include "app/scriptapi/IndexScriptFunctions.h"
#include "app/scriptapi/ItemScriptFunctions.h"
#include "app/scriptapi/MediaScriptFunctions.h"
#include "app/scriptapi/PrintingScriptFunctions.h"
#include "app/scriptapi/ScriptEvalConnection.h"
#include "scripthost/GuiScriptFunctions.h"
#include "scripthost/ScriptEngine.h"

#include <initializer_list>

// Constant initialisation sets the null entries before any constructor of a static object runs, so
// a table filled from such a constructor in another source file is not cleared afterwards.
ApplicationScriptFamilies applicationScriptFamilies = {};

namespace {

// The application's own names, family by family; each registers its current names, or its
// older ones when asked.
void (*const ownFamilies[])(Bool legacy) = {
    RegisterCardScriptFunctions,
    RegisterItemScriptFunctions,
    RegisterIndexScriptFunctions,
    RegisterPrintingScriptFunctions,
};

}  // namespace

void RegisterApplicationScriptFunctions()
{
    RegisterGuiScriptFunctions();
    const ApplicationScriptFamilies& families = applicationScriptFamilies;
    // The braced order is the order of registration, whatever order the entries were installed in.
    for (void (*family)() : {families.hypertext, families.diagramCards, families.images, families.objects,
                             families.definitions, families.media})
        if (family)
            family();
    for (auto family : ownFamilies)
        family(FALSE);
    // A second pass over the same table, so the older names follow the current names of all of
    // these families.
    if (CompatibilityNames)
        for (auto family : ownFamilies)
            family(TRUE);
}

void InstallApplicationScripting()
{
    applicationScriptFamilies.diagramCards = RegisterDiagramCardScriptFunctions;
    applicationScriptFamilies.images = RegisterDiagramImageScriptFunctions;
    applicationScriptFamilies.hypertext = RegisterHypertextScriptFunctions;
    applicationScriptFamilies.media = RegisterMediaScriptFunctions;
    applicationScriptFamilies.objects = RegisterDiagramObjectScriptFunctions;
    applicationScriptFamilies.definitions = RegisterDefinitionScriptFunctions;
    ScriptFunctionRegistrar = RegisterApplicationScriptFunctions;
    ScriptConnectionMaker = MakeScriptEvalConnection;
}

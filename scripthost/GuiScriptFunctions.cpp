/*
 * Registers the script function families in a fixed order, with the two general sets between
 * toolbar and database. The other families are reached through the pointers in guiScriptFamilies,
 * which start as functions that do nothing, except for windows. A replacement must be stored there
 * before RegisterGuiScriptFunctions runs, or it is not called.
 */
#include "scripthost/GuiScriptFunctions.h"

#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptCallbacks.h"

namespace {

void NoFunctions() {}

void Run(void (*family)())
{
    // A slot set to null is skipped.
    if (family)
        family();
}

}  // namespace

// Filled by position, so the rows must keep the member order of GuiScriptFamilies.
GuiScriptFamilies guiScriptFamilies = {
    NoFunctions,                      // gdi
    NoFunctions,                      // dde
    NoFunctions,                      // dc
    NoFunctions,                      // items
    RegisterCallbackScriptFunctions,  // windows
    NoFunctions,                      // toolbar
    NoFunctions,                      // database
    NoFunctions,                      // grid
    NoFunctions,                      // html
    NoFunctions,                      // kqml
    NoFunctions,                      // date
};

void RegisterGuiScriptFunctions()
{
    Run(guiScriptFamilies.gdi);
    Run(guiScriptFamilies.dde);
    Run(guiScriptFamilies.dc);
    Run(guiScriptFamilies.items);
    Run(guiScriptFamilies.windows);
    Run(guiScriptFamilies.toolbar);
    RegisterGeneralScriptFunctions();
    RegisterGeneralScriptFunctions2();
    Run(guiScriptFamilies.database);
    Run(guiScriptFamilies.grid);
    Run(guiScriptFamilies.html);
    Run(guiScriptFamilies.kqml);
    Run(guiScriptFamilies.date);
}

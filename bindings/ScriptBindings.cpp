/*
 * Connects the script host to the binding families by filling its table of registration functions,
 * and sets up how script objects are deleted and forgotten. It has to run before the host calls on
 * those families.
 */
#include "bindings/ScriptBindings.h"

#include "bindings/DatabaseScriptFunctions.h"
#include "bindings/DateScriptFunctions.h"
#include "bindings/DcScriptFunctions.h"
#include "bindings/DdeScriptFunctions.h"
#include "bindings/GdiScriptFunctions.h"
#include "bindings/GridScriptFunctions.h"
#include "bindings/HtmlScriptFunctions.h"
#include "bindings/ItemScriptFunctions.h"
#include "bindings/KqmlScriptFunctions.h"
#include "bindings/ScriptRouting.h"
#include "bindings/ToolbarScriptFunctions.h"
#include "bindings/WindowScriptFunctions.h"
#include "scripthost/GuiScriptFunctions.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzWindow.h"

void InstallScriptBindings()
{
    InstallScriptObjectDeleter();
    // A window entered on demand ("window-get-next-child") leaves the table when it goes.
    qzWindowGoneHook = [](qzWindow* window) { RemoveScriptObject(window); };
    // These lines only store functions; a family's script names are defined when its function is
    // called. Menus have no slot of their own because RegisterItemScriptFunctions registers them
    // too.
    guiScriptFamilies.gdi = RegisterGdiScriptFunctions;
    guiScriptFamilies.dc = RegisterDcScriptFunctions;
    guiScriptFamilies.database = RegisterDatabaseScriptFunctions;
    guiScriptFamilies.grid = RegisterGridScriptFunctions;
    guiScriptFamilies.html = RegisterHtmlScriptFunctions;
    guiScriptFamilies.items = RegisterItemScriptFunctions;
    guiScriptFamilies.windows = RegisterWindowScriptFunctions;
    guiScriptFamilies.toolbar = RegisterToolbarScriptFunctions;
    guiScriptFamilies.date = RegisterDateScriptFunctions;
    guiScriptFamilies.dde = RegisterDdeScriptFunctions;
    guiScriptFamilies.kqml = RegisterKqmlScriptFunctions;
}

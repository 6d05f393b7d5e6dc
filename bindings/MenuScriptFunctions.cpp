/*
 * Lets scripts build and change menus and menu bars. A wrapper checks its argument count, finds
 * its menu or bar by id and then does the work; the table near the end ties script names to
 * wrappers and RegisterMenuScriptFunctions hands it to the engine. Constructors and destructors
 * enter and leave the routing, so an object can be found and receive events just as long as it
 * lives. Appending a menu moves its ownership from the script to the menu or bar that takes it.
 */
#include "bindings/MenuScriptFunctions.h"

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "controls/qzResource.h"
#include "foundation/qzEvent.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptTables.h"

ScriptMenu::ScriptMenu(const char* title, qzFunction callback) : qzMenu(title, callback)
{
    // Entered under qzMenu's class record, the same one MenuCommandCallback routes with and
    // FindMenu looks up by; the three must stay in step.
    EnterRoutingObject(this, QZ_CLASSINFO(qzMenu));
}

// Undoes the constructor's entry however the menu goes, including when the menu or bar that owns
// it deletes it.
ScriptMenu::~ScriptMenu() { LeaveRoutingObject(this); }

ScriptMenuBar::ScriptMenuBar() { EnterRoutingObject(this, QZ_CLASSINFO(qzMenuBar)); }

ScriptMenuBar::~ScriptMenuBar() { LeaveRoutingObject(this); }

void MenuCommandCallback(qzWindow& menu, qzCommandEvent& event)
{
    ScriptEventArgs args;
    Bool handled = FALSE;
    // The argument list stays empty: the script learns which item was chosen from the event passed
    // along, not from arguments.
    RouteScriptObjectEvent(&menu, QZ_CLASSINFO(qzMenu), "OnCommand", args, &handled, &event,
                           QZ_CLASSINFO(qzCommandEvent));
}

namespace {

// The kind only words the error line; the class checked is qzMenu whatever it says.
qzMenu* FindMenu(long id, const char* function, const char* kind = "menu")
{
    return FindScriptObjectAs<qzMenu>(id, function, kind);
}

qzMenuBar* FindMenuBar(long id, const char* function)
{
    return FindScriptObjectAs<qzMenuBar>(id, function, "menu bar");
}

// TRUE when the menu is the other one or hangs inside it: appending it there would make a loop.
Bool Encloses(qzMenu* menu, qzWindow* other)
{
    // The walk starts at the other window itself, so a menu appended to itself is caught at once.
    // With C inside B inside A, Encloses(A, C) steps C, B, A and answers TRUE, while Encloses(C,
    // A) runs out of parents and answers FALSE.
    for (qzWindow* w = other; w; w = w->GetParent())
        if (w == menu)
            return TRUE;
    return FALSE;
}

long clipsMenuCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsMenuCreate", AT_LEAST, 0) == -1)
        return 0;
    const char* title = OptionalLexeme(env, 1, nullptr);
    const char* callback = OptionalLexeme(env, 2, nullptr);
    // An empty title counts as no title, so a script can skip it and still give a callback in
    // second place.
    if (title && !*title)
        title = nullptr;
    ScriptMenu* menu = new ScriptMenu(title);
    long id = ScriptObjectId(menu);
    // The event function is set only along with a script callback to receive the command; a menu
    // without one keeps the null callback of its constructor.
    if (id > 0 && callback) {
        menu->SetCallback(MenuCommandCallback);
        qzcObjectAddCallback(id, "OnCommand", callback);
    }
    return id;
}

long clipsMenuAppend(void* env)
{
    if (EnvArgCountCheck(env, "clipsMenuAppend", AT_LEAST, 3) == -1)
        return 0;
    long menuId = ScriptIdArgument(env, 1);
    long itemId = EnvRtnLong(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    // Left out, the submenu id is -1, and any negative id means a plain item. A script that wants
    // help text or a checkable item therefore passes -1 here to reach positions 5 and 6.
    long subMenuId = OptionalInteger(env, 4, -1);
    const char* help = OptionalLexeme(env, 5, nullptr);
    long checkable = OptionalInteger(env, 6, 0);
    if (!label)
        return 0;
    if (help && !*help)
        help = nullptr;
    qzMenu* menu = FindMenu(menuId, "menu-append");
    if (!menu)
        return 0;
    if (subMenuId < 0) {
        menu->Append(itemId, label, help, checkable != 0);
        return 1;
    }
    // Looked up without FindMenu so that the error line can say it was the submenu that was
    // missing. The checkable flag has no effect from here on.
    qzMenu* subMenu = (qzMenu*)FindScriptObjectOfClass(subMenuId, QZ_CLASSINFO(qzMenu));
    if (!subMenu) {
        scriptErrorStream << "Error in menu-append: could not find submenu " << subMenuId << "\n";
        return 0;
    }
    // A menu hangs in one place only, and never inside itself.
    if (Encloses(subMenu, menu) || subMenu->GetParent())
        return 1;
    menu->Append(itemId, label, subMenu, help);
    // Ownership moves only once the submenu really hangs in this menu. Handing it over earlier
    // would leave a menu that was not taken with no owner, and not handing it over would let a
    // script delete a menu its parent still holds.
    if (subMenu->GetParent() == menu)
        HandOverScriptObject(subMenuId);
    return 1;
}

// The shape of the functions that work on one menu or bar with no further lookups: the argument
// check, the lookup, then the work's answer.
template <class Target, class Work>
long OnTarget(void* env, const char* check, int count, const char* function, const char* kind, Work work)
{
    // The exact count is checked before the work runs, so the work can read its further arguments
    // by position without checking that they are there.
    if (EnvArgCountCheck(env, check, EXACTLY, count) == -1)
        return 0;
    // Two names are needed: the check name goes to the engine's count check, the function name to
    // the "could not find" line.
    Target* target = FindScriptObjectAs<Target>(ScriptIdArgument(env, 1), function, kind);
    return target ? work(target) : 0;
}

template <class Work> long OnMenu(void* env, const char* check, int count, const char* function, Work work)
{
    // Turns work without an answer into a 1, so 0 from these functions means a failed count or
    // lookup.
    return OnTarget<qzMenu>(env, check, count, function, "menu", [&](qzMenu* menu) {
        work(menu);
        return 1L;
    });
}

template <class Work> long OnMenuBar(void* env, const char* check, int count, const char* function, Work work)
{
    // Unlike OnMenu, passes the work's own answer on, which "menu-bar-checked" needs to tell 0
    // from 1.
    return OnTarget<qzMenuBar>(env, check, count, function, "menu bar", work);
}

long clipsMenuAppendSeparator(void* env)
{
    return OnMenu(env, "clipsMenuAppendSeparator", 1, "menu-append-separator",
                  [](qzMenu* menu) { menu->AppendSeparator(); });
}

long clipsMenuBreak(void* env)
{
    return OnMenu(env, "clipsMenuBreak", 1, "menu-break", [](qzMenu* menu) { menu->Break(); });
}

long clipsMenuEnable(void* env)
{
    // Any nonzero third argument enables: (menu-enable 12 5 0) disables item 5 of menu 12, and a 1
    // or 2 in its place enables it.
    return OnMenu(env, "clipsMenuEnable", 3, "menu-enable",
                  [env](qzMenu* menu) { menu->Enable(EnvRtnLong(env, 2), EnvRtnLong(env, 3) != 0); });
}

long clipsMenuCheck(void* env)
{
    return OnMenu(env, "clipsMenuCheck", 3, "menu-check", [env](qzMenu* menu) {
        // An id that names no item, or an item that is not checkable, changes nothing and the call
        // still answers 1.
        long itemId = EnvRtnLong(env, 2);
        // Only an item appended as checkable takes a check mark.
        qzMenuItem* item = menu->FindItemForId(itemId);
        if (item && item->IsCheckable())
            menu->Check(itemId, EnvRtnLong(env, 3) != 0);
    });
}

long clipsMenuSetLabel(void* env)
{
    if (EnvArgCountCheck(env, "clipsMenuSetLabel", EXACTLY, 3) == -1)
        return 0;
    long menuId = ScriptIdArgument(env, 1);
    long itemId = EnvRtnLong(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    // Tested before the lookup, so a label that is no text gives 0 without a "could not find" line
    // as well.
    if (!label)
        return 0;
    qzMenu* menu = FindMenu(menuId, "menu-set-label");
    if (!menu)
        return 0;
    menu->SetLabel(itemId, label);
    return 1;
}

long clipsMenuBarCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsMenuBarCreate", EXACTLY, 0) == -1)
        return 0;
    return ScriptObjectId(new ScriptMenuBar);
}

long clipsMenuBarCreateFromResource(void* env)
{
    if (EnvArgCountCheck(env, "clipsMenuBarCreateFromResource", EXACTLY, 1) == -1)
        return 0;
    const char* name = EnvRtnLexeme(env, 1);
    if (!name)
        return 0;
    // The bar must exist before the resource can fill it. When that fails it is deleted, which
    // also takes it out of the routing, and the script never sees its id.
    ScriptMenuBar* bar = new ScriptMenuBar;
    if (!qzResourceCreateMenuBar(name, ScriptResourceTable(), bar)) {
        delete bar;
        return 0;
    }
    return ScriptObjectId(bar);
}

long clipsMenuBarAppend(void* env)
{
    if (EnvArgCountCheck(env, "clipsMenuBarAppend", EXACTLY, 3) == -1)
        return 0;
    long barId = ScriptIdArgument(env, 1);
    long menuId = ScriptIdArgument(env, 2);
    const char* title = EnvRtnLexeme(env, 3);
    if (!title)
        return 0;
    qzMenuBar* bar = FindMenuBar(barId, "menu-bar-append");
    if (!bar)
        return 0;
    qzMenu* menu = FindMenu(menuId, "menu-bar-append");
    if (!menu)
        return 0;
    // A menu that hangs somewhere already stays there.
    if (!menu->GetParent() && bar->Append(menu, title))
        HandOverScriptObject(menuId);
    // A 1 says that both objects were found, not that the menu now hangs in this bar.
    return 1;
}

long clipsMenuBarEnable(void* env)
{
    return OnMenuBar(env, "clipsMenuBarEnable", 3, "menu-bar-enable", [env](qzMenuBar* bar) {
        bar->Enable(EnvRtnLong(env, 2), EnvRtnLong(env, 3) != 0);
        return 1L;
    });
}

long clipsMenuBarCheck(void* env)
{
    return OnMenuBar(env, "clipsMenuBarCheck", 3, "menu-bar-check", [env](qzMenuBar* bar) {
        long itemId = EnvRtnLong(env, 2);
        qzMenuItem* item = bar->FindItemForId(itemId);
        if (item && item->IsCheckable())
            bar->Check(itemId, EnvRtnLong(env, 3) != 0);
        return 1L;
    });
}

long clipsMenuBarChecked(void* env)
{
    // 0 stands for an unchecked item and for a bar not found; only the error line tells them
    // apart.
    return OnMenuBar(env, "clipsMenuBarChecked", 2, "menu-bar-checked",
                     [env](qzMenuBar* bar) { return bar->Checked(EnvRtnLong(env, 2)) ? 1L : 0L; });
}

// A wrapper can be called from scripts only through an entry here; the 'l' matches the long each
// of them returns.
const ScriptFunctionEntry menuFunctions[] = {
    SCRIPT_FUNCTION("menu-create", 'l', clipsMenuCreate),
    SCRIPT_FUNCTION("menu-append", 'l', clipsMenuAppend),
    SCRIPT_FUNCTION("menu-append-separator", 'l', clipsMenuAppendSeparator),
    SCRIPT_FUNCTION("menu-break", 'l', clipsMenuBreak),
    SCRIPT_FUNCTION("menu-enable", 'l', clipsMenuEnable),
    SCRIPT_FUNCTION("menu-check", 'l', clipsMenuCheck),
    SCRIPT_FUNCTION("menu-set-label", 'l', clipsMenuSetLabel),
    SCRIPT_FUNCTION("menu-bar-create", 'l', clipsMenuBarCreate),
    SCRIPT_FUNCTION("menu-bar-create-from-resource", 'l', clipsMenuBarCreateFromResource),
    SCRIPT_FUNCTION("menu-bar-append", 'l', clipsMenuBarAppend),
    SCRIPT_FUNCTION("menu-bar-enable", 'l', clipsMenuBarEnable),
    SCRIPT_FUNCTION("menu-bar-check", 'l', clipsMenuBarCheck),
    SCRIPT_FUNCTION("menu-bar-checked", 'l', clipsMenuBarChecked),
};

}  // namespace

// Differs from clipsMenuAppend in having no submenu position: help is the fourth argument and
// checkable the fifth, so the two argument lists are not interchangeable. It stands outside the
// unnamed namespace because the header declares it.
long clipsMenuAppendItem(void* env)
{
    if (EnvArgCountCheck(env, "clipsMenuAppend", AT_LEAST, 3) == -1)
        return 0;
    const char* label = EnvRtnLexeme(env, 3);
    const char* help = OptionalLexeme(env, 4, nullptr);
    long checkable = OptionalInteger(env, 5, 0);
    if (!label)
        return 0;
    qzMenu* menu = FindMenu(ScriptIdArgument(env, 1), "menu-append");
    if (!menu)
        return 0;
    menu->Append(EnvRtnLong(env, 2), label, help && *help ? help : nullptr, checkable != 0);
    return 1;
}

void RegisterMenuScriptFunctions()
{
    DefineScriptFunctions(menuFunctions);
}

// The item headers come before the engine's, whose macros take the names SetValue and GetValue.
#include "bindings/DialogScriptFunctions.h"
#include "bindings/ItemScriptFunctions.h"

#include <cstring>
#include <vector>

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "controls/qzResource.h"
#include "foundation/qzEvent.h"
#include "foundation/qzList.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzFont.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptTables.h"

#undef GetValue
#undef SetValue
#undef GetType

namespace {

// The bitmap of a bitmap button or message entry: made once from the table and kept in the entry.
qzBitmap* EntryBitmap(qzItemResource* entry, qzResourceTable* table)
{
    // A bitmap that could not be made leaves the entry without one, so the next item built from
    // the same entry tries again.
    if (!entry->GetBitmap())
        entry->SetBitmap(qzResourceCreateBitmap(entry->GetStringValue(), table));
    return entry->GetBitmap();
}

// The entry's string list as the array of pointers the list items' constructors take; the texts
// stay the entry's.
std::vector<char*> EntryStrings(const qzItemResource* entry)
{
    // An entry without a list gives an empty vector. The temporary array is freed once its
    // pointers are copied, and only the array: the texts it points to must outlive the use of the
    // vector.
    std::vector<char*> strings;
    if (qzStringList* values = entry->GetStringValues()) {
        char** array = values->ListToArray(FALSE);
        strings.assign(array, array + values->Number());
        delete[] array;
    }
    return strings;
}

// Only a null name takes the fallback; an empty name is passed on as it stands.
const char* NameOr(const qzItemResource* entry, const char* fallback)
{
    return entry->GetName() ? entry->GetName() : fallback;
}

// The routing item of a resource entry on the panel, with no callback function: its commands go
// to the panel. Null for a kind no item is made of, or a bitmap that cannot be made.
qzWindow* MakeItemFromResource(qzPanel* panel, qzItemResource* entry, qzResourceTable* table)
{
    const char* type = entry ? entry->GetType() : nullptr;
    if (!type)
        return nullptr;
    // The fields are read once for all kinds, but not every kind takes them all: the slider gets
    // no height, and messages get neither width nor height.
    const char* title = entry->GetTitle();
    const int x = (int)entry->GetX(), y = (int)entry->GetY();
    const int width = (int)entry->GetWidth(), height = (int)entry->GetHeight();
    const long style = entry->GetStyle();
    qzItem* item = nullptr;
    if (strcmp(type, "qzButton") == 0 || strcmp(type, "qzMessage") == 0) {
        // The third character tells the two kinds apart: "qzButton" has 'B' there and "qzMessage"
        // has 'M'.
        Bool button = type[2] == 'B';
        // A string value on these two kinds names a bitmap and wins over the title. When that
        // bitmap cannot be made, the item is given up rather than shown with its title instead.
        qzBitmap* bitmap = entry->GetStringValue() ? EntryBitmap(entry, table) : nullptr;
        if (entry->GetStringValue() && !bitmap)
            return nullptr;
        if (button && bitmap)
            item = new ScriptButton(panel, nullptr, bitmap, x, y, width, height, style, NameOr(entry, "button"));
        else if (button)
            item = new ScriptButton(panel, nullptr, title, x, y, width, height, style, NameOr(entry, "button"));
        else if (bitmap)
            item = new ScriptMessage(panel, bitmap, x, y, style, NameOr(entry, "message"));
        else
            item = new ScriptMessage(panel, title, x, y, style, NameOr(entry, "message"));
    } else if (strcmp(type, "qzText") == 0) {
        // For the two text kinds the string value is the initial text, not the name of a bitmap.
        item = new ScriptText(panel, nullptr, title, entry->GetStringValue(), x, y, width, height, style,
                              NameOr(entry, "text"));
    } else if (strcmp(type, "qzMultiText") == 0) {
        item = new ScriptMultiText(panel, nullptr, title, entry->GetStringValue(), x, y, width, height, style,
                                   NameOr(entry, "text"));
    } else if (strcmp(type, "qzCheckBox") == 0) {
        ScriptCheckBox* box = new ScriptCheckBox(panel, nullptr, title, x, y, width, height, style,
                                                 NameOr(entry, "checkBox"));
        // The constructor takes no state, so the entry's first value is applied afterwards. The
        // typed pointer is needed for that, because item is only a qzItem.
        box->SetValue((int)entry->GetValue1());
        item = box;
    } else if (strcmp(type, "qzGauge") == 0) {
        // The entry's second value goes to the constructor and its first is set afterwards, the
        // reverse of the order in which the slider below takes them.
        ScriptGauge* gauge = new ScriptGauge(panel, title, (int)entry->GetValue2(), x, y, width, height, style,
                                             NameOr(entry, "gauge"));
        gauge->SetValue((int)entry->GetValue1());
        item = gauge;
    } else if (strcmp(type, "qzSlider") == 0) {
        item = new ScriptSlider(panel, nullptr, title, (int)entry->GetValue1(), (int)entry->GetValue2(),
                                (int)entry->GetValue3(), width, x, y, style, NameOr(entry, "slider"));
    } else if (strcmp(type, "qzGroupBox") == 0) {
        item = new ScriptGroupBox(panel, title, x, y, width, height, style, NameOr(entry, "groupBox"));
    } else if (strcmp(type, "qzListBox") == 0 || strcmp(type, "qzChoice") == 0 || strcmp(type, "qzRadioBox") == 0) {
        // The vector owns the pointer array and lives to the end of this branch, which covers the
        // constructor call. With no strings the constructors get a count of 0 and a null array.
        std::vector<char*> strings = EntryStrings(entry);
        int count = (int)strings.size();
        char** array = strings.empty() ? nullptr : strings.data();
        // Again the third character decides: 'L' for the list box, 'C' for the choice, and what
        // remains is the radio box. The first value goes to the list box and the radio box; the
        // choice has no use for it.
        if (type[2] == 'L')
            item = new ScriptListBox(panel, nullptr, title, (int)entry->GetValue1(), x, y, width, height, count, array,
                                     style, NameOr(entry, "listBox"));
        else if (type[2] == 'C')
            item = new ScriptChoice(panel, nullptr, title, x, y, width, height, count, array, style,
                                    NameOr(entry, "choice"));
        else
            item = new ScriptRadioBox(panel, nullptr, title, x, y, width, height, count, array,
                                      (int)entry->GetValue1(), style, NameOr(entry, "radioBox"));
    }
    // A type that matched none of the names above arrives here with no item.
    if (!item)
        return nullptr;
    // Fonts are set only when the entry carries them; otherwise the item keeps those its
    // construction gave it.
    if (entry->GetLabelFont())
        item->SetLabelFont(entry->GetLabelFont());
    if (entry->GetButtonFont())
        item->SetButtonFont(entry->GetButtonFont());
    return item;
}

}  // namespace

// ---- Routing ----

template <class Base> void ScriptPanelRouting<Base>::OnCommand(qzWindow* item, qzCommandEvent* event)
{
    // The item travels in args.other and the event goes along with its class. The fallback names
    // qzWindowBase explicitly, which passes over any handling in Base and cannot come back to this
    // override; its 0 only satisfies the return type RouteOrRunBase expects.
    ScriptEventArgs args;
    args.other = item;
    // Without a callback the command rises to the parent.
    RouteOrRunBase(
        this, QZ_CLASSINFO(Base), "OnCommand", args,
        [&] {
            qzWindowBase::OnCommand(item, event);
            return 0L;
        },
        event, QZ_CLASSINFO(qzCommandEvent));
}




// Unlike OnCommand, the fallback here is Base's own handling, and there is no event to pass, only
// the item.
template <class Base> void ScriptPanelRouting<Base>::OnDefaultAction(qzWindow* item)
{
    ScriptEventArgs args;
    args.other = item;
    RouteOrRunBase(this, QZ_CLASSINFO(Base), "OnDefaultAction", args, [&] {
        Base::OnDefaultAction(item);
        return 0L;
    });
}

// The description must be a qzItemResource, since it is cast without a check. The table is
// checked: null or an object of another class is replaced by the scripts' own resource table.
template <class Base>
qzWindow* ScriptPanelRouting<Base>::CreateItemFromResource(qzObject* itemDescription, qzObject* table)
{
    qzResourceTable* resources = table && table->IsKindOf(QZ_CLASSINFO(qzResourceTable)) ? (qzResourceTable*)table
                                                                                          : ScriptResourceTable();
    return MakeItemFromResource(this, (qzItemResource*)itemDescription, resources);
}

// The member definitions above are visible only in this source file, so the two bases are
// instantiated here for everyone who includes the header. Using the template over another base
// needs a further line here, or its methods will not link.
template class ScriptPanelRouting<qzDialogBox>;
template class ScriptPanelRouting<qzPanel>;

// The object is entered under the class qzDialogBox, not its own, and together with its device
// context, which this constructor can already ask for because the base has made the window.
ScriptDialogBox::ScriptDialogBox(qzWindow* parent, const char* title, Bool modal, int x, int y, int width,
                                 int height, long style, const char* name)
    : ScriptPanelRouting<qzDialogBox>(parent, title, modal, x, y, width, height, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzDialogBox), GetDC());
    AddScriptTopLevelWindow(this);
}

// There is no window yet, so no device context is entered here; LoadPanel adds it once the
// resource is loaded.
ScriptDialogBox::ScriptDialogBox()
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzDialogBox));
    AddScriptTopLevelWindow(this);
}

// This runs before the base destructors, while GetDC can still be asked for the context that has
// to leave with the dialog box. Both registrations made by the constructors are undone here.
ScriptDialogBox::~ScriptDialogBox()
{
    LeaveRoutingObject(this, GetDC());
    RemoveScriptTopLevelWindow(this);
}

// The callback is looked up from qzWindow, as for frames. Its answer, or that of the base when the
// base runs, is reduced to a Bool before DeferUserClose receives it and decides the result.
Bool ScriptDialogBox::OnClose()
{
    ScriptEventArgs args;
    return DeferUserClose(this, RouteOrRunBase(this, QZ_CLASSINFO(qzWindow), "OnClose", args,
                                               [&] { return (long)qzDialogBox::OnClose(); }) != 0);
}

// The scope object must have a name: a temporary would be destroyed before the base call, whereas
// this one covers all that the base does while closing, including an OnClose it may call.
Bool ScriptDialogBox::Close(Bool force)
{
    ScriptCloseScope scope(this);
    return qzDialogBox::Close(force);
}

// A panel lives inside another window, so unlike the dialog box it is not added to the top-level
// windows.
ScriptPanel::ScriptPanel(qzWindow* parent, int x, int y, int width, int height, long style, const char* name)
    : ScriptPanelRouting<qzPanel>(parent, x, y, width, height, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzPanel), GetDC());
}

ScriptPanel::ScriptPanel() { EnterRoutingObject(this, QZ_CLASSINFO(qzPanel)); }

ScriptPanel::~ScriptPanel() { LeaveRoutingObject(this, GetDC()); }

// ---- Script functions ----

namespace {

// Loads the resource into the new object: its id, or -1 after deleting it when loading fails.
long LoadPanel(qzPanel* panel, qzWindow* parent, const char* name)
{
    // The constructor has already entered the object, so it has an id before anything is loaded.
    long id = ScriptObjectId(panel);
    // A null name, as from an argument that is not text, counts as a failed load. Deleting the
    // object runs its script destructor, which also takes it out of the tables, so no stale id is
    // left behind.
    if (!name || !panel->LoadFromResource(parent, name, ScriptResourceTable())) {
        delete panel;
        return -1;
    }
    // Only now can the context exist; the default constructor had none to enter.
    if (qzCanvasDC* dc = panel->GetDC())
        AddScriptObject(dc);
    return id;
}

// Answers the new id, 0 for too few arguments or a wrong parent, and -1 when title, style or name
// cannot be read. With only a parent and a title, argument 3 defaults to 1, so the box is modal,
// and the style has a system menu, a caption and a thick frame.
long clipsDialogBoxCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsDialogBoxCreate", AT_LEAST, 2) == -1)
        return 0;
    const char* title = EnvRtnLexeme(env, 2);
    Bool modal = OptionalInteger(env, 3, 1) != 0;
    ItemPlacement p = ReadItemPlacement(env, 4, 4, "dialogBox");
    const char* styleText = OptionalLexeme(env, 8, "qzSYSTEM_MENU | qzCAPTION | qzTHICK_FRAME");
    if (!title || !styleText || !p.name)
        return -1;
    qzWindow* parent = nullptr;
    if (!ParentWindowArgument(env, QZ_CLASSINFO(qzWindow), "dialog-box-create", &parent))
        return 0;
    ScriptDialogBox* box = new ScriptDialogBox(parent, title, modal, p.x, p.y, p.width, p.height,
                                               ParseStyleFlags(styleText), p.name);
    return ScriptObjectId(box);
}

// The parent is checked before the object is made, so a wrong parent answers 0 and leaves nothing
// to delete, while a resource that fails to load answers -1.
long clipsDialogBoxCreateFromResource(void* env)
{
    if (EnvArgCountCheck(env, "clipsDialogBoxCreateFromResource", EXACTLY, 2) == -1)
        return 0;
    qzWindow* parent = nullptr;
    if (!ParentWindowArgument(env, QZ_CLASSINFO(qzWindow), "dialog-box-create-from-resource", &parent))
        return 0;
    return LoadPanel(new ScriptDialogBox, parent, EnvRtnLexeme(env, 2));
}

qzDialogBox* FindDialogBox(long id, const char* function)
{
    return FindScriptObjectAs<qzDialogBox>(id, function, "dialog box");
}

// The answer 0 does not tell a modeless dialog box from one that was not found; only the error
// output does.
long clipsDialogBoxIsModal(void* env)
{
    if (EnvArgCountCheck(env, "clipsDialogBoxIsModal", EXACTLY, 1) == -1)
        return 0;
    qzDialogBox* box = FindDialogBox(ScriptIdArgument(env, 1), "dialog-box-is-modal");
    return box && box->IsModal() ? 1 : 0;
}

// Any non-zero second argument means modal. The answer is 0 only when the argument count is wrong.
long clipsDialogBoxSetModal(void* env)
{
    if (EnvArgCountCheck(env, "clipsDialogBoxSetModal", EXACTLY, 2) == -1)
        return 0;
    // 1 whether or not the dialog box was there.
    if (qzDialogBox* box = FindDialogBox(ScriptIdArgument(env, 1), "dialog-box-set-modal"))
        box->SetModal(EnvRtnLong(env, 2) != 0);
    return 1;
}

long clipsPanelCreate(void* env)
{
    return CreateScriptWindow(env, "clipsPanelCreate", 0, "panel-create",
                              QZ_CLASSINFO(qzWindow), "", "panel", MakeScriptWindow<ScriptPanel>);
}

long clipsPanelCreateFromResource(void* env)
{
    if (EnvArgCountCheck(env, "clipsPanelCreateFromResource", EXACTLY, 2) == -1)
        return 0;
    qzWindow* parent = nullptr;
    if (!ParentWindowArgument(env, QZ_CLASSINFO(qzWindow), "panel-create-from-resource", &parent))
        return 0;
    return LoadPanel(new ScriptPanel, parent, EnvRtnLexeme(env, 2));
}

// The caller supplies the words for a missing panel, which is why the message is written here. For
// panel-new-line with "not find" and id 12 it reads "Error in panel-new-line: not find panel 12."
qzPanel* PanelArgument(void* env, int count, const char* check, const char* function, const char* missing)
{
    if (EnvArgCountCheck(env, check, EXACTLY, count) == -1)
        return nullptr;
    long id = ScriptIdArgument(env, 1);
    qzPanel* panel = (qzPanel*)FindScriptObjectOfClass(id, QZ_CLASSINFO(qzPanel));
    if (!panel)
        scriptErrorStream << "Error in " << function << ": " << missing << " panel " << id << ".\n";
    return panel;
}

long clipsPanelSetLabelPosition(void* env)
{
    qzPanel* panel = PanelArgument(env, 2, "clipsPanelSetLabelPosition", "panel-set-label-position", "could not find");
    // The second argument is read only once the panel is found; a null name thus stands for either
    // failure.
    const char* name = panel ? EnvRtnLexeme(env, 2) : nullptr;
    if (!name)
        return 0;
    // The comparison is exact, so other case or a combination of flags is refused. 0 marks an
    // unknown name, which relies on both constants being non-zero.
    int position = strcmp(name, "qzVERTICAL") == 0 ? qzVERTICAL : strcmp(name, "qzHORIZONTAL") == 0 ? qzHORIZONTAL : 0;
    if (!position) {
        scriptErrorStream << "Error in panel-set-label-position: argument should be qzVERTICAL or qzHORIZONTAL.\n";
        return 0;
    }
    panel->SetLabelPosition(position);
    return 1;
}

// The font of the second argument, or null after "Error in <function>: could not find font <id>.".
qzFont* FontArgument(void* env, const char* function)
{
    return FindScriptObjectAs<qzFont>(ScriptIdArgument(env, 2), function, "font");
}

long clipsPanelSetLabelFont(void* env)
{
    qzPanel* panel = PanelArgument(env, 2, "clipsPanelSetLabelFont", "panel-set-label-font", "could not find");
    // The font is looked up only when the panel was found, so a call with two wrong ids reports
    // just the panel.
    qzFont* font = panel ? FontArgument(env, "panel-set-label-font") : nullptr;
    if (!font)
        return 0;
    panel->SetLabelFont(font);
    return 1;
}

long clipsPanelSetButtonFont(void* env)
{
    qzPanel* panel = PanelArgument(env, 2, "clipsPanelSetButtonFont", "panel-set-button-font", "could not find");
    qzFont* font = panel ? FontArgument(env, "panel-set-button-font") : nullptr;
    if (!font)
        return 0;
    panel->SetButtonFont(font);
    return 1;
}

long clipsPanelNewLine(void* env)
{
    qzPanel* panel = PanelArgument(env, 1, "clipsPanelNewLine", "panel-new-line", "not find");
    if (!panel)
        return 0;
    panel->NewLine();
    return 1;
}

// The letter is the return type the engine expects, 'l' for long, and must agree with the C++
// function it stands beside.
const ScriptFunctionEntry dialogBoxFunctions[] = {
    SCRIPT_FUNCTION("dialog-box-create", 'l', clipsDialogBoxCreate),
    SCRIPT_FUNCTION("dialog-box-create-from-resource", 'l', clipsDialogBoxCreateFromResource),
    SCRIPT_FUNCTION("dialog-box-is-modal", 'l', clipsDialogBoxIsModal),
    SCRIPT_FUNCTION("dialog-box-set-modal", 'l', clipsDialogBoxSetModal),
};

const ScriptFunctionEntry panelFunctions[] = {
    SCRIPT_FUNCTION("panel-create", 'l', clipsPanelCreate),
    SCRIPT_FUNCTION("panel-create-from-resource", 'l', clipsPanelCreateFromResource),
    SCRIPT_FUNCTION("panel-set-label-position", 'l', clipsPanelSetLabelPosition),
    SCRIPT_FUNCTION("panel-set-label-font", 'l', clipsPanelSetLabelFont),
    SCRIPT_FUNCTION("panel-set-button-font", 'l', clipsPanelSetButtonFont),
    SCRIPT_FUNCTION("panel-new-line", 'l', clipsPanelNewLine),
};

}  // namespace

void RegisterDialogBoxScriptFunctions()
{
    DefineScriptFunctions(dialogBoxFunctions);
}

// The table has static storage, so its entries remain valid after registration.
void RegisterPanelScriptFunctions()
{
    DefineScriptFunctions(panelFunctions);
}

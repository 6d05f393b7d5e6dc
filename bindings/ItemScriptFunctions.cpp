/*
 * Connects panel items to scripts. Each Script item class enters itself in the routing when
 * constructed and leaves it when destroyed, while the command callbacks turn an item's command
 * into a call of its "OnCommand" script callback. Shared helpers read callback names, parent
 * panels and placements for item creators, and a few functions work on items through their ids.
 * RegisterItemScriptFunctions defines these functions and then those of the control, list item and
 * menu families.
 */
#include "bindings/ItemScriptFunctions.h"

#include <cstring>
#include <string>

#include "bindings/ControlScriptFunctions.h"
#include "bindings/ListItemScriptFunctions.h"
#include "bindings/MenuScriptFunctions.h"
#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "foundation/qzEvent.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptObjectTable.h"

// ---- Command routing ----

namespace {

// Hands the item's command to its "OnCommand" invoker with the command event known for the call.
// Nothing falls back: an item command has nowhere further to go.
void RouteItemCommand(qzWindow& item, qzCommandEvent& event, const qzClassRecord* itemClass)
{
    ScriptEventArgs args;
    // The routing call wants somewhere to report whether a callback handled the event; the answer
    // is not looked at afterwards.
    Bool handled = FALSE;
    // Item and event each go with their own class record, since the call concerns two objects: the
    // item whose callback runs and the event that callback may ask for.
    RouteScriptObjectEvent(&item, itemClass, "OnCommand", args, &handled, &event, QZ_CLASSINFO(qzCommandEvent));
}

}  // namespace

// There is one such function per item class because the class record is fixed here, not read from
// the item. A creator must therefore pair each item with its own function: a button given
// TextCommandCallback would be routed as a qzText.
void ButtonCommandCallback(qzWindow& item, qzCommandEvent& event)
{
    RouteItemCommand(item, event, QZ_CLASSINFO(qzButton));
}

void TextCommandCallback(qzWindow& item, qzCommandEvent& event)
{
    RouteItemCommand(item, event, QZ_CLASSINFO(qzText));
}

void MultiTextCommandCallback(qzWindow& item, qzCommandEvent& event)
{
    RouteItemCommand(item, event, QZ_CLASSINFO(qzMultiText));
}

void CheckBoxCommandCallback(qzWindow& item, qzCommandEvent& event)
{
    RouteItemCommand(item, event, QZ_CLASSINFO(qzCheckBox));
}

void SliderCommandCallback(qzWindow& item, qzCommandEvent& event)
{
    RouteItemCommand(item, event, QZ_CLASSINFO(qzSlider));
}

void ListBoxCommandCallback(qzWindow& item, qzCommandEvent& event)
{
    RouteItemCommand(item, event, QZ_CLASSINFO(qzListBox));
}

void ChoiceCommandCallback(qzWindow& item, qzCommandEvent& event)
{
    RouteItemCommand(item, event, QZ_CLASSINFO(qzChoice));
}

void RadioBoxCommandCallback(qzWindow& item, qzCommandEvent& event)
{
    RouteItemCommand(item, event, QZ_CLASSINFO(qzRadioBox));
}

// ---- Routing items ----

ScriptButton::ScriptButton(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width,
                           int height, long style, const char* name)
    : qzButton(panel, callback, label, x, y, width, height, style, name)
{
    // The record is that of the toolkit class, the same one ButtonCommandCallback routes with, so
    // entry and commands agree on what the object is. The other item classes below follow the same
    // pairing.
    EnterRoutingObject(this, QZ_CLASSINFO(qzButton));
}

ScriptButton::ScriptButton(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x, int y, int width,
                           int height, long style, const char* name)
    : qzButton(panel, callback, bitmap, x, y, width, height, style, name)
{
    // Label and bitmap buttons are entered under the same record, so the routing makes no
    // difference between them.
    EnterRoutingObject(this, QZ_CLASSINFO(qzButton));
}

// Runs before the qzButton part is destroyed, so the object is still a whole button when it leaves
// the routing.
ScriptButton::~ScriptButton() { LeaveRoutingObject(this); }

ScriptGroupBox::ScriptGroupBox(qzPanel* panel, const char* label, int x, int y, int width, int height, long style,
                               const char* name)
    : qzGroupBox(panel, label, x, y, width, height, style, name)
{
    // A group box takes no callback function, so it is entered without a command route; messages
    // and gauges are alike in this.
    EnterRoutingObject(this, QZ_CLASSINFO(qzGroupBox));
}

ScriptGroupBox::~ScriptGroupBox() { LeaveRoutingObject(this); }

ScriptMessage::ScriptMessage(qzPanel* panel, const char* label, int x, int y, long style, const char* name)
    : qzMessage(panel, label, x, y, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzMessage));
}

ScriptMessage::ScriptMessage(qzPanel* panel, qzBitmap* bitmap, int x, int y, long style, const char* name)
    : qzMessage(panel, bitmap, x, y, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzMessage));
}

ScriptMessage::~ScriptMessage() { LeaveRoutingObject(this); }

ScriptText::ScriptText(qzPanel* panel, qzFunction callback, const char* label, const char* value, int x, int y,
                       int width, int height, long style, const char* name)
    : qzText(panel, callback, label, value, x, y, width, height, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzText));
}

ScriptText::~ScriptText() { LeaveRoutingObject(this); }

ScriptMultiText::ScriptMultiText(qzPanel* panel, qzFunction callback, const char* label, const char* value, int x,
                                 int y, int width, int height, long style, const char* name)
    : qzMultiText(panel, callback, label, value, x, y, width, height, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzMultiText));
}

ScriptMultiText::~ScriptMultiText() { LeaveRoutingObject(this); }

ScriptCheckBox::ScriptCheckBox(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width,
                               int height, long style, const char* name)
    : qzCheckBox(panel, callback, label, x, y, width, height, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzCheckBox));
}

ScriptCheckBox::~ScriptCheckBox() { LeaveRoutingObject(this); }

ScriptSlider::ScriptSlider(qzPanel* panel, qzFunction callback, const char* label, int value, int minimum,
                           int maximum, int width, int x, int y, long style, const char* name)
    : qzSlider(panel, callback, label, value, minimum, maximum, width, x, y, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzSlider));
}

ScriptSlider::~ScriptSlider() { LeaveRoutingObject(this); }

ScriptListBox::ScriptListBox(qzPanel* panel, qzFunction callback, const char* label, int mode, int x, int y,
                             int width, int height, int n, char** choices, long style, const char* name)
    : qzListBox(panel, callback, label, mode, x, y, width, height, n, choices, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzListBox));
}

ScriptListBox::~ScriptListBox()
{
    // The list box leaves the routing first and then has its client data freed. Both must stay in
    // this body, because FreeListBoxClientData works on the list box and the qzListBox part is
    // gone once the base destructor has run.
    LeaveRoutingObject(this);
    FreeListBoxClientData(this);
}

ScriptChoice::ScriptChoice(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width,
                           int height, int n, char* choices[], long style, const char* name)
    : qzChoice(panel, callback, label, x, y, width, height, n, choices, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzChoice));
}

ScriptChoice::~ScriptChoice() { LeaveRoutingObject(this); }

ScriptRadioBox::ScriptRadioBox(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width,
                               int height, int n, char* choices[], int majorDimension, long style, const char* name)
    : qzRadioBox(panel, callback, label, x, y, width, height, n, choices, majorDimension, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzRadioBox));
}

ScriptRadioBox::~ScriptRadioBox() { LeaveRoutingObject(this); }

ScriptGauge::ScriptGauge(qzPanel* panel, const char* label, int range, int x, int y, int width, int height,
                         long style, const char* name)
    : qzGauge(panel, label, range, x, y, width, height, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzGauge));
}

ScriptGauge::~ScriptGauge() { LeaveRoutingObject(this); }

// ---- What the item creators and functions share ----

const char* CallbackNameArgument(void* env, int position)
{
    // An empty name means that no callback is wanted. It is folded into null here, so
    // AttachItemCallback needs only one test.
    const char* name = EnvRtnLexeme(env, position);
    return name && *name ? name : nullptr;
}

qzPanel* FindParentPanel(long id, const char* function)
{
    return FindScriptObjectAs<qzPanel>(id, function, "parent panel");
}

long AttachItemCallback(long id, const char* callbackName)
{
    // The callback is stored by object id, so the item must already have been created and have its
    // id. The id is handed back unchanged, which lets a creator end with this call whether or not
    // a callback was named.
    if (callbackName)
        qzcObjectAddCallback(id, "OnCommand", callbackName);
    return id;
}

// Reads the trailing optional arguments of a creator: up to four numbers in the order x, y, width,
// height, then style and name. With position 5 and sizes 2, x and y come from arguments 5 and 6,
// width and height stay -1, style is argument 7 and name argument 8.
ItemPlacement ReadItemPlacement(void* env, int position, int sizes, const char* name, int stylePosition)
{
    ItemPlacement p = {-1, -1, -1, -1, "", name};
    int* fields[] = {&p.x, &p.y, &p.width, &p.height};
    // The second bound keeps the index inside the four fields, whatever sizes says.
    for (int i = 0; i < sizes && i < 4; i++)
        *fields[i] = (int)OptionalInteger(env, position + i, -1);
    // A stylePosition of 0 or less means that the style follows the numbers directly. A creator
    // with other arguments in between passes the position itself: with 10, style is argument 10
    // and name argument 11.
    if (stylePosition <= 0)
        stylePosition = position + sizes;
    p.style = OptionalLexeme(env, stylePosition, "");
    p.name = OptionalLexeme(env, stylePosition + 1, name);
    return p;
}

qzObject* ItemArgumentObject(void* env, const char* check, Bool atLeast, int count, const qzClassRecord* classRecord,
                             const char* function, const char* kind)
{
    // The count is checked before argument 1 is read as an id. A null result covers both a wrong
    // count and an id without a fitting object; otherwise the caller casts the result to the class
    // of the record it passed.
    if (EnvArgCountCheck(env, check, atLeast ? AT_LEAST : EXACTLY, count) == -1)
        return nullptr;
    return FindScriptObjectOrReport(ScriptIdArgument(env, 1), classRecord, function, kind);
}

// ---- The functions of every item ----

namespace {

long clipsPanelItemSetDefault(void* env)
{
    if (EnvArgCountCheck(env, "clipsPanelItemSetDefault", EXACTLY, 1) == -1)
        return 0;
    // The lookup asks for a qzButton, not any qzItem, so the id of another kind of item yields 0.
    qzButton* button = FindScriptObjectAs<qzButton>(ScriptIdArgument(env, 1), "panel-item-set-default", "item");
    if (!button)
        return 0;
    button->SetDefault();
    return 1;
}

long clipsPanelItemSetLabel(void* env)
{
    if (EnvArgCountCheck(env, "clipsPanelItemSetLabel", EXACTLY, 2) == -1)
        return 0;
    long id = ScriptIdArgument(env, 1);
    const char* label = EnvRtnLexeme(env, 2);
    // A missing label ends the call before the item is looked up, so a bad id is not reported in
    // that case.
    if (!label)
        return 0;
    qzItem* item = FindScriptObjectAs<qzItem>(id, "panel-item-set-label", "item");
    if (!item)
        return 0;
    item->SetLabel(label);
    return 1;
}

void* clipsPanelItemGetLabel(void* env)
{
    // The function is registered as returning a string, so its failure paths answer with the empty
    // symbol instead of a null pointer.
    if (EnvArgCountCheck(env, "clipsPanelItemGetLabel", EXACTLY, 1) == -1)
        return EmptyScriptString(env);
    qzItem* item =
        FindScriptObjectAs<qzItem>(ScriptIdArgument(env, 1), "panel-item-get-label", "item");
    const char* label = item ? item->GetLabel() : nullptr;
    if (!label)
        return EmptyScriptString(env);
    // Messages and gauges show longer texts than the other items' labels.
    size_t limit = item->IsKindOf(QZ_CLASSINFO(qzMessage)) || item->IsKindOf(QZ_CLASSINFO(qzGauge)) ? 1000 : 300;
    // A label of exactly the limit is still returned whole; only longer ones are cut.
    if (strlen(label) <= limit)
        return EnvAddSymbol(env, label);
    // Copies just the first limit characters and terminates them. A 450-character button label
    // comes back as its first 300, while the same text on a message is returned in full. The
    // temporary string lives until the statement ends, so its pointer holds during the call.
    return EnvAddSymbol(env, std::string(label, limit).c_str());
}

long clipsPanelItemGetCommandEvent(void* env)
{
    if (EnvArgCountCheck(env, "clipsPanelItemGetCommandEvent", EXACTLY, 0) == -1)
        return 0;
    // Takes no item, because the event is the one RouteItemCommand made known for the callback
    // being run. Scripts should ask for it inside an "OnCommand" callback.
    return ScriptObjectId(CurrentScriptCommandEvent());
}

// The letter must match the wrapper's return type, 'l' for long and 's' for a symbol pointer.
const ScriptFunctionEntry itemFunctions[] = {
    SCRIPT_FUNCTION("panel-item-set-default", 'l', clipsPanelItemSetDefault),
    SCRIPT_FUNCTION("panel-item-set-label", 'l', clipsPanelItemSetLabel),
    SCRIPT_FUNCTION("panel-item-get-label", 's', clipsPanelItemGetLabel),
    SCRIPT_FUNCTION("panel-item-get-command-event", 'l', clipsPanelItemGetCommandEvent),
};

}  // namespace

void RegisterItemScriptFunctions()
{
    // This one call also brings in the three related families, so a host that uses it need not
    // register them separately.
    DefineScriptFunctions(itemFunctions);
    RegisterControlScriptFunctions();
    RegisterListItemScriptFunctions();
    RegisterMenuScriptFunctions();
}

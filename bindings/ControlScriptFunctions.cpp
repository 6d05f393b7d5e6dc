// The item headers come before the engine's, whose macros take the names SetValue and GetValue.
#include "bindings/ControlScriptFunctions.h"
#include "bindings/ItemScriptFunctions.h"

#include <string>

#include "bindings/ScriptArguments.h"
#include "graphics/qzBitmap.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"

#undef GetValue
#undef SetValue

namespace {

// A missing style or name makes the whole placement unusable, and the creators below then make no
// item. The numbers are not looked at, so x, y, width and height reach the item's constructor
// exactly as ReadItemPlacement gave them.
Bool PlacementOk(const ItemPlacement& p) { return p.style && p.name; }

// ---- Buttons ----

long clipsButtonCreate(void* env)
{
    // Two failure values are in use here: a call with too few arguments gives 0, while a label,
    // style or name that cannot be read gives -1. Scripts that test the answer have to allow for
    // both.
    if (EnvArgCountCheck(env, "clipsButtonCreate", AT_LEAST, 3) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    const char* callback = CallbackNameArgument(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    ItemPlacement p = ReadItemPlacement(env, 4, 4, "button");
    // EnvRtnLexeme gives null for an argument that is neither symbol nor string. The test stands
    // before CreateScriptItem so that no button is built on a null label.
    if (!label || !PlacementOk(p))
        return -1;
    // CreateScriptItem finds the panel from the parent id and turns p.style into the numeric
    // style; the lambda only builds the item from them. It captures label and p by reference, so
    // it must run before this call returns and must not be stored.
    long id = CreateScriptItem(parent, "button-create", 0, p.style, [&](qzPanel* panel, long style) {
        return new ScriptButton(panel, ButtonCommandCallback, label, p.x, p.y, p.width, p.height, style, p.name);
    });
    // The callback is tied to the item by id, so this comes after creation. The creator's answer
    // goes through here too, including the id of a creation that failed.
    return AttachItemCallback(id, callback);
}

long clipsButtonCreateFromBitmap(void* env)
{
    if (EnvArgCountCheck(env, "clipsButtonCreateFromBitmap", AT_LEAST, 3) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    const char* callback = CallbackNameArgument(env, 2);
    // The third argument is the id of a bitmap here, where button-create takes the label. The
    // positions from the fourth on are the same for both functions.
    long bitmapId = ScriptIdArgument(env, 3);
    ItemPlacement p = ReadItemPlacement(env, 4, 4, "button");
    if (!PlacementOk(p))
        return -1;
    qzBitmap* bitmap =
        FindScriptObjectAs<qzBitmap>(bitmapId, "button-create-from-bitmap", "bitmap");
    // Stays -1 when the bitmap id finds no bitmap. Unlike an unusable placement, which returns
    // early, that case still goes through AttachItemCallback with -1 as the id.
    long id = -1;
    if (bitmap)
        id = CreateScriptItem(parent, "button-create-from-bitmap", -1, p.style, [&](qzPanel* panel, long style) {
            return new ScriptButton(panel, ButtonCommandCallback, bitmap, p.x, p.y, p.width, p.height, style, p.name);
        });
    return AttachItemCallback(id, callback);
}

// ---- Check boxes ----

long clipsCheckBoxCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsCheckBoxCreate", AT_LEAST, 3) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    const char* callback = CallbackNameArgument(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    ItemPlacement p = ReadItemPlacement(env, 4, 4, "checkBox");
    // One path serves success and failure: an unreadable label or placement skips creation and
    // leaves -1, which AttachItemCallback then receives in place of an id.
    long id = -1;
    if (label && PlacementOk(p))
        id = CreateScriptItem(parent, "check-box-create", 0, p.style, [&](qzPanel* panel, long style) {
            return new ScriptCheckBox(panel, CheckBoxCommandCallback, label, p.x, p.y, p.width, p.height, style,
                                      p.name);
        });
    return AttachItemCallback(id, callback);
}

// Typed front of ItemArgumentObject for functions that need the item itself, such as those that
// return text. A null result covers a failed argument check as well as a failed lookup, so callers
// need only one test.
template <class Item>
Item* ItemArgument(void* env, const char* check, int relation, int count, const char* function, const char* kind)
{
    // The cast is right only because the class info of the same Item is passed along for the
    // lookup to check against. Keep the two in step, or a pointer of another class would be used
    // as an Item.
    return (Item*)ItemArgumentObject(env, check, relation == AT_LEAST, count, QZ_CLASSINFO(Item), function, kind);
}

long clipsCheckBoxSetValue(void* env)
{
    // The 2 is the argument count, the item and its new value. The lambda reads the value itself,
    // so it runs only once OnScriptItem has found a check box, and it needs env captured for that.
    return OnScriptItem<qzCheckBox>(env, "clipsCheckBoxSetValue", 2, "check-box-set-value", "check box",
                              [env](qzCheckBox* box) { box->SetValue((int)EnvRtnLong(env, 2)); });
}

long clipsCheckBoxGetValue(void* env)
{
    // The 0 before the lambda is the answer for a missing check box, so a script cannot tell that
    // case from a box that is not checked.
    return AskScriptItem<qzCheckBox>(env, "clipsCheckBoxGetValue", 1, "check-box-get-value", "check box", 0,
                               [](qzCheckBox* box) { return (long)box->GetValue(); });
}

// ---- Messages and group boxes ----

long clipsMessageCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsMessageCreate", AT_LEAST, 2) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    const char* label = EnvRtnLexeme(env, 2);
    // Placement starts at argument 3 because a message has no callback argument, and only two
    // numbers are read: the constructor takes x and y but no width or height.
    ItemPlacement p = ReadItemPlacement(env, 3, 2, "message");
    if (!label || !PlacementOk(p))
        return -1;
    return CreateScriptItem(parent, "message-create", 0, p.style, [&](qzPanel* panel, long style) {
        return new ScriptMessage(panel, label, p.x, p.y, style, p.name);
    });
}

long clipsMessageCreateFromBitmap(void* env)
{
    if (EnvArgCountCheck(env, "clipsMessageCreateFromBitmap", AT_LEAST, 2) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    // The bitmap id takes the place of the label, so the placement still starts at argument 3, as
    // in message-create.
    long bitmapId = ScriptIdArgument(env, 2);
    ItemPlacement p = ReadItemPlacement(env, 3, 2, "message");
    if (!PlacementOk(p))
        return -1;
    qzBitmap* bitmap =
        FindScriptObjectAs<qzBitmap>(bitmapId, "message-create-from-bitmap", "bitmap");
    // Without a bitmap there is nothing to show, so the function ends here with -1 and
    // CreateScriptItem is not called.
    if (!bitmap)
        return -1;
    return CreateScriptItem(parent, "message-create-from-bitmap", 0, p.style, [&](qzPanel* panel, long style) {
        return new ScriptMessage(panel, bitmap, p.x, p.y, style, p.name);
    });
}

long clipsGroupBoxCreate(void* env)
{
    // Six arguments are required because the position and size are not optional here: parent and
    // label, then x, y, width and height as arguments 3 to 6. Style and name may still be left
    // out.
    if (EnvArgCountCheck(env, "clipsGroupBoxCreate", AT_LEAST, 6) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    const char* label = EnvRtnLexeme(env, 2);
    ItemPlacement p = ReadItemPlacement(env, 3, 4, "name");
    if (!label || !PlacementOk(p))
        return -1;
    return CreateScriptItem(parent, "group-box-create", 0, p.style, [&](qzPanel* panel, long style) {
        return new ScriptGroupBox(panel, label, p.x, p.y, p.width, p.height, style, p.name);
    });
}

// ---- Text items ----

long clipsTextCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsTextCreate", AT_LEAST, 3) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    const char* callback = CallbackNameArgument(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    // The starting value sits between the label and the placement, so a script that wants to give
    // a position must give a value first. With three arguments the item starts empty.
    const char* value = OptionalLexeme(env, 4, "");
    ItemPlacement p = ReadItemPlacement(env, 5, 4, "text");
    // The value is tested as well as the label: OptionalLexeme supplies the empty text only for an
    // argument left out, so null here means one was given that could not be read as text.
    if (!label || !value || !PlacementOk(p))
        return -1;
    long id = CreateScriptItem(parent, "text-create", 0, p.style, [&](qzPanel* panel, long style) {
        return new ScriptText(panel, TextCommandCallback, label, value, p.x, p.y, p.width, p.height, style, p.name);
    });
    return AttachItemCallback(id, callback);
}

long clipsMultiTextCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsMultiTextCreate", AT_LEAST, 3) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    const char* callback = CallbackNameArgument(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    const char* value = OptionalLexeme(env, 4, "");
    ItemPlacement p = ReadItemPlacement(env, 5, 4, "multiText");
    // The label is not part of this test. A null value or placement returns -1 at once, while a
    // null label goes on with the id still -1 and passes through AttachItemCallback.
    if (!value || !PlacementOk(p))
        return -1;
    long id = -1;
    if (label)
        id = CreateScriptItem(parent, "multi-text-create", 0, p.style, [&](qzPanel* panel, long style) {
            return new ScriptMultiText(panel, MultiTextCommandCallback, label, value, p.x, p.y, p.width, p.height,
                                       style, p.name);
        });
    return AttachItemCallback(id, callback);
}

// Sets the value of a text item of the class; 0 when the text is missing or the item is.
template <class Item> long SetTextValue(void* env, const char* check, const char* function)
{
    // Looks for an item of the class named by the template argument, so the same body serves
    // text-set-value and multi-text-set-value with different demands on the item.
    Item* item = ItemArgument<Item>(env, check, EXACTLY, 2, function, "text item");
    // The text is read only when the item was found, so a single null test covers both failures
    // and SetValue is never reached with a null item or text.
    const char* text = item ? EnvRtnLexeme(env, 2) : nullptr;
    if (!text)
        return 0;
    item->SetValue(text);
    return 1;
}

// Asks for qzText, the wider class: text-get-value tests its qzText for being a qzMultiText, so
// multi-line items can come through here as well.
long clipsTextSetValue(void* env) { return SetTextValue<qzText>(env, "clipsTextSetValue", "text-set-value"); }

// Returns the item's text, cut for single-line items. With 600 characters, a single-line item
// gives the first 500 and a multi-line one all 600; exactly 500 characters are not cut. The cut
// copy is a temporary that lives until EnvAddSymbol has returned, and the symbol table keeps its
// own copy, so nothing points at freed text afterwards.
void* clipsTextGetValue(void* env)
{
    qzText* text = ItemArgument<qzText>(env, "clipsTextGetValue", EXACTLY, 1, "text-get-value", "text item");
    const char* value = text ? text->GetValue() : nullptr;
    if (!value)
        return EmptyScriptString(env);
    // A single-line item reads back at most 500 characters; a multi-line one its whole text.
    if (!text->IsKindOf(QZ_CLASSINFO(qzMultiText)) && std::char_traits<char>::length(value) > 500)
        return EnvAddSymbol(env, std::string(value, 500).c_str());
    return EnvAddSymbol(env, value);
}

long clipsMultiTextSetValue(void* env)
{
    return SetTextValue<qzMultiText>(env, "clipsMultiTextSetValue", "multi-text-set-value");
}

void* clipsMultiTextGetValue(void* env)
{
    qzMultiText* text =
        ItemArgument<qzMultiText>(env, "clipsMultiTextGetValue", EXACTLY, 1, "multi-text-get-value", "text item");
    // No limit applies to the length here, and a missing item and a null value both end as the
    // empty string.
    const char* value = text ? text->GetValue() : nullptr;
    return value ? EnvAddSymbol(env, value) : EmptyScriptString(env);
}

// The one wrapper here that returns nothing, hence its 'v' in the table below. A script gets no
// sign from it whether the text was written; with a missing item or an unreadable value it does
// nothing.
void clipsMultiTextWrite(void* env)
{
    qzMultiText* text =
        ItemArgument<qzMultiText>(env, "clipsMultiTextWrite", EXACTLY, 2, "multi-text-write", "text window");
    const char* value = text ? EnvRtnLexeme(env, 2) : nullptr;
    if (value)
        text->WriteText(value);
}

long clipsMultiTextCopy(void* env)
{
    return OnScriptItem<qzMultiText>(env, "clipsMultiTextCopy", 1, "multi-text-copy", "text window",
                               [](qzMultiText* t) { t->Copy(); });
}

long clipsMultiTextPaste(void* env)
{
    return OnScriptItem<qzMultiText>(env, "clipsMultiTextPaste", 1, "multi-text-paste", "text window",
                               [](qzMultiText* t) { t->Paste(); });
}

long clipsMultiTextCut(void* env)
{
    return OnScriptItem<qzMultiText>(env, "clipsMultiTextCut", 1, "multi-text-cut", "text window",
                               [](qzMultiText* t) { t->Cut(); });
}

long clipsMultiTextReplace(void* env)
{
    // Four arguments are required: item, start, end and the new text. The text is examined inside
    // the lambda, so the kind of operation is settled only after the item has been found.
    return OnScriptItem<qzMultiText>(env, "clipsMultiTextReplace", 4, "multi-text-replace", "window", [env](qzMultiText* t) {
        long from = EnvRtnLong(env, 2), to = EnvRtnLong(env, 3);
        const char* value = EnvRtnLexeme(env, 4);
        // An unreadable text turns the replacement into a plain removal of the range. An empty
        // string is not null, so it still goes through Replace.
        if (value)
            t->Replace(from, to, value);
        else
            t->Remove(from, to);
    });
}

long clipsMultiTextRemove(void* env)
{
    return OnScriptItem<qzMultiText>(env, "clipsMultiTextRemove", 3, "multi-text-remove", "window",
                               [env](qzMultiText* t) { t->Remove(EnvRtnLong(env, 2), EnvRtnLong(env, 3)); });
}

long clipsMultiTextSetSelection(void* env)
{
    // Both ends are handed to the library as given; neither their order nor the length of the text
    // is checked here.
    return OnScriptItem<qzMultiText>(env, "clipsMultiTextSetSelection", 3, "multi-text-set-selection", "window",
                               [env](qzMultiText* t) { t->SetSelection(EnvRtnLong(env, 2), EnvRtnLong(env, 3)); });
}

long clipsMultiTextGetLastPosition(void* env)
{
    // Falls back to -1 rather than 0, because 0 is a real last position: that of an empty text.
    return AskScriptItem<qzMultiText>(env, "clipsMultiTextGetLastPosition", 1, "multi-text-get-last-position", "window", -1,
                                [](qzMultiText* t) { return t->GetLastPosition(); });
}

long clipsMultiTextShowPosition(void* env)
{
    return OnScriptItem<qzMultiText>(env, "clipsMultiTextShowPosition", 2, "multi-text-show-position", "window",
                               [env](qzMultiText* t) { t->ShowPosition(EnvRtnLong(env, 2)); });
}

long clipsMultiTextPositionToLine(void* env)
{
    return AskScriptItem<qzMultiText>(env, "clipsMultiTextPositionToLine", 2, "multi-text-position-to-line", "window", 0,
                                [env](qzMultiText* t) {
                                    // PositionToXY reports through two pointers, so both variables
                                    // must exist although only the line is returned. They start at
                                    // 0, which is therefore the answer if the call leaves them
                                    // unset.
                                    long column = 0, line = 0;
                                    // Column first, then line, in the order of x and y. Swapping
                                    // the two would make this function answer what
                                    // multi-text-position-to-char answers.
                                    t->PositionToXY(EnvRtnLong(env, 2), &column, &line);
                                    return line;
                                });
}

long clipsMultiTextPositionToChar(void* env)
{
    return AskScriptItem<qzMultiText>(env, "clipsMultiTextPositionToChar", 2, "multi-text-position-to-char", "window", 0,
                                [env](qzMultiText* t) {
                                    long column = 0, line = 0;
                                    t->PositionToXY(EnvRtnLong(env, 2), &column, &line);
                                    // The other half of the same conversion as in
                                    // multi-text-position-to-line; a script that needs both
                                    // numbers has to call both functions.
                                    return column;
                                });
}

long clipsMultiTextXYToPosition(void* env)
{
    // Takes the column in argument 2 and the line in argument 3, the same x and y order
    // PositionToXY uses. The fallback is -1, since 0 is the position of the first character.
    return AskScriptItem<qzMultiText>(env, "clipsMultiTextXYToPosition", 3, "multi-text-XY-to-position", "window", -1,
                                [env](qzMultiText* t) { return t->XYToPosition(EnvRtnLong(env, 2), EnvRtnLong(env, 3)); });
}

long clipsMultiTextSetInsertionPoint(void* env)
{
    return OnScriptItem<qzMultiText>(env, "clipsMultiTextSetInsertionPoint", 2, "multi-text-set-insertion-point", "window",
                               [env](qzMultiText* t) { t->SetInsertionPoint(EnvRtnLong(env, 2)); });
}

long clipsMultiTextGetInsertionPoint(void* env)
{
    // Falls back to 0, which is also the answer for an insertion point at the start of the text,
    // so this function alone does not show whether the item exists.
    return AskScriptItem<qzMultiText>(env, "clipsMultiTextGetInsertionPoint", 1, "multi-text-get-insertion-point", "window",
                                0, [](qzMultiText* t) { return t->GetInsertionPoint(); });
}

long clipsMultiTextGetLineLength(void* env)
{
    return AskScriptItem<qzMultiText>(env, "clipsMultiTextGetLineLength", 2, "multi-text-get-line-length", "window", 0,
                                [env](qzMultiText* t) { return (long)t->GetLineLength(EnvRtnLong(env, 2)); });
}

void* clipsMultiTextGetLineText(void* env)
{
    // Uses ItemArgument directly rather than AskScriptItem, whose answers here are numbers,
    // because this function has to return a string.
    qzMultiText* text =
        ItemArgument<qzMultiText>(env, "clipsMultiTextGetLineText", EXACTLY, 2, "multi-text-get-line-text", "window");
    if (!text)
        return EmptyScriptString(env);
    // The library copies at most 128 characters and ends them.
    char line[256] = "";
    text->GetLineText(EnvRtnLong(env, 2), line);
    // The local buffer may go out of scope right after this, because the symbol table keeps its
    // own copy of the text.
    return EnvAddSymbol(env, line);
}

long clipsMultiTextGetNumberOfLines(void* env)
{
    return AskScriptItem<qzMultiText>(env, "clipsMultiTextGetNumberOfLines", 1, "multi-text-get-number-of-lines", "window", 0,
                                [](qzMultiText* t) { return (long)t->GetNumberOfLines(); });
}

// ---- Sliders and gauges ----

long clipsSliderCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsSliderCreate", AT_LEAST, 7) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    const char* callback = CallbackNameArgument(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    int value = (int)EnvRtnLong(env, 4), minimum = (int)EnvRtnLong(env, 5), maximum = (int)EnvRtnLong(env, 6);
    // The slider's width is a required argument of its own, so the placement after it, from
    // argument 8, reads only x and y. For example, 50 0 100 200 in arguments 4 to 7 makes a slider
    // at 50, running from 0 to 100, with width 200.
    int width = (int)EnvRtnLong(env, 7);
    ItemPlacement p = ReadItemPlacement(env, 8, 2, "slider");
    long id = -1;
    // The value is not compared with minimum and maximum here; the three numbers go to the slider
    // as the script gave them.
    if (label && PlacementOk(p))
        id = CreateScriptItem(parent, "slider-create", 0, p.style, [&](qzPanel* panel, long style) {
            return new ScriptSlider(panel, SliderCommandCallback, label, value, minimum, maximum, width, p.x, p.y,
                                    style, p.name);
        });
    return AttachItemCallback(id, callback);
}

long clipsSliderSetValue(void* env)
{
    return OnScriptItem<qzSlider>(env, "clipsSliderSetValue", 2, "slider-set-value", "slider",
                            [env](qzSlider* s) { s->SetValue((int)EnvRtnLong(env, 2)); });
}

long clipsSliderGetValue(void* env)
{
    // The fallback is -1, which a slider whose range reaches below zero can also hold as its real
    // value.
    return AskScriptItem<qzSlider>(env, "clipsSliderGetValue", 1, "slider-get-value", "slider", -1,
                             [](qzSlider* s) { return (long)s->GetValue(); });
}

long clipsGaugeCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsGaugeCreate", AT_LEAST, 3) == -1)
        return 0;
    long parent = ScriptIdArgument(env, 1);
    const char* label = EnvRtnLexeme(env, 2);
    // Only the upper end of the gauge is given, and no starting value; a script sets that
    // afterwards with gauge-set-value.
    int range = (int)EnvRtnLong(env, 3);
    ItemPlacement p = ReadItemPlacement(env, 4, 4, "gauge");
    if (!label || !PlacementOk(p))
        return -1;
    return CreateScriptItem(parent, "gauge-create", 0, p.style, [&](qzPanel* panel, long style) {
        return new ScriptGauge(panel, label, range, p.x, p.y, p.width, p.height, style, p.name);
    });
}

long clipsGaugeSetValue(void* env)
{
    return OnScriptItem<qzGauge>(env, "clipsGaugeSetValue", 2, "gauge-set-value", "gauge item",
                           [env](qzGauge* g) { g->SetValue((int)EnvRtnLong(env, 2)); });
}

long clipsGaugeSetShadowWidth(void* env)
{
    return OnScriptItem<qzGauge>(env, "clipsGaugeSetShadowWidth", 2, "gauge-set-shadow-width", "gauge item",
                           [env](qzGauge* g) { g->SetShadowWidth((int)EnvRtnLong(env, 2)); });
}

long clipsGaugeSetBezelFace(void* env)
{
    return OnScriptItem<qzGauge>(env, "clipsGaugeSetBezelFace", 2, "gauge-set-bezel-face", "gauge item",
                           [env](qzGauge* g) { g->SetBezelFace((int)EnvRtnLong(env, 2)); });
}

// Each row ties a script name to its wrapper and the letter for the wrapper's return type: 'l' for
// long, 's' for a void* that is a string, 'v' for void. The engine calls the wrapper according to
// the letter, so changing a return type means changing the letter as well.
const ScriptFunctionEntry controlFunctions[] = {
    SCRIPT_FUNCTION("button-create", 'l', clipsButtonCreate),
    SCRIPT_FUNCTION("button-create-from-bitmap", 'l', clipsButtonCreateFromBitmap),
    SCRIPT_FUNCTION("check-box-create", 'l', clipsCheckBoxCreate),
    SCRIPT_FUNCTION("check-box-set-value", 'l', clipsCheckBoxSetValue),
    SCRIPT_FUNCTION("check-box-get-value", 'l', clipsCheckBoxGetValue),
    SCRIPT_FUNCTION("message-create", 'l', clipsMessageCreate),
    SCRIPT_FUNCTION("message-create-from-bitmap", 'l', clipsMessageCreateFromBitmap),
    SCRIPT_FUNCTION("text-create", 'l', clipsTextCreate),
    SCRIPT_FUNCTION("text-set-value", 'l', clipsTextSetValue),
    SCRIPT_FUNCTION("text-get-value", 's', clipsTextGetValue),
    SCRIPT_FUNCTION("multi-text-create", 'l', clipsMultiTextCreate),
    SCRIPT_FUNCTION("multi-text-set-value", 'l', clipsMultiTextSetValue),
    SCRIPT_FUNCTION("multi-text-get-value", 's', clipsMultiTextGetValue),
    SCRIPT_FUNCTION("multi-text-write", 'v', clipsMultiTextWrite),
    SCRIPT_FUNCTION("multi-text-copy", 'l', clipsMultiTextCopy),
    SCRIPT_FUNCTION("multi-text-paste", 'l', clipsMultiTextPaste),
    SCRIPT_FUNCTION("multi-text-cut", 'l', clipsMultiTextCut),
    SCRIPT_FUNCTION("multi-text-replace", 'l', clipsMultiTextReplace),
    SCRIPT_FUNCTION("multi-text-remove", 'l', clipsMultiTextRemove),
    SCRIPT_FUNCTION("multi-text-set-selection", 'l', clipsMultiTextSetSelection),
    SCRIPT_FUNCTION("multi-text-get-last-position", 'l', clipsMultiTextGetLastPosition),
    SCRIPT_FUNCTION("multi-text-show-position", 'l', clipsMultiTextShowPosition),
    SCRIPT_FUNCTION("multi-text-position-to-line", 'l', clipsMultiTextPositionToLine),
    SCRIPT_FUNCTION("multi-text-position-to-char", 'l', clipsMultiTextPositionToChar),
    SCRIPT_FUNCTION("multi-text-xy-to-position", 'l', clipsMultiTextXYToPosition),
    SCRIPT_FUNCTION("multi-text-set-insertion-point", 'l', clipsMultiTextSetInsertionPoint),
    SCRIPT_FUNCTION("multi-text-get-insertion-point", 'l', clipsMultiTextGetInsertionPoint),
    SCRIPT_FUNCTION("multi-text-get-line-length", 'l', clipsMultiTextGetLineLength),
    SCRIPT_FUNCTION("multi-text-get-line-text", 's', clipsMultiTextGetLineText),
    SCRIPT_FUNCTION("multi-text-get-number-of-lines", 'l', clipsMultiTextGetNumberOfLines),
    SCRIPT_FUNCTION("group-box-create", 'l', clipsGroupBoxCreate),
    SCRIPT_FUNCTION("slider-create", 'l', clipsSliderCreate),
    SCRIPT_FUNCTION("slider-set-value", 'l', clipsSliderSetValue),
    SCRIPT_FUNCTION("slider-get-value", 'l', clipsSliderGetValue),
    SCRIPT_FUNCTION("gauge-create", 'l', clipsGaugeCreate),
    SCRIPT_FUNCTION("gauge-set-value", 'l', clipsGaugeSetValue),
    SCRIPT_FUNCTION("gauge-set-shadow-width", 'l', clipsGaugeSetShadowWidth),
    SCRIPT_FUNCTION("gauge-set-bezel-face", 'l', clipsGaugeSetBezelFace),
};

}  // namespace

void RegisterControlScriptFunctions()
{
    // The table has no closing row and is passed without a count, so its length must come from the
    // array type. Passing a plain pointer instead would lose it.
    DefineScriptFunctions(controlFunctions);
}

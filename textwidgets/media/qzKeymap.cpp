/*
 * Turns the key and mouse events of a media buffer into calls of functions registered by name. Key
 * strings become bindings: a code, modifier flags and a pointer to the binding that must come just
 * before it, kept in one linked list per code. Dispatching looks an event up with its flags and
 * the pending prefix; a hit either becomes the new pending prefix or yields a function name. That
 * name is resolved when it is run, so a key may be bound before its function is registered. A key
 * or press with no binding goes on to the chained keymap, whose lifetime is governed by a use
 * count. Key and mouse dispatch share the last time and button, so a key breaks a run of clicks.
 */
#include "textwidgets/media/qzKeymap.h"

#include "foundation/qzEvent.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "windows/qzApp.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzKeymapBinding, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzKeyFunction, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMouseFunction, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzKeymap, qzObject)

const qzKeymapKeyName KeymapKeyNames[] = {
    {"leftbutton", -2},        {"rightbutton", -1},        {"middlebutton", -3},
    {"leftbuttondouble", -5},  {"rightbuttondouble", -4},  {"middlebuttondouble", -6},
    {"leftbuttontriple", -8},  {"rightbuttontriple", -7},  {"middlebuttontriple", -9},
    {"esc", 27},               {"delete", 127},            {"del", 127},
    {"insert", 323},           {"ins", 323},               {"add", 336},
    {"subtract", 338},         {"multiply", 335},          {"divide", 340},
    {"backspace", 8},          {"back", 8},                {"return", 13},
    {"tab", 9},                {"space", 32},              {"right", 317},
    {"left", 315},             {"up", 316},                {"down", 318},
    {"home", 314},             {"end", 313},               {"pageup", 311},
    {"pagedown", 312},         {"semicolon", 59},          {"colon", 58},
    {"numpad1", 326},          {"numpad2", 327},           {"numpad3", 328},
    {"numpad4", 329},          {"numpad5", 330},           {"numpad6", 331},
    {"numpad7", 332},          {"numpad8", 333},           {"numpad9", 334},
    {"f1", 341},               {"f2", 342},                {"f3", 343},
    {"f4", 344},               {"f5", 345},                {"f6", 346},
    {"f7", 347},               {"f8", 348},                {"f9", 349},
    {"f10", 350},              {"f11", 351},               {"f12", 352},
    {"f13", 353},              {"f14", 354},               {"f15", 355},
    {"f16", 356},              {"f17", 357},               {"f18", 358},
    {"f19", 359},              {"f20", 360},               {"f21", 361},
    {"f22", 362},              {"f23", 363},               {"f24", 364},
};
// Taken from the table itself, so a name can be added without touching a count; the table has no
// end marker and must be walked with this.
const int KeymapKeyNameCount = (int)(sizeof KeymapKeyNames / sizeof KeymapKeyNames[0]);

namespace {

const int qzSHIFT_KEY = 306;
const int qzCONTROL_KEY = 307;
const int qzMULTI_CLICK_DEFAULT = 500;
// Room for 40 codes at first, doubled to 80, 160 and so on by AddShiftedKey.
const int qzFIRST_SHIFTED_CAPACITY = 40;
// Longest key name ParseKeyName accepts; Report also sizes its line from it, so changing it
// changes the length of the messages.
const int qzMAX_KEY_NAME = 255;

// "doubleClickTime", read by the first keymap made.
int MultiClickSetting()
{
    static Bool read = FALSE;
    static int milliseconds = qzMULTI_CLICK_DEFAULT;
    if (!read) {
        // Set before the application is asked, so the first call settles the value: with no
        // application name at that moment, 500 stays for the whole process.
        read = TRUE;
        const char* section = qzTheApp ? qzTheApp->GetAppName() : nullptr;
        if (section && *section)
            qzGetResource(section, "doubleClickTime", &milliseconds);
    }
    return milliseconds;
}

// FindBinding compares modifiers with ==, so any non-zero value has to be brought to 1 both when
// storing and when looking up.
int Flag(Bool value) { return value ? 1 : 0; }

// The end of the part that starts at text: the next ';' or the end of the string.
const char* PartEnd(const char* text)
{
    const char* end = strchr(text, ';');
    return end ? end : text + strlen(text);
}

}  // namespace

// ---- Bindings and function records ----

qzKeymapBinding::qzKeymapBinding(long theCode, int theShift, int theControl, int theAlt, int theMeta,
                                 const char* function, qzKeymapBinding* thePrefix, int prefixFlag)
    : code(theCode), shift(theShift), control(theControl), alt(theAlt), meta(theMeta),
      functionName(qzCopyString(function)), isPrefix(prefixFlag), prefix(thePrefix), next(nullptr)
{
}

qzKeymapBinding::~qzKeymapBinding() { delete[] functionName; }

qzKeyFunction::qzKeyFunction(const char* theName, qzKeyFunctionPointer theFunction, void* theData)
    : name(qzCopyString(theName)), function(theFunction), data(theData)
{
}

qzKeyFunction::~qzKeyFunction() { delete[] name; }

qzMouseFunction::qzMouseFunction(const char* theName, qzMouseFunctionPointer theFunction, void* theData)
    : name(qzCopyString(theName)), function(theFunction), data(theData)
{
}

qzMouseFunction::~qzMouseFunction() { delete[] name; }

// ---- The keymap ----

qzKeymap::qzKeymap()
    : keyFunctions(qzListKeyString, 1000), mouseFunctions(qzListKeyString, 1000), bindings(qzListKeyInteger, 1000),
      messageHandler(nullptr), messageData(nullptr), shiftedCount(0), shiftedCapacity(0), shiftedKeys(nullptr),
      useCount(0), nextKeymap(nullptr), multiClickTime(MultiClickSetting()), lastButton(0), clickCount(0),
      lastTime(0), lastX(0), lastY(0), pendingPrefix(nullptr), activeMouseFunction(nullptr)
{
}

// The bindings table holds just the first binding of each code, so the rest are reached through
// next. A binding's prefix pointer owns nothing; the prefix is freed from the list of its own
// code.
qzKeymap::~qzKeymap()
{
    // Takes this keymap's use off the chained one, which may delete it in turn and so on down the
    // chain.
    SetNextKeymap(nullptr);
    keyFunctions.BeginFind();
    while (qzNode* node = keyFunctions.Next())
        delete node->Data();
    mouseFunctions.BeginFind();
    while (qzNode* node = mouseFunctions.Next())
        delete node->Data();
    bindings.BeginFind();
    while (qzNode* node = bindings.Next()) {
        qzKeymapBinding* binding = (qzKeymapBinding*)node->Data();
        while (binding) {
            qzKeymapBinding* next = binding->next;
            delete binding;
            binding = next;
        }
    }
    delete[] shiftedKeys;
    delete[] activeMouseFunction;
}

void qzKeymap::Report(const char* format, ...)
{
    if (!messageHandler)
        return;
    // vsnprintf cuts a longer message to 255 characters and still ends it with a null.
    char line[qzMAX_KEY_NAME + 1];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    messageHandler(messageData, line);
}

// A null handler silences the reports of this keymap. A chained keymap reports through its own
// handler, so it has to be set there as well.
void qzKeymap::SetMessageHandler(qzKeymapMessageHandler handler, void* data)
{
    messageHandler = handler;
    messageData = data;
}

void qzKeymap::RegisterKeyFunction(const char* name, qzKeyFunctionPointer function, void* data)
{
    if (!name)
        return;
    // The old record comes out of the table and is freed before the new one goes in. Bindings hold
    // the name and not the record, so keys already bound reach the new function.
    delete keyFunctions.Delete(name);
    keyFunctions.Put(name, new qzKeyFunction(name, function, data));
}

void qzKeymap::RegisterMouseFunction(const char* name, qzMouseFunctionPointer function, void* data)
{
    if (!name)
        return;
    delete mouseFunctions.Delete(name);
    mouseFunctions.Put(name, new qzMouseFunction(name, function, data));
}

// Looks no further than the next ';', so BindKeyString can pass a pointer into the middle of a
// sequence. 0 doubles as the failure value, as no key has that code.
long qzKeymap::ParseKeyName(const char* text)
{
    if (!text)
        return 0;
    size_t length = (size_t)(PartEnd(text) - text);
    if (length == 0 || length > qzMAX_KEY_NAME)
        return 0;
    // A single character keeps its case, so "A" gives 65 and "a" gives 97, while longer names are
    // lowered first. The unsigned cast keeps bytes above 127 positive; as negative values they
    // could be mistaken for the mouse button codes.
    if (length == 1)
        return (unsigned char)text[0];
    char name[qzMAX_KEY_NAME + 1];
    for (size_t i = 0; i < length; i++)
        name[i] = (char)tolower((unsigned char)text[i]);
    name[length] = '\0';
    for (int i = 0; i < KeymapKeyNameCount; i++)
        if (strcmp(KeymapKeyNames[i].name, name) == 0)
            return KeymapKeyNames[i].code;
    return 0;
}

qzKeymapBinding* qzKeymap::FindBinding(long code, int shift, int control, int alt, int meta, qzKeymapBinding* prefix)
{
    // The table is keyed by code alone; modifiers and prefix are told apart along the list. The
    // prefix is compared by address, so a sequence's second key matches just after that very first
    // key.
    for (qzKeymapBinding* b = (qzKeymapBinding*)bindings.Get((intptr_t)code); b; b = b->next)
        if (b->code == code && b->shift == Flag(shift) && b->control == Flag(control) && b->alt == Flag(alt) &&
            b->meta == Flag(meta) && b->prefix == prefix)
            return b;
    return nullptr;
}

// Finds or makes the binding for one part of a key string. "c:x;c:f" and "c:x;c:s" share a single
// c:x binding, which BindKeyString then passes as the prefix of the second key. Null means a
// conflict, already reported.
qzKeymapBinding* qzKeymap::AddBinding(long code, int shift, int control, int alt, int meta, const char* function,
                                      qzKeymapBinding* prefix, int isPrefix)
{
    if (qzKeymapBinding* found = FindBinding(code, shift, control, alt, meta, prefix)) {
        // The same key in the same role takes the new function name; the binding stays where it
        // is, so sequences that point to it as their prefix remain valid.
        if (found->isPrefix == isPrefix) {
            if (strcmp(found->functionName, function ? function : "") != 0) {
                delete[] found->functionName;
                found->functionName = qzCopyString(function);
            }
            return found;
        }
        char key[40];
        // isprint is defined for unsigned char values, so the range is tested first; mouse buttons
        // are negative and function keys lie above 255. With c:x bound as a prefix, binding c:x
        // alone reports "keymap: key x + control is a prefix key".
        if (code > 0 && code < 256 && isprint((int)code))
            snprintf(key, sizeof key, "key %c ", (int)code);
        else
            snprintf(key, sizeof key, "key code %ld ", code);
        Report("keymap: %s%s%s%s%sis %sa prefix key", key, shift ? "+ shift " : "", control ? "+ control " : "",
               alt ? "+ alt " : "", meta ? "+ meta " : "", found->isPrefix ? "" : "not ");
        return nullptr;
    }
    qzKeymapBinding* binding = new qzKeymapBinding(code, Flag(shift), Flag(control), Flag(alt), Flag(meta), function,
                                                   prefix, isPrefix);
    // Put is used for the first binding of a code; later ones are hung on the end of its list, so
    // the table keeps one entry per code.
    qzKeymapBinding* chain = (qzKeymapBinding*)bindings.Get((intptr_t)code);
    if (!chain) {
        bindings.Put((intptr_t)code, binding);
    } else {
        while (chain->next)
            chain = chain->next;
        chain->next = binding;
    }
    return binding;
}

Bool qzKeymap::IsShiftedKey(long code) const
{
    for (int i = 0; i < shiftedCount; i++)
        if (shiftedKeys[i] == code)
            return TRUE;
    return FALSE;
}

// Walks the parts from left to right, handing each binding to the next as its prefix. For
// "c:x;c:f" it stores code 120 with Control as a prefix, then code 102 with Control, following the
// first. The function name is also stored in the prefix, where dispatching does not use it.
void qzKeymap::BindKeyString(const char* keyString, const char* functionName)
{
    if (!keyString)
        return;
    qzKeymapBinding* previous = nullptr;
    const char* part = keyString;
    for (int number = 1;; number++) {
        const char* end = PartEnd(part);
        int shift = 0, control = 0, alt = 0, meta = 0;
        const char* p = part;
        const char* problem = nullptr;
        long code = 0;
        for (;;) {
            while (p < end && isspace((unsigned char)*p))
                p++;
            if (p == end) {
                problem = "no non-modifier key";
                break;
            }
            // A letter counts as a modifier when a ':' follows it within the part, so "c::" is
            // Control with the colon key. A semicolon has to be written by name, as the character
            // ends the part.
            if (isalpha((unsigned char)p[0]) && p + 1 < end && p[1] == ':') {
                switch (tolower((unsigned char)p[0])) {
                case 's': shift = 1; break;
                case 'c': control = 1; break;
                case 'a': alt = 1; break;
                case 'm': meta = 1; break;
                default: problem = "bad modifier"; break;
                }
                if (problem)
                    break;
                p += 2;
                continue;
            }
            code = ParseKeyName(p);
            if (!code)
                problem = "bad keyname";
            break;
        }
        if (problem) {
            Report("keymap: %s in keystring: \"%.100s\", part %d", problem, keyString, number);
            return;
        }
        // A shifted letter is stored as its capital without the flag: "s:a" becomes code 65 with
        // shift 0. The test after this one puts the flag back if "A" was given to AddShiftedKey.
        if (shift && code < 256 && code > 0 && isalpha((int)code)) {
            code = toupper((int)code);
            shift = 0;
        }
        // The shifted keys are consulted here, while binding, and not when events arrive, so
        // AddShiftedKey has to come before the key strings it is meant to affect.
        if (!shift && IsShiftedKey(code))
            shift = 1;
        Bool more = *end == ';';
        previous = AddBinding(code, shift, control, alt, meta, functionName, previous, more ? 1 : 0);
        // A null here is a conflict AddBinding has reported; going on would bind the next key as
        // if it began a sequence.
        if (!previous || !more)
            return;
        part = end + 1;
    }
}

void qzKeymap::AddShiftedKey(const char* keyName)
{
    long code = ParseKeyName(keyName);
    if (!code) {
        Report("implies-shift: bad key: \"%.100s\"", keyName ? keyName : "");
        return;
    }
    if (shiftedCount == shiftedCapacity) {
        int capacity = shiftedCapacity ? shiftedCapacity * 2 : qzFIRST_SHIFTED_CAPACITY;
        // Without memory the new key is dropped and the old array stays in use, as it is replaced
        // only after the copy succeeds.
        long* grown = new (std::nothrow) long[(size_t)capacity];
        if (!grown)
            return;
        if (shiftedCount)
            memcpy(grown, shiftedKeys, sizeof(long) * (size_t)shiftedCount);
        delete[] shiftedKeys;
        shiftedKeys = grown;
        shiftedCapacity = capacity;
    }
    shiftedKeys[shiftedCount++] = code;
}

// A sequence under way continues only with the key that follows it: the prefix is gone either way.
int qzKeymap::LookupKey(long code, int shift, int control, int alt, int meta, const char** name)
{
    // Returns 1 for a hit. A null name then means that the key was a prefix, now pending;
    // otherwise the name belongs to the binding and lasts until the key is bound to another
    // function.
    qzKeymapBinding* binding = FindBinding(code, shift, control, alt, meta, pendingPrefix);
    pendingPrefix = nullptr;
    *name = nullptr;
    if (!binding)
        return 0;
    if (binding->isPrefix)
        pendingPrefix = binding;
    else
        *name = binding->functionName;
    return 1;
}

// Calls the registered function of that name with the event; FALSE when there is none.
template <class Record, class Event>
static Bool qzCallNamedFunction(qzHashTable& table, const char* name, qzMediaBuffer* buffer, Event* event,
                                int* answer)
{
    // A record registered with a null function counts as found and answers 0, so the caller makes
    // no report.
    Record* f = name ? (Record*)table.Get(name) : nullptr;
    if (!f)
        return FALSE;
    *answer = f->function ? f->function(buffer, event, f->data) : 0;
    return TRUE;
}

int qzKeymap::RunKeyFunction(const char* name, qzMediaBuffer* buffer, qzKeyEvent* event)
{
    int answer = 0;
    if (!qzCallNamedFunction<qzKeyFunction>(keyFunctions, name, buffer, event, &answer))
        Report("keymap: no key function \"%s\"", name ? name : "");
    return answer;
}

int qzKeymap::RunMouseFunction(const char* name, qzMediaBuffer* buffer, qzMouseEvent* event)
{
    int answer = 0;
    if (!qzCallNamedFunction<qzMouseFunction>(mouseFunctions, name, buffer, event, &answer))
        Report("keymap: no mouse function \"%s\"", name ? name : "");
    return answer;
}

// A completed binding wins over the chained keymap, while a prefix does not: the chained keymap
// still gets the key and may handle it at once.
int qzKeymap::DispatchKey(qzMediaBuffer* buffer, qzKeyEvent* event)
{
    // Noted before the test for modifier keys, so even Shift alone ends a run of clicks: no button
    // has code 0, and the next press counts as a first click.
    lastTime = event->timeStamp;
    lastButton = 0;
    long code = event->keyCode;
    // Leaving before the lookup keeps the pending prefix. In "c:x;c:f" the user may release
    // Control and press it again between the two keys without losing c:x.
    if (code == qzSHIFT_KEY || code == qzCONTROL_KEY || code == 0)
        return 0;
    const char* name;
    if (LookupKey(code, event->shiftDown, event->controlDown, event->altDown, event->metaDown, &name)) {
        if (name) {
            // This keymap has taken the key, so a sequence half typed in the chained ones must not
            // go on with a later key.
            if (nextKeymap)
                nextKeymap->ClearPrefix();
            return RunKeyFunction(name, buffer, event) ? 1 : 0;
        }
        // If the chained keymap handles the key, the prefix just set here is dropped, or the next
        // key would be read as its continuation. With 0 or -1 the prefix stays pending.
        if (nextKeymap && nextKeymap->DispatchKey(buffer, event) > 0) {
            pendingPrefix = nullptr;
            return 1;
        }
        return -1;
    }
    return nextKeymap ? nextKeymap->DispatchKey(buffer, event) : 0;
}

// The press that runs a mouse function makes it the one that gets the drags and the release.
int qzKeymap::RunMouseBinding(const char* name, qzMediaBuffer* buffer, qzMouseEvent* event)
{
    if (nextKeymap)
        nextKeymap->ClearPrefix();
    // Set before the function runs and kept whatever it answers: a function that returns 0 for the
    // press still gets the drags and the release.
    char* copy = qzCopyString(name);
    delete[] activeMouseFunction;
    activeMouseFunction = copy;
    return RunMouseFunction(name, buffer, event) ? 1 : 0;
}

int qzKeymap::DispatchMouse(qzMediaBuffer* buffer, qzMouseEvent* event)
{
    // An event stamped with the time of the last key or press noted here is taken as already dealt
    // with.
    if (event->timeStamp == lastTime)
        return 0;
    // A double click the window reports as such is a press too: the keymap counts clicks itself.
    Bool press = event->ButtonDown(-1) || event->ButtonDClick(-1);
    if (!press) {
        if (!activeMouseFunction)
            return 0;
        // The function may release the keymap's hold on the name; run it from a copy.
        char* name = qzCopyString(activeMouseFunction);
        int answer = RunMouseFunction(name, buffer, event);
        delete[] name;
        // The function has seen the release by now; dropping the name leaves later movement
        // without a receiver until another press runs a function.
        if (event->ButtonUp(-1)) {
            delete[] activeMouseFunction;
            activeMouseFunction = nullptr;
        }
        return answer ? 1 : 0;
    }

    long button = event->RightDown() || event->RightDClick() ? -1 : (event->LeftDown() || event->LeftDClick() ? -2 : -3);
    long code = button;
    // Worked out in long long so that the difference cannot overflow a 32-bit long; the sign is
    // dropped, so a clock that steps back is treated like one that steps forward.
    long long interval = (long long)event->timeStamp - lastTime;
    if (interval < 0)
        interval = -interval;
    // A repeat needs the same button at exactly the same point, sooner than multiClickTime after
    // the previous press. For the left button the codes run -2, then -2 - 3 * 1 = -5, then -2 - 3
    // * 2 = -8; a fourth click gives -11, which has no name in KeymapKeyNames.
    if (button == lastButton && event->x == lastX && event->y == lastY && interval < multiClickTime) {
        code = button - 3 * clickCount;
        clickCount++;
    } else {
        lastButton = button;
        clickCount = 1;
    }
    lastTime = event->timeStamp;
    lastX = event->x;
    lastY = event->y;

    const char* name;
    Bool found = LookupKey(code, event->shiftDown, event->controlDown, event->altDown, event->metaDown, &name);
    // A double, triple or later click without a binding of its own falls back to the plain button,
    // so quick repeated clicks still act as single ones.
    if (!found && code != button)
        found = LookupKey(button, event->shiftDown, event->controlDown, event->altDown, event->metaDown, &name);
    if (found) {
        if (name)
            return RunMouseBinding(name, buffer, event);
        // The chained keymap counts clicks by its own fields and may handle a press that is merely
        // a prefix here.
        if (nextKeymap && nextKeymap->DispatchMouse(buffer, event) > 0) {
            pendingPrefix = nullptr;
            return 1;
        }
        return -1;
    }
    return nextKeymap ? nextKeymap->DispatchMouse(buffer, event) : 0;
}

void qzKeymap::ClearPrefix()
{
    for (qzKeymap* k = this; k; k = k->nextKeymap)
        k->pendingPrefix = nullptr;
}

void qzKeymap::SetNextKeymap(qzKeymap* keymap)
{
    // A loop would make ClearPrefix and this very walk run forever. A keymap that would close one
    // is replaced by null, which also lets go of the present chained keymap.
    for (qzKeymap* k = keymap; k; k = k->nextKeymap)
        if (k == this) {
            keymap = nullptr;
            break;
        }
    if (keymap == nextKeymap)
        return;
    qzKeymap* old = nextKeymap;
    nextKeymap = keymap;
    // The new keymap gains its use before the old one loses its own, as it may be held by the old
    // one alone. With A chained to B and B to C, chaining A to C raises C to 2; deleting B brings
    // it back to 1. The other way round, C would be deleted first.
    if (keymap)
        keymap->AdjustUseCount(1);
    if (old) {
        old->AdjustUseCount(0);
        // A chained keymap must therefore come from new, or have a further use added through
        // AdjustUseCount by whoever owns it.
        if (!old->IsInUse())
            delete old;
    }
}

// Changes the count and deletes nothing; a caller taking a use off has to test IsInUse itself, as
// SetNextKeymap does. The count stops at 0.
void qzKeymap::AdjustUseCount(int up)
{
    if (up)
        useCount++;
    else if (useCount > 0)
        useCount--;
}

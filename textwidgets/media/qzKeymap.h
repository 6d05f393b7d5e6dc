// Keymaps: how a media buffer's keys and mouse clicks reach named functions.
//
// A buffer registers its editing functions by name; bindings from keys (with Shift, Control, Alt
// and Meta, and in sequences such as "c:x;c:f") and mouse buttons to those names are made with
// BindKeyString. A keymap counts double and triple clicks itself and hands what it has no
// binding for to the keymap chained after it.
//
// Mouse buttons have negative key codes: -1 right, -2 left, -3 middle; a double click is the
// button's code minus 3, a triple click minus 6.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZKEYMAP_H
#define MORVA_TEXTWIDGETS_MEDIA_QZKEYMAP_H

#include "foundation/qzHashTable.h"

class qzKeyEvent;
class qzMediaBuffer;
class qzMouseEvent;

// Non-zero when the function handled the event.
typedef int (*qzKeyFunctionPointer)(qzMediaBuffer* buffer, qzKeyEvent* event, void* data);
typedef int (*qzMouseFunctionPointer)(qzMediaBuffer* buffer, qzMouseEvent* event, void* data);
// Where a keymap reports a problem: one line of at most 255 characters.
typedef void (*qzKeymapMessageHandler)(void* data, const char* message);

// The names that key strings use for keys that are not one character.
struct qzKeymapKeyName {
    const char* name;
    int code;
};
extern const qzKeymapKeyName KeymapKeyNames[];
extern const int KeymapKeyNameCount;

// One key of a binding: a key code with its modifiers, and the function it names or, as a
// prefix, the sequence it continues.
class qzKeymapBinding : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzKeymapBinding)
public:
    qzKeymapBinding(long code, int shift, int control, int alt, int meta, const char* function,
                    qzKeymapBinding* prefix, int isPrefix);
    ~qzKeymapBinding() override;
    qzKeymapBinding(const qzKeymapBinding&) = delete;
    qzKeymapBinding& operator=(const qzKeymapBinding&) = delete;

    long code;
    int shift, control, alt, meta;
    char* functionName;       // not used while the binding is a prefix
    int isPrefix;             // 1: starts or continues a sequence
    qzKeymapBinding* prefix;  // the key typed just before, none for a sequence's first key
    qzKeymapBinding* next;    // the next binding of the same key code
};

class qzKeyFunction : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzKeyFunction)
public:
    qzKeyFunction(const char* name, qzKeyFunctionPointer function, void* data);
    ~qzKeyFunction() override;
    qzKeyFunction(const qzKeyFunction&) = delete;
    qzKeyFunction& operator=(const qzKeyFunction&) = delete;

    char* name;
    qzKeyFunctionPointer function;
    void* data;
};

class qzMouseFunction : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMouseFunction)
public:
    qzMouseFunction(const char* name, qzMouseFunctionPointer function, void* data);
    ~qzMouseFunction() override;
    qzMouseFunction(const qzMouseFunction&) = delete;
    qzMouseFunction& operator=(const qzMouseFunction&) = delete;

    char* name;
    qzMouseFunctionPointer function;
    void* data;
};

class qzKeymap : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzKeymap)
public:
    // Empty, with the multi-click time of "doubleClickTime" (read once per process; 500 ms when
    // the setting is missing).
    qzKeymap();
    // Frees its functions and bindings and lets go of the chained keymap.
    ~qzKeymap() override;
    qzKeymap(const qzKeymap&) = delete;
    qzKeymap& operator=(const qzKeymap&) = delete;

    // A function already registered under the name is replaced.
    void RegisterKeyFunction(const char* name, qzKeyFunctionPointer function, void* data);
    void RegisterMouseFunction(const char* name, qzMouseFunctionPointer function, void* data);

    // Binds a key string to a function name: parts separated by ';' are the keys of a sequence,
    // each any number of modifiers ("s:", "c:", "a:", "m:", either case) and one key name (a
    // character, or a name of KeymapKeyNames in any case). A bad part is reported and ends the
    // binding; the parts before it stay bound.
    void BindKeyString(const char* keyString, const char* functionName);
    // Keys that are always typed with Shift: their bindings take Shift without being told.
    void AddShiftedKey(const char* keyName);

    // 1 when a function handled the event (0 when the function said it did not), -1 when a
    // prefix key was taken and the next key completes the sequence, 0 when no keymap of the
    // chain has a binding.
    int DispatchKey(qzMediaBuffer* buffer, qzKeyEvent* event);
    int DispatchMouse(qzMediaBuffer* buffer, qzMouseEvent* event);
    // The function's own answer; 0 and a report for an unknown name.
    int RunKeyFunction(const char* name, qzMediaBuffer* buffer, qzKeyEvent* event);
    int RunMouseFunction(const char* name, qzMediaBuffer* buffer, qzMouseEvent* event);
    // Forgets a sequence under way, here and in every keymap chained after this one.
    void ClearPrefix();

    // A keymap that is this one, or reaches this one through its chain, chains none. The keymap
    // let go of is deleted when nothing else uses it.
    void SetNextKeymap(qzKeymap* keymap);
    qzKeymap* GetNextKeymap() const { return nextKeymap; }
    // up 1 adds a use, 0 takes one off.
    void AdjustUseCount(int up);
    int IsInUse() const { return useCount > 0; }

    void SetMessageHandler(qzKeymapMessageHandler handler, void* data);
    int GetMultiClickTime() const { return multiClickTime; }
    void SetMultiClickTime(int milliseconds) { multiClickTime = milliseconds; }

    // The code of a key name up to ';' or the end of the text; 0 for a bad name.
    static long ParseKeyName(const char* text);

private:
    qzKeymapBinding* FindBinding(long code, int shift, int control, int alt, int meta, qzKeymapBinding* prefix);
    qzKeymapBinding* AddBinding(long code, int shift, int control, int alt, int meta, const char* function,
                                qzKeymapBinding* prefix, int isPrefix);
    int LookupKey(long code, int shift, int control, int alt, int meta, const char** name);
    int RunMouseBinding(const char* name, qzMediaBuffer* buffer, qzMouseEvent* event);
    Bool IsShiftedKey(long code) const;
    void Report(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    qzHashTable keyFunctions;
    qzHashTable mouseFunctions;
    qzHashTable bindings;
    qzKeymapMessageHandler messageHandler;
    void* messageData;
    int shiftedCount;
    int shiftedCapacity;
    long* shiftedKeys;
    int useCount;
    qzKeymap* nextKeymap;
    int multiClickTime;
    long lastButton;
    int clickCount;
    long lastTime;
    float lastX, lastY;
    qzKeymapBinding* pendingPrefix;
    char* activeMouseFunction;
};

#endif

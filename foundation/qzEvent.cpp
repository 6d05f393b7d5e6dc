/*
 * Builds event records, registers how they are made and named, runs hook functions over events and
 * gives button and text commands a stream form. qzInitializeEvents fills the class and name
 * registries; qzCleanUpEvents empties them together with the hook lists. These lists are
 * process-wide and do not own their records, so the code here deletes them explicitly. Hooks run
 * in list order, and qzSendCommandEvent passes a command to the installed sender.
 */
#include "foundation/qzEvent.h"

#include "foundation/qzList.h"
#include "foundation/qzUtilities.h"

#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>

// ---- records ----------------------------------------------------------------------------

QZ_IMPLEMENT_ABSTRACT_CLASS(qzEvent, qzObject)

qzEvent::qzEvent(int type) : eventType((short)type), eventClass(0), eventObject(nullptr), timeStamp(0)
{
}

qzEvent::~qzEvent() = default;

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzCommandEvent, qzEvent, (0))

qzCommandEvent::qzCommandEvent(int type)
    : qzEvent(type), commandString(nullptr), commandInt(0), extraLong(0), clientData(0)
{
    eventClass = qzEVENT_CLASS_COMMAND;
}

qzCommandEvent::~qzCommandEvent() = default;

// Only button commands (nothing to carry) and text commands (the text) have a stream form.
Bool qzCommandEvent::WriteEvent(std::ostream& out)
{
    switch (eventType) {
    case qzEVENT_TYPE_BUTTON_COMMAND:
        return TRUE;
    case qzEVENT_TYPE_TEXT_COMMAND:
        qzWriteQuotedString(out, commandString);
        return TRUE;
    default:
        return FALSE;
    }
}

// The event type is not part of the stream form, so eventType must already be set when this is
// called; it decides what is read.
Bool qzCommandEvent::ReadEvent(std::istream& in)
{
    switch (eventType) {
    case qzEVENT_TYPE_BUTTON_COMMAND:
        return TRUE;
    case qzEVENT_TYPE_TEXT_COMMAND:
        // On success commandString points to a new heap copy, which the builder of the event must
        // free; when no quote comes next it keeps its old value.
        return qzReadQuotedString(in, &commandString);
    default:
        return FALSE;
    }
}

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzMouseEvent, qzEvent, (0))

qzMouseEvent::qzMouseEvent(int type)
    : qzEvent(type), x(0.0f), y(0.0f), leftButtonDown(FALSE), middleButtonDown(FALSE), rightButtonDown(FALSE),
      controlDown(FALSE), shiftDown(FALSE), metaDown(FALSE), altDown(FALSE)
{
    eventClass = qzEVENT_CLASS_MOUSE;
}

qzMouseEvent::~qzMouseEvent() = default;

Bool qzMouseEvent::ReadEvent(std::istream&)
{
    return FALSE;
}

Bool qzMouseEvent::WriteEvent(std::ostream&)
{
    return FALSE;
}

Bool qzMouseEvent::IsButton()
{
    // Goes through Button, so a press, release or double click of one of the three buttons counts,
    // while motion with a button held does not.
    return Button(-1);
}

// The answer for button 1, 2 or 3 from the three given; -1 means any of them.
static Bool qzPickButton(int button, Bool left, Bool middle, Bool right)
{
    switch (button) {
    case -1:
        return left || middle || right;
    case 1:
        return left;
    case 2:
        return middle;
    case 3:
        return right;
    default:
        return FALSE;
    }
}

Bool qzMouseEvent::ButtonDown(int button)
{
    return qzPickButton(button, LeftDown(), MiddleDown(), RightDown());
}

Bool qzMouseEvent::ButtonDClick(int button)
{
    return qzPickButton(button, LeftDClick(), MiddleDClick(), RightDClick());
}

Bool qzMouseEvent::ButtonUp(int button)
{
    return qzPickButton(button, LeftUp(), MiddleUp(), RightUp());
}

Bool qzMouseEvent::Button(int button)
{
    return qzPickButton(button, LeftDown() || LeftUp() || LeftDClick(), MiddleDown() || MiddleUp() || MiddleDClick(),
                        RightDown() || RightUp() || RightDClick());
}

// Answers from the button states stored in the record, not from the event type as ButtonDown does:
// during a motion event with the left button held, ButtonIsDown(1) is TRUE and ButtonDown(1) is
// FALSE.
Bool qzMouseEvent::ButtonIsDown(int button)
{
    return qzPickButton(button, leftButtonDown, middleButtonDown, rightButtonDown);
}

Bool qzMouseEvent::Dragging()
{
    return eventType == qzEVENT_TYPE_MOTION && (leftButtonDown || middleButtonDown || rightButtonDown);
}

void qzMouseEvent::Position(float* outX, float* outY)
{
    // Either pointer may be null when the caller wants just one coordinate.
    if (outX)
        *outX = x;
    if (outY)
        *outY = y;
}

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzKeyEvent, qzEvent, (0))

qzKeyEvent::qzKeyEvent(int type)
    : qzEvent(type), x(0.0f), y(0.0f), keyCode(0), controlDown(FALSE), shiftDown(FALSE), altDown(FALSE),
      metaDown(FALSE)
{
    eventClass = qzEVENT_CLASS_KEY;
}

qzKeyEvent::~qzKeyEvent() = default;

Bool qzKeyEvent::ReadEvent(std::istream&)
{
    return FALSE;
}

Bool qzKeyEvent::WriteEvent(std::ostream&)
{
    return FALSE;
}

void qzKeyEvent::Position(float* outX, float* outY)
{
    if (outX)
        *outX = x;
    if (outY)
        *outY = y;
}

// ---- hook entries ------------------------------------------------------------------------

qzEventHookStruc::qzEventHookStruc(qzEventHookFunction f, Bool isFinal) : function(f), final(isFinal)
{
}

qzEventHookStruc::~qzEventHookStruc() = default;

// ---- registries and hooks ----------------------------------------------------------------

qzList qzEventClassRegistry(qzListKeyInteger);
// Both registries are keyed by integer code; the hook lists below have no key, as their order is
// what matters.
qzList qzEventNameRegistry(qzListKeyInteger);
qzList qzPreCommandHooks;
qzList qzPostCommandHooks;
qzList qzEventHooks;

qzCommandSenderFunction qzCommandSender = nullptr;

// One factory serves all three classes. It answers null for an unknown class code and also when
// memory runs out, so callers must check the result.
static qzEvent* qzMakeEvent(int eventClass, int eventType)
{
    switch (eventClass) {
    case qzEVENT_CLASS_COMMAND:
        return new (std::nothrow) qzCommandEvent(eventType);
    case qzEVENT_CLASS_MOUSE:
        return new (std::nothrow) qzMouseEvent(eventType);
    case qzEVENT_CLASS_KEY:
        return new (std::nothrow) qzKeyEvent(eventType);
    default:
        return nullptr;
    }
}

// Registration appends without looking for an existing record, so a second call without
// qzCleanUpEvents in between would leave duplicates.
void qzInitializeEvents()
{
    qzRegisterEventClass(qzEVENT_CLASS_COMMAND, 25, qzMakeEvent, "command event");
    qzRegisterEventClass(qzEVENT_CLASS_MOUSE, 25, qzMakeEvent, "mouse event");
    qzRegisterEventClass(qzEVENT_CLASS_KEY, 25, qzMakeEvent, "keyboard event");
    qzRegisterEventName(qzEVENT_TYPE_BUTTON_COMMAND, qzEVENT_CLASS_COMMAND, "ButtonCommand");
}

// Deletes the records the list holds (it does not own them) and empties it.
static void qzEmptyRecordList(qzList& list)
{
    // Only the records are deleted in the loop; the nodes stay until Clear, so Next can still be
    // followed.
    for (qzNode* node = list.First(); node; node = node->Next())
        delete node->Data();
    list.Clear();
}

void qzCleanUpEvents()
{
    qzEmptyRecordList(qzEventClassRegistry);
    qzEmptyRecordList(qzEventNameRegistry);
    qzEmptyRecordList(qzEventHooks);
    qzEmptyRecordList(qzPreCommandHooks);
    qzEmptyRecordList(qzPostCommandHooks);
}

// The second argument, the base class, is ignored. The name is copied, so the caller keeps its own
// string, and a null name stays null.
Bool qzRegisterEventClass(int eventClass, int, qzEventConstructorFn factory, const char* name)
{
    qzSystemEventClassStruc* record = new qzSystemEventClassStruc();
    record->eventClass = (int16_t)eventClass;
    record->constructor = factory;
    record->name = name ? qzCopyString(name) : nullptr;
    qzEventClassRegistry.Append((intptr_t)eventClass, record);
    return TRUE;
}

Bool qzRegisterEventName(int eventType, int eventClass, const char* name)
{
    qzSystemEventNameStruc* record = new qzSystemEventNameStruc();
    record->eventClass = (int16_t)eventClass;
    record->eventType = (int16_t)eventType;
    record->name = qzCopyString(name);
    qzEventNameRegistry.Append((intptr_t)eventType, record);
    return TRUE;
}

// Each hook's answer replaces the result; a 1 from a final hook ends the run.
static int qzRunHooks(qzList& list, qzEvent* event, int argument)
{
    int result = 0;
    for (qzNode* node = list.First(); node; node = node->Next()) {
        qzEventHookStruc* hook = static_cast<qzEventHookStruc*>(node->Data());
        // With answers 1 then 0 from two non-final hooks the run gives 0; if the first is final,
        // its 1 stops the run and is returned. An empty list gives 0.
        result = hook->function(event, argument);
        if (result == 1 && hook->final)
            break;
    }
    return result;
}

int qzCallCommandHooks(qzCommandEvent* event, Bool pre)
{
    return qzRunHooks(pre ? qzPreCommandHooks : qzPostCommandHooks, event, 0);
}

int qzCallEventHooks(qzEvent* event, int argument)
{
    return qzRunHooks(qzEventHooks, event, argument);
}

// The position in the list matters: a final hook that answers 1 keeps the hooks after it from
// running. The new entry lives until qzRemoveCommandHook or qzCleanUpEvents deletes it.
Bool qzAddCommandHook(qzEventHookFunction function, Bool pre, Bool final, Bool append)
{
    qzList& list = pre ? qzPreCommandHooks : qzPostCommandHooks;
    qzEventHookStruc* hook = new qzEventHookStruc(function, final);
    if (append)
        list.Append(hook);
    else
        list.Insert(hook);
    return TRUE;
}

Bool qzAddEventHook(qzEventHookFunction function)
{
    // Event hooks are never final, so all of them run and the last one's answer counts.
    qzEventHooks.Append(new qzEventHookStruc(function, FALSE));
    return TRUE;
}

Bool qzRemoveCommandHook(qzEventHookFunction function, Bool pre)
{
    qzList& list = pre ? qzPreCommandHooks : qzPostCommandHooks;
    for (qzNode* node = list.First(); node; node = node->Next()) {
        qzEventHookStruc* hook = static_cast<qzEventHookStruc*>(node->Data());
        if (hook->function == function) {
            // The node is gone after this, so the loop must not go on. Just the first match is
            // removed; a function added twice needs two calls.
            list.DeleteNode(node);
            delete hook;
            return TRUE;
        }
    }
    return FALSE;
}

int qzSendCommandEvent(qzEvent* event)
{
    // The class code is tested before the cast, since only a qzCommandEvent may be treated as one.
    // Without a target or a sender the event is dropped quietly.
    if (event && event->GetEventClass() == qzEVENT_CLASS_COMMAND && event->eventObject && qzCommandSender)
        qzCommandSender(event->eventObject, static_cast<qzCommandEvent*>(event));
    return 0;
}

// ---- stream form ------------------------------------------------------------------------

Bool qzWriteQuotedString(std::ostream& out, const char* text)
{
    out.put('"');
    // A null text is written as an empty pair of quotes and therefore reads back as an empty
    // string, not as null.
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '"' || *p == '\\')
            out.put('\\');
        out.put(*p);
    }
    out.put('"');
    return TRUE;
}

Bool qzReadQuotedString(std::istream& in, char** text)
{
    const int limit = 1000;
    qzSkipBlanks(in);
    if (in.peek() != '"')
        return FALSE;
    in.get();
    // One place more than the limit, for the terminator.
    char buffer[limit + 1];
    int length = 0;
    while (length < limit) {
        int c = in.get();
        if (c == std::char_traits<char>::eof() || c == '"')
            break;
        // A backslash is dropped only before a quote or another backslash; before other characters
        // it is kept. An escaped quote is taken here, so it never reaches the test above that ends
        // the text.
        if (c == '\\') {
            int next = in.peek();
            if (next == '"' || next == '\\')
                c = in.get();
        }
        buffer[length++] = (char)c;
    }
    buffer[length] = '\0';
    // Reading past the end sets failbit along with eofbit; only failbit is cleared, so eof() still
    // tells the caller that the stream has ended.
    if (in.eof())  // an unclosed text ends with the stream: keep it readable as such
        in.clear(in.rdstate() & ~std::ios::failbit);
    if (text)
        *text = qzCopyString(buffer);
    return TRUE;
}

Bool qzSkipBlanks(std::istream& in)
{
    for (;;) {
        int c = in.peek();
        // End of stream is not a blank either, so the loop stops there too.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            break;
        in.get();
    }
    return TRUE;
}

Bool qzWriteInt(std::ostream& out, int value)
{
    out << value;
    return TRUE;
}

Bool qzWriteLong(std::ostream& out, long value)
{
    out << value;
    return TRUE;
}

Bool qzWriteFloat(std::ostream& out, float value)
{
    // Digits follow the stream's precision: with the default of 6, 0.1234567 is written as
    // 0.123457.
    out << value;
    return TRUE;
}

// Needed between numbers, which are written without a separator: 12 and 34 in a row would read
// back as 1234.
Bool qzWriteSpace(std::ostream& out)
{
    out << ' ';
    return TRUE;
}

Bool qzReadInt(std::istream& in, int* value)
{
    in >> *value;
    return TRUE;
}

Bool qzReadLong(std::istream& in, long* value)
{
    in >> *value;
    return TRUE;
}

Bool qzReadFloat(std::istream& in, float* value)
{
    in >> *value;
    return TRUE;
}

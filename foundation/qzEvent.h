// Event records passed to window and control handlers, the event registries, the
// command hooks every command passes through, and the stream form of command events.
#ifndef MORVA_FOUNDATION_QZEVENT_H
#define MORVA_FOUNDATION_QZEVENT_H

#include "foundation/qzObject.h"
#include "foundation/qzSystemEventStruc.h"

#include <stdint.h>

#include <iosfwd>

class qzList;

// Event class codes.
#define qzEVENT_CLASS_MOUSE 32
#define qzEVENT_CLASS_KEY 33
#define qzEVENT_CLASS_COMMAND 34

// Event type codes.
#define qzEVENT_TYPE_BUTTON_COMMAND 10001
#define qzEVENT_TYPE_CHECKBOX_COMMAND 10002
#define qzEVENT_TYPE_CHOICE_COMMAND 10004
#define qzEVENT_TYPE_LISTBOX_COMMAND 10005
#define qzEVENT_TYPE_LISTBOX_DCLICK_COMMAND 10006
#define qzEVENT_TYPE_TEXT_COMMAND 10007
#define qzEVENT_TYPE_MULTITEXT_COMMAND 10008
#define qzEVENT_TYPE_MENU_COMMAND 10009
#define qzEVENT_TYPE_SLIDER_COMMAND 10010
#define qzEVENT_TYPE_RADIOBOX_COMMAND 10011
#define qzEVENT_TYPE_TEXT_ENTER_COMMAND 10013
#define qzEVENT_TYPE_SET_FOCUS 10014
#define qzEVENT_TYPE_KILL_FOCUS 10015
#define qzEVENT_TYPE_SCROLLBAR_COMMAND 10016
#define qzEVENT_TYPE_LEFT_DOWN 10030
#define qzEVENT_TYPE_LEFT_UP 10031
#define qzEVENT_TYPE_MIDDLE_DOWN 10032
#define qzEVENT_TYPE_MIDDLE_UP 10033
#define qzEVENT_TYPE_RIGHT_DOWN 10034
#define qzEVENT_TYPE_RIGHT_UP 10035
#define qzEVENT_TYPE_MOTION 10036
#define qzEVENT_TYPE_ENTER_WINDOW 10037
#define qzEVENT_TYPE_LEAVE_WINDOW 10038
#define qzEVENT_TYPE_LEFT_DCLICK 10039
#define qzEVENT_TYPE_MIDDLE_DCLICK 10040
#define qzEVENT_TYPE_RIGHT_DCLICK 10041
#define qzEVENT_TYPE_CHAR 10050
#define qzEVENT_TYPE_SCROLL_TOP 10051
#define qzEVENT_TYPE_SCROLL_BOTTOM 10052
#define qzEVENT_TYPE_SCROLL_LINEUP 10053
#define qzEVENT_TYPE_SCROLL_LINEDOWN 10054
#define qzEVENT_TYPE_SCROLL_PAGEUP 10055
#define qzEVENT_TYPE_SCROLL_PAGEDOWN 10056
#define qzEVENT_TYPE_SCROLL_THUMBTRACK 10057

// Orientation of scroll events (the command event's extra long).
#define qzHORIZONTAL 1
#define qzVERTICAL 2

class qzEvent : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzEvent)
public:
    explicit qzEvent(int type = 0);
    ~qzEvent() override;

    short GetEventType() const { return eventType; }
    short GetEventClass() const { return eventClass; }
    qzObject* GetEventObject() const { return eventObject; }
    void SetEventObject(qzObject* object) { eventObject = object; }

    virtual Bool ReadEvent(std::istream& in) = 0;
    virtual Bool WriteEvent(std::ostream& out) = 0;
    virtual long GetTimestamp() { return timeStamp; }
    virtual void SetTimestamp(long stamp) { timeStamp = stamp; }

    short eventType;
    short eventClass;        // 0 in a bare event
    qzObject* eventObject;   // the window or control concerned; not owned
    long timeStamp;          // message time of the native message, 0 until set
};

class qzCommandEvent : public qzEvent
{
    QZ_DECLARE_DYNAMIC_CLASS(qzCommandEvent)
public:
    explicit qzCommandEvent(int type = 0);
    ~qzCommandEvent() override;

    Bool ReadEvent(std::istream& in) override;
    Bool WriteEvent(std::ostream& out) override;

    virtual intptr_t GetClientData() { return clientData; }
    virtual int GetSelection() { return commandInt; }
    virtual char* GetString() { return commandString; }
    virtual Bool Checked() { return commandInt; }
    virtual long IsSelection() { return extraLong; }

    char* commandString;   // not owned: whoever builds the event frees it after dispatch
    int commandInt;        // selection, check state, slider or scroll position
    long extraLong;        // scroll orientation, else 0
    intptr_t clientData;   // client data of the chosen entry
};

class qzMouseEvent : public qzEvent
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMouseEvent)
public:
    explicit qzMouseEvent(int type = 0);
    ~qzMouseEvent() override;

    Bool ReadEvent(std::istream& in) override;
    Bool WriteEvent(std::ostream& out) override;

    // Buttons: 1 left, 2 middle, 3 right, -1 any; other numbers answer FALSE.
    virtual Bool IsButton();
    virtual Bool ButtonDown(int button = -1);
    virtual Bool ButtonDClick(int button = -1);
    virtual Bool ButtonUp(int button = -1);
    virtual Bool Button(int button);
    virtual Bool ButtonIsDown(int button);
    virtual Bool ControlDown() { return controlDown; }
    virtual Bool AltDown() { return altDown; }
    virtual Bool MetaDown() { return metaDown; }
    virtual Bool ShiftDown() { return shiftDown; }
    virtual Bool LeftDown() { return eventType == qzEVENT_TYPE_LEFT_DOWN; }
    virtual Bool MiddleDown() { return eventType == qzEVENT_TYPE_MIDDLE_DOWN; }
    virtual Bool RightDown() { return eventType == qzEVENT_TYPE_RIGHT_DOWN; }
    virtual Bool LeftUp() { return eventType == qzEVENT_TYPE_LEFT_UP; }
    virtual Bool MiddleUp() { return eventType == qzEVENT_TYPE_MIDDLE_UP; }
    virtual Bool RightUp() { return eventType == qzEVENT_TYPE_RIGHT_UP; }
    virtual Bool LeftDClick() { return eventType == qzEVENT_TYPE_LEFT_DCLICK; }
    virtual Bool MiddleDClick() { return eventType == qzEVENT_TYPE_MIDDLE_DCLICK; }
    virtual Bool RightDClick() { return eventType == qzEVENT_TYPE_RIGHT_DCLICK; }
    virtual Bool LeftIsDown() { return leftButtonDown; }
    virtual Bool MiddleIsDown() { return middleButtonDown; }
    virtual Bool RightIsDown() { return rightButtonDown; }
    virtual Bool Dragging();
    virtual Bool Moving() { return eventType == qzEVENT_TYPE_MOTION; }
    virtual Bool Entering() { return eventType == qzEVENT_TYPE_ENTER_WINDOW; }
    virtual Bool Leaving() { return eventType == qzEVENT_TYPE_LEAVE_WINDOW; }
    virtual void Position(float* outX, float* outY);

    float x, y;              // logical coordinates of the window's device context
    Bool leftButtonDown;     // button states at the time of the message
    Bool middleButtonDown;
    Bool rightButtonDown;
    Bool controlDown;
    Bool shiftDown;
    Bool metaDown;
    Bool altDown;
};

class qzKeyEvent : public qzEvent
{
    QZ_DECLARE_DYNAMIC_CLASS(qzKeyEvent)
public:
    explicit qzKeyEvent(int type = 0);
    ~qzKeyEvent() override;

    Bool ReadEvent(std::istream& in) override;
    Bool WriteEvent(std::ostream& out) override;

    virtual Bool ControlDown() { return controlDown; }
    virtual Bool AltDown() { return altDown; }
    virtual Bool MetaDown() { return metaDown; }
    virtual Bool ShiftDown() { return shiftDown; }
    virtual long KeyCode() { return keyCode; }
    virtual void Position(float* outX, float* outY);

    float x, y;     // logical coordinates of the caret
    long keyCode;   // a character code or a library key code
    Bool controlDown;
    Bool shiftDown;
    Bool altDown;
    Bool metaDown;
};

// ---- registries and hooks -------------------------------------------------------------

typedef int (*qzEventHookFunction)(qzEvent* event, int argument);

// An entry of a hook list.
class qzEventHookStruc : public qzObject
{
public:
    qzEventHookStruc(qzEventHookFunction function, Bool final);
    ~qzEventHookStruc() override;

    qzEventHookFunction function;
    Bool final;  // a result of 1 from this hook ends the run
};

// Process-wide lists: class code -> qzSystemEventClassStruc, type code ->
// qzSystemEventNameStruc, and the three lists of qzEventHookStruc.
extern qzList qzEventClassRegistry;
extern qzList qzEventNameRegistry;
extern qzList qzPreCommandHooks;
extern qzList qzPostCommandHooks;
extern qzList qzEventHooks;

void qzInitializeEvents();
void qzCleanUpEvents();
Bool qzRegisterEventClass(int eventClass, int baseClass, qzEventConstructorFn factory, const char* name);
Bool qzRegisterEventName(int eventType, int eventClass, const char* name);

// Runs the pre-command (pre non-zero) or post-command hooks; a non-zero answer to the pre
// run means the command is consumed.
int qzCallCommandHooks(qzCommandEvent* event, Bool pre);
int qzCallEventHooks(qzEvent* event, int argument);
Bool qzAddCommandHook(qzEventHookFunction function, Bool pre, Bool final, Bool append);
Bool qzAddEventHook(qzEventHookFunction function);
Bool qzRemoveCommandHook(qzEventHookFunction function, Bool pre);

// Hands a command event to its event object's Command operation. The controls library
// fills in the sender at start-up; until then commands go nowhere.
typedef int (*qzCommandSenderFunction)(qzObject* target, qzCommandEvent* event);
extern qzCommandSenderFunction qzCommandSender;
int qzSendCommandEvent(qzEvent* event);

// ---- stream form ------------------------------------------------------------------------

// A double-quoted text; double quotes and backslashes inside are escaped with a backslash.
Bool qzWriteQuotedString(std::ostream& out, const char* text);
// Reads such a text (at most 1000 characters) into a new heap copy; FALSE, with nothing
// consumed but blanks, when no quote comes next.
Bool qzReadQuotedString(std::istream& in, char** text);
Bool qzSkipBlanks(std::istream& in);
Bool qzWriteInt(std::ostream& out, int value);
Bool qzWriteLong(std::ostream& out, long value);
Bool qzWriteFloat(std::ostream& out, float value);
Bool qzWriteSpace(std::ostream& out);
Bool qzReadInt(std::istream& in, int* value);
Bool qzReadLong(std::istream& in, long* value);
Bool qzReadFloat(std::istream& in, float* value);

#endif

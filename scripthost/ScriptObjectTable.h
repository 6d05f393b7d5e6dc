// The table of class-library objects that scripts can name.
//
// A script sees a registered object as an integer id. Ids come from a counter: never 0 or 1,
// never given twice while the program runs, and always 32 bits wide, so scripts can carry them
// as integers on every build. The table turns an id back into its object, checks the object's
// class (asked of the object at each lookup, so the most derived class counts) and carries the
// object's script callbacks.
//
// An object stays registered until it is removed, normally from its destructor, which first
// raises its "OnDelete" callback (see ScriptCallbacks.h).
#ifndef MORVA_SCRIPTHOST_SCRIPTOBJECTTABLE_H
#define MORVA_SCRIPTHOST_SCRIPTOBJECTTABLE_H

#include "foundation/qzObject.h"

class ScriptCallbackList;

// The table's record of one object.
class ScriptObjectEntry : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(ScriptObjectEntry)
public:
    explicit ScriptObjectEntry(qzObject* object = nullptr, long id = 0);

    qzObject* object;               // not owned
    ScriptCallbackList* callbacks;  // null until the first callback is added
    long id;
    Bool scriptCreated;             // made for a script, which may delete it
};

// Registers the object and answers its id. The class record (null: the object's own) serves only
// the warning written when the object is registered already: "Warning: hash table clash, item =
// <id>, old type = <registered object's class>, new type = <class>"; the first entry stays.
long AddScriptObject(qzObject* object, qzClassRecord* classRecord = nullptr);
// Registers an object made for a script, which scripts may then delete ("object-delete" and its
// kin): the routing objects that script functions create, script timers, the help clients of
// "help-create". Every other registered object belongs to the program (its frames, the
// application object, event records lent for one handler call) and scripts cannot delete it.
long AddScriptCreatedObject(qzObject* object, qzClassRecord* classRecord = nullptr);
// TRUE when the id names an object registered by AddScriptCreatedObject.
Bool IsScriptCreatedObject(long id);
// The object made for a script now belongs to another object (a menu appended to a menu bar, a
// bar given to a frame), which deletes it: scripts keep naming it but can no longer delete it.
void HandOverScriptObject(long id);

// Deletes an object that a script asks to delete ("object-delete"); installed by the bindings,
// which defer the deletion of an object whose event method is running. Null: deleted at once.
extern void (*ScriptObjectDeleter)(qzObject* object);

// Removes the entry (its callback list with it); nothing for an id or object not registered. The
// object itself is not deleted.
void RemoveScriptObject(long id);
void RemoveScriptObject(const qzObject* object);

// The registered object, or null; *classRecord (when given) receives its class record.
qzObject* FindScriptObject(long id, qzClassRecord** classRecord = nullptr);
// The typed lookup of script functions: the object when it is a kind of the expected class;
// null and nothing written for an unknown id; null and "Type error: <found> found where
// <expected> expected." on the error stream for an object of another class.
qzObject* FindScriptObjectOfClass(long id, const qzClassRecord* expected);
// The id of a registered object; 0 when it is not registered.
long ScriptObjectId(const qzObject* object);

// FALSE, and nothing attached, when the id is unknown.
Bool SetScriptObjectCallbacks(long id, ScriptCallbackList* callbacks);
// Null when the id is unknown or has no callbacks.
ScriptCallbackList* GetScriptObjectCallbacks(long id);

// Registers an event record (key, mouse, scroll or command event) for as long as the object
// lives, so that script functions can read it by id during one handler call.
class ScriptEventRegistration
{
public:
    ScriptEventRegistration(qzObject* event, qzClassRecord* classRecord);
    ~ScriptEventRegistration();
    ScriptEventRegistration(const ScriptEventRegistration&) = delete;
    ScriptEventRegistration& operator=(const ScriptEventRegistration&) = delete;

    long Id() const { return id; }

private:
    long id;
    Bool added;
};

#endif

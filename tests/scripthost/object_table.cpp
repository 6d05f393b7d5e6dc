// The table of objects that scripts name by id, and the error stream script functions write to.
#include "script_fixture.h"

#include <cstring>
#include <set>
#include <string>

#include "foundation/qzTimer.h"
#include "windows/qzDialogBox.h"
#include "windows/qzWindow.h"

using scripttest::scriptErrors;

// The table works in both directions: from id to object with FindScriptObject and from object to
// id with ScriptObjectId. An object that is not registered has the id 0, which no real id can
// equal since they start above 1.
TEST_CASE("ids are above 1, distinct, stable while registered and never given again")
{
    scripttest::Engine engine;
    qzTimer a, b;
    long idA = AddScriptObject(&a), idB = AddScriptObject(&b);
    CHECK(idA > 1);
    CHECK(idB > 1);
    CHECK(idA != idB);
    CHECK(ScriptObjectId(&a) == idA);
    CHECK(FindScriptObject(idA) == &a);
    RemoveScriptObject(idA);
    CHECK(FindScriptObject(idA) == nullptr);
    CHECK(ScriptObjectId(&a) == 0);
    // The same object, registered again, is a new script object.
    long again = AddScriptObject(&a);
    // A script may still hold the old id after the object is gone from the table. As ids are not
    // reused, that id finds nothing, even though the very same object is registered again.
    CHECK(again != idA);
    CHECK(FindScriptObject(idA) == nullptr);
    // Removal works by object as well as by id.
    RemoveScriptObject(&a);
    RemoveScriptObject(&b);
    CHECK(FindScriptObject(idB) == nullptr);
    // Removing what is not registered does nothing.
    RemoveScriptObject(idB);
    RemoveScriptObject(&b);
    CHECK(scriptErrors == "");
}

TEST_CASE("unknown ids are found silently as nothing")
{
    scripttest::Engine engine;
    // The record is filled beforehand so that the check at the end can show that a failed lookup
    // leaves the caller's variable untouched.
    qzClassRecord* record = QZ_CLASSINFO(qzObject);
    for (long id : {0L, 1L, -5L, 2147483647L}) {
        CAPTURE(id);
        CHECK(FindScriptObject(id, &record) == nullptr);
        // Even the typed lookup stays quiet here: its type error is for an object that exists but
        // has the wrong class, not for an id that finds nothing.
        CHECK(FindScriptObjectOfClass(id, QZ_CLASSINFO(qzWindow)) == nullptr);
        CHECK(GetScriptObjectCallbacks(id) == nullptr);
        CHECK(SetScriptObjectCallbacks(id, nullptr) == FALSE);
    }
    CHECK(record == QZ_CLASSINFO(qzObject));
    CHECK(scriptErrors == "");
}

TEST_CASE("the typed lookup checks the class and names both classes when it fails")
{
    scripttest::Engine engine;
    qzTimer timer;
    qzDialogBox dialog;
    long timerId = AddScriptObject(&timer), dialogId = AddScriptObject(&dialog);

    qzClassRecord* found = nullptr;
    CHECK(FindScriptObject(timerId, &found) == &timer);
    // No class was passed when the timer was added, so the entry carries the object's own class.
    CHECK(found == QZ_CLASSINFO(qzTimer));
    CHECK(FindScriptObjectOfClass(timerId, QZ_CLASSINFO(qzTimer)) == &timer);
    // A base class is accepted too: a qzTimer is also a qzObject.
    CHECK(FindScriptObjectOfClass(timerId, QZ_CLASSINFO(qzObject)) == &timer);
    CHECK(scriptErrors == "");
    // A dialog box is a window.
    CHECK(FindScriptObjectOfClass(dialogId, QZ_CLASSINFO(qzWindow)) == &dialog);
    CHECK(scriptErrors == "");

    CHECK(FindScriptObjectOfClass(timerId, QZ_CLASSINFO(qzWindow)) == nullptr);
    // The class found is named first, the class asked for second. The lookup then answers null, so
    // the caller never gets a pointer of the wrong type.
    CHECK(scriptErrors == "Type error: qzTimer found where qzWindow expected.\n");
    scriptErrors.clear();
    CHECK(FindScriptObjectOfClass(dialogId, QZ_CLASSINFO(qzTimer)) == nullptr);
    CHECK(scriptErrors == "Type error: qzDialogBox found where qzTimer expected.\n");
    // The table holds the addresses of local objects, so they are taken out before the objects
    // end.
    RemoveScriptObject(timerId);
    RemoveScriptObject(dialogId);
}

TEST_CASE("registering an object twice warns with both classes and keeps the first entry")
{
    scripttest::Engine engine;
    qzTimer timer;
    long id = AddScriptObject(&timer);
    // The second registration answers the existing id. The class passed with it appears only in
    // the warning.
    CHECK(AddScriptObject(&timer, QZ_CLASSINFO(qzWindow)) == id);
    CHECK(scriptErrors == "Warning: hash table clash, item = " + std::to_string(id) +
                              ", old type = qzTimer, new type = qzWindow\n");
    scriptErrors.clear();
    // The warning comes even when both classes are the same; it is the repeated registration that
    // counts.
    AddScriptObject(&timer);
    CHECK(scriptErrors == "Warning: hash table clash, item = " + std::to_string(id) +
                              ", old type = qzTimer, new type = qzTimer\n");
    CHECK(FindScriptObject(id) == &timer);
    // Registrations are not counted: after three calls to add the timer, one removal is enough.
    RemoveScriptObject(id);
    CHECK(ScriptObjectId(&timer) == 0);
}

TEST_CASE("an event record is registered for the length of one call only")
{
    scripttest::Engine engine;
    // A timer stands in for an event record here; the registration only needs an object and its
    // class.
    qzTimer event;
    long inside = 0;
    {
        // The constructor registers the object and the end of the block takes it out again, so an
        // id that a script keeps from the event finds nothing afterwards.
        ScriptEventRegistration registration(&event, QZ_CLASSINFO(qzTimer));
        inside = registration.Id();
        CHECK(FindScriptObject(inside) == &event);
        // A nested registration of the same record leaves it to the outer one.
        {
            // The inner registration finds the object already present and shares its id. It writes
            // no warning, unlike a second AddScriptObject, and its end does not remove the entry.
            ScriptEventRegistration nested(&event, QZ_CLASSINFO(qzTimer));
            CHECK(nested.Id() == inside);
        }
        CHECK(FindScriptObject(inside) == &event);
    }
    CHECK(FindScriptObject(inside) == nullptr);
    CHECK(scriptErrors == "");
}

TEST_CASE("the script host's records can be made by name")
{
    // Creating an object by name looks the name up among the class records, which this call
    // prepares. No Engine is made here, so the test does it itself.
    qzClassRecord::InitializeClasses();
    for (const char* name : {"ScriptObjectEntry", "ScriptCallbackList"}) {
        CAPTURE(name);
        qzObject* object = qzCreateObjectByName(name);
        REQUIRE(object != nullptr);
        CHECK(std::string(object->GetClassInfo()->GetClassName()) == name);
        // The created object belongs to the caller.
        delete object;
    }
    CHECK(QZ_CLASSINFO(ScriptCallbackList)->IsKindOf(QZ_CLASSINFO(qzList)));
}

TEST_CASE("the error stream writes each value at once in its own format")
{
    scripttest::Engine engine;
    scriptErrorStream << "Error in timer-start: could not find timer " << 42L << ".\n";
    CHECK(scriptErrors == "Error in timer-start: could not find timer 42.\n");
    scriptErrors.clear();
    // Floating point values get two decimals, so 1.375 is written as 1.38. A null string writes
    // nothing: only the blank before it and the bar after it show.
    scriptErrorStream << 'x' << ' ' << -3 << ' ' << 2.5 << ' ' << 1.375f << ' ' << (const char*)nullptr << "|";
    CHECK(scriptErrors == "x -3 2.50 1.38 |");
    // Numbers keep their full length.
    scriptErrors.clear();
    scriptErrorStream << 1e300;
    // 301 digits before the point and ".00" after it make 304 characters.
    CHECK(scriptErrors.size() == 304);
    CHECK(scriptErrors.compare(scriptErrors.size() - 3, 3, ".00") == 0);
}

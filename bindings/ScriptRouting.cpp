#include "bindings/ScriptRouting.h"

#include "foundation/qzGlobals.h"
#include "foundation/qzList.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzWindow.h"

namespace {

// The objects whose routed event methods are running, once per running method (innermost last).
qzList& BusyObjects()
{
    static qzList* busy = new qzList;
    return *busy;
}

struct BusyScope {
    explicit BusyScope(qzObject* theObject) : object(theObject) { BusyObjects().Append(object); }
    ~BusyScope() { BusyObjects().DeleteObject(object); }
    qzObject* object;
};

// The objects whose "OnDelete" callback is running: a script deleting one of them again (its
// callback, or an event that callback lets through) must not free it twice.
qzList& DyingObjects()
{
    static qzList* dying = new qzList;
    return *dying;
}

void RaiseDeletionOnce(qzObject* object)
{
    DyingObjects().Append(object);
    RaiseScriptObjectDeletion(object);
    DyingObjects().DeleteObject(object);
}

// TRUE when deleting the object now would free a running object: the object itself, or (for a
// window) a window inside it, which goes with its parent.
Bool HoldsBusyObject(qzObject* object)
{
    for (qzNode* node = BusyObjects().First(); node; node = node->Next()) {
        qzObject* busy = node->Data();
        if (busy == object)
            return TRUE;
        if (object->IsKindOf(QZ_CLASSINFO(qzWindow)) && busy->IsKindOf(QZ_CLASSINFO(qzWindow)))
            for (qzWindow* w = ((qzWindow*)busy)->GetParent(); w; w = w->GetParent())
                if (w == object)
                    return TRUE;
    }
    return FALSE;
}

}  // namespace

long EnterRoutingObject(qzObject* object, qzClassRecord* baseClass, qzObject* deviceContext)
{
    long id = AddScriptCreatedObject(object, baseClass);
    if (deviceContext)
        AddScriptObject(deviceContext, deviceContext->GetClassInfo());
    return id;
}

void LeaveRoutingObject(qzObject* object, qzObject* deviceContext)
{
    RaiseDeletionOnce(object);
    if (deviceContext)
        RemoveScriptObject(deviceContext);
    qzPendingDelete.DeleteObject(object);
}

long RouteScriptObjectEvent(qzObject* object, const qzClassRecord* baseClass, const char* eventName,
                            ScriptEventArgs& args, Bool* handled, qzObject* eventRecord, qzClassRecord* eventClass)
{
    *handled = FALSE;
    ScriptEventInvoker invoker = FindEventInvoker(baseClass, eventName);
    if (!invoker)
        return 0;
    BusyScope busy(object);
    if (!eventRecord)
        return invoker(handled, object, eventName, args);
    ScriptEventRegistration registration(eventRecord, eventClass ? eventClass : eventRecord->GetClassInfo());
    args.event = eventRecord;
    return invoker(handled, object, eventName, args);
}

Bool ScriptObjectBusy(const qzObject* object)
{
    return BusyObjects().Member((qzObject*)object) != nullptr;
}

void DeleteScriptObject(qzObject* object)
{
    if (!object || DyingObjects().Member(object))
        return;
    if (!HoldsBusyObject(object)) {
        delete object;
        return;
    }
    // The running method returns into a whole object; scripts lose it now.
    RaiseDeletionOnce(object);
    if (!qzPendingDelete.Member(object))
        qzPendingDelete.Append(object);
}

void InstallScriptObjectDeleter()
{
    ScriptObjectDeleter = DeleteScriptObject;
}

#include "bindings/ScriptRouting.h"

#include "foundation/qzGlobals.h"
#include "foundation/qzList.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptTables.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "windows/qzFrame.h"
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

// Drawing tools a script deleted while a device context still held them: they wait here, known
// to no script, until their last user lets go.
qzList& DeletedInUse()
{
    static qzList* waiting = new qzList;
    return *waiting;
}

// TRUE while a device context holds the tool: a pen, brush or font it uses, a bitmap selected
// into a memory device context.
Bool ToolInUse(qzObject* object)
{
    if (object->IsKindOf(QZ_CLASSINFO(qzPen)) || object->IsKindOf(QZ_CLASSINFO(qzBrush)) ||
        object->IsKindOf(QZ_CLASSINFO(qzFont)))
        return static_cast<qzGDIObject*>(object)->GetUsageCount() > 0;
    return object->IsKindOf(QZ_CLASSINFO(qzBitmap)) && static_cast<qzBitmap*>(object)->GetSelectedInto();
}

// Frees the waiting bitmaps whose memory device contexts have let go (a context tells nobody).
void SweepDeletedBitmaps()
{
    qzNode* node = DeletedInUse().First();
    while (node) {
        qzNode* next = node->Next();
        qzObject* object = node->Data();
        if (object->IsKindOf(QZ_CLASSINFO(qzBitmap)) && !ToolInUse(object)) {
            DeletedInUse().DeleteNode(node);
            delete object;
        }
        node = next;
    }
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

// A frame keeps its toolbar for its layout and its icon for its minimised state; neither is the
// frame's to free when it came from a script. The frames forget a window or icon that goes.
void ForgetFrameParts(qzList& frames, qzObject* part)
{
    for (qzNode* node = frames.First(); node; node = node->Next()) {
        qzObject* top = node->Data();
        if (!top || !top->IsKindOf(QZ_CLASSINFO(qzFrame)))
            continue;
        qzFrame* frame = (qzFrame*)top;
        if (frame->GetToolBar() == part)
            frame->SetToolBar(nullptr);
        if (frame->icon == part)
            frame->SetIcon(nullptr);
    }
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
    DeletedInUse().DeleteObject(object);
    if (object->IsKindOf(QZ_CLASSINFO(qzWindow)) || object->IsKindOf(QZ_CLASSINFO(qzIcon))) {
        ForgetFrameParts(qzTopLevelWindows, object);
        ForgetFrameParts(ScriptTopLevelWindows(), object);
    }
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
    if (!object || DyingObjects().Member(object) || DeletedInUse().Member(object))
        return;
    SweepDeletedBitmaps();
    if (ToolInUse(object)) {
        RaiseDeletionOnce(object);
        RemoveScriptObject(object);
        DeletedInUse().Append(object);
        return;
    }
    if (!HoldsBusyObject(object)) {
        delete object;
        return;
    }
    // The running method returns into a whole object; scripts lose it now.
    RaiseDeletionOnce(object);
    if (!qzPendingDelete.Member(object))
        qzPendingDelete.Append(object);
}

void ReleaseDeletedTool(qzObject* tool)
{
    if (DeletedInUse().Member(tool) && !ToolInUse(tool)) {
        DeletedInUse().DeleteObject(tool);
        // The device context letting go is still running; the tool goes at idle time.
        if (!qzPendingDelete.Member(tool))
            qzPendingDelete.Append(tool);
    }
}

namespace {

// The window whose Close is asking its "OnClose".
qzObject* closingWindow = nullptr;

}  // namespace

ScriptCloseScope::ScriptCloseScope(qzObject* window) : outer(closingWindow) { closingWindow = window; }

ScriptCloseScope::~ScriptCloseScope() { closingWindow = outer; }

Bool DeferUserClose(qzObject* window, Bool agreed)
{
    if (!agreed || window == closingWindow)
        return agreed;
    ((qzWindow*)window)->Show(FALSE);
    if (!qzPendingDelete.Member(window))
        qzPendingDelete.Append(window);
    return FALSE;
}

void InstallScriptObjectDeleter()
{
    ScriptObjectDeleter = DeleteScriptObject;
}

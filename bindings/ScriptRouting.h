// The one routing piece every routing subclass uses.
//
// A routing subclass is a class-library class whose objects scripts create: its constructor
// enters the object in the script object table, each overridden event method asks the event's
// invoker first and falls back on the base class's method, and its destructor raises "OnDelete"
// and leaves the table:
//
//     ScriptCanvas::ScriptCanvas(...) : ScriptCanvasRouting(...) { EnterRoutingObject(this, QZ_CLASSINFO(qzCanvas), GetDC()); }
//     ScriptCanvas::~ScriptCanvas() { LeaveRoutingObject(this, GetDC()); }
//     void ScriptCanvas::OnScroll(qzCommandEvent* event)
//     {
//         ScriptEventArgs args;
//         RouteOrRunBase(this, QZ_CLASSINFO(qzCanvas), "OnScroll", args,
//                        [&] { qzCanvas::OnScroll(event); return 0L; }, event, QZ_CLASSINFO(qzCommandEvent));
//     }
//
// The events several kinds route alike (sizes, paints, mouse events, keys) are templates below,
// over the kind's class-library base.
//
// While one of an object's event methods runs, a script deleting that object would free it
// under the running method; such a deletion is deferred: the object raises "OnDelete" and leaves
// the table at once (its id reports "could not find" from then on) and is deleted at idle time.
#ifndef MORVA_BINDINGS_SCRIPTROUTING_H
#define MORVA_BINDINGS_SCRIPTROUTING_H

#include "foundation/qzEvent.h"
#include "foundation/qzObject.h"
#include "scripthost/ScriptCallbacks.h"

// Enters a routing object, made for a script, under the class record of its base class; a
// window's device context (when given) is entered under its own id as a program object. Answers
// the object's id.
long EnterRoutingObject(qzObject* object, qzClassRecord* baseClass, qzObject* deviceContext = nullptr);
// The destructor step: "OnDelete" (the object still whole and known), the id and the device
// context's id leave the table, a deferred deletion is forgotten, and a frame whose toolbar
// or icon the object was forgets it.
void LeaveRoutingObject(qzObject* object, qzObject* deviceContext = nullptr);

// The routing step: with an invoker for (base class, event), the event record (when given) is
// entered for the call, the object counts as busy, and *handled tells whether a script took the
// event; without one, *handled is FALSE and the answer 0.
long RouteScriptObjectEvent(qzObject* object, const qzClassRecord* baseClass, const char* eventName,
                            ScriptEventArgs& args, Bool* handled, qzObject* eventRecord = nullptr,
                            qzClassRecord* eventClass = nullptr);

// The routing step with its fallback: the script's answer when a script took the event, else
// the answer of the base method (a callable answering long).
template <class BaseMethod>
long RouteOrRunBase(qzObject* object, const qzClassRecord* baseClass, const char* eventName,
                    ScriptEventArgs& args, BaseMethod baseMethod, qzObject* eventRecord = nullptr,
                    qzClassRecord* eventClass = nullptr)
{
    Bool handled = FALSE;
    long answer = RouteScriptObjectEvent(object, baseClass, eventName, args, &handled, eventRecord, eventClass);
    return handled ? answer : baseMethod();
}

// The size and paint routing that script windows share, over their class-library base: each
// event goes to the invoker of (Base, event), else to the base's own method. A kind that routes
// only its size events takes ScriptSizeRouting.
template <class Base> class ScriptSizeRouting : public Base
{
public:
    using Base::Base;
    void OnSize(int width, int height) override
    {
        ScriptEventArgs args;
        args.values[0] = width;
        args.values[1] = height;
        RouteOrRunBase(this, QZ_CLASSINFO(Base), "OnSize", args, [&] {
            Base::OnSize(width, height);
            return 0L;
        });
    }
};

template <class Base> class ScriptPaintSizeRouting : public ScriptSizeRouting<Base>
{
public:
    using ScriptSizeRouting<Base>::ScriptSizeRouting;
    void OnPaint() override
    {
        ScriptEventArgs args;
        RouteOrRunBase(this, QZ_CLASSINFO(Base), "OnPaint", args, [&] {
            Base::OnPaint();
            return 0L;
        });
    }
};

// Mouse and key events, routed with their event record known for the call, for the kinds that
// take them (over the routing above: the invoker is still the one of the class-library base).
template <class Base> class ScriptMouseRouting : public Base
{
public:
    using Base::Base;
    void OnEvent(qzMouseEvent* event) override
    {
        ScriptEventArgs args;
        RouteOrRunBase(
            this, QZ_CLASSINFO(Base), "OnEvent", args,
            [&] {
                Base::OnEvent(event);
                return 0L;
            },
            event, QZ_CLASSINFO(qzMouseEvent));
    }
};

template <class Base> class ScriptKeyRouting : public Base
{
public:
    using Base::Base;
    void OnChar(qzKeyEvent* event) override
    {
        ScriptEventArgs args;
        args.values[0] = event->keyCode;
        RouteOrRunBase(
            this, QZ_CLASSINFO(Base), "OnChar", args,
            [&] {
                Base::OnChar(event);
                return 0L;
            },
            event, QZ_CLASSINFO(qzKeyEvent));
    }
};

// TRUE while one of the object's routed event methods is running.
Bool ScriptObjectBusy(const qzObject* object);

// Deletes an object that a script made: at once, or, while one of its event methods runs, after
// raising "OnDelete" and taking it out of the table now, at idle time. A drawing tool a device
// context still holds leaves the table now and is freed once its last user lets go. Nothing for
// an object whose "OnDelete" is running: it is being deleted already.
void DeleteScriptObject(qzObject* object);
// Called by a deleted tool each time a device context lets go of it: the last user queues it
// for deletion at idle time.
void ReleaseDeletedTool(qzObject* tool);

// Closing a script frame or dialog box. Its Close runs inside a ScriptCloseScope, which hides the
// window and deletes it at idle time itself; its OnClose hands its answer to DeferUserClose. A
// request agreed outside a Close (the user's close box, whose peer would delete the window at
// once, inside the message still being handled) hides the window, queues it for deletion at idle
// time and answers FALSE, so the peer leaves it alone.
class ScriptCloseScope
{
public:
    explicit ScriptCloseScope(qzObject* window);
    ~ScriptCloseScope();
    ScriptCloseScope(const ScriptCloseScope&) = delete;
    ScriptCloseScope& operator=(const ScriptCloseScope&) = delete;

private:
    qzObject* outer;
};
Bool DeferUserClose(qzObject* window, Bool agreed);

// Installs DeleteScriptObject as the script host's deleter ("object-delete", "window-delete"),
// and is called by the registrars' installer.
void InstallScriptObjectDeleter();

#endif

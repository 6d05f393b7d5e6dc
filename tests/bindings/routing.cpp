// The routing piece on a test canvas built on it as the bindings' canvases are: events reach the
// script callbacks or, without one, the class library; event records are known for one call;
// "OnDelete" is raised once however the object dies, and a callback deleting its own object
// defers the deletion.
#include "binding_fixture.h"

#include <string>

#include "windows/qzCanvas.h"
#include "windows/qzFrame.h"

using scripttest::scriptErrors;

namespace {

struct Running : bindingtest::Running {
    Running() : bindingtest::Running("routing.clp") {}
};

// Routes its size and mouse events as the bindings' canvases do, and counts the library's turns.
class TestCanvas : public qzCanvas
{
public:
    explicit TestCanvas(qzWindow* parent) : qzCanvas(parent, 0, 0, 80, 60)
    {
        id = EnterRoutingObject(this, QZ_CLASSINFO(qzCanvas), GetDC());
    }
    ~TestCanvas() override { LeaveRoutingObject(this, GetDC()); }
    void OnSize(int width, int height) override
    {
        ScriptEventArgs args;
        args.values[0] = width;
        args.values[1] = height;
        RouteOrRunBase(this, QZ_CLASSINFO(qzCanvas), "OnSize", args, [&] {
            baseSized++;
            qzCanvas::OnSize(width, height);
            return 0L;
        });
    }
    void OnEvent(qzMouseEvent* event) override
    {
        ScriptEventArgs args;
        RouteOrRunBase(
            this, QZ_CLASSINFO(qzCanvas), "OnEvent", args,
            [&] {
                baseEvents++;
                return 0L;
            },
            event, QZ_CLASSINFO(qzMouseEvent));
    }
    long id = 0;
    int baseSized = 0;
    int baseEvents = 0;
};

void Attach(long id, const char* event, const char* function)
{
    CHECK(qzcObjectAddCallback(id, event, function) == 1);
}

}  // namespace

TEST_CASE("events reach the callback, or the library's method without one")
{
    Running run;
    qzFrame* frame = new qzFrame(nullptr, "Routing", 20, 20, 200, 150);
    TestCanvas* canvas = new TestCanvas(frame);
    // The frame lays its canvas out first; the tests' own events come after.
    morvatest::Pump();
    REQUIRE(canvas->id > 1);
    CHECK(FindScriptObjectOfClass(canvas->id, QZ_CLASSINFO(qzCanvas)) == canvas);
    // The canvas's device context is known under its own id while the canvas lives.
    long dcId = ScriptObjectId(canvas->GetDC());
    CHECK(dcId > 1);

    canvas->baseSized = 0;
    canvas->OnSize(30, 40);
    CHECK(canvas->baseSized == 1);
    CHECK(run.Log() == "");

    Attach(canvas->id, "OnSize", "on-size");
    canvas->OnSize(31, 41);
    CHECK(canvas->baseSized == 1);
    CHECK(run.Log() == "size 31 41;");

    // The event record answers inside the callback and is unknown after it.
    Attach(canvas->id, "OnEvent", "on-event");
    qzMouseEvent event(qzEVENT_TYPE_LEFT_DOWN);
    canvas->OnEvent(&event);
    CHECK(canvas->baseEvents == 0);
    CHECK(run.Log() == "left 1;");
    long mouseId = scripttest::Integer("?*mouse*");
    CHECK(mouseId > 1);
    CHECK(mouseId != canvas->id);
    scriptErrors.clear();
    scripttest::Integer("(mouse-event-left-down ?*mouse*)");
    CHECK(scriptErrors.find("could not find") != std::string::npos);

    // Deleted with its parent: "OnDelete" once, and neither id is known afterwards.
    Attach(canvas->id, "OnDelete", "on-delete");
    long canvasId = canvas->id;
    delete frame;
    CHECK(run.Log() == "deleted;");
    CHECK(FindScriptObject(canvasId) == nullptr);
    CHECK(FindScriptObject(dcId) == nullptr);
}

TEST_CASE("a callback deleting its own object defers the deletion")
{
    Running run;
    qzFrame* frame = new qzFrame(nullptr, "Routing", 20, 20, 200, 150);
    TestCanvas* canvas = new TestCanvas(frame);
    // The frame lays its canvas out first; the tests' own events come after.
    morvatest::Pump();
    long id = canvas->id;
    Attach(id, "OnSize", "delete-myself");
    Attach(id, "OnDelete", "on-delete");
    scriptErrors.clear();
    canvas->OnSize(10, 10);
    // Deleted for the script at once ("OnDelete" inside the call), the object still whole for
    // the method that runs on; the id names nothing from then on.
    CHECK(run.Log() == "deleted;");
    CHECK(scripttest::Integer("?*deleted*") == 1);
    CHECK(scripttest::Integer("?*after*") == 0);
    CHECK(scriptErrors.find("could not find object " + std::to_string(id)) != std::string::npos);
    CHECK(FindScriptObject(id) == nullptr);
    CHECK(qzPendingDelete.Member(canvas) != nullptr);
    // At idle time it goes, without a second "OnDelete".
    run.app.DeletePendingObjects();
    CHECK(run.Log() == "");
    delete frame;
    CHECK(run.Log() == "");
}

TEST_CASE("a script deleting an idle object deletes it at once; ids are never handed out twice")
{
    Running run;
    qzFrame* frame = new qzFrame(nullptr, "Routing", 20, 20, 200, 150);
    TestCanvas* first = new TestCanvas(frame);
    long firstId = first->id;
    Attach(firstId, "OnDelete", "on-delete");
    CHECK(scripttest::Integer(("(object-delete " + std::to_string(firstId) + ")").c_str()) == 1);
    CHECK(run.Log() == "deleted;");
    CHECK(qzPendingDelete.Member(first) == nullptr);
    TestCanvas* second = new TestCanvas(frame);
    CHECK(second->id > firstId);
    // A symbol where the id belongs reads as 1, which names nothing.
    scriptErrors.clear();
    EvaluateScriptCommand("(object-delete abc)");
    CHECK(scriptErrors == "Error in object-delete: could not find object 1.\n");
    // An "OnDelete" callback deleting its own object again frees nothing twice.
    Attach(second->id, "OnDelete", "delete-again");
    delete second;
    CHECK(run.Log() == "deleted;");
    CHECK(scripttest::Integer("?*deleted*") == 1);
    delete frame;
}

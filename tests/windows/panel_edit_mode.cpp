// Panels in edit mode: telling a click from a drag, handing the drag steps to the item, painting
// selection handles; and panels and dialog boxes built from resource descriptions. The item and
// resource-table side comes from the controls layer; here stand-ins fill the panel's services.
#include <doctest/doctest.h>

#include "foundation/qzEvent.h"
#include "windows/qzDialogBox.h"
#include "wintest_windows.h"

#include <string>
#include <vector>

using namespace wintest;

namespace {

// One entry in the log of what the panel called. Fields that a callback does not receive are
// stored as 0 or FALSE.
struct Call {
    std::string what;
    int x, y, keys, handle;
    Bool paint;
};
std::vector<Call> calls;
// The stand-in items carry this id, by which the services recognise them.
const long standInId = 4242;

class StandInItem : public qzWindow
{
public:
    // Unlike an item that asks the panel for a place, this one sits exactly where it is told, so
    // the tests can convert between item and panel coordinates by hand.
    StandInItem(qzPanel* panel, int x, int y, int w, int h)
    {
        windowKind = qzWINDOW_KIND_OWN;
        windowId = standInId;
        panel->AddChild(this);
        parent = panel;
        handle_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, w, h, panel->GetHWND(), nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        panel->SetLastItem(this);
    }
    void OnLeftClick(int x, int y, int keys) override { calls.push_back({"item left click", x, y, keys, 0, FALSE}); }
    void OnRightClick(int x, int y, int keys) override { calls.push_back({"item right click", x, y, keys, 0, FALSE}); }
    Bool selected = FALSE;
    int handleAt = 0;  // the handle that the hit test reports anywhere, 0 for none
};

class RecordingPanel : public qzPanel
{
public:
    RecordingPanel(qzWindow* parentWindow) : qzPanel(parentWindow, 0, 0, 200, 150) {}
    // This form makes no native window, which leaves that to LoadFromResource.
    RecordingPanel() {}
    void OnLeftClick(int x, int y, int keys) override { calls.push_back({"panel left click", x, y, keys, 0, FALSE}); }
};

// The cast is unchecked and holds just for windows that carry standInId, which is what isItem
// tests.
StandInItem* Stand(qzWindow* w) { return (StandInItem*)w; }

// Fills the panel's global table of item callbacks for the length of a test and puts the defaults
// back afterwards. Declared after Running, it is destroyed first, so the clean-up of the library
// runs with the default table.
struct Services {
    Services()
    {
        qzPanelItems.isItem = [](qzWindow* w) -> Bool { return w->GetId() == standInId; };
        qzPanelItems.isSelected = [](qzWindow* w) { return Stand(w)->selected; };
        qzPanelItems.drawSelectionHandles = [](qzWindow*, qzDC*, Bool) {
            calls.push_back({"handles", 0, 0, 0, 0, FALSE});
        };
        // The position is ignored: an item with a handle set reports it wherever the press lands.
        qzPanelItems.selectionHandleHitTest = [](qzWindow* w, int, int) { return Stand(w)->handleAt; };
        qzPanelItems.onDragBegin = [](qzWindow*, int x, int y, int k, qzDC*, int h) {
            calls.push_back({"begin", x, y, k, h, FALSE});
        };
        qzPanelItems.onDragContinue = [](qzWindow*, Bool paint, int x, int y, int k, qzDC*, int h) {
            calls.push_back({"continue", x, y, k, h, paint});
        };
        qzPanelItems.onDragEnd = [](qzWindow*, int x, int y, int k, qzDC*, int h) {
            calls.push_back({"end", x, y, k, h, FALSE});
        };
        calls.clear();
    }
    ~Services() { qzPanelItems = qzPanelItemServices(); }
};

struct Running {
    TestApp app;
    Running()
    {
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        app.top->Show(TRUE);
        Pump();
    }
    ~Running() { qzEntryCleanUp(); }
};

qzMouseEvent Mouse(int type, float x, float y, bool left = false, bool right = false, bool shift = false)
{
    qzMouseEvent e(type);
    e.x = x;
    e.y = y;
    e.leftButtonDown = left;
    e.rightButtonDown = right;
    e.shiftDown = shift;
    return e;
}

}  // namespace

TEST_CASE("edit mode: the drag tolerance tells a click from a drag")
{
    Running run;
    Services services;
    RecordingPanel* panel = new RecordingPanel(run.app.top);
    StandInItem* item = new StandInItem(panel, 20, 30, 40, 20);
    panel->SetEditMode(TRUE);

    SUBCASE("three pixels are no drag; the fourth begins it at the current position")
    {
        qzMouseEvent down = Mouse(qzEVENT_TYPE_LEFT_DOWN, 5, 5);
        // OnItemEvent rewrites the event in place, adding the item's position (20, 30) to (5, 5).
        // Each step therefore uses a new event, since passing one twice would shift it twice.
        panel->OnItemEvent(item, &down);  // item coordinates: (25, 35) on the panel
        CHECK(down.x == 25);
        // On the panel this is (28, 38), three pixels from the press at (25, 35) in both
        // directions, which is still within the tolerance.
        qzMouseEvent nearMove = Mouse(qzEVENT_TYPE_MOTION, 8, 8, true);
        panel->OnItemEvent(item, &nearMove);
        CHECK(calls.empty());
        // Now x is 29, four pixels from 25, while y is still three away. Passing the tolerance in
        // one direction is enough, and the drag begins at (29, 38), not at the point of the press.
        qzMouseEvent farMove = Mouse(qzEVENT_TYPE_MOTION, 9, 8, true);
        panel->OnItemEvent(item, &farMove);
        REQUIRE(calls.size() == 1);
        CHECK(calls[0].what == "begin");
        CHECK(calls[0].x == 29);
        CHECK(calls[0].y == 38);
        // Events given to OnEvent are already in panel coordinates. One move makes two calls: the
        // first with paint off at the old x of 29, the second with paint on at the new one. The
        // fraction is cut off, so 30.7 becomes 30.
        qzMouseEvent more = Mouse(qzEVENT_TYPE_MOTION, 30.7f, 40.2f, true);
        panel->OnEvent(&more);  // the drag goes on over the panel
        REQUIRE(calls.size() == 3);
        CHECK(calls[1].what == "continue");
        CHECK_FALSE(calls[1].paint);
        CHECK(calls[1].x == 29);
        CHECK(calls[2].paint);
        CHECK(calls[2].x == 30);
        // The release adds two more calls, a last continue and then the end at the release point.
        // Shift is held, which gives the keys value of 1, and the drag state and item are reset.
        qzMouseEvent up = Mouse(qzEVENT_TYPE_LEFT_UP, 31, 41, false, false, true);
        panel->OnEvent(&up);
        REQUIRE(calls.size() == 5);
        CHECK(calls[3].what == "continue");
        CHECK(calls[4].what == "end");
        CHECK(calls[4].x == 31);
        CHECK(calls[4].keys == 1);
        CHECK(panel->dragState == 0);
        CHECK(panel->dragItem == nullptr);

        // The tolerance applies again to the next press.
        calls.clear();
        // The press is at (20, 30) on the panel and the move goes two pixels from there. Any drag
        // state left from before would show up as a call.
        qzMouseEvent again = Mouse(qzEVENT_TYPE_LEFT_DOWN, 0, 0);
        panel->OnItemEvent(item, &again);
        qzMouseEvent small = Mouse(qzEVENT_TYPE_MOTION, 2, 2, true);
        panel->OnItemEvent(item, &small);
        CHECK(calls.empty());
    }
    SUBCASE("press and release without moving is a click on the item in panel coordinates")
    {
        qzMouseEvent down = Mouse(qzEVENT_TYPE_LEFT_DOWN, 5, 5);
        panel->OnItemEvent(item, &down);
        // The press by itself reports nothing; the click is sent on release, with the shift state
        // of the release event.
        qzMouseEvent up = Mouse(qzEVENT_TYPE_LEFT_UP, 5, 5, false, false, true);
        panel->OnItemEvent(item, &up);
        REQUIRE(calls.size() == 1);
        CHECK(calls[0].what == "item left click");
        CHECK(calls[0].x == 25);
        CHECK(calls[0].y == 35);
        CHECK(calls[0].keys == 1);
    }
    SUBCASE("a right drag only tracks: begin, then nothing, and no end call")
    {
        qzMouseEvent down = Mouse(qzEVENT_TYPE_RIGHT_DOWN, 5, 5);
        panel->OnItemEvent(item, &down);
        // Fifteen pixels from the press, so the drag begins. The next move makes no call but still
        // updates the last position, 30 + 20 = 50.
        qzMouseEvent drag = Mouse(qzEVENT_TYPE_MOTION, 20, 20, false, true);
        panel->OnItemEvent(item, &drag);
        qzMouseEvent drag2 = Mouse(qzEVENT_TYPE_MOTION, 30, 20, false, true);
        panel->OnItemEvent(item, &drag2);
        qzMouseEvent up = Mouse(qzEVENT_TYPE_RIGHT_UP, 30, 20);
        panel->OnItemEvent(item, &up);
        REQUIRE(calls.size() == 1);
        CHECK(calls[0].what == "begin");
        CHECK(panel->lastDragX == 50);
        CHECK(panel->dragState == 0);
    }
    SUBCASE("a release on empty panel space goes to the panel's handler")
    {
        // The point lies outside the item, which covers x from 20 to 60 and y from 30 to 50. No
        // press is needed before the release for the panel to get its click.
        qzMouseEvent up = Mouse(qzEVENT_TYPE_LEFT_UP, 150, 120);
        panel->OnEvent(&up);
        REQUIRE(calls.size() == 1);
        CHECK(calls[0].what == "panel left click");
        CHECK(calls[0].x == 150);
    }
    SUBCASE("a press on a selection handle starts that item's drag with the handle")
    {
        item->handleAt = 6;
        // The press is well away from the item, so it is the handle hit test that picks the item.
        // Handle 6 is remembered from the press and passed to each drag call, up to the end.
        qzMouseEvent down = Mouse(qzEVENT_TYPE_LEFT_DOWN, 100, 100);
        panel->OnEvent(&down);
        qzMouseEvent drag = Mouse(qzEVENT_TYPE_MOTION, 110, 100, true);
        panel->OnEvent(&drag);
        REQUIRE(calls.size() == 1);
        CHECK(calls[0].handle == 6);
        CHECK(panel->dragItem == item);
        qzMouseEvent up = Mouse(qzEVENT_TYPE_LEFT_UP, 110, 100);
        panel->OnEvent(&up);
        CHECK(calls.back().what == "end");
        CHECK(calls.back().handle == 6);
    }
    SUBCASE("outside edit mode nothing happens; handles are painted only for selected items")
    {
        panel->SetEditMode(FALSE);
        // The same release gives a panel click in edit mode, so an empty log shows that the mode
        // alone makes the difference.
        qzMouseEvent up = Mouse(qzEVENT_TYPE_LEFT_UP, 150, 120);
        panel->OnEvent(&up);
        panel->PaintSelectionHandles();
        CHECK(calls.empty());
        panel->SetEditMode(TRUE);
        panel->PaintSelectionHandles();
        CHECK(calls.empty());
        item->selected = TRUE;
        // A second item that is not selected adds no call, so the count of one belongs to the
        // selected item.
        new StandInItem(panel, 80, 30, 10, 10);
        panel->PaintSelectionHandles();
        CHECK(calls.size() == 1);
    }
}

namespace {

qzColour red(255, 0, 0);
int itemsMade = 0;

struct ResourceServices {
    ResourceServices()
    {
        itemsMade = 0;
        qzPanelResources.globalTable = []() -> qzObject* { return &table; };
        // The lookup fails for a strange table or an unknown name. The name "other" is found, but
        // with a type that is neither a panel nor a dialog box, so refusing it is left to the
        // caller.
        qzPanelResources.findPanelResource = [](qzObject* t, const char* name, qzPanelResource* r) -> Bool {
            if (t != &table)
                return FALSE;
            std::string n = name;
            if (n != "asPanel" && n != "asDialog" && n != "other")
                return FALSE;
            r->typeName = n == "asPanel" ? "qzPanel" : n == "asDialog" ? "qzDialogBox" : "qzButton";
            r->title = "From resource";
            r->firstValue = 0;
            r->x = 10;
            r->y = 20;
            r->width = 120;
            r->height = 80;
            r->name = "loaded";
            r->backgroundColour = &red;
            r->description = &table;
            return TRUE;
        };
        // There are three descriptions, and each is the table object itself; its address is all
        // that these callbacks use.
        qzPanelResources.itemCount = [](qzObject*) { return 3; };
        qzPanelResources.item = [](qzObject* d, int) { return d; };
        // The second description gives no item; the others are still made.
        qzPanelResources.createItem = [](qzObject*, qzWindow*, qzObject*) -> qzWindow* {
            // Each call is counted and gives back null, so a count of 3 shows that the loop goes
            // on past an item that was not made.
            itemsMade++;
            return nullptr;
        };
    }
    ~ResourceServices() { qzPanelResources = qzPanelResourceServices(); }
    static qzObject table;
};
qzObject ResourceServices::table;

}  // namespace

TEST_CASE("panels and dialog boxes from resource descriptions")
{
    Running run;
    ResourceServices services;

    RecordingPanel* panel = new RecordingPanel;
    // No table is passed, so the one from globalTable is used; the lookup accepts no other.
    REQUIRE(panel->LoadFromResource(run.app.top, "asPanel"));
    CHECK(panel->GetHWND());
    CHECK(std::string(panel->GetName()) == "loaded");
    CHECK(panel->GetBackgroundColour()->GetPixel() == RGB(255, 0, 0));
    CHECK(itemsMade == 3);
    int x, y;
    panel->GetPosition(&x, &y);
    CHECK(x == 10);
    CHECK(y == 20);

    // The object's own class decides: a panel description on a dialog box makes a dialog box.
    qzDialogBox* box = new qzDialogBox;
    REQUIRE(box->LoadFromResource(nullptr, "asPanel"));
    CHECK(box->GetHWND());
    CHECK(GetParent(box->GetHWND()) == nullptr);
    CHECK(std::string(box->GetTitle()) == "From resource");
    delete box;

    RecordingPanel unknown;
    // The first name is not found at all, the second is found but has the wrong type. Both fail
    // before a native window is made.
    CHECK_FALSE(unknown.LoadFromResource(run.app.top, "missing"));
    CHECK_FALSE(unknown.LoadFromResource(run.app.top, "other"));
    CHECK(unknown.GetHWND() == nullptr);
    qzObject otherTable;
    // A table passed by the caller is used in place of the global one, so even a known name fails
    // here.
    CHECK_FALSE(unknown.LoadFromResource(run.app.top, "asPanel", &otherTable));
}

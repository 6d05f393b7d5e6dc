// Panels placing their items, and dialog boxes: default geometry, centring, and modal loops
// that disable the other top-level windows, nest, and leave the quit message to the main loop.
#include <doctest/doctest.h>

#include "foundation/qzGlobals.h"
#include "graphics/qzBitmap.h"
#include "windows/qzDialogBox.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzWindowLists.h"
#include "wintest_windows.h"

#include <functional>
#include <vector>

using namespace wintest;

namespace {

// A panel item as the controls layer makes it: it joins the panel, takes the cursor as its
// position, makes its native window there and tells the panel it was placed last.
class FakeItem : public qzWindow
{
public:
    // Both coordinates default to -1, which asks the panel for a place. Other values pass through
    // the same path and are kept, as the item at (200, 100) further down shows.
    FakeItem(qzPanel* panel, int width, int height, int x = -1, int y = -1)
    {
        windowKind = qzWINDOW_KIND_OWN;
        panel->AddChild(this);
        parent = panel;
        panel->GetValidPosition(&x, &y);
        handle_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, width, height, panel->GetHWND(),
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        // This comes after the native window exists, because the panel works out the next item's
        // place from the last item's position and size. The size is not added to the cursor here
        // but when the next item is placed.
        panel->SetLastItem(this);
    }
};

// The app member is built before the constructor body and destroyed after the destructor body, so
// the application object exists during both qzEntryInit and qzEntryCleanUp.
struct Running {
    TestApp app;
    Running()
    {
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        app.top->Show(TRUE);
        Pump();
    }
    ~Running()
    {
        // Both lists are global, and tests append the frame by hand or end with a box still alive.
        // Emptying them before the clean-up keeps those entries out of the next test case.
        qzModelessWindows.Clear();
        qzModalDialogs.Clear();
        qzEntryCleanUp();
    }
};

void Position(qzWindow* w, int* x, int* y) { w->GetPosition(x, y); }

}  // namespace

TEST_CASE("items are placed left to right with the default spacing, and Fit adds the margins")
{
    Running run;
    qzPanel* panel = new qzPanel(run.app.top, 0, 0, 280, 150);
    REQUIRE(panel->GetHWND());
    CHECK(panel->GetParent() == run.app.top);

    SUBCASE("three items on one line, then Fit")
    {
        FakeItem* a = new FakeItem(panel, 60, 25);
        FakeItem* b = new FakeItem(panel, 70, 25);
        FakeItem* c = new FakeItem(panel, 80, 25);
        int x, y;
        Position(a, &x, &y);
        // The default spacing is 8 in both directions, so the first item lands at (8, 8). The
        // second is at 8 + 60 + 8 = 76 and the third at 76 + 70 + 8 = 154.
        CHECK(x == 8);
        CHECK(y == 8);
        Position(b, &x, &y);
        CHECK(x == 76);
        Position(c, &x, &y);
        CHECK(x == 154);
        CHECK(y == 8);
        panel->Fit();
        int w, h;
        panel->GetClientSize(&w, &h);
        // Fit takes the far edge of the items plus one spacing: 154 + 80 + 8 = 242 wide and 8 + 25
        // + 8 = 41 high.
        CHECK(w == 242);
        CHECK(h == 41);

        // Fit accounted for the last item: the next one starts at the spacing point again.
        FakeItem* d = new FakeItem(panel, 10, 10);
        Position(d, &x, &y);
        CHECK(x == 8);
        CHECK(y == 8);
    }
    SUBCASE("line breaks: one and two in a row")
    {
        new FakeItem(panel, 60, 25);
        new FakeItem(panel, 70, 25);
        new FakeItem(panel, 80, 25);
        // A line break moves below the last item by its height and one vertical spacing: 8 + 25 +
        // 8 = 41.
        panel->NewLine();
        FakeItem* d = new FakeItem(panel, 30, 20);
        int x, y;
        Position(d, &x, &y);
        CHECK(x == 8);
        CHECK(y == 41);
        // The first break goes past the item of height 20 to 41 + 20 + 8 = 69. The second has no
        // new item to pass and adds just another spacing, which gives 77.
        panel->NewLine();
        panel->NewLine();
        FakeItem* e = new FakeItem(panel, 30, 20);
        Position(e, &x, &y);
        CHECK(x == 8);
        CHECK(y == 41 + 20 + 16);
    }
    SUBCASE("a tab widens the extent but does not move the next item")
    {
        // The first item is not accounted yet: the cursor is still at the spacing point.
        new FakeItem(panel, 60, 25);
        // The tab puts the cursor at 8 + 100 = 108, and the extent keeps that width. The next item
        // is still placed from the end of the first one, at 8 + 60 + 8 = 76.
        panel->Tab(100);
        int cx, cy;
        panel->GetCursor(&cx, &cy);
        CHECK(cx == 108);
        FakeItem* b = new FakeItem(panel, 20, 25);
        int x, y;
        Position(b, &x, &y);
        CHECK(x == 76);
        int ew, eh;
        panel->GetExtent(&ew, &eh);
        CHECK(ew == 108);
    }
    SUBCASE("spacings set the gaps, and an explicit position is kept")
    {
        // The spacings must be set before the items are made, since they are used at placement.
        // They give the first item (20, 5) and the second an x of 20 + 50 + 20 = 90.
        panel->SetHorizontalSpacing(20);
        panel->SetVerticalSpacing(5);
        FakeItem* a = new FakeItem(panel, 50, 10);
        FakeItem* b = new FakeItem(panel, 50, 10);
        FakeItem* c = new FakeItem(panel, 50, 10, 200, 100);
        int x, y;
        Position(a, &x, &y);
        CHECK(x == 20);
        CHECK(y == 5);
        Position(b, &x, &y);
        CHECK(x == 90);
        Position(c, &x, &y);
        CHECK(x == 200);
        CHECK(y == 100);
    }
    // This runs after each subcase, because doctest enters the test case anew for each of them. An
    // index past the last child gives null.
    CHECK(panel->GetChild(0) != nullptr);
    CHECK(panel->GetChild(99) == nullptr);
}

TEST_CASE("panel creation: no parent, fonts, colours, label position, centring")
{
    Running run;
    qzPanel orphan;
    // Without a parent, Create fails and leaves the panel with no native window.
    CHECK_FALSE(orphan.Create(nullptr, 0, 0, 10, 10));
    CHECK(orphan.GetHWND() == nullptr);

    qzPanel* panel = new qzPanel(run.app.top, 0, 0, 100, 60, qzVERTICAL_LABEL);
    CHECK(panel->GetLabelPosition() == 2);
    REQUIRE(panel->GetLabelFont());
    CHECK(panel->GetLabelFont() == panel->GetButtonFont());
    CHECK(panel->GetBackgroundColour()->GetPixel() == RGB(255, 255, 255));
    CHECK(panel->GetLabelColour()->GetPixel() == 0);
    CHECK(panel->GetDC() != nullptr);

    int pw, ph;
    run.app.top->GetClientSize(&pw, &ph);
    panel->Centre(qzBOTH);
    int x, y;
    panel->GetPosition(&x, &y);
    CHECK(x == (pw - 100) / 2);
    CHECK(y == (ph - 60) / 2);
    // Moving away from the centre first lets the next check tell the directions apart: horizontal
    // centring changes x and leaves the y of 4 alone.
    panel->Move(3, 4);
    panel->Centre(qzHORIZONTAL);
    panel->GetPosition(&x, &y);
    CHECK(x == (pw - 100) / 2);
    CHECK(y == 4);

    // A panel in a panel is placed like an item of the outer one.
    qzPanel* inner = new qzPanel(panel, 5, 5, 20, 20);
    CHECK(panel->lastItem == inner);
}

TEST_CASE("dialog boxes: default geometry, titles, centring on the screen and on the frame")
{
    Running run;
    // Each -1 asks for a default, which gives a position of (300, 300) and a size of 500 by 500. A
    // modeless box without a parent is put on both global lists as it is made, but stays hidden
    // until Show(TRUE).
    qzDialogBox* box = new qzDialogBox(nullptr, "Defaults", FALSE, -1, -1, -1, -1, qzCAPTION);
    REQUIRE(box->GetHWND());
    int x, y, w, h;
    box->GetPosition(&x, &y);
    box->GetSize(&w, &h);
    CHECK(x == 300);
    CHECK(y == 300);
    CHECK(w == 500);
    CHECK(h == 500);
    CHECK_FALSE(box->IsShown());
    CHECK(qzTopLevelWindows.Member(box));
    CHECK(qzModelessWindows.Member(box));
    CHECK(std::string(box->GetTitle()) == "Defaults");
    box->SetTitle("Renamed");
    CHECK(std::string(box->GetTitle()) == "Renamed");

    box->SetSize(200, 100);
    // Without qzCENTER_FRAME the box is centred on the display, even if it has been moved or
    // resized before.
    box->Centre(qzBOTH);
    int sw, sh;
    qzDisplaySize(&sw, &sh);
    box->GetPosition(&x, &y);
    CHECK(x == (sw - 200) / 2);
    CHECK(y == (sh - 100) / 2);

    // The size given here is that of the inside, so the window itself has to be larger by its
    // border and caption. A client rectangle starts at (0, 0), which makes right and bottom its
    // width and height.
    box->SetClientSize(150, 80);
    RECT client;
    GetClientRect(box->GetHWND(), &client);
    CHECK(client.right == 150);
    CHECK(client.bottom == 80);

    box->Show(TRUE);
    CHECK(box->IsShown());
    CHECK(IsWindowVisible(box->GetHWND()));
    box->Show(FALSE);
    CHECK_FALSE(IsWindowVisible(box->GetHWND()));
    delete box;
    CHECK_FALSE(qzTopLevelWindows.Member((qzObject*)box));
    CHECK_FALSE(qzModelessWindows.Member((qzObject*)box));

    // Made without a style, a dialog box has a caption with a close box, so it can be moved and closed.
    qzDialogBox* plain = new qzDialogBox(nullptr, "Plain");
    qzDialogBox* later = new qzDialogBox();
    later->Create(nullptr, "Later");
    // The two boxes take different routes to the same default style: one through the constructor,
    // the other through a later call to Create.
    for (qzDialogBox* made : {plain, later}) {
        CHECK(made->GetWindowStyle() == qzDEFAULT_DIALOG_STYLE);
        LONG native = GetWindowLongA(made->GetHWND(), GWL_STYLE);
        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. The whole mask is compared
        // because a window with just a border would pass a test for non-zero.
        CHECK((native & WS_CAPTION) == WS_CAPTION);
        CHECK((native & WS_SYSMENU) != 0);
        delete made;
    }

    // Centred on its frame: a 200 by 100 box on a frame at (100, 50) of 600 by 400.
    run.app.top->SetSize(100, 50, 600, 400, 3);
    qzDialogBox* child = new qzDialogBox(run.app.top, "On frame", FALSE, 0, 0, 200, 100, qzCAPTION);
    // The frame's position is added to the centred offset: x is 100 + (600 - 200) / 2 = 300 and y
    // is 50 + (400 - 100) / 2 = 200. A box with a parent frame is not on the top-level list.
    child->Centre(qzBOTH | qzCENTER_FRAME);
    child->GetPosition(&x, &y);
    CHECK(x == 300);
    CHECK(y == 200);
    CHECK_FALSE(qzTopLevelWindows.Member(child));
    // Only the horizontal: y stays, still shifted by the frame's y.
    child->Move(0, 10);
    child->Centre(qzHORIZONTAL | qzCENTER_FRAME);
    child->GetPosition(&x, &y);
    CHECK(x == 300);
    CHECK(y == 60);

    // SetModal moves a box into and out of the modeless list.
    child->SetModal(TRUE);
    CHECK_FALSE(qzModelessWindows.Member(child));
    child->SetModal(FALSE);
    CHECK(qzModelessWindows.Member(child));
}

namespace {

// Work done from inside a modal loop: timer callbacks run there as they would from a button.
std::vector<std::function<void()>> steps;
void CALLBACK RunStep(HWND, UINT, UINT_PTR id, DWORD)
{
    // A Windows timer repeats until it is killed. Killing it before the step runs matters because
    // a step may start a nested loop, in which the same timer would otherwise fire again.
    KillTimer(nullptr, id);
    if (steps.empty())
        return;
    // The step is copied out and taken off the queue before it is called. It may queue another
    // step and then sit in a nested loop, where this function is entered again and must find the
    // new step at the front.
    std::function<void()> step = steps.front();
    steps.erase(steps.begin());
    step();
}
// Call this before Show(TRUE), which does not return while the modal loop runs. With no window
// given, SetTimer makes a new id for each call and hands it to RunStep, where it is used to kill
// the timer.
void Later(std::function<void()> step)
{
    steps.push_back(step);
    SetTimer(nullptr, 0, 20, RunStep);
}

// A modal box whose application agrees to close it.
class ClosableDialog : public qzDialogBox
{
public:
    ClosableDialog() : qzDialogBox(nullptr, "Closable", TRUE, 20, 20, 200, 100, qzCAPTION) {}
    Bool OnClose() override
    {
        closeAsked++;
        return TRUE;
    }
    int closeAsked = 0;
};

}  // namespace

TEST_CASE("a modal loop disables the other top-level windows and enables them again")
{
    Running run;
    HWND top = run.app.top->GetHWND();
    qzModelessWindows.Append(run.app.top);
    qzDialogBox* modeless = new qzDialogBox(nullptr, "Modeless", FALSE, 10, 10, 100, 80, qzCAPTION);
    modeless->Show(TRUE);
    qzDialogBox* box = new qzDialogBox(run.app.top, "Modal", TRUE, 20, 20, 200, 100, qzCAPTION);
    CHECK_FALSE(qzModelessWindows.Member(box));

    // These states hold just while the loop runs, so the step records them and the checks follow
    // afterwards. Capturing by reference works because Show(TRUE) keeps this scope alive until the
    // step has run.
    bool topDisabled = false, modelessDisabled = false, boxEnabled = false, inList = false, again = false;
    Later([&] {
        topDisabled = !IsWindowEnabled(top);
        modelessDisabled = !IsWindowEnabled(modeless->GetHWND());
        boxEnabled = IsWindowEnabled(box->GetHWND()) != 0;
        inList = qzModalDialogs.Member(box) != nullptr;
        // Showing a running box again only brings it to the top and returns.
        again = box->Show(TRUE) && box->IsModalLoopRunning();
        // Hiding the box ends its loop. Without this call the Show(TRUE) below would not return.
        box->Show(FALSE);
    });
    box->Show(TRUE);
    CHECK(topDisabled);
    CHECK(modelessDisabled);
    CHECK(boxEnabled);
    CHECK(inList);
    CHECK(again);
    CHECK_FALSE(box->IsModalLoopRunning());
    CHECK_FALSE(qzModalDialogs.Member(box));
    CHECK(IsWindowEnabled(top));
    CHECK(IsWindowEnabled(modeless->GetHWND()));
    CHECK_FALSE(IsWindowVisible(box->GetHWND()));
    delete box;
    delete modeless;
}

TEST_CASE("nested modal loops, a window the application disabled, and deletion inside the loop")
{
    Running run;
    HWND top = run.app.top->GetHWND();
    qzModelessWindows.Append(run.app.top);
    qzDialogBox* outer = new qzDialogBox(nullptr, "Outer", TRUE, 20, 20, 200, 100, qzCAPTION);
    qzDialogBox* inner = new qzDialogBox(nullptr, "Inner", TRUE, 40, 40, 200, 100, qzCAPTION);

    SUBCASE("the inner box disables the outer one; hiding it enables the outer again")
    {
        bool outerDisabled = false, outerEnabledAfter = false, topStillDisabled = false;
        // The outer step runs in the outer box's loop and queues a second step. It then blocks in
        // inner->Show(TRUE), where that second step runs and hides the inner box. Only then does
        // the outer step go on, with the outer loop still running and the frame still disabled.
        Later([&] {
            Later([&] {
                outerDisabled = !IsWindowEnabled(outer->GetHWND());
                inner->Show(FALSE);
            });
            inner->Show(TRUE);
            outerEnabledAfter = IsWindowEnabled(outer->GetHWND()) != 0;
            topStillDisabled = !IsWindowEnabled(top);
            outer->Show(FALSE);
        });
        outer->Show(TRUE);
        CHECK(outerDisabled);
        CHECK(outerEnabledAfter);
        CHECK(topStillDisabled);
        CHECK(IsWindowEnabled(top));
        delete inner;
        delete outer;
    }
    SUBCASE("a frame the application disabled stays disabled after Show(FALSE) but the loop enables it")
    {
        // The frame's state is read twice: inside the step, just after the hide, when it is still
        // disabled, and after the outer Show(TRUE) has returned, when the end of the loop has
        // enabled it.
        run.app.top->Enable(FALSE);
        bool topDisabledAfterHide = false;
        Later([&] {
            outer->Show(FALSE);
            topDisabledAfterHide = !IsWindowEnabled(top);
        });
        outer->Show(TRUE);
        CHECK(topDisabledAfterHide);
        CHECK(IsWindowEnabled(top));
        delete inner;
        delete outer;
    }
    SUBCASE("Escape closes the box: hidden, its loop ended, deleted in idle time")
    {
        delete inner;
        delete outer;
        ClosableDialog* box = new ClosableDialog;
        bool closed = false;
        Later([&] {
            qzKeyEvent key(qzEVENT_TYPE_CHAR);
            key.keyCode = 27;
            closed = box->OnCharHook(&key);
        });
        box->Show(TRUE);
        CHECK(closed);
        CHECK(box->closeAsked == 1);
        CHECK_FALSE(box->IsModalLoopRunning());
        // The box still exists here and waits on the pending list, so its members can be read
        // above. DeletePendingObjects destroys it, and from then on just its address may be used.
        CHECK(qzPendingDelete.Member(box));
        CHECK(IsWindowEnabled(top));
        qzTheApp->DeletePendingObjects();
        CHECK_FALSE(qzPendingDelete.Member((qzObject*)box));
    }
    SUBCASE("the system close command deletes the box at once, which ends its loop")
    {
        delete inner;
        delete outer;
        ClosableDialog* box = new ClosableDialog;
        // The handle is saved and captured by value because the box is gone by the time Show(TRUE)
        // returns. The checks below use the handle and the lists, not the object.
        HWND h = box->GetHWND();
        Later([h] { PostMessageA(h, WM_CLOSE, 0, 0); });
        box->Show(TRUE);
        CHECK_FALSE(IsWindow(h));
        CHECK(qzModalDialogs.Number() == 0);
        CHECK(IsWindowEnabled(top));
    }
    SUBCASE("deleting the box from inside its loop ends the loop")
    {
        delete inner;
        // The loop has to end although its box is destroyed in the middle of it, and the frame
        // must still be enabled on the way out.
        Later([&] { delete outer; });
        outer->Show(TRUE);
        CHECK(qzModalDialogs.Number() == 0);
        CHECK(IsWindowEnabled(top));
    }
}

TEST_CASE("the quit message ends a modal loop and is posted again for the main loop")
{
    Running run;
    qzDialogBox* box = new qzDialogBox(nullptr, "Quit", TRUE, 20, 20, 200, 100, qzCAPTION);
    Later([] { PostQuitMessage(7); });
    box->Show(TRUE);
    // Still shown with its loop flag set: a later Show(TRUE) only brings it to the top.
    CHECK(box->IsShown());
    CHECK(box->IsModalLoopRunning());
    MSG message;
    // Taking the message out checks that the exit code 7 survived the second posting, and also
    // keeps it from ending a loop in a later test.
    REQUIRE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    CHECK(message.wParam == 7);
    CHECK(box->Show(TRUE));
    // The quit message ended the loop without hiding the box, so it is hidden here before it is
    // deleted.
    box->Show(FALSE);
    delete box;
}

TEST_CASE("Escape without a native window answers FALSE; other keys are not taken")
{
    Running run;
    // This box was default-constructed and Create was not called, so there is no window to close
    // and Escape is left unhandled.
    qzDialogBox empty;
    qzKeyEvent key(qzEVENT_TYPE_CHAR);
    key.keyCode = 27;
    CHECK_FALSE(empty.OnCharHook(&key));
    qzDialogBox* box = new qzDialogBox(nullptr, "Keys", FALSE, 20, 20, 200, 100, qzCAPTION);
    key.keyCode = 'a';
    CHECK_FALSE(box->OnCharHook(&key));
    delete box;
}

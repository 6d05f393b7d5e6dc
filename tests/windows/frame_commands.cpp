// Frames: menu commands routed through the command hooks to OnMenuCommand, accelerators, the
// close rules and the end of the program when the top frame goes, all through real messages.
#include "frametest_support.h"

#include "foundation/qzGlobals.h"
#include "graphics/qzBitmap.h"
#include "windows/qzWindowLists.h"

#include <vector>

using namespace frametest;

namespace {

// Command ids in the order the hooks saw them. The hooks are plain functions without a data
// pointer, so their records are kept at file level.
std::vector<int> preSeen, postSeen;
// What PreHook returns: 0 lets a command pass, and a nonzero value consumes it.
int preAnswer = 0;

// The cast is unchecked and relies on command hooks being called with command events.
int PreHook(qzEvent* event, int)
{
    preSeen.push_back(((qzCommandEvent*)event)->commandInt);
    return preAnswer;
}

int PostHook(qzEvent* event, int)
{
    postSeen.push_back(((qzCommandEvent*)event)->commandInt);
    return 0;
}

// Installs both hooks for the life of one test. Declared after Library, it is destroyed before it,
// so the hooks come out while the library is still up.
struct Hooks {
    Hooks()
    {
        // The records outlive a single test, so they are emptied before the hooks can add to them.
        preSeen.clear();
        postSeen.clear();
        preAnswer = 0;
        qzAddCommandHook(PreHook, TRUE, FALSE, TRUE);
        qzAddCommandHook(PostHook, FALSE, FALSE, TRUE);
    }
    ~Hooks()
    {
        // The flag must be the one used on adding, TRUE for the hook before the command and FALSE
        // for the one after it.
        qzRemoveCommandHook(PreHook, TRUE);
        qzRemoveCommandHook(PostHook, FALSE);
    }
};

// Posts the message a menu choice sends, with a zero lParam since no control is involved, and
// pumps the queue so that the command has been handled on return.
void PostCommand(qzFrame* frame, WORD id, WORD code = 0)
{
    PostMessageA(frame->GetHWND(), WM_COMMAND, MAKEWPARAM(id, code), 0);
    Pump();
}

}  // namespace

TEST_CASE("menu commands pass the hooks, toggle checkable items first, then reach OnMenuCommand")
{
    Library library;
    Hooks hooks;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Commands", 0, 0, 400, 300);
    frame->SetMenuBar(MakeBar());

    PostCommand(frame, 101);
    CHECK(frame->commands == std::vector<int>{101});
    CHECK(preSeen == std::vector<int>{101});
    CHECK(postSeen == std::vector<int>{101});

    // The grid item is checkable: OnMenuCommand already sees the new state.
    PostCommand(frame, 103);
    PostCommand(frame, 103);
    CHECK(frame->commands == std::vector<int>{101, 103, 103});
    // One entry per command: 101 is not checked, the first 103 switches the mark on and the second
    // switches it off again.
    CHECK(frame->checkedWhenSeen == std::vector<bool>{false, true, false});

    // An id that the menu bar does not hold is not a frame command.
    PostCommand(frame, 555);
    CHECK(frame->commands.size() == 3);
    // The pre-command hook did not see 555 either, so the id was dropped before the hooks.
    CHECK(preSeen.size() == 3);

    // A pre-command hook that consumes the command stops it, check mark included.
    preAnswer = 1;
    PostCommand(frame, 103);
    CHECK(frame->commands.size() == 3);
    // The two toggles above left the mark off. Had the consumed command toggled it, it would be on
    // now.
    CHECK_FALSE(frame->GetMenuBar()->Checked(103));
    // A consumed command does not reach the post-command hook: still the three from before.
    CHECK(postSeen.size() == 3);
    delete frame;
}

TEST_CASE("ProcessCommand on a frame without a menu bar runs only the pre-command hooks")
{
    Library library;
    Hooks hooks;
    RecordingFrame* frame = new RecordingFrame(nullptr, "No bar", 0, 0, 300, 200);
    // Called directly and not through a message: both ProcessCommand and Command go by way of the
    // pre-command hook.
    frame->ProcessCommand(101);
    frame->Command(102);
    CHECK(frame->commands.empty());
    CHECK(preSeen == std::vector<int>{101, 102});
    CHECK(postSeen.empty());
    // The same holds for a real WM_COMMAND: without a menu bar to hold the id, OnMenuCommand is
    // not reached.
    PostCommand(frame, 101);
    CHECK(frame->commands.empty());
    delete frame;
}

TEST_CASE("accelerator keys become commands of the frame's menu bar")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Keys", 0, 0, 400, 300);
    frame->SetMenuBar(MakeBar());
    frame->Show(TRUE);
    Pump();
    HWND h = frame->GetHWND();

    // Before the table is loaded a key is only a key.
    PostMessageA(h, WM_KEYDOWN, VK_F5, 0);
    Pump();
    CHECK(frame->commands.empty());

    // Loads the table from the program's resources by name; REQUIRE then makes sure that it was
    // found before keys are tried.
    frame->LoadAccelerators("frametestAccelerators");
    REQUIRE(frame->GetWindowPeer()->accelerators);
    PostMessageA(h, WM_KEYDOWN, VK_F5, 0);
    PostMessageA(h, WM_KEYDOWN, VK_F6, 0);
    // F7 names a command that no menu item has.
    PostMessageA(h, WM_KEYDOWN, VK_F7, 0);
    Pump();
    // F5 gives 101 and F6 gives 103, in the order posted; F7 adds nothing.
    CHECK(frame->commands == std::vector<int>{101, 103});
    // The accelerator took the same path as a menu choice, so the checkable item 103 was toggled
    // as well.
    CHECK(frame->GetMenuBar()->Checked(103));
    delete frame;
}

TEST_CASE("deleting the top frame ends the main loop; deleting any other frame does not")
{
    Library library;
    RecordingFrame* other = new RecordingFrame(nullptr, "Other", 0, 0, 200, 100);
    RecordingFrame* top = new RecordingFrame(nullptr, "Top", 0, 0, 300, 200);
    qzTheApp->SetTopWindow(top);
    // Done after the top window is set, so the missing quit message shows that the library tells
    // the two frames apart.
    delete other;
    Pump();
    CHECK_FALSE(QuitPosted());

    SUBCASE("deleted directly")
    {
        delete top;
        CHECK(qzTheApp->GetTopWindow() == nullptr);
        // The quit message has to stay in the queue after this look, since MainLoop below ends on
        // it.
        CHECK(QuitPosted());
        // The main loop sees the quit message and ends with code 0.
        CHECK(qzTheApp->MainLoop() == 0);
    }
    SUBCASE("closed from its system menu: WM_CLOSE deletes it at once and the loop ends")
    {
        bool deleted = false;
        // The frame reports its end through this outside flag, because its own fields must not be
        // read once it is deleted.
        top->deleted = &deleted;
        PostMessageA(top->GetHWND(), WM_CLOSE, 0, 0);
        CHECK(qzTheApp->MainLoop() == 0);
        CHECK(deleted);
        CHECK(qzTheApp->GetTopWindow() == nullptr);
    }
    SUBCASE("closed through Close: hidden, then deleted in idle time, and the loop ends")
    {
        bool deleted = false;
        top->deleted = &deleted;
        CHECK(top->Close());
        CHECK_FALSE(IsWindowVisible(top->GetHWND()));
        // The frame still exists here: Close hides it and leaves the deletion to the idle time of
        // the main loop that runs next.
        CHECK_FALSE(deleted);
        CHECK(qzTheApp->MainLoop() == 0);
        CHECK(deleted);
    }
    SUBCASE("without the exit-on-frame-delete flag the loop goes on")
    {
        qzTheApp->SetExitOnFrameDelete(FALSE);
        delete top;
        CHECK(qzTheApp->GetTopWindow() == nullptr);
        CHECK_FALSE(QuitPosted());
        // Set back to TRUE, since the application object is shared and other subcases rely on the
        // exit.
        qzTheApp->SetExitOnFrameDelete(TRUE);
    }
}

TEST_CASE("a frame whose OnClose refuses stays; frames leave the window lists when deleted")
{
    Library library;
    bool deleted = false;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Stubborn", 0, 0, 300, 200);
    frame->deleted = &deleted;
    // The frame's OnClose will answer with a refusal until this is set to TRUE below.
    frame->allowClose = FALSE;
    CHECK(qzTopLevelWindows.Member(frame));
    CHECK(qzModelessWindows.Member(frame));
    // A frame with a parent is listed among the parent's children and not among the top-level
    // windows; natively it is an owned window, hence GW_OWNER.
    RecordingFrame* child = new RecordingFrame(frame, "Owned", 0, 0, 100, 100);
    CHECK_FALSE(qzTopLevelWindows.Member(child));
    CHECK(child->GetParent() == frame);
    CHECK(frame->GetChildren()->Member(child));
    CHECK(GetWindow(child->GetHWND(), GW_OWNER) == frame->GetHWND());

    // Kept apart because the frame can no longer be asked for its handle after the second
    // WM_CLOSE.
    HWND h = frame->GetHWND();
    PostMessageA(h, WM_CLOSE, 0, 0);
    Pump();
    CHECK(frame->closes == 1);
    CHECK_FALSE(deleted);
    CHECK(IsWindow(h));

    frame->allowClose = TRUE;
    PostMessageA(h, WM_CLOSE, 0, 0);
    Pump();
    CHECK(deleted);
    CHECK_FALSE(IsWindow(h));
    // The address is only compared with the list's entries; the object behind it is gone.
    CHECK_FALSE(qzTopLevelWindows.Member((qzObject*)frame));
    CHECK_FALSE(qzModelessWindows.Member((qzObject*)frame));
    // Nothing here deletes the owned frame by itself: it went with its parent, so the list is
    // empty.
    CHECK(qzModelessWindows.Number() == 0);
}

TEST_CASE("frame geometry: the initial size message, SetSize flags, client size and centring")
{
    Library library;
    RecordingFrame* sized = new RecordingFrame(nullptr, "Sized", 30, 40, 320, 240);
    // A width of -1 leaves the size to the system, and then no initial size message is reported.
    RecordingFrame* unsized = new RecordingFrame(nullptr, "Unsized", 30, 40, -1, 240);
    Pump();
    REQUIRE_FALSE(sized->sizes.empty());
    CHECK(sized->sizes.front() == std::make_pair(320, 240));
    CHECK(unsized->sizes.empty());

    sized->sizes.clear();
    // The flag 4 keeps the position, so the 10 and 20 are ignored while the new size applies.
    sized->SetSize(10, 20, 300, 200, 4);
    int x, y, w, h;
    sized->GetPosition(&x, &y);
    sized->GetSize(&w, &h);
    CHECK(x == 30);
    CHECK(y == 40);
    CHECK(w == 300);
    CHECK(h == 200);
    REQUIRE_FALSE(sized->sizes.empty());
    CHECK(sized->sizes.back() == std::make_pair(300, 200));

    // With no flags a -1 leaves that value as it is: only y moves, to 50.
    sized->SetSize(-1, 50, -1, -1, 0);
    sized->GetPosition(&x, &y);
    CHECK(x == 30);
    CHECK(y == 50);

    // Created before the client size is set, so 250 by 150 must be the room left beside the status
    // line.
    sized->CreateStatusLine(1);
    sized->SetClientSize(250, 150);
    int cw, ch;
    sized->GetClientSize(&cw, &ch);
    CHECK(cw == 250);
    CHECK(ch == 150);

    sized->Centre(qzHORIZONTAL);
    sized->GetPosition(&x, &y);
    // Measured again, since SetClientSize changed the outer size on which the centred position
    // depends.
    sized->GetSize(&w, &h);
    CHECK(x == (GetSystemMetrics(SM_CXSCREEN) - w) / 2);
    // Horizontal centring leaves y where SetSize put it.
    CHECK(y == 50);
    sized->Centre(qzBOTH);
    sized->GetPosition(&x, &y);
    CHECK(y == (GetSystemMetrics(SM_CYSCREEN) - h) / 2);

    sized->SetTitle("A new title");
    CHECK(std::string(sized->GetTitle()) == "A new title");
    CHECK(std::string(sized->GetLabel()) == "A new title");

    // A frame without a window does nothing when asked to move.
    qzFrame empty;
    empty.SetSize(1, 2, 3, 4, 0);
    empty.GetSize(&w, &h);
    CHECK(w == 0);
    delete sized;
    delete unsized;
}

TEST_CASE("frame icons: the library's default icon until one is set; styles become native styles")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Icons", 0, 0, 300, 200,
                                               qzDEFAULT_FRAME | qzSTAY_ON_TOP);
    HWND h = frame->GetHWND();
    REQUIRE(qzFrameIcon(qzDEFAULT_FRAME_ICON));
    CHECK((HICON)SendMessageA(h, WM_QUERYDRAGICON, 0, 0) == qzFrameIcon(qzDEFAULT_FRAME_ICON));
    qzIcon* icon = new qzIcon("qzDEFAULT_MDICHILDFRAME", qzBITMAP_TYPE_ICO_RESOURCE);
    frame->SetIcon(icon);
    // The comparison is made only if the icon could be loaded from the resources.
    if (icon->GetHICON())
        CHECK((HICON)SendMessageA(h, WM_QUERYDRAGICON, 0, 0) == icon->GetHICON());

    LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);
    CHECK((style & WS_POPUP) != 0);
    CHECK((style & WS_THICKFRAME) != 0);
    CHECK((style & WS_SYSMENU) != 0);
    CHECK((style & WS_MINIMIZEBOX) != 0);
    CHECK((style & WS_MAXIMIZEBOX) != 0);
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole value is compared; a
    // test for nonzero would pass with a border alone.
    CHECK((style & WS_CAPTION) == WS_CAPTION);
    // Staying on top is an extended style and is therefore read from GWL_EXSTYLE.
    CHECK((GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);

    RecordingFrame* thin = new RecordingFrame(nullptr, "Thin", 0, 0, 300, 200, qzCAPTION);
    style = GetWindowLongPtrA(thin->GetHWND(), GWL_STYLE);
    CHECK((style & WS_BORDER) != 0);
    // With qzCAPTION alone the frame gets neither the sizing border nor the system menu.
    CHECK((style & (WS_THICKFRAME | WS_SYSMENU)) == 0);

    frame->Iconize(TRUE);
    CHECK(frame->Iconized());
    frame->Iconize(FALSE);
    CHECK_FALSE(frame->Iconized());
    frame->Maximize(TRUE);
    CHECK(IsZoomed(h));
    frame->Maximize(FALSE);
    CHECK_FALSE(IsZoomed(h));
    delete thin;
    delete frame;
}

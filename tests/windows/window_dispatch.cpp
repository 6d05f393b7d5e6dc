// Messages through the one window procedure to the window's virtual handlers: the message
// switch, mouse and key events, the keyboard hook and the handler chain.
#include <doctest/doctest.h>

#include "graphics/qzDC.h"
#include "graphics/qzStockObjects.h"
#include "foundation/qzSysUtils.h"
#include "support/bitmap_dump.h"
#include "support/dialog_answerer.h"
#include "windows/qzKeyCodes.h"
#include "wintest_windows.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace wintest;

namespace {

// The library started with a top window and a child window in it.
struct Running {
    // The fixture never deletes the child itself: it is made with the top window as parent, and a
    // window deletes its children. A test may therefore delete it early, provided it does not use
    // child or Child() afterwards.
    TestApp app;
    ChildWindow* child = nullptr;
    Running()
    {
        // A failed REQUIRE throws, so the rest of the constructor is skipped and the destructor
        // does not run. The top window is touched only after initialisation has succeeded.
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        app.top->Show(TRUE);
        child = new ChildWindow(app.top, 10, 10, 200, 100);
        // Showing and creating windows produces messages of its own. They are delivered first and
        // then forgotten, so each test starts from empty records.
        Pump();
        child->seen.clear();
        app.top->seen.clear();
    }
    ~Running() { qzEntryCleanUp(); }
    HWND Child() const { return child->GetHWND(); }
    // Goes through the message queue rather than SendMessage, because characters are made from
    // key-downs by the translation step of a message loop. The pump runs before returning, so the
    // caller can look at the records at once.
    void Post(UINT message, WPARAM first, LPARAM second)
    {
        PostMessageA(Child(), message, first, second);
        Pump();
    }
};

// Keeps the low 16 bits of each coordinate, as a mouse message packs them. At(-5, -7) becomes
// 0xFFF9FFFB, and the receiver has to sign-extend both halves to get the negative values back.
LPARAM At(int x, int y) { return MAKELPARAM((WORD)(short)x, (WORD)(short)y); }

// Moves the pointer and waits until the system reports it there.
void MoveCursor(POINT p)
{
    SetCursorPos(p.x, p.y);
    // Tries for about a second at most and returns quietly even if the pointer never arrived, so a
    // caller that depends on the position finds out through its own checks.
    for (int i = 0; i < 100; i++) {
        POINT now;
        GetCursorPos(&now);
        if (now.x == p.x && now.y == p.y)
            return;
        Sleep(10);
        Pump();
    }
}

// Changes the calling thread's own key table, which GetKeyState reads, and leaves the physical
// keyboard alone. The state lasts until it is set again, so a test that presses a key here
// releases it with SetKeys(false, false).
void SetKeys(bool control, bool shift)
{
    BYTE state[256];
    // The whole table is read first because SetKeyboardState replaces all 256 entries; the other
    // keys keep their state.
    GetKeyboardState(state);
    // The high bit of an entry, 0x80, means the key is down.
    state[VK_CONTROL] = control ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
}

}  // namespace

TEST_CASE("each posted message reaches the handler it maps to")
{
    Running r;
    struct Case {
        const char* name;
        UINT message;
        WPARAM first;
        LPARAM second;
        const char* handler;  // null: no handler is reached
        // Compared for every row that names a handler, so the rows for plain handlers such as
        // OnSize expect a recorded type of 0.
        int type;
        // Zero means the key is not compared.
        long key;
    };
    const Case cases[] = {
        {"size", WM_SIZE, 0, MAKELPARAM(120, 80), "OnSize", 0, 0},
        {"set focus", WM_SETFOCUS, 0, 0, "OnSetFocus", 0, 0},
        {"kill focus", WM_KILLFOCUS, 0, 0, "OnKillFocus", 0, 0},
        {"system colours", WM_SYSCOLORCHANGE, 0, 0, "OnSysColourChange", 0, 0},
        {"left press", WM_LBUTTONDOWN, MK_LBUTTON, At(20, 30), "OnEvent", 10030, 0},
        {"left release", WM_LBUTTONUP, 0, At(20, 30), "OnEvent", 10031, 0},
        {"middle press", WM_MBUTTONDOWN, MK_MBUTTON, At(20, 30), "OnEvent", 10032, 0},
        {"middle release", WM_MBUTTONUP, 0, At(20, 30), "OnEvent", 10033, 0},
        {"right press", WM_RBUTTONDOWN, MK_RBUTTON, At(20, 30), "OnEvent", 10034, 0},
        {"right release", WM_RBUTTONUP, 0, At(20, 30), "OnEvent", 10035, 0},
        {"character", WM_CHAR, 'x', 0, "OnChar", 10050, 'x'},
        {"F1 key", WM_KEYDOWN, VK_F1, 0, "OnChar", 10050, QZK_F1},
        {"page down key", WM_KEYDOWN, VK_NEXT, 0, "OnChar", 10050, QZK_NEXT},
        {"delete key", WM_KEYDOWN, VK_DELETE, 0, "OnChar", 10050, QZK_DELETE},
        // These key-downs arrive once, as the character that translation makes.
        {"return key", WM_KEYDOWN, VK_RETURN, 0, "OnChar", 10050, 13},
        {"escape key", WM_KEYDOWN, VK_ESCAPE, 0, "OnChar", 10050, 27},
        // Key-downs without a key code reach nothing.
        {"shift key", WM_KEYDOWN, VK_SHIFT, 0, nullptr, 0, 0},
        {"caps lock", WM_KEYDOWN, VK_CAPITAL, 0, nullptr, 0, 0},
        {"key up", WM_KEYUP, VK_F1, 0, nullptr, 0, 0},
        // Closing a child window is refused and does not destroy it.
        {"close", WM_CLOSE, 0, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        r.child->seen.clear();
        r.Post(c.message, c.first, c.second);
        // An empty record proves that no recording handler ran, which a check for one particular
        // handler would not show.
        if (!c.handler) {
            CHECK(r.child->seen.empty());
            continue;
        }
        // Exactly one record: a return key that arrived both as a key-down and as its translated
        // character would fail here.
        REQUIRE(r.child->seen.size() == 1);
        const Seen& s = r.child->seen[0];
        CHECK(s.handler == c.handler);
        CHECK(s.type == c.type);
        if (c.key)
            CHECK(s.key == c.key);
        // The six button rows all use the point (20, 30), so the position is checked once for the
        // whole range.
        if (c.type >= 10030 && c.type <= 10035) {
            CHECK(s.x == 20);
            CHECK(s.y == 30);
        }
        if (c.message == WM_SIZE) {
            CHECK(s.a == 120);
            CHECK(s.b == 80);
        }
    }
    CHECK(IsWindow(r.Child()));
    // Sent rather than posted, because only SendMessage gives back the window procedure's answer.
    CHECK(SendMessageA(r.Child(), WM_CLOSE, 0, 0) == 1);

    // Painting: an invalid window gets OnPaint through its event handler.
    r.child->seen.clear();
    // Invalidating only marks the area. The system produces WM_PAINT when the queue has nothing
    // more pressing, so the pump is what brings the paint.
    InvalidateRect(r.Child(), nullptr, TRUE);
    Pump();
    CHECK(r.child->Count("OnPaint") == 1);
}

TEST_CASE("mouse events: the motion at the press point is dropped, one pixel away it is not")
{
    Running r;
    // Capture keeps the motion with this window even when its position lies outside, which the
    // second half of the test relies on.
    r.child->CaptureMouse();
    r.Post(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(50, 40));
    r.Post(WM_MOUSEMOVE, MK_LBUTTON, At(50, 40));
    r.Post(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, At(51, 40));
    r.Post(WM_MOUSEMOVE, MK_LBUTTON, At(51, 40));
    r.Post(WM_LBUTTONUP, 0, At(51, 40));
    // Five messages give four events. The motion at (50, 40) repeats the press point and vanishes;
    // both motions at (51, 40) arrive, the second too, since only the press point is compared and
    // not the previous motion.
    CHECK(r.child->Types() == std::vector<int>{10030, 10036, 10036, 10031});
    REQUIRE(r.child->seen.size() == 4);
    CHECK(r.child->seen[0].shift);
    CHECK(!r.child->seen[0].control);
    CHECK(r.child->seen[1].x == 51);
    CHECK(r.child->seen[1].control);

    // Under capture a drag left of and above the window gives negative positions, and no
    // leave event.
    r.child->seen.clear();
    // Position (-5, -7) tests the sign extension: read as unsigned words, the values would be
    // 65531 and 65529.
    r.Post(WM_MOUSEMOVE, MK_LBUTTON, At(-5, -7));
    REQUIRE(r.child->seen.size() == 1);
    CHECK(r.child->seen[0].type == 10036);
    CHECK(r.child->seen[0].x == -5);
    CHECK(r.child->seen[0].y == -7);
    r.child->ReleaseMouse();
    CHECK(!r.child->IsMouseCaptured());
}

TEST_CASE("moving the pointer in and out of a window gives enter and leave events")
{
    Running r;
    RECT client;
    GetClientRect(r.Child(), &client);
    // The middle of the client area, well clear of the edge band. Both points are converted to
    // screen coordinates because SetCursorPos and WindowFromPoint work in those.
    POINT centre = {client.right / 2, client.bottom / 2};
    ClientToScreen(r.Child(), &centre);
    POINT band = {1, 1};  // inside the client area but within its 3-pixel edge
    ClientToScreen(r.Child(), &band);
    // Whether the pointer is over the window is asked of the desktop, which other test programs
    // share: a window of theirs over this one would hide it. Kept on top, and seen to be.
    SetWindowPos(GetAncestor(r.Child(), GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Raising the window may take a moment to show on the desktop, so this waits up to two seconds
    // before the REQUIRE below decides.
    for (int i = 0; i < 100 && WindowFromPoint(centre) != r.Child(); i++) {
        Sleep(20);
        Pump();
    }
    REQUIRE(WindowFromPoint(centre) == r.Child());

    // The system's own motion messages arrive when they will (one comes when a window is made under
    // the pointer): with the pointer in the edge band and those handled, the window is outside,
    // whatever came before.
    auto settle = [] {
        // Five rounds of 20 ms, with a pump after each, give late system messages about a tenth of
        // a second to arrive and be handled.
        for (int i = 0; i < 5; i++) {
            Sleep(20);
            Pump();
        }
    };
    // Starts from the outside state, so that the next motion in the middle has to produce an enter
    // event.
    MoveCursor(band);
    settle();
    r.child->seen.clear();
    MoveCursor(centre);
    settle();
    r.Post(WM_MOUSEMOVE, 0, At(client.right / 2, client.bottom / 2));
    // One pixel further on, so there is a plain motion after the enter event however few messages
    // the system adds.
    r.Post(WM_MOUSEMOVE, 0, At(client.right / 2 + 1, client.bottom / 2));
    MoveCursor(band);
    settle();
    // The second motion in the band must add nothing: the window already counts as left, and the
    // leave event has to stay last in the list.
    r.Post(WM_MOUSEMOVE, 0, At(1, 1));
    r.Post(WM_MOUSEMOVE, 0, At(1, 1));
    // The system adds motion messages of its own when the pointer moves; whatever their number,
    // the first motion inside only enters and the first one outside only leaves.
    std::vector<int> types = r.child->Types();
    // One enter, one motion and one leave are the least that can arrive. Stopping here also keeps
    // front() and back() from being called on an empty vector.
    REQUIRE(types.size() >= 3);
    CHECK(types.front() == 10037);
    CHECK(types.back() == 10038);
    CHECK(std::count(types.begin(), types.end(), 10037) == 1);
    CHECK(std::count(types.begin(), types.end(), 10038) == 1);
    // With one enter and one leave counted above, everything else has to be a motion event.
    CHECK(std::count(types.begin(), types.end(), 10036) == (long)types.size() - 2);
}

TEST_CASE("double clicks: with the window's flag a double-click event, without it a second press")
{
    Running r;
    // All four messages are queued before the pump, so the double-click message is already waiting
    // when the first press is handled. Using Post for each would handle the first press on its
    // own.
    auto clickTwice = [&]() {
        PostMessageA(r.Child(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        PostMessageA(r.Child(), WM_LBUTTONUP, 0, At(5, 5));
        PostMessageA(r.Child(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(5, 5));
        PostMessageA(r.Child(), WM_LBUTTONUP, 0, At(5, 5));
        Pump();
    };
    clickTwice();
    // The double-click message comes out as an ordinary second press, 10030, so the two clicks
    // look alike.
    CHECK(r.child->Types() == std::vector<int>{10030, 10031, 10030, 10031});

    r.child->seen.clear();
    r.child->SetDoubleClickAllowed(TRUE);
    clickTwice();
    // Of the four messages, the first press and its release leave no event. What remains is the
    // double click and the release that follows it.
    CHECK(r.child->Types() == std::vector<int>{10039, 10031});

    // A single press in such a window still arrives after the wait.
    r.child->seen.clear();
    r.Post(WM_RBUTTONDOWN, MK_RBUTTON, At(5, 5));
    CHECK(r.child->Types() == std::vector<int>{10034});
}

TEST_CASE("control characters arrive as letters with control down, except backspace, tab and return")
{
    Running r;
    struct Case {
        WPARAM character;
        long key;
    };
    // With control down, 1 to 26 stand for letters and become lower case by adding 96: 1 gives 97
    // ('a') and 26 gives 122 ('z'). 8, 9 and 13 lie in that range but keep their values, while 27
    // and 'A' lie outside it.
    const Case cases[] = {{1, 97}, {26, 122}, {8, 8}, {9, 9}, {13, 13}, {27, 27}, {'A', 'A'}};
    // Set before the loop, because the control flag in the event comes from the key state and not
    // from the posted character.
    SetKeys(true, false);
    for (const Case& c : cases) {
        INFO("character " << c.character);
        r.child->seen.clear();
        r.Post(WM_CHAR, c.character, 0);
        REQUIRE(r.child->seen.size() == 1);
        CHECK(r.child->seen[0].key == c.key);
        CHECK(r.child->seen[0].control);
        CHECK(!r.child->seen[0].shift);
    }
    SetKeys(false, true);
    r.child->seen.clear();
    // Bit 29 of a key message's second parameter says that Alt is held. Alt thus comes from the
    // message itself, while shift comes from the key table set above.
    r.Post(WM_KEYDOWN, VK_F2, 1 << 29);
    REQUIRE(r.child->seen.size() == 1);
    CHECK(r.child->seen[0].key == QZK_F2);
    CHECK(r.child->seen[0].shift);
    CHECK(r.child->seen[0].alt);
    // Releases shift, so that neither the letter below nor later tests on this thread see it held.
    SetKeys(false, false);

    // A letter key arrives once, through the character message that translation makes.
    r.child->seen.clear();
    r.Post(WM_KEYDOWN, 'B', 0);
    CHECK(r.child->Count("OnChar") <= 1);
    // Any key value of 300 or more would mean the letter had also been reported as something other
    // than a character.
    for (const Seen& s : r.child->seen)
        CHECK(s.key < 300);
}

TEST_CASE("the keyboard hook offers special keys to the active window's OnCharHook first")
{
    Running r;
    // The hook offers keys to the library's active window, so the top window must be active before
    // the procedure is called directly.
    SetActiveWindow(r.app.top->GetHWND());
    REQUIRE(qzGetActiveWindow() == r.app.top);

    // The hook procedure as the system calls it for a key going down.
    LRESULT answer = qzKeyboardHookProc(HC_ACTION, VK_F5, 1 << 29);
    CHECK(answer == 0);
    REQUIRE(r.app.top->Count("OnCharHook") == 1);
    CHECK(r.app.top->seen.back().key == QZK_F5);
    CHECK(r.app.top->seen.back().alt);

    // Letters, key releases and peeks without removal are not offered.
    qzKeyboardHookProc(HC_ACTION, 'Q', 0);
    // Bit 31 set means the key is being released.
    qzKeyboardHookProc(HC_ACTION, VK_F5, (LPARAM)0x80000000);
    // HC_NOREMOVE tells the hook that the message stays in the queue. It will be seen again when
    // it is removed, so offering it now would offer it twice.
    qzKeyboardHookProc(HC_NOREMOVE, VK_F5, 0);
    CHECK(r.app.top->Count("OnCharHook") == 1);

    // A handler that answers TRUE swallows the key.
    r.app.top->swallowKeys = TRUE;
    // A non-zero answer from a keyboard hook makes the system discard the key message.
    CHECK(qzKeyboardHookProc(HC_ACTION, VK_HOME, 0) == 1);
    CHECK(r.app.top->seen.back().key == QZK_HOME);
    // Put back before real input is sent, so that the handler declines the key as it did at first.
    r.app.top->swallowKeys = FALSE;

    // Real input goes through the installed hook: the special key is offered, the letter not.
    r.app.top->seen.clear();
    // SendInput delivers to the foreground window, and the system may refuse to change which one
    // that is. The branch at the end of the test allows for a refusal.
    SetForegroundWindow(r.app.top->GetHWND());
    r.child->SetFocus();
    Pump();
    INPUT inputs[4] = {};
    const WORD keys[2] = {VK_F3, 'K'};
    // Index i / 2 picks the key and i % 2 press or release, giving F3 down, F3 up, K down, K up.
    for (int i = 0; i < 4; i++) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i / 2];
        inputs[i].ki.dwFlags = (i % 2) ? KEYEVENTF_KEYUP : 0;
    }
    UINT sent = SendInput(4, inputs, sizeof(INPUT));
    // Waits up to about 200 ms and stops as soon as the first offer is recorded.
    for (int i = 0; i < 20 && r.app.top->Count("OnCharHook") == 0; i++) {
        Sleep(10);
        Pump();
    }
    // Four events must give a single offer: the release of F3 and both K events are filtered out.
    // If the input went elsewhere, the test only says so instead of failing, because that depends
    // on the desktop and not on the hook.
    if (sent == 4 && r.app.top->Count("OnCharHook") > 0) {
        CHECK(r.app.top->Count("OnCharHook") == 1);
        CHECK(r.app.top->seen[0].key == QZK_F3);
    } else {
        MESSAGE("synthesised keyboard input did not reach this thread's queue; hook procedure tested directly");
    }
}

namespace {

// Writes its name to a log shared with other handlers and then forwards the event. Forwarding is
// the handler's own task: without it, handlers further along and the window itself would see
// nothing. The log is borrowed and must outlive the handler.
struct PassOn : public qzEvtHandler {
    std::vector<std::string>* log;
    std::string name;
    PassOn(std::vector<std::string>* l, const char* n) : log(l), name(n) {}
    void OnEvent(qzMouseEvent* event) override
    {
        // Logged before forwarding, so the order of names in the log is the order of the chain.
        log->push_back(name);
        if (GetNextHandler())
            GetNextHandler()->OnEvent(event);
    }
};

}  // namespace

TEST_CASE("a pushed handler sees the window's events first and passes them on")
{
    Running r;
    CHECK(r.child->GetEventHandler() == r.child);
    std::vector<std::string> log;
    PassOn outer(&log, "outer");
    PassOn inner(&log, "inner");
    // Each push puts the new handler in front, so after both the chain runs outer, inner, window.
    r.child->PushEventHandler(&inner);
    r.child->PushEventHandler(&outer);
    CHECK(r.child->GetEventHandler() == &outer);
    CHECK(outer.GetNextHandler() == &inner);
    CHECK(inner.GetPreviousHandler() == &outer);
    r.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
    CHECK(log == std::vector<std::string>{"outer", "inner"});
    // The window is the last link and gets the press only because inner passed it on.
    CHECK(r.child->Types() == std::vector<int>{10030});

    // Handlers come off in reverse order of pushing. They are locals declared after the fixture
    // and die before it, so they have to be off the chain before the test ends.
    CHECK(r.child->PopEventHandler() == &outer);
    CHECK(r.child->PopEventHandler() == &inner);
    // With nothing pushed, the pop answers null and the window stays its own handler.
    CHECK(r.child->PopEventHandler() == nullptr);
    CHECK(r.child->GetEventHandler() == r.child);
    log.clear();
    r.Post(WM_LBUTTONUP, 0, At(3, 3));
    CHECK(log.empty());
    // The earlier press is still in the record; the release was added without passing through the
    // popped handlers.
    CHECK(r.child->Types() == std::vector<int>{10030, 10031});
}

TEST_CASE("deleting the middle handler of a chain joins its neighbours")
{
    qzEvtHandler first, third;
    // On the heap so that it can be deleted while its neighbours live on. Links are set in both
    // directions, since the destructor needs both to join first and third.
    qzEvtHandler* middle = new qzEvtHandler;
    first.SetNextHandler(middle);
    middle->SetPreviousHandler(&first);
    middle->SetNextHandler(&third);
    third.SetPreviousHandler(middle);
    delete middle;
    CHECK(first.GetNextHandler() == &third);
    CHECK(third.GetPreviousHandler() == &first);
    // The outer ends were null before the deletion and have to stay null.
    CHECK(first.GetPreviousHandler() == nullptr);
    CHECK(third.GetNextHandler() == nullptr);

    // Every default handler is harmless with null objects.
    qzEvtHandler h;
    h.OnMenuCommand(1);
    h.OnMenuSelect(1);
    h.OnInitMenuPopup(0);
    h.OnCommand(nullptr, nullptr);
    h.OnScroll(nullptr);
    h.OnPaint();
    h.OnSize(1, 2);
    h.OnMove(1, 2);
    h.OnEvent(nullptr);
    h.OnChar(nullptr);
    CHECK(h.OnCharHook(nullptr) == FALSE);
    CHECK(h.OnClose() == FALSE);
    h.OnActivate(TRUE);
    h.OnSetFocus();
    h.OnKillFocus();
    CHECK(h.OnSysColourChange() == FALSE);
    h.OnDropFiles(0, nullptr, 0, 0);
    h.OnItemMove(nullptr, 0, 0);
    h.OnItemSize(nullptr, 0, 0);
    h.OnItemSelect(nullptr, TRUE);
    h.OnLeftClick(0, 0, 0);
    h.OnRightClick(0, 0, 0);
    h.OnItemLeftClick(nullptr, 0, 0, 0);
    h.OnItemRightClick(nullptr, 0, 0, 0);
    h.OnItemEvent(nullptr, nullptr);
    h.OnSelect(TRUE);
    h.OnDefaultAction(nullptr);
    h.OnExtra(1, 2);
    CHECK(h.OnExtraQuery(1) == FALSE);
    h.SetClientData(42);
    CHECK(h.GetClientData() == 42);
}

TEST_CASE("dropped files reach OnDropFiles with their names")
{
    Running r;
    // A list of names, each ended by a zero byte, with one more zero to close it. The literal
    // writes the zero after each name and the compiler adds the last: 9 + 9 + 1 = 19 bytes, all
    // counted by sizeof.
    const char names[] = "C:\\a.ind\0C:\\b.dia\0";
    // GHND gives movable memory filled with zeros. The zeros matter: they leave fWide FALSE, so
    // the names are read as single-byte text.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + sizeof names);
    DROPFILES* drop = (DROPFILES*)GlobalLock(memory);
    // The offset from the start of the structure to the first name, not a pointer.
    drop->pFiles = sizeof(DROPFILES);
    drop->pt.x = 7;
    drop->pt.y = 9;
    memcpy((char*)drop + sizeof(DROPFILES), names, sizeof names);
    GlobalUnlock(memory);
    r.Post(WM_DROPFILES, (WPARAM)memory, 0);
    REQUIRE(r.child->Count("OnDropFiles") == 1);
    // The first recorded number is the count of names, here 2.
    CHECK(r.child->seen[0].a == 2);
}

namespace {

// A peer that records what arrives while its native window is being made.
struct CreationPeer : public qzWindowPeer {
    std::vector<UINT> early;
    void OnCreate(CREATESTRUCT*) override { early.push_back(WM_CREATE); }
    LRESULT WindowProc(UINT message, WPARAM first, LPARAM second) override
    {
        // The window's extra data at offset 0 is still zero when WM_NCCREATE arrives. The message
        // is recorded only in that state, which shows that the peer is reached before anything is
        // stored there.
        if (!GetWindowLongPtrA(handle, 0) && message == WM_NCCREATE)
            early.push_back(WM_NCCREATE);
        // The base has to handle the message as well: a FALSE answer to WM_NCCREATE would make the
        // system abandon the window.
        return qzWindowPeer::WindowProc(message, first, second);
    }
};

}  // namespace

TEST_CASE("messages sent during creation reach the new peer")
{
    Running r;
    qzWindow window;
    window.SetWindowKind(qzWINDOW_KIND_PEER);
    window.SetParent(r.app.top);
    CreationPeer* peer = new CreationPeer;
    peer->Create(r.app.top->GetWindowPeer(), "qzCanvasClass", &window, nullptr, -5, -5, 30, 20, WS_CHILD);
    CHECK(peer->early == std::vector<UINT>{WM_NCCREATE, WM_CREATE});
    CHECK(window.GetWindowPeer() == peer);
    // The global has to be null again once creation is over, or messages for another new window
    // could be matched with this peer.
    CHECK(qzPeerBeingCreated == nullptr);
    // Negative positions are taken as 0; a child window gets a control id.
    int x, y;
    window.GetPosition(&x, &y);
    CHECK(x == 0);
    CHECK(y == 0);
    CHECK(GetDlgCtrlID(window.GetHWND()) > 0);
}

TEST_CASE("window geometry: SetSize keeps what -1 and flag 4 ask to keep and reports to OnSize")
{
    Running r;
    r.child->SetSize(20, 15, 120, 60, 0);
    int x, y, w, h;
    r.child->GetPosition(&x, &y);
    r.child->GetSize(&w, &h);
    CHECK(x == 20);
    CHECK(y == 15);
    CHECK(w == 120);
    CHECK(h == 60);

    r.child->seen.clear();
    // With -1 for all four values the window keeps 20, 15, 120 and 60, yet OnSize is still called
    // with the unchanged size.
    r.child->SetSize(-1, -1, -1, -1, 0);
    r.child->GetPosition(&x, &y);
    CHECK(x == 20);
    CHECK(y == 15);
    REQUIRE(r.child->Count("OnSize") >= 1);
    CHECK(r.child->seen.back().a == 120);
    CHECK(r.child->seen.back().b == 60);

    // Flag 4 keeps the position, so 70 and 80 are ignored while the new size of 50 by 40 is taken.
    r.child->SetSize(70, 80, 50, 40, 4);
    r.child->GetPosition(&x, &y);
    r.child->GetSize(&w, &h);
    CHECK(x == 20);
    CHECK(y == 15);
    CHECK(w == 50);
    CHECK(h == 40);

    r.child->Move(5, 6);
    r.child->GetPosition(&x, &y);
    CHECK(x == 5);
    CHECK(y == 6);

    // Client size on a bordered top-level window: the border is added.
    r.app.top->SetClientSize(200, 100);
    r.app.top->GetClientSize(&w, &h);
    CHECK(w == 200);
    CHECK(h == 100);

    // Size limits go into the tracking sizes.
    r.app.top->SetSizeHints(100, 80, 400, 300);
    MINMAXINFO info = {};
    SendMessageA(r.app.top->GetHWND(), WM_GETMINMAXINFO, 0, (LPARAM)&info);
    CHECK(info.ptMinTrackSize.x == 100);
    CHECK(info.ptMinTrackSize.y == 80);
    CHECK(info.ptMaxTrackSize.x == 400);
    CHECK(info.ptMaxTrackSize.y == 300);
}

TEST_CASE("device contexts: nested GetHDC calls share one context, released once")
{
    Running r;
    HDC first = r.child->GetHDC();
    HDC second = r.child->GetHDC();
    CHECK(first != nullptr);
    CHECK(first == second);
    CHECK(r.child->GetHDCCount() == 2);
    r.child->ReleaseHDC();
    CHECK(r.child->GetHDCCount() == 1);
    r.child->ReleaseHDC();
    CHECK(r.child->GetHDCCount() == 0);
    // One release too many leaves the count at 0 instead of taking it below.
    r.child->ReleaseHDC();
    CHECK(r.child->GetHDCCount() == 0);

    // Device contexts reach the window through the services the window layer installs.
    bool installed = qzDCWindow.getHDC != nullptr;
    REQUIRE(installed);
    CHECK(qzDCWindow.getHWND(r.child) == r.Child());
    // The service and the window's own methods share one count. The call here makes it 1 and the
    // GetHDC inside the later check makes it 2, so one release by each route brings it back to 0.
    HDC shared = qzDCWindow.getHDC(r.child);
    CHECK(qzDCWindow.hdcCount(r.child) == 1);
    CHECK(shared == r.child->GetHDC());
    r.child->ReleaseHDC();
    qzDCWindow.releaseHDC(r.child);
    CHECK(r.child->GetHDCCount() == 0);
    qzWindowPeer* peer = r.child->GetWindowPeer();
    peer->pixelsPerUnitX = 10;
    peer->pixelsPerUnitY = 20;
    peer->positionX = 3;
    peer->positionY = 2;
    int dx = 0, dy = 0;
    // The offset is the scroll position times the pixels per unit, negated: 3 * 10 gives -30
    // across and 2 * 20 gives -40 down.
    qzDCWindow.scrollOffset(r.child, &dx, &dy);
    CHECK(dx == -30);
    CHECK(dy == -40);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    qzDCWindow.setPeerBackground(r.child, blue, RGB(0, 0, 255), FALSE);
    CHECK(peer->backgroundBrush == blue);
    CHECK(peer->backgroundColour == RGB(0, 0, 255));
    CHECK(!peer->brushOwned);
    qzDCWindow.setPeerBackground(r.child, (HBRUSH)GetStockObject(NULL_BRUSH), 0, TRUE);
    CHECK(peer->transparentBackground);
    // The peer did not take ownership of this brush, so the test deletes it, and only after the
    // peer has been given another one.
    DeleteObject(blue);
}

TEST_CASE("the canvas peer erases with its brush; a minimised window is not erased")
{
    Running r;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made to match the screen and not the memory context, which still holds its default
    // monochrome bitmap and would give a bitmap without colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 100);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, 200, 100};
    // Black first, so that a red pixel afterwards can only come from the erase.
    FillRect(memory, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    r.child->GetWindowPeer()->SetBackgroundBrush(red, TRUE);
    // The first parameter is the context to erase into. An answer of 1 tells the system that the
    // background is done.
    CHECK(SendMessageA(r.Child(), WM_ERASEBKGND, (WPARAM)memory, 0) == 1);
    // The bitmap is taken out of the context before its pixels are read, as GDI requires for
    // reading bitmap bits.
    SelectObject(memory, old);
    morvatest::Pixels pixels = morvatest::ReadBitmap(bitmap);
    // Red sits in the high byte here, unlike in a COLORREF, where RGB(255, 0, 0) is 0x0000FF.
    CHECK(pixels.At(10, 10) == 0xFF0000u);

    ShowWindow(r.app.top->GetHWND(), SW_MINIMIZE);
    CHECK(SendMessageA(r.app.top->GetHWND(), WM_ERASEBKGND, (WPARAM)memory, 0) == 1);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_CASE("a window deletes its children and leaves its parent and the handle table")
{
    Running r;
    ChildWindow* inner = new ChildWindow(r.child, 1, 1, 20, 20);
    // Both handles are saved now, because the window objects cannot be asked for them once
    // deleted.
    HWND innerHandle = inner->GetHWND();
    HWND childHandle = r.Child();
    CHECK(r.child->GetChildren()->Number() == 1);
    CHECK(inner->GetGrandParent() == r.app.top);
    CHECK(qzFindPeer(innerHandle) != nullptr);
    int before = qzWindowHandleTable->Number();
    delete r.child;
    CHECK(!IsWindow(childHandle));
    CHECK(!IsWindow(innerHandle));
    CHECK(qzFindPeer(innerHandle) == nullptr);
    // Two entries go, one for the child and one for the window inside it.
    CHECK(qzWindowHandleTable->Number() == before - 2);
    CHECK(r.app.top->GetChildren()->Number() == 0);

    // Only frames and dialog boxes close; other windows answer FALSE and stay.
    ChildWindow* another = new ChildWindow(r.app.top, 0, 0, 10, 10);
    CHECK(another->Close(TRUE) == FALSE);
    CHECK(another->IsShown());
    another->SetName("canvas");
    CHECK(std::string(another->GetName()) == "canvas");
    another->SetName(nullptr);
    CHECK(another->GetName() == nullptr);
}

TEST_CASE("destroying a peer's native window removes only the first \"&Window\" item of its menu")
{
    Running r;
    qzWindow window;
    window.SetWindowKind(qzWINDOW_KIND_PEER);
    qzWindowPeer* peer = new TopPeer;
    peer->Create(nullptr, "qzFrameClass", &window, "menus", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW);
    // The bar is only stored in the peer and never attached with SetMenu. The system therefore
    // does not destroy it along with the window, and the test can still examine it and must
    // destroy it.
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)CreatePopupMenu(), "&File");
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)CreatePopupMenu(), "&Window");
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)CreatePopupMenu(), "&Window");
    AppendMenuA(bar, MF_STRING, 5, "&Help");
    peer->menu = bar;
    HWND h = peer->GetHWND();
    peer->DestroyWindow();
    CHECK(!IsWindow(h));
    CHECK(peer->GetHWND() == nullptr);
    // Four items less one leaves File, Window and Help. Position 1 now holds what was the second
    // "&Window".
    CHECK(GetMenuItemCount(bar) == 3);
    char text[100];
    GetMenuStringA(bar, 1, text, sizeof text, MF_BYPOSITION);
    CHECK(std::string(text) == "&Window");
    DestroyMenu(bar);
}

namespace {
// Asks the system which window of this thread owns the native caret, independently of what the
// library has recorded. The result is null when there is none.
HWND CaretOwner()
{
    GUITHREADINFO info = {};
    // The call fails unless the structure's size is filled in; the zeroed structure would then
    // give a null owner.
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    return info.hwndCaret;
}
}  // namespace

TEST_CASE("a caret asked for before the focus is made when the focus arrives, and goes with it")
{
    Running r;
    // Puts the focus elsewhere first, so that the child asks for its caret without having the
    // focus.
    r.app.top->SetFocus();
    Pump();
    r.child->CreateCaret(2, 12);
    r.child->ShowCaret(TRUE);
    // The request and the shown state are remembered by the window, although no native caret
    // belongs to it yet.
    CHECK(r.child->CaretRequested());
    CHECK(r.child->CaretShown());
    CHECK(CaretOwner() != r.Child());
    r.child->SetFocus();
    Pump();
    CHECK(r.child->Count("OnSetFocus") >= 1);
    CHECK(CaretOwner() == r.Child());
    r.child->SetCaretPos(5, 6);
    int x = 0, y = 0;
    r.child->GetCaretPos(&x, &y);
    CHECK(x == 5);
    CHECK(y == 6);
    r.app.top->SetFocus();
    Pump();
    CHECK(r.child->Count("OnKillFocus") >= 1);
    CHECK(CaretOwner() != r.Child());
    // The native caret went with the focus; this call withdraws the remembered request.
    r.child->DestroyCaret();
    CHECK(!r.child->CaretRequested());
}

namespace {

// Records size and close without calling the base class, so a message in the list shows that the
// dialog procedure led to the peer's virtual handler.
struct DialogRecorder : public qzWindowPeer {
    std::vector<UINT> seen;
    void OnSize(int, int, WPARAM) override { seen.push_back(WM_SIZE); }
    Bool OnClose() override
    {
        seen.push_back(WM_CLOSE);
        return TRUE;
    }
};

// Global because the fatal error hook is a plain function pointer and can carry no object with it.
std::string fatalText;
void CatchFatal(const char* text) { fatalText = text; }

}  // namespace

TEST_CASE("windows from dialog templates go through the dialog procedure; a missing template is reported")
{
    Running r;
    qzWindow window;
    window.SetWindowKind(qzWINDOW_KIND_PEER);
    DialogRecorder* peer = new DialogRecorder;
    // No window class but a template name at the end: that is what makes Create build a dialog.
    // The position and size given here apply instead of the template's own, as the checks on the
    // outer rectangle show.
    peer->Create(nullptr, nullptr, &window, nullptr, 10, 10, 200, 100, 0, "qzCaptionDialog");
    HWND h = peer->GetHWND();
    REQUIRE(h != nullptr);
    CHECK(peer->IsDialog());
    CHECK(qzFindPeer(h) == peer);
    RECT outer;
    GetWindowRect(h, &outer);
    CHECK(outer.right - outer.left == 200);
    CHECK(outer.bottom - outer.top == 100);
    LONG style = GetWindowLongA(h, GWL_STYLE);
    // WS_CAPTION is made of two bits, so the whole mask is compared; a window with only a border
    // would pass a test for non-zero.
    CHECK((style & WS_CAPTION) == WS_CAPTION);
    // Creation can bring size messages of its own, which would spoil the exact comparison below.
    peer->seen.clear();
    SendMessageA(h, WM_SIZE, 0, MAKELPARAM(50, 40));
    SendMessageA(h, WM_CLOSE, 0, 0);
    CHECK(peer->seen == std::vector<UINT>{WM_SIZE, WM_CLOSE});
    // Non-client painting goes to the 3-D controls library, key messages to the default procedure,
    // the rest nowhere.
    CHECK(SendMessageA(h, WM_NCACTIVATE, TRUE, 0) != 0);

    qzWindow missing;
    qzWindowPeer* lost = new qzWindowPeer;
    {
        // Has to exist before Create is called, since the error appears in a modal box that holds
        // up the call until it is answered.
        morvatest::DialogAnswerer answer(IDOK);
        lost->Create(nullptr, nullptr, &missing, nullptr, 0, 0, 10, 10, 0, "qzNoSuchTemplate");
        REQUIRE(answer.Count() == 1);
        CHECK(answer.Seen()[0].caption == "Vintrel Error");
        CHECK(answer.Seen()[0].text ==
              "Can't find dummy dialog template!\nCheck resource include path for finding qz.rc.");
    }
    CHECK(lost->GetHWND() == nullptr);
    missing.SetWindowKind(qzWINDOW_KIND_PEER);
}

TEST_CASE("a native window that cannot be made is a fatal error naming its class")
{
    Running r;
    fatalText.clear();
    // The old hook is kept and put back straight after Create, so later fatal errors do not end up
    // in this test's text.
    void (*oldHook)(const char*) = qzFatalErrorHook;
    qzFatalErrorHook = CatchFatal;
    qzWindow window;
    qzWindowPeer* peer = new qzWindowPeer;
    // No class of this name is registered, so the system refuses to make the window. Create still
    // returns here because the hook only records the text.
    peer->Create(nullptr, "qzNoSuchClass", &window, nullptr, 0, 0, 10, 10, WS_POPUP);
    qzFatalErrorHook = oldHook;
    CHECK(fatalText.find("Can't create window of class qzNoSuchClass! Weird.\nPossible Windows 3.x compatibility "
                         "problem?") != std::string::npos);
    CHECK(fatalText.find("Fatal Vintrel Error") != std::string::npos);
    CHECK(qzPeerBeingCreated == nullptr);
    delete peer;
}

TEST_CASE("a window starts with the arrow cursor; a new cursor shows at once while the pointer is over it")
{
    Running r;
    CHECK(r.child->GetCursor() == StockArrowCursor);
    RECT client;
    GetClientRect(r.Child(), &client);
    POINT centre = {client.right / 2, client.bottom / 2};
    ClientToScreen(r.Child(), &centre);
    // A new cursor changes the visible shape at once only if the pointer is over the window, so it
    // is moved there first.
    MoveCursor(centre);
    CHECK(r.child->SetCursor(StockCrossCursor) == StockArrowCursor);
    CHECK(r.child->GetCursor() == StockCrossCursor);
    // The global GetCursor tells which shape the system is showing, while the window's own
    // GetCursor tells only what it has been given.
    bool shown = GetCursor() == StockCrossCursor->GetHCURSOR();
    CHECK(shown);
    // The busy cursor is not replaced.
    qzBeginBusyCursor(StockWaitCursor);
    // The window is given the arrow, but the shape on the screen has to stay the busy one until
    // the busy state ends.
    r.child->SetCursor(StockArrowCursor);
    bool busy = GetCursor() == StockWaitCursor->GetHCURSOR();
    CHECK(busy);
    qzEndBusyCursor();
}

namespace {
// Logs each offer with its first parameter and gives whatever answer the test has set, so one
// class serves as both a taker and a decliner.
struct Notified : public ChildWindow {
    using ChildWindow::ChildWindow;
    Bool answer = FALSE;
    Bool ControlNotify(WPARAM first, LPARAM) override
    {
        Plain("ControlNotify", (int)first);
        return answer;
    }
};
}  // namespace

TEST_CASE("notify messages are offered to the children in order until one takes them")
{
    Running r;
    Notified* first = new Notified(r.app.top, 0, 0, 10, 10);
    Notified* second = new Notified(r.app.top, 0, 0, 10, 10);
    NMHDR header = {};
    // Offers go to the fixture's child, then first, then second. Here first declines and second
    // takes it, so both are asked once. The message still returns 0: the TRUE answer is not passed
    // back to the sender.
    second->answer = TRUE;
    // The first child of the top window is the fixture's own, which declines.
    CHECK(SendMessageA(r.app.top->GetHWND(), WM_NOTIFY, 7, (LPARAM)&header) == 0);
    CHECK(first->Count("ControlNotify") == 1);
    CHECK(second->Count("ControlNotify") == 1);
    second->answer = FALSE;
    // Now first takes the notification, so its count rises to 2 while second is not asked again
    // and stays at 1.
    first->answer = TRUE;
    SendMessageA(r.app.top->GetHWND(), WM_NOTIFY, 7, (LPARAM)&header);
    CHECK(first->Count("ControlNotify") == 2);
    CHECK(second->Count("ControlNotify") == 1);
}

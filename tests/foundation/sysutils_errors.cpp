// Error boxes, fatal ends, debug output and the busy cursor.
#include <doctest/doctest.h>

#include "foundation/qzSysUtils.h"
#include "support/dialog_answerer.h"

#include <string>
#include <vector>

namespace {

// The hooks take no context argument, so what they record has to live in file-wide variables.
// HookGuard empties these at the start of each test case that uses it.
int fatalExits = 0;
void countFatalExit() { fatalExits++; }

std::vector<std::string> fatalTexts;
// push_back copies the characters into a std::string, so the record stays valid after the caller's
// buffer is gone.
void recordFatal(const char* text) { fatalTexts.push_back(text); }

std::vector<std::string> debugTexts;
void recordDebug(const char* text) { debugTexts.push_back(text); }
BOOL debugOn() { return TRUE; }
BOOL debugOff() { return FALSE; }

// Restores the hooks a test case changes.
struct HookGuard {
    // Clearing the records first makes checks such as fatalExits == 1 independent of the cases
    // that ran before. qzDebugFlagHook is not set here: a case that needs it sets it, and the
    // destructor clears it.
    HookGuard()
    {
        fatalExits = 0;
        fatalTexts.clear();
        debugTexts.clear();
        qzFatalExitHook = countFatalExit;
        qzFatalErrorHook = recordFatal;
        qzDebugOutputHook = recordDebug;
    }
    // The hooks go back to null, not to their earlier values, so two guards must not overlap: the
    // inner one would strip the outer one's hooks. The destructor also runs when a REQUIRE leaves
    // the case early.
    ~HookGuard()
    {
        qzFatalExitHook = nullptr;
        qzFatalErrorHook = nullptr;
        qzDebugOutputHook = nullptr;
        qzDebugFlagHook = nullptr;
    }
};

}  // namespace

TEST_CASE("qzError asks to continue; No ends the program, Yes returns")
{
    HookGuard guard;
    {
        morvatest::DialogAnswerer yes(IDYES);
        qzError("Something odd", qzINTERNAL_ERROR_TITLE);
        REQUIRE(yes.Count() == 1);
        CHECK(yes.Seen()[0].caption == "Vintrel Internal Error");
        CHECK(yes.Seen()[0].text == "Something odd\nContinue?");
        CHECK(yes.Seen()[0].buttons.size() == 2);
        CHECK(fatalExits == 0);
    }
    {
        // One guard serves both blocks. The Yes block left fatalExits at 0, so the 1 below comes
        // from this answer alone.
        morvatest::DialogAnswerer no(IDNO);
        qzError("Broken", "Vintrel Error");
        REQUIRE(no.Count() == 1);
        CHECK(no.Seen()[0].caption == "Vintrel Error");
        CHECK(fatalExits == 1);
    }
}

TEST_CASE("qzError keeps a very long message bounded")
{
    HookGuard guard;
    std::string longText(10000, 'x');
    morvatest::DialogAnswerer yes(IDYES);
    qzError(longText.c_str());
    REQUIRE(yes.Count() == 1);
    CHECK(yes.Seen()[0].caption == qzINTERNAL_ERROR_TITLE);
    // 10000 characters go in and fewer than 2048 may reach the box. The check sets an upper bound
    // only, so the exact cut may change.
    CHECK(yes.Seen()[0].text.size() < 2048);
}

TEST_CASE("qzFatalError forms title: message")
{
    HookGuard guard;
    // Without a title the default "Vintrel Fatal Error" is put in front. A colon inside the
    // message is kept, so the first text has two.
    qzFatalError("qzList: string key expected");
    qzFatalError("Cannot register CTL3D", "Vintrel Fatal Error");
    REQUIRE(fatalTexts.size() == 2);
    CHECK(fatalTexts[0] == "Vintrel Fatal Error: qzList: string key expected");
    CHECK(fatalTexts[1] == "Vintrel Fatal Error: Cannot register CTL3D");
}

TEST_CASE("qzErrorBox shows an OK box and returns")
{
    morvatest::DialogAnswerer ok(IDOK);
    qzErrorBox("You have to define an instance of qzApp!");
    REQUIRE(ok.Count() == 1);
    CHECK(ok.Seen()[0].caption == "Vintrel Error");
    CHECK(ok.Seen()[0].text == "You have to define an instance of qzApp!");
}

TEST_CASE("qzYieldWindow without a window reports an internal error")
{
    HookGuard guard;
    morvatest::DialogAnswerer yes(IDYES);
    // The null window is reported in the same form as qzError's box, with "Continue?" added. The
    // answer has to be Yes, since No leads to the fatal exit.
    CHECK_FALSE(qzYieldWindow(nullptr));
    REQUIRE(yes.Count() == 1);
    CHECK(yes.Seen()[0].caption == "Vintrel Internal Error");
    CHECK(yes.Seen()[0].text == "wnd==NULL !!!\nContinue?");
}

TEST_CASE("qzDebugMsg writes only while the debug flag is set")
{
    HookGuard guard;
    // No flag hook is installed yet, and that counts as off, just like a hook returning FALSE.
    // Both messages must leave debugTexts empty.
    qzDebugMsg("no application %d\n", 1);
    qzDebugFlagHook = debugOff;
    qzDebugMsg("flag off %d\n", 2);
    CHECK(debugTexts.empty());

    qzDebugFlagHook = debugOn;
    qzDebugMsg("Constraint(s) not satisfied for window of type %s, name %s:\n", "qzFrame", "main");
    // 3000 characters are formatted and exactly 1024 arrive, so a longer message is cut rather
    // than dropped.
    std::string big(3000, 'y');
    qzDebugMsg("%s", big.c_str());
    REQUIRE(debugTexts.size() == 2);
    CHECK(debugTexts[0] == "Constraint(s) not satisfied for window of type qzFrame, name main:\n");
    CHECK(debugTexts[1].size() == 1024);
}

TEST_CASE("busy cursor nests and restores the cursor of the outermost begin")
{
    // Cursors loaded with a null instance are shared system cursors. Their handles can be compared
    // with what GetCursor returns and need no destroying.
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    // doctest runs the case again from the top for each SUBCASE, so each one starts with the arrow
    // set.
    SetCursor(arrow);

    SUBCASE("an end without a begin does nothing")
    {
        // A stray end must not push the nesting count below zero. If it went to -1, the begin that
        // follows would only bring it back to 0 and qzIsBusy would be false.
        qzEndBusyCursor();
        CHECK_FALSE(qzIsBusy());
        CHECK(GetCursor() == arrow);
        qzBeginBusyCursor(wait);
        CHECK(qzIsBusy());
        qzEndBusyCursor();
        CHECK_FALSE(qzIsBusy());
        CHECK(GetCursor() == arrow);
    }
    SUBCASE("two begins and one end stay busy; the second end restores")
    {
        qzBeginBusyCursor(wait);
        CHECK(GetCursor() == wait);
        qzBeginBusyCursor(cross);
        CHECK(GetCursor() == cross);
        qzEndBusyCursor();
        CHECK(qzIsBusy());
        // The inner end does not bring back the wait cursor. Only the cursor from before the
        // outermost begin is kept, and it returns when the last end is reached.
        CHECK(GetCursor() == cross);
        qzEndBusyCursor();
        CHECK_FALSE(qzIsBusy());
        CHECK(GetCursor() == arrow);
    }
    SUBCASE("no cursor, or a library cursor without the graphics layer, shows the wait cursor each time")
    {
        // The second round shows that the first one leaves nothing behind that changes the choice
        // of cursor.
        for (int round = 0; round < 2; round++) {
            CAPTURE(round);
            qzBeginBusyCursor();
            CHECK(GetCursor() == wait);
            qzEndBusyCursor();
            CHECK(GetCursor() == arrow);
            qzBeginBusyCursor((HCURSOR) nullptr);
            CHECK(GetCursor() == wait);
            qzEndBusyCursor();
            CHECK(GetCursor() == arrow);
        }
    }
}

namespace {
int userMessages = 0;
LRESULT CALLBACK countingProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Only this message is counted, so those the system sends while creating or destroying a
    // window do not disturb the total.
    if (msg == WM_USER + 7)
        userMessages++;
    return DefWindowProcA(h, msg, w, l);
}
}  // namespace

TEST_CASE("qzYieldWindow dispatches the waiting messages of that window only")
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = countingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MorvaSysutilsYield";
    RegisterClassA(&wc);
    HWND one = CreateWindowA("MorvaSysutilsYield", "one", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
    HWND two = CreateWindowA("MorvaSysutilsYield", "two", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
    REQUIRE(one);
    REQUIRE(two);
    // Posted messages wait in the thread's queue until something dispatches them, so the count
    // stays 0 until the yield.
    userMessages = 0;
    for (int i = 0; i < 3; i++)
        PostMessageA(one, WM_USER + 7, 0, 0);
    PostMessageA(two, WM_USER + 7, 0, 0);
    CHECK(qzYieldWindow(one));
    CHECK(userMessages == 3);
    MSG msg;
    // The message for the second window must still be waiting: 3 of the 4 posted were dispatched.
    // PM_REMOVE takes it off the queue without calling countingProc.
    CHECK(PeekMessageA(&msg, two, WM_USER + 7, WM_USER + 7, PM_REMOVE));
    DestroyWindow(one);
    DestroyWindow(two);
}

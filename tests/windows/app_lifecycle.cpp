// The application object's life: start-up, the main loop with idle processing, qzYield and
// clean-up, driven through the library's entry.
#include <doctest/doctest.h>

#include "foundation/qzGlobals.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzPen.h"
#include "support/dialog_answerer.h"
#include "windows/qzControlServices.h"
#include "wintest_windows.h"

#include <string>
#include <vector>

using namespace wintest;

namespace {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

std::vector<std::string> calls;

// A window that tells when it is deleted.
class Counted : public qzWindow
{
public:
    ~Counted() override { calls.push_back("deleted"); }
};

// Not a window: its destructor does not leave the pending-delete list itself.
class PlainObject : public qzObject
{
public:
    ~PlainObject() override { calls.push_back("plain deleted"); }
};

}  // namespace

TEST_CASE("without an application object the entry shows the error box and answers 0")
{
    REQUIRE(qzTheApp == nullptr);
    morvatest::DialogAnswerer answer(IDOK);
    int result = qzEntry(Instance(), nullptr, (LPSTR) "", SW_SHOW, TRUE);
    CHECK(result == 0);
    REQUIRE(answer.Count() == 1);
    CHECK(answer.Seen()[0].caption == "Vintrel Error");
    CHECK(answer.Seen()[0].text == "You have to define an instance of qzApp!");
    // The entry leaves the library as it stands; clean up for the next test.
    qzCleanUp();
}

TEST_CASE("start-up builds the library and the argument list, clean-up takes it down again")
{
    TestApp app;
    REQUIRE(qzTheApp == &app);
    REQUIRE(qzEntryInit(Instance(), (LPSTR) "-f  index.ind\t-mdi", SW_SHOW));
    CHECK(app.inits == 1);

    // The argument list: the module path, then the words.
    REQUIRE(app.argc == 4);
    std::string module = app.argv[0];
    CHECK(module.size() > 16);
    CHECK(module.substr(module.size() - 16) == "test_windows.exe");
    CHECK(std::string(app.argv[1]) == "-f");
    CHECK(std::string(app.argv[2]) == "index.ind");
    CHECK(std::string(app.argv[3]) == "-mdi");
    CHECK(app.argv[4] == nullptr);
    CHECK(std::string(app.GetAppName()) == "test_windows");

    // What start-up made.
    CHECK(qzWindowHandleTable != nullptr);
    CHECK(qzKeyboardHook != nullptr);
    CHECK(qzStatusLineFont != nullptr);
    CHECK(qzSharedTextBuffer != nullptr);
    // The frame icons load on first use: the library's resources hold all but this one.
    CHECK(qzFrameIcon(qzSTD_FRAME_ICON) == nullptr);
    for (int kind : {qzSTD_MDIPARENTFRAME_ICON, qzSTD_MDICHILDFRAME_ICON, qzDEFAULT_FRAME_ICON,
                     qzDEFAULT_MDIPARENTFRAME_ICON, qzDEFAULT_MDICHILDFRAME_ICON}) {
        CAPTURE(kind);
        CHECK(qzFrameIcon(kind) != nullptr);
        CHECK(qzFrameIcon(kind) == qzFrameIcon(kind));
    }
    CHECK(qzFrameIcon(qzFRAME_ICON_KINDS) == nullptr);
    struct ClassCase {
        const char* name;
        UINT style;
        bool cursor;
    };
    const ClassCase classes[] = {{"qzFrameClass", CS_HREDRAW | CS_VREDRAW, true},
                                 {"qzMDIFrameClass", CS_HREDRAW | CS_VREDRAW, true},
                                 {"qzMDIChildFrameClass", CS_HREDRAW | CS_VREDRAW, true},
                                 {"qzPanelClass", CS_HREDRAW | CS_VREDRAW, false},
                                 {"qzCanvasClass", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC, false}};
    for (const ClassCase& c : classes) {
        INFO(c.name);
        WNDCLASSA wc;
        REQUIRE(GetClassInfoA(Instance(), c.name, &wc));
        CHECK(wc.style == c.style);
        CHECK(wc.cbWndExtra == (int)sizeof(LONG_PTR));
        CHECK((wc.hCursor != nullptr) == c.cursor);
        bool sharedProcedure = wc.lpfnWndProc == qzWndProc;
        CHECK(sharedProcedure);
    }
    // Resources of the library that other layers load by name.
    CHECK(LoadCursorA(Instance(), "qzCURSOR_HAND") != nullptr);
    CHECK(LoadCursorA(Instance(), "qzCURSOR_BLANK") != nullptr);
    CHECK(LoadMenuA(Instance(), "qzDefaultMenu") != nullptr);

    // The top window has its native window and peer.
    REQUIRE(app.top != nullptr);
    HWND top = app.top->GetHWND();
    REQUIRE(top != nullptr);
    CHECK(qzFindPeer(top) == app.top->GetWindowPeer());
    CHECK(GetWindowLongPtrA(top, 0) == (LONG_PTR)app.top->GetWindowPeer());

    qzEntryCleanUp();
    CHECK(app.GetTopWindow() == nullptr);
    CHECK(!IsWindow(top));
    CHECK(qzWindowHandleTable == nullptr);
    CHECK(qzKeyboardHook == nullptr);
    CHECK(qzStatusLineFont == nullptr);
    CHECK(app.argv == nullptr);
    WNDCLASSA wc;
    CHECK(!GetClassInfoA(Instance(), "qzCanvasClass", &wc));
}

TEST_CASE("an OnInit without a top window runs no loop and the entry answers 1")
{
    TestApp app;
    app.makeTop = FALSE;
    CHECK(qzEntry(Instance(), nullptr, (LPSTR) "", SW_SHOW, TRUE) == 1);
    CHECK(app.inits == 1);
    CHECK(qzWindowHandleTable == nullptr);
}

namespace {

// Runs the idle steps of the loop test: a pending delete first, then the top window's deletion.
struct LoopApp : public TestApp {
    int idles = 0;
    static void Idle(qzApp* app)
    {
        LoopApp* self = (LoopApp*)app;
        self->idles++;
        if (self->idles == 1) {
            qzPendingDelete.Append(new Counted);
            qzPendingDelete.Append(new PlainObject);
            calls.push_back("queued");
        } else if (self->idles == 2) {
            // The pending deletes ran before this callback.
            CHECK(qzPendingDelete.Number() == 0);
            calls.push_back("deleting top");
            delete self->GetTopWindow();
            return;
        }
        // Idle processing runs once each time the queue is found empty: keep the loop going.
        PostMessageA(nullptr, WM_NULL, 0, 0);
    }
    qzWindow* OnInit() override
    {
        SetIdleCallback(Idle);
        return TestApp::OnInit();
    }
};

}  // namespace

TEST_CASE("the main loop deletes pending windows in idle time and ends with code 0 when the top window goes")
{
    calls.clear();
    LoopApp app;
    int result = qzEntry(Instance(), nullptr, (LPSTR) "", SW_SHOW, TRUE);
    CHECK(result == 0);
    CHECK(app.idles == 2);
    CHECK(calls == std::vector<std::string>{"queued", "deleted", "plain deleted", "deleting top"});
    CHECK(app.GetTopWindow() == nullptr);
    CHECK(qzPendingDelete.Number() == 0);
}

TEST_CASE("qzYield dispatches what waits and leaves a quit message for the main loop")
{
    TestApp app;
    REQUIRE(qzEntryInit(Instance(), (LPSTR) "", SW_SHOW));
    ChildWindow* child = new ChildWindow(app.top, 0, 0, 50, 50);
    Pump();
    child->seen.clear();

    PostMessageA(child->GetHWND(), WM_SIZE, 0, MAKELPARAM(40, 30));
    PostQuitMessage(7);
    CHECK(qzYield() == TRUE);
    CHECK(child->Count("OnSize") == 1);
    // The quit message is still there; a second yield does not take it either.
    CHECK(qzYield() == TRUE);
    MSG waiting;
    REQUIRE(PeekMessageA(&waiting, nullptr, 0, 0, PM_REMOVE));
    CHECK(waiting.message == WM_QUIT);
    CHECK(waiting.wParam == 7);
    qzEntryCleanUp();
}

TEST_CASE("DeletePendingObjects empties the list whether or not the objects leave it themselves")
{
    calls.clear();
    TestApp app;
    qzPendingDelete.Append(new PlainObject);
    qzPendingDelete.Append(new Counted);
    qzPendingDelete.Append(new PlainObject);
    app.DeletePendingObjects();
    CHECK(qzPendingDelete.Number() == 0);
    CHECK(calls == std::vector<std::string>{"plain deleted", "deleted", "plain deleted"});
}

TEST_CASE("the application object's names and flags")
{
    TestApp app;
    CHECK(app.GetDebugFlag() == TRUE);
    CHECK(app.GetExitOnFrameDelete() == TRUE);
    CHECK(app.GetShowFrameOnInit() == TRUE);
    CHECK(app.GetPrintMode() == 1);
    CHECK(app.GetLanguage() == qzLANGUAGE_ENGLISH);
    CHECK(app.GetAppName() == nullptr);
    app.SetClassName("MorvaClass");
    CHECK(std::string(app.GetAppName()) == "MorvaClass");
    app.SetAppName("Morva");
    CHECK(std::string(app.GetAppName()) == "Morva");
    app.SetAppName(app.GetAppName());  // its own text: nothing changes
    CHECK(std::string(app.GetAppName()) == "Morva");
    app.SetAppName(nullptr);
    CHECK(std::string(app.GetAppName()) == "MorvaClass");
    CHECK(!app.Initialized());

    // The foundation reads the debug flag through its hook.
    bool hooked = qzDebugFlagHook != nullptr;
    REQUIRE(hooked);
    CHECK(qzDebugFlagHook() == TRUE);
    app.SetDebugFlag(FALSE);
    CHECK(qzDebugFlagHook() == FALSE);

    // The last application object constructed wins; deleting it leaves none.
    {
        TestApp second;
        CHECK(qzTheApp == &second);
    }
    CHECK(qzTheApp == nullptr);
}

TEST_CASE("control ids count up from 1 and the control table maps handles to controls")
{
    long first = qzNewControlId();
    CHECK(qzNewControlId() == first + 1);
    CHECK(qzLastControlId == first + 1);
    qzWindow control;
    HWND fake = (HWND)(intptr_t)0x1234;
    CHECK(qzFindSubclassedControl(fake) == nullptr);
    qzAddSubclassedControl(fake, &control);
    CHECK(qzFindSubclassedControl(fake) == &control);
    qzRemoveSubclassedControl(fake);
    CHECK(qzFindSubclassedControl(fake) == nullptr);
    qzDeleteSubclassedControlTable();
    CHECK(qzFindSubclassedControl(fake) == nullptr);
}

TEST_CASE("idle processing frees the native fonts and pens that no device context uses, once asked")
{
    TestApp app;
    app.makeTop = FALSE;
    REQUIRE(qzEntryInit(Instance(), (LPSTR) "", SW_HIDE));
    qzFont* idle = new qzFont(12, qzSWISS, qzNORMAL, qzNORMAL);
    qzFont* held = new qzFont(14, qzROMAN, qzNORMAL, qzBOLD);
    qzPen* pen = new qzPen("RED", 2, qzSOLID);
    for (qzGDIObject* object : {(qzGDIObject*)idle, (qzGDIObject*)held, (qzGDIObject*)pen}) {
        object->Use();
        object->CreateNative();
        REQUIRE(object->GetNativeHandle() != nullptr);
    }
    app.SetGDICleanupPending(FALSE);
    idle->Release();
    pen->Release();
    // Dropping a usage count asks the application for the clean-up.
    CHECK(app.GetGDICleanupPending() == TRUE);

    // Disabled, the clean-up waits.
    app.EnableGDICleanup(FALSE);
    app.OnIdle();
    CHECK(idle->GetNativeHandle() != nullptr);
    app.EnableGDICleanup(TRUE);
    app.OnIdle();
    CHECK(idle->GetNativeHandle() == nullptr);
    CHECK(pen->GetNativeHandle() == nullptr);
    CHECK(held->GetNativeHandle() != nullptr);
    CHECK(app.GetGDICleanupPending() == FALSE);
    held->Release();
    delete idle;
    delete held;
    delete pen;
    qzEntryCleanUp();
}

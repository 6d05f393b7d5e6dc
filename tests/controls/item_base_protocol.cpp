// What every panel item shares: the creation protocol read back from the native windows, control
// ids in 16 bits, the command path through the hooks, the text item's Return and the portable
// bases' command forms.
#include "item_fixture.h"

#include "controls/qzText.h"
#include "graphics/qzFont.h"
#include "windows/qzControlServices.h"

#include <cstring>
#include <string>

using namespace itemtest;

// The body runs again from the top for each SUBCASE, so each has a panel and an item of its own,
// and the one that deletes the item does not disturb the others.
TEST_CASE("creation: ids, label window, fonts, colours, placement and the control table")
{
    Running run;
    qzPanel* panel = run.panel;
    // The colour has to be on the panel before the item is made, and its three parts differ so
    // that swapped components would show.
    qzColour background(10, 200, 30);
    panel->SetBackgroundColour(background);

    qzText* first = new qzText(panel, nullptr, "Name", "abc");
    HWND control = first->GetHWND();
    HWND label = first->GetLabelHWND();
    REQUIRE(control);
    REQUIRE(label);

    SUBCASE("each native window has an id of its own, and the window core finds the item by it")
    {
        CHECK(GetDlgCtrlID(control) == first->GetId());
        CHECK(GetDlgCtrlID(label) != first->GetId());
        // The label's id is registered like the control's, so no later item can be given it while
        // the label lives.
        CHECK(qzControlIdInUse(GetDlgCtrlID(label)));
        CHECK(GetParent(control) == panel->GetHWND());
        CHECK(GetParent(label) == panel->GetHWND());
        CHECK(panel->FindItem(first->GetId()) == first);
        CHECK(panel->FindItemByLabelHWND(label) == first);
        CHECK(first->GetWindowKind() == qzWINDOW_KIND_OWN);
        CHECK(first->GetParent() == panel);
        char cls[32];
        GetClassNameA(label, cls, sizeof cls);
        CHECK(std::string(cls) == "Static");
    }

    SUBCASE("the panel's fonts reach the control and the label, and the panel's colours the item")
    {
        panel->GetButtonFont()->CreateNative();
        CHECK((HFONT)SendMessageA(control, WM_GETFONT, 0, 0) == panel->GetButtonFont()->GetNativeHandle());
        CHECK((HFONT)SendMessageA(label, WM_GETFONT, 0, 0) == panel->GetLabelFont()->GetNativeHandle());
        CHECK(first->GetBackgroundColour()->Green() == 200);
        CHECK(first->GetBackgroundBrush() != nullptr);
        // The brush is opened up because a brush that merely exists could still have another
        // colour.
        LOGBRUSH lb;
        GetObjectA(first->GetBackgroundBrush(), sizeof lb, &lb);
        CHECK(lb.lbColor == RGB(10, 200, 30));
    }

    SUBCASE("the control procedure is the item's and the control table knows the window")
    {
        CHECK(qzFindSubclassedControl(control) == first);
        CHECK(GetWindowLongPtrA(control, GWLP_WNDPROC) == (LONG_PTR)qzSubclassedGenericControlProc);
        // The window's former procedure is kept in the item, since the shared one has taken its
        // place in the window.
        CHECK((LONG_PTR)first->GetSavedProc() != 0);
    }

    SUBCASE("items follow each other; after a destroy the next one starts where a new panel's first does")
    {
        int x1, y1, w1, h1;
        first->GetPosition(&x1, &y1);
        first->GetSize(&w1, &h1);
        RECT labelRect = ChildRect(label);
        // An item starts where its label starts, so GetPosition gives the label's left edge and
        // not the control's.
        CHECK(x1 == labelRect.left);
        qzText* second = new qzText(panel, nullptr, nullptr, "xyz");
        int x2, y2;
        second->GetPosition(&x2, &y2);
        // The width of the first item includes its label, so the second stands clear of both
        // windows by the panel's spacing.
        CHECK(x2 == x1 + w1 + panel->GetHorizontalSpacing());
        CHECK(y2 == y1);

        // The ids are collected now because after the delete neither the item nor its label window
        // can be asked for them.
        long ids[2] = {first->GetId(), GetDlgCtrlID(label)};
        delete first;
        CHECK(qzFindSubclassedControl(control) == nullptr);
        CHECK_FALSE(IsWindow(control));
        CHECK_FALSE(IsWindow(label));
        CHECK_FALSE(qzControlIdInUse(ids[0]));
        CHECK_FALSE(qzControlIdInUse(ids[1]));
        // The cursor returns to the start although the second item is still on the panel, so the
        // next automatic placement does not continue after it.
        CHECK(panel->cursorX == 4);
        CHECK(panel->cursorY == 4);

        qzText* third = new qzText(panel, nullptr, nullptr, "q");
        int x3, y3;
        third->GetPosition(&x3, &y3);
        // A new panel supplies the expected position, which keeps the check free of numbers that
        // depend on margins.
        RecordingPanel* fresh = new RecordingPanel(run.app.frame, 100, 100);
        qzText* reference = new qzText(fresh, nullptr, nullptr, "q");
        int rx, ry;
        reference->GetPosition(&rx, &ry);
        CHECK(x3 == rx);
        CHECK(y3 == ry);
        CHECK(x3 < x2);
    }
}

TEST_CASE("control ids stay within 16 bits, wrap and skip the ids in use")
{
    Running run;
    // The counter is global, so it is saved here and put back at the end for the tests that
    // follow.
    long saved = qzLastControlId;
    // From 0xFFFD only 0xFFFE and 0xFFFF are left, so the third request has to wrap.
    qzLastControlId = 0xFFFD;
    long a = qzNewControlId();
    long b = qzNewControlId();
    CHECK(a == 0xFFFE);
    CHECK(b == 0xFFFF);
    // Only a is given back; b keeps 0xFFFF taken for the second pass below.
    qzReleaseControlId(a);
    long c = qzNewControlId();
    // After the wrap the search begins at the low end, at 1 or above, and does not go straight
    // back to the id just released.
    CHECK(c >= 1);
    CHECK(c < 0xFFFE);
    qzLastControlId = 0xFFFD;
    // Once the counter comes round again, the released 0xFFFE is handed out a second time. The
    // result needs no variable, as a still holds the same number.
    CHECK(qzNewControlId() == 0xFFFE);
    long d = qzNewControlId();  // 0xFFFF is taken, and so is c
    CHECK(d != 0xFFFF);
    CHECK(d != c);
    CHECK(d >= 1);
    // Releasing a here is not a double release: its number was allocated again above.
    for (long id : {a, b, c, d})
        qzReleaseControlId(id);

    // An item made at the top of the range is still found by its 16-bit notifications.
    qzLastControlId = 0xFFFE;
    qzText* text = new qzText(run.panel, Callback, nullptr, "");
    CHECK(text->GetId() == 0xFFFF);
    Records().clear();
    // A single-line edit control reports this change to its parent in a WM_COMMAND whose low word
    // is the id, and the item has to be found from those 16 bits.
    SetWindowTextA(text->GetHWND(), "typed");
    const Record* r = Last("callback");
    REQUIRE(r);
    CHECK(r->item == text);
    CHECK(r->type == qzEVENT_TYPE_TEXT_COMMAND);
    CHECK(r->text == "typed");
    qzLastControlId = saved > 0xFFFF ? 0 : saved;
}

namespace {
// What PreHook answers: 0 lets the command go on, while the 5 set in a subcase stops it.
int preAnswer = 0;
std::vector<std::string> hookCalls;
int PreHook(qzEvent*, int)
{
    hookCalls.push_back("pre");
    return preAnswer;
}
// The fixed 7 differs from the pre-hook's 0 and 5, so a result of 7 shows that the post-hook's
// answer was the one returned.
int PostHook(qzEvent*, int)
{
    hookCalls.push_back("post");
    return 7;
}
// Keeps both hooks registered for the life of one object, so they go away even when a failed
// REQUIRE leaves the test early. Left in place, they would run for the commands of later tests
// too.
struct Hooks {
    Hooks()
    {
        hookCalls.clear();
        // The first flag tells a pre-hook from a post-hook, and the removal passes the same value
        // again.
        qzAddCommandHook(PreHook, TRUE, TRUE, TRUE);
        qzAddCommandHook(PostHook, FALSE, FALSE, TRUE);
    }
    ~Hooks()
    {
        qzRemoveCommandHook(PreHook, TRUE);
        qzRemoveCommandHook(PostHook, FALSE);
        preAnswer = 0;
    }
};
}  // namespace

TEST_CASE("the command path: pre-hooks may consume, else the callback or OnCommand, then post-hooks")
{
    Running run;
    qzText* withCallback = new qzText(run.panel, Callback, nullptr, "");
    qzText* withoutCallback = new qzText(run.panel, nullptr, nullptr, "");
    // Being declared after the fixture, the hooks are removed before it is torn down; the records
    // are then cleared so that creating the items does not count.
    Hooks hooks;
    Records().clear();

    SUBCASE("a consuming pre-hook stops the command and its answer is returned")
    {
        preAnswer = 5;
        qzCommandEvent event(qzEVENT_TYPE_TEXT_COMMAND);
        event.eventObject = withCallback;
        CHECK(withCallback->ProcessCommand(event) == 5);
        CHECK(Records().empty());
        // A consumed command skips the post-hooks as well.
        CHECK(hookCalls == std::vector<std::string>{"pre"});
    }

    SUBCASE("the callback runs, then the post-hooks, whose answer is returned")
    {
        qzCommandEvent event(qzEVENT_TYPE_TEXT_COMMAND);
        event.eventObject = withCallback;
        event.commandString = (char*)"new";
        CHECK(withCallback->Command(event) == 7);  // Command shows the value first
        CHECK(std::string(withCallback->GetValue()) == "new");
        // At least one and not exactly one, because setting the value can itself report a change
        // and run the callback before the command does. The last hook is checked below for the
        // same reason.
        CHECK(Count("callback") >= 1);
        CHECK(Count("OnCommand") == 0);
        CHECK(hookCalls.back() == "post");
    }

    SUBCASE("without a callback the handler's OnCommand passes it to the panel")
    {
        qzCommandEvent event(qzEVENT_TYPE_TEXT_COMMAND);
        event.eventObject = withoutCallback;
        withoutCallback->ProcessCommand(event);
        REQUIRE(Count("OnCommand") == 1);
        CHECK(Last("OnCommand")->item == withoutCallback);
        CHECK(hookCalls == std::vector<std::string>{"pre", "post"});
    }

    SUBCASE("a command event sent to its object runs the item's Command")
    {
        qzCommandEvent event(qzEVENT_TYPE_TEXT_COMMAND);
        event.eventObject = withCallback;
        event.commandString = (char*)"sent";
        // The item is found through eventObject alone, so an event sent this way must have it set.
        qzSendCommandEvent(&event);
        CHECK(std::string(withCallback->GetValue()) == "sent");
    }
}

TEST_CASE("Return in a single-line text: one text-enter command, no character; the dialog code follows the style")
{
    Running run;
    qzText* plain = new qzText(run.panel, Callback, nullptr, "abc");
    qzText* entering = new qzText(run.panel, Callback, nullptr, "abc", -1, -1, -1, -1, qzPROCESS_ENTER);
    Records().clear();

    // Sent straight to the control, the character passes no dialog handling, so even the text
    // without qzPROCESS_ENTER reports the Return.
    SendMessageA(plain->GetHWND(), WM_CHAR, 13, 0);
    REQUIRE(Count("callback") == 1);
    CHECK(Last("callback")->type == qzEVENT_TYPE_TEXT_ENTER_COMMAND);
    CHECK(Last("callback")->text == "abc");
    CHECK(std::string(plain->GetValue()) == "abc");

    LRESULT plainCode = SendMessageA(plain->GetHWND(), WM_GETDLGCODE, 0, 0);
    CHECK((plainCode & DLGC_WANTALLKEYS) == 0);
    // With this answer the dialog manager hands every key to the control instead of using Return
    // for the default button.
    CHECK(SendMessageA(entering->GetHWND(), WM_GETDLGCODE, 0, 0) == DLGC_WANTALLKEYS);

    SUBCASE("in a dialog box only the text with qzPROCESS_ENTER gets the Return")
    {
        qzDialogBox* box = new qzDialogBox(run.app.frame, "Enter", FALSE, 20, 20, 300, 200, qzCAPTION);
        qzText* inBoxPlain = new qzText(box, Callback, nullptr, "p");
        qzText* inBoxEntering = new qzText(box, Callback, nullptr, "e", -1, -1, -1, -1, qzPROCESS_ENTER);
        box->Show(TRUE);
        Pump();
        for (qzText* text : {inBoxPlain, inBoxEntering}) {
            Records().clear();
            MSG down = {text->GetHWND(), WM_KEYDOWN, VK_RETURN, 0x001C0001, 0, {0, 0}};
            // As in a real message loop, the dialog is asked first, and only what it leaves is
            // translated and dispatched.
            if (!IsDialogMessageA(box->GetHWND(), &down)) {
                TranslateMessage(&down);
                DispatchMessageA(&down);
            }
            // TranslateMessage posts the character as a message of its own, so the queue is
            // emptied through the same filter before the commands are counted.
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                if (!IsDialogMessageA(box->GetHWND(), &m)) {
                    TranslateMessage(&m);
                    DispatchMessageA(&m);
                }
            int enters = 0;
            for (const Record& r : Records())
                enters += r.type == qzEVENT_TYPE_TEXT_ENTER_COMMAND;
            CHECK(enters == (text == inBoxEntering ? 1 : 0));
        }
        box->Show(FALSE);
    }
}

TEST_CASE("text values: the whole text, carriage returns, and Replace and Remove leave the clipboard alone")
{
    Running run;
    qzText* text = new qzText(run.panel, nullptr, nullptr, "");

    // The "end" after 3000 equal characters makes a cut at any length visible.
    std::string longValue(3000, 'x');
    longValue += "end";
    text->SetValue(longValue.c_str());
    CHECK(std::string(text->GetValue()) == longValue);

    // A line feed at the very start stays bare, one that already has its carriage return gets no
    // second, and null gives an empty string. In "a\n\nb" both line feeds get one.
    struct {
        const char* in;
        const char* out;
    } cases[] = {{"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"\nb", "\nb"}, {nullptr, ""}, {"a\n\nb", "a\r\n\r\nb"}};
    for (auto& c : cases) {
        char* converted = qzTextWithCarriageReturns(c.in);
        CHECK(std::string(converted) == c.out);
        // The result is a new array that the caller has to free, even for null input.
        delete[] converted;
    }

    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes movable memory only; 8 bytes are enough for "mine" and its terminator.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 8);
    strcpy((char*)GlobalLock(memory), "mine");
    GlobalUnlock(memory);
    // From here on the system owns the memory, so the test does not free it.
    SetClipboardData(CF_TEXT, memory);
    // The clipboard must be closed again, or a Replace that did use it could not open it and would
    // go unnoticed.
    CloseClipboard();

    text->SetValue("hello world");
    // The end position is exclusive: 0 to 5 covers "hello" and spares the space. Remove then takes
    // 5 to 11, which is " world".
    text->Replace(0, 5, "HELLO");
    CHECK(std::string(text->GetValue()) == "HELLO world");
    text->Remove(5, 11);
    CHECK(std::string(text->GetValue()) == "HELLO");
    CHECK(text->GetLastPosition() == 5);

    REQUIRE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    REQUIRE(data);
    CHECK(std::string((const char*)GlobalLock(data)) == "mine");
    GlobalUnlock(data);
    CloseClipboard();
}

TEST_CASE("items with a label: Enable and Show reach both windows; Centre moves the whole item")
{
    Running run;
    qzText* text = new qzText(run.panel, nullptr, "Label", "value", 10, 10, 200, -1);
    HWND control = text->GetHWND();
    HWND label = text->GetLabelHWND();

    text->Enable(FALSE);
    CHECK_FALSE(text->IsEnabled());
    CHECK_FALSE(IsWindowEnabled(control));
    CHECK_FALSE(IsWindowEnabled(label));
    text->Enable(TRUE);
    CHECK(IsWindowEnabled(label));

    CHECK(text->Show(FALSE));
    CHECK_FALSE(IsWindowVisible(control));
    CHECK_FALSE(IsWindowVisible(label));
    text->Show(TRUE);
    CHECK(IsWindowVisible(label));

    int pw, ph, w, h, x, y;
    run.panel->GetClientSize(&pw, &ph);
    text->GetSize(&w, &h);
    text->Centre(qzHORIZONTAL);
    text->GetPosition(&x, &y);
    // The width centred is that of the whole item, label included; moving only the control would
    // give another position.
    CHECK(x == (pw - w) / 2);
    CHECK(y == 10);
    // The size is read again because a move must not change the 200 given at creation.
    text->GetSize(&w, &h);
    CHECK(w == 200);

    text->SetLabelPosition(qzVERTICAL);
    // The two style bits exclude each other, so setting one has to clear the other before
    // InitLabelPosition runs.
    CHECK((text->GetWindowStyle() & qzVERTICAL_LABEL) != 0);
    CHECK((text->GetWindowStyle() & qzHORIZONTAL_LABEL) == 0);
    text->InitLabelPosition();
    CHECK(text->GetLabelPosition() == qzVERTICAL);
}

TEST_CASE("the control procedure answers 0 for a window the control table does not know")
{
    Running run;
    // This window is made directly by the system without an item, so nothing enters it in the
    // control table.
    HWND stranger = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, run.panel->GetHWND(), nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    CHECK(qzSubclassedGenericControlProc(stranger, WM_GETTEXTLENGTH, 0, 0) == 0);
    DestroyWindow(stranger);
}

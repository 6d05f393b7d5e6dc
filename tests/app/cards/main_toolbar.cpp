// The main toolbar: its tools and their places, the status texts while the pointer is over a
// tool, tool clicks going through "OnMenuCommand", its bottom line, and a toolbar of a script's
// own.
#include "app/cards/MainFrame.h"
#include "app/cards/MainToolBar.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "cards_fixture.h"
#include "graphics/qzBitmap.h"
#include "foundation/qzHelp.h"
#include "scripthost/ScriptObjectTable.h"
#include "support/bitmap_dump.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> helpCalls;

// Takes the place of the help engine through qzWinHelpHook. It notes the path, empty if null, and
// the command, and reports success.
BOOL RecordHelp(HWND, const char* path, UINT command, ULONG_PTR)
{
    helpCalls.push_back(std::string(path ? path : "") + " " + std::to_string(command));
    return TRUE;
}

// A main frame with its status line and the built-in toolbar, as start-up makes them in SDI mode.
struct Toolbar : cardstest::Shell {
    vkMainToolBar* bar = nullptr;
    Toolbar()
    {
        MdiMode = 0;
        MainFrame = new vkMainFrame(nullptr, "Morva", 0, 0, 500, 300);
        MainFrame->CreateStatusLine(1, "status_line");
        // Gives the frame an id in the script object table; a script's "OnCreateToolBar" handler
        // receives that id as its argument.
        AddScriptObject(MainFrame, QZ_CLASSINFO(qzFrame));
        // The help engine is called for the program's top window.
        qzTheApp->SetTopWindow(MainFrame);
        HelpClient = new qzHelpInstance(TRUE);
        HelpClient->Initialize("morva", -1);
        helpCalls.clear();
        qzWinHelpHook = RecordHelp;
        EvaluateScriptCommand("(defglobal ?*seen* = (create$))");
        // Both handlers append the command id to ?*seen*. This one returns 1 and lets every
        // command through; veto-help returns 0 for 61 alone, which stops that command.
        EvaluateScriptCommand("(deffunction see (?id) (bind ?*seen* (create$ ?*seen* ?id)) 1)");
        EvaluateScriptCommand("(deffunction veto-help (?id) (bind ?*seen* (create$ ?*seen* ?id)) (if (= ?id 61) then 0 else 1))");
    }
    ~Toolbar()
    {
        qzWinHelpHook = nullptr;
        // The application must let go of the frame before it is deleted, or its top window would
        // be a dangling pointer.
        qzTheApp->SetTopWindow(nullptr);
        delete MainFrame;
        delete HelpClient;
        HelpClient = nullptr;
    }
    // Makes the bar through the same function that a script can override. The cast tells the
    // built-in toolbar from any other window, and a failure ends the test before bar is used.
    void Build()
    {
        qzWindow* made = CreateMainToolBar();
        REQUIRE(made != nullptr);
        bar = dynamic_cast<vkMainToolBar*>(made);
        REQUIRE(bar != nullptr);
        SdiToolBar = bar;
    }
    // A missing field and a field without text both read as "", so an empty result means that
    // nothing is shown.
    std::string Status() const
    {
        qzStatusLinePeer* field = MainFrame->GetStatusWindow(0);
        return field && field->GetText() ? field->GetText() : "";
    }
    // Imitates a tooltip notification for a tool. It goes to the frame, since a control's
    // WM_NOTIFY is sent to its parent. The structure begins with the common header, so it serves
    // for TTN_POP too.
    void Notify(int tool, UINT code)
    {
        NMTTDISPINFOA info;
        ZeroMemory(&info, sizeof info);
        info.hdr.hwndFrom = bar->GetHWND();
        info.hdr.idFrom = (UINT_PTR)tool;
        info.hdr.code = code;
        SendMessageA(MainFrame->GetHWND(), WM_NOTIFY, (WPARAM)tool, (LPARAM)&info);
    }
    // The form in which a control reports a click: the tool id in the low word, 0 in the high
    // word, and the control's handle in the last parameter.
    void Click(int tool) { SendMessageA(MainFrame->GetHWND(), WM_COMMAND, MAKEWPARAM(tool, 0), (LPARAM)bar->GetHWND()); }
    std::string Seen() { return scripttest::Text("(implode$ ?*seen*)"); }
};

}  // namespace

TEST_CASE_FIXTURE(Toolbar, "twelve tools in order at their places, with separators before four of them")
{
    Build();
    int count = 0;
    const vkMainTool* table = MainToolTable(&count);
    REQUIRE(count == 12);
    // Tools within a group are 24 apart, and a separator adds 10: 82 + 24 + 10 = 116, and in the
    // same way 140 leads to 174 and 270 to 304.
    const int xs[] = {10, 34, 58, 82, 116, 140, 174, 198, 222, 246, 270, 304};
    std::vector<int> order;
    std::vector<int> separatorsBefore;
    bool separatorPending = false;
    int i = 0;
    for (qzNode* node = bar->GetTools()->First(); node; node = node->Next()) {
        qzToolBarTool* tool = (qzToolBarTool*)node->Data();
        // Separators sit in the same list as the tools but have no table entry, so they must not
        // advance i. The flag carries each one over to the tool that follows it.
        if (tool->toolStyle == qzTOOL_STYLE_SEPARATOR) {
            separatorPending = true;
            continue;
        }
        // Stops the test before table and xs are read past their ends, should the bar hold more
        // tools than expected.
        REQUIRE(i < 12);
        CAPTURE(i);
        CHECK(tool->index == table[i].toolId);
        CHECK(tool->x == xs[i]);
        CHECK(std::string(tool->shortHelpString) == table[i].shortHelp);
        CHECK(tool->isToggle == FALSE);
        if (separatorPending)
            separatorsBefore.push_back((int)tool->index);
        separatorPending = false;
        order.push_back((int)tool->index);
        i++;
    }
    CHECK(order == std::vector<int>{2, 1, 3, 4, 11, 12, 5, 6, 7, 9, 8, 10});
    // These are tool ids, not positions: they belong to the tools at 10, 116, 174 and 304. The
    // first separator comes before the very first tool.
    CHECK(separatorsBefore == std::vector<int>{2, 11, 5, 10});
    CHECK(std::string(bar->GetName()) == "buttonbar");
}

TEST_CASE_FIXTURE(Toolbar, "each button shows its own picture: the strip's slot holds the resource as it loads alone")
{
    Build();
    int count = 0;
    const vkMainTool* table = MainToolTable(&count);
    morvatest::Pixels strip = morvatest::ReadBitmap(bar->GetStrip());
    // All pictures lie side by side in one bitmap, 16 pixels each, so twelve tools make it 192
    // wide.
    REQUIRE(strip.width == 16 * count);
    REQUIRE(strip.height == 15);
    HWND control = bar->GetHWND();
    int button = 0;
    // The control counts separators as buttons too, so position runs ahead of button, which counts
    // only the tools.
    for (int position = 0; position < (int)SendMessageA(control, TB_BUTTONCOUNT, 0, 0); position++) {
        TBBUTTON b;
        ZeroMemory(&b, sizeof b);
        SendMessageA(control, TB_GETBUTTON, (WPARAM)position, (LPARAM)&b);
        if (b.fsStyle & TBSTYLE_SEP)
            continue;
        REQUIRE(button < count);
        CAPTURE(table[button].bitmap);
        CHECK(b.idCommand == table[button].toolId);
        // The picture number is the slot in the strip: button 3 takes the columns 48 to 63.
        CHECK(b.iBitmap == button);
        qzBitmap alone(table[button].bitmap, qzBITMAP_TYPE_RESOURCE);
        REQUIRE(alone.Ok());
        morvatest::Pixels expected = morvatest::ReadBitmap(alone.GetHBITMAP());
        // Summing the differences gives one check per picture in place of 240 separate ones.
        int differing = 0;
        for (int y = 0; y < 15; y++)
            for (int x = 0; x < 16; x++)
                differing += strip.At(button * 16 + x, y) != expected.At(x, y);
        CHECK(differing == 0);
        button++;
    }
    CHECK(button == count);
}

TEST_CASE_FIXTURE(Toolbar, "a tool's status text shows while the pointer is on it and goes when it leaves")
{
    Build();
    Notify(3, TTN_NEEDTEXTA);
    CHECK(Status() == "Save an index file");
    // The pointer moves straight to another tool with no leave between, so the new text must
    // replace the old.
    Notify(12, TTN_NEEDTEXTA);
    CHECK(Status() == "Preview the diagram cards");
    Notify(12, TTN_POP);
    CHECK(Status() == "");
    Notify(1, TTN_NEEDTEXTA);
    CHECK(Status() == "Open an index file");
    // The other way of leaving, with -1 for no tool, must clear the text just as TTN_POP does.
    bar->OnMouseEnter(-1);
    CHECK(Status() == "");
}

TEST_CASE_FIXTURE(Toolbar, "tool clicks are menu commands: \"OnMenuCommand\" sees them and may veto")
{
    Build();
    // No handler is registered yet, so the click goes straight through to help.
    Click(10);
    CHECK(helpCalls.size() == 1);

    FindEventHandlerTable("Toplevel")->RegisterHandler("OnMenuCommand", "veto-help");
    // Open Index File asks for a file: cancelled.
    morvatest::DialogAnswerer cancel(IDCANCEL);
    Click(1);
    Click(10);
    Click(11);
    // The handler sees command ids, not tool ids: tools 1, 10 and 11 arrive as 2, 61 and 9.
    CHECK(Seen() == "2 61 9");
    // Help was vetoed: the help engine was not called again.
    CHECK(helpCalls.size() == 1);

    // Takes over from veto-help. The list in ?*seen* is not reset, so the later commands are added
    // to the earlier three.
    FindEventHandlerTable("Toplevel")->RegisterHandler("OnMenuCommand", "see");
    Click(10);
    CHECK(helpCalls.size() == 2);
    // The menu of the frame takes the same road.
    MainFrame->OnMenuCommand(61);
    CHECK(helpCalls.size() == 3);
    CHECK(Seen() == "2 61 9 61 61");
}

TEST_CASE_FIXTURE(Toolbar, "the bar draws a black line along its bottom edge")
{
    Build();
    MainFrame->Show(TRUE);
    MainFrame->OnSize(500, 300);
    HWND h = bar->GetHWND();
    // Marks the whole bar, background included, for redrawing; UpdateWindow then paints it at
    // once, so the pixels copied below are fresh.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    morvatest::Pump();

    // The line runs along the bottom of what the bar draws on.
    int width, height;
    bar->GetClientSize(&width, &height);
    REQUIRE(width > 100);

    HDC window = GetDC(h);
    HDC memory = CreateCompatibleDC(window);
    BITMAPINFO info;
    ZeroMemory(&info, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, so row y begins at y * width. At 32 bits a
    // pixel, rows need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
    // The bitmap is taken out of the memory context here because GDI cannot delete one that is
    // still selected.
    SelectObject(memory, old);
    const unsigned* pixels = (const unsigned*)bits;
    // Masks off the top byte, which carries no colour in this format, so black compares equal to
    // 0.
    auto at = [&](int x, int y) { return pixels[(size_t)y * width + x] & 0xFFFFFF; };
    // The line: every pixel of the row height - 1 is black, between the tools and past them.
    int black = 0;
    for (int x = 0; x < width; x++)
        black += at(x, height - 1) == 0;
    CHECK(black == width);
    // The row above it, past the last tool, is the bar's light grey background.
    CHECK(at(width - 5, height - 3) == 0xC0C0C0);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(h, window);
}

TEST_CASE_FIXTURE(Toolbar, "a script may supply the toolbar by id; an id that names no window gives none")
{
    EvaluateScriptCommand("(defglobal ?*frame* = 0)");
    EvaluateScriptCommand("(defglobal ?*answer* = 0)");
    // Notes the frame it was called for and answers with ?*answer*, so one handler serves every
    // case below by changing that variable.
    EvaluateScriptCommand("(deffunction own-bar (?frame) (bind ?*frame* ?frame) ?*answer*)");
    FindEventHandlerTable("Toplevel")->RegisterHandler("OnCreateToolBar", "own-bar");

    qzPanel* own = new qzPanel(MainFrame, 0, 0, 100, 20);
    long id = AddScriptObject(own);
    EvaluateScriptCommand(("(bind ?*answer* " + std::to_string(id) + ")").c_str());
    CHECK(CreateMainToolBar() == own);
    CHECK(scripttest::Integer("?*frame*") == ScriptObjectId(MainFrame));

    EvaluateScriptCommand("(bind ?*answer* 987654)");
    CHECK(CreateMainToolBar() == nullptr);
    // The id of an object that is no window: none either, with a type error.
    qzList notAWindow;
    long listId = AddScriptObject(&notAWindow);
    EvaluateScriptCommand(("(bind ?*answer* " + std::to_string(listId) + ")").c_str());
    CHECK(CreateMainToolBar() == nullptr);
    CHECK(scripttest::scriptErrors.find("Type error") != std::string::npos);
    // The list lives on the stack, so its entry must go before the test returns, or the table
    // would keep a pointer to a dead object.
    RemoveScriptObject(&notAWindow);
    RemoveScriptObject(own);

    // 0 (or no answer) builds the built-in one.
    EvaluateScriptCommand("(bind ?*answer* 0)");
    // The handler is still registered and now answers 0; Build's cast proves that the built-in bar
    // came back.
    Build();
}

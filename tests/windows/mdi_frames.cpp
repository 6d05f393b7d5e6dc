// MDI parent and child frames: the Window menu, its commands, menu switching with the active
// child, command routing to the active child and the layout around a tool bar and status line.
#include "frametest_support.h"

#include "windows/qzMDIFrame.h"

#include <string>
#include <vector>

using namespace frametest;

namespace {

const long parentStyle = qzDEFAULT_FRAME | qzMDI_PARENT;
const long childStyle = qzDEFAULT_FRAME | qzMDI_CHILD;

qzMDIFramePeer* ParentPeer(qzFrame* frame) { return (qzMDIFramePeer*)frame->GetWindowPeer(); }

HWND Client(qzFrame* frame) { return ParentPeer(frame)->GetClientWindow(); }

void Activate(qzFrame* parent, qzFrame* child)
{
    SendMessageA(Client(parent), WM_MDIACTIVATE, (WPARAM)child->GetHWND(), 0);
    Pump();
}

// A bar for a child: "&Card" (Save 601) and "&Help" (Card help 602).
qzMenuBar* ChildBar()
{
    qzMenu* card = new qzMenu;
    card->Append(601, "&Save", "Save the card");
    qzMenu* help = new qzMenu;
    help->Append(602, "Card &help");
    qzMenuBar* bar = new qzMenuBar;
    bar->Append(card, "&Card");
    bar->Append(help, "Help");
    return bar;
}

// A native child window standing in for a tool bar.
class ToolStrip : public qzWindow
{
public:
    ToolStrip(qzFrame* frame, int height)
    {
        windowKind = qzWINDOW_KIND_OWN;
        SetOwnHWND(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, height, frame->GetHWND(),
                                   nullptr, GetModuleHandleA(nullptr), nullptr));
    }
};

// An MDI parent with a tool bar 30 high and a status line of two fields.
RecordingFrame* ParentWithBars(ToolStrip** strip)
{
    RecordingFrame* parent = new RecordingFrame(nullptr, "MDI", 0, 0, 600, 400, parentStyle);
    *strip = new ToolStrip(parent, 30);
    parent->SetToolBar(*strip);
    parent->CreateStatusLine(2);
    return parent;
}

// Sends the frame the size message of the client area it has, which lays it out; answers that area.
RECT LayOut(qzFrame* frame)
{
    RECT area;
    GetClientRect(frame->GetHWND(), &area);
    SendMessageA(frame->GetHWND(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(area.right, area.bottom));
    return area;
}

}  // namespace

TEST_CASE("an MDI parent makes its client window and shows the Window menu before Help")
{
    Library library;
    RecordingFrame* parent = new RecordingFrame(nullptr, "MDI", 0, 0, 600, 400, parentStyle);
    CHECK(parent->GetWindowKind() == qzWINDOW_KIND_PEER);
    REQUIRE(Client(parent));
    char className[64] = "";
    GetClassNameA(Client(parent), className, sizeof className);
    CHECK(std::string(className) == "MDIClient");
    CHECK(GetParent(Client(parent)) == parent->GetHWND());
    CHECK((HICON)SendMessageA(parent->GetHWND(), WM_QUERYDRAGICON, 0, 0) == qzFrameIcon(qzSTD_MDIPARENTFRAME_ICON));
    CHECK((GetWindowLongPtrA(parent->GetHWND(), GWL_STYLE) & WS_POPUP) == 0);

    parent->SetMenuBar(MakeBar());
    HMENU shown = GetMenu(parent->GetHWND());
    CHECK(TopLabels(shown) == std::vector<std::string>{"&File", "&Window", "&Help"});
    HMENU window = GetSubMenu(shown, 1);
    CHECK(window == ParentPeer(parent)->GetWindowMenu());
    CHECK(GetMenuItemID(window, 0) == qzMDI_CASCADE_ID);
    CHECK(GetMenuItemID(window, 1) == qzMDI_TILE_ID);
    CHECK(ParentPeer(parent)->parentMenuShowing);

    // A bar without Help gets the Window menu at its end.
    qzMenuBar* bar = new qzMenuBar;
    qzMenu* only = new qzMenu;
    only->Append(11, "&Go");
    bar->Append(only, "&Go");
    parent->SetMenuBar(bar);
    CHECK(TopLabels(GetMenu(parent->GetHWND())) == std::vector<std::string>{"&Go", "&Window"});
    // The shared Window menu survived the replaced bar.
    CHECK(IsMenu(ParentPeer(parent)->GetWindowMenu()));
    delete parent;
}

TEST_CASE("a menu bar set on an MDI parent, hidden or shown, takes its room in the frame")
{
    Library library;
    std::vector<LONG> heights;
    for (bool shownFirst : {false, true}) {
        CAPTURE(shownFirst);
        RecordingFrame* parent = new RecordingFrame(nullptr, "MDI", 0, 0, 600, 400, parentStyle);
        if (shownFirst)
            parent->Show(TRUE);
        RECT before, after, client;
        GetClientRect(parent->GetHWND(), &before);
        parent->SetMenuBar(MakeBar());
        parent->Show(TRUE);
        Pump();
        GetClientRect(parent->GetHWND(), &after);
        GetClientRect(Client(parent), &client);
        CHECK(before.bottom - after.bottom >= GetSystemMetrics(SM_CYMENU));
        // The client window fills what the bar leaves.
        CHECK(client.bottom == after.bottom);
        heights.push_back(after.bottom);
        delete parent;
    }
    CHECK(heights[0] == heights[1]);
}

TEST_CASE("Window-menu commands are the frame's own and child-list ids are not commands")
{
    Library library;
    RecordingFrame* parent = new RecordingFrame(nullptr, "MDI", 0, 0, 600, 400, parentStyle);
    parent->SetMenuBar(MakeBar());
    parent->Show(TRUE);
    RecordingFrame* one = new RecordingFrame(parent, "One", 0, 0, 200, 150, childStyle);
    RecordingFrame* two = new RecordingFrame(parent, "Two", 10, 10, 200, 150, childStyle);
    Pump();
    CHECK(one->GetWindowKind() == qzWINDOW_KIND_MDI_CHILD);
    CHECK(GetParent(one->GetHWND()) == Client(parent));
    CHECK(parent->GetActiveChild() == two);

    PostMessageA(parent->GetHWND(), WM_COMMAND, MAKEWPARAM(qzMDI_TILE_ID, 0), 0);
    Pump();
    CHECK(parent->commands.empty());
    // Tiled horizontally: the two children share the client window without overlapping.
    RECT client, a, b;
    GetClientRect(Client(parent), &client);
    a = RectIn(one->GetHWND(), Client(parent));
    b = RectIn(two->GetHWND(), Client(parent));
    CHECK(a.right - a.left == client.right);
    CHECK(b.right - b.left == client.right);
    CHECK((a.bottom <= b.top || b.bottom <= a.top));

    PostMessageA(parent->GetHWND(), WM_COMMAND, MAKEWPARAM(qzMDI_CASCADE_ID, 0), 0);
    Pump();
    a = RectIn(one->GetHWND(), Client(parent));
    b = RectIn(two->GetHWND(), Client(parent));
    CHECK(a.left != b.left);
    CHECK(parent->commands.empty());

    // An id from the client's list of children activates that child.
    WORD listed = 0;
    for (WORD id = qzMDI_FIRST_CHILD_ID; id < qzMDI_FIRST_CHILD_ID + 2; id++)
        if (GetDlgItem(Client(parent), id) == one->GetHWND())
            listed = id;
    REQUIRE(listed);
    PostMessageA(parent->GetHWND(), WM_COMMAND, MAKEWPARAM(listed, 0), 0);
    Pump();
    CHECK(parent->commands.empty());
    CHECK(one->commands.empty());
    CHECK(parent->GetActiveChild() == one);

    // Next activates the other child; a parent command still goes to the parent.
    PostMessageA(parent->GetHWND(), WM_COMMAND, MAKEWPARAM(qzMDI_NEXT_ID, 0), 0);
    Pump();
    CHECK(parent->GetActiveChild() == two);
    PostMessageA(parent->GetHWND(), WM_COMMAND, MAKEWPARAM(101, 0), 0);
    Pump();
    CHECK(parent->commands == std::vector<int>{101});
    CHECK(two->commands.empty());
    delete parent;
}

TEST_CASE("the Window menu lists each child by its current title")
{
    Library library;
    RecordingFrame* parent = new RecordingFrame(nullptr, "MDI", 0, 0, 600, 400, parentStyle);
    parent->SetMenuBar(MakeBar());
    parent->Show(TRUE);
    RecordingFrame* one = new RecordingFrame(parent, "One", 0, 0, 200, 150, childStyle);
    RecordingFrame* made = new RecordingFrame(parent, "Card", 10, 10, 200, 150, childStyle);
    Pump();
    auto listed = [&] {
        std::vector<std::string> out;
        HMENU menu = ParentPeer(parent)->GetWindowMenu();
        for (int i = 0; i < GetMenuItemCount(menu); i++) {
            char text[100] = "";
            if (GetMenuItemID(menu, i) >= qzMDI_FIRST_CHILD_ID && GetMenuStringA(menu, i, text, 100, MF_BYPOSITION))
                out.push_back(text);
        }
        return out;
    };
    CHECK(listed() == std::vector<std::string>{"&1 One", "&2 Card"});
    // Retitled after it was made, the active child and another one.
    made->SetTitle("Notes");
    one->SetTitle("First");
    CHECK(listed() == std::vector<std::string>{"&1 First", "&2 Notes"});
    CHECK(made->GetTitle() == std::string("Notes"));
    delete parent;
}

TEST_CASE("the active child's menu bar is shown and its commands reach the child")
{
    Library library;
    RecordingFrame* parent = new RecordingFrame(nullptr, "MDI", 0, 0, 600, 400, parentStyle);
    parent->SetMenuBar(MakeBar());
    parent->CreateStatusLine(1);
    parent->Show(TRUE);
    RecordingFrame* plain = new RecordingFrame(parent, "Plain", 0, 0, 200, 150, childStyle);
    RecordingFrame* card = new RecordingFrame(parent, "Card", 10, 10, 200, 150, childStyle);
    card->CreateStatusLine(1);
    card->SetMenuBar(ChildBar());
    Activate(parent, card);
    HWND h = parent->GetHWND();
    REQUIRE(parent->GetActiveChild() == card);
    CHECK_FALSE(ParentPeer(parent)->parentMenuShowing);
    CHECK(TopLabels(GetMenu(h)) == std::vector<std::string>{"&Card", "&Window", "Help"});

    PostMessageA(h, WM_COMMAND, MAKEWPARAM(601, 0), 0);
    Pump();
    CHECK(card->commands == std::vector<int>{601});
    CHECK(parent->commands.empty());

    // Help texts of the child's menu go to the child's own status line.
    PostMessageA(h, WM_MENUSELECT, MAKEWPARAM(601, MF_STRING), (LPARAM)GetSubMenu(GetMenu(h), 0));
    Pump();
    CHECK(std::string(card->GetStatusWindow(0)->GetText()) == "Save the card");
    CHECK(parent->GetStatusWindow(0)->GetText() == nullptr);

    // Each activation change reaches the child twice.
    card->activations.clear();
    Activate(parent, plain);
    CHECK(card->activations == std::vector<Bool>{FALSE, FALSE});
    CHECK(plain->activations.size() >= 2);

    // A child without a bar of its own leaves the parent's menu and commands with the parent.
    REQUIRE(parent->GetActiveChild() == plain);
    CHECK(ParentPeer(parent)->parentMenuShowing);
    CHECK(TopLabels(GetMenu(h)) == std::vector<std::string>{"&File", "&Window", "&Help"});
    PostMessageA(h, WM_COMMAND, MAKEWPARAM(102, 0), 0);
    Pump();
    CHECK(parent->commands == std::vector<int>{102});
    CHECK(plain->commands.empty());

    // Back to the card, then the card goes: the parent's menu returns and survives.
    Activate(parent, card);
    CHECK(TopLabels(GetMenu(h)) == std::vector<std::string>{"&Card", "&Window", "Help"});
    delete card;
    Pump();
    CHECK(IsMenu(ParentPeer(parent)->GetWindowMenu()));
    CHECK(TopLabels(GetMenu(h)) == std::vector<std::string>{"&File", "&Window", "&Help"});
    PostMessageA(h, WM_COMMAND, MAKEWPARAM(101, 0), 0);
    Pump();
    CHECK(parent->commands == std::vector<int>{102, 101});
    delete parent;
}

TEST_CASE("an MDI parent lays out a tool bar, the client window and the status line")
{
    Library library;
    ToolStrip* strip = nullptr;
    RecordingFrame* parent = ParentWithBars(&strip);
    parent->SetSize(-1, -1, 640, 480, 0);
    // The frame's own size message lays it out.
    RECT area = LayOut(parent);
    int statusHeight = parent->GetStatusHeight();
    RECT client = RectIn(Client(parent), parent->GetHWND());
    CHECK(client.top == 30);
    CHECK(client.left == 0);
    CHECK(client.right == area.right);
    CHECK(client.bottom == area.bottom - statusHeight);
    RECT tool = RectIn(strip->GetHWND(), parent->GetHWND());
    CHECK(tool.top == 0);
    CHECK(tool.right - tool.left == area.right);
    RECT field = RectIn(parent->GetStatusWindow(0)->GetHWND(), parent->GetHWND());
    CHECK(field.top == area.bottom - statusHeight);
    int w, h;
    parent->GetClientSize(&w, &h);
    CHECK(h == area.bottom - statusHeight - 30);

    // Children's positions are in the client window's coordinates.
    RecordingFrame* child = new RecordingFrame(parent, "Child", 15, 25, 200, 150, childStyle);
    int x, y;
    child->GetPosition(&x, &y);
    CHECK(x == 15);
    CHECK(y == 25);
    child->SetSize(40, 50, -1, -1, 0);
    child->GetPosition(&x, &y);
    CHECK(x == 40);
    CHECK(y == 50);

    // A client size set is the one read back, the tool bar and status line left out, and the
    // frame stays where it stood.
    int px, py;
    parent->GetPosition(&px, &py);
    parent->SetClientSize(500, 300);
    parent->GetClientSize(&w, &h);
    CHECK(w == 500);
    CHECK(h == 300);
    parent->GetPosition(&x, &y);
    CHECK(x == px);
    CHECK(y == py);
    child->SetClientSize(180, 120);
    child->GetClientSize(&w, &h);
    CHECK(w == 180);
    CHECK(h == 120);
    child->GetPosition(&x, &y);
    CHECK(x == 40);
    CHECK(y == 50);
    delete strip;
    delete parent;
}

namespace {

// Counts the moves asked of a window (each set position passes WM_WINDOWPOSCHANGING).
struct MoveCounter {
    WNDPROC previous = nullptr;
    int moves = 0;
    static LRESULT CALLBACK Procedure(HWND h, UINT message, WPARAM first, LPARAM second)
    {
        MoveCounter* counter = (MoveCounter*)GetPropA(h, "MoveCounter");
        if (message == WM_WINDOWPOSCHANGING)
            counter->moves++;
        return CallWindowProcA(counter->previous, h, message, first, second);
    }
    void Watch(HWND h)
    {
        SetPropA(h, "MoveCounter", this);
        previous = (WNDPROC)SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)Procedure);
    }
    void Release(HWND h)
    {
        SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)previous);
        RemovePropA(h, "MoveCounter");
    }
};

Bool SameRect(RECT a, RECT b) { return EqualRect(&a, &b); }

}  // namespace

TEST_CASE("a layout moves the client window and status fields only where they do not stand already")
{
    Library library;
    ToolStrip* strip = nullptr;
    RecordingFrame* parent = ParentWithBars(&strip);
    HWND frame = parent->GetHWND();
    HWND client = Client(parent);
    HWND field = parent->GetStatusWindow(1)->GetHWND();
    LayOut(parent);
    RECT clientAt = RectIn(client, frame), fieldAt = RectIn(field, frame);
    MoveCounter clientMoves, fieldMoves;
    clientMoves.Watch(client);
    fieldMoves.Watch(field);

    // The first showing lays the frame out again at the size it has: nothing moves.
    parent->Show(TRUE);
    Pump();
    LayOut(parent);
    CHECK(clientMoves.moves == 0);
    CHECK(fieldMoves.moves == 0);
    CHECK(SameRect(clientAt, RectIn(client, frame)));
    CHECK(SameRect(fieldAt, RectIn(field, frame)));

    // A window moved away by someone else is put back by the next layout, size changed or not.
    MoveWindow(field, 3, 4, 20, 10, TRUE);
    MoveWindow(client, 5, 6, 30, 20, TRUE);
    LayOut(parent);
    CHECK(SameRect(clientAt, RectIn(client, frame)));
    CHECK(SameRect(fieldAt, RectIn(field, frame)));

    // A new size moves both to their new places.
    parent->SetSize(-1, -1, 700, 500, 0);
    RECT bigger = LayOut(parent);
    RECT clientNow = RectIn(client, frame), fieldNow = RectIn(field, frame);
    CHECK(clientNow.right == bigger.right);
    CHECK(clientNow.bottom == bigger.bottom - parent->GetStatusHeight());
    CHECK(fieldNow.right == bigger.right);
    CHECK(fieldNow.bottom == bigger.bottom);
    clientMoves.Release(client);
    fieldMoves.Release(field);
    delete strip;
    delete parent;
}

TEST_CASE("an MDI child asked for outside an MDI parent becomes a plain owned frame")
{
    Library library;
    RecordingFrame* owner = new RecordingFrame(nullptr, "Not MDI", 0, 0, 400, 300);
    RecordingFrame* stray = new RecordingFrame(owner, "Stray", 0, 0, 200, 100, childStyle);
    CHECK(stray->GetWindowKind() == qzWINDOW_KIND_PEER);
    REQUIRE(stray->GetHWND());
    CHECK(GetWindow(stray->GetHWND(), GW_OWNER) == owner->GetHWND());
    stray->SetMenuBar(MakeBar());
    PostMessageA(stray->GetHWND(), WM_COMMAND, MAKEWPARAM(101, 0), 0);
    Pump();
    CHECK(stray->commands == std::vector<int>{101});
    delete owner;
}

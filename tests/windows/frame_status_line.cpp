// Frames' status lines: the fields' layout read back from their native windows, the texts, and
// the menu-selection help shown in the first field through real messages.
#include "frametest_support.h"

#include <string>
#include <vector>

using namespace frametest;

namespace {

struct Field {
    int x, width;
};

std::vector<Field> Fields(qzFrame* frame)
{
    std::vector<Field> fields;
    for (int i = 0; i < qzMAX_STATUS_FIELDS; i++) {
        qzStatusLinePeer* field = frame->GetStatusWindow(i);
        if (!field)
            continue;
        RECT r = RectIn(field->GetHWND(), frame->GetHWND());
        fields.push_back({r.left, r.right - r.left});
    }
    return fields;
}

bool operator==(const Field& a, const Field& b) { return a.x == b.x && a.width == b.width; }

doctest::String toString(const std::vector<Field>& fields)
{
    std::string s;
    for (const Field& f : fields)
        s += "(" + std::to_string(f.x) + "," + std::to_string(f.width) + ")";
    return s.c_str();
}

// Gives the frame a native client area exactly this wide.
void SetClientWidth(qzFrame* frame, int width)
{
    RECT outer, client;
    GetWindowRect(frame->GetHWND(), &outer);
    GetClientRect(frame->GetHWND(), &client);
    int extra = (outer.right - outer.left) - client.right;
    frame->SetSize(-1, -1, width + extra, 300, 0);
    GetClientRect(frame->GetHWND(), &client);
    REQUIRE(client.right == width);
}

}  // namespace

TEST_CASE("status fields: equal division, fixed and variable widths, and the fall-back when too narrow")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Status", 0, 0, 500, 300);
    frame->CreateStatusLine(3);
    REQUIRE(frame->StatusLineExists());
    CHECK(frame->GetStatusFieldCount() == 3);
    // The fields stand along the bottom, shown, from the moment they are made.
    RECT made;
    GetClientRect(frame->GetHWND(), &made);
    int third = made.right / 3;
    CHECK(Fields(frame) == std::vector<Field>{{0, third}, {third, third}, {2 * third, third}});
    for (int i = 0; i < 3; i++) {
        HWND field = frame->GetStatusWindow(i)->GetHWND();
        CHECK(RectIn(field, frame->GetHWND()).bottom == made.bottom);
        CHECK((GetWindowLongA(field, GWL_STYLE) & WS_VISIBLE) != 0);
    }
    SetClientWidth(frame, 400);
    CHECK(Fields(frame) == std::vector<Field>{{0, 133}, {133, 133}, {266, 133}});

    // Every field sits on the bottom edge with the status height.
    RECT client;
    GetClientRect(frame->GetHWND(), &client);
    int statusHeight = frame->GetStatusHeight();
    CHECK(statusHeight > 0);
    for (int i = 0; i < 3; i++) {
        RECT r = RectIn(frame->GetStatusWindow(i)->GetHWND(), frame->GetHWND());
        CHECK(r.bottom == client.bottom);
        CHECK(r.bottom - r.top == statusHeight);
    }
    // The frame's client size leaves the status line out.
    int w, h;
    frame->GetClientSize(&w, &h);
    CHECK(w == 400);
    CHECK(h == client.bottom - statusHeight);

    const int widths[] = {100, -1, 50};
    frame->SetStatusWidths(3, widths);
    CHECK(frame->HasStatusWidths());
    CHECK(Fields(frame) == std::vector<Field>{{0, 100}, {100, 250}, {350, 50}});

    // 160 - 20 < 150: equal fields again.
    SetClientWidth(frame, 160);
    CHECK(Fields(frame) == std::vector<Field>{{0, 53}, {53, 53}, {106, 53}});

    // A count other than the field count is ignored.
    SetClientWidth(frame, 400);
    const int two[] = {10, 20};
    frame->SetStatusWidths(2, two);
    CHECK(Fields(frame) == std::vector<Field>{{0, 100}, {100, 250}, {350, 50}});

    // Fixed widths only: nothing to share out, nothing divided.
    const int fixed[] = {120, 80, 60};
    frame->SetStatusWidths(3, fixed);
    CHECK(Fields(frame) == std::vector<Field>{{0, 120}, {120, 80}, {200, 60}});

    // A second CreateStatusLine changes nothing.
    frame->CreateStatusLine(2);
    CHECK(frame->GetStatusFieldCount() == 3);
    delete frame;
}

TEST_CASE("a status line made in a client area lower than itself stands on its bottom edge as one laid out there")
{
    // Made where the layout puts it: above the client's top here, where a window made at a
    // place above its parent's top would be put at that top.
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Status", 0, 0, 300, 10);
    frame->CreateStatusLine(2);
    REQUIRE(frame->StatusLineExists());
    RECT client;
    GetClientRect(frame->GetHWND(), &client);
    REQUIRE(client.bottom < frame->GetStatusHeight());
    for (int i = 0; i < 2; i++) {
        CAPTURE(i);
        RECT r = RectIn(frame->GetStatusWindow(i)->GetHWND(), frame->GetHWND());
        CHECK(r.bottom == client.bottom);
        CHECK(r.bottom - r.top == frame->GetStatusHeight());
    }
    frame->LayoutStatusLine();
    CHECK(RectIn(frame->GetStatusWindow(0)->GetHWND(), frame->GetHWND()).bottom == client.bottom);
    delete frame;
}

TEST_CASE("a status line of no fields is none, and more than five fields are cut to five")
{
    Library library;
    struct Case {
        int asked, made;
    } cases[] = {{0, 0}, {-2, 0}, {1, 1}, {5, 5}, {7, 5}};
    for (const Case& c : cases) {
        CAPTURE(c.asked);
        RecordingFrame* frame = new RecordingFrame(nullptr, "Fields", 0, 0, 400, 200);
        frame->CreateStatusLine(c.asked);
        CHECK(frame->StatusLineExists() == (c.made > 0));
        CHECK((int)Fields(frame).size() == c.made);
        // The layout and the texts stay safe either way.
        SetClientWidth(frame, 300);
        frame->SetStatusText("text", 0);
        frame->SetStatusText("text", c.asked - 1);
        if (c.made == 0) {
            int w, h;
            frame->GetClientSize(&w, &h);
            RECT client;
            GetClientRect(frame->GetHWND(), &client);
            CHECK(h == client.bottom);
        }
        delete frame;
    }
}

TEST_CASE("status texts: fields out of range are ignored and each field keeps its own text")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Texts", 0, 0, 400, 200);
    frame->SetStatusText("before the line");  // no status line yet: nothing
    frame->CreateStatusLine(3);
    frame->Show(TRUE);
    Pump();
    frame->SetStatusText("first", 0);
    frame->SetStatusText("third", 2);
    frame->SetStatusText("beyond", 3);
    frame->SetStatusText("negative", -1);
    CHECK(std::string(frame->GetStatusWindow(0)->GetText()) == "first");
    CHECK(frame->GetStatusWindow(1)->GetText() == nullptr);
    CHECK(std::string(frame->GetStatusWindow(2)->GetText()) == "third");
    frame->SetStatusText(nullptr, 2);
    CHECK(frame->GetStatusWindow(2)->GetText() == nullptr);
    // Repainting a field keeps its text.
    InvalidateRect(frame->GetStatusWindow(0)->GetHWND(), nullptr, TRUE);
    Pump();
    CHECK(std::string(frame->GetStatusWindow(0)->GetText()) == "first");
    delete frame;
}

TEST_CASE("menu selection shows the item's help text in field 0 and closing the menu clears it")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Help texts", 0, 0, 400, 200);
    frame->CreateStatusLine(2);
    frame->SetMenuBar(MakeBar());
    HWND h = frame->GetHWND();
    HMENU file = GetSubMenu(GetMenu(h), 0);
    auto Select = [&](WORD id, WORD flags, HMENU menu) {
        PostMessageA(h, WM_MENUSELECT, MAKEWPARAM(id, flags), (LPARAM)menu);
        Pump();
    };
    auto Field0 = [&]() {
        const char* text = frame->GetStatusWindow(0)->GetText();
        return std::string(text ? text : "<null>");
    };
    frame->SetStatusText("ready", 1);

    Select(102, MF_STRING, file);
    CHECK(Field0() == "Open a file");
    // A separator leaves the field alone; so does an item without help.
    Select(0, MF_SEPARATOR, file);
    CHECK(Field0() == "Open a file");
    Select(901, MF_STRING, GetSubMenu(GetMenu(h), 1));
    CHECK(Field0() == "Open a file");
    Select(103, MF_STRING | MF_CHECKED, file);
    CHECK(Field0() == "Show the grid");
    // The menu closed.
    Select(0, 0xFFFF, nullptr);
    CHECK(Field0() == "");
    CHECK(std::string(frame->GetStatusWindow(1)->GetText()) == "ready");
    delete frame;

    // A popup's title names its position, not an id: no help shows, even where an item's id is
    // that number.
    RecordingFrame* titled = new RecordingFrame(nullptr, "Titles", 0, 0, 400, 200);
    titled->CreateStatusLine(1);
    qzMenu* first = new qzMenu;
    first->Append(1, "&First", "Help of the first item");
    qzMenu* window = new qzMenu;
    window->Append(2, "&Tile");
    qzMenuBar* titles = new qzMenuBar;
    titles->Append(first, "&File");
    titles->Append(window, "&Window");
    titled->SetMenuBar(titles);
    HWND th = titled->GetHWND();
    auto TitledField = [&]() {
        const char* text = titled->GetStatusWindow(0)->GetText();
        return std::string(text ? text : "<null>");
    };
    titled->SetStatusText("Ready");
    PostMessageA(th, WM_MENUSELECT, MAKEWPARAM(1, MF_POPUP | MF_HILITE | MF_MOUSESELECT), (LPARAM)GetMenu(th));
    Pump();
    CHECK(TitledField() == "");
    PostMessageA(th, WM_MENUSELECT, MAKEWPARAM(1, MF_STRING | MF_HILITE), (LPARAM)GetSubMenu(GetMenu(th), 0));
    Pump();
    CHECK(TitledField() == "Help of the first item");
    PostMessageA(th, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP | MF_HILITE), (LPARAM)GetMenu(th));
    Pump();
    CHECK(TitledField() == "");
    delete titled;

    // Without a status line the selection does nothing at all.
    RecordingFrame* bare = new RecordingFrame(nullptr, "No status", 0, 0, 300, 200);
    bare->SetMenuBar(MakeBar());
    PostMessageA(bare->GetHWND(), WM_MENUSELECT, MAKEWPARAM(102, MF_STRING), 0);
    Pump();
    CHECK_FALSE(bare->StatusLineExists());
    delete bare;
}

// List boxes and choices on a panel: selection modes and the commands they send, client data,
// the horizontal extent, the choice's height formula and its order of entries.
#include "item_fixture.h"

#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzFont.h"

#include <cstring>
#include <string>

using namespace itemtest;

namespace {

// What one command carried, copied out of the event so that it can be checked after the callback
// has returned. hasText keeps a null string apart from an empty one, which the copied text alone
// cannot do.
struct Heard {
    int type = 0;
    int number = 0;
    std::string text;
    bool hasText = false;
    intptr_t data = 0;
};
std::vector<Heard> heard;

void Listen(qzWindow&, qzCommandEvent& event)
{
    Heard h;
    h.type = event.GetEventType();
    h.number = event.commandInt;
    h.hasText = event.commandString != nullptr;
    h.text = event.commandString ? event.commandString : "";
    h.data = event.clientData;
    heard.push_back(h);
}

// The order is deliberately not alphabetical: a list that sorted these entries would put "apple"
// before "pear" and fail the index checks.
char* fruit[] = {(char*)"pear", (char*)"apple", (char*)"quince"};

// A press and release on an entry, as the user clicks it.
void ClickEntry(qzListBox* list, int index, WPARAM keys = 0)
{
    RECT r;
    SendMessageA(list->GetHWND(), LB_GETITEMRECT, index, (LPARAM)&r);
    // The entry's rectangle is in the list's client coordinates, as the mouse messages need it.
    // The point is 3 pixels in from the left and halfway down, well within the entry.
    LPARAM at = MAKELPARAM(r.left + 3, (r.top + r.bottom) / 2);
    SendMessageA(list->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageA(list->GetHWND(), WM_LBUTTONUP, keys, at);
    Pump();
}

// A notification as the control sends it to the panel.
void Notify(qzItem* item, int code)
{
    // The identifier is in the low word, the code in the high word and the control's handle in the
    // second parameter. Only the panel is told; the control's selection does not change, so tests
    // set it beforehand.
    SendMessageA(item->GetParent()->GetHWND(), WM_COMMAND, MAKEWPARAM(item->GetId(), code), (LPARAM)item->GetHWND());
}

}  // namespace

TEST_CASE("list box selection modes at creation and in their queries")
{
    Running run;
    SUBCASE("single selection starts on its first entry")
    {
        qzListBox* list = new qzListBox(run.panel, nullptr, "Fruit", qzSINGLE, -1, -1, 150, 100, 3, fruit);
        CHECK(list->Number() == 3);
        CHECK(list->GetSelection() == 0);
        CHECK(std::string(list->GetStringSelection()) == "pear");
        int* chosen = nullptr;
        REQUIRE(list->GetSelections(&chosen) == 1);
        CHECK(chosen[0] == 0);
        // Clearing in single mode goes through SetSelection(FALSE); Deselect leaves it.
        list->SetSelection(2, TRUE);
        // In single mode Deselect has no effect, so entry 2 stays selected until SetSelection is
        // called with FALSE.
        list->Deselect(2);
        CHECK(list->GetSelection() == 2);
        list->SetSelection(2, FALSE);
        CHECK(list->GetSelection() == -1);
        CHECK(list->GetStringSelection() == nullptr);
        // Any pointer that is not null will do as a marker, and it is not followed. With nothing
        // selected, GetSelections must return 0 and leave the caller's variable alone.
        int* untouched = (int*)&run;
        CHECK(list->GetSelections(&untouched) == 0);
        CHECK(untouched == (int*)&run);
    }
    SUBCASE("multiple selection starts empty and answers -1 for one selection")
    {
        qzListBox* list = new qzListBox(run.panel, nullptr, nullptr, qzMULTIPLE, -1, -1, 150, 100, 3, fruit);
        CHECK(list->GetSelection() == -1);
        CHECK_FALSE(list->Selected(0));
        list->SetSelection(0, TRUE);
        list->SetSelection(2, TRUE);
        // Two entries are selected, and the answer is still -1: in this mode the selection has to
        // be asked for with GetSelections, which lists the indexes in ascending order.
        CHECK(list->GetSelection() == -1);
        int* chosen = nullptr;
        REQUIRE(list->GetSelections(&chosen) == 2);
        CHECK(chosen[0] == 0);
        CHECK(chosen[1] == 2);
        list->Deselect(0);
        CHECK_FALSE(list->Selected(0));
        CHECK(list->Selected(2));
        CHECK((GetWindowLongA(list->GetHWND(), GWL_STYLE) & LBS_MULTIPLESEL) != 0);
    }
    SUBCASE("extended mode without the style bits answers the native current entry")
    {
        qzListBox* list = new qzListBox(run.panel, nullptr, nullptr, qzEXTENDED, -1, -1, 150, 100, 3, fruit);
        CHECK((GetWindowLongA(list->GetHWND(), GWL_STYLE) & LBS_EXTENDEDSEL) != 0);
        list->SetSelection(1, TRUE);
        // The native current entry of a list with several selections is the one with the caret, so
        // the caret is put on entry 1 explicitly.
        SendMessageA(list->GetHWND(), LB_SETCARETINDEX, 1, 0);
        CHECK(list->GetSelection() == 1);
        // Setting the bit by hand changes the answer from 1 to -1 while the control stays as it
        // was. GetSelection thus depends on windowStyle and not just on the mode given at
        // creation.
        list->windowStyle |= qzLB_EXTENDED;
        CHECK(list->GetSelection() == -1);
    }
}

TEST_CASE("list box commands carry the first selected entry, or -1 and an empty text")
{
    Running run;
    heard.clear();
    qzListBox* list = new qzListBox(run.panel, Listen, nullptr, qzMULTIPLE, -1, -1, 150, 120);
    // The client data are small numbers cast to pointers. They are only compared and not followed,
    // so no storage has to be kept for them.
    list->Append("one", (char*)(intptr_t)11);
    list->Append("two", (char*)(intptr_t)22);
    list->Append("three", (char*)(intptr_t)33);
    CHECK(heard.empty());

    ClickEntry(list, 1);
    REQUIRE(heard.size() == 1);
    CHECK(heard[0].type == qzEVENT_TYPE_LISTBOX_COMMAND);
    CHECK(heard[0].number == 1);
    CHECK(heard[0].text == "two");
    CHECK(heard[0].data == 22);

    ClickEntry(list, 2);
    REQUIRE(heard.size() == 2);
    CHECK(heard[1].number == 1);  // the first selected, not the one clicked
    CHECK(heard[1].data == 22);

    // In a multiple selection list a click switches its entry. Entries 1 and 2 are selected by
    // now, so these two clicks leave first entry 2 alone and then nothing, which gives the fourth
    // command its -1.
    ClickEntry(list, 1);
    ClickEntry(list, 2);
    REQUIRE(heard.size() == 4);
    CHECK(heard[3].number == -1);
    // With nothing selected the text is an empty string and not null, so a callback can read it
    // without a check.
    CHECK(heard[3].hasText);
    CHECK(heard[3].text == "");

    SUBCASE("the programmatic command with the flag clear only deselects")
    {
        list->SetSelection(0, TRUE);
        // The log is cleared after the selection made by the program, so what follows counts only
        // what Command itself causes.
        heard.clear();
        qzCommandEvent off(qzEVENT_TYPE_LISTBOX_COMMAND);
        off.commandInt = 0;
        off.extraLong = 0;
        list->Command(off);
        CHECK_FALSE(list->Selected(0));
        CHECK(heard.empty());
        qzCommandEvent on(qzEVENT_TYPE_LISTBOX_COMMAND);
        on.commandInt = 2;
        on.extraLong = 1;
        list->Command(on);
        CHECK(list->Selected(2));
        CHECK(heard.size() == 1);
    }
}

TEST_CASE("a double click on a list box runs its command as the panel's default action")
{
    Running run;
    heard.clear();
    qzListBox* list = new qzListBox(run.panel, Listen, nullptr, qzSINGLE, -1, -1, 150, 100, 3, fruit);
    list->SetClientData(2, (char*)(intptr_t)7);
    // The event is built from the list's selection at the time of the notification, so entry 2 is
    // selected first. Its index, text and client data must all come back.
    list->SetSelection(2, TRUE);
    Notify(list, LBN_DBLCLK);
    Pump();
    REQUIRE(heard.size() == 1);
    CHECK(heard[0].type == qzEVENT_TYPE_LISTBOX_DCLICK_COMMAND);
    CHECK(heard[0].number == 2);
    CHECK(heard[0].text == "quince");
    CHECK(heard[0].data == 7);

    // With nothing selected the event says so and reads no entry.
    list->SetSelection(2, FALSE);
    Notify(list, LBN_DBLCLK);
    REQUIRE(heard.size() == 2);
    CHECK(heard[1].number == -1);
    CHECK(heard[1].data == 0);
}

TEST_CASE("list box entries: client data through SetString, insertion, deletion and bounds")
{
    Running run;
    qzListBox* list = new qzListBox(run.panel, nullptr, nullptr, qzSINGLE, -1, -1, 150, 100);
    list->Append("a", (char*)(intptr_t)1);
    list->Append("b", (char*)(intptr_t)2);
    list->Append("c", (char*)(intptr_t)3);
    list->SetSelection(1, TRUE);

    list->SetString(1, "B");
    CHECK(std::string(list->GetString(1)) == "B");
    // Changing the text must keep what belongs to the entry: its client data and, as the next
    // check shows, its being selected.
    CHECK(list->GetClientData(1) == (char*)(intptr_t)2);
    CHECK(list->GetSelection() == 1);
    list->SetString(2, "C");  // the last entry stays last
    CHECK(std::string(list->GetString(2)) == "C");
    CHECK(list->GetClientData(2) == (char*)(intptr_t)3);
    CHECK(list->Number() == 3);

    list->Delete(0);
    CHECK(list->Number() == 2);
    char* more[] = {(char*)"x", (char*)"y", (char*)"z"};
    // The deletion has left B and C. Inserting at 1 gives B, x, y, z, C, so x is found at 1, C at
    // 4, and index 5 is the first one past the end.
    CHECK(list->InsertItems(3, more, 1) == 3);
    CHECK(list->Number() == 5);
    CHECK(std::string(list->GetString(1)) == "x");
    CHECK(std::string(list->GetString(4)) == "C");
    CHECK(list->GetString(5) == nullptr);
    // An insertion past the end is refused and not counted.
    CHECK(list->InsertItems(2, more, 9) == 0);
    CHECK(list->Number() == 5);
    CHECK(list->GetString(-1) == nullptr);
    CHECK(list->FindString("y") == 2);
    CHECK(list->FindString("nothing") == -1);
    CHECK(list->SetFirstItem("nothing") < 0);
    CHECK(list->SetStringSelection("z"));
    CHECK(list->GetSelection() == 3);
    CHECK_FALSE(list->SetStringSelection("nothing"));
    CHECK(list->GetSelection() == 3);

    // Set replaces what was there: five entries before, and afterwards only the first two of the
    // three names, as the count says.
    list->Set(2, fruit);
    CHECK(list->Number() == 2);
    list->Clear();
    CHECK(list->Number() == 0);
    CHECK(list->GetString(0) == nullptr);
}

namespace {

// Stands before a control's procedure and refuses one message as a full control does.
UINT refusedMessage = 0;
// The procedure that was in place before, needed both for passing messages on and for putting it
// back. There is one variable for it, so only one refusal can be in force at a time.
WNDPROC refusingFrom = nullptr;
LRESULT CALLBACK Refusing(HWND window, UINT message, WPARAM first, LPARAM second)
{
    // The same value serves for list boxes and choices, because Windows gives LB_ERRSPACE and
    // CB_ERRSPACE the same number.
    if (message == refusedMessage)
        return LB_ERRSPACE;
    // The saved procedure must be called through CallWindowProc, since Windows may have returned a
    // handle here and not a real function address.
    return CallWindowProcA(refusingFrom, window, message, first, second);
}
// Puts the refusing procedure in front for as long as the object lives. The tests set its extent
// with a block of braces, so that the control works normally again at the closing one.
struct Refusal {
    HWND window;
    Refusal(HWND w, UINT message) : window(w)
    {
        refusedMessage = message;
        refusingFrom = (WNDPROC)SetWindowLongPtrA(w, GWLP_WNDPROC, (LONG_PTR)Refusing);
    }
    ~Refusal() { SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)refusingFrom); }
};

}  // namespace

TEST_CASE("an entry the control refuses is not counted: the count stays in step with the control")
{
    Running run;
    qzListBox* list = new qzListBox(run.panel, nullptr, nullptr, qzSINGLE, -1, -1, 150, 100);
    qzChoice* choice = new qzChoice(run.panel, nullptr, nullptr);
    list->Append("kept");
    choice->Append("kept");
    {
        Refusal full(list->GetHWND(), LB_ADDSTRING);
        list->Append("refused");
        list->Append("refused", (char*)(intptr_t)7);
        CHECK(list->Number() == 1);
        CHECK(list->GetString(1) == nullptr);
        // Set empties the list first and then has each of its three entries refused, so even
        // "kept" is gone and the count is 0, not 1 or 3.
        list->Set(3, fruit);
        CHECK(list->Number() == 0);
    }
    {
        Refusal full(choice->GetHWND(), CB_ADDSTRING);
        choice->Append("refused");
        CHECK(choice->noStrings == 1);
    }
    // The refusal is over, so the same call now counts all three entries. The one appended next
    // gets index 3, and its client data must be found there.
    list->Set(3, fruit);
    CHECK(list->Number() == 3);
    list->Append("more", (char*)(intptr_t)7);
    CHECK(list->Number() == 4);
    CHECK(list->GetClientData(3) == (char*)(intptr_t)7);
}

TEST_CASE("an entry longer than the shared text buffer is read back cut to fit")
{
    Running run;
    qzListBox* list = new qzListBox(run.panel, nullptr, nullptr);
    qzChoice* choice = new qzChoice(run.panel, nullptr, nullptr);
    std::string longText(3000, 'w');
    list->Append(longText.c_str());
    choice->Append(longText.c_str());
    char* got = list->GetString(0);
    REQUIRE(got);
    // One character of the buffer is taken by the closing zero, which leaves the size less one for
    // the text.
    CHECK(std::strlen(got) == qzSHARED_TEXT_BUFFER_SIZE - 1);
    got = choice->GetString(0);
    REQUIRE(got);
    CHECK(std::strlen(got) == qzSHARED_TEXT_BUFFER_SIZE - 1);
}

TEST_CASE("the horizontal extent follows the widest entry")
{
    Running run;
    qzListBox* list = new qzListBox(run.panel, nullptr, nullptr, qzSINGLE, -1, -1, 120, 100, 0, nullptr, qzHSCROLL);
    HWND h = list->GetHWND();
    HDC dc = GetDC(h);
    // A fresh DC measures with its default font. The list's own font has to be selected, or the
    // expected widths would not match those the list works out.
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(h, WM_GETFONT, 0, 0));
    auto needed = [&](const char* s) {
        SIZE e;
        GetTextExtentPoint32A(dc, s, (int)strlen(s), &e);
        TEXTMETRICA m;
        GetTextMetricsA(dc, &m);
        // The expected extent is the text's width plus one average character of the same font,
        // which leaves some room after the widest entry.
        return (int)(e.cx + m.tmAveCharWidth);
    };
    const char* wide = "a rather long entry that needs scrolling sideways";
    int wideExtent = needed(wide);
    int shortExtent = needed("tiny");
    SelectObject(dc, old);
    ReleaseDC(h, dc);

    list->Append("tiny");
    CHECK(list->GetHorizontalExtent() == shortExtent);
    list->Append(wide);
    CHECK(list->GetHorizontalExtent() == wideExtent);
    list->Append("short");
    // A shorter entry must not reduce the extent, which is a maximum over all the entries.
    CHECK(list->GetHorizontalExtent() == wideExtent);
    // Entry 1 is the widest, so deleting it means measuring the remaining ones again; keeping the
    // old maximum would leave the list scrolling over empty space.
    list->Delete(1);
    CHECK(list->GetHorizontalExtent() < wideExtent);
    list->Clear();
    CHECK(list->GetHorizontalExtent() == 0);

    // Without the style nothing is measured.
    qzListBox* plain = new qzListBox(run.panel, nullptr, nullptr);
    plain->Append(wide);
    CHECK(plain->GetHorizontalExtent() == 0);
}

TEST_CASE("list box geometry: defaults for empty sizes and the label beside or above")
{
    Running run;
    qzListBox* list = new qzListBox(run.panel, nullptr, nullptr, qzSINGLE, 10, 10, 150, 100);
    // A width and height of 0 are replaced by the defaults, 200 by 80, while the position is taken
    // as given.
    list->SetSize(20, 30, 0, 0, 3);
    int w, h, x, y;
    list->GetSize(&w, &h);
    list->GetPosition(&x, &y);
    CHECK(w == 200);
    CHECK(h == 80);
    CHECK(x == 20);
    CHECK(y == 30);

    qzListBox* beside = new qzListBox(run.panel, nullptr, "Names", qzSINGLE, 10, 150, 250, 100);
    RECT label = ChildRect(beside->GetLabelHWND());
    RECT box = ChildRect(beside->GetHWND());
    CHECK(label.left == 10);
    CHECK(box.top == 150);
    // The width given covers the label and the box together: 10 + 250 = 260 is the right side of
    // the box, and the label takes its share from the left.
    CHECK(box.right == 260);
    CHECK(box.left > label.right);
    beside->GetSize(&w, &h);
    CHECK(w == 250);
    CHECK(h == 100);
    CHECK(std::string(beside->GetLabel()) == "Names");

    // The label position is a setting of the panel and applies to items made from here on; the two
    // lists above keep their layout.
    run.panel->SetLabelPosition(qzVERTICAL);
    qzListBox* above = new qzListBox(run.panel, nullptr, "Names", qzSINGLE, 300, 150, 120, 100);
    label = ChildRect(above->GetLabelHWND());
    box = ChildRect(above->GetHWND());
    CHECK(box.left == 300);
    CHECK(box.top == label.bottom + 3);
    // The height takes in the label as well: 150 + 100 = 250 is the bottom of the box, which
    // begins 3 pixels below the label.
    CHECK(box.bottom == 250);
}

TEST_CASE("a new choice has no selection and sorts only what is appended later")
{
    Running run;
    heard.clear();
    qzChoice* choice = new qzChoice(run.panel, Listen, "Fruit", -1, -1, -1, -1, 3, fruit, qzCB_SORT);
    CHECK(choice->Number() == 3);
    CHECK(choice->GetSelection() == -1);
    CHECK(choice->GetStringSelection() == nullptr);
    CHECK(std::string(choice->GetString(0)) == "pear");
    CHECK(std::string(choice->GetString(2)) == "quince");
    choice->Append("aardvark");
    CHECK(choice->Number() == 4);
    // The entries given at creation keep their order, and the new one is sorted in ahead of them:
    // aardvark, pear, apple, quince. This moves "pear" from 0 to 1 and "quince" from 2 to 3.
    CHECK(choice->FindString("aardvark") == 0);
    CHECK(std::string(choice->GetString(1)) == "pear");
    CHECK(choice->GetString(-1) == nullptr);
    CHECK(choice->GetString(4) == nullptr);
    CHECK((GetWindowLongA(choice->GetHWND(), GWL_STYLE) & CBS_DROPDOWNLIST) != 0);

    CHECK(choice->SetStringSelection("quince"));
    CHECK(choice->GetSelection() == 3);
    CHECK_FALSE(choice->SetStringSelection("plum"));
    CHECK(choice->GetSelection() == 3);
    // Appending and selecting from the program send no command; only the notification below does.
    CHECK(heard.empty());

    // The user's choice reaches the callback with the index and a copy of the text.
    SendMessageA(choice->GetHWND(), CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL does not make the control notify its parent, so the message a user's choice
    // would cause is sent by hand.
    Notify(choice, CBN_SELCHANGE);
    REQUIRE(heard.size() == 1);
    CHECK(heard[0].type == qzEVENT_TYPE_CHOICE_COMMAND);
    CHECK(heard[0].number == 1);
    CHECK(heard[0].text == "pear");
    Notify(choice, CBN_DROPDOWN);
    CHECK(heard.size() == 1);

    choice->Clear();
    CHECK(choice->Number() == 0);
    CHECK(choice->GetSelection() == -1);
}

TEST_CASE("the choice's height covers its list: lines for up to 10 entries plus one")
{
    // The figures fit one and a half line heights for each line: 3 entries plus one give 4 * 24 =
    // 96, and 20 are cut to 10, which gives 11 * 24 = 264. With no entries the height is that of
    // ten lines, 10 * 24 = 240.
    CHECK(qzChoiceListHeight(3, 16) == 96);
    CHECK(qzChoiceListHeight(20, 16) == 264);
    CHECK(qzChoiceListHeight(10, 16) == 264);
    CHECK(qzChoiceListHeight(0, 16) == 240);
    CHECK(qzChoiceListHeight(1, 13) == 39);

    Running run;
    int lineHeight = 0;
    qzChoice* empty = new qzChoice(run.panel, nullptr, nullptr, 10, 10);
    qzGetCharSize(empty->GetHWND(), nullptr, &lineHeight, empty->GetButtonFont());
    REQUIRE(lineHeight > 0);
    // The height is read from the size the panel was told, because a closed drop-down's window
    // rectangle does not include its list.
    const Record* sized = Last("OnItemSize");
    REQUIRE(sized);
    CHECK(sized->item == empty);
    CHECK(sized->y == qzChoiceListHeight(0, lineHeight));
    // An empty choice is 100 wide when no width is given; the requested height is ignored.
    CHECK(Width(ChildRect(empty->GetHWND())) == 100);

    qzChoice* three = new qzChoice(run.panel, nullptr, nullptr, 10, 60, 120, 500, 3, fruit);
    // Fetched again, since the new choice has added records and the earlier pointer may no longer
    // be good.
    sized = Last("OnItemSize");
    CHECK(sized->item == three);
    CHECK(sized->y == qzChoiceListHeight(3, lineHeight));
    CHECK(Width(ChildRect(three->GetHWND())) == 120);

    // Without a width the widest entry decides.
    qzChoice* automatic = new qzChoice(run.panel, nullptr, nullptr, 10, 120, -1, -1, 3, fruit);
    float tw, th;
    automatic->GetTextExtent("quince", &tw, &th, nullptr, nullptr, automatic->GetButtonFont());
    int cB;
    qzGetCharSize(automatic->GetHWND(), &cB, nullptr, automatic->GetButtonFont());
    // The width is the widest entry's text plus five average characters. The sum is cut to a whole
    // number only at the end, because the text width is a float.
    CHECK(Width(ChildRect(automatic->GetHWND())) == (int)(tw + 5 * cB));
}

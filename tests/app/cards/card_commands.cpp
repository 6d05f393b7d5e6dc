// The card base's commands: the command names, linking to the selection, the link panel flag,
// and the dialogs that pick a link to delete and order a card's links.
#include "card_fixture.h"

#include "support/dialog_answerer.h"

using namespace cardtest;
using morvatest::DialogAnswerer;

namespace {

// EnumChildWindows callback; data points to the vector being filled. Returning TRUE keeps the
// enumeration going past the first match, and the comparison ignores case as window class names
// do.
BOOL CALLBACK NoteListBox(HWND child, LPARAM data)
{
    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "ListBox") == 0)
        ((std::vector<HWND>*)data)->push_back(child);
    return TRUE;
}

std::vector<HWND> ListBoxes(HWND dialog)
{
    std::vector<HWND> lists;
    // The enumeration is finished when the call returns, so handing it the address of a local is
    // sound. It also reaches list boxes nested in other child windows.
    EnumChildWindows(dialog, NoteListBox, (LPARAM)&lists);
    return lists;
}

// Records a message box once its text is in place and answers it with OK.
void AnswerBox(HWND dialog, std::vector<morvatest::SeenDialog>& dialogs)
{
    DialogAnswerer::DescribeWhenFilled(dialog, [&dialogs](HWND shown, const morvatest::SeenDialog& box) {
        // Overwrites the last record instead of adding one, so the caller must have pushed an
        // entry for this box first. The vector is held by reference and has to outlive the box.
        dialogs.back() = box;
        DialogAnswerer::Press(shown, IDOK);
    });
}

std::vector<std::string> Entries(HWND list)
{
    std::vector<std::string> out;
    int n = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char text[512] = "";
        SendMessageA(list, LB_GETTEXT, i, (LPARAM)text);
        out.push_back(text);
    }
    return out;
}

// Clicks an entry as the user would: select it and tell the dialog.
void Click(HWND dialog, HWND list, int index)
{
    // LB_SETCURSEL does not notify the parent, hence the LBN_SELCHANGE sent after it. The index
    // counts from zero.
    SendMessageA(list, LB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), (LPARAM)list);
}

void PressLabel(HWND dialog, const char* label)
{
    HWND button = DialogAnswerer::FindButton(dialog, label);
    REQUIRE(button);
    DialogAnswerer::Press(dialog, GetDlgCtrlID(button));
}

}  // namespace

TEST_CASE("command names and ids")
{
    // Pins the size of the table, so adding or removing a command means changing this number too.
    CHECK(CardCommandCount == 106);
    CHECK(CommandNameToId(nullptr) == 0);
    CHECK(CommandNameToId("cardquit") == 0);
    // Checking both directions for each row also proves names and ids unique: of two rows sharing
    // an id, one would get the other's name back.
    for (int i = 0; i < CardCommandCount; i++) {
        CAPTURE(CardCommandTable[i].name);
        CHECK(CommandNameToId(CardCommandTable[i].name) == CardCommandTable[i].id);
        CHECK(std::string(CommandIdToName(CardCommandTable[i].id)) == CardCommandTable[i].name);
    }
    CHECK(std::string(CommandIdToName(86)) == "CardEditFilename");
    // An id without a command gives null, so it is compared as a pointer and not turned into a
    // string.
    CHECK(CommandIdToName(1) == nullptr);
}

TEST_CASE_FIXTURE(Index, "commands sent to a card")
{
    TestCard* a = Card("A");
    TestCard* b = Card("B");
    CHECK(a->SendCommandString("NoSuchCommand") == 0);
    CHECK(a->SendCommandString(nullptr) == 0);

    // The card's own title pointer changes nothing.
    const char* own = a->GetTitle();
    a->SetTitle(own);
    // Compares pointers, not text: the title has to stay where it is when it is set to itself.
    CHECK(a->GetTitle() == own);
    a->SetTitle(nullptr);
    CHECK(std::string(a->GetTitle()) == "A");

    // Link to selection: nothing without one, else a link to the newest selected item.
    CHECK(a->SendCommand(82) == 1);
    CHECK(LinkList.Number() == 0);
    TestItem* target = Item(b, "target");
    SelectItem(target);
    CHECK(a->SendCommandString("CardLinkToSelection") == 1);
    REQUIRE(LinkList.Number() == 1);
    vkLink* link = (vkLink*)LinkList.First()->Data();
    CHECK(link->GetFromItem() == a->GetSpecialItem());
    CHECK(link->GetToItem() == target);
    CHECK(link->HasType("Default link"));
    CHECK(FindIndexObject(0, (int32_t)link->GetId()) == link);

    // Toggling the panel twice leaves it as it was, the index marked modified.
    int panel = a->displayLinkPanel;
    // Linking came before this, so the flag is cleared to make the check below depend on the
    // toggling alone.
    IndexModified = FALSE;
    a->SendCommand(93);
    CHECK(a->displayLinkPanel == !panel);
    a->SendCommand(93);
    CHECK(a->displayLinkPanel == panel);
    CHECK(IndexModified);

    // Selecting the card selects its special item alone.
    a->SendCommand(91);
    CHECK(GetSelectedItem() == a->GetSpecialItem());
    // The target selected earlier for the link has to be gone from the selection, which leaves one
    // item.
    CHECK(ItemSelection.Number() == 1);
    CHECK(std::string(a->statusText) == "Card selected");
}

TEST_CASE_FIXTURE(Index, "picking a link to delete lists every link from the card's side")
{
    TestCard* a = Card("Home");
    TestCard* b = Card("Away");
    TestItem* inner1 = Item(a, "one");
    TestItem* inner2 = Item(a, "two");
    Link(a->GetSpecialItem(), Item(b, "far"));
    Link(a->GetSpecialItem(), b->GetSpecialItem());
    vkLink* inner = Link(inner1, inner2);
    (void)inner;
    std::vector<std::string> seen;
    {
        // PickLinkToDelete does not return until its dialog is closed, so the answerer is in place
        // before the call. The block ends it before the next one is set up.
        DialogAnswerer answerer([&](HWND dialog) {
            std::vector<HWND> lists = ListBoxes(dialog);
            REQUIRE(lists.size() == 1);
            seen = Entries(lists[0]);
            PressLabel(dialog, "Cancel");
        });
        a->PickLinkToDelete();
        CHECK(answerer.Count() == 1);
    }
    // Three links make four rows: both ends of the inner link are items of this card, so it is
    // listed once for each end.
    CHECK(seen == std::vector<std::string>{"far (Away )", "Special (Away )", "one (Home )", "one (Home )"});
    CHECK(LinkList.Number() == 3);

    // Choosing the inner link deletes it.
    {
        DialogAnswerer answerer([&](HWND dialog) {
            // Row 2 is the first of the inner link's two rows. Choosing either end removes the
            // whole link, so 3 - 1 = 2 remain and its item has none.
            Click(dialog, ListBoxes(dialog)[0], 2);
            PressLabel(dialog, "OK");
        });
        a->PickLinkToDelete();
    }
    CHECK(LinkList.Number() == 2);
    CHECK(inner1->GetLinks()->Number() == 0);
}

TEST_CASE_FIXTURE(Index, "a link the user may not delete is refused")
{
    TestCard* a = Card("A");
    TestCard* b = Card("B");
    // Made first so that it is row 0, the one chosen below; the ordinary link after it shows that
    // nothing else is deleted either.
    Link(a->GetSpecialItem(), b->GetSpecialItem(), new FixedLink);
    Link(a->GetSpecialItem(), Item(b, "x"));
    std::vector<morvatest::SeenDialog> dialogs;
    {
        DialogAnswerer answerer([&](HWND dialog) {
            morvatest::SeenDialog d = DialogAnswerer::Describe(dialog);
            // Pushed before AnswerBox is called, which replaces this early description once the
            // box has its text.
            dialogs.push_back(d);
            if (d.caption == "Selection") {
                Click(dialog, ListBoxes(dialog)[0], 0);
                PressLabel(dialog, "OK");
            } else {
                AnswerBox(dialog, dialogs);
            }
        });
        a->PickLinkToDelete();
    }
    REQUIRE(dialogs.size() == 2);
    CHECK(dialogs[1].caption == "Warning");
    CHECK(dialogs[1].text.find("This link not user-deletable") != std::string::npos);
    CHECK(LinkList.Number() == 2);
}

TEST_CASE_FIXTURE(Index, "150 links are all offered")
{
    TestCard* a = Card("A");
    TestCard* b = Card("B");
    for (int i = 0; i < 150; i++)
        Link(a->GetSpecialItem(), b->GetSpecialItem());
    size_t offered = 0;
    DialogAnswerer answerer([&](HWND dialog) {
        offered = Entries(ListBoxes(dialog)[0]).size();
        PressLabel(dialog, "Cancel");
    });
    a->PickLinkToDelete();
    // All the links join the same two items, so the rows read alike; the count shows that they are
    // neither merged nor cut off.
    CHECK(offered == 150);
}

TEST_CASE_FIXTURE(Index, "ordering a card's links")
{
    TestCard* a = Card("A");
    TestCard* b = Card("B");
    TestCard* c = Card("C");
    Link(a->GetSpecialItem(), b->GetSpecialItem());
    TestItem* labelled = Item(c, "lbl");
    Link(a->GetSpecialItem(), labelled);
    Link(a->GetSpecialItem(), Item(a, "same card"));
    // A copy of the item pointers, so the later comparisons check identity and order, not labels.
    std::vector<vkItem*> before = Members<vkItem>(a->GetOrderedLinks());

    // A partial order is refused.
    std::vector<std::string> source;
    std::vector<morvatest::SeenDialog> dialogs;
    {
        DialogAnswerer answerer([&](HWND dialog) {
            morvatest::SeenDialog d = DialogAnswerer::Describe(dialog);
            dialogs.push_back(d);
            if (d.caption == "Order Items") {
                source = Entries(ListBoxes(dialog)[0]);
                // Moves only one of the two rows on offer, which makes the order incomplete when
                // OK is pressed.
                Click(dialog, ListBoxes(dialog)[0], 0);
                PressLabel(dialog, "OK");
            } else {
                AnswerBox(dialog, dialogs);
            }
        });
        a->SendCommandString("CardOrderLinks");
    }
    // The third link leads to an item of card A itself and is not offered, so ordering "all" means
    // these two.
    CHECK(source == std::vector<std::string>{"B: Special", "C: lbl"});
    REQUIRE(dialogs.size() == 2);
    CHECK(dialogs[1].text.find("You must order ALL the items!") != std::string::npos);
    CHECK(Members<vkItem>(a->GetOrderedLinks()) == before);

    // Cancel keeps the order too.
    {
        DialogAnswerer answerer([&](HWND dialog) {
            Click(dialog, ListBoxes(dialog)[0], 1);
            Click(dialog, ListBoxes(dialog)[0], 0);
            PressLabel(dialog, "Cancel");
        });
        a->OrderLinks();
    }
    CHECK(Members<vkItem>(a->GetOrderedLinks()) == before);

    // All in reverse order: the card's own destination is dropped, the rest reversed.
    IndexModified = FALSE;
    {
        DialogAnswerer answerer([&](HWND dialog) {
            // Taking row 1 first and then row 0 puts "C: lbl" ahead of "B: Special". Row 0 is "B:
            // Special" at the second click whether or not the first row has left the list.
            Click(dialog, ListBoxes(dialog)[0], 1);
            Click(dialog, ListBoxes(dialog)[0], 0);
            PressLabel(dialog, "OK");
        });
        a->OrderLinks();
    }
    CHECK(Members<vkItem>(a->GetOrderedLinks()) == std::vector<vkItem*>{labelled, b->GetSpecialItem()});
    CHECK(IndexModified);
}

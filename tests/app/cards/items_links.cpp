// Item selection, links between items, and the index clauses of cards, items and links.
#include "card_fixture.h"

#include "app/cards/MainFrame.h"
#include "foundation/qzProlog.h"

#include <functional>
#include <sstream>

using namespace cardtest;

namespace {

// Adds a real main frame with a one-field status line to the Index fixture, so that the text set
// by selecting and deselecting can be read back through Status().
struct WithMainFrame : Index {
    WithMainFrame()
    {
        MdiMode = 0;
        MainFrame = new vkMainFrame(nullptr, "Morva", 0, 0, 500, 300);
        MainFrame->CreateStatusLine(1, "status_line");
    }
    ~WithMainFrame()
    {
        // Deselecting writes to the status line, so it has to come before the frame is deleted.
        // The Index part of the fixture is torn down only after this body, when MainFrame is
        // already null.
        DeselectAllItems();
        delete MainFrame;
        MainFrame = nullptr;
    }
    std::string Status() const
    {
        qzStatusLinePeer* field = MainFrame->GetStatusWindow(0);
        // A missing field and a null text both read as an empty string, so a check against "" does
        // not tell them from a cleared line.
        return field && field->GetText() ? field->GetText() : "";
    }
};

// Lets fill add attributes to a fresh term and returns the term as written text, closing ".\n\n"
// included. The term is deleted before the return, so fill must not keep the pointer.
std::string Clause(const char* functor, std::function<void(PrologTerm*)> fill)
{
    PrologTerm* clause = new PrologTerm(functor);
    fill(clause);
    std::ostringstream out;
    clause->WriteClause(out);
    delete clause;
    return out.str();
}

}  // namespace

TEST_CASE_FIXTURE(WithMainFrame, "selecting and deselecting items sets the status line")
{
    TestCard* card = Card("Notes");
    TestItem* special = (TestItem*)card->GetSpecialItem();
    TestItem* plain = Item(card, "Paragraph");
    TestItem* empty = Item(card, "");

    SelectItem(special);
    // Selecting an item that is already selected must add neither a second list entry nor a second
    // event.
    SelectItem(special);
    CHECK(ItemSelection.Number() == 1);
    CHECK(events == std::vector<std::string>{"Special selected"});
    CHECK(Status() == "Current selection: Notes");

    // A second selection leaves the line alone; the most recent is first.
    SelectItem(plain);
    CHECK(Status() == "Current selection: Notes");
    CHECK(GetSelectedItem() == plain);

    // Deselecting empties it, and the card's own text when the special item goes.
    card->SetStatusText("Card selected");
    // This text shows which deselection clears the card's own status: it survives the plain item's
    // and goes with the special item's.
    DeselectItem(plain);
    CHECK(Status() == "");
    CHECK(std::string(card->statusText) == "Card selected");
    DeselectItem(special);
    CHECK(std::string(card->statusText) == "");
    // The item is no longer selected, so this call must add no event. The four counted below are
    // one for each real change: two selections and two deselections.
    DeselectItem(special);
    CHECK(events.back() == "Special deselected");
    CHECK(events.size() == 4);

    // An item with an empty label gives the card title alone, without empty parentheses.
    SelectItem(empty);
    CHECK(Status() == "Current selection: Notes");
    // The selection has to be emptied first, because a second selection would leave the status
    // line as it was.
    DeselectAllItems();
    SelectItem(plain);
    CHECK(Status() == "Current selection: Notes (Paragraph)");
    DeselectAllItems();
    CHECK(ItemSelection.Number() == 0);
    CHECK(Status() == "");
}

TEST_CASE_FIXTURE(Index, "the status text cuts the label at 100 characters and keeps a long title whole")
{
    // Only the label is limited: 100 of its 150 characters come through, while all 2000 of the
    // title must.
    std::string longTitle(2000, 't'), longLabel(150, 'l');
    TestCard* card = Card(longTitle.c_str());
    TestItem* item = Item(card, longLabel.c_str());
    char* text = SelectionStatusText(item);
    CHECK(std::string(text) == "Current selection: " + longTitle + " (" + std::string(100, 'l') + ")");
    // The caller owns the returned text and frees it with delete[].
    delete[] text;
}

TEST_CASE_FIXTURE(Index, "the selection iterator walks the selection newest first")
{
    ResetSelectionIterator();
    CHECK(GetNextSelectedItem() == nullptr);
    TestCard* card = Card("A");
    TestItem* one = Item(card, "one");
    TestItem* two = Item(card, "two");
    SelectItem(one);
    SelectItem(two);
    // The walk's position is kept between calls, so each new walk has to start with a reset.
    ResetSelectionIterator();
    CHECK(GetNextSelectedItem() == two);
    CHECK(GetNextSelectedItem() == one);
    CHECK(GetNextSelectedItem() == nullptr);

    // A deleted item leaves the selection.
    card->DeleteItem(two);
    CHECK(GetSelectedItem() == one);
}

TEST_CASE_FIXTURE(Index, "following a link shows the other end")
{
    TestCard* a = Card("A");
    TestCard* b = Card("B");
    TestItem* from = Item(a, "from");
    TestItem* to = Item(b, "to");
    // With no links yet, following does nothing and raises no event.
    FollowLinkFromItem(from);
    CHECK(events.empty());
    Link(from, to);
    // Connecting records events of its own; they are dropped so that the check below sees only the
    // display events.
    events.clear();
    FollowLinkFromItem(from);
    // A link can be followed against its direction too: from the "to" end it shows the "from"
    // item.
    FollowLinkFromItem(to);
    CHECK(events == std::vector<std::string>{"display to", "display from"});
}

TEST_CASE_FIXTURE(Index, "connecting fills both items' lists and the ordered links, then tells both items")
{
    TestCard* a = Card("A");
    TestCard* b = Card("B");
    TestItem* from = Item(a, "from");
    TestItem* to = Item(b, "to");
    vkLink* link = Link(from, to);
    CHECK(IndexModified);
    CHECK(Members<vkLink>(*to->GetLinks()) == std::vector<vkLink*>{link});
    CHECK(Members<vkLink>(*from->GetLinks()) == std::vector<vkLink*>{link});
    // The ordered links hold the item at the far end, not the link itself.
    CHECK(Members<vkItem>(a->GetOrderedLinks()) == std::vector<vkItem*>{to});
    CHECK(events == std::vector<std::string>{"from add link", "to add link"});
    // A link is entered under card id 0 and its own id, an item under its card's id and its own.
    CHECK(FindIndexObject(0, (int32_t)link->GetId()) == link);
    CHECK(MorvaFindObject((int32_t)a->GetId(), (int32_t)from->GetId(), 20) == from);

    events.clear();
    IndexModified = FALSE;
    // Read now, because DeleteLinks frees the link and the id is still needed to look up the old
    // key.
    long linkId = link->GetId();
    // Deleting from one end has to clear everything the link was entered in: the other item's
    // list, the card's ordered links, LinkList and the index table.
    from->DeleteLinks();
    CHECK(events == std::vector<std::string>{"delete link on B", "delete link on A", "from remove link", "to remove link"});
    CHECK(to->GetLinks()->Number() == 0);
    CHECK(a->GetOrderedLinks().Number() == 0);
    CHECK(LinkList.Number() == 0);
    CHECK(FindIndexObject(0, (int32_t)linkId) == nullptr);
    CHECK(IndexModified);
}

TEST_CASE_FIXTURE(Index, "a link from an item to itself and two links to one item")
{
    TestCard* a = Card("A");
    TestItem* self = Item(a, "self");
    Link(self, self);
    // The link is listed once for each end, so twice on the same item, while the ordered links
    // name the item once.
    CHECK(self->GetLinks()->Number() == 2);
    CHECK(a->GetOrderedLinks().Number() == 1);
    // The list holds the same link twice, yet the link may be freed only once and both entries
    // must go.
    self->DeleteLinks();
    CHECK(self->GetLinks()->Number() == 0);
    CHECK(a->GetOrderedLinks().Number() == 0);
    CHECK(LinkList.Number() == 0);

    TestCard* b = Card("B");
    TestItem* target = Item(b, "target");
    // Two links lead from items of card A to one target. When the first goes, the ordered links
    // must still name the target once, because the second link remains.
    vkLink* first = Link(a->GetSpecialItem(), target);
    Link(Item(a, "other"), target);
    first->Disconnect();
    delete first;
    CHECK(Members<vkItem>(a->GetOrderedLinks()) == std::vector<vkItem*>{target});
    CHECK(target->GetLinks()->Number() == 1);
}

TEST_CASE_FIXTURE(Index, "a link moved onto the special item at both ends")
{
    TestCard* a = Card("A");
    TestItem* self = Item(a, "self");
    vkItem* special = a->GetSpecialItem();
    vkLink* link = Link(self, self);
    // Both ends sit on the moved item, so both list entries move, and the card's ordered links
    // name the special item in place of the old one.
    MoveLinksToItem(self, special);
    CHECK(link->GetFromItem() == special);
    CHECK(link->GetToItem() == special);
    CHECK(self->GetLinks()->Number() == 0);
    CHECK(Members<vkLink>(*special->GetLinks()) == std::vector<vkLink*>{link, link});
    CHECK(Members<vkItem>(a->GetOrderedLinks()) == std::vector<vkItem*>{special});
    // The item goes without touching the link; the link's ends still hold it.
    delete self;
    special->DeleteLinks();
    CHECK(special->GetLinks()->Number() == 0);
    CHECK(a->GetOrderedLinks().Number() == 0);
    CHECK(LinkList.Number() == 0);
}

TEST_CASE_FIXTURE(Index, "deleting a card's special item leaves the card without one")
{
    TestCard* a = Card("A");
    vkItem* special = a->GetSpecialItem();
    REQUIRE(special);
    delete special;
    CHECK(a->GetSpecialItem() == nullptr);
    CHECK(a->GetItems()->Number() == 0);
    // Deleting the card afterwards touches no freed item.
    cards.erase(cards.begin());
    delete a;
    CHECK(CardList.Number() == 0);
}

TEST_CASE_FIXTURE(Index, "deleting a card deletes its items' links and leaves the index")
{
    TestCard* a = Card("A");
    TestCard* b = Card("B");
    Link(Item(a, "x"), Item(b, "y"));
    a->LinkToCard(b);
    CHECK(LinkList.Number() == 2);
    long aId = a->GetId();
    cards.erase(cards.begin());
    delete a;
    CHECK(LinkList.Number() == 0);
    // Item id -1 is the key of the card itself.
    CHECK(FindIndexObject((int32_t)aId, -1) == nullptr);
    CHECK(CardList.Member(a) == nullptr);
    // Card B lives on, so none of its items may still list a link whose other end was deleted with
    // A.
    for (qzNode* n = b->GetItems()->First(); n; n = n->Next())
        CHECK(((vkItem*)n->Data())->GetLinks()->Number() == 0);
}

TEST_CASE_FIXTURE(Index, "item clauses carry type and card only when they change")
{
    TestCard* a = Card("A");
    a->SetId(10);
    std::vector<vkItem*> items;
    for (int i = 0; i < 3; i++)
        items.push_back(Item(a, "i"));
    items.push_back(Item(a, "h", "Hypertext item"));
    items[1]->SetKind("note");
    for (int i = 0; i < 4; i++)
        items[i]->id = 20 + i;
    // The writer remembers the last type and card across items. Forgetting them makes the first
    // clause write both, whatever was written before.
    vkItem::ResetPrologWriting();
    std::string written;
    for (vkItem* item : items)
        written += Clause("item", [&](PrologTerm* c) { item->WritePrologAttributes(c); });
    // Item 20 writes type and card, 21 and 22 repeat neither, and 23 writes only its new type. A
    // clause therefore depends on those before it, and their order matters.
    CHECK(written == "item(id = 20,\n  type = \"Default item\",\n  card = 10).\n\n"
                     "item(id = 21,\n  kind = \"note\").\n\n"
                     "item(id = 22).\n\n"
                     "item(id = 23,\n  type = \"Hypertext item\").\n\n");
}

TEST_CASE_FIXTURE(Index, "link clauses and card clauses")
{
    TestCard* a = Card("A");
    TestCard* b = Card("B");
    a->id = 1;
    b->id = 2;
    a->GetSpecialItem()->id = 3;
    b->GetSpecialItem()->id = 4;
    vkLink* link = Link(a->GetSpecialItem(), b->GetSpecialItem());
    link->id = 5;
    // Name and kind are left out while unset; once set, they follow at the end of the clause.
    CHECK(Clause("link", [&](PrologTerm* c) { link->WritePrologAttributes(c); }) ==
          "link(id = 5,\n  type = \"Default link\",\n  to_card = 2,\n  from_card = 1,\n  to_item = 4,\n  from_item = 3).\n\n");
    link->SetName("see");
    link->SetKind("ref");
    CHECK(Clause("link", [&](PrologTerm* c) { link->WritePrologAttributes(c); }).find("name = \"see\",\n  kind = \"ref\")") !=
          std::string::npos);

    b->displayLinkPanel = 0;
    b->showToolBar = 1;
    CHECK(Clause("card", [&](PrologTerm* c) { b->WritePrologAttributes(c); }) ==
          "card(id = 2,\n  type = \"Text card\",\n  title = \"B\",\n  special_item = 4,\n  display_link_panel = 0,\n"
          "  show_toolbar = 1,\n  x = 50,\n  y = 50,\n  width = 600,\n  height = 400).\n\n");
    a->SetFilename("a.txt");
    std::string withLinks = Clause("card", [&](PrologTerm* c) { a->WritePrologAttributes(c); });
    CHECK(withLinks.find("filename = \"a.txt\"") != std::string::npos);
    // The list gives the id of the item at the far end, B's special item 4. B itself, where the
    // link arrives, writes no sorted_items above.
    CHECK(withLinks.find("sorted_items = [4]") != std::string::npos);
}

TEST_CASE_FIXTURE(Index, "reading clauses keeps defaults and raises the id counter")
{
    PrologTerm* clause = new PrologTerm("card");
    clause->AddAttributeValue("id", 900000L);
    clause->AddAttributeValue("x", 7);
    TestCard* card = new TestCard("Kept");
    cards.push_back(card);
    card->ReadPrologAttributes(clause);
    delete clause;
    // The clause gives only id and x, so title and y must keep the values the card had before
    // reading.
    CHECK(std::string(card->GetTitle()) == "Kept");
    CHECK(card->x == 7);
    CHECK(card->y == 50);
    CHECK(FindIndexObject(900000, -1) == card);
    // New ids must lie above every id read, or a new object could take a loaded one's key. The ids
    // here rise from 900000 to 950000 to 990000, so each check proves that its own read raised the
    // counter.
    CHECK(qzNewId() > 900000);

    PrologTerm* itemClause = new PrologTerm("item");
    itemClause->AddAttributeValue("id", 950000L);
    itemClause->AddAttributeValueString("kind", "k");
    TestItem* item = new TestItem;
    // The clause names no card, so the card is set before reading; its id is half of the key the
    // item is looked up by below.
    item->card = card;
    card->AddItem(item);
    item->ReadPrologAttributes(itemClause);
    delete itemClause;
    CHECK(FindIndexObject(900000, 950000) == item);
    CHECK(item->HasKind("k"));
    CHECK(!item->HasType(nullptr));
    CHECK(qzNewId() > 950000);

    PrologTerm* linkClause = new PrologTerm("link");
    linkClause->AddAttributeValue("id", 990000L);
    vkLink* link = new vkLink;
    link->ReadPrologAttributes(linkClause);
    delete linkClause;
    CHECK(FindIndexObject(0, 990000) == link);
    CHECK(link->GetName() == nullptr);
    CHECK(qzNewId() > 990000);
    delete link;
}

TEST_CASE_FIXTURE(Index, "a deleted item leaves its card's list once, also one that names no card")
{
    TestCard* card = Card("A");
    TestItem* one = Item(card, "one");
    TestItem* two = Item(card, "two");
    TestItem* three = Item(card, "three");
    // Counted rather than taken as three, because the list also holds the card's special item.
    int before = card->GetItems()->Number();
    card->DeleteItem(two);
    CHECK(card->GetItems()->Number() == before - 1);
    CHECK(card->GetItems()->Member(one));
    CHECK(card->GetItems()->Member(three));
    // An item in the list whose card was never set still goes from it.
    three->card = nullptr;
    card->DeleteItem(three);
    CHECK(card->GetItems()->Number() == before - 2);
    CHECK_FALSE(card->GetItems()->Member(three));
    // An item not in the card's list is left alone.
    TestCard* other = Card("B");
    TestItem* stranger = Item(other, "stranger");
    card->DeleteItem(stranger);
    CHECK(other->GetItems()->Member(stranger));
    // An item is listed on one card only, which deletes it once; deleted itself, it leaves that
    // card's list also when it names no card.
    card->AddItem(stranger);
    // The item is still on card B, so adding it here must have been refused.
    CHECK_FALSE(card->GetItems()->Member(stranger));
    stranger->card = nullptr;
    int others = other->GetItems()->Number();
    delete stranger;
    CHECK(other->GetItems()->Number() == others - 1);
}

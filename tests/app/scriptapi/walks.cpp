// The "first"/"next" walks over cards, items and links: one cursor per family, kept between
// calls, with the ids of items and links taken at "first". Error lines open the development
// window (a qzFrame).
#include "script_api_fixture.h"

using apitest::Scripts;

namespace {

std::string Ids(std::initializer_list<long> ids)
{
    std::string text;
    for (long id : ids)
        text += " " + std::to_string(id);
    return text;
}

vkItem* AddItem(vkCard* card, const char* label)
{
    vkItem* item = (vkItem*)CreateItemByTypeName("Default item");
    item->card = card;
    item->SetLabel(label);
    item->SetId(qzNewId());
    card->AddItem(item);
    return item;
}

}  // namespace

// First in this file: the program has made no card walk yet.
TEST_CASE("card walk: next before any first gives -1 without a line")
{
    Scripts scripts;
    scripts.Integer("(card-create 0 \"Text card\" 1)");
    CHECK(scripts.Integer("(morva-get-next-card)") == -1);
    CHECK(scripts.Integer("(get-next-card)") == -1);
    CHECK(apitest::Console().empty());
}

TEST_CASE("card walk: every card in list order, then -1 again and again; a deleted cursor card is reported")
{
    Scripts scripts;
    scripts.Load("walks.clp");
    CHECK(scripts.Integer("(morva-get-first-card)") == -1);
    long a = scripts.Integer("(card-create 0 \"Text card\" 1)");
    long b = scripts.Integer("(card-create 0 \"Hypertext card\" 1)");
    long c = scripts.Integer("(card-create 0 \"Media card\" 1)");
    CHECK(scripts.Text("(all-cards)") == Ids({a, b, c}));
    CHECK(scripts.Integer("(morva-get-next-card)") == -1);
    CHECK(scripts.Integer("(morva-get-next-card)") == -1);

    // The cursor stands on b when b goes.
    CHECK(scripts.Integer("(get-first-card)") == a);
    CHECK(scripts.Integer("(get-next-card)") == b);
    CHECK(scripts.Integer("(card-delete " + scripts.Str(b) + " 0)") == 1);
    CHECK(scripts.Integer("(morva-get-next-card)") == -1);
    CHECK(scripts.TakeConsole() == "Error in MorvaGetNextCard: a card was deleted before get-next-card was called.\n");
    // The cursor stays where it was: the same again, until a first starts anew.
    CHECK(scripts.Integer("(morva-get-next-card)") == -1);
    CHECK(scripts.TakeConsole() == "Error in MorvaGetNextCard: a card was deleted before get-next-card was called.\n");
    CHECK(scripts.Text("(all-cards)") == Ids({a, c}));
    CHECK(apitest::Console() == "");
}

TEST_CASE("item walk: first on A then on B, next gives B's second item; -1 after the end, again and again")
{
    Scripts scripts;
    scripts.Load("walks.clp");
    long a = scripts.Integer("(card-create 0 \"Text card\" 1)");
    long b = scripts.Integer("(card-create 0 \"Text card\" 1)");
    vkCard* cardA = scripts.Card(a);
    vkCard* cardB = scripts.Card(b);
    long specialA = cardA->GetSpecialItem()->GetId();
    long specialB = cardB->GetSpecialItem()->GetId();

    // A new card holds its special item alone.
    CHECK(scripts.Integer("(card-get-first-item " + scripts.Str(a) + ")") == specialA);
    CHECK(scripts.Integer("(card-get-next-item)") == -1);

    vkItem* a1 = AddItem(cardA, "a1");
    vkItem* b1 = AddItem(cardB, "b1");
    AddItem(cardB, "b2");
    CHECK(scripts.Integer("(card-get-first-item " + scripts.Str(a) + ")") == specialA);
    CHECK(scripts.Integer("(get-first-card-item " + scripts.Str(b) + ")") == specialB);
    CHECK(scripts.Integer("(card-get-next-item)") == b1->GetId());
    scripts.Integer("(card-get-next-item)");
    for (int i = 0; i < 3; i++)
        CHECK(scripts.Integer("(get-next-card-item)") == -1);

    // A first on a card that is not found leaves the walk under way alone.
    CHECK(scripts.Integer("(card-get-first-item " + scripts.Str(a) + ")") == specialA);
    CHECK(scripts.Integer("(card-get-first-item 999999)") == -1);
    CHECK(scripts.TakeConsole() == "Error in MorvaCardGetFirstItem: could not find card 999999\n");
    CHECK(scripts.Integer("(card-get-next-item)") == a1->GetId());

    // An item deleted during the walk is still handed out; it is no longer found.
    long a2 = AddItem(cardA, "a2")->GetId();
    CHECK(scripts.Integer("(card-get-first-item " + scripts.Str(a) + ")") == specialA);
    cardA->DeleteItem(a1);
    long handedOut = scripts.Integer("(card-get-next-item)");
    CHECK(handedOut != a2);
    CHECK(scripts.Integer("(object-is-valid " + scripts.Str(a) + " " + scripts.Str(handedOut) + ")") == 0);
    CHECK(scripts.Text("(item-get-type " + scripts.Str(a) + " " + scripts.Str(handedOut) + ")") == "");
    CHECK(scripts.TakeConsole() == "Error in MorvaItemGetType: could not find item " + scripts.Str(handedOut) + "\n");
    CHECK(scripts.Integer("(card-get-next-item)") == a2);
    CHECK(scripts.Integer("(card-get-next-item)") == -1);
    CHECK(scripts.Text("(all-items " + scripts.Str(a) + ")") == Ids({specialA, a2}));
}

TEST_CASE("link walk: the links of an item in its list's order; walks of another family do not disturb it")
{
    Scripts scripts;
    scripts.Load("walks.clp");
    long a = scripts.Integer("(card-create 0 \"Text card\" 1)");
    long b = scripts.Integer("(card-create 0 \"Media card\" 1)");
    long c = scripts.Integer("(card-create 0 \"Hypertext card\" 1)");
    long ab = scripts.Integer("(link-cards " + scripts.Str(a) + " " + scripts.Str(b) + ")");
    long ac = scripts.Integer("(link-cards " + scripts.Str(a) + " " + scripts.Str(c) + ")");
    REQUIRE(ab > 0);
    REQUIRE(ac > 0);
    std::string special = scripts.Str(scripts.Card(a)->GetSpecialItem()->GetId());
    CHECK(scripts.Text("(all-links " + scripts.Str(a) + " " + special + ")") == Ids({ab, ac}));
    CHECK(scripts.Text("(link-types " + scripts.Str(a) + " " + special + ")") == "|Default link|Default link");
    CHECK(scripts.Integer("(item-get-next-link)") == -1);
    CHECK(scripts.Integer("(item-get-first-link " + scripts.Str(a) + " 424242)") == -1);
    CHECK(scripts.TakeConsole() == "Error in MorvaItemGetFirstLink: could not find item 424242\n");
}

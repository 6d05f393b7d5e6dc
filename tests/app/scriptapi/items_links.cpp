// Items and links by script: going to an item, linking cards and items, the ends, types and
// kinds of links and items, on real cards in card frames (qzFrame).
#include "script_api_fixture.h"

using apitest::FrameWindow;
using apitest::Scripts;

// Function names are deliberately mixed, link-get-item-from beside get-link-to and
// link-get-card-from beside get-link-card-to, so both word orders have to stay callable from
// scripts.
TEST_CASE("link-cards: the link starts at the from card's special item and ends at the other's")
{
    Scripts scripts;
    long a = scripts.Integer("(card-create 0 \"Text card\" 1)");
    long b = scripts.Integer("(card-create 0 \"Hypertext card\" 1)");
    std::string from = scripts.Str(a), to = scripts.Str(b);
    long link = scripts.Integer("(link-cards " + from + " " + to + ")");
    // The id is spliced into the calls below, so a failed link, which answers -1, has to stop the
    // test here.
    REQUIRE(link > 0);
    std::string l = scripts.Str(link);
    CHECK(scripts.Integer("(link-get-item-from " + l + ")") == scripts.Integer("(card-get-special-item " + from + ")"));
    CHECK(scripts.Integer("(get-link-to " + l + ")") == scripts.Integer("(get-card-special-item " + to + ")"));
    CHECK(scripts.Integer("(link-get-card-from " + l + ")") == a);
    CHECK(scripts.Integer("(get-link-card-to " + l + ")") == b);
    CHECK(scripts.Text("(link-get-type " + l + ")") == "Default link");
    // Kind and type are separate: a new link already has its type's name but an empty kind until
    // link-set-kind gives it one.
    CHECK(scripts.Text("(link-get-kind " + l + ")") == "");
    CHECK(scripts.Integer("(link-set-kind " + l + " \"see also\")") == 1);
    CHECK(scripts.Text("(get-link-kind " + l + ")") == "see also");
    CHECK(apitest::Console().empty());

    // Missing ends: the fixed line and -1.
    CHECK(scripts.Integer("(link-cards " + from + " 999999)") == -1);
    CHECK(scripts.TakeConsole() == "Error in MorvaLinkCards: could not find one or both cards to link.\n");
    // The one link is the successful one made above. A call with a missing end must leave nothing
    // behind on the from card's special item, which would make this 2.
    CHECK(scripts.Card(a)->GetSpecialItem()->GetLinks()->Number() == 1);
}

TEST_CASE("link-items and the kinds of items")
{
    Scripts scripts;
    long a = scripts.Integer("(card-create 0 \"Text card\" 1)");
    long b = scripts.Integer("(card-create 0 \"Text card\" 1)");
    // The item is built by hand: it gets its card and its id, then joins the card's items. The id
    // has to be set before it is read into toItem below, and script calls look the item up through
    // its card.
    vkItem* item = (vkItem*)CreateItemByTypeName("Default item");
    item->card = scripts.Card(b);
    item->SetId(qzNewId());
    scripts.Card(b)->AddItem(item);
    std::string fromCard = scripts.Str(a), toCard = scripts.Str(b), toItem = scripts.Str(item->GetId());
    std::string fromItem = scripts.Str(scripts.Card(a)->GetSpecialItem()->GetId());

    long link = scripts.Integer("(link-items " + fromCard + " " + fromItem + " " + toCard + " " + toItem + ")");
    REQUIRE(link > 0);
    CHECK(scripts.Integer("(link-get-item-to " + scripts.Str(link) + ")") == item->GetId());
    // The link also has to be listed at its receiving end, not just know the item it points to.
    CHECK(item->GetLinks()->Number() == 1);

    CHECK(scripts.Text("(item-get-type " + toCard + " " + toItem + ")") == "Default item");
    CHECK(scripts.Text("(get-item-type " + fromCard + " " + fromItem + ")") == "Default item");
    CHECK(scripts.Integer("(item-set-kind " + toCard + " " + toItem + " \"note\")") == 1);
    CHECK(scripts.Text("(item-get-kind " + toCard + " " + toItem + ")") == "note");
    CHECK(apitest::Console().empty());
    // An argument that is not a text clears the kind (the engine reports the argument itself).
    CHECK(scripts.ValueOf("(item-set-kind " + toCard + " " + toItem + " 5)").integer == 1);
    CHECK(scripts.Text("(get-item-kind " + toCard + " " + toItem + ")") == "");
    // Drops the engine's report about the argument 5, so that the exact comparison below sees just
    // the line from link-items.
    scripts.TakeConsole();

    // An item of another card is no item of this one.
    CHECK(scripts.Integer("(link-items " + fromCard + " " + toItem + " " + toCard + " " + toItem + ")") == -1);
    // The to end is valid here. The from end alone fails, because toItem belongs to card b but is
    // asked of card a, and one bad end is enough for this shared message.
    CHECK(scripts.TakeConsole() == "Error in MorvaLinkItems: could not find one or both items to link.\n");
}

TEST_CASE("item-goto: -1 shows the card at its special item; another card's item is not found")
{
    Scripts scripts;
    vkCard* card = CreateNewCard("Text card");
    vkCard* other = CreateNewCard("Text card");
    REQUIRE(card);
    REQUIRE(other);
    std::string id = scripts.Str(card->GetId());
    CHECK(scripts.Integer("(item-goto " + id + " -1)") == 1);
    REQUIRE(FrameWindow(card));
    CHECK(IsWindowVisible(FrameWindow(card)));
    // Windows counts a minimized window as visible too, so the check above would pass for an
    // iconized frame. This one tells the default apart from the call with a trailing 1 below.
    CHECK_FALSE(IsIconic(FrameWindow(card)));
    CHECK(apitest::Console().empty());

    // The item exists, so the failure comes from pairing it with the wrong card and not from an
    // unknown id.
    std::string foreign = scripts.Str(other->GetSpecialItem()->GetId());
    CHECK(scripts.Integer("(goto-item " + id + " " + foreign + ")") == 0);
    CHECK(scripts.TakeConsole() == "Error in MorvaItemGoto: could not find card or item.\n");
    CHECK(scripts.Integer("(card-goto 999999 -1)") == 0);
    CHECK(scripts.TakeConsole() == "Error in MorvaItemGoto: could not find card or item.\n");
    // The refused call must not open the card that really owns the item. It also shows that the
    // frame found further down is made by the iconizing call itself.
    CHECK(other->GetFrame() == nullptr);
    // Iconized when asked.
    CHECK(scripts.Integer("(item-goto " + scripts.Str(other->GetId()) + " " + foreign + " 1)") == 1);
    REQUIRE(FrameWindow(other));
    CHECK(IsIconic(FrameWindow(other)));
}

TEST_CASE("links by id: a missing link writes the link line; link-get-card-from names the script function")
{
    Scripts scripts;
    // One row per function: the call, its failure value and the exact console line. Functions that
    // answer an id fail with -1, while link-set-kind, which answers success or not, fails with 0.
    struct Case {
        const char* call;
        long integer;  // for the integer functions
        const char* line;
    };
    const Case cases[] = {
        {"(link-get-item-from 4711)", -1, "Error in MorvaLinkGetItemFrom: could not find link 4711\n"},
        {"(link-get-item-to 4711)", -1, "Error in MorvaLinkGetItemTo: could not find link 4711\n"},
        {"(link-get-card-from 4711)", -1, "Error in get-link-card-from: could not find link 4711\n"},
        {"(link-get-card-to 4711)", -1, "Error in MorvaLinkGetCardTo: could not find link 4711\n"},
        {"(link-set-kind 4711 \"x\")", 0, "Error in MorvaLinkSetKind: could not find link 4711\n"},
        {"(card-get-special-item 4711)", -1, "Error in MorvaCardGetSpecialItem: could not find card 4711\n"},
    };
    for (const Case& c : cases) {
        INFO(c.call);
        CHECK(scripts.Integer(c.call) == c.integer);
        // Taking the console on each pass leaves it empty for the next row, so every comparison
        // sees one line.
        CHECK(scripts.TakeConsole() == c.line);
    }
    // Text functions fail with an empty string. An existing link without a kind answers the same,
    // so the console line is what tells the two apart.
    CHECK(scripts.Text("(link-get-type 4711)") == "");
    CHECK(scripts.TakeConsole() == "Error in MorvaLinkGetType: could not find link 4711\n");
    // A card's id is no link id.
    long card = scripts.Integer("(card-create 0 \"Text card\" 1)");
    CHECK(scripts.Text("(link-get-kind " + scripts.Str(card) + ")") == "");
    CHECK(scripts.TakeConsole() == "Error in MorvaLinkGetKind: could not find link " + scripts.Str(card) + "\n");
}

// The hypertext card: its items made and dropped as the file's blocks come and go, the links of
// the index section, the block clicks with their handlers, clearing blocks, the menus, the
// options, the saves and the index clause.
#include "hypertext_card_fixture.h"

#include "foundation/qzProlog.h"
#include "graphics/qzCanvasDC.h"
#include "windows/qzMenu.h"

using namespace hypercard;

namespace {

// Fails the test at once when the block has no item, so callers may dereference the result. A
// check that an item is absent has to call FindItemByBlock itself, as the clearing tests do.
vkHyperTextItem* ItemOf(vkHyperTextCard* card, long block)
{
    vkHyperTextItem* item = card->FindItemByBlock(block);
    REQUIRE(item != nullptr);
    return item;
}

// Reads the bar of the card's frame, so the card must be shown first. A frame without a menu bar
// gives an empty list.
std::vector<std::string> MenuTitles(vkHyperTextCard* card)
{
    return cardstest::MenuTitles(card->GetFrame()->GetMenuBar());
}

std::vector<std::pair<std::string, long>> MenuEntries(vkHyperTextCard* card, const char* title)
{
    return cardstest::MenuEntries(card->GetFrame()->GetMenuBar(), title);
}

}  // namespace

TEST_CASE_FIXTURE(Cards, "loading gives every block one item, once; the index section links blocks, once")
{
    vkHyperTextCard* card = Shown(File("load.hyp"));
    CHECK(seen.empty());
    CHECK(Blocks(card) == std::vector<int>{11, 12, 13, 14});
    CHECK(ItemBlocks(card) == std::vector<long>{11, 12, 13, 14});
    // Each item must be reachable two ways: from the card by its block number, and from the index
    // by the pair of card id and item id.
    for (long block : {11L, 12L, 13L, 14L}) {
        vkHyperTextItem* item = ItemOf(card, block);
        CHECK(std::string(item->GetTypeName()) == "Hypertext item");
        CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)item->GetId()) == item);
    }
    CHECK(LinksOf(ItemOf(card, 12)) == std::vector<std::string>{"A hypertext card:12 -> A hypertext card:13"});

    // Loading again makes neither items nor links anew.
    card->LoadFile(0);
    // A second load of the unchanged file has to match blocks to the items they already have. The
    // link 12 -> 13 is counted at both its ends, so a duplicate would show as 2 on either item.
    CHECK(ItemBlocks(card) == std::vector<long>{11, 12, 13, 14});
    CHECK(LinksOf(ItemOf(card, 12)).size() == 1);
    CHECK(LinksOf(ItemOf(card, 13)).size() == 1);
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "an item whose block left the file hands its links to the special item and goes")
{
    std::string path = File("vanish.hyp");
    vkHyperTextCard* card = Shown(path);
    vkCard* other = Other();
    vkHyperTextItem* gone = ItemOf(card, 13);
    // One link in each direction, so that the reload has to move a start as well as an end.
    gone->LinkToItem(other->GetSpecialItem());
    other->GetSpecialItem()->LinkToItem(gone);
    // Making the links may already have marked the index; clearing the flag here lets the later
    // check show that the reload itself sets it.
    IndexModified = FALSE;

    // The new text keeps blocks 11 and 12 only. Item 13 has links to hand over, while item 14
    // simply has to go.
    File("vanish.hyp", "\\hy-5{11}{Title}\r\nIntro \\hy-2{12}{first} and second.\r\n");
    // The item behind "gone" is dropped by this load, so the pointer must not be used from here
    // on.
    card->LoadFile(0);
    CHECK(ItemBlocks(card) == std::vector<long>{11, 12});
    CHECK(IndexModified);
    // The index section's link from 12 lost its end too.
    CHECK(LinksOf(card->GetSpecialItem()) == std::vector<std::string>{"A hypertext card:12 -> A hypertext card:special",
                                                                      "A hypertext card:special -> Other:special",
                                                                      "Other:special -> A hypertext card:special"});
    CHECK(LinksOf(ItemOf(card, 12)) == std::vector<std::string>{"A hypertext card:12 -> A hypertext card:special"});
    // Both links between the cards survive with their directions kept; just the end that was item
    // 13 is now the special item.
    CHECK(LinksOf(other->GetSpecialItem()) ==
          std::vector<std::string>{"A hypertext card:special -> Other:special", "Other:special -> A hypertext card:special"});
    // The ordered links of each card name the moved end.
    CHECK(other->GetOrderedLinks().First()->Data() == card->GetSpecialItem());
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "a missing file is reported once and leaves the card empty; a type that is not loaded draws with the defaults")
{
    vkHyperTextCard* card = Shown("nowhere.hyp", "Unknown type");
    CHECK(seen == std::vector<std::string>{"Morva Error: Hypertext file nowhere.hyp not found!"});
    CHECK(ItemBlocks(card).empty());
    // No definition is found for the unknown type name, so card and window must both fall back to
    // the same default mapping rather than to a null one.
    CHECK(card->GetDefinition() == nullptr);
    CHECK(card->GetMapping() == DefaultHypertextMapping());
    CHECK(card->Window()->GetMapping() == DefaultHypertextMapping());
    card->Quit(2);

    vkHyperTextCard* typed = Shown();
    CHECK(typed->GetDefinition() == notes);
    // With a loaded type the window draws with the block types of the definition itself, compared
    // here by what the getters return.
    CHECK(typed->Window()->GetMapping() == notes->GetBlockTypes());
    typed->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "the edit level decides whether the window is editable and which menus show")
{
    struct Case {
        int level;
        bool editable;
        std::vector<std::string> menus;
    };
    // Levels 1 and 2 differ in editability alone, levels 2 and 3 in the Edit and Style menus
    // alone, so a mix-up of the two thresholds shows up in one of the checks.
    const Case cases[] = {
        {1, false, {"&File", "&Goto", "&Tools", "&Hyperlinks", "&Help"}},
        {2, true, {"&File", "&Goto", "&Tools", "&Hyperlinks", "&Help"}},
        {3, true, {"&File", "&Goto", "&Edit", "&Style", "&Tools", "&Hyperlinks", "&Help"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.level);
        // Set before the card is shown, because the window and the menu bar are checked as they
        // were built for that level.
        EditLevel = c.level;
        vkHyperTextCard* card = Shown();
        CHECK(bool(card->Window()->IsEditable()) == c.editable);
        CHECK(MenuTitles(card) == c.menus);
        card->Quit(2);
    }
    // Without a custom menu the type has no menu of its own.
    vkHyperTextCard* plain = Shown("", "");
    // EditLevel is still 3 from the last case, so Edit and Style are expected here and only the
    // Tools menu is missing.
    CHECK(MenuTitles(plain) == std::vector<std::string>{"&File", "&Goto", "&Edit", "&Style", "&Hyperlinks", "&Help"});
    plain->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Style entries: types below 50 at 450 on, the others past the fixed ranges; both apply")
{
    vkHyperTextCard* card = Shown(File("style.hyp"));
    auto entries = MenuEntries(card, "&Style");
    // Stops the test on a wrong count, since the fixed indexes up to 14 below would otherwise read
    // past the end.
    REQUIRE(entries.size() == 15);
    // The id is 450 plus the block type: type 1 gives 451 and type 12 gives 462.
    CHECK(entries[0] == std::make_pair(std::string("&Normal text"), 451L));
    CHECK(entries[12] == std::make_pair(std::string("&Small text"), 462L));
    CHECK(entries[14].first == "&Extra");
    // The id of a type above the low range is not derived from its number, so it is taken from the
    // menu and sent back later; the block then gets type 10000.
    long extra = entries[14].second;
    CHECK(extra >= vkHT_MORE_IDS);

    // A block marked by dragging has no item until it gets a type.
    vkHyperTextCardWindow* window = card->Window();
    REQUIRE(window->AddBlock(0, 2, 3, 2, qzRESERVED_BLOCK_TYPE, 500000));
    // Two blocks are selected, one without an item and one with, to show that a single style
    // command works on the whole selection.
    window->SelectBlock(500000, TRUE);
    window->SelectBlock(12, TRUE);
    card->SendCommand(462);
    // Command 462 stands for type 462 - 450 = 12. That block 12 also ends up with type 12 is a
    // coincidence of numbers.
    CHECK(window->GetBlockType(500000) == 12);
    CHECK(window->GetBlockType(12) == 12);
    // Applying a style also empties the selection; -1 means that no block is selected.
    CHECK(window->GetFirstSelection() == -1);
    CHECK(card->FindItemByBlock(500000) != nullptr);

    window->SelectBlock(13, TRUE);
    card->SendCommand((int)extra);
    CHECK(window->GetBlockType(13) == 10000);
    CHECK(window->GetFirstSelection() == -1);
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "a custom menu entry calls the type's CustomMenu handler with the card and the label without marks")
{
    FindEventHandlerTable("Notes")->RegisterHandler("CustomMenu", "record");
    vkHyperTextCard* card = Shown();
    CHECK(MenuEntries(card, "&Tools") ==
          (std::vector<std::pair<std::string, long>>{{"&Count", 500L}, {"Re&port", 501L}}));
    // Id 501 is the second custom entry, "Re&port"; the handler must receive the label as
    // "Report", with the ampersand removed.
    card->SendCommand(501);
    CHECK(Got() == std::to_string(card->GetId()) + " \"Report\"");
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "BlockLeftClick: the integer 0 stops the link, any other answer follows it; Shift selects")
{
    FindEventHandlerTable("Notes")->RegisterHandler("BlockLeftClick", "record");
    vkHyperTextCard* card = Shown(File("click.hyp"));
    vkCard* other = Other();
    ItemOf(card, 11)->LinkToItem(other->GetSpecialItem());
    vkHyperTextCardWindow* window = card->Window();

    // The recording handler returns the value of this global, so it has to be bound before the
    // click it should decide.
    EvaluateScriptCommand("(bind ?*answer* 0)");
    window->OnBlockLeftClick(5, 5, 2, 0, 11, qzHT_KEY_CONTROL);
    // After the card id come the block, the two numbers 2 and 0 passed on from the click, then the
    // Shift flag and the Control flag. Control was held, hence the final 1.
    CHECK(Got() == std::to_string(card->GetId()) + " 11 2 0 0 1");
    CHECK(other->GetFrame() == nullptr);

    // The string "0" and the symbol FALSE look like refusals but are not the integer 0, so the
    // link must still be followed.
    for (const char* answer : {"1", "\"0\"", "FALSE"}) {
        CAPTURE(answer);
        EvaluateScriptCommand((std::string("(bind ?*answer* ") + answer + ")").c_str());
        window->OnBlockLeftClick(5, 5, 2, 0, 11, 0);
        CHECK(other->GetFrame() != nullptr);
        other->Quit(2);
        // Carries out deferred deletions now, so that a frame left from this round cannot make the
        // next round's check pass.
        qzTheApp->DeletePendingObjects();
    }

    // Shift toggles the selection, and the block's item follows it; no link is followed.
    EvaluateScriptCommand("(bind ?*answer* 1)");
    // The answer is 1, which would let the link be followed, so it is the Shift key that keeps the
    // other card closed.
    window->OnBlockLeftClick(5, 5, 2, 0, 11, qzHT_KEY_SHIFT);
    CHECK(Got() == std::to_string(card->GetId()) + " 11 2 0 1 0");
    CHECK(window->IsSelected(11));
    CHECK(GetSelectedItem() == ItemOf(card, 11));
    CHECK(other->GetFrame() == nullptr);
    window->OnBlockLeftClick(5, 5, 2, 0, 11, qzHT_KEY_SHIFT);
    CHECK_FALSE(window->IsSelected(11));
    CHECK(GetSelectedItem() == nullptr);

    // A click outside every block tells the handler -1 and does nothing else.
    window->OnBlockLeftClick(5, 40, 3, 1, -1, 0);
    CHECK(Got() == std::to_string(card->GetId()) + " -1 3 1 0 0");
    CHECK(other->GetFrame() == nullptr);
    CHECK(seen.empty());
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "the block action menu links, unlinks and clears; BlockRightClick 0 vetoes it")
{
    FindEventHandlerTable("Notes")->RegisterHandler("BlockRightClick", "record");
    vkHyperTextCard* card = Shown(File("actions.hyp"));
    vkCard* other = Other();
    vkHyperTextCardWindow* window = card->Window();

    EvaluateScriptCommand("(bind ?*answer* 0)");
    window->OnBlockRightClick(5, 5, 1, 0, 11, 0);
    // The veto comes before the menu: with the answer 0 no box is recorded at all.
    CHECK(seen.empty());
    CHECK(Got() == std::to_string(card->GetId()) + " 11 1 0 0 0");

    EvaluateScriptCommand("(bind ?*answer* 1)");
    // The list of links is read below, so command 93 is sent just when the panel is not displayed
    // yet.
    if (!card->displayLinkPanel)
        card->OnMenuCommand(93);
    REQUIRE(card->GetFrame() != nullptr);
    qzListBox* links = card->GetFrame()->GetLinksList();
    REQUIRE(links != nullptr);
    // The entries present before linking are kept, so the later comparison holds whatever the
    // panel already lists and expects the new entry at the end.
    std::vector<std::string> listed;
    for (int i = 0; i < links->Number(); i++)
        listed.push_back(links->GetString(i));
    // The selected item is the target that "Link block to selection" uses, so it must be chosen
    // before the click.
    SelectItem(other->GetSpecialItem());
    action = "Link block to selection";
    window->OnBlockRightClick(5, 5, 1, 0, 11, 0);
    CHECK(seen == std::vector<std::string>{"menu: Pick a block action"});
    CHECK(LinksOf(ItemOf(card, 11)) == std::vector<std::string>{"A hypertext card:11 -> Other:special"});
    CHECK(card->IsModified());
    // The card's link panel lists the new link at once.
    listed.push_back("Other");
    REQUIRE(links->Number() == (int)listed.size());
    for (int i = 0; i < links->Number(); i++)
        CHECK(links->GetString(i) == listed[i]);

    action = "Unlink block";
    window->OnBlockRightClick(5, 5, 1, 0, 11, 0);
    CHECK(LinksOf(ItemOf(card, 11)).empty());

    action = "Clear block";
    window->OnBlockRightClick(5, 5, 1, 0, 11, 0);
    // Clearing takes the item away together with the block's marking, so the lookup must give
    // null; ItemOf would fail the test here.
    CHECK(card->FindItemByBlock(11) == nullptr);
    CHECK(Blocks(card) == std::vector<int>{12, 13, 14});

    // Cancelled: nothing.
    action.clear();
    window->OnBlockRightClick(5, 5, 1, 0, 12, 0);
    CHECK(ItemBlocks(card) == std::vector<long>{12, 13, 14});
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "clearing a block stops at a link the user may not delete; Clear All Blocks clears unmarked blocks too")
{
    vkHyperTextCard* card = Shown(File("clear.hyp"));
    vkCard* other = Other();
    vkHyperTextItem* item = ItemOf(card, 12);
    // 12 -> 13 from the index section, then one the user may delete and one he may not.
    item->LinkToItem(other->GetSpecialItem());
    // Connected by hand after the two deletable links, so item 12 holds three links, and the one
    // that refuses deletion is the last made.
    FixedLink* fixed = new FixedLink;
    fixed->Connect(item, other->GetSpecialItem(), nullptr);
    fixed->SetId(qzNewId());

    // Clearing is not all or nothing: of the three links two are already deleted when the fixed
    // one stops it, yet the block and its item stay.
    CHECK(card->ClearBlock(12) == 0);
    CHECK(seen == std::vector<std::string>{"Warning: Link(s) not deleteable - not cleared"});
    CHECK(LinksOf(item) == std::vector<std::string>{"A hypertext card:12 -> Other:special"});
    CHECK(Blocks(card) == std::vector<int>{11, 12, 13, 14});

    CHECK(card->ClearBlock(13) == 1);
    CHECK(Blocks(card) == std::vector<int>{11, 12, 14});
    CHECK(card->FindItemByBlock(13) == nullptr);
    CHECK(card->IsModified());
    CHECK(card->Window()->IsModified());

    // Clear All stops at the block it cannot clear; a dragged block without an item goes too.
    fixed->Disconnect();
    // Disconnected first, then deleted, so that neither item keeps a link to freed memory and
    // block 12 can be cleared below.
    delete fixed;
    REQUIRE(card->Window()->AddBlock(0, 2, 3, 2, qzRESERVED_BLOCK_TYPE, 600000));
    seen.clear();
    card->SendCommand(vkHT_CLEAR_ALL_BLOCKS);
    // Just the question is recorded. A block that could not be cleared would have added a second
    // warning.
    CHECK(seen == std::vector<std::string>{"Warning: Clear all blocks?"});
    CHECK(Blocks(card).empty());
    CHECK(ItemBlocks(card).empty());
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Options: the scale typed applies, the same scale still marks the card, a bad one is refused")
{
    vkHyperTextCard* card = Shown(File("scale.hyp"));
    scale = "1.00";
    card->SendCommand(vkHT_OPTIONS);
    CHECK(seen == std::vector<std::string>{"options: 1.00"});
    CHECK(card->IsModified());
    CHECK(IndexModified);

    scale = "1.5";
    card->SendCommand(vkHT_OPTIONS);
    // 1.5 has an exact binary form, so comparing floats with == is reliable here.
    CHECK(card->GetScale() == 1.5f);
    CHECK(card->Window()->GetDC()->userScaleX == 1.5f);
    CHECK(card->Window()->GetDC()->userScaleY == 1.5f);

    seen.clear();
    for (const char* bad : {"big", "0", "-2", "1.5x"}) {
        scale = bad;
        card->SendCommand(vkHT_OPTIONS);
    }
    // Four refused values leave two entries each, the options box and the error, which makes 8;
    // seen[1] is thus the error for "big". The value "1.5x" shows that trailing characters are
    // refused too.
    CHECK(seen.size() == 8);
    CHECK(seen[1] == "Morva Error: The scale must be a number above 0, not \"big\".");
    CHECK(card->GetScale() == 1.5f);

    // Cancel changes nothing.
    card->SetModified(FALSE);
    // An empty scale makes the options box end with Cancel. The modified flag was cleared just
    // before, as the earlier rounds had set it.
    scale.clear();
    card->SendCommand(vkHT_OPTIONS);
    CHECK_FALSE(card->IsModified());
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "the card's clause carries its scale and type; a clause without a type reads as the default type")
{
    vkHyperTextCard* card = Shown();
    card->SetScale(2.0f);
    PrologTerm* clause = new PrologTerm("card");
    card->WritePrologAttributes(clause);
    double written = 0;
    char* type = nullptr;
    clause->GetAttributeValue("scale", written);
    clause->GetAttributeValue("hypertext_type", type);
    CHECK(written == 2.0);
    CHECK(std::string(type) == "Notes");
    // The string attribute is handed out as an allocated array that the caller must free with
    // delete[].
    delete[] type;

    vkHyperTextCard* read = (vkHyperTextCard*)CreateCardByTypeName("Hypertext card");
    read->ReadPrologAttributes(clause);
    CHECK(read->GetScale() == 2.0f);
    CHECK(read->GetDefinition() == notes);
    CHECK(std::string(read->GetHandlerTypeName()) == "Notes");
    // This card was never shown and has no frame to close, so it is deleted directly, unlike the
    // shown card, which goes through Quit.
    delete read;
    delete clause;

    PrologTerm* bare = new PrologTerm("card");
    // The clause has an id but neither scale nor type, so both values below come from the
    // defaults.
    bare->AddAttributeValue("id", qzNewId());
    read = (vkHyperTextCard*)CreateCardByTypeName("Hypertext card");
    read->ReadPrologAttributes(bare);
    CHECK(std::string(read->GetHypertextType()) == "Default hypertext");
    CHECK(read->GetDefinition() == nullptr);
    CHECK(read->GetScale() == 1.0f);
    delete read;
    delete bare;
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "closing asks to save edits: a save that fails is reported and counts as Cancel")
{
    std::string path = File("close.hyp");
    vkHyperTextCard* card = Shown(path);
    card->Window()->SetBlockType(12, 3);
    // The folder does not exist, so the write fails after the user has answered Yes.
    card->SetFilename((dir + "\\missing folder\\close.hyp").c_str());
    CHECK_FALSE(card->GetFrame()->Close());
    CHECK(seen == std::vector<std::string>{"Hypertext card: Save hypertext edits (Yes), discard edits (No)?",
                                           "Morva Error: Hypertext file " + dir +
                                               "\\missing folder\\close.hyp could not be written!"});
    // The failed save must leave the window marked as modified; otherwise the next Close would not
    // ask and the edit would be lost.
    CHECK(card->Window()->IsModified());

    // Yes with a file that can be written saves it and closes.
    seen.clear();
    card->SetFilename(path.c_str());
    CHECK(card->GetFrame()->Close());
    // The type set to 3 before the failed save is what reaches the file now, so the edit survived
    // the refused close.
    CHECK(Read(path).find("\\hy-3{12}{first}") != std::string::npos);
    CHECK(seen.size() == 1);

    // No drops the edits.
    card = Shown(path);
    card->Window()->SetBlockType(12, 4);
    answer = IDNO;
    CHECK(card->GetFrame()->Close());
    // The file still has type 3 from the earlier save, not the 4 set in this round.
    CHECK(Read(path).find("\\hy-3{12}{first}") != std::string::npos);
}

TEST_CASE_FIXTURE(Cards, "Run Editor runs EDITOR on the card's file and shows what the editor left")
{
    // The space in the name checks that the editor receives the path as one whole argument; the
    // log must hold it unbroken.
    std::string path = File("edit me.hyp", "\\hy-1{21}{One}\r\n");
    vkHyperTextCard* card = Shown(path);
    card->Window()->SetBlockType(21, 2);
    answer = IDNO;
    card->SendCommand(vkHT_RUN_EDITOR);
    CHECK(seen == std::vector<std::string>{"Message: Save edits (Yes), Discard edits (No)?"});
    CHECK(Read(Path("editor.log")) == path + "\n");
    // The discarded change to type 2 must not reach the file: block 21 is still type 1, followed
    // by the line the editor added.
    CHECK(Read(path) == "\\hy-1{21}{One}\r\nAdded by the editor\n");
    std::string shown;
    card->Window()->WriteBytes(&shown);
    // The editor ended its line with a bare newline, but the window writes its lines with CR LF,
    // so this differs from the file's bytes.
    CHECK(shown == "\\hy-1{21}{One}\r\nAdded by the editor\r\n");
    // Type 1 and the unmodified state show that the window was loaded again from the file, not
    // merely extended by the new line.
    CHECK(card->Window()->GetBlockType(21) == 1);
    CHECK_FALSE(card->Window()->IsModified());
    card->Quit(2);
}

// The media card: its type and menus, the index clause, items made and dropped as blocks come and
// go, the Style and Edit commands, the block clicks with their handlers, clearing blocks, the
// custom menu, the saves, the external editor and images.
#include "media_card_fixture.h"

#include "foundation/qzProlog.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzGDIObject.h"
#include "scripthost/ScriptObjectTable.h"
#include "textwidgets/media/qzMediaFile.h"
#include "textwidgets/media/qzMediaStyle.h"

#include <algorithm>

using namespace mediacard;

namespace {

using Entries = std::vector<std::pair<std::string, long>>;

// The expected entries in menu order. Vectors of pairs compare element by element, so both the
// order and the ids count, and the ids do not rise with the position: "&Teletype" is second with
// 664, "&Red" fourth with 652.
const Entries defaultStyleEntries = {
    {"&Normal text", 651}, {"&Teletype", 664}, {"&Small text", 662}, {"&Red", 652},
    {"&Blue", 653},        {"&Green", 654},    {"&Italic", 657},     {"&Bold", 658},
    {"&Red italic", 663},  {"&Large heading", 655}, {"&Small heading", 656},
};

// The block type entries of the Style menu: those after its separator.
Entries StyleBlockEntries(vkCard* card)
{
    // MenuEntries reports a separator as the pair {"----", 0}, so it can be searched for like any
    // other entry. The 0L makes the pair's second type long, the type the list holds.
    Entries all = MenuEntries(card, "&Style");
    auto separator = std::find(all.begin(), all.end(), std::make_pair(std::string("----"), 0L));
    // Only the first separator is looked for; everything after it is returned, later separators
    // included. Without one the result is empty, because separator + 1 would then step past the
    // end of the list.
    return separator == all.end() ? Entries{} : Entries(separator + 1, all.end());
}

}  // namespace

TEST_CASE_FIXTURE(Cards, "a new card without a pending type has the event class \"Media card\" and the default block types")
{
    vkMediaCard* card = Shown();
    CHECK(card->GetClassInfo() == QZ_CLASSINFO(vkMediaCard));
    CHECK(std::string(card->GetTitle()) == "A media card");
    CHECK(card->kindCode == vkKIND_MEDIA_CARD);
    CHECK(card->GetMediaType() == nullptr);
    CHECK(card->GetDefinition() == nullptr);
    CHECK(std::string(card->GetHandlerTypeName()) == "Media card");
    CHECK(card->GetBlockTypes() == qzGetDefaultFontMapping());
    CHECK(card->Window()->GetFontMapping() == qzGetDefaultFontMapping());
    // StyleBlockEntries leaves out what stands before the separator, so the first two entries of
    // the menu are checked by index below.
    CHECK(StyleBlockEntries(card) == defaultStyleEntries);
    CHECK(MenuEntries(card, "&Style")[0] == std::make_pair(std::string("&Point size..."), 616L));
    CHECK(MenuEntries(card, "&Style")[1] == std::make_pair(std::string("&Family"), 622L));
    // No "&Tools" here: the custom menu comes with a type's definition, and this card has none.
    CHECK(MenuTitles(card) == std::vector<std::string>{"&File", "&Edit", "&Style", "&Hyperlinks", "&Help"});
    // Scripts address the window as a canvas.
    CHECK(FindScriptObjectOfClass(ScriptObjectId(card->Window()), QZ_CLASSINFO(qzCanvas)) == card->Window());
    card->Quit(2);

    // A card of the type: its definition, block types and custom menu; below the unrestricted
    // edit level no Edit and Style menus.
    for (int level : {3, 2}) {
        CAPTURE(level);
        EditLevel = level;
        // Each level gets a card of its own. Level 3 has the whole menu bar; level 2 loses "&Edit"
        // and "&Style" but keeps "&Tools", so the custom menu does not depend on the right to
        // edit.
        vkMediaCard* typed = Shown("", "Report");
        CHECK(typed->GetDefinition() == report);
        CHECK(std::string(typed->GetHandlerTypeName()) == "Report");
        CHECK(typed->Window()->GetFontMapping() == report->GetBlockTypes());
        CHECK(MenuTitles(typed) == (level == 3 ? std::vector<std::string>{"&File", "&Edit", "&Style", "&Tools",
                                                                           "&Hyperlinks", "&Help"}
                                               : std::vector<std::string>{"&File", "&Tools", "&Hyperlinks", "&Help"}));
        typed->Quit(2);
    }
}

TEST_CASE_FIXTURE(Cards, "the index clause carries the scale and the type; read without \"media_type\" it is \"Default media\"")
{
    vkMediaCard* card = Shown("", "Report");
    // 2.0 has an exact binary form, so the scale can go from float to double and back and still be
    // compared with ==.
    card->scale = 2.0f;
    PrologTerm* clause = new PrologTerm("card");
    card->WritePrologAttributes(clause);
    double written = 0;
    // Starts as null so that an attribute missing from the clause can be told from one that was
    // written. When the attribute is found, the string belongs to the caller, who frees it with
    // delete[].
    char* type = nullptr;
    clause->GetAttributeValue("scale", written);
    clause->GetAttributeValue("media_type", type);
    CHECK(written == 2.0);
    REQUIRE(type != nullptr);
    CHECK(std::string(type) == "Report");
    delete[] type;

    // Made by the general name and not as "Report", so the scale, the definition and the block
    // types are expected to come from the clause alone.
    vkMediaCard* read = (vkMediaCard*)CreateCardByTypeName("Media card");
    read->ReadPrologAttributes(clause);
    CHECK(read->GetScale() == 2.0f);
    CHECK(read->GetDefinition() == report);
    CHECK(read->GetBlockTypes() == report->GetBlockTypes());
    delete read;
    delete clause;
    card->Quit(2);

    // A card without a type writes none, and reads back as the default type.
    vkMediaCard* plain = Shown();
    PrologTerm* bare = new PrologTerm("card");
    plain->WritePrologAttributes(bare);
    char* none = nullptr;
    bare->GetAttributeValue("media_type", none);
    CHECK(none == nullptr);
    read = (vkMediaCard*)CreateCardByTypeName("Media card");
    read->ReadPrologAttributes(bare);
    // Reading back is not the same as being new: a new card has no media type and the handler name
    // "Media card", while a card read without the attribute bears the name "Default media". No
    // definition goes with that name, so the block types fall back to the default mapping.
    CHECK(std::string(read->GetMediaType()) == "Default media");
    CHECK(std::string(read->GetHandlerTypeName()) == "Default media");
    CHECK(read->GetDefinition() == nullptr);
    CHECK(read->GetBlockTypes() == qzGetDefaultFontMapping());
    delete read;
    delete bare;
    plain->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "a block type applied to a selection makes one block and one Media item")
{
    vkMediaCard* card = Shown("", "Report");
    card->Window()->InsertText(sampleText, 0);
    // Cleared after the text is inserted, so the check further down shows that applying the block
    // type is what marks the index as modified.
    IndexModified = FALSE;
    int block = Apply(card, 12, 17, 2);
    REQUIRE(block > 0);
    CHECK(Blocks(card) == std::vector<int>{block});
    CHECK(card->Window()->GetBlockType(block) == 2);
    CHECK(card->Window()->GetBlockPosition(block) == 12);
    // The item is tied to its block by the block id alone; ItemBlocks lists those ids, and with
    // one block in the text there must be exactly one.
    CHECK(ItemBlocks(card) == std::vector<long>{block});
    vkMediaItem* item = ItemOf(card, block);
    CHECK(std::string(item->GetTypeName()) == "Media item");
    CHECK(item->card == card);
    // The item must be registered under the pair of card id and item id, not only be held by the
    // card.
    CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)item->GetId()) == item);
    const qzColour& red = StyleAt(card, 12)->Foreground();
    CHECK(int(red.Red()) == 255);
    CHECK(int(red.Green()) == 0);
    CHECK(int(red.Blue()) == 0);
    CHECK(IndexModified);

    // A block type numbered 50 or more has an id past the fixed ranges, and applies as well.
    Entries entries = StyleBlockEntries(card);
    // The id of the last entry is sent as a command below, so the test stops here if that entry is
    // not "&Extra". The command must lead back to block type 60, although its id lies past the
    // fixed ranges.
    REQUIRE(entries.back().first == "&Extra");
    CHECK(entries.back().second >= vkMED_MORE_IDS);
    card->Window()->SetSelection(22, 28);
    card->SendCommand((int)entries.back().second);
    REQUIRE(Blocks(card).size() == 2);
    int extra = Blocks(card)[1];
    CHECK(card->Window()->GetBlockType(extra) == 60);
    CHECK(StyleAt(card, 22)->Weight() == qzBOLD);
    CHECK(ItemBlocks(card) == std::vector<long>{block, extra});

    // A number without a block type applies nothing.
    card->Window()->SetSelection(0, 5);
    card->SendCommand(vkMED_STYLE_FIRST + 40);
    CHECK(Blocks(card).size() == 2);
    CHECK(ItemBlocks(card).size() == 2);
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "loading gives every block one item, once; an item whose block vanished hands its links to the special item and goes")
{
    std::vector<int> ids;
    std::string path = SampleFile("vanish.med", &ids);
    vkMediaCard* card = Shown(path);
    CHECK(seen.empty());
    CHECK(Blocks(card) == ids);
    CHECK(ItemBlocks(card) == std::vector<long>(ids.begin(), ids.end()));
    // Loading again meets the same block ids. The items must be matched to them by id, since
    // making them anew would list each block twice.
    card->LoadFile(0);
    CHECK(ItemBlocks(card) == std::vector<long>(ids.begin(), ids.end()));

    vkCard* other = Other();
    vkMediaItem* gone = ItemOf(card, ids[1]);
    // Three links that touch the item about to go: one out to another card, one in from that card,
    // and one from a neighbour in the same card. Together they cover both directions and both
    // places of the other end.
    gone->LinkToItem(other->GetSpecialItem());
    other->GetSpecialItem()->LinkToItem(gone);
    ItemOf(card, ids[2])->LinkToItem(gone);
    IndexModified = FALSE;

    // "first" is deleted outside the card: its block is dropped when the file is saved.
    card->Window()->Delete(12, 17);
    // Saved through the window, not the card, so the card is not told that a block is gone. The
    // item stays until LoadFile compares the items with the blocks of the file.
    REQUIRE(card->Window()->SaveFile(path.c_str()));
    card->LoadFile(0);
    CHECK(ItemBlocks(card) == std::vector<long>{ids[0], ids[2]});
    CHECK(card->FindItemByBlock(ids[1]) == nullptr);
    CHECK(IndexModified);
    // Each link keeps its direction and its other end; only the end at the vanished item becomes
    // the card's special item. The link from the neighbour, once between two block items, now runs
    // from the third block to the special item.
    CHECK(LinksOf(card->GetSpecialItem()) ==
          std::vector<std::string>{"A media card:special -> Other:special", "Other:special -> A media card:special",
                                   "A media card:" + std::to_string(ids[2]) + " -> A media card:special"});
    // The neighbour's link never touched this card, so only two of the three appear here.
    CHECK(LinksOf(other->GetSpecialItem()) ==
          std::vector<std::string>{"A media card:special -> Other:special", "Other:special -> A media card:special"});
    // The ordered links of each card name the moved end.
    CHECK(other->GetOrderedLinks().First()->Data() == card->GetSpecialItem());
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "a missing file is reported and keeps the items; a file that is no media stream loads as text")
{
    vkMediaCard* card = Shown("nowhere.med");
    CHECK(seen == std::vector<std::string>{"Morva Error: Media file nowhere.med not found!"});
    CHECK(Text(card).empty());
    card->Quit(2);

    // The file does not begin with the media stream's mark, so its content is taken as it stands,
    // line end included, and no block is made.
    vkMediaCard* plain = Shown(File("plain.med", "Just text\n"));
    CHECK(Text(plain) == "Just text\n");
    CHECK(Blocks(plain).empty());
    plain->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "GotoItem scrolls the window to the start of the item's block")
{
    vkMediaCard* card = Shown();
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "Line " + std::to_string(i) + "\n";
    card->Window()->InsertText(text.c_str(), 0);
    card->Window()->SetSelection(0, 0);
    int start = (int)text.find("Line 150");
    int block = Apply(card, start, start + 8, 8);
    REQUIRE(block > 0);
    // Puts the selection back at the top, as applying the block type had moved it to the target.
    // The REQUIRE below makes sure the block is out of view; otherwise GotoItem could do nothing
    // and the test would still pass.
    card->Window()->SetSelection(0, 0);
    qzMediaTextBuffer* buffer = card->Window()->GetMediaBuffer();
    int first = 0, last = 0;
    buffer->VisiblePositions(&first, &last);
    REQUIRE(last < start);

    card->GotoItem(ItemOf(card, block), FALSE);
    buffer->VisiblePositions(&first, &last);
    CHECK(first <= start);
    CHECK(start < last);
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Point size applies whole numbers from 3 to 99 to the selection and ignores the rest")
{
    struct Case {
        const char* typed;
        int size;  // the size afterwards; 0: unchanged
    };
    // 3 and 99 are the limits themselves, 2 and 100 their neighbours outside. "12x" must be
    // refused as a whole, not read as 12, while blanks around a number are allowed, so " 40 "
    // gives 40.
    const Case cases[] = {{"2", 0}, {"100", 0}, {"x", 0}, {"12x", 0}, {"", 0}, {"3", 3}, {"99", 99}, {" 40 ", 40}};
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        // A new card for every case, so a size applied by one case cannot be taken for the result
        // of the next.
        vkMediaCard* card = Shown();
        card->Window()->InsertText(sampleText, 0);
        int before = StyleAt(card, 12)->PointSize();
        card->Window()->SetSelection(12, 17);
        typed = c.typed;
        seen.clear();
        card->SendCommand(vkMED_POINT_SIZE);
        // The same single prompt is expected in every case: refused input brings up no error
        // message, and the size simply stays.
        CHECK(seen == std::vector<std::string>{"text: Input Text: Point size"});
        // A size of 0 in the table stands for the size read before the command. "100" must leave
        // that one, "99" must give 99.
        CHECK(StyleAt(card, 12)->PointSize() == (c.size ? c.size : before));
        // The rest of the text keeps its size.
        CHECK(StyleAt(card, 0)->PointSize() == before);
        card->Quit(2);
    }
}

TEST_CASE_FIXTURE(Cards, "the Family, Italic style, Weight and Underlining entries apply to the selection")
{
    vkMediaCard* card = Shown();
    card->Window()->InsertText(sampleText, 0);
    card->Window()->SetSelection(12, 17);
    struct Case {
        int command;
        // A plain function pointer is enough because the four lambdas below capture nothing and so
        // convert to it. The conversion needs a return type of exactly int, hence the cast for the
        // underlining.
        int (*read)(qzStyle*);
        int value;
    };
    auto family = [](qzStyle* s) { return s->Family(); };
    auto fontStyle = [](qzStyle* s) { return s->FontStyle(); };
    auto weight = [](qzStyle* s) { return s->Weight(); };
    auto underlined = [](qzStyle* s) { return (int)s->Underlined(); };
    // The order of the rows matters: each attribute is first switched on and then back, so the
    // Normal and None rows have something to undo. On a fresh text they could pass without any
    // effect.
    const Case cases[] = {
        {vkMED_FAMILY_SWISS, family, qzSWISS},        {vkMED_FAMILY_ROMAN, family, qzROMAN},
        {vkMED_FAMILY_MODERN, family, qzMODERN},      {vkMED_FAMILY_DECORATIVE, family, qzDECORATIVE},
        {vkMED_STYLE_ITALIC, fontStyle, qzITALIC},    {vkMED_STYLE_NORMAL, fontStyle, qzNORMAL},
        {vkMED_WEIGHT_BOLD, weight, qzBOLD},          {vkMED_WEIGHT_NORMAL, weight, qzNORMAL},
        {vkMED_UNDERLINE_ON, underlined, 1},          {vkMED_UNDERLINE_NONE, underlined, 0},
    };
    auto all = [&](qzStyle* s) { return std::vector<int>{family(s), fontStyle(s), weight(s), underlined(s)}; };
    // Position 6 lies outside the selection from 12 to 17. Its four attributes are taken before
    // the first command and compared after the last.
    std::vector<int> outside = all(StyleAt(card, 6));
    for (const Case& c : cases) {
        CAPTURE(c.command);
        // The selection is set once, before the loop, so each command must leave it in place for
        // the next one.
        card->SendCommand(c.command);
        CHECK(c.read(StyleAt(card, 12)) == c.value);
    }
    // The text outside the selection keeps its look.
    CHECK(all(StyleAt(card, 6)) == outside);
    CHECK(seen.empty());
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "the Edit menu: Find is not there yet; Select All, Clear, Undo and Redo work on the text")
{
    vkMediaCard* card = Shown();
    CHECK(MenuEntries(card, "&Edit") == Entries{{"&Undo", 610},  {"&Redo", 611},  {"----", 0},
                                                {"Cu&t", 607},   {"&Copy", 608},  {"&Paste", 609},
                                                {"Cle&ar", 613}, {"Clear All &Blocks", 603},
                                                {"Select A&ll", 614}, {"----", 0},
                                                {"&Find...", 615}, {"&Insert Image...", 612}});
    card->SendCommand(vkMED_FIND);
    CHECK(seen == std::vector<std::string>{"Message: Not yet implemented."});

    card->Window()->InsertText("alpha beta", 0);
    card->SendCommand(vkMED_SELECT_ALL);
    int start = -1, end = -1;
    card->Window()->GetSelection(&start, &end);
    CHECK(start == 0);
    CHECK(end == 10);
    // Positions 5 to 10 hold " beta" with its leading blank, which is why exactly "alpha" is left
    // after Clear. One Undo must bring back the whole piece and one Redo must take it away again.
    card->Window()->SetSelection(5, 10);
    card->SendCommand(vkMED_CLEAR);
    CHECK(Text(card) == "alpha");
    card->SendCommand(vkMED_UNDO);
    CHECK(Text(card) == "alpha beta");
    card->SendCommand(vkMED_REDO);
    CHECK(Text(card) == "alpha");
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Insert Image reads a BMP file into the text at the selection")
{
    vkMediaCard* card = Shown();
    card->Window()->InsertText("ab", 0);
    // An empty selection between the two letters: the image goes in there and replaces nothing.
    card->Window()->SetSelection(1, 1);
    chosen = std::string(MORVA_GRAPHICS_FIXTURES) + "/bmp_24bit.bmp";
    std::replace(chosen.begin(), chosen.end(), '/', '\\');
    card->SendCommand(vkMED_INSERT_IMAGE);
    CHECK(seen == std::vector<std::string>{"selector: Insert bitmap file"});
    // The image takes up one position in the text and is read back as a dot, so "ab" becomes
    // "a.b".
    CHECK(Text(card) == "a.b");
    // Position 1 is a border between two snips. qzSNIP_AFTER asks for the one that begins there,
    // the image, and not for the letter that ends there.
    qzSnip* image = card->Window()->GetMediaBuffer()->SnipAt(1, qzSNIP_AFTER);
    REQUIRE(image != nullptr);
    // The kind has to be settled before the cast below, which does no check of its own.
    REQUIRE(image->IsKindOf(QZ_CLASSINFO(qzImageSnip)));
    qzBitmap* bitmap = ((qzImageSnip*)image)->GetBitmap();
    REQUIRE(bitmap != nullptr);
    CHECK(bitmap->GetWidth() == 13);
    CHECK(bitmap->GetHeight() == 9);

    // Cancelled: nothing.
    chosen.clear();
    card->SendCommand(vkMED_INSERT_IMAGE);
    CHECK(Text(card) == "a.b");
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "BlockLeftClick: the integer 0 stops the shift selection; Control follows a link of the block's item")
{
    // The handler "record" notes its arguments for Got() and answers with the script variable
    // ?*answer*, so the test can change the answer between clicks without registering again.
    FindEventHandlerTable("Report")->RegisterHandler("BlockLeftClick", "record");
    vkMediaCard* card = Shown("", "Report");
    std::vector<int> ids = Sample(card);
    vkCard* other = Other();
    ItemOf(card, ids[1])->LinkToItem(other->GetSpecialItem());
    vkMediaCardWindow* window = card->Window();
    qzEnhTextBlock* block = window->FindBlock(ids[1]);
    REQUIRE(block != nullptr);

    EvaluateScriptCommand("(bind ?*answer* 0)");
    window->SetSelection(0, 0);
    qzMouseEvent shiftClick = Press(qzEVENT_TYPE_LEFT_DOWN, true, false);
    // A result of 0 means the click is dealt with, 1 that the window goes on with it. A veto also
    // gives 0, so the result alone cannot tell a veto from a click that was carried out.
    CHECK(window->OnBlockClick(block, 14, &shiftClick) == 0);
    // The arguments in order: card id, block id, text position, then Shift and Control as 1 or 0.
    CHECK(Got() == std::to_string(card->GetId()) + " " + std::to_string(ids[1]) + " 14 1 0");
    int start = -1, end = -1;
    window->GetSelection(&start, &end);
    CHECK(start == 0);
    CHECK(end == 0);

    qzMouseEvent controlClick = Press(qzEVENT_TYPE_LEFT_DOWN, false, true);
    CHECK(window->OnBlockClick(block, 14, &controlClick) == 0);
    // The linked card has no frame until it is shown, so a null frame means that the link was not
    // followed.
    CHECK(other->GetFrame() == nullptr);

    // Any other answer lets the click go on.
    EvaluateScriptCommand("(bind ?*answer* 1)");
    CHECK(window->OnBlockClick(block, 14, &shiftClick) == 0);
    // The click was at 14, but the selection grows to the whole block, 12 to 17. This is what sets
    // the click apart from the vetoed one, which gave 0 as well.
    window->GetSelection(&start, &end);
    CHECK(start == 12);
    CHECK(end == 17);
    CHECK(window->OnBlockClick(block, 14, &controlClick) == 0);
    CHECK(other->GetFrame() != nullptr);
    CHECK(Got() == std::to_string(card->GetId()) + " " + std::to_string(ids[1]) + " 14 0 1");
    other->Quit(2);

    // A plain click, or Control on a block without an item, is the window's.
    qzMouseEvent plain = Press(qzEVENT_TYPE_LEFT_DOWN, false, false);
    CHECK(window->OnBlockClick(block, 14, &plain) == 1);
    // Takes away the item only; the block stays in the text and FindBlock still finds it on the
    // next line. That yields a block without an item.
    REQUIRE(card->DeleteBlockItem(ids[0]) == 1);
    CHECK(window->OnBlockClick(window->FindBlock(ids[0]), 2, &controlClick) == 1);
    CHECK(seen.empty());
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "a right click: BlockRightClick 0 vetoes; no item, no menu; the block action menu's four entries")
{
    FindEventHandlerTable("Report")->RegisterHandler("BlockRightClick", "record");
    vkMediaCard* card = Shown("", "Report");
    std::vector<int> ids = Sample(card);
    vkCard* other = Other();
    vkMediaCardWindow* window = card->Window();
    qzMouseEvent right = Press(qzEVENT_TYPE_RIGHT_DOWN, false, false);
    qzEnhTextBlock* block = window->FindBlock(ids[1]);

    EvaluateScriptCommand("(bind ?*answer* 0)");
    CHECK(window->OnBlockClick(block, 13, &right) == 0);
    CHECK(Got() == std::to_string(card->GetId()) + " " + std::to_string(ids[1]) + " 13 0 0");
    // The veto comes before the menu: a handler that answers 0 keeps it from being shown at all.
    CHECK(seen.empty());
    EvaluateScriptCommand("(bind ?*answer* 1)");

    // A block without an item: no menu, the window handles the click.
    REQUIRE(card->DeleteBlockItem(ids[0]) == 1);
    CHECK(window->OnBlockClick(window->FindBlock(ids[0]), 1, &right) == 1);
    CHECK(seen.empty());

    const std::string menu =
        "menu: Pick a block action | Link block to selection | Link new card | Unlink block | Select block";
    // The selected item is the target of "Link block to selection", so it must be chosen before
    // the click. The modified mark is cleared next, so that the check below shows the link itself
    // sets it.
    SelectItem(other->GetSpecialItem());
    card->SetModified(FALSE);
    action = "Link block to selection";
    CHECK(window->OnBlockClick(block, 13, &right) == 0);
    CHECK(seen == std::vector<std::string>{menu});
    CHECK(LinksOf(ItemOf(card, ids[1])) ==
          std::vector<std::string>{"A media card:" + std::to_string(ids[1]) + " -> Other:special"});
    CHECK(card->IsModified());

    action = "Select block";
    CHECK(window->OnBlockClick(block, 13, &right) == 0);
    CHECK(GetSelectedItem() == ItemOf(card, ids[1]));

    action = "Unlink block";
    CHECK(window->OnBlockClick(block, 13, &right) == 0);
    CHECK(LinksOf(ItemOf(card, ids[1])).empty());

    // "Link new card": the new card's special item.
    action = "Link new card";
    // The clicks for "Select block" and "Unlink block" each added a menu line to the record, so it
    // is emptied before the next exact comparison.
    seen.clear();
    CHECK(window->OnBlockClick(block, 13, &right) == 0);
    CHECK(seen == std::vector<std::string>{menu, "choice: Choose a card type"});
    // The two cards of this test and the new one. New cards are added at the end of the list, so
    // the last entry is the one just made.
    REQUIRE(CardList.Number() == 3);
    vkCard* made = (vkCard*)CardList.Last()->Data();
    CHECK(made->GetClassInfo() == QZ_CLASSINFO(vkMediaCard));
    CHECK(LinksOf(ItemOf(card, ids[1])) ==
          std::vector<std::string>{"A media card:" + std::to_string(ids[1]) + " -> A media card:special"});
    // A link is held by the items at both of its ends, so the new card's special item must list it
    // too.
    CHECK(made->GetSpecialItem()->GetLinks()->Number() == 1);
    made->Quit(2);

    // Cancelled: nothing.
    action.clear();
    CHECK(window->OnBlockClick(block, 13, &right) == 0);
    CHECK(ItemBlocks(card).size() == 2);
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Clear All Blocks: a link that may not be deleted keeps its item; the rest go with the blocks and styles")
{
    vkMediaCard* card = Shown();
    std::vector<int> ids = Sample(card);
    vkCard* other = Other();
    vkMediaItem* kept = ItemOf(card, ids[1]);
    // The first item has an ordinary link only and can go. The second gets an ordinary link and a
    // fixed one to the same target, to show that a single link that may not be deleted is enough
    // to keep an item.
    ItemOf(card, ids[0])->LinkToItem(other->GetSpecialItem());
    kept->LinkToItem(other->GetSpecialItem());
    FixedLink* fixed = new FixedLink;
    // Connected by hand, since LinkToItem takes no link object and could not be given this class.
    // The link therefore also needs its id set here.
    fixed->Connect(kept, other->GetSpecialItem(), nullptr);
    fixed->SetId(qzNewId());

    // Cancelled: nothing.
    answer = IDCANCEL;
    card->SendCommand(vkMED_CLEAR_ALL_BLOCKS);
    CHECK(seen == std::vector<std::string>{"Warning: Clear all blocks?"});
    CHECK(Blocks(card) == ids);

    answer = IDOK;
    seen.clear();
    card->SendCommand(vkMED_CLEAR_ALL_BLOCKS);
    CHECK(seen == std::vector<std::string>{"Warning: Clear all blocks?", "Warning: Link(s) not deleteable - not cleared"});
    CHECK(ItemBlocks(card) == std::vector<long>{ids[1]});
    CHECK(card->FindItemByBlock(ids[1]) == kept);
    // Keeping the item does not keep all its links: of its two, the ordinary one is gone and only
    // the fixed one is left, as the comparison of the pointers confirms.
    CHECK(LinksOf(kept) == std::vector<std::string>{"A media card:" + std::to_string(ids[1]) + " -> Other:special"});
    CHECK(kept->GetLinks()->First()->Data() == fixed);
    // Every block goes, the kept item's too. That item stays behind with the id of a block that is
    // no longer in the text.
    CHECK(Blocks(card).empty());
    CHECK(Text(card) == sampleText);
    CHECK(StyleAt(card, 0)->PointSize() == StyleAt(card, 8)->PointSize());
    CHECK(card->IsModified());

    // The test made this link and frees it itself. It must be disconnected first, or the items at
    // its ends would keep a pointer to freed memory when the card quits.
    fixed->Disconnect();
    delete fixed;
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "a custom menu entry keeps its marks in the menu; the handler gets the card and the label without them")
{
    FindEventHandlerTable("Report")->RegisterHandler("CustomMenu", "record");
    vkMediaCard* card = Shown("", "Report");
    // The ids count up from 700 in the order of the entries. The mark may stand inside a word:
    // "Re&port" reaches the handler as "Report".
    CHECK(MenuEntries(card, "&Tools") == Entries{{"&Count", 700L}, {"Re&port", 701L}});
    // The second entry is sent first, so the label the handler gets must follow from the id and
    // not from the order of the commands.
    card->SendCommand(701);
    CHECK(Got() == std::to_string(card->GetId()) + " \"Report\"");
    card->SendCommand(700);
    CHECK(Got() == std::to_string(card->GetId()) + " \"Count\"");
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Options: OK marks the card modified, Cancel does not")
{
    vkMediaCard* card = Shown();
    // Cancel has to come first: once OK has marked the card as modified, a Cancel that wrongly did
    // the same would not show.
    optionsOk = false;
    card->SendCommand(vkMED_OPTIONS);
    CHECK_FALSE(card->IsModified());
    optionsOk = true;
    card->SendCommand(vkMED_OPTIONS);
    CHECK(card->IsModified());
    CHECK(seen == std::vector<std::string>{"options: Media Options", "options: Media Options"});
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "the save rules of CloseFile, OnClose and SaveIfModified with each save mode")
{
    // The folder does not exist, so every attempt to write there fails, which brings on the error
    // message.
    const std::string unwritable = Path("no such folder") + "\\lost.med";
    const std::string closing = "Media card: Save media edits (Yes), discard edits (No)?";
    // This text and the next differ only in the question mark: SaveIfModified asks without it,
    // CloseFile with it. The boxes are compared exactly, so the two must not be merged.
    const std::string offered = "Message: Save edits (Yes), Discard edits (No)";
    const std::string closed = "Message: Save edits (Yes), Discard edits (No)?";
    const std::string failed = "Error: Couldn't write the file.";
    enum Operation { CloseFile, OnClose, SaveIfModified, SaveIfModifiedForced };
    struct Case {
        const char* name;
        Operation operation;
        int mode;
        bool withFile;
        int answer;        // the question's button
        std::string pick;  // the file chosen in the selector (empty: Cancel)
        bool unwritable;
        int result;        // the operation's answer
        bool saved;        // the edits are in the file
        bool modified;     // the window is still modified
        std::vector<std::string> boxes;
    };
    const std::string selector = "selector: Select a media file to save to";
    // Mode 0 asks, 1 saves without asking, 2 discards without asking. Without a file even mode 1
    // needs the selector, and CloseFile then asks first. Discarding by mode leaves the window
    // modified in OnClose and SaveIfModified, while the answer No clears the mark. A result of 0
    // goes with Cancel, a cancelled selector or a failed write; in each of these the edits stay in
    // the window.
    const Case cases[] = {
        {"CloseFile, discard mode", CloseFile, 2, true, IDYES, "", false, 1, false, false, {}},
        {"CloseFile, save mode", CloseFile, 1, true, IDYES, "", false, 1, true, false, {}},
        {"CloseFile, save mode without a file asks", CloseFile, 1, false, IDYES, "chosen.med", false, 1, true, false,
         {closed, selector}},
        {"CloseFile, Yes", CloseFile, 0, true, IDYES, "", false, 1, true, false, {closed}},
        {"CloseFile, No", CloseFile, 0, true, IDNO, "", false, 1, false, false, {closed}},
        {"OnClose, discard mode", OnClose, 2, true, IDYES, "", false, 1, false, true, {}},
        {"OnClose, save mode", OnClose, 1, true, IDYES, "", false, 1, true, false, {}},
        {"OnClose, save mode, the file cannot be written", OnClose, 1, true, IDYES, "", true, 0, false, true, {failed}},
        {"OnClose, Yes", OnClose, 0, true, IDYES, "", false, 1, true, false, {closing}},
        {"OnClose, No", OnClose, 0, true, IDNO, "", false, 1, false, false, {closing}},
        {"OnClose, Cancel", OnClose, 0, true, IDCANCEL, "", false, 0, false, true, {closing}},
        {"OnClose, Yes, no file, selector cancelled", OnClose, 0, false, IDYES, "", false, 0, false, true,
         {closing, selector}},
        {"OnClose, Yes, no file, a file chosen", OnClose, 0, false, IDYES, "chosen.med", false, 1, true, false,
         {closing, selector}},
        {"OnClose, Yes, the file cannot be written", OnClose, 0, true, IDYES, "", true, 0, false, true,
         {closing, failed}},
        {"SaveIfModified, discard mode", SaveIfModified, 2, true, IDYES, "", false, 1, false, true, {}},
        {"SaveIfModified, save mode", SaveIfModified, 1, true, IDYES, "", false, 1, true, false, {}},
        {"SaveIfModified, Yes", SaveIfModified, 0, true, IDYES, "", false, 1, true, false, {offered}},
        {"SaveIfModified, No", SaveIfModified, 0, true, IDNO, "", false, 1, false, false, {offered}},
        {"SaveIfModified, Cancel", SaveIfModified, 0, true, IDCANCEL, "", false, 0, false, true, {offered}},
        {"SaveIfModified forced is Yes", SaveIfModifiedForced, 0, true, IDNO, "", false, 1, true, false, {}},
        {"SaveIfModified forced, no file, selector cancelled", SaveIfModifiedForced, 0, false, IDNO, "", false, 0,
         false, true, {selector}},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        // The file is written afresh for every case, as an earlier one may have saved over it. The
        // file for the selector is deleted for the same reason: a leftover would look like a
        // successful save.
        std::string path = File("card.med", "old\n");
        DeleteFileA(Path("chosen.med").c_str());
        vkMediaCard* card = Shown(c.withFile ? path : "");
        // Done only after the card is shown, so the text is loaded from the readable file and just
        // the later save goes to the bad path. The original file must then still hold "old".
        if (c.unwritable)
            card->SetFilename(unwritable.c_str());
        card->Window()->InsertText("new ", 0);
        REQUIRE(card->Window()->IsModified());
        card->SetSaveMode(c.mode);
        seen.clear();
        answer = c.answer;
        chosen = c.pick.empty() ? "" : Path(c.pick);
        int result = -1;
        switch (c.operation) {
        case CloseFile:
            result = card->CloseFile();
            break;
        case OnClose:
            result = card->OnClose();
            break;
        case SaveIfModified:
            result = card->SaveIfModified(0);
            break;
        case SaveIfModifiedForced:
            result = card->SaveIfModified(1);
            break;
        }
        CHECK(result == c.result);
        CHECK(seen == c.boxes);
        CHECK(bool(card->Window()->IsModified()) == c.modified);
        // Where the edits should have gone: the file picked in the selector, else the card's own
        // file, else nowhere. In the unwritable cases this is still the original file, which is
        // then checked to be untouched.
        std::string target = !c.pick.empty() ? Path(c.pick) : c.withFile ? path : "";
        std::string written = target.empty() ? "<none>" : Read(target);
        // A saved file must begin with the stream's mark and also load again. The inserted text
        // went in at position 0, so a card with a file reads back "new old" and one without just
        // "new ".
        if (c.saved) {
            CHECK(written.compare(0, 4, qzMEDIA_FILE_MAGIC) == 0);
            vkMediaCard* again = Shown(target);
            CHECK(Text(again) == (c.withFile ? "new old\n" : "new "));
            again->Quit(2);
        } else if (!target.empty() && target == path) {
            CHECK(written == "old\n");
        }
        // CloseFile empties the window whether the edits were saved or dropped.
        if (c.operation == CloseFile)
            CHECK(Text(card).empty());
        card->SetSaveMode(0);
        card->Quit(2);
        DestroyCard(card, TRUE);
    }
}

TEST_CASE_FIXTURE(Cards, "Save File and Save As write the media stream; a cancelled Save As writes nothing")
{
    std::string first = File("first.med", "one\n");
    vkMediaCard* card = Shown(first);
    card->Window()->InsertText("two ", 0);
    // Command 88 saves to the card's own file without a box. The file began as plain text and is a
    // media stream afterwards, so saving changes its format.
    card->SendCommand(88);
    CHECK(seen.empty());
    CHECK(Read(first).compare(0, 4, qzMEDIA_FILE_MAGIC) == 0);
    CHECK_FALSE(card->Window()->IsModified());

    card->Window()->InsertText("three ", 0);
    IndexModified = FALSE;
    chosen = Path("second.med");
    card->SendCommand(89);
    CHECK(seen == std::vector<std::string>{"selector: Select a text file to save to"});
    std::string second = Read(chosen);
    CHECK(second.compare(0, 4, qzMEDIA_FILE_MAGIC) == 0);
    // After Save As the card belongs to the new file. The index must be marked as well, since the
    // card's file name has changed.
    CHECK(std::string(card->GetFilename()) == chosen);
    CHECK(IndexModified);
    CHECK_FALSE(card->Window()->IsModified());

    // Cancelled: nothing is written, and the card keeps its file and its edits.
    std::string firstBefore = Read(first);
    card->Window()->InsertText("four ", 0);
    chosen.clear();
    card->SendCommand(89);
    CHECK(Read(Path("second.med")) == second);
    CHECK(Read(first) == firstBefore);
    CHECK(std::string(card->GetFilename()) == Path("second.med"));
    CHECK(card->Window()->IsModified());

    // A card without a file asks for one to save to.
    vkMediaCard* fresh = Shown();
    fresh->Window()->InsertText("fresh", 0);
    seen.clear();
    chosen = Path("third.med");
    // The same command as for the first card, but with no file name it has to open the selector.
    // Its title differs from that of Save As: "media file" here, "text file" there.
    fresh->SendCommand(88);
    CHECK(seen == std::vector<std::string>{"selector: Select a media file to save to"});
    CHECK(Read(chosen).compare(0, 4, qzMEDIA_FILE_MAGIC) == 0);
    fresh->Quit(2);
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Open File offers the edits for saving, then shows the chosen file with an item per block")
{
    std::vector<int> ids;
    std::string sample = SampleFile("open.med", &ids);
    std::string own = File("own.med", "own text\n");
    vkMediaCard* card = Shown(own);
    card->Window()->InsertText("edited ", 0);
    answer = IDNO;
    chosen = sample;
    IndexModified = FALSE;
    card->SendCommand(87);
    // The order of the boxes is part of the check: the file is chosen first, and only then are the
    // edits of the old one offered for saving. The answer No leaves the old file as it was.
    CHECK(seen == std::vector<std::string>{"selector: Select a media card filename to open",
                                           "Message: Save edits (Yes), Discard edits (No)?"});
    CHECK(Read(own) == "own text\n");
    CHECK(std::string(card->GetFilename()) == sample);
    CHECK(Text(card) == sampleText);
    CHECK(ItemBlocks(card) == std::vector<long>(ids.begin(), ids.end()));
    CHECK(IndexModified);
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Run Editor runs EDITOR on the card's file, waits, and shows what the editor left")
{
    // The blank in the name is on purpose: an unquoted command line would split the path into two
    // arguments, and the editor's log would not hold the whole path.
    std::string path = File("edit me.med", "Typed\n");
    vkMediaCard* card = Shown(path);
    card->Window()->InsertText("lost ", 0);
    answer = IDNO;
    card->SendCommand(vkMED_RUN_EDITOR);
    CHECK(seen == std::vector<std::string>{"Message: Save edits (Yes), Discard edits (No)?"});
    // The file is one argument, blanks and all.
    CHECK(Read(Path("editor.log")) == path + "\n");
    // The editor's line follows the original text, without "lost ", so the discarded edit never
    // reached the file the editor opened.
    CHECK(Read(path) == "Typed\nAdded by the editor\n");
    // The card can show the added line only if it waits for the editor to end and then reads the
    // file again.
    CHECK(Text(card) == "Typed\nAdded by the editor\n");
    CHECK_FALSE(card->Window()->IsModified());
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Media cards of a type: the factory makes them by the type's name and by \"Media card\"; items by \"Media item\"")
{
    vkMediaCard* byType = (vkMediaCard*)CreateNewCard("Report");
    REQUIRE(byType != nullptr);
    CHECK(byType->GetClassInfo() == QZ_CLASSINFO(vkMediaCard));
    CHECK(byType->GetDefinition() == report);
    CHECK(MediaCardsOfTypeExist("Report"));
    // Sets the pending type back to none, so that it does not carry over to media cards made
    // later.
    SetPendingType(&PendingMediaType, nullptr);

    vkItem* item = (vkItem*)CreateItemByTypeName("Media item");
    REQUIRE(item != nullptr);
    CHECK(item->kindCode == vkKIND_MEDIA_ITEM);
    // The class information names only the base class vkItem, so it cannot tell a media item from
    // another item; kindCode can.
    CHECK(item->GetClassInfo() == QZ_CLASSINFO(vkItem));
    // -1 stands for an item that has no block yet. The value 42 set below differs from it, so
    // reading it back shows that the id really went through the clause.
    CHECK(((vkMediaItem*)item)->blockId == -1);
    PrologTerm* clause = new PrologTerm("item");
    ((vkMediaItem*)item)->blockId = 42;
    item->WritePrologAttributes(clause);
    vkMediaItem* read = (vkMediaItem*)CreateItemByTypeName("Media item");
    read->ReadPrologAttributes(clause);
    CHECK(read->blockId == 42);
    delete read;
    delete item;
    delete clause;

    // Deleting asks, unless forced.
    answer = IDCANCEL;
    CHECK(byType->ConfirmDelete(0) == 0);
    answer = IDOK;
    CHECK(byType->ConfirmDelete(0) == 1);
    CHECK(byType->ConfirmDelete(1) == 1);
    // Three calls but two questions: the forced one answers 1 without asking.
    CHECK(seen == std::vector<std::string>{"Message: Delete media card?", "Message: Delete media card?"});
}

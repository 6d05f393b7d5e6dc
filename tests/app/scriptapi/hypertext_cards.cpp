// Hypertext cards by script: blocks with their items and links, positions and searches, the
// card's file and its translator, on real cards in card frames. The scripts of "hypertext.clp"
// run as a user's scripts run.
#include "script_api_fixture.h"

#include "app/cards/HypertextDefinition.h"
#include "support/test_paths.h"

#include <string>

using apitest::Quoted;
using apitest::Scripts;

namespace {

std::string Fixture(const char* name)
{
    std::string path = std::string(MORVA_SCRIPTAPI_FIXTURES) + "/" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// A link that users may not delete, as expansion links are.
class FixedLink : public vkLink
{
public:
    int IsUserDeletable() const override { return 0; }
};

struct Hypertext : Scripts {
    long card = 0;
    std::string c;
    Hypertext()
    {
        Load("hypertext.clp");
        card = Integer("(story-card)");
        REQUIRE(card > 0);
        c = Str(card);
        Card()->SetSaveMode(2);
    }
    // Edits left in the cards are discarded rather than offered for saving.
    ~Hypertext()
    {
        for (qzNode* node = CardList.First(); node; node = node->Next())
            ((vkCard*)node->Data())->SetSaveMode(2);
    }
    vkHyperTextCard* Card() { return (vkHyperTextCard*)Scripts::Card(card); }
    // A call on this card: "(name <card> rest)".
    std::string On(const char* name, const std::string& rest = "") const
    {
        return std::string("(") + name + " " + c + (rest.empty() ? "" : " " + rest) + ")";
    }
};

}  // namespace

TEST_CASE_FIXTURE(Hypertext, "blocks: selection blocks have no item until typed; items map back to their blocks")
{
    REQUIRE(Integer(On("hypertext-card-get-no-lines")) == 3);
    // "black" on the first line as a selection block: selected, no item.
    long selection = Integer(On("hypertext-block-add", "0 2 0 6 9999"));
    REQUIRE(selection > 0);
    std::string s = Str(selection);
    CHECK(Integer(On("hypertext-block-get-item", s)) == -1);
    CHECK(Integer(On("hypertext-block-selected", s)) == 1);
    CHECK(Integer(On("hypertext-block-get-type", s)) == 9999);
    CHECK(Text(On("hypertext-block-get-text", s)) == "black");

    // Typed, it gets an item and is no longer selected.
    CHECK(Integer(On("hypertext-block-set-type", s + " 2")) == 1);
    long item = Integer(On("hypertext-block-get-item", s));
    CHECK(item > 0);
    CHECK(Integer(On("hypertext-block-selected", s)) == 0);
    CHECK(Integer(On("get-block-type", s)) == 2);
    CHECK(Integer(On("hypertext-item-get-block", Str(item))) == selection);

    // A block of another type: its item at once, deselected.
    long dog = Integer(On("hypertext-block-add", "1 4 1 6 3"));
    REQUIRE(dog > 0);
    CHECK(Integer(On("get-item-block", Str(Integer(On("get-block-item", Str(dog)))))) == dog);
    CHECK(Integer(On("hypertext-block-selected", Str(dog))) == 0);
    // Positions that are not there make nothing.
    CHECK(Integer(On("hypertext-block-add", "7 0 7 3 2")) == -1);
    CHECK(Integer(On("hypertext-block-set-type", "424242 2")) == 0);
    CHECK(Card()->GetItems()->Number() == 3);
    CHECK(apitest::Console().empty());

    // The special item has no block, without a word; another id is reported.
    CHECK(Integer(On("hypertext-item-get-block", "(card-get-special-item " + c + ")")) == -1);
    CHECK(apitest::Console().empty());
    CHECK(Integer(On("hypertext-item-get-block", "999999")) == -1);
    CHECK(TakeConsole() == "Error in MorvaHypertextItemGetBlock: could not find item 999999\n");
}

TEST_CASE_FIXTURE(Hypertext, "clearing a block takes its item and links and keeps the text; a fixed link keeps it all")
{
    long other = Integer("(card-create 0 \"Text card\" 1)");
    long cat = Integer(On("hypertext-block-add", "0 8 0 10 2"));
    long item = Integer(On("hypertext-block-get-item", Str(cat)));
    REQUIRE(item > 0);
    long link = Integer("(link-items " + c + " " + Str(item) + " " + Str(other) + " (card-get-special-item " +
                        Str(other) + "))");
    REQUIRE(link > 0);

    CHECK(Integer(On("hypertext-block-clear", Str(cat))) == 1);
    CHECK(Integer(On("hypertext-block-get-type", Str(cat))) == -1);
    CHECK(Integer(On("hypertext-block-get-item", Str(cat))) == -1);
    CHECK(Integer("(object-is-valid 0 " + Str(link) + ")") == 0);
    CHECK(Integer("(object-is-valid " + c + " " + Str(item) + ")") == 0);
    CHECK(Text(On("hypertext-card-get-span-text", "0 0 0 15")) == "A black cat sat.");
    CHECK(Card()->IsModified());

    // A selection block, without an item, is cleared all the same.
    long selection = Integer(On("hypertext-block-add", "2 0 2 2 9999"));
    CHECK(Integer(On("hypertext-clear-block", Str(selection))) == 1);
    CHECK(Integer(On("hypertext-block-get-type", Str(selection))) == -1);

    long dog = Integer(On("hypertext-block-add", "1 4 1 6 2"));
    vkItem* dogItem = Card()->FindItemByBlock(dog);
    REQUIRE(dogItem);
    FixedLink* fixed = new FixedLink;
    fixed->Connect(dogItem, Scripts::Card(other)->GetSpecialItem(), nullptr);
    fixed->SetId(qzNewId());
    CHECK(Integer(On("hypertext-block-clear", Str(dog))) == 1);
    CHECK(boxes == std::vector<std::string>{"Warning: Link(s) not deleteable - not cleared"});
    CHECK(Integer(On("hypertext-block-get-type", Str(dog))) == 2);
    CHECK(Card()->FindItemByBlock(dog) == dogItem);
}

TEST_CASE_FIXTURE(Hypertext, "positions: searches in turn, the end of an insertion, spans, lines and offsets")
{
    // From the start, then each further match in turn, letters compared without case.
    CHECK(Integer(On("hypertext-card-string-search", "cat 0 0")) == 1);
    CHECK(Integer(On("hypertext-card-get-current-line")) == 0);
    CHECK(Integer(On("hypertext-card-get-current-char")) == 8);
    CHECK(Text(On("all-matches", "cat")) == " 1:20 2:12");
    CHECK(Integer(On("hypertext-string-search", "cat")) == 0);
    CHECK(Integer(On("hypertext-card-string-search", "CAT 1 0")) == 1);
    CHECK(Integer(On("hypertext-get-current-char")) == 20);

    // The current position is the end of what was inserted.
    CHECK(Integer(On("hypertext-card-insert-text", "1 4 \"old \nbrown \"")) == 1);
    CHECK(Integer(On("hypertext-card-get-current-line")) == 2);
    CHECK(Integer(On("hypertext-card-get-current-char")) == 6);
    CHECK(Integer(On("hypertext-card-get-no-lines")) == 4);
    CHECK(Text(On("hypertext-card-get-span-text", "1 0 2 8")) == "The old  brown dog");
    CHECK(Text(On("hypertext-get-span-text", "1 0 2 8 0")) == "The old \nbrown dog");
    CHECK(Integer(On("hypertext-card-get-line-length", "2")) == 25);
    CHECK(Integer(On("hypertext-get-line-length", "9")) == -1);

    // Offsets run across line ends (the position given counts as the first) and move the current
    // position.
    CHECK(Integer(On("hypertext-card-get-offset-position", "0 14 3")) == 1);
    CHECK(Integer(On("hypertext-card-get-current-line")) == 1);
    CHECK(Integer(On("hypertext-card-get-current-char")) == 0);
    CHECK(Integer(On("hypertext-card-get-offset-position", "9 0 3")) == 0);

    // Not a text: reported after the card is found, and nothing is inserted.
    CHECK(ValueOf(On("hypertext-card-insert-text", "0 0 5")).integer == 0);
    CHECK(TakeConsole().find("Error in MorvaHypertextCardInsertText: bad string argument.\n") != std::string::npos);
    CHECK(Integer(On("hypertext-card-get-no-lines")) == 4);
}

TEST_CASE_FIXTURE(Hypertext, "the selection walk goes over one card's selected blocks; a deleted card ends it")
{
    long black = Integer(On("hypertext-block-add", "0 2 0 6 9999"));
    long dog = Integer(On("hypertext-block-add", "1 4 1 6 9999"));
    CHECK(Text(On("selected-blocks")) == " " + Str(black) + " " + Str(dog));
    CHECK(Integer(On("get-first-block-selection")) == black);
    CHECK(Integer("(card-delete " + c + " 0)") == 1);
    CHECK(Integer("(hypertext-card-get-next-selection)") == -1);
    CHECK(Integer("(get-next-block-selection)") == -1);
    CHECK(apitest::Console().empty());
}

TEST_CASE_FIXTURE(Hypertext, "files: a name not found loads nothing; saved and loaded, the lines and blocks come back")
{
    Integer(On("hypertext-block-add", "0 2 0 6 4"));
    CHECK(Integer(On("hypertext-card-load-file", "\"no such file.hyp\"")) == 0);
    CHECK(Text(On("card-get-string-attribute", "filename")) == "");
    CHECK(Integer(On("hypertext-card-get-no-lines")) == 3);

    std::string dir = morvatest::ScratchDir("scriptapi-hypertext");
    std::string saved = dir + "\\saved.hyp";
    CHECK(Integer(On("hypertext-card-save-file", Quoted(saved))) == 1);
    long copy = Integer("(hypertext-card-create 0 \"Story\" 1)");
    std::string k = Str(copy);
    CHECK(Integer("(load-hypertext " + k + " " + Quoted(saved) + ")") == 1);
    CHECK(Text("(card-get-string-attribute " + k + " \"filename\")") == saved);
    for (const char* span : {"0 0 2 15", "1 0 1 22"})
        CHECK(Text("(hypertext-card-get-span-text " + k + " " + span + ")") == Text(On("hypertext-card-get-span-text", span)));
    long block = Scripts::Card(copy) ? ((vkHyperTextCard*)Scripts::Card(copy))->Window()->GetFirstBlock() : -1;
    CHECK(Integer("(hypertext-block-get-type " + k + " " + Str(block) + ")") == 4);
    CHECK(Integer("(hypertext-block-get-item " + k + " " + Str(block) + ")") > 0);

    // The fixture (its last line ended, so an empty fourth follows): its blocks with their ids and
    // items.
    CHECK(Integer("(hypertext-card-load-file " + k + " " + Quoted(Fixture("story.hyp")) + ")") == 1);
    CHECK(Integer("(hypertext-card-get-no-lines " + k + ")") == 4);
    CHECK(Integer("(hypertext-block-get-type " + k + " 100)") == 2);
    CHECK(Text("(hypertext-block-get-text " + k + " 101)") == "Third line");
    CHECK(Integer("(hypertext-item-get-block " + k + " (hypertext-block-get-item " + k + " 100))") == 100);
    CHECK(apitest::Console().empty());
}

TEST_CASE_FIXTURE(Hypertext, "the translator calls back at each block and writes both files; a closed card answers nothing")
{
    std::string dir = morvatest::ScratchDir("scriptapi-translate");
    CHECK(Integer(On("hypertext-card-load-file", Quoted(Fixture("story.hyp")))) == 1);
    EvaluateScriptCommand(On("translate-into", Quoted(dir + "\\one.txt") + " " + Quoted(dir + "\\two.txt")).c_str());
    std::string calls = Text("?*calls*");
    CHECK(calls.find("(" + c + " 1 2 100)") != std::string::npos);
    CHECK(calls.find("(" + c + " 2 2 100)") != std::string::npos);
    CHECK(calls.find("(" + c + " 1 3 101)") != std::string::npos);
    std::string one = morvatest::ReadFile(dir + "\\one.txt");
    CHECK(one.find("holds a <2>cat</2> and") != std::string::npos);
    CHECK(one.find("<3>Third line</3> ends") != std::string::npos);
    CHECK(morvatest::ReadFile(dir + "\\two.txt") == one);

    // Closed: the failure values, without a line.
    CHECK(Integer("(card-quit " + c + " 2)") == 1);
    REQUIRE(Card()->GetFrame() == nullptr);
    CHECK(Integer(On("hypertext-block-add", "0 0 0 2 2")) == -1);
    CHECK(Integer(On("hypertext-block-get-type", "100")) == -1);
    CHECK(Integer(On("hypertext-block-get-item", "100")) == -1);
    CHECK(Integer(On("hypertext-card-get-no-lines")) == -1);
    CHECK(Integer(On("hypertext-card-get-line-length", "0")) == -1);
    CHECK(Text(On("hypertext-card-get-span-text", "0 0 0 4")) == "");
    CHECK(Integer(On("hypertext-card-insert-text", "0 0 \"x\"")) == 0);
    CHECK(Integer(On("hypertext-card-string-search", "cat")) == 0);
    CHECK(Integer(On("hypertext-card-get-first-selection")) == -1);
    CHECK(apitest::Console().empty());
    // Loading opens it, iconized.
    CHECK(Integer(On("hypertext-card-load-file", Quoted(Fixture("story.hyp")))) == 1);
    CHECK(Card()->GetFrame() != nullptr);

    // A missing card, and a card of another kind after the type error.
    CHECK(Integer("(hypertext-card-get-no-lines 999999)") == -1);
    CHECK(TakeConsole() == "Error in MorvaHypertextCardGetNoLines: could not find card 999999\n");
    long text = Integer("(card-create 0 \"Text card\" 1)");
    CHECK(Integer("(hypertext-card-get-current-line " + Str(text) + ")") == -1);
    CHECK(TakeConsole() == "Type error: text card found where hypertext card expected.\n"
                           "Error in MorvaHypertextCardGetCurrentLine: could not find card " + Str(text) + "\n");
}

// The translator runs over the card's window: a call of it that would delete the card, or close
// the window, is refused with the held card's line, and the translation goes on to a whole file.
TEST_CASE_FIXTURE(Hypertext, "a translator deleting or closing its card is refused; the translation ends whole")
{
    std::string dir = morvatest::ScratchDir("scriptapi-translate-deleting");
    std::string file = dir + "\\one.txt";
    CHECK(Integer(On("hypertext-card-load-file", Quoted(Fixture("story.hyp")))) == 1);
    EvaluateScriptCommand(("(bind ?*c* " + c + ")").c_str());
    const char* const calls[] = {"(card-delete ?*c*)", "(card-delete ?*c* 0)", "(morva-clear-index)",
                                 "(card-quit ?*c* 2)"};
    for (std::string call : calls) {
        CAPTURE(call);
        EvaluateScriptCommand(("(bind ?*call* " + Quoted(call) + ")").c_str());
        EvaluateScriptCommand("(bind ?*answer* \"\")");
        CHECK(Integer(On("hypertext-card-translator-open-file", "1 " + Quoted(file))) == 1);
        CHECK(Integer(On("hypertext-card-translate", "translate-calling")) == 1);
        CHECK(Integer(On("hypertext-card-translator-close-file", "1")) == 1);
        CHECK(Text("?*answer*") == "0");
        CHECK(TakeConsole().find("try again once it is done") != std::string::npos);
        REQUIRE(Card() != nullptr);
        REQUIRE(Card()->GetFrame() != nullptr);
        std::string text = morvatest::ReadFile(file);
        CHECK(text.find("holds a <2>cat</2> and") != std::string::npos);
        CHECK(text.find("<3>Third line</3> ends") != std::string::npos);
    }
}

TEST_CASE_FIXTURE(Hypertext, "a hypertext card made below any card is linked from it")
{
    long media = Integer("(card-create 0 \"Media card\" 1)");
    long below = Integer("(create-hypertext-card " + Str(media) + " \"Story\" 1)");
    REQUIRE(below > 0);
    long link = Integer("(item-get-first-link " + Str(media) + " (card-get-special-item " + Str(media) + "))");
    CHECK(Integer("(link-get-card-to " + Str(link) + ")") == below);
    CHECK(std::string(((vkHyperTextCard*)Scripts::Card(below))->GetHypertextType()) == "Story");
    CHECK(PendingHypertextType == nullptr);
}

TEST_CASE_FIXTURE(Hypertext, "a click handler that deletes its card ends the click: no link is followed, no menu shown, over a card made in its place")
{
    // The type "Story" of its own, whose handlers hear the clicks.
    auto* story = new vkHypertextDefinition;
    story->SetName("Story");
    story->SetBlockTypes(DefaultHypertextBlockTypes());
    GlobalDefinitionList.AddDefinition(story);
    AddEventHandlerTable("Story");
    // The cards' edits go unsaved when they are deleted.
    answer = IDNO;
    long target = Integer("(card-create 0 \"Text card\" 1)");
    REQUIRE(Integer("(card-quit " + Str(target) + " 2)") == 1);
    EvaluateScriptCommand(("(defglobal ?*target* = " + Str(target) + " ?*made* = 0)").c_str());
    // A card of the type whose block 100 (read from the file, so every such card has it) links
    // to the target, as the one deleted had.
    EvaluateScriptCommand(("(deffunction linked-story () (bind ?card (story-card))"
                           " (hypertext-card-load-file ?card " + Quoted(Fixture("story.hyp")) + ")"
                           " (link-items ?card (hypertext-block-get-item ?card 100) ?*target*"
                           " (card-get-special-item ?*target*)) ?card)").c_str());
    EvaluateScriptCommand("(deffunction replace-card (?card $?rest) (card-delete ?card 0) (bind ?*made* (linked-story)) 1)");
    for (std::string event : {"BlockLeftClick", "BlockRightClick"}) {
        CAPTURE(event);
        FindEventHandlerTable("Story")->RegisterHandler(event.c_str(), "replace-card");
        long id = Integer("(linked-story)");
        auto* card = (vkHyperTextCard*)Scripts::Card(id);
        REQUIRE(card->GetDefinition() == story);
        const int block = 100;
        REQUIRE(card->FindItemByBlock(block) != nullptr);
        boxes.clear();
        if (event == "BlockLeftClick")
            card->Window()->OnBlockLeftClick(5, 5, 2, 0, block, 0);
        else
            card->Window()->OnBlockRightClick(5, 5, 2, 0, block, 0);
        CHECK(Scripts::Card(id) == nullptr);
        CHECK(Integer("?*made*") > 0);
        // Neither the link followed nor the block action menu over the new card's block: only the
        // deleted card's save question.
        CHECK(Scripts::Card(target)->GetFrame() == nullptr);
        CHECK(boxes == std::vector<std::string>{"Message: Save edits (Yes), Discard edits (No)?"});
        qzTheApp->DeletePendingObjects();
    }
    ClearIndex();
    GlobalDefinitionList.RemoveDefinition(story);
    delete story;
}

// Media cards by script: blocks with their items and walks, fonts and colours, text edits through
// the clipboard and the undo history, searches and characters, and the card's media file, on
// real cards of a media type in card frames. The scripts of "media.clp" run as a user's scripts
// run.
#include "script_api_fixture.h"

#include "app/cards/MediaDefinition.h"
#include "foundation/qzEvent.h"
#include "graphics/qzClipboard.h"
#include "graphics/qzGDIObject.h"
#include "support/test_paths.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzMediaStyle.h"

#include <string>

using apitest::Quoted;
using apitest::Scripts;

namespace {

// The media type "Memo": the default block types and "Extra" (60), bold.
struct Media : Scripts {
    // Owned by the fixture: made in the constructor, also listed in GlobalDefinitionList, and
    // deleted in the destructor after it has left that list.
    vkMediaDefinition* memo;
    long card = 0;
    std::string c;
    Media()
    {
        Load("media.clp");
        // The type has to be complete and in GlobalDefinitionList before "(memo-card)" runs,
        // because the card made there is of the type "Memo".
        memo = new vkMediaDefinition;
        memo->SetName("Memo");
        qzFontMapping* types = NewDefaultMediaBlockTypes();
        // 60 is the number the scripts pass to "media-block-create" for this type; its weight is
        // what the tests look for.
        types->AddMapping(60, -1, -1, -1, qzBOLD, nullptr, "Extra", -1, -1);
        memo->SetBlockTypes(types);
        GlobalDefinitionList.AddDefinition(memo);
        card = Integer("(memo-card)");
        REQUIRE(card > 0);
        c = Str(card);
    }
    ~Media()
    {
        // Edits left in the cards are discarded rather than offered for saving.
        for (qzNode* node = CardList.First(); node; node = node->Next())
            ((vkCard*)node->Data())->SetSaveMode(2);
        // The order matters: the cards go while their type still exists, and the type leaves the
        // global list before it is freed, so the list does not keep a dangling pointer.
        ClearIndex();
        GlobalDefinitionList.RemoveDefinition(memo);
        delete memo;
    }
    // Hides the base's lookup and casts without a check, so the id must be that of a media card.
    // For other cards, or to ask whether an id still exists, the tests call Scripts::Card.
    vkMediaCard* Card(long id) { return (vkMediaCard*)Scripts::Card(id); }
    // Builds a call with the fixture's card as first argument. If c is "5",
    // On("media-block-get-type", "9") gives "(media-block-get-type 5 9)", and an empty rest gives
    // "(memo-text 5)" without a trailing space.
    std::string On(const char* name, const std::string& rest = "") const
    {
        return std::string("(") + name + " " + c + (rest.empty() ? "" : " " + rest) + ")";
    }
    qzStyle* StyleAt(long id, int position)
    {
        // qzSNIP_AFTER takes the snip that follows the position. At 12, where a block begins, this
        // is the block's own text and not the text that ends there.
        qzSnip* snip = Card(id)->Window()->GetMediaBuffer()->SnipAt(position, qzSNIP_AFTER);
        REQUIRE(snip != nullptr);
        // The style is the buffer's, not a copy, so callers read it at once and do not keep it
        // across edits.
        return snip->style;
    }
};

// The clipboard's text as the program's clipboard gives it.
std::string ClipboardText()
{
    qzInitClipboard();
    // The string is the caller's to free with delete[]. Null means there is no text and becomes
    // "", and delete[] on null does nothing.
    char* text = GlobalClipboard->GetClipboardString(0);
    std::string copy = text ? text : "";
    delete[] text;
    return copy;
}

}  // namespace

TEST_CASE_FIXTURE(Media, "blocks: made from the type's numbers with their items; an unknown number makes nothing")
{
    CHECK(std::string(Card(card)->GetMediaType()) == "Memo");
    // Ranges count characters from 0 and leave out the end. The card's text is "Title\nIntro first
    // and second.\nThe end.\n", so 12 to 17 is "first" and 22 to 28 is "second".
    long first = Integer(On("media-block-create", "2 12 17"));
    REQUIRE(first > 0);
    std::string f = Str(first);
    CHECK(Integer(On("media-block-get-type", f)) == 2);
    CHECK(Integer(On("media-block-get-position", f)) == 12);
    long item = Integer(On("media-block-get-item", f));
    CHECK(item > 0);
    CHECK(Integer(On("media-item-get-block", Str(item))) == first);
    // Read from the window's buffer, so the colour of type 2 must have reached the text and not
    // only the list of blocks.
    CHECK(StyleAt(card, 12)->Foreground().Red() == 255);

    // The type's own number, and a number it does not name.
    long extra = Integer(On("media-block-create", "60 22 28"));
    REQUIRE(extra > 0);
    CHECK(StyleAt(card, 22)->Weight() == qzBOLD);
    // Counted after both blocks exist, so the same count further down shows that neither the
    // refused block nor the change of type added an item.
    int items = Card(card)->GetItems()->Number();
    CHECK(Integer(On("media-block-create", "77 0 5")) == -1);
    // Each block is listed as a space, its id, a colon and its type: blocks 7 and 9 would read "
    // 7:2 9:60". The refused 77 does not appear.
    CHECK(Text(On("all-blocks")) == " " + f + ":2 " + Str(extra) + ":60");
    CHECK(Card(card)->GetItems()->Number() == items);

    // The type changes in place: the block keeps its id and its item.
    CHECK(Integer(On("media-block-set-type", f + " 3")) == 1);
    CHECK(Integer(On("media-block-get-type", f)) == 3);
    CHECK(Integer(On("media-block-set-type", "424242 3")) == 0);
    CHECK(Card(card)->GetItems()->Number() == items);

    // Selecting a block selects its range.
    CHECK(Integer(On("media-card-select-block", Str(extra))) == 1);
    CHECK(Integer(On("media-card-get-selection-start")) == 22);
    CHECK(Integer(On("media-card-get-selection-end")) == 28);
    CHECK(Integer(On("media-card-select-block", "424242")) == 0);
    // Nothing has been taken from the console so far, so this also covers the refused type 77 and
    // the unknown block 424242: those answer by their value alone.
    CHECK(apitest::Console().empty());

    // The special item has no block, without a word; another id is reported.
    CHECK(Integer(On("media-item-get-block", "(card-get-special-item " + c + ")")) == -1);
    CHECK(apitest::Console().empty());
    CHECK(Integer(On("media-item-get-block", "999999")) == -1);
    CHECK(TakeConsole() == "Error in MorvaMediaItemGetBlock: could not find item 999999\n");
}

TEST_CASE_FIXTURE(Media, "block walks on two cards interleave without disturbing each other")
{
    // A second card with the same text; its blocks lie elsewhere, and in the other order of types,
    // so the two walks cannot be confused.
    long other = Integer("(memo-card)");
    std::string o = Str(other);
    long a1 = Integer(On("media-block-create", "2 0 4")), a2 = Integer(On("media-block-create", "3 30 37"));
    long b1 = Integer("(media-block-create " + o + " 3 6 10)"), b2 = Integer("(media-block-create " + o + " 2 18 20)");
    CHECK(Integer(On("media-card-get-first-block")) == a1);
    CHECK(Integer("(media-card-get-first-block " + o + ")") == b1);
    // This is where a position shared by the cards would show: the last walk started was the other
    // card's, so the answer would be b2 instead of a2.
    CHECK(Integer(On("media-card-get-next-block")) == a2);
    CHECK(Integer("(media-card-get-next-block " + o + ")") == b2);
    // The end of a walk is -1, and reaching it on one card leaves the other card's walk to end by
    // itself.
    CHECK(Integer(On("media-card-get-next-block")) == -1);
    CHECK(Integer("(media-card-get-next-block " + o + ")") == -1);
}

TEST_CASE_FIXTURE(Media, "fonts: the names as a table, and a style applied by script survives saving and loading")
{
    // Each row is a call without its closing bracket and card id. An unknown family answers 0,
    // while an unknown style or weight answers -1. Names are compared with case, so "qzdefault" is
    // refused.
    struct {
        const char* call;
        long result;
        const char* lines;  // what the development window shows
    } rows[] = {
        {"media-card-apply-family qzDEFAULT 0 4", 1, ""},
        {"media-card-apply-family qzTELETYPE 0 4", 0,
         "Error in MorvaMediaCardApplyFamily: unrecognized family qzTELETYPE.\n"
         "Family must be one of qzDECORATIVE, qzDEFAULT, qzMODERN, qzROMAN, qzSCRIPT, qzSWISS.\n"},
        {"media-card-apply-family qzdefault 0 4", 0,
         "Error in MorvaMediaCardApplyFamily: unrecognized family qzdefault.\n"
         "Family must be one of qzDECORATIVE, qzDEFAULT, qzMODERN, qzROMAN, qzSCRIPT, qzSWISS.\n"},
        {"media-card-apply-style qzBOLD 0 4", -1,
         "Error in MorvaMediaCardApplyStyle: unrecognized style qzBOLD.\nStyle must be one of qzNORMAL, qzITALIC.\n"},
        {"media-card-apply-weight qzHEAVY 0 4", -1,
         "Error in MorvaMediaCardApplyWeight: unrecognized weight qzHEAVY.\n"
         "Weight must be one of qzNORMAL, qzBOLD, qzLIGHT.\n"},
        {"media-card-apply-style qzITALIC 6 10", 1, ""},
        {"media-card-apply-weight qzBOLD 12 17", 1, ""},
        {"media-card-apply-point-size 20 18 21", 1, ""},
        {"media-card-apply-underline 1 22 28", 1, ""},
        {"media-card-apply-foreground-colour BLUE 30 33", 1, ""},
    };
    for (const auto& row : rows) {
        std::string call = std::string("(") + row.call;
        // The id goes in before the first space, right after the function's name: with card 5,
        // "(media-card-apply-style qzBOLD 0 4" becomes "(media-card-apply-style 5 qzBOLD 0 4".
        call.insert(call.find(' '), " " + c);
        call += ")";
        CAPTURE(call);
        CHECK(Integer(call) == row.result);
        // Taken in every pass, so that one row's lines are not counted against the next.
        CHECK(TakeConsole() == row.lines);
    }
    // The default family is drawn as the modern one.
    CHECK(StyleAt(card, 0)->Family() == qzMODERN);

    std::string dir = morvatest::ScratchDir("scriptapi-media-fonts");
    std::string path = dir + "\\fonts.med";
    CHECK(Integer(On("media-card-save-file", Quoted(path))) == 1);
    // A fresh card, so the styles checked below can only have come from the file. Each is read at
    // the start of the range its row applied.
    long copy = Integer("(media-card-create 0 \"Memo\" 1)");
    CHECK(Integer("(media-card-load-file " + Str(copy) + " " + Quoted(path) + ")") == 1);
    CHECK(Text("(memo-text " + Str(copy) + ")") == Text(On("memo-text")));
    CHECK(StyleAt(copy, 0)->Family() == qzMODERN);
    CHECK(StyleAt(copy, 6)->FontStyle() == qzITALIC);
    CHECK(StyleAt(copy, 12)->Weight() == qzBOLD);
    CHECK(StyleAt(copy, 18)->PointSize() == 20);
    CHECK(StyleAt(copy, 22)->Underlined());
    CHECK(StyleAt(copy, 30)->Foreground().Blue() == 255);
    // Loading also makes the path the card's "filename".
    CHECK(Text("(card-get-string-attribute " + Str(copy) + " \"filename\")") == path);
}

TEST_CASE_FIXTURE(Media, "text: searches, characters, the clipboard, undo and redo, clearing")
{
    // Forward, backward (the position after the match) and without case.
    CHECK(Integer(On("media-card-find-string", "\"e\" 0")) == 4);
    // The search runs from 39 back towards 0 and meets the "e" of "end" at 34, so the position
    // after the match is 35. The forward search above answers the start of its match, the "e" of
    // "Title" at 4.
    CHECK(Integer(On("media-card-find-string", "\"e\" 39 0 1 -1")) == 35);
    CHECK(Integer(On("media-card-find-string", "\"INTRO\" 0")) == -1);
    // The last number, 0, turns off the comparison of case, so "INTRO" matches "Intro" at 6; the
    // same search with case finds nothing.
    CHECK(Integer(On("media-card-find-string", "\"INTRO\" 0 -1 0")) == 6);
    CHECK(Integer(On("media-card-find-string", "\"absent\" 0")) == -1);

    // The three lines hold 6, 24 and 9 characters with their newlines, 39 together.
    CHECK(Integer(On("media-card-get-last-position")) == 39);
    // The newline at the end of the text opens an empty fourth line.
    CHECK(Integer(On("media-card-get-number-of-lines")) == 4);
    // Lines count from 0, and position 12 lies in the line that runs from 6 to 29.
    CHECK(Integer(On("media-card-get-line-for-position", "12")) == 1);
    CHECK(Integer(On("media-card-get-position-for-line", "2")) == 30);
    // "The end." has 8 characters; the newline makes 9.
    CHECK(Integer(On("media-card-get-line-length", "2")) == 9);
    CHECK(Integer(On("media-card-get-character", "0")) == 'T');
    // A character above 127 is negative.
    CHECK(Integer(On("media-card-insert-text", "\"caf\xe9 \" 30")) == 1);
    // The inserted text starts at 30, so its fourth character is at 33. 0xe9 is 233, which reads
    // as -23 in a signed char. Positions before 30 have not moved, so "first" is still at 12.
    CHECK(Integer(On("media-card-get-character", "33")) == (signed char)'\xe9');

    // Cut and paste go through the clipboard, which the program opens for its top window.
    apitest::App().SetTopWindow(Card(card)->GetFrame());
    CHECK(Integer(On("media-card-set-selection", "12 17")) == 1);
    // The cut takes out 12 to 17 and leaves the spaces on both sides, so 6 to 12 still reads
    // "Intro ".
    CHECK(Integer(On("media-card-cut")) == 1);
    CHECK(ClipboardText() == "first");
    CHECK(Text(On("media-card-get-text", "6 12")) == "Intro ");
    // An empty selection only places the caret; the paste then goes in at 0 without replacing
    // anything.
    CHECK(Integer(On("media-card-set-selection", "0 0")) == 1);
    CHECK(Integer(On("media-card-paste")) == 1);
    CHECK(Text(On("media-card-get-text", "0 10")) == "firstTitle");
    // The five pasted characters have pushed "Title" from 0 to 5.
    CHECK(Integer(On("media-card-set-selection", "5 10")) == 1);
    CHECK(Integer(On("media-card-copy")) == 1);
    CHECK(ClipboardText() == "Title");
    // The application should not keep a pointer to this card's frame, which goes with the fixture.
    apitest::App().SetTopWindow(nullptr);

    // Undo and redo of an appended line, and a deletion.
    std::string before = Text(On("memo-text"));
    CHECK(Integer(On("media-card-append-text", "\"More.\"")) == 1);
    CHECK(Integer(On("media-card-undo")) == 1);
    CHECK(Text(On("memo-text")) == before);
    CHECK(Integer(On("media-card-redo")) == 1);
    CHECK(Text(On("memo-text")) == before + "More.");
    // 0 to 5 is the pasted "first"; deleting it puts "Title" back at the start.
    CHECK(Integer(On("media-card-set-selection", "0 5")) == 1);
    CHECK(Integer(On("media-card-delete")) == 1);
    CHECK(Text(On("media-card-get-text", "0 5")) == "Title");

    // Clear and Clear All Blocks do the same.
    long other = Integer("(memo-card)");
    std::string o = Str(other);
    // Both cards get the same two blocks, so clearing them by the two different functions can be
    // compared. The first ten characters of both texts are again equal.
    for (const std::string& id : {c, o}) {
        Integer("(media-block-create " + id + " 2 0 4)");
        Integer("(media-block-create " + id + " 60 6 10)");
    }
    CHECK(Integer(On("media-card-clear")) == 1);
    CHECK(Integer("(media-card-clear-all-blocks " + o + ")") == 1);
    CHECK(Integer(On("media-card-get-first-block")) == -1);
    CHECK(Integer("(media-card-get-first-block " + o + ")") == -1);
    // Position 6 was bold through type 60 and position 0 coloured through type 2. Equal styles
    // mean that both functions leave the text in the same state.
    CHECK(StyleAt(other, 6)->Weight() == StyleAt(card, 6)->Weight());
    CHECK(StyleAt(other, 0)->Foreground().Red() == StyleAt(card, 0)->Foreground().Red());
    // Clearing removes the blocks and leaves the text as it was.
    CHECK(Text("(memo-text " + o + ")") == "Title\nIntro first and second.\nThe end.\n");
    CHECK(apitest::Console().empty());
}

TEST_CASE_FIXTURE(Media, "files and texts: a name not found keeps the edits; images read as '.'; a number is no text")
{
    CHECK(Integer(On("media-card-insert-text", "\"Edited \" 0")) == 1);
    std::string edited = Text(On("memo-text"));
    CHECK(Integer(On("media-card-load-file", "\"no such file.med\"")) == 0);
    CHECK(Text(On("memo-text")) == edited);
    // The failed load is told by its answer 0 alone, without a message box.
    CHECK(boxes.empty());

    std::string bmp = std::string(MORVA_GRAPHICS_FIXTURES) + "/bmp_24bit.bmp";
    CHECK(Integer(On("media-card-insert-image", Quoted(bmp) + " 7")) == 1);
    // "Edited " takes 0 to 7, the image counts as one character at 7, and "Ti" follows.
    CHECK(Text(On("media-card-get-text", "0 10")) == "Edited .Ti");

    // Saved and loaded back into another card: the same text.
    std::string dir = morvatest::ScratchDir("scriptapi-media-files");
    CHECK(Integer(On("media-card-save-file", Quoted(dir + "\\memo.med"))) == 1);
    long copy = Integer("(media-card-create 0 \"Memo\" 1)");
    CHECK(Integer("(media-card-load-file " + Str(copy) + " " + Quoted(dir + "\\memo.med") + ")") == 1);
    // The image comes back from the file too, as its "." is part of the text compared.
    CHECK(Text("(memo-text " + Str(copy) + ")") == Text(On("memo-text")));

    // Not a text: 0, and the window is never handed one.
    for (const char* call : {"media-card-append-text 5", "media-card-insert-text 5", "media-card-insert-image 5",
                             "media-card-apply-foreground-colour 5 0 4"}) {
        std::string text = std::string("(") + call;
        text.insert(text.find(' '), " " + c);
        text += ")";
        CAPTURE(text);
        CHECK(ValueOf(text).integer == 0);
    }
    // The lines that the wrong arguments caused are not compared here, only dropped.
    TakeConsole();
    // The copy was loaded before the calls with a number, so it serves as a record of the text
    // they must leave alone.
    CHECK(Text(On("memo-text")) == Text("(memo-text " + Str(copy) + ")"));
}

TEST_CASE_FIXTURE(Media, "a closed card answers the failure values without a line; loading opens it")
{
    // Made while the card is open, so the failures below come from the closed window and not from
    // an unknown block id.
    long block = Integer(On("media-block-create", "2 0 4"));
    CHECK(Integer("(card-quit " + c + " 2)") == 1);
    // Quitting takes away the frame; the card stays in the index and can still be found by its id.
    REQUIRE(Card(card)->GetFrame() == nullptr);
    CHECK(Integer(On("media-block-create", "2 6 10")) == -1);
    CHECK(Integer(On("media-block-get-type", Str(block))) == -1);
    CHECK(Integer(On("media-block-get-position", Str(block))) == -1);
    CHECK(Integer(On("media-card-get-first-block")) == -1);
    CHECK(Integer(On("media-card-append-text", "x")) == 0);
    CHECK(Integer(On("media-card-apply-family", "qzSWISS")) == 0);
    CHECK(Integer(On("media-card-find-string", "x")) == -1);
    // The failure value depends on the function: 0 for a character, an empty string for a text, -1
    // for a position or a block.
    CHECK(Integer(On("media-card-get-character", "0")) == 0);
    CHECK(Text(On("media-card-get-text", "0 4")) == "");
    CHECK(Integer(On("media-card-get-last-position")) == -1);
    CHECK(apitest::Console().empty());

    std::string dir = morvatest::ScratchDir("scriptapi-media-closed");
    // Unlike the calls above, saving a closed card succeeds, and the card has a frame afterwards.
    CHECK(Integer(On("media-card-save-file", Quoted(dir + "\\closed.med"))) == 1);
    CHECK(Card(card)->GetFrame() != nullptr);

    // An id without a card is reported on the console, whereas a closed card answers the same -1
    // silently.
    CHECK(Integer("(media-card-get-last-position 999999)") == -1);
    CHECK(TakeConsole() == "Error in MorvaMediaCardGetLastPosition: could not find card 999999\n");
    // A card of another kind gives two lines: the type error, then the same report as for a card
    // not found.
    long hypertext = Integer("(card-create 0 \"Hypertext card\" 1)");
    CHECK(Integer("(media-card-undo " + Str(hypertext) + ")") == 0);
    CHECK(TakeConsole() == "Type error: hypertext card found where media card expected.\n"
                           "Error in MorvaMediaCardUndo: could not find card " + Str(hypertext) + "\n");
    // Making the cards above must not leave a pending media type behind.
    CHECK(PendingMediaType == nullptr);
}

namespace {

// The media library's boxes, recorded and answered OK while it lives.
struct ToldBoxes {
    // Static because the hook is a plain function pointer and cannot reach a member of the object.
    // All instances would share the list and the hook, so only one should live at a time.
    static std::vector<std::string>& Told()
    {
        static std::vector<std::string> told;
        return told;
    }
    static int Hook(const char* text, const char*, long)
    {
        Told().push_back(text);
        return 1;
    }
    ToldBoxes()
    {
        // Emptied first, so a test sees only the boxes of its own run. The fixture's "boxes" is a
        // separate list.
        Told().clear();
        qzMediaMessageHook = Hook;
    }
    ~ToldBoxes() { qzMediaMessageHook = nullptr; }
};

}  // namespace

TEST_CASE_FIXTURE(Media, "a media file cut short loads nothing: the card keeps its text and its file, and a save writes them")
{
    ToldBoxes told;
    std::string dir = morvatest::ScratchDir("scriptapi-media-cut");
    std::string own = dir + "\\own.med";
    // Gives the file a block besides its text, so the failed loads can be seen to keep blocks as
    // well.
    CHECK(Integer(On("media-block-create", "60 0 5")) > 0);
    CHECK(Integer(On("media-card-save-file", Quoted(own))) == 1);
    // Loading makes own.med the card's file, which the failed loads must not change.
    CHECK(Integer(On("media-card-load-file", Quoted(own))) == 1);
    std::string whole = morvatest::ReadFile(own);
    // Now the card differs from its file, so a failed load that fell back to the file's text would
    // be noticed.
    CHECK(Integer(On("media-card-insert-text", "\"Edited \" 0")) == 1);
    std::string edited = Text(On("memo-text"));
    // The cuts leave the first 6 bytes, the first half, and everything but the last 3 bytes, so
    // reading breaks off early, midway and just before the end.
    for (size_t cut : {(size_t)6, whole.size() / 2, whole.size() - 3}) {
        CAPTURE(cut);
        REQUIRE(morvatest::WriteFile(dir + "\\cut.med", whole.substr(0, cut)));
        CHECK(Integer(On("media-card-load-file", Quoted(dir + "\\cut.med"))) == 0);
        CHECK(ToldBoxes::Told().back() == "There was an error loading the file.");
        CHECK(Text(On("memo-text")) == edited);
        CHECK(Text(On("card-get-string-attribute", "filename")) == own);
        // The block made at the start is still the card's first, with its type 60.
        CHECK(Integer(On("media-block-get-type", Str(Integer(On("media-card-get-first-block"))))) == 60);
        CHECK(morvatest::ReadFile(own) == whole);
    }
    // The failed loads leave the window marked as modified, so the edit still counts as unsaved.
    CHECK(Card(card)->Window()->IsModified());
    // Command 88 saves the card to its own file: the copy loaded from that file below holds the
    // edited text.
    CHECK(Integer(On("card-send-command", "88")) == 1);
    long copy = Integer("(media-card-create 0 \"Memo\" 1)");
    CHECK(Integer("(media-card-load-file " + Str(copy) + " " + Quoted(own) + ")") == 1);
    CHECK(Text("(memo-text " + Str(copy) + ")") == edited);
}

TEST_CASE_FIXTURE(Media, "a click handler that deletes its card ends the click: no link is followed, no menu shown, over a card made in its place")
{
    AddEventHandlerTable("Memo");
    // The cards' edits go unsaved when they are deleted.
    answer = IDNO;
    long target = Integer("(card-create 0 \"Text card\" 1)");
    // The target is closed but kept, so a frame on it later would mean that its link was followed.
    REQUIRE(Integer("(card-quit " + Str(target) + " 2)") == 1);
    EvaluateScriptCommand(("(defglobal ?*target* = " + Str(target) + " ?*made* = 0)").c_str());
    // A card of the type whose first block's item links to the target, as the one deleted had.
    EvaluateScriptCommand("(deffunction linked-memo () (bind ?card (memo-card))"
                          " (bind ?block (media-block-create ?card 60 0 5))"
                          " (link-items ?card (media-block-get-item ?card ?block) ?*target*"
                          " (card-get-special-item ?*target*)) ?card)");
    // The handler deletes the clicked card while its click is still being handled, then makes
    // another with the same kind of block and link. A click that carried on could find something
    // to follow there.
    EvaluateScriptCommand("(deffunction replace-card (?card $?rest) (card-delete ?card 0) (bind ?*made* (linked-memo)) 1)");
    struct Click {
        const char* event;
        int type;
        bool shift, control;
    };
    for (Click click : {Click{"BlockLeftClick", qzEVENT_TYPE_LEFT_DOWN, false, true},
                        Click{"BlockLeftClick", qzEVENT_TYPE_LEFT_DOWN, true, false},
                        Click{"BlockRightClick", qzEVENT_TYPE_RIGHT_DOWN, false, false}}) {
        CAPTURE(std::string(click.event));
        CAPTURE(click.shift);
        FindEventHandlerTable("Memo")->RegisterHandler(click.event, "replace-card");
        // Each pass needs a new card, because the handler deletes the one that is clicked.
        long id = Integer("(linked-memo)");
        vkMediaCardWindow* window = Card(id)->Window();
        qzEnhTextBlock* block = window->FindBlock(window->GetFirstBlock());
        REQUIRE(block != nullptr);
        // Without an item on the block there would be no link to follow, and the checks below
        // would prove nothing.
        REQUIRE(Card(id)->FindItemByBlock(block->id) != nullptr);
        qzMouseEvent press(click.type);
        press.x = 8;
        press.y = 8;
        press.shiftDown = click.shift;
        press.controlDown = click.control;
        // Emptied here so that the boxes compared below are those of this click alone.
        boxes.clear();
        CHECK(window->OnBlockClick(block, 2, &press) == 0);
        // Looked up by id, since the card and the window pointer must not be used once the handler
        // has run.
        CHECK(Scripts::Card(id) == nullptr);
        CHECK(Integer("?*made*") > 0);
        // Neither the link followed nor the block action menu over the new card's block: only the
        // deleted card's save question.
        CHECK(Scripts::Card(target)->GetFrame() == nullptr);
        CHECK(boxes == std::vector<std::string>{"Message: Save edits (Yes), Discard edits (No)?"});
        // Windows waiting to be deleted are freed here, after OnBlockClick has returned, and
        // before the next pass.
        qzTheApp->DeletePendingObjects();
    }
}

// A media card whose file another program holds open without sharing opens empty, says so, and is
// never saved over that file: its empty window is not the file's text. Once the file is free it
// loads again and saves as before.
TEST_CASE_FIXTURE(Media, "a media card whose file is locked when it opens is never saved over it")
{
    ToldBoxes told;
    std::string dir = morvatest::ScratchDir("scriptapi-media-locked");
    std::string own = dir + "\\locked.med";
    CHECK(Integer(On("media-block-create", "60 0 5")) > 0);
    CHECK(Integer(On("media-card-save-file", Quoted(own))) == 1);
    // Makes locked.med the card's file, the one it reads when it is shown again.
    CHECK(Integer(On("media-card-load-file", Quoted(own))) == 1);
    std::string text = Text(On("memo-text"));
    std::string whole = morvatest::ReadFile(own);
    CHECK(Integer("(card-quit " + c + " 2)") == 1);
    REQUIRE(Card(card)->GetFrame() == nullptr);

    // Share mode 0 makes other attempts to open the file fail until the handle is closed.
    // OPEN_EXISTING does not cut the file down, so its bytes stay as they were.
    HANDLE holder = CreateFileA(own.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(holder != INVALID_HANDLE_VALUE);
    CHECK(Integer("(card-show " + c + " 1)") == 1);
    // Released before the save is tried: a refusal below then comes from the card remembering the
    // failed read, not from the lock.
    CloseHandle(holder);
    REQUIRE(ToldBoxes::Told().size() == 1);
    CHECK(ToldBoxes::Told()[0] == "Couldn't open the file.");
    CHECK(Text(On("card-get-string-attribute", "filename")) == own);
    CHECK(Text(On("memo-text")).empty());
    // Gives the card an unsaved edit, so the command below has something to write.
    CHECK(Integer(On("media-card-append-text", "\"typed \"")) == 1);
    // The command answers 1 although nothing is written; the refusal shows in the box and in the
    // unchanged bytes.
    CHECK(Integer(On("card-send-command", "88")) == 1);
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].find("could not be read, so the card is not saved over it") != std::string::npos);
    CHECK(morvatest::ReadFile(own) == whole);

    // Free again: the file loads whole, and a save goes over it.
    CHECK(Integer(On("media-card-load-file", Quoted(own))) == 1);
    CHECK(Text(On("memo-text")) == text);
    CHECK(Integer(On("media-card-insert-text", "\"More \" 0")) == 1);
    CHECK(Integer(On("card-send-command", "88")) == 1);
    // Still the one box from before: this save was not refused.
    CHECK(boxes.size() == 1);
    CHECK(morvatest::ReadFile(own) != whole);
    CHECK(apitest::Console().empty());
}

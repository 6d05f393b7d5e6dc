// The diagram file: a hierarchy written and read back into the same index or a fresh one, the
// keys of a new card, hand-written files with what they lack, the failures, and the S-expression
// export read back by a reader of the test's own.
#include "diagrams_fixture.h"

#include "app/cards/HypertextCard.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeRegistry.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/diagrams/Containment.h"
#include "app/diagrams/DiagramFile.h"
#include "app/diagrams/ExpansionCard.h"
#include "app/diagrams/ImageEvents.h"
#include "foundation/qzFileCommitter.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "shapes/ArrowHead.h"
#include "shapes/CompositeObject.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"
#include "shapes/LineObject.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

using namespace diagtest;

namespace {

// Adds to the base fixture the round-trip steps the cases share: a save compared with the card's
// clauses, the index written out and read again, a card opened with a file. ReloadIndex clears the
// index, so a case notes ids before it and looks its cards up again by them. The symbol "P" is
// prepared here because the hand-written file gives its line an arrowhead drawn from a picture,
// and a case counts that picture's operations after the load.
struct Files : Diagrams {
    Files() : Diagrams("diagrams-file")
    {
        // The arc symbol "P" with its arrowhead drawn from a picture of three operations.
        auto* line = (LineObject*)deftests::MakeShape("line");
        auto* picture = new DrawnMetaFile;
        // Three operations, the number the case on hand-written files counts again on the loaded
        // arrowhead. A change of the count here needs the same change there.
        for (int i = 0; i < 3; i++)
            picture->AddOp(new OpDraw(DRAWOP_DRAW_LINE, -5.0f, -5.0f, 5.0f, 5.0f));
        line->AddArrow(ARROW_METAFILE, ARROW_POSITION_END, 10.0f, 0.0f, "p", picture);
        // The entry of this name goes before the new one comes in, so that "P" stands for the line
        // with the picture. The arrowhead is on the line before the line is handed over.
        symbols->DeleteSymbol("P");
        symbols->AddSymbol("P", line);
    }

    // Joined with a backslash, and used both to set a card's filename and to build the expected
    // messages. Both must spell the path the same way, since the messages are compared as whole
    // texts.
    std::string Path(const std::string& name) { return dir + "\\" + name; }
    std::string Bytes(const std::string& name) { return morvatest::ReadFile(Path(name)); }
    // The card's diagram made as clause terms and written as text, each line end CR LF: what
    // its save must write byte for byte.
    std::string TermText(vkDiagramCard* card)
    {
        // WriteDiagram makes a new database that belongs to the caller. Its text goes into the
        // stream first, and then the database is deleted.
        PrologDatabase* asTerms = card->WriteDiagram();
        std::ostringstream text;
        asTerms->Write(text);
        delete asTerms;
        std::string crlf;
        // Every line feed gets a carriage return, those inside quoted values too: "next\nweek"
        // becomes "next\r\nweek". The result can therefore be compared with the raw bytes of a
        // saved file, with no exception for text that has line ends of its own.
        for (char ch : text.str())
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        return crlf;
    }

    // The node objects' first attribute values, in list order.
    std::vector<std::string> Names(vkDiagramCard* card)
    {
        std::vector<std::string> names;
        for (qzNode* node = card->GetNodeObjects().First(); node; node = node->Next()) {
            auto* object = (vkDiagramObject*)node->Data();
            const char* name = object->ValueOf("name");
            // ValueOf gives null for an object without the attribute, and such objects are left
            // out. So a container in the diagram leaves no gap in the list, and the expected lists
            // hold just the named nodes.
            if (name)
                names.push_back(name);
        }
        return names;
    }
    // The index saved to the file, then cleared and read again.
    void ReloadIndex(const std::string& name)
    {
        // The text is made in memory before anything is cleared, and written to the file after it.
        // A failure in WriteIndexFile stops the test while the cards are still there to look at.
        std::ostringstream text;
        REQUIRE(WriteIndexFile(text) == 1);
        Write(name, text.str());
        // Clearing first makes the reading start from nothing, so whatever is found afterwards
        // came from the file. Card and image pointers taken before this line must not be used
        // again.
        ClearIndex();
        REQUIRE(ReadIndexFile(Path(name).c_str()) == 1);
    }
    // The card of the index with the id (the object table holds it under (id, -1)), or null.
    vkDiagramCard* CardWithId(long cardId) { return (vkDiagramCard*)FindIndexObject((int32_t)cardId, -1); }
    // The shapes of the card without a parent, in list order.
    std::vector<CanvasObject*> TopShapes(vkDiagramCard* card)
    {
        std::vector<CanvasObject*> shapes;
        qzList* list = card->GetShapes();
        // The list may be null, which counts as no shapes. Shapes with a parent are skipped, so a
        // composite counts once here, whatever lies inside it.
        for (qzNode* node = list ? list->First() : nullptr; node; node = node->Next())
            if (!((CanvasObject*)node->Data())->GetParent())
                shapes.push_back((CanvasObject*)node->Data());
        return shapes;
    }
    // The one image each of nodes 10 and 12 and arc 30 of a loaded card.
    struct ThreeImages {
        CanvasObject *imageA, *imageB;
        LineObject* line;
    };
    ThreeImages OneImageEach(vkDiagramCard* card)
    {
        vkDiagramObject* a = card->FindObject(10);
        vkDiagramObject* b = card->FindObject(12);
        auto* arc = (vkArcObject*)card->FindObject(30);
        // The second pair of parentheses is needed: doctest takes an assertion's expression apart
        // and does not accept a bare && in it. In parentheses the whole condition reaches it as
        // one value.
        REQUIRE((a && b && arc));
        // Exactly one image each is required before First()->Data() is used below. The check
        // guards that access against an empty list, and it also shows that no second image was
        // made.
        REQUIRE(a->GetImages().Number() == 1);
        REQUIRE(b->GetImages().Number() == 1);
        REQUIRE(arc->GetImages().Number() == 1);
        return {(CanvasObject*)a->GetImages().First()->Data(), (CanvasObject*)b->GetImages().First()->Data(),
                (LineObject*)arc->GetImages().First()->Data()};
    }
    // A "Flow" card of the index given the file, shown so that it reads it.
    vkDiagramCard* OpenWithFile(const std::string& name, bool shown = true)
    {
        // The card is made without being shown, so that the filename can be set before Display
        // reads the file. With shown false nothing is read here: the caller calls LoadDiagram
        // itself and can check its result and its messages.
        vkDiagramCard* card = NewCard(false);
        card->SetFilename(Path(name).c_str());
        if (shown)
            card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
        return card;
    }
};

CanvasObject* RegionOf(CanvasObject* container)
{
    // The container has to be a composite, as the cast is not checked. One without divisions gives
    // null, otherwise the first division is taken.
    qzNode* node = ((CompositeObject*)container)->GetDivisions().First();
    return node ? (CanvasObject*)node->Data() : nullptr;
}

// The clauses of a file in the clause format, each on one line.
std::vector<std::string> ClauseLines(const std::string& path)
{
    PrologDatabase database;
    REQUIRE(database.Read(path.c_str()));
    std::vector<std::string> lines;
    // The lines stand in the order of the clauses in the file. The database lives on the stack, so
    // the texts are copied out before it goes.
    for (qzNode* node = database.First(); node; node = node->Next())
        lines.push_back(OneLine((PrologTerm*)node->Data()));
    return lines;
}

}  // namespace

// Builds one diagram with each feature that has to survive, saves it, and then reads it back in
// two ways. doctest runs the case from the top once for each subcase, so each of them starts from
// a newly made diagram and a newly written file. In its own index the second save must equal the
// first byte for byte. In a cleared index the cards get new ids, so there the objects, texts and
// links are compared instead.
TEST_CASE_FIXTURE(Files, "a hierarchy comes back byte for byte in its own index, and whole in a fresh one")
{
    // From here the fixture records each LoadDiagram event with its card's id. Forget and Heard
    // below narrow this down to the one load that is being checked.
    Listen({"LoadDiagram"});
    vkDiagramCard* root = NewCard();
    CanvasObject* a = root->CreateNodeImage("Process");
    CanvasObject* b = root->CreateNodeImage("Process");
    CanvasObject* c = root->CreateNodeImage("Process");
    CanvasObject* holder = root->CreateNodeImage("Holder");
    CanvasObject* held = root->CreateNodeImage("Process");
    REQUIRE((a && b && c && holder && held));
    a->Move(60, 60, FALSE);
    b->Move(220, 60, FALSE);
    c->Move(60, 220, FALSE);
    holder->Move(300, 260, FALSE);
    held->Move(300, 270, FALSE);
    // The held node goes into the container's region, not into the container itself. The saved
    // file thus has an image with a region as its parent, which the load has to put back.
    REQUIRE(AddImageToContainer(RegionOf(holder), held, FALSE, FALSE) == 1);

    // Values with quotes, backslashes and accents; a user attribute with a capital and a blank;
    // an own format string.
    auto* objectA = (vkNodeObject*)RecordOf(a)->object;
    // The value holds what the writer has to escape, quotes and a backslash, and one byte above
    // 127. The hex escape stands last in the literal because it would take in any hex digit that
    // followed it.
    objectA->ReplaceValue("name", "A \"first\" \\ caf\xe9");
    objectA->GetUserAttributes().Add("Due Date");
    // The line end within the value is meant: the saved file must carry it as CR LF, which is
    // checked after the save, and the load must turn it back for the second save to match.
    objectA->ReplaceValue("Due Date", "next\nweek");
    // The format string makes the item's label differ from the plain name. With the name put in
    // for %1 the label is the name between angle brackets, as the fresh-index subcase checks on
    // A's new item.
    objectA->SetFormatString("<%1>");
    ((vkDiagramObject*)RecordOf(b)->object)->ReplaceValue("name", "B");
    ((vkDiagramObject*)RecordOf(c)->object)->ReplaceValue("name", "C");
    ((vkDiagramObject*)RecordOf(held)->object)->ReplaceValue("name", "Held");

    // A to B with a bend, A to C: the order of the lines at A decides their attachment spacing.
    LineObject* ab = CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    LineObject* ac = CreateArcImage(RecordOf(a), a, c, 0, 0, "Link", nullptr);
    REQUIRE((ab && ac));
    // The bend gives this line one point more than a new line has, so that the list of points is
    // saved with more than its two ends.
    ab->InsertLineControlPoint();
    ((vkDiagramObject*)RecordOf(ab)->object)->ReplaceValue("label", "a to b");
    // A's lines in the reverse order of their making.
    a->GetLines().DeleteObject(ab);
    // Taken out and appended, the line to B now stands last at A, after the line to C. A load that
    // attached lines in the order of their making would put it first, and the check on the last
    // line's id would fail.
    a->GetLines().Append(ab);

    // An expansion of A with an image of its own, and of the card as a whole.
    vkDiagramCard* detail = root->CreateExpansion(a, nullptr);
    // The expansion takes its title from A's name, which is why the name was set earlier. The null
    // image further down asks for an expansion of the whole card, which hangs from the card's
    // special item and not from a node's.
    REQUIRE(detail != nullptr);
    CHECK(std::string(detail->GetTitle()) == "A \"first\" \\ caf\xe9");
    CanvasObject* d = detail->CreateNodeImage("Process");
    REQUIRE(d != nullptr);
    ((vkDiagramObject*)RecordOf(d)->object)->ReplaceValue("name", "D");
    d->Move(80, 40, FALSE);
    vkDiagramCard* whole = root->CreateExpansion(nullptr, nullptr);
    REQUIRE(whole != nullptr);
    detail->Quit(1);
    whole->Quit(1);

    root->SetFilename(Path("flow.dia").c_str());
    REQUIRE(root->SaveDiagram(root->GetFilename()) == 1);
    const std::string saved = Bytes("flow.dia");
    // These searches pin single keys in the text. The comparison with TermText alone would still
    // hold if both ways of writing dropped the same key.
    CHECK(saved.find("special = true") != std::string::npos);
    CHECK(saved.find("user_attributes = [\"Due Date\"]") != std::string::npos);
    // The save writes the text of its clauses straight, without making them as terms: the same
    // bytes as the clauses made as terms, each line end CR LF.
    CHECK(saved == TermText(root));
    CHECK(saved.find("\"next\r\nweek\"") != std::string::npos);
    // The ids are noted while the objects exist, as both subcases clear the index. They are the
    // only way back to the cards, and in the fresh index they serve to show that the new ids
    // differ.
    long rootId = root->GetId(), detailId = detail->GetId(), wholeId = whole->GetId();
    long objectAId = objectA->GetId(), imageAId = a->GetId(), lineId = ab->GetId();
    // The index file names its top card in the header, so it is set before the index is written.
    TopCard = root;

    SUBCASE("the same index, in a second reading")
    {
        ReloadIndex("flow.ind");
        vkDiagramCard* again = CardWithId(rootId);
        REQUIRE(again != nullptr);
        // Events up to the reading of the index are dropped here. The single event heard
        // afterwards shows that the diagram file is read when the card is shown, not when the
        // index is.
        Forget();
        again->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
        CHECK(Heard() == "| LoadDiagram " + std::to_string(rootId));
        REQUIRE(again->SaveDiagram(Path("again.dia").c_str()) == 1);
        // Equal bytes need everything at once: ids, the order of clauses and of lines, positions,
        // escapes and line ends. The checks that follow name the parts, so that a failure says
        // more than that two files differ.
        CHECK(Bytes("again.dia") == saved);

        // Ids, the connection and A's order of lines came back.
        auto* object = (vkNodeObject*)again->FindObject(objectAId);
        REQUIRE(object != nullptr);
        auto* image = (CanvasObject*)object->GetImages().First()->Data();
        CHECK(image->GetId() == imageAId);
        REQUIRE(image->GetLines().Number() == 2);
        // The last line is the one to B, as it was put last before the save. Its id was kept, so
        // it can be told from the line to C.
        CHECK(((CanvasObject*)image->GetLines().Last()->Data())->GetId() == lineId);
        auto* arc = (vkArcObject*)RecordOf((CanvasObject*)image->GetLines().Last()->Data())->object;
        REQUIRE(arc->connections.Number() == 1);
        CHECK(((vkArcConnection*)arc->connections.First()->Data())->from == object);
        // The expansions hang where they did, with their images stored until they are shown.
        vkDiagramCard* detailAgain = CardWithId(detailId);
        REQUIRE(detailAgain != nullptr);
        CHECK(detailAgain->FindRootCard() == again);
        // The one stored shape is D's image. It was read with the root's file but is kept aside
        // until the expansion card is shown.
        CHECK(detailAgain->GetStoredShapes()->Number() == 1);
        CHECK(CardWithId(wholeId)->FindRootCard() == again);
        // D is among the root's objects although its image lies on the expansion card: node
        // objects belong to the root card, and only images are spread over the cards. The
        // container has no name and does not appear.
        CHECK(Names(again) == std::vector<std::string>{"A \"first\" \\ caf\xe9", "B", "C", "Held", "D"});
    }
    SUBCASE("a fresh index: new card ids, the same objects, texts and expansions")
    {
        ClearIndex();
        Forget();
        // Showing the card reads the file into an index without any of its cards, so the two
        // expansion cards have to be made on the way.
        vkDiagramCard* fresh = OpenWithFile("flow.dia");
        CHECK(Heard() == "| LoadDiagram " + std::to_string(fresh->GetId()));
        // The file's root card is mapped to the card that reads it, which keeps its own id. The
        // expansion cards further down get new ids in the same way.
        CHECK(fresh->GetId() != rootId);
        CHECK(Names(fresh) == std::vector<std::string>{"A \"first\" \\ caf\xe9", "B", "C", "Held", "D"});
        qzList below;
        // The list takes the expansion cards found one level below the card. The exact count is
        // checked before First and Last are used, as with a single card both would name the same
        // one.
        fresh->GetExpansionCards(&below, 1);
        REQUIRE(below.Number() == 2);
        // The special item's expansion comes first: it is the card's first item.
        auto* freshWhole = (vkDiagramCard*)below.First()->Data();
        auto* freshDetail = (vkDiagramCard*)below.Last()->Data();
        CHECK(freshDetail->GetId() != detailId);
        CHECK(freshWhole->GetId() != wholeId);
        CHECK(std::string(freshDetail->GetTitle()) == "A \"first\" \\ caf\xe9");
        // Being listed below the root is one thing, the link upwards another. The parent is
        // checked from the expansion's side as well.
        CHECK(ExpansionParentOf(freshDetail) == fresh);
        // Detail hangs below A's new item, the whole-card expansion below the special item.
        auto* link = (vkLink*)freshDetail->GetSpecialItem()->GetLinks()->First()->Data();
        auto* itemA = (vkDiagramItem*)link->GetFromItem();
        // The cast above is unchecked, so the class is confirmed before the image and label of the
        // item are read. An expansion of the whole card hangs from the special item, while this
        // one must hang from a node's.
        REQUIRE(itemA->IsKindOf(QZ_CLASSINFO(vkDiagramItem)));
        CHECK(itemA->GetImage()->GetId() == imageAId);
        // The label follows the format string "<%1>" given to A, so both the own format and the
        // escaped name came through the file. The escape in the literal ends at the angle bracket,
        // which is no hex digit.
        CHECK(std::string(itemA->GetLabel()) == "<A \"first\" \\ caf\xe9>");
        link = (vkLink*)freshWhole->GetSpecialItem()->GetLinks()->First()->Data();
        CHECK(link->GetFromItem() == fresh->GetSpecialItem());
        CHECK(link->kindCode == vkKIND_EXPANSION_LINK);
        // The file still names the old card ids while the cards have new ones. The card therefore
        // counts as modified, and the save below writes the new ids.
        CHECK(fresh->IsModified());

        // Shown, the expansion shows its image; saved again, the file names the new cards.
        freshDetail->Display(nullptr, FALSE, 10, 10, 300, 200, nullptr);
        // Once shown, the stored image becomes a shape of the expansion card. Before Display it
        // would be found through GetStoredShapes only.
        REQUIRE(TopShapes(freshDetail).size() == 1);
        // The std::string on the right makes the comparison one of texts. With a plain literal
        // there, two addresses would be compared.
        CHECK(((vkDiagramObject*)RecordOf(TopShapes(freshDetail)[0])->object)->ValueOf("name") == std::string("D"));
        REQUIRE(fresh->SaveDiagram(Path("fresh.dia").c_str()) == 1);
        std::string again = Bytes("fresh.dia");
        CHECK(again.find("parent = " + std::to_string(fresh->GetId())) != std::string::npos);
        CHECK(again.find("expansion_card = " + std::to_string(freshDetail->GetId())) != std::string::npos);
    }
}

// Puts a long value with many line ends into one node, so that the save's buffer fills and is
// emptied several times in the middle of the value. The expected text comes from TermText, which
// adds the carriage returns one character at a time and knows nothing of a buffer.
TEST_CASE_FIXTURE(Files, "a save longer than its write buffer puts CR before every line end, wherever the end falls")
{
    // Runs of 0 to 18 characters between line ends, each end at every offset of an eight-byte
    // word in turn, and the whole far past the 64 KB the save buffers at a time.
    std::string text;
    // One round of the runs 0 to 18 is 171 characters and 19 line ends, 190 in all. As 190 leaves
    // 6 over a multiple of 8, the next round starts at another offset within an eight-byte word.
    // After 1052 rounds the text has 199880 characters, and the runs 0 to 14 add 120 more, so the
    // loop stops at exactly 200000.
    for (int run = 0; text.size() < 200000; run = (run + 1) % 19)
        text += std::string((size_t)run, 'x') + "\n";
    vkDiagramCard* card = NewCard();
    CanvasObject* a = card->CreateNodeImage("Process");
    REQUIRE(a != nullptr);
    ((vkDiagramObject*)RecordOf(a)->object)->ReplaceValue("name", text.c_str());
    REQUIRE(card->SaveDiagram(Path("long.dia").c_str()) == 1);
    const std::string expected = TermText(card);
    // Guards the test itself: if the value were cut short on its way into the object, both texts
    // could still agree while being too short to pass the buffer's end.
    CHECK(expected.size() > 200000);
    CHECK(Bytes("long.dia") == expected);
}

// Saves the same path three times with a node more each time, so that each version of the file has
// its own text. Comparing the file and its backup with the texts kept from earlier saves then
// shows which version each of them holds. The save in between is made to fail, and must leave both
// as they were.
TEST_CASE_FIXTURE(Files, "a save committed in steps as it is made: the same bytes, the file before as its backup; "
                         "a disk that refuses the bytes keeps both")
{
    // The committing thread runs from the first step: names long enough for a save of several.
    REQUIRE(qzFileCommitter::Start());
    vkDiagramCard* card = NewCard();
    auto addNode = [&](int i) {
        // Each name is 200000 copies of one letter followed by the node's number. Letters repeat
        // after 26 nodes, so the number is what keeps node 0 and node 26 apart. All 36 nodes make
        // more than seven million characters.
        CanvasObject* node = card->CreateNodeImage("Process");
        REQUIRE(node != nullptr);
        ((vkDiagramObject*)RecordOf(node)->object)
            ->ReplaceValue("name", (std::string(200000, (char)('a' + i % 26)) + std::to_string(i)).c_str());
    };
    for (int i = 0; i < 36; i++)
        addNode(i);
    const std::string path = Path("steps.dia"), backup = path + ".bak";
    REQUIRE(card->SaveDiagram(path.c_str()) == 1);
    const std::string first = TermText(card);
    // Ties the test to the step size: the save must span several steps for the committing thread
    // to have work while the file is being made. If the step grows, this check fails and the
    // number of nodes has to grow with it.
    CHECK(first.size() > 3 * qzFILE_COMMIT_STEP);
    CHECK(Bytes("steps.dia") == first);
    // One more node makes the second save differ from the first. Without it a backup with the
    // wrong content could not be told from the right one.
    addNode(36);
    REQUIRE(card->SaveDiagram(path.c_str()) == 1);
    const std::string second = TermText(card);
    CHECK(Bytes("steps.dia") == second);
    CHECK(Bytes("steps.dia.bak") == first);

    addNode(37);
    // Sends the writing to a device without room, so the save runs into a real write failure. The
    // setting stays in force until it is undone, so it is taken back right after the one save that
    // should fail.
    qzSetReplacementDevice(morvatest::FullDevice());
    CHECK(card->SaveDiagram(path.c_str()) == 0);
    qzSetReplacementDevice(nullptr);
    // Exactly one message is expected, with the full path. The node added before the failed save
    // is in the diagram but must not reach the file, which still equals the second text, nor may
    // the backup move on from the first.
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Could not write diagram file " + path});
    CHECK(Bytes("steps.dia") == second);
    CHECK(Bytes("steps.dia.bak") == first);
    // The names ending in .$$$ are the working files of the save and of its backup. A failed save
    // must not leave either of them beside the kept files.
    for (const std::string& left : {path + ".$$$", backup + ".$$$"})
        CHECK_FALSE(qzFileExists(left.c_str()));
    // Written again with room: the commits start afresh.
    REQUIRE(card->SaveDiagram(path.c_str()) == 1);
    CHECK(Bytes("steps.dia") == TermText(card));
    CHECK(Bytes("steps.dia.bak") == second);
}

// The first half checks the whole text of a new card's clauses, so a key added, dropped, renamed
// or moved shows up at once. The second half reads single settings into new cards and checks which
// values are taken and which leave the default in place.
TEST_CASE_FIXTURE(Files, "a new card's keys; both forms of the flags; settings that would divide by zero")
{
    vkDiagramCard* card = NewCard(false);
    card->SetTitle("A diagram card");
    card->showPalette = 0;
    PrologDatabase* database = card->WriteDiagram();
    // A card without nodes or arcs writes two clauses, the diagram's and its own. First and Last
    // below depend on that.
    REQUIRE(database->Number() == 2);
    CHECK(OneLine((PrologTerm*)database->First()->Data()) == "diagram(type = \"Flow\", morva_version = 1.87).");
    // A root card names itself as its parent, which is why the same id appears twice in the
    // expected text. The two flags are written differently, snap_to_grid as quoted text and
    // label_arcs_with_abbreviation as a bare word, so the reading has to take both forms.
    std::string id = std::to_string(card->GetId());
    CHECK(OneLine((PrologTerm*)database->Last()->Data()) ==
          "card(id = " + id + ", parent = " + id +
              ", title = \"A diagram card\", scale = 1, label_arcs_with_abbreviation = false,"
              " snap_to_grid = \"true\", print_width = 0, print_height = 0, grid_spacing = 5,"
              " layout_spacing_x = 70, layout_spacing_y = 30, layout_margin_left = 20, layout_margin_top = 20,"
              " layout_width = 600, layout_height = 600, show_palette = 0).");
    delete database;

    // Each row gives the keys of a card clause and the four settings expected afterwards. The word
    // true counts, quoted or bare, but TRUE does not: snap_to_grid = TRUE turns off a flag that is
    // on by default. A scale or grid spacing of zero leaves the defaults 1 and 5, and so does the
    // spacing of -3, while 2.5 for the scale and 10 for the grid are taken. Keys that a row leaves
    // out keep their defaults.
    struct Row {
        const char* keys;
        int label, snap;
        float scale, grid;
    } rows[] = {
        {"label_arcs_with_abbreviation = \"true\", snap_to_grid = true", 1, 1, 1.0f, 5.0f},
        {"label_arcs_with_abbreviation = true, snap_to_grid = \"false\"", 1, 0, 1.0f, 5.0f},
        {"label_arcs_with_abbreviation = \"TRUE\", snap_to_grid = TRUE", 0, 0, 1.0f, 5.0f},
        {"scale = 0.0, grid_spacing = 0.0", 0, 1, 1.0f, 5.0f},
        {"scale = 2.5, grid_spacing = -3", 0, 1, 2.5f, 5.0f},
        {"scale = 0.5, grid_spacing = 10", 0, 1, 0.5f, 10.0f},
    };
    for (const Row& row : rows) {
        CAPTURE(row.keys);
        // A new card for each row, so that a default expected in one row cannot be a value left
        // behind by the row before.
        vkDiagramCard* other = NewCard(false);
        // The database owns the clause that ReadSettings is given, so it has to live until the
        // settings are read.
        PrologDatabase read;
        REQUIRE(read.ReadFromString((std::string("card(title = \"Read\", ") + row.keys + ").").c_str()));
        other->ReadSettings((PrologTerm*)read.First()->Data());
        CHECK(std::string(other->GetTitle()) == "Read");
        CHECK(other->labelArcsWithAbbreviation == row.label);
        CHECK(other->snapToGrid == row.snap);
        CHECK(other->scale == row.scale);
        CHECK(other->gridSpacing == row.grid);
    }
}

namespace {

// A root card 100 with an expansion card 200 ("Detail") of node A's image, nodes A, B and C, and
// an arc from A to B. Node A's image carries item 9000 (not in the index the test reads it
// into: a new item is made).
#define NAME_REGION "region1 = [\"Name\", \"\", 0, 0, 40, 20, 5, 5, -1, -1, 1, 10, 74, 90, 90, \"BLACK\", \"BLACK\", 100]"
// Several cases below edit a copy of this text by searching for exact pieces of it, such as
// "controls = [[70, 50], [130, 50]]", "from = 400" or "images = [420]", and one cuts off the first
// line by its length. A change of spacing, of the order of keys or of the header breaks those
// cases, since std::string::replace throws when the search finds nothing.
const char* const DetailFile =
    "diagram(type = \"Flow\", morva_version = 1.87).\n"
    "card(id = 100, parent = 100, title = \"Top\", grid_spacing = 8).\n"
    "card(id = 200, parent = 100, title = \"Detail\").\n"
    "node(type = \"Process\", id = 300, name = \"A\", notes = \"\", images = [400], arcs = [320]).\n"
    "node(type = \"Process\", id = 301, name = \"B\", notes = \"\", images = [401], arcs = [320]).\n"
    "node(type = \"Process\", id = 302, name = \"C\", notes = \"\", images = [402]).\n"
    "arc(type = \"Link\", id = 320, label = \"go\", images = [420], connections = [[300, 301]]).\n"
    "node_image(type = \"rectangle\", id = 400, item_id = 9000, x = 50, y = 50, width = 40, height = 20,"
    " arcs = [420], " NAME_REGION ", text1 = [[0, 0, \"A\"]], card = 100, expansion_card = 200).\n"
    "node_image(type = \"rectangle\", id = 401, x = 150, y = 50, width = 40, height = 20, arcs = [420],"
    " " NAME_REGION ", text1 = [[0, 0, \"B\"]], card = 100).\n"
    "node_image(type = \"rectangle\", id = 402, x = 50, y = 80, width = 40, height = 20,"
    " " NAME_REGION ", text1 = [[0, 0, \"C\"]], card = 200).\n"
    "arc_image(type = \"line\", id = 420, from = 400, to = 401, controls = [[70, 50], [130, 50]],"
    " arrows = [[20, 1, 0, 10, \"p\", 421, 0, 5]], card = 100).\n";

std::string RegionText(CanvasObject* shape)
{
    // The lines of all regions are joined without anything between them. That is enough here,
    // where each expected text is one short line, but two lines "a" and "b" would read the same as
    // one line "ab".
    std::string text;
    for (qzNode* node = shape->GetRegions().First(); node; node = node->Next())
        for (qzNode* line = ((ObjectRegion*)node->Data())->GetFormattedText().First(); line; line = line->Next())
            text += ((ObjectTextLine*)line->Data())->line;
    return text;
}

}  // namespace

// Reads the same file in two settings. Where the index does not know the file's cards, the root is
// mapped to the reading card and card 200 is made anew. Where cards 100 and 200 exist with their
// link, both are used again and take their titles and settings from the file.
TEST_CASE_FIXTURE(Files, "a hand-written file: expansion cards made in a fresh index, reused in their own")
{
    Write("detail.dia", DetailFile);
    SUBCASE("fresh index")
    {
        vkDiagramCard* root = OpenWithFile("detail.dia");
        CHECK(std::string(root->GetTitle()) == "Diagram card: Flow");  // the file's root is mapped, not read
        // The file gives a spacing of 8, but the card keeps the default of 5: the settings of the
        // file's root card are not taken over by a card that has another id. The second subcase
        // has the same id and gets the 8.
        CHECK(root->gridSpacing == 5.0f);
        qzList below;
        root->GetExpansionCards(&below, 1);
        REQUIRE(below.Number() == 1);
        auto* detail = (vkDiagramCard*)below.First()->Data();
        CHECK(std::string(detail->GetTitle()) == "Detail");
        // The number 200 belongs to the file. In this index the card has an id of its own, and the
        // link, not the number, ties it to its parent.
        CHECK(detail->GetId() != 200);
        CHECK(detail->kindCode == vkKIND_EXPANSION_CARD);
        CHECK(std::string(detail->GetDiagramType()) == "Flow");
        auto* objectA = (vkNodeObject*)root->FindObject(300);
        REQUIRE(objectA != nullptr);
        auto* imageA = (CanvasObject*)objectA->GetImages().First()->Data();
        vkItem* itemA = RecordOf(imageA)->item;
        REQUIRE(itemA != nullptr);
        // The item named in the file is not in the index, so A's image got a new one. The
        // expansion link must start at that new item, as is checked two lines further on.
        CHECK(itemA->GetId() != 9000);
        CHECK(ExpansionParentOf(detail) == root);
        CHECK(((vkLink*)detail->GetSpecialItem()->GetLinks()->First()->Data())->GetFromItem() == itemA);
        // The images show their names; C lies on the expansion card.
        std::vector<std::string> texts;
        // The line between A and B is a top shape of the card too, so the shapes are sorted by the
        // kind in their record. Texts are taken from the node images alone.
        for (CanvasObject* shape : TopShapes(root))
            if (RecordOf(shape)->kind == vkIMAGE_NODE)
                texts.push_back(RegionText(shape));
        CHECK(texts == std::vector<std::string>{"A", "B"});
        REQUIRE(detail->GetStoredShapes() != nullptr);
        // C's clause names card 200, and that card has not been shown yet. Its image is therefore
        // looked for among the stored shapes.
        CHECK(RegionText((CanvasObject*)detail->GetStoredShapes()->First()->Data()) == "C");
        // One connection A to B; the line is attached to both.
        auto* arc = (vkArcObject*)root->FindObject(320);
        REQUIRE(arc != nullptr);
        REQUIRE(arc->connections.Number() == 1);
        auto* connection = (vkArcConnection*)arc->connections.First()->Data();
        CHECK(connection->from == objectA);
        CHECK(connection->to == root->FindObject(301));
        // The connection joins objects while its line joins images. Both are checked, since the
        // file states them in separate places: connections in the arc clause, from and to in the
        // arc image clause.
        CHECK(connection->line->GetFrom() == imageA);
        CHECK(std::string(arc->ValueOf("label")) == "go");
        // The arrowhead drawn from a picture got a copy of the arc image's.
        auto* arrow = (ArrowHead*)connection->line->GetArrows().First()->Data();
        // The file names the picture only by "p" and holds no drawing. The operations therefore
        // have to come from the arc image made from the symbol "P", which was given three of them.
        REQUIRE(arrow->GetMetaFile() != nullptr);
        CHECK(arrow->GetMetaFile()->GetOps().Number() == 3);
    }
    SUBCASE("index where card 200 hangs below card 100 already")
    {
        vkDiagramCard* root = NewCard(false);
        vkDiagramCard* detail = root->CreateExpansion(nullptr, nullptr);
        detail->Quit(2);
        REQUIRE(detail != nullptr);
        // Both ids are kept in variables because the object table holds the cards under them. The
        // entries are taken out by these old ids before the cards are renumbered to match the
        // file.
        long rootId = root->GetId(), detailId = detail->GetId();
        // Ids as the file has them.
        RemoveIndexObject((int32_t)rootId, -1);
        RemoveIndexObject((int32_t)detailId, -1);
        root->SetId(100);
        detail->SetId(200);
        // The number of cards is compared after the load: card 200 was found and used again, not
        // made a second time.
        int cards = CardList.Number();
        root->SetFilename(Path("detail.dia").c_str());
        // The root is open already: the expansion card opened it.
        CHECK(root->LoadDiagram() == 1);
        CHECK(boxes.Texts() == std::vector<std::string>{});
        CHECK(CardList.Number() == cards);
        CHECK(std::string(root->GetTitle()) == "Top");
        // With the id 100 the card is the file's own root, so the clause's settings apply: a
        // spacing of 8 where the first subcase kept 5.
        CHECK(root->gridSpacing == 8.0f);
        CHECK(std::string(detail->GetTitle()) == "Detail");
        CHECK(detail->GetStoredShapes()->Number() == 1);
        // The expansion link came from the special item: it stays, and A's item gets none, which
        // would make the card hang below two parents.
        CHECK(ExpansionParentOf(detail) == root);
        auto* imageA = (CanvasObject*)root->FindObject(300)->GetImages().First()->Data();
        // The clause of A's image names expansion card 200, yet no link is made from A's item,
        // because the card has its link already. The file's word gives way to the index here.
        CHECK(RecordOf(imageA)->item->GetLinks()->Number() == 0);
    }
}

// Saves the diagram first and changes it afterwards, so the index knows more than the file does.
// Reading both again shows which cards and items the load removes, and what becomes of a link
// whose item goes.
TEST_CASE_FIXTURE(Files, "what the load drops: expansion cards missing from the file, items without images")
{
    vkDiagramCard* root = NewCard();
    CanvasObject* a = root->CreateNodeImage("Process");
    vkDiagramCard* kept = root->CreateExpansion(a, nullptr);
    kept->Quit(2);
    // An object without images is not written.
    auto* bare = new vkNodeObject(flow, "Process", root);
    // The id is needed to look for the object in the saved text. The object belongs to the card
    // but has no image, and so gets no clause.
    bare->SetId(qzNewId());
    root->SetFilename(Path("drops.dia").c_str());
    REQUIRE(root->SaveDiagram(root->GetFilename()) == 1);
    // The comma ends the number in the search, so that an id which merely begins with the same
    // digits is not taken for it.
    CHECK(Bytes("drops.dia").find("id = " + std::to_string(bare->GetId()) + ",") == std::string::npos);
    delete bare;

    // Then B, an expansion of B and a link from B's item to another card: none is in the file.
    CanvasObject* b = root->CreateNodeImage("Process");
    // Both B and its expansion are made after the save. They reach the index file below but not
    // the diagram file, which is the difference the load has to settle.
    vkDiagramCard* gone = root->CreateExpansion(b, nullptr);
    gone->Quit(2);
    vkDiagramCard* other = NewCard(false);
    vkLink* link = new vkLink;
    link->Connect(RecordOf(b)->item, other->GetSpecialItem(), "Link");
    long rootId = root->GetId(), keptId = kept->GetId(), goneId = gone->GetId(), otherId = other->GetId();
    long linkId = qzNewId();
    // The link gets an id of its own so that it can be found again after the index is reloaded.
    // Links stand in the table under (0, id), unlike cards, which stand under (id, -1).
    link->SetId(linkId);
    TopCard = root;
    ReloadIndex("drops.ind");
    // Cleared after the reading and before the card is shown, so that a set flag afterwards can
    // only come from the load dropping what the file lacks.
    IndexModified = FALSE;
    root = CardWithId(rootId);
    // The expansion of B does come back with the index. Only then does its absence after Display
    // show that the load removed it.
    REQUIRE(CardWithId(goneId) != nullptr);
    root->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    CHECK(CardWithId(goneId) == nullptr);
    CHECK(CardWithId(keptId) != nullptr);
    CHECK(IndexModified);
    // B's item went; its link now starts at the special item.
    CHECK(root->GetItems()->Number() == 2);
    auto* moved = (vkLink*)FindIndexObject(0, (int32_t)linkId);
    REQUIRE(moved != nullptr);
    // The link to the other card outlives the item it started from: it was moved to the special
    // item rather than deleted, and its other end is untouched.
    CHECK(moved->GetFromItem() == root->GetSpecialItem());
    CHECK(moved->GetToItem()->card == CardWithId(otherId));
}

// Each row writes one file, loads it into a new card and compares the result, the messages and
// what was kept. In the rows with result 0 the file is refused as a whole and the card stays
// empty. In those with result 1 the faulty clause is reported and the rest is read.
TEST_CASE_FIXTURE(Files, "failures: reported, the rest of the file read where it can be")
{
    // The smallest start of a file that the load accepts. The rows put it before their faulty
    // clauses, so that the fault in question is the only one.
    const std::string good = "diagram(type = \"Flow\").\ncard(id = 1, parent = 1).\n";
    const std::string nodeA = "node(type = \"Process\", id = 10, name = \"A\", images = [11]).\n"
                              "node_image(type = \"rectangle\", id = 11, card = 1).\n";
    struct Row {
        const char* what;
        std::string text;  // none: no file
        int loaded;
        std::vector<std::string> messages;
        // Used for two counts, the node objects and the shapes, since each node kept here has
        // exactly one image. Arcs need no column: no row keeps one.
        int nodes;
    };
    std::string path = Path("bad.dia");
    // The type is compared with its case, so "flow" is refused by a "Flow" card. A node survives
    // as long as one of its images can be made: with images 12 and 11 listed and 12 missing, or 11
    // of an unknown kind and 13 a circle, one is reported and the other kept. An arc whose only
    // image is missing, or whose line lacks an end, is dropped.
    Row rows[] = {
        {"missing", "", 0, {"Morva Error: Diagram file not found!"}, 0},
        {"corrupt", "diagram(type = \"Flow\"", 0, {"Morva Error: Diagram file " + path + " is corrupt!"}, 0},
        {"no diagram clause", "card(id = 1, parent = 1).\n", 0, {"Morva Error: No diagram type!"}, 0},
        {"no type", "diagram(morva_version = 1.87).\n", 0,
         {"Morva Error: " + path + " has the wrong diagram type for this card."}, 0},
        {"another type", "diagram(type = \"flow\").\n", 0,
         {"Morva Error: " + path + " has the wrong diagram type for this card."}, 0},
        {"unknown node type", good + nodeA + "node(type = \"Gadget\", id = 20, images = [21]).\n", 1,
         {"Morva Error: Error: cannot find node definition for Gadget"}, 1},
        {"unknown arc type", good + nodeA + "arc(type = \"Pipe\", id = 30, images = [31]).\n", 1,
         {"Morva Error: Error: cannot find arc definition for Pipe"}, 1},
        {"missing node image", good + "node(type = \"Process\", id = 10, images = [12, 11]).\n"
                                      "node_image(type = \"rectangle\", id = 11, card = 1).\n",
         1, {"Morva Error: Cannot find node image 12."}, 1},
        {"missing arc image", good + nodeA + "arc(type = \"Link\", id = 30, images = [31]).\n", 1,
         {"Morva Error: Cannot find arc image 31."}, 1},
        {"arc end missing", good + nodeA +
                                "arc(type = \"Link\", id = 30, images = [31]).\n"
                                "arc_image(type = \"line\", id = 31, from = 11, to = 99, card = 1).\n",
         1, {"Morva Error: Cannot find node image 99."}, 1},
        {"unknown image kind", good + "node(type = \"Process\", id = 10, images = [11, 13]).\n"
                                      "node_image(type = \"hexagon\", id = 11, card = 1).\n"
                                      "node_image(type = \"circle\", id = 13, card = 1).\n",
         1, {"Morva Error: Don't know how to create a hexagon"}, 1},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        // The rows share one path. Without the removal a row with no text, which stands for a
        // missing file, would find the file of an earlier row.
        qzRemoveFile(path.c_str());
        if (!row.text.empty())
            Write("bad.dia", row.text);
        vkDiagramCard* card = NewCard(false);
        card->SetFilename(path.c_str());
        // Emptied just before the load, so that the messages compared are those of this load and
        // not of an earlier row.
        boxes.seen.clear();
        CHECK(card->LoadDiagram() == row.loaded);
        CHECK(boxes.Texts() == row.messages);
        CHECK(card->GetNodeObjects().Number() == row.nodes);
        CHECK(card->GetArcObjects().Number() == 0);
        qzList* shapes = card->GetShapes();
        // The list of shapes may be null when nothing was loaded, which counts as zero.
        CHECK((shapes ? shapes->Number() : 0) == row.nodes);
        DestroyCard(card, TRUE);
    }

    // The index names a diagram type that is not loaded.
    Write("types.ind", "header(morva_version = 1.87, top_card = 5, no_cards = 1, no_links = 0).\n"
                       "card(type = \"Diagram card\", id = 5, title = \"Lost\", special_item = 6,"
                       " diagram_type = \"Gone\").\n"
                       "item(type = \"Default item\", card = 5, id = 6, label = \"Special\").\n");
    ClearIndex();
    boxes.seen.clear();
    REQUIRE(ReadIndexFile(Path("types.ind").c_str()) == 1);
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Sorry, cannot find definition for Gone!"});
    // The card is made in spite of the unknown type and stands in the index, but without a
    // definition.
    auto* lost = (vkDiagramCard*)CardList.First()->Data();
    CHECK(lost->GetDefinition() == nullptr);
    lost->SetFilename(Path("flow.dia").c_str());
    CHECK(lost->LoadDiagram() == 0);
}

// Every doubled or odd clause in the file has a different position or type, so a wrong choice
// shows up in the result: x = 900 would mean the second clause 11 was taken, and the type
// "Nowhere" would be reported as unknown.
TEST_CASE_FIXTURE(Files, "image clauses are found by functor and integer id, the file's first of each; a node's "
                         "and an arc's type and images are their clause's first")
{
    // Node image 11 twice (the first is A's), arc image 11 beside it, and B's second image with an
    // id that is no integer. A and the arc name a second type and images after their own.
    Write("ids.dia", "diagram(type = \"Flow\").\n"
                     "card(id = 1, parent = 1).\n"
                     "node(type = \"Process\", type = \"Nowhere\", id = 10, name = \"A\", images = [11],"
                     " images = [13]).\n"
                     "node(type = \"Process\", id = 12, name = \"B\", images = [13, 14]).\n"
                     "arc(type = \"Link\", type = \"Nowhere\", id = 30, images = [11], images = [13]).\n"
                     "node_image(type = \"rectangle\", id = 11, x = 100, y = 100, arcs = [11], card = 1).\n"
                     "node_image(type = \"rectangle\", id = 11, x = 900, y = 900, card = 1).\n"
                     "node_image(type = \"rectangle\", id = 13, x = 200, y = 100, arcs = [11], card = 1).\n"
                     "node_image(type = \"rectangle\", id = 14.0, x = 300, y = 100, card = 1).\n"
                     "arc_image(type = \"line\", id = 11, from = 11, to = 13, card = 1).\n");
    vkDiagramCard* card = OpenWithFile("ids.dia", false);
    REQUIRE(card->LoadDiagram() == 1);
    // The single message shows that 14.0 does not answer to the integer id 14. B still loads, with
    // its other image 13.
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Cannot find node image 14."});
    auto [imageA, imageB, line] = OneImageEach(card);
    CHECK(imageA->GetX() == 100.0f);
    CHECK(imageB->GetX() == 200.0f);
    // Node image 11 and arc image 11 share a number. The line's ends and the images' lists of
    // lines show that each number was looked up among the clauses of its own functor.
    CHECK(line->GetFrom() == imageA);
    CHECK(line->GetTo() == imageB);
    CHECK(imageA->GetLines().Number() == 1);
    CHECK(imageB->GetLines().Number() == 1);
    // The shapes no object took are not kept.
    CHECK(TopShapes(card) == std::vector<CanvasObject*>{imageA, imageB, line});
    DestroyCard(card, TRUE);
}

// Runs the same diagram with ids close together and with ids far apart, so that a lookup by
// position and one by search must both give the right image. Missing ids are asked for below,
// between and above the existing ones, where a lookup could run off an end or stop at a neighbour.
TEST_CASE_FIXTURE(Files, "image ids in a row or far apart: each image found by its own id, none by an id below, "
                         "between or above them")
{
    // Node A names a missing image between its own and B's; the arc names one below every id
    // (negative) before its line, and after it node image A's and one above them all.
    struct Case {
        // In the first case the images are 11, 13 and 15 and the missing ids -7, 12 and 40. In the
        // second the images reach up to 900000 and the missing ids are 3, 12 and 1000000.
        long imageA, imageB, line, below, between, above;
    } cases[] = {{11, 13, 15, -7, 12, 40}, {11, 500000, 900000, 3, 12, 1000000}};
    for (const Case& c : cases) {
        CAPTURE(c.line);
        boxes.seen.clear();
        auto n = [](long id) { return std::to_string(id); };
        // Named after the line's id, so the two cases write ids15.dia and ids900000.dia and
        // neither reads the other's file.
        const std::string name = "ids" + n(c.line) + ".dia";
        Write(name, "diagram(type = \"Flow\").\n"
                    "card(id = 1, parent = 1).\n"
                    "node(type = \"Process\", id = 10, name = \"A\", images = [" + n(c.between) + ", " +
                        n(c.imageA) + "]).\n"
                    "node(type = \"Process\", id = 12, name = \"B\", images = [" + n(c.imageB) + "]).\n"
                    "arc(type = \"Link\", id = 30, images = [" + n(c.below) + ", " + n(c.line) + ", " +
                        n(c.imageA) + ", " + n(c.above) + "]).\n"
                    "node_image(type = \"rectangle\", id = " + n(c.imageA) + ", x = 100, y = 100, arcs = [" +
                        n(c.line) + "], card = 1).\n"
                    "node_image(type = \"rectangle\", id = " + n(c.imageB) + ", x = 200, y = 100, arcs = [" +
                        n(c.line) + "], card = 1).\n"
                    "arc_image(type = \"line\", id = " + n(c.line) + ", from = " + n(c.imageA) + ", to = " +
                        n(c.imageB) + ", card = 1).\n");
        vkDiagramCard* card = OpenWithFile(name, false);
        REQUIRE(card->LoadDiagram() == 1);
        // The messages come in the order of the file: the node's missing image first, then the
        // arc's. Node image A's id is reported as a missing arc image, because an arc looks among
        // arc images only. The line's own id stands between the missing ones and gives no message.
        CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Cannot find node image " + n(c.between) + ".",
                                                         "Morva Error: Cannot find arc image " + n(c.below) + ".",
                                                         "Morva Error: Cannot find arc image " + n(c.imageA) + ".",
                                                         "Morva Error: Cannot find arc image " + n(c.above) + "."});
        auto [imageA, imageB, line] = OneImageEach(card);
        CHECK(imageA->GetX() == 100.0f);
        CHECK(imageB->GetX() == 200.0f);
        CHECK(line->GetId() == c.line);
        CHECK(line->GetFrom() == imageA);
        CHECK(line->GetTo() == imageB);
        DestroyCard(card, TRUE);
    }
}

namespace {

// A small reader of the S-expression export: every clause as "functor{name=value;...}", values
// as numbers, texts (quoted or bare) in double quotes, and lists in brackets.
struct Sexp {
    const std::string& text;
    size_t at = 0;
    explicit Sexp(const std::string& source) : text(source) {}
    void Blank()
    {
        // The cast matters for accented letters: where char is signed they are negative, and
        // isspace is not defined for such values.
        while (at < text.size() && isspace((unsigned char)text[at]))
            at++;
    }
    // One value; lists as "[a,b]".
    std::string Value()
    {
        Blank();
        REQUIRE(at < text.size());
        // A list calls Value again for each element and puts a comma before every one but the
        // first, so (= id 5) becomes [=,"id",5]. The check within the loop ends the test on a list
        // without its closing parenthesis, which would otherwise be read past the end of the text.
        if (text[at] == '(') {
            at++;
            std::string out = "[";
            for (bool first = true;; first = false) {
                Blank();
                REQUIRE(at < text.size());
                if (text[at] == ')') {
                    at++;
                    return out + "]";
                }
                out += (first ? "" : ",") + Value();
            }
        }
        if (text[at] == '"') {
            std::string out;
            for (at++; at < text.size() && text[at] != '"'; at++) {
                // A backslash is dropped and the character after it taken as it is, so an escaped
                // quote does not end the text. The result is not escaped again, which matches
                // ValueText, where the plain value is put between quotes.
                if (text[at] == '\\')
                    at++;
                out += text[at];
            }
            at++;
            return "\"" + out + "\"";
        }
        size_t start = at;
        while (at < text.size() && !isspace((unsigned char)text[at]) && text[at] != '(' && text[at] != ')')
            at++;
        std::string atom = text.substr(start, at - start);
        // Numbers and the equals sign stay bare, other words get quotes. A word written bare and
        // the same word written in quotes thus compare equal, and the bare "=" marks the attribute
        // lists that Clauses looks for.
        bool number = !atom.empty() && (isdigit((unsigned char)atom[0]) || atom[0] == '-');
        return number || atom == "=" ? atom : "\"" + atom + "\"";
    }
    // "(functor (= name value) ...)" into the clause form.
    std::vector<std::string> Clauses()
    {
        std::vector<std::string> clauses;
        for (Blank(); at < text.size(); Blank()) {
            // As an example, (card (= id 5)) gives the list ["card",[=,"id",5]]. The first comma
            // is at position 7, so the functor is the four characters from position 2. The
            // attribute list starts at 8 and ends at 17, the piece between is id",5 and the clause
            // becomes card{id=5;}.
            std::string list = Value();
            // [functor-text,[=,"name",value],...]
            std::string out;
            // A clause without attributes has no comma. The position of the closing bracket then
            // takes its place, so that the functor is cut out the same way, and the loop below
            // does not run.
            size_t comma = list.find(',');
            out = list.substr(2, (comma == std::string::npos ? list.size() - 1 : comma) - 3) + "{";
            size_t pos = comma;
            while (pos != std::string::npos && pos < list.size() - 1) {
                // Each attribute list starts with "[=,".
                size_t start = list.find("[=,\"", pos);
                if (start == std::string::npos)
                    break;
                int depth = 0;
                size_t end = start;
                for (; end < list.size(); end++) {
                    // Quoted texts are passed over as a whole, so that a bracket inside a value
                    // does not change the depth. As Value leaves inner quotes unescaped, the walk
                    // depends on their coming in pairs, as those around "hi" in the export test
                    // do.
                    if (list[end] == '"')
                        end = list.find('"', end + 1);
                    else if (list[end] == '[')
                        depth++;
                    else if (list[end] == ']' && --depth == 0)
                        break;
                }
                // Skips the four characters that open an attribute list. The name runs up to the
                // next quote, and the value starts two characters after it, past the quote and the
                // comma.
                std::string attribute = list.substr(start + 4, end - start - 4);
                size_t nameEnd = attribute.find('"');
                out += attribute.substr(0, nameEnd) + "=" + attribute.substr(nameEnd + 2) + ";";
                pos = end + 1;
            }
            clauses.push_back(out + "}");
        }
        return clauses;
    }
};

// Must give the same form as Sexp::Value, since the two results are compared as texts: words and
// strings alike in quotes, lists in brackets with commas and no blanks, numbers as the term writes
// them.
std::string ValueText(const PrologTerm* value)
{
    if (value->Type() == PrologList) {
        std::string out = "[";
        for (const PrologTerm* element = value->GetFirst(); element; element = element->GetNext())
            out += (element == value->GetFirst() ? "" : ",") + ValueText(element);
        return out + "]";
    }
    if (value->Type() == PrologWord || value->Type() == PrologString)
        return std::string("\"") + value->StringValue() + "\"";
    std::ostringstream out;
    value->WriteValue(out);
    return out.str();
}

// The clauses of a clause file in the same form.
std::vector<std::string> ClauseForms(const std::string& path)
{
    PrologDatabase database;
    REQUIRE(database.Read(path.c_str()));
    std::vector<std::string> clauses;
    for (qzNode* node = database.First(); node; node = node->Next()) {
        auto* clause = (PrologTerm*)node->Data();
        std::string out = std::string(clause->Functor()) + "{";
        // The clause's first element is the functor, so the walk starts at the second. Each
        // element is an attribute whose name is at position 1 and whose value is at position 2.
        for (const PrologTerm* element = clause->GetFirst()->GetNext(); element; element = element->GetNext())
            out += std::string(element->Nth(1)->StringValue()) + "=" + ValueText(element->Nth(2)) + ";";
        clauses.push_back(out + "}");
    }
    return clauses;
}

}  // namespace

namespace {

// Node A (image 11) with lines to B, C and D (arc images 31, 33, 35, attached in that order) and,
// when asked, a loop 37 from A to itself attached last; A's image lists its lines as given.
std::string LinesAtAFile(const std::string& listedAtA, bool loop, const char* firstArcImages = "[31]")
{
    std::string text = "diagram(type = \"Flow\").\n"
                       "card(id = 1, parent = 1).\n";
    const char* names[] = {"A", "B", "C", "D"};
    // Nodes and images are numbered in pairs: A is 10 with image 11, B is 12 with 13, C is 14 with
    // 15 and D is 16 with 17.
    for (int i = 0; i < 4; i++)
        text += "node(type = \"Process\", id = " + std::to_string(10 + 2 * i) + ", name = \"" + names[i] +
                "\", images = [" + std::to_string(11 + 2 * i) + "]).\n";
    // The first arc's images can be given from outside, so that a case can name arc image 31
    // twice. The other arcs have one image each.
    text += std::string("arc(type = \"Link\", id = 30, images = ") + firstArcImages + ").\n";
    text += "arc(type = \"Link\", id = 32, images = [33]).\n"
            "arc(type = \"Link\", id = 34, images = [35]).\n";
    // The loop's arc comes after the other three. As the lines are attached in the order of the
    // arcs, the loop is attached last.
    if (loop)
        text += "arc(type = \"Link\", id = 36, images = [37]).\n";
    text += "node_image(type = \"rectangle\", id = 11, x = 100, y = 100, arcs = " + listedAtA + ", card = 1).\n";
    for (int i = 1; i < 4; i++)
        text += "node_image(type = \"rectangle\", id = " + std::to_string(11 + 2 * i) + ", x = " +
                std::to_string(100 + 100 * i) + ", y = 200, arcs = [" + std::to_string(29 + 2 * i) +
                "], card = 1).\n";
    for (int i = 1; i < 4; i++)
        text += "arc_image(type = \"line\", id = " + std::to_string(29 + 2 * i) + ", from = 11, to = " +
                std::to_string(11 + 2 * i) + ", card = 1).\n";
    if (loop)
        text += "arc_image(type = \"line\", id = 37, from = 11, to = 11, card = 1).\n";
    return text;
}

std::vector<long> LineIds(CanvasObject* shape)
{
    std::vector<long> ids;
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next())
        ids.push_back(((CanvasObject*)node->Data())->GetId());
    return ids;
}

}  // namespace

// The file attaches the lines at A in the order 31, 33, 35 and, in some rows, 37, while A's clause
// lists them as the row says. After the load the ids are read back from A's image, so the final
// order and the messages show how the two were brought together.
TEST_CASE_FIXTURE(Files, "a node image's lines stand in the order its list gives, whatever order they were attached in")
{
    const std::string notListed = "Morva Error: Arc image 31 is not listed at node image 11: joined by its ends.";
    const std::string loopNotListed = "Morva Error: Arc image 37 is not listed at node image 11: joined by its ends.";
    struct Row {
        const char* what;
        const char* listedAtA;
        bool loop;
        std::vector<long> lines;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"in the order attached", "[31, 33, 35]", false, {31, 33, 35}, {}},
        {"another order", "[35, 31, 33]", false, {35, 31, 33}, {}},
        {"one left out: after the others", "[33, 35]", false, {33, 35, 31}, {notListed}},
        {"none listed", "[]", false, {31, 33, 35},
         {notListed, "Morva Error: Arc image 33 is not listed at node image 11: joined by its ends.",
          "Morva Error: Arc image 35 is not listed at node image 11: joined by its ends."}},
        {"an id of no line", "[31, 33, 35, 39]", false, {31, 33, 35}, {"Morva Error: Cannot find arc image 39."}},
        {"an id of no line first", "[39, 31, 33, 35]", false, {31, 33, 35}, {"Morva Error: Cannot find arc image 39."}},
        {"a line listed twice", "[31, 31, 33, 35]", false, {31, 33, 35}, {}},
        {"the last listed twice", "[31, 33, 35, 35]", false, {31, 33, 35}, {}},
        {"an id that is no integer", "[31, 33.0, 35]", false, {31, 33, 35},
         {"Morva Error: Arc image 33 is not listed at node image 11: joined by its ends."}},
        {"a loop, listed once, last", "[31, 33, 35, 37]", false, {31, 33, 35}, {"Morva Error: Cannot find arc image 37."}},
        {"a loop listed once", "[37, 31, 33, 35]", true, {37, 31, 33, 35}, {}},
        {"a loop in the order attached", "[31, 33, 35, 37]", true, {31, 33, 35, 37}, {}},
        {"a loop left out: reported at both its ends", "[31, 33, 35]", true, {31, 33, 35, 37},
         {loopNotListed, loopNotListed}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        Write("lines.dia", LinesAtAFile(row.listedAtA, row.loop));
        vkDiagramCard* card = OpenWithFile("lines.dia", false);
        // Emptied after the card is made and before the load, so that the rows do not see each
        // other's messages.
        boxes.seen.clear();
        REQUIRE(card->LoadDiagram() == 1);
        CHECK(boxes.Texts() == row.messages);
        auto* a = (vkNodeObject*)card->FindObject(10);
        REQUIRE(a != nullptr);
        CHECK(LineIds((CanvasObject*)a->GetImages().First()->Data()) == row.lines);
        DestroyCard(card, TRUE);
    }

    // Arc 30 names image 31 twice and gets two lines from the one clause, both with the id 31. A's
    // list has that id once. The later line takes the listed place, first of all, and the earlier
    // one goes to the end, which makes four lines at A.
    SUBCASE("an arc image clause named twice gives two lines: the list's id stands for the second")
    {
        Write("twice.dia", LinesAtAFile("[31, 33, 35]", false, "[31, 31]"));
        vkDiagramCard* card = OpenWithFile("twice.dia", false);
        boxes.seen.clear();
        REQUIRE(card->LoadDiagram() == 1);
        CHECK(boxes.Texts() == std::vector<std::string>{});
        auto* arc = (vkArcObject*)card->FindObject(30);
        auto* a = (vkNodeObject*)card->FindObject(10);
        REQUIRE((arc && a));
        REQUIRE(arc->GetImages().Number() == 2);
        // Both are on the card, where deleting it finds them.
        for (qzNode* node = arc->GetImages().First(); node; node = node->Next())
            CHECK(card->GetShapes()->Member(node->Data()) != nullptr);
        auto* image = (CanvasObject*)a->GetImages().First()->Data();
        REQUIRE(image->GetLines().Number() == 4);
        CHECK(image->GetLines().First()->Data() == arc->GetImages().Last()->Data());
        CHECK(image->GetLines().Last()->Data() == arc->GetImages().First()->Data());
        // Each node lists each arc joining it once, however many of the arc's lines join it.
        CHECK(a->arcs.Number() == 3);
        CHECK(((vkNodeObject*)card->FindObject(12))->arcs.Number() == 1);
        DestroyCard(card, TRUE);
    }
}

// Exports and saves the same diagram and brings both files into one text form, the export through
// Sexp and the diagram file through ClauseForms. Equal lists mean the same clauses in the same
// order with the same values.
TEST_CASE_FIXTURE(Files, "the S-expression export holds the clauses of the diagram file")
{
    vkDiagramCard* card = NewCard();
    REQUIRE(card->ExportLisp(Path("empty.lsp").c_str()) == 1);
    // Written as a text file: lines end in CR LF.
    std::string empty = Bytes("empty.lsp");
    // Each pass removes the carriage return of one pair and leaves the line feed, until no pair is
    // left. The expected start below can then be written with plain line feeds.
    for (size_t at; (at = empty.find("\r\n")) != std::string::npos;)
        empty.erase(at, 1);
    // rfind with position 0 can match at the very start only, so comparing its result with 0 tests
    // for a prefix. The rest of the card clause is not compared here.
    CHECK(empty.rfind("(diagram (= type \"Flow\") (= morva_version 1.87))\n\n(card (= id " +
                          std::to_string(card->GetId()) + ") (= parent " + std::to_string(card->GetId()) + ")",
                      0) == 0);
    CHECK(Sexp(empty).Clauses().size() == 2);

    CanvasObject* a = card->CreateNodeImage("Process");
    CanvasObject* b = card->CreateNodeImage("Process");
    ((vkDiagramObject*)RecordOf(a)->object)->ReplaceValue("name", "say \"hi\" \\ there");
    REQUIRE(CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr) != nullptr);
    vkDiagramCard* detail = card->CreateExpansion(a, nullptr);
    REQUIRE(detail->CreateNodeImage("Process") != nullptr);
    // Both files are written with no change to the diagram in between, so that ids and order agree
    // and the lists can be compared as they are.
    REQUIRE(card->ExportLisp(Path("full.lsp").c_str()) == 1);
    REQUIRE(card->SaveDiagram(Path("full.dia").c_str()) == 1);
    std::string lisp = Bytes("full.lsp");
    CHECK(lisp.find("\"say \\\"hi\\\" \\\\ there\"") != std::string::npos);
    std::vector<std::string> fromLisp = Sexp(lisp).Clauses();
    std::vector<std::string> fromFile = ClauseForms(Path("full.dia"));
    CHECK(fromLisp.size() == 11);  // diagram, 2 cards, 3 nodes, 1 arc, 4 images
    CHECK(fromLisp == fromFile);

    // A file that cannot be written is reported and left alone.
    SetFileAttributesA(Path("full.lsp").c_str(), FILE_ATTRIBUTE_READONLY);
    // The file is read-only at this point, so the export cannot open it for writing. Only the
    // message of the failing export should be left to compare.
    boxes.seen.clear();
    CHECK(card->ExportLisp(Path("full.lsp").c_str()) == 0);
    SetFileAttributesA(Path("full.lsp").c_str(), FILE_ATTRIBUTE_NORMAL);
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Could not write file " + Path("full.lsp")});
    // The whole earlier export must still be there: a refused write may not cut the file short.
    CHECK(Bytes("full.lsp") == lisp);
}

// Builds the junction by hand, with one arc object that owns all three lines. The later case on
// connecting selected nodes makes an arc object for each line instead, so the two cases cover both
// shapes a junction takes in the file.
TEST_CASE_FIXTURE(Files, "a junction with two branches comes back with its connections")
{
    vkArcDefinition* link = flow->FindArcDefinition("Link");
    link->SetJunctionLibrary("Fixture");
    link->SetJunctionSymbol("Spot");
    vkDiagramCard* root = NewCard();
    CanvasObject* a = root->CreateNodeImage("Process");
    CanvasObject* b = root->CreateNodeImage("Process");
    CanvasObject* c = root->CreateNodeImage("Process");
    // The library and the symbol have to be set on the arc definition before this call, which
    // makes the junction image from them.
    CanvasObject* junction = link->CreateJunctionImage(root, nullptr);
    REQUIRE(junction != nullptr);
    root->AddShape(junction);
    // The stem from A into the junction, then a branch out of it to B and one to C.
    auto* arc = new vkArcObject(flow, "Link", root);
    arc->SetId(qzNewId());
    LineObject* stem = arc->CreateImage(root, nullptr, nullptr);
    // The stem gets no connection, as it ends at the junction and not at a node. Connections
    // belong to the branches, each of them from A to the node its branch reaches. So the arc has
    // three images but two connections.
    a->AddLine(stem, junction);
    for (CanvasObject* to : {b, c}) {
        LineObject* branch = arc->CreateImage(root, nullptr, nullptr);
        junction->AddLine(branch, to);
        arc->AddConnection((vkNodeObject*)RecordOf(a)->object, (vkNodeObject*)RecordOf(to)->object, branch);
    }
    long junctionId = junction->GetId();
    std::vector<long> objectIds;
    for (CanvasObject* node : {a, b, c})
        objectIds.push_back(RecordOf(node)->object->GetId());
    root->SetFilename(Path("junction.dia").c_str());
    REQUIRE(root->SaveDiagram(root->GetFilename()) == 1);
    std::string saved = Bytes("junction.dia");
    CHECK(saved.find("is_junction = 1") != std::string::npos);
    TopCard = root;
    long rootId = root->GetId();
    ReloadIndex("junction.ind");
    root = CardWithId(rootId);
    root->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    REQUIRE(root->SaveDiagram(Path("junction2.dia").c_str()) == 1);
    // Equal bytes show that the junction, its three lines and both connections were read
    // completely. The checks below then look at the loaded objects themselves.
    CHECK(Bytes("junction2.dia") == saved);

    // Images stand in the object table under the card's id and their own. The junction belongs to
    // no node object, so it is looked up there and not through an object's images.
    auto* loaded = (CanvasObject*)FindIndexObject((int32_t)rootId, (int32_t)junctionId);
    REQUIRE(loaded != nullptr);
    CHECK(RecordOf(loaded)->kind == vkIMAGE_JUNCTION);
    CHECK(RecordOf(loaded)->item != nullptr);
    CHECK(loaded->GetLines().Number() == 3);
    REQUIRE(root->GetArcObjects().Number() == 1);
    auto* arcAgain = (vkArcObject*)root->GetArcObjects().First()->Data();
    CHECK(arcAgain->GetImages().Number() == 3);
    REQUIRE(arcAgain->connections.Number() == 2);
    std::vector<long> ends;
    for (qzNode* node = arcAgain->connections.First(); node; node = node->Next()) {
        auto* connection = (vkArcConnection*)node->Data();
        ends.push_back(connection->from->GetId());
        ends.push_back(connection->to->GetId());
    }
    // The ends are listed in pairs, from and to for each connection: A to B, then A to C. That is
    // also the order in which the connections were added.
    CHECK(ends == std::vector<long>{objectIds[0], objectIds[1], objectIds[0], objectIds[2]});
}

// Uses one card for both attempts. After the broken file everything must still be in place, shapes
// and expansion card alike. After the good file nothing of the old diagram may be left, the
// expansion card in the index included.
TEST_CASE_FIXTURE(Files, "opening another file for a card: a bad file keeps the diagram, a good one replaces it")
{
    vkDiagramCard* source = NewCard(false);
    source->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    REQUIRE(source->CreateNodeImage("Process") != nullptr);
    REQUIRE(source->SaveDiagram(Path("other.dia").c_str()) == 1);
    // The second clause breaks off in the middle, so the file fails as a whole although its
    // diagram clause is good.
    Write("broken.dia", "diagram(type = \"Flow\").\nnode_image(type = ");

    vkDiagramCard* card = NewCard();
    CanvasObject* a = card->CreateNodeImage("Process");
    CanvasObject* b = card->CreateNodeImage("Process");
    vkDiagramCard* detail = card->CreateExpansion(a, nullptr);
    detail->Quit(2);
    long detailId = detail->GetId();
    REQUIRE((a && b));
    card->SetFilename(Path("broken.dia").c_str());
    boxes.seen.clear();
    // The call goes through the hook the upper layer installs, not to LoadDiagram directly, as the
    // hook is what replaces a diagram that a card already has.
    UpperLayers.loadDiagramIntoCard(card, TRUE);
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Diagram file " + Path("broken.dia") + " is corrupt!"});
    CHECK(TopShapes(card).size() == 2);
    CHECK(CardWithId(detailId) == detail);

    card->SetFilename(Path("other.dia").c_str());
    UpperLayers.loadDiagramIntoCard(card, TRUE);
    // The one shape and the one object are those of the other file. The two nodes made above are
    // gone, and with them the expansion of the first.
    CHECK(TopShapes(card).size() == 1);
    CHECK(card->GetNodeObjects().Number() == 1);
    CHECK(CardWithId(detailId) == nullptr);
}

// Here the program makes the junction itself, from the selection, where the earlier case put it
// together by hand. The diagram must go through the file and the index and be saved again with the
// same bytes.
TEST_CASE_FIXTURE(Files, "a junction made by connecting one node to two selected ones comes back byte for byte")
{
    vkArcDefinition* link = flow->FindArcDefinition("Link");
    link->SetJunctionLibrary("Fixture");
    link->SetJunctionSymbol("Spot");
    vkDiagramCard* root = NewCard();
    CanvasObject* a = root->CreateNodeImage("Process");
    CanvasObject* b = root->CreateNodeImage("Process");
    CanvasObject* c = root->CreateNodeImage("Process");
    a->Move(60, 100, FALSE);
    b->Move(260, 40, FALSE);
    c->Move(260, 160, FALSE);
    // Both target nodes are selected before the arc is made to one of them. The selection is what
    // turns a single arc into a stem with two branches.
    b->Select(TRUE);
    c->Select(TRUE);
    REQUIRE(CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr) != nullptr);
    // A stem and two branches, each an arc object; the branches connect A to B and to C.
    REQUIRE(root->GetArcObjects().Number() == 3);
    root->SetFilename(Path("made.dia").c_str());
    REQUIRE(root->SaveDiagram(root->GetFilename()) == 1);
    std::string saved = Bytes("made.dia");
    REQUIRE(saved.find("is_junction = 1") != std::string::npos);
    long rootId = root->GetId();
    TopCard = root;
    ReloadIndex("made.ind");
    root = CardWithId(rootId);
    root->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    REQUIRE(root->SaveDiagram(Path("made2.dia").c_str()) == 1);
    CHECK(Bytes("made2.dia") == saved);
    int connections = 0;
    for (qzNode* node = root->GetArcObjects().First(); node; node = node->Next())
        connections += ((vkArcObject*)node->Data())->connections.Number();
    // Three arc objects hold two connections between them, since the stem ends at the junction and
    // connects no two nodes.
    CHECK(connections == 2);
}

// Writes the index, reads it and writes it again. Equal texts show that the cards, items and links
// of each kind came back. The kinds and the cards' ties are then checked on the objects, as a text
// cannot show that the right classes were made.
TEST_CASE_FIXTURE(Files, "an index of diagram, expansion, text and hypertext cards with their links reads back as it was")
{
    // The makers are installed before any card of these types is asked for. They are needed twice,
    // for CreateNewCard here and when the index is read back.
    InstallTextCardMaker();
    InstallHypertextCardMakers();
    vkDiagramCard* root = NewCard();
    CanvasObject* a = root->CreateNodeImage("Process");
    vkDiagramCard* detail = root->CreateExpansion(a, nullptr);
    vkDiagramCard* whole = root->CreateExpansion(nullptr, nullptr);
    REQUIRE((detail && whole));
    std::vector<vkCard*> others;
    for (const char* kind : {"Text card", "Hypertext card"}) {
        vkCard* card = CreateNewCard(kind);
        REQUIRE(card != nullptr);
        others.push_back(card);
    }
    // A plain link from node A to the text card beside the expansion link.
    RecordOf(a)->item->LinkToItem(others[0]->GetSpecialItem());
    TopCard = root;
    std::ostringstream first;
    REQUIRE(WriteIndexFile(first) == 1);
    Write("kinds.ind", first.str());
    ClearIndex();
    REQUIRE(ReadIndexFile(Path("kinds.ind").c_str()) == 1);
    std::ostringstream second;
    REQUIRE(WriteIndexFile(second) == 1);
    CHECK(second.str() == first.str());
    std::vector<int> kinds;
    for (qzNode* node = CardList.First(); node; node = node->Next())
        kinds.push_back(((vkCard*)node->Data())->kindCode);
    // The cards stand in the order of their making: the root, its two expansions, then the text
    // card and the hypertext card. The look at position 1 below counts from zero and so finds the
    // expansion of node A.
    CHECK(kinds == std::vector<int>{vkKIND_DIAGRAM_CARD, vkKIND_EXPANSION_CARD, vkKIND_EXPANSION_CARD,
                                    vkKIND_TEXT_CARD, vkKIND_HYPERTEXT_CARD});
    auto* detailAgain = (vkDiagramCard*)CardList.Nth(1)->Data();
    CHECK(detailAgain->GetDefinition() == flow);
    CHECK(detailAgain->FindRootCard() == CardList.First()->Data());
}

namespace {

// Nodes A, B and C with a junction: a stem into it and branches out to B and C, all one arc
// object; the stem leaves B, although A's image lists it and B's does not.
const char* const DisagreeingArcFile =
    "diagram(type = \"Flow\").\n"
    "card(id = 1, parent = 1).\n"
    "node(type = \"Process\", id = 20, name = \"A\", images = [21]).\n"
    "node(type = \"Process\", id = 22, name = \"B\", images = [23]).\n"
    "node(type = \"Process\", id = 24, name = \"C\", images = [25]).\n"
    "arc(type = \"Link\", id = 30, images = [31, 32, 33]).\n"
    "node_image(type = \"rectangle\", id = 21, x = 100, y = 100, width = 20, height = 10, arcs = [31], card = 1).\n"
    "node_image(type = \"rectangle\", id = 23, x = 200, y = 50, arcs = [32], card = 1).\n"
    "node_image(type = \"rectangle\", id = 25, x = 200, y = 150, arcs = [33], card = 1).\n"
    "node_image(type = \"drawn\", id = 26, x = 160, y = 100, is_junction = 1, arcs = [31, 32, 33], card = 1).\n"
    "arc_image(type = \"line\", id = 31, from = 23, to = 26, card = 1).\n"
    "arc_image(type = \"line\", id = 32, from = 26, to = 23, card = 1).\n"
    "arc_image(type = \"line\", id = 33, from = 26, to = 25, card = 1).\n";

// A container whose region has an item of its own, holding node A.
const char* const RegionItemFile =
    "diagram(type = \"Flow\").\n"
    "card(id = 1, parent = 1).\n"
    "node(type = \"Holder\", id = 10, images = [11]).\n"
    "node(type = \"Container region\", id = 12, images = [13]).\n"
    "node(type = \"Process\", id = 20, name = \"A\", images = [21]).\n"
    "node_image(type = \"composite\", id = 11, x = 100, y = 100, width = 80, height = 60, divisions = [13],"
    " card = 1).\n"
    "node_image(type = \"division\", id = 13, parent = 11, item_id = 60, x = 100, y = 100, width = 80,"
    " height = 60).\n"
    "node_image(type = \"rectangle\", id = 21, parent = 13, x = 100, y = 100, width = 20, height = 10, card = 1).\n";

// A junction with a stem from A and a branch to B, and one line more: a loop from the junction to
// itself, or a second stem from C.
std::string JunctionFile(const char* extra)
{
    return std::string("diagram(type = \"Flow\").\n"
                       "card(id = 1, parent = 1).\n"
                       "node(type = \"Process\", id = 20, name = \"A\", images = [21]).\n"
                       "node(type = \"Process\", id = 22, name = \"B\", images = [23]).\n"
                       "node(type = \"Process\", id = 24, name = \"C\", images = [25]).\n"
                       "arc(type = \"Link\", id = 30, images = [31, 32, 33]).\n"
                       "node_image(type = \"rectangle\", id = 21, x = 100, y = 100, arcs = [31], card = 1).\n"
                       "node_image(type = \"rectangle\", id = 23, x = 200, y = 50, arcs = [32], card = 1).\n"
                       "node_image(type = \"rectangle\", id = 25, x = 200, y = 150, arcs = [33], card = 1).\n"
                       "node_image(type = \"drawn\", id = 26, x = 160, y = 100, is_junction = 1, arcs = [31, 32, 33],"
                       " card = 1).\n"
                       "arc_image(type = \"line\", id = 31, from = 21, to = 26, card = 1).\n"
                       "arc_image(type = \"line\", id = 32, from = 26, to = 23, card = 1).\n") +
           extra;
}

}  // namespace

// Loads each damaged junction, deletes B's image and then looks at every line that is left: both
// ends must exist and must list the line. A line still pointing at a deleted image would fail
// here, or show up in the deletions that follow.
TEST_CASE_FIXTURE(Files, "a junction with a loop or a second stem keeps its lines joined as its branches go")
{
    flow->FindArcDefinition("Link")->SetJunctionLibrary("Fixture");
    flow->FindArcDefinition("Link")->SetJunctionSymbol("Spot");
    const char* extras[] = {"arc_image(type = \"line\", id = 33, from = 26, to = 26, card = 1).\n",
                            "arc_image(type = \"line\", id = 33, from = 25, to = 26, card = 1).\n"};
    for (const char* extra : extras) {
        CAPTURE(extra);
        Write("junction.dia", JunctionFile(extra));
        vkDiagramCard* card = OpenWithFile("junction.dia", false);
        REQUIRE(card->LoadDiagram() == 1);
        auto* arc = (vkArcObject*)card->FindObject(30);
        REQUIRE(arc != nullptr);
        CHECK(arc->GetImages().Number() == 3);
        // B's image goes with the lines that reach it, through the junction too. The junction
        // folds into one line only when nothing else meets it: what is left keeps both its ends.
        auto* b = (vkNodeObject*)card->FindObject(22);
        REQUIRE(b != nullptr);
        card->DeleteImage((CanvasObject*)b->GetImages().First()->Data(), 1);
        CHECK(card->FindObject(22) == nullptr);
        // The arc may have gone with B's image, in which case there is nothing to check. It is
        // looked up again, because the pointer from before the deletion may no longer hold.
        if ((arc = (vkArcObject*)card->FindObject(30)) != nullptr)
            for (qzNode* node = arc->GetImages().First(); node; node = node->Next()) {
                auto* line = (LineObject*)node->Data();
                for (CanvasObject* end : {line->GetFrom(), line->GetTo()})
                    CHECK((end && end->GetLines().Member(line)));
            }
        // Then A's image, and the rest with the card (the heap checker sees any freed end).
        auto* a = (vkNodeObject*)card->FindObject(20);
        REQUIRE(a != nullptr);
        card->DeleteImage((CanvasObject*)a->GetImages().First()->Data(), 1);
        DestroyCard(card, TRUE);
    }
}

// Runs three damaged junctions twice, first with no listener and then with one for the event sent
// after an arc image is deleted, as deleting has to come out the same either way. The card must be
// empty after DeleteAllImages, and the index must hold none of its objects once the card is
// destroyed.
TEST_CASE_FIXTURE(Files, "a damaged junction goes with the last of its lines: deleting every image, heard or not, "
                         "leaves nothing of the card in it or in the index")
{
    flow->FindArcDefinition("Link")->SetJunctionLibrary("Fixture");
    flow->FindArcDefinition("Link")->SetJunctionSymbol("Spot");
    // A loop on the junction, a second stem, an output back to the stem's source.
    const char* extras[] = {"arc_image(type = \"line\", id = 33, from = 26, to = 26, card = 1).\n",
                            "arc_image(type = \"line\", id = 33, from = 25, to = 26, card = 1).\n",
                            "arc_image(type = \"line\", id = 33, from = 26, to = 21, card = 1).\n"};
    // The round without a listener has to come first, as nothing in the loop takes the listener
    // away again.
    for (bool heard : {false, true}) {
        if (heard)
            Listen({"DeleteArcImagePost"});
        for (const char* extra : extras) {
            CAPTURE(extra);
            CAPTURE(heard);
            Write("junction.dia", JunctionFile(extra));
            vkDiagramCard* card = OpenWithFile("junction.dia", false);
            REQUIRE(card->LoadDiagram() == 1);
            REQUIRE(card->GetShapes()->Number() == 7);
            card->DeleteAllImages();
            CHECK(card->GetShapes()->Number() == 0);
            CHECK(card->GetArcObjects().Number() == 0);
            CHECK(card->GetNodeObjects().Number() == 0);
            // The id is noted before the card goes, because the objects are looked up under it
            // afterwards. The list that follows names each object and image id of the file, nodes,
            // arc, junction and lines alike.
            long cardId = card->GetId();
            DestroyCard(card, TRUE);
            for (long id : {20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33})
                CHECK(FindIndexObject((int32_t)cardId, (int32_t)id) == nullptr);
        }
    }
}

// Counts the entries of the object table before the load and after all the cards it made are
// deleted. The two counts must agree for each kind of damage, so an object left in the table shows
// up even when no other list holds it.
TEST_CASE_FIXTURE(Files, "damaged files: each card deleted in turn takes all of it out of the index")
{
    flow->FindArcDefinition("Link")->SetJunctionLibrary("Fixture");
    flow->FindArcDefinition("Link")->SetJunctionSymbol("Spot");
    const std::string head = "diagram(type = \"Flow\").\ncard(id = 1, parent = 1).\n";
    const std::string a = "node(type = \"Process\", id = 20, name = \"A\", images = [21]).\n"
                          "node_image(type = \"rectangle\", id = 21, x = 100, y = 100, arcs = [31], card = 1).\n";
    const std::string junction =
        "node_image(type = \"drawn\", id = 26, x = 160, y = 100, is_junction = 1, arcs = [31], card = 1).\n";
    const std::string stem = "arc(type = \"Link\", id = 30, images = [31]).\n"
                             "arc_image(type = \"line\", id = 31, from = 21, to = 26, card = 1).\n";
    struct Row {
        const char* what;
        std::string file;
        // False for the file with doubled clauses, where only the deletion of the cards is
        // checked.
        bool emptied;  // whether deleting every image leaves the card empty
    };
    const Row rows[] = {
        // The root's nodes shown on a card that hangs below nothing; a region whose clause names
        // no card.
        {"a composite on a card below nothing",
         "diagram(type = \"Flow\").\ncard(id = 1).\n"
         "node(type = \"Holder\", id = 10, images = [11]).\n"
         "node(type = \"Container region\", id = 12, images = [13]).\n"
         "node_image(type = \"composite\", id = 11, x = 100, y = 100, width = 80, height = 60, divisions = [13],"
         " card = 1).\n"
         "node_image(type = \"division\", id = 13, parent = 11, x = 100, y = 100, width = 80, height = 60).\n",
         true},
        // The region's container has no node, so that no card takes either.
        {"a region whose container has no node",
         "diagram(type = \"Flow\").\ncard(id = 1).\n"
         "node(type = \"Container region\", id = 12, images = [13]).\n"
         "node_image(type = \"composite\", id = 11, x = 100, y = 100, width = 80, height = 60, divisions = [13],"
         " card = 1).\n"
         "node_image(type = \"division\", id = 13, parent = 11, x = 100, y = 100, width = 80, height = 60).\n",
         true},
        {"a junction with a stem alone", head + a + junction + stem, true},
        {"a junction no line meets", head + junction, true},
        // Two arcs named 30 give line 31 twice, and two junctions named 26.
        {"clauses twice", head + a + junction + stem + junction + stem, false},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        // The cards there before the load are remembered, so that the clean-up below can tell the
        // ones the load made from those of the fixture.
        std::vector<qzObject*> before;
        for (qzNode* node = CardList.First(); node; node = node->Next())
            before.push_back(node->Data());
        size_t entries = CountIndexObjects();
        Write("damaged.dia", row.file);
        vkDiagramCard* card = OpenWithFile("damaged.dia", false);
        REQUIRE(card->LoadDiagram() == 1);
        // Makes sure something was entered in the table, as equal counts at the end would
        // otherwise say nothing.
        REQUIRE(CountIndexObjects() > entries);
        if (row.emptied) {
            card->DeleteAllImages();
            CHECK((!card->GetShapes() || card->GetShapes()->Number() == 0));
        }
        // The loaded card first, then any other it made.
        DestroyCard(card, TRUE);
        for (qzNode* node = CardList.First(); node;) {
            qzNode* next = node->Next();
            // Deleting a card can take others out of the list with it, so the next node noted
            // above may be gone. After a deletion the walk therefore starts again from the front.
            // It ends because each restart follows the removal of a card.
            if (std::find(before.begin(), before.end(), node->Data()) == before.end()) {
                DestroyCard((vkCard*)node->Data(), TRUE);
                next = CardList.First();
            }
            node = next;
        }
        CHECK(CountIndexObjects() == entries);
    }
}

// Three kinds of damage that the load gets over, each in a subcase with its own file. Where the
// load has to choose between two clauses that disagree, the message or the next save shows its
// choice.
TEST_CASE_FIXTURE(Files, "damaged files: what is kept and reported, and the cards delete cleanly afterwards")
{
    flow->FindArcDefinition("Link")->SetJunctionLibrary("Fixture");
    flow->FindArcDefinition("Link")->SetJunctionSymbol("Spot");
    SUBCASE("lines whose ends do not list them")
    {
        Write("disagree.dia", DisagreeingArcFile);
        vkDiagramCard* card = OpenWithFile("disagree.dia", false);
        REQUIRE(card->LoadDiagram() == 1);
        CHECK(boxes.Texts() == std::vector<std::string>{
                                   "Morva Error: Arc image 31 is not listed at node image 23: joined by its ends."});
        auto* a = (vkNodeObject*)card->FindObject(20);
        auto* b = (vkNodeObject*)card->FindObject(22);
        auto* c = (vkNodeObject*)card->FindObject(24);
        auto* arc = (vkArcObject*)card->FindObject(30);
        REQUIRE((a && b && c && arc));
        // Every line is kept, joined by its ends: the stem from B, the branches B to B and B to C.
        CHECK(arc->GetImages().Number() == 3);
        std::vector<long> ends;
        for (qzNode* node = arc->connections.First(); node; node = node->Next())
            for (vkNodeObject* end : {((vkArcConnection*)node->Data())->from, ((vkArcConnection*)node->Data())->to})
                ends.push_back(end->GetId());
        // The pairs are B to B over branch 32 and B to C over branch 33. The stem 31 comes from B,
        // so both branches count as coming from B, whatever A's image lists.
        CHECK(ends == std::vector<long>{22, 22, 22, 24});
        // A is joined by no line, so its own list alone does not tie it to the arc.
        CHECK(a->arcs.Number() == 0);
        // B's image goes with its lines; C's line from the junction stays, and no longer names B.
        auto* imageB = (CanvasObject*)b->GetImages().First()->Data();
        card->DeleteImage(imageB, 1);
        CHECK(card->FindObject(22) == nullptr);
        REQUIRE(card->FindObject(30) == arc);
        // The connection from B to itself went with B. The one to C is kept with an empty start,
        // so code that walks connections has to expect a null end.
        REQUIRE(arc->connections.Number() == 1);
        CHECK(((vkArcConnection*)arc->connections.First()->Data())->from == nullptr);
        CHECK(((vkArcConnection*)arc->connections.First()->Data())->to == c);
        // The rest goes with the card (the heap checker sees every freed object left behind).
        DestroyCard(card, TRUE);
    }
    SUBCASE("a line whose list of points is empty or missing")
    {
        // An empty list gives two points at the origin, the same at every load; a line without
        // the list has the two points of a new line. Either is saved with them.
        struct Case {
            // The first text replaces the whole list of points and the second is what the saved
            // file must then contain. In the second case another key stands in the list's place,
            // so that the clause has no controls at all.
            const char* points;
            const char* saved;
        } cases[] = {{"controls = []", "controls = [[0, 0], [0, 0]]"},
                     {"is_spline = 0", "controls = [[10, 10], [80, 10]]"}};
        for (const Case& c : cases) {
            CAPTURE(c.points);
            // The distance of the case from the start of the array gives its number, so the files
            // are pointless0 and pointless1.
            const std::string name = std::string("pointless") + std::to_string(&c - cases);
            std::string text = DetailFile;
            const std::string points = "controls = [[70, 50], [130, 50]]";
            text.replace(text.find(points), points.size(), c.points);
            Write(name + ".dia", text);
            vkDiagramCard* card = OpenWithFile(name + ".dia", false);
            REQUIRE(card->LoadDiagram() == 1);
            REQUIRE(card->SaveDiagram(Path(name + "-saved.dia").c_str()) == 1);
            CHECK(Bytes(name + "-saved.dia").find(c.saved) != std::string::npos);
            DestroyCard(card, TRUE);
        }
    }
    SUBCASE("a container region with an item")
    {
        Write("region.dia", RegionItemFile);
        vkDiagramCard* card = OpenWithFile("region.dia", false);
        REQUIRE(card->LoadDiagram() == 1);
        CHECK(boxes.Texts() ==
              std::vector<std::string>{"Morva Error: Container region image 13 had an item: it is dropped."});
        // The region itself is loaded with its object and image. Only the item is refused, so the
        // region's record has none and the next save writes no item_id for it.
        vkDiagramObject* region = card->FindObject(12);
        REQUIRE(region != nullptr);
        REQUIRE(region->GetImages().Number() == 1);
        CHECK(RecordOf((CanvasObject*)region->GetImages().First()->Data())->item == nullptr);
        // The special item, the container's and A's.
        CHECK(card->GetItems()->Number() == 3);
        REQUIRE(card->SaveDiagram(Path("region2.dia").c_str()) == 1);
        CHECK(Bytes("region2.dia").find("item_id = 60") == std::string::npos);
        DestroyCard(card, TRUE);
    }
}

// Reads the same line with its header first and with its header last, for five ways of giving the
// spline. The results must not depend on where the header stands, and the end points are compared
// as well, to show that the rest of the clause was read.
TEST_CASE_FIXTURE(Files, "a line's spline is its clause's, else its arc image's, whether the header comes first or last")
{
    // A file whose header comes first has its lines read as their clauses are; any other has them
    // read as their arcs are made. Both read a line alike.
    flow->FindArcDefinition("Link")->FindArcImage(nullptr)->SetSpline(TRUE);
    // The arc image has its spline switched on, so true is what comes out when the clause says
    // nothing. Only a 0 in the clause turns it off. The word yes leaves it on, and where the key
    // stands twice the first one counts.
    struct Case {
        const char* given;
        bool spline;
    } cases[] = {{"is_spline = 1, ", true},
                 {"is_spline = 0, ", false},
                 {"", true},
                 {"is_spline = yes, ", true},
                 {"is_spline = 0, is_spline = 1, ", false}};
    const std::string header = "diagram(type = \"Flow\", morva_version = 1.87).\n";
    for (bool headerFirst : {true, false})
        for (const Case& c : cases) {
            CAPTURE(headerFirst);
            CAPTURE(c.given);
            std::string text = DetailFile;
            text.replace(text.find("controls = [[70"), 0, c.given);
            // Moves the header to the end by cutting off as many characters as it has. The text
            // must therefore begin with exactly this header line.
            if (!headerFirst)
                text = text.substr(header.size()) + header;
            const std::string name = "spline" + std::to_string(headerFirst) + std::to_string(&c - cases) + ".dia";
            Write(name, text);
            vkDiagramCard* card = OpenWithFile(name, false);
            REQUIRE(card->LoadDiagram() == 1);
            auto* arc = (vkArcObject*)card->FindObject(320);
            REQUIRE(arc != nullptr);
            REQUIRE(arc->GetImages().Number() == 1);
            auto* line = (LineObject*)arc->GetImages().First()->Data();
            CHECK((line->IsSpline() != FALSE) == c.spline);
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            line->GetEnds(&x1, &y1, &x2, &y2);
            // The variables start at zero, so ends that were never filled in could not pass for
            // 70, 50 and 130, 50.
            CHECK(std::vector<float>{x1, y1, x2, y2} == std::vector<float>{70, 50, 130, 50});
            DestroyCard(card, TRUE);
        }
}

// Changes one piece of the hand-written file for each case. With an end that does not exist the
// arc must go, along with its line. With the image named twice there must be two complete lines,
// not one full line and one left empty because the clause was used up.
TEST_CASE_FIXTURE(Files, "an arc image clause read ahead: dropped with an arc whose end is missing, read twice when named twice")
{
    struct Case {
        const char* from;
        const char* to;
        const char* reported;
    } cases[] = {{"from = 400", "from = 999", "Morva Error: Cannot find node image 999."},
                 {"images = [420]", "images = [420, 420]", nullptr}};
    for (const Case& c : cases) {
        CAPTURE(c.to);
        boxes.seen.clear();
        std::string text = DetailFile;
        text.replace(text.find(c.from), strlen(c.from), c.to);
        const std::string name = std::string("unlined") + std::to_string(&c - cases) + ".dia";
        Write(name, text);
        vkDiagramCard* card = OpenWithFile(name, false);
        REQUIRE(card->LoadDiagram() == 1);
        auto* arc = (vkArcObject*)card->FindObject(320);
        if (c.reported) {
            // Without its line the arc is not kept.
            const std::vector<std::string> told = boxes.Texts();
            // Looks for the message among all that were given, instead of comparing the whole
            // list, so that other messages about the same damage do not matter here.
            CHECK(std::find(told.begin(), told.end(), c.reported) != told.end());
            CHECK(arc == nullptr);
        } else {
            // Two lines, each read from the clause in full.
            REQUIRE(arc != nullptr);
            REQUIRE(arc->GetImages().Number() == 2);
            for (qzNode* node = arc->GetImages().First(); node; node = node->Next()) {
                float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                ((LineObject*)node->Data())->GetEnds(&x1, &y1, &x2, &y2);
                // Each of the two lines must have the clause's points and its one arrowhead. A
                // line made with defaults would end elsewhere, as a new line's points differ from
                // these.
                CHECK(std::vector<float>{x1, y1, x2, y2} == std::vector<float>{70, 50, 130, 50});
                CHECK(((LineObject*)node->Data())->GetArrows().Number() == 1);
            }
        }
        DestroyCard(card, TRUE);
    }
}

// C's image is on card 200 but names A's image on card 100 as its parent. The load reports it,
// drops the parent and keeps the card, and the saved file must then say the same.
TEST_CASE_FIXTURE(Files, "a node whose image names another card's node image as its parent is kept on its own card")
{
    std::string text = DetailFile;
    const std::string plainC = "node_image(type = \"rectangle\", id = 402,";
    text.replace(text.find(plainC), plainC.size(), plainC + " parent = 400,");
    Write("inside.dia", text);
    vkDiagramCard* root = OpenWithFile("inside.dia");
    CHECK(boxes.Texts() ==
          std::vector<std::string>{"Morva Error: Node image 402 lay inside image 400: it is kept on its own."});
    vkDiagramObject* c = root->FindObject(302);
    REQUIRE(c != nullptr);
    REQUIRE(c->GetImages().Number() == 1);
    auto* imageC = (CanvasObject*)c->GetImages().First()->Data();
    CHECK(imageC->GetParent() == nullptr);
    auto* imageA = (CanvasObject*)root->FindObject(300)->GetImages().First()->Data();
    // Checked from the other side too: A's image must not list C as a child, or deleting or moving
    // A would still reach into the other card.
    CHECK(imageA->GetChildren().Number() == 0);
    // C lies on the expansion card, with an item there.
    qzList below;
    root->GetExpansionCards(&below, 1);
    REQUIRE(below.Number() == 1);
    auto* detail = (vkDiagramCard*)below.First()->Data();
    CHECK(TopShapes(detail) == std::vector<CanvasObject*>{imageC});
    REQUIRE(RecordOf(imageC)->item != nullptr);
    CHECK(RecordOf(imageC)->item->card == detail);
    // The save keeps C, on its own on the expansion card.
    REQUIRE(root->SaveDiagram(Path("inside2.dia").c_str()) == 1);
    std::vector<std::string> lines = ClauseLines(Path("inside2.dia"));
    std::string nodeC, imageClause;
    // Picks out C's object and image by their clauses. The image is known by its id 402, which the
    // load keeps, while its card has a new id and is compared through the detail card.
    for (const std::string& line : lines) {
        if (line.find("node(name = \"C\"") == 0)
            nodeC = line;
        if (line.find("node_image(") == 0 && line.find("id = 402,") != std::string::npos)
            imageClause = line;
    }
    CHECK(nodeC.find("images = [402]") != std::string::npos);
    CHECK(imageClause.find("parent") == std::string::npos);
    // The file named card 200, but in this index the expansion has a new id, and that is the one
    // to be written.
    CHECK(imageClause.find("card = " + std::to_string(detail->GetId())) != std::string::npos);
}

// The cards of the images after A and B run 200, 999, 200, 100, so the load has to change cards
// from one image to the next. Each image, its record and its item must agree on the card, also
// where the file names a card it does not hold.
TEST_CASE_FIXTURE(Files, "images whose cards alternate in the file, or name no card of it, each lie on their own card")
{
    // After C (on the expansion card): D names a card the file lacks (it goes to the root), E the
    // expansion card again and F the root again.
    std::string text = DetailFile;
    const std::string arcObject = "arc(type = \"Link\"";
    // The three objects go in before the arc clause, next to the other nodes, while their images
    // are added at the very end of the file, after the arc image. Objects and images are thus far
    // apart and have to be matched by id.
    text.insert(text.find(arcObject), "node(type = \"Process\", id = 303, name = \"D\", notes = \"\", images = [403]).\n"
                                      "node(type = \"Process\", id = 304, name = \"E\", notes = \"\", images = [404]).\n"
                                      "node(type = \"Process\", id = 305, name = \"F\", notes = \"\", images = [405]).\n");
    for (const char* image : {"id = 403, card = 999", "id = 404, card = 200", "id = 405, card = 100"})
        text += std::string("node_image(type = \"rectangle\", ") + image +
                ", x = 50, y = 120, width = 40, height = 20, " NAME_REGION ").\n";
    Write("alternate.dia", text);
    vkDiagramCard* root = OpenWithFile("alternate.dia");
    qzList below;
    root->GetExpansionCards(&below, 1);
    REQUIRE(below.Number() == 1);
    auto* detail = (vkDiagramCard*)below.First()->Data();
    // D's image names card 999, which has no clause, and lands on the root. C and E share the
    // expansion card, which accounts for the two shapes counted there at the end.
    const std::pair<long, vkDiagramCard*> expected[] = {{300, root},   {301, root}, {302, detail},
                                                       {303, root},   {304, detail}, {305, root}};
    for (const auto& [objectId, card] : expected) {
        CAPTURE(objectId);
        vkDiagramObject* object = root->FindObject(objectId);
        REQUIRE(object != nullptr);
        REQUIRE(object->GetImages().Number() == 1);
        auto* image = (CanvasObject*)object->GetImages().First()->Data();
        CHECK(RecordOf(image)->card == card);
        REQUIRE(RecordOf(image)->item != nullptr);
        CHECK(RecordOf(image)->item->card == card);
        CHECK(std::string(RecordOf(image)->item->GetTypeName()) == "Diagram item");
    }
    CHECK(TopShapes(detail).size() == 2);
}

// Gives three box shapes a region in three ways: a full region clause, the older single keys for
// text, colour and point size, and nothing at all. Each shape is turned into one line of text, so
// that a difference in any part shows in the failure.
TEST_CASE_FIXTURE(Files, "box node images load with the regions their clauses give, or the default region their "
                         "old keys fill")
{
    Write("boxes.dia",
          "diagram(type = \"Flow\", morva_version = 1.87).\n"
          "card(id = 100, parent = 100, title = \"Top\").\n"
          "node(type = \"Process\", id = 300, name = \"A\", notes = \"\", images = [400]).\n"
          "node(type = \"Process\", id = 301, name = \"B\", notes = \"\", images = [401]).\n"
          "node(type = \"Process\", id = 302, name = \"C\", notes = \"\", images = [402]).\n"
          "node_image(type = \"rectangle\", id = 400, x = 50, y = 50, width = 40, height = 20, " NAME_REGION
          ", text1 = [[0, 0, \"A\"]], card = 100).\n"
          "node_image(type = \"ellipse\", id = 401, x = 150, y = 50, width = 40, height = 30,"
          " text = [[0, 0, \"B\"]], text_colour = \"RED\", point_size = 12, card = 100).\n"
          "node_image(type = \"circle\", id = 402, x = 250, y = 50, width = 30, height = 30, card = 100).\n");
    // Each region's name, colour, point size and format mode, the shape's size and its text.
    auto describe = [](CanvasObject* shape) {
        std::string text;
        for (qzNode* node = shape->GetRegions().First(); node; node = node->Next()) {
            auto* region = (ObjectRegion*)node->Data();
            // A region without a name or colour is written as "-" and one without a font as size
            // 0. Building a string from a null pointer is thereby avoided, and the lack stays
            // visible in the text.
            text += std::string("[") + (region->GetName() ? region->GetName() : "-") + " " +
                    (region->GetColour() ? region->GetColour() : "-") + " " +
                    std::to_string(region->GetFont() ? region->GetFont()->GetPointSize() : 0) + " " +
                    std::to_string(region->GetFormatMode()) + "] ";
        }
        float w = 0, h = 0;
        shape->GetOwnSize(&w, &h);
        return text + std::to_string((int)w) + "x" + std::to_string((int)h) + " " + RegionText(shape);
    };
    vkDiagramCard* card = OpenWithFile("boxes.dia", false);
    boxes.seen.clear();
    REQUIRE(card->LoadDiagram() == 1);
    CHECK(boxes.Texts().empty());
    // A has the values of its region clause, 10 points and mode 1. B takes RED, 12 and its text
    // from the older keys. C has no keys and shows the defaults, black at 12 points. Its expected
    // text ends in a blank, because the region's text that would follow is empty.
    const std::pair<long, std::string> expected[] = {
        {300, "[Name BLACK 10 1] 40x20 A"}, {301, "[0 RED 12 3] 40x30 B"}, {302, "[0 BLACK 12 3] 30x30 "}};
    for (const auto& [objectId, shape] : expected) {
        CAPTURE(objectId);
        vkDiagramObject* object = card->FindObject(objectId);
        REQUIRE(object != nullptr);
        REQUIRE(object->GetImages().Number() == 1);
        CHECK(describe((CanvasObject*)object->GetImages().First()->Data()) == shape);
    }
    DestroyCard(card, TRUE);
}

// Expansion cards: made from a node, a junction or the card itself, found again through their
// links (also when the links go round), deleted with their parents, opened through a closed root,
// and sharing the root's modified flag.
#include "diagrams_fixture.h"

#include "app/cards/TypeRegistry.h"
#include "app/definitions/ArcDefinition.h"
#include "app/diagrams/ExpansionCard.h"
#include "shapes/LineObject.h"
#include "windows/qzFrame.h"

using namespace diagtest;

namespace {

// Builds small trees of expansion cards for the tests below. Expand grows the tree by one node and
// one card, and Below reads the tree back as ids, so an expected listing can be written as plain
// numbers and compared in order.
struct Expansions : Diagrams {
    Expansions() : Diagrams("diagrams-expansions") {}

    // The card of the index with the id (the object table holds it under (id, -1)), or null.
    vkDiagramCard* CardWithId(long cardId) { return (vkDiagramCard*)FindIndexObject((int32_t)cardId, -1); }
    std::vector<long> Below(vkDiagramCard* card, int recursive)
    {
        // The list only carries card pointers out of GetExpansionCards; their ids are copied in
        // listing order, so the result also checks the order of the walk.
        qzList list;
        card->GetExpansionCards(&list, recursive);
        std::vector<long> ids;
        for (qzNode* node = list.First(); node; node = node->Next())
            ids.push_back(((vkCard*)node->Data())->GetId());
        return ids;
    }
    // An expansion of a new node of the card, left closed.
    vkDiagramCard* Expand(vkDiagramCard* card, const char* name)
    {
        // A node image needs a canvas to be drawn on. A closed card is therefore shown just for
        // this step and closed again afterwards, while a card that was already open stays open.
        bool closed = !card->GetCanvas();
        if (closed)
            card->Display(nullptr, FALSE, 10, 10, 300, 200, nullptr);
        CanvasObject* node = card->CreateNodeImage("Process");
        REQUIRE(node != nullptr);
        ((vkDiagramObject*)RecordOf(node)->object)->ReplaceValue("name", name);
        vkDiagramCard* expansion = card->CreateExpansion(node, nullptr);
        REQUIRE(expansion != nullptr);
        // Closing takes away the window, not the card: it stays in the index, so the returned
        // pointer can be expanded further or shown again later.
        expansion->Quit(2);
        if (closed)
            card->Quit(2);
        return expansion;
    }
};

}  // namespace

TEST_CASE_FIXTURE(Expansions, "an expansion takes the card's type before CreateCard and its title from the image")
{
    // The handler goes into the "Flow" table before any card is made. The root's own CreateCard is
    // therefore heard too, and must be forgotten before the rows are checked.
    Listen({"CreateCard"});
    vkDiagramCard* root = NewCard();
    CanvasObject* named = root->CreateNodeImage("Process");
    CanvasObject* unnamed = root->CreateNodeImage("Process");
    ((vkDiagramObject*)RecordOf(named)->object)->ReplaceValue("name", "Alpha");
    vkArcDefinition* link = flow->FindArcDefinition("Link");
    // The arc definition needs a junction symbol from the fixture library before it makes the
    // junction image. That image is made apart from the card and joins it through AddShape.
    link->SetJunctionLibrary("Fixture");
    link->SetJunctionSymbol("Spot");
    CanvasObject* junction = link->CreateJunctionImage(root, nullptr);
    REQUIRE(junction != nullptr);
    root->AddShape(junction);
    root->SetModified(0);
    Forget();

    // Each row pairs an image with the title its expansion must get: the name attribute where it
    // is set, a general title where it is not, and a null image for expanding the card itself.
    struct Row {
        CanvasObject* image;
        const char* title;
    } rows[] = {{named, "Alpha"}, {unnamed, "A diagram card"}, {junction, "Junction"}, {nullptr, "A diagram card"}};
    for (const Row& row : rows) {
        CAPTURE(row.title);
        vkDiagramCard* expansion = root->CreateExpansion(row.image, nullptr);
        REQUIRE(expansion != nullptr);
        // The recorder puts "|" before every call, so equality here means exactly one call. With
        // id 57 the text would be "| CreateCard 57". It arrives through the "Flow" table although
        // typeName is "Diagram expansion", so the diagram type was already set when the event was
        // sent.
        CHECK(Heard() == "| CreateCard " + std::to_string(expansion->GetId()));
        Forget();
        CHECK(std::string(expansion->GetTitle()) == row.title);
        CHECK(expansion->kindCode == vkKIND_EXPANSION_CARD);
        CHECK(std::string(expansion->typeName) == "Diagram expansion");
        CHECK(expansion->GetDefinition() == flow);
        CHECK(expansion->GetCanvas() != nullptr);
        CHECK(root->IsModified());
        // The link comes from the image's item, or from the special item for the card itself.
        vkItem* from = row.image ? RecordOf(row.image)->item : root->GetSpecialItem();
        // The special item stands for the whole expansion card, and its first link is the one
        // leading up to the parent. Inside the loop this name hides the arc definition declared
        // above.
        auto* link = (vkLink*)expansion->GetSpecialItem()->GetLinks()->First()->Data();
        CHECK(link->GetFromItem() == from);
        CHECK(link->HasKind("Expansion"));
        CHECK(link->IsUserDeletable() == 0);
        CHECK(link->kindCode == vkKIND_EXPANSION_LINK);
        CHECK(ExpansionParentOf(expansion) == root);
    }
}

TEST_CASE_FIXTURE(Expansions, "the hierarchy: root three levels down, depth-first listing, search by id, selected arcs")
{
    // The tree is root over one and side, one over two, and two over three. The root starts
    // closed, so Expand opens and closes each parent in turn.
    vkDiagramCard* root = NewCard(false);
    vkDiagramCard* one = Expand(root, "one");
    vkDiagramCard* two = Expand(one, "two");
    vkDiagramCard* three = Expand(two, "three");
    vkDiagramCard* side = Expand(root, "side");
    CHECK(root->FindRootCard() == root);
    CHECK(three->FindRootCard() == root);
    // Zero lists direct children only. One follows each child down before going to the next, so
    // two and three come between one and side.
    CHECK(Below(root, 0) == std::vector<long>{one->GetId(), side->GetId()});
    CHECK(Below(root, 1) == std::vector<long>{one->GetId(), two->GetId(), three->GetId(), side->GetId()});
    CHECK(Below(two, 1) == std::vector<long>{three->GetId()});
    CHECK(root->FindCardById(three->GetId()) == three);
    // This search goes down from the card it is called on; side is a sibling of one, not below it,
    // so the answer is null.
    CHECK(one->FindCardInHierarchy(side->GetId()) == nullptr);
    CHECK(root->FindCardById(999999) == nullptr);
    // Objects live on the root; a change anywhere marks only the root.
    CHECK(two->GetNodeObjects().Number() == 0);
    // Expand ran four times, on root, one, two and root again, and made one node each time. All
    // four objects are counted on the root, whichever card shows the image.
    CHECK(root->GetNodeObjects().Number() == 4);
    root->SetModified(0);
    three->SetModified(1);
    CHECK(root->IsModified());
    // The field is read directly to see three's own flag, which must stay clear although
    // SetModified was called on that card.
    CHECK(!three->modified);

    // The arc object of a selected line is found on an expansion below and deselected.
    two->Display(nullptr, FALSE, 10, 10, 300, 200, nullptr);
    CanvasObject* p = two->CreateNodeImage("Process");
    CanvasObject* q = two->CreateNodeImage("Process");
    // The arc object gets its id first, then its line image on two, and AddLine ties that line
    // between the two nodes. Until the line is selected, the search from the root finds nothing.
    auto* arc = new vkArcObject(flow, "Link", two);
    arc->SetId(qzNewId());
    LineObject* line = arc->CreateImage(two, nullptr, nullptr);
    p->AddLine(line, q);
    CHECK(root->TakeSelectedArcObject() == nullptr);
    line->Select(TRUE);
    CHECK(root->TakeSelectedArcObject() == arc);
    CHECK(!line->Selected());
}

TEST_CASE_FIXTURE(Expansions, "deleting a card takes its expansions along and marks the root modified; closing asks nothing")
{
    vkDiagramCard* root = NewCard(false);
    vkDiagramCard* one = Expand(root, "one");
    vkDiagramCard* two = Expand(one, "two");
    vkDiagramCard* three = Expand(two, "three");
    // The ids are kept because the pointers to two and three must not be used once one is
    // destroyed; only a lookup by id can show that they are gone.
    long twoId = two->GetId(), threeId = three->GetId();

    // An expansion with changes closes and saves without a question: the root saves for all.
    two->Display(nullptr, FALSE, 10, 10, 300, 200, nullptr);
    two->SetModified(1);
    // Earlier boxes are dropped, so the empty list below speaks only for the save and the close.
    boxes.seen.clear();
    CHECK(two->SaveIfModified(0) == 1);
    CHECK(two->Quit(0) == 1);
    CHECK(boxes.Texts().empty());

    // Building the tree may have set the flag, so it is cleared to show that the deletion itself
    // sets it.
    root->SetModified(0);
    REQUIRE(DestroyCard(one, TRUE) == 1);
    CHECK(CardWithId(twoId) == nullptr);
    CHECK(CardWithId(threeId) == nullptr);
    CHECK(root->IsModified());
    CHECK(Below(root, 1).empty());
    // The node that was expanded can go now; its object went with the expansion's images.
    CHECK(root->GetNodeObjects().Number() == 1);
}

TEST_CASE_FIXTURE(Expansions, "opening an expansion whose root is closed opens the root iconized first")
{
    vkDiagramCard* root = NewCard();
    CanvasObject* a = root->CreateNodeImage("Process");
    vkDiagramCard* detail = root->CreateExpansion(a, nullptr);
    // These two nodes are the shapes counted at the end, after the expansion has been read back;
    // the node on the root must not be among them.
    REQUIRE(detail->CreateNodeImage("Process") != nullptr);
    REQUIRE(detail->CreateNodeImage("Process") != nullptr);
    root->SetFilename((dir + "\\opened.dia").c_str());
    REQUIRE(root->SaveDiagram(root->GetFilename()) == 1);
    long rootId = root->GetId(), detailId = detail->GetId();
    TopCard = root;
    std::ostringstream index;
    REQUIRE(WriteIndexFile(index) == 1);
    Write("opened.ind", index.str());
    // Dropping the cards from memory leaves only the saved diagram and index to rebuild from. The
    // old pointers end here, so both cards are looked up again by id.
    ClearIndex();
    REQUIRE(ReadIndexFile((dir + "\\opened.ind").c_str()) == 1);

    detail = CardWithId(detailId);
    root = CardWithId(rootId);
    // The inner parentheses are needed because the test macro cannot take apart an expression with
    // && in it.
    REQUIRE((detail && root));
    CHECK(root->GetFrame() == nullptr);
    detail->Display(nullptr, FALSE, 10, 10, 300, 200, nullptr);
    REQUIRE(root->GetFrame() != nullptr);
    CHECK(((qzFrame*)root->GetFrame())->Iconized());
    REQUIRE(detail->GetDiagramCanvas() != nullptr);
    CHECK(detail->GetDiagramCanvas()->GetShapeList()->Number() == 2);

    // A card that no longer hangs below its root does not load.
    detail->Quit(2);
    // A card made by type name alone has no expansion link to a parent, so there is no root to
    // load its contents from.
    auto* orphan = (vkDiagramCard*)CreateNewCard("Diagram expansion");
    REQUIRE(orphan != nullptr);
    CHECK(orphan->LoadFile(0) == 0);
}

TEST_CASE_FIXTURE(Expansions, "an index whose expansion links go round loads and answers")
{
    // Link 30 runs from the special item of card 10 to that of card 20, and link 31 runs back.
    // Each card is thus both parent and child of the other, and no card is a natural root.
    Write("round.ind",
          "header(morva_version = 1.87, top_card = 10, no_cards = 2, no_links = 2).\n"
          "card(type = \"Diagram expansion\", id = 10, title = \"Ten\", special_item = 11, diagram_type = \"Flow\").\n"
          "item(type = \"Default item\", card = 10, id = 11, label = \"Special\").\n"
          "card(type = \"Diagram expansion\", id = 20, title = \"Twenty\", special_item = 21, diagram_type = \"Flow\").\n"
          "item(type = \"Default item\", card = 20, id = 21, label = \"Special\").\n"
          "link(type = \"Expansion link\", id = 30, kind = \"Expansion\", from_item = 11, to_item = 21).\n"
          "link(type = \"Expansion link\", id = 31, kind = \"Expansion\", from_item = 21, to_item = 11).\n");
    ClearIndex();
    REQUIRE(ReadIndexFile((dir + "\\round.ind").c_str()) == 1);
    vkDiagramCard* ten = CardWithId(10);
    vkDiagramCard* twenty = CardWithId(20);
    REQUIRE((ten && twenty));
    CHECK(ten->kindCode == vkKIND_EXPANSION_CARD);
    CHECK(ten->GetDefinition() == flow);
    // Each answers a card of the circle, once.
    CHECK((ten->FindRootCard() == ten || ten->FindRootCard() == twenty));
    // From 10 the walk reaches 20, and the link back from 20 reaches 10 itself, where it ends. The
    // starting card is therefore listed too, last.
    CHECK(Below(ten, 1) == std::vector<long>{20, 10});
    // An id that does not exist is the hard case for a search in a circle, since no hit ends it
    // early.
    CHECK(ten->FindCardById(42) == nullptr);
    CHECK(ten->FindCardInHierarchy(20) == twenty);
    CHECK(ten->TakeSelectedArcObject() == nullptr);
    PrologDatabase* database = ten->WriteDiagram();
    CHECK(database->Number() == 3);  // the diagram clause and each card once
    delete database;
    ten->SetModified(1);
    CHECK(DestroyCard(ten, TRUE) == 1);
    // Deleting one card of the circle follows the links to the other, and both must leave the card
    // list.
    CHECK(CardList.Number() == 0);
}

TEST_CASE_FIXTURE(Expansions, "chains and circles of expansion links longer than sixteen cards answer their root")
{
    // A chain of twenty cards below a root, and a circle of twenty cards, as an index holds them.
    for (bool circle : {false, true}) {
        const int count = 20;
        std::string index = "header(morva_version = 1.87, top_card = 100, no_cards = " + std::to_string(count) +
                            ", no_links = " + std::to_string(circle ? count : count - 1) + ").\n";
        for (int i = 0; i < count; i++) {
            // Cards take even ids and their special items the odd ones after them: 100 and 101 for
            // the first, 138 and 139 for the last. Link ids start at 500, clear of both.
            std::string card = std::to_string(100 + 2 * i), special = std::to_string(101 + 2 * i);
            index += "card(type = \"Diagram expansion\", id = " + card + ", title = \"C" + card +
                     "\", special_item = " + special + ", diagram_type = \"Flow\").\n"
                     "item(type = \"Default item\", card = " + card + ", id = " + special +
                     ", label = \"Special\").\n";
        }
        // The chain has 19 links. The circle has one more, where (19 + 1) % 20 gives 0, so item
        // 139 leads back to item 101.
        for (int i = 0; i < (circle ? count : count - 1); i++)
            index += "link(type = \"Expansion link\", id = " + std::to_string(500 + i) +
                     ", kind = \"Expansion\", from_item = " + std::to_string(101 + 2 * i) +
                     ", to_item = " + std::to_string(101 + 2 * ((i + 1) % count)) + ").\n";
        Write("long.ind", index.c_str());
        ClearIndex();
        REQUIRE(ReadIndexFile((dir + "\\long.ind").c_str()) == 1);
        vkDiagramCard* last = CardWithId(100 + 2 * (count - 1));
        REQUIRE(last != nullptr);
        if (!circle) {
            CHECK(last->FindRootCard() == CardWithId(100));
            continue;
        }
        // Going up, each walk stops on the card whose parent it has passed already.
        CHECK(last->FindRootCard() == CardWithId(100));
        // From 100 the way up goes to 138 and then down the numbers to 102, whose parent 100 was
        // the start. From 138 it ends at 100 for the same reason.
        CHECK(CardWithId(100)->FindRootCard() == CardWithId(102));
    }
    ClearIndex();
}

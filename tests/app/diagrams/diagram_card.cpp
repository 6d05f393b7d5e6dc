// The diagram card: choosing its type, keeping its shapes while closed, node images from the
// types' symbols with their events, deleting images with what hangs on them, and saving.
#include "diagrams_fixture.h"

#include "app/cards/TextCard.h"
#include "app/cards/cards_fixture.h"
#include "app/cards/CardFrame.h"
#include "app/cards/Preferences.h"
#include "controls/qzToolBar.h"
#include "foundation/qzPathUtils.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "support/test_paths.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

using namespace diagtest;

namespace {

// (test-pending <id>): 1 while the image id is in the pending-delete list.
long TestPending(void* env) { return IsImagePendingDelete(EnvRtnLong(env, 1)) ? 1 : 0; }
// (test-indexed <card id> <id>): 1 while the index holds an entry under the key.
long TestIndexed(void* env)
{
    // The script passes both numbers as its own integers; they are narrowed to the 32-bit keys the
    // index takes. The pointer that comes back is reduced to 1 or 0 so that a handler can print it
    // after the ids.
    return FindIndexObject((int32_t)EnvRtnLong(env, 1), (int32_t)EnvRtnLong(env, 2)) ? 1 : 0;
}

// The fixture behind every case here. It adds to the base the two script functions and the
// builders and checks that several cases share. doctest makes a new one for each run of a case,
// and a case with two subcases is run twice, so nothing kept in a member passes from one run to
// the next.
struct Cards : Diagrams {
    Cards() : Diagrams("diagrams-card")
    {
        // The constructor runs once per case, but the functions are defined the first time only.
        // This relies on ScriptEnvironment() handing out the same environment for the whole test
        // process.
        static bool defined = false;
        if (!defined) {
            defined = true;
            // The 'l' promises a long result, which is why the functions return long behind the
            // PTIEF cast. The last string limits the arguments: "11i" is at least one, at most
            // one, an integer; "22i" is exactly two integers.
            EnvDefineFunction2(ScriptEnvironment(), "test-pending", 'l', PTIEF TestPending, "TestPending", "11i");
            EnvDefineFunction2(ScriptEnvironment(), "test-indexed", 'l', PTIEF TestIndexed, "TestIndexed", "22i");
        }
    }
    // The node objects of the card's root, by type name.
    std::vector<std::string> ObjectTypes(vkDiagramCard* card)
    {
        std::vector<std::string> types;
        // The names come out in the order of the card's list, and the cases compare whole vectors,
        // so they check the order in which objects were made as well as which ones there are.
        for (qzNode* node = card->GetNodeObjects().First(); node; node = node->Next())
            types.push_back(((vkDiagramObject*)node->Data())->GetTypeName());
        return types;
    }
    int Items(vkDiagramCard* card) { return card->GetItems()->Number() - 1; }  // less the special item
    // A "Link" arc from a to b, shown by one line.
    LineObject* Join(vkDiagramCard* card, CanvasObject* a, CanvasObject* b)
    {
        // Both images must already have a record with a node object, since these are read below
        // without a test. The arc gets its id before its image is made.
        auto* arc = new vkArcObject(flow, "Link", card);
        arc->SetId(qzNewId());
        LineObject* line = arc->CreateImage(card, nullptr, nullptr);
        REQUIRE(line != nullptr);
        // The join is made on two levels. AddLine ties the two images to the line, which
        // GetLines() shows later; AddConnection ties the node objects behind the images to the
        // arc. A deletion has to undo both, and the cases look at both.
        a->AddLine(line, b);
        arc->AddConnection((vkNodeObject*)RecordOf(a)->object, (vkNodeObject*)RecordOf(b)->object, line);
        return line;
    }
    // The ids the card's images, their objects and their items are indexed under.
    std::vector<long> IndexedIds(vkDiagramCard* card)
    {
        // A shape gives up to three ids: its own, its object's and its item's. A node image gives
        // three, a container region two, because a region's record has no item. Callers collect
        // them while the card still exists, then look each one up after the deletion.
        std::vector<long> ids;
        for (qzNode* node = card->GetShapes()->First(); node; node = node->Next()) {
            auto* shape = (CanvasObject*)node->Data();
            vkImageRecord* record = RecordOf(shape);
            // A shape without a record has no object or item to report, and its own id is left out
            // too.
            if (!record)
                continue;
            ids.push_back(shape->GetId());
            if (record->object)
                ids.push_back(record->object->GetId());
            if (record->item)
                ids.push_back(record->item->GetId());
        }
        return ids;
    }
    // A card of two joined nodes beside the one a test deletes, and what must stay of it: its
    // index entries, its shapes, its arc and its nodes' lines.
    struct Bystander {
        vkDiagramCard* card;
        CanvasObject* a;
        CanvasObject* b;
        std::vector<long> ids;
        int shapes;
    };
    Bystander MakeBystander()
    {
        // The images start as null and are filled in below, because they can only be made once the
        // card exists. The ids and the shape count are taken last, after the join, so that they
        // include the line and its arc.
        Bystander other{NewCard(), nullptr, nullptr, {}, 0};
        other.a = other.card->CreateNodeImage("Process");
        other.b = other.card->CreateNodeImage("Process");
        Join(other.card, other.a, other.b);
        other.ids = IndexedIds(other.card);
        other.shapes = other.card->GetShapes()->Number();
        return other;
    }
    void CheckWhole(const Bystander& other)
    {
        // Call this while the other card still exists, shown or closed: it reads the card and both
        // images directly. A line wrongly left on a or b by another card's deletion shows up here
        // as a count of 2 instead of 1.
        for (long id : other.ids)
            CHECK(FindIndexObject((int32_t)other.card->GetId(), (int32_t)id) != nullptr);
        CHECK(other.card->GetShapes()->Number() == other.shapes);
        CHECK(other.card->GetArcObjects().Number() == 1);
        CHECK(other.a->GetLines().Number() == 1);
        CHECK(other.b->GetLines().Number() == 1);
    }
    // A "Group" container holding a "Process" node in its region.
    CompositeObject* GroupHolding(vkDiagramCard* card, CanvasObject** inside)
    {
        // The container comes first so that its region exists to receive the node. The node is
        // handed back through the pointer argument, as callers need both shapes.
        auto* group = (CompositeObject*)card->CreateNodeImage("Group");
        auto* division = (CompositeObject*)group->GetDivisions().First()->Data();
        *inside = card->CreateNodeImage("Process");
        // CreateNodeImage has already put the node on the card by itself, so it is taken off,
        // given its new parent, and then put back. After this it counts as a part of the region:
        // Shapes() leaves it out, and deleting the group takes it along.
        card->RemoveShape(*inside);
        division->AddChild(*inside);
        card->AddShape(*inside);
        return group;
    }
};

std::string Shapes(vkDiagramCard* card)
{
    // Builds a text of the ids and centres of the top-level shapes, such as "12@50,60 " for one
    // shape, so that two states of a card can be compared as strings. Shapes with a parent are
    // skipped, and a card without a list gives an empty text.
    std::ostringstream out;
    qzList* shapes = card->GetShapes();
    for (qzNode* node = shapes ? shapes->First() : nullptr; node; node = node->Next()) {
        auto* shape = (CanvasObject*)node->Data();
        if (!shape->GetParent())
            out << shape->GetId() << "@" << shape->GetX() << "," << shape->GetY() << " ";
    }
    return out.str();
}

}  // namespace

TEST_CASE_FIXTURE(Cards, "a card of the one diagram type is made without asking and raises CreateCard under the type")
{
    // Listening starts before the card is made, because the event is raised during the making.
    Listen({"CreateCard"});
    vkDiagramCard* card = NewCard(false);
    CHECK(std::string(card->GetTitle()) == "Diagram card: Flow");
    CHECK(card->GetDefinition() == flow);
    CHECK(std::string(card->GetHandlerTypeName()) == "Flow");
    CHECK(card->kindCode == vkKIND_DIAGRAM_CARD);
    CHECK(Heard().find("| CreateCard " + std::to_string(card->GetId())) != std::string::npos);
    // An empty list of boxes shows that the user was not asked: with a single type there is
    // nothing to choose.
    CHECK(boxes.seen.empty());
    CHECK(PendingDiagramType == nullptr);
}

TEST_CASE_FIXTURE(Cards, "the pending type is taken and cleared; no type or a cancelled choice makes no card")
{
    // A second type beside the fixture's Flow. With two of them in the global list a plain
    // "Diagram card" has to offer a choice, which the first subcase uses.
    auto* other = new vkDiagramDefinition;
    Write("other.def", "diagram_definition(type = \"Other\").\n");
    REQUIRE(ReadInto(*other, "other.def") == 1);
    GlobalDefinitionList.Append(other);

    // Made by the type's name: no choice is offered.
    vkDiagramCard* card = (vkDiagramCard*)CreateNewCard("Other");
    REQUIRE(card != nullptr);
    CHECK(std::string(card->GetTitle()) == "Diagram card: Other");
    CHECK(PendingDiagramType == nullptr);
    CHECK(boxes.seen.empty());

    SUBCASE("a cancelled choice")
    {
        // The -1 stands for a cancelled choice, and seen receives the prompt and the entries that
        // were offered.
        cardstest::Choice seen;
        auto chooser = cardstest::Choose(-1, &seen);
        int before = CardList.Number();
        CHECK(CreateNewCard("Diagram card") == nullptr);
        CHECK(seen.text == "Select a diagram type");
        CHECK(seen.entries == std::vector<std::string>{"Flow", "Other"});
        // A cancelled choice must leave no half-made card behind in the list.
        CHECK(CardList.Number() == before);
    }
    SUBCASE("no diagram types")
    {
        // Both entries are taken out so that there is no type to offer. The definitions themselves
        // live on, and are appended again below in their former order, so that whatever runs after
        // the subcase finds the list as it was.
        GlobalDefinitionList.DeleteObject(other);
        GlobalDefinitionList.DeleteObject(flow);
        CHECK(CreateNewCard("Diagram card") == nullptr);
        GlobalDefinitionList.Append(flow);
        GlobalDefinitionList.Append(other);
    }
}

TEST_CASE_FIXTURE(Cards, "node images: the events in order, an item and object table entries, texts from the values")
{
    Listen({"CreateNodeImagePre", "CreateNodeImage"});
    vkDiagramCard* card = NewCard();
    // Drops whatever was heard while the card was made, so that the exact comparison below covers
    // the node image alone.
    Forget();
    CanvasObject* image = card->CreateNodeImage("Process");
    REQUIRE(image != nullptr);
    std::string ids = std::to_string(card->GetId()) + " " + std::to_string(image->GetId());
    // Both events carry the card's id, the image's id and the type name. The first one already has
    // the image's id, so the image has its identity before the handler may refuse it.
    CHECK(Heard() == "| CreateNodeImagePre " + ids + " \"Process\" | CreateNodeImage " + ids + " \"Process\"");
    vkImageRecord* record = RecordOf(image);
    REQUIRE(record != nullptr);
    CHECK(record->card == card);
    CHECK(record->mode == vkIMAGE_MODE_CARD);
    REQUIRE(record->item != nullptr);
    CHECK(record->item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)));
    CHECK(((vkDiagramItem*)record->item)->GetImage() == image);
    int kind = 0;
    // Image and object stand in the same index under the same card id, each with its own id. The
    // kind that comes back is what tells a caller which sort of pointer it has received.
    CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)image->GetId(), &kind) == image);
    CHECK(kind == vkKIND_NODE_IMAGE);
    auto* object = (vkNodeObject*)record->object;
    REQUIRE(object != nullptr);
    CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)object->GetId(), &kind) == object);
    CHECK(kind == vkKIND_DIAGRAM_NODE);
    CHECK(card->IsModified());
    CHECK(card->GetDiagramCanvas()->GetShapeList()->Member(image));

    // Changing the value does not by itself prove anything about the picture; the text is looked
    // up in the image after FormatText has run.
    object->ReplaceValue("name", "Start");
    object->FormatText(1);
    int region = -1;
    // The region may belong to a part of the image rather than to the image itself, so FindRegion
    // returns the shape that holds it and, through region, its place in that shape's list.
    CanvasObject* holder = image->FindRegion("Name", &region);
    REQUIRE(holder != nullptr);
    auto* texts = &((ObjectRegion*)holder->GetRegions().Nth(region)->Data())->GetFormattedText();
    // The first line is read through its node next, so an empty text has to stop the case here.
    REQUIRE(texts->Number() > 0);
    CHECK(std::string(((ObjectTextLine*)texts->First()->Data())->GetText()) == "Start");
    CHECK(std::string(record->item->GetLabel()) == "Start");

    // The integer 0 of the first event takes the image, its item and its object away again.
    Answer(0);
    // The counts are taken after the first node was made, so equal counts afterwards mean that the
    // refused node left neither an item nor an object.
    int items = Items(card);
    int objects = card->GetNodeObjects().Number();
    CHECK(card->CreateNodeImage("Process") == nullptr);
    CHECK(Items(card) == items);
    CHECK(card->GetNodeObjects().Number() == objects);
    // The one shape still listed is the image made at the start of the case.
    CHECK(card->GetDiagramCanvas()->GetShapeList()->Number() == 1);
}

TEST_CASE_FIXTURE(Cards, "a container type on a plain symbol is wrapped; each region gets an object without item")
{
    vkDiagramCard* card = NewCard();
    CanvasObject* group = card->CreateNodeImage("Group");
    REQUIRE(group != nullptr);
    REQUIRE(group->IsKindOf(QZ_CLASSINFO(CompositeObject)));
    auto* composite = (CompositeObject*)group;
    CHECK(composite->GetDivisions().Number() >= 1);
    // The symbol's own shape has become the body inside a composite made around it, so the body
    // and the image are two different shapes.
    CHECK(GetNodeBodyShape(group) != group);
    CHECK(ObjectTypes(card) == std::vector<std::string>{"Group", "Container region"});
    // There are two objects but one item: the group has an item, its region has none. Code that
    // counts items must not expect one for each object.
    CHECK(Items(card) == 1);
    auto* division = (CanvasObject*)composite->GetDivisions().First()->Data();
    REQUIRE(RecordOf(division) != nullptr);
    CHECK(RecordOf(division)->item == nullptr);
    CHECK(std::string(RecordOf(division)->object->GetTypeName()) == "Container region");

    // A symbol that is a composite with children already is used as it stands.
    CanvasObject* holder = card->CreateNodeImage("Holder");
    REQUIRE(holder != nullptr);
    // The child count equals that of the symbol's own shape, so no wrapper and no extra region was
    // added. The region it already had still receives an object, as the next check shows.
    CHECK(holder->GetChildren().Number() == symbols->FindSymbol("Holder")->GetShape()->GetChildren().Number());
    CHECK(ObjectTypes(card) == std::vector<std::string>{"Group", "Container region", "Holder", "Container region"});
}

TEST_CASE_FIXTURE(Cards, "closing and showing the card again keeps every shape, id and position")
{
    vkDiagramCard* card = NewCard();
    // Each image is moved to its own place, so that lost or swapped positions would change the
    // text compared below.
    card->CreateNodeImage("Process")->Move(50, 60, FALSE);
    card->CreateNodeImage("Group")->Move(150, 100, FALSE);
    std::string before = Shapes(card);
    // Closing takes the canvas away but not the shapes: the card goes on storing them, and
    // GetShapes() returns them in either state.
    REQUIRE(card->Quit(2) == 1);
    CHECK(card->GetCanvas() == nullptr);
    CHECK(Shapes(card) == before);
    card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    REQUIRE(card->GetDiagramCanvas() != nullptr);
    CHECK(Shapes(card) == before);
    // This loop covers the parts too, which Shapes() leaves out. Each shape must point to the new
    // canvas, since the one it was on before is gone.
    for (qzNode* node = card->GetShapes()->First(); node; node = node->Next())
        CHECK(((CanvasObject*)node->Data())->GetCanvas() == card->GetDiagramCanvas());
}

TEST_CASE_FIXTURE(Cards, "going to an item scrolls the canvas to its image's top-left corner")
{
    vkDiagramCard* card = NewCard();
    vkDiagramCanvas* canvas = card->GetDiagramCanvas();
    CanvasObject* distant = card->CreateNodeImage("Process");
    REQUIRE(distant != nullptr);
    distant->Move(900, 700, FALSE);
    float w = 0, h = 0;
    // Move() places the centre, while the view goes to the corner, so the size is needed to work
    // out the expected position.
    distant->GetBoundingBoxMax(&w, &h);
    int x = -1, y = -1;
    canvas->ViewStart(&x, &y);
    // The view has to start at the origin. Otherwise the check that the special item leaves it
    // alone, and the check that the image moves it, would prove nothing.
    REQUIRE(x == 0);
    REQUIRE(y == 0);

    // The special item has no image: the view stays.
    card->GotoItem(card->GetSpecialItem(), FALSE);
    canvas->ViewStart(&x, &y);
    CHECK(x == 0);
    CHECK(y == 0);

    // Scroll units are 20 pixels; the corner is left of and above the centre.
    card->GotoItem(RecordOf(distant)->item, FALSE);
    canvas->ViewStart(&x, &y);
    // The corner is cut to a whole pixel first and then divided into units. An image 100 wide, for
    // example, would have its left edge at 850, and 850 / 20 gives unit 42.
    CHECK(x == (int)(900 - w / 2) / 20);
    CHECK(y == (int)(700 - h / 2) / 20);
    // The centre lies at unit 900 / 20 = 45, so a smaller value shows that the view went to the
    // corner and not to the centre.
    CHECK(x < 900 / 20);
    CHECK(card->GetFrame() != nullptr);
}

TEST_CASE_FIXTURE(Cards, "deleting a node image: the pending id, its arcs' events, then its own, and the object goes")
{
    Listen({"DeleteNodeImagePre", "DeleteArcImage", "DeleteArcImagePost", "DeleteNodeImage", "DeleteNodeImagePost"});
    // Defined after Listen, so that it takes the place of the plain handler for this event. It
    // adds one more word to what is heard: whether the image's id is in the pending list at that
    // moment.
    EvaluateScriptCommand("(deffunction hear-DeleteNodeImagePre (?c ?i ?t) (hear DeleteNodeImagePre ?c ?i ?t "
                          "(test-pending ?i)))");
    vkDiagramCard* card = NewCard();
    CanvasObject* a = card->CreateNodeImage("Process");
    CanvasObject* b = card->CreateNodeImage("Process");
    auto* from = (vkNodeObject*)RecordOf(a)->object;
    auto* to = (vkNodeObject*)RecordOf(b)->object;
    // The same steps as in Join, written out because the checks below need the arc's id and both
    // node objects.
    auto* arc = new vkArcObject(flow, "Link", card);
    arc->SetId(qzNewId());
    LineObject* line = arc->CreateImage(card, nullptr, nullptr);
    REQUIRE(line != nullptr);
    a->AddLine(line, b);
    arc->AddConnection(from, to, line);
    // The arc is deleted together with the image, so its id is copied while the arc still exists.
    long arcId = arc->GetId();
    Forget();

    card->DeleteImage(a, 0);
    std::string c = std::to_string(card->GetId());
    std::string heard = Heard();
    // The card's own type name, and the id pending while the handler runs.
    CHECK(heard.rfind("| DeleteNodeImagePre " + c + " ", 0) == 0);
    // The 1 is the answer of test-pending, and the arc's event follows directly after it: nothing
    // else is told between the start of the node's deletion and that of its line.
    CHECK(heard.find("\"Flow\" 1 | DeleteArcImage " + c) != std::string::npos);
    // The space before the card's id matters. Without it "DeleteArcImage" would also match the
    // start of "DeleteArcImagePost", and likewise for the node events further down.
    CHECK(heard.find("| DeleteArcImage " + c) < heard.find("| DeleteArcImagePost " + c));
    CHECK(heard.find("| DeleteArcImagePost " + c) < heard.find("| DeleteNodeImage " + c));
    CHECK(heard.find("| DeleteNodeImage " + c) < heard.find("| DeleteNodeImagePost " + c));
    CHECK(heard.find("\"Link\"") != std::string::npos);
    CHECK(card->FindObject(arcId) == nullptr);
    CHECK(ObjectTypes(card) == std::vector<std::string>{"Process"});
    // The far node stays, but its object must no longer list the deleted arc.
    CHECK(to->arcs.Number() == 0);
    // The id is pending during the deletion only; a leftover would mark an image that no longer
    // exists.
    CHECK(PendingDeleteImages.Number() == 0);
    CHECK(card->GetDiagramCanvas()->GetShapeList()->Number() == 1);
    CHECK(Items(card) == 1);
}

TEST_CASE_FIXTURE(Cards, "an image with an expansion link stays unless forced; a container takes its contents along")
{
    vkDiagramCard* card = NewCard();
    CanvasObject* a = card->CreateNodeImage("Process");
    vkDiagramCard* other = NewCard(false);
    vkLink* link = RecordOf(a)->item->LinkToItem(other->GetSpecialItem());
    REQUIRE(link != nullptr);
    // The kind of the link is what holds the image back: the item now counts as having an
    // expansion card.
    link->SetKind("Expansion");
    card->DeleteImage(a, 0);
    CHECK(boxes.Texts() == std::vector<std::string>{"Warning: Delete expansion card before deleting this image."});
    CHECK(card->GetDiagramCanvas()->GetShapeList()->Member(a));
    // With 1 as the second argument the same image goes although the link is still there.
    card->DeleteImage(a, 1);
    CHECK(card->GetNodeObjects().Number() == 0);

    // A container with a node in its region: the node, the region's object and the container go.
    CanvasObject* inside = nullptr;
    // The card is empty of nodes at this point, so the lists compared below hold the group and its
    // contents alone.
    CompositeObject* group = GroupHolding(card, &inside);
    CHECK(ObjectTypes(card) == std::vector<std::string>{"Group", "Container region", "Process"});
    card->DeleteImage(group, 0);
    CHECK(ObjectTypes(card).empty());
    // The node's item and the group's item are both gone; the region never had one.
    CHECK(Items(card) == 0);
    CHECK(card->GetDiagramCanvas()->GetShapeList()->Number() == 0);
}

TEST_CASE_FIXTURE(Cards, "a container holding an expanded node stays whole unless forced; its expansion goes cleanly after")
{
    vkDiagramCard* card = NewCard();
    CanvasObject* inside = nullptr;
    CompositeObject* group = GroupHolding(card, &inside);
    vkDiagramCard* expansion = card->CreateExpansion(inside, nullptr);
    REQUIRE(expansion != nullptr);
    // The expansion is closed but still exists with its link, so it goes on blocking the deletion.
    expansion->Quit(2);
    // Clears what making the expansion may have shown, so that the texts checked below come from
    // the deletion alone.
    boxes.seen.clear();

    SUBCASE("refused: nothing goes, and once the expansion is deleted the container may go")
    {
        card->DeleteImage(group, 0);
        CHECK(boxes.Texts() == std::vector<std::string>{"Warning: Delete expansion card before deleting this image."});
        CHECK(ObjectTypes(card) == std::vector<std::string>{"Group", "Container region", "Process"});
        CHECK(card->GetDiagramCanvas()->GetShapeList()->Member(group));
        // The refusal has to come before anything is taken apart. The node that blocks the
        // deletion sits two levels down, and it must still be in its region afterwards.
        CHECK(inside->GetParent() == group->GetDivisions().First()->Data());
        REQUIRE(DestroyCard(expansion, TRUE) == 1);
        card->DeleteImage(group, 0);
        // Still the one warning from the first try: the second deletion went through without
        // another.
        CHECK(boxes.Texts().size() == 1);
    }
    SUBCASE("forced: the container and all it holds go without a question")
    {
        card->DeleteImage(group, 1);
        CHECK(boxes.Texts().empty());
        // The expansion outlives the node it belonged to. Deleting it afterwards must work
        // although the item at the other end of its link is gone.
        REQUIRE(DestroyCard(expansion, TRUE) == 1);
    }
    // Reached at the end of either subcase: both ways lead to the same empty card.
    CHECK(ObjectTypes(card).empty());
    CHECK(Items(card) == 0);
    CHECK(card->GetDiagramCanvas()->GetShapeList()->Number() == 0);
}

TEST_CASE_FIXTURE(Cards, "a region split on the card is a region of its own: its object, its place and its clause")
{
    vkDiagramCard* card = NewCard();
    auto* group = (CompositeObject*)card->CreateNodeImage("Group");
    auto* first = (DivisionObject*)group->GetDivisions().First()->Data();
    REQUIRE(first->Split(1));
    // The split has added one region to the one the group was made with, so Last() below is the
    // new one and not the first again.
    REQUIRE(group->GetDivisions().Number() == 2);
    auto* second = (CanvasObject*)group->GetDivisions().Last()->Data();
    vkImageRecord* record = RecordOf(second);
    REQUIRE(record != nullptr);
    REQUIRE(record->object != nullptr);
    CHECK(std::string(record->object->GetTypeName()) == "Container region");
    CHECK(record->card == card);
    CHECK(record->item == nullptr);
    // The tie runs both ways: the record leads to the object, and the object lists this region as
    // its image.
    CHECK(record->object->GetImages().First()->Data() == second);
    CHECK(ObjectTypes(card) == std::vector<std::string>{"Group", "Container region", "Container region"});
    CHECK(Items(card) == 1);
    CHECK(second->GetParent() == group);
    CHECK(second->IsShown());
    qzList* shapes = card->GetDiagramCanvas()->GetShapeList();
    // Counts the entries instead of asking Member(), which would be satisfied just as well if the
    // region were listed twice.
    int listed = 0;
    for (qzNode* node = shapes->First(); node; node = node->Next())
        listed += node->Data() == second;
    CHECK(listed == 1);

    std::string file = dir + "\\split.dia";
    REQUIRE(card->SaveDiagram(file.c_str()) == 1);
    std::string text = morvatest::ReadFile(file);
    // The saved clause of the region's object names its image by id, so the new region is written
    // with its own id.
    CHECK(text.find(qzString("images = [%ld]", second->GetId()).Chars()) != std::string::npos);
    size_t regions = 0;
    // Each search begins one character after the start of the last match, so every clause is
    // counted once. The expected 2 are the region the group came with and the split one.
    for (size_t at = 0; (at = text.find("type = \"Container region\"", at)) != std::string::npos; ++at)
        ++regions;
    CHECK(regions == 2);

    // Deleting the container takes both regions' objects along.
    card->DeleteImage(group, 0);
    CHECK(ObjectTypes(card).empty());
}

TEST_CASE_FIXTURE(Cards, "deleting all images empties the card; Cancel in the delete question keeps it")
{
    vkDiagramCard* card = NewCard();
    // Makes three Process nodes (0, 2, 4) and two Groups (1, 3). Deleting a group also removes its
    // parts from the list that is being emptied.
    for (int i = 0; i < 5; i++)
        card->CreateNodeImage(i % 2 ? "Group" : "Process");
    CHECK(card->DeleteAllImages() == 1);
    CHECK(card->GetDiagramCanvas()->GetShapeList()->Number() == 0);
    CHECK(card->GetNodeObjects().Number() == 0);
    CHECK(Items(card) == 0);

    // Closed: the stored shapes go, and the answer is 0.
    card->CreateNodeImage("Process");
    REQUIRE(card->Quit(2) == 1);
    // DeleteAllImages gives 1 for a card with a canvas and 0 for a closed one. The 0 is no
    // refusal: the stored shapes are gone as well.
    CHECK(card->DeleteAllImages() == 0);
    CHECK(card->GetStoredShapes()->Number() == 0);

    // The answer is queued before the question is asked, as ConfirmDelete waits for it inside the
    // call.
    boxes.answers.push_back(deftests::Press(IDCANCEL));
    CHECK(card->ConfirmDelete(0) == 0);
    CHECK(boxes.Texts().back() == "Message: Delete diagram card and any expansions?");
}

TEST_CASE_FIXTURE(Cards, "deleting all images: each is in the index until its deletion is told and out of it once told")
{
    // The handlers look images up by id while the deletion runs: what they find never lags.
    Listen({"DeleteNodeImagePre", "DeleteNodeImagePost", "DeleteArcImage", "DeleteArcImagePost"});
    // Replaces the handler of each event by one that prints the image's id and then whether the
    // index still finds it. The first %s completes the function's name, the second is the event
    // name that gets printed.
    for (const char* event : {"DeleteNodeImagePre", "DeleteNodeImagePost", "DeleteArcImage", "DeleteArcImagePost"})
        EvaluateScriptCommand(qzString("(deffunction hear-%s (?c ?i ?t) (hear %s ?i (test-indexed ?c ?i)))", event,
                                       event));
    vkDiagramCard* card = NewCard();
    CanvasObject* a = card->CreateNodeImage("Process");
    CanvasObject* b = card->CreateNodeImage("Process");
    CanvasObject* c = card->CreateNodeImage("Process");
    LineObject* ab = Join(card, a, b);
    LineObject* cb = Join(card, c, b);
    // The word beside each image selects the events to look for: a line is expected under the Arc
    // events, a node under the Node events.
    std::vector<std::pair<CanvasObject*, const char*>> told = {
        {a, "Node"}, {b, "Node"}, {c, "Node"}, {ab, "Arc"}, {cb, "Arc"}};
    std::vector<long> ids = IndexedIds(card);
    Forget();

    CHECK(card->DeleteAllImages() == 1);
    std::string heard = Heard();
    for (auto& image : told) {
        std::string id = std::to_string(image.first->GetId());
        // A node is announced by its Pre event. For a line DeleteArcImage takes that part, so it
        // is the one that must still find the line in the index.
        std::string before = image.second == std::string("Node") ? "DeleteNodeImagePre " : "DeleteArcImage ";
        std::string after = std::string("Delete") + image.second + "ImagePost ";
        // The 1 and 0 are the answers of test-indexed: the image is found when its deletion is
        // announced and no longer found when the Post event comes.
        CHECK(heard.find(before + id + " 1") != std::string::npos);
        CHECK(heard.find(after + id + " 0") != std::string::npos);
    }
    // Goes beyond the images that were told: the ids of their objects and items must be out of the
    // index too.
    for (long id : ids)
        CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)id) == nullptr);
}

TEST_CASE_FIXTURE(Cards, "a card deleted whole with images selected, hidden and joined leaves nothing in the index; "
                         "another card stays whole")
{
    Bystander other = MakeBystander();

    vkDiagramCard* card = NewCard();
    std::vector<CanvasObject*> nodes;
    // Nodes 0 and 3 are Groups, the other four are Process nodes.
    for (int i = 0; i < 6; i++)
        nodes.push_back(card->CreateNodeImage(i % 3 ? "Process" : "Group"));
    // Every node joined to the next and to the one three on: each deletion takes lines to nodes
    // still to go.
    for (int i = 0; i < 6; i++) {
        Join(card, nodes[i], nodes[(i + 1) % 6]);
        // Only the first three nodes get a line across: 0 to 3, 1 to 4 and 2 to 5. With the six
        // lines of the ring this makes nine, and i + 3 stays within the six nodes.
        if (i < 3)
            Join(card, nodes[i], nodes[i + 3]);
    }
    // A selected node, a hidden node and a selected line: states that must not keep a shape from
    // being deleted with the rest.
    nodes[1]->Select(TRUE);
    nodes[4]->Show(FALSE);
    ((CanvasObject*)nodes[2]->GetLines().First()->Data())->Select(TRUE);
    std::vector<long> ids = IndexedIds(card);
    // Six nodes and nine lines with three ids each make 45. The regions of the two groups come on
    // top, hence "at least".
    REQUIRE(ids.size() >= 3 * (6 + 9));
    // Copied because the card is gone by the time the index is searched.
    long cardId = card->GetId();

    REQUIRE(DestroyCard(card, TRUE) == 1);
    for (long id : ids)
        CHECK(FindIndexObject((int32_t)cardId, (int32_t)id) == nullptr);
    CheckWhole(other);
}

TEST_CASE_FIXTURE(Cards, "a card deleted whole, shown or closed, with handlers or without: the same images told in "
                         "the same order, nothing of it left in the index, another card whole")
{
    Bystander other = MakeBystander();

    // A group holding a node, a hub with more lines than the deletion loads ahead, lines into the
    // held node and lines whose far ends go later: the images in the order made.
    auto build = [&](vkDiagramCard* card) {
        // The places in this list are the numbers in the expected texts below: 0 is the group, 1
        // its held node, 2 the hub, 3 to 8 plain nodes, 9 to 14 the hub's lines to them, 15 the
        // line from 1 to 5, 16 from 8 to 1, and 17 from 4 to 3.
        std::vector<CanvasObject*> made;
        CanvasObject* inside = nullptr;
        made.push_back(GroupHolding(card, &inside));
        made.push_back(inside);
        for (int i = 0; i < 7; i++)
            made.push_back(card->CreateNodeImage("Process"));
        for (int i = 3; i < 9; i++)
            made.push_back(Join(card, made[2], made[i]));
        made.push_back(Join(card, made[1], made[5]));
        made.push_back(Join(card, made[8], made[1]));
        made.push_back(Join(card, made[4], made[3]));
        return made;
    };
    // What the handlers heard, each event shortened and followed by the image's place in the order
    // made (the card's id and the type names left out), so that two cards built alike compare.
    auto told = [&](long cardId, const std::vector<long>& madeIds) {
        const std::map<std::string, std::string> shortNames = {
            {"DeleteNodeImagePre", "pre"},  {"DeleteNodeImage", "node"},  {"DeleteNodeImagePost", "node-post"},
            {"DeleteArcImage", "arc"},      {"DeleteArcImagePost", "arc-post"}};
        std::istringstream words(Heard());
        std::string word, out;
        while (words >> word) {
            // Leaves out the separators, the card's id and the quoted type names. What was heard
            // as the event DeleteArcImage with the card's id, the id of the image made as number
            // 15 and "Link" thus becomes "arc 15 ".
            if (word == "|" || word == std::to_string(cardId) || word[0] == '"')
                continue;
            auto name = shortNames.find(word);
            if (name != shortNames.end())
                word = name->second;
            for (size_t i = 0; i < madeIds.size(); i++)
                if (word == std::to_string(madeIds[i]))
                    word = std::to_string(i);
            out += word + " ";
        }
        return out;
    };
    // Without handlers, with one for the lines' last event only, with all.
    std::map<std::pair<int, bool>, std::string> heard;
    // The rounds have to run in this order. Handlers added by Listen stay for the rest of the
    // case, so the round without any must come first and the one with all of them last.
    for (int handlers : {0, 1, 2}) {
        if (handlers == 1)
            Listen({"DeleteArcImagePost"});
        if (handlers == 2)
            Listen({"DeleteNodeImagePre", "DeleteNodeImage", "DeleteNodeImagePost", "DeleteArcImage",
                    "DeleteArcImagePost"});
        for (bool shown : {true, false}) {
            CAPTURE(handlers);
            CAPTURE(shown);
            vkDiagramCard* card = NewCard();
            std::vector<CanvasObject*> made = build(card);
            std::vector<long> madeIds;
            for (CanvasObject* shape : made)
                madeIds.push_back(shape->GetId());
            // Quit leaves the shapes stored, so the same diagram is now deleted without a canvas.
            if (!shown)
                REQUIRE(card->Quit(2) == 1);
            std::vector<long> ids = IndexedIds(card);
            // The list has 18 images, so at least 54 ids are expected; the group's region adds its
            // own.
            REQUIRE(ids.size() >= 3 * made.size());
            long cardId = card->GetId();
            Forget();
            REQUIRE(DestroyCard(card, TRUE) == 1);
            for (long id : ids)
                CHECK(FindIndexObject((int32_t)cardId, (int32_t)id) == nullptr);
            CheckWhole(other);
            // Kept under both conditions, so that the texts of a shown and a closed card can be
            // compared after the loops.
            if (handlers)
                heard[{handlers, shown}] = told(cardId, madeIds);
            else
                CHECK(Heard().empty());
        }
    }
    // In the order of the card's list: a node's lines (those still there) within its deletion, a
    // group's held node within the group's; told alike whether the card was shown or stored, and
    // in the same order to a handler of one event.
    CHECK(heard[{1, true}] == "arc-post 15 arc-post 16 arc-post 9 arc-post 10 arc-post 11 arc-post 12 arc-post 13 "
                              "arc-post 14 arc-post 17 ");
    // Ids and card differ from round to round; because told() has replaced them by places, the two
    // texts can be equal word for word.
    CHECK(heard[{1, true}] == heard[{1, false}]);
    CHECK(heard[{2, true}] == "pre 0 pre 1 arc 15 arc-post 15 arc 16 arc-post 16 node 1 node-post 1 node 0 node-post 0 "
                         "pre 2 arc 9 arc-post 9 arc 10 arc-post 10 arc 11 arc-post 11 arc 12 arc-post 12 arc 13 "
                         "arc-post 13 arc 14 arc-post 14 node 2 node-post 2 pre 3 arc 17 arc-post 17 node 3 "
                         "node-post 3 pre 4 node 4 node-post 4 pre 5 node 5 node-post 5 pre 6 node 6 node-post 6 "
                         "pre 7 node 7 node-post 7 pre 8 node 8 node-post 8 ");
    CHECK(heard[{2, true}] == heard[{2, false}]);
}

TEST_CASE_FIXTURE(Cards, "a closed card deleted whole: the index keeps exactly what other cards still show, "
                         "whatever the card shares with them")
{
    // Freed memory read by mistake holds nonsense rather than what it held.
    PoisonFreed poison;
    // The count is taken before any card exists and is compared again at the very end, so that an
    // entry left by any round is noticed.
    const size_t empty = CountIndexObjects();
    Bystander other = MakeBystander();
    const size_t withOther = CountIndexObjects();
    // What the deleted card has in common with another: nothing; one of its objects with an image
    // on the other card; the other card's object with an image here; a line that ends at the other
    // card's node; a group with a joined node inside; an item linked to the other card's item.
    enum Shared { Nothing, ObjectShownThere, ObjectShownHere, LineToThere, GroupHere, LinkedItem };
    for (Shared shared : {Nothing, ObjectShownThere, ObjectShownHere, LineToThere, GroupHere, LinkedItem}) {
        CAPTURE((int)shared);
        // The object goes with the card that lists it; its image on another card stays, told so.
        vkDiagramCard* there = shared == ObjectShownThere ? NewCard() : nullptr;
        // Taken after the card "there" was made, so its own entries are part of the count, while
        // the images that a round adds to it are not.
        const size_t before = CountIndexObjects();
        // Nodes joined in a ring and across, a self-link and a line with one end: lines whose far
        // ends go before and after them.
        vkDiagramCard* card = NewCard();
        std::vector<CanvasObject*> nodes;
        for (int i = 0; i < 4; i++)
            nodes.push_back(card->CreateNodeImage("Process"));
        // The ring joins 0-1, 1-2, 2-3 and 3-0; the lines after it add 3 to 1 and a line from node
        // 2 to itself.
        for (int i = 0; i < 4; i++)
            Join(card, nodes[i], nodes[(i + 1) % 4]);
        Join(card, nodes[3], nodes[1]);
        Join(card, nodes[2], nodes[2]);
        LineObject* loose = Join(card, nodes[0], nodes[3]);
        // Both sides are cut: the node forgets the line, and the line forgets the node. What
        // remains is a line held by node 0 alone.
        nodes[3]->GetLines().DeleteObject(loose);
        loose->SetTo(nullptr);
        // What must outlive the card, under (card id, id).
        std::vector<std::pair<long, long>> kept;
        // These stay null in the rounds that do not use them, and the checks after the deletion go
        // by that.
        vkDiagramObject* sharedObject = nullptr;
        CanvasObject* shownThere = nullptr;
        vkItem* linkedTo = nullptr;
        if (there) {
            shownThere = ((vkNodeObject*)RecordOf(nodes[1])->object)->CreateImage(there, nullptr);
            REQUIRE(shownThere != nullptr);
            // The second image and its item belong to the other card and must stay. The object is
            // not in this list, because it goes with the card that made it.
            kept = {{there->GetId(), shownThere->GetId()}, {there->GetId(), RecordOf(shownThere)->item->GetId()}};
        } else if (shared == ObjectShownHere) {
            sharedObject = RecordOf(other.a)->object;
            CanvasObject* here = ((vkNodeObject*)sharedObject)->CreateImage(card, nullptr);
            REQUIRE(here != nullptr);
            Join(card, nodes[0], here);
        } else if (shared == LineToThere) {
            // The other card's node a now has two lines. CheckWhole expects one again after the
            // deletion, so the shared line must be taken off a node that stays.
            Join(card, nodes[1], other.a);
        } else if (shared == GroupHere) {
            CanvasObject* inside = nullptr;
            GroupHolding(card, &inside);
            Join(card, nodes[2], inside);
        } else if (shared == LinkedItem) {
            linkedTo = RecordOf(other.b)->item;
            auto* link = new vkLink;
            link->SetTypeName("Default link");
            link->Connect(RecordOf(nodes[2])->item, linkedTo, nullptr);
            link->SetId(qzNewId());
            // Makes sure the link has arrived at the far item, so that the 0 found after the
            // deletion means it was removed.
            REQUIRE(linkedTo->GetLinks()->Number() == 1);
        }
        REQUIRE(card->Quit(2) == 1);
        std::vector<long> ids = IndexedIds(card);
        const long cardId = card->GetId();

        REQUIRE(DestroyCard(card, TRUE) == 1);
        for (long id : ids)
            if (std::find(kept.begin(), kept.end(), std::make_pair(cardId, id)) == kept.end())
                CHECK(FindIndexObject((int32_t)cardId, (int32_t)id) == nullptr);
        for (auto& key : kept)
            CHECK(FindIndexObject((int32_t)key.first, (int32_t)key.second) != nullptr);
        // The total also catches entries under ids that were not collected, such as that of the
        // link. In the ObjectShownThere round two entries are kept, in the others none.
        CHECK(CountIndexObjects() == before + kept.size());
        if (there) {
            // The image that stays must not point to the deleted object; its record holds null
            // instead.
            CHECK(RecordOf(shownThere)->object == nullptr);
            REQUIRE(DestroyCard(there, TRUE) == 1);
            // With the second card gone too, the bystander's entries are the only ones left.
            CHECK(CountIndexObjects() == withOther);
        }
        if (shared == ObjectShownHere) {
            // The object belongs to the other card and survives. The image that was deleted here
            // must be out of its list, leaving its own image a.
            REQUIRE(sharedObject->GetImages().Number() == 1);
            CHECK(sharedObject->GetImages().First()->Data() == (qzObject*)other.a);
        }
        if (linkedTo)
            CHECK(linkedTo->GetLinks()->Number() == 0);
        CheckWhole(other);
    }
    // The other card goes as whole as it was kept.
    REQUIRE(other.card->Quit(2) == 1);
    REQUIRE(DestroyCard(other.card, TRUE) == 1);
    // Back to the count from the start: neither the rounds nor the bystander leave anything in the
    // index.
    CHECK(CountIndexObjects() == empty);
}

TEST_CASE_FIXTURE(Cards, "a closed card read again from its file: the file's shapes each stored once, one deleted "
                         "alone takes its own lines only, and the card shown lists each once")
{
    // A group's held node goes inside the group's deletion, away from the walk over the list.
    vkDiagramCard* card = NewCard();
    CanvasObject* inside = nullptr;
    GroupHolding(card, &inside);
    CanvasObject* a = card->CreateNodeImage("Process");
    CanvasObject* b = card->CreateNodeImage("Process");
    // Node a ends up with two lines, one to b and one to the node inside the group. The later
    // counts depend on this.
    Join(card, a, b);
    Join(card, a, inside);
    Join(card, b, inside);
    std::string file = dir + "\\again.dia";
    REQUIRE(card->SaveDiagram(file.c_str()) == 1);
    // ReplaceDiagram takes no path, so the card is given the name of the file just written.
    card->SetFilename(file.c_str());
    const std::string before = Shapes(card);
    // Counts all shapes in the list, parts and lines included, whereas the text in before has the
    // top-level ones only.
    const int count = card->GetShapes()->Number();
    const long aId = a->GetId();
    REQUIRE(card->Quit(2) == 1);

    // The first round replaces the shapes the card was closed with, the second those just read
    // from the file. Shapes added to the old ones instead of replacing them would raise the count.
    for (int round = 0; round < 2; round++) {
        CAPTURE(round);
        REQUIRE(card->ReplaceDiagram() == 1);
        CHECK(Shapes(card) == before);
        std::set<CanvasObject*> stored;
        // The insertion fails for a pointer that is already in the set, so a shape stored twice is
        // reported here.
        for (qzNode* node = card->GetShapes()->First(); node; node = node->Next())
            CHECK(stored.insert((CanvasObject*)node->Data()).second);
        CHECK((int)stored.size() == count);
    }
    // Reading the file has made new shapes, so the earlier pointers are of no use any more. The
    // file keeps the ids, and the image is found again by its own.
    CanvasObject* again = nullptr;
    for (qzNode* node = card->GetShapes()->First(); node; node = node->Next())
        if (((CanvasObject*)node->Data())->GetId() == aId)
            again = (CanvasObject*)node->Data();
    REQUIRE(again != nullptr);
    REQUIRE(again->GetLines().Number() == 2);
    card->DeleteImage(again, 1);
    // Three shapes fewer: the node and its two lines. The line from b to the held node has to
    // stay.
    CHECK(card->GetShapes()->Number() == count - 3);

    // Showing the card puts the stored shapes on a new canvas; the deleted ones must not return,
    // and none may be listed twice.
    card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    REQUIRE(card->GetDiagramCanvas() != nullptr);
    std::set<CanvasObject*> listed;
    for (qzNode* node = card->GetShapes()->First(); node; node = node->Next())
        CHECK(listed.insert((CanvasObject*)node->Data()).second);
    CHECK((int)listed.size() == count - 3);
    std::vector<long> ids = IndexedIds(card);
    long cardId = card->GetId();
    REQUIRE(DestroyCard(card, TRUE) == 1);
    for (long id : ids)
        CHECK(FindIndexObject((int32_t)cardId, (int32_t)id) == nullptr);
}

TEST_CASE_FIXTURE(Cards, "the canvas lists each image once, its parts after it, however it is added")
{
    vkDiagramCard* card = NewCard();
    vkDiagramCanvas* canvas = card->GetDiagramCanvas();
    CanvasObject* process = card->CreateNodeImage("Process");
    CanvasObject* group = card->CreateNodeImage("Group");
    REQUIRE(process != nullptr);
    REQUIRE(group != nullptr);
    std::vector<CanvasObject*> listed;
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next())
        listed.push_back((CanvasObject*)node->Data());
    // The first three entries are read by index below, so a shorter list has to stop the case.
    REQUIRE(listed.size() >= 3);
    CHECK(listed[0] == process);
    CHECK(listed[1] == group);
    // Directly after the group comes a part of it: a container is listed before what it contains.
    CHECK(listed[2]->GetParent() == group);
    int count = canvas->GetShapeList()->Number();

    // Added again, and taken off and put back: still once.
    process->AddToCanvas(canvas);
    CHECK(canvas->GetShapeList()->Number() == count);
    // Taking the image off and adding it twice gives one entry, at the end of the list. Adding a
    // listed image again is without effect, but removing it first changes its place in the order.
    card->RemoveShape(process);
    card->AddShape(process);
    card->AddShape(process);
    CHECK(canvas->GetShapeList()->Number() == count);
    CHECK(canvas->GetShapeList()->Last()->Data() == process);

    // A deleted image leaves the list and nothing of it stays behind.
    card->DeleteImage(process, 1);
    CHECK(canvas->GetShapeList()->Number() == count - 1);
    CHECK_FALSE(canvas->GetShapeList()->Member(process));
}

namespace {

// A card whose diagram is one small clause.
class SmallDiagramCard : public vkDiagramCard
{
public:
    // Takes the place of the real diagram's clauses, so these cases need no shapes, and the
    // content of a file tells which save wrote it.
    void WriteDiagramClauses(PrologClauseWriter& out) override
    {
        out.Begin("diagram");
        // Counted up before it is written: the first save writes "save = 1".
        out.AddAttributeValue("save", (long)++saves);
        out.End();
    }
    // Also read directly by the SaveIfModified case, as the number of times the diagram was
    // written.
    int saves = 0;
};

}  // namespace

TEST_CASE_FIXTURE(Cards, "saving keeps the previous file as a backup; a refusing handler writes nothing")
{
    SmallDiagramCard card;
    card.SetId(4801);
    std::string file = dir + "\\flow one.dia";
    card.SetModified(1);
    REQUIRE(card.SaveDiagram(file.c_str()) == 1);
    CHECK(!card.IsModified());
    CHECK(Read("flow one.dia").find("save = 1") != std::string::npos);
    // The first save had no earlier file to keep, so there is no backup yet.
    CHECK(!qzFileExists((file + ".bak").c_str()));
    REQUIRE(card.SaveDiagram(file.c_str()) == 1);
    CHECK(Read("flow one.dia").find("save = 2") != std::string::npos);
    // The second save moves the content of the first into the backup; after the third the backup
    // holds 2, so just one earlier state is kept.
    CHECK(Read("flow one.dia.bak").find("save = 1") != std::string::npos);
    REQUIRE(card.SaveDiagram(file.c_str()) == 1);
    CHECK(Read("flow one.dia.bak").find("save = 2") != std::string::npos);

    // Forward slashes name the same file.
    std::string slashed = file;
    for (char& ch : slashed)
        if (ch == '\\')
            ch = '/';
    // The fourth save goes to the same file by another spelling of its path, hence "save = 4"
    // under the usual name.
    REQUIRE(card.SaveDiagram(slashed.c_str()) == 1);
    CHECK(Read("flow one.dia").find("save = 4") != std::string::npos);

    card.SetDiagramType("Flow");
    Listen({"SaveDiagram"});
    Answer(0);
    card.SetModified(1);
    CHECK(card.SaveDiagram(file.c_str()) == 0);
    CHECK(card.IsModified());
    // The file still holds the fourth save: the handler's 0 stops the saving before the file is
    // touched, and the card stays marked as modified.
    CHECK(Read("flow one.dia").find("save = 4") != std::string::npos);
    CHECK(Heard() == "| SaveDiagram " + std::to_string(card.GetId()));
    CHECK(card.SaveDiagram(nullptr) == 0);
}

TEST_CASE_FIXTURE(Cards, "a diagram that cannot be written keeps the old file and the flag, and says so")
{
    // In the index: the save shows the card in a frame.
    auto* owned = new SmallDiagramCard;
    owned->SetId(qzNewId());
    CardList.Append(owned);
    SmallDiagramCard& card = *owned;
    std::string file = dir + "\\locked.dia";
    REQUIRE(card.SaveDiagram(file.c_str()) == 1);
    card.SetModified(1);
    // The read-only attribute makes Windows refuse to replace the file, which stands for any
    // failure to write.
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    int saved = card.SaveDiagram(file.c_str());
    // Cleared before the checks, so that a failing one cannot leave behind a file that later steps
    // are unable to replace or delete.
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    CHECK(saved == 0);
    CHECK(card.IsModified());
    CHECK(morvatest::ReadFile(file).find("save = 1") != std::string::npos);
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Could not write diagram file " + file});
    // The index save is stopped: SaveIfModified with a file and "save without asking".
    card.SetFilename(file.c_str());
    card.SetSaveMode(1);
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    // Mode 1 saves without a question, so the 0 can only come from the failed writing. CHECK goes
    // on after a failure where REQUIRE would leave the case, so the attribute is cleared below in
    // either event.
    CHECK(card.SaveIfModified(0) == 0);
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_CASE_FIXTURE(Cards, "SaveIfModified follows the save mode and the answer")
{
    // One row for each way through SaveIfModified. Mode 2 gives 1 without saving or asking, mode 1
    // saves without asking, and mode 0 asks unless the argument says to save at once. An
    // unmodified card is done straight away.
    struct Row {
        int saveMode;
        bool modified;
        int button;         // answer to the question (0: none asked)
        int saveWithoutAsking;
        // 1 lets the caller go on, also when the edits are discarded with No. Among these rows
        // only Cancel gives 0.
        int result;
        int saves;
    } rows[] = {
        {2, true, 0, 0, 1, 0},       {0, false, 0, 0, 1, 0},       {1, true, 0, 0, 1, 1},
        {0, true, IDYES, 0, 1, 1},   {0, true, IDNO, 0, 1, 0},     {0, true, IDCANCEL, 0, 0, 0},
        {0, true, 0, 1, 1, 1},
    };
    for (const Row& row : rows) {
        CAPTURE(row.saveMode);
        CAPTURE(row.button);
        auto* card = new SmallDiagramCard;
        card->SetId(qzNewId());
        CardList.Append(card);
        card->SetFilename((dir + "\\table.dia").c_str());
        card->SetSaveMode(row.saveMode);
        card->SetModified(row.modified);
        boxes.seen.clear();
        // An answer is queued only where a question is expected, so that none is left over for a
        // later row.
        if (row.button)
            boxes.answers.push_back(deftests::Press(row.button));
        CHECK(card->SaveIfModified(row.saveWithoutAsking) == row.result);
        CHECK(card->saves == row.saves);
        std::vector<std::string> asked;
        if (row.button)
            asked.push_back("Diagram card: Save diagram edits (Yes), discard edits (No)?");
        CHECK(boxes.Texts() == asked);
        // Each row has a card of its own, so its save counter starts at 0 and no flag or mode
        // carries over.
        DestroyCard(card, 1);
    }
}

TEST_CASE_FIXTURE(Cards, "arc types are kept for a connection when a rule allows it, with \"*\" on either side")
{
    // Each arc type tries one form of rule: any start, any end, a fixed pair, and no rule at all.
    Write("rules.def", "diagram_definition(type = \"Rules\").\n"
                       "arc_definition(type = \"ToB\", can_connect_from = [\"*\"], can_connect_to = [\"B\"]).\n"
                       "arc_definition(type = \"FromA\", can_connect_from = [\"A\"], can_connect_to = [\"*\"]).\n"
                       "arc_definition(type = \"AtoC\", can_connect_from = [\"A\"], can_connect_to = [\"C\"]).\n"
                       "arc_definition(type = \"None\").\n");
    vkDiagramDefinition rules;
    REQUIRE(ReadInto(rules, "rules.def") == 1);
    vkDiagramCard card;
    card.SetDefinition(&rules);
    // The null pointer ends the argument list of the constructor.
    qzStringList names("ToB", "FromA", "AtoC", "None", "Unknown", nullptr);
    card.FilterArcTypes(&names, "A", "B");
    // For a connection from A to B, "ToB" passes since "*" covers A, and "FromA" since "*" covers
    // B. "AtoC" fails because B is not C, "None" because it allows nothing, and "Unknown" because
    // it has no definition. The kept names stay in their order.
    CHECK(deftests::Strings(names) == std::vector<std::string>{"ToB", "FromA"});
    // The definition is a local of this case, so the card lets go of it before both are destroyed.
    card.SetDefinition(nullptr);
}

// A frame asked for narrower than the card's tool bar opens wide enough to show every tool; one
// wide enough keeps its size. The index keeps the size the open frame has when it is saved.
TEST_CASE_FIXTURE(Cards, "a card frame opens wide enough for its whole tool bar, and the index keeps its size")
{
    int toolBars = Preferences.showToolBarOnCreate;
    // Set before the card is made, as the tool bar is decided on creation. The preference is
    // global, so its old value is put back right after.
    Preferences.showToolBarOnCreate = 1;
    vkDiagramCard* card = NewCard();  // asked for 400 by 300
    Preferences.showToolBarOnCreate = toolBars;
    vkCardFrame* frame = card->GetFrame();
    auto* bar = (qzToolBar*)frame->GetToolBar();
    REQUIRE(bar != nullptr);
    float barWidth = 0, barHeight = 0;
    bar->GetToolsExtent(&barWidth, &barHeight);
    // The bar must be wider than the 400 asked for; otherwise the frame would have no reason to
    // grow and the next check would prove nothing.
    REQUIRE(barWidth > 400);
    int width = 0, height = 0;
    frame->GetClientSize(&width, &height);
    // The tools have to fit inside the borders, so the client width is compared. The height is
    // read from the whole frame and must still be the 300 asked for: only the width grows.
    CHECK(width >= (int)barWidth);
    frame->GetSize(&width, &height);
    CHECK(height == 300);

    frame->SetSize(-1, -1, 900, 500, 3);
    TopCard = card;
    std::ostringstream index;
    REQUIRE(WriteIndexFile(index));
    // Writing the index copies the size of the open frame into the card, so a size changed by hand
    // reaches both the card and the file.
    CHECK(card->width == 900);
    CHECK(card->height == 500);
    CHECK(index.str().find("width = 900") != std::string::npos);

    card->GetFrame()->Close(TRUE);
    // A closed frame is deleted only when the pending objects are dealt with, which the event loop
    // would otherwise do. It is done here by hand so that Display has to make a new frame.
    qzTheApp->DeletePendingObjects();
    card->Display(nullptr, FALSE, -1, -1, -1, -1, nullptr);
    REQUIRE(card->GetFrame() != nullptr);
    card->GetFrame()->GetSize(&width, &height);
    // Display was given -1 for the size, so the 900 by 500 must come from what the card has kept.
    CHECK(width == 900);
    CHECK(height == 500);
}

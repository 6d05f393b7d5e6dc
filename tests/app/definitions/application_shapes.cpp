// The application's shape classes and their image records: made by type name, written with the
// application's keys before the library's, read back, cloned with a copy of the record, and
// handing their hooks to the handlers of the record's mode; diagram events raised from them.
#include "symbol_fixture.h"

#include "app/cards/Items.h"
#include "graphics/qzPoint.h"
#include "shapes/ObjectRegion.h"

#include <cstring>

using namespace symboltest;

namespace {

// The "type" values of a clause, in order.
std::vector<std::string> TypeValues(PrologTerm* clause)
{
    std::vector<std::string> types;
    for (PrologTerm* element = clause->GetFirst(); element; element = element->GetNext()) {
        // An attribute is itself a list, with its key at Nth(1) and its value at Nth(2). Other
        // elements are passed over.
        if (element->Type() != PrologList)
            continue;
        PrologTerm* key = element->Nth(1);
        PrologTerm* value = element->Nth(2);
        // Every match is kept, not just the first, because a diamond writes the key twice. A value
        // without a string counts as an empty text, so it still shows in the number of values.
        if (key && key->Type() == PrologWord && std::string(key->WordValue()) == "type" && value)
            types.push_back(value->StringValue() ? value->StringValue() : "");
    }
    return types;
}

// The shape gives the functor as well as the attributes, so a line and a node image come out under
// different ones. The clause is allocated here and handed to the caller.
PrologTerm* WrittenClause(CanvasObject* shape)
{
    PrologTerm* clause = new PrologTerm(shape->GetFunctor());
    PrologTermWriter writer(clause);
    shape->WritePrologAttributes(&writer);
    return clause;
}

// Writes the shape and reads the clause back into a new shape made by its first "type".
CanvasObject* RoundTrip(CanvasObject* shape)
{
    PrologTerm* clause = WrittenClause(shape);
    char* type = nullptr;
    // With two "type" attributes the first one counts, so a diamond, which writes "diamond" before
    // "polygon", is made again as a diamond. The text is allocated for the caller and released
    // with delete[].
    clause->GetAttributeValue("type", type);
    CanvasObject* read = vkSymbolLibrary::CreateShape(type);
    delete[] type;
    // An unknown type gives no shape. The clause is deleted in either case and the null is passed
    // on, so callers check the result before using it.
    if (read)
        read->ReadPrologAttributes(clause);
    delete clause;
    return read;
}

// What the handlers of the tests' mode saw, in order.
std::vector<std::string> heard;
// The answer of the move handler below. It is a global because the handlers capture nothing, and
// it is read at each call, so a test can change it between moves.
int allowMoves = 1;

// Names the record the handler was given, then the shape's own record. "Node/Part" means that Part
// was touched and Node's record answered for it. A missing record on the shape, or a missing name,
// shows as "?".
std::string Who(vkImageRecord* record, CanvasObject* shape)
{
    return std::string(record->GetImageName() ? record->GetImageName() : "?") + "/" +
           (RecordOf(shape) && RecordOf(shape)->GetImageName() ? RecordOf(shape)->GetImageName() : "?");
}

void InstallRecordingMode(int mode)
{
    // Both globals keep their values from test to test, so each installation starts with nothing
    // heard and moves allowed.
    heard.clear();
    allowMoves = 1;
    // Only this mode's handlers are replaced. A record set to another mode does not reach them.
    vkImageRecordHandlers& h = ImageRecordModes[mode];
    h.onLeftClick = [](vkImageRecord* r, CanvasObject* s, float, float, int keys, int) {
        heard.push_back("left " + Who(r, s) + (keys & KEY_CTRL ? " ctrl" : ""));
        // TRUE is a plain int, so the cast gives the lambda the Bool return type of the handler.
        return (Bool)TRUE;
    };
    h.onMovePre = [](vkImageRecord* r, CanvasObject* s, float, float, float, float, Bool) {
        heard.push_back("pre " + Who(r, s));
        return allowMoves;
    };
    h.onMovePost = [](vkImageRecord* r, CanvasObject* s, float, float, float, float, Bool) {
        heard.push_back("post " + Who(r, s));
        return 1;
    };
    h.onSelect = [](vkImageRecord* r, CanvasObject* s, Bool on) {
        // Notes whether the shape was already selected at the moment of the call, which shows if
        // the handler runs before or after the library changes the state.
        heard.push_back(std::string(on ? "select " : "deselect ") + Who(r, s) + (s->Selected() ? " (already)" : ""));
    };
    h.onEndSize = [](vkImageRecord* r, CanvasObject* s) { heard.push_back("size " + Who(r, s)); };
    h.onArcLeftClick = [](vkImageRecord* r, LineObject* l, float, float, int, int) {
        heard.push_back("arc left " + Who(r, l));
        return (Bool)TRUE;
    };
}

// Hands the shape back so that making and naming fit in one expression. The shape must already
// have a record.
CanvasObject* Named(CanvasObject* shape, const char* name)
{
    RecordOf(shape)->SetImageName(name);
    return shape;
}

}  // namespace

TEST_CASE_FIXTURE(SymbolRun, "the factory makes each of the twelve classes by type name, with a record of its kind")
{
    struct Row {
        const char* type;
        qzClassRecord* library;
        int kind;
    };
    // "diamond" and "polygon" share one library class, so the class alone cannot tell them apart;
    // the written type does. The line is the one arc among the twelve.
    const Row rows[] = {
        {"ellipse", QZ_CLASSINFO(EllipseObject), vkIMAGE_NODE},
        {"circle", QZ_CLASSINFO(CircleObject), vkIMAGE_NODE},
        {"rectangle", QZ_CLASSINFO(RectangleObject), vkIMAGE_NODE},
        {"drawn", QZ_CLASSINFO(DrawnObject), vkIMAGE_NODE},
        {"bitmap", QZ_CLASSINFO(BitmapObject), vkIMAGE_NODE},
        {"text", QZ_CLASSINFO(TextObject), vkIMAGE_NODE},
        {"polygon", QZ_CLASSINFO(PolygonObject), vkIMAGE_NODE},
        {"diamond", QZ_CLASSINFO(PolygonObject), vkIMAGE_NODE},
        {"composite", QZ_CLASSINFO(CompositeObject), vkIMAGE_NODE},
        {"divided", QZ_CLASSINFO(DividedObject), vkIMAGE_NODE},
        {"division", QZ_CLASSINFO(DivisionObject), vkIMAGE_NODE},
        {"line", QZ_CLASSINFO(LineObject), vkIMAGE_ARC},
    };
    for (const Row& row : rows) {
        CAPTURE(row.type);
        CanvasObject* shape = vkSymbolLibrary::CreateShape(row.type);
        REQUIRE(shape != nullptr);
        // Kind tests answer for the library base: no class of the application's own.
        CHECK(shape->GetClassInfo() == row.library);
        REQUIRE(RecordOf(shape) != nullptr);
        CHECK(RecordOf(shape)->kind == row.kind);
        CHECK(RecordOf(shape)->shape == shape);
        CHECK(RecordOf(shape)->mode == vkIMAGE_MODE_CARD);
        CHECK(RecordOf(shape)->GetImageName() == nullptr);
        PrologTerm* clause = WrittenClause(shape);
        std::vector<std::string> types = TypeValues(clause);
        REQUIRE(!types.empty());
        // The first type written is the name the factory was asked for, which is what lets
        // RoundTrip make the same kind of shape again.
        CHECK(types[0] == row.type);
        CHECK(std::string(clause->Functor()) == (row.kind == vkIMAGE_ARC ? "arc_image" : "node_image"));
        delete clause;
        delete shape;
    }
    // The application's own class names are not in the class register, so a lookup by such a name
    // finds nothing.
    CHECK(qzClassRecord::FindClass("vkRectangleShape") == nullptr);
    CHECK(qzClassRecord::FindClass("vkLineShape") == nullptr);

    vkLineShape* line = (vkLineShape*)vkSymbolLibrary::CreateShape("line");
    float x1, y1, x2, y2;
    // A new line already has two ends, 70 units apart at the same height.
    line->GetEnds(&x1, &y1, &x2, &y2);
    CHECK(x1 == 10.0f);
    CHECK(y1 == 10.0f);
    CHECK(x2 == 80.0f);
    CHECK(y2 == 10.0f);
    delete line;
}

TEST_CASE_FIXTURE(SymbolRun, "a clone has the source's size and its own copy of the record, without the item")
{
    vkItem item;
    item.id = 77;
    vkRectangleShape* rectangle = new vkRectangleShape(60.0f, 30.0f);
    vkImageRecord* record = new vkImageRecord(vkIMAGE_NODE, rectangle, "Box");
    // A shape built directly, not by the factory, gets its record by hand: the record is given the
    // shape, and the shape the record. Both directions are needed, as the checks on RecordOf and
    // on shape show.
    rectangle->SetClientData(record);
    record->SetDropName("Site");
    record->item = &item;
    record->mode = vkIMAGE_MODE_SYMBOL;
    // Shows that an item's id is written at all; without this, its absence from the copy's clause
    // further down would prove nothing.
    CHECK(ClauseText(rectangle).find("item_id = 77") != std::string::npos);

    CanvasObject* copy = rectangle->Clone();
    float w, h;
    copy->GetOwnSize(&w, &h);
    CHECK(w == 60.0f);
    CHECK(h == 30.0f);
    vkImageRecord* copied = RecordOf(copy);
    REQUIRE(copied != nullptr);
    CHECK(copied != record);
    CHECK(copied->shape == copy);
    // The item stays with the source, since two images must not both claim it. The mode and both
    // names are carried over.
    CHECK(copied->item == nullptr);
    CHECK(copied->mode == vkIMAGE_MODE_SYMBOL);
    CHECK(std::string(copied->GetImageName()) == "Box");
    CHECK(std::string(copied->GetDropName()) == "Site");
    // The names are shared texts: renaming the copy leaves the source's name alone.
    copied->SetImageName("Other");
    CHECK(std::string(record->GetImageName()) == "Box");
    // The name is put back because it is checked once more after the source has been deleted.
    copied->SetImageName("Box");
    CHECK(ClauseText(copy).find("item_id") == std::string::npos);
    // The item is a local of this test and not the record's own, so the link is cut before the
    // shape is deleted.
    record->item = nullptr;
    delete rectangle;
    // The copy's record outlives the source's.
    CHECK(std::string(RecordOf(copy)->GetImageName()) == "Box");
    delete copy;

    struct Row {
        CanvasObject* shape;
        float width, height;
    };
    // A circle takes one number for both sides, so 40 gives 40 by 40. The other shapes take width
    // and height.
    const Row rows[] = {
        {new vkEllipseShape(70.0f, 20.0f), 70.0f, 20.0f},
        {new vkCircleShape(40.0f), 40.0f, 40.0f},
        {new vkTextShape(50.0f, 25.0f), 50.0f, 25.0f},
        {new vkDividedShape(50.0f, 60.0f), 50.0f, 60.0f},
        {new vkDiamondShape(60.0f, 30.0f), 60.0f, 30.0f},
    };
    for (const Row& row : rows) {
        row.shape->SetClientData(new vkImageRecord(vkIMAGE_NODE, row.shape, "N"));
        CanvasObject* clone = row.shape->Clone();
        clone->GetOwnSize(&w, &h);
        CHECK(w == doctest::Approx(row.width));
        CHECK(h == doctest::Approx(row.height));
        CHECK(RecordOf(clone) != RecordOf(row.shape));
        // Compares the types in their order, so a diamond whose clone wrote only "polygon" would
        // fail here.
        CHECK(TypeValues(WrittenClause(clone)) == TypeValues(WrittenClause(row.shape)));
        delete clone;
        delete row.shape;
    }
}

TEST_CASE_FIXTURE(SymbolRun, "a composite's clone gives every part its own record")
{
    vkCompositeShape* composite = (vkCompositeShape*)Named(vkSymbolLibrary::CreateShape("composite"), "Top");
    CanvasObject* a = Named(vkSymbolLibrary::CreateShape("rectangle"), "A");
    CanvasObject* b = Named(vkSymbolLibrary::CreateShape("ellipse"), "B");
    composite->AddChild(a);
    composite->AddChild(b);
    // The copy map is global, so it is emptied to start the clone without entries from an earlier
    // copy.
    ShapeCopyMap.Clear();
    CanvasObject* copy = composite->Clone();
    REQUIRE(copy->GetChildren().Number() == 2);
    for (qzNode* node = copy->GetChildren().First(); node; node = node->Next()) {
        CanvasObject* part = (CanvasObject*)node->Data();
        REQUIRE(RecordOf(part) != nullptr);
        CHECK(RecordOf(part)->shape == part);
        // The part is compared with both sources, not just its own counterpart, so the check does
        // not depend on the order of the copied children.
        CHECK(RecordOf(part) != RecordOf(a));
        CHECK(RecordOf(part) != RecordOf(b));
    }
    // The lookup climbs from the copied part to the copy. Had the part kept its old parent, it
    // would end at the source's record.
    CHECK(GetImageRecord((CanvasObject*)copy->GetChildren().First()->Data()) == RecordOf(copy));
    delete copy;
    delete composite;
}

TEST_CASE_FIXTURE(SymbolRun, "a box shape made for a read reads its clause as the factory's does; other names give none")
{
    // Made without the default region: each clause must still give its regions, or the default
    // one that its old keys fill, as a shape read after the factory made it.
    const char* clauses[] = {
        "node_image(type = \"rectangle\", width = 40, height = 20, corner = 3, region1 = [\"Name\", \"%1\", 0, 0,"
        " 40, 20, 5, 5, -1, -1, 1, 10, 74, 90, 90, \"GREEN\", \"BLACK\", 100], text1 = [[0, 0, \"A\"]],"
        " region2 = [\"Notes\", \"\", 0, 5, 40, 10, 5, 5, -1, -1, 2, 8, 74, 90, 90, \"BLUE\", \"RED\", 100]).",
        "node_image(type = \"ellipse\", width = 40, height = 30, text = [[0, 0, \"B\"]], text_colour = \"RED\","
        " point_size = 12, format_mode = 1).",
        "node_image(type = \"circle\", width = 30, height = 30).",
        "node_image(type = \"rectangle\").",
    };
    // The clauses cover numbered region keys, the older single-region keys, a size alone, and no
    // keys beyond the type. In the last two the default region has to come from the read itself.
    for (const char* text : clauses) {
        CAPTURE(text);
        PrologDatabase database;
        REQUIRE(database.ReadFromString(text));
        PrologTerm* clause = (PrologTerm*)database.First()->Data();
        char* type = nullptr;
        clause->GetAttributeValue("type", type);
        // Both shapes read the same clause, so any difference between them comes from how they
        // were made.
        CanvasObject* made = vkSymbolLibrary::CreateShape(type);
        CanvasObject* forRead = vkSymbolLibrary::CreateBoxShapeToRead(type);
        delete[] type;
        // The inner parentheses are needed: the test macro takes its expression apart and does not
        // accept a bare &&.
        REQUIRE((made && forRead));
        made->ReadPrologAttributes(clause);
        forRead->ReadPrologAttributes(clause);
        CHECK(forRead->GetClassInfo() == made->GetClassInfo());
        REQUIRE(RecordOf(forRead) != nullptr);
        CHECK(RecordOf(forRead)->kind == vkIMAGE_NODE);
        CHECK(RecordOf(forRead)->shape == forRead);
        // A default region added too early or too often shows up as a different count. The
        // comparison of the full clause text below covers what the regions contain.
        CHECK(forRead->GetRegions().Number() == made->GetRegions().Number());
        CHECK(ClauseText(forRead) == ClauseText(made));
        delete made;
        delete forRead;
    }
    // The factory does make "text", "diamond" and "line", but they are not box shapes, so this
    // function answers null and the caller has to turn to the factory.
    for (const char* other : {"text", "diamond", "line", "hexagon", ""})
        CHECK(vkSymbolLibrary::CreateBoxShapeToRead(other) == nullptr);
    CHECK(vkSymbolLibrary::CreateBoxShapeToRead(nullptr) == nullptr);
}

TEST_CASE_FIXTURE(SymbolRun, "a diamond writes its type twice, diamond first, and reads back as a diamond")
{
    vkDiamondShape* diamond = new vkDiamondShape(60.0f, 30.0f);
    diamond->SetClientData(new vkImageRecord(vkIMAGE_NODE, diamond, "D"));
    qzList* points = diamond->GetPoints();
    REQUIRE(points->Number() == 4);
    // The corners lie around the centre at half the size: 60 by 30 gives 30 to each side and 15 up
    // and down. The order is top, right, bottom, left, with y growing downwards.
    const float expected[4][2] = {{0, -15}, {30, 0}, {0, 15}, {-30, 0}};
    int i = 0;
    for (qzNode* node = points->First(); node; node = node->Next(), i++) {
        qzPoint* point = (qzPoint*)node->Data();
        CHECK(point->x == doctest::Approx(expected[i][0]));
        CHECK(point->y == doctest::Approx(expected[i][1]));
    }
    PrologTerm* clause = WrittenClause(diamond);
    CHECK(TypeValues(clause) == std::vector<std::string>{"diamond", "polygon"});
    delete clause;
    // The first and the last place found differ, so the name is written twice, as the type is. The
    // read below must cope with the repeated keys.
    CHECK(ClauseText(diamond).find("image_name = \"D\"") != ClauseText(diamond).rfind("image_name = \"D\""));

    CanvasObject* read = RoundTrip(diamond);
    REQUIRE(read != nullptr);
    CHECK(TypeValues(WrittenClause(read)).front() == "diamond");
    // A new diamond already has four points and the clause brings four more. The read must replace
    // them, or there would be eight.
    CHECK(((PolygonObject*)read)->GetPoints()->Number() == 4);
    CHECK(std::string(RecordOf(read)->GetImageName()) == "D");
    delete read;
    delete diamond;
}

TEST_CASE_FIXTURE(SymbolRun, "image and drop-site names read back into the record; a line has no drop-site name")
{
    vkTextShape* text = (vkTextShape*)vkSymbolLibrary::CreateShape("text");
    // RoundTrip hands over the clause itself, not its text, so the quotes and the backslash must
    // come back exactly as set, with no escapes added.
    RecordOf(text)->SetImageName("Label \"x\" \\ y");
    RecordOf(text)->SetDropName("Top site");
    CanvasObject* read = RoundTrip(text);
    REQUIRE(read != nullptr);
    CHECK(std::string(RecordOf(read)->GetImageName()) == "Label \"x\" \\ y");
    CHECK(std::string(RecordOf(read)->GetDropName()) == "Top site");
    // A clause without the names leaves what the record had.
    RecordOf(read)->SetImageName("kept");
    // This clause has a functor and no attributes. Reading it must not clear the name, so a
    // missing key means "leave as it is" and not "empty".
    PrologTerm* bare = new PrologTerm("node_image");
    read->ReadPrologAttributes(bare);
    delete bare;
    CHECK(std::string(RecordOf(read)->GetImageName()) == "kept");
    delete read;
    delete text;

    CanvasObject* line = vkSymbolLibrary::CreateShape("line");
    RecordOf(line)->SetImageName("Flow");
    // Set on purpose: the record accepts the name, but the line does not write it, so it is null
    // after the round trip.
    RecordOf(line)->SetDropName("never");
    std::string written = ClauseText(line);
    CHECK(written.find("drop_name") == std::string::npos);
    CanvasObject* readLine = RoundTrip(line);
    CHECK(std::string(RecordOf(readLine)->GetImageName()) == "Flow");
    CHECK(RecordOf(readLine)->GetDropName() == nullptr);
    delete readLine;
    delete line;

    // A shape without a record writes only its type and the library's keys.
    vkEllipseShape bareShape(10.0f, 10.0f);
    // This shape was built directly and never given a record, so writing has to cope with a null
    // one. The library's keys and the type do not depend on it.
    std::string plain = ClauseText(&bareShape);
    CHECK(plain.find("type = \"ellipse\"") != std::string::npos);
    CHECK(plain.find("image_name") == std::string::npos);
}

TEST_CASE_FIXTURE(SymbolRun, "records are found through composites, but a division's images keep their own")
{
    // The tree is Node with Part and Group below it, and Inner inside Group, so Inner is two
    // levels down.
    vkCompositeShape* node = (vkCompositeShape*)Named(vkSymbolLibrary::CreateShape("composite"), "Node");
    CanvasObject* part = Named(vkSymbolLibrary::CreateShape("rectangle"), "Part");
    CanvasObject* inner = Named(vkSymbolLibrary::CreateShape("text"), "Inner");
    vkCompositeShape* group = (vkCompositeShape*)Named(vkSymbolLibrary::CreateShape("composite"), "Group");
    group->AddChild(inner);
    node->AddChild(part);
    node->AddChild(group);
    // The lookup goes up to the outermost composite, past Group. Part and Inner have records of
    // their own, but these do not answer for them.
    CHECK(GetImageRecord(part) == RecordOf(node));
    CHECK(GetImageRecord(inner) == RecordOf(node));
    CHECK(IsNodeImage(node));
    // Part's own record is of the node kind, yet Part is not a node image, because the record that
    // answers for it belongs to Node.
    CHECK_FALSE(IsNodeImage(part));
    // The search starts with the record's own shape and goes down through every level. An unknown
    // or null name gives null.
    CHECK(RecordOf(node)->FindImageByName("Inner") == inner);
    CHECK(RecordOf(node)->FindImageByName("Node") == node);
    CHECK(RecordOf(node)->FindImageByName("None") == nullptr);
    CHECK(RecordOf(node)->FindImageByName(nullptr) == nullptr);

    // Selectable children: the direct ones take left clicks, the deeper ones do not.
    RecordOf(node)->SetChildrenSelectable(TRUE);
    // The filter is a set of bits, so the click bit is tested by itself. Inner keeps its right
    // click, which shows that only the left one is taken away.
    CHECK((part->GetSensitivityFilter() & OP_CLICK_LEFT) != 0);
    CHECK((group->GetSensitivityFilter() & OP_CLICK_LEFT) != 0);
    CHECK((inner->GetSensitivityFilter() & OP_CLICK_LEFT) == 0);
    CHECK((inner->GetSensitivityFilter() & OP_CLICK_RIGHT) != 0);
    RecordOf(node)->SetChildrenSelectable(FALSE);
    CHECK((part->GetSensitivityFilter() & OP_CLICK_LEFT) == 0);
    CHECK((group->GetSensitivityFilter() & OP_CLICK_LEFT) == 0);

    vkCompositeShape* container = (vkCompositeShape*)Named(vkSymbolLibrary::CreateShape("composite"), "Box");
    container->SetSize(100.0f, 100.0f);
    container->MakeContainer();
    // Making a container gives the composite one division, which the lines below use as the parent
    // of further images.
    REQUIRE(container->GetDivisions().Number() == 1);
    CanvasObject* division = (CanvasObject*)container->GetDivisions().First()->Data();
    // The division the composite made is one of the application's, with a record and an id.
    REQUIRE(RecordOf(division) != nullptr);
    CHECK(division->GetId() != 0);
    CanvasObject* contained = Named(vkSymbolLibrary::CreateShape("ellipse"), "Contained");
    ((CompositeObject*)division)->AddChild(contained);
    // The climb stops at a division. If it went on as it does through a plain composite, the
    // answer would be the container's record.
    CHECK(GetImageRecord(contained) == RecordOf(contained));
    CHECK(IsNodeImage(contained));
    // The kind is read at each call, so changing it turns both tests round at once, with no other
    // step.
    RecordOf(contained)->kind = vkIMAGE_JUNCTION;
    CHECK(IsJunctionImage(contained));
    CHECK_FALSE(IsNodeImage(contained));
    delete container;
    delete node;
}

TEST_CASE_FIXTURE(SymbolRun, "the hooks reach the handlers of the record's mode; without them the library acts")
{
    InstallRecordingMode(vkIMAGE_MODE_SYMBOL);
    vkCompositeShape* node = (vkCompositeShape*)Named(vkSymbolLibrary::CreateShape("composite"), "Node");
    CanvasObject* part = Named(vkSymbolLibrary::CreateShape("rectangle"), "Part");
    part->SetSize(20.0f, 10.0f);
    node->AddChild(part);
    // Done after the part is added, so that the composite's size takes the part in.
    node->CalculateSize();
    node->AddToCanvas(canvas);
    // The factory gave each record the card mode, and only Node's is changed. What is heard for
    // Part below therefore went by the mode of Node's record, not Part's own.
    RecordOf(node)->mode = vkIMAGE_MODE_SYMBOL;

    // A part's click goes to the top record, with the part as the shape.
    part->OnLeftClick(1.0f, 1.0f, KEY_CTRL, 0);
    CHECK(heard == std::vector<std::string>{"left Node/Part ctrl"});

    // A move asks the record first; refused, nothing moves, and nothing follows.
    heard.clear();
    // The handler now answers 0, which refuses the move. The part must stay as well, and no "post"
    // may follow.
    allowMoves = 0;
    node->Move(50.0f, 40.0f);
    CHECK(node->GetX() == 0.0f);
    CHECK(part->GetX() == 0.0f);
    CHECK(heard == std::vector<std::string>{"pre Node/Node"});
    // Allowed, the composite carries its part by the same displacement.
    heard.clear();
    allowMoves = 1;
    node->Move(50.0f, 40.0f);
    // Node goes from 0, 0 to 50, 40, so Part, which also stood at 0, 0, arrives at the same place.
    // The composite moves its parts inside its own move, so Part's "pre" and "post" fall between
    // those of Node.
    CHECK(node->GetX() == 50.0f);
    CHECK(part->GetX() == 50.0f);
    CHECK(part->GetY() == 40.0f);
    // The part's own move is heard too, with the part as the shape (the card's handlers raise
    // move events for node images only).
    CHECK(heard == std::vector<std::string>{"pre Node/Node", "pre Node/Part", "post Node/Part", "post Node/Node"});

    // The record hears of a selection before the library selects.
    heard.clear();
    node->Select(TRUE);
    CHECK(node->Selected());
    node->Select(FALSE);
    node->OnEndSize(10.0f, 10.0f);
    // Only the deselection is marked "(already)": in both calls the handler saw the state from
    // before the change.
    CHECK(heard == std::vector<std::string>{"select Node/Node", "deselect Node/Node (already)", "size Node/Node"});

    // Another mode has no handlers: the library's default moves the shape.
    heard.clear();
    RecordOf(node)->mode = vkIMAGE_MODE_TYPE_EDITOR;
    // The starting point is 50, 40 from the move above. The shape moves although no handler agreed
    // to it, so a missing handler counts as consent.
    node->Move(60.0f, 40.0f);
    CHECK(node->GetX() == 60.0f);
    CHECK(heard.empty());
    // Taken off the canvas before it is deleted, so the canvas is not left holding a pointer to a
    // deleted shape.
    node->RemoveFromCanvas(canvas);
    delete node;
}

TEST_CASE_FIXTURE(SymbolRun, "a division moves by the library's hooks and raises nothing")
{
    // The card mode is the one the factory's records start in, so the container and its division
    // need no change of mode to be heard.
    InstallRecordingMode(vkIMAGE_MODE_CARD);
    vkCompositeShape* container = (vkCompositeShape*)Named(vkSymbolLibrary::CreateShape("composite"), "Box");
    container->SetSize(100.0f, 100.0f);
    container->MakeContainer();
    CanvasObject* division = (CanvasObject*)container->GetDivisions().First()->Data();
    Named(division, "Region");
    // Setting up the container may have raised events, so the list is emptied just before the move
    // under test.
    heard.clear();
    division->Move(5.0f, 5.0f);
    CHECK(heard.empty());
    CHECK(division->GetX() == 5.0f);
    container->Move(20.0f, 20.0f);
    // Only the container speaks. A part of a plain composite would add its own "pre" and "post"
    // here; the division adds none.
    CHECK(heard == std::vector<std::string>{"pre Box/Box", "post Box/Box"});
    delete container;
}

TEST_CASE_FIXTURE(SymbolRun, "a diagram event is vetoed by the integer 0 alone, and never by an answer left over")
{
    TestCard card;
    // The handlers take any number of arguments ($?a), so the same ones serve the events with six
    // values and those with one.
    EvaluateScriptCommand("(deffunction answer-zero ($?a) 0)");
    EvaluateScriptCommand("(deffunction answer-false ($?a) FALSE)");
    EvaluateScriptCommand("(deffunction answer-one ($?a) 1)");
    EvaluateScriptCommand("(deffunction answer-real ($?a) 2.5)");
    EvaluateScriptCommand("(deffunction answer-text ($?a) \"0\")");
    EvaluateScriptCommand("(deffunction fail-now ($?a) (no-such-function))");
    struct Row {
        const char* handler;
        bool vetoes;
    };
    // Only the integer vetoes. FALSE, a real number and the text "0" do not, so a handler written
    // to answer FALSE does not stop the event.
    const Row rows[] = {{"answer-zero", true}, {"answer-false", false}, {"answer-one", false},
                        {"answer-real", false}, {"answer-text", false}};
    for (const Row& row : rows) {
        CAPTURE(row.handler);
        Handle("NodeLeftClick", row.handler);
        // The values are passed as in printf: each must have the type its format names, hence the
        // L on the whole numbers and the decimal point on the others.
        CHECK(DiagramEventVetoed(&card, "NodeLeftClick", "%ld %ld %.2f %.2f %ld %ld", 1L, 2L, 3.0, 4.0, 0L, 0L) ==
              row.vetoes);
    }
    // A handler that fails before answering, after one that answered 0.
    Handle("NodeLeftClick", "answer-zero");
    // This answer of 0 is needed for the next check: it is what would still be lying there when
    // the failing handler gives no answer of its own.
    CHECK(DiagramEventVetoed(&card, "NodeLeftClick", "%ld", 1L));
    Handle("NodeLeftClick", "fail-now");
    CHECK_FALSE(DiagramEventVetoed(&card, "NodeLeftClick", "%ld", 1L));
    // No handler, or no table, never vetoes.
    CallbackResult.type = ScriptResultInteger;
    // A veto is planted by hand in the global result. Both calls below run no handler, so they
    // would be vetoed if the old result were looked at.
    CallbackResult.integer = 0;
    CHECK_FALSE(DiagramEventVetoed(&card, "NodeRightClick", "%ld", 1L));
    CHECK_FALSE(DiagramEventVetoed(nullptr, "NodeLeftClick", "%ld", 1L));
}

TEST_CASE_FIXTURE(SymbolRun, "moving a line's control point on a card tells the arc type's handler, names unchanged")
{
    TestCard card;
    // Starts as the word none and changes only when the handler runs, so none afterwards means
    // that no event arrived.
    EvaluateScriptCommand("(defglobal ?*moved* = none)");
    EvaluateScriptCommand("(deffunction on-move ($?args) (bind ?*moved* ?args))");
    Handle("ArcMoveControlPoint", "on-move");
    // Static, so that the lambda below can use it without a capture. The quotes and the backslash
    // in it would show any escaping on the way to the handler.
    static const char* typeName = "Flow \"main\" \\";
    DiagramObjectLinks.typeName = [](vkDiagramObject*) { return typeName; };

    vkLineShape* line = (vkLineShape*)vkSymbolLibrary::CreateShape("line");
    line->SetId(99);
    vkImageRecord* record = RecordOf(line);
    int objectStandIn = 0;
    // The address of a local int is enough for the object: the typeName function set above ignores
    // its argument, and the pointer only has to be non-null here.
    record->object = (vkDiagramObject*)&objectStandIn;

    // In a library (no card): nothing.
    line->OnMoveControlPoint(2, 10.0f, 20.0f);
    // create$ makes a list of the value whether it is one word or already a list, so the same
    // expression works before and after an event.
    CHECK(scripttest::Text("(implode$ (create$ ?*moved*))") == "none");

    record->card = &card;
    line->OnMoveControlPoint(2, 10.5f, 20.25f);
    CHECK(scripttest::Text("(str-cat (nth$ 1 ?*moved*))") == "4711");
    // Read by itself with nth$, because implode$ would put quotes and escapes around a text and
    // hide whether the name arrived unchanged.
    CHECK(scripttest::Text("(nth$ 2 ?*moved*)") == typeName);
    // The two rest$ drop the first two values. What is left is the line's id, the control point
    // and its position; 10.5 and 20.25 are exact as floats, so no rounding disturbs the
    // comparison.
    CHECK(scripttest::Text("(implode$ (rest$ (rest$ ?*moved*)))") == "99 2 10.5 20.25");

    // Without a diagram object: nothing.
    EvaluateScriptCommand("(bind ?*moved* none)");
    // The card is still set, so the missing object alone must keep the event back. The global was
    // reset first, or the earlier event would still show.
    record->object = nullptr;
    line->OnMoveControlPoint(3, 1.0f, 1.0f);
    CHECK(scripttest::Text("(implode$ (create$ ?*moved*))") == "none");
    // The card is a local of this test, so the record lets go of it before the line is deleted.
    record->card = nullptr;
    delete line;
}

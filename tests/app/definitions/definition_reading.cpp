// Reading definition files: the rules that turn older files into the current model, and the
// files, cards and answers that stop a read.
#include "definitions_fixture.h"

#include "graphics/qzFont.h"

#include <sstream>

using namespace deftests;

namespace {

// Writes small definition files into the fixture's scratch folder, reads them by bare file name
// through the search path, and compares the resulting objects with expected text. The helpers
// flatten regions, arc images and name lists into strings, so a mismatch shows up as readable
// values. Where a read is expected to open a message box, a Boxes object is set up first: it
// records the box and presses the next queued answer, or OK. The card index, handler registry and
// container region are globals, which the fixture's destructor clears after a case.
struct ReadTests : Fixture {
    ReadTests() : Fixture("definitions-read") {}
};

// Gives size, family, style and weight separated by spaces, as in "14 74 90 90". A null font
// becomes "(none)", so it can be compared like the others.
std::string Font(const qzFont* font)
{
    if (!font)
        return "(none)";
    return std::to_string(font->GetPointSize()) + " " + std::to_string(font->GetFamily()) + " " +
           std::to_string(font->GetStyle()) + " " + std::to_string(font->GetWeight());
}

// Each region as "name|format|mode|font|colour".
std::vector<std::string> Regions(const vkObjectDefinition* type)
{
    std::vector<std::string> out;
    // The list hands out untyped data, so the cast relies on regions holding nothing but
    // vkRegionDefinition objects. Text keeps null and empty apart: "Start||7" has an empty format
    // string, "(none)|(none)|0" has null ones.
    for (qzNode* node = type->regions.First(); node; node = node->Next()) {
        auto* r = (vkRegionDefinition*)node->Data();
        out.push_back(Text(r->GetName()) + "|" + Text(r->GetFormatString()) + "|" + std::to_string(r->formatMode) +
                      "|" + Font(r->font) + "|" + Text(r->GetTextColour()));
    }
    return out;
}

// Each arc image as "name|start library/symbol|end library/symbol|middle library/symbol|colour|style|width".
std::string Image(const vkArcImage* image)
{
    // Null parts come out as "(none)" and empty ones as nothing, so "|||3" at the end means an
    // empty colour and an empty style with width 3, while "(none)|(none)|1" means both were never
    // set.
    return Text(image->GetName()) + "|" + Text(image->GetStartLibrary()) + "/" + Text(image->GetStartSymbol()) + "|" +
           Text(image->GetEndLibrary()) + "/" + Text(image->GetEndSymbol()) + "|" + Text(image->GetMiddleLibrary()) +
           "/" + Text(image->GetMiddleSymbol()) + "|" + Text(image->GetLineColour()) + "|" +
           Text(image->GetLineStyle()) + "|" + std::to_string(image->GetLineWidth());
}

std::vector<std::string> Images(const vkArcDefinition* type)
{
    // List order is kept, so comparing the vectors checks the order of the images as well as their
    // contents.
    std::vector<std::string> out;
    for (qzNode* node = type->arcImages.First(); node; node = node->Next())
        out.push_back(Image((vkArcImage*)node->Data()));
    return out;
}

// Takes over the list: the strings are copied out first, then the list is deleted. Pass only a
// list the caller owns, such as the one GetNodeTypeNames returns, and don't use it afterwards.
std::vector<std::string> Names(qzStringList* list)
{
    std::vector<std::string> out = Strings(*list);
    delete list;
    return out;
}

// Ends with a newline, so clauses can be appended directly. As a std::string it also lets the
// literals around it be joined with +.
const std::string header = "diagram_definition(type = \"T\").\n";

}  // namespace

TEST_CASE_FIXTURE(ReadTests, "types are read in file order wherever the header stands")
{
    // A and X stand before the header, the third node clause has no type, and the last clause is
    // of a kind that ends up in neither list. The read still has to return 1.
    Write("order.def", "node_definition(type = \"A\").\n"
                       "arc_definition(type = \"X\").\n" +
                           header +
                           "node_definition(type = \"B\").\n"
                           "node_definition(colour = \"RED\").\n"
                           "arc_definition(type = \"Y\").\n"
                           "other_clause(type = \"Z\").\n");
    vkDiagramDefinition definition;
    REQUIRE(ReadInto(definition, "order.def") == 1);
    // An unnamed type is kept but left out of the names.
    CHECK(definition.nodeDefinitions.Number() == 3);
    // Three node types are held but two names come back, because the one with only a colour has no
    // name to list.
    CHECK(Names(definition.GetNodeTypeNames()) == std::vector<std::string>{"A", "B"});
    CHECK(Names(definition.GetArcTypeNames()) == std::vector<std::string>{"X", "Y"});
    // Positions count from 0, so B is at 1, between A and the unnamed type.
    CHECK(definition.FindNodeDefinition("B") == Nth<vkNodeDefinition>(definition.nodeDefinitions, 1));
    // Names are matched by exact case, and a node type's name isn't found among the arc types.
    CHECK(definition.FindNodeDefinition("b") == nullptr);
    CHECK(definition.FindArcDefinition("A") == nullptr);
    // The container region is found by name although it isn't one of the three types counted in
    // nodeDefinitions.
    CHECK(definition.FindNodeDefinition(ContainerRegionName) == ContainerRegionDefinition);

    // Without node types the container region is still found.
    Write("bare.def", header);
    vkDiagramDefinition bare;
    REQUIRE(ReadInto(bare, "bare.def") == 1);
    CHECK(bare.nodeDefinitions.Number() == 0);
    // Spells the name out instead of using ContainerRegionName, so a change to the constant's text
    // would fail here.
    CHECK(bare.FindNodeDefinition("Container region") == ContainerRegionDefinition);
    CHECK(Text(ContainerRegionDefinition->GetTypeName()) == "Container region");
    CHECK(ContainerRegionDefinition->useAttachments == 1);
    // The region is one global object made by the fixture, not by a read, so it points back to no
    // diagram type.
    CHECK(ContainerRegionDefinition->GetDiagramDefinition() == nullptr);
    CHECK(ContainerRegionDefinition->regions.Number() == 0);
    CHECK(ContainerRegionDefinition->GetLibraryName() == nullptr);
}

TEST_CASE_FIXTURE(ReadTests, "the reading rules of node and arc types")
{
    // One clause and what reading it must give. Node clauses fill library and symbol and leave
    // images empty; arc clauses do the reverse, with null for library and symbol.
    struct Case {
        const char* clause;
        std::vector<std::string> regions;
        const char* library;  // node types: the symbol they get
        const char* symbol;
        std::vector<std::string> images;  // arc types
    };
    // The tail shared by regions with the normal font and black text. It is built from NormalFont
    // at run time, so the table doesn't repeat that font's numbers.
    const std::string normal = "|" + Font(NormalFont) + "|BLACK";
    // The clauses have no closing full stop; the loop adds it. In the second case region1 = 5
    // still yields a region, with its name and format unset and mode 0, while region4 yields
    // nothing because region3 is absent. In the two-region arc case the written regions a and b,
    // with their red text, are replaced by Start, Middle and End.
    const Case cases[] = {
        // No region: region "0" of the type's format string and text size.
        {"node_definition(type = \"N\", format_string = \"%2 (%1)\", text_size = 14)",
         {"0|%2 (%1)|3|14 74 90 90|BLACK"}, "Standard", "Rectangle", {}},
        // A region value that is no list, and a short list.
        {"node_definition(type = \"N\", region1 = 5, region2 = [\"Top\", \"%3\"], region4 = [\"Skipped\"])",
         {"(none)|(none)|0|10 74 90 90|(none)", "Top|%3|0|10 74 90 90|(none)"}, "Standard", "Rectangle", {}},
        // The older image type names the symbol of the standard library.
        {"node_definition(type = \"N\", image_type = \"Ellipse\")", {"0|%1|3|10 74 90 90|BLACK"}, "Standard",
         "Ellipse", {}},
        {"node_definition(type = \"N\", image_type = \"Ellipse\", symbol_name = \"Oval\")",
         {"0|%1|3|10 74 90 90|BLACK"}, "Standard", "Oval", {}},
        {"node_definition(type = \"N\", image_type = \"Ellipse\", library_name = \"Mine\")",
         {"0|%1|3|10 74 90 90|BLACK"}, "Mine", "Ellipse", {}},
        // Arc types: the older single-image keys make one image "Default".
        {"arc_definition(type = \"A\")",
         {"Start||7" + normal, "Middle|%1|7" + normal, "End||7" + normal},
         nullptr, nullptr, {"Default|(none)/(none)|Standard/Normal arrowhead|(none)/(none)|BLACK|Solid|1"}},
        {"arc_definition(type = \"A\", arrow_type = \"Start\", colour = \"RED\", line_style = \"Dot\", width = 4)",
         {"Start||7" + normal, "Middle|%1|7" + normal, "End||7" + normal},
         nullptr, nullptr, {"Default|Standard/Normal arrowhead|(none)/(none)|(none)/(none)|RED|Dot|4"}},
        {"arc_definition(type = \"A\", arrow_type = \"Both\")",
         {"Start||7" + normal, "Middle|%1|7" + normal, "End||7" + normal},
         nullptr, nullptr,
         {"Default|Standard/Normal arrowhead|Standard/Normal arrowhead|(none)/(none)|BLACK|Solid|1"}},
        {"arc_definition(type = \"A\", arrow_type = \"None\")",
         {"Start||7" + normal, "Middle|%1|7" + normal, "End||7" + normal},
         nullptr, nullptr, {"Default|(none)/(none)|Standard/No arrowhead|(none)/(none)|BLACK|Solid|1"}},
        // Two regions become the three of an arc; four stay.
        {"arc_definition(type = \"A\", region1 = [\"a\", \"%1\", 1, 8, 75, 90, 90, \"RED\"], "
         "region2 = [\"b\", \"%1\", 1, 8, 75, 90, 90, \"RED\"])",
         {"Start||7" + normal, "Middle|%1|7" + normal, "End||7" + normal},
         nullptr, nullptr, {"Default|(none)/(none)|Standard/Normal arrowhead|(none)/(none)|BLACK|Solid|1"}},
        {"arc_definition(type = \"A\", region1 = [\"a\", \"\", 1, 8, 75, 90, 90, \"RED\"], "
         "region2 = [\"b\", \"\", 1, 8, 75, 90, 90, \"RED\"], region3 = [\"c\", \"\", 1, 8, 75, 90, 90, \"RED\"], "
         "region4 = [\"d\", \"\", 1, 8, 75, 90, 90, \"RED\"])",
         {"a||1|8 75 90 90|RED", "b||1|8 75 90 90|RED", "c||1|8 75 90 90|RED", "d||1|8 75 90 90|RED"},
         nullptr, nullptr, {"Default|(none)/(none)|Standard/Normal arrowhead|(none)/(none)|BLACK|Solid|1"}},
        // Arc images as written: empty names read as none, a short list leaves the rest unset; the
        // line colour and style stand as they are; an image without properties gets them from its
        // symbols, and none are found until symbols resolve.
        {"arc_definition(type = \"A\", arc_image1 = [\"\", \"L\", \"S\", \"\", \"\", \"\", \"\", \"Lm\", \"Sm\"], "
         "arc_image2 = [\"Two\", \"\", \"\", \"\", \"Le\", \"Se\", \"RED\", \"Lm\", \"Sm\", \"\", \"\", \"\", 3])",
         {"Start||7" + normal, "Middle|%1|7" + normal, "End||7" + normal},
         nullptr, nullptr,
         {"(none)|L/S|(none)/(none)|(none)/(none)|(none)|(none)|1", "Two|(none)/(none)|Le/Se|Lm/Sm|||3"}},
    };
    // Numbers the files rule0.def, rule1.def and so on, so a clause never overwrites the file of
    // an earlier one.
    int n = 0;
    for (const Case& c : cases) {
        CAPTURE(c.clause);
        std::string file = "rule" + std::to_string(n++) + ".def";
        Write(file, header + c.clause + ".\n");
        // A fresh definition for each clause, so the type at index 0 is the one this clause made.
        vkDiagramDefinition definition;
        REQUIRE(ReadInto(definition, file) == 1);
        // Nth answers null for an empty node list, and that is how an arc clause falls through to
        // the arc types below.
        vkObjectDefinition* type = Nth<vkObjectDefinition>(definition.nodeDefinitions, 0);
        if (!type)
            type = Nth<vkObjectDefinition>(definition.arcDefinitions, 0);
        // Must stop the case here if neither list has a type, since the lines below use the
        // pointer.
        REQUIRE(type != nullptr);
        CHECK(Regions(type) == c.regions);
        // The class of the object read picks the half of the case to check. It also keeps the null
        // library and symbol of arc cases away from ==, as a std::string must not be compared with
        // a null pointer.
        if (type->IsKindOf(QZ_CLASSINFO(vkNodeDefinition))) {
            auto* node = (vkNodeDefinition*)type;
            CHECK(Text(node->GetLibraryName()) == c.library);
            CHECK(Text(node->GetSymbolName()) == c.symbol);
        } else {
            auto* arc = (vkArcDefinition*)type;
            CHECK(Images(arc) == c.images);
            // No clause in the table writes annotation properties and no symbol library is set up
            // here, so the images have no annotations.
            for (qzNode* node = arc->arcImages.First(); node; node = node->Next())
                CHECK(((vkArcImage*)node->Data())->GetAnnotations().Number() == 0);
        }
    }
}

TEST_CASE_FIXTURE(ReadTests, "annotation properties read once per end and name, with their defaults")
{
    // The second "p" repeats the name at position 1, which is also the default position of the
    // first, and is dropped. The third is at position 0, so it stays. The 7 is not a list and
    // yields nothing.
    Write("props.def", header + "arc_definition(type = \"A\", arc_image1 = [\"I\"], annotation_properties1 = ["
                                "[\"p\"], [\"p\", \"again\", 1, 1], [\"p\", \"start\", 0], [\"q\", \"Q\", 2, 1], 7]).\n");
    vkDiagramDefinition definition;
    REQUIRE(ReadInto(definition, "props.def") == 1);
    vkArcImage* image = Nth<vkArcImage>(Nth<vkArcDefinition>(definition.arcDefinitions, 0)->arcImages, 0);
    // Each annotation as "name|logical name|position|mandatory".
    std::vector<std::string> read;
    for (qzNode* node = image->GetAnnotations().First(); node; node = node->Next()) {
        auto* a = (vkArcImageAnnotation*)node->Data();
        read.push_back(Text(a->GetName()) + "|" + Text(a->GetLogicalName()) + "|" + std::to_string(a->GetPosition()) +
                       "|" + std::to_string(a->IsMandatory()));
    }
    // ["p"] alone shows the defaults: no logical name, position 1, not mandatory.
    CHECK(read == std::vector<std::string>{"p|(none)|1|0", "p|start|0|0", "q|Q|2|1"});

    // Entries without a name: written with the empty string, so read with it, once per end. The
    // save reads back as it was written.
    Write("nameless.def", header + "arc_definition(type = \"A\", arc_image1 = [\"I\"], annotation_properties1 = "
                                   "[[2, 1, 1, 1, 0], x = [1], 20.5, 30, 1, 0, [3, 7], [\"\", \"e\", 0]]).\n");
    vkDiagramDefinition damaged;
    REQUIRE(ReadInto(damaged, "nameless.def") == 1);
    image = Nth<vkArcImage>(Nth<vkArcDefinition>(damaged.arcDefinitions, 0)->arcImages, 0);
    // The vector still holds the entries of the first file and has to be emptied before it is
    // filled again.
    read.clear();
    for (qzNode* node = image->GetAnnotations().First(); node; node = node->Next()) {
        auto* a = (vkArcImageAnnotation*)node->Data();
        read.push_back(Text(a->GetName()) + "|" + Text(a->GetLogicalName()) + "|" + std::to_string(a->GetPosition()) +
                       "|" + std::to_string(a->IsMandatory()));
    }
    // [2, 1, 1, 1, 0] gives an empty name, no logical name, position 1 and mandatory 1. x = [1]
    // counts as a list whose first two items are "=" and x. The bare numbers are skipped, [3, 7]
    // is a second empty name at position 1 and is dropped, and the last entry stays because it is
    // at position 0.
    CHECK(read == std::vector<std::string>{"|(none)|1|1", "=|x|1|0", "|e|0|0"});
    // Save, read and save again, then compare the two saves. The original text can't be used for
    // this, because the first read has already dropped entries from it.
    std::ostringstream first;
    damaged.WriteDefinition(first);
    Write("nameless2.def", first.str());
    vkDiagramDefinition again;
    REQUIRE(ReadInto(again, "nameless2.def") == 1);
    std::ostringstream second;
    again.WriteDefinition(second);
    CHECK(second.str() == first.str());
}

TEST_CASE_FIXTURE(ReadTests, "files that are not read")
{
    // Made before any read so that a box is caught and answered. Each subcase runs in its own pass
    // of the whole test case, with a new fixture and new boxes, so nothing carries over between
    // them.
    Boxes boxes;
    SUBCASE("a file off the search path fails without a box")
    {
        vkDiagramDefinition definition;
        CHECK(ReadInto(definition, "missing.def") == 0);
        CHECK(boxes.seen.empty());
        // The file name set before the read survives the failure.
        CHECK(Text(definition.GetFileName()) == "missing.def");
    }
    SUBCASE("no header, or a header without a type, is the wrong file type")
    {
        // File name and contents: a header of another kind followed by a node type, a diagram
        // header that lacks a type, and nothing at all. All three must give the same message.
        const char* files[][2] = {
            {"other.def", "hypertext_definition(type = \"T\").\nnode_definition(type = \"N\").\n"},
            {"untyped.def", "diagram_definition(category = \"C\").\n"},
            {"empty.def", ""},
        };
        for (auto& file : files) {
            CAPTURE(file[0]);
            Write(file[0], file[1]);
            // Drops the box of the previous file, so the comparison below sees exactly one.
            boxes.seen.clear();
            vkDiagramDefinition definition;
            CHECK(ReadInto(definition, file[0]) == 0);
            CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Wrong file type for diagram definition!"});
            CHECK(definition.GetName() == nullptr);
            // The node clause in other.def would be readable, but without a proper header none of
            // the file's types may be kept.
            CHECK(definition.nodeDefinitions.Number() == 0);
        }
    }
    SUBCASE("cards of the type in the index stop the read; cards of other types and kinds do not")
    {
        Write("t.def", header + "node_definition(type = \"N\").\n");
        // Each of these two cards meets one condition and misses the other: the first has the kind
        // but not the type, the second the type but not the kind.
        FakeDiagramCard other("Other", vkKIND_DIAGRAM_CARD);
        FakeDiagramCard text("T", vkKIND_TEXT_CARD);
        CardList.Append(&other);
        CardList.Append(&text);
        vkDiagramDefinition first;
        CHECK(ReadInto(first, "t.def") == 1);
        CHECK(boxes.seen.empty());
        // Either kind on its own must block the read, so the cards are tried one at a time.
        for (int kind : {vkKIND_DIAGRAM_CARD, vkKIND_EXPANSION_CARD}) {
            CAPTURE(kind);
            FakeDiagramCard card("T", kind);
            CardList.Append(&card);
            boxes.seen.clear();
            vkDiagramDefinition second;
            CHECK(ReadInto(second, "t.def") == 0);
            CHECK(boxes.Texts() == std::vector<std::string>{
                                       "Morva Warning: Delete existing diagram cards before reloading their type "
                                       "definition."});
            // The refusal comes before any type is stored, even though the file itself is sound.
            CHECK(second.nodeDefinitions.Number() == 0);
            // The card is local to this round, so it has to leave the index before it is
            // destroyed. Left in, it would also block the next round by itself.
            CardList.DeleteObject(&card);
        }
    }
}

TEST_CASE_FIXTURE(ReadTests, "a type whose name is loaded is read only when the user agrees")
{
    // One type on each side of the header, so the names left after the read show how far it got.
    Write("t.def", "node_definition(type = \"Before\").\n" + header + "node_definition(type = \"After\").\n");
    // The names of types already loaded. The constructor takes a variable number of strings, so
    // the closing nullptr is needed to end them.
    qzStringList names("Other", "T", nullptr);
    Boxes boxes;
    for (int answer : {IDNO, IDYES}) {
        CAPTURE(answer);
        boxes.seen.clear();
        // Exactly one answer per round. With an empty queue the box would get OK, which is neither
        // of the two answers under test.
        boxes.answers = {Press(answer)};
        vkDiagramDefinition definition;
        CHECK(ReadInto(definition, "t.def", &names) == (answer == IDYES ? 1 : 0));
        CHECK(boxes.Texts() == std::vector<std::string>{"Message: Delete existing definition for T? No to cancel "
                                                        "operation."});
        // Declined, the read stops at the header; the caller deletes the half-read type.
        CHECK(Names(definition.GetNodeTypeNames()) ==
              (answer == IDYES ? std::vector<std::string>{"Before", "After"} : std::vector<std::string>{"Before"}));
    }
    // The same file with a list that doesn't contain T must be read without a question.
    boxes.seen.clear();
    qzStringList others("Other", nullptr);
    vkDiagramDefinition unasked;
    CHECK(ReadInto(unasked, "t.def", &others) == 1);
    CHECK(boxes.seen.empty());
}

TEST_CASE_FIXTURE(ReadTests, "each read adds a handler table under the type name; the first keeps answering")
{
    CreateStandardEventHandlerTables();
    Write("t.def", header);
    vkDiagramDefinition first, second;
    REQUIRE(ReadInto(first, "t.def") == 1);
    vkEventHandlerTable* table = FindEventHandlerTable("T");
    REQUIRE(table != nullptr);
    // Marks the first table with a handler, so the lookup after the second read shows which of the
    // two tables answered.
    table->RegisterHandler("NodeLeftClick", "on-click");
    REQUIRE(ReadInto(second, "t.def") == 1);
    // Counted by walking the registry, as a lookup by name answers one table at most. The key is
    // read as a string only after HasStringKey says that it is one.
    int tables = 0;
    for (qzNode* node = EventHandlerRegistry.First(); node; node = node->Next())
        if (node->HasStringKey() && std::string(node->key.string) == "T")
            tables++;
    CHECK(tables == 2);
    CHECK(FindEventHandlerTable("T") == table);
    CHECK(std::string(FindEventHandler("T", "NodeLeftClick")) == "on-click");
}

TEST_CASE_FIXTURE(ReadTests, "with two headers the first names the type for the checks and the read")
{
    // The headers differ in type and category, and each turns off a flag that the other leaves
    // alone, so a value taken from the second would show.
    Write("two.def", "diagram_definition(type = \"First\", category = \"One\", show_palette = 0).\n"
                     "node_definition(type = \"N\").\n"
                     "diagram_definition(type = \"Second\", category = \"Two\", show_toolbar = 0).\n");
    // A diagram card of type Second would stop the read if the check used the second header.
    FakeDiagramCard second("Second", vkKIND_DIAGRAM_CARD);
    CardList.Append(&second);
    Boxes boxes;
    vkDiagramDefinition definition;
    CHECK(ReadInto(definition, "two.def") == 1);
    CHECK(boxes.seen.empty());
    CHECK(Text(definition.GetName()) == "First");
    CHECK(Text(definition.GetCategory()) == "One");
    CHECK(definition.showPalette == 0);
    // The second header's show_toolbar = 0 has no effect, so the default of 1 remains.
    CHECK(definition.showToolbar == 1);
    CHECK(FindEventHandlerTable("Second") == nullptr);

    // With a card of the first header's type in the index, the same file is now refused with one
    // box.
    FakeDiagramCard first("First", vkKIND_DIAGRAM_CARD);
    CardList.Append(&first);
    vkDiagramDefinition refused;
    CHECK(ReadInto(refused, "two.def") == 0);
    CHECK(boxes.seen.size() == 1);
}

TEST_CASE_FIXTURE(ReadTests, "a file with errors is read only when the user agrees, and saving it warns")
{
    // The middle clause has no value after "colour =", which is the error; the clauses before and
    // after it are well formed.
    std::string text = header + "node_definition(type = \"Good\").\n"
                                "node_definition(type = \"Bad\", colour = ).\n"
                                "arc_definition(type = \"Kept\").\n";
    std::string path = Write("broken.def", text);
    Boxes boxes;

    boxes.answers = {Press(IDNO)};
    vkDiagramDefinition declined;
    CHECK(ReadInto(declined, "broken.def") == 0);
    REQUIRE(boxes.seen.size() == 1);
    CHECK(boxes.seen[0].caption == "Warning");
    CHECK(boxes.seen[0].text.find("broken.def") != std::string::npos);
    // After No nothing is kept, not even the well-formed type that precedes the error.
    CHECK(declined.nodeDefinitions.Number() == 0);

    boxes.seen.clear();
    boxes.answers = {Press(IDYES)};
    vkDiagramDefinition loaded;
    CHECK(ReadInto(loaded, "broken.def") == 1);
    CHECK(boxes.seen.size() == 1);
    // After Yes the faulty clause is left out and reading goes on behind it, so Kept is there as
    // well.
    CHECK(Names(loaded.GetNodeTypeNames()) == std::vector<std::string>{"Good"});
    CHECK(loaded.FindArcDefinition("Kept") != nullptr);

    // Saving asks first: No leaves the file as it is and the type modified.
    loaded.modified = 1;
    boxes.seen.clear();
    boxes.answers = {Press(IDNO)};
    CHECK(SaveDefinition(&loaded, nullptr) == FALSE);
    REQUIRE(boxes.seen.size() == 1);
    CHECK(boxes.seen[0].caption == "Warning");
    CHECK(boxes.seen[0].text.find("Save anyway?") != std::string::npos);
    // The file must match the original text exactly, faulty clause included.
    CHECK(morvatest::ReadFile(path) == text);
    CHECK(loaded.modified == 1);

    boxes.seen.clear();
    boxes.answers = {Press(IDYES)};
    CHECK(SaveDefinition(&loaded, nullptr) == TRUE);
    CHECK(boxes.seen.size() == 1);
    CHECK(loaded.modified == 0);
    // The save writes the types that were read, so agreeing to it loses the Bad clause for good.
    CHECK(morvatest::ReadFile(path).find("Bad") == std::string::npos);

    // A type read from a sound file saves without asking.
    boxes.seen.clear();
    // Reads the file that the save above has just rewritten, so this part depends on that one. The
    // name is still broken.def, but the error is gone and neither the read nor the save opens a
    // box.
    vkDiagramDefinition sound;
    REQUIRE(ReadInto(sound, "broken.def") == 1);
    CHECK(SaveDefinition(&sound, nullptr) == TRUE);
    CHECK(boxes.seen.empty());
}

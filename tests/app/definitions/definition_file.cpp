// Diagram types written to their files and read back: every key of the three clauses, what is never
// written, and the lists written also when empty.
#include "definitions_fixture.h"

#include "foundation/qzProlog.h"
#include "graphics/qzFont.h"

using namespace deftests;

namespace {

struct FileTests : Fixture {
    FileTests() : Fixture("definitions-file") {}
};

// A type with a node type of two regions, drop sites and containment, and an arc type with two arc
// images, annotation properties, junction settings and fewer sources than targets. Names carry
// capitals, blanks, quotes and backslashes.
const char* const fixture =
    "node_definition(type = \"Big \\\"Step\\\" \\\\ 1\",\n"
    "  format_string = \"%1: %2\",\n"
    "  abbreviation_format_string = \"%1\",\n"
    "  colour = \"CYAN\",\n"
    "  text_size = 12,\n"
    "  highlight_if_linked = 0,\n"
    "  attributes = [\"Name\", \"Cost \\\"net\\\"\", \"C:\\\\path\"],\n"
    "  image_type = \"Ellipse\",\n"
    "  attribute_for_label = \"Name\",\n"
    "  region1 = [\"Title Bar\", \"%1\", 3, 12, 74, 90, 92, \"RED\"],\n"
    "  region2 = [\"Body \\\"b\\\"\", \"%2\", 5, 9, 75, 93, 90, \"BLUE\"],\n"
    "  default_width = 120.5,\n"
    "  default_height = 60,\n"
    "  outline_width = 2,\n"
    "  can_resize = 0,\n"
    "  resize_to_contents = 1,\n"
    "  centre_text = 0,\n"
    "  use_attachments = 1,\n"
    "  outline_colour = \"RED\",\n"
    "  outline_style = 101,\n"
    "  fill_style = 111,\n"
    "  library_name = \"My Lib\",\n"
    "  symbol_name = \"Box\",\n"
    "  shadow = 1,\n"
    "  space_attachments = 0,\n"
    "  display_on_palette = 0,\n"
    "  force_top_level_arcs = 1,\n"
    "  drop_site1 = [\"Top\", \"Flag\", \"Flag symbol\", \"Marks\", \"RED\", 20.5, 30, 1, 0, [3, 7]],\n"
    "  drop_site2 = [\"Left\", \"\", \"\", \"\", \"WHITE\", 50.0, 50.0, 0, 1, []],\n"
    "  containable = [\"Small\", \"*\"]).\n"
    "\n"
    "diagram_definition(type = \"Flow Chart\",\n"
    "  category = \"Charts\",\n"
    "  morva_version = 2.5,\n"
    "  custom_menu_name = \"&Flow\",\n"
    "  custom_menu_strings = [\"&Count\", \"Sort \\\"all\\\"\"],\n"
    "  show_toolbar = 0, show_palette = 1, show_layout_menu = 0, show_hyperlinks_menu = 1,\n"
    "  show_help_menu = 0, show_edit_menu = 1, show_file_menu = 0).\n"
    "\n"
    "node_definition(type = \"Small\").\n"
    "\n"
    "arc_definition(type = \"Next\",\n"
    "  colour = \"BLUE\",\n"
    "  arrow_type = \"Both\",\n"
    "  line_style = \"Dot\",\n"
    "  width = 3,\n"
    "  attributes = [\"Label\"],\n"
    "  region1 = [\"Start\", \"\", 7, 10, 70, 70, 90, \"BLACK\"],\n"
    "  region2 = [\"Middle\", \"%1\", 7, 10, 70, 70, 90, \"BLACK\"],\n"
    "  region3 = [\"End\", \"\", 7, 10, 70, 70, 90, \"BLACK\"],\n"
    "  segmentable = 0,\n"
    "  can_connect_to = [\"Small\", \"*\", \"Big \\\"Step\\\" \\\\ 1\"],\n"
    "  can_connect_from = [\"*\", \"Small\"],\n"
    "  junction_symbol = \"Dot\",\n"
    "  junction_library = \"Junctions\",\n"
    "  junction_use_two_way = 1,\n"
    "  junction_attachment_input = 1,\n"
    "  junction_attachment_one = 2,\n"
    "  junction_attachment_two1 = 3,\n"
    "  junction_attachment_two2 = 4,\n"
    "  junction_attachment_three = 5,\n"
    "  junction_auto_dogleg = 0,\n"
    "  junction_width = 12.5,\n"
    "  junction_height = 14,\n"
    "  arc_image1 = [\"Plain\", \"Standard\", \"Dot end\", \"RED\", \"Standard\", \"Arrow\", \"BLUE\", \"\", \"\", "
    "\"\", \"GREEN\", \"Long Dash\", 2, 1, 1, 1, 0],\n"
    "  annotation_properties1 = [[\"Arrow\", \"Forward\", 1, 1], [\"Dot\", \"Dot\", 0, 0]],\n"
    "  arc_image2 = [\"Fancy\", \"\", \"\", \"\", \"Standard\", \"Diamond\", \"BLACK\", \"Mid\", \"Cross\", "
    "\"WHITE\", \"BLACK\", \"Solid\", 1, 0, 0, 0, 1],\n"
    "  annotation_properties2 = []).\n";

}  // namespace

// Reads the text above and checks it field by field, then writes it, reads that file and writes it
// once more. The bytes compared are those of the two written files, not of the fixture, because
// the writer changes the version and leaves some older keys out.
TEST_CASE_FIXTURE(FileTests, "a diagram type is read whole and written back to the same bytes")
{
    Write("flow.def", fixture);
    Boxes boxes;
    vkDiagramDefinition definition;
    REQUIRE(ReadInto(definition, "flow.def") == 1);
    CHECK(boxes.seen.empty());

    // The header.
    CHECK(Text(definition.GetName()) == "Flow Chart");
    CHECK(Text(definition.GetCategory()) == "Charts");
    CHECK(Text(definition.GetCustomMenuName()) == "&Flow");
    CHECK(Strings(definition.customMenuItems) == std::vector<std::string>{"&Count", "Sort \"all\""});
    // The values follow the order of the show_ keys in the fixture, which alternate 0 and 1, so
    // two flags swapped by the reader would show up.
    CHECK(std::vector<int>{definition.showToolbar, definition.showPalette, definition.showLayoutMenu,
                           definition.showHyperlinksMenu, definition.showHelpMenu, definition.showEditMenu,
                           definition.showFileMenu} == std::vector<int>{0, 1, 0, 1, 0, 1, 0});

    // The node types, in file order although the header stands between them.
    REQUIRE(definition.nodeDefinitions.Number() == 2);
    vkNodeDefinition* step = Nth<vkNodeDefinition>(definition.nodeDefinitions, 0);
    // The file escapes quotes and backslashes with a backslash. The reader removes the escapes,
    // and lookups then go by the plain name.
    CHECK(Text(step->GetTypeName()) == "Big \"Step\" \\ 1");
    CHECK(step->GetDiagramDefinition() == &definition);
    CHECK(definition.FindNodeDefinition("Big \"Step\" \\ 1") == step);
    CHECK(Text(step->GetFormatString()) == "%1: %2");
    CHECK(Text(step->GetColour()) == "CYAN");
    CHECK(step->textSize == 12);
    CHECK(step->highlightIfLinked == 0);
    CHECK(Strings(step->attributes) == std::vector<std::string>{"Name", "Cost \"net\"", "C:\\path"});
    CHECK(Text(step->GetImageType()) == "Ellipse");
    CHECK(Text(step->attributeForLabel) == "Name");
    REQUIRE(step->regions.Number() == 2);
    // Region keys are numbered from 1 and the list from 0, so this is region2.
    vkRegionDefinition* body = Nth<vkRegionDefinition>(step->regions, 1);
    CHECK(Text(body->GetName()) == "Body \"b\"");
    CHECK(Text(body->GetFormatString()) == "%2");
    // A region's entries are name, format string, format mode, point size, family, style, weight
    // and text colour. For region2 that gives mode 5, then the font 9, 75, 93, 90, then BLUE.
    CHECK(body->formatMode == 5);
    // The font has to be there before its parts are read, since a region may also have none, as
    // the next test shows.
    REQUIRE(body->font != nullptr);
    CHECK(std::vector<int>{body->font->GetPointSize(), body->font->GetFamily(), body->font->GetStyle(),
                           body->font->GetWeight()} == std::vector<int>{9, 75, 93, 90});
    CHECK(Text(body->GetTextColour()) == "BLUE");
    CHECK(step->defaultWidth == doctest::Approx(120.5));
    CHECK(step->defaultHeight == doctest::Approx(60.0));
    CHECK(std::vector<int>{step->outlineWidth, step->canResize, step->resizeToContents, step->centreText,
                           step->useAttachments, step->outlineStyle, step->fillStyle, step->shadow,
                           step->spaceAttachments, step->displayOnPalette, step->forceTopLevelArcs} ==
          std::vector<int>{2, 0, 1, 0, 1, 101, 111, 1, 0, 0, 1});
    CHECK(Text(step->GetOutlineColour()) == "RED");
    CHECK(Text(step->GetLibraryName()) == "My Lib");
    CHECK(Text(step->GetSymbolName()) == "Box");
    CHECK(Strings(step->containable) == std::vector<std::string>{"Small", "*"});
    // The containable list is what makes a type a container here. Small has no such list.
    CHECK(step->IsContainer());
    REQUIRE(step->dropSites.Number() == 2);
    vkDropSite* top = step->FindDropSite("Top");
    REQUIRE(top == Nth<vkDropSite>(step->dropSites, 0));
    CHECK(Text(top->GetAnnotationName()) == "Flag");
    CHECK(Text(top->GetSymbolName()) == "Flag symbol");
    CHECK(Text(top->GetLibraryName()) == "Marks");
    CHECK(Text(top->GetColour()) == "RED");
    CHECK(top->GetWidth() == doctest::Approx(20.5));
    CHECK(top->GetHeight() == doctest::Approx(30.0));
    CHECK(top->GetAttachmentMode() == 1);
    CHECK(top->GetSpaceAttachments() == 0);
    // The constraints are plain integers kept in the data pointers of the list nodes, not pointers
    // to objects, hence the cast in the next check. Nth counts from 0, so Nth(1) is the 7 of [3,
    // 7].
    REQUIRE(top->GetConstraints().Number() == 2);
    CHECK((intptr_t)top->GetConstraints().Nth(1)->Data() == 7);
    // An empty string stays an empty string.
    vkDropSite* left = step->FindDropSite("Left");
    CHECK(Text(left->GetAnnotationName()) == "");
    CHECK(step->FindDropSite("Right") == nullptr);
    // An unknown or null name gives null here, unlike FindArcImage, which falls back on the first
    // image.
    CHECK(step->FindDropSite(nullptr) == nullptr);

    // The arc type.
    REQUIRE(definition.arcDefinitions.Number() == 1);
    vkArcDefinition* next = definition.FindArcDefinition("Next");
    REQUIRE(next != nullptr);
    CHECK(next->segmentable == 0);
    // The lists are kept at their own lengths, three targets and two sources. The third target has
    // no partner but is still read and not cut off.
    CHECK(Strings(next->canConnectTo) == std::vector<std::string>{"Small", "*", "Big \"Step\" \\ 1"});
    CHECK(Strings(next->canConnectFrom) == std::vector<std::string>{"*", "Small"});
    CHECK(Text(next->GetJunctionSymbol()) == "Dot");
    CHECK(Text(next->GetJunctionLibrary()) == "Junctions");
    CHECK(std::vector<int>{next->junctionUseTwoWay, next->junctionAttachmentInput, next->junctionAttachmentOne,
                           next->junctionAttachmentTwo1, next->junctionAttachmentTwo2, next->junctionAttachmentThree,
                           next->junctionAutoDogleg} == std::vector<int>{1, 1, 2, 3, 4, 5, 0});
    CHECK(next->junctionWidth == doctest::Approx(12.5));
    CHECK(next->junctionHeight == doctest::Approx(14.0));
    REQUIRE(next->arcImages.Number() == 2);
    // An image's entries are its name, then library, symbol and colour for the start, the end and
    // the middle, then line colour, line style, width and four flags.
    vkArcImage* plain = Nth<vkArcImage>(next->arcImages, 0);
    CHECK(plain->GetArcDefinition() == next);
    CHECK(Text(plain->GetName()) == "Plain");
    CHECK(Text(plain->GetStartSymbol()) == "Dot end");
    CHECK(Text(plain->GetStartColour()) == "RED");
    CHECK(Text(plain->GetEndSymbol()) == "Arrow");
    // Text shows a missing string as "(none)". An empty library in an arc image reads back as
    // missing, whereas the empty annotation name of the drop site above stayed an empty string.
    CHECK(Text(plain->GetMiddleLibrary()) == "(none)");
    CHECK(Text(plain->GetLineColour()) == "GREEN");
    CHECK(Text(plain->GetLineStyle()) == "Long Dash");
    CHECK(std::vector<int>{plain->GetLineWidth(), plain->GetSpline(), plain->GetAnnotationsDivisible(),
                           plain->GetUseSplineIfReflexive(), plain->GetDisplayOnPalette()} ==
          std::vector<int>{2, 1, 1, 1, 0});
    REQUIRE(plain->GetAnnotations().Number() == 2);
    // The properties are matched to images by number: annotation_properties1 goes with arc_image1.
    // Arrow has the position 1, which is the end, so the search at the start below finds nothing.
    vkArcImageAnnotation* arrow = plain->FindAnnotation(vkARC_END, "Arrow");
    REQUIRE(arrow != nullptr);
    CHECK(Text(arrow->GetLogicalName()) == "Forward");
    CHECK(arrow->IsMandatory() == 1);
    CHECK(plain->FindAnnotation(vkARC_START, "Arrow") == nullptr);
    // Dot has its own name as logical name and sits at position 0, the start. A search by name at
    // any end and one by logical name at the start must therefore meet in the same object.
    CHECK(plain->FindAnnotation(vkARC_ANY_END, "Dot") == plain->FindAnnotationByLogicalName(vkARC_START, "Dot"));
    CHECK(Text(plain->GetAnnotationLogicalName(vkARC_END, "Arrow")) == "Forward");
    vkArcImage* fancy = Nth<vkArcImage>(next->arcImages, 1);
    CHECK(next->FindArcImage("Fancy") == fancy);
    // Names are matched by case, so "fancy" is unknown and gives the first image, not the second.
    CHECK(next->FindArcImage("fancy") == plain);
    CHECK(next->FindArcImage(nullptr) == plain);
    CHECK(Text(fancy->GetStartLibrary()) == "(none)");
    CHECK(Text(fancy->GetMiddleSymbol()) == "Cross");
    CHECK(fancy->GetAnnotations().Number() == 0);
    // The type keeps the older keys it was given, and never writes them.
    CHECK(Text(next->arrowType) == "Both");
    CHECK(next->width == 3);

    // Written, read and written again: the same bytes.
    std::string first = dir + "\\first.def";
    REQUIRE(WriteDefinitionFile(&definition, first.c_str()));
    vkDiagramDefinition again;
    // ReadInto takes a name inside the test's directory, while WriteDefinitionFile needs the full
    // path.
    REQUIRE(ReadInto(again, "first.def") == 1);
    std::string second = dir + "\\second.def";
    REQUIRE(WriteDefinitionFile(&again, second.c_str()));
    std::string written = morvatest::ReadFile(first);
    // Anything that the writer puts out and the reader loses or alters would make the second file
    // differ from the first.
    CHECK(written == morvatest::ReadFile(second));
    CHECK(boxes.seen.empty());

    // The fixture says 2.5. The version in the file read is not carried over to the file written.
    CHECK(written.find("morva_version = 1.87") != std::string::npos);
    // The older keys are looked for with the line break and indent before them and the equals sign
    // after. Without these, "width" would also be found inside default_width, outline_width and
    // junction_width.
    for (std::string key : {"image_type", "attribute_for_label", "resize_to_contents", "arrow_type", "line_style",
                            "width"}) {
        CAPTURE(key);
        CHECK(written.find("\n  " + key + " =") == std::string::npos);
    }
    CHECK(written.find("force_top_level_arcs = 1") != std::string::npos);
    // The second node type has the defaults: no forced arcs, no containment, its one region.
    size_t small = written.find("node_definition(type = \"Small\"");
    REQUIRE(small != std::string::npos);
    // Cuts out the text of this one clause, up to the ")." that closes it. The searches for
    // missing keys below would otherwise find those keys in the clauses of the other types.
    std::string smallClause = written.substr(small, written.find(").", small) - small);
    CHECK(smallClause.find("force_top_level_arcs") == std::string::npos);
    CHECK(smallClause.find("containable") == std::string::npos);
    CHECK(smallClause.find("attributes") == std::string::npos);
    // The region was not in the file. A node type read without regions gets one named "0" that
    // shows %1 in 10-point black text.
    CHECK(smallClause.find("region1 = [\"0\", \"%1\", 3, 10, 74, 90, 90, \"BLACK\"]") != std::string::npos);
    CHECK(smallClause.find("region2") == std::string::npos);
    CHECK(smallClause.find("library_name = \"Standard\"") != std::string::npos);
    CHECK(smallClause.find("symbol_name = \"Rectangle\"") != std::string::npos);
    // Annotation properties are written for every image, also when empty.
    CHECK(written.find("annotation_properties2 = []") != std::string::npos);
}

TEST_CASE_FIXTURE(FileTests, "a new diagram type writes its empty lists and the defaults of its types")
{
    vkDiagramDefinition definition;
    definition.SetName("Plain");
    // A null category leaves the key out altogether: in the header expected below, morva_version
    // follows the type directly.
    definition.SetCategory(nullptr);
    vkNodeDefinition* node = new vkNodeDefinition(&definition);
    node->SetTypeName("Box");
    // A region without a font, as stored files have it.
    vkRegionDefinition* region = new vkRegionDefinition;
    // The writer must not rely on a font being there. Without one it puts out size 10, family 70,
    // style 70 and weight 90, and a missing text colour becomes BLACK.
    region->font = nullptr;
    region->SetTextColour(nullptr);
    node->AddRegion(region);
    definition.AddNodeDefinition(node);
    vkArcDefinition* arc = new vkArcDefinition(&definition);
    arc->SetTypeName("Link");
    definition.AddArcDefinition(arc);

    std::string path = dir + "\\plain.def";
    REQUIRE(WriteDefinitionFile(&definition, path.c_str()));
    std::string written = morvatest::ReadFile(path);
    // rfind with position 0 can match only at the very start, so this asks whether the file begins
    // with the header. Lines end in \r\n, and a blank line closes the clause.
    CHECK(written.rfind("diagram_definition(type = \"Plain\",\r\n"
                        "  morva_version = 1.87,\r\n"
                        "  custom_menu_strings = [],\r\n"
                        "  show_toolbar = 1,\r\n"
                        "  show_palette = 1,\r\n"
                        "  show_layout_menu = 1,\r\n"
                        "  show_hyperlinks_menu = 1,\r\n"
                        "  show_help_menu = 1,\r\n"
                        "  show_edit_menu = 1,\r\n"
                        "  show_file_menu = 1).\r\n\r\n",
                        0) == 0);
    CHECK(written.find("region1 = [\"\", \"%1\", 3, 10, 70, 70, 90, \"BLACK\"]") != std::string::npos);
    // The two connection lists differ when empty: the targets are still written as [], while the
    // sources are left out. A reader has to cope with one key present without the other.
    CHECK(written.find("can_connect_to = []") != std::string::npos);
    CHECK(written.find("can_connect_from") == std::string::npos);
    CHECK(written.find("force_top_level_arcs") == std::string::npos);
    // An arc type made in code has no images until some are added, so no numbered image key
    // appears.
    CHECK(written.find("arc_image1") == std::string::npos);
    CHECK(written.find("colour = \"WHITE\"") != std::string::npos);
    CHECK(written.find("colour = \"BLACK\"") != std::string::npos);
    // Searching for the start of the number leaves open how the digits after it are written.
    CHECK(written.find("default_width = 100") != std::string::npos);
    CHECK(written.find("junction_width = 20") != std::string::npos);
    CHECK(written.find("junction_symbol") == std::string::npos);
    // A node type made in code has no symbol library, so the key is left out. The type Small, read
    // from a file without the key, was written with Standard.
    CHECK(written.find("library_name") == std::string::npos);
    // A definition that has just been written does not count as modified.
    CHECK(definition.modified == 0);
}

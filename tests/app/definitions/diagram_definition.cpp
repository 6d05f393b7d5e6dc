// Diagram definitions as objects: their defaults, the in-use test, deleting types, the annotation
// table built from symbols, the "Definition options" dialog, and their place in definition lists.
#include "definitions_fixture.h"

#include "app/cards/HelpForm.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "controls/qzCheckBox.h"
#include "shapes/ArrowHead.h"
#include "shapes/LineObject.h"
#include "windows/qzWindowPeer.h"

using namespace deftests;

namespace {

// Builds diagram types in memory or from small files and checks how they behave alongside the
// program's global state: the card index, the global definition list, the symbol librarian and the
// hook that links cards to definitions. The annotation case follows the longest path: symbols go
// into the librarian, a read resolves them and fills the table, and deleting a type fills it anew.
// The dialog case drives a real window through its peer and its button messages. What a case puts
// into a global is taken out by the case itself or by the destructors.
struct DiagramTests : Fixture {
    DiagramTests() : Fixture("definitions-diagram") {}
    // Runs before the fixture's own destructor, so the librarian and its shapes go while the
    // graphics set up by the fixture still exist. It runs after every case, including those that
    // never start a librarian.
    ~DiagramTests() { EndSymbolLibrarian(); }
};

// Makes a line shape with one arrowhead for each name. The arrowheads have the same kind, position
// 1 and size 10, and differ only in name, which is what the annotation properties are matched by.
LineObject* ArcSymbol(std::initializer_list<const char*> arrows)
{
    auto* line = (LineObject*)vkSymbolLibrary::CreateShape("line");
    for (const char* name : arrows)
        line->AddArrow(ARROW_ARROW, 1, 10.0f, 0.0f, name);
    return line;
}

std::vector<std::string> TableKeys(const vkDiagramDefinition& definition)
{
    // Collects the keys in table order, so comparisons with the result also check the order in
    // which entries were made.
    std::vector<std::string> keys;
    for (qzNode* node = definition.annotations.First(); node; node = node->Next())
        keys.push_back(node->key.string);
    return keys;
}

}  // namespace

TEST_CASE_FIXTURE(DiagramTests, "a new diagram type and its new node and arc types have their defaults")
{
    vkDiagramDefinition definition;
    CHECK(definition.GetName() == nullptr);
    CHECK(Text(definition.GetCategory()) == "No category");
    // Compares seven flags in one check. The round brackets in vector<int>(7, 1) mean seven ones;
    // braces would make a vector of the two values 7 and 1.
    CHECK(std::vector<int>{definition.showPalette, definition.showToolbar, definition.showLayoutMenu,
                           definition.showHyperlinksMenu, definition.showHelpMenu, definition.showEditMenu,
                           definition.showFileMenu} == std::vector<int>(7, 1));
    CHECK(definition.paletteX == 20);
    CHECK(definition.paletteY == 100);
    CHECK(definition.palette == nullptr);
    CHECK(std::string(definition.GetFileExtension()) == "def");
    CHECK(definition.IsCardType() == 1);

    // Made by name, as the definition list makes them.
    qzObject* made = QZ_CLASSINFO(vkDiagramDefinition)->CreateObject();
    CHECK(made->IsKindOf(QZ_CLASSINFO(vkTypeDefinition)));
    delete made;
    // The base class of node and arc types can't be created by name, so asking for one answers
    // null.
    CHECK(QZ_CLASSINFO(vkObjectDefinition)->CreateObject() == nullptr);

    // Refers to the diagram type but is not added to its lists, so it can live on the stack.
    vkNodeDefinition node(&definition);
    CHECK(node.GetTypeName() == nullptr);
    CHECK(node.attributes.Number() == 0);
    CHECK(node.regions.Number() == 0);
    CHECK(node.textSize == 10);
    CHECK(Text(node.GetFormatString()) == "%1");
    CHECK(Text(node.GetAbbreviationFormatString()) == "%1");
    CHECK(Text(node.attributeForLabel) == "name");
    CHECK(Text(node.GetImageType()) == "Rectangle");
    CHECK(Text(node.GetColour()) == "WHITE");
    // No shape is there until a symbol has been resolved, although an image type is set from the
    // start.
    CHECK(node.GetSymbolShape() == nullptr);
    CHECK(node.IsContainer() == 0);
    vkArcDefinition arc(&definition);
    CHECK(Text(arc.GetImageType()) == "Line");
    CHECK(Text(arc.GetColour()) == "BLACK");
    CHECK(arc.GetSymbolShape() == nullptr);
    // A null name is accepted, and a new arc type has no image to answer with.
    CHECK(arc.FindArcImage(nullptr) == nullptr);
    vkArcImage image(&arc);
    CHECK(Text(image.GetName()) == "Default");
    CHECK(Text(image.GetEndColour()) == "BLACK");
    CHECK(Text(image.GetLineColour()) == "BLACK");
    CHECK(Text(image.GetLineStyle()) == "Solid");
    CHECK(image.GetEndSymbol() == nullptr);
    CHECK(image.GetLineWidth() == 1);
    CHECK(image.GetDisplayOnPalette() == 1);
    vkRegionDefinition region;
    CHECK(region.font == NormalFont);
    // A region made in code starts with mode 3. One read from a list too short to give a mode has
    // 0 instead, as the reading tests expect.
    CHECK(region.formatMode == 3);
}

TEST_CASE_FIXTURE(DiagramTests, "a diagram type is in use while a diagram or expansion card of it exists")
{
    vkDiagramDefinition definition;
    definition.SetName("Flow");
    FakeDiagramCard text("Flow", vkKIND_TEXT_CARD);
    FakeDiagramCard otherType("Other", vkKIND_DIAGRAM_CARD);
    CardList.Append(&text);
    CardList.Append(&otherType);
    // One card has the right name but the wrong kind and the other the reverse, so neither counts.
    CHECK(definition.IsInUse() == 0);
    FakeDiagramCard expansion("Flow", vkKIND_EXPANSION_CARD);
    CardList.Append(&expansion);
    CHECK(definition.IsInUse() == 1);
    // Taken out before the diagram card goes in, so each kind is shown to be enough by itself.
    CardList.DeleteObject(&expansion);
    FakeDiagramCard diagram("Flow", vkKIND_DIAGRAM_CARD);
    CardList.Append(&diagram);
    CHECK(definition.IsInUse() == 1);
    CardList.Clear();

    // A card that holds the definition under the name it had before a rename.
    FakeDiagramCard renamed("Old name", vkKIND_DIAGRAM_CARD);
    CardList.Append(&renamed);
    // The lambda captures nothing and so reaches the listed type through the global list. It reads
    // the first entry without a check, so the list must be filled before IsInUse calls it.
    DiagramCardDefinitionHook = [](vkCard* card) -> vkTypeDefinition* {
        return ((FakeDiagramCard*)card)->diagramType == "Old name" ? (vkTypeDefinition*)GlobalDefinitionList.First()->Data()
                                                                   : nullptr;
    };
    vkDiagramDefinition* listed = new vkDiagramDefinition;
    listed->SetName("New name");
    // The type is not deleted here: the fixture's destructor clears the global list together with
    // its contents.
    GlobalDefinitionList.AddDefinition(listed);
    // The names "Old name" and "New name" don't match, so only the pointer from the hook can make
    // this true. The other type, Flow, is not that pointer and stays unused.
    CHECK(listed->IsInUse() == 1);
    CHECK(definition.IsInUse() == 0);
    // The hook is a global and would otherwise stay in place for later cases.
    DiagramCardDefinitionHook = nullptr;
}

TEST_CASE_FIXTURE(DiagramTests, "deleting node and arc types by name")
{
    vkDiagramDefinition definition;
    // The name A is used twice, at positions 0 and 2, to show what a delete by name does with
    // duplicates.
    for (const char* name : {"A", "B", "A"}) {
        vkNodeDefinition* node = new vkNodeDefinition(&definition);
        node->SetTypeName(name);
        definition.AddNodeDefinition(node);
        vkArcDefinition* arc = new vkArcDefinition(&definition);
        arc->SetTypeName(name);
        definition.AddArcDefinition(arc);
    }
    // Fetched before the delete, because the positions shift afterwards.
    vkNodeDefinition* secondA = Nth<vkNodeDefinition>(definition.nodeDefinitions, 2);
    definition.DeleteNodeDefinition("A");
    definition.DeleteArcDefinition("B");
    // An unknown name and a null name must leave the lists as they are.
    definition.DeleteNodeDefinition("missing");
    definition.DeleteArcDefinition(nullptr);
    CHECK(definition.nodeDefinitions.Number() == 2);
    // Only the first A was deleted, so a search by that name now reaches the second.
    CHECK(definition.FindNodeDefinition("A") == secondA);
    // The list of names is made for the caller, who has to delete it.
    qzStringList* arcs = definition.GetArcTypeNames();
    CHECK(Strings(*arcs) == std::vector<std::string>{"A", "A"});
    delete arcs;
}

TEST_CASE_FIXTURE(DiagramTests, "the annotation table holds the drop sites' symbols and the optional arrowheads")
{
    // The librarian must be running and hold its libraries before the file is read, since the read
    // looks up the symbols by library and name.
    StartSymbolLibrarian();
    auto* marks = new vkSymbolLibrary("Marks");
    // The pointer is kept to show later that the table holds a shape of its own and not this one.
    CanvasObject* flag = vkSymbolLibrary::CreateShape("rectangle");
    marks->AddSymbol("Flag", flag);
    SymbolLibrarianInstance->AddLibrary(marks);
    auto* arcs = new vkSymbolLibrary("Arcs");
    // Kept because an arrowhead is removed from this library symbol further down, after the read.
    LineObject* arrows = ArcSymbol({"Arrow", "Bar"});
    arcs->AddSymbol("Arrows", arrows);
    arcs->AddSymbol("Circle", ArcSymbol({"Circle"}));
    SymbolLibrarianInstance->AddLibrary(arcs);

    Write("t.def",
          "diagram_definition(type = \"T\").\n"
          "node_definition(type = \"N\", drop_site1 = [\"Top\", \"Flag\", \"Flag\", \"Marks\", \"RED\", 20, 30, 0, 1, []],"
          " drop_site2 = [\"Bottom\", \"Flag\", \"Flag\", \"Marks\", \"BLUE\", 5, 5, 0, 1, []],"
          " drop_site3 = [\"Lost\", \"Gone\", \"Nothing\", \"Marks\", \"RED\", 5, 5, 0, 1, []]).\n"
          "arc_definition(type = \"A\","
          " arc_image1 = [\"Whole\", \"\", \"\", \"\", \"Arcs\", \"Arrows\", \"BLACK\", \"\", \"\", \"\", \"BLACK\", "
          "\"Solid\", 1, 0, 0, 0, 1],"
          " annotation_properties1 = [[\"Arrow\", \"Ahead\", 1, 0]],"
          " arc_image2 = [\"Split\", \"Arcs\", \"Circle\", \"\", \"Arcs\", \"Arrows\", \"BLACK\", \"\", \"\", \"\", "
          "\"BLACK\", \"Solid\", 1, 0, 1, 0, 1],"
          " annotation_properties2 = [[\"Arrow\", \"Forward\", 1, 0], [\"Bar\", \"Bar\", 1, 1]]).\n"
          "arc_definition(type = \"B\","
          " arc_image1 = [\"Other\", \"\", \"\", \"\", \"Arcs\", \"Arrows\", \"BLACK\", \"\", \"\", \"\", \"BLACK\", "
          "\"Solid\", 1, 0, 1, 0, 1],"
          " annotation_properties1 = [[\"Arrow\", \"Tip\", 1, 0], [\"Bar\", \"Bar\", 1, 0]]).\n");
    Boxes boxes;
    vkDiagramDefinition definition;
    REQUIRE(ReadInto(definition, "t.def") == 1);

    // The first drop site of a name gives the entry; a symbol not found gives none. Divisible images
    // enter their optional arrowheads; the start symbol of "Split" had no properties: they are made.
    CHECK(TableKeys(definition) == std::vector<std::string>{"Flag", "Circle", "Arrow", "Bar"});
    auto* flagEntry = (vkAnnotation*)definition.annotations.Find("Flag")->Data();
    CHECK(flagEntry->kind == vkAnnotation::NODE);
    CHECK(Text(flagEntry->dropSiteName) == "Top");
    REQUIRE(flagEntry->image != nullptr);
    CHECK(flagEntry->image != flag);
    float width = 0, height = 0;
    flagEntry->image->GetBoundingBoxMax(&width, &height);
    // 20 is the width given by the first drop site; the second asks for 5 and is not used.
    CHECK(width == doctest::Approx(20.0));
    auto* arrowEntry = (vkAnnotation*)definition.annotations.Find("Arrow")->Data();
    CHECK(arrowEntry->kind == vkAnnotation::ARC);
    CHECK(arrowEntry->definition == definition.FindArcDefinition("A"));
    // Later images add their logical names to the existing entry, while its definition stays the
    // first one, A. "Ahead" is missing because its image, Whole, is not divisible.
    CHECK(Strings(arrowEntry->logicalNames) == std::vector<std::string>{"Forward", "Tip"});
    REQUIRE(arrowEntry->image->IsKindOf(QZ_CLASSINFO(LineObject)));
    auto* sample = (LineObject*)arrowEntry->image;
    // The library symbol has two arrowheads, but the sample for this entry shows just the one it
    // stands for.
    CHECK(sample->GetArrows().Number() == 1);
    CHECK(sample->FindArrowHead(1, "Arrow") != nullptr);
    auto* barEntry = (vkAnnotation*)definition.annotations.Find("Bar")->Data();
    CHECK(barEntry->definition == definition.FindArcDefinition("B"));

    vkArcImage* split = Nth<vkArcImage>(definition.FindArcDefinition("A")->arcImages, 1);
    // The made properties use the arrowhead's own name as logical name and are not mandatory.
    vkArcImageAnnotation* made = split->FindAnnotation(vkARC_START, "Circle");
    REQUIRE(made != nullptr);
    CHECK(Text(made->GetLogicalName()) == "Circle");
    CHECK(made->IsMandatory() == 0);
    // Making the missing properties changes the type, so a mere read leaves it modified. One box
    // names the arrowhead, arc type and image, and a second asks for a save.
    CHECK(definition.modified == 1);
    CHECK(boxes.Texts() ==
          std::vector<std::string>{"Morva Warning: Could not find properties for annotation Circle\nin arc definition A, "
                                   "image Split",
                                   "Morva Warning: Your type definition T has changed, probably due to arc symbol "
                                   "editing.\nPlease save the definition."});

    // Written, properties whose arrowhead the end symbol no longer has are dropped.
    arrows->DeleteArrowHead(1, "Bar");
    std::string path = dir + "\\written.def";
    REQUIRE(WriteDefinitionFile(&definition, path.c_str()));
    std::string written = morvatest::ReadFile(path);
    CHECK(written.find("annotation_properties2 = [[\"Arrow\", \"Forward\", 1, 0], [\"Circle\", \"Circle\", 0, 0]]") !=
          std::string::npos);
    // Both arc types use the edited symbol at their end, so Bar's properties disappear from each
    // of them.
    CHECK(written.find("[\"Bar\"") == std::string::npos);

    // The passes run again after a type is deleted.
    definition.DeleteArcDefinition("A");
    // Circle was used by A alone. Arrow remains through B, but Bar does not, since its arrowhead
    // was removed from the symbol above.
    CHECK(TableKeys(definition) == std::vector<std::string>{"Flag", "Arrow"});
    definition.DeleteNodeDefinition("N");
    CHECK(TableKeys(definition) == std::vector<std::string>{"Arrow"});
}

TEST_CASE_FIXTURE(DiagramTests, "the Definition options dialog stores its check boxes on OK only")
{
    vkDiagramDefinition definition;
    std::vector<std::string> labels;
    // Captured by reference, so one answerer serves both openings of the dialog and presses a
    // different button each time.
    bool pressOk = false;
    morvatest::DialogAnswerer answerer([&](HWND dialog) {
        qzWindowPeer* peer = qzFindPeer(dialog);
        REQUIRE(peer != nullptr);
        auto* box = (vkPropertyDialog*)peer->GetWindow();
        labels.clear();
        for (qzNode* node = box->GetForm()->formItems.First(); node; node = node->Next()) {
            auto* item = (qzFormItem*)node->Data();
            // Items without a label are passed over, as a std::string must not be made from a null
            // pointer.
            if (!item->label)
                continue;
            labels.push_back(item->label);
            // Every box but "Show toolbar" turned off.
            if (std::string(item->label) != "Show toolbar")
                ((qzCheckBox*)item->control)->SetValue(FALSE);
        }
        HWND button = morvatest::DialogAnswerer::FindButton(dialog, pressOk ? "OK" : "Cancel");
        // Sends the message a click would cause: control id in the low word, BN_CLICKED in the
        // high word, and the button's handle as the second parameter.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
    });
    definition.EditOptions(nullptr);
    morvatest::Pump();
    CHECK(labels == std::vector<std::string>{"Show palette", "Show toolbar", "Show file menu", "Show edit menu",
                                             "Show layout menu", "Show hyperlinks menu", "Show help menu"});
    CHECK(answerer.Seen().at(0).caption == "Definition options");
    // The answerer turned six boxes off before pressing Cancel, yet all seven flags must still be
    // 1.
    CHECK(std::vector<int>{definition.showPalette, definition.showToolbar, definition.showLayoutMenu,
                           definition.showHyperlinksMenu, definition.showHelpMenu, definition.showEditMenu,
                           definition.showFileMenu} == std::vector<int>(7, 1));
    // Marked modified, even when cancelled.
    CHECK(definition.modified == 1);

    pressOk = true;
    definition.EditOptions(nullptr);
    morvatest::Pump();
    // The flags are listed in a different order from the labels, but showToolbar is second in
    // both, so the single 1 is the box that was left on.
    CHECK(std::vector<int>{definition.showPalette, definition.showToolbar, definition.showLayoutMenu,
                           definition.showHyperlinksMenu, definition.showHelpMenu, definition.showEditMenu,
                           definition.showFileMenu} == std::vector<int>{0, 1, 0, 0, 0, 0, 0});
    // Carries out the deletions the application has put off, before the answerer and the
    // definition go out of scope.
    library.app.DeletePendingObjects();
}

TEST_CASE_FIXTURE(DiagramTests, "a definition list loads diagram types by class name")
{
    Write("flow.def", "diagram_definition(type = \"Flow\", category = \"Charts\").\nnode_definition(type = \"N\").\n");
    // The clause name in the list chooses the class to create, and the file inside it is a bare
    // name, found in the scratch folder through the search path.
    std::string list = Write("types.def", "definitions(morva_version = 1.87).\n"
                                          "diagram_definition(file = \"flow.def\").\n");
    Boxes boxes;
    CHECK(GlobalDefinitionList.LoadList(list.c_str()) == 1);
    CHECK(boxes.seen.empty());
    // The search takes the class as well as the name. The type found belongs to the global list,
    // so it is not deleted here.
    auto* flow = (vkDiagramDefinition*)GlobalDefinitionList.FindDefinition("Flow", QZ_CLASSINFO(vkDiagramDefinition));
    REQUIRE(flow != nullptr);
    CHECK(Text(flow->GetCategory()) == "Charts");
    CHECK(flow->FindNodeDefinition("N") != nullptr);
    // Loading through a list also adds the handler table under the type's name, as a direct read
    // does.
    CHECK(FindEventHandlerTable("Flow") != nullptr);
}

// Node and arc types on real symbols: the Symbol Librarian with a library "Fixture" of node,
// junction and arc symbols, and a ".def" file whose types name them.
//
//   "Box"      rectangle 40 x 20 with the regions "Name" and "Notes"
//   "Holder"   container: a composite whose body is a rectangle with the region "Title", then a
//              division
//   "Spot"     drawn picture of two operations (the junction symbol)
//   "Group"    composite (a junction symbol of the wrong kind)
//   "PQR"      arc symbol: arrowheads p, q, r at its end
//   "P"        arc symbol: arrowhead p
//   "Mid"      arc symbol: arrowhead m
#ifndef MORVA_TESTS_APP_DEFINITIONS_TYPE_SYMBOLS_H
#define MORVA_TESTS_APP_DEFINITIONS_TYPE_SYMBOLS_H

#include "definitions_fixture.h"

#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "graphics/qzBrush.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ArrowHead.h"
#include "shapes/CompositeObject.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "windows/qzFrame.h"

#include <functional>

namespace deftests {

inline CanvasObject* MakeShape(const char* type)
{
    CanvasObject* shape = vkSymbolLibrary::CreateShape(type);
    REQUIRE(shape != nullptr);
    return shape;
}

// The shape's regions replaced by named ones.
inline void NameRegions(CanvasObject* shape, std::initializer_list<const char*> names)
{
    shape->ClearRegions();
    for (const char* name : names) {
        ObjectRegion* region = new ObjectRegion;
        region->SetName(name);
        shape->AddRegion(region);
    }
}

inline LineObject* ArcSymbolOf(std::initializer_list<const char*> arrows)
{
    auto* line = (LineObject*)MakeShape("line");
    for (const char* name : arrows)
        line->AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10.0f, 0.0f, name);
    return line;
}

// A drawn shape whose picture has the number of operations, drawn in a 10 x 10 box.
inline DrawnObject* DrawnOf(int operations)
{
    auto* drawn = (DrawnObject*)MakeShape("drawn");
    DrawnMetaFile& picture = drawn->GetMetaFile();
    for (int i = 0; i < operations; i++)
        picture.AddOp(new OpDraw(DRAWOP_DRAW_LINE, -5.0f, -5.0f, 5.0f, 5.0f));
    picture.SetExtent(10.0f, 10.0f);
    drawn->SetSize(10.0f, 10.0f);
    return drawn;
}

// A type editor opens with its canvas, canvasHeight high, below the panel and as wide, the frame
// fitted around both.
inline void CheckCanvasBelowPanel(qzFrame* frame, qzWindow* panel, qzWindow* canvas, int canvasHeight)
{
    int panelWidth = 0, panelHeight = 0, canvasWidth = 0, height = 0, frameWidth = 0, frameHeight = 0;
    panel->GetSize(&panelWidth, &panelHeight);
    canvas->GetClientSize(&canvasWidth, &height);
    frame->GetClientSize(&frameWidth, &frameHeight);
    CHECK(height == canvasHeight);
    CHECK(canvasWidth == panelWidth);
    CHECK(frameWidth == panelWidth);
    CHECK(frameHeight == panelHeight + canvasHeight);
}

inline vkSymbolLibrary* MakeFixtureLibrary()
{
    auto* library = new vkSymbolLibrary("Fixture");
    CanvasObject* box = MakeShape("rectangle");
    box->SetSize(40.0f, 20.0f);
    NameRegions(box, {"Name", "Notes"});
    library->AddSymbol("Box", box);

    auto* holder = (CompositeObject*)MakeShape("composite");
    CanvasObject* body = MakeShape("rectangle");
    body->SetSize(60.0f, 40.0f);
    NameRegions(body, {"Title"});
    holder->AddChild(body);
    holder->CalculateSize();
    holder->MakeContainer();
    library->AddSymbol("Holder", holder);

    library->AddSymbol("Spot", DrawnOf(2));
    auto* group = (CompositeObject*)MakeShape("composite");
    group->AddChild(MakeShape("rectangle"));
    group->CalculateSize();
    library->AddSymbol("Group", group);

    library->AddSymbol("PQR", ArcSymbolOf({"p", "q", "r"}));
    library->AddSymbol("P", ArcSymbolOf({"p"}));
    library->AddSymbol("Mid", ArcSymbolOf({"m"}));
    return library;
}

// The types of the fixture file: node types on "Box" and "Holder", and arc types whose images
// use the arc symbols.
const char* const FixtureTypes =
    "diagram_definition(type = \"Types\").\n"
    "node_definition(type = \"Plain\", library_name = \"Fixture\", symbol_name = \"Box\","
    " default_width = 80.0, default_height = 30.0, outline_colour = \"RED\", outline_width = 2,"
    " outline_style = 101, colour = \"BLUE\", fill_style = 111, use_attachments = 1, space_attachments = 0,"
    " region1 = [\"Name\", \"%1\", 1, 14, 74, 90, 92, \"GREEN\"], region2 = [\"Notes\", \"\", 2, 10, 74, 90, 90, \"BLUE\"]).\n"
    "node_definition(type = \"Holder\", library_name = \"Fixture\", symbol_name = \"Holder\","
    " default_width = 120.0, default_height = 90.0, outline_colour = \"GREEN\", colour = \"CYAN\","
    " region1 = [\"Title\", \"%1\", 3, 12, 74, 90, 90, \"RED\"], containable = [\"Plain\", \"*\"]).\n"
    "arc_definition(type = \"Flow\", can_connect_from = [\"Plain\"], can_connect_to = [\"*\"],"
    " junction_library = \"Fixture\", junction_symbol = \"Spot\", junction_width = 16.0, junction_height = 12.0,"
    " arc_image1 = [\"Both\", \"Fixture\", \"PQR\", \"BLACK\", \"Fixture\", \"PQR\", \"BLACK\", \"Fixture\", \"Mid\","
    " \"BLACK\", \"RED\", \"Dot\", 3, 1, 1, 0, 1],"
    " annotation_properties1 = [[\"p\", \"first\", 0, 0], [\"q\", \"second\", 0, 1], [\"r\", \"third\", 0, 0],"
    " [\"p\", \"first\", 1, 0], [\"q\", \"second\", 1, 0], [\"r\", \"third\", 1, 0], [\"m\", \"centre\", 2, 0]],"
    " arc_image2 = [\"Plain end\", \"\", \"\", \"BLACK\", \"Fixture\", \"P\", \"BLACK\", \"\", \"\", \"BLACK\","
    " \"NO SUCH COLOUR\", \"Solid\", 1, 0, 0, 0, 1],"
    " region1 = [\"Start\", \"\", 7, 8, 74, 90, 90, \"BLACK\"], region2 = [\"Middle\", \"%1\", 7, 16, 74, 90, 92, \"RED\"],"
    " region3 = [\"End\", \"\", 7, 8, 74, 90, 90, \"BLACK\"]).\n";

// The fixture: the librarian with the library, and the types read from the file.
struct TypeSymbols : Fixture {
    vkDiagramDefinition definition;
    vkSymbolLibrary* symbols = nullptr;
    // Several test programs of this folder run this fixture at once: each takes a folder of its
    // own, so one does not delete or rewrite the type file another is reading.
    TypeSymbols() : Fixture(("definitions-types-" + std::to_string(GetCurrentProcessId())).c_str())
    {
        StartSymbolLibrarian();
        symbols = MakeFixtureLibrary();
        SymbolLibrarianInstance->AddLibrary(symbols);
        Write("types.def", FixtureTypes);
        REQUIRE(ReadInto(definition, "types.def") == 1);
        definition.modified = 0;
    }
    ~TypeSymbols()
    {
        EndSymbolLibrarian();
        morvatest::RemoveTree(dir);
    }
    vkNodeDefinition* Node(const char* name) { return definition.FindNodeDefinition(name); }
    vkArcDefinition* Arc(const char* name) { return definition.FindArcDefinition(name); }
    // A copy of a symbol's shape, as a new image gets.
    CanvasObject* CopyOf(const char* symbol)
    {
        vkSymbol* found = symbols->FindSymbol(symbol);
        REQUIRE(found != nullptr);
        return found->GetShape()->CreateNewCopy(nullptr);
    }
};

// The names of a line's arrowheads at the position, in list order.
inline std::vector<std::string> ArrowNames(LineObject* line, int position)
{
    std::vector<std::string> names;
    for (qzNode* node = line->GetArrows().First(); node; node = node->Next()) {
        auto* arrow = (ArrowHead*)node->Data();
        if (arrow->GetPosition() == position)
            names.push_back(arrow->GetName() ? arrow->GetName() : "");
    }
    return names;
}

// A symbol that cannot be resolved, and the error it gives.
struct Unresolved {
    const char* library;
    const char* symbol;
    bool librarian;  // false: there is no Symbol Librarian
    const char* message;
};

// The boxes the action shows while the row's names are set (by the setter) and, when the row
// says so, no librarian is there.
inline std::vector<std::string> ErrorsOf(const Unresolved& row, const std::function<void(const char*, const char*)>& set,
                                         const std::function<void()>& action)
{
    set(row.library, row.symbol);
    vkSymbolLibrarian* librarian = SymbolLibrarianInstance;
    if (!row.librarian)
        SymbolLibrarianInstance = nullptr;
    Boxes boxes;
    action();
    SymbolLibrarianInstance = librarian;
    return boxes.Texts();
}

// Deletes a shape with its descendants, the children first.
inline void DeleteTree(CanvasObject* shape)
{
    while (qzNode* node = shape->GetChildren().First()) {
        auto* child = (CanvasObject*)node->Data();
        shape->GetChildren().DeleteNode(node);
        child->SetParent(nullptr);
        DeleteTree(child);
    }
    delete shape;
}

}  // namespace deftests

#endif

// Symbol library files: a library of every kind of symbol written, read and written again, the
// order and contents of its clauses, and the window geometry keys in WIN.INI.
#include "symbol_fixture.h"

#include "app/cards/MorvaGlobals.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "shapes/ArrowHead.h"
#include "shapes/DrawOp.h"
#include "shapes/ObjectConstraint.h"
#include "shapes/ObjectRegion.h"
#include "support/win_ini_guard.h"

#include <cstring>
#include <memory>

using namespace symboltest;

namespace {

CanvasObject* Make(const char* type)
{
    CanvasObject* shape = vkSymbolLibrary::CreateShape(type);
    REQUIRE(shape != nullptr);
    return shape;
}

// A small Windows bitmap in the folder; its path.
std::string WriteBitmap(const std::string& dir)
{
    std::string path = dir + "\\picture.bmp";
    qzBitmap bitmap(8, 6);
    REQUIRE(qzSaveBitmap(path.c_str(), &bitmap));
    return path;
}

// Every kind the file holds: a composite of two parts with a constraint, a divided rectangle, a
// diamond, a text shape with a drop-site name, a bitmap and a line with a drawn arrowhead.
vkSymbolLibrary* FixtureLibrary(const std::string& bitmapPath)
{
    vkSymbolLibrary* library = new vkSymbolLibrary("Fixture");

    CompositeObject* group = (CompositeObject*)Make("composite");
    CanvasObject* top = Make("rectangle");
    top->SetSize(40.0f, 20.0f);
    CanvasObject* bottom = Make("ellipse");
    bottom->SetSize(30.0f, 10.0f);
    group->AddChild(top);
    group->AddChild(bottom);
    group->AddConstraint(7, top, bottom);  // below
    group->Recompute();
    group->CalculateSize();
    library->AddSymbol("Group", group);

    DividedObject* divided = (DividedObject*)Make("divided");
    for (float proportion : {0.25f, 0.75f}) {
        ObjectRegion* region = new ObjectRegion;
        region->SetProportions(0.0f, proportion);
        divided->AddRegion(region);
    }
    divided->SetSize(50.0f, 60.0f);
    divided->NameRegions("");
    library->AddSymbol("Divided", divided);

    vkDiamondShape* diamond = new vkDiamondShape(60.0f, 30.0f);
    diamond->SetClientData(new vkImageRecord(vkIMAGE_NODE, diamond, nullptr));
    library->AddSymbol("Diamond", diamond);

    CanvasObject* text = Make("text");
    text->SetSize(60.0f, 30.0f);
    library->AddSymbol("Label", text);
    RecordOf(text)->SetDropName("Top site");

    BitmapObject* picture = (BitmapObject*)Make("bitmap");
    picture->SetFilename(bitmapPath.c_str());
    library->AddSymbol("Picture", picture);

    LineObject* line = (LineObject*)Make("line");
    DrawnMetaFile* drawing = new DrawnMetaFile;
    drawing->AddOp(new OpDraw(DRAWOP_DRAW_LINE, 0.0f, 0.0f, 10.0f, 5.0f));
    drawing->AddOp(new OpDraw(DRAWOP_DRAW_ELLIPSE, 2.0f, 1.0f, 4.0f, 3.0f));
    drawing->SetExtent(10.0f, 5.0f);
    line->AddArrow(ARROW_METAFILE, ARROW_POSITION_END, 10.0f, 0.0f, "Drawn head", drawing, -1);
    library->AddSymbol("Arrow", line);
    return library;
}

struct Clause {
    std::string functor;
    PrologTerm* term;
};

// The clauses of a file, in order; the database keeps them.
std::vector<Clause> ClausesOf(PrologDatabase& database, const std::string& path)
{
    REQUIRE(database.Read(path.c_str()));
    std::vector<Clause> clauses;
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* term = (PrologTerm*)node->Data();
        clauses.push_back({term->Functor(), term});
    }
    return clauses;
}

std::string Text(PrologTerm* clause, const char* name)
{
    char* text = nullptr;
    clause->GetAttributeValue(name, text);
    std::string value = text ? text : "(none)";
    delete[] text;
    return value;
}

long Integer(PrologTerm* clause, const char* name)
{
    long value = -1;
    clause->GetAttributeValue(name, value);
    return value;
}

// The first "type" the shape writes.
std::string FirstType(CanvasObject* shape)
{
    PrologTerm* clause = new PrologTerm(shape->GetFunctor());
    PrologTermWriter writer(clause);
    shape->WritePrologAttributes(&writer);
    std::string type = Text(clause, "type");
    delete clause;
    return type;
}

vkSymbolLibrary* ReadLibrary(const std::string& path)
{
    vkSymbolLibrary* library = new vkSymbolLibrary;
    library->SetFileName(path.c_str());
    CHECK(library->ReadDefinition(nullptr) == 1);
    return library;
}

std::vector<std::string> SymbolNames(vkSymbolLibrary* library)
{
    std::vector<std::string> names;
    for (qzNode* node = library->GetSymbols().First(); node; node = node->Next())
        names.push_back(((vkSymbol*)node->Data())->GetName());
    return names;
}

}  // namespace

TEST_CASE_FIXTURE(SymbolRun, "a library of every kind of symbol reads back as written, and writes the same bytes")
{
    Boxes boxes;
    std::string dir = morvatest::ScratchDir("symbol_library_round_trip");
    vkSymbolLibrary* built = FixtureLibrary(WriteBitmap(dir));
    CHECK(built->modified == 1);
    // Ids read from the file are never given out again.
    vkSymbol* group = built->FindSymbol("Group");
    REQUIRE(group != nullptr);
    const long highId = qzGetCurrentId() + 100000;
    group->GetShape()->SetId(highId);

    std::string first = dir + "\\first.slb", second = dir + "\\second.slb", third = dir + "\\third.slb";
    REQUIRE(WriteDefinitionFile(built, first.c_str()));
    vkSymbolLibrary* read = ReadLibrary(first);
    CHECK(qzGetCurrentId() > highId);
    CHECK(read->modified == 0);
    CHECK(std::string(read->GetName()) == "Fixture");
    CHECK(SymbolNames(read) == SymbolNames(built));
    // Read, the library settles (sizes taken from the parts and the picture, parts fixed in
    // place); from then on a write and a read change nothing.
    REQUIRE(WriteDefinitionFile(read, second.c_str()));
    vkSymbolLibrary* again = ReadLibrary(second);
    REQUIRE(WriteDefinitionFile(again, third.c_str()));
    CHECK(morvatest::ReadFile(third) == morvatest::ReadFile(second));
    delete again;

    PrologDatabase database;
    std::vector<Clause> clauses = ClausesOf(database, first);
    REQUIRE(clauses.size() >= 3);
    CHECK(clauses[0].functor == "symbol_library");
    CHECK(clauses[0].term->AttributeValue("program_version")->RealValue() == doctest::Approx(1.87));
    // The drawing of the arrowhead comes before every image, under the arrowhead's id.
    CHECK(clauses[1].functor == "metafile");
    ArrowHead* arrow = (ArrowHead*)((LineObject*)built->FindSymbol("Arrow")->GetShape())->GetArrows().First()->Data();
    CHECK(Integer(clauses[1].term, "id") == arrow->GetId());
    // The composite's clause, then its two parts; only the composite names the symbol.
    CHECK(clauses[2].functor == "node_image");
    CHECK(Text(clauses[2].term, "type") == "composite");
    CHECK(Text(clauses[2].term, "symbol_name") == "Group");
    CHECK(Integer(clauses[2].term, "id") == highId);
    PrologTerm* children = clauses[2].term->AttributeValue("children");
    REQUIRE(children != nullptr);
    CHECK(children->Number() == 2);
    for (int part = 3; part <= 4; part++) {
        CAPTURE(part);
        CHECK(Integer(clauses[part].term, "parent") == highId);
        CHECK(Integer(clauses[part].term, "id") != 0);
        CHECK(children->Nth(part - 3)->IntegerValue() == Integer(clauses[part].term, "id"));
        CHECK(Text(clauses[part].term, "symbol_name") == "(none)");
        CHECK(Text(clauses[part].term, "image_name") == "(none)");
    }
    for (const Clause& clause : clauses) {
        if (Text(clause.term, "symbol_name") != "Diamond")
            continue;
        // "type" twice, "diamond" first; the first occurrence is the one read.
        std::ostringstream written;
        clause.term->WriteClause(written);
        std::string text = written.str();
        size_t diamond = text.find("type = \"diamond\"");
        size_t polygon = text.find("type = \"polygon\"");
        CHECK(diamond != std::string::npos);
        CHECK(polygon != std::string::npos);
        CHECK(diamond < polygon);
    }
    CHECK(clauses.back().functor == "arc_image");
    CHECK(Text(clauses.back().term, "symbol_name") == "Arrow");

    // What was read: the shapes and what hangs on them.
    CompositeObject* readGroup = (CompositeObject*)read->FindSymbol("Group")->GetShape();
    CHECK(readGroup->GetChildren().Number() == 2);
    CHECK(readGroup->GetConstraints().Number() == 1);
    CanvasObject* part = (CanvasObject*)readGroup->GetChildren().First()->Data();
    CHECK_FALSE(part->IsDraggable());
    CHECK(GetImageRecord(part) == RecordOf(readGroup));
    vkImageRecord* topRecord = RecordOf(readGroup);
    CHECK(topRecord->mode == vkIMAGE_MODE_SYMBOL);
    CHECK(topRecord->symbol == read->FindSymbol("Group"));
    CHECK(std::string(topRecord->GetImageName()) == "Group");
    CHECK(RecordOf(part)->mode == vkIMAGE_MODE_CARD);

    CanvasObject* diamond = read->FindSymbol("Diamond")->GetShape();
    CHECK(FirstType(diamond) == "diamond");
    CHECK(((PolygonObject*)diamond)->GetPoints()->Number() == 4);
    CHECK(std::string(RecordOf(read->FindSymbol("Label")->GetShape())->GetDropName()) == "Top site");
    DividedObject* divided = (DividedObject*)read->FindSymbol("Divided")->GetShape();
    CHECK(divided->GetRegions().Number() == 2);
    BitmapObject* picture = (BitmapObject*)read->FindSymbol("Picture")->GetShape();
    REQUIRE(picture->GetBitmap() != nullptr);
    CHECK(picture->GetBitmap()->Ok());
    CHECK(picture->GetDeleteBitmap());

    LineObject* readLine = (LineObject*)read->FindSymbol("Arrow")->GetShape();
    REQUIRE(readLine->GetArrows().Number() == 1);
    ArrowHead* readArrow = (ArrowHead*)readLine->GetArrows().First()->Data();
    CHECK(readArrow->GetId() == arrow->GetId());
    REQUIRE(readArrow->GetMetaFile() != nullptr);
    CHECK(readArrow->GetMetaFile()->GetOps().Number() == 2);
    CHECK(readLine->GetIgnoreArrowOffsets());

    CHECK(boxes.seen.empty());
    delete read;
    delete built;
    if (!getenv("KEEP_SCRATCH"))
        morvatest::RemoveTree(dir);
}

TEST_CASE_FIXTURE(SymbolRun, "symbols are found, added and deleted by name; a failed write says so")
{
    vkSymbolLibrary library("Mine");
    CanvasObject* shape = Make("rectangle");
    vkSymbol* symbol = library.AddSymbol("Box", shape);
    CHECK(library.FindSymbol("Box") == symbol);
    CHECK(library.FindSymbol("box") == nullptr);
    CHECK(library.GetShapeSymbol(shape) == symbol);
    CHECK(symbol->GetLibrary() == &library);
    // A renamed symbol is still listed under its first name until the library is read again.
    symbol->SetName("Crate");
    CHECK(library.FindSymbol("Box") == symbol);
    library.modified = 0;
    library.DeleteSymbol("None");
    CHECK(library.modified == 0);
    library.DeleteSymbol("Box");
    CHECK(library.modified == 1);
    CHECK(library.GetSymbols().Number() == 0);
    CHECK(library.IsUserDefined() == 1);
    CHECK(vkSymbolLibrary().IsUserDefined() == 1);
    CHECK(vkSymbolLibrary("Standard").IsUserDefined() == 0);
    CHECK(library.IsCardType() == 0);
    CHECK(std::string(library.GetFileExtension()) == "slb");

    // A stream that takes nothing: the write answers 0.
    library.AddSymbol("Again", Make("circle"));
    std::ostringstream closed;
    closed.setstate(std::ios::badbit);
    CHECK(library.WriteDefinition(closed) == 0);
    // Without a file name, or with a file that is not there, nothing is read.
    vkSymbolLibrary unnamed;
    CHECK(unnamed.ReadDefinition(nullptr) == 0);
    unnamed.SetFileName("Z:\\no\\such\\library.slb");
    CHECK(unnamed.ReadDefinition(nullptr) == 0);
}

TEST_CASE_FIXTURE(SymbolRun, "the window geometry lives in WIN.INI under the name without blanks")
{
    const char* letters = "XYWH";
    std::vector<std::unique_ptr<morvatest::WinIniGuard>> guards;
    for (const char* l = letters; *l; l++)
        guards.emplace_back(new morvatest::WinIniGuard("morva", (std::string("libraryMyShapes") + *l).c_str()));
    // A settings file of its own does not move these keys.
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    std::string settings = std::string(windows) + "\\morva.ini";
    bool hadSettings = GetFileAttributesA(settings.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!hadSettings)
        REQUIRE(morvatest::WriteFile(settings, "[morva]\n"));

    vkSymbolLibrary library("My Shapes");
    CHECK(library.x == 10);
    CHECK(library.y == 10);
    CHECK(library.width == 300);
    CHECK(library.height == 230);
    library.x = 11;
    library.y = 22;
    library.width = 333;
    library.height = 244;
    library.WriteWindowGeometry();
    CHECK(GetProfileIntA("morva", "libraryMyShapesX", -1) == 11);
    CHECK(GetProfileIntA("morva", "libraryMyShapesY", -1) == 22);
    CHECK(GetProfileIntA("morva", "libraryMyShapesW", -1) == 333);
    CHECK(GetProfileIntA("morva", "libraryMyShapesH", -1) == 244);

    vkSymbolLibrary again("My Shapes");
    guards[3]->Set(nullptr);  // a missing entry keeps the value
    again.ReadWindowGeometry();
    CHECK(again.x == 11);
    CHECK(again.width == 333);
    CHECK(again.height == 230);
    if (!hadSettings)
        DeleteFileA(settings.c_str());

    // A name longer than the key buffer is cut, and the key still ends with its letter.
    vkSymbolLibrary longName(std::string(300, 'n').c_str());
    char key[200];
    longName.GeometryKey('H', key, sizeof key);
    CHECK(std::strlen(key) == sizeof key - 1);
    CHECK(key[std::strlen(key) - 1] == 'H');
    CHECK(std::string(key, 7) == "library");
    longName.ReadWindowGeometry();
    CHECK(longName.height == 230);
}

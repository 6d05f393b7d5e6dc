// The Symbol Librarian: the built-in "Standard" library, finding libraries by name, the selected
// symbol and what the editors are told of it, and the commands of its window.
#include "librarian_fixture.h"

#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLookup.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ArrowHead.h"
#include "shapes/ObjectRegion.h"
#include "windows/qzApp.h"

#include <deque>

using namespace symboltest;

namespace {

// A definition of another kind that a library's name may clash with.
class OtherDefinition : public vkTypeDefinition
{
public:
    // Both report success without touching their argument: the tests need this definition for its
    // name alone.
    int WriteDefinition(std::ostream&) override { return 1; }
    int ReadDefinition(qzStringList*) override { return 1; }
};

// A path as the librarian stores it: forward slashes, lower case.
std::string StoredForm(std::string path)
{
    // For example, "C:\Tmp\Mine.slb" becomes "c:/tmp/mine.slb". The cast to unsigned char is
    // needed because tolower is undefined for negative values, which a plain char can hold.
    for (char& c : path)
        c = c == '\\' ? '/' : (char)tolower((unsigned char)c);
    return path;
}

// A region without a name gives an empty string, so positions in the result match region numbers
// and no null pointer reaches std::string.
std::vector<std::string> RegionNames(CanvasObject* shape)
{
    std::vector<std::string> names;
    for (int i = 0; i < shape->GetNumberOfTextRegions(); i++)
        names.push_back(shape->GetRegionName(i) ? shape->GetRegionName(i) : "");
    return names;
}

}  // namespace

// Checks what the shapes have in common in one pass over the list, then the sizes, regions and
// arrowheads that differ between them from tables.
TEST_CASE_FIXTURE(LibrarianRun, "Standard holds fifteen symbols in order, the last four of them lines")
{
    vkSymbolLibrary* standard = Standard();
    REQUIRE(standard != nullptr);
    CHECK(standard->IsUserDefined() == 0);
    CHECK(standard->GetFileName() == nullptr);
    // Names are compared exactly: a different case or a trailing space finds nothing.
    CHECK(Librarian()->FindLibrary("standard") == nullptr);
    CHECK(Librarian()->FindLibrary("Standard ") == nullptr);
    const char* expected[] = {"Rectangle", "Rounded Rectangle", "Text", "Ellipse", "Circle",
                              "Diamond", "Triangle", "Divided Rectangle", "Divided Rectangle (2)",
                              "Divided Rectangle (3)", "Divided Rectangle (4)", "No arrowhead",
                              "Normal arrowhead", "Hollow circle arrowhead", "Filled circle arrowhead"};
    // Has to stop the test on a wrong count, since the loop below uses the position to index the
    // fifteen expected names.
    REQUIRE(standard->GetSymbols().Number() == 15);
    int i = 0;
    for (qzNode* node = standard->GetSymbols().First(); node; node = node->Next(), i++) {
        vkSymbol* symbol = (vkSymbol*)node->Data();
        CAPTURE(expected[i]);
        CHECK(std::string(symbol->GetName()) == expected[i]);
        CanvasObject* shape = symbol->GetShape();
        bool isLine = shape->IsKindOf(QZ_CLASSINFO(LineObject));
        // Positions 0 to 10 are node shapes and 11 to 14 are lines; the record's kind must agree
        // with the shape's class.
        CHECK(isLine == (i >= 11));
        // The checks below read through this pointer, so a shape without a record must end the
        // test here.
        REQUIRE(RecordOf(shape) != nullptr);
        CHECK(RecordOf(shape)->kind == (isLine ? vkIMAGE_ARC : vkIMAGE_NODE));
        CHECK(RecordOf(shape)->mode == vkIMAGE_MODE_SYMBOL);
        CHECK(RecordOf(shape)->symbol == symbol);
        CHECK(shape->IsShown());
        CHECK(shape->GetCanvas() == nullptr);
    }
    CanvasObject* rectangle = standard->FindSymbol("Rectangle")->GetShape();
    CHECK(RegionNames(rectangle) == std::vector<std::string>{"0"});
    CHECK(((RectangleObject*)standard->FindSymbol("Rounded Rectangle")->GetShape())->GetCornerRadius() ==
          doctest::Approx(-0.4));
    float w, h;
    standard->FindSymbol("Circle")->GetShape()->GetOwnSize(&w, &h);
    CHECK(w == 40.0f);
    CHECK(h == 40.0f);

    struct Divided {
        const char* name;
        float corner;
        std::vector<float> proportions;
    };
    // The shares in each row add up to 1, such as 0.25 + 0.5 + 0.25. They are exact in binary
    // floating point, so they can be compared below without a tolerance.
    const Divided divided[] = {{"Divided Rectangle", 0.0f, {0.25f, 0.5f, 0.25f}},
                               {"Divided Rectangle (2)", 0.0f, {0.25f, 0.75f}},
                               {"Divided Rectangle (3)", -0.4f, {0.25f, 0.5f, 0.25f}},
                               {"Divided Rectangle (4)", -0.4f, {0.25f, 0.75f}}};
    for (const Divided& d : divided) {
        CAPTURE(d.name);
        RectangleObject* shape = (RectangleObject*)standard->FindSymbol(d.name)->GetShape();
        shape->GetOwnSize(&w, &h);
        CHECK(w == 50.0f);
        CHECK(h == 60.0f);
        CHECK(shape->GetCornerRadius() == doctest::Approx(d.corner));
        std::vector<float> proportions;
        std::vector<std::string> names, expectedNames;
        for (qzNode* node = shape->GetRegions().First(); node; node = node->Next())
        {
            // Both proportions are fetched, but the vertical one is kept, as it is the one that
            // sets how the rectangle is divided.
            float px, py;
            ((ObjectRegion*)node->Data())->GetProportions(&px, &py);
            proportions.push_back(py);
        }
        // Regions are named by their position, so three shares expect "0", "1" and "2".
        for (size_t n = 0; n < d.proportions.size(); n++)
            expectedNames.push_back(std::to_string(n));
        CHECK(proportions == d.proportions);
        CHECK(RegionNames(shape) == expectedNames);
    }

    struct Line {
        const char* name;
        int arrowType;
        bool blackBrush;
    };
    // The hollow circle goes without the black brush, as does the line with no arrowhead; the
    // other two are filled with it.
    const Line lines[] = {{"No arrowhead", 0, false},
                          {"Normal arrowhead", ARROW_ARROW, true},
                          {"Hollow circle arrowhead", ARROW_HOLLOW_CIRCLE, false},
                          {"Filled circle arrowhead", ARROW_FILLED_CIRCLE, true}};
    for (const Line& l : lines) {
        CAPTURE(l.name);
        LineObject* line = (LineObject*)standard->FindSymbol(l.name)->GetShape();
        float x1, y1, x2, y2;
        line->GetEnds(&x1, &y1, &x2, &y2);
        CHECK((line->GetBrush() == StockBlackBrush) == l.blackBrush);
        CHECK(line->GetPen() == StockBlackPen);
        // The plain line has fixed ends, from 10 to 80, and no arrowhead to look at, so the
        // remaining checks are skipped for it.
        if (!l.arrowType) {
            CHECK(line->GetArrows().Number() == 0);
            CHECK(x1 == 10.0f);
            CHECK(x2 == 80.0f);
            continue;
        }
        // Guards the next line, which takes the first arrowhead without asking whether there is
        // one.
        REQUIRE(line->GetArrows().Number() == 1);
        ArrowHead* arrow = (ArrowHead*)line->GetArrows().First()->Data();
        CHECK(arrow->GetArrowType() == l.arrowType);
        CHECK(arrow->GetPosition() == ARROW_POSITION_END);
        CHECK(arrow->GetSize() == 10.0f);
        CHECK(std::string(arrow->GetName()) == l.name);
        // As long as its arrowhead needs: 1.4 times its size.
        CHECK(x2 - x1 == doctest::Approx(14.0));
    }
}

// Each row gives a file's text, the first message expected and the symbols that must still load. A
// bad clause costs at most its own image, while a file without a readable header loads nothing.
TEST_CASE_FIXTURE(LibrarianRun, "damaged library files: what each says, and what loads")
{
    std::string dir = morvatest::ScratchDir("damaged_libraries");
    const std::string header = "symbol_library(program_version = 1.87, name = \"Damaged\").\n";
    // A sound clause that stands before or after the damaged one, to show that the rest of the
    // file survives.
    const std::string box = "node_image(type = \"rectangle\", id = 1, width = 20, height = 10, symbol_name = \"Box\").\n";
    struct Row {
        const char* name;
        std::string text;
        std::string message;
        std::vector<std::string> symbols;  // empty: nothing loaded
    };
    // In the "unknown type" row the bad clause comes before the box, so reading has to go on past
    // it. The bitmap and the line are kept as symbols even though their picture or arrowhead
    // drawing is not found.
    const Row rows[] = {
        {"no header", box, "Error: Could not load library file.", {}},
        {"unknown type",
         header + "node_image(type = hexagon, id = 5, symbol_name = \"Hex\").\n" + box,
         "Morva Error: Don't know how to create a hexagon",
         {"Box"}},
        {"missing parent",
         header + box + "node_image(type = \"ellipse\", id = 2, parent = 99).\n",
         "Error: Error! Cannot find parent for image.",
         {"Box"}},
        {"missing bitmap",
         header + box + "node_image(type = \"bitmap\", id = 3, filename = \"no_such_picture.bmp\", symbol_name = \"Pic\").\n",
         "Warning: Could not find file no_such_picture.bmp for bitmap symbol",
         {"Box", "Pic"}},
        {"arrowhead without its drawing",
         header + box +
             "arc_image(type = \"line\", id = 4, arrows = [[20, 1, 0.0, 10.0, \"head\", 77, 0.0, 5.0]], "
             "symbol_name = \"Line\").\n",
         "Error: Could not find metafile for arc arrowhead.",
         {"Box", "Line"}},
        {"not a clause file", "node_image(type = \"rectangle\"", "Error: Could not load library file.", {}},
    };
    int n = 0;
    for (const Row& row : rows) {
        CAPTURE(row.name);
        // The counter gives each row a file of its own: damaged0.slb, damaged1.slb and so on.
        std::string path = dir + "\\damaged" + std::to_string(n++) + ".slb";
        REQUIRE(morvatest::WriteFile(path, row.text));
        seen.clear();
        Librarian()->LoadLibrary(path.c_str());
        REQUIRE(!seen.empty());
        // Just the first message is compared; others may follow it.
        CHECK(seen.front() == row.message);
        vkSymbolLibrary* loaded = Librarian()->FindLibrary("Damaged");
        CHECK((loaded != nullptr) == !row.symbols.empty());
        // For the rows that expect nothing to load, there are no symbols to compare and no library
        // to remove.
        if (!loaded)
            continue;
        std::vector<std::string> names;
        for (qzNode* node = loaded->GetSymbols().First(); node; node = node->Next())
            names.push_back(((vkSymbol*)node->Data())->GetName());
        CHECK(names == row.symbols);
        // Reading a library from its file does not count as an edit, even when parts of it were
        // damaged.
        CHECK(loaded->modified == 0);
        // The rows share the library name "Damaged", so leaving one loaded would make the next
        // load ask whether to replace it.
        Librarian()->RemoveLibrary(loaded);
    }
    morvatest::RemoveTree(dir);
}

// Runs one story on the same window: refuse the replacement, accept it, then try the same on the
// built-in library. The ">" in a row marks the selected library.
TEST_CASE_FIXTURE(LibrarianRun, "the window lists the libraries; loading one of a loaded name asks first")
{
    std::string dir = morvatest::ScratchDir("librarian_window");
    vkSymbolLibrary* mine = UserLibrary("Mine");
    Open();
    CHECK(Rows() == std::vector<std::string>{">Standard", "Mine"});

    // A file of the same library name: No keeps the loaded one and drops the file's.
    std::string path = dir + "\\mine.slb";
    // Used just to write the file, and not added to the librarian. It holds "Circle" where the
    // loaded library holds "Box", so the two can be told apart later.
    vkSymbolLibrary other("Mine");
    other.AddSymbol("Circle", vkSymbolLibrary::CreateShape("circle"));
    REQUIRE(WriteDefinitionFile(&other, path.c_str()));
    Librarian()->SelectSymbol(mine->FindSymbol("Box"));
    // Answers are queued before the call, because the message box is answered while the call runs.
    buttons = {IDNO};
    Librarian()->LoadLibrary(path.c_str());
    CHECK(seen == std::vector<std::string>{"Warning: A symbol library called Mine already exists.\nDelete existing?"});
    CHECK(Librarian()->FindLibrary("Mine") == mine);
    CHECK(Librarian()->GetSelectedSymbol() == mine->FindSymbol("Box"));
    CHECK(Rows() == std::vector<std::string>{">Standard", "Mine"});

    // Yes replaces it; the selected symbol went with it.
    seen.clear();
    // Selecting the symbol above already told the editors something; clearing leaves only what the
    // replacement tells them.
    told.clear();
    buttons = {IDYES};
    Librarian()->LoadLibrary(path.c_str());
    vkSymbolLibrary* loaded = Librarian()->FindLibrary("Mine");
    REQUIRE(loaded != nullptr);
    // The old library is gone by now, so its pointer is compared but no longer followed.
    CHECK(loaded != mine);
    CHECK(loaded->FindSymbol("Circle") != nullptr);
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    CHECK(told == std::vector<std::string>{"node editor 0", "arc editor 0"});
    CHECK(Rows() == std::vector<std::string>{"Standard", ">Mine"});
    CHECK(std::string(loaded->GetFileName()) == StoredForm(path));

    // "Standard" is never saved, renamed or deleted.
    seen.clear();
    SelectRow("Standard");
    Librarian()->SaveLibrary();
    Librarian()->EditLibraryName();
    Librarian()->DeleteSelectedLibrary();
    // Three calls give two warnings: the attempt to rename is turned down without a message.
    CHECK(seen == std::vector<std::string>{"Warning: You cannot save the standard symbol library.",
                                           "Warning: You cannot delete the standard symbol library."});
    CHECK(Librarian()->FindLibrary("Standard") == Standard());

    // Nor replaced by a file that names itself "Standard".
    vkSymbolLibrary* standard = Standard();
    // An ordinary library that happens to bear the built-in name; its single symbol would show if
    // it took the place of the fifteen.
    vkSymbolLibrary impostor("Standard");
    impostor.AddSymbol("Only", vkSymbolLibrary::CreateShape("circle"));
    std::string impostorPath = dir + "\\standard.slb";
    REQUIRE(WriteDefinitionFile(&impostor, impostorPath.c_str()));
    seen.clear();
    buttons = {IDYES};
    Librarian()->LoadLibrary(impostorPath.c_str());
    // Answering Yes is not enough: the deletion that must come first is refused, so the load ends
    // with the built-in library still in place.
    CHECK(seen == std::vector<std::string>{"Warning: A symbol library called Standard already exists.\nDelete existing?",
                                           "Warning: You cannot delete the standard symbol library."});
    CHECK(Standard() == standard);
    CHECK(standard->GetSymbols().Number() == 15);
    CHECK(Rows() == std::vector<std::string>{">Standard", "Mine"});
    morvatest::RemoveTree(dir);
}

TEST_CASE_FIXTURE(LibrarianRun, "names in use are refused by New and by Edit name")
{
    // The name in use belongs to a definition that is not a library, which shows that the check
    // covers the whole definition list and not just the librarian's window.
    OtherDefinition* diagram = new OtherDefinition;
    diagram->SetName("Flowchart");
    GlobalDefinitionList.AddDefinition(diagram);
    vkSymbolLibrary* mine = UserLibrary("Mine");
    Open();

    texts = {"Flowchart"};
    Librarian()->NewLibrary();
    // The input box itself is recorded as the first entry, and the warning comes second. The test
    // must stop on another count, as both are indexed below.
    REQUIRE(seen.size() == 2);
    // Searching backwards from position 0 makes this a test of the beginning alone; whatever the
    // record holds after the prompt is left open.
    CHECK(seen[0].rfind("input: Text input: Enter new symbol library name", 0) == 0);
    CHECK(seen[1] == "Warning: Sorry, that name is in use.");
    CHECK(Rows().size() == 2);

    seen.clear();
    texts = {"Shapes"};
    Librarian()->NewLibrary();
    vkSymbolLibrary* made = Librarian()->FindLibrary("Shapes");
    REQUIRE(made != nullptr);
    // A new library has no file until it is saved or loaded.
    CHECK(made->GetFileName() == nullptr);
    CHECK(Rows() == std::vector<std::string>{"Standard", "Mine", ">Shapes"});

    // Edit name: another definition's name, or another library's, is refused; its own is kept.
    SelectRow("Mine");
    // One name of each sort: another kind of definition, another user library and the built-in
    // library.
    for (const char* taken : {"Flowchart", "Shapes", "Standard"}) {
        CAPTURE(taken);
        seen.clear();
        texts = {taken};
        Librarian()->EditLibraryName();
        CHECK(seen.back() == "Warning: Sorry, that name is in use.");
        CHECK(std::string(mine->GetName()) == "Mine");
    }
    seen.clear();
    texts = {"My Shapes"};
    // Cleared by hand, because a library built in the test can already count as changed; the 1
    // found below must come from the renaming.
    mine->modified = 0;
    Librarian()->EditLibraryName();
    // One entry, the input box, means that the new name was accepted without a warning.
    CHECK(seen.size() == 1);
    CHECK(std::string(mine->GetName()) == "My Shapes");
    CHECK(mine->modified == 1);
    // The renamed library keeps its place in the list and stays selected.
    CHECK(Rows() == std::vector<std::string>{"Standard", ">My Shapes", "Shapes"});
    CHECK(Librarian()->FindLibrary("Mine") == nullptr);

    // Names differing only in case are two libraries, each found and selected as itself.
    texts = {"shapes"};
    // "shapes" is accepted beside "Shapes", so the check for names in use also respects case.
    Librarian()->NewLibrary();
    vkSymbolLibrary* lower = Librarian()->FindLibrary("shapes");
    REQUIRE(lower != nullptr);
    CHECK(lower != made);
    CHECK(Librarian()->GetSelectedLibrary() == lower);
    CHECK(Rows() == std::vector<std::string>{"Standard", "My Shapes", "Shapes", ">shapes"});
}

// Each step changes the libraries in another way and asks for the same names again, so an answer
// kept from before the change would show as a wrong shape or as a shape where none should be
// found.
TEST_CASE_FIXTURE(LibrarianRun, "a symbol looked up by name is found again after each change of the libraries")
{
    // The last lookup that found a symbol is remembered: each change below must make it look again.
    vkSymbolLibrary* mine = UserLibrary("Mine");
    vkSymbolLookupFailure failure = vkSYMBOL_FOUND;
    // The failure code is reset before each lookup; otherwise a code left by an earlier miss could
    // satisfy a later check.
    auto lookUp = [&failure](const char* library, const char* symbol) {
        failure = vkSYMBOL_FOUND;
        return LookUpSymbolShape(library, symbol, &failure);
    };
    CanvasObject* box = mine->FindSymbol("Box")->GetShape();
    // Asked twice on purpose: the first call has to search, and the second may answer from memory,
    // with the same result.
    CHECK(lookUp("Mine", "Box") == box);
    CHECK(lookUp("Mine", "Box") == box);
    // Other names, asked between, are never taken for the one remembered.
    CHECK(lookUp("Mine", "Circle") == nullptr);
    // The two kinds of failure are kept apart: here the library exists and the symbol does not,
    // whereas after a renaming the library itself is not found.
    CHECK(failure == vkSYMBOL_NOT_FOUND);
    CHECK(lookUp("Standard", "Box") == nullptr);
    CHECK(failure == vkSYMBOL_NOT_FOUND);
    CHECK(lookUp("Mine", "Box") == box);

    // The symbol's shape replaced.
    CanvasObject* wide = vkSymbolLibrary::CreateShape("ellipse");
    mine->FindSymbol("Box")->SetShape(wide);
    CHECK(lookUp("Mine", "Box") == wide);

    // The symbol deleted, then another added under its name.
    mine->DeleteSymbol("Box");
    // The miss is checked before a new "Box" is added, so a remembered shape cannot pass for the
    // new one.
    CHECK(lookUp("Mine", "Box") == nullptr);
    CHECK(failure == vkSYMBOL_NOT_FOUND);
    CanvasObject* again = vkSymbolLibrary::CreateShape("rectangle");
    mine->AddSymbol("Box", again);
    CHECK(lookUp("Mine", "Box") == again);
    mine->DeleteAllSymbols();
    CHECK(lookUp("Mine", "Box") == nullptr);
    CHECK(failure == vkSYMBOL_NOT_FOUND);
    mine->AddSymbol("Box", vkSymbolLibrary::CreateShape("rectangle"));
    // Kept for the renaming steps below: a new library name must lead to this same shape, since
    // the symbols do not change.
    CanvasObject* current = lookUp("Mine", "Box");
    CHECK(current == mine->FindSymbol("Box")->GetShape());

    // The library renamed, through the librarian or by itself: only its new name finds it.
    Open();
    // Edit name works on the selected row, so the library has to be selected first.
    SelectRow("Mine");
    texts = {"Yours"};
    Librarian()->EditLibraryName();
    CHECK(lookUp("Mine", "Box") == nullptr);
    CHECK(failure == vkSYMBOL_LIBRARY_NOT_FOUND);
    CHECK(lookUp("Yours", "Box") == current);
    // Renaming the object directly goes round the window and its checks, and the old name must
    // still stop working.
    mine->SetName("Theirs");
    CHECK(lookUp("Yours", "Box") == nullptr);
    CHECK(failure == vkSYMBOL_LIBRARY_NOT_FOUND);
    CHECK(lookUp("Theirs", "Box") == current);

    // The library deleted, then another made under its name.
    Librarian()->RemoveLibrary(mine);
    CHECK(lookUp("Theirs", "Box") == nullptr);
    CHECK(failure == vkSYMBOL_LIBRARY_NOT_FOUND);
    vkSymbolLibrary* other = UserLibrary("Theirs");
    // The new library has the same name and a symbol of the same name, but a shape of its own, and
    // that is the one to be found.
    CHECK(lookUp("Theirs", "Box") == other->FindSymbol("Box")->GetShape());
}

TEST_CASE_FIXTURE(LibrarianRun, "deleting a library: refusals, the question, and the selection cleared")
{
    vkSymbolLibrary* doomed = UserLibrary("Doomed");
    Open();
    // Takes the selection away, so that the first attempt meets the refusal for having nothing
    // selected.
    Librarian()->libraryList->SetSelection(-1, FALSE);
    // Stands in for a symbol editor that has a symbol of "Doomed" open. The name is tested for
    // null before it is made into a string.
    SymbolEditorLinks.symbolEditorUsesLibrary = [](vkSymbolLibrary* library) {
        return library->GetName() && std::string(library->GetName()) == "Doomed" ? 1 : 0;
    };
    Librarian()->DeleteSelectedLibrary();
    SelectRow("Doomed");
    Librarian()->DeleteSelectedLibrary();
    CHECK(seen == std::vector<std::string>{"Warning: You must select a library to delete!",
                                           "Warning: A symbol from this library is being edited! Library not deleted."});
    // With the hook gone nothing holds the library any more, and the deletion below can reach its
    // question.
    SymbolEditorLinks.symbolEditorUsesLibrary = nullptr;

    Librarian()->SelectSymbol(doomed->FindSymbol("Box"));
    // "Box" is a node symbol, so the node editor is told 1 and the arc editor 0.
    CHECK(told == std::vector<std::string>{"node editor 1", "arc editor 0"});
    seen.clear();
    buttons = {IDNO};
    Librarian()->DeleteSelectedLibrary();
    CHECK(seen == std::vector<std::string>{"Confirm: Really delete library Doomed?"});
    CHECK(Librarian()->FindLibrary("Doomed") == doomed);

    // Drops the notices from selecting the symbol, so those left come from the deletion.
    told.clear();
    buttons = {IDYES};
    Librarian()->DeleteSelectedLibrary();
    CHECK(Librarian()->FindLibrary("Doomed") == nullptr);
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    // Both editors are told 0: no symbol is left for either to use.
    CHECK(told == std::vector<std::string>{"node editor 0", "arc editor 0"});
    CHECK(Rows() == std::vector<std::string>{"Standard"});

    // An arc symbol tells the arc editor.
    told.clear();
    Librarian()->SelectSymbol(Standard()->FindSymbol("Normal arrowhead"));
    // The editor that can use the symbol is told first, whichever of the two it is.
    CHECK(told == std::vector<std::string>{"arc editor 1", "node editor 0"});

    // The user's libraries go when a definition list is loaded: none of their symbols stays
    // selected; a symbol of Standard does.
    vkSymbolLibrary* listed = UserLibrary("Listed");
    Librarian()->SelectSymbol(listed->FindSymbol("Box"));
    told.clear();
    // Called directly here, without loading a list, to see its effect on the selection alone.
    GlobalDefinitionList.DeleteUserDefinitions();
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    CHECK(told == std::vector<std::string>{"node editor 0", "arc editor 0"});
    Librarian()->SelectSymbol(Standard()->FindSymbol("Circle"));
    GlobalDefinitionList.DeleteUserDefinitions();
    CHECK(Librarian()->GetSelectedSymbol() == Standard()->FindSymbol("Circle"));
}

namespace {

// The librarian shown with a user library "Mine", saved to the path through its "Save" button.
struct SavedLibraryRun : LibrarianRun {
    // The steps depend on their order: the window must be open to select a row, saving works on
    // the selected row, and the file name must be queued before saving asks for it.
    vkSymbolLibrary* SaveMine(const std::string& path)
    {
        vkSymbolLibrary* mine = UserLibrary("Mine");
        Open();
        SelectRow("Mine");
        files = {path};
        Librarian()->SaveLibrary();
        return mine;
    }
};

}  // namespace

TEST_CASE_FIXTURE(SavedLibraryRun, "saving a library: through a temporary file, and a failed write keeps the flag")
{
    std::string dir = morvatest::ScratchDir("librarian_save");
    std::string path = dir + "\\mine.slb";
    vkSymbolLibrary* mine = SaveMine(path);
    // The request for a file name is all that appears, so the save raised no warning.
    CHECK(seen == std::vector<std::string>{"file: Enter filename for symbol library Mine "});
    CHECK(mine->modified == 0);
    // Kept to compare with the file after the failed save below.
    std::string saved = morvatest::ReadFile(path);
    CHECK(saved.find("symbol_name = \"Box\"") != std::string::npos);
    CHECK(std::string(mine->GetFileName()) == StoredForm(path));

    // A file that cannot be replaced: the old one stays, and so does the flag.
    mine->AddSymbol("Second", vkSymbolLibrary::CreateShape("ellipse"));
    // A share mode of 0 keeps any other open of the file out, for reading, writing or deleting,
    // until the handle is closed. That makes replacing it fail.
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(lock != INVALID_HANDLE_VALUE);
    seen.clear();
    files = {path};
    Librarian()->SaveLibrary();
    // Closed before the file is read back, because the lock would keep the test out as well.
    CloseHandle(lock);
    // The request for the file name is recorded first, so the error is looked for at the end.
    CHECK(seen.back() == "Error: Could not write library file.");
    CHECK(mine->modified == 1);
    CHECK(morvatest::ReadFile(path) == saved);
    morvatest::RemoveTree(dir);
}

TEST_CASE_FIXTURE(SavedLibraryRun, "a renamed library is offered for saving, and its file keeps the new name")
{
    std::string dir = morvatest::ScratchDir("librarian_rename");
    std::string path = dir + "\\mine.slb";
    vkSymbolLibrary* mine = SaveMine(path);
    // The flag has to be clear before the renaming; otherwise the 1 below could be left over from
    // building the library.
    REQUIRE(mine->modified == 0);

    texts = {"My Shapes"};
    Librarian()->EditLibraryName();
    CHECK(mine->modified == 1);
    seen.clear();
    buttons = {IDYES};
    // Closing is where unsaved edits are offered; a return of 1 means that it went through.
    CHECK(CloseSymbolLibrarianWindow() == 1);
    // The closed window is deleted later, in idle time; the test has no message loop running, so
    // it does that step itself.
    qzTheApp->DeletePendingObjects();
    REQUIRE(!seen.empty());
    CHECK(seen.front() == "Confirm: Save edits to My Shapes?");
    CHECK(mine->modified == 0);
    // No new file name was given since the first save, so the library must have gone back to the
    // same path.
    std::string saved = morvatest::ReadFile(path);
    CHECK(saved.find("name = \"My Shapes\"") != std::string::npos);
    CHECK(saved.find("\"Mine\"") == std::string::npos);
    morvatest::RemoveTree(dir);
}

TEST_CASE_FIXTURE(LibrarianRun, "closing the window offers to save a changed library")
{
    vkSymbolLibrary* mine = UserLibrary("Mine");
    Open();
    CHECK(mine->modified == 1);
    // More answers may be queued than the check below names; it looks at the first question alone.
    buttons = {IDNO, IDNO};
    CHECK(CloseSymbolLibrarianWindow() == 1);
    qzTheApp->DeletePendingObjects();
    REQUIRE(!seen.empty());
    CHECK(seen.front() == "Confirm: Save edits to Mine?");
    CHECK(Librarian()->frame == nullptr);
    // Answering No clears the flag too, although nothing was saved.
    CHECK(mine->modified == 0);
    // Shown again, the window is built afresh.
    Open();
    // Declining to save does not drop the library: it is listed again, with its edits still in
    // memory.
    CHECK(Rows() == std::vector<std::string>{">Standard", "Mine"});
}

TEST_CASE_FIXTURE(LibrarianRun, "the window is forgotten as it closes: shown again before it goes, a new one stays")
{
    Open();
    qzFrame* closed = Librarian()->frame;
    // The button sits in the same panel as the list, so the panel is reached through the list's
    // parent.
    HWND panel = Librarian()->libraryList->GetParent()->GetHWND();
    HWND ok = morvatest::DialogAnswerer::FindButton(panel, "OK");
    REQUIRE(ok != nullptr);
    // Sends what Windows sends for a click: the button's id in the low word, BN_CLICKED in the
    // high word and the button's handle as the last argument. SendMessageA returns after the
    // message is handled, so the results can be checked at once.
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), (LPARAM)ok);
    // The frame is hidden but not yet deleted, so its pointer can still be used here.
    CHECK(!closed->IsShown());
    CHECK(Librarian()->frame == nullptr);
    CHECK(Librarian()->libraryList == nullptr);
    // The closed window goes in idle time; the one shown meanwhile is another, and stays.
    ShowSymbolLibrarian();
    REQUIRE(Librarian()->frame != nullptr);
    // Both frames exist at this point, so different addresses do prove two different windows.
    CHECK(Librarian()->frame != closed);
    // Deletes the first window now; its clean-up must not clear the pointers that already belong
    // to the second.
    qzTheApp->DeletePendingObjects();
    REQUIRE(Librarian()->frame != nullptr);
    CHECK(Librarian()->frame->IsShown());
    CHECK(Rows() == std::vector<std::string>{">Standard"});
}

TEST_CASE_FIXTURE(LibrarianRun, "a librarian ended with its window open takes the window along, asking nothing")
{
    UserLibrary("Mine");
    Open();
    // Kept in a variable, because after the librarian has ended the window can no longer be
    // reached through it.
    qzFrame* window = Librarian()->frame;
    EndSymbolLibrarian();
    // The window is hidden at once but lives until the pending deletion below, so it may still be
    // asked.
    CHECK(!window->IsShown());
    // Deleted in idle time, the window calls back into no librarian.
    qzTheApp->DeletePendingObjects();
    // "Mine" has unsaved changes, yet no question may appear: ending the librarian is not the same
    // as closing its window.
    CHECK(seen.empty());
}

TEST_CASE_FIXTURE(LibrarianRun, "the definition list is saved with the libraries it names, and loaded back")
{
    std::string dir = morvatest::ScratchDir("librarian_lists");
    vkSymbolLibrary* mine = UserLibrary("Mine");
    Open();
    std::string list = dir + "\\types.def", library = dir + "\\mine.slb";
    // The answers are used in the order of the questions: the first name is for the list, the
    // second for the library.
    files = {list, library};
    buttons = {IDYES, IDYES};
    Librarian()->SaveList();
    // The list's file name is asked first, but the changed library is dealt with before the last
    // question about the list.
    CHECK(seen == std::vector<std::string>{"file: Enter filename for saving definition list",
                                           "Confirm: Save edits to Mine?", "file: Enter filename for definition Mine ",
                                           "Confirm: Save changes to list of definitions?"});
    CHECK(mine->modified == 0);
    CHECK(morvatest::ReadFile(library).find("symbol_name = \"Box\"") != std::string::npos);
    // The list has an entry for the library, while the symbols themselves are in the library's own
    // file.
    CHECK(morvatest::ReadFile(list).find("symbol_library(") != std::string::npos);

    // Loading the list asks first; No changes nothing.
    seen.clear();
    buttons = {IDNO};
    Librarian()->LoadList();
    CHECK(seen == std::vector<std::string>{
                      "Warning: This operation will clear all current diagram, hypertext and library definitions.\n"
                      "Continue?"});
    CHECK(Librarian()->FindLibrary("Mine") == mine);

    // Yes: the user's libraries are read again from their files; Standard stays.
    Librarian()->SelectSymbol(mine->FindSymbol("Box"));
    // Kept to show afterwards that the built-in library is the same object, not one made again.
    vkSymbolLibrary* standard = Standard();
    seen.clear();
    buttons = {IDYES};
    files = {list};
    Librarian()->LoadList();
    // The warning and the request for a file name are the two entries, so reading the library back
    // adds no message.
    CHECK(seen.size() == 2);
    // Looked up by name again, since the pointer from before belongs to a library that the load
    // has cleared away.
    vkSymbolLibrary* reloaded = Librarian()->FindLibrary("Mine");
    REQUIRE(reloaded != nullptr);
    CHECK(reloaded->FindSymbol("Box") != nullptr);
    CHECK(Standard() == standard);
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    CHECK(Rows().size() == 2);
    morvatest::RemoveTree(dir);
}

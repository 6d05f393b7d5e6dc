// The file browser: files described by what they hold, quick and detailed; the directories and
// drive roots it walks; the kinds the user picks and "Show detail"; the browser of a diagram
// card; loading each kind; and the dialog driven as the user would. Its directories are made in
// the temporary folder of the test prefix.
#include "life_fixture.h"
// The engine's value macros would stand for the controls' own.
#undef GetValue
#undef SetValue

#include "app/cards/CardTree.h"
#include "app/cards/FileBrowser.h"
#include "app/cards/MainFrame.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/UpperLayerHooks.h"
#include "controls/qzCheckBox.h"
#include "controls/qzListBox.h"
#include "controls/qzMultiText.h"
#include "controls/qzText.h"
#include "definition_fixture.h"
#include "foundation/qzProlog.h"
#include "shapes/ShapeLibrary.h"
#include "support/test_paths.h"
#include "windows/qzFrame.h"

#include <functional>
#include <string>
#include <vector>

using morvatest::DialogAnswerer;
using morvatest::WriteFile;

namespace {

// A fresh folder in the prefix's temporary folder.
std::string TempDir(const std::string& name)
{
    // GetTempPathA ends its path with a backslash, so the name is appended directly. The shared
    // root may exist from an earlier case and its result is ignored; the folder itself is removed
    // and made anew, since leftover files would show up in the listings.
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string root = std::string(temp) + "morva-browser";
    CreateDirectoryA(root.c_str(), nullptr);
    std::string dir = root + "\\" + name;
    morvatest::RemoveTree(dir);
    REQUIRE(CreateDirectoryA(dir.c_str(), nullptr));
    return dir;
}

// Building a std::string from a null pointer is undefined, so null becomes a visible word that a
// check can compare and that differs from an empty text.
std::string Text(const char* text)
{
    return text ? text : "(null)";
}

// What the hooks of the layers above were asked to do.
std::vector<std::string> loads;

// The shell with the cards of the life tests, every kind picked by the user, no detail, and the
// browser's state put back afterwards.
struct Browse : lifetest::Life {
    // These initialisers run before the constructor's body, so they hold the values found on entry
    // and not the ones the body sets.
    int savedFlags = Preferences.browseFlags;
    int savedDetail = Preferences.browseExtraFlag;
    vkUpperLayerHooks savedLayers = UpperLayers;
    vkShellWindowHooks savedWindows = ShellWindows;
    int (*savedHypertext)(const char*) = LoadHypertextTypeHook;
    vkDefinitionKind savedDiagramKind = DefinitionKinds[vkDEFINITION_DIAGRAM];
    Browse()
    {
        Preferences.browseFlags = vkBROWSE_MAIN_KINDS;
        Preferences.browseExtraFlag = 0;
        loads.clear();
        // The recorders capture nothing, which lets them convert to plain function pointers such
        // as LoadHypertextTypeHook. They can still reach loads, because it is global, and Base,
        // because it is static.
        UpperLayers.loadDiagramType = [](const char* path) { loads.push_back("diagram type " + Base(path)); };
        UpperLayers.loadSymbolLibrary = [](const char* path) { loads.push_back("library " + Base(path)); };
        // Title and file name are read during the call, so an entry such as "replace Plan card
        // mine.dia" also proves that the card had its file name before the layer was asked to
        // load.
        UpperLayers.loadDiagramIntoCard = [](vkCard* card, int replace) {
            loads.push_back(std::string(replace ? "replace " : "load ") + card->GetTitle() + " " +
                            Base(card->GetFilename()));
        };
        UpperLayers.showDiagramTypeManager = [] { loads.push_back("show diagram types"); };
        ShellWindows.showHypertextTypeManager = [] { loads.push_back("show hypertext types"); };
        LoadHypertextTypeHook = [](const char* path) {
            loads.push_back("hypertext type " + Base(path));
            return 1;
        };
    }
    ~Browse()
    {
        Preferences.browseFlags = savedFlags;
        Preferences.browseExtraFlag = savedDetail;
        UpperLayers = savedLayers;
        ShellWindows = savedWindows;
        LoadHypertextTypeHook = savedHypertext;
        DefinitionKinds[vkDEFINITION_DIAGRAM] = savedDiagramKind;
        // A node holds its record as an untyped pointer, so the record is cast and deleted here
        // before the node goes. Taking the first node each time avoids stepping on from a deleted
        // one.
        while (qzNode* node = FileRecords.First()) {
            delete (vkFileRecord*)node->Data();
            FileRecords.DeleteNode(node);
        }
        // The directory is an array made by qzCopyString, hence delete[]. Null afterwards keeps
        // the next case from using or freeing it again.
        delete[] BrowserDirectory;
        BrowserDirectory = nullptr;
    }
    static std::string Base(const char* path) { return path ? qzFileNameFromPath(path) : "(null)"; }
    // A fresh folder holding the files (name, contents), made the browser's directory.
    static std::string Folder(const std::string& name, const std::vector<std::pair<const char*, std::string>>& files)
    {
        std::string dir = TempDir(name);
        for (const auto& file : files)
            REQUIRE(WriteFile(dir + "\\" + file.first, file.second));
        // This only names the directory. FileRecords stays as it was until ScanDirectory runs,
        // which Browser() does before it makes the dialog.
        BrowserDirectory = qzCopyString(dir.c_str());
        return dir;
    }

    // The names of the files listed, with their kinds.
    static std::vector<std::string> Listed()
    {
        // An entry is the base name and the number of its kind, as in "plan.dia 1", in the order
        // of FileRecords.
        std::vector<std::string> out;
        for (qzNode* node = FileRecords.First(); node; node = node->Next()) {
            vkFileRecord* record = (vkFileRecord*)node->Data();
            out.push_back(Base(record->path) + " " + std::to_string(record->kind));
        }
        return out;
    }
    // Gives null when the name was not listed. The record still belongs to FileRecords, so the
    // caller must not delete it.
    static vkFileRecord* Record(const std::string& name)
    {
        for (qzNode* node = FileRecords.First(); node; node = node->Next()) {
            vkFileRecord* record = (vkFileRecord*)node->Data();
            if (Base(record->path) == name)
                return record;
        }
        return nullptr;
    }
};

// The fixture files: each kind, and what is never listed.
const char* const diagramFile = "diagram(type = \"T\", version = 2).\n"
                                "card(id = 1, title = \"First view\").\n"
                                "node(id = 2).\n"
                                "card(id = 3, title = \"Second view\").\n";
const char* const indexOfOne = "header(morva_version = 1.87, top_card = 5, no_cards = 1, no_links = 0).\n";
const char* const indexOfThree = "header(morva_version = 1.87, top_card = 5, no_cards = 3, no_links = 0).\n";
const char* const diagramDefinition = "diagram_definition(type = \"T\", category = \"C\").\n"
                                      "node_definition(type = \"Process\").\n"
                                      "node_definition(type = \"Store\").\n"
                                      "arc_definition(type = \"Flow\").\n";
// The category "No category" counts as none: the description is expected to end after "U", without
// the parentheses that "(C)" gets above.
const char* const uncategorisedDefinition = "diagram_definition(type = \"U\", category = \"No category\").\n";
const char* const hypertextDefinition = "hypertext_definition(type = \"H\").\n"
                                        "hypertext_block_type(type = 1, name = \"Heading\").\n"
                                        "hypertext_block_type(type = 2, name = \"Body\").\n";
// The media entry is there to be passed over: the expected description has sections for diagrams,
// hypertext and symbol libraries, and nothing of movie.def.
const char* const definitionList = "definitions(morva_version = 1.87).\n"
                                   "diagram_definition(file = \"plan.def\").\n"
                                   "hypertext_definition(file = \"notes.def\").\n"
                                   "symbol_library(file = \"shapes.slb\").\n"
                                   "media_definition(file = \"movie.def\").\n";
// Symbol 2 has symbol 1 as its parent and is left out of the description, while a parent of -1
// counts as none. So the node symbols listed are Box and Oval, without Box part.
const char* const symbolLibrary = "symbol_library(name = \"S\").\n"
                                  "node_image(id = 1, symbol_name = \"Box\").\n"
                                  "node_image(id = 2, parent = 1, symbol_name = \"Box part\").\n"
                                  "node_image(id = 3, parent = -1, symbol_name = \"Oval\").\n"
                                  "arc_image(id = 4, symbol_name = \"Arrow\").\n";

}  // namespace

TEST_CASE_FIXTURE(Browse, "files are described by what they hold, not by their names")
{
    std::string dir = TempDir("describe");
    struct Case {
        const char* file;
        const char* text;
        int kind;  // 0: no record
        const char* quick;
        const char* detailed;  // null: as quick
        const char* type = nullptr;
    };
    // Several extensions contradict the contents on purpose. A card count that is absent reads as
    // 0, but an index without top_card, a diagram without a type and a library without a name give
    // no record, and neither do media definitions, a clause that does not parse or an empty file.
    const Case cases[] = {
        {"index.def", indexOfOne, vkBROWSE_INDEX, "Morva index with 1 card", nullptr},
        {"three.ind", indexOfThree, vkBROWSE_INDEX, "Morva index with 3 cards", nullptr},
        {"counted.ind", "header(top_card = 5).\n", vkBROWSE_INDEX, "Morva index with 0 cards", nullptr},
        {"no top card.ind", "header(no_cards = 4).\n", 0, nullptr, nullptr},
        {"plan.dia", diagramFile, vkBROWSE_DIAGRAM, "Diagram of type \"T\"\n\nFirst view\n\nSecond view", nullptr, "T"},
        {"untyped.dia", "diagram(version = 2).\ncard(id = 1, title = \"A\").\n", 0, nullptr, nullptr},
        {"plan.def", diagramDefinition, vkBROWSE_DIAGRAM_DEFINITION, "Diagram definition \"T\" (C)",
         "Diagram definition \"T\" (C)\n\nNode definitions:\n\n  Process\n  Store\n\nArc definitions:\n\n  Flow"},
        {"other.def", uncategorisedDefinition, vkBROWSE_DIAGRAM_DEFINITION, "Diagram definition \"U\"", nullptr},
        {"notes.slb", hypertextDefinition, vkBROWSE_HYPERTEXT_DEFINITION, "Hypertext definition \"H\"",
         "Hypertext definition \"H\"\n\nBlock types:\n\n  Heading\n  Body"},
        {"filed.def", "hypertext_definition(type = \"G\", category = \"Papers\").\n", vkBROWSE_HYPERTEXT_DEFINITION,
         "Hypertext definition \"G\" (Papers)", "Hypertext definition \"G\" (Papers)\n\nBlock types:\n"},
        {"list.ind", definitionList, vkBROWSE_DEFINITION_LIST,
         "Definition list\n\nDiagram definitions:\n\n  plan.def\n\nHypertext definitions:\n\n  notes.def"
         "\n\nSymbol libraries:\n\n  shapes.slb",
         nullptr},
        {"shapes.slb", symbolLibrary, vkBROWSE_SYMBOL_LIBRARY, "Symbol library \"S\"",
         "Symbol library \"S\"\n\nNode symbols:\n\n  Box\n  Oval\n\nArc symbols:\n\n  Arrow"},
        {"nameless.slb", "symbol_library(version = 1).\n", 0, nullptr, nullptr},
        {"movie.def", "media_definition(type = \"M\").\n", 0, nullptr, nullptr},
        {"broken.def", "diagram_definition(type = \"T\" category).\n", 0, nullptr, nullptr},
        {"empty.def", "", 0, nullptr, nullptr},
    };
    for (const Case& c : cases)
        REQUIRE(WriteFile(dir + "\\" + c.file, c.text));
    for (int detail : {0, 1}) {
        for (const Case& c : cases) {
            CAPTURE(c.file);
            CAPTURE(detail);
            std::string path = dir + "\\" + c.file;
            vkFileRecord* record = DescribeFile(path.c_str(), vkBROWSE_MAIN_KINDS, nullptr, 0, detail);
            if (!c.kind) {
                CHECK(record == nullptr);
                // CHECK carries on after a failure, so a record that should not exist is still
                // freed; deleting null does nothing.
                delete record;
                continue;
            }
            REQUIRE(record != nullptr);
            CHECK(record->kind == c.kind);
            CHECK(std::string(record->path) == path);
            // A null detailed text means that detail adds nothing for this file, so the quick text
            // is expected in both rounds.
            CHECK(Text(record->description) == (detail && c.detailed ? c.detailed : c.quick));
            CHECK(Text(record->type) == Text(c.type));
            delete record;
        }
    }
    CHECK(DescribeFile((dir + "\\missing.dia").c_str(), vkBROWSE_MAIN_KINDS, nullptr, 0, 0) == nullptr);

    // Only the kinds allowed by the caller and picked by the user; restricted, the caller's alone.
    struct Allowed {
        const char* file;
        int kindFlags, browseFlags, restricted;
        bool listed;
    };
    // Unrestricted, a kind must pass both masks; restricted, browseFlags is ignored, so index.def
    // is listed with browseFlags 0 in the second row. In the fifth row a hypertext definition
    // passes with only the diagram definition bit picked, because that user bit stands for
    // definitions of either sort.
    const Allowed allowed[] = {
        {"index.def", vkBROWSE_MAIN_KINDS, vkBROWSE_MAIN_KINDS & ~vkBROWSE_INDEX, 0, false},
        {"index.def", vkBROWSE_INDEX, 0, 1, true},
        {"index.def", vkBROWSE_DIAGRAM, vkBROWSE_MAIN_KINDS, 1, false},
        {"notes.slb", vkBROWSE_MAIN_KINDS, vkBROWSE_DIAGRAM, 0, false},
        {"notes.slb", vkBROWSE_HYPERTEXT_DEFINITION, vkBROWSE_DIAGRAM_DEFINITION, 0, true},
        {"list.ind", vkBROWSE_DEFINITION_LIST, 0, 1, true},
        {"plan.dia", vkBROWSE_MAIN_KINDS, vkBROWSE_INDEX, 0, false},
        {"shapes.slb", vkBROWSE_SYMBOL_LIBRARY, 0, 0, false},
    };
    for (const Allowed& a : allowed) {
        CAPTURE(a.file);
        CAPTURE(a.browseFlags);
        Preferences.browseFlags = a.browseFlags;
        vkFileRecord* record = DescribeFile((dir + "\\" + a.file).c_str(), a.kindFlags, nullptr, a.restricted, 0);
        CHECK((record != nullptr) == a.listed);
        delete record;
    }
}

TEST_CASE_FIXTURE(Browse, "a list of entries stops once the text reaches 1,400 characters, the crossing entry whole")
{
    std::string dir = TempDir("long-lists");
    // Entries of 103 characters after a heading of 38: the 14th entry takes the text past 1,400.
    std::string name100(96, 'a');
    std::string text = "definitions(morva_version = 1.87).\n";
    std::string expected = "Definition list\n\nDiagram definitions:\n";
    // A file name has 96 letters, two digits and ".d", which is 100 characters, and the line break
    // and indent make 103. Thirty of them would come to far more than the limit.
    for (int i = 0; i < 30; i++) {
        std::string file = name100 + (i < 10 ? "0" : "") + std::to_string(i) + ".d";
        text += "diagram_definition(file = \"" + file + "\").\n";
        // The length is tested before an entry is added, never after. With 13 entries the text has
        // 38 + 13 * 103 = 1,377 characters, so the 14th still goes in and brings it to 1,480; the
        // 15th does not.
        if (expected.size() < 1400)
            expected += "\n  " + file;
    }
    REQUIRE(WriteFile(dir + "\\plain.def", text));
    // Read whole: the quick reading would stop at the first clause end within 1,000 characters.
    vkFileRecord* record = DescribeFile((dir + "\\plain.def").c_str(), vkBROWSE_MAIN_KINDS, nullptr, 0, 1);
    REQUIRE(record != nullptr);
    CHECK(std::string(record->description) == expected);
    CHECK(std::string(record->description).size() == 38 + 14 * 103);
    delete record;

    // An entry starting at 1,399 characters runs on for its whole 500 characters.
    std::string shortName(1399 - 38 - 3, 'b');
    // The first name has 1,358 letters, so heading, indent and name come to 38 + 3 + 1,358 =
    // 1,399, one short of the limit. The long entry is therefore still begun and takes the text to
    // 1,902.
    std::string longName(500, 'c');
    REQUIRE(WriteFile(dir + "\\long.def", "definitions(morva_version = 1.87).\n"
                                          "diagram_definition(file = \"" + shortName + "\").\n"
                                          "diagram_definition(file = \"" + longName + "\").\n"
                                          "diagram_definition(file = \"never\").\n"
                                          "symbol_library(file = \"s.slb\").\n"));
    record = DescribeFile((dir + "\\long.def").c_str(), vkBROWSE_MAIN_KINDS, nullptr, 0, 1);
    REQUIRE(record != nullptr);
    // Once past the limit, the entry "never" is dropped, and so is s.slb in the next section. The
    // heading of that section is still written, because the limit holds back entries and not
    // headings.
    CHECK(std::string(record->description) == "Definition list\n\nDiagram definitions:\n\n  " + shortName + "\n  " +
                                                  longName + "\n\nSymbol libraries:\n");
    delete record;
}

TEST_CASE_FIXTURE(Browse, "quick reading parses a long file only up to its last clause end within 1,000 characters")
{
    std::string dir = TempDir("quick");
    // Clauses of 42 characters after one of 21: the 23rd card clause is the last whose line end
    // lies within the first 1,000 characters, so the cut falls after it. A broken clause beyond
    // the cut only the detailed reading sees.
    std::string clause = "card(id = 1, title = \"Twenty chars....\").\n";
    // All the counts below rest on this length, so a change to the clause must fail here first.
    REQUIRE(clause.size() == 42);
    std::string text = "diagram(type = \"T\").\n";
    // Adds 29 clauses, 21 + 29 * 42 = 1,239 characters, so the text runs well past the 1,000 that
    // the quick reading looks at.
    while (text.size() < 1200)
        text += clause;
    std::string tail = text + "card(id = 2, title broken.\n";
    REQUIRE(WriteFile(dir + "\\long.dia", tail));
    struct Case {
        std::string contents;
        int detail;
        bool read;
        size_t clauses;
    };
    size_t cut = 0;  // clauses ending, line end included, within the first 1,000 characters
    // The ends run 63, 105 and so on up to 987; the next, 1,029, is too far. That makes 23 card
    // clauses.
    for (size_t end = 21 + 42; end <= 1000; end += 42)
        cut++;
    // The diagram clause at the start is counted too, so the quick reading should give 24 clauses.
    cut += 1;
    size_t whole = 1 + (text.size() - 21) / 42;
    // The first two rows read the same file: quick reading stops at the cut and succeeds with 24
    // clauses, while detailed reading meets the broken clause and fails altogether. The third,
    // without that clause, gives all 30. The fourth pads with 937 spaces so that its second clause
    // ends exactly at character 1,000.
    const Case cases[] = {
        {tail, 0, true, cut},
        {tail, 1, false, 0},
        {text, 1, true, whole},
        // Exactly 1,000 characters: the file ends within them and is read whole.
        {text.substr(0, 21) + std::string(1000 - 21 - 42, ' ') + clause, 0, true, 2},
        // No clause end within the first 1,000 characters: the whole file is parsed.
        {"diagram(type = \"T\", note = \"" + std::string(1100, 'x') + "\").\n" + clause, 0, true, 2},
        // The part before the cut does not parse (the cut falls inside a text): the whole file is.
        {"diagram(type = \"T\", note = \"a).\n" + std::string(1100, 'x') + "\").\n" + clause, 0, true, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        CAPTURE(n++);
        std::string path = dir + "\\case.dia";
        REQUIRE(WriteFile(path, c.contents));
        // A new database for each case, since Number() must count the clauses of this file alone.
        PrologDatabase database(PrologHashInteger, "id", 500);
        CHECK(bool(ReadFileForDescription(path.c_str(), c.detail, database)) == c.read);
        if (c.read)
            CHECK((size_t)database.Number() == c.clauses);
    }
    // The quick description lists the titles read.
    vkFileRecord* record = DescribeFile((dir + "\\long.dia").c_str(), vkBROWSE_DIAGRAM, nullptr, 1, 0);
    REQUIRE(record != nullptr);
    // The heading has 19 characters, and each of the 23 titles adds two line breaks and 16
    // characters, 433 in all.
    CHECK(std::string(record->description).size() == 19 + 18 * (cut - 1));  // "\n\n" and a title each
    delete record;
    // The same file gives no record with detail, since the whole of it is parsed and its last
    // clause is broken.
    CHECK(DescribeFile((dir + "\\long.dia").c_str(), vkBROWSE_DIAGRAM, nullptr, 1, 1) == nullptr);
    CHECK(DescribeFile((dir + "\\missing.dia").c_str(), vkBROWSE_DIAGRAM, nullptr, 1, 0) == nullptr);
}

TEST_CASE("a directory's parent keeps the root of a drive and of the path")
{
    struct Case {
        const char* path;
        const char* parent;
    };
    // Normally the path is cut before its last backslash, so "c:\\a\\b" gives "c:\\a" and a
    // trailing backslash is all that is lost. Below a root the backslash stays, because "c:" alone
    // would mean the current directory of that drive. A path without a backslash comes back
    // unchanged.
    const Case cases[] = {
        {"c:\\", "c:\\"},           {"c:\\windows", "c:\\"}, {"c:\\a\\b", "c:\\a"}, {"\\", "\\"},
        {"\\top", "\\"},            {"\\top\\sub", "\\top"}, {"plain", "plain"},   {"", ""},
        {"z:\\tmp\\x\\", "z:\\tmp\\x"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CHECK(ParentDirectory(c.path) == c.parent);
    }
    CHECK(IsDriveRoot("c:\\"));
    CHECK(IsDriveRoot("Q:\\"));
    // A root is exactly one letter of either case, a colon and a backslash. Without the backslash,
    // with anything after it, or with a digit for the letter, it is not one.
    CHECK(!IsDriveRoot("c:"));
    CHECK(!IsDriveRoot("c:\\x"));
    CHECK(!IsDriveRoot("1:\\"));
    CHECK(!IsDriveRoot(nullptr));
}

namespace {

std::vector<std::string> Rows(qzListBox* list)
{
    return lifetest::Entries(list);
}

// Picks the first row whose text matches exactly and fails the case if there is none. Windows
// sends no notification when a program sets the selection, so LBN_SELCHANGE is sent by hand to
// make the dialog react.
void SelectRow(qzWindow* dialog, qzListBox* list, const std::string& text)
{
    int row = 0;
    while (row < list->Number() && std::string(list->GetString(row)) != text)
        row++;
    REQUIRE(row < list->Number());
    list->SetSelection(row, TRUE);
    deftest::Command(dialog, list, LBN_SELCHANGE);
}

// Changes directory as a double click on the entry would.
void Enter(vkFileBrowserDialog* browser, const std::string& entry)
{
    // The row must be selected before the double click is sent, because the dialog goes by the
    // current selection; without one, ChangeDirectory does nothing.
    SelectRow(browser, browser->directoriesList, entry);
    deftest::Command(browser, browser->directoriesList, LBN_DBLCLK);
}

// Flips the box first and then reports the click, so the handler finds the new value. Setting a
// check box from code does not send BN_CLICKED.
void Toggle(vkFileBrowserDialog* browser, qzCheckBox* box)
{
    box->SetValue(!box->GetValue());
    deftest::Command(browser, box, BN_CLICKED);
}

// A browser made as ShowFileBrowser makes it, not shown.
vkFileBrowserDialog* Browser(int kindFlags = vkBROWSE_MAIN_KINDS, const char* filter = nullptr,
                             vkCard* card = nullptr, int restricted = 0, int detailBox = 1, int detail = 0)
{
    // The scan must come before the constructor and take the same kinds, filter and detail, so
    // that the dialog opens on matching records. No modal loop runs here: the cases drive the
    // hidden dialog directly and delete it themselves.
    ScanDirectory(BrowserDirectory, kindFlags, filter, restricted, detail);
    return new vkFileBrowserDialog(nullptr, kindFlags, filter, card, restricted, detailBox, detail);
}

}  // namespace

TEST_CASE_FIXTURE(Browse, "the directories: \".\" and \"..\" first, moving down, up, to a typed path and to a drive root")
{
    std::string dir = TempDir("walk");
    // "beta" stands before "beta\\inner" because CreateDirectoryA makes one level at a time and
    // fails if the parent does not exist.
    for (const char* sub : {"beta", "Alpha", "gamma", "beta\\inner"})
        REQUIRE(CreateDirectoryA((dir + "\\" + sub).c_str(), nullptr));
    REQUIRE(WriteFile(dir + "\\file.txt", "x"));
    REQUIRE(WriteFile(dir + "\\beta\\index.ind", indexOfOne));
    BrowserDirectory = qzCopyString(dir.c_str());
    vkFileBrowserDialog* browser = Browser();
    CHECK(Rows(browser->directoriesList) == std::vector<std::string>{".", "..", "Alpha", "beta", "gamma"});
    CHECK(std::string(browser->directoryText->GetValue()) == dir);
    CHECK(Rows(browser->filesList).empty());

    // Only beta holds a file that can be listed, so its appearance here, and its absence after
    // "..", shows that each move scans the files again.
    Enter(browser, "beta");
    CHECK(Text(BrowserDirectory) == dir + "\\beta");
    CHECK(std::string(browser->directoryText->GetValue()) == dir + "\\beta");
    CHECK(Rows(browser->directoriesList) == std::vector<std::string>{".", "..", "inner"});
    CHECK(Rows(browser->filesList) == std::vector<std::string>{"index.ind"});

    Enter(browser, "..");
    CHECK(Text(BrowserDirectory) == dir);
    CHECK(Rows(browser->filesList).empty());

    // "." goes to the path typed in "Current directory" when it exists, and nowhere else.
    browser->directoryText->SetValue((dir + "\\gamma").c_str());
    Enter(browser, ".");
    CHECK(Text(BrowserDirectory) == dir + "\\gamma");
    CHECK(Rows(browser->directoriesList) == std::vector<std::string>{".", ".."});
    browser->directoryText->SetValue((dir + "\\missing").c_str());
    Enter(browser, ".");
    CHECK(Text(BrowserDirectory) == dir + "\\gamma");

    // A directory gone since the list was filled leaves the browser where it was.
    Enter(browser, "..");
    // The folder is removed behind the browser's back. The move fails without refilling the list,
    // so the stale row "Alpha" is still expected below.
    REQUIRE(RemoveDirectoryA((dir + "\\Alpha").c_str()));
    Enter(browser, "Alpha");
    CHECK(Text(BrowserDirectory) == dir);
    CHECK(Rows(browser->directoriesList) == std::vector<std::string>{".", "..", "Alpha", "beta", "gamma"});

    // Without a selection nothing happens.
    browser->directoriesList->SetSelection(browser->directoriesList->GetSelection(), FALSE);
    // Called directly, as there is no selected row left to double-click.
    browser->ChangeDirectory();
    CHECK(Text(BrowserDirectory) == dir);

    // Drive roots: ".." at the root keeps it, directly below it gives it.
    browser->directoryText->SetValue("c:\\windows");
    // The rest of the walk uses the real drive, so it needs a c:\\windows folder on the machine.
    Enter(browser, ".");
    CHECK(Text(BrowserDirectory) == "c:\\windows");
    Enter(browser, "..");
    CHECK(Text(BrowserDirectory) == "c:\\");
    CHECK(std::string(browser->directoryText->GetValue()) == "c:\\");
    // More than two rows means that folders of the root were read, not merely "." and "..".
    CHECK(Rows(browser->directoriesList).size() > 2);
    Enter(browser, "..");
    CHECK(Text(BrowserDirectory) == "c:\\");
    delete browser;
    // Deleting the dialog also resets the global pointer to it, on which the later cases rely to
    // tell whether a browser is open.
    CHECK(FileBrowserDialog == nullptr);
}

TEST_CASE_FIXTURE(Browse, "the kind boxes and \"Show detail\" set their bits and scan again")
{
    Folder("kinds", {
        {"a.dia", diagramFile},
        {"b.ind", indexOfThree},
        {"c.def", diagramDefinition},
        {"d.slb", symbolLibrary},
        {"e.def", hypertextDefinition},
        {"f.txt", indexOfThree},
    });
    Preferences.browseFlags = vkBROWSE_MAIN_KINDS & ~vkBROWSE_SYMBOL_LIBRARY;
    vkFileBrowserDialog* browser = Browser();
    // f.txt is not listed although it holds a valid index: a scan chooses files by extension
    // before it looks at their contents. d.slb is held back only by the bit cleared above.
    CHECK(Rows(browser->filesList) == std::vector<std::string>{"a.dia", "b.ind", "c.def", "e.def"});
    std::vector<std::string> boxes;
    // The boxes come in a fixed order, .dia, .ind, .def, .slb, which the indexes 0 to 3 below
    // depend on. GetLabel returns an array that the caller must free.
    for (qzCheckBox* box : browser->kindBoxes) {
        REQUIRE(box != nullptr);
        char* label = box->GetLabel();
        boxes.push_back(std::string(label) + " " + std::to_string(box->GetValue()));
        delete[] label;
    }
    CHECK(boxes == std::vector<std::string>{".dia 1", ".ind 1", ".def 1", ".slb 0"});
    REQUIRE(browser->detailBox != nullptr);
    CHECK(browser->detailBox->GetValue() == 0);

    Toggle(browser, browser->kindBoxes[3]);
    CHECK(Preferences.browseFlags == vkBROWSE_MAIN_KINDS);
    CHECK(Rows(browser->filesList) == std::vector<std::string>{"a.dia", "b.ind", "c.def", "d.slb", "e.def"});
    Toggle(browser, browser->kindBoxes[2]);  // ".def": every definition goes
    // Only the diagram definition bit is cleared, yet e.def, a hypertext definition, leaves the
    // list along with c.def.
    CHECK(Preferences.browseFlags == (vkBROWSE_MAIN_KINDS & ~vkBROWSE_DIAGRAM_DEFINITION));
    CHECK(Rows(browser->filesList) == std::vector<std::string>{"a.dia", "b.ind", "d.slb"});
    Toggle(browser, browser->kindBoxes[0]);
    Toggle(browser, browser->kindBoxes[1]);
    CHECK(Preferences.browseFlags == vkBROWSE_SYMBOL_LIBRARY);
    CHECK(Rows(browser->filesList) == std::vector<std::string>{"d.slb"});

    // Choosing a file shows its description; "Show detail" is bit 128 and describes anew.
    SelectRow(browser, browser->filesList, "d.slb");
    CHECK(std::string(browser->descriptionText->GetValue()) == "Symbol library \"S\"");
    Toggle(browser, browser->detailBox);
    CHECK(browser->detail == 1);
    CHECK(Preferences.browseExtraFlag == vkBROWSE_SHOW_DETAIL);
    // Detail is kept in a field of its own, so switching it must not disturb the kinds picked.
    CHECK(Preferences.browseFlags == vkBROWSE_SYMBOL_LIBRARY);
    // Scanning again empties the description, so the file has to be chosen once more before its
    // detailed text shows.
    CHECK(std::string(browser->descriptionText->GetValue()).empty());
    SelectRow(browser, browser->filesList, "d.slb");
    // The record separates lines with a bare line feed, but a Windows edit control needs a
    // carriage return before each, so the text is converted on its way into the control.
    CHECK(std::string(browser->descriptionText->GetValue()) ==
          "Symbol library \"S\"\r\n\r\nNode symbols:\r\n\r\n  Box\r\n  Oval\r\n\r\nArc symbols:\r\n\r\n  Arrow");
    Toggle(browser, browser->detailBox);
    CHECK(Preferences.browseExtraFlag == 0);
    // Only the library kind is still picked, so the first record is d.slb. Its text is short
    // again, which shows that switching detail off describes the files anew as well.
    CHECK(std::string(((vkFileRecord*)FileRecords.First()->Data())->description) == "Symbol library \"S\"");
    delete browser;

    // A caller may leave out kinds: only their boxes are made.
    Preferences.browseFlags = vkBROWSE_MAIN_KINDS;
    // Here kindFlags leaves out two kinds and detailBox is 0. Controls that are not made stay
    // null, so code using kindBoxes or detailBox has to test them first.
    browser = Browser(vkBROWSE_DIAGRAM | vkBROWSE_SYMBOL_LIBRARY, nullptr, nullptr, 0, 0, 0);
    CHECK(browser->kindBoxes[0] != nullptr);
    CHECK(browser->kindBoxes[1] == nullptr);
    CHECK(browser->kindBoxes[2] == nullptr);
    CHECK(browser->kindBoxes[3] != nullptr);
    CHECK(browser->detailBox == nullptr);
    CHECK(Rows(browser->filesList) == std::vector<std::string>{"a.dia", "d.slb"});
    delete browser;
}

TEST_CASE_FIXTURE(Browse, "a diagram card's browser lists only diagram files of its type and loads into the card")
{
    std::string dir = Folder("restricted", {
        {"mine.dia", diagramFile},
        {"also mine.def", diagramFile},  // no ".def" files for a diagram card
        {"index in.dia", indexOfOne},
        {"other.dia", "diagram(type = \"Other\").\n"},
        {"untyped.dia", "diagram(version = 2).\n"},
        {"index.ind", indexOfOne},
        {"plan.def", diagramDefinition},
    });
    // With no kind picked an unrestricted scan would list nothing, so the one file found below
    // proves that a restricted browser ignores this setting.
    Preferences.browseFlags = 0;  // the user's kinds do not count
    lifetest::LifeCard* card = NewCard("Text card", "Plan card");
    vkFileBrowserDialog* browser = Browser(vkBROWSE_DIAGRAM, "T", card, 1, 0, 0);
    // Each other file fails one test: "also mine.def" has the right contents but the wrong
    // extension, "index in.dia" the reverse, other.dia another type than the filter "T", and
    // untyped.dia no type at all.
    CHECK(Rows(browser->filesList) == std::vector<std::string>{"mine.dia"});
    for (qzCheckBox* box : browser->kindBoxes)
        CHECK(box == nullptr);
    CHECK(browser->detailBox == nullptr);
    CHECK(Rows(browser->directoriesList) == std::vector<std::string>{".", ".."});

    // The card takes the file; its layer replaces the diagram; the browser closes.
    SelectRow(browser, browser->filesList, "mine.dia");
    deftest::Click(browser, "Load");
    // The card already exists, so the layer is called with replace set; a card newly made for a
    // file gets "load" instead.
    CHECK(loads == std::vector<std::string>{"replace Plan card mine.dia"});
    CHECK(Text(card->GetFilename()) == dir + "\\mine.dia");
    CHECK(FileBrowserDialog == nullptr);
    // Closing hides the dialog and resets the global pointer but does not delete the object, which
    // is still the caller's here.
    CHECK(!browser->IsShown());
    delete browser;
}

TEST_CASE_FIXTURE(Browse, "loading each kind of file")
{
    std::string dir = Folder("loading", {
        {"plan.def", diagramDefinition},
        {"notes.def", hypertextDefinition},
        {"shapes.slb", symbolLibrary},
        {"types.def", definitionList},
        {"plan.dia", diagramFile},
    });
    Preferences.browseFlags = vkBROWSE_MAIN_KINDS;

    struct Case {
        const char* file;
        std::vector<std::string> loads;
        std::vector<std::string> boxes;
        bool closes;
    };
    // A definition list closes every window that holds definitions first.
    UpperLayers.closeDiagramTypeManager = [] { return loads.push_back("close diagram types"), 1; };
    // push_back returns nothing, so the comma operator records the call and then gives 1 as the
    // hook's result. The fixture's destructor puts back both sets of hooks.
    ShellWindows.closeHypertextTypeManager = [] { return loads.push_back("close hypertext types"), 1; };
    ShellWindows.closeMediaTypeManager = [] { return loads.push_back("close media types"), 1; };
    UpperLayers.closeSymbolLibrarian = [] { return loads.push_back("close librarian"), 1; };
    NewCard("Text card", "A card");  // a definition list is refused while cards exist
    // The definition list is refused after its warning because a card exists, yet the four closers
    // have run, the type manager is shown and the browser closes. The diagram file, refused for
    // its type, leaves the browser open.
    const Case cases[] = {
        {"plan.def", {"diagram type plan.def", "show diagram types"}, {}, true},
        {"notes.def", {"hypertext type notes.def", "show hypertext types"}, {}, true},
        {"shapes.slb", {"library shapes.slb"}, {}, true},
        {"types.def",
         {"close diagram types", "close hypertext types", "close media types", "close librarian", "show diagram types"},
         {"Warning: This operation will clear all current diagram, hypertext and library definitions.\nContinue?",
          "Morva Error: Please delete all cards before reading a list of types."},
         true},
        // Diagram definitions are those of the layer above, and "T" is not among them.
        {"plan.dia", {}, {"Error: Sorry, the diagram definition \"T\" is not loaded."}, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.file);
        loads.clear();
        // The warning is answered Yes, the other boxes OK.
        std::vector<std::string> seen;
        // The answerer has to exist before LoadRecord is called: a message box blocks that call
        // until someone presses a button. Each box is noted as "caption: text" before it is
        // answered.
        DialogAnswerer answerer([&](HWND h) {
            DialogAnswerer::DescribeWhenFilled(h, [&](HWND shown, const morvatest::SeenDialog& box) {
                seen.push_back(box.caption + ": " + box.text);
                DialogAnswerer::Press(shown, box.caption == "Warning" ? IDYES : IDOK);
            });
        });
        vkFileBrowserDialog* browser = Browser();
        REQUIRE(FileBrowserDialog == browser);
        // The record is looked up after Browser() has scanned, since it must come from the current
        // list; a pointer kept from an earlier round could belong to a deleted record.
        browser->LoadRecord(Record(c.file));
        CHECK(loads == c.loads);
        CHECK(seen == c.boxes);
        CHECK((FileBrowserDialog == nullptr) == c.closes);
        delete browser;
    }

    // A file gone since the scan: nothing is loaded and the browser stays.
    vkFileBrowserDialog* browser = Browser();
    // The record was made while the file existed and stays in the list, so LoadRecord itself has
    // to notice that the file is gone.
    REQUIRE(DeleteFileA((dir + "\\shapes.slb").c_str()));
    loads.clear();
    browser->LoadRecord(Record("shapes.slb"));
    CHECK(loads.empty());
    CHECK(FileBrowserDialog == browser);
    delete browser;
}

TEST_CASE_FIXTURE(Browse, "a diagram file of a loaded type makes a diagram card that shows it")
{
    std::string dir = Folder("diagram-card", {{"plan.dia", diagramFile}, {"untyped.dia", "diagram(version = 2).\n"}});
    // The diagram kind is pointed at the test's own class so that the definition "T" made below is
    // found as a diagram type. The fixture restores the entry.
    DefinitionKinds[vkDEFINITION_DIAGRAM].className = "TestDiagramDefinition";
    vkTypeDefinition* definition = deftest::Make<deftest::TestDiagramDefinition>("T");
    GlobalDefinitionList.AddDefinition(definition);
    // The maker notes PendingDiagramType as it stands during the call, because the type is passed
    // to the new card through that global and is cleared again afterwards.
    KindMakers.diagramCard = [](const char* type) -> qzObject* {
        loads.push_back(std::string("make ") + type + " pending " + Text(PendingDiagramType));
        return lifetest::MakeText(type);
    };
    vkFileBrowserDialog* browser = Browser();
    vkFileRecord* record = Record("plan.dia");
    REQUIRE(record != nullptr);
    // A record without a type does nothing.
    char* type = record->type;
    // The pointer is only set aside and goes back before the real load, so the record keeps its
    // own string.
    record->type = nullptr;
    browser->LoadRecord(record);
    CHECK(FileBrowserDialog == browser);
    record->type = type;
    CHECK(loads.empty());

    browser->LoadRecord(record);
    CHECK(FileBrowserDialog == nullptr);
    REQUIRE(CardList.Number() == 1);
    vkCard* card = (vkCard*)CardList.First()->Data();
    CHECK(TopCard == card);
    CHECK(card->GetFrame() != nullptr);
    CHECK(Text(card->GetFilename()) == dir + "\\plan.dia");
    CHECK(Text(PendingDiagramType) == "(null)");
    // The order matters: the card is made while "T" is pending, and only then is the layer asked
    // to load. By that time the card has its file name, and it is a "load" because a new card has
    // no diagram to replace.
    CHECK(loads == std::vector<std::string>{"make Diagram card pending T", "load No title plan.dia"});
    delete browser;
    // Browse does not save KindMakers, so the case resets this entry itself.
    KindMakers.diagramCard = nullptr;
    // The definition leaves the global list before it is deleted, or the list would keep a
    // dangling pointer.
    GlobalDefinitionList.RemoveDefinition(definition);
    delete definition;
}

namespace {

// Runs the browser modally, handing it to the script once it shows; other boxes are recorded
// ("caption: text") and answered with OK.
struct BrowserRun {
    std::vector<std::string> boxes;
    std::function<void(vkFileBrowserDialog*)> script;
    // The handler keeps a pointer to this object, which therefore must not be copied or moved.
    // Being declared last, the answerer is destroyed first, while script and boxes still exist.
    // The script is looked up when the browser shows, so a case can assign another between runs;
    // it has to close the browser, or the modal call never returns.
    DialogAnswerer answerer{[this](HWND h) {
        DialogAnswerer::DescribeWhenFilled(h, [this](HWND shown, const morvatest::SeenDialog& seen) {
            if (seen.caption == "File Browser") {
                REQUIRE(FileBrowserDialog != nullptr);
                REQUIRE(FileBrowserDialog->GetHWND() == shown);
                script(FileBrowserDialog);
            } else {
                boxes.push_back(seen.caption + ": " + seen.text);
                DialogAnswerer::Press(shown, IDOK);
            }
        });
    }};
};

}  // namespace

TEST_CASE_FIXTURE(Browse, "the main menu's browser loads an index alone, shows its top card and draws the tree")
{
    // The graphics are set up before the tree's canvas is made and cleaned up last, after the
    // index and the frame are gone.
    InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
    qzFrame* treeFrame = new qzFrame(nullptr, "tree", 20, 20, 420, 340);
    CardTreeCanvas = new vkCardTreeCanvas(treeFrame, 0, 0, 400, 300, 0);
    std::string dir = TempDir("index");
    std::string path = dir + "\\cards.ind";
    // The header's top_card, 900, decides which card is shown. The link from item 901 to item 911
    // joins card 910 to it, and the tree is checked for these two nodes.
    REQUIRE(WriteFile(path, "header(morva_version = 1.87, top_card = 900, no_cards = 2, no_links = 1).\n"
                            "card(id = 900, type = \"Text card\", title = \"Top\", special_item = 901).\n"
                            "card(id = 910, type = \"Text card\", title = \"Below\", special_item = 911).\n"
                            "item(id = 901, type = \"Default item\", card = 900).\n"
                            "item(id = 911, card = 910).\n"
                            "link(id = 920, type = \"Default link\", from_item = 901, to_item = 911).\n"));
    // The 1,000 spaces push the broken clause beyond what the quick reading looks at. The file is
    // thus described and listed like a good index, and its fault shows only when it is loaded.
    REQUIRE(WriteFile(dir + "\\broken.ind", std::string("header(top_card = 1).\n") + std::string(1000, ' ') +
                                                "card(id = 1, title broken.\n"));
    BrowserDirectory = qzCopyString(dir.c_str());
    // Needed before the menu command and the ShellWindows hook used below can reach the browser.
    InstallFileBrowser();

    BrowserRun run;
    std::vector<std::string> seen;
    // The script runs inside the browser's modal loop, where the dialog still exists; what it sees
    // is collected here and compared after the browser has closed.
    run.script = [&](vkFileBrowserDialog* browser) {
        seen.push_back(std::to_string(browser->kindFlags) + " restricted " + std::to_string(browser->restricted));
        seen.push_back(std::string("detail box ") + (browser->detailBox ? "yes" : "no"));
        SelectRow(browser, browser->filesList, "cards.ind");
        seen.push_back(browser->descriptionText->GetValue());
        deftest::Click(browser, "Load");
    };
    // Returns only once the script's click on Load has closed the browser, so the checks that
    // follow see the finished load.
    DispatchMainCommand(vkCMD_BROWSE_FILES);
    CHECK(FileBrowserDialog == nullptr);
    CHECK(seen == std::vector<std::string>{"51 restricted 0", "detail box yes", "Morva index with 2 cards"});
    CHECK(run.boxes.empty());
    CHECK(CardList.Number() == 2);
    REQUIRE(TopCard != nullptr);
    CHECK(std::string(TopCard->GetTitle()) == "Top");
    CHECK(TopCard->GetFrame() != nullptr);
    CHECK(CardTreeNodes.Number() == 2);
    CHECK(Text(CurrentIndexFile) == path);

    // A file that fails to read is reported by the index, and the browser closes all the same.
    run.script = [&](vkFileBrowserDialog* browser) {
        // The second run loads by double-clicking the file instead of pressing Load, and through
        // the hook instead of the menu command.
        SelectRow(browser, browser->filesList, "broken.ind");
        deftest::Command(browser, browser->filesList, LBN_DBLCLK);
    };
    ShellWindows.showFileBrowser(nullptr, 0);
    CHECK(FileBrowserDialog == nullptr);
    // This differs from a refused diagram type, after which the browser stays open: here the
    // failure is reported and the browser has already gone.
    CHECK(run.boxes == std::vector<std::string>{"Morva Error: Could not read index file " + dir + "\\broken.ind"});

    ClearIndex();
    delete treeFrame;
    CleanUpObjectGraphics();
}

TEST_CASE_FIXTURE(Browse, "the browser stays after a refused load, and goes by Close, its close box and the closer")
{
    Folder("closing", {{"plan.dia", diagramFile}});
    InstallFileBrowser();
    BrowserRun run;
    // Counts the runs of the script, and with them how often a browser came up as a new dialog.
    int shown = 0;
    run.script = [&](vkFileBrowserDialog* browser) {
        shown++;
        SelectRow(browser, browser->filesList, "plan.dia");
        deftest::Click(browser, "Load");
        CHECK(FileBrowserDialog == browser);
        CHECK(browser->IsShown());
        // Shown again while open: the same browser comes up.
        ShowFileBrowser(nullptr, vkBROWSE_MAIN_KINDS, nullptr, nullptr, 0, 1, 0);
        // The inner call must return at once with the same dialog. A second modal loop in it would
        // block the script before it reached the click on Close.
        CHECK(FileBrowserDialog == browser);
        deftest::Click(browser, "Close");
    };
    ShowFileBrowser(nullptr, vkBROWSE_MAIN_KINDS, nullptr, nullptr, 0, 1, 0);
    // One run for two calls of ShowFileBrowser shows that the inner call did not open another
    // browser.
    CHECK(shown == 1);
    CHECK(FileBrowserDialog == nullptr);
    CHECK(run.boxes == std::vector<std::string>{"Error: Sorry, the diagram definition \"T\" is not loaded."});

    // Posted rather than sent, so that the browser's own loop handles the close after the script
    // has returned, not in the middle of it.
    run.script = [&](vkFileBrowserDialog* browser) { PostMessageA(browser->GetHWND(), WM_CLOSE, 0, 0); };
    ShowFileBrowser(nullptr, vkBROWSE_MAIN_KINDS, nullptr, nullptr, 0, 1, 0);
    CHECK(FileBrowserDialog == nullptr);

    // The close sequence's closer, as a script running inside the browser's loop would call it.
    run.script = [&](vkFileBrowserDialog*) { ShellWindows.closeFileBrowser(); };
    // The closer has to end the modal loop from within; if it did not, this call would never
    // return.
    ShowFileBrowser(nullptr, vkBROWSE_MAIN_KINDS, nullptr, nullptr, 0, 1, 0);
    CHECK(FileBrowserDialog == nullptr);
    CloseFileBrowser();  // none open: nothing to do
    // The records outlive the dialog: the list from the last scan is still there, and the
    // fixture's destructor frees it.
    CHECK(Listed() == std::vector<std::string>{"plan.dia 1"});
}

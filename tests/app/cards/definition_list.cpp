// The definition list: reading and writing list files, the questions that save changed
// definitions, the lookups, and the custom menu and type-name dialogs.
#include "definition_fixture.h"

#include <string>

#include "app/cards/AppMessages.h"
#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "windows/qzDialogBox.h"
#include "windows/qzMenu.h"
#include "windows/qzWindowLists.h"
#include "windows/qzWindowLookup.h"

#include <fstream>
#include <sstream>

namespace deftest {

// Registering the classes makes them known by name, so the class names that the fixture puts in
// DefinitionKinds can be resolved. TestDefinition declares no class info of its own, so its
// subclasses name vkTypeDefinition as their base. The derived hypertext class names
// TestHypertextDefinition instead, which lets the lookups by class tell it from its base and still
// count it as hypertext.
QZ_IMPLEMENT_DYNAMIC_CLASS(TestDiagramDefinition, vkTypeDefinition)
QZ_IMPLEMENT_DYNAMIC_CLASS(TestHypertextDefinition, vkTypeDefinition)
QZ_IMPLEMENT_DYNAMIC_CLASS(TestMediaDefinition, vkTypeDefinition)
QZ_IMPLEMENT_DYNAMIC_CLASS(TestDerivedHypertextDefinition, TestHypertextDefinition)
QZ_IMPLEMENT_DYNAMIC_CLASS(TestSymbolLibrary, vkTypeDefinition)

std::vector<std::string> ReadLog;

// Writes one test_type clause followed by a blank line. Null members are written as empty strings,
// so both attributes are present in each file; the check for `test_type(name = "First",` with its
// comma depends on that. The "fail" attribute is not written back.
int TestDefinition::WriteDefinition(std::ostream& stream)
{
    PrologTerm* clause = new PrologTerm("test_type");
    clause->AddAttributeValueString("name", name ? name : "");
    clause->AddAttributeValueString("category", category ? category : "");
    clause->WriteClause(stream);
    stream << "\n";
    delete clause;
    return 1;
}

// Logs the read before opening the file and sets the name and category before looking at "fail". A
// read that fails on purpose therefore shows up in ReadLog and leaves a named definition behind.
int TestDefinition::ReadDefinition(qzStringList*)
{
    std::string path = fileName ? fileName : "";
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so a bare name such as
    // "notes.def" is logged whole.
    ReadLog.push_back(path.substr(path.find_last_of("\\/") + 1));
    PrologDatabase database;
    if (!database.Read(fileName))
        return 0;
    database.BeginFind();
    PrologTerm* clause = database.FindClauseByFunctor("test_type");
    if (!clause)
        return 0;
    char* text = nullptr;
    clause->GetAttributeValue("name", text);
    SetName(text);
    delete[] text;
    // The name's buffer has just been freed. Without the reset, a clause with no category could
    // leave the old pointer to be tested and deleted a second time.
    text = nullptr;
    clause->GetAttributeValue("category", text);
    if (text && *text)
        SetCategory(text);
    delete[] text;
    // Starts at 0 so that a clause without the attribute counts as a successful read.
    long fail = 0;
    clause->GetAttributeValue("fail", fail);
    return fail ? 0 : 1;
}

// Puts the global list, the kinds table, the search path and ReadLog into a known state, because
// all of them outlive a single test. What is overwritten in the kinds table is kept in saved for
// the destructor.
Definitions::Definitions()
{
    for (int i = 0; i < vkDEFINITION_KINDS; i++)
        saved[i] = DefinitionKinds[i];
    // Only className is replaced. The other fields of each entry keep the program's values, so
    // list files in the tests use the program's own clause functors.
    DefinitionKinds[vkDEFINITION_DIAGRAM].className = "TestDiagramDefinition";
    DefinitionKinds[vkDEFINITION_HYPERTEXT].className = "TestHypertextDefinition";
    DefinitionKinds[vkDEFINITION_MEDIA].className = "TestMediaDefinition";
    DefinitionKinds[vkDEFINITION_SYMBOL_LIBRARY].className = "TestSymbolLibrary";
    // DeleteContents is on just around Clear, so that definitions left in the list are destroyed
    // with their nodes, and is switched off again for normal use.
    GlobalDefinitionList.DeleteContents(TRUE);
    GlobalDefinitionList.Clear();
    GlobalDefinitionList.DeleteContents(FALSE);
    // Reset after the clearing, so a test starts with an unmodified list whatever went before.
    GlobalDefinitionList.modified = 0;
    GlobalDefinitionList.SetFileName("diagrams.def");
    ClearSearchPath();
    ReadLog.clear();
    // The test programs of this folder run at once: each process takes a folder of its own, so one
    // does not delete or rewrite the files another is reading.
    dir = morvatest::ScratchDir("cards-definitions-" + std::to_string(GetCurrentProcessId()));
}

// The body runs before the member library is destroyed, so the definitions go while the library is
// still up. The kinds are put back once no test definition is left in the list.
Definitions::~Definitions()
{
    GlobalDefinitionList.DeleteContents(TRUE);
    GlobalDefinitionList.Clear();
    GlobalDefinitionList.DeleteContents(FALSE);
    // The list is global, so the pointer must be null after the delete[]; otherwise the next
    // fixture would free the same name again.
    delete[] GlobalDefinitionList.customMenuName;
    GlobalDefinitionList.customMenuName = nullptr;
    // Deleting an entry invalidates its node, so the loop takes the first node afresh each round
    // until the list is empty.
    while (qzNode* node = GlobalDefinitionList.customMenuItems.First())
        GlobalDefinitionList.customMenuItems.Delete(qzStringList::StringAt(node));
    for (int i = 0; i < vkDEFINITION_KINDS; i++)
        DefinitionKinds[i] = saved[i];
    ClearSearchPath();
    morvatest::RemoveTree(dir);
}

// Stops the test if the file can't be written. The path returned has single backslashes and must
// go through Escaped before it is put into a clause.
std::string Definitions::Write(const std::string& file, const std::string& text)
{
    std::string path = dir + "\\" + file;
    REQUIRE(morvatest::WriteFile(path, text));
    return path;
}

// Leaves out an empty category and a false fail: ("hyper.def", "Hyper", "", true) gives
// `test_type(name = "Hyper", fail = 1).` Name and category go in as they are, so they must not
// hold quotes or backslashes.
std::string Definitions::Definition(const std::string& file, const std::string& name, const std::string& category,
                                    bool fail)
{
    std::string clause = "test_type(name = \"" + name + "\"";
    if (!category.empty())
        clause += ", category = \"" + category + "\"";
    if (fail)
        clause += ", fail = 1";
    return Write(file, clause + ").\n");
}

std::vector<std::string> Definitions::Names() const
{
    std::vector<std::string> names;
    for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next()) {
        // A std::string can't be built from a null pointer, so a definition without a name is
        // shown as "(none)".
        const char* name = ((vkTypeDefinition*)node->Data())->GetName();
        names.push_back(name ? name : "(none)");
    }
    return names;
}

}  // namespace deftest

using namespace deftest;

namespace {

// Copies the strings, so the result stays valid after the list is changed or deleted.
std::vector<std::string> Items(const qzStringList& list)
{
    std::vector<std::string> items;
    for (qzNode* node = list.First(); node; node = node->Next())
        items.push_back(qzStringList::StringAt(node));
    return items;
}

}  // namespace

TEST_CASE_FIXTURE(Definitions, "reading a definition list: its failures leave the definitions as they were")
{
    std::string good = Definition("good.def", "Good");
    // Parses as a clause file but has no definitions clause, so it gets past the reading and fails
    // on the content. The next file stops in the middle of a clause and fails in the parser, which
    // gives the same box as a missing file.
    std::string notAList = Write("plain.def", "something(a = 1).\n");
    std::string broken = Write("broken.def", "definitions(morva_version = \n");
    struct Case {
        const char* what;
        std::string path;
        bool cards;
        std::string box;
    };
    // The first case passes a test_type file, which is no definition list either. Getting only the
    // box about cards shows that the cards are checked before the file's content.
    const std::vector<Case> cases = {
        {"cards exist", good, true, "Morva Error: Please delete all cards before reading a list of types."},
        {"file missing", dir + "\\missing.def", false,
         "Morva Warning: Could not open definition list " + dir + "\\missing.def"},
        {"file unparsable", broken, false, "Morva Warning: Could not open definition list " + broken},
        {"no definitions clause", notAList, false,
         "Morva Error: File " + notAList +
             " is not a valid definition list.\nCheck -def argument or preferences dialog."},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        GlobalDefinitionList.AddDefinition(Make<TestHypertextDefinition>("Kept"));
        // Cleared after adding the definition, so the check further down sees only what LoadList
        // did to the flag.
        GlobalDefinitionList.modified = 0;
        // Any object makes CardList non-empty, which is all this case needs. It lives on the
        // stack, so the list has to be cleared before the end of the loop body or it would keep a
        // dangling pointer.
        qzObject card;
        if (c.cards)
            CardList.Append(&card);
        AnsweredBoxes boxes;
        CHECK(GlobalDefinitionList.LoadList(c.path.c_str()) == 0);
        CardList.Clear();
        CHECK(boxes.Texts() == std::vector<std::string>{c.box});
        CHECK(Names() == std::vector<std::string>{"Kept"});
        CHECK(GlobalDefinitionList.modified == 0);
        CHECK(std::string(GlobalDefinitionList.GetFileName()) == "diagrams.def");
        CHECK(ReadLog.empty());
        // All cases share one fixture, so each must remove its own "Kept" or the next would find
        // two.
        GlobalDefinitionList.DeleteUserDefinitions();
    }
}

TEST_CASE_FIXTURE(Definitions, "reading a definition list: libraries first, missing files skipped, failed reads kept")
{
    Definition("media.def", "Media one", "Media");
    Definition("library.slb", "Shapes");
    Definition("hyper.def", "Hyper", "", true);
    Definition("diagram.def", "Plan");
    // The media clause stands before the library clause to show that libraries are read first
    // regardless of their place. "lost.def" does not exist and gives the one box; the unknown
    // functor and the library clause without a file are passed over silently.
    std::string list = Write("types.def", "definitions(morva_version = 1.87).\n"
                                          "media_definition(file = \"" + Escaped(dir) + "\\\\media.def\").\n"
                                          "hypertext_definition(file = \"lost.def\").\n"
                                          "symbol_library(file = \"" + Escaped(dir) + "\\\\library.slb\").\n"
                                          "hypertext_definition(file = \"" + Escaped(dir) + "\\\\hyper.def\").\n"
                                          "unknown_clause(file = \"x.def\").\n"
                                          "symbol_library(name = \"no file\").\n"
                                          "custom(custom_menu_name = \"&Extra\", custom_menu_strings = [\"&One\", \"Two\"]).\n"
                                          "diagram_definition(file = \"" + Escaped(dir) + "\\\\diagram.def\").\n");
    // "Old" is a user definition and is dropped by the load. "Standard" answers 0 to IsUserDefined
    // and has to survive it.
    GlobalDefinitionList.AddDefinition(Make<TestHypertextDefinition>("Old"));
    TestSymbolLibrary* standard = Make<TestSymbolLibrary>("Standard");
    GlobalDefinitionList.AddDefinition(standard);

    AnsweredBoxes boxes;
    CHECK(GlobalDefinitionList.LoadList(list.c_str()) == 1);
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Warning: Cannot find hypertext type definition lost.def"});
    // "lost.def" is missing here because it was never found, so no read was tried. After the
    // library the others follow in file order.
    CHECK(ReadLog == std::vector<std::string>{"library.slb", "media.def", "hyper.def", "diagram.def"});
    // The failed read keeps its place (and the name it took).
    CHECK(Names() == std::vector<std::string>{"Standard", "Shapes", "Media one", "Hyper", "Plan"});
    // Filling the list during a load does not count as a change, even with a file missing and a
    // read failed.
    CHECK(GlobalDefinitionList.modified == 0);
    CHECK(std::string(GlobalDefinitionList.GetFileName()) == list);
    CHECK(std::string(GlobalDefinitionList.customMenuName) == "&Extra");
    CHECK(Items(GlobalDefinitionList.customMenuItems) == std::vector<std::string>{"&One", "Two"});
    // Compares pointers: the built-in library must be the very same object, not one made again
    // under the same name.
    CHECK(GlobalDefinitionList.First()->Data() == standard);

    SUBCASE("the same list read twice keeps one custom menu")
    {
        // A null path reads again from the file name that the first load stored. The custom menu
        // items must be replaced, not added to the two already there.
        CHECK(GlobalDefinitionList.LoadList(nullptr) == 1);
        CHECK(Items(GlobalDefinitionList.customMenuItems) == std::vector<std::string>{"&One", "Two"});
        CHECK(Names() == std::vector<std::string>{"Standard", "Shapes", "Media one", "Hyper", "Plan"});
    }
    SUBCASE("the top-level custom menu numbers its items from 100")
    {
        // The menu belongs to the caller. An item's id is 100 plus its position, so "&One" is 100
        // and "Two" is 101.
        qzMenu* menu = CreateTopLevelCustomMenu();
        REQUIRE(menu != nullptr);
        CHECK(std::string(menu->GetLabel(100)) == "&One");
        CHECK(std::string(menu->GetLabel(101)) == "Two");
        delete menu;
        // Ids from 100 upwards are reported as handled even when no item matches; 99 lies below
        // the range and is left for other handlers.
        CHECK(RunTopLevelCustomMenuCommand(101) == TRUE);
        CHECK(RunTopLevelCustomMenuCommand(102) == TRUE);  // no string: nothing happens
        CHECK(RunTopLevelCustomMenuCommand(99) == FALSE);
    }
}

TEST_CASE_FIXTURE(Definitions, "the definition list is written as a clause file")
{
    TestDiagramDefinition* plan = Make<TestDiagramDefinition>("Plan");
    plan->SetFileName("c:\\types\\plan.def");
    TestHypertextDefinition* notes = Make<TestHypertextDefinition>("Notes");
    notes->SetFileName("notes.def");
    // Gets no file name, so there is nothing to refer to and it has no clause in the saved list.
    TestMediaDefinition* unsaved = Make<TestMediaDefinition>("Unsaved");
    TestSymbolLibrary* standard = Make<TestSymbolLibrary>("Standard");
    // Has a file name but is not user defined, so it is left out of the saved list for that reason
    // alone.
    standard->SetFileName("standard.slb");
    TestSymbolLibrary* shapes = Make<TestSymbolLibrary>("Shapes");
    shapes->SetFileName("shapes.slb");
    // Its class is not in the kinds table. It must still be saved as hypertext_definition, through
    // its base class.
    TestDerivedHypertextDefinition* derived = Make<TestDerivedHypertextDefinition>("Derived");
    derived->SetFileName("derived.def");
    // The list takes over the definitions; the fixture destroys them when it clears the list.
    for (vkTypeDefinition* d : std::vector<vkTypeDefinition*>{plan, notes, unsaved, standard, shapes, derived})
        GlobalDefinitionList.AddDefinition(d);
    std::string path = dir + "\\saved.def";
    GlobalDefinitionList.SetFileName(path.c_str());

    AnsweredBoxes boxes;
    SUBCASE("without a custom menu name")
    {
        CHECK(GlobalDefinitionList.SaveList() == 1);
        CHECK(GlobalDefinitionList.modified == 0);
        // The comparison is byte for byte, line ends included. The custom clause is written even
        // with no menu name and no items, backslashes in paths are doubled, and clauses keep the
        // order of the list.
        CHECK(morvatest::ReadFile(path) == "definitions(morva_version = 1.87).\r\n"
                                           "\r\n"
                                           "custom(custom_menu_strings = []).\r\n"
                                           "\r\n"
                                           "diagram_definition(file = \"c:\\\\types\\\\plan.def\").\r\n"
                                           "\r\n"
                                           "hypertext_definition(file = \"notes.def\").\r\n"
                                           "\r\n"
                                           "symbol_library(file = \"shapes.slb\").\r\n"
                                           "\r\n"
                                           "hypertext_definition(file = \"derived.def\").\r\n"
                                           "\r\n");
    }
    SUBCASE("the written list reads back")
    {
        // Allocated with qzCopyString because the fixture's destructor frees the name with
        // delete[].
        GlobalDefinitionList.customMenuName = qzCopyString("Tools");
        // The quotes have to be escaped on writing and restored on reading for the item to come
        // back unchanged.
        GlobalDefinitionList.customMenuItems.Add("A \"quoted\" item");
        REQUIRE(GlobalDefinitionList.SaveList() == 1);
        PrologDatabase database;
        REQUIRE(database.Read(path.c_str()));
        database.BeginFind();
        PrologTerm* custom = database.FindClauseByFunctor("custom");
        REQUIRE(custom != nullptr);
        char* title = nullptr;
        custom->GetAttributeValue("custom_menu_name", title);
        CHECK(std::string(title ? title : "") == "Tools");
        delete[] title;
        qzStringList items;
        custom->GetAttributeValueStringList("custom_menu_strings", &items);
        CHECK(Items(items) == std::vector<std::string>{"A \"quoted\" item"});
    }
    SUBCASE("a list file that cannot be written is reported and stays modified")
    {
        // The parent folder does not exist, so the file can't be created.
        std::string unwritable = dir + "\\no such folder\\list.def";
        GlobalDefinitionList.SetFileName(unwritable.c_str());
        CHECK(GlobalDefinitionList.SaveList() == 0);
        CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Could not write the file " + unwritable});
        CHECK(GlobalDefinitionList.modified == 1);
    }
    SUBCASE("no name asks with the file selector; cancelled, nothing is written")
    {
        GlobalDefinitionList.SetFileName(nullptr);
        // SaveList runs the selector modally, so the answer has to be queued before the call.
        // Afterwards the name is still null and the flag still set, so a later save can ask again.
        boxes.answers = {IDCANCEL};
        CHECK(GlobalDefinitionList.SaveList() == 0);
        REQUIRE(boxes.seen.size() == 1);
        CHECK(boxes.seen[0].caption == "Enter filename for list of definition files");
        CHECK(GlobalDefinitionList.GetFileName() == nullptr);
        CHECK(GlobalDefinitionList.modified == 1);
    }
}

TEST_CASE_FIXTURE(Definitions, "saving changes asks for each changed user definition, then for the list")
{
    std::vector<TestHypertextDefinition*> defs;
    for (const char* name : {"First", "Second", "Third"}) {
        TestHypertextDefinition* d = Make<TestHypertextDefinition>(name);
        d->SetFileName((dir + "\\" + name + ".def").c_str());
        d->modified = 1;
        GlobalDefinitionList.AddDefinition(d);
        defs.push_back(d);
    }
    TestSymbolLibrary* standard = Make<TestSymbolLibrary>("Standard");
    // Marked as modified although it is built in, to show that the questions skip it because of
    // IsUserDefined and not because of its flag.
    standard->modified = 1;
    GlobalDefinitionList.AddDefinition(standard);
    std::string listPath = dir + "\\list.def";
    GlobalDefinitionList.SetFileName(listPath.c_str());
    AnsweredBoxes boxes;

    SUBCASE("Cancel on the second: the first saved, the rest still modified, the list not saved")
    {
        // The first box takes Yes and First.def is written; the second takes Cancel, which ends
        // the round with 0. "Third" and the list are therefore not asked about.
        boxes.answers = {IDYES, IDCANCEL};
        CHECK(GlobalDefinitionList.QuerySaveChanges(nullptr, 1) == 0);
        CHECK(boxes.Texts() == std::vector<std::string>{"Confirm: Save edits to First?", "Confirm: Save edits to Second?"});
        CHECK(morvatest::ReadFile(dir + "\\First.def").find("test_type(name = \"First\",") == 0);
        CHECK(defs[0]->modified == 0);
        CHECK(defs[1]->modified == 1);
        CHECK(defs[2]->modified == 1);
        // Relies on ReadFile giving an empty string for a file that does not exist.
        CHECK(morvatest::ReadFile(listPath).empty());
        CHECK(GlobalDefinitionList.modified == 1);
    }
    SUBCASE("No clears the flag without writing; the list is asked about and saved")
    {
        // Three answers go to the user definitions in list order and the fourth to the list
        // itself.
        boxes.answers = {IDNO, IDNO, IDNO, IDYES};
        CHECK(GlobalDefinitionList.QuerySaveChanges(nullptr, 0) == 1);
        CHECK(boxes.Texts().back() == "Confirm: Save changes to list of definitions?");
        for (auto* d : defs)
            CHECK(d->modified == 0);
        CHECK(standard->modified == 1);  // built in: never asked
        CHECK(morvatest::ReadFile(dir + "\\First.def").empty());
        CHECK(!morvatest::ReadFile(listPath).empty());
        CHECK(GlobalDefinitionList.modified == 0);
    }
    SUBCASE("a class given: only definitions of exactly that class are asked")
    {
        CHECK(GlobalDefinitionList.QuerySaveChanges(QZ_CLASSINFO(TestMediaDefinition), 0) == 1);
        // Nothing asked about definitions; the modified list is offered, and OK is not Yes.
        CHECK(boxes.Texts() == std::vector<std::string>{"Confirm: Save changes to list of definitions?"});
    }
    SUBCASE("a definition that cannot be written is reported, keeps its flag, and counts as Cancel")
    {
        // Only one answer is queued, so the error box that follows Yes gets the default OK. The
        // failed write ends the round as Cancel does, before "Second" is asked about.
        defs[0]->SetFileName((dir + "\\no such folder\\First.def").c_str());
        boxes.answers = {IDYES};
        CHECK(GlobalDefinitionList.QuerySaveChanges(nullptr, 1) == 0);
        CHECK(boxes.Texts() == std::vector<std::string>{"Confirm: Save edits to First?",
                                                        "Morva Error: Could not write the file " + dir +
                                                            "\\no such folder\\First.def"});
        CHECK(defs[0]->modified == 1);
        CHECK(morvatest::ReadFile(listPath).empty());
    }
}

TEST_CASE_FIXTURE(Definitions, "definitions are found by name and class and listed by category")
{
    auto* plan = Make<TestDiagramDefinition>("Plan", "Work");
    auto* notes = Make<TestHypertextDefinition>("Notes", "Work");
    // Shares its name with the plain hypertext type, so only the class can tell the two apart.
    auto* derived = Make<TestDerivedHypertextDefinition>("Notes", "Home");
    auto* diary = Make<TestHypertextDefinition>("Diary", "Home");
    auto* nameless = Make<TestHypertextDefinition>(nullptr, "Work");
    auto* shapes = Make<TestSymbolLibrary>("Shapes", "Work");
    auto* standard = Make<TestSymbolLibrary>("Standard");
    for (vkTypeDefinition* d : std::vector<vkTypeDefinition*>{plan, notes, derived, diary, nameless, shapes, standard})
        GlobalDefinitionList.AddDefinition(d);

    // Without a class the first match in list order wins, and notes was added before derived.
    CHECK(GlobalDefinitionList.FindDefinition("Notes", nullptr) == notes);
    CHECK(GlobalDefinitionList.FindDefinition("Notes", QZ_CLASSINFO(TestDerivedHypertextDefinition)) == derived);
    CHECK(GlobalDefinitionList.FindDefinition("Plan", QZ_CLASSINFO(TestHypertextDefinition)) == nullptr);
    // Names are compared with case. A null name finds nothing, although the list holds a
    // definition whose own name is null.
    CHECK(GlobalDefinitionList.FindDefinition("notes", nullptr) == nullptr);
    CHECK(GlobalDefinitionList.FindDefinition(nullptr, nullptr) == nullptr);

    // The caller deletes the returned list. Derived classes are included and the nameless
    // definition is left out, but equal names are not merged, so "Notes" comes twice.
    qzStringList* names = GlobalDefinitionList.GetNames(QZ_CLASSINFO(TestHypertextDefinition));
    CHECK(Items(*names) == std::vector<std::string>{"Notes", "Notes", "Diary"});
    delete names;
    names = GlobalDefinitionList.GetNames(nullptr);  // symbol libraries define no card type
    CHECK(Items(*names) == std::vector<std::string>{"Plan", "Notes", "Notes", "Diary"});
    delete names;

    qzDialogBox* dialog = new qzDialogBox(nullptr, "Lists");
    qzListBox* list = new qzListBox(dialog, nullptr, "Types");
    GlobalDefinitionList.FillListBox(list, QZ_CLASSINFO(TestHypertextDefinition));
    std::vector<std::string> rows;
    // The " *" marks rows that carry client data, which tells definitions from category headings.
    for (int i = 0; i < list->Number(); i++)
        rows.push_back(std::string(list->GetString(i)) + (list->GetClientData(i) ? " *" : ""));
    // Categories come in the order in which they first appear, with their definitions indented by
    // three spaces below them. The nameless definition still has a row: three spaces, an empty
    // name and the mark.
    CHECK(rows == std::vector<std::string>{"Work", "   Notes *", "    *", "Home", "   Notes *", "   Diary *"});
    CHECK(list->GetClientData(1) == (char*)notes);

    // The "Work" category of the diagram type has no row among the symbol libraries.
    GlobalDefinitionList.FillListBox(list, QZ_CLASSINFO(TestSymbolLibrary));
    rows.clear();
    for (int i = 0; i < list->Number(); i++)
        rows.push_back(list->GetString(i));
    // Filling replaces the earlier rows. A definition without a category goes under "No category".
    CHECK(rows == std::vector<std::string>{"Work", "   Shapes", "No category", "   Standard"});

    // Row 0 is a heading with no definition behind it. Given no definition, the call must move on
    // to the first row that has one, which is row 1; a definition not in the box gives null and
    // leaves the selection alone.
    list->SetSelection(0, TRUE);
    CHECK(GlobalDefinitionList.SelectInListBox(list, standard) == standard);
    CHECK(list->GetSelection() == 3);
    CHECK(GlobalDefinitionList.SelectInListBox(list, nullptr) == shapes);
    CHECK(list->GetSelection() == 1);
    CHECK(GlobalDefinitionList.SelectInListBox(list, plan) == nullptr);
    CHECK(list->GetSelection() == 1);
    list->Clear();
    CHECK(GlobalDefinitionList.SelectInListBox(list, nullptr) == nullptr);
    // The list box is a child of the dialog and goes with it, so it is not deleted separately.
    delete dialog;

    GlobalDefinitionList.DeleteUserDefinitions();
    CHECK(Names() == std::vector<std::string>{"Standard"});
}

namespace {


// The modal dialog opened last, or null when none is open. The tests use it at the end to check
// that no dialog stayed behind.
qzWindow* ModalDialog()
{
    return qzModalDialogs.Last() ? (qzWindow*)qzModalDialogs.Last()->Data() : nullptr;
}

// Looks only inside the given dialog and stops the test if the control is missing. Callers cast
// the result, so the name must belong to a control of the type they expect.
qzWindow* Control(qzWindow* dialog, const char* name)
{
    qzWindow* found = qzFindWindowByName(name, dialog);
    REQUIRE(found != nullptr);
    return found;
}



// Setting a selection from code sends no notification in Windows, so LBN_SELCHANGE is sent by hand
// to make the dialog react as it would to a user's click.
void SelectRow(qzWindow* dialog, qzListBox* list, int row)
{
    list->SetSelection(row, TRUE);
    Command(dialog, list, LBN_SELCHANGE);
}

}  // namespace

TEST_CASE_FIXTURE(Definitions, "the Custom Menu Editor edits a definition's custom menu in place")
{
    auto* notes = Make<TestHypertextDefinition>("Notes");
    GlobalDefinitionList.AddDefinition(notes);
    notes->SetCustomMenuName("&Notes");
    // The item appears twice so that renaming can be seen to change both copies.
    notes->customMenuItems.Add("Same");
    notes->customMenuItems.Add("Other");
    notes->customMenuItems.Add("Same");
    std::vector<std::string> shown;
    std::string title;
    // Runs while EditCustomMenu is inside its modal loop. Each click is handled before Click
    // returns, so a snapshot taken straight after it shows the result; the last click, on OK, lets
    // EditCustomMenu return.
    morvatest::DialogAnswerer answerer([&](HWND handle) {
        qzWindow* dialog = DialogWindow(handle);
        REQUIRE(dialog != nullptr);
        title = dialog->GetTitle();
        qzText* name = (qzText*)Control(dialog, "itemName");
        qzListBox* items = (qzListBox*)Control(dialog, "items");
        // One string holds the whole state: the items each followed by "|", then the selected row
        // (-1 for none) and the name field, such as "Same|Other|Same|sel -1 name ".
        auto rows = [&] {
            std::string all;
            for (int i = 0; i < items->Number(); i++)
                all += std::string(items->GetString(i)) + "|";
            return all + "sel " + std::to_string(items->GetSelection()) + " name " + name->GetValue();
        };
        shown.push_back(rows());
        Click(dialog, "Add");  // empty name: nothing
        shown.push_back(rows());
        name->SetValue("New");
        Click(dialog, "Add");
        shown.push_back(rows());
        SelectRow(dialog, items, 0);  // the row's text goes to the name field
        shown.push_back(rows());
        name->SetValue("");
        Click(dialog, "Save name");  // empty name: nothing
        shown.push_back(rows());
        name->SetValue("Renamed");
        Click(dialog, "Save name");  // every equal item
        shown.push_back(rows());
        // Selects "Other", so Delete leaves "Renamed|Renamed|New" with no row selected and the
        // name field emptied.
        SelectRow(dialog, items, 1);
        Click(dialog, "Delete");
        shown.push_back(rows());
        ((qzText*)Control(dialog, "title"))->SetValue("");
        Click(dialog, "OK");
    });
    notes->EditCustomMenu(nullptr);
    CHECK(title == "Custom Menu Editor");
    CHECK(shown == std::vector<std::string>{
                       "Same|Other|Same|sel -1 name ",
                       "Same|Other|Same|sel -1 name ",
                       "Same|Other|Same|New|sel 3 name ",
                       "Same|Other|Same|New|sel 0 name Same",
                       "Same|Other|Same|New|sel 0 name ",
                       "Renamed|Other|Renamed|New|sel 0 name Renamed",
                       "Renamed|Renamed|New|sel -1 name ",
                   });
    CHECK(Items(notes->customMenuItems) == std::vector<std::string>{"Renamed", "Renamed", "New"});
    CHECK(std::string(notes->GetCustomMenuName()) == "");  // an empty title is kept
    CHECK(notes->modified == 0);
    // The definition outlives the dialog, so its editor pointers have to be null again once the
    // dialog is gone.
    CHECK(notes->editorItemList == nullptr);
    CHECK(notes->editorItemName == nullptr);
    CHECK(ModalDialog() == nullptr);
}

TEST_CASE_FIXTURE(Definitions, "the type-name dialog hands back both texts on OK and leaves them on Cancel")
{
    GlobalDefinitionList.AddDefinition(Make<TestHypertextDefinition>("Notes", "Work"));
    GlobalDefinitionList.AddDefinition(Make<TestDerivedHypertextDefinition>("Diary", "Home"));
    GlobalDefinitionList.AddDefinition(Make<TestDiagramDefinition>("Plan", "Drawings"));
    GlobalDefinitionList.AddDefinition(Make<TestHypertextDefinition>("More", "Work"));
    // Long enough to show that the dialog does not cut the name to a short fixed buffer.
    const std::string longName(1000, 'n');
    std::vector<std::string> categories;
    std::string shownType, shownCategory, caption;
    // The answerer captures these by reference, so a subcase has to set them before it opens the
    // dialog.
    bool cancel = false, byFrame = false;
    morvatest::DialogAnswerer answerer([&](HWND handle) {
        qzWindow* dialog = DialogWindow(handle);
        REQUIRE(dialog != nullptr);
        caption = dialog->GetTitle();
        qzChoice* choice = (qzChoice*)Control(dialog, "categories");
        categories.clear();
        for (int i = 0; i < choice->Number(); i++)
            categories.push_back(choice->GetString(i));
        qzText* type = (qzText*)Control(dialog, "type");
        qzText* category = (qzText*)Control(dialog, "category");
        shownType = type->GetValue();
        shownCategory = category->GetValue();
        if (byFrame) {
            // Posted rather than sent, so the close is handled only after this callback has
            // returned.
            PostMessageA(dialog->GetHWND(), WM_CLOSE, 0, 0);
            return;
        }
        type->SetValue(longName.c_str());
        // Entry 2 is "Home" in the list checked below. As with the list box, the selection alone
        // does not notify the dialog, so the command follows.
        choice->SetSelection(2);
        Command(dialog, choice, CBN_SELCHANGE);  // the picked entry goes to "Category"
        if (cancel)
            Click(dialog, "Cancel");
        else
            Click(dialog, "OK");
    });
    qzString name("Old name"), category("Home");
    SUBCASE("OK")
    {
        CHECK(AskTypeNameAndCategory(nullptr, QZ_CLASSINFO(TestHypertextDefinition), name, category, "New type",
                                     "Types") == 1);
        CHECK(caption == "New type");
        // "No category" comes first, then each category once in list order. "Drawings" is missing
        // because only a diagram type uses it, while "Home" is there through the derived hypertext
        // class.
        CHECK(categories == std::vector<std::string>{"No category", "Work", "Home"});
        CHECK(shownType == "Old name");
        CHECK(shownCategory == "Home");
        CHECK(std::string(name) == longName);
        CHECK(std::string(category) == "Home");
    }
    SUBCASE("Cancel")
    {
        cancel = true;
        CHECK(AskTypeNameAndCategory(nullptr, nullptr, name, category, "New type", nullptr) == 0);
        // The dialog's fields had already been changed when Cancel was pressed, so the caller's
        // strings must be written on OK only.
        CHECK(std::string(name) == "Old name");
        CHECK(std::string(category) == "Home");
    }
    SUBCASE("closed from its frame")
    {
        byFrame = true;
        CHECK(AskTypeNameAndCategory(nullptr, nullptr, name, category, "New type", nullptr) == 0);
        CHECK(std::string(name) == "Old name");
    }
    CHECK(ModalDialog() == nullptr);
}

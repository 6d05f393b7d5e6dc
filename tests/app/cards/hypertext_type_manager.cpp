// The Hypertext Type Manager: its frame and list, its commands, and its closing, from the main
// menu and through the hooks of the close sequence. Every box and dialog is answered by a
// DialogAnswerer that checks its text.
#include "hypertext_fixture.h"
#include "type_manager_fixture.h"

#include "app/cards/FileBrowser.h"
#include "app/cards/HypertextBlockTypeEditor.h"
#include "app/cards/HypertextCard.h"
#include "app/cards/MainFrame.h"
#include "app/cards/TypeRegistry.h"
#include "app/cards/UpperLayerHooks.h"
#include "foundation/qzUtilities.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "windows/qzMenu.h"

using namespace deftest;
using namespace hypertest;
using namespace managertest;

namespace {

// Drives the Hypertext Type Manager through its buttons, commands and hooks, and checks its rows,
// the global definition list, the files and the boxes shown. A case usually fills the list with
// Type, calls Open, then selects rows and presses buttons. Answers for boxes, file selectors and
// name dialogs are queued before the press that opens them, and what was shown gathers in seen, in
// order. The selected row and the manager's current type are two things: some commands go by the
// one, some by the other. The manager, the hooks and the card list are globals shared between
// cases.
struct Manager : ManagerRun<HypertextTypes> {
    Manager() : ManagerRun({&HypertextTypeManager, ShowHypertextTypeManager, CloseHypertextTypeManager}) {}
    vkHypertextDefinition* Type(const char* name, const char* category = nullptr)
    {
        // The base's template has to be named in full, because this Type hides it. A type given no
        // category is listed under "No category".
        return ManagerRun::Type<vkHypertextDefinition>(name, category);
    }
};

}  // namespace

TEST_CASE_FIXTURE(Manager, "main menu command 42 shows the manager with the hypertext types by category")
{
    Type("Notes", "Writing");
    // A diagram type in the same category, which must not turn up among the hypertext rows.
    GlobalDefinitionList.AddDefinition(Make<TestDiagramDefinition>("Plan", "Writing"));
    Type("Diary");
    Type("Letters", "Writing");
    // With the list counted as unchanged, closing has nothing to ask, which the check that seen is
    // empty relies on.
    GlobalDefinitionList.modified = 0;
    InstallHypertextTypeManager();
    DispatchMainCommand(vkCMD_HYPERTEXT_TYPE_MANAGER);
    vkCardTypeManager* manager = HypertextTypeManager;
    REQUIRE(manager != nullptr);
    vkCardTypeManagerFrame* frame = manager->frame;
    REQUIRE(frame != nullptr);
    CHECK(std::string(frame->GetTitle()) == "Hypertext Type Manager");
    CHECK(frame->IsShown());
    // The frame is fitted round its panel: the list and the row of buttons below it show.
    {
        qzWindow* panel = (qzWindow*)frame->GetChildren()->First()->Data();
        int panelWidth = 0, panelHeight = 0, clientWidth = 0, clientHeight = 0;
        panel->GetSize(&panelWidth, &panelHeight);
        frame->GetClientSize(&clientWidth, &clientHeight);
        // The two equalities below would also hold for a panel squeezed to nothing, so least sizes
        // are checked too.
        CHECK(panelHeight > 120);
        CHECK(panelWidth > 300);
        CHECK(clientWidth == panelWidth);
        CHECK(clientHeight == panelHeight);
    }
    // Categories come in the order they first occur and gather their types: Letters was added
    // after Diary but stands under Writing. The > marks the current type, at the start the first
    // one listed.
    CHECK(Rows() == std::vector<std::string>{"Writing", ">   Notes", "   Letters", "No category", "   Diary"});
    CHECK(Current() == "Notes");
    // Shown again: the same frame.
    DispatchMainCommand(vkCMD_HYPERTEXT_TYPE_MANAGER);
    CHECK(manager->frame == frame);

    SUBCASE("a category row is no definition")
    {
        // Row 3 is the heading "No category". Notes stays current, yet "Edit name" and "Edit block
        // mappings" do nothing, as they go by the selected row; an opened dialog would have left
        // an entry in seen.
        SelectRow(3);
        CHECK(Current() == "Notes");
        Press("Edit name");  // nothing: no dialog
        Press("Edit block mappings");
        SelectRow(4);
        CHECK(Current() == "Diary");
    }
    SUBCASE("OK closes the frame, which goes in idle time, and remembers its place")
    {
        frame->SetSize(120, 130, -1, -1, 0);
        Press("OK");
        // The manager lets go of the frame at once, while the frame object lives on until
        // DeletePendingObjects. So IsShown is asked before that call, and the old pointer must not
        // be used after it.
        CHECK(manager->frame == nullptr);
        CHECK(manager->current == nullptr);
        CHECK(!frame->IsShown());
        CHECK(Preferences.Geometry(vkGEOMETRY_HYPERTEXT_TYPE_MANAGER).x == 120);
        CHECK(Preferences.Geometry(vkGEOMETRY_HYPERTEXT_TYPE_MANAGER).y == 130);
        qzTheApp->DeletePendingObjects();
        ShowHypertextTypeManager();
        REQUIRE(manager->frame != nullptr);
        int x = 0, y = 0;
        manager->frame->GetPosition(&x, &y);
        CHECK(x == 120);
        CHECK(y == 130);
    }
    SUBCASE("the close sequence's hook closes it")
    {
        REQUIRE((ShellWindows.closeHypertextTypeManager != nullptr));
        CHECK(ShellWindows.closeHypertextTypeManager() == 1);
        CHECK(manager->frame == nullptr);
        CHECK(ShellWindows.closeHypertextTypeManager() == 1);  // nothing open
    }
    CHECK(seen.empty());
    ShellWindows = vkShellWindowHooks();
}

TEST_CASE_FIXTURE(Manager, "\"Load type\" replaces a type of the same name only when the user agrees")
{
    Type("Diary");
    vkHypertextDefinition* old = Type("Notes");
    std::string file = Write("notes.def", "hypertext_definition(type = \"Notes\", category = \"Loaded\").\n"
                                          "hypertext_block_type(name = \"Red\", type = 2, colour = \"RED\").\n");
    Open();

    SUBCASE("No keeps the old definition")
    {
        buttons = {IDNO};
        LoadHypertextType(file.c_str());
        CHECK(seen == std::vector<std::string>{"Message: Delete existing definition for Notes? No to cancel operation."});
        CHECK(Names() == std::vector<std::string>{"Diary", "Notes"});
        CHECK(GlobalDefinitionList.FindDefinition("Notes", QZ_CLASSINFO(vkHypertextDefinition)) == old);
        CHECK(Current() == "Diary");
    }
    SUBCASE("Yes replaces it and takes the new one; the file browser loads through the same command")
    {
        buttons = {IDYES};
        // Installing sets the hook that the file browser calls. It is taken out again right after
        // use, along with the shell's hooks, because both are global.
        InstallHypertextTypeManager();
        REQUIRE((LoadHypertextTypeHook != nullptr));
        CHECK(LoadHypertextTypeHook(file.c_str()) == 1);
        LoadHypertextTypeHook = nullptr;
        ShellWindows = vkShellWindowHooks();
        CHECK(seen == std::vector<std::string>{"Message: Delete existing definition for Notes? No to cancel operation."});
        CHECK(Names() == std::vector<std::string>{"Diary", "Notes"});
        auto* loaded =
            (vkHypertextDefinition*)GlobalDefinitionList.FindDefinition("Notes", QZ_CLASSINFO(vkHypertextDefinition));
        REQUIRE(loaded != nullptr);
        CHECK(std::string(loaded->GetBlockTypes()->GetTypeName(2)) == "Red");
        // The category Loaded comes from the file, so the row shows that the new definition took
        // the old one's place. The names alone could not: they read Diary, Notes either way.
        CHECK(Rows() == std::vector<std::string>{"No category", "   Diary", "Loaded", ">   Notes"});
        CHECK(Current() == "Notes");
    }
    SUBCASE("from the file selector; Cancel there loads nothing")
    {
        // One answer for each opening of the selector, the empty one for Cancel. The first press
        // ends before the question about the existing Notes, so the Yes is queued only for the
        // second.
        files = {"", file};
        Press("Load type");
        CHECK(seen == std::vector<std::string>{"file: Open an existing hypertext type"});
        buttons = {IDYES};
        Press("Load type");
        CHECK(Rows() == std::vector<std::string>{"No category", "   Diary", "Loaded", ">   Notes"});
    }
    SUBCASE("a file that is no type is refused and changes nothing")
    {
        // A definition list has the same syntax but holds no type clause here; it is refused
        // before the existing Notes is touched.
        LoadHypertextType(Write("other.def", "definitions(morva_version = 1.87).\n").c_str());
        CHECK(seen == std::vector<std::string>{"Morva Error: Wrong file type for hypertext definition!"});
        CHECK(GlobalDefinitionList.FindDefinition("Notes", QZ_CLASSINFO(vkHypertextDefinition)) == old);
        CHECK(Rows() == std::vector<std::string>{"No category", ">   Diary", "   Notes"});
    }
}

TEST_CASE_FIXTURE(Manager, "\"New\" adds a type with the default block types under a free name")
{
    Type("Notes", "Writing");
    GlobalDefinitionList.AddDefinition(Make<TestDiagramDefinition>("Plan"));
    GlobalDefinitionList.modified = 0;
    Open();

    SUBCASE("an empty name or Cancel does nothing")
    {
        // Each entry gives the name typed, the category typed (null leaves the one shown) and
        // whether OK is pressed. So the first is an empty name with OK, the second a free name
        // with Cancel.
        typeNames = {{"", nullptr, true}, {"Diary", nullptr, false}};
        Press("New");
        Press("New");
        CHECK(seen == std::vector<std::string>{"dialog: Adding hypertext type", "shown:  / Writing",
                                               "dialog: Adding hypertext type", "shown:  / Writing"});
        CHECK(Names() == std::vector<std::string>{"Notes", "Plan"});
        CHECK(GlobalDefinitionList.modified == 0);
    }
    SUBCASE("a name any definition has is refused")
    {
        // The name is taken by a definition of another kind: Plan is a diagram type, and the check
        // covers the whole list.
        typeNames = {{"Plan", nullptr, true}};
        Press("New");
        CHECK(seen == std::vector<std::string>{"dialog: Adding hypertext type", "shown:  / Writing",
                                               "Warning: Sorry, that name is in use."});
        CHECK(Names() == std::vector<std::string>{"Notes", "Plan"});
    }
    SUBCASE("\"No category\" stays")
    {
        SelectRow(0);  // the category row's text is offered
        typeNames = {{"Diary", "No category", true}};
        Press("New");
        CHECK(seen == std::vector<std::string>{"dialog: Adding hypertext type", "shown:  / Writing"});
        auto* made =
            (vkHypertextDefinition*)GlobalDefinitionList.FindDefinition("Diary", QZ_CLASSINFO(vkHypertextDefinition));
        REQUIRE(made != nullptr);
        CHECK(std::string(made->GetCategory()) == "No category");
        CHECK(made->modified == 1);
        CHECK(GlobalDefinitionList.modified == 1);
        CHECK(made->GetBlockTypes()->Number() == 15);
        CHECK(std::string(made->GetBlockTypes()->GetTypeName(9)) == "Invisible section marker");
        CHECK(Rows() == std::vector<std::string>{"Writing", "   Notes", "No category", ">   Diary"});
        CHECK(Current() == "Diary");
    }
}

TEST_CASE_FIXTURE(Manager, "\"Edit name\" renames the selected type and its category as typed")
{
    Type("Notes", "Writing");
    vkHypertextDefinition* diary = Type("Diary");
    Open();
    SelectRow(3);
    typeNames = {{"Journal", "", true}};
    Press("Edit name");
    CHECK(seen == std::vector<std::string>{"dialog: Editing hypertext type name", "shown: Diary / No category"});
    CHECK(std::string(diary->GetName()) == "Journal");
    // An empty category is stored as typed and not turned into "No category", so its heading row
    // is empty too.
    CHECK(std::string(diary->GetCategory()) == "");
    CHECK(diary->modified == 1);
    CHECK(Rows() == std::vector<std::string>{"Writing", "   Notes", "", ">   Journal"});
}

TEST_CASE_FIXTURE(Manager, "\"Edit name\" refuses an empty name and one another definition has")
{
    Type("Notes", "Writing");
    vkHypertextDefinition* diary = Type("Diary");
    GlobalDefinitionList.AddDefinition(Make<TestDiagramDefinition>("Plan"));
    Open();
    SelectRow(3);
    // A second type of a name would be hidden: lookups by name find the first.
    for (const char* taken : {"Notes", "Plan", ""}) {
        CAPTURE(taken);
        seen.clear();
        typeNames = {{taken, "Other", true}};
        Press("Edit name");
        CHECK(seen == std::vector<std::string>{"dialog: Editing hypertext type name", "shown: Diary / No category",
                                               "Warning: Sorry, that name is in use."});
        CHECK(std::string(diary->GetName()) == "Diary");
        CHECK(diary->modified == 0);
        CHECK(Rows() == std::vector<std::string>{"Writing", "   Notes", "No category", ">   Diary"});
    }
    // Its own name stays free to it.
    typeNames = {{"Diary", "Writing", true}};
    Press("Edit name");
    CHECK(std::string(diary->GetCategory()) == "Writing");
    CHECK(diary->modified == 1);
    // With Diary moved, no type is left in "No category", and its heading goes.
    CHECK(Rows() == std::vector<std::string>{"Writing", "   Notes", ">   Diary"});
}

TEST_CASE_FIXTURE(Manager, "closing with two changed types and Cancel to the first closes and saves nothing")
{
    vkHypertextDefinition* notes = Type("Notes");
    vkHypertextDefinition* diary = Type("Diary");
    notes->SetFileName((dir + "\\notes.def").c_str());
    diary->SetFileName((dir + "\\diary.def").c_str());
    notes->modified = diary->modified = 1;
    vkCardTypeManager* manager = Open();
    // Cancel gives up the saving, not the closing: Diary is not asked about, and the manager still
    // closes and returns 1. Both types stay marked as modified, so they still count as unsaved.
    buttons = {IDCANCEL};
    CHECK(CloseHypertextTypeManager() == 1);
    CHECK(seen == std::vector<std::string>{"Confirm: Save edits to Notes?"});
    CHECK(manager->frame == nullptr);
    CHECK(notes->modified == 1);
    CHECK(diary->modified == 1);
    CHECK(!Exists(dir + "\\notes.def"));
    CHECK(!Exists(dir + "\\diary.def"));
    CHECK(!Exists(dir + "\\types.def"));
}

namespace {
// Counts calls from the hooks below, whose lambdas capture nothing and so need a variable outside
// the test. The test body runs anew for each subcase, so the count is set to 0 at its start.
int otherClosers = 0;
}

TEST_CASE_FIXTURE(Manager, "\"Load list\" answered No changes nothing and keeps the other managers open")
{
    otherClosers = 0;
    UpperLayers.closeDiagramTypeManager = [] { return ++otherClosers, 1; };
    UpperLayers.closeSymbolLibrarian = [] { return ++otherClosers, 1; };
    ShellWindows.closeMediaTypeManager = [] { return ++otherClosers, 1; };
    Type("Notes");
    std::string list = Write("other.def", "definitions(morva_version = 1.87).\n");
    Open();

    SUBCASE("No")
    {
        buttons = {IDNO};
        Press("Load list");
        CHECK(seen == std::vector<std::string>{
                          "Warning: This operation will clear all current diagram, hypertext and library "
                          "definitions.\nContinue?"});
        // The question comes before the other managers are asked to close, so a No leaves them all
        // open.
        CHECK(otherClosers == 0);
        CHECK(Names() == std::vector<std::string>{"Notes"});
        CHECK(Current() == "Notes");
    }
    SUBCASE("a refusing manager ends it")
    {
        ShellWindows.closeMediaTypeManager = [] { return ++otherClosers, 0; };
        buttons = {IDYES};
        Press("Load list");
        // The refusing closer is counted too, so one of the three was not asked: the first 0 stops
        // the sequence, before the file selector.
        CHECK(otherClosers == 2);
        CHECK(seen.size() == 1);  // no file selector
        CHECK(Names() == std::vector<std::string>{"Notes"});
    }
    SUBCASE("Yes reads the list chosen")
    {
        buttons = {IDYES};
        files = {list};
        Press("Load list");
        CHECK(otherClosers == 3);
        CHECK(seen.back() == "file: Enter filename for loading definition list");
        CHECK(Names().empty());
        CHECK(Rows().empty());
        // The old types are cleared even though the new list has none to take their place, so the
        // manager must drop its pointer to Notes.
        CHECK(HypertextTypeManager->current == nullptr);
        CHECK(std::string(GlobalDefinitionList.GetFileName()) == list);
    }
    UpperLayers = vkUpperLayerHooks();
    ShellWindows = vkShellWindowHooks();
}

TEST_CASE_FIXTURE(Manager, "\"Delete\" is refused while cards of the type exist")
{
    Type("Diary");
    Type("Notes");
    Open();
    SelectRow(2);
    FakeHypertextCard card("Notes");
    // The delete is refused because the card's type name is that of the selected type. The list
    // holds the address of a card on the stack, so it is emptied before the card goes out of
    // scope.
    CardList.Append(&card);
    Press("Delete");
    CHECK(seen ==
          std::vector<std::string>{"Morva Error: Delete existing hypertext cards before deleting their type definition."});
    CHECK(Names() == std::vector<std::string>{"Diary", "Notes"});
    CardList.Clear();

    Press("Delete");
    CHECK(seen.size() == 1);
    CHECK(Names() == std::vector<std::string>{"Diary"});
    CHECK(Rows() == std::vector<std::string>{"No category", ">   Diary"});
    CHECK(Current() == "Diary");
}

// A real hypertext card holding a type, which the type's Style menu and custom menu come from.
struct HeldType : Manager {
    // Copied before the constructor body installs the card makers over them, and put back by the
    // destructor.
    vkKindMakers savedMakers = KindMakers;
    vkHeldDefinitionHook savedHook = HypertextCardDefinitionHook;
    vkHypertextDefinition* notes;
    vkHyperTextCard card;

    HeldType()
    {
        InstallHypertextCardMakers();
        Type("Diary");
        notes = Type("Notes");
        qzHyperTextMapping* blockTypes = DefaultHypertextBlockTypes();
        blockTypes->AddMapping(10000, -1, -1, -1, -1, "RED", "Extra", -1, -1);
        notes->SetBlockTypes(blockTypes);
        notes->SetCustomMenuName("&Tools");
        notes->customMenuItems.Add("&Count");
        // The type is found by name, so Notes has to be in the list by now. From here on the card
        // holds the definition itself, whatever its name becomes.
        card.SetHypertextType("Notes");
        CardList.Append(&card);
    }
    ~HeldType()
    {
        // The case may have taken the card out already. It must be out before the card, a member,
        // is destroyed.
        CardList.DeleteObject(&card);
        KindMakers = savedMakers;
        HypertextCardDefinitionHook = savedHook;
    }
    // The titles of the card's menu bar and the labels of its Style menu, as the card builds them
    // from the definition it holds.
    std::vector<std::string> Menus()
    {
        std::vector<std::string> out;
        // A new bar is built at each call, so two calls compare what the definition gives at two
        // moments. The bar is put in no frame here and is deleted below.
        qzMenuBar* bar = card.CreateMenuBar();
        for (int i = 0; i < bar->GetMenuCount(); i++) {
            out.push_back(bar->GetMenuTitle(i));
            // The last element is the title just added. Only the Style menu's items are listed; of
            // the custom menu the title alone appears.
            if (out.back() == "&Style")
                for (qzNode* node = bar->GetMenu(i)->GetItems()->First(); node; node = node->Next())
                    out.push_back("  " + std::string(((qzMenuItem*)node->Data())->GetLabel()));
        }
        delete bar;
        return out;
    }
};

TEST_CASE_FIXTURE(HeldType, "a type renamed while a card holds it is neither deleted nor replaced until the card goes")
{
    REQUIRE(card.GetDefinition() == notes);
    const std::vector<std::string> menus = Menus();
    // Makes sure the comparison at the end has something to lose: the last Style label, at index
    // 18, is the extra block type, and the custom menu follows at 19.
    REQUIRE(menus.size() == 22);
    REQUIRE(menus[18] == "  &Extra");
    REQUIRE(menus[19] == "&Tools");
    Open();
    SelectRow(2);
    typeNames = {{"Letter", nullptr, true}};
    // Renaming is allowed while the card holds the type. The card was given the name Notes and the
    // list now says Letter, so a search for cards by the name they were given would find none; the
    // refusals below have to go by the definition held.
    Press("Edit name");
    REQUIRE(Names() == std::vector<std::string>{"Diary", "Letter"});
    seen.clear();

    SUBCASE("Delete")
    {
        Press("Delete");
        CHECK(seen == std::vector<std::string>{
                          "Morva Error: Delete existing hypertext cards before deleting their type definition."});
    }
    SUBCASE("Load type of a file of its new name")
    {
        // No Yes or No is queued: the refusal comes before the question whether to replace.
        LoadHypertextType(Write("letter.def", "hypertext_definition(type = \"Letter\").\n").c_str());
        CHECK(seen == std::vector<std::string>{
                          "Morva Error: Delete existing hypertext cards before reloading their type definition."});
    }
    CHECK(Names() == std::vector<std::string>{"Diary", "Letter"});
    CHECK(GlobalDefinitionList.FindDefinition("Letter", QZ_CLASSINFO(vkHypertextDefinition)) == notes);
    CHECK(Rows() == std::vector<std::string>{"No category", "   Diary", ">   Letter"});
    // The card still draws its blocks and builds its menus with the definition's block types.
    CHECK(card.GetDefinition() == notes);
    CHECK(card.GetMapping() == notes->GetBlockTypes());
    CHECK(Menus() == menus);

    // Without the card the type goes as any other.
    CardList.DeleteObject(&card);
    seen.clear();
    SelectRow(2);
    Press("Delete");
    CHECK(seen.empty());
    CHECK(Names() == std::vector<std::string>{"Diary"});
    CHECK(Rows() == std::vector<std::string>{"No category", ">   Diary"});
}

TEST_CASE_FIXTURE(Manager, "\"Save type\" writes the type and the list; a failed write is reported and stays modified")
{
    vkHypertextDefinition* notes = Type("Notes");
    notes->SetBlockTypes(DefaultHypertextBlockTypes());
    notes->modified = 1;
    Open();
    std::string path = dir + "\\notes.def";

    SUBCASE("written")
    {
        files = {path};
        Press("Save type");
        CHECK(seen == std::vector<std::string>{"file: Enter filename for hypertext definition Notes "});
        CHECK(notes->modified == 0);
        CHECK(std::string(notes->GetFileName()) == path);
        CHECK(morvatest::ReadFile(path).rfind("hypertext_definition(type = \"Notes\",", 0) == 0);
        // Saving a type writes the list as well, with the backslashes of the path doubled in the
        // text.
        CHECK(morvatest::ReadFile(dir + "\\types.def").find("hypertext_definition(file = \"" + Escaped(path) +
                                                             "\")") != std::string::npos);
    }
    SUBCASE("a write that fails")
    {
        std::string lost = dir + "\\no such folder\\notes.def";
        notes->SetFileName(lost.c_str());
        files = {""};  // the selector cancelled: the file name kept
        Press("Save type");
        CHECK(seen == std::vector<std::string>{"file: Enter filename for hypertext definition Notes ",
                                               "Morva Error: Could not write the file " + lost});
        CHECK(notes->modified == 1);
        // A list written now would name a file that was not written.
        CHECK(!Exists(dir + "\\types.def"));
    }
    SUBCASE("no current type: nothing")
    {
        HypertextTypeManager->current = nullptr;
        Press("Save type");
        CHECK(seen.empty());
    }
}

TEST_CASE_FIXTURE(Manager, "\"Edit block mappings\" opens the block-type editor, which closes before a type goes")
{
    Type("Notes");
    vkHypertextDefinition* diary = Type("Diary");
    Open();
    SelectRow(0);
    Press("Edit block mappings");  // a category row: nothing
    CHECK(OpenBlockTypeForm() == nullptr);
    SelectRow(2);
    Press("Edit block mappings");
    vkBlockTypeForm* form = OpenBlockTypeForm();
    REQUIRE(form != nullptr);
    // The editor works on the type's own block types and not on a copy. That is why it has to
    // close before the type is deleted: it would be left with a pointer to a mapping that is gone.
    CHECK(form->blockTypes == diary->GetBlockTypes());
    CHECK(seen == std::vector<std::string>{"dialog: Editing block types for Diary"});
    CHECK(diary->modified == 0);  // its edits are not marked
    Press("Delete");
    CHECK(OpenBlockTypeForm() == nullptr);
    Press("Edit block mappings");  // on Notes, selected after the delete
    REQUIRE(OpenBlockTypeForm() != nullptr);
    CloseHypertextTypeManager();
    CHECK(OpenBlockTypeForm() == nullptr);
}

TEST_CASE_FIXTURE(Manager, "\"Save list\" names the list file and offers the changed types and the list")
{
    vkHypertextDefinition* notes = Type("Notes");
    notes->SetFileName((dir + "\\notes.def").c_str());
    notes->modified = 1;
    Open();
    std::string list = dir + "\\saved list.def";

    SUBCASE("cancelled at the file selector: nothing")
    {
        files = {""};
        Press("Save list");
        CHECK(seen == std::vector<std::string>{"file: Enter filename for saving definition list"});
        CHECK(std::string(GlobalDefinitionList.GetFileName()) == dir + "\\types.def");
        CHECK(notes->modified == 1);
    }
    SUBCASE("the type and then the list saved")
    {
        files = {list};
        // One Yes for the type and one for the list. Notes already has a file name, so no second
        // selector opens.
        buttons = {IDYES, IDYES};
        Press("Save list");
        CHECK(seen == std::vector<std::string>{"file: Enter filename for saving definition list",
                                               "Confirm: Save edits to Notes?",
                                               "Confirm: Save changes to list of definitions?"});
        CHECK(std::string(GlobalDefinitionList.GetFileName()) == list);
        CHECK(notes->modified == 0);
        CHECK(GlobalDefinitionList.modified == 0);
        // Escaped doubles the backslashes of the folder; the literal adds the one before notes.def
        // already doubled.
        CHECK(morvatest::ReadFile(list).find("hypertext_definition(file = \"" + Escaped(dir) + "\\\\notes.def\")") !=
              std::string::npos);
    }
}

TEST_CASE_FIXTURE(Manager, "\"Custom menu\" edits the current type, also while a category row is selected")
{
    Type("Notes");
    vkHypertextDefinition* diary = Type("Diary", "Private");
    Open();
    // The rows are No category, Notes, Private, Diary, so 3 is the type and 2 its heading.
    SelectRow(3);
    SelectRow(2);  // a category row: Diary stays current
    REQUIRE(Current() == "Diary");
    customMenuTitle = "&Diary";
    // Goes by the current type, unlike "Edit name", which does nothing on a category row.
    Press("Custom menu");
    CHECK(seen == std::vector<std::string>{"dialog: Custom Menu Editor"});
    CHECK(std::string(diary->GetCustomMenuName()) == "&Diary");
}

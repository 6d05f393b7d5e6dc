// The Media Type Manager: the hypertext manager's design with the media texts, new types that start
// with copies of the default media block types, the modal block-type editor whose changes mark the
// type modified, and "Delete" refused while media cards use the type. Every box and dialog is
// answered by a DialogAnswerer that checks its text.
#include "media_type_fixture.h"
#include "type_manager_fixture.h"

#include "app/cards/MainFrame.h"
#include "app/cards/UpperLayerHooks.h"
#include "controls/qzCheckBox.h"
#include "textwidgets/enhanced/qzFontMappingEditor.h"

using namespace deftest;
using namespace hypertest;
using namespace managertest;
using namespace mediatest;

namespace {

// The block-type editor is modal, so it is answered from the blockTypeEditor callback while the
// press that opened it is still waiting. The members below carry the test's wishes into the
// callback and what it saw back out.
struct Manager : ManagerRun<MediaTypes> {
    // A copy of the whole hook table, put back by the destructor, since tests replace entries of
    // it or have them installed.
    vkShellWindowHooks savedShell = ShellWindows;
    // What the block-type editor was opened on, and over which window.
    qzFontMapping* edited = nullptr;
    qzWindow* editorParent = nullptr;
    // Ticks "Underline" of the named block type and presses OK; none: Cancel.
    std::string underline;

    Manager() : ManagerRun({&MediaTypeManager, ShowMediaTypeManager, CloseMediaTypeManager})
    {
        blockTypeEditor = [this](qzWindow* dialog) {
            qzFontMappingEditor* editor = qzFontMappingEditor::GetOpenEditor();
            REQUIRE(editor != nullptr);
            edited = editor->GetMapping();
            editorParent = dialog->GetParent();
            if (underline.empty()) {
                Click(dialog, "Cancel");
                return;
            }
            // Windows sends no LBN_SELCHANGE for a selection made by the program, so it is sent by
            // hand; the editor must turn to the chosen block type before its box is ticked.
            qzListBox* list = editor->GetBlockList();
            list->SetSelection(list->FindString(underline.c_str()), TRUE);
            Command(dialog, list, LBN_SELCHANGE);
            for (qzNode* node = editor->GetItems()->First(); node; node = node->Next()) {
                qzFormItem* item = (qzFormItem*)node->Data();
                if (item->GetLabel() && std::string(item->GetLabel()) == "Underline")
                    ((qzCheckBox*)item->GetControl())->SetValue(TRUE);
            }
            Click(dialog, "OK");
        };
    }
    ~Manager() { ShellWindows = savedShell; }
    // Hides the base's template of this name; a definition of another class is made through
    // ManagerRun::Type with its class named.
    vkMediaDefinition* Type(const char* name, const char* category = nullptr)
    {
        return ManagerRun::Type<vkMediaDefinition>(name, category);
    }
};

}  // namespace

TEST_CASE_FIXTURE(Manager, "main menu command 50 shows the manager with the media types by category")
{
    Type("Report", "Writing");
    // A hypertext type in the same category, which must not appear among the rows.
    ManagerRun::Type<vkHypertextDefinition>("Notes", "Writing");
    Type("Memo");
    GlobalDefinitionList.modified = 0;
    InstallMediaTypeManager();
    DispatchMainCommand(vkCMD_MEDIA_TYPE_MANAGER);
    vkCardTypeManager* manager = MediaTypeManager;
    REQUIRE(manager != nullptr);
    vkCardTypeManagerFrame* frame = manager->frame;
    REQUIRE(frame != nullptr);
    CHECK(std::string(frame->GetTitle()) == "Media Type Manager");
    CHECK(frame->IsShown());
    // Rows marks the selected row with ">". The first type is selected on opening, not the
    // category row above it.
    CHECK(Rows() == std::vector<std::string>{"Writing", ">   Report", "No category", "   Memo"});
    CHECK(Current() == "Report");
    DispatchMainCommand(vkCMD_MEDIA_TYPE_MANAGER);
    CHECK(manager->frame == frame);

    SUBCASE("the closer of exit and reset closes it, offering the changed types")
    {
        ((vkMediaDefinition*)GlobalDefinitionList.FindDefinition("Memo"))->modified = 1;
        // IDNO declines to save Memo, which does not hold up the closing: the closer still answers
        // 1 and the frame is gone.
        buttons = {IDNO};
        REQUIRE((ShellWindows.closeMediaTypeManager != nullptr));
        CHECK(ShellWindows.closeMediaTypeManager() == 1);
        CHECK(seen == std::vector<std::string>{"Confirm: Save edits to Memo?"});
        CHECK(manager->frame == nullptr);
        CHECK(ShellWindows.closeMediaTypeManager() == 1);  // nothing open
    }
    SUBCASE("it opens where the hypertext manager was last closed")
    {
        frame->SetSize(140, 150, -1, -1, 0);
        Press("OK");
        CHECK(manager->frame == nullptr);
        // The media manager stores its place under the hypertext manager's entry, so the x 140 and
        // y 150 it was moved to are found there.
        CHECK(Preferences.Geometry(vkGEOMETRY_HYPERTEXT_TYPE_MANAGER).x == 140);
        CHECK(Preferences.Geometry(vkGEOMETRY_HYPERTEXT_TYPE_MANAGER).y == 150);
        CHECK(seen.empty());
    }
}

TEST_CASE_FIXTURE(Manager, "a new media type's block types are copies: editing and deleting it leave the defaults")
{
    qzFontMapping* defaults = qzGetDefaultFontMapping();
    const std::vector<Entry> before = Entries(defaults);
    // A card of another type that uses the shared defaults.
    FakeMediaCard card("Memo");
    // CardList takes the address of a local card, so the list is cleared at the end of the test
    // rather than left pointing at it.
    CardList.Append(&card);
    Type("Memo");
    Open();
    typeNames = {{"Report", "Writing", true}};
    Press("New");
    CHECK(seen == std::vector<std::string>{"dialog: Adding media type", "shown:  / No category"});
    auto* report = (vkMediaDefinition*)GlobalDefinitionList.FindDefinition("Report", QZ_CLASSINFO(vkMediaDefinition));
    REQUIRE(report != nullptr);
    CHECK(report->modified == 1);
    CHECK(Current() == "Report");
    REQUIRE(report->GetBlockTypes() != nullptr);
    CHECK(report->GetBlockTypes() != defaults);
    CHECK(Entries(report->GetBlockTypes()) == before);

    seen.clear();
    // Cleared because a new type starts out modified; the 1 checked further down can then only
    // come from the edit.
    report->modified = 0;
    underline = "Red";
    // The rows are No category, Memo, Writing, Report, so index 3 is the new type.
    SelectRow(3);
    REQUIRE(Rows()[3] == ">   Report");
    Press("Edit block mappings");
    CHECK(seen == std::vector<std::string>{"dialog: Editing block types"});
    // The editor works on the type's own mapping, not on a copy, so a mapping shared with the
    // defaults would change them as well.
    CHECK(edited == report->GetBlockTypes());
    CHECK(editorParent == MediaTypeManager->frame);
    CHECK(report->GetBlockTypes()->FindByName("Red")->underline == 1);
    CHECK(report->modified == 1);
    CHECK(!report->GetBlockTypes()->IsModified());  // the definition took the change over
    CHECK(Entries(defaults) == before);

    // The card in the list is of the type Memo and does not stand in the way. Deleting Report must
    // drop its copied block types only.
    Press("Delete");
    CHECK(GlobalDefinitionList.FindDefinition("Report") == nullptr);
    CHECK(Entries(qzGetDefaultFontMapping()) == before);
    CHECK(CardList.Member(&card) != nullptr);
    CardList.Clear();
}

TEST_CASE_FIXTURE(Manager, "\"Edit block mappings\" marks the type modified only when the editor reports a change")
{
    vkMediaDefinition* memo = Type("Memo", "Office");
    memo->SetBlockTypes(NewDefaultMediaBlockTypes());
    vkMediaDefinition* bare = Type("Bare", "Office");  // no block types
    Open();

    SUBCASE("Cancel changes nothing")
    {
        // Memo is the first type and so already selected; underline is empty, which makes the
        // callback press Cancel.
        Press("Edit block mappings");
        CHECK(seen == std::vector<std::string>{"dialog: Editing block types"});
        CHECK(edited == memo->GetBlockTypes());
        CHECK(memo->modified == 0);
    }
    SUBCASE("a category row or a type without block types: no editor")
    {
        // Row 0 is the category Office and row 2 is Bare. Both presses pass without an editor or a
        // message.
        SelectRow(0);
        Press("Edit block mappings");
        SelectRow(2);
        Press("Edit block mappings");
        CHECK(seen.empty());
        CHECK(bare->modified == 0);
    }
}

TEST_CASE_FIXTURE(Manager, "\"Delete\" is refused while media cards use the type, also one renamed since")
{
    Type("Memo");
    vkMediaDefinition* report = Type("Report");
    Open();
    SelectRow(2);
    // Neither of these two cards counts against Report: one is a media card of another type, the
    // other has the name but is of another kind.
    FakeMediaCard other("Memo");
    FakeHypertextCard hypertext("Report");  // not a media card
    CardList.Append(&other);
    CardList.Append(&hypertext);
    const std::string refusal = "Morva Error: Delete existing media cards before deleting their type definition.";

    SUBCASE("a card of the type's name")
    {
        // Holds no definition, so it is matched by the type's name alone.
        FakeMediaCard card("Report");
        CardList.Append(&card);
        Press("Delete");
        CHECK(seen == std::vector<std::string>{refusal});
        CHECK(Names() == std::vector<std::string>{"Memo", "Report"});
    }
    SUBCASE("a card holding the type under its old name")
    {
        // Renaming turns the type into Letter while the card keeps the event class Report, so only
        // the definition it holds still ties it to the type.
        FakeMediaCard card("Report", report);
        CardList.Append(&card);
        typeNames = {{"Letter", nullptr, true}};
        Press("Edit name");
        REQUIRE(Names() == std::vector<std::string>{"Memo", "Letter"});
        Press("Delete");
        CHECK(seen.back() == refusal);
        CHECK(Names() == std::vector<std::string>{"Memo", "Letter"});
    }
    SUBCASE("no card of it")
    {
        Press("Delete");
        CHECK(seen.empty());
        CHECK(Names() == std::vector<std::string>{"Memo"});
        CHECK(Rows() == std::vector<std::string>{"No category", ">   Memo"});
    }
    CardList.Clear();
}

TEST_CASE_FIXTURE(Manager, "\"Load type\" and \"Save type\" read and write media definition files")
{
    std::string file = Write("report.def", "media_definition(type = \"Report\", category = \"Loaded\").\n"
                                           "media_block_type(name = \"Red\", type = 2, underline = 1).\n");
    vkMediaDefinition* old = Type("Report");
    Open();

    SUBCASE("loading replaces a type of the same name when the user agrees")
    {
        files = {file};
        buttons = {IDYES};
        Press("Load type");
        // The name comes out of the file, so the question about the existing Report follows the
        // file selector.
        CHECK(seen == std::vector<std::string>{"file: Open an existing media type",
                                               "Message: Delete existing definition for Report? No to cancel operation."});
        auto* loaded =
            (vkMediaDefinition*)GlobalDefinitionList.FindDefinition("Report", QZ_CLASSINFO(vkMediaDefinition));
        REQUIRE(loaded != nullptr);
        CHECK(loaded != old);
        CHECK(Entries(loaded->GetBlockTypes()) == std::vector<Entry>{{2, "Red", -1, -1, -1, -1, "", 1, -1}});
        CHECK(Rows() == std::vector<std::string>{"Loaded", ">   Report"});
    }
    SUBCASE("loading a type whose cards exist is refused, also when they hold it under an old name")
    {
        const char* cardType = nullptr;
        SUBCASE("the type's name") { cardType = "Report"; }
        SUBCASE("renamed since") { cardType = "Minutes"; }
        // The card holds the old definition in both passes; with Minutes the name no longer
        // matches Report, so the held definition alone must cause the refusal.
        FakeMediaCard card(cardType, old);
        CardList.Append(&card);
        LoadMediaType(file.c_str());
        CHECK(seen == std::vector<std::string>{
                          "Morva Error: Delete existing media cards before reloading their type definition."});
        CHECK(GlobalDefinitionList.FindDefinition("Report", QZ_CLASSINFO(vkMediaDefinition)) == old);
        CardList.Clear();
    }
    SUBCASE("saving writes the type and names it in the list")
    {
        std::string path = dir + "\\saved report.def";
        old->SetBlockTypes(NewDefaultMediaBlockTypes());
        old->modified = 1;
        files = {path};
        Press("Save type");
        CHECK(seen == std::vector<std::string>{"file: Enter filename for media definition Report "});
        CHECK(old->modified == 0);
        CHECK(morvatest::ReadFile(path).rfind("media_definition(type = \"Report\",", 0) == 0);
        // Saving the type also writes the definition list, where the path appears in its escaped
        // form.
        CHECK(morvatest::ReadFile(dir + "\\types.def").find("media_definition(file = \"" + Escaped(path) + "\")") !=
              std::string::npos);
    }
}

namespace {
// At file scope because the hooks below are lambdas that capture nothing.
int otherClosers = 0;
}

TEST_CASE_FIXTURE(Manager, "\"Load list\" warns of media definitions and closes the hypertext manager first")
{
    otherClosers = 0;
    // Each closer counts its call and then answers. The diagram manager agrees and the hypertext
    // manager refuses with 0, so counting stops at 2; a count of 3 would mean that the refusal was
    // passed over.
    UpperLayers.closeDiagramTypeManager = [] { return ++otherClosers, 1; };
    UpperLayers.closeSymbolLibrarian = [] { return ++otherClosers, 1; };
    ShellWindows.closeHypertextTypeManager = [] { return ++otherClosers, 0; };
    Type("Report");
    Open();
    // Yes to the warning, so the load is stopped by the closer and not by the user.
    buttons = {IDYES};
    Press("Load list");
    CHECK(seen == std::vector<std::string>{
                      "Warning: This operation will clear all current diagram, media and library definitions.\nContinue?"});
    CHECK(otherClosers == 2);  // the refusal ends it: no librarian, no file selector
    CHECK(Names() == std::vector<std::string>{"Report"});
    // The fixture restores ShellWindows but not UpperLayers, so these hooks are emptied here.
    UpperLayers = vkUpperLayerHooks();
}

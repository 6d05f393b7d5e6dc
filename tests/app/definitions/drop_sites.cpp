// The drop sites of a node type: the "Drop Sites" list and the "Drop Site Editor", opened from the
// Node Type Editor on a composite symbol of the fixture library with two layout constraints.
#include "type_editor_fixture.h"

#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/DropSiteEditor.h"
#include "app/definitions/NodeTypeEditor.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "shapes/ObjectConstraint.h"
#include "windows/qzApp.h"

#include <cstdint>
#include <memory>

using namespace deftests;

namespace {

// Finds the button by its label and sends the panel the WM_COMMAND that a click would cause.
// SendMessage returns only when the handler has run, so the tests can check the result on the next
// line. A missing label stops the test at the REQUIRE.
void Press(qzWindow* panel, const char* label)
{
    HWND button = morvatest::DialogAnswerer::FindButton(panel->GetHWND(), label);
    REQUIRE(button != nullptr);
    SendMessageA(panel->GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
}

// The constraint list holds the ids themselves in its data pointers, not addresses of constraints,
// so each one is cast back to a number and must never be dereferenced. The order is that of the
// list.
std::vector<long> Ids(vkDropSite* site)
{
    std::vector<long> ids;
    for (qzNode* node = site->constraints.First(); node; node = node->Next())
        ids.push_back((long)(intptr_t)node->Data());
    return ids;
}

// The boxes shown, leaving out the modeless dialogs, which the answerer also sees as they come
// back to the front.
std::vector<std::string> Shown(const Boxes& boxes)
{
    std::vector<std::string> texts;
    // rfind with position 0 can only match at the start, so it works as a "starts with" test:
    // "Drop Sites: ..." is dropped, while "Warning: Cannot add drop sites ..." stays although it
    // has similar words further on.
    for (const std::string& text : boxes.Texts())
        if (text.rfind("Drop Site Editor:", 0) != 0 && text.rfind("Drop Sites:", 0) != 0)
            texts.push_back(text);
    return texts;
}

// Builds a composite symbol and a node type that uses it, then opens the chain of windows from the
// Node Type Editor to the list and the site editor. The windows hang on global managers and link
// tables, so the destructor has to put those back for the next test.
struct Sites : TypeSymbols {
    // CardList gets only the raw pointer. The destructor body clears that list before this member
    // is destroyed, so the list never points to a dead card.
    std::unique_ptr<FakeDiagramCard> card;
    vkNodeDefinition* pairType = nullptr;
    // The ids given to the two constraints. The site editor's "available" list shows them in this
    // order, so row 0 is firstId and row 1 is secondId.
    long firstId = 0, secondId = 0;
    // Set by OpenSites and not cleared when the window closes, so it must not be used after that.
    vkNodeTypeEditor* editor = nullptr;
    Sites()
    {
        // "Pair": a composite of two boxes, the second centred on and below the first.
        auto* pair = (CompositeObject*)MakeShape("composite");
        CanvasObject* top = MakeShape("rectangle");
        CanvasObject* bottom = MakeShape("rectangle");
        pair->AddChild(top);
        pair->AddChild(bottom);
        // The first shape after the kind is the constraining one and the second is constrained.
        // Only the ids are kept, as these are what a drop site records.
        firstId = pair->AddConstraint(CONSTRAINT_CENTRED_HORIZONTALLY, top, bottom)->id;
        secondId = pair->AddConstraint(CONSTRAINT_BELOW, top, bottom)->id;
        pair->CalculateSize();
        symbols->AddSymbol("Pair", pair);
        pairType = new vkNodeDefinition(&definition);
        pairType->SetTypeName("Paired");
        pairType->SetLibraryName("Fixture");
        pairType->SetSymbolName("Pair");
        definition.AddNodeDefinition(pairType);
        InstallNodeTypeEditor();
        // The type editor is opened through the global manager, so its current definition has to
        // be set before a test calls OpenSites.
        GetDiagramTypeManager()->current = &definition;
    }
    ~Sites()
    {
        // Asks for the editor that is open now instead of using the stored pointer, because a test
        // may already have closed it.
        if (vkNodeTypeEditor* open = OpenNodeTypeEditor())
            open->Close(FALSE);
        EndDiagramTypeManager();
        // The librarian's window, shown by "Assign new symbol", goes before the librarian.
        symbols->modified = 0;
        GlobalDefinitionList.modified = 0;
        {
            Boxes boxes;
            // The qualifier is needed: inside this namespace the local Press, which takes a panel,
            // hides the one that takes a button id. Two No answers stand ready for questions asked
            // on closing.
            boxes.answers = {deftests::Press(IDNO), deftests::Press(IDNO)};
            CloseSymbolLibrarianWindow();
        }
        // Closed windows are deleted later, so the waiting deletions are run here, before the link
        // tables below are emptied.
        library.app.DeletePendingObjects();
        TypeEditorLinks = vkTypeEditorLinks();
        SymbolEditorLinks = vkSymbolEditorLinks();
        NodeTypeEditorLinks = vkNodeTypeEditorLinks();
        for (vkImageRecordHandlers& mode : ImageRecordModes)
            mode = vkImageRecordHandlers();
        CardList.Clear();
    }
    // Opens the type's editor and presses "Drop sites". The result is null when the list was
    // refused, as for a symbol that is not a composite, so callers that need the dialog check it
    // first.
    vkDropSitesDialog* OpenSites(vkNodeDefinition* type)
    {
        DiagramTypeManager->OpenNodeTypeEditor(type);
        editor = OpenNodeTypeEditor();
        REQUIRE(editor != nullptr);
        Press(editor->panel, "Drop sites");
        return (vkDropSitesDialog*)editor->dropSitesDialog;
    }
    void InUse()
    {
        card = std::make_unique<FakeDiagramCard>("Types", 2);
        CardList.Append(card.get());
    }
};

}  // namespace

TEST_CASE_FIXTURE(Sites, "a symbol that is not a composite has no drop sites")
{
    // Has to exist before OpenSites, since the warning comes up inside that call.
    Boxes boxes;
    CHECK(OpenSites(Node("Plain")) == nullptr);
    CHECK(Shown(boxes) == std::vector<std::string>{"Warning: Cannot add drop sites to a non-composite symbol."});
}

TEST_CASE_FIXTURE(Sites, "\"New\" makes a drop site that its editor names, gives a symbol and keeps")
{
    vkDropSitesDialog* dialog = OpenSites(pairType);
    REQUIRE(dialog != nullptr);
    CHECK(std::string(dialog->GetTitle()) == "Drop Sites");
    // Each window disables the one it was opened from: the list disables the type editor here, and
    // the site editor disables the list below.
    CHECK(!IsWindowEnabled(editor->GetHWND()));
    CHECK(dialog->siteList->Number() == 0);
    Press(dialog, "New");
    vkDropSiteEditor* siteEditor = dialog->siteEditor;
    REQUIRE(siteEditor != nullptr);
    CHECK(!IsWindowEnabled(dialog->GetHWND()));
    CHECK(std::string(siteEditor->nameField->GetValue()) == "Default name");
    CHECK(std::string(siteEditor->annotationField->GetLabel()) == "Annotation name (no symbol)");
    CHECK(Rows(siteEditor->available).size() == 2);
    // The site is already in the type while its editor is still open, which is why closing the
    // editor without OK keeps it.
    REQUIRE(pairType->dropSites.Number() == 1);
    vkDropSite* site = Nth<vkDropSite>(pairType->dropSites, 0);

    // doctest runs the whole case again for each subcase, with a new fixture, so both start from
    // the freshly made site.
    SUBCASE("closed by its close box: kept without a symbol")
    {
        siteEditor->Close(FALSE);
        CHECK(dialog->siteEditor == nullptr);
        CHECK(Rows(dialog->siteList) == std::vector<std::string>{"Default name"});
        CHECK(IsWindowEnabled(dialog->GetHWND()));
        CHECK(site->GetSymbolName() == nullptr);
    }
    SUBCASE("OK needs a symbol; without a node symbol chosen the librarian shows")
    {
        Boxes boxes;
        Press(siteEditor, "OK");
        Press(siteEditor, "Assign new symbol");
            CHECK(Shown(boxes) == std::vector<std::string>{"Warning: You must associate a drop site symbol from a library!",
                                                        "Warning: Please select an appropriate symbol from a library first."});
        CHECK(dialog->siteEditor == siteEditor);
        REQUIRE(SymbolLibrarianInstance->frame != nullptr);
        CHECK(SymbolLibrarianInstance->frame->IsShown());

        // "Assign new symbol" takes whatever the librarian has selected. It then clears the
        // selection, so a second press would need a new choice.
        SymbolLibrarianInstance->SelectSymbol(symbols->FindSymbol("Box"));
        Press(siteEditor, "Assign new symbol");
        CHECK(std::string(siteEditor->annotationField->GetLabel()) == "Annotation name (Box)");
        CHECK(Text(site->GetSymbolName()) == "Box");
        CHECK(Text(site->GetLibraryName()) == "Fixture");
        CHECK(site->GetWidth() == doctest::Approx(40.0));
        CHECK(SymbolLibrarianInstance->GetSelectedSymbol() == nullptr);

        // The same constraint added twice is listed once; "Delete" takes it out again.
        siteEditor->available->SetSelection(1, TRUE);
        Press(siteEditor, "Add ->");
        Press(siteEditor, "Add ->");
        CHECK(Ids(site) == std::vector<long>{secondId});
        CHECK(siteEditor->chosen->Number() == 1);
        // Adding row 0 gives secondId, firstId in the order of adding, not of the available list.
        // Deleting chosen row 1 therefore removes firstId and leaves secondId.
        siteEditor->available->SetSelection(0, TRUE);
        Press(siteEditor, "Add ->");
        siteEditor->chosen->SetSelection(1, TRUE);
        Press(siteEditor, "Delete");
        CHECK(Ids(site) == std::vector<long>{secondId});

        siteEditor->nameField->SetValue("Corner");
        siteEditor->annotationField->SetValue("flag");
        Press(siteEditor, "OK");
        CHECK(dialog->siteEditor == nullptr);
        CHECK(Text(site->GetName()) == "Corner");
        CHECK(Rows(dialog->siteList) == std::vector<std::string>{"Corner"});

        // Closing the Node Type Editor closes the list and rebuilds the annotation table.
        CHECK(definition.annotations.Find("flag") == nullptr);
        editor->Close(FALSE);
        CHECK(definition.annotations.Find("flag") != nullptr);
    }
}

TEST_CASE_FIXTURE(Sites, "while the type is in use drop sites are added but not deleted, nor given symbols")
{
    InUse();
    vkDropSitesDialog* dialog = OpenSites(pairType);
    REQUIRE(dialog != nullptr);
    Press(dialog, "New");
    REQUIRE(dialog->siteEditor != nullptr);
    Boxes boxes;
    // With a valid symbol selected, the refusal can only come from the definition being in use and
    // not from a missing choice.
    SymbolLibrarianInstance->SelectSymbol(symbols->FindSymbol("Box"));
    Press(dialog->siteEditor, "Assign new symbol");
    dialog->siteEditor->Close(FALSE);
    Press(dialog, "Delete");
    CHECK(Shown(boxes) ==
          std::vector<std::string>{"Warning: Cannot assign a new symbol to this drop site since the definition is in use.",
                                   "Morva Warning: Cannot delete this drop site since the definition is in use."});
    CHECK(pairType->dropSites.Number() == 1);
}

TEST_CASE_FIXTURE(Sites, "a drop site's constraints that the image lacks are left out with a warning")
{
    auto* site = new vkDropSite;
    site->SetName("Old");
    site->SetSymbolName("Box");
    site->SetLibraryName("Fixture");
    // An id that no constraint of "Pair" has, stored in the data pointer in the same way that Ids
    // reads it.
    site->constraints.Append(reinterpret_cast<qzObject*>((intptr_t)987654));
    pairType->AddDropSite(site);
    vkDropSitesDialog* dialog = OpenSites(pairType);
    REQUIRE(dialog != nullptr);
    Boxes boxes;
    Press(dialog, "Edit");
    REQUIRE(dialog->siteEditor != nullptr);
    CHECK(dialog->siteEditor->chosen->Number() == 0);
    CHECK(Shown(boxes) == std::vector<std::string>{
                               "Warning: One or more selected constraints are now invalid.\nPlease delete and then "
                               "replace them."});
    CHECK(std::string(dialog->siteEditor->annotationField->GetLabel()) == "Annotation name (Box)");
    // Its symbol gone, that is what it says.
    dialog->siteEditor->Close(FALSE);
    // The name is changed on the site itself while its editor is closed, because the symbol is
    // looked up when the editor opens.
    site->SetSymbolName("Nothing");
    Press(dialog, "Edit");
    // Only the last box is compared, as the recorder still holds the warning from the first
    // opening.
    CHECK(Shown(boxes).back() == "Warning: The drop site symbol is no longer valid.\nPlease choose another.");
}

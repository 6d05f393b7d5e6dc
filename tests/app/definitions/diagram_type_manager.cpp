// The Diagram Type Manager: its lists by category, its commands on diagram, node and arc types,
// the refusals while a card uses a type, saving, loading, and its closing. Every box, prompt,
// file selector and the type-name dialog is answered from the test's queues.
#include "definitions_fixture.h"

#include "app/cards/HypertextDefinition.h"
#include "app/cards/Preferences.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "windows/qzApp.h"
#include "windows/qzWindowLookup.h"
#include "windows/qzWindowPeer.h"

#include <deque>
#include <memory>

using namespace deftests;

namespace {

// Gives the library's window object behind a handle, or null when the handle has no peer. The
// answerer below uses that null to pass a window on to the checks for file selectors, prompts and
// message boxes.
qzWindow* LibraryWindow(HWND handle)
{
    qzWindowPeer* peer = qzFindPeer(handle);
    return peer ? peer->GetWindow() : nullptr;
}

// Sends the parent the WM_COMMAND that a control sends on user input: the control's id in the low
// word, the notification code in the high word. It is needed because a Windows list box posts no
// LBN_SELCHANGE when a program sets its selection.
void Notify(qzWindow* control, int code)
{
    HWND handle = control->GetHWND();
    SendMessageA(control->GetParent()->GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle), code), (LPARAM)handle);
}

// Presses the n-th button of the label (the manager has three "New" and three "Delete").
void ClickNth(qzWindow* panel, const std::string& label, int nth)
{
    // Walks the panel's direct children in window order. The count goes down only after class and
    // label have both matched, so other controls do not shift it. With "New" and nth 1, the first
    // "New" compares 1 with 0 and leaves 0, and the second one matches and is pressed.
    for (HWND child = GetWindow(panel->GetHWND(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[100] = "";
        GetWindowTextA(child, text, sizeof text);
        if (morvatest::WindowClass(child) == "Button" && label == text && nth-- == 0) {
            // SendMessageA returns only when the command has been handled, with any modal boxes it
            // raised. The answers must therefore be queued before the press. Nothing touches the
            // child afterwards, since a press such as "OK" may close the frame.
            SendMessageA(panel->GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child), BN_CLICKED), (LPARAM)child);
            return;
        }
    }
    FAIL("no button " << label);
}

// A stand-in type editor: a frame that reports its close to the manager, as the editors do.
class FakeEditor : public qzFrame
{
public:
    explicit FakeEditor(qzFrame* parent) : qzFrame(parent, "Editor", 0, 0, 100, 100) {}
    // Tells the manager before the close goes on, as the tests expect typeEditor to be null and
    // the type controls to work again once Close has returned.
    Bool OnClose() override
    {
        closes++;
        DiagramTypeManager->TypeEditorClosed();
        return TRUE;
    }
    // Static, so a test can still read the count when the editor itself has been closed. The test
    // that uses it sets it back to 0 first.
    static int closes;
};
int FakeEditor::closes = 0;

// One answer to the type-name dialog. Only a null category leaves the field alone; an empty string
// would be written into it.
struct TypeName {
    std::string type;
    const char* category;  // null: left as offered
};

// Drives the manager without a user. A test fills the queues, then presses a button; the answerer
// takes each reply from the front of the matching queue and logs the window in seen, so seen gives
// both the texts and their order.
struct Manager : Fixture {
    std::vector<std::string> seen;
    std::deque<std::string> files;       // file selectors: a name, or empty for Cancel
    // Cancel needs a mark of its own here, because an empty string is an answer that is typed in
    // and confirmed with OK.
    std::deque<std::string> prompts;     // text prompts: a text, or "\x1b" for Cancel
    std::deque<TypeName> typeNames;      // the type-name dialog; OK
    // Holds button ids such as IDYES. When the queue is empty, a message box is answered with
    // IDOK, so tests queue a value only where the choice matters.
    std::deque<int> buttons;             // message boxes
    // Sorts each window by what it contains, in a fixed order: a library dialog with a field named
    // "type", then a file selector, then a box with an edit field, and what is left counts as a
    // message box.
    morvatest::DialogAnswerer answerer{[this](HWND handle) {
        if (qzWindow* dialog = LibraryWindow(handle)) {
            if (qzText* type = (qzText*)qzFindWindowByName("type", dialog)) {
                seen.push_back(std::string("dialog: ") + dialog->GetTitle());
                // A dialog nobody queued an answer for fails the test here, before front() is
                // called on an empty queue. The file and prompt branches do the same.
                REQUIRE(!typeNames.empty());
                // Copied, not referenced, because pop_front destroys the element.
                TypeName answer = typeNames.front();
                typeNames.pop_front();
                type->SetValue(answer.type.c_str());
                if (answer.category)
                    ((qzText*)qzFindWindowByName("category", dialog))->SetValue(answer.category);
                HWND ok = morvatest::DialogAnswerer::FindButton(handle, "OK");
                SendMessageA(handle, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), (LPARAM)ok);
                return;
            }
        }
        morvatest::DialogAnswerer::DescribeWhenFilled(handle, [this](HWND shown, const morvatest::SeenDialog& d) {
            // A file selector is known by either of two control ids. Line order matters: this test
            // comes before the search for an edit field, so that a selector is not answered from
            // the prompts queue.
            if (GetDlgItem(shown, cmb13) || GetDlgItem(shown, 0x480)) {
                seen.push_back("file: " + d.caption);
                REQUIRE(!files.empty());
                std::string name = files.front();
                files.pop_front();
                if (name.empty()) {
                    morvatest::DialogAnswerer::Press(shown, IDCANCEL);
                } else {
                    // Repeats the lookup that recognized the selector, so the name goes into the
                    // control that this dialog really has.
                    morvatest::DialogAnswerer::SetText(shown, GetDlgItem(shown, cmb13) ? cmb13 : 0x480, name);
                    morvatest::DialogAnswerer::Press(shown, IDOK);
                }
                return;
            }
            seen.push_back(d.caption + ": " + d.text);
            // Looks at direct children only. A box with an edit field is a text prompt and takes
            // its answer from prompts, never from buttons.
            if (HWND edit = FindWindowExA(shown, nullptr, "Edit", nullptr)) {
                REQUIRE(!prompts.empty());
                std::string text = prompts.front();
                prompts.pop_front();
                if (text != "\x1b")
                    SetWindowTextA(edit, text.c_str());
                HWND button = morvatest::DialogAnswerer::FindButton(shown, text == "\x1b" ? "Cancel" : "OK");
                morvatest::DialogAnswerer::Press(shown, GetDlgCtrlID(button));
                return;
            }
            int button = IDOK;
            if (!buttons.empty()) {
                button = buttons.front();
                buttons.pop_front();
            }
            morvatest::DialogAnswerer::Press(shown, button);
        });
    }};
    // Owns the cards, while CardList gets plain pointers to them. Members are destroyed after the
    // destructor's body, so the cards still exist when CardList is cleared there.
    std::vector<std::unique_ptr<FakeDiagramCard>> cards;

    Manager() : Fixture("diagram_type_manager")
    {
        // The preferences and the definition list are global, so each test starts from known
        // values. The list's file lies in the test's own directory, where saving a type also
        // writes it.
        Preferences.SetDefaults();
        GlobalDefinitionList.SetFileName((dir + "\\types.def").c_str());
        TypeEditorLinks = vkTypeEditorLinks();
    }
    ~Manager()
    {
        // Closing can ask whether to save edits. These answers replace any left over from the test
        // and say No, where an empty queue would press OK.
        buttons.assign(10, IDNO);
        EndDiagramTypeManager();
        // Deletes what closing left pending while the hooks are still in place. The resets that
        // follow keep one test's hooks from reaching the next.
        library.app.DeletePendingObjects();
        TypeEditorLinks = vkTypeEditorLinks();
        UpperLayers = vkUpperLayerHooks();
        SymbolEditorLinks = vkSymbolEditorLinks();
        for (vkImageRecordHandlers& mode : ImageRecordModes)
            mode = vkImageRecordHandlers();
        CardList.Clear();
    }

    // Makes a type directly in the global list, past the manager and its dialogs. Without a
    // category the manager shows it under "No category". Call it before Open, so that the lists
    // are filled with it.
    vkDiagramDefinition* Type(const char* name, const char* category = nullptr)
    {
        auto* made = new vkDiagramDefinition;
        made->SetName(name);
        if (category)
            made->SetCategory(category);
        GlobalDefinitionList.AddDefinition(made);
        return made;
    }
    // The order of the calls is the order the tests expect in the node list: "Step" added before
    // "Decision" is row 0.
    vkNodeDefinition* Node(vkDiagramDefinition* type, const char* name)
    {
        auto* made = new vkNodeDefinition(type);
        made->SetTypeName(name);
        type->AddNodeDefinition(made);
        return made;
    }
    vkArcDefinition* Arc(vkDiagramDefinition* type, const char* name)
    {
        auto* made = new vkArcDefinition(type);
        made->SetTypeName(name);
        type->AddArcDefinition(made);
        return made;
    }
    // Puts a card of the named type in CardList, which is what makes the type count as in use. The
    // link is the name alone, so it must match the one given to Type.
    void UseType(const char* name)
    {
        cards.push_back(std::make_unique<FakeDiagramCard>(name, 2));
        CardList.Append(cards.back().get());
    }
    vkDiagramTypeManager* Open()
    {
        ShowDiagramTypeManager();
        REQUIRE(DiagramTypeManager != nullptr);
        REQUIRE(DiagramTypeManager->frame != nullptr);
        return DiagramTypeManager;
    }
    // Found through the diagram type list, so it can be called only while the manager's frame is
    // open.
    static qzWindow* Panel() { return DiagramTypeManager->diagramTypes->GetParent(); }
    // The rows of a list, the selected one marked ">".
    static std::vector<std::string> Rows(qzListBox* list)
    {
        // The mark is put before the stored string, which for a type carries an indent of its own:
        // the selected "   Flow" comes out as ">   Flow", while a category heading has no indent.
        std::vector<std::string> rows;
        for (int i = 0; i < list->Number(); i++)
            rows.push_back((i == list->GetSelection() ? ">" : "") + std::string(list->GetString(i)));
        return rows;
    }
    static void Select(qzListBox* list, int row)
    {
        // Both steps are needed: the first moves the selection, the second makes the manager react
        // to it. Rows count category headings too.
        list->SetSelection(row, TRUE);
        Notify(list, LBN_SELCHANGE);
    }
    static int DiagramTypeCount()
    {
        // The caller owns the list of names, hence the unique_ptr.
        std::unique_ptr<qzStringList> names(GlobalDefinitionList.GetNames(QZ_CLASSINFO(vkDiagramDefinition)));
        return names->Number();
    }
    static std::string Current()
    {
        vkDiagramDefinition* current = DiagramTypeManager->current;
        return current ? Text(current->GetName()) : "(no current)";
    }
    // Buttons by label and position: "New" 0 diagram, 1 node, 2 arc types.
    static void Press(const char* label, int nth = 0) { ClickNth(Panel(), label, nth); }
};

}  // namespace

// The body runs again from the top, with a new fixture, for each SUBCASE, so the subcases do not
// see each other's changes.
TEST_CASE_FIXTURE(Manager, "the manager lists diagram types by category with their node and arc types")
{
    vkDiagramDefinition* flow = Type("Flow", "Charts");
    Node(flow, "Step");
    Node(flow, "Decision");
    Arc(flow, "Next");
    vkDiagramDefinition* plan = Type("Plan");
    Node(plan, "Task");
    GlobalDefinitionList.AddDefinition(new vkHypertextDefinition);  // other kinds are not listed
    InstallDiagramDefinitions();
    REQUIRE((UpperLayers.showDiagramTypeManager != nullptr));
    // Goes through the hook instead of calling the function, which also proves that
    // InstallDiagramDefinitions has set it.
    UpperLayers.showDiagramTypeManager();
    vkDiagramTypeManager* manager = DiagramTypeManager;
    REQUIRE(manager != nullptr);
    REQUIRE(manager->frame != nullptr);
    CHECK(std::string(manager->frame->GetTitle()) == "Diagram Type Manager");
    // Headings take rows of their own: Charts is 0, Flow 1, No category 2 and Plan 3. The subcases
    // select by these numbers. The first type is already selected and current on opening.
    CHECK(Rows(manager->diagramTypes) == std::vector<std::string>{"Charts", ">   Flow", "No category", "   Plan"});
    CHECK(Rows(manager->nodeTypes) == std::vector<std::string>{"Step", "Decision"});
    CHECK(Rows(manager->arcTypes) == std::vector<std::string>{"Next"});

    SUBCASE("a category row empties the type lists and keeps the current type, which \"New\" then extends")
    {
        Select(manager->diagramTypes, 2);
        CHECK(Current() == "Flow");
        CHECK(manager->nodeTypes->Number() == 0);
        CHECK(manager->arcTypes->Number() == 0);
        prompts = {"Start"};
        // No type row is selected now, yet "Start" must go to Flow, because the command works on
        // the current type and not on the selected row.
        Press("New", 1);
        CHECK(seen == std::vector<std::string>{"Text input: Enter new node type"});
        CHECK(flow->FindNodeDefinition("Start") != nullptr);
        CHECK(flow->modified == 1);
        // The Node Type Editor opened on it; the type controls rest until it closes.
        REQUIRE(manager->typeEditor != nullptr);
        CHECK(std::string(manager->typeEditor->GetTitle()) == "Node Type Editor");
        // Row 3 is Plan. With the editor open the selection must not change the current type; the
        // same step after the close does.
        Select(manager->diagramTypes, 3);
        CHECK(Current() == "Flow");
        manager->typeEditor->Close(FALSE);
        Select(manager->diagramTypes, 3);
        CHECK(Current() == "Plan");
        CHECK(Rows(manager->nodeTypes) == std::vector<std::string>{"Task"});
    }
    SUBCASE("new node and arc types: a used name is refused, a new arc type has three regions")
    {
        // Used in order: "Step" is taken in Flow, "Container region" is refused although Flow has
        // no such node type, and the third prompt is cancelled. "Flows" then makes an arc type,
        // and "Next" is refused as taken.
        prompts = {"Step", "Container region", "\x1b", "Flows", "Next"};
        Press("New", 1);
        Press("New", 1);
        Press("New", 1);
        Press("New", 2);
        // The Arc Type Editor opened on it; the type controls rest until it closes.
        REQUIRE(manager->typeEditor != nullptr);
        CHECK(std::string(manager->typeEditor->GetTitle()) == "Arc Type Editor");
        // Without this close the next "New" would be ignored and "Next" would stay in the queue.
        manager->typeEditor->Close(FALSE);
        Press("New", 2);
        CHECK(seen == std::vector<std::string>{"Text input: Enter new node type", "Warning: Sorry, that name is in use.",
                                               "Text input: Enter new node type", "Warning: Sorry, that name is in use.",
                                               "Text input: Enter new node type", "Text input: Enter new arc type",
                                               // This fixture has no librarian to draw the new image.
                                               "Morva Error: Cannot find end symbol!",
                                               "Text input: Enter new arc type", "Warning: Sorry, that name is in use."});
        // Still Step and Decision: neither the two refusals nor the cancelled prompt added
        // anything.
        CHECK(flow->nodeDefinitions.Number() == 2);
        vkArcDefinition* made = flow->FindArcDefinition("Flows");
        REQUIRE(made != nullptr);
        std::vector<std::string> regions;
        // Writes each region as name=format mode colour. An empty format leaves nothing after the
        // sign, as in "Start= 3 BLACK".
        for (qzNode* node = made->regions.First(); node; node = node->Next()) {
            auto* region = (vkRegionDefinition*)node->Data();
            regions.push_back(Text(region->GetName()) + "=" + Text(region->GetFormatString()) + " " +
                              std::to_string(region->formatMode) + " " + Text(region->GetTextColour()));
        }
        CHECK(regions == std::vector<std::string>{"Start= 3 BLACK", "Middle=%1 3 BLACK", "End= 3 BLACK"});
        CHECK(Rows(manager->arcTypes) == std::vector<std::string>{"Next", ">Flows"});
    }
    SUBCASE("refilling \"Arc Types\" keeps its own selection")
    {
        // Added behind the manager's back, so the list shows it only after FillArcTypes.
        Arc(flow, "Back");
        manager->FillArcTypes();
        Select(manager->arcTypes, 1);
        // Gives the node list a different row, 0, from the arc list's 1, so a refill that took its
        // selection from the wrong list would show.
        Select(manager->nodeTypes, 0);
        manager->FillArcTypes();
        manager->FillNodeTypes();
        CHECK(Rows(manager->arcTypes) == std::vector<std::string>{"Next", ">Back"});
        CHECK(Rows(manager->nodeTypes) == std::vector<std::string>{">Step", "Decision"});
    }
    SUBCASE("deleting node and arc types asks nothing; a diagram type asks first")
    {
        Select(manager->nodeTypes, 0);
        Press("Delete", 1);
        Select(manager->arcTypes, 0);
        Press("Delete", 2);
        CHECK(seen.empty());
        CHECK(Rows(manager->nodeTypes) == std::vector<std::string>{"Decision"});
        CHECK(manager->arcTypes->Number() == 0);
        // The first press is answered No and must leave Flow in place; the second, answered Yes,
        // removes it. Its heading "Charts" goes too, as no other type is in it, and Plan becomes
        // current.
        buttons = {IDNO, IDYES};
        Press("Delete", 0);
        CHECK(GlobalDefinitionList.FindDefinition("Flow") == flow);
        Press("Delete", 0);
        CHECK(seen == std::vector<std::string>{"Warning: Delete Flow?", "Warning: Delete Flow?"});
        CHECK(GlobalDefinitionList.FindDefinition("Flow") == nullptr);
        CHECK(Rows(manager->diagramTypes) == std::vector<std::string>{"No category", ">   Plan"});
        CHECK(Current() == "Plan");
    }
    SUBCASE("OK closes the frame, which reopens where it was closed")
    {
        manager->frame->SetSize(130, 140, -1, -1, 0);
        Press("OK");
        CHECK(manager->frame == nullptr);
        CHECK(manager->current == nullptr);
        CHECK(Preferences.Geometry(vkGEOMETRY_DIAGRAM_TYPE_MANAGER).x == 130);
        CHECK(Preferences.Geometry(vkGEOMETRY_DIAGRAM_TYPE_MANAGER).y == 140);
        // Gets rid of the closed frame before a new one is shown. The manager object outlives its
        // frame, so the same pointer serves after reopening.
        library.app.DeletePendingObjects();
        ShowDiagramTypeManager();
        int x = 0, y = 0;
        manager->frame->GetPosition(&x, &y);
        CHECK(x == 130);
        CHECK(y == 140);
        // Iconized, its place is not taken.
        manager->frame->Iconize(TRUE);
        REQUIRE((UpperLayers.closeDiagramTypeManager != nullptr));
        CHECK(CloseDiagramTypeManager() == 1);
        CHECK(Preferences.Geometry(vkGEOMETRY_DIAGRAM_TYPE_MANAGER).x == 130);
        CHECK(CloseDiagramTypeManager() == 1);  // nothing open
    }
}

TEST_CASE_FIXTURE(Manager, "a type in use refuses renaming and deleting of itself and of its node and arc types")
{
    vkDiagramDefinition* flow = Type("Flow");
    Node(flow, "Step");
    Arc(flow, "Next");
    UseType("Flow");
    vkDiagramTypeManager* manager = Open();
    // The two lower "Delete" buttons work on selected rows, so both lists need a selection for
    // their refusals to appear.
    Select(manager->nodeTypes, 0);
    Select(manager->arcTypes, 0);
    Press("Edit name");
    Press("Delete", 0);
    Press("Delete", 1);
    Press("Delete", 2);
    CHECK(seen == std::vector<std::string>{
                      "Morva Warning: Cannot change the definition name since the definition is in use.",
                      "Morva Warning: Cannot delete this definition since it is being used by a diagram.",
                      "Morva Warning: Cannot delete this node definition since it is being used by a diagram.",
                      "Morva Warning: Cannot delete this arc definition since it is being used by a diagram."});
    CHECK(flow->nodeDefinitions.Number() == 1);
    CHECK(flow->arcDefinitions.Number() == 1);
    CHECK(GlobalDefinitionList.FindDefinition("Flow") == flow);
}

TEST_CASE_FIXTURE(Manager, "new and renamed diagram types may not take a name any definition has")
{
    Type("Flow", "Charts");
    vkDiagramDefinition* plan = Type("Plan");
    auto* notes = new vkHypertextDefinition;
    notes->SetName("Notes");
    GlobalDefinitionList.AddDefinition(notes);
    auto* shapes = new vkSymbolLibrary;
    shapes->SetName("Shapes");
    GlobalDefinitionList.AddDefinition(shapes);
    vkDiagramTypeManager* manager = Open();

    // One name each from a diagram type, a hypertext definition and a symbol library, so the check
    // must cover all definitions and not just diagram types.
    for (const char* taken : {"Flow", "Notes", "Shapes"}) {
        CAPTURE(taken);
        seen.clear();
        typeNames = {{taken, nullptr}};
        Press("New", 0);
        CHECK(seen == std::vector<std::string>{"dialog: Adding diagram type", "Warning: Sorry, that name is in use."});
        seen.clear();
        // Row 3 is Plan, below Charts, Flow and No category, so the rename is tried on a type
        // whose own name differs from each taken one.
        Select(manager->diagramTypes, 3);
        typeNames = {{taken, nullptr}};
        Press("Edit name");
        CHECK(seen ==
              std::vector<std::string>{"dialog: Editing diagram type name", "Warning: Sorry, that name is in use."});
        CHECK(std::string(plan->GetName()) == "Plan");
    }
    CHECK(DiagramTypeCount() == 2);

    seen.clear();
    typeNames = {{"Tree", nullptr}};
    // Row 1 is Flow. The dialog then offers Flow's category, and as the queued answer leaves that
    // field alone, Tree ends up in "Charts".
    Select(manager->diagramTypes, 1);
    Press("New", 0);
    auto* tree = (vkDiagramDefinition*)GlobalDefinitionList.FindDefinition("Tree");
    REQUIRE(tree != nullptr);
    CHECK(Text(tree->GetCategory()) == "Charts");
    CHECK(tree->modified == 1);
    CHECK(Current() == "Tree");
    // Changes name and category together: the row leaves "Charts", a heading "Woods" appears, and
    // the type stays selected.
    typeNames = {{"Forest", "Woods"}};
    Press("Edit name");
    CHECK(Text(tree->GetName()) == "Forest");
    CHECK(Rows(manager->diagramTypes) ==
          std::vector<std::string>{"Charts", "   Flow", "No category", "   Plan", "Woods", ">   Forest"});
}

TEST_CASE_FIXTURE(Manager, "saving a type writes its file whole, also when the file selector is cancelled")
{
    vkDiagramDefinition* flow = Type("Flow");
    Node(flow, "Step");
    // Set by hand so that the subcases can tell a finished save, which clears it, from one that
    // did nothing or failed.
    flow->modified = 1;
    vkDiagramTypeManager* manager = Open();

    SUBCASE("cancelled with a file name: the type's own file")
    {
        // Given with a forward slash on purpose: the check below expects the name back with a
        // backslash.
        std::string path = dir + "/flow.def";
        flow->SetFileName(path.c_str());
        files = {""};
        Press("Save type");
        CHECK(seen == std::vector<std::string>{"file: Enter filename for diagram definition Flow "});
        CHECK(Text(flow->GetFileName()) == dir + "\\flow.def");
        CHECK(Read("flow.def").find("node_definition(type = \"Step\"") != std::string::npos);
        CHECK(flow->modified == 0);
        // Saving a type also writes the definition list's own file, which must refer to the type's
        // file.
        CHECK(Read("types.def").find("flow.def") != std::string::npos);
    }
    SUBCASE("cancelled without one: nothing")
    {
        files = {""};
        Press("Save type");
        CHECK(flow->modified == 1);
    }
    SUBCASE("a file that cannot be written is reported and the type stays modified")
    {
        // The directory "missing" is never made, so the write fails. The flag must stay 1, or the
        // edits would pass for saved.
        std::string blocked = dir + "\\missing\\flow.def";
        flow->SetFileName(blocked.c_str());
        files = {""};
        Press("Save type");
        REQUIRE(seen.size() == 2);
        CHECK(seen[1] == "Morva Error: Could not write the file " + blocked);
        CHECK(flow->modified == 1);
    }
    (void)manager;
}

TEST_CASE_FIXTURE(Manager, "loading a type works before the manager was shown, and replaces one of its name")
{
    std::string file = Write("flow.def", "diagram_definition(type = \"Flow\", category = \"Loaded\").\n"
                                         "node_definition(type = \"Step\").\n");
    InstallDiagramDefinitions();
    REQUIRE((UpperLayers.loadDiagramType != nullptr));
    UpperLayers.loadDiagramType(file.c_str());
    REQUIRE(DiagramTypeManager != nullptr);
    // Loading creates the manager object but no window, so code that runs on loading must cope
    // with a null frame.
    CHECK(DiagramTypeManager->frame == nullptr);
    auto* loaded = (vkDiagramDefinition*)GlobalDefinitionList.FindDefinition("Flow");
    REQUIRE(loaded != nullptr);
    CHECK(loaded->FindNodeDefinition("Step") != nullptr);

    vkDiagramTypeManager* manager = Open();
    buttons = {IDYES};
    files = {file};
    Press("Load type");
    auto* again = (vkDiagramDefinition*)GlobalDefinitionList.FindDefinition("Flow");
    // The old pointer is only compared, never followed, since the replaced definition may be gone
    // by now.
    CHECK(again != loaded);
    CHECK(DiagramTypeCount() == 1);
    CHECK(Rows(manager->diagramTypes) == std::vector<std::string>{"Loaded", ">   Flow"});
    CHECK(Rows(manager->nodeTypes) == std::vector<std::string>{"Step"});
}

TEST_CASE_FIXTURE(Manager, "an open type editor rests the type controls and is closed first when the manager closes")
{
    vkDiagramDefinition* flow = Type("Flow");
    Node(flow, "Step");
    FakeEditor::closes = 0;
    vkNodeDefinition* opened = nullptr;
    static vkNodeDefinition** openedSlot;
    // The lambda below captures nothing, so that it can serve as a plain function pointer. It
    // reaches the local variable through this static, which is set anew on each run of the body.
    openedSlot = &opened;
    TypeEditorLinks.openNodeTypeEditor = [](qzFrame* parent, vkNodeDefinition* definition) -> qzFrame* {
        *openedSlot = definition;
        return new FakeEditor(parent);
    };
    vkDiagramTypeManager* manager = Open();
    Select(manager->nodeTypes, 0);
    Press("Edit", 0);
    CHECK(opened == flow->FindNodeDefinition("Step"));
    REQUIRE(manager->typeEditor != nullptr);
    // Only the single type controls are disabled; their panel stays enabled.
    CHECK(!IsWindowEnabled(manager->nodeTypes->GetHWND()));
    CHECK(IsWindowEnabled(manager->diagramTypes->GetParent()->GetHWND()));
    // While it is open, diagram types are neither selected nor deleted.
    Press("Delete", 0);
    CHECK(seen.empty());

    SUBCASE("closing the manager")
    {
        buttons = {IDNO};  // "Save edits to Flow?"
        CHECK(CloseDiagramTypeManagerWindow() == 1);
        CHECK(FakeEditor::closes == 1);
        CHECK(manager->typeEditor == nullptr);
    }
    SUBCASE("closing the editor gives the controls back")
    {
        manager->typeEditor->Close(FALSE);
        CHECK(manager->typeEditor == nullptr);
        CHECK(IsWindowEnabled(manager->nodeTypes->GetHWND()));
        CHECK(Rows(manager->nodeTypes) == std::vector<std::string>{">Step"});
    }
}

// The librarian, opened at its settings' place over the manager, moves clear of it; a place clear
// of the manager is kept.
TEST_CASE_FIXTURE(Manager, "the Symbol Librarian opens clear of the manager")
{
    vkDiagramTypeManager* manager = Open();
    StartSymbolLibrarian();
    // kept tells whether the librarian should stay at x, y. The first two places lie over the
    // manager, the third lies below it.
    struct Case {
        int x, y;
        bool kept;
    } cases[] = {{10, 10, false}, {40, 60, false}, {20, 600, true}};
    for (const Case& c : cases) {
        CAPTURE(c.y);
        Preferences.Geometry(vkGEOMETRY_SYMBOL_LIBRARIAN).Set(c.x, c.y, -1, -1);
        ShowSymbolLibrarian();
        qzFrame* librarian = SymbolLibrarianInstance->frame;
        REQUIRE(librarian != nullptr);
        RECT own, other, overlap;
        GetWindowRect(librarian->GetHWND(), &own);
        GetWindowRect(manager->frame->GetHWND(), &other);
        // IntersectRect returns zero when the rectangles share no area.
        CHECK_FALSE(IntersectRect(&overlap, &own, &other));
        // Checks both ways: a clear place must be kept exactly, and an overlapping one must have
        // changed.
        CHECK((own.left == c.x && own.top == c.y) == c.kept);
        // Assigned afresh on each pass, so unused answers do not pile up.
        buttons.assign(4, IDNO);
        CHECK(CloseSymbolLibrarianWindow() == 1);
        library.app.DeletePendingObjects();
    }
    // Needed here because the fixture's destructor ends only the Diagram Type Manager.
    EndSymbolLibrarian();
}

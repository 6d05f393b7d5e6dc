// The node symbol editor: placing copies of library symbols, the "Objects" list and the canvas
// selection in step, constraints, storing into a library or back into the symbol, containers,
// deleting, control points and renaming.
#include "librarian_fixture.h"

#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/SymbolEditor.h"
#include "app/definitions/SymbolLibraryWindow.h"
#include "shapes/CompositeObject.h"
#include "shapes/ObjectConstraint.h"
#include "shapes/PolygonObject.h"
#include "windows/qzMenu.h"

using namespace symboltest;

namespace {

struct NodeRun : LibrarianRun {
    std::deque<std::string> kinds;  // chosen in "Pick a constraint" ("" cancels)
    NodeRun()
    {
        // "Pick a constraint" and the constraint's properties.
        answerFirst = [this](HWND shown, const morvatest::SeenDialog& d) {
            if (d.caption == "Choice") {
                seen.push_back("choice: " + d.text);
                REQUIRE(!kinds.empty());
                std::string kind = kinds.front();
                kinds.pop_front();
                HWND list = FindWindowExA(shown, nullptr, "ListBox", nullptr);
                REQUIRE(list != nullptr);
                if (!kind.empty()) {
                    LRESULT row = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)kind.c_str());
                    REQUIRE(row != LB_ERR);
                    SendMessageA(list, LB_SETCURSEL, (WPARAM)row, 0);
                }
                HWND button = morvatest::DialogAnswerer::FindButton(shown, kind.empty() ? "Cancel" : "OK");
                morvatest::DialogAnswerer::Press(shown, GetDlgCtrlID(button));
                return true;
            }
            if (d.caption == "Constraint properties") {
                seen.push_back("dialog: " + d.caption + ": " + d.text);
                morvatest::DialogAnswerer::Press(shown, GetDlgCtrlID(morvatest::DialogAnswerer::FindButton(shown, "OK")));
                return true;
            }
            return false;
        };
        InstallSymbolLibraryWindow();
        InstallSymbolEditor();
        Preferences.clickToSelect = 0;
        Open();
    }
    ~NodeRun()
    {
        buttons.assign(10, IDNO);
        CloseSymbolEditor();
        CloseSymbolLibrarianWindow();
        qzTheApp->DeletePendingObjects();
        LibraryWindowLinks = vkLibraryWindowLinks();
        UpperLayers = vkUpperLayerHooks();
    }

    vkSymbolEditor* Editor()
    {
        REQUIRE(SymbolEditorFrame != nullptr);
        return SymbolEditorFrame;
    }
    // The editor's shape and library symbol; null once it closed.
    static CanvasObject* Shape() { return SymbolEditorFrame ? SymbolEditorFrame->shape : nullptr; }
    static vkSymbol* Edited() { return SymbolEditorFrame ? SymbolEditorFrame->edited : nullptr; }
    CompositeObject* Top()
    {
        REQUIRE(Shape() != nullptr);
        REQUIRE(Shape()->IsKindOf(QZ_CLASSINFO(CompositeObject)));
        return (CompositeObject*)Shape();
    }
    std::vector<CanvasObject*> Children()
    {
        std::vector<CanvasObject*> shapes;
        for (qzNode* node = Top()->GetChildren().First(); node; node = node->Next())
            shapes.push_back((CanvasObject*)node->Data());
        return shapes;
    }
    // A copy of the Standard symbol placed at the point; the new child.
    CanvasObject* Place(const char* name, float x, float y)
    {
        Librarian()->SelectSymbol(Standard()->FindSymbol(name));
        Editor()->canvas->OnLeftClick(x, y, 0);
        REQUIRE(!Children().empty());
        return Children().back();
    }
    // The rows of a list, ">" before the selected ones, joined by "|".
    static std::string Rows(qzListBox* list)
    {
        std::string rows;
        for (int i = 0; i < list->Number(); i++)
            rows += (i ? "|" : "") + std::string(list->Selected(i) ? ">" : "") + list->GetString(i);
        return rows;
    }
    static std::vector<CanvasObject*> Selection()
    {
        std::vector<CanvasObject*> shapes;
        for (qzNode* node = symbolSelection.First(); node; node = node->Next())
            shapes.push_back((CanvasObject*)node->Data());
        return shapes;
    }
    // A shift click on the shape, as the user toggles its selection.
    static void Toggle(CanvasObject* shape) { shape->OnLeftClick(shape->GetX(), shape->GetY(), KEY_SHIFT, 0); }
    std::string Label(int id) { return Editor()->GetMenuBar()->GetLabel(id); }
};

}  // namespace

TEST_CASE_FIXTURE(NodeRun, "placing node symbols, and the Objects list in step with the canvas")
{
    OpenSymbolEditor(nullptr);
    vkSymbolEditor* editor = Editor();
    CHECK(std::string(editor->GetTitle()) == "Editing symbol [unnamed]");
    CHECK(Label(vkSYMBOL_EDITOR_STORE) == "Add to &Library");

    CanvasObject* rectangle = Place("Rectangle", 60.0f, 40.0f);
    CHECK(rectangle->GetParent() == Top());
    CHECK(rectangle->GetX() == doctest::Approx(60.0));
    CHECK(rectangle->GetY() == doctest::Approx(40.0));
    CHECK(rectangle->GetId() != Standard()->FindSymbol("Rectangle")->GetShape()->GetId());
    CHECK_FALSE(rectangle->IsDraggable());
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    CHECK(editor->modified);

    // An arc symbol places nothing and stays chosen; a right click drops it.
    editor->modified = FALSE;
    vkSymbol* arrow = Standard()->FindSymbol("Normal arrowhead");
    Librarian()->SelectSymbol(arrow);
    editor->canvas->OnLeftClick(100.0f, 100.0f, 0);
    CHECK(Children().size() == 1);
    CHECK(Librarian()->GetSelectedSymbol() == arrow);
    CHECK_FALSE(editor->modified);
    editor->canvas->OnRightClick(100.0f, 100.0f, 0);
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);

    // A click on a placed shape with a symbol chosen places another one there.
    Librarian()->SelectSymbol(Standard()->FindSymbol("Circle"));
    rectangle->OnLeftClick(62.0f, 42.0f, 0, 0);
    CHECK(Children().size() == 2);

    // A placed composite shows as one row: neither its children nor divisions are listed.
    vkSymbolLibrary* library = UserLibrary("Mine");
    vkCompositeShape* pair = new vkCompositeShape;
    pair->SetClientData(new vkImageRecord(vkIMAGE_NODE, pair, nullptr));
    pair->AddChild(vkSymbolLibrary::CreateShape("rectangle"));
    pair->AddChild(vkSymbolLibrary::CreateShape("circle"));
    pair->Recompute();
    pair->MakeContainer();
    library->AddSymbol("Pair", pair);
    Librarian()->SelectSymbol(library->FindSymbol("Pair"));
    editor->canvas->OnLeftClick(150.0f, 80.0f, 0);
    CHECK(Rows(editor->objectList) == "Composite|  Rectangle|  Circle|  Pair");

    // Canvas to list, list to canvas.
    CanvasObject* circle = Children()[1];
    Toggle(rectangle);
    Toggle(circle);
    CHECK(Selection() == std::vector<CanvasObject*>{rectangle, circle});
    CHECK(Rows(editor->objectList) == "Composite|>  Rectangle|>  Circle|  Pair");
    Toggle(rectangle);
    CHECK_FALSE(rectangle->Selected());
    CHECK(Rows(editor->objectList) == "Composite|  Rectangle|>  Circle|  Pair");

    editor->objectList->SetSelection(2, FALSE);
    editor->objectList->SetSelection(3, TRUE);
    editor->objectList->ControlCommand(LBN_SELCHANGE, 0);
    CHECK_FALSE(circle->Selected());
    CHECK(Children()[2]->Selected());
    CHECK(Selection() == std::vector<CanvasObject*>{Children()[2]});

    // With click-to-select on and nothing chosen, a plain click selects too.
    Preferences.clickToSelect = 1;
    circle->OnLeftClick(circle->GetX(), circle->GetY(), 0, 0);
    CHECK(circle->Selected());
    CHECK(Children().size() == 3);
    editor->OnMenuCommand(vkSYMBOL_EDITOR_DESELECT_ALL);
    CHECK(Selection().empty());
    CHECK(Rows(editor->objectList) == "Composite|  Rectangle|  Circle|  Pair");
}

TEST_CASE_FIXTURE(NodeRun, "the editor shows the symbol icon, as the type editors do")
{
    HICON own = LoadIconA(GetModuleHandleA(nullptr), "symb_icn");
    REQUIRE(own != nullptr);
    OpenSymbolEditor(nullptr);
    CHECK((HICON)SendMessageA(Editor()->GetHWND(), WM_QUERYDRAGICON, 0, 0) == own);
}

TEST_CASE_FIXTURE(NodeRun, "constraints between children of the top composite")
{
    OpenSymbolEditor(nullptr);
    vkSymbolEditor* editor = Editor();
    CanvasObject* rectangle = Place("Rectangle", 60.0f, 60.0f);
    CanvasObject* text = Place("Text", 150.0f, 30.0f);
    CanvasObject* circle = Place("Circle", 20.0f, 120.0f);

    // Nothing selected; the top shape selected.
    editor->OnMenuCommand(vkSYMBOL_EDITOR_ADD_CONSTRAINT);
    editor->SelectImage(Shape(), TRUE);
    editor->OnMenuCommand(vkSYMBOL_EDITOR_ADD_CONSTRAINT);
    CHECK(seen == std::vector<std::string>{
                      "Error: Must specify one constraining image and one or more constrained images!",
                      "Error: Participants in a new constraint must be children of top-level composite!"});
    editor->DeselectAll();

    // One shape alone asks first; No adds nothing.
    seen.clear();
    Toggle(rectangle);
    buttons = {IDNO};
    editor->OnMenuCommand(vkSYMBOL_EDITOR_ADD_CONSTRAINT);
    CHECK(seen == std::vector<std::string>{"Warning: Really add a constraint with no constrained images?\nThis would "
                                           "only be useful for a drop site."});
    CHECK(Top()->GetConstraints().Number() == 0);

    // Three in turn: the first constrains the other two, in order.
    seen.clear();
    Toggle(rectangle);
    Toggle(text);
    Toggle(circle);
    kinds = {"Centre"};
    editor->modified = FALSE;
    editor->OnMenuCommand(vkSYMBOL_EDITOR_ADD_CONSTRAINT);
    REQUIRE(Top()->GetConstraints().Number() == 1);
    ObjectConstraint* centre = (ObjectConstraint*)Top()->GetConstraints().First()->Data();
    CHECK(centre->kind == CONSTRAINT_CENTRED_BOTH);
    CHECK(centre->constrainingObject == rectangle);
    REQUIRE(centre->constrainedObjects.Number() == 2);
    CHECK(centre->constrainedObjects.First()->Data() == (qzObject*)text);
    CHECK(centre->constrainedObjects.Last()->Data() == (qzObject*)circle);
    CHECK(Selection().empty());
    CHECK_FALSE(text->Selected());
    CHECK(editor->modified);
    CHECK(DescribeConstraint(centre) == "Text, Circle centred w.r.t. Rectangle");
    CHECK(seen.back() == "dialog: Constraint properties: Text, Circle centred w.r.t. Rectangle\nSpacing X\nSpacing Y");
    CHECK(Rows(editor->constraintList) == "Text, Circle centred w.r.t. Rectangle");

    // Selecting it in the list selects its shapes and describes it.
    editor->constraintList->SetSelection(0, TRUE);
    editor->constraintList->ControlCommand(LBN_SELCHANGE, 0);
    CHECK(Selection() == std::vector<CanvasObject*>{rectangle, text, circle});
    editor->DeselectAll();

    // One that contradicts the first (the rectangle chases the text centred on it) cannot be
    // satisfied and goes again.
    seen.clear();
    Toggle(text);
    Toggle(rectangle);
    kinds = {"Left of"};
    editor->OnMenuCommand(vkSYMBOL_EDITOR_ADD_CONSTRAINT);
    CHECK(seen.back() == "Error: Constraint could not be satisfied - deleting.\n");
    CHECK(Top()->GetConstraints().Number() == 1);
    CHECK(editor->constraintList->Number() == 1);

    // Cancelling the kind adds nothing.
    Toggle(circle);
    Toggle(text);
    kinds = {""};
    editor->OnMenuCommand(vkSYMBOL_EDITOR_ADD_CONSTRAINT);
    CHECK(Top()->GetConstraints().Number() == 1);

    // Deleting the selected constraint.
    editor->constraintList->SetSelection(0, TRUE);
    editor->OnMenuCommand(vkSYMBOL_EDITOR_DELETE_CONSTRAINT);
    CHECK(Top()->GetConstraints().Number() == 0);
    CHECK(editor->constraintList->Number() == 0);

    // A symbol whose shape is no composite has no constraints to change.
    CHECK(CloseSymbolEditor() == 1);
    vkSymbolLibrary* library = UserLibrary("Mine");
    OpenSymbolEditor(library->FindSymbol("Box"));
    seen.clear();
    Editor()->OnMenuCommand(vkSYMBOL_EDITOR_DELETE_CONSTRAINT);
    Editor()->OnMenuCommand(vkSYMBOL_EDITOR_EDIT_CONSTRAINT);
    Editor()->OnMenuCommand(vkSYMBOL_EDITOR_ADD_CONSTRAINT);
    CHECK(seen == std::vector<std::string>{"Warning: The symbol being edited is not a composite.",
                                           "Warning: The symbol being edited is not a composite.",
                                           "Warning: Current symbol is not a composite, cannot add constraint."});
}

TEST_CASE_FIXTURE(NodeRun, "adding a new symbol to the selected library")
{
    vkSymbolLibrary* library = UserLibrary("Mine");
    OpenSymbolEditor(nullptr);
    vkSymbolEditor* editor = Editor();

    // Nothing placed; no library; Standard.
    SendMessageA(Librarian()->libraryList->GetHWND(), LB_SETCURSEL, (WPARAM)-1, 0);
    CHECK_FALSE(editor->AddToLibrary());
    SelectRow("Standard");
    CHECK_FALSE(editor->AddToLibrary());
    SelectRow("Mine");
    texts = {"Empty"};
    CHECK_FALSE(editor->AddToLibrary());
    CHECK(seen == std::vector<std::string>{"Warning: You must select a library in the Symbol Library Manager!",
                                           "Warning: You cannot add symbols to the standard symbol library.",
                                           "input: Adding symbol: Enter symbol name", "Warning: Nothing to add!"});

    // Two children need a constraint.
    seen.clear();
    Place("Rectangle", 60.0f, 60.0f);
    CanvasObject* circle = Place("Circle", 120.0f, 60.0f);
    CHECK_FALSE(editor->AddToLibrary());
    CHECK(seen == std::vector<std::string>{"Warning: You must define some constraints!"});
    editor->SelectImage(Children()[0], TRUE);
    editor->OnMenuCommand(vkSYMBOL_EDITOR_DELETE_OBJECTS);
    CHECK(Children() == std::vector<CanvasObject*>{circle});

    // A name the library has is refused, and the next add does not ask again until it is renamed.
    seen.clear();
    texts = {"Box"};
    editor->OnMenuCommand(vkSYMBOL_EDITOR_RENAME);
    CHECK(std::string(editor->GetTitle()) == "Editing symbol Box");
    CHECK_FALSE(editor->AddToLibrary());
    CHECK_FALSE(editor->AddToLibrary());
    const std::string taken = "Warning: This library already has a symbol with that name!";
    CHECK(seen == std::vector<std::string>{"input: Edit: Edit name", taken, taken});

    // One placed symbol without constraints is stored alone, draggable again.
    texts = {"Single"};
    editor->OnMenuCommand(vkSYMBOL_EDITOR_RENAME);
    editor->OnMenuCommand(vkSYMBOL_EDITOR_STORE);
    qzTheApp->DeletePendingObjects();
    CHECK(SymbolEditorFrame == nullptr);
    vkSymbol* single = library->FindSymbol("Single");
    REQUIRE(single != nullptr);
    CHECK(single->GetShape() == circle);
    CHECK(circle->GetParent() == nullptr);
    CHECK(circle->IsDraggable());
    CHECK(RecordOf(circle)->symbol == single);
    CHECK(library->modified);
    CHECK(Shape() == nullptr);

    // Closing a modified new symbol with Yes and no library selected keeps the editor open.
    OpenSymbolEditor(nullptr);
    Place("Rectangle", 60.0f, 60.0f);
    SendMessageA(Librarian()->libraryList->GetHWND(), LB_SETCURSEL, (WPARAM)-1, 0);
    Librarian()->frame->Show(FALSE);
    seen.clear();
    buttons = {IDYES};
    CHECK(CloseSymbolEditor() == 0);
    CHECK(seen == std::vector<std::string>{"Confirm: Save changes to modified symbol?",
                                           "Warning: You must select a library in the Symbol Library Manager!"});
    CHECK(SymbolEditorFrame != nullptr);
    CHECK(Librarian()->frame->IsShown());
    CHECK(Editor()->modified);
}

TEST_CASE_FIXTURE(NodeRun, "updating a library symbol, containers and renaming")
{
    vkSymbolLibrary* library = UserLibrary("Mine");
    // A container of two children and no constraints: its division excuses them.
    vkCompositeShape* holder = new vkCompositeShape;
    holder->SetClientData(new vkImageRecord(vkIMAGE_NODE, holder, nullptr));
    holder->AddChild(vkSymbolLibrary::CreateShape("rectangle"));
    holder->AddChild(vkSymbolLibrary::CreateShape("circle"));
    holder->Recompute();
    holder->MakeContainer();
    library->AddSymbol("Holder", holder);
    library->modified = 0;
    vkSymbol* symbol = library->FindSymbol("Holder");
    OpenSymbolEditor(symbol);
    CHECK(Label(vkSYMBOL_EDITOR_STORE) == "&Update");
    CHECK(Label(vkSYMBOL_EDITOR_CONTAINER) == "&Make Symbol Not a Container");
    CHECK(SymbolEditorIsEditing(symbol));
    CHECK(SymbolEditorUsesLibrary(library));
    CHECK(std::string(Editor()->GetTitle()) == "Editing symbol Holder");
    CanvasObject* copy = Shape();
    CHECK(copy != holder);
    qzBitmap* before = symbol->GetBitmap();
    Editor()->modified = TRUE;
    Editor()->OnMenuCommand(vkSYMBOL_EDITOR_STORE);
    qzTheApp->DeletePendingObjects();
    CHECK(SymbolEditorFrame == nullptr);
    CHECK(symbol->GetShape() == copy);
    CHECK(symbol->bitmap != nullptr);
    CHECK(symbol->bitmap != before);
    CHECK(library->modified);
    CHECK_FALSE(SymbolEditorIsEditing(symbol));

    // Wrapping a plain symbol in a container, and back.
    vkSymbol* box = library->FindSymbol("Box");
    OpenSymbolEditor(box);
    CHECK(Label(vkSYMBOL_EDITOR_CONTAINER) == "&Make Symbol a Container");
    CanvasObject* body = Shape();
    long oldId = body->GetId();
    Editor()->OnMenuCommand(vkSYMBOL_EDITOR_CONTAINER);
    CHECK(Label(vkSYMBOL_EDITOR_CONTAINER) == "&Make symbol not a container");
    CompositeObject* top = Top();
    CHECK(top->GetDivisions().Number() == 1);
    CHECK(body->GetParent() == top);
    CHECK(RecordOf(top)->symbol == box);
    CHECK(RecordOf(body)->symbol == nullptr);
    CHECK(std::string(RecordOf(body)->GetImageName()) == "Unnamed");
    CHECK(body->GetId() != oldId);
    CHECK(top->GetId() != 0);
    // Clicks pass to the container, except the left click that selects the body.
    CHECK(body->GetSensitivityFilter() == OP_CLICK_LEFT);
    CHECK(Editor()->modified);
    CHECK(Rows(Editor()->objectList) == "Composite|  Unnamed");

    Editor()->OnMenuCommand(vkSYMBOL_EDITOR_CONTAINER);
    CHECK(Shape() == body);
    CHECK(body->GetParent() == nullptr);
    CHECK(body->GetSensitivityFilter() == 7);
    CHECK(RecordOf(body)->symbol == box);
    CHECK(Label(vkSYMBOL_EDITOR_CONTAINER) == "&Make symbol a container");

    // Renaming warns first, refuses a name the library has, and the library finds the symbol
    // under its old name until it is read again.
    seen.clear();
    buttons = {IDNO, IDYES, IDOK, IDYES};
    texts = {"Holder", "Crate"};
    Editor()->OnMenuCommand(vkSYMBOL_EDITOR_RENAME);
    Editor()->OnMenuCommand(vkSYMBOL_EDITOR_RENAME);
    Editor()->OnMenuCommand(vkSYMBOL_EDITOR_RENAME);
    const std::string question = "Warning: Changing the name could confuse definitions that use this symbol.\nContinue?";
    CHECK(seen == std::vector<std::string>{question, question, "input: Edit: Edit name",
                                           "Warning: This library already has a symbol with that name!", question,
                                           "input: Edit: Edit name"});
    CHECK(std::string(box->GetName()) == "Crate");
    CHECK(library->FindSymbol("Box") == box);
    CHECK(library->FindSymbol("Crate") == nullptr);
    CHECK(std::string(Editor()->GetTitle()) == "Editing symbol Crate");

    // Opening another symbol while modified is refused.
    seen.clear();
    OpenSymbolEditor(symbol);
    CHECK(seen == std::vector<std::string>{"Warning: Please finish editing existing symbol before editing another."});
    CHECK(Edited() == box);
}

TEST_CASE_FIXTURE(NodeRun, "deleting shapes and control points")
{
    OpenSymbolEditor(nullptr);
    vkSymbolEditor* editor = Editor();
    CanvasObject* rectangle = Place("Rectangle", 60.0f, 60.0f);
    CanvasObject* diamond = Place("Diamond", 140.0f, 60.0f);

    // One object must be selected for editing.
    editor->OnMenuCommand(vkSYMBOL_EDITOR_EDIT_OBJECT);
    CHECK(seen == std::vector<std::string>{"Error: One object needs to be selected for editing."});

    // Control points of the first selected polygon; a polygon of one point keeps it.
    REQUIRE(diamond->IsKindOf(QZ_CLASSINFO(PolygonObject)));
    qzList* points = ((PolygonObject*)diamond)->GetPoints();
    Toggle(diamond);
    editor->OnMenuCommand(vkSYMBOL_EDITOR_ADD_POINT);
    CHECK(points->Number() == 5);
    for (int i = 0; i < 6; i++)
        editor->OnMenuCommand(vkSYMBOL_EDITOR_DELETE_POINT);
    CHECK(points->Number() == 1);

    // With the top shape selected, only the others go.
    editor->SelectImage(Shape(), TRUE);
    editor->OnMenuCommand(vkSYMBOL_EDITOR_DELETE_OBJECTS);
    CHECK(Children() == std::vector<CanvasObject*>{rectangle});
    CHECK(Selection() == std::vector<CanvasObject*>{Shape()});
    CHECK(Rows(editor->objectList) == ">Composite|  Rectangle");
}

/*
 * Manages the symbol libraries held in the global definition list: showing them in a window,
 * loading, saving, naming and deleting them, and building the built-in "Standard" one. List rows
 * carry library pointers, so changes to the set of libraries are followed by a rebuild of the
 * list. The selected symbol is shared state, and choosing one notifies the type and symbol editors
 * through optional function pointers. A library must lose its selected symbol before it is
 * deleted. The last part creates the single librarian on demand, places its window and registers
 * the entry points that other layers call.
 */
#include "app/definitions/SymbolLibrarian.h"

#include "app/cards/AppMessages.h"
#include "app/cards/CardTypeManager.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ApplicationShapes.h"
#include "app/definitions/ArcSymbolEditor.h"
#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/SymbolEditor.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/definitions/SymbolLibraryWindow.h"
#include "app/definitions/SymbolLookup.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzPoint.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ArrowHead.h"
#include "shapes/ObjectRegion.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <string>
#include <vector>

// A table of function pointers into the editors. An entry may be null, so the code here tests each
// one before calling it.
vkSymbolEditorLinks SymbolEditorLinks;
vkSymbolLibrarian* SymbolLibrarianInstance = nullptr;

namespace {

// The global list can hold definitions of other classes, so the class is checked before the cast.
// Callers skip the null this gives for anything that is not a symbol library.
vkSymbolLibrary* LibraryAt(qzNode* node)
{
    qzObject* data = node->Data();
    return data && data->IsKindOf(QZ_CLASSINFO(vkSymbolLibrary)) ? (vkSymbolLibrary*)data : nullptr;
}

// False for a null library as well, so a null result does not mean that the library is
// user-defined.
Bool IsStandard(vkSymbolLibrary* library)
{
    return library && !library->IsUserDefined();
}

// Whether a symbol of the library is open in one of the symbol editors.
Bool BeingEdited(vkSymbolLibrary* library)
{
    // The first link answers for a library as a whole, while the arc editor is asked about each
    // symbol in turn. A link that is not installed counts as not editing.
    if (SymbolEditorLinks.symbolEditorUsesLibrary && SymbolEditorLinks.symbolEditorUsesLibrary(library))
        return TRUE;
    if (!SymbolEditorLinks.arcSymbolEditorIsEditing)
        return FALSE;
    for (qzNode* node = library->GetSymbols().First(); node; node = node->Next())
        if (SymbolEditorLinks.arcSymbolEditorIsEditing((vkSymbol*)node->Data()))
            return TRUE;
    return FALSE;
}

void ToggleLibraryTool(vkSymbol* symbol, Bool on)
{
    if (LibraryWindowLinks.toggleTool)
        LibraryWindowLinks.toggleTool(symbol, on);
}

void Tell(void (*notify)(int), int on)
{
    if (notify)
        notify(on);
}


// The path as the definitions store it: forward slashes, lower case.
std::string StoredPath(const std::string& path)
{
    std::string stored = path;
    // The conversion works in place on the copy's characters, and the test avoids handing it an
    // empty string.
    if (!stored.empty())
        qzToUnixPath(&stored[0]);
    return stored;
}

void Warn(const char* text, qzWindow* parent)
{
    qzMessageBox(text, "Warning", qzOK, parent);
}

// Gives a Standard node symbol its drawing tools and region names.
CanvasObject* StandardNode(CanvasObject* shape)
{
    shape->SetClientData(new vkImageRecord(vkIMAGE_NODE, shape, nullptr));
    shape->SetPen(StockBlackPen);
    shape->SetBrush(StockWhiteBrush);
    shape->Show(TRUE);
    shape->NameRegions("");
    return shape;
}

// A Standard line from (10, 10) to (80, 10) with one arrowhead at its end (type 0: none), shortened
// to what the arrowhead needs.
CanvasObject* StandardLine(int arrowType, const char* arrowName, qzBrush* brush)
{
    vkLineShape* line = new vkLineShape;
    line->SetClientData(new vkImageRecord(vkIMAGE_ARC, line, nullptr));
    line->SetPen(StockBlackPen);
    // The arrow has to be on the line before FindMinimumWidth, which is called only when there is
    // one. With type 0 the line keeps its full length of 70.
    if (arrowType)
        line->AddArrow(arrowType, ARROW_POSITION_END, 10.0f, 0.0f, arrowName, nullptr, -1);
    // The two control points must exist before SetEnds gives them their positions.
    line->MakeLineControlPoints(2);
    line->SetEnds(10.0f, 10.0f, 80.0f, 10.0f);
    line->InitialiseLineControlPoints();
    if (arrowType)
        line->FindMinimumWidth();
    if (brush)
        line->SetBrush(brush);
    line->Show(TRUE);
    return line;
}

// A divided rectangle of 50 x 60 whose regions take the given height proportions.
CanvasObject* StandardDivided(Bool rounded, std::initializer_list<float> proportions)
{
    vkDividedShape* shape = new vkDividedShape(50.0f, 60.0f);
    if (rounded)
        shape->SetCornerRadius(-0.4f);
    // Each proportion is a region's share of the height. For {0.25, 0.5, 0.25} and a height of 60
    // the regions take 15, 30 and 15; the values passed should add up to 1.
    for (float proportion : proportions) {
        ObjectRegion* region = new ObjectRegion;
        region->SetProportions(0.0f, proportion);
        shape->AddRegion(region);
    }
    // Applied again after the regions have been added, since the size given to the constructor
    // came before there was any region to lay out.
    shape->SetSize(50.0f, 60.0f, TRUE);
    return StandardNode(shape);
}


// Selecting a row does nothing by itself.
void OnLibrarySelected(qzWindow&, qzCommandEvent&) {}

}  // namespace

// ---- The librarian ----

vkSymbolLibrarian::vkSymbolLibrarian()
    : vkDefinitionManager("Symbol Librarian", 200, vkGEOMETRY_SYMBOL_LIBRARIAN, "Symbol Librarian"),
      selectedSymbol(nullptr), libraryList(nullptr)
{
    // The built-in library joins the global list as soon as a librarian exists, even if its window
    // is never shown.
    CreateStandardLibrary();
}

vkSymbolLibrarian::~vkSymbolLibrarian()
{
    // Only the windows are closed. The libraries stay in the global definition list.
    CloseLibraryWindows();
}

void vkSymbolLibrarian::BuildFrame(vkDefinitionManagerFrame* made)
{
    using Manager = vkSymbolLibrarian;
    made->SetClientSize(500, 200);
    vkDefinitionManagerPanel* panel = new vkDefinitionManagerPanel(made, 500, 200);
    const vkManagerButton top[] = {{"OK", OnOk, FALSE},
                                   {"Load library", vkManagerCommand<&Manager::LoadLibrary>, FALSE},
                                   {"Save library", vkManagerCommand<&Manager::SaveLibrary>, FALSE},
                                   {"Load list", vkManagerCommand<&Manager::LoadList>, FALSE},
                                   {"Save list", vkManagerCommand<&Manager::SaveList>, FALSE},
                                   {"Help", OnHelp, FALSE}};
    // The count has to match the array above, and the same holds for the second row of buttons
    // below.
    panel->AddButtons(top, 6);
    panel->NewLine();
    libraryList = new qzListBox(panel, OnLibrarySelected, "Symbol libraries", qzSINGLE, -1, -1, 300, 120, 0, nullptr, 0,
                                "libraries");
    panel->NewLine();
    const vkManagerButton bottom[] = {{"New", vkManagerCommand<&Manager::NewLibrary>, FALSE},
                                      {"Edit name", vkManagerCommand<&Manager::EditLibraryName>, FALSE},
                                      {"Show", vkManagerCommand<&Manager::ShowSelectedLibrary>, FALSE},
                                      {"Delete", vkManagerCommand<&Manager::DeleteSelectedLibrary>, FALSE}};
    panel->AddButtons(bottom, 4);
    panel->Fit();
    made->Fit();
    // Fills the list box just created. The first library is then selected, so that Show and the
    // other commands have something to work on from the start.
    RefreshList();
    if (libraryList->Number() > 0)
        libraryList->SetSelection(0);
}

qzClassRecord* vkSymbolLibrarian::SavedClass() const
{
    return QZ_CLASSINFO(vkSymbolLibrary);
}

Bool vkSymbolLibrarian::DefaultAction(qzWindow* item)
{
    // Returns FALSE for any other item, which tells the caller that the action was not handled
    // here.
    if (item != (qzWindow*)libraryList)
        return FALSE;
    ShowSelectedLibrary();
    return TRUE;
}

// Compares with case, so "Shapes" and "shapes" are different libraries. A null name finds nothing,
// and libraries without a name are passed over.
vkSymbolLibrary* vkSymbolLibrarian::FindLibrary(const char* name) const
{
    if (!name)
        return nullptr;
    for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next()) {
        vkSymbolLibrary* library = LibraryAt(node);
        if (library && library->GetName() && strcmp(library->GetName(), name) == 0)
            return library;
    }
    return nullptr;
}

// Keeps the library windows and the editors in step with one selected symbol. The old symbol is
// still dereferenced here, so this must be called with null before that symbol or its library is
// deleted, as LoadLibrary and DeleteSelectedLibrary do.
void vkSymbolLibrarian::SelectSymbol(vkSymbol* symbol)
{
    // The old tool is switched off only when the selection really moves and the old symbol's
    // library window is open, since without a window there is no tool to change.
    if (selectedSymbol && selectedSymbol != symbol && selectedSymbol->GetLibrary() &&
        selectedSymbol->GetLibrary()->GetWindow())
        ToggleLibraryTool(selectedSymbol, FALSE);
    // Clearing the selection resets both editor cursors and tells both type editors that nothing
    // is selected.
    if (!symbol) {
        selectedSymbol = nullptr;
        Tell(SymbolEditorLinks.setSymbolEditorCursor, 0);
        Tell(SymbolEditorLinks.setArcSymbolEditorCursor, 0);
        Tell(SymbolEditorLinks.nodeTypeEditorNotifySelection, 0);
        Tell(SymbolEditorLinks.arcTypeEditorNotifySelection, 0);
        return;
    }
    selectedSymbol = symbol;
    if (symbol->GetLibrary() && symbol->GetLibrary()->GetWindow())
        ToggleLibraryTool(symbol, TRUE);
    // A line shape switches on the arc side and switches off the node side. Any other symbol,
    // including one without a shape, is treated as a node symbol.
    if (symbol->GetShape() && symbol->GetShape()->IsKindOf(QZ_CLASSINFO(LineObject))) {
        Tell(SymbolEditorLinks.arcTypeEditorNotifySelection, 1);
        Tell(SymbolEditorLinks.setArcSymbolEditorCursor, 1);
        Tell(SymbolEditorLinks.setSymbolEditorCursor, 0);
        Tell(SymbolEditorLinks.nodeTypeEditorNotifySelection, 0);
    } else {
        Tell(SymbolEditorLinks.nodeTypeEditorNotifySelection, 1);
        Tell(SymbolEditorLinks.setSymbolEditorCursor, 1);
        Tell(SymbolEditorLinks.setArcSymbolEditorCursor, 0);
        // The Arc Type Editor tests the kind of the symbol itself.
        Tell(SymbolEditorLinks.arcTypeEditorNotifySelection, 1);
    }
}

// Adding and removing both go through this pair of methods, so that NoteSymbolLibraryChange is
// called each time the set of libraries changes.
void vkSymbolLibrarian::AddLibrary(vkSymbolLibrary* library)
{
    GlobalDefinitionList.AddDefinition(library);
    NoteSymbolLibraryChange();
}

void vkSymbolLibrarian::RemoveLibrary(vkSymbolLibrary* library)
{
    // The library leaves the global list before it is freed, so no walk over that list can meet a
    // dangling pointer. The list box still has a row with the old pointer until the caller runs
    // RefreshList.
    GlobalDefinitionList.RemoveDefinition(library);
    NoteSymbolLibraryChange();
    delete library;
}

void vkSymbolLibrarian::CloseLibraryWindows()
{
    for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next()) {
        vkSymbolLibrary* library = LibraryAt(node);
        if (!library || !library->GetWindow())
            continue;
        qzWindow* window = library->GetWindow();
        // The library lets go of its window before the window closes, so it never holds a pointer
        // to a window that is being destroyed.
        library->SetWindow(nullptr);
        window->Close(FALSE);
    }
    RefreshList();
}

// Rebuilding drops the current selection, so callers that want to keep one follow up with
// SelectLibraryInList. Without a frame there is nothing to fill, which lets the other methods call
// this while the window is closed.
void vkSymbolLibrarian::RefreshList()
{
    if (!frame || !libraryList)
        return;
    libraryList->Clear();
    for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next()) {
        vkSymbolLibrary* library = LibraryAt(node);
        if (library && library->GetName())
            libraryList->Append(library->GetName(), (char*)library);
    }
}

vkSymbolLibrary* vkSymbolLibrarian::GetSelectedLibrary() const
{
    // The cast is sound because RefreshList puts nothing but symbol libraries in the rows. Callers
    // must handle null, the result when no row is selected.
    return (vkSymbolLibrary*)SelectedRowDefinition(libraryList);
}

void vkSymbolLibrarian::SelectLibraryInList(vkSymbolLibrary* library)
{
    if (!frame || !libraryList || !library)
        return;
    // By the row's library, not its text: the list box compares texts without case, and
    // "Shapes" and "shapes" are two libraries.
    for (int row = 0; row < libraryList->Number(); row++)
        if (libraryList->GetClientData(row) == (char*)library) {
            libraryList->SetSelection(row);
            return;
        }
}

void vkSymbolLibrarian::LoadLibrary(const char* path)
{
    // A given path is used as it is, and a null one brings up the file dialog. An empty result, as
    // after a cancelled dialog, ends the load without a message.
    std::string chosen = path ? path : ChooseDefinitionFile("Open an existing symbol library", nullptr, "slb", qzOPEN, frame);
    if (chosen.empty())
        return;
    qzBeginBusyCursor();
    // The file is read into a separate object before anything else is touched, so a failed read or
    // a refused replacement leaves the existing libraries as they were. Until AddLibrary this
    // method owns the object, and each early return has to delete it.
    vkSymbolLibrary* loaded = new vkSymbolLibrary;
    // Must come before ReadDefinition, which is given no path of its own here.
    loaded->SetFileName(StoredPath(chosen).c_str());
    if (!loaded->ReadDefinition(nullptr)) {
        qzEndBusyCursor();
        delete loaded;
        qzMessageBox("Could not load library file.", "Error", qzOK, frame);
        return;
    }
    qzEndBusyCursor();
    // Library names are kept unique: a library with the same name must be removed before the new
    // one is added. Each refusal below throws away the loaded copy and keeps the existing library.
    if (vkSymbolLibrary* existing = FindLibrary(loaded->GetName())) {
        qzString question("A symbol library called %s already exists.\nDelete existing?", loaded->GetName());
        if (qzMessageBox(question, "Warning", qzYES_NO, frame) != qzYES) {
            delete loaded;
            return;
        }
        // The built-in library is never replaced: it is not the user's to delete.
        if (IsStandard(existing)) {
            Warn("You cannot delete the standard symbol library.", frame);
            delete loaded;
            return;
        }
        // An open editor would be left with a symbol that no longer exists, so the replacement is
        // refused while one of the library's symbols is being edited.
        if (BeingEdited(existing)) {
            Warn("A symbol from this library is being edited! Library not deleted.", frame);
            delete loaded;
            return;
        }
        // The selection is cleared while its symbol is still alive, because SelectSymbol reads the
        // old symbol's library and window. A selection in some other library is kept.
        if (selectedSymbol && selectedSymbol->GetLibrary() == existing)
            SelectSymbol(nullptr);
        RemoveLibrary(existing);
    }
    AddLibrary(loaded);
    RefreshList();
    // Must follow RefreshList, since the new library has no row before that.
    SelectLibraryInList(loaded);
    loaded->ShowWindow(TRUE);
}

void vkSymbolLibrarian::SaveLibrary()
{
    vkSymbolLibrary* library = GetSelectedLibrary();
    if (!library)
        return;
    // The built-in library is made in code by CreateStandardLibrary, not read from a file, so
    // there is no file of it to save.
    if (IsStandard(library)) {
        Warn("You cannot save the standard symbol library.", frame);
        return;
    }
    qzString prompt("Enter filename for symbol library %s ", library->GetName() ? library->GetName() : "");
    // The dialog starts from the library's present file name and asks before overwriting. An empty
    // answer leaves the library, its file name and its modified flag untouched.
    std::string chosen = ChooseDefinitionFile(prompt, library->GetFileName(), "slb", qzSAVE | qzOVERWRITE_PROMPT, frame);
    if (chosen.empty())
        return;
    std::string stored = StoredPath(chosen);
    qzBeginBusyCursor();
    library->SetFileName(stored.c_str());
    // Written beside the old file first: a failed write leaves the old file and the flag.
    Bool written = WriteDefinitionFile(library, stored.c_str());
    qzEndBusyCursor();
    if (!written) {
        qzMessageBox("Could not write library file.", "Error", qzOK, frame);
        return;
    }
    // Reached only after a successful write, so a library that failed to save still counts as
    // modified.
    library->modified = 0;
}

void vkSymbolLibrarian::LoadList()
{
    // The librarian stays: its library windows close before the load.
    LoadDefinitionList(frame, nullptr, nullptr, vkTOOL_SYMBOL_LIBRARIAN, [this] {
        CloseLibraryWindows();
        return 1;
    });
    // Rows hold pointers to libraries, so the list is rebuilt once the load is over, whatever its
    // outcome.
    RefreshList();
}

void vkSymbolLibrarian::SaveList()
{
    SaveDefinitionList("Enter filename for saving definition list", 0, TRUE);
}

void vkSymbolLibrarian::NewLibrary()
{
    char* answer = qzGetTextFromUser("Enter new symbol library name ", "Text input", "", frame);
    // A null answer and an empty name both end the command without a message, and no library is
    // created.
    if (!answer)
        return;
    std::string name = answer;
    if (name.empty())
        return;
    // The name is checked before the library is created, so a refusal leaves nothing to clean up.
    if (!NameFree(name.c_str(), nullptr))
        return;
    vkSymbolLibrary* library = new vkSymbolLibrary(name.c_str());
    AddLibrary(library);
    RefreshList();
    SelectLibraryInList(library);
    library->ShowWindow(TRUE);
}

void vkSymbolLibrarian::EditLibraryName()
{
    vkSymbolLibrary* library = GetSelectedLibrary();
    // Renaming is refused silently for the built-in library, unlike saving and deleting, which
    // explain why.
    if (!library || IsStandard(library))
        return;
    char* answer =
        qzGetTextFromUser("Edit library name", "Text input", library->GetName() ? library->GetName() : "", nullptr);
    if (!answer)
        return;
    std::string name = answer;
    // The library being renamed is passed along, where NewLibrary passes null because it has no
    // library yet.
    if (!NameFree(name.c_str(), library))
        return;
    library->SetName(name.c_str());
    // The name is kept in the library's own file: unmarked, the rename would go unsaved, and the
    // types that name the library by its new name would not find it after a restart.
    library->modified = 1;
    NoteSymbolLibraryChange();
    // An open library window shows the name in its title, so it is updated along with the list.
    if (library->GetWindow())
        library->GetWindow()->SetTitle(name.c_str());
    RefreshList();
    SelectLibraryInList(library);
}

void vkSymbolLibrarian::ShowSelectedLibrary()
{
    qzBeginBusyCursor();
    // With no row selected nothing opens, and the busy cursor is still ended.
    if (vkSymbolLibrary* library = GetSelectedLibrary())
        library->ShowWindow(TRUE);
    qzEndBusyCursor();
}

// The checks run from cheapest to most final: a selected row, not the built-in library, not being
// edited, and last the user's confirmation. Nothing changes until all four have passed.
void vkSymbolLibrarian::DeleteSelectedLibrary()
{
    vkSymbolLibrary* library = GetSelectedLibrary();
    if (!library) {
        Warn("You must select a library to delete!", frame);
        return;
    }
    if (IsStandard(library)) {
        Warn("You cannot delete the standard symbol library.", frame);
        return;
    }
    if (BeingEdited(library)) {
        Warn("A symbol from this library is being edited! Library not deleted.", frame);
        return;
    }
    qzString question("Really delete library %s?", library->GetName() ? library->GetName() : "");
    if (qzMessageBox(question, "Confirm", qzYES_NO, frame) != qzYES)
        return;
    // Must come before RemoveLibrary, as the selected symbol may belong to this library. It is
    // cleared whatever library it comes from, while LoadLibrary clears it only for the one being
    // replaced.
    SelectSymbol(nullptr);
    RemoveLibrary(library);
    RefreshList();
}

// Builds the node symbols first and the line symbols after them. The helpers supply the image
// record, pen and visibility, so a symbol added here should go through StandardNode,
// StandardDivided or StandardLine too.
void vkSymbolLibrarian::CreateStandardLibrary()
{
    vkSymbolLibrary* library = new vkSymbolLibrary("Standard");

    library->AddSymbol("Rectangle", StandardNode(new vkRectangleShape(60.0f, 30.0f)));
    vkRectangleShape* rounded = new vkRectangleShape(60.0f, 30.0f);
    rounded->SetCornerRadius(-0.4f);
    library->AddSymbol("Rounded Rectangle", StandardNode(rounded));
    vkTextShape* text = new vkTextShape(60.0f, 30.0f);
    // The shape's own text is cleared before the default region text is set, so the symbol shows
    // just the word "text".
    text->ClearText(0);
    text->SetDefaultRegionText("text");
    library->AddSymbol("Text", StandardNode(text));
    library->AddSymbol("Ellipse", StandardNode(new vkEllipseShape(60.0f, 30.0f)));
    library->AddSymbol("Circle", StandardNode(new vkCircleShape(40.0f)));
    library->AddSymbol("Diamond", StandardNode(new vkDiamondShape(60.0f, 30.0f)));
    vkPolygonShape* triangle = new vkPolygonShape;
    // The corners lie around the origin: one at (0, -40) and two at y = 40, 40 to either side,
    // which makes a triangle 80 wide and 80 high.
    qzList* points = new qzList;
    points->Append(new qzPoint(0.0f, -40.0f));
    points->Append(new qzPoint(40.0f, 40.0f));
    points->Append(new qzPoint(-40.0f, 40.0f));
    triangle->Create(points);
    library->AddSymbol("Triangle", StandardNode(triangle));
    library->AddSymbol("Divided Rectangle", StandardDivided(FALSE, {0.25f, 0.5f, 0.25f}));
    // Two regions this time: at a height of 60 they take 15 and 45. The variants numbered (3) and
    // (4) repeat the two layouts with rounded corners.
    library->AddSymbol("Divided Rectangle (2)", StandardDivided(FALSE, {0.25f, 0.75f}));
    library->AddSymbol("Divided Rectangle (3)", StandardDivided(TRUE, {0.25f, 0.5f, 0.25f}));
    library->AddSymbol("Divided Rectangle (4)", StandardDivided(TRUE, {0.25f, 0.75f}));
    // Type 0 means that no arrow is added. The hollow circle below passes no brush, so
    // StandardLine leaves its brush alone, while the filled heads get the black one.
    library->AddSymbol("No arrowhead", StandardLine(0, nullptr, nullptr));
    library->AddSymbol("Normal arrowhead", StandardLine(ARROW_ARROW, "Normal arrowhead", StockBlackBrush));
    library->AddSymbol("Hollow circle arrowhead", StandardLine(ARROW_HOLLOW_CIRCLE, "Hollow circle arrowhead", nullptr));
    library->AddSymbol("Filled circle arrowhead",
                       StandardLine(ARROW_FILLED_CIRCLE, "Filled circle arrowhead", StockBlackBrush));

    AddLibrary(library);
    library->ReadWindowGeometryWhenOpened();
    // Cleared last, so that nothing done while filling and adding the library leaves it marked as
    // changed.
    library->modified = 0;
}

// ---- Start-up, menu and close ----

void StartSymbolLibrarian()
{
    // Safe to call repeatedly: the librarian, and with it the standard library, is created only
    // when there is none yet.
    if (!SymbolLibrarianInstance)
        SymbolLibrarianInstance = new vkSymbolLibrarian;
}

namespace {

struct ScreenBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool Meets(const ScreenBox& other) const
    {
        // The comparisons are strict, so boxes that merely touch do not meet. A box from x = 0
        // with width 100 and another starting at x = 100 count as clear of each other.
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
};

ScreenBox BoxOf(qzFrame* frame)
{
    ScreenBox box;
    frame->GetPosition(&box.x, &box.y);
    frame->GetSize(&box.width, &box.height);
    return box;
}

// A new librarian window opens clear of the Diagram Type Manager and the open type editor, which
// the user works in beside it: at its own place when that hides neither, else below the manager,
// right of it, or below or right of the editor, the first of those the screen holds whole.
void KeepClearOfTypeWindows(qzFrame* frame)
{
    // The order matters: the manager's box goes in first, so places next to it are tried before
    // those next to the type editor. Without either window the list is empty and every place
    // counts as clear.
    std::vector<ScreenBox> kept;
    if (DiagramTypeManager && DiagramTypeManager->frame)
        kept.push_back(BoxOf(DiagramTypeManager->frame));
    if (DiagramTypeManager && DiagramTypeManager->typeEditor)
        kept.push_back(BoxOf(DiagramTypeManager->typeEditor));
    ScreenBox own = BoxOf(frame);
    auto clear = [&](const ScreenBox& box) {
        for (const ScreenBox& other : kept)
            if (box.Meets(other))
                return false;
        return true;
    };
    if (clear(own))
        return;
    int screenWidth = 0, screenHeight = 0;
    qzDisplaySize(&screenWidth, &screenHeight);
    // With the manager at (0, 0) sized 400 x 300, the candidates are (0, 304) and (404, 0). On an
    // 800 x 600 screen a 500 x 200 librarian fits at the first, whose far corner is (500, 504),
    // but not at the second, which would reach x = 904.
    for (const ScreenBox& other : kept) {
        const int gap = 4;
        ScreenBox below = own, beside = own;
        below.x = other.x;
        below.y = other.y + other.height + gap;
        beside.x = other.x + other.width + gap;
        beside.y = other.y;
        // A candidate must lie wholly on the screen and be clear of both windows, not just the one
        // it is placed against. If none qualifies, the frame stays where it was.
        for (const ScreenBox& box : {below, beside})
            if (box.x >= 0 && box.y >= 0 && box.x + box.width <= screenWidth && box.y + box.height <= screenHeight &&
                clear(box)) {
                frame->SetSize(box.x, box.y, -1, -1, 3);
                return;
            }
    }
}

}  // namespace

void vkSymbolLibrarian::FramePlaced()
{
    // Works from the frame's current position and size, so the frame must already have both when
    // this runs.
    KeepClearOfTypeWindows(frame);
}

void ShowSymbolLibrarian()
{
    StartSymbolLibrarian();
    SymbolLibrarianInstance->Show();
}

int CloseSymbolLibrarianWindow()
{
    vkSymbolLibrarian* librarian = SymbolLibrarianInstance;
    // Without a librarian there is nothing to close, and 1 is returned. Otherwise the library
    // windows are closed first and the result is that of the librarian's own Close.
    if (!librarian)
        return 1;
    librarian->CloseLibraryWindows();
    return librarian->Close();
}

void EndSymbolLibrarian()
{
    delete SymbolLibrarianInstance;
    // Reset so that later calls see that there is no librarian. Without it, StartSymbolLibrarian
    // would keep the dangling pointer.
    SymbolLibrarianInstance = nullptr;
}

// Connects this part of the program to the layers that call it through UpperLayers. Only the hooks
// are set here; the librarian itself is created the first time one of the start, show or load
// hooks is called.
void InstallSymbolLibrarian()
{
    InstallSymbolLibraryWindow();
    InstallArcSymbolEditor();
    InstallSymbolEditor();
    UpperLayers.createSymbolLibrarian = StartSymbolLibrarian;
    UpperLayers.showSymbolLibrarian = ShowSymbolLibrarian;
    UpperLayers.closeSymbolLibrarian = CloseSymbolLibrarianWindow;
    UpperLayers.loadSymbolLibrary = [](const char* path) {
        // A library can be loaded before the librarian has ever been shown, so the instance is
        // created first. Its window is not opened here.
        StartSymbolLibrarian();
        SymbolLibrarianInstance->LoadLibrary(path);
    };
}

/*
 * Carries a symbol editor window from building to closing, together with the symbol under
 * construction. The base keeps the shape, name, edited symbol and modified flag, and reaches the
 * derived kind through virtual steps such as CanStore, TakeShape and PlaceChoice. Storing goes one
 * of two ways, depending on whether edited is set: the library symbol gets a new shape, or a new
 * symbol is added. In both cases the editor gives up its shape pointer before handing the shape
 * over. Canvas clicks first consult the librarian's current choice.
 */
#include "app/definitions/SymbolEditorCommon.h"

#include "app/cards/HelpForm.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "shapes/CanvasObject.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzFrame.h"
#include "windows/qzMenu.h"
#include "app/cards/Card.h"
#include "graphics/qzBitmap.h"

#include <string>

vkSymbol* LibrarianChoice()
{
    return SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedSymbol() : nullptr;
}

void DropLibrarianChoice()
{
    if (SymbolLibrarianInstance)
        SymbolLibrarianInstance->SelectSymbol(nullptr);
}

void SymbolEditorWarn(const char* text, qzWindow* parent)
{
    qzMessageBox(text, "Warning", qzOK, parent);
}

void ShowSymbolPropertyDialog(vkHelpForm* form, qzWindow* parent, const char* title)
{
    vkPropertyDialog::ShowForm(form, parent, title, TRUE);
}

namespace {

// Writes the outcome through a pointer to the caller's Bool, so that variable must outlive the
// form. It starts FALSE, and any ending that bypasses OnOk leaves it so.
class vkAnsweredForm : public vkHelpForm
{
public:
    vkAnsweredForm(const char* keyword, Bool* flag) : vkHelpForm(keyword), accepted(flag) { *accepted = FALSE; }
    void OnOk() override
    {
        *accepted = TRUE;
        // The base handler runs last, so the answer is already recorded whatever it does to finish
        // the form.
        vkHelpForm::OnOk();
    }
    Bool* accepted;
};

}  // namespace

vkHelpForm* NewAnsweredForm(const char* helpKeyword, Bool* accepted)
{
    return new vkAnsweredForm(helpKeyword, accepted);
}

namespace {

// The slot takes a copy of the text (null clears) and frees what it held.
void ReplaceSymbolName(char*& slot, const char* text)
{
    // Copying before freeing keeps this correct even when text points into the slot's own string.
    char* copy = text ? qzCopyString(text) : nullptr;
    delete[] slot;
    slot = copy;
}

// Where the settings last kept the kind's frame.
const vkWindowGeometry& Place(const vkSymbolEditorKind& kind)
{
    return Preferences.Geometry((vkGeometryIndex)kind.geometrySlot);
}

}  // namespace

// ---- The editors' frame ----

vkSymbolEditorBase::vkSymbolEditorBase(const vkSymbolEditorKind& editorKind)
    : qzFrame(MainFrame, editorKind.untitled, Place(editorKind).x, Place(editorKind).y, Place(editorKind).width,
              Place(editorKind).height, qzDEFAULT_FRAME, "frame"),
      kind(editorKind), canvas(nullptr), modified(FALSE), name(nullptr), shape(nullptr), edited(nullptr)
{
}

// Separate from the constructor because AddEditCommands, AddWindows and OnSize are virtual: during
// base construction the derived overrides would not be reached.
void vkSymbolEditorBase::Build()
{
    qzBeginBusyCursor();
    Show(FALSE);
    CreateStatusLine(1);
    SetIcon(new qzIcon("symb_icn", qzBITMAP_TYPE_ICO_RESOURCE | 1));
    qzMenu* file = new qzMenu;
    file->Append(vkSYMBOL_EDITOR_STORE, "Add to &Library");
    file->Append(vkSYMBOL_EDITOR_EXIT, "E&xit");
    qzMenu* edit = new qzMenu;
    AddEditCommands(edit);
    qzMenu* help = new qzMenu;
    help->Append(vkSYMBOL_EDITOR_HELP, kind.helpLabel);
    qzMenuBar* bar = new qzMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
    canvas = new vkSymbolEditorCanvas(this, 0, 0, -1, -1);
    AddWindows();
    // A symbol may have been chosen in the librarian before this frame existed, so the starting
    // cursor is taken from the current choice.
    SetEditorCanvasCursor(canvas, LibrarianChoice() != nullptr);
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    // The canvas was made without a real size, so the layout runs once by hand, after AddWindows
    // has created the windows it arranges.
    OnSize(w, h);
    SetStatusText(kind.statusText);
    Show(TRUE);
    qzEndBusyCursor();
}

Bool vkSymbolEditorBase::Raise(vkSymbol* symbol)
{
    Iconize(FALSE);
    Show(TRUE);
    // A null symbol just raises the window, even with unsaved changes. A refusal makes OpenFrame
    // return null, so the caller knows not to load anything.
    if (symbol && modified) {
        SymbolEditorWarn("Please finish editing existing symbol before editing another.", this);
        return FALSE;
    }
    return TRUE;
}

Bool vkSymbolEditorBase::OnClose()
{
    // An iconized frame's position and size are not its working place, so the stored geometry is
    // left alone then. The references write straight into the preferences.
    if (!Iconized()) {
        vkWindowGeometry& place = Preferences.Geometry((vkGeometryIndex)kind.geometrySlot);
        GetPosition(&place.x, &place.y);
        GetSize(&place.width, &place.height);
    }
    if (modified) {
        int answer = qzMessageBox("Save changes to modified symbol?", "Confirm", qzYES_NO | qzCANCEL, this);
        if (answer == qzCANCEL)
            return FALSE;
        if (answer == qzYES && !StoreSymbol())
            return FALSE;
    }
    ClearSymbol();
    // Clears the static frame pointer, so the next OpenFrame builds a new window instead of
    // raising this one.
    ForgetFrame();
    return TRUE;
}

void vkSymbolEditorBase::OnMenuCommand(int id)
{
    switch (id) {
    case vkSYMBOL_EDITOR_EXIT:
        Close(FALSE);
        break;
    case vkSYMBOL_EDITOR_HELP:
        ShowHelpKeyword(kind.helpKeyword);
        break;
    case vkSYMBOL_EDITOR_RENAME:
        RenameSymbol();
        break;
    case vkSYMBOL_EDITOR_STORE:
        // A successful store leaves modified FALSE, so the close that follows asks no question.
        if (StoreSymbol())
            Close(FALSE);
        break;
    default:
        break;
    }
}

void vkSymbolEditorBase::ClearSymbol()
{
    modified = FALSE;
    if (canvas) {
        // The shapes leave the canvas before the shape is deleted, otherwise the canvas would
        // still refer to freed memory.
        canvas->RemoveAllShapes();
        canvas->Clear();
    }
    ReplaceSymbolName(name, nullptr);
    delete shape;
    shape = nullptr;
    edited = nullptr;
    SetTitle(kind.untitled);
}

Bool vkSymbolEditorBase::StoreSymbol()
{
    return edited ? UpdateSymbol() : AddToLibrary();
}

Bool vkSymbolEditorBase::AddToLibrary()
{
    vkSymbolLibrary* library = SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedLibrary() : nullptr;
    // Both a missing selection and a standard library end here; the librarian is shown so the user
    // can pick another.
    if (!library || !library->IsUserDefined()) {
        ShowSymbolLibrarian();
        SymbolEditorWarn(library ? "You cannot add symbols to the standard symbol library."
                                 : "You must select a library in the Symbol Library Manager!",
                         this);
        return FALSE;
    }
    // A name survives from RenameSymbol or from a symbol its library let go, and then no question
    // is asked.
    if (!name) {
        char* answer = qzGetTextFromUser("Enter symbol name", kind.nameCaption, "", nullptr);
        if (!answer)
            return FALSE;
        ReplaceSymbolName(name, answer);
    }
    if (library->FindSymbol(name)) {
        SymbolEditorWarn("This library already has a symbol with that name!", this);
        return FALSE;
    }
    if (edited) {
        SymbolEditorWarn("This symbol already belongs to a library!", this);
        return FALSE;
    }
    // The last check, made before TakeShape takes the shape off the canvas, so a refusal leaves
    // the drawing in place.
    if (!shape || !CanStore(FALSE))
        return FALSE;
    library->ShowWindow(TRUE);
    CanvasObject* stored = TakeShape(FALSE);
    // Cleared before the library receives the shape, so the delete in ClearSymbol cannot reach it.
    shape = nullptr;
    library->AddSymbol(name, stored);
    library->RefreshWindow();
    library->modified = 1;
    modified = FALSE;
    return TRUE;
}

Bool vkSymbolEditorBase::UpdateSymbol()
{
    // Nothing to write counts as success, so the store command on an unchanged library symbol
    // simply closes the editor.
    if (!modified || !edited)
        return TRUE;
    if (!shape || !CanStore(TRUE))
        return FALSE;
    CanvasObject* stored = TakeShape(TRUE);
    shape = nullptr;
    vkSymbol* symbol = edited;
    symbol->SetShape(stored);
    // The bitmap is made from the new shape, so this follows SetShape and precedes the window
    // refresh.
    symbol->MakeBitmap();
    if (vkSymbolLibrary* library = symbol->GetLibrary()) {
        library->ShowWindow(TRUE);
        library->RefreshWindow();
        library->modified = 1;
    }
    modified = FALSE;
    canvas->RemoveAllShapes();
    canvas->Clear();
    ReplaceSymbolName(name, nullptr);
    edited = nullptr;
    return TRUE;
}

void vkSymbolEditorBase::RenameSymbol()
{
    if (edited &&
        qzMessageBox("Changing the name could confuse definitions that use this symbol.\nContinue?", "Warning",
                     qzYES_NO, this) != qzYES)
        return;
    char* answer = qzGetTextFromUser("Edit name", "Edit", name ? name : "", nullptr);
    if (!answer)
        return;
    std::string text = answer;
    // Two symbols of one name in a library: lookups would find the wrong one once it is read again.
    if (edited && edited->GetLibrary()) {
        vkSymbol* holder = edited->GetLibrary()->FindSymbol(text.c_str());
        // The symbol may keep its own name: finding itself is no clash, finding a different holder
        // is.
        if (holder && holder != edited) {
            SymbolEditorWarn("This library already has a symbol with that name!", this);
            return;
        }
    }
    ReplaceSymbolName(name, text.c_str());
    if (edited)
        edited->SetName(name);
    SetTitle(qzString("Editing symbol %s", name));
    // Marks even a new symbol as changed, so closing offers to store it.
    modified = TRUE;
}

void vkSymbolEditorBase::TakeName(vkSymbol* symbol)
{
    edited = symbol;
    ReplaceSymbolName(name, symbol->GetName());
    SetTitle(qzString(kind.titleFormat, name ? name : ""));
}

void vkSymbolEditorBase::ForgetSymbol(vkSymbol* symbol)
{
    if (!symbol || symbol != edited)
        return;
    // From here StoreSymbol takes the AddToLibrary path. The shape, name and modified flag stay as
    // they were.
    edited = nullptr;
    SymbolForgotten(symbol);
    if (GetMenuBar())
        GetMenuBar()->SetLabel(vkSYMBOL_EDITOR_STORE, "Add to &Library");
    SetTitle(qzString(kind.titleFormat, name ? name : ""));
}

// ---- The editors' canvas ----

vkSymbolEditorCanvas::vkSymbolEditorCanvas(vkSymbolEditorBase* frame, int x, int y, int width, int height)
    : ObjectCanvas(frame, x, y, width, height), editor(frame)
{
    SetSnapToGrid(TRUE);
    SetGridSpacing(2.0f);
}

void vkSymbolEditorCanvas::OnLeftClick(float x, float y, int keys)
{
    vkSymbol* chosen = LibrarianChoice();
    // PlaceChoice is tried only with a choice present; if it returns FALSE, the click falls
    // through to ordinary canvas handling.
    if (!chosen || !editor->PlaceChoice(chosen, x, y))
        ObjectCanvas::OnLeftClick(x, y, keys);
}

void vkSymbolEditorCanvas::OnRightClick(float x, float y, int keys)
{
    if (LibrarianChoice())
        DropLibrarianChoice();
    else
        ObjectCanvas::OnRightClick(x, y, keys);
}

void SetEditorCanvasCursor(ObjectCanvas* canvas, int on)
{
    qzCursor* cursor = on ? CrossCursor : HandCursor;
    // With no canvas or no loaded cursor, the present cursor stays.
    if (canvas && cursor)
        canvas->SetCursor(cursor);
}

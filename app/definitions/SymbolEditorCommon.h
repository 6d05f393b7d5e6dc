// The symbol editors' base, with the node and the arc symbol editors as kinds over it: the frame
// holding the symbol being built, its storing into a library, renaming and closing, the canvas
// placing the librarian's chosen symbol, and the property dialogs with the application's fonts.
#ifndef MORVA_APP_DEFINITIONS_SYMBOLEDITORCOMMON_H
#define MORVA_APP_DEFINITIONS_SYMBOLEDITORCOMMON_H

#include "shapes/ObjectCanvas.h"
#include "windows/qzFrame.h"

class qzForm;
class qzMenu;
class qzWindow;
class vkHelpForm;
class vkSymbol;

class vkSymbolEditorBase;

// Menu commands both editors have.
enum {
    vkSYMBOL_EDITOR_EXIT = 1,
    vkSYMBOL_EDITOR_HELP = 2,
    vkSYMBOL_EDITOR_RENAME = 9,
    vkSYMBOL_EDITOR_STORE = 11,
    vkSYMBOL_EDITOR_REFRESH = 13
};

// What tells the editors apart where they work alike.
struct vkSymbolEditorKind {
    int geometrySlot;         // the settings' slot that keeps the frame's place
    const char* untitled;     // the title while the symbol has no name
    const char* titleFormat;  // the title of a library symbol opened or let go (%s: its name)
    const char* nameCaption;  // the caption of the box asking a new symbol's name
    const char* helpKeyword;
    const char* helpLabel;    // the Help menu's item
    const char* statusText;
};

// The canvas of either editor: snapping to a grid of 2; a left click places the librarian's
// choice, a right click drops it.
class vkSymbolEditorCanvas : public ObjectCanvas
{
public:
    vkSymbolEditorCanvas(vkSymbolEditorBase* editor, int x, int y, int width, int height);
    void OnLeftClick(float x, float y, int keys = 0) override;
    void OnRightClick(float x, float y, int keys = 0) override;

    vkSymbolEditorBase* editor;
};

// The frame of either editor, holding the symbol being built: the shape on the canvas, its name,
// and the library symbol it was opened with (null for a new one). A modified symbol is offered
// for storing when the frame closes.
class vkSymbolEditorBase : public qzFrame
{
public:
    // Untitled, where the settings last kept the kind's frame.
    explicit vkSymbolEditorBase(const vkSymbolEditorKind& kind);
    // Keeps the frame's place; "Save changes to modified symbol?": Cancel, or a store that fails,
    // keeps the editor open; then the symbol goes and the module forgets the frame.
    Bool OnClose() override;
    // Exit, help, rename and store; the kinds add their own commands.
    void OnMenuCommand(int id) override;

    // Forgets the shape, the name and the library symbol.
    virtual void ClearSymbol();
    // A new symbol to build, in the middle of the canvas.
    virtual void NewSymbol() = 0;
    // Updates the library symbol being edited, or adds the new one; TRUE when it went in.
    Bool StoreSymbol();
    // Each TRUE when the symbol went into its library.
    virtual Bool AddToLibrary();
    Bool UpdateSymbol();
    // Asks for a new name (warning first when a library symbol is edited); the name another
    // symbol of its library has is refused. The library symbol takes the new name at once.
    void RenameSymbol();
    // The library let the symbol go: what the editor holds stays as a new symbol.
    void ForgetSymbol(vkSymbol* symbol);
    // Places the symbol chosen in the librarian at the canvas point; FALSE when the click is a
    // plain one.
    virtual Bool PlaceChoice(vkSymbol* chosen, float x, float y) = 0;

    const vkSymbolEditorKind& kind;
    vkSymbolEditorCanvas* canvas;
    Bool modified;
    char* name;
    CanvasObject* shape;
    vkSymbol* edited;

protected:
    // Shows the open frame; FALSE (with a warning) when a symbol is asked for while another is
    // being changed.
    Bool Raise(vkSymbol* symbol);
    // The library symbol opened: its name goes into the editor and the title.
    void TakeName(vkSymbol* symbol);
    // Makes the status line, the menus, the canvas and the kind's windows, and shows the frame.
    void Build();
    // The Edit menu's items.
    virtual void AddEditCommands(qzMenu* edit) = 0;
    // The windows beside the canvas.
    virtual void AddWindows() {}
    // The kind's checks before the symbol is stored (a warning and FALSE refuse).
    virtual Bool CanStore(Bool update) = 0;
    // The shape, taken off the canvas, ready to go into the library.
    virtual CanvasObject* TakeShape(Bool update) = 0;
    virtual void SymbolForgotten(vkSymbol*) {}
    // The module's pointer to the frame goes.
    virtual void ForgetFrame() = 0;
};

// The cross-hair while a click would place the librarian's choice, else the hand.
void SetEditorCanvasCursor(ObjectCanvas* canvas, int on);

// One editor kind over the base: the module's one frame of the kind, and what the shell, the
// librarian, the library windows and the image records call on it.
template <class Editor>
class vkSymbolEditorOf : public vkSymbolEditorBase
{
public:
    using vkSymbolEditorBase::vkSymbolEditorBase;

    static inline Editor* frame = nullptr;

    // The open frame raised, or a new one made; null when refused.
    static Editor* OpenFrame(vkSymbol* symbol)
    {
        if (frame)
            return frame->Raise(symbol) ? frame : nullptr;
        frame = new Editor;
        frame->Build();
        return frame;
    }
    // 1 when the editor closed or never existed, 0 when closing was refused.
    static int CloseWindow()
    {
        if (frame && !frame->Close(FALSE))
            return 0;
        frame = nullptr;
        return 1;
    }
    static int IsEditing(vkSymbol* symbol) { return symbol && frame && symbol == frame->edited ? 1 : 0; }
    static void SetCursor(int on)
    {
        if (frame)
            SetEditorCanvasCursor(frame->canvas, on);
    }
    static void LeftClick(float x, float y, int keys)
    {
        if (frame && frame->canvas)
            frame->canvas->OnLeftClick(x, y, keys);
    }
    // A deleted symbol: the hook installed before is told too, so it reaches every kind.
    static void SymbolDeleted(vkSymbol* symbol)
    {
        if (previousSymbolDeleted)
            previousSymbolDeleted(symbol);
        if (frame)
            frame->ForgetSymbol(symbol);
    }
    static void InstallSymbolDeleted(void (*&hook)(vkSymbol* symbol))
    {
        if (hook != SymbolDeleted) {
            previousSymbolDeleted = hook;
            hook = SymbolDeleted;
        }
    }

protected:
    void ForgetFrame() override
    {
        if (frame == this)
            frame = nullptr;
    }

private:
    static inline void (*previousSymbolDeleted)(vkSymbol* symbol) = nullptr;
};

// The symbol chosen in the Symbol Librarian for placing, or null; and dropping that choice.
vkSymbol* LibrarianChoice();
void DropLibrarianChoice();
// A box titled "Warning" with OK.
void SymbolEditorWarn(const char* text, qzWindow* parent);
// Shows the form modally on a property dialog with the dialog fonts, labels above their fields,
// fitted and centred; the busy cursor the caller began ends just before it shows.
void ShowSymbolPropertyDialog(vkHelpForm* form, qzWindow* parent, const char* title);
// A help form that notes whether OK closed it.
vkHelpForm* NewAnsweredForm(const char* helpKeyword, Bool* accepted);

#endif

// What the node and the arc symbol editors share: the librarian's chosen symbol, the property
// dialogs with the application's fonts, the editors' warning box, their remembered geometry and
// the rename of a library symbol that refuses a name its library has.
#ifndef MORVA_APP_DEFINITIONS_SYMBOLEDITORCOMMON_H
#define MORVA_APP_DEFINITIONS_SYMBOLEDITORCOMMON_H

#include "shapes/ObjectCanvas.h"
#include "windows/qzFrame.h"

class qzForm;
class qzWindow;
class vkHelpForm;
class vkSymbol;

// The frame of either editor: a modified symbol is offered for storing when it closes.
class vkSymbolEditorBase : public qzFrame
{
public:
    // The geometry slot of the settings that keeps the frame's place.
    vkSymbolEditorBase(qzFrame* parent, const char* title, int x, int y, int width, int height, long style,
                       int geometrySlot);
    // Keeps the frame's place; "Save changes to modified symbol?": Cancel, or a store that fails,
    // keeps the editor open; then the symbol goes and the module forgets the frame.
    Bool OnClose() override;

    // Updates the library symbol being edited, or adds the new one; TRUE when it went in.
    virtual Bool StoreSymbol() = 0;
    virtual void ClearSymbol() = 0;
    // The module's pointer to the frame goes.
    virtual void ForgetFrame() = 0;

    Bool modified;
    int geometrySlot;
};

// The canvas of either editor: snapping to a grid of 2; a right click drops the librarian's choice.
class vkSymbolEditorCanvasBase : public ObjectCanvas
{
public:
    vkSymbolEditorCanvasBase(qzWindow* parent, int x, int y, int width, int height);
    void OnRightClick(float x, float y, int keys = 0) override;
};

// 1 when the frame closed (or there is none), 0 when it refused.
int CloseSymbolEditorFrame(qzFrame* frame);
// The cross-hair while a click would place the librarian's choice, else the hand.
void SetEditorCanvasCursor(ObjectCanvas* canvas, int on);

// The symbol chosen in the Symbol Librarian for placing, or null; and dropping that choice.
vkSymbol* LibrarianChoice();
void DropLibrarianChoice();
// A box titled "Warning" with OK.
void SymbolEditorWarn(const char* text, qzWindow* parent);
// The slot takes a copy of the text (null clears) and frees what it held.
void ReplaceSymbolName(char*& slot, const char* text);
// Shows the form modally on a property dialog with the dialog fonts, labels above their fields,
// fitted and centred; the busy cursor the caller began ends just before it shows.
void ShowSymbolPropertyDialog(vkHelpForm* form, qzWindow* parent, const char* title);
// A help form that notes whether OK closed it.
vkHelpForm* NewAnsweredForm(const char* helpKeyword, Bool* accepted);
// Keeps the frame's position and size in the settings' geometry slot unless it is iconized.
void RememberEditorGeometry(qzFrame* frame, int geometrySlot);
// Asks for a new name of the symbol being edited (warning first when a library symbol is
// edited); the name another symbol of its library has is refused. TRUE when the slot changed
// (and the library symbol with it).
Bool AskSymbolRename(qzWindow* parent, char*& slot, vkSymbol* edited);

#endif

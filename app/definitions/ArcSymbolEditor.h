// The arc symbol editor: one window at most, in which the user builds the line symbols that arc
// types put on their ends. The line is styled ("Arc properties"), collects copies of the end
// arrowheads of the arc symbols chosen in the Symbol Librarian, one click each, takes each
// arrowhead's size, spacing and offsets ("Annotation Properties"), and is stored under a name in
// the library selected in the librarian, or back into the library symbol it was opened with.
#ifndef MORVA_APP_DEFINITIONS_ARCSYMBOLEDITOR_H
#define MORVA_APP_DEFINITIONS_ARCSYMBOLEDITOR_H

#include "app/definitions/SymbolEditorCommon.h"
#include "shapes/LineObject.h"

class qzMenu;
class vkSymbol;

// Menu ids beside the shared ones; 12 (a new symbol) and 14 (redraw) are commands without a menu
// item.
enum {
    vkARC_EDITOR_EXIT = vkSYMBOL_EDITOR_EXIT,
    vkARC_EDITOR_HELP = vkSYMBOL_EDITOR_HELP,
    vkARC_EDITOR_CLEAR_ARROWS = 5,
    vkARC_EDITOR_RENAME = vkSYMBOL_EDITOR_RENAME,
    vkARC_EDITOR_STORE = vkSYMBOL_EDITOR_STORE,
    vkARC_EDITOR_NEW = 12,
    vkARC_EDITOR_REFRESH = vkSYMBOL_EDITOR_REFRESH,
    vkARC_EDITOR_REDRAW = 14,
    vkARC_EDITOR_ARC_PROPERTIES = 15,
    vkARC_EDITOR_ANNOTATION_PROPERTIES = 16
};

class vkArcSymbolEditor : public vkSymbolEditorOf<vkArcSymbolEditor>
{
public:
    vkArcSymbolEditor();
    void OnMenuCommand(int id) override;

    // The line being built (the shape).
    LineObject* Line() const { return (LineObject*)shape; }
    // A plain black line from (10, 10) to (200, 10).
    void NewSymbol() override;
    // A copy of the library symbol's line; a symbol whose shape is no line is refused, and the
    // editor keeps what it had. TRUE when the symbol's line is in the editor.
    Bool EditSymbol(vkSymbol* symbol);
    // A stored line leaves a new one in the editor.
    Bool AddToLibrary() override;
    // With an arc symbol chosen in the librarian: its end arrowheads join the line's end.
    Bool PlaceChoice(vkSymbol* chosen, float x, float y) override;
    void EditArcProperties();
    void EditAnnotationProperties();

protected:
    void AddEditCommands(qzMenu* edit) override;
    Bool CanStore(Bool) override { return TRUE; }
    CanvasObject* TakeShape(Bool update) override;
};

// The editor's one frame, or null.
inline vkArcSymbolEditor*& ArcSymbolEditorFrame = vkArcSymbolEditor::frame;

// Opens (or raises) the editor; with a symbol, loads it unless another one is being changed.
void OpenArcSymbolEditor(vkSymbol* symbol);
inline int ArcSymbolEditorIsEditing(vkSymbol* symbol) { return vkArcSymbolEditor::IsEditing(symbol); }
// Hands the shell, the librarian and the library windows the editor's operations.
void InstallArcSymbolEditor();

#endif

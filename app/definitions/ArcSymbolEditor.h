// The arc symbol editor: one window at most, in which the user builds the line symbols that arc
// types put on their ends. The line is styled ("Arc properties"), collects copies of the end
// arrowheads of the arc symbols chosen in the Symbol Librarian, one click each, takes each
// arrowhead's size, spacing and offsets ("Annotation Properties"), and is stored under a name in
// the library selected in the librarian, or back into the library symbol it was opened with.
#ifndef MORVA_APP_DEFINITIONS_ARCSYMBOLEDITOR_H
#define MORVA_APP_DEFINITIONS_ARCSYMBOLEDITOR_H

#include "app/definitions/SymbolEditorCommon.h"

class LineObject;
class vkSymbol;
class vkArcSymbolEditorCanvas;

// Menu ids; 12 (a new symbol) and 14 (redraw) are commands without a menu item.
enum {
    vkARC_EDITOR_EXIT = 1,
    vkARC_EDITOR_HELP = 2,
    vkARC_EDITOR_CLEAR_ARROWS = 5,
    vkARC_EDITOR_RENAME = 9,
    vkARC_EDITOR_STORE = 11,
    vkARC_EDITOR_NEW = 12,
    vkARC_EDITOR_REFRESH = 13,
    vkARC_EDITOR_REDRAW = 14,
    vkARC_EDITOR_ARC_PROPERTIES = 15,
    vkARC_EDITOR_ANNOTATION_PROPERTIES = 16
};

class vkArcSymbolEditor : public vkSymbolEditorBase
{
public:
    vkArcSymbolEditor(qzFrame* parent, const char* title, int x, int y, int width, int height,
                      long style = qzDEFAULT_FRAME);
    void OnMenuCommand(int id) override;
    Bool StoreSymbol() override;
    void ForgetFrame() override;

    // Forgets the line, the name and the library symbol.
    void ClearSymbol() override;
    // A plain black line from (10, 10) to (200, 10).
    void NewSymbol();
    // A copy of the library symbol's line; a symbol whose shape is no line is refused, and the
    // editor keeps what it had. TRUE when the symbol's line is in the editor.
    Bool EditSymbol(vkSymbol* symbol);
    // Each TRUE when the symbol went into its library.
    Bool AddToLibrary();
    Bool UpdateSymbol();
    void EditArcProperties();
    void EditAnnotationProperties();
    void RenameSymbol();

    vkArcSymbolEditorCanvas* canvas;
};

class vkArcSymbolEditorCanvas : public vkSymbolEditorCanvasBase
{
public:
    vkArcSymbolEditorCanvas(qzWindow* parent, int x, int y, int width, int height);
    // With an arc symbol chosen in the librarian: its end arrowheads join the line's end.
    void OnLeftClick(float x, float y, int keys = 0) override;
};

// The editor's module state.
extern vkArcSymbolEditor* ArcSymbolEditorFrame;
extern char* arcSymbolName;
extern LineObject* arcSymbolLine;
extern vkSymbol* editedArcSymbol;

// Opens (or raises) the editor; with a symbol, loads it unless another one is being changed.
void OpenArcSymbolEditor(vkSymbol* symbol);
// 1 when the editor closed or never existed, 0 when closing was refused.
int CloseArcSymbolEditorWindow();
void ArcSymbolEditorLeftClick(float x, float y, int keys);
int ArcSymbolEditorIsEditing(vkSymbol* symbol);
void SetArcSymbolEditorCursor(int on);
// Hands the shell, the librarian and the library windows the editor's operations.
void InstallArcSymbolEditor();

#endif

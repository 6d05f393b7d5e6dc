// The window of a symbol library: a frame whose client area is a tool bar of toggle tools, one
// small picture per symbol. Clicking a tool chooses its symbol for the Symbol Librarian (and so
// for the editors), a right click opens it in its editor; the menu loads symbols from placeable
// metafiles and Windows bitmaps, and edits and deletes the chosen one. Metafiles dropped on the
// tool bar load as symbols too. The built-in "Standard" library's window changes nothing.
#ifndef MORVA_APP_DEFINITIONS_SYMBOLLIBRARYWINDOW_H
#define MORVA_APP_DEFINITIONS_SYMBOLLIBRARYWINDOW_H

#include "controls/qzToolBar.h"
#include "windows/qzFrame.h"

class vkSymbol;
class vkSymbolLibrary;
class vkSymbolCanvas;

// Menu ids of the window.
enum {
    vkLIBRARY_EXIT = 1,
    vkLIBRARY_EDIT_SYMBOL = 3,
    vkLIBRARY_HELP = 4,
    vkLIBRARY_LOAD_METAFILE = 5,
    vkLIBRARY_LOAD_BITMAP = 6,
    vkLIBRARY_DELETE_SYMBOL = 7
};

class vkSymbolLibraryFrame : public qzFrame
{
public:
    // Builds the menus, status line and tool bar, and becomes the library's window.
    vkSymbolLibraryFrame(vkSymbolLibrary* library, qzFrame* parent, const char* title, int x, int y, int width,
                         int height, long style = qzDEFAULT_FRAME);
    ~vkSymbolLibraryFrame() override;

    void OnMenuCommand(int id) override;
    // Keeps the geometry in WIN.INI, offers to save a changed library, frees the tool bitmaps.
    Bool OnClose() override;

    // Opens the symbol in its editor, unless that editor already holds it.
    void EditSymbol(vkSymbol* symbol);
    // The librarian's chosen symbol when it is one of this library's, else null.
    vkSymbol* ChosenSymbol() const;
    void DeleteChosenSymbol();

    vkSymbolLibrary* library;
    vkSymbolCanvas* toolBar;
};

class vkSymbolCanvas : public qzToolBar
{
public:
    vkSymbolCanvas(vkSymbolLibraryFrame* frame, int x, int y, int width, int height, long style, int orientation,
                   int rowsOrColumns);

    void OnDropFiles(int count, char** files, int x, int y) override;
    using qzToolBar::OnLeftClick;
    using qzToolBar::OnRightClick;
    Bool OnLeftClick(int index, Bool toggleDown) override;
    void OnRightClick(int index, float x, float y) override;
    void OnMouseEnter(int index) override;

    // The symbol a tool shows, or null.
    vkSymbol* SymbolOfTool(int index);

    vkSymbolLibraryFrame* frame;
    int selectedTool;  // -1 for none
};

// Fills the library window's links: opening a library's window and toggling a symbol's tool.
void InstallSymbolLibraryWindow();

#endif

// The Symbol Librarian: the one object that manages the loaded symbol libraries as a whole. It
// builds the built-in "Standard" library at start-up, finds libraries by name for whatever draws
// a symbol, keeps the one selected symbol that the library windows and the editors share, and
// shows the "Symbol Librarian" window, where the user creates, loads, saves, renames, shows and
// deletes libraries and loads and saves the definition list.
//
// The libraries themselves belong to the global definition list; the librarian holds none.
#ifndef MORVA_APP_DEFINITIONS_SYMBOLLIBRARIAN_H
#define MORVA_APP_DEFINITIONS_SYMBOLLIBRARIAN_H

// The Win32 headers name a macro after one of the librarian's commands: they come first, and the
// macro goes, so that the command keeps its name in every file that sees this one.
#include <windows.h>
#undef LoadLibrary

#include "app/cards/DefinitionManager.h"

class qzListBox;
class vkSymbol;
class vkSymbolLibrary;

// What the librarian tells the editors, and asks them, filled in by the editors' layers. A null
// entry is an editor that is not there: it is told nothing and edits nothing.
struct vkSymbolEditorLinks {
    // Whether the canvas shows that a click would place the selected symbol.
    void (*setSymbolEditorCursor)(int on) = nullptr;
    void (*setArcSymbolEditorCursor)(int on) = nullptr;
    void (*nodeTypeEditorNotifySelection)(int on) = nullptr;
    void (*arcTypeEditorNotifySelection)(int on) = nullptr;
    // Whether a symbol of the library is open in the node symbol editor, and whether the arc
    // symbol editor holds the symbol.
    int (*symbolEditorUsesLibrary)(vkSymbolLibrary* library) = nullptr;
    int (*symbolEditorIsEditing)(vkSymbol* symbol) = nullptr;
    int (*arcSymbolEditorIsEditing)(vkSymbol* symbol) = nullptr;
    // Opening a library symbol in the node or the arc symbol editor.
    void (*openSymbolEditor)(vkSymbol* symbol) = nullptr;
    void (*openArcSymbolEditor)(vkSymbol* symbol) = nullptr;
    // A symbol is being deleted: an editor that holds it lets it go.
    void (*symbolDeleted)(vkSymbol* symbol) = nullptr;
};
extern vkSymbolEditorLinks SymbolEditorLinks;

// The window: closing it remembers its place, closes the library windows and offers to save the
// changed libraries.
using vkSymbolLibrarianFrame = vkDefinitionManagerFrame;

// Its window opens clear of the Diagram Type Manager and the open type editor; a double click on
// the list shows the library, as "Show" does.
class vkSymbolLibrarian : public vkDefinitionManager
{
public:
    // Builds "Standard" and adds it to the definition list.
    vkSymbolLibrarian();
    // Closes the library windows (and the window, without questions).
    ~vkSymbolLibrarian() override;

    // The first library of the definition list with exactly that name, or null.
    vkSymbolLibrary* FindLibrary(const char* name) const;
    vkSymbol* GetSelectedSymbol() const { return selectedSymbol; }
    // Changes the selection, toggles the tools of the library windows and tells the editors.
    void SelectSymbol(vkSymbol* symbol);
    // The definition list takes the library / lets it go, and the librarian deletes it.
    void AddLibrary(vkSymbolLibrary* library);
    void RemoveLibrary(vkSymbolLibrary* library);
    // Every library window closes (not forced), then the list is refilled.
    void CloseLibraryWindows();

    // The window's list of libraries: one row per named library, in list order.
    void RefreshList();
    vkSymbolLibrary* GetSelectedLibrary() const;
    void SelectLibraryInList(vkSymbolLibrary* library);

    // The window's commands. "Load library" asks for the file when no path is given; a library
    // of a loaded library's name replaces it only when the user agrees.
    void LoadLibrary(const char* path);
    // Writes the selected library through a temporary file; a failed write is reported and
    // keeps both the old file and the modified flag.
    void SaveLibrary();
    void LoadList();
    void SaveList();
    // Refuses any name a definition has already.
    void NewLibrary();
    // As "New", a name another definition has is refused, and an empty one.
    void EditLibraryName();
    void ShowSelectedLibrary();
    void DeleteSelectedLibrary();

    // The built-in library of fifteen symbols.
    void CreateStandardLibrary();

    vkSymbol* selectedSymbol;
    qzListBox* libraryList;

protected:
    void BuildFrame(vkDefinitionManagerFrame* made) override;
    void FramePlaced() override;
    void FrameClosing() override { CloseLibraryWindows(); }
    void ForgetControls() override { libraryList = nullptr; }
    qzClassRecord* SavedClass() const override;
    Bool DefaultAction(qzWindow* item) override;
};

extern vkSymbolLibrarian* SymbolLibrarianInstance;

// The start-up step (makes SymbolLibrarianInstance), the menu's show and the closer of the close
// sequence (0 when the window refuses).
void StartSymbolLibrarian();
void ShowSymbolLibrarian();
int CloseSymbolLibrarianWindow();
// Deletes the librarian (its libraries stay with the definition list).
void EndSymbolLibrarian();
// Hands the application shell the librarian's start-up, menu command, closer and the file
// browser's loading of ".slb" files.
void InstallSymbolLibrarian();

#endif

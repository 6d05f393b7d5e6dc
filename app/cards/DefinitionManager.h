// What the windows that manage definitions share: the Hypertext and Media Type Managers, the
// Diagram Type Manager and the Symbol Librarian. Each is one object with at most one frame, built
// on first show at the place remembered for it and forgotten as soon as it closes; the frame holds
// a panel of buttons and lists in the dialog fonts, and closing it remembers its place, lets the
// manager close what it opened and offers to save the changed definitions of the manager's class.
#ifndef MORVA_APP_CARDS_DEFINITIONMANAGER_H
#define MORVA_APP_CARDS_DEFINITIONMANAGER_H

#include "foundation/qzString.h"
#include "windows/qzFrame.h"
#include "windows/qzPanel.h"

#include <type_traits>

class qzList;
class qzListBox;
class vkDefinitionManager;
class vkTypeDefinition;

// A manager's window. It has no contents of its own: the manager builds them.
class vkDefinitionManagerFrame : public qzFrame
{
public:
    vkDefinitionManagerFrame(vkDefinitionManager* owner, qzFrame* parent, const char* title, int x, int y,
                             int height);
    // The manager forgets its frame and controls.
    ~vkDefinitionManagerFrame() override;
    // Never refused: remembers the place (not when iconized), lets the manager close what it
    // opened, forgets the frame and offers to save the manager's changed definitions; a Cancel
    // there saves nothing more but still closes.
    Bool OnClose() override;

    vkDefinitionManager* manager;  // null once the manager is gone
};

// One button of a row: its label, its command, and whether it rests with the lists while the
// manager waits for an editor.
struct vkManagerButton {
    const char* label;
    qzFunction handler;
    Bool rests;
};

// The panel over a manager's frame: labels above their items, the dialog fonts. A double click
// on an item is the manager's first.
class vkDefinitionManagerPanel : public qzPanel
{
public:
    vkDefinitionManagerPanel(vkDefinitionManagerFrame* parent, int width, int height);
    void OnDefaultAction(qzWindow* item) override;
    // Adds a row of buttons; those that rest are appended to the list when one is given.
    void AddButtons(const vkManagerButton* buttons, int count, qzList* resting = nullptr);

    vkDefinitionManager* manager;
};

class vkDefinitionManager : public qzObject
{
public:
    // The title and height of its frame, its place in the preferences, its help keyword.
    vkDefinitionManager(const char* frameTitle, int frameHeight, int geometry, const char* helpKeyword);
    // A frame still open closes without questions and without its manager.
    ~vkDefinitionManager() override;
    vkDefinitionManager(const vkDefinitionManager&) = delete;
    vkDefinitionManager& operator=(const vkDefinitionManager&) = delete;

    // Builds the frame when there is none (under MainFrame), then shows it de-iconized.
    void Show();
    // Builds the frame under the parent at the remembered place, with the busy cursor.
    void CreateFrame(qzFrame* parent);
    // Asks the frame to close; 0 when it refuses, else 1 (also when nothing was open).
    int Close();
    // The help file at the manager's keyword, with the busy cursor.
    void ShowHelp();

    // The manager of a button or list on its panel.
    static vkDefinitionManager* Of(qzWindow& item);
    // "OK" of every manager: the frame is asked to close.
    static void OnOk(qzWindow& item, qzCommandEvent& event);
    // "Help" of every manager.
    static void OnHelp(qzWindow& item, qzCommandEvent& event);

    vkDefinitionManagerFrame* frame = nullptr;

protected:
    friend class vkDefinitionManagerFrame;
    friend class vkDefinitionManagerPanel;

    // The contents of the new frame, filled; the frame is fitted round them.
    virtual void BuildFrame(vkDefinitionManagerFrame* made) = 0;
    // After the frame is built and placed, before it shows.
    virtual void FramePlaced() {}
    // What the manager closes and forgets when its frame closes (before the frame is forgotten).
    virtual void FrameClosing() {}
    // The manager's pointers into the frame, set to null.
    virtual void ForgetControls() = 0;
    // The class whose changed definitions are offered for saving when the frame closes.
    virtual qzClassRecord* SavedClass() const = 0;
    // A double click on a panel item: TRUE when the manager took it.
    virtual Bool DefaultAction(qzWindow*) { return FALSE; }

    void ForgetFrame();

    // "Save list": the list's file from the file selector (Cancel: 0), then the changed
    // definitions offered for saving and the list written (saveList: without asking). The stored
    // form keeps the path with forward slashes, as the libraries store theirs.
    int SaveDefinitionList(const char* prompt, int saveList, Bool storedForm);

    // "Load type": a definition of the class made empty (`loaded`) reads the file, asking about a
    // loaded definition of its name; one it replaces is let go (ReplacingDefinition) and deleted,
    // and it joins the list. It is deleted when the read fails or is refused: null then.
    vkTypeDefinition* ReadDefinitionFile(vkTypeDefinition* loaded, const char* path, qzClassRecord* cls);
    // A loaded definition is about to replace this one, which the manager forgets.
    virtual void ReplacingDefinition(vkTypeDefinition*) {}
    // "Save type": the file selector offers the definition's file under the prompt (formed with
    // its name); a choice becomes its file, Cancel keeps the file it has, and without one nothing
    // is saved. It is written (backslashes: the path's slashes turned first), then the definition
    // list; a failed write is said and leaves the definition modified.
    void SaveDefinitionFile(vkTypeDefinition* definition, const char* prompt, Bool backslashes);

    // "New" of a type manager: the name and category of a new definition of the class from the
    // dialog. The category offered is the selected row's: its definition's, or a category row's
    // text; else "No category". FALSE when cancelled, left empty, or the name is taken (said).
    Bool AskNewType(qzListBox* list, qzClassRecord* cls, const char* title, const char* helpKeyword,
                    qzString& typeName, qzString& category);
    // "Edit name": a new name and category for the definition from the dialog; FALSE when
    // cancelled, or the name is empty or another definition's (said).
    Bool AskNewName(vkTypeDefinition* definition, qzClassRecord* cls, const char* title, const char* helpKeyword,
                    qzString& typeName, qzString& category);
    // Whether the name may be the definition's (null: a new one's): not empty, and no other
    // definition of any class has it. Cards, handler tables and the index find definitions by
    // name, and a lookup takes the first: a second of one name would be hidden. A refusal is said.
    Bool NameFree(const char* name, vkTypeDefinition* definition);

    const char* const frameTitle;
    const int frameHeight;
    const int geometry;
    const char* const helpKeyword;
};

// The class of a manager's command, for vkManagerCommand.
template <class Manager, class Result, class... Arguments> Manager* vkCommandManager(Result (Manager::*)(Arguments...));

// A button's or list's command: the member of the manager of the item's panel. A command that
// takes a file name is given none: it asks for one.
template <auto command> void vkManagerCommand(qzWindow& item, qzCommandEvent&)
{
    using Manager = std::remove_pointer_t<decltype(vkCommandManager(command))>;
    Manager* manager = static_cast<Manager*>(vkDefinitionManager::Of(item));
    if (!manager)
        return;
    if constexpr (std::is_invocable_v<decltype(command), Manager*>)
        (manager->*command)();
    else
        (manager->*command)(nullptr);
}

// The definition of a list's selected row: null for a category row or no selection.
vkTypeDefinition* SelectedRowDefinition(qzListBox* list);

#endif

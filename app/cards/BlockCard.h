// What the hypertext and the media card share as cards of a file of typed blocks: each block can
// anchor links through one item of the kind that carries the block's id; the items follow the
// blocks when the file is read; the file is saved, asked for and given to the external editor in
// one way; unsaved edits are asked about when the card closes; the index keeps the card's scale.
// The kinds keep what differs: their windows, the block types of their type definitions, menus
// and commands.
#ifndef MORVA_APP_CARDS_BLOCKCARD_H
#define MORVA_APP_CARDS_BLOCKCARD_H

#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/Items.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzCanvas.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

class qzCanvasDC;
class qzMenu;
class qzMenuBar;

// The anchor of one block: the item found by the block's id.
class vkBlockItem : public vkItem
{
public:
    vkBlockItem() = default;
    // The item's attributes, then "block_id".
    void WritePrologAttributes(PrologTerm* clause) override;
    void ReadPrologAttributes(PrologTerm* clause) override;

    long blockId = -1;  // -1 while new
};

// What tells the kinds of block card apart where they work alike.
struct vkBlockCardKind {
    int itemKind;                // the kind code of the card's items
    const char* itemType;        // their type name
    const char* fileKind;        // "Hypertext": the word of the file's messages
    const char* extension;       // "hyp"
    const char* wildcard;        // "*.hyp"
    const char* saveToPrompt;    // the selectors of Save (and of a save asked for), Save As, and Run
    const char* saveAsPrompt;    // Editor's file to open
    const char* openPrompt;
    const char* deleteQuestion;  // "Delete hypertext card?"
    const char* closeQuestion;   // the save question when the card closes, and its caption
    const char* closeCaption;
    const char* typeAttribute;   // "hypertext_type": the index attribute of the card's type
    const char* defaultType;     // the type of a card whose index names none
    Bool defaultForNone;         // a card given no type takes the default one, and is written with it
    const char* handlerType;     // the handlers' event class of a card without a type
    char** pendingType;          // the type chosen for the card made now (left set)
    int runEditorId;             // the menu ids of Run Editor and of the help entry
    int helpId;
    const char* helpEntry;       // "&Help On Hypertext Cards"
    const char* helpKeyword;     // "Hypertext cards"
};

class vkBlockCard : public vkCard
{
public:
    explicit vkBlockCard(const vkBlockCardKind& kind);
    ~vkBlockCard() override;

    qzIcon* CreateIcon() override;
    // The kind's pending type.
    int OnCreate() override;
    // A frame handed on from another card of the type keeps its window: it now serves this card,
    // with this card's block types (also when the card has no file); then the file, found through
    // the search path, is read.
    int LoadFile(int iconic) override;
    // Offers to save unsaved edits (Yes or No), then empties the window. 0 when a save asked for
    // did not happen: the window keeps the edits.
    int CloseFile() override;
    // The card, then the item's block in the window.
    void GotoItem(vkItem* item, int iconic) override;
    int ConfirmDelete(int force) override;
    // A Style entry, Save and Save As, the kind's commands, Run Editor and help.
    void OnMenuCommand(int id) override;
    // File (with the kind's entries), the kind's menus, the type's custom menu, Hyperlinks and Help.
    qzMenuBar* CreateMenuBar() override;
    int HasStatusLine() override { return 0; }
    // The card's type, else the kind's.
    const char* GetHandlerTypeName() override;
    // Unsaved edits: none, or the save mode 2, let the card close; the save mode 1 with a file
    // saves; otherwise the card is shown and the kind's question asked.
    int OnClose() override;
    int SaveIfModified(int force) override;
    // The scale, validated when read: a damaged index must not give a window a scale it cannot
    // draw with; then the card's type.
    void WritePrologAttributes(PrologTerm* clause) override;
    void ReadPrologAttributes(PrologTerm* clause) override;

    // Writes the window's text to the card's file. 0 when not written.
    virtual int SaveText() = 0;
    // Sets the type's name and finds its definition and block types.
    virtual void SetBlockType(const char* name) = 0;
    // The "Yes" of a save question: asks for a file when the card has none, then saves. 0 when
    // cancelled or not written.
    int SaveAsked();
    // Save (asking for a file when the card has none) and Save As; TRUE for those two commands.
    Bool FileCommand(int commandId);
    // Saves or discards unsaved edits (asking), runs the external editor on the card's file,
    // waits for it and loads the file again.
    void RunEditor();

    // The first item of the kind on the card for the block, or null.
    vkBlockItem* FindBlockItem(long blockId);
    // A new item of the kind for the block, on this card and in the index.
    vkBlockItem* MakeBlockItem(long blockId);
    // The block's item, made (the index changed) when it has none; null when none could be made.
    vkBlockItem* ItemForBlock(long blockId);
    // Deletes the links of the block's item (stopping, with a warning, at one the user may not
    // delete), then the item. 1 when the item went; 0 without a window or an item, or when a link
    // stayed.
    int DeleteBlockItem(long blockId);
    // The items made to follow the file's blocks: every block of the ordered list without an item
    // gets one, and the items whose blocks are not kept go (their links move to the special item).
    // The map gives the items by block.
    void MatchBlockItems(const std::vector<long>& ordered, const std::unordered_set<long>& kept,
                         std::unordered_map<long, vkBlockItem*>& byBlock);
    // The card's unsaved edits as the shared save question and the editor run reach them.
    vkCardEdits Edits();
    // The item of the card's kind, or null.
    vkBlockItem* AsBlockItem(qzObject* object) const;

    const vkBlockCardKind& blockKind;
    char* blockType;  // the name of the card's type, or null
    float scale;

protected:
    // Whether the window holds unsaved edits, and throwing them away.
    virtual Bool WindowModified() = 0;
    virtual void DiscardEdits() = 0;
    // The block's item is about to go: the kind's window may drop the block's markup.
    virtual void BlockItemGoing(vkBlockItem*) {}
    // The window taken over by this card, shown with its block types.
    virtual void AdoptWindow() = 0;
    // Reads the card's file (found) into the window and matches the items to its blocks.
    virtual void ReadFile() = 0;
    // Leaves the window without the card's text and blocks, unmodified: a frame handed on to
    // another card must not show, or save, this card's text.
    virtual void EmptyWindow() = 0;
    // Brings the block into view.
    virtual void ShowBlock(long blockId) = 0;
    // The block type of a Style entry given to the selected blocks.
    virtual void ApplyStyleEntry(int type) = 0;
    // The kind's own commands; false for an id they do not name.
    virtual bool KindCommand(int id) = 0;
    virtual void AppendFileEntries(qzMenu* file) = 0;
    virtual void AppendMenus(qzMenuBar* bar) = 0;
    virtual vkTypeDefinition* HeldDefinition() = 0;
    // Sets the type's name (null: the kind's default type or none); the definition of the class
    // by that name, or null.
    vkTypeDefinition* NameBlockType(const char* name, qzClassRecord* definitionClass);
};

// The content window of an open card of a block kind, over the window class of the kind; scripts
// address it as a canvas.
template <class Window, class Owner>
class vkBlockCardWindow : public Window
{
public:
    template <class... Arguments>
    explicit vkBlockCardWindow(Owner* owner, Arguments... arguments) : Window(arguments...), card(owner)
    {
        AddScriptObject(this, QZ_CLASSINFO(qzCanvas));
    }
    ~vkBlockCardWindow() override { RemoveScriptObject(this); }

    // The card while its frame still shows it (a frame keeps its window after the card has gone),
    // else null.
    Owner* Card()
    {
        vkCardFrame* frame = (vkCardFrame*)this->GetParent();
        return card && frame && frame->GetCard() == card ? card : nullptr;
    }

    Owner* card;
};

// A block card over its window class, its type definition class and the mapping of block types
// its window draws with: the card's definition and block types follow its type name.
template <class Owner, class WindowClass, class Definition, class Mapping>
class vkBlockCardOf : public vkBlockCard
{
public:
    // defaults: the shared block types of a card whose type has none.
    vkBlockCardOf(const vkBlockCardKind& kind, Mapping* (*defaults)())
        : vkBlockCard(kind), definition(nullptr), blockTypes(defaults()), defaultBlockTypes(defaults)
    {
    }
    ~vkBlockCardOf() override
    {
        // A window kept by the frame must not reach back to the card.
        if (WindowClass* window = Window())
            window->card = nullptr;
    }

    qzWindow* CreateCanvas(vkCardFrame* shownIn) override
    {
        WindowClass* window = new WindowClass(shownIn, static_cast<Owner*>(this));
        FitWindow(window);
        window->Show(TRUE);
        return window;
    }
    void SetBlockType(const char* name) override
    {
        definition = (Definition*)NameBlockType(name, QZ_CLASSINFO(Definition));
        blockTypes = definition && definition->GetBlockTypes() ? definition->GetBlockTypes() : defaultBlockTypes();
        if (WindowClass* window = Window())
            ShowBlockTypes(window);
    }

    // The content window while the card is open, else null.
    WindowClass* Window() { return (WindowClass*)GetCanvas(); }
    Definition* GetDefinition() const { return definition; }
    Mapping* GetBlockTypes() const { return blockTypes; }
    float GetScale() const { return scale; }

    Definition* definition;
    Mapping* blockTypes;

protected:
    Bool WindowModified() override
    {
        WindowClass* window = Window();
        return window && window->IsModified();
    }
    vkTypeDefinition* HeldDefinition() override { return definition; }
    void AdoptWindow() override
    {
        if (WindowClass* window = Window()) {
            window->card = static_cast<Owner*>(this);
            FitWindow(window);
        }
    }
    // The window draws with the card's block types.
    virtual void ShowBlockTypes(WindowClass* window) = 0;
    // A window new, or taken over, is fitted to the card.
    virtual void FitWindow(WindowClass* window) { ShowBlockTypes(window); }

private:
    Mapping* (*defaultBlockTypes)();
};

// The block action menu at the point of the window's canvas: "Link block to selection", "Link new
// card", "Unlink block" and the kind's fourth action. The index of the action, or -1.
int AskBlockAction(vkCard* card, qzCanvasDC* context, float x, float y, const char* fourth);
// Follows a link of the item under the wait cursor, the window's own cursor kept.
void FollowLinkUnderWaitCursor(qzWindow* window, vkItem* item);

#endif

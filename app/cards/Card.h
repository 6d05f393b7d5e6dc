// The base of every card kind: what all cards share (title, file, id, items, the ordered link
// destinations, the frame that shows it, its saved place and display options), its index clause,
// and the link operations every card menu offers.
#ifndef MORVA_APP_CARDS_CARD_H
#define MORVA_APP_CARDS_CARD_H

#include "foundation/qzPooledBlocks.h"
#include "app/cards/TypeMenuIds.h"
#include "foundation/qzList.h"
#include "foundation/qzObject.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class PrologTerm;
class qzMenu;
class qzMenuBar;
class qzIcon;
class qzToolBar;
class qzWindow;
class vkCardFrame;
class vkItem;
class vkLink;
class vkTypeDefinition;

class vkCard : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(vkCard)
public:
    QZ_POOLED_BLOCKS
    vkCard();
    // Deletes the items with their links, leaves CardList and the index object table.
    ~vkCard() override;

    virtual qzWindow* CreateCanvas(vkCardFrame* frame) = 0;
    // The tool bar an "OnCreateToolBar" handler of the card's event class answers by script id
    // (called with the card's id and the frame's); null when there is none.
    virtual qzWindow* CreateToolBar(vkCardFrame* frame);
    virtual int GetToolBarHeight(qzWindow* toolBar);
    virtual int OnCreate() { return 1; }
    virtual int LoadFile(int iconic) = 0;
    // Offers to save the content, then lets go of it. 0 only when edits the user wanted saved
    // could not be: the content stays, and the callers keep the card's file.
    virtual int CloseFile() = 0;
    virtual void AddItem(vkItem* item);
    virtual void OnDeleteAllItems() {}
    virtual void OnDeleteLink(vkLink*) {}
    // Shows the frame, iconized or not as asked.
    virtual void GotoItem(vkItem* item, int iconic);
    virtual void DeselectAll() {}
    virtual void OnMenuCommand(int id);
    // A command from the card's tool bar or keys: through the frame, as the menu's commands go,
    // so that the "OnMenuCommand" handler sees (and may refuse) it whatever its route.
    void RouteMenuCommand(int id);
    // Whether the frame may close: "Kill this window?"
    virtual int OnClose();
    virtual int ConfirmDelete(int) { return 1; }
    virtual int SaveIfModified(int) { return 1; }
    virtual qzMenuBar* CreateMenuBar() = 0;
    // The icon resource "morva".
    virtual qzIcon* CreateIcon();
    virtual int HasStatusLine() { return 0; }
    // Sets the flag; an open card's frame gets or loses its tool bar, and lays out again when asked.
    virtual void ShowToolBar(int show, int relayout);
    virtual void WritePrologAttributes(PrologTerm* clause);
    virtual void ReadPrologAttributes(PrologTerm* clause);
    virtual const char* GetHandlerTypeName() { return "Card"; }
    virtual void SetModified(int flag) { modified = flag; }
    virtual int IsModified() { return modified; }
    virtual void SetFrame(vkCardFrame* newFrame) { frame = newFrame; }
    virtual vkCardFrame* GetFrame() { return frame; }
    // The frame's content window, null while the card is not open.
    virtual qzWindow* GetCanvas();
    // For reading: items join through AddItem and leave through DeleteItem or their deletion.
    virtual qzList* GetItems() { return items; }
    // Takes the item off the card's list without deleting it (the item keeps its node: no search).
    void ForgetItem(vkItem* item);
    virtual vkItem* GetSpecialItem() { return specialItem; }
    virtual void SetTitle(const char* text);
    // Asks for the card's file, starting at the present one; the chosen path becomes the file name
    // and its directory joins the search path. Null when cancelled (the old name stays).
    virtual const char* ChooseFile(const char* prompt, const char* extension, const char* wildcard,
                                   int overwritePrompt, int save);
    // Closes the present file, takes the new name and loads it. 0, with the file kept, when the
    // present file's edits could not be saved, or when the new file did not read.
    virtual int ChangeFile(const char* name);
    // Whether the window read the card's file. One that did not (locked by another program,
    // unreadable) is not the window's text: until a file reads, a save must not replace it.
    void SetFileRead(bool read);
    // True, after the error box, when the card's file is one that did not read.
    bool RefuseSaveOverUnread();
    // Finds the card's file through the search path; the path found becomes the file name. One
    // that is not found is reported as "<kind> file <name> not found!". False without a file name
    // or when not found.
    bool LocateFile(const char* kind);
    virtual vkLink* LinkToCard(vkCard* other);
    virtual void DeleteLink(vkLink* link);
    virtual void DeleteAllLinks();
    virtual void DeleteItem(vkItem* item);
    virtual void DeleteAllItems();
    virtual void PickLinkToDelete();
    virtual void RefreshLinkedPanels();
    // A null item stands for the special item; -1 for a coordinate takes the card's own.
    virtual void Display(vkItem* item, int iconic, int x, int y, int width, int height, vkCardFrame* reuse);
    virtual void SetStatusText(const char* text);
    virtual int SendCommand(int id);
    virtual int SendCommandString(const char* name);

    // Enters the card in the index object table under (id, -1).
    void SetId(long newId);
    long GetId() const { return id; }
    void SetFilename(const char* name);
    const char* GetFilename() const { return fileName; }
    const char* GetTitle() const { return title; }
    void SetTypeName(const char* name);
    int GetSaveMode() const { return saveMode; }
    void SetSaveMode(int mode) { saveMode = mode; }
    // Closes the frame as its close box would, the card's file saved as the mode says (0 ask,
    // 1 save, 2 discard) for this close only. 1 when the frame closed; 0 when refused or not open.
    int Quit(int mode);
    // The destinations of the links that start on the card. Change it only through the links and
    // the card's operations, which keep the links' places in it (see RelinkOrderedLinks).
    qzList& GetOrderedLinks() { return orderedLinks; }
    void OrderLinks();
    // After the ordered links were filled anew: each link starting on the card learns the entry
    // that stands for it.
    void RelinkOrderedLinks();
    // Refreshes the frame's link panel when the card is open.
    void RefreshLinkPanel();
    // The window that parents the card's dialogs: its frame, null while the card is not open.
    qzWindow* DialogParent();
    // The file selector started at the card's present file; false when cancelled.
    bool AskForFile(const char* prompt, const char* extension, const char* wildcard, long flags, std::string& chosen);
    // Appends the type's custom menu, titled with its custom menu name, when it has one with
    // entries; their ids and labels go into menuIds (cleared first by the kind's menu bar).
    void AppendCustomMenu(qzMenuBar* bar, vkTypeDefinition* definition);
    // The custom menu's labels without their menu codes, as the "CustomMenu" handler hears them.
    const std::vector<std::string>& GetCustomMenuLabels() const { return menuIds.CustomLabels(); }

    vkCardFrame* frame = nullptr;
    int saveMode = 0;
    // "No title" until one is set: the text is shared, not a copy of each card's own.
    char* title;
    char* fileName = nullptr;
    std::string unreadFile;  // the file name that did not read, empty once one does
    qzList* items = &itemList;
    qzList itemList;
    qzList orderedLinks;
    long id = 0;
    long specialItemId = 0;
    const char* typeName = nullptr;  // shared (qzSharedText)
    int kindCode = 1;
    qzObject* treeNode = nullptr;
    vkItem* specialItem = nullptr;
    char* statusText = nullptr;
    int displayLinkPanel;
    int showToolBar;
    int modified = 0;
    int x = 50, y = 50, width = 600, height = 400;
    // Above 0 while the card is being shown (until its frame holds it) or its diagram read: a
    // script evaluated meanwhile (a handler, or a DDE peer served while one waits) would find the
    // card half made, and the operations that would show, load, change or delete it refuse.
    int busy = 0;
    bool IsBusy() const { return busy > 0; }
    // Above 0 while the card is being deleted, or a handler hears of its images being made or
    // deleted: the card may be read, but a deletion of it (or of a card that takes it along)
    // would free what the one under way still reads, and is refused.
    int held = 0;
    virtual bool IsHeld() { return held > 0; }
    // The ids of the type's menus: block types' Style entries and the custom menu's entries. A
    // kind with such menus sets its ranges when made; a custom entry's command reaches the type's
    // "CustomMenu" handler through OnMenuCommand.
    vkTypeMenuIds menuIds{0, -1, 0, -1, 0};
    // While a batch of link panel refreshes is open: 1 + the card's place in the batch's list,
    // 0 when not asked (see RefreshLinkPanelOf).
    size_t panelPlace = 0;
};

// Marks the card busy (or, given &vkCard::held, held) for the guard's life.
class vkCardBusy
{
public:
    explicit vkCardBusy(vkCard* card, int vkCard::*mark = &vkCard::busy) : card(card), mark(mark)
    {
        ++(card->*mark);
        ++marks;
    }
    ~vkCardBusy() { Release(); }
    // Ends the mark before the guard goes.
    void Release()
    {
        if (card) {
            --(card->*mark);
            --marks;
        }
        card = nullptr;
    }
    // The card is gone: nothing is left to unmark.
    void Forget()
    {
        if (card)
            --marks;
        card = nullptr;
    }
    // Whether any card is marked busy or held now: when none is, a pass over every card to find
    // one that is (clearing the index) is spared.
    static bool AnyCardMarked() { return marks > 0; }
    vkCardBusy(const vkCardBusy&) = delete;
    vkCardBusy& operator=(const vkCardBusy&) = delete;

private:
    vkCard* card;
    int vkCard::*mark;
    // The marks the guards have set and not yet ended (busy and held alike).
    static int marks;
};

// True, after the line "Error in <function>: card <id> is being shown or loaded; try again once
// it is done" on the script error stream, when the card is busy.
bool CardBusyOrSay(const char* function, vkCard* card);
// True, after an error line of the same kind, when the card is held (vkCard::held), or one
// deleted along with it is.
bool CardHeldOrSay(const char* function, vkCard* card);

// How the shared save question and the editor run reach a card's unsaved edits: whether its
// window holds any, the save a "Yes" asks for (0 when cancelled or not written), and throwing
// them away.
struct vkCardEdits {
    std::function<bool()> modified;
    std::function<int()> saveAsked;
    std::function<void()> discard;
};
// The question with Yes, No and Cancel over the card (Yes without asking when forced): Yes saves,
// No throws the edits away. 1 unless cancelled or a save asked for did not happen.
int AskAndSaveEdits(vkCard* card, const vkCardEdits& edits, const char* question, const char* caption, int force);

// One link of the item picked by the user, the entries shown relative to the card; null when the
// item has none or the user cancels; a single link without asking.
vkLink* ChooseLinkOfItem(const char* prompt, vkItem* item, vkCard* card);

// Deletes the item's links one after the other (vkCard::DeleteLink) while the user may delete
// them; at the first he may not, warns "Link(s) not deleteable - not cleared" and stops, the item
// keeping that link and the rest. 1 when every link went.
int DeleteUserLinksOfItem(vkCard* card, vkItem* item);
// Deletes the card's items, its special item aside, that keep() does not keep, each after its
// links have moved onto the special item; when any went, the index is marked changed and the
// card's link panel refreshed.
void DropItemsExcept(vkCard* card, const std::function<bool(vkItem*)>& keep);
// The same for items already picked (none of them the special item, which the card must have).
void DropItems(vkCard* card, const std::vector<vkItem*>& gone);
// The link commands of a block's action menu on the block's item, each marking the card modified:
// 0 links the item to the selected item, 1 to the special item of a new card the user makes (when
// stillThere() says the item is still the block's once the card is made), 2 deletes a link of the
// item that the user picks ("This link not user-deletable" for one he may not delete).
void RunBlockLinkAction(vkCard* card, vkItem* item, int action, const std::function<bool()>& stillThere);

// The file selector started in the directory and at the name of the path given (none: the
// selector's own); false when cancelled, else the path chosen.
bool AskForFileAt(const char* prompt, const char* path, const char* extension, const char* wildcard, long flags,
                  qzWindow* parent, std::string& chosen);

// The "&Hyperlinks" menu of the card frames: select the card, link, order and delete links, and
// the link panel.
qzMenu* CreateHyperlinksMenu();
// What every card kind's File menu begins with: "&Goto Control Window", then the open, save and
// save as commands between separators; and what it ends with: the title, delete and quit
// commands.
void AppendFileMenuHead(qzMenu* file);
void AppendFileMenuEnd(qzMenu* file);
// A help menu of its one entry.
qzMenu* CreateHelpMenu(int id, const char* label);
// Under the busy cursor, the help file "morva" searched for the keyword.
void ShowHelpKeyword(const char* keyword);

// The items moved in the "Order Items" dialog, in the order moved.
extern qzList OrderItemsMoved;

// The built-in command names and their menu command ids.
struct vkCardCommand {
    const char* name;
    int id;
};
extern const vkCardCommand CardCommandTable[];
extern const int CardCommandCount;
// 0 for null or an unknown name.
int CommandNameToId(const char* name);
// The first name with the id, or null.
const char* CommandIdToName(int id);

#endif

// The base of every card kind: what all cards share (title, file, id, items, the ordered link
// destinations, the frame that shows it, its saved place and display options), its index clause,
// and the link operations every card menu offers.
#ifndef MORVA_APP_CARDS_CARD_H
#define MORVA_APP_CARDS_CARD_H

#include "foundation/qzList.h"
#include "foundation/qzObject.h"

class PrologTerm;
class qzMenuBar;
class qzIcon;
class qzWindow;
class vkCardFrame;
class vkItem;
class vkLink;

class vkCard : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(vkCard)
public:
    vkCard();
    // Deletes the items with their links, leaves CardList and the index object table.
    ~vkCard() override;

    virtual qzWindow* CreateCanvas(vkCardFrame* frame) = 0;
    virtual int OnCreate() { return 1; }
    virtual int LoadFile(int iconic) = 0;
    virtual int CloseFile() = 0;
    virtual void AddItem(vkItem* item);
    virtual void OnDeleteAllItems() {}
    virtual void OnDeleteLink(vkLink*) {}
    virtual void GotoItem(vkItem*, int) {}
    virtual void DeselectAll() {}
    virtual void OnMenuCommand(int id);
    virtual int ConfirmDelete(int) { return 1; }
    virtual int SaveIfModified(int) { return 1; }
    virtual int HasStatusLine() { return 0; }
    virtual void WritePrologAttributes(PrologTerm* clause);
    virtual void ReadPrologAttributes(PrologTerm* clause);
    virtual const char* GetHandlerTypeName() { return "Card"; }
    virtual void SetModified(int flag) { modified = flag; }
    virtual int IsModified() { return modified; }
    virtual void SetFrame(vkCardFrame* newFrame) { frame = newFrame; }
    virtual vkCardFrame* GetFrame() { return frame; }
    virtual qzList* GetItems() { return items; }
    virtual vkItem* GetSpecialItem() { return specialItem; }
    virtual void SetTitle(const char* text);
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
    qzList& GetOrderedLinks() { return orderedLinks; }
    void OrderLinks();
    // Refreshes the frame's link panel when the card is open (nothing until cards have frames).
    void RefreshLinkPanel();
    // The window that parents the card's dialogs: its frame, null while the card is not open.
    qzWindow* DialogParent();

    vkCardFrame* frame = nullptr;
    int saveMode = 0;
    char* title;
    char* fileName = nullptr;
    qzList* items;
    qzList orderedLinks;
    long id = 0;
    long specialItemId = 0;
    char* typeName = nullptr;
    int kindCode = 1;
    qzObject* treeNode = nullptr;
    vkItem* specialItem = nullptr;
    char* statusText = nullptr;
    int displayLinkPanel;
    int showToolBar;
    int modified = 0;
    int x = 50, y = 50, width = 600, height = 400;
};

// One link of the item picked by the user, the entries shown relative to the card; null when the
// item has none or the user cancels; a single link without asking.
vkLink* ChooseLinkOfItem(const char* prompt, vkItem* item, vkCard* card);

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

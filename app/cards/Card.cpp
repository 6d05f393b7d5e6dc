/*
 * Implements what cards of different kinds share: title, file name, items and links, the frame
 * around them, menu commands and the index clause. Links join items, and specialItem stands for
 * the card as a whole, so a link to a card is a link to that item. Commands arrive by id, or by
 * name through CardCommandTable, and meet in OnMenuCommand, where a derived class can take its own
 * ids before passing the rest down. Code that adds or deletes a link clears the card tree first,
 * refreshes the link panels at both ends and then redraws the tree. Changes to what the saved
 * index holds are marked in the global IndexModified.
 */
#include "app/cards/Card.h"

#include "app/cards/AppMessages.h"
#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/CardTree.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/Items.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/TypeRegistry.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzAttributeNames.h"
#include "foundation/qzPathList.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "controls/qzToolBar.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"
#include "windows/qzMenu.h"
#include "graphics/qzStockObjects.h"
#include "foundation/qzHelp.h"

#include <cstring>
#include <string>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

QZ_IMPLEMENT_ABSTRACT_CLASS(vkCard, qzObject)

int vkCardBusy::marks = 0;

namespace {

// New cards point at this one array, so it is recognised by address and not by its text: a card
// explicitly given the title "No title" holds a heap copy that must be freed.
char noTitle[] = "No title";

// Frees the title unless it is the shared "No title".
void FreeTitle(char*& title)
{
    if (title != noTitle)
        delete[] title;
    // SetTitle and ReadPrologAttributes fill the pointer again straight after the call; only the
    // destructor leaves it null.
    title = nullptr;
}

}  // namespace

// The preferences are copied once, so changing them later leaves existing cards alone. An index
// clause may override both flags.
vkCard::vkCard()
    : title(noTitle), displayLinkPanel(Preferences.showLinkPanelOnCreate), showToolBar(Preferences.showToolBarOnCreate)
{
}

vkCard::~vkCard()
{
    // A frame still showing the card keeps no pointer to it.
    if (frame)
        frame->DetachCard(TRUE);
    // Deleting items and links below can lead to RefreshLinkPanel, which does nothing once frame
    // is null.
    frame = nullptr;
    // The tree's boxes must not outlive their cards.
    if (treeNode)
        ClearCardTree();
    // The derived part of the card is already destroyed here, so a virtual call made on the card
    // during this step reaches vkCard's own version.
    DeleteAllItems();
    ForgetLinkPanelRefresh(this);
    CardList.DeleteObject(this);
    // The -1 in the item's place marks the entry of the card itself, the same key that SetId and
    // ReadPrologAttributes register.
    RemoveIndexObject((int32_t)id, -1);
    FreeTitle(title);
    delete[] fileName;
    delete[] statusText;
}

void vkCard::SetId(long newId)
{
    id = newId;
    AddIndexObject((int32_t)id, -1, this, kindCode);
}

void vkCard::SetFilename(const char* name) { ReplaceOwnedText(fileName, name); }
// Unlike fileName, this text comes from qzSharedText and is not freed by the destructor; do not
// delete it or write to it.
void vkCard::SetTypeName(const char* name) { typeName = qzSharedText(name); }

void vkCard::AddItem(vkItem* item)
{
    // Listed twice, an item would be deleted twice.
    if (!item || item->listCard)
        return;
    // listCard and listNode record where the item is listed, so ForgetItem can unlink it without a
    // search. The separate item->card is not set here; MakeBlockItem, for one, sets it before
    // calling.
    item->listCard = this;
    item->listNode = items->Append(item);
}

// Takes the item off the list without deleting it. Clearing both fields makes a second call do
// nothing and lets the item be added to a card again.
void vkCard::ForgetItem(vkItem* item)
{
    if (!item || item->listCard != this)
        return;
    items->DeleteNode(item->listNode);
    item->listCard = nullptr;
    item->listNode = nullptr;
}

void vkCard::SetTitle(const char* text)
{
    // Null keeps the present title. The card's own title pointer must be turned away too, because
    // FreeTitle would release the text before it is copied.
    if (!text || text == title)
        return;
    FreeTitle(title);
    title = qzCopyString(text);
    if (frame)
        frame->SetTitle(title);
    // Cards linked to this one may show its title. The modified flags are left to the caller, as
    // menu command 85 does.
    RefreshLinkedPanels();
}

void vkCard::SetStatusText(const char* text)
{
    ReplaceOwnedText(statusText, text);
    // A null text clears the stored copy but leaves what the status line currently shows.
    if (text && frame && frame->StatusLineExists())
        frame->SetStatusText(text, 0);
}

qzWindow* vkCard::DialogParent() { return frame; }

qzWindow* vkCard::GetCanvas() { return frame ? frame->GetCanvas() : nullptr; }

void vkCard::RefreshLinkPanel()
{
    if (frame)
        frame->RefreshLinkPanel();
}

// The item is ignored at this level; a kind that can bring it into view overrides this and calls
// it first, as vkBlockCard does. A card without a frame is not opened here, which is the job of
// Display.
void vkCard::GotoItem(vkItem*, int iconic)
{
    if (!frame)
        return;
    frame->Iconize(iconic ? TRUE : FALSE);
    frame->Show(TRUE);
}

// True means the caller must give up, and the reason has already been written to
// scriptErrorStream. A null card gives false, so the caller has to test for null itself.
bool CardBusyOrSay(const char* function, vkCard* card)
{
    if (!card || !card->IsBusy())
        return false;
    scriptErrorStream << qzString("Error in %s: card %ld is being shown or loaded; try again once it is done\n",
                                  function, card->GetId())
                             .Chars();
    return true;
}

// Same contract as CardBusyOrSay, but it asks IsHeld, which covers deleting, saving, translating
// and image work rather than showing and loading.
bool CardHeldOrSay(const char* function, vkCard* card)
{
    if (!card || !card->IsHeld())
        return false;
    scriptErrorStream << qzString("Error in %s: card %ld, or a card deleted with it, is being deleted, saved or "
                                  "translated, or its images are being made or deleted; try again once it is done\n",
                                  function, card->GetId())
                             .Chars();
    return true;
}

void vkCard::Display(vkItem* item, int iconic, int x, int y, int width, int height, vkCardFrame* reuse)
{
    // Shown from inside its own showing (a handler of the frame's making, or a peer served
    // meanwhile): the outer showing finishes the work.
    if (busy && !frame)
        return;
    if (!item)
        item = specialItem;
    qzBeginBusyCursor();
    // An open card is only brought forward, and the position, size and reuse arguments have no
    // effect. Otherwise the item is visited only if DisplayCard succeeded.
    if (frame)
        GotoItem(item, iconic);
    else if (DisplayCard(this, iconic, x, y, width, height, reuse))
        GotoItem(item, iconic);
    qzEndBusyCursor();
}

// ---- Frame parts ----

qzWindow* vkCard::CreateToolBar(vkCardFrame* shownIn)
{
    const char* eventClass = GetHandlerTypeName();
    if (!eventClass)
        return nullptr;
    // The tool bar is made by a script handler of the card's event class, which answers with the
    // id of the object it built. No handler class, a failed event or an answer of 0 all mean a
    // card without a tool bar.
    if (!RaiseScriptEvent(eventClass, "OnCreateToolBar", "%ld %ld", id, ScriptObjectId(shownIn)) ||
        !ScriptAnswerId())
        return nullptr;
    return (qzWindow*)FindScriptObjectOfClass(ScriptAnswerId(), QZ_CLASSINFO(qzToolBar));
}

int vkCard::GetToolBarHeight(qzWindow* toolBar)
{
    int barWidth = 0, barHeight = 0;
    if (toolBar)
        toolBar->GetSize(&barWidth, &barHeight);
    // Without a tool bar the height is 0, so callers can subtract it without a test of their own.
    return barHeight;
}

void vkCard::ShowToolBar(int show, int relayout)
{
    // Stored before the frame is looked at, so a closed card remembers the wish and writes it to
    // the index.
    showToolBar = show;
    if (!frame)
        return;
    if (show) {
        if (frame->GetToolBar())
            return;
        frame->SetToolBar(CreateToolBar(frame));
    } else {
        qzWindow* bar = frame->GetToolBar();
        if (!bar)
            return;
        // The frame lets go of the bar before it is deleted, so it never holds a pointer to a
        // destroyed window.
        frame->SetToolBar(nullptr);
        delete bar;
    }
    if (relayout) {
        int clientWidth = 0, clientHeight = 0;
        frame->GetClientSize(&clientWidth, &clientHeight);
        // The client size has not changed, so OnSize is called by hand to make the frame place its
        // parts anew with or without the bar.
        frame->OnSize(clientWidth, clientHeight);
    }
}

int vkCard::Quit(int mode)
{
    if (!frame)
        return 0;
    int previous = saveMode;
    // The mode applies to this one attempt: OnClose may consult it while the frame closes. It is
    // put back because a refused close leaves the card open, and a later close must follow the
    // usual rule. The card has to survive Close, as saveMode is written afterwards.
    saveMode = mode;
    int closed = frame->Close() ? 1 : 0;
    saveMode = previous;
    return closed;
}

int vkCard::OnClose() { return qzMessageBox("Kill this window?", "Warning", qzYES_NO, frame) == qzYES; }

qzIcon* vkCard::CreateIcon() { return new qzIcon("morva", qzBITMAP_TYPE_ICO_RESOURCE | 1); }

// ---- The card's file ----

bool AskForFileAt(const char* prompt, const char* path, const char* extension, const char* wildcard, long flags,
                  qzWindow* parent, std::string& chosen)
{
    // The present path is split to preset the selector: "docs/a.hyp" offers the directory "docs"
    // and the name "a.hyp". A part that is empty is passed as null.
    std::string directory, name;
    if (path) {
        if (const char* part = qzPathOnly(path))
            directory = part;
        name = qzFileNameFromPath(path);
    }
    const char* answer = qzFileSelector(prompt, directory.empty() ? nullptr : directory.c_str(),
                                        name.empty() ? nullptr : name.c_str(), extension, wildcard, flags, parent);
    // On a cancelled selector, chosen keeps its former value.
    if (!answer)
        return false;
    chosen = answer;
    return true;
}

// Only asks, starting from the present file; the card's file name stays as it is. ChooseFile and
// menu command 87 act on the answer.
bool vkCard::AskForFile(const char* prompt, const char* extension, const char* wildcard, long flags,
                        std::string& chosen)
{
    return AskForFileAt(prompt, fileName, extension, wildcard, flags, DialogParent(), chosen);
}

const char* vkCard::ChooseFile(const char* prompt, const char* extension, const char* wildcard, int overwritePrompt,
                               int save)
{
    std::string path;
    if (!AskForFile(prompt, extension, wildcard, (save ? qzSAVE : qzOPEN) | (overwritePrompt ? qzOVERWRITE_PROMPT : 0),
                    path))
        return nullptr;
    // Reached only after a choice, so cancelling keeps the old file name. The pointer returned is
    // the card's own text and is good until the name is next changed.
    SetFilename(path.c_str());
    SearchPath.AddFileDirectory(path.c_str());
    return fileName;
}

bool vkCard::LocateFile(const char* kind)
{
    // A card without a file is a normal state and fails silently; only a named file that cannot be
    // found is reported.
    if (!fileName)
        return false;
    const char* found = SearchPath.FindAbsoluteValidPath(fileName);
    if (!found) {
        ReportError(qzString("%s file %s not found!", kind, fileName));
        return false;
    }
    // Copied before fileName is replaced, so the new name does not depend on who owns the text
    // that found points to.
    std::string path = found;
    SetFilename(path.c_str());
    return true;
}

int vkCard::ChangeFile(const char* name)
{
    // Closing comes before the new name is set, so edits saved at this point go to the old file. A
    // refusal leaves the old name and contents in place.
    if (!CloseFile())
        return 0;
    SetFilename(name);
    int loaded = LoadFile(0);
    // LoadFile may return 1 although the file could not be read, as vkBlockCard's does;
    // unreadFile, kept by SetFileRead, turns that into a 0.
    return unreadFile.empty() ? loaded : 0;
}

// Remembers the name of the file that failed to read; an empty string means there is none.
void vkCard::SetFileRead(bool read) { unreadFile = read || !fileName ? "" : fileName; }

bool vkCard::RefuseSaveOverUnread()
{
    // Only the very file that failed is protected, compared as text. If "a.hyp" was unreadable,
    // saving to "a.hyp" is refused, while choosing "b.hyp" changes fileName and lets the save
    // through.
    if (unreadFile.empty() || !fileName || unreadFile != fileName)
        return false;
    ReportError(qzString("File %s could not be read, so the card is not saved over it: save it to another file.",
                         fileName),
                DialogParent());
    return true;
}

// ---- Links ----

namespace {

// Gives null when no "Default link" can be created. Panels, tree and modified flags are left to
// the caller.
vkLink* NewDefaultLink(vkItem* from, vkItem* to)
{
    vkLink* link = (vkLink*)CreateLinkByTypeName("Default link");
    if (!link)
        return nullptr;
    link->Connect(from, to, nullptr);
    link->SetId(qzNewId());
    return link;
}

// The entry of the link's other end: "label (card title )" or the bare card title.
std::string LinkEntry(vkItem* other)
{
    const char* cardTitle = other->card && other->card->GetTitle() ? other->card->GetTitle() : "";
    if (!other->GetLabel())
        return cardTitle;
    // An item labelled "Intro" on the card "Notes" reads "Intro (Notes )"; without a label it
    // reads "Notes".
    return std::string(other->GetLabel()) + " (" + cardTitle + " )";
}

// The other end seen from the card: the source when the destination lies on it.
vkItem* OtherEnd(vkLink* link, vkCard* card)
{
    vkItem* to = link->GetToItem();
    // For a link between two items of the same card this gives the source. The result is null when
    // the end asked for is missing, and callers skip such links.
    if (to && to->card == card)
        return link->GetFromItem();
    return to;
}

// The single-choice dialog over the links with their entries.
vkLink* ChooseLink(const char* prompt, const std::vector<std::string>& entries, const std::vector<vkLink*>& links,
                   qzWindow* parent)
{
    // Entries and links run in parallel, and the choices point into the entries' own text, so that
    // vector must stay unchanged until the dialog returns. The link pointer travels as client data
    // and comes back as the result, null when nothing was chosen.
    std::vector<char*> choices, data;
    for (size_t i = 0; i < entries.size(); i++) {
        choices.push_back((char*)entries[i].c_str());
        data.push_back((char*)links[i]);
    }
    return (vkLink*)qzGetSingleChoiceData(prompt, "Selection", (int)choices.size(), choices.data(), data.data(),
                                          parent, -1, -1, TRUE, 350, 150);
}

}  // namespace

vkLink* vkCard::LinkToCard(vkCard* other)
{
    // The tree is cleared before the links change and redrawn once they have. This happens for a
    // null card too, in which case the result is null.
    ClearCardTree();
    vkLink* link = other ? NewDefaultLink(specialItem, other->specialItem) : nullptr;
    RefreshLinkPanel();
    if (other)
        other->RefreshLinkPanel();
    RedrawCardTree();
    return link;
}

void vkCard::DeleteLink(vkLink* link)
{
    if (!link)
        return;
    ClearCardTree();
    // The card at the far end has to be found before Disconnect separates the link from its items.
    // For a link within this card it stays null, and the one panel is refreshed once.
    vkCard* other = nullptr;
    if (link->GetToItem() && link->GetToItem()->card != this)
        other = link->GetToItem()->card;
    else if (link->GetFromItem() && link->GetFromItem()->card != this)
        other = link->GetFromItem()->card;
    link->Disconnect();
    delete link;
    if (other)
        other->RefreshLinkPanel();
    RefreshLinkPanel();
    RedrawCardTree();
}

// The items stay and only their links go. IsUserDeletable is not consulted here, unlike in
// PickLinkToDelete.
void vkCard::DeleteAllLinks()
{
    for (qzNode* node = items->First(); node; node = node->Next())
        ((vkItem*)node->Data())->DeleteLinks();
    RefreshLinkPanel();
    IndexModified = TRUE;
}

void vkCard::DeleteItem(vkItem* item)
{
    // An item listed on another card, or on none, is left alone.
    if (!item || item->listCard != this)
        return;
    // The destructor takes the item off the list.
    delete item;
}

void vkCard::DeleteAllItems()
{
    OnDeleteAllItems();
    // Deleting many links would otherwise ask for panel refreshes one by one; EndLinkPanelBatch
    // must follow on every path out of this method.
    BeginLinkPanelBatch();
    qzNode* node = items->First();
    while (node) {
        // Fetched ahead, because deleting the item removes its node from the list being walked.
        qzNode* next = node->Next();
        vkItem* item = (vkItem*)node->Data();
        item->DeleteLinks();
        delete item;
        node = next;
    }
    EndLinkPanelBatch();
}

void vkCard::RefreshLinkedPanels()
{
    for (qzNode* node = items->First(); node; node = node->Next()) {
        vkItem* item = (vkItem*)node->Data();
        for (qzNode* l = item->GetLinks()->First(); l; l = l->Next()) {
            vkLink* link = (vkLink*)l->Data();
            // Both ends are tried, and the test against item skips the near one. A card reached by
            // several links is refreshed once for each of them.
            if (link->GetToItem() && link->GetToItem() != item && link->GetToItem()->card)
                link->GetToItem()->card->RefreshLinkPanel();
            if (link->GetFromItem() && link->GetFromItem() != item && link->GetFromItem()->card)
                link->GetFromItem()->card->RefreshLinkPanel();
        }
    }
}

void vkCard::PickLinkToDelete()
{
    // Every link is listed, so any link can be deleted.
    std::vector<std::string> entries;
    std::vector<vkLink*> links;
    for (qzNode* node = items->First(); node; node = node->Next()) {
        vkItem* item = (vkItem*)node->Data();
        for (qzNode* l = item->GetLinks()->First(); l; l = l->Next()) {
            vkLink* link = (vkLink*)l->Data();
            vkItem* other = OtherEnd(link, this);
            if (!other)
                continue;
            entries.push_back(LinkEntry(other));
            links.push_back(link);
        }
    }
    if (entries.empty())
        return;
    vkLink* chosen = ChooseLink("Pick a link to delete", entries, links, DialogParent());
    if (!chosen)
        return;
    // Links the user may not delete are offered as well, and are refused only after being picked,
    // so the user learns why they stay.
    if (chosen->IsUserDeletable())
        DeleteLink(chosen);
    else
        qzMessageBox("This link not user-deletable", "Warning", qzOK, DialogParent());
}

// Asks only when there is something to choose: no links give null, and a single link is returned
// at once without a dialog. Null can therefore mean that there were no links, that none had
// another end, or that the user cancelled.
vkLink* ChooseLinkOfItem(const char* prompt, vkItem* item, vkCard* card)
{
    if (!item)
        return nullptr;
    qzList* links = item->GetLinks();
    if (links->Number() == 0)
        return nullptr;
    if (links->Number() == 1)
        return (vkLink*)links->First()->Data();
    std::vector<std::string> entries;
    std::vector<vkLink*> chosenFrom;
    for (qzNode* l = links->First(); l; l = l->Next()) {
        vkLink* link = (vkLink*)l->Data();
        vkItem* other = OtherEnd(link, card);
        if (!other)
            continue;
        entries.push_back(LinkEntry(other));
        chosenFrom.push_back(link);
    }
    if (entries.empty())
        return nullptr;
    return ChooseLink(prompt, entries, chosenFrom, card ? card->DialogParent() : nullptr);
}

int DeleteUserLinksOfItem(vkCard* card, vkItem* item)
{
    // The first link is fetched afresh each round, since DeleteLink destroys the one just handled;
    // the loop ends because a deleted link leaves the item's list. With links A, B and C where
    // only B is protected, A goes, B brings the warning and a 0, and B and C remain.
    while (qzNode* node = item->GetLinks()->First()) {
        vkLink* link = (vkLink*)node->Data();
        if (!link->IsUserDeletable()) {
            qzMessageBox("Link(s) not deleteable - not cleared", "Warning", qzOK, card->DialogParent());
            return 0;
        }
        card->DeleteLink(link);
    }
    return 1;
}

void DropItemsExcept(vkCard* card, const std::function<bool(vkItem*)>& keep)
{
    vkItem* special = card->GetSpecialItem();
    // Without a special item the links of dropped items would have nowhere to go, so nothing is
    // dropped and keep is not called.
    if (!special)
        return;
    // Collected first and deleted afterwards, because a deletion would change the list under the
    // loop. The special item is spared without asking keep.
    std::vector<vkItem*> gone;
    for (qzNode* node = card->GetItems()->First(); node; node = node->Next()) {
        vkItem* item = (vkItem*)node->Data();
        if (item != special && !keep(item))
            gone.push_back(item);
    }
    DropItems(card, gone);
}

// The card must have a special item, and it must not be among those given; DropItemsExcept sees to
// both.
void DropItems(vkCard* card, const std::vector<vkItem*>& gone)
{
    vkItem* special = card->GetSpecialItem();
    for (vkItem* item : gone) {
        // The links move before the item is deleted, so connections to other cards survive on the
        // special item.
        MoveLinksToItem(item, special);
        card->DeleteItem(item);
    }
    if (!gone.empty()) {
        IndexModified = TRUE;
        card->RefreshLinkPanel();
    }
}

void RunBlockLinkAction(vkCard* card, vkItem* item, int action, const std::function<bool()>& stillThere)
{
    switch (action) {
    case 0:
        if (vkItem* selected = GetSelectedItem()) {
            item->LinkToItem(selected);
            card->SetModified(TRUE);
        }
        return;
    case 1:
        if (vkCard* made = ChooseAndCreateCard()) {
            // Choosing and making a card runs dialogs and other code, during which this card or
            // the item may disappear. stillThere must therefore be asked before either is touched;
            // when it says no, the new card simply remains unlinked.
            if (stillThere() && made->GetSpecialItem()) {
                item->LinkToItem(made->GetSpecialItem());
                card->SetModified(TRUE);
            }
        }
        return;
    case 2:
        if (vkLink* link = ChooseLinkOfItem("Choose a link to delete", item, card)) {
            if (link->IsUserDeletable()) {
                card->DeleteLink(link);
                card->SetModified(TRUE);
            } else {
                qzMessageBox("This link not user-deletable", "Error", qzOK, card->DialogParent());
            }
        }
        return;
    // Covers a cancelled menu (-1) and the kind's own fourth action (3), which the caller handles
    // itself.
    default:
        return;
    }
}

// ---- Commands ----

void vkCard::RouteMenuCommand(int commandId)
{
    // With a frame open the command goes through the frame's handler first; SendCommand goes
    // straight to the card instead.
    if (frame)
        frame->OnMenuCommand(commandId);
    else
        OnMenuCommand(commandId);
}

int vkCard::SendCommand(int commandId)
{
    OnMenuCommand(commandId);
    // Says that the command was passed on, not that it was known or succeeded.
    return 1;
}

int vkCard::SendCommandString(const char* name)
{
    int commandId = CommandNameToId(name);
    // 0 can stand for an unknown name because no entry of CardCommandTable uses it as an id.
    return commandId ? SendCommand(commandId) : 0;
}

void vkCard::OnMenuCommand(int commandId)
{
    int entry = 0;
    // The entries of a type's custom menu have ids handed out by menuIds, so they are looked up
    // before the fixed numbers below.
    if (menuIds.Lookup(commandId, &entry) == vkTypeMenuIds::CUSTOM) {
        menuIds.RunCustomEntry(entry, GetHandlerTypeName(), id);
        return;
    }
    switch (commandId) {
    case 80:
        if (frame)
            frame->Close();
        return;
    case 81:
        if (vkCard* made = ChooseAndCreateCard())
            LinkToCard(made);
        return;
    case 82: {
        vkItem* selected = GetSelectedItem();
        if (!selected)
            return;
        // The target is the selected item itself, so LinkToCard, which links to a card's special
        // item, would not do. The same steps around the link are therefore repeated here.
        ClearCardTree();
        NewDefaultLink(specialItem, selected);
        RefreshLinkPanel();
        if (selected->card)
            selected->card->RefreshLinkPanel();
        RedrawCardTree();
        return;
    }
    case 83:
        PickLinkToDelete();
        return;
    case 84:
        // The card may have been destroyed when this returns, so no member may be used after it.
        DestroyCard(this, FALSE);
        return;
    case 85: {
        char* text = qzGetTextFromUser("Please enter card title", "Edit Title", title ? title : "", DialogParent());
        // Null means cancelled; an empty text is accepted as a title.
        if (text) {
            SetTitle(text);
            SetModified(TRUE);
            IndexModified = TRUE;
        }
        return;
    }
    case 87: {
        std::string path;
        if (!AskForFile("Please enter card filename", nullptr, nullptr, qzOPEN, path))
            return;
        // Added before the load, so that the search LocateFile makes can find the file.
        SearchPath.AddFileDirectory(path.c_str());
        ChangeFile(path.c_str());
        IndexModified = TRUE;
        return;
    }
    case 91:
        // Selecting a card means selecting its special item alone, so that command 82 on another
        // card then links to this card as a whole.
        DeselectAllItems();
        SelectItem(specialItem);
        SetStatusText("Card selected");
        return;
    case 92: {
        qzFrame* control = MdiMode && BrowserFrame ? (qzFrame*)BrowserFrame : (qzFrame*)MainFrame;
        if (control) {
            control->Iconize(FALSE);
            control->Show(TRUE);
        }
        return;
    }
    case 93:
        displayLinkPanel = !displayLinkPanel;
        if (frame) {
            if (displayLinkPanel) {
                frame->CreateLinkPanel();
                frame->RefreshLinkPanel();
            } else {
                frame->DestroyLinkPanel();
            }
            int frameWidth = 0, frameHeight = 0;
            frame->GetSize(&frameWidth, &frameHeight);
            // The frame is given the size it already has, to make it lay out its parts again now
            // that the panel has come or gone.
            frame->SetSize(-1, -1, frameWidth, frameHeight, 3);
        }
        IndexModified = TRUE;
        return;
    case 94:
        OrderLinks();
        return;
    // Ids without a case are ignored. Save File (88) and Save As (89) are among them, as a kind
    // with a file handles them itself, the way vkBlockCard::FileCommand does.
    default:
        return;
    }
}

// The ids must agree with the cases of vkCard::OnMenuCommand and with CardCommandTable. A new menu
// is made on each call, for the caller to append to its bar.
qzMenu* CreateHyperlinksMenu()
{
    qzMenu* links = new qzMenu;
    links->Append(91, "&Select Card");
    links->Append(81, "&Link New Card...");
    links->Append(82, "Link &Card to Selection");
    links->AppendSeparator();
    links->Append(94, "&Order Links...");
    links->Append(83, "&Delete Link...");
    links->AppendSeparator();
    links->Append(93, "&Toggle Link Panel Display");
    return links;
}

// Ends with a separator so that a kind can add its own entries before calling AppendFileMenuEnd,
// as vkBlockCard::CreateMenuBar does.
void AppendFileMenuHead(qzMenu* file)
{
    file->Append(92, "&Goto Control Window");
    file->AppendSeparator();
    file->Append(87, "&Open File...");
    file->Append(88, "&Save File");
    file->Append(89, "Save &As...");
    file->AppendSeparator();
}

void AppendFileMenuEnd(qzMenu* file)
{
    file->Append(85, "Card &Title...");
    file->AppendSeparator();
    file->Append(84, "&Delete Card");
    file->Append(80, "&Quit Card");
}

// The id is a parameter because each kind answers its own help id in its OnMenuCommand.
qzMenu* CreateHelpMenu(int id, const char* label)
{
    qzMenu* help = new qzMenu;
    help->Append(id, label);
    return help;
}

void vkCard::AppendCustomMenu(qzMenuBar* bar, vkTypeDefinition* definition)
{
    // The definition is read only once a menu was built from it. A card without a type passes null
    // here, so BuildCustomMenu has to return null for that.
    if (qzMenu* custom = menuIds.BuildCustomMenu(definition))
        bar->Append(custom, definition->GetCustomMenuName());
}

int AskAndSaveEdits(vkCard* card, const vkCardEdits& edits, const char* question, const char* caption, int force)
{
    // Forcing stands for Yes, so it saves without a question and never discards. No discards and
    // returns 1, Yes returns 1 only if the save happened, and Cancel returns 0 with the edits
    // kept.
    int answer = force ? qzYES : qzMessageBox(question, caption, qzYES_NO | qzCANCEL, card->DialogParent());
    if (answer == qzNO) {
        edits.discard();
        return 1;
    }
    // A save that did not happen counts as Cancel.
    return answer == qzYES && edits.saveAsked() ? 1 : 0;
}

void ShowHelpKeyword(const char* keyword)
{
    qzBeginBusyCursor(StockWaitCursor);
    // Without a help client the request is dropped silently.
    if (HelpClient) {
        HelpClient->LoadFile("morva");
        HelpClient->KeywordSearch(keyword);
    }
    qzEndBusyCursor();
}

// ---- The "Order Items" dialog ----

// The items in the order the user moved them.
qzList OrderItemsMoved;

namespace {

// OK and Cancel answer it; OrderLinks deletes it afterwards.
class vkOrderItemsDialog : public qzAnswerDialogBox
{
public:
    explicit vkOrderItemsDialog(qzWindow* parent) : qzAnswerDialogBox(parent, "Order Items", TRUE, 150, 150, 400, 200)
    {
    }
    // Both stay null until OrderLinks creates the controls; the callback runs only once the dialog
    // is shown.
    qzListBox* source = nullptr;
    qzListBox* destination = nullptr;
};

// The cast holds only for direct children of a vkOrderItemsDialog, so callbacks using it must not
// be attached to controls elsewhere.
vkOrderItemsDialog* OrderDialogOf(qzWindow& item) { return (vkOrderItemsDialog*)item.GetParent(); }

void OnOrderSource(qzWindow& item, qzCommandEvent&)
{
    vkOrderItemsDialog* dialog = OrderDialogOf(item);
    int chosen = dialog->source->GetSelection();
    if (chosen < 0)
        return;
    // Text and data are taken before the entry is deleted from the source list, to which they
    // belong.
    qzString entry(dialog->source->GetString(chosen));
    char* data = dialog->source->GetClientData(chosen);
    dialog->destination->Append(entry.Chars(), data);
    OrderItemsMoved.Append((qzObject*)data);
    // Removing the entry means an item can be moved only once, and the count check in OrderLinks
    // relies on that.
    dialog->source->Delete(chosen);
}

}  // namespace

void vkCard::OrderLinks()
{
    // The list is global and still holds the moves of the previous dialog.
    OrderItemsMoved.Clear();
    std::vector<std::string> entries;
    std::vector<vkItem*> entryItems;
    for (qzNode* node = orderedLinks.First(); node; node = node->Next()) {
        vkItem* item = (vkItem*)node->Data();
        // Despite its name, orderedLinks holds the items at the links' far ends. Those on this
        // very card are not offered and do not count towards the total.
        if (!item || item->card == this)
            continue;
        // The card comes first here, unlike in LinkEntry: an item "Intro" on the card "Notes"
        // reads "Notes: Intro".
        std::string entry = item->card && item->card->GetTitle() ? item->card->GetTitle() : "";
        if (item->GetLabel())
            entry += std::string(": ") + item->GetLabel();
        entries.push_back(entry);
        entryItems.push_back(item);
    }
    if (!entries.empty()) {
        qzBeginBusyCursor();
        vkOrderItemsDialog* dialog = new vkOrderItemsDialog(DialogParent());
        UseDialogFonts(dialog, TRUE);
        new qzMessage(dialog, "Click on Source items to move to Destination");
        dialog->NewLine();
        dialog->source = new qzListBox(dialog, OnOrderSource, "Source", qzSINGLE, -1, -1, 180, 100);
        for (size_t i = 0; i < entries.size(); i++)
            dialog->source->Append(entries[i].c_str(), (char*)entryItems[i]);
        dialog->destination = new qzListBox(dialog, nullptr, "Destination", qzSINGLE, -1, -1, 180, 100);
        dialog->NewLine();
        new qzButton(dialog, qzAnswerDialogBox::AcceptProc, "OK");
        new qzButton(dialog, qzAnswerDialogBox::RefuseProc, "Cancel");
        dialog->Fit();
        qzEndBusyCursor();
        dialog->Show(TRUE);
        // Show returns once the dialog has been answered; the answer is read out before the dialog
        // that holds it is deleted.
        Bool accepted = dialog->accepted;
        delete dialog;
        if (accepted) {
            // With three entries offered and two moved, the message appears and the old order
            // stays. Accepting a partial list would lose the items not moved.
            if (OrderItemsMoved.Number() < (int)entries.size()) {
                qzMessageBox("You must order ALL the items!", "Error", qzOK, DialogParent());
            } else {
                orderedLinks.Clear();
                for (qzNode* node = OrderItemsMoved.First(); node; node = node->Next())
                    orderedLinks.Append(node->Data());
                // Clearing the list destroyed the nodes that links remember in orderedNode, so
                // they must be matched to the new ones before anything uses them.
                RelinkOrderedLinks();
                RefreshLinkPanel();
            }
        }
    }
    IndexModified = TRUE;
}

void vkCard::RelinkOrderedLinks()
{
    // The entries sorted by destination, each destination's in list order (their place breaks
    // ties), in one block kept from call to call: an index being loaded relinks every card, and a
    // block (and a sort buffer) of each call's own made heap blocks by the hundred thousand. The
    // first entry of a destination counts those its links have taken; each link takes the first
    // one left. Nothing called below relinks again, so the shared block is never in use twice.
    struct Entry {
        vkItem* item;
        qzNode* node;
        size_t taken;
        size_t place;
    };
    static std::vector<Entry> entries;
    entries.clear();
    for (qzNode* node = orderedLinks.First(); node; node = node->Next())
        entries.push_back({(vkItem*)node->Data(), node, 0, entries.size()});
    auto before = [](const Entry& one, const Entry& two) {
        // std::less orders unrelated pointers consistently, which the plain operator does not
        // promise and std::sort requires.
        if (one.item != two.item)
            return std::less<vkItem*>()(one.item, two.item);
        return one.place < two.place;
    };
    std::sort(entries.begin(), entries.end(), before);
    for (qzNode* node = items->First(); node; node = node->Next()) {
        vkItem* item = (vkItem*)node->Data();
        for (qzNode* l = item->GetLinks()->First(); l; l = l->Next()) {
            vkLink* link = (vkLink*)l->Data();
            // Once per link: at its own place in its source's list.
            if (link->GetFromItem() != item || link->fromNode != l)
                continue;
            // Reset first, so that a link for which no entry is left does not keep a node of an
            // earlier list.
            link->orderedNode = nullptr;
            link->orderedCard = nullptr;
            auto first =
                std::lower_bound(entries.begin(), entries.end(), Entry{link->GetToItem(), nullptr, 0, 0}, before);
            if (first == entries.end() || first->item != link->GetToItem())
                continue;
            // For the list A, B, A, with A sorting first, the order is A (place 0), A (place 2),
            // B. The first link to A takes place 0 and the second place 2; a third would land on
            // B, fails the test below and stays without a node.
            auto pick = first + (ptrdiff_t)first->taken;
            if (pick != entries.end() && pick->item == link->GetToItem()) {
                link->orderedNode = pick->node;
                link->orderedCard = this;
                ++first->taken;
            }
        }
    }
}

// ---- Index clause ----

void vkCard::WritePrologAttributes(PrologTerm* clause)
{
    clause->AddAttributeValue("id", id);
    // ReadPrologAttributes does not set typeName from this value.
    clause->AddAttributeValueString("type", typeName ? typeName : "");
    if (fileName)
        clause->AddAttributeValueString("filename", fileName);
    if (title)
        clause->AddAttributeValueString("title", title);
    // Before the item has been resolved, the id read from the index is written back, so the
    // reference is not lost.
    clause->AddAttributeValue("special_item", specialItem ? specialItem->GetId() : specialItemId);
    clause->AddAttributeValue("display_link_panel", displayLinkPanel);
    clause->AddAttributeValue("show_toolbar", showToolBar);
    clause->AddAttributeValue("x", x);
    clause->AddAttributeValue("y", y);
    clause->AddAttributeValue("width", width);
    clause->AddAttributeValue("height", height);
    if (orderedLinks.Number() > 0) {
        // The ids stand in list order, since that order is the information being saved; an empty
        // list writes no attribute.
        PrologTerm* ids = new PrologTerm(PrologList, nullptr, FALSE);
        for (qzNode* node = orderedLinks.First(); node; node = node->Next())
            ids->Append(new PrologTerm(((vkItem*)node->Data())->GetId()));
        clause->AddAttributeValue("sorted_items", ids);
    }
}

void vkCard::ReadPrologAttributes(PrologTerm* clause)
{
    // A name's position here is its index in values below. Adding an attribute means raising both
    // counts of 10 and keeping the order.
    static const char* const names[] = {"id",         "filename", "title", "special_item", "display_link_panel",
                                        "show_toolbar", "x",        "y",     "width",        "height"};
    static qzAttributeNames finder(names, 10);
    PrologTerm* values[10];
    finder.Values(clause, values);
    // The id is needed first, because the card is entered in the index under it on the next line.
    PrologTerm::ReadValue(values[0], id);
    AddIndexObject((int32_t)id, -1, this, kindCode);
    qzRegisterId(id);
    PrologTerm::ReadValue(values[1], fileName);
    if (values[2] && (values[2]->Type() == PrologString || values[2]->Type() == PrologWord)) {
        // title may still point at the static default, which must not be freed as heap text, so
        // FreeTitle clears it before ReadValue is given the pointer. A missing or non-text value
        // keeps the present title.
        FreeTitle(title);
        PrologTerm::ReadValue(values[2], title);
    }
    // Only the number is known at this point; the item it names is not looked up here.
    PrologTerm::ReadValue(values[3], specialItemId);
    PrologTerm::ReadValue(values[4], displayLinkPanel);
    PrologTerm::ReadValue(values[5], showToolBar);
    PrologTerm::ReadValue(values[6], x);
    PrologTerm::ReadValue(values[7], y);
    PrologTerm::ReadValue(values[8], width);
    PrologTerm::ReadValue(values[9], height);
}

// ---- The command table ----

const vkCardCommand CardCommandTable[] = {
    {"MorvaBrowseFiles", 7}, {"MorvaClearIndex", 5}, {"MorvaConfigure", 48}, {"MorvaDeselectAllItems", 28},
    {"MorvaDrawTree", 26}, {"MorvaExit", 6}, {"MorvaFindOrphans", 25}, {"MorvaHelpAbout", 63},
    {"MorvaHelpContents", 61}, {"MorvaHelpSearch", 62}, {"MorvaLoadApplication", 12}, {"MorvaLoadFile", 2},
    {"MorvaPrint", 9}, {"MorvaPrintPreview", 11}, {"MorvaPrintSetup", 10}, {"MorvaSaveFile", 3},
    {"MorvaSaveFileAs", 4}, {"MorvaSearchCards", 27}, {"MorvaShowArcSymbolEditor", 47},
    {"MorvaShowDevelopmentWindow", 44}, {"MorvaShowDiagramManager", 41}, {"MorvaShowHypertextManager", 42},
    {"MorvaShowNodeSymbolEditor", 46}, {"MorvaShowPackageTool", 49}, {"MorvaShowSymbolLibrarian", 43},
    {"MorvaViewTopCard", 21},
    {"CardDeleteAllLinks", 90}, {"CardGotoControlWindow", 92}, {"CardDeleteLink", 83}, {"CardEditTitle", 85},
    {"CardEditFilename", 86}, {"CardLinkNewCard", 81}, {"CardLinkToSelection", 82}, {"CardOpenFile", 87},
    {"CardOrderLinks", 94}, {"CardSaveFile", 88}, {"CardSaveFileAs", 89}, {"CardSelectItem", 91},
    {"CardToggleLinkPanel", 93}, {"CardQuit", 80}, {"CardDelete", 84},
    {"DiagramAddAnnotation", 230}, {"DiagramAddControl", 204}, {"DiagramApplyDefinition", 250},
    {"DiagramBrowse", 237}, {"DiagramChangeFont", 210}, {"DiagramClearAll", 206}, {"DiagramCopy", 235},
    {"DiagramCopyDiagram", 214}, {"DiagramCopySelection", 211}, {"DiagramCopyToClipboard", 220},
    {"DiagramCut", 234}, {"DiagramDeleteAnnotation", 231}, {"DiagramDeleteControl", 205},
    {"DiagramDeselectAll", 201}, {"DiagramDuplicateSelection", 232}, {"DiagramEditOptions", 213},
    {"DiagramFormatGraph", 226}, {"DiagramFormatText", 207}, {"DiagramFormatTree", 225}, {"DiagramGotoRoot", 249},
    {"DiagramHelp", 223}, {"DiagramHorizontalAlign", 219}, {"DiagramHorizontalAlignTop", 253},
    {"DiagramHorizontalAlignBottom", 254}, {"DiagramNewExpansion", 208}, {"DiagramPaste", 233},
    {"DiagramPrint", 238}, {"DiagramPrintAll", 217}, {"DiagramPrintEPS", 212}, {"DiagramPrintPreview", 239},
    {"DiagramRefresh", 215}, {"DiagramSaveBitmap", 227}, {"DiagramSaveMetafile", 228}, {"DiagramSelectAll", 209},
    {"DiagramStraighten", 221}, {"DiagramToBack", 222}, {"DiagramToFront", 236}, {"DiagramTogglePalette", 229},
    {"DiagramToggleToolbar", 224}, {"DiagramVerticalAlign", 218}, {"DiagramVerticalAlignLeft", 251},
    {"DiagramVerticalAlignRight", 252}, {"DiagramZoom30", 241}, {"DiagramZoom40", 242}, {"DiagramZoom50", 243},
    {"DiagramZoom60", 244}, {"DiagramZoom70", 245}, {"DiagramZoom80", 246}, {"DiagramZoom90", 247},
    {"DiagramZoom100", 248},
    {"HypertextClearAllBlocks", 403}, {"HypertextClearBlock", 401}, {"HypertextClearSelection", 402},
    {"HypertextDeleteLinks", 404}, {"HypertextEditOptions", 405}, {"HypertextHelp", 406},
    {"HypertextNextSection", 407}, {"HypertextPreviousSection", 408}, {"HypertextRunEditor", 400},
    {"HypertextTop", 409},
    {"TextCopy", 552}, {"TextCut", 554}, {"TextHelp", 551}, {"TextPaste", 553}, {"TextRunEditor", 550},
};
// Derived from the table, so adding an entry needs no change here.
const int CardCommandCount = (int)(sizeof CardCommandTable / sizeof CardCommandTable[0]);

int CommandNameToId(const char* name)
{
    if (!name)
        return 0;
    for (int i = 0; i < CardCommandCount; i++)
        if (strcmp(CardCommandTable[i].name, name) == 0)
            return CardCommandTable[i].id;
    return 0;
}

const char* CommandIdToName(int commandId)
{
    for (int i = 0; i < CardCommandCount; i++)
        if (CardCommandTable[i].id == commandId)
            return CardCommandTable[i].name;
    return nullptr;
}

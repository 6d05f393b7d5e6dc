/*
 * Carries the behaviour that cards of typed, linkable blocks have in common; what differs comes
 * from a vkBlockCardKind or from virtual methods. Loading adopts the frame's window, locates the
 * file and lets the kind read it, and MatchBlockItems brings the link anchors into step with the
 * blocks. Saving ends in SaveText, whether it starts from a menu command, from closing or from a
 * question built on Edits. The type name in blockType is set through SetBlockType, both when a
 * card is created and when its index clause is read.
 */
#include "app/cards/BlockCard.h"

// The controls' headers come before the engine's (through the event tables), whose macros clash
// with their names.
#include "controls/qzTextDialogs.h"

#include "app/cards/ItemSelection.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cmath>
#include <string>

// ---- Items ----

void vkBlockItem::WritePrologAttributes(PrologTerm* clause)
{
    vkItem::WritePrologAttributes(clause);
    clause->AddAttributeValue("block_id", blockId);
}

void vkBlockItem::ReadPrologAttributes(PrologTerm* clause)
{
    vkItem::ReadPrologAttributes(clause);
    clause->GetAttributeValue("block_id", blockId);
}

// ---- The card ----

vkBlockCard::vkBlockCard(const vkBlockCardKind& kind) : blockKind(kind), blockType(nullptr), scale(1.0f) {}

// NameBlockType replaces this text through ReplaceOwnedText, so the card owns it; delete[] accepts
// the null of a card without a type.
vkBlockCard::~vkBlockCard() { delete[] blockType; }

int vkBlockCard::OnCreate()
{
    // Read through a pointer to the pending type, so what counts is the choice at the moment of
    // creation. It may be null; NameBlockType then settles on the default type or none.
    SetBlockType(*blockKind.pendingType);
    return 1;
}

void vkBlockCard::GotoItem(vkItem* item, int iconic)
{
    // The base class brings the frame forward before the block is shown in it. An item that is not
    // of this kind, such as null, gets no further than that.
    vkCard::GotoItem(item, iconic);
    vkBlockItem* block = AsBlockItem(item);
    if (block && GetCanvas())
        ShowBlock(block->blockId);
}

vkTypeDefinition* vkBlockCard::NameBlockType(const char* name, qzClassRecord* definitionClass)
{
    // With a null name, a kind with defaultForNone set takes defaultType, and other kinds end with
    // blockType null and no definition. An empty string is not null and would be kept as a name,
    // which is why ReadPrologAttributes replaces it beforehand.
    ReplaceOwnedText(blockType, name ? name : blockKind.defaultForNone ? blockKind.defaultType : nullptr);
    return blockType ? GlobalDefinitionList.FindDefinition(blockType, definitionClass) : nullptr;
}

const char* vkBlockCard::GetHandlerTypeName() { return blockType ? blockType : blockKind.handlerType; }

qzIcon* vkBlockCard::CreateIcon() { return new qzIcon("text", qzBITMAP_TYPE_ICO_RESOURCE | 1); }

int vkBlockCard::ConfirmDelete(int force)
{
    if (force)
        return 1;
    return qzMessageBox(blockKind.deleteQuestion, "Message", qzOK | qzCANCEL, DialogParent()) == qzOK;
}

vkBlockItem* vkBlockCard::AsBlockItem(qzObject* object) const
{
    // The object must be null or a vkItem, since the first cast is unchecked. Only when kind code
    // and type name both agree is it treated as a vkBlockItem, whose blockId other items lack.
    vkItem* item = (vkItem*)object;
    return item && item->kindCode == blockKind.itemKind && item->HasType(blockKind.itemType) ? (vkBlockItem*)item
                                                                                             : nullptr;
}

vkBlockItem* vkBlockCard::FindBlockItem(long blockId)
{
    for (qzNode* node = items->First(); node; node = node->Next())
        if (vkBlockItem* item = AsBlockItem(node->Data()))
            if (item->blockId == blockId)
                return item;
    return nullptr;
}

// Leaves IndexModified alone; ItemForBlock sets the flag itself when it had to make an item.
vkBlockItem* vkBlockCard::MakeBlockItem(long blockId)
{
    vkBlockItem* item = AsBlockItem(CreateItemByTypeName(blockKind.itemType));
    if (!item)
        return nullptr;
    item->card = this;
    item->SetId(qzNewId());
    item->blockId = blockId;
    AddItem(item);
    return item;
}

vkBlockItem* vkBlockCard::ItemForBlock(long blockId)
{
    if (vkBlockItem* item = FindBlockItem(blockId))
        return item;
    vkBlockItem* item = MakeBlockItem(blockId);
    if (item)
        IndexModified = TRUE;
    return item;
}

int vkBlockCard::DeleteBlockItem(long blockId)
{
    vkBlockItem* item = GetCanvas() ? FindBlockItem(blockId) : nullptr;
    // A 0 from here does not mean that nothing changed: links ahead of the first undeletable one
    // are already gone.
    if (!item || !DeleteUserLinksOfItem(this, item))
        return 0;
    // Must come before DeleteItem, because the kind's window is handed the item and may still read
    // its block id.
    BlockItemGoing(item);
    DeleteItem(item);
    IndexModified = TRUE;
    SetModified(TRUE);
    return 1;
}

// Example: with items for blocks 1, 2 and 3, and a file with blocks 2 and 4 in both collections,
// an item for 4 is made, those of 1 and 3 are dropped, and byBlock ends with 2 and 4. The kept set
// should contain the ordered ids, or an item made here is dropped again at once.
void vkBlockCard::MatchBlockItems(const std::vector<long>& ordered, const std::unordered_set<long>& kept,
                                  std::unordered_map<long, vkBlockItem*>& byBlock)
{
    // The items are found through an index made once, so that a load grows with the blocks.
    byBlock.clear();
    // emplace keeps the first item of a block, the same one FindBlockItem would return. A second
    // item for a kept block stays on the card but is not in the map.
    for (qzNode* node = items->First(); node; node = node->Next())
        if (vkBlockItem* item = AsBlockItem(node->Data()))
            byBlock.emplace(item->blockId, item);
    for (long id : ordered)
        if (!byBlock.count(id))
            if (vkBlockItem* item = MakeBlockItem(id))
                byBlock.emplace(id, item);
    DropItemsExcept(this, [&](vkItem* item) {
        vkBlockItem* block = AsBlockItem(item);
        if (block && kept.count(block->blockId))
            return true;
        // The item is deleted after this predicate returns false, so its map entry must go or it
        // would dangle. Comparing the pointers keeps an entry that belongs to another item of the
        // same block.
        if (block && byBlock.count(block->blockId) && byBlock[block->blockId] == block)
            byBlock.erase(block->blockId);
        return false;
    });
}

// ---- The file ----

int vkBlockCard::LoadFile(int)
{
    AdoptWindow();
    // LocateFile reports a missing file itself and replaces fileName with the path it found, so
    // ReadFile works on a located file. The result is 1 even when nothing was read.
    if (LocateFile(blockKind.fileKind) && GetCanvas())
        ReadFile();
    return 1;
}

int vkBlockCard::CloseFile()
{
    // Edits whose save did not happen stay in the window.
    if (!SaveOrDiscardEdits(this, Edits()))
        return 0;
    if (GetCanvas())
        EmptyWindow();
    return 1;
}

int vkBlockCard::SaveAsked()
{
    if (!fileName) {
        // A cancelled selector leaves the card without a file and returns 0, which AskAndSaveEdits
        // treats like Cancel.
        if (!ChooseFile(blockKind.saveToPrompt, blockKind.extension, blockKind.wildcard, TRUE, TRUE))
            return 0;
        IndexModified = TRUE;
    }
    return SaveText();
}

Bool vkBlockCard::FileCommand(int commandId)
{
    // 88 and 89 are the ids AppendFileMenuHead gives to Save File and Save As. TRUE says the
    // command was handled, not that a file was written.
    switch (commandId) {
    case 88:
        if (fileName) {
            SaveText();
        } else if (ChooseFile(blockKind.saveToPrompt, blockKind.extension, blockKind.wildcard, TRUE, TRUE)) {
            IndexModified = TRUE;
            SaveText();
        }
        return TRUE;
    case 89:
        // Cancelled, nothing is written.
        if (ChooseFile(blockKind.saveAsPrompt, blockKind.extension, blockKind.wildcard, TRUE, TRUE)) {
            IndexModified = TRUE;
            SaveText();
        }
        return TRUE;
    default:
        return FALSE;
    }
}

vkCardEdits vkBlockCard::Edits()
{
    // The three callbacks hold a bare pointer to the card, so the returned value must not be kept
    // longer than the card lives.
    return {[this] { return WindowModified() != 0; }, [this] { return SaveAsked(); }, [this] { DiscardEdits(); }};
}

int vkBlockCard::OnClose()
{
    // Quit sets saveMode for the length of one close: 2 drops the edits without a question, 1
    // saves them. Mode 1 on a card without a file falls through to the question below.
    if (saveMode == 2 || !WindowModified())
        return 1;
    if (saveMode == 1 && fileName)
        return SaveText();
    if (frame) {
        frame->Iconize(FALSE);
        frame->Show(TRUE);
    }
    return AskAndSaveEdits(this, Edits(), blockKind.closeQuestion, blockKind.closeCaption, FALSE);
}

int vkBlockCard::SaveIfModified(int force)
{
    if (saveMode == 2 || !WindowModified())
        return 1;
    if (saveMode == 1 && fileName)
        return SaveText();
    Display(nullptr, FALSE, -1, -1, -1, -1, nullptr);
    return AskAndSaveEdits(this, Edits(), "Save edits (Yes), Discard edits (No)", "Message", force);
}

void vkBlockCard::RunEditor()
{
    RunEditorOnCard(
        this, Edits(),
        [this] {
            if (!ChooseFile(blockKind.openPrompt, blockKind.extension, blockKind.wildcard, FALSE, FALSE))
                return false;
            // ChooseFile has changed the card's file name, which the index records.
            IndexModified = TRUE;
            return true;
        },
        [this](const std::string&) { LoadFile(0); });
}

// ---- Commands ----

void vkBlockCard::OnMenuCommand(int commandId)
{
    int value = 0;
    // Only STYLE entries are taken here. A CUSTOM entry falls through to vkCard::OnMenuCommand,
    // which looks the id up again.
    if (menuIds.Lookup(commandId, &value) == vkTypeMenuIds::STYLE) {
        ApplyStyleEntry(value);
        return;
    }
    if (FileCommand(commandId) || KindCommand(commandId))
        return;
    if (commandId == blockKind.runEditorId)
        RunEditor();
    else if (commandId == blockKind.helpId)
        ShowHelpKeyword(blockKind.helpKeyword);
    else
        vkCard::OnMenuCommand(commandId);
}

qzMenuBar* vkBlockCard::CreateMenuBar()
{
    // Emptied before the menus are built again, so that a later lookup in OnMenuCommand finds the
    // entries of this bar and not of an earlier one.
    menuIds.Clear();

    qzMenu* file = new qzMenu;
    AppendFileMenuHead(file);
    AppendFileEntries(file);
    AppendFileMenuEnd(file);

    qzMenuBar* bar = new qzMenuBar;
    bar->Append(file, "&File");
    AppendMenus(bar);
    AppendCustomMenu(bar, HeldDefinition());
    bar->Append(CreateHyperlinksMenu(), "&Hyperlinks");
    bar->Append(CreateHelpMenu(blockKind.helpId, blockKind.helpEntry), "&Help");
    return bar;
}

// ---- Index clause ----

void vkBlockCard::WritePrologAttributes(PrologTerm* clause)
{
    vkCard::WritePrologAttributes(clause);
    clause->AddAttributeValue("scale", scale);
    if (blockType || blockKind.defaultForNone)
        clause->AddAttributeValueString(blockKind.typeAttribute, blockType ? blockType : blockKind.defaultType);
}

void vkBlockCard::ReadPrologAttributes(PrologTerm* clause)
{
    vkCard::ReadPrologAttributes(clause);
    // Starting from the present scale keeps it when the clause has none. Zero, negative, infinite
    // and NaN values fail the test and change nothing.
    float read = scale;
    clause->GetAttributeValue("scale", read);
    if (std::isfinite(read) && read > 0)
        scale = read;
    char* type = nullptr;
    clause->GetAttributeValue(blockKind.typeAttribute, type);
    // A missing or empty type becomes the kind's default here, even when defaultForNone is false.
    // The text read is this method's to free afterwards.
    SetBlockType(type && *type ? type : blockKind.defaultType);
    delete[] type;
}

// ---- The windows' block actions ----

int AskBlockAction(vkCard* card, qzCanvasDC* context, float x, float y, const char* fourth)
{
    // The point in device units, plus the frame's place on the screen.
    int frameX = 0, frameY = 0;
    if (card->GetFrame())
        card->GetFrame()->GetPosition(&frameX, &frameY);
    // Without a context the coordinates are taken as device units and truncated. A frame at (100,
    // 50) and a device point (20, 30) put the menu at (120, 80).
    int deviceX = context ? context->LogicalToDeviceX(x) : (int)x;
    int deviceY = context ? context->LogicalToDeviceY(y) : (int)y;
    char* actions[] = {(char*)"Link block to selection", (char*)"Link new card", (char*)"Unlink block",
                       (char*)fourth};
    // Indices 0 to 2 match the cases of RunBlockLinkAction; 3 is the kind's own action.
    return qzGetSingleChoiceIndex("Pick a block action", "Menu", 4, actions, card->DialogParent(), frameX + deviceX,
                                  frameY + deviceY, FALSE, 200, 150);
}

void FollowLinkUnderWaitCursor(qzWindow* window, vkItem* item)
{
    qzBeginBusyCursor(StockWaitCursor);
    qzCursor* previous = window->SetCursor(StockWaitCursor);
    FollowLinkFromItem(item);
    // The link may have led to a card shown in this very frame, whose window this no longer is.
    window->SetCursor(previous);
    qzEndBusyCursor();
}

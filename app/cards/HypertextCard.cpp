/*
 * Shows a hypertext file in a card's window and pairs its blocks with items, so that links can
 * start and end at a block. Loading matches the file's blocks with the card's items, then links
 * items as the file's index says. Clicks find the item by block id, then follow a link or run a
 * block action. Card and window reach each other through Window() and Card(). Script handlers and
 * dialogs can delete a card in the middle of a click, hence the checks made after them.
 */
#include "app/cards/HypertextCard.h"

// The controls' headers come before the engine's (through the event tables), whose macros clash
// with their names.
#include "controls/qzText.h"
#include "controls/qzTextDialogs.h"

#include "app/cards/AppMessages.h"
#include "app/cards/CardFrame.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/HelpForm.h"
#include "app/cards/HypertextDefinition.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzHelp.h"
#include "foundation/qzPathList.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptObjectTable.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkHyperTextCard, vkCard)
QZ_IMPLEMENT_DYNAMIC_CLASS(vkHyperTextItem, vkItem)

namespace {

const char* const hypertextItemType = "Hypertext item";
const char* const defaultType = "Default hypertext";

// The values fill the fields of vkBlockCardKind by position alone, and many neighbours are plain
// texts, so a swapped pair would compile unnoticed. PendingHypertextType goes in by address, so a
// reader of the table gets its value at that moment, not the one at start-up.
const vkBlockCardKind hypertextKind = {vkKIND_HYPERTEXT_ITEM,
                                       hypertextItemType,
                                       "Hypertext",
                                       "hyp",
                                       "*.hyp",
                                       "Select a hypertext file to save to",
                                       "Select a hypertext file to save to",
                                       "Select a hypertext file to open",
                                       "Delete hypertext card?",
                                       "Save hypertext edits (Yes), discard edits (No)?",
                                       "Hypertext card",
                                       "hypertext_type",
                                       defaultType,
                                       TRUE,
                                       "Hypertext card",
                                       &PendingHypertextType,
                                       vkHT_RUN_EDITOR,
                                       vkHT_HELP,
                                       "&Help On Hypertext Cards",
                                       "Hypertext cards"};

// Whether the item has a link of its own to the other item.
bool LinksTo(vkItem* from, vkItem* to)
{
    for (qzNode* node = from->GetLinks()->First(); node; node = node->Next()) {
        vkLink* link = (vkLink*)node->Data();
        // Both ends are compared: a link from B to A met in A's list does not count as a link from
        // A to B.
        if (link->GetFromItem() == from && link->GetToItem() == to)
            return true;
    }
    return false;
}

// The view kept across a change of the blocks.
struct KeptView {
    qzHyperTextWindow* window;
    explicit KeptView(qzHyperTextWindow* w) : window(w)
    {
        // The position is taken at construction; the destructor does the rest when the scope ends,
        // after a return or break too. With a null window the guard does nothing.
        if (window)
            window->SaveViewPosition();
    }
    ~KeptView()
    {
        // Runs once the changes in the scope are done, so one computation of the styles covers
        // them all, however many blocks were touched.
        if (window) {
            window->ComputeChunkStyles();
            window->RestoreViewPosition();
        }
    }
    // A copy would run the destructor a second time for the same window.
    KeptView(const KeptView&) = delete;
    KeptView& operator=(const KeptView&) = delete;
};

// A scale typed by the user: a number above zero, nothing else after it but blanks.
bool ReadScale(const char* text, float* out)
{
    if (!text)
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an ERANGE left from
    // earlier would refuse a good number.
    errno = 0;
    double value = strtod(text, &end);
    // end equals text when no number was found, as in "" or "abc". strtod also accepts "inf" and
    // "nan", which isfinite turns away. So "1.5" passes, while "0", "-2" and "1001" do not.
    if (end == text || errno == ERANGE || !std::isfinite(value) || value <= 0 || value > 1000)
        return false;
    while (*end == ' ' || *end == '\t')
        end++;
    // "1.5" followed by blanks reaches the end and gives 1.5; "1.5x" stops at the x and is
    // refused, with *out left as it was.
    if (*end)
        return false;
    *out = (float)value;
    return true;
}

}  // namespace

// The first call initialises the static and later calls return the same pointer, so cards drawing
// with the defaults share one set of entries.
qzHyperTextMapping* DefaultHypertextMapping()
{
    // Made with the first hypertext card and kept for the run: windows of any card may draw with it.
    static qzHyperTextMapping* shared = DefaultHypertextBlockTypes();
    return shared;
}

// ---- Items ----

vkHyperTextItem::vkHyperTextItem() { kindCode = vkKIND_HYPERTEXT_ITEM; }

// ---- The window ----

vkHyperTextCardWindow::vkHyperTextCardWindow(qzWindow* parent, vkHyperTextCard* owner)
    : vkBlockCardWindow(owner, parent)
{
    SetEditable(EditLevel >= 2);
}

namespace {

// "BlockLeftClick" or "BlockRightClick" of the card's type; TRUE when its handler vetoed.
Bool BlockEventVetoed(vkHyperTextCard* card, const char* event, int ch, int line, int blockId, int keys)
{
    // The type's name is the event class, so without a definition no event is raised and the click
    // goes on.
    if (!card || !card->GetDefinition())
        return FALSE;
    const char* eventClass = card->GetDefinition()->GetName();
    return RaiseScriptEvent(eventClass, event, "%ld %ld %ld %ld %d %d", card->GetId(), (long)blockId, (long)ch,
                            (long)line, (keys & qzHT_KEY_SHIFT) ? 1 : 0, (keys & qzHT_KEY_CONTROL) ? 1 : 0) &&
           ScriptAnswerIs(0);
}

}  // namespace

void vkHyperTextCardWindow::OnBlockLeftClick(float x, float y, int ch, int line, int blockId, int keys)
{
    vkHyperTextCard* owner = Card();
    // A handler that deleted the card ends the click: the window outlives the card until its
    // frame goes.
    if (BlockEventVetoed(owner, "BlockLeftClick", ch, line, blockId, keys) || Card() != owner)
        return;
    // Tested after the veto but before the item is looked up, so a block without an item can be
    // toggled too.
    if (keys & qzHT_KEY_SHIFT) {
        qzHyperTextWindow::OnBlockLeftClick(x, y, ch, line, blockId, keys);
        return;
    }
    vkHyperTextItem* item = blockId >= 0 && owner ? owner->FindItemByBlock(blockId) : nullptr;
    if (item)
        FollowLinkUnderWaitCursor(this, item);
}

void vkHyperTextCardWindow::OnBlockRightClick(float x, float y, int ch, int line, int blockId, int keys)
{
    vkHyperTextCard* owner = Card();
    // Card() is asked after the handler has run, so a card deleted by it is noticed; owner is only
    // compared there, not dereferenced.
    if (BlockEventVetoed(owner, "BlockRightClick", ch, line, blockId, keys) || Card() != owner)
        return;
    vkHyperTextItem* item = owner && blockId >= 0 ? owner->FindItemByBlock(blockId) : nullptr;
    if (!item)
        return;
    int scrollX = 0, scrollY = 0;
    ViewStart(&scrollX, &scrollY);
    // Subtracting the scroll offset turns a position in the text into one in the visible area:
    // with scrollY at 4, y drops by 4 scroll units.
    int chosen = AskBlockAction(owner, GetDC(), x - scrollX * qzHT_SCROLL_UNIT, y - scrollY * qzHT_SCROLL_UNIT,
                                "Clear block");
    // The card and its item may have gone while the box was up.
    if (!CardList.Member(owner) || owner->FindItemByBlock(blockId) != item)
        return;
    // Answer 3 is the "Clear block" entry labelled in the call above. The guard lives in these
    // braces, so the view is restored right after the block is cleared.
    if (chosen == 3) {
        KeptView view(this);
        owner->ClearBlock(blockId);
    } else {
        // The lambda repeats the test above, so it can be asked again after further dialogs. It
        // captures locals by reference and must not be kept beyond this call.
        RunBlockLinkAction(owner, item, chosen, [&] {
            return CardList.Member(owner) && owner->FindItemByBlock(blockId) == item;
        });
    }
}

void vkHyperTextCardWindow::OnSelectBlock(int id, Bool selected)
{
    vkHyperTextCard* owner = Card();
    vkHyperTextItem* item = owner ? owner->FindItemByBlock(id) : nullptr;
    // A block without an item has nothing to add to or take from the item selection.
    if (!item)
        return;
    if (selected)
        SelectItem(item);
    else
        DeselectItem(item);
}

void vkHyperTextCardWindow::OnTranslate(int event, int blockType, int blockId)
{
    if (vkHyperTextCard* owner = Card())
        owner->CallTranslateFunction(event, blockType, blockId);
}

// ---- The card ----

vkHyperTextCard::vkHyperTextCard()
    : vkBlockCardOf(hypertextKind, DefaultHypertextMapping), translateFunction(nullptr), currentLine(0),
      currentChar(0)
{
    kindCode = vkKIND_HYPERTEXT_CARD;
    // Block type 7 gets the id 450 + 7 = 457; type 60 falls outside 450 to 499 and takes an id
    // from 1000 up.
    menuIds = vkTypeMenuIds(vkHT_STYLE_FIRST, vkHT_STYLE_LAST, vkHT_CUSTOM_FIRST, vkHT_CUSTOM_LAST, vkHT_MORE_IDS);
    SetTitle("A hypertext card");
}

vkHyperTextCard::~vkHyperTextCard() { delete[] translateFunction; }

void vkHyperTextCard::ShowBlockTypes(vkHyperTextCardWindow* window) { window->SetMapping(blockTypes); }

void vkHyperTextCard::FitWindow(vkHyperTextCardWindow* window)
{
    // Brings a window in line with the card, so a scale set while no window was open takes effect
    // here.
    window->SetMapping(blockTypes);
    if (qzCanvasDC* context = window->GetDC())
        context->SetUserScale(scale, scale);
}

// Needs an open window, as Window() is used untested.
void vkHyperTextCard::ShowBlock(long blockId) { Window()->DisplayBlock((int)blockId); }

// ---- Items of the blocks ----

vkHyperTextItem* vkHyperTextCard::FindItemById(long itemId)
{
    for (qzNode* node = items->First(); node; node = node->Next())
        if (vkBlockItem* item = AsBlockItem(node->Data()))
            if (item->GetId() == itemId)
                return (vkHyperTextItem*)item;
    return nullptr;
}

void vkHyperTextCard::BlockItemGoing(vkBlockItem* item)
{
    if (vkHyperTextCardWindow* window = Window())
        window->ClearBlock((int)item->blockId);
}

// ---- The file ----

void vkHyperTextCard::ReadFile()
{
    // The steps build on each other: load the blocks, match them with items, then link the items.
    // The window must be open, as it is not tested.
    vkHyperTextCardWindow* window = Window();
    // Without the file's blocks every item would look orphaned: nothing is changed.
    bool read = window->LoadFile(fileName) != 0;
    // Recorded before the early return, so a failed load is known when SaveText asks whether it
    // may write over the file.
    SetFileRead(read);
    if (!read) {
        ReportError(qzString("Hypertext file %s could not be read!", fileName));
        return;
    }
    window->DisplayFirstSection();

    // The vector keeps the order in which the window reports the blocks; the set answers quickly
    // whether a block exists.
    std::vector<long> ordered;
    std::unordered_set<long> blocks;
    for (int id = window->GetFirstBlock(); id != -1; id = window->GetNextBlock()) {
        ordered.push_back(id);
        blocks.insert(id);
    }
    std::unordered_map<long, vkBlockItem*> byBlock;
    MatchBlockItems(ordered, blocks, byBlock);

    window->indexTable.BeginFind();
    while (qzNode* node = window->indexTable.Next()) {
        HypertextItem* entry = (HypertextItem*)node->Data();
        // An entry leads from the block in its key to the block in targetId: key 3 with target 8
        // links the item of block 3 to that of block 8. It is skipped when either block has no
        // item.
        auto source = byBlock.find((long)node->key.integer);
        auto target = entry ? byBlock.find((long)entry->targetId) : byBlock.end();
        // The index section is read at every load: a link made before is not made again.
        if (source != byBlock.end() && target != byBlock.end() && !LinksTo(source->second, target->second))
            source->second->LinkToItem(target->second);
    }
}

int vkHyperTextCard::SaveText()
{
    vkHyperTextCardWindow* window = Window();
    // The 0 returned here reaches the caller of CloseFile as Cancel, so a refused or failed save
    // keeps the card open.
    if (!fileName || !window || RefuseSaveOverUnread())
        return 0;
    if (!window->SaveFile(fileName)) {
        ReportError(qzString("Hypertext file %s could not be written!", fileName), DialogParent());
        return 0;
    }
    return 1;
}

void vkHyperTextCard::DiscardEdits()
{
    if (vkHyperTextCardWindow* window = Window())
        window->ClearModified();
}

int vkHyperTextCard::CloseFile()
{
    // Comes first, so a card set to discard is neither saved nor asked about, even when modified.
    if (saveMode == 2)
        return 2;
    // An unmodified window, or a card without a file name, goes on to the general closing below
    // even in save mode 1.
    if (WindowModified() && saveMode == 1 && fileName)
        return SaveText();
    return vkBlockCard::CloseFile();
}

void vkHyperTextCard::EmptyWindow()
{
    // The index is emptied along with the text because ReadFile makes links from whatever entries
    // the table holds. Needs an open window.
    vkHyperTextCardWindow* window = Window();
    window->ClearText();
    window->ClearIndex();
    window->Clear();
}

// ---- Options ----

void vkHyperTextCard::SetScale(float newScale)
{
    // Stored before the window is tested, so that without one FitWindow can still apply it later.
    scale = newScale;
    vkHyperTextCardWindow* window = Window();
    if (!window)
        return;
    if (qzCanvasDC* context = window->GetDC())
        context->SetUserScale(scale, scale);
    window->Redraw();
}

int vkHyperTextCard::EditOptions()
{
    vkOptionsDialog* dialog = new vkOptionsDialog(DialogParent(), "Hypertext Options");
    char shown[64];
    snprintf(shown, sizeof shown, "%.2f", scale);
    qzText* field = new qzText(dialog, nullptr, "Scale: ", shown, -1, -1, 100, -1, 0, "scale");
    dialog->Fit();
    dialog->Show(TRUE);
    Bool accepted = dialog->accepted;
    // Copied before the dialog is deleted, since the field and its text go with it.
    std::string typed = field->GetValue() ? field->GetValue() : "";
    delete dialog;
    if (!accepted)
        return 0;
    float chosen = scale;
    // Invalid input changes nothing and returns 0, just as Cancel does.
    if (!ReadScale(typed.c_str(), &chosen)) {
        ReportError(qzString("The scale must be a number above 0, not \"%s\".", typed.c_str()), DialogParent());
        return 0;
    }
    // An unchanged scale is spared the redraw, but OK still marks the card and the index as
    // modified.
    if (chosen != scale)
        SetScale(chosen);
    SetModified(TRUE);
    // The scale is kept in the index.
    IndexModified = TRUE;
    return 1;
}

// ---- Translation ----

void vkHyperTextCard::SetTranslateFunction(const char* name) { ReplaceOwnedText(translateFunction, name); }

void vkHyperTextCard::CallTranslateFunction(int event, int blockType, int blockId)
{
    if (!translateFunction)
        return;
    // The name is cut at 400 characters; four numbers of at most 20 characters, their blanks and
    // the brackets add 86, so the command fits. A function named shade, called for card 12, event
    // 1, type 3 and block 40, gives "(shade 12 1 3 40)".
    char command[600];
    snprintf(command, sizeof command, "(%.400s %ld %ld %ld %ld)", translateFunction, id, (long)event, (long)blockType,
             (long)blockId);
    EvaluateScriptCommand(command);
}

// ---- Commands ----

void vkHyperTextCard::ApplyStyleEntry(int type)
{
    vkHyperTextCardWindow* window = Window();
    if (!window)
        return;
    // The ids are gathered first because SelectBlock below changes the selection that
    // GetNextSelection walks through.
    std::vector<int> selected;
    for (int id = window->GetFirstSelection(); id != -1; id = window->GetNextSelection())
        selected.push_back(id);
    KeptView view(window);
    for (int id : selected) {
        window->SetBlockType(id, type);
        ItemForBlock(id);
        window->SelectBlock(id, FALSE);
    }
}

bool vkHyperTextCard::KindCommand(int commandId)
{
    vkHyperTextCardWindow* window = Window();
    // True means the command belongs to this card, even when nothing was done for want of a
    // window; false leaves the id to the caller.
    switch (commandId) {
    case vkHT_CLEAR_BLOCK: {
        if (!window)
            return true;
        std::vector<int> selected;
        for (int block = window->GetFirstSelection(); block != -1; block = window->GetNextSelection())
            selected.push_back(block);
        for (int block : selected)
            ClearBlock(block);
        KeptView view(window);
        return true;
    }
    case vkHT_CLEAR_SELECTION: {
        if (!window)
            return true;
        KeptView view(window);
        std::vector<int> selected;
        for (int block = window->GetFirstSelection(); block != -1; block = window->GetNextSelection())
            selected.push_back(block);
        for (int block : selected)
            window->SelectBlock(block, FALSE);
        return true;
    }
    case vkHT_CLEAR_ALL_BLOCKS: {
        if (!window || qzMessageBox("Clear all blocks?", "Warning", qzOK | qzCANCEL, DialogParent()) != qzOK)
            return true;
        KeptView view(window);
        // Each round asks for the first block again, since the one before it has just been
        // removed. A block that cannot be cleared would come up for ever, so the loop stops there
        // and the remaining blocks stay.
        for (int block = window->GetFirstBlock(); block != -1; block = window->GetFirstBlock()) {
            // ClearBlock of the card takes links, markup and item together; a block without an
            // item has only markup, which the window removes.
            if (FindItemByBlock(block)) {
                if (!ClearBlock(block))
                    break;
            } else if (!window->ClearBlock(block)) {
                break;
            }
        }
        return true;
    }
    case vkHT_OPTIONS:
        EditOptions();
        return true;
    case vkHT_NEXT_SECTION:
        if (window)
            window->NextSection();
        return true;
    case vkHT_PREVIOUS_SECTION:
        if (window)
            window->PreviousSection();
        return true;
    case vkHT_TOP:
        if (window)
            window->DisplayFirstSection();
        return true;
    default:
        return false;
    }
}

void vkHyperTextCard::AppendFileEntries(qzMenu* file) { file->Append(vkHT_OPTIONS, "&Options..."); }

void vkHyperTextCard::AppendMenus(qzMenuBar* bar)
{
    qzMenu* go = new qzMenu;
    go->Append(vkHT_NEXT_SECTION, "&Next Section");
    go->Append(vkHT_PREVIOUS_SECTION, "&Previous Section");
    go->AppendSeparator();
    go->Append(vkHT_TOP, "&Top");
    bar->Append(go, "&Goto");
    // The window can be edited from level 2, but these menus need level 3; below that the bar gets
    // only Goto here.
    if (EditLevel <= 2)
        return;

    qzMenu* edit = new qzMenu;
    edit->Append(vkHT_RUN_EDITOR, "&Run Editor");
    edit->AppendSeparator();
    edit->Append(vkHT_CLEAR_SELECTION, "Clear &Selection");
    edit->Append(vkHT_CLEAR_BLOCK, "Clear &Block");
    edit->Append(vkHT_CLEAR_ALL_BLOCKS, "Clear &All Blocks");
    bar->Append(edit, "&Edit");

    qzMenu* style = new qzMenu;
    // Without block types the loop does not run and the Style menu stays empty.
    for (qzNode* node = blockTypes ? blockTypes->First() : nullptr; node; node = node->Next()) {
        qzHTMappingStructure* entry = (qzHTMappingStructure*)node->Data();
        // Entries without a name have nothing to show, and the reserved one is not offered as a
        // style.
        if (!entry->name || strcmp(entry->name, qzRESERVED_BLOCK_NAME) == 0)
            continue;
        menuIds.AppendStyleEntry(style, entry->blockType, entry->name);
    }
    bar->Append(style, "&Style");
}

void InstallHypertextCardMakers()
{
    // The class is checked before the cast, so null or a card of another kind gives null.
    HypertextCardDefinitionHook = [](vkCard* card) -> vkTypeDefinition* {
        return card && card->IsKindOf(QZ_CLASSINFO(vkHyperTextCard)) ? ((vkHyperTextCard*)card)->GetDefinition()
                                                                      : nullptr;
    };
    // The makers set the type name after construction because the constructors take no arguments;
    // the new object is handed to the caller.
    KindMakers.hypertextCard = [](const char* type) -> qzObject* {
        vkHyperTextCard* card = new vkHyperTextCard;
        card->SetTypeName(type);
        return card;
    };
    KindMakers.hypertextItem = [](const char* type) -> qzObject* {
        vkHyperTextItem* item = new vkHyperTextItem;
        item->SetTypeName(type);
        return item;
    };
}

/*
 * Implements the media card: a card whose rich text lives in a file, with marked blocks that can
 * be tied to items carrying links. Reading the file matches its blocks with the card's items, and
 * clicks in the window go from block id to item to link or action menu. Menu commands arrive at
 * KindCommand, which tries editing, then styling, then the card's own commands. Script handlers
 * and dialogs can close the card or its window while they run, so code that continues after one
 * looks the window, block or item up again.
 */
#include "app/cards/MediaCard.h"

// The controls' headers come before the engine's (through the event tables), whose macros clash
// with their names.
#include "controls/qzTextDialogs.h"

#include "app/cards/CardFrame.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/HelpForm.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/MediaDefinition.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzPathList.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ScriptObjectTable.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkMediaCard, vkCard)

namespace {

const char* const defaultType = "Default media";

// The entries are matched to the fields of vkBlockCardKind by position alone, so a new or moved
// field there needs the same change here. The constructor hands this description to the shared
// block card code, which is how the texts, the file pattern and the two command ids reach it.
const vkBlockCardKind mediaKind = {vkKIND_MEDIA_ITEM,
                                   "Media item",
                                   "Media",
                                   "med",
                                   "*.med",
                                   "Select a media file to save to",
                                   "Select a text file to save to",
                                   "Select a media file to open",
                                   "Delete media card?",
                                   "Save media edits (Yes), discard edits (No)?",
                                   "Media card",
                                   "media_type",
                                   defaultType,
                                   FALSE,
                                   "Media card",
                                   &PendingMediaType,
                                   vkMED_RUN_EDITOR,
                                   vkMED_HELP,
                                   "&Help On Media Cards",
                                   "Media cards"};

// A point size typed by the user: a whole number from 3 to 99, blanks around it allowed.
bool ReadPointSize(const char* text, int* size)
{
    if (!text)
        return false;
    // strtol skips leading blanks itself, so only trailing ones need the loop below. " 12 " gives
    // 12, while "12pt" stops at the "p" and is refused, as are "2" and "100". The caller's size is
    // written only on success.
    char* end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    // No digits at all leaves end at the start of the text; a number too large for a long is
    // reported through errno, which is why it is cleared before the call.
    if (end == text || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        end++;
    if (*end || value <= 2 || value >= 100)
        return false;
    *size = (int)value;
    return true;
}

}  // namespace

// ---- Items ----

vkMediaItem::vkMediaItem() { kindCode = vkKIND_MEDIA_ITEM; }

// ---- The window ----

vkMediaCardWindow::vkMediaCardWindow(qzWindow* parent, vkMediaCard* owner)
    : vkBlockCardWindow(owner, parent, -1, -1, -1, -1, 0L, "enhTextWindow")
{
}

namespace {

// "BlockLeftClick" or "BlockRightClick" of the card's type; TRUE when its handler vetoed.
Bool BlockEventVetoed(vkMediaCard* card, const char* event, long blockId, int position, int shift, int control)
{
    // A card without a definition has no type name to raise the event under, so nothing can veto
    // the click.
    if (!card || !card->GetDefinition())
        return FALSE;
    // The answer is looked at only when a handler ran, so an answer left from an earlier event
    // can't count as a veto. The casts matter: each %ld in the format reads a long from the
    // variable arguments.
    return RaiseScriptEvent(card->GetDefinition()->GetName(), event, "%ld %ld %ld %ld %ld", card->GetId(), blockId,
                            (long)position, (long)shift, (long)control) &&
           ScriptAnswerIs(0);
}

// The block action menu over the block's item, at the click; 1 (not handled) when the block has
// no item.
int BlockActionMenu(vkMediaCardWindow* window, vkMediaCard* owner, long blockId, float x, float y)
{
    vkMediaItem* item = owner ? owner->FindItemByBlock(blockId) : nullptr;
    if (!item)
        return 1;
    // The click is in window coordinates, before the view origin is added.
    int chosen = AskBlockAction(owner, window->GetDC(), x, y, "Select block");
    // The card and its item may have gone while the box was up.
    auto stillThere = [&] { return CardList.Member(owner) && owner->FindItemByBlock(blockId) == item; };
    // A negative choice means nothing was picked. The list test comes first inside stillThere
    // because it only compares the pointer; the owner may be used only once it is known to be in
    // the list.
    if (chosen < 0 || !stillThere())
        return 0;
    // Choice 3 selects the item here, and the other choices go to the shared link actions. Those
    // receive stillThere as well, so they can repeat the test after anything that may delete the
    // card or item.
    if (chosen == 3)
        SelectItem(item);
    else
        RunBlockLinkAction(owner, item, chosen, stillThere);
    return 0;
}

}  // namespace

int vkMediaCardWindow::OnBlockClick(qzEnhTextBlock* block, int position, qzMouseEvent* event)
{
    vkMediaCard* owner = Card();
    // The result tells the caller whether the click is used up: 0 when it was vetoed or acted on,
    // 1 when it is left unhandled, as for a plain left click that no handler vetoed.
    if (!event)
        return 1;
    float x = 0, y = 0;
    event->Position(&x, &y);
    int shift = event->ShiftDown() ? 1 : 0;
    int control = event->ControlDown() ? 1 : 0;
    // A click outside any block still raises the event, with -1 as its block id.
    long blockId = block ? block->id : -1;
    // A handler that deleted the card ends the click: the window outlives the card until its
    // frame goes.
    if (event->LeftDown()) {
        if (BlockEventVetoed(owner, "BlockLeftClick", blockId, position, shift, control) || Card() != owner)
            return 0;
        // Shift is tested before control, so a click with both keys selects the block and doesn't
        // follow its link.
        if (shift) {
            // The handler may have changed the blocks.
            if (qzEnhTextBlock* still = FindBlock((int)blockId))
                SelectBlock(still, TRUE);
            return 0;
        }
        // Only a control click looks for an item; without control, or on a block that has no item,
        // the click stays unhandled.
        vkMediaItem* item = control && owner ? owner->FindItemByBlock(blockId) : nullptr;
        if (!item)
            return 1;
        FollowLinkUnderWaitCursor(this, item);
        return 0;
    }
    if (event->RightDown()) {
        if (BlockEventVetoed(owner, "BlockRightClick", blockId, position, shift, control) || Card() != owner)
            return 0;
        return BlockActionMenu(this, owner, blockId, x, y);
    }
    return 1;
}

// ---- The card ----

vkMediaCard::vkMediaCard() : vkBlockCardOf(mediaKind, qzGetDefaultFontMapping)
{
    kindCode = vkKIND_MEDIA_CARD;
    menuIds = vkTypeMenuIds(vkMED_STYLE_FIRST, vkMED_STYLE_LAST, vkMED_CUSTOM_FIRST, vkMED_CUSTOM_LAST, vkMED_MORE_IDS);
    SetTitle("A media card");
}

// AppendMenus lists the card's blockTypes while ApplyStyleEntry looks the chosen type up in the
// window's mapping, so both must be the same mapping for a menu entry to apply the type it names.
void vkMediaCard::ShowBlockTypes(vkMediaCardWindow* window) { window->SetFontMapping(blockTypes); }

void vkMediaCard::ShowBlock(long blockId)
{
    vkMediaCardWindow* window = Window();
    int position = window->GetBlockPosition((int)blockId);
    // Position 0 is the start of the text and a valid target; only a negative one means the block
    // has no place to scroll to.
    if (position >= 0)
        window->ScrollToPosition(position);
}

// ---- The file ----

void vkMediaCard::ReadFile()
{
    vkMediaCardWindow* window = Window();
    // The window has said why it could not read the file; without the file's blocks every item
    // would look orphaned, so none is touched.
    bool read = window->LoadFile(fileName) != 0;
    // Recorded before the early return, so that a failed read is remembered too and not just a
    // successful one.
    SetFileRead(read);
    if (!read)
        return;

    // Two collections are needed: the ids in text order, and the ids of all blocks in the window's
    // list. With blocks 4, 7 and 9, where 9 has lost its start mark, the first holds 4 and 7 and
    // the second 4, 7 and 9, so the item of 9 isn't taken for an orphan.
    std::vector<long> ordered;
    for (int id = window->GetFirstBlock(); id != -1; id = window->GetNextBlock())
        ordered.push_back(id);
    // Blocks whose start mark is gone are not in the text order above, but still have their items.
    std::unordered_set<long> blocks;
    for (qzNode* node = window->GetBlockList()->First(); node; node = node->Next())
        blocks.insert(((qzEnhTextBlock*)node->Data())->id);
    std::unordered_map<long, vkBlockItem*> byBlock;
    MatchBlockItems(ordered, blocks, byBlock);
}

int vkMediaCard::SaveText()
{
    vkMediaCardWindow* window = Window();
    // The refusal is asked last, so it is reached only when there is both a file name and a window
    // to save from.
    if (!fileName || !window || RefuseSaveOverUnread())
        return 0;
    // The window tells the user why a write failed.
    return window->SaveFile(fileName) ? 1 : 0;
}

void vkMediaCard::DiscardEdits()
{
    // Only the modified mark is dropped; the edited text stays in the window until something
    // replaces it.
    if (vkMediaCardWindow* window = Window())
        window->SetModified(FALSE);
}

void vkMediaCard::EmptyWindow()
{
    vkMediaCardWindow* window = Window();
    window->Clear();
    if (qzMediaTextBuffer* text = window->GetMediaBuffer()) {
        text->Delete(0, text->GetLength(), FALSE);
        // Without this, Undo could bring the removed text back into the emptied window.
        text->ClearUndoRings();
    }
    // Comes last so that it also covers a modified mark set by the deletion above.
    window->SetModified(FALSE);
}

// ---- Blocks ----

void vkMediaCard::ClearAllBlocks()
{
    if (qzMessageBox("Clear all blocks?", "Warning", qzOK | qzCANCEL, DialogParent()) != qzOK)
        return;
    // Fetched only after the question has been answered, since the window may go while the box is
    // up.
    vkMediaCardWindow* window = Window();
    if (!window)
        return;
    // The ids are collected before anything is deleted, because GetFirstBlock and GetNextBlock
    // share a position kept in the window, which work done between two calls could disturb.
    std::vector<int> blocks;
    for (int id = window->GetFirstBlock(); id != -1; id = window->GetNextBlock())
        blocks.push_back(id);
    // The items go first, while their blocks still exist; the blocks themselves are cleared from
    // the window afterwards in one call.
    for (int id : blocks)
        DeleteBlockItem(id);
    // The warnings' boxes served messages: the card may have been closed meanwhile.
    if ((window = Window()) != nullptr)
        window->ClearAllBlocks();
}

void vkMediaCard::ApplyStyleEntry(int type)
{
    vkMediaCardWindow* window = Window();
    qzFontMapping* types = window ? window->GetFontMapping() : nullptr;
    // The menu supplies a type number but the window applies types by name. A number the mapping
    // doesn't know gives no name, and the command does nothing.
    const char* name = types ? types->GetTypeName(type) : nullptr;
    if (!name)
        return;
    int block = window->ApplyBlockType(name, -1, -1, 1);
    // Neither -1 nor 0 is taken as a block id, so an item is asked for only when the call gave a
    // real block.
    if (block != -1 && block != 0)
        ItemForBlock(block);
}

// ---- Commands ----

bool vkMediaCard::EditCommand(int commandId)
{
    vkMediaCardWindow* window = Window();
    // This first switch only sorts the commands: those that need the window break out to the
    // second switch, those that don't are finished here, and any other id returns false so that
    // KindCommand can try StyleCommand.
    switch (commandId) {
    case vkMED_UNDO:
    case vkMED_REDO:
    case vkMED_CUT:
    case vkMED_COPY:
    case vkMED_PASTE:
    case vkMED_CLEAR:
    case vkMED_SELECT_ALL:
    case vkMED_INSERT_IMAGE:
        break;
    case vkMED_CLEAR_ALL_BLOCKS:
    case vkMED_CLEAR_ALL_BLOCKS_TOO:
        ClearAllBlocks();
        return true;
    case vkMED_FIND:
        qzGenericMessageBox("Not yet implemented.", "Message", qzOK);
        return true;
    default:
        return false;
    }
    // The command belongs to this method even without a window, so it counts as handled and isn't
    // offered further.
    if (!window)
        return true;
    switch (commandId) {
    case vkMED_UNDO:
        window->Undo();
        break;
    case vkMED_REDO:
        window->Redo();
        break;
    case vkMED_CUT:
        window->Cut();
        break;
    case vkMED_COPY:
        window->Copy();
        break;
    case vkMED_PASTE:
        window->Paste();
        break;
    case vkMED_CLEAR:
        window->ClearSelection();
        break;
    case vkMED_SELECT_ALL:
        window->SetSelection(0, window->GetLastPosition());
        break;
    // Only vkMED_INSERT_IMAGE can arrive here, because the first switch lets through just the ids
    // listed there. An id added to that list without its own case below would open this file
    // selector.
    default: {
        const char* file = qzFileSelector("Insert bitmap file", nullptr, nullptr, nullptr, "*.bmp", qzOPEN, nullptr);
        if (!file)
            break;
        // The selector's buffer serves its next call.
        std::string chosen = file;
        // The window is fetched again because the card may have lost it while the file selector
        // was open.
        if ((window = Window()) != nullptr)
            window->InsertImage(chosen.c_str(), -1);
        break;
    }
    }
    return true;
}

bool vkMediaCard::StyleCommand(int commandId)
{
    vkMediaCardWindow* window = Window();
    int value = 0;
    // Works in two steps: the switch turns the command into a value, then the comparisons below
    // choose which property receives it. The point size needs a dialog and finishes inside its own
    // case.
    switch (commandId) {
    case vkMED_POINT_SIZE: {
        char* typed = qzGetTextFromUser("Point size", "Input Text", "", nullptr);
        // A cancelled dialog or an unacceptable size changes nothing. The window is fetched again
        // last, after the dialog has closed.
        if (typed && ReadPointSize(typed, &value) && (window = Window()) != nullptr)
            window->ApplyPointSize(value, -1, -1);
        return true;
    }
    case vkMED_FAMILY_SWISS:
        value = qzSWISS;
        break;
    case vkMED_FAMILY_ROMAN:
        value = qzROMAN;
        break;
    case vkMED_FAMILY_MODERN:
        value = qzMODERN;
        break;
    case vkMED_FAMILY_DECORATIVE:
        value = qzDECORATIVE;
        break;
    case vkMED_STYLE_NORMAL:
    // Both commands yield qzNORMAL; whether it goes to the style or the weight is decided below by
    // the command id.
    case vkMED_WEIGHT_NORMAL:
        value = qzNORMAL;
        break;
    case vkMED_STYLE_ITALIC:
        value = qzITALIC;
        break;
    case vkMED_WEIGHT_BOLD:
        value = qzBOLD;
        break;
    case vkMED_UNDERLINE_NONE:
        value = 0;
        break;
    case vkMED_UNDERLINE_ON:
        value = 1;
        break;
    default:
        return false;
    }
    if (!window)
        return true;
    // Relies on the order of the command ids: families, then styles, then weights, then
    // underlining. vkMED_WEIGHT_BOLD, for example, lies above the first two limits and within the
    // third, so qzBOLD goes to ApplyWeight. A new id must be numbered inside its own group or it
    // will set the wrong property.
    if (commandId <= vkMED_FAMILY_DECORATIVE)
        window->ApplyFamily(value, -1, -1);
    else if (commandId <= vkMED_STYLE_ITALIC)
        window->ApplyStyle(value, -1, -1);
    else if (commandId <= vkMED_WEIGHT_BOLD)
        window->ApplyWeight(value, -1, -1);
    else
        window->ApplyUnderline(value, -1, -1);
    return true;
}

bool vkMediaCard::KindCommand(int commandId)
{
    // The order matters only for speed of reading: each helper returns false for ids that aren't
    // its own, and returns true even when it had nothing to do.
    if (EditCommand(commandId) || StyleCommand(commandId))
        return true;
    switch (commandId) {
    case 87: {
        // The edits of the file shown are offered for saving before another takes its place.
        std::string path;
        // Choosing no file still counts as handled, since the command was recognised.
        if (!AskForFile("Select a media card filename to open", "med", "*.med", qzOPEN, path))
            return true;
        // The file's directory joins the search path before the card changes over to the file, and
        // the index is marked as modified along with it.
        SearchPath.AddFileDirectory(path.c_str());
        IndexModified = TRUE;
        ChangeFile(path.c_str());
        return true;
    }
    case vkMED_OPTIONS: {
        vkOptionsDialog* dialog = new vkOptionsDialog(nullptr, "Media Options");
        dialog->Fit();
        dialog->Show(TRUE);
        // Copied out before the dialog is deleted, because the answer lives in the dialog object.
        // The card is marked as modified only when the options were accepted.
        Bool accepted = dialog->accepted;
        delete dialog;
        if (accepted)
            SetModified(TRUE);
        return true;
    }
    default:
        return false;
    }
}

void vkMediaCard::AppendFileEntries(qzMenu* file)
{
    // The two entries are handled in different places: Options comes back to KindCommand, while
    // the Run Editor id is passed to the shared card code through mediaKind.
    file->Append(vkMED_RUN_EDITOR, "Run &Editor");
    file->Append(vkMED_OPTIONS, "&Options...");
}

void vkMediaCard::AppendMenus(qzMenuBar* bar)
{
    // At edit level 2 or lower the card gets neither the Edit nor the Style menu, so the block
    // types aren't listed either.
    if (EditLevel <= 2)
        return;

    qzMenu* edit = new qzMenu;
    edit->Append(vkMED_UNDO, "&Undo");
    edit->Append(vkMED_REDO, "&Redo");
    edit->AppendSeparator();
    edit->Append(vkMED_CUT, "Cu&t");
    edit->Append(vkMED_COPY, "&Copy");
    edit->Append(vkMED_PASTE, "&Paste");
    edit->Append(vkMED_CLEAR, "Cle&ar");
    edit->Append(vkMED_CLEAR_ALL_BLOCKS, "Clear All &Blocks");
    edit->Append(vkMED_SELECT_ALL, "Select A&ll");
    edit->AppendSeparator();
    edit->Append(vkMED_FIND, "&Find...");
    edit->Append(vkMED_INSERT_IMAGE, "&Insert Image...");
    bar->Append(edit, "&Edit");

    qzMenu* style = new qzMenu;
    style->Append(vkMED_POINT_SIZE, "&Point size...");
    qzMenu* family = new qzMenu;
    family->Append(vkMED_FAMILY_SWISS, "&Swiss");
    family->Append(vkMED_FAMILY_ROMAN, "&Roman");
    family->Append(vkMED_FAMILY_MODERN, "&Modern");
    family->Append(vkMED_FAMILY_DECORATIVE, "&Decorative");
    style->Append(vkMED_FAMILY_MENU, "&Family", family, nullptr);
    qzMenu* italic = new qzMenu;
    italic->Append(vkMED_STYLE_NORMAL, "&Normal");
    italic->Append(vkMED_STYLE_ITALIC, "&Italic");
    style->Append(vkMED_STYLE_MENU, "&Italic style", italic, nullptr);
    qzMenu* weight = new qzMenu;
    weight->Append(vkMED_WEIGHT_NORMAL, "&Normal");
    weight->Append(vkMED_WEIGHT_BOLD, "&Bold");
    style->Append(vkMED_WEIGHT_MENU, "&Weight", weight, nullptr);
    qzMenu* underline = new qzMenu;
    underline->Append(vkMED_UNDERLINE_NONE, "&Normal");
    underline->Append(vkMED_UNDERLINE_ON, "&Underlined");
    style->Append(vkMED_UNDERLINE_MENU, "&Underlining", underline, nullptr);
    bool separated = false;
    // Adds one entry for each named block type after the fixed style entries. A card without a
    // mapping skips the loop, and nameless types and the reserved one are left out because the
    // user isn't meant to apply them.
    for (qzNode* node = blockTypes ? blockTypes->First() : nullptr; node; node = node->Next()) {
        qzFontMappingStructure* entry = (qzFontMappingStructure*)node->Data();
        if (!entry->name || strcmp(entry->name, qzRESERVED_BLOCK_NAME) == 0)
            continue;
        // The separator waits for the first type that is really listed, so the menu doesn't end in
        // a bare separator when there is none.
        if (!separated) {
            style->AppendSeparator();
            separated = true;
        }
        // The entry is registered with the block type's number, the same kind of number
        // ApplyStyleEntry takes to find the type's name.
        menuIds.AppendStyleEntry(style, entry->blockType, entry->name);
    }
    bar->Append(style, "&Style");
}

// Connects media cards to code that knows only vkCard and qzObject. It has to run before the
// definition hook or either maker is used for media, since this is where they are set.
void InstallMediaCardMakers()
{
    MediaCardDefinitionHook = [](vkCard* card) -> vkTypeDefinition* {
        // The hook accepts any card, so the class is tested before the cast; null and cards of
        // another kind answer null.
        return card && card->IsKindOf(QZ_CLASSINFO(vkMediaCard)) ? ((vkMediaCard*)card)->GetDefinition() : nullptr;
    };
    KindMakers.mediaCard = [](const char* type) -> qzObject* {
        // The new object gets its type name before it is returned and isn't recorded here, so
        // keeping track of it is up to the caller. The item maker below works the same way.
        vkMediaCard* card = new vkMediaCard;
        card->SetTypeName(type);
        return card;
    };
    KindMakers.mediaItem = [](const char* type) -> qzObject* {
        vkMediaItem* item = new vkMediaItem;
        item->SetTypeName(type);
        return item;
    };
}

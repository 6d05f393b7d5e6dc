// The media card: rich text with typed blocks, a media file (".med") shown and edited in an
// enhanced text window in the card's frame. Each block of the text can anchor links through one
// "Media item" that carries the block's id. The card's media type supplies the block types of the
// Style menu, an optional custom menu and the event class of "BlockLeftClick", "BlockRightClick"
// and "CustomMenu"; a card whose type is not loaded uses the shared default block types.
//
// A save that the user cancels, or whose writing fails (the window reports it), counts as Cancel:
// the card stays open and modified.
#ifndef MORVA_APP_CARDS_MEDIACARD_H
#define MORVA_APP_CARDS_MEDIACARD_H

#include "app/cards/BlockCard.h"
#include "app/cards/MediaDefinition.h"
#include "textwidgets/enhanced/qzEnhTextWindow.h"

#include <string>
#include <vector>

class vkMediaCard;

// The card's own menu commands.
enum {
    vkMED_RUN_EDITOR = 600,
    vkMED_CLEAR_ALL_BLOCKS_TOO = 601,
    vkMED_CLEAR_ALL_BLOCKS = 603,
    vkMED_OPTIONS = 605,
    vkMED_HELP = 606,
    vkMED_CUT = 607,
    vkMED_COPY = 608,
    vkMED_PASTE = 609,
    vkMED_UNDO = 610,
    vkMED_REDO = 611,
    vkMED_INSERT_IMAGE = 612,
    vkMED_CLEAR = 613,
    vkMED_SELECT_ALL = 614,
    vkMED_FIND = 615,
    vkMED_POINT_SIZE = 616,
    vkMED_FAMILY_SWISS = 618,
    vkMED_FAMILY_ROMAN = 619,
    vkMED_FAMILY_MODERN = 620,
    vkMED_FAMILY_DECORATIVE = 621,
    vkMED_FAMILY_MENU = 622,
    vkMED_STYLE_NORMAL = 623,
    vkMED_STYLE_ITALIC = 624,
    vkMED_STYLE_MENU = 625,
    vkMED_WEIGHT_NORMAL = 626,
    vkMED_WEIGHT_BOLD = 627,
    vkMED_WEIGHT_MENU = 628,
    vkMED_UNDERLINE_NONE = 629,
    vkMED_UNDERLINE_ON = 630,
    vkMED_UNDERLINE_MENU = 631,
    // Style entries of block types 0 to 49 (the id less 650 is the type; scripts send these).
    vkMED_STYLE_FIRST = 650,
    vkMED_STYLE_LAST = 699,
    // The first 50 entries of the type's custom menu.
    vkMED_CUSTOM_FIRST = 700,
    vkMED_CUSTOM_LAST = 749,
    // Style entries of other block types and custom entries past the 50th take ids from here on.
    vkMED_MORE_IDS = 1000
};

// The anchor of one block. Scripts see it as a plain item.
class vkMediaItem : public vkBlockItem
{
public:
    vkMediaItem();
};

// The window of an open media card.
class vkMediaCardWindow : public vkBlockCardWindow<qzEnhTextWindow, vkMediaCard>
{
public:
    vkMediaCardWindow(qzWindow* parent, vkMediaCard* card);

    // Left button: "BlockLeftClick" of the card's type may veto (the integer 0); Shift selects the
    // block, Control follows a link of its item. Right button: "BlockRightClick" may veto;
    // otherwise the block action menu. 0 when handled, 1 to let the window handle the click.
    int OnBlockClick(qzEnhTextBlock* block, int position, qzMouseEvent* event) override;
};

// The card applies its type's block types, else the shared default ones; a card made without a
// pending type has no type.
class vkMediaCard : public vkBlockCardOf<vkMediaCard, vkMediaCardWindow, vkMediaDefinition, qzFontMapping>
{
    QZ_DECLARE_DYNAMIC_CLASS(vkMediaCard)
public:
    vkMediaCard();

    // The window tells the user why a write failed.
    int SaveText() override;

    // The first media item of the card for the block, or null.
    vkMediaItem* FindItemByBlock(long blockId) { return (vkMediaItem*)FindBlockItem(blockId); }
    // Sets the type name (null: none) and finds its definition and block types.
    void SetMediaType(const char* name) { SetBlockType(name); }
    const char* GetMediaType() const { return blockType; }

    // Asks before it clears every block's item (stopping at a link the user may not delete), then
    // clears the blocks and styles of the text.
    void ClearAllBlocks();
    // The block type of the Style entry applied to the selection as a new block with its item.
    void ApplyStyleEntry(int type) override;

protected:
    void DiscardEdits() override;
    // Gives every block without an item one, and deletes the items whose blocks are gone (their
    // links move to the special item). A file the window cannot read changes no item.
    void ReadFile() override;
    // The text and blocks go, with the undo history.
    void EmptyWindow() override;
    // Scrolls to the block's start.
    void ShowBlock(long blockId) override;
    void ShowBlockTypes(vkMediaCardWindow* window) override;
    // The Edit and Style commands, Open and Options.
    bool KindCommand(int id) override;
    // Run Editor and Options.
    void AppendFileEntries(qzMenu* file) override;
    // From edit level 3 Edit and Style.
    void AppendMenus(qzMenuBar* bar) override;

private:
    // The Edit and Style commands on the window; false for an id they do not name.
    bool EditCommand(int id);
    bool StyleCommand(int id);
};

// The media card and item as the type registry's makers of "Media card" and "Media item"; the
// type managers learn which definition a card holds.
void InstallMediaCardMakers();

#endif

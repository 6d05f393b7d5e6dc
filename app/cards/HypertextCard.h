// The hypertext card: a hypertext file (".hyp") shown in a hypertext window in the card's frame,
// each block of the file the anchor of links through one "Hypertext item" that carries the
// block's id. The card's hypertext type supplies the block types that draw the blocks, the Style
// menu, an optional custom menu and the event class of "BlockLeftClick", "BlockRightClick" and
// "CustomMenu"; a card whose type is not loaded draws with the shared default block types.
//
// A save that the user cancels, or whose writing fails, counts as Cancel: the card stays open and
// modified, and a failed write is reported with the file's path.
#ifndef MORVA_APP_CARDS_HYPERTEXTCARD_H
#define MORVA_APP_CARDS_HYPERTEXTCARD_H

#include "app/cards/BlockCard.h"
#include "app/cards/HypertextDefinition.h"
#include "textwidgets/hypertext/qzHyperTextWindow.h"

#include <string>
#include <vector>

class vkHyperTextCard;

// The card's own menu commands.
enum {
    vkHT_RUN_EDITOR = 400,
    vkHT_CLEAR_BLOCK = 401,
    vkHT_CLEAR_SELECTION = 402,
    vkHT_CLEAR_ALL_BLOCKS = 403,
    vkHT_OPTIONS = 405,
    vkHT_HELP = 406,
    vkHT_NEXT_SECTION = 407,
    vkHT_PREVIOUS_SECTION = 408,
    vkHT_TOP = 409,
    // Style entries of block types 0 to 49 (the id less 450 is the type; scripts send these).
    vkHT_STYLE_FIRST = 450,
    vkHT_STYLE_LAST = 499,
    // The first 50 entries of the type's custom menu.
    vkHT_CUSTOM_FIRST = 500,
    vkHT_CUSTOM_LAST = 549,
    // Style entries of other block types and custom entries past the 50th take ids from here on.
    vkHT_MORE_IDS = 1000
};

// The anchor of one block.
class vkHyperTextItem : public vkBlockItem
{
    QZ_DECLARE_DYNAMIC_CLASS(vkHyperTextItem)
public:
    vkHyperTextItem();
};

// The window of an open hypertext card.
class vkHyperTextCardWindow : public vkBlockCardWindow<qzHyperTextWindow, vkHyperTextCard>
{
public:
    // Editable from edit level 2.
    vkHyperTextCardWindow(qzWindow* parent, vkHyperTextCard* card);

    // "BlockLeftClick" of the card's type may veto (the integer 0); Shift toggles the block's
    // selection; otherwise the click follows a link of the block's item.
    void OnBlockLeftClick(float x, float y, int ch, int line, int blockId, int keys) override;
    // "BlockRightClick" may veto; otherwise the block action menu.
    void OnBlockRightClick(float x, float y, int ch, int line, int blockId, int keys) override;
    // The block's item joins or leaves the index's item selection.
    void OnSelectBlock(int id, Bool selected) override;
    void OnTranslate(int event, int blockType, int blockId) override;
};

// The card draws its blocks with its type's block types, else with DefaultHypertextMapping().
class vkHyperTextCard
    : public vkBlockCardOf<vkHyperTextCard, vkHyperTextCardWindow, vkHypertextDefinition, qzHyperTextMapping>
{
    QZ_DECLARE_DYNAMIC_CLASS(vkHyperTextCard)
public:
    vkHyperTextCard();
    ~vkHyperTextCard() override;

    // 2 when the card's save mode discards; the save mode 1 with a file saves; then as any block
    // card.
    int CloseFile() override;

    // The first hypertext item of the card for the block, or null; the twin finds one by item id.
    vkHyperTextItem* FindItemByBlock(long blockId) { return (vkHyperTextItem*)FindBlockItem(blockId); }
    vkHyperTextItem* FindItemById(long itemId);
    // Deletes the block's links (stopping, with a warning, at one the user may not delete), then
    // the block's markup and its item. 1 when cleared.
    int ClearBlock(long blockId) { return DeleteBlockItem(blockId); }
    void SetTranslateFunction(const char* name);
    void CallTranslateFunction(int event, int blockType, int blockId);

    // Sets the type name (null: the default type) and finds its definition and block types.
    void SetHypertextType(const char* name) { SetBlockType(name); }
    const char* GetHypertextType() const { return blockType; }
    qzHyperTextMapping* GetMapping() const { return blockTypes; }
    // The user scale of the window's drawing (and of the card's next window).
    void SetScale(float newScale);

    // A failed write is reported and keeps the window modified.
    int SaveText() override;
    // The options dialog; 1 when OK was pressed with a valid scale.
    int EditOptions();
    // Gives each selected block the type, deselects it and redraws.
    void ApplyStyleEntry(int type) override;

    char* translateFunction;
    // Where the scripts' searches and insertions stand in the text.
    int currentLine;
    int currentChar;

protected:
    void DiscardEdits() override;
    // The block's markup goes from the window.
    void BlockItemGoing(vkBlockItem* item) override;
    // Shows the first section; gives every block without an item one, deletes the items whose
    // blocks are gone (their links move to the special item), and links the items the file's
    // index section names. An unreadable file is reported and changes no item.
    void ReadFile() override;
    void EmptyWindow() override;
    void ShowBlock(long blockId) override;
    void ShowBlockTypes(vkHyperTextCardWindow* window) override;
    // The Edit and Goto commands and Options.
    bool KindCommand(int id) override;
    // Options.
    void AppendFileEntries(qzMenu* file) override;
    // Goto; from edit level 3 Edit and Style.
    void AppendMenus(qzMenuBar* bar) override;
    // The card's block types and scale.
    void FitWindow(vkHyperTextCardWindow* window) override;
};

// The shared block types of cards without a type definition; made on first use, kept for the run.
qzHyperTextMapping* DefaultHypertextMapping();

// The hypertext card and item as the type registry's makers of "Hypertext card" and
// "Hypertext item"; the type managers learn which definition a card holds.
void InstallHypertextCardMakers();

#endif

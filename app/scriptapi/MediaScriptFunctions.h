// The script functions on media cards: create cards of a media type; insert, append, delete,
// copy, cut and paste text and images, undo and redo; apply colours and font attributes to
// ranges; create, type, select and walk blocks and map them to their items; read text,
// characters, lines and positions; search; load and save the card's media file.
//
// A card is named by its id; a missing one (or a card of another kind, after the type error)
// gives the card line and the failure value. A card that is not open gives the failure value
// without a line, except for loading and saving, which open it iconized first. Positions are
// character positions of the card's text; a range of -1 and -1 is the selection.
#ifndef MORVA_APP_SCRIPTAPI_MEDIASCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_MEDIASCRIPTFUNCTIONS_H

#include <cstdint>

// Registers the family's names (it has no older ones).
void RegisterMediaScriptFunctions();

long MorvaMediaCardCreate(int32_t parentId, const char* typeName, int iconic);
// The block type of that number among the card's block types, applied to the range, which becomes
// a block with its item: the block's id, or -1 when the number names no block type or no block
// was made.
long MorvaMediaBlockCreate(int32_t cardId, int type, int start, int end);
// 0 for a block the window does not have.
long MorvaMediaBlockSetType(int32_t cardId, long blockId, int type);
long MorvaMediaBlockGetType(int32_t cardId, long blockId);
long MorvaMediaBlockGetPosition(int32_t cardId, long blockId);
long MorvaMediaBlockGetItem(int32_t cardId, long blockId);
// -1 for the special item, and after the item line for an id that names no media item of the
// card.
long MorvaMediaItemGetBlock(int32_t cardId, int32_t itemId);
// The blocks in text order; each card's window keeps its own walk.
long MorvaMediaCardGetFirstBlock(int32_t cardId);
long MorvaMediaCardGetNextBlock(int32_t cardId);
// 0 without a line for a block that does not exist.
long MorvaMediaCardSelectBlock(int32_t cardId, long blockId, int select);
// The texts: 0 when the text (or file name) is missing, and nothing reaches the window.
long MorvaMediaCardAppendText(int32_t cardId, const char* text);
long MorvaMediaCardInsertText(int32_t cardId, const char* text, int position);
long MorvaMediaCardInsertImage(int32_t cardId, const char* fileName, int position);
long MorvaMediaCardDelete(int32_t cardId);
long MorvaMediaCardCopy(int32_t cardId);
long MorvaMediaCardCut(int32_t cardId);
long MorvaMediaCardPaste(int32_t cardId);
long MorvaMediaCardUndo(int32_t cardId);
long MorvaMediaCardRedo(int32_t cardId);
// Both delete the deletable blocks and strip every style.
long MorvaMediaCardClearAllBlocks(int32_t cardId);
long MorvaMediaCardClear(int32_t cardId);
long MorvaMediaCardApplyForegroundColour(int32_t cardId, const char* colourName, int start, int end);
// Names compared exactly. An unknown family writes its two lines and gives 0; an unknown style or
// weight writes its two lines and gives -1.
long MorvaMediaCardApplyFamily(int32_t cardId, const char* family, int start, int end);
long MorvaMediaCardApplyPointSize(int32_t cardId, int size, int start, int end);
long MorvaMediaCardApplyStyle(int32_t cardId, const char* style, int start, int end);
long MorvaMediaCardApplyWeight(int32_t cardId, const char* weight, int start, int end);
long MorvaMediaCardApplyUnderline(int32_t cardId, int underline, int start, int end);
// The match's position (backward: the position after it), -1 when none.
long MorvaMediaCardFindString(int32_t cardId, const char* text, int start, int end, int caseSensitive,
                              int direction);
// A signed 8-bit code: characters above 127 come out negative.
long MorvaMediaCardGetCharacter(int32_t cardId, int position);
// One character per position, '.' for an image or another item that is not text.
const char* MorvaMediaCardGetText(int32_t cardId, int start, int end);
long MorvaMediaCardGetSelectionStart(int32_t cardId);
long MorvaMediaCardGetSelectionEnd(int32_t cardId);
long MorvaMediaCardSetSelection(int32_t cardId, int start, int end);
long MorvaMediaCardScrollToPosition(int32_t cardId, int position);
long MorvaMediaCardGetLastPosition(int32_t cardId);
long MorvaMediaCardGetNumberOfLines(int32_t cardId);
long MorvaMediaCardGetLineLength(int32_t cardId, int line);
long MorvaMediaCardGetLineForPosition(int32_t cardId, int position);
long MorvaMediaCardGetPositionForLine(int32_t cardId, int line);
// The file found for the name on the search path, loaded with an item for each block; the card
// then names that file. 0, and the text as it was, when nothing is found or it cannot be read.
long MorvaMediaCardLoadFile(int32_t cardId, const char* fileName);
long MorvaMediaCardSaveFile(int32_t cardId, const char* fileName);
// The text of the block from its first to its last piece; "" when anything is missing.
const char* MorvaMediaBlockGetText(int32_t cardId, long blockId);

// The wrapper of MorvaMediaBlockGetText (card, block), which has no script name.
void* clipsMediaBlockGetText(void* env);

#endif

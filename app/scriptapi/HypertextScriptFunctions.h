// The script functions on hypertext cards: create cards of a hypertext type; add, type, clear and
// select blocks and map them to their items; read lines, positions and text; search and insert
// text; load and save the card's file and run its translator into up to two output files.
//
// A card is named by its id; a missing one (or a card of another kind, after the type error)
// gives the card line ("Error in MorvaHypertextBlockAdd: could not find card 7") and the failure
// value. A card that is not open gives the failure value without a line, except for loading,
// saving and translating, which open it iconized first.
#ifndef MORVA_APP_SCRIPTAPI_HYPERTEXTSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_HYPERTEXTSCRIPTFUNCTIONS_H

#include <cstdint>

// Registers the current names, then the older names while CompatibilityNames is on.
void RegisterHypertextScriptFunctions();

// The block type of selection blocks, which get no item.
const int vkSELECTION_BLOCK_TYPE = 9999;

// A hypertext card of the type, linked from the parent when that names a card (else the top card
// when there is none yet) and shown; its id, or -1.
long MorvaHypertextCardCreate(int32_t parentId, const char* typeName, int iconic);
// A block between the two positions (both characters included); a block of another type than
// the selection type gets an item and is left deselected, a selection block is selected. Its id,
// or -1 when a position is not found.
long MorvaHypertextBlockAdd(int32_t cardId, int startLine, int startChar, int endLine, int endChar, int type);
// 0 for a block the window does not have.
long MorvaHypertextBlockSetType(int32_t cardId, long blockId, int type);
long MorvaHypertextBlockGetType(int32_t cardId, long blockId);
// The block's marks, item and links go; its text stays. 1 also when a link that users may not
// delete keeps the block (after the warning).
long MorvaHypertextBlockClear(int32_t cardId, long blockId);
// At most 1000 characters, whole pieces of the block's text.
const char* MorvaHypertextBlockGetText(int32_t cardId, long blockId);
long MorvaHypertextBlockGetItem(int32_t cardId, long blockId);
// -1 for the special item, and after the item line for an id that names no hypertext item of the
// card.
long MorvaHypertextItemGetBlock(int32_t cardId, int32_t itemId);
long MorvaHypertextBlockSelected(int32_t cardId, long blockId);
// The selected blocks of one card at a time: "first" names the card, "next" goes on in it; -1 at
// the end, and when the card has gone or closed meanwhile.
long MorvaHypertextCardGetFirstSelection(int32_t cardId);
long MorvaHypertextCardGetNextSelection();
// Newlines make new lines; the current position is then the end of the inserted text.
long MorvaHypertextCardInsertText(int32_t cardId, int line, int ch, const char* text);
// Forward from the current position (a line or character of 0 or more replaces it; with neither
// given the search starts one character on, so repeated calls find successive matches), letters
// compared without case. 1 with the current position at the match.
long MorvaHypertextCardStringSearch(int32_t cardId, const char* text, int line, int ch);
long MorvaHypertextCardGetOffsetPosition(int32_t cardId, int line, int ch, int offset);
long MorvaHypertextCardGetCurrentLine(int32_t cardId);
long MorvaHypertextCardGetCurrentChar(int32_t cardId);
long MorvaHypertextCardGetNoLines(int32_t cardId);
long MorvaHypertextCardGetLineLength(int32_t cardId, int line);
// At most 499 characters; line ends become blanks, or newlines when blanks is 0.
const char* MorvaHypertextCardGetSpanText(int32_t cardId, int line1, int char1, int line2, int char2, int blanks);
// The file found for the name on the search path, loaded with an item for each block; the card
// then names that file. 0, the card's file name kept, when nothing is found or it cannot be read.
long MorvaHypertextCardLoadFile(int32_t cardId, const char* fileName);
long MorvaHypertextCardSaveFile(int32_t cardId, const char* fileName);
// Walks the text, calling the script function (card, event, block type, block id) at each block
// boundary.
long MorvaHypertextCardTranslate(int32_t cardId, const char* functionName);
long MorvaHypertextCardTranslatorOpenFile(int32_t cardId, int which, const char* fileName);
long MorvaHypertextCardTranslatorCloseFile(int32_t cardId, int which);
long MorvaHypertextCardTranslatorOutput(int32_t cardId, int which, const char* text);

#endif

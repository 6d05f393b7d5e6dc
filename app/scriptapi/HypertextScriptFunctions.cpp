/*
 * Lets scripts create hypertext cards, mark and query blocks of their text, search and edit it,
 * load and save it, and run translations. Blocks and text belong to the card's window, while links
 * hang on items kept by the card, so functions that change blocks have to keep the two in step.
 * Most functions get the window through Windows, and KeptView wraps changes to blocks or text. The
 * card also holds a current line and character, which inserting, searching and moving by an offset
 * update and two getters read. State shared between calls is the id of the card whose selection is
 * walked and one result string.
 */
#include "app/scriptapi/HypertextScriptFunctions.h"

#include "app/cards/HypertextCard.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/scriptapi/CardScriptFunctions.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ClipsEngine.h"

#include <string>

namespace {

// The cast relies on the lookup having checked the kind. No window is asked for here, so callers
// must be ready for a card without one.
vkHyperTextCard* FindHypertextCard(const char* implementation, int32_t cardId)
{
    return (vkHyperTextCard*)FindCardOfKindOrSay(implementation, cardId, vkKIND_HYPERTEXT_CARD);
}

// The card's window for a script (see CardWindows).
using Windows = CardWindows<vkHyperTextCard, vkKIND_HYPERTEXT_CARD>;

// Keeps the section and scroll position across a change of the blocks, and recomputes the
// blocks' looks when it ends.
class KeptView
{
public:
    // The window is kept as a plain pointer and used again in the destructor, so it must live as
    // long as this object does.
    explicit KeptView(vkHyperTextCardWindow* window) : window(window) { window->SaveViewPosition(); }
    ~KeptView()
    {
        // The looks are computed before the position is restored, so that the view is put back on
        // text already in its final form. Running this in the destructor covers each early return
        // after the object was made.
        window->ComputeChunkStyles();
        window->RestoreViewPosition();
    }
    // A copy would restyle and restore the view a second time when it ended.
    KeptView(const KeptView&) = delete;
    KeptView& operator=(const KeptView&) = delete;

private:
    vkHyperTextCardWindow* window;
};

// The card whose selected blocks a script walks, by id: a card deleted meanwhile is found
// missing rather than through a pointer that dangles.
long selectionCard = 0;

// The text handed back by the string functions, valid until the next call.
std::string textResult;

}  // namespace

// ---- Implementations ----

long MorvaHypertextCardCreate(int32_t parentId, const char* typeName, int iconic)
{
    // The type name travels through the global whose address is passed here, and the helper is
    // given the error text to write if creation fails.
    return CreateTypedCard(parentId, "Hypertext card", &PendingHypertextType, typeName, iconic,
                           "Error in MorvaHypertextCardCreate: could not create new hypertext card\n");
}

long MorvaHypertextBlockAdd(int32_t cardId, int startLine, int startChar, int endLine, int endChar, int type)
{
    vkHyperTextCard* card = nullptr;
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextBlockAdd", cardId, &card);
    if (!window)
        return -1;
    int id = window->NewBlockId();
    // A refused block returns before the view is saved, so the card is neither restyled nor marked
    // as modified.
    if (!window->AddBlock(startChar, startLine, endChar, endLine, type, id))
        return -1;
    KeptView view(window);
    // An ordinary block gets an item at once, so that links can be attached to it, and is left
    // unselected. A selection block is the selection itself: it gets no item and is shown as
    // selected.
    if (type != vkSELECTION_BLOCK_TYPE) {
        card->ItemForBlock(id);
        window->SelectBlock(id, FALSE);
    } else {
        window->SelectBlock(id, TRUE);
    }
    card->SetModified(TRUE);
    return id;
}

// Changing the type also gives the block an item and takes away its selected state, as for an
// ordinary block that was just added. This is how a selection block becomes one that can carry
// links.
long MorvaHypertextBlockSetType(int32_t cardId, long blockId, int type)
{
    vkHyperTextCard* card = nullptr;
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextBlockSetType", cardId, &card);
    // An item for a block the text does not hold would anchor links to nothing.
    if (!window || window->GetBlockType((int)blockId) == -1)
        return 0;
    // Made after the check, so a call for an unknown block leaves the view alone.
    KeptView view(window);
    window->SetBlockType((int)blockId, type);
    card->ItemForBlock(blockId);
    window->SelectBlock((int)blockId, FALSE);
    return 1;
}

// The answer -1 stands both for a window that could not be had and for a block the text does not
// hold.
long MorvaHypertextBlockGetType(int32_t cardId, long blockId)
{
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextBlockGetType", cardId);
    return window ? window->GetBlockType((int)blockId) : -1;
}

// The answer is 1 whenever there is a window, even if the card refused or there was no such block.
// A script that must know can ask for the block's type afterwards and look for -1.
long MorvaHypertextBlockClear(int32_t cardId, long blockId)
{
    vkHyperTextCard* card = nullptr;
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextBlockClear", cardId, &card);
    if (!window)
        return 0;
    KeptView view(window);
    // The item decides the way. With one, the card has to clear the block, so that item and links
    // are dealt with as well; clearing it in the window alone would leave an item for a block that
    // is gone.
    if (card->FindItemByBlock(blockId)) {
        // Refuses, with its warning, when a link of the item may not be deleted by users.
        card->ClearBlock(blockId);
    } else if (window->ClearBlock((int)blockId)) {
        // A selection block has no item: only its marks go.
        card->SetModified(TRUE);
    }
    return 1;
}

const char* MorvaHypertextBlockGetText(int32_t cardId, long blockId)
{
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextBlockGetText", cardId);
    if (!window)
        return "";
    // Room for 1000 characters and the terminator, and the size goes along with the buffer.
    // Starting it empty gives "" if the window writes nothing for an unknown block.
    char text[1001] = "";
    window->GetBlockText(text, sizeof text, (int)blockId);
    // The local buffer ends with the call, so the text is moved to the shared string. The span
    // text function uses the same string, so either call overwrites the answer of the other.
    textResult = text;
    return textResult.c_str();
}

// The two directions, block to item here and item to block below, use the shared window helper, so
// both report failures in the same manner.
long MorvaHypertextBlockGetItem(int32_t cardId, long blockId)
{
    return Windows::BlockItemId("MorvaHypertextBlockGetItem", cardId, blockId);
}

long MorvaHypertextItemGetBlock(int32_t cardId, int32_t itemId)
{
    return Windows::ItemBlockId("MorvaHypertextItemGetBlock", cardId, itemId, vkKIND_HYPERTEXT_ITEM);
}

// A block that is not selected and a window that could not be had both give 0.
long MorvaHypertextBlockSelected(int32_t cardId, long blockId)
{
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextBlockSelected", cardId);
    return window && window->IsSelected((int)blockId) ? 1 : 0;
}

// Begins a walk whose position is kept by the window, while this file keeps only the card's id.
// The window is taken as it is: a card without one gives -1.
long MorvaHypertextCardGetFirstSelection(int32_t cardId)
{
    vkHyperTextCard* card = FindHypertextCard("MorvaHypertextCardGetFirstSelection", cardId);
    // Set before the window is tested, and set to 0 for a missing card, so that a following "next"
    // cannot carry on with the card of an earlier walk.
    selectionCard = card ? card->GetId() : 0;
    vkHyperTextCardWindow* window = card ? card->Window() : nullptr;
    return window ? window->GetFirstSelection() : -1;
}

// Finds the card afresh from the stored id at each step, since handlers or the script may have
// deleted it or closed its window in between. Each of these cases gives -1, the same as the end of
// the selection.
long MorvaHypertextCardGetNextSelection()
{
    vkCard* card = selectionCard ? CardStillThere(selectionCard) : nullptr;
    // The lookup answers with a plain card, so the kind is tested before the cast.
    if (!card || !IsObjectKindOf(card->kindCode, vkKIND_HYPERTEXT_CARD))
        return -1;
    vkHyperTextCardWindow* window = ((vkHyperTextCard*)card)->Window();
    return window ? window->GetNextSelection() : -1;
}

// Works on a window that is already there, and gives 0 without one. A null text gets an error
// line, but the card is looked up first, so a missing card is the one reported when both are
// wrong.
long MorvaHypertextCardInsertText(int32_t cardId, int line, int ch, const char* text)
{
    vkHyperTextCard* card = FindHypertextCard("MorvaHypertextCardInsertText", cardId);
    if (!card)
        return 0;
    if (!text) {
        scriptErrorStream << "Error in MorvaHypertextCardInsertText: bad string argument.\n";
        return 0;
    }
    vkHyperTextCardWindow* window = card->Window();
    if (!window)
        return 0;
    KeptView view(window);
    // The end position starts as the insertion point and is moved by the window.
    int endLine = line, endChar = ch;
    if (!window->InsertText(line, ch, &endLine, &endChar, text))
        return 0;
    // The current position follows the inserted text, so a script can insert the next piece where
    // this one ended by reading the current line and character. After a failed insertion it stays
    // where it was.
    card->currentLine = endLine;
    card->currentChar = endChar;
    card->SetModified(TRUE);
    return 1;
}

long MorvaHypertextCardStringSearch(int32_t cardId, const char* text, int line, int ch)
{
    if (!text)
        return 0;
    vkHyperTextCard* card = nullptr;
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextCardStringSearch", cardId, &card);
    if (!window)
        return 0;
    if (line >= 0)
        card->currentLine = line;
    if (ch >= 0)
        card->currentChar = ch;
    // With neither given, the start moves on by one so that the match just found is not found
    // again. After a match at character 5, the next search starts at character 6 of the same line.
    if (line < 0 && ch < 0)
        card->currentChar++;
    // The window works on copies, which are written back whatever the result. They are the
    // starting point for the next search without a position.
    int foundLine = card->currentLine, foundChar = card->currentChar;
    Bool found = window->StringSearch(text, &foundLine, &foundChar, TRUE);
    card->currentLine = foundLine;
    card->currentChar = foundChar;
    return found ? 1 : 0;
}

// Moves from the given position, not from the current one, by the offset. The result is not
// returned: it becomes the current position, to be read by the two getters below. On failure the
// current position stays as it was.
long MorvaHypertextCardGetOffsetPosition(int32_t cardId, int line, int ch, int offset)
{
    vkHyperTextCard* card = nullptr;
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextCardGetOffsetPosition", cardId, &card);
    if (!window)
        return 0;
    int outLine = line, outChar = ch;
    if (!window->GetOffsetPosition(line, ch, offset, &outLine, &outChar))
        return 0;
    card->currentLine = outLine;
    card->currentChar = outChar;
    return 1;
}

// Reads a field of the card, so no window is needed and none is asked for.
long MorvaHypertextCardGetCurrentLine(int32_t cardId)
{
    vkHyperTextCard* card = FindHypertextCard("MorvaHypertextCardGetCurrentLine", cardId);
    return card ? card->currentLine : -1;
}

long MorvaHypertextCardGetCurrentChar(int32_t cardId)
{
    vkHyperTextCard* card = FindHypertextCard("MorvaHypertextCardGetCurrentChar", cardId);
    return card ? card->currentChar : -1;
}

// The count comes from the window's text, unlike the current position, which the card keeps. With
// no window to ask, the answer is -1, which cannot be mistaken for an empty text.
long MorvaHypertextCardGetNoLines(int32_t cardId)
{
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextCardGetNoLines", cardId);
    return window ? window->GetLineCount() : -1;
}

// The line number is handed over unchecked, so what an out of range line gives is up to the
// window.
long MorvaHypertextCardGetLineLength(int32_t cardId, int line)
{
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextCardGetLineLength", cardId);
    return window ? window->GetLineLength(line) : -1;
}

const char* MorvaHypertextCardGetSpanText(int32_t cardId, int line1, int char1, int line2, int char2, int blanks)
{
    vkHyperTextCardWindow* window = Windows::Open("MorvaHypertextCardGetSpanText", cardId);
    if (!window)
        return "";
    // Half the room of the block text function: 499 characters and the terminator. A script that
    // needs a longer span has to ask for it in pieces.
    char text[500] = "";
    window->GetSpanText(text, sizeof text, line1, char1, line2, char2, blanks ? TRUE : FALSE);
    textResult = text;
    return textResult.c_str();
}

// The window is obtained first, since the function passed to the loader uses it without a test.
long MorvaHypertextCardLoadFile(int32_t cardId, const char* fileName)
{
    if (!fileName)
        return 0;
    vkHyperTextCard* card = nullptr;
    if (!Windows::Iconized("MorvaHypertextCardLoadFile", cardId, &card))
        return 0;
    // Called back with the path to load. It captures nothing and gets the card as a plain vkCard,
    // so it has to cast it back; the kind was settled by the lookup above.
    return LoadFoundFile(card, fileName, [](vkCard* loading, const char* path) {
        return ((vkHyperTextCard*)loading)->Window()->LoadFile(path) != FALSE;
    });
}

// The name is used as given, while loading goes through a helper that hands back a path.
long MorvaHypertextCardSaveFile(int32_t cardId, const char* fileName)
{
    if (!fileName)
        return 0;
    vkHyperTextCardWindow* window = Windows::Iconized("MorvaHypertextCardSaveFile", cardId);
    return window && window->SaveFile(fileName) ? 1 : 0;
}

// Runs the named script function as a translator over the card's text. The name has to be set
// before the translation starts. The result 1 says that the translation was run, not that it wrote
// anything.
long MorvaHypertextCardTranslate(int32_t cardId, const char* functionName)
{
    if (!functionName)
        return 0;
    vkHyperTextCard* card = nullptr;
    vkHyperTextCardWindow* window = Windows::Iconized("MorvaHypertextCardTranslate", cardId, &card);
    if (!window)
        return 0;
    card->SetTranslateFunction(functionName);
    // Held: a translator deleting the card or closing it would leave the output files open on a
    // window going away, and the translation would never be written.
    vkCardBusy hold(card, &vkCard::held);
    // The hold declared above lasts until the function returns, so it covers this whole call,
    // including everything the translator does from script.
    window->Translate();
    return 1;
}

// Together with the closing and output functions this serves a translator: open an output, write
// to it, close it. The number "which" has to be the same in all three calls for one file.
long MorvaHypertextCardTranslatorOpenFile(int32_t cardId, int which, const char* fileName)
{
    if (!fileName)
        return 0;
    vkHyperTextCardWindow* window = Windows::Iconized("MorvaHypertextCardTranslatorOpenFile", cardId);
    return window && window->TranslatorOpenFile(which, fileName) ? 1 : 0;
}

long MorvaHypertextCardTranslatorCloseFile(int32_t cardId, int which)
{
    vkHyperTextCardWindow* window = Windows::Iconized("MorvaHypertextCardTranslatorCloseFile", cardId);
    if (!window)
        return 0;
    // The window reports nothing back here, so 1 means that there was a window to ask, whether or
    // not the file was open.
    window->TranslatorCloseFile(which);
    return 1;
}

long MorvaHypertextCardTranslatorOutput(int32_t cardId, int which, const char* text)
{
    if (!text)
        return 0;
    vkHyperTextCardWindow* window = Windows::Iconized("MorvaHypertextCardTranslatorOutput", cardId);
    if (!window)
        return 0;
    // As with closing, the write itself gives no answer, so a script cannot learn of a failed
    // write from the 1.
    window->TranslatorOutput(which, text);
    return 1;
}

// ---- Wrappers ----

namespace {

// The third argument may be left out, and the card is then not created iconic.
long clipsHypertextCardCreate(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsHypertextCardCreate", 2))
        return -1;
    return MorvaHypertextCardCreate(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2), (int)OptionalInteger(env, 3, 0));
}

long clipsHypertextBlockAdd(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextBlockAdd", 6))
        return -1;
    // Arguments are passed in script order, lines before characters; the implementation does the
    // swap that the window needs.
    return MorvaHypertextBlockAdd(IndexIdArgument(env, 1), IntArgument(env, 2), IntArgument(env, 3),
                                  IntArgument(env, 4), IntArgument(env, 5), IntArgument(env, 6));
}

long clipsHypertextBlockSetType(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextBlockSetType", 3))
        return 0;
    // Block ids are read in the same way as card ids, while the type is an ordinary integer.
    return MorvaHypertextBlockSetType(IndexIdArgument(env, 1), IndexIdArgument(env, 2), IntArgument(env, 3));
}

// A wrong argument count gives 0 here, while a card or block that cannot be found gives -1 from
// the implementation.
long clipsHypertextBlockGetType(void* env)
{
    return CardAndId<MorvaHypertextBlockGetType, 0>(env, "clipsHypertextBlockGetType");
}
long clipsHypertextBlockClear(void* env)
{
    return CardAndId<MorvaHypertextBlockClear, 0>(env, "clipsHypertextBlockClear");
}
long clipsHypertextBlockGetItem(void* env)
{
    return CardAndId<MorvaHypertextBlockGetItem, 0>(env, "clipsHypertextBlockGetItem");
}
long clipsHypertextBlockSelected(void* env)
{
    return CardAndId<MorvaHypertextBlockSelected, 0>(env, "clipsHypertextBlockSelected");
}

long clipsHypertextItemGetBlock(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextItemGetBlock", 2))
        return 0;
    // The item id is 32 bits wide in the implementation, unlike a block id, which is a long.
    return MorvaHypertextItemGetBlock(IndexIdArgument(env, 1), IndexIdArgument(env, 2));
}

void* clipsHypertextBlockGetText(void* env)
{
    // The helper is told the type of the second id, since text getters for blocks take a long.
    return CardAndIdText<long, MorvaHypertextBlockGetText>(env, "clipsHypertextBlockGetText");
}

long clipsHypertextCardGetFirstSelection(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextCardGetFirstSelection", 1))
        return -1;
    return MorvaHypertextCardGetFirstSelection(IndexIdArgument(env, 1));
}

long clipsHypertextCardGetNextSelection(void* env)
{
    // No card is given: the card is the one that "first" remembered.
    return ArgumentsExactly(env, "clipsHypertextCardGetNextSelection", 0) ? MorvaHypertextCardGetNextSelection() : -1;
}

long clipsHypertextCardInsertText(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextCardInsertText", 4))
        return 0;
    return MorvaHypertextCardInsertText(IndexIdArgument(env, 1), IntArgument(env, 2), IntArgument(env, 3),
                                        EnvRtnLexeme(env, 4));
}

long clipsHypertextCardStringSearch(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsHypertextCardStringSearch", 2))
        return 0;
    // Left out positions become -1, which the implementation reads as "go on from the current
    // one". Calling with just a card and a text therefore steps through the matches one by one.
    return MorvaHypertextCardStringSearch(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2),
                                          (int)OptionalInteger(env, 3, -1), (int)OptionalInteger(env, 4, -1));
}

long clipsHypertextCardGetOffsetPosition(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextCardGetOffsetPosition", 4))
        return 0;
    return MorvaHypertextCardGetOffsetPosition(IndexIdArgument(env, 1), IntArgument(env, 2), IntArgument(env, 3),
                                               IntArgument(env, 4));
}

// The functions of a card alone, whose failure is -1.

long clipsHypertextCardGetCurrentLine(void* env)
{
    return OneId<MorvaHypertextCardGetCurrentLine, -1>(env, "clipsHypertextCardGetCurrentLine");
}
long clipsHypertextCardGetCurrentChar(void* env)
{
    return OneId<MorvaHypertextCardGetCurrentChar, -1>(env, "clipsHypertextCardGetCurrentChar");
}
long clipsHypertextCardGetNoLines(void* env)
{
    return OneId<MorvaHypertextCardGetNoLines, -1>(env, "clipsHypertextCardGetNoLines");
}

long clipsHypertextCardGetLineLength(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextCardGetLineLength", 2))
        return -1;
    return MorvaHypertextCardGetLineLength(IndexIdArgument(env, 1), IntArgument(env, 2));
}

void* clipsHypertextCardGetSpanText(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsHypertextCardGetSpanText", 5))
        return TextResult(env, "");
    // The sixth argument may be left out and then counts as 1, so blanks are on unless the script
    // passes 0.
    return TextResult(env, MorvaHypertextCardGetSpanText(IndexIdArgument(env, 1), IntArgument(env, 2),
                                                         IntArgument(env, 3), IntArgument(env, 4), IntArgument(env, 5),
                                                         IntArgument(env, 6, 1)));
}

// The functions of a card and a text.
long clipsHypertextCardLoadFile(void* env)
{
    // CardAndText serves three functions with one shape: a card id, a text and an answer of 1 or
    // 0. The text is a file name for the first two and a function name for the translation.
    return CardAndText<MorvaHypertextCardLoadFile>(env, "clipsHypertextCardLoadFile");
}
long clipsHypertextCardSaveFile(void* env)
{
    return CardAndText<MorvaHypertextCardSaveFile>(env, "clipsHypertextCardSaveFile");
}
long clipsHypertextCardTranslate(void* env)
{
    return CardAndText<MorvaHypertextCardTranslate>(env, "clipsHypertextCardTranslate");
}

long clipsHypertextCardTranslatorOpenFile(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextCardTranslatorOpenFile", 3))
        return 0;
    // A file name that is not text arrives as null and gives 0 before the card is looked up.
    return MorvaHypertextCardTranslatorOpenFile(IndexIdArgument(env, 1), IntArgument(env, 2), EnvRtnLexeme(env, 3));
}

long clipsHypertextCardTranslatorCloseFile(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextCardTranslatorCloseFile", 2))
        return 0;
    return MorvaHypertextCardTranslatorCloseFile(IndexIdArgument(env, 1), IntArgument(env, 2));
}

long clipsHypertextCardTranslatorOutput(void* env)
{
    if (!ArgumentsExactly(env, "clipsHypertextCardTranslatorOutput", 3))
        return 0;
    return MorvaHypertextCardTranslatorOutput(IndexIdArgument(env, 1), IntArgument(env, 2), EnvRtnLexeme(env, 3));
}

// Two entries return text and carry 's'; the others return a number and carry 'l'. The letter has
// to match the return type of the wrapper beside it.
const ScriptFunctionEntry hypertextFunctions[] = {
    SCRIPT_FUNCTION("hypertext-card-create", 'l', clipsHypertextCardCreate),
    SCRIPT_FUNCTION("hypertext-block-add", 'l', clipsHypertextBlockAdd),
    SCRIPT_FUNCTION("hypertext-block-set-type", 'l', clipsHypertextBlockSetType),
    SCRIPT_FUNCTION("hypertext-block-get-type", 'l', clipsHypertextBlockGetType),
    SCRIPT_FUNCTION("hypertext-block-clear", 'l', clipsHypertextBlockClear),
    SCRIPT_FUNCTION("hypertext-block-get-text", 's', clipsHypertextBlockGetText),
    SCRIPT_FUNCTION("hypertext-block-get-item", 'l', clipsHypertextBlockGetItem),
    SCRIPT_FUNCTION("hypertext-item-get-block", 'l', clipsHypertextItemGetBlock),
    SCRIPT_FUNCTION("hypertext-block-selected", 'l', clipsHypertextBlockSelected),
    SCRIPT_FUNCTION("hypertext-card-get-first-selection", 'l', clipsHypertextCardGetFirstSelection),
    SCRIPT_FUNCTION("hypertext-card-get-next-selection", 'l', clipsHypertextCardGetNextSelection),
    SCRIPT_FUNCTION("hypertext-card-insert-text", 'l', clipsHypertextCardInsertText),
    SCRIPT_FUNCTION("hypertext-card-string-search", 'l', clipsHypertextCardStringSearch),
    SCRIPT_FUNCTION("hypertext-card-get-offset-position", 'l', clipsHypertextCardGetOffsetPosition),
    SCRIPT_FUNCTION("hypertext-card-get-current-line", 'l', clipsHypertextCardGetCurrentLine),
    SCRIPT_FUNCTION("hypertext-card-get-current-char", 'l', clipsHypertextCardGetCurrentChar),
    SCRIPT_FUNCTION("hypertext-card-get-no-lines", 'l', clipsHypertextCardGetNoLines),
    SCRIPT_FUNCTION("hypertext-card-get-line-length", 'l', clipsHypertextCardGetLineLength),
    SCRIPT_FUNCTION("hypertext-card-get-span-text", 's', clipsHypertextCardGetSpanText),
    SCRIPT_FUNCTION("hypertext-card-load-file", 'l', clipsHypertextCardLoadFile),
    SCRIPT_FUNCTION("hypertext-card-save-file", 'l', clipsHypertextCardSaveFile),
    SCRIPT_FUNCTION("hypertext-card-translate", 'l', clipsHypertextCardTranslate),
    SCRIPT_FUNCTION("hypertext-card-translator-open-file", 'l', clipsHypertextCardTranslatorOpenFile),
    SCRIPT_FUNCTION("hypertext-card-translator-close-file", 'l', clipsHypertextCardTranslatorCloseFile),
    SCRIPT_FUNCTION("hypertext-card-translator-output", 'l', clipsHypertextCardTranslatorOutput),
};

// Covers fewer functions than the table above: the selected test, the translation and its three
// output functions have current names only. The entries share the wrappers, so a change in a
// wrapper reaches both names.
const ScriptFunctionEntry olderHypertextNames[] = {
    SCRIPT_FUNCTION("create-hypertext-card", 'l', clipsHypertextCardCreate),
    SCRIPT_FUNCTION("hypertext-add-block", 'l', clipsHypertextBlockAdd),
    SCRIPT_FUNCTION("set-block-type", 'l', clipsHypertextBlockSetType),
    SCRIPT_FUNCTION("get-block-type", 'l', clipsHypertextBlockGetType),
    SCRIPT_FUNCTION("hypertext-clear-block", 'l', clipsHypertextBlockClear),
    SCRIPT_FUNCTION("get-block-text", 's', clipsHypertextBlockGetText),
    SCRIPT_FUNCTION("get-block-item", 'l', clipsHypertextBlockGetItem),
    SCRIPT_FUNCTION("get-item-block", 'l', clipsHypertextItemGetBlock),
    SCRIPT_FUNCTION("get-first-block-selection", 'l', clipsHypertextCardGetFirstSelection),
    SCRIPT_FUNCTION("get-next-block-selection", 'l', clipsHypertextCardGetNextSelection),
    SCRIPT_FUNCTION("hypertext-insert-text", 'l', clipsHypertextCardInsertText),
    SCRIPT_FUNCTION("hypertext-string-search", 'l', clipsHypertextCardStringSearch),
    SCRIPT_FUNCTION("hypertext-get-offset-position", 'l', clipsHypertextCardGetOffsetPosition),
    SCRIPT_FUNCTION("hypertext-get-current-line", 'l', clipsHypertextCardGetCurrentLine),
    SCRIPT_FUNCTION("hypertext-get-current-char", 'l', clipsHypertextCardGetCurrentChar),
    SCRIPT_FUNCTION("hypertext-get-no-lines", 'l', clipsHypertextCardGetNoLines),
    SCRIPT_FUNCTION("hypertext-get-line-length", 'l', clipsHypertextCardGetLineLength),
    SCRIPT_FUNCTION("hypertext-get-span-text", 's', clipsHypertextCardGetSpanText),
    SCRIPT_FUNCTION("load-hypertext", 'l', clipsHypertextCardLoadFile),
    SCRIPT_FUNCTION("save-hypertext", 'l', clipsHypertextCardSaveFile),
};

}  // namespace

// Older names are added to the current ones and do not replace them, so with compatibility on a
// script may mix both.
void RegisterHypertextScriptFunctions()
{
    DefineScriptFunctions(hypertextFunctions);
    if (CompatibilityNames)
        DefineScriptFunctions(olderHypertextNames);
}

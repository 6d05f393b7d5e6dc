/*
 * Lets scripts create media cards and edit, style, search, load and save their text, along with
 * the blocks marked in it. A clips wrapper checks the argument count and fills in defaults, then a
 * Morva implementation reaches the card's window and passes the work to it. Shared helpers carry
 * the repeated shapes: edits answer 1 or 0, queries answer -1 without a window, and font names are
 * looked up in tables. Creating or retyping a block also sees to the card's item for it, which
 * links need as an anchor. Returned texts pass through one shared string, so a caller must use or
 * copy a text before asking for another.
 */
#include "app/scriptapi/MediaScriptFunctions.h"

#include "app/cards/IndexObjects.h"
#include "app/cards/MediaCard.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/scriptapi/CardScriptFunctions.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "graphics/qzGDIObject.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "textwidgets/media/qzSnip.h"
#include "scripthost/ClipsEngine.h"

#include <cstring>
#include <string>

namespace {

// The cast is sound only because the lookup is asked for the media card kind in the same call;
// change the two together.
vkMediaCard* FindMediaCard(const char* implementation, int32_t cardId)
{
    return (vkMediaCard*)FindCardOfKindOrSay(implementation, cardId, vkKIND_MEDIA_CARD);
}

// The card's window for a script (see CardWindows).
using Windows = CardWindows<vkMediaCard, vkKIND_MEDIA_CARD>;

// The font names scripts give, compared exactly. The default family is drawn as the modern one.
struct FontName {
    // Compared with strcmp, so case counts: "qzbold" does not match "qzBOLD".
    const char* name;
    // Must not be -1, which ApplyFontValue uses for "no match yet".
    int code;
};
// A name added here must also be added by hand to the list of allowed names in
// MorvaMediaCardApplyFamily, which is a separate text. The same holds for the styles and weights
// below.
const FontName families[] = {{"qzDECORATIVE", qzDECORATIVE}, {"qzDEFAULT", qzMODERN}, {"qzMODERN", qzMODERN},
                             {"qzROMAN", qzROMAN},           {"qzSCRIPT", qzSCRIPT},  {"qzSWISS", qzSWISS}};
const FontName styles[] = {{"qzNORMAL", qzNORMAL}, {"qzITALIC", qzITALIC}};
// "qzNORMAL" stands in both the styles and the weights. That causes no confusion, since a lookup
// searches only the one list its function was given.
const FontName weights[] = {{"qzNORMAL", qzNORMAL}, {"qzBOLD", qzBOLD}, {"qzLIGHT", qzLIGHT}};

// The two lines about a name that is not one of the list.
void WriteUnrecognised(const char* implementation, const char* what, const char* name, const char* allowed)
{
    // The name is streamed as it is, so it must not be null; ApplyFontValue has refused null
    // before it gets here. The allowed text brings its own newline.
    scriptErrorStream << "Error in " << implementation << ": unrecognized " << what << " " << name << ".\n";
    scriptErrorStream << allowed;
}

// The text handed back by the string functions, valid until the next call.
std::string textResult;

}  // namespace

// ---- Implementations ----

long MorvaMediaCardCreate(int32_t parentId, const char* typeName, int iconic)
{
    return CreateTypedCard(parentId, "Media card", &PendingMediaType, typeName, iconic,
                           "Error in MorvaMediaCardCreate: could not create new media card\n");
}

// The script gives the type as a number, but the window applies block types by name, so the number
// is first translated through the card's block types. A closed card, a card without a mapping and
// an unknown number all end in the same -1, before the text is touched.
long MorvaMediaBlockCreate(int32_t cardId, int type, int start, int end)
{
    vkMediaCard* card = nullptr;
    // Gives back both the window and its card. The card pointer is used only once the window is
    // known to be there.
    vkMediaCardWindow* window = Windows::Open("MorvaMediaBlockCreate", cardId, &card);
    // A card without a type of its own styles its blocks with the default block types, as its
    // Style menu does.
    qzFontMapping* blockTypes = window ? card->GetBlockTypes() : nullptr;
    const char* name = blockTypes ? blockTypes->GetTypeName(type) : nullptr;
    if (!name)
        return -1;
    int id = window->ApplyBlockType(name, start, end, TRUE);
    // Zero counts as failure along with negative values, so a script can take a positive answer as
    // a block id.
    if (id <= 0)
        return -1;
    // Comes after the id check, so that no item is made for a block that was not created.
    card->ItemForBlock(id);
    return id;
}

long MorvaMediaBlockSetType(int32_t cardId, long blockId, int type)
{
    vkMediaCard* card = nullptr;
    vkMediaCardWindow* window = Windows::Open("MorvaMediaBlockSetType", cardId, &card);
    // An item for a block the text does not hold would anchor links to nothing.
    if (!window || !window->FindBlock((int)blockId))
        return 0;
    // The number goes straight to the window here, without the translation to a name that creating
    // a block needs.
    window->SetBlockType((int)blockId, type);
    // Done on a retype as well, so the card has its item for the block whichever of the two calls
    // a script used last.
    card->ItemForBlock(blockId);
    return 1;
}

long MorvaMediaBlockGetType(int32_t cardId, long blockId)
{
    vkMediaCardWindow* window = Windows::Open("MorvaMediaBlockGetType", cardId);
    return window ? window->GetBlockType((int)blockId) : -1;
}

long MorvaMediaBlockGetPosition(int32_t cardId, long blockId)
{
    vkMediaCardWindow* window = Windows::Open("MorvaMediaBlockGetPosition", cardId);
    // -1 stands for a window that could not be had; otherwise the answer is whatever the window
    // says about the block id.
    return window ? window->GetBlockPosition((int)blockId) : -1;
}

long MorvaMediaBlockGetItem(int32_t cardId, long blockId)
{
    // Goes from a block to its item; MorvaMediaItemGetBlock goes the other way. Both leave the
    // lookup and its error lines to the shared window helper.
    return Windows::BlockItemId("MorvaMediaBlockGetItem", cardId, blockId);
}

long MorvaMediaItemGetBlock(int32_t cardId, int32_t itemId)
{
    // The item kind is passed along because an item id alone does not say that the item belongs to
    // a block of a media card.
    return Windows::ItemBlockId("MorvaMediaItemGetBlock", cardId, itemId, vkKIND_MEDIA_ITEM);
}

long MorvaMediaCardGetFirstBlock(int32_t cardId)
{
    vkMediaCardWindow* window = Windows::Open("MorvaMediaCardGetFirstBlock", cardId);
    // Starts the block walk. Unlike the item and link walks, its position is not kept in this code
    // but behind the window's own calls.
    return window ? window->GetFirstBlock() : -1;
}

long MorvaMediaCardGetNextBlock(int32_t cardId)
{
    vkMediaCardWindow* window = Windows::Open("MorvaMediaCardGetNextBlock", cardId);
    // Only the card is named, not the block reached so far, so MorvaMediaCardGetFirstBlock must
    // have been called for the same card beforehand.
    return window ? window->GetNextBlock() : -1;
}

long MorvaMediaCardSelectBlock(int32_t cardId, long blockId, int select)
{
    vkMediaCardWindow* window = Windows::Open("MorvaMediaCardSelectBlock", cardId);
    // A closed card and an unknown block id both leave this null and answer 0, so SelectBlock is
    // never handed a null block.
    qzEnhTextBlock* block = window ? window->FindBlock((int)blockId) : nullptr;
    if (!block)
        return 0;
    window->SelectBlock(block, select ? TRUE : FALSE);
    return 1;
}

namespace {

// An edit of a card's window: 1 when the card is open.
template <class Edit>
long OnWindow(const char* implementation, int32_t cardId, Edit edit)
{
    // The answer 1 says that the window was there and the edit was run. It does not say that the
    // text changed, because whatever the edit itself returns is dropped.
    vkMediaCardWindow* window = Windows::Open(implementation, cardId);
    if (!window)
        return 0;
    // The edit runs before this function returns and is not stored, which is why the callers'
    // lambdas may capture their arguments by reference.
    edit(window);
    return 1;
}

}  // namespace

long MorvaMediaCardAppendText(int32_t cardId, const char* text)
{
    // A null text is refused before the card is looked up, so it answers 0 with no line about the
    // card. The other functions taking a text or file name do the same.
    return text ? OnWindow("MorvaMediaCardAppendText", cardId, [&](vkMediaCardWindow* w) { w->AppendText(text); }) : 0;
}

long MorvaMediaCardInsertText(int32_t cardId, const char* text, int position)
{
    if (!text)
        return 0;
    // The position is handed on unchecked by this function; it is -1 when the script gave none.
    return OnWindow("MorvaMediaCardInsertText", cardId, [&](vkMediaCardWindow* w) { w->InsertText(text, position); });
}

long MorvaMediaCardInsertImage(int32_t cardId, const char* fileName, int position)
{
    if (!fileName)
        return 0;
    return OnWindow("MorvaMediaCardInsertImage", cardId,
                    [&](vkMediaCardWindow* w) { w->InsertImage(fileName, position); });
}

long MorvaMediaCardDelete(int32_t cardId)
{
    // The pair -1, -1 is the same one the wrappers pass for a range that a script leaves out.
    return OnWindow("MorvaMediaCardDelete", cardId, [](vkMediaCardWindow* w) { w->Delete(-1, -1); });
}
long MorvaMediaCardCopy(int32_t cardId)
{
    return OnWindow("MorvaMediaCardCopy", cardId, [](vkMediaCardWindow* w) { w->Copy(); });
}
long MorvaMediaCardCut(int32_t cardId)
{
    return OnWindow("MorvaMediaCardCut", cardId, [](vkMediaCardWindow* w) { w->Cut(); });
}
long MorvaMediaCardPaste(int32_t cardId)
{
    return OnWindow("MorvaMediaCardPaste", cardId, [](vkMediaCardWindow* w) { w->Paste(); });
}
long MorvaMediaCardUndo(int32_t cardId)
{
    return OnWindow("MorvaMediaCardUndo", cardId, [](vkMediaCardWindow* w) { w->Undo(); });
}
long MorvaMediaCardRedo(int32_t cardId)
{
    return OnWindow("MorvaMediaCardRedo", cardId, [](vkMediaCardWindow* w) { w->Redo(); });
}
long MorvaMediaCardClearAllBlocks(int32_t cardId)
{
    return OnWindow("MorvaMediaCardClearAllBlocks", cardId, [](vkMediaCardWindow* w) { w->ClearAllBlocks(); });
}
long MorvaMediaCardClear(int32_t cardId)
{
    return OnWindow("MorvaMediaCardClear", cardId, [](vkMediaCardWindow* w) { w->ClearAllBlocks(); });
}

long MorvaMediaCardApplyForegroundColour(int32_t cardId, const char* colourName, int start, int end)
{
    if (!colourName)
        return 0;
    // Colours have no table here, unlike families, styles and weights: the name goes to the window
    // as given, and 1 is answered whether or not the window knows it.
    return OnWindow("MorvaMediaCardApplyForegroundColour", cardId,
                    [&](vkMediaCardWindow* w) { w->ApplyForegroundColour(colourName, start, end); });
}

namespace {

// A font value a script names: its names, the kind of value for the line about an unknown name,
// the line that lists the names, what an unknown name answers, and the window's edit.
struct FontValue {
    // Points at one of the constant tables above and owns nothing. The tables live as long as the
    // program, so the static FontValue objects can keep the pointer.
    const FontName* names;
    int count;
    const char* what;
    const char* allowed;
    // Differs between functions and is visible to scripts: an unknown family answers 0, an unknown
    // style or weight -1.
    long unknown;
    // A pointer to a member function, which lets one routine serve ApplyFamily, ApplyStyle and
    // ApplyWeight. A further edit can join only if it takes the same code, start and end.
    void (vkMediaCardWindow::*apply)(int code, int start, int end);
};

// The name is checked after the card lookup and before the window is needed.
long ApplyFontValue(const char* implementation, const FontValue& value, int32_t cardId, const char* name, int start,
                    int end)
{
    if (!name)
        return 0;
    // Looks up the card alone and not its window, so that a misspelt font name is reported even
    // for a card that has no window open.
    vkMediaCard* card = FindMediaCard(implementation, cardId);
    if (!card)
        return 0;
    int code = -1;
    // Stops at the first match, because code is then no longer -1. With the styles and "qzITALIC",
    // i = 0 does not match, i = 1 sets code to qzITALIC, and the test ends the loop at i = 2. With
    // "qzBOLD" neither entry matches and code stays -1.
    for (int i = 0; i < value.count && code == -1; i++)
        if (strcmp(value.names[i].name, name) == 0)
            code = value.names[i].code;
    if (code == -1) {
        WriteUnrecognised(implementation, value.what, name, value.allowed);
        return value.unknown;
    }
    // Reached only with a known name. A missing window answers 0 with no line written here, and
    // the call through the member pointer below needs a window that is not null.
    vkMediaCardWindow* window = card->Window();
    if (!window)
        return 0;
    (window->*value.apply)(code, start, end);
    return 1;
}

// Takes the table by reference to the array, so its length is deduced and cannot drift from its
// contents: 6 for the families, 2 for the styles, 3 for the weights. Passing a plain pointer would
// not compile.
template <int count>
FontValue Names(const FontName (&names)[count], const char* what, const char* allowed, long unknown,
                void (vkMediaCardWindow::*apply)(int, int, int))
{
    return {names, count, what, allowed, unknown, apply};
}

}  // namespace

long MorvaMediaCardApplyFamily(int32_t cardId, const char* family, int start, int end)
{
    // Built once, on the first call, and shared by later ones. It holds only constants; the card,
    // name and range travel as arguments.
    static const FontValue value =
        Names(families, "family",
              "Family must be one of qzDECORATIVE, qzDEFAULT, qzMODERN, qzROMAN, qzSCRIPT, qzSWISS.\n", 0,
              &vkMediaCardWindow::ApplyFamily);
    return ApplyFontValue("MorvaMediaCardApplyFamily", value, cardId, family, start, end);
}

long MorvaMediaCardApplyPointSize(int32_t cardId, int size, int start, int end)
{
    return OnWindow("MorvaMediaCardApplyPointSize", cardId,
                    [&](vkMediaCardWindow* w) { w->ApplyPointSize(size, start, end); });
}

long MorvaMediaCardApplyStyle(int32_t cardId, const char* style, int start, int end)
{
    // An unknown style answers -1, but a null name, a missing card or a missing window still
    // answers 0, so a script that tests only for 0 misses the misspelt name.
    static const FontValue value =
        Names(styles, "style", "Style must be one of qzNORMAL, qzITALIC.\n", -1, &vkMediaCardWindow::ApplyStyle);
    return ApplyFontValue("MorvaMediaCardApplyStyle", value, cardId, style, start, end);
}

long MorvaMediaCardApplyWeight(int32_t cardId, const char* weight, int start, int end)
{
    static const FontValue value = Names(weights, "weight", "Weight must be one of qzNORMAL, qzBOLD, qzLIGHT.\n", -1,
                                         &vkMediaCardWindow::ApplyWeight);
    // Same answers as for the style: 1 when applied, -1 for an unknown weight, 0 for the other
    // failures.
    return ApplyFontValue("MorvaMediaCardApplyWeight", value, cardId, weight, start, end);
}

long MorvaMediaCardApplyUnderline(int32_t cardId, int underline, int start, int end)
{
    // Any nonzero number from the script counts as underlined; it is brought down to TRUE or FALSE
    // before the window sees it.
    return OnWindow("MorvaMediaCardApplyUnderline", cardId,
                    [&](vkMediaCardWindow* w) { w->ApplyUnderline(underline ? TRUE : FALSE, start, end); });
}

long MorvaMediaCardFindString(int32_t cardId, const char* text, int start, int end, int caseSensitive, int direction)
{
    // Answers -1 and not 0 for a null text, since 0 could be taken for a position found at the
    // very start.
    if (!text)
        return -1;
    vkMediaCardWindow* window = Windows::Open("MorvaMediaCardFindString", cardId);
    // Case sensitivity is reduced to TRUE or FALSE, while the direction is passed on as the number
    // it is.
    return window ? window->FindString(text, start, end, caseSensitive ? TRUE : FALSE, direction) : -1;
}

long MorvaMediaCardGetCharacter(int32_t cardId, int position)
{
    vkMediaCardWindow* window = Windows::Open("MorvaMediaCardGetCharacter", cardId);
    // The cast through signed char fixes the sign on every platform, whether plain char is signed
    // there or not. Character code 65 answers 65, but 233 answers 233 - 256 = -23, so scripts see
    // codes from 128 up as negative numbers. 0 is the answer without a window.
    return window ? (long)(signed char)window->GetCharacter(position) : 0;
}

const char* MorvaMediaCardGetText(int32_t cardId, int start, int end)
{
    vkMediaCardWindow* window = Windows::Open("MorvaMediaCardGetText", cardId);
    // The window hands over an array that this function must free. Null, from a missing window or
    // from GetText, becomes the empty text.
    char* text = window ? window->GetText(start, end) : nullptr;
    // The copy has to be made before the delete below, because the caller receives a pointer into
    // textResult and not the array. Deleting a null pointer does nothing, so that case needs no
    // test.
    textResult = text ? text : "";
    delete[] text;
    // The pointer dies with the next change of textResult, which MorvaMediaBlockGetText also
    // writes. Two texts cannot be compared by holding both pointers; the first must be copied.
    return textResult.c_str();
}

namespace {

// The queries of a card's window that answer -1 when it is not open.
long AskWindow(const char* implementation, int32_t cardId, int argument, int (*query)(vkMediaCardWindow*, int))
{
    vkMediaCardWindow* window = Windows::Open(implementation, cardId);
    // The query is a plain function pointer, so the lambdas given to it cannot capture anything;
    // that is why the line or position travels through as argument. Queries that need none are
    // given 0 and ignore it.
    return window ? query(window, argument) : -1;
}

}  // namespace

long MorvaMediaCardGetSelectionStart(int32_t cardId)
{
    return AskWindow("MorvaMediaCardGetSelectionStart", cardId, 0, [](vkMediaCardWindow* w, int) {
        // Both start at -1, so an end that GetSelection leaves unset reads the same as a card that
        // is not open.
        int start = -1, end = -1;
        w->GetSelection(&start, &end);
        return start;
    });
}

long MorvaMediaCardGetSelectionEnd(int32_t cardId)
{
    // Asks for both ends again and keeps the other one. A script that reads start and end makes
    // two separate calls, and the selection may change between them.
    return AskWindow("MorvaMediaCardGetSelectionEnd", cardId, 0, [](vkMediaCardWindow* w, int) {
        int start = -1, end = -1;
        w->GetSelection(&start, &end);
        return end;
    });
}

long MorvaMediaCardSetSelection(int32_t cardId, int start, int end)
{
    return OnWindow("MorvaMediaCardSetSelection", cardId, [&](vkMediaCardWindow* w) { w->SetSelection(start, end); });
}

long MorvaMediaCardScrollToPosition(int32_t cardId, int position)
{
    return OnWindow("MorvaMediaCardScrollToPosition", cardId,
                    [&](vkMediaCardWindow* w) { w->ScrollToPosition(position); });
}

long MorvaMediaCardGetLastPosition(int32_t cardId)
{
    return AskWindow("MorvaMediaCardGetLastPosition", cardId, 0,
                     [](vkMediaCardWindow* w, int) { return w->GetLastPosition(); });
}

long MorvaMediaCardGetNumberOfLines(int32_t cardId)
{
    return AskWindow("MorvaMediaCardGetNumberOfLines", cardId, 0,
                     [](vkMediaCardWindow* w, int) { return w->GetNumberOfLines(); });
}

long MorvaMediaCardGetLineLength(int32_t cardId, int line)
{
    return AskWindow("MorvaMediaCardGetLineLength", cardId, line,
                     [](vkMediaCardWindow* w, int l) { return w->GetLineLength(l); });
}

long MorvaMediaCardGetLineForPosition(int32_t cardId, int position)
{
    return AskWindow("MorvaMediaCardGetLineForPosition", cardId, position,
                     [](vkMediaCardWindow* w, int p) { return w->GetLineForPosition(p); });
}

long MorvaMediaCardGetPositionForLine(int32_t cardId, int line)
{
    // The counterpart of MorvaMediaCardGetLineForPosition. Both pass their number on as it is and
    // leave out-of-range values to the window; the -1 given here is only for a missing window.
    return AskWindow("MorvaMediaCardGetPositionForLine", cardId, line,
                     [](vkMediaCardWindow* w, int l) { return w->GetPositionForLine(l); });
}

long MorvaMediaCardLoadFile(int32_t cardId, const char* fileName)
{
    if (!fileName)
        return 0;
    vkMediaCard* card = nullptr;
    // Loading and saving get their window through Iconized where the other functions use Open. The
    // card is fetched as well, because the load below works on the card.
    if (!Windows::Iconized("MorvaMediaCardLoadFile", cardId, &card))
        return 0;
    // A name that is not found loads nothing: the window, given no name, would reload the card's
    // own file over the edits or ask the user for one.
    return LoadFoundFile(card, fileName, [](vkCard* loading, const char* path) {
        // The lambda captures nothing and gets the card back as the base type. Casting it down is
        // right because it is the same media card that Iconized filled in, and that check also
        // stands in for a test of Window() here. The path is the one LoadFoundFile settled on, not
        // necessarily the name as the script wrote it.
        return ((vkMediaCard*)loading)->Window()->LoadFile(path) != 0;
    });
}

long MorvaMediaCardSaveFile(int32_t cardId, const char* fileName)
{
    if (!fileName)
        return 0;
    vkMediaCardWindow* window = Windows::Iconized("MorvaMediaCardSaveFile", cardId);
    // The name goes to the window as given, without the search a load makes, since the file to be
    // written need not exist yet. Here the window's own result counts: a failed save answers 0.
    return window && window->SaveFile(fileName) ? 1 : 0;
}

const char* MorvaMediaBlockGetText(int32_t cardId, long blockId)
{
    vkMediaCardWindow* window = Windows::Open("MorvaMediaBlockGetText", cardId);
    // Each step passes a null on to the next: no window means no block, and no block means no
    // marks. One test after the chain then covers a closed card, an unknown block id and a missing
    // mark.
    qzEnhTextBlock* block = window ? window->FindBlock((int)blockId) : nullptr;
    qzSnip* first = block ? window->FindMark(block->startMark) : nullptr;
    qzSnip* last = block ? window->FindMark(block->endMark) : nullptr;
    qzMediaTextBuffer* buffer = window ? window->GetMediaBuffer() : nullptr;
    // Returns a literal and leaves textResult alone, so a text fetched earlier is still valid
    // after this kind of failure.
    if (!first || !last || !buffer)
        return "";
    int start = buffer->GetSnipPosition(first);
    // The last snip's length is added so that the range reaches the end of that snip and not just
    // its beginning. With the first snip at 30 and the last at 40 with a count of 5, the text is
    // asked for from 30 to 45.
    int end = buffer->GetSnipPosition(last) + last->count;
    // A negative start or an end before the start, as when the marks stand in reverse order, gives
    // the empty text without asking the window.
    char* text = start >= 0 && end >= start ? window->GetText(start, end) : nullptr;
    textResult = text ? text : "";
    delete[] text;
    return textResult.c_str();
}

// ---- Wrappers ----

void* clipsMediaBlockGetText(void* env)
{
    // Stands outside the unnamed namespaces and so can be linked to from elsewhere, unlike the
    // wrappers that follow. The template type is long because block ids are long here.
    return CardAndIdText<long, MorvaMediaBlockGetText>(env, "clipsMediaBlockGetText");
}

namespace {

// A trailing position of a range: -1 when not given.
int At(void* env, int position)
{
    // The parameter is the number of the argument in the script call, counted from 1, and not a
    // position in the text; the text position is what comes back.
    return (int)OptionalInteger(env, position, -1);
}

long clipsMediaCardCreate(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsMediaCardCreate", 2))
        return -1;
    // Parent and type name are required. A third argument asks for an iconic card and is 0 when
    // left out.
    return MorvaMediaCardCreate(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2), (int)OptionalInteger(env, 3, 0));
}

long clipsMediaBlockCreate(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsMediaBlockCreate", 2))
        return -1;
    // A call with only a card and a type, such as 7 and 2, arrives as (7, 2, -1, -1); a call with
    // 7, 2, 10 and 20 keeps its range.
    return MorvaMediaBlockCreate(IndexIdArgument(env, 1), IntArgument(env, 2), At(env, 3), At(env, 4));
}

long clipsMediaBlockSetType(void* env)
{
    if (!ArgumentsExactly(env, "clipsMediaBlockSetType", 3))
        return 0;
    // The block id is read with the same helper as the card id, while the type is read as a plain
    // number.
    return MorvaMediaBlockSetType(IndexIdArgument(env, 1), IndexIdArgument(env, 2), IntArgument(env, 3));
}

long clipsMediaBlockGetType(void* env) { return CardAndId<MorvaMediaBlockGetType, 0>(env, "clipsMediaBlockGetType"); }
long clipsMediaBlockGetPosition(void* env)
{
    return CardAndId<MorvaMediaBlockGetPosition, -1>(env, "clipsMediaBlockGetPosition");
}
long clipsMediaBlockGetItem(void* env) { return CardAndId<MorvaMediaBlockGetItem, 0>(env, "clipsMediaBlockGetItem"); }

long clipsMediaItemGetBlock(void* env)
{
    if (!ArgumentsExactly(env, "clipsMediaItemGetBlock", 2))
        return 0;
    // Here both arguments are ids of the index, a card and an item, and the answer is a block id.
    // A wrong count gives 0.
    return MorvaMediaItemGetBlock(IndexIdArgument(env, 1), IndexIdArgument(env, 2));
}


long clipsMediaCardGetFirstBlock(void* env)
{
    return OneId<MorvaMediaCardGetFirstBlock, -1>(env, "clipsMediaCardGetFirstBlock");
}
long clipsMediaCardGetNextBlock(void* env)
{
    return OneId<MorvaMediaCardGetNextBlock, -1>(env, "clipsMediaCardGetNextBlock");
}

long clipsMediaCardSelectBlock(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsMediaCardSelectBlock", 2))
        return 0;
    // Selecting is the default: only an explicit 0 as third argument deselects the block.
    return MorvaMediaCardSelectBlock(IndexIdArgument(env, 1), IndexIdArgument(env, 2),
                                     (int)OptionalInteger(env, 3, 1));
}

long clipsMediaCardAppendText(void* env)
{
    return CardAndText<MorvaMediaCardAppendText>(env, "clipsMediaCardAppendText");
}

long clipsMediaCardInsertText(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsMediaCardInsertText", 2))
        return 0;
    // The position is optional and becomes -1. It is the text that decides between doing nothing
    // and inserting, since the implementation refuses a null one.
    return MorvaMediaCardInsertText(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2), At(env, 3));
}

long clipsMediaCardInsertImage(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsMediaCardInsertImage", 2))
        return 0;
    return MorvaMediaCardInsertImage(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2), At(env, 3));
}

long clipsMediaCardDelete(void* env) { return OneId<MorvaMediaCardDelete, 0>(env, "clipsMediaCardDelete"); }
long clipsMediaCardCopy(void* env) { return OneId<MorvaMediaCardCopy, 0>(env, "clipsMediaCardCopy"); }
long clipsMediaCardCut(void* env) { return OneId<MorvaMediaCardCut, 0>(env, "clipsMediaCardCut"); }
long clipsMediaCardPaste(void* env) { return OneId<MorvaMediaCardPaste, 0>(env, "clipsMediaCardPaste"); }
long clipsMediaCardUndo(void* env) { return OneId<MorvaMediaCardUndo, 0>(env, "clipsMediaCardUndo"); }
long clipsMediaCardRedo(void* env) { return OneId<MorvaMediaCardRedo, 0>(env, "clipsMediaCardRedo"); }
long clipsMediaCardClearAllBlocks(void* env)
{
    return OneId<MorvaMediaCardClearAllBlocks, 0>(env, "clipsMediaCardClearAllBlocks");
}
long clipsMediaCardClear(void* env) { return OneId<MorvaMediaCardClear, 0>(env, "clipsMediaCardClear"); }

// The functions that apply a text to a range.
template <long (*Implementation)(int32_t, const char*, int, int)>
long ApplyText(void* env, const char* actualName)
{
    if (!ArgumentsAtLeast(env, actualName, 2))
        return 0;
    // Start and end are optional one by one, so a call with three arguments has a start and an end
    // of -1. The implementation is a template argument, which lets one body serve the colour,
    // family, style and weight; actualName is the wrapper's name for the argument check.
    return Implementation(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2), At(env, 3), At(env, 4));
}
// The functions that apply a number to a range.
template <long (*Implementation)(int32_t, int, int, int)>
long ApplyNumber(void* env, const char* actualName)
{
    if (!ArgumentsAtLeast(env, actualName, 2))
        return 0;
    // Same order of arguments as ApplyText, with a number in second place: the point size, or the
    // underline flag. The flag is still a plain number here and is made TRUE or FALSE by the
    // implementation.
    return Implementation(IndexIdArgument(env, 1), IntArgument(env, 2), At(env, 3), At(env, 4));
}

long clipsMediaCardApplyForegroundColour(void* env)
{
    return ApplyText<MorvaMediaCardApplyForegroundColour>(env, "clipsMediaCardApplyForegroundColour");
}
long clipsMediaCardApplyFamily(void* env) { return ApplyText<MorvaMediaCardApplyFamily>(env, "clipsMediaCardApplyFamily"); }
long clipsMediaCardApplyStyle(void* env) { return ApplyText<MorvaMediaCardApplyStyle>(env, "clipsMediaCardApplyStyle"); }
long clipsMediaCardApplyWeight(void* env) { return ApplyText<MorvaMediaCardApplyWeight>(env, "clipsMediaCardApplyWeight"); }
long clipsMediaCardApplyPointSize(void* env)
{
    return ApplyNumber<MorvaMediaCardApplyPointSize>(env, "clipsMediaCardApplyPointSize");
}
long clipsMediaCardApplyUnderline(void* env)
{
    return ApplyNumber<MorvaMediaCardApplyUnderline>(env, "clipsMediaCardApplyUnderline");
}

long clipsMediaCardFindString(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsMediaCardFindString", 2))
        return -1;
    // With just a card and a text the search gets -1 for both ends, is case sensitive, and has
    // direction 1. A script that wants to ignore case has to give start and end too, since
    // arguments go by their place: 0 must come fifth.
    return MorvaMediaCardFindString(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2), At(env, 3), At(env, 4),
                                    (int)OptionalInteger(env, 5, 1), (int)OptionalInteger(env, 6, 1));
}

long clipsMediaCardGetCharacter(void* env)
{
    return CardAndNumber<MorvaMediaCardGetCharacter, 0>(env, "clipsMediaCardGetCharacter");
}

void* clipsMediaCardGetText(void* env)
{
    // Both positions are required here, unlike in the functions that apply a font or a colour. Any
    // other count answers an empty text, still made through TextResult because the function is
    // declared 's'.
    if (!ArgumentsExactly(env, "clipsMediaCardGetText", 3))
        return TextResult(env, "");
    return TextResult(env, MorvaMediaCardGetText(IndexIdArgument(env, 1), IntArgument(env, 2), IntArgument(env, 3)));
}

long clipsMediaCardGetSelectionStart(void* env)
{
    return OneId<MorvaMediaCardGetSelectionStart, -1>(env, "clipsMediaCardGetSelectionStart");
}
long clipsMediaCardGetSelectionEnd(void* env)
{
    return OneId<MorvaMediaCardGetSelectionEnd, -1>(env, "clipsMediaCardGetSelectionEnd");
}

long clipsMediaCardSetSelection(void* env)
{
    // A selection needs both ends, so there is no default of -1 for a script that gives only one.
    if (!ArgumentsExactly(env, "clipsMediaCardSetSelection", 3))
        return 0;
    return MorvaMediaCardSetSelection(IndexIdArgument(env, 1), IntArgument(env, 2), IntArgument(env, 3));
}

long clipsMediaCardScrollToPosition(void* env)
{
    // CardAndNumber is the form for a second argument that is a plain number, such as a position
    // or line; CardAndId is used where the second argument names a block.
    return CardAndNumber<MorvaMediaCardScrollToPosition, 0>(env, "clipsMediaCardScrollToPosition");
}
long clipsMediaCardGetLastPosition(void* env)
{
    return OneId<MorvaMediaCardGetLastPosition, -1>(env, "clipsMediaCardGetLastPosition");
}
long clipsMediaCardGetNumberOfLines(void* env)
{
    return OneId<MorvaMediaCardGetNumberOfLines, -1>(env, "clipsMediaCardGetNumberOfLines");
}
long clipsMediaCardGetLineLength(void* env)
{
    return CardAndNumber<MorvaMediaCardGetLineLength, -1>(env, "clipsMediaCardGetLineLength");
}
long clipsMediaCardGetLineForPosition(void* env)
{
    return CardAndNumber<MorvaMediaCardGetLineForPosition, -1>(env, "clipsMediaCardGetLineForPosition");
}
long clipsMediaCardGetPositionForLine(void* env)
{
    return CardAndNumber<MorvaMediaCardGetPositionForLine, -1>(env, "clipsMediaCardGetPositionForLine");
}

long clipsMediaCardLoadFile(void* env)
{
    // A card id and a file name, the same shape as appending text, so the same helper serves. The
    // implementation's check for a null name still applies behind it.
    return CardAndText<MorvaMediaCardLoadFile>(env, "clipsMediaCardLoadFile");
}

long clipsMediaCardSaveFile(void* env)
{
    return CardAndText<MorvaMediaCardSaveFile>(env, "clipsMediaCardSaveFile");
}

// A wrapper can be called from a script only through a name entered here. media-card-get-text is
// the one entry declared 's', matching its void* result; the others return long and are declared
// 'l'. A wrapper whose return type changes needs its letter changed with it.
const ScriptFunctionEntry mediaFunctions[] = {
    SCRIPT_FUNCTION("media-card-create", 'l', clipsMediaCardCreate),
    SCRIPT_FUNCTION("media-block-create", 'l', clipsMediaBlockCreate),
    SCRIPT_FUNCTION("media-block-set-type", 'l', clipsMediaBlockSetType),
    SCRIPT_FUNCTION("media-block-get-type", 'l', clipsMediaBlockGetType),
    SCRIPT_FUNCTION("media-block-get-position", 'l', clipsMediaBlockGetPosition),
    SCRIPT_FUNCTION("media-block-get-item", 'l', clipsMediaBlockGetItem),
    SCRIPT_FUNCTION("media-item-get-block", 'l', clipsMediaItemGetBlock),
    SCRIPT_FUNCTION("media-card-get-first-block", 'l', clipsMediaCardGetFirstBlock),
    SCRIPT_FUNCTION("media-card-get-next-block", 'l', clipsMediaCardGetNextBlock),
    SCRIPT_FUNCTION("media-card-select-block", 'l', clipsMediaCardSelectBlock),
    SCRIPT_FUNCTION("media-card-append-text", 'l', clipsMediaCardAppendText),
    SCRIPT_FUNCTION("media-card-insert-text", 'l', clipsMediaCardInsertText),
    SCRIPT_FUNCTION("media-card-insert-image", 'l', clipsMediaCardInsertImage),
    SCRIPT_FUNCTION("media-card-delete", 'l', clipsMediaCardDelete),
    SCRIPT_FUNCTION("media-card-copy", 'l', clipsMediaCardCopy),
    SCRIPT_FUNCTION("media-card-cut", 'l', clipsMediaCardCut),
    SCRIPT_FUNCTION("media-card-paste", 'l', clipsMediaCardPaste),
    SCRIPT_FUNCTION("media-card-undo", 'l', clipsMediaCardUndo),
    SCRIPT_FUNCTION("media-card-redo", 'l', clipsMediaCardRedo),
    SCRIPT_FUNCTION("media-card-clear-all-blocks", 'l', clipsMediaCardClearAllBlocks),
    SCRIPT_FUNCTION("media-card-clear", 'l', clipsMediaCardClear),
    SCRIPT_FUNCTION("media-card-apply-foreground-colour", 'l', clipsMediaCardApplyForegroundColour),
    SCRIPT_FUNCTION("media-card-apply-family", 'l', clipsMediaCardApplyFamily),
    SCRIPT_FUNCTION("media-card-apply-point-size", 'l', clipsMediaCardApplyPointSize),
    SCRIPT_FUNCTION("media-card-apply-style", 'l', clipsMediaCardApplyStyle),
    SCRIPT_FUNCTION("media-card-apply-weight", 'l', clipsMediaCardApplyWeight),
    SCRIPT_FUNCTION("media-card-apply-underline", 'l', clipsMediaCardApplyUnderline),
    SCRIPT_FUNCTION("media-card-find-string", 'l', clipsMediaCardFindString),
    SCRIPT_FUNCTION("media-card-get-character", 'l', clipsMediaCardGetCharacter),
    SCRIPT_FUNCTION("media-card-get-text", 's', clipsMediaCardGetText),
    SCRIPT_FUNCTION("media-card-get-selection-start", 'l', clipsMediaCardGetSelectionStart),
    SCRIPT_FUNCTION("media-card-get-selection-end", 'l', clipsMediaCardGetSelectionEnd),
    SCRIPT_FUNCTION("media-card-set-selection", 'l', clipsMediaCardSetSelection),
    SCRIPT_FUNCTION("media-card-scroll-to-position", 'l', clipsMediaCardScrollToPosition),
    SCRIPT_FUNCTION("media-card-get-last-position", 'l', clipsMediaCardGetLastPosition),
    SCRIPT_FUNCTION("media-card-get-number-of-lines", 'l', clipsMediaCardGetNumberOfLines),
    SCRIPT_FUNCTION("media-card-get-line-length", 'l', clipsMediaCardGetLineLength),
    SCRIPT_FUNCTION("media-card-get-line-for-position", 'l', clipsMediaCardGetLineForPosition),
    SCRIPT_FUNCTION("media-card-get-position-for-line", 'l', clipsMediaCardGetPositionForLine),
    SCRIPT_FUNCTION("media-card-load-file", 'l', clipsMediaCardLoadFile),
    SCRIPT_FUNCTION("media-card-save-file", 'l', clipsMediaCardSaveFile),
};

}  // namespace

// Takes no legacy flag, unlike the item functions, because this family has a single table of
// names.
void RegisterMediaScriptFunctions()
{
    DefineScriptFunctions(mediaFunctions);
}

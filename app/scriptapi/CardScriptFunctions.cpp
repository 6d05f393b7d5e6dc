/*
 * Gives CLIPS rules their functions on the cards of the index: making and opening them, placing
 * their frames, reading and setting their attributes, walking the list and deleting. A rule's call
 * lands in one of the clips wrappers, which deals with the arguments and passes them to a Morva
 * function; that one turns the id into a card and works on the card or its frame. Where a step can
 * run handlers or delete the card, the id is kept and the card is looked up again afterwards. The
 * card cursor is the state kept between calls, so a walk has to begin with the first-card function
 * before the next-card one is used. Failure is told by 0, -1 or an empty text, depending on the
 * function.
 */
#include "app/scriptapi/CardScriptFunctions.h"

#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/CardSearch.h"
#include "app/cards/CardTree.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/diagrams/DiagramCard.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "graphics/qzBitmap.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ClipsEngine.h"

#include <cstring>

namespace {

// "diagram-type" and "print-file" belong to diagram and expansion cards. They are known by their
// kind: a card made by a diagram type's name carries that name as its type name.
vkDiagramCard* AsDiagramCard(vkCard* card)
{
    // The cast checks nothing by itself, so the kind test has to come first. Callers take null to
    // mean that the two diagram keys do not apply to this card.
    return IsObjectKindOf(card->kindCode, vkKIND_DIAGRAM_CARD) ? (vkDiagramCard*)card : nullptr;
}

// The card cursor holds the id of the card it stands on: a card deleted since is then found
// missing by its id, never through a node that has been freed.
struct CardCursor {
    // False before the first walk, for an empty list and once the end has been passed;
    // MorvaGetNextCard then answers -1 without looking at the id.
    bool set = false;
    // Means something only while set is true.
    long cardId = 0;
} cardCursor;

}  // namespace

// ---- Implementations ----

long CreateCardForScript(int32_t parentId, const char* typeName, int iconic, int x, int y, int width, int height,
                         const char* failureLine)
{
    // Settled before the new card exists. An id that names no card at this point counts as no
    // parent and does not fail the call, even if the new card should be given that very number.
    bool wantsParent = parentId != 0 && LookUpCard(parentId);
    vkCard* card = CreateNewCard(typeName);
    if (!card) {
        scriptErrorStream << failureLine;
        return -1;
    }
    // Taken while the card is sure to exist: after Display only the number may be used, both for
    // the final lookup and for the answer.
    long id = card->GetId();
    // The "CreateCard" handler may have deleted the parent meanwhile.
    vkCard* parent = wantsParent ? CardStillThere(parentId) : nullptr;
    // A parent that has gone is treated like none at all: the new card becomes the top card if
    // there is none, and is otherwise left unlinked.
    if (parent)
        parent->LinkToCard(card);
    else if (!TopCard) {
        TopCard = card;
        RedrawCardTree();
    }
    card->Display(nullptr, iconic, x, y, width, height, nullptr);
    // A card whose file could not be shown has been reported and deleted.
    return CardStillThere(id) ? id : -1;
}

// The plain form of CreateCardForScript. A null type name answers -1 silently, while a type name
// from which no card can be made also writes the failure line.
long MorvaCardCreate(int32_t parentId, const char* typeName, int iconic, int x, int y, int width, int height)
{
    if (!typeName)
        return -1;
    return CreateCardForScript(parentId, typeName, iconic, x, y, width, height,
                               "Error in MorvaCardCreate: could not create new card\n");
}

long CreateTypedCard(int32_t parentId, const char* cardType, char** pendingType, const char* typeName, int iconic,
                     const char* failureLine)
{
    if (!typeName)
        return -1;
    // CreateCardForScript takes a single type name, and that is used up by the card kind, so the
    // user type travels through the slot. It must be filled before the call, as the card is made
    // inside it.
    SetPendingType(pendingType, typeName);
    long id = CreateCardForScript(parentId, cardType, iconic, -1, -1, -1, -1, failureLine);
    // Emptied whether or not a card was made; otherwise the name would still be waiting when the
    // next card of this kind is created.
    SetPendingType(pendingType, nullptr);
    return id;
}

long MorvaCardDelete(int32_t cardId, int mayRefuse)
{
    vkCard* card = FindCardOrSay("MorvaCardDelete", cardId);
    // A missing card is not turned away until the return below, so it passes through this test as
    // null. All the refusals here answer 0. DestroyCard then gets the leave to refuse in both
    // senses: mayRefuse 1 is passed on as (false, 1), and 0 as (true, 0).
    if (CardBusyOrSay("MorvaCardDelete", card))
        return 0;
    // Without leave to refuse neither the "DeleteCard" handler nor the card is asked.
    return card ? DestroyCard(card, !mayRefuse, mayRefuse) : 0;
}

// Uses the lookup that writes no line, so a script can test an id that may be stale without
// filling the error stream.
long MorvaCardIsValid(int32_t cardId)
{
    return LookUpCard(cardId) ? 1 : 0;
}

long MorvaCardShow(int32_t cardId, int iconic)
{
    vkCard* card = LookUpCard(cardId);
    if (!card || CardBusyOrSay("MorvaCardShow", card))
        return 0;
    // The four -1 leave place and size to the card. The answer 1 tells that Display was called;
    // whether a frame is there now can be asked with MorvaCardIsShown.
    card->Display(nullptr, iconic, -1, -1, -1, -1, nullptr);
    return 1;
}

// Acts on an open card only. Unlike the move and geometry functions it does not open a closed one,
// but answers 0.
long MorvaCardIconize(int32_t cardId, int iconize)
{
    vkCard* card = LookUpCard(cardId);
    if (!card || !card->GetFrame())
        return 0;
    card->GetFrame()->Iconize(iconize ? TRUE : FALSE);
    return 1;
}

long MorvaCardSetIcon(int32_t cardId, long iconId)
{
    vkCard* card = LookUpCard(cardId);
    if (!card)
        return 0;
    // The id must name an object of the icon class. Any other object comes back as null, which is
    // what makes the cast sound.
    qzIcon* icon = (qzIcon*)FindScriptObjectOfClass(iconId, QZ_CLASSINFO(qzIcon));
    vkCardFrame* frame = card->GetFrame();
    // Both are checked before the icon changes hands, so after a 0 the icon is still in the table
    // and the script can go on using it.
    if (!icon || !frame)
        return 0;
    // The frame deletes its icon with itself: the script can no longer name this one, so it is
    // never deleted twice. The frame's previous icon was its own.
    qzIcon* previous = frame->icon;
    RemoveScriptObject(iconId);
    frame->SetIcon(icon);
    // The old icon goes only after SetIcon has switched the frame to the new one. When both are
    // the same object the frame is still using it, so nothing is deleted.
    if (previous != icon)
        delete previous;
    return 1;
}

long MorvaCardQuit(int32_t cardId, int saveMode)
{
    // A card that is missing or not open answers 0 without a line of its own.
    vkCard* card = LookUpCard(cardId);
    if (CardHeldOrSay("MorvaCardQuit", card))
        return 0;
    // The save mode is handed on unchanged and Quit's own answer comes back, so 0 can mean a
    // missing card as well as one that did not close.
    return card ? card->Quit(saveMode) : 0;
}

long MorvaCardMove(int32_t cardId, int x, int y)
{
    vkCard* card = FindCardOrSay("MorvaCardMove", cardId);
    // A closed card is opened by this call, so moving a card also brings it up.
    vkCardFrame* frame = card ? OpenedFrame(card, FALSE) : nullptr;
    if (!frame)
        return 0;
    int width = 0, height = 0;
    // SetSize takes place and size together, so the present size is read and handed back to keep
    // it. A frame of 400 by 300 moved to (10, 20) gets SetSize(10, 20, 400, 300, 3).
    frame->GetSize(&width, &height);
    frame->SetSize(x, y, width, height, 3);
    return 1;
}

namespace {

// Two pairs, position and size; each value picks one number of one pair.
enum Geometry { GeometryX, GeometryY, GeometryWidth, GeometryHeight };

// The shared body of the four geometry getters, which pass their own names so that an error line
// names the function the script called. Asking opens a closed card, so these are not pure queries.
// An answer of 0 can be a failure or a real coordinate.
long FrameGeometry(const char* implementation, int32_t cardId, Geometry which)
{
    vkCard* card = FindCardOrSay(implementation, cardId);
    vkCardFrame* frame = card ? OpenedFrame(card, FALSE) : nullptr;
    if (!frame)
        return 0;
    int first = 0, second = 0;
    if (which == GeometryX || which == GeometryY)
        frame->GetPosition(&first, &second);
    else
        frame->GetSize(&first, &second);
    // X and width are the first number of their pair, Y and height the second. For a frame of 400
    // by 300, GeometryHeight reads first = 400 and second = 300 and answers 300.
    return which == GeometryX || which == GeometryWidth ? first : second;
}

}  // namespace

long MorvaCardGetX(int32_t cardId) { return FrameGeometry("MorvaCardGetX", cardId, GeometryX); }
long MorvaCardGetY(int32_t cardId) { return FrameGeometry("MorvaCardGetY", cardId, GeometryY); }
long MorvaCardGetWidth(int32_t cardId) { return FrameGeometry("MorvaCardGetWidth", cardId, GeometryWidth); }
long MorvaCardGetHeight(int32_t cardId) { return FrameGeometry("MorvaCardGetHeight", cardId, GeometryHeight); }

// Having a frame is the whole test: the card is not opened for it, and whether the frame is
// iconized is not looked at.
long MorvaCardIsShown(int32_t cardId)
{
    vkCard* card = FindCardOrSay("MorvaCardIsShown", cardId);
    return card && card->GetFrame() ? 1 : 0;
}

long MorvaCardIsModified(int32_t cardId)
{
    vkCard* card = FindCardOrSay("MorvaCardIsModified", cardId);
    return card && card->IsModified() ? 1 : 0;
}

long MorvaCardSetModified(int32_t cardId, int modified)
{
    vkCard* card = FindCardOrSay("MorvaCardSetModified", cardId);
    if (!card)
        return 0;
    card->SetModified(modified);
    return 1;
}

long MorvaCardGetFrame(int32_t cardId)
{
    vkCard* card = FindCardOrSay("MorvaCardGetFrame", cardId);
    vkCardFrame* frame = card ? card->GetFrame() : nullptr;
    if (!frame)
        return 0;
    // A card frame is in the table for as long as it lives; the id then names nothing.
    long id = ScriptObjectId(frame);
    // The frame is entered the first time it is asked for, and later calls find the same id again.
    // It is entered as a qzFrame, the class under which scripts can use it.
    return id ? id : AddScriptObject(frame, QZ_CLASSINFO(qzFrame));
}

long MorvaCardGetCanvas(int32_t cardId)
{
    vkCard* card = FindCardOrSay("MorvaCardGetCanvas", cardId);
    vkCardFrame* frame = card ? card->GetFrame() : nullptr;
    // The frame supplies the id of its content window itself, so nothing is entered in the table
    // here, unlike for the frame and the tool bar.
    return frame ? frame->ContentScriptId() : 0;
}

long MorvaCardGetToolbar(int32_t cardId)
{
    vkCard* card = FindCardOrSay("MorvaCardGetToolbar", cardId);
    vkCardFrame* frame = card ? card->GetFrame() : nullptr;
    qzWindow* bar = frame ? frame->GetToolBar() : nullptr;
    if (!bar)
        return 0;
    // A tool bar a script made is in the table already; the diagram card's own enters it here,
    // as the program's, and leaves it when it goes.
    long id = ScriptObjectId(bar);
    return id ? id : AddScriptObject(bar);
}

long MorvaCardSendCommand(int32_t cardId, int commandId)
{
    vkCard* card = FindCardOrSay("MorvaCardSendCommand", cardId);
    // The card's own answer is passed through, so a script cannot tell a 0 from the command apart
    // from a missing card.
    return card ? card->SendCommand(commandId) : 0;
}

// The first three keys work for any card, the last two for diagram kinds only. The print file is
// returned as the card's own buffer, which setting that key replaces, so a caller must use the
// text before it changes the card.
const char* MorvaCardGetStringAttribute(int32_t cardId, const char* key)
{
    if (!key)
        return "";
    vkCard* card = FindCardOrSay("MorvaCardGetStringAttribute", cardId);
    if (!card)
        return "";
    if (strcmp(key, "type") == 0)
        return card->typeName;
    if (strcmp(key, "title") == 0)
        return card->GetTitle();
    if (strcmp(key, "filename") == 0)
        return card->GetFilename();
    vkDiagramCard* diagram = AsDiagramCard(card);
    if (!diagram)
        return "";
    if (strcmp(key, "diagram-type") == 0)
        return diagram->GetDiagramType();
    if (strcmp(key, "print-file") != 0)
        return "";
    // This is the one key that opens the card. Opening can end with the card deleted, so the id is
    // saved first and both card and diagram pointers are given up for a fresh lookup. The kind was
    // checked above and the id is the same, so the cast still holds.
    long id = card->GetId();
    if (!OpenedFrame(card, TRUE))
        return "";
    diagram = (vkDiagramCard*)CardStillThere(id);
    return diagram ? diagram->printFile : "";
}

long MorvaCardSetStringAttribute(int32_t cardId, const char* key, const char* value)
{
    if (!key || !value)
        return 0;
    vkCard* card = FindCardOrSay("MorvaCardSetStringAttribute", cardId);
    if (!card)
        return 0;
    if (strcmp(key, "title") == 0) {
        card->SetTitle(value);
        return 1;
    }
    if (strcmp(key, "filename") == 0) {
        card->SetFilename(value);
        return 1;
    }
    // "type" and "diagram-type" can be read but not set; like unknown keys they end at the 0
    // below.
    vkDiagramCard* diagram = AsDiagramCard(card);
    if (diagram && strcmp(key, "print-file") == 0) {
        // Setting the print file does not open the card, though reading it does. The mark that the
        // name came from a file is cleared together with the change, as the name is now the
        // script's.
        ReplaceOwnedText(diagram->printFile, value);
        diagram->printFileFromFile = 0;
        return 1;
    }
    return 0;
}

long MorvaCardSetStatusText(int32_t cardId, const char* text)
{
    // Tested before the lookup, so a null text answers 0 without the line about a missing card.
    if (!text)
        return 0;
    vkCard* card = FindCardOrSay("MorvaCardSetStatusText", cardId);
    if (!card)
        return 0;
    card->SetStatusText(text);
    return 1;
}

long MorvaTextCardLoadFile(int32_t cardId, const char* fileName)
{
    if (!fileName)
        return 0;
    vkCard* card = FindCardOrSay("MorvaTextCardLoadFile", cardId);
    if (!card)
        return 0;
    // The card is opened before the file is changed, and may be gone after that; only the id is
    // carried across. A 0 below therefore covers a card lost on opening as well as a ChangeFile
    // that failed.
    long id = card->GetId();
    if (!OpenedFrame(card, TRUE))
        return 0;
    card = CardStillThere(id);
    return card && card->ChangeFile(fileName) ? 1 : 0;
}

long MorvaCardFindByTitle(const char* text, int substring)
{
    // A null text is not searched for and gives -1, the same answer as no match.
    vkCard* card = text ? FindCardByTitle(text, substring) : nullptr;
    return card ? card->GetId() : -1;
}

long MorvaGetTopCard()
{
    return TopCard ? TopCard->GetId() : -1;
}

long MorvaGetFirstCard()
{
    qzNode* first = CardList.First();
    // Both fields are written for an empty list too, so an earlier walk cannot be continued by
    // mistake. There is one cursor for all callers: a walk started inside another takes the outer
    // one's place.
    cardCursor.set = first != nullptr;
    cardCursor.cardId = first ? ((vkCard*)first->Data())->GetId() : 0;
    return cardCursor.set ? cardCursor.cardId : -1;
}

long MorvaGetNextCard()
{
    if (!cardCursor.set)
        return -1;
    // Goes from id to card to list node, because only the id is kept between calls. With cards 4
    // and 9 in the list, the first call gives 4, the next 9, then -1; the cursor is then unset and
    // further calls give -1 silently.
    vkCard* card = CardStillThere(cardCursor.cardId);
    qzNode* node = card ? CardList.Member(card) : nullptr;
    if (!node) {
        // The cursor is left where it was, since the place in the list is lost with the card. The
        // script has to begin again with MorvaGetFirstCard.
        scriptErrorStream << "Error in MorvaGetNextCard: a card was deleted before get-next-card was called.\n";
        return -1;
    }
    node = node->Next();
    cardCursor.set = node != nullptr;
    cardCursor.cardId = node ? ((vkCard*)node->Data())->GetId() : 0;
    return cardCursor.set ? cardCursor.cardId : -1;
}

// ---- Wrappers ----

namespace {

long clipsCardCreate(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsCardCreate", 2))
        return -1;
    // Two arguments are enough: iconic is then 0 and the geometry -1 four times, which leaves it
    // to the card. The others are taken by position, so a width can be given only after an x and a
    // y.
    return MorvaCardCreate(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2), (int)OptionalInteger(env, 3, 0),
                           (int)OptionalInteger(env, 4, -1), (int)OptionalInteger(env, 5, -1),
                           (int)OptionalInteger(env, 6, -1), (int)OptionalInteger(env, 7, -1));
}

long clipsCardDelete(void* env)
{
    return CardAndOption<MorvaCardDelete, 1>(env, "clipsCardDelete");
}

long clipsCardIsValid(void* env)
{
    // A wrong argument count gives 0, the same as an id without a card.
    return ArgumentsExactly(env, "clipsCardIsValid", 1) ? MorvaCardIsValid(IndexIdArgument(env, 1)) : 0;
}

long clipsCardShow(void* env)
{
    return CardAndOption<MorvaCardShow, 0>(env, "clipsCardShow");
}

long clipsCardIconize(void* env)
{
    return CardAndOption<MorvaCardIconize, 1>(env, "clipsCardIconize");
}

long clipsCardSetIcon(void* env)
{
    if (!ArgumentsExactly(env, "clipsCardSetIcon", 2))
        return 0;
    // The two ids belong to different tables, the card index and the script objects, and so each
    // has its own reader.
    return MorvaCardSetIcon(IndexIdArgument(env, 1), ScriptIdArgument(env, 2));
}

long clipsCardQuit(void* env)
{
    return CardAndOption<MorvaCardQuit, 0>(env, "clipsCardQuit");
}

long clipsCardMove(void* env)
{
    if (!ArgumentsExactly(env, "clipsCardMove", 3))
        return 0;
    return MorvaCardMove(IndexIdArgument(env, 1), (int)OptionalInteger(env, 2, 0), (int)OptionalInteger(env, 3, 0));
}

// The wrappers of one card argument answer 0 when the count is wrong.

long clipsCardGetX(void* env) { return OneId<MorvaCardGetX, 0>(env, "clipsCardGetX"); }
long clipsCardGetY(void* env) { return OneId<MorvaCardGetY, 0>(env, "clipsCardGetY"); }
long clipsCardGetWidth(void* env) { return OneId<MorvaCardGetWidth, 0>(env, "clipsCardGetWidth"); }
long clipsCardGetHeight(void* env) { return OneId<MorvaCardGetHeight, 0>(env, "clipsCardGetHeight"); }
long clipsCardIsShown(void* env) { return OneId<MorvaCardIsShown, 0>(env, "clipsCardIsShown"); }
long clipsCardIsModified(void* env) { return OneId<MorvaCardIsModified, 0>(env, "clipsCardIsModified"); }
long clipsCardGetFrame(void* env) { return OneId<MorvaCardGetFrame, 0>(env, "clipsCardGetFrame"); }
long clipsCardGetCanvas(void* env) { return OneId<MorvaCardGetCanvas, 0>(env, "clipsCardGetCanvas"); }
long clipsCardGetToolbar(void* env) { return OneId<MorvaCardGetToolbar, 0>(env, "clipsCardGetToolbar"); }

long clipsCardSetModified(void* env)
{
    return CardAndOption<MorvaCardSetModified, 1>(env, "clipsCardSetModified");
}

long clipsCardSendCommand(void* env)
{
    return CardAndNumber<MorvaCardSendCommand, 0>(env, "clipsCardSendCommand");
}

// Returns a pointer because the function is registered with 's'. The failure path also goes
// through TextResult, so that CLIPS gets an empty text and not a null.
void* clipsCardGetStringAttribute(void* env)
{
    if (!ArgumentsExactly(env, "clipsCardGetStringAttribute", 2))
        return TextResult(env, "");
    return TextResult(env, MorvaCardGetStringAttribute(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2)));
}

long clipsCardSetStringAttribute(void* env)
{
    if (!ArgumentsExactly(env, "clipsCardSetStringAttribute", 3))
        return 0;
    const char* key = EnvRtnLexeme(env, 2);
    const char* value = EnvRtnLexeme(env, 3);
    return MorvaCardSetStringAttribute(IndexIdArgument(env, 1), key, value);
}

long clipsCardSetStatusText(void* env)
{
    return CardAndText<MorvaCardSetStatusText>(env, "clipsCardSetStatusText");
}

long clipsTextCardLoadFile(void* env)
{
    return CardAndText<MorvaTextCardLoadFile>(env, "clipsTextCardLoadFile");
}

long clipsCardFindByTitle(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsCardFindByTitle", 1))
        return -1;
    const char* text = EnvRtnLexeme(env, 1);
    // Without a second argument a title only has to contain the text; a 0 there asks for the whole
    // title.
    return MorvaCardFindByTitle(text, (int)OptionalInteger(env, 2, 1));
}

long clipsGetTopCard(void* env) { return ArgumentsExactly(env, "clipsGetTopCard", 0) ? MorvaGetTopCard() : -1; }
long clipsGetFirstCard(void* env) { return ArgumentsExactly(env, "clipsGetFirstCard", 0) ? MorvaGetFirstCard() : -1; }
// A wrong argument count answers -1 before the cursor is touched, so the walk can still go on.
long clipsGetNextCard(void* env) { return ArgumentsExactly(env, "clipsGetNextCard", 0) ? MorvaGetNextCard() : -1; }

// The letter tells CLIPS how to read the result: 'l' for the wrappers returning long, 's' for the
// one returning a pointer. It has to be changed together with the wrapper's return type.
const ScriptFunctionEntry cardFunctions[] = {
    SCRIPT_FUNCTION("card-create", 'l', clipsCardCreate),
    SCRIPT_FUNCTION("card-delete", 'l', clipsCardDelete),
    SCRIPT_FUNCTION("card-is-valid", 'l', clipsCardIsValid),
    SCRIPT_FUNCTION("card-show", 'l', clipsCardShow),
    SCRIPT_FUNCTION("card-iconize", 'l', clipsCardIconize),
    SCRIPT_FUNCTION("card-set-icon", 'l', clipsCardSetIcon),
    SCRIPT_FUNCTION("card-quit", 'l', clipsCardQuit),
    SCRIPT_FUNCTION("card-move", 'l', clipsCardMove),
    SCRIPT_FUNCTION("card-get-x", 'l', clipsCardGetX),
    SCRIPT_FUNCTION("card-get-y", 'l', clipsCardGetY),
    SCRIPT_FUNCTION("card-get-width", 'l', clipsCardGetWidth),
    SCRIPT_FUNCTION("card-get-height", 'l', clipsCardGetHeight),
    SCRIPT_FUNCTION("card-is-shown", 'l', clipsCardIsShown),
    SCRIPT_FUNCTION("card-is-modified", 'l', clipsCardIsModified),
    SCRIPT_FUNCTION("card-set-modified", 'l', clipsCardSetModified),
    SCRIPT_FUNCTION("card-get-frame", 'l', clipsCardGetFrame),
    SCRIPT_FUNCTION("card-get-canvas", 'l', clipsCardGetCanvas),
    SCRIPT_FUNCTION("card-get-toolbar", 'l', clipsCardGetToolbar),
    SCRIPT_FUNCTION("card-send-command", 'l', clipsCardSendCommand),
    SCRIPT_FUNCTION("card-get-string-attribute", 's', clipsCardGetStringAttribute),
    SCRIPT_FUNCTION("card-set-string-attribute", 'l', clipsCardSetStringAttribute),
    SCRIPT_FUNCTION("card-set-status-text", 'l', clipsCardSetStatusText),
    SCRIPT_FUNCTION("text-card-load-file", 'l', clipsTextCardLoadFile),
    SCRIPT_FUNCTION("card-find-by-title", 'l', clipsCardFindByTitle),
    SCRIPT_FUNCTION("morva-get-top-card", 'l', clipsGetTopCard),
    SCRIPT_FUNCTION("morva-get-first-card", 'l', clipsGetFirstCard),
    SCRIPT_FUNCTION("morva-get-next-card", 'l', clipsGetNextCard),
};

// The same wrappers under other names, so a change to a wrapper reaches both tables. Seven
// functions have no older name, among them card-is-valid, card-set-icon and card-send-command.
const ScriptFunctionEntry olderCardNames[] = {
    SCRIPT_FUNCTION("create-card", 'l', clipsCardCreate),
    SCRIPT_FUNCTION("delete-card", 'l', clipsCardDelete),
    SCRIPT_FUNCTION("show-card", 'l', clipsCardShow),
    SCRIPT_FUNCTION("iconize-card", 'l', clipsCardIconize),
    SCRIPT_FUNCTION("quit-card", 'l', clipsCardQuit),
    SCRIPT_FUNCTION("move-card", 'l', clipsCardMove),
    SCRIPT_FUNCTION("get-card-x", 'l', clipsCardGetX),
    SCRIPT_FUNCTION("get-card-y", 'l', clipsCardGetY),
    SCRIPT_FUNCTION("get-card-width", 'l', clipsCardGetWidth),
    SCRIPT_FUNCTION("get-card-height", 'l', clipsCardGetHeight),
    SCRIPT_FUNCTION("is-card-shown", 'l', clipsCardIsShown),
    SCRIPT_FUNCTION("is-card-modified", 'l', clipsCardIsModified),
    SCRIPT_FUNCTION("get-card-string-attribute", 's', clipsCardGetStringAttribute),
    SCRIPT_FUNCTION("set-card-string-attribute", 'l', clipsCardSetStringAttribute),
    SCRIPT_FUNCTION("set-card-status-text", 'l', clipsCardSetStatusText),
    SCRIPT_FUNCTION("load-text-file", 'l', clipsTextCardLoadFile),
    SCRIPT_FUNCTION("find-card-by-title", 'l', clipsCardFindByTitle),
    SCRIPT_FUNCTION("get-top-card", 'l', clipsGetTopCard),
    SCRIPT_FUNCTION("get-first-card", 'l', clipsGetFirstCard),
    SCRIPT_FUNCTION("get-next-card", 'l', clipsGetNextCard),
};

}  // namespace

void RegisterCardScriptFunctions(Bool legacy)
{
    // One call registers one of the two tables; having both sets of names takes two calls.
    DefineFamily(cardFunctions, olderCardNames, legacy);
}

/*
 * Lets scripts show or hide a diagram card's palette and read or set what is chosen in it. Apart
 * from showing and stepping the annotation walk, the functions go through OpenedCard, which finds
 * the card and opens it if needed, and then ask the card, which passes the request to its palette.
 * No palette pointer is held here. The chosen annotations are copied into one file-wide walk, so
 * "first" has to be called before "next". Wrappers check the argument count and turn script values
 * into C++ ones, and the registrar binds them to their names.
 */
#include "app/scriptapi/DiagramPaletteScriptFunctions.h"

#include "app/definitions/ArcDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramPalette.h"
#include "app/scriptapi/DiagramCardScriptFunctions.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "app/scriptapi/ScriptWalk.h"
#include "foundation/qzList.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ClipsEngine.h"

#include <cstring>
#include <string>

namespace {

// One walk serves all cards, so starting it for a second card ends the walk over the first.
ScriptNameWalk annotationWalk;

// The card, opened iconized when closed; null (the card line written when missing) when there is
// no such card or it could not be shown.
vkDiagramCard* OpenedCard(const char* implementation, int32_t cardId)
{
    // Use the returned pointer and not the one found here, since opening can fail and then gives
    // null.
    vkDiagramCard* card = FindDiagramCardOrSay(implementation, cardId);
    return card ? OpenDiagramCard(card) : nullptr;
}

// Shared by the two arc getters, which read different names from the same chosen image. Null
// covers a missing card, a card that could not be opened and an empty choice alike.
vkArcImage* ArcSelection(const char* implementation, int32_t cardId)
{
    vkDiagramCard* card = OpenedCard(implementation, cardId);
    return card ? card->GetPaletteArcSelection() : nullptr;
}

}  // namespace

long MorvaDiagramPaletteShow(int32_t cardId, int show)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaDiagramPaletteShow", cardId);
    // Uses the plain lookup and not OpenedCard: a closed card is left closed and answers 0.
    if (!card || !card->GetFrame())
        return 0;
    card->ShowPalette(show ? TRUE : FALSE);
    return 1;
}

const char* MorvaDiagramPaletteGetNodeSelection(int32_t cardId)
{
    vkDiagramCard* card = OpenedCard("MorvaDiagramPaletteGetNodeSelection", cardId);
    // Null here means either no card or no node chosen; both become "", so a script cannot tell
    // them apart by the answer.
    vkNodeDefinition* type = card ? card->GetPaletteNodeSelection() : nullptr;
    return type ? type->GetTypeName() : "";
}

const char* MorvaDiagramPaletteGetArcSelection(int32_t cardId)
{
    vkArcImage* image = ArcSelection("MorvaDiagramPaletteGetArcSelection", cardId);
    // The image can lack a definition, so both pointers are tested before the type name is read.
    return image && image->GetArcDefinition() ? image->GetArcDefinition()->GetTypeName() : "";
}

const char* MorvaDiagramPaletteGetArcSelectionImage(int32_t cardId)
{
    vkArcImage* image = ArcSelection("MorvaDiagramPaletteGetArcSelectionImage", cardId);
    // The image's own name needs no definition, so an image without one still answers here while
    // the type getter gives "".
    return image ? image->GetName() : "";
}

// The checks run in order: null kind, card, then the spelling of the kind. A bad kind on a missing
// card therefore reports the card alone, and on a closed card the card is opened before the kind
// is refused.
const char* MorvaDiagramPaletteGetFirstAnnotationSelection(int32_t cardId, const char* kind)
{
    if (!kind)
        return "";
    vkDiagramCard* card = OpenedCard("MorvaDiagramPaletteGetFirstAnnotationSelection", cardId);
    if (!card)
        return "";
    // The comparison is exact, so "node" in small letters is refused.
    if (strcmp(kind, "Both") != 0 && strcmp(kind, "Arc") != 0 && strcmp(kind, "Node") != 0) {
        scriptErrorStream << "Error in MorvaDiagramPaletteGetFirstAnnotationSelection: type should be Both, Arc or Node\n";
        return "";
    }
    // Without a palette the running walk stays.
    qzStringList chosen;
    if (!card->GetPaletteAnnotationSelections(&chosen, kind))
        return "";
    std::vector<std::string> names;
    // The names are copied because the list is local and ends with this function, while the walk
    // has to last over later calls.
    for (qzNode* node = chosen.First(); node; node = node->Next())
        names.push_back(qzStringList::StringAt(node));
    return annotationWalk.Start(std::move(names)).c_str();
}

// Looks up no card, so it goes on even if the card was closed or deleted since the walk began.
const char* MorvaDiagramPaletteGetNextAnnotationSelection()
{
    return annotationWalk.Next().c_str();
}

// Any nonzero value of "on" counts as on. The card's own answer is passed back, so 0 can mean a
// missing tool as well as a missing card.
long MorvaDiagramPaletteSetNodeSelection(int32_t cardId, const char* typeName, int on)
{
    if (!typeName)
        return 0;
    vkDiagramCard* card = OpenedCard("MorvaDiagramPaletteSetNodeSelection", cardId);
    return card ? card->SetPaletteNodeSelection(typeName, on ? TRUE : FALSE) : 0;
}

long MorvaDiagramPaletteSetArcSelection(int32_t cardId, const char* typeName, const char* imageName, int on)
{
    // An arc tool is identified by type and image together, so both texts are required. A null one
    // stops the call before the card is looked up or opened.
    if (!typeName || !imageName)
        return 0;
    vkDiagramCard* card = OpenedCard("MorvaDiagramPaletteSetArcSelection", cardId);
    return card ? card->SetPaletteArcSelection(typeName, imageName, on ? TRUE : FALSE) : 0;
}

// Takes one name and no kind, unlike the walk, which filters by kind.
long MorvaDiagramPaletteSetAnnotationSelection(int32_t cardId, const char* name, int on)
{
    if (!name)
        return 0;
    vkDiagramCard* card = OpenedCard("MorvaDiagramPaletteSetAnnotationSelection", cardId);
    return card ? card->SetPaletteAnnotationSelection(name, on ? TRUE : FALSE) : 0;
}

// ---- Wrappers ----

namespace {

long clipsDiagramPaletteShow(void* env)
{
    return CardAndOption<MorvaDiagramPaletteShow, 1>(env, "clipsDiagramPaletteShow");
}

// The getters of one card argument.

void* clipsDiagramPaletteGetNodeSelection(void* env)
{
    // The helper reads the card id and wraps the answer as a script text; the getter is fixed at
    // compile time.
    return OneIdText<MorvaDiagramPaletteGetNodeSelection>(env, "clipsDiagramPaletteGetNodeSelection");
}
void* clipsDiagramPaletteGetArcSelection(void* env)
{
    return OneIdText<MorvaDiagramPaletteGetArcSelection>(env, "clipsDiagramPaletteGetArcSelection");
}
void* clipsDiagramPaletteGetArcSelectionImage(void* env)
{
    return OneIdText<MorvaDiagramPaletteGetArcSelectionImage>(env, "clipsDiagramPaletteGetArcSelectionImage");
}

void* clipsDiagramPaletteGetFirstAnnotationSelection(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramPaletteGetFirstAnnotationSelection", 2))
        return TextResult(env, "");
    // A kind that is not text arrives as null and gives "" without the line about permitted kinds.
    const char* kind = EnvRtnLexeme(env, 2);
    return TextResult(env, MorvaDiagramPaletteGetFirstAnnotationSelection(IndexIdArgument(env, 1), kind));
}

void* clipsDiagramPaletteGetNextAnnotationSelection(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramPaletteGetNextAnnotationSelection", 0))
        return TextResult(env, "");
    return TextResult(env, MorvaDiagramPaletteGetNextAnnotationSelection());
}

long clipsDiagramPaletteSetNodeSelection(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramPaletteSetNodeSelection", 3))
        return 0;
    const char* typeName = EnvRtnLexeme(env, 2);
    // The count is exactly 3, so the switch must be given. The fallback 0 would mean off.
    return MorvaDiagramPaletteSetNodeSelection(IndexIdArgument(env, 1), typeName, (int)OptionalInteger(env, 3, 0));
}

long clipsDiagramPaletteSetArcSelection(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramPaletteSetArcSelection", 4))
        return 0;
    const char* typeName = EnvRtnLexeme(env, 2);
    const char* imageName = EnvRtnLexeme(env, 3);
    // The argument order is card, type, image, switch, the same as in the implementation.
    return MorvaDiagramPaletteSetArcSelection(IndexIdArgument(env, 1), typeName, imageName,
                                              (int)OptionalInteger(env, 4, 0));
}

long clipsDiagramPaletteSetAnnotationSelection(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramPaletteSetAnnotationSelection", 3))
        return 0;
    const char* name = EnvRtnLexeme(env, 2);
    return MorvaDiagramPaletteSetAnnotationSelection(IndexIdArgument(env, 1), name, (int)OptionalInteger(env, 3, 0));
}

// Getters returning text are entered with 's', and functions returning a number with 'l'. The
// letter has to follow the wrapper's return type.
const ScriptFunctionEntry paletteFunctions[] = {
    SCRIPT_FUNCTION("diagram-palette-show", 'l', clipsDiagramPaletteShow),
    SCRIPT_FUNCTION("diagram-palette-get-node-selection", 's', clipsDiagramPaletteGetNodeSelection),
    SCRIPT_FUNCTION("diagram-palette-get-arc-selection", 's', clipsDiagramPaletteGetArcSelection),
    SCRIPT_FUNCTION("diagram-palette-get-arc-selection-image", 's', clipsDiagramPaletteGetArcSelectionImage),
    SCRIPT_FUNCTION("diagram-palette-get-first-annotation-selection", 's',
                    clipsDiagramPaletteGetFirstAnnotationSelection),
    SCRIPT_FUNCTION("diagram-palette-get-next-annotation-selection", 's',
                    clipsDiagramPaletteGetNextAnnotationSelection),
    SCRIPT_FUNCTION("diagram-palette-set-node-selection", 'l', clipsDiagramPaletteSetNodeSelection),
    SCRIPT_FUNCTION("diagram-palette-set-arc-selection", 'l', clipsDiagramPaletteSetArcSelection),
    SCRIPT_FUNCTION("diagram-palette-set-annotation-selection", 'l', clipsDiagramPaletteSetAnnotationSelection),
};

}  // namespace

// There is a single table, so the compatibility setting plays no part here.
void RegisterDiagramPaletteScriptFunctions()
{
    DefineScriptFunctions(paletteFunctions);
}

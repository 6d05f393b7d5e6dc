/*
 * Lets rule scripts create, duplicate and inspect node images on diagram cards. An operation has
 * two layers: a Morva function that turns ids into card and shape pointers and answers with a
 * plain number, and a clips wrapper that checks the argument count and converts the script's
 * values. Two walks at file scope keep the place between calls, so a script calls the "first"
 * function before its "next" one. The tables near the end tie script names to wrappers, and
 * registration hands them to the engine.
 */
#include "app/scriptapi/NodeImageScriptFunctions.h"

#include "app/cards/IndexObjects.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "app/scriptapi/DiagramCardScriptFunctions.h"
#include "app/scriptapi/DiagramImageScriptFunctions.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "shapes/CanvasObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "scripthost/ClipsEngine.h"

namespace {

// The walks belong to no card or image: starting on image B while image A is half walked makes the
// following "next" calls answer for B. Arcs and children have a walk each, so a script can go
// through the children while an arc walk is still in progress.
ScriptIdWalk arcWalk, childWalk;

// Null counts as no container region, and shapes of classes derived from DivisionObject count as
// one.
bool IsContainerRegion(CanvasObject* shape) { return shape && shape->IsKindOf(QZ_CLASSINFO(DivisionObject)); }

}  // namespace

// The node type is looked up in the card's definition before the card is opened, so a type the
// definition lacks ends with its error line and -1 and opens nothing.
long MorvaNodeImageCreate(int32_t cardId, const char* nodeTypeName)
{
    if (!nodeTypeName)
        return -1;
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaNodeImageCreate", cardId);
    if (!card)
        return -1;
    if (!card->GetDefinition() || !card->GetDefinition()->FindNodeDefinition(nodeTypeName)) {
        scriptErrorStream << "Error in MorvaNodeImageCreate: could not find node type " << nodeTypeName
                          << " in diagram definition.\n";
        return -1;
    }
    // The result of opening replaces the pointer, so the image is created on the card that was
    // handed back; null ends the call.
    if (!(card = OpenDiagramCard(card)))
        return -1;
    CanvasObject* image = card->CreateNodeImage(nodeTypeName);
    return image ? image->GetId() : -1;
}

// The id names the node object, not one of its images, and it is looked up through the destination
// card.
long MorvaNodeImageDuplicate(int32_t cardId, long nodeObjectId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaNodeImageDuplicate", cardId);
    if (!card)
        return -1;
    vkNodeObject* object = (vkNodeObject*)LookUpObject(card, nodeObjectId, vkKIND_DIAGRAM_NODE);
    if (!object) {
        WriteCouldNotFind("MorvaNodeImageDuplicate", "node ", nodeObjectId);
        return -1;
    }
    // Root cards are compared rather than the cards themselves: a node held by one card can get an
    // image on another when both lead up to the same root. An object without a card skips this
    // test.
    if (object->GetCard() && object->GetCard()->FindRootCard() != card->FindRootCard()) {
        scriptErrorStream << "Error in MorvaNodeImageDuplicate: node's card and destination card should be in the "
                             "same hierarchy.\n";
        return -1;
    }
    // Unlike creation, this does not open a card that has no canvas; it gives -1.
    if (!card->GetDiagramCanvas() || card->EmptyingOrSay("MorvaNodeImageDuplicate"))
        return -1;
    CanvasObject* image = object->CreateImage(card, nullptr);
    if (!image)
        return -1;
    image->Show(TRUE);
    return image->GetId();
}

// The answer is 1 once the lines are sorted, 0 when the card, the image or a listed arc is not
// found, and -1 without a canvas. The attachment number goes to SortLines as it came.
long MorvaNodeImageOrderArcs(int32_t cardId, long imageId, int attachment, const std::vector<long>& arcImageIds)
{
    vkDiagramCard* card = nullptr;
    CanvasObject* image =
        FindCardAndImage("MorvaNodeImageOrderArcs", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "image ", &card);
    if (!image)
        return 0;
    if (!card->GetDiagramCanvas())
        return -1;
    qzList ordered;
    // The whole list is resolved before the image is touched. With ids 11, 12 and 99, where 99 is
    // unknown, the loop returns 0 at 99 and the lines keep their old order.
    for (long id : arcImageIds) {
        CanvasObject* arc = LookUpImage(card, id, vkKIND_DIAGRAM_IMAGE);
        if (!arc) {
            WriteCouldNotFind("MorvaNodeImageOrderArcs", "arc image ", id);
            return 0;
        }
        ordered.Append(arc);
    }
    image->SortLines(attachment, ordered);
    return 1;
}

// The walk runs over the image's list of lines. When the image is not found the function returns
// before StartOver, so an earlier arc walk stays where it was.
long MorvaNodeImageGetFirstArcImage(int32_t cardId, long imageId)
{
    CanvasObject* image =
        FindImageOnly("MorvaNodeImageGetFirstArcImage", cardId, imageId, vkKIND_DIAGRAM_IMAGE, "node or arc ");
    if (!image)
        return -1;
    return arcWalk.StartOver<CanvasObject>(&image->GetLines());
}

long MorvaNodeImageGetNextArcImage() { return arcWalk.Next(); }

// A missing image also gives 0, so the error line is what tells it from an image that is not
// composite.
long MorvaNodeImageIsComposite(int32_t cardId, long imageId)
{
    CanvasObject* image = FindImageOnly("MorvaNodeImageIsComposite", cardId, imageId, vkKIND_NODE_IMAGE, "image ");
    return image && image->IsKindOf(QZ_CLASSINFO(CompositeObject)) ? 1 : 0;
}

// Works as the arc walk does but on its own state, and asks for a node image where the arc walk
// asks for any diagram image.
long MorvaNodeImageGetFirstChild(int32_t cardId, long imageId)
{
    CanvasObject* image =
        FindCardAndImage("MorvaNodeImageGetFirstChild", cardId, imageId, vkKIND_NODE_IMAGE, "node image ");
    if (!image)
        return -1;
    return childWalk.StartOver<CanvasObject>(&image->GetChildren());
}

long MorvaNodeImageGetNextChild() { return childWalk.Next(); }

// -1 means that the image was not found, while 0 means that it was found but has no parent to
// report; other values are the parent's id.
long MorvaNodeImageGetParent(int32_t cardId, long imageId)
{
    CanvasObject* image = FindImageOnly("MorvaNodeImageGetParent", cardId, imageId, vkKIND_NODE_IMAGE, "node image ");
    if (!image)
        return -1;
    CanvasObject* parent = image->GetParent();
    return !parent || IsContainerRegion(parent) ? 0 : parent->GetId();
}

// What makes a junction is the kind in the image record kept as the shape's client data, not the
// shape's class. A missing image and a shape without a record both give 0.
long MorvaNodeImageIsJunction(int32_t cardId, long imageId)
{
    CanvasObject* image =
        FindCardAndImage("MorvaNodeImageIsJunction", cardId, imageId, vkKIND_NODE_IMAGE, "node image ");
    vkImageRecord* record = image ? (vkImageRecord*)image->GetClientData() : nullptr;
    return record && record->kind == vkIMAGE_JUNCTION ? 1 : 0;
}

// ---- Wrappers ----

namespace {


// A wrong argument count gives -1 before any argument is read.
long clipsNodeImageCreate(void* env)
{
    if (!ArgumentsExactly(env, "clipsNodeImageCreate", 2))
        return -1;
    return MorvaNodeImageCreate(IndexIdArgument(env, 1), EnvRtnLexeme(env, 2));
}

// The template takes the function to call, the failure value and the reader for the second
// argument. ImageIdArgument serves here too, although the id is that of a node object.
long clipsNodeImageDuplicate(void* env)
{
    return CardAndId<MorvaNodeImageDuplicate, -1, ImageIdArgument>(env, "clipsNodeImageDuplicate");
}

// The fourth argument as ids: integers as they are, floats without their fraction; false after
// the line naming what is wrong.
bool ArcIdsArgument(void* env, std::vector<long>* ids)
{
    DATA_OBJECT list;
    EnvRtnUnknown(env, 4, &list);
    // The type has to be tested first: the begin, end and field macros below make sense for a
    // multifield value alone.
    if (GetType(list) != MULTIFIELD) {
        scriptErrorStream << "Error in node-image-order-arcs: 4th argument must be a multifield of arc image ids.\n";
        return false;
    }
    void* fields = list.value;
    // Both bounds are inclusive and need not start at 1, since a CLIPS multifield value can be a
    // slice of a longer one. An empty multifield has its end before its beginning, so the loop is
    // skipped and the result is true with no ids.
    for (long i = GetDOBegin(list); i <= GetDOEnd(list); i++) {
        int type = GetMFType(fields, i);
        if (type == INTEGER)
            ids->push_back((long)ValueToLong(GetMFValue(fields, i)));
        else if (type == FLOAT)
            ids->push_back((long)ValueToDouble(GetMFValue(fields, i)));
        else {
            // The number reported counts from the start of the slice: with a beginning of 3, a bad
            // field at index 4 is named as element 2. Ids collected before it stay in the vector,
            // and the caller drops them.
            scriptErrorStream << "Error in node-image-order-arcs: multifield element " << (long)(i - GetDOBegin(list) + 1)
                              << " must be a number.\n";
            return false;
        }
    }
    return true;
}

// The list is read before the other arguments, so a bad element ends the call before any card is
// looked up.
long clipsNodeImageOrderArcs(void* env)
{
    if (!ArgumentsExactly(env, "clipsNodeImageOrderArcs", 4))
        return 0;
    std::vector<long> ids;
    if (!ArcIdsArgument(env, &ids))
        return 0;
    return MorvaNodeImageOrderArcs(IndexIdArgument(env, 1), ImageIdArgument(env, 2), (int)OptionalInteger(env, 3, 0), ids);
}

long clipsNodeImageGetFirstArcImage(void* env)
{
    return CardAndId<MorvaNodeImageGetFirstArcImage, -1, ImageIdArgument>(env, "clipsNodeImageGetFirstArcImage");
}
// Takes no card or image, because the place is kept in the file's arc walk.
long clipsNodeImageGetNextArcImage(void* env)
{
    return NoArgument<MorvaNodeImageGetNextArcImage>(env, "clipsNodeImageGetNextArcImage");
}
long clipsNodeImageIsComposite(void* env)
{
    return CardAndId<MorvaNodeImageIsComposite, -1, ImageIdArgument>(env, "clipsNodeImageIsComposite");
}
long clipsNodeImageGetFirstChild(void* env)
{
    return CardAndId<MorvaNodeImageGetFirstChild, -1, ImageIdArgument>(env, "clipsNodeImageGetFirstChild");
}
long clipsNodeImageGetNextChild(void* env)
{
    return NoArgument<MorvaNodeImageGetNextChild>(env, "clipsNodeImageGetNextChild");
}
long clipsNodeImageGetParent(void* env)
{
    return CardAndId<MorvaNodeImageGetParent, -1, ImageIdArgument>(env, "clipsNodeImageGetParent");
}
long clipsNodeImageIsJunction(void* env)
{
    return CardAndId<MorvaNodeImageIsJunction, -1, ImageIdArgument>(env, "clipsNodeImageIsJunction");
}

// The letter gives the C type the engine expects back from the wrapper, 'l' being long; it has to
// change together with a wrapper's return type.
const ScriptFunctionEntry nodeImageFunctions[] = {
    SCRIPT_FUNCTION("node-image-create", 'l', clipsNodeImageCreate),
    SCRIPT_FUNCTION("node-image-duplicate", 'l', clipsNodeImageDuplicate),
    SCRIPT_FUNCTION("node-image-order-arcs", 'l', clipsNodeImageOrderArcs),
    SCRIPT_FUNCTION("node-image-get-first-arc-image", 'l', clipsNodeImageGetFirstArcImage),
    SCRIPT_FUNCTION("node-image-get-next-arc-image", 'l', clipsNodeImageGetNextArcImage),
    SCRIPT_FUNCTION("node-image-is-composite", 'l', clipsNodeImageIsComposite),
    SCRIPT_FUNCTION("node-image-get-first-child", 'l', clipsNodeImageGetFirstChild),
    SCRIPT_FUNCTION("node-image-get-next-child", 'l', clipsNodeImageGetNextChild),
    SCRIPT_FUNCTION("node-image-get-parent", 'l', clipsNodeImageGetParent),
    SCRIPT_FUNCTION("node-image-is-junction", 'l', clipsNodeImageIsJunction),
};

// Older names share the wrappers above, so both spellings behave alike and advance the same arc
// walk. Operations not listed here have no older name.
const ScriptFunctionEntry olderNodeImageNames[] = {
    SCRIPT_FUNCTION("create-node-image", 'l', clipsNodeImageCreate),
    SCRIPT_FUNCTION("duplicate-node-image", 'l', clipsNodeImageDuplicate),
    SCRIPT_FUNCTION("get-first-node-image-arc", 'l', clipsNodeImageGetFirstArcImage),
    SCRIPT_FUNCTION("get-next-node-image-arc", 'l', clipsNodeImageGetNextArcImage),
};

}  // namespace

void RegisterNodeImageFamily(bool legacy)
{
    DefineFamily(nodeImageFunctions, olderNodeImageNames, legacy);
}

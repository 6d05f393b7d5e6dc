/*
 * Gives CLIPS rules access to what sits inside diagram images: the regions of container nodes with
 * the images they hold, and the annotations, which are child images on a node but arrowheads on an
 * arc. The wrappers check the argument count and read the ids; the Morva functions find the card
 * and the image and then branch on whether it is a node or an arc. Regions and annotations each
 * have a walk whose position is kept between calls, so a get-first call has to come before
 * get-next, and the latest get-first decides what is walked. Changes to an arc's arrowheads are
 * made between erasing and redrawing its line, and the card is then marked as modified.
 */
#include "app/scriptapi/ContainerScriptFunctions.h"

#include "app/cards/CardFrame.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/Containment.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "app/scriptapi/DiagramCardScriptFunctions.h"
#include "app/scriptapi/DiagramImageScriptFunctions.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "app/scriptapi/ScriptWalk.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "shapes/ArrowHead.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "scripthost/ClipsEngine.h"

#include <cstring>
#include <vector>

namespace {

// One position for each kind of walk, shared by all callers. A script may walk annotations while
// it walks regions, but a second region walk started inside the first replaces it.
ScriptIdWalk regionWalk, annotationWalk;

bool IsContainer(CanvasObject* image)
{
    // The class is tested first because only a composite has a list of divisions. A composite
    // whose list is empty is not a container.
    return image->IsKindOf(QZ_CLASSINFO(CompositeObject)) && ((CompositeObject*)image)->GetDivisions().Number() > 0;
}

bool IsRegion(CanvasObject* image)
{
    // A region is one division of a container, not the container itself; for the same image this
    // test and IsContainer ask different things.
    return image->IsKindOf(QZ_CLASSINFO(DivisionObject));
}

vkImageRecord* OwnRecord(CanvasObject* image)
{
    // The client data is taken for an image record without a check, and it can be null, so callers
    // test the result unless AnnotatedImage has already done so.
    return (vkImageRecord*)image->GetClientData();
}

// The composite node annotations join: for a container the body under its divisions, else the
// image itself.
CanvasObject* AnnotationHolder(CanvasObject* image)
{
    return GetNodeBodyShape(image);
}

// What the two container functions share: the card, the region and the image looked up, and the
// region checked; null when any is wrong (the line written).
CanvasObject* ContainerArguments(const char* implementation, int32_t cardId, long regionId, long imageId,
                                 CanvasObject** region)
{
    vkDiagramCard* card = FindDiagramCardOrSay(implementation, cardId);
    if (!card)
        return nullptr;
    *region = LookUpImage(card, regionId, vkKIND_NODE_IMAGE);
    // The region is written to the caller's pointer before the later checks, so it can be set
    // although null is returned. Callers must go by the returned image alone.
    if (!*region) {
        WriteCouldNotFind(implementation, "container image ", regionId);
        return nullptr;
    }
    CanvasObject* image = LookUpImage(card, imageId, vkKIND_NODE_IMAGE);
    if (!image) {
        WriteCouldNotFind(implementation, "image to be contained ", imageId);
        return nullptr;
    }
    // Regions are looked up with the same kind as ordinary node images, so finding the id proves
    // little; this test is what tells them apart. It comes last, so a missing image is reported
    // before a wrong region.
    if (!IsRegion(*region)) {
        scriptErrorStream << "Error in " << implementation << ": not a valid container region " << regionId;
        scriptErrorStream << "\n";
        return nullptr;
    }
    return image;
}

}  // namespace

// ---- Container regions ----

long MorvaNodeImageIsContainer(int32_t cardId, long imageId)
{
    CanvasObject* image =
        FindCardAndImage("MorvaNodeImageIsContainer", cardId, imageId, vkKIND_NODE_IMAGE, "node image ");
    return image && IsContainer(image) ? 1 : 0;
}

long MorvaNodeImageIsContainerRegion(int32_t cardId, long imageId)
{
    CanvasObject* image =
        FindCardAndImage("MorvaNodeImageIsContainerRegion", cardId, imageId, vkKIND_NODE_IMAGE, "node image ");
    // The region's id is looked up as that of a node image, which is why one id can be put to both
    // this test and MorvaNodeImageIsContainer.
    return image && IsRegion(image) ? 1 : 0;
}

long MorvaNodeImageGetFirstContainerRegion(int32_t cardId, long imageId)
{
    CanvasObject* image = FindCardAndImage("MorvaNodeImageGetFirstContainerRegion", cardId, imageId,
                                         vkKIND_NODE_IMAGE, "node image ");
    if (!image)
        return -1;
    // An image that is not a composite is no error: it has no list to offer, and null is passed in
    // its place. A missing image returns above, before the walk is touched, so an earlier walk
    // stays as it was.
    bool composite = image->IsKindOf(QZ_CLASSINFO(CompositeObject));
    return regionWalk.StartOver<CanvasObject>(composite ? &((CompositeObject*)image)->GetDivisions() : nullptr);
}

long MorvaNodeImageGetNextContainerRegion()
{
    // Takes no image, as the walk remembers what the last get-first call gave it.
    return regionWalk.Next();
}

long MorvaNodeImageGetContainerParent(int32_t cardId, long imageId)
{
    // Where long has 64 bits, narrowing could turn a wrong id into a valid one: 4294967301 would
    // become 5 and find another image. An id outside the 32-bit range therefore counts as not
    // found.
    CanvasObject* image = imageId < INT32_MIN || imageId > INT32_MAX
                              ? nullptr
                              : (CanvasObject*)MorvaFindObject(cardId, (int32_t)imageId, vkKIND_NODE_IMAGE);
    if (!image) {
        WriteCouldNotFind("MorvaNodeImageGetContainerParent", "node image ", imageId);
        return -1;
    }
    CanvasObject* region = GetContainerRegion(image);
    // 0 means that the image is in no region; -1 is kept for an image that was not found.
    return region ? region->GetId() : 0;
}

long MorvaContainerRegionAddNodeImage(int32_t cardId, long regionId, long imageId, double x, double y)
{
    CanvasObject* region = nullptr;
    CanvasObject* image = ContainerArguments("MorvaContainerRegionAddNodeImage", cardId, regionId, imageId, &region);
    if (!image)
        return -1;
    // 0 means that the image could not be added, -1 that an argument was wrong. The move comes
    // afterwards, so an image that was not added keeps its place.
    if (!AddImageToContainer(region, image, FALSE, FALSE))
        return 0;
    // Cleared while the image still has its old coordinates; after the move they would no longer
    // say where the old picture is.
    image->Erase();
    image->Move((float)x, (float)y, TRUE);
    return 1;
}

long MorvaContainerRegionRemoveNodeImage(int32_t cardId, long regionId, long imageId, double x, double y)
{
    CanvasObject* region = nullptr;
    CanvasObject* image =
        ContainerArguments("MorvaContainerRegionRemoveNodeImage", cardId, regionId, imageId, &region);
    if (!image)
        return -1;
    // Out of whichever region holds it: the region named only has to be one.
    if (!RemoveImageFromContainer(image))
        return 0;
    // Reached only when the image has been taken out; otherwise it stays where it was and the
    // answer is 0.
    image->Move((float)x, (float)y, TRUE);
    return 1;
}

// ---- Annotations ----

namespace {

// The image of an annotation function, which must have an own record of a node or an arc with an
// object; null with the line written otherwise.
CanvasObject* AnnotatedImage(const char* implementation, int32_t cardId, long imageId, vkDiagramCard** card)
{
    CanvasObject* image =
        FindCardAndImage(implementation, cardId, imageId, vkKIND_DIAGRAM_IMAGE, "node or arc image ", card);
    if (!image)
        return nullptr;
    vkImageRecord* record = OwnRecord(image);
    // MorvaDiagramImageAddAnnotation and MorvaDiagramImageDeleteAnnotation read the record without
    // testing it again, so they rely on this check. The record is tested before its fields because
    // an image may have none.
    if (!record || !record->object || (record->kind != vkIMAGE_NODE && record->kind != vkIMAGE_ARC)) {
        scriptErrorStream << "Error in " << implementation << ": invalid node or arc image " << imageId;
        scriptErrorStream << "\n";
        return nullptr;
    }
    return image;
}

// A node annotation must sit on a composite.
bool CompositeOrSay(const char* implementation, CanvasObject* image)
{
    if (image->IsKindOf(QZ_CLASSINFO(CompositeObject)))
        return true;
    scriptErrorStream << "Error in " << implementation << ": node image " << image->GetId();
    scriptErrorStream << " must be composite\n";
    return false;
}

// The end code of an arc drop site name ("Start", "Middle", "End", exactly), or -1.
int ArcEnd(const char* dropSite)
{
    // Compares with the names ArcEndName gives, the same ones the drop site query returns, so a
    // script can pass a queried name back. Case counts: "start" gives -1.
    for (int end : {vkARC_START, vkARC_MIDDLE, vkARC_END})
        if (strcmp(dropSite, ArcEndName(end)) == 0)
            return end;
    return -1;
}

// The card raises no annotation events while a script adds annotations itself.
struct SuppressedAnnotationEvents {
    vkDiagramCard* card;
    // The earlier value is kept and put back, not simply 0, so that using this while events are
    // already suppressed does not switch them on again.
    int before;
    explicit SuppressedAnnotationEvents(vkDiagramCard* on) : card(on), before(on->annotationEventsSuppressed)
    {
        card->annotationEventsSuppressed = 1;
    }
    // As a destructor this runs on each way out of the block, early returns included.
    ~SuppressedAnnotationEvents() { card->annotationEventsSuppressed = before; }
};

long AddArcAnnotation(vkDiagramCard* card, LineObject* line, vkArcObject* arc, const char* name,
                      const char* dropSite)
{
    if (!name || !dropSite)
        return -1;
    int end = ArcEnd(dropSite);
    if (end < 0) {
        scriptErrorStream << "Error in MorvaDiagramImageAddAnnotation: arc drop site name must be Start, Middle or End\n";
        return -1;
    }
    vkArcDefinition* type = arc->GetArcDefinition();
    if (!type)
        return -1;
    // Declared outside the block because the answer needs it after the suppression has ended;
    // SetModified below is called with the earlier event setting back in force.
    ArrowHead* arrow;
    {
        SuppressedAnnotationEvents quiet(card);
        line->Erase();
        arrow = type->AddArcAnnotation(line, name, arc->GetArcImageType(), end, FALSE, card->GetFrame());
        // Drawn again even when no arrowhead was made, since the line was already erased before
        // the attempt.
        line->Draw();
    }
    // A type that yields no arrowhead leaves the card's modified flag alone.
    if (!arrow)
        return -1;
    card->SetModified(1);
    return arrow->GetId();
}

long AddNodeAnnotation(vkDiagramCard* card, CanvasObject* image, vkDiagramObject* object, const char* dropSite)
{
    // The composite test stands first, so its error line is written even when the drop site is
    // null as well; a null drop site alone gives -1 silently.
    if (!CompositeOrSay("MorvaDiagramImageAddAnnotation", image) || !dropSite)
        return -1;
    vkObjectDefinition* type = object->GetDefinition();
    // The object's definition is of a general type, so its class is checked before it is cast to a
    // node definition below.
    if (!type || !type->IsKindOf(QZ_CLASSINFO(vkNodeDefinition)))
        return -1;
    SuppressedAnnotationEvents quiet(card);
    CanvasObject* annotation = card->AddNodeAnnotation((vkNodeDefinition*)type, image, dropSite);
    return annotation ? annotation->GetId() : -1;
}

// The node annotation goes with the lines attached to it. Each line is tried once; when one may
// not go (its expansion card must be deleted first) the annotation stays, and the answer is 0.
long DeleteNodeAnnotation(vkDiagramCard* card, CanvasObject* image, long annotationId)
{
    const char* implementation = "MorvaDiagramImageDeleteAnnotation";
    if (!CompositeOrSay(implementation, image))
        return 0;
    // In a container the annotations hang under the body shape, not under the outer image. The
    // search and the removal therefore use the holder, while erasing below covers the whole image.
    CanvasObject* holder = AnnotationHolder(image);
    CanvasObject* annotation = nullptr;
    // Looks at the holder's direct children only and stops at the first match.
    for (qzNode* node = holder->GetChildren().First(); node && !annotation; node = node->Next())
        if (((CanvasObject*)node->Data())->GetId() == annotationId)
            annotation = (CanvasObject*)node->Data();
    // The holder must be a composite too, because RemoveChild and Recompute are called on it
    // below. Either failure is reported as an annotation that was not found.
    if (!annotation || !holder->IsKindOf(QZ_CLASSINFO(CompositeObject))) {
        WriteCouldNotFind(implementation, "annotation ", annotationId);
        return 0;
    }
    qzList lines;
    CollectLines(annotation, &lines);
    // The lines are copied out first, because the list is refilled in the loop below while the
    // deletions are going on.
    std::vector<LineObject*> attached;
    for (qzNode* node = lines.First(); node; node = node->Next())
        attached.push_back((LineObject*)node->Data());
    for (LineObject* line : attached) {
        // An earlier deletion (a junction collapsing) may have taken this line already.
        lines.Clear();
        // Collected anew before each deletion, and the saved pointer is only compared until it is
        // found there. With lines A and B, if deleting A takes B along, B is missing from the new
        // list and its freed pointer is not used.
        CollectLines(annotation, &lines);
        if (lines.Member(line))
            card->DeleteImage(line, 0);
    }
    lines.Clear();
    CollectLines(annotation, &lines);
    // A line still attached has refused to go. Lines deleted before it stay deleted; only the
    // annotation and what follows are left alone.
    if (lines.Number() > 0)
        return 0;
    // Deselected while it is still alive and on the canvas, before it is taken apart.
    if (annotation->Selected())
        annotation->Select(FALSE);
    // The whole image is erased while the annotation still belongs to it, so that the annotation's
    // picture goes too.
    image->Erase();
    // The card's register, the parent's child list and the canvas each have to let go of the
    // annotation before the delete below, or they would be left with a pointer to a freed object.
    card->UnregisterNodeImage(annotation);
    ((CompositeObject*)holder)->RemoveChild(annotation);
    if (annotation->GetCanvas())
        annotation->RemoveFromCanvas(annotation->GetCanvas());
    delete annotation;
    // The constraints place the other annotations again.
    ((CompositeObject*)holder)->Recompute();
    card->Redraw();
    card->SetModified(1);
    return 1;
}

}  // namespace

long MorvaDiagramImageAddAnnotation(int32_t cardId, long imageId, const char* name, const char* dropSite)
{
    vkDiagramCard* card = nullptr;
    CanvasObject* image = AnnotatedImage("MorvaDiagramImageAddAnnotation", cardId, imageId, &card);
    if (!image)
        return -1;
    vkImageRecord* record = OwnRecord(image);
    // The record says arc, but the image's class and the object's kind are tested as well, since
    // both are cast. If either does not fit, the answer is -1 without an error line.
    if (record->kind == vkIMAGE_ARC)
        return image->IsKindOf(QZ_CLASSINFO(LineObject)) && record->object->GetKind() == vkKIND_DIAGRAM_ARC
                   ? AddArcAnnotation(card, (LineObject*)image, (vkArcObject*)record->object, name, dropSite)
                   : -1;
    return AddNodeAnnotation(card, image, record->object, dropSite);
}

long MorvaDiagramImageDeleteAnnotation(int32_t cardId, long imageId, long annotationId)
{
    vkDiagramCard* card = nullptr;
    CanvasObject* image = AnnotatedImage("MorvaDiagramImageDeleteAnnotation", cardId, imageId, &card);
    if (!image)
        return 0;
    // Nodes and arcs part here, because a node annotation is an image with lines of its own while
    // an arc annotation is just an arrowhead of the line.
    if (OwnRecord(image)->kind == vkIMAGE_NODE)
        return DeleteNodeAnnotation(card, image, annotationId);
    if (!image->IsKindOf(QZ_CLASSINFO(LineObject)))
        return 0;
    LineObject* line = (LineObject*)image;
    // Looked up before anything is erased, so an unknown id leaves both the line and the card's
    // modified flag untouched. Unlike on the node path, no error line is written.
    if (!line->FindArrowHeadById(annotationId))
        return 0;
    line->Erase();
    Bool deleted = line->DeleteArrowHeadById(annotationId);
    line->Draw();
    card->SetModified(1);
    return deleted ? 1 : 0;
}

long MorvaDiagramImageGetFirstAnnotation(int32_t cardId, long imageId)
{
    CanvasObject* image = FindCardAndImage("MorvaDiagramImageGetFirstAnnotation", cardId, imageId,
                                         vkKIND_DIAGRAM_IMAGE, "image ");
    if (!image)
        return -1;
    // An arc's annotations are its arrowheads, so they can be walked without sorting anything out.
    if (image->IsKindOf(QZ_CLASSINFO(LineObject)))
        return annotationWalk.StartOver<ArrowHead>(&((LineObject*)image)->GetArrows());
    // A node's children can include parts that are not annotations; a drop name in the record
    // marks those that are. Children 11, 12 and 13, where 12 has no drop name, give the walk 11,
    // 13. Ids are kept instead of list nodes, so the walk holds no pointer into the child list.
    std::vector<long> ids;
    for (qzNode* node = AnnotationHolder(image)->GetChildren().First(); node; node = node->Next()) {
        CanvasObject* child = (CanvasObject*)node->Data();
        vkImageRecord* record = OwnRecord(child);
        if (record && record->GetDropName())
            ids.push_back(child->GetId());
    }
    return annotationWalk.Start(std::move(ids));
}

long MorvaDiagramImageGetNextAnnotation()
{
    return annotationWalk.Next();
}

namespace {

// Says which text DescribeAnnotation should give. Arcs tell all three apart; for a node annotation
// NAME and LOGICAL_NAME give the same text.
enum AnnotationField { NAME, LOGICAL_NAME, DROP_SITE };

const char* DescribeAnnotation(const char* implementation, int32_t cardId, long imageId, long annotationId,
                               AnnotationField field)
{
    vkDiagramCard* card = nullptr;
    CanvasObject* image =
        FindCardAndImage(implementation, cardId, imageId, vkKIND_DIAGRAM_IMAGE, "node or arc image ", &card);
    // A missing image and an image without a record both give the empty text.
    vkImageRecord* record = image ? OwnRecord(image) : nullptr;
    if (!record)
        return "";
    if (record->kind == vkIMAGE_ARC) {
        ArrowHead* arrow =
            image->IsKindOf(QZ_CLASSINFO(LineObject)) ? ((LineObject*)image)->FindArrowHeadById(annotationId) : nullptr;
        // An unknown arrowhead gives the empty text silently, whereas an unknown node annotation
        // further down writes a line.
        if (!arrow)
            return "";
        if (field == NAME)
            return arrow->GetName();
        if (field == DROP_SITE)
            return ArcEndName(arrow->GetPosition());
        // The arrowhead does not carry its logical name. The way there is from the arc object to
        // its definition, then to the arc image of the arc's type, which is asked by position and
        // name. If a link is missing, the answer is the empty text; the arrowhead's name is tested
        // too because it is part of the question.
        vkDiagramObject* object = record->object;
        if (!object || object->GetKind() != vkKIND_DIAGRAM_ARC || !arrow->GetName())
            return "";
        vkArcObject* arc = (vkArcObject*)object;
        vkArcImage* arcImage = arc->GetArcDefinition() ? arc->GetArcDefinition()->FindArcImage(arc->GetArcImageType())
                                                       : nullptr;
        return arcImage ? arcImage->GetAnnotationLogicalName(arrow->GetPosition(), arrow->GetName()) : "";
    }
    if (record->kind != vkIMAGE_NODE)
        return "";
    // The annotation is any image of the card: it is not checked to belong to this one.
    CanvasObject* annotation = LookUpImage(card, annotationId, vkKIND_DIAGRAM_IMAGE);
    if (!annotation) {
        WriteCouldNotFind(implementation, "annotation image ", annotationId);
        return "";
    }
    // An image without a drop name is not an annotation, so its image name is not given out as
    // one.
    vkImageRecord* own = OwnRecord(annotation);
    if (!own || !own->GetDropName())
        return "";
    // The two name queries both end at the image name; only the drop site differs.
    return field == DROP_SITE ? own->GetDropName() : own->GetImageName();
}

}  // namespace

const char* MorvaDiagramImageAnnotationGetName(int32_t cardId, long imageId, long annotationId)
{
    return DescribeAnnotation("MorvaDiagramImageAnnotationGetName", cardId, imageId, annotationId, NAME);
}

const char* MorvaDiagramImageAnnotationGetLogicalName(int32_t cardId, long imageId, long annotationId)
{
    return DescribeAnnotation("MorvaDiagramImageAnnotationGetLogicalName", cardId, imageId, annotationId,
                              LOGICAL_NAME);
}

const char* MorvaDiagramImageAnnotationGetDropSite(int32_t cardId, long imageId, long annotationId)
{
    return DescribeAnnotation("MorvaDiagramImageAnnotationGetDropSite", cardId, imageId, annotationId, DROP_SITE);
}

// ---- Wrappers ----

namespace {



long clipsNodeImageIsContainer(void* env)
{
    return CardAndId<MorvaNodeImageIsContainer, 0>(env, "clipsNodeImageIsContainer");
}
long clipsNodeImageIsContainerRegion(void* env)
{
    return CardAndId<MorvaNodeImageIsContainerRegion, 0>(env, "clipsNodeImageIsContainerRegion");
}
long clipsNodeImageGetFirstContainerRegion(void* env)
{
    return CardAndId<MorvaNodeImageGetFirstContainerRegion, -1>(env, "clipsNodeImageGetFirstContainerRegion");
}
long clipsNodeImageGetContainerParent(void* env)
{
    return CardAndId<MorvaNodeImageGetContainerParent, -1>(env, "clipsNodeImageGetContainerParent");
}
long clipsDiagramImageGetFirstAnnotation(void* env)
{
    return CardAndId<MorvaDiagramImageGetFirstAnnotation, -1>(env, "clipsDiagramImageGetFirstAnnotation");
}

long clipsNodeImageGetNextContainerRegion(void* env)
{
    // With a wrong argument count the walk is not advanced, so the next correct call gives the
    // region that was due.
    return ArgumentsExactly(env, "clipsNodeImageGetNextContainerRegion", 0) ? MorvaNodeImageGetNextContainerRegion()
                                                                             : -1;
}
long clipsDiagramImageGetNextAnnotation(void* env)
{
    return ArgumentsExactly(env, "clipsDiagramImageGetNextAnnotation", 0) ? MorvaDiagramImageGetNextAnnotation() : -1;
}

// The wrappers of (card, region, image, x, y).
template <long (*Implementation)(int32_t, long, long, double, double)>
long RegionAndImage(void* env, const char* actualName)
{
    // A wrong count gives -1, like the other argument errors of the two implementations, so 0
    // keeps its one meaning: the image was not added or removed.
    if (!ArgumentsExactly(env, actualName, 5))
        return -1;
    return Implementation(IndexIdArgument(env, 1), IndexIdLong(env, 2), IndexIdLong(env, 3), EnvRtnDouble(env, 4),
                          EnvRtnDouble(env, 5));
}

long clipsContainerRegionAddNodeImage(void* env)
{
    return RegionAndImage<MorvaContainerRegionAddNodeImage>(env, "clipsContainerRegionAddNodeImage");
}
long clipsContainerRegionRemoveNodeImage(void* env)
{
    return RegionAndImage<MorvaContainerRegionRemoveNodeImage>(env, "clipsContainerRegionRemoveNodeImage");
}

long clipsDiagramImageAddAnnotation(void* env)
{
    // All four arguments are required for nodes too, although the name is used only for arcs.
    if (!ArgumentsExactly(env, "clipsDiagramImageAddAnnotation", 4))
        return -1;
    const char* name = EnvRtnLexeme(env, 3);
    const char* dropSite = EnvRtnLexeme(env, 4);
    return MorvaDiagramImageAddAnnotation(IndexIdArgument(env, 1), IndexIdLong(env, 2), name, dropSite);
}

long clipsDiagramImageDeleteAnnotation(void* env)
{
    // Here -1 stands for a wrong argument count; the implementation itself answers 1 or 0.
    if (!ArgumentsExactly(env, "clipsDiagramImageDeleteAnnotation", 3))
        return -1;
    return MorvaDiagramImageDeleteAnnotation(IndexIdArgument(env, 1), IndexIdLong(env, 2), IndexIdLong(env, 3));
}

// The descriptions of (card, image, annotation).
template <const char* (*Implementation)(int32_t, long, long)>
void* AnnotationText(void* env, const char* actualName)
{
    // The failure also goes through TextResult, so CLIPS receives an empty text where it expects a
    // string.
    if (!ArgumentsExactly(env, actualName, 3))
        return TextResult(env, "");
    return TextResult(env, Implementation(IndexIdArgument(env, 1), IndexIdLong(env, 2), IndexIdLong(env, 3)));
}

void* clipsDiagramImageAnnotationGetName(void* env)
{
    return AnnotationText<MorvaDiagramImageAnnotationGetName>(env, "clipsDiagramImageAnnotationGetName");
}
void* clipsDiagramImageAnnotationGetLogicalName(void* env)
{
    return AnnotationText<MorvaDiagramImageAnnotationGetLogicalName>(env, "clipsDiagramImageAnnotationGetLogicalName");
}
void* clipsDiagramImageAnnotationGetDropSite(void* env)
{
    return AnnotationText<MorvaDiagramImageAnnotationGetDropSite>(env, "clipsDiagramImageAnnotationGetDropSite");
}

// The last three return pointers and are entered with 's', the others return long and are entered
// with 'l'. CLIPS reads the result by this letter, so letter and return type must change together.
const ScriptFunctionEntry containerFunctions[] = {
    SCRIPT_FUNCTION("node-image-is-container", 'l', clipsNodeImageIsContainer),
    SCRIPT_FUNCTION("node-image-is-container-region", 'l', clipsNodeImageIsContainerRegion),
    SCRIPT_FUNCTION("node-image-get-first-container-region", 'l', clipsNodeImageGetFirstContainerRegion),
    SCRIPT_FUNCTION("node-image-get-next-container-region", 'l', clipsNodeImageGetNextContainerRegion),
    SCRIPT_FUNCTION("node-image-get-container-parent", 'l', clipsNodeImageGetContainerParent),
    SCRIPT_FUNCTION("container-region-add-node-image", 'l', clipsContainerRegionAddNodeImage),
    SCRIPT_FUNCTION("container-region-remove-node-image", 'l', clipsContainerRegionRemoveNodeImage),
    SCRIPT_FUNCTION("diagram-image-add-annotation", 'l', clipsDiagramImageAddAnnotation),
    SCRIPT_FUNCTION("diagram-image-delete-annotation", 'l', clipsDiagramImageDeleteAnnotation),
    SCRIPT_FUNCTION("diagram-image-get-first-annotation", 'l', clipsDiagramImageGetFirstAnnotation),
    SCRIPT_FUNCTION("diagram-image-get-next-annotation", 'l', clipsDiagramImageGetNextAnnotation),
    SCRIPT_FUNCTION("diagram-image-annotation-get-name", 's', clipsDiagramImageAnnotationGetName),
    SCRIPT_FUNCTION("diagram-image-annotation-get-logical-name", 's', clipsDiagramImageAnnotationGetLogicalName),
    SCRIPT_FUNCTION("diagram-image-annotation-get-drop-site", 's', clipsDiagramImageAnnotationGetDropSite),
};

}  // namespace

void RegisterContainerScriptFunctions()
{
    // There is a single table and no legacy flag, so one call registers the whole family.
    DefineScriptFunctions(containerFunctions);
}

/*
 * Moves node images into and out of the container regions of other node images, and walks shape
 * trees for their lines, pictures and deletability. A region is a division shape whose parent is
 * the container image, and the container's node type decides what may enter. AddImageToContainer
 * finishes its structure and type checks before it raises an event, asks the user or moves an
 * image, so a failed check leaves the diagram as it was. A Pre event can veto a step, while the
 * result of a Post event is ignored.
 */
#include "app/diagrams/Containment.h"

#include "app/cards/CardFrame.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/DrawnObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <vector>

namespace {

vkDiagramObject* NodeObjectOf(CanvasObject* shape)
{
    vkImageRecord* record = shape ? GetImageRecord(shape) : nullptr;
    vkDiagramObject* object = record ? record->object : nullptr;
    return object && object->GetKind() == vkKIND_DIAGRAM_NODE ? object : nullptr;
}

// The region itself has no type; its parent's node definition is consulted. With "Task" and "Note"
// as containable, "Task" is admitted and "Goal" is not, and an empty list admits nothing.
bool Admits(CanvasObject* region, const char* typeName)
{
    vkDiagramObject* container = region ? NodeObjectOf(region->GetParent()) : nullptr;
    vkObjectDefinition* type = container ? container->GetDefinition() : nullptr;
    if (!typeName || !type || !type->IsKindOf(QZ_CLASSINFO(vkNodeDefinition)))
        return false;
    qzStringList& containable = ((vkNodeDefinition*)type)->containable;
    return containable.Member("*") || containable.Member(typeName);
}

qzWindow* FrameFor(CanvasObject* image)
{
    vkImageRecord* record = GetImageRecord(image);
    vkCard* card = record ? record->GetCard() : nullptr;
    return card ? (qzWindow*)card->GetFrame() : nullptr;
}

// A composite that holds the region (directly or deeper) cannot go inside it.
bool HoldsRegion(CanvasObject* image, CanvasObject* region)
{
    return image->IsKindOf(QZ_CLASSINFO(CompositeObject)) && image->HasDescendant(region);
}

// The other selected node images of the canvas, each as the top shape of its record.
std::vector<CanvasObject*> OtherSelected(CanvasObject* image)
{
    std::vector<CanvasObject*> others;
    ObjectCanvas* canvas = image->GetCanvas();
    if (!canvas || !canvas->GetShapeList())
        return others;
    std::vector<CanvasObject*> selected;
    canvas->GetSelectedShapes(selected);
    for (CanvasObject* shape : selected) {
        if (shape == image || !IsNodeImage(shape))
            continue;
        // The selected shape may be only a part of the image, so the record's top shape is what
        // gets moved.
        vkImageRecord* record = GetImageRecord(shape);
        others.push_back(record && record->shape ? record->shape : shape);
    }
    return others;
}

void MoveInto(CanvasObject* region, CanvasObject* image)
{
    // The image leaves the canvas's own list before it becomes a child of the region. The cast is
    // unchecked: callers must already know that the region is a division.
    ObjectCanvas* canvas = image->GetCanvas();
    if (canvas)
        image->RemoveFromCanvas(canvas);
    ((CompositeObject*)region)->AddChild(image);
}

}  // namespace

CanvasObject* FindContainerRegionAt(ObjectCanvas* canvas, float x, float y, CanvasObject* exclude)
{
    if (!canvas)
        return nullptr;
    int attachment = 0;
    return canvas->FindShape(x, y, &attachment, QZ_CLASSINFO(DivisionObject), exclude);
}

CanvasObject* GetContainerRegion(CanvasObject* shape)
{
    CanvasObject* parent = shape ? shape->GetParent() : nullptr;
    return parent && parent->IsKindOf(QZ_CLASSINFO(DivisionObject)) ? parent : nullptr;
}

Bool IsLegalContainer(CanvasObject* image, CanvasObject* region)
{
    vkDiagramObject* object = NodeObjectOf(image);
    return object && Admits(region, object->GetTypeName());
}

Bool CanContainNodeType(vkNodeDefinition* type, CanvasObject* region)
{
    return type && Admits(region, type->GetTypeName());
}

// The handler receives the ids of the card, container, image and region in that order, which
// differs from the parameter order here; a missing card is passed as 0. A container without a
// record or object raises no event and counts as consent.
int RaiseContainerEvent(CanvasObject* container, CanvasObject* region, CanvasObject* image, const char* eventName)
{
    vkImageRecord* record = container ? GetImageRecord(container) : nullptr;
    if (!record || !record->object)
        return 1;
    vkCard* card = record->GetCard();
    return DiagramEventVetoed(card, eventName, "%ld %ld %ld %ld", card ? card->GetId() : 0L, container->GetId(),
                              image->GetId(), region->GetId())
               ? 0
               : 1;
}

int AddImageToContainer(CanvasObject* region, CanvasObject* image, Bool ask, Bool group)
{
    if (!region || !image || !region->IsKindOf(QZ_CLASSINFO(DivisionObject)))
        return 0;
    qzWindow* frame = FrameFor(image);
    // Gathered before any move, because the selection is read from the canvas the image is still
    // on.
    std::vector<CanvasObject*> others = group ? OtherSelected(image) : std::vector<CanvasObject*>();
    // An image that already has a parent is refused, so one that sits in another region must first
    // go through RemoveImageFromContainer. The same holds for the rest of the group, and a single
    // misfit refuses them all.
    if (HoldsRegion(image, region) || image->GetParent())
        return 0;
    for (CanvasObject* other : others)
        if (HoldsRegion(other, region) || other->GetParent())
            return 0;
    if (!IsLegalContainer(image, region)) {
        qzMessageBox("Not a legal container for this image.", "Containment", qzOK, frame);
        return 0;
    }
    for (CanvasObject* other : others)
        if (!IsLegalContainer(other, region)) {
            qzMessageBox("Not a legal container for one or more of these images.", "Containment", qzOK, frame);
            return 0;
        }
    CanvasObject* container = region->GetParent();
    if (!RaiseContainerEvent(container, region, image, "ContainerAddPre"))
        return 0;
    if (ask && qzMessageBox("Put image(s) in container?", "Containment", qzYES_NO, frame) != qzYES)
        return 0;
    MoveInto(region, image);
    RaiseContainerEvent(container, region, image, "ContainerAddPost");
    // From here on a veto affects only the image it concerns. If A is added with B and C selected
    // and the handler refuses B, A and C go in, B stays on the canvas and the result is still 1.
    for (CanvasObject* other : others) {
        if (!RaiseContainerEvent(container, region, other, "ContainerAddPre"))
            continue;
        MoveInto(region, other);
        RaiseContainerEvent(container, region, other, "ContainerAddPost");
    }
    if (container)
        container->Draw();
    return 1;
}

int RemoveImageFromContainer(CanvasObject* image)
{
    CanvasObject* region = image ? image->GetParent() : nullptr;
    if (!region)
        return 1;
    CanvasObject* container = region->GetParent();
    if (!RaiseContainerEvent(container, region, image, "ContainerRemovePre"))
        return 0;
    ((CompositeObject*)region)->RemoveChild(image);
    // The region was kept in a local because the image's parent no longer leads to it. Nothing
    // here puts the image back on a canvas.
    RaiseContainerEvent(container, region, image, "ContainerRemovePost");
    return 1;
}

// ---- Shape-tree walks ----

int CheckImageDeletable(CanvasObject* shape, std::string* message)
{
    // Only the first obstacle found is reported, and the message is left untouched when the answer
    // is 1. A null shape counts as deletable.
    vkImageRecord* record = shape ? (vkImageRecord*)shape->GetClientData() : nullptr;
    qzList* links = record && record->item ? record->item->GetLinks() : nullptr;
    for (qzNode* node = links ? links->First() : nullptr; node; node = node->Next())
        if (((vkLink*)node->Data())->HasKind("Expansion")) {
            if (message)
                *message = "Delete expansion card before deleting this image.";
            return 0;
        }
    // A container goes with everything its regions hold, so one image in there that must stay
    // keeps the whole container.
    if (shape && shape->IsKindOf(QZ_CLASSINFO(CompositeObject)))
        for (qzNode* node = ((CompositeObject*)shape)->GetDivisions().First(); node; node = node->Next())
            for (qzNode* child = ((CanvasObject*)node->Data())->GetChildren().First(); child; child = child->Next())
                if (!CheckImageDeletable((CanvasObject*)child->Data(), message))
                    return 0;
    return 1;
}

CanvasObject* GetEnclosingNodeImage(CanvasObject* shape)
{
    while (shape && shape->GetParent() && !IsNodeImage(shape))
        shape = shape->GetParent();
    return shape;
}

void CollectLines(CanvasObject* shape, qzList* list)
{
    // A line between two shapes of the same tree is met once from each end; the membership test
    // keeps it in the list once.
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next())
        if (!list->Member(node->Data()))
            list->Append(node->Data());
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        CollectLines((CanvasObject*)node->Data(), list);
}

void CollectLinesThroughJunctions(CanvasObject* shape, qzList* list)
{
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        if (!list->Member(line))
            list->Append(line);
        // With A joined to junction J, and J to B and C, a call for A collects A-J, J-B and J-C.
        // The walk stops there: a second junction at the far end of J-B is not followed.
        CanvasObject* other = line->GetFrom() == shape ? line->GetTo() : line->GetFrom();
        if (other && IsJunctionImage(other))
            for (qzNode* j = other->GetLines().First(); j; j = j->Next())
                if (!list->Member(j->Data()))
                    list->Append(j->Data());
    }
    // Children go through the plain CollectLines, so junctions are followed only from the shape's
    // own lines.
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        CollectLines((CanvasObject*)node->Data(), list);
}

void SetSaveMetafile(CanvasObject* shape, Bool save)
{
    // Shapes of other kinds are passed over, but their children are still visited, as a drawn
    // picture may sit deeper in the tree.
    if (shape->IsKindOf(QZ_CLASSINFO(DrawnObject)))
        ((DrawnObject*)shape)->SetSaveToFile(save);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        SetSaveMetafile((CanvasObject*)node->Data(), save);
}

Bool HasLineTo(CanvasObject* shape, CanvasObject* other)
{
    // Both ends are compared, so the line's direction does not matter. The search ends at the
    // first match and turns to the children only when the shape's own lines have none.
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        if (line->GetFrom() == other || line->GetTo() == other)
            return TRUE;
    }
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        if (HasLineTo((CanvasObject*)node->Data(), other))
            return TRUE;
    return FALSE;
}

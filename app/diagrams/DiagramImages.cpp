// The images of node and arc objects: node images made from the node type's library symbol (a
// container wrapped around it when the type holds other nodes), lines styled by the arc type's arc
// images, and their removal with the lines, items, links and junctions that depend on them.
#include "app/cards/AppMessages.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ApplicationShapes.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ScriptCallbacks.h"
#include "shapes/CompositeObject.h"
#include "shapes/DrawnObject.h"
#include "shapes/LineObject.h"

#include <cstring>
#include <vector>

namespace {

CanvasObject* ShapeAt(qzNode* node) { return (CanvasObject*)node->Data(); }

// The objects of a list as it stood, for a walk during which deletions change the list: the few
// that a node's arcs or an arc's lines mostly are stay on the stack, where a vector took a heap
// block for every deleted image.
template <class T>
class ListSnapshot
{
public:
    explicit ListSnapshot(const qzList& list) : count((size_t)list.Number())
    {
        T** to = few;
        if (count > Few) {
            many.resize(count);
            to = many.data();
        }
        for (qzNode* node = list.First(); node; node = node->Next())
            *to++ = (T*)node->Data();
    }
    T* const* begin() const { return count > Few ? many.data() : few; }
    T* const* end() const { return begin() + count; }

private:
    static const size_t Few = 8;
    size_t count;
    T* few[Few];
    std::vector<T*> many;
};

// The shape's own record, made (of the kind) when it has none.
vkImageRecord* RecordFor(CanvasObject* shape, int kind)
{
    vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
    if (!record) {
        record = new vkImageRecord(kind, shape, nullptr);
        shape->SetClientData(record);
    }
    return record;
}

// A new image of the object on the card: its record in card mode, without an item yet.
void Adopt(vkDiagramObject* object, CanvasObject* shape, vkDiagramCard* card, int kind)
{
    vkImageRecord* record = RecordFor(shape, kind);
    record->mode = vkIMAGE_MODE_CARD;
    record->item = nullptr;
    record->shape = shape;
    record->card = card;
    record->object = object;
    object->GetImages().Append(shape);
}

// Symbol drawings are not stored in diagram files: the type's symbol draws them again.
void ClearSavedDrawings(CanvasObject* shape)
{
    if (shape->IsKindOf(QZ_CLASSINFO(DrawnObject)))
        ((DrawnObject*)shape)->SetSaveToFile(FALSE);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        ClearSavedDrawings(ShapeAt(node));
}

// A "Diagram item" of the card showing the shape; null when the kind is not made.
vkItem* MakeDiagramItem(vkDiagramCard* card, CanvasObject* shape)
{
    vkItem* item = (vkItem*)CreateItemByTypeName("Diagram item");
    if (!item)
        return nullptr;
    item->card = card;
    item->SetId(qzNewId());
    card->AddItem(item);
    if (item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)))
        ((vkDiagramItem*)item)->SetImage(shape);
    return item;
}

void DeleteItemOf(vkImageRecord* record)
{
    vkItem* item = record->item;
    if (!item)
        return;
    record->item = nullptr;
    item->DeleteLinks();
    if (item->card)
        item->card->DeleteItem(item);
    else
        delete item;
}

// Takes the shape off its card: the canvas, or the stored shapes.
void TakeOffCard(vkCard* card, CanvasObject* shape)
{
    if (card && card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)))
        ((vkDiagramCard*)card)->RemoveShape(shape);
    else if (shape->GetCanvas())
        shape->RemoveFromCanvas(shape->GetCanvas());
}

void EraseAndHide(CanvasObject* shape)
{
    if (shape->Selected())
        shape->Select(FALSE);
    if (shape->GetCanvas())
        shape->Erase();
    shape->Show(FALSE);
}

// Deletes a shape already taken off its card. Its destructor would look for it in the canvas's
// list again, through the whole list since it is no longer there: deleting every image of a large
// diagram would then cost the square of their number.
void DeleteTakenOff(CanvasObject* shape)
{
    if (ObjectCanvas* canvas = shape->GetCanvas()) {
        canvas->ShapeDeleted(shape);
        shape->SetCanvas(nullptr);
    }
    delete shape;
}

const char* TypeNameOf(vkDiagramObject* object) { return object && object->GetTypeName() ? object->GetTypeName() : ""; }


}  // namespace

void RaiseImageNotice(vkCard* card, const char* event, long imageId, const char* typeName)
{
    // Without a handler nothing hears it: the terms are not made (a large card's deletion raises
    // some five for every image).
    if (!HasScriptHandler(card->GetHandlerTypeName(), event))
        return;
    // The image is half made or half deleted: the handler may not delete the card under it.
    vkCardBusy held(card, &vkCard::held);
    RaiseScriptNotification(card->GetHandlerTypeName(), event, new PrologTerm(card->GetId()), new PrologTerm(imageId),
                            new PrologTerm(PrologString, typeName), nullptr);
}

// ---- Node images ----

CanvasObject* vkNodeObject::MakeImageShape(vkDiagramCard* onCard)
{
    vkNodeDefinition* type = GetNodeDefinition();
    if (!type || !SymbolLibrarianInstance)
        return nullptr;
    vkSymbolLibrary* library = SymbolLibrarianInstance->FindLibrary(type->GetLibraryName());
    if (!library) {
        ReportError(qzString("Cannot find symbol library %s!", type->GetLibraryName() ? type->GetLibraryName() : ""));
        return nullptr;
    }
    vkSymbol* symbol = library->FindSymbol(type->GetSymbolName());
    if (!symbol) {
        ReportError(qzString("Cannot find symbol %s!", type->GetSymbolName() ? type->GetSymbolName() : ""));
        return nullptr;
    }
    CanvasObject* image = symbol->GetShape() ? symbol->GetShape()->CreateNewCopy() : nullptr;
    vkImageRecord* wrapperRecord = nullptr;
    if (image && type->IsContainer()) {
        bool compositeWithChildren =
            image->IsKindOf(QZ_CLASSINFO(CompositeObject)) && image->GetChildren().Number() > 0;
        if (!compositeWithChildren) {
            vkCompositeShape* container = new vkCompositeShape;
            wrapperRecord = new vkImageRecord(vkIMAGE_NODE, container, nullptr);
            wrapperRecord->card = onCard;
            container->SetClientData(wrapperRecord);
            container->ClearRegions();
            container->AddChild(image, nullptr);
            container->Recompute();
            container->MakeContainer();
            image = container;
        }
    }
    if (!image) {
        ReportError(qzString("Could not create node image for %s!", TypeNameOf(this)));
        return nullptr;
    }
    ClearSavedDrawings(image);
    type->ApplyToImage(image);
    Adopt(this, image, onCard, vkIMAGE_NODE);
    return image;
}

CanvasObject* vkNodeObject::CreateImage(vkDiagramCard* onCard, CanvasObject* shape)
{
    bool madeHere = shape == nullptr;
    if (madeHere) {
        shape = MakeImageShape(onCard);
        if (!shape)
            return nullptr;
    }
    vkItem* item = nullptr;
    if (onCard && strcmp(TypeNameOf(this), ContainerRegionName) != 0)
        item = MakeDiagramItem(onCard, shape);
    vkImageRecord* record = RecordFor(shape, vkIMAGE_NODE);
    record->item = item;
    record->object = this;
    record->card = onCard;
    if (madeHere)
        shape->AssignNewIds();
    if (onCard) {
        onCard->RegisterNodeImage(shape);
        if (!shape->GetParent())
            onCard->AddShape(shape);
        // The type name comes from the user's types: quoted so that it stays one string. A
        // handler may delete the image it is told of: it is then gone, as a vetoed one goes.
        long imageId = shape->GetId();
        bool vetoed = DiagramEventVetoed(onCard, "CreateNodeImagePre", "%ld %ld \"%s\"", onCard->GetId(), imageId,
                                         (const char*)QuoteScriptText(TypeNameOf(this)));
        if (!onCard->HoldsImage(imageId, shape))
            return nullptr;
        if (vetoed) {
            onCard->DeleteImage(shape, 1);
            return nullptr;
        }
        RaiseImageNotice(onCard, "CreateNodeImage", imageId, TypeNameOf(this));
        if (!onCard->HoldsImage(imageId, shape))
            return nullptr;
    }
    shape->Show(TRUE);
    return shape;
}

void vkNodeObject::DeleteImage(CanvasObject* shape)
{
    vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
    vkCard* onCard = record ? record->card : nullptr;
    long imageId = shape->GetId();
    // Its handlers may ask for it again, also when the card or the object deletes it.
    vkPendingDeletion pending(imageId);
    std::string type = TypeNameOf(this);
    if (onCard)
        RaiseImageNotice(onCard, "DeleteNodeImage", imageId, type.c_str());
    EraseAndHide(shape);
    while (qzNode* node = shape->GetLines().First()) {
        LineObject* line = (LineObject*)node->Data();
        vkImageRecord* lineRecord = (vkImageRecord*)line->GetClientData();
        vkArcObject* arc = lineRecord ? (vkArcObject*)lineRecord->object : nullptr;
        if (arc)
            arc->DeleteImage(line);
        if (shape->GetLines().First() == node) {
            // A line without an arc object (or one that stayed) is taken off here.
            shape->GetLines().DeleteNode(node);
        }
    }
    if (record)
        DeleteItemOf(record);
    if (card && onCard && onCard->IsKindOf(QZ_CLASSINFO(vkDiagramCard)))
        ((vkDiagramCard*)onCard)->UnregisterNodeImage(shape);
    TakeOffCard(onCard, shape);
    images.DeleteObject(shape);
    if (record)
        record->object = nullptr;
    DeleteTakenOff(shape);
    if (onCard)
        RaiseImageNotice(onCard, "DeleteNodeImagePost", imageId, type.c_str());
}

void vkNodeObject::DeleteAllImages()
{
    while (qzNode* node = images.First())
        DeleteImage(ShapeAt(node));
}

void vkNodeObject::DeleteArcsTo(CanvasObject* shape)
{
    for (vkArcObject* arc : ListSnapshot<vkArcObject>(arcs)) {
        if (!arcs.Member(arc))
            continue;
        arc->DeleteImagesAttachedTo(shape);
        if (arc->GetImages().Number() == 0) {
            arcs.DeleteObject(arc);
            delete arc;
        }
    }
}

// ---- Arc images ----

vkArcDefinition* vkArcObject::LineTypeOrSay()
{
    vkArcDefinition* type = GetArcDefinition();
    if (!type || type->arcImages.Number() == 0) {
        ReportError("No images defined for this arc!");
        return nullptr;
    }
    return type;
}

LineObject* vkArcObject::MakeLineShape(vkDiagramCard* onCard, const char* arcImageName, int style,
                                       PrologTerm* toRead)
{
    vkArcDefinition* type = LineTypeOrSay();
    LineObject* line =
        type ? type->CreateLineShape(arcImageName ? arcImageName : arcImageType, style ? TRUE : FALSE, toRead)
             : nullptr;
    if (!line)
        return nullptr;
    Adopt(this, line, onCard, vkIMAGE_ARC);
    if (toRead)
        line->ReadPrologAttributes(toRead);
    return line;
}

LineObject* vkArcObject::AdoptReadLine(vkDiagramCard* onCard, LineObject* line, bool splineRead)
{
    vkArcDefinition* type = LineTypeOrSay();
    vkArcImage* image = type ? type->FindArcImage(arcImageType) : nullptr;
    if (!image)
        return nullptr;
    if (!splineRead)
        line->SetSpline(image->spline);
    Adopt(this, line, onCard, vkIMAGE_ARC);
    return line;
}

LineObject* vkArcObject::CreateImage(vkDiagramCard* onCard, const char* arcImageName, LineObject* line)
{
    bool madeHere = line == nullptr;
    if (madeHere) {
        line = MakeLineShape(onCard, arcImageName, 1);
        if (!line)
            return nullptr;
    }
    vkArcDefinition* type = GetArcDefinition();
    vkArcImage* arcImage = type ? type->FindArcImage(arcImageName) : nullptr;
    if (arcImage && arcImage->GetAnnotationsDivisible())
        for (qzNode* node = arcImage->GetAnnotations().First(); node; node = node->Next()) {
            vkArcImageAnnotation* annotation = (vkArcImageAnnotation*)node->Data();
            if (!annotation->IsMandatory())
                line->DeleteArrowHead(annotation->GetPosition(), annotation->GetName());
        }
    vkImageRecord* record = RecordFor(line, vkIMAGE_ARC);
    record->item = onCard ? MakeDiagramItem(onCard, line) : nullptr;
    record->object = this;
    record->card = onCard;
    if (madeHere)
        line->SetId(qzNewId());
    if (onCard)
        AddIndexObject((int32_t)onCard->GetId(), (int32_t)line->GetId(), line, vkKIND_ARC_IMAGE);
    line->Show(TRUE);
    if (onCard && onCard->GetCanvas())
        onCard->AddShape(line);
    return line;
}

int vkArcObject::SetArcImage(const char* name)
{
    vkArcDefinition* type = GetArcDefinition();
    vkArcImage* image = name && type ? type->FindArcImage(name) : nullptr;
    // The lookup falls back on the first image; a name the type lacks restyles nothing.
    if (!image || !image->GetName() || strcmp(image->GetName(), name) != 0 || !SymbolLibrarianInstance)
        return 0;
    vkSymbolLibrary* library = image->GetEndLibrary() ? SymbolLibrarianInstance->FindLibrary(image->GetEndLibrary()) : nullptr;
    vkSymbol* symbol = library && image->GetEndSymbol() ? library->FindSymbol(image->GetEndSymbol()) : nullptr;
    if (!symbol || !symbol->GetShape())
        return 0;
    for (qzNode* node = images.First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        if (line->Selected())
            line->Select(FALSE);  // its label boxes point at the regions replaced below
        line->Erase();
        // The symbol gives the style; the line keeps its course, its place and its state.
        std::vector<std::pair<float, float>> course;
        if (qzList* points = line->GetLineControlPoints())
            for (qzNode* p = points->First(); p; p = p->Next())
                course.emplace_back(((qzPoint*)p->Data())->x, ((qzPoint*)p->Data())->y);
        float x = line->GetX(), y = line->GetY();
        Bool shown = line->IsShown(), highlighted = line->IsHighlighted();
        symbol->GetShape()->CopyInto(*line);
        if (!course.empty()) {
            line->MakeLineControlPoints((int)course.size());
            qzNode* p = line->GetLineControlPoints()->First();
            for (const auto& point : course) {
                ((qzPoint*)p->Data())->x = point.first;
                ((qzPoint*)p->Data())->y = point.second;
                p = p->Next();
            }
        }
        line->SetX(x);
        line->SetY(y);
        line->Show(shown);
        line->SetHighlight(highlighted);
        type->ApplyArcImage(image, line);
    }
    // The regions came from the symbol: the texts go in again, and each line is drawn.
    FormatText(1);
    return 1;
}

Bool IsLineAttachedTo(CanvasObject* shape, LineObject* line)
{
    if (!shape || !line)
        return FALSE;
    // The shape's own lines first: only a line not among them is looked for past junctions, whose
    // far ends (other shapes, lying apart) the common case need not read.
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next())
        if (node->Data() == (qzObject*)line)
            return TRUE;
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next()) {
        LineObject* attached = (LineObject*)node->Data();
        CanvasObject* other = attached->GetFrom() == shape ? attached->GetTo() : attached->GetFrom();
        if (other && IsJunctionImage(other))
            for (qzNode* j = other->GetLines().First(); j; j = j->Next())
                if (j->Data() == (qzObject*)line)
                    return TRUE;
    }
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        if (IsLineAttachedTo(ShapeAt(node), line))
            return TRUE;
    return FALSE;
}

void vkArcObject::DeleteImagesAttachedTo(CanvasObject* shape)
{
    // A deletion may take further lines of this object with it (a junction's trunk).
    for (LineObject* line : ListSnapshot<LineObject>(images))
        if (images.Member((qzObject*)line) && (!shape || IsLineAttachedTo(shape, line)))
            DeleteImage(line);
}

namespace {

// Takes a line off both of its ends, the object table and its card, and deletes it with its item.
void RemoveLine(vkCard* card, LineObject* line)
{
    EraseAndHide(line);
    line->Unlink();
    vkImageRecord* record = (vkImageRecord*)line->GetClientData();
    if (record)
        DeleteItemOf(record);
    if (card)
        RemoveIndexObject((int32_t)card->GetId(), (int32_t)line->GetId());
    TakeOffCard(card, line);
}

// Takes a junction off the object table, its card and its item; its lines are seen to first.
void TakeJunctionOff(vkCard* card, CanvasObject* junction)
{
    EraseAndHide(junction);
    if (card)
        RemoveIndexObject((int32_t)card->GetId(), (int32_t)junction->GetId());
    if (vkImageRecord* record = (vkImageRecord*)junction->GetClientData())
        DeleteItemOf(record);
    TakeOffCard(card, junction);
}

}  // namespace

void DeleteLoneJunction(vkCard* card, CanvasObject* junction)
{
    TakeJunctionOff(card, junction);
    DeleteTakenOff(junction);
}

void DeleteImageWithCard(vkDiagramCard* card, CanvasObject* shape)
{
    vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
    vkDiagramObject* object = record->object;
    DeleteItemOf(record);
    if (record->kind == vkIMAGE_NODE)
        card->UnregisterNodeImage(shape);
    else
        RemoveIndexObject((int32_t)card->GetId(), (int32_t)shape->GetId());
    record->object = nullptr;
    qzList& images = object->GetImages();
    if (images.First() == images.Last()) {
        images.Clear();
        object->DeleteWithCard();
    } else {
        object->ForgetImage(shape);
    }
    delete shape;
}

void vkArcObject::DeleteImage(LineObject* line)
{
    // Its branches' handlers, and its own, may ask for it again.
    long lineId = line->GetId();
    vkPendingDeletion pending(lineId);
    // The branches out of the junction a trunk runs into, each with an arc object of its own.
    std::vector<LineObject*> branches;
    if (connections.Number() == 0 && line->GetTo() && IsJunctionImage(line->GetTo()) &&
        line->GetFrom() != line->GetTo())
        for (qzNode* node = line->GetTo()->GetLines().First(); node; node = node->Next()) {
            auto* branch = (LineObject*)node->Data();
            vkImageRecord* record = (vkImageRecord*)branch->GetClientData();
            if (branch->GetFrom() == line->GetTo() && record && record->object && record->object != this)
                branches.push_back(branch);
        }
    if (!branches.empty()) {
        // The trunk into a junction: its branches go, and with the last of them the trunk. A
        // trunk without such branches (a junction with a line to itself, or a stem alone, which
        // only a damaged file holds) goes as a line: it would wait for a branch, and stay for good.
        // The last branch takes the trunk and this object with it: nothing of this is read after.
        qzList* arcObjects = card ? &card->FindRootCard()->GetArcObjects() : nullptr;
        for (LineObject* branch : branches) {
            vkImageRecord* record = (vkImageRecord*)branch->GetClientData();
            if (!record || !record->object || record->object == this)
                continue;
            // A branch's arc object has no other line: it goes with its branch.
            vkArcObject* branchObject = (vkArcObject*)record->object;
            // A branch into a further junction is a trunk there, and its fold may take the object.
            vkDiagramObjectWatch watch(branchObject);
            branchObject->DeleteImage(branch);
            if (!watch.Gone() && branchObject->images.Number() == 0 && arcObjects &&
                branchObject->IsListedIn(*arcObjects)) {
                branchObject->RemoveAllConnections();
                delete branchObject;
            }
        }
        return;
    }
    vkImageRecord* record = (vkImageRecord*)line->GetClientData();
    vkCard* onCard = record ? record->card : nullptr;
    std::string type = TypeNameOf(this);
    if (onCard)
        RaiseImageNotice(onCard, "DeleteArcImage", lineId, type.c_str());

    vkArcDefinition* arcType = GetArcDefinition();
    CanvasObject* junction = nullptr;
    if (line->GetFrom() && IsJunctionImage(line->GetFrom()))
        junction = line->GetFrom();
    else if (line->GetTo() && IsJunctionImage(line->GetTo()))
        junction = line->GetTo();
    if (junction && arcType) {
        std::vector<LineObject*> others;
        for (qzNode* node = junction->GetLines().First(); node; node = node->Next()) {
            LineObject* other = (LineObject*)node->Data();
            if (other != line && other->GetFrom() == junction)
                others.push_back(other);
        }
        if (others.size() == 1)
            others[0]->SetAttachments(arcType->junctionAttachmentOne, others[0]->GetAttachmentTo());
        else if (others.size() == 2) {
            others[0]->SetAttachments(arcType->junctionAttachmentTwo1, others[0]->GetAttachmentTo());
            others[1]->SetAttachments(arcType->junctionAttachmentTwo2, others[1]->GetAttachmentTo());
        }
    }

    RemoveConnection(FindConnection(line));
    RemoveLine(card ? onCard : nullptr, line);
    images.DeleteObject(line);
    if (record)
        record->object = nullptr;
    DeleteTakenOff(line);

    if (junction) {
        int branches = 0, trunks = 0, loops = 0;
        LineObject* trunk = nullptr;
        LineObject* branch = nullptr;
        for (qzNode* node = junction->GetLines().First(); node; node = node->Next()) {
            LineObject* other = (LineObject*)node->Data();
            if (other->GetTo() == junction && other->GetFrom() == junction)
                ++loops;
            else if (other->GetTo() == junction) {
                trunk = other;
                ++trunks;
            } else if (other->GetFrom() == junction) {
                branch = other;
                ++branches;
            }
        }
        bool twoWay = arcType && arcType->junctionUseTwoWay;
        // The junction folds into one line only when the trunk and that branch are all that meet
        // it: a damaged file may give it a second trunk or a line to itself, which would be left
        // on a deleted junction.
        if (loops == 0 && trunks <= 1 && (branches == 0 || (branches == 1 && !twoWay))) {
            CanvasObject* source = trunk ? trunk->GetFrom() : nullptr;
            int sourceAttachment = trunk ? trunk->GetAttachmentFrom() : 0;
            if (trunk) {
                vkImageRecord* trunkRecord = (vkImageRecord*)trunk->GetClientData();
                vkArcObject* trunkObject = trunkRecord ? (vkArcObject*)trunkRecord->object : nullptr;
                RemoveLine(onCard, trunk);
                if (trunkObject) {
                    trunkObject->RemoveConnection(trunkObject->FindConnection(trunk));
                    trunkObject->images.DeleteObject(trunk);
                    trunkRecord->object = nullptr;
                    // The trunk's own object goes with it. One that still shows lines stays, and
                    // so does this object (a file may give the trunk to the branches' object),
                    // which its caller deletes once it has no line left.
                    if (trunkObject != this && trunkObject->images.Number() == 0)
                        delete trunkObject;
                }
                delete trunk;
                TakeJunctionOff(onCard, junction);
                if (branch && source) {
                    EraseAndHide(branch);
                    junction->GetLines().DeleteObject(branch);
                    source->GetLines().Append(branch);
                    branch->SetFrom(source);
                    branch->SetAttachments(sourceAttachment, branch->GetAttachmentTo());
                    branch->Show(TRUE);
                    if (CanvasObject* target = branch->GetTo())
                        target->Move(target->GetX(), target->GetY(), target->GetCanvas() != nullptr);
                }
                delete junction;
            } else if (branches == 0) {
                // The last of its lines gone without a fold (a damaged file gave it a loop or a
                // second trunk): the junction goes too, rather than stay on the card alone.
                DeleteLoneJunction(onCard, junction);
            }
        }
    }
    if (onCard)
        RaiseImageNotice(onCard, "DeleteArcImagePost", lineId, type.c_str());
}

// Cut, copy and paste of diagram elements between cards of one diagram type, through the
// program's buffer, and the picture of the selection put on the system clipboard.
#include "app/diagrams/DiagramClipboard.h"

#include "app/cards/CardFrame.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/ImageEvents.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzClipboard.h"
#include "graphics/qzMetaFile.h"
#include "shapes/CanvasObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

vkDiagramClipboard DiagramClipboard;

namespace {

CanvasObject* ShapeAt(qzNode* node) { return (CanvasObject*)node->Data(); }

vkImageRecord* OwnRecord(CanvasObject* shape) { return (vkImageRecord*)shape->GetClientData(); }

bool IsLine(CanvasObject* shape) { return shape->IsKindOf(QZ_CLASSINFO(LineObject)); }

void AppendTree(qzList& list, std::unordered_set<CanvasObject*>& listed, CanvasObject* shape)
{
    if (listed.insert(shape).second)
        list.Append(shape);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        AppendTree(list, listed, ShapeAt(node));
}

void CollectTree(CanvasObject* shape, std::vector<CanvasObject*>& out)
{
    out.push_back(shape);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        CollectTree(ShapeAt(node), out);
}

}  // namespace

// ---- The buffer ----

vkDiagramClipboard::vkDiagramClipboard() {}

vkDiagramClipboard::~vkDiagramClipboard() { Clear(); }

void vkDiagramClipboard::Clear()
{
    // The objects go first: their destructors let go of the records of their images and of each
    // other's connections. Then the lines leave the shapes they join, and the top-level shapes
    // take their parts with them. Nothing here asks the types, which may be gone by now.
    while (qzNode* node = arcObjects.First()) {
        delete (vkArcObject*)node->Data();
        arcObjects.DeleteNode(node);
    }
    while (qzNode* node = nodeObjects.First()) {
        delete (vkNodeObject*)node->Data();
        nodeObjects.DeleteNode(node);
    }
    std::vector<CanvasObject*> tops;
    for (qzNode* node = shapes.First(); node; node = node->Next()) {
        CanvasObject* shape = ShapeAt(node);
        if (IsLine(shape))
            shape->Unlink();
        if (!shape->GetParent())
            tops.push_back(shape);
    }
    shapes.Clear();
    for (CanvasObject* shape : tops)
        delete shape;
    SetDiagramType(nullptr);
    hasContents = 0;
}

void vkDiagramClipboard::SetDiagramType(const char* name)
{
    delete[] type;
    type = name ? qzCopyString(name) : nullptr;
}

void vkDiagramClipboard::SetHasContents(int flag)
{
    if (!flag)
        Clear();
    hasContents = flag ? 1 : 0;
}

void vkDiagramClipboard::AddShapeTree(CanvasObject* shape)
{
    std::unordered_set<CanvasObject*> listed;
    AppendTree(shapes, listed, shape);
}

int vkDiagramClipboard::HasContentsOfType(const char* typeName) const
{
    if (!hasContents)
        return 0;
    if (typeName && !(type && strcmp(type, typeName) == 0))
        return 0;
    return 1;
}

// ---- Copying images ----

namespace {

// One copy or paste: from the source shapes to copies in the buffer (copying) or on the target
// card (pasting), with new objects and connections.
class ImageCopier
{
public:
    ImageCopier(vkDiagramCard* runsOn, vkDiagramCard* target, vkDiagramClipboard& buffer)
        : card(runsOn), target(target), buffer(buffer), copying(target == nullptr)
    {
    }
    void Run(qzList* sources);

private:
    void CopyShapes(qzList* sources);
    void CopyLines(qzList* sources);
    void AdoptNodes();
    void AdoptLines();
    void MapShapeTree(CanvasObject* from, CanvasObject* to);
    // The copy's records forget the objects, items and card of the originals.
    void Detach(CanvasObject* copy);
    bool TakesJunction(CanvasObject* junction);
    void Place(CanvasObject* copy);

    vkDiagramCard* card;    // the card whose diagram type makes the new objects
    vkDiagramCard* target;  // the card pasted on; null when copying into the buffer
    vkDiagramClipboard& buffer;
    bool copying;
    std::unordered_map<CanvasObject*, CanvasObject*> newOf;  // source shape -> copy
    std::unordered_map<CanvasObject*, CanvasObject*> oldOf;  // copy -> source shape
    std::unordered_map<vkDiagramObject*, vkDiagramObject*> newObjectOf;
    std::unordered_set<CanvasObject*> selectedLines;
    std::unordered_set<CanvasObject*> insideSelected;  // parts of selected images
    std::vector<CanvasObject*> made;                    // the shape copies, parents first
    std::vector<LineObject*> madeLines;
};

void ImageCopier::MapShapeTree(CanvasObject* from, CanvasObject* to)
{
    newOf[from] = to;
    oldOf[to] = from;
    qzNode* a = from->GetChildren().First();
    qzNode* b = to->GetChildren().First();
    for (; a && b; a = a->Next(), b = b->Next())
        MapShapeTree(ShapeAt(a), ShapeAt(b));
}

void ImageCopier::Detach(CanvasObject* copy)
{
    if (vkImageRecord* record = OwnRecord(copy)) {
        record->object = nullptr;
        record->item = nullptr;
        record->card = target;
    }
    for (qzNode* node = copy->GetChildren().First(); node; node = node->Next())
        Detach(ShapeAt(node));
}

bool ImageCopier::TakesJunction(CanvasObject* junction)
{
    bool in = false, out = false;
    for (qzNode* node = junction->GetLines().First(); node; node = node->Next()) {
        LineObject* line = (LineObject*)node->Data();
        if (!selectedLines.count(line))
            continue;
        in = in || line->GetTo() == junction;
        out = out || line->GetFrom() == junction;
    }
    return in && out;
}

void ImageCopier::Place(CanvasObject* copy)
{
    if (copying)
        buffer.AddShapeTree(copy);
    else
        target->AddShape(copy);
}

void ImageCopier::Run(qzList* sources)
{
    if (copying) {
        for (qzNode* node = sources->First(); node; node = node->Next()) {
            CanvasObject* shape = ShapeAt(node);
            if (!shape->Selected())
                continue;
            if (IsLine(shape))
                selectedLines.insert(shape);
            else if (!shape->GetParent() || IsNodeImage(shape))
                for (qzNode* child = shape->GetChildren().First(); child; child = child->Next()) {
                    std::vector<CanvasObject*> parts;
                    CollectTree(ShapeAt(child), parts);
                    insideSelected.insert(parts.begin(), parts.end());
                }
        }
    }
    CopyShapes(sources);
    // Node objects are made before the lines, so that a node image a handler refuses on the
    // target card is gone before any line could be joined to it.
    AdoptNodes();
    CopyLines(sources);
    AdoptLines();
}

void ImageCopier::CopyShapes(qzList* sources)
{
    std::vector<CanvasObject*> candidates;
    for (qzNode* node = sources->First(); node; node = node->Next()) {
        CanvasObject* shape = ShapeAt(node);
        if (IsLine(shape) || shape->IsKindOf(QZ_CLASSINFO(LabelObject)) || !OwnRecord(shape))
            continue;
        if (copying) {
            if (!shape->Selected() || (shape->GetParent() && insideSelected.count(shape)))
                continue;
            if (OwnRecord(shape)->kind == vkIMAGE_JUNCTION && !TakesJunction(shape))
                continue;
        } else if (shape->GetParent()) {
            continue;  // parts come with their parents
        }
        candidates.push_back(shape);
    }
    for (CanvasObject* shape : candidates) {
        CanvasObject* copy = shape->CreateNewCopy();
        copy->Show(TRUE);
        copy->AssignNewIds();
        Detach(copy);
        MapShapeTree(shape, copy);
        CollectTree(copy, made);
        vkImageRecord* source = OwnRecord(shape);
        bool adopted = source->object && IsNodeImage(shape);
        if (copying) {
            Place(copy);
        } else if (source->kind == vkIMAGE_JUNCTION) {
            target->AddShape(copy);
            vkImageRecord* record = OwnRecord(copy);
            vkItem* item = (vkItem*)CreateItemByTypeName("Diagram item");
            if (item && record) {
                item->SetId(qzNewId());
                item->card = target;
                record->item = item;
                target->AddItem(item);
                if (item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)))
                    ((vkDiagramItem*)item)->SetImage(copy);
            }
        } else if (!adopted) {
            // Images with an object join the card as their object adopts them.
            target->AddShape(copy);
        }
    }
}

void ImageCopier::AdoptNodes()
{
    vkDiagramDefinition* definition = card->GetDefinition();
    std::unordered_set<CanvasObject*> gone;
    for (CanvasObject* shape : made) {
        if (gone.count(shape))
            continue;
        bool division = shape->IsKindOf(QZ_CLASSINFO(DivisionObject));
        if (!IsNodeImage(shape) && !division)
            continue;
        auto from = oldOf.find(shape);
        vkImageRecord* sourceRecord = from == oldOf.end() ? nullptr : OwnRecord(from->second);
        if (!sourceRecord || !sourceRecord->object)
            continue;
        vkDiagramObject* source = sourceRecord->object;
        vkNodeObject* object = new vkNodeObject(definition, source->GetTypeName(), target);
        source->CopyAttributesTo(object);
        object->SetId(qzNewId());
        object->GetImages().Append(shape);
        if (copying)
            buffer.GetNodeObjects().Append(object);
        newObjectOf[source] = object;
        std::vector<CanvasObject*> tree;
        if (!division)
            CollectTree(shape, tree);
        bool made = object->CreateImage(target, shape) != nullptr;
        if (made && copying && shape->IsHighlighted())
            SetLinkedHighlight(OwnRecord(shape), FALSE);  // a copy has no links
        if (!made && !division) {
            // A handler refused the image on the target card: it went with its parts and object.
            gone.insert(tree.begin(), tree.end());
            for (CanvasObject* part : tree)
                newOf.erase(oldOf[part]);
            newObjectOf.erase(source);
        }
    }
}

void ImageCopier::CopyLines(qzList* sources)
{
    for (qzNode* node = sources->First(); node; node = node->Next()) {
        CanvasObject* shape = ShapeAt(node);
        if (!IsLine(shape) || (copying && !shape->Selected()))
            continue;
        LineObject* line = (LineObject*)shape;
        auto from = line->GetFrom() ? newOf.find(line->GetFrom()) : newOf.end();
        auto to = line->GetTo() ? newOf.find(line->GetTo()) : newOf.end();
        if (from == newOf.end() || to == newOf.end())
            continue;  // an arc goes only with both of its ends
        LineObject* copy = (LineObject*)line->CreateNewCopy();
        copy->Show(TRUE);
        copy->SetId(qzNewId());
        Detach(copy);
        from->second->AddLine(copy, to->second, line->GetAttachmentFrom(), line->GetAttachmentTo());
        newOf[line] = copy;
        oldOf[copy] = line;
        madeLines.push_back(copy);
        vkImageRecord* source = OwnRecord(line);
        if (copying)
            buffer.GetShapes().Append(copy);
        else if (!source || !source->object)
            target->AddShape(copy);
    }
}

void ImageCopier::AdoptLines()
{
    vkDiagramDefinition* definition = card->GetDefinition();
    for (LineObject* line : madeLines) {
        LineObject* sourceLine = (LineObject*)oldOf[line];
        vkImageRecord* sourceRecord = OwnRecord(sourceLine);
        if (!sourceRecord || !sourceRecord->object)
            continue;
        vkArcObject* source = (vkArcObject*)sourceRecord->object;
        vkArcObject* arc = new vkArcObject(definition, source->GetTypeName(), target, source->GetArcImageType());
        source->CopyAttributesTo(arc);
        arc->SetId(qzNewId());
        arc->GetImages().Append(line);
        if (copying)
            buffer.GetArcObjects().Append(arc);
        newObjectOf[source] = arc;
        arc->CreateImage(target, arc->GetArcImageType(), line);
        vkArcConnection* connection = source->FindConnection(sourceLine);
        if (!connection || !connection->from || !connection->to)
            continue;
        auto from = newObjectOf.find(connection->from);
        auto to = newObjectOf.find(connection->to);
        if (from != newObjectOf.end() && to != newObjectOf.end())
            arc->AddConnection((vkNodeObject*)from->second, (vkNodeObject*)to->second, line);
    }
}

}  // namespace

// ---- The card's commands ----

int vkDiagramCard::IsInsideSelectedImage(CanvasObject* shape)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !canvas->GetShapeList())
        return 0;
    // Only an ancestor can hold the shape.
    for (CanvasObject* other = shape->GetParent(); other; other = other->GetParent())
        if (other->Selected() && canvas->FindShapeNode(other))
            return 1;
    return 0;
}

void vkDiagramCard::Copy(vkDiagramClipboard& clipboard)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !canvas->GetShapeList())
        return;
    CopyBitmapToClipboard();
    clipboard.Clear();
    clipboard.SetDiagramType(GetDiagramType());
    // A copy takes only selected images and the lines between them.
    std::vector<CanvasObject*> selected;
    canvas->GetSelectedShapes(selected);
    qzList sources;
    for (CanvasObject* shape : selected)
        sources.Append(shape);
    ImageCopier(this, nullptr, clipboard).Run(&sources);
    clipboard.SetHasContents(clipboard.GetShapes().Number() > 0);
    // Paste is offered where the buffer can go: open cards of the same diagram type.
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* other = (vkCard*)node->Data();
        if (!other->IsKindOf(QZ_CLASSINFO(vkDiagramCard)) || !other->GetFrame())
            continue;
        qzMenuBar* bar = other->GetFrame()->GetMenuBar();
        if (!bar || !bar->FindItemForId(233))
            continue;
        bool sameType = strcmp(((vkDiagramCard*)other)->GetDiagramType(), GetDiagramType()) == 0;
        bar->Enable(233, sameType && clipboard.HasContents());
    }
}

void vkDiagramCard::Cut(vkDiagramClipboard& clipboard)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    // A cut asked by a handler of one under way (a deselection's) is left to it: an image's
    // handler hears of its deselection while it still shows selected, and would cut it again
    // without end.
    if (!canvas || !canvas->GetShapeList() || cutting)
        return;
    cutting = true;
    // Held while the cut runs: a deselection's handler deleting the card would free it under it.
    vkCardBusy hold(this, &vkCard::held);
    Copy(clipboard);
    // One pass picks the selected images in list order, then each is deleted unless an earlier
    // deletion took it along (a line of a deleted node) or its handlers changed it. A deletion may
    // refuse (an image with an expansion): the image, deselected, is not taken again. Another
    // pass takes what the handlers selected meanwhile.
    bool deleted = false;
    auto taken = [](CanvasObject* shape) {
        return OwnRecord(shape) && shape->Selected() && (IsNodeImage(shape) || !shape->GetParent());
    };
    // A handler that closes the card's window ends the cut.
    while (GetDiagramCanvas() == canvas) {
        std::vector<CanvasObject*> picked;
        canvas->GetSelectedShapes(picked);
        picked.erase(std::remove_if(picked.begin(), picked.end(), [&](CanvasObject* shape) { return !taken(shape); }),
                     picked.end());
        if (picked.empty())
            break;
        for (CanvasObject* shape : picked) {
            // A shape no longer listed has been deleted: it is not touched.
            if (GetDiagramCanvas() != canvas || !canvas->FindShapeNode(shape) || !taken(shape))
                continue;
            shape->Select(FALSE);
            shape->Erase();
            DeleteImage(shape, 0);
            deleted = true;
        }
    }
    cutting = false;
    if (deleted)
        SetModified(1);
    Redraw();
}

int vkDiagramCard::Paste(vkDiagramClipboard& clipboard)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !clipboard.HasContentsOfType(GetDiagramType()))
        return 1;
    if (EmptyingOrSay("Paste"))
        return 0;
    ImageCopier(this, this, clipboard).Run(&clipboard.GetShapes());
    SetModified(1);
    canvas->Redraw();
    return 1;
}

int vkDiagramCard::CopyBitmapToClipboard()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    qzList* list = GetShapes();
    if (!list)
        return 0;
    std::vector<CanvasObject*> selected;
    GetSelectedShapes(selected);
    std::vector<CanvasObject*> picture, drawn;
    for (CanvasObject* shape : selected)
        if (!shape->GetParent() && !shape->IsKindOf(QZ_CLASSINFO(LabelObject))) {
            picture.push_back(shape);
            CollectTree(shape, drawn);
        }
    if (picture.empty())
        return 0;
    // Only the picture's shapes and their parts draw elsewhere for a while.
    auto pointAt = [&drawn](qzDC* context, Bool handles) {
        for (CanvasObject* shape : drawn) {
            shape->SetDC(context);
            shape->SetDrawHandles(handles);
        }
    };
    auto backToCanvas = [&]() {
        if (canvas && canvas->GetShapeList())
            pointAt(canvas->GetDC(), TRUE);
        else
            pointAt(nullptr, TRUE);
    };

    qzMetaFileDC recording;
    recording.SetUserScale(scale, scale);
    pointAt(&recording, FALSE);
    for (CanvasObject* shape : drawn)
        shape->Show(TRUE);
    for (CanvasObject* shape : picture)
        shape->Draw();
    backToCanvas();
    printWidth = recording.GetMaxX() - recording.GetMinX();
    printHeight = recording.GetMaxY() - recording.GetMinY();
    int width = (int)recording.GetMaxX() + 10;
    int height = (int)recording.GetMaxY() + 10;
    qzMetaFile* metafile = recording.Close();

    // The bitmap is made from the metafile only when a program reads it; a bitmap of this size
    // that cannot be had now is refused now, as when it was made at once.
    bool canHaveBitmap = false;
    if (width > 0 && height > 0) {
        qzBitmap probe(width, height, qzDisplayDepth());
        canHaveBitmap = probe.Ok();
    }
    if (!canHaveBitmap) {
        delete metafile;
        qzMessageBox(qzString("Sorry, could not allocate clipboard bitmap (%dx%d)", width, height),
                     "Clipboard copy problem", qzOK | qzCENTRE, nullptr);
        return 0;
    }
    if (qzOpenClipboard()) {
        qzEmptyClipboard();
        if (metafile)
            qzSetClipboardPicture(metafile, width, height);
        qzCloseClipboard();
    }
    delete metafile;
    return 1;
}

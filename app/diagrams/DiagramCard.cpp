#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/CardPrinting.h"
#include "app/diagrams/Containment.h"
#include "app/diagrams/ExpansionCard.h"
#include "app/diagrams/ImageEvents.h"

#include "app/cards/AppMessages.h"
#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/TypeRegistry.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/DiagramObject.h"
#include "app/diagrams/DiagramPalette.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzBitmap.h"
#include "scripthost/ScriptErrorStream.h"
#include "shapes/CanvasObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"
#include "controls/qzTextDialogs.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkDiagramCard, vkCard)

qzList PendingDeleteImages;

Bool IsImagePendingDelete(long imageId)
{
    for (qzNode* node = PendingDeleteImages.First(); node; node = node->Next())
        if ((long)(intptr_t)node->Data() == imageId)
            return TRUE;
    return FALSE;
}

void PushPending(long imageId) { PendingDeleteImages.Append((qzObject*)(intptr_t)imageId); }

void PopPending(long imageId)
{
    for (qzNode* node = PendingDeleteImages.Last(); node; node = node->Previous())
        if ((long)(intptr_t)node->Data() == imageId) {
            PendingDeleteImages.DeleteNode(node);
            return;
        }
}

namespace {

const char* const diagramItemType = "Diagram item";

CanvasObject* ShapeAt(qzNode* node) { return (CanvasObject*)node->Data(); }

}  // namespace

// Deleting every image of a large card waits on memory at nearly every step: a node image, its
// record, item, object and texts, the arcs it takes along with their lines, and the shapes at
// their far ends all lie apart, and a card of some thousands of nodes outgrows the caches. The
// deletion loads the shapes next in the list ahead of their turn, each step once the last is in:
// six places ahead the shape's fields, five ahead the heads of its lists, four ahead its record's
// object and item, its regions, the fields of its first lines and where a closed card keeps each
// of them, three ahead the object's lists, the regions' texts, the lines' records, points and ends
// and the list nodes a closed card keeps them in, two ahead what the lines' far ends and records
// name (the far end's record, the arc object and item, the first point), one ahead the arc's
// lists, the item's links, the far end's object and the points and texts themselves. Only shapes
// still listed are read, so everything reached from them is alive.
void vkDiagramCard::PrefetchDeletionAhead(qzNode* node)
{
    const int Depth = 6;
    qzNode* ahead[Depth];
    int count = 0;
    for (qzNode* next = node->Next(); next && count < Depth; next = next->Next())
        ahead[count++] = next;
    // A shown card's shapes find their list node themselves; a closed card's are looked up.
    const bool stored = !GetDiagramCanvas() && storedShapes && !storedNodesStale;
    const int fewLines = 4, fewRegions = 3;
    auto farEnd = [](LineObject* line, CanvasObject* shape) {
        return line->GetFrom() == shape ? line->GetTo() : line->GetFrom();
    };
    if (count >= 6) {
        ShapeAt(ahead[5])->PrefetchFields();
        __builtin_prefetch(ahead[5]->Next());
    }
    if (count >= 5) {
        ShapeAt(ahead[4])->PrefetchListHeads();
        if (stored)
            storedNodes.Prefetch(StoredNode{ShapeAt(ahead[4]), nullptr});
    }
    if (count >= 4) {
        CanvasObject* shape = ShapeAt(ahead[3]);
        if (vkImageRecord* record = (vkImageRecord*)shape->GetClientData()) {
            if (record->object)
                record->object->PrefetchFields();
            if (record->item)
                __builtin_prefetch(record->item);
        }
        int lines = 0;
        for (qzNode* l = shape->GetLines().First(); l && lines < fewLines; l = l->Next(), ++lines) {
            ((CanvasObject*)l->Data())->PrefetchFields();
            __builtin_prefetch(l->Next());
            if (stored)
                storedNodes.Prefetch(StoredNode{(CanvasObject*)l->Data(), nullptr});
        }
        int regions = 0;
        for (qzNode* r = shape->GetRegions().First(); r && regions < fewRegions; r = r->Next(), ++regions) {
            __builtin_prefetch(r->Data());
            __builtin_prefetch(r->Next());
        }
    }
    if (count >= 3) {
        CanvasObject* shape = ShapeAt(ahead[2]);
        if (vkImageRecord* record = (vkImageRecord*)shape->GetClientData()) {
            if (record->object)
                record->object->PrefetchListHeads();
            if (record->item && record->item->GetLinks())
                __builtin_prefetch(record->item->GetLinks());
        }
        int regions = 0;
        for (qzNode* r = shape->GetRegions().First(); r && regions < fewRegions; r = r->Next(), ++regions)
            if (qzNode* text = ((ObjectRegion*)r->Data())->GetFormattedText().First())
                __builtin_prefetch(text);
        int lines = 0;
        for (qzNode* l = shape->GetLines().First(); l && lines < fewLines; l = l->Next(), ++lines) {
            LineObject* line = (LineObject*)l->Data();
            line->PrefetchListHeads();
            line->PrefetchPointsAndEnds();
            if (CanvasObject* end = farEnd(line, shape))
                end->PrefetchListHeadFields();
            if (stored)
                if (StoredNode* entry = storedNodes.Find(StoredNode{line, nullptr}))
                    __builtin_prefetch(entry->node);
        }
    }
    if (count >= 2) {
        CanvasObject* shape = ShapeAt(ahead[1]);
        int regions = 0;
        for (qzNode* r = shape->GetRegions().First(); r && regions < fewRegions; r = r->Next(), ++regions)
            if (qzNode* text = ((ObjectRegion*)r->Data())->GetFormattedText().First()) {
                __builtin_prefetch(text->Data());
                __builtin_prefetch(text->Next());
            }
        if (vkImageRecord* record = (vkImageRecord*)shape->GetClientData())
            if (record->item && record->item->GetLinks() && record->item->GetLinks()->First())
                __builtin_prefetch(record->item->GetLinks()->First());
        int lines = 0;
        for (qzNode* l = shape->GetLines().First(); l && lines < fewLines; l = l->Next(), ++lines) {
            LineObject* line = (LineObject*)l->Data();
            if (vkImageRecord* record = (vkImageRecord*)line->GetClientData()) {
                if (record->object)
                    record->object->PrefetchFields();
                if (record->item)
                    __builtin_prefetch(record->item);
            }
            if (CanvasObject* end = farEnd(line, shape))
                end->PrefetchListHeads();
            if (qzList* points = line->GetLineControlPoints())
                if (points->First())
                    __builtin_prefetch(points->First());
            if (qzNode* region = line->GetRegions().First())
                __builtin_prefetch(region->Data());
        }
    }
    if (count >= 1) {
        CanvasObject* shape = ShapeAt(ahead[0]);
        int lines = 0;
        for (qzNode* l = shape->GetLines().First(); l && lines < fewLines; l = l->Next(), ++lines) {
            LineObject* line = (LineObject*)l->Data();
            if (vkImageRecord* record = (vkImageRecord*)line->GetClientData()) {
                if (record->object)
                    record->object->PrefetchListHeads();
                if (record->item && record->item->GetLinks())
                    __builtin_prefetch(record->item->GetLinks());
            }
            if (CanvasObject* end = farEnd(line, shape))
                if (vkImageRecord* record = (vkImageRecord*)end->GetClientData())
                    if (record->object)
                        record->object->PrefetchListHeads();
            if (qzList* points = line->GetLineControlPoints())
                for (qzNode* p = points->First(); p; p = p->Next())
                    __builtin_prefetch(p->Data());
            if (qzNode* region = line->GetRegions().First())
                if (qzNode* text = ((ObjectRegion*)region->Data())->GetFormattedText().First())
                    __builtin_prefetch(text);
        }
    }
}

// ---- The card ----

vkDiagramCard::vkDiagramCard()
    : showPalette(Preferences.showPaletteOnCreate), diagramTypeName(qzCopyString("Unknown"))
{
    kindCode = vkKIND_DIAGRAM_CARD;
    // Custom menu entries take ids from 300 on.
    menuIds = vkTypeMenuIds(0, -1, 300, 350, 1000);
    SetTitle("A diagram card");
}

vkDiagramCard::~vkDiagramCard()
{
    // A type may have gone before its cards (the definitions are cleared first on a reset).
    if (definition && GlobalDefinitionList.Member(definition))
        definition->openCards.DeleteObject(this);
    // Objects left (a card deleted without ConfirmDelete) go with it; their images go with the
    // stored shapes.
    while (qzNode* node = arcObjects.First())
        delete (vkArcObject*)node->Data();
    while (qzNode* node = nodeObjects.First())
        delete (vkNodeObject*)node->Data();
    if (storedShapes) {
        // A shape's parts are stored too and go with it: the top shapes are noted before any
        // goes, so that no part is read after its shape has taken it.
        std::vector<CanvasObject*> tops;
        for (qzNode* node = storedShapes->First(); node; node = node->Next())
            if (!ShapeAt(node)->GetParent())
                tops.push_back(ShapeAt(node));
        for (CanvasObject* shape : tops)
            delete shape;
        delete storedShapes;
    }
    delete[] diagramTypeName;
    delete[] printFile;
}

void vkDiagramCard::SetDiagramType(const char* name)
{
    delete[] diagramTypeName;
    diagramTypeName = qzCopyString(name ? name : "Unknown");
}

const char* vkDiagramCard::GetHandlerTypeName()
{
    if (definition && definition->GetName())
        return definition->GetName();
    return diagramTypeName;
}

void vkDiagramCard::SetModified(int flag)
{
    vkDiagramCard* root = FindRootCard();
    root->modified = flag;
}

vkDiagramCanvas* vkDiagramCard::GetDiagramCanvas() { return (vkDiagramCanvas*)GetCanvas(); }

int vkDiagramCard::OnCreate()
{
    std::string chosen;
    if (PendingDiagramType) {
        chosen = PendingDiagramType;
        SetPendingType(&PendingDiagramType, nullptr);
    } else {
        qzStringList* names = GlobalDefinitionList.GetNames(QZ_CLASSINFO(vkDiagramDefinition));
        int count = names ? names->Number() : 0;
        if (count == 1) {
            chosen = qzStringList::StringAt(names->First());
        } else if (count > 1) {
            char** choices = names->ListToArray(FALSE);
            const char* answer = qzGetSingleChoice("Select a diagram type", "Choice", count, choices, frame, -1, -1,
                                                   TRUE, 200, 150);
            if (answer)
                chosen = answer;
            delete[] choices;
        }
        delete names;
    }
    if (chosen.empty())
        return 0;
    SetDiagramType(chosen.c_str());
    SetTitle(qzString("Diagram card: %s", chosen.c_str()));
    definition = (vkDiagramDefinition*)GlobalDefinitionList.FindDefinition(chosen.c_str(),
                                                                            QZ_CLASSINFO(vkDiagramDefinition));
    if (!definition)
        return 0;
    if (!definition->showToolbar)
        showToolBar = 0;
    return 1;
}

qzWindow* vkDiagramCard::CreateCanvas(vkCardFrame* shownIn)
{
    long style = 0;  // the retained canvas preference has no window style here
    vkDiagramCanvas* canvas = new vkDiagramCanvas(shownIn, -1, -1, -1, -1, style);
    canvas->card = this;
    canvas->SetScrollbars(20, 20, 75, 75, 20, 20, 0, 0);
    if (qzCanvasDC* context = canvas->GetDC())
        context->SetUserScale(scale, scale);
    canvas->SetSnapToGrid(snapToGrid);
    canvas->SetGridSpacing(gridSpacing);
    canvas->Show(TRUE);
    if (HandCursor)
        canvas->SetCursor(HandCursor);
    if (definition && !definition->showToolbar)
        showToolBar = 0;
    return canvas;
}

qzIcon* vkDiagramCard::CreateIcon() { return new qzIcon("diagram", qzBITMAP_TYPE_ICO_RESOURCE | 1); }

// ---- Shape storage ----

qzList* vkDiagramCard::GetShapes()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (canvas && canvas->GetShapeList())
        return canvas->GetShapeList();
    return storedShapes;
}

void vkDiagramCard::DetachShapes()
{
    DeselectAll();
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas)
        return;
    qzList* stored = storedShapes;
    storedShapes = canvas->TakeShapes();
    storedNodesStale = false;
    takenAt = nullptr;
    storedNodes.Clear();
    storedNodes.Reserve((size_t)storedShapes->Number());
    for (qzNode* node = storedShapes->First(); node; node = node->Next())
        storedNodes.Add(StoredNode{ShapeAt(node), node});
    if (stored) {
        // Shapes stored meanwhile (none normally) keep their place after the canvas's.
        for (qzNode* node = stored->First(); node; node = node->Next())
            StoreShape(ShapeAt(node));
        delete stored;
    }
    for (qzNode* node = storedShapes->First(); node; node = node->Next()) {
        ShapeAt(node)->SetCanvas(nullptr);
        ShapeAt(node)->SetDC(nullptr);
    }
}

void vkDiagramCard::AttachShapes()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas)
        return;
    if (storedShapes) {
        canvas->PutShapes(storedShapes);
        storedShapes = nullptr;
        storedNodesStale = false;
        takenAt = nullptr;
        storedNodes.Clear();
    } else {
        canvas->PutShapes(canvas->TakeShapes());
    }
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next()) {
        ShapeAt(node)->SetCanvas(canvas);
        ShapeAt(node)->SetDC(canvas->GetDC());
        ShapeAt(node)->Show(TRUE);
    }
}

void vkDiagramCard::FreshenStoredNodes()
{
    if (!storedNodesStale)
        return;
    storedNodesStale = false;
    takenAt = nullptr;
    storedNodes.Clear();
    if (!storedShapes)
        return;
    storedNodes.Reserve((size_t)storedShapes->Number());
    for (qzNode* node = storedShapes->First(); node; node = node->Next())
        storedNodes.Add(StoredNode{ShapeAt(node), node});
}

void vkDiagramCard::StoreShape(CanvasObject* shape)
{
    FreshenStoredNodes();
    if (!storedShapes)
        storedShapes = new qzList;
    bool added = false;
    StoredNode* entry = storedNodes.Add(StoredNode{shape, nullptr}, &added);
    // Without room in the table the shape is still stored (and searched for when it goes).
    if (added || (!entry && !storedShapes->Member(shape))) {
        qzNode* node = storedShapes->Append(shape);
        if (entry)
            entry->node = node;
    }
}

void vkDiagramCard::AddShape(CanvasObject* shape)
{
    if (vkDiagramCanvas* canvas = GetDiagramCanvas()) {
        shape->AddToCanvas(canvas);
        return;
    }
    StoreShape(shape);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        AddShape(ShapeAt(node));
}

void vkDiagramCard::RemoveShape(CanvasObject* shape)
{
    if (vkDiagramCanvas* canvas = GetDiagramCanvas()) {
        shape->RemoveFromCanvas(canvas);
        return;
    }
    if (storedNodesStale && takenAt && takenAt->Data() == (qzObject*)shape) {
        storedShapes->DeleteNode(takenAt);
        takenAt = nullptr;
    } else {
        FreshenStoredNodes();
        if (StoredNode* entry = storedNodes.Find(StoredNode{shape, nullptr})) {
            storedShapes->DeleteNode(entry->node);
            storedNodes.Remove(entry);
        } else if (storedShapes) {
            storedShapes->DeleteObject(shape);
        }
    }
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        RemoveShape(ShapeAt(node));
}

// ---- Opening and closing ----

int vkDiagramCard::LoadFile(int iconic)
{
    if (storedShapes)
        AttachShapes();
    else if (fileName)
        LoadDiagram();
    if (definition && !definition->openCards.Member(this))
        definition->openCards.Append(this);
    if (showPalette && definition && definition->showPalette && !iconic)
        ShowPalette(TRUE);
    return 1;
}

int vkDiagramCard::CloseFile()
{
    DetachShapes();
    if (vkDiagramCanvas* canvas = GetDiagramCanvas())
        canvas->card = nullptr;
    if (definition) {
        definition->openCards.DeleteObject(this);
        if (definition->openCards.Number() == 0)
            ShowPalette(FALSE);
    }
    return 1;
}

void vkDiagramCard::Redraw()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (canvas && !canvas->GetQuickEditMode())
        canvas->Redraw();
}

void vkDiagramCard::SelectAll()
{
    SetStatusText("");
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas)
        return;
    // The shapes there when it began: a handler pasting at each selection would add shapes for
    // it to select without end. Held: a handler deleting the card would free the list under it.
    vkCardBusy hold(this, &vkCard::held);
    int left = canvas->GetShapeList()->Number();
    for (qzNode* node = canvas->GetShapeList()->First(); node && left-- > 0; node = node->Next()) {
        CanvasObject* shape = ShapeAt(node);
        if (shape->GetClientData() && !shape->GetParent() && shape->IsShown())
            shape->Select(TRUE);
    }
    Redraw();
}

void vkDiagramCard::DeselectAll()
{
    SetStatusText("");
    if (DeselectImages())
        Redraw();
}

bool vkDiagramCard::DeselectImages()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas)
        return false;
    // Held: a handler deleting the card at a deselection would free the canvas under the walk.
    vkCardBusy hold(this, &vkCard::held);
    bool any = false;
    std::vector<CanvasObject*> selected;
    canvas->GetSelectedShapes(selected);
    for (CanvasObject* shape : selected) {
        // Deselecting one image may deselect or delete another (its parts, a handler's doing).
        if (canvas->FindShapeNode(shape) && shape->Selected() && shape->GetClientData()) {
            shape->Select(FALSE);
            any = true;
        }
    }
    return any;
}

void vkDiagramCard::GotoItem(vkItem* item, int iconic)
{
    vkCard::GotoItem(item, iconic);
    // The frame stands where it shows now: a palette not yet placed goes beside it.
    PlacePaletteBesideFrame();
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!item || !canvas || !item->HasType(diagramItemType))
        return;
    CanvasObject* image = ((vkDiagramItem*)item)->GetImage();
    if (!image)
        return;
    float w = 0, h = 0;
    image->GetBoundingBoxMax(&w, &h);
    qzCanvasDC* context = canvas->GetDC();
    if (context) {
        int dx = context->LogicalToDeviceX(image->GetX() - w / 2);
        int dy = context->LogicalToDeviceY(image->GetY() - h / 2);
        canvas->Scroll(dx / 20, dy / 20);
    }
    image->Flash();
}

vkItem* vkDiagramCard::FindItemById(long itemId)
{
    for (qzNode* node = items->First(); node; node = node->Next())
        if (((vkItem*)node->Data())->GetId() == itemId)
            return (vkItem*)node->Data();
    return nullptr;
}

void vkDiagramCard::GetSelectedShapes(std::vector<CanvasObject*>& selected)
{
    selected.clear();
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    qzList* shapes = GetShapes();
    if (canvas && canvas->GetShapeList() == shapes) {
        canvas->GetSelectedShapes(selected);
        return;
    }
    for (qzNode* node = shapes ? shapes->First() : nullptr; node; node = node->Next())
        if (ShapeAt(node)->Selected())
            selected.push_back(ShapeAt(node));
}

vkItem* vkDiagramCard::GetFirstSelectedItem()
{
    std::vector<CanvasObject*> selected;
    GetSelectedShapes(selected);
    for (CanvasObject* shape : selected) {
        vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
        if (record && !shape->GetParent() && shape->Selected() && record->item)
            return record->item;
    }
    return nullptr;
}

vkDiagramObject* vkDiagramCard::FindObject(long objectId)
{
    for (qzNode* node = nodeObjects.First(); node; node = node->Next())
        if (((vkDiagramObject*)node->Data())->GetId() == objectId)
            return (vkDiagramObject*)node->Data();
    for (qzNode* node = arcObjects.First(); node; node = node->Next())
        if (((vkDiagramObject*)node->Data())->GetId() == objectId)
            return (vkDiagramObject*)node->Data();
    return nullptr;
}

// ---- Images ----

void vkDiagramCard::RegisterNodeImage(CanvasObject* shape)
{
    int kind = 0;
    if (!FindIndexObject((int32_t)id, (int32_t)shape->GetId(), &kind) || kind != vkKIND_NODE_IMAGE)
        AddIndexObject((int32_t)id, (int32_t)shape->GetId(), shape, vkKIND_NODE_IMAGE);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        RegisterNodeImage(ShapeAt(node));
}

bool vkDiagramCard::HoldsImage(long imageId, const CanvasObject* shape) const
{
    return FindIndexObject((int32_t)id, (int32_t)imageId) == shape;
}

void vkDiagramCard::UnregisterNodeImage(CanvasObject* shape)
{
    RemoveIndexObjectOf((int32_t)id, (int32_t)shape->GetId(), shape);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        UnregisterNodeImage(ShapeAt(node));
}

CanvasObject* vkDiagramCard::CreateNodeImage(const char* nodeTypeName)
{
    if (!definition || !definition->FindNodeDefinition(nodeTypeName) || !GetCanvas())
        return nullptr;
    if (EmptyingOrSay("CreateNodeImage"))
        return nullptr;
    vkNodeObject* object = new vkNodeObject(definition, nodeTypeName, this);
    object->SetId(qzNewId());
    vkDiagramObjectWatch watch(object);
    CanvasObject* image = object->CreateImage(this, nullptr);
    if (!image) {
        // Nothing shows the new object: it goes again (a vetoed image's deletion took it already).
        if (!watch.Gone() && object->IsListedIn(FindRootCard()->nodeObjects))
            delete object;
        return nullptr;
    }
    CreateContainerRegions(image);
    SetModified(1);
    return image;
}

int vkDiagramCard::CreateContainerRegions(CanvasObject* shape)
{
    if (shape->IsKindOf(QZ_CLASSINFO(CompositeObject))) {
        CompositeObject* composite = (CompositeObject*)shape;
        for (qzNode* node = composite->GetDivisions().First(); node; node = node->Next()) {
            CanvasObject* division = ShapeAt(node);
            vkImageRecord* record = (vkImageRecord*)division->GetClientData();
            if (!record || !record->object)
                AdoptContainerRegion(division);
        }
    }
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        CreateContainerRegions(ShapeAt(node));
    return 1;
}

vkNodeObject* vkDiagramCard::AdoptContainerRegion(CanvasObject* division)
{
    vkNodeObject* region = new vkNodeObject(definition, ContainerRegionName, this);
    region->SetId(qzNewId());
    vkImageRecord* record = (vkImageRecord*)division->GetClientData();
    if (!record) {
        record = new vkImageRecord(vkIMAGE_NODE, division, nullptr);
        division->SetClientData(record);
    }
    record->object = region;
    record->card = this;
    region->GetImages().Append(division);
    region->CreateImage(this, division);
    return region;
}

void vkDiagramCard::DeleteImage(CanvasObject* shape, int force)
{
    if (!shape || shape->IsKindOf(QZ_CLASSINFO(DivisionObject)))
        return;
    vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
    // Asked again by a handler its deletion raised: the deletion under way finishes it (a second
    // one would free what the first still reads).
    if (!record || DeletionUnderWay(shape))
        return;
    // The whole tree is checked before anything goes: a container deleted around an image it
    // must keep would take that image's shape along and leave its item pointing at it.
    std::string refusal;
    if (!force && !CheckImageDeletable(shape, &refusal)) {
        qzMessageBox(refusal.c_str(), "Warning", qzOK, DialogParent());
        return;
    }
    long imageId = shape->GetId();
    if (record->kind == vkIMAGE_NODE) {
        vkNodeObject* object = (vkNodeObject*)record->object;
        PushPending(imageId);
        RaiseImageNotice(this, "DeleteNodeImagePre", imageId, typeName ? typeName : "Diagram card");
        if (shape->IsKindOf(QZ_CLASSINFO(CompositeObject))) {
            std::vector<CanvasObject*> divisions;
            for (qzNode* node = ((CompositeObject*)shape)->GetDivisions().First(); node; node = node->Next())
                divisions.push_back(ShapeAt(node));
            for (CanvasObject* division : divisions) {
                PushPending(division->GetId());
                // The images the region holds (the list changes as they go).
                // The check above covered them (or the deletion is forced): none is asked about.
                while (division->GetChildren().Number() > 0) {
                    CanvasObject* child = ShapeAt(division->GetChildren().First());
                    int before = division->GetChildren().Number();
                    DeleteImage(child, 1);
                    if (division->GetChildren().Number() == before)
                        break;  // a shape that is no image goes with the container
                }
                vkImageRecord* divisionRecord = (vkImageRecord*)division->GetClientData();
                if (divisionRecord && divisionRecord->object) {
                    vkNodeObject* region = (vkNodeObject*)divisionRecord->object;
                    region->DeleteArcsTo(division);
                    divisionRecord->object = nullptr;
                    region->ForgetImage(division);
                    delete region;
                }
                PopPending(division->GetId());
            }
        }
        if (object) {
            object->DeleteArcsTo(shape);
            object->DeleteImage(shape);
        }
        PopPending(imageId);
        if (object && object->GetImages().Number() == 0)
            delete object;
        return;
    }
    if (record->kind == vkIMAGE_JUNCTION) {
        // A junction goes with the last of its lines; one that no line meets (a damaged file may
        // hold one) goes at once.
        if (shape->GetLines().Number() == 0) {
            DeleteLoneJunction(record->card ? record->card : this, shape);
            return;
        }
        PushPending(imageId);
        std::vector<CanvasObject*> lines;
        for (qzNode* node = shape->GetLines().First(); node; node = node->Next()) {
            LineObject* line = (LineObject*)node->Data();
            if (line->GetFrom() == shape)
                lines.push_back(line);
        }
        for (CanvasObject* line : lines)
            DeleteImage(line, 0);
        PopPending(imageId);
        return;
    }
    if (record->kind == vkIMAGE_ARC) {
        vkArcObject* object = (vkArcObject*)record->object;
        if (!object)
            return;
        // A trunk's object goes with the junction's fold, inside the call.
        vkDiagramObjectWatch watch(object);
        object->DeleteImage((LineObject*)shape);
        if (!watch.Gone() && object->IsListedIn(FindRootCard()->arcObjects) && object->GetImages().Number() == 0) {
            object->RemoveAllConnections();
            delete object;
        }
    }
}

bool vkDiagramCard::DeletionUnderWay(CanvasObject* shape)
{
    if (PendingDeleteImages.Number() == 0)
        return false;
    if (IsImagePendingDelete(shape->GetId()))
        return true;
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next())
        if (IsImagePendingDelete(ShapeAt(node)->GetId()))
            return true;
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        if (DeletionUnderWay(ShapeAt(node)))
            return true;
    return false;
}

bool vkDiagramCard::ImageDeletionsHeard()
{
    for (const char* event :
         {"DeleteNodeImagePre", "DeleteNodeImage", "DeleteNodeImagePost", "DeleteArcImage", "DeleteArcImagePost"})
        if (HasScriptHandler(GetHandlerTypeName(), event))
            return true;
    return false;
}

namespace {

// A line of the card between two nodes, held by nothing but its arc object: deleting it takes
// nothing else along (a junction's lines fold, an item's links reach other cards).
LineObject* LineBetweenNodes(vkDiagramCard* card, CanvasObject* shape)
{
    vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
    if (!record || record->kind != vkIMAGE_ARC || !record->object || record->card != card || shape->GetParent())
        return nullptr;
    LineObject* line = (LineObject*)shape;
    if (!line->GetFrom() || !line->GetTo() || IsJunctionImage(line->GetFrom()) || IsJunctionImage(line->GetTo()))
        return nullptr;
    if (record->item && record->item->GetLinks() && record->item->GetLinks()->First())
        return nullptr;
    return line;
}

}  // namespace

// A node deleted first takes its lines along, and they lie all over the card: on a card of some
// thousands of nodes each is a wait on memory, with its arc object, item and far end. The lines
// deleted first, in the list's order, are read in the order they were made, and then each node
// goes alone. Only the ends are read out of order: four lines ahead their fields are loaded, two
// ahead what those name (their records and lists) and the arc object's lists.
void vkDiagramCard::DeleteLinesBetweenNodes(qzList* list)
{
    auto lineAt = [](qzNode* node) -> LineObject* {
        vkImageRecord* record = (vkImageRecord*)ShapeAt(node)->GetClientData();
        return record && record->kind == vkIMAGE_ARC ? (LineObject*)ShapeAt(node) : nullptr;
    };
    auto after = [](qzNode* node, int steps) {
        while (node && steps-- > 0)
            node = node->Next();
        return node;
    };
    qzNode* four = after(list->First(), 4);
    qzNode* two = after(list->First(), 2);
    for (qzNode* node = list->First(); node;) {
        if (four) {
            if (LineObject* line = lineAt(four))
                for (CanvasObject* end : {line->GetFrom(), line->GetTo()})
                    if (end)
                        end->PrefetchListHeadFields();
            four = four->Next();
        }
        if (two) {
            if (LineObject* line = lineAt(two)) {
                for (CanvasObject* end : {line->GetFrom(), line->GetTo()})
                    if (end)
                        end->PrefetchListHeads();
                if (vkDiagramObject* object = ((vkImageRecord*)line->GetClientData())->object)
                    object->PrefetchListHeads();
            }
            two = two->Next();
        }
        // Nothing but the line leaves the list: the nodes after it stay.
        qzNode* next = node->Next();
        if (LineObject* line = LineBetweenNodes(this, ShapeAt(node))) {
            takenAt = node;
            DeleteImage(line, 1);
            takenAt = nullptr;
        }
        node = next;
    }
}

// A closed root card whose shapes are all plain node images and lines between them, each the one
// image of an object of the card's lists, takes nothing of another card or object along: the
// images and objects can go as they come, without taking each line off its ends and each arc off
// its nodes. The shapes' own lists name only shapes stored here, and the shapes are as many as
// the objects listed: none of them is left on another card or shape to point at what goes (an
// arc joins the objects of its line's ends, all of them here).
bool vkDiagramCard::SweepableWhole()
{
    if (GetDiagramCanvas() || !storedShapes || FindRootCard() != this || PendingDeleteImages.Number() > 0)
        return false;
    FreshenStoredNodes();
    // Each shape in the table once and listed once (the table keeps one node a shape).
    if (storedNodes.Count() != (size_t)storedShapes->Number())
        return false;
    auto stored = [this](CanvasObject* shape) {
        return !shape || storedNodes.Find(StoredNode{shape, nullptr}) != nullptr;
    };
    size_t shapes = 0;
    for (qzNode* node = storedShapes->First(); node; node = node->Next(), ++shapes) {
        CanvasObject* shape = ShapeAt(node);
        vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
        vkDiagramObject* object = record ? record->object : nullptr;
        if (!object || record->card != this || object->GetCard() != this || shape->GetParent() ||
            shape->GetChildren().First())
            return false;
        qzNode* image = object->GetImages().First();
        if (!image || image != object->GetImages().Last() || image->Data() != (qzObject*)shape)
            return false;
        if (record->kind == vkIMAGE_NODE) {
            if (object->GetKind() != vkKIND_DIAGRAM_NODE || shape->IsKindOf(QZ_CLASSINFO(CompositeObject)))
                return false;
        } else if (record->kind == vkIMAGE_ARC) {
            LineObject* line = (LineObject*)shape;
            if (object->GetKind() != vkKIND_DIAGRAM_ARC || !stored(line->GetFrom()) || !stored(line->GetTo()))
                return false;
        } else {
            return false;
        }
        for (qzNode* l = shape->GetLines().First(); l; l = l->Next())
            if (!stored(ShapeAt(l)))
                return false;
    }
    return shapes == (size_t)nodeObjects.Number() + (size_t)arcObjects.Number();
}

bool vkDiagramCard::SweepAllImages()
{
    if (!SweepableWhole())
        return false;
    storedNodes.Clear();
    while (qzNode* node = storedShapes->First()) {
        CanvasObject* shape = ShapeAt(node);
        storedShapes->DeleteNode(node);
        DeleteImageWithCard(this, shape);
    }
    return true;
}

int vkDiagramCard::DeleteAllImages()
{
    DeselectAll();
    ++emptying;
    // The images' entries in the index go together at the end.
    BeginIndexRemovals();
    const bool heard = ImageDeletionsHeard();
    if (!heard)
        SweepAllImages();
    qzList* list = GetShapes();
    storedNodesStale = list && list == storedShapes;
    if (list && !heard)
        DeleteLinesBetweenNodes(list);
    // A shape that a deletion leaves in the list is not tried again, so the loop ends; the scan
    // goes on from where the last shape was taken rather than from the head each time. A shape
    // taken off from the walk's node (a closed card's, while the table is not kept) has left the
    // list for good, and only the others are noted: a large card's shapes each cost a miss of
    // the cache in the set.
    vkAddressSet tried;
    bool anyTried = false;
    if (list && !storedNodesStale)
        tried.Reserve((size_t)list->Number());
    bool progressed = true;
    while (list && progressed) {
        progressed = false;
        for (qzNode* node = list->First(); node; node = node->Next()) {
            CanvasObject* shape = ShapeAt(node);
            vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
            if (!record || !(IsNodeImage(shape) || !shape->GetParent()))
                continue;
            const bool walking = storedNodesStale;
            // Without room to note it, a shape is passed over: the loop still ends.
            if (walking ? anyTried && tried.Has(shape) : !tried.Insert(shape))
                continue;
            anyTried = anyTried || !walking;
            PrefetchDeletionAhead(node);
            takenAt = node;
            DeleteImage(shape, 1);
            const bool gone = walking && storedNodesStale && !takenAt;
            takenAt = nullptr;
            if (walking && !gone) {
                // Without room to note a shape that may still be listed, the loop ends here.
                if (!tried.Insert(shape))
                    break;
                anyTried = true;
            }
            progressed = true;
            break;
        }
        list = GetShapes();
    }
    --emptying;
    FreshenStoredNodes();
    EndIndexRemovals();
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas)
        return 0;
    if (canvas->GetDC())
        canvas->GetDC()->Clear();
    return 1;
}

bool vkDiagramCard::EmptyingOrSay(const char* function)
{
    if (emptying <= 0)
        return false;
    scriptErrorStream << qzString("Error in %s: the images of card %ld are all being deleted; try again once it is "
                                  "done\n",
                                  function, id)
                             .Chars();
    return true;
}

// ---- Deleting and saving ----

int vkDiagramCard::SaveIfModified(int saveWithoutAsking)
{
    if (saveMode == 2 || !modified)
        return 1;
    Display(nullptr, 0, -1, -1, -1, -1, nullptr);
    if (fileName && saveMode == 1)
        return SaveDiagram(fileName) || lastSaveVetoed ? 1 : 0;
    vkCardEdits edits{[this] { return modified != 0; },
                      [this]() -> int {
                          if (!fileName && !ChooseFile("Select a diagram card filename to save to", "dia", "*.dia",
                                                       TRUE, TRUE))
                              return 0;
                          return SaveDiagram(fileName) || lastSaveVetoed ? 1 : 0;
                      },
                      [] {}};
    return AskAndSaveEdits(this, edits, "Save diagram edits (Yes), discard edits (No)?", "Diagram card",
                           saveWithoutAsking);
}

void vkDiagramCard::FilterArcTypes(qzStringList* list, const char* fromNodeType, const char* toNodeType)
{
    qzNode* node = list ? list->First() : nullptr;
    while (node) {
        qzNode* next = node->Next();
        vkArcDefinition* arcType = definition ? definition->FindArcDefinition(qzStringList::StringAt(node)) : nullptr;
        if (!arcType || !arcType->CanConnect(fromNodeType, toNodeType)) {
            delete[] qzStringList::StringAt(node);
            list->DeleteNode(node);
        }
        node = next;
    }
}

void vkDiagramCard::FormatArcLabels()
{
    for (qzNode* node = FindRootCard()->arcObjects.First(); node; node = node->Next())
        ((vkDiagramObject*)node->Data())->FormatText(1);
}

void vkDiagramCard::ClearArcLabels()
{
    for (qzNode* node = FindRootCard()->arcObjects.First(); node; node = node->Next())
        ((vkDiagramObject*)node->Data())->ClearImageTexts();
}

// ---- Index clause ----

void vkDiagramCard::WritePrologAttributes(PrologTerm* clause)
{
    vkCard::WritePrologAttributes(clause);
    clause->AddAttributeValueString("diagram_type", diagramTypeName);
}

void vkDiagramCard::ReadPrologAttributes(PrologTerm* clause)
{
    vkCard::ReadPrologAttributes(clause);
    char* type = nullptr;
    clause->GetAttributeValue("diagram_type", type);
    if (type) {
        SetDiagramType(type);
        delete[] type;
    }
    definition = (vkDiagramDefinition*)GlobalDefinitionList.FindDefinition(diagramTypeName,
                                                                            QZ_CLASSINFO(vkDiagramDefinition));
    if (!definition)
        ReportError(qzString("Sorry, cannot find definition for %s!", diagramTypeName));
}

// ---- Start-up ----

void InstallDiagramCards()
{
    InstallDiagramObjectLinks();
    // A division split off on a card is a region of its own, with its object. A container still
    // being made (its node object not yet set) gets its regions once its own image is made and
    // numbered (CreateContainerRegions).
    DiagramObjectLinks.adoptContainerRegion = [](vkCard* card, CanvasObject* composite, CanvasObject* division) {
        vkImageRecord* record = (vkImageRecord*)composite->GetClientData();
        if (!card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)) || !record || !record->object)
            return;
        vkDiagramCard* diagram = (vkDiagramCard*)card;
        diagram->AdoptContainerRegion(division);
        // The composite holds the division: it is no top-level shape of the canvas.
        if (vkDiagramCanvas* canvas = diagram->GetDiagramCanvas())
            division->RemoveFromCanvas(canvas);
        division->Show(FALSE);
    };
    InstallExpansionCards();
    UpperLayers.loadDiagramIntoCard = [](vkCard* card, int replace) {
        if (!card || !card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)))
            return;
        vkDiagramCard* diagram = (vkDiagramCard*)card;
        if (replace)
            diagram->ReplaceDiagram();
        else
            diagram->LoadDiagram();
    };
    InstallImageRecordEvents();
    InstallDiagramEditing();
    InstallDiagramPalette();
    InstallNodeAnnotations();
    InstallCardPrinting();
    KindMakers.diagramCard = [](const char* type) -> qzObject* {
        vkDiagramCard* card = new vkDiagramCard;
        card->SetTypeName(type);
        return card;
    };
    KindMakers.diagramItem = [](const char* type) -> qzObject* {
        vkDiagramItem* item = new vkDiagramItem;
        // The maker is asked for its own type: its shared name is found once, where a lookup
        // among the shared texts for every item of a loaded file cost more than making it.
        static const char* const ownType = qzSharedText("Diagram item");
        if (type && qzSameText(type, ownType))
            item->typeName = ownType;
        else
            item->SetTypeName(type);
        return item;
    };
    ArcCardLinks.annotationEventsSuppressed = [](vkCard* card) -> int {
        return card && card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)) ? ((vkDiagramCard*)card)->annotationEventsSuppressed
                                                                  : 0;
    };
    ArcCardLinks.setItemImage = [](vkItem* item, CanvasObject* shape) {
        if (item && item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)))
            ((vkDiagramItem*)item)->SetImage(shape);
    };
    ArcCardLinks.registerNodeImage = [](vkCard* card, CanvasObject* shape) {
        if (card && card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)))
            ((vkDiagramCard*)card)->RegisterNodeImage(shape);
        else if (card)
            AddIndexObject((int32_t)card->GetId(), (int32_t)shape->GetId(), shape, vkKIND_NODE_IMAGE);
    };
}

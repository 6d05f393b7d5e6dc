// Automatic layout of a diagram card's node images: as a tree grown from one node ("Format Tree")
// or as a layered graph of every connected node ("Format Graph"). The shape library places the
// nodes; the two subclasses here show it the card's images and keep the places it computes, and
// then every image laid out moves there once, its lines following, and the card is drawn once.
//
// Both layouts name nodes by long ids. A shape's address does not fit a long on 64-bit Windows,
// so each run numbers the shapes it meets from 0 and keeps the numbering beside the layout.
#include "app/diagrams/DiagramLayout.h"

#include "app/cards/EventHandlers.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/Junctions.h"
#include "shapes/CanvasObject.h"
#include "shapes/LineObject.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace {

CanvasObject* ShapeAt(qzNode* node) { return (CanvasObject*)node->Data(); }

}  // namespace

CanvasObject* EnclosingNodeImage(CanvasObject* shape)
{
    while (shape && shape->GetParent() && !IsNodeImage(shape))
        shape = shape->GetParent();
    return shape;
}

// ---- Numbers for pointers ----

size_t vkPointerNumbers::SlotOf(const void* key) const
{
    // Fibonacci hashing of the address without its alignment bits; the table's size is a power of 2.
    const uint64_t h = (uint64_t)((uintptr_t)key >> 3) * 0x9E3779B97F4A7C15ull;
    return (size_t)(h >> 32) & (slots.size() - 1);
}

long vkPointerNumbers::Find(const void* key) const
{
    if (slots.empty())
        return -1;
    for (size_t i = SlotOf(key);; i = (i + 1) & (slots.size() - 1)) {
        if (slots[i].key == key)
            return slots[i].number;
        if (!slots[i].key)
            return -1;
    }
}

void vkPointerNumbers::Reserve(size_t count)
{
    size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    if (size <= slots.size())
        return;
    std::vector<Slot> old;
    old.swap(slots);
    slots.assign(size, Slot{nullptr, -1});
    used = 0;
    for (const Slot& slot : old)
        if (slot.key)
            Insert(slot.key, slot.number);
}

bool vkPointerNumbers::Insert(const void* key, long number)
{
    if (!key)
        return false;
    // At most half full, so that every probe ends soon at an empty slot.
    if (2 * (used + 1) > slots.size())
        Reserve(used + 1);
    size_t i = SlotOf(key);
    for (; slots[i].key; i = (i + 1) & (slots.size() - 1))
        if (slots[i].key == key)
            return false;
    slots[i] = Slot{key, number};
    ++used;
    return true;
}

void AttachedLines(CanvasObject* shape, std::vector<LineObject*>& lines, vkPointerNumbers& seen)
{
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next())
        if (seen.Insert(node->Data(), 0))
            lines.push_back((LineObject*)node->Data());
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        AttachedLines(ShapeAt(node), lines, seen);
}

// ---- Numbering of shapes ----

long vkLayoutShapes::IdOf(CanvasObject* shape)
{
    long id = ids.Find(shape);
    if (id >= 0)
        return id;
    id = (long)shapes.size();
    shapes.push_back(shape);
    ids.Insert(shape, id);
    float w = 0, h = 0;
    shape->GetBoundingBoxMax(&w, &h);
    xs.push_back(shape->GetX());
    ys.push_back(shape->GetY());
    halfWidths.push_back(w / 2);
    halfHeights.push_back(h / 2);
    auto* record = (vkImageRecord*)shape->GetClientData();
    if (record && record->kind == vkIMAGE_JUNCTION)
        junctions.push_back(shape);
    return id;
}

void vkLayoutShapes::Reserve(size_t count)
{
    ids.Reserve(count);
    shapes.reserve(count);
    for (std::vector<float>* values : {&xs, &ys, &halfWidths, &halfHeights})
        values->reserve(count);
}

CanvasObject* vkLayoutShapes::ShapeOf(long id) const { return Known(id) ? shapes[(size_t)id] : nullptr; }

void vkLayoutShapes::LargestHalves(float* halfWidth, float* halfHeight) const
{
    *halfWidth = 0;
    *halfHeight = 0;
    for (size_t i = 0; i < shapes.size(); i++) {
        *halfWidth = std::max(*halfWidth, halfWidths[i]);
        *halfHeight = std::max(*halfHeight, halfHeights[i]);
    }
}

void vkLayoutShapes::Place()
{
    if (shapes.empty())
        return;
    float left = xs[0] - halfWidths[0], top = ys[0] - halfHeights[0];
    for (size_t i = 1; i < shapes.size(); i++) {
        left = std::min(left, xs[i] - halfWidths[i]);
        top = std::min(top, ys[i] - halfHeights[i]);
    }
    const float dx = left < 0 ? -left : 0, dy = top < 0 ? -top : 0;
    for (size_t i = 0; i < shapes.size(); i++) {
        CanvasObject::PrefetchAhead(shapes.data(), shapes.size(), i);
        shapes[i]->Move(xs[i] + dx, ys[i] + dy, FALSE);
    }
}

// ---- Tree layout ----

vkDiagramTreeLayout::vkDiagramTreeLayout() : qzTreeLayout(nullptr) {}

void vkDiagramTreeLayout::Reset()
{
    entries.clear();
    entryOfChild.clear();
    childrenOf.clear();
    visited.clear();
}

void vkDiagramTreeLayout::Enter(long parent, long child)
{
    entryOfChild[child] = entries.size();
    entries.push_back({parent, child});
    childrenOf[parent].push_back(child);
}

void vkDiagramTreeLayout::GetChildren(long node, qzList& list)
{
    auto found = childrenOf.find(node);
    if (found == childrenOf.end())
        return;
    for (long child : found->second)
        list.Append((intptr_t)child, nullptr);
}

long vkDiagramTreeLayout::GetNextNode(long node)
{
    auto found = entryOfChild.find(node);
    if (found == entryOfChild.end() || found->second + 1 >= entries.size())
        return -1;
    return entries[found->second + 1].child;
}

long vkDiagramTreeLayout::GetNodeParent(long node)
{
    auto found = entryOfChild.find(node);
    return found == entryOfChild.end() ? -1 : entries[found->second].parent;
}

// The tree layout speaks of top-left corners.
float vkDiagramTreeLayout::GetNodeX(long node) { return numbering.CentreX(node) - numbering.HalfWidth(node); }

float vkDiagramTreeLayout::GetNodeY(long node) { return numbering.CentreY(node) - numbering.HalfHeight(node); }

void vkDiagramTreeLayout::SetNodeX(long node, float x) { numbering.SetCentreX(node, x + numbering.HalfWidth(node)); }

void vkDiagramTreeLayout::SetNodeY(long node, float y) { numbering.SetCentreY(node, y + numbering.HalfHeight(node)); }

void vkDiagramTreeLayout::GetNodeSize(long node, float* width, float* height)
{
    if (numbering.ShapeOf(node)) {
        *width = 2 * numbering.HalfWidth(node);
        *height = 2 * numbering.HalfHeight(node);
    }
}

// ---- Graph layout ----

vkDiagramGraphLayout::vkDiagramGraphLayout() : qzGraphLayout(nullptr) {}

float vkDiagramGraphLayout::GetNodeX(long id) { return numbering.CentreX(id); }

float vkDiagramGraphLayout::GetNodeY(long id) { return numbering.CentreY(id); }

void vkDiagramGraphLayout::SetNodeX(long id, float x) { numbering.SetCentreX(id, x); }

void vkDiagramGraphLayout::SetNodeY(long id, float y) { numbering.SetCentreY(id, y); }

void vkDiagramGraphLayout::GetNodeSize(long id, float* width, float* height)
{
    if (numbering.ShapeOf(id)) {
        *width = 2 * numbering.HalfWidth(id);
        *height = 2 * numbering.HalfHeight(id);
    }
}

// ---- The card's operations ----

namespace {

// The tree layout that runs; BuildLayoutTree fills its parent map.
vkDiagramTreeLayout* runningTree = nullptr;

bool IsLaidOut(CanvasObject* shape)
{
    return shape->GetClientData() && (IsNodeImage(shape) || !shape->GetParent());
}

// The lines found at laid-out shapes: those of the shapes marked found, gathered as the layout
// was read, and those of the others, gathered when the shapes are placed.
struct FoundLines {
    std::vector<LineObject*> lines;
    vkPointerNumbers seen;
    std::vector<char> found;  // by shape id
};

// Each laid-out image moved once to its place, its lines following, and junction outputs bent
// again. Moving an image lays its lines again, so a line between two moved images would be laid
// twice, once towards the other end's old place: unless a handler of the card's type watches the
// moves (and may look at the lines), the lines wait and are laid once when every image stands
// where it goes; the images' move hooks then look for no handler. A line's place follows from its
// ends' places alone, so the order in which the lines are laid does not matter; the places of
// line ends along a side, which depend on the shapes' lists of lines and not on where the shapes
// stand, are counted as the lines are laid.
void PlaceShapes(vkDiagramCard* card, vkLayoutShapes& shapes, FoundLines& found)
{
    const char* type = card->GetHandlerTypeName();
    bool watched = false;
    for (const char* event : {"NodeMovePre", "NodeMovePost", "ArcMoveControlPoint"})
        watched = watched || FindEventHandler(type, event) != nullptr;
    if (!watched)
        for (size_t id = 0; id < shapes.Count(); id++)
            if (id >= found.found.size() || !found.found[id])
                AttachedLines(shapes.ShapeOf((long)id), found.lines, found.seen);
    card->moveEventsUnwatched = !watched;
    CanvasObject::linesWait = !watched;
    shapes.Place();
    CanvasObject::linesWait = FALSE;
    card->moveEventsUnwatched = false;
    if (!watched) {
        std::vector<LineObject*>& lines = found.lines;
        for (size_t i = 0; i < lines.size(); i++) {
            CanvasObject::PrefetchAhead((CanvasObject* const*)lines.data(), lines.size(), i);
            if (i + 2 < lines.size())
                lines[i + 2]->PrefetchPointsAndEnds();
            lines[i]->CountPlacesAtEnds();
            lines[i]->OnMoveLink(TRUE);
        }
    }
    for (CanvasObject* junction : shapes.Junctions())
        RedoglegJunctionLines(junction);
}

// Whether the shape or one of its parts has a line attached.
bool HasAttachedLines(CanvasObject* shape)
{
    if (shape->GetLines().Number() > 0)
        return true;
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        if (HasAttachedLines(ShapeAt(node)))
            return true;
    return false;
}

}  // namespace

void vkDiagramCard::BuildLayoutTree(CanvasObject* start)
{
    vkDiagramTreeLayout* tree = runningTree;
    if (!tree || !start || tree->visited.count(start))
        return;
    // Depth first, on a stack of its own: a long chain of nodes must not exhaust the program's.
    struct Frame {
        CanvasObject* node;
        std::vector<LineObject*> lines;
        size_t next;
    };
    std::vector<Frame> stack;
    auto expand = [&](CanvasObject* node) {
        Frame frame{node, {}, 0};
        vkPointerNumbers seen;
        AttachedLines(node, frame.lines, seen);
        if (frame.lines.empty())
            return;
        tree->visited.insert(node);
        stack.push_back(std::move(frame));
    };
    expand(start);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.lines.size()) {
            stack.pop_back();
            continue;
        }
        LineObject* line = top.lines[top.next++];
        CanvasObject* node = top.node;
        CanvasObject* end = line->GetTo() == node ? line->GetFrom() : line->GetTo();
        // A line joining two parts of the node leads back to the node itself, which is visited.
        CanvasObject* other = EnclosingNodeImage(end);
        if (!other || tree->visited.count(other))
            continue;
        tree->Enter(tree->numbering.IdOf(node), tree->numbering.IdOf(other));
        expand(other);  // may move the stack: `top` is not used again
    }
}

void vkDiagramCard::LayoutTree(CanvasObject* root, int orientation)
{
    if (!root) {
        // The first node image selected: the selection lists the most recent first.
        for (qzNode* node = ItemSelection.Last(); node && !root; node = node->Previous()) {
            vkItem* item = (vkItem*)node->Data();
            if (!item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)))
                continue;
            CanvasObject* image = ((vkDiagramItem*)item)->GetImage();
            if (image && IsNodeImage(image))
                root = image;
        }
    }
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!root || !canvas || !canvas->GetShapeList())
        return;
    vkDiagramTreeLayout tree;
    tree.SetSpacing(layoutSpacingX, layoutSpacingY);
    tree.SetMargins(layoutMarginLeft, layoutMarginTop);
    tree.SetOrientation(orientation);
    tree.Reset();
    long rootId = tree.numbering.IdOf(root);
    tree.Enter(-1, rootId);
    runningTree = &tree;
    BuildLayoutTree(root);
    runningTree = nullptr;

    canvas->ShowAll(FALSE);
    root->Select(FALSE);
    tree.DoLayout(rootId);
    FoundLines found;
    PlaceShapes(this, tree.numbering, found);
    canvas->Clear();
    canvas->ShowAll(TRUE);
    canvas->Redraw();
    // The positions are part of the diagram file.
    SetModified(1);
}

void vkDiagramCard::LayoutGraph()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !canvas->GetShapeList())
        return;
    vkDiagramGraphLayout graph;
    // The lines of the shapes read are gathered once, for the edges and for the placing.
    FoundLines found;
    // Room for half the listed shapes in each table: the numbering holds the node images and the
    // table of lines seen the lines, and a card seldom lists more of either than of the other
    // (either grows if it must). A table for every listed shape was a large block cleared on each
    // run, which on a large card pushed the shapes themselves out of the caches.
    const size_t listed = (size_t)canvas->GetShapeList()->Number();
    graph.numbering.Reserve(listed / 2 + 1);
    found.seen.Reserve(listed / 2 + 1);
    long edges = 0;
    std::vector<LineObject*>& lines = found.lines;
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next()) {
        CanvasObject::PrefetchAhead(node);
        CanvasObject* shape = ShapeAt(node);
        // Whether it has lines is asked first: most shapes of a card are lines, which have none,
        // and so pass without their records being read.
        if (!HasAttachedLines(shape) || !IsLaidOut(shape))
            continue;
        const long id = graph.numbering.IdOf(shape);
        graph.read_node(id, nullptr);
        if ((size_t)id >= found.found.size())
            found.found.resize((size_t)id + 1, 0);
        found.found[(size_t)id] = 1;
        const size_t first = lines.size();
        AttachedLines(shape, lines, found.seen);
        for (size_t i = first; i < lines.size(); i++) {
            LineObject* line = lines[i];
            CanvasObject* from = EnclosingNodeImage(line->GetFrom());
            CanvasObject* to = EnclosingNodeImage(line->GetTo());
            if (from && to)
                graph.read_edge(edges++, graph.numbering.IdOf(from), graph.numbering.IdOf(to));
        }
    }
    if (graph.numbering.Count() == 0)
        return;
    // The centres go into the box of the layout settings; where an image is wider than twice the
    // left margin (taller than twice the top one) the box starts later, so that no image reaches
    // left of or above the origin.
    float halfWidth, halfHeight;
    graph.numbering.LargestHalves(&halfWidth, &halfHeight);
    float left = layoutMarginLeft, top = layoutMarginTop;
    if (left < halfWidth && halfWidth < layoutWidth)
        left = halfWidth;
    if (top < halfHeight && halfHeight < layoutHeight)
        top = halfHeight;
    graph.SetBoundingBox(left, top, layoutWidth, layoutHeight);
    canvas->ShowAll(FALSE);
    graph.DoLayout();
    PlaceShapes(this, graph.numbering, found);
    canvas->ShowAll(TRUE);
    canvas->Clear();
    canvas->Redraw();
    SetModified(1);
}

// Automatic layout of a diagram card's node images: as a tree grown from one node ("Format Tree")
// or as a layered graph of every connected node ("Format Graph"). The shape library places the
// nodes; the two subclasses here show it the card's images and move them where it says.
//
// Both layouts name nodes by long ids. A shape's address does not fit a long on 64-bit Windows,
// so each run numbers the shapes it meets from 0 and keeps the numbering beside the layout.
#include "app/diagrams/DiagramLayout.h"

#include "app/cards/ItemSelection.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "shapes/CanvasObject.h"
#include "shapes/LineObject.h"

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

void AttachedLines(CanvasObject* shape, std::vector<LineObject*>& lines, std::unordered_set<LineObject*>& seen)
{
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next())
        if (seen.insert((LineObject*)node->Data()).second)
            lines.push_back((LineObject*)node->Data());
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        AttachedLines(ShapeAt(node), lines, seen);
}

// ---- Numbering of shapes ----

long vkLayoutShapes::IdOf(CanvasObject* shape)
{
    auto found = ids.find(shape);
    if (found != ids.end())
        return found->second;
    long id = (long)shapes.size();
    shapes.push_back(shape);
    ids.emplace(shape, id);
    return id;
}

CanvasObject* vkLayoutShapes::ShapeOf(long id) const
{
    return id >= 0 && (size_t)id < shapes.size() ? shapes[(size_t)id] : nullptr;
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

namespace {

// Half the shape's bounding box (its shadow included).
void HalfSize(CanvasObject* shape, float* w, float* h)
{
    shape->GetBoundingBoxMax(w, h);
    *w /= 2;
    *h /= 2;
}

}  // namespace

float vkDiagramTreeLayout::GetNodeX(long node)
{
    CanvasObject* shape = numbering.ShapeOf(node);
    float w = 0, h = 0;
    if (shape)
        HalfSize(shape, &w, &h);
    return shape ? shape->GetX() - w : 0;
}

float vkDiagramTreeLayout::GetNodeY(long node)
{
    CanvasObject* shape = numbering.ShapeOf(node);
    float w = 0, h = 0;
    if (shape)
        HalfSize(shape, &w, &h);
    return shape ? shape->GetY() - h : 0;
}

void vkDiagramTreeLayout::SetNodeX(long node, float x)
{
    float w = 0, h = 0;
    if (CanvasObject* shape = numbering.ShapeOf(node)) {
        HalfSize(shape, &w, &h);
        shape->Move(x + w, shape->GetY(), TRUE);
    }
}

void vkDiagramTreeLayout::SetNodeY(long node, float y)
{
    float w = 0, h = 0;
    if (CanvasObject* shape = numbering.ShapeOf(node)) {
        HalfSize(shape, &w, &h);
        shape->Move(shape->GetX(), y + h, TRUE);
    }
}

void vkDiagramTreeLayout::GetNodeSize(long node, float* width, float* height)
{
    if (CanvasObject* shape = numbering.ShapeOf(node))
        shape->GetBoundingBoxMax(width, height);
}

// ---- Graph layout ----

vkDiagramGraphLayout::vkDiagramGraphLayout() : qzGraphLayout(nullptr) {}

float vkDiagramGraphLayout::GetNodeX(long id)
{
    CanvasObject* shape = numbering.ShapeOf(id);
    return shape ? shape->GetX() : 0;
}

float vkDiagramGraphLayout::GetNodeY(long id)
{
    CanvasObject* shape = numbering.ShapeOf(id);
    return shape ? shape->GetY() : 0;
}

void vkDiagramGraphLayout::SetNodeX(long id, float x)
{
    if (CanvasObject* shape = numbering.ShapeOf(id))
        shape->Move(x, shape->GetY(), TRUE);
}

void vkDiagramGraphLayout::SetNodeY(long id, float y)
{
    if (CanvasObject* shape = numbering.ShapeOf(id))
        shape->Move(shape->GetX(), y, TRUE);
}

void vkDiagramGraphLayout::GetNodeSize(long id, float* width, float* height)
{
    if (CanvasObject* shape = numbering.ShapeOf(id))
        shape->GetBoundingBoxMax(width, height);
}

// ---- The card's operations ----

namespace {

// The tree layout that runs; BuildLayoutTree fills its parent map.
vkDiagramTreeLayout* runningTree = nullptr;

bool IsLaidOut(CanvasObject* shape)
{
    return shape->GetClientData() && (IsNodeImage(shape) || !shape->GetParent());
}

// Every node image moved to where it is, so that its lines are laid again.
void RelayLines(ObjectCanvas* canvas, bool nodeImagesOnly)
{
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next()) {
        CanvasObject* shape = ShapeAt(node);
        if (nodeImagesOnly ? (shape->GetClientData() && IsNodeImage(shape)) : IsLaidOut(shape))
            shape->Move(shape->GetX(), shape->GetY(), TRUE);
    }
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
        std::unordered_set<LineObject*> seen;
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
    RelayLines(canvas, false);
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
    graph.SetBoundingBox(layoutMarginLeft, layoutMarginTop, layoutWidth, layoutHeight);
    std::unordered_set<LineObject*> added;
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next()) {
        CanvasObject* shape = ShapeAt(node);
        if (!IsLaidOut(shape))
            continue;
        std::vector<LineObject*> lines;
        std::unordered_set<LineObject*> seen;
        AttachedLines(shape, lines, seen);
        if (lines.empty())
            continue;
        graph.read_node(graph.numbering.IdOf(shape), nullptr);
        for (LineObject* line : lines) {
            if (!added.insert(line).second)
                continue;
            CanvasObject* from = EnclosingNodeImage(line->GetFrom());
            CanvasObject* to = EnclosingNodeImage(line->GetTo());
            if (!from || !to)
                continue;
            graph.read_edge(graph.lines.IdOf(line), graph.numbering.IdOf(from), graph.numbering.IdOf(to));
        }
    }
    if (graph.numbering.Count() == 0)
        return;
    canvas->ShowAll(FALSE);
    graph.DoLayout();
    RelayLines(canvas, true);
    canvas->ShowAll(TRUE);
    canvas->Clear();
    canvas->Redraw();
    SetModified(1);
}

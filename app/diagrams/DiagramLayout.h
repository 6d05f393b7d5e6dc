// The layouts of a diagram card's node images: the shape library's tree and graph layouts shown
// the card's shapes as nodes (and its lines as edges); each shape moves once to the place computed.
// The tree layout works with top-left corners, the graph layout with centres.
#ifndef MORVA_APP_DIAGRAMS_DIAGRAMLAYOUT_H
#define MORVA_APP_DIAGRAMS_DIAGRAMLAYOUT_H

#include "shapes/GraphLayout.h"
#include "shapes/TreeLayout.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CanvasObject;
class LineObject;

// Numbers kept for pointers in one probed table. A layout looks every shape and line up a few
// times; a map holding each entry in a node of its own cost more than laying the graph out.
class vkPointerNumbers
{
public:
    // The number kept for the pointer; -1 when none is.
    long Find(const void* key) const;
    // Keeps the number for the pointer unless it has one; whether it was kept.
    bool Insert(const void* key, long number);
    void Reserve(size_t count);

private:
    struct Slot {
        const void* key;
        long number;
    };
    size_t SlotOf(const void* key) const;
    std::vector<Slot> slots;
    size_t used = 0;
};

// The shape itself when it is a node image or has no parent, else its nearest such ancestor.
CanvasObject* EnclosingNodeImage(CanvasObject* shape);
// Appends the lines attached to the shape and to its descendants that are not yet in `seen`.
void AttachedLines(CanvasObject* shape, std::vector<LineObject*>& lines, vkPointerNumbers& seen);

// The ids a layout knows shapes by (0, 1, ... in the order it first meets them), and where the
// layout puts each: its centre, kept apart from the shape until Place moves every shape once.
class vkLayoutShapes
{
public:
    long IdOf(CanvasObject* shape);
    // Room for that many shapes without growing.
    void Reserve(size_t count);
    // Null for -1 and unknown ids.
    CanvasObject* ShapeOf(long id) const;
    size_t Count() const { return shapes.size(); }
    // The junction images numbered, in the order numbered: their record is read as they are
    // numbered, when it is at hand, rather than every shape's again after the moves.
    const std::vector<CanvasObject*>& Junctions() const { return junctions; }

    // The centre given so far (at first the shape's own) and the shape's half width and height
    // (its bounding box, shadow included); 0 for unknown ids.
    float CentreX(long id) const { return Known(id) ? xs[(size_t)id] : 0; }
    float CentreY(long id) const { return Known(id) ? ys[(size_t)id] : 0; }
    float HalfWidth(long id) const { return Known(id) ? halfWidths[(size_t)id] : 0; }
    float HalfHeight(long id) const { return Known(id) ? halfHeights[(size_t)id] : 0; }
    void SetCentreX(long id, float x)
    {
        if (Known(id))
            xs[(size_t)id] = x;
    }
    void SetCentreY(long id, float y)
    {
        if (Known(id))
            ys[(size_t)id] = y;
    }

    // The largest half width and half height of the shapes.
    void LargestHalves(float* halfWidth, float* halfHeight) const;
    // Moves each shape once to its centre (its lines follow), the whole drawing shifted right or
    // down where an image would reach left of or above the origin, which cannot be scrolled to:
    // its nearest edge then lies at 0.
    void Place();

private:
    bool Known(long id) const { return id >= 0 && (size_t)id < shapes.size(); }

    std::vector<CanvasObject*> shapes, junctions;
    std::vector<float> xs, ys, halfWidths, halfHeights;
    vkPointerNumbers ids;
};

class vkDiagramTreeLayout : public qzTreeLayout
{
public:
    vkDiagramTreeLayout();

    void GetChildren(long node, qzList& list) override;
    // The node entered after this one in the parent map; -1 after the last or when not entered.
    long GetNextNode(long node) override;
    long GetNodeParent(long node) override;
    float GetNodeX(long node) override;
    float GetNodeY(long node) override;
    void SetNodeX(long node, float x) override;
    void SetNodeY(long node, float y) override;
    void SetNodeActive(long, Bool) override {}
    Bool GetNodeActive(long node) override { return node != -1; }
    void GetNodeSize(long node, float* width, float* height) override;
    void Draw() override {}

    // Empties the parent map and the visited nodes.
    void Reset();
    // The child enters the parent map under the parent (-1 for the root).
    void Enter(long parent, long child);

    vkLayoutShapes numbering;
    std::unordered_set<CanvasObject*> visited;

private:
    struct Entry {
        long parent, child;
    };
    // The parent map in the order of entry, and the two ways it is looked up, each in constant time.
    std::vector<Entry> entries;
    std::unordered_map<long, size_t> entryOfChild;
    std::unordered_map<long, std::vector<long>> childrenOf;
};

class vkDiagramGraphLayout : public qzGraphLayout
{
public:
    vkDiagramGraphLayout();

    float GetNodeX(long id) override;
    float GetNodeY(long id) override;
    void SetNodeX(long id, float x) override;
    void SetNodeY(long id, float y) override;
    void GetNodeSize(long id, float* width, float* height) override;

    vkLayoutShapes numbering;  // the node images; edges are numbered as they are read
};

#endif

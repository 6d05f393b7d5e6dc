// The layouts of a diagram card's node images: the shape library's tree and graph layouts shown
// the card's shapes as nodes (and its lines as edges), moving each shape to the place computed.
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

// The shape itself when it is a node image or has no parent, else its nearest such ancestor.
CanvasObject* EnclosingNodeImage(CanvasObject* shape);
// Appends the lines attached to the shape and to its descendants that are not yet in `seen`.
void AttachedLines(CanvasObject* shape, std::vector<LineObject*>& lines, std::unordered_set<LineObject*>& seen);

// The ids a layout knows shapes by: 0, 1, ... in the order it first meets them.
class vkLayoutShapes
{
public:
    long IdOf(CanvasObject* shape);
    // Null for -1 and unknown ids.
    CanvasObject* ShapeOf(long id) const;
    size_t Count() const { return shapes.size(); }

private:
    std::vector<CanvasObject*> shapes;
    std::unordered_map<CanvasObject*, long> ids;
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

    vkLayoutShapes numbering;  // the node images
    vkLayoutShapes lines;      // the edges
};

#endif

// Graph layout: a directed graph laid out in layers. Every node gets a row (its depth along the
// longest path from a start node) and a whole-number position in the row; cycles are broken by
// reversing edges; the drawing is scaled into a target box, keeping its proportions.
//
// The caller adds nodes and edges by id, runs DoLayout and receives each node's final position
// through the virtual SetNodeX and SetNodeY. The layout keeps its own copy of the graph.
//
// Placement runs in passes: each pass starts from the unplaced nodes with the fewest in-edges and
// places what it reaches in a strip to the right of the earlier ones. A node belongs to the pass
// that placed it and never moves to a later one; edges between strips are drawn but do not take
// part in a later pass's placement.
#ifndef MORVA_SHAPES_GRAPHLAYOUT_H
#define MORVA_SHAPES_GRAPHLAYOUT_H

#include "foundation/qzHashTable.h"

#include <cstddef>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

class qzDC;
class qzGraphEdge;

class qzGraphNode : public qzObject
{
public:
    qzGraphNode(long id, const char* name);
    ~qzGraphNode() override;

    qzGraphNode(const qzGraphNode&) = delete;
    qzGraphNode& operator=(const qzGraphNode&) = delete;

    float x, y;      // the final position after a layout
    long column;     // whole-number position within the row during placement
    long row;
    long state;      // 0 not yet reached, 1 on the current descent path, 2 placed
    long pass;       // the placement pass that placed it, 0 before
    long inCount;    // in-edges when the layout started
    char* name;      // owned; for a node added without a name, made from the id when first asked for
    long id;
    // Membership of one node list: the unplaced list, the start list or a row list.
    qzGraphNode* next;
    qzGraphNode** backLink;
    qzGraphEdge* inEdges;   // newest first
    qzGraphEdge* outEdges;  // newest first
};

class qzGraphEdge : public qzObject
{
public:
    qzGraphEdge(long theId, qzGraphNode* from, qzGraphNode* to)
        : id(theId), source(from), target(to), nextIn(nullptr), nextOut(nullptr)
    {
    }

    long id;
    qzGraphNode* source;
    qzGraphNode* target;
    qzGraphEdge* nextIn;   // the target's next in-edge
    qzGraphEdge* nextOut;  // the source's next out-edge
};

// The layout's nodes or edges in the order added, each keeping its address as more are added:
// blocks of 64, 128, 256 ... elements. A deque's blocks hold a few nodes each, and a layout of
// hundreds of nodes took and gave back as many heap blocks every run.
template <class T> class qzGraphStore
{
public:
    qzGraphStore() = default;
    qzGraphStore(const qzGraphStore&) = delete;
    qzGraphStore& operator=(const qzGraphStore&) = delete;
    ~qzGraphStore() { clear(); }

    size_t size() const { return count; }
    T& back() { return (*this)[count - 1]; }
    T& operator[](size_t i)
    {
        // Block k starts at element first * (2^k - 1).
        const size_t k = (size_t)(63 - __builtin_clzll((unsigned long long)(i / first + 1)));
        return blocks[k][i - first * (((size_t)1 << k) - 1)];
    }
    template <class... Args> T& emplace_back(Args&&... args)
    {
        const size_t k = blocks.size();
        if (count == first * (((size_t)1 << k) - 1))
            blocks.push_back(static_cast<T*>(::operator new(sizeof(T) * (first << k))));
        T* item = new (&(*this)[count]) T(std::forward<Args>(args)...);
        ++count;
        return *item;
    }
    void clear()
    {
        for (size_t i = 0; i < count; ++i)
            (*this)[i].~T();
        for (T* block : blocks)
            ::operator delete(block);
        blocks.clear();
        count = 0;
    }

private:
    static const size_t first = 64;
    std::vector<T*> blocks;
    size_t count = 0;
};

class qzGraphLayout : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzGraphLayout)
public:
    explicit qzGraphLayout(qzDC* dc = nullptr);
    ~qzGraphLayout() override;

    qzGraphLayout(const qzGraphLayout&) = delete;
    qzGraphLayout& operator=(const qzGraphLayout&) = delete;

    // The node stored under `id` (its name unchanged), or a new one named `name` (the id written
    // out when null), unplaced.
    virtual qzGraphNode* AddNode(long id, const char* name = nullptr);
    // The node's position; 0 for an id that names no node.
    virtual float GetNodeX(long id);
    virtual float GetNodeY(long id);
    // Receive each node's final position; nothing by default.
    virtual void SetNodeX(long id, float x);
    virtual void SetNodeY(long id, float y);
    virtual void SetNodeActive(long id, Bool flag);
    virtual Bool GetNodeActive(long id);
    virtual void Initialize();
    virtual void SetNodeName(long id, const char* name);
    // Null for an id that names no node.
    virtual const char* GetNodeName(long id);
    // The extent of the node's name on the device context; 70 x 20 without a name or a context.
    virtual void GetNodeSize(long id, float* width, float* height);

    // Clears the context, draws the edges, then the nodes. Nothing without a context.
    virtual void Draw();
    virtual void DrawNodes();
    virtual void DrawEdges();
    // A cyan rounded box round the name, whose left edge lies at the node's x and middle at its y.
    virtual void DrawNode(long id);
    virtual void DrawEdge(long sourceId, long targetId);

    // Places the nodes added since the last layout in strips of their own, right of the earlier
    // ones, and scales the whole drawing into the target box.
    virtual void DoLayout();
    // Deletes every node and edge; the target box becomes (0, 0, 400, 400) again.
    virtual void ClearGraph();
    virtual qzGraphNode* read_node(long id, const char* name);
    // Adds both ends and the edge. An edge from a node to itself, or one flagged, is drawn but
    // takes no part in the layout.
    virtual void read_edge(long edgeId, long sourceId, long targetId, long ignored = 0, long flag = 0);
    virtual void SetBoundingBox(float left, float top, float right, float bottom);
    virtual void SetDC(qzDC* newDC) { dc = newDC; }
    virtual qzDC* GetDC() { return dc; }

    qzGraphNode* FindNode(long id) const
    {
        if (id >= 0 && (size_t)id < denseIds.size() && denseIds[(size_t)id])
            return denseIds[(size_t)id];
        return FindSparse(id);
    }
    // Where the last layout placed the node before scaling: its row and its position in the row
    // (-1 for an id that names no node).
    long GetNodeRow(long id) const;
    long GetNodeColumn(long id) const;
    long GetNodeCount() const { return nodeCount; }
    long GetWidth() const { return width; }
    long GetDeepestRow() const { return deepestRow; }
    // The factor that scaled the last layout into the target box.
    float GetScale() const { return transform[0]; }
    // Nodes visited by the row descent of the last layout, each visit counted.
    long GetDescentVisits() const { return descentVisits; }
    void GetBoundingBox(float* left, float* top, float* right, float* bottom) const;

protected:
    void place_nodes();
    void count_incoming();
    void select_start_list();
    void vertical_placement();
    void reverse_back_edges();
    void sink_nodes();
    void raise_nodes();
    void horizontal_placement(long leftBound);
    void horizontal_assign(long firstRow, long endRow, long weight1, long weight2);
    void weighted_x(qzGraphNode* node, long parentWeight, long childWeight);
    void Distrib_row(long row);
    void shift_to_leftbound(long leftBound);
    void compute_transformation();

    // Node lists, linked through each node's next and back-link.
    static void Unlink(qzGraphNode* node);
    static void PushFront(qzGraphNode** list, qzGraphNode* node);
    void MoveToRow(qzGraphNode* node, long row);
    void ReleaseRows();
    // Whether the edge joins two nodes of the pass being placed.
    bool InPass(const qzGraphEdge* edge) const
    {
        return edge->source->pass == currentPass && edge->target->pass == currentPass;
    }

    float transform[6];  // x' = a x + b y + c, y' = d x + e y + f
    float extent[4];     // x min, y min, x max, y max
    long width;
    long deepestRow;
    qzGraphNode* unplaced;
    long nodeCount;
    float box[4];  // left, top, right, bottom
    qzGraphNode** rows;
    qzGraphNode** rowBuffer;
    qzGraphNode** rowScratch;  // the second half of rowBuffer's block
    long rowCapacity;  // entries of rows, rowBuffer and rowScratch
    // The nodes and edges in the order added (their addresses stay put as more are added), and
    // each node by id: small ids, as callers number their nodes, index a vector, others a map.
    qzGraphStore<qzGraphNode> nodes;
    qzGraphStore<qzGraphEdge> edges;
    std::vector<qzGraphNode*> denseIds;
    std::unordered_map<long, qzGraphNode*> sparseIds;
    qzGraphNode* FindSparse(long id) const;
    qzDC* dc;

    qzGraphNode* startList;
    long currentPass;
    long passDeepestRow;  // the deepest row of the pass being placed
    long descentVisits;
};

#endif

// Tree layout: the nodes of a tree placed in columns (the tree grows left to right) or in rows
// (it grows top down). Every level gets its own column, leaves are stacked one after another in
// depth-first order, and every parent sits at the mean position of its children.
//
// The layout never holds the tree. It reaches the nodes, named by long ids (-1: none), through
// virtual operations, so a subclass lays out any structure that answers them and receives the
// positions through SetNodeX and SetNodeY. The nodes form one sequence that starts at the top node
// and goes on through GetNextNode until -1; resetting and drawing walk it.
//
// qzStoredTree is the library's own tree: an array of named records that can draw itself.
#ifndef MORVA_SHAPES_TREELAYOUT_H
#define MORVA_SHAPES_TREELAYOUT_H

#include "foundation/qzList.h"

class qzDC;
class qzMouseEvent;

// What both layouts give a node that has no name or no context to measure it on.
const float qzLayoutDefaultNodeWidth = 70;
const float qzLayoutDefaultNodeHeight = 20;
// Drawn node names are cut to this many characters.
enum { qzLayoutDrawnNameLength = 79 };

// The text a layout draws for a node: its name cut to the drawn length (in `buffer`), or
// "<unnamed>" for a node without one.
const char* qzLayoutNodeText(const char* name, char (&buffer)[qzLayoutDrawnNameLength + 1]);
// The extent of a node's name on the context; the default size without a name or a context.
void qzLayoutNodeSize(qzDC* dc, const char* name, float* width, float* height);

class qzTreeLayout : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzTreeLayout)
public:
    explicit qzTreeLayout(qzDC* dc = nullptr);
    ~qzTreeLayout() override;

    qzTreeLayout(const qzTreeLayout&) = delete;
    qzTreeLayout& operator=(const qzTreeLayout&) = delete;

    // Appends the ids of the node's children, as integer keys, to the list.
    virtual void GetChildren(long node, qzList& list) = 0;
    // The next id of the node sequence, -1 after the last.
    virtual long GetNextNode(long node) = 0;
    // -1 for a root.
    virtual long GetNodeParent(long node) = 0;
    virtual float GetNodeX(long node) = 0;
    virtual float GetNodeY(long node) = 0;
    virtual void SetNodeX(long node, float x) = 0;
    virtual void SetNodeY(long node, float y) = 0;
    // Marks the nodes placed by the last layout.
    virtual void SetNodeActive(long node, Bool active) = 0;
    virtual Bool GetNodeActive(long node) = 0;
    virtual void SetNodeName(long node, const char* name);
    virtual const char* GetNodeName(long node);
    // The extent of the node's name on the device context; 70 x 20 without a name or a context.
    virtual void GetNodeSize(long node, float* width, float* height);

    // Clears the context, draws the branches, then the nodes. Nothing without a context.
    virtual void Draw();
    virtual void DrawNodes();
    virtual void DrawBranches();
    // The name (at most 79 characters, "<unnamed>" without one), its left edge at the node's x and
    // its middle at the node's y.
    virtual void DrawNode(long node);
    // From the right edge of the parent's name to the left edge of the child's.
    virtual void DrawBranch(long parent, long child);

    // Lays out the tree under `top` (-1: under the current top node).
    virtual void DoLayout(long top = -1);
    virtual void SetTopNode(long node) { topNode = node; }
    virtual long GetTopNode() { return topNode; }
    virtual void SetDC(qzDC* newDC) { dc = newDC; }
    virtual qzDC* GetDC() { return dc; }

    void SetSpacing(float x, float y)
    {
        xSpacing = x;
        ySpacing = y;
    }
    void SetMargins(float left, float top)
    {
        leftMargin = left;
        topMargin = top;
    }
    // 0: the tree grows left to right; non-zero: top down.
    void SetOrientation(long flag) { orientation = flag; }
    float GetXSpacing() const { return xSpacing; }
    float GetYSpacing() const { return ySpacing; }
    float GetLeftMargin() const { return leftMargin; }
    float GetTopMargin() const { return topMargin; }
    long GetOrientation() const { return orientation; }

protected:
    // Places the subtree under `node`, which lies on `level`: children before their parent.
    void PlaceNode(long node, long level);

    long topNode;
    float yCursor;
    float xCursor;
    float xSpacing;
    float ySpacing;
    float topMargin;
    float leftMargin;
    qzDC* dc;
    long orientation;
};

// One record of a stored tree; its id is its index in the array.
struct qzStoredTreeNode {
    enum { NameSize = 64 };
    char name[NameSize];  // at most 63 characters
    float x, y;           // whole numbers
    long parent;          // -1: none
    Bool active;
};

class qzStoredTree : public qzTreeLayout
{
    QZ_DECLARE_DYNAMIC_CLASS(qzStoredTree)
public:
    explicit qzStoredTree(qzDC* dc = nullptr, long capacity = 200);
    ~qzStoredTree() override;

    // Frees the records and makes `capacity` empty ones, none in use; there is no top node then.
    void Initialize(long capacity);

    void GetChildren(long node, qzList& list) override;
    long GetNextNode(long node) override;
    long GetNodeParent(long node) override;
    float GetNodeX(long node) override;
    float GetNodeY(long node) override;
    // Truncated toward zero.
    void SetNodeX(long node, float x) override;
    void SetNodeY(long node, float y) override;
    void SetNodeActive(long node, Bool active) override;
    Bool GetNodeActive(long node) override;
    void SetNodeName(long node, const char* name) override;
    const char* GetNodeName(long node) override;

    // Adds a node under the first node of that name (-1, no parent, when none has it). Without a
    // parent name the node becomes the top node. Room for capacity - 1 nodes; later calls are
    // ignored.
    virtual void AddChild(const char* name, const char* parentName = nullptr);
    // The first node in use of exactly that name, else -1.
    virtual long NameToId(const char* name);

    // The first record of the array (in use or not) whose name's box, widened by 10 on every side,
    // holds the event's position; null when none.
    qzStoredTreeNode* HitTest(qzMouseEvent& event);

    long GetNumberOfNodes() const { return inUse; }
    long GetCapacity() const { return capacity; }
    qzStoredTreeNode* GetRecord(long node) { return Valid(node) ? &records[node] : nullptr; }

private:
    Bool Valid(long node) const { return node >= 0 && node < capacity; }

    qzStoredTreeNode* records;
    long inUse;
    long capacity;
};

#endif

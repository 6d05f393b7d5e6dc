/*
 * Computes positions for the nodes of a tree and draws the result as names joined by lines. A
 * layout run clears the old positions and marks, then walks the tree once: the coordinate along
 * the levels is fixed on the way down, the other on the way up from two running cursors that the
 * leaves advance. The walk reads and writes nodes through virtual calls, so what it stores may
 * come back changed, as in the array-backed tree, which cuts positions to whole numbers. Drawing
 * relies on the marks and positions of the last layout, so the layout has to run first.
 */
#include "shapes/TreeLayout.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/qzEvent.h"
#include "graphics/qzDC.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(qzTreeLayout, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzStoredTree, qzTreeLayout, (nullptr, 200))


// ---------------------------------------------------------------------------------------------
// The layout

qzTreeLayout::qzTreeLayout(qzDC* theDC)
    : topNode(-1), yCursor(0), xCursor(0), xSpacing(16), ySpacing(20), topMargin(5), leftMargin(5), dc(theDC),
      orientation(0)
{
}

qzTreeLayout::~qzTreeLayout() {}

void qzTreeLayout::SetNodeName(long, const char*) {}

// A subclass that keeps no names can leave this as it is: its nodes then get the default size and
// are drawn as "<unnamed>".
const char* qzTreeLayout::GetNodeName(long)
{
    return nullptr;
}

void qzLayoutNodeSize(qzDC* dc, const char* name, float* width, float* height)
{
    // An empty name counts as no name. Both results are written on this path too, so callers may
    // pass uninitialised variables.
    if (!name || !*name || !dc) {
        *width = qzLayoutDefaultNodeWidth;
        *height = qzLayoutDefaultNodeHeight;
        return;
    }
    dc->GetTextExtent(name, width, height);
}

void qzTreeLayout::GetNodeSize(long node, float* width, float* height)
{
    qzLayoutNodeSize(dc, GetNodeName(node), width, height);
}

// A `top` other than -1 stays the top node for later calls. The reset covers the sequence from the
// top node on, so a node there that the walk does not reach ends at 0, 0 and inactive, and
// DrawNodes passes over it.
void qzTreeLayout::DoLayout(long top)
{
    if (top != -1)
        SetTopNode(top);
    for (long node = topNode; node != -1; node = GetNextNode(node)) {
        SetNodeX(node, 0);
        SetNodeY(node, 0);
        SetNodeActive(node, FALSE);
    }
    // The cursors carry over from leaf to leaf during a walk, so they must start again at the
    // margins or a second layout would continue below or beside the first.
    yCursor = topMargin;
    xCursor = leftMargin;
    if (topNode != -1)
        PlaceNode(topNode, 0);
}

// A depth-first walk kept on a stack of its own, so a deep tree (a chain of a hundred thousand
// nodes) cannot exhaust the program's stack. A node's position along the level axis is set on
// the way down, since its children start from it; its position across is set on the way up, once
// its children have theirs.
void qzTreeLayout::PlaceNode(long root, long rootLevel)
{
    // Kept small: a deep tree holds one frame for every level on the way down.
    struct Frame {
        long node;
        // An index and not a pointer, because `children` may move its storage while deeper nodes
        // add their lists.
        uint32_t firstChild;  // in `children`
        uint32_t childCount;
        uint32_t nextChild;
    };
    std::vector<Frame> stack;
    std::vector<long> children;  // the child lists of the nodes on the stack, one after another
    qzList list(qzListKeyInteger);
    const bool across = orientation != 0;  // top down: levels are rows

    auto enter = [&](long node, long level) {
        // GetChildren appends, so without this the node would also get the children of the node
        // entered before it.
        list.Clear();
        GetChildren(node, list);
        Frame frame = {node, (uint32_t)children.size(), 0, 0};
        for (qzNode* n = list.First(); n; n = n->Next())
            children.push_back((long)n->key.integer);
        frame.childCount = (uint32_t)(children.size() - frame.firstChild);
        frame.nextChild = frame.firstChild;

        // The root starts at the margin, any other node after its parent's extent. Growing left to
        // right with the default spacing and size, the root has x 5, its child 5 + 16 + 70 = 91
        // and the grandchild 91 + 16 + 70 = 177.
        if (level == 0) {
            if (across)
                SetNodeY(node, topMargin);
            else
                SetNodeX(node, leftMargin);
        } else {
            const long parent = GetNodeParent(node);
            float width = 0, height = 0;
            float parentX = 0, parentY = 0;
            if (parent != -1) {
                GetNodeSize(parent, &width, &height);
                parentX = GetNodeX(parent);
                parentY = GetNodeY(parent);
            }
            if (across)
                SetNodeY(node, parentY + ySpacing + height);
            else
                SetNodeX(node, parentX + xSpacing + width);
        }
        stack.push_back(frame);
    };

    // Runs when all children of the node have been left, so their positions across are final. The
    // node is marked active here and not on the way down.
    auto leave = [&](const Frame& frame) {
        SetNodeActive(frame.node, TRUE);
        if (frame.childCount > 0) {
            // With default sizes two leaves get y 5 and 5 + 20 + 20 = 45, and their parent the
            // mean, 25.
            double sum = 0;
            for (uint32_t i = frame.firstChild; i < frame.firstChild + frame.childCount; ++i)
                sum += across ? GetNodeX(children[i]) : GetNodeY(children[i]);
            const float mean = (float)(sum / (double)frame.childCount);
            if (across)
                SetNodeX(frame.node, mean);
            else
                SetNodeY(frame.node, mean);
        } else {
            // Leaves alone move the cursor. As it is shared by the whole walk, a leaf starts past
            // the extent of the leaf before it, even when that one belongs to another subtree.
            float width, height;
            if (across) {
                SetNodeX(frame.node, xCursor);
                GetNodeSize(frame.node, &width, &height);
                xCursor += xSpacing + width;
            } else {
                SetNodeY(frame.node, yCursor);
                GetNodeSize(frame.node, &width, &height);
                yCursor += ySpacing + height;
            }
        }
        // The node's list is the tail of `children`, since deeper nodes have already removed
        // theirs. Cutting it must wait until the mean has been taken.
        children.resize(frame.firstChild);
    };

    enter(root, rootLevel);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.nextChild < top.firstChild + top.childCount) {
            // The child is copied and the index advanced before `enter`, which pushes a frame and
            // may move the stack, leaving `top` dangling.
            const long child = children[top.nextChild++];
            // With the root alone on the stack the size is 1, so its children get rootLevel + 1.
            enter(child, rootLevel + (long)stack.size());
        } else {
            // A copy, because pop_back ends the life of the frame that `top` refers to.
            const Frame done = top;
            stack.pop_back();
            leave(done);
        }
    }
}

void qzTreeLayout::Draw()
{
    if (!dc)
        return;
    dc->Clear();
    // The lines go first so that the names are painted over them where they meet.
    DrawBranches();
    DrawNodes();
}

void qzTreeLayout::DrawNodes()
{
    if (!dc)
        return;
    for (long node = topNode; node != -1; node = GetNextNode(node))
        if (GetNodeActive(node))
            DrawNode(node);
}

void qzTreeLayout::DrawBranches()
{
    if (!dc)
        return;
    // Each node is taken as a child and joined to its parent, so a root, whose parent is -1, adds
    // no line. Testing the parent's mark is enough: a node becomes active after its children have
    // been placed.
    for (long node = topNode; node != -1; node = GetNextNode(node)) {
        const long parent = GetNodeParent(node);
        if (parent >= 0 && GetNodeActive(parent))
            DrawBranch(parent, node);
    }
}

// The result is either a literal or `buffer` itself, so it is valid no longer than the caller's
// buffer.
const char* qzLayoutNodeText(const char* name, char (&buffer)[qzLayoutDrawnNameLength + 1])
{
    if (!name || !*name)
        return "<unnamed>";
    std::strncpy(buffer, name, qzLayoutDrawnNameLength);
    // strncpy writes no terminator when the name has 79 characters or more.
    buffer[qzLayoutDrawnNameLength] = 0;
    return buffer;
}

void qzTreeLayout::DrawNode(long node)
{
    if (!dc)
        return;
    char buffer[qzLayoutDrawnNameLength + 1];
    const char* text = qzLayoutNodeText(GetNodeName(node), buffer);
    float width, height;
    // Measures the text as drawn, cut or "<unnamed>", which can differ from what GetNodeSize
    // reports. With y 45 and height 20 the text starts at 35 and is centred on 45.
    dc->GetTextExtent(text, &width, &height);
    dc->DrawText(text, GetNodeX(node), GetNodeY(node) - height / 2);
}

void qzTreeLayout::DrawBranch(long parent, long child)
{
    if (!dc)
        return;
    float width, height;
    GetNodeSize(parent, &width, &height);
    dc->DrawLine(GetNodeX(parent) + width, GetNodeY(parent), GetNodeX(child), GetNodeY(child));
}

// ---------------------------------------------------------------------------------------------
// The stored tree

qzStoredTree::qzStoredTree(qzDC* theDC, long theCapacity)
    : qzTreeLayout(theDC), records(nullptr), inUse(0), capacity(0)
{
    // `records` is null by now, so the delete[] at the start of Initialize does nothing on this
    // first call.
    Initialize(theCapacity);
}

qzStoredTree::~qzStoredTree()
{
    delete[] records;
}

void qzStoredTree::Initialize(long newCapacity)
{
    delete[] records;
    // Cleared at once so that a capacity of 0, or an allocation that throws, does not leave a
    // freed array to be deleted again.
    records = nullptr;
    inUse = 0;
    capacity = newCapacity > 0 ? newCapacity : 0;
    topNode = -1;
    if (capacity > 0)
        records = new qzStoredTreeNode[capacity];
    // Every record is filled, not just those that will be used, because Valid accepts any id below
    // the capacity and HitTest reads the whole array.
    for (long i = 0; i < capacity; ++i) {
        records[i].name[0] = 0;
        records[i].x = records[i].y = 0;
        records[i].parent = -1;
        records[i].active = FALSE;
    }
}

// Null is stored as an empty name. A longer name is cut to 63 characters, and NameToId then
// compares with the cut text.
static void CopyName(char (&field)[qzStoredTreeNode::NameSize], const char* name)
{
    std::strncpy(field, name ? name : "", qzStoredTreeNode::NameSize - 1);
    field[qzStoredTreeNode::NameSize - 1] = 0;
}

void qzStoredTree::AddChild(const char* name, const char* parentName)
{
    // With a capacity of 200 the last node accepted gets id 198. A capacity of 0 or 1 takes none.
    if (inUse >= capacity - 1)
        return;
    // The new record is not counted yet, so a node cannot become its own parent, and a parent's id
    // is lower than its child's.
    const long parent = parentName ? NameToId(parentName) : -1;
    qzStoredTreeNode& record = records[inUse];
    CopyName(record.name, name);
    record.x = record.y = 0;
    record.parent = parent;
    record.active = FALSE;
    // A later node without a parent name takes over as top node. A parent name that is not found
    // gives parent -1 as well but leaves the top node alone.
    if (!parentName)
        topNode = inUse;
    ++inUse;
}

long qzStoredTree::NameToId(const char* name)
{
    if (!name)
        return -1;
    for (long i = 0; i < inUse; ++i)
        if (std::strcmp(records[i].name, name) == 0)
            return i;
    return -1;
}

// Scans the sequence from the top node, so siblings come out in the order they were added. The
// layout calls this once for every node it places, which makes its cost grow with the square of
// the node count.
void qzStoredTree::GetChildren(long node, qzList& list)
{
    for (long id = topNode; id != -1; id = GetNextNode(id))
        if (Valid(id) && records[id].parent == node)
            list.Append((intptr_t)id, nullptr);
}

long qzStoredTree::GetNextNode(long node)
{
    // With three nodes in use, 0 gives 1, 1 gives 2 and 2 gives -1. An id out of range also gives
    // -1, which ends a walk begun from a bad top node.
    if (node < 0 || node >= inUse - 1)
        return -1;
    return node + 1;
}

long qzStoredTree::GetNodeParent(long node)
{
    return Valid(node) ? records[node].parent : -1;
}

float qzStoredTree::GetNodeX(long node)
{
    return Valid(node) ? records[node].x : 0;
}

float qzStoredTree::GetNodeY(long node)
{
    return Valid(node) ? records[node].y : 0;
}

void qzStoredTree::SetNodeX(long node, float x)
{
    // A mean of 22.5 is kept as 22. The layout reads positions back, so children start from the
    // cut value.
    if (Valid(node))
        records[node].x = std::trunc(x);
}

void qzStoredTree::SetNodeY(long node, float y)
{
    if (Valid(node))
        records[node].y = std::trunc(y);
}

void qzStoredTree::SetNodeActive(long node, Bool active)
{
    if (Valid(node))
        records[node].active = active;
}

Bool qzStoredTree::GetNodeActive(long node)
{
    return Valid(node) ? records[node].active : FALSE;
}

void qzStoredTree::SetNodeName(long node, const char* name)
{
    if (Valid(node))
        CopyName(records[node].name, name);
}

const char* qzStoredTree::GetNodeName(long node)
{
    return Valid(node) ? records[node].name : nullptr;
}

// The pointer returned leads into the array and is good until the next Initialize.
qzStoredTreeNode* qzStoredTree::HitTest(qzMouseEvent& event)
{
    float x, y;
    event.Position(&x, &y);
    for (long i = 0; i < capacity; ++i) {
        qzStoredTreeNode& record = records[i];
        float width = qzLayoutDefaultNodeWidth, height = qzLayoutDefaultNodeHeight;
        if (dc)
            dc->GetTextExtent(record.name, &width, &height);
        // The right and lower limits are excluded: for x 5 and width 70 the hit range runs from -5
        // up to but not including 85.
        if (x >= record.x - 10 && x < record.x + width + 10 && y >= record.y - 10 && y < record.y + height + 10)
            return &record;
    }
    return nullptr;
}

#include "shapes/GraphLayout.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "graphics/qzStockObjects.h"
#include "shapes/TreeLayout.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(qzGraphLayout, qzObject)

// Neighbours in a row end at least this far apart.
enum { RowGap = 4 };

// ---------------------------------------------------------------------------------------------
// Nodes

qzGraphNode::qzGraphNode(long theId, const char* theName)
    : x(0), y(0), column(0), row(0), state(0), pass(0), inCount(0), name(theName ? qzCopyString(theName) : nullptr),
      id(theId), next(nullptr), backLink(nullptr), inEdges(nullptr), outEdges(nullptr)
{
}

qzGraphNode::~qzGraphNode()
{
    delete[] name;
}

void qzGraphLayout::Unlink(qzGraphNode* node)
{
    if (!node->backLink)
        return;
    *node->backLink = node->next;
    if (node->next)
        node->next->backLink = node->backLink;
    node->next = nullptr;
    node->backLink = nullptr;
}

void qzGraphLayout::PushFront(qzGraphNode** list, qzGraphNode* node)
{
    Unlink(node);
    node->next = *list;
    if (*list)
        (*list)->backLink = &node->next;
    *list = node;
    node->backLink = list;
}

void qzGraphLayout::MoveToRow(qzGraphNode* node, long row)
{
    node->row = row;
    PushFront(&rows[row], node);
}

// ---------------------------------------------------------------------------------------------
// The graph

qzGraphLayout::qzGraphLayout(qzDC* theDC)
    : transform{0, 0, 0, 0, 0, 0}, extent{0, 0, 400, 400}, width(0), deepestRow(0), unplaced(nullptr),
      nodeCount(0), box{0, 0, 400, 400}, rows(nullptr), rowBuffer(nullptr), rowScratch(nullptr), rowCapacity(0), dc(theDC), startList(nullptr), currentPass(0), passDeepestRow(0), descentVisits(0)
{
}

qzGraphLayout::~qzGraphLayout()
{
    ClearGraph();
}

qzGraphNode* qzGraphLayout::FindSparse(long id) const
{
    if (sparseIds.empty())
        return nullptr;
    auto found = sparseIds.find(id);
    return found == sparseIds.end() ? nullptr : found->second;
}

qzGraphNode* qzGraphLayout::AddNode(long id, const char* name)
{
    qzGraphNode* node = FindNode(id);
    if (node)
        return node;
    nodes.emplace_back(id, name);
    node = &nodes.back();
    // An id up to a few times the node count goes into the vector; a larger or negative one
    // would make it mostly empty.
    if (id >= 0 && (size_t)id < 4 * nodes.size() + 1024) {
        if ((size_t)id >= denseIds.size())
            denseIds.resize(std::max((size_t)id + 1, 2 * denseIds.size()), nullptr);
        denseIds[(size_t)id] = node;
    } else {
        sparseIds.emplace(id, node);
    }
    PushFront(&unplaced, node);
    ++nodeCount;
    return node;
}

qzGraphNode* qzGraphLayout::read_node(long id, const char* name)
{
    return AddNode(id, name);
}

void qzGraphLayout::read_edge(long edgeId, long sourceId, long targetId, long, long flag)
{
    qzGraphNode* source = AddNode(sourceId);
    qzGraphNode* target = AddNode(targetId);
    edges.emplace_back(edgeId, source, target);
    qzGraphEdge* edge = &edges.back();
    if (source == target || flag)
        return;
    edge->nextOut = source->outEdges;
    source->outEdges = edge;
    edge->nextIn = target->inEdges;
    target->inEdges = edge;
}

void qzGraphLayout::SetBoundingBox(float left, float top, float right, float bottom)
{
    box[0] = left;
    box[1] = top;
    box[2] = right;
    box[3] = bottom;
}

void qzGraphLayout::GetBoundingBox(float* left, float* top, float* right, float* bottom) const
{
    *left = box[0];
    *top = box[1];
    *right = box[2];
    *bottom = box[3];
}

void qzGraphLayout::ClearGraph()
{
    edges.clear();
    nodes.clear();
    denseIds.clear();
    sparseIds.clear();
    unplaced = nullptr;
    startList = nullptr;
    delete[] rows;
    delete[] rowBuffer;
    rows = nullptr;
    rowBuffer = nullptr;
    rowScratch = nullptr;
    rowCapacity = 0;
    nodeCount = 0;
    width = 0;
    deepestRow = 0;
    currentPass = 0;
    passDeepestRow = 0;
    descentVisits = 0;
    SetBoundingBox(0, 0, 400, 400);
    std::fill(transform, transform + 6, 0.0f);
}

float qzGraphLayout::GetNodeX(long id)
{
    qzGraphNode* node = FindNode(id);
    return node ? node->x : 0;
}

float qzGraphLayout::GetNodeY(long id)
{
    qzGraphNode* node = FindNode(id);
    return node ? node->y : 0;
}

long qzGraphLayout::GetNodeRow(long id) const
{
    qzGraphNode* node = FindNode(id);
    return node ? node->row : -1;
}

long qzGraphLayout::GetNodeColumn(long id) const
{
    qzGraphNode* node = FindNode(id);
    return node ? node->column : -1;
}

void qzGraphLayout::SetNodeX(long, float) {}
void qzGraphLayout::SetNodeY(long, float) {}
void qzGraphLayout::SetNodeActive(long, Bool) {}

Bool qzGraphLayout::GetNodeActive(long)
{
    return TRUE;
}

void qzGraphLayout::Initialize() {}
void qzGraphLayout::SetNodeName(long, const char*) {}

const char* qzGraphLayout::GetNodeName(long id)
{
    qzGraphNode* node = FindNode(id);
    if (node && !node->name) {
        char text[32];
        std::snprintf(text, sizeof text, "%ld", id);
        node->name = qzCopyString(text);
    }
    return node ? node->name : nullptr;
}

void qzGraphLayout::GetNodeSize(long id, float* w, float* h)
{
    qzLayoutNodeSize(dc, GetNodeName(id), w, h);
}

// ---------------------------------------------------------------------------------------------
// Layout

void qzGraphLayout::DoLayout()
{
    place_nodes();
    compute_transformation();
    const float* t = transform;
    // By index: a subclass told of a node may add more.
    for (size_t i = 0, n = nodes.size(); i < n; ++i) {
        qzGraphNode& node = nodes[i];
        const float column = (float)node.column, row = (float)node.row;
        node.x = t[0] * column + t[1] * row + t[2];
        node.y = t[3] * column + t[4] * row + t[5];
        SetNodeX(node.id, node.x);
        SetNodeY(node.id, node.y);
    }
}

void qzGraphLayout::place_nodes()
{
    count_incoming();
    // A later layout of nodes added since the last one puts them right of what is placed.
    long leftBound = currentPass > 0 ? width + RowGap : 0;
    long deepest = deepestRow;
    descentVisits = 0;
    while (unplaced) {
        ++currentPass;
        select_start_list();
        vertical_placement();
        deepest = std::max(deepest, passDeepestRow);
        reverse_back_edges();
        sink_nodes();
        raise_nodes();
        horizontal_placement(leftBound);
        leftBound = width + RowGap;
    }
    deepestRow = deepest;
}

void qzGraphLayout::count_incoming()
{
    for (qzGraphNode* node = unplaced; node; node = node->next) {
        node->inCount = 0;
        for (qzGraphEdge* edge = node->inEdges; edge; edge = edge->nextIn)
            ++node->inCount;
    }
}

void qzGraphLayout::select_start_list()
{
    long fewest = -1;
    for (qzGraphNode* node = unplaced; node; node = node->next)
        if (fewest < 0 || node->inCount < fewest)
            fewest = node->inCount;
    // The unplaced list runs newest first; taking its nodes to the front of the start list one
    // by one leaves them there in the order they were added.
    qzGraphNode* node = unplaced;
    while (node) {
        qzGraphNode* next = node->next;
        if (node->inCount == fewest)
            PushFront(&startList, node);
        node = next;
    }
}

// Gives every node reached from the start list its longest distance from a start node: a
// depth-first descent that walks on again from a placed node whenever a longer path reaches it,
// and stops at a node on its own path (the edge that led there closes a cycle). Each walk on
// moves a node to a deeper row, so no node is placed more times than there are rows. The descent
// keeps its path on a stack of its own, as a long chain would go deeper than the program's stack.
void qzGraphLayout::vertical_placement()
{
    ReleaseRows();
    if (nodeCount > rowCapacity) {
        delete[] rows;
        delete[] rowBuffer;
        rowCapacity = nodeCount;
        rows = new qzGraphNode*[rowCapacity]();
        // The two halves of one block: the row gathered for sorting, and room to merge into.
        rowBuffer = new qzGraphNode*[2 * rowCapacity];
        rowScratch = rowBuffer + rowCapacity;
    }
    passDeepestRow = 0;

    struct Step {
        qzGraphNode* node;
        qzGraphEdge* nextEdge;
    };
    std::vector<Step> path;
    auto descend = [&](qzGraphNode* node, long row) {
        if (node->state == 1)
            return;
        // Nodes of an earlier pass stay in their strip.
        if (node->state == 2 && (node->pass != currentPass || row <= node->row))
            return;
        ++descentVisits;
        passDeepestRow = std::max(passDeepestRow, row);
        node->state = 1;
        node->pass = currentPass;
        node->column = 0;
        MoveToRow(node, row);
        path.push_back({node, node->outEdges});
    };

    while (startList) {
        descend(startList, 0);
        while (!path.empty()) {
            Step& step = path.back();
            qzGraphEdge* edge = step.nextEdge;
            if (!edge) {
                step.node->state = 2;
                path.pop_back();
                continue;
            }
            step.nextEdge = edge->nextOut;
            descend(edge->target, step.node->row + 1);
        }
    }
}

// The rows of the last pass are let go; their nodes stay where that pass put them.
void qzGraphLayout::ReleaseRows()
{
    for (long r = 0; r <= passDeepestRow && r < rowCapacity; ++r)
        while (rows[r])
            Unlink(rows[r]);
}

void qzGraphLayout::reverse_back_edges()
{
    for (long r = 0; r <= passDeepestRow; ++r) {
        for (qzGraphNode* node = rows[r]; node; node = node->next) {
            qzGraphEdge** link = &node->outEdges;
            while (*link) {
                qzGraphEdge* edge = *link;
                qzGraphNode* target = edge->target;
                if (!InPass(edge) || target->row >= node->row) {
                    link = &edge->nextOut;
                    continue;
                }
                *link = edge->nextOut;
                for (qzGraphEdge** in = &target->inEdges; *in; in = &(*in)->nextIn)
                    if (*in == edge) {
                        *in = edge->nextIn;
                        break;
                    }
                edge->source = target;
                edge->target = node;
                edge->nextOut = target->outEdges;
                target->outEdges = edge;
                edge->nextIn = node->inEdges;
                node->inEdges = edge;
            }
        }
    }
}

void qzGraphLayout::sink_nodes()
{
    for (long r = passDeepestRow - 1; r >= 0; --r) {
        qzGraphNode* node = rows[r];
        while (node) {
            qzGraphNode* next = node->next;
            long highestChild = -1;
            for (qzGraphEdge* edge = node->outEdges; edge; edge = edge->nextOut)
                if (InPass(edge) && (highestChild < 0 || edge->target->row < highestChild))
                    highestChild = edge->target->row;
            if (highestChild >= 0) {
                const long below = std::min(highestChild, passDeepestRow) - 1;
                if (below > r)
                    MoveToRow(node, below);
            }
            node = next;
        }
    }
}

void qzGraphLayout::raise_nodes()
{
    for (long r = 1; r < passDeepestRow; ++r) {
        qzGraphNode* node = rows[r];
        while (node) {
            qzGraphNode* next = node->next;
            long ins = 0, outs = 0, deepestParent = 0;
            for (qzGraphEdge* edge = node->inEdges; edge; edge = edge->nextIn)
                if (InPass(edge)) {
                    ++ins;
                    deepestParent = std::max(deepestParent, edge->source->row);
                }
            for (qzGraphEdge* edge = node->outEdges; edge; edge = edge->nextOut)
                if (InPass(edge))
                    ++outs;
            if (ins > 0 && ins >= outs && deepestParent + 1 < r)
                MoveToRow(node, deepestParent + 1);
            node = next;
        }
    }
}

void qzGraphLayout::horizontal_placement(long leftBound)
{
    const long deepest = passDeepestRow;
    // Down the rows after the parents, up after the children, then twice more with both.
    horizontal_assign(0, deepest + 1, 1, 0);
    horizontal_assign(deepest - 1, -1, 1, 0);
    horizontal_assign(1, deepest + 1, 2, 1);
    horizontal_assign(deepest - 1, -1, 2, 2);
    shift_to_leftbound(leftBound);
}

void qzGraphLayout::horizontal_assign(long firstRow, long endRow, long weight1, long weight2)
{
    const bool down = endRow > firstRow;
    const long parentWeight = down ? weight1 : weight2;
    const long childWeight = down ? weight2 : weight1;
    for (long r = firstRow; r != endRow; r += down ? 1 : -1) {
        for (qzGraphNode* node = rows[r]; node; node = node->next)
            weighted_x(node, parentWeight, childWeight);
        Distrib_row(r);
    }
}

// A neighbour's weight, one less for an edge that spans more than one row.
static long NeighbourWeight(long weight, const qzGraphNode* a, const qzGraphNode* b)
{
    const long span = a->row > b->row ? a->row - b->row : b->row - a->row;
    return weight > 1 && span > 1 ? weight - 1 : weight;
}

void qzGraphLayout::weighted_x(qzGraphNode* node, long parentWeight, long childWeight)
{
    long n = 0, t = 0;
    if (parentWeight != 0)
        for (qzGraphEdge* edge = node->inEdges; edge; edge = edge->nextIn)
            if (InPass(edge)) {
                const long w = NeighbourWeight(parentWeight, node, edge->source);
                n += w;
                t += edge->source->column * w;
            }
    if (childWeight != 0)
        for (qzGraphEdge* edge = node->outEdges; edge; edge = edge->nextOut)
            if (InPass(edge)) {
                const long w = NeighbourWeight(childWeight, node, edge->target);
                n += w;
                t += edge->target->column * w;
            }
    // The weighted mean, rounded to the nearest whole number (halves away from zero).
    if (n > 0)
        node->column = t > 0 ? (t + n / 2) / n : (t - n / 2) / n;
}

// Sorts the nodes by column, stably, so that nodes at one position keep their order in the row
// and layouts repeat: short runs by insertion, then runs merged pairwise between the two buffers.
// Returns the buffer holding the result. std::stable_sort gave the same order but took a
// temporary buffer from the heap on every call, for each row of each sweep.
static qzGraphNode** SortByColumn(qzGraphNode** items, qzGraphNode** scratch, long count)
{
    const long run = 16;
    for (long start = 0; start < count; start += run) {
        const long end = std::min(start + run, count);
        for (long i = start + 1; i < end; ++i) {
            qzGraphNode* item = items[i];
            long j = i;
            for (; j > start && items[j - 1]->column > item->column; --j)
                items[j] = items[j - 1];
            items[j] = item;
        }
    }
    for (long width = run; width < count; width *= 2) {
        for (long left = 0; left < count; left += 2 * width) {
            const long middle = std::min(left + width, count), right = std::min(left + 2 * width, count);
            long a = left, b = middle, k = left;
            while (a < middle && b < right)
                scratch[k++] = items[b]->column < items[a]->column ? items[b++] : items[a++];
            while (a < middle)
                scratch[k++] = items[a++];
            while (b < right)
                scratch[k++] = items[b++];
        }
        std::swap(items, scratch);
    }
    return items;
}

void qzGraphLayout::Distrib_row(long row)
{
    long count = 0;
    for (qzGraphNode* node = rows[row]; node; node = node->next)
        rowBuffer[count++] = node;
    if (count < 2)
        return;
    qzGraphNode** sorted = SortByColumn(rowBuffer, rowScratch, count);
    const long half = count / 2;
    long right, left;  // the first node of each spread, going outward
    long before, after;  // where the node before the first right-hand one and after the first
                         // left-hand one count as lying
    if (count % 2) {
        const long middle = sorted[half]->column;
        right = half + 1;
        left = half - 1;
        before = after = middle;
    } else {
        const long middle = (sorted[half - 1]->column + sorted[half]->column) / 2;
        right = half;
        left = half - 1;
        before = middle - RowGap / 2;
        after = middle + RowGap / 2;
    }
    for (long i = right; i < count; ++i) {
        sorted[i]->column = std::max(sorted[i]->column, before + RowGap);
        before = sorted[i]->column;
    }
    for (long i = left; i >= 0; --i) {
        sorted[i]->column = std::min(sorted[i]->column, after - RowGap);
        after = sorted[i]->column;
    }
}

void qzGraphLayout::shift_to_leftbound(long leftBound)
{
    bool any = false;
    long smallest = 0, largest = 0;
    for (long r = 0; r <= passDeepestRow; ++r)
        for (qzGraphNode* node = rows[r]; node; node = node->next) {
            if (!any || node->column < smallest)
                smallest = node->column;
            if (!any || node->column > largest)
                largest = node->column;
            any = true;
        }
    if (!any)
        return;
    const long shift = leftBound - smallest;
    for (long r = 0; r <= passDeepestRow; ++r)
        for (qzGraphNode* node = rows[r]; node; node = node->next)
            node->column += shift;
    width = largest + shift;
}

void qzGraphLayout::compute_transformation()
{
    const float identity[6] = {1, 0, 0, 0, 1, 0};
    std::copy(identity, identity + 6, transform);
    extent[0] = 0;
    extent[1] = 0;
    extent[2] = (float)width;
    extent[3] = (float)deepestRow;
    for (int axis = 0; axis < 2; ++axis)
        if (extent[axis + 2] - extent[axis] == 0) {
            extent[axis] = -2;
            extent[axis + 2] = 2;
        }
    const float sx = (box[2] - box[0]) / (extent[2] - extent[0]);
    const float sy = (box[3] - box[1]) / (extent[3] - extent[1]);
    const float scale = std::min(sx, sy);
    for (float& v : transform)
        v *= scale;
    for (float& v : extent)
        v *= scale;
    transform[2] += box[0];
    transform[5] += box[1];
    extent[0] += box[0];
    extent[2] += box[0];
    extent[1] += box[1];
    extent[3] += box[1];
}

// ---------------------------------------------------------------------------------------------
// Drawing

void qzGraphLayout::Draw()
{
    if (!dc)
        return;
    dc->Clear();
    DrawEdges();
    DrawNodes();
}

void qzGraphLayout::DrawNodes()
{
    if (!dc)
        return;
    for (size_t i = 0, n = nodes.size(); i < n; ++i)
        DrawNode(nodes[i].id);
}

void qzGraphLayout::DrawEdges()
{
    if (!dc)
        return;
    for (size_t i = 0, n = edges.size(); i < n; ++i)
        DrawEdge(edges[i].source->id, edges[i].target->id);
}

void qzGraphLayout::DrawNode(long id)
{
    if (!dc)
        return;
    char buffer[qzLayoutDrawnNameLength + 1];
    const char* text = qzLayoutNodeText(GetNodeName(id), buffer);
    float w, h;
    dc->GetTextExtent(text, &w, &h);
    dc->SetBrush(StockCyanBrush);
    dc->SetPen(StockBlackPen);
    dc->SetTextBackground(StockCyanColour);
    const float x = GetNodeX(id), y = GetNodeY(id);
    dc->DrawRoundedRectangle(x - 3, y - h / 2 - 3, w + 6, h + 6, -0.3f);
    dc->DrawText(text, x, y - h / 2);
}

void qzGraphLayout::DrawEdge(long sourceId, long targetId)
{
    if (dc)
        dc->DrawLine(GetNodeX(sourceId), GetNodeY(sourceId), GetNodeX(targetId), GetNodeY(targetId));
}

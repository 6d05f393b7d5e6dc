// A tree layout over a tree of the tests' own, kept in arrays: each node knows its children, so
// finding them takes constant time. Node sizes can be set per node (the default: the layout's).
#ifndef MORVA_TESTS_SHAPES_VECTOR_TREE_H
#define MORVA_TESTS_SHAPES_VECTOR_TREE_H

#include <vector>

#include "shapes/TreeLayout.h"

namespace treetest {

class VectorTree : public qzTreeLayout
{
public:
    struct Node {
        long parent = -1;
        std::vector<long> children;
        float x = 0, y = 0;
        Bool active = FALSE;
        float width = -1, height = -1;  // negative: the layout's own size
    };

    VectorTree() { SetTopNode(0); }

    // Adds a node under `parent` (-1: a root) and answers its id.
    long Add(long parent, float width = -1, float height = -1)
    {
        const long id = (long)nodes.size();
        Node node;
        node.parent = parent;
        node.width = width;
        node.height = height;
        nodes.push_back(node);
        if (parent >= 0)
            nodes[(size_t)parent].children.push_back(id);
        return id;
    }
    void Reserve(long n) { nodes.reserve((size_t)n); }

    void GetChildren(long node, qzList& list) override
    {
        for (long child : nodes[(size_t)node].children)
            list.Append((intptr_t)child, nullptr);
    }
    long GetNextNode(long node) override
    {
        return node < 0 || node + 1 >= (long)nodes.size() ? -1 : node + 1;
    }
    long GetNodeParent(long node) override { return node < 0 ? -1 : nodes[(size_t)node].parent; }
    float GetNodeX(long node) override { return nodes[(size_t)node].x; }
    float GetNodeY(long node) override { return nodes[(size_t)node].y; }
    void SetNodeX(long node, float x) override { nodes[(size_t)node].x = x; }
    void SetNodeY(long node, float y) override { nodes[(size_t)node].y = y; }
    void SetNodeActive(long node, Bool flag) override { nodes[(size_t)node].active = flag; }
    Bool GetNodeActive(long node) override { return nodes[(size_t)node].active; }
    void GetNodeSize(long node, float* width, float* height) override
    {
        const Node& n = nodes[(size_t)node];
        qzTreeLayout::GetNodeSize(node, width, height);
        if (n.width >= 0)
            *width = n.width;
        if (n.height >= 0)
            *height = n.height;
    }

    std::vector<Node> nodes;
};

}  // namespace treetest

#endif

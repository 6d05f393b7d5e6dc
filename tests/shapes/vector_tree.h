// A tree layout over a tree of the tests' own, kept in parallel arrays with each node's children
// linked as a list of siblings: finding the children costs constant time per child, and a tree of
// a hundred thousand nodes stays small. Node sizes can be set per node (the default: the layout's).
#ifndef MORVA_TESTS_SHAPES_VECTOR_TREE_H
#define MORVA_TESTS_SHAPES_VECTOR_TREE_H

#include <utility>
#include <vector>

#include "shapes/TreeLayout.h"

namespace treetest {

class VectorTree : public qzTreeLayout
{
public:
    VectorTree() { SetTopNode(0); }

    // Adds a node as the last child of `parent` (-1: a root) and answers its id; a negative size
    // leaves that dimension to the layout.
    long Add(long parent, float width = -1, float height = -1)
    {
        const long id = (long)parents.size();
        parents.push_back(parent);
        firstChild.push_back(-1);
        lastChild.push_back(-1);
        nextSibling.push_back(-1);
        xs.push_back(0);
        ys.push_back(0);
        active.push_back(0);
        if (width >= 0 || height >= 0) {
            sizes.resize((size_t)id + 1, {-1.0f, -1.0f});
            sizes[(size_t)id] = {width, height};
        }
        if (parent >= 0) {
            long& last = lastChild[(size_t)parent];
            (last < 0 ? firstChild[(size_t)parent] : nextSibling[(size_t)last]) = id;
            last = id;
        }
        return id;
    }
    void Reserve(long n)
    {
        for (auto* v : {&parents, &firstChild, &lastChild, &nextSibling})
            v->reserve((size_t)n);
        for (auto* v : {&xs, &ys})
            v->reserve((size_t)n);
        active.reserve((size_t)n);
    }
    long Size() const { return (long)parents.size(); }
    std::vector<long> Children(long node) const
    {
        std::vector<long> list;
        for (long c = firstChild[(size_t)node]; c >= 0; c = nextSibling[(size_t)c])
            list.push_back(c);
        return list;
    }

    void GetChildren(long node, qzList& list) override
    {
        for (long c = firstChild[(size_t)node]; c >= 0; c = nextSibling[(size_t)c])
            list.Append((intptr_t)c, nullptr);
    }
    long GetNextNode(long node) override { return node < 0 || node + 1 >= Size() ? -1 : node + 1; }
    long GetNodeParent(long node) override { return node < 0 ? -1 : parents[(size_t)node]; }
    float GetNodeX(long node) override { return xs[(size_t)node]; }
    float GetNodeY(long node) override { return ys[(size_t)node]; }
    void SetNodeX(long node, float x) override { xs[(size_t)node] = x; }
    void SetNodeY(long node, float y) override { ys[(size_t)node] = y; }
    void SetNodeActive(long node, Bool flag) override { active[(size_t)node] = flag ? 1 : 0; }
    Bool GetNodeActive(long node) override { return active[(size_t)node]; }
    void GetNodeSize(long node, float* width, float* height) override
    {
        qzTreeLayout::GetNodeSize(node, width, height);
        if ((size_t)node < sizes.size()) {
            if (sizes[(size_t)node].first >= 0)
                *width = sizes[(size_t)node].first;
            if (sizes[(size_t)node].second >= 0)
                *height = sizes[(size_t)node].second;
        }
    }

private:
    std::vector<long> parents, firstChild, lastChild, nextSibling;
    std::vector<float> xs, ys;
    std::vector<char> active;
    std::vector<std::pair<float, float>> sizes;  // only as far as the last node given a size
};

}  // namespace treetest

#endif

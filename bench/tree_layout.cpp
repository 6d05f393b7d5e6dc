// Tree layout of random trees from about 1,500 to 100,000 nodes, in both orientations, through a
// subclass whose child lists cost constant time: the time per node, and the ratio of each doubling
// of the tree to the size before (a layout linear in the nodes gives about 2; the target is at
// most 2.2).
#include "bench/bench.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "tests/shapes/graph_reference.h"
#include "tests/shapes/vector_tree.h"

namespace {

// Each node hangs under one of the nodes before it: a random recursive tree (shallow and bushy)
// or, with a small reach, a deep and narrow one. The nodes are then numbered in depth-first order,
// as a program that builds its tree by walking it would hold them, so that the subject's own
// storage is read in about the order the layout walks it.
std::unique_ptr<treetest::VectorTree> RandomTree(long n, long reach, uint64_t seed)
{
    graphref::Random random(seed);
    std::vector<std::vector<long>> children((size_t)n);
    for (long i = 1; i < n; ++i)
        children[(size_t)(i - 1 - random.Below(reach > 0 && reach < i ? reach : i))].push_back(i);
    auto tree = std::make_unique<treetest::VectorTree>();
    tree->Reserve(n);
    std::vector<std::pair<long, long>> stack = {{0, -1}};  // node, its parent's new id
    while (!stack.empty()) {
        const auto [node, parent] = stack.back();
        stack.pop_back();
        const long id = tree->Add(parent);
        const auto& c = children[(size_t)node];
        for (auto it = c.rbegin(); it != c.rend(); ++it)
            stack.push_back({*it, id});
    }
    return tree;
}

}  // namespace

int main()
{
    std::printf("Tree layout (x86_64 build under Wine when run by tools/bench.sh)\n");
    const struct {
        const char* name;
        long reach;  // 0: any earlier node
    } shapes[] = {{"random recursive tree", 0}, {"deep tree (parent among the 4 before)", 4}};
    for (const auto& shape : shapes)
        for (long orientation : {0L, 1L}) {
            std::printf("\n%s, %s\n", shape.name, orientation ? "top down" : "left to right");
            std::printf("%8s %12s %14s %10s\n", "nodes", "ms", "ns per node", "doubling");
            double previous = 0;
            for (long n = 100000 >> 6; n <= 100000; n *= 2) {
                auto tree = RandomTree(n, shape.reach, 7 + (uint64_t)n);
                tree->SetOrientation(orientation);
                const double seconds = morvabench::Seconds([&] { tree->DoLayout(0); }, 7);
                morvabench::Keep((long long)tree->GetNodeY(n - 1));
                if (previous > 0)
                    std::printf("%8ld %12.3f %14.1f %10.2f\n", n, seconds * 1e3, seconds * 1e9 / (double)n,
                                seconds / previous);
                else
                    std::printf("%8ld %12.3f %14.1f %10s\n", n, seconds * 1e3, seconds * 1e9 / (double)n, "-");
                previous = seconds;
            }
        }
    return 0;
}

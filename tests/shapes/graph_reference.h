// Small graphs for the graph layout's tests and benchmarks, and the row descent written out as a
// plain recursive walk, to check the layout's own (which keeps its path on a stack of its own)
// against.
#ifndef MORVA_TESTS_SHAPES_GRAPH_REFERENCE_H
#define MORVA_TESTS_SHAPES_GRAPH_REFERENCE_H

#include <cstdint>
#include <utility>
#include <vector>

#include "shapes/GraphLayout.h"

namespace graphref {

// Nodes 0 .. n - 1, added in that order; edges added in list order.
struct Graph {
    long n = 0;
    std::vector<std::pair<long, long>> edges;
};

// A small deterministic generator (the same numbers on every platform).
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed * 2862933555777941757ULL + 3037000493ULL) {}
    uint32_t Next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (uint32_t)(state >> 33);
    }
    long Below(long n) { return n > 0 ? (long)(Next() % (uint32_t)n) : 0; }
};

// A graph of n nodes and m edges without self-loops; acyclic ones run from lower to higher
// numbers, within `window` of each other (0: anywhere).
inline Graph RandomGraph(Random& random, long n, long m, bool acyclic, long window = 0)
{
    Graph g;
    g.n = n;
    if (n < 2)
        return g;
    while ((long)g.edges.size() < m) {
        long a = random.Below(n), b = random.Below(n);
        if (window > 0)
            b = a + 1 + random.Below(window);
        if (a == b || b >= n)
            continue;
        if (acyclic && a > b)
            std::swap(a, b);
        g.edges.push_back({a, b});
    }
    return g;
}

// Layers of `width` nodes, every node of a layer joined to every node of the next; with
// `skips`, every node also to every node two layers down, so paths of two lengths meet.
inline Graph Ladder(long layers, long width, bool skips)
{
    Graph g;
    g.n = layers * width;
    for (long l = 0; l + 1 < layers; ++l)
        for (long i = 0; i < width; ++i)
            for (long j = 0; j < width; ++j) {
                g.edges.push_back({l * width + i, (l + 1) * width + j});
                if (skips && l + 2 < layers)
                    g.edges.push_back({l * width + i, (l + 2) * width + j});
            }
    return g;
}

// Hands the graph to a layout: the nodes in order, then the edges numbered from 1.
inline void Load(qzGraphLayout& layout, const Graph& g)
{
    for (long i = 0; i < g.n; ++i)
        layout.AddNode(i);
    long id = 1;
    for (const auto& e : g.edges)
        layout.read_edge(id++, e.first, e.second);
}

// The rows each pass of the descent gives, before nodes sink or rise.
struct Rows {
    std::vector<long> row, pass;
    long visits = 0;
};

// Passes as the layout runs them: each starts from the unplaced nodes with the fewest in-edges,
// in the order they were added; a node placed by an earlier pass is left alone.
inline Rows LiteralDescent(const Graph& g)
{
    Rows r;
    r.row.assign((size_t)g.n, 0);
    r.pass.assign((size_t)g.n, 0);
    std::vector<std::vector<long>> out((size_t)g.n);
    std::vector<long> inCount((size_t)g.n, 0), state((size_t)g.n, 0);
    for (const auto& e : g.edges) {
        out[(size_t)e.first].insert(out[(size_t)e.first].begin(), e.second);  // newest first
        ++inCount[(size_t)e.second];
    }
    long pass = 0;
    struct Walk {
        Rows& r;
        std::vector<std::vector<long>>& out;
        std::vector<long>& state;
        long pass;
        void Descend(long v, long y)
        {
            const size_t i = (size_t)v;
            if (state[i] == 1)
                return;
            if (state[i] == 2 && (r.pass[i] != pass || y <= r.row[i]))
                return;
            ++r.visits;
            r.row[i] = y;
            r.pass[i] = pass;
            state[i] = 1;
            for (long t : out[i])
                Descend(t, y + 1);
            state[i] = 2;
        }
    };
    for (;;) {
        long fewest = -1;
        for (long v = 0; v < g.n; ++v)
            if (state[(size_t)v] == 0 && (fewest < 0 || inCount[(size_t)v] < fewest))
                fewest = inCount[(size_t)v];
        if (fewest < 0)
            break;
        ++pass;
        std::vector<long> start;
        for (long v = 0; v < g.n; ++v)
            if (state[(size_t)v] == 0 && inCount[(size_t)v] == fewest)
                start.push_back(v);
        Walk walk{r, out, state, pass};
        for (long s : start)
            walk.Descend(s, 0);
    }
    return r;
}

// Runs only the passes' row descents of the layout, as a layout would.
class DescentProbe : public qzGraphLayout
{
public:
    Rows Descend()
    {
        count_incoming();
        while (unplaced) {
            ++currentPass;
            select_start_list();
            vertical_placement();
        }
        Rows r;
        r.visits = GetDescentVisits();
        for (long i = 0; i < nodeCount; ++i) {
            r.row.push_back(FindNode(i)->row);
            r.pass.push_back(FindNode(i)->pass);
        }
        return r;
    }
};

}  // namespace graphref

#endif

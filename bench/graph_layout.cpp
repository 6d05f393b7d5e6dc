// Graph layout against Graphviz's dot on one seeded family of random acyclic graphs (E = 1.5 N,
// each edge within N/5 of its source, N from 100 to 2,000): the time of each, their ratio, the
// layers each used and the edge crossings of each drawing, counted from the node positions in one
// way for both (straight lines between node centres). Our time covers building the graph and
// laying it out; dot runs as a native program on the same graph written as a file, and its time
// less that of an empty graph (its start-up) is set against ours. The target: at least 5 times
// faster than dot at every size; crossings are shown, not tuned.
//
// Then the row descent on layered complete-bipartite ladders: its node visits for each doubling
// of the number of layers, without and with rungs that skip a layer.
#include "bench/bench.h"
#include "bench/dot_compare.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/shapes/graph_reference.h"

namespace {

using dotbench::BestOf;
using dotbench::Crossings;
using dotbench::DistinctRows;
using dotbench::Dot;
using dotbench::Point;

void CompareWithDot()
{
    Dot dot;
    if (!dot.Ok())
        std::printf("dot was not found (Debian package graphviz, run under Wine): only our own figures\n");
    double startUp = -1;
    if (dot.Ok()) {
        graphref::Graph empty;
        dot.Write(empty, "empty");
        startUp = BestOf(5, dot, "empty");
        std::printf("dot start-up (an empty graph): %.1f ms\n", startUp * 1e3);
    }
    std::printf("\n%6s %6s %10s %10s %10s %8s %9s %9s %10s %10s\n", "nodes", "edges", "ours ms", "dot ms",
                "dot-start", "ratio", "layers", "dot's", "crossings", "dot's");
    for (long n : {100L, 200L, 500L, 1000L, 2000L}) {
        graphref::Random random(1000 + (uint64_t)n);
        const graphref::Graph g = graphref::RandomGraph(random, n, n * 3 / 2, true, n / 5);
        std::vector<Point> ours((size_t)n);
        long layers = 0;
        const double seconds = morvabench::Seconds(
            [&] {
                qzGraphLayout layout;
                layout.SetBoundingBox(0, 0, 1000, 1000);
                graphref::Load(layout, g);
                layout.DoLayout();
                for (long i = 0; i < n; ++i)
                    ours[(size_t)i] = {layout.GetNodeX(i), layout.GetNodeY(i)};
                layers = layout.GetDeepestRow() + 1;
            },
            7);
        const long ourCrossings = Crossings(g, ours);
        if (!dot.Ok()) {
            std::printf("%6ld %6zu %10.3f %10s %10s %8s %9ld %9s %10ld %10s\n", n, g.edges.size(), seconds * 1e3, "-",
                        "-", "-", layers, "-", ourCrossings, "-");
            continue;
        }
        const std::string name = "g" + std::to_string(n);
        dot.Write(g, name);
        const double dotSeconds = BestOf(n >= 1000 ? 3 : 5, dot, name);
        if (dotSeconds < 0) {
            std::printf("%6ld: dot failed\n", n);
            continue;
        }
        const std::vector<Point> theirs = dot.Positions(name, n);
        const double dotLayout = std::max(dotSeconds - startUp, 0.0);
        std::printf("%6ld %6zu %10.3f %10.1f %10.1f %8.0f %9ld %9ld %10ld %10ld\n", n, g.edges.size(), seconds * 1e3,
                    dotSeconds * 1e3, dotLayout * 1e3, dotLayout / seconds, layers, DistinctRows(theirs),
                    ourCrossings, Crossings(g, theirs));
    }
}

void LadderVisits()
{
    std::printf("\nRow descent on ladders: node visits (each placement of a node counts)\n");
    for (long width : {2L, 4L})
        for (bool skips : {false, true}) {
            std::printf("\nwidth %ld, %s\n%8s %8s %10s %10s %10s\n", width,
                        skips ? "rungs also to the layer after next" : "rungs to the next layer only", "layers",
                        "nodes", "visits", "per node", "doubling");
            long previous = 0;
            for (long layers = 16; layers <= 512; layers *= 2) {
                const graphref::Graph g = graphref::Ladder(layers, width, skips);
                graphref::DescentProbe probe;
                graphref::Load(probe, g);
                const long visits = probe.Descend().visits;
                std::printf("%8ld %8ld %10ld %10.1f", layers, g.n, visits, (double)visits / (double)g.n);
                if (previous > 0)
                    std::printf(" %10.2f\n", (double)visits / (double)previous);
                else
                    std::printf(" %10s\n", "-");
                previous = visits;
            }
        }
}

}  // namespace

int main()
{
    std::printf("Graph layout against dot (x86_64 build under Wine when run by tools/bench.sh; dot native)\n");
    CompareWithDot();
    LadderVisits();
    return 0;
}

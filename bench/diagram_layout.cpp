// Layout of a diagram card's node images.
//
// Format Tree on trees of 1,000 and 10,000 "Process" images (each node the child of node (i - 1) / 3,
// joined by "Link" arcs): the time per node and the ratio of the two per-node costs, which stays
// near 1 when building the parent map and placing the nodes are linear.
//
// Format Graph on cards holding the seeded graph family of the graph layout benchmark (E = 1.5 N,
// each edge within N/5 of its source, N from 100 to 2,000), against Graphviz's dot -Tplain on the
// same graphs: both times (and the layout library's alone on the graph), their ratio, and the edge crossings of both drawings counted from the
// node centres the same way. The card's time covers presenting the images and lines to the
// layout, laying out, moving every image once with its lines and the one redraw; dot's is less
// its start-up. The goal: the card at least 200 times faster than dot from 500 nodes on. The
// redraw of the laid-out card (cleared and drawn again, as the layout ends) is timed on its own
// as well, with dot's time over the rest of the card's: how much of the card's time is drawing.
#include "bench/bench.h"
#include "bench/diagram_bench.h"
#include "bench/dot_compare.h"
#include "bench/shape_bench.h"

#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/ImageEvents.h"
#include "shapes/GraphLayout.h"

#include <cstdio>
#include <vector>

namespace {

// Runs of each figure, the card's and dot's alike: a sub-millisecond layout is easily lost to one
// slow run (Wine pushes the window to the screen after about 50 ms of drawing), and a best of few
// runs then decides the ratio.
const int kRuns = 15;

vkDiagramCard* card = nullptr;
std::vector<CanvasObject*> nodes;

// Shows a card with the nodes and the graph's edges as lines; false when one could not be made.
bool Build(long n, const std::vector<std::pair<long, long>>& edges)
{
    card = diagrambench::ShowFlowCard();
    card->GetDiagramCanvas()->SetQuickEditMode(TRUE);
    nodes.clear();
    for (long i = 0; i < n; i++) {
        CanvasObject* shape = card->CreateNodeImage("Process");
        if (!shape)
            return false;
        shape->Move(50.0f + (float)(i % 40) * 60, 50.0f + (float)(i / 40) * 40, FALSE);
        nodes.push_back(shape);
    }
    for (const auto& e : edges) {
        CanvasObject* from = nodes[(size_t)e.first];
        if (!CreateArcImage((vkImageRecord*)from->GetClientData(), from, nodes[(size_t)e.second], 0, 0, "Link",
                            nullptr))
            return false;
    }
    return true;
}

void Drop()
{
    diagrambench::DropCard(card);
    card = nullptr;
}

void TreeLayouts()
{
    std::printf("Format Tree (each node the child of node (i - 1) / 3)\n");
    double previous = 0;
    for (long n : {1000L, 10000L}) {
        std::vector<std::pair<long, long>> edges;
        for (long i = 1; i < n; i++)
            edges.push_back({(i - 1) / 3, i});
        if (!Build(n, edges)) {
            std::printf("  the card of %ld nodes could not be made\n", n);
            Drop();
            continue;
        }
        double s = morvabench::Seconds([] { card->LayoutTree(nodes[0], 0); }, 3);
        double each = s / (double)n;
        std::printf("  %6ld nodes: %8.1f ms, %6.2f us per node", n, s * 1e3, each * 1e6);
        if (previous > 0)
            std::printf(", per-node ratio %.2f", each / previous);
        std::printf("\n");
        previous = each;
        Drop();
    }
}

void GraphLayouts()
{
    dotbench::Dot dot;
    double startUp = -1;
    if (dot.Ok()) {
        graphref::Graph empty;
        dot.Write(empty, "empty");
        startUp = dotbench::BestOf(kRuns, dot, "empty");
    } else {
        std::printf("dot was not found (Debian package graphviz, run under Wine): only the card's figures\n");
    }
    std::printf("\nFormat Graph against dot -Tplain (dot's time less its start-up)\n");
    std::printf("%6s %6s %10s %10s %10s %10s %8s %10s %10s %10s  %s\n", "nodes", "edges", "layout ms", "card ms",
                "redraw ms", "dot ms", "ratio", "undrawn", "crossings", "dot's", "goal >= 200x");
    for (long n : {100L, 200L, 500L, 1000L, 2000L}) {
        graphref::Random random(1000 + (uint64_t)n);
        const graphref::Graph g = graphref::RandomGraph(random, n, n * 3 / 2, true, n / 5);
        if (!Build(n, g.edges)) {
            std::printf("%6ld: the card could not be made\n", n);
            Drop();
            continue;
        }
        double s = morvabench::Seconds([] { card->LayoutGraph(); }, kRuns);
        double redraw = morvabench::Seconds([] {
            card->GetDiagramCanvas()->Clear();
            card->GetDiagramCanvas()->Redraw();
        }, kRuns);
        // The layout library alone on the same graph, for what the card adds.
        double alone = morvabench::Seconds([&] {
            qzGraphLayout layout(nullptr);
            for (long i = 0; i < n; i++)
                layout.read_node(i, nullptr);
            long id = 0;
            for (const auto& e : g.edges)
                layout.read_edge(id++, e.first, e.second);
            layout.DoLayout();
        }, kRuns);
        std::vector<dotbench::Point> ours;
        for (CanvasObject* shape : nodes)
            ours.push_back({shape->GetX(), shape->GetY()});
        Drop();
        long crossings = dotbench::Crossings(g, ours);
        if (!dot.Ok()) {
            std::printf("%6ld %6zu %10.1f %10.1f %10.1f %10s %8s %10s %10ld %10s\n", n, g.edges.size(), alone * 1e3,
                        s * 1e3, redraw * 1e3, "-", "-", "-", crossings, "-");
            continue;
        }
        const std::string name = "g" + std::to_string(n);
        dot.Write(g, name);
        double dotSeconds = dotbench::BestOf(kRuns, dot, name);
        if (dotSeconds < 0) {
            std::printf("%6ld: dot failed\n", n);
            continue;
        }
        double dotLayout = std::max(dotSeconds - startUp, 0.0);
        const double ratio = dotLayout / s;
        const double undrawn = s > redraw ? dotLayout / (s - redraw) : 0;
        std::printf("%6ld %6zu %10.1f %10.1f %10.1f %10.1f %8.1f %10.1f %10ld %10ld  %s\n", n, g.edges.size(),
                    alone * 1e3, s * 1e3, redraw * 1e3, dotLayout * 1e3, ratio, undrawn, crossings,
                    dotbench::Crossings(g, dot.Positions(name, n)),
                    n < 500 ? "(from 500 nodes)" : ratio >= 200 ? "met" : "MISSED");
    }
    std::printf("ratio: dot's time over the card's (above 1: the card is faster); undrawn: over the card's less\n"
                "the redraw\n");
}

}  // namespace

int main()
{
    shapebench::Running running;
    if (!diagrambench::StartFlow())
        return 1;
    TreeLayouts();
    GraphLayouts();
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
    return 0;
}

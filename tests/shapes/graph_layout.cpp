// Graph layout: small graphs placed by hand, the bookkeeping of nodes and edges, properties of many
// seeded random graphs, the row descent against a literal one, and drawing.
#include "shape_fixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "graph_reference.h"
#include "shapes/GraphLayout.h"

using namespace shapetest;
using namespace graphref;

namespace {

// A layout that keeps the positions it is given and notes the edges it draws.
class RecordingGraph : public qzGraphLayout
{
public:
    using qzGraphLayout::qzGraphLayout;
    // Noting the x instead of calling the base method, this also counts the call. Only x is
    // counted, so a node that one layout places once has a count of 1, not 2.
    void SetNodeX(long id, float x) override
    {
        placed[id].first = x;
        ++calls[id];
    }
    void SetNodeY(long id, float y) override { placed[id].second = y; }
    // The edge is noted before the base method runs, so the real line is still drawn and the pixel
    // checks work on this class too.
    void DrawEdge(long source, long target) override
    {
        drawn.push_back({source, target});
        qzGraphLayout::DrawEdge(source, target);
    }
    // Keyed by node id. Reading an id that was never placed through [] adds it as (0, 0), and in
    // calls as 0, which is why the random test checks the calls as well as the positions.
    std::map<long, std::pair<float, float>> placed;
    std::map<long, int> calls;
    std::vector<std::pair<long, long>> drawn;
};

// Checks the position twice: as handed to the SetNodeX and SetNodeY overrides, and as the layout
// itself answers it afterwards. The two have to agree even though the overrides never call the
// base methods.
void CheckPlaced(RecordingGraph& g, long id, float x, float y)
{
    CAPTURE(id);
    CHECK(g.placed[id].first == doctest::Approx(x));
    CHECK(g.placed[id].second == doctest::Approx(y));
    CHECK(g.GetNodeX(id) == doctest::Approx(x));
    CHECK(g.GetNodeY(id) == doctest::Approx(y));
}

// The ids of the targets of the node's out-edges.
std::vector<long> OutTargets(qzGraphLayout& g, long id)
{
    // The id must belong to a node of the graph, because the result of FindNode is used directly.
    // Targets come in list order, and parallel edges give the same id more than once.
    std::vector<long> targets;
    for (qzGraphEdge* e = g.FindNode(id)->outEdges; e; e = e->nextOut)
        targets.push_back(e->target->id);
    return targets;
}

}  // namespace

TEST_CASE("a single node lies at the box's top left corner")
{
    // A lone node has column 0 and row 0, so whatever the scale is, the corner alone decides its
    // place. The corners away from the origin show that left and top are really added.
    const struct {
        float left, top, right, bottom;
    } boxes[] = {{0, 0, 400, 400}, {10, 20, 300, 90}, {-50, -60, 0, 0}};
    for (const auto& b : boxes) {
        CAPTURE(b.left);
        RecordingGraph g;
        g.AddNode(7, "seven");
        g.SetBoundingBox(b.left, b.top, b.right, b.bottom);
        g.DoLayout();
        CheckPlaced(g, 7, b.left, b.top);
    }
}

TEST_CASE("a chain runs down one column, scaled by the smaller of the two factors")
{
    RecordingGraph g;
    g.AddNode(1, "a");
    g.AddNode(2, "b");
    g.AddNode(3, "c");
    g.read_edge(10, 1, 2);
    g.read_edge(11, 2, 3);
    g.DoLayout();
    // Width 0 widens to 4 (factor 100), rows 0 .. 2 give 200: 100 is taken for both axes.
    CHECK(g.GetScale() == 100);
    CheckPlaced(g, 1, 0, 0);
    CheckPlaced(g, 2, 0, 100);
    CheckPlaced(g, 3, 0, 200);
    CHECK(g.GetDeepestRow() == 2);

    // No AddNode here: read_edge makes the nodes it names. The corner is added after scaling, so
    // row 2 at scale 50 gives 10 + 2 * 50 = 110.
    RecordingGraph shifted;
    shifted.SetBoundingBox(50, 10, 250, 410);
    shifted.read_edge(1, 1, 2);
    shifted.read_edge(2, 2, 3);
    shifted.DoLayout();
    CheckPlaced(shifted, 1, 50, 10);
    CheckPlaced(shifted, 3, 50, 110);  // 200 / 4 across, 400 / 2 down: 50
}

TEST_CASE("a two-node cycle: the node added first starts it, and the edge back to it is reversed")
{
    RecordingGraph g;
    g.AddNode(1, "a");
    g.AddNode(2, "b");
    g.read_edge(10, 1, 2);
    g.read_edge(11, 2, 1);
    g.DoLayout();
    // Both nodes have one in-edge, so both are in the start list and the order of adding decides.
    // Node 1 takes row 0 and its edge puts 2 in row 1; starting 2 again at row 0 is no deeper, so
    // it stays.
    CHECK(g.GetNodeRow(1) == 0);
    CHECK(g.GetNodeRow(2) == 1);
    // Edge 11 now runs from 1 to 2 beside edge 10, which is why 2 is listed twice and node 2 has
    // no out-edges left.
    CHECK(OutTargets(g, 1) == std::vector<long>{2, 2});
    CHECK(OutTargets(g, 2).empty());
    CheckPlaced(g, 1, 0, 0);
    CheckPlaced(g, 2, 0, 100);
}

TEST_CASE("self-loops and flagged edges are drawn but move no node")
{
    ShapeRun run;
    Paper paper(50, 50);
    // Only the marked graph gets a context, since only it is drawn. Both start with the same nodes
    // and edges, so a difference in placing can come only from the three extra edges.
    RecordingGraph plain, marked(&paper.dc);
    for (RecordingGraph* g : {&plain, &marked}) {
        g->AddNode(1, "a");
        g->AddNode(2, "b");
        g->AddNode(3, "c");
        g->read_edge(1, 1, 2);
        g->read_edge(2, 1, 3);
    }
    marked.read_edge(3, 2, 2);        // a self-loop
    marked.read_edge(4, 2, 1, 0, 1);  // flagged: it would close a cycle
    marked.read_edge(5, 3, 2, 0, 1);  // flagged: it would push b down a row
    plain.DoLayout();
    marked.DoLayout();
    for (long id : {1L, 2L, 3L}) {
        CAPTURE(id);
        CHECK(marked.placed[id] == plain.placed[id]);
        CHECK(marked.GetNodeRow(id) == plain.GetNodeRow(id));
    }
    CHECK(OutTargets(marked, 2).empty());
    marked.Draw();
    // The set leaves the drawing order open but would hide an edge drawn twice; the count of 5
    // below catches that.
    std::set<std::pair<long, long>> drawn(marked.drawn.begin(), marked.drawn.end());
    CHECK(drawn == std::set<std::pair<long, long>>{{1, 2}, {1, 3}, {2, 2}, {2, 1}, {3, 2}});
    CHECK(marked.drawn.size() == 5);
}

TEST_CASE("nodes without edges share row 0, spread 4 apart from the middle")
{
    for (long n = 1; n <= 5; ++n) {
        CAPTURE(n);
        RecordingGraph g;
        for (long i = 1; i <= n; ++i)
            g.AddNode(i);
        g.DoLayout();
        std::vector<long> columns;
        for (long i = 1; i <= n; ++i) {
            CHECK(g.GetNodeRow(i) == 0);
            columns.push_back(g.GetNodeColumn(i));
        }
        // Sorted because only the spacing matters here: for n = 3 the columns are 0, 4 and 8 and
        // the width is 8. Which node gets which column is checked in the next test.
        std::sort(columns.begin(), columns.end());
        for (long i = 0; i < n; ++i)
            CHECK(columns[(size_t)i] == 4 * i);
        CHECK(g.GetWidth() == 4 * (n - 1));
    }
    // Two: width 4 and rows widened to 4 give 100 both ways.
    RecordingGraph two;
    two.AddNode(1);
    two.AddNode(2);
    two.DoLayout();
    std::set<std::pair<float, float>> at = {two.placed[1], two.placed[2]};
    CHECK(at == std::set<std::pair<float, float>>{{0.0f, 0.0f}, {400.0f, 0.0f}});
}

TEST_CASE("nodes at one position keep their order in the row, in short rows and long ones")
{
    // The row lists its nodes newest first and the spread keeps that order among equal
    // positions: the last node added lies leftmost. Rows of more than 16 nodes are sorted in runs
    // merged together, where an unstable merge would reorder the ties.
    for (long n : {2L, 16L, 17L, 33L, 100L}) {
        CAPTURE(n);
        RecordingGraph g;
        for (long i = 1; i <= n; ++i)
            g.AddNode(i);
        g.DoLayout();
        // With n = 17, node 17 gets column 0 and node 1 gets 4 * 16 = 64.
        for (long i = 1; i <= n; ++i)
            CHECK(g.GetNodeColumn(i) == 4 * (n - i));
    }
    // Children of two parents, each child's position its parent's: each parent's children are
    // ties, and lie side by side in the order they were reached, apart from the other's.
    RecordingGraph g;
    // Keep this even: the children alternate between the two parents, and the loop below indexes
    // both lists by the size of one.
    const long children = 20;
    g.AddNode(1);
    g.AddNode(2);
    for (long c = 0; c < children; ++c)
        g.read_edge(c, c % 2 ? 2 : 1, 10 + c);
    g.DoLayout();
    // The names follow the parents, not the places: right holds the children of node 2. That node
    // was added last and so lies left of node 1, which is why right must end before left begins.
    std::vector<long> left, right;
    for (long c = 0; c < children; ++c)
        (c % 2 ? right : left).push_back(g.GetNodeColumn(10 + c));
    for (size_t i = 1; i < left.size(); ++i) {
        CHECK(left[i] == left[i - 1] + 4);
        CHECK(right[i] == right[i - 1] + 4);
    }
    CHECK(right.back() < left.front());
}

TEST_CASE("a chain beside a separate cycle: two passes, the second in a strip of its own")
{
    RecordingGraph g;
    for (long i = 1; i <= 4; ++i)
        g.AddNode(i);
    g.read_edge(1, 1, 2);  // a -> b
    g.read_edge(2, 3, 4);  // c -> d -> c
    g.read_edge(3, 4, 3);
    // Node 1 is the only one without in-edges, so the first pass starts there and reaches just 2.
    // Nodes 3 and 4 have one in-edge each and wait for the second pass, whose strip starts 4
    // columns past the first one's last column, 0.
    g.DoLayout();
    CHECK(g.GetNodeColumn(1) == 0);
    CHECK(g.GetNodeColumn(2) == 0);
    CHECK(g.GetNodeColumn(3) == 4);
    CHECK(g.GetNodeColumn(4) == 4);
    CHECK(g.GetNodeRow(3) == 0);
    CHECK(g.GetNodeRow(4) == 1);
    CHECK(g.FindNode(1)->pass == 1);
    CHECK(g.FindNode(3)->pass == 2);
    CheckPlaced(g, 1, 0, 0);
    CheckPlaced(g, 2, 0, 100);
    CheckPlaced(g, 3, 400, 0);
    CheckPlaced(g, 4, 400, 100);
}

TEST_CASE("a later pass that reaches nodes of an earlier strip leaves them there")
{
    // The cycle 1 <-> 2 is reached by no node of fewer in-edges, so it starts the second pass;
    // its edge to 3 leads into the first pass's strip.
    RecordingGraph g;
    for (long i = 1; i <= 4; ++i)
        g.AddNode(i);
    g.read_edge(1, 4, 3);
    g.read_edge(2, 1, 2);
    g.read_edge(3, 2, 1);
    g.read_edge(4, 2, 3);
    g.DoLayout();
    CHECK(g.FindNode(4)->pass == 1);
    CHECK(g.FindNode(3)->pass == 1);
    CHECK(g.FindNode(1)->pass == 2);
    CHECK(g.GetNodeRow(3) == 1);
    CHECK(g.GetNodeColumn(3) == 0);
    CHECK(g.GetNodeColumn(1) == 4);
    // Node 3 is reached in both passes, yet it must be given its position only once.
    for (long i = 1; i <= 4; ++i)
        CHECK(g.calls[i] == 1);
}

TEST_CASE("adding a node twice answers the first; ids are names of their own; clearing starts afresh")
{
    RecordingGraph g;
    qzGraphNode* first = g.AddNode(5, "first");
    CHECK(g.AddNode(5, "second") == first);
    CHECK(g.read_node(5, "third") == first);
    CHECK(std::string(g.GetNodeName(5)) == "first");
    CHECK(g.GetNodeCount() == 1);
    g.AddNode(6);
    g.AddNode(-6);
    CHECK(g.GetNodeCount() == 3);
    CHECK(std::string(g.GetNodeName(6)) == "6");
    CHECK(std::string(g.GetNodeName(-6)) == "-6");
    CHECK(g.GetNodeName(7) == nullptr);
    CHECK(g.GetNodeX(7) == 0);
    CHECK(g.GetNodeRow(7) == -1);
    float w, h;
    g.GetNodeSize(5, &w, &h);  // no context
    CHECK(w == 70);
    CHECK(h == 20);
    CHECK(g.GetNodeActive(5));

    g.read_edge(1, 5, 6);
    // A box other than the default, and a scale that is not 0, so that the checks after ClearGraph
    // can tell a reset from values that never changed.
    g.SetBoundingBox(100, 100, 200, 200);
    g.DoLayout();
    CHECK(g.GetScale() != 0);
    g.ClearGraph();
    float box[4];
    g.GetBoundingBox(&box[0], &box[1], &box[2], &box[3]);
    CHECK(std::vector<float>(box, box + 4) == std::vector<float>{0, 0, 400, 400});
    CHECK(g.GetNodeCount() == 0);
    CHECK(g.GetNodeName(5) == nullptr);
    CHECK(g.GetScale() == 0);
    CHECK(g.GetWidth() == 0);
    CHECK(g.GetDeepestRow() == 0);
    g.DoLayout();  // nothing to place

    g.read_edge(1, 1, 2);
    g.DoLayout();
    CheckPlaced(g, 2, 0, 100);
}

TEST_CASE("laying out again keeps the positions; nodes added since go into a strip of their own")
{
    RecordingGraph g;
    g.read_edge(1, 1, 2);
    g.read_edge(2, 1, 3);
    g.DoLayout();
    // A copy, as the second layout writes to the same map.
    const auto first = g.placed;
    g.DoLayout();
    CHECK(g.placed == first);

    g.read_edge(3, 4, 5);
    g.DoLayout();
    const long oldRight = std::max({g.GetNodeColumn(1), g.GetNodeColumn(2), g.GetNodeColumn(3)});
    CHECK(g.GetNodeColumn(4) == oldRight + 4);
    CHECK(g.GetNodeColumn(5) == oldRight + 4);
    CHECK(g.GetNodeRow(5) == 1);
    // The new strip makes the drawing wider, so the scale has to be worked out again for node 5 to
    // stay within the default box, which ends at 400.
    CHECK(g.placed[5].first <= 400);
}

TEST_CASE("random graphs: rows, strips, one scale for both axes, and the drawing inside the box")
{
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        Random random(seed);
        const bool acyclic = seed % 2 == 0;
        // Each number is drawn in a declaration of its own, which fixes the order of the draws.
        // The same seed then gives the same graph and box with every compiler, so a seed reported
        // by CAPTURE can be run again.
        const long n = 1 + random.Below(60);
        const long m = random.Below(2 * n + 1);
        Graph graph = RandomGraph(random, n, m, acyclic, random.Below(2) ? 0 : 1 + n / 5);
        CAPTURE(seed);
        RecordingGraph g;
        const float left = (float)random.Below(100) - 50, top = (float)random.Below(100) - 50;
        const float right = left + 1 + (float)random.Below(800), bottom = top + 1 + (float)random.Below(800);
        g.SetBoundingBox(left, top, right, bottom);
        Load(g, graph);
        g.DoLayout();

        const float s = g.GetScale();
        // The pass is part of the key because row 0 of one strip and row 0 of the next are
        // separate rows; the gap between strips is checked on its own below.
        std::map<std::pair<long, long>, std::vector<long>> rows;  // (pass, row) to columns
        std::map<long, std::pair<long, long>> strips;             // pass to its smallest, largest column
        for (long v = 0; v < n; ++v) {
            CAPTURE(v);
            qzGraphNode* node = g.FindNode(v);
            CHECK(g.calls[v] == 1);
            CHECK(node->state == 2);
            REQUIRE(node->pass >= 1);
            rows[{node->pass, node->row}].push_back(node->column);
            auto strip = strips.find(node->pass);
            if (strip == strips.end())
                strips[node->pass] = {node->column, node->column};
            else
                strip->second = {std::min(strip->second.first, node->column),
                                 std::max(strip->second.second, node->column)};
            CHECK(g.placed[v].first == doctest::Approx(left + s * (float)node->column));
            CHECK(g.placed[v].second == doctest::Approx(top + s * (float)node->row));
            CHECK(g.placed[v].first >= left - 1e-3f);
            CHECK(g.placed[v].first <= right + 1e-3f);
            CHECK(g.placed[v].second >= top - 1e-3f);
            CHECK(g.placed[v].second <= bottom + 1e-3f);
            // By now the edges that closed cycles are reversed, so within a pass each edge leads
            // to a deeper row. Edges into another pass's strip are left out, as nodes placed
            // earlier do not move for them.
            for (qzGraphEdge* e = node->outEdges; e; e = e->nextOut)
                if (e->target->pass == node->pass)
                    CHECK(e->target->row > node->row);
        }
        for (auto& row : rows) {
            std::sort(row.second.begin(), row.second.end());
            for (size_t i = 1; i < row.second.size(); ++i)
                CHECK(row.second[i] - row.second[i - 1] >= 4);
        }
        // Far enough left for the first strip to pass. The map runs in order of pass, so each
        // strip is compared with the one placed just before it.
        long lastRight = -1000000;
        for (auto& strip : strips) {
            CHECK(strip.second.first >= lastRight + 4);
            lastRight = strip.second.second;
        }
        // Without cycles every node can be reached from one that has no in-edges, so the first
        // pass places them all. The edges are then checked as generated, since none needed
        // reversing.
        if (acyclic) {
            CHECK(strips.size() == 1);
            for (const auto& e : graph.edges)
                CHECK(g.GetNodeRow(e.second) > g.GetNodeRow(e.first));
        }
    }
}

TEST_CASE("the row descent gives the rows, passes and visits of the descent written out recursively")
{
    for (uint64_t seed = 1; seed <= 1500; ++seed) {
        Random random(seed);
        // The graphs stay small because the literal walk goes through a node's whole subtree again
        // whenever a longer path arrives. Two seeds in three give acyclic graphs; the others may
        // have cycles.
        const long n = 1 + random.Below(12);
        Graph graph = RandomGraph(random, n, random.Below(3 * n + 1), seed % 3 != 0);
        CAPTURE(seed);
        Rows literal = LiteralDescent(graph);
        DescentProbe probe;
        Load(probe, graph);
        Rows rows = probe.Descend();
        CHECK(rows.row == literal.row);
        CHECK(rows.pass == literal.pass);
        // Equal visits show that the layout walks on again exactly as often as the recursive walk,
        // not just that both end with the same rows.
        CHECK(rows.visits == literal.visits);
    }
    // A ladder is walked once; rungs that skip a layer make paths of two lengths meet, and the
    // descent walks on again each time a longer one arrives.
    for (bool skips : {false, true}) {
        // 16 layers of 2 make 32 nodes. Without skips all paths to a node are equally long, so a
        // second arrival stops at once and the visits are 32; with skips they must exceed 128.
        Graph ladder = Ladder(16, 2, skips);
        DescentProbe probe;
        Load(probe, ladder);
        Rows rows = probe.Descend();
        CHECK(rows.row == LiteralDescent(ladder).row);
        if (skips)
            CHECK(rows.visits > 4 * ladder.n);
        else
            CHECK(rows.visits == ladder.n);
    }
}

TEST_CASE("a chain of 100,000 nodes is placed without a descent as deep as the chain on the stack")
{
    RecordingGraph g;
    const long n = 100000;
    for (long i = 1; i < n; ++i)
        g.read_edge(i, i - 1, i);
    g.DoLayout();
    CHECK(g.GetDeepestRow() == n - 1);
    CHECK(g.GetNodeRow(n - 1) == n - 1);
    CHECK(g.GetNodeColumn(n - 1) == 0);
    // The depth sets the scale: 400 / 99999 is far below the 100 allowed across, so the last row
    // lands on the bottom edge.
    CheckPlaced(g, n - 1, 0, 400);
}

TEST_CASE("drawing: edges as lines between the nodes, then each name in a cyan rounded box")
{
    ShapeRun run;
    Paper paper(200, 200);
    RecordingGraph g(&paper.dc);
    g.SetBoundingBox(20, 20, 400, 400);
    g.read_edge(1, 1, 2);
    g.DoLayout();
    // The box is 380 each way. Width 0 widens to 4, giving 380 / 4 = 95, so node 2 lies at 20 + 95
    // = 115.
    CheckPlaced(g, 1, 20, 20);
    CheckPlaced(g, 2, 20, 115);
    float w, h;
    g.GetNodeSize(1, &w, &h);
    // With a context the size is the name's text extent, here compared with the paper's own
    // measure, instead of the fixed 70 by 20.
    float tw, th;
    paper.dc.GetTextExtent("1", &tw, &th);
    CHECK(w == tw);
    CHECK(h == th);

    g.Draw();
    morvatest::Pixels pixels = paper.Read();
    const unsigned cyan = 0x00FFFF;
    CHECK(pixels.At(20, 67) == kBlack);   // the edge, between the boxes
    CHECK(pixels.At(18, 20) == cyan);     // inside each box, left of the name
    CHECK(pixels.At(18, 115) == cyan);
    CHECK(pixels.At(17 - 2, 20) == kWhite);  // outside the box
    // Counts the pixels in the name's rectangle that are not the box's cyan, so it tells whether
    // the name was written without depending on the shapes of the font.
    int ink = 0;
    for (int y = (int)(20 - th / 2); y < (int)(20 + th / 2); ++y)
        for (int x = 20; x < (int)(20 + tw); ++x)
            ink += pixels.At(x, y) != cyan;
    CHECK(ink > 3);
    CHECK(g.drawn.size() == 1);

    g.SetDC(nullptr);
    // Emptied first because the earlier drawing left its edge there. Without a context, Draw must
    // not even reach DrawEdge.
    g.drawn.clear();
    g.Draw();
    CHECK(g.drawn.empty());
}

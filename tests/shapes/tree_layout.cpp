// Tree layout: the placement of small trees in both orientations, the stored tree's records,
// properties of many random trees, a chain too deep for the program's stack, drawing and finding
// nodes by position.
#include "shape_fixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "graph_reference.h"
#include "shapes/TreeLayout.h"
#include "vector_tree.h"

using namespace shapetest;
using treetest::VectorTree;

namespace {

// Holds a position by value, so a test can keep where a node lay before a later layout moves it.
struct Point {
    float x, y;
};

Point At(qzTreeLayout& tree, long node)
{
    return {tree.GetNodeX(node), tree.GetNodeY(node)};
}

// Approx allows a small relative difference, so this suits positions that come out of float sums.
// The captured id tells which node failed.
void CheckAt(qzTreeLayout& tree, long node, float x, float y)
{
    CAPTURE(node);
    CHECK(tree.GetNodeX(node) == doctest::Approx(x));
    CHECK(tree.GetNodeY(node) == doctest::Approx(y));
}

// A stored tree that notes what it draws.
class DrawingTree : public qzStoredTree
{
public:
    using qzStoredTree::qzStoredTree;
    // Notes the call before handing it on, so the string gives the order in which Draw reached
    // nodes and branches.
    void DrawNode(long node) override
    {
        calls += "node " + std::to_string(node) + "; ";
        qzStoredTree::DrawNode(node);
    }
    void DrawBranch(long parent, long child) override
    {
        calls += "branch " + std::to_string(parent) + "-" + std::to_string(child) + "; ";
        qzStoredTree::DrawBranch(parent, child);
    }
    // Grows from one Draw to the next until a test clears it.
    std::string calls;
};

qzMouseEvent MouseAt(float x, float y)
{
    qzMouseEvent event(qzEVENT_TYPE_LEFT_DOWN);
    event.x = x;
    event.y = y;
    return event;
}

}  // namespace

TEST_CASE("a tree of one node lies at the margins in either orientation")
{
    for (long orientation : {0L, 1L}) {
        CAPTURE(orientation);
        qzStoredTree tree;
        tree.SetOrientation(orientation);
        tree.AddChild("only");
        tree.DoLayout();
        CheckAt(tree, 0, 5, 5);
        CHECK(tree.GetNodeActive(0));
        // New margins count only at the next layout, which computes the position afresh: 12 and
        // 30, not 5 added to each.
        tree.SetMargins(12, 30);  // left, then top
        tree.DoLayout();
        CheckAt(tree, 0, 12, 30);
    }
}

// The defaults at work are margins of 5, nodes of 70 x 20 and spacing of 16 across and 20 down.
// The leaves take y 5 and 45, so the root gets (5 + 45) / 2 = 25.
TEST_CASE("a root with two leaves: leaves stacked one size plus the spacing apart, the root at their mean")
{
    qzStoredTree tree;
    tree.AddChild("root");
    tree.AddChild("a", "root");
    tree.AddChild("b", "root");
    tree.DoLayout(0);
    CheckAt(tree, 0, 5, 25);
    CheckAt(tree, 1, 91, 5);  // 5 + 70 + 16
    CheckAt(tree, 2, 91, 45);  // 5 + 20 + 20

    // The levels now run down the page: the children's y is 5 + 20 + 20 = 45, the second leaf's x
    // is 5 + 70 + 16 = 91, and the root's x is the mean of 5 and 91.
    tree.SetOrientation(1);
    tree.DoLayout(0);
    CheckAt(tree, 0, 48, 5);
    CheckAt(tree, 1, 5, 45);
    CheckAt(tree, 2, 91, 45);

    tree.SetOrientation(0);
    // The horizontal spacing now sets the gap between levels, 5 + 70 + 10 = 85, and the vertical
    // one the gap between leaves, 5 + 20 + 4 = 29.
    tree.SetSpacing(10, 4);
    tree.DoLayout(0);
    CheckAt(tree, 0, 5, 17);  // (5 + 29) / 2, truncated
    CheckAt(tree, 1, 85, 5);
    CheckAt(tree, 2, 85, 29);
}

TEST_CASE("laying out with -1 keeps the top node and leaves the nodes before it in the sequence alone")
{
    qzStoredTree tree;
    tree.AddChild("outer");
    tree.AddChild("inner", "outer");
    tree.AddChild("leaf", "inner");
    tree.DoLayout(0);
    CHECK(tree.GetTopNode() == 0);
    CHECK(tree.GetNodeActive(0));
    // Taken before the second layout, as the later checks compare the outer node with where the
    // first one put it.
    const Point outer = At(tree, 0);

    // The inner node becomes the top and moves from the second column to the margins; its leaf
    // moves up one column with it.
    tree.DoLayout(1);
    CHECK(tree.GetTopNode() == 1);
    CheckAt(tree, 1, 5, 5);
    CheckAt(tree, 2, 91, 5);
    // The outer node comes before the top node: neither reset nor placed again.
    CheckAt(tree, 0, outer.x, outer.y);
    CHECK(tree.GetNodeActive(0));

    // Changed margins show that the layout with -1 really ran: node 1 must move while node 0 must
    // not.
    tree.SetMargins(50, 60);
    tree.DoLayout(-1);
    CHECK(tree.GetTopNode() == 1);
    CheckAt(tree, 1, 50, 60);
    CheckAt(tree, 0, outer.x, outer.y);
}

TEST_CASE("the stored tree: room for one node less than its records, names cut, parents by name, whole positions")
{
    qzStoredTree tree(nullptr, 200);
    // Offers one node more than fits. The ids run from 0 to 198, so n199 is dropped without
    // disturbing the others, and 198 is the last id GetNextNode can answer.
    for (int i = 0; i < 200; ++i)
        tree.AddChild(("n" + std::to_string(i)).c_str(), i == 0 ? nullptr : "n0");
    CHECK(tree.GetNumberOfNodes() == 199);
    CHECK(tree.NameToId("n198") == 198);
    CHECK(tree.NameToId("n199") == -1);
    CHECK(tree.GetNextNode(197) == 198);
    CHECK(tree.GetNextNode(198) == -1);
    CHECK(tree.GetNextNode(-1) == -1);
    CHECK(tree.GetNodeParent(-1) == -1);

    // Starting over drops the old nodes and the top node too, so a layout without an argument has
    // no node to begin from.
    tree.Initialize(10);
    CHECK(tree.GetNumberOfNodes() == 0);
    CHECK(tree.GetTopNode() == -1);
    tree.DoLayout();  // nothing to place
    tree.AddChild("root");
    tree.AddChild("child", "root");
    tree.AddChild("stray", "no such node");
    CHECK(tree.GetNodeParent(1) == 0);
    // The stray has parent -1 just as the root has, but no path leads to it from the top node, so
    // the layout leaves it inactive and at 0, 0.
    CHECK(tree.GetNodeParent(2) == -1);
    CHECK(tree.GetTopNode() == 0);  // a node with an unknown parent does not become the top
    tree.DoLayout();
    CHECK(tree.GetNodeActive(0));
    CHECK(tree.GetNodeActive(1));
    CHECK_FALSE(tree.GetNodeActive(2));
    CheckAt(tree, 2, 0, 0);

    // The stray took id 2, so this node is 3. The name is cut to 63 characters both when added and
    // when renamed, and a lookup must use the cut form.
    const std::string hundred(100, 'x');
    tree.AddChild(hundred.c_str(), "root");
    CHECK(std::string(tree.GetNodeName(3)) == hundred.substr(0, 63));
    CHECK(tree.NameToId(hundred.substr(0, 63).c_str()) == 3);
    tree.SetNodeName(3, hundred.c_str());
    CHECK(std::strlen(tree.GetNodeName(3)) == 63);
    // A null name is kept as an empty string and still takes up a record, here number 4.
    tree.AddChild(nullptr, "root");
    CHECK(std::string(tree.GetNodeName(4)).empty());

    // Positions are cut toward zero, not rounded down: -3.5 becomes -3 and -0.9 becomes 0. The
    // kept values are whole numbers, so they are compared exactly.
    const struct {
        float given, kept;
    } positions[] = {{12.7f, 12}, {-3.5f, -3}, {0.9f, 0}, {-0.9f, 0}, {250, 250}};
    for (const auto& p : positions) {
        CAPTURE(p.given);
        tree.SetNodeX(1, p.given);
        tree.SetNodeY(1, p.given);
        CHECK(tree.GetNodeX(1) == p.kept);
        CHECK(tree.GetNodeY(1) == p.kept);
    }
    // Ids outside the records are answered as no node.
    CHECK(tree.GetNodeX(500) == 0);
    CHECK(tree.GetNodeName(-3) == nullptr);
    // Initialize(10) left ids 0 to 9, so 10 is the first one past the end.
    CHECK_FALSE(tree.GetNodeActive(10));

}

TEST_CASE("a stored tree can be made by name; the layout base classes cannot")
{
    morvatest::LibraryRun run(SW_HIDE);
    qzObject* made = qzCreateObjectByName("qzStoredTree");
    REQUIRE(made != nullptr);
    // Checked before the casts below, which convert the pointer without any test of their own.
    CHECK(made->IsKindOf(QZ_CLASSINFO(qzTreeLayout)));
    CHECK(((qzStoredTree*)made)->GetCapacity() == 200);
    CHECK(((qzStoredTree*)made)->GetDC() == nullptr);
    // The object made by name belongs to the caller.
    delete made;
    CHECK(qzCreateObjectByName("qzTreeLayout") == nullptr);
    CHECK(qzCreateObjectByName("qzGraphLayout") == nullptr);
}

TEST_CASE("random trees in both orientations: parents at their children's mean, levels a size and a gap apart, "
          "leaves in depth-first order, no two nodes overlapping")
{
    // The seed decides the orientation and starts the generator, so the captured seed is enough to
    // find a failing tree again. Odd seeds grow the tree downwards, even ones to the right.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        graphref::Random random(seed);
        const long orientation = (long)(seed % 2);
        const bool across = orientation != 0;
        CAPTURE(seed);
        VectorTree tree;
        tree.SetOrientation(orientation);
        const float xGap = (float)random.Below(30), yGap = (float)random.Below(30);
        tree.SetSpacing(xGap, yGap);
        tree.SetMargins((float)random.Below(50), (float)random.Below(50));
        // Sizes vary along the levels; across them all nodes have one size, which is what keeps
        // the bands of subtrees apart.
        const float across_size = 5 + (float)random.Below(40);
        const long n = 1 + random.Below(120);
        const long fanOut = 1 + random.Below(6);  // small: deep trees; large: bushy ones
        for (long i = 0; i < n; ++i) {
            // The parent is one of the last fanOut nodes before i: for i = 10 and fanOut = 3 it is
            // 9, 8 or 7. It always has a lower id, which Add needs, since it links the child into
            // the parent's existing entry. A fanOut of 1 gives a plain chain.
            const long parent = i == 0 ? -1 : i - 1 - random.Below(std::min(i, fanOut));
            const float along = 5 + (float)random.Below(90);
            // Add takes width before height, so the size along the levels is the height when the
            // tree grows downwards.
            if (across)
                tree.Add(parent, across_size, along);
            else
                tree.Add(parent, along, across_size);
        }
        tree.DoLayout(0);

        // These helpers turn both orientations into one picture, with "along" running from level
        // to level and "cross" from leaf to leaf, so the checks below are written once.
        auto along = [&](long v) { return across ? tree.GetNodeY(v) : tree.GetNodeX(v); };
        auto crossPos = [&](long v) { return across ? tree.GetNodeX(v) : tree.GetNodeY(v); };
        auto size = [&](long v) {
            float w, h;
            tree.GetNodeSize(v, &w, &h);
            return std::make_pair(across ? h : w, across ? w : h);  // along, across
        };
        const float alongGap = across ? yGap : xGap, crossGap = across ? xGap : yGap;

        std::vector<long> leaves;
        // Visits children in the order they were added, so the leaves are gathered in the order
        // the layout should place them. It is a std::function because it calls itself; with at
        // most 120 nodes the recursion stays shallow.
        std::function<void(long)> walk = [&](long v) {
            CHECK(tree.GetNodeActive(v));
            const std::vector<long> children = tree.Children(v);
            if (children.empty())
                leaves.push_back(v);
            double sum = 0;
            for (long c : children) {
                // A child starts where its own parent ends plus the gap. Siblings therefore line
                // up, while nodes of equal depth under parents of different sizes need not.
                CHECK(along(c) == doctest::Approx(along(v) + size(v).first + alongGap));
                sum += crossPos(c);
                walk(c);
            }
            if (!children.empty())
                CHECK(crossPos(v) == doctest::Approx(sum / (double)children.size()));
        };
        walk(0);
        CHECK(along(0) == (across ? tree.GetTopMargin() : tree.GetLeftMargin()));
        // Leaves are packed from the margin on: each must start exactly one size and one gap after
        // the leaf before it, even across subtrees. Inner nodes take up no room of their own here.
        float next = across ? tree.GetLeftMargin() : tree.GetTopMargin();
        for (long leaf : leaves) {
            CHECK(crossPos(leaf) == doctest::Approx(next));
            next = crossPos(leaf) + size(leaf).second + crossGap;
        }
        // Two boxes are apart if they are separate in at least one direction. The thousandth
        // allowed across the levels absorbs the rounding in the parents' means.
        for (long a = 0; a < n; ++a)
            for (long b = a + 1; b < n; ++b) {
                const bool apartAlong = along(a) + size(a).first <= along(b) || along(b) + size(b).first <= along(a);
                const bool apartAcross = crossPos(a) + across_size <= crossPos(b) + 1e-3f ||
                                         crossPos(b) + across_size <= crossPos(a) + 1e-3f;
                if (!apartAlong && !apartAcross) {
                    CAPTURE(a);
                    CAPTURE(b);
                    // Records the failure and carries on, so one run reports all overlapping pairs
                    // with their ids.
                    FAIL_CHECK("two nodes overlap");
                }
            }
    }
}

TEST_CASE("a chain of 100,000 nodes is laid out without a descent as deep as the chain on the stack")
{
    for (long orientation : {0L, 1L}) {
        CAPTURE(orientation);
        VectorTree chain;
        const long n = 100000;
        // Makes room up front, so the arrays are not moved while the chain grows.
        chain.Reserve(n);
        for (long i = 0; i < n; ++i)
            chain.Add(i - 1);
        chain.SetOrientation(orientation);
        chain.DoLayout(0);
        const long last = n - 1;
        // Only reached by following the whole chain, so its flag shows that the layout did not
        // stop part of the way.
        CHECK(chain.GetNodeActive(last));
        CHECK(chain.GetNodeActive(0));
        // Every node one default size plus the spacing further along; all on the one leaf's line.
        if (orientation == 0) {
            // One level is 70 + 16 = 86 wide, which puts the last node at 5 + 86 * 99,999 =
            // 8,599,919. That is below 2^24, so a float still holds it exactly.
            CheckAt(chain, last, 5 + 86.0f * (float)last, 5);
            CheckAt(chain, 0, 5, 5);
        } else {
            // Downwards a level takes 20 + 20 = 40.
            CheckAt(chain, last, 5, 5 + 40.0f * (float)last);
            CheckAt(chain, 0, 5, 5);
        }
    }
}

TEST_CASE("drawing: branches from the right edge of the parent's name to the child's, then the active nodes")
{
    ShapeRun run;
    Paper paper(300, 120);
    DrawingTree tree(&paper.dc, 20);
    tree.AddChild("root");
    tree.AddChild("alpha", "root");
    tree.AddChild("beta", "root");
    tree.AddChild("stray", "nobody");
    tree.SetMargins(10, 10);
    // AddChild has already made the parentless root the top node, so no id is needed.
    tree.DoLayout();
    float rootW, rootH, alphaW, alphaH;
    paper.dc.GetTextExtent("root", &rootW, &rootH);
    paper.dc.GetTextExtent("alpha", &alphaW, &alphaH);
    float w, h;
    // With a context a node is as large as its name drawn there, not the fixed 70 x 20.
    tree.GetNodeSize(0, &w, &h);
    CHECK(w == rootW);
    CHECK(h == rootH);
    // Measured names decide the columns and the stacking.
    CheckAt(tree, 1, std::trunc(10 + rootW + 16), 10);
    // The expected values are truncated because the stored tree keeps whole positions.
    CheckAt(tree, 2, std::trunc(10 + rootW + 16), std::trunc(10 + alphaH + 20));

    tree.Draw();
    // The stray appears in neither part: the layout never reached it, so it is not active.
    CHECK(tree.calls == "branch 0-1; branch 0-2; node 0; node 1; node 2; ");
    // Read only after Draw, as this is a copy of the pixels at that moment.
    morvatest::Pixels pixels = paper.Read();
    // The middle of the branch to the second child.
    const Point from = {tree.GetNodeX(0) + rootW, tree.GetNodeY(0)}, to = At(tree, 2);
    CHECK(pixels.At((int)((from.x + to.x) / 2), (int)((from.y + to.y) / 2)) == kBlack);
    // Each name is drawn centred on its node's y, starting at its x.
    for (long node = 0; node < 3; ++node) {
        CAPTURE(node);
        float tw, th;
        paper.dc.GetTextExtent(tree.GetNodeName(node), &tw, &th);
        const Point p = At(tree, node);
        int ink = 0;
        for (int y = (int)(p.y - th / 2); y < (int)(p.y + th / 2); ++y)
            for (int x = (int)p.x; x < (int)(p.x + tw); ++x)
                ink += pixels.At(x, y) != kWhite;
        CHECK(ink > 10);
    }

    // Without a context nothing is drawn.
    tree.calls.clear();
    tree.SetDC(nullptr);
    tree.Draw();
    CHECK(tree.calls.empty());
}

TEST_CASE("finding a node by position: its name's box widened by 10, unused records included")
{
    qzStoredTree tree(nullptr, 5);
    tree.AddChild("root");
    tree.AddChild("a", "root");
    tree.AddChild("b", "root");
    tree.DoLayout();  // (5, 25), (91, 5), (91, 45); without a context names are 70 x 20
    // The root's box runs from -5 up to 85 and from 15 up to 55, lower edges included and upper
    // ones not. At (84.9, 54.9) it overlaps b's box and the lower record wins; at x = 85 only b is
    // left. Unused records lie at 0, 0, so (-5.1, 15) misses the root but falls in record 3, whose
    // box starts at -10.
    const struct {
        float x, y;
        long record;  // -1: none
    } cases[] = {
        {-5, 15, 0},   {84.9f, 54.9f, 0}, {85, 54.9f, 2}, {-5.1f, 15, 3}, {160, 64.9f, 2},
        {171, 20, -1}, {100, -5, 1},      {100, -6, -1},  {0, 0, 3},     {500, 500, -1},
    };
    for (const auto& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        qzMouseEvent event = MouseAt(c.x, c.y);
        qzStoredTreeNode* hit = tree.HitTest(event);
        CHECK(hit == (c.record < 0 ? nullptr : tree.GetRecord(c.record)));
    }

    ShapeRun run;
    Paper paper(10, 10);
    tree.SetDC(&paper.dc);
    float w, h;
    paper.dc.GetTextExtent("b", &w, &h);
    // The measured names change the positions, so b is read only after this second layout.
    tree.DoLayout();
    const Point b = At(tree, 2);
    qzMouseEvent inside = MouseAt(b.x + w + 9.5f, b.y + h + 9.5f);
    // Differs from the point inside only in x, so the miss is due to the width of the name alone.
    qzMouseEvent outside = MouseAt(b.x + w + 10.5f, b.y + h + 9.5f);
    CHECK(tree.HitTest(inside) == tree.GetRecord(2));
    CHECK(tree.HitTest(outside) == nullptr);
}

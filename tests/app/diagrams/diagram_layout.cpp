// Format Tree and Format Graph on a diagram card: where the node images end up with the card's
// layout settings, what is left alone, and the card modified after each.
#include "diagrams_fixture.h"

#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramToolBar.h"
#include "app/diagrams/ImageEvents.h"
#include "shapes/CompositeObject.h"
#include "shapes/GraphLayout.h"
#include "shapes/LineObject.h"
#include "tests/shapes/graph_reference.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace diagtest;

namespace {

struct Layout : Diagrams {
    vkDiagramCard* card = nullptr;

    Layout() : Diagrams("diagrams-layout") { card = NewCard(); }

    CanvasObject* Node(const char* type = "Process", float x = 300, float y = 300)
    {
        CanvasObject* shape = card->CreateNodeImage(type);
        REQUIRE(shape != nullptr);
        shape->Move(x, y, FALSE);
        return shape;
    }
    void Join(CanvasObject* from, CanvasObject* to)
    {
        REQUIRE(CreateArcImage(RecordOf(from), from, to, 0, 0, "Link", nullptr) != nullptr);
    }
};

}  // namespace

TEST_CASE_FIXTURE(Layout, "Format Tree with the defaults: levels 70 apart, leaves 30 apart, parents at their children's mean")
{
    // root -> inner -> (leaf1, leaf2 -> leaf3). Lines are followed whichever way they point, and
    // leaf3, joined to the root too, is leaf2's child since depth first reaches it there first.
    CanvasObject* root = Node();
    CanvasObject* inner = Node();
    CanvasObject* leaf1 = Node();
    CanvasObject* leaf2 = Node();
    CanvasObject* leaf3 = Node();
    CanvasObject* loner = Node("Process", 500, 40);
    Join(root, inner);
    Join(leaf3, root);
    Join(inner, leaf1);
    Join(inner, leaf2);
    Join(leaf2, leaf3);

    for (int orientation : {0, 1}) {
        CAPTURE(orientation);
        card->SetModified(0);
        card->LayoutTree(root, orientation);
        // Along the levels and across them.
        auto along = [&](CanvasObject* s) { return orientation ? EdgesOf(s).top : EdgesOf(s).left; };
        auto alongEnd = [&](CanvasObject* s) { return orientation ? EdgesOf(s).bottom : EdgesOf(s).right; };
        auto across = [&](CanvasObject* s) { return orientation ? EdgesOf(s).left : EdgesOf(s).top; };
        auto acrossEnd = [&](CanvasObject* s) { return orientation ? EdgesOf(s).right : EdgesOf(s).bottom; };
        float levelGap = orientation ? 30 : 70, leafGap = orientation ? 70 : 30;
        CHECK(along(root) == doctest::Approx(20));
        CHECK(along(inner) == doctest::Approx(alongEnd(root) + levelGap));
        CHECK(along(leaf1) == doctest::Approx(alongEnd(inner) + levelGap));
        CHECK(along(leaf2) == doctest::Approx(alongEnd(inner) + levelGap));
        CHECK(along(leaf3) == doctest::Approx(alongEnd(leaf2) + levelGap));
        CHECK(across(leaf1) == doctest::Approx(20));
        CHECK(across(leaf3) == doctest::Approx(acrossEnd(leaf1) + leafGap));
        CHECK(across(leaf2) == doctest::Approx(across(leaf3)));
        CHECK(across(inner) == doctest::Approx((across(leaf1) + across(leaf2)) / 2));
        CHECK(across(root) == doctest::Approx(across(inner)));
        CHECK(loner->GetX() == 500);
        CHECK(loner->GetY() == 40);
        CHECK(card->modified);
        // The lines were laid again to the nodes' new places.
        LineObject* line = (LineObject*)root->GetLines().First()->Data();
        qzPoint* start = (qzPoint*)line->GetLineControlPoints()->First()->Data();
        CHECK(start->x >= EdgesOf(root).left - 1);
        CHECK(start->x <= EdgesOf(root).right + 1);
    }
}

TEST_CASE_FIXTURE(Layout, "Format Tree without a root takes the first selected node; none selected does nothing")
{
    CanvasObject* a = Node("Process", 300, 300);
    CanvasObject* b = Node("Process", 400, 300);
    Join(a, b);
    card->SetModified(0);
    card->LayoutTree(nullptr, 0);
    CHECK(a->GetX() == 300);
    CHECK(!card->modified);

    b->Select(TRUE);
    a->Select(TRUE);
    card->LayoutTree(nullptr, 0);
    CHECK(EdgesOf(b).left == doctest::Approx(20));
    CHECK(EdgesOf(a).left == doctest::Approx(EdgesOf(b).right + 70));
    CHECK(!b->Selected());
}

TEST_CASE_FIXTURE(Layout, "a node alone lies at the margins; a line between two parts of one node makes no child")
{
    CanvasObject* alone = Node("Process", 250, 250);
    card->LayoutTree(alone, 0);
    CHECK(EdgesOf(alone).left == doctest::Approx(20));
    CHECK(EdgesOf(alone).top == doctest::Approx(20));

    CanvasObject* holder = Node("Holder", 300, 300);
    CanvasObject* next = Node("Process", 200, 400);
    Join(next, holder);
    auto* composite = (CompositeObject*)holder;
    REQUIRE(composite->GetDivisions().Number() > 0);
    CanvasObject* body = GetNodeBodyShape(holder);
    auto* inside = (LineObject*)vkSymbolLibrary::CreateShape("line");
    inside->MakeLineControlPoints(2);
    body->AddLine(inside, (CanvasObject*)composite->GetDivisions().First()->Data());
    card->LayoutTree(holder, 0);
    CHECK(EdgesOf(holder).left == doctest::Approx(20));
    CHECK(EdgesOf(next).left == doctest::Approx(EdgesOf(holder).right + 70));
    CHECK(EdgesOf(next).top == doctest::Approx(20));
    CHECK(EdgesOf(holder).top == doctest::Approx(20));
    inside->Unlink();
    delete inside;
}

TEST_CASE_FIXTURE(Layout, "a NodeMovePre veto keeps that node in place while the others are laid out")
{
    CanvasObject* a = Node("Process", 300, 300);
    CanvasObject* b = Node("Process", 400, 300);
    CanvasObject* c = Node("Process", 500, 300);
    Join(a, b);
    Join(a, c);
    EvaluateScriptCommand(qzString("(deffunction keep-b (?card ?image $?rest) (if (= ?image %ld) then 0 else 1))", b->GetId()));
    FindEventHandlerTable("Flow")->RegisterHandler("NodeMovePre", "keep-b");
    card->LayoutTree(a, 0);
    CHECK(b->GetX() == 400);
    CHECK(b->GetY() == 300);
    CHECK(EdgesOf(a).left == doctest::Approx(20));
    CHECK(EdgesOf(c).left == doctest::Approx(EdgesOf(a).right + 70));
}

TEST_CASE_FIXTURE(Layout, "a chain of 10,000 node images lays out as a tree")
{
    const int count = 10000;
    card->GetDiagramCanvas()->SetQuickEditMode(TRUE);  // no full redraw after each new line
    std::vector<CanvasObject*> chain;
    for (int i = 0; i < count; i++) {
        chain.push_back(Node("Process", 50.0f + (float)(i % 100), 50.0f));
        if (i > 0)
            Join(chain[i - 1], chain[i]);
    }
    card->LayoutTree(chain[0], 1);
    // Top down: one per row, each 30 below the one before, all level with the only leaf.
    CHECK(EdgesOf(chain[0]).top == doctest::Approx(20));
    CHECK(EdgesOf(chain[count - 1]).top == doctest::Approx(EdgesOf(chain[count - 2]).bottom + 30));
    CHECK(EdgesOf(chain[count / 2]).left == doctest::Approx(20));
}

TEST_CASE_FIXTURE(Layout, "Format Graph scales connected nodes into the layout box and leaves the others in place")
{
    CanvasObject* a = Node("Process", 900, 900);
    CanvasObject* b = Node("Process", 950, 20);
    CanvasObject* c = Node("Process", 10, 980);
    CanvasObject* d = Node("Process", 700, 700);
    CanvasObject* alone = Node("Process", 1200, 1300);
    Join(a, b);
    Join(a, c);
    Join(c, d);
    Join(b, d);
    card->SetModified(0);
    card->LayoutGraph();
    for (CanvasObject* shape : {a, b, c, d}) {
        CHECK(shape->GetX() >= 20);
        CHECK(shape->GetX() <= 600);
        CHECK(shape->GetY() >= 20);
        CHECK(shape->GetY() <= 600);
    }
    // Layered: a above its successors, d below both of its predecessors.
    CHECK(a->GetY() < b->GetY());
    CHECK(b->GetY() < d->GetY());
    CHECK(alone->GetX() == 1200);
    CHECK(alone->GetY() == 1300);
    CHECK(card->modified);

    // Other settings give another box.
    card->layoutMarginLeft = 100;
    card->layoutWidth = 300;
    card->LayoutGraph();
    for (CanvasObject* shape : {a, b, c, d}) {
        CHECK(shape->GetX() >= 100);
        CHECK(shape->GetX() <= 300);
    }
}

TEST_CASE_FIXTURE(Layout, "the tool bar's tree and graph buttons and the menu's commands lay the card out")
{
    CanvasObject* a = Node("Process", 300, 300);
    CanvasObject* b = Node("Process", 400, 300);
    Join(a, b);
    card->ShowToolBar(1, 1);
    auto* bar = (vkDiagramToolBar*)card->GetFrame()->GetToolBar();
    REQUIRE(bar != nullptr);
    for (int run = 0; run < 2; run++) {
        CAPTURE(run);
        a->Move(300, 300, FALSE);
        a->Select(TRUE);
        if (run == 0)
            bar->OnLeftClick(13, FALSE);
        else
            card->OnMenuCommand(225);
        CHECK(EdgesOf(a).left == doctest::Approx(20));
        CHECK(EdgesOf(a).top == doctest::Approx(20));
    }
    for (int run = 0; run < 2; run++) {
        CAPTURE(run);
        a->Move(900, 900, FALSE);
        b->Move(950, 950, FALSE);
        if (run == 0)
            bar->OnLeftClick(14, FALSE);
        else
            card->OnMenuCommand(226);
        CHECK(a->GetY() <= 600);
        CHECK(b->GetY() <= 600);
    }
}

TEST_CASE_FIXTURE(Layout, "Format Graph puts every image where the graph layout places its node")
{
    // Twelve nodes joined by a fixed list of edges (a cycle among them), laid out by the card and by
    // the layout library alone, given the nodes and edges in the same order: the card shows each
    // node in canvas order with its lines in the order they were made.
    const int count = 12;
    const std::vector<std::pair<int, int>> edges = {{0, 1}, {0, 2},  {1, 3}, {2, 3}, {3, 4},  {4, 5},  {5, 3},
                                                    {6, 7}, {7, 8},  {2, 8}, {9, 10}, {10, 11}, {0, 11}, {8, 1}};
    std::vector<CanvasObject*> nodes;
    for (int i = 0; i < count; i++)
        nodes.push_back(Node("Process", 40.0f + 37 * (float)((i * 5) % count), 500.0f - 31 * (float)i));
    for (auto [from, to] : edges)
        Join(nodes[(size_t)from], nodes[(size_t)to]);
    // Margins wider than any image: nothing needs to move off the origin.
    card->layoutMarginLeft = 100;
    card->layoutMarginTop = 100;
    card->LayoutGraph();

    qzGraphLayout alone(nullptr);
    alone.SetBoundingBox(100, 100, 600, 600);
    std::vector<bool> added(edges.size(), false);
    for (int i = 0; i < count; i++) {
        alone.read_node(i, nullptr);
        for (size_t e = 0; e < edges.size(); e++)
            if (!added[e] && (edges[e].first == i || edges[e].second == i)) {
                added[e] = true;
                alone.read_edge((long)e, edges[e].first, edges[e].second);
            }
    }
    alone.DoLayout();
    for (int i = 0; i < count; i++) {
        CAPTURE(i);
        CHECK(nodes[(size_t)i]->GetX() == doctest::Approx(alone.GetNodeX(i)));
        CHECK(nodes[(size_t)i]->GetY() == doctest::Approx(alone.GetNodeY(i)));
    }
    // Every line was laid once its two images stood in their places: its ends lie on them.
    auto on = [](const qzPoint* p, CanvasObject* shape) {
        Edges e = EdgesOf(shape);
        return p->x >= e.left - 1 && p->x <= e.right + 1 && p->y >= e.top - 1 && p->y <= e.bottom + 1;
    };
    for (CanvasObject* node : nodes)
        for (qzNode* l = node->GetLines().First(); l; l = l->Next()) {
            auto* line = (LineObject*)l->Data();
            CHECK(on((qzPoint*)line->GetLineControlPoints()->First()->Data(), line->GetFrom()));
            CHECK(on((qzPoint*)line->GetLineControlPoints()->Last()->Data(), line->GetTo()));
            // Laid towards the other image's new place: laying it again moves neither end.
            float x1, y1, x2, y2, againX1, againY1, againX2, againY2;
            line->GetEnds(&x1, &y1, &x2, &y2);
            line->OnMoveLink(TRUE);
            line->GetEnds(&againX1, &againY1, &againX2, &againY2);
            CHECK((x1 == againX1 && y1 == againY1 && x2 == againX2 && y2 == againY2));
            CHECK(line->GetDC() == node->GetDC());
        }
}

TEST_CASE_FIXTURE(Layout, "Format Graph puts a seeded graph of 400 nodes where it always has")
{
    // The graph of the layout benchmark (an edge within 80 nodes of its source, a few nodes with
    // none), laid out on the card. Where the images go was taken down once: any change in how the
    // card shows the graph to the layout, or in how the layout reads it, would move them.
    graphref::Random random(1400);
    const graphref::Graph g = graphref::RandomGraph(random, 400, 600, true, 80);
    std::vector<CanvasObject*> nodes;
    for (long i = 0; i < g.n; i++)
        nodes.push_back(Node("Process", 50.0f + (float)(i % 40) * 60, 50.0f + (float)(i / 40) * 40));
    for (auto [from, to] : g.edges)
        Join(nodes[(size_t)from], nodes[(size_t)to]);
    card->LayoutGraph();
    // The order of the images across and down (equals by number): images a column or a row
    // apart differ by the layout's whole scale, so the orders hold on every processor.
    auto order = [&](bool across) {
        std::vector<size_t> sorted(nodes.size());
        for (size_t i = 0; i < sorted.size(); i++)
            sorted[i] = i;
        std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
            return across ? nodes[a]->GetX() < nodes[b]->GetX() : nodes[a]->GetY() < nodes[b]->GetY();
        });
        long long weighted = 0;
        for (size_t k = 0; k < sorted.size(); k++)
            weighted += (long long)(k + 1) * (long long)(sorted[k] + 1);
        return weighted;
    };
    CHECK(order(true) == 13809824);
    CHECK(order(false) == 19826459);
    struct Place {
        size_t node;
        float x, y;
    };
    for (Place p : {Place{0, 465.698f, 34.593f}, Place{1, 452.907f, 34.593f}, Place{57, 376.163f, 34.593f},
                    Place{200, 385.756f, 60.1744f}, Place{399, 72.3837f, 31.3953f}}) {
        CAPTURE(p.node);
        CHECK(nodes[p.node]->GetX() == doctest::Approx(p.x));
        CHECK(nodes[p.node]->GetY() == doctest::Approx(p.y));
    }
}

TEST_CASE_FIXTURE(Layout, "lines at images with attachments lie after a layout where laying each alone puts it")
{
    // A hub with attachments joined to four images, two of them with attachments too; the hub's
    // lines reversed between two layouts. The lines wait while the images move and are laid with
    // their places counted then: each lies where laying it alone, counted afresh, puts it.
    CanvasObject* hub = Node("Process", 300, 300);
    std::vector<CanvasObject*> others;
    std::vector<LineObject*> lines;
    for (int i = 0; i < 4; i++) {
        others.push_back(Node("Process", 100.0f + 80 * (float)i, 500));
        Join(hub, others.back());
        lines.push_back((LineObject*)hub->GetLines().Last()->Data());
    }
    Join(others[1], others[2]);
    for (CanvasObject* shape : {hub, others[1], others[2]}) {
        shape->SetAttachmentMode(TRUE);
        shape->SetSpaceAttachments(TRUE);
    }
    float offsets[2][4];
    for (int round = 0; round < 2; round++) {
        CAPTURE(round);
        if (round == 1) {
            qzList reversed;
            for (int i = 3; i >= 0; i--)
                reversed.Append(lines[(size_t)i]);
            hub->SortLines(0, reversed);
        }
        card->LayoutGraph();
        std::vector<LineObject*> all;
        for (CanvasObject* shape : others)
            for (qzNode* node = shape->GetLines().First(); node; node = node->Next())
                if (std::find(all.begin(), all.end(), (LineObject*)node->Data()) == all.end())
                    all.push_back((LineObject*)node->Data());
        std::vector<std::vector<float>> laid;
        for (LineObject* line : all) {
            float x1, y1, x2, y2;
            line->GetEnds(&x1, &y1, &x2, &y2);
            laid.push_back({x1, y1, x2, y2});
        }
        LineObject::ForgetPlaces();
        for (size_t i = 0; i < all.size(); i++) {
            CAPTURE(i);
            float x1, y1, x2, y2;
            all[i]->OnMoveLink(TRUE);
            all[i]->GetEnds(&x1, &y1, &x2, &y2);
            CHECK(laid[i] == std::vector<float>{x1, y1, x2, y2});
        }
        // Spread along the hub's side in the order of its list: reversed, the places are too.
        for (int i = 0; i < 4; i++) {
            float x1, y1, x2, y2;
            lines[(size_t)i]->GetEnds(&x1, &y1, &x2, &y2);
            offsets[round][i] = x1 - hub->GetX();
        }
    }
    for (int i = 0; i < 4; i++) {
        CAPTURE(i);
        CHECK(offsets[1][i] == doctest::Approx(offsets[0][3 - i]));
        if (i > 0)
            CHECK(offsets[0][i] != doctest::Approx(offsets[0][i - 1]));
    }
}

TEST_CASE_FIXTURE(Layout, "no image is left of or above the origin after a layout")
{
    // Format Graph puts centres in the layout box, so an image wider or taller than twice the
    // margin would reach past the origin: the box starts later. Format Tree puts edges at the
    // margins: with negative ones the drawing moves as a whole. Either way the nearest edge
    // lies at 0.
    struct Case {
        const char* what;
        bool graph;
        float width, height, marginLeft, marginTop;
        float left, top;  // the drawing's edges afterwards
    };
    const Case cases[] = {
        {"graph, wide images", true, 300, 40, 20, 20, 0, -1},
        {"graph, tall images", true, 40, 200, 20, 20, -1, 0},
        {"tree, negative margins", false, 60, 30, -50, -80, 0, 0},
    };
    for (const Case& k : cases) {
        CAPTURE(k.what);
        std::vector<CanvasObject*> nodes;
        for (int i = 0; i < 4; i++) {
            nodes.push_back(Node("Process", 400.0f + 90 * (float)i, 400.0f));
            nodes.back()->SetSize(k.width, k.height);
        }
        Join(nodes[0], nodes[1]);
        Join(nodes[0], nodes[2]);
        Join(nodes[2], nodes[3]);
        card->layoutMarginLeft = k.marginLeft;
        card->layoutMarginTop = k.marginTop;
        if (k.graph)
            card->LayoutGraph();
        else
            card->LayoutTree(nodes[0], 0);
        float left = 1e9f, top = 1e9f;
        for (CanvasObject* node : nodes) {
            left = std::min(left, EdgesOf(node).left);
            top = std::min(top, EdgesOf(node).top);
        }
        CHECK(left >= 0);
        CHECK(top >= 0);
        if (k.left >= 0)
            CHECK(left == doctest::Approx(k.left));
        if (k.top >= 0)
            CHECK(top == doctest::Approx(k.top));
        // The lines were laid to the images' new places.
        auto* line = (LineObject*)nodes[0]->GetLines().First()->Data();
        auto* start = (qzPoint*)line->GetLineControlPoints()->First()->Data();
        CHECK(start->x >= EdgesOf(nodes[0]).left - 1);
        CHECK(start->x <= EdgesOf(nodes[0]).right + 1);
        for (CanvasObject* node : nodes)
            card->DeleteImage(node, TRUE);
    }
}

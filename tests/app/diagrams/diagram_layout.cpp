// Format Tree and Format Graph on a diagram card: where the node images end up with the card's
// layout settings, what is left alone, and the card modified after each.
#include "diagrams_fixture.h"

#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramToolBar.h"
#include "app/diagrams/ImageEvents.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"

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

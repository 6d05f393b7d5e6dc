// The card tree: the boxes and lines an index gives, their layout, clicks, and the rebuild after
// a change of links.
#include "card_tree_fixture.h"

#include "foundation/qzEvent.h"
#include "graphics/qzCanvasDC.h"

using namespace cardtest;

// RedrawCardTree needs both globals: it answers 0 and makes no box while TopCard or CardTreeCanvas
// is null, and 1 once the tree is drawn. The two are left out in turn, so each check rests on one
// missing value alone.
TEST_CASE("without a top card or a canvas nothing is drawn")
{
    Tree tree;
    TestCard* a = tree.Card("A");
    CHECK(RedrawCardTree() == 0);
    CHECK(a->treeNode == nullptr);
    TopCard = a;
    // The pointer is kept so that it can be put back: the canvas itself lives on in the fixture's
    // frame, and the last redraw of this test needs it.
    vkCardTreeCanvas* canvas = CardTreeCanvas;
    CardTreeCanvas = nullptr;
    CHECK(RedrawCardTree() == 0);
    CHECK(CardTreeNodes.Number() == 0);
    CardTreeCanvas = canvas;
    ClearCardTree();  // an empty tree: nothing to do
    CHECK(RedrawCardTree() == 1);
    CHECK(CardTreeNodes.Number() == 1);
}

TEST_CASE("a top card without links is one box at the margins, sized to its title")
{
    Tree tree;
    TestCard* top = tree.Card("The top card");
    TestCard* lone = tree.Card("Unreachable");
    TopCard = top;
    REQUIRE(RedrawCardTree() == 1);
    CHECK(Tree::Boxes() == std::vector<std::string>{"The top card"});
    CHECK(CardTreeLinks.Number() == 0);
    // GetX and GetY give the middle of a box, so Left and Top take off half its size. The margin
    // of 20 is therefore measured to the edge of the box, not to its middle.
    CHECK(Tree::Left(top) == doctest::Approx(20));
    CHECK(Tree::Top(top) == doctest::Approx(20));
    CHECK(lone->treeNode == nullptr);

    float textWidth, textHeight;
    // The expected size is measured on the canvas's own device context in SwissFont10, so the test
    // holds whatever the screen's font metrics are. The 5 is added once to each dimension, not
    // once per side: a text 70 wide gives a box 75 wide.
    qzCanvasDC* dc = CardTreeCanvas->GetDC();
    dc->SetFont(SwissFont10);
    dc->GetTextExtent("The top card", &textWidth, &textHeight);
    float width, height;
    Tree::Node(top)->GetBoundingBoxMax(&width, &height);
    CHECK(width == doctest::Approx(textWidth + 5));
    CHECK(height == doctest::Approx(textHeight + 5));
    CHECK(Tree::Node(top)->GetCanvas() == CardTreeCanvas);
    CHECK(Tree::Node(top)->IsShown());
}

TEST_CASE("a card reached twice has one box under the first card, with a line from each")
{
    Tree tree;
    // A -> B, A -> C, B -> D, C -> D, D -> A (a cycle back to the top).
    TestCard* a = tree.Card("A");
    TestCard* b = tree.Card("B");
    TestCard* c = tree.Card("C");
    TestCard* d = tree.Card("D");
    tree.Link(a->specialItem, b->specialItem);
    tree.Link(a->specialItem, c->specialItem);
    tree.Link(b->specialItem, d->specialItem);
    tree.Link(c->specialItem, d->specialItem);
    tree.Link(d->specialItem, a->specialItem);
    TopCard = a;
    REQUIRE(RedrawCardTree() == 1);

    // The boxes come depth first: A, its first child B, B's child D, and only then C. D already
    // has its box when C is reached, so C adds a line to it and no second box. The link from D
    // back to A likewise ends at the existing box, which is what stops the cycle.
    CHECK(Tree::Boxes() == std::vector<std::string>{"A", "B", "D", "C"});
    CHECK(Tree::Lines() == std::multiset<std::string>{"A>B", "A>C", "B>D", "C>D", "D>A"});
    // D stands in B's column, one step right of B, on B's row (its only child).
    CHECK(Tree::Left(d) == doctest::Approx(Tree::Right(b) + 15));
    CHECK(Tree::Top(d) == doctest::Approx(Tree::Top(b)));
    // B and C are leaves or parents stacked downwards 25 apart; A sits at their mean.
    CHECK(Tree::Left(b) == doctest::Approx(Tree::Right(a) + 15));
    CHECK(Tree::Left(c) == doctest::Approx(Tree::Left(b)));
    CHECK(Tree::Top(b) == doctest::Approx(20));
    CHECK(Tree::Top(c) > Tree::Top(b));
    // Comparing tops instead of middles works because the boxes hold one line of the same font and
    // so share a height. With B at 20 and C at 60, A would stand at 40.
    CHECK(Tree::Top(a) == doctest::Approx((Tree::Top(b) + Tree::Top(c)) / 2));
    // Lines leave the right side of their box and reach the left side of the other.
    for (LineObject* line : Members<LineObject>(CardTreeLinks)) {
        CHECK(line->GetAttachmentFrom() == 1);
        CHECK(line->GetAttachmentTo() == 3);
    }
    float x1, y1, x2, y2;
    // This relies on the list keeping the lines in the order made, with A's first link drawn
    // first. Another order would compare the ends of the wrong pair of boxes.
    LineObject* ab = Members<LineObject>(CardTreeLinks)[0];
    ab->GetEnds(&x1, &y1, &x2, &y2);
    CHECK(x1 == doctest::Approx(Tree::Right(a)));
    CHECK(x2 == doctest::Approx(Tree::Left(b)));
}

TEST_CASE("lines: two links one line, a card linked to itself, links from cards beside the tree")
{
    Tree tree;
    TestCard* a = tree.Card("A");
    TestCard* b = tree.Card("B");
    TestCard* outside = tree.Card("Outside");
    // Links join items, while the tree joins cards. These two further items let card A have
    // several links that differ only in the item they start or end at.
    vkItem* first = tree.Item(a, "first");
    vkItem* second = tree.Item(a, "second");
    tree.Link(a->specialItem, b->specialItem);
    tree.Link(first, b->specialItem);  // a second link from A to B
    tree.Link(first, second);          // A to itself through two items
    tree.Link(outside->specialItem, b->specialItem);
    TopCard = a;
    REQUIRE(RedrawCardTree() == 1);
    CHECK(Tree::Boxes() == std::vector<std::string>{"A", "B"});
    // Four links give two lines. Both links from A to B share one, the link between A's own items
    // becomes A>A, and the one from Outside is left out because that card cannot be reached from
    // A.
    CHECK(Tree::Lines() == std::multiset<std::string>{"A>A", "A>B"});
    CHECK(HasCardTreeLink(Tree::Node(a), Tree::Node(a)) == 1);
    CHECK(HasCardTreeLink(Tree::Node(a), Tree::Node(b)) == 1);
    // The lookup has a direction: a line from A to B does not count as one from B to A.
    CHECK(HasCardTreeLink(Tree::Node(b), Tree::Node(a)) == 0);
    CHECK(outside->treeNode == nullptr);
}

TEST_CASE("an expansion link's card stands above the cards of other links")
{
    Tree tree;
    TestCard* a = tree.Card("A");
    TestCard* plain = tree.Card("Plain");
    TestCard* expanded = tree.Card("Expanded");
    // The plain link is made first on purpose. If the order of making decided, Plain would be the
    // upper box, so the checks below show that the kind of link comes before that order.
    tree.Link(a->specialItem, plain->specialItem);
    vkLink* expansion = new FixedLink;
    expansion->SetTypeName("Expansion link");
    expansion->kindCode = 23;
    tree.Link(a->specialItem, expanded->specialItem, expansion);
    TopCard = a;
    REQUIRE(RedrawCardTree() == 1);
    CHECK(Tree::Boxes() == std::vector<std::string>{"A", "Expanded", "Plain"});
    CHECK(Tree::Top(expanded) < Tree::Top(plain));
    CHECK(Tree::Top(expanded) == doctest::Approx(20));
}

TEST_CASE("a click on a box opens its card; a click beside the boxes does nothing")
{
    Tree tree;
    TestCard* a = tree.Card("A");
    TestCard* b = tree.Card("B");
    tree.Link(a->specialItem, b->specialItem);
    TopCard = a;
    REQUIRE(RedrawCardTree() == 1);
    events.clear();
    // A click is a press followed by a release at the same point, and the button counts as held
    // only during the press. Both events go straight to the canvas, so no window has to be
    // visible.
    auto click = [](float x, float y) {
        for (int type : {qzEVENT_TYPE_LEFT_DOWN, qzEVENT_TYPE_LEFT_UP}) {
            qzMouseEvent event(type);
            event.x = x;
            event.y = y;
            event.leftButtonDown = type == qzEVENT_TYPE_LEFT_DOWN;
            CardTreeCanvas->OnEvent(&event);
        }
    };
    click(Tree::Node(b)->GetX(), Tree::Node(b)->GetY());
    // The card is shown at its special item: Display is given no item.
    CHECK(events == std::vector<std::string>{"display ?"});
    events.clear();
    // The point lies inside the 400 by 300 canvas, near its lower right corner and far from both
    // boxes, so the canvas gets the click but finds no box under it.
    click(390, 290);
    CHECK(events.empty());
}

TEST_CASE("the tree is rebuilt after links change and emptied with the index")
{
    Tree tree;
    TestCard* a = tree.Card("A");
    TestCard* b = tree.Card("B");
    TopCard = a;
    REQUIRE(RedrawCardTree() == 1);
    CHECK(Tree::Boxes() == std::vector<std::string>{"A"});

    // No redraw is asked for between here and the checks: LinkToCard, and DeleteLink further down,
    // rebuild the tree themselves.
    vkLink* link = a->LinkToCard(b);
    REQUIRE(link);
    CHECK(Tree::Boxes() == std::vector<std::string>{"A", "B"});
    CHECK(Tree::Lines() == std::multiset<std::string>{"A>B"});
    // Boxes and lines are both shapes of the canvas: two boxes and one line make 3. After the link
    // is deleted only A's box is left, so a stale line would show up in this count.
    CHECK(CardTreeCanvas->GetShapeList()->Number() == 3);

    a->DeleteLink(link);
    CHECK(Tree::Boxes() == std::vector<std::string>{"A"});
    CHECK(CardTreeLinks.Number() == 0);
    CHECK(b->treeNode == nullptr);
    CHECK(CardTreeCanvas->GetShapeList()->Number() == 1);

    // Deleting a shown card takes the tree down first.
    vkLink* again = b->specialItem->LinkToItem(a->specialItem);
    REQUIRE(again);
    // The new link runs from B to A, so A is only reached when B is the top card.
    TopCard = b;
    REQUIRE(RedrawCardTree() == 1);
    CHECK(Tree::Boxes() == std::vector<std::string>{"B", "A"});
    delete a;
    // A was made first, so the first entry is its pointer. It must go, or the fixture would keep a
    // pointer to a deleted card.
    tree.cards.erase(tree.cards.begin());
    CHECK(CardTreeNodes.Number() == 0);
    CHECK(CardTreeCanvas->GetShapeList()->Number() == 0);
    // B is still alive, but its box went with the rest of the tree, so its pointer has to be
    // cleared too.
    CHECK(b->treeNode == nullptr);
}

// A long chain of cards: the tree is built without recursing once per card. Its own test, so
// that the heap checker can stay off for it alone.
#include "card_tree_fixture.h"

using namespace cardtest;

TEST_CASE("a chain of 20,000 cards is drawn")
{
    Tree tree;
    const int count = 20000;
    std::vector<TestCard*> chain;
    for (int i = 0; i < count; i++) {
        chain.push_back(tree.Card(("C" + std::to_string(i)).c_str()));
        if (i > 0)
            tree.Link(chain[i - 1]->specialItem, chain[i]->specialItem);
    }
    TopCard = chain[0];
    REQUIRE(RedrawCardTree() == 1);
    CHECK(CardTreeNodes.Number() == count);
    CHECK(CardTreeLinks.Number() == count - 1);
    CHECK(Tree::Left(chain[1]) == doctest::Approx(Tree::Right(chain[0]) + 15));
    CHECK(Tree::Left(chain[count - 1]) > Tree::Left(chain[count - 2]));
    CHECK(Tree::Top(chain[count - 1]) == doctest::Approx(20));
    ClearCardTree();
    CHECK(chain[count - 1]->treeNode == nullptr);
}

// An index with the card tree's canvas, and what the tree tests read of the boxes and lines.
#ifndef MORVA_TESTS_APP_CARDS_CARD_TREE_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_CARD_TREE_FIXTURE_H

#include "app/cards/CardTree.h"
#include "card_fixture.h"
#include "shapes/ShapeLibrary.h"
#include "windows/qzFrame.h"

#include <doctest/doctest.h>

#include <set>
#include <string>
#include <vector>

namespace cardtest {

// An index with the tree's canvas in a hidden frame.
struct Tree : Index {
    qzFrame* frame;
    Tree()
    {
        InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
        frame = new qzFrame(nullptr, "tree", 20, 20, 420, 340);
        CardTreeCanvas = new vkCardTreeCanvas(frame, 0, 0, 400, 300, 0);
        TopCard = nullptr;
    }
    ~Tree()
    {
        delete frame;  // the canvas takes the tree with it
        CHECK(CardTreeCanvas == nullptr);
        CHECK(CardTreeNodes.Number() == 0);
        TopCard = nullptr;
        CleanUpObjectGraphics();
    }
    static vkCardTreeNode* Node(vkCard* card) { return (vkCardTreeNode*)card->treeNode; }
    static float Left(vkCard* card)
    {
        float w, h;
        Node(card)->GetBoundingBoxMax(&w, &h);
        return Node(card)->GetX() - w / 2;
    }
    static float Top(vkCard* card)
    {
        float w, h;
        Node(card)->GetBoundingBoxMax(&w, &h);
        return Node(card)->GetY() - h / 2;
    }
    static float Right(vkCard* card)
    {
        float w, h;
        Node(card)->GetBoundingBoxMax(&w, &h);
        return Node(card)->GetX() + w / 2;
    }
    // "A>B" for every line, by the titles of the boxes' cards.
    static std::multiset<std::string> Lines()
    {
        std::multiset<std::string> out;
        for (LineObject* line : Members<LineObject>(CardTreeLinks))
            out.insert(std::string(((vkCardTreeNode*)line->GetFrom())->card->GetTitle()) + ">" +
                       ((vkCardTreeNode*)line->GetTo())->card->GetTitle());
        return out;
    }
    // The titles of the boxes, in the order made.
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> out;
        for (vkCardTreeNode* node : Members<vkCardTreeNode>(CardTreeNodes))
            out.push_back(node->card->GetTitle());
        return out;
    }
};

}  // namespace cardtest

#endif

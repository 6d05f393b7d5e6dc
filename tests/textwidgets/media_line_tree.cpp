// The line tree of the text buffer: a seeded loop of inserts, deletes and changes against a plain
// array of lines, checking the red-black rules and every subtree sum after each step; lookups at
// their edges; the widest line.
#include <doctest/doctest.h>

#include "textwidgets/media/qzLineRecord.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

typedef qzLineRecord Line;

struct Sums {
    int lines = 0, positions = 0, scroll = 0;
    float height = 0, width = 0;
    int blackHeight = 0;
    bool sizeDirty = false, flowDirty = false;
};

// Checks the subtree under node and answers its sums; records the first fault in *fault.
Sums Check(Line* node, Line* parent, const char** fault)
{
    Sums s;
    if (Line::IsNone(node)) {
        s.blackHeight = 1;
        return s;
    }
    if (node->parent != parent && !*fault)
        *fault = "parent link";
    int colour = node->flags & qzLINE_COLOUR;
    if (colour != qzLINE_RED && colour != qzLINE_BLACK && !*fault)
        *fault = "colour bits";
    if (colour == qzLINE_RED && !*fault &&
        ((!Line::IsNone(node->left) && (node->left->flags & qzLINE_RED)) ||
         (!Line::IsNone(node->right) && (node->right->flags & qzLINE_RED))))
        *fault = "red node with a red child";
    Sums l = Check(node->left, node, fault);
    Sums r = Check(node->right, node, fault);
    if (l.blackHeight != r.blackHeight && !*fault)
        *fault = "black heights differ";
    if (!*fault && (node->leftLines != l.lines || node->leftPositions != l.positions ||
                    node->leftScrollLines != l.scroll || node->leftHeight != l.height))
        *fault = "left sums";
    float widest = std::max(node->width, std::max(l.width, r.width));
    if (node->subtreeWidth != widest && !*fault)
        *fault = "subtree width";
    bool sizeL = l.sizeDirty, sizeR = r.sizeDirty, flowL = l.flowDirty, flowR = r.flowDirty;
    if (!*fault && (((node->flags & qzLINE_SIZE_LEFT) != 0) != sizeL ||
                    ((node->flags & qzLINE_SIZE_RIGHT) != 0) != sizeR ||
                    ((node->flags & qzLINE_FLOW_LEFT) != 0) != flowL ||
                    ((node->flags & qzLINE_FLOW_RIGHT) != 0) != flowR))
        *fault = "dirty summary flags";
    s.lines = l.lines + 1 + r.lines;
    s.positions = l.positions + node->length + r.positions;
    s.scroll = l.scroll + node->scrollCount + r.scroll;
    s.height = l.height + node->height + r.height;
    s.width = widest;
    s.blackHeight = l.blackHeight + (colour == qzLINE_BLACK ? 1 : 0);
    s.sizeDirty = sizeL || sizeR || node->IsSizeDirty();
    s.flowDirty = flowL || flowR || node->IsFlowDirty();
    return s;
}

struct Model {
    int length, scroll;
    float height, width;
};

struct Tree {
    Line* root = Line::Sentinel();
    ~Tree() { Line::DeleteTree(root); }
    Line* First() { return Line::Leftmost(root); }
};

// Heights are whole numbers so the float sums are exact.
void Set(Line* line, const Model& m)
{
    line->ChangeLength(m.length);
    line->ChangeScrollCount(m.scroll);
    line->ChangeHeight(m.height);
    line->ChangeWidth(m.width);
}

} // namespace

TEST_CASE("the line tree follows a plain array through random inserts, deletes and changes")
{
    std::mt19937 random(4417);
    Tree tree;
    std::vector<Model> model;
    std::vector<Line*> lines;
    const int steps = 100000;
    for (int step = 0; step < steps; ++step) {
        int n = int(lines.size());
        int op = int(random() % 10);
        // Keep the tree around a few hundred lines so that the full check after each step stays cheap.
        if (n == 0 || (op < 5 && n < 400) || (op < 2)) {
            int at = n ? int(random() % n) : 0;
            Bool before = n ? Bool(random() % 2) : FALSE;
            Line* made = Line::InsertLine(n ? lines[at] : nullptr, tree.root, before);
            int index = n ? (before ? at : at + 1) : 0;
            Model m{0, 1, 0, 0};
            lines.insert(lines.begin() + index, made);
            model.insert(model.begin() + index, m);
            if (random() % 2) {
                Model c{int(random() % 80), 1 + int(random() % 3), float(random() % 30), float(random() % 500)};
                Set(made, c);
                model[index] = c;
            }
        } else if (op < 8) {
            int at = int(random() % n);
            Line::DeleteLine(lines[at], tree.root);
            lines.erase(lines.begin() + at);
            model.erase(model.begin() + at);
        } else {
            int at = int(random() % n);
            Model c{int(random() % 80), 1 + int(random() % 3), float(random() % 30), float(random() % 500)};
            Set(lines[at], c);
            model[at] = c;
            if (random() % 3 == 0)
                lines[at]->MarkFlowDirty();
            else if (random() % 3 == 0)
                lines[at]->ClearSizeDirty();
        }
        const char* fault = nullptr;
        Sums all = Check(tree.root, Line::Sentinel(), &fault);
        if (fault || all.lines != int(lines.size()) ||
            (!Line::IsNone(tree.root) && (tree.root->flags & qzLINE_COLOUR) != qzLINE_BLACK)) {
            INFO("step " << step << ": " << std::string(fault ? fault : "line count or root colour"));
            CHECK(false);
            break;
        }
        // The list order, numbers and starts of a few lines, and lookups of their values.
        if (!lines.empty()) {
            int positions = 0, scroll = 0;
            float top = 0;
            Line* walk = tree.First();
            bool listOk = true;
            for (size_t i = 0; i < lines.size(); ++i, walk = walk->next)
                listOk = listOk && walk == lines[i];
            if (!listOk || walk != nullptr || lines[0]->previous != nullptr) {
                INFO("step " << step);
                CHECK_MESSAGE(false, "the linked list differs from the tree order");
                break;
            }
            int probe = int(random() % lines.size());
            for (int i = 0; i < probe; ++i) {
                positions += model[i].length;
                scroll += model[i].scroll;
                top += model[i].height;
            }
            Line* l = lines[probe];
            bool ok = l->Number() == probe && l->StartPosition() == positions && l->StartScroll() == scroll &&
                      l->Top() == top && tree.root->LineAt(probe) == l && tree.root->LineAtScroll(scroll) == l;
            if (model[probe].length > 0)
                ok = ok && tree.root->LineHolding(positions) == l;
            if (model[probe].height > 0)
                ok = ok && tree.root->LineAtY(top) == l;
            if (!ok) {
                INFO("step " << step << " line " << probe);
                CHECK_MESSAGE(false, "an inverse or lookup disagrees with the model");
                break;
            }
        }
    }
}

TEST_CASE("lookups at the edges")
{
    Tree tree;
    SUBCASE("an empty tree and a single line")
    {
        CHECK(Line::CountLines(tree.root) == 0);
        Line* only = Line::InsertLine(nullptr, tree.root, FALSE);
        CHECK(tree.root == only);
        CHECK((only->flags & qzLINE_COLOUR) == qzLINE_BLACK);
        CHECK(Line::CountLines(tree.root) == 1);
        CHECK(only->Number() == 0);
    }
    SUBCASE("positions, y and line numbers past the end answer the last line")
    {
        std::vector<Line*> lines;
        Line* last = Line::InsertLine(nullptr, tree.root, FALSE);
        lines.push_back(last);
        for (int i = 1; i < 20; ++i)
            lines.push_back(last = Line::InsertLine(last, tree.root, FALSE));
        for (int i = 0; i < 20; ++i) {
            lines[i]->ChangeLength(5);
            lines[i]->ChangeHeight(10);
        }
        CHECK(tree.root->LineHolding(100) == lines[19]);
        CHECK(tree.root->LineHolding(99) == lines[19]);
        CHECK(tree.root->LineHolding(95) == lines[19]);
        CHECK(tree.root->LineHolding(94) == lines[18]);
        CHECK(tree.root->LineAtY(70) == lines[7]);
        CHECK(tree.root->LineAtY(69.5f) == lines[6]);
        CHECK(tree.root->LineAtY(5000) == lines[19]);
        CHECK(tree.root->LineAt(500) == lines[19]);
        CHECK(tree.root->LineAtScroll(20) == lines[19]);
        CHECK(Line::CountLines(tree.root) == 20);
    }
}

TEST_CASE("deleting a line with two children moves the following lines up by its amounts")
{
    Tree tree;
    std::vector<Line*> lines;
    Line* last = Line::InsertLine(nullptr, tree.root, FALSE);
    lines.push_back(last);
    for (int i = 1; i < 31; ++i)
        lines.push_back(last = Line::InsertLine(last, tree.root, FALSE));
    for (int i = 0; i < 31; ++i) {
        lines[i]->ChangeLength(i + 1);
        lines[i]->ChangeHeight(float(2 * i + 1));
    }
    Line* doomed = tree.root;
    REQUIRE(!Line::IsNone(doomed->left));
    REQUIRE(!Line::IsNone(doomed->right));
    int number = doomed->Number();
    int length = doomed->length;
    float height = doomed->height;
    std::vector<int> numbers, starts;
    std::vector<float> tops;
    for (Line* l = doomed->next; l; l = l->next) {
        numbers.push_back(l->Number());
        starts.push_back(l->StartPosition());
        tops.push_back(l->Top());
    }
    Line* after = doomed->next;
    Line::DeleteLine(doomed, tree.root);
    const char* fault = nullptr;
    Check(tree.root, Line::Sentinel(), &fault);
    CHECK(fault == nullptr);
    CHECK(after->Number() == number);
    size_t i = 0;
    for (Line* l = after; l; l = l->next, ++i) {
        CHECK(l->Number() == numbers[i] - 1);
        CHECK(l->StartPosition() == starts[i] - length);
        CHECK(l->Top() == tops[i] - height);
    }
    CHECK(i == numbers.size());
}

TEST_CASE("the widest line")
{
    Tree tree;
    Line* a = Line::InsertLine(nullptr, tree.root, FALSE);
    Line* b = Line::InsertLine(a, tree.root, FALSE);
    Line* c = Line::InsertLine(b, tree.root, FALSE);
    REQUIRE(tree.root == b);
    a->ChangeWidth(10);
    b->ChangeWidth(10);
    c->ChangeWidth(5);
    // Ties go to the line itself.
    CHECK((tree.root->flags & qzLINE_WIDTH_BITS) == qzLINE_WIDTH_SELF);
    CHECK(Line::Widest(tree.root) == b);
    c->ChangeWidth(12);
    CHECK(Line::Widest(tree.root) == c);
    CHECK(tree.root->subtreeWidth == 12);
    Line::DeleteLine(c, tree.root);
    CHECK(tree.root->subtreeWidth == 10);
}

TEST_CASE("dirty marks reach the root and are cleared again")
{
    Tree tree;
    Line* last = Line::InsertLine(nullptr, tree.root, FALSE);
    std::vector<Line*> lines{last};
    for (int i = 1; i < 15; ++i)
        lines.push_back(last = Line::InsertLine(last, tree.root, FALSE));
    for (Line* l : lines)
        l->ClearSizeDirty();
    CHECK((tree.root->flags & (qzLINE_SIZE_DIRTY | qzLINE_SIZE_LEFT | qzLINE_SIZE_RIGHT)) == 0);
    lines[13]->MarkFlowDirty();
    CHECK((tree.root->flags & qzLINE_FLOW_RIGHT) != 0);
    CHECK((tree.root->flags & qzLINE_FLOW_LEFT) == 0);
    lines[13]->ClearFlowDirty();
    CHECK((tree.root->flags & (qzLINE_FLOW_LEFT | qzLINE_FLOW_RIGHT)) == 0);
}

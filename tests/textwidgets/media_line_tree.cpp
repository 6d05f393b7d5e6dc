// The line tree of the text buffer: a seeded loop of inserts, deletes and changes against a plain
// array of lines, checking the red-black rules and every subtree sum after each step; lookups at
// their edges; the widest line.
#include <doctest/doctest.h>

#include "textwidgets/media/qzLineRecord.h"
#include "textwidgets/media/qzSnip.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares the line tree with plain vectors that hold the same lines in text order. Check walks a
// tree bottom up, recomputing from the lines what the nodes store, while FirstWrongLine and the
// random loop compare numbers, starts and lookups with running totals over the Model vector. A
// Tree holds the root, which inserts and deletes may replace, so the tests pass tree.root to them
// and read it again afterwards. The later tests hang snips on the lines and drive ReflowDirty and
// ResizeDirty through small owners, which set the break marks or note the y of each redraw. Reflow
// must come before remeasuring there, since it settles which snips a line holds.
typedef qzLineRecord Line;

// Totals of one subtree as Check recounts them. A node stores sums for its left side only, so the
// totals of a right subtree are judged further up, by an ancestor that has it somewhere on its
// left.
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
    // The sentinel stands for a missing child: it adds no lines or amounts and counts as one black
    // level, so a leaf gets equal black heights from both sides.
    if (Line::IsNone(node)) {
        s.blackHeight = 1;
        return s;
    }
    // Each test looks at *fault first, so the earliest fault found is the one reported, though the
    // walk still goes on to the end.
    if (node->parent != parent && !*fault)
        *fault = "parent link";
    int colour = node->flags & qzLINE_COLOUR;
    if (colour != qzLINE_RED && colour != qzLINE_BLACK && !*fault)
        *fault = "colour bits";
    if (colour == qzLINE_RED && !*fault &&
        ((!Line::IsNone(node->left) && (node->left->flags & qzLINE_RED)) ||
         (!Line::IsNone(node->right) && (node->right->flags & qzLINE_RED))))
        *fault = "red node with a red child";
    // Both children are summed before this node's own sums are compared, so a wrong sum deep in
    // the tree is reported there and not at the ancestors it also upsets.
    Sums l = Check(node->left, node, fault);
    Sums r = Check(node->right, node, fault);
    if (l.blackHeight != r.blackHeight && !*fault)
        *fault = "black heights differ";
    if (!*fault && (node->leftLines != l.lines || node->leftPositions != l.positions ||
                    node->leftScrollLines != l.scroll || node->leftHeight != l.height))
        *fault = "left sums";
    // A maximum cannot be kept by adding and subtracting differences as the other sums can, so it
    // is recomputed here from the node and both sides.
    float widest = std::max(node->width, std::max(l.width, r.width));
    if (node->subtreeWidth != widest && !*fault)
        *fault = "subtree width";
    // The summary flags must match exactly: a flag left set over a side with no marked line is as
    // much a fault as a missing one. A node's own mark is not part of its own left and right
    // flags; it joins the result below, for the parent to compare.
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

// The amounts a line should have, kept apart from the tree. The braces in the tests fill it in
// this order: length, scroll, height, width.
struct Model {
    int length, scroll;
    float height, width;
};

// The empty tree is the sentinel, not a null pointer. The destructor deletes whatever lines are in
// the tree when a test ends, also when a failed REQUIRE leaves it early.
struct Tree {
    Line* root = Line::Sentinel();
    ~Tree() { Line::DeleteTree(root); }
    Line* First() { return Line::Leftmost(root); }
};

// Heights are whole numbers so the float sums are exact.
void Set(Line* line, const Model& m)
{
    // The Change calls are for lines already in the tree: the sums stored above the line have to
    // follow, and Check compares them right after. Writing the fields directly would leave those
    // sums stale.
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
        // Below 400 lines half of the steps insert, three in ten delete and two in ten change a
        // line. From 400 on, two in ten insert and six in ten delete, so the count falls back
        // again.
        int op = int(random() % 10);
        // Keep the tree around a few hundred lines so that the full check after each step stays cheap.
        if (n == 0 || (op < 5 && n < 400) || (op < 2)) {
            int at = n ? int(random() % n) : 0;
            Bool before = n ? Bool(random() % 2) : FALSE;
            Line* made = Line::InsertLine(n ? lines[at] : nullptr, tree.root, before);
            // Where the new line stands in the vectors. With at = 3, inserting before gives index
            // 3 and pushes the old line to 4; inserting after gives index 4.
            int index = n ? (before ? at : at + 1) : 0;
            // What a fresh line is expected to hold: no length, height or width, but one scroll
            // line. About half of the new lines stay like this, so the lookups also meet lines of
            // zero length and height.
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
            // The tree deletes first, while lines[at] still names the line; erasing the entry
            // first would lose the pointer.
            Line::DeleteLine(lines[at], tree.root);
            lines.erase(lines.begin() + at);
            model.erase(model.begin() + at);
        } else {
            int at = int(random() % n);
            Model c{int(random() % 80), 1 + int(random() % 3), float(random() % 30), float(random() % 500)};
            Set(lines[at], c);
            model[at] = c;
            // A third of the changed lines get a flow mark and two ninths lose their size mark, so
            // the summary flags have to be both set and cleared on the way to the root.
            if (random() % 3 == 0)
                lines[at]->MarkFlowDirty();
            else if (random() % 3 == 0)
                lines[at]->ClearSizeDirty();
        }
        // The root's parent is the sentinel, so that is what Check is given as the expected
        // parent.
        const char* fault = nullptr;
        Sums all = Check(tree.root, Line::Sentinel(), &fault);
        // Check lets a red root pass, as it breaks neither the red-child rule nor the equal black
        // heights, so the root's colour is tested here.
        if (fault || all.lines != int(lines.size()) ||
            (!Line::IsNone(tree.root) && (tree.root->flags & qzLINE_COLOUR) != qzLINE_BLACK)) {
            // The loop stops at the first fault: later steps would work on a broken tree and only
            // bury the step that broke it.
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
            // After as many steps as there are lines the walk must have run off the end, which
            // shows that no extra line hangs behind the last one.
            if (!listOk || walk != nullptr || lines[0]->previous != nullptr) {
                INFO("step " << step);
                CHECK_MESSAGE(false, "the linked list differs from the tree order");
                break;
            }
            // One random line per step gets the full set of lookups; over the whole run the probes
            // reach many places and tree shapes.
            int probe = int(random() % lines.size());
            for (int i = 0; i < probe; ++i) {
                positions += model[i].length;
                scroll += model[i].scroll;
                top += model[i].height;
            }
            Line* l = lines[probe];
            // Looking up by scroll line needs no condition, because a line here has a scroll count
            // of at least 1 and so no two lines start at the same scroll line.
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

// A text loaded over another takes the blocks of the old lines: deleting the whole tree gives
// back every line, whatever shape inserts and deletes left it in, and the lines of the next text
// come in the same order, line k in the block of the old line k, where they lie in memory in the
// order a pass over the text walks them.
TEST_CASE("deleting a whole tree gives back every line, the next lines taking their blocks in text order")
{
    for (unsigned seed : {1u, 77u, 2024u}) {
        CAPTURE(seed);
        std::mt19937 random(seed);
        Tree tree;
        std::vector<Line*> lines;
        for (int step = 0; step < 3000; ++step) {
            int n = int(lines.size());
            // Two steps in three insert, so the tree ends at around a thousand lines, well above
            // the hundred required below.
            if (n == 0 || random() % 3 != 0) {
                int at = n ? int(random() % n) : 0;
                Bool before = n ? Bool(random() % 2) : FALSE;
                Line* made = Line::InsertLine(n ? lines[at] : nullptr, tree.root, before);
                lines.insert(lines.begin() + (n ? (before ? at : at + 1) : 0), made);
            } else {
                int at = int(random() % n);
                Line::DeleteLine(lines[at], tree.root);
                lines.erase(lines.begin() + at);
            }
        }
        REQUIRE(lines.size() > 100);
        // From here on the pointers in lines name deleted lines. They serve only as addresses to
        // compare and must not be followed.
        Line::DeleteTree(tree.root);
        CHECK(Line::IsNone(tree.root));
        Line* last = nullptr;
        size_t same = 0;
        for (Line* old : lines) {
            // Each new line goes after the one before it, so the k-th insert should be handed the
            // address of the old line k. The first call passes null, as the tree is empty again.
            last = Line::InsertLine(last, tree.root, FALSE);
            // The comparison counts as 1 or 0, so the total equals the number of lines only if no
            // block came out of order.
            same += last == old;
        }
        CHECK(same == lines.size());
    }
}

// Every line's number, start, scroll line and top against the models of the lines in order, and
// the lookups that find it; answers the first line that disagrees, or -1.
static int FirstWrongLine(Line* root, const std::vector<Line*>& lines, const std::vector<Model>& model)
{
    // Totals of the lines before line i. They grow only after line i has been compared, so they
    // are its expected start, scroll line and top.
    int positions = 0, scroll = 0;
    float top = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line* l = lines[i];
        bool ok = l->Number() == int(i) && l->StartPosition() == positions && l->StartScroll() == scroll &&
                  l->Top() == top && root->LineAt(int(i)) == l && root->LineAtScroll(scroll) == l;
        if (model[i].length > 0)
            ok = ok && root->LineHolding(positions) == l;
        if (model[i].height > 0)
            ok = ok && root->LineAtY(top) == l;
        if (!ok)
            return int(i);
        positions += model[i].length;
        scroll += model[i].scroll;
        top += model[i].height;
    }
    return -1;
}

// A text read at the end lists its lines and makes their tree once. Counts around powers of two
// (where the built tree is full, or has one line on its last level) and lines with amounts and
// marks already set: the tree keeps the red-black rules and every sum and mark, answers each line
// as the model, and takes lines appended and inserts and deletes after it as a tree of inserts does.
TEST_CASE("a tree built in one go from listed lines keeps the rules and answers every line as one built by inserts")
{
    std::mt19937 random(90210);
    std::vector<int> counts;
    for (int n = 0; n <= 70; ++n)
        counts.push_back(n);
    // If the levels fill up in turn, 127 lines make seven full levels, 128 put a single line on an
    // eighth, and 129 put two there.
    for (int n : {127, 128, 129, 1023, 1024, 1025, 5000})
        counts.push_back(n);
    for (int count : counts) {
        CAPTURE(count);
        Tree tree;
        std::vector<Line*> lines;
        std::vector<Model> model;
        // Makes n lines at the end of the linked list. Only the very first goes through
        // InsertLine; the others are in the list but not in the tree until BuildTree or AddToTree
        // takes them in.
        auto list = [&](int n) {
            for (int i = 0; i < n; ++i) {
                Line* l = lines.empty() ? Line::InsertLine(nullptr, tree.root, FALSE) : Line::AppendToList(lines.back());
                Model m{int(random() % 80), 1 + int(random() % 3), float(random() % 30), float(random() % 500)};
                // The fields are written directly because these lines are yet to be joined to the
                // tree. BuildTree and AddToTree must therefore pick up amounts and marks that are
                // already there.
                l->length = m.length;
                l->scrollCount = m.scroll;
                l->height = m.height;
                l->width = m.width;
                if (random() % 4 == 0)
                    l->ClearSizeDirty();
                if (random() % 5 == 0)
                    l->MarkFlowDirty();
                lines.push_back(l);
                model.push_back(m);
            }
        };
        list(count);
        // The tree is made from the first line and the count, following the list, and the returned
        // root replaces the one the first insert left.
        if (count > 0)
            tree.root = Line::BuildTree(lines[0], count);
        else
            CHECK(Line::IsNone(Line::BuildTree(nullptr, 0)));
        const char* fault = nullptr;
        Sums all = Check(tree.root, Line::Sentinel(), &fault);
        // Compared as text so that a failure prints the name of the fault.
        CHECK(std::string(fault ? fault : "") == "");
        CHECK(all.lines == count);
        if (count > 0) {
            CHECK((tree.root->flags & qzLINE_COLOUR) == qzLINE_BLACK);
            CHECK(Line::Leftmost(tree.root) == lines.front());
            CHECK(Line::Rightmost(tree.root) == lines.back());
            // Widths are compared and not lines, since two lines may share the greatest width.
            CHECK(Line::Widest(tree.root)->width == all.width);
        }
        CHECK(FirstWrongLine(tree.root, lines, model) == -1);
        if (count == 0)
            continue;
        // Lines listed after the tree was made join it one by one; then edits anywhere.
        size_t before = lines.size();
        list(5);
        // Joined in list order, so the line before each one is already in the tree when its turn
        // comes.
        for (size_t i = before; i < lines.size(); ++i)
            Line::AddToTree(lines[i], tree.root);
        // Every third step deletes, which makes 13 deletes and 27 inserts. The size test keeps the
        // last line from being deleted, so the remainder above never divides by zero.
        for (int step = 0; step < 40; ++step) {
            int at = int(random() % lines.size());
            if (step % 3 == 2 && lines.size() > 1) {
                Line::DeleteLine(lines[at], tree.root);
                lines.erase(lines.begin() + at);
                model.erase(model.begin() + at);
            } else {
                Line* made = Line::InsertLine(lines[at], tree.root, FALSE);
                Model m{int(random() % 80), 1 + int(random() % 3), float(random() % 30), float(random() % 500)};
                Set(made, m);
                lines.insert(lines.begin() + at + 1, made);
                model.insert(model.begin() + at + 1, m);
            }
        }
        fault = nullptr;
        all = Check(tree.root, Line::Sentinel(), &fault);
        CHECK(std::string(fault ? fault : "") == "");
        CHECK(all.lines == int(lines.size()));
        CHECK((tree.root->flags & qzLINE_COLOUR) == qzLINE_BLACK);
        CHECK(FirstWrongLine(tree.root, lines, model) == -1);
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
        // A lone line is the root and so must be black.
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
        // Line i now holds positions 5i to 5i + 4 and spans y from 10i up to 10i + 10, making 100
        // positions and a height of 200 in all.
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
        // A fresh line counts one scroll line, so these lines cover 0 to 19 and 20 is the first
        // past the end.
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
    // The root's amounts, its next line and the old values of all lines below are read before the
    // delete, because doomed must not be followed afterwards.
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
    // As many lines follow as before, so the delete did not cut the list short.
    CHECK(i == numbers.size());
}

TEST_CASE("the widest line")
{
    Tree tree;
    Line* a = Line::InsertLine(nullptr, tree.root, FALSE);
    Line* b = Line::InsertLine(a, tree.root, FALSE);
    Line* c = Line::InsertLine(b, tree.root, FALSE);
    // Three inserts at the end would form a chain, so the tree has to turn to put the middle line
    // on top. The checks below rely on b having one line on each side.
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
    // With the widest line gone the maximum must drop from 12 to 10, which has to be found again
    // from the lines that remain.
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

namespace {

// A snip of fixed extent: 10 wide, its height from the test.
struct BlockSnip : qzSnip {
    float tall = 12;
    void GetExtent(qzDC*, float, float, float* w, float* h, float* d, float* sp, float*, float*) override
    {
        // An output is written only if the caller passed a pointer for it.
        if (w) *w = 10;
        if (h) *h = tall;
        if (d) *d = 2;
        if (sp) *sp = 1;
    }
};

// Ten snips of counts 1..10 in one chain; the breaks come from the test's list of snip numbers.
struct Owner : qzLineOwner {
    std::vector<BlockSnip*> snips;
    std::vector<int> breaks;
    int checks = 0;
    std::vector<float> redrawTops;
    Owner()
    {
        // Snip i counts i + 1, so the ten add up to 55 and a line's length tells which snips it
        // covers.
        for (int i = 0; i < 10; ++i) {
            BlockSnip* s = new BlockSnip;
            s->count = i + 1;
            if (i) {
                s->previous = snips.back();
                snips.back()->next = s;
            }
            snips.push_back(s);
        }
    }
    ~Owner()
    {
        for (BlockSnip* s : snips)
            delete s;
    }
    // Brings the newline flags in step with the breaks list and answers whether one changed. The
    // width and position arguments play no part, so a second call with the same list changes
    // nothing and answers FALSE.
    Bool CheckLineBreaks(float, qzDC*, float, int, qzSnip*) override
    {
        ++checks;
        Bool changed = FALSE;
        for (int i = 0; i < 10; ++i) {
            bool want = std::find(breaks.begin(), breaks.end(), i) != breaks.end();
            bool has = (snips[i]->flags & qzSNIP_NEWLINE) != 0;
            if (want != has) {
                snips[i]->flags ^= qzSNIP_NEWLINE;
                changed = TRUE;
            }
        }
        return changed;
    }
    qzSnip* FirstSnipOfBuffer() override { return snips.front(); }
    qzSnip* LastSnipOfBuffer() override { return snips.back(); }
    float LineSpacingOfBuffer() override { return 1; }
    void PreviousExtent(float* bottom, float* width) override
    {
        *bottom = 100;
        *width = 50;
    }
    void MarkAreaForRedraw(float, float y, float, float) override { redrawTops.push_back(y); }
};

// Reflows until nothing changes and answers each line as "first snip..last snip:length".
std::string Reflow(Tree& tree, Owner& owner)
{
    // The limit of 50 passes makes a reflow that never settles end in a failed comparison instead
    // of a hang.
    for (int guard = 0; guard < 50 && Line::ReflowDirty(tree.root, &owner, 100, nullptr); ++guard) {
    }
    std::string out;
    for (Line* l = tree.First(); l; l = l->next) {
        int first = int(std::find(owner.snips.begin(), owner.snips.end(), l->firstSnip) - owner.snips.begin());
        int last = int(std::find(owner.snips.begin(), owner.snips.end(), l->lastSnip) - owner.snips.begin());
        out += std::to_string(first) + ".." + std::to_string(last) + ":" + std::to_string(l->length) + " ";
        // Walks the line's snips through the chain, checking that each points back to this line; a
        // snip left with its old line puts "(bad link)" in the answer.
        for (qzSnip* x = l->firstSnip;; x = x->next) {
            if (x->line != l)
                out += "(bad link) ";
            if (x == l->lastSnip)
                break;
        }
    }
    // A broken tree rule adds its name to the text, so the comparison in the test fails on that
    // too.
    const char* fault = nullptr;
    Check(tree.root, Line::Sentinel(), &fault);
    if (fault)
        out += fault;
    return out;
}

// One line over all the snips, marked for re-breaking.
void OneLine(Tree& tree, Owner& owner)
{
    // The tree must still be empty. The line's length is not set here; the lengths in the expected
    // texts have to come from the re-breaking.
    Line* only = Line::InsertLine(nullptr, tree.root, FALSE);
    only->firstSnip = owner.snips[0];
    only->lastSnip = owner.snips[9];
    only->MarkFlowDirty();
}

} // namespace

TEST_CASE("re-breaking lines splits, joins and moves them to the snips' break marks")
{
    // Declared before the tree, so it is destroyed after it, and the lines go before the snips
    // they point to.
    Owner owner;
    Tree tree;
    OneLine(tree, owner);
    // A break number names the snip that ends a line. Breaks {2, 6} give snips 0 to 2 with 1 + 2 +
    // 3 = 6, 3 to 6 with 4 + 5 + 6 + 7 = 22, and 7 to 9 with 27.
    struct Case {
        std::vector<int> breaks;
        const char* lines;
    } cases[] = {
        {{2, 6}, "0..2:6 3..6:22 7..9:27 "},
        {{2, 4, 6}, "0..2:6 3..4:9 5..6:13 7..9:27 "},
        {{4}, "0..4:15 5..9:40 "},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, "0..0:1 1..1:2 2..2:3 3..3:4 4..4:5 5..5:6 6..6:7 7..7:8 8..8:9 9..9:10 "},
        {{8}, "0..8:45 9..9:10 "},
        {{}, "0..9:55 "},
    };
    // The cases share one tree, each starting from the lines the last one left: {2, 4, 6} splits a
    // line of {2, 6}, {4} then joins lines around the break it keeps, and the empty list joins all
    // into one.
    for (const Case& c : cases) {
        owner.breaks = c.breaks;
        // The first line carries every break in this test, so marking it is enough.
        tree.First()->MarkFlowDirty();
        CHECK(Reflow(tree, owner) == c.lines);
    }
    CHECK(!Line::ReflowDirty(tree.root, &owner, 100, nullptr));
}

TEST_CASE("remeasuring visits only the marked lines and sets height, baseline and width")
{
    Owner owner;
    Tree tree;
    OneLine(tree, owner);
    // Four breaks make five lines of two snips each, hence the five redraws expected below and a
    // width of 20 for a line.
    owner.breaks = {1, 3, 5, 7};
    Reflow(tree, owner);
    CHECK(Line::ResizeDirty(tree.root, &owner, nullptr));
    CHECK(owner.redrawTops.size() == 5);
    CHECK((tree.root->flags & (qzLINE_SIZE_DIRTY | qzLINE_SIZE_LEFT | qzLINE_SIZE_RIGHT)) == 0);
    Line* third = tree.root->LineAt(2);
    // Ascent 12 - 2 - 1 = 9, descent 2, space 1, spacing 1.
    CHECK(third->height == 13);
    CHECK(third->baseline == 10);
    CHECK(third->width == 20);
    CHECK(third->Top() == 26);
    CHECK(!Line::ResizeDirty(tree.root, &owner, nullptr));
    owner.redrawTops.clear();
    static_cast<BlockSnip*>(owner.snips[4])->tall = 22;
    // Setting the snip's height tells the line nothing, so the line has to be marked by hand.
    third->MarkSizeDirty();
    CHECK(Line::ResizeDirty(tree.root, &owner, nullptr));
    REQUIRE(owner.redrawTops.size() == 1);
    CHECK(owner.redrawTops[0] == 26);
    CHECK(third->height == 23);
    CHECK(tree.root->LineAt(3)->Top() == 49);
    CHECK(tree.root->LineAtY(48)->Number() == 2);
}

namespace {

// A snip whose width, height and scroll steps the test sets.
struct SizedSnip : qzSnip {
    float wide = 10, tall = 12;
    int steps = 1;
    void GetExtent(qzDC*, float, float, float* w, float* h, float* d, float* sp, float*, float*) override
    {
        if (w) *w = wide;
        if (h) *h = tall;
        if (d) *d = 2;
        if (sp) *sp = 1;
    }
    // With one snip to a line, this number is what the line's scroll count should become.
    int CountScrollSteps() override { return steps; }
};

// Lines of one snip each, measured at spacing 1, noting the y of every line measured.
struct LineOwner : qzLineOwner {
    std::vector<float> measuredTops;
    Bool CheckLineBreaks(float, qzDC*, float, int, qzSnip*) override { return FALSE; }
    qzSnip* FirstSnipOfBuffer() override { return nullptr; }
    qzSnip* LastSnipOfBuffer() override { return nullptr; }
    float LineSpacingOfBuffer() override { return 1; }
    void PreviousExtent(float* bottom, float* width) override { *bottom = *width = 0; }
    void MarkAreaForRedraw(float, float y, float, float) override { measuredTops.push_back(y); }
};

} // namespace

TEST_CASE("remeasuring lines marked all over a long tree moves the lines below each by its change")
{
    std::mt19937 random(709);
    Tree tree;
    LineOwner owner;
    // Sized once and not grown afterwards, as the lines keep pointers to its elements.
    std::vector<SizedSnip> snips(120);
    std::vector<Line*> lines;
    for (SizedSnip& s : snips) {
        Line* l = Line::InsertLine(lines.empty() ? nullptr : lines.back(), tree.root, FALSE);
        l->firstSnip = l->lastSnip = &s;
        lines.push_back(l);
    }
    for (int round = 0; round < 30; ++round) {
        CAPTURE(round);
        // Some lines change, some are marked without changing; the first round measures all.
        std::vector<bool> marked(lines.size(), round == 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Round 0 passes over no line; in later rounds about one line in five is changed and
            // marked.
            if (round && random() % 5)
                continue;
            snips[i].wide = float(random() % 400);
            // Heights run from 4 to 33, so at least 1 is left as ascent after descent 2 and space
            // 1 are taken off.
            snips[i].tall = float(4 + random() % 30);
            snips[i].steps = 1 + int(random() % 3);
            marked[i] = true;
        }
        for (size_t i = 0; i < lines.size(); ++i)
            if (marked[i])
                lines[i]->MarkSizeDirty();
        owner.measuredTops.clear();
        CHECK(Line::ResizeDirty(tree.root, &owner, nullptr));
        const char* fault = nullptr;
        Sums all = Check(tree.root, Line::Sentinel(), &fault);
        REQUIRE(fault == nullptr);
        CHECK(!all.sizeDirty);
        float top = 0, widest = 0;
        int scroll = 0;
        std::vector<float> expectedTops;
        for (size_t i = 0; i < lines.size(); ++i) {
            CAPTURE(i);
            // Ascent: height 12 less descent 2 and space 1; then descent, space and spacing.
            CHECK(lines[i]->height == snips[i].tall + 1);
            CHECK(lines[i]->width == snips[i].wide);
            CHECK(lines[i]->scrollCount == snips[i].steps);
            CHECK(lines[i]->Top() == top);
            CHECK(lines[i]->StartScroll() == scroll);
            // The total already includes the new heights of the lines above, so a marked line is
            // expected at its moved top and not where it stood before this round.
            if (marked[i])
                expectedTops.push_back(top);
            top += lines[i]->height;
            scroll += lines[i]->scrollCount;
            widest = std::max(widest, lines[i]->width);
        }
        // Each line was measured at its top as it stands after the lines before it changed.
        CHECK(owner.measuredTops == expectedTops);
        CHECK(Line::Widest(tree.root)->width == widest);
        CHECK(all.height == top);
    }
}

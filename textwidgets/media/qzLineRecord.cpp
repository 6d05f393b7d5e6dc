#include "textwidgets/media/qzLineRecord.h"

#include "textwidgets/media/qzSnip.h"

#include <algorithm>

// Shared by every tree of the process; its sums are all 0 and it is never red.
static qzLineRecord theSentinel;

#define NIL (&theSentinel)

qzLineRecord::qzLineRecord()
    : next(nullptr), previous(nullptr), parent(NIL), left(NIL), right(NIL),
      flags(qzLINE_BLACK | qzLINE_WIDTH_SELF | qzLINE_SIZE_DIRTY), leftLines(0), leftPositions(0),
      leftScrollLines(0), leftHeight(0), subtreeWidth(0), firstSnip(nullptr), lastSnip(nullptr),
      scrollSnip(nullptr), length(0), scrollCount(1), lastSnipHeight(0), lastSnipWidth(0), height(0),
      width(0), baseline(0), topSpace(0)
{
}

qzLineRecord* qzLineRecord::Sentinel()
{
    return NIL;
}

static Bool IsRed(const qzLineRecord* node)
{
    return node != NIL && (node->flags & qzLINE_RED) != 0;
}

static void SetColour(qzLineRecord* node, int colour)
{
    if (node != NIL)
        node->flags = (node->flags & ~qzLINE_COLOUR) | colour;
}

// The tree is symmetric: the code below is written once for a side and its mirror. Child answers
// the right child for toRight, else the left; Neighbour the next line for after, else the previous.
static qzLineRecord*& Child(qzLineRecord* node, Bool toRight)
{
    return toRight ? node->right : node->left;
}

static qzLineRecord*& Neighbour(qzLineRecord* node, Bool after)
{
    return after ? node->next : node->previous;
}

// Puts repl where old hangs: under old's parent, or as the root.
static void ReplaceInParent(qzLineRecord* old, qzLineRecord* repl, qzLineRecord*& root)
{
    if (old->parent == NIL)
        root = repl;
    else
        Child(old->parent, old != old->parent->left) = repl;
}

static qzLineRecord* Extreme(qzLineRecord* node, Bool toRight)
{
    if (node == NIL)
        return NIL;
    while (Child(node, toRight) != NIL)
        node = Child(node, toRight);
    return node;
}

void qzLineRecord::TransferInto(qzLineRecord* other, int sign) const
{
    if (other == NIL)
        return;
    other->leftLines += sign * (leftLines + 1);
    other->leftPositions += sign * (leftPositions + length);
    other->leftScrollLines += sign * (leftScrollLines + scrollCount);
    other->leftHeight += sign * (leftHeight + height);
}

void qzLineRecord::PushUp(int lines, int positions, int scrollLines, float h, const qzLineRecord* stop)
{
    // The last line lies on the left of no ancestor: a line appended, or growing at the end as a
    // load reads it, changes no sums above it.
    if (!next)
        return;
    for (const qzLineRecord* node = this; node->parent != stop; node = node->parent) {
        qzLineRecord* p = node->parent;
        if (p->left == node) {
            p->leftLines += lines;
            p->leftPositions += positions;
            p->leftScrollLines += scrollLines;
            p->leftHeight += h;
        }
    }
}

void qzLineRecord::RefreshSummary()
{
    if (this == NIL)
        return;
    int f = flags & ~(qzLINE_WIDTH_BITS | qzLINE_SIZE_LEFT | qzLINE_SIZE_RIGHT | qzLINE_FLOW_LEFT | qzLINE_FLOW_RIGHT);
    // Ties go to the line itself, then to the left subtree.
    float best = width;
    int which = qzLINE_WIDTH_SELF;
    if (left != NIL && left->subtreeWidth > best) {
        best = left->subtreeWidth;
        which = qzLINE_WIDTH_LEFT;
    }
    if (right != NIL && right->subtreeWidth > best) {
        best = right->subtreeWidth;
        which = qzLINE_WIDTH_RIGHT;
    }
    subtreeWidth = best;
    f |= which;
    const int sizeAny = qzLINE_SIZE_DIRTY | qzLINE_SIZE_LEFT | qzLINE_SIZE_RIGHT;
    const int flowAny = qzLINE_FLOW_DIRTY | qzLINE_FLOW_LEFT | qzLINE_FLOW_RIGHT;
    if (left != NIL && (left->flags & sizeAny))
        f |= qzLINE_SIZE_LEFT;
    if (right != NIL && (right->flags & sizeAny))
        f |= qzLINE_SIZE_RIGHT;
    if (left != NIL && (left->flags & flowAny))
        f |= qzLINE_FLOW_LEFT;
    if (right != NIL && (right->flags & flowAny))
        f |= qzLINE_FLOW_RIGHT;
    flags = f;
}

void qzLineRecord::RefreshUp(Bool stopEarly)
{
    for (qzLineRecord* node = this; node != NIL; node = node->parent) {
        int oldFlags = node->flags;
        float oldWidth = node->subtreeWidth;
        node->RefreshSummary();
        if (stopEarly && node != this && node->flags == oldFlags && node->subtreeWidth == oldWidth)
            break;
    }
}

void qzLineRecord::Rotate(qzLineRecord* x, Bool leftwards, qzLineRecord*& root)
{
    // Leftwards the right child Y rises and its left sums take in X and X's left subtree;
    // rightwards the left child Y rises and X's left sums give up Y and Y's left subtree.
    qzLineRecord* y = Child(x, leftwards);
    if (leftwards)
        x->TransferInto(y, 1);
    else
        y->TransferInto(x, -1);
    qzLineRecord* inner = Child(y, !leftwards);
    Child(x, leftwards) = inner;
    if (inner != NIL)
        inner->parent = x;
    ReplaceInParent(x, y, root);
    y->parent = x->parent;
    Child(y, !leftwards) = x;
    x->parent = y;
    x->RefreshSummary();
    y->RefreshSummary();
}

qzLineRecord* qzLineRecord::InsertLine(qzLineRecord* line, qzLineRecord*& root, Bool before)
{
    qzLineRecord* n = new qzLineRecord;
    if (root == NIL || root == nullptr) {
        root = n;
        return n;
    }
    Bool after = !before;
    Neighbour(n, !after) = line;
    Neighbour(n, after) = Neighbour(line, after);
    if (Neighbour(line, after))
        Neighbour(Neighbour(line, after), !after) = n;
    Neighbour(line, after) = n;
    LinkIntoTree(n, line, after, root);
    return n;
}

void qzLineRecord::LinkIntoTree(qzLineRecord* n, qzLineRecord* line, Bool after, qzLineRecord*& root)
{
    // The new node becomes the line's child on that side or, where it has one, the innermost
    // node of that subtree takes it on its inner side.
    qzLineRecord* p = line;
    Bool side = after;
    if (Child(line, after) != NIL) {
        p = Extreme(Child(line, after), !after);
        side = !after;
    }
    Child(p, side) = n;
    n->parent = p;
    n->flags = (n->flags & ~qzLINE_COLOUR) | qzLINE_RED;
    n->PushUp(1, n->length, n->scrollCount, n->height);
    n->parent->RefreshUp(TRUE);
    InsertFixup(n, root);
}

qzLineRecord* qzLineRecord::AppendToList(qzLineRecord* line)
{
    qzLineRecord* n = new qzLineRecord;
    n->previous = line;
    n->next = line->next;
    if (line->next)
        line->next->previous = n;
    line->next = n;
    return n;
}

void qzLineRecord::AddToTree(qzLineRecord* line, qzLineRecord*& root)
{
    line->parent = line->left = line->right = NIL;
    line->leftLines = line->leftPositions = line->leftScrollLines = 0;
    line->leftHeight = 0;
    line->RefreshSummary();
    if (root == NIL || root == nullptr) {
        line->flags = (line->flags & ~qzLINE_COLOUR) | qzLINE_BLACK;
        root = line;
        return;
    }
    LinkIntoTree(line, line->previous, TRUE, root);
}

namespace {

// The sums of a subtree that its parent takes as its left sums.
struct SubtreeSums {
    int lines = 0;
    int positions = 0;
    int scrollLines = 0;
    float height = 0;
};

// The next count lines from the cursor as a subtree, its middle line at the top, the cursor moved
// past them. Both halves differ by one line at most, so every empty child stands at the depth of
// the deepest lines or one above them: with the deepest lines red (below a black root) and every
// other black, each path down passes the same number of black lines.
qzLineRecord* BuildRange(qzLineRecord*& cursor, int count, int depth, int deepest, SubtreeSums* sums)
{
    if (count == 0) {
        *sums = SubtreeSums();
        return NIL;
    }
    int leftCount = (count - 1) / 2;
    SubtreeSums leftSums, rightSums;
    qzLineRecord* left = BuildRange(cursor, leftCount, depth + 1, deepest, &leftSums);
    qzLineRecord* node = cursor;
    cursor = cursor->next;
    qzLineRecord* right = BuildRange(cursor, count - 1 - leftCount, depth + 1, deepest, &rightSums);
    node->left = left;
    node->right = right;
    node->parent = NIL;
    if (left != NIL)
        left->parent = node;
    if (right != NIL)
        right->parent = node;
    node->leftLines = leftSums.lines;
    node->leftPositions = leftSums.positions;
    node->leftScrollLines = leftSums.scrollLines;
    node->leftHeight = leftSums.height;
    node->flags = (node->flags & ~qzLINE_COLOUR) | (depth == deepest && depth > 0 ? qzLINE_RED : qzLINE_BLACK);
    node->RefreshSummary();
    sums->lines = leftSums.lines + 1 + rightSums.lines;
    sums->positions = leftSums.positions + node->length + rightSums.positions;
    sums->scrollLines = leftSums.scrollLines + node->scrollCount + rightSums.scrollLines;
    sums->height = leftSums.height + node->height + rightSums.height;
    return node;
}

}  // namespace

qzLineRecord* qzLineRecord::BuildTree(qzLineRecord* first, int count)
{
    // The deepest line stands at the depth of the largest power of two not above the count.
    int deepest = 0;
    while ((2 << deepest) <= count)
        deepest++;
    SubtreeSums sums;
    return BuildRange(first, count, 0, deepest, &sums);
}

void qzLineRecord::InsertFixup(qzLineRecord* z, qzLineRecord*& root)
{
    while (IsRed(z->parent)) {
        qzLineRecord* p = z->parent;
        qzLineRecord* g = p->parent;
        Bool onRight = p == g->right;
        qzLineRecord* u = Child(g, !onRight);
        if (IsRed(u)) {
            SetColour(p, qzLINE_BLACK);
            SetColour(u, qzLINE_BLACK);
            SetColour(g, qzLINE_RED);
            z = g;
        } else {
            if (z == Child(p, !onRight)) {
                z = p;
                Rotate(z, !onRight, root);
                p = z->parent;
            }
            SetColour(p, qzLINE_BLACK);
            SetColour(g, qzLINE_RED);
            Rotate(g, onRight, root);
        }
    }
    SetColour(root, qzLINE_BLACK);
}

void qzLineRecord::DeleteLine(qzLineRecord* z, qzLineRecord*& root)
{
    if (z == nullptr || z == NIL)
        return;
    z->PushUp(-1, -z->length, -z->scrollCount, -z->height);
    qzLineRecord* y = z;
    if (z->left != NIL && z->right != NIL) {
        y = Leftmost(z->right);
        // The ancestors between the successor and Z lose the successor.
        y->PushUp(-1, -y->length, -y->scrollCount, -y->height, z);
    }
    int removedColour = y->flags & qzLINE_COLOUR;
    qzLineRecord* x = y->left != NIL ? y->left : y->right;
    // The sentinel's parent is borrowed for the repair below and cleared afterwards.
    x->parent = y->parent;
    ReplaceInParent(y, x, root);
    qzLineRecord* refreshFrom = x->parent;
    if (y != z) {
        if (refreshFrom == z)
            refreshFrom = y;
        if (x->parent == z)
            x->parent = y;
        y->left = z->left;
        y->right = z->right;
        y->parent = z->parent;
        if (y->left != NIL)
            y->left->parent = y;
        if (y->right != NIL)
            y->right->parent = y;
        ReplaceInParent(z, y, root);
        y->flags = (y->flags & ~qzLINE_COLOUR) | (z->flags & qzLINE_COLOUR);
        y->leftLines = z->leftLines;
        y->leftPositions = z->leftPositions;
        y->leftScrollLines = z->leftScrollLines;
        y->leftHeight = z->leftHeight;
    }
    if (refreshFrom != NIL)
        refreshFrom->RefreshUp(FALSE);
    if (z->previous)
        z->previous->next = z->next;
    if (z->next)
        z->next->previous = z->previous;
    if (removedColour == qzLINE_BLACK)
        DeleteFixup(x, root);
    theSentinel.parent = NIL;
    z->parent = z->left = z->right = NIL;
    delete z;
}

void qzLineRecord::DeleteFixup(qzLineRecord* x, qzLineRecord*& root)
{
    while (x != root && !IsRed(x)) {
        qzLineRecord* p = x->parent;
        // X may be the sentinel, standing on the side whose child is the sentinel.
        Bool onRight = x != p->left;
        qzLineRecord* w = Child(p, !onRight);
        if (IsRed(w)) {
            SetColour(w, qzLINE_BLACK);
            SetColour(p, qzLINE_RED);
            Rotate(p, !onRight, root);
            w = Child(p, !onRight);
        }
        if (!IsRed(w->left) && !IsRed(w->right)) {
            SetColour(w, qzLINE_RED);
            x = p;
        } else {
            if (!IsRed(Child(w, !onRight))) {
                SetColour(Child(w, onRight), qzLINE_BLACK);
                SetColour(w, qzLINE_RED);
                Rotate(w, onRight, root);
                w = Child(p, !onRight);
            }
            SetColour(w, p->flags & qzLINE_COLOUR);
            SetColour(p, qzLINE_BLACK);
            SetColour(Child(w, !onRight), qzLINE_BLACK);
            Rotate(p, !onRight, root);
            x = root;
        }
    }
    SetColour(x, qzLINE_BLACK);
}

void qzLineRecord::DeleteTree(qzLineRecord*& root)
{
    // Along the list, last line first, rather than over the tree: the pools hand blocks out again
    // last given first, so the lines of the next text take these blocks in text order, and a pass
    // over them walks memory in order. The tree's order scattered them, and every later walk over
    // the lines (layout, this deletion) then waited on memory at each line.
    qzLineRecord* line = root && root != NIL ? Rightmost(root) : nullptr;
    while (line) {
        qzLineRecord* previous = line->previous;
        delete line;
        line = previous;
    }
    root = NIL;
}

// Descends from node by one of the sums: left while the value lies in the left subtree, here while
// it lies in the node's own amount, else right with the value reduced. A step that would leave the
// tree answers the node reached.
template <class T, class Left, class Own> static qzLineRecord* Descend(qzLineRecord* node, T v, Left leftOf, Own ownOf)
{
    if (node == NIL)
        return NIL;
    for (;;) {
        qzLineRecord* step;
        if (v < leftOf(node))
            step = node->left;
        else if (v < leftOf(node) + ownOf(node))
            return node;
        else {
            v -= leftOf(node) + ownOf(node);
            step = node->right;
        }
        if (step == NIL)
            return node;
        node = step;
    }
}

// The line's own left sum plus, for every ancestor it lies right of, that ancestor's left sum and amount.
template <class T, class Left, class Own> static T SumBefore(const qzLineRecord* line, Left leftOf, Own ownOf)
{
    T sum = leftOf(line);
    for (const qzLineRecord* node = line; node->parent != NIL; node = node->parent)
        if (node->parent->right == node)
            sum += leftOf(node->parent) + ownOf(node->parent);
    return sum;
}

static int LeftLines(const qzLineRecord* n) { return n->leftLines; }
static int OneLine(const qzLineRecord*) { return 1; }
static int LeftPositions(const qzLineRecord* n) { return n->leftPositions; }
static int Length(const qzLineRecord* n) { return n->length; }
static int LeftScroll(const qzLineRecord* n) { return n->leftScrollLines; }
static int ScrollCount(const qzLineRecord* n) { return n->scrollCount; }
static float LeftHeight(const qzLineRecord* n) { return n->leftHeight; }
static float Height(const qzLineRecord* n) { return n->height; }

qzLineRecord* qzLineRecord::LineAt(int number)
{
    return Descend(this, number, LeftLines, OneLine);
}

qzLineRecord* qzLineRecord::LineHolding(int position)
{
    return Descend(this, position, LeftPositions, Length);
}

qzLineRecord* qzLineRecord::LineAtScroll(int scrollLine)
{
    return Descend(this, scrollLine, LeftScroll, ScrollCount);
}

qzLineRecord* qzLineRecord::LineAtY(float y)
{
    return Descend(this, y, LeftHeight, Height);
}

int qzLineRecord::Number() const
{
    return SumBefore<int>(this, LeftLines, OneLine);
}

int qzLineRecord::StartPosition() const
{
    return SumBefore<int>(this, LeftPositions, Length);
}

int qzLineRecord::StartScroll() const
{
    return SumBefore<int>(this, LeftScroll, ScrollCount);
}

float qzLineRecord::Top() const
{
    return SumBefore<float>(this, LeftHeight, Height);
}

void qzLineRecord::ChangeLength(int newLength)
{
    PushUp(0, newLength - length, 0, 0);
    length = newLength;
}

void qzLineRecord::RecountLength()
{
    int sum = 0;
    for (qzSnip* s = firstSnip; s; s = s->next) {
        sum += s->count;
        if (s == lastSnip)
            break;
    }
    if (sum != length)
        ChangeLength(sum);
}

void qzLineRecord::ChangeScrollCount(int newCount)
{
    PushUp(0, 0, newCount - scrollCount, 0);
    scrollCount = newCount;
}

void qzLineRecord::ChangeHeight(float newHeight)
{
    PushUp(0, 0, 0, newHeight - height);
    height = newHeight;
}

void qzLineRecord::ChangeWidth(float newWidth)
{
    width = newWidth;
    RefreshUp(FALSE);
}

void qzLineRecord::SetMark(int mark, Bool on)
{
    if (((flags & mark) != 0) == (on != FALSE))
        return;
    flags ^= mark;
    RefreshUp(TRUE);
}

void qzLineRecord::MarkSizeDirty()
{
    SetMark(qzLINE_SIZE_DIRTY, TRUE);
}

void qzLineRecord::MarkFlowDirty()
{
    SetMark(qzLINE_FLOW_DIRTY, TRUE);
}

void qzLineRecord::ClearSizeDirty()
{
    SetMark(qzLINE_SIZE_DIRTY, FALSE);
}

void qzLineRecord::ClearFlowDirty()
{
    SetMark(qzLINE_FLOW_DIRTY, FALSE);
}

qzLineRecord* qzLineRecord::RootOf()
{
    qzLineRecord* node = this;
    while (node->parent != NIL)
        node = node->parent;
    return node;
}

qzLineRecord* qzLineRecord::Leftmost(qzLineRecord* node)
{
    return Extreme(node, FALSE);
}

qzLineRecord* qzLineRecord::Rightmost(qzLineRecord* node)
{
    return Extreme(node, TRUE);
}

int qzLineRecord::CountLines(qzLineRecord* root)
{
    if (root == nullptr || root == NIL)
        return 0;
    return Rightmost(root)->Number() + 1;
}

qzLineRecord* qzLineRecord::Widest(qzLineRecord* node)
{
    if (node == nullptr)
        return NIL;
    while (node != NIL) {
        int which = node->flags & qzLINE_WIDTH_BITS;
        if (which == qzLINE_WIDTH_LEFT)
            node = node->left;
        else if (which == qzLINE_WIDTH_RIGHT)
            node = node->right;
        else
            return node;
    }
    return NIL;
}

float qzLineRecord::ScrollStepY(int step) const
{
    if (!scrollSnip)
        return 0;
    if (step < scrollCount)
        return scrollSnip->ScrollStepY(step);
    return height;
}

int qzLineRecord::ScrollStepAtY(float y) const
{
    if (y < height)
        return scrollSnip ? scrollSnip->ScrollStepAtY(y) : 0;
    return scrollCount;
}

// The last snip of the line that starts at s: the first snip from s with the break flag, or the
// buffer's last snip.
static qzSnip* LineEndFrom(qzSnip* s, qzSnip* bufferLast)
{
    while (s && s != bufferLast && !(s->flags & qzSNIP_NEWLINE))
        s = s->next;
    return s ? s : bufferLast;
}

// Whether the line's last snip lies in the run first..last.
static Bool EndsInside(const qzLineRecord* line, qzSnip* first, qzSnip* last)
{
    for (qzSnip* s = first; s; s = s->next) {
        if (s == line->lastSnip)
            return TRUE;
        if (s == last)
            break;
    }
    return FALSE;
}

void qzLineRecord::Rebreak(qzLineRecord*& root, qzLineOwner* owner)
{
    qzSnip* bufferLast = owner->LastSnipOfBuffer();
    qzLineRecord* line = this;
    qzSnip* s = firstSnip ? firstSnip : owner->FirstSnipOfBuffer();
    for (;;) {
        qzSnip* e = LineEndFrom(s, bufferLast);
        Bool sameRange = line->firstSnip == s && line->lastSnip == e;
        // Following lines whose last snip this line now covers are absorbed.
        while (line->next && EndsInside(line->next, s, e)) {
            qzLineRecord* absorbed = line->next;
            DeleteLine(absorbed, root);
        }
        line->firstSnip = s;
        line->lastSnip = e;
        for (qzSnip* x = s; x; x = x->next) {
            x->line = line;
            if (x == e)
                break;
        }
        line->RecountLength();
        line->MarkSizeDirty();
        if (line != this) {
            line->MarkFlowDirty();
            if (sameRange)
                return;
        }
        if (e == bufferLast || !e->next) {
            while (line->next)
                DeleteLine(line->next, root);
            return;
        }
        s = e->next;
        qzSnip* nextEnd = LineEndFrom(s, bufferLast);
        // The next line is reused when its last snip falls in the next run (it starts earlier or
        // later); otherwise the run is a new line of its own.
        if (line->next && EndsInside(line->next, s, nextEnd))
            line = line->next;
        else
            line = InsertLine(line, root, FALSE);
    }
}

Bool qzLineRecord::ReflowSubtree(qzLineRecord* node, qzLineRecord*& root, qzLineOwner* owner, float maxWidth,
                                 qzDC* dc)
{
    if (node->flags & qzLINE_FLOW_LEFT) {
        if (ReflowSubtree(node->left, root, owner, maxWidth, dc))
            return TRUE;
        node->flags &= ~qzLINE_FLOW_LEFT;
    }
    if (node->flags & qzLINE_FLOW_DIRTY) {
        node->flags &= ~qzLINE_FLOW_DIRTY;
        if (owner->CheckLineBreaks(maxWidth, dc, node->Top(), node->StartPosition(), node->firstSnip)) {
            node->Rebreak(root, owner);
            return TRUE;
        }
    }
    if (node->flags & qzLINE_FLOW_RIGHT) {
        if (ReflowSubtree(node->right, root, owner, maxWidth, dc))
            return TRUE;
        node->flags &= ~qzLINE_FLOW_RIGHT;
    }
    return FALSE;
}

Bool qzLineRecord::ReflowDirty(qzLineRecord*& root, qzLineOwner* owner, float maxWidth, qzDC* dc)
{
    if (root == NIL || root == nullptr)
        return FALSE;
    return ReflowSubtree(root, root, owner, maxWidth, dc);
}

void qzLineRecord::Measure(qzLineOwner* owner, qzDC* dc, float y)
{
    float x = 0;
    float ascent = 0, descent = 0, space = 0;
    int steps = 0;
    qzSnip* mostSteps = nullptr;
    for (qzSnip* s = firstSnip; s; s = s->next) {
        float w = 0, h = 0, d = 0, sp = 0;
        // A tab's width follows its x, which may have moved since it was measured.
        if (s->flags & qzSNIP_WIDTH_DEPENDS_ON_X)
            s->InvalidateSize();
        s->GetExtent(dc, x, y, &w, &h, &d, &sp, nullptr, nullptr);
        x += w;
        ascent = std::max(ascent, h - d - sp);
        descent = std::max(descent, d);
        space = std::max(space, sp);
        int n = std::max(1, s->CountScrollSteps());
        if (n > steps) {
            steps = n;
            mostSteps = s;
        }
        if (s == lastSnip) {
            lastSnipHeight = h;
            lastSnipWidth = w;
            break;
        }
    }
    float oldWidth = width, oldHeight = height;
    scrollSnip = mostSteps;
    topSpace = space;
    baseline = space + ascent;
    width = x;
    scrollCount = std::max(1, steps);
    height = space + ascent + descent + owner->LineSpacingOfBuffer();
    float areaWidth = std::max(oldWidth, x), areaHeight = height;
    if (height != oldHeight) {
        // Everything below moves: redraw down to the old bottom and across the old width.
        float bottom = 0, totalWidth = 0;
        owner->PreviousExtent(&bottom, &totalWidth);
        areaWidth = std::max(areaWidth, totalWidth);
        areaHeight = std::max(areaHeight, bottom - y);
    }
    owner->MarkAreaForRedraw(0, y, areaWidth, areaHeight);
}

Bool qzLineRecord::ResizeSubtree(qzLineRecord* node, qzLineOwner* owner, qzDC* dc, float top, float* grew,
                                 int* scrollGrew)
{
    Bool any = FALSE;
    if (node->flags & qzLINE_SIZE_LEFT) {
        float leftGrew = 0;
        int leftScrollGrew = 0;
        any = ResizeSubtree(node->left, owner, dc, top, &leftGrew, &leftScrollGrew) || any;
        node->leftHeight += leftGrew;
        node->leftScrollLines += leftScrollGrew;
        *grew += leftGrew;
        *scrollGrew += leftScrollGrew;
    }
    float y = top + node->leftHeight;
    if (node->flags & qzLINE_SIZE_DIRTY) {
        node->flags &= ~qzLINE_SIZE_DIRTY;
        float oldHeight = node->height;
        int oldScroll = node->scrollCount;
        node->Measure(owner, dc, y);
        *grew += node->height - oldHeight;
        *scrollGrew += node->scrollCount - oldScroll;
        any = TRUE;
    }
    if (node->flags & qzLINE_SIZE_RIGHT)
        any = ResizeSubtree(node->right, owner, dc, y + node->height, grew, scrollGrew) || any;
    // The children are clean now: the summary loses its size marks and takes the new widths.
    node->RefreshSummary();
    return any;
}

Bool qzLineRecord::ResizeDirty(qzLineRecord*& root, qzLineOwner* owner, qzDC* dc)
{
    if (root == NIL || root == nullptr)
        return FALSE;
    float grew = 0;
    int scrollGrew = 0;
    return ResizeSubtree(root, owner, dc, 0, &grew, &scrollGrew);
}

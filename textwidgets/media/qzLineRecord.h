// The lines of a text buffer.
//
// The lines form a doubly linked list in text order and, at the same time, a red-black tree in
// the same order. Every node carries the sums of its left subtree (lines, positions, scroll lines,
// height), so finding a line by number, position, scroll line or y, and the inverses, take time
// proportional to the tree's height; a change of one line's amounts is pushed up the same path.
// Per subtree the tree also keeps the widest line and flags saying which subtrees hold lines
// whose size or breaks must be recomputed, so layout visits only what changed.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZLINERECORD_H
#define MORVA_TEXTWIDGETS_MEDIA_QZLINERECORD_H

#include "foundation/qzDefs.h"
#include "foundation/qzPooledBlocks.h"

class qzDC;
class qzSnip;

// What the layout passes need of the buffer that owns the lines.
class qzLineOwner
{
public:
    virtual ~qzLineOwner() {}
    // Sets the line-break flags of the snips from the first snip on for the width; answers whether
    // any break mark changed.
    virtual Bool CheckLineBreaks(float maxWidth, qzDC* dc, float top, int position, qzSnip* first) = 0;
    virtual qzSnip* FirstSnipOfBuffer() = 0;
    virtual qzSnip* LastSnipOfBuffer() = 0;
    virtual float LineSpacingOfBuffer() = 0;
    // The bottom and width of the layout before this pass.
    virtual void PreviousExtent(float* bottom, float* width) = 0;
    virtual void MarkAreaForRedraw(float x, float y, float width, float height) = 0;
};

#define qzLINE_RED 0x1
#define qzLINE_BLACK 0x2
#define qzLINE_COLOUR (qzLINE_RED | qzLINE_BLACK)
// Which part holds the subtree width: the line itself, the left or the right subtree.
#define qzLINE_WIDTH_SELF 0x4
#define qzLINE_WIDTH_LEFT 0x8
#define qzLINE_WIDTH_RIGHT 0x10
#define qzLINE_WIDTH_BITS 0x1C
#define qzLINE_SIZE_DIRTY 0x20
#define qzLINE_SIZE_LEFT 0x40
#define qzLINE_SIZE_RIGHT 0x80
#define qzLINE_FLOW_DIRTY 0x100
#define qzLINE_FLOW_LEFT 0x200
#define qzLINE_FLOW_RIGHT 0x400

// A plain record: the buffer owns its lines through the root pointer. A line a buffer made for a
// file it loads comes from the pools, where the lines of the text it replaced went.
class qzLineRecord
{
public:
    QZ_POOLED_BLOCKS

    // No neighbours, tree links to the sentinel, black, width from itself, size to recompute.
    qzLineRecord();
    qzLineRecord(const qzLineRecord&) = delete;
    qzLineRecord& operator=(const qzLineRecord&) = delete;

    // The one record that stands for "none" in every tree.
    static qzLineRecord* Sentinel();

    // A new line directly after L (before = FALSE) or before it; in an empty tree (root is the
    // sentinel) the new line becomes the root and L is not looked at.
    static qzLineRecord* InsertLine(qzLineRecord* line, qzLineRecord*& root, Bool before);
    // A new line directly after L in the list alone: it joins the tree through AddToTree or
    // BuildTree. A text read at the end makes its lines so and puts them in the tree at once.
    static qzLineRecord* AppendToList(qzLineRecord* line);
    // Puts a listed line that is not in the tree into it, after the line before it in the list
    // (which is in the tree), or as the root of an empty tree.
    static void AddToTree(qzLineRecord* line, qzLineRecord*& root);
    // Makes a balanced tree of the count lines of the list from first on, whatever tree they were
    // in, and answers its root: one visit for each line. Their own amounts and marks stay.
    static qzLineRecord* BuildTree(qzLineRecord* first, int count);
    // Unlinks the line from the list and the tree and deletes it.
    static void DeleteLine(qzLineRecord* line, qzLineRecord*& root);
    // Deletes every line of the tree; the root becomes the sentinel.
    static void DeleteTree(qzLineRecord*& root);

    // Lookups from a node, normally the root; a value past the end answers the last node reached.
    // Each answers the sentinel only for an empty tree.
    qzLineRecord* LineAt(int number);
    qzLineRecord* LineHolding(int position);
    qzLineRecord* LineAtScroll(int scrollLine);
    qzLineRecord* LineAtY(float y);

    // Inverses: sums over the path to the root.
    int Number() const;
    int StartPosition() const;
    int StartScroll() const;
    float Top() const;

    // Changes of the line's own amounts, pushed to the ancestors that hold it on their left.
    void ChangeLength(int newLength);
    // Sums the counts of the line's snips and changes the length when the sum differs.
    void RecountLength();
    void ChangeScrollCount(int newCount);
    void ChangeHeight(float newHeight);
    // Also refreshes the subtree widths up to the root.
    void ChangeWidth(float newWidth);

    void MarkSizeDirty();
    void MarkFlowDirty();
    Bool IsSizeDirty() const { return (flags & qzLINE_SIZE_DIRTY) != 0; }
    Bool IsFlowDirty() const { return (flags & qzLINE_FLOW_DIRTY) != 0; }
    // Clears the line's own size or flow mark and refreshes the summaries above it.
    void ClearSizeDirty();
    void ClearFlowDirty();

    qzLineRecord* RootOf();
    static qzLineRecord* Leftmost(qzLineRecord* node);
    static qzLineRecord* Rightmost(qzLineRecord* node);
    // 0 for an empty tree.
    static int CountLines(qzLineRecord* root);
    // The widest line of the tree; the sentinel for an empty tree.
    static qzLineRecord* Widest(qzLineRecord* root);
    static Bool IsNone(const qzLineRecord* line) { return line == Sentinel(); }

    // Offset of scroll step i inside the line: 0 without a scroll snip, the line's height past
    // the last step.
    float ScrollStepY(int step) const;
    // The step at y inside the line: the scroll count at or below the line's height.
    int ScrollStepAtY(float y) const;

    // Layout passes over the tree from its root, visiting only subtrees whose summaries say that
    // something inside is dirty. ReflowDirty re-breaks the lines marked for it and answers TRUE as
    // soon as a re-break changed the lines (the caller then starts again); ResizeDirty remeasures
    // the lines marked for it and answers TRUE when it measured any.
    static Bool ReflowDirty(qzLineRecord*& root, qzLineOwner* owner, float maxWidth, qzDC* dc);
    static Bool ResizeDirty(qzLineRecord*& root, qzLineOwner* owner, qzDC* dc);

    // The width, size and flow summaries of one node from its own values and its children.
    void RefreshSummary();

    qzLineRecord* next;
    qzLineRecord* previous;
    qzLineRecord* parent;
    qzLineRecord* left;
    qzLineRecord* right;
    int flags;
    int leftLines;
    int leftPositions;
    int leftScrollLines;
    float leftHeight;
    float subtreeWidth;
    qzSnip* firstSnip;
    qzSnip* lastSnip;
    qzSnip* scrollSnip;
    int length;
    int scrollCount;
    float lastSnipHeight;
    float lastSnipWidth;
    float height;
    float width;
    float baseline;
    float topSpace;

private:
    // Adds this node's left sums and own amounts into the other's left sums (sign 1) or takes them
    // out (sign -1); nothing for the sentinel.
    void TransferInto(qzLineRecord* other, int sign) const;
    // Adds the amounts to every ancestor below stop that holds the line on its left.
    void PushUp(int lines, int positions, int scrollLines, float height, const qzLineRecord* stop = Sentinel());
    // Sets or clears one of the line's own marks and refreshes the summaries above it on a change.
    void SetMark(int mark, Bool on);
    // Refreshes the summaries from this node up; with stopEarly the walk ends where nothing changed.
    void RefreshUp(Bool stopEarly);
    // Raises the right child of X over it (leftwards) or the left child, keeping the sums.
    static void Rotate(qzLineRecord* x, Bool leftwards, qzLineRecord*& root);
    // Hangs a line with no tree links under the tree, directly after line (or before it), red,
    // and restores the balance.
    static void LinkIntoTree(qzLineRecord* n, qzLineRecord* line, Bool after, qzLineRecord*& root);
    static void InsertFixup(qzLineRecord* line, qzLineRecord*& root);
    static void DeleteFixup(qzLineRecord* x, qzLineRecord*& root);
    static Bool ReflowSubtree(qzLineRecord* node, qzLineRecord*& root, qzLineOwner* owner, float maxWidth, qzDC* dc);
    // Remeasures the dirty lines of the subtree whose first line starts at top, in text order, and
    // brings the left sums and summaries of the nodes it passes up to date on the way back: one
    // visit for each node rather than a walk to the root for each line measured. Adds the changes
    // of the subtree's height and scroll lines to grew and scrollGrew.
    static Bool ResizeSubtree(qzLineRecord* node, qzLineOwner* owner, qzDC* dc, float top, float* grew,
                              int* scrollGrew);
    // Measures the line's snips, the line standing at y: width, height, baseline, scroll snip and
    // count, set on the line alone (the caller brings the sums above it up to date).
    void Measure(qzLineOwner* owner, qzDC* dc, float y);
    // Relinks the lines from this one on so that each runs to the next break; answers nothing.
    void Rebreak(qzLineRecord*& root, qzLineOwner* owner);
};

#endif

/*
 * Arranges windows inside a parent by measuring them, by filling the parent or by solving
 * constraints. Create links a sizer to its parent, AddSizerChild names the windows it arranges,
 * SatisfyConstraints settles its size and LayoutChildren sees to the inside. The methods share the
 * constraint record, into which SetSize copies each new number so that it agrees with the stored
 * geometry. A shrinking sizer knows its size only after its children are laid out, so it runs the
 * phases in SatisfyConstraints; the other behaviours run them in LayoutChildren.
 */
#include "windows/qzSizer.h"

#include "windows/qzLayout.h"

// Registered under the root, not the window: kind-of tests do not take a sizer for a window.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzSizer, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzRowColSizer, qzSizer)

namespace {
// Compares the exact class record, so a null pointer, an ordinary window and a class derived from
// qzSizer, such as qzRowColSizer, all answer FALSE.
Bool IsPlainSizer(qzWindow* window) { return window && window->GetClassInfo() == &qzSizer::classRecord; }
}  // namespace

qzSizer::qzSizer() : behaviour(qzSizerNone), borderX(2), borderY(2), width(0), height(0), x(0), y(0)
{
    windowKind = qzWINDOW_KIND_NONE;
}

qzSizer::qzSizer(qzWindow* parentWindow, int b) : qzSizer()
{
    Create(parentWindow, b);
}

qzSizer::~qzSizer()
{
    if (children) {
        // Each node leaves the list before its child is touched, so the loop ends when the list is
        // empty and never returns to a deleted child.
        while (qzNode* node = children->First()) {
            qzWindow* child = (qzWindow*)node->Data();
            children->DeleteNode(node);
            if (IsPlainSizer(child)) {
                // With its parent cleared first, the child's own destructor skips the owner check
                // at its end and does not reach back into this half-destroyed sizer.
                child->SetSizerParent(nullptr);
                delete child;
            } else if (child->GetSizerParent() == this) {
                child->SetSizerParent(nullptr);
            }
        }
    }
    // An owner that has meanwhile been given another sizer keeps it; the field is cleared only
    // while it still names this one.
    if (sizerParent && !IsPlainSizer(sizerParent) && sizerParent->GetSizer() == this)
        sizerParent->SetSizer(nullptr);
    sizerParent = nullptr;
}

Bool qzSizer::Create(qzWindow* parentWindow, int b)
{
    behaviour = b;
    borderX = borderY = 2;
    // sizerParent may be an ordinary window as well as a sizer, which is why the destructor tests
    // its class before it uses the window's sizer field.
    sizerParent = parentWindow;
    x = y = width = height = 0;
    if (parentWindow) {
        if (IsPlainSizer(parentWindow))
            ((qzSizer*)parentWindow)->AddSizerChild(this);
        else
            qzSetSizer(parentWindow, this);
    }
    if (behaviour == qzSizerExpand && parentWindow) {
        qzLayoutConstraints* set = new qzLayoutConstraints;
        set->left.SameAs(parentWindow, qzLeft, 0);
        set->top.SameAs(parentWindow, qzTop, 0);
        set->right.SameAs(parentWindow, qzRight, 0);
        set->bottom.SameAs(parentWindow, qzBottom, 0);
        qzSetConstraints(this, set);
    }
    return TRUE;
}

void qzSizer::GetSize(int* w, int* h)
{
    *w = width;
    *h = height;
}

void qzSizer::GetPosition(int* px, int* py)
{
    *px = x;
    *py = y;
}

void qzSizer::GetClientSize(int* w, int* h) { GetSize(w, h); }

void qzSizer::SetSize(int w, int h) { SetSize(-1, -1, w, h, 0); }

// A value of -1 leaves that field alone, so -1 cannot be set as a position. Only the value of a
// constraint is updated, not its done mark, and the flags argument is ignored.
void qzSizer::SetSize(int px, int py, int w, int h, int)
{
    qzLayoutConstraints* set = GetConstraints();
    if (px != -1) {
        x = px;
        if (set)
            set->left.value = px;
    }
    if (py != -1) {
        y = py;
        if (set)
            set->top.value = py;
    }
    if (w != -1) {
        width = w;
        if (set)
            set->width.value = w;
    }
    if (h != -1) {
        height = h;
        if (set)
            set->height.value = h;
    }
}

// The qualified call stays in this class, so an override of SetSize in a derived sizer does not
// see moves.
void qzSizer::Move(int px, int py) { qzSizer::SetSize(px, py, -1, -1, 0); }

void qzSizer::SizerSetSize(int px, int py, int w, int h) { SetSize(px, py, w, h, 3); }

void qzSizer::SizerMove(int px, int py) { Move(px, py); }

void qzSizer::AddSizerChild(qzWindow* window)
{
    window->SetSizerParent(this);
    if (!children)
        children = new qzList;
    children->Append(window);
    // Constraints set beforehand are kept. A window without them stays as it is, and its present
    // size is stored as the width and height values so that the record starts with real numbers.
    if (!window->GetConstraints()) {
        qzLayoutConstraints* set = new qzLayoutConstraints;
        set->left.AsIs();
        set->top.AsIs();
        set->width.AsIs();
        set->height.AsIs();
        int w, h;
        window->GetSize(&w, &h);
        set->width.value = w;
        set->height.value = h;
        qzSetConstraints(window, set);
    }
}

void qzSizer::RemoveSizerChild(qzWindow* window)
{
    if (children)
        children->DeleteObject(window);
}

void qzSizer::Phases()
{
    qzDoLayoutPhase(this, 1);
    qzDoLayoutPhase(this, 2);
}

Bool qzSizer::SatisfyConstraints(int* changes)
{
    *changes = 0;
    qzLayoutConstraints* set = GetConstraints();
    switch (behaviour) {
    case qzSizerShrink: {
        // The size comes from the children below, so width and height must not be left for the
        // constraints to solve.
        if (set) {
            set->width.AsIs();
            set->height.AsIs();
        }
        Phases();
        // The extent is the furthest right and bottom edge of the children, measured from 0.
        // Children at (0,0) sized 50x20 and at (60,10) sized 30x40 give 90x50. No border is added,
        // and an empty sizer becomes 0x0.
        int extentX = 0, extentY = 0;
        if (children)
            for (qzNode* node = children->First(); node; node = node->Next()) {
                qzWindow* child = (qzWindow*)node->Data();
                int cx, cy, cw, ch;
                qzGetPositionConstraint(child, &cx, &cy);
                qzGetSizeConstraint(child, &cw, &ch);
                if (cx + cw > extentX)
                    extentX = cx + cw;
                if (cy + ch > extentY)
                    extentY = cy + ch;
            }
        SetSize(-1, -1, extentX, extentY, 3);
        return TRUE;
    }
    case qzSizerExpand: {
        if (!sizerParent) {
            MessageBoxA(nullptr, "qzExpandSizer has no parent!", "Sizer error", MB_OK);
            return TRUE;
        }
        int w, h;
        // The parent's client area is taken directly and nothing is solved, so the edge
        // constraints that Create set up are not evaluated here.
        sizerParent->GetClientSize(&w, &h);
        SetSize(0, 0, w, h, 3);
        if (set) {
            set->left.value = 0;
            set->left.done = TRUE;
            set->top.value = 0;
            set->right.done = TRUE;
            set->width.value = w;
            set->width.done = TRUE;
            set->height.value = h;
            set->height.done = TRUE;
        }
        return TRUE;
    }
    default:
        if (set) {
            // The solved numbers are applied only on success; otherwise the sizer keeps its old
            // geometry and the caller gets FALSE.
            Bool ok = set->SatisfyConstraints(this, changes);
            if (ok)
                SetSize(set->left.value, set->top.value, set->width.value, set->height.value, 3);
            return ok;
        }
        return TRUE;
    }
}

Bool qzSizer::LayoutChildren(int* changes)
{
    *changes = 0;
    if (behaviour == qzSizerShrink) {
        qzLayoutConstraints* set = GetConstraints();
        if (!set)
            return TRUE;
        // SatisfyConstraints has already laid out the children and fixed the size, so just the
        // position is left to apply. Without constraints the sizer stays where it is.
        Bool ok = set->SatisfyConstraints(this, changes);
        if (ok)
            Move(set->left.value, set->top.value);
        return ok;
    }
    Phases();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

qzRowColSizer::qzRowColSizer() : rows(TRUE), rowOrColSize(20), xSpacing(2), ySpacing(2) {}

qzRowColSizer::qzRowColSizer(qzWindow* parentWindow, Bool r, int size, int b) : qzRowColSizer()
{
    Create(parentWindow, r, size, b);
}

Bool qzRowColSizer::Create(qzWindow* parentWindow, Bool r, int size, int b)
{
    qzSizer::Create(parentWindow, b);
    rows = r;
    rowOrColSize = size;
    // Spacing goes back to 2 here, and the border in the base Create, so SetSpacing and SetBorder
    // have to be called after Create.
    xSpacing = ySpacing = 2;
    return TRUE;
}

void qzRowColSizer::SetSize(int w, int h) { qzSizer::SetSize(w, h); }

void qzRowColSizer::SetSize(int px, int py, int w, int h, int flags) { qzSizer::SetSize(px, py, w, h, flags); }

Bool qzRowColSizer::SatisfyConstraints(int* changes)
{
    *changes = 0;
    if (qzLayoutConstraints* set = GetConstraints()) {
        if (behaviour == qzSizerShrink) {
            set->width.AsIs();
            set->height.AsIs();
        } else {
            if (!set->SatisfyConstraints(this, changes))
                return FALSE;
            SetSize(set->left.value, set->top.value, set->width.value, set->height.value, 3);
        }
    }
    // Children are placed in rows or columns only when shrinking; with another behaviour the sizer
    // just takes its solved geometry.
    if (behaviour != qzSizerShrink)
        return TRUE;
    Phases();
    // With border and spacing 2 and two children per row, three 40x10 children land at (2,2),
    // (44,2) and (2,14). The extent reaches 84 and 24, and the border on the far side makes the
    // sizer 86x26. Without children it is 4x4.
    int px = borderX, py = borderY, extentX = borderX, extentY = borderY, count = 0;
    if (children)
        for (qzNode* node = children->First(); node; node = node->Next()) {
            qzWindow* child = (qzWindow*)node->Data();
            int w, h;
            qzLayoutConstraints* cs = child->GetConstraints();
            // Constraint values count only when both dimensions are solved; until then the
            // window's actual size is used.
            if (cs && cs->width.done && cs->height.done) {
                w = cs->width.value;
                h = cs->height.value;
            } else {
                child->GetSize(&w, &h);
            }
            qzMoveConstraint(child, px, py);
            if (px + w > extentX)
                extentX = px + w;
            if (py + h > extentY)
                extentY = py + h;
            count++;
            if (rows) {
                px += xSpacing + w;
                // The test is for equality, so a rowOrColSize of 0 or less never matches and the
                // children stay in a single row or column.
                if (count == rowOrColSize) {
                    px = borderX;
                    py += ySpacing + h;
                    count = 0;
                }
            } else {
                py += ySpacing + h;
                if (count == rowOrColSize) {
                    py = borderY;
                    px += xSpacing + w;
                    count = 0;
                }
            }
        }
    SetSize(-1, -1, extentX + borderX, extentY + borderY, 3);
    return TRUE;
}

Bool qzRowColSizer::LayoutChildren(int* changes)
{
    *changes = 0;
    if (behaviour == qzSizerShrink)
        return qzSizer::LayoutChildren(changes);
    Phases();
    return TRUE;
}

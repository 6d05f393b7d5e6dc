/*
 * Works out where windows go from constraints that tie their edges, sizes and centres to one
 * another, to a reference window or to fixed numbers, then moves them there. qzLayout clears the
 * done flags, solves the children in repeated passes, goes down to their children, and applies the
 * results last. Solved numbers wait in the value fields, so nested windows can be solved before
 * the real ones move. A window also lists those whose constraints refer to it, so that its
 * deletion can strike it out of them. qzConstraintLayout is a second entry, which solves and
 * places one window's direct children.
 */
#include "windows/qzLayout.h"

#include "foundation/qzList.h"
#include "foundation/qzSysUtils.h"
#include "windows/qzSizer.h"
#include "windows/qzWindow.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzIndividualLayoutConstraint, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzLayoutConstraints, qzObject)

namespace {

Bool IsSizer(qzWindow* window) { return window && window->IsKindOf(&qzSizer::classRecord); }

// Frames and dialog boxes are top-level windows of their own: the layout leaves them alone.
Bool IsTopLevelKind(qzWindow* window)
{
    return qzIsKindOfClass(window, "qzFrame") || qzIsKindOfClass(window, "qzDialogBox");
}

}  // namespace

// Starts unconstrained, so a member that nobody sets is derived from the other members of its set.
// The edge given here is replaced when qzLayoutConstraints is constructed.
qzIndividualLayoutConstraint::qzIndividualLayoutConstraint()
    : otherWindow(nullptr), myEdge(qzTop), relationship(qzUnconstrained), margin(0), value(0), percent(0),
      otherEdge(qzTop), done(FALSE)
{
}

qzIndividualLayoutConstraint::~qzIndividualLayoutConstraint() {}

// The done flag is left alone, so a change made after solving has no effect until the flags are
// reset.
void qzIndividualLayoutConstraint::Set(int rel, qzWindow* other, int edge, int newValue, int newMargin)
{
    relationship = rel;
    otherWindow = other;
    otherEdge = edge;
    value = newValue;
    margin = newMargin;
}

// Equality is stored as 100 percent of the other edge, so the qzPercentOf branches solve it and
// decide the sign of the margin: a right edge set to match an edge at 200 with margin 10 ends at
// 190.
void qzIndividualLayoutConstraint::SameAs(qzWindow* window, int edge, int newMargin)
{
    Set(qzPercentOf, window, edge, 0, newMargin);
    percent = 100;
}

// The margin is not touched, so one set earlier still counts when an edge or centre is solved.
void qzIndividualLayoutConstraint::PercentOf(qzWindow* window, int edge, int newPercent)
{
    otherWindow = window;
    relationship = qzPercentOf;
    otherEdge = edge;
    percent = newPercent;
}

// The value is final as given: no margin is applied to it when it is solved.
void qzIndividualLayoutConstraint::Absolute(int newValue)
{
    value = newValue;
    relationship = qzAbsolute;
}

// Cuts the tie to a window that is going away. For an edge, width or height, as-is then takes the
// number from the window's present geometry, so it can still be solved without the lost reference.
Bool qzIndividualLayoutConstraint::ResetIfWin(qzWindow* window)
{
    if (otherWindow != window)
        return FALSE;
    relationship = qzAsIs;
    margin = 0;
    value = 0;
    percent = 0;
    otherEdge = qzTop;
    otherWindow = nullptr;
    return TRUE;
}

// Yields the reference edge as a number in the coordinates the window is placed in, or -1 while it
// is not known. Callers answer -1 by leaving their own member unsolved for a later pass.
int qzIndividualLayoutConstraint::GetEdge(int edge, qzWindow* window, qzWindow* other) const
{
    // A constraint without its reference window cannot be solved (it stays unsatisfied).
    if (!other)
        return -1;
    qzList* otherChildren = other->GetChildren();
    // A parent is measured from the inside, since its children are placed in its client area: with
    // a client area of 300 by 200, left and top are 0, right is 300 and centreY is 100.
    if (otherChildren && otherChildren->Member((qzObject*)window)) {
        int w, h;
        qzGetClientSizeConstraint(other, &w, &h);
        switch (edge) {
        case qzLeft:
        case qzTop:
            return 0;
        case qzRight:
        case qzWidth:
            return w;
        case qzBottom:
        case qzHeight:
            return h;
        case qzCentreX:
            return w / 2;
        case qzCentreY:
            return h / 2;
        default:
            return -1;
        }
    }
    // A reference that has constraints itself answers with its solved values, not with its present
    // place, which may still be that of the previous layout. Until the member is done the answer
    // is -1, and this is what makes the order of solving sort itself out over several passes.
    if (qzLayoutConstraints* set = other->GetConstraints()) {
        qzIndividualLayoutConstraint* member = set->Member(edge);
        return member && member->done ? member->value : -1;
    }
    // Without constraints the reference stays where it is, so its present geometry counts: x 20
    // and width 100 give a right edge of 120 and a centreX of 70.
    int x, y, w, h;
    other->GetPosition(&x, &y);
    other->GetSize(&w, &h);
    switch (edge) {
    case qzLeft:
        return x;
    case qzTop:
        return y;
    case qzRight:
        return x + w;
    case qzBottom:
        return y + h;
    case qzWidth:
        return w;
    case qzHeight:
        return h;
    case qzCentreX:
        return x + w / 2;
    case qzCentreY:
        return y + h / 2;
    default:
        return -1;
    }
}

// Tries to solve this one member from its relationship, its reference window and the members of
// the set that are already done. On FALSE neither value nor done has changed, so the call can be
// repeated when more is known.
Bool qzIndividualLayoutConstraint::SatisfyConstraint(qzLayoutConstraints* set, qzWindow* window)
{
    // The number is already in value, so no window and no other member is needed.
    if (relationship == qzAbsolute) {
        done = TRUE;
        return TRUE;
    }
    auto solved = [this](int v) {
        value = v;
        done = TRUE;
        return TRUE;
    };
    auto known = [](const qzIndividualLayoutConstraint& c) { return c.done; };
    int m = margin;
    // The reference edge, -1 while unknown.
    auto edgeValue = [&]() { return GetEdge(otherEdge, window, otherWindow); };
    // The callers cast to int after the margin is included, so the fraction is dropped last: 50
    // percent of 301 with margin 10 on a left edge is 160.5 and becomes 160.
    auto pct = [&](int e) { return (double)percent * 0.01 * (double)e; };
    // Above, below, left of or right of the reference edge, where the edge runs that way: the
    // margin added (plus) or taken off.
    auto beside = [&](Bool applies, Bool plus) {
        // A relation across the wrong axis, such as left-of on a top edge, takes the same way out
        // as an unknown reference and stays unsolved.
        int e = applies ? edgeValue() : -1;
        return e != -1 && solved(plus ? e + m : e - m);
    };

    int x = 0, y = 0, w = 0, h = 0;
    // The present geometry is fetched just for as-is, the one relationship below that reads it.
    if (relationship == qzAsIs && window) {
        window->GetPosition(&x, &y);
        window->GetSize(&w, &h);
    }
    const qzIndividualLayoutConstraint& L = set->left;
    const qzIndividualLayoutConstraint& T = set->top;
    const qzIndividualLayoutConstraint& R = set->right;
    const qzIndividualLayoutConstraint& B = set->bottom;
    const qzIndividualLayoutConstraint& W = set->width;
    const qzIndividualLayoutConstraint& H = set->height;
    const qzIndividualLayoutConstraint& CX = set->centreX;
    const qzIndividualLayoutConstraint& CY = set->centreY;

    switch (myEdge) {
    case qzLeft:
    case qzRight:
    case qzTop:
    case qzBottom: {
        // One branch serves both axes: the references pick either left, right, width and centreX
        // or their vertical counterparts. Near is the left or top edge, Far the right or bottom
        // one.
        Bool horizontal = myEdge == qzLeft || myEdge == qzRight;
        Bool nearEdge = myEdge == qzLeft || myEdge == qzTop;
        const qzIndividualLayoutConstraint& Near = horizontal ? L : T;
        const qzIndividualLayoutConstraint& Far = horizontal ? R : B;
        const qzIndividualLayoutConstraint& Size = horizontal ? W : H;
        const qzIndividualLayoutConstraint& Centre = horizontal ? CX : CY;
        switch (relationship) {
        case qzUnconstrained:
            if (nearEdge) {
                // Any two done members of an axis fix the third. The margin moves the edge
                // inwards: right 100, width 40 and margin 5 give left 65.
                if (known(Far) && known(Size))
                    return solved(Far.value - Size.value + m);
                if (known(Centre) && known(Size))
                    return solved(Centre.value - Size.value / 2 + m);
            } else {
                // Here inwards means subtracting: left 10, width 40 and margin 5 give right 45.
                if (known(Near) && known(Size))
                    return solved(Near.value + Size.value - m);
                if (known(Centre) && known(Size))
                    return solved(Centre.value + Size.value / 2 - m);
            }
            return FALSE;
        case qzAsIs:
            if (!window)
                return FALSE;
            if (nearEdge)
                return solved(horizontal ? x : y);
            return solved(horizontal ? x + w : y + h);
        case qzPercentOf: {
            int e = edgeValue();
            if (e == -1)
                return FALSE;
            return solved((int)(nearEdge ? pct(e) + m : pct(e) - m));
        }
        case qzAbove:
        case qzBelow:
            // The bottom edge takes the margin the other way round from the top edge, as it always
            // has: the layouts written for this library place their windows by it.
            return beside(!horizontal, (relationship == qzBelow) == (myEdge == qzTop));
        case qzLeftOf:
        case qzRightOf:
            return beside(horizontal, relationship == qzRightOf);
        default:
            return FALSE;
        }
    }
    case qzWidth:
    case qzHeight: {
        Bool horizontal = myEdge == qzWidth;
        const qzIndividualLayoutConstraint& Near = horizontal ? L : T;
        const qzIndividualLayoutConstraint& Far = horizontal ? R : B;
        const qzIndividualLayoutConstraint& Centre = horizontal ? CX : CY;
        switch (relationship) {
        case qzUnconstrained:
            // No margin enters a size, because the edges it is derived from already contain
            // theirs. From a centre the half distance is doubled: centre 50 and left 20 give width
            // 60.
            if (known(Far) && known(Near))
                return solved(Far.value - Near.value);
            if (known(Centre) && known(Near))
                return solved((Centre.value - Near.value) * 2);
            if (known(Far) && known(Centre))
                return solved((Far.value - Centre.value) * 2);
            return FALSE;
        case qzAsIs:
            if (!window)
                return FALSE;
            return solved(horizontal ? w : h);
        case qzPercentOf: {
            int e = edgeValue();
            if (e == -1)
                return FALSE;
            return solved((int)pct(e));
        }
        default:
            return FALSE;
        }
    }
    case qzCentreX:
    case qzCentreY: {
        Bool horizontal = myEdge == qzCentreX;
        switch (relationship) {
        case qzUnconstrained:
            if (horizontal) {
                if (known(L) && known(W))
                    return solved(L.value + W.value / 2 + m);
                if (known(R) && known(W))
                    return solved(R.value - W.value / 2 + m);
            } else {
                if (known(B) && known(H))
                    return solved(B.value - H.value / 2 + m);
                if (known(T) && known(H))
                    return solved(T.value + H.value / 2 + m);
            }
            return FALSE;
        case qzPercentOf: {
            int e = edgeValue();
            if (e == -1)
                return FALSE;
            return solved((int)(pct(e) + m));
        }
        case qzAbove:
        case qzBelow:
            return beside(!horizontal, relationship == qzBelow);
        case qzLeftOf:
        case qzRightOf:
            return beside(horizontal, relationship == qzRightOf);
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------

qzLayoutConstraints::qzLayoutConstraints()
{
    left.SetMyEdge(qzLeft);
    top.SetMyEdge(qzTop);
    right.SetMyEdge(qzRight);
    bottom.SetMyEdge(qzBottom);
    width.SetMyEdge(qzWidth);
    height.SetMyEdge(qzHeight);
    centreX.SetMyEdge(qzCentreX);
    centreY.SetMyEdge(qzCentreY);
}

qzLayoutConstraints::~qzLayoutConstraints() {}

// An edge code outside the eight gives null, which GetEdge reports as an unknown edge.
qzIndividualLayoutConstraint* qzLayoutConstraints::Member(int edge)
{
    switch (edge) {
    case qzLeft:
        return &left;
    case qzTop:
        return &top;
    case qzRight:
        return &right;
    case qzBottom:
        return &bottom;
    case qzWidth:
        return &width;
    case qzHeight:
        return &height;
    case qzCentreX:
        return &centreX;
    case qzCentreY:
        return &centreY;
    default:
        return nullptr;
    }
}

// Makes one pass over the set. The number of members newly solved goes to changes, and callers
// repeat the pass while it is above zero, since each solved member may unlock others.
Bool qzLayoutConstraints::SatisfyConstraints(qzWindow* window, int* changes)
{
    *changes = 0;
    // Sizes come first because edges are mostly derived from them, but one pass may not do. With
    // width 40 and right 100 fixed, left is tried before right is done and fails; the second pass
    // finds it as 60.
    qzIndividualLayoutConstraint* order[] = {&width, &height, &left, &top, &right, &bottom, &centreX, &centreY};
    for (qzIndividualLayoutConstraint* member : order) {
        Bool before = member->done;
        // Solved members are skipped, which also protects values pinned by qzSetSizeConstraint.
        if (!member->done)
            member->SatisfyConstraint(this, window);
        if (member->done != before)
            (*changes)++;
    }
    return left.done && top.done && right.done && bottom.done && centreX.done && centreY.done;
}

// ---------------------------------------------------------------------------------------------

namespace {

// The eight members in member order.
template <typename F>
void EachMember(qzLayoutConstraints* set, F f)
{
    qzIndividualLayoutConstraint* members[] = {&set->left,  &set->top,    &set->right,   &set->bottom,
                                               &set->width, &set->height, &set->centreX, &set->centreY};
    for (qzIndividualLayoutConstraint* m : members)
        f(*m);
}

}  // namespace

// The window takes ownership of the set and deletes the one it replaces. References are recorded
// here and not when a constraint is changed, so a reference window named after this call is not
// told of the referrer.
void qzWindowBase::SetConstraints(qzLayoutConstraints* set)
{
    qzWindow* self = static_cast<qzWindow*>(this);
    if (constraints == set)
        return;
    // The old references must be withdrawn while the old set still exists, because it is the set
    // that tells which windows were named.
    if (qzLayoutConstraints* old = constraints) {
        qzUnsetConstraints(self, old);
        delete old;
    }
    constraints = set;
    if (!set)
        return;
    EachMember(set, [self](qzIndividualLayoutConstraint& m) {
        if (m.otherWindow && m.otherWindow != self)
            qzAddConstraintReference(m.otherWindow, self);
    });
}

void qzSetConstraints(qzWindow* window, qzLayoutConstraints* set)
{
    window->SetConstraints(set);
}

// Undoes the registration made by SetConstraints. The set itself is neither changed nor deleted.
void qzUnsetConstraints(qzWindow* window, qzLayoutConstraints* set)
{
    if (!set)
        return;
    EachMember(set, [window](qzIndividualLayoutConstraint& m) {
        if (m.otherWindow && m.otherWindow != window)
            qzRemoveConstraintReference(m.otherWindow, window);
    });
}

// The list is made on first use and holds a referrer once, even if several of its edges name this
// window, so a single removal is enough.
void qzAddConstraintReference(qzWindow* window, qzWindow* referrer)
{
    if (!window->constraintsInvolvedIn)
        window->constraintsInvolvedIn = new qzList;
    if (!window->constraintsInvolvedIn->Member((qzObject*)referrer))
        window->constraintsInvolvedIn->Append((qzObject*)referrer);
}

void qzRemoveConstraintReference(qzWindow* window, qzWindow* referrer)
{
    if (window->constraintsInvolvedIn)
        window->constraintsInvolvedIn->DeleteObject((qzObject*)referrer);
}

// Run when a window is about to go: each window that refers to it has the matching constraints
// reset, so none of them keeps a pointer to the deleted window.
void qzDeleteRelatedConstraints(qzWindow* window)
{
    qzList* list = window->constraintsInvolvedIn;
    if (!list)
        return;
    // The list is detached first, so a removal request arriving in the meantime finds no list and
    // cannot disturb the loop.
    window->constraintsInvolvedIn = nullptr;
    while (qzNode* node = list->First()) {
        qzWindow* referrer = (qzWindow*)node->Data();
        if (qzLayoutConstraints* set = referrer->GetConstraints())
            EachMember(set, [window](qzIndividualLayoutConstraint& m) { m.ResetIfWin(window); });
        list->DeleteNode(node);
    }
    delete list;
}

// Takes a dying window out of the layout from both sides: out of its sizer and out of other
// windows' constraints, then its own constraint set and top sizer are deleted.
void qzDeleteWindowLayout(qzWindowBase* base)
{
    qzWindow* window = (qzWindow*)base;
    // A window arranged by a sizer leaves its list, so the sizer never names a deleted window.
    if (IsSizer(window->GetSizerParent()) && window->GetSizerParent()->GetSizer() != (qzSizer*)window)
        ((qzSizer*)window->GetSizerParent())->RemoveSizerChild(window);
    window->SetSizerParent(nullptr);
    qzDeleteRelatedConstraints(window);
    if (qzLayoutConstraints* set = window->GetConstraints()) {
        qzUnsetConstraints(window, set);
        // The field is cleared before the set is deleted, so the window does not hold a dangling
        // pointer; the sizer below is handled the same way.
        window->constraints = nullptr;
        delete set;
    }
    if (qzSizer* top = window->GetSizer()) {
        window->sizer = nullptr;
        // The sizer must not clear the field of a window being destroyed.
        top->SetSizerParent(nullptr);
        delete top;
    }
}

// The top sizer gets the window as its sizer parent. As that is normally no sizer, the climb in
// qzSizerToActual stops there. The window deletes the sizer in qzDeleteWindowLayout.
void qzWindowBase::SetSizer(qzSizer* newSizer)
{
    sizer = newSizer;
    if (newSizer)
        newSizer->SetSizerParent(static_cast<qzWindow*>(this));
}

void qzSetSizer(qzWindow* window, qzWindow* sizer)
{
    window->SetSizer((qzSizer*)sizer);
}

// Clears the done flags through the whole tree below the window, stopping at frames and dialog
// boxes. Values are kept: absolute constraints and the client size stored by qzLayout depend on
// that.
void qzResetConstraints(qzWindow* window)
{
    if (qzLayoutConstraints* set = window->GetConstraints())
        EachMember(set, [](qzIndividualLayoutConstraint& m) { m.done = FALSE; });
    if (qzList* children = window->GetChildren())
        for (qzNode* node = children->First(); node; node = node->Next()) {
            qzWindow* child = (qzWindow*)node->Data();
            if (!IsTopLevelKind(child))
                qzResetConstraints(child);
        }
}

// Applies solved values to the real windows, a parent before its children. It solves nothing, so
// the layout phases must have run; a set that is not solved leaves its window in place and is
// reported to the debug output.
void qzSetConstraintSizes(qzWindow* window, Bool recurse)
{
    qzLayoutConstraints* set = window->GetConstraints();
    if (set && set->left.done && set->right.done && set->width.done && set->height.done) {
        int x = set->left.value, y = set->top.value, w = set->width.value, h = set->height.value;
        // When both sizes are as-is the window keeps its own size, so it is only moved.
        if (set->width.relationship == qzAsIs && set->height.relationship == qzAsIs)
            qzSizerMove(window, x, y);
        else
            qzSizerSetSize(window, x, y, w, h);
    } else if (set) {
        const char* name = window->GetName();
        qzDebugMsg("Constraint(s) not satisfied for window of type %s, name %s:\n",
                   window->GetClassInfo()->GetClassName(), name && *name ? name : "unnamed");
        if (!set->left.done)
            qzDebugMsg("  unsatisfied 'left' constraint.\n");
        if (!set->right.done)
            qzDebugMsg("  unsatisfied 'right' constraint.\n");
        if (!set->width.done)
            qzDebugMsg("  unsatisfied 'width' constraint.\n");
        if (!set->height.done)
            qzDebugMsg("  unsatisfied 'height' constraint.\n");
        qzDebugMsg("Please check constraints: try adding AsIs() constraints.\n");
    }
    if (!recurse)
        return;
    if (qzList* children = window->GetChildren())
        for (qzNode* node = children->First(); node; node = node->Next()) {
            qzWindow* child = (qzWindow*)node->Data();
            if (!IsTopLevelKind(child))
                qzSetConstraintSizes(child, TRUE);
        }
}

// Without constraints nothing is written to changes, so the caller has to start it at zero.
Bool qzSatisfyConstraints(qzWindow* window, int* changes)
{
    if (IsSizer(window))
        return ((qzSizer*)window)->SatisfyConstraints(changes);
    if (qzLayoutConstraints* set = window->GetConstraints())
        return set->SatisfyConstraints(window, changes);
    return TRUE;
}

// The children must be solved before their own children are, because a grandchild that refers to
// its parent reads the parent's width and height from the constraint set.
Bool qzLayoutChildren(qzWindow* window, int* changes)
{
    if (IsSizer(window))
        return ((qzSizer*)window)->LayoutChildren(changes);
    *changes = 0;
    qzDoLayoutPhase(window, 1);
    qzDoLayoutPhase(window, 2);
    return TRUE;
}

// Phase 1 solves the children's own constraints; any other phase lays out what is inside them.
// Passes repeat while something was newly solved, and the pass limit ends the loop in any case.
// The result is TRUE even if some child stays unsolved.
Bool qzDoLayoutPhase(qzWindow* window, int phase)
{
    qzList succeeded;
    int changes = 1;
    int pass = 0;
    while (changes > 0 && pass < qzLAYOUT_MAX_PASSES) {
        changes = 0;
        if (qzList* children = window->GetChildren())
            for (qzNode* node = children->First(); node; node = node->Next()) {
                qzWindow* child = (qzWindow*)node->Data();
                // A child that has succeeded is not visited again. One without constraints is
                // skipped, and with it everything inside it.
                if (IsTopLevelKind(child) || !child->GetConstraints() || succeeded.Member((qzObject*)child))
                    continue;
                int n = 0;
                Bool ok = phase == 1 ? qzSatisfyConstraints(child, &n) : qzLayoutChildren(child, &n);
                changes += n;
                if (ok)
                    succeeded.Append((qzObject*)child);
            }
        pass++;
    }
    return TRUE;
}

// Turns a position relative to a sizer into one in the owning window's client area by adding up
// the enclosing sizers' positions. A window at 5,5 in a sizer at 10,20, itself in a top sizer at
// 3,4, ends at 18,29.
void qzSizerToActual(qzWindow* window, int* x, int* y)
{
    // The chain ends at the window that owns the top sizer: positions are in its client area,
    // so its own place in its parent is not added.
    qzWindow* sizerParent = window->GetSizerParent();
    if (!sizerParent || !IsSizer(sizerParent))
        return;
    int px, py;
    sizerParent->GetPosition(&px, &py);
    qzSizerToActual(sizerParent, &px, &py);
    *x += px;
    *y += py;
}

// Sizers take the position as given; for other windows the sizer offsets are added first, because
// their place is relative to a real parent window.
void qzSizerSetSize(qzWindow* window, int x, int y, int width, int height)
{
    if (IsSizer(window)) {
        ((qzSizer*)window)->SizerSetSize(x, y, width, height);
        return;
    }
    qzSizerToActual(window, &x, &y);
    window->SetSize(x, y, width, height, 3);
}

void qzSizerMove(qzWindow* window, int x, int y)
{
    if (IsSizer(window)) {
        ((qzSizer*)window)->SizerMove(x, y);
        return;
    }
    qzSizerToActual(window, &x, &y);
    window->Move(x, y);
}

// Pins values as solved, so the following passes take them as they are. A -1 leaves the member
// untouched, which is how qzMoveConstraint passes a position alone.
void qzSetSizeConstraint(qzWindow* window, int x, int y, int width, int height)
{
    qzLayoutConstraints* set = window->GetConstraints();
    if (!set)
        return;
    auto pin = [](qzIndividualLayoutConstraint& m, int v) {
        if (v != -1) {
            m.value = v;
            m.done = TRUE;
        }
    };
    pin(set->left, x);
    pin(set->top, y);
    pin(set->width, width);
    pin(set->height, height);
}

void qzMoveConstraint(qzWindow* window, int x, int y) { qzSetSizeConstraint(window, x, y, -1, -1); }

// With constraints the value fields are returned whether or not they are done; the real window is
// asked just when there is no set.
void qzGetSizeConstraint(qzWindow* window, int* width, int* height)
{
    if (qzLayoutConstraints* set = window->GetConstraints()) {
        *width = set->width.value;
        *height = set->height.value;
    } else {
        window->GetSize(width, height);
    }
}

void qzGetClientSizeConstraint(qzWindow* window, int* width, int* height)
{
    if (qzLayoutConstraints* set = window->GetConstraints()) {
        *width = set->width.value;
        *height = set->height.value;
    } else {
        window->GetClientSize(width, height);
    }
}

void qzGetPositionConstraint(qzWindow* window, int* x, int* y)
{
    if (qzLayoutConstraints* set = window->GetConstraints()) {
        *x = set->left.value;
        *y = set->top.value;
    } else {
        window->GetPosition(x, y);
    }
}

// Lays out the whole tree below the window: reset, solve, descend, apply. The real windows are
// touched in the last step, when the numbers have been worked out.
Bool qzLayout(qzWindow* window)
{
    // Children that refer to this window read its size from these fields, so the present client
    // size has to be stored before they are solved. The reset that follows clears done but not
    // value.
    if (qzLayoutConstraints* set = window->GetConstraints()) {
        int w, h;
        window->GetClientSize(&w, &h);
        set->width.value = w;
        set->height.value = h;
    }
    // A window with a sizer leaves the arrangement to it; the window's own children are not run
    // through the phases below.
    if (qzSizer* sizer = window->GetSizer()) {
        int n = 0;
        qzResetConstraints(sizer);
        sizer->SatisfyConstraints(&n);
        sizer->LayoutChildren(&n);
        qzSetConstraintSizes(sizer, TRUE);
        return TRUE;
    }
    qzResetConstraints(window);
    qzDoLayoutPhase(window, 1);
    qzDoLayoutPhase(window, 2);
    qzSetConstraintSizes(window, TRUE);
    return TRUE;
}

namespace {
// Windows whose layout is in progress, shared by all calls of qzConstraintLayout. The object below
// frees the list when the program's static objects are destroyed.
qzList* windowsBeingLaidOut = nullptr;
struct LaidOutListCleanUp {
    ~LaidOutListCleanUp()
    {
        delete windowsBeingLaidOut;
        windowsBeingLaidOut = nullptr;
    }
} laidOutListCleanUp;
}  // namespace

// Solves and places the direct children of one window. Unlike qzLayout it passes the values
// straight to the child, without adding sizer offsets.
Bool qzConstraintLayout(qzWindow* window)
{
    if (!windowsBeingLaidOut)
        windowsBeingLaidOut = new qzList;
    // Moving or sizing children can lead back here for the same window; the inner call returns at
    // once, so the layout does not recurse without end.
    if (windowsBeingLaidOut->Member((qzObject*)window))
        return TRUE;
    windowsBeingLaidOut->Append((qzObject*)window);
    qzList* children = window->GetChildren();
    if (children) {
        for (qzNode* node = children->First(); node; node = node->Next())
            if (qzLayoutConstraints* set = ((qzWindow*)node->Data())->GetConstraints())
                EachMember(set, [](qzIndividualLayoutConstraint& m) { m.done = FALSE; });
        // Starting at 1 gets the first pass going. After that a pass without progress ends the
        // loop, since another one would find the same members unsolved.
        int changes = 1;
        for (int pass = 0; changes > 0 && pass < qzLAYOUT_MAX_PASSES; pass++) {
            changes = 0;
            for (qzNode* node = children->First(); node; node = node->Next()) {
                qzWindow* child = (qzWindow*)node->Data();
                if (qzLayoutConstraints* set = child->GetConstraints()) {
                    int n = 0;
                    set->SatisfyConstraints(child, &n);
                    changes += n;
                }
            }
        }
        for (qzNode* node = children->First(); node; node = node->Next()) {
            qzWindow* child = (qzWindow*)node->Data();
            qzLayoutConstraints* set = child->GetConstraints();
            if (set && set->left.done && set->right.done && set->width.done && set->height.done) {
                int x = set->left.value, y = set->top.value, w = set->width.value, h = set->height.value;
                if (set->width.relationship == qzAsIs && set->height.relationship == qzAsIs)
                    child->Move(x, y);
                else
                    child->SetSize(x, y, w, h, 3);
            } else {
                // A child that has no constraints, or whose constraints are not solved, keeps its
                // place, but what is inside it is still laid out.
                qzLayout(child);
            }
        }
    }
    // The entry must go again, or later layouts of this window would return at the check above
    // without doing anything.
    windowsBeingLaidOut->DeleteObject((qzObject*)window);
    return TRUE;
}

// Layout constraints: a window's constraint set says how its edges, size and centre lines follow
// from its parent or its siblings; the layout driver solves the sets of a window's children by
// repeated passes and then moves and resizes them.
//
// The window operations of the layout protocol are the functions below; sizers, which take part
// in the same protocol without a native window, get their own versions through them.
#ifndef MORVA_WINDOWS_QZLAYOUT_H
#define MORVA_WINDOWS_QZLAYOUT_H

#include "foundation/qzObject.h"

class qzWindow;
class qzWindowBase;

enum qzEdge {
    qzLeft = 0,
    qzTop = 1,
    qzRight = 2,
    qzBottom = 3,
    qzWidth = 4,
    qzHeight = 5,
    // 6 is no edge: nothing with it is ever satisfied.
    qzCentreX = 7,
    qzCentreY = 8
};

enum qzRelationship {
    qzUnconstrained = 0,
    qzAsIs = 1,
    qzPercentOf = 2,
    qzAbove = 3,
    qzBelow = 4,
    qzLeftOf = 5,
    qzRightOf = 6,
    // 7 has no rule: never satisfied.
    qzAbsolute = 8
};

// The passes a layout phase runs at most.
#define qzLAYOUT_MAX_PASSES 500

class qzLayoutConstraints;

class qzIndividualLayoutConstraint : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzIndividualLayoutConstraint)
public:
    qzIndividualLayoutConstraint();
    ~qzIndividualLayoutConstraint() override;

    void Set(int relationship, qzWindow* otherWindow, int otherEdge, int value = 0, int margin = 0);
    void LeftOf(qzWindow* window, int margin = 0) { Set(qzLeftOf, window, qzLeft, 0, margin); }
    void RightOf(qzWindow* window, int margin = 0) { Set(qzRightOf, window, qzRight, 0, margin); }
    void Above(qzWindow* window, int margin = 0) { Set(qzAbove, window, qzTop, 0, margin); }
    void Below(qzWindow* window, int margin = 0) { Set(qzBelow, window, qzBottom, 0, margin); }
    void SameAs(qzWindow* window, int edge, int margin = 0);
    void PercentOf(qzWindow* window, int edge, int percent);
    void Absolute(int newValue);
    void AsIs() { relationship = qzAsIs; }
    // Drops a reference to the window: the constraint keeps the current geometry instead.
    Bool ResetIfWin(qzWindow* window);

    qzWindow* GetOtherWindow() const { return otherWindow; }
    int GetValue() const { return value; }
    void SetValue(int v) { value = v; }
    Bool GetDone() const { return done; }
    void SetDone(Bool flag) { done = flag; }
    int GetRelationship() const { return relationship; }
    void SetMyEdge(int edge) { myEdge = edge; }
    int GetMyEdge() const { return myEdge; }
    int GetMargin() const { return margin; }
    int GetPercent() const { return percent; }
    int GetOtherEdge() const { return otherEdge; }

    // Solves this member for the window that owns the set; TRUE when it now has a value.
    Bool SatisfyConstraint(qzLayoutConstraints* set, qzWindow* window);
    // The other window's edge as seen from the window, -1 while it is not determined.
    int GetEdge(int edge, qzWindow* window, qzWindow* other) const;

    qzWindow* otherWindow;
    int myEdge;
    int relationship;
    int margin;
    int value;
    int percent;
    int otherEdge;
    Bool done;
};

class qzLayoutConstraints : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzLayoutConstraints)
public:
    qzLayoutConstraints();
    ~qzLayoutConstraints() override;

    // Solves what it can; TRUE when the four edges and both centre lines are known.
    Bool SatisfyConstraints(qzWindow* window, int* changes);
    // Member by edge code; null for code 6 or out of range.
    qzIndividualLayoutConstraint* Member(int edge);

    qzIndividualLayoutConstraint left;
    qzIndividualLayoutConstraint top;
    qzIndividualLayoutConstraint right;
    qzIndividualLayoutConstraint bottom;
    qzIndividualLayoutConstraint width;
    qzIndividualLayoutConstraint height;
    qzIndividualLayoutConstraint centreX;
    qzIndividualLayoutConstraint centreY;
};

// The window operations of the layout protocol.
void qzSetConstraints(qzWindow* window, qzLayoutConstraints* set);
void qzUnsetConstraints(qzWindow* window, qzLayoutConstraints* set);
void qzAddConstraintReference(qzWindow* window, qzWindow* referrer);
void qzRemoveConstraintReference(qzWindow* window, qzWindow* referrer);
void qzDeleteRelatedConstraints(qzWindow* window);
void qzSetSizer(qzWindow* window, qzWindow* sizer);
void qzResetConstraints(qzWindow* window);
void qzSetConstraintSizes(qzWindow* window, Bool recurse);
Bool qzSatisfyConstraints(qzWindow* window, int* changes);
Bool qzLayoutChildren(qzWindow* window, int* changes);
Bool qzDoLayoutPhase(qzWindow* window, int phase);
void qzSizerToActual(qzWindow* window, int* x, int* y);
void qzSizerSetSize(qzWindow* window, int x, int y, int width, int height);
void qzSizerMove(qzWindow* window, int x, int y);
void qzSetSizeConstraint(qzWindow* window, int x, int y, int width, int height);
void qzMoveConstraint(qzWindow* window, int x, int y);
void qzGetSizeConstraint(qzWindow* window, int* width, int* height);
void qzGetClientSizeConstraint(qzWindow* window, int* width, int* height);
void qzGetPositionConstraint(qzWindow* window, int* x, int* y);
// The layout driver, run by a window's OnSize while auto layout is on.
Bool qzLayout(qzWindow* window);
// A one-phase layout of a window's children.
Bool qzConstraintLayout(qzWindow* window);
// What a window's destructor does for the layout: references to it dropped, its own set unset
// and deleted, its top sizer deleted.
void qzDeleteWindowLayout(qzWindowBase* window);

#endif

// Layout constraints solved by the layout driver, and sizers arranging windows in rows and
// columns without a native window of their own.
#include <doctest/doctest.h>

#include "foundation/qzSysUtils.h"
#include "windows/qzFrame.h"
#include "windows/qzLayout.h"
#include "windows/qzSizer.h"
#include "wintest_windows.h"

#include <string>

using namespace wintest;

namespace {

// Keeps the library running for one test. As a member, app exists before qzEntryInit is called and
// is still there while qzEntryCleanUp runs. Each test declares its Running first, so it is the
// last local to go.
struct Running {
    TestApp app;
    Running()
    {
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        app.top->Show(TRUE);
        Pump();
    }
    ~Running() { qzEntryCleanUp(); }
};

// A parent window whose client area is exactly w by h.
ChildWindow* Parent(Running& run, int w, int h)
{
    ChildWindow* p = new ChildWindow(run.app.top, 0, 0, w, h);
    int cw, ch;
    p->GetClientSize(&cw, &ch);
    // The expected positions in the tests are worked out from this client size, so a parent of
    // another size stops the test here.
    REQUIRE(cw == w);
    REQUIRE(ch == h);
    return p;
}

struct Geometry {
    int x, y, w, h;
};
Geometry Of(qzWindow* w)
{
    Geometry g;
    w->GetPosition(&g.x, &g.y);
    w->GetSize(&g.w, &g.h);
    return g;
}

// Fixes the window's place and size by absolute constraints.
void PlaceAbsolutely(qzWindow* w, int x, int y, int width, int height)
{
    // Two values on each axis are enough: the solver derives right, bottom and the centres from
    // them. The window keeps the set, and the caller does not delete it.
    qzLayoutConstraints* set = new qzLayoutConstraints;
    set->left.Absolute(x);
    set->top.Absolute(y);
    set->width.Absolute(width);
    set->height.Absolute(height);
    qzSetConstraints(w, set);
}

std::string debugText;
// Appends, so a report that arrives in several calls can be searched as one text.
void CatchDebug(const char* text) { debugText += text; }

}  // namespace

// doctest runs the body again from the top for each subcase, so each one starts with a new
// library, parent and child, after the table of cases has been laid out once more.
TEST_CASE("constraints: relationships to the parent and to siblings")
{
    Running run;
    ChildWindow* parent = Parent(run, 300, 200);
    ChildWindow* child = new ChildWindow(parent, 1, 2, 30, 40);
    qzLayoutConstraints* c = new qzLayoutConstraints;

    struct Case {
        const char* name;
        // The lambdas capture nothing, which lets them convert to a plain function pointer; the
        // parent therefore comes in as an argument.
        void (*set)(qzLayoutConstraints*, qzWindow* parent);
        Geometry expected;
    };
    const Case cases[] = {
        {"same as with margins: derived width and height",
         [](qzLayoutConstraints* c, qzWindow* p) {
             c->left.SameAs(p, qzLeft, 10);
             c->top.SameAs(p, qzTop, 10);
             // On the right and bottom edges the margin counts inwards: right is 300 - 10 = 290,
             // so the width is 290 - 10 = 280. In the same way the height is 190 - 10 = 180.
             c->right.SameAs(p, qzRight, 10);
             c->bottom.SameAs(p, qzBottom, 10);
         },
         {10, 10, 280, 180}},
        {"percentages and centring",
         [](qzLayoutConstraints* c, qzWindow* p) {
             // Half of 300 is 150 and a quarter of 200 is 50. With the centre at (150, 100), left
             // is 150 - 75 = 75 and top is 100 - 25 = 75.
             c->width.PercentOf(p, qzWidth, 50);
             c->height.PercentOf(p, qzHeight, 25);
             c->centreX.SameAs(p, qzCentreX);
             c->centreY.SameAs(p, qzCentreY);
         },
         {75, 75, 150, 50}},
        {"as is: moved only, size kept",
         [](qzLayoutConstraints* c, qzWindow*) {
             // As-is values are read from the window when it is laid out, here the geometry that
             // the loop below sets just before.
             c->left.AsIs();
             c->top.AsIs();
             c->width.AsIs();
             c->height.AsIs();
         },
         {1, 2, 30, 40}},
        {"absolute values with a centre line derived",
         [](qzLayoutConstraints* c, qzWindow*) {
             // No left is given; it follows from the other two: 200 - 50 = 150.
             c->right.Absolute(200);
             c->width.Absolute(50);
             c->top.Absolute(5);
             c->height.Absolute(6);
         },
         {150, 5, 50, 6}},
    };
    for (const Case& k : cases) {
        CAPTURE(k.name);
        // Each case gets a new set, so no solved value or done flag of the case before it carries
        // over.
        qzLayoutConstraints* set = new qzLayoutConstraints;
        k.set(set, parent);
        qzSetConstraints(child, set);
        // Must come before qzLayout: it undoes the previous case's move and gives the as-is case
        // its 1, 2, 30, 40.
        child->SetSize(1, 2, 30, 40, 3);
        qzLayout(parent);
        Geometry g = Of(child);
        CHECK(g.x == k.expected.x);
        CHECK(g.y == k.expected.y);
        CHECK(g.w == k.expected.w);
        CHECK(g.h == k.expected.h);
    }
    // The centre line from right and width.
    qzLayoutConstraints* last = child->GetConstraints();
    // Depends on the absolute case being the last row of the table: 200 - 50 / 2 = 175. A row
    // added after it would change this value.
    CHECK(last->centreX.GetValue() == 175);
    delete c;

    SUBCASE("percent truncates: 50 percent of 301")
    {
        // A parent of its own with an odd width, since half of 300 would show no truncation. Here
        // 150.5 becomes 150.
        ChildWindow* odd = Parent(run, 301, 100);
        ChildWindow* k = new ChildWindow(odd, 0, 0, 5, 5);
        qzLayoutConstraints* set = new qzLayoutConstraints;
        set->left.Absolute(0);
        set->top.Absolute(0);
        set->width.PercentOf(odd, qzWidth, 50);
        set->height.Absolute(10);
        qzSetConstraints(k, set);
        qzLayout(odd);
        CHECK(Of(k).w == 150);
    }
    SUBCASE("siblings: left of, below, above; references wait for a solved sibling")
    {
        // Puts the child's edges at left 100, right 140, top 50 and bottom 80; the numbers below
        // are counted from these.
        PlaceAbsolutely(child, 100, 50, 40, 30);
        // Listed after the dependent so that its value is not there on the first pass.
        ChildWindow* second = new ChildWindow(parent, 0, 0, 10, 10);
        qzLayoutConstraints* s = new qzLayoutConstraints;
        // The right edge lands at 100 - 5 = 95, and a width of 20 puts x at 75. The top is 80 + 7
        // = 87.
        s->right.LeftOf(child, 5);
        s->top.Below(child, 7);
        s->width.Absolute(20);
        s->height.Absolute(10);
        qzSetConstraints(second, s);
        ChildWindow* third = new ChildWindow(parent, 0, 0, 10, 10);
        qzLayoutConstraints* t = new qzLayoutConstraints;
        // Counted from the child's right edge: 140 + 3 = 143.
        t->left.RightOf(child, 3);
        t->bottom.Above(child, 5);
        t->width.AsIs();
        t->height.Absolute(10);
        qzSetConstraints(third, t);
        // Move the first child's set behind the others: a done-flag wait is needed.
        parent->GetChildren()->DeleteObject(child);
        // Taking the child off the list did not destroy it. It has to be back before qzLayout,
        // which goes through the parent's children, and it now stands last.
        parent->GetChildren()->Append(child);
        qzLayout(parent);
        Geometry g2 = Of(second);
        CHECK(g2.x == 75);
        CHECK(g2.y == 87);
        Geometry g3 = Of(third);
        CHECK(g3.x == 143);
        CHECK(g3.y == 45);
        CHECK(g3.w == 10);
    }
    SUBCASE("centres beside a sibling take the margin away from it; across the centre's way none is solved")
    {
        PlaceAbsolutely(child, 100, 50, 40, 30);
        struct Case {
            bool rightOf, below;
            // The margin is measured to the centre, not to the near edge. Right of and below: the
            // centre is (140 + 4, 80 + 6) = (144, 86), and a 20 by 10 window starts at (134, 81).
            // Left of and above: (96, 44) gives (86, 39).
            int x, y;
        } cases[] = {{true, true, 134, 81}, {false, false, 86, 39}};
        for (const Case& c : cases) {
            ChildWindow* w = new ChildWindow(parent, 0, 0, 10, 10);
            qzLayoutConstraints* set = new qzLayoutConstraints;
            if (c.rightOf)
                set->centreX.RightOf(child, 4);
            else
                set->centreX.LeftOf(child, 4);
            if (c.below)
                set->centreY.Below(child, 6);
            else
                set->centreY.Above(child, 6);
            set->width.Absolute(20);
            set->height.Absolute(10);
            qzSetConstraints(w, set);
            qzLayout(parent);
            Geometry g = Of(w);
            CHECK(g.x == c.x);
            CHECK(g.y == c.y);
            // Drops the set so that this window takes no part in the layout of the next case.
            qzSetConstraints(w, nullptr);
        }
        // Lives on the stack and is never given to a window; SatisfyConstraint is called directly,
        // without a layout pass.
        qzLayoutConstraints crossed;
        crossed.centreX.Below(child, 6);
        crossed.centreY.RightOf(child, 4);
        CHECK_FALSE(crossed.centreX.SatisfyConstraint(&crossed, child));
        CHECK_FALSE(crossed.centreY.SatisfyConstraint(&crossed, child));
    }
    SUBCASE("a sibling without a set is read from its real geometry")
    {
        ChildWindow* plain = new ChildWindow(parent, 20, 30, 40, 50);
        qzLayoutConstraints* set = new qzLayoutConstraints;
        // The plain window ends at 20 + 40 = 60 and 30 + 50 = 80, and that corner becomes the
        // child's place.
        set->left.SameAs(plain, qzRight, 0);
        set->top.SameAs(plain, qzBottom, 0);
        set->width.AsIs();
        set->height.AsIs();
        qzSetConstraints(child, set);
        qzLayout(parent);
        Geometry g = Of(child);
        CHECK(g.x == 60);
        CHECK(g.y == 80);
        CHECK(Of(plain).x == 20);  // no set: never moved
    }
}

TEST_CASE("constraints that cannot be satisfied: the window stays and the report names what is missing")
{
    Running run;
    ChildWindow* parent = Parent(run, 300, 200);
    ChildWindow* child = new ChildWindow(parent, 11, 12, 30, 40);
    child->SetName("stuck");
    // The text is a global that outlives each run of the body, so it is emptied before the hook is
    // set, or an earlier subcase's report could satisfy the searches.
    debugText.clear();
    qzDebugOutputHook = CatchDebug;
    Bool debugWas = qzTheApp->GetDebugFlag();
    qzTheApp->SetDebugFlag(TRUE);

    SUBCASE("left and width missing")
    {
        qzLayoutConstraints* set = new qzLayoutConstraints;
        // Right alone fixes nothing else on its axis, so both left and width stay open. Top and
        // height are enough for the vertical axis.
        set->right.Absolute(100);
        set->top.Absolute(1);
        set->height.Absolute(5);
        qzSetConstraints(child, set);
        qzLayout(parent);
        CHECK(debugText.find("Constraint(s) not satisfied for window of type qzWindow, name stuck:") !=
              std::string::npos);
        CHECK(debugText.find("'left'") != std::string::npos);
        CHECK(debugText.find("'width'") != std::string::npos);
        // Solved edges must not be named, so the report lists only what is still open.
        CHECK(debugText.find("'right'") == std::string::npos);
        CHECK(debugText.find("'height'") == std::string::npos);
        CHECK(debugText.find("Please check constraints") != std::string::npos);
    }
    SUBCASE("a reference window that is missing leaves the constraint unsatisfied")
    {
        qzLayoutConstraints* set = new qzLayoutConstraints;
        set->left.SameAs(nullptr, qzLeft, 0);
        set->top.Below(nullptr, 0);
        set->width.Absolute(5);
        set->height.Absolute(5);
        qzSetConstraints(child, set);
        qzLayout(parent);
        CHECK_FALSE(set->left.GetDone());
    }
    SUBCASE("edge code 6 and relationship 7 are never satisfied; the phase ends")
    {
        qzLayoutConstraints* set = new qzLayoutConstraints;
        // Set takes the raw relationship number, which lets the test pass one that the named
        // setters do not offer.
        set->left.Set(7, parent, qzLeft);
        set->width.SameAs(parent, 6, 0);
        qzSetConstraints(child, set);
        // This call has to return although neither constraint can ever be done; a solver that
        // repeated until all were done would hang here.
        qzLayout(parent);
        CHECK_FALSE(set->left.GetDone());
        CHECK_FALSE(set->width.GetDone());
    }
    // Runs after each subcase. A set that is solved only in part is not applied: in the first
    // subcase top was solved as 1, yet y is still 12.
    Geometry g = Of(child);
    CHECK(g.x == 11);
    CHECK(g.y == 12);
    CHECK(g.w == 30);
    // The debug flag and the hook are global state, so both are put back for the tests that
    // follow.
    qzTheApp->SetDebugFlag(debugWas);
    qzDebugOutputHook = nullptr;
}

TEST_CASE("deleting a referenced window turns the references into as-is constraints")
{
    Running run;
    ChildWindow* parent = Parent(run, 300, 200);
    ChildWindow* anchor = new ChildWindow(parent, 50, 60, 20, 20);
    ChildWindow* child = new ChildWindow(parent, 5, 6, 30, 40);
    qzLayoutConstraints* set = new qzLayoutConstraints;
    set->left.RightOf(anchor, 0);
    set->top.SameAs(anchor, qzTop, 0);
    set->width.AsIs();
    set->height.AsIs();
    qzSetConstraints(child, set);
    // Giving the child its set also enters the child in the anchor's list. That list is how the
    // anchor, when deleted, finds the constraints that point to it.
    REQUIRE(anchor->GetConstraintsInvolvedIn());
    CHECK(anchor->GetConstraintsInvolvedIn()->Member(child));
    qzLayout(parent);
    CHECK(Of(child).x == 70);
    delete anchor;
    // The set is still the child's and may be read; only its link to the anchor is gone.
    CHECK(set->left.GetRelationship() == qzAsIs);
    CHECK(set->left.GetOtherWindow() == nullptr);
    // With left and top now as-is, the layout takes the place the window has at that moment. It
    // stays at 9, 8 and does not return to 70.
    child->Move(9, 8);
    qzLayout(parent);
    CHECK(Of(child).x == 9);
    CHECK(Of(child).y == 8);

    // Auto layout runs from the size handler.
    qzLayoutConstraints* fill = new qzLayoutConstraints;
    fill->left.SameAs(parent, qzLeft, 0);
    fill->top.SameAs(parent, qzTop, 0);
    fill->right.SameAs(parent, qzRight, 0);
    fill->bottom.SameAs(parent, qzBottom, 0);
    qzSetConstraints(child, fill);
    parent->SetAutoLayout(TRUE);
    // The qualified name calls the base handler itself, past any override. Nothing here calls
    // qzLayout, so the new size can only come from auto layout.
    parent->qzWindowBase::OnSize(300, 200);
    CHECK(Of(child).w == 300);
    CHECK(Of(child).h == 200);
}

TEST_CASE("the window members SetConstraints and SetSizer keep the references the layout relies on")
{
    Running run;
    // A frame whose child b is placed below its child a through the window's own member.
    qzFrame* frame = new qzFrame(nullptr, "Constraints", 20, 20, 300, 200);
    ChildWindow* a = new ChildWindow(frame, 0, 0, 100, 30);
    ChildWindow* b = new ChildWindow(frame, 0, 40, 100, 30);
    qzLayoutConstraints* set = new qzLayoutConstraints;
    set->top.Below(a, 5);
    set->left.AsIs();
    set->width.AsIs();
    set->height.AsIs();
    // Uses the member and not qzSetConstraints, because both ways must enter b in a's reference
    // list.
    b->SetConstraints(set);
    REQUIRE(a->GetConstraintsInvolvedIn());
    CHECK(a->GetConstraintsInvolvedIn()->Member(b));

    // A new set replaces the old one and leaves the reference lists of what it no longer names.
    qzLayoutConstraints* again = new qzLayoutConstraints;
    again->top.Below(a, 5);
    again->left.SameAs(frame, qzLeft, 3);
    again->width.AsIs();
    again->height.AsIs();
    b->SetConstraints(again);
    CHECK(b->GetConstraints() == again);
    // The count is 1 because the old set's reference was taken out and b entered once for the new
    // one. A leftover entry would outlive the set it came from.
    CHECK(a->GetConstraintsInvolvedIn()->Number() == 1);
    // Passing the set the window already holds must not destroy it as the replaced one.
    b->SetConstraints(again);  // the same set again stays
    CHECK(b->GetConstraints() == again);

    // Deleting a turns the constraint on it into AsIs; deleting the frame afterwards must not
    // reach the deleted window.
    delete a;
    CHECK(again->top.GetRelationship() == qzAsIs);
    CHECK(again->top.GetOtherWindow() == nullptr);
    // The order matters: b still holds its set when the frame takes it down, and that set may no
    // longer lead to a.
    delete frame;
    Pump();

    // A sizer given through the window's member knows the window it arranges.
    ChildWindow* host = Parent(run, 200, 100);
    // Made without a parent, so the back link checked below can come only from SetSizer.
    qzSizer* sizer = new qzSizer;
    host->SetSizer(sizer);
    CHECK(host->GetSizer() == sizer);
    CHECK(sizer->GetSizerParent() == host);
    delete host;  // deletes its sizer with it
}

TEST_CASE("one-phase layout and the single-child cases")
{
    Running run;
    ChildWindow* parent = Parent(run, 200, 100);
    ChildWindow* child = new ChildWindow(parent, 0, 0, 10, 10);
    qzLayoutConstraints* set = new qzLayoutConstraints;
    // A percentage of a width can also serve as a position: 10 percent of 200 puts left at 20.
    // Right is 200 - 20 = 180, which leaves a width of 160.
    set->left.PercentOf(parent, qzWidth, 10);
    set->top.Absolute(3);
    set->right.SameAs(parent, qzRight, 20);
    set->height.Absolute(7);
    qzSetConstraints(child, set);
    // Calls the constraint solver directly, where the other tests go through qzLayout, and checks
    // that it reports success.
    CHECK(qzConstraintLayout(parent));
    Geometry g = Of(child);
    CHECK(g.x == 20);
    CHECK(g.y == 3);
    CHECK(g.w == 160);
    CHECK(g.h == 7);
}

namespace {

// The position is 0, 0 because the sizer places the window later; only the size matters.
ChildWindow* Sized(qzWindow* parent, int w, int h) { return new ChildWindow(parent, 0, 0, w, h); }

}  // namespace

TEST_CASE("row and column sizers place their children on a grid")
{
    Running run;
    ChildWindow* parent = Parent(run, 300, 200);
    const int sizes[4][2] = {{30, 10}, {40, 20}, {50, 15}, {20, 10}};
    ChildWindow* kids[4];
    for (int i = 0; i < 4; i++)
        kids[i] = Sized(parent, sizes[i][0], sizes[i][1]);

    struct Case {
        Bool rows;
        // How many windows go in one row when rows is TRUE, or in one column when it is FALSE,
        // before the next is begun.
        int per;
        int xs[4], ys[4];
        int w, h;
    };
    // Border and gap are both 2. In the row case x runs 2, 2 + 30 + 2 = 34, 34 + 40 + 2 = 76, and
    // the total width is 76 + 50 + 2 = 128. In the column case the second window is at y = 2 + 10
    // + 2 = 14 and the total height is 14 + 20 + 2 = 36.
    const Case cases[] = {
        {TRUE, 3, {2, 34, 76, 2}, {2, 2, 2, 19}, 128, 31},
        {FALSE, 2, {2, 2, 44, 44}, {2, 14, 2, 19}, 96, 36},
    };
    for (const Case& k : cases) {
        CAPTURE(k.rows);
        // Constructing the sizer with a window as parent also installs it as that window's sizer,
        // with no SetSizer call.
        qzRowColSizer* sizer = new qzRowColSizer(parent, k.rows, k.per, qzSizerShrink);
        CHECK(parent->GetSizer() == sizer);
        CHECK(sizer->GetSizerParent() == parent);
        qzSizer* inner = new qzSizer(sizer, qzSizerNone);
        // A sizer made in a row-and-column sizer becomes its top sizer, not its child.
        CHECK(sizer->GetSizer() == inner);
        // The list may not exist yet, which counts as not holding the sizer. The second pair of
        // parentheses is needed because doctest refuses to take apart an expression with || in it.
        CHECK((sizer->GetChildren() == nullptr || !sizer->GetChildren()->Member(inner)));
        for (ChildWindow* kid : kids)
            sizer->AddSizerChild(kid);
        // Windows without constraints keep their size.
        CHECK(kids[1]->GetConstraints()->width.GetRelationship() == qzAsIs);
        qzLayout(parent);
        for (int i = 0; i < 4; i++) {
            CAPTURE(i);
            Geometry g = Of(kids[i]);
            CHECK(g.x == k.xs[i]);
            CHECK(g.y == k.ys[i]);
            CHECK(g.w == sizes[i][0]);
            CHECK(g.h == sizes[i][1]);
        }
        int w, h;
        sizer->GetSize(&w, &h);
        CHECK(w == k.w);
        CHECK(h == k.h);
        // Goes before the next case, which hands the same four windows to a new sizer on the same
        // parent.
        delete sizer;
        // The arranged windows stay, in their parent.
        CHECK(parent->GetSizer() == nullptr);
        for (ChildWindow* kid : kids) {
            CHECK(parent->GetChildren()->Member(kid));
            // The back link must be cleared, or a window deleted later would reach for a sizer
            // that is gone.
            CHECK(kid->GetSizerParent() == nullptr);
        }
    }
}

TEST_CASE("nested sizers add their positions; expand fills the parent; deleting a window leaves the sizer")
{
    Running run;
    ChildWindow* parent = Parent(run, 300, 200);
    // Off the origin: the window's own place in its parent is no part of the sizer chain.
    parent->Move(7, 9);
    qzSizer* top = new qzSizer(parent, qzSizerExpand);
    qzRowColSizer* grid = new qzRowColSizer;
    // The qualified name selects the base class's Create, which takes a parent sizer and a
    // behaviour. It makes the grid a child of top.
    grid->qzSizer::Create(top, qzSizerShrink);
    grid->SetRows(TRUE);
    grid->SetRowOrColSize(2);
    CHECK(top->GetChildren()->Member(grid));
    qzLayoutConstraints* at = new qzLayoutConstraints;
    // Places the grid inside top; its windows are then counted from 100, 50.
    at->left.Absolute(100);
    at->top.Absolute(50);
    at->width.AsIs();
    at->height.AsIs();
    qzSetConstraints(grid, at);
    ChildWindow* a = Sized(parent, 10, 10);
    ChildWindow* b = Sized(parent, 20, 10);
    grid->AddSizerChild(a);
    grid->AddSizerChild(b);
    qzLayout(parent);
    int w, h;
    top->GetSize(&w, &h);
    CHECK(w == 300);
    CHECK(h == 200);
    CHECK(Of(a).x == 102);
    CHECK(Of(a).y == 52);
    // The first window starts at 100 + 2 = 102, so the second is at 102 + 10 + 2 = 114.
    CHECK(Of(b).x == 114);
    int gw, gh;
    grid->GetSize(&gw, &gh);
    // Shrink fits the grid to its contents: 2 + 10 + 2 + 20 + 2 = 36 wide and 2 + 10 + 2 = 14
    // high.
    CHECK(gw == 36);
    CHECK(gh == 14);

    // The deletion has to take the window off the grid's list, since the next qzLayout goes
    // through that list.
    delete a;
    CHECK_FALSE(grid->GetChildren()->Member((qzObject*)a));
    qzLayout(parent);
    // With the first window gone, b moves up to the first place, 100 + 2.
    CHECK(Of(b).x == 102);
    // The window's destructor deletes its top sizer and the sub-sizers with it.
    delete parent;
}

// The shape library started for one test case: the class library, the shape library's stock
// objects, a hidden frame holding a 400 x 300 shape canvas that records its background handlers,
// and small concrete shapes of the tests' own that record theirs.
#ifndef MORVA_TESTS_SHAPES_SHAPE_FIXTURE_H
#define MORVA_TESTS_SHAPES_SHAPE_FIXTURE_H

#include <doctest/doctest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/qzEvent.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzPen.h"
#include "shapes/CanvasObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeLibrary.h"
#include "support/bitmap_dump.h"
#include "support/paper.h"
#include "support/library_fixture.h"
#include "windows/qzFrame.h"

namespace shapetest {

// The calls the shapes and the canvas received, in order.
struct Log {
    // Shapes and the canvas write to the same Log through a pointer, so one list shows how their
    // calls interleave.
    std::vector<std::string> calls;
    void Add(const std::string& call) { calls.push_back(call); }
    // "a; b; c"
    std::string Joined() const
    {
        std::string out;
        // The separator depends on the text so far: "a" then "b" gives "a", then "a; b". An empty
        // first entry would leave the text empty, so the next one would follow without a
        // separator.
        for (const std::string& c : calls)
            out += (out.empty() ? "" : "; ") + c;
        return out;
    }
    // Tests call this after setting up a scene, so that the next Joined shows only what the step
    // under test caused.
    void Clear() { calls.clear(); }
};

// Both values go through as doubles, so ints such as key flags may be passed, but the format must
// use floating conversions like %g. %g drops trailing zeros and keeps six significant digits: 10
// and 2.5 with "(%g,%g)" give "(10,2.5)".
inline std::string Fmt(const char* format, double a, double b)
{
    char buffer[64];
    // The size argument cuts an overlong result at 63 characters and still terminates it, so the
    // conversion to std::string below has an end to find.
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// Records the handlers of one shape under a name, then runs the base behaviour.
#define SHAPETEST_RECORDING_HANDLERS(Base)                                                               \
    std::string name;                                                                                    \
    Log* log = nullptr;                                                                                  \
    Bool allowMove = TRUE;                                                                               \
    void Note(const std::string& call)                                                                   \
    {                                                                                                    \
        if (log)                                                                                         \
            log->Add(name + "." + call);                                                                 \
    }                                                                                                    \
    void OnLeftClick(float x, float y, int keys, int attachment) override                               \
    {                                                                                                    \
        Note("LeftClick" + Fmt("(%g,%g)", x, y) + Fmt("[%g,%g]", keys, attachment));                    \
        Base::OnLeftClick(x, y, keys, attachment);                                                       \
    }                                                                                                    \
    void OnRightClick(float x, float y, int keys, int attachment) override                              \
    {                                                                                                    \
        Note("RightClick" + Fmt("[%g,%g]", keys, attachment));                                           \
        Base::OnRightClick(x, y, keys, attachment);                                                      \
    }                                                                                                    \
    void OnBeginDragLeft(float x, float y, int keys, int attachment) override                           \
    {                                                                                                    \
        Note("BeginDragLeft" + Fmt("(%g,%g)", x, y));                                                    \
        Base::OnBeginDragLeft(x, y, keys, attachment);                                                   \
    }                                                                                                    \
    void OnDragLeft(Bool draw, float x, float y, int keys, int attachment) override                     \
    {                                                                                                    \
        Note(std::string("DragLeft") + (draw ? "+" : "-") + Fmt("(%g,%g)", x, y));                       \
        Base::OnDragLeft(draw, x, y, keys, attachment);                                                  \
    }                                                                                                    \
    void OnEndDragLeft(float x, float y, int keys, int attachment) override                             \
    {                                                                                                    \
        Note("EndDragLeft" + Fmt("(%g,%g)", x, y));                                                      \
        Base::OnEndDragLeft(x, y, keys, attachment);                                                     \
    }                                                                                                    \
    void OnBeginDragRight(float x, float y, int keys, int attachment) override                          \
    {                                                                                                    \
        Note("BeginDragRight" + Fmt("(%g,%g)", x, y));                                                   \
        Base::OnBeginDragRight(x, y, keys, attachment);                                                  \
    }                                                                                                    \
    void OnDragRight(Bool draw, float x, float y, int keys, int attachment) override                    \
    {                                                                                                    \
        Note(std::string("DragRight") + (draw ? "+" : "-") + Fmt("(%g,%g)", x, y));                      \
        Base::OnDragRight(draw, x, y, keys, attachment);                                                 \
    }                                                                                                    \
    void OnEndDragRight(float x, float y, int keys, int attachment) override                            \
    {                                                                                                    \
        Note("EndDragRight" + Fmt("(%g,%g)", x, y));                                                     \
        Base::OnEndDragRight(x, y, keys, attachment);                                                    \
    }                                                                                                    \
    Bool OnMovePre(float, float, float, float, Bool) override { return allowMove; }                      \
    void OnMovePost(float x, float y, float, float, Bool) override { Note("Moved" + Fmt("(%g,%g)", x, y)); } \
    void MakeControlPoints() override { Note("MakeControlPoints"); }                                     \
    void DeleteControlPoints() override { Note("DeleteControlPoints"); }                                 \
    void ResetControlPoints() override { Note("ResetControlPoints"); }                                   \
    void MakeMandatoryControlPoints() override { Note("MakeMandatoryControlPoints"); }                   \
    void OnDrawControlPoints() override                                                                 \
    {                                                                                                    \
        if (noteHandleDrawing)                                                                           \
            Note("OnDrawControlPoints");                                                                 \
    }                                                                                                    \
    bool noteHandleDrawing = false;                                                                      \
    int draws = 0;

// A box of its own size that draws a rectangle with its pen and brush.
class Box : public CanvasObject
{
public:
    // Width and height are set before the body runs, so GetOwnSize already answers correctly when
    // the region is sized at the end of the constructor.
    Box(const char* boxName, float w, float h, Log* boxLog = nullptr) : width(w), height(h)
    {
        name = boxName;
        log = boxLog;
        // The client data points into this object's own name, so the name has to be set first. The
        // pointer holds only while the box lives and its name isn't reassigned; NameOf reads it
        // back.
        SetClientData((void*)name.c_str());
        SizeDefaultRegion();
    }
    // Adds the name, log and counters used by the constructor above. The click and drag handlers
    // pass on to the base class, but the move and control point handlers don't: OnMovePre just
    // answers allowMove, and the control point calls leave nothing but a note, so no handles are
    // made here. Handle drawing is noted only when noteHandleDrawing is set.
    SHAPETEST_RECORDING_HANDLERS(CanvasObject)
    void GetOwnSize(float* w, float* h) override
    {
        *w = width;
        *h = height;
    }
    void SetSize(float w, float h, Bool = TRUE) override
    {
        // Comes before the fields change, so a call to GetOwnSize from here still reports the old
        // size beside the new one passed in.
        SetAttachmentSize(w, h);
        width = w;
        height = h;
        // Has to follow the assignments, because the default region is fitted to the shape's
        // current size; earlier it would keep the old one.
        SizeDefaultRegion();
    }
    void OnDraw() override
    {
        // Counted before the context is checked, so a draw request is seen even when the box has
        // nothing to draw on.
        ++draws;
        if (!dc)
            return;
        dc->SetPen(pen);
        dc->SetBrush(brush);
        // The position is the centre, while the rectangle wants its top left corner: a 60 x 80 box
        // at (100,100) is drawn from (70,60).
        dc->DrawRectangle(xpos - width / 2, ypos - height / 2, width, height);
    }
    // The copy takes the name and size only. Its log is null, so it records nothing until a test
    // gives it one, and its client data points to its own copy of the name. The caller receives a
    // new object.
    CanvasObject* Clone() override { return new Box(name.c_str(), width, height); }

    float width, height;
};

// A straight line between two points, hit within 3 units of the segment; counts its re-routings.
class Segment : public LineObject
{
public:
    Segment(const char* lineName, float ax, float ay, float bx, float by, Log* lineLog = nullptr)
        : x1(ax), y1(ay), x2(bx), y2(by)
    {
        name = lineName;
        log = lineLog;
        SetClientData((void*)name.c_str());
        // The shape's position is the midpoint of the segment: (0,0) to (10,20) gives (5,10). The
        // end points stay absolute, so setting the position later doesn't move the drawn line.
        SetX((ax + bx) / 2);
        SetY((ay + by) / 2);
    }
    SHAPETEST_RECORDING_HANDLERS(LineObject)
    void GetOwnSize(float* w, float* h) override
    {
        *w = std::fabs(x2 - x1);
        *h = std::fabs(y2 - y1);
    }
    Bool HitTest(float x, float y, int* attachment, float* distance) override
    {
        const float dx = x2 - x1, dy = y2 - y1;
        const float lengthSquared = dx * dx + dy * dy;
        // Projects the point on the line as a fraction of its length. From (0,0) to (10,0), the
        // point (4,2) gives 40 / 100 = 0.4. When both ends coincide the length is zero, and t = 0
        // avoids the division and measures from that single point.
        float t = lengthSquared > 0 ? ((x - x1) * dx + (y - y1) * dy) / lengthSquared : 0;
        // Clamping keeps the nearest point on the segment itself. On the same line, (12,0) gives t
        // = 1.2, cut to 1, so its distance is 2 from the end point and it still hits.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const float d = std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
        // A distance of exactly 3 still counts as a hit. On a miss the output arguments are left
        // untouched, so callers may read them only after TRUE.
        if (d > 3)
            return FALSE;
        *attachment = 0;
        *distance = d;
        return TRUE;
    }
    // The margin of 3 equals the tolerance in HitTest, so the box holds every point that HitTest
    // accepts; change both together. A flat line from (0,0) to (10,0) gets a box from (-3,-3) to
    // (13,3) instead of one without height.
    Bool GetHitBox(float* left, float* top, float* right, float* bottom) override
    {
        *left = std::fmin(x1, x2) - 3;
        *right = std::fmax(x1, x2) + 3;
        *top = std::fmin(y1, y2) - 3;
        *bottom = std::fmax(y1, y2) + 3;
        return TRUE;
    }
    // Replaces the base behaviour, so the end points stay where the test put them. The counter
    // works without a log, whereas Note does nothing when the log is null.
    void OnMoveLink(Bool) override
    {
        ++reroutes;
        Note("OnMoveLink");
    }
    void OnDraw() override
    {
        ++draws;
        if (dc) {
            dc->SetPen(pen);
            dc->DrawLine(x1, y1, x2, y2);
        }
    }
    CanvasObject* Clone() override { return new Segment(name.c_str(), x1, y1, x2, y2); }

    float x1, y1, x2, y2;
    int reroutes = 0;
};

// A composite and a division of a given size; the parts are added with Adopt.
template <class Base> class Group : public Base
{
public:
    Group(const char* groupName, float w, float h, Log* groupLog = nullptr) : width(w), height(h)
    {
        name = groupName;
        log = groupLog;
        // The base class depends on the template parameter, so its members are found only through
        // this->; a plain call wouldn't compile.
        this->SetClientData((void*)name.c_str());
    }
    // The parts are the test's own: the composite does not delete them.
    ~Group() override
    {
        // This body runs before the base destructor. Each part loses its parent while the list can
        // still be walked; once the list is cleared, the base destructor finds no parts to delete.
        for (qzNode* node = this->GetChildren().First(); node; node = node->Next())
            ((CanvasObject*)node->Data())->SetParent(nullptr);
        this->GetChildren().Clear();
    }
    SHAPETEST_RECORDING_HANDLERS(Base)
    void GetOwnSize(float* w, float* h) override
    {
        *w = width;
        *h = height;
    }
    // Inside the template, Group means the same instantiation, so a Division clones to a Division.
    // The copy has the name and size but no parts and no log.
    CanvasObject* Clone() override { return new Group(name.c_str(), width, height); }
    // Makes the shape a part of this one, centred at (x, y).
    void Adopt(CanvasObject* child, float x = 0, float y = 0)
    {
        // The order of Adopt calls fixes the order of the parts, which region names count from
        // zero: the second part adopted gets "1.0". The group keeps the size given to its
        // constructor whatever is added.
        this->GetChildren().Append(child);
        child->SetParent(this);
        child->SetX(x);
        child->SetY(y);
    }

    float width, height;
};
using Composite = Group<CompositeObject>;
using Division = Group<DivisionObject>;

// A line through the given points.
inline void SetPoints(LineObject& line, std::initializer_list<std::pair<float, float>> points)
{
    // Starts the line with a list of no points, so that it ends up with exactly those appended
    // below.
    line.MakeLineControlPoints(0);
    for (const auto& p : points)
        line.GetLineControlPoints()->Append(new qzPoint(p.first, p.second));
    // Called once, after the last point is in, since the bounds depend on all of them.
    line.BoundsChanged();
}

// "(x1,y1) (x2,y2) ..."
inline std::string PointsOf(LineObject& line)
{
    std::string out;
    // The line must already have a point list, for example from SetPoints, because the result is
    // used unchecked. Points (0,0) and (10,5) come out as "(0,0) (10,5)"; an empty list gives an
    // empty string.
    for (qzNode* node = line.GetLineControlPoints()->First(); node; node = node->Next()) {
        const qzPoint* p = (const qzPoint*)node->Data();
        out += (out.empty() ? "" : " ") + Fmt("(%g,%g)", p->x, p->y);
    }
    return out;
}

// The name a test shape was made with (its client data).
inline std::string NameOf(CanvasObject* shape)
{
    // Works only for shapes whose client data is a C string, as the constructors of the test
    // shapes set it. A null shape gives "none", so a failed lookup can be compared like any other
    // answer.
    return shape ? (const char*)shape->GetClientData() : "none";
}

// A shape canvas that records its background handlers and its redraws.
class RecordingCanvas : public ObjectCanvas
{
public:
    // The log is borrowed and, unlike in the shapes, used without a null check, so it must be
    // given and must outlive the canvas.
    RecordingCanvas(qzWindow* parent, Log* canvasLog) : ObjectCanvas(parent, 0, 0, 400, 300), log(canvasLog) {}
    // The background handlers only record and don't call ObjectCanvas, so an entry starting with
    // "canvas." means that the event reached the canvas itself and not a shape.
    void OnLeftClick(float, float, int) override { log->Add("canvas.LeftClick"); }
    void OnRightClick(float, float, int) override { log->Add("canvas.RightClick"); }
    void OnBeginDragLeft(float x, float y, int) override { log->Add("canvas.BeginDragLeft" + Fmt("(%g,%g)", x, y)); }
    void OnDragLeft(Bool draw, float x, float y, int) override
    {
        // The draw flag becomes a sign: TRUE at (10,20) is recorded as "canvas.DragLeft+(10,20)",
        // FALSE with a minus. The right drag below uses the same sign but leaves out the
        // coordinates.
        log->Add(std::string("canvas.DragLeft") + (draw ? "+" : "-") + Fmt("(%g,%g)", x, y));
    }
    void OnEndDragLeft(float x, float y, int) override { log->Add("canvas.EndDragLeft" + Fmt("(%g,%g)", x, y)); }
    void OnBeginDragRight(float, float, int) override { log->Add("canvas.BeginDragRight"); }
    void OnDragRight(Bool draw, float, float, int) override
    {
        log->Add(std::string("canvas.DragRight") + (draw ? "+" : "-"));
    }
    void OnEndDragRight(float, float, int) override { log->Add("canvas.EndDragRight"); }
    void Redraw() override
    {
        // Recorded before the base redraws, so this entry precedes anything the shapes log while
        // being drawn.
        log->Add("canvas.Redraw");
        ObjectCanvas::Redraw();
    }
    void SetQuickEditMode(Bool flag) { quickEditMode = flag; }
    // Shapes added from now on draw on the given context (a memory bitmap the test reads) instead
    // of the window's, or on none.
    void DrawOn(qzCanvasDC* otherDC)
    {
        drawingDC = otherDC;
        // A separate flag is needed because null is a valid choice of context: it tells "draw on
        // nothing" apart from "not redirected".
        redirected = true;
    }
    // Gives the window's context until DrawOn is called, then whatever DrawOn was given, null
    // included; the test shapes skip their drawing when they have no context.
    qzCanvasDC* GetDC() override { return redirected ? drawingDC : ObjectCanvas::GetDC(); }

    Log* log;
    qzCanvasDC* drawingDC = nullptr;
    bool redirected = false;
};

// The libraries up, the stock objects made, a canvas on a hidden frame.
struct ShapeRun : morvatest::LibraryRun {
    Log log;
    qzFrame* frame = nullptr;
    RecordingCanvas* canvas = nullptr;
    ShapeRun() : LibraryRun(SW_HIDE)
    {
        // Runs once the base class has started the library and before any shape exists, so stock
        // objects such as NormalFont are there when a test builds its shapes.
        InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
        frame = new qzFrame(nullptr, "shapes", 20, 20, 420, 340);
        canvas = new RecordingCanvas(frame, &log);
    }
    ~ShapeRun()
    {
        // Only the frame is deleted here, as the canvas was made as its child. It goes before the
        // stock objects are cleaned up, and the log, being a member, outlives this body. Shapes
        // that a test declares after the run are destroyed before any of this.
        delete frame;
        CleanUpObjectGraphics();
    }
    // Adds the shape to the canvas and shows it.
    template <class S> S* Place(S* shape, float x, float y)
    {
        // The position is set before the shape joins the canvas and is shown, so it never appears
        // at its old place. The canvas's context counts at the moment of adding, so call DrawOn
        // first. The shape isn't owned here; tests pass local objects.
        shape->SetX(x);
        shape->SetY(y);
        shape->AddToCanvas(canvas);
        shape->Show(TRUE);
        return shape;
    }
};

// Sends one mouse event to the canvas: the type and whether buttons are held.
inline void Mouse(ObjectCanvas* canvas, int type, float x, float y, bool left = false, bool right = false,
                  int keys = 0)
{
    qzMouseEvent event(type);
    event.x = x;
    event.y = y;
    // The button state is given apart from the event type: a press or a motion in a drag reports
    // its button as held, a release reports neither.
    event.leftButtonDown = left;
    event.rightButtonDown = right;
    // The keys are a bit mask, so KEY_SHIFT | KEY_CTRL sets both flags; other bits are ignored.
    event.shiftDown = (keys & KEY_SHIFT) != 0;
    event.controlDown = (keys & KEY_CTRL) != 0;
    // The event is handed straight to the canvas without a message queue, so its handlers have run
    // when this returns and the log can be checked at once.
    canvas->OnEvent(&event);
}

using morvatest::Extent;
using morvatest::ExtentOfNot;
using morvatest::Paper;

// The canvas drawing on a white 400 x 300 memory bitmap.
struct PaperRun : ShapeRun {
    // Members are built after the base class, so the library is already running when the bitmap is
    // made. It matches the canvas size, so canvas coordinates can be used as pixel coordinates.
    Paper paper{400, 300};
    // Redirecting in the constructor comes before any test can place a shape, so each shape placed
    // gets the bitmap's context.
    PaperRun() { canvas->DrawOn(&paper.dc); }
    // What a redraw of every shape on white paper shows.
    morvatest::Pixels Fresh()
    {
        // Set back to plain copying first, because another function left over from a drag would
        // mix the new drawing with the old pixels.
        paper.dc.SetLogicalFunction(qzCOPY);
        paper.dc.Clear();
        // The qualified call skips RecordingCanvas::Redraw, so taking this reference picture adds
        // no "canvas.Redraw" to the log under test.
        canvas->ObjectCanvas::Redraw();
        return paper.Read();
    }
};

// A press at one point, a motion to another and a release there, with the left or the right
// button and the keys throughout. The motion passes through the middle, so the drag has begun
// before it reaches the end.
inline void Drag(ObjectCanvas* canvas, float fromX, float fromY, float toX, float toY, bool right = false,
                 int keys = 0)
{
    Mouse(canvas, right ? qzEVENT_TYPE_RIGHT_DOWN : qzEVENT_TYPE_LEFT_DOWN, fromX, fromY, !right, right, keys);
    // From (0,0) to (100,50) this sends a press at (0,0), motions to (50,25) and (100,50), and a
    // release at (100,50). Exactly one button is held until the release.
    Mouse(canvas, qzEVENT_TYPE_MOTION, (fromX + toX) / 2, (fromY + toY) / 2, !right, right, keys);
    Mouse(canvas, qzEVENT_TYPE_MOTION, toX, toY, !right, right, keys);
    Mouse(canvas, right ? qzEVENT_TYPE_RIGHT_UP : qzEVENT_TYPE_LEFT_UP, toX, toY, false, false, keys);
}

// Packed like the other pixel values the tests compare, where pure red is 0xFF0000.
const unsigned kWhite = 0xFFFFFF, kBlack = 0x000000;

inline void CheckExtent(const Extent& e, int x1, int y1, int x2, int y2)
{
    // CHECK goes on after a failure, so one run reports every side that is off.
    CHECK(e.x1 == x1);
    CHECK(e.y1 == y1);
    CHECK(e.x2 == x2);
    CHECK(e.y2 == y2);
}

}  // namespace shapetest

#endif

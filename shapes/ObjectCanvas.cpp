#include "shapes/ObjectCanvas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/qzEvent.h"
#include "foundation/qzFloatMath.h"
#include "graphics/qzPoint.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ArrowHead.h"
#include "shapes/CanvasObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/DrawnObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "shapes/RectangleObject.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(ObjectCanvas, qzCanvas)

ObjectCanvas::ObjectCanvas(qzWindow* parent, int x, int y, int width, int height, long style)
    : qzCanvas(parent, x, y, width, height, style, "canvas"), quickEditMode(FALSE), snapToGrid(TRUE),
      gridSpacing(5.0f), dragTolerance(3), shapes(new qzList), dragState(DRAG_IDLE), lastDragX(0), lastDragY(0),
      pressX(0), pressY(0), checkTolerance(TRUE), draggedShape(nullptr), draggedAttachment(0),
      listedCount(0), filings(0), drawnFiling(0), spatialIndex(TRUE)
{
}

static void ForgetCanvas(CanvasObject* shape, ObjectCanvas* canvas)
{
    if (shape->GetCanvas() == canvas) {
        shape->ClearCanvas();
        shape->SetDC(nullptr);
    }
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        ForgetCanvas((CanvasObject*)node->Data(), canvas);
}

ObjectCanvas::~ObjectCanvas()
{
    // Shapes outlive their canvas (a diagram keeps its shapes when its window closes): they must
    // not reach back into this canvas or its device context once both are gone.
    qzList* list = shapes;
    shapes = nullptr;
    ClearListings(list);
    for (qzNode* node = list->First(); node; node = node->Next())
        ForgetCanvas((CanvasObject*)node->Data(), this);
    delete list;
}

void ObjectCanvas::OnPaint()
{
    if (GetDC())
        GetDC()->Clear();
    Redraw();
}

void ObjectCanvas::Clear()
{
    qzCanvas::Clear();
}

void ObjectCanvas::OnLeftClick(float, float, int) {}
void ObjectCanvas::OnRightClick(float, float, int) {}
void ObjectCanvas::OnDragLeft(Bool, float, float, int) {}
void ObjectCanvas::OnBeginDragLeft(float, float, int) {}
void ObjectCanvas::OnEndDragLeft(float, float, int) {}
void ObjectCanvas::OnDragRight(Bool, float, float, int) {}
void ObjectCanvas::OnBeginDragRight(float, float, int) {}
void ObjectCanvas::OnEndDragRight(float, float, int) {}

// ---------------------------------------------------------------------------------------------
// The shape list

namespace {

// Text, arrowheads and labels may reach this far past a shape's box.
const float visibleMargin = 100.0f;

// Setting a clip and taking it away costs about as much as filling this many pixels.
const float clipCost = 1500.0f;

// How far, in logical units, what a context draws may stray from the coordinates it is given,
// beyond what the pen and the truncation of coordinates explain: nothing where logical units are
// device pixels (scale 1, whole origins); otherwise a unit for the truncation and three device
// pixels for the mapping's rounding. Unknown (negative) when the context has no usable scale.
float Slack(qzDC* dc)
{
    const float scaleX = dc->logicalScaleX * dc->userScaleX, scaleY = dc->logicalScaleY * dc->userScaleY;
    if (scaleX == 1 && scaleY == 1)
        return 0;
    const float scale = std::fmin(std::fabs(scaleX), std::fabs(scaleY));
    if (!(scale > 1e-3f && scale < 1e3f))
        return -1;
    return 2 + 3 / scale;
}

// The box of a line's points and arrowheads, and of its labels where asked.
void AddLineBox(LineObject* line, DrawnBox& box, bool labels = true);
void AddOwnBox(CanvasObject* shape, DrawnBox& box);

// The shapes whose drawing is known, by their class (the application's shapes answer with the
// library class they draw as): a plain rectangle draws its body and its shadow, each from the
// truncated corners, and the text of its first region clipped to the body rounded outward; a
// plain line only a stroke of its solid pen through its floored points.
enum { NOT_PLAIN = 0, PLAIN_RECTANGLE = 1, PLAIN_LINE = 2 };

// The kind of plain shape, for a shape drawn with its own pen and without handles or parts.
int PlainKind(CanvasObject* shape)
{
    if (!shape->GetPen() || shape->GetChildren().Number() > 0 || shape->GetControlPoints().Number() > 0)
        return NOT_PLAIN;
    const qzClassRecord* kind = shape->GetClassInfo();
    if (kind == QZ_CLASSINFO(RectangleObject))
        return PLAIN_RECTANGLE;
    if (kind == QZ_CLASSINFO(LineObject) && ((LineObject*)shape)->DrawsOnlyStroke())
        return PLAIN_LINE;
    return NOT_PLAIN;
}

// A box holding every pixel a plain shape draws (the cells from the floor of its left and top
// edges up to, not including, the ceiling of its right and bottom ones: a body drawn from
// truncated corners stops a pixel short of the far ones, and text is clipped to the box rounded
// outward): a pen wider than a pixel reaches out by its width, and a line's caps a pixel past its
// floored ends. False with an unknown slack.
bool DrawnWithin(CanvasObject* shape, int plain, float slack, float box[4])
{
    if (slack < 0 || plain == NOT_PLAIN)
        return false;
    const float width = (float)shape->GetPen()->GetWidth();
    float grow = slack + (width > 1 ? width : 0);
    DrawnBox drawn;
    if (plain == PLAIN_LINE) {
        grow += 1 + width;
        AddLineBox((LineObject*)shape, drawn, false);
    } else {
        AddOwnBox(shape, drawn);
    }
    if (drawn.empty)
        return false;
    box[0] = drawn.left - grow;
    box[1] = drawn.top - grow;
    box[2] = drawn.right + grow;
    box[3] = drawn.bottom + grow;
    return true;
}

// The box in which a plain rectangle's drawing sets every pixel whatever lay beneath (drawn in
// copy mode): its body, from the truncated corners to a pixel short of the far ones, when its
// corners are square and its brush solid; a pixel less on each side where the outline is not a
// plain one-pixel line (no pen leaves one more pixel short, dashes leave gaps), and the pen's
// band less where it is wider. False for any other shape.
bool PaintsOver(CanvasObject* shape, int plain, float slack, float box[4])
{
    qzBrush* brush = shape->GetBrush();
    if (slack < 0 || plain != PLAIN_RECTANGLE || !brush || brush->GetStyle() != qzSOLID || !shape->IsShown() ||
        ((RectangleObject*)shape)->GetCornerRadius() != 0)
        return false;
    float width, height;
    shape->GetOwnSize(&width, &height);
    qzPen* pen = shape->GetPen();
    const int penWidth = pen->GetWidth();
    const bool plainOutline = penWidth == 1 && pen->GetStyle() == qzSOLID;
    const float shrink = slack + (plainOutline ? 0 : 1) + (penWidth > 1 ? (float)penWidth : 0);
    box[0] = shape->GetX() - width / 2 + shrink;
    box[1] = shape->GetY() - height / 2 + shrink;
    box[2] = shape->GetX() + width / 2 - shrink;
    box[3] = shape->GetY() + height / 2 - shrink;
    return box[0] < box[2] && box[1] < box[3];
}

// Whether a shape may show in the area (left, top, right, bottom): the box of what it draws
// where that is known (given), else its box, or a line's points' box, widened by a margin for
// text, arrowheads and labels that reach past it.
bool MayShow(CanvasObject* shape, const float area[4], const float* drawnBox)
{
    float left, top, right, bottom, margin = visibleMargin;
    if (drawnBox) {
        left = drawnBox[0], top = drawnBox[1], right = drawnBox[2], bottom = drawnBox[3];
        margin = 0;
    } else if (shape->IsKindOf(QZ_CLASSINFO(LineObject))) {
        if (!((LineObject*)shape)->GetPointsBox(&left, &top, &right, &bottom))
            return true;
    } else {
        float width, height;
        shape->GetBoundingBoxMax(&width, &height);
        left = shape->GetX() - width / 2;
        right = shape->GetX() + width / 2;
        top = shape->GetY() - height / 2;
        bottom = shape->GetY() + height / 2;
    }
    return right + margin >= area[0] && left - margin <= area[2] && bottom + margin >= area[1] &&
           top - margin <= area[3];
}

// Which parts of an area are painted over, in cells of about a device pixel: a row of bits per
// row of cells.
class Coverage
{
public:
    // The rows of bits are kept in the room given.
    explicit Coverage(std::vector<uint64_t>& room) : bits(room) {}
    // False when the area is too large or empty to be followed.
    bool Start(const float area[4], float side)
    {
        left = area[0], top = area[1], cell = side;
        const float columnCount = qzCeilOf((area[2] - left) / cell), rowCount = qzCeilOf((area[3] - top) / cell);
        if (!(columnCount >= 1 && rowCount >= 1 && columnCount * rowCount <= 16e6f))
            return false;
        columns = (long)columnCount;
        rows = (long)rowCount;
        words = (columns + 63) / 64;
        bits.assign((size_t)(words * rows), 0);
        return true;
    }
    // Marks the cells lying wholly inside the box.
    void Paint(const float box[4])
    {
        Span span;
        if (!Cells(box, true, &span))
            return;
        // A column of words at a time: a box is a few words wide, and filling each row's middle
        // words was turned into a call of the run-time library's memset per row.
        for (long w = span.firstWord; w <= span.lastWord; w++) {
            uint64_t mask = ~0ull;
            if (w == span.firstWord)
                mask &= span.firstMask;
            if (w == span.lastWord)
                mask &= span.lastMask;
            uint64_t* word = &bits[(size_t)(span.firstRow * words + w)];
            for (long r = span.firstRow; r <= span.lastRow; r++, word += words)
                *word |= mask;
        }
    }
    // Whether every cell of the area that the box reaches into is marked.
    bool Covers(const float box[4]) const
    {
        Span span;
        if (!Cells(box, false, &span))
            return true;
        for (long r = span.firstRow; r <= span.lastRow; r++) {
            const uint64_t* row = &bits[(size_t)(r * words)];
            if (span.firstWord == span.lastWord) {
                const uint64_t mask = span.firstMask & span.lastMask;
                if ((row[span.firstWord] & mask) != mask)
                    return false;
                continue;
            }
            if ((row[span.firstWord] & span.firstMask) != span.firstMask ||
                (row[span.lastWord] & span.lastMask) != span.lastMask)
                return false;
            for (long w = span.firstWord + 1; w < span.lastWord; w++)
                if (row[w] != ~0ull)
                    return false;
        }
        return true;
    }

    // The bounds of the cells of the area that the box reaches into and that are not marked;
    // false when there are none.
    bool Unmarked(const float box[4], float bounds[4]) const
    {
        Span span;
        if (!Cells(box, false, &span))
            return false;
        long firstRow = -1, lastRow = -1, firstColumn = columns, lastColumn = -1;
        for (long r = span.firstRow; r <= span.lastRow; r++) {
            const uint64_t* row = &bits[(size_t)(r * words)];
            for (long w = span.firstWord; w <= span.lastWord; w++) {
                uint64_t open = ~row[w];
                if (w == span.firstWord)
                    open &= span.firstMask;
                if (w == span.lastWord)
                    open &= span.lastMask;
                if (!open)
                    continue;
                firstColumn = std::min(firstColumn, w * 64 + __builtin_ctzll(open));
                lastColumn = std::max(lastColumn, w * 64 + 63 - __builtin_clzll(open));
                if (firstRow < 0)
                    firstRow = r;
                lastRow = r;
            }
        }
        if (firstRow < 0)
            return false;
        bounds[0] = left + (float)firstColumn * cell;
        bounds[1] = top + (float)firstRow * cell;
        bounds[2] = left + (float)(lastColumn + 1) * cell;
        bounds[3] = top + (float)(lastRow + 1) * cell;
        return true;
    }

private:
    // Rows, and the words of a row with the bits of the first and last word, of a run of cells.
    struct Span {
        long firstRow, lastRow, firstWord, lastWord;
        uint64_t firstMask, lastMask;
    };
    // The cells, clipped to the area, lying inside the box (inner) or meeting it short of its
    // right and bottom edges; false for none.
    bool Cells(const float box[4], bool inner, Span* span) const
    {
        float x0 = (box[0] - left) / cell, y0 = (box[1] - top) / cell;
        float x1 = (box[2] - left) / cell, y1 = (box[3] - top) / cell;
        if (inner) {
            x0 = qzCeilOf(x0), y0 = qzCeilOf(y0);
            x1 = qzFloorOf(x1) - 1, y1 = qzFloorOf(y1) - 1;
        } else {
            x0 = qzFloorOf(x0), y0 = qzFloorOf(y0);
            x1 = qzCeilOf(x1) - 1, y1 = qzCeilOf(y1) - 1;
        }
        x0 = qzMaxOf(x0, 0), y0 = qzMaxOf(y0, 0);
        x1 = qzMinOf(x1, (float)(columns - 1)), y1 = qzMinOf(y1, (float)(rows - 1));
        if (!(x0 <= x1 && y0 <= y1))
            return false;
        const long c0 = (long)x0, c1 = (long)x1;
        span->firstRow = (long)y0;
        span->lastRow = (long)y1;
        span->firstWord = c0 / 64;
        span->lastWord = c1 / 64;
        span->firstMask = ~0ull << (c0 % 64);
        span->lastMask = ~0ull >> (63 - c1 % 64);
        return true;
    }

    float left = 0, top = 0, cell = 1;
    long columns = 0, rows = 0, words = 0;
    std::vector<uint64_t>& bits;
};

}  // namespace

void ObjectCanvas::Redraw()
{
    qzCanvasDC* canvasDC = GetDC();
    if (canvasDC)
        canvasDC->BeginDrawing();
    if (shapes) {
        // A redraw costs what shows, not what the canvas holds: shapes wholly outside the area
        // their context reaches (the window's visible part, scrolled and scaled) are skipped, and
        // so are plain shapes whose every pixel later shapes paint over. The canvas's own context
        // gives the area; the grid gives the shapes that may show in it.
        float area[4];
        RedrawRoom ownRoom;
        const bool nested = redrawing;
        RedrawRoom& room = nested ? ownRoom : redrawRoom;
        redrawing = true;
        std::vector<CanvasObject*>& drawn = room.drawn;
        const unsigned filed = filings;
        const bool canvasArea = canvasDC && canvasDC->GetVisibleArea(&area[0], &area[1], &area[2], &area[3]);
        // A redraw that follows a change of most shapes (a layout moved them all) reads the list
        // instead of filing them first: filing every shape costs more than the look this redraw
        // takes at each shape's box anyway. The next search files them, or the next redraw that
        // follows no such change (a scroll's, which the grid spares most shapes).
        const bool readList = canvasArea && MostChanged() && 2 * changesSinceRedraw >= listedCount;
        if (canvasArea && !readList)
            ShapesInArea(area[0] - visibleMargin, area[1] - visibleMargin, area[2] + visibleMargin,
                         area[3] + visibleMargin, drawn);
        else {
            drawn.clear();
            for (qzNode* node = shapes->First(); node; node = node->Next())
                drawn.push_back((CanvasObject*)node->Data());
        }
        // The shapes filed just now, as the search began, stand where they were filed.
        const unsigned previousFiling = drawnFiling;
        if (filings != filed)
            drawnFiling = filings;
        // Those that may show: each shape's own context gives the area.
        // Every entry's flags are set below before they are read.
        using Seen = RedrawSeen;
        std::vector<Seen>& seen = room.seen;
        seen.resize(drawn.size());
        qzDC* areaDC = nullptr;
        bool areaKnown = false;
        float shapeArea[4], slack = -1;
        for (size_t i = 0; i < drawn.size(); i++) {
            CanvasObject::PrefetchAhead(drawn.data(), drawn.size(), i);
            CanvasObject* shape = drawn[i];
            Seen& shape_ = seen[i];
            shape_.shows = shape_.within = shape_.clipped = false;
            shape_.passes = true;
            shape_.plain = NOT_PLAIN;
            if (shape->GetParent())
                continue;
            if (shape->GetDC() != areaDC || !areaDC) {
                areaDC = shape->GetDC();
                areaKnown =
                    areaDC && areaDC->GetVisibleArea(&shapeArea[0], &shapeArea[1], &shapeArea[2], &shapeArea[3]);
                slack = areaKnown ? Slack(areaDC) : -1;
            }
            shape_.plain = PlainKind(shape);
            shape_.within = DrawnWithin(shape, shape_.plain, slack, shape_.box);
            shape_.shows = !areaKnown || MayShow(shape, shapeArea, shape_.within ? shape_.box : nullptr);
        }
        // Nor does a shape whose every pixel a shape drawn after it on the canvas's context paints
        // over: looking from the last shape back, the area painted over so far is followed.
        slack = canvasArea ? Slack(canvasDC) : -1;
        // The area followed is grown by the slack, as the visible area is rounded to logical units.
        Coverage covered(room.covered);
        const float grown[4] = {area[0] - slack, area[1] - slack, area[2] + slack, area[3] + slack};
        if (slack >= 0 && (canvasDC->GetLogicalFunction() == qzCOPY || canvasDC->GetLogicalFunction() < 0) &&
            covered.Start(grown, slack > 0 ? (slack - 2) / 3 : 1)) {
            // A plain rectangle partly painted over is drawn clipped to the bounds of its pixels
            // that show, where logical units are device pixels and no clip is set, when that
            // spares more pixels than the clip costs: the pixels drawn are the same, and those
            // left out are painted over later.
            const bool clips = slack == 0 && !canvasDC->clipping;
            float box[4];
            for (size_t i = drawn.size(); i-- > 0;) {
                CanvasObject::PrefetchAhead(drawn.data(), drawn.size(), i, -1);
                CanvasObject* shape = drawn[i];
                Seen& shape_ = seen[i];
                if (!shape_.shows || shape->GetDC() != canvasDC)
                    continue;
                if (shape_.within && covered.Covers(shape_.box)) {
                    shape_.shows = false;
                    continue;
                }
                if (clips && shape_.within && shape_.plain == PLAIN_RECTANGLE &&
                    covered.Unmarked(shape_.box, shape_.clip)) {
                    const float spared = (shape_.box[2] - shape_.box[0]) * (shape_.box[3] - shape_.box[1]) -
                                         (shape_.clip[2] - shape_.clip[0]) * (shape_.clip[3] - shape_.clip[1]);
                    shape_.clipped = spared >= clipCost;
                }
                if (PaintsOver(shape, shape_.plain, slack, box))
                    covered.Paint(box);
            }
        }
        // Of a run of plain rectangles passed over one after another, only those that select a
        // tool (pen, brush, font, text colour or mode) that no later one of the run selects need
        // select theirs, and those whose text is still to be placed: the context is left as the
        // run's drawing leaves it, and the regions of the others are not read.
        {
            enum { PEN = 1, BRUSH = 2, FONT = 4, TEXT = 8, EVERY = 15 };
            int open = EVERY;
            for (size_t i = drawn.size(); i-- > 0;) {
                Seen& shape_ = seen[i];
                CanvasObject* shape = drawn[i];
                if (shape_.shows || !shape_.within || shape_.plain != PLAIN_RECTANGLE || !shape->IsShown() ||
                    !canvasDC || shape->GetDC() != canvasDC) {
                    open = EVERY;
                    continue;
                }
                const bool text = shape->GetRegions().Number() > 0;
                int selects = PEN | (shape->GetBrush() ? BRUSH : 0);
                if (text && (open & (FONT | TEXT))) {
                    selects |= TEXT;
                    if (((ObjectRegion*)shape->GetRegions().First()->Data())->GetFont())
                        selects |= FONT;
                }
                shape_.passes = (selects & open) != 0 || (text && !shape->GetTextFormatted());
                open &= ~selects;
            }
        }
        // The wait cursor shows only once the redraw has lasted long enough to be seen: asking
        // where the pointer is costs a round trip to the window system, as much as drawing
        // hundreds of shapes.
        const auto start = std::chrono::steady_clock::now();
        bool waiting = false;
        qzCursor* previous = nullptr;
        size_t visited = 0;
        for (size_t i = 0; i < drawn.size(); i++) {
            CanvasObject::PrefetchAhead(drawn.data(), drawn.size(), i);
            if (!waiting && ++visited % 64 == 0 &&
                std::chrono::steady_clock::now() - start > std::chrono::milliseconds(100)) {
                previous = SetCursor(StockWaitCursor);
                waiting = true;
            }
            // A plain shape passed over leaves the DC as its drawing would for those that follow.
            if (seen[i].shows && seen[i].clipped) {
                const float* clip = seen[i].clip;
                canvasDC->SetClippingRegion(clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
                drawn[i]->Draw();
                canvasDC->DestroyClippingRegion();
            } else if (seen[i].shows) {
                drawn[i]->Draw();
            } else if (seen[i].within && seen[i].plain == PLAIN_RECTANGLE) {
                if (seen[i].passes)
                    ((RectangleObject*)drawn[i])->PassOver();
            } else if (seen[i].within) {
                ((LineObject*)drawn[i])->PassOver();
            }
        }
        if (waiting)
            SetCursor(previous);
        drawnFiling = previousFiling;
        redrawing = nested;
        // What changed as the shapes drew is not a change this redraw follows.
        changesSinceRedraw = 0;
    }
    if (canvasDC)
        canvasDC->EndDrawing();
}

void ObjectCanvas::RedrawArea(const DrawnBox& area)
{
    if (!shapes || area.empty)
        return;
    qzCanvasDC* canvasDC = GetDC();
    if (canvasDC)
        canvasDC->BeginDrawing();
    std::vector<DrawnBox> wiped{area};
    for (qzNode* node = shapes->First(); node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        if (shape->GetParent())
            continue;
        DrawnBox drawn;
        AddDrawnBox(shape, drawn);
        if (drawn.empty)
            continue;
        for (const DrawnBox& box : wiped)
            if (drawn.Meets(box)) {
                shape->Draw();
                wiped.push_back(drawn);
                break;
            }
    }
    if (canvasDC)
        canvasDC->EndDrawing();
}

namespace {

// The grid's cells are squares of this side; a shape reaching into more than maxCells of them is
// tried at every point instead.
const float cellSide = 64.0f;
const long long maxCells = 256;

long long CellKey(long long column, long long row) { return (column << 32) ^ (row & 0xffffffffLL); }

// The cell of a coordinate; false far out (or not a number), where the grid does not reach.
bool CellOf(float v, long long* cell)
{
    const float c = qzFloorOf(v / cellSide);
    if (!(c > -1e9f && c < 1e9f))
        return false;
    *cell = (long long)c;
    return true;
}

}  // namespace

void ObjectCanvas::Link(CanvasObject* shape, qzNode* before)
{
    qzNode* node = before ? shapes->Insert(before, shape) : shapes->Append(shape);
    qzNode* previous = node->Previous();
    qzNode* next = node->Next();
    const Listing* low = previous ? ListingOf((CanvasObject*)previous->Data()) : nullptr;
    const Listing* high = next ? ListingOf((CanvasObject*)next->Data()) : nullptr;
    double order = 0;
    if (low && high)
        order = low->order + (high->order - low->order) / 2;
    else if (low)
        order = low->order + 1;
    else if (high)
        order = high->order - 1;
    Listing listing;
    listing.node = node;
    listing.order = order;
    listing.changed = true;
    AddListing(shape, listing);
    changed.push_back(shape);
    if (shape->Selected())
        selection.insert(shape);
    if (low && high && !(order > low->order && order < high->order))
        Renumber();  // no room left between the two
}

void ObjectCanvas::Renumber()
{
    double order = 0;
    for (qzNode* node = shapes->First(); node; node = node->Next())
        ListingOf((CanvasObject*)node->Data())->order = order++;
}

void ObjectCanvas::Unlink(CanvasObject* shape)
{
    Listing* listing = ListingOf(shape);
    if (!listing)
        return;
    Unfile(shape, *listing);
    shapes->DeleteNode(listing->node);
    DropListing(shape);
    selection.erase(shape);
}

ObjectCanvas::Listing* ObjectCanvas::OtherListingOf(CanvasObject* shape) const
{
    if (others.empty())
        return nullptr;
    auto entry = others.find(shape);
    return entry == others.end() ? nullptr : const_cast<Listing*>(&entry->second);
}

ObjectCanvas::Listing& ObjectCanvas::AddListing(CanvasObject* shape, const Listing& listing)
{
    ++listedCount;
    if (!shape->listedOn) {
        shape->listedOn = this;
        shape->listing = listing;
        return shape->listing;
    }
    return others[shape] = listing;
}

void ObjectCanvas::DropListing(CanvasObject* shape)
{
    --listedCount;
    if (shape->listedOn == this)
        shape->listedOn = nullptr;
    else
        others.erase(shape);
}

void ObjectCanvas::ClearListings(qzList* list)
{
    if (list)
        for (qzNode* node = list->First(); node; node = node->Next()) {
            CanvasObject* shape = (CanvasObject*)node->Data();
            if (shape->listedOn == this)
                shape->listedOn = nullptr;
        }
    others.clear();
    listedCount = 0;
    cells.clear();
    everywhere.clear();
    changed.clear();
    selection.clear();
}

void ObjectCanvas::File(CanvasObject* shape, Listing& listing, CellCache* cache)
{
    float left, top, right, bottom;
    long long columns[2], rows[2];
    bool known = shape->GetHitBox(&left, &top, &right, &bottom) != FALSE;
    if (known) {
        // The centre too (a rubber band takes images by their centres), and a little more for
        // what rounding may add.
        left = qzMinOf(left, shape->GetX());
        right = qzMaxOf(right, shape->GetX());
        top = qzMinOf(top, shape->GetY());
        bottom = qzMaxOf(bottom, shape->GetY());
        const float slackX = 0.01f + 1e-5f * qzMaxOf(std::fabs(left), std::fabs(right));
        const float slackY = 0.01f + 1e-5f * qzMaxOf(std::fabs(top), std::fabs(bottom));
        known = CellOf(left - slackX, &columns[0]) && CellOf(right + slackX, &columns[1]) &&
                CellOf(top - slackY, &rows[0]) && CellOf(bottom + slackY, &rows[1]) &&
                (columns[1] - columns[0] + 1) * (rows[1] - rows[0] + 1) <= maxCells;
    }
    if (!known) {
        if (listing.filed != 2) {
            Unfile(shape, listing);
            everywhere.insert(shape);
            listing.filed = 2;
        }
        return;
    }
    const int range[4] = {(int)columns[0], (int)rows[0], (int)columns[1], (int)rows[1]};
    if (listing.filed == 1 && std::equal(range, range + 4, listing.cells))
        return;
    Unfile(shape, listing);
    for (long long column = columns[0]; column <= columns[1]; ++column)
        for (long long row = rows[0]; row <= rows[1]; ++row) {
            const long long key = CellKey(column, row);
            if (!cache) {
                cells[key].push_back(shape);
                continue;
            }
            const size_t slot = (size_t)((column * 8 + row) & 63);
            if (!cache->cells[slot] || cache->keys[slot] != key) {
                cache->keys[slot] = key;
                cache->cells[slot] = &cells[key];
            }
            cache->cells[slot]->push_back(shape);
        }
    listing.filed = 1;
    std::copy(range, range + 4, listing.cells);
}

void ObjectCanvas::Unfile(CanvasObject* shape, Listing& listing)
{
    if (listing.filed == 2)
        everywhere.erase(shape);
    if (listing.filed == 1)
        for (long long column = listing.cells[0]; column <= listing.cells[2]; ++column)
            for (long long row = listing.cells[1]; row <= listing.cells[3]; ++row) {
                auto cell = cells.find(CellKey(column, row));
                if (cell == cells.end())
                    continue;
                std::vector<CanvasObject*>& held = cell->second;
                for (size_t i = 0; i < held.size(); ++i)
                    if (held[i] == shape) {
                        held[i] = held.back();
                        held.pop_back();
                        break;
                    }
                if (held.empty())
                    cells.erase(cell);
            }
    listing.filed = 0;
}

void ObjectCanvas::ShapeChanged(CanvasObject* shape)
{
    Listing* listing = ListingOf(shape);
    if (!listing)
        return;
    ++changesSinceRedraw;
    if (listing->changed)
        return;
    listing->changed = true;
    changed.push_back(shape);
}

void ObjectCanvas::ShapeDrawn(CanvasObject* shape)
{
    Listing* listing = ListingOf(shape);
    if (listing && !listing->changed && !(drawnFiling && listing->filing == drawnFiling))
        File(shape, *listing);
}

void ObjectCanvas::ShapeSelected(CanvasObject* shape, Bool selected)
{
    if (selected && ListingOf(shape))
        selection.insert(shape);
    else if (!selected)
        selection.erase(shape);
}

void ObjectCanvas::GetSelectedShapes(std::vector<CanvasObject*>& found)
{
    found.clear();
    // A shape deselected while it named no canvas may still be here: it is dropped now.
    for (auto shape = selection.begin(); shape != selection.end();) {
        if ((*shape)->Selected()) {
            found.push_back(*shape);
            ++shape;
        } else {
            shape = selection.erase(shape);
        }
    }
    SortByOrder(found, false);
}

void ObjectCanvas::FileChanged()
{
    // A shape taken off the canvas since it changed is no longer listed and is passed over.
    if (changed.empty())
        return;
    if (++filings == 0)
        filings = 1;
    // Where most shapes changed (a layout moved them all), the grid is filed afresh: taking each
    // one out of its cells first searches cells that hold many of them. Every shape is filed by
    // its box as it stands, so none is filed again as it is drawn.
    if (shapes && MostChanged()) {
        for (auto& cell : cells)
            cell.second.clear();
        everywhere.clear();
        CellCache cache;
        for (qzNode* node = shapes->First(); node; node = node->Next()) {
            CanvasObject::PrefetchAhead(node);
            CanvasObject* shape = (CanvasObject*)node->Data();
            Listing* listing = ListingOf(shape);
            if (!listing)
                continue;
            listing->filed = 0;
            listing->changed = false;
            listing->filing = filings;
            File(shape, *listing, &cache);
        }
        for (auto cell = cells.begin(); cell != cells.end();)
            cell = cell->second.empty() ? cells.erase(cell) : std::next(cell);
        changed.clear();
        return;
    }
    for (CanvasObject* shape : changed) {
        Listing* listing = ListingOf(shape);
        if (!listing || !listing->changed)
            continue;
        listing->changed = false;
        listing->filing = filings;
        File(shape, *listing);
    }
    changed.clear();
}

void ObjectCanvas::SortByOrder(std::vector<CanvasObject*>& found, bool reversed)
{
    std::vector<std::pair<double, CanvasObject*>> ordered;
    ordered.reserve(found.size());
    for (CanvasObject* shape : found)
        ordered.emplace_back(ListingOf(shape)->order, shape);
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    if (reversed)
        std::reverse(ordered.begin(), ordered.end());
    found.clear();
    for (const auto& entry : ordered)
        found.push_back(entry.second);
}

void ObjectCanvas::Candidates(float x, float y, std::vector<CanvasObject*>& found)
{
    found.clear();
    if (!shapes)
        return;
    long long column, row;
    if (!spatialIndex || !CellOf(x, &column) || !CellOf(y, &row)) {
        for (qzNode* node = shapes->Last(); node; node = node->Previous())
            found.push_back((CanvasObject*)node->Data());
        return;
    }
    FileChanged();
    auto cell = cells.find(CellKey(column, row));
    if (cell != cells.end())
        found = cell->second;
    found.insert(found.end(), everywhere.begin(), everywhere.end());
    SortByOrder(found, true);
}

void ObjectCanvas::ShapesInArea(float left, float top, float right, float bottom, std::vector<CanvasObject*>& found)
{
    found.clear();
    if (!shapes)
        return;
    long long columns[2], rows[2];
    const bool inGrid = spatialIndex && CellOf(std::fmin(left, right), &columns[0]) &&
                        CellOf(std::fmax(left, right), &columns[1]) && CellOf(std::fmin(top, bottom), &rows[0]) &&
                        CellOf(std::fmax(top, bottom), &rows[1]);
    // An area of more cells than the canvas has shapes is read faster from the list.
    if (!inGrid || (columns[1] - columns[0] + 1) * (rows[1] - rows[0] + 1) > (long long)listedCount) {
        found.reserve(listedCount);
        for (qzNode* node = shapes->First(); node; node = node->Next())
            found.push_back((CanvasObject*)node->Data());
        return;
    }
    FileChanged();
    std::vector<const std::vector<CanvasObject*>*> met;
    size_t entries = everywhere.size();
    for (long long column = columns[0]; column <= columns[1]; ++column)
        for (long long row = rows[0]; row <= rows[1]; ++row) {
            auto cell = cells.find(CellKey(column, row));
            if (cell != cells.end()) {
                met.push_back(&cell->second);
                entries += cell->second.size();
            }
        }
    // Where the cells name shapes more often than the list holds shapes (long lines filed in many
    // cells, a crowded area), the list, already in order, is read faster than they are sorted.
    if (entries > listedCount) {
        found.reserve(listedCount);
        for (qzNode* node = shapes->First(); node; node = node->Next())
            found.push_back((CanvasObject*)node->Data());
        return;
    }
    found.reserve(entries);
    for (const std::vector<CanvasObject*>* cell : met)
        found.insert(found.end(), cell->begin(), cell->end());
    found.insert(found.end(), everywhere.begin(), everywhere.end());
    SortByOrder(found, false);
}

void ObjectCanvas::AddShape(CanvasObject* shape, CanvasObject* after)
{
    if (!shapes || ListingOf(shape))
        return;
    qzNode* afterNode = after ? FindShapeNode(after) : nullptr;
    Link(shape, afterNode ? afterNode->Next() : nullptr);
    shape->SetCanvas(this);
    shape->SetDC(GetDC());
}

void ObjectCanvas::InsertShape(CanvasObject* shape)
{
    if (!shapes)
        return;
    // Listed twice, a shape deleted later would leave one node naming it.
    Unlink(shape);
    Link(shape, shapes->First());
    shape->SetCanvas(this);
}

void ObjectCanvas::RemoveShape(CanvasObject* shape)
{
    if (shapes)
        Unlink(shape);
}

void ObjectCanvas::AppendNewShape(CanvasObject* shape)
{
    if (!shapes)
        return;
    Unlink(shape);
    Link(shape, nullptr);
    shape->SetCanvas(this);
    shape->SetDC(GetDC());
}

qzNode* ObjectCanvas::FindShapeNode(CanvasObject* shape) const
{
    const Listing* listing = ListingOf(shape);
    return listing ? listing->node : nullptr;
}

qzList* ObjectCanvas::TakeShapes()
{
    qzList* list = shapes;
    ClearListings(list);
    shapes = new qzList;
    dragState = DRAG_IDLE;
    draggedShape = nullptr;
    return list;
}

void ObjectCanvas::PutShapes(qzList* list)
{
    ClearListings(shapes);
    delete shapes;
    shapes = list ? list : new qzList;
    double order = 0;
    for (qzNode* node = shapes->First(); node;) {
        qzNode* next = node->Next();
        CanvasObject* shape = (CanvasObject*)node->Data();
        if (!ListingOf(shape)) {
            Listing listing;
            listing.node = node;
            listing.order = order++;
            listing.changed = true;
            AddListing(shape, listing);
            changed.push_back(shape);
            if (shape->Selected())
                selection.insert(shape);
        } else
            shapes->DeleteNode(node);
        node = next;
    }
    dragState = DRAG_IDLE;
    draggedShape = nullptr;
}

void ObjectCanvas::ShapeDeleted(CanvasObject* shape)
{
    if (shape != draggedShape)
        return;
    if (dragState == DRAG_LEFT_DRAGGING || dragState == DRAG_RIGHT_DRAGGING)
        ReleaseMouse();
    draggedShape = nullptr;
    dragState = DRAG_IDLE;
}

void ObjectCanvas::RemoveAllShapes()
{
    ClearListings(shapes);
    if (shapes)
        shapes->Clear();
}

void ObjectCanvas::ShowAll(Bool show)
{
    if (!shapes)
        return;
    for (qzNode* node = shapes->First(); node; node = node->Next()) {
        CanvasObject::PrefetchAhead(node);
        ((CanvasObject*)node->Data())->Show(show);
    }
}

void ObjectCanvas::RecentreShapesText()
{
    if (!shapes)
        return;
    for (qzNode* node = shapes->First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->RecentreText();
}

// ---------------------------------------------------------------------------------------------
// What shapes draw in

void DrawnBox::Add(float l, float t, float r, float b)
{
    if (empty) {
        left = l, top = t, right = r, bottom = b;
        empty = false;
        return;
    }
    left = qzMinOf(left, l);
    top = qzMinOf(top, t);
    right = qzMaxOf(right, r);
    bottom = qzMaxOf(bottom, b);
}

bool DrawnBox::Meets(const DrawnBox& other) const
{
    return !empty && !other.empty && left <= other.right && other.left <= right && top <= other.bottom &&
           other.top <= bottom;
}

namespace {

void AddLineBox(LineObject* line, DrawnBox& box, bool labels)
{
    float left, top, right, bottom;
    if (!line->GetPointsBox(&left, &top, &right, &bottom))
        return;
    float reach = 0;
    for (qzNode* node = line->GetArrows().First(); node; node = node->Next()) {
        ArrowHead* arrow = (ArrowHead*)node->Data();
        float half = arrow->GetSize() / 2;
        if (arrow->GetArrowType() == ARROW_METAFILE && arrow->GetMetaFile()) {
            float minX, minY, maxX, maxY;
            arrow->GetMetaFile()->GetBounds(&minX, &minY, &maxX, &maxY);
            const float x = std::fmax(std::fabs(minX), std::fabs(maxX)), y = std::fmax(std::fabs(minY), std::fabs(maxY));
            half = std::sqrt(x * x + y * y);
        }
        reach = std::fmax(reach, half + std::fabs(arrow->GetYOffset()));
    }
    box.Add(left - reach, top - reach, right + reach, bottom + reach);
    if (!labels)
        return;
    int i = 0;
    for (qzNode* node = line->GetRegions().First(); node && i < 3; node = node->Next(), ++i) {
        ObjectRegion* region = (ObjectRegion*)node->Data();
        if (region->GetFormattedText().Number() == 0)
            continue;
        float x, y, dx, dy, w, h;
        line->GetLabelPosition(i, &x, &y);
        region->GetPosition(&dx, &dy);
        region->GetSize(&w, &h);
        box.Add(x + dx - w / 2, y + dy - h / 2, x + dx + w / 2, y + dy + h / 2);
    }
}

// The shape's own box and its shadow beside it.
void AddOwnBox(CanvasObject* shape, DrawnBox& box)
{
    float w = 0, h = 0;
    shape->GetOwnSize(&w, &h);
    float left = shape->GetX() - w / 2, top = shape->GetY() - h / 2;
    float right = left + w, bottom = top + h;
    if (shape->GetShadowMode() != 0) {
        float sx = 0, sy = 0;
        shape->GetShadowOffsets(&sx, &sy);
        left = std::fmin(left, left + sx);
        top = std::fmin(top, top + sy);
        right = std::fmax(right, right + sx);
        bottom = std::fmax(bottom, bottom + sy);
    }
    box.Add(left, top, right, bottom);
}

}  // namespace

void AddDrawnBox(CanvasObject* shape, DrawnBox& box)
{
    if (shape->IsKindOf(QZ_CLASSINFO(LineObject)))
        AddLineBox((LineObject*)shape, box);
    else
        AddOwnBox(shape, box);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        AddDrawnBox((CanvasObject*)node->Data(), box);
}

void SetShapesDC(qzList* list, qzDC* dc, Bool drawHandles)
{
    for (qzNode* node = list->First(); node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        shape->SetDC(dc);
        shape->Show(TRUE);
        shape->SetDrawHandles(drawHandles);
    }
}

// ---------------------------------------------------------------------------------------------
// Finding shapes

// Whether the shape passes the class filter and is not the excluded shape or inside it.
static Bool Admitted(CanvasObject* shape, qzClassRecord* classInfo, CanvasObject* exclude)
{
    if (classInfo && !shape->IsKindOf(classInfo))
        return FALSE;
    return !(exclude && exclude->HasDescendant(shape));
}

// Whether the box of inner (centre and largest extent) lies within the box of outer.
static Bool BoxWithin(CanvasObject* inner, CanvasObject* outer)
{
    float iw, ih, ow, oh;
    inner->GetBoundingBoxMax(&iw, &ih);
    outer->GetBoundingBoxMax(&ow, &oh);
    const float il = inner->GetX() - iw / 2, it = inner->GetY() - ih / 2;
    const float ol = outer->GetX() - ow / 2, ot = outer->GetY() - oh / 2;
    return il >= ol && il + iw <= ol + ow && it >= ot && it + ih <= ot + oh;
}

CanvasObject* ObjectCanvas::FindShape(float x, float y, int* attachment, qzClassRecord* classInfo,
                                      CanvasObject* exclude)
{
    *attachment = 0;
    if (!shapes)
        return nullptr;
    qzClassRecord* lineClass = QZ_CLASSINFO(LineObject);

    // Only the shapes filed at the point can be hit there, topmost first.
    std::vector<CanvasObject*> candidates;
    Candidates(x, y, candidates);

    // Lines first: the nearest wins, the topmost of equals.
    CanvasObject* line = nullptr;
    int lineAttachment = 0;
    float nearest = 100000.0f;
    for (CanvasObject* shape : candidates) {
        if (!shape->IsShown() || !shape->IsKindOf(lineClass))
            continue;
        int a;
        float d;
        if (shape->HitTest(x, y, &a, &d) && Admitted(shape, classInfo, exclude) && d < nearest) {
            nearest = d;
            line = shape;
            lineAttachment = a;
        }
    }

    // Then the topmost other shape, unless the line lies on it.
    for (CanvasObject* shape : candidates) {
        if (!shape->IsShown() || shape->IsKindOf(lineClass))
            continue;
        const Bool division = shape->IsKindOf(QZ_CLASSINFO(DivisionObject));
        if (!division && shape->IsKindOf(QZ_CLASSINFO(CompositeObject)))
            continue;
        int a;
        float d;
        if (!shape->HitTest(x, y, &a, &d) || !Admitted(shape, classInfo, exclude))
            continue;
        if (line && (division || BoxWithin(line, shape)))
            continue;
        *attachment = a;
        return shape;
    }
    if (line)
        *attachment = lineAttachment;
    return line;
}

CanvasObject* ObjectCanvas::FindFirstSensitiveShape(float x, float y, int* attachment, int operation)
{
    int found;
    CanvasObject* shape = FindShape(x, y, &found);
    while (shape && !(shape->GetSensitivityFilter() & operation))
        shape = shape->GetParent();
    if (!shape)
        return nullptr;
    float distance;
    shape->HitTest(x, y, attachment, &distance);
    return shape;
}

// ---------------------------------------------------------------------------------------------
// Grid and outlines

void ObjectCanvas::Snap(float* x, float* y)
{
    if (!snapToGrid)
        return;
    // Truncation towards zero, kept in floats so huge coordinates cannot overflow an integer.
    *x = gridSpacing * std::trunc(*x / gridSpacing + 0.5f);
    *y = gridSpacing * std::trunc(*y / gridSpacing + 0.5f);
}

void ObjectCanvas::DrawOutline(float x1, float y1, float x2, float y2)
{
    qzCanvasDC* canvasDC = GetDC();
    if (!canvasDC)
        return;
    canvasDC->SetPen(BlackDashPen);
    canvasDC->SetBrush(TransparentBrush);
    qzPoint points[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    canvasDC->DrawLines(5, points);
}

// ---------------------------------------------------------------------------------------------
// Mouse events

// The three steps of a drag go to the dragged shape, or to the canvas's background handlers
// when there is none.

void ObjectCanvas::BeginDrag(CanvasObject* shape, Bool right, float x, float y, int keys)
{
    if (shape && right)
        shape->OnBeginDragRight(x, y, keys, draggedAttachment);
    else if (shape)
        shape->OnBeginDragLeft(x, y, keys, draggedAttachment);
    else if (right)
        OnBeginDragRight(x, y, keys);
    else
        OnBeginDragLeft(x, y, keys);
}

void ObjectCanvas::DragStep(CanvasObject* shape, Bool right, Bool draw, float x, float y, int keys)
{
    if (shape && right)
        shape->OnDragRight(draw, x, y, keys, draggedAttachment);
    else if (shape)
        shape->OnDragLeft(draw, x, y, keys, draggedAttachment);
    else if (right)
        OnDragRight(draw, x, y, keys);
    else
        OnDragLeft(draw, x, y, keys);
}

void ObjectCanvas::EndDrag(CanvasObject* shape, Bool right, float x, float y, int keys)
{
    if (shape && right)
        shape->OnEndDragRight(x, y, keys, draggedAttachment);
    else if (shape)
        shape->OnEndDragLeft(x, y, keys, draggedAttachment);
    else if (right)
        OnEndDragRight(x, y, keys);
    else
        OnEndDragLeft(x, y, keys);
}

void ObjectCanvas::OnEvent(qzMouseEvent* event)
{
    float x, y;
    event->Position(&x, &y);
    int keys = 0;
    if (event->ShiftDown())
        keys |= KEY_SHIFT;
    if (event->ControlDown())
        keys |= KEY_CTRL;

    if (event->Dragging()) {
        if (checkTolerance) {
            // Distances in device pixels, whatever the canvas's scale.
            qzCanvasDC* canvasDC = GetDC();
            const float ax = std::fabs(x - pressX), ay = std::fabs(y - pressY);
            const int dx = canvasDC ? canvasDC->LogicalToDeviceXRel(ax) : int(ax);
            const int dy = canvasDC ? canvasDC->LogicalToDeviceYRel(ay) : int(ay);
            if (dx <= dragTolerance && dy <= dragTolerance)
                return;
            checkTolerance = FALSE;
        }
        const Bool right = dragState == DRAG_RIGHT_PRESSED || dragState == DRAG_RIGHT_DRAGGING;
        switch (dragState) {
        case DRAG_LEFT_PRESSED:
        case DRAG_RIGHT_PRESSED:
            dragState = right ? DRAG_RIGHT_DRAGGING : DRAG_LEFT_DRAGGING;
            // A shape that is not draggable (a line) gives the drag to the background.
            if (draggedShape && !draggedShape->Draggable())
                draggedShape = nullptr;
            BeginDrag(draggedShape, right, x, y, keys);
            break;
        case DRAG_LEFT_DRAGGING:
        case DRAG_RIGHT_DRAGGING:
            DragStep(draggedShape, right, FALSE, lastDragX, lastDragY, keys);
            DragStep(draggedShape, right, TRUE, x, y, keys);
            break;
        default:
            return;  // motion with no press seen: nothing to do
        }
        lastDragX = x;
        lastDragY = y;
        return;
    }
    const Bool leftEnd = event->LeftUp() && dragState == DRAG_LEFT_DRAGGING;
    const Bool rightEnd = event->RightUp() && dragState == DRAG_RIGHT_DRAGGING;
    if (leftEnd || rightEnd) {
        // One last erasing step, then the end handler.
        CanvasObject* shape = draggedShape;
        dragState = DRAG_IDLE;
        checkTolerance = TRUE;
        draggedShape = nullptr;
        DragStep(shape, rightEnd, FALSE, lastDragX, lastDragY, keys);
        EndDrag(shape, rightEnd, x, y, keys);
        return;
    }

    if (!event->IsButton())
        return;
    checkTolerance = TRUE;
    const Bool leftDown = event->LeftDown(), leftUp = event->LeftUp();
    const Bool rightDown = event->RightDown(), rightUp = event->RightUp();
    if (!leftDown && !leftUp && !rightDown && !rightUp)
        return;  // middle button and double clicks

    int attachment = 0;
    CanvasObject* shape = FindShape(x, y, &attachment);
    if (leftDown || rightDown) {
        draggedShape = shape;
        draggedAttachment = attachment;
        dragState = leftDown ? DRAG_LEFT_PRESSED : DRAG_RIGHT_PRESSED;
        pressX = x;
        pressY = y;
        return;
    }
    // A release: a click of the shape pressed on, or of the background.
    CanvasObject* pressed = draggedShape;
    draggedShape = nullptr;
    dragState = DRAG_IDLE;
    if (shape) {
        if (shape == pressed) {
            if (leftUp)
                shape->OnLeftClick(x, y, keys, attachment);
            else
                shape->OnRightClick(x, y, keys, attachment);
        }
    } else if (leftUp) {
        OnLeftClick(x, y, keys);
    } else {
        OnRightClick(x, y, keys);
    }
}

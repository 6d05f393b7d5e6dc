// The line shape: the connector between two shapes.
//
// A line is a polyline (or a spline) through its control points, from its "from" shape (first
// point) to its "to" shape (last point). When either shape moves the line finds new ends: at the
// shape's attachment point when the shape uses attachments (several lines at one attachment are
// spread along the side), else where the line leaves the shape's outline, heading for the other
// shape's centre or for the line's first interior point. Its centre is the midpoint of its ends.
// A line takes left and right clicks but is never dragged itself (a drag that starts on it is a
// drag of the background). It has the three text regions "Middle", "Start" and "End" (ids 0, 1,
// 2) and a list of arrowheads that it owns. Its texts and label shapes are LineObjectLabels.cpp's,
// its handles ControlPoint.cpp's.
#ifndef MORVA_SHAPES_LINEOBJECT_H
#define MORVA_SHAPES_LINEOBJECT_H

#include "graphics/qzPoint.h"
#include "shapes/RectangleObject.h"

class LabelObject;

// The position of a point not placed yet.
const float LINE_POINT_UNSET = -999.0f;

// Alignment bits of a line end: 2 the end leaves its side square towards the next point.
enum { LINE_ALIGN_FLAG = 1, LINE_ALIGN_TO_NEXT_POINT = 2 };

class ArrowHead;
class DrawnMetaFile;

class LineObject : public CanvasObject
{
    QZ_DECLARE_DYNAMIC_CLASS(LineObject)
public:
    LineObject();
    // A line for a reader that gives it its regions at once: without the three label regions
    // (a read without regions of its own adds them).
    struct WithoutLabelRegions {};
    explicit LineObject(WithoutLabelRegions);
    // Deletes the points, the label shapes and the arrowheads; the line must be unlinked first.
    ~LineObject() override;

    // ---- overrides ----
    // The box around all points.
    void GetOwnSize(float* width, float* height) override;
    void OnDraw() override;
    // The texts of the three label regions, each on its white box (nothing while suppressed).
    void OnDrawContents() override;
    void Unlink() override;
    // Draws the line again in white (or paints its box when the pen is wide).
    void OnErase() override;
    // Carries the points (and the label shapes) along with the centre.
    Bool OnMovePre(float x, float y, float oldX, float oldY, Bool display = TRUE) override;
    void OnDragLeft(Bool, float, float, int = 0, int = 0) override {}
    void OnBeginDragLeft(float, float, int = 0, int = 0) override {}
    void OnEndDragLeft(float, float, int = 0, int = 0) override {}
    // The line itself with the dashed pen, wherever the arguments say.
    void OnDrawOutline(float x, float y, float width, float height) override;
    // The label shapes (only while handles are drawn), then the point handles.
    void OnDrawControlPoints() override;
    void OnEraseControlPoints() override;
    // One handle on each point: the from end, the interior points, the to end (ControlPoint.cpp).
    // None without a canvas, a DC or points.
    void MakeControlPoints() override;
    // Puts each handle on its point.
    void ResetControlPoints() override;
    // Selecting also makes a label shape for each region that holds text; deselecting deletes them.
    void Select(Bool select = TRUE) override;
    // A segment within 4 units (strictly), or a label with text.
    Bool HitTest(float x, float y, int* attachment, float* distance) override;
    // The points' box and 4 around it, with the labels' boxes.
    Bool GetHitBox(float* left, float* top, float* right, float* bottom) override;
    // Breaks the text into the label region's lines; a region of no size takes 100 x 50 for a text,
    // and format bit 4 fits the region (and its label shape) to the text. Draws nothing.
    void FormatText(const char* text, int regionId = 0) override;
    const char* GetFunctor() override { return "arc_image"; }
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    void ReadPrologAttributes(PrologTerm* clause) override;
    Bool Draggable() override { return FALSE; }
    CanvasObject* Clone() override;
    void CopyInto(CanvasObject& copy) override;

    // ---- the line's own virtual operations ----
    // Called after a handle moved point number index (from 1); for the application's lines.
    virtual void OnMoveControlPoint(int, float, float) {}
    // The first and the last point; the centre becomes their midpoint. Draws nothing.
    virtual void SetEnds(float x1, float y1, float x2, float y2);
    virtual void GetEnds(float* x1, float* y1, float* x2, float* y2);
    virtual CanvasObject* GetFrom() { return from; }
    virtual CanvasObject* GetTo() { return to; }
    // Plain setters: the shapes' line lists are AddLine's and RemoveLine's.
    virtual void SetFrom(CanvasObject* shape);
    virtual void SetTo(CanvasObject* shape);
    // Draws every arrowhead, stacking those at one position (ArrowHead.cpp).
    virtual void DrawArrows();
    // Makes every interior segment horizontal or vertical; the ends stay.
    virtual void Straighten();
    // n points, all unset.
    virtual void MakeLineControlPoints(int n);
    // A point at the middle of the last segment, before the last point; the caller redraws.
    virtual qzNode* InsertLineControlPoint();
    // Deletes the point before the last; FALSE below three points.
    virtual Bool DeleteLineControlPoint();
    // Puts every unset point after the first at the middle of the ends' box.
    virtual void InitialiseLineControlPoints();
    // This line's place among the line ends at its attachment at the shape (incoming: its to end),
    // -1 when not found, and their number, which it returns.
    virtual int FindNth(CanvasObject* shape, int* nth, int* count, Bool incoming);

    // ---- plain operations ----
    // Re-routes the line after one of its shapes moved (needs both shapes and a DC).
    virtual void OnMoveLink(Bool moveControlPoints = TRUE);
    // Where the line meets its two shapes now; unchanged outputs without both shapes.
    void FindLineEndPoints(float* fromX, float* fromY, float* toX, float* toY);
    void SetAttachments(int fromAttachment, int toAttachment);
    int GetAttachmentFrom() const { return attachmentFrom; }
    int GetAttachmentTo() const { return attachmentTo; }
    // Whether the shape is the line's to shape.
    Bool IsEnd(CanvasObject* shape) const { return shape == to; }
    // The point next to the end on the shape, or null.
    qzPoint* GetNextControlPoint(CanvasObject* shape);
    void SetAlignmentType(Bool isEnd, int type);
    int GetAlignmentType(Bool isEnd) const;
    void SetAlignmentFlag(Bool isEnd, Bool on);
    Bool GetAlignmentFlag(Bool isEnd) const;
    void SetSpline(Bool on) { spline = on; }
    Bool IsSpline() const { return spline; }
    void SetKeepLinesStraight(Bool on) { keepLinesStraight = on; }
    Bool GetKeepLinesStraight() const { return keepLinesStraight; }
    void SetIgnoreArrowOffsets(Bool on) { ignoreArrowOffsets = on; }
    Bool GetIgnoreArrowOffsets() const { return ignoreArrowOffsets; }
    // 2 nearer the centre than both ends, else 0 nearer the first point, else 1.
    int FindLinePosition(float x, float y);
    // The point a label region is placed at: 0 the middle of the middle segment, 1 the first point,
    // 2 the last point; any other id leaves x and y alone.
    void GetLabelPosition(int regionId, float* x, float* y);
    // The centre and size of label 0, 1 or 2 while its region holds text; false otherwise.
    Bool GetLabelBox(int regionId, float* cx, float* cy, float* width, float* height);
    // A region's text on its white box centred on the label point (x, y) plus the region's offset;
    // EraseRegion paints the box white.
    void DrawRegion(ObjectRegion* region, float x, float y);
    void EraseRegion(ObjectRegion* region, float x, float y);
    // The label shape of a region id while the line is selected, or null.
    LabelObject* GetLabelShape(int regionId) const
    {
        return regionId >= 0 && regionId < 3 ? labelShapes[regionId] : nullptr;
    }
    // Whether the line draws no more than a stroke of its own solid pen through its points: it is
    // straight, without arrowheads, label text or handles. Such a line leaves its pen and brush on
    // the DC, which PassOver does without drawing: a redraw passes so over a line of this class
    // that shows nowhere.
    Bool DrawsOnlyStroke();
    void PassOver();
    // The points (qzPoint, owned), or null before MakeLineControlPoints.
    qzList* GetLineControlPoints() const { return points; }
    // Loads early, once the line's fields are in (PrefetchFields), what laying it reads next: its
    // points' list and the shapes at its ends.
    void PrefetchPointsAndEnds() const
    {
        if (points)
            __builtin_prefetch(points);
        if (from)
            __builtin_prefetch(from);
        if (to)
            __builtin_prefetch(to);
    }
    // The box around the points; FALSE (and nothing set) for a line without points.
    Bool GetPointsBox(float* left, float* top, float* right, float* bottom);
    qzList& GetArrows() { return arrowHeads; }

    // ---- arrowheads (ArrowHead.cpp) ----
    // A new arrowhead at the end of the list (the picture is taken over; -1 a fresh id).
    ArrowHead* AddArrow(int type, int position = 1, float size = 10.0f, float xOffset = 0.0f,
                        const char* name = nullptr, DrawnMetaFile* metafile = nullptr, long id = -1);
    // Inserts the named arrowhead so that the named ones at the position follow the order of the
    // reference list (of ArrowHead); FALSE, nothing inserted, without a name or a reference.
    Bool AddArrowOrdered(ArrowHead* arrow, qzList& reference, int position);
    // Deletes the arrowheads at position 0, 1 or 2, or all of them for -1.
    void ClearArrowsAtPosition(int position = -1);
    // The first arrowhead at the position (-1 any) with the name (case-sensitive), or null.
    ArrowHead* FindArrowHead(int position, const char* name);
    ArrowHead* FindArrowHeadById(long id);
    Bool DeleteArrowHead(int position, const char* name);
    Bool DeleteArrowHeadById(long id);
    Bool DeleteArrowHeadByName(const char* name);
    // The length the arrowheads need; lays the line out from (0, 0) to (width, 0).
    float FindMinimumWidth();
    // Draws one arrowhead with its tip at the offset from its end (a proportion of the end
    // segment when proportional is set).
    virtual void DrawArrow(ArrowHead* arrow, float offset, Bool proportional);
    // Where that arrowhead's segment starts (base) and where its tip is, before any displacement
    // across the line; FALSE for a line without two points.
    Bool GetArrowEnds(ArrowHead* arrow, float offset, Bool proportional, float* baseX, float* baseY, float* tipX,
                      float* tipY);

    // When a shape re-routes its lines, each line end's place at its attachment is counted for
    // that shape and the shapes at the lines' other ends, unless already counted, so that a move
    // costs time in proportion to the lines, not to their square; shapes without attachments,
    // where no place is read, are not counted. Any change to lines or attachments drops the
    // counts; FindNth then walks the lists until the next count.
    static void CountPlacesAround(CanvasObject* shape);
    // Counts the places at the line's ends where they are not counted yet (lines laid after
    // their shapes moved with the lines waiting).
    void CountPlacesAtEnds();
    static void ForgetPlaces() { placeStamp = 0; }

protected:
    // Deletes the points and the list.
    void DeletePoints();
    // The arrowheads in the clause's "arrows" (read from that value), and copies of them with
    // fresh ids (ArrowHead.cpp).
    void WriteArrows(PrologClauseWriter* clause);
    void ReadArrows(const PrologTerm* all);
    void CopyArrowsInto(LineObject& line);
    // "Middle", "Start" and "End", 150 x 50 each.
    void AddLabelRegions();

    Bool erasing;
    Bool ignoreArrowOffsets;
    Bool spline;
    Bool keepLinesStraight;
    // Paints a region's box white at the label point (x, y) plus the region's offset.
    void PaintRegionBox(ObjectRegion* region, float x, float y);
    // Deselects, removes and deletes the label shape of a region id.
    void DeleteLabelShape(int regionId);

    LabelObject* labelShapes[3];  // while selected, one per region that holds text; owned
    qzList* points;                // qzPoint, from the from end to the to end; owned
    CanvasObject* to;
    CanvasObject* from;
    int attachmentTo;
    int attachmentFrom;
    int alignStart;
    int alignEnd;
    qzList arrowHeads;  // in drawing order; owned

private:
    // The counted place of one end: valid while its stamp is the current one.
    struct EndPlace {
        long stamp;
        int nth, count;
    };
    EndPlace places[2];  // 0 the from end, 1 the to end
    static long placeStamp;
    static long lastPlaceStamp;
    static void CountPlacesAt(CanvasObject* shape);
};

// The dashed box a selected line shows around a label text. Dragging it moves the text, sizing it
// sizes the region; clicks on it are the line's.
class LabelObject : public RectangleObject
{
    QZ_DECLARE_ABSTRACT_CLASS(LabelObject)
public:
    LabelObject(LineObject* line, ObjectRegion* region, float width, float height);

    // The dashed outline, only while the line draws handles; the text is the line's.
    void OnDraw() override;
    void OnDrawContents() override {}
    void OnLeftClick(float x, float y, int keys = 0, int attachment = 0) override;
    void OnRightClick(float x, float y, int keys = 0, int attachment = 0) override;
    // The region takes the label's size and, as its offset, the label's place from the label
    // point; its text is formatted and drawn there again.
    Bool OnMovePre(float x, float y, float oldX, float oldY, Bool display = TRUE) override;

    LineObject* GetLine() const { return line; }
    ObjectRegion* GetRegion() const { return region; }

private:
    LineObject* line;      // not owned
    ObjectRegion* region;  // the line's; not owned
};

#endif

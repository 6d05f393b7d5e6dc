// The shape canvas: the scrolling window on which shapes live.
//
// It keeps its shapes in drawing order (first drawn first, last found first), redraws them,
// finds the shape under a point, snaps positions to a grid, and turns the raw mouse events of its
// window into the click and drag calls of shapes and of the canvas itself:
// - a click reaches a shape on release, only when press and release hit the same shape with no
//   drag between them; a release away from every shape clicks the canvas;
// - a drag starts once the pointer has moved more than the tolerance (3 device pixels) in x or
//   in y from the press; each step erases the outline at the last point (draw false) and draws
//   it at the new one; the end handler follows one last erasing step;
// - a drag that starts on a shape that is not draggable (a line) is a drag of the background.
// The canvas holds its shape list but not the shapes: whoever made them deletes them. It knows
// each listed shape's node, so taking any shape out, or asking whether one is listed, costs the
// same on a canvas of ten shapes as on one of twenty thousand; the list is therefore changed only
// through the canvas's own operations. It also files each shape by where it may be hit (a grid of
// cells), so that finding the shape under the pointer, a rubber band and a redraw look only at
// the shapes near the point or the area; shapes tell it when they move or change size.
#ifndef MORVA_SHAPES_OBJECTCANVAS_H
#define MORVA_SHAPES_OBJECTCANVAS_H

#include "shapes/CanvasObject.h"
#include "windows/qzCanvas.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CanvasObject;

// A box grown by each area drawn in; empty until the first.
struct DrawnBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;

    void Add(float l, float t, float r, float b);
    bool Meets(const DrawnBox& other) const;
};

// Grows the box by what the shape draws in: its box, its shadow beside it, and its parts. A line
// draws along its points, its arrowheads at most half their size (a picture half its diagonal)
// beside it, moved by their offsets across it, and its labels in their regions' boxes at their
// places (the text is clipped to them).
void AddDrawnBox(CanvasObject* shape, DrawnBox& box);

// Drag states of the canvas.
enum {
    DRAG_IDLE = 0,
    DRAG_LEFT_PRESSED = 1,
    DRAG_LEFT_DRAGGING = 2,
    DRAG_RIGHT_PRESSED = 3,
    DRAG_RIGHT_DRAGGING = 4
};

class ObjectCanvas : public qzCanvas
{
    QZ_DECLARE_ABSTRACT_CLASS(ObjectCanvas)
public:
    ObjectCanvas(qzWindow* parent = nullptr, int x = -1, int y = -1, int width = -1, int height = -1,
                 long style = 0);
    // Deletes the list, not the shapes; the shapes it lists forget this canvas and its DC.
    ~ObjectCanvas() override;

    // Clears the DC and redraws the shapes.
    void OnPaint() override;
    void OnEvent(qzMouseEvent* event) override;
    void Clear() override;

    // Background handlers: clicks and drags that no shape takes.
    virtual void OnLeftClick(float x, float y, int keys = 0);
    virtual void OnRightClick(float x, float y, int keys = 0);
    virtual void OnDragLeft(Bool draw, float x, float y, int keys = 0);
    virtual void OnBeginDragLeft(float x, float y, int keys = 0);
    virtual void OnEndDragLeft(float x, float y, int keys = 0);
    virtual void OnDragRight(Bool draw, float x, float y, int keys = 0);
    virtual void OnBeginDragRight(float x, float y, int keys = 0);
    virtual void OnEndDragRight(float x, float y, int keys = 0);
    // Draws every shape that has no parent, in list order (parents draw their children), leaving
    // the same pixels: it passes over shapes that show nowhere in the area of their context, and
    // plain rectangles and lines whose every pixel later plain rectangles paint over (each leaves
    // the context as its drawing would).
    virtual void Redraw();
    // Draws again what an erase of the area wiped out: in list order, every shape without a
    // parent whose drawing meets the area or a shape drawn again before it, so that each comes
    // back in its place in the drawing order.
    void RedrawArea(const DrawnBox& area);
    // Appends the shape, or puts it directly after the given shape; gives it this canvas and DC.
    // A shape already listed stays where it is.
    virtual void AddShape(CanvasObject* shape, CanvasObject* after = nullptr);
    // Puts the shape first (drawn first, found last) and gives it this canvas. A shape already
    // listed moves to the front rather than being listed twice.
    virtual void InsertShape(CanvasObject* shape);
    virtual void RemoveShape(CanvasObject* shape);
    // Appends a shape that is not listed (a new handle), or moves a listed one to the end.
    void AppendNewShape(CanvasObject* shape);
    // The list node of the shape; null when not listed.
    qzNode* FindShapeNode(CanvasObject* shape) const;
    virtual void RemoveAllShapes();
    // The shape list leaves the canvas (an empty one stays), and a list is given to it (a shape
    // it names twice is listed once); both end any press or drag.
    qzList* TakeShapes();
    void PutShapes(qzList* list);
    // The shape moved or changed its size: from the next search on it is found where it stands.
    void ShapeChanged(CanvasObject* shape);
    // The shape is drawn where it stands: filed there at once if its box changed unnoticed.
    void ShapeDrawn(CanvasObject* shape);
    // The listed shapes whose hit box or centre may reach into the area, in list order (others
    // may come with them).
    void ShapesInArea(float left, float top, float right, float bottom, std::vector<CanvasObject*>& found);
    // A listed shape was selected or deselected.
    void ShapeSelected(CanvasObject* shape, Bool selected);
    // The selected shapes of the list, in list order.
    void GetSelectedShapes(std::vector<CanvasObject*>& found);
    // Whether searches look in the grid (the default) or walk the whole list.
    void SetSpatialIndex(Bool on) { spatialIndex = on; }
    virtual void ShowAll(Bool show);
    // The shape at the point: the nearest line first, else the topmost other shape (composites are
    // found through their parts, divisions themselves), with its attachment; only shapes of the
    // class when one is given, never the excluded shape or its descendants.
    virtual CanvasObject* FindShape(float x, float y, int* attachment, qzClassRecord* classInfo = nullptr,
                                    CanvasObject* exclude = nullptr);

    // For reading: a change made to the list itself would escape the canvas's record of it.
    qzList* GetShapeList() const { return shapes; }
    void SetSnapToGrid(Bool snap) { snapToGrid = snap; }
    Bool GetSnapToGrid() const { return snapToGrid; }
    void SetGridSpacing(float spacing) { gridSpacing = spacing; }
    float GetGridSpacing() const { return gridSpacing; }
    Bool GetQuickEditMode() const { return quickEditMode; }
    int GetDragState() const { return dragState; }
    // Moves the point to the nearest grid point when snapping is on (halves round away from 0).
    void Snap(float* x, float* y);
    // The shape at the point, or the first of its ancestors that takes the operation (a filter
    // bit), with its attachment at the point.
    CanvasObject* FindFirstSensitiveShape(float x, float y, int* attachment, int operation);
    // A dashed rubber band through the four corners, with the DC's current logical function.
    void DrawOutline(float x1, float y1, float x2, float y2);
    void RecentreShapesText();
    // A shape deleted during a press or a drag receives no more of it.
    void ShapeDeleted(CanvasObject* shape);

protected:
    void BeginDrag(CanvasObject* shape, Bool right, float x, float y, int keys);
    void DragStep(CanvasObject* shape, Bool right, Bool draw, float x, float y, int keys);
    void EndDrag(CanvasObject* shape, Bool right, float x, float y, int keys);

    Bool quickEditMode;
    Bool snapToGrid;
    float gridSpacing;
    int dragTolerance;
    qzList* shapes;
    int dragState;
    float lastDragX, lastDragY;
    float pressX, pressY;
    Bool checkTolerance;
    CanvasObject* draggedShape;
    int draggedAttachment;

private:
    using Listing = CanvasListing;
    // The canvas's listing of the shape; null when it does not list it.
    Listing* ListingOf(CanvasObject* shape) const
    {
        return shape->listedOn == this ? &shape->listing : OtherListingOf(shape);
    }
    Listing* OtherListingOf(CanvasObject* shape) const;
    // Lists the shape, in the shape itself unless another canvas's listing is there.
    Listing& AddListing(CanvasObject* shape, const Listing& listing);
    void DropListing(CanvasObject* shape);
    // Appends the shape, or inserts it before the node, and records its node and order.
    void Link(CanvasObject* shape, qzNode* before);
    void Unlink(CanvasObject* shape);
    void Renumber();
    // The cells met last while the whole grid is filed afresh, by the low bits of their columns
    // and rows: a laid-out card piles its images, so that the same cells are met again and again,
    // and each search of the map divides the key by the table's size and walks to a node. No cell
    // leaves the map meanwhile, so that the cells kept here stay valid.
    struct CellCache {
        long long keys[64];
        std::vector<CanvasObject*>* cells[64] = {};
    };
    // Files the shape by its present hit box, or takes it out of the grid.
    void File(CanvasObject* shape, Listing& listing, CellCache* cache = nullptr);
    void Unfile(CanvasObject* shape, Listing& listing);
    void FileChanged();
    // Forgets every listing, of the shapes of the list given (the canvas's list, or the one it had).
    void ClearListings(qzList* list);
    // The shapes that may be hit at the point, topmost first.
    void Candidates(float x, float y, std::vector<CanvasObject*>& found);
    // Sorts shapes by their place in the list, dropping repeats; last first when reversed.
    void SortByOrder(std::vector<CanvasObject*>& found, bool reversed);

    std::unordered_map<CanvasObject*, Listing> others;  // listings of shapes that carry another canvas's
    size_t listedCount;
    // Each filing of the changed shapes has a number; a redraw that follows one files none of the
    // shapes it filed again as it draws them.
    unsigned filings;
    unsigned drawnFiling;
    std::unordered_map<long long, std::vector<CanvasObject*>> cells;
    std::unordered_set<CanvasObject*> everywhere;  // shapes with no box or a very large one
    std::vector<CanvasObject*> changed;
    bool MostChanged() const { return !changed.empty() && 2 * changed.size() >= listedCount; }
    size_t changesSinceRedraw = 0;  // changes told since the last redraw, a shape's each time
    std::unordered_set<CanvasObject*> selection;  // listed shapes selected (or once selected)
    Bool spatialIndex;

    // What a redraw finds of each shape it looks at.
    struct RedrawSeen {
        bool shows, within, clipped, passes;
        int plain;
        float box[4], clip[4];
    };
    // A redraw's tables, kept from one redraw to the next: on a large card they are blocks of tens
    // of kilobytes, and the heap gives the pages of a large block freed at its end back to the
    // system, so that taking them again on each redraw faulted every page in afresh.
    struct RedrawRoom {
        std::vector<CanvasObject*> drawn;
        std::vector<RedrawSeen> seen;
        std::vector<uint64_t> covered;
    };
    RedrawRoom redrawRoom;
    bool redrawing = false;  // the room is in use: a redraw within one (from a shape drawn) takes its own
};

// Gives every shape of the list the DC, shows it and sets whether it draws its handles: a diagram
// drawn on a printer or into a metafile.
void SetShapesDC(qzList* shapes, qzDC* dc, Bool drawHandles);

#endif

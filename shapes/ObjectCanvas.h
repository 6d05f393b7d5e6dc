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
// The canvas holds its shape list but not the shapes: whoever made them deletes them.
#ifndef MORVA_SHAPES_OBJECTCANVAS_H
#define MORVA_SHAPES_OBJECTCANVAS_H

#include "windows/qzCanvas.h"

class CanvasObject;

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
    // Draws every shape that has no parent, in list order (parents draw their children).
    virtual void Redraw();
    // Appends the shape, or puts it directly after the given shape; gives it this canvas and DC.
    // A shape already listed stays where it is.
    virtual void AddShape(CanvasObject* shape, CanvasObject* after = nullptr);
    // Puts the shape first (drawn first, found last) and gives it this canvas.
    virtual void InsertShape(CanvasObject* shape);
    virtual void RemoveShape(CanvasObject* shape);
    // Appends a shape known not to be listed (a new handle) without looking for it first.
    void AppendNewShape(CanvasObject* shape);
    // The list node of the shape, looked for from both ends at once: what leaves the list mostly
    // stands near one end (handles at the tail, images cut from the head). Null when not listed.
    qzNode* FindShapeNode(CanvasObject* shape) const;
    virtual void RemoveAllShapes();
    virtual void ShowAll(Bool show);
    // The shape at the point: the nearest line first, else the topmost other shape (composites are
    // found through their parts, divisions themselves), with its attachment; only shapes of the
    // class when one is given, never the excluded shape or its descendants.
    virtual CanvasObject* FindShape(float x, float y, int* attachment, qzClassRecord* classInfo = nullptr,
                                    CanvasObject* exclude = nullptr);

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
};

// Gives every shape of the list the DC, shows it and sets whether it draws its handles: a diagram
// drawn on a printer or into a metafile.
void SetShapesDC(qzList* shapes, qzDC* dc, Bool drawHandles);

#endif

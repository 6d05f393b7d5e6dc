// Control points: the small black squares a selected shape shows, and the sizing they drive.
//
// A handle is an ordinary shape on the same canvas as the shape it sizes, listed after it, so the
// canvas finds it on top and sends it the drags that start on it. The base shape's eight handles
// sit at its corners and edge middles, at offsets from its centre; dragging one draws the new box
// as an inverted dashed outline and applies it on release. A line's handles sit on its points
// instead and bend the line or move its ends.
//
// ControlPoint.cpp also holds the shape operations that make, place, draw and delete the handles
// of the base shape, and the line's handles and their drags.
#ifndef MORVA_SHAPES_CONTROLPOINT_H
#define MORVA_SHAPES_CONTROLPOINT_H

#include "shapes/RectangleObject.h"

class qzCursor;
class qzPoint;

// Handle kinds: the base shape's three, and the line's.
enum {
    CONTROL_POINT_VERTICAL = 1,    // middle of the top or bottom edge: changes the height
    CONTROL_POINT_HORIZONTAL = 2,  // middle of the left or right edge: changes the width
    CONTROL_POINT_DIAGONAL = 3,    // a corner
    CONTROL_POINT_ENDPOINT_TO = 4,    // the last point of a line
    CONTROL_POINT_ENDPOINT_FROM = 5,  // the first point of a line
    CONTROL_POINT_LINE = 6            // an interior point of a line
};

// The size of every handle the library makes.
const float CONTROL_POINT_SIZE = 6.0f;

class ControlPoint : public RectangleObject
{
    QZ_DECLARE_DYNAMIC_CLASS(ControlPoint)
public:
    // A shown black square of size x size at the offset from the shape's centre.
    ControlPoint(ObjectCanvas* canvas = nullptr, CanvasObject* shape = nullptr, float size = 0, float xOffset = 0,
                 float yOffset = 0, int kind = 0);

    // Places itself at the shape's centre plus its offsets, then draws as a rectangle.
    void OnDraw() override;
    void OnDrawContents() override {}
    // Paints its box white; a handle has no lines.
    void OnErase() override { CanvasObject::OnErase(); }
    // Resizing: the outline of the new box follows the pointer; the release applies it.
    void OnDragLeft(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    // The handle's own centre.
    Bool GetAttachmentPosition(int attachment, float* x, float* y, int nth = 0, int lineCount = 1,
                               LineObject* line = nullptr) override;
    int GetNumberOfAttachments() override { return 1; }

    // Off: the shape is hidden rather than erased while it is sized, and the canvas is not redrawn
    // afterwards (for shapes whose owner redraws them itself).
    void SetEraseObject(Bool flag) { eraseObject = flag; }
    Bool GetEraseObject() const { return eraseObject; }
    int GetKind() const { return type; }
    CanvasObject* GetShape() const { return shape; }
    void SetOffsets(float x, float y)
    {
        xoffset = x;
        yoffset = y;
    }
    float GetXOffset() const { return xoffset; }
    float GetYOffset() const { return yoffset; }

protected:
    // One step of a resize: the new box for the pointer at (x, y), stored and outlined.
    void ResizeStep(float x, float y, int keys);

    int type;
    float xoffset, yoffset;
    CanvasObject* shape;    // not owned
    qzCursor* oldCursor;    // the canvas's cursor while a line end is dragged
    Bool eraseObject;
};

// The handle on one point of a line. Its class record is ControlPoint's.
class LineObjectControlPoint : public ControlPoint
{
public:
    // A handle centred on (x, y); the maker sets the point.
    LineObjectControlPoint(ObjectCanvas* canvas, LineObject* line, float size, float x, float y, int kind);

    // A plain square on its own centre.
    void OnDraw() override { RectangleObject::OnDraw(); }
    // Left drags bend the line at an interior point, or move an end along its shape.
    void OnDragLeft(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    // Right drags move an end to the attachment its shape finds at the drop point.
    void OnDragRight(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragRight(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndDragRight(float x, float y, int keys = 0, int attachment = 0) override;

    void SetPoint(qzPoint* linePoint) { point = linePoint; }
    qzPoint* GetPoint() const { return point; }

protected:
    LineObject* GetLine() const { return (LineObject*)shape; }
    // The centre and the point go to (x, y); the line is routed again with the dashed pen.
    void MoveInteriorPoint(float x, float y);
    // The handle leaves the end: the line and the end's shape are drawn where it covered them, and
    // the canvas shows the drag cursor.
    void BeginEndDrag();
    // Puts back the canvas's cursor.
    void RestoreCursor();
    // The line's hook with this point's place, then the canvas redrawn unless in quick-edit mode.
    void FinishDrag(float x, float y);

    int kind;
    qzPoint* point;  // the line's; not owned
};

#endif

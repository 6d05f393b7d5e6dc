// What the box-shaped classes share, the rectangle's family and the ellipse's: a width and a
// height, a body drawn at its top-left corner under its shadow, the keys "x", "y", "width" and
// "height" in files, and the four sides (0 top, 1 right, 2 bottom, 3 left) where lines meet it.
//
// It has no class record of its own: asked for their base, the rectangle and the ellipse answer
// the shape base, and no file names this class.
#ifndef MORVA_SHAPES_BOXOBJECT_H
#define MORVA_SHAPES_BOXOBJECT_H

#include "shapes/CanvasObject.h"

class BoxObject : public CanvasObject
{
public:
    void GetOwnSize(float* w, float* h) override;
    // The body in the shadow's tools at the shadow offsets (with the shadow on), then in the
    // shape's own.
    void OnDraw() override;
    // The base's keys, then "x", "y", "width" and "height".
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    // The base's keys, then "width" and "height" (a missing key keeps the value); a shape with
    // one region gives it the size.
    void ReadPrologAttributes(PrologTerm* clause) override;

protected:
    BoxObject(float w, float h) : width(w), height(h) {}
    BoxObject(float w, float h, WithoutDefaultRegion without)
        : CanvasObject(nullptr, without), width(w), height(h)
    {
    }

    // The body with its top-left corner at (left, top), in the DC's current tools.
    virtual void DrawBody(float left, float top) = 0;
    // ReadPrologAttributes over keys already gathered, for a class that reads more of them.
    void ReadBoxAttributes(const ShapeClauseKeys& keys);
    // The ends of side 0 to 3 along it (x for the top and bottom, y for the others), and the
    // point of that side at a coordinate along it.
    void SideRange(int side, float* low, float* high);
    void SidePoint(int side, float along, float* x, float* y);
    void CopySizeInto(BoxObject& copy) const
    {
        copy.width = width;
        copy.height = height;
    }

    float width;
    float height;
};

// The coordinate of the nth of count lines along a side from low to high: the middle with
// spacing off, else equal spacing.
float SpacedAlongSide(CanvasObject* shape, float low, float high, int nth, int count);
// The same, except that a line whose end at the shape is aligned to its next point (alignment
// type 2) leaves the side square towards that point, clamped to the side.
float AlignedAlongSide(CanvasObject* shape, Bool horizontalSide, float low, float high, int nth, int count,
                       LineObject* line);

#endif

// The rectangle (square or rounded corners) and the text shape, a rectangle that shows only the
// text of its regions. The rectangle is also the base of labels, handles, composites and the
// other box-shaped classes.
//
// Attachments 0 to 3 are the top, right, bottom and left sides; the lines at one side share it at
// equal spacing, in the order of the shape's line list (or all meet its middle with spacing off).
#ifndef MORVA_SHAPES_RECTANGLEOBJECT_H
#define MORVA_SHAPES_RECTANGLEOBJECT_H

#include "shapes/CanvasObject.h"

class RectangleObject : public CanvasObject
{
    QZ_DECLARE_DYNAMIC_CLASS(RectangleObject)
public:
    RectangleObject(float width = 0, float height = 0);

    void GetOwnSize(float* w, float* h) override;
    // Where the segment from (x2, y2) towards the centre first meets the box (shadow included);
    // the centre when (x2, y2) lies inside.
    Bool GetPerimeterPoint(float x1, float y1, float x2, float y2, float* x3, float* y3) override;
    void OnDraw() override;
    // Sizes below 1 become 1.
    void SetSize(float w, float h, Bool recursive = TRUE) override;
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    void ReadPrologAttributes(PrologTerm* clause) override;
    Bool GetAttachmentPosition(int attachment, float* x, float* y, int nth = 0, int lineCount = 1,
                               LineObject* line = nullptr) override;
    CanvasObject* Clone() override;
    void CopyInto(CanvasObject& copy) override;

    // Leaves the DC as drawing the rectangle leaves it (its tools; its text centred, as the
    // first drawing centres it) without drawing: a redraw passes so over a rectangle of this
    // class whose pixels all show nowhere.
    void PassOver();
    // 0 square corners; a negative radius is a proportion of the smaller side. Draws nothing.
    void SetCornerRadius(float radius) { cornerRadius = radius; }
    float GetCornerRadius() const { return cornerRadius; }

protected:
    // The body at the top-left corner, with the DC's current tools.
    void DrawBody(float left, float top);

    float width;
    float height;
    float cornerRadius;
};

class TextObject : public RectangleObject
{
    QZ_DECLARE_DYNAMIC_CLASS(TextObject)
public:
    TextObject(float width = 0, float height = 0) : RectangleObject(width, height) {}

    // No outline, fill or shadow: only the text of the regions is drawn.
    void OnDraw() override {}
    CanvasObject* Clone() override;
};

// The keys of the box-shaped classes after the base's: "x", "y", "width" and "height"; reading
// takes the last two (a missing key keeps the value), and a shape with one region gives it the
// size.
void WriteBoxKeys(CanvasObject* shape, PrologClauseWriter* clause, float width, float height);
void ReadBoxKeys(CanvasObject* shape, const ShapeClauseKeys& keys, float* width, float* height);

// The coordinate of the nth of count lines along a side from low to high (rectangles and ellipses
// alike): the middle with spacing off, else equal spacing.
float SpacedAlongSide(CanvasObject* shape, float low, float high, int nth, int count);

#endif

// The rectangle (square or rounded corners) and the text shape, a rectangle that shows only the
// text of its regions. The rectangle is also the base of labels, handles, composites and the
// other box-shaped classes.
//
// Attachments 0 to 3 are the top, right, bottom and left sides; the lines at one side share it at
// equal spacing, in the order of the shape's line list (or all meet its middle with spacing off).
#ifndef MORVA_SHAPES_RECTANGLEOBJECT_H
#define MORVA_SHAPES_RECTANGLEOBJECT_H

#include "shapes/BoxObject.h"

class RectangleObject : public BoxObject
{
    QZ_DECLARE_DYNAMIC_CLASS(RectangleObject)
public:
    RectangleObject(float width = 0, float height = 0);
    // For a shape whose regions a read of its clause gives (the read replaces the default one).
    RectangleObject(float width, float height, WithoutDefaultRegion without)
        : BoxObject(width, height, without), cornerRadius(0)
    {
    }

    // Where the segment from (x2, y2) towards the centre first meets the box (shadow included);
    // the centre when (x2, y2) lies inside.
    Bool GetPerimeterPoint(float x1, float y1, float x2, float y2, float* x3, float* y3) override;
    // Sizes below 1 become 1.
    void SetSize(float w, float h, Bool recursive = TRUE) override;
    // The box's keys, then "corner" when the corners are rounded.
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
    void DrawBody(float left, float top) override;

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

#endif

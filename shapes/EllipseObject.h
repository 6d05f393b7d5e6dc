// The ellipse and the circle. A circle is an ellipse of equal axes whose outline, for lines, stays
// a circle of its width's radius even when it is given two different sizes.
//
// Attachments 0 to 3 are the top, right, bottom and left sides; the lines at one side are spread
// as on a rectangle and then carried straight out onto the outline (an ellipse without area keeps
// them on its box's side).
#ifndef MORVA_SHAPES_ELLIPSEOBJECT_H
#define MORVA_SHAPES_ELLIPSEOBJECT_H

#include "shapes/BoxObject.h"

class EllipseObject : public BoxObject
{
    QZ_DECLARE_DYNAMIC_CLASS(EllipseObject)
public:
    EllipseObject(float width = 0, float height = 0);
    // For a shape whose regions a read of its clause gives (the read replaces the default one).
    EllipseObject(float width, float height, WithoutDefaultRegion without) : BoxObject(width, height, without) {}

    // Where the line from the centre towards (x2, y2) leaves the ellipse (shadow included).
    Bool GetPerimeterPoint(float x1, float y1, float x2, float y2, float* x3, float* y3) override;
    // Takes the sizes exactly as given.
    void SetSize(float w, float h, Bool recursive = TRUE) override;
    Bool GetAttachmentPosition(int attachment, float* x, float* y, int nth = 0, int lineCount = 1,
                               LineObject* line = nullptr) override;
    CanvasObject* Clone() override;
    void CopyInto(CanvasObject& copy) override;

protected:
    void DrawBody(float left, float top) override;
};

class CircleObject : public EllipseObject
{
    QZ_DECLARE_DYNAMIC_CLASS(CircleObject)
public:
    explicit CircleObject(float diameter = 0) : EllipseObject(diameter, diameter) {}
    CircleObject(float diameter, WithoutDefaultRegion without) : EllipseObject(diameter, diameter, without) {}

    // The point at the radius (half the width) towards (x2, y2); the shadow does not count.
    Bool GetPerimeterPoint(float x1, float y1, float x2, float y2, float* x3, float* y3) override;
    CanvasObject* Clone() override;
};

#endif

#include "shapes/EllipseObject.h"

#include "graphics/qzDC.h"
#include "shapes/ShapeGeometry.h"

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(EllipseObject, CanvasObject, (100.0f, 50.0f))
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(CircleObject, EllipseObject, (100.0f))

EllipseObject::EllipseObject(float w, float h) : BoxObject(w, h)
{
    SizeDefaultRegion();
}

Bool EllipseObject::GetPerimeterPoint(float x1, float y1, float x2, float y2, float* x3, float* y3)
{
    // The intersection routine takes the crossing on the side of its first point: the far one.
    float w, h;
    GetBoundingBoxMax(&w, &h);
    IntersectLineWithEllipse(xpos, ypos, w, h, x2, y2, x1, y1, x3, y3);
    return TRUE;
}

void EllipseObject::DrawBody(float left, float top)
{
    dc->DrawEllipse(left, top, width, height);
}

void EllipseObject::SetSize(float w, float h, Bool)
{
    SetAttachmentSize(w, h);
    width = w;
    height = h;
    SizeDefaultRegion();
}

Bool EllipseObject::GetAttachmentPosition(int attachment, float* x, float* y, int nth, int lineCount,
                                          LineObject* line)
{
    if (!attachmentMode || attachment < 0 || attachment > 3)
        return CanvasObject::GetAttachmentPosition(attachment, x, y, nth, lineCount, line);
    float low, high;
    SideRange(attachment, &low, &high);
    const float along = SpacedAlongSide(this, low, high, nth, lineCount);
    SidePoint(attachment, along, x, y);
    // Carried along the side's normal onto the outline: the crossing nearest a point far out
    // beyond that side. An ellipse without area is the middle line of its box, and the ends of
    // that line are the box's sides: it keeps the point there (the search finds no crossing and
    // would answer the point on the middle line, the centre for the two sides at the ends).
    if (width == 0 || height == 0)
        return TRUE;
    switch (attachment) {
    case 0:
        IntersectLineWithEllipse(xpos, ypos, width, height, along, ypos - height - 500, along, ypos, x, y);
        break;
    case 1:
        IntersectLineWithEllipse(xpos, ypos, width, height, xpos + width + 500, along, xpos, along, x, y);
        break;
    case 2:
        IntersectLineWithEllipse(xpos, ypos, width, height, along, ypos + height + 500, along, ypos, x, y);
        break;
    default:
        IntersectLineWithEllipse(xpos, ypos, width, height, xpos - width - 500, along, xpos, along, x, y);
        break;
    }
    return TRUE;
}

void EllipseObject::CopyInto(CanvasObject& copy)
{
    CanvasObject::CopyInto(copy);
    if (!copy.IsKindOf(QZ_CLASSINFO(EllipseObject)))
        return;
    CopySizeInto((EllipseObject&)copy);
}

CanvasObject* EllipseObject::Clone()
{
    EllipseObject* copy = new EllipseObject(0, 0);
    CopyInto(*copy);
    return copy;
}

Bool CircleObject::GetPerimeterPoint(float, float, float x2, float y2, float* x3, float* y3)
{
    IntersectLineWithCircle(width / 2, xpos, ypos, x2, y2, x3, y3);
    return TRUE;
}

CanvasObject* CircleObject::Clone()
{
    CircleObject* copy = new CircleObject(0);
    CopyInto(*copy);
    return copy;
}

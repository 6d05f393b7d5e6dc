#include "shapes/EllipseObject.h"

#include "graphics/qzDC.h"
#include "shapes/RectangleObject.h"
#include "shapes/ShapeClauseKeys.h"
#include "shapes/ShapeGeometry.h"

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(EllipseObject, CanvasObject, (100.0f, 50.0f))
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(CircleObject, EllipseObject, (100.0f))

EllipseObject::EllipseObject(float w, float h) : width(w), height(h)
{
    SizeDefaultRegion();
}

void EllipseObject::GetOwnSize(float* w, float* h)
{
    *w = width;
    *h = height;
}

Bool EllipseObject::GetPerimeterPoint(float x1, float y1, float x2, float y2, float* x3, float* y3)
{
    // The intersection routine takes the crossing on the side of its first point: the far one.
    float w, h;
    GetBoundingBoxMax(&w, &h);
    IntersectLineWithEllipse(xpos, ypos, w, h, x2, y2, x1, y1, x3, y3);
    return TRUE;
}

void EllipseObject::OnDraw()
{
    if (!dc)
        return;
    const float left = xpos - width / 2, top = ypos - height / 2;
    if (SelectShadowTools())
        dc->DrawEllipse(left + shadowOffsetX, top + shadowOffsetY, width, height);
    SelectOwnTools();
    dc->DrawEllipse(left, top, width, height);
}

void EllipseObject::SetSize(float w, float h, Bool)
{
    SetAttachmentSize(w, h);
    width = w;
    height = h;
    SizeDefaultRegion();
}

void EllipseObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    CanvasObject::WritePrologAttributes(clause);
    WriteBoxKeys(this, clause, width, height);
}

void EllipseObject::ReadPrologAttributes(PrologTerm* clause)
{
    PrefetchClause(clause);
    const ShapeClauseKeys keys(clause);
    ReadCommonAttributes(keys);
    ReadBoxKeys(this, keys, &width, &height);
}

Bool EllipseObject::GetAttachmentPosition(int attachment, float* x, float* y, int nth, int lineCount,
                                          LineObject* line)
{
    if (!attachmentMode) {
        *x = xpos;
        *y = ypos;
        return TRUE;
    }
    if (attachment < 0 || attachment > 3)
        return CanvasObject::GetAttachmentPosition(attachment, x, y, nth, lineCount, line);

    // The spaced point on the side of the box, carried along the side's normal onto the outline:
    // the crossing nearest a point far out beyond that side.
    const float left = xpos - width / 2, right = xpos + width / 2;
    const float top = ypos - height / 2, bottom = ypos + height / 2;
    float alongX = SpacedAlongSide(this, left, right, nth, lineCount);
    float alongY = SpacedAlongSide(this, top, bottom, nth, lineCount);
    switch (attachment) {
    case 0:
        IntersectLineWithEllipse(xpos, ypos, width, height, alongX, ypos - height - 500, alongX, ypos, x, y);
        break;
    case 1:
        IntersectLineWithEllipse(xpos, ypos, width, height, xpos + width + 500, alongY, xpos, alongY, x, y);
        break;
    case 2:
        IntersectLineWithEllipse(xpos, ypos, width, height, alongX, ypos + height + 500, alongX, ypos, x, y);
        break;
    default:
        IntersectLineWithEllipse(xpos, ypos, width, height, xpos - width - 500, alongY, xpos, alongY, x, y);
        break;
    }
    return TRUE;
}

void EllipseObject::CopyInto(CanvasObject& copy)
{
    CanvasObject::CopyInto(copy);
    if (!copy.IsKindOf(QZ_CLASSINFO(EllipseObject)))
        return;
    EllipseObject& ellipse = (EllipseObject&)copy;
    ellipse.width = width;
    ellipse.height = height;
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

#include "shapes/RectangleObject.h"

#include "foundation/qzProlog.h"
#include "graphics/qzDC.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeClauseKeys.h"
#include "shapes/ShapeGeometry.h"

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(RectangleObject, CanvasObject, (100.0f, 50.0f))
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(TextObject, RectangleObject, (100.0f, 50.0f))

RectangleObject::RectangleObject(float w, float h) : width(w), height(h), cornerRadius(0)
{
    SizeDefaultRegion();
}

void RectangleObject::GetOwnSize(float* w, float* h)
{
    *w = width;
    *h = height;
}

Bool RectangleObject::GetPerimeterPoint(float, float, float x2, float y2, float* x3, float* y3)
{
    float w, h;
    GetBoundingBoxMax(&w, &h);
    IntersectLineWithBox(w, h, xpos, ypos, x2, y2, x3, y3);
    return TRUE;
}

void RectangleObject::DrawBody(float left, float top)
{
    if (cornerRadius != 0)
        dc->DrawRoundedRectangle(left, top, width, height, cornerRadius);
    else
        dc->DrawRectangle(left, top, width, height);
}

void RectangleObject::OnDraw()
{
    if (!dc)
        return;
    const float left = xpos - width / 2, top = ypos - height / 2;
    if (SelectShadowTools())
        DrawBody(left + shadowOffsetX, top + shadowOffsetY);
    SelectOwnTools();
    DrawBody(left, top);
}

void RectangleObject::PassOver()
{
    if (!shown || !dc)
        return;
    SelectShadowTools();
    SelectOwnTools();
    float w, h;
    SelectTextTools(&w, &h);
}

void RectangleObject::SetSize(float w, float h, Bool)
{
    SetAttachmentSize(w, h);
    width = w > 1 ? w : 1;
    height = h > 1 ? h : 1;
    SizeDefaultRegion();
}

void WriteBoxKeys(CanvasObject* shape, PrologClauseWriter* clause, float width, float height)
{
    clause->AddAttributeValue("x", shape->GetX());
    clause->AddAttributeValue("y", shape->GetY());
    clause->AddAttributeValue("width", width);
    clause->AddAttributeValue("height", height);
}

void ReadBoxKeys(CanvasObject* shape, const ShapeClauseKeys& keys, float* width, float* height)
{
    keys.Get(ShapeClauseKeys::Width, *width);
    keys.Get(ShapeClauseKeys::Height, *height);
    if (shape->GetRegions().Number() == 1)
        ((ObjectRegion*)shape->GetRegions().First()->Data())->SetSize(*width, *height);
}

void RectangleObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    CanvasObject::WritePrologAttributes(clause);
    WriteBoxKeys(this, clause, width, height);
    if (cornerRadius != 0)
        clause->AddAttributeValue("corner", cornerRadius);
}

void RectangleObject::ReadPrologAttributes(PrologTerm* clause)
{
    PrefetchClause(clause);
    const ShapeClauseKeys keys(clause);
    ReadCommonAttributes(keys);
    keys.Get(ShapeClauseKeys::Corner, cornerRadius);
    ReadBoxKeys(this, keys, &width, &height);
}

float SpacedAlongSide(CanvasObject* shape, float low, float high, int nth, int count)
{
    if (!shape->GetSpaceAttachments())
        return (low + high) / 2;
    return low + (high - low) * float(nth + 1) / float(count + 1);
}

Bool RectangleObject::GetAttachmentPosition(int attachment, float* x, float* y, int nth, int lineCount,
                                            LineObject* line)
{
    if (!attachmentMode) {
        *x = xpos;
        *y = ypos;
        return TRUE;
    }
    if (attachment < 0 || attachment > 3)
        return CanvasObject::GetAttachmentPosition(attachment, x, y, nth, lineCount, line);

    const float left = xpos - width / 2, right = xpos + width / 2;
    const float top = ypos - height / 2, bottom = ypos + height / 2;
    const Bool horizontalSide = attachment == 0 || attachment == 2;
    const float low = horizontalSide ? left : top, high = horizontalSide ? right : bottom;

    // An end aligned to its next point leaves the side square towards it.
    float along;
    const qzPoint* next = nullptr;
    if (spaceAttachments && line && line->GetAlignmentType(line->IsEnd(this)) == 2)
        next = line->GetNextControlPoint(this);
    if (next) {
        along = horizontalSide ? next->x : next->y;
        along = along < low ? low : (along > high ? high : along);
    } else {
        along = SpacedAlongSide(this, low, high, nth, lineCount);
    }

    switch (attachment) {
    case 0:
        *x = along;
        *y = top;
        break;
    case 1:
        *x = right;
        *y = along;
        break;
    case 2:
        *x = along;
        *y = bottom;
        break;
    default:
        *x = left;
        *y = along;
        break;
    }
    return TRUE;
}

void RectangleObject::CopyInto(CanvasObject& copy)
{
    CanvasObject::CopyInto(copy);
    if (!copy.IsKindOf(QZ_CLASSINFO(RectangleObject)))
        return;
    RectangleObject& rectangle = (RectangleObject&)copy;
    rectangle.width = width;
    rectangle.height = height;
    rectangle.cornerRadius = cornerRadius;
}

CanvasObject* RectangleObject::Clone()
{
    RectangleObject* copy = new RectangleObject(0, 0);
    CopyInto(*copy);
    return copy;
}

CanvasObject* TextObject::Clone()
{
    TextObject* copy = new TextObject(0, 0);
    CopyInto(*copy);
    return copy;
}

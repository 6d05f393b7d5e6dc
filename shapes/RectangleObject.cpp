/*
 * Implements a box whose corners are rounded when its corner radius is not zero, and a text shape
 * that reuses all of it but cloning. Size and position come from the base classes; this code adds
 * the radius to drawing, saving, reading and copying, and spreads lines along the four sides as
 * attachments.
 */
#include "shapes/RectangleObject.h"

#include "foundation/qzProlog.h"
#include "graphics/qzDC.h"
#include "shapes/ShapeClauseKeys.h"
#include "shapes/ShapeGeometry.h"

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(RectangleObject, CanvasObject, (100.0f, 50.0f))
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(TextObject, RectangleObject, (100.0f, 50.0f))

RectangleObject::RectangleObject(float w, float h) : BoxObject(w, h), cornerRadius(0)
{
    SizeDefaultRegion();
}

// Ignores the line's first point and measures from the centre. The corner radius is not
// considered, so rounded corners count as square.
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

// Goes through the tool selections for shadow, body and text but draws nothing itself; the text
// size is discarded.
void RectangleObject::PassOver()
{
    if (!shown || !dc)
        return;
    SelectShadowTools();
    SelectOwnTools();
    float w, h;
    SelectTextTools(&w, &h);
}

// Each side is at least 1, so (-20, 30) gives 1 x 30.
void RectangleObject::SetSize(float w, float h, Bool)
{
    SetAttachmentSize(w, h);
    width = w > 1 ? w : 1;
    height = h > 1 ? h : 1;
    SizeDefaultRegion();
}

void RectangleObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    BoxObject::WritePrologAttributes(clause);
    if (cornerRadius != 0)
        clause->AddAttributeValue("corner", cornerRadius);
}

void RectangleObject::ReadPrologAttributes(PrologTerm* clause)
{
    PrefetchClause(clause);
    const ShapeClauseKeys keys(clause);
    ReadBoxAttributes(keys);
    keys.Get(ShapeClauseKeys::Corner, cornerRadius);
}

Bool RectangleObject::GetAttachmentPosition(int attachment, float* x, float* y, int nth, int lineCount,
                                            LineObject* line)
{
    // Ids 0 to 3 are the sides; others go to the base class, as do all ids with attachmentMode
    // off.
    if (!attachmentMode || attachment < 0 || attachment > 3)
        return CanvasObject::GetAttachmentPosition(attachment, x, y, nth, lineCount, line);
    float low, high;
    SideRange(attachment, &low, &high);
    SidePoint(attachment, AlignedAlongSide(this, attachment % 2 == 0, low, high, nth, lineCount, line), x, y);
    return TRUE;
}

void RectangleObject::CopyInto(CanvasObject& copy)
{
    CanvasObject::CopyInto(copy);
    if (!copy.IsKindOf(QZ_CLASSINFO(RectangleObject)))
        return;
    RectangleObject& rectangle = (RectangleObject&)copy;
    CopySizeInto(rectangle);
    rectangle.cornerRadius = cornerRadius;
}

CanvasObject* RectangleObject::Clone()
{
    // The zero size is a placeholder until CopyInto fills the copy.
    RectangleObject* copy = new RectangleObject(0, 0);
    CopyInto(*copy);
    return copy;
}

// The inherited Clone would make a plain RectangleObject.
CanvasObject* TextObject::Clone()
{
    TextObject* copy = new TextObject(0, 0);
    CopyInto(*copy);
    return copy;
}

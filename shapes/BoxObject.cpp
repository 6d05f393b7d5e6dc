/*
 * Gives box shapes their drawing, their keys in files and the geometry of their sides, all
 * reckoned from a position that is the centre. For a line, a side's range is the input to the
 * spacing functions, which choose a coordinate within it, and SidePoint turns such a coordinate
 * into a point.
 */
#include "shapes/BoxObject.h"

#include "foundation/qzProlog.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeClauseKeys.h"

void BoxObject::GetOwnSize(float* w, float* h)
{
    *w = width;
    *h = height;
}

void BoxObject::OnDraw()
{
    if (!dc)
        return;
    const float left = xpos - width / 2, top = ypos - height / 2;
    // The shadow goes first so that the body lies over it; the shape's own tools must then be
    // selected again.
    if (SelectShadowTools())
        DrawBody(left + shadowOffsetX, top + shadowOffsetY);
    SelectOwnTools();
    DrawBody(left, top);
}

void BoxObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    CanvasObject::WritePrologAttributes(clause);
    clause->AddAttributeValue("x", xpos);
    clause->AddAttributeValue("y", ypos);
    clause->AddAttributeValue("width", width);
    clause->AddAttributeValue("height", height);
}

void BoxObject::ReadPrologAttributes(PrologTerm* clause)
{
    PrefetchClause(clause);
    ReadBoxAttributes(ShapeClauseKeys(clause));
}

void BoxObject::ReadBoxAttributes(const ShapeClauseKeys& keys)
{
    ReadCommonAttributes(keys);
    keys.Get(ShapeClauseKeys::Width, width);
    keys.Get(ShapeClauseKeys::Height, height);
    if (regions.Number() == 1)
        ((ObjectRegion*)regions.First()->Data())->SetSize(width, height);
}

void BoxObject::SideRange(int side, float* low, float* high)
{
    if (side == 0 || side == 2) {
        *low = xpos - width / 2;
        *high = xpos + width / 2;
    } else {
        *low = ypos - height / 2;
        *high = ypos + height / 2;
    }
}

void BoxObject::SidePoint(int side, float along, float* x, float* y)
{
    // A box centred on (50, 50) and 40 wide gives (70, 45) for side 1 at 45. Any side other than
    // 0, 1 and 2 counts as the left.
    const Bool horizontalSide = side == 0 || side == 2;
    *x = horizontalSide ? along : (side == 1 ? xpos + width / 2 : xpos - width / 2);
    *y = horizontalSide ? (side == 0 ? ypos - height / 2 : ypos + height / 2) : along;
}

float SpacedAlongSide(CanvasObject* shape, float low, float high, int nth, int count)
{
    if (!shape->GetSpaceAttachments())
        return (low + high) / 2;
    // nth counts from 0. Dividing by count + 1 keeps lines off the corners: three lines on a side
    // from 0 to 100 meet it at 25, 50 and 75.
    return low + (high - low) * float(nth + 1) / float(count + 1);
}

float AlignedAlongSide(CanvasObject* shape, Bool horizontalSide, float low, float high, int nth, int count,
                       LineObject* line)
{
    if (shape->GetSpaceAttachments() && line && line->GetAlignmentType(line->IsEnd(shape)) == 2)
        if (const qzPoint* next = line->GetNextControlPoint(shape)) {
            // On a side from 10 to 50, a next point at 30 gives 30 and one at 70 gives 50.
            const float along = horizontalSide ? next->x : next->y;
            return along < low ? low : (along > high ? high : along);
        }
    return SpacedAlongSide(shape, low, high, nth, count);
}

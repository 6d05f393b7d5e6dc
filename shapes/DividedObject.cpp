/*
 * Lays a rectangle out as regions stacked from top to bottom, each taking a share of the height,
 * with separator lines between them. Layout, drawing, separator handles and the separator drag
 * each walk the regions from the top edge, add height times proportion, and stop at the bottom
 * edge, so a change to that rule has to be made in all of them. Attachment positions are read from
 * the sizes and places SetRegionSizes stored, so it has to run after a change of size or
 * proportions and before lines are moved. Releasing a separator handle shares the height of two
 * neighbouring regions anew.
 */
#include "shapes/DividedObject.h"

#include <cmath>
#include <cstdio>

#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzDC.h"
#include "graphics/qzPoint.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeLibrary.h"
#include "shapes/ShapePropertyForm.h"

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(DividedObject, RectangleObject, (100.0f, 50.0f))
QZ_IMPLEMENT_ABSTRACT_CLASS(DividedObjectControlPoint, ControlPoint)

static ObjectRegion* RegionOf(qzNode* node)
{
    return (ObjectRegion*)node->Data();
}

DividedObject::DividedObject(float w, float h) : RectangleObject(w, h)
{
    ClearRegions();
}

float DividedObject::LayoutProportion(ObjectRegion* region)
{
    float px, py;
    region->GetProportions(&px, &py);
    // A proportion of 0 or less counts as not set and becomes an equal share: 0.25 each with four
    // regions. The shares are not scaled to add up to 1; callers clamp at the bottom edge instead.
    if (py > 0)
        return py;
    return regions.Number() > 0 ? 1.0f / regions.Number() : 0.0f;
}

void DividedObject::SetRegionSizes()
{
    if (regions.Number() == 0)
        return;
    const float bottom = ypos + height / 2;
    float top = ypos - height / 2;
    for (qzNode* node = regions.First(); node; node = node->Next()) {
        ObjectRegion* region = RegionOf(node);
        const float p = LayoutProportion(region);
        // With ypos 100, height 90 and three equal regions, top starts at 55 and the ends fall at
        // 85, 115 and 145. The stored positions are offsets from the shape's centre: -30, 0 and
        // 30.
        const float end = std::fmin(top + height * p, bottom);
        region->SetSize(width, height * p);
        region->SetPosition(0, (top + end) / 2 - ypos);
        top = end;
    }
}

void DividedObject::SetSize(float w, float h, Bool)
{
    // Called while width and height still hold the old size, so the old and new sizes are both at
    // hand.
    SetAttachmentSize(w, h);
    width = w;
    height = h;
    SetRegionSizes();
}

void DividedObject::OnDrawContents()
{
    if (!dc)
        return;
    if (pen)
        dc->SetPen(pen);
    if (textColourName)
        dc->SetTextForeground(&textColour);
    if (brush)
        dc->SetTextBackground(&brush->GetColour());
    // Leaving here skips the separator lines as well as the text.
    if (textSuppressed)
        return;
    dc->SetBackgroundMode(qzTRANSPARENT);

    const float left = xpos - width / 2, right = xpos + width / 2, shapeBottom = ypos + height / 2;
    const float share = regions.Number() > 0 ? 1.0f / regions.Number() : 0.0f;
    float top = ypos - height / 2;
    for (qzNode* node = regions.First(); node; node = node->Next()) {
        ObjectRegion* region = RegionOf(node);
        if (region->GetFont())
            dc->SetFont(region->GetFont());
        dc->SetTextForeground(region->GetColourObject());
        // Drawing takes a proportion of exactly 0 as it stands: that region shows nothing.
        float px, py;
        region->GetProportions(&px, &py);
        // Only a negative proportion gets the equal share here, unlike in LayoutProportion, where
        // 0 does too.
        const float p = py >= 0 ? py : share;
        const float unclamped = top + height * p;
        const float bottom = std::fmin(unclamped, shapeBottom);
        // The text box is centred in the region and 4 units smaller each way, which leaves 2 units
        // free on every side. A region from 55 to 85 gets a box 26 high, centred on 70.
        DrawFormattedText(dc, &region->GetFormattedText(), xpos, (top + bottom) / 2, width - 4, bottom - top - 4,
                          region->GetFormatMode());
        // A separator belongs to the region above it, so the last region draws none. One that
        // would fall below the shape is left out: with height 100 and proportions 0.5, 0.6 and
        // 0.2, the first is drawn 50 below the top and the second, at 110, is not. A region
        // without a pen has no line.
        if (unclamped <= shapeBottom && node->Next()) {
            if (qzPen* separator = region->GetPen()) {
                dc->SetPen(separator);
                dc->DrawLine(left, unclamped, right, unclamped);
            }
        }
        top = bottom;
    }
}

void DividedObject::OnRightClick(float x, float y, int keys, int attachment)
{
    if (keys & KEY_CTRL)
        EditSeparators();
    else
        CanvasObject::OnRightClick(x, y, keys, attachment);
}

CanvasObject* DividedObject::Clone()
{
    // The result is a plain DividedObject whatever the class of this object, so a subclass has to
    // override Clone to be copied as its own type. The qualified CopyInto call also bypasses
    // overrides in subclasses.
    DividedObject* copy = new DividedObject(width, height);
    RectangleObject::CopyInto(*copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Attachment points

int DividedObject::GetNumberOfAttachments()
{
    // Three regions have the built-in numbers 0 to 7, so the result is 8; an added attachment
    // point with id 12 raises it to 13. The numbers in between need not be valid, which is for
    // AttachmentIsValid to tell.
    int highest = 2 * regions.Number() + 1;
    for (qzNode* node = attachmentPoints.First(); node; node = node->Next()) {
        const int pointId = ((AttachmentPoint*)node->Data())->id;
        if (pointId > highest)
            highest = pointId;
    }
    return highest + 1;
}

Bool DividedObject::AttachmentIsValid(int attachment)
{
    if (attachment >= 0 && attachment < 2 * regions.Number() + 2)
        return TRUE;
    return CanvasObject::AttachmentIsValid(attachment);
}

Bool DividedObject::GetAttachmentPosition(int attachment, float* x, float* y, int nth, int lineCount,
                                          LineObject* line)
{
    const int n = regions.Number();
    if (!attachmentMode || attachment < 0 || attachment >= 2 * n + 2)
        return CanvasObject::GetAttachmentPosition(attachment, x, y, nth, lineCount, line);
    const float left = xpos - width / 2, right = xpos + width / 2;
    const float top = ypos - height / 2, bottom = ypos + height / 2;
    // Numbers run clockwise from the top. With three regions, 0 is the top, 1 to 3 the right sides
    // going down, 4 the bottom, and 5 to 7 the left sides going up.
    if (attachment == 0 || attachment == n + 1) {
        *x = AlignedAlongSide(this, TRUE, left, right, nth, lineCount, line);
        *y = attachment == 0 ? top : bottom;
        return TRUE;
    }
    // The right side of regions 1 to n, then the left side of regions n to 1.
    const Bool rightSide = attachment <= n;
    // On the left the count runs backwards: with three regions, attachment 5 gives index 7 - 5 =
    // 2, the lowest region, and 7 gives index 0, the top one.
    const int index = rightSide ? attachment - 1 : 2 * n + 1 - attachment;
    qzNode* node = regions.Nth(index);
    if (!node) {
        *x = xpos;
        *y = ypos;
        return FALSE;
    }
    float rx, ry, rw, rh;
    RegionOf(node)->GetPosition(&rx, &ry);
    RegionOf(node)->GetSize(&rw, &rh);
    const float regionTop = ypos + ry - rh / 2;
    *x = rightSide ? right : left;
    *y = AlignedAlongSide(this, FALSE, regionTop, regionTop + rh, nth, lineCount, line);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Separator handles

void DividedObject::MakeControlPoints()
{
    // The sizing handles have to be made first, because the base reset gives the first eight
    // handles in the list the corner and edge places.
    CanvasObject::MakeControlPoints();
    MakeMandatoryControlPoints();
}

void DividedObject::MakeMandatoryControlPoints()
{
    if (!canvas)
        return;
    const float bottom = ypos + height / 2;
    float top = ypos - height / 2;
    int index = 0;
    // The last region has no separator below it, so n regions give n - 1 handles. For three equal
    // regions in a height of 90, the handles sit at offsets -15 and 15 from the centre.
    for (qzNode* node = regions.First(); node && node->Next(); node = node->Next(), ++index) {
        const float separator = std::fmin(top + height * LayoutProportion(RegionOf(node)), bottom);
        top = separator;
        DividedObjectControlPoint* handle =
            new DividedObjectControlPoint(canvas, this, index, CONTROL_POINT_SIZE, 0, separator - ypos, 0);
        canvas->AppendNewShape(handle);
        controlPoints.Append(handle);
    }
}

void DividedObject::ResetControlPoints()
{
    // The sizing handles exist when there are more handles than separators.
    if (controlPoints.Number() > regions.Number() - 1)
        CanvasObject::ResetControlPoints();
    ResetMandatoryControlPoints();
}

void DividedObject::ResetMandatoryControlPoints()
{
    const float bottom = ypos + height / 2;
    float top = ypos - height / 2;
    qzNode* handleNode = controlPoints.First();
    for (qzNode* node = regions.First(); node && node->Next(); node = node->Next()) {
        const float separator = std::fmin(top + height * LayoutProportion(RegionOf(node)), bottom);
        top = separator;
        // Passes over the sizing handles, so that the first separator handle found goes with the
        // first region, the next with the second, and so on.
        while (handleNode && !((qzObject*)handleNode->Data())->IsKindOf(QZ_CLASSINFO(DividedObjectControlPoint)))
            handleNode = handleNode->Next();
        if (!handleNode)
            return;
        ((ControlPoint*)handleNode->Data())->SetOffsets(0, separator - ypos);
        handleNode = handleNode->Next();
    }
}

// The index counts from 0 and names the region above the separator; the drag resizes that region
// and the one after it.
DividedObjectControlPoint::DividedObjectControlPoint(ObjectCanvas* theCanvas, DividedObject* theShape, int index,
                                                     float size, float xOffset, float yOffset, int kind)
    : ControlPoint(theCanvas, theShape, size, xOffset, yOffset, kind), regionIndex(index)
{
}

void DividedObjectControlPoint::DrawSeparatorLine(float y)
{
    if (!dc || !shape)
        return;
    float w, h;
    shape->GetOwnSize(&w, &h);
    dc->DrawLine(shape->GetX() - w / 2, y, shape->GetX() + w / 2, y);
}

void DividedObjectControlPoint::OnBeginDragLeft(float, float y, int, int)
{
    if (dc) {
        dc->SetLogicalFunction(qzXOR);
        dc->SetPen(BlackDashPen);
        dc->SetBrush(TransparentBrush);
    }
    DrawSeparatorLine(y);
    if (canvas)
        canvas->CaptureMouse();
}

// The draw flag is ignored: the line is inverted, so drawing it again at the same y removes it.
void DividedObjectControlPoint::OnDragLeft(Bool, float, float y, int, int)
{
    DrawSeparatorLine(y);
}

void DividedObjectControlPoint::OnEndDragLeft(float, float y, int, int)
{
    DividedObject* divided = (DividedObject*)shape;
    if (!divided)
        return;
    qzList& regions = divided->GetRegions();
    qzNode* own = regions.Nth(regionIndex);
    if (!own)
        return;
    if (dc)
        dc->SetLogicalFunction(qzCOPY);
    if (canvas)
        canvas->ReleaseMouse();

    // This walk repeats the layout to find the top of the region above the separator and the
    // bottom of the one below, the two limits of the drag.
    float w, h;
    divided->GetOwnSize(&w, &h);
    const float bottom = divided->GetY() + h / 2;
    float start = divided->GetY() - h / 2, regionTop = 0, followingBottom = 0;
    Bool following = FALSE;
    int index = 0;
    for (qzNode* node = regions.First(); node; node = node->Next(), ++index) {
        const float end = std::fmin(start + h * divided->LayoutProportion(RegionOf(node)), bottom);
        if (index == regionIndex)
            regionTop = start;
        else if (index == regionIndex + 1) {
            followingBottom = end;
            following = TRUE;
        }
        start = end;
    }
    // A drop on or beyond either limit changes nothing. The strict comparison keeps both new
    // proportions above 0, which LayoutProportion would otherwise read as not set. The height test
    // guards the divisions below.
    if (!following || !(regionTop < y && y < followingBottom) || h <= 0)
        return;

    // The lines are erased before the proportions change, while the regions still give their old
    // ends.
    divided->EraseLinks(-1);
    // The two regions share the height they had together, so the others stay in place. In a shape
    // from 55 to 145 with three equal regions, moving the first separator from 85 to 100 gives 45
    // / 90 = 0.5 and 15 / 90, about 0.17, and the second separator stays at 115.
    RegionOf(own)->SetProportions(0.0f, (y - regionTop) / h);
    RegionOf(own->Next())->SetProportions(0.0f, (followingBottom - y) / h);
    // Only this handle needs a new offset, as no other separator has moved.
    yoffset = y - divided->GetY();

    // The regions' sizes change: their text is wrapped again.
    index = 0;
    for (qzNode* node = regions.First(); node; node = node->Next(), ++index)
        if (const char* text = RegionOf(node)->GetText()) {
            // FormatText is handed a copy, so it does not depend on the region's own text buffer
            // while it works on that region.
            char* copy = qzCopyString(text);
            divided->FormatText(copy, index);
            delete[] copy;
        }
    // The stored sizes and positions come first, since the lines moved below take their ends from
    // them.
    divided->SetRegionSizes();
    divided->Draw();
    divided->OnMoveLinks();
}

// ---------------------------------------------------------------------------------------------
// The separator dialog

void DividedObject::EditSeparators()
{
    const int n = regions.Number();
    // A single region has no separator to edit.
    if (n < 2)
        return;
    qzBeginBusyCursor();
    ShapePropertyForm* form = new ShapePropertyForm("Divided nodes");
    // The dialog edits copies; they go back to the regions afterwards.
    char** colours = new char*[n - 1];
    char** styles = new char*[n - 1];
    int i = 0;
    for (qzNode* node = regions.First(); node && i < n - 1; node = node->Next(), ++i) {
        ObjectRegion* region = RegionOf(node);
        // A region without a pen colour is offered as BLACK. The form is given the addresses of
        // these array entries, so both arrays have to stay alive until the dialog is done.
        colours[i] = qzCopyString(region->GetPenColour() ? region->GetPenColour() : "BLACK");
        styles[i] = qzCopyString(PenStyleName(region->GetPenStyle()));
        char label[32];
        std::snprintf(label, sizeof label, "Region %d", i + 1);
        form->Add(qzMakeFormMessage(label));
        form->Add(qzMakeFormNewLine());
        form->Add(qzMakeFormString("Colour", &colours[i], qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames, "Invisible"),
                                   nullptr, 0, 150));
        form->Add(qzMakeFormString("Style", &styles[i], qzFORM_CHOICE, ShapeNameChoices(PenStyleNames), nullptr, 0, 100));
        // Breaks the line between entries but not after the last one: with four regions there are
        // three entries, and the first two are followed by a new line.
        if (n - 1 - i >= 2)
            form->Add(qzMakeFormNewLine());
    }
    // The strings are read and freed right after this call, so it must not return before the
    // dialog is finished.
    ShowShapePropertyDialog(form, canvas ? canvas->GetParent() : nullptr, "Divided object properties");

    i = 0;
    for (qzNode* node = regions.First(); node && i < n - 1; node = node->Next(), ++i) {
        ObjectRegion* region = RegionOf(node);
        // A style name the dialog does not offer leaves the style as it was.
        if (IsPenStyleName(styles[i]))
            region->SetPenStyle(PenStyleFromName(styles[i]));
        // The colour is set even when it was not edited, so a region that had none takes BLACK if
        // the choice is left alone.
        region->SetPenColour(colours[i]);
        delete[] colours[i];
        delete[] styles[i];
    }
    delete[] colours;
    delete[] styles;
    Draw();
}

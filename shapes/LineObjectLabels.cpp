// The labels of a line: the texts of its regions "Middle", "Start" and "End", each drawn on a white
// box at its label point plus an offset the user sets, and the label shapes a selected line shows
// around them.
#include <string>

#include "graphics/qzBrush.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(LabelObject, RectangleObject)

// ---------------------------------------------------------------------------------------------
// Texts

void LineObject::FormatText(const char* text, int regionId)
{
    BoundsChanged();
    // A null region ends the formatting here, before any size is touched.
    ObjectRegion* region = StartFormatting(text, regionId);
    if (!region)
        return;
    float width, height;
    region->GetSize(&width, &height);
    if ((width == 0 || height == 0) && text && *text) {
        width = 100;
        height = 50;
        region->SetSize(width, height);
    }
    AppendWrappedText(region, text, width, height);
    const int mode = region->GetFormatMode();
    qzList& lines = region->GetFormattedText();

    // Without the fit bit the box stays at the region's own size, and the text is centred in that.
    float boxWidth = width, boxHeight = height;
    if (mode & FORMAT_SIZE_TO_CONTENTS) {
        // The lines were wrapped at the old width, so the measured box fits those lines; they are
        // not wrapped again for the new size.
        MeasureFormattedText(dc, &lines, 0, 0, width, height, &boxWidth, &boxHeight);
        if (boxWidth != width || boxHeight != height) {
            float labelX = 0, labelY = 0;
            GetLabelPosition(regionId, &labelX, &labelY);
            // The old box has to be painted white before the region takes its new size, because
            // EraseRegion reads the size from the region. The other order would leave the rim of a
            // larger old box on the canvas.
            EraseRegion(region, labelX, labelY);
            LabelObject* label = GetLabelShape(regionId);
            // A label shape being made is moved before it is selected: it must not be selected
            // twice, which would give it a second set of handles.
            const Bool wasSelected = label && label->Selected();
            if (label) {
                // The label is deselected and erased while it still has its old size, then
                // resized, and selected again below only if it was selected before.
                label->Select(FALSE);
                label->Erase();
                label->SetSize(boxWidth, boxHeight, TRUE);
            }
            region->SetSize(boxWidth, boxHeight);
            if (label) {
                if (wasSelected)
                    label->Select(TRUE);
                label->Draw();
            }
        }
    }
    // Centring comes last, since it needs the final box, fitted or not.
    CentreText(dc, &lines, 0, 0, boxWidth, boxHeight, mode);
    textFormatted = TRUE;
}

void LineObject::OnDrawContents()
{
    if (textSuppressed)
        return;
    int i = 0;
    // A region's id is its place in the list. The step at the end of the loop also counts regions
    // without text, so an empty "Middle" still leaves "Start" with id 1.
    for (qzNode* node = regions.First(); node && i < 3; node = node->Next(), ++i) {
        // A region without text draws nothing: its place is not worked out.
        ObjectRegion* region = (ObjectRegion*)node->Data();
        if (region->GetFormattedText().Number() == 0)
            continue;
        float labelX = 0, labelY = 0;
        GetLabelPosition(i, &labelX, &labelY);
        DrawRegion(region, labelX, labelY);
    }
}

// The region's position is the offset from the label point to the centre of the box, not to its
// corner. With label point (100, 50), offset (10, -5) and size 60 x 20 the box starts at (80, 35).
// The callers check dc and region first, and the white pen and brush stay on the DC afterwards.
void LineObject::PaintRegionBox(ObjectRegion* region, float x, float y)
{
    float offsetX, offsetY, width, height;
    region->GetPosition(&offsetX, &offsetY);
    region->GetSize(&width, &height);
    dc->SetPen(WhiteBackgroundPen);
    dc->SetBrush(WhiteBackgroundBrush);
    dc->DrawRectangle(x + offsetX - width / 2, y + offsetY - height / 2, width, height);
}

void LineObject::DrawRegion(ObjectRegion* region, float x, float y)
{
    if (textSuppressed || !dc || !region || region->GetFormattedText().Number() == 0)
        return;
    // The text stands on an opaque white box that hides the line below it.
    if (region->GetFont())
        dc->SetFont(region->GetFont());
    PaintRegionBox(region, x, y);
    // PaintRegionBox left the white pen on the DC, so the line's own pen is put back.
    if (pen)
        dc->SetPen(pen);
    dc->SetTextForeground(region->GetColourObject());
    if (WhiteBackgroundBrush)
        dc->SetTextBackground(&WhiteBackgroundBrush->GetColour());
    float offsetX, offsetY, width, height;
    region->GetPosition(&offsetX, &offsetY);
    region->GetSize(&width, &height);
    DrawFormattedText(dc, &region->GetFormattedText(), x + offsetX, y + offsetY, width, height,
                      region->GetFormatMode());
}

// Paints at the region's present offset and size, so it must be called before either changes.
// Whatever else lies inside the box is painted over as well.
void LineObject::EraseRegion(ObjectRegion* region, float x, float y)
{
    if (textSuppressed || !dc || !region || region->GetFormattedText().Number() == 0)
        return;
    PaintRegionBox(region, x, y);
}

// ---------------------------------------------------------------------------------------------
// Label shapes

void LineObject::DeleteLabelShape(int regionId)
{
    // A reference to the array entry, so that the null assigned at the end clears the slot itself.
    // The id is not checked and must be 0 to 2.
    LabelObject*& label = labelShapes[regionId];
    if (!label)
        return;
    // Deselecting and leaving the canvas come before the delete, while the label is still whole.
    label->Select(FALSE);
    if (label->GetCanvas())
        label->RemoveFromCanvas(label->GetCanvas());
    delete label;
    label = nullptr;
}

void LineObject::Select(Bool select)
{
    CanvasObject::Select(select);
    if (!select) {
        for (int i = 0; i < 3; ++i)
            DeleteLabelShape(i);
        return;
    }
    if (!canvas)
        return;
    int i = 0;
    for (qzNode* node = regions.First(); node && i < 3; node = node->Next(), ++i) {
        ObjectRegion* region = (ObjectRegion*)node->Data();
        if (region->GetFormattedText().Number() == 0)
            continue;
        // Selecting a line that is already selected replaces its labels instead of leaking the
        // earlier ones.
        DeleteLabelShape(i);
        float width, height, offsetX, offsetY, labelX = 0, labelY = 0;
        region->GetSize(&width, &height);
        region->GetPosition(&offsetX, &offsetY);
        GetLabelPosition(i, &labelX, &labelY);
        LabelObject* label = new LabelObject(this, region, width, height);
        // The slot is filled before the move below, because formatting during that move looks for
        // the label with GetLabelShape.
        labelShapes[i] = label;
        label->AddToCanvas(canvas);
        label->Show(TRUE);
        // The label is placed at label point plus offset; LabelObject::OnMovePre subtracts the
        // label point again, so the region keeps the offset it had.
        label->Move(labelX + offsetX, labelY + offsetY, TRUE);
        label->Select(TRUE);
    }
}

void LineObject::OnDrawControlPoints()
{
    // Labels are drawn before the handles, so the handles end up on top of the dashed boxes.
    if (drawHandles)
        for (LabelObject* label : labelShapes)
            if (label)
                label->Draw();
    CanvasObject::OnDrawControlPoints();
}

void LineObject::OnEraseControlPoints()
{
    for (LabelObject* label : labelShapes)
        if (label)
            label->Erase();
    CanvasObject::OnEraseControlPoints();
}

LabelObject::LabelObject(LineObject* theLine, ObjectRegion* theRegion, float w, float h)
    : RectangleObject(w, h), line(theLine), region(theRegion)
{
    pen = BlackDashPen;
}

void LabelObject::OnDraw()
{
    if ((line && !line->GetDrawHandles()) || !dc)
        return;
    // A pen of width 0 stands for no outline here. The transparent brush below keeps the box from
    // covering the line's text.
    if (pen)
        dc->SetPen(pen->GetWidth() == 0 ? TransparentPen : pen);
    dc->SetBrush(StockTransparentBrush);
    const float left = xpos - width / 2, top = ypos - height / 2;
    if (cornerRadius > 0)
        dc->DrawRoundedRectangle(left, top, width, height, cornerRadius);
    else
        dc->DrawRectangle(left, top, width, height);
}

void LabelObject::OnLeftClick(float x, float y, int keys, int attachment)
{
    if (line)
        line->OnLeftClick(x, y, keys, attachment);
}

void LabelObject::OnRightClick(float x, float y, int keys, int attachment)
{
    if (line)
        line->OnRightClick(x, y, keys, attachment);
}

Bool LabelObject::OnMovePre(float x, float y, float, float, Bool)
{
    if (!line || !region)
        return TRUE;
    region->SetSize(width, height);
    int index = 0;
    // The region's place in the line's list gives its id, which selects the label point.
    qzNode* node = line->GetRegions().First();
    while (node && node->Data() != region) {
        node = node->Next();
        ++index;
    }
    if (!node || index > 2)
        return TRUE;
    float labelX = 0, labelY = 0;
    line->GetLabelPosition(index, &labelX, &labelY);
    // The reverse of the placing in LineObject::Select: a label dropped at (120, 40) with its
    // label point at (100, 50) gives the offset (20, -10).
    region->SetPosition(x - labelX, y - labelY);
    line->BoundsChanged();
    if (region->GetText()) {
        // Formatting replaces the region's text: it is given a copy.
        const std::string text = region->GetText();
        line->FormatText(text.c_str(), index);
        // FormatText only lays the text out, so the text has to be drawn separately at its new
        // place.
        line->DrawRegion(region, labelX, labelY);
    }
    return TRUE;
}

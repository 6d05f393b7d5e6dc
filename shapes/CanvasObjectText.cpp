// The text regions of a shape: naming, fonts, colours, formatting and drawing of the text.
#include "shapes/CanvasObject.h"

#include <cstdio>
#include <cstring>

#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "graphics/qzGDIObject.h"
#include "shapes/ObjectRegion.h"

// A region's id is its position in the list, counted from 0. A negative id or one past the end
// gives null, which the accessors below turn into a no-op or a default result.
ObjectRegion* CanvasObject::RegionAt(int regionId) const
{
    qzNode* node = regionId >= 0 ? regions.Nth(regionId) : nullptr;
    return node ? (ObjectRegion*)node->Data() : nullptr;
}

// The shape takes ownership, since ClearRegions deletes what the list holds. The new region's id
// is the number of regions there were before.
void CanvasObject::AddRegion(ObjectRegion* region)
{
    regions.Append(region);
}

// The loop frees the regions and leaves the nodes standing, so Next() stays valid until Clear
// drops them.
void CanvasObject::ClearRegions()
{
    for (qzNode* node = regions.First(); node; node = node->Next())
        delete (ObjectRegion*)node->Data();
    regions.Clear();
}

// The shape's own font changes even when no region has this id.
void CanvasObject::SetFont(qzFont* newFont, int regionId)
{
    font = newFont;
    if (ObjectRegion* region = RegionAt(regionId))
        region->SetFont(newFont);
}

qzFont* CanvasObject::GetFont(int regionId)
{
    ObjectRegion* region = RegionAt(regionId);
    return region ? region->GetFont() : nullptr;
}

void CanvasObject::SetFormatMode(int mode, int regionId)
{
    if (ObjectRegion* region = RegionAt(regionId))
        region->SetFormatMode(mode);
}

int CanvasObject::GetFormatMode(int regionId)
{
    ObjectRegion* region = RegionAt(regionId);
    return region ? region->GetFormatMode() : 0;
}

void CanvasObject::SetTextColour(const char* colourName, int regionId)
{
    // A name the database does not know leaves textColour as it was, but the name is still
    // recorded and handed to the region.
    if (GlobalColourDatabase && colourName)
        if (qzColour* found = GlobalColourDatabase->FindColour(colourName))
            textColour = *found;
    textColourName = qzSharedText(colourName);
    if (ObjectRegion* region = RegionAt(regionId))
        region->SetColour(colourName);
}

const char* CanvasObject::GetTextColour(int regionId)
{
    ObjectRegion* region = RegionAt(regionId);
    return region ? region->GetColour() : nullptr;
}

void CanvasObject::SetRegionName(const char* name, int regionId)
{
    if (ObjectRegion* region = RegionAt(regionId))
        region->SetName(name);
}

const char* CanvasObject::GetRegionName(int regionId)
{
    ObjectRegion* region = RegionAt(regionId);
    return region ? region->GetName() : nullptr;
}

// Unnamed regions are skipped but still counted, so the result is a valid id for RegionAt. With
// duplicate names the first one wins.
int CanvasObject::GetRegionId(const char* name)
{
    if (!name)
        return -1;
    int i = 0;
    for (qzNode* node = regions.First(); node; node = node->Next(), ++i) {
        const char* regionName = ((ObjectRegion*)node->Data())->GetName();
        if (regionName && std::strcmp(regionName, name) == 0)
            return i;
    }
    return -1;
}

// "parent.i", or "i" under an empty parent name.
static void DottedName(char* buffer, size_t size, const char* parentName, int i)
{
    if (parentName && *parentName)
        std::snprintf(buffer, size, "%s.%d", parentName, i);
    else
        std::snprintf(buffer, size, "%d", i);
}

// Regions and children are numbered separately from 0. Under an empty parent name the shape's
// second region is "1", while the first region of its second child is "1.0". The extra part per
// level keeps the two apart.
void CanvasObject::NameRegions(const char* parentName)
{
    // Names grow by one part per level of nesting; 400 bytes is far more than any symbol needs,
    // and snprintf cuts a deeper name rather than overrunning.
    char name[400];
    int i = 0;
    for (qzNode* node = regions.First(); node; node = node->Next(), ++i) {
        DottedName(name, sizeof name, parentName, i);
        ((ObjectRegion*)node->Data())->SetName(name);
    }
    int j = 0;
    for (qzNode* node = children.First(); node; node = node->Next(), ++j) {
        DottedName(name, sizeof name, parentName, j);
        ((CanvasObject*)node->Data())->NameRegions(name);
    }
}

// The shape's own regions are tried before its children, depth first. *regionId is written only on
// success and counts within the returned shape, not within this one.
CanvasObject* CanvasObject::FindRegion(const char* name, int* regionId)
{
    const int found = GetRegionId(name);
    if (found >= 0) {
        *regionId = found;
        return this;
    }
    for (qzNode* node = children.First(); node; node = node->Next())
        if (CanvasObject* shape = ((CanvasObject*)node->Data())->FindRegion(name, regionId))
            return shape;
    return nullptr;
}

void CanvasObject::FindRegionNames(qzStringList& names)
{
    for (qzNode* node = regions.First(); node; node = node->Next())
        names.Add(((ObjectRegion*)node->Data())->GetName());
    for (qzNode* node = children.First(); node; node = node->Next())
        ((CanvasObject*)node->Data())->FindRegionNames(names);
}

void CanvasObject::ClearText(int regionId)
{
    // The legacy lines belong to the default region, so clearing another region leaves them alone.
    if (regionId == 0) {
        for (qzNode* node = legacyTextLines.First(); node; node = node->Next())
            delete (ObjectTextLine*)node->Data();
        legacyTextLines.Clear();
    }
    if (ObjectRegion* region = RegionAt(regionId))
        region->ClearText();
}

// The text becomes one unwrapped line at offset 0, 0. Resetting textFormatted makes
// SelectTextTools centre it at the next draw, so no dc is needed here.
void CanvasObject::SetDefaultRegionText(const char* text)
{
    ObjectRegion* region = RegionAt(0);
    if (!region)
        return;
    region->ClearText();
    region->GetFormattedText().Append(new ObjectTextLine(0, 0, text));
    textFormatted = FALSE;
}

void CanvasObject::SizeDefaultRegion()
{
    ObjectRegion* region = RegionAt(0);
    if (!region)
        return;
    float width, height;
    GetOwnSize(&width, &height);
    region->SetSize(width, height);
}

// Existing lines are repositioned within the shape's own size; they are not wrapped again.
void CanvasObject::RecentreText()
{
    if (!dc)
        return;
    float width, height;
    GetOwnSize(&width, &height);
    for (qzNode* node = regions.First(); node; node = node->Next()) {
        ObjectRegion* region = (ObjectRegion*)node->Data();
        CentreText(dc, &region->GetFormattedText(), xpos, ypos, width, height, region->GetFormatMode());
    }
}

ObjectRegion* CanvasObject::StartFormatting(const char* text, int regionId)
{
    // Without a dc the old text survives, because this test comes before ClearText.
    if (!dc)
        return nullptr;
    ClearText(regionId);
    ObjectRegion* region = RegionAt(regionId);
    if (!region)
        return nullptr;
    region->SetText(text);
    // The font must be in the dc before AppendWrappedText runs, as the wrapping works through that
    // dc.
    dc->SetFont(region->GetFont());
    return region;
}

void CanvasObject::AppendWrappedText(ObjectRegion* region, const char* text, float width, float height)
{
    // Five units are held back in each direction, so a region of 100 by 50 wraps its text for 95
    // by 45.
    qzStringList* wrapped = WordWrapText(dc, text, width - 5, height - 5, region->GetFormatMode());
    for (qzNode* node = wrapped->First(); node; node = node->Next())
        region->GetFormattedText().Append(new ObjectTextLine(0, 0, qzStringList::StringAt(node)));
    delete wrapped;
}

void CanvasObject::FormatText(const char* text, int regionId)
{
    ObjectRegion* region = StartFormatting(text, regionId);
    if (!region)
        return;
    float width, height;
    region->GetSize(&width, &height);
    AppendWrappedText(region, text, width, height);

    float boxWidth = width, boxHeight = height;
    qzList& lines = region->GetFormattedText();
    // The shape grows or shrinks to its text only when this is its sole region. While
    // formatResizing is set, a FormatText call that arrives during the redraw of the composite
    // skips this block and cannot start another resize.
    if ((region->GetFormatMode() & FORMAT_SIZE_TO_CONTENTS) && lines.Number() > 0 && regions.Number() == 1 &&
        !formatResizing) {
        MeasureFormattedText(dc, &lines, xpos, ypos, width, height, &boxWidth, &boxHeight);
        // The margin is added once: with textMarginX at 5 and lines measuring 60, the new width is
        // 65.
        const float newWidth = textMarginX + boxWidth, newHeight = textMarginY + boxHeight;
        if (newWidth != width || newHeight != height) {
            CanvasObject* top = GetTopAncestor();
            if (top == this) {
                Erase();
                SetSize(newWidth, newHeight, TRUE);
                Move(xpos, ypos, TRUE);
            } else {
                // The composite around the shape takes its new size and is drawn once.
                formatResizing = TRUE;
                top->Erase();
                SetSize(newWidth, newHeight, TRUE);
                Move(xpos, ypos, TRUE);
                top->CalculateSize();
                // The control points were placed for the old bounds of the top shape, so a
                // selected one has them rebuilt after CalculateSize.
                if (top->Selected()) {
                    top->DeleteControlPoints();
                    top->MakeControlPoints();
                    top->MakeMandatoryControlPoints();
                }
                top->Draw();
                formatResizing = FALSE;
            }
            SetSize(newWidth, newHeight, TRUE);
            Move(xpos, ypos, TRUE);
            EraseContents();
        }
    }
    // The box is the measured one without margins if the block above ran, otherwise the region's
    // size.
    CentreText(dc, &lines, xpos, ypos, boxWidth, boxHeight, region->GetFormatMode());
    textFormatted = TRUE;
}

void CanvasObject::OnDrawContents()
{
    float width, height;
    // Tools are selected even when the text is suppressed. Width and height are filled in only
    // when a region comes back.
    ObjectRegion* region = SelectTextTools(&width, &height);
    if (region && !textSuppressed)
        DrawFormattedText(dc, &region->GetFormattedText(), xpos, ypos, width, height, region->GetFormatMode());
}

ObjectRegion* CanvasObject::SelectTextTools(float* width, float* height)
{
    if (!dc || regions.Number() == 0)
        return nullptr;
    GetOwnSize(width, height);
    ObjectRegion* region = RegionAt(0);
    if (pen)
        dc->SetPen(pen);
    if (region->GetFont())
        dc->SetFont(region->GetFont());
    dc->SetTextForeground(region->GetColourObject());
    dc->SetBackgroundMode(qzTRANSPARENT);
    // Centring is put off until a draw needs it, and comes after the font is selected into the
    // same dc.
    if (!textFormatted) {
        CentreText(dc, &region->GetFormattedText(), xpos, ypos, *width, *height, region->GetFormatMode());
        textFormatted = TRUE;
    }
    return region;
}

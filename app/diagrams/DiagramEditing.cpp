// The diagram card's editing operations on its selected images: drawing order, alignment,
// straight lines, the format and font of text regions, zoom, and styling every image by its type
// again. Each one that changes what the diagram file keeps marks the hierarchy modified, so that
// the change is saved at close.
#include "app/diagrams/DiagramCard.h"

#include "app/cards/CardFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/CardPrinting.h"
#include "app/diagrams/DiagramClipboard.h"
#include "app/diagrams/DiagramObject.h"
#include "app/diagrams/DiagramToolBar.h"
#include "app/diagrams/ImageEvents.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzFont.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapePropertyForm.h"
#include "windows/qzMenu.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

CanvasObject* ShapeAt(qzNode* node) { return (CanvasObject*)node->Data(); }

// Null means the shape carries no record of its own. Filters below rely on that, and code that
// keeps such a shape must test the result before using it.
vkImageRecord* OwnRecord(CanvasObject* shape) { return (vkImageRecord*)shape->GetClientData(); }

// Shapes that move as one image: those with a record that are node images or stand alone.
bool IsTopImage(CanvasObject* shape)
{
    // A part that has a record but is neither a node image nor without a parent fails here, so it
    // is not moved on its own.
    return OwnRecord(shape) && (IsNodeImage(shape) || !shape->GetParent());
}

// The image of a selected "Diagram item" when it is a node or junction image on the canvas.
CanvasObject* AlignableImage(vkItem* item, ObjectCanvas* canvas)
{
    if (!item || !item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)))
        return nullptr;
    CanvasObject* image = ((vkDiagramItem*)item)->GetImage();
    // The canvas is compared because an item may have its image elsewhere or none at all. Line
    // images fail the last test, so they neither move nor serve as the reference.
    if (!image || image->GetCanvas() != canvas || !(IsNodeImage(image) || IsJunctionImage(image)))
        return nullptr;
    return image;
}

// The selected images with a record on the canvas.
std::vector<CanvasObject*> SelectedImages(ObjectCanvas* canvas)
{
    std::vector<CanvasObject*> images;
    canvas->GetSelectedShapes(images);
    // Removing the shapes without a record here lets callers use the record of each result without
    // a null test, as StraightenLines does. The order of the remaining shapes is unchanged.
    images.erase(std::remove_if(images.begin(), images.end(), [](CanvasObject* shape) { return !OwnRecord(shape); }),
                 images.end());
    return images;
}

// Every text region of the shape and its descendants, with the shape holding it.
struct RegionOf {
    CanvasObject* shape;
    // Position in the region list of this shape alone, so it means nothing without the shape
    // beside it.
    int id;
    ObjectRegion* region;
};

// Goes depth first: the shape's own regions, then those of each child in turn. Numbering restarts
// at 0 for every shape, so a parent with two regions and a child with one give ids 0, 1 and 0. The
// region pointers are borrowed from the shapes.
void CollectRegions(CanvasObject* shape, std::vector<RegionOf>& out)
{
    int id = 0;
    for (qzNode* node = shape->GetRegions().First(); node; node = node->Next(), ++id)
        out.push_back({shape, id, (ObjectRegion*)node->Data()});
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        CollectRegions(ShapeAt(node), out);
}

// The region of one image the user means: its only one, the one chosen among several ("Please
// choose a region"), or region 0 of the image itself when it has no named regions. False when the
// choice was cancelled.
bool ChooseRegion(CanvasObject* image, qzWindow* parent, CanvasObject** holder, int* regionId)
{
    qzStringList names;
    image->FindRegionNames(names);
    int count = names.Number();
    if (count == 0) {
        *holder = image;
        *regionId = 0;
        return true;
    }
    // With exactly one name no question is asked and index 0 stands.
    int chosen = 0;
    if (count > 1) {
        char** choices = names.ListToArray(FALSE);
        chosen = qzGetSingleChoiceIndex("Please choose a region", "Choice", count, choices, parent, -1, -1, TRUE, 200,
                                        150);
        // Only the array is freed here; the strings in it are not.
        delete[] choices;
        if (chosen < 0)
            return false;
    }
    // The choices were built from this list, so the chosen index is also the place of the name in
    // it. The holder found may be a part of the image, and the region id counts within that
    // holder, so callers must use the two together.
    qzNode* node = names.Nth(chosen);
    *holder = image->FindRegion(qzStringList::StringAt(node), regionId);
    // A name for which no holder is found also gives false, and callers then stop as they do after
    // a cancelled choice.
    return *holder != nullptr;
}

// Has the diagram object behind the image lay out its texts again. An image without a record, or
// whose record has no object, is left as it is.
void Reformat(CanvasObject* image)
{
    if (vkImageRecord* record = OwnRecord(image))
        if (record->object)
            record->object->FormatText(1);
}

}  // namespace

// Moves the given image, if there is one, and every selected top image to the front (nonzero) or
// the back (0) of the drawing order. It does not redraw: the caller does that when the result is
// 1.
int vkDiagramCard::PutToFront(int front, CanvasObject* image)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !canvas->GetShapeList())
        return 0;
    std::vector<CanvasObject*> moved;
    if (image) {
        // Deselected before the selection is read below. The given image goes first in the list
        // and is taken without the top image test; the loop skips it so that it cannot be listed
        // twice.
        image->Select(FALSE);
        moved.push_back(image);
    }
    // One pass picks the images in list order; each then leaves the list with its parts (the
    // canvas finds a shape's place at once) and comes back at the front or the back.
    std::vector<CanvasObject*> selected;
    canvas->GetSelectedShapes(selected);
    for (CanvasObject* shape : selected) {
        if (shape != image && shape->Selected() && IsTopImage(shape)) {
            shape->Select(FALSE);
            moved.push_back(shape);
        }
    }
    // All of them leave before the first comes back, so none is placed relative to a shape that is
    // itself about to move.
    for (CanvasObject* shape : moved)
        shape->RemoveFromCanvas(canvas);
    for (CanvasObject* shape : moved) {
        // Parts follow their parent as the library places them.
        if (front)
            shape->AddToCanvas(canvas);
        else
            shape->InsertInCanvas(canvas);
        shape->SetDC(canvas->GetDC());
    }
    if (!moved.empty())
        SetModified(1);
    // The result is 1 even when nothing was moved; 0 means only that there is no canvas or no
    // shape list.
    return 1;
}

// Direction 1 lines images up in a row by changing y; any other value lines them up in a column by
// changing x. Edge 2 means top or left, 3 means bottom or right, and anything else the centres.
// The images used are deselected, the reference included.
void vkDiagramCard::AlignImages(int direction, int edge)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas)
        return;
    // The selection lists the most recently selected item first: that image is the reference.
    CanvasObject* reference = nullptr;
    std::vector<CanvasObject*> others;
    for (qzNode* node = ItemSelection.First(); node; node = node->Next()) {
        CanvasObject* shape = AlignableImage((vkItem*)node->Data(), canvas);
        if (!shape)
            continue;
        // The reference stays where it is. If a second selected item leads to the same image, it
        // is not added to the images to move.
        if (!reference)
            reference = shape;
        else if (shape != reference)
            others.push_back(shape);
    }
    if (!reference)
        return;
    float refX = reference->GetX(), refY = reference->GetY();
    float refW = 0, refH = 0;
    reference->GetBoundingBoxMax(&refW, &refH);
    reference->Select(FALSE);
    for (CanvasObject* shape : others) {
        float w = 0, h = 0;
        shape->GetBoundingBoxMax(&w, &h);
        shape->Select(FALSE);
        // Erased while the shape still has its old position; after the move it would no longer
        // know the place to clear.
        shape->Erase();
        // Positions are centres, so matching edges takes half of each size. With the reference at
        // y 100 and 40 high, an image 20 high aligned by edge 2 gets y = 100 - 20 + 10 = 90, and
        // both tops lie at 80.
        float x = shape->GetX(), y = shape->GetY();
        if (direction == 1)
            y = edge == 2 ? refY - refH / 2 + h / 2 : edge == 3 ? refY + refH / 2 - h / 2 : refY;
        else
            x = edge == 2 ? refX - refW / 2 + w / 2 : edge == 3 ? refX + refW / 2 - w / 2 : refX;
        shape->Move(x, y, TRUE);
    }
    // With only a reference selected nothing has moved, so the hierarchy is not marked.
    if (!others.empty())
        SetModified(1);
    Redraw();
}

void vkDiagramCard::StraightenLines()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas)
        return;
    bool changed = false;
    for (CanvasObject* shape : SelectedImages(canvas)) {
        vkImageRecord* record = OwnRecord(shape);
        if (record->kind != vkIMAGE_ARC || !shape->IsKindOf(QZ_CLASSINFO(LineObject)))
            continue;
        // Object, definition and image type may each be missing. A line whose image type is
        // unknown is then treated as a plain line and straightened unless it is a spline.
        vkDiagramObject* object = record->object;
        vkObjectDefinition* type = object ? object->GetDefinition() : nullptr;
        const char* imageType = type ? type->GetImageType() : nullptr;
        LineObject* line = (LineObject*)shape;
        // Splines keep their curve: only lines drawn as polylines are squared up.
        if ((imageType && strcmp(imageType, "Line") != 0) || line->IsSpline())
            continue;
        line->Select(FALSE);
        line->Straighten();
        changed = true;
    }
    if (changed)
        SetModified(1);
    Redraw();
}

// Several images get one new size for all their regions, each region keeping its family, style,
// weight and underlining. A single image has the size changed for one region only, chosen by the
// user if there are several names.
void vkDiagramCard::ChangeRegionFont()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !frame)
        return;
    std::vector<CanvasObject*> images = SelectedImages(canvas);
    if (images.size() > 1) {
        int size = GetPointSizeFromUser(frame, 10);
        // A size of 0 or less ends the command before anything is changed or marked as modified.
        if (size <= 0)
            return;
        SetModified(1);
        for (CanvasObject* image : images) {
            std::vector<RegionOf> regions;
            CollectRegions(image, regions);
            for (RegionOf& r : regions) {
                // A region without a font has no attributes to carry over and is skipped.
                qzFont* old = r.region->GetFont();
                if (!old)
                    continue;
                // Fonts come from the global list, which may hand the same one to many regions, so
                // the old font is not deleted here.
                qzFont* font = GlobalFontList->FindOrCreateFont(size, old->GetFamily(), old->GetStyle(),
                                                                old->GetWeight(), old->GetUnderlined());
                r.shape->SetFont(font, r.id);
            }
            Reformat(image);
        }
    } else if (images.size() == 1) {
        CanvasObject* image = images[0];
        CanvasObject* holder = nullptr;
        int regionId = 0;
        if (!ChooseRegion(image, frame, &holder, &regionId))
            return;
        qzFont* old = holder->GetFont(regionId);
        // A region without a font starts from 12 point, swiss, normal. The size is also what the
        // dialog offers first, while the other attributes go unchanged into the new font.
        int size = old ? old->GetPointSize() : 12;
        int family = old ? old->GetFamily() : qzSWISS;
        int style = old ? old->GetStyle() : qzNORMAL;
        int weight = old ? old->GetWeight() : qzNORMAL;
        Bool underlined = old ? old->GetUnderlined() : FALSE;
        size = GetPointSizeFromUser(frame, size);
        if (size <= 0)
            return;
        SetModified(1);
        if (qzFont* font = GlobalFontList->FindOrCreateFont(size, family, style, weight, underlined)) {
            holder->Erase();
            holder->SetFont(font, regionId);
            // The object lays its texts out again in the new size.
            Reformat(image);
        }
    }
    Redraw();
}

// Codes 1 to 6 set a format mode and lay the texts out again; code 7 only lays them out. As with
// fonts, several images are treated whole and a single one by region.
void vkDiagramCard::SetRegionFormat(int code)
{
    // Indexed by code, with slot 0 unused because codes start at 1. Code 2 gives mode 2 and code 5
    // gives mode 7, while codes 1 and 6 both give mode 3. There is no slot for code 7, so the
    // table may be read only when setsMode is true.
    static const int modes[] = {0, 3, 2, 1, 0, 7, 3};
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || code < 1 || code > 7)
        return;
    bool setsMode = code != 7;
    std::vector<CanvasObject*> images = SelectedImages(canvas);
    if (images.size() > 1) {
        for (CanvasObject* image : images) {
            if (setsMode) {
                std::vector<RegionOf> regions;
                CollectRegions(image, regions);
                for (RegionOf& r : regions)
                    r.shape->SetFormatMode(modes[code], r.id);
            }
            Reformat(image);
        }
    } else if (images.size() == 1) {
        CanvasObject* holder = nullptr;
        int regionId = 0;
        if (!ChooseRegion(images[0], frame, &holder, &regionId))
            return;
        if (setsMode)
            holder->SetFormatMode(modes[code], regionId);
        Reformat(images[0]);
    } else {
        return;
    }
    // A format mode is saved with the image's regions.
    if (setsMode)
        SetModified(1);
    Redraw();
}

// Sets the card's scale in steps of a tenth from 0.3 to 1.0 and checks the matching menu entry.
// The scale is set even when the frame has no menu bar.
int vkDiagramCard::SetZoom(int percent, int redraw)
{
    if (!frame)
        return 0;
    qzMenuBar* bar = frame->GetMenuBar();
    // All eight entries are unchecked first, so that only the new zoom ends up checked.
    if (bar)
        for (long entry = 241; entry <= 248; entry++)
            if (bar->FindItemForId(entry))
                bar->Check(entry, FALSE);
    // Up to 30% is 0.3, then a tenth per entry up to 90%; above that 1.0.
    int step = percent <= 30 ? 3 : percent > 90 ? 10 : (percent + 9) / 10;
    // Percentages between steps round up: 45 gives step (45 + 9) / 10 = 5, scale 0.5 and entry
    // 243. Above 90 the step is 10, which gives the last entry, 248.
    long entry = 241 + (step - 3 < 7 ? step - 3 : 7);
    scale = step / 10.0f;
    if (bar && bar->FindItemForId(entry))
        bar->Check(entry, TRUE);
    SetModified(1);
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    // With redraw 0 the new scale is only stored; the canvas context keeps its old one here.
    if (redraw && canvas) {
        if (qzCanvasDC* context = canvas->GetDC())
            context->SetUserScale(scale, scale);
        canvas->Clear();
        canvas->Redraw();
    }
    return 1;
}

// Styles node images and lines again from their current definitions, then formats their texts.
// Shapes without a record or an object are passed over.
int vkDiagramCard::ApplyDefinition()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !frame)
        return 0;
    bool changed = false;
    // The next node is read after the body has run, so nothing in the loop may take the current
    // shape out of the list.
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next()) {
        CanvasObject* shape = ShapeAt(node);
        vkImageRecord* record = GetImageRecord(shape);
        if (!record || !record->object)
            continue;
        if (IsNodeImage(shape)) {
            vkNodeDefinition* type = ((vkNodeObject*)record->object)->GetNodeDefinition();
            if (type)
                type->ApplyToImage(shape);
            // The highlight is cleared for every node image and then set again only where the
            // image's item has links, so a highlight left over from links that are gone
            // disappears.
            shape->SetHighlight(FALSE, TRUE);
            // The record found above need not be the shape's own, so the shape's own record is
            // tested again before its item is used.
            vkItem* item = OwnRecord(shape) ? OwnRecord(shape)->item : nullptr;
            qzList* links = item ? item->GetLinks() : nullptr;
            if (links && links->Number() > 0)
                SetLinkedHighlight(OwnRecord(shape), TRUE);
            record->object->FormatText(0);
            shape->Move(shape->GetX(), shape->GetY(), TRUE);
            changed = true;
        } else if (record->kind == vkIMAGE_ARC && shape->IsKindOf(QZ_CLASSINFO(LineObject))) {
            vkArcObject* arc = (vkArcObject*)record->object;
            vkArcDefinition* type = arc->GetArcDefinition();
            // An arc without a definition, or with an image type its definition does not have,
            // keeps its present line style, but its texts are still formatted.
            vkArcImage* arcImage = type ? type->FindArcImage(arc->GetArcImageType()) : nullptr;
            if (arcImage) {
                LineObject* line = (LineObject*)shape;
                type->ApplyArcImage(arcImage, line);
                // Arrowheads never point into a junction.
                if (line->GetFrom() && IsJunctionImage(line->GetFrom()))
                    line->ClearArrowsAtPosition(0);
                // Position 0 is the end at the from image and 1 the end at the to image. Both are
                // cleared after the arc image is applied, since applying it later could bring
                // arrowheads back.
                if (line->GetTo() && IsJunctionImage(line->GetTo()))
                    line->ClearArrowsAtPosition(1);
            }
            arc->FormatText(0);
            changed = true;
        }
    }
    if (changed)
        SetModified(1);
    canvas->Clear();
    canvas->Redraw();
    return 1;
}

// Maps menu ids to the card's operations. Ids without a case here go on to RunCardCommand, except
// for the zoom entries.
void vkDiagramCard::OnMenuCommand(int id)
{
    switch (id) {
    case 207: SetRegionFormat(7); break;
    case 209: SelectAll(); break;
    case 210: ChangeRegionFont(); break;
    case 213: EditOptions(); break;
    // Direction 2 entries align in a column: 218 by centres, 251 left, 252 right. Direction 1
    // entries align in a row: 219 by centres, 253 top, 254 bottom.
    case 218: AlignImages(2, 1); break;
    case 219: AlignImages(1, 1); break;
    case 251: AlignImages(2, 2); break;
    case 252: AlignImages(2, 3); break;
    case 253: AlignImages(1, 2); break;
    case 254: AlignImages(1, 3); break;
    case 220: CopyBitmapToClipboard(); break;
    case 221: StraightenLines(); break;
    case 222:
    case 236:
        // Id 236 brings to the front and 222 sends to the back. A result of 1 also means there is
        // a canvas, which the redraw needs.
        if (PutToFront(id == 236 ? 1 : 0))
            GetDiagramCanvas()->Redraw();
        break;
    case 225: LayoutTree(nullptr, 0); break;
    case 226: LayoutGraph(); break;
    case 233:
    case 234:
    case 235:
        qzBeginBusyCursor();
        if (id == 233)
            Paste(DiagramClipboard);
        else if (id == 234)
            Cut(DiagramClipboard);
        else
            Copy(DiagramClipboard);
        qzEndBusyCursor();
        break;
    case 250: ApplyDefinition(); break;
    // Export and printing (DiagramExport.cpp, CardPrinting.cpp).
    case 212: ExportPostScript(1); break;
    case 217: PrintHierarchy(); break;
    case 227: SaveBitmap(nullptr); break;
    case 228: SaveMetafile(nullptr, 1.0f); break;
    case 238: PrintDiagramCard(this, 1); break;
    case 239: PreviewDiagramCard(this); break;
    default:
        // The inverse of the entry computed in SetZoom: 243 asks for 30 + 10 * 2 = 50 percent,
        // which becomes step 5 and checks entry 243 again.
        if (id >= 241 && id <= 248)
            SetZoom(30 + 10 * (id - 241), 1);
        else
            RunCardCommand(id);
    }
}

// Fills the tool action table with the same card methods the menu uses, so a tool and its menu
// entry do the same work. The functions capture nothing and receive the card with each call.
void InstallDiagramEditing()
{
    DiagramToolActions.setRegionFormat = [](vkDiagramCard* card, int code) { card->SetRegionFormat(code); };
    DiagramToolActions.changeRegionFont = [](vkDiagramCard* card) { card->ChangeRegionFont(); };
    // The tools name a row (1) or a column (0) and a side: 0 left or top, 1 centre, 2 right or bottom.
    DiagramToolActions.alignImages = [](vkDiagramCard* card, int row, int side) {
        // Turns a side into an edge code: 0 becomes 2, 1 stays 1, 2 becomes 3, and a side out of
        // range counts as centre. Row 1 with side 2 calls AlignImages(1, 3), which aligns bottom
        // edges as menu entry 254 does.
        static const int edges[] = {2, 1, 3};
        card->AlignImages(row ? 1 : 2, edges[side < 0 || side > 2 ? 1 : side]);
    };
    DiagramToolActions.straightenLines = [](vkDiagramCard* card) { card->StraightenLines(); };
    DiagramToolActions.layoutTree = [](vkDiagramCard* card) { card->LayoutTree(nullptr, 0); };
    DiagramToolActions.layoutGraph = [](vkDiagramCard* card) { card->LayoutGraph(); };
}

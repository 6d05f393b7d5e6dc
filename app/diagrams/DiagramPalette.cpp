/*
 * Builds and runs the tool palette of a diagram type. Build turns the type's node types, arc
 * images and annotations into toolbar tools, each with a freshly drawn bitmap and the object it
 * offers as client data, and that client data later tells the three kinds apart. Clicks, and the
 * card's SetPalette... calls through Choose, all end in OnLeftClick, which keeps the selections
 * and the cursors of the type's open cards in step. The palette hangs on the definition, so cards
 * reach it through their type, and a null pointer there means that none is open.
 * InstallDiagramPalette fills the hooks through which other code closes palettes and asks for the
 * choices.
 */
#include "app/diagrams/DiagramPalette.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramCard.h"
#include "foundation/qzString.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzColour.h"
#include "graphics/qzFont.h"
#include "graphics/qzStockObjects.h"
#include "shapes/LineObject.h"

#include <cstring>
#include <string>

namespace {

const int ToolsPerRow = 4;
const float Margin = 2.0f;

// A zero or negative preference falls back to 32, so the size is always positive for the bitmaps
// and the scale worked out from it.
int BitmapSize(int setting) { return setting > 0 ? setting : 32; }

// The symbol's shape, or null with the warning when its library or the symbol is missing; null
// silently without names or without a librarian.
CanvasObject* PaletteSymbol(const char* library, const char* symbol)
{
    if (!library || !symbol || !SymbolLibrarianInstance)
        return nullptr;
    vkSymbolLibrary* found = SymbolLibrarianInstance->FindLibrary(library);
    vkSymbol* entry = found ? found->FindSymbol(symbol) : nullptr;
    if (!entry || !entry->GetShape()) {
        ReportWarning(qzString("Cannot find symbol %s, library %s!", symbol, library));
        return nullptr;
    }
    // This is the library's own shape, not a copy. Callers that change its look must copy it
    // first, as NodeToolBitmap and MakePaletteArcLine do.
    return entry->GetShape();
}

// A square bitmap of the given size with the shapes drawn at its centre, scaled to the first
// one's bounding box (and by the extra factor).
qzBitmap* DrawToolPicture(int size, CanvasObject* shape, CanvasObject* second, float extra)
{
    qzBitmap* bitmap = new qzBitmap(size, size, -1);
    qzMemoryDC dc;
    float w = 0.0f, h = 0.0f;
    shape->GetBoundingBoxMax(&w, &h);
    // The longer side plus 8 units is fitted to the bitmap, which leaves a rim and keeps the
    // divisor above zero for an empty box. A 56 by 24 shape in a 32 pixel bitmap gets 32 / (56 +
    // 8) = 0.5.
    float scale = (float)size / ((w > h ? w : h) + 8.0f) * extra;
    // Drawing coordinates are multiplied by the user scale, so the middle has to be given in
    // unscaled units: at size 32 and scale 0.5 it is 32 / 0.5 / 2 - 1 = 31.
    float centre = (float)size / scale / 2.0f - 1.0f;
    dc.SetUserScale(scale, scale);
    dc.SelectObject(bitmap);
    dc.SetBackground(StockWhiteBrush);
    dc.Clear();
    // The second shape is drawn at the scale of the first and after it, so it lands on top where
    // they overlap.
    for (CanvasObject* drawn : {shape, second}) {
        if (!drawn)
            continue;
        drawn->SetDC(&dc);
        drawn->Show(TRUE);
        drawn->Move(centre, centre, TRUE);
        // The device context is local while the shape may live on, as an annotation's image does,
        // so the shape must not keep a pointer to it.
        drawn->SetDC(nullptr);
    }
    // The bitmap is released before the device context goes out of scope, because it is handed on
    // to a tool that outlives the context.
    dc.SelectObject(nullptr);
    return bitmap;
}

// The picture of a node type's tool: its symbol with the type's look.
qzBitmap* NodeToolBitmap(vkNodeDefinition* type, CanvasObject* symbol, int size)
{
    // The type's look is applied to a copy because the symbol in the library is shared by whatever
    // else uses it.
    CanvasObject* copy = symbol->CreateNewCopy(nullptr);
    type->ApplyToImage(copy);
    // Recompute comes after the look is applied and before DrawToolPicture measures the shape for
    // its scale.
    copy->Recompute();
    qzBitmap* bitmap = DrawToolPicture(size, copy, nullptr, 1.0f);
    delete copy;
    return bitmap;
}

// The picture of an arc image's tool: a short line with the image's look and, for a type that
// joins two-way arcs at a junction, a small junction beside it.
qzBitmap* ArcToolBitmap(vkArcDefinition* type, vkArcImage* image, CanvasObject* symbol, int size)
{
    LineObject* line = MakePaletteArcLine(type, image, symbol);
    // Null means that the end symbol is no line; Build then leaves the image without a tool.
    if (!line)
        return nullptr;
    CanvasObject* junction = nullptr;
    if (type->GetJunctionSymbol() && type->junctionUseTwoWay) {
        junction = type->CreateJunctionImage(nullptr, nullptr);
        if (junction) {
            float w = 0.0f, h = 0.0f;
            junction->GetBoundingBoxMax(&w, &h);
            // The junction becomes 10 wide with its proportions kept, so 40 by 20 turns into 10 by
            // 5. A zero width gives 10 by 10 instead of a division by zero.
            junction->SetSize(10.0f, w > 0.0f ? 10.0f * h / w : 10.0f);
        }
    }
    qzBitmap* bitmap = DrawToolPicture(size, line, junction, 1.0f);
    delete junction;
    delete line;
    return bitmap;
}

}  // namespace

LineObject* MakePaletteArcLine(vkArcDefinition* type, vkArcImage* image, CanvasObject* symbol)
{
    if (!symbol || !symbol->IsKindOf(QZ_CLASSINFO(LineObject)))
        return nullptr;
    // The cast relies on the class check above, since the copy has the class of its source.
    auto* line = (LineObject*)symbol->CreateNewCopy(nullptr);
    line->SetIgnoreArrowOffsets(TRUE);
    type->ApplyArcImage(image, line);
    // Divisible annotations are added one by one: the tool shows the line without the optional ones.
    if (image->GetAnnotationsDivisible())
        for (qzNode* node = image->GetAnnotations().First(); node; node = node->Next()) {
            // The walk goes over the image's own annotation list while heads are removed from the
            // line, so the deletions don't disturb the iteration.
            auto* annotation = (vkArcImageAnnotation*)node->Data();
            if (!annotation->IsMandatory())
                line->DeleteArrowHead(annotation->GetPosition(), annotation->GetName());
        }
    line->SetEnds(10.0f, 10.0f, 80.0f, 10.0f);
    line->InitialiseLineControlPoints();
    return line;
}

namespace {

// Switching on an annotation that is already chosen adds no second entry, so the list's count is
// the number of distinct annotations, which the cursor logic in OnLeftClick relies on.
void AppendUnique(qzList& list, qzObject* object)
{
    if (!list.Member(object))
        list.Append(object);
}

}  // namespace

// ---- The frame ----

vkPalette::vkPalette(vkDiagramDefinition* type, qzFrame* parent, const char* title, int x, int y, int width,
                     int height, long style)
    : qzFrame(parent, title, x, y, width, height, style, "frame"), definition(type)
{
    canvas = new vkPaletteCanvas(this, 0, 0, -1, -1, 0, qzVERTICAL, 4);
    // The definition must be set before Build, which without one only clears the canvas and
    // returns.
    canvas->definition = definition;
    canvas->Build();
    // The frame can be fitted only after Build, because the extents come from the tools it has
    // placed.
    SetClientSize((int)canvas->maxToolWidth, (int)canvas->maxToolHeight);
}

Bool vkPalette::OnClose()
{
    if (canvas)
        for (qzNode* node = definition->openCards.First(); node; node = node->Next())
            if (qzWindow* window = ((vkCard*)node->Data())->GetCanvas())
                if (HandCursor)
                    window->SetCursor(HandCursor);
    // The place is kept for the next palette, which ShowPalette creates at these coordinates;
    // palettePlaced stops PlacePaletteBesideFrame from moving that one.
    GetPosition(&definition->paletteX, &definition->paletteY);
    definition->palettePlaced = 1;
    // The pointer is cleared only if it still names this frame, so another palette registered with
    // the type stays reachable.
    if (definition->palette == this)
        definition->palette = nullptr;
    return TRUE;
}

// ---- The tools ----

vkPaletteCanvas::vkPaletteCanvas(vkPalette* owner, int x, int y, int width, int height, long style, int orientation,
                                 int rowsOrColumns)
    : qzToolBar(owner, x, y, width, height, style, orientation, rowsOrColumns), headingFont(DialogBoldFont),
      frame(owner)
{
    SetMargins(2, 2);
    if (GetDC() && StockLightGreyBrush)
        GetDC()->SetBackground(StockLightGreyBrush);
}

vkPaletteCanvas::~vkPaletteCanvas()
{
    // The tools go before the bitmaps so that no tool is left pointing to a deleted picture.
    ClearTools();
    for (qzNode* node = bitmaps.First(); node; node = node->Next())
        delete (qzBitmap*)node->Data();
}

// Can be run again on a filled canvas: old tools, bitmaps and heading positions are dropped first,
// and the layout then runs from the top left with x, y, column and index shared by all three
// groups.
void vkPaletteCanvas::Build()
{
    ClearTools();
    for (qzNode* node = bitmaps.First(); node; node = node->Next())
        delete (qzBitmap*)node->Data();
    bitmaps.Clear();
    // -1 marks a heading as absent; OnPaint draws only those whose x was set to a real position.
    nodesX = nodesY = arcsX = arcsY = annotationsX = annotationsY = -1.0f;
    if (!definition)
        return;
    const int objectSize = BitmapSize(Preferences.objectBitmapSize);
    const int annotationSize = BitmapSize(Preferences.annotationBitmapSize);
    // The width of a full row of object tools, used to wrap the annotation row. With 32 pixel
    // objects it is (2 + 32) * 4 + 2 = 138.
    const float rowLimit = (Margin + objectSize) * ToolsPerRow + Margin;
    float x = Margin, y = Margin;
    int column = 1, index = 0;
    float textHeight = 0.0f, textWidth = 0.0f;
    // Without a device context the text height stays 0 and the tools start right at the heading's
    // position. The height measured for "Nodes" serves all three headings.
    if (qzDC* dc = GetDC()) {
        if (headingFont)
            dc->SetFont(headingFont);
        dc->GetTextExtent("Nodes", &textWidth, &textHeight);
    }
    nodesX = Margin;
    nodesY = Margin;
    y = Margin + textHeight;

    // Adds one tool and moves on to the next cell. With a step of 34 the tools stand at x = 2, 36,
    // 70 and 104; the fourth raises column to 5, which returns x to 2 and moves y down by 34. The
    // index is left to the calling loops, because skipped entries must advance it too.
    auto place = [&](qzBitmap* bitmap, qzObject* data, float step) {
        bitmaps.Append(bitmap);
        AddTool(index, bitmap, nullptr, TRUE, x, y, data);
        column++;
        x += step;
        if (column > ToolsPerRow) {
            x = Margin;
            y += step;
            column = 1;
        }
    };
    // Moves down only from a partly filled row. When the last tool completed its row, place has
    // already moved on, and a second step would leave an empty row.
    auto endRow = [&](float step) {
        if (column > 1) {
            x = Margin;
            y += step;
            column = 1;
        }
    };

    for (qzNode* node = definition->nodeDefinitions.First(); node; node = node->Next(), index++) {
        auto* type = (vkNodeDefinition*)node->Data();
        // The symbol is looked up before displayOnPalette is tested, so a missing symbol is
        // reported for hidden types as well.
        CanvasObject* symbol = PaletteSymbol(type->GetLibraryName(), type->GetSymbolName());
        if (symbol && type->displayOnPalette)
            place(NodeToolBitmap(type, symbol, objectSize), type, Margin + objectSize);
    }
    endRow(Margin + objectSize);
    if (definition->arcDefinitions.Number() > 0) {
        arcsX = x;
        arcsY = y;
        y += Margin + textHeight;
    }
    for (qzNode* node = definition->arcDefinitions.First(); node; node = node->Next()) {
        auto* type = (vkArcDefinition*)node->Data();
        // The index is advanced in the loop header so that the continue below still counts the
        // image, and it runs on from one arc type to the next.
        for (qzNode* imageNode = type->arcImages.First(); imageNode; imageNode = imageNode->Next(), index++) {
            auto* image = (vkArcImage*)imageNode->Data();
            CanvasObject* symbol = PaletteSymbol(image->GetEndLibrary(), image->GetEndSymbol());
            if (!symbol || !image->GetDisplayOnPalette())
                continue;
            if (qzBitmap* bitmap = ArcToolBitmap(type, image, symbol, objectSize))
                place(bitmap, image, Margin + objectSize);
        }
    }
    if (definition->annotations.Number() > 0) {
        // The row being closed holds node or arc tools, so the step is the object size, not the
        // annotation size.
        endRow(Margin + objectSize);
        annotationsX = x;
        annotationsY = y;
        y += Margin + textHeight;
        for (qzNode* node = definition->annotations.First(); node; node = node->Next(), index++) {
            auto* annotation = (vkAnnotation*)node->Data();
            if (!annotation->image)
                continue;
            // Lines fill the picture while other symbols shrink to 0.6 of it: a 56 by 56 symbol at
            // size 32 is scaled by 0.5 * 0.6 = 0.3 and covers about 17 pixels.
            float extra = annotation->image->IsKindOf(QZ_CLASSINFO(LineObject)) ? 1.0f : 0.6f;
            qzBitmap* bitmap = DrawToolPicture(annotationSize, annotation->image, nullptr, extra);
            bitmaps.Append(bitmap);
            AddTool(index, bitmap, nullptr, TRUE, x, y, annotation);
            x += Margin + annotationSize;
            // Annotation tools wrap by width rather than by count, since their size may differ
            // from that of the objects. With the limit at 138, 32 pixel annotations wrap after
            // four, 16 pixel ones after eight (2 + 8 * 18 = 146).
            if (x >= rowLimit) {
                x = Margin;
                y += Margin + annotationSize;
                column = 1;
            }
        }
    }
    Refresh();
}

void vkPaletteCanvas::OnPaint()
{
    // The toolbar paints first, so the headings are drawn over its result.
    qzToolBar::OnPaint();
    qzDC* dc = GetDC();
    if (!dc)
        return;
    if (headingFont)
        dc->SetFont(headingFont);
    if (GlobalColourDatabase)
        if (qzColour* grey = GlobalColourDatabase->FindColour("LIGHT GREY"))
            dc->SetTextBackground(grey);
    const struct {
        float x, y;
        const char* text;
    } headings[] = {{nodesX, nodesY, "Nodes"}, {arcsX, arcsY, "Arcs"}, {annotationsX, annotationsY, "Annotations"}};
    for (const auto& heading : headings)
        if (heading.x > -1.0f)
            dc->DrawText(heading.text, heading.x, heading.y);
}

vkNodeDefinition* vkPaletteCanvas::NodeTypeOfTool(int index) const
{
    qzToolBarTool* tool = FindTool(index);
    qzObject* data = tool ? tool->clientData : nullptr;
    // Client data is held as a plain qzObject for all three kinds, so the class check has to come
    // before the cast.
    return data && data->IsKindOf(QZ_CLASSINFO(vkNodeDefinition)) ? (vkNodeDefinition*)data : nullptr;
}

vkArcImage* vkPaletteCanvas::ArcImageOfTool(int index) const
{
    qzToolBarTool* tool = FindTool(index);
    qzObject* data = tool ? tool->clientData : nullptr;
    return data && data->IsKindOf(QZ_CLASSINFO(vkArcImage)) ? (vkArcImage*)data : nullptr;
}

vkAnnotation* vkPaletteCanvas::AnnotationOfTool(int index) const
{
    qzToolBarTool* tool = FindTool(index);
    qzObject* data = tool ? tool->clientData : nullptr;
    return data && data->IsKindOf(QZ_CLASSINFO(vkAnnotation)) ? (vkAnnotation*)data : nullptr;
}

// Does nothing when the cursor wasn't created or the canvas has no definition; cards without a
// canvas are passed over.
void vkPaletteCanvas::SetCardCursors(Bool cross)
{
    qzCursor* cursor = cross ? CrossCursor : HandCursor;
    if (!cursor || !definition)
        return;
    for (qzNode* node = definition->openCards.First(); node; node = node->Next())
        if (qzWindow* window = ((vkCard*)node->Data())->GetCanvas())
            window->SetCursor(cursor);
}

// Keeps the selection fields in line with the buttons. Node and arc choices exclude others of
// their own kind only, so a node tool, an arc tool and several annotations can be on together.
Bool vkPaletteCanvas::OnLeftClick(int index, Bool on)
{
    if (NodeTypeOfTool(index)) {
        // If tool 0 is on and tool 2 is clicked, 0 is popped up here and nodeSelection then
        // becomes 2. The old tool gets no click of its own, so its off branch doesn't run.
        if (on && nodeSelection > -1 && nodeSelection != index)
            ToggleTool(nodeSelection, FALSE);
        if (on)
            nodeSelection = index;
        else if (nodeSelection == index)
            nodeSelection = -1;
        // The cross stays after the node tool goes off as long as an annotation is still chosen.
        if (on)
            SetCardCursors(TRUE);
        else if (annotationSelections.Number() == 0)
            SetCardCursors(FALSE);
    } else if (ArcImageOfTool(index)) {
        // Arc tools leave the card cursors alone.
        if (on && arcSelection > -1 && arcSelection != index)
            ToggleTool(arcSelection, FALSE);
        if (on)
            arcSelection = index;
        else if (arcSelection == index)
            arcSelection = -1;
    } else if (vkAnnotation* annotation = AnnotationOfTool(index)) {
        if (on)
            AppendUnique(annotationSelections, annotation);
        else
            annotationSelections.DeleteObject(annotation);
        // The hand comes back only when the last annotation is off and no node tool is chosen, the
        // counterpart of the test in the node branch.
        if (on)
            SetCardCursors(TRUE);
        else if (annotationSelections.Number() == 0 && nodeSelection == -1)
            SetCardCursors(FALSE);
    }
    return TRUE;
}

Bool vkPaletteCanvas::Choose(int index, Bool on)
{
    qzToolBarTool* tool = FindTool(index);
    if (!tool)
        return FALSE;
    // Toggling the button and recording the choice are separate steps: ToggleTool sets the button,
    // OnLeftClick updates the selections and cursors. Leaving out either would let the two
    // disagree.
    ToggleTool(index, on);
    OnLeftClick(index, on);
    return TRUE;
}

void vkPaletteCanvas::OnMouseEnter(int index)
{
    // An index without a tool leaves the text empty, which clears the status line of the cards.
    std::string text;
    if (vkNodeDefinition* type = NodeTypeOfTool(index)) {
        text = type->GetTypeName() ? type->GetTypeName() : "";
    } else if (vkArcImage* image = ArcImageOfTool(index)) {
        vkArcDefinition* type = image->GetArcDefinition();
        const char* typeName = type && type->GetTypeName() ? type->GetTypeName() : "";
        if (image->GetName()) {
            // The image name is added only where it tells images apart: a type "Flow" with one
            // image shows "Flow", with two it shows "Flow: Dashed" for the image "Dashed".
            if (!type || type->arcImages.Number() < 2)
                text = typeName;
            else
                text = std::string(typeName) + ": " + image->GetName();
        }
    } else if (vkAnnotation* annotation = AnnotationOfTool(index)) {
        // An arc annotation is described by its logical names, so "start" and "end" give "start,
        // end arc annotation".
        if (annotation->kind == vkAnnotation::ARC) {
            for (qzNode* node = annotation->logicalNames.First(); node; node = node->Next()) {
                if (!text.empty())
                    text += ", ";
                text += qzStringList::StringAt(node);
            }
            text += " arc annotation";
        } else if (annotation->name) {
            text = std::string(annotation->name) + " node annotation";
        }
    }
    if (!definition)
        return;
    for (qzNode* node = definition->openCards.First(); node; node = node->Next())
        ((vkCard*)node->Data())->SetStatusText(text.c_str());
}

vkPaletteCanvas* PaletteCanvasOf(vkDiagramDefinition* definition)
{
    auto* palette = definition ? (vkPalette*)definition->palette : nullptr;
    return palette ? palette->canvas : nullptr;
}

// ---- The card's palette operations ----

namespace {

vkPaletteCanvas* CardPalette(vkDiagramCard* card) { return card ? PaletteCanvasOf(card->GetDefinition()) : nullptr; }

// The first tool whose client data satisfies the test, or -1.
template <class Test>
int FindToolOf(vkPaletteCanvas* palette, Test test)
{
    // Tools are tried in list order and the first match wins. Those without client data are
    // skipped, so a test may use its argument without a null check.
    for (qzNode* node = palette->GetTools()->First(); node; node = node->Next()) {
        auto* tool = (qzToolBarTool*)node->Data();
        if (tool->clientData && test(tool->clientData))
            return (int)tool->index;
    }
    return -1;
}

// The type keeps the palette's place and forgets it.
void ClosePalette(vkDiagramDefinition* definition)
{
    // The pointer is held locally because OnClose clears definition->palette, and the frame must
    // still be deleted afterwards.
    auto* palette = (vkPalette*)definition->palette;
    if (!palette)
        return;
    palette->GetPosition(&definition->paletteX, &definition->paletteY);
    definition->palettePlaced = 1;
    palette->OnClose();
    definition->palette = nullptr;
    delete palette;
}

}  // namespace

void vkDiagramCard::ShowPalette(Bool show)
{
    if (!definition)
        return;
    auto* palette = (vkPalette*)definition->palette;
    if (show) {
        if (!palette) {
            palette = new vkPalette(definition, nullptr, "Palette", definition->paletteX, definition->paletteY, 300,
                                    200, qzSTAY_ON_TOP | qzSYSTEM_MENU | qzTINY_CAPTION_HORIZ);
            // The palette is registered before it is placed, because PlacePaletteBesideFrame finds
            // it through the definition.
            definition->palette = palette;
            PlacePaletteBesideFrame();
        }
        palette->Show(TRUE);
        return;
    }
    // Hiding destroys the palette rather than keeping it invisible, so its choices are lost and
    // the next showing builds new tools.
    ClosePalette(definition);
}

// Right of the frame where the screen has room, else left of it, so that the palette hides nothing
// of the card; without room either side it keeps its place. Once the palette has been closed it
// opens where it was.
void vkDiagramCard::PlacePaletteBesideFrame()
{
    auto* palette = definition ? (vkPalette*)definition->palette : nullptr;
    vkCardFrame* shown = GetFrame();
    if (!palette || definition->palettePlaced || !shown || shown->Iconized())
        return;
    // The frame's edges on the screen, from its client area's (an MDI child's position is the MDI
    // client's own).
    int x = 0, y = 0, width = 0, height = 0, clientWidth = 0, clientHeight = 0;
    shown->ClientToScreen(&x, &y);
    shown->GetSize(&width, &height);
    shown->GetClientSize(&clientWidth, &clientHeight);
    // Assumes equal borders left and right: a frame 808 wide with a client area of 800 has a
    // border of 4.
    int border = (width - clientWidth) / 2;
    int paletteWidth = 0, paletteHeight = 0, screenWidth = 0, screenHeight = 0;
    palette->GetSize(&paletteWidth, &paletteHeight);
    qzDisplaySize(&screenWidth, &screenHeight);
    const int gap = 4;
    int left = x + clientWidth + border + gap;
    // With that frame's client area at x = 200, a palette 80 wide and a screen of 1024, the right
    // side would need 200 + 800 + 4 + 4 + 80 = 1088, so the palette goes left, to 200 - 4 - 80 - 4
    // = 112.
    if (left + paletteWidth > screenWidth)
        left = x - border - paletteWidth - gap;
    if (left < 0)
        return;
    // Lifts the palette when it would run off the bottom: at y = 700, 150 high on a 768 screen, it
    // moves to 618. One taller than the screen gives a negative value, which becomes 0 below.
    int top = y + paletteHeight > screenHeight ? screenHeight - paletteHeight : y;
    palette->SetSize(left, top < 0 ? 0 : top, -1, -1, 3);
}

vkNodeDefinition* vkDiagramCard::GetPaletteNodeSelection()
{
    vkPaletteCanvas* palette = CardPalette(this);
    // With nothing chosen the selection is -1, which matches no tool because Build numbers from 0,
    // so the result is null.
    return palette ? palette->NodeTypeOfTool(palette->GetNodeSelection()) : nullptr;
}

vkArcImage* vkDiagramCard::GetPaletteArcSelection()
{
    vkPaletteCanvas* palette = CardPalette(this);
    return palette ? palette->ArcImageOfTool(palette->GetArcSelection()) : nullptr;
}

// Returns 0 only when no palette is open; 1 with nothing added means that no matching annotation
// is chosen. Names are added to what the list already holds.
int vkDiagramCard::GetPaletteAnnotationSelections(qzStringList* list, const char* kind)
{
    vkPaletteCanvas* palette = CardPalette(this);
    if (!palette)
        return 0;
    // A null kind counts as "Both"; any other unknown word selects neither group.
    bool nodes = !kind || strcmp(kind, "Both") == 0 || strcmp(kind, "Node") == 0;
    bool arcs = !kind || strcmp(kind, "Both") == 0 || strcmp(kind, "Arc") == 0;
    // The button states are read instead of annotationSelections, so the names come in palette
    // order, not in the order of the clicks.
    for (qzNode* node = palette->GetTools()->First(); node; node = node->Next()) {
        auto* tool = (qzToolBarTool*)node->Data();
        vkAnnotation* annotation = palette->AnnotationOfTool((int)tool->index);
        if (!annotation || !tool->toggleState)
            continue;
        if (annotation->kind == vkAnnotation::NODE && nodes && annotation->name)
            list->Add(annotation->name);
        else if (annotation->kind == vkAnnotation::ARC && arcs)
            for (qzNode* name = annotation->logicalNames.First(); name; name = name->Next())
                list->Add(qzStringList::StringAt(name));
    }
    return 1;
}

int vkDiagramCard::SetPaletteNodeSelection(const char* nodeTypeName, Bool on)
{
    vkPaletteCanvas* palette = CardPalette(this);
    // A type that exists but has no tool also ends in 0: FindToolOf gives -1 and Choose refuses
    // it.
    vkNodeDefinition* type = palette && definition ? definition->FindNodeDefinition(nodeTypeName) : nullptr;
    if (!type)
        return 0;
    // Choose turns the node tool that was on off first.
    return palette->Choose(FindToolOf(palette, [type](qzObject* data) { return data == type; }), on) ? 1 : 0;
}

int vkDiagramCard::SetPaletteArcSelection(const char* arcTypeName, const char* imageName, Bool on)
{
    vkPaletteCanvas* palette = CardPalette(this);
    vkArcDefinition* type = palette && definition ? definition->FindArcDefinition(arcTypeName) : nullptr;
    vkArcImage* image = type ? type->FindArcImage(imageName) : nullptr;
    if (!image)
        return 0;
    return palette->Choose(FindToolOf(palette, [image](qzObject* data) { return data == image; }), on) ? 1 : 0;
}

int vkDiagramCard::SetPaletteAnnotationSelection(const char* name, Bool on)
{
    vkPaletteCanvas* palette = CardPalette(this);
    if (!palette || !name)
        return 0;
    // An annotation matches by its own name or by any of its logical names, and the class check
    // comes first because tools of all kinds are tried.
    int index = FindToolOf(palette, [name](qzObject* data) {
        if (!data->IsKindOf(QZ_CLASSINFO(vkAnnotation)))
            return false;
        auto* annotation = (vkAnnotation*)data;
        return (annotation->name && strcmp(annotation->name, name) == 0) || annotation->logicalNames.Member(name);
    });
    return palette->Choose(index, on) ? 1 : 0;
}

// ---- What the canvas and the records ask ----

void InstallDiagramPalette()
{
    // At exit the card frames go without closing their cards, so the palettes would outlive the
    // window system and be deleted with the types when the program ends.
    UpperLayers.closeDiagramPalettes = [] {
        // The global list can hold definitions of other kinds, so each is checked before the cast;
        // types without an open palette are left as they are.
        for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next()) {
            auto* definition = (qzObject*)node->Data();
            if (definition && definition->IsKindOf(QZ_CLASSINFO(vkDiagramDefinition)))
                ClosePalette((vkDiagramDefinition*)definition);
        }
    };
    PaletteQueries.selectedNodeType = [](vkDiagramCard* card) -> const char* {
        vkNodeDefinition* type = card ? card->GetPaletteNodeSelection() : nullptr;
        return type ? type->GetTypeName() : nullptr;
    };
    PaletteQueries.annotationSelected = [](vkDiagramCard* card) -> int {
        vkPaletteCanvas* palette = CardPalette(card);
        return palette && palette->GetAnnotationSelections().Number() > 0 ? 1 : 0;
    };
    // The image name is written only when an arc type is returned; on a null result the caller's
    // variable keeps its value.
    PaletteQueries.arcSelection = [](vkDiagramCard* card, const char** imageName) -> const char* {
        vkArcImage* image = card ? card->GetPaletteArcSelection() : nullptr;
        if (!image || !image->GetArcDefinition())
            return nullptr;
        if (imageName)
            *imageName = image->GetName();
        return image->GetArcDefinition()->GetTypeName();
    };
}

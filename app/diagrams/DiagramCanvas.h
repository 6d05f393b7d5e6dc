// The window side of a diagram card: the shape canvas its images live on, which turns clicks and
// drags on the empty canvas into script events, places nodes from the palette, selects by rubber
// band and turns control keys into commands; and the diagram item, which makes an image an anchor
// of hypertext links and highlights it while anything links to it.
#ifndef MORVA_APP_DIAGRAMS_DIAGRAMCANVAS_H
#define MORVA_APP_DIAGRAMS_DIAGRAMCANVAS_H

#include "app/cards/Items.h"
#include "shapes/ObjectCanvas.h"

class CanvasObject;
class LineObject;
class vkDiagramCard;

// The canvas of a diagram card.
class vkDiagramCanvas : public ObjectCanvas
{
public:
    vkDiagramCanvas(qzWindow* parent, int x, int y, int width, int height, long style);
    // No redraw after each change while on ("Quick edit mode").
    void SetQuickEditMode(Bool on) { quickEditMode = on; }

    // A drag that moved a line's control point changed the diagram: the card is marked modified.
    void OnEvent(qzMouseEvent* event) override;
    // Control+A, C, V, X and Delete send the card's select-all, copy, paste and cut commands;
    // other keys scroll.
    void OnChar(qzKeyEvent* event) override;

    // "CanvasLeftClick" first; then the palette's node tool places a node, or the images are
    // deselected.
    void OnLeftClick(float x, float y, int keys = 0) override;
    // "CanvasRightClick"; nothing else.
    void OnRightClick(float x, float y, int keys = 0) override;
    // A left drag draws a rubber band and selects the images whose centres lie inside it.
    void OnBeginDragLeft(float x, float y, int keys = 0) override;
    void OnDragLeft(Bool draw, float x, float y, int keys = 0) override;
    void OnEndDragLeft(float x, float y, int keys = 0) override;
    // A right drag draws a line and raises "RightDragCanvasToNode" or "RightDragCanvasToCanvas".
    void OnBeginDragRight(float x, float y, int keys = 0) override;
    void OnDragRight(Bool draw, float x, float y, int keys = 0) override;
    void OnEndDragRight(float x, float y, int keys = 0) override;

    vkDiagramCard* card = nullptr;
    float dragStartX = 0, dragStartY = 0;
};

// The anchor of one image's hypertext links.
class vkDiagramItem : public vkItem
{
    QZ_DECLARE_DYNAMIC_CLASS(vkDiagramItem)
public:
    vkDiagramItem();
    ~vkDiagramItem() override;
    void SetImage(CanvasObject* shape) { image = shape; }
    CanvasObject* GetImage() const { return image; }

    // The first link highlights the image; the last one going removes the highlight.
    void OnAddLink(vkLink* link) override;
    void OnRemoveLink(vkLink* link) override;
    // The first selected item of a card enables its selection commands, the last one disables them.
    void OnSelect(int selected) override;

    CanvasObject* image = nullptr;  // not owned
};

// The diagram items of the global item selection whose images lie on the card (no more than the
// limit: the count stops there).
int CountSelectedDiagramItems(vkDiagramCard* card, int limit = 0x7fffffff);

// What the card and the image records ask of the diagram type's palette, which fills these when
// it is built. Until then no tool is chosen and no annotation is selected.
struct vkPaletteQueries {
    // The node type name of the node tool chosen in the open palette of the card's type; null when
    // the palette is closed or no node tool is chosen.
    const char* (*selectedNodeType)(vkDiagramCard* card) = nullptr;
    // Whether an annotation symbol is selected in the open palette of the card's type.
    int (*annotationSelected)(vkDiagramCard* card) = nullptr;
    // Places the selected node annotations on the image; 1 when the click was taken.
    int (*addSelectedNodeAnnotations)(vkDiagramCard* card, CanvasObject* image) = nullptr;
    // Adds the selected arc annotations to the line (at the end position, or where the image's
    // symbols put them for -1); 1 when any was added.
    int (*addSelectedArcAnnotations)(vkDiagramCard* card, const char* arcType, LineObject* line,
                                     const char* imageName, int position) = nullptr;
    // The arc image selected in the palette: its arc type, and its name in *imageName; null when none.
    const char* (*arcSelection)(vkDiagramCard* card, const char** imageName) = nullptr;
};
extern vkPaletteQueries PaletteQueries;

// The calls with their answers while there is no palette.
const char* PaletteNodeSelection(vkDiagramCard* card);
int PaletteAnnotationSelected(vkDiagramCard* card);
int AddSelectedNodeAnnotations(vkDiagramCard* card, CanvasObject* image);
int AddSelectedArcAnnotations(vkDiagramCard* card, const char* arcType, LineObject* line, const char* imageName,
                              int position);
const char* PaletteArcSelection(vkDiagramCard* card, const char** imageName);

#endif

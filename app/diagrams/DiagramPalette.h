// The palette of a diagram type: a small always-on-top tool window, shared by the type's open
// cards, whose toggle tools offer the type's node types, arc images and annotation symbols, each
// drawn from its library symbol. A chosen node tool makes a click on a card's canvas create that
// node; a chosen arc image decides the type and look of new arcs; chosen annotation symbols are
// placed on the nodes and arcs the user clicks. The card's palette operations read and set the
// choices (vkDiagramCard::ShowPalette and the GetPalette.../SetPalette... members).
#ifndef MORVA_APP_DIAGRAMS_DIAGRAMPALETTE_H
#define MORVA_APP_DIAGRAMS_DIAGRAMPALETTE_H

#include "controls/qzToolBar.h"
#include "windows/qzFrame.h"

class CanvasObject;
class LineObject;
class qzFont;
class vkArcDefinition;
class vkAnnotation;
class vkArcImage;
class vkDiagramDefinition;
class vkNodeDefinition;
class vkPaletteCanvas;

// The palette frame, kept by its diagram type while it is open.
class vkPalette : public qzFrame
{
public:
    // Builds the tools and fits the frame to them.
    vkPalette(vkDiagramDefinition* definition, qzFrame* parent, const char* title, int x, int y, int width,
              int height, long style);
    // The type's cards get the hand cursor back; the type keeps the place and forgets the palette.
    Bool OnClose() override;

    vkDiagramDefinition* definition;
    vkPaletteCanvas* canvas = nullptr;
};

class vkPaletteCanvas : public qzToolBar
{
public:
    vkPaletteCanvas(vkPalette* frame, int x, int y, int width, int height, long style, int orientation,
                    int rowsOrColumns);
    // The tool bitmaps go with it.
    ~vkPaletteCanvas() override;

    // Makes the tools: "Nodes", then "Arcs" (when the type has arc types), then "Annotations"
    // (when it has annotation symbols). Indices run through the three without gaps; an entry whose
    // symbol is missing, or that is not shown on the palette, keeps its index but has no tool.
    void Build();
    void OnPaint() override;
    using qzToolBar::OnLeftClick;
    // One node tool and one arc tool at most; any number of annotation tools.
    Bool OnLeftClick(int index, Bool toggleDown) override;
    // The tool's description in the status line of every open card of the type.
    void OnMouseEnter(int index) override;

    // What a tool offers, by its client data; null for another kind or no tool.
    vkNodeDefinition* NodeTypeOfTool(int index) const;
    vkArcImage* ArcImageOfTool(int index) const;
    vkAnnotation* AnnotationOfTool(int index) const;
    int GetNodeSelection() const { return nodeSelection; }
    int GetArcSelection() const { return arcSelection; }
    qzList& GetAnnotationSelections() { return annotationSelections; }
    // Turns the tool on or off as a click does, keeping the selections; FALSE when there is no
    // such tool.
    Bool Choose(int index, Bool on);

    qzFont* headingFont;
    float nodesX = -1.0f, nodesY = -1.0f;
    float arcsX = -1.0f, arcsY = -1.0f;
    float annotationsX = -1.0f, annotationsY = -1.0f;
    qzList bitmaps;  // of qzBitmap, owned
    vkPalette* frame;
    vkDiagramDefinition* definition = nullptr;
    int nodeSelection = -1;
    int arcSelection = -1;
    qzList annotationSelections;  // of vkAnnotation, not owned

private:
    // The canvas cursor of every open card of the type.
    void SetCardCursors(Bool cross);
};

// The line an arc image's tool shows: a copy of its end symbol with the image's look, its
// arrowheads stacked and, when the image's annotations are divisible, only the mandatory ones;
// null when the symbol is no line. The caller deletes it.
LineObject* MakePaletteArcLine(vkArcDefinition* type, vkArcImage* image, CanvasObject* symbol);

// The open palette's canvas of the type, or null.
vkPaletteCanvas* PaletteCanvasOf(vkDiagramDefinition* definition);

// Fills the queries the canvas and the image records make of the palette; once at start-up.
void InstallDiagramPalette();

#endif

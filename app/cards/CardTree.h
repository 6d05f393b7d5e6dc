// The card tree: the canvas in the main window (SDI) or the "Browser" frame (MDI) that shows the
// cards reachable from the top card, one box per card with a line for each pair of linked cards.
//
// The tree is never kept up to date piece by piece: every change to cards or links empties it
// first (ClearCardTree) and rebuilds it afterwards (RedrawCardTree). In between the canvas is
// empty and every card's tree node is null.
#ifndef MORVA_APP_CARDS_CARDTREE_H
#define MORVA_APP_CARDS_CARDTREE_H

#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/RectangleObject.h"
#include "shapes/TreeLayout.h"

class vkCard;

// The tree's shapes handle their own clicks; clicks on the background do nothing.
class vkCardTreeCanvas : public ObjectCanvas
{
public:
    vkCardTreeCanvas(qzWindow* parent, int x, int y, int width, int height, long style);
    // Forgets CardTreeCanvas when it is this one.
    ~vkCardTreeCanvas() override;

    using ObjectCanvas::OnLeftClick;
    using ObjectCanvas::OnRightClick;
    void OnLeftClick(float x, float y, int keys) override;
    void OnRightClick(float x, float y, int keys) override;
};

// The box of one card: its title on white, in the 10-point swiss font.
class vkCardTreeNode : public TextObject
{
public:
    explicit vkCardTreeNode(vkCard* card = nullptr);

    // Opens the card at its special item.
    void OnLeftClick(float x, float y, int keys = 0, int attachment = 0) override;

    vkCard* card;
    int active = 0;
    // The node's place in the build's order of placing; the layout's id for it.
    long order = -1;
};

// The line between two cards' boxes, from the right side of one to the left side of the other.
class vkCardTreeLink : public LineObject
{
public:
    vkCardTreeLink();
};

// Lays the tree out through the nodes of the current build: a node's id is its place in the
// order of placing, the top card's being 0.
class vkCardTreeLayout : public qzTreeLayout
{
public:
    vkCardTreeLayout() : qzTreeLayout(nullptr) {}

    void GetChildren(long node, qzList& list) override;
    long GetNextNode(long node) override;
    long GetNodeParent(long node) override;
    float GetNodeX(long node) override;
    float GetNodeY(long node) override;
    void SetNodeX(long node, float x) override;
    void SetNodeY(long node, float y) override;
    void SetNodeActive(long node, Bool active) override;
    Bool GetNodeActive(long node) override;
    void GetNodeSize(long node, float* width, float* height) override;
    void Draw() override {}
};

// The boxes, in the order made, and the lines of the tree shown now (neither owns its members).
extern qzList CardTreeNodes;
extern qzList CardTreeLinks;

// Rebuilds and redraws the whole tree; 0 without a top card or a card-tree canvas.
int RedrawCardTree();
// Takes every box and line off the canvas, deletes them and clears every card's tree node.
void ClearCardTree();
// Places the card and, depth first with expansion links first, every card it reaches that has
// no box yet.
void AddCardTreeNodes(vkCard* card);
// One line for each pair of boxes whose cards a link joins.
void AddCardTreeLinks();
// Whether a line of the tree runs from the one box to the other.
int HasCardTreeLink(CanvasObject* from, CanvasObject* to);

#endif

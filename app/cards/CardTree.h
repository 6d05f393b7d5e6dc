// The card tree: the canvas in the main window (SDI) or the "Browser" frame (MDI) that shows the
// cards reachable from the top card.
#ifndef MORVA_APP_CARDS_CARDTREE_H
#define MORVA_APP_CARDS_CARDTREE_H

#include "shapes/ObjectCanvas.h"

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

// Every change to cards or links empties the tree first and rebuilds it afterwards. Until the
// tree is drawn from the index both do nothing.
void ClearCardTree();
void RedrawCardTree();

#endif

// The built-in tool bar of a diagram card: file, clipboard, text and layout tools, as the
// diagram type's menu flags ask, each sending a card command or calling a card operation, with a
// status text while the pointer is over it. The "Diagram Options" dialog lives beside it.
#ifndef MORVA_APP_DIAGRAMS_DIAGRAMTOOLBAR_H
#define MORVA_APP_DIAGRAMS_DIAGRAMTOOLBAR_H

#include "app/cards/MainToolBar.h"

class vkDiagramCard;

// Painted as the main toolbar (a line along its bottom edge); its tools act on the card.
class vkDiagramToolBar : public vkMainToolBar
{
public:
    vkDiagramToolBar(vkDiagramCard* card, qzWindow* parent, int x, int y, int width, int height);

    using vkMainToolBar::OnLeftClick;
    Bool OnLeftClick(int toolId, Bool toggleDown) override;
    // The tool's status text in the card's status line; the empty text for any other id.
    void OnMouseEnter(int toolId) override;

    vkDiagramCard* card;
};

// The status text of a tool id, or null.
const char* DiagramToolStatusText(int toolId);

// The card operations the text and layout tools call, which the editing operations fill when they
// are built. A missing one leaves its tool without effect.
struct vkDiagramToolActions {
    // Region format codes: 1 centre, 2 left justify, 4 left/top, 5 size to contents, 6 no size.
    void (*setRegionFormat)(vkDiagramCard* card, int code) = nullptr;
    void (*changeRegionFont)(vkDiagramCard* card) = nullptr;
    // Aligns the selected images: by column (row 0: side 0 left, 1 centre, 2 right) or by row
    // (row 1: side 0 top, 1 centre, 2 bottom).
    void (*alignImages)(vkDiagramCard* card, int row, int side) = nullptr;
    void (*straightenLines)(vkDiagramCard* card) = nullptr;
    void (*layoutTree)(vkDiagramCard* card) = nullptr;
    void (*layoutGraph)(vkDiagramCard* card) = nullptr;
};
extern vkDiagramToolActions DiagramToolActions;

#endif

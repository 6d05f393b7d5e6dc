// The main toolbar: twelve tools that run main menu commands, with status texts while the
// pointer is over them.
#ifndef MORVA_APP_CARDS_MAINTOOLBAR_H
#define MORVA_APP_CARDS_MAINTOOLBAR_H

#include "controls/qzButtonBar.h"

class vkMainToolBar : public qzButtonBar
{
public:
    vkMainToolBar(qzWindow* parent, int x, int y, int width, int height, long style, int orientation, int rows);
    // Deletes the tools' pictures.
    ~vkMainToolBar() override;

    // The bar's own painting, then a black line along its bottom edge.
    void OnPaint() override;
    // Runs the tool's command through the main frame's menu command (so "OnMenuCommand" sees it).
    using qzButtonBar::OnLeftClick;
    Bool OnLeftClick(int toolId, Bool toggleDown) override;
    // The tool's status text in the main frame's status line; any other id clears it.
    void OnMouseEnter(int toolId) override;
    // The tip going away means the pointer has left the tool: the status line is cleared.
    Bool ControlNotify(WPARAM first, LPARAM second) override;

    // The tools' pictures side by side in tool order, owned: made with the built-in toolbar.
    qzBitmap* pictures = nullptr;
};

// One tool of the main toolbar.
struct vkMainTool {
    int toolId;
    const char* bitmap;
    int x;
    const char* shortHelp;
    int command;
    const char* statusText;
};
// The tools in the order they are added; *count receives their number.
const vkMainTool* MainToolTable(int* count);

// The main toolbar: the window whose script id an "OnCreateToolBar" handler of "Toplevel" answers
// (null when that id names no window), else the built-in one on MainFrame.
qzWindow* CreateMainToolBar();

#endif

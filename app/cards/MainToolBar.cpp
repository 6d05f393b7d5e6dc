/*
 * Builds the main toolbar from one constant table and turns its tool events into main frame
 * actions. CreateMainToolBar first lets a script supply the window; otherwise it walks the table
 * to load the pictures and add tools and separators. Later a click or a pointer move brings back
 * only a tool id, which FindMainTool turns into the table row that holds the command or status
 * text. Both go through the global MainFrame, and nothing happens while that is null.
 */
#include "app/cards/MainToolBar.h"

#include "app/cards/EventHandlers.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ScriptObjectTable.h"

#include <commctrl.h>

namespace {

// x: the first tool at 10, each next one 24 further, a separator 10 more.
const vkMainTool mainTools[] = {
    {2, "bm_new", 10, "Clear index", 5, "Clear the current index"},
    {1, "bm_open", 34, "Open index", 2, "Open an index file"},
    {3, "bm_save", 58, "Save index", 3, "Save an index file"},
    {4, "bm_browse", 82, "Browse files", 7, "Browse diagram, definition and index files"},
    {11, "bm_print", 116, "Print", 9, "Print the diagram cards"},
    {12, "bm_preview", 140, "Preview", 11, "Preview the diagram cards"},
    {5, "bm_develop", 174, "Show development window", 44, "Show the development window"},
    {6, "bm_diagtype", 198, "Show diagram types", 41, "Show the diagram type manager"},
    {7, "bm_symblib", 222, "Show symbol librarian", 43, "Show the symbol librarian"},
    {9, "bm_symbed", 246, "Show node symbol editor", 46, "Show the node symbol editor"},
    {8, "bm_createtop", 270, "Create top card", 22, "Create the top card"},
    {10, "bm_help", 304, "Help", 61, "Show help"},
};
const int mainToolCount = (int)(sizeof mainTools / sizeof mainTools[0]);

// Searches by id because ids don't follow the row order: tool 2 is in the first row and tool 1 in
// the second. An unknown id, such as the -1 that ControlNotify passes, gives null.
const vkMainTool* FindMainTool(int toolId)
{
    for (const vkMainTool& tool : mainTools)
        if (tool.toolId == toolId)
            return &tool;
    return nullptr;
}

// Must agree with the x column of the table, which already includes the gaps: tool 4 stands at 82,
// so tool 11 stands at 82 + 24 + 10 = 116.
Bool SeparatorBefore(int toolId)
{
    return toolId == 2 || toolId == 11 || toolId == 5 || toolId == 10;
}

}  // namespace

const vkMainTool* MainToolTable(int* count)
{
    if (count)
        *count = mainToolCount;
    return mainTools;
}

vkMainToolBar::vkMainToolBar(qzWindow* parentWindow, int x, int y, int width, int height, long style,
                             int orientation, int rows)
    : qzButtonBar(parentWindow, x, y, width, height, style, orientation, rows, "buttonbar")
{
}

vkMainToolBar::~vkMainToolBar()
{
    // Scripts may hold its id ("card-get-toolbar").
    RemoveScriptObject(this);
    // Stays null for a bar that was never given a strip, and deleting null does nothing.
    delete pictures;
}

void vkMainToolBar::OnPaint()
{
    qzButtonBar::OnPaint();
    qzCanvasDC* own = GetDC();
    if (!own)
        return;
    // Along the bottom of the bar's client area: its border lies outside what it draws on.
    int width, height;
    GetClientSize(&width, &height);
    own->SetPen(StockBlackPen);
    own->SetBrush(StockTransparentBrush);
    // Pixel rows count from 0, so a client height of 24 puts the line at y = 23, the last visible
    // row.
    own->DrawLine(0, (float)(height - 1), (float)width, (float)(height - 1));
}

Bool vkMainToolBar::OnLeftClick(int toolId, Bool)
{
    const vkMainTool* tool = FindMainTool(toolId);
    if (tool && MainFrame)
        MainFrame->OnMenuCommand(tool->command);
    return TRUE;
}

void vkMainToolBar::OnMouseEnter(int toolId)
{
    if (!MainFrame)
        return;
    const vkMainTool* tool = FindMainTool(toolId);
    // An id without a row writes an empty text, which is how the -1 from ControlNotify clears the
    // line.
    MainFrame->SetStatusText(tool ? tool->statusText : "");
}

Bool vkMainToolBar::ControlNotify(WPARAM first, LPARAM second)
{
    NMHDR* header = (NMHDR*)second;
    if (header && header->code == TTN_POP) {
        OnMouseEnter(-1);
        return FALSE;
    }
    return qzButtonBar::ControlNotify(first, second);
}

qzWindow* CreateMainToolBar()
{
    // A handler that answers no id (0) falls through to the built-in bar; a nonzero id is final,
    // even when the lookup finds no window for it.
    if (RaiseScriptEvent("Toplevel", "OnCreateToolBar", "%ld", ScriptObjectId(MainFrame)) && ScriptAnswerId())
        return (qzWindow*)FindScriptObjectOfClass(ScriptAnswerId(), QZ_CLASSINFO(qzWindow));

    vkMainToolBar* bar = new vkMainToolBar(MainFrame, 0, 0, 100, 28, 0, qzVERTICAL, 1);
    bar->SetMargins(2.0f, 2.0f);
    if (qzCanvasDC* dc = bar->GetDC())
        dc->SetBackground(StockLightGreyBrush);
    // The pictures come as one strip, made at once from the resources.
    const char* names[mainToolCount];
    for (int i = 0; i < mainToolCount; i++)
        names[i] = mainTools[i].bitmap;
    // The tools below are added without bitmaps of their own, so the strip has to follow the same
    // table order as the AddTool loop.
    bar->pictures = qzLoadResourceStrip(names, mainToolCount, (int)bar->defaultWidth, (int)bar->defaultHeight);
    bar->SetPictures(bar->pictures);
    for (int i = 0; i < mainToolCount; i++) {
        const vkMainTool& tool = mainTools[i];
        if (SeparatorBefore(tool.toolId))
            bar->AddSeparator();
        bar->AddTool(tool.toolId, nullptr, nullptr, FALSE, (float)tool.x, -1, nullptr, tool.shortHelp, nullptr);
    }
    bar->CreateTools();
    return bar;
}

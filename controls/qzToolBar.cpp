/*
 * Keeps a list of bitmap buttons, arranges them in rows or columns, paints them straight onto the
 * window's canvas and turns mouse events into clicks. Tools are added one by one, then Layout
 * gives them positions and computes the extent the bar needs. Painting and hit testing both read
 * the positions stored in the tools, so a tool is clicked where it was last placed. OnEvent
 * changes a tool's toggleState, redraws just that tool and reports through OnLeftClick,
 * OnRightClick and OnMouseEnter, which subclasses override. The bevel pens, the paint guard and
 * the list of toolbars are shared by all toolbars.
 */
#include "controls/qzToolBar.h"

#include "foundation/qzEvent.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"

#include <cstring>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzToolBarTool, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzToolBar, qzPanel)

qzList qzToolBarList;

namespace {

// The bevel pens all toolbars share. They live in the global pen list, which a library restart
// renews, so each new toolbar looks them up again.
qzPen* whitePen = nullptr;
qzPen* greyPen = nullptr;
qzPen* blackPen = nullptr;

// Without the pen list the pens keep their earlier values, null at first. The drawing code tests
// them and leaves out the bevels and edge lines when they are null.
void FindPens()
{
    if (!GlobalPenList)
        return;
    whitePen = GlobalPenList->FindOrCreatePen("WHITE", 1, qzSOLID);
    blackPen = GlobalPenList->FindOrCreatePen("BLACK", 1, qzSOLID);
    qzColour grey(85, 85, 85);
    greyPen = GlobalPenList->FindOrCreatePen(&grey, 1, qzSOLID);
}

// Nested paints (a paint that draws makes the system ask again) return at once.
Bool painting = FALSE;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tools

qzToolBarTool::qzToolBarTool()
    : toolStyle(qzTOOL_STYLE_BUTTON), clientData(nullptr), index(-1), x(0), y(0), width(0), height(0),
      toggleState(0), isToggle(0), deleteSecondBitmap(0), enabled(1), bitmap1(nullptr), bitmap2(nullptr),
      shortHelpString(nullptr), longHelpString(nullptr)
{
}

// The bitmaps and the client data are kept as plain pointers, while the help strings are copied. A
// tool without a bitmap, such as a separator, keeps the size 0 by 0.
qzToolBarTool::qzToolBarTool(int theIndex, qzBitmap* bitmap, qzBitmap* pushedBitmap, Bool toggle, qzToolBar*,
                             float theX, float theY, const char* shortHelp, const char* longHelp)
    : qzToolBarTool()
{
    index = theIndex;
    x = theX;
    y = theY;
    isToggle = toggle ? 1 : 0;
    bitmap1 = bitmap;
    bitmap2 = pushedBitmap;
    if (bitmap) {
        // One pixel on each side of the picture for the bevel: a bitmap 16 wide makes a tool 18
        // wide.
        width = (float)(bitmap->GetWidth() + 2);
        height = (float)(bitmap->GetHeight() + 2);
    }
    if (shortHelp)
        shortHelpString = qzCopyString(shortHelp);
    if (longHelp)
        longHelpString = qzCopyString(longHelp);
}

qzToolBarTool::~qzToolBarTool()
{
    // The first bitmap stays the caller's. The second is deleted only when the flag says that the
    // tool owns it, and the constructors leave the flag off.
    if (deleteSecondBitmap)
        delete bitmap2;
    delete[] shortHelpString;
    delete[] longHelpString;
}

// ---------------------------------------------------------------------------------------------
// Construction

qzToolBar::qzToolBar() : tools(qzListKeyInteger)
{
    InitToolBar(qzVERTICAL, 2);
}

qzToolBar::qzToolBar(qzWindow* parentWindow, int x, int y, int width, int height, long style, int orientation,
                     int count, const char* toolBarName)
    : tools(qzListKeyInteger)
{
    // State comes first, since creating the window can already bring events to the handlers, which
    // read the tool list.
    InitToolBar(orientation, count);
    windowStyle = style;
    Create(parentWindow, x, y, width, height, style, toolBarName);
    if (dc && StockGreyBrush)
        dc->SetBackground(StockGreyBrush);
    FindPens();
}

void qzToolBar::InitToolBar(int orientation, int count)
{
    // The list owns its tools, so clearing it also frees them.
    tools.DeleteContents(TRUE);
    tilingDirection = orientation;
    // Despite the two senses of the name, this is the number of tools in one line: per row when
    // horizontal, per column when vertical.
    rowsOrColumns = count;
    toolsInLine = 0;
    cursorX_ = cursorY_ = 0;
    maxToolWidth = maxToolHeight = 0;
    // An index of -1 stands for no tool under the pointer, so real tools need indexes of 0 or
    // more.
    currentTool = -1;
    pressedTool = -1;
    xMargin = yMargin = 0;
    toolPacking = 1;
    toolSeparation = 5;
    qzToolBarList.Append(this);
}

qzToolBar::~qzToolBar()
{
    qzToolBarList.DeleteObject(this);
    tools.Clear();
}

// ---------------------------------------------------------------------------------------------
// Tools

qzToolBarTool* qzToolBar::FindTool(int index) const
{
    qzNode* node = tools.Find((intptr_t)index);
    return node ? (qzToolBarTool*)node->Data() : nullptr;
}

// A coordinate of -1 or less means "not given" and becomes the margin. Tools added that way all
// sit in the same corner until Layout spreads them out.
qzToolBarTool* qzToolBar::MakeTool(int index, qzBitmap* bitmap, qzBitmap* pushedBitmap, Bool toggle, float x,
                                   float y, qzObject* clientData, const char* shortHelp, const char* longHelp)
{
    if (x <= -1)
        x = (float)xMargin;
    if (y <= -1)
        y = (float)yMargin;
    qzToolBarTool* tool = new qzToolBarTool(index, bitmap, pushedBitmap, toggle, this, x, y, shortHelp, longHelp);
    tool->clientData = clientData;
    return tool;
}

// Answers null and adds nothing without a bitmap. The extent only grows here, to cover the new
// tool plus a margin; Layout later computes it afresh.
qzToolBarTool* qzToolBar::AddTool(int index, qzBitmap* bitmap, qzBitmap* pushedBitmap, Bool toggle, float x,
                                  float y, qzObject* clientData, const char* shortHelp, const char* longHelp)
{
    if (!bitmap)
        return nullptr;
    qzToolBarTool* tool = MakeTool(index, bitmap, pushedBitmap, toggle, x, y, clientData, shortHelp, longHelp);
    // Read back from the tool, because MakeTool may have replaced -1 by the margin. With a margin
    // of 4 and a bitmap 16 wide, x becomes 4 and the extent 16 + 4 + 4 = 24.
    x = tool->x;
    y = tool->y;
    if (bitmap->GetWidth() + xMargin + x > maxToolWidth)
        maxToolWidth = bitmap->GetWidth() + xMargin + x;
    if (bitmap->GetHeight() + yMargin + y > maxToolHeight)
        maxToolHeight = bitmap->GetHeight() + yMargin + y;
    tools.Append((intptr_t)index, tool);
    return tool;
}

void qzToolBar::AddSeparator()
{
    // A separator has no size and no picture. OnPaint passes over it, and Layout turns it into a
    // gap without storing a position in it.
    qzToolBarTool* tool = new qzToolBarTool(-1, nullptr, nullptr, FALSE, this, -1, -1);
    tool->toolStyle = qzTOOL_STYLE_SEPARATOR;
    tools.Append(tool);
}

void qzToolBar::ClearTools()
{
    // The remembered indexes refer to tools that are about to be deleted, so they are forgotten
    // first.
    currentTool = pressedTool = -1;
    tools.Clear();
}

// Governs only how OnEvent treats the left button. Drawing does not look at the flag, so nothing
// is repainted.
void qzToolBar::EnableTool(int index, Bool enable)
{
    if (qzToolBarTool* tool = FindTool(index))
        tool->enabled = enable ? 1 : 0;
}

// Sets the state from the program, without calling OnLeftClick. Plain buttons are ignored, and a
// state that is already set causes no redraw.
void qzToolBar::ToggleTool(int index, Bool toggle)
{
    qzToolBarTool* tool = FindTool(index);
    if (!tool || !tool->isToggle)
        return;
    long state = toggle ? 1 : 0;
    if (tool->toggleState == state)
        return;
    tool->toggleState = state;
    RedrawTool(tool);
}

void qzToolBar::SetToolToggle(int index, Bool toggle)
{
    if (qzToolBarTool* tool = FindTool(index))
        tool->isToggle = toggle ? 1 : 0;
}

qzObject* qzToolBar::GetToolClientData(int index)
{
    qzToolBarTool* tool = FindTool(index);
    return tool ? tool->clientData : nullptr;
}

// The extent includes the margins, and is up to date after Layout or after tools were added at
// fixed positions.
void qzToolBar::GetToolsExtent(float* width, float* height)
{
    *width = maxToolWidth;
    *height = maxToolHeight;
}

Bool qzToolBar::GetToolState(int index)
{
    qzToolBarTool* tool = FindTool(index);
    return tool ? (Bool)tool->toggleState : FALSE;
}

Bool qzToolBar::GetToolEnabled(int index)
{
    qzToolBarTool* tool = FindTool(index);
    return tool ? (Bool)tool->enabled : FALSE;
}

// Both edges count as inside: a tool at 0 with a width of 18 is hit from 0 to 18. Where tools
// touch or overlap, the one added first wins.
qzToolBarTool* qzToolBar::FindToolAt(float x, float y)
{
    for (qzNode* node = tools.First(); node; node = node->Next()) {
        qzToolBarTool* tool = (qzToolBarTool*)node->Data();
        if (x >= tool->x && y >= tool->y && x <= tool->x + tool->width && y <= tool->y + tool->height)
            return tool;
    }
    return nullptr;
}

// Undoes a press when the pointer leaves the tool with the button held. A plain button comes up if
// it was down. A toggle flips back: one that was off went to 1 on the press and returns to 0 here.
void qzToolBar::ReleaseTool(int index)
{
    qzToolBarTool* tool = FindTool(index);
    if (!tool)
        return;
    if (!tool->isToggle) {
        if (tool->toggleState != 1)
            return;
        tool->toggleState = 0;
    } else {
        tool->toggleState = !tool->toggleState;
    }
    RedrawTool(tool);
}

namespace {

void ReplaceText(char** slot, const char* text)
{
    // Setting the pointer the getter handed out must not free the string before it is copied.
    if (text == *slot)
        return;
    delete[] *slot;
    *slot = text ? qzCopyString(text) : nullptr;
}

}  // namespace

void qzToolBar::SetToolShortHelp(int index, const char* helpString)
{
    if (qzToolBarTool* tool = FindTool(index))
        ReplaceText(&tool->shortHelpString, helpString);
}

// The string still belongs to the tool and is gone once the help text is replaced or the tool
// deleted. Null when there is no such tool or no text.
char* qzToolBar::GetToolShortHelp(int index)
{
    qzToolBarTool* tool = FindTool(index);
    return tool ? tool->shortHelpString : nullptr;
}

void qzToolBar::SetToolLongHelp(int index, const char* helpString)
{
    if (qzToolBarTool* tool = FindTool(index))
        ReplaceText(&tool->longHelpString, helpString);
}

char* qzToolBar::GetToolLongHelp(int index)
{
    qzToolBarTool* tool = FindTool(index);
    return tool ? tool->longHelpString : nullptr;
}

// Moves nothing by itself: the margins count for tools added later and for the next Layout.
void qzToolBar::SetMargins(int x, int y)
{
    xMargin = x;
    yMargin = y;
}

void qzToolBar::SetToolGap(int gap) { toolPacking = gap; }

void qzToolBar::SetSeparatorSize(int size) { toolSeparation = size; }

Bool qzToolBar::CreateTools() { return TRUE; }

// ---------------------------------------------------------------------------------------------
// Layout

void qzToolBar::Layout()
{
    // Everything starts from zero, so Layout can be called again after tools, margins or gaps
    // change. Positions given to AddTool are overwritten.
    toolsInLine = 0;
    cursorX_ = (float)xMargin;
    cursorY_ = (float)yMargin;
    maxToolWidth = maxToolHeight = 0;

    // Every tool gets a cell of the largest tool's size.
    int cellWidth = 0, cellHeight = 0;
    for (qzNode* node = tools.First(); node; node = node->Next()) {
        qzToolBarTool* tool = (qzToolBarTool*)node->Data();
        if ((int)tool->width > cellWidth)
            cellWidth = (int)tool->width;
        if ((int)tool->height > cellHeight)
            cellHeight = (int)tool->height;
    }

    Bool horizontal = tilingDirection == qzHORIZONTAL;
    for (qzNode* node = tools.First(); node; node = node->Next()) {
        qzToolBarTool* tool = (qzToolBarTool*)node->Data();
        // A line is ended only when another tool needs room, so a line that is exactly full leaves
        // no empty one behind it.
        Bool lineFull = toolsInLine >= rowsOrColumns;
        if (tool->toolStyle == qzTOOL_STYLE_SEPARATOR) {
            // The gap goes along the line while it has room, and across the lines once it is full.
            // In a full row it is added to y, and the next tool then wraps and starts that much
            // lower.
            if (horizontal == !lineFull)
                cursorX_ += toolSeparation;
            else
                cursorY_ += toolSeparation;
        } else {
            if (lineFull) {
                toolsInLine = 0;
                if (horizontal) {
                    cursorX_ = (float)xMargin;
                    cursorY_ += cellHeight + toolPacking;
                } else {
                    cursorX_ += cellWidth + toolPacking;
                    cursorY_ = (float)yMargin;
                }
            }
            // Smaller tools are centred in the cell: a tool 16 wide in a cell 18 wide is shifted
            // by 1.
            tool->x = cursorX_ + (cellWidth - tool->width) / 2;
            tool->y = cursorY_ + (cellHeight - tool->height) / 2;
            if (horizontal)
                cursorX_ += cellWidth + toolPacking;
            else
                cursorY_ += cellHeight + toolPacking;
            toolsInLine++;
        }
        if (cursorX_ > maxToolWidth)
            maxToolWidth = cursorX_;
        if (cursorY_ > maxToolHeight)
            maxToolHeight = cursorY_;
    }
    // The cursor marks where lines start, so the last line's own thickness is still to be added.
    // Three 18 by 17 tools, two per row, with no margin and a packing of 1: x reaches 38, the
    // second row starts at 18, and the extent is 38 by 35.
    if (horizontal)
        maxToolHeight += cellHeight;
    else
        maxToolWidth += cellWidth;
    maxToolWidth += xMargin;
    maxToolHeight += yMargin;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void qzToolBar::DrawTool(qzMemoryDC* memoryDC, qzToolBarTool* tool)
{
    qzCanvasDC* own = GetDC();
    if (!own || !memoryDC || !tool)
        return;
    // A pressed tool without a usable second bitmap falls through to the last branch. A tool that
    // is not pressed and has no usable bitmap draws nothing.
    qzBitmap* bitmap = tool->toggleState == 1 ? tool->bitmap2 : tool->bitmap1;
    if (bitmap && bitmap->Ok()) {
        if (bitmap->GetColourMap())
            memoryDC->SetColourMap(bitmap->GetColourMap());
        memoryDC->SelectObject(bitmap);
        if (!(windowStyle & qzTB_3DBUTTONS)) {
            own->Blit(tool->x, tool->y, (float)bitmap->GetWidth(), (float)bitmap->GetHeight(), memoryDC, 0, 0,
                      qzCOPY);
        } else {
            int x0 = (int)tool->x, y0 = (int)tool->y;
            int x1 = (int)(tool->x + tool->width), y1 = (int)(tool->y + tool->height);
            qzPen* previous = own->GetPen();
            // The region is one pixel larger than the tool because the black edge lies just
            // outside it. For a tool 18 wide at 0, the picture fills columns 1 to 16, white is at
            // 0, grey at 17 and black at 18. The default packing of 1 leaves room for that column
            // between neighbours.
            own->SetClippingRegion((float)x0, (float)y0, (float)(x1 - x0 + 1), (float)(y1 - y0 + 1));
            own->Blit((float)(x0 + 1), (float)(y0 + 1), (float)(x1 - x0 - 2), (float)(y1 - y0 - 2), memoryDC, 0, 0,
                      qzCOPY);
            if (whitePen && greyPen && blackPen) {
                own->SetPen(whitePen);
                own->DrawLine((float)x0, (float)(y1 - 1), (float)x0, (float)y0);
                own->DrawLine((float)x0, (float)y0, (float)(x1 - 1), (float)y0);
                own->SetPen(greyPen);
                own->DrawLine((float)(x1 - 1), (float)(y0 + 1), (float)(x1 - 1), (float)(y1 - 1));
                own->DrawLine((float)(x1 - 1), (float)(y1 - 1), (float)(x0 + 1), (float)(y1 - 1));
                own->SetPen(blackPen);
                own->DrawLine((float)x1, (float)y0, (float)x1, (float)y1);
                own->DrawLine((float)x1, (float)y1, (float)x0, (float)y1);
                own->SetPen(previous);
            }
            own->DestroyClippingRegion();
        }
        // OnPaint uses one memory DC for all tools, so the bitmap and colour map are taken out
        // again before the next tool.
        memoryDC->SelectObject(nullptr);
        memoryDC->SetColourMap(nullptr);
    } else if (tool->toggleState == 1 && tool->bitmap1 && tool->bitmap1->Ok()) {
        // No picture for the pressed state: the plain one inverted.
        memoryDC->SelectObject(tool->bitmap1);
        own->Blit(tool->x, tool->y, tool->width, tool->height, memoryDC, 0, 0, qzSRC_INVERT);
        memoryDC->SelectObject(nullptr);
    }
}

// Draws at once instead of waiting for a paint event. Before the window exists it does nothing,
// and the changed state shows at the first paint.
void qzToolBar::RedrawTool(qzToolBarTool* tool)
{
    qzCanvasDC* own = GetDC();
    if (!own || !GetHWND())
        return;
    qzMemoryDC memoryDC(own);
    DrawTool(&memoryDC, tool);
}

void qzToolBar::OnPaint()
{
    if (painting)
        return;
    qzCanvasDC* own = GetDC();
    if (!own)
        return;
    // Set after the last early return, so each path that sets the flag also reaches the line that
    // clears it. The flag is common to all toolbars, so a nested paint of another bar is skipped
    // too.
    painting = TRUE;
    {
        qzMemoryDC memoryDC(own);
        for (qzNode* node = tools.First(); node; node = node->Next()) {
            qzToolBarTool* tool = (qzToolBarTool*)node->Data();
            if (tool->toolStyle == qzTOOL_STYLE_BUTTON)
                DrawTool(&memoryDC, tool);
        }
    }
    int w, h;
    GetClientSize(&w, &h);
    qzPen* previous = own->GetPen();
    if (whitePen && blackPen) {
        own->SetPen(whitePen);
        own->DrawLine(0, 0, (float)w, 0);
        own->SetPen(blackPen);
        own->DrawLine(0, (float)(h - 1), (float)w, (float)(h - 1));
        own->SetPen(previous);
    }
    painting = FALSE;
}

void qzToolBar::OnSize(int width, int height) { qzWindow::OnSize(width, height); }

// ---------------------------------------------------------------------------------------------
// The pointer

void qzToolBar::OnEvent(qzMouseEvent* event)
{
    if (!event)
        return;
    float x, y;
    event->Position(&x, &y);
    qzToolBarTool* tool = FindToolAt(x, y);
    if (!tool) {
        if (currentTool > -1) {
            // The button was held until now when this is its release outside the tools.
            if (event->LeftIsDown() || event->LeftUp())
                ReleaseTool(currentTool);
            currentTool = -1;
            OnMouseEnter(-1);
        }
        return;
    }
    if (event->IsButton()) {
        if (event->LeftDown() && tool->enabled) {
            // The press shows at once, but the click is reported only on release. A plain button
            // goes from 0 to 1, and a toggle takes its new state here.
            tool->toggleState = !tool->toggleState;
            RedrawTool(tool);
        } else if (event->RightDown()) {
            OnRightClick((int)tool->index, x, y);
        }
        // A plain button counts only if it is still down, and is raised before the call, so its
        // handler receives 0. A toggle already changed on the press, so its handler receives the
        // new state.
        if (event->LeftUp() && tool->enabled && (tool->toggleState == 1 || tool->isToggle)) {
            if (!tool->isToggle)
                tool->toggleState = 0;
            // FALSE from the handler refuses a toggle's change and flips it back. The tool is used
            // again after the call, so a handler must not remove it from the bar.
            if (!OnLeftClick((int)tool->index, (Bool)tool->toggleState) && tool->isToggle)
                tool->toggleState = !tool->toggleState;
            RedrawTool(tool);
        }
        return;
    }
    if (tool->index != currentTool) {
        // Dragging with the button held moves the press along: the tool just left is released and
        // the one entered goes down, so the click goes to the tool where the button is let go.
        if (event->LeftIsDown() && tool->enabled) {
            ReleaseTool(currentTool);
            tool->toggleState = !tool->toggleState;
            RedrawTool(tool);
        }
        // The tool is current before anyone hears of it: a handler that lets further mouse
        // events through must not have the same tool reported again.
        currentTool = (int)tool->index;
        OnMouseEnter((int)tool->index);
    }
}

// Forgetting the current tool means the next movement over a tool reports it as entered again.
void qzToolBar::OnKillFocus()
{
    currentTool = pressedTool = -1;
    OnMouseEnter(-1);
}

// The default accepts every click; a subclass answers FALSE to refuse a toggle's new state.
Bool qzToolBar::OnLeftClick(int, Bool) { return TRUE; }

void qzToolBar::OnRightClick(int, float, float) {}

// Receives the index of the tool entered, or -1 when the pointer leaves the tools or the focus is
// lost.
void qzToolBar::OnMouseEnter(int) {}

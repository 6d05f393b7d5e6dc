/*
 * Wraps the Windows common toolbar control as a tool bar whose buttons the control itself draws
 * and presses. Tools are first collected in the inherited list, and CreateTools then turns that
 * list into pictures and button records for the control. Clicks and tooltip requests come back as
 * notifications and are passed on to OnLeftClick and OnMouseEnter by tool index. The control is
 * subclassed, so its messages pass through qzSubclassedToolBarProc, which adds background filling
 * and a paint hook around the native procedure.
 */
#include "controls/qzButtonBar.h"

#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzControlServices.h"

#include <commctrl.h>

#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzButtonBar, qzToolBar)

qzButtonBar::qzButtonBar() : defaultWidth(16), defaultHeight(15), strip(nullptr), controlProc(nullptr), pictures(nullptr)
{
    // -1 marks the extent as not measured yet; GetToolsExtent measures when it finds it.
    maxToolWidth = maxToolHeight = -1;
}

qzButtonBar::qzButtonBar(qzWindow* parentWindow, int x, int y, int width, int height, long style, int orientation,
                         int rows, const char* barName)
    : qzButtonBar()
{
    tilingDirection = orientation;
    rowsOrColumns = rows;
    if (orientation == qzHORIZONTAL)
        qzMessageBox("Sorry, qzButtonBar under Windows 95 only supports vertical tiling.\nPass the number of rows.",
                     "qzButtonBar usage", qzOK);
    Create(parentWindow, x, y, width, height, style, orientation, rows, barName);
}

qzButtonBar::~qzButtonBar()
{
    // The control gets its own procedure back first: its last messages (destroy) must reach it,
    // and by then this object is no button bar any more.
    if (handle_ && controlProc)
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, (LONG_PTR)controlProc);
    controlProc = nullptr;
    // Only the strip built by CopiedStrip is freed here; the bitmap behind the pictures pointer is
    // left alone.
    if (strip)
        DeleteObject(strip);
    strip = nullptr;
}

Bool qzButtonBar::Create(qzWindow* parentWindow, int x, int y, int width, int height, long style, int orientation,
                         int rows, const char* barName)
{
    SetName(barName);
    tilingDirection = orientation;
    rowsOrColumns = rows;
    windowKind = qzWINDOW_KIND_OWN;
    windowStyle = style;
    Bool inPanel = parentWindow && parentWindow->IsKindOf(QZ_CLASSINFO(qzPanel));
    // Joining the panel first accounts for the item placed before, so the cursor is current.
    if (parentWindow)
        parentWindow->AddChild(this);
    parent = parentWindow;
    // Inside a panel the position may be rewritten by the panel; whatever is still negative
    // afterwards is moved to 0 further down.
    if (inPanel)
        ((qzPanel*)parentWindow)->GetValidPosition(&x, &y);

    InitPlacement();
    cursorX = cursorY = 4;

    if (width < 1)
        width = 100;
    if (height < 1)
        height = 30;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;

    windowId = qzNewControlId();
    HWND parentHandle = parentWindow ? parentWindow->GetHWND() : nullptr;
    HWND h = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_TOOLTIPS, x,
                             y, width, height, parentHandle, (HMENU)(INT_PTR)windowId, qzGetInstance(), nullptr);
    if (!h)
        return FALSE;
    handle_ = h;
    // The control has to learn the record size before any button is added, as it uses this to tell
    // which version of TBBUTTON it is given.
    SendMessageA(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);

    // The bar is registered before the procedure is swapped, because the new procedure finds its
    // bar by the window handle and drops messages for a handle it does not know.
    qzAddSubclassedControl(h, this);
    controlProc = (WNDPROC)SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)qzSubclassedToolBarProc);
    delete dc;
    dc = new qzPanelDC(this);
    // The panel learns of the bar as its last item only after the control exists, so a failed
    // creation does not get this far.
    if (inPanel)
        ((qzPanel*)parentWindow)->SetLastItem(this);
    return TRUE;
}

void qzButtonBar::GetSize(int* width, int* height)
{
    qzWindow::GetSize(width, height);
    *height -= 2;
}

qzToolBarTool* qzButtonBar::AddTool(int index, qzBitmap* bitmap, qzBitmap*, Bool toggle, float x, float y,
                                    qzObject* clientData, const char* shortHelp, const char* longHelp)
{
    // The second bitmap is not used: the tool is made with null in its place. The tool is only
    // listed here and gets its button when CreateTools runs.
    qzToolBarTool* tool = MakeTool(index, bitmap, nullptr, toggle, x, y, clientData, shortHelp, longHelp);
    // The tool is larger than its picture to leave room for the button around it: the initial 16
    // by 15 gives 24 by 22.
    tool->SetSize(defaultWidth + 8, defaultHeight + 7);
    tools.Append((intptr_t)index, tool);
    return tool;
}

void qzButtonBar::ClearTools() { qzToolBar::ClearTools(); }

void qzButtonBar::EnableTool(int index, Bool enable)
{
    qzToolBarTool* tool = FindTool(index);
    if (!tool)
        return;
    // The state is kept in the tool as well as sent on, so a change made before CreateTools still
    // reaches the button record.
    tool->enabled = enable ? 1 : 0;
    if (handle_)
        SendMessageA(handle_, TB_ENABLEBUTTON, (WPARAM)index, MAKELONG(enable ? TRUE : FALSE, 0));
}

void qzButtonBar::ToggleTool(int index, Bool toggle)
{
    qzToolBarTool* tool = FindTool(index);
    if (!tool || !tool->isToggle)
        return;
    // Tools that are not toggles were turned away above. The state changes without a call to
    // OnLeftClick, which is kept for the user's clicks.
    tool->toggleState = toggle ? 1 : 0;
    if (handle_)
        SendMessageA(handle_, TB_CHECKBUTTON, (WPARAM)index, MAKELONG(toggle ? TRUE : FALSE, 0));
}

void qzButtonBar::MeasureRows(int rows)
{
    if (!handle_)
        return;
    RECT r = {0, 0, 0, 0};
    // The control lays its buttons out in rows and reports their bounding rectangle; TRUE lets it
    // use more rows than asked if the buttons do not divide evenly. A rectangle 200 wide is stored
    // as 202.
    SendMessageA(handle_, TB_SETROWS, MAKEWPARAM(rows, TRUE), (LPARAM)&r);
    maxToolWidth = (float)(r.right - r.left + 2);
    maxToolHeight = (float)(r.bottom - r.top + 2);
}

void qzButtonBar::GetToolsExtent(float* width, float* height)
{
    // Without a window MeasureRows does nothing, so both answers stay -1.
    if (maxToolWidth == -1 || maxToolHeight == -1)
        MeasureRows(rowsOrColumns);
    *width = maxToolWidth;
    *height = maxToolHeight;
}

void qzButtonBar::SetRows(int rows)
{
    rowsOrColumns = rows;
    MeasureRows(rows);
}

void qzButtonBar::SetMargins(float x, float y)
{
    xMargin = (int)x;
    yMargin = (int)y;
}

void qzButtonBar::SetDefaultSize(int width, int height)
{
    // Tools already added keep the size worked out from the earlier default. The control expects
    // its picture size before any bitmap is added, so call this before CreateTools.
    defaultWidth = (float)width;
    defaultHeight = (float)height;
    if (handle_)
        SendMessageA(handle_, TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height));
}

Bool qzButtonBar::CreateTools()
{
    if (strip)
        DeleteObject(strip);
    strip = nullptr;
    int n = tools.Number();
    if (n == 0 || !handle_)
        return FALSE;

    // Separators have a button record but no picture. For the tools A, separator, B there are
    // three records and two pictures.
    int buttons = 0;
    for (qzNode* node = tools.First(); node; node = node->Next())
        if (((qzToolBarTool*)node->Data())->toolStyle != qzTOOL_STYLE_SEPARATOR)
            buttons++;
    HBITMAP handed = pictures && pictures->GetHBITMAP() ? pictures->GetHBITMAP()
                                                        : CopiedStrip(n, (int)defaultWidth, (int)defaultHeight);

    // The control keeps the pictures of earlier builds: this build's come after them.
    TBADDBITMAP added = {nullptr, (UINT_PTR)handed};
    LRESULT first = SendMessageA(handle_, TB_ADDBITMAP, (WPARAM)buttons, (LPARAM)&added);
    if (first == -1) {
        qzMessageBox("Could not add bitmap to toolbar", "Message", qzOK | qzCENTRE);
        // The build goes on after a failure, numbering pictures from 0, so the buttons still
        // appear.
        first = 0;
    }

    std::vector<TBBUTTON> records((size_t)n);
    int image = (int)first;
    size_t i = 0;
    for (qzNode* node = tools.First(); node; node = node->Next(), i++) {
        qzToolBarTool* tool = (qzToolBarTool*)node->Data();
        TBBUTTON& b = records[i];
        ZeroMemory(&b, sizeof b);
        if (tool->toolStyle == qzTOOL_STYLE_SEPARATOR) {
            b.iBitmap = 0;
            b.idCommand = 0;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = TBSTYLE_SEP;
        } else {
            // Numbers run on from the first picture just added. If that is 0, A, separator, B get
            // 0, none and 1; if two pictures were there before, A and B get 2 and 3.
            b.iBitmap = image++;
            b.idCommand = (int)tool->index;
            b.fsState = 0;
            if (tool->enabled)
                b.fsState |= TBSTATE_ENABLED;
            if (tool->toggleState == 1)
                b.fsState |= TBSTATE_CHECKED;
            b.fsStyle = tool->isToggle ? TBSTYLE_CHECK : TBSTYLE_BUTTON;
        }
    }
    SendMessageA(handle_, TB_ADDBUTTONS, (WPARAM)n, (LPARAM)records.data());
    SendMessageA(handle_, TB_AUTOSIZE, 0, 0);
    // The layout has just changed, so any stored extent is out of date and is taken again.
    MeasureRows(rowsOrColumns);
    return TRUE;
}

HBITMAP qzButtonBar::CopiedStrip(int slots, int imageWidth, int imageHeight)
{
    // One picture per button, in button order; separators take none. A button without a picture
    // keeps its empty slot, so image numbers stay button numbers.
    std::vector<HBITMAP> pictures;
    // This local list hides the member of the same name; it holds borrowed bitmap handles only for
    // the length of the call.
    pictures.reserve((size_t)slots);
    for (qzNode* node = tools.First(); node; node = node->Next()) {
        qzToolBarTool* tool = (qzToolBarTool*)node->Data();
        if (tool->toolStyle != qzTOOL_STYLE_SEPARATOR)
            pictures.push_back(tool->bitmap1 ? tool->bitmap1->GetHBITMAP() : nullptr);
    }
    // The list is filled up with nulls to the slot count, which includes separators: A, separator,
    // B becomes A, B, null. The empty slots therefore sit at the end and shift no picture.
    pictures.resize((size_t)slots, nullptr);
    strip = qzCopyIntoStrip(pictures.data(), slots, imageWidth, imageHeight);
    return strip;
}

HBITMAP qzButtonBar::GetStrip() const { return pictures && pictures->GetHBITMAP() ? pictures->GetHBITMAP() : strip; }

Bool qzButtonBar::ControlCommand(int, int id)
{
    int index = LOWORD(id);
    qzToolBarTool* tool = FindTool(index);
    if (!tool)
        return FALSE;
    // The control has already flipped a check button by the time the command arrives, so its state
    // is read back rather than inverted here. TB_GETSTATE answers -1 for an unknown button, which
    // counts as up.
    if (tool->isToggle && handle_) {
        LRESULT state = SendMessageA(handle_, TB_GETSTATE, (WPARAM)index, 0);
        tool->toggleState = (state != -1 && (state & TBSTATE_CHECKED)) ? 1 : 0;
    }
    OnLeftClick(index, (Bool)tool->toggleState);
    return TRUE;
}

Bool qzButtonBar::ControlNotify(WPARAM, LPARAM second)
{
    NMHDR* header = (NMHDR*)second;
    if (!header || header->code != TTN_NEEDTEXTA)
        return FALSE;
    // Several bars may share a parent: the tip must be this bar's own.
    HWND tips = handle_ ? (HWND)SendMessageA(handle_, TB_GETTOOLTIPS, 0, 0) : nullptr;
    if (tips && header->hwndFrom != tips && header->hwndFrom != handle_)
        return FALSE;
    int index = (int)header->idFrom;
    qzToolBarTool* tool = FindTool(index);
    if (!tool)
        return FALSE;
    // The tip is given the tool's own string, not a copy, so that string must outlive the tip's
    // use of it.
    if (tool->shortHelpString)
        ((NMTTDISPINFOA*)second)->lpszText = tool->shortHelpString;
    // The tooltip request doubles as the sign that the pointer has entered the tool, so this runs
    // even for a tool without a short help text.
    OnMouseEnter(index);
    return TRUE;
}

Bool qzButtonBar::OnLeftClick(int index, Bool toggleDown) { return qzToolBar::OnLeftClick(index, toggleDown); }

LRESULT CALLBACK qzSubclassedToolBarProc(HWND hwnd, UINT message, WPARAM first, LPARAM second)
{
    qzWindow* window = qzFindSubclassedControl(hwnd);
    if (!window) {
        qzDebugMsg("Panic! Cannot find Toolbar for this HWND in qzSubclassedGenericControlProc.\n");
        return 0;
    }
    // The control's own procedure is not called for such a window, which is why the destructor
    // puts that procedure back before the object stops being a button bar.
    if (!window->IsKindOf(QZ_CLASSINFO(qzButtonBar)))
        return 0;
    qzButtonBar* bar = (qzButtonBar*)window;
    // A background brush given to the bar's device context fills it: the control's own window
    // class may have none, which leaves the bar unpainted.
    if (message == WM_ERASEBKGND) {
        // For this message the first parameter is the device context to erase, and answering 1
        // tells Windows the background is done. Without a usable brush the message goes on to the
        // control.
        qzCanvasDC* own = bar->GetDC();
        qzBrush* background = own ? own->GetBackground() : nullptr;
        if (background && background->GetHBRUSH()) {
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect((HDC)first, &client, background->GetHBRUSH());
            return 1;
        }
    }
    LRESULT result = CallWindowProcA(bar->GetControlProc(), hwnd, message, first, second);
    // Handlers may draw over what the control painted.
    if (message == WM_PAINT)
        bar->GetEventHandler()->OnPaint();
    return result;
}

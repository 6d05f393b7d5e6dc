// Canvases and the scroll arithmetic of windows whose native window belongs to a child peer.
#include "windows/qzCanvas.h"

#include "foundation/qzEvent.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzWindowPeer.h"

// Drawing on a canvas is passed to the device context that Create makes, while the scroll state
// lives in the window's peer and is counted in units, not pixels. A native scroll message arrives
// through ChildScroll, which turns it into a command event for HandleScroll. HandleScroll gets a
// clipped step from CalcScrollInc, moves the thumb, lets OnScroll shift the picture and only then
// stores the new position. SetScrollbars, Scroll, OnSize and the single setters write the same
// peer fields and the native bars, so a change to one has to keep both in step. Create must run
// before drawing or scrolling has any effect.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzCanvas, qzWindow)

void (*qzPanelValidPositionHook)(qzWindow* panel, int* x, int* y) = nullptr;
void (*qzPanelSetLastItemHook)(qzWindow* panel, qzWindow* item) = nullptr;
// Stays null until another layer sets it, so ChildScroll tests it before each call.
void (*qzControlScrollHook)(HWND control, WORD code, WORD position) = nullptr;

// ---------------------------------------------------------------------------------------------
// Scroll arithmetic

int qzScrollbarsMaximum(int units, int pixelsPerUnit, int outerExtent)
{
    // No pixels per unit means no scrolling in that direction (and no division by 0).
    if (units <= 0 || pixelsPerUnit <= 0)
        return 0;
    // With 100 units of 10 pixels in a window 250 pixels wide this gives (1000 - 250) / 10 + 2 =
    // 77. With 10 units in 300 pixels it gives -18, which the next line raises to 0.
    int maximum = (units * pixelsPerUnit - outerExtent) / pixelsPerUnit + 2;
    return maximum < 0 ? 0 : maximum;
}

int qzResizeScrollMaximum(int units, int pixelsPerUnit, int extent)
{
    if (units <= 0 || pixelsPerUnit <= 0)
        return 0;
    // Worked in floating point so that a small overflow is not lost: 10 units of 10 pixels in 95
    // pixels give 0.5, which becomes 1. From one unit upwards the fraction is cut, so an extent of
    // 75 gives 2.5 and a result of 2.
    float c = (float)(units * pixelsPerUnit - extent) / (float)pixelsPerUnit;
    if (c > 0 && c < 1)
        c = 1;
    if (c < 0)
        c = 0;
    return (int)c;
}

int qzScrollEventType(int code)
{
    // ChildScroll reads a result of 0 as "make no event", so a code added here must map to a
    // nonzero type.
    switch (code) {
    case SB_LINEUP: return qzEVENT_TYPE_SCROLL_LINEUP;
    case SB_LINEDOWN: return qzEVENT_TYPE_SCROLL_LINEDOWN;
    case SB_PAGEUP: return qzEVENT_TYPE_SCROLL_PAGEUP;
    case SB_PAGEDOWN: return qzEVENT_TYPE_SCROLL_PAGEDOWN;
    case SB_THUMBTRACK: return qzEVENT_TYPE_SCROLL_THUMBTRACK;
    case SB_TOP: return qzEVENT_TYPE_SCROLL_TOP;
    case SB_BOTTOM: return qzEVENT_TYPE_SCROLL_BOTTOM;
    default: return 0;  // thumb position, end scroll
    }
}

int qzScrollIncrement(int eventType, int thumb, int p, int n, int g)
{
    // The result is a step relative to p, while the thumb arrives as an absolute position: thumb
    // 20 at p 12 gives 8. Bottom aims at n itself, and CalcScrollInc later cuts the step to what
    // the window allows.
    switch (eventType) {
    case qzEVENT_TYPE_SCROLL_TOP: return -p;
    case qzEVENT_TYPE_SCROLL_BOTTOM: return n - p;
    case qzEVENT_TYPE_SCROLL_LINEUP: return -1;
    case qzEVENT_TYPE_SCROLL_LINEDOWN: return 1;
    case qzEVENT_TYPE_SCROLL_PAGEUP: return -g;
    case qzEVENT_TYPE_SCROLL_PAGEDOWN: return g;
    case qzEVENT_TYPE_SCROLL_THUMBTRACK: return thumb - p;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Hooks into the window core

namespace {

Bool CanvasDeviceToLogical(qzWindow* w, float* x, float* y)
{
    // A FALSE answer leaves both coordinates as they were. On success the fraction is dropped
    // before the conversion, because the context is given whole device pixels.
    if (!w->IsKindOf(QZ_CLASSINFO(qzCanvas)))
        return FALSE;
    qzCanvasDC* dc = ((qzCanvas*)w)->GetDC();
    if (!dc)
        return FALSE;
    *x = dc->DeviceToLogicalX((int)*x);
    *y = dc->DeviceToLogicalY((int)*y);
    return TRUE;
}

Bool CanvasWindowExtents(qzWindow* w, int* x, int* y)
{
    // As in the coordinate hook, the kind test has to come before the cast, and the outputs are
    // written only when there is a context to read.
    if (!w->IsKindOf(QZ_CLASSINFO(qzCanvas)))
        return FALSE;
    qzCanvasDC* dc = ((qzCanvas*)w)->GetDC();
    if (!dc)
        return FALSE;
    *x = dc->windowExtX;
    *y = dc->windowExtY;
    return TRUE;
}

void ChildScroll(qzWindowPeer* peer, int orientation, WORD code, WORD position, HWND control)
{
    // A control's own scroll messages end here even when no hook is set; they must not go on and
    // scroll the canvas that contains the control.
    if (control) {
        // Scroll bars and sliders are controls; a handle nobody knows is ignored.
        if (qzControlScrollHook)
            qzControlScrollHook(control, code, position);
        return;
    }
    // Codes without an event type stop here, so releasing the thumb causes no second scroll after
    // the tracking events.
    int type = qzScrollEventType(code);
    if (!type || !peer->GetWindow())
        return;
    qzWindow* w = peer->GetWindow();
    if (!w->IsKindOf(QZ_CLASSINFO(qzCanvas)))
        return;
    // CalcScrollInc relies on this packing: commandInt is the thumb position and extraLong the
    // direction. The event lives on the stack, so a handler must not keep its address.
    qzCommandEvent event(type);
    event.commandInt = position;
    event.extraLong = orientation;
    event.SetEventObject(w);
    ((qzCanvas*)w)->HandleScroll(&event);
}

}  // namespace

void qzInstallCanvasHooks()
{
    // Set from both constructors and again in Create before the peer is built, so the hooks are in
    // place by the time the native window can receive messages.
    qzCanvasDeviceToLogicalHook = CanvasDeviceToLogical;
    qzCanvasWindowExtentsHook = CanvasWindowExtents;
    qzChildScrollHook = ChildScroll;
}

// ---------------------------------------------------------------------------------------------
// Construction

qzCanvas::qzCanvas() : dc(nullptr), pixelsPerUnitX(0), pixelsPerUnitY(0)
{
    // Only prepares the object. Neither a native window nor a device context is made here, so
    // Create has to follow.
    qzInstallCanvasHooks();
    windowKind = qzWINDOW_KIND_PEER;
}

qzCanvas::qzCanvas(qzWindow* parent, int x, int y, int width, int height, long style, const char* name)
    : dc(nullptr), pixelsPerUnitX(0), pixelsPerUnitY(0)
{
    qzInstallCanvasHooks();
    Create(parent, x, y, width, height, style, name);
}

Bool qzCanvas::Create(qzWindow* theParent, int x, int y, int width, int height, long style, const char* theName)
{
    qzInstallCanvasHooks();
    SetName(theName);
    windowKind = qzWINDOW_KIND_PEER;
    windowStyle = style;
    // The class is tested by name, so this code needs no declaration of qzPanel.
    Bool inPanel = theParent && qzIsKindOfClass(theParent, "qzPanel");
    // The panel may change x and y, so this must happen before the peer is built with them.
    if (inPanel && qzPanelValidPositionHook)
        qzPanelValidPositionHook(theParent, &x, &y);
    // Without a parent the canvas is a bordered window of its own, of the size given (a child
    // window needs a parent: the system refuses to make one).
    DWORD nativeStyle = theParent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_BORDER | WS_VISIBLE;
    if (style & qzBORDER)
        nativeStyle |= WS_BORDER;
    if (style & qzTHICK_FRAME)
        nativeStyle |= WS_THICKFRAME;
    // A canvas without a parent passes a null parent peer, which matches the popup style chosen
    // above.
    qzCanvasPeer* canvasPeer = new qzCanvasPeer(theParent ? theParent->GetWindowPeer() : nullptr, "qzCanvasClass",
                                                this, x, y, width, height, nativeStyle);
    // The brush's native handle is made on demand, so CreateNative comes before the handle is
    // read. Without the stock brush the peer gets a null brush, but the background colour is still
    // set to white.
    HBRUSH white = nullptr;
    if (StockWhiteBrush) {
        StockWhiteBrush->CreateNative();
        white = (HBRUSH)StockWhiteBrush->GetNativeHandle();
    }
    canvasPeer->SetBackgroundBrush(white, FALSE);
    canvasPeer->backgroundColour = RGB(255, 255, 255);
    if (theParent)
        theParent->AddChild(this);
    parent = theParent;
    pixelsPerUnitX = pixelsPerUnitY = 0;
    dc = new qzCanvasDC(this);
    // Reported last, when the canvas already has its peer and its device context, so the panel
    // never records a half-built item.
    if (inPanel && qzPanelSetLastItemHook)
        qzPanelSetLastItemHook(theParent, this);
    return TRUE;
}

qzCanvas::~qzCanvas()
{
    // GDI does not delete a pen, brush or font that is still selected into a context. The original
    // objects therefore go back in before the wrapper is deleted.
    if (dc) {
        HWND h = GetHWND();
        HDC native = ::GetDC(h);
        dc->SelectOldObjects(native);
        ::ReleaseDC(h, native);
        delete dc;
        dc = nullptr;
    }
}

qzWindowPeer* qzCanvas::ScrollPeer()
{
    // The scroll methods all go through this test. On null they do nothing or return 0, and the
    // getters with pointer arguments leave their outputs untouched, so callers should initialise
    // those first.
    return windowKind == qzWINDOW_KIND_PEER ? peer : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Window operations

void qzCanvas::SetSize(int x, int y, int width, int height, int flags)
{
    // Without a native window the request is dropped and not kept for later.
    if (!GetHWND())
        return;
    qzWindow::SetSize(x, y, width, height, flags);
}

void qzCanvas::SetColourMap(qzColourMap* colourMap)
{
    if (dc)
        dc->SetColourMap(colourMap);
}

float qzCanvas::GetCharWidth()
{
    // Gives 0 while there is no context, so a caller that divides by the width must check it.
    return dc ? dc->GetCharWidth() : 0;
}

float qzCanvas::GetCharHeight()
{
    return dc ? dc->GetCharHeight() : 0;
}

void qzCanvas::GetTextExtent(const char* text, float* width, float* height, float* descent, float* externalLeading,
                             qzFont* theFont, Bool use16)
{
    // Text can be measured before the context exists; the window's own measurement takes over
    // then.
    if (dc)
        dc->GetTextExtent(text, width, height, descent, externalLeading, theFont, use16);
    else
        qzWindow::GetTextExtent(text, width, height, descent, externalLeading, theFont, use16);
}

void qzCanvas::SetFont(qzFont* theFont)
{
    // The font goes to the device context only; the window's own font stays.
    if (dc)
        dc->SetFont(theFont);
}

void qzCanvas::AllowDoubleClick(Bool flag)
{
    doubleClickAllowed = flag;
}

// ---------------------------------------------------------------------------------------------
// Scrolling

static int Bar(int orientation)
{
    // Any value other than qzHORIZONTAL counts as vertical, and the setters below choose their
    // peer field by the same rule.
    return orientation == qzHORIZONTAL ? SB_HORZ : SB_VERT;
}

void qzCanvas::SetScrollbars(int ppuX, int ppuY, int unitsX, int unitsY, int pageX, int pageY, int positionX,
                             int positionY, Bool virtualSize)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    // The pixel sizes are kept twice: OnChar divides by the canvas's copy, and the scroll
    // arithmetic uses the peer's. They must be changed together.
    pixelsPerUnitX = ppuX;
    pixelsPerUnitY = ppuY;
    p->pixelsPerUnitX = ppuX;
    p->pixelsPerUnitY = ppuY;
    p->unitsX = unitsX;
    p->unitsY = unitsY;
    p->pageX = pageX;
    p->pageY = pageY;
    // Chooses the limit in CalcScrollInc: the part of the contents that does not fit the client
    // area when set, the plain number of units when not.
    p->virtualSize = virtualSize;
    HWND h = GetHWND();
    // The settings above are already stored, so they are kept even when there is no native window
    // to show them.
    if (!h)
        return;
    RECT outer;
    GetWindowRect(h, &outer);
    // One row for each direction lets the loop treat both alike; stored points at the peer field
    // that receives the final position.
    struct Direction {
        int bar, units, ppu, extent, position;
        int* stored;
    } directions[2] = {
        {SB_HORZ, unitsX, ppuX, outer.right - outer.left, positionX, &p->positionX},
        {SB_VERT, unitsY, ppuY, outer.bottom - outer.top, positionY, &p->positionY},
    };
    for (Direction& d : directions) {
        // An empty range of 0 to 0 makes Windows hide the bar, and the stored position returns to
        // 0 with it.
        if (d.units <= 0 || d.ppu <= 0) {
            ::SetScrollRange(h, d.bar, 0, 0, FALSE);
            ::SetScrollPos(h, d.bar, 0, TRUE);
            *d.stored = 0;
            continue;
        }
        // For example, 50 units of 20 pixels in an outer height of 400 allow (1000 - 400) / 20 + 2
        // = 32, so a requested position of 40 becomes 32 and one of 10 stays.
        int maximum = qzScrollbarsMaximum(d.units, d.ppu, d.extent);
        int position = d.position < maximum ? d.position : maximum;
        ::SetScrollRange(h, d.bar, 0, maximum, FALSE);
        ::SetScrollPos(h, d.bar, position, TRUE);
        *d.stored = position;
    }
    // Units and position may both have changed, so the whole client area is erased and painted at
    // once.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
}

void qzCanvas::Scroll(int x, int y)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    // A request that changes nothing returns early and so costs no repaint. Positions are absolute
    // and are stored as given, so the caller has to keep them within the range.
    if ((x == -1 || x == p->positionX) && (y == -1 || y == p->positionY))
        return;
    HWND h = GetHWND();
    if (x >= 0) {
        p->positionX = x;
        if (h)
            ::SetScrollPos(h, SB_HORZ, x, TRUE);
    }
    if (y >= 0) {
        p->positionY = y;
        if (h)
            ::SetScrollPos(h, SB_VERT, y, TRUE);
    }
    // Jumps may be of any length, so everything is repainted here, where OnScroll tries to shift
    // the existing pixels.
    if (h) {
        InvalidateRect(h, nullptr, TRUE);
        UpdateWindow(h);
    }
}

void qzCanvas::ViewStart(int* x, int* y)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    *x = p->positionX;
    *y = p->positionY;
}

void qzCanvas::GetScrollUnitsPerPage(int* x, int* y)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    *x = p->pageX;
    *y = p->pageY;
}

void qzCanvas::GetScrollPixelsPerUnit(int* x, int* y)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    *x = p->pixelsPerUnitX;
    *y = p->pixelsPerUnitY;
}

void qzCanvas::GetVirtualSize(int* width, int* height)
{
    // The size of the whole contents in pixels, whatever the window shows: 50 units of 20 pixels
    // make 1000.
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    *width = p->unitsX * p->pixelsPerUnitX;
    *height = p->unitsY * p->pixelsPerUnitY;
}

void qzCanvas::EnableScrolling(Bool x, Bool y)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    // Read by OnScroll only: TRUE shifts the existing pixels, FALSE repaints the whole window
    // instead.
    p->scrollsMoveContentsX = x;
    p->scrollsMoveContentsY = y;
}

void qzCanvas::WarpPointer(int x, int y)
{
    qzWindowPeer* p = ScrollPeer();
    HWND h = GetHWND();
    if (!p || !h)
        return;
    // The point is given in pixels of the whole contents, so the scrolled distance is taken off
    // and the window's screen corner added. With x 300, position 10, 20 pixels per unit and a left
    // edge at 100, the pointer goes to 300 + 100 - 200 = 200.
    RECT outer;
    GetWindowRect(h, &outer);
    SetCursorPos(x + outer.left - p->positionX * p->pixelsPerUnitX, y + outer.top - p->positionY * p->pixelsPerUnitY);
}

void qzCanvas::OnSize(int width, int height)
{
    qzWindow::OnSize(width, height);
    qzWindowPeer* p = ScrollPeer();
    HWND h = GetHWND();
    // Setting a range can show or hide a bar, which changes the client area and sends another size
    // message into this method. The flag stops that nested call from adjusting the bars again; the
    // base class still sees it.
    if (!p || !h || inOnSize)
        return;
    inOnSize = TRUE;
    struct Direction {
        int bar, units, ppu, extent;
        int* position;
    } directions[2] = {
        {SB_HORZ, p->unitsX, p->pixelsPerUnitX, width, &p->positionX},
        {SB_VERT, p->unitsY, p->pixelsPerUnitY, height, &p->positionY},
    };
    for (Direction& d : directions) {
        // A direction that has no units keeps its bar and position as they are.
        if (d.units <= 0)
            continue;
        // A growing window can leave the old position past the end. With 50 units of 20 pixels and
        // a new height of 600 the maximum is (1000 - 600) / 20 = 20, so position 32 is pulled back
        // to 20.
        int maximum = qzResizeScrollMaximum(d.units, d.ppu, d.extent);
        if (*d.position > maximum)
            *d.position = maximum;
        ::SetScrollRange(h, d.bar, 0, maximum, FALSE);
        ::SetScrollPos(h, d.bar, *d.position, TRUE);
    }
    inOnSize = FALSE;
}

int qzCanvas::CalcScrollInc(qzCommandEvent* event)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return 0;
    Bool horizontal = event->extraLong == qzHORIZONTAL;
    int position = horizontal ? p->positionX : p->positionY;
    int units = horizontal ? p->unitsX : p->unitsY;
    int page = horizontal ? p->pageX : p->pageY;
    int increment = qzScrollIncrement(event->GetEventType(), event->commandInt, position, units, page);
    // The limit follows the current client size: 50 units of 20 pixels in 400 pixels allow
    // position 30, so a page of 10 from position 25 is cut to 5. If the position already lies past
    // the maximum, the second test makes the step negative and brings it back.
    if (p->virtualSize) {
        int clientWidth = 0, clientHeight = 0;
        GetClientSize(&clientWidth, &clientHeight);
        int maximum = horizontal ? qzResizeScrollMaximum(units, p->pixelsPerUnitX, clientWidth)
                                 : qzResizeScrollMaximum(units, p->pixelsPerUnitY, clientHeight);
        if (increment < -position)
            increment = -position;
        if (increment > maximum - position)
            increment = maximum - position;
    } else {
        // Without a virtual size the position may run from 0 up to the number of units, whatever
        // the window's size.
        if (position + increment < 0)
            increment = -position;
        if (position + increment > units)
            increment = units - position;
    }
    return increment;
}

void qzCanvas::HandleScroll(qzCommandEvent* event)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    int increment = CalcScrollInc(event);
    if (increment == 0)
        return;
    Bool horizontal = event->extraLong == qzHORIZONTAL;
    int* position = horizontal ? &p->positionX : &p->positionY;
    // From here until the end the native bar shows the new position while the peer still holds the
    // old one. An OnScroll override therefore reads the old value through ViewStart and the new
    // one through GetScrollPos.
    if (HWND h = GetHWND())
        ::SetScrollPos(h, horizontal ? SB_HORZ : SB_VERT, *position + increment, TRUE);
    // OnScroll works out the step again from the peer's position, so that position must not change
    // before it returns. With the thumb at 20 and position 12 the step is 8; had 20 been stored
    // first, it would come out as 0 and nothing would move.
    OnScroll(event);
    *position += increment;
}

void qzCanvas::OnScroll(qzCommandEvent* event)
{
    qzWindowPeer* p = ScrollPeer();
    HWND h = GetHWND();
    if (!p || !h)
        return;
    // Calculated afresh because the event carries only the type, thumb and direction, not the
    // clipped step.
    int increment = CalcScrollInc(event);
    if (increment == 0)
        return;
    if (event->extraLong == qzHORIZONTAL) {
        // The contents move against the scroll direction: 3 units of 20 pixels to the right shift
        // the picture 60 pixels left. Nothing is painted at once, so the paint message finds the
        // position HandleScroll has stored by then.
        if (p->scrollsMoveContentsX)
            ScrollWindow(h, -(increment * p->pixelsPerUnitX), 0, nullptr, nullptr);
        else
            InvalidateRect(h, nullptr, FALSE);
    } else {
        if (p->scrollsMoveContentsY)
            ScrollWindow(h, 0, -(increment * p->pixelsPerUnitY), nullptr, nullptr);
        else
            InvalidateRect(h, nullptr, FALSE);
    }
}

void qzCanvas::SetScrollPos(int orientation, int position)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    // Moves the thumb and records the position but repaints nothing, unlike Scroll.
    if (HWND h = GetHWND())
        ::SetScrollPos(h, Bar(orientation), position, TRUE);
    if (orientation == qzHORIZONTAL)
        p->positionX = position;
    else
        p->positionY = position;
}

void qzCanvas::SetScrollRange(int orientation, int range)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    // The range is stored as the number of units too, so it also changes GetVirtualSize and the
    // limits in CalcScrollInc.
    if (HWND h = GetHWND())
        ::SetScrollRange(h, Bar(orientation), 0, range, TRUE);
    if (orientation == qzHORIZONTAL)
        p->unitsX = range;
    else
        p->unitsY = range;
}

int qzCanvas::GetScrollPos(int orientation)
{
    HWND h = GetHWND();
    // Read from the native bar, not from the peer, so there is no answer without a window.
    return h && ScrollPeer() ? ::GetScrollPos(h, Bar(orientation)) : 0;
}

int qzCanvas::GetScrollRange(int orientation)
{
    HWND h = GetHWND();
    if (!h || !ScrollPeer())
        return 0;
    // This is the bar's upper end, which need not equal the number of units: SetScrollbars sets a
    // calculated maximum there.
    int low = 0, high = 0;
    ::GetScrollRange(h, Bar(orientation), &low, &high);
    return high;
}

void qzCanvas::SetScrollPage(int orientation, int page)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return;
    // The native range below is built from the units stored at this moment, so the range should be
    // set before the page.
    int units;
    if (orientation == qzHORIZONTAL) {
        p->pageX = page;
        units = p->unitsX;
    } else {
        p->pageY = page;
        units = p->unitsY;
    }
    if (HWND h = GetHWND()) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_PAGE | SIF_RANGE;
        info.nMin = 0;
        // Windows stops the thumb at nMax - nPage + 1, so the page is added to let it reach the
        // last unit. With page 10 and 50 units nMax is 59, and the highest position is 59 - 10 + 1
        // = 50.
        info.nMax = page + units - 1;
        info.nPage = page;
        SetScrollInfo(h, Bar(orientation), &info, TRUE);
    }
}

int qzCanvas::GetScrollPage(int orientation)
{
    qzWindowPeer* p = ScrollPeer();
    if (!p)
        return 0;
    return orientation == qzHORIZONTAL ? p->pageX : p->pageY;
}

void qzCanvas::OnChar(qzKeyEvent* event)
{
    // Zeroed first because the three getters write nothing when there is no peer.
    int pageX = 0, pageY = 0, virtualWidth = 0, virtualHeight = 0, x0 = 0, y0 = 0;
    GetScrollUnitsPerPage(&pageX, &pageY);
    GetVirtualSize(&virtualWidth, &virtualHeight);
    ViewStart(&x0, &y0);
    // The last row that still fills a page: 1000 pixels at 20 per unit with a page of 10 give 50 -
    // 10 = 40. The test keeps a canvas without scroll bars from dividing by 0.
    int lastRow = pixelsPerUnitY ? virtualHeight / pixelsPerUnitY - pageY : 0;
    switch (event->KeyCode()) {
    // Stops at the top: from row 4 with a page of 10 the target is 0, not -6. Here and below, a
    // page length of 0 switches the key off.
    case QZK_PRIOR:
        if (pageY >= 1)
            Scroll(x0, y0 - pageY > 0 ? y0 - pageY : 0);
        break;
    case QZK_NEXT:
        // Stops at the last row: from row 35 with a page of 10 the target is 40 when lastRow is
        // 40.
        if (pageY >= 1 && y0 < lastRow)
            Scroll(x0, y0 + pageY < lastRow ? y0 + pageY : lastRow);
        break;
    case QZK_END:
        Scroll(x0, lastRow);
        break;
    // Returns to the start in both directions, whereas End keeps the horizontal position.
    case QZK_HOME:
        Scroll(0, 0);
        break;
    case QZK_LEFT:
        if (pageX >= 1 && x0 >= 1)
            Scroll(x0 - 1, y0);
        break;
    case QZK_UP:
        if (pageY >= 1 && y0 >= 1)
            Scroll(x0, y0 - 1);
        break;
    case QZK_RIGHT:
        if (pageX >= 1)
            Scroll(x0 + 1, y0);
        break;
    case QZK_DOWN:
        if (pageY >= 1 && y0 < lastRow)
            Scroll(x0, y0 + 1);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing: forwarded to the device context

void qzCanvas::FloodFill(float x, float y, qzColour* colour, int style)
{
    // The drawing calls from here to the end share this test: without a device context they are
    // ignored. Arguments pass through unchanged, so their meaning is settled by the context alone.
    if (dc)
        dc->FloodFill(x, y, colour, style);
}

Bool qzCanvas::GetPixel(float x, float y, qzColour* colour)
{
    // Returns FALSE without a context and leaves colour unwritten, so check the answer before
    // using it.
    return dc ? dc->GetPixel(x, y, colour) : FALSE;
}

void qzCanvas::DrawLine(float x1, float y1, float x2, float y2)
{
    if (dc)
        dc->DrawLine(x1, y1, x2, y2);
}

void qzCanvas::IntDrawLine(int x1, int y1, int x2, int y2)
{
    if (dc)
        dc->IntDrawLine(x1, y1, x2, y2);
}

void qzCanvas::CrossHair(int x, int y)
{
    if (dc)
        dc->CrossHair(x, y);
}

void qzCanvas::DrawArc(float x1, float y1, float x2, float y2, float xc, float yc)
{
    if (dc)
        dc->DrawArc(x1, y1, x2, y2, xc, yc);
}

void qzCanvas::DrawPoint(float x, float y)
{
    if (dc)
        dc->DrawPoint(x, y);
}

void qzCanvas::DrawLines(qzList* points, float xoffset, float yoffset)
{
    if (dc)
        dc->DrawLines(points, xoffset, yoffset);
}

void qzCanvas::DrawLines(int n, qzIntPoint points[], int xoffset, int yoffset)
{
    if (dc)
        dc->DrawLines(n, points, xoffset, yoffset);
}

void qzCanvas::DrawLines(int n, qzPoint points[], float xoffset, float yoffset)
{
    if (dc)
        dc->DrawLines(n, points, xoffset, yoffset);
}

void qzCanvas::DrawPolygon(qzList* points, float xoffset, float yoffset, int fillRule)
{
    if (dc)
        dc->DrawPolygon(points, xoffset, yoffset, fillRule);
}

void qzCanvas::DrawPolygon(int n, qzPoint points[], float xoffset, float yoffset, int fillRule)
{
    if (dc)
        dc->DrawPolygon(n, points, xoffset, yoffset, fillRule);
}

void qzCanvas::DrawRectangle(float x, float y, float width, float height)
{
    if (dc)
        dc->DrawRectangle(x, y, width, height);
}

void qzCanvas::DrawRoundedRectangle(float x, float y, float width, float height, float radius)
{
    if (dc)
        dc->DrawRoundedRectangle(x, y, width, height, radius);
}

void qzCanvas::DrawEllipse(float x, float y, float width, float height)
{
    if (dc)
        dc->DrawEllipse(x, y, width, height);
}

void qzCanvas::DrawSpline(qzList* points)
{
    if (dc)
        dc->DrawSpline(points);
}

void qzCanvas::DrawSpline(float x1, float y1, float x2, float y2, float x3, float y3)
{
    if (dc)
        dc->DrawSpline(x1, y1, x2, y2, x3, y3);
}

void qzCanvas::Clear()
{
    if (dc)
        dc->Clear();
}

void qzCanvas::SetPen(qzPen* pen)
{
    // The canvas keeps no record of the pen; the context alone tracks it. The same holds for the
    // brushes and text colours below.
    if (dc)
        dc->SetPen(pen);
}

void qzCanvas::SetBrush(qzBrush* brush)
{
    if (dc)
        dc->SetBrush(brush);
}

void qzCanvas::SetLogicalFunction(int function)
{
    if (dc)
        dc->SetLogicalFunction(function);
}

void qzCanvas::SetBackground(qzBrush* brush)
{
    if (dc)
        dc->SetBackground(brush);
}

void qzCanvas::SetTextForeground(qzColour* colour)
{
    if (dc)
        dc->SetTextForeground(colour);
}

void qzCanvas::SetTextBackground(qzColour* colour)
{
    if (dc)
        dc->SetTextBackground(colour);
}

void qzCanvas::SetClippingRegion(float x, float y, float width, float height)
{
    if (dc)
        dc->SetClippingRegion(x, y, width, height);
}

void qzCanvas::DestroyClippingRegion()
{
    if (dc)
        dc->DestroyClippingRegion();
}

void qzCanvas::DrawText(const char* text, float x, float y, Bool flag)
{
    if (dc)
        dc->DrawText(text, x, y, flag);
}

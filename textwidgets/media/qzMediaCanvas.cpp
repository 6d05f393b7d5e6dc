/*
 * Shows a media buffer in a scrolling window. Window events go from the canvas to the buffer, and
 * the buffer's requests for a context, a redraw or a scroll come back through the canvas's host
 * object. Several canvases may show one buffer: their hosts form a doubly linked list, changes of
 * size and content are passed along it, and the buffer's current host is switched for the length
 * of a call. Scrolling is counted in steps, kept either in the window's bars or in a record when a
 * bar is hidden. Flags stop the calls that come back in while bars are reset, content is passed on
 * or a context is fetched.
 */
#include "textwidgets/media/qzMediaCanvas.h"

#include "foundation/qzEvent.h"
#include "graphics/qzStockObjects.h"

#include <algorithm>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzCanvasBufferHost, qzBufferHost)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaCanvas, qzCanvas)

// The native style of every media canvas: a border and the canvas's own bits.
static const long qzMCANVAS_WINDOW_STYLE = 0x2400001;

namespace {

// While it lives, the host is the buffer's current host; the buffer's own host comes back after.
class CurrentHost
{
public:
    // The host found here is remembered, so guards can nest: an inner one gives back the outer
    // one's host.
    CurrentHost(qzMediaBuffer* buffer, qzBufferHost* host) : buffer(buffer), saved(buffer->GetHost())
    {
        if (saved != host)
            buffer->SetHost(host);
    }
    ~CurrentHost()
    {
        // Compares with the host of this moment, not with the one set at the start, since the
        // guarded call may have changed it. The buffer must outlive the guard.
        if (buffer->GetHost() != saved)
            buffer->SetHost(saved);
    }
    // A copy would restore the host a second time, at some later moment.
    CurrentHost(const CurrentHost&) = delete;
    CurrentHost& operator=(const CurrentHost&) = delete;

private:
    qzMediaBuffer* buffer;
    qzBufferHost* saved;
};

}  // namespace

// ---- The record of a hidden bar ----

void qzHiddenScrollbar::Set(int newRange, int newPage, int newPosition)
{
    // A negative range or position, or a page below 1, leaves the old value in place.
    if (newRange >= 0)
        range = newRange;
    if (newPage > 0)
        page = newPage;
    if (newPosition >= 0)
        position = newPosition;
    // Clamps against the new range even when no position was given: position 12 with a range cut
    // to 5 becomes 5.
    MoveTo(position);
}

// Keeps the position within 0 and range, both ends included.
void qzHiddenScrollbar::MoveTo(int newPosition) { position = std::max(0, std::min(newPosition, (int)range)); }

// ---- The canvas's host ----

qzCanvasBufferHost::qzCanvasBufferHost(qzMediaCanvas* canvas)
    : canvas(canvas), prevHost(nullptr), nextHost(nullptr), resetPending(0), inInvalidate(0), inResize(0)
{
    // Becomes 1 or -1 through RecomputeStandalone and stays off 0, the value SetBuffer takes as
    // the sign of an embedded buffer.
    standalone = 1;
}

qzDC* qzCanvasBufferHost::GetBufferDC(float* x, float* y) { return canvas->GetBufferDC(x, y); }

void qzCanvasBufferHost::GetVisibleArea(float* x, float* y, float* width, float* height, Bool full)
{
    canvas->GetVisibleArea(x, y, width, height, full);
}

int qzCanvasBufferHost::ScrollIntoView(float x, float y, float width, float height, Bool refresh, int bias)
{
    return canvas->ScrollIntoView(x, y, width, height, refresh, bias);
}

void qzCanvasBufferHost::TakeFocus() { canvas->SetFocus(); }

void qzCanvasBufferHost::ContentResized(Bool redrawNow)
{
    // The neighbours called below call back to this host; the flag ends that at once. In a list A,
    // B, C, a call starting at B reaches A and C once each.
    if (inResize)
        return;
    inResize = 1;
    int changed = canvas->ResetScrollbars(FALSE);
    // Remembers a change of the bars that has not been drawn yet, including one left from an
    // earlier call.
    resetPending = changed || resetPending ? 1 : 0;
    if (redrawNow) {
        canvas->Repaint();
        resetPending = 0;
    }
    if (prevHost)
        prevHost->ContentResized(redrawNow);
    if (nextHost)
        nextHost->ContentResized(redrawNow);
    inResize = 0;
}

void qzCanvasBufferHost::InvalidateArea(float x, float y, float width, float height)
{
    if (inInvalidate)
        return;
    inInvalidate = 1;
    // After a change of the bars the given area is not enough, so the whole view is painted once
    // in its place.
    if (resetPending) {
        resetPending = 0;
        canvas->Repaint();
    } else {
        canvas->RedrawArea(x, y, width, height);
    }
    if (prevHost)
        prevHost->InvalidateArea(x, y, width, height);
    if (nextHost)
        nextHost->InvalidateArea(x, y, width, height);
    inInvalidate = 0;
}

void qzCanvasBufferHost::SetPointer(qzCursor* cursor) { canvas->SetCursor(cursor); }

void qzCanvasBufferHost::RecomputeStandalone()
{
    // Alone means no other canvas shows the buffer and this one does not show its caret without
    // focus. A change to either side calls for this to be run again.
    Bool alone = !prevHost && !nextHost && !(canvas && canvas->ShowsCaretUnfocused());
    standalone = alone ? 1 : -1;
}

// ---- Construction ----

qzMediaCanvas::qzMediaCanvas(qzWindow* parent, int x, int y, int width, int height, const char* name, long style,
                             int stepsPerPage, qzMediaBuffer* shown)
    : qzCanvas(parent, x, y, width, height, qzMCANVAS_WINDOW_STYLE, name), host(nullptr), buffer(nullptr),
      constructing(1), hStepPixels(0), hStepsPerPage(1), lastHPage(-1), lastVPage(-1), lastVCount(-1),
      lastHCount(-1), focused(0), showCaretUnfocused(0), allowX(!(style & qzMCANVAS_NO_H_SCROLL)),
      allowY(!(style & qzMCANVAS_NO_V_SCROLL)), hideX((style & qzMCANVAS_HIDE_H_SCROLL) != 0),
      hideY((style & qzMCANVAS_HIDE_V_SCROLL) != 0), hiddenH(nullptr), hiddenV(nullptr), inReset(0),
      sizeChangedInReset(0), inBufferDC(0)
{
    EnableScrolling(!hideX, !hideY);
    // The canvas counts its own positions: the window's scrolling moves neither the drawing nor
    // the mouse positions (no virtual size).
    SetScrollbars(hideX ? -1 : 1, hideY ? -1 : 1, 1, 1, 1, 1, 0, 0, FALSE);
    // A hidden bar still scrolls, with its position kept in this record. That differs from the
    // styles that forbid scrolling, which leave the direction without a range.
    if (hideX)
        hiddenH = new qzHiddenScrollbar(TRUE);
    if (hideY)
        hiddenV = new qzHiddenScrollbar(FALSE);
    // Until now OnSize did nothing beyond the window's own handling, since the bars and the host
    // were not ready.
    constructing = 0;
    // At least one step per page: the step width divides by it.
    hStepsPerPage = std::max(1, stepsPerPage);
    SetBackground(StockWhiteBrush);
    // Must exist before SetBuffer, which uses it without a check.
    host = new qzCanvasBufferHost(this);
    SetBuffer(shown, TRUE);
    if (dc)
        dc->SetStateFlag(TRUE);
}

qzMediaCanvas::~qzMediaCanvas()
{
    if (buffer) {
        // Deleted only when this canvas is the last to show it and it is not held elsewhere.
        if (!host->prevHost && !host->nextHost && buffer->GetHost() == host) {
            qzMediaBuffer* owned = buffer;
            // Cleared before the delete, so that a call reaching the canvas while the buffer goes
            // finds none to use.
            buffer = nullptr;
            delete owned;
        } else {
            SetBuffer(nullptr, FALSE);
        }
    }
    // Comes after the buffer is deleted or unlinked, as both may still go through the host. The
    // hidden bars follow because resetting the scrollbars reads them.
    delete host;
    host = nullptr;
    delete hiddenH;
    delete hiddenV;
}

// ---- The buffer ----

void qzMediaCanvas::SetBuffer(qzMediaBuffer* newBuffer, Bool repaint)
{
    // Takes this host out of the old buffer's list before joining the new one. The old buffer is
    // let go but not deleted here, even when no other canvas shows it.
    if (buffer) {
        qzCanvasBufferHost* prev = host->prevHost;
        qzCanvasBufferHost* next = host->nextHost;
        // The buffer passes to a neighbour, the previous one if there is one; with no neighbours
        // it is left without a host.
        if (buffer->GetHost() == host)
            buffer->SetHost(prev ? prev : next);
        if (prev)
            prev->nextHost = next;
        if (next)
            next->prevHost = prev;
        host->prevHost = host->nextHost = nullptr;
        // A neighbour may now be the only one left, which changes its standalone value.
        if (prev)
            prev->RecomputeStandalone();
        if (next)
            next->RecomputeStandalone();
    }
    buffer = newBuffer;
    if (buffer) {
        qzBufferHost* current = buffer->GetHost();
        if (!current) {
            buffer->SetHost(host);
            // The canvas may have had the focus before it had this buffer.
            buffer->SetFocused(focused);
        } else if (current->standalone == 0 || !current->IsKindOf(QZ_CLASSINFO(qzCanvasBufferHost))) {
            // Embedded in a snip (or held by a host that is no canvas's): not shown here.
            buffer = nullptr;
        } else {
            // The cast relies on the class test just above. The new host goes in right after the
            // current one, so A, C becomes A, B, C, and A stays the buffer's host.
            qzCanvasBufferHost* before = (qzCanvasBufferHost*)current;
            host->prevHost = before;
            host->nextHost = before->nextHost;
            if (before->nextHost)
                before->nextHost->prevHost = host;
            before->nextHost = host;
            before->RecomputeStandalone();
            if (host->nextHost)
                host->nextHost->RecomputeStandalone();
        }
    }
    host->RecomputeStandalone();
    // A different buffer starts at its top left, so the old positions are dropped.
    ResetScrollbars(TRUE);
    if (repaint)
        Repaint();
}

void qzMediaCanvas::SetShowCaretUnfocused(Bool flag)
{
    Bool before = focused || showCaretUnfocused;
    showCaretUnfocused = flag ? 1 : 0;
    host->RecomputeStandalone();
    // With the focus held the caret shows either way, so changing the flag then needs no repaint.
    if ((focused || showCaretUnfocused) != before)
        Repaint();
}

// ---- Window events ----

void qzMediaCanvas::OnScroll(qzCommandEvent*) { Repaint(); }

void qzMediaCanvas::OnPaint() { Repaint(); }

void qzMediaCanvas::OnSize(int width, int height)
{
    qzWindow::OnSize(width, height);
    if (constructing)
        return;
    // The resize comes from a bar shown or hidden by ResetScrollbars, whose loop reads this flag
    // and runs another round.
    if (inReset) {
        sizeChangedInReset = 1;
        return;
    }
    ResetScrollbars(FALSE);
    Repaint();
}

void qzMediaCanvas::OnEvent(qzMouseEvent* event)
{
    if (!event)
        return;
    // Comes before the test for a buffer, so a click also focuses an empty canvas.
    if (!focused && (event->ButtonDown() || event->ButtonDClick()))
        SetFocus();
    if (!buffer)
        return;
    event->SetEventObject(this);
    // While the event is handled, the buffer's requests for drawing and scrolling must reach this
    // canvas, not another one showing the same buffer.
    CurrentHost current(buffer, host);
    buffer->OnMouse(event);
}

void qzMediaCanvas::OnChar(qzKeyEvent* event)
{
    if (!event || !buffer)
        return;
    event->SetEventObject(this);
    CurrentHost current(buffer, host);
    buffer->OnKey(event);
}

void qzMediaCanvas::OnSetFocus() { SetFocused(TRUE); }

void qzMediaCanvas::OnKillFocus() { SetFocused(FALSE); }

void qzMediaCanvas::Scroll(int x, int y) { ScrollToSteps(x, y, TRUE); }

void qzMediaCanvas::SetFocused(Bool flag)
{
    // Reduced to 0 or 1 so that the comparison with the stored value holds for any true value.
    flag = flag ? 1 : 0;
    if (flag == focused)
        return;
    focused = flag;
    if (buffer) {
        CurrentHost current(buffer, host);
        buffer->SetFocused(flag);
    }
}

void qzMediaCanvas::ScrollToSteps(int h, int v, Bool repaint)
{
    // A negative step leaves its direction alone, and so does a direction without a range. Larger
    // steps are cut to the count: 40 with a count of 25 goes to 25.
    if (h >= 0 && lastHCount > 0) {
        h = std::min(h, (int)lastHCount);
        if (hiddenH)
            hiddenH->MoveTo(h);
        else
            SetScrollPos(qzHORIZONTAL, h);
    }
    if (v >= 0 && lastVCount > 0) {
        v = std::min(v, (int)lastVCount);
        if (hiddenV)
            hiddenV->MoveTo(v);
        else
            SetScrollPos(qzVERTICAL, v);
    }
    if (repaint)
        Repaint();
}

// ---- Geometry ----

void qzMediaCanvas::GetScrollSteps(int* h, int* v)
{
    // The one place that decides between the hidden record and the window's bar when reading a
    // position.
    if (h)
        *h = hiddenH ? hiddenH->position : GetScrollPos(qzHORIZONTAL);
    if (v)
        *v = hiddenV ? hiddenV->position : GetScrollPos(qzVERTICAL);
}

void qzMediaCanvas::GetScrollCounts(int* h, int* v) const
{
    // The stored counts are -1 until the first reset; callers get 0 instead.
    if (h)
        *h = std::max(0, (int)lastHCount);
    if (v)
        *v = std::max(0, (int)lastVCount);
}

void qzMediaCanvas::GetScrollPages(int* h, int* v) const
{
    if (h)
        *h = std::max(1, (int)lastHPage);
    if (v)
        *v = std::max(1, (int)lastVPage);
}

// Gives the context and the buffer coordinates of the window's top left corner. Horizontally that
// is plain arithmetic, with 20-pixel steps and position 3 giving 60 less the margin; vertically
// the buffer is asked where the step begins.
qzDC* qzMediaCanvas::GetBufferDC(float* x, float* y)
{
    int h = 0, v = 0;
    GetScrollSteps(&h, &v);
    float ox = (float)(hStepPixels * h - qzMCANVAS_MARGIN);
    float oy = -(float)qzMCANVAS_MARGIN;
    // The buffer asks for the context while it lays out, which the step's place may need: that
    // request only wants the context.
    if (buffer && v != 0 && !inBufferDC) {
        // A nested request gets the context with a y that ignores the scroll position.
        inBufferDC = 1;
        oy = buffer->ScrollStepY(v) - qzMCANVAS_MARGIN;
        inBufferDC = 0;
    }
    if (x)
        *x = ox;
    if (y)
        *y = oy;
    return GetDC();
}

void qzMediaCanvas::GetVisibleArea(float* x, float* y, float* width, float* height, Bool full)
{
    float ox = 0, oy = 0;
    GetBufferDC(&ox, &oy);
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    // Moves the origin in by one margin and takes two off each size, with 0 for a window smaller
    // than its margins.
    if (!full) {
        ox += qzMCANVAS_MARGIN;
        oy += qzMCANVAS_MARGIN;
        w = w > 2 * qzMCANVAS_MARGIN ? w - 2 * qzMCANVAS_MARGIN : 0;
        h = h > 2 * qzMCANVAS_MARGIN ? h - 2 * qzMCANVAS_MARGIN : 0;
    }
    if (x)
        *x = ox;
    if (y)
        *y = oy;
    if (width)
        *width = (float)w;
    if (height)
        *height = (float)h;
}

void qzMediaCanvas::RedrawArea(float x, float y, float width, float height)
{
    if (!buffer)
        return;
    float vx = 0, vy = 0, vw = 0, vh = 0;
    GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
    // Cuts the area to the visible part inside the margins: 10 to 110 against a view of 50 to 90
    // leaves 50 to 90. An empty overlap paints nothing.
    float left = std::max(x, vx), top = std::max(y, vy);
    float right = std::min(x + width, vx + vw), bottom = std::min(y + height, vy + vh);
    if (right <= left || bottom <= top)
        return;
    CurrentHost current(buffer, host);
    buffer->PaintArea(left, top, right - left, bottom - top, focused || showCaretUnfocused);
}

void qzMediaCanvas::Repaint()
{
    if (!buffer) {
        ClearView();
        return;
    }
    float x = 0, y = 0, w = 0, h = 0;
    // Asks for the full window, though RedrawArea then cuts it back to the part inside the
    // margins.
    GetVisibleArea(&x, &y, &w, &h, TRUE);
    RedrawArea(x, y, w, h);
}

void qzMediaCanvas::ClearView()
{
    if (qzCanvasDC* context = GetDC())
        context->Clear();
}

int qzMediaCanvas::ScrollIntoView(float x, float y, float width, float height, Bool refresh, int bias)
{
    if (!buffer || (!allowX && !allowY))
        return 0;
    float vx = 0, vy = 0, vw = 0, vh = 0;
    GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
    // A view without any extent cannot bring anything into view.
    if (vw == 0 || vh == 0)
        return 0;
    int oldH = 0, oldV = 0;
    GetScrollSteps(&oldH, &oldV);
    int h = oldH, v = oldV;
    if (allowY) {
        // Starts above the view: its top is brought to the view's top. An area at least as tall as
        // the view that already reaches far enough into it stays put, unless bias is -1, which
        // insists on the top.
        if (!(vy <= y) && !(vh <= height && vy <= y + vh && bias != -1))
            v = buffer->ScrollStepAtY(y);
        else if (y + height <= vy + vh || (vh <= height && y <= vy + height && bias != 1))
            ;  // in view, or as much of it as fits
        else
            v = buffer->ScrollStepAtY(y + height - vh) + 1;
    }
    if (allowX) {
        // The step width is 0 until a reset has found the content at least as wide as the view,
        // and the divisions below need it.
        if (!hStepPixels)
            h = 0;
        else if (!(vx <= x) && !(vw <= width && vx <= x + vw && bias != -1))
            h = (int)(x / hStepPixels);
        else if (x + width <= vx + vw || (vw <= width && x <= vx + width && bias != 1))
            ;
        else
            h = (int)((x + width - vw) / hStepPixels) + 1;
    }
    h = std::max(0, h);
    v = std::max(0, v);
    // The result tells the caller whether the view has to move at all.
    if (h == oldH && v == oldV)
        return 0;
    if (hiddenH)
        hiddenH->MoveTo(h);
    if (hiddenV)
        hiddenV->MoveTo(v);
    ScrollToSteps(h, v, refresh);
    return 1;
}

int qzMediaCanvas::ResetScrollbars(Bool resetPositions)
{
    // Only noted: the round in progress cannot be nested, and the loop below repeats it.
    if (inReset) {
        sizeChangedInReset = 1;
        return 0;
    }
    int changed = 0;
    // Showing or hiding a bar changes the view's size, which may show or hide the other: a few
    // rounds settle it.
    for (int round = 0; round < 3; round++) {
        inReset = 1;
        sizeChangedInReset = 0;
        // Positions are reset in the first round only; later rounds start from what it set.
        if (ResetScrollbarsOnce(round == 0 && resetPositions))
            changed = 1;
        inReset = 0;
        if (!sizeChangedInReset)
            break;
    }
    return changed;
}

int qzMediaCanvas::ResetScrollbarsOnce(Bool resetPositions)
{
    int oldH = 0, oldV = 0;
    GetScrollSteps(&oldH, &oldV);
    int hCount = 0, vCount = 0, hPage = 1, vPage = 1, hPos = 0, vPos = 0;
    // Without a buffer or a direction to scroll, counts and positions are 0 and the view is
    // cleared.
    Bool blank = !buffer || (!allowX && !allowY);
    if (!blank) {
        if (!resetPositions) {
            hPos = oldH;
            vPos = oldV;
        }
        float vx = 0, vy = 0, w = 0, h = 0, totalW = 0, totalH = 0;
        GetVisibleArea(&vx, &vy, &w, &h, FALSE);
        buffer->GetTotalSize(&totalW, &totalH);
        // A direction that does not scroll has no range.
        if (allowY && h > 0 && totalH > h) {
            // The step at which the last view's worth begins, plus one so that the end can be seen
            // whole: a total of 1000 in a view of 300 asks for the step at 700.
            vCount = buffer->ScrollStepAtY((float)(int)(totalH - h)) + 1;
            // The steps that fit the view in proportion, less one so that some content stays in
            // sight: 101 steps, 300 of 1000 visible, give 30 - 1 = 29.
            vPage = std::max(1, (int)((buffer->CountScrollSteps() - 1) * h / totalH) - 1);
        }
        if (allowX && totalW >= w) {
            // A view 600 wide with 20 steps per page gives steps of 30 pixels. A view narrower
            // than its number of steps would give 0, which the next lines replace.
            hStepPixels = (int)(w / hStepsPerPage);
            if (!hStepPixels)
                hStepPixels = 2;
            int overflow = (int)(totalW - w);
            // Rounds up to whole steps, so the right edge can be reached: an overflow of 100 with
            // steps of 30 becomes 120, a count of 4.
            overflow = (overflow + hStepPixels - 1) / hStepPixels * hStepPixels;
            hCount = overflow / hStepPixels;
            hPage = hStepsPerPage;
        }
    }
    // Shorter content may leave the old position beyond the new end.
    hPos = std::min(hPos, hCount);
    vPos = std::min(vPos, vCount);
    if (blank)
        ClearView();
    // Nothing is touched when all values agree, which keeps the bars from causing more resizes.
    // The first call gets past this, since the stored values start at -1.
    if (hCount == lastHCount && vCount == lastVCount && hPage == lastHPage && vPage == lastVPage && hPos == oldH &&
        vPos == oldV)
        return 0;
    if (hiddenH)
        hiddenH->Set(hCount, hPage, hPos);
    else
        SetShownBar(qzHORIZONTAL, hCount, hPage, hPos, lastHCount, lastHPage);
    if (hiddenV)
        hiddenV->Set(vCount, vPage, vPos);
    else
        SetShownBar(qzVERTICAL, vCount, vPage, vPos, lastVCount, lastVPage);
    // Stored only after SetShownBar has compared the new values with the old ones.
    lastHCount = hCount;
    lastVCount = vCount;
    lastHPage = hPage;
    lastVPage = vPage;
    return 1;
}

void qzMediaCanvas::SetShownBar(int orientation, int count, int page, int position, int lastCount, int lastPage)
{
    // The position goes last: a range or page set before it may have clamped the bar's.
    if (count != lastCount)
        SetScrollRange(orientation, count);
    // A new range sends the page again even if the page is the same.
    if (count != lastCount || page != lastPage)
        SetScrollPage(orientation, page);
    if (GetScrollPos(orientation) != position)
        SetScrollPos(orientation, position);
}

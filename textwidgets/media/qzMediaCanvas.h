// The scrolling window that shows and edits a media buffer. The canvas turns window events into
// buffer calls, maps buffer coordinates onto the window (scroll positions and a 5-pixel margin)
// and keeps its scroll bars matched to the buffer's size.
//
// The buffer talks only to a buffer host. Each canvas gives the buffer it shows a host of its own;
// when several canvases show one buffer their hosts form a chain, and while a canvas draws or
// delivers an event the buffer's current host is switched to that canvas's host.
//
// Scroll positions count in steps: vertically the buffer's scroll steps (a line, or part of a tall
// line), horizontally a fixed number of pixels (the view's width over the steps per page). A
// direction whose scroll bar is hidden keeps its range, page and position in a record of its own.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZMEDIACANVAS_H
#define MORVA_TEXTWIDGETS_MEDIA_QZMEDIACANVAS_H

#include "textwidgets/media/qzMediaBuffer.h"
#include "windows/qzCanvas.h"

class qzMediaCanvas;

// Style bits of a media canvas.
#define qzMCANVAS_NO_H_SCROLL 1
#define qzMCANVAS_NO_V_SCROLL 2
#define qzMCANVAS_HIDE_H_SCROLL 4
#define qzMCANVAS_HIDE_V_SCROLL 8

// The margin between the window's edge and the buffer, in pixels.
#define qzMCANVAS_MARGIN 5

// The scroll state of a direction whose bar is not shown.
struct qzHiddenScrollbar {
    explicit qzHiddenScrollbar(Bool horizontal) : horizontal(horizontal), range(0), page(1), position(0) {}
    // A negative range or position, or a page below 1, leaves that field; the position is then
    // clamped into 0..range.
    void Set(int newRange, int newPage, int newPosition);
    void MoveTo(int newPosition);

    int32_t horizontal;
    int32_t range, page, position;
};

// The host a canvas gives the buffers it shows.
class qzCanvasBufferHost : public qzBufferHost
{
    QZ_DECLARE_ABSTRACT_CLASS(qzCanvasBufferHost)
public:
    explicit qzCanvasBufferHost(qzMediaCanvas* canvas);

    qzDC* GetBufferDC(float* x, float* y) override;
    void GetVisibleArea(float* x, float* y, float* width, float* height, Bool full) override;
    int ScrollIntoView(float x, float y, float width, float height, Bool refresh, int bias) override;
    void TakeFocus() override;
    // The canvas's scroll bars follow the size; passed along the chain.
    void ContentResized(Bool redrawNow) override;
    // The canvas redraws the area (everything when its scroll bars changed since); passed along
    // the chain.
    void InvalidateArea(float x, float y, float width, float height) override;
    void SetPointer(qzCursor* cursor) override;

    // 1 alone and not showing the caret unfocused, else -1.
    void RecomputeStandalone();

    qzMediaCanvas* canvas;
    qzCanvasBufferHost* prevHost;
    qzCanvasBufferHost* nextHost;
    int32_t resetPending;
    int32_t inInvalidate, inResize;
};

class qzMediaCanvas : public qzCanvas
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaCanvas)
public:
    // A bordered canvas; style takes the qzMCANVAS_ bits. The buffer (or none) is shown at once.
    qzMediaCanvas(qzWindow* parent, int x = -1, int y = -1, int width = -1, int height = -1,
                  const char* name = "canvas", long style = 0, int hStepsPerPage = 100,
                  qzMediaBuffer* buffer = nullptr);
    // Deletes the buffer when no other canvas shows it; else leaves it to the others.
    ~qzMediaCanvas() override;
    qzMediaCanvas(const qzMediaCanvas&) = delete;
    qzMediaCanvas& operator=(const qzMediaCanvas&) = delete;

    // ---- Window events ----

    void OnScroll(qzCommandEvent* event) override;
    void OnPaint() override;
    void OnSize(int width, int height) override;
    // A press takes the focus first; then the buffer has the event.
    void OnEvent(qzMouseEvent* event) override;
    void OnChar(qzKeyEvent* event) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    // In steps; -1 leaves a direction alone.
    void Scroll(int x, int y) override;
    virtual void SetFocused(Bool flag);
    // Each non-negative position is lowered to its direction's count; a direction without a
    // range keeps its position.
    virtual void ScrollToSteps(int h, int v, Bool repaint);

    // ---- The buffer ----

    qzMediaBuffer* GetBuffer() const { return buffer; }
    // Leaves the buffer shown before (to the canvases that still show it); refuses a buffer
    // embedded in a snip, showing none then.
    void SetBuffer(qzMediaBuffer* newBuffer, Bool repaint = TRUE);
    Bool IsFocused() const { return focused; }
    void SetShowCaretUnfocused(Bool flag);
    Bool ShowsCaretUnfocused() const { return showCaretUnfocused; }
    qzCanvasBufferHost* GetHost() const { return host; }

    // ---- Geometry ----

    // The device context and the buffer point at the window's top-left.
    qzDC* GetBufferDC(float* x, float* y);
    // The part of the buffer in view: inside the margins, or with full the whole client area.
    void GetVisibleArea(float* x, float* y, float* width, float* height, Bool full);
    // A box of buffer coordinates drawn now, clipped to the view inside the margins.
    void RedrawArea(float x, float y, float width, float height);
    // Bias -1 favours the box's start, 1 its end. 1 when it scrolled.
    int ScrollIntoView(float x, float y, float width, float height, Bool refresh, int bias);
    // 1 when a count, page or position changed.
    int ResetScrollbars(Bool resetPositions);
    void GetScrollSteps(int* h, int* v);
    // The counts and pages last set.
    void GetScrollCounts(int* h, int* v) const;
    void GetScrollPages(int* h, int* v) const;
    int GetHStepPixels() const { return hStepPixels; }
    qzHiddenScrollbar* GetHiddenScrollbar(int orientation) const
    {
        return orientation == qzHORIZONTAL ? hiddenH : hiddenV;
    }
    // The whole view drawn again now.
    void Repaint();

protected:
    qzCanvasBufferHost* host;
    qzMediaBuffer* buffer;
    int32_t constructing;
    int32_t hStepPixels;
    int32_t hStepsPerPage;
    int32_t lastHPage, lastVPage, lastVCount, lastHCount;
    int32_t focused;
    int32_t showCaretUnfocused;
    int32_t allowX, allowY;
    int32_t hideX, hideY;
    qzHiddenScrollbar* hiddenH;
    qzHiddenScrollbar* hiddenV;

private:
    // The view cleared, without a buffer (the canvas's Clear slot is its subclasses' to take).
    void ClearView();
    // Sets one shown bar from its last values to new ones.
    void SetShownBar(int orientation, int count, int page, int position, int lastCount, int lastPage);
    int ResetScrollbarsOnce(Bool resetPositions);

    // Sizes that arrive while the scroll bars are set (a bar shown or hidden resizes the window)
    // are handled once the setting ends.
    int32_t inReset;
    int32_t sizeChangedInReset;
    // The buffer lays out while GetBufferDC asks it where a scroll step is.
    int32_t inBufferDC;
};

#endif

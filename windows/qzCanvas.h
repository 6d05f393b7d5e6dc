// The drawing window: a child window with its own device context and scroll bars that count in
// units of a fixed number of pixels. Panels and dialog boxes derive from it.
#ifndef MORVA_WINDOWS_QZCANVAS_H
#define MORVA_WINDOWS_QZCANVAS_H

#include "graphics/qzCanvasDC.h"
#include "windows/qzWindow.h"

class qzWindowPeer;
class qzCommandEvent;
class qzKeyEvent;

class qzCanvas : public qzWindow
{
    QZ_DECLARE_DYNAMIC_CLASS(qzCanvas)
public:
    qzCanvas();
    qzCanvas(qzWindow* parent, int x = -1, int y = -1, int width = -1, int height = -1, long style = 0,
             const char* name = "canvas");
    // Gives the native window's context its first objects back, then deletes the device context.
    ~qzCanvas() override;

    Bool Create(qzWindow* parent, int x = -1, int y = -1, int width = -1, int height = -1, long style = 0,
                const char* name = "canvas");

    // Window operations.
    void OnChar(qzKeyEvent* event) override;
    using qzWindow::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    void SetColourMap(qzColourMap* colourMap) override;
    float GetCharWidth() override;
    float GetCharHeight() override;
    void GetTextExtent(const char* text, float* width, float* height, float* descent = nullptr,
                       float* externalLeading = nullptr, qzFont* font = nullptr, Bool use16 = FALSE) override;
    void SetFont(qzFont* font) override;
    void OnSize(int width, int height) override;
    void OnScroll(qzCommandEvent* event) override;
    void SetScrollPos(int orientation, int position) override;
    void SetScrollRange(int orientation, int range) override;
    int GetScrollPos(int orientation) override;
    int GetScrollRange(int orientation) override;

    // Canvas operations.
    virtual void AllowDoubleClick(Bool flag);
    virtual void SetScrollbars(int pixelsPerUnitX, int pixelsPerUnitY, int unitsX, int unitsY, int pageX, int pageY,
                               int positionX = 0, int positionY = 0, Bool virtualSize = TRUE);
    // In units; -1 leaves a direction alone.
    virtual void Scroll(int x, int y);
    virtual void ViewStart(int* x, int* y);
    virtual void GetScrollUnitsPerPage(int* x, int* y);
    virtual void GetScrollPixelsPerUnit(int* x, int* y);
    virtual void BeginDrawing() {}
    virtual void EndDrawing() {}
    virtual void FloodFill(float x, float y, qzColour* colour, int style = qzFLOOD_SURFACE);
    virtual Bool GetPixel(float x, float y, qzColour* colour);
    virtual void DrawLine(float x1, float y1, float x2, float y2);
    virtual void IntDrawLine(int x1, int y1, int x2, int y2);
    virtual void CrossHair(int x, int y);
    virtual void DrawArc(float x1, float y1, float x2, float y2, float xc, float yc);
    virtual void DrawPoint(float x, float y);
    virtual void DrawLines(qzList* points, float xoffset = 0, float yoffset = 0);
    virtual void DrawLines(int n, qzIntPoint points[], int xoffset = 0, int yoffset = 0);
    virtual void DrawLines(int n, qzPoint points[], float xoffset = 0, float yoffset = 0);
    virtual void DrawPolygon(qzList* points, float xoffset = 0, float yoffset = 0, int fillRule = qzODDEVEN_RULE);
    virtual void DrawPolygon(int n, qzPoint points[], float xoffset = 0, float yoffset = 0,
                             int fillRule = qzODDEVEN_RULE);
    virtual void DrawRectangle(float x, float y, float width, float height);
    virtual void DrawRoundedRectangle(float x, float y, float width, float height, float radius = 20);
    virtual void DrawEllipse(float x, float y, float width, float height);
    virtual void DrawSpline(qzList* points);
    virtual void DrawSpline(float x1, float y1, float x2, float y2, float x3, float y3);
    virtual void Clear();
    virtual void SetPen(qzPen* pen);
    virtual void SetBrush(qzBrush* brush);
    virtual void SetLogicalFunction(int function);
    virtual void SetBackground(qzBrush* brush);
    virtual void SetTextForeground(qzColour* colour);
    virtual void SetTextBackground(qzColour* colour);
    virtual void SetClippingRegion(float x, float y, float width, float height);
    virtual void DestroyClippingRegion();
    virtual void DrawText(const char* text, float x, float y, Bool flag = FALSE);
    virtual void GetVirtualSize(int* width, int* height);
    virtual qzCanvasDC* GetDC() { return dc; }
    virtual void EnableScrolling(Bool x, Bool y);
    virtual void WarpPointer(int x, int y);

    // Scroll arithmetic of the window (Part of every kind-1 window; canvases carry it).
    void SetScrollPage(int orientation, int page);
    int GetScrollPage(int orientation);
    void HandleScroll(qzCommandEvent* event);
    int CalcScrollInc(qzCommandEvent* event);

    qzCanvasDC* dc;
    int pixelsPerUnitX, pixelsPerUnitY;

private:
    // The peer of a kind-1 window that has one, else null.
    qzWindowPeer* ScrollPeer();
};

// Scroll arithmetic, free of windows so it can be checked on its own.
// The highest position SetScrollbars allows: (units x pixels - extent) / pixels + 2, at least 0.
int qzScrollbarsMaximum(int units, int pixelsPerUnit, int outerExtent);
// The highest position after a resize: part of a unit of overflow counts as one unit.
int qzResizeScrollMaximum(int units, int pixelsPerUnit, int extent);
// The event type made from a native scroll code, 0 for codes that make no event.
int qzScrollEventType(int code);
// The unclipped increment of a scroll event of the given type at position p with units n and
// page length g.
int qzScrollIncrement(int eventType, int thumb, int p, int n, int g);

// The panel layer fills these in: a panel places children given at a negative position at its
// placement cursor, and records the last item it received.
extern void (*qzPanelValidPositionHook)(qzWindow* panel, int* x, int* y);
extern void (*qzPanelSetLastItemHook)(qzWindow* panel, qzWindow* item);
// The controls layer fills this in: scroll messages of scroll-bar and slider controls.
extern void (*qzControlScrollHook)(HWND control, WORD code, WORD position);

// Connects the window core's canvas hooks (positions, erase extents, scroll messages) to the
// canvas layer (idempotent; canvases call it when they are made).
void qzInstallCanvasHooks();

#endif

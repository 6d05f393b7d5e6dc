// The device contexts that draw on raster surfaces: a window, a memory bitmap, a panel, the screen.
#ifndef MORVA_GRAPHICS_QZCANVASDC_H
#define MORVA_GRAPHICS_QZCANVASDC_H

#include "graphics/qzDC.h"

class qzPanel;

class qzCanvasDCBase : public qzDC {
public:
    qzCanvasDCBase() {}
};

// Draws on a window, borrowing the window's native context call by call (or between
// BeginDrawing and EndDrawing).
class qzCanvasDC : public qzCanvasDCBase {
    QZ_DECLARE_DYNAMIC_CLASS(qzCanvasDC)
public:
    qzCanvasDC();
    explicit qzCanvasDC(qzWindow* window);
};

class qzMemoryDCBase : public qzCanvasDC {
public:
    qzMemoryDCBase() {}
    virtual void SelectObject(qzBitmap* bitmap) = 0;
};

// Draws into a bitmap selected into a native memory context of its own.
class qzMemoryDC : public qzMemoryDCBase {
    QZ_DECLARE_DYNAMIC_CLASS(qzMemoryDC)
public:
    qzMemoryDC();
    // Compatible with the given context's native context instead of the screen's.
    explicit qzMemoryDC(qzDC* compatible);

    void SelectObject(qzBitmap* bitmap) override;
    void GetSize(float* width, float* height) override;

private:
    void Init(HDC compatible);
};

class qzPanelDCBase : public qzCanvasDC {
public:
    qzPanelDCBase() {}
    explicit qzPanelDCBase(qzWindow* window) : qzCanvasDC(window) {}
};

class qzPanelDC : public qzPanelDCBase {
    QZ_DECLARE_DYNAMIC_CLASS(qzPanelDC)
public:
    qzPanelDC();
    explicit qzPanelDC(qzPanel* panel);

    qzPanel* panel;
};

// Draws on the whole screen; the screen's context is released, never deleted.
class qzScreenDC : public qzCanvasDC {
    QZ_DECLARE_DYNAMIC_CLASS(qzScreenDC)
public:
    qzScreenDC();
    ~qzScreenDC() override;
};

#endif

// "zYzGauge": a window class that shows a value within a range as a horizontal or vertical bar
// with the percentage printed across it, optionally inside a 3-D bezel (style ZGS_3D). It draws
// with stock objects and colours of its own, independent of the 3-D control set.
#ifndef MORVA_CONTROLS_ZYZGAUGE_H
#define MORVA_CONTROLS_ZYZGAUGE_H

#include <windows.h>

#define ZGS_3D 0x8000  // window style: draw the 3-D bezel (only on displays of at least 8 colours)

#define ZGM_SETRANGE 0x400        // wParam: range (16 bits); repaints the bar
#define ZGM_GETRANGE 0x401
#define ZGM_SETPOSITION 0x402     // wParam: position (16 bits); repaints the bar
#define ZGM_GETPOSITION 0x403
#define ZGM_SETORIENTATION 0x404  // wParam: ZGO_*; repaints the bar
#define ZGM_GETORIENTATION 0x405
#define ZGM_SETBARCOLOUR 0x406    // lParam: colour; shown at the next repaint
#define ZGM_GETBARCOLOUR 0x407
#define ZGM_SETBACKCOLOUR 0x408   // lParam: colour; shown at the next repaint
#define ZGM_GETBACKCOLOUR 0x409
#define ZGM_SETSHADOWWIDTH 0x40A  // wParam: width of each bevel; repaints the control
#define ZGM_GETSHADOWWIDTH 0x40B
#define ZGM_SETBEZELFACE 0x40C    // wParam: width of the face band between the bevels; repaints
#define ZGM_GETBEZELFACE 0x40D
#define ZGM_DELTAPOSITION 0x40E   // wParam: added to the position (16-bit wrap-around); repaints the bar

// Fill directions; other values act as ZGO_LEFT_TO_RIGHT.
#define ZGO_LEFT_TO_RIGHT 0
#define ZGO_RIGHT_TO_LEFT 1
#define ZGO_BOTTOM_TO_TOP 2
#define ZGO_TOP_TO_BOTTOM 3

// One gauge window's record, made on WM_CREATE and freed on WM_DESTROY.
struct zYzGaugeData {
    WORD range;
    WORD position;
    WORD orientation;
    WORD shadowWidth;
    WORD bezelFace;
    HFONT font;  // the stock system font unless WM_SETFONT gave another
    COLORREF barColour;
    COLORREF backColour;
};

// Set by zYzGaugeInitialize from the display: the default colours of new gauges and whether the
// bezel may be drawn (at least 8 colours).
extern COLORREF zYzGaugeDefaultBarColour;
extern COLORREF zYzGaugeDefaultBackColour;
extern BOOL zYzGauge3DAllowed;

// Registers the class once: 1 when it is (or already was) registered and the display examined,
// 0 on failure (the class is then unregistered again).
BOOL zYzGaugeInitialize(HINSTANCE instance);
LRESULT CALLBACK zYzGaugeProc(HWND window, UINT message, WPARAM first, LPARAM second);

#endif

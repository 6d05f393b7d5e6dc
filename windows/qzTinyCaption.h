// Small-caption tool frames: a thin caption bar along the top (native style bit 0x4000) or down
// the left side (0x8000) in place of the standard caption, with a small system-menu button at
// its start and small minimise and maximise buttons at its end.
//
// The procedure below does all non-client work for the bar (size, hit testing, painting, the
// buttons with their pressed look, the system menu and the keys) and hands everything else to
// the system default procedure. Frame peers reach it through the window core's hook whenever
// the frame's style holds qzTINY_CAPTION_HORIZ or qzTINY_CAPTION_VERT.
//
// Per window the window properties "ibSize" (bar thickness less one) and "ibFlag" (the system
// menu was opened by a press on its button that is not yet answered) hold the state.
#ifndef MORVA_WINDOWS_QZTINYCAPTION_H
#define MORVA_WINDOWS_QZTINYCAPTION_H

#include "foundation/qzDefs.h"

#include <windows.h>

class qzWindowPeer;

LRESULT CALLBACK qzTinyCaptionWndProc(HWND window, UINT message, WPARAM first, LPARAM second);
// The same for a library peer (the window core's hook).
LRESULT qzTinyCaptionPeerProc(qzWindowPeer* peer, UINT message, WPARAM first, LPARAM second);

// Whether the window carries either small-caption style bit.
Bool qzHasTinyCaption(HWND window);
// Bar thickness in pixels (the stored size plus one).
int qzGetTinyCaptionSize(HWND window);
// Stores a new thickness and makes the system recompute the frame; 0 is refused (FALSE).
Bool qzSetTinyCaptionSize(HWND window, int size);
// Grows a client rectangle by the frame widths and the bar.
void qzTinyCaptionAdjustWindowRect(HWND window, RECT* rectangle);

// Geometry in screen coordinates; empty rectangles for what the window does not have.
void qzTinyCaptionBarRect(HWND window, RECT* rectangle);
void qzTinyCaptionSysMenuRect(HWND window, RECT* rectangle);
// Slot 1 is the last along the bar: the maximise button, or the minimise button without one.
void qzTinyCaptionMinimizeRect(HWND window, RECT* rectangle);
void qzTinyCaptionMaximizeRect(HWND window, RECT* rectangle);

#endif

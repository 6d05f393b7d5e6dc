// The 3-D controls library, imported by ordinal (cmake/ctl3d32.def): MinGW has no header for it.
#ifndef MORVA_WINDOWS_QZCTL3D_H
#define MORVA_WINDOWS_QZCTL3D_H

#include <windows.h>

extern "C" {
BOOL WINAPI Ctl3dRegister(HINSTANCE instance);                                    // ordinal 12
BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE instance);                                // ordinal 16
BOOL WINAPI Ctl3dUnregister(HINSTANCE instance);                                  // ordinal 13
HBRUSH WINAPI Ctl3dCtlColorEx(UINT message, WPARAM first, LPARAM second);         // ordinal 18
LRESULT WINAPI Ctl3dDlgFramePaint(HWND window, UINT message, WPARAM first, LPARAM second); // ordinal 20
BOOL WINAPI Ctl3dColorChange();                                                    // ordinal 6
BOOL WINAPI Ctl3dSubclassCtl(HWND control);                                        // ordinal 3
}

#endif

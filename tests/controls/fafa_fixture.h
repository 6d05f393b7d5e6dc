// A visible top-level window that records the WM_COMMAND messages of the 3-D controls and the
// gauges put on it, and a way to paint a control into a memory bitmap and read its pixels.
#ifndef MORVA_TESTS_CONTROLS_FAFA_FIXTURE_H
#define MORVA_TESTS_CONTROLS_FAFA_FIXTURE_H

#include <windows.h>

#include <cstring>
#include <vector>

#include "controls/qzFafa.h"
#include "controls/zYzGauge.h"

#include "support/bitmap_dump.h"

namespace fafatest {

struct Command {
    int id;
    int code;
    HWND from;
};

class Host {
public:
    Host(int width = 400, int height = 300);
    ~Host();
    HWND Window() const { return window_; }
    HWND Create(const char* className, const char* text, DWORD style, int x, int y, int width, int height,
                int id);
    const std::vector<Command>& Commands() const;
    void ClearCommands();
    // Commands of one control.
    int CountFrom(HWND control, int code = -1) const;

private:
    HWND window_;
};

// Dispatches every waiting message.
inline void Pump();

inline std::vector<Command>& RecordedCommands()
{
    static std::vector<Command> commands;
    return commands;
}

inline LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    if (message == WM_COMMAND) {
        RecordedCommands().push_back({LOWORD(first), HIWORD(first), (HWND)second});
        return 0;
    }
    return DefWindowProcA(window, message, first, second);
}

inline void StartControls()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // A desktop of its own, so that test programs running beside this one take neither its
    // activation (and with it the focus of a held control) nor its pointer.
    char name[64];
    wsprintfA(name, "MorvaControls%lu", GetCurrentProcessId());
    if (HDESK desktop = CreateDesktopA(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr))
        SetThreadDesktop(desktop);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    FafaInitialize(instance);
    zYzGaugeInitialize(instance);
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = HostProc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "FafaTestHost";
    RegisterClassA(&wc);
}

inline Host::Host(int width, int height)
{
    StartControls();
    window_ = CreateWindowA("FafaTestHost", "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50,
                            width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(window_);
    SetFocus(window_);
    Pump();
    RecordedCommands().clear();
}

inline Host::~Host()
{
    DestroyWindow(window_);
    Pump();
    RecordedCommands().clear();
}

inline HWND Host::Create(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id)
{
    return CreateWindowA(className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, window_,
                         (HMENU)(INT_PTR)id, GetModuleHandleA(nullptr), nullptr);
}

inline const std::vector<Command>& Host::Commands() const { return RecordedCommands(); }
inline void Host::ClearCommands() { RecordedCommands().clear(); }

inline int Host::CountFrom(HWND control, int code) const
{
    int n = 0;
    for (const Command& c : RecordedCommands())
        n += c.from == control && (code < 0 || c.code == code);
    return n;
}

// Paints the control's client area into a 32-bit memory bitmap (WM_PRINTCLIENT) and reads it;
// pixels the control leaves alone keep the marker colour 0x010203.
inline morvatest::Pixels Snapshot(HWND control)
{
    RECT r;
    GetClientRect(control, &r);
    BITMAPINFO bi;
    std::memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = r.right > 0 ? r.right : 1;
    bi.bmiHeader.biHeight = -(r.bottom > 0 ? r.bottom : 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // A colour no control paints, so untouched pixels show.
    RECT all = {0, 0, bi.bmiHeader.biWidth, -bi.bmiHeader.biHeight};
    HBRUSH marker = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(memory, &all, marker);
    DeleteObject(marker);
    SendMessageA(control, WM_PRINTCLIENT, (WPARAM)memory, PRF_CLIENT);
    SelectObject(memory, old);
    morvatest::Pixels pixels = morvatest::ReadBitmap(bitmap);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return pixels;
}

inline void Mouse(HWND control, UINT message, int x, int y)
{
    WPARAM keys = 0;
    if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE)
        keys = MK_LBUTTON;
    SendMessageA(control, message, keys, MAKELPARAM(x, y));
}

inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The pixels of a bitmap resource of the test program.
inline morvatest::Pixels Resource(int number)
{
    HBITMAP bitmap = LoadBitmap(GetModuleHandleA(nullptr), MAKEINTRESOURCE(number));
    morvatest::Pixels p = morvatest::ReadBitmap(bitmap);
    DeleteObject(bitmap);
    return p;
}

// Whether the picture appears in the snapshot with its top left at (x, y).
inline bool Shows(const morvatest::Pixels& shot, const morvatest::Pixels& picture, int x, int y)
{
    if (picture.width == 0 || x < 0 || y < 0 || x + picture.width > shot.width || y + picture.height > shot.height)
        return false;
    for (int j = 0; j < picture.height; j++)
        for (int i = 0; i < picture.width; i++)
            if (shot.At(x + i, y + j) != picture.At(i, j))
                return false;
    return true;
}

inline unsigned ToRGB(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
inline unsigned SysRGB(int index) { return ToRGB(GetSysColor(index)); }

}  // namespace fafatest

#endif

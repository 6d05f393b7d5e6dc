// The media editor with a top window for the clipboard to belong to, and an empty platform
// clipboard: the clipboard tests share it.
#ifndef MORVA_TESTS_TEXTWIDGETS_MEDIA_CLIPBOARD_RUN_H
#define MORVA_TESTS_TEXTWIDGETS_MEDIA_CLIPBOARD_RUN_H

#include "media_fixture.h"

#include "foundation/qzSysUtils.h"
#include "graphics/qzClipboard.h"

namespace mediatest {

inline HWND topWindow = nullptr;
inline HWND TopWindow() { return topWindow; }

struct ClipboardRun : MediaRun {
    ClipboardRun()
    {
        topWindow = CreateWindowExA(0, "STATIC", "clipboard test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        qzTopWindowHook = TopWindow;
        if (qzOpenClipboard()) {
            qzEmptyClipboard();
            qzCloseClipboard();
        }
    }
    ~ClipboardRun()
    {
        qzTopWindowHook = nullptr;
        DestroyWindow(topWindow);
        topWindow = nullptr;
    }
};

}  // namespace mediatest

#endif

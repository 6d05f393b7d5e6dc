// Choosing from a popup menu in a test: the keys wait in the window's queue until the menu's own
// modal loop takes them.
#ifndef MORVA_TESTS_SUPPORT_MENU_KEYS_H
#define MORVA_TESTS_SUPPORT_MENU_KEYS_H

#include <windows.h>

namespace morvatest {

// Posts what a user types to choose the nth entry (1 for the first) of the popup menu that the
// window is about to show: n times the down arrow, then Return.
inline void PostMenuChoice(HWND window, int n)
{
    for (int i = 0; i < n; i++)
        PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
}

// Posts Escape: the menu closes with nothing chosen.
inline void PostMenuCancel(HWND window)
{
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
}

}  // namespace morvatest

#endif

/*
 * Translates key codes both ways between Windows virtual keys and the library's numbering. The
 * forward function holds the table, and the reverse one searches it, so a key added to the forward
 * table is found in both directions.
 */
#include "windows/qzKeyCodes.h"

#include <windows.h>

int qzKeyCodeFromVirtualKey(int virtualKey)
{
    switch (virtualKey) {
    case VK_CANCEL:
        return QZK_CANCEL;
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
        return virtualKey;
    case VK_CLEAR:
        return QZK_CLEAR;
    case VK_SHIFT:
        return QZK_SHIFT;
    case VK_CONTROL:
        return QZK_CONTROL;
    case VK_MENU:
        return QZK_MENU;
    case VK_PAUSE:
        return QZK_PAUSE;
    case VK_SELECT:
        return QZK_SELECT;
    case VK_PRINT:
        return QZK_PRINT;
    case VK_EXECUTE:
        return QZK_EXECUTE;
    case VK_INSERT:
        return QZK_INSERT;
    case VK_DELETE:
        return QZK_DELETE;
    case VK_HELP:
        return QZK_HELP;
    case VK_MULTIPLY:
        return QZK_MULTIPLY;
    case VK_ADD:
        return QZK_ADD;
    case VK_SUBTRACT:
        return QZK_SUBTRACT;
    case VK_DECIMAL:
        return QZK_DECIMAL;
    case VK_DIVIDE:
        return QZK_DIVIDE;
    case VK_NUMLOCK:
        return QZK_NUMLOCK;
    case VK_SCROLL:
        return QZK_SCROLL;
    default:
        break;
    }
    // Page up .. down arrow run in the same order in both numberings.
    if (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN)
        return QZK_PRIOR + (virtualKey - VK_PRIOR);
    // Digits and function keys are consecutive in both numberings, so an offset is enough: VK_F5
    // becomes QZK_F1 + 4, which is QZK_F5.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return QZK_NUMPAD0 + (virtualKey - VK_NUMPAD0);
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24)
        return QZK_F1 + (virtualKey - VK_F1);
    return 0;
}

int qzVirtualKeyFromKeyCode(int keyCode, int* isVirtualKey)
{
    // The inverse of the table above, found by search: 256 virtual keys are few, and this
    // keeps the two directions from drifting apart.
    if (keyCode != QZK_BACK && keyCode != QZK_TAB && keyCode != QZK_RETURN && keyCode != QZK_ESCAPE &&
        keyCode != QZK_SPACE && keyCode != 0) {
        // Zero is kept out of this search because unmapped virtual keys all translate to 0, so
        // looking for it would report the first of them as a match.
        for (int vk = 1; vk < 256; vk++) {
            if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE)
                continue;
            if (qzKeyCodeFromVirtualKey(vk) == keyCode) {
                if (isVirtualKey)
                    *isVirtualKey = TRUE;
                return vk;
            }
        }
    }
    // Codes with no entry in the forward table, such as QZK_CAPITAL, also end here and come back
    // unchanged. The flag pointer may be null.
    if (isVirtualKey)
        *isVirtualKey = FALSE;
    return keyCode;
}

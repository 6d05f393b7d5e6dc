// The library's key codes and their mapping to and from Windows virtual keys.
// Codes below 300 are characters; the special keys run from QZK_START to QZK_SCROLL.
#ifndef MORVA_WINDOWS_QZKEYCODES_H
#define MORVA_WINDOWS_QZKEYCODES_H

enum qzKeyCode {
    QZK_BACK = 8,
    QZK_TAB = 9,
    QZK_RETURN = 13,
    QZK_ESCAPE = 27,
    QZK_SPACE = 32,
    QZK_DELETE = 127,

    QZK_START = 300,
    QZK_LBUTTON,
    QZK_RBUTTON,
    QZK_CANCEL,
    QZK_MBUTTON,
    QZK_CLEAR,
    QZK_SHIFT,
    QZK_CONTROL,
    QZK_MENU,
    QZK_PAUSE,
    QZK_CAPITAL,
    QZK_PRIOR,
    QZK_NEXT,
    QZK_END,
    QZK_HOME,
    QZK_LEFT,
    QZK_UP,
    QZK_RIGHT,
    QZK_DOWN,
    QZK_SELECT,
    QZK_PRINT,
    QZK_EXECUTE,
    QZK_SNAPSHOT,
    QZK_INSERT,
    QZK_HELP,
    QZK_NUMPAD0,
    QZK_NUMPAD1,
    QZK_NUMPAD2,
    QZK_NUMPAD3,
    QZK_NUMPAD4,
    QZK_NUMPAD5,
    QZK_NUMPAD6,
    QZK_NUMPAD7,
    QZK_NUMPAD8,
    QZK_NUMPAD9,
    QZK_MULTIPLY,
    QZK_ADD,
    QZK_SEPARATOR,
    QZK_SUBTRACT,
    QZK_DECIMAL,
    QZK_DIVIDE,
    QZK_F1,
    QZK_F2,
    QZK_F3,
    QZK_F4,
    QZK_F5,
    QZK_F6,
    QZK_F7,
    QZK_F8,
    QZK_F9,
    QZK_F10,
    QZK_F11,
    QZK_F12,
    QZK_F13,
    QZK_F14,
    QZK_F15,
    QZK_F16,
    QZK_F17,
    QZK_F18,
    QZK_F19,
    QZK_F20,
    QZK_F21,
    QZK_F22,
    QZK_F23,
    QZK_F24,
    QZK_NUMLOCK,
    QZK_SCROLL
};

// The library key code of a virtual key, 0 when the key has none (plain letters and digits,
// caps lock, print screen, the separator key).
int qzKeyCodeFromVirtualKey(int virtualKey);

// The virtual key for a special key code (isVirtualKey TRUE); any other code comes back
// unchanged with isVirtualKey FALSE.
int qzVirtualKeyFromKeyCode(int keyCode, int* isVirtualKey);

#endif

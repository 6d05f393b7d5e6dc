// The owner-drawn 3-D control set: push buttons ("FafaButton"), auto-repeat buttons ("FafaCont"),
// bitmap check boxes and radio buttons ("FafaCheck"), static texts, bitmaps, fields and frames
// ("FafaStatic") and a dialog class with the window colour as background ("FafaDialog").
//
// The controls draw themselves with a set of pens and brushes made from the system colours; the
// class library's frames, canvases and status lines use the same objects. They talk to their
// parent with WM_COMMAND (id in the low word, notification in the high word, the control's window
// in lParam) and answer the private messages below.
#ifndef MORVA_CONTROLS_QZFAFA_H
#define MORVA_CONTROLS_QZFAFA_H

#include <windows.h>

// Private messages of the set.
#define FAFA_GETKIND 0x501    // 0 button, 1 static, 2 check, 3 auto-repeat button
#define FAFA_SETBITMAP 0x502  // wParam: width (low byte) and height (next byte); lParam: HBITMAP or 0
#define FAFA_GETCHECK 0x503   // the checked bit of a "FafaCheck"
#define FAFA_SETCHECK 0x504   // wParam non-zero checks, 0 clears; no command is sent

// Answers of FAFA_GETKIND.
#define FAFA_KIND_BUTTON 0
#define FAFA_KIND_STATIC 1
#define FAFA_KIND_CHECK 2
#define FAFA_KIND_CONT 3

// Notification code of the release of an auto-repeat button (every other command carries 0).
#define FAFA_CONT_RELEASED 3

// The low four bits of every control's style are its kind.
#define FAFA_KIND_MASK 0x0F

// Button kinds ("FafaButton", "FafaCont", and "FafaCheck" in button look).
#define FB_TEXT 0           // text label
#define FB_BITMAP 1         // the bitmap set by FAFA_SETBITMAP, else the resource numbered by the text
#define FB_BITMAP_LEFT 2    // "number;label": the bitmap left of the label
#define FB_BITMAP_ABOVE 3   // "number;label": the bitmap above the label
#define FB_ROUND 4          // rounded button with a text label
#define FB_BITMAP_PAIR 5    // resource n released, n + 1 pressed

// Style bits of "FafaButton" and "FafaCont".
#define FB_NO_DOUBLE_CLICK 0x10  // a double click sends no command
#define FB_RIGHT_BUTTON 0x20     // the right mouse button acts like the left

// Style bits of "FafaCheck"; the kind (without button look) chooses the images 9000 + 2 * kind
// (released) and the next one (checked): 0 3-D round, 1 flat round, 2 3-D square, 3 flat square.
#define FC_RADIO_3D 0
#define FC_RADIO_FLAT 1
#define FC_CHECK_3D 2
#define FC_CHECK_FLAT 3
#define FC_RIGHT_BUTTON 0x10  // the right mouse button acts like the left
#define FC_CHECKED 0x20       // created checked
#define FC_RADIO 0x40         // one of a group (WS_GROUP marks the first)
#define FC_BUTTON 0x80        // painted as a button that stays pressed while checked

// Kinds of "FafaStatic"; bits 4-5 are the horizontal and bits 6-7 the vertical alignment.
#define FS_TEXT 0
#define FS_BITMAP 1
#define FS_FIELD_TEXT 2
#define FS_FIELD_BITMAP 3
#define FS_FRAME_ETCHED 4
#define FS_FRAME_RAISED 5
#define FS_LEFT 0x00
#define FS_CENTRE 0x10
#define FS_RIGHT 0x20
#define FS_FLUSH_LEFT 0x30
#define FS_TOP 0x00
#define FS_VCENTRE 0x40
#define FS_BOTTOM 0x80
#define FS_FLUSH_TOP 0xC0

// Bitmap resources of the set.
#define FAFA_CHECK_IMAGES 9000    // 9000 to 9007
#define FAFA_GREY_PATTERN 9100    // the checkerboard of the grey overlay
#define FAFA_MISSING_BITMAP 8200  // tried when a numbered bitmap does not load

// The colour objects, built from the system colours by FafaUpdateSystemColours.
extern HPEN fafaFramePen;
extern HPEN fafaShadowPen;
extern HPEN fafaHighlightPen;
extern HBRUSH fafaHighlightBrush;
extern COLORREF fafaButtonTextColour;
extern COLORREF fafaWindowTextColour;
extern HBRUSH fafaFaceBrush;
extern HBRUSH fafaWorkspaceBrush;
extern HBRUSH fafaWindowBrush;
extern HPEN fafaMidPen;
extern HBRUSH fafaMidBrush;
extern HPEN fafaDarkPen;
extern HPEN fafaLightPen;
// The grey-out pattern; made with the classes, kept over colour changes.
extern HBRUSH fafaGreyBrush;
// The module whose resources hold the bitmaps and the icon.
extern HINSTANCE fafaInstance;

// Registers the five classes and makes the colour objects: 1, or 0 when a class could not be
// registered (the colour objects are then deleted again).
int FafaInitialize(HINSTANCE instance);
// The library's start-up: the module and the colour objects. The classes and the grey-out pattern
// wait for the first control of the set (FafaRegisterClasses): registering them costs the window
// system's server round trips that a start showing no such control need not pay.
void FafaStart(HINSTANCE instance);
// Registers the five classes and makes the grey-out pattern, once after each start: 1, or 0 when
// a class could not be registered.
int FafaRegisterClasses();
// Registers the classes when the window class named is one of them.
void FafaClassWanted(const char* className);
// Deletes the grey-out pattern and every colour object.
void FafaTerminate();
// Deletes and rebuilds the colour objects; whoever holds one must fetch it again.
void FafaUpdateSystemColours();

// The three shades derived from a window colour, per component (integer arithmetic).
COLORREF FafaMidColour(COLORREF window);
COLORREF FafaDarkColour(COLORREF window);
COLORREF FafaLightColour(COLORREF window);

LRESULT CALLBACK FafaButtonProc(HWND window, UINT message, WPARAM first, LPARAM second);
LRESULT CALLBACK FafaContProc(HWND window, UINT message, WPARAM first, LPARAM second);
LRESULT CALLBACK FafaCheckProc(HWND window, UINT message, WPARAM first, LPARAM second);
LRESULT CALLBACK FafaStaticProc(HWND window, UINT message, WPARAM first, LPARAM second);
LRESULT CALLBACK FafaDialogProc(HWND window, UINT message, WPARAM first, LPARAM second);

// ---- Shared by the set's window procedures ----

// Per-window data in the window's extra bytes. Handles take a pointer's width, so the offsets
// after the font differ between the 32-bit and the 64-bit build.
enum {
    FAFA_STATE = 2,     // 16-bit state flags
    FAFA_MNEMONIC = 4,  // 16-bit virtual key of the character after the first "&"
    FAFA_FONT = 6,      // font from WM_SETFONT, 0 for the context's own
    FAFA_BITMAP = FAFA_FONT + (int)sizeof(LONG_PTR),          // bitmap from FAFA_SETBITMAP
    FAFA_BITMAP_WIDTH = FAFA_BITMAP + (int)sizeof(LONG_PTR),  // 16-bit
    FAFA_BITMAP_HEIGHT = FAFA_BITMAP_WIDTH + 2,               // 16-bit
    FAFA_EXTRA_BYTES = FAFA_BITMAP_HEIGHT + 2
};

// State flags.
enum {
    FAFA_PRESSED = 0x01,  // drawn pressed; for a check control: checked
    FAFA_MOUSE = 0x02,    // held by the mouse (captured)
    FAFA_FOCUS = 0x04,
    FAFA_KEYBOARD = 0x08,  // held by the keyboard
    FAFA_INSIDE = 0x10     // check control: pointer inside while held by the mouse
};

WORD FafaGetState(HWND window);
void FafaSetState(HWND window, WORD state);
WORD FafaGetMnemonic(HWND window);
HFONT FafaGetFont(HWND window);
void FafaSetFont(HWND window, HFONT font);
HBITMAP FafaGetBitmap(HWND window, int* width, int* height);
void FafaStoreBitmap(HWND window, WPARAM sizes, LPARAM bitmap);
// FAFA_SETBITMAP of buttons and statics: stores the bitmap and its sizes, takes kind 1 with a
// bitmap and kind 0 without, and repaints at once.
void FafaSetBitmap(HWND window, WPARAM sizes, LPARAM bitmap, void (*paint)(HWND, HDC));

// WM_CREATE of the controls: clears the state's low byte, the font and the bitmap, and takes
// the mnemonic from the text.
void FafaInitControl(HWND window);
// The virtual key of the character after the first "&" of a text, 0 when there is none.
WORD FafaMnemonicOf(const char* text);
// The text's leading decimal digits, 0 when none.
int FafaParseNumber(const char* text);
// A numbered bitmap from the set's module (falling back on 8200); the caller deletes it.
HBITMAP FafaLoadBitmap(int number);
// Copies a bitmap to (x, y).
void FafaDrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
// Whether client coordinates packed in lParam are strictly inside the client area.
BOOL FafaIsInside(HWND window, LPARAM point);
// Sends WM_COMMAND with the control's id and the code to its parent.
void FafaNotify(HWND window, WORD code);
// The grey overlay of a disabled control, inset pixels inside the client area.
void FafaGreyOut(HWND window, HDC dc, int inset);
// The button look: bevel, the kind's face, then the disabled or focus mark.
void FafaPaintButton(HWND window, HDC dc);
// The button's focus rectangle (inverting), 6 pixels inside, moved by 1 when pressed.
void FafaDrawFocus(HWND window, HDC dc, BOOL pressed);
// Whether a key message is the space bar, or the control's mnemonic with Ctrl up.
BOOL FafaIsActionKey(HWND window, WPARAM key);
// The common part of WM_PAINT, WM_PRINTCLIENT, WM_SETFONT (repainting at once when asked),
// WM_GETFONT, WM_ENABLE, WM_SETTEXT and WM_SYSCOLORCHANGE (rebuilding the colours when asked);
// TRUE when the message was one of them (its result in *result).
BOOL FafaCommonMessage(HWND window, UINT message, WPARAM first, LPARAM second, LRESULT* result,
                       void (*paint)(HWND, HDC), BOOL repaintOnFont, BOOL colourChanges);
// Paints through a window device context at once.
void FafaRepaintNow(HWND window, void (*paint)(HWND, HDC));
// Reads the window's text (at most 256 characters).
int FafaReadText(HWND window, char* buffer);

#endif

// Message peers: the object behind every native window the library creates.
//
// All library window classes share one window procedure (qzWndProc) and dialog-template
// windows one dialog procedure (qzDlgProc). Both find the native window's peer and hand the
// message to its switch (WindowProc), which unpacks the parameters and calls one virtual
// operation per kind of message. The peer turns messages into calls of its window's virtual
// handlers through the window's event handler, and into event records.
#ifndef MORVA_WINDOWS_QZWINDOWPEER_H
#define MORVA_WINDOWS_QZWINDOWPEER_H

#include "foundation/qzList.h"

#include <windows.h>

#undef DefWindowProc

class qzWindow;

class qzWindowPeer : public qzObject
{
public:
    qzWindowPeer();
    // Leaves the window handle table and deletes the background brush when owned.
    ~qzWindowPeer() override;

    virtual void CalcScrolledPosition(int x, int y, int* deviceX, int* deviceY);
    virtual void CalcUnscrolledPosition(int x, int y, float* logicalX, float* logicalY);
    virtual void OnCreate(CREATESTRUCT* record);
    virtual Bool OnPaint();
    virtual HICON OnQueryDragIcon();
    virtual void OnSize(int width, int height, WPARAM sizeType);
    virtual void OnHScroll(WORD code, WORD position, HWND control);
    virtual void OnVScroll(WORD code, WORD position, HWND control);
    virtual Bool OnCommand(WORD id, WORD notificationCode, HWND control);
    virtual Bool OnNotify(WPARAM first, LPARAM second);
    virtual HBRUSH OnCtlColor(HDC dc, HWND control, int kind, UINT message, WPARAM first, LPARAM second);
    // TRUE: the system default procedure runs as well.
    virtual Bool OnSysColourChange(HWND window, UINT message, WPARAM first, LPARAM second);
    virtual Bool OnEraseBkgnd(HDC dc);
    virtual void OnMenuSelect(WORD first, WORD flags, HMENU menu);
    virtual void OnInitMenuPopup(HMENU menu, int index, Bool systemMenu);
    virtual Bool OnClose();
    virtual Bool OnDestroy();
    virtual Bool OnSetFocus(HWND losing);
    virtual Bool OnKillFocus(HWND gaining);
    virtual void OnDropFiles(WPARAM drop);
    virtual void OnLButtonDown(int x, int y, UINT keys);
    virtual void OnLButtonUp(int x, int y, UINT keys);
    virtual void OnLButtonDClick(int x, int y, UINT keys);
    virtual void OnMButtonDown(int x, int y, UINT keys);
    virtual void OnMButtonUp(int x, int y, UINT keys);
    virtual void OnMButtonDClick(int x, int y, UINT keys);
    virtual void OnRButtonDown(int x, int y, UINT keys);
    virtual void OnRButtonUp(int x, int y, UINT keys);
    virtual void OnRButtonDClick(int x, int y, UINT keys);
    virtual void OnMouseMove(int x, int y, UINT keys);
    virtual void OnMouseEnter(int x, int y, UINT keys);
    virtual void OnMouseLeave(int x, int y, UINT keys);
    virtual void OnChar(WPARAM key, LPARAM keyData, Bool isCharacter);
    virtual LRESULT OnActivate(int state, Bool minimised, HWND other);
    virtual LRESULT OnMDIActivate(Bool active, HWND activated, HWND deactivated);
    virtual LRESULT OnDrawItem(int id, DRAWITEMSTRUCT* record);
    virtual LRESULT OnMeasureItem(int id, MEASUREITEMSTRUCT* record);
    // The message switch.
    virtual LRESULT WindowProc(UINT message, WPARAM first, LPARAM second);
    virtual LRESULT DefWindowProc(UINT message, WPARAM first, LPARAM second);
    // TRUE consumes the message before translation and dispatch.
    virtual Bool PreTranslate(MSG* message);
    virtual void DestroyWindow();
    // The MDI parent peer answers its active child; every other peer null.
    virtual qzWindow* GetActiveChild();

    // Makes the native window (with a template name: a modeless dialog from that template).
    void Create(qzWindowPeer* parentPeer, const char* className, qzWindow* window, const char* title, int x,
                int y, int width, int height, DWORD style, const char* dialogTemplate = nullptr,
                DWORD extendedStyle = 0);
    void SetBackgroundBrush(HBRUSH brush, Bool owned);

    HWND GetHWND() const { return handle; }
    void SetHWND(HWND h) { handle = h; }
    qzWindow* GetWindow() const { return window; }
    void SetWindow(qzWindow* w) { window = w; }
    Bool IsDialog() const { return isDialog; }
    Bool UsesUserColours() const { return userColours; }

    UINT lastMessage;
    WPARAM lastFirst;
    LPARAM lastSecond;
    Bool scrollsMoveContentsX;
    Bool scrollsMoveContentsY;
    Bool virtualSize;
    int pixelsPerUnitX, pixelsPerUnitY;
    int unitsX, unitsY;
    int pageX, pageY;
    int positionX, positionY;
    float lastMouseX, lastMouseY;
    int lastMouseEventType;
    HWND handle;
    HACCEL accelerators;
    HMENU menu;
    Bool isCanvas;
    Bool isDialog;
    Bool userColours;
    HBRUSH backgroundBrush;
    COLORREF backgroundColour;
    Bool transparentBackground;
    Bool brushOwned;
    qzWindow* window;

protected:
    // Builds a mouse event of the given type at a message position, remembers it and hands it
    // to the window's event handler (child peers).
    void SendMouseEvent(int type, int x, int y, UINT keys);
    // Message position to logical event position.
    void EventPosition(int x, int y, float* ex, float* ey);
    void ShowWindowCursor();
};

// Peer of a child window: canvases, panels and the other child windows.
class qzSubWindowPeer : public qzWindowPeer
{
public:
    qzSubWindowPeer(qzWindowPeer* parentPeer, const char* className, qzWindow* window, int x, int y, int width,
                    int height, DWORD style, const char* dialogTemplate = nullptr);

    Bool OnPaint() override;
    void OnSize(int width, int height, WPARAM sizeType) override;
    // Scroll messages go to the canvas layer (qzChildScrollHook).
    void OnHScroll(WORD code, WORD position, HWND control) override;
    void OnVScroll(WORD code, WORD position, HWND control) override;
    Bool OnCommand(WORD id, WORD notificationCode, HWND control) override;
    void OnLButtonDown(int x, int y, UINT keys) override;
    void OnLButtonUp(int x, int y, UINT keys) override;
    void OnLButtonDClick(int x, int y, UINT keys) override;
    void OnMButtonDown(int x, int y, UINT keys) override;
    void OnMButtonUp(int x, int y, UINT keys) override;
    void OnMButtonDClick(int x, int y, UINT keys) override;
    void OnRButtonDown(int x, int y, UINT keys) override;
    void OnRButtonUp(int x, int y, UINT keys) override;
    void OnRButtonDClick(int x, int y, UINT keys) override;
    void OnMouseMove(int x, int y, UINT keys) override;
    void OnMouseEnter(int x, int y, UINT keys) override;
    void OnMouseLeave(int x, int y, UINT keys) override;
    void OnChar(WPARAM key, LPARAM keyData, Bool isCharacter) override;

    Bool mouseInside;

protected:
    qzSubWindowPeer();
    void Press(int button, int x, int y, UINT keys);
    void DoubleClick(int button, int x, int y, UINT keys);
};

class qzCanvasPeer : public qzSubWindowPeer
{
public:
    qzCanvasPeer(qzWindowPeer* parentPeer, const char* className, qzWindow* window, int x, int y, int width,
                 int height, DWORD style);
    Bool OnEraseBkgnd(HDC dc) override;
};

// The window handle table: native handle to peer.
qzWindowPeer* qzFindPeer(HWND handle);
void qzAddPeer(HWND handle, qzWindowPeer* peer);
extern qzList* qzWindowHandleTable;
// The peer whose native window is being made; non-null only inside qzWindowPeer::Create.
extern qzWindowPeer* qzPeerBeingCreated;

LRESULT CALLBACK qzWndProc(HWND handle, UINT message, WPARAM first, LPARAM second);
INT_PTR CALLBACK qzDlgProc(HWND handle, UINT message, WPARAM first, LPARAM second);
void qzResetClassBackground(HWND handle);
// Moves a child window to x, y (in its parent's client area) at width by height and redraws it,
// unless it stands there already: a frame lays out its bars and client again on every size
// message, the first showing's among them, and a move to the same place still costs the
// window manager its position and redraw bookkeeping.
void qzPlaceChild(HWND child, int x, int y, int width, int height);

// The canvas device context's mapping of message positions (set by the device-context layer):
// device to logical coordinates for a canvas window; null leaves positions unmapped.
extern Bool (*qzCanvasDeviceToLogicalHook)(qzWindow* canvas, float* x, float* y);
// The canvas's erase: the window extents stored in its device context (null: 1000 by 1000).
extern Bool (*qzCanvasWindowExtentsHook)(qzWindow* canvas, int* x, int* y);
// While a popup menu is tracked, its command goes to the menu (menus layer): the hook clears the
// pending menu and answers its ControlCommand, or answers -1 when no menu is pending.
extern int (*qzPopupMenuCommandHook)(WORD notificationCode, WORD id);
// The small-caption window procedure of tool frames (frames layer).
extern LRESULT (*qzTinyCaptionProcHook)(qzWindowPeer* peer, UINT message, WPARAM first, LPARAM second);
// Scroll messages of the child peers (canvas layer); null: ignored.
extern void (*qzChildScrollHook)(qzWindowPeer* peer, int orientation, WORD code, WORD position, HWND control);

#endif

// The peers of MDI frames. A frame made with qzMDI_PARENT gets a qzMDIFramePeer: a top-level
// window whose client area is the system's MDI client window. A frame made with qzMDI_CHILD gets
// a qzMDIChildPeer and lives in its parent frame's MDI client. The parent shows the Window menu
// (the first popup of the "qzDefaultMenu" resource) and displays the active child's menu bar
// while that child is active; commands and menu selections reach the active child.
#ifndef MORVA_WINDOWS_QZMDIFRAME_H
#define MORVA_WINDOWS_QZMDIFRAME_H

#include "windows/qzFrame.h"

// The Window menu's commands.
#define qzMDI_TILE_ID 4001
#define qzMDI_CASCADE_ID 4002
#define qzMDI_ARRANGE_ICONS_ID 4003
#define qzMDI_NEXT_ID 4004
// Ids the MDI client gives the entries of its child windows.
#define qzMDI_FIRST_CHILD_ID 4100
#define qzMDI_LAST_CHILD_ID 4600

class qzMDIChildPeer;

class qzMDIFramePeer : public qzFramePeer
{
public:
    qzMDIFramePeer(qzFrame* frame, const char* title, int x, int y, int width, int height, long style);
    // Destroys the default menu.
    ~qzMDIFramePeer() override;

    void OnCreate(CREATESTRUCT* record) override;
    void OnSize(int width, int height, WPARAM sizeType) override;
    Bool OnCommand(WORD id, WORD notificationCode, HWND control) override;
    Bool OnEraseBkgnd(HDC dc) override;
    void OnMenuSelect(WORD item, WORD flags, HMENU menu) override;
    Bool OnDestroy() override;
    LRESULT DefWindowProc(UINT message, WPARAM first, LPARAM second) override;
    Bool PreTranslate(MSG* message) override;
    qzWindow* GetActiveChild() override;

    HWND GetClientWindow() const { return clientWindow; }
    // The Window menu every MDI frame shows.
    HMENU GetWindowMenu() const { return defaultMenu ? GetSubMenu(defaultMenu, 0) : nullptr; }

    HWND clientWindow;
    qzMDIChildPeer* activeChild;
    HMENU defaultMenu;
    Bool parentMenuShowing;
};

class qzMDIChildPeer : public qzFramePeer
{
public:
    qzMDIChildPeer(qzMDIFramePeer* parentPeer, qzFrame* frame, const char* title, int x, int y, int width,
                   int height, long style);
    ~qzMDIChildPeer() override;

    void OnSize(int width, int height, WPARAM sizeType) override;
    Bool OnCommand(WORD id, WORD notificationCode, HWND control) override;
    Bool OnClose() override;
    LRESULT OnMDIActivate(Bool activate, HWND activated, HWND deactivated) override;
    LRESULT DefWindowProc(UINT message, WPARAM first, LPARAM second) override;
    Bool PreTranslate(MSG* message) override;
    void DestroyWindow() override;

    Bool IsActive() const { return active; }

    Bool active;
    qzMDIFramePeer* parentPeer;
};

// Puts the Window menu into a frame's native menu bar before "&Help" (or "Help"), or at the end.
void qzInsertWindowMenu(HMENU menuBar, HMENU windowMenu);
// Takes the Window menu out of a native menu bar again without destroying it.
void qzRemoveWindowMenu(HMENU menuBar);
// The native style of an MDI frame from the library's frame style.
DWORD qzMDINativeStyle(long style);

#endif

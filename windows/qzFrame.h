// Frames: top-level windows with a menu bar, a status line of up to five fields, an icon for the
// minimised state, an accelerator table and a tool bar.
//
// qzFrameBase is the portable layer (menu-selection help, sizing the single child, activation,
// centring, command routing through the command hooks to OnMenuCommand, the tool-bar slot);
// qzFrame the Win32 layer (creation through one of three peers, geometry, title, icon, status
// line, accelerators, menu bar, and the destruction rules, among them the end of the program when
// the application's top frame goes). The style picks the kind: single-document frames get a
// qzFramePeer; MDI parent and child frames the peers of qzMDIFrame.h.
#ifndef MORVA_WINDOWS_QZFRAME_H
#define MORVA_WINDOWS_QZFRAME_H

#include "windows/qzWindow.h"
#include "windows/qzWindowPeer.h"

#include <windows.h>

class qzMenuBar;
class qzIcon;
class qzStatusLinePeer;

// Frame style flags (qzMDI_CHILD, qzMDI_PARENT, the small-caption flags, qzTHICK_FRAME and
// qzCAPTION come with the window).
#define qzSDI 0
#define qzRESIZE_BORDER 0x40
#define qzMAXIMIZE_BOX 0x200
#define qzRESIZE_BOX 0x200
#define qzMINIMIZE_BOX 0x400
#define qzSYSTEM_MENU 0x800
#define qzMAXIMIZE 0x2000
#define qzICONIZE 0x4000
#define qzMINIMIZE 0x4000
#define qzSTAY_ON_TOP 0x8000
#define qzDEFAULT_FRAME 0x20001E40

// The native style bits that ask for a small caption (see qzTinyCaption.h).
#define qzIBS_VERTCAPTION 0x8000
#define qzIBS_HORZCAPTION 0x4000

// The most status fields a frame holds.
#define qzMAX_STATUS_FIELDS 5

class qzFrameBase : public qzWindow
{
public:
    qzFrameBase();
    // Leaves the top-level list.
    ~qzFrameBase() override;

    // Help text of the highlighted menu item in the first status field; -1 (the menu closed)
    // clears it.
    void OnMenuSelect(int id) override;
    // Fits the single panel, text window or canvas to the client area.
    void OnSize(int width, int height) override;
    // Focus to the first child that takes keyboard input: a panel, canvas or text window, never
    // a toolbar, a static item or a dialog box.
    void OnActivate(Bool active) override;
    void Centre(int direction) override;

    virtual void SetMenuBar(qzMenuBar* bar) = 0;
    virtual qzMenuBar* GetMenuBar() const { return menuBar; }
    virtual void SetIcon(qzIcon* icon) = 0;
    virtual void CreateStatusLine(int number = 1, const char* name = "status_line") = 0;
    virtual void SetStatusText(const char* text, int field = 0) = 0;
    virtual Bool StatusLineExists() { return statusLineExists; }
    virtual void SetStatusWidths(int n, const int* widths) = 0;
    virtual Bool HasStatusWidths() { return statusWidthsSet; }
    virtual void Iconize(Bool iconize) = 0;
    virtual Bool Iconized() = 0;
    virtual void Maximize(Bool maximize) = 0;
    virtual void LoadAccelerators(const char* name) = 0;
    virtual void Command(int id);
    // Pre-command hooks, the check-mark toggle, OnMenuCommand, post-command hooks.
    virtual void ProcessCommand(int id);
    virtual void SetToolBar(qzWindow* toolBar) { this->toolBar = toolBar; }
    virtual qzWindow* GetToolBar() const { return toolBar; }

    Bool IsMDIParent() const { return (windowStyle & 0x18) == qzMDI_PARENT; }
    Bool IsMDIChild() const { return (windowStyle & 0x18) == qzMDI_CHILD; }
    int GetStatusFieldCount() const { return statusFieldCount; }
    const int* GetStatusWidths() const { return statusWidths; }

    qzMenuBar* menuBar;
    qzIcon* icon;
    Bool statusLineExists;
    Bool statusWidthsSet;
    int* statusWidths;
    int statusFieldCount;
    qzWindow* toolBar;
};

class qzFrame : public qzFrameBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFrame)
public:
    qzFrame();
    qzFrame(qzFrame* parent, const char* title, int x = -1, int y = -1, int width = -1, int height = -1,
            long style = qzDEFAULT_FRAME, const char* name = "frame");
    ~qzFrame() override;

    Bool Create(qzFrame* parent, const char* title, int x = -1, int y = -1, int width = -1, int height = -1,
                long style = qzDEFAULT_FRAME, const char* name = "frame");

    void GetPosition(int* x, int* y) override;
    void GetClientSize(int* width, int* height) override;
    using qzWindowBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    Bool Show(Bool show) override;
    // Leaving, remembers the control that has the focus; coming back, gives the focus back to it
    // (a dialog in between takes nothing from the typing), else to the first child that takes
    // keyboard input, a panel's first control that takes the focus.
    void OnActivate(Bool active) override;
    void SetTitle(const char* title) override;
    // The window text in the library's shared text buffer.
    char* GetTitle() override;
    void Fit() override;

    void SetMenuBar(qzMenuBar* bar) override;
    void SetIcon(qzIcon* icon) override;
    // 0 fields make no status line; more than five are cut to five.
    void CreateStatusLine(int number = 1, const char* name = "status_line") override;
    void SetStatusText(const char* text, int field = 0) override;
    void SetStatusWidths(int n, const int* widths) override;
    void Iconize(Bool iconize) override;
    Bool Iconized() override;
    void Maximize(Bool maximize) override;
    void LoadAccelerators(const char* name) override;

    // Places the status fields along the bottom of the client area.
    void LayoutStatusLine();
    // Where the fields of a status line this high stand in the client area: their left edges
    // and widths, and the line's top.
    void PlaceStatusFields(int statusHeight, int* xs, int* widths, int* top);
    // Height of the status line in pixels, 0 without one.
    int GetStatusHeight() const;
    qzStatusLinePeer* GetStatusWindow(int field) const;
    // The window of the active MDI child (MDI parent frames), else null.
    qzWindow* GetActiveChild();

    qzStatusLinePeer* statusWindows[qzMAX_STATUS_FIELDS];
    Bool iconized;
    HWND focusToRestore;
};

// Peer of a single-document frame (and the base of the MDI peers).
class qzFramePeer : public qzWindowPeer
{
public:
    qzFramePeer(qzWindowPeer* parentPeer, qzFrame* frame, const char* title, int x, int y, int width, int height,
                long style);

    Bool OnPaint() override;
    HICON OnQueryDragIcon() override;
    void OnSize(int width, int height, WPARAM sizeType) override;
    Bool OnCommand(WORD id, WORD notificationCode, HWND control) override;
    void OnMenuSelect(WORD item, WORD flags, HMENU menu) override;
    Bool OnClose() override;
    Bool PreTranslate(MSG* message) override;

    qzFrame* GetFrame() const { return (qzFrame*)window; }
    void SetIcon(HICON h) { icon = h; }

    Bool iconic;
    HICON icon;
    HICON defaultIcon;

protected:
    qzFramePeer();
    // Keeps the iconic flag from a size message's type; TRUE while not iconic.
    Bool FollowSizeType(WPARAM sizeType);
    // A command of a control that the control table knows goes to the control: TRUE, with its answer.
    Bool ControlCommandOf(HWND control, WORD id, WORD notificationCode, Bool* answer);
    // The icon of the frame kind (qzFrameIconKind): the program's own (qzSTD_...) when it has one,
    // else the library's.
    void ChooseDefaultIcon(int ownKind, int libraryKind);
};

// One field of a frame's status line: a child window that paints a sunk box with its text.
class qzStatusLinePeer : public qzWindowPeer
{
public:
    // Made shown, at its place in the frame.
    qzStatusLinePeer(qzWindowPeer* framePeer, int x, int y, int width, int height);
    ~qzStatusLinePeer() override;

    Bool OnPaint() override;
    // Replaces the text and draws it at once.
    void SetText(const char* text);
    const char* GetText() const { return text; }
    int GetHeight() const { return height; }

    char* text;
    int height;
    HBRUSH fillBrush;

private:
    void PaintText(HDC dc, int width, int height);
};

// The 3-D face brush the status fields fill with.
HBRUSH qzStatusFaceBrush();

#endif

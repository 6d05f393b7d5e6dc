// The base window class: tree links, event handler, style, font, cursor, name, caret request,
// size limits and device-context bookkeeping, in a portable layer (qzWindowBase) and the Win32
// layer (qzWindow).
//
// The native window belongs to the window's message peer (window kinds 1 and 4) or, for
// controls, to the window itself (kind 2). Every native operation does nothing (or answers 0)
// while there is no native window.
#ifndef MORVA_WINDOWS_QZWINDOW_H
#define MORVA_WINDOWS_QZWINDOW_H

#include "foundation/qzEvent.h"
#include "foundation/qzList.h"
#include "windows/qzEvtHandler.h"

// windows.h maps these to their A forms; they are member names here.
#undef GetCharWidth

class qzFont;
class qzCursor;
class qzColourMap;
class qzMenu;
class qzWindowPeer;
class qzLayoutConstraints;
class qzSizer;
class qzRectangle;

// Style bits shared by the window classes.
#define qzMDI_CHILD 0x8
#define qzMDI_PARENT 0x10
#define qzTINY_CAPTION_VERT 0x80
#define qzTINY_CAPTION_HORIZ 0x100
#define qzTHICK_FRAME 0x1000
#define qzUSER_COLOURS 0x800000
#define qzBORDER 0x2000000
#define qzCAPTION 0x20000000
#define qzHSCROLL 0x40000000
#define qzVSCROLL 0x80000000
// Read-only text, of panel text items and of text windows alike.
#define qzREADONLY 0x10000000

// Orientation codes: qzHORIZONTAL and qzVERTICAL come with the scroll events.
#define qzBOTH 3

// Window kinds: who owns the native window.
enum {
    qzWINDOW_KIND_NONE = 0,     // no native window of its own
    qzWINDOW_KIND_PEER = 1,     // the peer's (canvases, panels, dialog boxes, SDI and MDI parent frames)
    qzWINDOW_KIND_OWN = 2,      // the window's own (controls)
    qzWINDOW_KIND_MENU = 3,     // native menus, no native window
    qzWINDOW_KIND_MDI_CHILD = 4 // the peer's, an MDI child frame
};

// The callback of controls: (item, command event).
typedef void (*qzFunction)(qzWindow& item, qzCommandEvent& event);

class qzWindowBase : public qzEvtHandler
{
public:
    qzWindowBase();
    ~qzWindowBase() override;

    // Portable defaults; the Win32 layer implements what is pure here.
    virtual void SetCallback(qzFunction function);
    virtual void GetSize(int* width, int* height) = 0;
    virtual void GetPosition(int* x, int* y) = 0;
    virtual void GetClientSize(int* width, int* height) = 0;
    virtual void SetSize(int width, int height);
    virtual void SetSize(int x, int y, int width, int height, int flags) = 0;
    virtual void Move(int x, int y);
    virtual void SetClientSize(int width, int height) = 0;
    virtual void ClientToScreen(int* x, int* y) = 0;
    virtual void ScreenToClient(int* x, int* y) = 0;
    virtual void Enable(Bool enable) = 0;
    virtual void SetFocus() = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual void DragAcceptFiles(Bool accept) = 0;
    virtual int MakeModal(Bool modal);
    virtual qzWindowPeer* GetWindowPeer() const { return peer; }
    virtual qzWindow* GetParent() const { return parent; }
    virtual void SetParent(qzWindow* window) { parent = window; }
    virtual qzWindow* GetGrandParent() const;
    virtual qzList* GetChildren() const { return children; }
    virtual Bool Show(Bool show) = 0;
    virtual Bool IsShown() = 0;
    virtual void SetShown(Bool flag) { shown = flag; }
    virtual qzCursor* SetCursor(qzCursor* cursor) = 0;
    virtual void SetColourMap(qzColourMap* colourMap) = 0;
    virtual float GetCharWidth() = 0;
    virtual float GetCharHeight() = 0;
    virtual void GetTextExtent(const char* text, float* width, float* height, float* descent = nullptr,
                               float* externalLeading = nullptr, qzFont* font = nullptr, Bool use16 = FALSE);
    virtual void SetFont(qzFont* newFont) { font = newFont; }
    virtual qzFont* GetFont() const { return font; }
    virtual void SetTitle(const char* title);
    virtual char* GetTitle();
    virtual char* GetLabel();
    virtual char* GetName() const { return name; }
    virtual void SetName(const char* newName);
    virtual void Fit();
    virtual void Centre(int direction);
    virtual void SetWindowStyle(long style) { windowStyle = style; }
    virtual void SetWindowFlag(long flag) { windowFlag = flag; }
    // Calls the window's own OnPaint, not its event handler's.
    virtual void Paint();
    virtual Bool PopupMenu(qzMenu* menu, float x, float y) = 0;
    virtual void SetScrollPos(int orientation, int position);
    virtual void SetScrollRange(int orientation, int range);
    virtual int GetScrollPos(int orientation);
    virtual int GetScrollRange(int orientation);
    virtual void CreateCaret(void* bitmap);
    virtual void CreateCaret(int width, int height);
    virtual void DestroyCaret();
    virtual void ShowCaret(Bool show);
    virtual void SetCaretPos(int x, int y);
    virtual void GetCaretPos(int* x, int* y);
    virtual void AddChild(qzWindow* child);
    virtual void RemoveChild(qzWindow* child);
    // Deletes every child; each child's destructor takes itself off the list.
    virtual void DestroyChildren();
    virtual void SetEditMode(Bool flag) { editMode = flag; }
    virtual Bool GetEditMode() const { return editMode; }
    virtual void SetEventHandler(qzEvtHandler* handler) { eventHandler = handler; }
    virtual qzEvtHandler* GetEventHandler() const { return eventHandler; }
    // Frames and dialog boxes only: hides the window and deletes it at the next idle time.
    virtual Bool Close(Bool force = FALSE);
    virtual void SetAutoLayout(Bool flag) { autoLayout = flag; }
    virtual Bool GetAutoLayout() const { return autoLayout; }
    // Stores the window's top sizer and makes this window the sizer's parent.
    virtual void SetSizer(qzSizer* newSizer);
    virtual qzSizer* GetSizer() const { return sizer; }
    virtual qzWindow* GetSizerParent() const { return sizerParent; }
    virtual void SetSizerParent(qzWindow* window) { sizerParent = window; }

    // Handler overrides of a window.
    void OnMenuSelect(int id) override;
    // Passes the command on to the parent's event handler.
    void OnCommand(qzWindow* window, qzCommandEvent* event) override;
    void OnSize(int width, int height) override;

    // The handler chain: the pushed handler becomes the event handler and is linked in front of
    // the current one, so it sees events first and can pass them on through GetNextHandler().
    void PushEventHandler(qzEvtHandler* handler);
    // Takes the front handler off again and answers it (null when the window is its own handler).
    qzEvtHandler* PopEventHandler();

    long GetWindowStyle() const { return windowStyle; }
    long GetWindowFlag() const { return windowFlag; }
    Bool GetShown() const { return shown; }
    Bool GetDoubleClickAllowed() const { return doubleClickAllowed; }
    void SetDoubleClickAllowed(Bool flag) { doubleClickAllowed = flag; }
    qzCursor* GetCursor() const { return cursor; }
    Bool IsMouseCaptured() const { return mouseCaptured; }
    qzFunction GetCallback() const { return callback; }
    qzLayoutConstraints* GetConstraints() const { return constraints; }
    // Replaces the window's constraint set (the old one is unset and deleted; the window owns the
    // new one) and registers this window with every window the set names, so that deleting one
    // of them turns the constraints on it into AsIs ones.
    void SetConstraints(qzLayoutConstraints* set);
    qzList* GetConstraintsInvolvedIn() const { return constraintsInvolvedIn; }

    // Edit mode of panels (Part of the panel layer).
    Bool editMode;
    long windowStyle;
    qzEvtHandler* eventHandler;
    qzFont* font;
    qzList* children;
    qzWindow* parent;
    Bool shown;
    Bool doubleClickAllowed;
    qzCursor* cursor;
    qzLayoutConstraints* constraints;
    qzList* constraintsInvolvedIn;
    qzSizer* sizer;
    qzWindow* sizerParent;
    Bool autoLayout;
    long windowFlag;
    Bool mouseCaptured;
    qzWindowPeer* peer;
    char* name;
    qzFunction callback;
};

class qzWindow : public qzWindowBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzWindow)
public:
    qzWindow();
    ~qzWindow() override;

    void GetSize(int* width, int* height) override;
    void GetPosition(int* x, int* y) override;
    void GetClientSize(int* width, int* height) override;
    using qzWindowBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    void SetClientSize(int width, int height) override;
    void ClientToScreen(int* x, int* y) override;
    void ScreenToClient(int* x, int* y) override;
    void Enable(Bool enable) override;
    void SetFocus() override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    void DragAcceptFiles(Bool accept) override;
    Bool Show(Bool show) override;
    Bool IsShown() override;
    qzCursor* SetCursor(qzCursor* newCursor) override;
    void SetColourMap(qzColourMap* colourMap) override;
    float GetCharWidth() override;
    float GetCharHeight() override;
    void GetTextExtent(const char* text, float* width, float* height, float* descent = nullptr,
                       float* externalLeading = nullptr, qzFont* font = nullptr, Bool use16 = FALSE) override;
    Bool PopupMenu(qzMenu* menu, float x, float y) override;
    void CreateCaret(void* bitmap) override;
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void ShowCaret(Bool show) override;
    void SetCaretPos(int x, int y) override;
    void GetCaretPos(int* x, int* y) override;
    void OnSize(int width, int height) override;
    void OnScroll(qzCommandEvent* event) override;

    // Controls override these two; the window core routes command and notify messages to them.
    virtual Bool ControlCommand(int notificationCode, int id);
    virtual Bool ControlNotify(WPARAM first, LPARAM second);
    // Search the children (panels recursively) for a control.
    virtual qzWindow* FindItem(long id);
    virtual qzWindow* FindItemByHWND(HWND handle);
    virtual qzWindow* FindItemByLabelHWND(HWND handle);
    virtual void ResetDC(HDC dc);
    virtual HWND GetHWND() const;
    virtual HDC GetHDC();
    virtual void ReleaseHDC();

    // What the window core asks of a control (the controls layer overrides these in its item
    // class; a plain window is no control and answers the defaults).
    // Whether the id is the control's window id or one of its further ids.
    virtual Bool ItemHasId(long id);
    // Whether the native handle is one of the control's own windows (radio boxes: their buttons).
    virtual Bool ItemOwnsHWND(HWND handle);
    // The control's label window, 0 when it has none.
    virtual HWND ItemLabelHWND();
    // Whether the native handle is a label or auxiliary window of the control.
    virtual Bool ItemHasLabelHWND(HWND handle);
    // The native brush the control paints its background with, or 0.
    virtual HBRUSH ItemBackgroundBrush();
    // The control's background, label and button colours.
    virtual void ItemColours(COLORREF* background, COLORREF* label, COLORREF* button);
    virtual LRESULT ItemDrawItem(DRAWITEMSTRUCT* record);
    virtual LRESULT ItemMeasureItem(MEASUREITEMSTRUCT* record);
    // Panels keep the paint record while they paint.
    virtual void SetPaintRecord(PAINTSTRUCT* record);

    // Invalidates the rectangle, or the whole client area for null.
    void Refresh(Bool erase = TRUE, const qzRectangle* rectangle = nullptr);
    void SetSizeHints(int minW = -1, int minH = -1, int maxW = -1, int maxH = -1);
    void GetSizeHints(int* minW, int* minH, int* maxW, int* maxH) const;

    int GetWindowKind() const { return windowKind; }
    void SetWindowKind(int kind) { windowKind = kind; }
    long GetId() const { return windowId; }
    void SetId(long id) { windowId = id; }
    Bool IsEnabled() const { return enabled; }
    void SetOwnHWND(HWND handle) { handle_ = handle; }
    void SetWindowPeer(qzWindowPeer* newPeer) { peer = newPeer; }
    Bool CaretRequested() const { return caretRequested; }
    Bool CaretShown() const { return caretShown; }
    void GetCaretSize(int* width, int* height) const;
    HDC GetPaintDC() const { return paintDC; }
    void SetPaintDC(HDC dc) { paintDC = dc; }
    void SetUpdateRect(const RECT& r) { updateRect = r; }
    const RECT& GetUpdateRect() const { return updateRect; }
    HRGN GetUpdateRegion() const { return updateRegion; }
    void SetUpdateRegion(HRGN region) { updateRegion = region; }
    int GetHDCCount() const { return hdcCount; }

protected:
    // The window's outer corner in the client coordinates of reference (screen coordinates
    // without one): windows, frames and dialog boxes differ only in what they are placed in.
    void GetPositionIn(HWND reference, int* x, int* y);

    Bool inOnSize;
    HWND handle_;
    int windowKind;
    long windowId;
    intptr_t dcWord;
    Bool enabled;
    int minWidth, minHeight, maxWidth, maxHeight;
    RECT updateRect;
    HRGN updateRegion;
    int caretWidth, caretHeight;
    Bool caretRequested;
    Bool caretShown;
    HDC paintDC;
    HDC windowDC;
    int hdcCount;
};

// Average character width and line height of a native window's device context with the font
// selected (null: the context's own font).
void qzGetCharSize(HWND handle, int* width, int* height, qzFont* font);

// Walks the rectangles of a window's update region, or its single update rectangle.
class qzUpdateIterator
{
public:
    explicit qzUpdateIterator(qzWindow* window);
    ~qzUpdateIterator();
    qzUpdateIterator(const qzUpdateIterator&) = delete;
    qzUpdateIterator& operator=(const qzUpdateIterator&) = delete;

    Bool More() const { return index < count; }
    void Next() { index++; }
    int GetX() const;
    int GetY() const;
    int GetW() const;
    int GetH() const;

private:
    const RECT& Current() const;
    RGNDATA* data;
    RECT single;
    int count;
    int index;
};

// Called from every window's destructor, before its children go: the script layer drops the
// window's entry, which it may have made for a window no script created. Null: nothing.
extern void (*qzWindowGoneHook)(qzWindow* window);

// Kind-of tests against classes by name, for the classes of later layers and files that the
// window core must recognise without depending on them (frames, panels, controls).
Bool qzIsKindOfClass(const qzObject* object, const char* className);

#endif

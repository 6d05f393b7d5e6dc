// Panel items: what every control on a panel shares.
//
// qzItemBase is the portable layer: colours, fonts, label position, the default routing of an
// item's events to its panel, and the edit-mode operations with which items on a panel in edit
// mode are selected, moved and resized. qzItem is the Win32 layer: the native control window and
// its optional "STATIC" label window, control ids, the subclassed control procedure, fonts and
// colours applied to the native windows. Each concrete item derives from a portable base of its
// own (controls/qzItemBases.h), which derives from qzItem.
#ifndef MORVA_CONTROLS_QZITEM_H
#define MORVA_CONTROLS_QZITEM_H

#include "foundation/qzEvent.h"
#include "foundation/qzList.h"
#include "graphics/qzColour.h"
#include "windows/qzPanel.h"
#include "windows/qzWindow.h"

#include <windows.h>

class qzBitmap;
class qzDC;
class qzFont;

// Item style bits (the same values the resource files and scripts use).
#define qzSINGLE 0
#define qzMULTIPLE 1
#define qzEXTENDED 2
#define qzLB_SINGLE 0
#define qzLB_MULTIPLE 64
#define qzLB_EXTENDED 128
#define qzNEEDED_SB 0
#define qzALWAYS_SB 8
#define qzLB_NEEDED_SB 0
#define qzLB_ALWAYS_SB 8
#define qzLB_SORT 16
#define qzCB_SIMPLE 4
#define qzCB_DROPDOWN 0
#define qzCB_SORT 8
#define qzGA_PROGRESSBAR 4
#define qzPASSWORD 8
#define qzPROCESS_ENTER 4
#define qzTE_PASSWORD 8
#define qzTE_READONLY 0x10000000
#define qzTE_PROCESS_ENTER 4
#define qzRB_GROUP 4
#define qzFIXED_LENGTH 0x400
#define qzALIGN_LEFT 0
#define qzALIGN_CENTER 256
#define qzALIGN_CENTRE 256
#define qzALIGN_RIGHT 512
#define qzEDITABLE 0
#define qzFLAT 0x200000
#define qzCOLOURED 0x800

// The pointer's offset inside the item at the start of an edit-mode move.
struct qzItemOffset {
    int x, y;
};
extern qzItemOffset qzItemDragOffset;

class qzItemBase : public qzWindow
{
public:
    qzItemBase();
    // Clears the panel's default item when it is this item.
    ~qzItemBase() override;

    // Operations items add, in this order.
    virtual void SetLabel(const char* label) = 0;
    // The programmatic form of a command: the control shows the event's value, then the
    // command is processed. Answers the command's answer; the plain item does nothing.
    virtual int Command(qzCommandEvent& event);
    // Pre-hooks, callback (or the handler's OnCommand), post-hooks; the plain item does nothing.
    virtual int ProcessCommand(qzCommandEvent& event);
    virtual int GetLabelPosition();
    virtual void SetLabelPosition(int position);
    virtual void InitLabelPosition();
    virtual void SetBackgroundColour(const qzColour& colour) = 0;
    virtual void SetLabelColour(const qzColour& colour) = 0;
    virtual void SetButtonColour(const qzColour& colour) = 0;
    virtual void SetLabelFont(qzFont* font);
    virtual void SetButtonFont(qzFont* font);
    // Edit mode: the top-left corners of the eight handles, clockwise from the top centre.
    virtual void GetSelectionHandles(int* xs, int* ys);
    virtual void DrawSelectionHandles(qzDC* dc, Bool erase = FALSE);
    virtual void DrawBoundingBox(qzDC* dc, int x, int y, int width, int height);
    virtual void SetEditSelected(Bool selected);
    virtual Bool IsEditSelected();
    virtual Bool HitTest(int x, int y);
    // 1 to 8 for the handle under (x, y) (panel coordinates), else 0.
    virtual int SelectionHandleHitTest(int x, int y);
    virtual void OnDragBegin(int x, int y, int keys, qzDC* dc, int handle);
    virtual void OnDragContinue(Bool paint, int x, int y, int keys, qzDC* dc, int handle);
    virtual void OnDragEnd(int x, int y, int keys, qzDC* dc, int handle);

    // Events go to the panel's handler, naming the item.
    void OnSize(int width, int height) override;
    void OnMove(int x, int y) override;
    // Double clicks are dropped.
    void OnEvent(qzMouseEvent* event) override;
    void OnLeftClick(int x, int y, int keys) override;
    void OnRightClick(int x, int y, int keys) override;
    void OnSelect(Bool selected) override;
    using qzWindow::SetSize;
    void SetClientSize(int width, int height) override;
    void Centre(int direction) override;

    qzColour* GetBackgroundColour() { return &backgroundColour; }
    qzColour* GetLabelColour() { return &labelColour; }
    qzColour* GetButtonColour() { return &buttonColour; }
    qzFont* GetButtonFont() const { return buttonFont; }
    qzFont* GetLabelFont() const { return labelFont; }
    // The parent when it is a panel, else null.
    qzPanel* GetPanel() const;

    Bool editSelected;
    int handleSize;
    int handleMargin;
    qzFont* buttonFont;  // not owned; usage count held
    qzFont* labelFont;   // not owned; usage count held
    qzColour backgroundColour;
    qzColour labelColour;
    qzColour buttonColour;
    int labelPosition;

protected:
    // The new rectangle of a resize by a handle dragged to (px, py).
    void ResizedRectangle(int handle, int px, int py, int* x, int* y, int* width, int* height);
    // The XOR outline tools, or the tools of the handles.
    void SetOutlineTools(qzDC* dc);
    void SetHandleTools(qzDC* dc);
    // Bounding boxes of the other edit-selected items, shifted by (dx, dy).
    void DrawOtherOutlines(qzDC* dc, int dx, int dy);
    Bool DrawsOutlines() const;
};

class qzItem : public qzItemBase
{
    QZ_DECLARE_ABSTRACT_CLASS(qzItem)
public:
    qzItem();
    // Restores the control's procedure, resets the panel's placement, releases the fonts,
    // destroys the label window and gives the item's control ids back.
    ~qzItem() override;

    void GetSize(int* width, int* height) override;
    void GetPosition(int* x, int* y) override;
    void SetSize(int x, int y, int width, int height, int flags) override;
    using qzItemBase::SetSize;
    void Enable(Bool enable) override;
    void SetFocus() override;
    Bool Show(Bool show) override;
    float GetCharWidth() override;
    float GetCharHeight() override;
    // The label window's text, or else the control's, in the shared text buffer.
    char* GetLabel() override;
    void SetLabel(const char* label) override;
    void SetBackgroundColour(const qzColour& colour) override;
    void SetLabelColour(const qzColour& colour) override;
    void SetButtonColour(const qzColour& colour) override;
    void SetLabelFont(qzFont* font) override;
    void SetButtonFont(qzFont* font) override;

    // Operations qzItem adds.
    virtual LRESULT OnOwnerDraw(DRAWITEMSTRUCT* record);
    virtual LRESULT OnOwnerMeasure(MEASUREITEMSTRUCT* record);
    virtual HBRUSH GetBackgroundBrush();
    virtual HWND GetLabelHWND();

    // What the window core asks of a control.
    Bool ItemHasId(long id) override;
    HWND ItemLabelHWND() override;
    HBRUSH ItemBackgroundBrush() override;
    void ItemColours(COLORREF* background, COLORREF* label, COLORREF* button) override;
    LRESULT ItemDrawItem(DRAWITEMSTRUCT* record) override;
    LRESULT ItemMeasureItem(MEASUREITEMSTRUCT* record) override;

    // Records the control in the control table and puts the item's control procedure in front
    // of the control's own.
    void SubclassControl(HWND control);
    // Further control ids that belong to the item (a radio box's buttons); given back with it.
    void AddExtraId(long id);
    qzList* GetExtraIds() const { return extraIds; }
    WNDPROC GetSavedProc() const { return savedProc; }
    Bool IsBeingDestroyed() const { return beingDestroyed; }

    Bool threeD;         // one of the owner-drawn 3-D controls
    qzList* extraIds;    // ids held as the nodes' data
    int lastMouseX, lastMouseY;
    int lastMouseEventType;
    Bool beingDestroyed;
    HWND labelHWND;
    HBRUSH backgroundBrush;  // owned
    WNDPROC savedProc;

protected:
    // Creation steps shared by the items. FALSE without a panel window; else stores the name,
    // adds the item to the panel (which becomes its parent), takes the panel's fonts as asked
    // (usage counts held), and sets the window kind and the style.
    Bool BeginCreate(qzPanel* panel, const char* name, long style, Bool takeButtonFont, Bool takeLabelFont);
    // The panel's background (with the brush when makeBrush), label and button colours.
    void TakePanelColours(qzPanel* panel, Bool makeBrush);
    // The "STATIC" label window, with its own id; with qzFIXED_LENGTH it first shows as many
    // '0' as the label has characters. Gets the label font.
    HWND CreateLabelWindow(qzPanel* panel, const char* label);
    // A control window with a new id on the panel's window, handed to the 3-D controls library
    // unless asked not to or the panel uses its own colours, stored and subclassed.
    HWND CreateControlWindow(qzPanel* panel, const char* className, const char* text, DWORD style,
                             Bool threeDLibrary = TRUE, DWORD extendedStyle = 0);
    // Items with a label window: size and position (in the parent's client coordinates) of the
    // union of the control's and the label's rectangles.
    void GetUnionSize(int* width, int* height);
    void GetUnionPosition(int* x, int* y);
    // The label window's text (at most 299 characters) in the shared text buffer; null without
    // a label window.
    char* GetLabelWindowText();
    // The label window keeps its top-left corner, becomes the text's width + 10 wide and its
    // height high (label font) and shows the text; nothing without a label window.
    void SetLabelWindowText(const char* text);
    // The extent of a text in a font, on the control's display context.
    void MeasureText(const char* text, qzFont* font, float* width, float* height);
    // The current position replaces x when it is -1 or the flags have bit 4; the same for y.
    void ResolvePosition(int* x, int* y, int flags);
    // The sizing of items whose control shows their text: a -1 width becomes, with flags bit 1,
    // the text's width + extraChars average characters of the font, else the current width; a -1
    // height, with bit 2, the text's height times heightFactor, else the current height. When a
    // size was given, the handler's OnSize gets the sizes as passed, or as computed.
    void SizeToText(int x, int y, int width, int height, int flags, qzFont* font, int extraChars,
                    float heightFactor, Bool reportComputed);
    // Items without a label window: the label font goes to the control window.
    void SetControlLabelFont(qzFont* font);
    // The last creation steps: the font to the control, the size (flags 3), showing it, the
    // panel's last item and the callback.
    void EndCreate(qzPanel* panel, qzFont* font, int x, int y, int width, int height, qzFunction callback);
    // A negative width or height becomes the bitmap's (nothing without a bitmap).
    static void DefaultToBitmapSize(qzBitmap* bitmap, int* width, int* height);
    // The 3-D controls' bitmap message: the bitmap's size bytes and handle.
    static void SendBitmap(HWND control, qzBitmap* bitmap);
    // Sends the font's native font (made when missing) to a window; nothing without one.
    static void SendFont(HWND window, qzFont* font, Bool redraw);
    // The text of a native window, read with a limit into the shared text buffer.
    static char* ReadWindowText(HWND window, int limit);
};

// The procedure put in front of every item's control window.
LRESULT CALLBACK qzSubclassedGenericControlProc(HWND window, UINT message, WPARAM first, LPARAM second);
// Edit mode: hands a mouse event in the item's coordinates to the item under the pointer, or,
// on a selected item's handle, to the panel. Answers the item that took it, null for the panel.
qzItem* qzSubclassedControlRouteMouse(qzPanel* panel, qzItem* item, qzMouseEvent* event);
// The item of a control window, or null.
qzItem* qzFindItemOfControl(HWND control);
// Replaces the rectangle by the window's screen rectangle when its left edge is negative, else
// by the union of both.
void qzUnionWindowRect(HWND window, RECT* rect);
// Runs an item's command with the standard command path: pre-hooks, callback or the handler's
// OnCommand, post-hooks.
int qzItemProcessCommand(qzItem* item, qzCommandEvent& event);

// Shared by the items that keep their label in a window of its own (list box, choice, gauge,
// multi-line text, slider), beside qzItem's GetUnionSize, GetLabelWindowText and SetLabelWindowText.
// The top-left corner of the union of the control's and the label window's rectangles, in the
// parent's client coordinates; (0, 0) when neither window exists.
void qzLabelledItemPosition(qzItem* item, int* x, int* y);
// The label font's average character width on the item's control window, and the extent of the
// label window's text (read up to the limit) in the label font.
void qzMeasureItemLabel(qzItem* item, int limit, float* charWidth, float* width, float* height);
// Places the label window at (x, y) and moves the control's rectangle out of its way. A label
// above (qzVERTICAL) is the text's size and pushes the control down, shortening it, by the text's
// height + verticalGap. A label beside is one label-font character wider than the text and pushes
// the control right, narrowing it, by the text's width + one character of the label font + one of
// gapFont. A null controlW keeps the control's width. The label's text is read up to limit
// characters. Nothing without a label window.
void qzPlaceItemLabel(qzItem* item, int x, int y, int limit, int verticalGap, qzFont* gapFont, int* controlX,
                      int* controlY, int* controlW, int* controlH);

#endif

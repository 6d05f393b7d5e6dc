/*
 * Builds and runs captioned frames, radio boxes and single radio buttons out of native child
 * windows. Each Create goes through BeginCreate, makes its windows, applies fonts, then sizes the
 * item and records it as the panel's last item. A radio box keeps parallel arrays of button
 * handles, widths and heights, where a width of -1 means the size is measured from the button's
 * text when SetSize runs. Clicks come in through ControlCommand, which updates the stored
 * selection and then sends the command event. Picture buttons use the FafaCheck class and set
 * threeD, which decides whether FAFA or BM messages carry the check state, so threeD has to be set
 * before the first check message.
 */
#include "controls/qzRadioBox.h"

#include "controls/qzFafa.h"
#include "controls/qzListBox.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzFont.h"
#include "windows/qzApp.h"
#include "windows/qzControlServices.h"
#include "windows/qzCtl3d.h"

#include <cstdio>
#include <cstring>

namespace {

// A run of '0' as long as the text, for measuring a fixed-length label.
char* Zeros(const char* text)
{
    // The caller owns the returned array and frees it with delete[]. "Ready" gives "00000", and an
    // empty text gives an empty string.
    size_t n = std::strlen(text);
    char* zeros = new char[n + 1];
    std::memset(zeros, '0', n);
    zeros[n] = 0;
    return zeros;
}

// The screen rectangle of a window added to a union that starts empty (left < 0).
void AddRect(HWND window, RECT* rect) { qzUnionWindowRect(window, rect); }

// Without a parent window the corner stays in screen coordinates; otherwise it becomes relative to
// the parent's client area.
void ClientCorner(qzWindow* parent, const RECT& rect, int* x, int* y)
{
    POINT corner = {rect.left, rect.top};
    if (parent && parent->GetHWND())
        ::ScreenToClient(parent->GetHWND(), &corner);
    *x = corner.x;
    *y = corner.y;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Group box

QZ_IMPLEMENT_DYNAMIC_CLASS(qzGroupBox, qzItem)

qzGroupBox::qzGroupBox() { windowKind = qzWINDOW_KIND_OWN; }

qzGroupBox::qzGroupBox(qzPanel* panel, const char* label, int x, int y, int width, int height, long style,
                       const char* name)
    : qzGroupBoxBase(panel, label, x, y, width, height, style, name)
{
    // While the constructor runs, the virtual calls inside Create reach this class's versions, not
    // the overrides of a class derived from it. The result of Create is dropped, so a caller can
    // tell a failure only by the missing window.
    Create(panel, label, x, y, width, height, style, name);
}

Bool qzGroupBox::Create(qzPanel* panel, const char* label, int x, int y, int width, int height, long style,
                        const char* itemName)
{
    if (!BeginCreate(panel, itemName, style, TRUE, TRUE))
        return FALSE;
    // The panel is used only after BeginCreate has succeeded.
    TakePanelColours(panel, TRUE);
    panel->GetValidPosition(&x, &y);
    HWND box = CreateControlWindow(panel, "BUTTON", label ? label : "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX);
    if (!box)
        return FALSE;
    SendFont(box, buttonFont, FALSE);
    // With flags 3, SetSize takes open sizes from the caption instead of keeping the present size
    // of the new window.
    SetSize(x, y, width, height, 3);
    ShowWindow(box, SW_SHOW);
    panel->SetLastItem(this);
    return TRUE;
}

// Sizes the frame. If both sizes are -1 the current size is kept, unless flags is 3. Any size
// still negative is computed from the caption: with a character width of 8 and a caption 50 wide
// and 16 high, the frame becomes 3 * 8 + 50 = 74 wide and 1.5 * 16 = 24 high.
void qzGroupBox::SetSize(int x, int y, int width, int height, int flags)
{
    HWND box = GetHWND();
    ResolvePosition(&x, &y, flags);
    if (width == -1 && height == -1 && flags != 3)
        GetSize(&width, &height);
    int cw = 0, ch = 0;
    qzGetCharSize(box, &cw, &ch, buttonFont);
    float tw = 0, th = 0;
    GetTextExtent(ReadWindowText(box, 300), &tw, &th, nullptr, nullptr, buttonFont);
    if (width < 0)
        width = (int)(3 * cw + tw);
    if (height < 0)
        height = (int)(1.5 * th);
    if (box)
        MoveWindow(box, x, y, width, height, TRUE);
    // The handler gets the resolved sizes, not the -1 the caller may have passed.
    GetEventHandler()->OnSize(width, height);
}

char* qzGroupBox::GetLabel() { return GetHWND() ? ReadWindowText(GetHWND(), 300) : nullptr; }

// A null label clears the caption here, whereas the radio box's SetLabel ignores null.
void qzGroupBox::SetLabel(const char* label)
{
    if (HWND box = GetHWND())
        SetWindowTextA(box, label ? label : "");
}

// ---------------------------------------------------------------------------------------------
// Radio box

QZ_IMPLEMENT_DYNAMIC_CLASS(qzRadioBox, qzItem)

void qzRadioBoxGrid(int count, int majorDimension, Bool vertical, int* columns, int* rows)
{
    // A major dimension of zero or less counts as 1, which also keeps the division below from
    // dividing by zero.
    int m = majorDimension > 0 ? majorDimension : 1;
    // Rounds up so that a partly filled last line still gets its place. Five buttons with a major
    // dimension of 2 give (5 + 1) / 2 = 3, so 2 columns by 3 rows, or 3 columns by 2 rows when
    // vertical.
    int minor = (count + m - 1) / m;
    *columns = vertical ? minor : m;
    *rows = vertical ? m : minor;
}

// The null arrays matter even for a box on which Create is not called: the destructor and most
// methods test buttons before they index it.
qzRadioBox::qzRadioBox()
    : frame(nullptr), buttons(nullptr), buttonWidths(nullptr), buttonHeights(nullptr), effectiveMajorDim(0)
{
    windowKind = qzWINDOW_KIND_OWN;
}

qzRadioBox::qzRadioBox(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                       int n, char* choices[], int majorDimension, long style, const char* name)
    : qzRadioBoxBase(panel, callback, label, x, y, width, height, n, choices, majorDimension, style, name),
      frame(nullptr), buttons(nullptr), buttonWidths(nullptr), buttonHeights(nullptr), effectiveMajorDim(0)
{
    // The members are null before this call because Create can return early, and the destructor
    // must then find nothing to destroy or free.
    Create(panel, callback, label, x, y, width, height, n, choices, majorDimension, style, name);
}

qzRadioBox::qzRadioBox(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                       int n, qzBitmap** choices, int majorDimension, long style, const char* name)
    : qzRadioBoxBase(panel, callback, label, x, y, width, height, n, choices, majorDimension, style, name),
      frame(nullptr), buttons(nullptr), buttonWidths(nullptr), buttonHeights(nullptr), effectiveMajorDim(0)
{
    Create(panel, callback, label, x, y, width, height, n, choices, majorDimension, style, name);
}

// The buttons are children of the panel, not of the frame, so destroying the frame would not take
// them along. They are destroyed here while the array of handles still exists.
qzRadioBox::~qzRadioBox()
{
    beingDestroyed = TRUE;
    for (int i = 0; i < noItems && buttons; i++)
        if (buttons[i])
            DestroyWindow(buttons[i]);
    delete[] buttons;
    delete[] buttonWidths;
    delete[] buttonHeights;
    buttons = nullptr;
    buttonWidths = buttonHeights = nullptr;
    noItems = 0;
    // The frame is the control window; the window destructor destroys it.
    frame = nullptr;
}

// The arrays are allocated and filled before any button exists, so a button that fails to be made
// leaves a null handle and a size of -1. The return value does not report a missing frame: the box
// is then built without one, and the code that uses frame has to allow for null.
Bool qzRadioBox::BeginRadioBox(qzPanel* panel, const char* label, int n, int majorDimension, long style,
                               const char* itemName, Bool threeDLibrary)
{
    if (!BeginCreate(panel, itemName, style, TRUE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    InitLabelPosition();
    majorDim = majorDimension;
    // Without a major dimension all the buttons share one line: a single row, or a single column
    // with qzVERTICAL. SetSize works with this value, while majorDim keeps what the caller asked
    // for.
    effectiveMajorDim = majorDimension > 0 ? majorDimension : n;
    // No button is checked yet, so the first SetSelection has none to clear.
    selected = -1;
    if (n < 0)
        n = 0;
    // At least one element is allocated, so buttons is non-null even for an empty box.
    buttons = new HWND[n > 0 ? n : 1];
    buttonWidths = new int[n > 0 ? n : 1];
    buttonHeights = new int[n > 0 ? n : 1];
    for (int i = 0; i < n; i++) {
        buttons[i] = nullptr;
        buttonWidths[i] = buttonHeights[i] = -1;
    }
    char* zeros = label && (style & qzFIXED_LENGTH) ? Zeros(label) : nullptr;
    frame = CreateControlWindow(panel, "BUTTON", zeros ? zeros : (label ? label : ""),
                                WS_CHILD | WS_VISIBLE | BS_GROUPBOX, threeDLibrary);
    // The window holds its own copy of the text, so the buffer can go at once; deleting null is
    // harmless.
    delete[] zeros;
    if (frame)
        SendFont(frame, labelFont, FALSE);
    return TRUE;
}

// Makes one button of zero size, since SetSize places it later. On failure the id is given back
// and null returned; on success the id is added to the item's further ids. The callers store a
// null and go on, so indexes still match the choices.
HWND qzRadioBox::CreateButton(qzPanel* panel, const char* className, const char* text, DWORD style)
{
    FafaClassWanted(className);
    long id = qzNewControlId();
    HWND button = CreateWindowExA(0, className, text, style, 0, 0, 0, 0, panel->GetHWND(), (HMENU)(intptr_t)id,
                                  qzGetInstance(), nullptr);
    if (!button) {
        qzReleaseControlId(id);
        return nullptr;
    }
    AddExtraId(id);
    return button;
}

void qzRadioBox::EndRadioBox(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width,
                             int height, int n)
{
    // Closes the group, so that radio controls made after the box do not join it. It stays
    // until the panel goes, and keeps its id for as long.
    long id = qzNewControlId();
    // Its size of zero keeps this button off the screen although it has WS_VISIBLE.
    CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 0, 0, 0,
                    panel->GetHWND(), (HMENU)(intptr_t)id, qzGetInstance(), nullptr);
    // The count comes first because SetSelection checks its index against it and SetSize loops
    // over it. For an empty box SetSelection(0) does nothing and the selection stays -1.
    noItems = n;
    SetSelection(0);
    SetSize(x, y, width, height, 3);
    panel->SetLastItem(this);
    SetCallback(callback);
    // The frame was created with zeros in place of the caption; the real text goes in here.
    if (label && (windowStyle & qzFIXED_LENGTH))
        SetLabel(label);
}

Bool qzRadioBox::Create(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                        int n, char* choices[], int majorDimension, long style, const char* itemName)
{
    // A null list makes an empty box whatever count was passed.
    if (!choices)
        n = 0;
    if (!BeginRadioBox(panel, label, n, majorDimension, style, itemName, TRUE))
        return FALSE;
    panel->GetValidPosition(&x, &y);
    Bool threeDLibrary = !(panel->GetWindowStyle() & qzUSER_COLOURS);
    for (int i = 0; i < n; i++) {
        DWORD native = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
        if (i == 0 && style == 0)
            native |= WS_GROUP;
        buttons[i] = CreateButton(panel, "BUTTON", choices[i] ? choices[i] : "", native);
        if (!buttons[i])
            continue;
        // A panel with qzUSER_COLOURS keeps its buttons out of the Ctl3d subclassing.
        if (threeDLibrary)
            Ctl3dSubclassCtl(buttons[i]);
        SendFont(buttons[i], buttonFont, FALSE);
    }
    EndRadioBox(panel, callback, label, x, y, width, height, n);
    return TRUE;
}

Bool qzRadioBox::Create(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                        int n, qzBitmap** choices, int majorDimension, long style, const char* itemName)
{
    if (!choices)
        n = 0;
    if (!BeginRadioBox(panel, label, n, majorDimension, style, itemName, FALSE))
        return FALSE;
    panel->GetValidPosition(&x, &y);
    // Must be set before EndRadioBox, whose SetSelection picks FAFA_SETCHECK or BM_SETCHECK by it.
    threeD = TRUE;
    for (int i = 0; i < n; i++) {
        DWORD native = WS_CHILD | WS_VISIBLE | FC_BUTTON | FC_RADIO | FC_RADIO_FLAT;
        if (i == 0 && style == 0)
            native |= WS_GROUP;
        char text[32];
        // The text gives each button a distinct name, such as "Toggle2" for the third. It is also
        // what SetSize measures when the choice has no bitmap.
        std::snprintf(text, sizeof text, "Toggle%d", i);
        buttons[i] = CreateButton(panel, "FafaCheck", text, native);
        if (!buttons[i])
            continue;
        if (qzBitmap* bitmap = choices[i]) {
            // Width and height travel in one word, the width in the low byte and the height in the
            // high one, so each has to stay below 256. A picture 32 wide and 16 high gives 32 + 16
            // * 256 = 4128.
            SendMessageA(buttons[i], FAFA_SETBITMAP, MAKEWPARAM(bitmap->GetWidth() + bitmap->GetHeight() * 256, 0),
                         (LPARAM)bitmap->GetHBITMAP());
            // A picture button has a fixed size, 5 more than the bitmap each way: 16 by 16 becomes
            // 21 by 21. As it is not -1, SetSize does not measure the text.
            buttonWidths[i] = bitmap->GetWidth() + 5;
            buttonHeights[i] = bitmap->GetHeight() + 5;
        }
        SendFont(buttons[i], buttonFont, FALSE);
    }
    EndRadioBox(panel, callback, label, x, y, width, height, n);
    return TRUE;
}

// Unchecks the old button, checks the new one and stores the index. An index out of range leaves
// the selection alone, so the box cannot be cleared with -1. No command event is sent from here.
void qzRadioBox::SetSelection(int index)
{
    if (index < 0 || index >= noItems || !buttons)
        return;
    UINT set = threeD ? FAFA_SETCHECK : BM_SETCHECK;
    if (selected >= 0 && selected < noItems && buttons[selected])
        SendMessageA(buttons[selected], set, 0, 0);
    if (buttons[index])
        SendMessageA(buttons[index], set, 1, 0);
    selected = index;
}

int qzRadioBox::GetSelection() { return selected; }

char* qzRadioBox::GetString(int index)
{
    if (index < 0 || index >= noItems || !buttons || !buttons[index])
        return nullptr;
    return ReadWindowText(buttons[index], 1000);
}

// Compares with the text the buttons have now, not with the original choices, so a text changed by
// SetLabel is found under its new form. The match is exact and case-sensitive, the first of
// several equal texts wins, and -1 means none.
int qzRadioBox::FindString(const char* text)
{
    if (!text)
        return -1;
    for (int i = 0; i < noItems; i++)
        if (char* s = GetString(i))
            if (std::strcmp(s, text) == 0)
                return i;
    return -1;
}

// Handles a click reported by one of the windows. Other notifications are refused with FALSE.
Bool qzRadioBox::ControlCommand(int notificationCode, int id)
{
    if (notificationCode != BN_CLICKED)
        return FALSE;
    // Only the low 16 bits are compared, so an id of 40000 that arrives sign-extended as -25536
    // still matches.
    for (int i = 0; i < noItems; i++)
        if (buttons[i] && GetDlgCtrlID(buttons[i]) == (id & 0xFFFF)) {
            // Stored before the event goes out, so a handler that calls GetSelection sees the new
            // button.
            selected = i;
            break;
        }
    qzCommandEvent event(qzEVENT_TYPE_RADIOBOX_COMMAND);
    event.commandInt = selected;
    event.SetEventObject(this);
    ProcessCommand(event);
    return TRUE;
}

// Claims the buttons as well as the control window, since they are separate children of the panel.
Bool qzRadioBox::ItemOwnsHWND(HWND handle)
{
    if (handle && handle == GetHWND())
        return TRUE;
    for (int i = 0; i < noItems && buttons; i++)
        if (handle && buttons[i] == handle)
            return TRUE;
    return FALSE;
}

void qzRadioBox::Enable(Bool enable)
{
    qzItem::Enable(enable);
    // The buttons are not children of the frame, so disabling the frame would leave them
    // clickable.
    for (int i = 0; i < noItems && buttons; i++)
        if (buttons[i])
            EnableWindow(buttons[i], enable);
}

void qzRadioBox::Enable(int index, Bool enable)
{
    if (index >= 0 && index < noItems && buttons && buttons[index])
        EnableWindow(buttons[index], enable);
}

Bool qzRadioBox::Show(Bool show)
{
    int how = show ? SW_SHOW : SW_HIDE;
    if (frame)
        ShowWindow(frame, how);
    for (int i = 0; i < noItems && buttons; i++)
        if (buttons[i])
            ShowWindow(buttons[i], how);
    return TRUE;
}

// A negative index shows or hides the whole box, frame included; an index past the end does
// nothing.
void qzRadioBox::Show(int index, Bool show)
{
    if (index < 0)
        Show(show);
    else if (index < noItems && buttons && buttons[index])
        ShowWindow(buttons[index], show ? SW_SHOW : SW_HIDE);
}

void qzRadioBox::SetFocus()
{
    // Focus goes to the first button, whichever is selected. The :: is needed because the member
    // of the same name hides the system function.
    if (noItems > 0 && buttons && buttons[0])
        ::SetFocus(buttons[0]);
}

char* qzRadioBox::GetLabel() { return frame ? ReadWindowText(frame, 300) : nullptr; }

void qzRadioBox::SetLabel(const char* label)
{
    if (frame && label)
        SetWindowTextA(frame, label);
}

char* qzRadioBox::GetLabel(int index)
{
    if (index < 0 || index >= noItems || !buttons || !buttons[index])
        return nullptr;
    return ReadWindowText(buttons[index], 300);
}

// Turns a button back into a text button. The sizes of -1 make the next SetSize measure the new
// text; until then the window keeps its old size.
void qzRadioBox::SetLabel(int index, const char* label)
{
    if (index < 0 || index >= noItems || !buttons || !buttons[index])
        return;
    SendMessageA(buttons[index], FAFA_SETBITMAP, 0, 0);
    buttonWidths[index] = buttonHeights[index] = -1;
    SetWindowTextA(buttons[index], label ? label : "");
}

void qzRadioBox::SetLabel(int index, qzBitmap* bitmap)
{
    if (index < 0 || index >= noItems || !buttons || !buttons[index] || !bitmap)
        return;
    SendMessageA(buttons[index], FAFA_SETBITMAP, MAKEWPARAM(bitmap->GetWidth() + bitmap->GetHeight() * 256, 0),
                 (LPARAM)bitmap->GetHBITMAP());
    // Takes effect at the next SetSize, which reads these instead of measuring.
    buttonWidths[index] = bitmap->GetWidth() + 5;
    buttonHeights[index] = bitmap->GetHeight() + 5;
}

// This font is for the frame's caption only; the buttons use buttonFont.
void qzRadioBox::SetLabelFont(qzFont* font)
{
    if (labelFont)
        labelFont->Release();
    labelFont = font;
    if (font)
        font->Use();
    SendFont(frame, font, TRUE);
}

// Sends the font to the buttons but does not lay them out again. Text buttons get sizes that fit
// the new font at the next SetSize.
void qzRadioBox::SetButtonFont(qzFont* font)
{
    if (buttonFont)
        buttonFont->Release();
    buttonFont = font;
    if (font)
        font->Use();
    for (int i = 0; i < noItems && buttons; i++)
        SendFont(buttons[i], font, TRUE);
}

// Measures the box as the union of the frame and all its buttons on the screen, so it reports the
// real extent and not the sizes once asked for. With no rectangle found both results are 0.
void qzRadioBox::GetSize(int* width, int* height)
{
    RECT rect = {-1, -1, -1, -1};
    AddRect(frame, &rect);
    for (int i = 0; i < noItems && buttons; i++)
        AddRect(buttons[i], &rect);
    Bool any = rect.left >= 0 || rect.right >= 0;
    *width = any ? rect.right - rect.left : 0;
    *height = any ? rect.bottom - rect.top : 0;
}

void qzRadioBox::GetPosition(int* x, int* y)
{
    RECT rect = {-1, -1, -1, -1};
    AddRect(frame, &rect);
    for (int i = 0; i < noItems && buttons; i++)
        AddRect(buttons[i], &rect);
    if (rect.left < 0 && rect.right < 0) {
        *x = *y = 0;
        return;
    }
    ClientCorner(parent, rect, x, y);
}

// Lays out the frame and buttons from their contents. The requested width and height do not change
// the layout; they are only passed on to OnSize. Every cell is as large as the largest button, so
// columns and rows line up.
void qzRadioBox::SetSize(int x, int y, int width, int height, int flags)
{
    ResolvePosition(&x, &y, flags);
    int cw = 0, ch = 0;
    qzGetCharSize(frame, &cw, &ch, buttonFont);

    // Text buttons are measured now, so that a changed text or font takes effect here.
    int* widths = new int[noItems > 0 ? noItems : 1];
    int* heights = new int[noItems > 0 ? noItems : 1];
    int maxW = 0, maxH = 0;
    for (int i = 0; i < noItems; i++) {
        widths[i] = buttonWidths[i];
        heights[i] = buttonHeights[i];
        // Measured sizes stay in the local arrays, so buttonWidths keeps its -1 and the text is
        // measured afresh next time.
        if (widths[i] == -1 && buttons[i]) {
            float tw = 0, th = 0;
            GetTextExtent(ReadWindowText(buttons[i], 300), &tw, &th, nullptr, nullptr, buttonFont);
            widths[i] = (int)(tw + 20);
            heights[i] = (int)(th * 3 / 2);
        }
        if (widths[i] > maxW)
            maxW = widths[i];
        if (heights[i] > maxH)
            maxH = heights[i];
    }
    Bool vertical = (windowStyle & qzVERTICAL) != 0;
    // The first button decides the row spacing for the whole box: picture rows get an extra half
    // character height between them, text rows do not.
    Bool textButtons = noItems == 0 || buttonWidths[0] == -1;
    int m = effectiveMajorDim > 0 ? effectiveMajorDim : 1;
    int columns, rows;
    qzRadioBoxGrid(noItems, m, vertical, &columns, &rows);
    if (frame) {
        int frameH = textButtons ? rows * maxH + ch / 2 : (ch / 2 + maxH) * rows;
        int frameW = (maxW + cw) * columns;
        // Five text buttons in 2 columns, with cells 60 by 24 and characters 8 by 16, give frameW
        // = 68 * 2 = 136 and frameH = 3 * 24 + 8 = 80, so a frame of 144 by 96.
        MoveWindow(frame, x, y, frameW + cw, frameH + ch, TRUE);
        // The buttons start one character in from the frame's corner. Without a frame they start
        // at the position itself.
        x += cw;
        y += ch;
    }
    int rowStep = maxH + (textButtons ? 0 : ch / 2);
    int bx = x, by = y;
    for (int i = 0; i < noItems; i++) {
        // Every m buttons a new line begins: a column when vertical, else a row. In the example
        // above, with the box at 0, 0, button 2 wraps to 8, 40 and button 3 lands at 76, 40.
        if (i > 0 && i % m == 0) {
            if (vertical) {
                by = y;
                bx += maxW + cw;
            } else {
                bx = x;
                by += rowStep;
            }
        }
        if (buttons[i])
            MoveWindow(buttons[i], bx, by, widths[i], heights[i], TRUE);
        if (vertical)
            by += rowStep;
        else
            bx += maxW + cw;
    }
    delete[] widths;
    delete[] heights;
    GetEventHandler()->OnSize(width, height);
}

// ---------------------------------------------------------------------------------------------
// Radio button

QZ_IMPLEMENT_DYNAMIC_CLASS(qzRadioButton, qzItem)

qzRadioButton::qzRadioButton() { windowKind = qzWINDOW_KIND_OWN; }

qzRadioButton::qzRadioButton(qzPanel* panel, qzFunction callback, const char* label, Bool value, int x, int y,
                             int width, int height, long style, const char* name)
    : qzRadioButtonBase(panel, callback, label, value, x, y, width, height, style, name)
{
    Create(panel, callback, label, value, x, y, width, height, style, name);
}

qzRadioButton::qzRadioButton(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, Bool value, int x, int y,
                             int width, int height, long style, const char* name)
    : qzRadioButtonBase(panel, callback, bitmap, value, x, y, width, height, style, name)
{
    Create(panel, callback, bitmap, value, x, y, width, height, style, name);
}

// The text is measured after the window exists, and with qzFIXED_LENGTH it is the zeros that are
// measured, so the width depends on the number of characters and not on which they are.
Bool qzRadioButton::Create(qzPanel* panel, qzFunction callback, const char* label, Bool value, int x, int y,
                           int width, int height, long style, const char* itemName)
{
    if (!BeginCreate(panel, itemName, style, TRUE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    panel->GetValidPosition(&x, &y);
    const char* text = label ? label : "";
    char* zeros = style & qzFIXED_LENGTH ? Zeros(text) : nullptr;
    DWORD native = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    // WS_GROUP starts a new group. Radio buttons made after it without the style belong to the
    // same group, and checking one by a click clears the others.
    if (style & qzRB_GROUP)
        native |= WS_GROUP;
    HWND button = CreateControlWindow(panel, "BUTTON", zeros ? zeros : text, native);
    delete[] zeros;
    if (!button)
        return FALSE;
    SendFont(button, labelFont, FALSE);
    SetValue(value);
    char* shown = ReadWindowText(button, 300);
    if (*shown) {
        float tw, th;
        GetTextExtent(shown, &tw, &th, nullptr, nullptr, labelFont);
        // A label 50 wide and 16 high gives a button 70 by 20, since the height does not go below
        // 20. An empty label gives 20 by 20.
        if (width < 0)
            width = (int)(tw + 20);
        if (height < 0)
            height = th < 20 ? 20 : (int)th;
    } else {
        if (width < 0)
            width = 20;
        if (height < 0)
            height = 20;
    }
    SetSize(x, y, width, height, 3);
    panel->SetLastItem(this);
    SetCallback(callback);
    // Replaces the zeros only after the size is settled.
    if (style & qzFIXED_LENGTH)
        SetWindowTextA(button, text);
    return TRUE;
}

Bool qzRadioButton::Create(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, Bool value, int x, int y,
                           int width, int height, long style, const char* itemName)
{
    if (!BeginCreate(panel, itemName, style, TRUE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    panel->GetValidPosition(&x, &y);
    DWORD native = WS_CHILD | WS_VISIBLE | FC_BUTTON | FC_RADIO | FC_RADIO_FLAT;
    if (style & qzRB_GROUP)
        native |= WS_GROUP;
    HWND button = CreateControlWindow(panel, "FafaCheck", "toggle", native, FALSE);
    if (!button)
        return FALSE;
    // Comes before SetValue, which chooses its message by this flag.
    threeD = TRUE;
    // Needs the window made above, and does nothing for a null bitmap; an open size then stays
    // negative when it reaches SetSize.
    SetLabel(bitmap);
    SetValue(value);
    // A size left open takes the picture's, as the other bitmap items do.
    if (bitmap && width < 0)
        width = bitmap->GetWidth() + 5;
    if (bitmap && height < 0)
        height = bitmap->GetHeight() + 5;
    SetSize(x, y, width, height, 3);
    panel->SetLastItem(this);
    SetCallback(callback);
    return TRUE;
}

// On a plain button BM_SETCHECK changes this button alone: the others of its group keep their
// state and no click is reported.
void qzRadioButton::SetValue(Bool value)
{
    if (HWND button = GetHWND())
        SendMessageA(button, threeD ? FAFA_SETCHECK : BM_SETCHECK, value ? 1 : 0, 0);
}

Bool qzRadioButton::GetValue()
{
    HWND button = GetHWND();
    if (!button)
        return FALSE;
    LRESULT state = SendMessageA(button, threeD ? FAFA_GETCHECK : BM_GETCHECK, 0, 0);
    // The low two bits hold the check state; unchecked and indeterminate both read as FALSE.
    return (state & 3) == BST_CHECKED;
}

char* qzRadioButton::GetLabel() { return GetHWND() ? ReadWindowText(GetHWND(), 300) : nullptr; }

void qzRadioButton::SetLabel(const char* label)
{
    HWND button = GetHWND();
    if (!button)
        return;
    SendMessageA(button, FAFA_SETBITMAP, 0, 0);
    SetWindowTextA(button, label ? label : "");
}

// A null bitmap leaves the button as it is. The window is not resized here.
void qzRadioButton::SetLabel(qzBitmap* bitmap)
{
    HWND button = GetHWND();
    if (!button || !bitmap)
        return;
    SendMessageA(button, FAFA_SETBITMAP, MAKEWPARAM(bitmap->GetWidth() + bitmap->GetHeight() * 256, 0),
                 (LPARAM)bitmap->GetHBITMAP());
}

/*
 * Wraps a native EDIT control, and a label window when one is asked for, as one panel item. Create
 * makes the windows, derives a width from the initial value if none is given, lets SetSize lay out
 * label and control as one rectangle, and then fills in the text. Text going in through SetValue
 * or Replace has its line ends converted first; text coming out through GetValue lies in one
 * buffer shared by the text items. The control's notifications enter at ControlCommand, which
 * turns them into command events for ProcessCommand. The editing methods test the control's handle
 * first, so they do nothing on an item without a window.
 */
#include "controls/qzText.h"

#include "graphics/qzFont.h"

#include <cstring>
#include <string>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzText, qzItem)

// The text items' value buffer: GetValue reads the whole text, which the shared text buffer
// could not hold.
static char* qzTextValueBuffer = nullptr;
static size_t qzTextValueBufferSize = 0;

// Gives room for at least size characters. The buffer only grows, and growing frees the old block
// without copying it, so an earlier result of GetValue may dangle after the next call. The caller
// must not delete what it gets.
static char* qzTextValueSpace(size_t size)
{
    if (size > qzTextValueBufferSize) {
        delete[] qzTextValueBuffer;
        qzTextValueBuffer = new char[size];
        qzTextValueBufferSize = size;
    }
    return qzTextValueBuffer;
}

// Frees the buffer when the program's static objects are destroyed. The pointer and size are reset
// together, so that a later qzTextValueSpace would allocate anew instead of using the freed block.
static struct qzTextValueBufferOwner {
    ~qzTextValueBufferOwner()
    {
        delete[] qzTextValueBuffer;
        qzTextValueBuffer = nullptr;
        qzTextValueBufferSize = 0;
    }
} qzTextValueBufferOwned;

char* qzTextWithCarriageReturns(const char* value)
{
    if (!value)
        value = "";
    // The first pass counts the carriage returns to insert, so that one allocation is enough. For
    // "a\nb\r\nc" n is 6 and extra is 1, as the second line feed already has its carriage return;
    // 8 characters are allocated with the terminator.
    size_t n = strlen(value), extra = 0;
    for (size_t i = 1; i < n; i++)
        if (value[i] == '\n' && value[i - 1] != '\r')
            extra++;
    char* result = new char[n + extra + 1];
    size_t j = 0;
    for (size_t i = 0; i < n; i++) {
        // This must be the same test as in the counting pass, or the writes would overrun the
        // allocation. It looks at the source, not at result, so inserted characters cannot affect
        // it.
        if (i > 0 && value[i] == '\n' && value[i - 1] != '\r')
            result[j++] = '\r';
        result[j++] = value[i];
    }
    result[j] = 0;
    return result;
}

qzText::qzText() { windowKind = qzWINDOW_KIND_OWN; }

// A constructor cannot return Create's result. After a failure the object still exists, and its
// methods find no control to work on.
qzText::qzText(qzPanel* panel, qzFunction callback, const char* label, const char* value, int x, int y, int width,
               int height, long style, const char* name)
    : qzTextBase(panel, callback, label, value, x, y, width, height, style, name)
{
    Create(panel, callback, label, value, x, y, width, height, style, name);
}

qzText::~qzText() { beingDestroyed = TRUE; }

Bool qzText::Create(qzPanel* panel, qzFunction callback, const char* label, const char* value, int x, int y,
                    int width, int height, long style, const char* name)
{
    if (!BeginCreate(panel, name, style, TRUE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    InitLabelPosition();
    panel->GetValidPosition(&x, &y);
    if (label)
        CreateLabelWindow(panel, label);

    // ES_AUTOHSCROLL lets the user type beyond the visible width; without it the control refuses
    // text that does not fit its box.
    DWORD native = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    if (style & qzREADONLY)
        native |= ES_READONLY;
    if (style & qzPASSWORD)
        native |= ES_PASSWORD;
    HWND control = CreateControlWindow(panel, "EDIT", "", native);
    if (!control)
        return FALSE;
    SendFont(control, buttonFont, FALSE);

    // Only a negative width with a non-empty value is measured; otherwise SetSize falls back to
    // 200. With a value 50 pixels wide and cB 8 the width is 50 + 16 = 66, and a horizontal label
    // 30 pixels wide makes it 66 + 30 + 8 = 104.
    if (width < 0 && value && *value) {
        int cB = 0;
        qzGetCharSize(control, &cB, nullptr, buttonFont);
        // Under qzFIXED_LENGTH texts are measured as runs of '0' of the same length.
        auto measured = [&](const char* text, qzFont* font) {
            // The string is declared outside the if because text points into it until MeasureText
            // has run.
            std::string zeros;
            if (style & qzFIXED_LENGTH) {
                zeros.assign(strlen(text), '0');
                text = zeros.c_str();
            }
            float w = 0, h = 0;
            MeasureText(text, font, &w, &h);
            return (int)w;
        };
        width = measured(value, buttonFont) + 2 * cB;
        if (label && *label && labelPosition == qzHORIZONTAL)
            width += measured(label, labelFont) + cB;
    }
    // With both low flag bits set, SetSize does not replace a width and height of -1 by the
    // current size, but uses its defaults.
    SetSize(x, y, width, height, 3);
    if (value && *value)
        SetValue(value);
    panel->SetLastItem(this);
    SetCallback(callback);
    if (style & qzFIXED_LENGTH)
        SetLabel(label);
    return TRUE;
}

char* qzText::GetValue()
{
    HWND control = GetHWND();
    int length = control ? GetWindowTextLengthA(control) : 0;
    // GetWindowTextA gets length + 1 as its limit, terminator included, so the buffer has one
    // character to spare. Without a control the result is an empty string, not null.
    char* buffer = qzTextValueSpace((size_t)length + 2);
    buffer[0] = 0;
    if (control)
        GetWindowTextA(control, buffer, length + 1);
    return buffer;
}

void qzText::SetValue(const char* value)
{
    char* converted = qzTextWithCarriageReturns(value);
    if (HWND control = GetHWND())
        SetWindowTextA(control, converted);
    delete[] converted;
}

void qzText::Copy()
{
    if (HWND control = GetHWND())
        SendMessageA(control, WM_COPY, 0, 0);
}

void qzText::Cut()
{
    if (HWND control = GetHWND())
        SendMessageA(control, WM_CUT, 0, 0);
}

void qzText::Paste()
{
    if (HWND control = GetHWND())
        SendMessageA(control, WM_PASTE, 0, 0);
}

void qzText::SetInsertionPoint(long position)
{
    HWND control = GetHWND();
    if (!control)
        return;
    // Equal ends put the caret there with nothing selected. EM_SETSEL does not scroll, so
    // EM_SCROLLCARET has to follow it.
    SendMessageA(control, EM_SETSEL, (WPARAM)position, (LPARAM)position);
    SendMessageA(control, EM_SCROLLCARET, 0, 0);
    SendMessageA(control, EM_REPLACESEL, 0, (LPARAM) "");
}

void qzText::SetInsertionPointEnd() { SetInsertionPoint(GetLastPosition()); }

long qzText::GetInsertionPoint()
{
    HWND control = GetHWND();
    if (!control)
        return 0;
    // The pointer form gives the whole position, not only its low 16 bits.
    DWORD start = 0, end = 0;
    SendMessageA(control, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return (long)start;
}

long qzText::GetLastPosition()
{
    HWND control = GetHWND();
    if (!control)
        return 0;
    int lines = (int)SendMessageA(control, EM_GETLINECOUNT, 0, 0);
    // EM_LINELENGTH wants a character index and not a line number, so the start of the last line
    // is looked up first. For "ab\r\ncd" the last line starts at 4 and has length 2, which gives
    // 6.
    long start = (long)SendMessageA(control, EM_LINEINDEX, (WPARAM)(lines > 0 ? lines - 1 : 0), 0);
    long length = (long)SendMessageA(control, EM_LINELENGTH, (WPARAM)start, 0);
    return start + length;
}

void qzText::Replace(long from, long to, const char* value)
{
    HWND control = GetHWND();
    if (!control)
        return;
    char* converted = qzTextWithCarriageReturns(value);
    // EM_REPLACESEL works on the current selection, so the range has to be selected first; equal
    // ends make it an insertion. The TRUE lets the user undo the change.
    SendMessageA(control, EM_SETSEL, (WPARAM)from, (LPARAM)to);
    SendMessageA(control, EM_REPLACESEL, TRUE, (LPARAM)converted);
    delete[] converted;
}

void qzText::Remove(long from, long to) { Replace(from, to, ""); }

void qzText::SetSelection(long from, long to)
{
    HWND control = GetHWND();
    if (!control)
        return;
    // A start of -1 would make EM_SETSEL remove the selection; 0 with an end of -1 selects the
    // whole text.
    if (from == -1 && to == -1) {
        from = 0;
        to = -1;
    }
    SendMessageA(control, EM_SETSEL, (WPARAM)from, (LPARAM)to);
    SendMessageA(control, EM_SCROLLCARET, 0, 0);
}

void qzText::SetEditable(Bool editable)
{
    if (HWND control = GetHWND())
        SendMessageA(control, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
}

void qzText::GetSize(int* width, int* height) { GetUnionSize(width, height); }
void qzText::GetPosition(int* x, int* y) { GetUnionPosition(x, y); }
void qzText::SetFocus() { qzItem::SetFocus(); }
char* qzText::GetLabel() { return GetLabelWindowText(); }
void qzText::SetLabel(const char* label) { SetLabelWindowText(label); }

void qzText::SetSize(int x, int y, int width, int height, int flags)
{
    HWND control = GetHWND();
    if (!control)
        return;
    ResolvePosition(&x, &y, flags);
    int cB = 0, hB = 0;
    qzGetCharSize(control, &cB, &hB, buttonFont);
    if (width == -1 && height == -1 && (flags & 3) != 3)
        GetSize(&width, &height);
    if (width <= 0)
        width = 200;

    int controlX = x, controlY = y, controlW = width, controlH = height;
    // A horizontal label takes its space from the width: with x 10, width 200, cL 8, tw 40 and cB
    // 8 the control starts at 66 and is 144 wide. Otherwise the label lies above and takes it from
    // the height: with height 60 and th 16 the control starts 19 below y and is 41 high.
    if (labelHWND) {
        int cL = 0, hL = 0;
        qzGetCharSize(control, &cL, &hL, labelFont);
        float tw = 0, th = 0;
        MeasureText(GetLabelWindowText(), labelFont, &tw, &th);
        if (labelPosition == qzHORIZONTAL) {
            if (height <= 0)
                height = (int)((hB > hL ? hB : hL) * 1.5);
            MoveWindow(labelHWND, x, y + (height - (int)th) / 2, (int)(cL + tw), (int)th, TRUE);
            controlX = (int)(x + cL + tw + cB);
            controlW = (int)(width - (cL + tw + cB));
            controlH = height;
        } else {
            MoveWindow(labelHWND, x, y, (int)tw, (int)th, TRUE);
            controlY = (int)(y + th + 3);
            controlW = width;
            controlH = height > 0 ? (int)(height - th - 3) : (int)(hB * 1.5);
        }
    }
    // Catches a missing height as well as one too small for the label; a character height of 16
    // gives 24.
    if (controlH <= 0)
        controlH = (int)(hB * 1.5);
    if (controlW <= 0)
        controlW = 200;
    MoveWindow(control, controlX, controlY, controlW, controlH, TRUE);
    GetEventHandler()->OnSize(width, height);
}

Bool qzText::ControlCommand(int notificationCode, int)
{
    int type;
    // FALSE tells the caller that the notification was not handled here.
    switch (notificationCode) {
    case EN_SETFOCUS: type = qzEVENT_TYPE_SET_FOCUS; break;
    case EN_KILLFOCUS: type = qzEVENT_TYPE_KILL_FOCUS; break;
    case EN_UPDATE: type = qzEVENT_TYPE_TEXT_COMMAND; break;
    default: return FALSE;
    }
    qzCommandEvent event(type);
    event.eventObject = this;
    event.commandString = GetValue();
    ProcessCommand(event);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

qzMultiTextBase::qzMultiTextBase() {}

qzMultiTextBase::qzMultiTextBase(qzPanel* panel, qzFunction, const char*, const char*, int, int, int, int,
                                 long style, const char*)
{
    // The qzText part is built by its default constructor, so no EDIT window is made here.
    // Callback, label, value and geometry are ignored, and a derived class has to create its own
    // control.
    qzInitItemBase(this, panel, style, TRUE);
}

/*
 * Runs a multi-line text item on top of a native edit control. Create builds the optional label
 * and the control, then leaves the layout to SetSize, which shares the item's area between the
 * two. The query methods translate between character positions, lines and columns by sending
 * messages to the control, so no copy of the text is kept here. Only the GetValue without
 * arguments keeps storage, in one global buffer that every item shares.
 */
#include "controls/qzMultiText.h"

#include "controls/qzListBox.h"
#include "graphics/qzFont.h"

#include <cstring>

// One buffer serves all items: reading the value of a second item frees the text returned for the
// first, so a caller who needs both must copy.
char* qzMultiTextValueBuffer = nullptr;

namespace {

// Frees the value buffer when the program ends.
struct ValueBufferOwner {
    ~ValueBufferOwner()
    {
        delete[] qzMultiTextValueBuffer;
        qzMultiTextValueBuffer = nullptr;
    }
} valueBufferOwner;

}  // namespace

QZ_IMPLEMENT_DYNAMIC_CLASS(qzMultiText, qzText)

qzMultiText::qzMultiText() {}

qzMultiText::qzMultiText(qzPanel* panel, qzFunction callback, const char* label, const char* value, int x, int y,
                         int width, int height, long style, const char* name)
    : qzMultiTextBase(panel, callback, label, value, x, y, width, height, style, name)
{
    Create(panel, callback, label, value, x, y, width, height, style, name);
}

Bool qzMultiText::Create(qzPanel* panel, qzFunction callback, const char* label, const char* value, int x, int y,
                         int width, int height, long style, const char* itemName)
{
    windowKind = qzWINDOW_KIND_OWN;
    if (!BeginCreate(panel, itemName, style, TRUE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    InitLabelPosition();
    panel->GetValidPosition(&x, &y);
    // This default applies before SetSize sees the height, so a new item given -1 is 50 high,
    // while a height of 0 still becomes 80 there.
    if (height == -1)
        height = 50;
    if (label)
        CreateLabelWindow(panel, label);
    // ES_WANTRETURN lets Enter start a new line inside a dialog instead of pressing its default
    // button.
    DWORD native = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN;
    if (style & qzREADONLY)
        native |= ES_READONLY;
    // ES_AUTOHSCROLL also turns off word wrapping, without which there would be nothing to scroll
    // sideways.
    if (style & qzHSCROLL)
        native |= WS_HSCROLL | ES_AUTOHSCROLL;
    if (style & qzPASSWORD)
        native |= ES_PASSWORD;
    HWND edit = CreateControlWindow(panel, "EDIT", "", native);
    if (!edit)
        return FALSE;
    SendFont(edit, buttonFont, FALSE);
    SetSize(x, y, width, height, 3);
    if (value)
        SetValue(value);
    panel->SetLastItem(this);
    SetCallback(callback);
    if (label && (style & qzFIXED_LENGTH))
        SetLabel(label);
    return TRUE;
}

char* qzMultiText::GetValue()
{
    HWND edit = GetHWND();
    int length = edit ? GetWindowTextLengthA(edit) : 0;
    delete[] qzMultiTextValueBuffer;
    // Room for the text and two zeros: a text of 5 characters takes 7 bytes, with the control's
    // terminator at index 5 and the extra zero at index 6.
    qzMultiTextValueBuffer = new char[length + 2];
    qzMultiTextValueBuffer[0] = 0;
    if (edit)
        GetWindowTextA(edit, qzMultiTextValueBuffer, length + 1);
    qzMultiTextValueBuffer[length + 1] = 0;
    return qzMultiTextValueBuffer;
}

// The answer is the clamped count, not the length of the text: asking for 100 characters of "abc"
// answers 100. Even a count of 0 or less writes one byte, the terminator.
int qzMultiText::GetValue(char* buffer, int count)
{
    if (!buffer)
        return 0;
    if (count > 32766)
        count = 32766;
    if (count < 0)
        count = 0;
    buffer[0] = 0;
    if (HWND edit = GetHWND())
        GetWindowTextA(edit, buffer, count + 1);
    buffer[count] = 0;
    return count;
}

int qzMultiText::GetNumberOfLines()
{
    HWND edit = GetHWND();
    return edit ? (int)SendMessageA(edit, EM_GETLINECOUNT, 0, 0) : 0;
}

long qzMultiText::XYToPosition(long column, long line)
{
    HWND edit = GetHWND();
    return edit ? column + (long)SendMessageA(edit, EM_LINEINDEX, line, 0) : column;
}

long qzMultiText::PositionToXY(long position, long* column, long* line)
{
    HWND edit = GetHWND();
    long l = edit ? (long)SendMessageA(edit, EM_LINEFROMCHAR, position, 0) : 0;
    long start = edit ? (long)SendMessageA(edit, EM_LINEINDEX, l, 0) : 0;
    if (line)
        *line = l;
    if (column)
        *column = position - start;
    return l;
}

void qzMultiText::ShowPosition(long position)
{
    HWND edit = GetHWND();
    if (!edit)
        return;
    long first = (long)SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    long line = (long)SendMessageA(edit, EM_LINEFROMCHAR, position, 0);
    if (first != line)
        SendMessageA(edit, EM_LINESCROLL, 0, line - first);
}

int qzMultiText::GetLineLength(long line)
{
    HWND edit = GetHWND();
    // EM_LINELENGTH identifies a line by a character position within it, so the line number is
    // first turned into the position of its start.
    return edit ? (int)SendMessageA(edit, EM_LINELENGTH, XYToPosition(0, line), 0) : 0;
}

int qzMultiText::GetLineText(long line, char* buffer)
{
    if (!buffer)
        return 0;
    buffer[0] = 0;
    HWND edit = GetHWND();
    if (!edit)
        return 0;
    // The first word of the buffer tells the control how much it may copy.
    *(WORD*)buffer = 128;
    int copied = (int)SendMessageA(edit, EM_GETLINE, line, (LPARAM)buffer);
    if (copied < 0)
        copied = 0;
    if (copied > 128)
        copied = 128;
    // EM_GETLINE adds no terminator. With nothing copied, this zero also clears the size word
    // written above, so the caller gets an empty string.
    buffer[copied] = 0;
    return copied;
}

void qzMultiText::WriteText(const char* text)
{
    HWND edit = GetHWND();
    if (!edit)
        return;
    // A line feed that already has its carriage return keeps just the one.
    size_t n = text ? std::strlen(text) : 0;
    // The worst case is a text made only of line feeds, where each character becomes two.
    char* converted = new char[2 * n + 1];
    size_t j = 0;
    for (size_t i = 0; i < n; i++) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted[j++] = '\r';
        converted[j++] = text[i];
    }
    converted[j] = 0;
    // TRUE makes the insertion undoable. A null text arrives here as an empty string and so just
    // removes the selection.
    SendMessageA(edit, EM_REPLACESEL, TRUE, (LPARAM)converted);
    delete[] converted;
}

void qzMultiText::SetSize(int x, int y, int width, int height, int flags)
{
    ResolvePosition(&x, &y, flags);
    // Two sizes of -1 keep the present size, except with the flags Create passes, where there is
    // no earlier size to keep and the defaults below apply.
    if (width == -1 && height == -1 && flags != 3)
        GetSize(&width, &height);
    if (height < 1)
        height = 80;
    HWND edit = GetHWND();
    if (width < 1)
        width = 200;
    // The control gets its own copy of the rectangle, which the label placement may change, while
    // width and height go on describing the whole item and are what OnSize reports.
    int controlX = x, controlY = y, controlW = width, controlH = height;
    // Beside the label, the gap is a character of the text's own font.
    qzPlaceItemLabel(this, x, y, 300, 3, buttonFont, &controlX, &controlY, &controlW, &controlH);
    if (controlH <= 0)
        controlH = 80;
    if (controlW <= 0)
        controlW = 200;
    if (edit)
        MoveWindow(edit, controlX, controlY, controlW, controlH, TRUE);
    GetEventHandler()->OnSize(width, height);
}

/*
 * Drives a native Win32 LISTBOX through window messages. Create builds and fills the control; from
 * then on noItems has to match the native count, because GetString and SetString check indexes
 * against it and the extent code loops up to it. User actions arrive in ControlCommand, which
 * turns a selection change into an event for ProcessCommand. GetSelection and GetSelections share
 * the selections array, and each frees it first. Text read back lies in a shared buffer, so it is
 * copied before it goes into an event.
 */
#include "controls/qzListBox.h"

#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzFont.h"
#include "windows/qzApp.h"

#include <cstring>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzListBox, qzItem)

qzListBox::qzListBox() { windowKind = qzWINDOW_KIND_OWN; }

qzListBox::qzListBox(qzPanel* panel, qzFunction callback, const char* label, int mode, int x, int y, int width,
                     int height, int n, char** choices, long style, const char* name)
    : qzListBoxBase(panel, callback, label, mode, x, y, width, height, n, choices, style, name)
{
    Create(panel, callback, label, mode, x, y, width, height, n, choices, style, name);
}

qzListBox::~qzListBox()
{
    // The flag is set before any clean-up, so it already holds while the rest of the destruction
    // runs.
    beingDestroyed = TRUE;
    delete[] selections;
    selections = nullptr;
}

Bool qzListBox::Create(qzPanel* panel, qzFunction callback, const char* label, int mode, int x, int y, int width,
                       int height, int n, char** choices, long style, const char* itemName)
{
    if (!BeginCreate(panel, itemName, style, TRUE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    // Only the low two bits select the mode; the bit of value 8 is tested separately below. Mode 9
    // gives multiple 1 and also LBS_DISABLENOSCROLL.
    multiple = mode & 3;
    InitLabelPosition();
    panel->GetValidPosition(&x, &y);
    if (!choices || n < 0)
        n = 0;
    if (label)
        CreateLabelWindow(panel, label);

    DWORD native = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    // The multiple style is tested first and wins: qzEXTENDED mode with qzLB_MULTIPLE in the style
    // gives LBS_MULTIPLESEL.
    if (multiple == qzMULTIPLE || (style & qzLB_MULTIPLE))
        native |= LBS_MULTIPLESEL;
    else if (multiple == qzEXTENDED || (style & qzLB_EXTENDED))
        native |= LBS_EXTENDEDSEL;
    if ((mode & 8) || (style & qzLB_ALWAYS_SB))
        native |= LBS_DISABLENOSCROLL;
    if (style & qzHSCROLL)
        native |= WS_HSCROLL;
    if (style & qzLB_SORT)
        native |= LBS_SORT;
    HWND list = CreateControlWindow(panel, "LISTBOX", nullptr, native);
    if (!list)
        return FALSE;
    // The count is of accepted entries, not n, and must be set before SetHorizontalExtent, which
    // measures that many entries.
    noItems = qzSendEntries(list, LB_ADDSTRING, n, choices, FALSE);
    if (mode == 0 && noItems > 0)
        SetSelection(0, TRUE);
    ShowWindow(list, SW_SHOW);
    SendFont(list, buttonFont, FALSE);
    SetHorizontalExtent(nullptr);
    // Flags of 3 stop SetSize from reading the current size, so a width and height of -1 become
    // 200 by 80.
    SetSize(x, y, width, height, 3);
    panel->SetLastItem(this);
    SetCallback(callback);
    if (label && (style & qzFIXED_LENGTH))
        SetLabel(label);
    return TRUE;
}

// A style bit alone is enough, as in Create. The answer has to agree with the native style, since
// LB_SETSEL works only on multiple-selection lists and LB_SETCURSEL only on single ones.
Bool qzListBox::IsMultiple() const
{
    return multiple != qzSINGLE || (windowStyle & (qzLB_MULTIPLE | qzLB_EXTENDED));
}

// A selection change reports just the first chosen entry: if GetSelections yields 2 and 5,
// commandInt is 2. With none chosen, commandInt is -1 and the string is empty. TRUE means the
// notification was handled here.
Bool qzListBox::ControlCommand(int notificationCode, int)
{
    if (notificationCode == LBN_SELCHANGE) {
        qzCommandEvent event(qzEVENT_TYPE_LISTBOX_COMMAND);
        event.SetEventObject(this);
        int* chosen = nullptr;
        char* copy;
        if (GetSelections(&chosen) > 0) {
            event.commandInt = chosen[0];
            event.clientData = (intptr_t)GetClientData(chosen[0]);
            char* text = GetString(chosen[0]);
            copy = text ? qzCopyString(text) : nullptr;
        } else {
            event.commandInt = -1;
            copy = qzCopyString("");
        }
        event.commandString = copy;
        ProcessCommand(event);
        // The event only borrows the copy, so a handler that needs the string later must make its
        // own.
        delete[] copy;
        return TRUE;
    }
    if (notificationCode == LBN_DBLCLK) {
        if (parent)
            parent->GetEventHandler()->OnDefaultAction(this);
        return TRUE;
    }
    return FALSE;
}

// TRUE means the window was a list box, not that an entry was selected. A mode other than qzSINGLE
// is never read for its selection, so its event carries -1 and a null string.
Bool qzListBoxDefaultAction(qzWindow* window)
{
    if (!window || !window->IsKindOf(QZ_CLASSINFO(qzListBox)))
        return FALSE;
    qzListBox* list = (qzListBox*)window;
    qzCommandEvent event(qzEVENT_TYPE_LISTBOX_DCLICK_COMMAND);
    event.SetEventObject(list);
    event.commandInt = -1;
    char* copy = nullptr;
    if (list->GetSelectionMode() == qzSINGLE) {
        int selection = list->GetSelection();
        // Nothing selected: there is no entry to read.
        if (selection >= 0) {
            event.commandInt = selection;
            char* text = list->GetString(selection);
            copy = text ? qzCopyString(text) : nullptr;
            event.clientData = (intptr_t)list->GetClientData(selection);
        }
    }
    event.commandString = copy;
    list->ProcessCommand(event);
    delete[] copy;
    return TRUE;
}

// ---- entries ------------------------------------------------------------------------------

int qzSendEntries(HWND control, UINT message, int n, char** entries, Bool atIndex)
{
    // Counts accepted entries and doubles as the next index, which leaves no gaps: if the second
    // of three entries is refused, the indexes sent are 0, 1 and 1, and the result is 2.
    int taken = 0;
    for (int i = 0; i < n && entries; i++)
        if (SendMessageA(control, message, atIndex ? taken : 0, (LPARAM)(entries[i] ? entries[i] : "")) >= 0)
            taken++;
    return taken;
}

// A new entry has no client data: none given is the same as none set.
void qzListBox::Append(const char* item) { Append(item, nullptr); }

void qzListBox::Append(const char* item, char* clientData)
{
    HWND list = GetHWND();
    if (!list)
        return;
    LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)(item ? item : ""));
    // An entry the list refused is not counted, so that the count stays in step with it.
    if (index < 0)
        return;
    // LB_ADDSTRING returns the entry's real position, which in a sorted list need not be the end.
    SendMessageA(list, LB_SETITEMDATA, (WPARAM)index, (LPARAM)clientData);
    noItems++;
    // Null would ask for a full remeasure, so a null item is passed as an empty string.
    SetHorizontalExtent(item ? item : "");
}

void qzListBox::Set(int n, char** choices)
{
    HWND list = GetHWND();
    if (!list)
        return;
    ShowWindow(list, SW_HIDE);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    noItems = qzSendEntries(list, LB_ADDSTRING, n, choices, FALSE);
    SetHorizontalExtent(nullptr);
    ShowWindow(list, SW_SHOW);
}

int qzListBox::FindString(const char* item)
{
    HWND list = GetHWND();
    if (!list || !item)
        return -1;
    // Starting from -1 searches from the top, so the first of several equal entries is found. The
    // whole string must match, but case is ignored.
    LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)item);
    return index == LB_ERR ? -1 : (int)index;
}

void qzListBox::Clear()
{
    HWND list = GetHWND();
    if (!list)
        return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    noItems = 0;
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 0, 0);
}

void qzListBox::SetSelection(int index, Bool select)
{
    HWND list = GetHWND();
    if (!list)
        return;
    // In a single-selection list, a FALSE select clears the selection whatever the index. In a
    // multiple one, index -1 applies the change to every entry.
    if (IsMultiple())
        SendMessageA(list, LB_SETSEL, select ? TRUE : FALSE, index);
    else
        SendMessageA(list, LB_SETCURSEL, select ? index : -1, 0);
}

void qzListBox::Deselect(int index)
{
    HWND list = GetHWND();
    if (list && IsMultiple())
        SendMessageA(list, LB_SETSEL, FALSE, index);
}

char* qzListBox::GetClientData(int index)
{
    HWND list = GetHWND();
    if (!list)
        return nullptr;
    LRESULT data = SendMessageA(list, LB_GETITEMDATA, index, 0);
    return data == LB_ERR ? nullptr : (char*)data;
}

void qzListBox::SetClientData(int index, char* clientData)
{
    if (HWND list = GetHWND())
        SendMessageA(list, LB_SETITEMDATA, index, (LPARAM)clientData);
}

int qzListBox::GetSelection()
{
    // This also ends the life of an array handed out earlier by GetSelections.
    delete[] selections;
    selections = nullptr;
    HWND list = GetHWND();
    if (!list || multiple == qzMULTIPLE || (windowStyle & (qzLB_MULTIPLE | qzLB_EXTENDED)))
        return -1;
    LRESULT current = SendMessageA(list, LB_GETCURSEL, 0, 0);
    return current == LB_ERR ? -1 : (int)current;
}

// The array belongs to the list box and lasts until the next GetSelection or GetSelections call,
// or destruction. On a result of 0 the caller's pointer is left untouched, so test the count
// before using it.
int qzListBox::GetSelections(int** list)
{
    delete[] selections;
    selections = nullptr;
    HWND h = GetHWND();
    if (!h)
        return 0;
    if (IsMultiple()) {
        LRESULT count = SendMessageA(h, LB_GETSELCOUNT, 0, 0);
        if (count <= 0)
            return 0;
        selections = new int[count];
        LRESULT got = SendMessageA(h, LB_GETSELITEMS, count, (LPARAM)selections);
        if (got <= 0) {
            delete[] selections;
            selections = nullptr;
            return 0;
        }
        *list = selections;
        return (int)got;
    }
    LRESULT current = SendMessageA(h, LB_GETCURSEL, 0, 0);
    if (current == LB_ERR)
        return 0;
    selections = new int[1];
    selections[0] = (int)current;
    *list = selections;
    return 1;
}

Bool qzListBox::Selected(int index)
{
    HWND list = GetHWND();
    if (!list)
        return FALSE;
    LRESULT state = SendMessageA(list, LB_GETSEL, index, 0);
    // LB_ERR is non-zero, so without its own test an invalid index would count as selected.
    return state != LB_ERR && state != 0;
}

char* qzListBox::GetString(int index)
{
    if (index < 0 || index >= noItems)
        return nullptr;
    return qzReadEntryText(GetHWND(), LB_GETTEXTLEN, LB_GETTEXT, index);
}

char* qzReadEntryText(HWND control, UINT lengthMessage, UINT textMessage, int index)
{
    if (!control)
        return nullptr;
    // The native copy knows no limit: an entry longer than the shared buffer is cut to fit.
    LRESULT length = SendMessageA(control, lengthMessage, index, 0);
    if (length < 0)
        return nullptr;
    char* buffer = qzGetSharedTextBuffer();
    // A length equal to the buffer size already needs the temporary array, because the ending zero
    // takes one more character.
    char* target = length < qzSHARED_TEXT_BUFFER_SIZE ? buffer : new char[length + 1];
    LRESULT got = SendMessageA(control, textMessage, index, (LPARAM)target);
    if (target != buffer) {
        if (got >= 0) {
            std::memcpy(buffer, target, qzSHARED_TEXT_BUFFER_SIZE - 1);
            got = qzSHARED_TEXT_BUFFER_SIZE - 1;
        }
        delete[] target;
    }
    if (got < 0)
        return nullptr;
    buffer[got] = 0;
    return buffer;
}

void qzListBox::SetString(int index, const char* item)
{
    HWND list = GetHWND();
    if (!list || index < 0 || index >= noItems)
        return;
    int selected = GetSelection();
    char* clientData = GetClientData(index);
    SendMessageA(list, LB_DELETESTRING, index, 0);
    // Replacing text means deleting and reinserting, so selection and client data were read
    // beforehand. An index of -1 appends: with 3 entries, index 2 becomes -1 while index 1 stays
    // 1.
    int at = index + 1 >= noItems ? -1 : index;
    LRESULT placed = SendMessageA(list, LB_INSERTSTRING, at, (LPARAM)(item ? item : ""));
    if (clientData && placed >= 0)
        SendMessageA(list, LB_SETITEMDATA, placed, (LPARAM)clientData);
    if (selected >= 0)
        SetSelection(selected, TRUE);
}

void qzListBox::Delete(int index)
{
    HWND list = GetHWND();
    if (!list)
        return;
    if (SendMessageA(list, LB_DELETESTRING, index, 0) == LB_ERR)
        return;
    noItems--;
    // The deleted entry may have been the widest, so all the remaining ones are measured again.
    SetHorizontalExtent(nullptr);
}

int qzListBox::InsertItems(int count, char** items, int position)
{
    HWND list = GetHWND();
    if (!list || count <= 0 || !items)
        return 0;
    // Only what the list took is counted, so that the count stays in step with it.
    int inserted = 0;
    for (int i = 0; i < count; i++)
        if (SendMessageA(list, LB_INSERTSTRING, position + i, (LPARAM)(items[i] ? items[i] : "")) >= 0)
            inserted++;
    noItems += inserted;
    SetHorizontalExtent(nullptr);
    return inserted;
}

void qzListBox::SetFirstItem(int index)
{
    if (HWND list = GetHWND())
        SendMessageA(list, LB_SETTOPINDEX, index, 0);
}

int qzListBox::SetFirstItem(const char* item)
{
    int index = FindString(item);
    if (index >= 0)
        SetFirstItem(index);
    // The result is -1 when nothing matches, and the list is then not scrolled.
    return index;
}

// ---- horizontal extent -------------------------------------------------------------------

int qzListBox::EntryExtent(HDC dc, const char* text) const
{
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text, (int)std::strlen(text), &extent);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    // One average character width is added as a margin: text 100 wide with an average of 7 gives
    // 107.
    return extent.cx + metrics.tmAveCharWidth;
}

// Given an item, the extent can only grow; given null, all entries are measured and it may shrink.
// Lists without qzHSCROLL skip the work.
void qzListBox::SetHorizontalExtent(const char* item)
{
    HWND list = GetHWND();
    if (!list || !(windowStyle & qzHSCROLL))
        return;
    HDC dc = ::GetDC(list);
    HGDIOBJ previous = nullptr;
    // A DC from GetDC starts with a default font, so the item's own font is selected to measure
    // the text as it is drawn.
    if (buttonFont) {
        buttonFont->CreateNative();
        if (HGDIOBJ native = (HGDIOBJ)buttonFont->GetNativeHandle())
            previous = SelectObject(dc, native);
    }
    if (item) {
        int needed = EntryExtent(dc, item);
        if (needed > GetHorizontalExtent())
            SendMessageA(list, LB_SETHORIZONTALEXTENT, (WORD)needed, 0);
    } else {
        int widest = 0;
        for (int i = 0; i < noItems; i++)
            if (char* text = GetString(i)) {
                int needed = EntryExtent(dc, text);
                if (needed > widest)
                    widest = needed;
            }
        SendMessageA(list, LB_SETHORIZONTALEXTENT, (WORD)widest, 0);
    }
    // The earlier font goes back before the DC is released, so the item's font is not left
    // selected in it.
    if (previous)
        SelectObject(dc, previous);
    ::ReleaseDC(list, dc);
}

int qzListBox::GetHorizontalExtent() const
{
    HWND list = GetHWND();
    return list ? (int)SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0) : 0;
}

// ---- geometry and label ------------------------------------------------------------------

void qzListBox::GetSize(int* width, int* height) { GetUnionSize(width, height); }
void qzListBox::GetPosition(int* x, int* y) { qzLabelledItemPosition(this, x, y); }

void qzListBox::SetSize(int x, int y, int width, int height, int flags)
{
    ResolvePosition(&x, &y, flags);
    // The current size is kept only when both values are -1. A single -1 falls to its default
    // below: -1 by 120 becomes 200 by 120.
    if (width == -1 && height == -1 && (flags & 3) != 3)
        GetSize(&width, &height);
    if (width <= 0)
        width = 200;
    if (height <= 0)
        height = 80;

    int listX = x, listY = y, listW = width, listH = height;
    qzPlaceItemLabel(this, x, y, 299, 3, labelFont, &listX, &listY, &listW, &listH);
    // The list's rectangle may have changed while the label was placed, so its size is checked
    // again before MoveWindow.
    if (listH <= 0)
        listH = 80;
    if (listW <= 0)
        listW = 200;
    if (HWND list = GetHWND())
        MoveWindow(list, listX, listY, listW, listH, TRUE);
    // OnSize receives the whole item's size, not that of the native list.
    GetEventHandler()->OnSize(width, height);
}

char* qzListBox::GetLabel() { return GetLabelWindowText(); }
void qzListBox::SetLabel(const char* label) { SetLabelWindowText(label); }


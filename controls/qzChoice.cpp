/*
 * Keeps a drop-down list and noStrings, the count of its entries, in step. Create fills the list
 * before sizing it, because SetSize derives the list height from the count and the automatic width
 * from the entries' texts. Append and Clear change the count without resizing the window, so the
 * new count affects the geometry only at the next SetSize. When the user picks an entry,
 * ControlCommand reads the selection back from the control and sends it on as a command.
 */
#include "controls/qzChoice.h"

#include "controls/qzListBox.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzFont.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzChoice, qzItem)

qzChoice::qzChoice()
{
    windowKind = qzWINDOW_KIND_OWN;
    noStrings = 0;
}

qzChoice::qzChoice(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height, int n,
                   char* choices[], long style, const char* name)
    : qzChoiceBase(panel, callback, label, x, y, width, height, n, choices, style, name)
{
    Create(panel, callback, label, x, y, width, height, n, choices, style, name);
}

qzChoice::~qzChoice() { beingDestroyed = TRUE; }

Bool qzChoice::Create(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                      int n, char* choices[], long style, const char* itemName)
{
    if (!BeginCreate(panel, itemName, style, TRUE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    // A count without an array, or a negative one, makes an empty choice rather than a failure.
    if (n < 0 || !choices)
        n = 0;
    noStrings = 0;
    InitLabelPosition();
    panel->GetValidPosition(&x, &y);
    if (label)
        CreateLabelWindow(panel, label);
    // Simple and drop-down styles make no difference: always a list without an edit field.
    DWORD native = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    if (style & qzCB_SORT)
        native |= CBS_SORT;
    HWND combo = CreateControlWindow(panel, "COMBOBOX", nullptr, native);
    if (!combo)
        return FALSE;
    SendFont(combo, buttonFont, FALSE);
    // Inserted, not added: the initial entries keep their order even in a sorted choice.
    noStrings = qzSendEntries(combo, CB_INSERTSTRING, n, choices, TRUE);
    // One past the last entry: the choice starts with nothing selected.
    SendMessageA(combo, CB_SETCURSEL, noStrings, 0);
    // Flags of 3 stop SetSize from replacing two -1 sizes with the current size, so a new choice
    // gets its automatic width.
    SetSize(x, y, width, height, 3);
    panel->SetLastItem(this);
    SetCallback(callback);
    if (label && (style & qzFIXED_LENGTH))
        SetLabel(label);
    return TRUE;
}

Bool qzChoice::ControlCommand(int notificationCode, int)
{
    if (notificationCode != CBN_SELCHANGE)
        return FALSE;
    qzCommandEvent event(qzEVENT_TYPE_CHOICE_COMMAND);
    event.SetEventObject(this);
    event.commandInt = GetSelection();
    char* text = GetStringSelection();
    // The event borrows this copy, which is deleted once ProcessCommand returns; a handler that
    // needs the string later has to copy it.
    char* copy = qzCopyString(text ? text : "");
    event.commandString = copy;
    ProcessCommand(event);
    delete[] copy;
    return TRUE;
}

void qzChoice::Append(const char* item)
{
    HWND combo = GetHWND();
    if (!combo)
        return;
    // Both error results of the control are negative, so a refused entry is not counted. In a
    // sorted choice the new entry goes to its sorted place, not necessarily the end.
    if (SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)(item ? item : "")) >= 0)
        noStrings++;
}

void qzChoice::Clear()
{
    if (HWND combo = GetHWND())
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    noStrings = 0;
}

int qzChoice::GetSelection()
{
    HWND combo = GetHWND();
    if (!combo)
        return -1;
    LRESULT current = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return current == CB_ERR ? -1 : (int)current;
}

void qzChoice::SetSelection(int index)
{
    // The control sends no CBN_SELCHANGE for a selection made by message, so no command follows.
    // An index of -1 clears the selection.
    if (HWND combo = GetHWND())
        SendMessageA(combo, CB_SETCURSEL, index, 0);
}

int qzChoice::FindString(const char* text)
{
    HWND combo = GetHWND();
    if (!combo || !text)
        return -1;
    // Starting at -1 searches the whole list; the entire entry has to match, but upper and lower
    // case count as equal.
    LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
    return index == CB_ERR ? -1 : (int)index;
}

char* qzChoice::GetString(int index)
{
    if (index < 0 || index >= noStrings)
        return nullptr;
    return qzReadEntryText(GetHWND(), CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

// ---- geometry and label ------------------------------------------------------------------

int qzChoiceListHeight(int entries, int lineHeight)
{
    if (entries <= 0)
        return lineHeight * 15;
    int shown = entries < 10 ? entries : 10;
    // With a line height of 16, 3 entries give 4 * 16 * 1.5 = 96 and 25 entries give 11 * 16 * 1.5
    // = 264. Fractions are cut off.
    return (int)((shown + 1) * lineHeight * 1.5);
}

void qzChoice::GetSize(int* width, int* height) { GetUnionSize(width, height); }
void qzChoice::GetPosition(int* x, int* y) { qzLabelledItemPosition(this, x, y); }

void qzChoice::SetSize(int x, int y, int width, int height, int flags)
{
    // The requested height is not used: the list's own height follows from its entries.
    ResolvePosition(&x, &y, flags);
    if (width == -1 && height == -1 && (flags & 3) != 3)
        GetSize(&width, &height);
    HWND combo = GetHWND();
    int cB = 0, hB = 0;
    qzGetCharSize(combo, &cB, &hB, buttonFont);

    int automaticWidth = 100;
    if (noStrings > 0) {
        float widest = 0;
        for (int i = 0; i < noStrings; i++)
            if (char* text = GetString(i)) {
                float tw, th;
                GetTextExtent(text, &tw, &th, nullptr, nullptr, buttonFont);
                if (tw > widest)
                    widest = tw;
            }
        // Five average characters are added beside the widest entry: a text of 60 with cB 7 gives
        // 95. An empty choice stays at 100.
        automaticWidth = (int)(widest + 5 * cB);
    }
    int listHeight = qzChoiceListHeight(noStrings, hB);

    int controlX = x, controlY = y;
    int controlW = width >= 0 ? width : automaticWidth;
    int controlH = listHeight;
    // The automatic width is the list's own, not narrowed by a label beside it.
    qzPlaceItemLabel(this, x, y, 299, 3, labelFont, &controlX, &controlY, width >= 0 ? &controlW : nullptr,
                     &controlH);
    // These fallbacks apply when nothing is left of the size once the label is placed; hB 16 gives
    // a height of 24.
    if (controlH <= 0)
        controlH = (int)(hB * 1.5);
    if (controlW <= 0)
        controlW = 100;
    if (combo)
        MoveWindow(combo, controlX, controlY, controlW, controlH, TRUE);
    GetEventHandler()->OnSize(width, listHeight);
}

char* qzChoice::GetLabel() { return GetLabelWindowText(); }
void qzChoice::SetLabel(const char* label) { SetLabelWindowText(label); }

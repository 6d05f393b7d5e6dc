/*
 * Shows scrolling text in one of two ways: in a native edit control, or in a drawn window whose
 * peer keeps the lines in a list and paints them. The style given to Create picks the variant, and
 * the text methods branch on IsNative(). The base class is also a stream buffer that hands its
 * collected characters to WriteText. Keys for the native control are caught by a replacement
 * window procedure, turned into key events and passed to OnChar, which posts them back as
 * registered messages for the control's own procedure. Because those posts wait in the message
 * queue, many operations dispatch them first, so that they act on text that includes earlier
 * typing.
 */
#include "controls/qzTextWindow.h"

#include "foundation/qzDebugContext.h"
#include "foundation/qzEvent.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzClipboard.h"
#include "graphics/qzFont.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzApp.h"
#include "windows/qzControlServices.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzPanel.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzTextWindow, qzWindow)

namespace {

// Shared by all text windows: the native windows by control handle, the three messages through
// which OnChar replays keys, and the Shift and Control state the routing keeps.
qzList* TextWindowTable = nullptr;
// Zero until the first native window is created; OnChar and ProcessPendingKeys test keyDownMessage
// to see whether there can be any replayed keys.
UINT keyDownMessage = 0;
UINT charMessage = 0;
UINT keyUpMessage = 0;
// Changed only by real WM_KEYDOWN and WM_KEYUP messages. Replayed modifier keys leave it alone, so
// it keeps telling OnChar what the keyboard state was.
Bool shiftDown = FALSE;
Bool controlDown = FALSE;

const char* const kStreamErrorTitle = "Internal error";

void RegisterKeyMessages()
{
    if (keyDownMessage)
        return;
    keyDownMessage = RegisterWindowMessageA("QZ_KEYDOWN");
    charMessage = RegisterWindowMessageA("QZ_CHAR");
    keyUpMessage = RegisterWindowMessageA("QZ_KEYUP");
}

// The lines of a file, split at line feeds; a carriage return before a line feed belongs to the
// line end (as text-mode reading has it). Lines may be of any length.
Bool ReadLines(const char* file, std::vector<std::string>* lines)
{
    // Binary mode keeps carriage returns in the content, so the split below decides which of them
    // belong to a line end.
    FILE* f = fopen(file, "rb");
    if (!f)
        return FALSE;
    std::string content;
    char chunk[16384];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        content.append(chunk, n);
    // The error flag has to be read before fclose, after which the stream may no longer be used. A
    // read that breaks off half way yields no lines at all.
    Bool ok = !ferror(f);
    fclose(f);
    if (!ok)
        return FALSE;
    size_t start = 0;
    while (start < content.size()) {
        // The content "a\r\nb" gives "a" and "b", and so does "a\nb\n", because a final line feed
        // starts no extra line. "a\n\n" gives "a" and an empty line, and an empty file gives none.
        // A carriage return elsewhere stays in its line.
        size_t end = content.find('\n', start);
        size_t next = end == std::string::npos ? content.size() : end + 1;
        if (end == std::string::npos)
            end = content.size();
        else if (end > start && content[end - 1] == '\r')
            end--;
        lines->push_back(content.substr(start, end - start));
        start = next;
    }
    return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The portable base: stream buffer and output

qzTextWindowBase::qzTextWindowBase() : reserve(new char[qzTEXT_STREAM_BUFFER])
{
    // The whole reserve is the put area, so the stream calls overflow only once it is full; until
    // then characters wait for a flush.
    setp(reserve, reserve + qzTEXT_STREAM_BUFFER);
    font = StockSwiss12Font;
    if (font)
        font->Use();
}

// Characters still waiting in the put area are not written: by now the derived window is gone, so
// a stream has to be flushed before its window is destroyed.
qzTextWindowBase::~qzTextWindowBase()
{
    setp(nullptr, nullptr);
    delete[] reserve;
    reserve = nullptr;
}

// Only the first dropped file is loaded; the drop position plays no part.
void qzTextWindowBase::OnDropFiles(int count, char** files, int, int)
{
    if (count > 0 && files && files[0])
        LoadFile(files[0]);
}

void qzTextWindowBase::SetFont(qzFont* newFont) { font = newFont; }

// The stream calls this with the character that found no room, and sync calls it with end-of-file
// to mean "just empty the area". Waiting text and character go to WriteText as one string. The
// answer for end-of-file is 0, since answering end-of-file itself would report a failure.
qzTextWindowBase::int_type qzTextWindowBase::overflow(int_type c)
{
    if (!reserve) {
        qzError("Streambuf allocation failed", kStreamErrorTitle);
        return traits_type::eof();
    }
    // Nothing here sets up a get area, so unread characters in one mean that someone else has
    // changed the buffer's pointers.
    if (gptr() < egptr()) {
        qzError("Who's trespassing my get area?", kStreamErrorTitle);
        return traits_type::eof();
    }
    if (!pbase()) {
        qzError("Put area not opened", kStreamErrorTitle);
        setp(reserve, reserve + qzTEXT_STREAM_BUFFER);
    }
    std::string text(pbase(), (size_t)(pptr() - pbase()));
    Bool end = traits_type::eq_int_type(c, traits_type::eof());
    if (!end)
        text += traits_type::to_char_type(c);
    // Emptied first: the window may write to its own stream while it takes the text.
    setp(reserve, reserve + qzTEXT_STREAM_BUFFER);
    if (!text.empty())
        WriteText(text.c_str());
    return end ? 0 : c;
}

// Answers 0 both when there was nothing to write and after a successful overflow, which is what
// the stream takes as a good flush.
int qzTextWindowBase::sync()
{
    if (gptr() < egptr()) {
        qzError("Who's trespassing my get area?", kStreamErrorTitle);
        return traits_type::eof();
    }
    if (pbase() && pptr() > pbase())
        return (int)overflow(traits_type::eof());
    return 0;
}

// The stream is for output only, so every attempt to read meets the end at once.
qzTextWindowBase::int_type qzTextWindowBase::underflow() { return traits_type::eof(); }

// The inserters of this class call WriteText directly and bypass the put area. Characters written
// earlier through the stream buffer appear after this text unless they were flushed first.
qzTextWindowBase& qzTextWindowBase::operator<<(const char* text)
{
    WriteText(text ? text : "");
    return *this;
}

namespace {

// The format must match T as passed through variable arguments. The room suffices for the largest
// double: about 1.8e308 with "%.2f" takes 309 digits, a point, two decimals and perhaps a sign,
// 313 characters in all.
template <class T> void WriteFormatted(qzTextWindowBase* window, const char* format, T value)
{
    char text[400];
    snprintf(text, sizeof text, format, value);
    window->WriteText(text);
}

}  // namespace

qzTextWindowBase& qzTextWindowBase::operator<<(float value)
{
    WriteFormatted(this, "%.2f", (double)value);
    return *this;
}

qzTextWindowBase& qzTextWindowBase::operator<<(double value)
{
    WriteFormatted(this, "%.2f", value);
    return *this;
}

qzTextWindowBase& qzTextWindowBase::operator<<(int value)
{
    WriteFormatted(this, "%i", value);
    return *this;
}

qzTextWindowBase& qzTextWindowBase::operator<<(long value)
{
    WriteFormatted(this, "%ld", value);
    return *this;
}

// The character becomes a string of length one; a zero character becomes an empty string and
// writes nothing.
qzTextWindowBase& qzTextWindowBase::operator<<(char value)
{
    char text[2] = {value, 0};
    WriteText(text);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Construction

qzTextWindow::qzTextWindow()
    : textPeer(nullptr), fileName(nullptr), insertionPoint(0), previousProc(nullptr), lastMessage(0), lastFirst(0),
      lastSecond(0)
{
}

qzTextWindow::qzTextWindow(qzWindow* parentWindow, int x, int y, int width, int height, long style,
                           const char* windowName)
    : qzTextWindow()
{
    // Delegating to the default constructor has set every pointer to null before Create runs,
    // which matters because messages can arrive while the control is being set up.
    Create(parentWindow, x, y, width, height, style, windowName);
}

qzTextWindow::~qzTextWindow()
{
    // Taking the window out of the table first keeps qzFindTextWindow from answering an object
    // that is being destroyed.
    if (TextWindowTable && handle_)
        TextWindowTable->DeleteNode(TextWindowTable->Find((intptr_t)handle_));
    // The control's own procedure goes back before the window core destroys it, so the control
    // sees its last messages.
    if (handle_ && previousProc)
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, (LONG_PTR)previousProc);
    previousProc = nullptr;
    delete[] fileName;
    fileName = nullptr;
    // Gives back the use counted by the base constructor or by SetFont. The pointer is then
    // cleared so that no later destructor sees the released font.
    if (font)
        font->Release();
    font = nullptr;
}

Bool qzTextWindow::Create(qzWindow* parentWindow, int x, int y, int width, int height, long style,
                          const char* windowName)
{
    SetName(windowName);
    parent = parentWindow;
    windowStyle = style;
    // Only a panel hands out positions. For any other parent x and y stay as given, and negative
    // ones become 0 when the window is created.
    Bool inPanel = parentWindow && qzIsKindOfClass(parentWindow, "qzPanel");
    // Joining the panel first accounts for the item placed before, so the cursor is current.
    if (parentWindow)
        parentWindow->AddChild(this);
    if (inPanel)
        ((qzPanel*)parentWindow)->GetValidPosition(&x, &y);

    if (style & qzNATIVE_IMPL) {
        windowKind = qzWINDOW_KIND_OWN;
        windowId = qzNewControlId();
        // ES_WANTRETURN makes Enter start a new line in the text instead of pressing a dialog's
        // default button.
        DWORD nativeStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN;
        if (style & qzBORDER)
            nativeStyle |= WS_BORDER;
        if (style & qzREADONLY)
            nativeStyle |= ES_READONLY;
        // Without ES_AUTOHSCROLL the control wraps lines at its right edge, and its line numbers
        // and line count then refer to the wrapped lines.
        if (style & qzHSCROLL)
            nativeStyle |= WS_HSCROLL | ES_AUTOHSCROLL;
        HWND h = CreateWindowExA(0, "EDIT", "", nativeStyle, x < 0 ? 0 : x, y < 0 ? 0 : y, width < 0 ? 0 : width,
                                 height < 0 ? 0 : height, parentWindow ? parentWindow->GetHWND() : nullptr,
                                 (HMENU)(INT_PTR)windowId, qzGetInstance(), nullptr);
        // On failure handle_ stays null and Create still answers TRUE, which is why the native
        // branches of the other methods test handle_ before they send anything.
        if (!h) {
            qzDebugTrace("qzTextWindow::Create: edit control could not be created!\n");
        } else {
            if (!TextWindowTable)
                TextWindowTable = new qzList(qzListKeyInteger);
            RegisterKeyMessages();
            // The procedure needs both the table entry and previousProc to pass a message on. All
            // three steps must therefore be done before the first SendMessage below, or that
            // message would be answered with 0 and lost.
            handle_ = h;
            previousProc = (WNDPROC)SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)qzSubclassedTextWindowProc);
            TextWindowTable->Append((intptr_t)h, this);
            // Zero lifts the control's default limit on the length of typed text.
            SendMessageA(h, EM_SETLIMITTEXT, 0, 0);
            // Tab stops are measured in dialog units, a quarter of an average character's width
            // each, so 16 puts a stop at every fourth character.
            int tabStop = 16;
            SendMessageA(h, EM_SETTABSTOPS, 1, (LPARAM)&tabStop);
            SetWindowTextA(h, "");
            SetSize(x, y, width, height, 3);
        }
    } else {
        windowKind = qzWINDOW_KIND_PEER;
        DWORD nativeStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;
        if (style & qzBORDER)
            nativeStyle |= WS_BORDER;
        // textPeer stays null until the peer's constructor returns, so code reached during its
        // creation must cope with a missing peer, as the methods here do.
        textPeer = new qzTextWindowPeer(parentWindow ? parentWindow->GetWindowPeer() : nullptr, this, x, y, width,
                                        height, nativeStyle);
    }
    if (inPanel)
        ((qzPanel*)parentWindow)->SetLastItem(this);
    return TRUE;
}

// Answers null for a handle that is not in the table, which includes the time before the first
// native window exists.
qzTextWindow* qzFindTextWindow(HWND control)
{
    if (!TextWindowTable || !control)
        return nullptr;
    qzNode* node = TextWindowTable->Find((intptr_t)control);
    return node ? (qzTextWindow*)node->Data() : nullptr;
}

void qzTextWindow::SetSize(int x, int y, int width, int height, int flags)
{
    qzWindow::SetSize(x, y, width, height, flags);
}

// The window holds one use of its font and gives it back when the font changes. A null font ends
// the method early and leaves the control with the font it was last sent.
void qzTextWindow::SetFont(qzFont* newFont)
{
    if (font)
        font->Release();
    font = newFont;
    if (!font)
        return;
    font->Use();
    if (IsNative() && handle_) {
        font->CreateNative();
        SendMessageA(handle_, WM_SETFONT, (WPARAM)font->GetHFONT(), TRUE);
    } else if (textPeer) {
        // Character size decides how many lines and columns fit, so it must be measured before the
        // scroll ranges are worked out again.
        textPeer->MeasureFont();
        textPeer->SetScrollRanges(textPeer->clientWidth, textPeer->clientHeight);
        if (HWND h = GetHWND())
            InvalidateRect(h, nullptr, TRUE);
    }
}

void qzTextWindow::RememberFile(const char* file)
{
    // SaveFile without an argument passes fileName itself; freeing it here would leave the caller
    // with a dangling pointer.
    if (file == fileName)
        return;
    char* copy = qzCopyString(file);
    delete[] fileName;
    fileName = copy;
}

// ---------------------------------------------------------------------------------------------
// Keys

LRESULT CALLBACK qzSubclassedTextWindowProc(HWND control, UINT message, WPARAM first, LPARAM second)
{
    qzTextWindow* window = qzFindTextWindow(control);
    if (!window)
        return 0;
    WNDPROC previous = window->GetPreviousProc();
    // Replayed keys go straight to the control's own procedure under their standard message
    // numbers. Sending them through the switch below would raise another event and post them again
    // without end.
    if (message == charMessage)
        return CallWindowProcA(previous, control, WM_CHAR, first, second);
    if (message == keyDownMessage)
        return CallWindowProcA(previous, control, WM_KEYDOWN, first, second);
    if (message == keyUpMessage)
        return CallWindowProcA(previous, control, WM_KEYUP, first, second);

    window->RememberMessage(message, first, second);
    switch (message) {
    case WM_KEYDOWN:
        switch (first) {
        // These four keys also produce a WM_CHAR, and the event is raised there; raising one here
        // too would report each press twice.
        case VK_BACK:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_SPACE:
            return CallWindowProcA(previous, control, message, first, second);
        // Modifiers are only recorded and do not reach the control here. OnChar posts a modifier
        // change when an event's flags differ from this record.
        case VK_SHIFT:
            shiftDown = TRUE;
            return 0;
        case VK_CONTROL:
            controlDown = TRUE;
            return 0;
        default:
            window->SendCharEvent((int)first, FALSE);
            return 0;
        }
    case WM_KEYUP:
        if (first == VK_SHIFT) {
            shiftDown = FALSE;
            return 0;
        }
        if (first == VK_CONTROL) {
            controlDown = FALSE;
            return 0;
        }
        return CallWindowProcA(previous, control, message, first, second);
    case WM_CHAR:
        // The control does not get the character yet; it appears in the text only if OnChar posts
        // it back.
        window->SendCharEvent((int)first, TRUE);
        return 0;
    case WM_DROPFILES: {
        HDROP drop = (HDROP)first;
        POINT point = {0, 0};
        // The point and the names must be fetched before DragFinish, which frees the drop's
        // memory.
        DragQueryPoint(drop, &point);
        UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        // There is at least one slot, so the array's pointer can be used even when the count is 0.
        std::vector<char*> names(count > 0 ? count : 1, nullptr);
        for (UINT i = 0; i < count; i++) {
            // Room for 1000 characters and the terminator. The first byte is cleared so that a
            // failed query leaves an empty name.
            names[i] = new char[1001];
            names[i][0] = 0;
            DragQueryFileA(drop, i, names[i], 1001);
        }
        DragFinish(drop);
        window->GetEventHandler()->OnDropFiles((int)count, names.data(), point.x, point.y);
        // The names live only for the duration of the handler call, so a handler that wants to
        // keep one must copy it.
        for (UINT i = 0; i < count; i++)
            delete[] names[i];
        return CallWindowProcA(previous, control, message, first, second);
    }
    default:
        return CallWindowProcA(previous, control, message, first, second);
    }
}

// A key-down brings a virtual key, which is translated first; without a translation no event is
// raised, and a key that types something still gets its event from WM_CHAR. Characters are passed
// on as their own code.
void qzTextWindow::SendCharEvent(int code, Bool isCharacter)
{
    if (!isCharacter) {
        code = qzKeyCodeFromVirtualKey(code);
        if (!code)
            return;
    }
    qzKeyEvent event(qzEVENT_TYPE_CHAR);
    event.keyCode = code;
    event.shiftDown = shiftDown;
    event.controlDown = controlDown;
    event.eventObject = this;
    event.x = event.y = 0;
    OnChar(&event);
}

// Posts the key back to the control with the modifiers the event asks for, whatever the keyboard
// says. It has no effect on the drawn variant, which has no handle_.
void qzTextWindow::OnChar(qzKeyEvent* event)
{
    if (!event || !handle_ || !keyDownMessage)
        return;
    int isVirtual = FALSE;
    int key = qzVirtualKeyFromKeyCode((int)event->keyCode, &isVirtual);
    Bool control = event->controlDown ? TRUE : FALSE;
    Bool shift = event->shiftDown ? TRUE : FALSE;
    Bool controlChange = control != controlDown;
    Bool shiftChange = shift != shiftDown;
    // If the event has Control down while the key is up, the posts are Control down, the key,
    // Control up. If the event has it up while the key is held, they are Control up, the key,
    // Control down. The second pair of posts restores the state in reverse order, so Shift nests
    // inside Control.
    if (controlChange)
        PostMessageA(handle_, control ? keyDownMessage : keyUpMessage, VK_CONTROL, 1);
    if (shiftChange)
        PostMessageA(handle_, shift ? keyDownMessage : keyUpMessage, VK_SHIFT, 1);
    if (isVirtual) {
        PostMessageA(handle_, keyDownMessage, (WPARAM)key, 1);
        PostMessageA(handle_, keyUpMessage, (WPARAM)key, 1);
    } else {
        PostMessageA(handle_, charMessage, (WPARAM)event->keyCode, 1);
    }
    if (shiftChange)
        PostMessageA(handle_, shift ? keyUpMessage : keyDownMessage, VK_SHIFT, 1);
    if (controlChange)
        PostMessageA(handle_, control ? keyUpMessage : keyDownMessage, VK_CONTROL, 1);
}

// Dispatches the replayed keys still in the thread's queue, for all its text windows. Without
// this, text written by the program could land before characters the user typed earlier.
void qzTextWindow::ProcessPendingKeys()
{
    if (!keyDownMessage)
        return;
    // Registered numbers need be neither adjacent nor in order. With 0xC105, 0xC0F0 and 0xC106 the
    // range is 0xC0F0 to 0xC106; other messages that fall inside it are dispatched to their
    // windows as usual.
    UINT low = keyDownMessage, high = keyDownMessage;
    for (UINT m : {charMessage, keyUpMessage}) {
        if (m < low)
            low = m;
        if (m > high)
            high = m;
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, low, high, PM_REMOVE))
        DispatchMessageA(&message);
}

// ---------------------------------------------------------------------------------------------
// Files

Bool qzTextWindow::LoadFile(const char* file)
{
    if (!file || !*file || !qzFileExists(file))
        return FALSE;
    RememberFile(file);
    Clear();
    std::vector<std::string> lines;
    if (!ReadLines(file, &lines))
        return FALSE;
    if (IsNative()) {
        if (!handle_)
            return TRUE;
        std::string text;
        // Counts two more characters per line for the line end: "ab" and "c" need 4 + 3 = 7. The
        // last line gets a line end too, so the control shows an empty line after it.
        size_t total = 0;
        for (const std::string& line : lines)
            total += line.size() + 2;
        text.reserve(total);
        for (const std::string& line : lines) {
            text += line;
            text += "\r\n";
        }
        SetWindowTextA(handle_, text.c_str());
        // Freshly loaded text counts as unmodified, so Modified reports only what changes after
        // this point.
        SendMessageA(handle_, EM_SETMODIFY, FALSE, 0);
    } else if (textPeer) {
        // The first line read takes the empty line that clearing leaves, so that loading and
        // saving give the file back as it was.
        for (size_t i = 0; i < lines.size(); i++) {
            if (i == 0) {
                qzNode* empty = textPeer->lines->First();
                delete[] qzStringList::StringAt(empty);
                empty->SetData((qzObject*)qzCopyString(lines[0].c_str()));
            } else {
                textPeer->AddLine(lines[i].c_str());
            }
        }
        // Called once after all lines are in, so scroll bars and painting are updated a single
        // time.
        textPeer->Finish();
    }
    return TRUE;
}

Bool qzTextWindow::SaveFile(const char* file)
{
    // A null or empty argument means the name remembered from the last load or save. With neither
    // there is nowhere to write.
    const char* name = (file && *file) ? file : fileName;
    if (!name)
        return FALSE;
    RememberFile(name);
    std::string text;
    if (IsNative()) {
        char* contents = GetContents();
        // The control separates lines with "\r\n"; dropping the carriage returns turns "a\r\nb"
        // into "a\nb", the same form the drawn variant produces.
        for (const char* p = contents; *p; p++)
            if (*p != '\r')
                text += *p;
        delete[] contents;
    } else if (textPeer) {
        for (qzNode* node = textPeer->lines->First(); node; node = node->Next()) {
            text += qzStringList::StringAt(node);
            text += '\n';
        }
    }
    // A failed save leaves the old file as it was.
    if (!qzWriteFileReplacing(fileName, text.data(), text.size()))
        return FALSE;
    // Reached only after a successful write, so a failed save leaves the text marked as modified.
    if (IsNative() && handle_)
        SendMessageA(handle_, EM_SETMODIFY, FALSE, 0);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Text operations

void qzTextWindow::WriteText(const char* text)
{
    ProcessPendingKeys();
    if (!text)
        return;
    if (IsNative()) {
        if (!handle_)
            return;
        // The control needs "\r\n" to break a line, so "a\nb" is sent as "a\r\nb". Every line feed
        // gets a carriage return, so callers pass bare line feeds.
        std::string converted;
        for (const char* p = text; *p; p++) {
            if (*p == '\n')
                converted += '\r';
            converted += *p;
        }
        // Replaces the selection or inserts at the caret, which need not be the end of the text;
        // the drawn variant always appends. FALSE means the user cannot undo it.
        SendMessageA(handle_, EM_REPLACESEL, FALSE, (LPARAM)converted.c_str());
    } else if (textPeer) {
        textPeer->Write(text);
    }
}

void qzTextWindow::Clear()
{
    ProcessPendingKeys();
    if (IsNative()) {
        if (handle_)
            SetWindowTextA(handle_, "");
    } else if (textPeer) {
        textPeer->Reset();
        // Reset leaves the scroll position alone, and this call pulls it back. With 1 line and
        // room for 20 the limit is 1 - 20 + 2 = -17, taken as 0, so the view returns to the top.
        textPeer->SetScrollRanges(textPeer->clientWidth, textPeer->clientHeight);
        if (HWND h = GetHWND())
            InvalidateRect(h, nullptr, TRUE);
    }
}

// Clears only the modified mark; the text stays as it is.
void qzTextWindow::DiscardEdits()
{
    if (IsNative() && handle_)
        SendMessageA(handle_, EM_SETMODIFY, FALSE, 0);
}

Bool qzTextWindow::Modified()
{
    ProcessPendingKeys();
    if (IsNative() && handle_)
        return SendMessageA(handle_, EM_GETMODIFY, 0, 0) ? TRUE : FALSE;
    return FALSE;
}

// The caller owns the answer and frees it with delete[], also when it is empty. Native text comes
// with "\r\n" line ends, drawn text with "\n" after every line including the last.
char* qzTextWindow::GetContents()
{
    ProcessPendingKeys();
    if (IsNative()) {
        if (!handle_)
            return qzCopyString("");
        int length = GetWindowTextLengthA(handle_);
        char* text = new char[length + 1];
        text[0] = 0;
        GetWindowTextA(handle_, text, length + 1);
        return text;
    }
    std::string all;
    if (textPeer)
        for (qzNode* node = textPeer->lines->First(); node; node = node->Next()) {
            all += qzStringList::StringAt(node);
            all += '\n';
        }
    return qzCopyString(all.c_str());
}

// Positions count characters from 0, and a native line end counts as two: in "ab\r\ncd" the "c" is
// at position 4.
void qzTextWindow::SetInsertionPoint(long position)
{
    ProcessPendingKeys();
    insertionPoint = position;
    if (IsNative() && handle_) {
        SendMessageA(handle_, EM_SETSEL, (WPARAM)position, (LPARAM)position);
        SendMessageA(handle_, EM_SCROLLCARET, 0, 0);
        SendMessageA(handle_, EM_REPLACESEL, FALSE, (LPARAM) "");
    }
}

void qzTextWindow::SetInsertionPointEnd() { SetInsertionPoint(GetLastPosition()); }

// With a selection this answers its start, not its end.
long qzTextWindow::GetInsertionPoint()
{
    ProcessPendingKeys();
    if (!IsNative() || !handle_)
        return 0;
    DWORD start = 0, end = 0;
    SendMessageA(handle_, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return (long)start;
}

// Adds the length of the last line to its start: for "ab\r\ncd" that is 4 + 2 = 6. EM_LINELENGTH
// expects the position of a character in the line, not the line's number, hence the detour through
// EM_LINEINDEX.
long qzTextWindow::GetLastPosition()
{
    if (!IsNative() || !handle_)
        return 0;
    int lines = (int)SendMessageA(handle_, EM_GETLINECOUNT, 0, 0);
    long start = (long)SendMessageA(handle_, EM_LINEINDEX, (WPARAM)(lines - 1), 0);
    long length = (long)SendMessageA(handle_, EM_LINELENGTH, (WPARAM)start, 0);
    return start + length;
}

long qzTextWindow::XYToPosition(long x, long y)
{
    ProcessPendingKeys();
    if (!IsNative() || !handle_)
        return 0;
    return x + (long)SendMessageA(handle_, EM_LINEINDEX, (WPARAM)y, 0);
}

// The reverse of XYToPosition: position 5 on a line starting at 4 gives column 1. Either pointer
// may be null, and without a native control both values are left untouched.
void qzTextWindow::PositionToXY(long position, long* x, long* y)
{
    if (!IsNative() || !handle_)
        return;
    long line = (long)SendMessageA(handle_, EM_LINEFROMCHAR, (WPARAM)position, 0);
    long start = (long)SendMessageA(handle_, EM_LINEINDEX, (WPARAM)line, 0);
    if (x)
        *x = position - start;
    if (y)
        *y = line;
}

int qzTextWindow::GetNumberOfLines()
{
    ProcessPendingKeys();
    if (IsNative())
        return handle_ ? (int)SendMessageA(handle_, EM_GETLINECOUNT, 0, 0) : 0;
    return textPeer ? textPeer->lineCount : 0;
}

void qzTextWindow::ShowPosition(long position)
{
    if (!IsNative() || !handle_)
        return;
    long line = (long)SendMessageA(handle_, EM_LINEFROMCHAR, (WPARAM)position, 0);
    long top = (long)SendMessageA(handle_, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageA(handle_, EM_LINESCROLL, 0, (LPARAM)(line - top));
}

int qzTextWindow::GetLineLength(long line)
{
    ProcessPendingKeys();
    if (IsNative()) {
        if (!handle_)
            return -1;
        long start = (long)SendMessageA(handle_, EM_LINEINDEX, (WPARAM)line, 0);
        // The control answers -1 for a line past the end, which is told apart here from an
        // existing empty line of length 0.
        if (start < 0)
            return -1;
        return (int)SendMessageA(handle_, EM_LINELENGTH, (WPARAM)start, 0);
    }
    const char* text = textPeer ? textPeer->Line((int)line) : nullptr;
    return text ? (int)strlen(text) : -1;
}

// Copies one line without its line end and answers its length, or -1 with an empty buffer when
// there is no such line. The buffer needs 129 bytes for the native control, or
// qzTEXT_WINDOW_DRAWN_LINE + 1 for the drawn variant.
int qzTextWindow::GetLineText(long line, char* buffer)
{
    ProcessPendingKeys();
    if (!buffer)
        return -1;
    buffer[0] = 0;
    if (IsNative()) {
        if (!handle_)
            return -1;
        long start = (long)SendMessageA(handle_, EM_LINEINDEX, (WPARAM)line, 0);
        if (start < 0)
            return -1;
        // The first word of the buffer tells the control how much room there is.
        WORD room = 128;
        memcpy(buffer, &room, sizeof room);
        int n = (int)SendMessageA(handle_, EM_GETLINE, (WPARAM)line, (LPARAM)buffer);
        if (n < 0)
            n = 0;
        if (n > 128)
            n = 128;
        // EM_GETLINE does not write a terminating zero itself.
        buffer[n] = 0;
        return n;
    }
    const char* text = textPeer ? textPeer->Line((int)line) : nullptr;
    if (!text)
        return -1;
    // Loaded lines may be longer than the buffer's documented room.
    size_t n = strlen(text);
    if (n > qzTEXT_WINDOW_DRAWN_LINE)
        n = qzTEXT_WINDOW_DRAWN_LINE;
    memcpy(buffer, text, n);
    buffer[n] = 0;
    return (int)n;
}

// Works through the clipboard, whose previous contents are lost: the old range is cut, then the
// new text is put there and pasted at the caret the cut leaves. A null text only removes the
// range.
void qzTextWindow::Replace(long from, long to, const char* text)
{
    ProcessPendingKeys();
    if (!IsNative() || !handle_)
        return;
    SendMessageA(handle_, EM_SETSEL, (WPARAM)from, (LPARAM)to);
    SendMessageA(handle_, WM_CUT, 0, 0);
    if (!text)
        return;
    if (OpenClipboard(handle_)) {
        EmptyClipboard();
        qzSetClipboardData(qzCF_TEXT, (void*)text, 0, 0);
        CloseClipboard();
    }
    SendMessageA(handle_, WM_PASTE, 0, 0);
}

// The removed text ends up on the clipboard, because the range is cut rather than cleared.
void qzTextWindow::Remove(long from, long to)
{
    ProcessPendingKeys();
    if (!IsNative() || !handle_)
        return;
    SendMessageA(handle_, EM_SETSEL, (WPARAM)from, (LPARAM)to);
    SendMessageA(handle_, WM_CUT, 0, 0);
}

void qzTextWindow::SetSelection(long from, long to)
{
    ProcessPendingKeys();
    if (!IsNative() || !handle_)
        return;
    // The pair -1, -1 stands for the whole text. The control expects 0, -1 for that and would take
    // a start of -1 as a request to drop the selection.
    if (from == -1 && to == -1) {
        from = 0;
        to = -1;
    }
    SendMessageA(handle_, EM_SETSEL, (WPARAM)from, (LPARAM)to);
    SendMessageA(handle_, EM_SCROLLCARET, 0, 0);
}

void qzTextWindow::Copy()
{
    ProcessPendingKeys();
    if (IsNative() && handle_)
        SendMessageA(handle_, WM_COPY, 0, 0);
}

void qzTextWindow::Paste()
{
    ProcessPendingKeys();
    if (IsNative() && handle_)
        SendMessageA(handle_, WM_PASTE, 0, 0);
}

void qzTextWindow::Cut()
{
    ProcessPendingKeys();
    if (IsNative() && handle_)
        SendMessageA(handle_, WM_CUT, 0, 0);
}

void qzTextWindow::SetEditable(Bool editable)
{
    if (IsNative() && handle_)
        SendMessageA(handle_, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
}

// ---------------------------------------------------------------------------------------------
// The drawn variant's peer

qzTextWindowPeer::qzTextWindowPeer(qzWindowPeer* parentPeer, qzTextWindow* textWindow, int x, int y, int width,
                                   int height, DWORD style)
    : lines(new qzStringList), lineCount(0), currentLine(0), charWidth(8), lineHeight(16), clientWidth(0),
      clientHeight(0), firstVisibleLine(0), horizontalPosition(0), longestLine(300)
{
    // The list holds at least one line from here on. Write takes its last node and LoadFile its
    // first without a test for null, and lineCount has to match the list.
    lines->Add("");
    lineCount = 1;
    Create(parentPeer, "qzCanvasClass", textWindow, nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, width, height, style);
    if (handle) {
        RECT client;
        GetClientRect(handle, &client);
        clientWidth = client.right;
        clientHeight = client.bottom;
        MeasureFont();
        ShowScrollBar(handle, SB_BOTH, TRUE);
        SetScrollRanges(clientWidth, clientHeight);
    }
}

qzTextWindowPeer::~qzTextWindowPeer() { delete lines; }

void qzTextWindowPeer::MeasureFont()
{
    int w = 0, h = 0;
    qzGetCharSize(handle, &w, &h, window ? window->GetFont() : nullptr);
    // The fallback sizes keep both values above zero, since they are used as divisors throughout
    // the scrolling code.
    charWidth = w > 0 ? w : 8;
    lineHeight = h > 0 ? h : 16;
}

// The text belongs to the list and is valid only until that line is rewritten or the list is
// reset.
const char* qzTextWindowPeer::Line(int index) const
{
    if (index < 0 || index >= lineCount)
        return nullptr;
    return qzStringList::StringAt(lines->Nth(index));
}

void qzTextWindowPeer::Reset()
{
    delete lines;
    lines = new qzStringList;
    lines->Add("");
    lineCount = 1;
    currentLine = 0;
}

// Adds to the list and the count only. The caller must move currentLine and refresh the view, as
// Write does itself and LoadFile does through Finish.
void qzTextWindowPeer::AddLine(const char* text)
{
    lines->Add(text);
    lineCount++;
}

void qzTextWindowPeer::Finish()
{
    // Write extends the last node but draws currentLine, so both must refer to the same line
    // before more text arrives.
    currentLine = lineCount - 1;
    SetScrollRanges(clientWidth, clientHeight);
    if (handle)
        InvalidateRect(handle, nullptr, TRUE);
}

void qzTextWindowPeer::SetScrollRanges(int width, int height)
{
    int visible = lineHeight > 0 ? height / lineHeight : 0;
    int vertical = lineCount - visible + 2;
    if (vertical < 0 || lineCount + 2 == visible)
        vertical = 0;
    if (firstVisibleLine > vertical)
        firstVisibleLine = vertical;
    // Counted in characters: a width of 640 at 8 each shows 80 columns, which leaves 300 - 80 + 2
    // = 222 steps.
    int horizontal = longestLine - (charWidth > 0 ? width / charWidth : 0) + 2;
    if (horizontal < 0)
        horizontal = 0;
    if (horizontalPosition > horizontal)
        horizontalPosition = horizontal;
    if (!handle)
        return;
    // The ranges are set without redrawing and the positions with it, so each bar is drawn once,
    // in its final state.
    SetScrollRange(handle, SB_VERT, 0, vertical, FALSE);
    SetScrollPos(handle, SB_VERT, firstVisibleLine, TRUE);
    SetScrollRange(handle, SB_HORZ, 0, horizontal, FALSE);
    SetScrollPos(handle, SB_HORZ, horizontalPosition, TRUE);
}

void qzTextWindowPeer::PaintLine(HDC dc, int index)
{
    const char* text = Line(index);
    if (!text)
        return;
    // The 1 leaves a margin of one character at the left. At width 8 the text starts at 8 when
    // unscrolled and at -16 when scrolled by 3.
    int x = (1 - horizontalPosition) * charWidth;
    int y = (index - firstVisibleLine) * lineHeight;
    TextOutA(dc, x, y, text, (int)strlen(text));
}

namespace {

// Font and colours of the drawn text on a native context; answers the font it replaced.
HGDIOBJ PrepareTextDC(HDC dc, qzWindow* window)
{
    qzFont* font = window ? window->GetFont() : nullptr;
    HGDIOBJ old = nullptr;
    if (font) {
        font->CreateNative();
        if (font->GetHFONT())
            old = SelectObject(dc, font->GetHFONT());
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // An opaque background lets DrawCurrentLine paint a line over its shorter earlier state
    // without erasing it first.
    SetBkMode(dc, OPAQUE);
    return old;
}

}  // namespace

// Draws straight to the window instead of waiting for a paint message, so text shows while the
// program is still busy writing.
void qzTextWindowPeer::DrawCurrentLine()
{
    if (!handle)
        return;
    HDC dc = ::GetDC(handle);
    HGDIOBJ old = PrepareTextDC(dc, window);
    PaintLine(dc, currentLine);
    // The window's font must not stay selected in a context that is being given back.
    if (old)
        SelectObject(dc, old);
    ::ReleaseDC(handle, dc);
}

Bool qzTextWindowPeer::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(handle, &ps);
    FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = PrepareTextDC(dc, window);
    // One more line than fits completely, so that a line cut off at the bottom is painted too: 330
    // / 16 is 20, and 21 lines are drawn.
    int visible = lineHeight > 0 ? clientHeight / lineHeight + 1 : 1;
    for (int i = firstVisibleLine; i < lineCount && i < firstVisibleLine + visible; i++)
        PaintLine(dc, i);
    if (old)
        SelectObject(dc, old);
    EndPaint(handle, &ps);
    return TRUE;
}

void qzTextWindowPeer::OnSize(int width, int height, WPARAM)
{
    clientWidth = width;
    clientHeight = height;
    SetScrollRanges(width, height);
    if (handle)
        InvalidateRect(handle, nullptr, TRUE);
}

void qzTextWindowPeer::ScrollToLine(int first)
{
    int visible = lineHeight > 0 ? clientHeight / lineHeight : 0;
    // The same limit as in SetScrollRanges; the two must change together, or the view could move
    // beyond the range the bar shows.
    int maximum = lineCount - visible + 2;
    if (maximum < 0 || lineCount + 2 == visible)
        maximum = 0;
    MoveTo(SB_VERT, &firstVisibleLine, first, maximum);
}

void qzTextWindowPeer::MoveTo(int bar, int* position, int value, int maximum)
{
    // The upper limit is applied first, so the result is never below 0 even if the limit were
    // negative.
    if (value > maximum)
        value = maximum;
    if (value < 0)
        value = 0;
    // Without a change there is no repaint, which avoids flicker when a scroll repeats at either
    // end.
    if (value == *position)
        return;
    *position = value;
    if (handle) {
        SetScrollPos(handle, bar, value, TRUE);
        InvalidateRect(handle, nullptr, TRUE);
    }
}

// Appends to the last line, which is built up in a local string and copied to the list when the
// line ends or the text runs out. That saves a new allocation for every character.
void qzTextWindowPeer::Write(const char* text)
{
    qzNode* node = lines->Last();
    std::string line = qzStringList::StringAt(node);
    Bool pending = FALSE;
    // The node owns its string, so the old one is freed when the new copy takes its place.
    auto store = [&]() {
        char* copy = qzCopyString(line.c_str());
        delete[] qzStringList::StringAt(node);
        node->SetData((qzObject*)copy);
    };
    for (const char* p = text; *p; p++) {
        Bool feed = *p == '\n';
        // A full line is broken like one with a line feed, but the character that found no room is
        // not lost: it falls through and becomes the first of the new line.
        if (feed || line.size() >= qzTEXT_WINDOW_DRAWN_LINE) {
            // Storing comes before drawing, because PaintLine reads the text from the list.
            store();
            DrawCurrentLine();
            int finished = currentLine;
            currentLine++;
            AddLine("");
            node = lines->Last();
            line.clear();
            SetScrollRanges(clientWidth, clientHeight);
            int visible = lineHeight > 0 ? clientHeight / lineHeight : 0;
            if (finished >= firstVisibleLine + visible - 1)
                ScrollToLine(lineCount - visible);
            // The new line is already in the list as an empty string, so a text ending in a line
            // feed needs no further store.
            pending = FALSE;
            if (feed)
                continue;
        }
        line += *p;
        pending = TRUE;
    }
    if (pending) {
        store();
        DrawCurrentLine();
    }
}

namespace {

// Where a scroll code moves a position (not yet limited); FALSE for codes that move nothing.
Bool ScrollTarget(WORD code, WORD thumb, int current, int page, int last, int* target)
{
    // The target may be negative or too large; MoveTo limits it. Codes such as the end of a scroll
    // answer FALSE and leave the target unset, so callers must not use it then.
    switch (code) {
    case SB_LINEUP: *target = current - 1; return TRUE;
    case SB_LINEDOWN: *target = current + 1; return TRUE;
    case SB_PAGEUP: *target = current - page; return TRUE;
    case SB_PAGEDOWN: *target = current + page; return TRUE;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: *target = thumb; return TRUE;
    case SB_TOP: *target = 0; return TRUE;
    case SB_BOTTOM: *target = last; return TRUE;
    default: return FALSE;
    }
}

}  // namespace

void qzTextWindowPeer::OnVScroll(WORD code, WORD position, HWND)
{
    int visible = lineHeight > 0 ? clientHeight / lineHeight : 1;
    int first;
    // A page is the number of lines that fit completely. Scrolling to the bottom asks for
    // lineCount, which ScrollToLine brings within its limit.
    if (ScrollTarget(code, position, firstVisibleLine, visible, lineCount, &first))
        ScrollToLine(first);
}

void qzTextWindowPeer::OnHScroll(WORD code, WORD position, HWND)
{
    int columns = charWidth > 0 ? clientWidth / charWidth : 1;
    // Matches the horizontal range in SetScrollRanges, and also serves as the target for scrolling
    // fully to the right.
    int maximum = longestLine - columns + 2;
    if (maximum < 0)
        maximum = 0;
    int x;
    if (ScrollTarget(code, position, horizontalPosition, columns, maximum, &x))
        MoveTo(SB_HORZ, &horizontalPosition, x, maximum);
}

/*
 * Puts a scroll bar and a slider on top of the native Windows SCROLLBAR control; the slider adds a
 * read-only value box, two limit texts and an optional label as separate windows. Create enters
 * the native handle in qzScrollBarTable and the destructor removes it, so qzControlScroll can find
 * the object a scroll message belongs to. The handler for its class works out the new position,
 * stores it, and then sends a command event through the hooks and the callback. The position lives
 * in the native control, while the objects keep the lengths and limits. SetValue called by the
 * program sends no event.
 */
#include "controls/qzScrollBar.h"

#include "controls/qzListBox.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzFont.h"
#include "windows/qzApp.h"
#include "windows/qzControlServices.h"
#include "windows/qzCtl3d.h"

#include <cstdio>

// Maps a native handle, taken as an integer key, to its object. Sliders and scroll bars share the
// list, so a handler must check the class before it casts.
qzList qzScrollBarTable(qzListKeyInteger);

namespace {

qzWindow* FindScrollItem(HWND control)
{
    qzNode* node = control ? qzScrollBarTable.Find((intptr_t)control) : nullptr;
    return node ? (qzWindow*)node->Data() : nullptr;
}

// Has to run before the object is gone: Windows may give the same handle value to a later window,
// and a stale node would then lead to a destroyed object. A null or unlisted handle does nothing,
// which covers an object whose creation failed.
void ForgetScrollItem(HWND control)
{
    if (qzNode* node = control ? qzScrollBarTable.Find((intptr_t)control) : nullptr)
        qzScrollBarTable.DeleteNode(node);
}

// The step of a scroll code: line, page or to the thumb; 0 for the codes that only report.
int ScrollStep(int code, int page, int thumb, int position)
{
    // With page 10 and position 40, page up gives -10 and a thumb dragged to 55 gives 15. The
    // end-of-scroll and thumb-release codes give 0, because tracking has already moved the bar.
    switch (code) {
    case SB_LINEUP: return -1;
    case SB_LINEDOWN: return 1;
    case SB_PAGEUP: return -page;
    case SB_PAGEDOWN: return page;
    case SB_THUMBTRACK: return thumb - position;
    default: return 0;
    }
}

void SetNumberText(HWND window, int value)
{
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 bytes are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    if (window)
        SetWindowTextA(window, text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Portable base

qzScrollBarBase::qzScrollBarBase() {}

// The unnamed arguments are not used at this level; qzScrollBar's constructor passes them again to
// Create, which does the work.
qzScrollBarBase::qzScrollBarBase(qzPanel* panel, qzFunction, int, int, int, int, long style, const char*)
{
    // A bar has neither label nor text: it takes no fonts (and so holds no usage counts).
    qzInitItemBase(this, panel, style, TRUE);
}

// Sets the value before the event goes out, so a callback that reads the bar finds the new
// position.
int qzScrollBarBase::Command(qzCommandEvent& event)
{
    SetValue(event.commandInt);
    return ProcessCommand(event);
}

// The hooks run twice, with TRUE before the callback and with FALSE after it. A non-zero answer
// from the first round ends the command: neither the callback nor the second round runs.
int qzScrollBarBase::ProcessCommand(qzCommandEvent& event)
{
    int consumed = qzCallCommandHooks(&event, TRUE);
    if (consumed)
        return consumed;
    if (qzFunction function = GetCallback())
        function(*this, event);
    return qzCallCommandHooks(&event, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Scroll bar

QZ_IMPLEMENT_DYNAMIC_CLASS(qzScrollBar, qzItem)

qzScrollBar::qzScrollBar() : pageLength(1), viewLength(1) { windowKind = qzWINDOW_KIND_OWN; }

// A failed Create shows just as a null GetHWND, which the methods below test before they touch the
// native bar. Both lengths are set first, so they hold 1 even then.
qzScrollBar::qzScrollBar(qzPanel* panel, qzFunction callback, int x, int y, int width, int height, long style,
                         const char* name)
    : qzScrollBarBase(panel, callback, x, y, width, height, style, name), pageLength(1), viewLength(1)
{
    Create(panel, callback, x, y, width, height, style, name);
}

qzScrollBar::~qzScrollBar() { ForgetScrollItem(GetHWND()); }

Bool qzScrollBar::Create(qzPanel* panel, qzFunction callback, int x, int y, int width, int height, long style,
                         const char* itemName)
{
    windowKind = qzWINDOW_KIND_OWN;
    if (!BeginCreate(panel, itemName, style, FALSE, FALSE))
        return FALSE;
    TakePanelColours(panel, FALSE);
    panel->GetValidPosition(&x, &y);
    // -1 asks for the default: 140 along the bar and 14 across it, so a horizontal bar becomes 140
    // by 14 and a vertical one 14 by 140.
    if (width == -1)
        width = (style & qzHORIZONTAL) ? 140 : 14;
    if (height == -1)
        height = (style & qzVERTICAL) ? 140 : 14;
    // Without qzHORIZONTAL the bar is vertical; the slider does the opposite and is horizontal
    // unless qzVERTICAL is given.
    DWORD native = WS_CHILD | WS_VISIBLE | ((style & qzHORIZONTAL) ? SBS_HORZ : SBS_VERT);
    HWND bar = CreateControlWindow(panel, "SCROLLBAR", "scrollbar", native);
    if (!bar)
        return FALSE;
    qzScrollBarTable.Append((intptr_t)bar, this);
    // Matches the first range of 0 to 1, which is what SetObjectLength(2) would give with a view
    // length of 1. A longer object length must be set before higher positions can hold.
    pageLength = viewLength = 1;
    ::SetScrollRange(bar, SB_CTL, 0, 1, FALSE);
    ::SetScrollPos(bar, SB_CTL, 0, FALSE);
    ShowWindow(bar, SW_SHOW);
    qzItem::SetSize(x, y, width, height, 3);
    panel->SetLastItem(this);
    SetCallback(callback);
    return TRUE;
}

// Windows clamps the position to the current range, so the range has to be set first.
void qzScrollBar::SetValue(int position)
{
    if (HWND bar = GetHWND())
        ::SetScrollPos(bar, SB_CTL, position, TRUE);
}

int qzScrollBar::GetValue()
{
    HWND bar = GetHWND();
    return bar ? ::GetScrollPos(bar, SB_CTL) : 0;
}

// The range ends at the last position that still fills the view: length 100 with view 20 gives 0
// to 80. A view as long as the object or longer gives 0. The view length is read at this moment,
// so after changing it call this again.
void qzScrollBar::SetObjectLength(int length)
{
    int range = length - viewLength;
    if (range < 0)
        range = 0;
    if (HWND bar = GetHWND())
        ::SetScrollRange(bar, SB_CTL, 0, range, TRUE);
}

// The maximum is the end of the range, not the object length: 80 for length 100 and view 20. The
// four pointers are written unconditionally and must not be null.
void qzScrollBar::GetValues(int* position, int* view, int* maximumPosition, int* page)
{
    int low = 0, high = 0;
    if (HWND bar = GetHWND())
        ::GetScrollRange(bar, SB_CTL, &low, &high);
    *position = GetValue();
    *view = viewLength;
    *maximumPosition = high;
    *page = pageLength;
}

void qzScrollBarOnScroll(HWND control, int code, int thumb)
{
    qzWindow* found = FindScrollItem(control);
    if (!found || !found->IsKindOf(QZ_CLASSINFO(qzScrollBar)))
        return;
    qzScrollBar* bar = (qzScrollBar*)found;
    int position = ::GetScrollPos(control, SB_CTL);
    // The thumb is taken as an unsigned 16-bit number, up to 65535, because this bar's range
    // starts at 0; the slider reads it as signed.
    int step = ScrollStep(code, bar->pageLength, thumb & 0xFFFF, position);
    if (step == 0)
        return;
    int low = 0, high = 0;
    ::GetScrollRange(control, SB_CTL, &low, &high);
    // Steps past an end are clamped: from 95 with page 10 and a range up to 99, 105 becomes 99. At
    // an end the event is still sent, with the unchanged position.
    int next = position + step;
    if (next < 0)
        next = 0;
    if (next > high)
        next = high;
    bar->SetValue(next);
    qzCommandEvent event(qzEVENT_TYPE_SCROLLBAR_COMMAND);
    event.commandInt = next;
    event.SetEventObject(bar);
    // The qualified name calls the base version directly, so an override in a derived class is not
    // run here.
    bar->qzScrollBarBase::ProcessCommand(event);
}

// ---------------------------------------------------------------------------------------------
// Slider

QZ_IMPLEMENT_DYNAMIC_CLASS(qzSlider, qzItem)

qzSlider::qzSlider()
    : valueBox(nullptr), minimumText(nullptr), maximumText(nullptr), minimum(0), maximum(0), pageStep(0), spare(0)
{
    windowKind = qzWINDOW_KIND_OWN;
}

// The part handles become null before Create runs, so the destructor can tell which windows exist
// if creation stops halfway.
qzSlider::qzSlider(qzPanel* panel, qzFunction callback, const char* label, int value, int minimumValue,
                   int maximumValue, int width, int x, int y, long style, const char* name)
    : qzSliderBase(panel, callback, label, value, minimumValue, maximumValue, width, x, y, style, name),
      valueBox(nullptr), minimumText(nullptr), maximumText(nullptr), minimum(0), maximum(0), pageStep(0), spare(0)
{
    Create(panel, callback, label, value, minimumValue, maximumValue, width, x, y, style, name);
}

qzSlider::~qzSlider()
{
    // Set before the windows go, because DestroyWindow sends messages before it returns.
    beingDestroyed = TRUE;
    HWND* parts[3] = {&minimumText, &maximumText, &valueBox};
    for (HWND* part : parts)
        if (*part) {
            // The id must be read while the window still exists. It gives back the one
            // CreateAuxiliary took from qzNewControlId.
            qzReleaseControlId(GetDlgCtrlID(*part));
            DestroyWindow(*part);
            *part = nullptr;
        }
    ForgetScrollItem(GetHWND());
}

// Makes one of the slider's extra windows with no size; SetSize places it later. On failure the id
// is given back and null returned, which the later steps accept as a missing part.
HWND qzSlider::CreateAuxiliary(qzPanel* panel, const char* className, const char* text, DWORD style)
{
    long id = qzNewControlId();
    HWND window = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, panel->GetHWND(),
                                  (HMENU)(intptr_t)id, qzGetInstance(), nullptr);
    if (!window) {
        qzReleaseControlId(id);
        return nullptr;
    }
    if (!(panel->GetWindowStyle() & qzUSER_COLOURS))
        Ctl3dSubclassCtl(window);
    return window;
}

Bool qzSlider::Create(qzPanel* panel, qzFunction callback, const char* label, int value, int minimumValue,
                      int maximumValue, int width, int x, int y, long style, const char* itemName)
{
    windowKind = qzWINDOW_KIND_OWN;
    if (!BeginCreate(panel, itemName, style, TRUE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    InitLabelPosition();
    panel->GetValidPosition(&x, &y);
    // Stored early because the limit texts and the measuring in SetSize read them.
    minimum = minimumValue;
    maximum = maximumValue;
    if (label)
        CreateLabelWindow(panel, label);
    char text[16];
    valueBox = CreateAuxiliary(panel, "EDIT", "", WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL);
    std::snprintf(text, sizeof text, "%d", minimum);
    minimumText = CreateAuxiliary(panel, "STATIC", text, 0);
    HWND bar = CreateControlWindow(panel, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE |
                                                              ((style & qzVERTICAL) ? SBS_VERT : SBS_HORZ));
    std::snprintf(text, sizeof text, "%d", maximum);
    maximumText = CreateAuxiliary(panel, "STATIC", text, 0);
    // The extra windows already made stay in their members, and the destructor removes them.
    if (!bar)
        return FALSE;
    qzScrollBarTable.Append((intptr_t)bar, this);
    // A page is a tenth of the range at creation: 0 to 100 gives 10. The range is then set before
    // the position, which Windows clamps to it.
    pageStep = (maximum - minimum) / 10;
    ::SetScrollRange(bar, SB_CTL, minimum, maximum, FALSE);
    ::SetScrollPos(bar, SB_CTL, value, FALSE);
    ShowWindow(bar, SW_SHOW);
    SendFont(minimumText, buttonFont, FALSE);
    SendFont(maximumText, buttonFont, FALSE);
    SendFont(valueBox, buttonFont, FALSE);
    // The bar must exist by now, as its handle is used for measuring. The height of -1 makes a
    // vertical bar come out 100 high.
    SetSize(x, y, width, -1, 3);
    SetValue(value);
    panel->SetLastItem(this);
    SetCallback(callback);
    if (label && (style & qzFIXED_LENGTH))
        SetLabel(label);
    return TRUE;
}

int qzSlider::GetValue()
{
    HWND bar = GetHWND();
    return bar ? ::GetScrollPos(bar, SB_CTL) : 0;
}

// Moves the bar and writes the number in the value box. Keep the value within the limits: Windows
// clamps the bar's position, but the box shows the number as given.
void qzSlider::SetValue(int value)
{
    if (HWND bar = GetHWND())
        ::SetScrollPos(bar, SB_CTL, value, TRUE);
    SetNumberText(valueBox, value);
}

void qzSlider::SetRange(int minimumValue, int maximumValue)
{
    minimum = minimumValue;
    maximum = maximumValue;
    SetNumberText(minimumText, minimum);
    SetNumberText(maximumText, maximum);
    if (HWND bar = GetHWND())
        ::SetScrollRange(bar, SB_CTL, minimum, maximum, TRUE);
}

char* qzSlider::GetLabel() { return labelHWND ? ReadWindowText(labelHWND, 300) : nullptr; }
void qzSlider::SetLabel(const char* label) { SetLabelWindowText(label); }

// Answers for the label, the value box and both limit texts, not for the bar. Null is ruled out
// first, since it would match a part that was not created.
Bool qzSlider::ItemHasLabelHWND(HWND handle)
{
    return handle && (handle == labelHWND || handle == valueBox || handle == minimumText || handle == maximumText);
}

// The size is that of the rectangle around all five windows: a label from 10 to 50 and a bar from
// 60 to 200 give a width of 190.
void qzSlider::GetSize(int* width, int* height)
{
    RECT rect = {-1, -1, -1, -1};
    HWND parts[5] = {GetHWND(), labelHWND, minimumText, maximumText, valueBox};
    for (HWND part : parts)
        qzUnionWindowRect(part, &rect);
    Bool any = rect.left >= 0 || rect.right >= 0;
    *width = any ? rect.right - rect.left : 0;
    *height = any ? rect.bottom - rect.top : 0;
}

void qzSlider::GetPosition(int* x, int* y)
{
    RECT rect = {-1, -1, -1, -1};
    HWND parts[5] = {GetHWND(), labelHWND, minimumText, maximumText, valueBox};
    for (HWND part : parts)
        qzUnionWindowRect(part, &rect);
    // Window rectangles are in screen coordinates, so the corner is converted to the parent's
    // client area, or is 0, 0 when no rectangle was found.
    POINT corner = {rect.left, rect.top};
    if (rect.left < 0 && rect.right < 0)
        corner = {0, 0};
    else if (parent && parent->GetHWND())
        ::ScreenToClient(parent->GetHWND(), &corner);
    *x = corner.x;
    *y = corner.y;
}

void qzSlider::SetSize(int x, int y, int width, int height, int flags)
{
    ResolvePosition(&x, &y, flags);
    HWND bar = GetHWND();
    float cx = (float)x, cy = (float)y;
    int cwi = 0, chi = 0;
    qzGetCharSize(bar, &cwi, &chi, buttonFont);
    float cw = (float)cwi, ch = (float)chi;
    char text[16];
    float mw, th, xw, xh;
    std::snprintf(text, sizeof text, "%d", minimum);
    GetTextExtent(text, &mw, &th, nullptr, nullptr, buttonFont);
    std::snprintf(text, sizeof text, "%d", maximum);
    GetTextExtent(text, &xw, &xh, nullptr, nullptr, buttonFont);
    // Wide enough for the longer limit text and three characters more: with 7-pixel digits, limits
    // 0 and 100 give 21 + 21 = 42.
    float vw = (mw > xw ? mw : xw) + 3 * cw;
    Bool vertical = (windowStyle & qzVERTICAL) != 0;

    float lcw = 0, lch = 0, tw = 0, lth = 0;
    if (labelHWND) {
        int lcwi = 0, lchi = 0;
        qzGetCharSize(bar, &lcwi, &lchi, labelFont);
        lcw = (float)lcwi;
        lch = (float)lchi;
        GetTextExtent(ReadWindowText(labelHWND, 300), &tw, &lth, nullptr, nullptr, labelFont);
    }
    // A missing window is skipped, though the space for it is still counted.
    auto place = [](HWND window, float px, float py, float w, float h) {
        if (window)
            MoveWindow(window, (int)px, (int)py, (int)w, (int)h, TRUE);
    };
    if (!vertical) {
        if (labelHWND) {
            // Centres the lower row against the higher one: label height 10 beside 16 moves the
            // label down 3, while 20 beside 16 moves the other parts down 2.
            float labelOffset = lch > ch ? 0 : (ch - lch) / 2;
            float othersOffset = lch > ch ? (lch - ch) / 2 : 0;
            place(labelHWND, cx, y + labelOffset, 2 * lcw + tw, lth);
            if (GetLabelPosition() == qzHORIZONTAL) {
                cx += 3 * lcw + tw;
                cy += othersOffset;
            } else {
                cy += lch;
            }
        }
        place(valueBox, cx, cy, vw, th);
        cx += vw + cw;
        place(minimumText, cx, cy, mw, ch);
        cx += cw + mw;
        // The bar takes what is left. With x 10, width 300, no label, box 42, texts 7 and 21 and
        // gap 7, cx is 73 and the bar 209 wide, so the maximum text ends at 310, which is x plus
        // width.
        float bw = width - (cx - x) - xw - cw;
        // Below 100 the bar stops shrinking, so the slider can become wider than asked.
        if (bw < 100)
            bw = 100;
        place(bar, cx, cy, bw, ch);
        cx += bw + cw;
        place(maximumText, cx, cy, xw, ch);
    } else {
        if (labelHWND) {
            place(labelHWND, cx, (float)y, 2 * lcw + tw, lth);
            cy += lch;
        }
        place(valueBox, cx, cy, vw, th);
        cy += th;
        place(minimumText, cx, cy, mw, ch);
        cy += ch;
        // With height 200, no label and lines of 16, the bar gets 200 - 32 - 32 = 136. A negative
        // rest, as with height -1, gives 100.
        float bh = height - (cy - y) - 2 * ch;
        if (bh < 0)
            bh = 100;
        place(bar, cx, cy, ch, bh);
        cy += bh;
        place(maximumText, cx, cy, xw, ch);
    }
    GetEventHandler()->OnSize(width, height);
}

void qzSliderOnScroll(HWND control, int code, int thumb)
{
    qzWindow* found = FindScrollItem(control);
    if (!found || !found->IsKindOf(QZ_CLASSINFO(qzSlider)))
        return;
    qzSlider* slider = (qzSlider*)found;
    int position = ::GetScrollPos(control, SB_CTL);
    // The cast to short keeps negative positions: 0xFFFF means -1 here, where the scroll bar would
    // read 65535.
    int step = ScrollStep(code, slider->pageStep, (short)thumb, position);
    if (step == 0)
        return;
    int next = position + step;
    // A step that would leave the limits is dropped, not clamped: from 95 with page 10 and maximum
    // 100 the slider stays at 95 and sends no event.
    if (next < slider->minimum || next > slider->maximum)
        return;
    slider->SetValue(next);
    qzCommandEvent event(qzEVENT_TYPE_SLIDER_COMMAND);
    event.commandInt = next;
    event.SetEventObject(slider);
    slider->ProcessCommand(event);
}

// Entry point for scroll messages, which name just the native control. A handle that is not in the
// table is ignored.
void qzControlScroll(HWND control, WORD code, WORD position)
{
    qzWindow* found = FindScrollItem(control);
    if (!found)
        return;
    if (found->IsKindOf(QZ_CLASSINFO(qzSlider)))
        qzSliderOnScroll(control, code, position);
    else if (found->IsKindOf(QZ_CLASSINFO(qzScrollBar)))
        qzScrollBarOnScroll(control, code, position);
}

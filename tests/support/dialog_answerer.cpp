/*
 * Finds dialogs on the current thread, records what they show and answers them. An activation hook
 * and a 50 ms thread timer both lead to Answer, which filters out repeats and then either calls
 * the callback or posts a button's command. Neither system callback carries an object, so both
 * reach the newest answerer through one file-wide pointer; answerers nest and must be destroyed in
 * reverse order of creation. DescribeWhenFilled has its own queue and timer and works without a
 * live answerer.
 */
#include "support/dialog_answerer.h"

#include <algorithm>
#include <cctype>

namespace morvatest {

namespace {
DialogAnswerer* current = nullptr;
// Built at first use, so a class can be added even during static initialisation. Added names stay
// until the process ends.
std::vector<std::string>& dialogClasses()
{
    static std::vector<std::string> classes = {"#32770"};
    return classes;
}


std::string withoutMnemonics(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '&')
            out += c;
    return out;
}

bool sameLabel(const std::string& a, const std::string& b)
{
    std::string x = withoutMnemonics(a), y = withoutMnemonics(b);
    // The sizes must be compared first, because std::equal reads as many characters from y as x
    // has. "&Yes" and "YES" match: both come down to three letters that agree in lower case.
    return x.size() == y.size() &&
           std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower((unsigned char)p) == std::tolower((unsigned char)q);
           });
}

bool isButton(HWND h)
{
    if (_stricmp(WindowClass(h).c_str(), "Button") != 0)
        return false;
    // The low four bits hold the button type. Check boxes, radio buttons and group boxes share the
    // class "Button" and are ruled out here.
    LONG style = GetWindowLongA(h, GWL_STYLE) & 0x0F;
    return style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON || style == BS_OWNERDRAW;
}

BOOL CALLBACK collectChild(HWND h, LPARAM p)
{
    auto* d = reinterpret_cast<SeenDialog*>(p);
    std::string cls = WindowClass(h);
    if (isButton(h))
        d->buttons.push_back(withoutMnemonics(WindowTitle(h)));
    else if (_stricmp(cls.c_str(), "Static") == 0) {
        std::string t = WindowTitle(h);
        if (!t.empty()) {
            // Empty texts were skipped above, so the newline only ever separates two real texts:
            // "A", "" and "B" become "A\nB".
            if (!d->text.empty())
                d->text += '\n';
            d->text += t;
        }
    }
    return TRUE;
}

struct FindLabel {
    std::string label;
    HWND found = nullptr;
};

BOOL CALLBACK findChild(HWND h, LPARAM p)
{
    auto* f = reinterpret_cast<FindLabel*>(p);
    if (isButton(h) && sameLabel(WindowTitle(h), f->label)) {
        f->found = h;
        // Returning FALSE stops the enumeration, so the first matching button wins.
        return FALSE;
    }
    return TRUE;
}
}  // namespace

DialogAnswerer::DialogAnswerer(const std::string& buttonLabel) : label(buttonLabel) { Install(); }

DialogAnswerer::DialogAnswerer(int buttonId) : id(buttonId) { Install(); }

DialogAnswerer::DialogAnswerer(std::function<void(HWND)> answer) : callback(std::move(answer)) { Install(); }

void DialogAnswerer::Install()
{
    // With A alive, creating B stores A here, and destroying B makes A current again.
    previous = current;
    current = this;
    hook = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    // Without a window the system chooses the timer's id, so the returned value must be kept for
    // KillTimer. Any message loop on this thread that dispatches WM_TIMER runs Poll, including a
    // dialog's modal loop.
    timer = SetTimer(nullptr, 0, 50, Poll);
}

DialogAnswerer::~DialogAnswerer()
{
    if (hook)
        UnhookWindowsHookEx(hook);
    if (timer)
        KillTimer(nullptr, timer);
    current = previous;
}

void DialogAnswerer::AddDialogClass(const char* name) { dialogClasses().push_back(name); }

SeenDialog DialogAnswerer::Describe(HWND dialog)
{
    SeenDialog d;
    d.className = WindowClass(dialog);
    d.caption = WindowTitle(dialog);
    EnumChildWindows(dialog, collectChild, reinterpret_cast<LPARAM>(&d));
    // A message box keeps its text in the static control 0xFFFF.
    char buf[2048];
    // Text already collected stays if it contains the box's text; otherwise the box's text
    // replaces it.
    if (GetDlgItemTextA(dialog, 0xFFFF, buf, sizeof buf) > 0 && d.text.find(buf) == std::string::npos)
        d.text = buf;
    return d;
}

namespace {
struct PendingDialog {
    HWND dialog;
    std::function<void(HWND, const SeenDialog&)> then;
};
std::vector<PendingDialog>& pendingDialogs()
{
    static std::vector<PendingDialog> pending;
    return pending;
}
// Nonzero while the queue's timer runs; one timer serves all waiting dialogs.
UINT_PTR pendingTimer = 0;

BOOL CALLBACK collectShownButton(HWND h, LPARAM p)
{
    if (isButton(h) && IsWindowVisible(h))
        reinterpret_cast<std::vector<std::string>*>(p)->push_back(withoutMnemonics(WindowTitle(h)));
    return TRUE;
}

void CALLBACK readPendingDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    std::vector<PendingDialog>& pending = pendingDialogs();
    for (size_t i = 0; i < pending.size();) {
        HWND dialog = pending[i].dialog;
        // The index moves on only past an entry that stays. Erasing shifts the next entry into the
        // same place.
        if (IsWindow(dialog) && !IsWindowVisible(dialog)) {
            i++;
            continue;
        }
        // Copied and removed before the callback runs, since the callback may queue another dialog
        // and so reallocate the vector, or pump messages and re-enter this function.
        PendingDialog ready = pending[i];
        pending.erase(pending.begin() + (long)i);
        if (!IsWindow(dialog))
            continue;
        SeenDialog d = DialogAnswerer::Describe(dialog);
        // Describe also lists hidden buttons; this list is rebuilt with the visible ones.
        d.buttons.clear();
        EnumChildWindows(dialog, collectShownButton, reinterpret_cast<LPARAM>(&d.buttons));
        ready.then(dialog, d);
    }
    // Tested after the callbacks, so a dialog queued by one of them keeps the timer running.
    if (pending.empty() && pendingTimer) {
        KillTimer(nullptr, pendingTimer);
        pendingTimer = 0;
    }
}
}  // namespace

void DialogAnswerer::DescribeWhenFilled(HWND dialog, std::function<void(HWND, const SeenDialog&)> then)
{
    pendingDialogs().push_back({dialog, std::move(then)});
    if (!pendingTimer)
        pendingTimer = SetTimer(nullptr, 0, 10, readPendingDialogs);
}

HWND DialogAnswerer::FindButton(HWND dialog, const std::string& buttonLabel)
{
    FindLabel f{buttonLabel};
    EnumChildWindows(dialog, findChild, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

void DialogAnswerer::Press(HWND dialog, int buttonId)
{
    HWND button = GetDlgItem(dialog, buttonId);
    // Posted, not sent: the dialog handles the command from its message loop after the hook or
    // timer callback has returned. If no control has this id, the command still goes out with a
    // null handle.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void DialogAnswerer::SetText(HWND dialog, int controlId, const std::string& text)
{
    SetDlgItemTextA(dialog, controlId, text.c_str());
}

void DialogAnswerer::Answer(HWND dialog)
{
    // Only this thread's own boxes. The activation hook also runs for another process's window:
    // when a box of ours closes, the system tries to activate the next window in the z-order,
    // whoever owns it, and calls this thread's hook before that attempt fails. Answering there
    // counted the stranger's box as ours and pressed a button in a box that another test is
    // waiting for.
    if (GetWindowThreadProcessId(dialog, nullptr) != GetCurrentThreadId())
        return;
    // A box can be activated more than once (another process took the activation meanwhile).
    answered.erase(std::remove_if(answered.begin(), answered.end(), [](HWND h) { return !IsWindow(h); }),
                   answered.end());
    // Closed windows were dropped just before this because the system may reuse a handle value,
    // and a new dialog carrying an old value must still be answered.
    if (std::find(answered.begin(), answered.end(), dialog) != answered.end())
        return;
    // Noted before the callback, which may pump messages and bring the same dialog here again.
    answered.push_back(dialog);
    seen.push_back(Describe(dialog));
    if (callback) {
        callback(dialog);
        return;
    }
    // A label, when given, takes precedence over the id.
    int pressId = id;
    if (!label.empty()) {
        HWND b = FindButton(dialog, label);
        if (!b)
            return;  // no such button: leave the box open so the test's timeout shows it
        pressId = GetDlgCtrlID(b);
    }
    Press(dialog, pressId);
}

bool DialogAnswerer::IsDialog(HWND h)
{
    std::string cls = WindowClass(h);
    for (const auto& c : dialogClasses())
        if (cls == c)
            return true;
    return false;
}

LRESULT CALLBACK DialogAnswerer::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && current) {
        HWND h = reinterpret_cast<HWND>(wParam);
        if (IsDialog(h))
            current->Answer(h);
    }
    // The next hook's result is passed on, as a nonzero value would prevent the activation.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

namespace {
BOOL CALLBACK pollWindow(HWND h, LPARAM p)
{
    auto* found = reinterpret_cast<std::vector<HWND>*>(p);
    if (IsWindowVisible(h))
        found->push_back(h);
    return TRUE;
}
}  // namespace

void CALLBACK DialogAnswerer::Poll(HWND, UINT, UINT_PTR, DWORD)
{
    if (!current)
        return;
    std::vector<HWND> shown;
    // Handles are gathered first, so answering can open or close windows without disturbing the
    // enumeration.
    EnumThreadWindows(GetCurrentThreadId(), pollWindow, reinterpret_cast<LPARAM>(&shown));
    // The pointer is tested again for each window because a callback may have destroyed the
    // answerer.
    for (HWND h : shown)
        if (current && IsDialog(h))
            current->Answer(h);
}

std::string WindowClass(HWND window)
{
    char buf[256];
    int n = GetClassNameA(window, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
}

std::string WindowTitle(HWND window)
{
    char buf[2048];
    int n = GetWindowTextA(window, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
}

}  // namespace morvatest

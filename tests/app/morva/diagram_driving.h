// Driving a diagram card of the running program as a user does: its frames found by title, clicks
// and right drags on its canvas, the file selectors answered, node names typed into the attribute
// editor, and the card's commands that ask for files run from a script timer.
#ifndef MORVA_TESTS_APP_MORVA_DIAGRAM_DRIVING_H
#define MORVA_TESTS_APP_MORVA_DIAGRAM_DRIVING_H

#include "morva_fixture.h"

#include <dlgs.h>

#include <cstdlib>
#include <string>

namespace morvarun {

inline HWND FindTitled(HWND main, DWORD pid, const std::string& title)
{
    for (HWND child : morvatest::ChildWindows(main))
        if (morvatest::WindowTitle(child) == title)
            return child;
    for (HWND top : morvatest::TopWindows(pid))
        if (morvatest::WindowTitle(top) == title)
            return top;
    return nullptr;
}

// The largest canvas inside the frame: the card's drawing area (the tool bar is a smaller one).
inline HWND CanvasOf(HWND frame)
{
    HWND best = nullptr;
    long bestArea = 0;
    for (HWND child : morvatest::ChildWindows(frame)) {
        if (morvatest::WindowClass(child) != "qzCanvasClass")
            continue;
        RECT r;
        GetClientRect(child, &r);
        long area = (long)(r.right - r.left) * (r.bottom - r.top);
        if (area > bestArea) {
            bestArea = area;
            best = child;
        }
    }
    return best;
}

inline void Send(HWND window, UINT message, WPARAM keys, int x, int y)
{
    SendMessageA(window, message, keys, MAKELPARAM(x, y));
}

inline void Click(HWND window, int x, int y, WPARAM keys = 0)
{
    Send(window, WM_MOUSEMOVE, keys, x, y);
    Send(window, WM_LBUTTONDOWN, keys | MK_LBUTTON, x, y);
    Send(window, WM_LBUTTONUP, keys, x, y);
}

// The canvas takes motion only while the pointer is over it: the pointer moves along.
inline void MoveTo(HWND window, int x, int y, WPARAM keys)
{
    POINT at = {x, y};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    Send(window, WM_MOUSEMOVE, keys, x, y);
}

inline void RightDrag(HWND window, int x1, int y1, int x2, int y2)
{
    MoveTo(window, x1, y1, 0);
    Send(window, WM_RBUTTONDOWN, MK_RBUTTON, x1, y1);
    for (int step = 1; step <= 4; ++step)
        MoveTo(window, x1 + (x2 - x1) * step / 4, y1 + (y2 - y1) * step / 4, MK_RBUTTON);
    Send(window, WM_RBUTTONUP, 0, x2, y2);
}

// Names the node under (x, y) in the attribute editor a control-click opens.
inline bool Name(DWORD pid, HWND canvas, int x, int y, const std::string& name)
{
    Click(canvas, x, y, MK_CONTROL);
    HWND editor = morvatest::WaitForWindow(pid, "Editing object attributes", patience);
    if (!editor)
        return false;
    HWND value = nullptr;
    for (HWND child : morvatest::ChildWindows(editor))
        if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0)
            value = child;
    if (!value)
        return false;
    SetWindowTextA(value, name.c_str());
    morvatest::PressButton(editor, "OK");
    return morvatest::WaitGone(editor, patience);
}

inline bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A path as a script string: backslashes doubled.
inline std::string Quoted(const std::string& path)
{
    std::string out = "\"";
    for (char c : path)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

// The script globals the card commands below use: the card and the command run from a timer.
const char* const CommandScript =
    "(defglobal ?*card* = 0 ?*command* = 0 ?*timer* = 0)\n"
    "(deffunction run-command (?timer) (timer-stop ?timer) (card-send-command ?*card* ?*command*))\n";

// The card's commands that ask for files run from a script timer, in the program's own message
// loop, so that their boxes do not hold up the evaluation that started them (the program runs
// CommandScript first).
inline void PrepareCommands(Morva& morva, const std::string& card)
{
    morva.Eval("(bind ?*card* " + card + ")");
    CHECK(std::atol(morva.Eval("(bind ?*timer* (timer-create))").c_str()) > 0);
    CHECK(morva.Eval("(object-add-callback ?*timer* Notify run-command)") == "1");
}

inline void Command(Morva& morva, int id)
{
    morva.Eval("(bind ?*command* " + std::to_string(id) + ")");
    morva.Eval("(timer-start ?*timer* 20)");
}

// File > Print... with OK in the print dialog (PrepareCommands first): what the printer wrote to
// its file, emptied before.
inline std::string PrintCard(Morva& morva, const std::string& pages)
{
    DeleteFileA(pages.c_str());
    Command(morva, 238);
    HWND print = morvatest::WaitForBox(morva.Pid(), "Print", patience);
    if (!print || !morvatest::PressButton(print, "OK"))
        return "";
    return PrintedPages(pages);
}

// A diagram card's windows once it shows: its frame (found by title) and canvas, and its type's
// palette with its tools.
struct DiagramWindows {
    HWND frame = nullptr, canvas = nullptr, palette = nullptr, tools = nullptr;
    DiagramWindows(HWND main, DWORD pid, const std::string& title)
    {
        morvatest::PumpUntil([&] { return (frame = FindTitled(main, pid, title)) != nullptr; }, patience);
        canvas = frame ? CanvasOf(frame) : nullptr;
        palette = morvatest::WaitForWindow(pid, "Palette", patience);
        tools = palette ? CanvasOf(palette) : nullptr;
    }
    bool Complete() const { return frame && canvas && palette && tools; }
};

}  // namespace morvarun

#endif

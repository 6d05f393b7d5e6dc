// Answers modal boxes and dialogs in headless tests.
//
// While an answerer lives, every dialog window shown on this thread (class "#32770"
// or one of the library's own dialog classes) is recorded - caption, static texts,
// button labels - and then answered, once: by pressing the button whose label or id was
// asked for, or by a callback that may fill in fields first.
//
// Dialogs are found at activation and, because tests running beside this one can take the
// activation away, also by a thread timer that runs inside any modal loop.
#ifndef MORVA_TESTS_DIALOG_ANSWERER_H
#define MORVA_TESTS_DIALOG_ANSWERER_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace morvatest {

struct SeenDialog {
    std::string className;
    std::string caption;
    std::string text;                  // the texts of its static children, joined by '\n'
    std::vector<std::string> buttons;  // labels of its buttons, '&' marks removed
};

class DialogAnswerer {
public:
    // Presses the button with this label (compared without '&', case-insensitively).
    explicit DialogAnswerer(const std::string& buttonLabel);
    // Presses the button (or sends the command) with this id: IDOK, IDCANCEL, IDYES, ...
    explicit DialogAnswerer(int buttonId);
    // Hands the dialog to the callback, which answers it itself.
    explicit DialogAnswerer(std::function<void(HWND)> answer);
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    const std::vector<SeenDialog>& Seen() const { return seen; }
    size_t Count() const { return seen.size(); }

    // Window classes treated as dialogs besides "#32770".
    static void AddDialogClass(const char* className);

    // Helpers for callbacks.
    static HWND FindButton(HWND dialog, const std::string& label);
    static void Press(HWND dialog, int id);
    static void SetText(HWND dialog, int id, const std::string& text);
    static SeenDialog Describe(HWND dialog);
    // Wine activates a message box before its text is in place: reads the dialog a moment later,
    // once it shows, and hands it with its description (only the buttons that show) to the
    // callback, which answers it. A dialog closed meanwhile is dropped.
    static void DescribeWhenFilled(HWND dialog, std::function<void(HWND, const SeenDialog&)> then);

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD);
    static bool IsDialog(HWND h);
    void Install();
    void Answer(HWND dialog);

    std::string label;
    int id = 0;
    std::function<void(HWND)> callback;
    std::vector<SeenDialog> seen;
    std::vector<HWND> answered;
    HHOOK hook = nullptr;
    UINT_PTR timer = 0;
    DialogAnswerer* previous = nullptr;
};

// A window's class name and its text.
std::string WindowClass(HWND window);
std::string WindowTitle(HWND window);

}  // namespace morvatest

#endif

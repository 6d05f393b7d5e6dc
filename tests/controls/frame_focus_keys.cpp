// A frame with a toolbar gives the keyboard focus back to the control that had it when it is
// active again, so typing goes on after a dialog; shown anew, its first input takes the keys.
#include <doctest/doctest.h>

#include "controls/qzMessage.h"
#include "controls/qzText.h"
#include "controls/qzTextDialogs.h"
#include "controls/qzToolBar.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzFrame.h"
#include "windows/qzPanel.h"

#include <string>
#include <vector>

namespace {

// Types the letters as a user would: through the system's keyboard input when it reaches this
// thread, else as the key messages the focused window would get.
void Type(const char* letters)
{
    std::vector<INPUT> inputs;
    for (const char* p = letters; *p; ++p)
        for (int up = 0; up < 2; ++up) {
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = (WORD)(VkKeyScanA(*p) & 0xFF);
            in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(in);
        }
    UINT sent = SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT));
    for (int i = 0; i < 10; ++i) {
        Sleep(10);
        morvatest::Pump();
    }
    if (sent == inputs.size())
        return;
    for (const char* p = letters; *p; ++p)
        if (HWND focus = GetFocus())
            PostMessageA(focus, WM_CHAR, (WPARAM)(unsigned char)*p, 1);
    morvatest::Pump();
}

std::string Value(qzText* text)
{
    char buffer[256] = "";
    GetWindowTextA(text->GetHWND(), buffer, sizeof buffer);
    return buffer;
}

}  // namespace

TEST_CASE("after a dialog the keys go on to the text item that had the focus, never to the toolbar")
{
    morvatest::LibraryRun run;
    qzFrame* frame = new qzFrame(nullptr, "Focus", 40, 40, 420, 300);
    qzToolBar* tools = new qzToolBar(frame, 0, 0, 420, 30, 0, qzHORIZONTAL, 10);
    frame->SetToolBar(tools);
    qzPanel* panel = new qzPanel(frame, 0, 30, 420, 200);
    new qzMessage(panel, "Items:");
    panel->NewLine();
    qzText* name = new qzText(panel, nullptr, "Name:", "", -1, -1, 200);
    frame->Show(TRUE);
    SetForegroundWindow(frame->GetHWND());
    morvatest::Pump();

    // Shown anew, the first control that takes keys has them: not the toolbar, not the message.
    CHECK(GetFocus() == name->GetHWND());
    Type("ab");
    CHECK(Value(name) == "ab");

    // A message box over the frame, answered; the keys go on where they went.
    {
        morvatest::DialogAnswerer ok(IDOK);
        qzMessageBox("A dialog in between", "Focus", qzOK, frame);
        CHECK(ok.Count() == 1);
    }
    morvatest::Pump();
    CHECK(GetFocus() == name->GetHWND());
    Type("cd");
    CHECK(Value(name) == "abcd");

    // And after one of the library's own modal dialog boxes.
    {
        morvatest::DialogAnswerer cancel("Cancel");
        qzGetTextFromUser("Name of the new card:", "Text entry", "Untitled", frame);
        CHECK(cancel.Count() == 1);
    }
    morvatest::Pump();
    CHECK(GetFocus() == name->GetHWND());
    Type("ef");
    CHECK(Value(name) == "abcdef");
    delete frame;
}

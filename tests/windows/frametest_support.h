// Frames for the frame, menu and MDI tests: the library started without a top window, and a
// frame that records what reaches its handlers.
#ifndef MORVA_TESTS_WINDOWS_FRAMETEST_SUPPORT_H
#define MORVA_TESTS_WINDOWS_FRAMETEST_SUPPORT_H

#include "foundation/qzEvent.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"
#include "windows/qzMenu.h"

#include "support/library_fixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace frametest {

// The library is up for as long as the object lives; OnInit makes no window, so each test makes
// the frames it needs (and says which is the top window).
using Library = morvatest::LibraryRun;
using morvatest::Pump;

inline Bool QuitPosted()
{
    MSG m;
    return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) ? TRUE : FALSE;
}

class RecordingFrame : public qzFrame
{
public:
    RecordingFrame(qzFrame* parentFrame, const char* title, int x, int y, int width, int height,
                   long style = qzDEFAULT_FRAME, const char* name = "frame")
        : qzFrame(parentFrame, title, x, y, width, height, style, name)
    {
    }
    ~RecordingFrame() override
    {
        if (deleted)
            *deleted = true;
        if (closesWhenDeleted)
            *closesWhenDeleted = closes;
    }
    void OnMenuCommand(int id) override
    {
        commands.push_back(id);
        qzMenuBar* bar = GetMenuBar();
        checkedWhenSeen.push_back(bar && bar->Checked(id));
    }
    void OnSize(int width, int height) override
    {
        sizes.push_back({width, height});
        qzFrame::OnSize(width, height);
    }
    void OnActivate(Bool active) override
    {
        activations.push_back(active);
        qzFrame::OnActivate(active);
    }
    Bool OnClose() override
    {
        closes++;
        return allowClose;
    }

    std::vector<int> commands;
    std::vector<bool> checkedWhenSeen;
    std::vector<std::pair<int, int>> sizes;
    std::vector<Bool> activations;
    int closes = 0;
    Bool allowClose = TRUE;
    // Read after the frame is gone, where its own fields no longer may be.
    bool* deleted = nullptr;
    int* closesWhenDeleted = nullptr;
};

// A menu bar of two menus: "&File" (New 101, Open 102 with help texts, a separator, a checkable
// "&Grid" 103) and "&Help" (About 901).
inline qzMenuBar* MakeBar()
{
    qzMenu* file = new qzMenu;
    file->Append(101, "&New\tCtrl+N", "Make a new file");
    file->Append(102, "&Open...", "Open a file");
    file->AppendSeparator();
    file->Append(103, "&Grid", "Show the grid", TRUE);
    qzMenu* help = new qzMenu;
    help->Append(901, "&About");
    qzMenuBar* bar = new qzMenuBar;
    bar->Append(file, "&File");
    bar->Append(help, "&Help");
    return bar;
}

// Labels of the top-level entries of a native menu bar.
inline std::vector<std::string> TopLabels(HMENU menu)
{
    std::vector<std::string> labels;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; i++) {
        char text[128] = "";
        GetMenuStringA(menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        labels.push_back(text);
    }
    return labels;
}

// A window's rectangle in the client coordinates of another.
inline RECT RectIn(HWND window, HWND reference)
{
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, reference, (POINT*)&r, 2);
    return r;
}

}  // namespace frametest

#endif

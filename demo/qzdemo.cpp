// The class library's demo: an application object with a top-level window and a drawing child
// window, run by the library's entry and main loop. Clicks leave marks, keys are named, and
// closing the window ends the program through the idle-time deletion of the window.
#include "foundation/qzEvent.h"
#include "foundation/qzGlobals.h"
#include "windows/qzApp.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzWindow.h"
#include "windows/qzWindowPeer.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The top window's peer: a close request goes to the window's event handler.
class DemoFramePeer : public qzWindowPeer
{
public:
    Bool OnClose() override { return window && window->GetEventHandler()->OnClose(); }
    // The default procedure paints the frame's background.
    Bool OnPaint() override { return FALSE; }
    void OnSize(int width, int height, WPARAM) override
    {
        if (window)
            window->GetEventHandler()->OnSize(width, height);
    }
};

class DemoCanvas : public qzWindow
{
public:
    DemoCanvas(qzWindow* parentWindow)
    {
        windowKind = qzWINDOW_KIND_PEER;
        new qzCanvasPeer(parentWindow->GetWindowPeer(), "qzCanvasClass", this, 0, 0, 100, 100,
                         WS_CHILD | WS_VISIBLE);
        parentWindow->AddChild(this);
        SetParent(parentWindow);
        SetDoubleClickAllowed(TRUE);
        snprintf(status, sizeof status, "Click, double-click or press a key.");
    }

    void OnPaint() override
    {
        HDC dc = GetHDC();
        SetBkMode(dc, TRANSPARENT);
        const char title[] = "Morva: the class library's windows are running.";
        TextOutA(dc, 20, 20, title, sizeof title - 1);
        TextOutA(dc, 20, 44, status, (int)strlen(status));
        HBRUSH mark = CreateSolidBrush(RGB(0, 0, 160));
        for (const POINT& p : marks) {
            RECT r = {p.x - 4, p.y - 4, p.x + 4, p.y + 4};
            FillRect(dc, &r, mark);
        }
        DeleteObject(mark);
        ReleaseHDC();
    }

    void OnEvent(qzMouseEvent* event) override
    {
        if (event->LeftDown() || event->LeftDClick()) {
            marks.push_back({(LONG)event->x, (LONG)event->y});
            snprintf(status, sizeof status, "%s at %.0f, %.0f", event->LeftDClick() ? "Double click" : "Click",
                     event->x, event->y);
            Refresh();
        } else if (event->Entering() || event->Leaving()) {
            snprintf(status, sizeof status, "%s", event->Entering() ? "Pointer entered" : "Pointer left");
            Refresh();
        }
    }

    void OnChar(qzKeyEvent* event) override
    {
        long code = event->KeyCode();
        if (code >= QZK_F1 && code <= QZK_F24)
            snprintf(status, sizeof status, "Key F%ld", code - QZK_F1 + 1);
        else if (code >= 32 && code < 127)
            snprintf(status, sizeof status, "Character '%c'%s", (char)code, event->ControlDown() ? " with Ctrl" : "");
        else
            snprintf(status, sizeof status, "Key code %ld", code);
        if (code == QZK_ESCAPE) {
            marks.clear();
        }
        Refresh();
    }

private:
    std::vector<POINT> marks;
    char status[100];
};

class DemoWindow : public qzWindow
{
public:
    DemoWindow()
    {
        windowKind = qzWINDOW_KIND_PEER;
        DemoFramePeer* framePeer = new DemoFramePeer;
        framePeer->Create(nullptr, "qzFrameClass", this, "Morva", CW_USEDEFAULT, CW_USEDEFAULT, 640, 480,
                          WS_OVERLAPPEDWINDOW);
        canvas = new DemoCanvas(this);
        int w, h;
        GetClientSize(&w, &h);
        canvas->SetSize(0, 0, w, h, 0);
    }
    ~DemoWindow() override
    {
        // Like a frame: the top window's deletion ends the main loop.
        if (qzTheApp && qzTheApp->GetTopWindow() == this) {
            qzTheApp->SetTopWindow(nullptr);
            PostQuitMessage(0);
        }
    }
    void OnSize(int, int) override
    {
        int w, h;
        GetClientSize(&w, &h);
        if (canvas)
            canvas->SetSize(0, 0, w, h, 0);
    }
    Bool OnClose() override
    {
        // Hidden now, deleted in idle time.
        Show(FALSE);
        if (!qzPendingDelete.Member(this))
            qzPendingDelete.Append(this);
        return FALSE;
    }

private:
    DemoCanvas* canvas = nullptr;
};

class DemoApp : public qzApp
{
public:
    qzWindow* OnInit() override { return new DemoWindow; }
};

DemoApp theApp;

}  // namespace

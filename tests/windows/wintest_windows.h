// Windows for the window-core tests: a top-level window and a child window on the library's
// own peers and window classes, recording the events their handlers receive.
#ifndef MORVA_TESTS_WINDOWS_WINTEST_WINDOWS_H
#define MORVA_TESTS_WINDOWS_WINTEST_WINDOWS_H

#include "foundation/qzEvent.h"
#include "windows/qzApp.h"
#include "windows/qzWindow.h"
#include "windows/qzWindowPeer.h"

#include <string>
#include <vector>

namespace wintest {

struct Seen {
    std::string handler;  // "OnEvent", "OnChar", "OnSize", ...
    int type = 0;         // event type, or 0
    float x = 0, y = 0;
    long key = 0;
    bool control = false, shift = false, alt = false;
    int a = 0, b = 0;     // handler arguments (sizes, flags)
};

// Records the handlers that reach it; a window is its own recorder unless another is pushed.
struct Recorder {
    std::vector<Seen> seen;
    void Mouse(const char* name, qzMouseEvent* e)
    {
        Seen s;
        s.handler = name;
        s.type = e->GetEventType();
        s.x = e->x;
        s.y = e->y;
        s.control = e->controlDown;
        s.shift = e->shiftDown;
        seen.push_back(s);
    }
    void Key(const char* name, qzKeyEvent* e)
    {
        Seen s;
        s.handler = name;
        s.type = e->GetEventType();
        s.key = e->keyCode;
        s.control = e->controlDown;
        s.shift = e->shiftDown;
        s.alt = e->altDown;
        seen.push_back(s);
    }
    void Plain(const char* name, int a = 0, int b = 0)
    {
        Seen s;
        s.handler = name;
        s.a = a;
        s.b = b;
        seen.push_back(s);
    }
    std::vector<int> Types() const
    {
        std::vector<int> t;
        for (const Seen& s : seen)
            if (s.type)
                t.push_back(s.type);
        return t;
    }
    int Count(const std::string& handler) const
    {
        int n = 0;
        for (const Seen& s : seen)
            n += s.handler == handler;
        return n;
    }
};

// The top window's peer: painting is left to the default procedure (the frames' peers paint
// their own way).
class TopPeer : public qzWindowPeer
{
public:
    Bool OnPaint() override { return FALSE; }
};

// A top-level window of "qzFrameClass". Like a frame, deleting it while it is the application's
// top window clears the top window and ends the main loop.
class TopWindow : public qzWindow, public Recorder
{
public:
    TopWindow(const char* title, int x, int y, int width, int height)
    {
        windowKind = qzWINDOW_KIND_PEER;
        qzWindowPeer* p = new TopPeer;
        p->Create(nullptr, "qzFrameClass", this, title, x, y, width, height, WS_OVERLAPPEDWINDOW);
    }
    ~TopWindow() override
    {
        if (qzTheApp && qzTheApp->GetTopWindow() == this) {
            qzTheApp->SetTopWindow(nullptr);
            if (qzTheApp->GetExitOnFrameDelete())
                PostQuitMessage(0);
        }
    }
    void OnSize(int w, int h) override { Plain("OnSize", w, h); }
    void OnActivate(Bool active) override { Plain("OnActivate", active); }
    Bool OnCharHook(qzKeyEvent* e) override
    {
        Key("OnCharHook", e);
        return swallowKeys;
    }
    Bool OnClose() override
    {
        Plain("OnClose");
        return TRUE;
    }
    Bool swallowKeys = FALSE;
};

// A child window on the canvas peer of "qzCanvasClass".
class ChildWindow : public qzWindow, public Recorder
{
public:
    ChildWindow(qzWindow* parentWindow, int x, int y, int width, int height, long style = 0)
    {
        windowKind = qzWINDOW_KIND_PEER;
        windowStyle = style;
        new qzCanvasPeer(parentWindow->GetWindowPeer(), "qzCanvasClass", this, x, y, width, height,
                         WS_CHILD | WS_VISIBLE);
        parentWindow->AddChild(this);
        SetParent(parentWindow);
    }
    void OnEvent(qzMouseEvent* e) override { Mouse("OnEvent", e); }
    void OnChar(qzKeyEvent* e) override { Key("OnChar", e); }
    void OnPaint() override { Plain("OnPaint"); }
    void OnSize(int w, int h) override { Plain("OnSize", w, h); }
    void OnSetFocus() override { Plain("OnSetFocus"); }
    void OnKillFocus() override { Plain("OnKillFocus"); }
    void OnDropFiles(int count, char**, int, int) override { Plain("OnDropFiles", count); }
    Bool OnSysColourChange() override
    {
        Plain("OnSysColourChange");
        return TRUE;
    }
};

// An application whose OnInit makes a top window.
class TestApp : public qzApp
{
public:
    qzWindow* OnInit() override
    {
        inits++;
        if (!makeTop)
            return nullptr;
        top = new TopWindow("Morva test", 10, 10, 300, 200);
        return top;
    }
    int OnExit() override { return 0; }
    Bool makeTop = TRUE;
    int inits = 0;
    TopWindow* top = nullptr;
};

// Dispatches everything waiting, the way the main loop would (a quit message stays).
inline void Pump()
{
    for (int i = 0; i < 20; i++)
        qzYield();
}

}  // namespace wintest

#endif

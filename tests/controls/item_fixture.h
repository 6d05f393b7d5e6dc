// A running application with a frame and a panel that records what its items hand it: commands,
// item events, clicks, moves and sizes.
#ifndef MORVA_TESTS_CONTROLS_ITEM_FIXTURE_H
#define MORVA_TESTS_CONTROLS_ITEM_FIXTURE_H

#include <doctest/doctest.h>

#include "controls/qzItem.h"
#include "foundation/qzEvent.h"
#include "windows/qzApp.h"
#include "windows/qzDialogBox.h"
#include "windows/qzFrame.h"
#include "windows/qzPanel.h"
#include "windows/qzWindowLists.h"

#include <string>
#include <vector>

namespace itemtest {

// One entry of the log. Which fields are filled depends on `what`: commands use type, text and
// number, mouse events type and position, and moves and sizes put their two numbers in x and y.
// The item stays null for the panel's own events.
struct Record {
    std::string what;
    qzWindow* item = nullptr;
    int type = 0;
    std::string text;
    int number = 0;
    float x = 0, y = 0;
};

// The list lives inside an inline function, so all the test files that include this header share
// one list, made at its first use.
inline std::vector<Record>& Records()
{
    static std::vector<Record> records;
    return records;
}

inline int Count(const std::string& what)
{
    int n = 0;
    for (const Record& r : Records())
        n += r.what == what;
    return n;
}

// Returns the newest match or null. The pointer leads into the vector, so it is good only until
// the next record is added or the list is cleared; tests fetch it again after each step.
inline const Record* Last(const std::string& what)
{
    for (auto it = Records().rbegin(); it != Records().rend(); ++it)
        if (it->what == what)
            return &*it;
    return nullptr;
}

inline Record CommandRecord(const char* what, qzWindow* item, qzCommandEvent* event)
{
    Record r;
    r.what = what;
    r.item = item;
    r.type = event->GetEventType();
    // The text is copied, so the record does not depend on the event's string, and a null string
    // is stored as an empty one.
    r.text = event->commandString ? event->commandString : "";
    r.number = event->commandInt;
    return r;
}

class RecordingPanel : public qzPanel
{
public:
    RecordingPanel(qzWindow* parentWindow, int width = 460, int height = 340, long style = 0)
        : qzPanel(parentWindow, 0, 0, width, height, style)
    {
    }
    void OnCommand(qzWindow* item, qzCommandEvent* event) override
    {
        Records().push_back(CommandRecord("OnCommand", item, event));
    }
    void OnItemEvent(qzWindow* item, qzMouseEvent* event) override
    {
        Record r;
        r.what = "OnItemEvent";
        r.item = item;
        r.type = event->GetEventType();
        r.x = event->x;
        r.y = event->y;
        Records().push_back(r);
        // After recording, the event goes on to the base class, whose handling the drag tests rely
        // on. The overrides for commands, moves and sizes record and stop there.
        qzPanel::OnItemEvent(item, event);
    }
    void OnEvent(qzMouseEvent* event) override
    {
        Record r;
        r.what = "OnEvent";
        r.type = event->GetEventType();
        r.x = event->x;
        r.y = event->y;
        Records().push_back(r);
        qzPanel::OnEvent(event);
    }
    void OnItemMove(qzWindow* item, int x, int y) override
    {
        Record r;
        r.what = "OnItemMove";
        r.item = item;
        r.x = (float)x;
        r.y = (float)y;
        Records().push_back(r);
    }
    void OnItemSize(qzWindow* item, int width, int height) override
    {
        Record r;
        r.what = "OnItemSize";
        r.item = item;
        r.x = (float)width;
        r.y = (float)height;
        Records().push_back(r);
    }
};

inline void Callback(qzWindow& item, qzCommandEvent& event)
{
    Records().push_back(CommandRecord("callback", &item, &event));
}

class ItemApp : public qzApp
{
public:
    qzWindow* OnInit() override
    {
        frame = new qzFrame(nullptr, "Items", 10, 10, 520, 420);
        return frame;
    }
    qzFrame* frame = nullptr;
};

inline void Pump()
{
    // A fixed number of rounds lets queued messages through and still ends if new ones keep
    // arriving.
    for (int i = 0; i < 20; i++)
        qzYield();
}

struct Running {
    ItemApp app;
    RecordingPanel* panel = nullptr;
    explicit Running(long panelStyle = 0)
    {
        // The start-up must have run OnInit by the time it returns, because the next line uses the
        // frame made there. REQUIRE ends the test if it failed.
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        app.frame->Show(TRUE);
        panel = new RecordingPanel(app.frame, 460, 340, panelStyle);
        Pump();
        // Creating the panel and pumping may leave records behind; they are dropped so that tests
        // count from zero.
        Records().clear();
    }
    ~Running()
    {
        // Both window lists are emptied before the library's clean-up. The records go last, since
        // they hold plain pointers to items that must not be carried into the next test.
        qzModelessWindows.Clear();
        qzModalDialogs.Clear();
        qzEntryCleanUp();
        Records().clear();
    }
};

// The rectangle of a native window in its parent's client coordinates.
inline RECT ChildRect(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    // A null source window means screen coordinates. The rectangle is passed as two points, so
    // both corners are converted.
    MapWindowPoints(nullptr, GetParent(window), (POINT*)&r, 2);
    return r;
}

inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace itemtest

#endif

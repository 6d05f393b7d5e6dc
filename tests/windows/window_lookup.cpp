// Finding windows by label or name in the window trees, and menu commands by menu and item text.
#include "frametest_support.h"

#include "windows/qzWindowLookup.h"

using namespace frametest;

namespace {

// A window without a native window whose label is fixed, to build trees in.
class Labelled : public qzWindow
{
public:
    Labelled(qzWindow* parentWindow, const char* theLabel, const char* theName) : label(theLabel)
    {
        SetName(theName);
        parentWindow->AddChild(this);
        SetParent(parentWindow);
    }
    char* GetLabel() override { return (char*)label; }
    const char* label;
};

}  // namespace

TEST_CASE("label and name searches: pre-order in a tree, top-level windows in list order")
{
    Library library;
    RecordingFrame* first = new RecordingFrame(nullptr, "Card Browser", 0, 0, 300, 200, qzDEFAULT_FRAME, "browser");
    RecordingFrame* second = new RecordingFrame(nullptr, "Symbol Editor", 0, 0, 300, 200, qzDEFAULT_FRAME, "symbols");
    Labelled* panel = new Labelled(second, "Drawing area", "canvas");
    Labelled* deep = new Labelled(panel, "Palette tools", "palette");
    Labelled* sibling = new Labelled(second, "Tool bar", "tools");
    Labelled* nolabel = new Labelled(second, nullptr, "unlabelled");

    struct Case {
        const char* text;
        qzWindow* parent;
        qzWindow* byLabel;
        qzWindow* byName;
    } cases[] = {
        {"card", nullptr, first, first},               // the name falls back to the labels
        {"BROWSER", nullptr, first, first},
        {"editor", nullptr, second, second},
        {"tool", nullptr, deep, sibling},              // labels: parent before children, in order
        {"Tool", second, deep, sibling},
        {"palette", second, deep, deep},
        {"area", panel, panel, nullptr},               // a given tree has no fall-back
        {"canvas", nullptr, nullptr, panel},
        {"unlabelled", nullptr, nullptr, nolabel},
        {"nowhere", nullptr, nullptr, nullptr},
        {"symbols", first, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(qzFindWindowByLabel(c.text, c.parent) == c.byLabel);
        CHECK(qzFindWindowByName(c.text, c.parent) == c.byName);
    }
    CHECK(qzFindWindowByLabel(nullptr) == nullptr);
    delete first;
    delete second;
}

TEST_CASE("menu command ids by menu and item text")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Main", 0, 0, 300, 200);
    CHECK(qzFindMenuItemId(frame, "File", "New") == -1);
    CHECK(qzFindMenuItemId(nullptr, "File", "New") == -1);
    frame->SetMenuBar(MakeBar());
    CHECK(qzFindMenuItemId(frame, "File", "New") == 101);
    CHECK(qzFindMenuItemId(frame, "&File", "&Open...") == 102);
    CHECK(qzFindMenuItemId(frame, "Help", "About") == 901);
    CHECK(qzFindMenuItemId(frame, "Help", "New") == -1);
    CHECK(qzFindMenuItemId(frame, "Edit", "New") == -1);
    delete frame;
}

// The portable bases on their own: the command forms and the operations written in terms of the
// item's own, with stand-in items that keep their entries in memory and make no windows.
#include <doctest/doctest.h>

#include "controls/qzItemBases.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> seen;

void Callback(qzWindow&, qzCommandEvent& event) { seen.push_back("callback " + std::to_string(event.commandInt)); }

// The nonzero result tells the command processing that the event is used up. The value 3 is
// distinctive enough to be recognised when Command hands it back.
int ConsumingHook(qzEvent*, int)
{
    seen.push_back("pre");
    return 3;
}

// Entries in memory; selection operations record themselves.
struct Entries {
    std::vector<std::string> strings{"red", "green", "blue"};
    int selection = 1;
    // The comparison is exact and minds upper and lower case: "red" is at 0, while "Red" gives -1.
    int Find(const char* text) const
    {
        for (size_t i = 0; i < strings.size(); i++)
            if (strings[i] == text)
                return (int)i;
        return -1;
    }
    // The index is not checked, so a caller must deal with -1 before coming here. The pointer
    // stays good only as long as the string is left unchanged.
    char* At(int index) { return (char*)strings[index].c_str(); }
};

// Works on the entries in memory and logs only the change of selection, which is the step whose
// order against the callback is tested.
class StandInChoice : public qzChoiceBase
{
public:
    Entries e;
    void Append(const char* item) override { e.strings.push_back(item); }
    void Clear() override { e.strings.clear(); }
    int GetSelection() override { return e.selection; }
    void SetSelection(int index) override
    {
        seen.push_back("select " + std::to_string(index));
        e.selection = index;
    }
    int FindString(const char* text) override { return e.Find(text); }
    char* GetString(int index) override { return e.At(index); }
};

// Only finding, selecting and deselecting do real work here. The other overrides have empty or
// constant bodies, because these tests do not depend on their results.
class StandInListBox : public qzListBoxBase
{
public:
    Entries e;
    void Append(const char*, char*) override {}
    void Append(const char*) override {}
    void Set(int, char*[]) override {}
    int FindString(const char* text) override { return e.Find(text); }
    void Clear() override {}
    void SetSelection(int index, Bool select) override
    {
        // The log tells selecting from clearing, but the stored index is set in both cases.
        seen.push_back("select " + std::to_string(index) + (select ? " on" : " off"));
        e.selection = index;
    }
    char* GetClientData(int) override { return nullptr; }
    void SetClientData(int, char*) override {}
    void Deselect(int index) override { seen.push_back("deselect " + std::to_string(index)); }
    int GetSelection() override { return e.selection; }
    void SetString(int, const char*) override {}
    Bool Selected(int) override { return FALSE; }
    void Delete(int) override {}
    int GetSelections(int**) override { return 0; }
    char* GetString(int index) override { return e.At(index); }
    int SetFirstItem(const char*) override { return 0; }
    void SetFirstItem(int) override {}
    int InsertItems(int count, char*[], int) override { return count; }
};

class StandInCheckBox : public qzCheckBoxBase
{
public:
    int value = 0;
    void SetValue(int state) override
    {
        seen.push_back("value " + std::to_string(state));
        value = state;
    }
    int GetValue() override { return value; }
    void SetLabel(qzBitmap*) override {}
};

class StandInGauge : public qzGaugeBase
{
public:
    void SetShadowWidth(int) override {}
    void SetBezelFace(int) override {}
    void SetRange(int) override {}
    // Logged so that the gauge test can tell from an empty log that no value was set either.
    void SetValue(int) override { seen.push_back("gauge value"); }
    int GetShadowWidth() override { return 0; }
    int GetBezelFace() override { return 0; }
    int GetRange() override { return 0; }
    int GetValue() override { return 0; }
};

}  // namespace

TEST_CASE("Command on the bases: the item shows the value, then the command runs; a list box deselection runs nothing")
{
    seen.clear();
    SUBCASE("choice")
    {
        StandInChoice choice;
        choice.SetCallback(Callback);
        qzCommandEvent event(qzEVENT_TYPE_CHOICE_COMMAND);
        // The event's number serves as the index: 2 goes to SetSelection, which logs first, and
        // then reaches the callback unchanged.
        event.commandInt = 2;
        choice.Command(event);
        CHECK(seen == std::vector<std::string>{"select 2", "callback 2"});
    }
    SUBCASE("list box: a selection is set and processed, a deselection only deselects")
    {
        StandInListBox list;
        list.SetCallback(Callback);
        qzCommandEvent event(qzEVENT_TYPE_LISTBOX_COMMAND);
        event.commandInt = 1;
        // For a list box this field chooses the path: 1 selects the entry and runs the command, 0
        // deselects it and stops there.
        event.extraLong = 1;
        list.Command(event);
        CHECK(seen == std::vector<std::string>{"select 1 on", "callback 1"});
        seen.clear();
        // The hook is there to give the processing away. Had the deselection been processed as a
        // command, "pre" would be in the log and the result would be 3 instead of 0.
        qzAddCommandHook(ConsumingHook, TRUE, TRUE, TRUE);
        event.extraLong = 0;
        CHECK(list.Command(event) == 0);
        qzRemoveCommandHook(ConsumingHook, TRUE);
        CHECK(seen == std::vector<std::string>{"deselect 1"});
    }
    SUBCASE("check box, with a consuming pre-hook: the value is shown, the callback does not run")
    {
        StandInCheckBox box;
        box.SetCallback(Callback);
        qzAddCommandHook(ConsumingHook, TRUE, TRUE, TRUE);
        qzCommandEvent event(qzEVENT_TYPE_CHECKBOX_COMMAND);
        event.commandInt = 1;
        CHECK(box.Command(event) == 3);
        // The hook is registered apart from the box and would stay in force for later commands, so
        // it is removed before the subcase ends.
        qzRemoveCommandHook(ConsumingHook, TRUE);
        CHECK(seen == std::vector<std::string>{"value 1", "pre"});
    }
    SUBCASE("gauge: no command at all")
    {
        StandInGauge gauge;
        gauge.SetCallback(Callback);
        qzCommandEvent event(qzEVENT_TYPE_BUTTON_COMMAND);
        CHECK(gauge.Command(event) == 0);
        CHECK(gauge.ProcessCommand(event) == 0);
        CHECK(seen.empty());
    }
}

TEST_CASE("string selections are written in terms of FindString, SetSelection and GetString")
{
    seen.clear();
    StandInChoice choice;
    CHECK(std::string(choice.GetStringSelection()) == "green");
    CHECK(choice.SetStringSelection("blue"));
    CHECK(choice.GetSelection() == 2);
    CHECK_FALSE(choice.SetStringSelection("purple"));
    CHECK(choice.GetSelection() == 2);
    choice.e.selection = -1;
    CHECK(choice.GetStringSelection() == nullptr);

    StandInListBox list;
    CHECK(list.SetStringSelection("red"));
    CHECK(seen.back() == "select 0 on");
    CHECK_FALSE(list.SetStringSelection("Red"));
    CHECK(list.GetSelection() == 0);
    list.SetSelectionMode(qzMULTIPLE);
    CHECK(list.GetSelectionMode() == qzMULTIPLE);
    CHECK(list.Number() == 0);
}

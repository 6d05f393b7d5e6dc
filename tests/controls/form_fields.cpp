// Forms: the controls made for each kind of field, filling them from the variables, reading
// them back with conversion, ranges and validators, partial updates, the button sets, forms
// that cannot be edited, and OK and Cancel, which leave the panel alive until the program is
// idle.
#include <doctest/doctest.h>

#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzForm.h"
#include "controls/qzListBox.h"
#include "controls/qzMultiText.h"
#include "controls/qzRadioBox.h"
#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzUtilities.h"
#include "support/dialog_answerer.h"
#include "windows/qzDialogBox.h"
#include "tooltest_support.h"

#include <string>
#include <vector>

using namespace tooltest;

namespace {

// Message boxes, answered with OK once their text is in place.
struct Boxes {
    // One message box as it was shown, copied into strings so that the texts can still be checked
    // after the window has gone.
    struct Box {
        std::string caption, text;
    };
    // Boxes in the order they came up. It is declared before the answerer, so it is destroyed
    // after it and outlives the callback that writes to it.
    std::vector<Box> seen;
    morvatest::DialogAnswerer answerer;
    // The callbacks capture this, so a Boxes object has to stay where it was built; the tests make
    // it a local and never copy it. It must exist before the step that may raise a box, because a
    // message box holds up the calling code until it is answered.
    Boxes()
        : answerer([this](HWND dialog) {
              morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [this](HWND shown, const morvatest::SeenDialog& d) {
                  // The entry is stored before OK is pressed, so it is already in place when the
                  // code that raised the box goes on.
                  seen.push_back({d.caption, d.text});
                  morvatest::DialogAnswerer::Press(shown, IDOK);
              });
          })
    {
    }
};

// A panel that reports its own destruction through a flag owned by the test. The flag must outlive
// the panel, and a null pointer turns the report off.
class Panel : public qzPanel
{
public:
    Panel(qzWindow* parentWindow, bool* gone) : qzPanel(parentWindow, 0, 0, 600, 400), deleted(gone) {}
    ~Panel() override
    {
        if (deleted)
            *deleted = true;
    }
    bool* deleted;
};

// A form that counts the calls to three of its handlers and reports its destruction like Panel.
// The overrides do not call the base versions, so a count shows only that the handler was reached.
class Form : public qzForm
{
public:
    Form(int buttons, int position, bool* gone = nullptr) : qzForm(buttons, position), deleted(gone) {}
    ~Form() override
    {
        if (deleted)
            *deleted = true;
    }
    void OnRevert() override { reverts++; }
    void OnUpdate() override { updates++; }
    void OnHelp() override { helps++; }
    bool* deleted;
    int reverts = 0, updates = 0, helps = 0;
};

// The labels of the panel's push buttons, in order.
std::vector<std::string> ButtonLabels(qzPanel* panel)
{
    std::vector<std::string> labels;
    for (qzNode* node = panel->GetChildren()->First(); node; node = node->Next()) {
        qzWindow* w = (qzWindow*)node->Data();
        // Children of other classes, such as the fields, are passed over; the cast below is valid
        // only after this test.
        if (w->IsKindOf(QZ_CLASSINFO(qzButton)))
            labels.push_back(((qzButton*)w)->GetLabel());
    }
    return labels;
}

// Returns the first button with exactly this label, or nullptr when the panel has none. Press
// turns that nullptr into a test failure.
qzButton* ButtonLabelled(qzPanel* panel, const std::string& label)
{
    for (qzNode* node = panel->GetChildren()->First(); node; node = node->Next()) {
        qzWindow* w = (qzWindow*)node->Data();
        if (w->IsKindOf(QZ_CLASSINFO(qzButton)) && label == ((qzButton*)w)->GetLabel())
            return (qzButton*)w;
    }
    return nullptr;
}

// Runs the button's command directly with a made-up event, so neither the mouse nor a visible
// window is needed. Whatever the callback does, even deleting the form, has happened by the time
// this returns.
void Press(qzButton* button)
{
    REQUIRE(button);
    qzCommandEvent event(qzEVENT_TYPE_BUTTON_COMMAND);
    event.eventObject = button;
    button->Command(event);
}

// Builds the list that the qzMakeForm functions take. No test deletes it after handing it over, so
// each item should get a list of its own.
qzList* Constraints(qzFormItemConstraint* a, qzFormItemConstraint* b = nullptr)
{
    qzList* list = new qzList;
    list->Append(a);
    if (b)
        list->Append(b);
    return list;
}

// Changes only what the control shows; the variable behind the item keeps its value until the form
// is read back. The cast is unchecked, so the item must have a text control, not a slider or a
// list.
void SetText(qzFormItem* item, const char* text)
{
    REQUIRE(item->GetControl());
    ((qzText*)item->GetControl())->SetValue(text);
}

// A validator shared by two kinds of field. The value arrives as a char pointer whatever the field
// holds, so the type decides how it is read: as a pointer to an int, or as the text itself. Types
// other than these two pass.
Bool EvenOnly(int type, char* value, char* label, char* message)
{
    // The comparison is with 0 and not with 1 because the remainder of a negative odd number is
    // -1. With C set to 31 the remainder is 1 and the message becomes "C must be even"; 30 passes.
    if (type == qzFORM_INT && *(int*)value % 2 != 0) {
        snprintf(message, qzFORM_MESSAGE_SIZE, "%s must be even", label);
        return FALSE;
    }
    if (type == qzFORM_STRING && std::string(value).find(' ') != std::string::npos) {
        snprintf(message, qzFORM_MESSAGE_SIZE, "%s: no blanks", label);
        return FALSE;
    }
    return TRUE;
}

// Clicks the button from inside a modal loop; a second timer ends the loop should the click fail.
HWND clickTarget = nullptr;
// The timer callbacks receive no pointer from the test, so the dialog and the button reach them
// through these globals. It is null outside the modal test, which makes EndLoop do nothing.
qzDialogBox* loopDialog = nullptr;
void CALLBACK ClickLater(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A timer set with SetTimer repeats until it is killed. Killing it before the click keeps it
    // from firing again while the click is being handled.
    KillTimer(nullptr, timer);
    SendMessageA(clickTarget, BM_CLICK, 0, 0);
}
void CALLBACK EndLoop(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    // Hiding the dialog ends its modal loop. The test then fails on its checks instead of hanging.
    if (loopDialog && loopDialog->IsShown())
        loopDialog->Show(FALSE);
}

}  // namespace

// Checks the type and kind chosen when an item is made, then how a form looks up, replaces and
// deletes items. No panel is involved, so no controls are created.
TEST_CASE("builders pick the control from the constraints")
{
    int i = 0;
    long l = 0;
    float f = 0;
    double d = 0;
    Bool b = FALSE;
    char* s = nullptr;
    struct Case {
        qzFormItem* item;
        int type, kind;
    };
    // With the default kind a range turns an int or a long into a slider, but a float with a range
    // stays a text field. A list of strings turns a string into a single-selection list, and an
    // explicit kind such as qzFORM_CHOICE is kept.
    Case cases[] = {
        {qzMakeFormInt("i", &i), qzFORM_INT, qzFORM_TEXT},
        {qzMakeFormInt("i", &i, qzFORM_DEFAULT, Constraints(qzMakeConstraintRange(0, 9))), qzFORM_INT, qzFORM_SLIDER},
        {qzMakeFormLong("l", &l, qzFORM_DEFAULT, Constraints(qzMakeConstraintRange(0, 9))), qzFORM_LONG,
         qzFORM_SLIDER},
        {qzMakeFormString("s", &s), qzFORM_STRING, qzFORM_TEXT},
        {qzMakeFormString("s", &s, qzFORM_DEFAULT, Constraints(qzMakeConstraintStrings("a", "b", nullptr))),
         qzFORM_STRING, qzFORM_SINGLE_LIST},
        {qzMakeFormString("s", &s, qzFORM_CHOICE), qzFORM_STRING, qzFORM_CHOICE},
        {qzMakeFormFloat("f", &f, qzFORM_DEFAULT, Constraints(qzMakeConstraintRange(0, 1))), qzFORM_FLOAT,
         qzFORM_TEXT},
        {qzMakeFormDouble("d", &d), qzFORM_DOUBLE, qzFORM_TEXT},
        {qzMakeFormBool("b", &b), qzFORM_BOOL, qzFORM_CHECKBOX},
        {qzMakeFormMessage("m"), qzFORM_MESSAGE_TYPE, qzFORM_MESSAGE},
        {qzMakeFormButton("go", nullptr), qzFORM_BUTTON_TYPE, qzFORM_BUTTON},
        {qzMakeFormNewLine(), qzFORM_NEWLINE_TYPE, qzFORM_NEWLINE},
    };
    qzForm form;
    for (Case& c : cases) {
        CAPTURE(c.type);
        CHECK(c.item->GetType() == c.type);
        CHECK(c.item->GetKind() == c.kind);
        form.Add(c.item);
    }
    CHECK(form.GetItems()->Number() == 12);

    // The string constraint copies its arguments up to the first null; a null first is empty.
    qzFormItemConstraint* strings = qzMakeConstraintStrings(nullptr, "x", "y", nullptr, "z");
    // The leading null counts as an empty string and does not end the list; the null after "y"
    // does. That leaves "", "x" and "y", and "z" is dropped.
    REQUIRE(strings->list->Number() == 3);
    CHECK(std::string((char*)strings->list->First()->Data()).empty());
    CHECK(std::string((char*)strings->list->Last()->Data()) == "y");
    qzList* list = Constraints(qzMakeConstraintFunction(EvenOnly), strings);
    CHECK(qzFindConstraint(qzFORM_CONSTRAINT_ONE_OF, list) == strings);
    CHECK(qzFindConstraint(qzFORM_CONSTRAINT_RANGE, list) == nullptr);
    // A missing list is accepted and gives the same answer as a list without the wanted
    // constraint.
    CHECK(qzFindConstraint(qzFORM_CONSTRAINT_RANGE, nullptr) == nullptr);
    form.Add(qzMakeFormInt("x", &i, qzFORM_TEXT, list), 500);

    // Ids, lookup, deletion and replacement.
    CHECK(form.FindItem(500) != nullptr);
    CHECK(form.Delete(501) == FALSE);
    qzFormItem* replacement = qzMakeFormInt("y", &i);
    // The replacement takes over the id and the place in the count: there are 13 items before and
    // after, and id 500 now finds the new one.
    CHECK(form.Replace(500, replacement) == TRUE);
    CHECK(form.FindItem(500) == replacement);
    CHECK(replacement->GetForm() == &form);
    CHECK(form.GetItems()->Number() == 13);
    CHECK(form.Delete(500) == TRUE);
    CHECK(form.GetItems()->Number() == 12);
}

// Builds a form for each combination of button set, position and editability, then compares the
// labels in child order and the height of the OK button with that of the field.
TEST_CASE("the button sets, their order and the default button")
{
    Library lib(700, 500);
    struct Case {
        int buttons, position;
        Bool editable;
        std::vector<std::string> labels;
    };
    // The value 15 gives an Update button where 27 gives Help. The same 15 on a form that cannot
    // be edited leaves only OK and Revert, and position 3 gives no buttons at all.
    const Case cases[] = {
        {27, 1, TRUE, {"OK", "Revert", "Cancel", "Help"}},
        {15, 1, TRUE, {"OK", "Update", "Revert", "Cancel"}},
        {15, 2, TRUE, {"OK", "Update", "Revert", "Cancel"}},
        {15, 1, FALSE, {"OK", "Revert"}},
        {31, 3, TRUE, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.buttons);
        CAPTURE(c.position);
        qzPanel* panel = new qzPanel(lib.frame, 0, 0, 600, 400);
        qzForm* form = new qzForm(c.buttons, c.position);
        // This comes before AssociatePanel, which creates the buttons and so has to know whether
        // the form can be edited.
        form->SetEditable(c.editable);
        int v = 3;
        form->Add(qzMakeFormInt("Count", &v));
        form->AssociatePanel(panel);
        CHECK(ButtonLabels(panel) == c.labels);
        if (!c.labels.empty())
            CHECK(panel->GetDefaultItem() == ButtonLabelled(panel, "OK"));
        // Buttons above stand above the items, buttons below under them.
        qzWindow* field = ((qzFormItem*)form->GetItems()->First()->Data())->GetControl();
        // The case without buttons has no OK to measure, and ButtonLabelled would return nullptr.
        // Only positions 1 and 2 get this far, so the comparison below needs just two branches.
        if (!c.labels.empty()) {
            int bx, by, fx, fy;
            ButtonLabelled(panel, "OK")->GetPosition(&bx, &by);
            field->GetPosition(&fx, &fy);
            CHECK((c.position == 1 ? by < fy : by > fy));
        }
        delete form;
        delete panel;
    }
}

// Covers each kind of field in one form: what the control shows at first, what reading it back
// stores, and what Revert restores. The ids 1 to 13 follow the order of the Add calls.
TEST_CASE("fields are filled from their variables")
{
    Library lib(700, 500);
    qzPanel* panel = new qzPanel(lib.frame, 0, 0, 600, 400);
    int count = 42, level = 20;
    long big = 123456L;
    float ratio = 1.5f;
    double precise = 0.1;
    Bool flag = TRUE;
    char* colour = qzCopyString("green");
    // This text is not among the choices and the next string is null. Both fields start on the
    // first entry, so reading the form back stores "red" in each.
    char* unknown = qzCopyString("purple");
    char* none = nullptr;
    char* note = qzCopyString("a note");

    qzForm* form = new qzForm(27, 1);
    form->Add(qzMakeFormInt("Count", &count), 1);
    form->Add(qzMakeFormInt("Level", &level, qzFORM_DEFAULT, Constraints(qzMakeConstraintRange(0, 50)), nullptr,
                            qzFORM_LABEL_ABOVE),
              2);
    form->Add(qzMakeFormLong("Big", &big), 3);
    form->Add(qzMakeFormFloat("Ratio", &ratio), 4);
    form->Add(qzMakeFormDouble("Precise", &precise), 5);
    form->Add(qzMakeFormBool("Flag", &flag), 6);
    // Each call builds a new list, so no two items share one.
    auto colours = [] { return Constraints(qzMakeConstraintStrings("red", "green", "blue", nullptr)); };
    form->Add(qzMakeFormString("List", &colour, qzFORM_DEFAULT, colours()), 7);
    form->Add(qzMakeFormString("Choice", &unknown, qzFORM_CHOICE, colours()), 8);
    form->Add(qzMakeFormString("Radio", &none, qzFORM_RADIOBOX, colours()), 9);
    form->Add(qzMakeFormString("Note", &note, qzFORM_MULTITEXT), 10);
    form->Add(qzMakeFormNewLine(), 11);
    form->Add(qzMakeFormMessage("Just words"), 12);
    // A choice without a string constraint has nothing to offer and gets no control. Its variable
    // is the one the Note field uses, which must survive the reading back.
    form->Add(qzMakeFormString("No strings", &note, qzFORM_CHOICE), 13);
    form->AssociatePanel(panel);

    CHECK(std::string(((qzText*)form->FindItem(1)->GetControl())->GetValue()) == "42");
    qzSlider* slider = (qzSlider*)form->FindItem(2)->GetControl();
    REQUIRE(slider->IsKindOf(QZ_CLASSINFO(qzSlider)));
    CHECK(slider->GetValue() == 20);
    CHECK(slider->GetMin() == 0);
    CHECK(slider->GetMax() == 50);
    CHECK(slider->labelPosition == qzVERTICAL);
    // The label placed above the slider applies to that item alone; the panel is back at its
    // horizontal setting for the items that follow.
    CHECK(panel->GetLabelPosition() == qzHORIZONTAL);
    CHECK(std::string(((qzText*)form->FindItem(3)->GetControl())->GetValue()) == "123456");
    CHECK(std::string(((qzText*)form->FindItem(4)->GetControl())->GetValue()) == "1.5");
    CHECK(std::string(((qzText*)form->FindItem(5)->GetControl())->GetValue()) == "0.1");
    CHECK(((qzCheckBox*)form->FindItem(6)->GetControl())->GetValue() == TRUE);
    qzListBox* list = (qzListBox*)form->FindItem(7)->GetControl();
    CHECK(list->Number() == 3);
    // Selections count from 0, so "green" in red, green, blue is 1.
    CHECK(list->GetSelection() == 1);
    CHECK(((qzChoice*)form->FindItem(8)->GetControl())->GetSelection() == 0);
    qzRadioBox* radio = (qzRadioBox*)form->FindItem(9)->GetControl();
    CHECK(radio->Number() == 3);
    CHECK(radio->GetSelection() == 0);
    CHECK(radio->labelPosition == qzVERTICAL);
    CHECK(std::string(((qzMultiText*)form->FindItem(10)->GetControl())->GetValue()) == "a note");
    CHECK(form->FindItem(11)->GetControl() == nullptr);
    CHECK(form->FindItem(12)->GetControl() != nullptr);
    CHECK(form->FindItem(13)->GetControl() == nullptr);

    // Reading everything back unchanged keeps the values; the item without a control keeps its own.
    CHECK(form->UpdateValues() == TRUE);
    CHECK(count == 42);
    CHECK(level == 20);
    CHECK(big == 123456L);
    CHECK(ratio == 1.5f);
    CHECK(precise == 0.1);
    CHECK(flag == TRUE);
    CHECK(std::string(colour) == "green");
    CHECK(std::string(unknown) == "red");
    CHECK(std::string(none) == "red");
    CHECK(std::string(note) == "a note");

    // A changed control goes back to the variable with Revert.
    SetText(form->FindItem(1), "7");
    // The variable still holds 42, because nothing has read the typed 7. Revert fills the control
    // from the variable again.
    Press(ButtonLabelled(panel, "Revert"));
    CHECK(std::string(((qzText*)form->FindItem(1)->GetControl())->GetValue()) == "42");

    delete form;
    delete panel;
    // The strings are freed through the variables as they stand now, since reading the form back
    // replaced some of them; the null one, for example, now points to "red". Each is an array
    // allocation, hence delete[].
    for (char* s : {colour, unknown, none, note})
        delete[] s;
}

// Runs single texts through one item's UpdateValue. Text that cannot be converted gives a
// "Parameter violation"; a number that converts but lies outside the range gives a "Constraint
// violation".
TEST_CASE("reading numbers: conversion and range messages")
{
    Library lib(700, 500);
    qzPanel* panel = new qzPanel(lib.frame, 0, 0, 600, 400);
    int count = 5;
    float size = 5;
    qzForm* form = new qzForm(15, 1);
    form->Add(qzMakeFormInt("Count", &count, qzFORM_TEXT, Constraints(qzMakeConstraintRange(0, 100))), 1);
    form->Add(qzMakeFormFloat("Size", &size, qzFORM_DEFAULT, Constraints(qzMakeConstraintRange(0, 100))), 2);
    form->AssociatePanel(panel);
    qzFormItem* countItem = form->FindItem(1);
    qzFormItem* sizeItem = form->FindItem(2);

    // For a rejected text the stored value is not used, and for an accepted one caption and
    // message are null and must not be compared.
    struct Case {
        qzFormItem* item;
        const char* text;
        bool accepted;
        double stored;
        const char* caption;
        const char* message;
    };
    // An empty field reads as 0, trailing blanks are ignored, and both ends of the range are
    // allowed. Eleven nines do not fit an int and 1e40 does not fit a float, so these fail at
    // conversion, before the range is looked at. The range message shows two decimals for a float
    // and none for an int.
    const Case cases[] = {
        {countItem, "", true, 0, nullptr, nullptr},
        {countItem, "12 ", true, 12, nullptr, nullptr},
        {countItem, "100", true, 100, nullptr, nullptr},
        {countItem, "12a", false, 0, "Parameter violation", "'12a' is not a valid integer input for:\n\t\"Count\""},
        {countItem, "1.5", false, 0, "Parameter violation", "'1.5' is not a valid integer input for:\n\t\"Count\""},
        {countItem, "99999999999", false, 0, "Parameter violation",
         "'99999999999' is not a valid integer input for:\n\t\"Count\""},
        {countItem, "101", false, 0, "Constraint violation", "Count should be in range 0 to 100"},
        {sizeItem, "100", true, 100, nullptr, nullptr},
        {sizeItem, "0", true, 0, nullptr, nullptr},
        {sizeItem, "100.5", false, 0, "Constraint violation", "Size should be in range 0.00 to 100.00"},
        {sizeItem, "1e40", false, 0, "Parameter violation", "'1e40' is not a valid real input for:\n\t\"Size\""},
        {sizeItem, "x", false, 0, "Parameter violation", "'x' is not a valid real input for:\n\t\"Size\""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        // Both variables return to 5 for each case. No accepted text yields 5, so a 5 afterwards
        // proves that a rejected text stored nothing.
        count = 5;
        size = 5;
        SetText(c.item, c.text);
        Boxes boxes;
        Bool ok = c.item->UpdateValue();
        CHECK(ok == (c.accepted ? TRUE : FALSE));
        double now = c.item == countItem ? (double)count : (double)size;
        if (c.accepted) {
            CHECK(boxes.seen.empty());
            CHECK(now == c.stored);
        } else {
            CHECK(now == 5);
            // The checks below index the first box, so the test has to stop here if none came up.
            REQUIRE(boxes.seen.size() == 1);
            CHECK(boxes.seen[0].caption == c.caption);
            CHECK(boxes.seen[0].text == c.message);
        }
    }
    delete form;
    delete panel;
}

// Items are read in the order they were added, and reading stops at the first failure. Earlier
// items keep their new values, while the failing item and those after it keep the old ones.
TEST_CASE("validators, and a failure part-way through the form")
{
    Library lib(700, 500);
    qzPanel* panel = new qzPanel(lib.frame, 0, 0, 600, 400);
    int a = 1, b = 2, c = 4, d = 5, e = 6;
    char* name = qzCopyString("old");
    qzForm* form = new Form(15, 1);
    form->Add(qzMakeFormInt("A", &a), 1);
    form->Add(qzMakeFormInt("B", &b), 2);
    form->Add(qzMakeFormInt("C", &c, qzFORM_TEXT, Constraints(qzMakeConstraintFunction(EvenOnly))), 3);
    form->Add(qzMakeFormInt("D", &d), 4);
    form->Add(qzMakeFormString("Name", &name, qzFORM_TEXT, Constraints(qzMakeConstraintFunction(EvenOnly))), 5);
    form->Add(qzMakeFormInt("E", &e), 6);
    form->AssociatePanel(panel);
    // The fields A to D get 11, 21, 31 and 41. C is the one with the validator, and 31 is odd, so
    // the first Update stops there.
    for (int id = 1; id <= 4; id++)
        SetText(form->FindItem(id), std::to_string(10 * id + 1).c_str());
    SetText(form->FindItem(6), "60");

    {
        Boxes boxes;
        Press(ButtonLabelled(panel, "Update"));
        REQUIRE(boxes.seen.size() == 1);
        CHECK(boxes.seen[0].caption == "Constraint violation");
        CHECK(boxes.seen[0].text == "C must be even");
    }
    CHECK(a == 11);
    CHECK(b == 21);
    CHECK(c == 4);
    CHECK(d == 5);
    CHECK(e == 6);
    // The form's OnUpdate is not called when the reading failed.
    CHECK(((Form*)form)->updates == 0);

    // This clears the way past C and D, so the next failure comes from Name, the fifth item.
    SetText(form->FindItem(3), "30");
    SetText(form->FindItem(5), "two words");
    {
        Boxes boxes;
        Press(ButtonLabelled(panel, "OK"));
        REQUIRE(boxes.seen.size() == 1);
        CHECK(boxes.seen[0].text == "Name: no blanks");
    }
    CHECK(c == 30);
    CHECK(d == 41);
    CHECK(std::string(name) == "old");
    // A failed OK leaves the panel open and the form alive, so the user can correct the field and
    // try again.
    CHECK(panel->IsShown());

    SetText(form->FindItem(5), "new");
    Press(ButtonLabelled(panel, "Update"));
    CHECK(std::string(name) == "new");
    CHECK(e == 60);
    CHECK(((Form*)form)->updates == 1);
    // The pointer is of the base type; the form's destructor is virtual, so the derived one runs.
    delete form;
    delete panel;
    delete[] name;
}

// Each SUBCASE runs the test body from the top, so every one starts with a new library and with
// value at 3. After OK or Cancel the form has deleted itself, and the test must not touch or
// delete it again.
TEST_CASE("OK and Cancel hide the panel, delete the form, and leave the panel until idle time")
{
    Library lib(700, 500);
    int value = 3;

    SUBCASE("OK on a plain panel reads the fields first")
    {
        bool panelGone = false, formGone = false;
        Panel* panel = new Panel(lib.frame, &panelGone);
        Form* form = new Form(27, 1, &formGone);
        form->Add(qzMakeFormInt("Value", &value));
        form->AssociatePanel(panel);
        SetText((qzFormItem*)form->GetItems()->First()->Data(), "9");
        qzButton* ok = ButtonLabelled(panel, "OK");
        // The panel is the parent of the button whose callback is running, so it is only hidden
        // here and waits for the pending deletion.
        Press(ok);
        CHECK(value == 9);
        CHECK(formGone);
        CHECK(!panelGone);
        CHECK(!IsWindowVisible(panel->GetHWND()));
        // The button outlived its own callback; a second press finds no form and does nothing.
        Press(ok);
        // Does by hand what otherwise happens at idle time.
        qzTheApp->DeletePendingObjects();
        CHECK(panelGone);
    }
    SUBCASE("Cancel on a dialog box closes it; nothing is read")
    {
        bool formGone = false;
        // The default handler refuses to close; the form's dialog goes all the same.
        qzDialogBox* dialog = new qzDialogBox(lib.frame, "Form", FALSE, 10, 10, 400, 300);
        Form* form = new Form(15, 1, &formGone);
        form->Add(qzMakeFormInt("Value", &value));
        form->AssociatePanel(dialog);
        dialog->Fit();
        // The dialog is not modal, so this returns at once and the test can press Cancel itself.
        dialog->Show(TRUE);
        SetText((qzFormItem*)form->GetItems()->First()->Data(), "8");
        Press(ButtonLabelled(dialog, "Cancel"));
        CHECK(value == 3);
        CHECK(formGone);
        CHECK(!IsWindowVisible(dialog->GetHWND()));
        CHECK(qzPendingDelete.Member(dialog) != nullptr);
        qzTheApp->DeletePendingObjects();
        CHECK(qzPendingDelete.Member(dialog) == nullptr);
    }
    SUBCASE("OK pressed in a modal dialog ends its loop; the dialog goes at idle time")
    {
        bool formGone = false;
        qzDialogBox* dialog = new qzDialogBox(lib.frame, "Properties", TRUE, 10, 10, 400, 300);
        Form* form = new Form(27, 1, &formGone);
        form->Add(qzMakeFormInt("Value", &value));
        form->AssociatePanel(dialog);
        dialog->Fit();
        SetText((qzFormItem*)form->GetItems()->First()->Data(), "12");
        // The timer callback sends the click to a window, so it needs the handle and not the
        // button object.
        clickTarget = ButtonLabelled(dialog, "OK")->GetHWND();
        loopDialog = dialog;
        // Both timers are set before the dialog is shown, because a modal Show does not return
        // until its loop ends. The click comes after 100 milliseconds; the safety timer waits 10
        // seconds.
        SetTimer(nullptr, 0, 100, ClickLater);
        UINT_PTR safety = SetTimer(nullptr, 0, 10000, EndLoop);
        dialog->Show(TRUE);
        KillTimer(nullptr, safety);
        // Cleared while the dialog still exists, so that EndLoop cannot reach it after the
        // deletion below.
        loopDialog = nullptr;
        CHECK(value == 12);
        CHECK(formGone);
        // The dialog had to outlive its own Show call, which was still running when OK was
        // clicked.
        CHECK(qzPendingDelete.Member(dialog) != nullptr);
        qzTheApp->DeletePendingObjects();
        CHECK(qzPendingDelete.Member(dialog) == nullptr);
    }
    SUBCASE("a form that cannot be edited closes on OK without reading")
    {
        bool formGone = false;
        qzPanel* panel = new qzPanel(lib.frame, 0, 0, 600, 400);
        Form* form = new Form(15, 1, &formGone);
        form->SetEditable(FALSE);
        form->Add(qzMakeFormInt("Value", &value));
        form->AssociatePanel(panel);
        // Reading this text would raise a conversion message, so the absence of any box shows that
        // OK skipped the reading.
        SetText((qzFormItem*)form->GetItems()->First()->Data(), "not a number");
        Boxes boxes;
        Press(ButtonLabelled(panel, "OK"));
        CHECK(boxes.seen.empty());
        CHECK(value == 3);
        CHECK(formGone);
        qzTheApp->DeletePendingObjects();
    }
    SUBCASE("Help and Revert reach the form's handlers")
    {
        qzPanel* panel = new qzPanel(lib.frame, 0, 0, 600, 400);
        Form* form = new Form(27, 1);
        form->Add(qzMakeFormInt("Value", &value));
        form->AssociatePanel(panel);
        Press(ButtonLabelled(panel, "Help"));
        Press(ButtonLabelled(panel, "Revert"));
        CHECK(form->helps == 1);
        CHECK(form->reverts == 1);
        // Neither Help nor Revert closes the form, so here the test deletes it.
        delete form;
    }
}

// Uses 30 strings held in a list that the caller keeps, and checks selection and reading back near
// the end of that list.
TEST_CASE("a radio box gets as many buttons as the constraint has strings")
{
    Library lib(900, 700);
    qzPanel* panel = new qzPanel(lib.frame, 0, 0, 880, 680);
    qzList* strings = new qzList;
    std::vector<std::string> texts;
    for (int i = 0; i < 30; i++)
        texts.push_back("choice " + std::to_string(i));
    // The pointers are taken in a second loop, once the vector is complete. While it was growing,
    // push_back could move the strings and leave earlier pointers dangling.
    for (std::string& t : texts)
        strings->Append((qzObject*)t.c_str());
    char* picked = qzCopyString("choice 28");
    qzForm* form = new qzForm(1, 1);
    form->Add(qzMakeFormString("Many", &picked, qzFORM_RADIOBOX, Constraints(qzMakeConstraintStringList(strings))),
              1);
    form->AssociatePanel(panel);
    qzRadioBox* radio = (qzRadioBox*)form->FindItem(1)->GetControl();
    REQUIRE(radio);
    CHECK(radio->Number() == 30);
    CHECK(radio->GetSelection() == 28);
    radio->SetSelection(29);
    CHECK(form->UpdateValues() == TRUE);
    CHECK(std::string(picked) == "choice 29");
    delete form;
    // The borrowed list is the caller's.
    CHECK(strings->Number() == 30);
    // The constraint only borrows this list, so it is deleted after the form. The characters
    // belong to the vector and are not freed here.
    delete strings;
    delete panel;
    delete[] picked;
}

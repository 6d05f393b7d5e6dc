// The block-type editor, driven as the user would: rows chosen in "Blocks", fields changed, the
// form's and the list's buttons pressed, the questions answered.
#include "definition_fixture.h"

#include "app/cards/HypertextBlockTypeEditor.h"
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "windows/qzDialogBox.h"

#include <deque>
#include <string>
#include <vector>

using deftest::Click;
using deftest::Command;
using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

namespace {

// The fixture opens the editor under the name "Notes", which gives this caption. Answers compares
// captions with it, so if the two drift apart Answers takes the editor for a question and presses
// a button in it.
const char* editorTitle = "Editing block types for Notes";

// A copy by value of one mapping entry, so a test can still compare it after the entry has been
// changed or deleted.
struct Entry {
    std::string name;
    // The order matters: Entries() and the expected values fill the struct by position.
    // {"Heading", 1, 18, 74, -1, 92, 1, "-"} reads as type 1, size 18, family 74, style -1, weight
    // 92, section 1 and no colour.
    int type, size, family, style, weight, section;
    std::string colour;
    bool operator==(const Entry& o) const
    {
        return name == o.name && type == o.type && size == o.size && family == o.family && style == o.style &&
               weight == o.weight && section == o.section && colour == o.colour;
    }
};

// doctest finds this overload by argument type and prints both sides of a failed comparison with
// it, Heading as "Heading 1 18 74 -1 92 1 -". The temporary string lives until the result has been
// built from its characters.
doctest::String toString(const Entry& e)
{
    return (e.name + " " + std::to_string(e.type) + " " + std::to_string(e.size) + " " + std::to_string(e.family) +
            " " + std::to_string(e.style) + " " + std::to_string(e.weight) + " " + std::to_string(e.section) + " " +
            e.colour)
        .c_str();
}

// Answers the boxes the editor asks, in turn: a text dialog gets the queued text typed (or is
// cancelled for a null), a message box the queued button. The editor's own dialog is left alone.
struct Answers {
    std::vector<SeenDialog> seen;
    // A null entry cancels its dialog, and so does an empty queue, so a text dialog no test
    // expected ends without typing anything.
    std::deque<const char*> texts;
    std::deque<int> buttons;
    // What the edit field held before anything was typed, for the latest text dialog only.
    std::string defaultShown;
    // Declared last because its callback uses the members above through this: they are built
    // before it and destroyed after it.
    DialogAnswerer answerer;
    Answers()
        : answerer([this](HWND dialog) {
              DialogAnswerer::DescribeWhenFilled(dialog, [this](HWND shown, const SeenDialog& d) {
                  if (d.caption == editorTitle)
                      return;
                  seen.push_back(d);
                  // A direct child of class Edit is what tells a text dialog from a message box.
                  if (HWND edit = FindWindowExA(shown, nullptr, "Edit", nullptr)) {
                      char text[200] = "";
                      GetWindowTextA(edit, text, sizeof text);
                      defaultShown = text;
                      // Popping removes only the pointer from the queue; the text it points to
                      // stays valid for the typing below.
                      const char* typed = texts.empty() ? nullptr : texts.front();
                      if (!texts.empty())
                          texts.pop_front();
                      if (typed)
                          SetWindowTextA(edit, typed);
                      // The button is looked up by its label and then pressed by the id it turns
                      // out to have, so no id is assumed for the text dialog.
                      HWND button = DialogAnswerer::FindButton(shown, typed ? "OK" : "Cancel");
                      DialogAnswerer::Press(shown, GetDlgCtrlID(button));
                      return;
                  }
                  // With no button queued a message box gets OK, which is enough for warnings; a
                  // Yes/No question needs its answer queued.
                  int button = IDOK;
                  if (!buttons.empty()) {
                      button = buttons.front();
                      buttons.pop_front();
                  }
                  DialogAnswerer::Press(shown, button);
              });
          })
    {
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const SeenDialog& d : seen)
            out.push_back(d.caption + ": " + d.text);
        return out;
    }
};

// Opens the editor on three known entries, with no row selected. The mapping brings the reserved
// entry itself, so it holds four from the start.
struct Editor {
    // Declared first, so the library is set up before the mapping and the editor exist and
    // outlives them both.
    morvatest::LibraryRun library;
    qzHyperTextMapping mapping;
    Editor()
    {
        // The arguments run type, size, family, style, weight, colour, name, section flag; Entry
        // does not record the last one. A value of -1 leaves that attribute unset.
        mapping.AddMapping(1, 18, 74, -1, 92, nullptr, "Heading", 1, -1);
        mapping.AddMapping(2, -1, 72, 93, 91, "RED", "Note", -1, -1);
        mapping.AddMapping(3, 10, 75, 94, 90, "GREEN", "Aside", -1, 0);
        OpenBlockTypeEditor(&mapping, "Notes");
        REQUIRE(Form());
    }
    // Runs before the members are destroyed, so the editor goes while its mapping and the library
    // still exist. Some tests have closed the editor by then, so closing has to do nothing when
    // none is open.
    ~Editor()
    {
        CloseBlockTypeEditor();
        library.app.DeletePendingObjects();
    }

    // Asked for afresh at each use, since the form goes away on OK, Cancel or closing. It is null
    // from then on, and the helpers below that go through it need an open editor.
    vkBlockTypeForm* Form() const { return OpenBlockTypeForm(); }
    qzDialogBox* Dialog() const { return Form()->dialog; }
    // Finds a control by the label of its form item, passing over items without one. Callers cast
    // the result unchecked, so the label has to name a control of the kind they expect.
    qzItem* Control(const char* label) const
    {
        for (qzNode* node = Form()->formItems.First(); node; node = node->Next()) {
            qzFormItem* item = (qzFormItem*)node->Data();
            if (item->label && std::string(item->label) == label)
                return item->control;
        }
        FAIL("no control " << label);
        // Not reached, as FAIL leaves the test; it only gives the function a return value.
        return nullptr;
    }
    void SetText(const char* label, const char* text) { ((qzText*)Control(label))->SetValue(text); }
    std::string GetText(const char* label) { return ((qzText*)Control(label))->GetValue(); }
    void Choose(const char* label, const char* text)
    {
        qzChoice* choice = (qzChoice*)Control(label);
        int index = choice->FindString(text);
        // A text the choice does not offer gives a negative index; stopping here keeps a misspelt
        // option from clearing the selection unnoticed.
        REQUIRE(index >= 0);
        choice->SetSelection(index);
    }
    std::string Chosen(const char* label) { return ((qzChoice*)Control(label))->GetStringSelection(); }
    bool Checked() { return ((qzCheckBox*)Control("Section"))->GetValue() != 0; }
    // What the fields show: name in the title of the row, then the controls.
    std::vector<std::string> Shown()
    {
        return {GetText("Block type"), GetText("Size"), Checked() ? "section" : "-", Chosen("Family"),
                Chosen("Style"), Chosen("Weight"), Chosen("Colour")};
    }
    void Select(const char* row)
    {
        qzListBox* list = Form()->blockList;
        int index = list->FindString(row);
        REQUIRE(index >= 0);
        list->SetSelection(index, TRUE);
        // Setting the selection from code sends no notification, so it is sent by hand. It is what
        // makes the form store the entry being left and load the new one.
        Command(Dialog(), list, LBN_SELCHANGE);
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < Form()->blockList->Number(); i++)
            rows.push_back(Form()->blockList->GetString(i));
        return rows;
    }
    void Press(const char* label) { Click(Dialog(), label); }
    // Follows the mapping's own order, in which the reserved entry comes first: index 1 is
    // Heading, 2 Note and 3 Aside in the tests below.
    std::vector<Entry> Entries() const
    {
        std::vector<Entry> out;
        for (qzNode* node = mapping.First(); node; node = node->Next()) {
            qzHTMappingStructure* e = (qzHTMappingStructure*)node->Data();
            out.push_back({e->name ? e->name : "(none)", e->blockType, e->pointSize, e->family, e->style, e->weight,
                           e->sectionFlag, e->colourName ? e->colourName : "-"});
        }
        return out;
    }
};

const Entry reserved{"RESERVED", 9999, -1, -1, -1, -1, -1, "-"};

}  // namespace

TEST_CASE_FIXTURE(Editor, "the editor lists the block types but the reserved one and shows the chosen entry")
{
    CHECK(std::string(Dialog()->GetTitle()) == editorTitle);
    CHECK(Rows() == std::vector<std::string>{"Heading", "Note", "Aside"});
    // Nothing chosen yet: the form shows its own defaults.
    CHECK(Form()->currentEntry == nullptr);
    // These are the form's own values, "0" for the numbers, not the -1 an entry holds for an unset
    // size.
    CHECK(Shown() == std::vector<std::string>{"0", "0", "-", "Default", "Default", "Default", "Default"});

    Select("Heading");
    CHECK(Shown() == std::vector<std::string>{"1", "18", "section", "Swiss", "Default", "Bold", "Default"});
    Select("Note");
    CHECK(Shown() == std::vector<std::string>{"2", "-1", "-", "Roman", "Italic", "Light", "RED"});
    // Slanted and a normal style both show "Default"; a colour the choice lacks is offered too.
    Select("Aside");
    CHECK(Shown() == std::vector<std::string>{"3", "10", "-", "Modern", "Default", "Normal", "GREEN"});

    // A second opening shows the open editor; closing deletes it.
    qzDialogBox* dialog = Dialog();
    OpenBlockTypeEditor(&mapping, "Other");
    CHECK(Dialog() == dialog);
    CloseBlockTypeEditor();
    CHECK(OpenBlockTypeForm() == nullptr);
}

TEST_CASE_FIXTURE(Editor, "Update writes the form into the entry, translating the choices")
{
    Select("Heading");
    SetText("Size", "14");
    Choose("Family", "Modern");
    Choose("Style", "Italic");
    Choose("Weight", "Light");
    Choose("Colour", "BLUE");
    ((qzCheckBox*)Control("Section"))->SetValue(FALSE);
    Press("Update");
    // The choices come back as the numbers the fixture uses: Modern is 75 as in Aside, Italic 93
    // and Light 91 as in Note.
    CHECK(Entries()[1] == Entry{"Heading", 1, 14, 75, 93, 91, -1, "BLUE"});

    // "Normal" for the style stores -1 and reads back as "Default"; "Default" everywhere stores -1
    // and no colour.
    Choose("Style", "Normal");
    Choose("Family", "Default");
    Choose("Weight", "Default");
    Choose("Colour", "Default");
    Press("Update");
    CHECK(Entries()[1] == Entry{"Heading", 1, 14, -1, -1, -1, -1, "-"});
    // Going to another row and back makes the form load the entry again; without it the check
    // would only see the choice made above.
    Select("Note");
    Select("Heading");
    CHECK(Chosen("Style") == "Default");

    // An entry of a colour the choice lacks keeps it through an Update.
    Select("Aside");
    SetText("Size", "11");
    Press("Update");
    // The style changes from 94 to -1 though nobody touched it: the form showed it as "Default",
    // and Update writes what the form shows.
    CHECK(Entries()[3] == Entry{"Aside", 3, 11, 75, -1, 90, -1, "GREEN"});

    // Revert shows the entry as stored.
    SetText("Size", "99");
    Choose("Family", "Swiss");
    Press("Revert");
    CHECK(GetText("Size") == "11");
    CHECK(Chosen("Family") == "Modern");
}

TEST_CASE_FIXTURE(Editor, "an invalid number stops Update and OK; a selection change stores what was valid")
{
    // Has to exist before a button raises a box, since a modal box would otherwise wait for a
    // user.
    Answers answers;
    Select("Heading");
    SetText("Size", "big");
    Choose("Family", "Roman");
    Press("Update");
    Press("OK");
    CHECK(answers.Texts() == std::vector<std::string>{"Parameter violation: 'big' is not a valid integer input for:\n\t\"Size\"",
                                                      "Parameter violation: 'big' is not a valid integer input for:\n\t\"Size\""});
    CHECK(Form() != nullptr);
    CHECK(Dialog()->IsShown());
    // Nothing at all was stored, not even the valid choice of Roman.
    CHECK(Entries()[1] == Entry{"Heading", 1, 18, 74, -1, 92, 1, "-"});

    // Choosing another row reports it again but stores all the same: the size and what follows it
    // keep the values the form held.
    SetText("Block type", "5");
    Select("Note");
    CHECK(answers.seen.size() == 3);
    // The fields are taken in order up to the bad one. Block type comes before Size, so 5 is
    // stored; Size stays 18, and Family stays 74 although Roman was chosen.
    CHECK(Entries()[1] == Entry{"Heading", 5, 18, 74, -1, 92, 1, "-"});
}

TEST_CASE_FIXTURE(Editor, "a changed block type number is found under the new number at once")
{
    Select("Note");
    SetText("Block type", "42");
    Press("Update");
    // The old number must stop finding the entry as well, or the lookup would still hold a stale
    // key.
    CHECK(mapping.FindByType(2) == nullptr);
    REQUIRE(mapping.FindByType(42) != nullptr);
    CHECK(std::string(mapping.FindByType(42)->name) == "Note");
    // It keeps its place in the list.
    CHECK(Entries()[2].type == 42);
    CHECK(Rows() == std::vector<std::string>{"Heading", "Note", "Aside"});
}

TEST_CASE_FIXTURE(Editor, "Add numbers new types past the largest, the reserved one included, and refuses a used name")
{
    Answers answers;
    Select("Heading");
    SetText("Size", "20");
    answers.texts = {"First", "Second"};
    Press("Add");
    Press("Add");
    CHECK(answers.defaultShown == "");
    CHECK(answers.seen[0].caption == "Input text");
    CHECK(answers.seen[0].text.find("Block type name") != std::string::npos);
    std::vector<Entry> entries = Entries();
    REQUIRE(entries.size() == 6);
    // Adding stored the entry shown first.
    CHECK(entries[1].size == 20);
    // The reserved type 9999 is the largest, so the first new one gets 9999 + 1 = 10000 and the
    // next 10001. The other attributes start unset.
    CHECK(entries[4] == Entry{"First", 10000, -1, -1, -1, -1, -1, "-"});
    CHECK(entries[5] == Entry{"Second", 10001, -1, -1, -1, -1, -1, "-"});
    CHECK(Rows() == std::vector<std::string>{"Heading", "Note", "Aside", "First", "Second"});
    CHECK(Form()->blockList->GetStringSelection() == std::string("Second"));
    CHECK(Form()->currentEntry == mapping.FindByName("Second"));
    CHECK(GetText("Block type") == "10001");

    answers.seen.clear();
    // The first Add gets a used name and its warning is answered with the default OK; the second
    // is cancelled by the null. That makes three boxes and no new entry.
    answers.texts = {"Note", nullptr};
    Press("Add");
    Press("Add");
    CHECK(answers.Texts() == std::vector<std::string>{"Input text: Block type name", "Warning: That name already exists!",
                                                      "Input text: Block type name"});
    CHECK(Entries().size() == 6);
}

TEST_CASE_FIXTURE(Editor, "Delete asks, removes the entry and forgets it")
{
    Answers answers;
    Select("Note");
    answers.buttons = {IDNO};
    Press("Delete");
    CHECK(answers.Texts() == std::vector<std::string>{"Message: Delete Note?"});
    CHECK(Entries().size() == 4);

    answers.buttons = {IDYES};
    Press("Delete");
    CHECK(Rows() == std::vector<std::string>{"Heading", "Aside"});
    CHECK(mapping.FindByName("Note") == nullptr);
    CHECK(Form()->currentEntry == nullptr);
    // Nothing is selected: the form keeps what it showed, and Update stores it nowhere.
    CHECK(GetText("Block type") == "2");
    SetText("Size", "30");
    Press("Update");
    // The size 30 appears in neither remaining entry, which shows that Update without a current
    // entry writes nothing.
    CHECK(Entries() == std::vector<Entry>{reserved, {"Heading", 1, 18, 74, -1, 92, 1, "-"},
                                          {"Aside", 3, 10, 75, 94, 90, -1, "GREEN"}});
    // Without a selected row Delete asks nothing.
    answers.seen.clear();
    Press("Delete");
    CHECK(answers.seen.empty());
}

TEST_CASE_FIXTURE(Editor, "Change name renames the entry; a used name makes two of it")
{
    Answers answers;
    Select("Aside");
    answers.texts = {"Side note"};
    Press("Change name");
    CHECK(answers.defaultShown == "Aside");
    CHECK(answers.seen[0].caption == "Edit");
    CHECK(Rows() == std::vector<std::string>{"Heading", "Note", "Side note"});
    CHECK(std::string(mapping.FindByType(3)->name) == "Side note");

    // Cancelled or unchanged: nothing.
    answers.texts = {nullptr, "Side note"};
    Press("Change name");
    Press("Change name");
    CHECK(Rows() == std::vector<std::string>{"Heading", "Note", "Side note"});

    answers.texts = {"Heading"};
    Press("Change name");
    CHECK(Rows() == std::vector<std::string>{"Heading", "Note", "Heading"});
    CHECK(Entries()[3].name == "Heading");
    // Two entries now share the name, and the lookup by name gives the earlier one, type 1; the
    // renamed entry is still reached by its type 3.
    CHECK(mapping.FindByName("Heading") == mapping.FindByType(1));
}

TEST_CASE_FIXTURE(Editor, "OK stores and Cancel does not; both close the editor once the program is idle")
{
    Select("Heading");
    Select("Note");
    SetText("Size", "8");
    Press("OK");
    CHECK(Entries()[2].size == 8);
    CHECK(OpenBlockTypeForm() == nullptr);

    // The first editor's dialog may still await deletion here; as no form counts as open, a new
    // editor can be opened straight away.
    OpenBlockTypeEditor(&mapping, "Notes");
    REQUIRE(Form());
    Select("Heading");
    SetText("Size", "24");
    // The change of row stored this; the values shown when Cancel is pressed are not.
    Select("Aside");
    SetText("Size", "2");
    // Taken before Cancel, because afterwards there is no form left to reach the dialog through.
    HWND window = Dialog()->GetHWND();
    Press("Cancel");
    CHECK(OpenBlockTypeForm() == nullptr);
    CHECK(Entries()[1].size == 24);
    CHECK(Entries()[3].size == 10);
    // Hidden, and deleted with its form only when the program is idle.
    CHECK(IsWindow(window));
    CHECK_FALSE(IsWindowVisible(window));
    library.app.DeletePendingObjects();
    CHECK_FALSE(IsWindow(window));
}

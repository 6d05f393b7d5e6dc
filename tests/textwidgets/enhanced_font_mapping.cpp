// Font mappings: entries looked up by type and by name, the shared default mapping, and the
// block-type editor driven through its own controls, the dialogs it asks answered and checked.
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "textwidgets/enhanced/qzFontMappingEditor.h"
#include "windows/qzDialogBox.h"
#include "windows/qzFrame.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

namespace {

// The mapping itself remembers the place of this walk, so two walks over one mapping must not
// overlap. The value -1 ends it; other negative types are listed like the rest.
std::vector<int> Types(qzFontMapping& mapping)
{
    std::vector<int> types;
    for (int t = mapping.GetFirstType(); t != -1; t = mapping.GetNextType())
        types.push_back(t);
    return types;
}

// Reads the names from the list nodes in list order. Each entry needs a name here, as a
// std::string cannot be built from null.
std::vector<std::string> Names(qzFontMapping& mapping)
{
    std::vector<std::string> names;
    for (qzNode* node = mapping.First(); node; node = node->Next())
        names.push_back(((qzFontMappingStructure*)node->Data())->name);
    return names;
}

// Turns null into visible text, so that a missing string can be compared and printed, and differs
// from an empty one.
std::string Str(const char* text) { return text ? text : "(none)"; }

// "size family style weight underline section colour"
std::string Values(const qzFontMappingStructure* e)
{
    // A lookup that found nothing then fails the comparison with readable text instead of going
    // through a null pointer.
    if (!e)
        return "(no entry)";
    // Stored numbers are shown raw: 12 points, qzROMAN, qzITALIC, qzBOLD, both flags set and "RED"
    // read "12 72 93 92 1 1 RED". Underline stands before section here, the other way round in
    // Form().
    return std::to_string(e->pointSize) + " " + std::to_string(e->family) + " " + std::to_string(e->style) + " " +
           std::to_string(e->weight) + " " + std::to_string(e->underline) + " " + std::to_string(e->sectionFlag) +
           " " + Str(e->colourName);
}

// A mapping holding copies of the default mapping's entries, so that editing leaves the shared
// one alone.
void CopyDefaults(qzFontMapping& to)
{
    for (qzNode* node = qzGetDefaultFontMapping()->First(); node; node = node->Next()) {
        to.AddEntry(((qzFontMappingStructure*)node->Data())->Copy());
    }
}

// The answer to one dialog the editor asks: the text typed into its entry field (when typed is
// set), then the button pressed.
struct Reply {
    std::string button;
    // Null leaves the offered text as it is, whereas an empty string would clear the field.
    const char* typed = nullptr;
};

// What a dialog the editor asked showed: caption, message, buttons and the text offered in its
// entry field.
struct Asked {
    // Button labels are joined by spaces, as in "Yes No". The offered text is empty both for a
    // blank field and for a dialog without one.
    std::string caption, text, buttons, offered;
};

class EditorDriver;
// A timer procedure set without a window gets no pointer of the caller's, so Tick finds its driver
// here. It is set only while Run is in the editor, which allows one driver at a time.
EditorDriver* driving = nullptr;

// Runs the editor on a mapping and, each time the editor is the one dialog taking input, does the
// next step through its controls. The dialogs it asks are answered from the replies in order.
// When the steps run out, the window menu closes the editor.
class EditorDriver
{
public:
    using Step = std::function<void(EditorDriver&)>;

    // At most one step runs per timer tick. What a step sets off is therefore checked in the step
    // after it, once any dialog in between has been answered.
    std::vector<Step> steps;
    // Used up from the front, one per dialog. Replies left over are not counted, so the tests
    // compare the size of asked as well.
    std::deque<Reply> replies;
    std::vector<Asked> asked;
    int unexpected = 0;  // dialogs asked with no reply left
    // The editor's window once the editor returned: hidden but still there (it goes when the
    // program is next idle), and gone after that.
    bool hiddenAtReturn = false;
    bool goneWhenIdle = false;

    // Edit() returns only when the editor is closed, so the steps run from timer messages
    // dispatched while it waits. The step counter and the closing flag are not reset, so each run
    // needs a driver of its own.
    void Run(qzFontMapping& mapping, qzWindow* parent)
    {
        driving = this;
        {
            // The inner block ends the answerer before the window is examined below.
            DialogAnswerer answerer([this](HWND dialog) {
                // The editor is a dialog too; it is left to the steps, and only the dialogs it
                // asks go on to Answer().
                if (dialog == EditorWindow())
                    return;
                DialogAnswerer::DescribeWhenFilled(dialog, [this](HWND shown, const SeenDialog& seen) {
                    Answer(shown, seen);
                });
            });
            // With no window the timer gets an id of its own, needed for KillTimer. Its ticks also
            // arrive inside the message loop of a box the editor shows, which is why Advance()
            // checks for one.
            UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
            mapping.Edit(parent);
            KillTimer(nullptr, timer);
        }
        driving = nullptr;
        // IsWindow still tells whether the handle exists after the editor object has been let go.
        hiddenAtReturn = IsWindow(shown) && !IsWindowVisible(shown);
        // Runs the idle work by hand, since a hidden dialog is deleted only then.
        qzTheApp->OnIdle();
        // The test for null keeps this false when no editor ever showed, where IsWindow alone
        // would pass.
        goneWhenIdle = shown && !IsWindow(shown);
    }

    // Needs an open editor. Advance() makes sure of one before it calls a step.
    qzFontMappingEditor& Editor() { return *qzFontMappingEditor::GetOpenEditor(); }
    HWND EditorWindow()
    {
        // Null before the editor exists, while it has no dialog yet, and after it has closed.
        qzFontMappingEditor* editor = qzFontMappingEditor::GetOpenEditor();
        return editor && editor->GetDialog() ? editor->GetDialog()->GetHWND() : nullptr;
    }

    void Press(const char* label)
    {
        HWND button = DialogAnswerer::FindButton(EditorWindow(), label);
        // A missing button is reported and skipped, so the remaining steps still run and the
        // editor still gets closed.
        CHECK_MESSAGE(button, label);
        if (button)
            DialogAnswerer::Press(EditorWindow(), GetDlgCtrlID(button));
    }
    // Selects the name in the list the way a click does.
    void Select(const char* name)
    {
        HWND list = Editor().GetBlockList()->GetHWND();
        // The start index -1 searches the whole list from the top.
        LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
        CHECK_MESSAGE(index != LB_ERR, name);
        SendMessageA(list, LB_SETCURSEL, (WPARAM)index, 0);
        // LB_SETCURSEL sends no notification, so the one a click would cause is made here, with
        // the control's id and the code in one word pair. It is posted, so the editor handles it
        // after the step has returned.
        PostMessageA(EditorWindow(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), (LPARAM)list);
    }
    std::vector<std::string> ListNames()
    {
        qzListBox* list = Editor().GetBlockList();
        std::vector<std::string> names;
        for (int i = 0; i < list->Number(); i++)
            names.push_back(list->GetString(i));
        return names;
    }
    // Gives "(none)" when nothing is selected.
    std::string ListSelection() { return Str(Editor().GetBlockList()->GetStringSelection()); }

    qzFormItem* Field(const char* label)
    {
        for (qzNode* node = Editor().GetItems()->First(); node; node = node->Next()) {
            qzFormItem* item = (qzFormItem*)node->Data();
            // Items without a label are passed over, and the label must match exactly, case
            // included.
            if (item->GetLabel() && std::string(item->GetLabel()) == label)
                return item;
        }
        // Records the failure without leaving the step, so the modal editor can still be driven to
        // its end. Callers have to expect the null.
        FAIL_CHECK(label);
        return nullptr;
    }
    // What the field's control shows: a text, the chosen string, "1" or "0" for a check box.
    std::string Shown(const char* label)
    {
        qzFormItem* item = Field(label);
        if (!item)
            return "";
        qzItem* control = item->GetControl();
        // The casts are unchecked, so the order of the tests decides which control is assumed:
        // check box by value type, then choice by kind, and whatever is left is read as a text
        // field.
        if (item->GetType() == qzFORM_BOOL)
            return ((qzCheckBox*)control)->GetValue() ? "1" : "0";
        if (item->GetKind() == qzFORM_CHOICE)
            return Str(((qzChoice*)control)->GetStringSelection());
        return Str(((qzText*)control)->GetValue());
    }
    // All fields as "type size section underline family style weight colour".
    std::string Form()
    {
        std::string out;
        // The entry "Large heading" reads "5 20 0 0 Swiss Default Bold BLACK": type 5, 20 points,
        // both boxes off, then family, style, weight and colour as the user sees them.
        for (const char* label :
             {"Block type", "Size", "Section", "Underline", "Family", "Style", "Weight", "Colour"})
            out += (out.empty() ? "" : " ") + Shown(label);
        return out;
    }
    // Changes only the control. The entry follows when the editor stores the form, which Update,
    // OK, Change name and the selection of another entry do.
    void Set(const char* label, const char* value)
    {
        qzFormItem* item = Field(label);
        if (!item)
            return;
        qzItem* control = item->GetControl();
        // Only "1" ticks the box; other text clears it.
        if (item->GetType() == qzFORM_BOOL)
            ((qzCheckBox*)control)->SetValue(std::string(value) == "1");
        else if (item->GetKind() == qzFORM_CHOICE)
            CHECK_MESSAGE(((qzChoice*)control)->SetStringSelection(value), value);
        else
            ((qzText*)control)->SetValue(value);
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        // KillTimer does not take back ticks already in the queue, so one may still arrive after
        // Run has cleared the pointer.
        if (driving)
            driving->Advance();
    }

    // Carried through the window enumeration: the window to leave out, and the result.
    struct OtherDialog {
        HWND editor;
        bool found;
    };
    static BOOL CALLBACK FindOtherDialog(HWND h, LPARAM p)
    {
        OtherDialog* f = (OtherDialog*)p;
        // "#32770" is the system's class for dialogs and message boxes. The editor has to be left
        // out because it may be of that class itself.
        if (h != f->editor && IsWindowVisible(h) && morvatest::WindowClass(h) == "#32770")
            f->found = true;
        return TRUE;
    }
    // Another modal dialog disables the editor; a message box may show before it does.
    bool AnotherDialogAsks(HWND editor)
    {
        if (!IsWindowEnabled(editor))
            return true;
        OtherDialog find{editor, false};
        // Looks only at this thread's windows, so dialogs of other programs do not hold the steps
        // up.
        EnumThreadWindows(GetCurrentThreadId(), FindOtherDialog, (LPARAM)&find);
        return find.found;
    }

    // Runs one step when the editor is open, visible and the only dialog asking. Otherwise it does
    // nothing and the next tick tries again, so no step is lost while a box is being answered.
    void Advance()
    {
        HWND editor = EditorWindow();
        if (!editor || !IsWindowVisible(editor) || AnotherDialogAsks(editor))
            return;
        // Kept for Run, because the open editor can no longer be asked for its window after it has
        // closed.
        shown = editor;
        if (next < steps.size()) {
            // The counter moves on before the step runs, so a tick that arrives while the step
            // dispatches messages cannot start the same step again.
            Step step = steps[next++];
            step(*this);
        } else if (!closing) {
            // Ticks go on until the window is gone; the flag makes sure WM_CLOSE is posted once.
            closing = true;
            PostMessageA(editor, WM_CLOSE, 0, 0);
        }
    }

    void Answer(HWND dialog, const SeenDialog& seen)
    {
        // Recorded before any answer is given, so a dialog without a reply appears in asked too.
        Asked record{seen.caption, seen.text, "", ""};
        for (const std::string& b : seen.buttons)
            record.buttons += (record.buttons.empty() ? "" : " ") + b;
        // Finds the first edit field directly below the dialog; null for a plain message box.
        HWND edit = FindWindowExA(dialog, nullptr, "Edit", nullptr);
        if (edit)
            record.offered = morvatest::WindowTitle(edit);
        asked.push_back(record);
        if (replies.empty()) {
            // Cancelling an unplanned dialog lets the modal run come to an end, and the count lets
            // the test fail afterwards.
            unexpected++;
            DialogAnswerer::Press(dialog, IDCANCEL);
            return;
        }
        Reply reply = replies.front();
        replies.pop_front();
        if (reply.typed && edit)
            SetWindowTextA(edit, reply.typed);
        HWND button = DialogAnswerer::FindButton(dialog, reply.button);
        // A label the dialog lacks falls back to Cancel, so a wrong reply cannot leave the dialog
        // waiting.
        DialogAnswerer::Press(dialog, button ? GetDlgCtrlID(button) : IDCANCEL);
    }

    // Index of the step to run next; equal to the number of steps once all have been started.
    size_t next = 0;
    bool closing = false;
    HWND shown = nullptr;
};

// A library run with a hidden parent frame for the editor. The frame is made after the base has
// started and deleted before the base ends, as C++ orders constructors and destructors.
struct EditorRun : morvatest::LibraryRun {
    qzFrame* frame;
    EditorRun() : LibraryRun(SW_HIDE) { frame = new qzFrame(nullptr, "block types", 20, 20, 300, 200); }
    ~EditorRun() { delete frame; }
};

}  // namespace

TEST_CASE("a new mapping is empty; entries are found by type and by name; ClearMappings keeps \"RESERVED\"")
{
    morvatest::LibraryRun run(SW_HIDE);
    qzFontMapping mapping;
    CHECK(mapping.Number() == 0);
    CHECK(mapping.GetFirstType() == -1);
    CHECK_FALSE(mapping.IsModified());
    CHECK(mapping.GetLargestType() == 0);

    mapping.AddMapping(3, 12, qzROMAN, qzITALIC, qzBOLD, "RED", "Quote", 1, 1);
    // Shares type 3 with the entry before it: lookups by type give the first one, so this one is
    // reached only by its name or its place.
    mapping.AddMapping(3, 30, -1, -1, -1, nullptr, "Second quote", -1, -1);
    mapping.AddMapping(9999, -1, -1, -1, -1, nullptr, "RESERVED", -1, -1);
    // An entry may lack a name, and its type -4 does not stop the walk in Types().
    mapping.AddMapping(-4, -1, -1, -1, -1, nullptr, nullptr, -1, -1);
    CHECK(Types(mapping) == std::vector<int>{3, 3, 9999, -4});
    CHECK(mapping.GetLargestType() == 9999);

    int size = 0, family = 0, style = 0, weight = 0, section = 0, underline = 0;
    char* colour = nullptr;
    char* name = nullptr;
    REQUIRE(mapping.GetMapping(3, &size, &family, &style, &weight, &colour, &name, &section, &underline));
    CHECK(Values(mapping.FindByType(3)) == "12 72 93 92 1 1 RED");
    CHECK(std::string(name) == "Quote");
    // The string handed out is the entry's own, not a copy, so it is good only as long as the
    // entry.
    CHECK(colour == mapping.FindByType(3)->colourName);
    CHECK(size == 12);
    CHECK(underline == 1);
    CHECK_FALSE(mapping.GetMapping(5, &size, &family, &style, &weight, &colour, &name, &section, &underline));
    CHECK(Str(mapping.GetTypeName(3)) == "Quote");
    CHECK(mapping.GetTypeName(5) == nullptr);
    CHECK(mapping.FindByName("Second quote") == mapping.Nth(1)->Data());
    // Names are matched with their case.
    CHECK(mapping.FindByName("quote") == nullptr);
    CHECK(mapping.FindByName(nullptr) == nullptr);

    // A copy has every field, its own strings, the drawing function and the background.
    qzFontMappingStructure* original = mapping.FindByType(3);
    original->drawingFunction = 7;
    original->textBackground.Set(1, 2, 3);
    qzFontMappingStructure* copy = original->Copy();
    CHECK(Values(copy) == Values(original));
    CHECK(copy->blockType == 3);
    // Different addresses show that the copy owns its name, so deleting it leaves the original's
    // alone.
    CHECK(copy->name != original->name);
    CHECK(std::string(copy->name) == "Quote");
    CHECK(copy->drawingFunction == 7);
    CHECK(copy->textBackground.Ok());
    CHECK(copy->textBackground.GetPixel() == original->textBackground.GetPixel());
    // Its font: the shared one of that size, family, style and weight, not underlined.
    qzFont* font = copy->GetFont();
    REQUIRE(font);
    CHECK(font == copy->GetFont());
    CHECK(font->GetPointSize() == 12);
    CHECK(font->GetFamily() == qzROMAN);
    CHECK(font->GetStyle() == qzITALIC);
    CHECK(font->GetWeight() == qzBOLD);
    CHECK_FALSE(font->GetUnderlined());
    delete copy;

    qzFontMappingStructure empty;
    CHECK(Values(&empty) == "-1 -1 -1 -1 -1 -1 (none)");
    CHECK(empty.blockType == -1);
    CHECK(empty.name == nullptr);
    CHECK(empty.drawingFunction == qzCOPY);
    CHECK_FALSE(empty.textBackground.Ok());

    mapping.ClearMappings();
    // Only the entry named "RESERVED" is left; the name decides, not the type 9999.
    CHECK(Types(mapping) == std::vector<int>{9999});
    CHECK(mapping.GetNextType() == -1);
}

TEST_CASE("the default mapping: eleven entries in order, made once")
{
    morvatest::LibraryRun run(SW_HIDE);
    qzFontMapping* mapping = qzGetDefaultFontMapping();
    REQUIRE(mapping);
    CHECK(qzGetDefaultFontMapping() == mapping);
    struct Row {
        int type;
        const char* name;
        const char* values;  // size family style weight underline section colour
    };
    const Row rows[] = {
        {1, "Normal text", "-1 -1 -1 -1 -1 -1 (none)"},
        {14, "Teletype", "-1 75 -1 -1 -1 -1 (none)"},
        {12, "Small text", "10 -1 -1 -1 -1 -1 (none)"},
        {2, "Red", "-1 -1 -1 -1 -1 -1 RED"},
        {3, "Blue", "-1 -1 -1 -1 -1 -1 BLUE"},
        {4, "Green", "-1 -1 -1 -1 -1 -1 FOREST GREEN"},
        {7, "Italic", "-1 -1 93 -1 -1 -1 (none)"},
        {8, "Bold", "-1 -1 -1 92 -1 -1 (none)"},
        {13, "Red italic", "-1 -1 93 -1 -1 -1 RED"},
        {5, "Large heading", "20 74 90 92 -1 -1 BLACK"},
        {6, "Small heading", "14 74 90 92 -1 -1 BLACK"},
    };
    // Stops here on a wrong count, since the loop goes through Nth() without checking for null.
    REQUIRE(mapping->Number() == 11);
    int i = 0;
    for (const Row& row : rows) {
        CAPTURE(row.name);
        qzFontMappingStructure* entry = (qzFontMappingStructure*)mapping->Nth(i++)->Data();
        CHECK(entry->blockType == row.type);
        CHECK(std::string(entry->name) == row.name);
        CHECK(Values(entry) == row.values);
        CHECK(mapping->FindByType(row.type) == entry);
    }
    // List order is not number order. The highest type in use is 14, which is why the editor's
    // next new entry gets 15.
    CHECK(Types(*mapping) == std::vector<int>{1, 14, 12, 2, 3, 4, 7, 8, 13, 5, 6});
    CHECK(Str(mapping->GetTypeName(5)) == "Large heading");
}

TEST_CASE("the editor on the default mapping: its names, Add gives type 15, a taken or no name adds nothing, "
          "Delete asks first")
{
    // This case edits the shared default mapping, so it has to delete the entry it adds and clear
    // the modified flag at the end; other cases expect the eleven entries.
    EditorRun run;
    qzFontMapping* mapping = qzGetDefaultFontMapping();
    mapping->SetModified(FALSE);
    EditorDriver d;
    std::vector<std::string> namesAtStart;
    d.steps = {
        [&](EditorDriver& e) {
            namesAtStart = e.ListNames();
            CHECK(e.EditorWindow() != nullptr);
            CHECK(morvatest::WindowTitle(e.EditorWindow()) == "Editing block types");
            CHECK(e.ListSelection() == "(none)");
            e.Press("Add");  // answered "Quote"
        },
        [&](EditorDriver& e) {
            CHECK(Str(mapping->GetTypeName(15)) == "Quote");
            CHECK(Values(mapping->FindByType(15)) == "-1 -1 -1 -1 -1 -1 (none)");
            CHECK(e.ListNames().back() == "Quote");
            CHECK(e.ListSelection() == "Quote");
            CHECK(e.Editor().GetCurrentEntry() == mapping->FindByType(15));
            // The flags stored as -1 show as unticked boxes, hence "0 0".
            CHECK(e.Form() == "15 -1 0 0 Default Default Default Default");
            e.Press("Add");  // answered "Bold": taken
        },
        [&](EditorDriver& e) { e.Press("Add"); },  // cancelled
        [&](EditorDriver& e) {
            // Eleven entries plus "Quote": neither the taken name nor the cancelled dialog added
            // one.
            CHECK(mapping->Number() == 12);
            e.Press("Delete");  // "Delete Quote?" No
        },
        [&](EditorDriver& e) {
            CHECK(mapping->FindByName("Quote"));
            e.Press("Delete");  // Yes
        },
        [&](EditorDriver& e) {
            CHECK(mapping->FindByName("Quote") == nullptr);
            CHECK(e.Editor().GetCurrentEntry() == nullptr);
            CHECK(e.ListNames() == namesAtStart);
            CHECK(e.ListSelection() == "(none)");
            // Without a selection Delete and Change name ask nothing.
            e.Press("Delete");
        },
        [&](EditorDriver& e) { e.Press("Change name"); },
        [&](EditorDriver& e) { e.Press("Cancel"); },
    };
    // In order: the name "Quote"; the taken name "Bold" and the OK of its warning; Cancel for the
    // third Add; then No and Yes to the two questions of Delete.
    d.replies = {{"OK", "Quote"}, {"OK", "Bold"}, {"OK"}, {"Cancel"}, {"No"}, {"Yes"}};
    d.Run(*mapping, run.frame);

    CHECK(namesAtStart == Names(*mapping));
    CHECK(d.unexpected == 0);
    // Must hold before the elements are indexed below.
    REQUIRE(d.asked.size() == 6);
    CHECK(d.asked[0].caption == "Input text");
    CHECK(d.asked[0].text == "Block type name");
    CHECK(d.asked[0].offered == "");
    CHECK(d.asked[2].caption == "Warning");
    CHECK(d.asked[2].text == "That name already exists!");
    CHECK(d.asked[2].buttons == "OK");
    CHECK(d.asked[3].caption == "Input text");
    for (int i : {4, 5}) {
        CHECK(d.asked[i].caption == "Message");
        CHECK(d.asked[i].text == "Delete Quote?");
        CHECK(d.asked[i].buttons == "Yes No");
    }
    CHECK(mapping->Number() == 11);
    CHECK(mapping->IsModified());  // the store before adding
    CHECK(d.hiddenAtReturn);
    CHECK(d.goneWhenIdle);
    CHECK(qzFontMappingEditor::GetOpenEditor() == nullptr);
    mapping->SetModified(FALSE);
}

TEST_CASE("storing and loading: \"Normal\" stores -1 and loads back as \"Default\"; selecting another entry "
          "stores the form first; colours the list lacks are kept")
{
    EditorRun run;
    qzFontMapping mapping;
    // Works on copies, so that storing here does not reach the shared mapping.
    CopyDefaults(mapping);
    EditorDriver d;
    d.steps = {
        [](EditorDriver& e) { e.Select("Large heading"); },
        [](EditorDriver& e) {
            // Style 90 is shown as "Default".
            CHECK(e.Form() == "5 20 0 0 Swiss Default Bold BLACK");
            e.Set("Style", "Normal");
            e.Press("Update");
        },
        [&](EditorDriver& e) {
            // Only the style changed, from 90 to -1. The flags stay -1 although their boxes showed
            // 0, so an unticked box does not turn -1 into 0.
            CHECK(Values(mapping.FindByName("Large heading")) == "20 74 -1 92 -1 -1 BLACK");
            CHECK(mapping.IsModified());
            e.Press("Revert");
        },
        [](EditorDriver& e) {
            CHECK(e.Shown("Style") == "Default");
            // Every field, stored by selecting another entry.
            e.Set("Size", "18");
            e.Set("Section", "1");
            e.Set("Underline", "1");
            e.Set("Family", "Modern");
            e.Set("Style", "Italic");
            e.Set("Weight", "Light");
            e.Set("Colour", "Default");
            e.Select("Green");
        },
        [&](EditorDriver& e) {
            // Modern is stored as 75, Italic as 93 and Light as 91; the colour "Default" is stored
            // as no colour name at all.
            CHECK(Values(mapping.FindByName("Large heading")) == "18 75 93 91 1 1 (none)");
            CHECK(e.Form() == "4 -1 0 0 Default Default Default FOREST GREEN");
            e.Select("Teletype");
        },
        [&](EditorDriver& e) {
            // Leaving "Green" stored its untouched form, and the entry came out unchanged.
            CHECK(Values(mapping.FindByName("Green")) == "-1 -1 -1 -1 -1 -1 FOREST GREEN");
            CHECK(e.Form() == "14 -1 0 0 Modern Default Default Default");
            e.Set("Family", "Roman");
            e.Set("Weight", "Normal");
            e.Set("Colour", "DARK GREEN");
            e.Select("Large heading");
        },
        [&](EditorDriver& e) {
            // "Normal" is stored as 90 for a weight, unlike for a style, where it becomes -1.
            CHECK(Values(mapping.FindByName("Teletype")) == "-1 72 -1 90 -1 -1 DARK GREEN");
            CHECK(e.Form() == "5 18 1 1 Modern Italic Light Default");
            e.Set("Family", "Default");
            e.Set("Weight", "Default");
            e.Press("OK");
        },
    };
    d.Run(mapping, run.frame);
    CHECK(d.asked.empty());
    CHECK(d.hiddenAtReturn);
    CHECK(d.goneWhenIdle);
    // Choosing "Default" puts -1 back for family and weight, while the other stored values stay.
    CHECK(Values(mapping.FindByName("Large heading")) == "18 -1 93 -1 1 1 (none)");
    CHECK(Values(mapping.FindByName("Normal text")) == "-1 -1 -1 -1 -1 -1 (none)");
    CHECK(qzFontMappingEditor::GetOpenEditor() == nullptr);
}

TEST_CASE("a size that is not a number is refused: the entry keeps its values and OK leaves the editor open")
{
    EditorRun run;
    qzFontMapping mapping;
    CopyDefaults(mapping);
    EditorDriver d;
    d.steps = {
        [](EditorDriver& e) { e.Select("Small text"); },
        [](EditorDriver& e) {
            e.Set("Size", "big");
            e.Set("Colour", "RED");
            e.Press("OK");  // refused
        },
        [&](EditorDriver& e) {
            // The valid colour was not stored either: one bad field holds back the whole form.
            CHECK(Values(mapping.FindByName("Small text")) == "10 -1 -1 -1 -1 -1 (none)");
            e.Press("Revert");
        },
        [&](EditorDriver& e) {
            // Revert brings back both the size and the colour from the entry.
            CHECK(e.Form() == "12 10 0 0 Default Default Default Default");
            e.Press("Cancel");
        },
    };
    d.replies = {{"OK"}};
    d.Run(mapping, run.frame);
    REQUIRE(d.asked.size() == 1);
    CHECK(d.asked[0].caption == "Parameter violation");
    CHECK(Values(mapping.FindByName("Small text")) == "10 -1 -1 -1 -1 -1 (none)");
}

TEST_CASE("Change name: the entry takes the new name, which ends the list selected; a taken name is refused")
{
    EditorRun run;
    qzFontMapping mapping;
    CopyDefaults(mapping);
    // Kept to show that renaming changes this very entry and does not replace it.
    qzFontMappingStructure* red = mapping.FindByName("Red");
    EditorDriver d;
    d.steps = {
        [](EditorDriver& e) { e.Select("Red"); },
        [](EditorDriver& e) {
            e.Set("Size", "16");
            e.Press("Change name");  // "Crimson"
        },
        [&](EditorDriver& e) {
            CHECK(mapping.FindByName("Red") == nullptr);
            CHECK(mapping.FindByName("Crimson") == red);
            CHECK(Values(red) == "16 -1 -1 -1 -1 -1 RED");  // stored first
            std::vector<std::string> names = e.ListNames();
            CHECK(names.size() == 11);
            // The renamed entry moved to the end of the list box, and the count stayed at eleven.
            CHECK(names.back() == "Crimson");
            CHECK(std::find(names.begin(), names.end(), "Red") == names.end());
            CHECK(e.ListSelection() == "Crimson");
            CHECK(e.Form() == "2 16 0 0 Default Default Default RED");
            e.Press("Change name");  // "Blue": taken
        },
        [](EditorDriver& e) { e.Press("Change name"); },  // the same name
        [](EditorDriver& e) { e.Press("Change name"); },  // cancelled
        [](EditorDriver& e) { e.Press("OK"); },
    };
    // In order: rename to "Crimson"; the taken "Blue" and the OK of its warning; "Crimson" again,
    // which brings no warning since the entry itself holds it; then Cancel.
    d.replies = {{"OK", "Crimson"}, {"OK", "Blue"}, {"OK"}, {"OK", "Crimson"}, {"Cancel"}};
    d.Run(mapping, run.frame);
    CHECK(d.unexpected == 0);
    REQUIRE(d.asked.size() == 5);
    CHECK(d.asked[0].caption == "Edit");
    CHECK(d.asked[0].text == "New name");
    CHECK(d.asked[0].offered == "Red");
    CHECK(d.asked[1].offered == "Crimson");
    CHECK(d.asked[2].caption == "Warning");
    CHECK(d.asked[2].text == "That name already exists!");
    CHECK(std::string(mapping.FindByName("Blue")->name) == "Blue");
    CHECK(mapping.FindByType(2) == red);
    CHECK(std::string(red->name) == "Crimson");
}

TEST_CASE("the block type field moves the entry to that type; Cancel and the window menu store nothing")
{
    EditorRun run;
    qzFontMapping mapping;
    CopyDefaults(mapping);
    qzFontMappingStructure* bold = mapping.FindByName("Bold");

    EditorDriver moved;
    moved.steps = {
        [&](EditorDriver& e) {
            // One editor at a time: asking for another only brings this one forward.
            qzFontMappingEditor* open = &e.Editor();
            qzFontMapping other;
            // Returns at once although the first editor is still open, so the step goes on; the
            // open editor keeps its own mapping.
            other.Edit(run.frame);
            CHECK(qzFontMappingEditor::GetOpenEditor() == open);
            CHECK(open->GetMapping() == &mapping);
            e.Select("Bold");
        },
        [](EditorDriver& e) {
            e.Set("Block type", "40");
            e.Press("OK");
        },
    };
    moved.Run(mapping, run.frame);
    CHECK(bold->blockType == 40);
    CHECK(mapping.FindByType(40) == bold);
    // The entry has moved, not been copied: type 8 no longer finds anything.
    CHECK(mapping.FindByType(8) == nullptr);
    CHECK(Str(mapping.GetTypeName(40)) == "Bold");
    CHECK(mapping.GetLargestType() == 40);

    // Cleared so that the check after the loop sees only what the two runs below did.
    mapping.SetModified(FALSE);
    // The same edit is abandoned twice, first with the Cancel button, then by WM_CLOSE once the
    // steps have run out.
    for (bool windowMenu : {false, true}) {
        CAPTURE(windowMenu);
        EditorDriver d;
        d.steps = {
            [](EditorDriver& e) { e.Select("Italic"); },
            [windowMenu](EditorDriver& e) {
                e.Set("Size", "30");
                if (!windowMenu)
                    e.Press("Cancel");
                // else the driver closes it from the window menu
            },
        };
        d.Run(mapping, run.frame);
        CHECK(Values(mapping.FindByName("Italic")) == "-1 -1 93 -1 -1 -1 (none)");
        // Cancel leaves the dialog to the idle time; the window menu deletes it at once.
        CHECK(d.hiddenAtReturn == !windowMenu);
        CHECK(d.goneWhenIdle);
        CHECK(qzFontMappingEditor::GetOpenEditor() == nullptr);
    }
    // Selecting stores the form, which held no entry yet.
    CHECK(mapping.IsModified());
}

// A buffer's edit and font menus and their commands, embedded boxes through their hook, images
// with the image-type dialog, and printing to PostScript (the file asked for before the device
// context is made; a temporary file removed afterwards).
#include "media_text_fixture.h"

#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzPostScriptDC.h"
#include "support/test_paths.h"
#include "windows/qzMenu.h"

#include <map>

using namespace mediatest;
using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

namespace {

// "id label" of each entry ("-" for a separator), submenus as "label>" followed by their entries
// in brackets.
std::string Entries(qzMenu* menu)
{
    // The output is a flat string built depth first: a submenu calls this function again and its
    // result goes in the brackets. A submenu's own id is left out, so a comparison with this
    // string says nothing about it.
    std::string out;
    for (qzNode* node = menu->GetItems()->First(); node; node = node->Next()) {
        qzMenuItem* item = (qzMenuItem*)node->Data();
        if (!out.empty())
            out += ", ";
        // Tested before the label and id are read, so a separator adds just its dash.
        if (item->IsSeparator())
            out += "-";
        else if (item->GetSubMenu())
            out += std::string(item->GetLabel()) + ">[" + Entries(item->GetSubMenu()) + "]";
        else
            out += std::to_string(item->GetId()) + " " + item->GetLabel();
    }
    return out;
}

// The class of the tests' own snips (a snip without one draws a warning when inserted).
struct TestSnipClass : qzSnipClass {
    qzSnip* Read(qzMediaReader&) override { return nullptr; }
};
// Both CommandSnip and BoxSnip point at this one object. It has static storage, so the pointers
// hold for as long as a test runs.
TestSnipClass testSnipClass;

// A snip that takes the caret and records the commands it is handed.
struct CommandSnip : qzSnip {
    CommandSnip()
    {
        flags |= qzSNIP_HANDLES_EVENTS;
        snipClass = &testSnipClass;
    }
    // The operation number is written down as it arrives and nothing is carried out, so a command
    // that went to the snip leaves the buffer's text alone. Operation 4 with recursive set gives
    // "edit 4 from menu"; the third argument is dropped.
    void DoEditCommand(int operation, Bool recursive, long) override
    {
        heard.push_back("edit " + std::to_string(operation) + (recursive ? " from menu" : ""));
    }
    void DoFontCommand(int command, Bool recursive) override
    {
        heard.push_back("font " + std::to_string(command) + (recursive ? " from menu" : ""));
    }
    std::vector<std::string> heard;
};

// Every box and dialog: "caption: text" recorded, then answered by the answer for its caption
// (a file name for a file selector, a text for a text dialog, a button label otherwise; a
// missing answer cancels). answered[caption] is called with the dialog first, when given.
struct Answers {
    // Looked up by the exact caption at the moment a dialog shows. A test may therefore add or
    // change answers between two commands, as the tests do that first let a file selector be
    // cancelled and then give it a path.
    std::map<std::string, std::string> answers;
    std::map<std::string, std::function<void(HWND)>> inspect;
    std::vector<std::string> seen;
    // Declared last, so the maps and the list exist before a dialog can reach the callback and are
    // destroyed after the answerer. The callbacks hold this object's address: it must not be
    // copied or moved, and it has to outlive the command that opens the dialogs.
    DialogAnswerer answerer{[this](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [this](HWND shown, const SeenDialog& d) {
            // Recorded before anything is pressed, so the list keeps the order in which the
            // dialogs appeared and includes the cancelled ones.
            seen.push_back(d.caption + ": " + d.text);
            // Checked with count because indexing a missing caption would insert an empty
            // function, and calling that throws. The call comes before the answer, while the
            // dialog's controls can still be read.
            if (inspect.count(d.caption))
                inspect[d.caption](shown);
            auto answer = answers.find(d.caption);
            // Finds the field for a typed answer: cmb13 is the file name combo box of the newer
            // common file dialogs, edt1 the edit field of the older ones. A plain text dialog has
            // neither, so its first direct child of class Edit is taken next. Whether a field was
            // found also decides how the answer is understood.
            HWND edit = GetDlgItem(shown, cmb13) ? GetDlgItem(shown, cmb13) : GetDlgItem(shown, edt1);
            if (!edit)
                edit = FindWindowExA(shown, nullptr, "Edit", nullptr);
            if (answer == answers.end()) {
                // The button's own id is used when there is a Cancel button; a dialog without one
                // is sent IDCANCEL.
                HWND cancel = DialogAnswerer::FindButton(shown, "Cancel");
                DialogAnswerer::Press(shown, cancel ? GetDlgCtrlID(cancel) : IDCANCEL);
            } else if (edit) {
                SetWindowTextA(edit, answer->second.c_str());
                // The text goes in first, since the press closes the dialog. A common file dialog
                // labels its button Open or Save, so no "OK" is found there and IDOK, that
                // button's id, is pressed instead.
                HWND ok = DialogAnswerer::FindButton(shown, "OK");
                DialogAnswerer::Press(shown, ok ? GetDlgCtrlID(ok) : IDOK);
            } else {
                // Reached when the dialog has no edit field, so the answer must match a button's
                // label. A label that is not there fails the test at this point.
                HWND button = DialogAnswerer::FindButton(shown, answer->second);
                REQUIRE(button);
                DialogAnswerer::Press(shown, GetDlgCtrlID(button));
            }
        });
    }};
};

// Carries the label into the enumeration callback and the window found back out, through the
// callback's one LPARAM.
struct RadioSearch {
    const char* label;
    HWND found;
};

BOOL CALLBACK MatchRadio(HWND child, LPARAM data)
{
    RadioSearch* s = (RadioSearch*)data;
    // Push buttons, check boxes and group boxes have the window class Button too, so the label has
    // to be unique among them for the radio button to be the one found. Returning FALSE ends the
    // enumeration at the first match.
    if (morvatest::WindowClass(child) == "Button" && morvatest::WindowTitle(child) == s->label) {
        s->found = child;
        return FALSE;
    }
    return TRUE;
}

// A radio button anywhere inside the dialog, by its label.
HWND FindRadio(HWND dialog, const char* label)
{
    RadioSearch search = {label, nullptr};
    // EnumChildWindows also visits the children of children, and returns when it is done, so
    // passing the address of a local is fine. Without a match the result stays null.
    EnumChildWindows(dialog, MatchRadio, (LPARAM)&search);
    return search.found;
}

// Gives the first image in buffer order, or null if there is none. The kind is checked before the
// cast because text and other snips sit in the same list.
qzImageSnip* FindImage(qzMediaTextBuffer& b)
{
    for (qzSnip* s = b.FirstSnip(); s; s = s->GetNext())
        if (s->IsKindOf(&qzImageSnip::classRecord))
            return (qzImageSnip*)s;
    return nullptr;
}

}  // namespace

// An id is the first id plus the operation number that DoEditCommand takes: 100 + 5 is 105, Copy.
// Operation 7, cutting to the line end, has no entry, so 107 is missing from the list. The
// returned 112 is 100 + 12, past the last entry's 110.
TEST_CASE("the edit menu from id 100 uses 101 to 110 and answers 112")
{
    // Declared first, as in every test here, so it is destroyed after the buffers and menus that
    // are used under it.
    MediaRun run;
    TextBuffer b;
    qzMenu menu;
    CHECK(b.AppendEditItems(&menu, 100) == 112);
    CHECK(Entries(&menu) == "101 Undo, 102 Redo, -, 103 Clear, 105 Copy, 104 Cut, 106 Paste, -, "
                            "108 Insert Text Box, 109 Insert Graphic Box, 110 Insert Image...");
}

TEST_CASE("the font menu's submenus take the ids from its first id to plus 68 and answer plus 69")
{
    MediaRun run;
    TextBuffer b;
    qzMenu menu;
    CHECK(b.AppendFontItems(&menu, 200) == 269);
    std::string colours = "Black, White, Red, Orange, Yellow, Green, Blue, Purple, Cyan, Magenta, Grey";
    // Puts consecutive ids before the labels of a comma-separated list: numbered(223, "1/2, 1/3")
    // gives "223 1/2, 224 1/3".
    auto numbered = [](int first, const std::string& labels) {
        std::string out;
        size_t at = 0;
        for (int id = first;; id++) {
            size_t comma = labels.find(", ", at);
            // For the last label comma is npos; the length is then larger than what is left and
            // substr stops at the end of the string.
            out += std::to_string(id) + " " + labels.substr(at, comma - at);
            if (comma == std::string::npos)
                return out;
            out += ", ";
            at = comma + 2;
        }
    };
    // The ids run without a gap through all the submenus, and separators take none. The last
    // group, Background, has 11 colours from 258, so it ends at 268 and the next free id is 269,
    // which is the value returned above.
    CHECK(Entries(&menu) ==
          "Face>[" + numbered(200, "Standard, Decorative, Roman, Script, Swiss, Fixed") + ", -, 206 Other...], " +
              "Size>[Bigger>[" + numbered(207, "+1, +2, +4, +8, +16, +32") + ", -, " +
              numbered(213, "x2, x3, x4, x5") + "], Smaller>[" + numbered(217, "-1, -2, -4, -8, -16, -32") + ", -, " +
              numbered(223, "1/2, 1/3, 1/4, 1/5") + "], " + numbered(227, "9, 10, 12, 14, 16, 24, 32, 48") + "], " +
              "Style>[" + numbered(235, "Normal, Slant, Italic") + "], Weight>[" + numbered(238, "Normal, Light, Bold") +
              "], Underline>[" + numbered(241, "No Underline, Underlined, Toggle") + "], Alignment>[" +
              numbered(244, "Top, Center, Bottom") + "], Color>[" + numbered(247, colours) + "], Background>[" +
              numbered(258, colours) + "]");
}

TEST_CASE("edit commands by offset; from a menu they go to the snip holding the caret")
{
    MediaRun run;
    TextHost host;
    TextBuffer b;
    b.SetHost(&host);
    // Thirteen positions, the newline counting as one. Selecting 0 to 4 takes "one " with its
    // space, and 13 is the end of the text, where the paste goes.
    b.InsertText("one two\nthree");
    b.SetSelection(0, 4);
    b.DoEditCommand(5, TRUE, 0);  // copy
    b.SetSelection(13);
    b.DoEditCommand(6, TRUE, 0);  // paste
    CHECK(Text(b) == "one two\nthreeone ");
    b.DoEditCommand(1, TRUE, 0);  // undo
    CHECK(Text(b) == "one two\nthree");
    b.DoEditCommand(2, TRUE, 0);  // redo
    CHECK(Text(b) == "one two\nthreeone ");
    b.SetSelection(0, 4);
    b.DoEditCommand(4, TRUE, 0);  // cut
    CHECK(Text(b) == "two\nthreeone ");
    b.SetSelection(0, 1);
    b.DoEditCommand(3, TRUE, 0);  // clear
    CHECK(Text(b) == "wo\nthreeone ");
    b.SetSelection(0);
    b.DoEditCommand(7, TRUE, 0);  // cut to the line end
    CHECK(Text(b) == "\nthreeone ");
    // Operations 1 to 10 are known; these values lie just outside that range or close to it. The
    // text is compared after the image command below, so that one check covers both.
    for (int unknown : {0, 11, 12, -1})
        b.DoEditCommand(unknown, TRUE, 0);
    {
        Answers answers;
        b.DoEditCommand(10, FALSE, 0);  // no image file chosen: nothing
        CHECK(answers.seen.size() == 1);
    }
    CHECK(Text(b) == "\nthreeone ");

    // A snip that holds the caret gets the menu's commands, marked as from the menu; the keys'
    // commands (not from a menu) stay with the buffer.
    CommandSnip* snip = new CommandSnip;
    // The snip goes in front of the newline and Text shows it as a dot, giving ".\nthreeone ".
    // Positions 1 to 3 are then the newline and the "t", so the single cut made by the buffer
    // leaves ".hreeone ". A second cut from the menu call would show in that text.
    b.SetSelection(0);
    b.InsertSnip(snip);
    REQUIRE(b.GiveCaretToSnip(snip) == 0);
    REQUIRE(b.GetCaretSnip() == snip);
    b.SetSelection(1, 3);
    b.DoEditCommand(4, TRUE, 0);
    b.DoFontCommand(40, TRUE);
    CHECK(snip->heard == std::vector<std::string>{"edit 4 from menu", "font 40 from menu"});
    b.DoEditCommand(4, FALSE, 0);
    b.DoFontCommand(40, FALSE);
    CHECK(snip->heard.size() == 2);
    CHECK(Text(b) == ".hreeone ");
    CHECK(ModelFault(b) == "");
    b.SetHost(nullptr);
}

TEST_CASE("font commands change the style of the selection by offset")
{
    MediaRun run;
    struct Case {
        int offset;
        // Run on the changed snip, where it must be true, and on an untouched one, where it must
        // be false. A condition that already holds for the default style would therefore fail the
        // test.
        std::function<bool(qzStyle*)> holds;
        const char* what;
    };
    auto colour = [](qzColour c, int r, int g, int b) { return c.Red() == r && c.Green() == g && c.Blue() == b; };
    // The offset is the menu id less the menu's first id: size 14 is 230 in a menu from 200, so
    // 30. The relative sizes start from 12 points: 12 + 4 is 16, 12 x 3 is 36, 12 - 4 is 8 and
    // half of 12 is 6.
    std::vector<Case> cases = {
        {4, [](qzStyle* s) { return s->Family() == 74; }, "Swiss"},
        {9, [](qzStyle* s) { return s->PointSize() == 16; }, "+4"},
        {14, [](qzStyle* s) { return s->PointSize() == 36; }, "x3"},
        {19, [](qzStyle* s) { return s->PointSize() == 8; }, "-4"},
        {23, [](qzStyle* s) { return s->PointSize() == 6; }, "1/2"},
        {30, [](qzStyle* s) { return s->PointSize() == 14; }, "size 14"},
        {36, [](qzStyle* s) { return s->FontStyle() == 94; }, "Slant"},
        {37, [](qzStyle* s) { return s->FontStyle() == 93; }, "Italic"},
        {39, [](qzStyle* s) { return s->Weight() == 91; }, "Light"},
        {40, [](qzStyle* s) { return s->Weight() == 92; }, "Bold"},
        {42, [](qzStyle* s) { return s->Underlined(); }, "Underlined"},
        {43, [](qzStyle* s) { return s->Underlined(); }, "Toggle"},
        {45, [](qzStyle* s) { return s->Alignment() == 2; }, "Center"},
        {49, [&](qzStyle* s) { return colour(s->Foreground(), 255, 0, 0); }, "Red"},
        {60, [&](qzStyle* s) { return colour(s->Background(), 255, 0, 0); }, "Red background"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        TextBuffer b;
        b.InsertText("abcdef");
        b.SetSelection(1, 3);
        b.DoFontCommand(c.offset, TRUE);
        // Styling positions 1 to 3 splits the one snip into three, and the middle one carries the
        // new style.
        CHECK(Snips(b) == "a|bc|def");
        qzSnip* middle = b.FirstSnip()->GetNext();
        CHECK(c.holds(middle->style));
        CHECK_FALSE(c.holds(b.FirstSnip()->style));
    }
    // Offsets outside the menu change nothing.
    TextBuffer b;
    b.InsertText("abc");
    b.SetSelection(0, 3);
    // Drops the record of the insertion, so the count below can come just from the font commands.
    // The offsets tried include -1 and 69, the nearest ones outside 0 to 68.
    b.ClearUndoRings();
    for (int offset : {-1, 69, 100})
        b.DoFontCommand(offset, TRUE);
    CHECK(b.CountUndoRecords() == 0);
}

TEST_CASE("\"Other...\" asks for a face name; cancelled, it changes nothing")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("abc");
    b.SetSelection(0, 3);
    b.ClearUndoRings();
    {
        Answers answers;
        b.DoFontCommand(6, TRUE);
        CHECK(answers.seen == std::vector<std::string>{"Select Face: Face name:"});
    }
    CHECK(b.CountUndoRecords() == 0);
    {
        Answers answers;
        answers.answers["Select Face"] = "Courier New";
        b.DoFontCommand(6, TRUE);
        CHECK(answers.seen.size() == 1);
    }
    qzStyleAdjustment delta;
    b.FirstSnip()->style->CopyDelta(delta);
    // Must stop the test when null, because building a std::string from a null pointer is
    // undefined.
    REQUIRE(delta.face);
    CHECK(std::string(delta.face) == "Courier New");
}

namespace {

// An embedded box made for the tests: a snip that holds a text buffer and deletes it with itself.
struct BoxSnip : qzSnip {
    explicit BoxSnip(qzMediaBuffer* inner) : inner(inner)
    {
        flags |= qzSNIP_HANDLES_EVENTS;
        snipClass = &testSnipClass;
    }
    // The inner buffer has to come from new and must not be deleted elsewhere. MakeBox hands the
    // same pointer to its caller, which may use it but does not own it.
    ~BoxSnip() override { delete inner; }
    qzMediaBuffer* inner;
};

// MakeBox is a plain function with no object to write to, so the kinds it was asked for are kept
// here. The list outlives a test and is cleared before use.
std::vector<int> boxKinds;

// Makes a text buffer whatever the kind is; a request for a pasteboard is seen in boxKinds and not
// in the box.
qzSnip* MakeBox(int kind, qzMediaBuffer** inner)
{
    boxKinds.push_back(kind);
    *inner = new qzMediaTextBuffer(1.0f);
    return new BoxSnip(*inner);
}

}  // namespace

TEST_CASE("inserting a box: nothing without the box maker; with it, an undoable box in Standard that takes the caret")
{
    MediaRun run;
    TextHost host;
    TextBuffer b;
    b.SetHost(&host);
    b.InsertText("ab");
    b.SetSelection(1);
    b.ClearUndoRings();
    // The media library sets the real box maker at start-up.
    qzMediaBoxSnipHook = nullptr;
    b.DoEditCommand(8, TRUE, 0);
    CHECK(Text(b) == "ab");
    CHECK(b.CountUndoRecords() == 0);

    boxKinds.clear();
    // Set for just the two commands and cleared straight after them, so later insertions do not
    // reach this maker.
    qzMediaBoxSnipHook = MakeBox;
    b.DoEditCommand(9, TRUE, 0);
    // The first box holds the caret now: the menu's next command would go to it.
    b.DoEditCommand(8, FALSE, 0);
    qzMediaBoxSnipHook = nullptr;
    CHECK(boxKinds == std::vector<int>{qzMEDIA_PASTEBOARD, qzMEDIA_TEXT_BUFFER});
    CHECK(Text(b) == "a..b");
    // The snips are "a", the first box, the second box and "b", so two steps from the start reach
    // the second box. The cast relies on that order, which the text "a..b" reflects.
    BoxSnip* box = (BoxSnip*)b.FirstSnip()->GetNext()->GetNext();
    CHECK(box->style == b.GetStyleList()->FindByName("Standard"));
    CHECK(box->inner->GetKeymap() == b.GetKeymap());
    CHECK(box->inner->GetStyleList() == b.GetStyleList());
    CHECK(b.GetCaretSnip() == box);
    CHECK(ModelFault(b) == "");
    // The second box went in one batch: one undo takes it out.
    b.GiveCaretToSnip(nullptr);
    b.Undo();
    CHECK(Text(b) == "a.b");
    CHECK(ModelFault(b) == "");
    b.SetHost(nullptr);
}

namespace {

// Compared exactly with the radio buttons' labels. Their order here is the order in which checked
// choices are noted.
const char* const imageTypeLabels[] = {"Windows Bitmap", "GIF", "X Bitmap", "XPM"};

// Answers the image type dialog with a button, noting the choice checked when it showed.
struct ImageTypeAnswer : Answers {
    std::vector<std::string> checked;
    explicit ImageTypeAnswer(const char* button)
    {
        // With a null button no answer is stored, and the dialog is cancelled like any other
        // without one.
        if (button)
            answers["Image Type"] = button;
        // Runs before the button is pressed, so it sees the choice the dialog opened with. The
        // choices add up over several dialogs; a list with one entry shows both that one dialog
        // appeared and that one button was checked.
        inspect["Image Type"] = [this](HWND dialog) {
            for (const char* label : imageTypeLabels) {
                HWND radio = FindRadio(dialog, label);
                REQUIRE(radio);
                if (SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    checked.push_back(label);
            }
        };
    }
};

}  // namespace

TEST_CASE("the image type dialog preselects the type of the file's extension, in any case")
{
    MediaRun run;
    struct Case {
        const char* name;
        const char* preselected;
    };
    // What counts is the text after the last dot of the file name, compared whole and without
    // regard to case. "a.b.xbm" is therefore an X Bitmap, while "long.xpmxpmxpm" does not match
    // XPM and a dot in a folder's name is passed over.
    const Case cases[] = {
        {"C:\\pictures\\PICTURE.XPM", "XPM"},
        {"photo.Gif", "GIF"},
        {"a.b.xbm", "X Bitmap"},
        {"icon.BMP", "Windows Bitmap"},
        // No extension of a known type: the first choice stays.
        {"no extension", "Windows Bitmap"},
        {"long.xpmxpmxpm", "Windows Bitmap"},
        {"c:\\dir.xpm\\file", "Windows Bitmap"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        TextBuffer b;
        ImageTypeAnswer answer("Cancel");
        // The type -1 makes the buffer ask for it; a known type, as in the next test, skips the
        // dialog.
        b.InsertImage(c.name, -1);
        REQUIRE(answer.seen.size() == 1);
        // Entries have the form "caption: text", so finding the caption at index 0 checks which
        // dialog it was without fixing its text.
        CHECK(answer.seen[0].find("Image Type") == 0);
        CHECK(answer.checked == std::vector<std::string>{c.preselected});
        // Cancelled: nothing inserted.
        CHECK(FindImage(b) == nullptr);
    }
}

TEST_CASE("an image of a type other than BMP shows the placeholder")
{
    MediaRun run;
    TextBuffer b;
    {
        ImageTypeAnswer answer("OK");
        b.InsertImage("PICTURE.XPM", 0);
        CHECK(answer.checked == std::vector<std::string>{"XPM"});
        // A known type asks nothing.
        b.InsertImage("drawing.gif", qzBITMAP_TYPE_GIF);
        CHECK(answer.seen.size() == 1);
    }
    CHECK(Text(b) == "..");
    qzImageSnip* xpm = FindImage(b);
    REQUIRE(xpm);
    CHECK(std::string(xpm->GetFilename(nullptr)) == "PICTURE.XPM");
    CHECK(xpm->GetFiletype() == qzBITMAP_TYPE_XPM);
    for (qzSnip* s = xpm; s; s = s->GetNext()) {
        if (!s->IsKindOf(&qzImageSnip::classRecord))
            continue;
        qzImageSnip* image = (qzImageSnip*)s;
        // Having no bitmap and having one that is not valid are both accepted; the 20 by 20 extent
        // below is what has to be the same.
        CHECK((image->GetBitmap() == nullptr || !image->GetBitmap()->Ok()));
        float w = 0, h = 0;
        image->GetExtent(nullptr, 0, 0, &w, &h, nullptr, nullptr, nullptr, nullptr);
        CHECK(w == 20);
        CHECK(h == 20);
    }
    CHECK(((qzImageSnip*)xpm->GetNext())->GetFiletype() == qzBITMAP_TYPE_GIF);
}

TEST_CASE("Insert Image... asks for the file, then its type; a BMP file loads")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_buffer_menus");
    std::string path = dir + "\\mark.bmp";
    {
        // Width and height differ, so a width of 7 read back later cannot be the height. The inner
        // block destroys this bitmap before the file is loaded again.
        qzBitmap mark(7, 5);
        REQUIRE(mark.SaveFile(path.c_str(), qzBITMAP_TYPE_BMP));
    }
    TextBuffer b;
    b.InsertText("ab");
    b.SetSelection(1);
    {
        ImageTypeAnswer answers("OK");
        b.DoEditCommand(10, TRUE, 0);  // the file selector cancelled
        CHECK(answers.seen.size() == 1);
        CHECK(answers.seen[0].find("Image") == 0);
        // Answers are matched by the whole caption, so "Image" for the file selector does not also
        // answer "Image Type".
        answers.answers["Image"] = path;
        b.DoEditCommand(10, TRUE, 0);
        // One entry from the cancelled selector, then two from the second command: the selector
        // and the type dialog.
        REQUIRE(answers.seen.size() == 3);
        CHECK(answers.seen[2].find("Image Type") == 0);
        CHECK(answers.checked == std::vector<std::string>{"Windows Bitmap"});
    }
    qzImageSnip* image = FindImage(b);
    REQUIRE(image);
    // The caret stood at 1 in "ab", so the image splits the text and follows the snip holding "a".
    CHECK(image->GetPrevious() == b.FirstSnip());
    CHECK(image->GetFiletype() == qzBITMAP_TYPE_BMP);
    REQUIRE(image->GetBitmap());
    CHECK(image->GetBitmap()->GetWidth() == 7);
    CHECK(ModelFault(b) == "");
}

namespace {

// The print settings' mode for one test, put back afterwards.
struct PrinterMode {
    // Read in the initialiser, before the body sets the new mode. The settings are shared by all
    // the tests, and the destructor restores them even when a failed REQUIRE leaves the test
    // early.
    int saved;
    explicit PrinterMode(int mode) : saved(qzGetPostScriptSettings()->GetPrinterMode())
    {
        qzGetPostScriptSettings()->SetPrinterMode(mode);
    }
    ~PrinterMode() { qzGetPostScriptSettings()->SetPrinterMode(saved); }
};

}  // namespace

TEST_CASE("printing to a file asks for the file before the printer settings and writes it there")
{
    MediaRun run;
    // Kept for ghostscript (media_buffer_menus_ghostscript): one page.
    std::string folder = morvatest::ScratchDir("media_buffer_menus_print") + "\\print_ghostscript_menus";
    // The result is ignored, since the folder may be there from an earlier run. The file itself is
    // deleted first, so what is read at the end was written by this test.
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string path = folder + "\\buffer_1.ps";
    DeleteFileA(path.c_str());
    TextBuffer b;
    b.InsertText("printed\nthrough the menu");
    {
        PrinterMode mode(qzPS_FILE);
        Answers answers;
        b.PrintToPostScript(nullptr, TRUE);  // the file selector cancelled: nothing more
        CHECK(answers.seen.size() == 1);
        answers.answers["PostScript file name"] = path;
        answers.answers["Printer Settings"] = "OK";
        b.PrintToPostScript(nullptr, TRUE);
        // The cancelled call left one entry; the second added the file selector and then the
        // settings dialog, in that order.
        REQUIRE(answers.seen.size() == 3);
        CHECK(answers.seen[0].find("PostScript file name") == 0);
        CHECK(answers.seen[1].find("PostScript file name") == 0);
        CHECK(answers.seen[2].find("Printer Settings") == 0);
    }
    std::string ps = morvatest::ReadFile(path);
    CHECK(ps.find("%!PS-Adobe") == 0);
    // PostScript writes strings in parentheses, so this finds the word as printed text.
    CHECK(ps.find("(printed)") != std::string::npos);
    CHECK(ps.find("showpage") != std::string::npos);
}

TEST_CASE("printing in the other modes goes through a temporary file, removed afterwards")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("previewed");
    PrinterMode mode(qzPS_PREVIEW);
    // Cleared so that a name found after printing must have been set by the print itself.
    qzGetPostScriptSettings()->SetPrinterFile(nullptr);
    {
        Answers answers;
        b.PrintToPostScript(nullptr, FALSE);
        CHECK(answers.seen.empty());
    }
    // The document went to the temporary file (the platform keeps three letters of "qzmeps").
    const char* used = qzGetPostScriptSettings()->GetPrinterFile();
    REQUIRE(used);
    // Copied at once, because the pointer belongs to the settings and a later print may change it.
    std::string name = used;
    // Without a backslash find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // name.
    std::string base = name.substr(name.find_last_of('\\') + 1);
    CHECK(base.find("qzm") == 0);
    CHECK_FALSE(qzFileExists(name.c_str()));

    // A name given is written without asking.
    std::string path = morvatest::ScratchDir("media_buffer_menus") + "\\given.ps";
    DeleteFileA(path.c_str());
    // The mode is still preview here, yet the file stays: a name passed in is the caller's file,
    // so it can be read back afterwards.
    b.PrintToPostScript(path.c_str(), FALSE);
    CHECK(morvatest::ReadFile(path).find("(previewed)") != std::string::npos);
}

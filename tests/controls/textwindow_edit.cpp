// The text window: keys routed through OnChar into the edit control, text operations, files
// (lines of any length, saving through a temporary file), dropped files, the stream buffer and
// the drawn variant's lines.
#include <doctest/doctest.h>

#include "controls/qzTextWindow.h"
#include "foundation/qzEvent.h"
#include "foundation/qzPathUtils.h"
#include "graphics/qzFont.h"
#include "windows/qzPanel.h"
#include "support/test_paths.h"
#include "windows/qzKeyCodes.h"
#include "tooltest_support.h"

#include <shlobj.h>

#include <ostream>
#include <string>
#include <vector>

using namespace tooltest;

namespace {

// Stands in for an application's text window: OnChar notes the key code, the Control flag and the
// event's object before the base class sees the event, and WriteText notes each piece of text
// before passing it on. The tests compare these records with what the window then holds, which
// shows whether a key arrived as an event, whether it was replayed, and in how many pieces
// buffered output came.
class KeyWindow : public qzTextWindow
{
public:
    KeyWindow(qzWindow* parentWindow, long style) : qzTextWindow(parentWindow, 0, 0, 300, 200, style) {}
    void OnChar(qzKeyEvent* event) override
    {
        keys.push_back(event->keyCode);
        controls.push_back(event->controlDown);
        objects.push_back(event->eventObject);
        // The records above are made whatever this flag says, so with pass false a key still
        // counts as seen while the base class never gets to replay it into the control.
        if (pass)
            qzTextWindow::OnChar(event);
    }
    void WriteText(const char* text) override
    {
        writes.push_back(text);
        qzTextWindow::WriteText(text);
    }
    std::vector<long> keys;
    std::vector<Bool> controls;
    std::vector<qzObject*> objects;
    std::vector<std::string> writes;
    bool pass = true;
};

// The native style used by most tests here. An edit control that scrolls horizontally does not
// wrap, so line numbers match the text's own lines; the file test checks native line lengths for
// this style only.
const long kNative = qzNATIVE_IMPL | qzHSCROLL;

// GetContents hands over an array the caller must release with delete[], so the text is copied
// into a string first.
std::string Contents(qzTextWindow* w)
{
    char* text = w->GetContents();
    std::string s = text;
    delete[] text;
    return s;
}

// Lists files and subfolders alike, leaving out the "." and ".." entries, and gives an empty list
// when the search cannot start. The save tests compare its size before and after a failed save to
// detect a leftover temporary file.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileA has already filled in the first entry, so the body must run once before
    // FindNextFileA overwrites it.
    do {
        std::string n = found.cFileName;
        if (n != "." && n != "..")
            names.push_back(n);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

}  // namespace

// doctest runs the body again from the top for each subcase, so every one starts with a new
// window, empty text and empty records.
TEST_CASE("keys reach the edit control only through OnChar")
{
    Library lib;
    KeyWindow* w = new KeyWindow(lib.frame, kNative);
    HWND edit = w->GetControlHWND();
    REQUIRE(edit);
    CHECK(qzFindTextWindow(edit) == w);

    SUBCASE("a typed letter becomes a key event, and the replay reaches the control")
    {
        // SendMessageA returns only after the message is handled, so the records and the text can
        // be checked at once without pumping messages.
        SendMessageA(edit, WM_CHAR, 'a', 1);
        REQUIRE(w->keys.size() == 1);
        CHECK(w->keys[0] == 'a');
        CHECK(w->objects[0] == w);
        // A single "a" also shows that the intercepted character and its replay do not both type.
        CHECK(Contents(w) == "a");
        CHECK(w->Modified() == TRUE);
        w->DiscardEdits();
        CHECK(w->Modified() == FALSE);
    }
    SUBCASE("special keys are translated and replayed as key presses")
    {
        w->WriteText("abc");
        // Writing leaves the caret behind the text, where Delete would have nothing to remove;
        // from position 0 it takes the "a" and leaves "bc".
        w->SetInsertionPoint(0);
        SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 1);
        REQUIRE(w->keys.size() == 1);
        CHECK(w->keys[0] == QZK_DELETE);
        CHECK(Contents(w) == "bc");
        // Plain letters have no key code: their key-down makes no event.
        SendMessageA(edit, WM_KEYDOWN, 'Q', 1);
        CHECK(w->keys.size() == 1);
    }
    SUBCASE("Control is tracked from its own key messages")
    {
        // Sent messages do not alter the keyboard state that Windows reports, so the flag checked
        // below has to come from these key-down and key-up messages.
        SendMessageA(edit, WM_KEYDOWN, VK_CONTROL, 1);
        SendMessageA(edit, WM_CHAR, 'z', 1);
        SendMessageA(edit, WM_KEYUP, VK_CONTROL, 1);
        SendMessageA(edit, WM_CHAR, 'y', 1);
        // Only the two characters are recorded; pressing and releasing Control adds no event of
        // its own.
        REQUIRE(w->controls.size() == 2);
        CHECK(w->controls[0] == TRUE);
        CHECK(w->controls[1] == FALSE);
    }
    SUBCASE("a window whose OnChar ignores keys is read-only for the keyboard")
    {
        // Only the keyboard path is cut: the WriteText call below still puts "abc" in the window.
        w->pass = false;
        w->WriteText("abc");
        w->SetInsertionPoint(0);
        SendMessageA(edit, WM_CHAR, 'x', 1);
        SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 1);
        CHECK(w->keys.size() == 2);
        CHECK(Contents(w) == "abc");
        // Return's key-down still goes to the control itself (it makes no text: the
        // character that follows is what the control types).
        SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
        CHECK(w->keys.size() == 2);
        CHECK(Contents(w) == "abc");
    }
}

TEST_CASE("text operations of the native window")
{
    Library lib;
    KeyWindow* w = new KeyWindow(lib.frame, kNative);

    w->WriteText("one\ntwo");
    CHECK(Contents(w) == "one\r\ntwo");
    CHECK(w->GetNumberOfLines() == 2);
    // Positions count both characters of a line end: 3 for "one", 2 for the line end and 3 for
    // "two" make 8.
    CHECK(w->GetLastPosition() == 8);
    CHECK(w->XYToPosition(1, 1) == 6);
    long x = -1, y = -1;
    w->PositionToXY(6, &x, &y);
    CHECK(x == 1);
    CHECK(y == 1);
    CHECK(w->GetLineLength(1) == 3);
    // A line number past the end gives -1, which keeps it apart from an empty line's 0.
    CHECK(w->GetLineLength(5) == -1);
    // Room for the 128 characters GetLineText gives at most from a native window, plus the
    // terminating zero.
    char buffer[129];
    CHECK(w->GetLineText(0, buffer) == 3);
    CHECK(std::string(buffer) == "one");

    // Text goes in at the caret.
    w->SetInsertionPoint(3);
    w->WriteText("!");
    CHECK(Contents(w) == "one!\r\ntwo");
    // The caret moves past the inserted text, from 3 to 4, and so stays in front of the line end.
    CHECK(w->GetInsertionPoint() == 4);
    w->SetInsertionPointEnd();
    w->WriteText("?");
    CHECK(Contents(w) == "one!\r\ntwo?");

    // A long line gives at most 128 characters.
    w->Clear();
    std::string longLine(300, 'q');
    w->WriteText(longLine.c_str());
    CHECK(w->GetLineText(0, buffer) == 128);
    CHECK(std::string(buffer) == std::string(128, 'q'));
    CHECK(w->GetLineLength(0) == 300);

    w->Clear();
    w->WriteText("hello world");
    w->Replace(0, 5, "HELLO");
    CHECK(Contents(w) == "HELLO world");
    // The end position is not included: 5 up to 11 covers the six characters of " world".
    w->Remove(5, 11);
    CHECK(Contents(w) == "HELLO");
    // The pair -1, -1 selects the whole text. The caret must then go to the end before pasting,
    // because a paste would replace a selection that is still there.
    w->SetSelection(-1, -1);
    w->Copy();
    w->SetInsertionPointEnd();
    w->Paste();
    CHECK(Contents(w) == "HELLOHELLO");

    w->SetEditable(FALSE);
    CHECK((GetWindowLongA(w->GetControlHWND(), GWL_STYLE) & ES_READONLY) != 0);
    w->SetEditable(TRUE);
    CHECK((GetWindowLongA(w->GetControlHWND(), GWL_STYLE) & ES_READONLY) == 0);
}

TEST_CASE("files: lines of any length load and save unchanged, through a temporary file")
{
    Library lib;
    std::string folder = morvatest::ScratchDir("textwindow_files");
    // Five lines, numbered 0 to 4, with lengths 5, 600, 0, 5001 and 4. The empty line and the
    // final line feed have to survive the round trip too.
    std::string text = "short\n" + std::string(600, 'a') + "\n\n" + std::string(5000, 'b') + "x\nlast\n";
    std::string source = folder + "\\long.txt";
    REQUIRE(morvatest::WriteFile(source, text));

    // Runs the same round trip through the native control with and without horizontal scrolling,
    // and through the drawn window (style 0). The casts give the list's elements one type.
    for (long style : {kNative, (long)qzNATIVE_IMPL, 0L}) {
        CAPTURE(style);
        qzTextWindow* w = new qzTextWindow(lib.frame, 0, 0, 300, 200, style);
        REQUIRE(w->LoadFile(source.c_str()));
        CHECK(std::string(w->GetFileName()) == source);
        if (style == kNative) {
            CHECK(w->GetLineLength(1) == 600);
            CHECK(w->GetLineLength(3) == 5001);
            // Filling the control from a file must not count as an edit by the user.
            CHECK(w->Modified() == FALSE);
        } else if (style == 0) {
            // The line feed that ends the file does not add a sixth, empty line to the drawn
            // window's count.
            CHECK(w->GetNumberOfLines() == 5);
            CHECK(w->GetLineLength(0) == 5);
            CHECK(w->GetLineLength(3) == 5001);
            char buffer[492];
            // The line is stored whole at 5001 characters, but GetLineText hands out at most 491
            // of them, leaving the buffer's last place for the terminating zero.
            CHECK(w->GetLineText(3, buffer) == 491);
        }
        std::string copy = folder + "\\copy.txt";
        // The target exists beforehand, so the save has to replace a file and not merely create
        // one.
        REQUIRE(morvatest::WriteFile(copy, "old contents"));
        REQUIRE(w->SaveFile(copy.c_str()));
        CHECK(morvatest::ReadFile(copy) == text);
        // Saving without a name uses the last one.
        REQUIRE(w->SaveFile(nullptr));
        CHECK(morvatest::ReadFile(copy) == text);
        delete w;
    }

    // Windows line ends load as line ends; a missing file loads nothing and changes nothing.
    std::string crlf = folder + "\\crlf.txt";
    REQUIRE(morvatest::WriteFile(crlf, "a\r\nb\r\n"));
    qzTextWindow* w = new qzTextWindow(lib.frame, 0, 0, 300, 200, kNative);
    REQUIRE(w->LoadFile(crlf.c_str()));
    CHECK(Contents(w) == "a\r\nb\r\n");
    CHECK(w->LoadFile((folder + "\\missing.txt").c_str()) == FALSE);
    CHECK(w->LoadFile(nullptr) == FALSE);
    CHECK(Contents(w) == "a\r\nb\r\n");

    // A save that cannot finish leaves what was there and no temporary file behind.
    std::string blocked = folder + "\\blocked";
    REQUIRE(CreateDirectoryA(blocked.c_str(), nullptr));
    // Counted after the folder "blocked" is made, since FilesIn lists folders as well. A file
    // cannot take the place of a folder, which makes the save below fail.
    size_t before = FilesIn(folder).size();
    CHECK(w->SaveFile(blocked.c_str()) == FALSE);
    CHECK(FilesIn(folder).size() == before);
    CHECK(w->SaveFile((folder + "\\no such folder\\x.txt").c_str()) == FALSE);

    // A native window showing two lines saves them with one line feed between.
    w->Clear();
    w->WriteText("one\ntwo");
    std::string two = folder + "\\two.txt";
    REQUIRE(w->SaveFile(two.c_str()));
    CHECK(morvatest::ReadFile(two) == "one\ntwo");
    CHECK(w->SaveFile(nullptr) == TRUE);

    // Onto a disk with no room: the save fails and the file stays as it was.
    w->WriteText(" three");
    // Counted afresh because two.txt has been added since the first count. The " three" just
    // written makes the window differ from the file, so an unchanged file proves the failed save
    // did not touch it.
    before = FilesIn(folder).size();
    qzSetReplacementDevice(morvatest::FullDevice());
    CHECK(w->SaveFile(two.c_str()) == FALSE);
    // The replacement device stays in force across saves until it is reset, so it is put back
    // before anything else is checked.
    qzSetReplacementDevice(nullptr);
    CHECK(morvatest::ReadFile(two) == "one\ntwo");
    CHECK(FilesIn(folder).size() == before);
}

TEST_CASE("dropping files loads the first one")
{
    Library lib;
    std::string folder = morvatest::ScratchDir("textwindow_drop");
    std::vector<std::string> names = {folder + "\\first.txt", folder + "\\second.txt", folder + "\\third.txt"};
    // Each file's text holds its own name, so the loaded contents tell which of the three was
    // taken.
    for (const std::string& n : names)
        REQUIRE(morvatest::WriteFile(n, "contents of " + n.substr(n.rfind('\\') + 1) + "\n"));
    qzTextWindow* w = new qzTextWindow(lib.frame, 0, 0, 300, 200, kNative);

    std::string list;
    // Builds the list a drop carries: every path ends in a zero character, and one more zero after
    // the loop ends the list. std::string keeps these zeros and counts them in size().
    for (const std::string& n : names)
        list += n + '\0';
    list += '\0';
    // One block holds the header and, right behind it, the paths. Zeroed memory leaves fWide at 0,
    // which marks the paths as single-byte text.
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
    DROPFILES* files = (DROPFILES*)GlobalLock(drop);
    // An offset in bytes from the start of the structure, not a pointer.
    files->pFiles = sizeof(DROPFILES);
    files->pt.x = 5;
    files->pt.y = 6;
    memcpy((char*)files + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(drop);
    SendMessageA(w->GetControlHWND(), WM_DROPFILES, (WPARAM)drop, 0);
    CHECK(Contents(w) == "contents of first.txt\r\n");
    CHECK(std::string(w->GetFileName()) == names[0]);
}

TEST_CASE("output through the insertion operators and the stream buffer")
{
    Library lib;
    KeyWindow* w = new KeyWindow(lib.frame, kNative);

    *w << 1.5f << " " << 3 << " " << 7L << 'c' << 2.25 << (const char*)nullptr;
    // A float is written with two decimals, so 1.5f becomes "1.50", and a null string adds
    // nothing.
    CHECK(Contents(w) == "1.50 3 7c2.25");

    w->Clear();
    w->writes.clear();
    // The window is itself a stream buffer, so a standard stream can write straight into it.
    std::ostream out(w);
    out << "0123456789";
    // Short output waits in the buffer: neither the text nor the WriteText records change until
    // the flush, which then delivers all ten characters in one call.
    CHECK(Contents(w).empty());
    CHECK(w->writes.empty());
    out.flush();
    REQUIRE(w->writes.size() == 1);
    CHECK(w->writes[0] == "0123456789");
    CHECK(Contents(w) == "0123456789");

    // More than the reserve area goes out in pieces as it fills, nothing lost.
    w->Clear();
    w->writes.clear();
    std::string big(3000, 'z');
    out << big << std::flush;
    // The number of pieces depends on the buffer's size, so only a lower bound is checked; the
    // contents check shows that order and length are kept.
    CHECK(w->writes.size() >= 2);
    CHECK(Contents(w) == big);

    // The window cannot be read as a stream.
    CHECK(w->sgetc() == std::char_traits<char>::eof());
}

TEST_CASE("the drawn window keeps lines of output")
{
    Library lib;
    qzTextWindow* w = new qzTextWindow(lib.frame, 0, 0, 300, 120, qzBORDER);
    REQUIRE(w->GetTextPeer());
    CHECK(w->GetHWND() != nullptr);
    qzTextWindowPeer* peer = w->GetTextPeer();
    // Even with nothing written there is one line, the one that output will go to.
    CHECK(w->GetNumberOfLines() == 1);

    w->WriteText("one\ntwo");
    CHECK(w->GetNumberOfLines() == 2);
    char buffer[492];
    CHECK(w->GetLineText(0, buffer) == 3);
    CHECK(std::string(buffer) == "one");
    CHECK(w->GetLineText(1, buffer) == 3);
    // A missing line gives -1 and also empties the buffer, which still held "two" from the call
    // before.
    CHECK(w->GetLineText(2, buffer) == -1);
    CHECK(buffer[0] == 0);
    CHECK(w->GetLineLength(7) == -1);
    CHECK(peer->GetCurrentLine() == 1);
    // The drawn window ends every line, the last included, with a single line feed, unlike the
    // native window's carriage return and line feed.
    CHECK(Contents(w) == "one\ntwo\n");

    // Output longer than a line continues on the next.
    w->Clear();
    w->WriteText(std::string(500, 'x').c_str());
    CHECK(w->GetNumberOfLines() == 2);
    // The 500 characters split as 491 + 9. This limit applies to written output; the file test
    // loads a 5001-character line as one.
    CHECK(w->GetLineLength(0) == 491);
    CHECK(w->GetLineLength(1) == 9);

    // Output past the bottom scrolls to the end.
    w->Clear();
    for (int i = 0; i < 40; i++)
        *w << i << "\n";
    // Whole lines only, as the division drops a partly visible one. The same number is the
    // distance a page scroll moves.
    int visible = peer->clientHeight / peer->lineHeight;
    CHECK(peer->GetFirstVisibleLine() > 0);
    CHECK(peer->GetFirstVisibleLine() + visible >= 40);
    UpdateWindow(w->GetHWND());
    SendMessageA(w->GetHWND(), WM_VSCROLL, SB_TOP, 0);
    CHECK(peer->GetFirstVisibleLine() == 0);
    SendMessageA(w->GetHWND(), WM_VSCROLL, SB_PAGEDOWN, 0);
    CHECK(peer->GetFirstVisibleLine() == visible);
    SendMessageA(w->GetHWND(), WM_VSCROLL, SB_LINEUP, 0);
    CHECK(peer->GetFirstVisibleLine() == visible - 1);

    // The native-only operations do nothing here.
    CHECK(w->Modified() == FALSE);
    CHECK(w->GetInsertionPoint() == 0);
    CHECK(w->GetLastPosition() == 0);
    CHECK(w->XYToPosition(2, 2) == 0);
    // Nothing is checked after these two calls; they only have to return without a native control
    // to act on.
    w->Replace(0, 1, "x");
    w->SetSelection(0, 1);
}

TEST_CASE("made by class name, placed on a panel at its cursor, and given a font")
{
    Library lib;
    qzObject* made = qzCreateObjectByName("qzTextWindow");
    REQUIRE(made);
    CHECK(made->IsKindOf(QZ_CLASSINFO(qzWindow)));
    // An object made by name has no control yet, so a line count of 0 and a plain delete must work
    // without one.
    CHECK(((qzTextWindow*)made)->GetControlHWND() == nullptr);
    CHECK(((qzTextWindow*)made)->GetNumberOfLines() == 0);
    delete made;

    qzPanel* panel = new qzPanel(lib.frame, 0, 0, 380, 260);
    // Wide enough for two windows of 100 side by side. The position -1, -1 lets the panel place
    // them, so the second follows the first on the same row.
    qzTextWindow* first = new qzTextWindow(panel, -1, -1, 100, 60, kNative);
    qzTextWindow* second = new qzTextWindow(panel, -1, -1, 100, 60, kNative);
    int x1, y1, x2, y2;
    first->GetPosition(&x1, &y1);
    second->GetPosition(&x2, &y2);
    CHECK(x2 >= x1 + 100);
    CHECK(y2 == y1);
    CHECK(first->GetParent() == panel);

    qzFont* font = new qzFont(14, qzMODERN, qzNORMAL, qzNORMAL, FALSE, nullptr);
    first->SetFont(font);
    CHECK(first->GetFont() == font);
    CHECK((HFONT)SendMessageA(first->GetControlHWND(), WM_GETFONT, 0, 0) == font->GetHFONT());
    // The panel goes before the font, so the edit control is gone by the time the font whose
    // handle it uses is released.
    delete panel;
    delete font;
}

// The enhanced text window: blocks made by applying block types (their marks across splits),
// blocks saved and read back in the "ENHMEDIA" header, redundant blocks dropped at save, clicks
// on blocks, choosing a block type, damaged headers, plain-text files, clearing every block without touching any file, and the text
// operations it forwards to its buffer.
#include "media_text_fixture.h"

#include "foundation/qzEvent.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzBitmap.h"
#include "support/test_paths.h"
#include "textwidgets/enhanced/qzEnhTextWindow.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "windows/qzFrame.h"

#include <direct.h>

#include <string>
#include <vector>

using namespace mediatest;
using morvatest::SeenDialog;

namespace {

// The library, the media editor and a hidden frame holding the windows.
struct WindowRun : MediaRun {
    qzFrame* frame = nullptr;
    WindowRun() { frame = new qzFrame(nullptr, "enhanced text", 20, 20, 460, 380); }
    ~WindowRun() { delete frame; }
};

// What the window's hooks were asked, and a window that may keep its blocks or take the clicks.
struct Window : qzEnhTextWindow {
    explicit Window(qzWindow* parent) : qzEnhTextWindow(parent, 0, 0, 400, 300) { SetSize(0, 0, 400, 300, 0); }
    int keep = 0;
    int takeClicks = 0;
    std::vector<int> clicked;
    int CanDeleteBlock(qzEnhTextBlock* block) override { return keep ? 0 : qzEnhTextWindow::CanDeleteBlock(block); }
    int OnBlockClick(qzEnhTextBlock* block, int position, qzMouseEvent* event) override
    {
        clicked.push_back(block->id);
        return takeClicks ? 0 : qzEnhTextWindow::OnBlockClick(block, position, event);
    }
    qzMediaTextBuffer& B() { return *GetMediaBuffer(); }
    std::string Range(int id)
    {
        qzEnhTextBlock* block = FindBlock(id);
        if (!block)
            return "(no block)";
        int saved0 = 0, saved1 = 0;
        GetSelection(&saved0, &saved1);
        SelectBlock(block, TRUE);
        int s = 0, e = 0;
        GetSelection(&s, &e);
        SetSelection(saved0, saved1);
        return std::to_string(s) + ".." + std::to_string(e);
    }
    // A press at the middle of the item after the position, in window coordinates.
    void Press(int position, Bool shift, int type = qzEVENT_TYPE_LEFT_DOWN)
    {
        float x = 0, top = 0, bottom = 0, ox = 0, oy = 0;
        B().LocatePosition(position, &x, &top, TRUE);
        B().LocatePosition(position, nullptr, &bottom, FALSE);
        GetBufferDC(&ox, &oy);
        qzMouseEvent e(type);
        e.x = x + 2 - ox;
        e.y = (top + bottom) / 2 - oy;
        e.leftButtonDown = type == qzEVENT_TYPE_LEFT_DOWN;
        e.shiftDown = shift;
        e.timeStamp = now += 1000;
        OnEvent(&e);
    }
    std::pair<int, int> Selection()
    {
        int s = 0, e = 0;
        GetSelection(&s, &e);
        return {s, e};
    }
    long now = 1000;
};

std::string Marks(qzEnhTextBlock* b)
{
    return b ? std::to_string(b->startMark) + "-" + std::to_string(b->endMark) : "(none)";
}

// Debug output is collected while it lives, with the debug flag on.
struct DebugCapture {
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    Bool (*savedFlag)();
    void (*savedOutput)(const char*);
    DebugCapture() : savedFlag(qzDebugFlagHook), savedOutput(qzDebugOutputHook)
    {
        Text().clear();
        qzDebugFlagHook = [] { return (Bool)TRUE; };
        qzDebugOutputHook = [](const char* text) { Text() += text; };
    }
    ~DebugCapture()
    {
        qzDebugFlagHook = savedFlag;
        qzDebugOutputHook = savedOutput;
    }
};

}  // namespace

TEST_CASE("a block type applied inside one snip: three snips, the middle one both marks; ranges that cut blocks")
{
    WindowRun run;
    Window* w = new Window(run.frame);
    w->InsertText("Hello wonderful world", 0);
    REQUIRE(w->B().CountSnips() == 1);
    int id = w->ApplyBlockType("Large heading", 6, 15, TRUE);
    CHECK(id == 1);
    CHECK(Snips(w->B()) == "Hello |wonderful| world");
    qzSnip* middle = w->B().FirstSnip()->GetNext();
    qzEnhTextBlock* block = w->FindBlock(id);
    REQUIRE(block);
    CHECK(block->startMark == middle->id);
    CHECK(block->endMark == middle->id);
    CHECK(block->type == 5);
    CHECK(block->extraValue == 1);
    CHECK(w->GetBlockType(id) == 5);
    CHECK(w->GetBlockPosition(id) == 6);
    CHECK(w->FindMark(middle->id) == middle);
    CHECK(middle->style->PointSize() == 20);
    CHECK(middle->style->Weight() == qzBOLD);
    CHECK(w->FindBlockForSnip(middle) == block);
    CHECK(w->FindBlockForSnip(w->B().FirstSnip()) == nullptr);

    // Failures change nothing.
    CHECK(w->ApplyBlockType("No such type", 0, 5, TRUE) == -1);
    qzFontMapping* mapping = w->GetFontMapping();
    w->SetFontMapping(nullptr);
    CHECK(w->ApplyBlockType("Red", 0, 5, TRUE) == -1);
    CHECK(w->ChooseBlockType(0, 5, nullptr) == -1);
    w->SetFontMapping(mapping);
    CHECK(Snips(w->B()) == "Hello |wonderful| world");
    // Without a block only the look changes; an empty range makes no block.
    CHECK(w->ApplyBlockType("Red", 0, 2, FALSE) == 0);
    CHECK(w->ApplyBlockType("Red", 3, 3, TRUE) == 0);
    CHECK(w->GetBlockList()->Number() == 1);

    // The same type over exactly the block's range: the block keeps its range.
    int again = w->ApplyBlockType("Blue", 6, 15, TRUE);
    CHECK(again == 2);
    CHECK(w->Range(id) == "6..15");
    CHECK(w->Range(again) == "6..15");

    // A range that starts inside the block's first snip: the block still starts where it did.
    int cut = w->ApplyBlockType("Italic", 10, 18, TRUE);
    CHECK(cut == 3);
    CHECK(w->Range(id) == "6..15");
    CHECK(w->Range(cut) == "10..18");
    // And one that ends inside it.
    int before = w->ApplyBlockType("Green", 2, 8, TRUE);
    CHECK(w->Range(id) == "6..15");
    CHECK(w->Range(before) == "2..8");
    CHECK(w->SetBlockType(id, 6) == 1);
    CHECK(w->GetBlockType(id) == 6);
    CHECK(w->SetBlockType(99, 6) == 0);
    CHECK(w->GetBlockType(99) == -1);
    CHECK(w->GetBlockPosition(99) == -1);
    CHECK(ModelFault(w->B()) == "");

    // The selection when both ends are missing.
    w->SetSelection(16, 21);
    int selected = w->ApplyBlockType("Small text", -1, -1, TRUE);
    CHECK(w->Range(selected) == "16..21");
    CHECK(w->NewBlockId() == selected + 1);
}

TEST_CASE("blocks saved in the media file come back in a fresh window with their ids, marks, types and extras")
{
    WindowRun run;
    std::string dir = morvatest::ScratchDir("enhanced_blocks_saved");
    std::string path = dir + "\\blocks.med";
    Window* w = new Window(run.frame);
    w->InsertText("Title line\nBody text here\nclosing words", 0);
    int a = w->ApplyBlockType("Large heading", 0, 10, TRUE);
    int b = w->ApplyBlockType("Red italic", 16, 20, TRUE);
    // A block added by id, beyond what the counter gave out, with an extra value of its own.
    qzEnhTextBlock* first = w->FindBlock(a);
    w->AddOrUpdateBlock(40, first->startMark, first->endMark, 8);
    w->FindBlock(40)->extraValue = 7;
    w->FindBlock(b)->extraValue = 0;
    struct Saved {
        int id, start, end, type, extra;
    };
    std::vector<Saved> saved;
    for (qzNode* n = w->GetBlockList()->First(); n; n = n->Next()) {
        qzEnhTextBlock* k = (qzEnhTextBlock*)n->Data();
        saved.push_back({k->id, k->startMark, k->endMark, k->type, k->extraValue});
    }
    REQUIRE(saved.size() == 3);
    REQUIRE(w->SaveFile(path.c_str()) == 1);
    CHECK_FALSE(w->IsModified());

    Window* fresh = new Window(run.frame);
    REQUIRE(fresh->LoadFile(path.c_str()) == 1);
    CHECK(Text(fresh->B()) == "Title line\nBody text here\nclosing words");
    std::vector<Saved> read;
    for (qzNode* n = fresh->GetBlockList()->First(); n; n = n->Next()) {
        qzEnhTextBlock* k = (qzEnhTextBlock*)n->Data();
        CHECK((int)n->key.integer == k->id);
        read.push_back({k->id, k->startMark, k->endMark, k->type, k->extraValue});
    }
    REQUIRE(read.size() == saved.size());
    for (size_t i = 0; i < saved.size(); i++) {
        CAPTURE(i);
        CHECK(read[i].id == saved[i].id);
        CHECK(read[i].start == saved[i].start);
        CHECK(read[i].end == saved[i].end);
        CHECK(read[i].type == saved[i].type);
        CHECK(read[i].extra == saved[i].extra);
    }
    CHECK(fresh->Range(a) == "0..10");
    CHECK(fresh->Range(b) == "16..20");
    CHECK(fresh->Range(40) == "0..10");
    // In text order of their start marks: a and 40 share theirs, and the first in the list wins it.
    CHECK(fresh->GetFirstBlock() == a);
    CHECK(fresh->GetNextBlock() == b);
    CHECK(fresh->GetNextBlock() == -1);
    CHECK(fresh->GetNextBlock() == -1);
    // New ids continue above the largest read.
    CHECK(fresh->NewBlockId() == 41);
    CHECK(fresh->ApplyBlockType("Bold", 21, 25, TRUE) == 42);
}

TEST_CASE("a block whose text is deleted is dropped when saved, and the debug output says so")
{
    WindowRun run;
    std::string dir = morvatest::ScratchDir("enhanced_blocks_redundant");
    Window* w = new Window(run.frame);
    w->InsertText("keep this, drop that", 0);
    int kept = w->ApplyBlockType("Bold", 0, 9, TRUE);
    int dropped = w->ApplyBlockType("Red", 11, 20, TRUE);
    w->Delete(10, 20);
    CHECK(Text(w->B()) == "keep this,");
    REQUIRE(w->GetBlockList()->Number() == 2);
    {
        DebugCapture debug;
        REQUIRE(w->SaveFile((dir + "\\one.med").c_str()) == 1);
        CHECK(DebugCapture::Text() == "Eliminating redundant block " + std::to_string(dropped) + ".\n");
    }
    CHECK(w->FindBlock(dropped) == nullptr);
    CHECK(w->FindBlock(kept) != nullptr);
    Window* fresh = new Window(run.frame);
    REQUIRE(fresh->LoadFile((dir + "\\one.med").c_str()) == 1);
    CHECK(fresh->GetBlockList()->Number() == 1);
    CHECK(fresh->FindBlock(kept) != nullptr);

    // A block the window may not delete is reported each time and kept.
    w->keep = 1;
    w->Delete(0, 10);
    {
        DebugCapture debug;
        REQUIRE(w->SaveFile((dir + "\\two.med").c_str()) == 1);
        CHECK(DebugCapture::Text() == "Eliminating redundant block " + std::to_string(kept) + ".\n");
    }
    CHECK(w->FindBlock(kept) != nullptr);
    w->keep = 0;
}

TEST_CASE("Shift-click with the left button selects the innermost block around the click; other clicks go on")
{
    WindowRun run;
    Window* w = new Window(run.frame);
    w->InsertText("first\nsecond\nthird\nfourth\nafter", 0);
    w->SetSelection(0, 0);
    int outer = w->ApplyBlockType("Red", 0, 25, TRUE);
    int inner = w->ApplyBlockType("Bold", 6, 12, TRUE);
    REQUIRE(w->Range(outer) == "0..25");
    REQUIRE(w->Range(inner) == "6..12");
    w->SetSelection(28, 28);

    struct Row {
        int position;
        int block;
        const char* selection;
    } rows[] = {
        {8, inner, "6..12"},   // the inner block's only snip
        {14, outer, "0..25"},  // no mark of its own: the walk back passes the inner block
        {2, outer, "0..25"},   // the outer block's first snip
        {21, outer, "0..25"},  // its last
    };
    for (const Row& r : rows) {
        CAPTURE(r.position);
        w->SetSelection(28, 28);
        w->clicked.clear();
        w->Press(r.position, TRUE);
        CHECK(w->clicked == std::vector<int>{r.block});
        auto sel = w->Selection();
        CHECK(std::to_string(sel.first) + ".." + std::to_string(sel.second) == r.selection);
        CHECK(w->GetCurrentBlockId() == r.block);
    }
    w->SelectBlock(nullptr, FALSE);
    CHECK(w->GetCurrentBlockId() == -1);

    // Without Shift the block hears of the click and the canvas moves the caret.
    w->clicked.clear();
    w->Press(14, FALSE);
    CHECK(w->clicked == std::vector<int>{outer});
    CHECK(w->Selection().first == w->Selection().second);
    CHECK(w->Selection().first >= 14);
    CHECK(w->Selection().first <= 15);
    // Outside every block no block hears.
    w->clicked.clear();
    w->Press(27, TRUE);
    CHECK(w->clicked.empty());
    // A subclass that takes the click keeps the canvas from it.
    w->takeClicks = 1;
    w->SetSelection(28, 28);
    w->Press(14, FALSE);
    CHECK(w->Selection() == std::make_pair(28, 28));
    w->takeClicks = 0;
    // A right press is offered too, but only the left one with Shift selects the block.
    w->clicked.clear();
    w->SelectBlock(nullptr, FALSE);
    w->SetSelection(28, 28);
    w->Press(8, TRUE, qzEVENT_TYPE_RIGHT_DOWN);
    CHECK(w->clicked == std::vector<int>{inner});
    CHECK(w->Selection() != std::make_pair(6, 12));
    CHECK(w->GetCurrentBlockId() == -1);
}

TEST_CASE("a file that is no media stream loads as text and leaves the blocks as they were")
{
    WindowRun run;
    std::string dir = morvatest::ScratchDir("enhanced_plain_text");
    std::string path = dir + "\\notes.txt";
    REQUIRE(morvatest::WriteFile(path, "plain words\nsecond line"));
    Window* w = new Window(run.frame);
    w->InsertText("styled text", 0);
    int id = w->ApplyBlockType("Bold", 0, 6, TRUE);
    qzEnhTextBlock* block = w->FindBlock(id);
    std::string marks = Marks(block);
    std::vector<SeenBox> boxes = Boxes([&] { CHECK(w->LoadFile(path.c_str()) == 1); });
    CHECK(boxes.empty());
    CHECK(Text(w->B()) == "plain words\nsecond line");
    REQUIRE(w->GetBlockList()->Number() == 1);
    CHECK(w->FindBlock(id) == block);
    CHECK(Marks(block) == marks);
    // Its marks are gone with the old text: the next save drops it.
    CHECK(w->GetBlockPosition(id) == -1);
    REQUIRE(w->SaveFile((dir + "\\now.med").c_str()) == 1);
    CHECK(w->GetBlockList()->Number() == 0);
}

TEST_CASE("clearing all blocks drops them and strips the styles in memory: no file is written or read")
{
    WindowRun run;
    std::string dir = morvatest::ScratchDir("enhanced_clear_all");
    std::string path = dir + "\\card.med";
    Window* w = new Window(run.frame);
    w->InsertText("Heading\nbody\twith a tab\nend", 0);
    w->ApplyBlockType("Large heading", 0, 7, TRUE);
    w->ApplyBlockType("Red", 8, 12, TRUE);
    REQUIRE(w->SaveFile(path.c_str()) == 1);
    w->ApplyWeight(qzBOLD, 20, 24);

    // A stale "_temp.med" in the current folder stays as it is.
    char saved[MAX_PATH];
    REQUIRE(_getcwd(saved, MAX_PATH));
    REQUIRE(_chdir(dir.c_str()) == 0);
    REQUIRE(morvatest::WriteFile(dir + "\\_temp.med", "stale"));
    std::vector<SeenBox> boxes = Boxes([&] { CHECK(w->ClearAllBlocks() == 1); });
    CHECK(_chdir(saved) == 0);
    CHECK(boxes.empty());
    CHECK(morvatest::ReadFile(dir + "\\_temp.med") == "stale");

    CHECK(w->GetBlockList()->Number() == 0);
    CHECK(Text(w->B()) == "Heading\nbody\twith a tab\nend");
    qzStyle* standard = w->B().GetStyleList()->FindByName("Standard");
    for (qzSnip* s = w->B().FirstSnip(); s; s = s->GetNext())
        CHECK(s->style == standard);
    CHECK(Snips(w->B()) == "Heading|\n|body|\t|with a tab|\n|end");
    CHECK(w->B().GetFilename() == path);
    CHECK(w->IsModified());
    CHECK(w->B().CountUndoRecords() == 0);
    CHECK(ModelFault(w->B()) == "");

    // A block the window keeps loses its marks: every snip is new.
    int id = w->ApplyBlockType("Bold", 0, 7, TRUE);
    w->keep = 1;
    CHECK(w->ClearAllBlocks() == 1);
    CHECK(w->FindBlock(id) != nullptr);
    CHECK(w->GetBlockPosition(id) == -1);
    w->keep = 0;
}

TEST_CASE("text operations forwarded to the buffer")
{
    WindowRun run;
    std::string dir = morvatest::ScratchDir("enhanced_text_ops");
    {
        qzBitmap picture(12, 9);
        REQUIRE(picture.SaveFile((dir + "\\pic.bmp").c_str(), qzBITMAP_TYPE_BMP));
    }
    Window* w = new Window(run.frame);
    w->InsertText("one two\nthree Two", -1);
    w->AppendText("\nfour");
    w->InsertImage((dir + "\\pic.bmp").c_str(), 3);
    REQUIRE(Text(w->B()).size() == 23);

    struct Row {
        const char* what;
        int got, expected;
    } rows[] = {
        {"last position", w->GetLastPosition(), 23},
        {"lines", w->GetNumberOfLines(), 3},
        {"line 1 length", w->GetLineLength(1), 10},
        {"line 2 start", w->GetPositionForLine(2), 19},
        {"line of 18", w->GetLineForPosition(18), 1},
        {"line of 19", w->GetLineForPosition(19), 2},
        {"character 4", w->GetCharacter(4), ' '},
        {"character past the end", w->GetCharacter(99), 0},
        {"forward, case", w->FindString("Two", 0, -1, TRUE, 1), 15},
        {"forward, any case", w->FindString("Two", 0, -1, FALSE, 0), 5},
        {"backward, any case", w->FindString("two", 23, -1, FALSE, -1), 18},
        {"backward within a range", w->FindString("two", 12, 0, FALSE, -1), 8},
        {"not found", w->FindString("five", 0, -1, FALSE, 1), -1},
        {"an empty text", w->FindString("", 0, -1, FALSE, 1), -1},
    };
    for (const Row& r : rows) {
        CAPTURE(r.what);
        CHECK(r.got == r.expected);
    }
    char* text = w->GetText(0, 9);
    CHECK(std::string(text) == "one. two\n");
    delete[] text;
    char* plain = w->GetPlainText();
    CHECK(std::string(plain).substr(0, 3) == "one");
    delete[] plain;

    // Insertions at the selection, each one undo step.
    w->SetSelection(0, 3);
    w->InsertText("ONE", -1);
    CHECK(Text(w->B()).substr(0, 3) == "ONE");
    w->Undo();
    CHECK(Text(w->B()).substr(0, 3) == "one");
    w->Redo();
    CHECK(Text(w->B()).substr(0, 3) == "ONE");

    // Delete (-1, -1): the selection, else the item before the caret; otherwise the range.
    w->SetSelection(0, 3);
    w->Delete(-1, -1);
    CHECK(Text(w->B()).substr(0, 3) == ". t");
    w->SetSelection(1, 1);
    w->Delete(-1, -1);
    CHECK(Text(w->B()).substr(0, 3) == " tw");
    w->Delete(0, 4);
    CHECK(Text(w->B()).substr(0, 3) == "\nth");
    w->SetModified(FALSE);
    CHECK_FALSE(w->IsModified());
    w->SetModified(TRUE);
    CHECK(w->IsModified());

    // The window's Clear deletes the selection and every block.
    w->ApplyBlockType("Bold", 1, 6, TRUE);
    w->SetSelection(1, 6);
    w->Clear();
    CHECK(Text(w->B()).substr(0, 3) == "\n T");
    CHECK(w->GetBlockList()->Number() == 0);
    CHECK(ModelFault(w->B()) == "");
}

TEST_CASE("choosing a block type: the box lists every type; the choice makes a block, Cancel makes none")
{
    WindowRun run;
    Window* w = new Window(run.frame);
    w->InsertText("pick a style", 0);
    struct Seen {
        std::string caption, text;
        std::vector<std::string> names;
    } seen;
    auto Answer = [&](int choice) {
        return morvatest::DialogAnswerer([&seen, choice](HWND box) {
            morvatest::DialogAnswerer::DescribeWhenFilled(box, [&seen, choice](HWND shown, const SeenDialog& d) {
                seen.caption = d.caption;
                seen.text = d.text;
                HWND list = FindWindowExA(shown, nullptr, "ListBox", nullptr);
                int n = list ? (int)SendMessageA(list, LB_GETCOUNT, 0, 0) : 0;
                seen.names.clear();
                for (int i = 0; i < n; i++) {
                    char name[100] = "";
                    SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)name);
                    seen.names.push_back(name);
                }
                if (choice >= 0 && list)
                    SendMessageA(list, LB_SETCURSEL, (WPARAM)choice, 0);
                HWND button = morvatest::DialogAnswerer::FindButton(shown, choice >= 0 ? "OK" : "Cancel");
                morvatest::DialogAnswerer::Press(shown, button ? GetDlgCtrlID(button) : IDCANCEL);
            });
        });
    };
    {
        auto answerer = Answer(9);
        CHECK(w->ChooseBlockType(0, 4, run.frame) == 1);
    }
    CHECK(seen.caption == "Font styles");
    CHECK(seen.text == "Choose a style");
    CHECK(seen.names == std::vector<std::string>{"Normal text", "Teletype", "Small text", "Red", "Blue", "Green",
                                                 "Italic", "Bold", "Red italic", "Large heading", "Small heading"});
    CHECK(w->GetBlockType(1) == 5);
    CHECK(w->Range(1) == "0..4");
    {
        auto answerer = Answer(-1);
        CHECK(w->ChooseBlockType(5, 6, run.frame) == -1);
    }
    CHECK(w->GetBlockList()->Number() == 1);
}

TEST_CASE("a damaged block header fails the load with a box and leaves the window's blocks as they were")
{
    WindowRun run;
    std::string dir = morvatest::ScratchDir("enhanced_damaged_header");
    Window* source = new Window(run.frame);
    source->InsertText("first block, second block", 0);
    source->ApplyBlockType("Bold", 0, 5, TRUE);
    source->ApplyBlockType("Red", 13, 19, TRUE);
    REQUIRE(source->SaveFile((dir + "\\good.med").c_str()) == 1);
    std::string good = morvatest::ReadFile(dir + "\\good.med");
    // The name as a string of 9 bytes with its NUL, the version 1 and the count 2.
    std::string header = std::string("\x09" "ENHMEDIA", 9) + std::string("\0\x01\x02", 3);
    size_t at = good.find(header);
    REQUIRE(at != std::string::npos);
    size_t count = at + header.size() - 1;
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"a count too large for the file", good.substr(0, count) + FromHex("C0 7F FF FF F0") + good.substr(count + 1)},
        {"a record cut short", good.substr(0, count) + "\x03" + good.substr(count + 1)},
    };
    for (const Row& r : rows) {
        CAPTURE(r.what);
        REQUIRE(morvatest::WriteFile(dir + "\\bad.med", r.bytes));
        Window* w = new Window(run.frame);
        w->InsertText("mine", 0);
        int id = w->ApplyBlockType("Italic", 0, 4, TRUE);
        std::string marks = Marks(w->FindBlock(id));
        std::vector<SeenBox> boxes = Boxes([&] { CHECK(w->LoadFile((dir + "\\bad.med").c_str()) == 0); });
        // The stream tells what went wrong, then the load that it failed.
        REQUIRE(boxes.size() == 2);
        CHECK(boxes[1].text == "There was an error loading the file.");
        REQUIRE(w->GetBlockList()->Number() == 1);
        CHECK(Marks(w->FindBlock(id)) == marks);
        CHECK(Text(w->B()) == "mine");
        CHECK(w->Range(id) == "0..4");
        CHECK(ModelFault(w->B()) == "");
    }
    // The file as saved reads back.
    Window* w = new Window(run.frame);
    REQUIRE(w->LoadFile((dir + "\\good.med").c_str()) == 1);
    CHECK(w->Range(1) == "0..5");
    CHECK(w->Range(2) == "13..19");
}

TEST_CASE("a file cut short fails the load and leaves the text, its blocks and styles, the name and the modified flag")
{
    WindowRun run;
    std::string dir = morvatest::ScratchDir("enhanced_cut_file");
    Window* source = new Window(run.frame);
    source->InsertText("a longer text that the cut file holds only the start of", 0);
    source->ApplyBlockType("Bold", 2, 8, TRUE);
    REQUIRE(source->SaveFile((dir + "\\good.med").c_str()) == 1);
    std::string good = morvatest::ReadFile(dir + "\\good.med");
    size_t text = good.find(" text that");
    REQUIRE(text != std::string::npos);
    std::string own = dir + "\\own.med";
    // Cut inside the stream header, inside the text, and just before the footers end; the window's
    // edits saved to its own file first, or not.
    for (size_t cut : {(size_t)12, text + 10, good.size() - 2})
        for (bool saved : {true, false}) {
            CAPTURE(cut);
            CAPTURE(saved);
            REQUIRE(morvatest::WriteFile(dir + "\\cut.med", good.substr(0, cut)));
            Window* w = new Window(run.frame);
            w->InsertText("mine, edited", 0);
            int id = w->ApplyBlockType("Italic", 0, 4, TRUE);
            w->ApplyWeight(qzBOLD, 6, 12);
            REQUIRE(w->SaveFile(own.c_str()) == 1);
            if (!saved)
                w->InsertText("more ", 0);
            std::string before = Snips(w->B());
            std::string range = w->Range(id);
            std::vector<SeenBox> boxes = Boxes([&] { CHECK(w->LoadFile((dir + "\\cut.med").c_str()) == 0); });
            REQUIRE_FALSE(boxes.empty());
            CHECK(boxes.back().text == "There was an error loading the file.");
            CHECK(Snips(w->B()) == before);
            CHECK(w->Range(id) == range);
            CHECK(w->B().GetFilename() == own);
            CHECK(w->IsModified() == !saved);
            CHECK(ModelFault(w->B()) == "");
            // A save then writes the text kept, not what the cut file gave.
            REQUIRE(w->B().SaveFile() == 1);
            Window* back = new Window(run.frame);
            REQUIRE(back->LoadFile(own.c_str()) == 1);
            CHECK(Snips(back->B()) == before);
            CHECK(back->Range(id) == range);
        }
}

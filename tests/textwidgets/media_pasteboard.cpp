// The pasteboard's model and files: the stacking order (a later insertion on top, a file's first
// snip on top again after loading), removals, moves, resizes and style changes that one undo takes
// back, the selection walked with FindSelected, scroll steps in hundredths of the view, and the
// files: an empty pasteboard's bytes, a file that is not a media file changing nothing, a save
// that fails leaving the old file and the name alone.
#include "media_clipboard_run.h"
#include "media_pasteboard_fixture.h"

#include "support/test_paths.h"
#include "textwidgets/media/qzMediaFile.h"

#include <algorithm>

using namespace mediatest;

namespace {

// What one action gave. The result starts at -1, a value no test here expects, so a result that
// was never assigned cannot pass for 0 or 1.
struct Done {
    int result = -1;
    std::vector<std::string> boxes;
};

// Each box the action shows is answered with OK and listed as "caption: text".
template <class Action>
Done Run(Action action)
{
    Done d;
    // The loop's range is evaluated first, so the action runs to its end inside Boxes and has set
    // d.result before the first box is listed.
    for (const SeenBox& box : Boxes([&] { d.result = action(); }))
        d.boxes.push_back(box.caption + ": " + box.text);
    return d;
}

std::string Name(qzMediaBuffer& b)
{
    // A buffer without a name reads as "", since building a std::string from a null pointer is
    // undefined.
    const char* name = b.GetFilename();
    return name ? name : "";
}

// Refuses deletion while told to.
struct Guarded : qzMediaGraphicBuffer {
    // Starts out false, so a test can put its snip in place first and turn the refusal on
    // afterwards.
    bool refuse = false;
    Bool MayDeleteSnip(qzSnip*) override { return !refuse; }
    Bool MayMoveSnip(qzSnip*, float, float, Bool) override { return !refuse; }
};

// A pasteboard whose write breaks off after starting a special header.
struct FailingBoard : qzMediaGraphicBuffer {
    // The 0 reports the failure. The section begun here is not ended, so the writer is left in the
    // middle of one when the save has to clean up.
    int WriteHeaders(qzMediaWriter& writer) override
    {
        long at = 0;
        BeginSpecialSection(writer, "broken", &at);
        return 0;
    }
};

}  // namespace

TEST_CASE("a later InsertSnip lies on top; a file keeps its order with the first read on top")
{
    // Declared first, here and in the tests below, so that it is destroyed last, after the boards
    // and their snips.
    MediaRun run;
    std::string path = morvatest::ScratchDir("media_pasteboard_order") + "\\board.med";
    Board one;
    // Both at the centre of the 300 by 200 view.
    BoxSnip* first = new BoxSnip(40, 20);
    // InsertSnip without a place puts the snip's top-left corner at the centre, not its middle:
    // both snips start at (150, 100).
    BoxSnip* second = new BoxSnip(30, 10);
    one.b.InsertSnip(first);
    one.b.InsertSnip(second);
    one.Add(5, 7, 10, 10);
    CHECK(one.At(first)->x == 150);
    CHECK(one.At(first)->y == 100);
    // The second snip covers x 150 to 180 and y 100 to 110, the first 150 to 190 and 100 to 120.
    // (151, 101) lies in both, so the upper one answers; (185, 115) lies only in the first.
    CHECK(one.b.FindSnipAt(151, 101) == second);
    CHECK(one.b.FindSnipAt(185, 115) == first);
    std::vector<std::string> before = Layout(one.b);
    CHECK(before == std::vector<std::string>{"10x10 at 5,7", "30x10 at 150,100", "40x20 at 150,100"});

    REQUIRE(Run([&] { return one.b.SaveFile(path.c_str()); }).result == 1);
    Board two;
    Done loaded = Run([&] { return two.b.LoadFile(path.c_str()); });
    CHECK(loaded.result == 1);
    CHECK(loaded.boxes.empty());
    // The boxes come back through BoxSnipClass::Read, which needs the class in the registry;
    // constructing the first BoxSnip has put it there.
    CHECK(Layout(two.b) == before);
    // The loaded snips are new objects, so the one expected is named by its place in the stack:
    // second from the top, the 30x10 box that lies over the 40x20 one.
    CHECK(two.b.FindSnipAt(151, 101) == two.b.GetFirstSnip()->GetNext());
    // The moves that placed the snips are not left to undo.
    CHECK(two.b.CountUndoRecords() == 0);
    CHECK(Name(two.b) == path);
    CHECK_FALSE(two.b.IsModified());
}

TEST_CASE("an empty pasteboard saves as the prefix, the stream header and a body without snips; it loads back unmodified")
{
    MediaRun run;
    std::string path = morvatest::ScratchDir("media_pasteboard_empty") + "\\empty.med";
    qzMediaGraphicBuffer empty;
    REQUIRE(Run([&] { return empty.SaveFile(path.c_str()); }).result == 1);
    CHECK(Name(empty) == path);
    // No special headers, the style list, no class headers, no snips, no special footers.
    std::string body = Written([&](qzMediaWriter& w) {
        // The calls must keep the file's order, as the bytes are compared as a whole. The style
        // list is the saved buffer's own, so both sides describe the same styles.
        WriteStreamHeader(w);
        w.WriteFixed(0);
        empty.GetStyleList()->WriteRecord(w);
        w.WriteFixed(0);
        w.WriteCompact(0);
        w.WriteFixed(0);
        EndStreamWrite();
    });
    // The prefix is added by hand because the body holds only what the writer calls above
    // produced.
    CHECK(Hex(morvatest::ReadFile(path)) == Hex("QZME0102" + body));

    Board b;
    // The board starts with a snip and the modified mark, so the checks below show that loading
    // replaces the content and clears the mark.
    b.Add(1, 1, 10, 10);
    b.b.MarkModified(TRUE);
    Done loaded = Run([&] { return b.b.LoadFile(path.c_str()); });
    CHECK(loaded.result == 1);
    CHECK(loaded.boxes.empty());
    CHECK(b.b.GetFirstSnip() == nullptr);
    CHECK(b.b.CountSnips() == 0);
    CHECK_FALSE(b.b.IsModified());
    CHECK(b.b.GetStyleList()->FindByName("Standard"));
}

TEST_CASE("a file that is not a media file of a known version says so and leaves the pasteboard as it was")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_pasteboard_foreign");
    // The first three fail on the prefix: wrong text, too few bytes, none at all. The last begins
    // like a media file but carries 0103 where a saved file has 0102, and so gets a different
    // first message.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> boxes;
    } cases[] = {
        {"text", "plain text, not a board",
         {"Error: This is not a Tovren file.", "Error: There was an error loading the file."}},
        {"short", "QZ", {"Error: This is not a Tovren file.", "Error: There was an error loading the file."}},
        {"empty", "", {"Error: This is not a Tovren file.", "Error: There was an error loading the file."}},
        {"version", "QZME0103", {"Error: Unknown version number.", "Error: There was an error loading the file."}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        std::string path = dir + "\\" + c.name + ".med";
        REQUIRE(morvatest::WriteFile(path, c.bytes));
        Board b;
        b.Add(10, 20, 30, 40);
        b.b.SetFilePath("mine.med", FALSE);
        // Both passes use the same board, so the second also relies on the first failed load
        // having changed nothing. Running with the mark down and up shows that it is kept, not
        // merely set or cleared.
        for (Bool modified : {FALSE, TRUE}) {
            b.b.MarkModified(modified);
            Done d = Run([&] { return b.b.LoadFile(path.c_str()); });
            CHECK(d.result == 0);
            CHECK(d.boxes == c.boxes);
            CHECK(Layout(b.b) == std::vector<std::string>{"30x40 at 10,20"});
            // The next save goes to the pasteboard's own file, not over the unreadable one.
            CHECK(Name(b.b) == "mine.med");
            CHECK(b.b.IsModified() == modified);
            CHECK(morvatest::ReadFile(path) == c.bytes);
        }
    }
}

TEST_CASE("a media file that breaks off: what was read stays, marked modified, and the name stays the old one")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_pasteboard_broken");
    std::string whole = dir + "\\whole.med", broken = dir + "\\broken.med";
    Board one;
    one.Add(1, 2, 10, 10);
    one.Add(3, 4, 20, 20);
    REQUIRE(Run([&] { return one.b.SaveFile(whole.c_str()); }).result == 1);
    std::string bytes = morvatest::ReadFile(whole);
    // Without the last snip's data list and the footers.
    REQUIRE(morvatest::WriteFile(broken, bytes.substr(0, bytes.size() - 12)));

    Board two;
    two.b.SetFilePath("before.med", FALSE);
    Done d = Run([&] { return two.b.LoadFile(broken.c_str()); });
    CHECK(d.result == 0);
    REQUIRE_FALSE(d.boxes.empty());
    // Only the last box is fixed: the general message closes the list, whatever more specific ones
    // come before it.
    CHECK(d.boxes.back() == "Error: There was an error loading the file.");
    // The board was empty before the load, so any snip counted here came from the broken file.
    CHECK(two.b.CountSnips() >= 1);
    CHECK(Name(two.b) == "before.med");
    CHECK(two.b.IsModified());
}

TEST_CASE("a save that fails leaves the old file whole and the name as it was")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_pasteboard_save");
    SUBCASE("the target cannot be opened")
    {
        // Two ways to fail on opening: a path through a folder that does not exist, and a path
        // that is itself a directory.
        for (const std::string& target : {dir + "\\no such folder\\x.med", dir}) {
            CAPTURE(target);
            qzMediaGraphicBuffer b;
            b.SetFilePath("old.med", FALSE);
            Done d = Run([&] { return b.SaveFile(target.c_str()); });
            CHECK(d.result == 0);
            CHECK(d.boxes == std::vector<std::string>{"Error: Couldn't write the file."});
            CHECK(Name(b) == "old.med");
        }
    }
    // Each SUBCASE runs in a pass of its own through the test case, with a new MediaRun and
    // another call of ScratchDir.
    SUBCASE("the write fails half way")
    {
        std::string target = dir + "\\precious.med";
        REQUIRE(morvatest::WriteFile(target, "the only copy"));
        FailingBoard b;
        b.SetFilePath("old.med", FALSE);
        Done d = Run([&] { return b.SaveFile(target.c_str()); });
        CHECK(d.result == 0);
        CHECK(d.boxes == std::vector<std::string>{"Error: There was an error writing the file."});
        CHECK(morvatest::ReadFile(target) == "the only copy");
        CHECK(Name(b) == "old.med");
        // After the failure the board must still count as unsaved.
        CHECK(b.IsModified());
        // Nothing half written is left beside it.
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((dir + "\\*.*").c_str(), &found);
        int files = 0;
        // If the search fails, the count stays 0 and the check below fails too.
        if (h != INVALID_HANDLE_VALUE) {
            // FindFirstFileA has already delivered the first entry, so it is counted before the
            // next is asked for. The entries "." and ".." have the directory attribute and add 0;
            // a file adds 1.
            do
                files += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
            while (FindNextFileA(h, &found));
            FindClose(h);
        }
        CHECK(files == 1);
    }
}

TEST_CASE("removals come back in their places and order with one undo; FindSelected walks the selection once")
{
    MediaRun run;
    Board b;
    BoxSnip* a = b.Add(0, 0, 10, 10);
    BoxSnip* c = b.Add(20, 0, 10, 10);
    BoxSnip* d = b.Add(40, 0, 10, 10);
    BoxSnip* e = b.Add(60, 0, 10, 10);
    // Drops the records of the four insertions, so the undos below can reach only the removals.
    b.Settle();
    std::vector<std::string> before = Layout(b.b);
    // Selected in the order e, a, c while the stack runs e, d, c, a from the top: the expected e,
    // c, a shows that the walk follows the stack, not the order of selecting.
    b.b.AddToSelection(e);
    b.b.AddToSelection(a);
    b.b.AddToSelection(c);
    // Top first, each once: the walk ends.
    CHECK(b.Selected() == std::vector<qzSnip*>{e, c, a});

    b.b.DeleteSelected();
    CHECK(b.Stack() == std::vector<qzSnip*>{d});
    CHECK(b.b.FindSelected(nullptr) == nullptr);
    // A removed snip lives on without a host or owner while undo can still bring it back; the
    // checks after Undo compare pointers, so the very same objects must return.
    CHECK(a->GetHost() == nullptr);
    CHECK_FALSE(a->IsOwned());
    b.b.Undo();
    CHECK(Layout(b.b) == before);
    CHECK(b.Selected() == std::vector<qzSnip*>{e, c, a});
    b.b.Redo();
    CHECK(b.Stack() == std::vector<qzSnip*>{d});
    // Brings all four snips back, so that EraseAll starts from the full layout.
    b.b.Undo();

    b.b.EraseAll();
    CHECK(b.b.CountSnips() == 0);
    b.b.Undo();
    CHECK(Layout(b.b) == before);

    // A refused removal or move changes nothing and leaves nothing to undo.
    Guarded g;
    BoxSnip* kept = new BoxSnip(5, 5);
    g.InsertSnipOnTop(kept, 1, 1);
    // Without this the insertion's own record would be counted below, and a count of 0 could not
    // show that the refused calls left none.
    g.ClearUndoRings();
    g.refuse = true;
    g.DeleteSnip(kept);
    g.MoveSnipTo(kept, 50, 50);
    CHECK(g.GetFirstSnip() == kept);
    CHECK(g.FindLocation(kept)->x == 1);
    CHECK(g.CountUndoRecords() == 0);
}

TEST_CASE("insertion: an owned snip is refused, one without a class is warned about and put in; undo takes it out")
{
    MediaRun run;
    Board b;
    BoxSnip* owned = new BoxSnip(5, 5);
    // Set by hand to stand for a snip that already belongs to a buffer.
    owned->flags |= qzSNIP_OWNED;
    b.b.InsertSnip(owned);
    CHECK(b.b.CountSnips() == 0);
    // The board refused the snip and did not take it over, so the test must free it. The bare snip
    // below is accepted and is not deleted here.
    delete owned;

    qzSnip* bare = new qzSnip;
    // Run stores what the action returns, so the lambda gives back a 1 that is not checked; the
    // boxes are what counts.
    Done d = Run([&] {
        b.b.InsertSnip(bare);
        return 1;
    });
    CHECK(d.boxes ==
          std::vector<std::string>{"Warning: Inserting a snip without a class. Data will be lost if you try to save the file."});
    CHECK(b.b.GetFirstSnip() == bare);
    // An inserted snip ends up with the Standard style of the board's own list.
    CHECK(bare->style == b.b.GetStyleList()->FindByName("Standard"));
    b.b.Undo();
    CHECK(b.b.CountSnips() == 0);
    // Put back, it is warned about again.
    CHECK(Run([&] {
              b.b.Redo();
              return 1;
          }).boxes.size() == 1);
    CHECK(b.b.GetFirstSnip() == bare);
}

TEST_CASE("moves, resizes and style changes: each undone at once, with the selection shown again")
{
    MediaRun run;
    Board b;
    BoxSnip* s = b.Add(10, 10, 20, 20);
    b.Settle();
    b.b.MoveSnipTo(s, 40, 50);
    CHECK(Layout(b.b) == std::vector<std::string>{"20x20 at 40,50"});
    // BoxSnip::Resize accepts any size, tells its host and returns 1, and that 1 is what
    // ResizeSnip is expected to pass on.
    CHECK(b.b.ResizeSnip(s, 35, 5) == 1);
    CHECK(Layout(b.b) == std::vector<std::string>{"35x5 at 40,50"});
    // Newest first: this undo gives back the 20x20 size at (40, 50), and the next one the old
    // place (10, 10).
    b.b.Undo();
    CHECK(Layout(b.b) == std::vector<std::string>{"20x20 at 40,50"});
    b.b.Undo();
    CHECK(Layout(b.b) == std::vector<std::string>{"20x20 at 10,10"});

    qzStyle* standard = b.b.GetStyleList()->FindByName("Standard");
    REQUIRE(s->style == standard);
    b.b.SelectOnly(s);
    qzStyleAdjustment bold(qzStyleAdjustment::DeltaMakeBold);
    b.b.ApplyStyle(&bold);
    CHECK(s->style != standard);
    // Cleared before the undo, so the selection found afterwards can only have been restored by
    // it.
    b.b.DeselectAll();
    b.b.Undo();
    CHECK(s->style == standard);
    CHECK(b.Selected() == std::vector<qzSnip*>{s});
}

TEST_CASE("scroll steps are hundredths of the view's height; a view without height has one step")
{
    MediaRun run;
    // The count is the content's height over a hundredth of the view's, rounded up. With a view of
    // 200 a step is 2: a bottom of 95 gives 100 / 2 = 50, 94.5 gives 49.75 and so 50, 96 gives
    // 50.5 and so 51. With a view of 50 a step is 0.5, and 50 / 0.5 = 100.
    const struct {
        int view;
        float bottom;
        int steps;
    } cases[] = {
        // The content's height is the lowest bottom plus 5.
        {200, 95, 50},    {200, 94.5f, 50}, {200, 96, 51},
        // Taller than the view: more steps than a hundred, never none.
        {200, 395, 200}, {200, 400, 203}, {50, 45, 100},
        {0, 95, 1},
    };
    for (const auto& c : cases) {
        CAPTURE(c.view);
        CAPTURE(c.bottom);
        Board b(300, c.view);
        // The box is 10 high, so placing it 10 above the wanted bottom makes its lower edge land
        // exactly there.
        b.Add(0, c.bottom - 10, 10, 10);
        CHECK(b.b.CountScrollSteps() == c.steps);
    }
    Board empty(300, 200);
    CHECK(empty.b.CountScrollSteps() == 1);
    // The two conversions run in opposite directions with a step of 2: step 50 lies at y 100, and
    // y 150 belongs to step 75.
    CHECK(empty.b.ScrollStepY(50) == 100);
    CHECK(empty.b.ScrollStepAtY(150) == 75);
    Board flat(300, 0);
    // A hundredth of no height is 0, which cannot be divided by, so both conversions answer 0.
    CHECK(flat.b.ScrollStepAtY(150) == 0);
    CHECK(flat.b.ScrollStepY(3) == 0);
}

TEST_CASE("copy, cut and paste: the pasted snips are the selection, centred on the view; cutting a line cuts the selection")
{
    ClipboardRun run;
    Board b;
    BoxSnip* a = b.Add(0, 0, 10, 10);
    BoxSnip* c = b.Add(30, 20, 10, 10);
    b.Settle();
    b.b.SelectOnly(a);
    b.b.AddToSelection(c);
    b.b.Copy(FALSE, 0);
    b.b.Paste(0);
    // The two originals stay and two copies join them. The test stops here if not, since the
    // bounds below are taken over the pasted pair.
    REQUIRE(b.b.CountSnips() == 4);
    std::vector<qzSnip*> pasted = b.Selected();
    REQUIRE(pasted.size() == 2);
    // The group from (0, 0) to (40, 30) now has its middle at the view's, (150, 100).
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (qzSnip* s : pasted) {
        qzSnipPlacement* at = b.At(s);
        left = std::min(left, at->x);
        top = std::min(top, at->y);
        right = std::max(right, at->right);
        bottom = std::max(bottom, at->bottom);
    }
    // The group is 40 by 30, so it starts half of that before the middle: 150 - 20 = 130 and 100 -
    // 15 = 85. It ends at 170 and 115, which shows that the gap between the snips was kept.
    CHECK(left == 130);
    CHECK(top == 85);
    CHECK(right == 170);
    CHECK(bottom == 115);
    // One undo takes the whole paste back.
    b.b.Undo();
    CHECK(b.b.CountSnips() == 2);

    b.b.SelectOnly(c);
    // Only c is selected, so a stays although it is on the same board.
    b.b.CutLine(0);
    CHECK(b.Stack() == std::vector<qzSnip*>{a});
    // Not appended to what the clipboard held before.
    CHECK(qzMediaClipboardSnips->Number() == 1);
    // The snip left on the board and the one pasted back make two.
    b.b.Paste(0);
    CHECK(b.b.CountSnips() == 2);
}

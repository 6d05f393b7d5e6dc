// The pasteboard's modified flag: every change to its content (insertion, removal, move, resize,
// style, cut and paste, and the undo and redo of them) marks a freshly saved or loaded pasteboard
// modified through MarkModified, the selection and redraws do not, and undoing back to the saved
// state clears the flag again while undoing past a save leaves it set, step for step as in a text
// buffer.
#include "media_clipboard_run.h"
#include "media_pasteboard_fixture.h"

#include "support/test_paths.h"
#include "textwidgets/media/qzMediaTextBuffer.h"

#include <functional>

using namespace mediatest;

namespace {

// Logs what it is told through MarkModified, a digit a call.
struct Watched : qzMediaGraphicBuffer {
    std::string marks;
    void MarkModified(Bool flag) override
    {
        marks += flag ? '1' : '0';
        qzMediaGraphicBuffer::MarkModified(flag);
    }
};

using WatchedBoard = BoardOf<Watched>;

// The stack with each snip's style, so that a restyle shows.
std::vector<std::string> Content(qzMediaGraphicBuffer& b)
{
    std::vector<std::string> out = Layout(b);
    int i = 0;
    for (qzSnip* s = b.GetFirstSnip(); s; s = s->GetNext())
        out[(size_t)i++] += s->style && s->style->Name() ? std::string(" ") + s->style->Name() : " unnamed";
    return out;
}

// Saved (or saved and loaded back into a second pasteboard): two snips, a at (10, 10) and c at
// (60, 10), both 20 by 20, c on top, a selected; nothing marked since.
struct Fresh {
    WatchedBoard made;
    WatchedBoard loaded;
    WatchedBoard* board;
    qzSnip* a;
    qzSnip* c;

    Fresh(const std::string& path, bool load)
    {
        made.Add(10, 10, 20, 20);
        made.Add(60, 10, 20, 20);
        int saved = 0;
        CHECK(Boxes([&] { saved = made.b.SaveFile(path.c_str()); }).empty());
        REQUIRE(saved == 1);
        board = &made;
        if (load) {
            int read = 0;
            CHECK(Boxes([&] { read = loaded.b.LoadFile(path.c_str()); }).empty());
            REQUIRE(read == 1);
            board = &loaded;
        }
        c = board->b.GetFirstSnip();
        a = c->GetNext();
        board->b.SelectOnly(a);
        board->b.marks.clear();
        REQUIRE_FALSE(board->b.IsModified());
    }
};

}  // namespace

TEST_CASE("each edit marks a freshly saved or loaded pasteboard modified; undo takes it back to unmodified")
{
    ClipboardRun run;
    std::string path = morvatest::ScratchDir("media_pasteboard_modified") + "\\edits.med";
    qzStyleAdjustment bold(qzStyleAdjustment::DeltaMakeBold);
    const struct {
        const char* name;
        std::function<void(WatchedBoard&, qzSnip* a, qzSnip* c)> edit;
    } cases[] = {
        {"InsertSnip", [](WatchedBoard& w, qzSnip*, qzSnip*) { w.b.InsertSnip(new BoxSnip(5, 5)); }},
        {"InsertSnipAt under c", [](WatchedBoard& w, qzSnip*, qzSnip* c) { w.b.InsertSnipAt(new BoxSnip(5, 5), c, 1, 1); }},
        {"the Delete key", [](WatchedBoard& w, qzSnip*, qzSnip*) { w.Key(QZK_DELETE); }},
        {"DeleteSnip", [](WatchedBoard& w, qzSnip*, qzSnip* c) { w.b.DeleteSnip(c); }},
        {"EraseAll", [](WatchedBoard& w, qzSnip*, qzSnip*) { w.b.EraseAll(); }},
        {"MoveSnipTo", [](WatchedBoard& w, qzSnip*, qzSnip* c) { w.b.MoveSnipTo(c, 100, 100); }},
        {"an arrow key", [](WatchedBoard& w, qzSnip*, qzSnip*) { w.Key(QZK_RIGHT); }},
        {"a drag",
         [](WatchedBoard& w, qzSnip*, qzSnip*) {
             w.Press(15, 15);
             w.DragTo(45, 18);
             w.Release(45, 18);
         }},
        {"ResizeSnip", [](WatchedBoard& w, qzSnip* a, qzSnip*) { CHECK(w.b.ResizeSnip(a, 35, 5) == 1); }},
        {"a drag of the right handle",
         [](WatchedBoard& w, qzSnip*, qzSnip*) {
             w.Press(30, 20);
             w.DragTo(50, 20);
             w.Release(50, 20);
         }},
        {"a drag of the left handle",
         [](WatchedBoard& w, qzSnip*, qzSnip*) {
             w.Press(10, 20);
             w.DragTo(0, 20);
             w.Release(0, 20);
         }},
        {"ApplyStyle", [&](WatchedBoard& w, qzSnip*, qzSnip*) { w.b.ApplyStyle(&bold); }},
        {"ChangeSnipStyleDelta", [&](WatchedBoard& w, qzSnip*, qzSnip* c) { w.b.ChangeSnipStyleDelta(&bold, c); }},
        {"Cut", [](WatchedBoard& w, qzSnip*, qzSnip*) { w.b.Cut(FALSE, 0); }},
        {"Paste",
         [](WatchedBoard& w, qzSnip*, qzSnip*) {
             w.b.Copy(FALSE, 0);
             w.b.Paste(0);
         }},
    };
    for (bool load : {false, true}) {
        for (const auto& c : cases) {
            CAPTURE(load);
            std::string name = c.name;
            CAPTURE(name);
            Fresh fresh(path, load);
            Watched& b = fresh.board->b;
            std::vector<std::string> saved = Content(b);
            c.edit(*fresh.board, fresh.a, fresh.c);
            std::vector<std::string> edited = Content(b);
            REQUIRE(edited != saved);
            CHECK(b.IsModified());
            // Told once, as a text buffer tells it.
            CHECK(b.marks == "1");
            b.Undo();
            CHECK(Content(b) == saved);
            CHECK_FALSE(b.IsModified());
            b.Redo();
            CHECK(Content(b) == edited);
            CHECK(b.IsModified());
            CHECK(b.marks == "101");
        }
    }
}

TEST_CASE("the selection, clicks without motion, copying and redraws leave a saved pasteboard unmodified")
{
    ClipboardRun run;
    std::string path = morvatest::ScratchDir("media_pasteboard_unmodified") + "\\still.med";
    Fresh fresh(path, false);
    WatchedBoard& w = *fresh.board;
    qzSnip* a = fresh.a;
    qzSnip* c = fresh.c;
    std::vector<std::string> saved = Content(w.b);
    const struct {
        const char* name;
        std::function<void()> action;
    } cases[] = {
        {"SelectOnly", [&] { w.b.SelectOnly(c); }},
        {"AddToSelection", [&] { w.b.AddToSelection(a); }},
        {"DeselectAll", [&] { w.b.DeselectAll(); }},
        {"AddToSelectionInRect", [&] { w.b.AddToSelectionInRect(0, 0, 100, 40); }},
        {"a click on an unselected snip",
         [&] {
             w.b.DeselectAll();
             w.Press(15, 15);
             w.Release(15, 15);
         }},
        {"a click on a selected snip", [&] {
             w.Press(15, 15);
             w.Release(15, 15);
         }},
        {"a click on a handle", [&] {
             w.Press(10, 10);
             w.Release(10, 10);
         }},
        {"a Shift-click", [&] {
             w.Press(65, 15, TRUE);
             w.Release(65, 15);
         }},
        {"a rubber band", [&] {
             w.Press(5, 100);
             w.DragTo(200, 0);
             w.Release(200, 0);
         }},
        {"the focus", [&] {
             w.b.SetFocused(FALSE);
             w.b.SetFocused(TRUE);
         }},
        {"Copy", [&] { w.b.Copy(FALSE, 0); }},
        {"redraws", [&] {
             w.b.UpdateAll();
             w.b.PaintArea(0, 0, 300, 200, TRUE);
         }},
        {"a style that every snip has already", [&] { w.b.ChangeStyle(nullptr, nullptr, nullptr); }},
        {"a move by nothing", [&] { w.b.MoveSelectedBy(0, 0); }},
        {"keys with nothing selected", [&] {
             w.b.DeselectAll();
             w.Key(QZK_RIGHT);
             w.Key(QZK_DELETE);
             w.Key(QZK_BACK);
         }},
    };
    for (const auto& one : cases) {
        std::string name = one.name;
        CAPTURE(name);
        one.action();
        CHECK_FALSE(w.b.IsModified());
        CHECK(w.b.marks.empty());
        CHECK(Content(w.b) == saved);
    }
    // What these left to undo does not keep an edit after them from being undone to unmodified.
    w.b.MoveSnipTo(a, 0, 0);
    CHECK(w.b.IsModified());
    w.b.Undo();
    CHECK_FALSE(w.b.IsModified());
}

TEST_CASE("undo and redo around the saved state set the flag as they do in a text buffer")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_pasteboard_modified_like_text");
    std::string boardPath = dir + "\\board.med", textPath = dir + "\\text.med";
    // Both as if just loaded.
    Board board;
    qzSnip* s = board.Add(10, 10, 20, 20);
    board.Settle();
    board.b.MarkModified(FALSE);
    qzMediaTextBuffer text;
    const char* steps[] = {"edit", "save", "edit", "undo", "undo", "undo", "redo",
                           "redo", "undo", "save", "redo", "undo", "undo", "redo"};
    // A digit a step: 1 modified.
    std::string boardFlags, textFlags;
    for (const char* step : steps) {
        std::string what = step;
        if (what == "save") {
            CHECK(Boxes([&] { board.b.SaveFile(boardPath.c_str()); }).empty());
            CHECK(Boxes([&] { text.SaveFile(textPath.c_str()); }).empty());
        } else if (what == "edit") {
            board.b.MoveSnipBy(s, 10, 0);
            text.InsertText("x");
        } else if (what == "undo") {
            board.b.Undo();
            text.Undo();
        } else {
            board.b.Redo();
            text.Redo();
        }
        boardFlags += board.b.IsModified() ? '1' : '0';
        textFlags += text.IsModified() ? '1' : '0';
    }
    CHECK(boardFlags == textFlags);
    // Clear exactly when the content is the one last saved: undoing past a save leaves the
    // pasteboard modified, and redoing back to the saved content clears the flag.
    CHECK(boardFlags == "10101101001010");
}

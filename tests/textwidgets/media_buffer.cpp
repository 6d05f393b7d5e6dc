// The media buffer base: keys and clicks through the keymap to the default handling, the buffer
// functions by name, the host and the caret, style lists, the snip host, and the undo and redo
// rings with their limits, chains and recording lists.
#include "media_test_buffer.h"

#include "textwidgets/media/qzKeymap.h"

using namespace mediatest;

namespace {

long now = 5000;

void Key(qzMediaBuffer& b, long code, bool control = false)
{
    qzKeyEvent event(qzEVENT_TYPE_CHAR);
    event.keyCode = code;
    event.controlDown = control;
    event.timeStamp = now += 10;
    b.OnKey(&event);
}

void Click(qzMediaBuffer& b, int type)
{
    qzMouseEvent event(type);
    event.x = 3;
    event.y = 4;
    event.timeStamp = now += 700;
    b.OnMouse(&event);
}

int probes = 0;
int Probe(qzMediaBuffer*, qzKeyEvent*, void*)
{
    probes++;
    return 1;
}

}  // namespace

TEST_CASE("keys and clicks the keymap does not take reach the default handling and break off a sequence")
{
    MediaRun run;
    TestBuffer b;
    b.GetKeymap()->RegisterKeyFunction("probe", Probe, nullptr);
    b.GetKeymap()->BindKeyString("c:x;c:f", "probe");
    probes = 0;

    Key(b, 'x', true);
    Key(b, 'f', true);
    CHECK(probes == 1);
    CHECK(b.keyDefaults == 0);

    // A key without a binding in the middle of the sequence.
    Key(b, 'x', true);
    Key(b, 'q');
    CHECK(b.keyDefaults == 1);
    Key(b, 'f', true);
    CHECK(probes == 1);
    CHECK(b.keyDefaults == 2);

    // A release the keymap has nothing for: the keymap itself keeps the sequence, the buffer
    // breaks it off.
    Key(b, 'x', true);
    Click(b, qzEVENT_TYPE_LEFT_UP);
    CHECK(b.mouseDefaults == 1);
    Key(b, 'f', true);
    CHECK(probes == 1);
    CHECK(b.keyDefaults == 3);

    // A bound click runs its function and stays away from the default.
    b.GetKeymap()->BindKeyString("leftbutton", "probe");
    b.GetKeymap()->RegisterMouseFunction("probe", [](qzMediaBuffer*, qzMouseEvent*, void*) { return ++probes, 1; },
                                         nullptr);
    Click(b, qzEVENT_TYPE_LEFT_DOWN);
    CHECK(probes == 2);
    CHECK(b.mouseDefaults == 1);
}

TEST_CASE("the buffer functions of every keymap, by name")
{
    MediaRun run;
    TestBuffer b;
    struct Row {
        const char* name;
        const char* call;
    } rows[] = {
        {"copy-clipboard", "Copy 0 77"},      {"copy-append-clipboard", "Copy 1 77"},
        {"cut-clipboard", "Cut 0 77"},        {"cut-append-clipboard", "Cut 1 77"},
        {"paste-clipboard", "Paste 77"},      {"delete-selection", "Clear"},
        {"clear-selection", "Clear"},         {"delete-to-end-of-line", "CutLine 77"},
    };
    qzKeyEvent event(qzEVENT_TYPE_CHAR);
    event.timeStamp = 77;
    for (const Row& r : rows) {
        std::string name = r.name;
        CAPTURE(name);
        b.calls.clear();
        CHECK(b.GetKeymap()->RunKeyFunction(r.name, &b, &event) == 1);
        CHECK(b.calls == std::vector<std::string>{r.call});
    }
    // "undo" and "redo" take back through the rings.
    b.Insert(NewText("a"), 0);
    CHECK(b.GetKeymap()->RunKeyFunction("undo", &b, &event) == 1);
    CHECK(b.Count() == 0);
    CHECK(b.GetKeymap()->RunKeyFunction("redo", &b, &event) == 1);
    CHECK(b.Text() == "a");

    // A keymap given later is shared by use: the last user deletes it.
    qzKeymap* shared = new qzKeymap;
    qzMediaBuffer::AddBufferFunctions(shared);
    {
        TestBuffer other;
        b.SetKeymap(shared);
        other.SetKeymap(shared);
        b.calls.clear();
        CHECK(shared->RunKeyFunction("clear-selection", &b, &event) == 1);
        CHECK(b.calls == std::vector<std::string>{"Clear"});
    }
    CHECK(shared->IsInUse());
}

TEST_CASE("the host: told first, the caret lost with it, coordinates through its origin")
{
    MediaRun run;
    TestBuffer b;
    TestHost host;
    host.originX = 10;
    host.originY = -5;

    b.SetHost(&host);
    CHECK(b.calls == std::vector<std::string>{"OnHostChange host"});
    b.SetFocused(TRUE);
    CHECK(b.OwnsCaret());
    float x = 1, y = 2;
    b.LocalToGlobal(&x, &y);
    CHECK(x == 11);
    CHECK(y == -3);
    b.GlobalToLocal(&x, &y);
    CHECK(x == 1);
    CHECK(y == 2);
    float w, h;
    b.GetVisibleSize(&w, &h);
    CHECK(w == 300);

    b.calls.clear();
    b.SetHost(nullptr);
    CHECK(b.calls == std::vector<std::string>{"OnHostChange none from host"});
    CHECK_FALSE(b.OwnsCaret());
    b.GetVisibleSize(&w, &h);
    CHECK(w == 0);
    CHECK(h == 0);
    CHECK(b.GetDrawingContext() == nullptr);
}

namespace {
struct FocusSnip : qzSnip {
    std::vector<int> focus;
    FocusSnip() { flags = qzSNIP_HANDLES_EVENTS; }
    void SetFocused(Bool flag) override { focus.push_back(flag); }
};
}  // namespace

TEST_CASE("the caret: owned by the buffer or given to a snip that takes events")
{
    MediaRun run;
    TestBuffer b;
    TestHost host;
    b.SetHost(&host);
    FocusSnip* one = new FocusSnip;
    FocusSnip* two = new FocusSnip;
    qzTextSnip* plain = NewText("x");
    b.Append(one);
    b.Append(two);
    b.Append(plain);
    FocusSnip outside;

    // Without the caret: the snip is noted and the host asked to take the focus.
    CHECK(b.GiveCaretToSnip(one) == 0);
    CHECK(b.GetCaretSnip() == one);
    CHECK(host.focusTaken == 1);
    CHECK(one->focus.empty());

    // The caret owned while a snip has it: the change does not count, the snip hears of it.
    CHECK_FALSE(b.SetCaretOwned(TRUE));
    CHECK(b.OwnsCaret());
    CHECK(one->focus == std::vector<int>{1});
    CHECK(b.GiveCaretToSnip(one) == 0);

    CHECK(b.GiveCaretToSnip(two) == 0);
    CHECK(one->focus == std::vector<int>{1, 0});
    CHECK(two->focus == std::vector<int>{1});

    // Refused: a snip of no buffer; taken away by one that takes no events.
    CHECK(b.GiveCaretToSnip(&outside) == 0);
    CHECK(b.GetCaretSnip() == two);
    CHECK(b.GiveCaretToSnip(plain) == 1);
    CHECK(b.GetCaretSnip() == nullptr);
    CHECK(two->focus == std::vector<int>{1, 0});

    // From the buffer to a snip: answers 1 when no snip had it.
    CHECK(b.GiveCaretToSnip(one) == 1);

    // With no caret snip a change counts, and losing the caret breaks off a key sequence.
    b.GiveCaretToSnip(nullptr);
    b.GetKeymap()->BindKeyString("c:x;c:f", "undo");
    Key(b, 'x', true);
    CHECK(b.SetCaretOwned(FALSE));
    CHECK_FALSE(b.SetCaretOwned(FALSE));
    Key(b, 'f', true);
    CHECK(b.keyDefaults == 1);
}

TEST_CASE("style lists: \"Standard\" from the start, shared by use, watched for changes")
{
    MediaRun run;
    TestBuffer a;
    qzStyleList* list = a.GetStyleList();
    REQUIRE(list->FindByName("Standard"));
    CHECK(list->UseCount() == 1);
    {
        TestBuffer b;
        qzStyleList* own = b.GetStyleList();
        own->AddNamed("Mine", own->RootStyle());
        b.MoveToStyleList(list);
        CHECK(b.GetStyleList() == list);
        CHECK(list->UseCount() == 2);
        // A list without "Standard" gets one.
        qzStyleList* bare = new qzStyleList;
        b.MoveToStyleList(bare);
        CHECK(bare->FindByName("Standard"));
        CHECK(list->UseCount() == 1);
    }
    CHECK(list->UseCount() == 1);
}

TEST_CASE("a snip in a buffer reaches it through the buffer's snip host")
{
    MediaRun run;
    TestBuffer b;
    TestHost host;
    b.SetHost(&host);
    qzTextSnip* snip = NewText("ab");
    b.Append(snip);
    REQUIRE(snip->GetHost() == b.GetSnipHost());
    CHECK(snip->IsOwned());
    CHECK(snip->GetHost()->GetBuffer() == &b);
    snip->GetHost()->SetPointer(nullptr);
    CHECK(host.pointerCalls == 1);

    // An owned snip keeps its host; releasing asks the buffer to let go.
    TestBuffer other;
    snip->SetHost(other.GetSnipHost());
    CHECK(snip->GetHost() == b.GetSnipHost());
    CHECK(snip->Release() == 1);
    CHECK(b.calls.back() == "RemoveSnip");
    CHECK_FALSE(snip->IsOwned());
    CHECK(snip->GetHost() == nullptr);
    CHECK(b.Count() == 0);
    delete snip;
}

// ---- Undo ----

TEST_CASE("undo: the ring keeps the newest n - 1 changes")
{
    MediaRun run;
    TestBuffer b;
    for (int i = 0; i < 600; i++)
        b.Insert(NewText(std::to_string(i % 10).c_str()), i);
    CHECK(b.CountUndoRecords() == 499);
    for (int i = 0; i < 600; i++)
        b.Undo();
    CHECK(b.Count() == 101);
    CHECK(TextOf(b.SnipAt(100)) == "0");
    CHECK(b.CountUndoRecords() == 0);
    CHECK(b.CountRedoRecords() == 499);
    // Undo on an empty ring does nothing.
    b.Undo();
    CHECK(b.Count() == 101);
}

TEST_CASE("undo and redo: a new change clears redo, a change made by redo does not")
{
    MediaRun run;
    TestBuffer b;
    b.Insert(NewText("a"), 0);
    b.Insert(NewText("b"), 1);
    b.Insert(NewText("c"), 2);
    b.Undo();
    b.Undo();
    CHECK(b.Text() == "a");
    CHECK(b.CountRedoRecords() == 2);
    b.Redo();
    CHECK(b.Text() == "ab");
    CHECK(b.CountRedoRecords() == 1);
    b.Redo();
    CHECK(b.Text() == "abc");
    b.Undo();
    CHECK(b.CountRedoRecords() == 1);
    b.Insert(NewText("d"), 2);
    CHECK(b.CountRedoRecords() == 0);
    b.Redo();
    CHECK(b.Text() == "abd");
    // The first change of the unmodified buffer took the unmodify record with it.
    while (b.CountUndoRecords())
        b.Undo();
    CHECK(b.Count() == 0);
    CHECK_FALSE(b.IsModified());
}

TEST_CASE("undo: a chain of continued records goes back as one, and comes back as one")
{
    MediaRun run;
    TestBuffer b;
    b.Insert(NewText("a"), 0);
    b.BeginBatch(TRUE);
    b.Insert(NewText("b"), 1);
    b.Insert(NewText("c"), 2);
    b.Delete(0, 1);
    b.EndBatch();
    CHECK(b.Text() == "bc");
    b.Undo();
    CHECK(b.Text() == "a");
    b.Redo();
    CHECK(b.Text() == "bc");
    b.Undo();
    CHECK(b.Text() == "a");
    // A batch begun as not undoable records nothing.
    b.BeginBatch(FALSE);
    b.Insert(NewText("z"), 1);
    b.EndBatch();
    CHECK(b.CountUndoRecords() == 2);
}

TEST_CASE("undo limits: 0 keeps nothing; a smaller limit keeps the newest records")
{
    MediaRun run;
    TestBuffer b;
    for (int i = 0; i < 10; i++)
        b.Insert(NewText(std::to_string(i).c_str()), i);
    b.SetUndoLimit(4);
    CHECK(b.GetUndoLimit() == 4);
    CHECK(b.CountUndoRecords() == 3);
    // Each undo takes back the latest change still in the content.
    b.Undo();
    CHECK(b.Text() == "012345678");
    b.Undo();
    b.Undo();
    CHECK(b.Text() == "0123456");
    b.Undo();
    CHECK(b.Text() == "0123456");
    CHECK(b.CountRedoRecords() == 3);
    // Growing keeps what is there.
    b.SetUndoLimit(50);
    CHECK(b.CountRedoRecords() == 3);
    b.Redo();
    CHECK(b.Text() == "01234567");

    b.SetUndoLimit(0);
    CHECK(b.CountUndoRecords() == 0);
    CHECK(b.CountRedoRecords() == 0);
    b.Insert(NewText("x"), 0);
    CHECK(b.CountUndoRecords() == 0);
    b.Undo();
    CHECK(TextOf(b.first) == "x");
}

TEST_CASE("a deleted range undone and redone deletes its snips once")
{
    MediaRun run;
    CountedSnip::deleted = 0;
    {
        TestBuffer b;
        for (int i = 0; i < 4; i++)
            b.Append(new CountedSnip(std::to_string(i).c_str()));
        b.Delete(1, 2);
        CHECK(b.Text() == "03");
        b.Undo();
        CHECK(b.Text() == "0123");
        CHECK(CountedSnip::deleted == 0);
        b.Redo();
        CHECK(b.Text() == "03");
        b.Undo();
        b.Redo();
        CHECK(CountedSnip::deleted == 0);
    }
    // Two still in the buffer, two held by the newest delete record.
    CHECK(CountedSnip::deleted == 4);
}

TEST_CASE("recording: records go to a private list, taken back last to first")
{
    MediaRun run;
    TestBuffer b;
    std::vector<int> log;
    b.Insert(NewText("a"), 0);
    b.StartRecording();
    b.PushUndoRecord(new LoggedRecord(&log, 1, 0));
    b.PushUndoRecord(new LoggedRecord(&log, 2, 1));
    b.PushUndoRecord(new LoggedRecord(&log, 3, 1));
    b.PushUndoRecord(new LoggedRecord(&log, 4, 0));
    b.PushUndoRecord(new LoggedRecord(&log, 5, 1));
    qzUndoList* list = b.StopRecording();
    REQUIRE(list);
    CHECK(list->Number() == 5);
    CHECK(b.CountUndoRecords() == 2);

    // The newest first; a record that does not continue ends the run.
    b.TakeBackList(list);
    CHECK(log == std::vector<int>{5, 4});
    CHECK(list->Number() == 3);
    b.TakeBackList(list);
    CHECK(log == std::vector<int>{5, 4, 3, 2, 1});
    CHECK(list->Number() == 0);
    delete list;
    CHECK(b.StopRecording() == nullptr);
    // The rings were left alone.
    b.Undo();
    CHECK(b.Count() == 0);
}

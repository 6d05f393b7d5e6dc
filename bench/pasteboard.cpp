// The pasteboard's selection, an arrow key and its undo over 2,000 snips against 1,000: every
// step finds each snip's placement by the snip, which the location table's index answers at once,
// so twice the snips cost about twice the time.
#include "bench/bench.h"
#include "bench/bench_media_host.h"

#include "foundation/qzEvent.h"
#include "textwidgets/media/qzMediaGraphicBuffer.h"
#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzSnip.h"
#include "windows/qzApp.h"
#include "windows/qzKeyCodes.h"

#include <memory>

namespace {

struct BenchApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// A pasteboard of n small text snips in rows, shown in a memory host, nothing selected and no
// history.
struct Filled {
    morvabench::MemoryHost host;
    qzMediaGraphicBuffer board;
    explicit Filled(int n)
    {
        board.SetHost(&host);
        board.SetFocused(TRUE);
        // Room for every move the key makes: one undo takes them all back.
        board.SetUndoLimit(n + 2);
        for (int i = 0; i < n; i++) {
            qzTextSnip* s = new qzTextSnip(0);
            s->InsertText("x", 1, 0);
            board.InsertSnipOnTop(s, (float)(i % 40) * 10, (float)(i / 40) * 12);
        }
        board.ClearUndoRings();
    }
    ~Filled() { board.SetHost(nullptr); }

    void SelectAll()
    {
        for (qzSnip* s = board.GetFirstSnip(); s; s = s->GetNext())
            board.AddToSelection(s);
    }
    void ArrowKey()
    {
        qzKeyEvent e(qzEVENT_TYPE_CHAR);
        e.keyCode = QZK_RIGHT;
        board.OnKey(&e);
    }
};

struct Times {
    double select, key, undo;
};

Times Measure(int n)
{
    std::unique_ptr<Filled> f;
    Times t;
    // Twenty times over, to be long enough to time.
    t.select = morvabench::Seconds(
        [&] { f.reset(new Filled(n)); },
        [&] {
            for (int round = 0; round < 20; round++) {
                f->board.DeselectAll();
                f->SelectAll();
            }
        },
        [&] { f.reset(); }, 15);
    t.key = morvabench::Seconds(
        [&] {
            f.reset(new Filled(n));
            f->SelectAll();
        },
        [&] { f->ArrowKey(); }, [&] { f.reset(); }, 15);
    t.undo = morvabench::Seconds(
        [&] {
            f.reset(new Filled(n));
            f->SelectAll();
            f->ArrowKey();
        },
        [&] { f->board.Undo(); }, [&] { f.reset(); }, 15);
    return t;
}

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    qzInitializeMediaLibrary();

    {
        Filled f(1000);
        f.SelectAll();
        int selected = 0;
        for (qzSnip* s = f.board.FindSelected(nullptr); s; s = f.board.FindSelected(s))
            selected++;
        f.ArrowKey();
        int records = f.board.CountUndoRecords();
        f.board.Undo();
        std::printf("check: %d snips, %d selected, %d records, %d left after undo\n", f.board.CountSnips(), selected,
                    records, f.board.CountUndoRecords());
    }
    Times small = Measure(1000), large = Measure(2000);
    morvabench::Ratio("select all (20 times) of 2,000 snips / of 1,000", large.select, small.select);
    morvabench::Ratio("arrow key over 2,000 selected snips / 1,000", large.key, small.key);
    morvabench::Ratio("undo of that key over 2,000 snips / 1,000", large.undo, small.undo);
    morvabench::Ratio("select all, arrow key and undo, 2,000 snips / 1,000", large.select + large.key + large.undo,
                      small.select + small.key + small.undo);

    qzCleanUpMediaLibrary();
    qzEntryCleanUp();
    return 0;
}

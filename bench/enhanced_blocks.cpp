// The enhanced text window with 1,000 blocks over 50,000 snips, against the same text (the same
// snips and styles) without blocks: saving (which drops redundant blocks, finding both marks of
// every block), a Shift-click that selects a block, and walking the blocks in text order. Saving
// and the walk in text order should stay near the plain case (ratios near 1), not grow with the
// block count; for scale, the save also prints what finding each mark by its own walk over the
// snips would cost. A Shift-click walks the text once (back to the block's start, and from the
// start to the block's marks) where the plain text knows at once that there is no block: its
// ratio grows with the text, not with the blocks.
#include "bench/bench.h"

#include "foundation/qzEvent.h"
#include "graphics/qzGDIObject.h"
#include "textwidgets/enhanced/qzEnhTextWindow.h"
#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzSnip.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"

#include <cstdio>
#include <string>

namespace {

struct BenchApp : qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

int Quiet(const char* text, const char*, long)
{
    std::printf("message: %s\n", text);
    return 0;
}

const int kLines = 4546;
const int kWords = 10;
const int kBlocks = 1000;

// Lines of ten words with every other word bold: 11 snips a line. With blocks, every
// (kLines / kBlocks)-th line has its third word made a block ("Red"); without, the same type is
// applied and no block made, so both windows hold the same snips.
qzEnhTextWindow* Build(qzFrame* frame, Bool blocks)
{
    qzEnhTextWindow* w = new qzEnhTextWindow(frame, 0, 0, 600, 400);
    std::string text;
    for (int line = 0; line < kLines; line++) {
        for (int word = 0; word < kWords; word++)
            text += std::string(word ? " " : "") + "word" + std::to_string(word);
        text += "\n";
    }
    qzMediaTextBuffer* b = w->GetMediaBuffer();
    b->BeginBatch(FALSE);
    b->InsertText(text.c_str(), 0);
    int at = 0;
    for (int line = 0; line < kLines; line++) {
        int wordStart = at;
        for (int word = 0; word < kWords; word++) {
            int length = 5;
            if (word % 2)
                w->ApplyWeight(qzBOLD, wordStart, wordStart + length);
            wordStart += length + 1;
        }
        at = wordStart;
    }
    int step = kLines / kBlocks;
    for (int k = 0; k < kBlocks; k++) {
        int lineStart = b->LineStart(k * step);
        w->ApplyBlockType("Red", lineStart + 12, lineStart + 17, blocks);
    }
    b->EndBatch();
    b->ClearUndoRings();
    return w;
}

// What saving would cost if each mark were found by its own walk from the first snip.
double WalkPerMark(qzEnhTextWindow* w)
{
    return morvabench::Seconds(
        [&] {
            long long found = 0;
            for (qzNode* n = w->GetBlockList()->First(); n; n = n->Next()) {
                qzEnhTextBlock* block = (qzEnhTextBlock*)n->Data();
                found += w->FindMark(block->startMark) != nullptr;
                found += w->FindMark(block->endMark) != nullptr;
            }
            morvabench::Keep(found);
        },
        3);
}

// A left press with Shift at the middle of the item after the position.
void ShiftPress(qzEnhTextWindow* w, int position, long time)
{
    qzMediaTextBuffer* b = w->GetMediaBuffer();
    float x = 0, top = 0, bottom = 0, ox = 0, oy = 0;
    b->LocatePosition(position, &x, &top, TRUE);
    b->LocatePosition(position, nullptr, &bottom, FALSE);
    w->GetBufferDC(&ox, &oy);
    qzMouseEvent e(qzEVENT_TYPE_LEFT_DOWN);
    e.x = x + 2 - ox;
    e.y = (top + bottom) / 2 - oy;
    e.leftButtonDown = TRUE;
    e.shiftDown = TRUE;
    e.timeStamp = time;
    w->OnEvent(&e);
    qzMouseEvent up(qzEVENT_TYPE_LEFT_UP);
    up.x = e.x;
    up.y = e.y;
    up.timeStamp = time + 10;
    w->OnEvent(&up);
}

double Clicks(qzEnhTextWindow* w, int position)
{
    long time = 1000;
    return morvabench::Seconds([&] {
        for (int i = 0; i < 20; i++) {
            // Far apart: no two presses make a double click.
            ShiftPress(w, position, time += 1000);
        }
    });
}

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    qzInitializeMediaLibrary();
    qzMediaMessageHook = Quiet;
    {
        qzFrame* frame = new qzFrame(nullptr, "bench", 0, 0, 620, 440);
        qzEnhTextWindow* with = Build(frame, TRUE);
        qzEnhTextWindow* without = Build(frame, FALSE);
        qzMediaTextBuffer* b = with->GetMediaBuffer();
        std::printf("%d snips, %d lines, %d blocks (plain: %d snips)\n", b->CountSnips(), b->CountLines(),
                    with->GetBlockList()->Number(), without->GetMediaBuffer()->CountSnips());

        const char* path = "bench-enhanced-blocks.med";
        int saved = 1;
        double saveWith = morvabench::Seconds([&] { saved &= with->SaveFile(path); }, 5);
        double saveWithout = morvabench::Seconds([&] { saved &= without->SaveFile(path); }, 5);
        std::printf("saved %d, blocks kept %d\n", saved, with->GetBlockList()->Number());
        morvabench::Ratio("save with 1,000 blocks / without", saveWith, saveWithout);
        morvabench::Ratio("marks found by a walk each / save without blocks", WalkPerMark(with), saveWithout);

        // A Shift-click in the last block's word, at a point between blocks near the end (the
        // walk back to an enclosing block goes to the start), and the same points without blocks.
        int lastLine = (kBlocks - 1) * (kLines / kBlocks);
        int inBlock = b->LineStart(lastLine) + 14;
        int between = b->LineStart(kLines - 2) + 20;
        double clickBlock = Clicks(with, inBlock);
        int s = 0, e = 0;
        with->GetSelection(&s, &e);
        std::printf("block click selects %d..%d\n", s, e);
        double clickBlockPlain = Clicks(without, inBlock);
        double clickBetween = Clicks(with, between);
        double clickBetweenPlain = Clicks(without, between);
        morvabench::Ratio("20 Shift-clicks on a block / the same without blocks", clickBlock, clickBlockPlain);
        morvabench::Ratio("20 Shift-clicks outside blocks / the same without blocks", clickBetween,
                          clickBetweenPlain);

        // The blocks in text order, as a media card takes them when it loads its file, against a
        // walk over every snip.
        int count = 0;
        double order = morvabench::Seconds([&] {
            count = 0;
            for (int id = with->GetFirstBlock(); id != -1; id = with->GetNextBlock())
                count++;
        });
        double walk = morvabench::Seconds([&] {
            long long n = 0;
            for (qzSnip* snip = b->FirstSnip(); snip; snip = snip->GetNext())
                n += snip->id;
            morvabench::Keep(n);
        });
        std::printf("blocks in text order: %d\n", count);
        morvabench::Ratio("blocks in text order / one walk over the snips", order, walk);
        std::remove(path);
        delete frame;
    }
    qzMediaMessageHook = nullptr;
    qzCleanUpMediaLibrary();
    qzEntryCleanUp();
    return 0;
}

// The hypertext window for one test case: the class library up, a hidden frame holding a 400 x 300
// hypertext window that draws on a white memory bitmap and records its hooks, texts read from
// byte strings, and the chunks written out as a short structure line.
#ifndef MORVA_TESTS_TEXTWIDGETS_HYPERTEXT_FIXTURE_H
#define MORVA_TESTS_TEXTWIDGETS_HYPERTEXT_FIXTURE_H

#include <doctest/doctest.h>

#include "foundation/qzEvent.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "support/bitmap_dump.h"
#include "support/paper.h"
#include "support/library_fixture.h"
#include "support/test_paths.h"
#include "textwidgets/hypertext/qzHyperText.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "textwidgets/hypertext/qzHyperTextWindow.h"
#include "windows/qzFrame.h"

#include <cstdio>
#include <string>
#include <vector>

namespace hypertest {

// "a; b; c"
inline std::string Join(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : "; ") + item;
    return out;
}

inline std::string Fmt(const char* format, int a, int b = 0, int c = 0)
{
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// The chunks in order: "L0'text'" a line start, "B3#12'text'" a block start, "G'{text'" a group
// start, "E12'text'" a group end closing block 12 ("E'}text'" one closing a plain group).
inline std::string Structure(qzHyperTextBase& text)
{
    std::string out;
    for (qzNode* node = text.chunks.First(); node; node = node->Next()) {
        qzTextChunk* c = (qzTextChunk*)node->Data();
        if (!out.empty())
            out += ' ';
        switch (c->kind) {
        case qzHT_LINE_START: out += Fmt("L%d", c->line); break;
        case qzHT_BLOCK_START: out += Fmt("B%d#%d", c->blockType, c->blockId); break;
        case qzHT_GROUP_START: out += "G"; break;
        default: out += c->closedBlockId >= 0 ? Fmt("E%d", c->closedBlockId) : "E"; break;
        }
        out += "'" + c->text + "'";
    }
    return out;
}

inline std::string Written(qzHyperTextBase& text)
{
    std::string bytes;
    text.WriteBytes(&bytes);
    return bytes;
}

inline void Read(qzHyperTextBase& text, const std::string& bytes, const char* fileName = "here.hyp")
{
    text.ReadBytes(bytes.data(), bytes.size(), fileName);
    text.ComputeChunkStyles();
}

using morvatest::Extent;
using morvatest::ExtentOfNot;
using morvatest::Paper;

const unsigned kWhite = 0xFFFFFF, kBlack = 0x000000, kCyan = 0x00FFFF;

// A hypertext window that draws on paper and records its hooks.
class PaperWindow : public qzHyperTextWindow
{
public:
    PaperWindow(qzWindow* parent, Paper* drawOn) : qzHyperTextWindow(parent, 0, 0, 400, 300), paper(drawOn) {}
    qzCanvasDC* GetDC() override { return &paper->dc; }
    void OnBlockLeftClick(float x, float y, int ch, int line, int id, int keys) override
    {
        log.push_back(Fmt("left %d,%d #%d", line, ch, id) + Fmt(" k%d", keys));
        qzHyperTextWindow::OnBlockLeftClick(x, y, ch, line, id, keys);
    }
    void OnBlockRightClick(float x, float y, int ch, int line, int id, int keys) override
    {
        log.push_back(Fmt("right %d,%d #%d", line, ch, id));
        qzHyperTextWindow::OnBlockRightClick(x, y, ch, line, id, keys);
    }
    void OnBeginDragLeft(float x, float y, int id, int keys) override
    {
        log.push_back(Fmt("begin %d,%d #%d", (int)x, (int)y, id));
        qzHyperTextWindow::OnBeginDragLeft(x, y, id, keys);
    }
    void OnDragLeft(Bool draw, float x, float y, int id, int keys) override
    {
        log.push_back(Fmt(draw ? "drag+ %d,%d" : "drag- %d,%d", (int)x, (int)y));
        qzHyperTextWindow::OnDragLeft(draw, x, y, id, keys);
    }
    void OnEndDragLeft(float x, float y, int id, int keys) override
    {
        log.push_back(Fmt("end %d,%d", (int)x, (int)y));
        qzHyperTextWindow::OnEndDragLeft(x, y, id, keys);
    }
    void OnBeginDragRight(float x, float y, int id, int keys) override
    {
        log.push_back(Fmt("beginR %d,%d #%d", (int)x, (int)y, id));
        qzHyperTextWindow::OnBeginDragRight(x, y, id, keys);
    }
    void OnEndDragRight(float x, float y, int id, int keys) override
    {
        log.push_back(Fmt("endR %d,%d", (int)x, (int)y));
        qzHyperTextWindow::OnEndDragRight(x, y, id, keys);
    }
    void OnSelectBlock(int id, Bool selected) override { log.push_back(Fmt("select #%d %d", id, selected)); }
    void OnTranslate(int event, int type, int id) override { log.push_back(Fmt("t%d %d #%d", event, type, id)); }

    Paper* paper;
    std::vector<std::string> log;
};

// The library up and a hypertext window on a hidden frame, drawing on 400 x 300 pixels.
struct HyperRun : morvatest::LibraryRun {
    Paper paper{400, 300};
    qzHyperTextMapping mapping;
    qzFrame* frame = nullptr;
    PaperWindow* window = nullptr;
    HyperRun() : LibraryRun(SW_HIDE)
    {
        frame = new qzFrame(nullptr, "hypertext", 20, 20, 420, 340);
        window = new PaperWindow(frame, &paper);
        window->SetMapping(&mapping);
    }
    ~HyperRun() { delete frame; }
    // Reads the text, computes styles and shows the beginning.
    void Show(const std::string& bytes)
    {
        Read(*window, bytes);
        window->DisplayBlock(-1, TRUE);
    }
    // One mouse event: the type and whether the left or right button is held.
    void Mouse(int type, float x, float y, bool left = false, bool right = false, int keys = 0)
    {
        qzMouseEvent event(type);
        event.x = x;
        event.y = y;
        event.leftButtonDown = left;
        event.rightButtonDown = right;
        event.shiftDown = (keys & qzHT_KEY_SHIFT) != 0;
        event.controlDown = (keys & qzHT_KEY_CONTROL) != 0;
        window->OnEvent(&event);
    }
    void Click(float x, float y, int keys = 0)
    {
        Mouse(qzEVENT_TYPE_LEFT_DOWN, x, y, true, false, keys);
        Mouse(qzEVENT_TYPE_LEFT_UP, x, y, false, false, keys);
    }
    // A left drag from one point to another. The rubber band starts where the pointer first
    // leaves the press's threshold: 4 units towards the end, in y.
    void Drag(float x1, float y1, float x2, float y2)
    {
        Mouse(qzEVENT_TYPE_LEFT_DOWN, x1, y1, true);
        Mouse(qzEVENT_TYPE_MOTION, x1, y2 >= y1 ? y1 + 4 : y1 - 4, true);
        Mouse(qzEVENT_TYPE_MOTION, x2, y2, true);
        Mouse(qzEVENT_TYPE_LEFT_UP, x2, y2);
    }
    // Where a character is drawn: the middle of its cell in the last drawing.
    bool Locate(int line, int ch, float* x, float* y)
    {
        for (int i = 0; i < window->bottomCount; i++) {
            if (window->drawnLines[i] != line)
                continue;
            float top = i > 0 ? window->lineBottoms[i - 1] : window->topMargin;
            float middle = (top + window->lineBottoms[i]) / 2;
            float first = -1, last = -1;
            for (float xx = 0; xx < 400; xx += 1) {
                int c = 0, l = 0, id = 0;
                if (window->FindPosition(xx, middle, &c, &l, &id) && l == line && c == ch) {
                    if (first < 0)
                        first = xx;
                    last = xx;
                }
            }
            if (first < 0)
                return false;
            *x = (first + last) / 2;
            *y = middle;
            return true;
        }
        return false;
    }
};

}  // namespace hypertest

#endif

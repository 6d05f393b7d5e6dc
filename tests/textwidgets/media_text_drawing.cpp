// The text buffer's drawing, read back from the pixels of a memory bitmap: text and an inverted
// selection, the caret alone redrawn when it moves on a canvas that alone shows the buffer, the
// caret on the empty line after a final newline, refreshes of width 0, redraws held until a batch
// ends; and printing into a PostScript file, a line taller than the page alone on its page.
#include "media_text_fixture.h"

#include "graphics/qzPostScriptDC.h"
#include "support/bitmap_dump.h"
#include "support/test_paths.h"

using namespace mediatest;

namespace {

const unsigned White = 0xFFFFFF;

// A canvas's host: the view origin is the buffer point at the bitmap's top-left, and an area
// asked for is painted at once, clipped to the view, as a canvas paints it.
struct PaintingHost : TextHost {
    qzMediaTextBuffer* buffer = nullptr;
    Bool focused = TRUE;

    PaintingHost(int width, int height) : TextHost(width, height) {}
    qzDC* GetBufferDC(float* x, float* y) override
    {
        *x = viewX;
        *y = viewY;
        return &dc;
    }
    void InvalidateArea(float x, float y, float w, float h) override
    {
        invalidated.push_back({x, y, w, h});
        float right = std::min(x + w, viewX + viewWidth), bottom = std::min(y + h, viewY + viewHeight);
        x = std::max(x, viewX);
        y = std::max(y, viewY);
        if (buffer && right > x && bottom > y)
            buffer->PaintArea(x, y, right - x, bottom - y, focused);
    }
    morvatest::Pixels Read()
    {
        dc.SelectObject(nullptr);
        morvatest::Pixels pixels = morvatest::ReadBitmap(bitmap.GetHBITMAP());
        dc.SelectObject(&bitmap);
        return pixels;
    }
};

// A buffer shown alone on a painting host, with the keyboard focus.
struct Shown {
    PaintingHost host;
    TextBuffer b;
    explicit Shown(const char* text, int width = 200, int height = 80) : host(width, height)
    {
        host.buffer = &b;
        b.SetHost(&host);
        b.SetFocused(TRUE);
        b.InsertText(text, 0);
        Repaint();
    }
    ~Shown() { b.SetHost(nullptr); }
    void Repaint()
    {
        b.PaintArea(host.viewX, host.viewY, (float)host.viewWidth, (float)host.viewHeight, TRUE);
    }
};

// Pixels that are not white inside a box of the bitmap.
int DarkIn(const morvatest::Pixels& p, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = std::max(0, top); y < std::min(p.height, bottom); y++)
        for (int x = std::max(0, left); x < std::min(p.width, right); x++)
            n += p.At(x, y) != White;
    return n;
}

}  // namespace

TEST_CASE("text is drawn in its lines and the selection over it inverted")
{
    MediaRun run;
    Shown s("Hello\nworld");
    int lineBottom = (int)s.b.LineY(0, FALSE), secondBottom = (int)s.b.LineY(1, FALSE);
    float x5 = 0;
    s.b.LocatePosition(5, &x5, nullptr);
    morvatest::Pixels plain = s.host.Read();
    int ink = DarkIn(plain, 0, 0, (int)x5, lineBottom);
    CHECK(ink > 20);
    CHECK(DarkIn(plain, 0, lineBottom, 200, secondBottom) > 20);
    // Nothing right of the text but the caret at 0.
    CHECK(DarkIn(plain, (int)x5 + 2, 0, 200, 80) <= DarkIn(plain, 0, lineBottom, 200, secondBottom));
    s.b.SetSelection(0, 3);
    float x3 = 0;
    s.b.LocatePosition(3, &x3, nullptr);
    morvatest::Pixels selected = s.host.Read();
    // The selected box is mostly dark now: white ink on black.
    int box = (int)x3 * lineBottom;
    CHECK(DarkIn(selected, 0, 0, (int)x3, lineBottom) > box / 2);
    // The rest of the line is as it was.
    CHECK(DarkIn(selected, (int)x3 + 2, 0, 200, lineBottom) == DarkIn(plain, (int)x3 + 2, 0, 200, lineBottom));
}

TEST_CASE("a caret move on a canvas that alone shows the buffer redraws only the two caret lines")
{
    MediaRun run;
    Shown s("abc\ndef");
    s.b.SetSelection(1);
    s.Repaint();
    s.host.invalidated.clear();
    s.b.SetSelection(6);
    // No area was redrawn: the old caret was erased and the new one drawn in place.
    CHECK(s.host.invalidated.empty());
    morvatest::Pixels moved = s.host.Read();
    s.Repaint();
    morvatest::Pixels repainted = s.host.Read();
    CHECK(moved.rgb == repainted.rgb);
    // A selection is no caret: its range is redrawn.
    s.b.SetSelection(4, 6);
    CHECK(!s.host.invalidated.empty());
    // Two canvases on the buffer: caret moves redraw their range too.
    s.host.invalidated.clear();
    s.host.standalone = -1;
    s.b.SetSelection(2);
    s.b.SetSelection(3);
    CHECK(s.host.invalidated.size() >= 2);
}

TEST_CASE("the caret after a final newline is drawn at the left edge of the empty line")
{
    MediaRun run;
    Shown s("ab\n");
    s.b.SetSelection(3);
    s.Repaint();
    morvatest::Pixels p = s.host.Read();
    int top = (int)s.b.LineY(0, FALSE);
    float w = 0, h = 0;
    s.b.GetTotalSize(&w, &h);
    REQUIRE(h > top + 2);
    for (int y = top + 1; y < (int)h - 1; y++)
        CHECK(p.At(0, y) != White);
    CHECK(DarkIn(p, 1, top + 1, 200, (int)h - 1) == 0);
}

TEST_CASE("a refresh of width 0 draws nothing; redraws inside a batch are shown once at its end")
{
    MediaRun run;
    Shown s("one\ntwo\nthree");
    s.host.invalidated.clear();
    s.b.RefreshArea(5, 5, 0, 10);
    s.b.PaintArea(5, 5, 0, 10, TRUE);
    CHECK(s.host.invalidated.empty());
    s.b.BeginBatch(TRUE);
    s.b.InsertText("x", 1);
    s.b.InsertText("y", 6);
    s.b.Delete(0, 1);
    s.b.SetSelection(4, 6);
    CHECK(s.host.invalidated.empty());
    s.b.EndBatch();
    CHECK(s.host.invalidated.size() == 1);
    // What the batch drew is what a full repaint draws.
    morvatest::Pixels batch = s.host.Read();
    s.Repaint();
    CHECK(batch.rgb == s.host.Read().rgb);
}

TEST_CASE("printing fills pages with whole lines; a line taller than the page goes alone on its page")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("first line\nsecond line\nthird line", 0);
    // Kept for ghostscript, in a folder of their own (media_text_ghostscript).
    std::string folder = morvatest::ScratchDir("media_text_print") + "\\print_ghostscript_text";
    CreateDirectoryA(folder.c_str(), nullptr);
    auto print = [&](const std::string& name) {
        std::string path = folder + "\\" + name;
        {
            qzPostScriptDC dc(path.c_str(), FALSE);
            REQUIRE(dc.Ok());
            REQUIRE(dc.StartDoc("Printing buffer"));
            b.Print(&dc);
            dc.EndDoc();
        }
        std::string ps = morvatest::ReadFile(path);
        int pages = 0;
        for (size_t at = ps.find("showpage"); at != std::string::npos; at = ps.find("showpage", at + 1))
            pages++;
        return pages;
    };
    CHECK(print("lines_1.ps") == 1);
    float marginX = 0, marginY = 0;
    qzMediaTextBuffer::GetPrintMargins(&marginX, &marginY);
    CHECK(marginX == 36);
    CHECK(marginY == 36);
    // Margins that leave less room than a line: each line is taller than the page's room.
    float pageWidth = 0, pageHeight = 0;
    {
        qzPostScriptDC probe;
        probe.GetSize(&pageWidth, &pageHeight);
    }
    qzMediaTextBuffer::SetPrintMargins(-1, pageHeight / 2 - 2);
    CHECK(print("tall_3.ps") == 3);
    qzMediaTextBuffer::SetPrintMargins(-1, 36);
    // The buffer is laid out for the screen again afterwards: its text is whole.
    CHECK(Text(b) == "first line\nsecond line\nthird line");
}

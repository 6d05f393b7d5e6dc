// The HTML viewer's render pass and hot spots: the first layout of generated pages of 100 KB and
// 1 MB (time should grow with the page, ratio near 10), a repaint of the same band scrolled to
// the middle of each (a repaint starts from the nearest checkpoint, so it should cost what the
// band shows: ratio near 1), and mouse moves over pages with 100 and 10,000 links (the hot-spot
// search runs over the page's list of links).
#include "bench/bench.h"

#include <cstdio>
#include <string>

#include "addons/html/qzHtml.h"
#include "foundation/qzEvent.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"

namespace {

struct BenchApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

class BenchHtml : public qzHtml
{
public:
    explicit BenchHtml(qzWindow* parent) : qzHtml(parent, 0, 0, 600, 400) {}
};

// A paragraph of words with some styles, with a link when asked.
std::string Paragraph(int n, bool link)
{
    std::string text = "<P>Paragraph " + std::to_string(n) + " has <B>some bold</B> and <I>italic</I> words that wrap ";
    text += "across the width of the viewer, as the text of an ordinary page does.";
    if (link)
        text += " <A HREF=\"page" + std::to_string(n) + ".htm\">link " + std::to_string(n) + "</A>";
    return text + "\n";
}

// A page of about that many bytes, without links.
std::string Page(size_t bytes)
{
    std::string page = "<HTML><BODY>";
    for (int n = 0; page.size() < bytes; n++)
        page += Paragraph(n, false);
    return page + "</BODY></HTML>";
}

// A page of that many paragraphs, each with a link.
std::string LinkPage(int links)
{
    std::string page = "<HTML><BODY>";
    for (int n = 0; n < links; n++)
        page += Paragraph(n, true);
    return page + "</BODY></HTML>";
}

// Shows the page and runs the first layout (the records of an earlier one dropped).
void FirstLayout(BenchHtml& v, const std::string& page, qzDC& dc)
{
    v.SetPage(page.c_str(), FALSE);
    v.FreeHotSpots();
    v.FreeImageMaps();
    v.FreeCheckpoints();
    v.FreePendingLoads();
    v.layoutCount = 0;
    v.Scroll(0, 0);
    v.Render(&dc, FALSE);
}

struct Timings {
    double first, repaint;
};

Timings Layout(BenchHtml& v, const std::string& page, qzDC& dc)
{
    Timings t;
    t.first = morvabench::Seconds([&] { FirstLayout(v, page, dc); }, 3);
    FirstLayout(v, page, dc);
    v.SetScrollRange(qzVERTICAL, int(v.virtualHeight / qzHTML_SCROLL_UNIT));
    v.Scroll(0, int(v.virtualHeight / qzHTML_SCROLL_UNIT / 2));
    t.repaint = morvabench::Seconds([&] { v.Render(&dc, FALSE); }, 7);
    return t;
}

// Seconds for 1,000 mouse moves over the page where no link lies (the search runs to the end).
double MouseMoves(BenchHtml& v, const std::string& page, qzDC& dc, int* links)
{
    FirstLayout(v, page, dc);
    *links = 0;
    for (qzHtmlHotSpot* s = v.GetHotSpots(); s; s = s->next)
        *links += !s->nameFlag;
    qzMouseEvent move(qzEVENT_TYPE_MOTION);
    move.x = 590;
    move.y = 5;
    return morvabench::Seconds([&] {
        for (int i = 0; i < 1000; i++)
            v.OnEvent(&move);
    }, 5);
}

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    qzFrame* frame = new qzFrame(nullptr, "Viewer", 0, 0, 640, 480);
    BenchHtml* viewer = new BenchHtml(frame);
    qzBitmap bitmap(620, 420);
    qzMemoryDC dc;
    dc.SelectObject(&bitmap);

    const std::string small = Page(100 * 1024), large = Page(1024 * 1024);
    Timings s = Layout(*viewer, small, dc);
    Timings l = Layout(*viewer, large, dc);
    std::printf("first layout: %.1f ms for 100 KB, %.1f ms for 1 MB; repaint of the middle band: %.3f ms, %.3f ms\n",
                s.first * 1e3, l.first * 1e3, s.repaint * 1e3, l.repaint * 1e3);

    int fewLinks = 0, manyLinks = 0;
    double few = MouseMoves(*viewer, LinkPage(100), dc, &fewLinks);
    double many = MouseMoves(*viewer, LinkPage(10000), dc, &manyLinks);
    std::printf("1,000 mouse moves: %.3f ms over %d links, %.3f ms over %d links\n", few * 1e3, fewLinks, many * 1e3,
                manyLinks);

    morvabench::Ratio("first layout 1 MB / 100 KB", l.first, s.first);
    morvabench::Ratio("repaint of the middle band 1 MB / 100 KB", l.repaint, s.repaint);
    morvabench::Ratio("mouse moves with 10,000 links / 100 links", many, few);
    dc.SelectObject(nullptr);
    delete frame;
    qzEntryCleanUp();
    return 0;
}

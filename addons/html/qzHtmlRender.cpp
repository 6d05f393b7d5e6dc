// The render pass of the HTML viewer, at its simplest: the page is shown line by line as plain
// text in the page font, and its extent measured for the scroll bars. Tags, character references,
// word wrap, fonts, hot spots, image maps and checkpoints belong to the full pass that takes this
// file's place; the records it keeps are declared here with the lists the viewer frees.
#include "addons/html/qzHtml.h"

#include "graphics/qzDC.h"

#include <cstring>

struct qzHtmlFontState {
    qzHtmlFontState* next;
};
struct qzHtmlCheckpoint {
    qzHtmlCheckpoint* next;
};
struct qzHtmlTextRun {
    qzHtmlTextRun* next;
};
struct qzHtmlImageMap {
    qzHtmlImageMap* next;
};

namespace {

const float kLineHeight = 16;

}  // namespace

void qzHtml::FreeCheckpoints() { qzHtmlFreeList(checkpoints); }
void qzHtml::FreeImageMaps() { qzHtmlFreeList(imageMaps); }
void qzHtml::FreeFontStack() { qzHtmlFreeList(fontStack); }
void qzHtml::FreeCentredRuns() { qzHtmlFreeList(centredRuns); }

qzHtmlString qzHtml::FindMapArea(const char*, float, float) { return qzHtmlString(); }

void qzHtml::Render(qzDC* target, Bool)
{
    busyDepth++;
    baseLeftMargin = leftMargin = 5;
    rightLimit = float(clientWidth - 25);
    ViewStart(&scrollX, &scrollY);
    const float top = float(scrollY * qzHTML_SCROLL_UNIT), bottom = top + float(clientHeight);
    float y = 5;
    const char* line = pageText ? pageText : "";
    while (*line) {
        const char* end = std::strchr(line, '\n');
        const size_t length = end ? size_t(end - line) : std::strlen(line);
        if (target && y + kLineHeight >= top && y <= bottom) {
            char text[256];
            const size_t shown = length < sizeof text - 1 ? length : sizeof text - 1;
            std::memcpy(text, line, shown);
            text[shown] = 0;
            target->DrawText(text, leftMargin, y);
        }
        y += kLineHeight;
        line += length + (end ? 1 : 0);
    }
    virtualWidth = float(clientWidth);
    virtualHeight = y + 5 > float(clientHeight) ? y + 5 : float(clientHeight);
    layoutCount++;
    busyDepth--;
    StartPendingLoads();
}

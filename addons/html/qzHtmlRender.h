// The records of the HTML viewer's render pass: the font stack, checkpoints, the runs of a centred
// line and the image maps with their areas.
#ifndef MORVA_ADDONS_HTML_QZHTMLRENDER_H
#define MORVA_ADDONS_HTML_QZHTMLRENDER_H

#include "addons/html/qzHtml.h"

struct qzHtmlFontState {
    qzColour textColour;
    int pointSize;
    int fontFlags;
    qzHtmlFontState* next;
};

// Enough of the layout state to resume a pass at a line start.
struct qzHtmlCheckpoint {
    float y;
    float leftMargin;
    const char* position;  // into the page text
    int fontFlags;
    int centring;
    char preformatted;
    int listDepth;
    char paragraphCentring, paragraphRight;
    int pointSize;
    char noWrap, plainMode;
    unsigned char listTypes[64];
    char bulletType;
    unsigned short listCounters[64];
    qzColour textColour;
    qzHtmlCheckpoint* next;
};

struct qzHtmlTextRun {
    qzHtmlString text;
    int pointSize;
    int fontFlags;
    qzColour textColour;
    qzHtmlTextRun* next;
};

struct qzHtmlMapArea {
    qzHtmlString shape;  // kept, not used for hit testing
    qzHtmlString href;
    float x, y, width, height;  // relative to the image's corner
    qzHtmlMapArea* next;
};

struct qzHtmlImageMap {
    qzHtmlString name;
    qzHtmlMapArea* areas;  // newest first
    qzHtmlImageMap* next;
};

#endif

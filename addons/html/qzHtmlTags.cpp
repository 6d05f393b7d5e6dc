// The tag handlers of the HTML viewer's render pass: text and list tags, objects (images, rules,
// body colours, fonts, sounds, refresh, image maps), head tags (anchors, headings, title,
// marquee), tables and the form tag. Each answers TRUE when it took the tag.
#include "addons/html/qzHtmlRender.h"

#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzText.h"
#include "foundation/qzList.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Whole-name test without regard to case; it fails for a tag that carries attributes.
bool exact(const char* tag, const char* name) { return _stricmp(tag, name) == 0; }
// Compares the first n characters only, so attributes may follow, but so may more letters. A
// longer name that begins the same way has to be tested earlier in the handler.
bool prefix(const char* tag, const char* name, size_t n) { return _strnicmp(tag, name, n) == 0; }

// The attributes start after the tag's name.
const char* attributesOf(const char* tag)
{
    // A tag without a blank yields its terminator, on which NextAttribute ends at once.
    const char* blank = std::strchr(tag, ' ');
    return blank ? blank + 1 : tag + std::strlen(tag);
}

// A string without a body compares as empty text here.
bool is(const qzHtmlString& name, const char* wanted) { return _stricmp(name.Chars(), wanted) == 0; }

// Reads a colour value; FALSE (and the colour unchanged) for an unknown name.
bool readColour(const qzHtmlString& value, qzColour& out)
{
    // Parsed into a local first, so a caller can put a default in out and keep it when the value
    // fails.
    qzColour colour;
    qzHtmlColourFrom(value, colour);
    if (!colour.Ok())
        return false;
    out = colour;
    return true;
}

}  // namespace

void qzHtml::SetForeground(qzDC* target, const qzColour& colour)
{
    // The same test guards the drawing in the tag handlers: nothing reaches the target while
    // drawing is off or belowBand is set. A null target is accepted.
    if (target && drawing && !belowBand) {
        qzColour c = colour;
        target->SetTextForeground(&c);
    }
}

// --- text tags -------------------------------------------------------------------------------

Bool qzHtml::HandleTextTag(qzDC* target, char** cursor, char* wordBuffer, const char* tag)
{
    // The slot of the current list level (the arrays hold 64; deeper levels share the last).
    auto level = [&](int depth) { return depth <= 0 ? 0 : (depth > 64 ? 63 : depth - 1); };
    auto style = [&](int on, int off) {
        fontFlags = (fontFlags | on) & ~off;
        SetPageFont(target);
        return TRUE;
    };
    // The type is what LI reads back: 1 numbers the items, 2 draws a dot and 4 draws connecting
    // lines, while 3 and 5 get no marker. Only an outermost list adds a gap above itself, and with
    // onlyWhenLineHolds just when something stands on the line. The slot is written for the new
    // level before the depth goes up, so the first list uses slot 0 with its counter at 0.
    auto openList = [&](int type, bool onlyWhenLineHolds) {
        if (listDepth == 0 && (!onlyWhenLineHolds || x != leftMargin))
            y += unitHeight;
        listTypes[level(listDepth + 1)] = (unsigned char)type;
        listCounters[level(listDepth + 1)] = 0;
        listDepth++;
        breakPending = 1;
        return TRUE;
    };
    // Any list end tag closes the innermost level, whatever its type. At depth 0 the depth stays
    // as it is, so a stray end tag cannot make it negative; the gap below comes only with the
    // outermost list.
    auto closeList = [&] {
        if (listDepth > 0) {
            listDepth--;
            if (listDepth == 0)
                y += unitHeight;
        }
        breakPending = 1;
        return TRUE;
    };
    // Runs clear, then puts back the flag and the limit of a right float that was active. Both
    // must be read before clear runs. BR and P clear this way; the other tags call ClearFloats
    // directly.
    auto keepRightFloat = [&](auto clear) {
        const float active = rightFloatActive, limit = rightLimit;
        clear();
        if (active) {
            rightFloatActive = active;
            rightLimit = limit;
        }
    };

    // CLEAR counts by its name alone; its value is not looked at.
    if (prefix(tag, "BR", 2)) {
        const char* at = attributesOf(tag);
        qzHtmlString name, value;
        while (NextAttribute(&at, name, value))
            if (is(name, "CLEAR"))
                keepRightFloat([&] { ClearFloats(); });
        breakPending = 1;
        return TRUE;
    }
    if (exact(tag, "WBR")) {
        breakPending = 1;
        return TRUE;
    }
    // One branch serves both tags: the leading slash decides the value.
    if (exact(tag, "NOBR") || exact(tag, "/NOBR")) {
        noWrap = tag[0] != '/';
        return TRUE;
    }
    // The blank in "P " keeps PRE and other names in P out of this branch. On an empty line
    // nothing is added, so several P tags in a row make one gap.
    if (exact(tag, "P") || prefix(tag, "P ", 2)) {
        // A centred line waiting to be drawn holds something too: without the break the next
        // paragraph's text would join it.
        if (x != leftMargin || centredRuns) {
            breakPending = 1;
            y += unitHeight;
        }
        // For a bare P this character is the terminator, and there are no attributes to read.
        if (tag[1]) {
            const char* at = attributesOf(tag);
            qzHtmlString name, value;
            while (NextAttribute(&at, name, value)) {
                if (is(name, "ALIGN")) {
                    if (is(value, "CENTER")) {
                        paragraphCentring = 1;
                        paragraphRight = 0;
                    } else if (is(value, "LEFT")) {
                        paragraphCentring = paragraphRight = 0;
                    } else if (is(value, "RIGHT")) {
                        paragraphRight = 1;
                        paragraphCentring = 0;
                    }
                } else if (is(name, "CLEAR")) {
                    keepRightFloat([&] { ClearFloats(); });
                }
            }
        }
        // A bottom other than 0 with no active left float means an image still reaches down here.
        // PlaceImage records one for images without a float as well, so the paragraph starts below
        // those too. Setting it to 0 makes the jump happen once.
        if (!leftFloatActive && leftFloatBottom != 0) {
            y = leftFloatBottom + unitHeight;
            leftFloatBottom = 0;
        }
        // Beside an active left float the paragraph keeps the margin at the image's edge.
        if (!leftFloatActive)
            leftMargin = baseLeftMargin;
        x = leftMargin;
        return TRUE;
    }
    if (exact(tag, "/P")) {
        paragraphCentring = paragraphRight = 0;
        return TRUE;
    }
    if (prefix(tag, "UL", 2))
        return openList(2, false);
    if (exact(tag, "/UL") || exact(tag, "/OL") || exact(tag, "/MENU") || exact(tag, "/DIR") || exact(tag, "/DL"))
        return closeList();
    if (prefix(tag, "OL", 2)) {
        // Set before the attributes are read, so a list without TYPE does not inherit the marker
        // of an earlier one.
        bulletType = '1';
        const char* at = attributesOf(tag);
        qzHtmlString name, value;
        while (NextAttribute(&at, name, value))
            if (is(name, "TYPE") && value.NotEmpty())
                bulletType = value[0];
        return openList(1, true);
    }
    if (prefix(tag, "LI", 2)) {
        // Outside a list the slot is still 0, a valid index, but the type is forced to 0 so that a
        // value left by a closed list is not used.
        const int slot = level(listDepth);
        const int type = listDepth > 0 ? listTypes[slot] : 0;
        if (type == 4) {
            y += lineHeight;
            // With leftMargin 5, unitWidth 8 and an IndentDepth of 1, the lines start at x 53, the
            // horizontal one runs 48 to 101, and the text begins at 121. The positions are worked
            // out in passes that do not draw as well, so both kinds of pass lay out alike.
            x = leftMargin + unitWidth * 6;
            const float indent = float(IndentDepth()) * 6 * unitWidth;
            if (drawing && !belowBand && target) {
                qzColour black;
                black.SetByName("BLACK");
                UsePen(target, black, 1);
                target->DrawLine(x, y, x, y + unitHeight);
                target->DrawLine(x, y + unitHeight / 2, x + indent, y + unitHeight / 2);
                // The black pen was only for the connecting lines; later drawing expects the text
                // colour.
                UsePen(target, textColour, 1);
            }
            x += indent + 20;
            *cursor = wordBuffer;
            return TRUE;
        }
        const char* at = attributesOf(tag);
        qzHtmlString name, value;
        while (NextAttribute(&at, name, value)) {
            if (is(name, "TYPE") && value.NotEmpty())
                bulletType = value[0];
            else if (is(name, "VALUE") && listDepth > 0)
                listCounters[slot] = (unsigned short)std::atoi(value.Chars());
        }
        y += lineHeight;
        // Each level indents by six times three quarters of unitWidth: with unitWidth 8 and a
        // depth of 2 that is 72.
        x = leftMargin + float(IndentDepth()) * 6 * (unitWidth * 3 / 4);
        if (type == 1) {
            // A reference, because each item moves the counter of its own level on. Letters use
            // the count before it is raised and numbers after it, so from 0 the first item is "A.
            // " or "1. ".
            unsigned short& counter = listCounters[slot];
            char marker[32];
            if (bulletType == 'A' || bulletType == 'a') {
                std::snprintf(marker, sizeof marker, "%c. ", char(bulletType + counter));
                counter++;
            } else {
                counter++;
                std::snprintf(marker, sizeof marker, "%u. ", unsigned(counter));
            }
            std::snprintf(wordBuffer, sizeof marker, "%s", marker);
            if (drawing && !belowBand && target)
                target->DrawText(marker, x, y);
            float height = 0;
            // Measured even when nothing is drawn, so the item's text starts at the same x in
            // every pass.
            x += Measure(target, marker, &height);
            // A marker taller than the line raises lineHeight, and the next step down by
            // lineHeight then clears it.
            if (height > lineHeight)
                lineHeight = height;
        } else if (type == 2) {
            if (drawing && !belowBand && target) {
                qzColour red;
                red.SetByName("RED");
                // The red pen is for the dot alone; the text colour goes back right after it.
                UsePen(target, red, 1);
                target->DrawEllipse(x, y + unitHeight / 2, 4, 4);
                UsePen(target, textColour, 1);
            }
            // Room for the dot, taken whether or not it was drawn.
            x += 15;
        }
        *cursor = wordBuffer;
        *wordBuffer = 0;
        return TRUE;
    }
    if (prefix(tag, "MENU", 4))
        return openList(3, true);
    if (prefix(tag, "DIR", 3))
        return openList(4, true);
    if (prefix(tag, "DL", 2))
        return openList(5, true);
    if (prefix(tag, "DT", 2) || prefix(tag, "DD", 2)) {
        y += lineHeight;
        x = leftMargin;
        *cursor = wordBuffer;
        // DT stands six unit widths to the left of DD at the same level: with an IndentDepth of 1,
        // DT starts at the margin and DD six widths in.
        x += unitWidth * (float(IndentDepth()) * 6 - (tag[1] == 'T' || tag[1] == 't' ? 6 : 0));
        return TRUE;
    }
    if (prefix(tag, "PRE", 3)) {
        // No break is asked for when the line is still empty, which avoids a blank line above the
        // text.
        if (x != leftMargin)
            breakPending = 1;
        preformatted = 1;
        return style(8, 0);
    }
    if (exact(tag, "/PRE")) {
        breakPending = 1;
        preformatted = 0;
        return style(0, 8);
    }
    // Counts as a list level, with the same gap at the outermost level, but writes no type or
    // counter to the slot.
    if (exact(tag, "BLOCKQUOTE") || exact(tag, "BQ")) {
        if (listDepth == 0)
            y += unitHeight;
        listDepth++;
        breakPending = 1;
        return TRUE;
    }
    // Unlike the end of a list, this adds no gap and asks for no break.
    if (exact(tag, "/BLOCKQUOTE") || exact(tag, "/BQ")) {
        if (listDepth > 0)
            listDepth--;
        return TRUE;
    }
    if (exact(tag, "STRONG"))
        return style(1, 0);
    if (exact(tag, "/STRONG"))
        return style(0, 1);
    if (exact(tag, "VAR")) {
        // The size is taken from basePointSize, not from the current size, and the end tag goes
        // back to basePointSize too.
        pointSize = basePointSize - 1;
        return style(8, 0);
    }
    if (exact(tag, "/VAR")) {
        pointSize = basePointSize;
        return style(0, 8);
    }
    if (exact(tag, "I") || exact(tag, "CITE") || exact(tag, "DFN") || exact(tag, "ADDRESS"))
        return style(2, 0);
    if (exact(tag, "/I") || exact(tag, "/CITE") || exact(tag, "/DFN") || exact(tag, "/ADDRESS"))
        return style(0, 2);
    if (exact(tag, "B") || exact(tag, "EM"))
        return style(1, 0);
    if (exact(tag, "/B") || exact(tag, "/EM"))
        return style(0, 1);
    if (exact(tag, "U") || exact(tag, "S"))
        return style(4, 0);
    if (exact(tag, "/U"))
        return style(0, 4);
    if (exact(tag, "TT") || exact(tag, "SAMP") || exact(tag, "XMP") || exact(tag, "CODE"))
        return style(8, 0);
    if (exact(tag, "/TT") || exact(tag, "/SAMP") || exact(tag, "/XMP") || exact(tag, "/LISTING") || exact(tag, "/CODE"))
        return style(0, 8);
    // 9 is bits 1 and 8 together, so the end tag clears what B or TT may have set as well.
    if (exact(tag, "KBD"))
        return style(9, 0);
    if (exact(tag, "/KBD"))
        return style(0, 9);
    // Outer quotes are double and inner ones single. In a Q within a Q the marks come out as ", ',
    // ', ": opening looks at the depth before raising it, closing after lowering it, so each pair
    // matches.
    if (exact(tag, "Q") || exact(tag, "/Q")) {
        char mark;
        if (tag[0] == '/') {
            if (quoteDepth > 0)
                quoteDepth--;
            mark = quoteDepth > 0 ? '\'' : '"';
        } else {
            mark = quoteDepth == 0 ? '"' : '\'';
            quoteDepth++;
        }
        // The mark joins the word being gathered. The last byte of the buffer is never written
        // here, and a mark that finds no room is dropped.
        if (*cursor >= wordBuffer && *cursor < wordBuffer + qzHTML_WORD_BUFFER_SIZE - 1)
            *(*cursor)++ = mark;
        return TRUE;
    }
    // Offsets from basePointSize, so a BIG inside a BIG grows no further.
    static const struct {
        const char* name;
        int change;
    } sizes[] = {{"HUGE", 4}, {"BIG", 2}, {"SMALL", -1}, {"TINY", -2}};
    for (const auto& size : sizes) {
        if (exact(tag, size.name)) {
            // The old font is pushed before the size changes, so the end tag can return to what
            // was in force and not just to the base size.
            PushFont();
            pointSize = basePointSize + size.change;
            SetPageFont(target);
            return TRUE;
        }
        if (tag[0] == '/' && exact(tag + 1, size.name)) {
            PopFont();
            SetPageFont(target);
            return TRUE;
        }
    }
    const bool sub = exact(tag, "SUB") || exact(tag, "/SUB");
    if (sub || exact(tag, "SUP") || exact(tag, "/SUP")) {
        const bool closing = tag[0] == '/';
        // With a lineHeight of 16, SUB moves the text down by 8 and SUP up by 4. The end tag moves
        // it back by the same formula, which cancels out only while lineHeight is the same at both
        // tags.
        const float shift = sub ? lineHeight / 2 : -lineHeight / 4;
        pointSize += closing ? 4 : -4;
        y += closing ? -shift : shift;
        // The opening tag picks a font without bit 4 for the target but leaves fontFlags alone, so
        // SetPageFont brings the underline of U or a link back at the end.
        if (closing) {
            SetPageFont(target);
        } else if (qzFont* font = FontFor(pointSize, fontFlags & ~4); font && target) {
            target->SetFont(font);
        }
        return TRUE;
    }
    return FALSE;
}

// --- objects ---------------------------------------------------------------------------------

Bool qzHtml::HandleObjectTag(qzDC* target, char** cursor, char* wordBuffer, const char* tag)
{
    (void)cursor;
    (void)wordBuffer;
    const char* at = attributesOf(tag);
    qzHtmlString name, value;

    if (prefix(tag, "CENTER", 6) || exact(tag, "/CENTER")) {
        breakPending = 1;
        centring = tag[0] != '/';
        return TRUE;
    }
    if (prefix(tag, "IMG", 3)) {
        PlaceImage(target, at);
        return TRUE;
    }
    // The rule takes a line of its own, with one unitHeight above and one below it.
    if (prefix(tag, "HR", 2)) {
        int size = 2;
        while (NextAttribute(&at, name, value)) {
            if (is(name, "SIZE") && value.NotEmpty())
                size = std::atoi(value.Chars());
            else if (is(name, "CLEAR"))
                ClearFloats();
        }
        // Goes straight to the bottom of an image that is no longer active, so the rule does not
        // cross it.
        if (!leftFloatActive && leftFloatBottom != 0) {
            y = leftFloatBottom;
            leftFloatBottom = 0;
        }
        if (x != leftMargin)
            y += lineHeight;
        y += unitHeight;
        if (!leftFloatActive)
            leftMargin = baseLeftMargin;
        x = leftMargin;
        if (drawing && !belowBand && target) {
            // Inset by twice the base margin at each end: with both margins 5 and rightLimit 600
            // it runs from 15 to 590.
            const float x1 = x + baseLeftMargin * 2, x2 = rightLimit - baseLeftMargin * 2;
            qzColour dark, light;
            dark.SetByName("DARK GREY");
            light.Set(240, 240, 240);
            UsePen(target, dark, 1);
            target->DrawLine(x1, y, x2, y);
            target->DrawLine(x1, y, x1, y + 3);
            // Dark lines at the top and left with light ones at the bottom and right make the rule
            // look sunken. SIZE changes only the width of the light pen, which is kept from going
            // below 0; the positions stay fixed.
            UsePen(target, light, size - 1 > 0 ? size - 1 : 0);
            target->DrawLine(x1 + 1, y + 2, x2, y + 2);
            target->DrawLine(x2, y + 2, x2, y - 1);
            UsePen(target, textColour, 1);
        }
        y += unitHeight;
        return TRUE;
    }
    if (prefix(tag, "BASE", 4)) {
        while (NextAttribute(&at, name, value))
            if (is(name, "HREF"))
                requestedURL = value;
        return TRUE;
    }
    if (prefix(tag, "BODY", 4)) {
        // The defaults come first, so a BODY without colours, or with names that cannot be read,
        // gives black on light grey. The members change only after all attributes are read.
        qzColour back, text;
        back.SetByName("LIGHT GREY");
        text.SetByName("BLACK");
        qzHtmlString background;
        while (NextAttribute(&at, name, value)) {
            if (is(name, "BGCOLOR"))
                readColour(value, back);
            else if (is(name, "TEXT"))
                readColour(value, text);
            else if (is(name, "BACKGROUND"))
                background = value;
        }
        // The page starts from the base font, whatever tags before BODY have set.
        pointSize = basePointSize;
        fontFlags = 0;
        SetPageFont(target);
        backgroundColour = back;
        textColour = text;
        // The order counts: the new colours are applied before Clear, and the background is tiled
        // after it, or Clear would wipe the tiles.
        ApplyPageColours();
        Clear();
        if (target)
            target->SetTextForeground(&textColour);
        qzHtmlString file;
        // Tiling is tried only once the file has been located, and the file is remembered only
        // when tiling worked.
        if (background.NotEmpty() && OpenLocation(background.Chars(), TRUE, file, FALSE) &&
            TileBackground(target, file.Chars(), 0, float(clientWidth), float(scrollY * qzHTML_SCROLL_UNIT),
                           float(clientHeight)))
            backgroundImageFile = file;
        return TRUE;
    }
    if (prefix(tag, "FONT", 4)) {
        while (NextAttribute(&at, name, value)) {
            if (is(name, "COLOR")) {
                // textColour itself changes, so the pens that HR and LI put back, and the colour
                // /A returns to, follow the new one.
                if (readColour(value, textColour))
                    SetForeground(target, textColour);
            } else if (is(name, "SIZE")) {
                // The remainder keeps its sign and holds the offset between -6 and 6: "+2" adds 2,
                // "-1" takes 1 off and "12" adds 5.
                pointSize = basePointSize + std::atoi(value.Chars()) % 7;
            }
        }
        SetPageFont(target);
        return TRUE;
    }
    // Only the size goes back to the base.
    if (exact(tag, "/FONT")) {
        pointSize = basePointSize;
        SetPageFont(target);
        return TRUE;
    }
    if (prefix(tag, "BGSOUND", 7)) {
        while (NextAttribute(&at, name, value))
            if (is(name, "SRC") && layoutCount == 0)
                AddPendingLoad("", "", value.Chars(), x, y, 0, 0);
        return TRUE;
    }
    if (prefix(tag, "META", 4)) {
        // "5;URL=next.htm" reads as the seconds followed by an attribute URL.
        qzHtmlString text(at);
        std::string copy(text.Chars());
        // CONTENT="5;URL=next.htm" turns into CONTENT="5 URL=next.htm", from which NextAttribute
        // reads 5, then URL with "next.htm", ending at the quote. Only the first semicolon is
        // replaced, so others in the address survive.
        const size_t semicolon = copy.find(';');
        if (semicolon != std::string::npos)
            copy[semicolon] = ' ';
        const char* meta = copy.c_str();
        // The parts are collected first and judged after the loop, so HTTP-EQUIV may come before
        // or after CONTENT.
        bool refresh = false;
        int seconds = 0;
        qzHtmlString url("");
        while (NextAttribute(&meta, name, value)) {
            if (is(name, "HTTP-EQUIV"))
                refresh = refresh || is(value, "REFRESH");
            else if (is(name, "CONTENT"))
                seconds = std::atoi(value.Chars());
            else if (is(name, "URL"))
                url = value;
        }
        // Both parts are needed: another kind of META, or a time that reads as 0, leaves the
        // refresh settings unchanged.
        if (refresh && seconds != 0) {
            refreshSeconds = seconds;
            refreshURL = url;
        }
        return TRUE;
    }
    if (prefix(tag, "MAP", 3)) {
        while (NextAttribute(&at, name, value)) {
            // Maps are built only while layoutCount is 0; they stay in the list for later passes.
            if (!is(name, "NAME") || layoutCount != 0)
                continue;
            qzHtmlImageMap* map = new (std::nothrow) qzHtmlImageMap;
            if (!map)
                continue;
            map->name = value;
            map->areas = nullptr;
            map->next = imageMaps;
            imageMaps = map;
        }
        // Set in each pass, not just the first, so that the AREA tags that follow are still
        // recognised.
        inMap = 1;
        return TRUE;
    }
    if (inMap && prefix(tag, "AREA", 4)) {
        // Later passes take the tag without adding the area a second time.
        if (layoutCount != 0 || !imageMaps)
            return TRUE;
        qzHtmlString shape("rect"), href("");
        // Numbers missing from COORDS stay 0, because sscanf stops at the first one it cannot
        // read.
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        while (NextAttribute(&at, name, value)) {
            if (is(name, "SHAPE"))
                shape = value;
            else if (is(name, "HREF"))
                href = value;
            else if (is(name, "COORDS"))
                std::sscanf(value.Chars(), "%d,%d,%d,%d", &x1, &y1, &x2, &y2);
        }
        qzHtmlMapArea* area = new (std::nothrow) qzHtmlMapArea;
        if (!area)
            return TRUE;
        area->shape = shape;
        area->href = href;
        area->x = float(x1);
        area->y = float(y1);
        // The corners become a size: "10,20,110,60" gives an area at 10, 20 that is 100 wide and
        // 40 high.
        area->width = float(x2 - x1);
        area->height = float(y2 - y1);
        area->next = imageMaps->areas;
        // The head of imageMaps is the map opened last, so areas go to the MAP they stand in.
        imageMaps->areas = area;
        return TRUE;
    }
    if (exact(tag, "/MAP")) {
        inMap = 0;
        return TRUE;
    }
    return FALSE;
}

// Places an image in four steps: read the attributes, settle the size, record the clickable
// rectangle, then move the margins and the text position past the image. The size comes from WIDTH
// and HEIGHT when both are given, otherwise from the image itself. The layout steps run in passes
// that do not draw too, so that text falls in the same place each time.
void qzHtml::PlaceImage(qzDC* target, const char* at)
{
    qzHtmlString name, value, source, video, mapReference;
    int isMap = 0, sizes = 0;
    enum { top, middle, bottom } align = top;
    const float x0 = x, y0 = y;
    // Below 0 means not given; DrawImage gets pointers to both and can fill in the real size.
    float width = -1, height = -1;
    while (NextAttribute(&at, name, value)) {
        if (is(name, "SRC")) {
            source = value;
        } else if (is(name, "DYNSRC")) {
            video = value;
        } else if (is(name, "ISMAP")) {
            isMap = 1;
        } else if (is(name, "USEMAP")) {
            mapReference = value;
        } else if (is(name, "ALIGN")) {
            if (is(value, "MIDDLE"))
                align = middle;
            else if (is(value, "BOTTOM"))
                align = bottom;
            else if (is(value, "LEFT"))
                leftFloatActive = 1;
            else if (is(value, "RIGHT"))
                rightFloatActive = 1;
            else
                align = top;
        } else if (is(name, "WIDTH")) {
            width = float(std::atoi(value.Chars()));
            sizes++;
        } else if (is(name, "HEIGHT")) {
            height = float(std::atoi(value.Chars()));
            sizes++;
        } else if (is(name, "CLEAR")) {
            ClearFloats();
        }
    }
    // One size alone is not enough: the image is then opened as if none were given.
    const bool sized = sizes >= 2;
    const bool visible = drawing && !belowBand;
    float ix = x, iy = y;
    // The steps below need the width and height, so the image has to be opened now. If it cannot
    // be located or drawn, the method returns before it touches a margin or a hot spot.
    if (!sized) {
        qzHtmlString file;
        if (!source.NotEmpty() || !OpenLocation(source.Chars(), TRUE, file, FALSE) ||
            !DrawImage(!visible, target, file.Chars(), &ix, &iy, &width, &height))
            return;
    }
    if (centring) {
        // With leftMargin 5, rightLimit 605 and a width of 200, the room on each side is 200 and
        // the image starts at 205. An image wider than the line starts at the margin.
        const float room = (rightLimit - leftMargin - width) / 2;
        x = leftMargin + (room > 0 ? room : 0);
    } else if (rightFloatActive) {
        x = rightLimit - width;
    }
    // With both sizes known the layout need not wait: the image is queued with its rectangle and
    // the text goes on around it.
    if (sized && visible && busyDepth == 1) {
        // The page may be drawn again while a load is still waiting, so an address already in the
        // queue is not added twice.
        auto pending = [&](const qzHtmlString& url, bool isVideo) {
            for (qzHtmlPendingLoad* load = pendingLoads; load; load = load->next)
                if ((isVideo ? load->videoURL : load->imageURL) == url)
                    return true;
            return false;
        };
        if (layoutCount == 0 && video.NotEmpty() && !pending(video, true))
            AddPendingLoad("", video.Chars(), "", x, y, width, height);
        if (source.NotEmpty() && !pending(source, false))
            AddPendingLoad(source.Chars(), "", "", x, y, width, height);
    }
    if (layoutCount == 0) {
        // The hot spot that the open A tag put at the head of the list takes the image's
        // rectangle. Clearing anchorOpen then keeps /A from replacing it with the extent of the
        // text.
        if (anchorOpen && hotSpots) {
            hotSpots->x = x;
            hotSpots->y = y;
            hotSpots->width = width;
            hotSpots->height = height;
            hotSpots->isMap = isMap;
            hotSpots->mapReference = mapReference.NotEmpty() ? mapReference : qzHtmlString("");
            anchorOpen = 0;
        } else if (mapReference.NotEmpty()) {
            // An image with a map but no link around it gets a hot spot of its own.
            AddHotSpot(0, mapReference, x, y, width, height);
            hotSpots->mapReference = mapReference;
        }
    }
    const bool floating = leftFloatActive || rightFloatActive;
    if (rightLimit > x + width) {
        if (rightFloatActive) {
            rightLimit = x;
            if (y + height > rightFloatBottom)
                rightFloatBottom = y + height;
            x = x0;
        } else {
            // The image's right edge becomes the margin for the lines beside it: at x 5 with a
            // width of 100, text starts at 105. This holds for images without a float too.
            leftMargin = x + width;
            // The deepest bottom wins when several images stand side by side.
            if (y + height > leftFloatBottom)
                leftFloatBottom = y + height;
            x = x + width;
        }
    } else {
        x = leftMargin;
    }
    y = y0;
    // Moves the text line to the image's middle or foot; a floating image leaves it at the top. At
    // y 100 with a height of 60 and a unitHeight of 16, BOTTOM gives 144 and MIDDLE 122.
    if (!floating) {
        if (align == bottom)
            y = y + height - unitHeight;
        else if (align == middle)
            y = y + height / 2 - unitHeight / 2;
    }
    if (centring)
        ClearFloats();
}

// Puts the new spot at the head of the list, where the A, /A and image code reaches it through
// hotSpots to fill in the rest. When memory runs out the list is left as it was.
void qzHtml::AddHotSpot(int nameFlag, const qzHtmlString& target, float atX, float atY, float width, float height)
{
    qzHtmlHotSpot* spot = new (std::nothrow) qzHtmlHotSpot;
    if (!spot)
        return;
    spot->nameFlag = nameFlag;
    spot->isMap = 0;
    spot->target = target;
    spot->mapReference = "";
    spot->x = atX;
    spot->y = atY;
    spot->width = width;
    spot->height = height;
    spot->next = hotSpots;
    hotSpots = spot;
}

// --- head tags -------------------------------------------------------------------------------

Bool qzHtml::HandleHeadTag(qzDC* target, char** cursor, char* wordBuffer, const char* tag)
{
    (void)cursor;
    const char* at = attributesOf(tag);
    qzHtmlString name, value;
    const bool visible = drawing && !belowBand;

    // Has to come before the "/H" test below, which would take /HEAD for the end of a heading.
    if (exact(tag, "HEAD") || exact(tag, "/HEAD"))
        return TRUE;
    // The blank keeps ADDRESS, AREA and other names in A out of this branch.
    if (prefix(tag, "A ", 2)) {
        PushFont();
        while (NextAttribute(&at, name, value)) {
            const bool href = is(name, "HREF");
            if (href) {
                if (visible && target) {
                    // A target within the page is looked up as written; others are resolved first.
                    const bool visited =
                        value[0] == '#' ? IsVisited(value.Chars()) : IsVisited(ResolveURL(value.Chars()).Chars());
                    qzColour colour;
                    colour.SetByName(visited ? "MAROON" : "BLUE");
                    // Set on the target only, while textColour keeps the page's colour for /A to
                    // return to.
                    target->SetTextForeground(&colour);
                }
                pointSize = basePointSize;
                // Replaces the flags instead of adding to them, so bold or italic text around the
                // link does not carry into it.
                fontFlags = 4;
                SetPageFont(target);
            } else if (is(name, "NAME")) {
                // A named anchor gets the same size and flag as an H4 heading.
                pointSize = pointSizes[4];
                fontFlags = 1;
                SetForeground(target, textColour);
                SetPageFont(target);
            } else {
                if (is(name, "CLEAR"))
                    ClearFloats();
                continue;
            }
            if (layoutCount == 0) {
                // The spot has no size yet: an image inside the link or the /A tag supplies it.
                // The first argument is 1 for a NAME and 0 for an HREF.
                AddHotSpot(href ? 0 : 1, value, x, y, 0, 0);
                anchorOpen = 1;
            }
        }
        return TRUE;
    }
    if (exact(tag, "/A")) {
        PopFont();
        SetPageFont(target);
        SetForeground(target, textColour);
        // Skipped when an image has already given the spot its rectangle.
        if (layoutCount == 0 && anchorOpen && hotSpots) {
            qzHtmlHotSpot* spot = hotSpots;
            // A link that ran on to another line keeps only its last line as the rectangle: begun
            // at y 100 and ended at y 116 with x at 65 and the margin at 5, it covers 5 to 65, one
            // lineHeight high.
            if (spot->y != y) {
                spot->x = leftMargin;
                spot->y = y;
            }
            if (centring || paragraphCentring)
                spot->x = lastRunX;
            spot->width = x - spot->x;
            spot->height = y + lineHeight - spot->y;
        }
        anchorOpen = 0;
        return TRUE;
    }
    // The digit test keeps HR and HTML out and bounds the index into pointSizes to 1 through 6.
    if ((tag[0] == 'H' || tag[0] == 'h') && tag[1] >= '1' && tag[1] <= '6') {
        PushFont();
        pointSize = pointSizes[tag[1] - '0'];
        fontFlags = 1;
        SetPageFont(target);
        breakPending = 1;
        // Done before the gap is added, so that the gap is counted from below the image.
        MoveBelowLeftFloat();
        y += unitHeight;
        return TRUE;
    }
    if (prefix(tag, "/H", 2)) {
        PopFont();
        SetPageFont(target);
        breakPending = 1;
        y += unitHeight;
        return TRUE;
    }
    // Comments and document type lines are taken and have no effect.
    if (tag[0] == '!')
        return TRUE;
    if (prefix(tag, "TITLE", 5)) {
        suppressText = 1;
        return TRUE;
    }
    if (exact(tag, "/TITLE")) {
        // The title is read from the word buffer, so it has to be set before anything else fills
        // that buffer.
        if (parentWindow)
            parentWindow->SetTitle(wordBuffer);
        suppressText = 0;
        return TRUE;
    }
    if (exact(tag, "COMMENT") || exact(tag, "/COMMENT")) {
        suppressText = tag[0] != '/';
        return TRUE;
    }
    if (exact(tag, "/PLAINTEXT") || exact(tag, "PLAINTEXT")) {
        const bool on = tag[0] != '/';
        plainMode = on;
        // Only bit 8 changes here; the other styles stay in force.
        fontFlags = on ? (fontFlags | 8) : (fontFlags & ~8);
        SetPageFont(target);
        return TRUE;
    }
    if (prefix(tag, "MARQUEE", 7)) {
        // Emptied first, so a marquee without colours does not show those of the one before it.
        marqueeText = "";
        marqueeBackground = "";
        marqueeForeground = "";
        while (NextAttribute(&at, name, value)) {
            if (is(name, "BGCOLOR"))
                marqueeBackground = value;
            else if (is(name, "TEXT"))
                marqueeForeground = value;
            else if (is(name, "CLEAR"))
                ClearFloats();
        }
        x = leftMargin;
        y += unitHeight;
        marqueePointSize = pointSize;
        marqueeFontFlags = fontFlags | 1 | 8;
        float charWidth = 0, charHeight = 0;
        // The font goes on the target only to measure one X, whose width stands for each
        // character; SetPageFont below puts the page's font back. Without a font or a target both
        // measures stay 0.
        if (qzFont* font = FontFor(marqueePointSize, marqueeFontFlags); font && target) {
            target->SetFont(font);
            target->GetTextExtent("X", &charWidth, &charHeight);
        }
        marqueeCharWidth = charWidth;
        // With both margins 5 and rightLimit 605, the box starts at 15 and is 590 wide, so it ends
        // at the limit.
        marqueeX = baseLeftMargin * 2 + leftMargin;
        marqueeY = y;
        marqueeWidth = rightLimit - leftMargin - baseLeftMargin * 2;
        marqueeHeight = charHeight + 10;
        marqueeOffset = 0;
        SetPageFont(target);
        // The text goes on 50 below the box: from y 100 and a character height of 16, the box is
        // 26 high and y becomes 176.
        y = marqueeY + marqueeHeight + 50;
        suppressText = 1;
        return TRUE;
    }
    if (exact(tag, "/MARQUEE")) {
        // Takes what the word buffer holds at the end tag and puts six blanks in front of it.
        marqueeText = qzHtmlString("      ") + wordBuffer;
        suppressText = 0;
        return TRUE;
    }
    return FALSE;
}

// --- tables and the form ---------------------------------------------------------------------

Bool qzHtml::HandleTableTag(qzDC*, char**, char*, const char* tag)
{
    // Cells flow as ordinary text; the attributes are read and dropped.
    return prefix(tag, "TABLE", 5) || prefix(tag, "TR", 2) || prefix(tag, "TH", 2) || prefix(tag, "TD", 2) ||
           exact(tag, "/TABLE");
}

// The controls belong to the first layout: only while layoutCount is 0 does FORM delete the old
// ones and reset the method to GET. Later passes read the attributes again but leave the controls
// and what the user typed in them alone.
Bool qzHtml::HandleFormTag(qzDC*, char**, char*, const char* tag)
{
    if (prefix(tag, "FORM", 4)) {
        if (layoutCount == 0) {
            formMethod = "GET";
            ClearForm();
        }
        const char* at = attributesOf(tag);
        qzHtmlString name, value;
        while (NextAttribute(&at, name, value)) {
            if (is(name, "ACTION") || is(name, "SCRIPT")) {
                formAction = value;
            } else if (is(name, "METHOD")) {
                formMethod = value;
            } else if (is(name, "CLEAR")) {
                if (leftFloatBottom != 0)
                    y = leftFloatBottom;
                leftFloatBottom = leftFloatActive = rightFloatActive = 0;
                leftMargin = x = 5;
            }
        }
        return TRUE;
    }
    if (exact(tag, "/FORM")) {
        suppressText = 0;
        return TRUE;
    }
    return FALSE;
}

// The argument decides: TRUE shows the controls and FALSE hides them. The walk uses the table's
// own cursor, so nothing called from the loop may start another walk over formTable.
void qzHtml::HideFormItems(Bool show)
{
    formTable.BeginFind();
    while (qzNode* node = formTable.Next())
        if (qzWindow* control = static_cast<qzWindow*>(node->Data()))
            control->Show(show);
}

void qzHtml::ClearForm()
{
    formTable.BeginFind();
    // The form owns its controls. Between this loop and Clear the nodes hold dangling pointers, so
    // nothing may read the table in between.
    while (qzNode* node = formTable.Next())
        delete static_cast<qzWindow*>(node->Data());
    formTable.Clear();
}

// ---- form submission, reset and file choice -------------------------------------------------

namespace {

// The viewer a form control stands on, or null. Panel items need a panel for their parent, so
// a subclass puts the form's controls on a panel of the viewer's: the nearest viewer among the
// control's ancestors is the form's.
qzHtml* FormViewer(qzWindow& control)
{
    // Starts at the parent, so the control itself is not considered.
    for (qzWindow* w = control.GetParent(); w; w = w->GetParent())
        if (w->IsKindOf(QZ_CLASSINFO(qzHtml)))
            return static_cast<qzHtml*>(w);
    return nullptr;
}

// The value a control adds to a submission; FALSE for classes that add none.
Bool FormFieldValue(qzWindow* control, qzHtmlString& value)
{
    if (control->IsKindOf(QZ_CLASSINFO(qzText))) {
        const char* text = static_cast<qzText*>(control)->GetValue();
        // Copied into value at once, so the result does not depend on how long the control keeps
        // its text. Null becomes empty text.
        value = text ? text : "";
        return TRUE;
    }
    if (control->IsKindOf(QZ_CLASSINFO(qzChoice))) {
        const char* text = static_cast<qzChoice*>(control)->GetStringSelection();
        value = text ? text : "";
        return TRUE;
    }
    if (control->IsKindOf(QZ_CLASSINFO(qzCheckBox))) {
        // An unchecked box still takes part in the submission, with an empty value.
        value = static_cast<qzCheckBox*>(control)->GetValue() ? "on" : "";
        return TRUE;
    }
    return FALSE;
}

// Letters and digits as they are; every other byte as '%' and two upper-case hex digits.
void AppendEscaped(std::string& query, const char* text)
{
    static const char digits[] = "0123456789ABCDEF";
    // "a b" becomes "a%20b" and the byte 0xE9 becomes "%E9". Reading the bytes as unsigned keeps
    // both digit indexes between 0 and 15.
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9')) {
            query += (char)*p;
        } else {
            query += '%';
            query += digits[*p >> 4];
            query += digits[*p & 15];
        }
    }
}

}  // namespace

// Builds the query from the form's controls, then opens the action address with it. The walk over
// formTable is finished before OpenURL runs, because a new page with a form empties that table
// through ClearForm.
void qzHtml::SubmitForm()
{
    std::string query;
    formTable.BeginFind();
    while (qzNode* node = formTable.Next()) {
        qzWindow* control = static_cast<qzWindow*>(node->Data());
        qzHtmlString value;
        if (!control || !FormFieldValue(control, value))
            continue;
        // Separates by what is already there, so skipped controls leave no stray '&': a text q
        // holding "a b" and a checked box all give "q=a%20b&all=on".
        if (!query.empty())
            query += '&';
        query += node->HasStringKey() && node->key.string ? node->key.string : "";
        query += '=';
        AppendEscaped(query, value.Chars());
    }
    // Kept in the member while OpenURL runs and emptied at the end.
    formQuery = query.c_str();
    OnSetStatusText("Loading...");
    // The depth and the busy cursor are raised together and must both be undone below; a return
    // added in between would leave them set.
    busyDepth++;
    qzBeginBusyCursor();
    // The method is compared exactly: "get" or "post" in lower case opens nothing.
    if (strcmp(formMethod.Chars(), "GET") == 0) {
        // Shares formAction's body until the first += gives target one of its own, so formAction
        // stays unchanged for the next submission.
        qzHtmlString target = formAction;
        target += "?";
        target += formQuery;
        OpenURL(target.Chars(), FALSE);
    } else if (strcmp(formMethod.Chars(), "POST") == 0) {
        OpenURL(formAction.Chars(), TRUE);
    }
    qzEndBusyCursor();
    busyDepth--;
    OnSetStatusText("Done");
    formQuery = "";
}

// Puts the controls back to their starting state, which their client data holds: for a choice the
// text to select, for a check box any non-null value to mean checked. Code that creates these
// controls has to store it that way. Text fields are simply emptied.
void qzHtml::ResetForm()
{
    formTable.BeginFind();
    while (qzNode* node = formTable.Next()) {
        qzWindow* control = static_cast<qzWindow*>(node->Data());
        if (!control)
            continue;
        if (control->IsKindOf(QZ_CLASSINFO(qzText)))
            static_cast<qzText*>(control)->SetValue("");
        else if (control->IsKindOf(QZ_CLASSINFO(qzChoice)))
            static_cast<qzChoice*>(control)->SetStringSelection((const char*)control->GetClientData());
        else if (control->IsKindOf(QZ_CLASSINFO(qzCheckBox)))
            static_cast<qzCheckBox*>(control)->SetValue(control->GetClientData() != 0);
    }
}

// Callback for a submit control; it does nothing when the control stands on no viewer.
void SubmitHtmlForm(qzWindow& control, qzCommandEvent&)
{
    if (qzHtml* viewer = FormViewer(control))
        viewer->SubmitForm();
}

// Finds the form the same way and resets it without opening anything.
void ResetHtmlForm(qzWindow& control, qzCommandEvent&)
{
    if (qzHtml* viewer = FormViewer(control))
        viewer->ResetForm();
}

// The control's client data must be the window that receives the name, or null, since IsKindOf is
// called on it before the cast.
void ChooseHtmlFormFile(qzWindow& control, qzCommandEvent&)
{
    qzWindow* target = (qzWindow*)control.GetClientData();
    const char* chosen = qzFileSelector("Select file", nullptr, nullptr, nullptr, "*.*", 0, nullptr);
    // A null result from the selector, as when the user cancels, leaves the field as it was.
    if (chosen && target && target->IsKindOf(QZ_CLASSINFO(qzText)))
        static_cast<qzText*>(target)->SetValue(chosen);
}

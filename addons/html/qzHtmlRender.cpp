// The render pass of the HTML viewer. One pass reads the page text from the start, or from a
// checkpoint, splits it into words, tags and character references, wraps the words into lines,
// draws the lines inside the visible band and hands every tag to the tag handlers. Only what the
// handlers record during the first layout (hot spots, image maps, pending loads, checkpoints)
// and the page's size outlive a pass.
//
// The page is outside data: words, tags and reference names longer than the buffers are cut
// short, and a wrap never moves back to text it has already moved back to, so a pass always ends.
#include "addons/html/qzHtmlRender.h"

#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Turns the page text into positioned lines in a single character loop, Render, whose state lives
// in the viewer's fields so that the tag handlers can change margins, fonts and alignment between
// characters. Finished words go to PlaceWord, which draws them at once or, on centred lines,
// queues them until FlushCentredLine knows the width of the whole line. During the first layout
// SaveCheckpoint copies the state at intervals, and later passes resume from a copy near the
// visible band. Measure sets the page font before it measures, so widths follow the current size
// and flags.
void qzHtml::FreeCheckpoints() { qzHtmlFreeList(checkpoints); }
void qzHtml::FreeFontStack() { qzHtmlFreeList(fontStack); }
void qzHtml::FreeCentredRuns() { qzHtmlFreeList(centredRuns); }

void qzHtml::FreeImageMaps()
{
    while (imageMaps) {
        // The next pointer is read before the delete, and the areas go first because the map is
        // their only way in.
        qzHtmlImageMap* next = imageMaps->next;
        qzHtmlFreeList(imageMaps->areas);
        delete imageMaps;
        imageMaps = next;
    }
}

qzHtmlString qzHtml::FindMapArea(const char* mapName, float px, float py)
{
    if (!mapName)
        return qzHtmlString();
    for (qzHtmlImageMap* map = imageMaps; map; map = map->next) {
        if (_stricmp(map->name.Chars(), mapName) != 0)
            continue;
        // Left and top edges belong to the area, right and bottom edges do not, so areas that
        // touch never both match: x 10 with width 20 covers 10 up to, but not including, 30. When
        // no area holds the point, a later map of the same name is still tried.
        for (qzHtmlMapArea* area = map->areas; area; area = area->next)
            if (area->x <= px && px < area->x + area->width && area->y <= py && py < area->y + area->height)
                return area->href;
    }
    return qzHtmlString();
}

void qzHtml::SetPageFont(qzDC* target)
{
    // When no font is found the target keeps the one it has.
    if (qzFont* font = FontFor(pointSize, fontFlags); font && target)
        target->SetFont(font);
}

void qzHtml::UsePen(qzDC* target, const qzColour& colour, int width)
{
    if (!target || !GlobalPenList)
        return;
    if (qzPen* pen = GlobalPenList->FindOrCreatePen(&colour, width, qzSOLID))
        target->SetPen(pen);
}

void qzHtml::PushFont()
{
    qzHtmlFontState* state = new (std::nothrow) qzHtmlFontState;
    if (!state)
        return;
    state->textColour = textColour;
    state->pointSize = pointSize;
    state->fontFlags = fontFlags;
    state->next = fontStack;
    fontStack = state;
}

void qzHtml::PopFont()
{
    qzHtmlFontState* state = fontStack;
    // A closing tag without its opening one lands here: the size and flags fall back to the base,
    // and the text colour stays.
    if (!state) {
        fontFlags = 0;
        pointSize = pointSizes[0];
        return;
    }
    textColour = state->textColour;
    pointSize = state->pointSize;
    fontFlags = state->fontFlags;
    fontStack = state->next;
    delete state;
}

void qzHtml::FlushCentredLine(qzDC* target)
{
    // The starting x depends on the width of the whole line, so the runs are walked twice, first
    // to add up widths and then to draw. Measure reads the font from the fields, so each run's
    // size and flags are loaded into them and the current ones are put back at the end.
    const int savedSize = pointSize, savedFlags = fontFlags;
    const qzColour savedColour = textColour;
    float total = 0;
    for (qzHtmlTextRun* run = centredRuns; run; run = run->next) {
        pointSize = run->pointSize;
        fontFlags = run->fontFlags;
        total += Measure(target, run->text.Chars(), nullptr);
    }
    // With limits 5 and 605 and a total of 300, room is 150 and the line starts at 155; a line too
    // wide starts at the left margin.
    const float room = (rightLimit - leftMargin - total) / 2;
    x = leftMargin + (room > 0 ? room : 0);
    lastRunX = x;
    while (centredRuns) {
        qzHtmlTextRun* run = centredRuns;
        pointSize = run->pointSize;
        fontFlags = run->fontFlags;
        SetPageFont(target);
        float height = 0;
        const float width = Measure(target, run->text.Chars(), &height);
        // Outside the band the text is measured but not drawn, so the positions come out the same
        // either way.
        if (drawing && !belowBand && target)
            target->DrawText(run->text.Chars(), x, y);
        if (height > lineHeight)
            lineHeight = height;
        x += width;
        centredRuns = run->next;
        delete run;
    }
    pointSize = savedSize;
    fontFlags = savedFlags;
    textColour = savedColour;
    SetPageFont(target);
}

float qzHtml::Measure(qzDC* target, const char* text, float* height)
{
    // A null target or empty text measures 0 by 0, and *height is overwritten with that 0 as well.
    float width = 0, h = 0;
    if (target && text && *text) {
        SetPageFont(target);
        target->GetTextExtent(text, &width, &h);
    }
    if (height)
        *height = h;
    return width;
}

void qzHtml::ClearFloats()
{
    // A bottom of 0 stands for no float, and y then stays where it is.
    if (leftFloatBottom != 0)
        y = leftFloatBottom;
    leftFloatBottom = 0;
    leftFloatActive = rightFloatActive = 0;
    leftMargin = baseLeftMargin;
    x = leftMargin;
    rightLimit = baseRightLimit;
}

void qzHtml::MoveBelowLeftFloat()
{
    // Moves down only when the float has ended but its bottom is still recorded. While the float
    // is active, x just returns to the margin beside it.
    if (!leftFloatActive && leftFloatBottom != 0) {
        y = leftFloatBottom;
        leftFloatBottom = 0;
    }
    if (!leftFloatActive)
        leftMargin = baseLeftMargin;
    x = leftMargin;
}

namespace {

const int kBufferSize = qzHTML_WORD_BUFFER_SIZE;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Stores a character at the cursor unless the buffer is full (the last byte stays for the end).
void store(char*& cursor, char* buffer, char c)
{
    // Further characters are dropped silently. The cursor can reach the last byte but not pass it,
    // which is why the code may write the closing zero at the cursor without a test.
    if (cursor < buffer + kBufferSize - 1)
        *cursor++ = c;
}

const char* skipSpace(const char* p)
{
    while (*p && isSpace(*p))
        p++;
    return p;
}

}  // namespace

// Ends the word at end, so that byte must lie inside the buffer. On a centred line the word is
// queued with its font and x stays put; otherwise it is drawn at x, and x moves to its right edge.
void qzHtml::PlaceWord(qzDC* target, char* wordBuffer, char* end)
{
    *end = 0;
    if (centring || paragraphCentring) {
        qzHtmlTextRun* run = new (std::nothrow) qzHtmlTextRun;
        if (!run)
            return;
        run->text = wordBuffer;
        run->pointSize = pointSize;
        run->fontFlags = fontFlags;
        run->textColour = textColour;
        run->next = nullptr;
        // Runs are appended at the tail because FlushCentredLine draws them from the head, in
        // reading order.
        qzHtmlTextRun** tail = &centredRuns;
        while (*tail)
            tail = &(*tail)->next;
        *tail = run;
        return;
    }
    float height = 0;
    const float width = Measure(target, wordBuffer, &height);
    // A right-aligned word is pushed against the right limit, which leaves x at that limit. One
    // too wide for the line is placed at x.
    float at = x;
    if (paragraphRight && rightLimit - width > leftMargin)
        at = rightLimit - width;
    lastRunX = at;
    if (drawing && !belowBand && target)
        target->DrawText(wordBuffer, at, y);
    if (height > lineHeight)
        lineHeight = height;
    x = at + width;
}

// Keeps what Render needs to go on from position as if it had read the page from the top. A new
// field that carries layout from one line to the next has to be added here and to the restore in
// Render.
void qzHtml::SaveCheckpoint(const char* position)
{
    qzHtmlCheckpoint* point = new (std::nothrow) qzHtmlCheckpoint;
    if (!point)
        return;
    point->y = y;
    point->leftMargin = leftMargin;
    point->position = position;
    point->fontFlags = fontFlags;
    point->centring = centring;
    point->preformatted = preformatted;
    point->listDepth = listDepth;
    point->paragraphCentring = paragraphCentring;
    point->paragraphRight = paragraphRight;
    point->pointSize = pointSize;
    point->noWrap = noWrap;
    point->plainMode = plainMode;
    std::memcpy(point->listTypes, listTypes, sizeof listTypes);
    std::memcpy(point->listCounters, listCounters, sizeof listCounters);
    point->bulletType = bulletType;
    point->textColour = textColour;
    // The newest goes first, so the list runs from the bottom of the page upwards; the search in
    // Render relies on that.
    point->next = checkpoints;
    checkpoints = point;
}

void qzHtml::Render(qzDC* target, Bool fullPass)
{
    // Raised for the length of the pass; each way out has to lower it again.
    busyDepth++;
    char* wordBuffer = new (std::nothrow) char[kBufferSize];
    char* tagBuffer = new (std::nothrow) char[kBufferSize];
    if (!wordBuffer || !tagBuffer || !pageText) {
        delete[] wordBuffer;
        delete[] tagBuffer;
        busyDepth--;
        return;
    }
    char* cursor = wordBuffer;
    *wordBuffer = *tagBuffer = 0;
    bool previousBlank = true;

    baseLeftMargin = leftMargin = 5;
    baseRightLimit = rightLimit = float(clientWidth - 25);
    // A first layout or a full pass draws from the start. A repaint begins with drawing off and
    // turns it on at a checkpoint or near the band.
    const bool repaint = layoutCount > 0 && !fullPass;
    drawing = !repaint;
    belowBand = 0;
    inTag = inEntity = preformatted = plainMode = noWrap = paragraphCentring = paragraphRight = 0;
    listDepth = quoteDepth = centring = suppressText = breakPending = anchorOpen = 0;
    leftFloatActive = rightFloatActive = leftFloatBottom = rightFloatBottom = 0;
    lineHeight = lastRunX = 0;
    inMap = 0;
    bulletType = '1';
    std::memset(listTypes, 0, sizeof listTypes);
    std::memset(listCounters, 0, sizeof listCounters);
    FreeFontStack();
    FreeCentredRuns();
    x = y = leftMargin;

    if (target)
        target->SetTextForeground(&textColour);
    UsePen(target, textColour, 1);
    basePointSize = pointSize = pointSizes[0];
    fontFlags = plainTextPage ? 8 : 0;
    SetPageFont(target);

    ViewStart(&scrollX, &scrollY);
    scrolled = scrollX != lastScrollX || scrollY != lastScrollY;
    lastScrollX = scrollX;
    lastScrollY = scrollY;
    unitHeight = 0;
    // The sample's size in the base font serves as a unit: its width scales the indents and its
    // height is that of an empty line.
    unitWidth = Measure(target, "B\\n", &unitHeight);

    // The band reaches one client height above the visible part and 100 pixels below it. With a
    // client height of 400 and the view at 1000, it runs from 600 to 1500.
    const float bandTop = float(scrollY * qzHTML_SCROLL_UNIT - clientHeight);
    const float bandBottom = float(scrollY * qzHTML_SCROLL_UNIT + clientHeight + 100);
    const char* p = pageText;
    const char* backedTo = nullptr;  // the furthest point a wrap has moved back to
    int lineNumber = 0;

    if (layoutCount > 0) {
        if (scrolled)
            HideFormItems(FALSE);
        // The first checkpoint at or above the top of the band is the nearest one: with points at
        // 2000, 1000 and 5 and a band top of 1200, the pass resumes at 1000. If there is none, it
        // starts at the top of the page.
        qzHtmlCheckpoint* point = checkpoints;
        while (point && point->y > bandTop)
            point = point->next;
        if (point) {
            y = point->y;
            leftMargin = point->leftMargin;
            x = leftMargin;
            p = point->position;
            fontFlags = point->fontFlags;
            centring = point->centring;
            preformatted = point->preformatted;
            listDepth = point->listDepth;
            paragraphCentring = point->paragraphCentring;
            paragraphRight = point->paragraphRight;
            pointSize = point->pointSize;
            noWrap = point->noWrap;
            plainMode = point->plainMode;
            std::memcpy(listTypes, point->listTypes, sizeof listTypes);
            std::memcpy(listCounters, point->listCounters, sizeof listCounters);
            bulletType = point->bulletType;
            textColour = point->textColour;
            if (target)
                target->SetTextForeground(&textColour);
            // Tiled before any text of this pass is drawn, since it would otherwise cover it.
            if (backgroundImageFile.NotEmpty())
                TileBackground(target, backgroundImageFile.Chars(), 0, float(clientWidth),
                               float(scrollY * qzHTML_SCROLL_UNIT), float(clientHeight));
            SetPageFont(target);
            drawing = 1;
        }
    }

    auto startDrawingWhenNear = [&] {
        if (!drawing && repaint && y >= bandTop)
            drawing = 1;
    };
    // An indent counts as content too, because it moves x off the margin.
    auto lineHolds = [&] { return x != leftMargin; };
    // A word longer than the word buffer holds is placed in pieces, each where the last ended, so
    // all of it and the text after it are laid out (a tag or reference name that long is cut). A
    // placed piece is drawn: a wrap may no longer move back before it.
    auto makeRoom = [&](char* into) {
        if (into != wordBuffer || cursor < wordBuffer + kBufferSize - 1)
            return;
        *cursor = 0;
        startDrawingWhenNear();
        if (!suppressText)
            PlaceWord(target, wordBuffer, cursor);
        cursor = wordBuffer;
        backedTo = p;
    };

    bool stopped = false;
    while (*p && !stopped) {
        const char c = *p;
        // Dropped everywhere, so a line end of "\r\n" counts as one newline.
        if (c == '\r') {
            p++;
            continue;
        }
        // Tags and reference names are gathered apart from the words, so the text before them
        // stays in the word buffer for the handlers.
        char* const buffer = (inTag || inEntity) ? tagBuffer : wordBuffer;

        // Word wrap: the text gathered so far no longer fits the line.
        if (!plainTextPage && !preformatted && !inTag && !inEntity && !noWrap && !suppressText && cursor > wordBuffer &&
            (isBlank(c) || c == '-' || c == '\n' || c == '<' || c == '&')) {
            *cursor = 0;
            float height = 0;
            const float width = Measure(target, wordBuffer, &height);
            if (height > lineHeight)
                lineHeight = height;
            // Checked when a blank, hyphen, newline or markup ends a word, before that character
            // is read.
            if (x + width >= rightLimit) {
                char* breakAt = nullptr;
                for (char* q = cursor - 1; q >= wordBuffer; q--)
                    if (*q == ' ' || *q == '-') {
                        breakAt = q;
                        break;
                    }
                // Finds where the last word begins in the page text itself, so that it can be read
                // again on the next line.
                const char* wordStart = p;
                while (wordStart > pageText && !isSpace(wordStart[-1]) && wordStart[-1] != '-' && wordStart[-1] != '>')
                    wordStart--;
                // A break needs a blank or hyphen in the buffer or something already on the line;
                // a lone word too wide for the line stays on it. The wrap must also go back to a
                // point later than the last one, or the same text would be read forever.
                if ((breakAt || lineHolds()) && wordStart > backedTo && wordStart < p) {
                    // With "the quick" gathered and too wide, the buffer is cut to "the" and p
                    // returns to the "q", so "quick" opens the next line.
                    cursor = breakAt ? breakAt : wordBuffer;
                    breakPending = 1;
                    p = backedTo = wordStart;
                }
            }
        }

        if (inTag || !breakPending) {
            if (c == '\n' && !inTag && !inEntity) {
                p++;
                if (plainTextPage) {
                    // A plain text page ends its line in the shared code further down, while
                    // preformatted text does it right here.
                    breakPending = 1;
                } else if (preformatted) {
                    *cursor = 0;
                    float height = unitHeight;
                    if (cursor > wordBuffer) {
                        if (drawing && !belowBand && target)
                            target->DrawText(wordBuffer, x, y);
                        Measure(target, wordBuffer, &height);
                    }
                    if (height > lineHeight)
                        lineHeight = height;
                    y += lineHeight;
                    lineHeight = 0;
                    x = leftMargin + IndentDepth() * 6 * unitWidth;
                    cursor = wordBuffer;
                    // Below the band nothing more is drawn. A repaint can stop there, but a first
                    // layout has to go on to learn the page height.
                    if (y > bandBottom) {
                        belowBand = 1;
                        if (repaint)
                            stopped = true;
                    }
                } else if (!previousBlank && (lineHolds() || cursor > wordBuffer)) {
                    // A newline in flowing text becomes one blank, and none at the start of a line
                    // or after another blank.
                    store(cursor, wordBuffer, ' ');
                    previousBlank = true;
                }
            } else if ((c == '<' || c == '&') && !plainTextPage && !inTag && !inEntity &&
                       (isAsciiLetter(p[1]) || p[1] == '!' || p[1] == '/' || (c == '&' && p[1] == '#'))) {
                // Markup starts only when a letter, '!' or '/' follows, or '#' after '&', so "a <
                // b" stays text. The word so far is placed first, so the handlers see x just
                // behind it.
                startDrawingWhenNear();
                if (cursor > wordBuffer && !suppressText)
                    PlaceWord(target, wordBuffer, cursor);
                *cursor = 0;  // the title and marquee handlers read what was gathered
                if (c == '<')
                    inTag = 1;
                else
                    inEntity = 1;
                p++;
                cursor = tagBuffer;
                previousBlank = false;
            } else if (c == '>' && inTag) {
                p++;
                // Trailing blanks are cut so that the handlers get the tag text without them.
                while (cursor > tagBuffer && cursor[-1] == ' ')
                    cursor--;
                *cursor = 0;
                inTag = 0;
                cursor = wordBuffer;
                if (!plainMode) {
                    // The handlers are asked in this order until one returns TRUE, and
                    // OnUnknownTag gets what none of them took. They receive the cursor by address
                    // and may put text into the word buffer.
                    if (!HandleTextTag(target, &cursor, wordBuffer, tagBuffer) &&
                        !HandleObjectTag(target, &cursor, wordBuffer, tagBuffer) &&
                        !HandleHeadTag(target, &cursor, wordBuffer, tagBuffer) &&
                        !HandleTableTag(target, &cursor, wordBuffer, tagBuffer) &&
                        !HandleFormTag(target, &cursor, wordBuffer, tagBuffer))
                        OnUnknownTag(target, &cursor, wordBuffer, tagBuffer);
                }
                // A handler may have moved the cursor; keep it inside the word buffer.
                if (cursor < wordBuffer || cursor > wordBuffer + kBufferSize - 1)
                    cursor = wordBuffer;
            } else if (c == ';' && inEntity) {
                p++;
                *cursor = 0;
                inEntity = 0;
                cursor = wordBuffer;
                char put = 0;
                if (tagBuffer[0] == '#') {
                    // "#65" gives "A". Codes outside 1 to 255 and names not listed below leave put
                    // at 0, and nothing is written for them.
                    const long code = std::strtol(tagBuffer + 1, nullptr, 10);
                    if (code > 0 && code < 256)
                        put = char(code);
                } else if (std::strcmp(tagBuffer, "lt") == 0) {
                    put = '<';
                } else if (std::strcmp(tagBuffer, "gt") == 0) {
                    put = '>';
                } else if (std::strcmp(tagBuffer, "quot") == 0) {
                    put = '"';
                } else if (std::strcmp(tagBuffer, "amp") == 0) {
                    put = '&';
                } else if (std::strcmp(tagBuffer, "nbsp") == 0) {
                    put = ' ';
                }
                if (put) {
                    makeRoom(wordBuffer);
                    store(cursor, wordBuffer, put);
                    previousBlank = put == ' ';
                }
            } else {
                p++;
                const bool keepAll = plainTextPage || preformatted;
                // Newlines that get this far are inside a tag or reference, since the first branch
                // took the others; when kept, they are stored as blanks.
                if (keepAll || !(isBlank(c) || c == '\n')) {
                    makeRoom(buffer);
                    store(cursor, buffer, c == '\n' ? ' ' : c);
                    previousBlank = isBlank(c);
                } else {
                    // A run of blanks shrinks to one, and it is dropped at the start of a line or
                    // of a tag.
                    const bool holds = cursor > buffer || (buffer == wordBuffer && lineHolds());
                    if (!previousBlank && holds)
                        store(cursor, buffer, ' ');
                    previousBlank = true;
                    p = skipSpace(p);
                }
            }
        }

        if (breakPending && !inTag) {
            // The queued runs go first, because they set x for the text still in the buffer.
            if (centredRuns)
                FlushCentredLine(target);
            breakPending = 0;
            if (!plainTextPage && !preformatted)
                p = skipSpace(p);
            while (cursor > wordBuffer && cursor[-1] == ' ')
                cursor--;
            *cursor = 0;
            startDrawingWhenNear();
            // An empty line takes the unit height, so a break with no text still moves down.
            float height = unitHeight;
            if (cursor > wordBuffer) {
                if (drawing && !belowBand && target)
                    target->DrawText(wordBuffer, x, y);
                Measure(target, wordBuffer, &height);
            }
            cursor = wordBuffer;
            if (height > lineHeight)
                lineHeight = height;
            // Tested with the top of the line just ended, before y moves on. With a float bottom
            // of 120, a line at 116 keeps the narrow margin, and after one at 132 the base margin
            // returns. Without a float the bottom is 0, so the test passes for any y from 0 up.
            if (y >= leftFloatBottom) {
                leftFloatActive = leftFloatBottom = 0;
                leftMargin = baseLeftMargin;
            }
            if (y >= rightFloatBottom) {
                rightFloatActive = rightFloatBottom = 0;
                rightLimit = baseRightLimit;
            }
            y += lineHeight;
            x = leftMargin;
            lineHeight = 0;
            x += IndentDepth() * 6 * unitWidth;
            if (y > bandBottom) {
                belowBand = 1;
                if (repaint && !fullPass) {
                    stopped = true;
                    break;
                }
            }
            if (!plainTextPage && !preformatted)
                p = skipSpace(p);
            previousBlank = true;
            if (layoutCount == 0) {
                if (lineNumber % 100 == 0)
                    SaveCheckpoint(p);
                lineNumber++;
            }
        }
    }

    if (!stopped) {
        if (centredRuns)
            FlushCentredLine(target);
        *cursor = 0;
        // A tag or reference still open at the end of the page is dropped.
        if (!inTag && !inEntity && cursor > wordBuffer && !suppressText) {
            float height = 0;
            if (drawing && !belowBand && target)
                target->DrawText(wordBuffer, x, y);
            Measure(target, wordBuffer, &height);
            if (height > lineHeight)
                lineHeight = height;
        }
        y += lineHeight;
    }
    FreeCentredRuns();
    delete[] wordBuffer;
    delete[] tagBuffer;

    if (layoutCount == 0) {
        // The page ends at the lowest of the text and both floats, with 25 pixels to spare and
        // never less than the client height: in a client height of 400, a bottom of 300 gives 400
        // and one of 390 gives 415.
        float bottom = y;
        if (leftFloatBottom > bottom)
            bottom = leftFloatBottom;
        if (rightFloatBottom > bottom)
            bottom = rightFloatBottom;
        virtualHeight = bottom + 25 > float(clientHeight) ? bottom + 25 : float(clientHeight);
        virtualWidth = float(clientWidth + 25);
    }
    // DrawImage shifts x when centring or a right float is set. The load timer calls it between
    // passes with positions already worked out, so leftovers would move those images.
    leftFloatActive = rightFloatActive = 0;
    centring = 0;
    FreeFontStack();
    fontFlags = 0;
    pointSize = pointSizes[0];
    StartPendingLoads();
    // Counted at the end, because the whole first pass relies on finding 0 here to save
    // checkpoints and set the page size.
    layoutCount++;
    busyDepth--;
}

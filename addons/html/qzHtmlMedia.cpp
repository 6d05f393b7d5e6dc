// The HTML viewer's images, pending loads, timers, marquee, META refresh and media commands.
#include "addons/html/qzHtml.h"

#include "addons/html/qzHtmlImage.h"
#include "foundation/qzTimer.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Loads and shows a page's pictures, and drives its video and sound with MCI command strings. Slow
// items wait on a linked list that the load timer works through one per tick, turning each URL
// into a file name with OpenLocation before drawing or playing it. DrawImage keeps decoded images
// in the viewer's cache list, while TileBackground decodes its picture anew on each call. A second
// timer moves the marquee and checks whether the page is due for a refresh. MCI commands go
// through qzHtmlSendMCI, so one replaceable hook sees them.
void sendToSystem(const char* command) { mciSendStringA(command, nullptr, 0, nullptr); }

// The image type of a file name by its extension, -1 when the viewer reads no such images.
int typeOfFile(const char* file, bool withJpeg)
{
    // The last dot counts, so "a.tar.gif" is a GIF. A dot in a directory name gives an extension
    // with a slash in it, which matches nothing below.
    const char* dot = file ? std::strrchr(file, '.') : nullptr;
    if (!dot)
        return -1;
    const char* ext = dot + 1;
    if (_stricmp(ext, "bmp") == 0)
        return qzHTML_IMAGE_BMP;
    if (_stricmp(ext, "gif") == 0)
        return qzHTML_IMAGE_GIF;
    if (_stricmp(ext, "xpm") == 0)
        return qzHTML_IMAGE_XPM;
    // DrawImage passes true here and TileBackground false, so a JPEG can be drawn in the page but
    // not tiled behind it.
    if (withJpeg && (_stricmp(ext, "jpg") == 0 || _stricmp(ext, "jpeg") == 0))
        return qzHTML_IMAGE_JPG;
    return -1;
}

// A colour given as '#' and six hexadecimal digits, or a name of the colour database.

// A file name put into an MCI command: quoted, so blanks stay inside it and it cannot add words
// of its own; a name holding a double quote cannot be quoted and is refused.
bool quotedForMCI(const char* file, std::string& out)
{
    if (!file || !*file || std::strchr(file, '"'))
        return false;
    out = std::string("\"") + file + "\"";
    return true;
}

}  // namespace

// Replace the pointer to divert the commands; set to null, it makes qzHtmlSendMCI drop them.
void (*qzHtmlMCIHook)(const char* command) = sendToSystem;

void qzHtmlSendMCI(const char* command)
{
    if (qzHtmlMCIHook && command)
        qzHtmlMCIHook(command);
}

// --- timers ----------------------------------------------------------------------------------

void qzHtmlTickTimer::Notify()
{
    // Going from 1 to 2 ticks, before is 1 and the marquee moves; going from 9 to 10, the marquee
    // moves and the refresh is checked too.
    const int before = ticks++;
    if (before % 2 == 1)
        viewer->DrawMarquee();
    if (ticks % 10 == 0)
        viewer->CheckRefresh();
}

void qzHtmlLoadTimer::Notify()
{
    qzHtmlPendingLoad* load = viewer->pendingLoads;
    if (!load) {
        Stop();
        return;
    }
    // The entry leaves the list before any call that may take time or change the list, so from
    // here on this method alone owns it and deletes it below.
    viewer->pendingLoads = load->next;
    qzHtmlString file;
    qzDC* dc = viewer->GetDC();
    if (load->imageURL.NotEmpty()) {
        // DrawImage gets the entry's own fields by address, so a width or height of -1 is filled
        // in there with the image's size.
        if (viewer->OpenLocation(load->imageURL.Chars(), TRUE, file, FALSE))
            viewer->DrawImage(FALSE, dc, file.Chars(), &load->x, &load->y, &load->width, &load->height);
    } else if (load->videoURL.NotEmpty()) {
        if (viewer->OpenLocation(load->videoURL.Chars(), TRUE, file, FALSE))
            viewer->PlayAnimation(dc, file.Chars(), load->x, load->y, load->width, load->height);
    } else if (load->soundURL.NotEmpty()) {
        if (viewer->OpenLocation(load->soundURL.Chars(), TRUE, file, FALSE))
            viewer->PlaySound(file.Chars());
    }
    delete load;
    // Tested again after the work, because the calls above may have queued new loads.
    if (!viewer->pendingLoads)
        Stop();
}

void qzHtml::AddPendingLoad(const char* imageURL, const char* videoURL, const char* soundURL, float x, float y,
                            float width, float height)
{
    qzHtmlPendingLoad* load = new (std::nothrow) qzHtmlPendingLoad;
    if (!load)
        return;
    // A null URL is stored as an empty string, since Notify picks the kind of load with NotEmpty:
    // image first, then video, then sound.
    load->imageURL = imageURL ? imageURL : "";
    load->videoURL = videoURL ? videoURL : "";
    load->soundURL = soundURL ? soundURL : "";
    load->x = x;
    load->y = y;
    load->width = width;
    load->height = height;
    // Entries go in at the head and Notify takes them from the head, so the load added last is
    // served first.
    load->next = pendingLoads;
    pendingLoads = load;
}

void qzHtml::StartPendingLoads()
{
    if (pendingLoads && !loadTimer.Interval())
        loadTimer.Start(10);
}

void qzHtml::Cancel()
{
    loadTimer.Stop();
    FreePendingLoads();
}

void qzHtml::CheckRefresh()
{
    // Zero or negative seconds mean that the page has no refresh.
    if (refreshSeconds <= 0 || qzGetCurrentTime() - refreshStart < refreshSeconds)
        return;
    ClearCache();
    const qzHtmlString target = refreshURL.NotEmpty() ? refreshURL : requestedURL;
    OpenURL(target.Chars(), FALSE);
    // Restarted after OpenURL returns, so the time spent opening the page is not taken from the
    // next interval.
    refreshStart = qzGetCurrentTime();
}

void qzHtml::ClearCache()
{
    // Animation is the alias PlayAnimation opens; it has to be closed before a later open can use
    // the same name.
    qzHtmlSendMCI("close Animation");
    FreeVisited();
}

// --- images ----------------------------------------------------------------------------------

Bool qzHtml::DrawImage(Bool measureOnly, qzDC* target, const char* file, float* x, float* y, float* width,
                       float* height)
{
    const int type = typeOfFile(file, true);
    if (type < 0)
        return FALSE;
    qzHtmlFileImage* image = nullptr;
    // The file name is the key: while an entry lives, the file is not read again.
    for (qzHtmlImageCacheEntry* entry = imageCache; entry; entry = entry->next)
        if (entry->file == file) {
            image = entry->image;
            break;
        }
    if (!image) {
        image = new (std::nothrow) qzHtmlFileImage(file, type);
        if (!image)
            return FALSE;
        // A size of zero or less marks an image that could not be read. It is not cached, so the
        // next call tries the file again.
        if (image->GetWidth() <= 0 || image->GetHeight() <= 0) {
            delete image;
            return FALSE;
        }
        qzHtmlImageCacheEntry* entry = new (std::nothrow) qzHtmlImageCacheEntry;
        if (!entry) {
            delete image;
            return FALSE;
        }
        entry->file = file;
        entry->image = image;
        entry->next = imageCache;
        imageCache = entry;
    }
    // Minus one asks for the image's own size. It is written back before the measureOnly return,
    // so a caller can reserve the room without drawing.
    if (*width == -1)
        *width = float(image->GetWidth());
    if (*height == -1)
        *height = float(image->GetHeight());
    if (measureOnly)
        return TRUE;
    if (!target)
        return FALSE;
    if (image->GetPalette())
        target->SetColourMap(image->GetPalette());
    if (centring) {
        // With margins at 5 and 605 and a width of 200, room is 200 and x becomes 205. An image
        // wider than the line gives a negative room and starts at the left margin.
        const float room = (rightLimit - leftMargin - *width) / 2;
        *x = leftMargin + (room > 0 ? room : 0);
    } else if (rightFloatActive) {
        *x = rightLimit - *width;
    }
    image->StretchDraw(target, int(*x), int(*y), int(*width), int(*height));
    return TRUE;
}

Bool qzHtml::TileBackground(qzDC* target, const char* file, float x0, float width, float y0, float height)
{
    const int type = typeOfFile(file, false);
    if (type < 0 || !target)
        return FALSE;
    qzHtmlFileImage image(file, type);
    const int w = image.GetWidth(), h = image.GetHeight();
    // Besides catching unreadable files, this keeps the loops below from stepping by zero and
    // never ending.
    if (w <= 0 || h <= 0)
        return FALSE;
    if (image.GetPalette())
        target->SetColourMap(image.GetPalette());
    float startX = x0;
    // Tiles are drawn whole, so the last ones may pass the edge: a width of 100 with 40-pixel
    // tiles starts them at 0, 40 and 80.
    for (float y = y0; y < y0 + height; y += float(h)) {
        for (float x = startX; x < x0 + width; x += float(w))
            image.Draw(target, int(x), int(y));
        startX = 0;
    }
    // The context no longer draws with the palette that goes with the image.
    if (image.GetPalette())
        target->SetColourMap(nullptr);
    return TRUE;
}

// --- video and sound -------------------------------------------------------------------------

Bool qzHtml::PlayAnimation(qzDC*, const char* file, float x, float y, float width, float height)
{
    std::string quoted;
    if (!quotedForMCI(file, quoted))
        return FALSE;
    char command[1024];
    // The order matters, since put and play name the window by the alias this open creates. TRUE
    // means that the commands were sent, not that the video plays.
    std::snprintf(command, sizeof command, "open %s type AVIVideo alias Animation parent %u style %ld", quoted.c_str(),
                  (unsigned)(uintptr_t)GetHWND(), 1073741824L);
    qzHtmlSendMCI(command);
    std::snprintf(command, sizeof command, "put Animation window at %d %d %d %d ", int(x), int(y), int(width),
                  int(height));
    qzHtmlSendMCI(command);
    qzHtmlSendMCI("play Animation");
    return TRUE;
}

Bool qzHtml::PlaySound(const char* file)
{
    std::string quoted;
    if (!quotedForMCI(file, quoted))
        return FALSE;
    qzHtmlSendMCI(("play " + quoted).c_str());
    return TRUE;
}

// --- marquee ---------------------------------------------------------------------------------

qzHtmlString qzHtml::MarqueeVisible(const qzHtmlString& text, int* offset, int fits)
{
    const int length = text.Length();
    int start = *offset;
    // The offset moves on by one per call, and past the end it wraps: this call shows the text
    // from 0 and the next from 1.
    if (start >= length) {
        start = 0;
        *offset = 1;
    } else {
        (*offset)++;
    }
    if (fits <= 0 || length == 0)
        return qzHtmlString("");
    std::string shown(text.Chars() + start);
    if (int(shown.size()) > fits)
        shown.resize(size_t(fits));
    // The text repeats after one blank until the width is full: "ABC" from offset 1 with room for
    // 5 gives "BC AB".
    while (int(shown.size()) < fits) {
        shown += ' ';
        shown.append(text.Chars(), size_t(std::min(length, fits - int(shown.size()))));
    }
    return qzHtmlString(shown.c_str());
}

qzFont* qzHtml::FontFor(int pointSize, int fontFlags)
{
    if (!GlobalFontList)
        return nullptr;
    // Each flag bit overrides one setting (8 family, 2 style, 1 weight) and bit 4 sets the last
    // argument; a clear bit leaves the viewer's own family, style or weight.
    return GlobalFontList->FindOrCreateFont(pointSize, (fontFlags & 8) ? 75 : fontFamily, (fontFlags & 2) ? 93 : fontStyle,
                                            (fontFlags & 1) ? 92 : fontWeight, (fontFlags & 4) != 0);
}

void qzHtml::DrawMarquee()
{
    if (!marqueeText.NotEmpty() || !dc)
        return;
    qzColour back = backgroundColour;
    if (marqueeBackground.NotEmpty())
        qzHtmlColourFrom(marqueeBackground, back);
    qzBrush* solid = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush(&back, qzSOLID) : nullptr;
    if (solid) {
        SetBackground(solid);
        SetBrush(solid);
    }
    dc->SetBackgroundMode(qzSOLID);
    qzPen* edge = GlobalPenList ? GlobalPenList->FindOrCreatePen(&back, 1, qzTRANSPARENT) : nullptr;
    if (edge)
        SetPen(edge);
    SetTextBackground(&back);
    // The filled rectangle wipes the text of the previous step, so the brush and pen have to be
    // set before it.
    DrawRectangle(marqueeX, marqueeY, marqueeWidth, marqueeHeight);

    qzColour fore = textColour;
    if (marqueeForeground.NotEmpty())
        qzHtmlColourFrom(marqueeForeground, fore);
    SetTextForeground(&fore);

    SetFont(FontFor(marqueePointSize > 0 ? marqueePointSize : pointSizes[0], marqueeFontFlags));
    // A width of 210, a margin of 5 and characters 8 wide give 200 / 8 = 25 characters. An unknown
    // character width gives 0, and nothing is written.
    const int fits = marqueeCharWidth > 0 ? int((marqueeWidth - 2 * baseLeftMargin) / marqueeCharWidth) : 0;
    const qzHtmlString shown = MarqueeVisible(marqueeText, &marqueeOffset, fits);
    if (shown.NotEmpty())
        DrawText(shown.Chars(), marqueeX + baseLeftMargin, marqueeY + 5);
    // The marquee shares the viewer's drawing state with the page, so the base font and page
    // colours are put back.
    SetFont(FontFor(pointSizes[0], plainTextPage ? 8 : 0));
    ApplyPageColours();
}

void qzHtmlColourFrom(const qzHtmlString& text, qzColour& out)
{
    if (text[0] == '#') {
        // "#FF8000" gives 255, 128, 0. strtoul stops at the first character that is no hexadecimal
        // digit, so text without digits gives black.
        const unsigned long value = std::strtoul(text.Chars() + 1, nullptr, 16);
        out.Set((unsigned char)(value >> 16), (unsigned char)(value >> 8), (unsigned char)value);
    } else {
        qzHtmlString name = text;
        name.UpperCase();
        out.SetByName(name.Chars());
    }
}

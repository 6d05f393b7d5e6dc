/*
 * Shows HTML or plain text in a scrolling canvas and moves between pages through links, dropped
 * files and a history list. A link goes through OpenLocation, which resolves it against the
 * requested URL, turns it into a local file name and hands that to LoadFile; LoadFile reads the
 * text and passes it to SetPage, which drops the old page's state and renders. The order of two
 * fields matters: requestedURL is set before SetPage runs, because SetPage compares it with the
 * history, while currentURL still names the page being left until the load has succeeded. Mouse
 * handling works on the hotSpots list and feeds link targets back into the same path.
 */
#include "addons/html/qzHtml.h"

#include "addons/html/qzHtmlImage.h"
#include "foundation/qzEvent.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "windows/qzCommonDialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzHtml, qzCanvas)

namespace {

const char kSection[] = "QZWEB";
// Runs parallel to kDefaultSizes and to pointSizes, so the order must match in all three: index 0
// is N0 and index n is Hn, which makes H3 default to 17.
const char* const kSizeKeys[7] = {"N0", "H1", "H2", "H3", "H4", "H5", "H6"};
const int kDefaultSizes[7] = {11, 20, 19, 17, 15, 13, 12};

struct NamedCode {
    const char* name;
    int code;
};
// The first row of this table and of the two below is the default, used for a missing key and for
// a stored name that matches no row. The first codes, 70, 90 and 90, are also the constructor's
// starting values.
const NamedCode kFamilies[] = {{"qzDEFAULT", 70}, {"qzSWISS", 74}, {"qzMODERN", 75},
                               {"qzROMAN", 72},   {"qzSCRIPT", 73}, {"qzDECORATIVE", 71}};
const NamedCode kStyles[] = {{"qzNORMAL", 90}, {"qzSLANT", 94}, {"qzITALIC", 93}};
const NamedCode kWeights[] = {{"qzNORMAL", 90}, {"qzLIGHT", 91}, {"qzBOLD", 92}};

// Reads a name key; a missing key is written back with the default's name.
template <size_t N>
int readNamedKey(const char* key, const NamedCode (&table)[N])
{
    char* value = nullptr;
    // Stays in force when the stored name matches no row; the unknown name is then left in the
    // resource as it is.
    int code = table[0].code;
    if (!qzGetResource(kSection, key, &value)) {
        qzWriteResource(kSection, key, table[0].name);
        return code;
    }
    for (const NamedCode& entry : table)
        if (_stricmp(entry.name, value) == 0)
            code = entry.code;
    // The string form of qzGetResource hands over an array that the caller must delete.
    delete[] value;
    return code;
}

// A null pointer compares as an empty string, so null equals "".
Bool equalNoCase(const char* a, const char* b) { return _stricmp(a ? a : "", b ? b : "") == 0; }

// The extension after the last '.', lower-cased; empty without one.
std::string lowerExtension(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    std::string ext = dot ? dot + 1 : "";
    // The cast keeps characters above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (char& c : ext)
        c = char(std::tolower((unsigned char)c));
    return ext;
}

}  // namespace

qzHtml::qzHtml(qzWindow* parent, int x, int y, int width, int height)
    : qzCanvas(parent, x, y, width, height, 0x2000000, "canvas"),
      pageText(nullptr),
      parentWindow(parent),
      busyDepth(0),
      layoutCount(0),
      anchorOpen(0),
      scrollX(0),
      scrollY(0),
      clientWidth(0),
      clientHeight(0),
      fontFamily(70),
      fontStyle(90),
      fontWeight(90),
      virtualWidth(0),
      virtualHeight(0),
      refreshSeconds(0),
      refreshStart(0),
      pendingLoads(nullptr),
      fontStack(nullptr),
      formTable(qzListKeyString, 97),
      hotSpots(nullptr),
      history(nullptr),
      imageCache(nullptr),
      checkpoints(nullptr),
      centredRuns(nullptr),
      imageMaps(nullptr),
      visited(nullptr),
      tickTimer(this),
      loadTimer(this),
      plainTextPage(FALSE),
      leftMargin(5),
      rightLimit(0),
      baseLeftMargin(5),
      centring(0),
      rightFloatActive(0),
      marqueeOffset(0),
      marqueePointSize(0),
      marqueeFontFlags(0),
      marqueeX(0),
      marqueeY(0),
      marqueeWidth(0),
      marqueeHeight(0),
      marqueeCharWidth(0),
      arrowCursor(nullptr),
      handCursor(nullptr)
{
    // Gives pointSizes valid values before ReadFontSettings replaces them with stored ones.
    for (int i = 0; i < 7; i++)
        pointSizes[i] = kDefaultSizes[i];
    if (parent)
        parent->GetClientSize(&clientWidth, &clientHeight);
    else
        GetClientSize(&clientWidth, &clientHeight);
    virtualWidth = float(clientWidth);
    virtualHeight = float(clientHeight);
    // The added 1 covers the part of a unit that the integer division drops, so the scroll area is
    // never smaller than the client area.
    const int unitsX = clientWidth / qzHTML_SCROLL_UNIT + 1, unitsY = clientHeight / qzHTML_SCROLL_UNIT + 1;
    SetScrollbars(qzHTML_SCROLL_UNIT, qzHTML_SCROLL_UNIT, unitsX, unitsY, unitsX, unitsY, 0, 0, FALSE);
    DragAcceptFiles(TRUE);
    ReadFontSettings();
    // Either cursor may end up null when memory is short; SetHandCursor then leaves the current
    // cursor alone.
    arrowCursor = new (std::nothrow) qzCursor(qzCURSOR_ARROW);
    handCursor = new (std::nothrow) qzCursor(qzCURSOR_HAND);
}

qzHtml::~qzHtml()
{
    // The timers refer to this window, so they stop before the lists and the text are freed.
    tickTimer.Stop();
    loadTimer.Stop();
    ClearCache();
    FreeImageCache();
    FreePendingLoads();
    FreeHotSpots();
    FreeHistory();
    FreeCheckpoints();
    FreeImageMaps();
    FreeFontStack();
    FreeCentredRuns();
    FreeVisited();
    delete[] pageText;
    pageText = nullptr;
    // The window lets go of its cursor before both cursor objects are deleted.
    SetCursor(nullptr);
    delete arrowCursor;
    delete handCursor;
}

// Reads the seven sizes and the three named settings. A missing size is written back with its
// default, as readNamedKey does for names, so after the first run the section holds a value for
// each key.
void qzHtml::ReadFontSettings()
{
    for (int i = 0; i < 7; i++) {
        int value = kDefaultSizes[i];
        if (qzGetResource(kSection, kSizeKeys[i], &value))
            pointSizes[i] = value;
        else
            qzWriteResource(kSection, kSizeKeys[i], kDefaultSizes[i]);
    }
    fontFamily = readNamedKey("Family", kFamilies);
    fontStyle = readNamedKey("Style", kStyles);
    fontWeight = readNamedKey("Weight", kWeights);
}

// --- lists -----------------------------------------------------------------------------------

void qzHtml::FreePendingLoads() { qzHtmlFreeList(pendingLoads); }

void qzHtml::FreeHotSpots() { qzHtmlFreeList(hotSpots); }

void qzHtml::FreeImageCache()
{
    // An image's palette may still be selected into the canvas's context: it is given back first.
    if (imageCache && dc)
        dc->SetColourMap(nullptr);
    // Each entry owns its image, so both are deleted, and the next pointer is read before the
    // entry goes.
    while (imageCache) {
        qzHtmlImageCacheEntry* next = imageCache->next;
        delete imageCache->image;
        delete imageCache;
        imageCache = next;
    }
}

void qzHtml::FreeHistory() { qzHtmlFreeList(history); }

void qzHtml::FreeVisited() { qzHtmlFreeList(visited); }

// Walks the whole list and ignores case; a null url matches only an entry with an empty URL.
Bool qzHtml::IsVisited(const char* url)
{
    for (qzHtmlVisited* v = visited; v; v = v->next)
        if (equalNoCase(v->url.Chars(), url))
            return TRUE;
    return FALSE;
}

// This default reports failure, so OpenLocation returns FALSE for http URLs. An implementation
// that answers TRUE has to put a local file name into the reference argument, since that is the
// file OpenLocation goes on to open.
Bool qzHtml::OnFetchRemote(const char*, const char*, const char*, qzHtmlString&, Bool, Bool) { return FALSE; }

Bool qzHtml::OnUnknownTag(qzDC*, char**, char*, const char*) { return FALSE; }

// --- pages -----------------------------------------------------------------------------------

void qzHtml::ApplyPageColours()
{
    // Two brushes of the same colour are fetched: the solid one fills the background, the
    // transparent one becomes the drawing brush. Without a brush list, or when a lookup fails, the
    // present brush stays.
    qzBrush* solid = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush(&backgroundColour, qzSOLID) : nullptr;
    qzBrush* clear = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush(&backgroundColour, qzTRANSPARENT) : nullptr;
    if (solid)
        SetBackground(solid);
    if (clear)
        SetBrush(clear);
    if (dc)
        dc->SetBackgroundMode(qzTRANSPARENT);
    SetTextForeground(&textColour);
}

// Replaces the page and renders it at once. With takeOwnership set, text must come from new
// char[], because it is released later with delete[]; otherwise a copy is kept. A null text leaves
// an empty page.
void qzHtml::SetPage(char* text, Bool takeOwnership, Bool addHistory)
{
    OnSetStatusText("Rendering...");
    FreePendingLoads();
    FreeHotSpots();
    FreeImageCache();
    FreeCheckpoints();
    FreeImageMaps();

    // This is what keeps Back from adding entries: Back leaves its entry on top while it reopens
    // that URL, so the two are equal here and the page being left is not pushed.
    if (history && history->url == requestedURL)
        addHistory = FALSE;
    if (pageText && addHistory) {
        qzHtmlHistoryEntry* entry = new (std::nothrow) qzHtmlHistoryEntry;
        if (entry) {
            // Stores the position and URL of the page being left, which is why it runs before the
            // scroll below and before the caller updates currentURL.
            ViewStart(&entry->scrollX, &entry->scrollY);
            entry->url = currentURL;
            entry->next = history;
            history = entry;
        }
    }

    // Resize passes pageText itself; replacing it then would free the very text about to be
    // rendered.
    if (text != pageText) {
        char* kept = text;
        if (!takeOwnership && text) {
            kept = new (std::nothrow) char[std::strlen(text) + 1];
            if (kept)
                std::strcpy(kept, text);
        }
        delete[] pageText;
        pageText = kept;
    }

    // Refresh and marquee state belongs to the old page and is cleared before the new one is
    // rendered.
    refreshStart = qzGetCurrentTime();
    refreshSeconds = 0;
    refreshURL = "";
    marqueeText = "";
    tickTimer.Stop();
    loadTimer.Stop();

    backgroundColour.SetByName("LIGHT GREY");
    textColour.SetByName("BLACK");
    ApplyPageColours();
    qzHtmlSendMCI("close Animation");

    Clear();
    // Without a history entry the scroll position is kept: Resize redraws in place, and Back sets
    // its own position afterwards.
    if (addHistory)
        Scroll(0, 0);
    // Read after the scroll, so that rendering starts with the actual position and client size.
    ViewStart(&scrollX, &scrollY);
    GetClientSize(&clientWidth, &clientHeight);
    backgroundImageFile = "";
    layoutCount = 0;
    if (pageText && dc)
        Render(dc, FALSE);
    // The ranges count scroll units, not pixels, and are set after Render so that they use the
    // virtual size as it stands then.
    SetScrollRange(qzHORIZONTAL, int(virtualWidth / qzHTML_SCROLL_UNIT));
    SetScrollRange(qzVERTICAL, int(virtualHeight / qzHTML_SCROLL_UNIT));
    tickTimer.Start(100);
    OnSetStatusText("Done.");
}

void qzHtml::Resize()
{
    if (pageText)
        SetPage(pageText, FALSE, FALSE);
}

void qzHtml::OnPaint()
{
    // A paint that arrives while busyDepth is above zero renders nothing. Unlike SetPage, this
    // path does not reset layoutCount.
    if (pageText && busyDepth == 0 && dc)
        Render(dc, FALSE);
}

void qzHtml::OnScroll(qzCommandEvent* event) { qzWindow::OnScroll(event); }

Bool qzHtml::OpenFile(const char* fileName)
{
    if (!fileName)
        return FALSE;
    char name[qzPATH_BUFFER_SIZE];
    std::snprintf(name, sizeof name, "%s", fileName);
    qzToUnixPath(name);
    requestedURL = qzHtmlString("file:///") + name;
    if (!LoadFile(name))
        return FALSE;
    currentURL = requestedURL;
    return TRUE;
}

// Reads the whole file into a new buffer that SetPage takes over. On failure a message is shown
// and SetPage is not called, so the old page stays.
Bool qzHtml::LoadFile(const char* fileName)
{
    char name[qzPATH_BUFFER_SIZE];
    std::snprintf(name, sizeof name, "%s", fileName);
    qzToDosPath(name);
    FILE* file = std::fopen(name, "r");
    char* text = nullptr;
    if (file) {
        // Text mode turns line ends into one character, so the text is no longer than the file.
        long size = -1;
        // If the end cannot be found, size stays at -1, no buffer is made and the failure message
        // below is shown.
        if (std::fseek(file, 0, SEEK_END) == 0)
            size = std::ftell(file);
        std::rewind(file);
        text = size >= 0 ? new (std::nothrow) char[size_t(size) + 1] : nullptr;
        if (text) {
            size_t total = 0, got;
            // Reading stops at the measured size even if the file grows meanwhile, which leaves
            // room for the terminating zero.
            while (total < size_t(size) &&
                   (got = std::fread(text + total, 1, std::min<size_t>(1024, size_t(size) - total), file)) > 0)
                total += got;
            text[total] = 0;
        }
        std::fclose(file);
    }
    if (!text) {
        char message[qzPATH_BUFFER_SIZE + 32];
        std::snprintf(message, sizeof message, "Could not open: %s", fileName);
        qzMessageBox(message, "Message", qzOK | qzCENTRE, this);
        return FALSE;
    }
    const char* dot = std::strrchr(fileName, '.');
    // Only the first four characters of the extension count, in any case, so ".HTML" passes as
    // well as ".htm"; "readme" or "a.txt" is plain text. It is set before SetPage because that
    // call renders straight away.
    plainTextPage = !(dot && _strnicmp(dot, ".htm", 4) == 0);
    SetPage(text, TRUE, TRUE);
    return TRUE;
}

// Writes the page's source text, not its rendering. For an image opened by URL that is the
// generated markup.
Bool qzHtml::SaveFile(const char* fileName)
{
    // Nothing to write before a page was shown: no file is made.
    if (!pageText || !fileName)
        return FALSE;
    if (!qzWriteFileReplacing(fileName, pageText, std::strlen(pageText))) {
        char message[qzPATH_BUFFER_SIZE + 32];
        std::snprintf(message, sizeof message, "Could not save: %s", fileName);
        qzMessageBox(message, "Message", qzOK | qzCENTRE, this);
        return FALSE;
    }
    return TRUE;
}

Bool qzHtml::Back()
{
    if (!history)
        return FALSE;
    // The entry stays on the list during the open, because SetPage needs to find it on top to
    // recognise a step back.
    qzHtmlHistoryEntry* entry = history;
    // An entry without a URL comes from a jump inside a page (see OnEvent): the page is still
    // loaded, so only the position changes.
    if (entry->url.NotEmpty())
        OpenURL(entry->url.Chars(), FALSE);
    else
        Clear();
    // Has to follow the open, which lays the page out anew and sets the scroll ranges.
    Scroll(entry->scrollX, entry->scrollY);
    // The open may have pushed or popped entries of its own: the entry is unlinked wherever it is.
    for (qzHtmlHistoryEntry** link = &history; *link; link = &(*link)->next)
        if (*link == entry) {
            *link = entry->next;
            delete entry;
            break;
        }
    return TRUE;
}

// --- URLs ------------------------------------------------------------------------------------

Bool qzHtml::OpenURL(const char* url, Bool post)
{
    qzHtmlString scratch;
    return OpenLocation(url, FALSE, scratch, post);
}

Bool qzHtml::ParseURL(const char* text, qzHtmlString& scheme, qzHtmlString& host, qzHtmlString& port,
                      qzHtmlString& path, qzHtmlString& fragment)
{
    if (!text || !*text)
        return FALSE;
    const char* p = text;
    // Stopping at '/', '#' and '?' keeps a later colon from ending a scheme: "a/b:c" has none.
    while (*p && *p != ':' && *p != '/' && *p != '#' && *p != '?')
        p++;
    const char* rest = text;
    if (*p == ':') {
        scheme = qzHtmlString(text, int(p - text));
        rest = p + 1;
    } else {
        scheme = "";
    }
    host = "";
    port = "";
    if (rest[0] == '/' && rest[1] == '/') {
        rest += 2;
        const char* colon = std::strchr(rest, ':');
        if (colon) {
            host = qzHtmlString(rest, int(colon - rest));
            const char* slash = std::strchr(colon + 1, '/');
            // With no slash the rest is all port and the path is empty. The fragment is not
            // assigned on this return, so callers pass fresh strings.
            if (!slash) {
                port = colon + 1;
                path = "";
                return TRUE;
            }
            port = qzHtmlString(colon + 1, int(slash - colon - 1));
            rest = slash + 1;
        } else {
            const char* slash = std::strchr(rest, '/');
            if (!slash) {
                host = rest;
                path = "";
                return TRUE;
            }
            host = qzHtmlString(rest, int(slash - rest));
            rest = slash + 1;
        }
    }
    const char* hash = std::strchr(rest, '#');
    if (hash) {
        path = qzHtmlString(rest, int(hash - rest));
        fragment = hash + 1;
    } else {
        path = rest;
        fragment = "";
    }
    return TRUE;
}

// Turns a relative link into a full URL, taking scheme, host and port from requestedURL. A link
// with its own scheme comes back unchanged, as does any link when there is no base yet.
qzHtmlString qzHtml::ResolveURL(const char* url)
{
    qzHtmlString scheme, host, port, path, fragment;
    if (!ParseURL(url, scheme, host, port, path, fragment) || scheme.NotEmpty())
        return qzHtmlString(url);
    qzHtmlString baseScheme, basePath, baseFragment;
    if (!ParseURL(requestedURL.Chars(), scheme, host, port, basePath, baseFragment))
        return qzHtmlString(url);

    std::string p = path.Chars();
    if (!p.empty() && p[0] == '/') {
        // The slash goes because the join below puts one after the host.
        p.erase(0, 1);
    } else if (!p.empty() && p[0] == '~') {
        // kept as it is
    } else {
        const char* dirPart = qzPathOnly(basePath.Chars());
        if (dirPart) {
            std::string dir = dirPart;
            // The library answers native separators; URLs keep '/'.
            for (char& c : dir)
                if (c == '\\')
                    c = '/';
            // Each "../" removes one directory from the base: with base path "a/b/c.html",
            // "../d.html" turns "a/b" into "a" and ends as "a/d.html". Going above the top leaves
            // dir empty.
            while (p.compare(0, 3, "../") == 0) {
                const size_t slash = dir.rfind('/');
                dir = slash == std::string::npos ? std::string() : dir.substr(0, slash);
                p.erase(0, 3);
            }
            if (!p.empty() && p[0] == '/')
                p.erase(0, 1);
            p = dir + "/" + p;
        }
    }
    std::string out = std::string(scheme.Chars()) + ":" + (equalNoCase(scheme.Chars(), "mailto") ? "" : "//") +
                      host.Chars() + (port.NotEmpty() ? ":" : "") + port.Chars() + "/" + p +
                      (fragment.NotEmpty() ? "#" : "") + fragment.Chars();
    return qzHtmlString(out.c_str());
}

// Does the work behind OpenURL. OnOpenURL can veto the URL first. With resolveOnly set, file and
// http URLs yield their local name in localFile and the shown page is left alone; mailto and ftp
// go to their handlers and leave localFile empty.
Bool qzHtml::OpenLocation(const char* url, Bool resolveOnly, qzHtmlString& localFile, Bool post)
{
    if (!url || !OnOpenURL(url))
        return FALSE;
    const qzHtmlString resolved = ResolveURL(url);
    localFile = "";
    qzHtmlString scheme, host, port, path, fragment;
    if (!ParseURL(resolved.Chars(), scheme, host, port, path, fragment))
        return FALSE;
    // Reached when a link without a scheme had no base to resolve against.
    if (!scheme.NotEmpty())
        scheme = "http";

    qzHtmlString local;
    if (equalNoCase(scheme.Chars(), "mailto")) {
        OnMailTo(resolved.Chars());
        return TRUE;
    } else if (equalNoCase(scheme.Chars(), "ftp")) {
        OnFtp(resolved.Chars());
        return TRUE;
    } else if (equalNoCase(scheme.Chars(), "file")) {
        // The first character after "file:///" is the drive letter.
        const char* after = resolved.Chars() + (_strnicmp(resolved.Chars(), "file:///", 8) == 0 ? 8 : resolved.Length());
        if (*after) {
            local = qzHtmlString(*after);
            // Accepts both forms of drive: "c/docs/a.html" and "c:/docs/a.html" each become
            // "c:/docs/a.html". The fragment is cut off below, since it is no part of the file
            // name.
            if (after[1] != ':')
                local += ':';
            const char* hash = std::strchr(after + 1, '#');
            local += qzHtmlString(after + 1, hash ? int(hash - after - 1) : int(std::strlen(after + 1)));
        }
        // Recorded before the file is loaded and without a check for duplicates; IsVisited stops
        // at the first match.
        qzHtmlVisited* seen = new (std::nothrow) qzHtmlVisited;
        if (seen) {
            seen->url = resolved;
            seen->next = visited;
            visited = seen;
        }
    } else if (equalNoCase(scheme.Chars(), "http")) {
        // Copied before the fetch, so that OnRemoteLoaded receives the earlier URL whatever the
        // fetch does to requestedURL.
        const qzHtmlString before = requestedURL;
        if (!OnFetchRemote(host.Chars(), port.Chars(), path.Chars(), local, resolveOnly, post))
            return FALSE;
        if (!resolveOnly)
            OnRemoteLoaded(resolved.Chars(), before.Chars());
    } else {
        OnSetStatusText("Unimplemented resource-type");
        return FALSE;
    }

    if (resolveOnly) {
        localFile = local;
        return TRUE;
    }
    const std::string ext = lowerExtension(local.Chars());
    // A name without an extension counts as a page.
    const Bool page = ext.empty() || ext == "htm" || ext == "ht3" || ext == "html" || ext == "html3" || ext == "txt";
    const Bool image = ext == "gif" || ext == "bmp";
    // Other file types are handed to OnOpenOtherFile while the present page stays on screen.
    if (!page && !image) {
        localFile = local;
        OnOpenOtherFile(resolved.Chars(), local.Chars());
        return TRUE;
    }

    if (image) {
        // The URL goes into the generated page's markup: one that could close the attribute or
        // the tag is refused. No local file name holds these characters.
        if (std::strpbrk(resolved.Chars(), "\"<>"))
            return FALSE;
        requestedURL = resolved;
        const qzHtmlString text = qzHtmlString("<HEAD><TITLE>") + resolved + "</TITLE></HEAD><BODY><H1>" + resolved +
                                  "</H1><IMG src=\"" + requestedURL + "\"></IMG></BODY>";
        // LoadFile, which normally sets this from the extension, is not used for the generated
        // page.
        plainTextPage = FALSE;
        SetPage(text.Chars(), TRUE);
        return TRUE;
    }

    requestedURL = resolved;
    if (!LoadFile(local.Chars()))
        return FALSE;
    currentURL = requestedURL;
    OnNewURL(currentURL.Chars());
    if (!fragment.NotEmpty())
        return TRUE;
    // The list searched here belongs to the new page, since LoadFile has already rendered it. If
    // no target matches, the result is FALSE although the page is open.
    for (qzHtmlHotSpot* spot = hotSpots; spot; spot = spot->next)
        if (equalNoCase(spot->target.Chars(), fragment.Chars())) {
            const int line = int(spot->y / qzHTML_SCROLL_UNIT);
            if (line > 0) {
                Clear();
                Scroll(0, line);
            }
            return TRUE;
        }
    return FALSE;
}

// --- mouse and dropped files -----------------------------------------------------------------

void qzHtml::SetHandCursor(Bool hand)
{
    // Sets the cursor only on a change, as this runs for each mouse event.
    qzCursor* wanted = hand ? handCursor : arrowCursor;
    if (wanted && GetCursor() != wanted)
        SetCursor(wanted);
}

void qzHtml::OnEvent(qzMouseEvent* event)
{
    // Event positions are page positions already (the canvas unscrolls them).
    const float px = event->x, py = event->y;

    // The first spot that contains the point wins. Left and top edges belong to a spot, right and
    // bottom do not: x 10 with width 20 covers 10 up to just below 30, so neighbours do not
    // overlap. Spots with nameFlag are jump targets, not links.
    qzHtmlHotSpot* spot = hotSpots;
    for (; spot; spot = spot->next)
        if (!spot->nameFlag && spot->x <= px && px < spot->x + spot->width && spot->y <= py &&
            py < spot->y + spot->height)
            break;
    if (!spot) {
        SetHandCursor(FALSE);
        OnSetStatusText("");
        return;
    }
    SetHandCursor(TRUE);
    qzHtmlString target;
    if (spot->mapReference.NotEmpty()) {
        target = spot->mapReference;
        // The first character of the reference is skipped to get the map's name. Coordinates are
        // passed relative to the spot, and if no area is found the reference itself remains the
        // target.
        const char* mapName = spot->mapReference.Chars() + 1;
        if (qzHtmlString found = FindMapArea(mapName, px - spot->x, py - spot->y); found.HasBody())
            target = found;
        OnSetStatusText(target.Chars());
    } else if (!spot->isMap) {
        target = spot->target;
        OnSetStatusText(target.Chars());
    } else {
        // The position inside the spot is appended with its fraction cut off: 12.6 and 7.2 give
        // "?12,7".
        char at[48];
        std::snprintf(at, sizeof at, "?%d,%d", int(px - spot->x), int(py - spot->y));
        target = spot->target + at;
    }

    // Up to here the code only gives feedback on cursor and status line; a link is followed when
    // the left button is released.
    if (event->GetEventType() != qzEVENT_TYPE_LEFT_UP)
        return;
    // A target inside this page needs no load: the named spot is looked up and scrolled to.
    if (target[0] == '#') {
        for (qzHtmlHotSpot* name = hotSpots; name; name = name->next)
            if (name->nameFlag && equalNoCase(name->target.Chars(), target.Chars() + 1)) {
                if (currentURL.NotEmpty()) {
                    qzHtmlHistoryEntry* entry = new (std::nothrow) qzHtmlHistoryEntry;
                    if (entry) {
                        // The entry gets a position but no URL, which tells Back to scroll rather
                        // than reopen the page.
                        ViewStart(&entry->scrollX, &entry->scrollY);
                        entry->next = history;
                        history = entry;
                    }
                }
                SetHandCursor(FALSE);
                Clear();
                Scroll(0, int(name->y / qzHTML_SCROLL_UNIT));
                OnSetStatusText("");
                return;
            }
        // No spot has that name, so the view stays where it is.
        MessageBeep(0);
        return;
    }
    if (busyDepth > 0)
        return;
    if (pendingLoads) {
        Cancel();  // the click only stops the loading
        return;
    }
    SetHandCursor(FALSE);
    OnSetStatusText("Loading...");
    qzBeginBusyCursor();
    OpenURL(target.Chars(), FALSE);
    qzEndBusyCursor();
    OnSetStatusText("Done");
}

// Opens the files in order, each replacing the one before. Three different files that all load
// leave the third on screen and the first two reachable with Back.
void qzHtml::OnDropFiles(int count, char** files, int, int)
{
    for (int i = 0; i < count; i++)
        if (files && files[i])
            OpenFile(files[i]);
}

// The HTML viewer: a scrolling canvas that shows HTML pages and plain-text files from the local
// disk, follows links, keeps a history and a visited list, plays background sounds and AVI
// video, runs a marquee and reloads a page on a META refresh.
//
// There is no document model: the page is kept as its source text and every paint runs the render
// pass (Render) over it again. Loading, URLs, history and mouse handling live in qzHtml.cpp; the
// images, the pending loads, the timers and the media commands in qzHtmlMedia.cpp.
//
// Network access is no part of the viewer: "http" goes to OnFetchRemote, which answers FALSE
// unless a subclass fetches.
#ifndef MORVA_ADDONS_HTML_QZHTML_H
#define MORVA_ADDONS_HTML_QZHTML_H

#include "addons/html/qzHtmlString.h"
#include "foundation/qzHashTable.h"
#include "foundation/qzTimer.h"
#include "graphics/qzColour.h"
#include "windows/qzCanvas.h"

#include <stdint.h>

class qzHtml;
class qzHtmlFileImage;
class qzCursor;
class qzFont;
class qzDC;
class qzMouseEvent;
class qzCommandEvent;

// The render pass's word and tag buffers, in characters (the end byte included).
const int qzHTML_WORD_BUFFER_SIZE = 1024;

// One scroll unit of the viewer, in pixels.
const int qzHTML_SCROLL_UNIT = 50;

struct qzHtmlHotSpot {
    int nameFlag;          // 1 for a NAME anchor; 0 for an HREF anchor or an image
    int isMap;             // ISMAP
    qzHtmlString target;   // the NAME or HREF value, or an image's USEMAP value
    qzHtmlString mapReference;  // the USEMAP value, empty when none
    float x, y, width, height;  // page pixels
    qzHtmlHotSpot* next;
};

struct qzHtmlHistoryEntry {
    int scrollX, scrollY;  // scroll units
    qzHtmlString url;      // empty for a jump inside the page
    qzHtmlHistoryEntry* next;
};

struct qzHtmlImageCacheEntry {
    qzHtmlString file;
    qzHtmlFileImage* image;
    qzHtmlImageCacheEntry* next;
};

struct qzHtmlPendingLoad {
    qzHtmlString imageURL, videoURL, soundURL;  // one of them non-empty
    float x, y, width, height;
    qzHtmlPendingLoad* next;
};

struct qzHtmlVisited {
    qzHtmlString url;
    qzHtmlVisited* next;
};

// Deletes every node of a singly linked list and leaves its head null.
template <class T>
void qzHtmlFreeList(T*& head)
{
    while (head) {
        T* next = head->next;
        delete head;
        head = next;
    }
}

// A colour value of a page: "#rrggbb" or a colour name (case aside); an unknown name leaves the
// colour unset.
void qzHtmlColourFrom(const qzHtmlString& text, qzColour& out);

// Lists the render pass keeps; it defines them (nodes it records during the first layout).
struct qzHtmlFontState;
struct qzHtmlCheckpoint;
struct qzHtmlTextRun;
struct qzHtmlImageMap;

class qzHtmlTickTimer : public qzTimer
{
public:
    explicit qzHtmlTickTimer(qzHtml* viewer) : viewer(viewer), ticks(0) {}
    // Every second tick draws the marquee; every tenth checks the refresh.
    void Notify() override;
    qzHtml* viewer;
    int ticks;
};

class qzHtmlLoadTimer : public qzTimer
{
public:
    explicit qzHtmlLoadTimer(qzHtml* viewer) : viewer(viewer) {}
    // Handles one pending load; stops when none is left.
    void Notify() override;
    qzHtml* viewer;
};

// Every MCI command of the viewers goes through here. Tests replace it to record the commands;
// the default sends them to the system and reads no reply.
extern void (*qzHtmlMCIHook)(const char* command);
void qzHtmlSendMCI(const char* command);

// Callbacks of the controls a subclass places for a page's form (from OnUnknownTag, on a panel
// of the viewer's, since panel items need a panel): submit and reset act on the form of the
// nearest viewer among the control's ancestors; the file chooser puts the chosen path into the
// text control named by the button's client data.
void SubmitHtmlForm(qzWindow& control, qzCommandEvent& event);
void ResetHtmlForm(qzWindow& control, qzCommandEvent& event);
void ChooseHtmlFormFile(qzWindow& control, qzCommandEvent& event);

class qzHtml : public qzCanvas
{
    QZ_DECLARE_ABSTRACT_CLASS(qzHtml)
public:
    qzHtml(qzWindow* parent, int x, int y, int width, int height);
    ~qzHtml() override;
    qzHtml(const qzHtml&) = delete;
    qzHtml& operator=(const qzHtml&) = delete;

    // Window handlers.
    void OnScroll(qzCommandEvent* event) override;
    void OnPaint() override;
    void OnEvent(qzMouseEvent* event) override;
    void OnDropFiles(int count, char** files, int x, int y) override;

    // Hooks a subclass overrides.
    virtual void OnReserved(intptr_t, intptr_t) {}
    // Closes the video and forgets the visited URLs.
    virtual void ClearCache();
    // A linked local file that is neither a page nor an image; the viewer never runs it.
    virtual void OnOpenOtherFile(const char*, const char*) {}
    virtual void OnMailTo(const char*) {}
    virtual void OnFtp(const char*) {}
    virtual void OnNewURL(const char*) {}
    virtual void OnSetStatusText(const char*) {}
    // FALSE vetoes the open.
    virtual Bool OnOpenURL(const char*) { return TRUE; }
    virtual Bool OnFetchRemote(const char* host, const char* port, const char* path, qzHtmlString& localFile,
                               Bool resolveOnly, Bool post);
    // TRUE when the URL is on the visited list (case aside).
    virtual Bool IsVisited(const char* url);
    virtual Bool OnUnknownTag(qzDC* dc, char** cursor, char* wordBuffer, const char* tag);
    virtual void OnRemoteLoaded(const char*, const char*) {}

    Bool OpenURL(const char* url, Bool post = FALSE);
    Bool OpenFile(const char* fileName);
    // Writes the page source byte for byte; FALSE (and no file) without a page.
    Bool SaveFile(const char* fileName);
    Bool Back();
    // Stops the load timer and drops every pending load.
    void Cancel();
    // Lays the page out again for a new size.
    void Resize();
    const char* GetCurrentURL() const { return currentURL.Chars(); }
    // Shows a page: takes the text (ownership: it was allocated with new[]) or a copy.
    void SetPage(char* text, Bool takeOwnership, Bool addHistory);
    void SetPage(const char* text, Bool addHistory) { SetPage(const_cast<char*>(text), FALSE, addHistory); }

    qzHtmlString ResolveURL(const char* url);
    Bool ParseURL(const char* text, qzHtmlString& scheme, qzHtmlString& host, qzHtmlString& port,
                  qzHtmlString& path, qzHtmlString& fragment);
    Bool OpenLocation(const char* url, Bool resolveOnly, qzHtmlString& localFile, Bool post);

    // Images, video and sound (qzHtmlMedia.cpp). x, y, width and height are in and out.
    Bool DrawImage(Bool measureOnly, qzDC* dc, const char* file, float* x, float* y, float* width, float* height);
    Bool TileBackground(qzDC* dc, const char* file, float x0, float width, float y0, float height);
    Bool PlayAnimation(qzDC* dc, const char* file, float x, float y, float width, float height);
    Bool PlaySound(const char* file);
    void CheckRefresh();
    void DrawMarquee();
    // The part of a marquee text shown in a box that holds `fits` characters, starting at
    // *offset, which moves on by one (back to the start once the text has run out). A text
    // shorter than the box is repeated after a blank.
    static qzHtmlString MarqueeVisible(const qzHtmlString& text, int* offset, int fits);
    // The font for a point size and font flags (bit 0 bold, 1 italic, 2 underlined, 3 fixed
    // pitch) in the configured family, style and weight.
    qzFont* FontFor(int pointSize, int fontFlags);
    // Queues an image, a video or a sound for the load timer (the render pass calls it).
    void AddPendingLoad(const char* imageURL, const char* videoURL, const char* soundURL, float x, float y,
                        float width, float height);
    // Starts the load timer when loads are pending.
    void StartPendingLoads();
    Bool HasPendingLoads() const { return pendingLoads != nullptr; }

    // The render pass (qzHtmlRender.cpp): reads the page text and draws it into the context.
    void Render(qzDC* dc, Bool fullPass);
    // The HREF of the first area of the image map of that name (case aside) holding the point
    // (relative to the image), or a string without a body when none does.
    qzHtmlString FindMapArea(const char* mapName, float x, float y);

    // The page text (null when no page has been shown).
    const char* GetPageText() const { return pageText; }
    qzHtmlHistoryEntry* GetHistory() const { return history; }
    qzHtmlVisited* GetVisited() const { return visited; }
    qzHtmlHotSpot* GetHotSpots() const { return hotSpots; }
    qzHtmlTickTimer& GetTickTimer() { return tickTimer; }
    qzHtmlLoadTimer& GetLoadTimer() { return loadTimer; }

    // --- state -------------------------------------------------------------------------------
    char* pageText;
    qzWindow* parentWindow;
    qzHtmlString currentURL;
    qzHtmlString requestedURL;   // the base of relative references
    qzHtmlString backgroundImageFile;
    qzHtmlString marqueeText;
    qzHtmlString marqueeBackground;
    qzHtmlString marqueeForeground;
    qzHtmlString refreshURL;
    qzHtmlString formQuery;
    qzHtmlString formAction;
    qzHtmlString formMethod;
    qzColour backgroundColour;
    qzColour textColour;
    int busyDepth;       // a render pass or a form submission is running: no paint
    int layoutCount;     // passes since the page was set
    int anchorOpen;
    int scrollX, scrollY;  // scroll units, taken at the start of each pass
    int clientWidth, clientHeight;
    int pointSizes[7];     // "N0", "H1" .. "H6"
    int fontFamily, fontStyle, fontWeight;
    float virtualWidth, virtualHeight;
    int refreshSeconds;
    long refreshStart;     // calendar seconds
    qzHtmlPendingLoad* pendingLoads;
    qzHtmlFontState* fontStack;
    qzHashTable formTable;
    qzHtmlHotSpot* hotSpots;
    qzHtmlHistoryEntry* history;
    qzHtmlImageCacheEntry* imageCache;
    qzHtmlCheckpoint* checkpoints;
    qzHtmlTextRun* centredRuns;
    qzHtmlImageMap* imageMaps;
    qzHtmlVisited* visited;
    qzHtmlTickTimer tickTimer;
    qzHtmlLoadTimer loadTimer;

    // Layout state the media operations read (the render pass keeps the rest beside it).
    Bool plainTextPage;    // set by LoadFile for a file that is not HTML
    float leftMargin, rightLimit, baseLeftMargin;
    int centring;
    float rightFloatActive;
    int marqueeOffset, marqueePointSize, marqueeFontFlags;
    float marqueeX, marqueeY, marqueeWidth, marqueeHeight, marqueeCharWidth;

    // The rest of the layout state of the render pass (qzHtmlRender.cpp).
    float x = 5, y = 5, lineHeight = 0, baseRightLimit = 0;
    float leftFloatActive = 0, leftFloatBottom = 0, rightFloatBottom = 0;
    float unitWidth = 0, unitHeight = 0, lastRunX = 0;
    int suppressText = 0, scrolled = 0, breakPending = 0, drawing = 0, belowBand = 0;
    int fontFlags = 0, pointSize = 0, basePointSize = 0;
    unsigned char listTypes[64] = {};
    unsigned short listCounters[64] = {};
    int listDepth = 0;
    // The indentation of lists in units of 6 unit widths: the depth, levels past the 64 that the
    // list arrays hold laid out as the 64th (a page nesting hundreds of lists stays on screen).
    int IndentDepth() const { return listDepth < 64 ? listDepth : 64; }
    char bulletType = '1';
    int quoteDepth = 0;
    char inTag = 0, inEntity = 0, preformatted = 0, plainMode = 0, noWrap = 0, paragraphCentring = 0,
         paragraphRight = 0;
    int inMap = 0;
    int lastScrollX = 0, lastScrollY = 0;

    // The tag handlers: TRUE when they took the tag.
    Bool HandleTextTag(qzDC* dc, char** cursor, char* wordBuffer, const char* tag);
    Bool HandleObjectTag(qzDC* dc, char** cursor, char* wordBuffer, const char* tag);
    Bool HandleHeadTag(qzDC* dc, char** cursor, char* wordBuffer, const char* tag);
    Bool HandleTableTag(qzDC* dc, char** cursor, char* wordBuffer, const char* tag);
    Bool HandleFormTag(qzDC* dc, char** cursor, char* wordBuffer, const char* tag);
    void PushFont();
    void PopFont();
    void FlushCentredLine(qzDC* dc);
    // Shows or hides every control of the form table; deletes them all.
    void HideFormItems(Bool show);
    void ClearForm();
    // Sends the form's fields to its action: "GET" opens action?query, "POST" opens the action
    // with the query left in formQuery for OnFetchRemote; any other method sends nothing.
    void SubmitForm();
    // Empties text fields, and puts choices and check boxes back to their defaults (their
    // client data: a choice's default string, non-zero for a checked box).
    void ResetForm();

    // Helpers of the pass and the handlers.
    void SetPageFont(qzDC* dc);
    void UsePen(qzDC* dc, const qzColour& colour, int width);
    // The width of a text in the current font (and its height through `height`).
    float Measure(qzDC* dc, const char* text, float* height);
    void ClearFloats();
    void MoveBelowLeftFloat();
    // Places the gathered text (or queues it for a centred line).
    void PlaceWord(qzDC* dc, char* wordBuffer, char* end);
    void SaveCheckpoint(const char* position);
    // The IMG tag, from its attributes.
    void PlaceImage(qzDC* dc, const char* attributes);
    // Pushes a hot spot (newest first).
    void AddHotSpot(int nameFlag, const qzHtmlString& target, float x, float y, float width, float height);
    // "Y + unit height" and the like go through here so a colour change reaches the context
    // only while drawing inside the band.
    void SetForeground(qzDC* dc, const qzColour& colour);

    // Frees the records derived from a page (the render pass frees its own lists through these).
    void FreePendingLoads();
    void FreeHotSpots();
    void FreeImageCache();
    void FreeHistory();
    void FreeVisited();
    // The render pass's lists (qzHtmlRender.cpp).
    void FreeCheckpoints();
    void FreeImageMaps();
    void FreeFontStack();
    void FreeCentredRuns();
    // Sets the page's background and text colours on the canvas.
    void ApplyPageColours();

protected:
    Bool LoadFile(const char* fileName);
    // Reads the "QZWEB" keys of WIN.INI, writing back the defaults of missing ones.
    void ReadFontSettings();
    // The status text, and the hand or arrow cursor.
    void SetHandCursor(Bool hand);

    qzCursor* arrowCursor;
    qzCursor* handCursor;
};

#endif

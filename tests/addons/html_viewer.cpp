// The HTML viewer window: URLs, opening pages, plain-text files and images, history, dropped
// files, saving the source, its settings, and the timed work: pending loads, META refresh and
// the media commands.
#include <doctest/doctest.h>

#include <windows.h>

#include <dlgs.h>

#include "addons/html/qzHtml.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"
#include "support/win_ini_guard.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "addons/html/qzHtmlRender.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"
#include "windows/qzPanel.h"
#include "controls/qzButton.h"
#include "controls/qzChoice.h"
#include "controls/qzText.h"
#include "foundation/qzEvent.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

// The recorder hook is a plain function without an object, so the commands go into one list shared
// by all tests; Running empties it at the start of each.
std::vector<std::string>& MciCommands()
{
    static std::vector<std::string> commands;
    return commands;
}

void RecordMci(const char* command) { MciCommands().push_back(command); }

// A viewer that records its hooks.
class RecordingHtml : public qzHtml
{
public:
    // A fixed size, so that line breaks and visible parts do not depend on the frame.
    explicit RecordingHtml(qzWindow* parent) : qzHtml(parent, 0, 0, 400, 300) {}
    // The hooks record and do not call the base class, so nothing reaches a status line.
    void OnSetStatusText(const char* text) override { status.push_back(text); }
    void OnOpenOtherFile(const char* url, const char* file) override { other.push_back(std::string(url) + "|" + file); }
    void OnNewURL(const char* url) override { newURLs.push_back(url); }
    // Counts the passes by the "Rendering..." text among the recorded statuses; clearing the
    // status list starts the count again.
    int Renders() const
    {
        int n = 0;
        for (const std::string& s : status)
            n += s == "Rendering...";
        return n;
    }
    // A PROBE tag records the font and list state where it stands. "FIELD NAME=n VALUE=v" and
    // "CHOICE NAME=n DEFAULT=d" make form controls (on a panel of the viewer's) in the first
    // layout.
    Bool OnUnknownTag(qzDC*, char**, char*, const char* tag) override
    {
        // Sizes are kept relative to the base size, so the tests do not depend on the configured
        // point size. The tag is then reported as unknown like any other.
        if (std::strcmp(tag, "PROBE") == 0)
            probes.push_back({pointSize - basePointSize, fontFlags, listDepth, x});
        // The blank in each prefix keeps longer tag names that begin alike from matching.
        const bool field = std::strncmp(tag, "FIELD ", 6) == 0, choice = std::strncmp(tag, "CHOICE ", 7) == 0;
        // In later layouts a control tag still counts as handled but makes nothing, or each
        // repaint would add another control.
        if ((!field && !choice) || layoutCount != 0)
            return field || choice;
        qzHtmlString name, value, attribute, text;
        // Starts at the blank behind the tag's name; NextAttribute moves the pointer on, and
        // attributes other than the three names are ignored.
        for (const char* at = std::strchr(tag, ' '); NextAttribute(&at, attribute, text);) {
            if (attribute == "NAME")
                name = text;
            else if (attribute == "VALUE" || attribute == "DEFAULT")
                value = text;
        }
        // One panel serves all the controls of a viewer, so it is made with the first of them.
        if (!formPanel)
            formPanel = new qzPanel(this, 0, 0, 300, 100);
        qzWindow* control = nullptr;
        if (field) {
            control = new qzText(formPanel, nullptr, "", value.Chars());
        } else {
            qzChoice* list = new qzChoice(formPanel, nullptr, "");
            // The second entry has a blank and a byte above 127, both of which a query must
            // escape.
            for (const char* entry : {"one", "zwei \xE9", "three"})
                list->Append(entry);
            defaults.push_back(value.Chars());
            // The choice keeps a bare pointer to its default text. The texts sit in a std::list
            // because its elements stay where they are as it grows; in a vector a short string
            // could move and leave the pointer dangling.
            list->SetClientData((intptr_t)defaults.back().c_str());
            control = list;
        }
        // Entered under its name, the control can be found by the form functions and by the tests.
        formTable.Put(name.Chars(), control);
        return TRUE;
    }
    // With vetoOpens, every open is refused and recorded.
    Bool OnOpenURL(const char* url) override
    {
        // Recorded before the answer, so opens that are let through are in the list too.
        opened.push_back(url);
        return !vetoOpens;
    }
    // Compares the cursor now shown on the screen with the viewer's hand.
    Bool ShowsHand() const { return GetCursor() == handCursor; }
    bool vetoOpens = false;
    qzPanel* formPanel = nullptr;
    std::vector<std::string> opened;
    std::list<std::string> defaults;
    struct Probe {
        int sizeChange, flags, depth;
        float x;
    };
    std::vector<std::string> status, other, newURLs;
    std::vector<Probe> probes;
};

class ViewerApp : public qzApp
{
public:
    // The frame is kept as well as returned, because Running shows it and makes it the viewer's
    // parent.
    qzWindow* OnInit() override
    {
        frame = new qzFrame(nullptr, "Viewer", 40, 40, 440, 360);
        return frame;
    }
    qzFrame* frame = nullptr;
};

void Pump()
{
    // A fixed number of yields lets queued messages run but does not wait for timers; PumpUntil
    // does that.
    for (int i = 0; i < 20; i++)
        qzYield();
}

// Pumps until the condition holds or about the given time has passed; the milliseconds taken.
template <class Condition>
long PumpUntil(Condition done, long limitMs)
{
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps to 0.
    while (!done() && long(GetTickCount() - start) < limitMs) {
        qzYield();
        // Gives up the processor between polls, so waiting for a timer does not keep it busy.
        Sleep(5);
    }
    return long(GetTickCount() - start);
}

// The whole setting of a viewer test: application, frame, viewer and scratch directory. Each test
// makes its own, so pages, history and caches do not carry over.
struct Running {
    ViewerApp app;
    RecordingHtml* viewer = nullptr;
    std::string dir;
    Running()
    {
        // Set before the viewer exists, so that its media commands reach the recorder from the
        // start.
        qzHtmlMCIHook = RecordMci;
        MciCommands().clear();
        // The frame exists only after this call, which runs OnInit; a failure must stop the test
        // before app.frame is used.
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        app.frame->Show(TRUE);
        viewer = new RecordingHtml(app.frame);
        Pump();
        dir = morvatest::ScratchDir("html_viewer");
    }
    ~Running()
    {
        // The hook stays in place during the cleanup, so a command sent while the windows close
        // still goes to the recorder.
        qzEntryCleanUp();
        qzHtmlMCIHook = nullptr;
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "\\" + name;
        REQUIRE(morvatest::WriteFile(path, text));
        return path;
    }
    // The file URL of a scratch file, as OpenFile makes it.
    std::string Url(const std::string& name)
    {
        std::string u = "file:///" + dir + "/" + name;
        for (char& c : u) {
            if (c == '\\')
                c = '/';
            c = char(tolower((unsigned char)c));
        }
        return u;
    }
};

std::string LongText(int lines)
{
    std::string text;
    for (int i = 0; i < lines; i++)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// A memory context that records the texts drawn and counts the bullets.
class RecordingDC : public qzMemoryDC
{
public:
    // One call of DrawText: the run of text as the viewer passed it, not a word or a line as such.
    struct Text {
        std::string text;
        float x, y;
        COLORREF colour;  // the text foreground it was drawn in
    };
    // The bitmap must be selected before anything is drawn. The destructor takes it out again
    // because the member goes before the base class, which would otherwise still hold it.
    RecordingDC() : bitmap(420, 400) { SelectObject(&bitmap); }
    ~RecordingDC() override { SelectObject(nullptr); }
    void DrawText(const char* text, float x, float y, Bool flag = FALSE) override
    {
        // Read at the moment of drawing, since the foreground changes from run to run.
        qzColour& c = GetTextForeground();
        texts.push_back({text, x, y, RGB(c.Red(), c.Green(), c.Blue())});
        qzMemoryDC::DrawText(text, x, y, flag);
    }
    void DrawLine(float x1, float y1, float x2, float y2) override
    {
        // Lines and ellipses are only counted; the tests tell rules, item marks and bullets by
        // their numbers.
        lines++;
        qzMemoryDC::DrawLine(x1, y1, x2, y2);
    }
    void DrawEllipse(float x, float y, float width, float height) override
    {
        ellipses++;
        qzMemoryDC::DrawEllipse(x, y, width, height);
    }
    // Joins the runs in drawing order without adding blanks, so blanks in the result were drawn.
    std::string All() const
    {
        std::string all;
        for (const Text& t : texts)
            all += t.text;
        return all;
    }
    // The whole run must match, and the first one wins. The pointer goes into the list of texts
    // and must not be used after the next Lay.
    const Text* Find(const std::string& text) const
    {
        for (const Text& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    qzBitmap bitmap;
    std::vector<Text> texts;
    int ellipses = 0;
    int lines = 0;
};

// Shows a page and lays it out afresh into the recording context (a first layout).
void Lay(RecordingHtml& v, const std::string& page, RecordingDC& dc, Bool plainText = FALSE)
{
    v.SetPage(page.c_str(), FALSE);
    // Setting the page may already have laid it out; whatever records that left are dropped, so
    // the tests see those of one pass.
    v.FreeHotSpots();
    v.FreeImageMaps();
    v.FreeCheckpoints();
    v.FreePendingLoads();
    v.plainTextPage = plainText;
    // With a count of 0 the next Render is a first layout, the one in which form controls are made
    // and loads are recorded.
    v.layoutCount = 0;
    v.probes.clear();
    dc.texts.clear();
    dc.ellipses = 0;
    dc.lines = 0;
    // Draws into the recording context instead of the window, after its lists and counters were
    // emptied.
    v.Render(&dc, FALSE);
}

}  // namespace

TEST_CASE("file URLs, relative references and schemes")
{
    Running r;
    qzHtml& v = *r.viewer;

    struct Local {
        const char* url;
        const char* file;
    } locals[] = {
        {"file:///c:/dir/page.htm", "c:/dir/page.htm"},
        {"file:///c/dir/page.htm", "c:/dir/page.htm"},
        {"file:///dir/page.htm", "d:ir/page.htm"},  // the first character is the drive
        {"file:///c:/dir/page.htm#part", "c:/dir/page.htm"},
    };
    for (const Local& l : locals) {
        CAPTURE(l.url);
        qzHtmlString file;
        // Turns the URL into a file name without its fragment, and records it as visited, which
        // the check after the loop relies on.
        CHECK(v.OpenLocation(l.url, TRUE, file, FALSE));
        CHECK(std::string(file.Chars()) == l.file);
    }
    // The same address in capitals counts as visited, so case does not matter.
    CHECK(v.IsVisited("FILE:///C:/DIR/PAGE.HTM"));

    struct Resolve {
        const char* base;
        const char* url;
        const char* resolved;
    } resolves[] = {
        {"file:///c:/dir/sub/page.htm", "../img/a.gif", "file:///c/dir/img/a.gif"},
        {"file:///c:/dir/sub/page.htm", "b.htm#x", "file:///c/dir/sub/b.htm#x"},
        {"file:///c:/dir/sub/page.htm", "/top.htm", "file:///c/top.htm"},
        {"file:///c:/dir/page.htm", "http://host:80/a.htm", "http://host:80/a.htm"},
        {"http://host:8080/docs/index.htm", "pic.gif", "http://host:8080/docs/pic.gif"},
        {"mailto:someone", "x", "mailto:/x"},
    };
    for (const Resolve& c : resolves) {
        CAPTURE(c.url);
        // ResolveURL works against this URL. The page's own name is dropped, ".." takes off one
        // more directory, and "/top.htm" starts at the drive. A resolved file URL has the drive
        // letter without its ':', while host and port are kept.
        v.requestedURL = c.base;
        CHECK(std::string(v.ResolveURL(c.url).Chars()) == c.resolved);
    }

    qzHtmlString scheme, host, port, path, fragment;
    REQUIRE(v.ParseURL("http://h:81/p/q.htm?a=1#f", scheme, host, port, path, fragment));
    CHECK(std::string(scheme.Chars()) == "http");
    CHECK(std::string(host.Chars()) == "h");
    CHECK(std::string(port.Chars()) == "81");
    // The path comes without its leading slash and with the query still on it; only the fragment
    // is split off.
    CHECK(std::string(path.Chars()) == "p/q.htm?a=1");
    CHECK(std::string(fragment.Chars()) == "f");
    CHECK(!v.ParseURL("", scheme, host, port, path, fragment));

    // "http" with the default fetcher, and an unknown scheme: FALSE, no box, the page stays.
    const std::string page = r.Write("page.htm", "<H1>Page</H1>");
    REQUIRE(v.OpenFile(page.c_str()));
    const std::string shownURL = v.GetCurrentURL();
    // Answers a box if one appears, so an unexpected one is counted and does not block the test.
    morvatest::DialogAnswerer answerer(IDOK);
    CHECK(!v.OpenURL("http://example.org/x.htm"));
    CHECK(!v.OpenURL("gopher://x/y"));
    CHECK(r.viewer->status.back() == "Unimplemented resource-type");
    // Gives a box time to show up before the count is taken.
    Pump();
    CHECK(answerer.Count() == 0);
    CHECK(v.GetCurrentURL() == shownURL);
    CHECK(std::string(v.GetPageText()) == "<H1>Page</H1>");
}

TEST_CASE("opening pages, plain text, images and other files")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    const std::string page = r.Write("Page.HTM", "<H1>Title</H1>\n<P>text</P>\n");
    const std::string text = r.Write("notes.txt", "plain <b> & text\n");
    const std::string doc = r.Write("report.doc", "not a page");
    r.Write("pic.gif", morvatest::ReadFile(std::string(MORVA_HTML_FIXTURES) + "/gif_2colour.gif"));

    CHECK(v.GetPageText() == nullptr);
    REQUIRE(v.OpenFile(page.c_str()));
    CHECK(std::string(v.GetCurrentURL()) == r.Url("page.htm"));
    CHECK(!v.plainTextPage);
    CHECK(v.layoutCount >= 1);
    CHECK(r.viewer->status.front() == "Rendering...");
    CHECK(r.viewer->status.back() == "Done.");

    REQUIRE(v.OpenURL("notes.txt"));  // relative to the page on show
    CHECK(v.plainTextPage);
    CHECK(std::string(v.GetPageText()) == "plain <b> & text\n");
    CHECK(std::string(v.GetCurrentURL()) == r.Url("notes.txt").replace(9, 1, ""));
    // Two pages have been opened, and the hook has been called once.
    CHECK(v.newURLs.size() == 1);

    // Another kind of file reaches the hook and shows nothing.
    const std::string before = v.GetPageText();
    // Together with the page text below, this shows that handing the file on neither drew nor
    // replaced anything, though the open succeeded.
    const int renders = v.Renders();
    CHECK(v.OpenURL("report.doc"));
    REQUIRE(v.other.size() == 1);
    CHECK(v.other[0].find("report.doc|") != std::string::npos);
    CHECK(v.Renders() == renders);
    CHECK(std::string(v.GetPageText()) == before);
    (void)doc;
    (void)text;

    // An image is shown on a page made for it, under its URL.
    REQUIRE(v.OpenURL("pic.gif"));
    const std::string generated = v.GetPageText();
    CHECK(generated.find("<IMG src=\"") != std::string::npos);
    CHECK(generated.find("/pic.gif\"></IMG></BODY>") != std::string::npos);
    // rfind with position 0 tests how the text starts.
    CHECK(generated.rfind("<HEAD><TITLE>file:///", 0) == 0);
    CHECK(!v.plainTextPage);

    // A URL that would rewrite the generated markup gives no page.
    for (const char* bad : {"pic\".gif", "a<b.gif", "x>.bmp"}) {
        CAPTURE(bad);
        CHECK(!v.OpenURL(bad));
        CHECK(std::string(v.GetPageText()) == generated);
    }
}

TEST_CASE("a page that cannot be read keeps the page on show")
{
    Running r;
    qzHtml& v = *r.viewer;
    const std::string page = r.Write("shown.htm", "<P>shown</P>");
    REQUIRE(v.OpenFile(page.c_str()));
    const std::string url = v.GetCurrentURL();
    std::string text;
    morvatest::DialogAnswerer answerer([&](HWND box) {
        // The text is read before the button is pressed, as the box is gone afterwards.
        text = morvatest::DialogAnswerer::Describe(box).text;
        // The library draws centred boxes itself: its OK button is found by its label.
        HWND ok = morvatest::DialogAnswerer::FindButton(box, "OK");
        // Falls back to the standard OK identifier when no button has that label.
        morvatest::DialogAnswerer::Press(box, ok ? GetDlgCtrlID(ok) : IDOK);
    });
    const std::string missing = r.dir + "\\missing.htm";
    CHECK(!v.OpenFile(missing.c_str()));
    Pump();
    REQUIRE(answerer.Count() == 1);
    CHECK(answerer.Seen()[0].caption == "Message");
    CHECK(text.find("Could not open: ") != std::string::npos);
    CHECK(text.find("missing.htm") != std::string::npos);
    // The failed open must leave both the URL and the text of the shown page in place.
    CHECK(std::string(v.GetCurrentURL()) == url);
    CHECK(std::string(v.GetPageText()) == "<P>shown</P>");
}

TEST_CASE("saving the source")
{
    Running r;
    qzHtml& v = *r.viewer;
    const std::string unsaved = r.dir + "\\unsaved.htm";
    CHECK(!v.SaveFile(unsaved.c_str()));  // no page yet: nothing is written
    // The call must not even create the file.
    CHECK(GetFileAttributesA(unsaved.c_str()) == INVALID_FILE_ATTRIBUTES);

    // The saved file is compared with its source by cmp afterwards (html_save_cmp.sh).
    const std::string saveDir = morvatest::ScratchDir("html_viewer_save");
    // Holds a byte above 127, an entity, a tab and bare line feeds, so re-encoding, parsing or
    // changed line ends would all show in the comparison.
    std::string source = "<HTML><BODY>\n<P>caf\xE9 &amp; <b>bold</b></P>\n\t<PRE>  x </PRE>\n";
    // Adds one unbroken stretch of 3000 characters.
    for (int i = 0; i < 3000; i++)
        source += char('a' + i % 26);
    source += "\n</BODY></HTML>\n";
    const std::string sourcePath = saveDir + "\\source.htm", savedPath = saveDir + "\\saved.htm";
    REQUIRE(morvatest::WriteFile(sourcePath, source));
    REQUIRE(v.OpenFile(sourcePath.c_str()));
    REQUIRE(v.SaveFile(savedPath.c_str()));
    CHECK(morvatest::ReadFile(savedPath) == source);
}

TEST_CASE("history: Back restores the URL and the scroll position")
{
    Running r;
    qzHtml& v = *r.viewer;
    // Long enough to scroll, which the position to be restored needs.
    const std::string first = r.Write("first.txt", LongText(200));
    r.Write("second.txt", LongText(10));
    CHECK(!v.Back());
    REQUIRE(v.OpenFile(first.c_str()));
    const std::string firstURL = v.GetCurrentURL();
    v.Scroll(0, 3);
    REQUIRE(v.OpenURL("second.txt"));
    CHECK(std::string(v.GetCurrentURL()) != firstURL);
    int x = -1, y = -1;
    v.ViewStart(&x, &y);
    // The new page starts at its top and does not take over the old position.
    CHECK(y == 0);
    REQUIRE(v.GetHistory());
    // The entry made on leaving holds the page left, not the page opened.
    CHECK(std::string(v.GetHistory()->url.Chars()) == firstURL);

    REQUIRE(v.Back());
    CHECK(std::string(v.GetCurrentURL()) == firstURL);
    v.ViewStart(&x, &y);
    CHECK(x == 0);
    CHECK(y == 3);
    CHECK(v.GetHistory() == nullptr);  // going back adds no entry of its own
    CHECK(!v.Back());
}

TEST_CASE("dropped files open in turn and the last stays")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    std::string a = r.Write("a.htm", "<P>a</P>"), b = r.Write("b.txt", "b"), c = r.Write("c.htm", "<P>c</P>");
    // The hook takes writable names, so the strings are not const and their own storage is passed.
    char* names[] = {&a[0], &b[0], &c[0]};
    v.OnDropFiles(3, names, 5, 5);
    CHECK(v.Renders() == 3);
    CHECK(std::string(v.GetCurrentURL()) == r.Url("c.htm"));
    CHECK(std::string(v.GetPageText()) == "<P>c</P>");
    // Each replaced the one before in the history.
    int entries = 0;
    for (qzHtmlHistoryEntry* e = v.GetHistory(); e; e = e->next)
        entries++;
    // Three opens replaced two pages, a.htm and b.txt; before the first there was none to record.
    CHECK(entries == 2);
}

TEST_CASE("media commands quote the file and refuse a quote in it")
{
    Running r;
    qzHtml& v = *r.viewer;
    REQUIRE(v.OpenFile(r.Write("m.htm", "<P>m</P>").c_str()));
    // Drops anything sent before the commands under test.
    MciCommands().clear();

    CHECK(v.PlaySound("c:\\my sounds\\bell.wav"));
    CHECK(v.PlayAnimation(v.GetDC(), "c:\\my films\\clip.avi", 10, 20, 160, 120));
    // One command for the sound and three for the film: open, put and play.
    REQUIRE(MciCommands().size() == 4);
    CHECK(MciCommands()[0] == "play \"c:\\my sounds\\bell.wav\"");
    char open[200];
    // The window handle changes from run to run, so the expected text is built here.
    snprintf(open, sizeof open, "open \"c:\\my films\\clip.avi\" type AVIVideo alias Animation parent %u style 1073741824",
             (unsigned)(uintptr_t)v.GetHWND());
    CHECK(MciCommands()[1] == open);
    CHECK(MciCommands()[2] == "put Animation window at 10 20 160 120 ");
    CHECK(MciCommands()[3] == "play Animation");

    MciCommands().clear();
    // A quote would end the quoted name and turn the rest, here wait notify, into words of the
    // command.
    CHECK(!v.PlaySound("a\" wait notify"));
    CHECK(!v.PlayAnimation(v.GetDC(), "x.avi\" alias other", 0, 0, 1, 1));
    CHECK(!v.PlaySound(""));
    // Refused names send nothing at all; for the film that includes the open command.
    CHECK(MciCommands().empty());

    // ClearCache closes the video and forgets the visited URLs.
    qzHtmlString file;
    REQUIRE(v.OpenLocation("file:///c:/x.htm", TRUE, file, FALSE));
    CHECK(v.IsVisited("file:///C:/x.htm"));
    v.ClearCache();
    CHECK(!v.IsVisited("file:///c:/x.htm"));
    // The film opened above is still open under its alias, so exactly one close is due.
    CHECK(MciCommands() == std::vector<std::string>{"close Animation"});
}

TEST_CASE("pending loads: images drawn one by one, a vanished file skipped")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    REQUIRE(v.OpenFile(r.Write("loads.htm", "<P>loads</P>").c_str()));
    r.Write("here.gif", morvatest::ReadFile(std::string(MORVA_HTML_FIXTURES) + "/gif_2colour.gif"));
    // Written and then deleted, so the name is a good one and only the file is missing when its
    // turn comes.
    const std::string gone = r.Write("gone.gif", morvatest::ReadFile(std::string(MORVA_HTML_FIXTURES) + "/gif_2colour.gif"));
    REQUIRE(DeleteFileA(gone.c_str()));
    MciCommands().clear();

    morvatest::DialogAnswerer answerer(IDOK);
    // The missing file comes first in the order of adding, to show that it holds up neither the
    // image nor the sound after it.
    v.AddPendingLoad("gone.gif", nullptr, nullptr, 5, 5, 13, 7);
    v.AddPendingLoad("here.gif", nullptr, nullptr, 30, 5, 13, 7);
    v.AddPendingLoad(nullptr, nullptr, "ding.wav", 0, 0, 0, 0);
    v.StartPendingLoads();
    // The loads are worked off by a timer, so messages are pumped until none is left or three
    // seconds have passed.
    PumpUntil([&] { return !v.HasPendingLoads(); }, 3000);
    CHECK(!v.HasPendingLoads());
    Pump();
    CHECK(answerer.Count() == 0);
    // Only the image that was read entered the cache.
    REQUIRE(v.imageCache);
    // A single entry: the file that could not be read left nothing in the cache.
    CHECK(v.imageCache->next == nullptr);
    CHECK(std::string(v.imageCache->file.Chars()).find("here.gif") != std::string::npos);
    REQUIRE(MciCommands().size() == 1);
    CHECK(MciCommands()[0].rfind("play \"", 0) == 0);
    CHECK(MciCommands()[0].find("ding.wav\"") != std::string::npos);

    // Measuring reads the size; a name without a reader gives FALSE.
    float x = 0, y = 0, w = -1, h = -1;
    // TRUE asks for the size alone; width and height start at -1 to show that the call set them.
    CHECK(v.DrawImage(TRUE, v.GetDC(), v.imageCache->file.Chars(), &x, &y, &w, &h));
    CHECK(w == 13);
    CHECK(h == 7);
    CHECK(!v.DrawImage(TRUE, v.GetDC(), "c:\\a.png", &x, &y, &w, &h));

    // A click cancels what is pending.
    v.AddPendingLoad("here.gif", nullptr, nullptr, 0, 0, 1, 1);
    // Empties the queue at once, without waiting for the timer.
    v.Cancel();
    CHECK(!v.HasPendingLoads());
}

TEST_CASE("a background image is tiled from its corner, later rows from the left edge")
{
    Running r;
    qzHtml& v = *r.viewer;
    const std::string gif = r.Write("tile.gif", morvatest::ReadFile(std::string(MORVA_HTML_FIXTURES) + "/gif_2colour.gif"));
    qzBitmap target(40, 20);
    qzMemoryDC dc;
    dc.SelectObject(&target);
    dc.SetBrush(nullptr);
    HDC native = dc.AcquireHDC();
    // Painted white first, so pixels the tiling left alone can be told from drawn ones.
    RECT all = {0, 0, 40, 20};
    FillRect(native, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    dc.ReleaseAcquiredHDC(native);
    // The area runs from x 2 to 30 and y 1 to 10. The first row's tiles start at 2, 15 and 28, and
    // the second row begins at y 8.
    REQUIRE(v.TileBackground(&dc, gif.c_str(), 2, 30, 1, 10));  // a 13 x 7 picture
    native = dc.AcquireHDC();
    const COLORREF corner = GetPixel(native, 2, 1);
    CHECK(corner == RGB(0, 0, 128));
    CHECK(GetPixel(native, 2 + 13, 1) == corner);
    CHECK(GetPixel(native, 2 + 26, 1) == corner);
    CHECK(GetPixel(native, 0, 1 + 7) == corner);  // the second row starts at x 0
    // Left of and above the starting corner nothing was drawn.
    CHECK(GetPixel(native, 1, 0) == RGB(255, 255, 255));
    dc.ReleaseAcquiredHDC(native);
    dc.SelectObject(nullptr);
    // Both failures are reported to the caller: a file that is not there and a type without a
    // reader.
    CHECK(!v.TileBackground(&dc, (r.dir + "\\missing.gif").c_str(), 0, 10, 0, 10));
    CHECK(!v.TileBackground(&dc, "c:\\a.jpg", 0, 10, 0, 10));
}

TEST_CASE("the marquee moves on a character a call and fills its box")
{
    // From offset 1 of "ab", six characters are b, a blank, ab, a blank and a: "b ab a". An offset
    // at or past the end starts again from 0 and is then moved to 1. A box without room shows
    // nothing, yet the offset still moves on.
    struct Case {
        const char* text;
        int offset, fits;
        const char* shown;
        int offsetAfter;
    } cases[] = {
        {"abc", 0, 8, "abc abc ", 1},     // shorter than the box: repeated after a blank
        {"hello world", 0, 5, "hello", 1},
        {"hello", 2, 4, "llo ", 3},
        {"hello", 5, 3, "hel", 1},        // run out: from the start again
        {"hello", 9, 3, "hel", 1},
        {"ab", 1, 6, "b ab a", 2},
        {"abc", 0, 0, "", 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.offset);
        // A copy, because the call advances it and the table row is const.
        int offset = c.offset;
        CHECK(std::string(qzHtml::MarqueeVisible(c.text, &offset, c.fits).Chars()) == c.shown);
        CHECK(offset == c.offsetAfter);
    }

    Running r;
    qzHtml& v = *r.viewer;
    REQUIRE(v.OpenFile(r.Write("marquee.htm", "<P>m</P>").c_str()));
    // What the MARQUEE tag records; the tick timer draws it every other tick.
    v.marqueeText = "news";
    v.marqueeBackground = "#FFFF00";
    v.marqueeForeground = "red";
    v.marqueeX = 5;
    v.marqueeY = 5;
    v.marqueeWidth = 200;
    v.marqueeHeight = 24;
    v.marqueeCharWidth = 8;
    v.marqueePointSize = 12;
    v.marqueeFontFlags = 1;
    // The offset moves one step for each drawing, so 2 means that the timer has drawn at least
    // twice.
    PumpUntil([&] { return v.marqueeOffset >= 2; }, 3000);
    CHECK(v.marqueeOffset >= 2);
    qzFont* bold = v.FontFor(12, 1 | 8);
    REQUIRE(bold);
    // 1 | 8 and 9 are the same flags, so both requests must give the same font object, not two
    // equal ones.
    CHECK(bold == v.FontFor(12, 9));
    CHECK(bold != v.FontFor(12, 0));
}

TEST_CASE("a META refresh reloads the page about a second later")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    REQUIRE(v.OpenFile(r.Write("refresh.htm", "<P>one</P>").c_str()));
    const std::string next = r.Write("next.htm", "<P>two</P>");
    // What the META tag of the page records.
    v.refreshSeconds = 1;
    v.refreshURL = "next.htm";
    // A relative name, so the refresh goes through resolving against the page on show.
    const long taken = PumpUntil([&] { return std::string(v.GetPageText()) == "<P>two</P>"; }, 5000);
    CHECK(std::string(v.GetPageText()) == "<P>two</P>");
    // Wide bounds on purpose: the refresh must not come at once, but timers and a loaded machine
    // may delay it.
    CHECK(taken >= 500);
    CHECK(taken < 3500);
    // Otherwise the new page would be replaced again by the old one's refresh.
    CHECK(v.refreshSeconds == 0);  // the new page set none
    (void)next;
}

TEST_CASE("the viewer writes its missing QZWEB settings back to WIN.INI")
{
    // The order matters: the guards and the expected values below use the same positions, and H2
    // is also entry 2 of pointSizes.
    const char* keys[] = {"N0", "H1", "H2", "H3", "H4", "H5", "H6", "Family", "Style", "Weight"};
    std::vector<morvatest::WinIniGuard*> guards;
    // One guard for each key, made before any key is touched and kept until the viewer is gone.
    for (const char* key : keys)
        guards.push_back(new morvatest::WinIniGuard("QZWEB", key));
    for (auto* g : guards)
        g->Set(nullptr);
    guards[2]->Set("25");       // H2 given
    guards[8]->Set("qzitalic");  // Style given, any case
    {
        // In a block of its own, so that the viewer is closed before the guards are deleted.
        Running r;
        CHECK(r.viewer->pointSizes[2] == 25);
        CHECK(r.viewer->fontStyle == 93);
        CHECK(r.viewer->fontFamily == 70);
        CHECK(r.viewer->fontWeight == 90);
        // Entries 2 and 8 are the values given above, unchanged down to the lower case of
        // qzitalic; the other eight are defaults the viewer wrote.
        const char* expected[] = {"11", "20", "25", "17", "15", "13", "12", "qzDEFAULT", "qzitalic", "qzNORMAL"};
        for (int i = 0; i < 10; i++) {
            CAPTURE(keys[i]);
            char value[64];
            // With an empty default, a key that was not written fails the comparison.
            GetProfileStringA("QZWEB", keys[i], "", value, sizeof value);
            CHECK(std::string(value) == expected[i]);
        }
    }
    for (auto* g : guards)
        delete g;
}

TEST_CASE("the render pass: references, blanks, plain text and word wrap")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;

    Lay(v, "<P>&lt;b&gt; &#65; x&copy;y &unknown</P> < 1 <2", dc);
    // &lt;, &gt; and &#65; are turned into characters, while &copy; yields nothing, so x and y
    // meet.
    CHECK(dc.All() == "<b> A xy ");  // an '&' without a ';' swallows the rest

    Lay(v, "<P>  a \n\t b   c</P> < 1 <2", dc);
    CHECK(dc.All() == "a b c < 1 <2");  // '<' before a blank or a digit is text
    REQUIRE(!dc.texts.empty());
    // 5 is the left margin; the blanks before the first word have been dropped, not drawn.
    CHECK(dc.texts[0].x == 5);

    Lay(v, "a  <b>\nx & y\n", dc, TRUE);
    // One run for each line of the file: tags, '&' and double blanks stay as they are.
    REQUIRE(dc.texts.size() == 2);
    CHECK(dc.texts[0].text == "a  <b>");
    CHECK(dc.texts[1].text == "x & y");
    CHECK(dc.texts[1].y > dc.texts[0].y);

    // A word wider than the line stays whole on a line of its own; the next word starts a new one.
    const std::string wide(300, 'W');
    Lay(v, "<P>short " + wide + " next</P>", dc);
    const RecordingDC::Text* s = dc.Find("short");
    const RecordingDC::Text* w = dc.Find(wide);
    const RecordingDC::Text* n = dc.Find("next");
    REQUIRE(s);
    REQUIRE(w);
    REQUIRE(n);
    CHECK(w->x == 5);
    CHECK(w->y > s->y);
    CHECK(n->y > w->y);

    // Ordinary text wraps inside the right limit.
    std::string words;
    for (int i = 0; i < 60; i++)
        words += "word" + std::to_string(i) + " ";
    Lay(v, "<P>" + words, dc);
    CHECK(dc.texts.size() > 2);
    // Each run must end at the right limit, give or take one unit, and must not begin with the
    // blank at which the line was broken.
    for (const RecordingDC::Text& t : dc.texts) {
        float width = 0, height = 0;
        dc.GetTextExtent(t.text.c_str(), &width, &height);
        CHECK(t.x + width < v.rightLimit + 1);
        CHECK(t.text[0] != ' ');
    }
}

TEST_CASE("outside data cannot overrun the buffers or stop the pass from ending")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;
    const std::string huge(5000, 'x');
    // 400 nested lists that are never closed.
    std::string nested;
    for (int i = 0; i < 200; i++)
        nested += "<UL><OL><LI>";
    // Combines an overlong word, link target and reference name, words joined by references, and a
    // tag cut off by the end of the page.
    Lay(v, "<P>" + huge + " <A HREF=\"" + huge + "\">" + nested + "&" + huge + "; a&amp;" + huge + "&amp;b c <B", dc);
    for (const RecordingDC::Text& t : dc.texts)
        CHECK(t.text.size() < 1024);
    // A word broken by a reference that never fits, in a narrow line.
    v.clientWidth = 60;
    Lay(v, "<P>WWWWWWWWWWWWWWW&amp;WWWWWWWWWWWW&amp;b c", dc);
    // The last letter was drawn, so the pass got through the long words to the end of the page.
    CHECK(dc.All().find("c") != std::string::npos);
}

TEST_CASE("a word longer than the word buffer is laid out whole, with the text after it; lists past 64 levels indent as 64")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;
    // Counting letters checks that no part of a word is lost or drawn twice, wherever it was split
    // into runs.
    auto count = [](const std::string& text, char c) { return (size_t)std::count(text.begin(), text.end(), c); };
    struct {
        const char* what;
        std::string page;
        Bool plainText;
    } rows[] = {
        {"a paragraph", "<BODY>a " + std::string(1100, 'w') + " b</BODY>", FALSE},
        {"a preformatted line", "<PRE>" + std::string(1499, 'w') + " b\nnext</PRE>", FALSE},
        {"a plain-text line", std::string(1499, 'w') + " b\nnext\n", TRUE},
    };
    for (const auto& row : rows) {
        CAPTURE(row.what);
        Lay(v, row.page, dc, row.plainText);
        std::string all = dc.All();
        // The markup around the words has no w, so the page and the drawn text must hold equally
        // many.
        CHECK(count(all, 'w') == count(row.page, 'w'));
        CHECK(all.find('b') != std::string::npos);
        // The text after the long word is drawn after all of its pieces.
        CHECK(all.find('b') > all.rfind('w'));
        for (const RecordingDC::Text& t : dc.texts)
            CHECK(t.text.size() < 1024);
    }
    // The context now holds the last row only, the plain-text page, whose second line must be
    // there.
    REQUIRE(dc.Find("next"));

    // Where the text of an item starts, below the page's visible band too.
    auto deepX = [&](int levels) {
        // Opens the given number of lists and returns where the item's text starts, or -1 if the
        // probe was not reached.
        std::string page;
        for (int i = 0; i < levels; i++)
            page += "<UL>";
        Lay(v, page + "<LI><PROBE>deep", dc);
        return v.probes.empty() ? -1.0f : v.probes.back().x;
    };
    float at64 = deepX(64);
    CHECK(at64 > deepX(10));
    CHECK(deepX(100) == at64);
    // 65 is the first depth past the limit, the edge the 100 above would not test.
    CHECK(deepX(65) == at64);
}

TEST_CASE("tags: lists, styles, sizes and headings")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;
    Lay(v, "<OL TYPE=A><LI>x<LI>y<OL><LI>p<LI>q<OL TYPE=i><LI>m</OL></OL></OL><UL><LI>a<LI>b</UL>", dc);
    std::vector<std::string> markers;
    // An item number is drawn as a run of its own, one character followed by a dot and a blank;
    // longer numbers would not be picked up here.
    for (const RecordingDC::Text& t : dc.texts)
        if (t.text.size() == 3 && t.text.substr(1) == ". ")
            markers.push_back(t.text);
    // A nested list starts counting afresh, and TYPE=i gives the plain number 1.
    CHECK(markers == std::vector<std::string>{"A. ", "B. ", "1. ", "2. ", "1. "});
    CHECK(dc.ellipses == 2);

    Lay(v,
        "<PROBE><FONT SIZE=+9><PROBE></FONT><B><I><PROBE></I></B><BIG><PROBE><SMALL><PROBE></SMALL></BIG><PROBE>"
        "<UL><UL><PROBE></UL></UL></UL><PROBE><KBD><PROBE></KBD><PROBE>",
        dc);
    REQUIRE(v.probes.size() == 10);
    const int sizes[] = {0, 2, 0, 2, -1, 0, 0, 0, 0, 0};
    const int flags[] = {0, 0, 3, 0, 0, 0, 0, 0, 9, 0};
    const int depths[] = {0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    for (int i = 0; i < 10; i++) {
        CAPTURE(i);
        CHECK(v.probes[size_t(i)].sizeChange == sizes[i]);
        CHECK(v.probes[size_t(i)].flags == flags[i]);
        CHECK(v.probes[size_t(i)].depth == depths[i]);
    }

    Lay(v, "<HEAD><TITLE>My page</TITLE></HEAD><H1>Big</H1>text <!-- note --><COMMENT>hidden</COMMENT>", dc);
    CHECK(std::string(r.app.frame->GetTitle()) == "My page");
    // Neither the title nor the two kinds of comment reach the page; the blank after "text" does.
    CHECK(dc.All() == "Bigtext ");
    REQUIRE(dc.Find("Big"));
    REQUIRE(dc.Find("text "));
    CHECK(dc.Find("text ")->y > dc.Find("Big")->y);

    // Table cells flow on one line.
    Lay(v, "<TABLE BORDER=1><TR><TD>a</TD> <TD>b</TD></TR></TABLE>", dc);
    CHECK(dc.All() == "a b");
    REQUIRE(dc.Find("a"));
    REQUIRE(dc.Find("b"));
    CHECK(dc.Find("a")->y == dc.Find("b")->y);
}

TEST_CASE("anchors, image maps, refresh and sized images leave their records")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;
    Lay(v, "<P>see <A HREF=\"other.htm\">the page</A> now <A NAME=\"here\">here</A>", dc);
    // The list begins with the newest spot, so the second anchor of the page comes first.
    qzHtmlHotSpot* name = v.GetHotSpots();
    REQUIRE(name);
    CHECK(name->nameFlag == 1);
    CHECK(name->target == "here");
    qzHtmlHotSpot* link = name->next;
    REQUIRE(link);
    CHECK(link->nameFlag == 0);
    CHECK(link->target == "other.htm");
    CHECK(link->x > 5);
    CHECK(link->width > 0);
    CHECK(link->height > 0);

    Lay(v,
        "<MAP NAME=\"m\"><AREA SHAPE=rect COORDS=\"0,0,10,10\" HREF=\"a.htm\"><AREA COORDS=\"10,0,20,10\" HREF=\"b.htm\">"
        "</MAP><IMG SRC=\"x.gif\" WIDTH=20 HEIGHT=10 USEMAP=\"#m\"> beside",
        dc);
    // Coordinates count from the image's corner. 5 lies in the first area and 15 in the second; 25
    // is past both and gives a string without a body. The map's name is matched without regard to
    // case.
    CHECK(v.FindMapArea("m", 5, 5) == "a.htm");
    CHECK(v.FindMapArea("M", 15, 5) == "b.htm");
    CHECK(!v.FindMapArea("m", 25, 5).HasBody());
    CHECK(!v.FindMapArea("other", 5, 5).HasBody());
    qzHtmlHotSpot* image = v.GetHotSpots();
    REQUIRE(image);
    // The image itself is a hot spot whose target is the USEMAP value; the area is looked up
    // later, from the mouse position.
    CHECK(image->target == "#m");
    CHECK(image->mapReference == "#m");
    CHECK(image->width == 20);
    CHECK(image->height == 10);
    // With its size given, the image needs no loading for the layout and is queued instead.
    REQUIRE(v.pendingLoads);
    CHECK(v.pendingLoads->imageURL == "x.gif");
    REQUIRE(dc.Find("beside"));
    CHECK(dc.Find("beside")->x >= image->x + 20);  // text flows to the image's right
    // Clears the queue, so no load runs during the checks that follow.
    v.Cancel();

    Lay(v, "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5;URL=next.htm\">", dc);
    CHECK(v.refreshSeconds == 5);
    CHECK(v.refreshURL == "next.htm");
    // Set back by hand, so the next check shows that a CONTENT without a number records nothing.
    v.refreshSeconds = 0;
    Lay(v, "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"soon\">", dc);
    CHECK(v.refreshSeconds == 0);
}

TEST_CASE("a repaint after scrolling starts from a checkpoint and draws what the first layout drew")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;
    std::string page;
    for (int i = 0; i < 400; i++)
        page += "line <B>" + std::to_string(i) + "</B><BR>\n";
    v.SetPage(page.c_str(), FALSE);
    // Gives the view a range in scroll units that matches the page's height, without which it
    // could not be scrolled by 60.
    v.SetScrollRange(qzVERTICAL, int(v.virtualHeight / qzHTML_SCROLL_UNIT));
    v.Scroll(0, 60);
    Lay(v, page, dc);
    // Scrolled again before the second layout, so that layout and repaint see the same view.
    v.Scroll(0, 60);
    Lay(v, page, dc);  // the first layout with the view scrolled
    // A copy, since the repaint records into the same list.
    const std::vector<RecordingDC::Text> first = dc.texts;
    REQUIRE(!first.empty());
    dc.texts.clear();
    // Unlike Lay, this resets neither the count nor the checkpoints, so the pass may start part of
    // the way down.
    v.Render(&dc, FALSE);  // a repaint
    REQUIRE(!dc.texts.empty());
    CHECK(dc.texts.size() < first.size());  // it started well below the top
    // The top of the visible part in page coordinates; runs above it need not be drawn again.
    const float top = float(v.scrollY * qzHTML_SCROLL_UNIT);
    CHECK(top > 0);
    int matched = 0, visible = 0;
    for (const RecordingDC::Text& t : first) {
        if (t.y < top)
            continue;
        visible++;
        bool found = false;
        // Positions are compared exactly: a repaint that starts at a checkpoint must arrive at the
        // very same numbers as the full layout.
        for (const RecordingDC::Text& u : dc.texts)
            found = found || (u.text == t.text && u.x == t.x && u.y == t.y);
        matched += found;
    }
    // Makes sure that the equality below is not reached with nothing to compare.
    CHECK(visible > 10);
    CHECK(matched == visible);
}

TEST_CASE("more tags: rules, body colours, background sound, marquee, plain text, sub and sup")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;

    // A rule leaves a blank band and draws its two-tone line across the page.
    Lay(v, "<P>above<HR>below", dc);
    REQUIRE(dc.Find("above"));
    REQUIRE(dc.Find("below"));
    // y grows downwards, so the text after the rule is at least three line heights lower.
    CHECK(dc.Find("below")->y >= dc.Find("above")->y + 3 * v.unitHeight);
    CHECK(dc.lines == 4);

    // BODY sets the page colours; without them grey and black.
    Lay(v, "<BODY BGCOLOR=\"#102030\" TEXT=\"#FF0000\">x", dc);
    // The digits are read in pairs as red, green and blue.
    CHECK(v.backgroundColour.Red() == 0x10);
    CHECK(v.backgroundColour.Green() == 0x20);
    CHECK(v.backgroundColour.Blue() == 0x30);
    CHECK(v.textColour.Red() == 255);
    REQUIRE(dc.Find("x"));
    CHECK(dc.Find("x")->colour == RGB(255, 0, 0));
    Lay(v, "<BODY>x", dc);
    // The colours of the page before do not carry over to a BODY that names none.
    CHECK(v.backgroundColour.Red() == 192);
    CHECK(v.textColour.Red() == 0);

    // A background sound waits for the load timer; it is recorded in the first layout only.
    Lay(v, "<BGSOUND SRC=\"tune.wav\">text", dc);
    REQUIRE(v.pendingLoads);
    CHECK(v.pendingLoads->soundURL == "tune.wav");
    CHECK(v.pendingLoads->next == nullptr);
    // Removes the sound before the load timer gets to it.
    v.Cancel();

    // A marquee takes its text out of the flow into its box; the page goes on below the box.
    Lay(v, "<MARQUEE BGCOLOR=yellow>Hello there</MARQUEE>after", dc);
    // The text is stored with six blanks in front.
    CHECK(v.marqueeText == "      Hello there");
    CHECK(v.marqueeBackground == "yellow");
    CHECK(dc.All() == "after");
    // The page goes on at least 50 units below the lower edge of the box.
    CHECK(dc.Find("after")->y >= v.marqueeY + v.marqueeHeight + 50);

    // PLAINTEXT: from there on tags are dropped (its own end tag too); references still read.
    Lay(v, "a <PLAINTEXT><B><PROBE>x</B></PLAINTEXT> &amp; y", dc);
    CHECK(dc.All() == "a x & y");
    // The PROBE tag was dropped like the rest, so the viewer's hook did not see it.
    CHECK(v.probes.empty());

    // SUB and SUP: four points smaller, below and above the line, and back.
    Lay(v, "x<SUB><PROBE>2</SUB><PROBE>y<SUP><PROBE>3</SUP>z", dc);
    REQUIRE(v.probes.size() == 3);
    CHECK(v.probes[0].sizeChange == -4);
    CHECK(v.probes[1].sizeChange == 0);
    CHECK(v.probes[2].sizeChange == -4);
    REQUIRE(dc.Find("2"));
    REQUIRE(dc.Find("3"));
    REQUIRE(dc.Find("y"));
    CHECK(dc.Find("2")->y > dc.Find("y")->y);
    CHECK(dc.Find("3")->y < dc.Find("y")->y);

    // The closing HTML tag pops the font and leaves a blank line.
    Lay(v, "<HTML>a", dc);
    // Kept as a number, because the next layout moves v.y.
    const float open = v.y;
    Lay(v, "<HTML>a</HTML>", dc);
    CHECK(v.y >= open + v.unitHeight);
}

TEST_CASE("more tags: directory and definition lists, paragraph alignment, centring, unsized images, visited links")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;

    // A directory item is marked by two black lines, not a number or bullet.
    Lay(v, "<DIR><LI>one<LI>two</DIR>", dc);
    CHECK(dc.All() == "onetwo");
    // Two lines for each of the two items.
    CHECK(dc.lines == 4);
    CHECK(dc.ellipses == 0);
    REQUIRE(dc.Find("one"));
    REQUIRE(dc.Find("two"));
    CHECK(dc.Find("one")->x > 5 + 20);
    CHECK(dc.Find("two")->y > dc.Find("one")->y);

    // A definition is indented six units past its term, on the next line.
    Lay(v, "<DL><DT>term<DD>meaning</DL>", dc);
    REQUIRE(dc.Find("term"));
    REQUIRE(dc.Find("meaning"));
    // Compared with a tolerance, as the position is a sum of floating-point widths.
    CHECK(dc.Find("meaning")->x - dc.Find("term")->x == doctest::Approx(v.unitWidth * 6));
    CHECK(dc.Find("meaning")->y > dc.Find("term")->y);

    // Paragraph alignment and centring.
    Lay(v, "<P ALIGN=RIGHT>right</P><P ALIGN=CENTER>mid</P><P ALIGN=LEFT>left", dc);
    REQUIRE(dc.Find("right"));
    REQUIRE(dc.Find("mid"));
    REQUIRE(dc.Find("left"));
    CHECK(dc.Find("left")->x == 5);
    CHECK(dc.Find("mid")->x > 100);
    CHECK(dc.Find("right")->x > dc.Find("mid")->x);
    Lay(v, "<CENTER>middle</CENTER>flush", dc);
    REQUIRE(dc.Find("middle"));
    REQUIRE(dc.Find("flush"));
    float width = 0, height = 0;
    dc.GetTextExtent("middle", &width, &height);
    // The middle of the word must lie halfway between the left margin 5 and the right limit,
    // within five per cent.
    CHECK(dc.Find("middle")->x + width / 2 == doctest::Approx((v.rightLimit + 5) / 2).epsilon(0.05));
    CHECK(dc.Find("flush")->x == 5);

    // An image without a size is loaded during the pass; the text flows beside it.
    r.Write("pic.gif", morvatest::ReadFile(std::string(MORVA_HTML_FIXTURES) + "/gif_2colour.gif"));
    // Opens a page in the scratch directory, so that the relative image names of the next layouts
    // resolve to it.
    REQUIRE(v.OpenFile(r.Write("img.htm", "x").c_str()));
    Lay(v, "<IMG SRC=\"pic.gif\">beside", dc);
    // Without a size the text could not be placed beside the image, so it was loaded in the pass
    // and nothing is queued.
    CHECK(v.pendingLoads == nullptr);
    REQUIRE(dc.Find("beside"));
    CHECK(dc.Find("beside")->x > 5);
    // One that cannot be loaded leaves no box.
    Lay(v, "<IMG SRC=\"missing.gif\">beside", dc);
    REQUIRE(dc.Find("beside"));
    CHECK(dc.Find("beside")->x == 5);

    // A visited link is drawn maroon, another blue.
    v.visited = new qzHtmlVisited{v.ResolveURL("seen.htm"), v.visited};
    // The page has relative targets while the visited list holds the resolved URL, so the link
    // must be resolved before it is looked up.
    Lay(v, "<A HREF=\"seen.htm\">old</A> <A HREF=\"new.htm\">fresh</A>", dc);
    REQUIRE(dc.Find("old"));
    REQUIRE(dc.Find("fresh"));
    CHECK(dc.Find("old")->colour == RGB(142, 35, 107));  // "MAROON" of the colour database
    CHECK(dc.Find("fresh")->colour == RGB(0, 0, 255));
}

TEST_CASE("forms: GET submissions escape every byte but letters and digits; other methods send nothing")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;
    // The refused open leaves the page and its controls alive, and the recorded URL shows what
    // would have been sent.
    v.vetoOpens = true;
    Lay(v, "<FORM ACTION=\"find.htm\" METHOD=GET><FIELD NAME=q VALUE=start><CHOICE NAME=s DEFAULT=one></FORM>", dc);
    // The table holds plain pointers; the casts rely on the CHOICE and FIELD tags of the page
    // having made these types.
    qzChoice* choice = (qzChoice*)v.formTable.Get("s");
    qzText* field = (qzText*)v.formTable.Get("q");
    REQUIRE(choice);
    REQUIRE(field);
    REQUIRE(choice->SetStringSelection("zwei \xE9"));
    CHECK(std::string(field->GetValue()) == "start");
    field->SetValue("a b");  // as a user types it
    qzCommandEvent event;
    v.status.clear();
    // Any control of the form will do as the sender; the viewer is found from it.
    SubmitHtmlForm(*field, event);
    REQUIRE(v.opened.size() == 1);
    const std::string& sent = v.opened[0];
    CAPTURE(sent);
    // Both orders are accepted, as the query follows the table's order and not the page's. The
    // blank becomes %20 and the byte 0xE9 becomes %E9.
    CHECK((sent == "find.htm?q=a%20b&s=zwei%20%E9" || sent == "find.htm?s=zwei%20%E9&q=a%20b"));
    CHECK(v.status == std::vector<std::string>{"Loading...", "Done"});
    // The query is emptied after the submission, so the next one does not begin with it.
    CHECK(v.formQuery == "");

    // Reset: text fields empty, choices back to their defaults.
    ResetHtmlForm(*choice, event);
    CHECK(std::string(field->GetValue()) == "");
    CHECK(std::string(choice->GetStringSelection()) == "one");

    // The method is compared exactly.
    v.opened.clear();
    Lay(v, "<FORM ACTION=\"find.htm\" METHOD=get><FIELD NAME=q VALUE=x></FORM>", dc);
    SubmitHtmlForm(*(qzWindow*)v.formTable.Get("q"), event);
    // In lower case the method matches neither GET nor POST, so nothing is opened.
    CHECK(v.opened.empty());

    // A second FORM starts the form afresh: its action, the default method and only its fields.
    Lay(v, "<FORM ACTION=a.htm METHOD=POST><FIELD NAME=x VALUE=1><FORM ACTION=b.htm><FIELD NAME=y VALUE=2>", dc);
    // The first form was never closed, yet its field is gone from the table.
    CHECK(v.formTable.Get("x") == nullptr);
    REQUIRE(v.formTable.Get("y"));
    SubmitHtmlForm(*(qzWindow*)v.formTable.Get("y"), event);
    // The query is part of the URL, so a form without METHOD is sent as GET, and not as the POST
    // of the form before.
    CHECK(v.opened == std::vector<std::string>{"b.htm?y=2"});

    // POST opens the action itself; the query waits for the fetch.
    v.opened.clear();
    Lay(v, "<FORM ACTION=p.htm METHOD=POST><FIELD NAME=z VALUE=3>", dc);
    SubmitHtmlForm(*(qzWindow*)v.formTable.Get("z"), event);
    CHECK(v.opened == std::vector<std::string>{"p.htm"});

    // A control on no viewer does nothing.
    qzPanel loose(r.app.frame, 0, 0, 50, 50);
    qzText stray(&loose, nullptr, "", "w");
    SubmitHtmlForm(stray, event);
    ResetHtmlForm(stray, event);
    // Still only the POST from above: the stray control submitted nothing, and its text was not
    // reset.
    CHECK(v.opened.size() == 1);
    CHECK(std::string(stray.GetValue()) == "w");
}

TEST_CASE("forms: a file chosen for a field becomes its value; a cancelled choice leaves it")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    RecordingDC dc;
    Lay(v, "<FORM ACTION=up.htm><FIELD NAME=file VALUE=none>", dc);
    qzText* field = (qzText*)v.formTable.Get("file");
    REQUIRE(field);
    qzButton browse(v.formPanel, ChooseHtmlFormFile, "Browse");
    // The button carries the field it fills as client data; the callback has no other link to it.
    browse.SetClientData((intptr_t)field);
    const std::string chosen = r.Write("upload.txt", "data");
    qzCommandEvent event;
    {
        morvatest::DialogAnswerer answerer([&](HWND h) {
            // The file dialog has its name box either as cmb13 or as edt1, so the one that is
            // present is filled.
            morvatest::DialogAnswerer::SetText(h, GetDlgItem(h, cmb13) ? cmb13 : edt1, chosen);
            morvatest::DialogAnswerer::Press(h, IDOK);
        });
        ChooseHtmlFormFile(browse, event);
        REQUIRE(answerer.Count() == 1);
        CHECK(answerer.Seen()[0].caption == "Select file");
    }
    // Compared without case, because the dialog may return the name with other capitals.
    CHECK(lstrcmpiA(field->GetValue(), chosen.c_str()) == 0);
    {
        morvatest::DialogAnswerer cancel(IDCANCEL);
        // Set anew, so that a cancelled dialog which cleared or kept the old path would show.
        field->SetValue("kept");
        ChooseHtmlFormFile(browse, event);
        CHECK(cancel.Count() == 1);
    }
    CHECK(std::string(field->GetValue()) == "kept");
}

TEST_CASE("links under the mouse: status text, opening, jumps inside the page, pending images and image maps")
{
    Running r;
    RecordingHtml& v = *r.viewer;
    HWND window = v.GetHWND();
    // The viewer reads where the real pointer is and which window is under it: no window of a test
    // running beside this one may cover it.
    SetWindowPos(GetAncestor(window, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Moves the real pointer to the same place as the message says, since the viewer looks at
    // both, and then lets the messages run.
    auto post = [&](UINT message, WPARAM keys, float x, float y) {
        POINT screen = {int(x), int(y)};
        ClientToScreen(window, &screen);
        SetCursorPos(screen.x, screen.y);
        PostMessageA(window, message, keys, MAKELPARAM(int(x), int(y)));
        Pump();
    };
    // The move comes first, as a real mouse would send it, so the viewer knows the link before the
    // button goes down.
    auto click = [&](float x, float y) {
        post(WM_MOUSEMOVE, 0, x, y);
        post(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        post(WM_LBUTTONUP, 0, x, y);
    };
    // The newest hot spot that is a link to the target.
    auto spot = [&](const char* target) -> qzHtmlHotSpot* {
        for (qzHtmlHotSpot* s = v.GetHotSpots(); s; s = s->next)
            if (!s->nameFlag && s->target == target)
                return s;
        return nullptr;
    };
    // The last status text a mouse move set: a relayout the desktop causes meanwhile (a resize
    // reaching the window under load) may report "Done." after it.
    auto hover = [&]() -> std::string {
        for (auto it = v.status.rbegin(); it != v.status.rend(); ++it)
            if (*it != "Done.")
                return *it;
        return "<none>";
    };
    r.Write("p2.htm", "<P>second page");
    std::string filler;
    // Eighty lines put the named anchor well below the window's 300 units, so the jump has to
    // scroll.
    for (int i = 0; i < 80; i++)
        filler += "line " + std::to_string(i) + "<BR>";
    REQUIRE(v.OpenFile(r.Write("links.htm", "<P><A HREF=\"p2.htm\">next page</A> <A HREF=\"#end\">to the end</A><BR>" +
                                                filler + "<A NAME=\"end\">the end</A>")
                           .c_str()));
    Pump();
    qzHtmlHotSpot* next = spot("p2.htm");
    REQUIRE(next);
    v.status.clear();
    // Three units inside the spot's corner, clear of its edge.
    post(WM_MOUSEMOVE, 0, next->x + 3, next->y + 3);
    CHECK(hover() == "p2.htm");
    CHECK(v.ShowsHand());
    // A place beside the links: the status text is cleared and the hand goes away.
    post(WM_MOUSEMOVE, 0, 300, 250);
    CHECK(hover() == "");
    CHECK_FALSE(v.ShowsHand());

    // A jump to a name scrolls there; Back returns without reading the page again.
    qzHtmlHotSpot* jump = spot("#end");
    REQUIRE(jump);
    // The pointer itself is kept. After Back it must be the same, which shows that the text was
    // not replaced by a new reading.
    const char* text = v.GetPageText();
    click(jump->x + 3, jump->y + 3);
    int x = 0, y = 0;
    v.ViewStart(&x, &y);
    CHECK(y > 0);
    CHECK(v.Back());
    v.ViewStart(&x, &y);
    CHECK(y == 0);
    CHECK(v.GetPageText() == text);

    // A click opens the link resolved against the page.
    next = spot("p2.htm");
    // Looked up afresh, since a pointer from before the jump would dangle if the list had been
    // built anew meanwhile.
    REQUIRE(next);
    click(next->x + 3, next->y + 3);
    const std::string second = r.Url("p2.htm").replace(9, 1, "");  // a resolved URL drops the drive's ':'
    CHECK(std::string(v.GetCurrentURL()) == second);

    // While images are pending a click only stops them.
    REQUIRE(v.OpenFile(r.Write("busy.htm", "<P><A HREF=\"p2.htm\">go</A> <IMG SRC=\"late.gif\" WIDTH=30 HEIGHT=30>")
                           .c_str()));
    // Stops the timer, so the queued image is still pending when the click comes.
    v.GetLoadTimer().Stop();
    REQUIRE(v.HasPendingLoads());
    qzHtmlHotSpot* go = spot("p2.htm");
    REQUIRE(go);
    click(go->x + 3, go->y + 3);
    CHECK_FALSE(v.HasPendingLoads());
    // The link under the pointer was not followed; a second click would be needed for that.
    CHECK(std::string(v.GetCurrentURL()) == r.Url("busy.htm"));

    // An image map: an area's HREF inside it, the USEMAP value elsewhere on the image.
    REQUIRE(v.OpenFile(r.Write("map.htm", "<MAP NAME=\"m\"><AREA COORDS=\"0,0,20,20\" HREF=\"p2.htm\"></MAP>"
                                          "<IMG SRC=\"pic.gif\" WIDTH=60 HEIGHT=40 USEMAP=\"#m\">")
                           .c_str()));
    // Empties the queue first, or the click below would only stop the pending image and not follow
    // the link.
    v.Cancel();
    Pump();
    qzHtmlHotSpot* image = spot("#m");
    REQUIRE(image);
    v.status.clear();
    // 40, 30 is on the 60 x 40 image but outside the area of 20 x 20, so the USEMAP value is
    // shown.
    post(WM_MOUSEMOVE, 0, image->x + 40, image->y + 30);
    CHECK(hover() == "#m");
    click(image->x + 5, image->y + 5);
    // 5, 5 lies inside the area, so its HREF is opened, resolved against the page.
    CHECK(std::string(v.GetCurrentURL()) == second);
}

// Embedded boxes: the edit menu's text box measured and drawn with its margins and border, its
// size limits and Resize, its text flattened and not, keys, clicks, the caret and the menu commands
// passed down through nested boxes, the host's contexts, a box written and read back with its
// frame and content (its style list written once, relative image names found against the outer
// file), and streams whose boxes nest too deeply.
#include "media_surface.h"
#include "media_text_fixture.h"

#include "foundation/qzEvent.h"
#include "graphics/qzBitmap.h"
#include "support/test_paths.h"
#include "textwidgets/media/qzMediaFile.h"
#include "textwidgets/media/qzMediaGraphicBuffer.h"
#include "textwidgets/media/qzMediaSnip.h"

using namespace mediatest;

namespace {

struct Extent {
    float width = -1, height = -1, descent = -1, space = -1, left = -1, right = -1;
};

Extent Measure(qzSnip* snip, qzDC* dc)
{
    Extent e;
    snip->GetExtent(dc, 0, 0, &e.width, &e.height, &e.descent, &e.space, &e.left, &e.right);
    return e;
}

qzMediaSnip* AsBox(qzSnip* snip)
{
    return snip && snip->IsKindOf(QZ_CLASSINFO(qzMediaSnip)) ? (qzMediaSnip*)snip : nullptr;
}

qzMediaSnip* FirstBox(qzMediaTextBuffer& b)
{
    for (qzSnip* s = b.FirstSnip(); s; s = s->GetNext())
        if (AsBox(s))
            return (qzMediaSnip*)s;
    return nullptr;
}

qzMediaTextBuffer* Inner(qzMediaSnip* box) { return (qzMediaTextBuffer*)box->GetEmbeddedBuffer(); }

// "a", a box of the edit menu holding the caret, "b": the outer buffer shown and focused in a host
// whose view has its corner at the buffer's.
struct Boxed {
    TextHost host;
    TextBuffer b;
    qzMediaSnip* box = nullptr;
    qzMediaTextBuffer* inner = nullptr;
    long now = 1000;

    Boxed()
    {
        b.SetHost(&host);
        b.SetFocused(TRUE);
        b.InsertText("ab");
        b.SetSelection(1);
        b.DoEditCommand(8, TRUE, 0);
        box = AsBox(b.GetCaretSnip());
        REQUIRE(box);
        inner = Inner(box);
        b.CheckLayout(TRUE);
    }
    ~Boxed() { b.SetHost(nullptr); }

    // Where the content's corner is drawn.
    void ContentCorner(float* x, float* y)
    {
        *x = *y = 0;
        b.CheckLayout(TRUE);
        REQUIRE(b.LocateSnip(box, x, y));
        *x += 5;
        *y += 5;
    }
    void Key(long code)
    {
        qzKeyEvent e(qzEVENT_TYPE_CHAR);
        e.keyCode = code;
        e.timeStamp = now += 50;
        b.OnKey(&e);
    }
    void Click(float x, float y)
    {
        for (int type : {qzEVENT_TYPE_LEFT_DOWN, qzEVENT_TYPE_LEFT_UP}) {
            qzMouseEvent e(type);
            e.x = x;
            e.y = y;
            e.leftButtonDown = type == qzEVENT_TYPE_LEFT_DOWN;
            e.timeStamp = now += 1000;
            b.OnMouse(&e);
        }
    }
    // A click on the middle of the item after a position of a buffer whose content's corner is
    // drawn at (x, y).
    void ClickAt(qzMediaTextBuffer& buffer, int position, float x, float y)
    {
        float px = 0, top = 0, bottom = 0;
        buffer.LocatePosition(position, &px, &top, TRUE);
        buffer.LocatePosition(position, nullptr, &bottom, FALSE);
        Click(x + px + 1, y + (top + bottom) / 2);
    }
    // Whether the host was asked to redraw the point since the log was last cleared.
    bool Redrawn(float x, float y)
    {
        for (const TextHost::Box& r : host.invalidated)
            if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h)
                return true;
        return false;
    }
};

}  // namespace

TEST_CASE("the edit menu's text box: the buffer's size plus the margins, its border one in from the left")
{
    MediaRun run;
    Boxed s;
    int l = 0, t = 0, r = 0, bm = 0;
    s.box->GetMargins(&l, &t, &r, &bm);
    CHECK(std::vector<int>{l, t, r, bm} == std::vector<int>{5, 5, 5, 5});
    s.box->GetInsets(&l, &t, &r, &bm);
    CHECK(std::vector<int>{l, t, r, bm} == std::vector<int>{1, 0, 1, 0});
    CHECK(s.box->IsBorderShown());
    CHECK(std::vector<float>{s.box->GetMinWidth(), s.box->GetMaxWidth(), s.box->GetMinHeight(), s.box->GetMaxHeight()} ==
          std::vector<float>{-1, -1, -1, -1});
    CHECK((s.box->flags & (qzSNIP_HANDLES_EVENTS | qzSNIP_USES_BUFFER_PATH)) ==
          (qzSNIP_HANDLES_EVENTS | qzSNIP_USES_BUFFER_PATH));
    CHECK(s.box->snipClass == qzGetMediaSnipClass());
    CHECK(s.inner->GetKind() == qzMEDIA_TEXT_BUFFER);
    CHECK(s.inner->GetHost() == s.box->GetBufferHost());
    CHECK(s.box->GetBufferHost()->standalone == 0);
    CHECK(s.inner->GetStyleList() == s.b.GetStyleList());
    CHECK(s.inner->GetKeymap() == s.b.GetKeymap());

    float w = 0, h = 0;
    s.inner->GetTotalSize(&w, &h);
    REQUIRE(w > 0);
    REQUIRE(h > 0);
    Extent e = Measure(s.box, &s.host.dc);
    CHECK(e.width == w + 10);
    CHECK(e.height == h + 10);
    CHECK(e.descent == s.inner->GetLastDescent() + 5);
    CHECK(e.space == s.inner->GetLastTopSpace() + 5);
    CHECK(e.left == 5);
    CHECK(e.right == 5);

    // The border runs from (x + 1, y), w + 7 by h + 9, its right and bottom edges inside that.
    Surface surface;
    s.box->Draw(&surface.dc, 20, 10, 0, 0, 200, 100, 0, 0, FALSE);
    int right = (int)(21 + w + 7) - 1, bottom = (int)(10 + h + 9) - 1;
    float midX = 21 + (w + 7) / 2, midY = 10 + (h + 9) / 2;
    CHECK_FALSE(surface.Dark(20, midY));
    CHECK(surface.Dark(21, midY));
    CHECK(surface.Dark(right, midY));
    CHECK_FALSE(surface.Dark(right + 1, midY));
    CHECK_FALSE(surface.Dark(midX, 9));
    CHECK(surface.Dark(midX, 10));
    CHECK(surface.Dark(midX, bottom));
    CHECK_FALSE(surface.Dark(midX, bottom + 1));

    // Without the border nothing is drawn around the content.
    Surface plain;
    s.box->SetBorderShown(FALSE);
    s.box->Draw(&plain.dc, 20, 10, 0, 0, 200, 100, 0, 0, FALSE);
    CHECK_FALSE(plain.Dark(21, midY));
    CHECK_FALSE(plain.Dark(midX, 10));
}

TEST_CASE("size limits: the content is held between the minimum and the maximum, drawn clipped to it")
{
    MediaRun run;
    struct Row {
        const char* what;
        void (*setUp)(qzMediaSnip* box, qzMediaTextBuffer* inner);
        float width, height;  // of the content; 0 for the buffer's own
    } rows[] = {
        {"a maximum width of 100 over a buffer 250 wide",
         [](qzMediaSnip* box, qzMediaTextBuffer* inner) {
             inner->SetMinimumWidth(250);
             box->SetMaxWidth(100);
         },
         100, 0},
        {"a maximum width above the buffer's width", [](qzMediaSnip* box, qzMediaTextBuffer*) { box->SetMaxWidth(100); },
         0, 0},
        {"a minimum width of 50 over an empty buffer", [](qzMediaSnip* box, qzMediaTextBuffer*) { box->SetMinWidth(50); },
         50, 0},
        {"a minimum height of 40", [](qzMediaSnip* box, qzMediaTextBuffer*) { box->SetMinHeight(40); }, 0, 40},
        {"a maximum height of 8 over three lines",
         [](qzMediaSnip* box, qzMediaTextBuffer* inner) {
             inner->InsertText("1\n2\n3");
             box->SetMaxHeight(8);
         },
         0, 8},
    };
    for (const Row& row : rows) {
        std::string what = row.what;
        CAPTURE(what);
        Boxed s;
        row.setUp(s.box, s.inner);
        float w = 0, h = 0;
        s.inner->GetTotalSize(&w, &h);
        Extent e = Measure(s.box, &s.host.dc);
        CHECK(e.width == (row.width ? row.width : w) + 10);
        CHECK(e.height == (row.height ? row.height : h) + 10);
        // The outer buffer lays the box out at that size.
        float sx = 0, sy = 0;
        s.b.CheckLayout(TRUE);
        s.b.LocateSnip(s.box, &sx, &sy);
        float bx = 0;
        s.b.LocatePosition(2, &bx, nullptr);
        CHECK(bx - sx == e.width);
    }

    // A line wider than the limit is cut off at the content's edge, inside the border.
    Boxed s;
    s.box->SetMaxWidth(100);
    s.inner->InsertText("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    float w = 0, h = 0;
    s.inner->GetTotalSize(&w, &h);
    REQUIRE(w > 150);
    Surface surface;
    s.box->Draw(&surface.dc, 20, 10, 0, 0, 200, 100, 0, 0, FALSE);
    float midY = 15 + h / 2;
    CHECK(surface.Dark(21 + 107 - 1, midY));
    auto inkIn = [&](int fromX, int toX) {
        for (int y = 16; y < 15 + (int)h; y++)
            for (int x = fromX; x < toX; x++)
                if (surface.Dark((float)x, (float)y))
                    return true;
        return false;
    };
    CHECK(inkIn(25, 125));
    CHECK_FALSE(inkIn(125, 127));
    CHECK_FALSE(inkIn(128, 190));
}

TEST_CASE("Resize fixes the content at the size less the margins, never below 0")
{
    MediaRun run;
    Boxed s;
    s.inner->InsertText("a few words that would run wide");
    struct Row {
        float size, content;
    } rows[] = {{40, 30}, {6, 0}, {3, 0}, {40, 30}};
    for (const Row& row : rows) {
        CAPTURE(row.size);
        CHECK(s.box->Resize(row.size, row.size) == 1);
        CHECK(std::vector<float>{s.box->GetMinWidth(), s.box->GetMaxWidth(), s.box->GetMinHeight(),
                                 s.box->GetMaxHeight()} ==
              std::vector<float>{row.content, row.content, row.content, row.content});
        CHECK(s.inner->GetMinimumWidth() == row.content);
        CHECK(s.inner->GetWrapWidth() == row.content);
    }
    // Fixed at 30 by 30 the box measures 40 by 40; the words wrap onto lines of their own.
    Extent e = Measure(s.box, &s.host.dc);
    CHECK(e.width == 40);
    CHECK(e.height == 40);
    s.inner->CheckLayout(TRUE);
    CHECK(s.inner->CountLines() > 3);
}

TEST_CASE("a box's text: the nested buffer's flattened, one dot otherwise; a copy has its own buffer")
{
    MediaRun run;
    Boxed s;
    s.inner->InsertText("in\nbox");
    char* flat = s.box->GetText(0, 1, TRUE);
    CHECK(std::string(flat) == "in\nbox");
    delete[] flat;
    char* raw = s.box->GetText(0, 1, FALSE);
    CHECK(std::string(raw) == ".");
    delete[] raw;
    CHECK(Text(s.b) == "ain\nboxb");
    char* outerRaw = s.b.ExtractText(0, -1, FALSE);
    CHECK(std::string(outerRaw) == "a.b");
    delete[] outerRaw;
    CHECK_FALSE(s.box->Matches(s.box));

    s.box->SetMargins(1, 2, 3, 4);
    s.box->SetInsets(4, 3, 2, 1);
    s.box->SetBorderShown(FALSE);
    s.box->SetMinWidth(10);
    s.box->SetMaxWidth(200);
    s.box->SetMinHeight(20);
    s.box->SetMaxHeight(300);
    qzMediaSnip* copy = AsBox(s.box->Copy());
    REQUIRE(copy);
    CHECK(copy->GetEmbeddedBuffer() != s.inner);
    CHECK(Text(*Inner(copy)) == "in\nbox");
    int l = 0, t = 0, r = 0, bm = 0;
    copy->GetMargins(&l, &t, &r, &bm);
    CHECK(std::vector<int>{l, t, r, bm} == std::vector<int>{1, 2, 3, 4});
    copy->GetInsets(&l, &t, &r, &bm);
    CHECK(std::vector<int>{l, t, r, bm} == std::vector<int>{4, 3, 2, 1});
    CHECK_FALSE(copy->IsBorderShown());
    CHECK(std::vector<float>{copy->GetMinWidth(), copy->GetMaxWidth(), copy->GetMinHeight(), copy->GetMaxHeight()} ==
          std::vector<float>{10, 200, 20, 300});
    CHECK(copy->GetHost() == nullptr);
    CHECK_FALSE(copy->IsOwned());
    delete copy;
}

TEST_CASE("keys, clicks, the caret and the menu commands reach the box's buffer at the box's place")
{
    MediaRun run;
    Boxed s;
    // The caret went down with the box that took it, and follows the outer buffer's focus.
    CHECK(s.inner->OwnsCaret());
    s.b.SetFocused(FALSE);
    CHECK_FALSE(s.inner->OwnsCaret());
    s.b.SetFocused(TRUE);
    CHECK(s.inner->OwnsCaret());

    // Typing goes into the box, and what it changed is redrawn where the box is.
    s.host.invalidated.clear();
    for (char c : std::string("hello"))
        s.Key(c);
    CHECK(Text(*s.inner) == "hello");
    CHECK(Text(s.b) == "ahellob");
    float cx = 0, cy = 0;
    s.ContentCorner(&cx, &cy);
    REQUIRE(cx > 5);
    float ex = 0, top = 0, bottom = 0;
    s.inner->LocatePosition(4, &ex, &top);
    s.inner->LocatePosition(4, nullptr, &bottom, FALSE);
    CHECK(s.Redrawn(cx + ex + 1, cy + (top + bottom) / 2));

    // A click inside the box places the box's caret; the outer selection stays.
    int outerSelection = s.b.SelectionStart();
    s.ClickAt(*s.inner, 2, cx, cy);
    CHECK(s.b.GetCaretSnip() == s.box);
    CHECK(s.inner->SelectionStart() == 2);
    CHECK(s.inner->SelectionEnd() == 2);
    CHECK(s.b.SelectionStart() == outerSelection);
    s.Key('X');
    CHECK(Text(*s.inner) == "heXllo");

    // The edit menu's commands go down to the buffer holding the caret: a box in the box.
    s.b.DoEditCommand(8, TRUE, 0);
    qzMediaSnip* nested = AsBox(s.inner->GetCaretSnip());
    REQUIRE(nested);
    qzMediaTextBuffer* deepest = Inner(nested);
    CHECK(deepest->OwnsCaret());
    CHECK(deepest->GetStyleList() == s.b.GetStyleList());
    s.host.invalidated.clear();
    s.Key('z');
    CHECK(Text(*deepest) == "z");
    // The nested box's place adds up the offsets of both boxes.
    float nx = 0, ny = 0;
    s.inner->CheckLayout(TRUE);
    REQUIRE(s.inner->LocateSnip(nested, &nx, &ny));
    float dx = cx + nx + 5, dy = cy + ny + 5;
    s.ClickAt(*deepest, 0, dx, dy);
    CHECK(deepest->SelectionStart() == 0);
    CHECK(s.b.GetCaretSnip() == s.box);
    CHECK(s.inner->GetCaretSnip() == nested);
    s.host.invalidated.clear();
    s.Key('y');
    CHECK(Text(*deepest) == "yz");
    deepest->LocatePosition(0, &ex, &top);
    deepest->LocatePosition(0, nullptr, &bottom, FALSE);
    CHECK(s.Redrawn(dx + ex + 1, dy + (top + bottom) / 2));

    // Undo in the deepest box takes back its own typing only.
    s.b.DoEditCommand(1, TRUE, 0);
    CHECK(Text(*deepest) == "z");
    char* raw = s.inner->ExtractText(0, -1, FALSE);
    CHECK(std::string(raw) == "heX.llo");
    delete[] raw;

    // A click on the outer text takes the caret out of the boxes.
    float ax = 0, atop = 0;
    s.b.LocatePosition(0, &ax, &atop);
    s.Click(ax + 1, atop + 2);
    CHECK(s.b.GetCaretSnip() == nullptr);
    CHECK_FALSE(s.inner->OwnsCaret());
    CHECK(s.b.SelectionStart() == 0);
    s.Key('q');
    CHECK(Text(s.b).substr(0, 2) == "qa");
}

TEST_CASE("the box's host: contexts nest and come back; the view in the buffer's coordinates")
{
    MediaRun run;
    Boxed s;
    qzSnipBufferHost* host = s.box->GetBufferHost();
    Surface first, second;
    float x = 1, y = 1;
    CHECK(host->GetBufferDC(&x, &y) == &s.host.dc);
    CHECK(std::vector<float>{x, y} == std::vector<float>{0, 0});

    qzSnipBufferHost::Context outer, inner;
    host->PushContext(&outer, &first.dc, 10, 20);
    CHECK(host->GetBufferDC(&x, &y) == &first.dc);
    CHECK(std::vector<float>{x, y} == std::vector<float>{-10, -20});
    host->PushContext(&inner, &second.dc, 30, 40);
    CHECK(host->GetBufferDC(&x, &y) == &second.dc);
    CHECK(std::vector<float>{x, y} == std::vector<float>{-30, -40});
    host->PopContext(inner);
    CHECK(host->GetBufferDC(&x, &y) == &first.dc);
    CHECK(std::vector<float>{x, y} == std::vector<float>{-10, -20});
    host->PopContext(outer);
    CHECK(host->GetBufferDC(&x, &y) == &s.host.dc);
    CHECK(std::vector<float>{x, y} == std::vector<float>{0, 0});

    // The host's view (300 by 200) over the content, whose corner the context places on it.
    struct Row {
        float cornerX, cornerY, maxWidth, maxHeight;
        std::vector<float> area;
    } rows[] = {
        {40, 15, -1, -1, {0, 0, 260, 185}},
        {40, 15, 100, 50, {0, 0, 100, 50}},
        {-30, -20, -1, -1, {30, 20, 300, 200}},
        {-30, -20, 100, 50, {30, 20, 70, 30}},
        {350, 15, -1, -1, {0, 0, 0, 185}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.cornerX);
        CAPTURE(row.maxWidth);
        s.box->SetMaxWidth(row.maxWidth);
        s.box->SetMaxHeight(row.maxHeight);
        qzSnipBufferHost::Context saved;
        host->PushContext(&saved, &first.dc, row.cornerX, row.cornerY);
        float w = 0, h = 0;
        host->GetVisibleArea(&x, &y, &w, &h, FALSE);
        CHECK(std::vector<float>{x, y, w, h} == row.area);
        host->PopContext(saved);
    }

    // Out of its buffer the box gives its buffer no host; back in, its own again.
    s.b.Delete(1, 2);
    CHECK(FirstBox(s.b) == nullptr);
    CHECK(s.box->GetHost() == nullptr);
    CHECK(s.inner->GetHost() == nullptr);
    s.b.Undo();
    CHECK(FirstBox(s.b) == s.box);
    CHECK(s.inner->GetHost() == s.box->GetBufferHost());
}

namespace {

// How many times a text stands in the bytes.
int Occurrences(const std::string& bytes, const std::string& text)
{
    int n = 0;
    for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        n++;
    return n;
}

}  // namespace

TEST_CASE("a box written and read back keeps its frame, limits and content; a shared style list is written once")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media-boxes-file");
    std::string path = dir + "\\boxes.med";
    {
        Boxed s;
        s.inner->InsertText("in\nside");
        s.box->SetBorderShown(FALSE);
        s.box->SetMargins(1, 2, 3, 4);
        s.box->SetInsets(4, 3, 2, 1);
        s.box->SetMinWidth(10);
        s.box->SetMaxWidth(200);
        s.box->SetMinHeight(20.5f);
        s.box->SetMaxHeight(300);
        REQUIRE(Boxes([&] { CHECK(s.b.SaveFile(path.c_str(), qzMEDIA_FORMAT_STREAM) == 1); }).empty());
    }
    std::string bytes = morvatest::ReadFile(path);
    CHECK(Occurrences(bytes, std::string("Standard", 9)) == 1);

    TextHost host;
    TextBuffer c;
    c.SetHost(&host);
    REQUIRE(Boxes([&] { CHECK(c.LoadFile(path.c_str(), qzMEDIA_FORMAT_STREAM) == 1); }).empty());
    CHECK(Text(c) == "ain\nsideb");
    qzMediaSnip* box = FirstBox(c);
    REQUIRE(box);
    CHECK(ModelFault(c) == "");
    qzMediaTextBuffer* inner = Inner(box);
    CHECK(inner->GetKind() == qzMEDIA_TEXT_BUFFER);
    CHECK(Text(*inner) == "in\nside");
    CHECK(ModelFault(*inner) == "");
    CHECK(inner->GetStyleList() == c.GetStyleList());
    CHECK(inner->GetHost() == box->GetBufferHost());
    CHECK_FALSE(box->IsBorderShown());
    int l = 0, t = 0, r = 0, bm = 0;
    box->GetMargins(&l, &t, &r, &bm);
    CHECK(std::vector<int>{l, t, r, bm} == std::vector<int>{1, 2, 3, 4});
    box->GetInsets(&l, &t, &r, &bm);
    CHECK(std::vector<int>{l, t, r, bm} == std::vector<int>{4, 3, 2, 1});
    CHECK(std::vector<float>{box->GetMinWidth(), box->GetMaxWidth(), box->GetMinHeight(), box->GetMaxHeight()} ==
          std::vector<float>{10, 200, 20.5f, 300});

    // A box whose buffer keeps a style list of its own writes that list as well.
    qzMediaSnip* own = new qzMediaSnip;
    Inner(own)->InsertText("own");
    c.InsertSnip(own, 0);
    REQUIRE(Inner(own)->GetStyleList() != c.GetStyleList());
    std::string twoLists = Written([&](qzMediaWriter& w) {
        WriteStreamHeader(w);
        c.WriteContent(w);
        EndStreamWrite();
    });
    CHECK(Occurrences(twoLists, std::string("Standard", 9)) == 2);
    c.SetHost(nullptr);
}

TEST_CASE("relative image names inside a box resolve against the outer buffer's file")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media-boxes-images");
    {
        qzBitmap picture(30, 17);
        REQUIRE(picture.SaveFile((dir + "\\pic.bmp").c_str(), qzBITMAP_TYPE_BMP));
    }
    std::string path = dir + "\\doc.med";
    {
        Boxed s;
        REQUIRE(Boxes([&] { CHECK(s.b.SaveFile(path.c_str(), qzMEDIA_FORMAT_STREAM) == 1); }).empty());
        // The saved buffer's name reached the box's buffer as a temporary name.
        Bool temporary = FALSE;
        REQUIRE(s.inner->GetFilename(&temporary));
        CHECK(std::string(s.inner->GetFilename()) == path);
        CHECK(temporary);
        CHECK((s.box->flags & qzSNIP_USES_BUFFER_PATH) != 0);
        qzImageSnip* image = new qzImageSnip("pic.bmp", qzBITMAP_TYPE_BMP, TRUE);
        REQUIRE(Boxes([&] { s.inner->InsertSnip(image, 0); }).empty());
        CHECK(Measure(image, &s.host.dc).width == 30);
        REQUIRE(Boxes([&] { CHECK(s.b.SaveFile() == 1); }).empty());
    }

    // Read back, the image is found while the box is read, before the box is put in.
    TextHost host;
    TextBuffer c;
    c.SetHost(&host);
    REQUIRE(Boxes([&] { CHECK(c.LoadFile(path.c_str(), qzMEDIA_FORMAT_STREAM) == 1); }).empty());
    qzMediaSnip* box = FirstBox(c);
    REQUIRE(box);
    qzSnip* image = Inner(box)->FirstSnip();
    REQUIRE(image->IsKindOf(QZ_CLASSINFO(qzImageSnip)));
    Extent e = Measure(image, &host.dc);
    CHECK(e.width == 30);
    CHECK(e.height == 17);

    // A box whose buffer has a file of its own keeps to that file.
    Inner(box)->SetFilePath((dir + "\\own.med").c_str(), FALSE);
    c.SetFilePath((dir + "\\elsewhere.med").c_str(), FALSE);
    CHECK((box->flags & qzSNIP_USES_BUFFER_PATH) == 0);
    CHECK(std::string(Inner(box)->GetFilename()) == dir + "\\own.med");
    c.SetHost(nullptr);
}

namespace {

// A clipboard block of boxes nested depth deep around an empty text buffer, written value by value
// so that no nesting is needed to make it.
std::string NestedBoxes(int depth)
{
    qzStyleList styles;
    return Written([&](qzMediaWriter& w) {
        WriteStreamHeader(w);
        int boxClass = qzGetMediaSnipClass()->streamIndex;
        auto bodyStart = [&] {
            w.WriteFixed(0);  // special headers
            styles.WriteRecord(w);
            w.WriteFixed(0);  // class headers
        };
        for (int i = 0; i < depth; i++) {
            bodyStart();
            w.WriteCompact(1).WriteCompact(boxClass).WriteCompact(0);
            w.WriteCompact(qzMEDIA_TEXT_BUFFER).WriteCompact(1);
            for (int k = 0; k < 8; k++)
                w.WriteCompact(2);
            for (int k = 0; k < 4; k++)
                w.WriteFloat(-1.0f);
        }
        bodyStart();
        w.WriteCompact(0).WriteFixed(0);
        for (int i = 0; i < depth; i++)
            w.WriteCompact(0).WriteFixed(0);  // the box's data list, the footers of its body
        w.WriteCompact(0);                    // the block's data list
        EndStreamWrite();
    });
}

int Depth(qzMediaTextBuffer& b)
{
    int n = 0;
    for (qzMediaSnip* box = FirstBox(b); box; box = FirstBox(*Inner(box)))
        n++;
    return n;
}

}  // namespace

TEST_CASE("boxes nested more than 64 deep fail the read instead of exhausting the stack")
{
    MediaRun run;
    struct Row {
        int depth;
        bool reads;
    } rows[] = {{1, true}, {64, true}, {65, false}, {100000, false}};
    for (const Row& row : rows) {
        CAPTURE(row.depth);
        std::string block = NestedBoxes(row.depth);
        TextBuffer b;
        int ok = -1;
        std::vector<SeenBox> seen =
            Boxes([&] { ok = b.ReadClipboardBlock(block.data(), (long)block.size(), nullptr); });
        CHECK(ok == (row.reads ? 1 : 0));
        if (row.reads) {
            CHECK(seen.empty());
            CHECK(Depth(b) == row.depth);
        } else {
            REQUIRE(seen.size() == 1);
            CHECK(seen[0].caption == "Error");
            CHECK(seen[0].text == "Boxes are nested too deeply.");
            CHECK(Depth(b) == 0);
            CHECK(Text(b) == "");
        }
    }
}

namespace {

// A text buffer that calls itself another kind, to write boxes of any kind.
struct OtherKind : qzMediaTextBuffer {
    explicit OtherKind(int k) { kind = k; }
};

}  // namespace

TEST_CASE("a box of any kind but 1 reads back as a pasteboard; the edit menu's graphic box holds one")
{
    MediaRun run;
    for (int kind : {qzMEDIA_PASTEBOARD, 7, 0}) {
        CAPTURE(kind);
        TextBuffer b;
        OtherKind* inner = new OtherKind(kind);
        inner->InsertText("graphic");
        b.InsertSnip(new qzMediaSnip(inner), 0);
        std::string block = Written([&](qzMediaWriter& w) {
            WriteStreamHeader(w);
            b.WriteContent(w);
            w.WriteCompact(0);
            EndStreamWrite();
        });
        TextBuffer c;
        int ok = -1;
        CHECK(Boxes([&] { ok = c.ReadClipboardBlock(block.data(), (long)block.size(), nullptr); }).empty());
        CHECK(ok == 1);
        qzMediaSnip* box = FirstBox(c);
        REQUIRE(box);
        qzMediaBuffer* read = box->GetEmbeddedBuffer();
        CHECK(read->IsKindOf(QZ_CLASSINFO(qzMediaGraphicBuffer)));
        CHECK(read->GetKind() == qzMEDIA_PASTEBOARD);
        char* text = read->GetPlainText();
        CHECK(std::string(text) == "graphic");
        delete[] text;
    }

    Boxed s;
    s.b.GiveCaretToSnip(nullptr);
    s.b.DoEditCommand(9, TRUE, 0);
    qzMediaSnip* graphic = AsBox(s.b.GetCaretSnip());
    REQUIRE(graphic);
    CHECK(graphic != s.box);
    CHECK(graphic->GetEmbeddedBuffer()->IsKindOf(QZ_CLASSINFO(qzMediaGraphicBuffer)));
    CHECK(graphic->GetEmbeddedBuffer()->GetHost() == graphic->GetBufferHost());
    CHECK(graphic->GetEmbeddedBuffer()->GetStyleList() == s.b.GetStyleList());
    Extent e = Measure(graphic, &s.host.dc);
    float w = 0, h = 0;
    graphic->GetEmbeddedBuffer()->GetTotalSize(&w, &h);
    CHECK(e.width == w + 10);
    CHECK(e.height == h + 10);
}

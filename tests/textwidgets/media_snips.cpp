// Snips: text snips measured, split, merged, copied and written; tabs to their stops; image snips
// with and without files, relative names, device names and shared bitmaps; the snip classes and
// the id counter.
#include "media_surface.h"
#include "media_test_buffer.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"

#include <climits>

using namespace mediatest;

namespace {

struct Extent {
    float width, height, descent, space;
};

// Measures with the snip at height 0 and passes null for the last two outputs, which no caller
// here needs. The x matters to tabs, whose width depends on where they start.
Extent Measure(qzSnip* snip, qzDC* dc, float x = 0)
{
    // -1 is no size expected anywhere below, so an output that GetExtent leaves unwritten fails
    // its check instead of passing by luck.
    Extent e{-1, -1, -1, -1};
    snip->GetExtent(dc, x, 0, &e.width, &e.height, &e.descent, &e.space, nullptr, nullptr);
    return e;
}

}  // namespace

TEST_CASE("text snips measure their characters; line ends, empty and invisible runs one space's height")
{
    MediaRun run;
    Surface s;
    qzStyle* root = qzDefaultStyleList->RootStyle();
    // The reference sizes are taken in the root style's font, the one the new snips are expected
    // to measure in, so the rows can compare floats exactly.
    s.dc.SetFont(root->Font());
    float spaceWidth, spaceHeight, spaceDescent;
    s.dc.GetTextExtent(" ", &spaceWidth, &spaceHeight, &spaceDescent);
    float abWidth, abHeight;
    s.dc.GetTextExtent("ab", &abWidth, &abHeight);
    // With a space of width 0 the tab row could not be told from the rows that expect no width.
    REQUIRE(spaceWidth > 0);

    // The run has real characters, so a width of 0 can come from the flag and nothing else.
    qzTextSnip* invisible = NewText("abc");
    invisible->flags |= qzSNIP_INVISIBLE;
    struct Row {
        const char* what;
        qzTextSnip* snip;
        float width;
    } rows[] = {
        {"a line end", NewText("\n"), 0},
        {"an empty run", NewText(""), 0},
        {"an invisible run", invisible, 0},
        {"a tab in a text snip", NewText("\t"), spaceWidth},
        {"two letters", NewText("ab"), abWidth},
    };
    for (Row& r : rows) {
        std::string what = r.what;
        CAPTURE(what);
        Extent e = Measure(r.snip, &s.dc);
        CHECK(e.width == r.width);
        CHECK(e.height == spaceHeight);
        CHECK(e.descent == spaceDescent);
        // The rows own their snips, and each goes as soon as its checks are done.
        delete r.snip;
    }

    qzTextSnip* text = NewText("abcd");
    // The last argument counts characters from the start of the run. Two of "abcd" are as wide as
    // "ab", none is 0, and 99 is cut back to the four there are.
    CHECK(text->GetPrefixWidth(&s.dc, 0, 0, 2) == abWidth);
    CHECK(text->GetPrefixWidth(&s.dc, 0, 0, 0) == 0);
    CHECK(text->GetPrefixWidth(&s.dc, 0, 0, 99) == Measure(text, &s.dc).width);
    // The size is cached until the characters change.
    float before = Measure(text, &s.dc).width;
    // Three characters go in at position 2, between "ab" and "cd". The measurement above has
    // already filled the cache, so an insertion that did not drop it would show the old width
    // again.
    text->InsertText("xyz", 3, 2);
    CHECK(TextOf(text) == "abxyzcd");
    CHECK(Measure(text, &s.dc).width > before);
    delete text;
}

// A run is measured in its style's font, whichever font the context held before: the same one
// (not set again), another or none; at a scale of 1 from the widths the context keeps for a font,
// at 2 by the system.
TEST_CASE("text snips measure in their own style's font, whatever font the context holds")
{
    MediaRun run;
    Surface s;
    qzStyle* plain = qzDefaultStyleList->RootStyle();
    qzStyle* big = qzDefaultStyleList->StyleFor(plain, qzStyleAdjustment(qzStyleAdjustment::DeltaSetSize, 30));
    // The two styles must lead to different fonts, or the test could not tell which of them was
    // used.
    REQUIRE(big->Font() != plain->Font());
    for (float scale : {1.0f, 2.0f}) {
        CAPTURE(scale);
        s.dc.SetUserScale(scale, scale);
        for (qzStyle* style : {plain, big}) {
            qzStyle* other = style == plain ? big : plain;
            float whole = 0, part = 0, h = 0;
            // The expected widths come from passing the font explicitly, so they do not depend on
            // the font the context holds at the time.
            s.dc.GetTextExtent("abcd", &whole, &h, nullptr, nullptr, style->Font());
            s.dc.GetTextExtent("ab", &part, &h, nullptr, nullptr, style->Font());
            float otherWhole = 0;
            s.dc.GetTextExtent("abcd", &otherWhole, &h, nullptr, nullptr, other->Font());
            // If both fonts gave "abcd" the same width, measuring in the wrong one would go
            // unnoticed.
            REQUIRE(otherWhole != whole);
            // The cast gives the three list elements one type, without which the loop's list
            // cannot be deduced.
            for (qzFont* held : {style->Font(), other->Font(), (qzFont*)nullptr}) {
                CAPTURE(style == plain);
                CAPTURE(held == style->Font());
                // A new snip each time, so that no size cached under another held font or scale
                // can answer for this one.
                qzTextSnip* text = NewText("abcd");
                text->style = style;
                s.dc.SetFont(held);
                CHECK(Measure(text, &s.dc).width == whole);
                // Set again because measuring may have left the style's font in the context, and
                // GetPrefixWidth has to find the right font by itself.
                s.dc.SetFont(held);
                CHECK(text->GetPrefixWidth(&s.dc, 0, 0, 2) == part);
                delete text;
            }
        }
    }
    // The scale goes back to 1 and the context lets go of the font before the surface and the run
    // are torn down.
    s.dc.SetUserScale(1, 1);
    s.dc.SetFont(nullptr);
}

TEST_CASE("splitting keeps or gives back room; merging joins two runs")
{
    MediaRun run;
    qzTextSnip* ten = new qzTextSnip(10);
    // Ten characters into a snip made for ten leave room for twenty, the starting point for the
    // capacities checked after the split.
    ten->InsertText("0123456789", 10, 0);
    REQUIRE(ten->Capacity() == 20);
    qzSnip *first, *second;
    // Taken just before the split, to show that the new front piece gets the very next id.
    int idBefore = qzLastSnipId();
    // The front two characters go into a new snip, and the rest stays in the original object,
    // which comes back as second. Pointers to the original therefore stay good but now mean the
    // tail. The new piece gets room for 4, twice its count, while the original keeps its 20 for
    // the 8 characters left.
    ten->Split(2, &first, &second);
    REQUIRE(first);
    CHECK(second == ten);
    CHECK(((qzTextSnip*)first)->Capacity() == 4);
    CHECK(first->count == 2);
    CHECK(TextOf(first) == "01");
    CHECK(first->id == idBefore + 1);
    CHECK(ten->count == 8);
    CHECK(ten->Capacity() == 20);
    CHECK(TextOf(ten) == "23456789");

    qzTextSnip* hundred = new qzTextSnip(100);
    std::string digits;
    for (int i = 0; i < 100; i++)
        digits += (char)('0' + i % 10);
    hundred->InsertText(digits.c_str(), 100, 0);
    REQUIRE(hundred->Capacity() == 200);
    qzSnip* head;
    // Here the tail is small against its room: 10 characters left in 200. The snip gives the
    // excess back and ends with a capacity of exactly 10, unlike the split above, where 8 in 20
    // was kept.
    hundred->Split(90, &head, &second);
    CHECK(hundred->Capacity() == 10);
    CHECK(TextOf(hundred) == digits.substr(90));
    CHECK(TextOf(head) == digits.substr(0, 90));
    // Splitting at either end makes nothing.
    hundred->Split(0, &first, &second);
    CHECK(first == nullptr);
    // The snip is down to ten characters after the split at 90, so 10 is its end.
    hundred->Split(10, &first, &second);
    CHECK(first == nullptr);

    // "ab" (earlier) merged into "cd": one snip "abcd", the earlier one gone.
    CountedSnip::deleted = 0;
    CountedSnip* ab = new CountedSnip("ab");
    qzTextSnip* cd = NewText("cd");
    // The argument is the earlier text and goes in front of the receiver's own. The receiver
    // survives and is the answer, and the argument is deleted by the merge, so ab must not be used
    // or deleted afterwards.
    CHECK(cd->MergeWith(ab) == cd);
    CHECK(TextOf(cd) == "abcd");
    CHECK(CountedSnip::deleted == 1);
    // Text that grows past its room, and room before the characters used again.
    cd->InsertText(digits.c_str(), 60, 4);
    CHECK(cd->count == 64);
    CHECK(TextOf(cd) == "abcd" + digits.substr(0, 60));
    // Only text merges.
    qzSnip plain;
    // A refused merge answers null and does not take the argument over, so a snip on the stack can
    // be passed here.
    CHECK(cd->MergeWith(&plain) == nullptr);
    delete cd;
    delete ten;
    delete first;
    delete head;
    delete hundred;
}

TEST_CASE("tabs run to the next stop, or to the spacing past the last one")
{
    MediaRun run;
    Surface s;
    TestBuffer text(qzMEDIA_TEXT_BUFFER);
    // Traced with a spacing of 20: from 25 the tab runs to the stop at 40, 15 wide. From 40,
    // already on a stop, it runs on to 80. Past the last stop the spacing takes over, so 95 runs
    // to 100 and 100 to 120.
    text.tabStops = {40, 80};
    qzTabSnip* tab = new qzTabSnip;
    tab->InsertText("\t", 1, 0);
    text.Append(tab);
    struct Row {
        float x, width;
    } rows[] = {{25, 15}, {100, 20}, {95, 5}, {0, 40}, {40, 40}, {80, 20}};
    for (Row r : rows) {
        CAPTURE(r.x);
        // The tab caches its width whatever x it is asked for next, so without this every row
        // would repeat the first row's 15.
        tab->InvalidateSize();
        CHECK(Measure(tab, &s.dc, r.x).width == r.width);
        CHECK(tab->GetPrefixWidth(&s.dc, r.x, 0, 1) == r.width);
    }
    // The width stays until the size is invalidated.
    CHECK(Measure(tab, &s.dc, 3).width == 20);

    // Stops counted in spaces when not in units.
    s.dc.SetFont(qzDefaultStyleList->RootStyle()->Font());
    float space, h;
    s.dc.GetTextExtent(" ", &space, &h);
    // The stop at 4 now means four spaces from the left edge. A tab that starts at 1 is therefore
    // one unit narrower than four spaces.
    text.tabInUnits = FALSE;
    text.tabStops = {4};
    tab->InvalidateSize();
    CHECK(Measure(tab, &s.dc, 1).width == 4 * space - 1);

    // Without a text buffer: no stops, spacing 20.
    TestBuffer board(qzMEDIA_PASTEBOARD);
    qzTabSnip* loose = new qzTabSnip;
    loose->InsertText("\t", 1, 0);
    // The pasteboard gives no stops, so from 25 the tab runs to the next multiple of 20, which is
    // 40.
    board.Append(loose);
    CHECK(Measure(loose, &s.dc, 25).width == 15);

    // A spacing that truncates to nothing counts as one unit.
    float half = 0.5f;
    // The spacing is the product of the last two arguments. Both 1.0 * 0.5 and 0.0 * 1.0 truncate
    // to 0, which would leave no next position to run to.
    CHECK(qzTabWidth(7.5f, nullptr, 0, 1.0f, half) == 1);
    CHECK(qzTabWidth(7.5f, nullptr, 0, 0.0f, 1.0f) == 1);
    // A start left of zero gets a full spacing of 20, not the 4 units up to zero.
    CHECK(qzTabWidth(-4, nullptr, 0, 20, 1) == 20);

    // A copy is a tab with a new id.
    qzSnip* copy = tab->Copy();
    CHECK(copy->snipClass == qzGetTabSnipClass());
    CHECK(copy->id != tab->id);
    CHECK(TextOf(copy) == "\t");
    CHECK((copy->flags & qzSNIP_CAN_MERGE) == 0);
    delete copy;
}

TEST_CASE("image snips: the placeholder, resizing, relative names and device names")
{
    MediaRun run;
    Surface s;
    std::string dir = morvatest::ScratchDir("media-images");
    {
        // 30 by 17 differs from the 20 by 20 placeholder and has unequal sides, so neither a
        // missing load nor swapped sides can pass. The bitmap is gone before any snip opens the
        // file.
        qzBitmap picture(30, 17);
        REQUIRE(picture.SaveFile((dir + "\\pic.bmp").c_str(), qzBITMAP_TYPE_BMP));
    }

    qzImageSnip none;
    Extent e = Measure(&none, &s.dc);
    CHECK(e.width == 20);
    CHECK(e.height == 20);
    // Without a bitmap the requested size replaces the default one of the placeholder.
    CHECK(none.Resize(50, 30) == 1);
    e = Measure(&none, &s.dc);
    CHECK(e.width == 50);
    CHECK(e.height == 30);
    // Drawn at (10, 10) and 50 by 30, the box reaches to (60, 40). The point (30, 22) is 20 of 50
    // across and 12 of 30 down, both two fifths, so it lies on the diagonal. (30, 15) is off both
    // diagonals and clear of the frame.
    none.Draw(&s.dc, 10, 10, 0, 0, 200, 100, 0, 0, FALSE);
    CHECK(s.Dark(11, 11));
    CHECK(s.Dark(30, 22));  // on the diagonal
    CHECK_FALSE(s.Dark(30, 15));

    // An absolute name loads at once.
    std::string full = dir + "\\pic.bmp";
    qzImageSnip absolute(full.c_str(), qzBITMAP_TYPE_BMP, TRUE);
    e = Measure(&absolute, &s.dc);
    CHECK(e.width == 30);
    CHECK(e.height == 17);
    // Starts as TRUE so that the FALSE below has to be written by the call. The relative name
    // further down checks the opposite change.
    Bool relative = TRUE;
    CHECK(std::string(absolute.GetFilename(&relative)) == full);
    CHECK_FALSE(relative);

    // A relative name waits for a host, then resolves against the buffer file's folder.
    TestBuffer b;
    // Just the folder of this name matters. No doc.med is written or opened in the test.
    b.SetFile((dir + "\\doc.med").c_str());
    qzImageSnip* nearby = new qzImageSnip("pic.bmp", qzBITMAP_TYPE_BMP, TRUE);
    CHECK((nearby->flags & qzSNIP_USES_BUFFER_PATH) != 0);
    CHECK(Measure(nearby, &s.dc).width == 20);
    // Appending gives the snip its host, and with it the folder to look in. The placeholder width
    // of 20 measured just before must not stay cached.
    b.Append(nearby);
    e = Measure(nearby, &s.dc);
    CHECK(e.width == 30);
    CHECK(e.height == 17);
    CHECK(std::string(nearby->GetFilename(&relative)) == "pic.bmp");
    CHECK(relative);
    // Drawn, the bitmap comes out of the snip's memory context again.
    nearby->Draw(&s.dc, 0, 0, 0, 0, 200, 100, 0, 0, FALSE);
    CHECK(nearby->GetBitmap()->GetSelectedInto() == nullptr);

    // Device names are kept but never opened.
    for (const char* device : {"NUL", "con.bmp", "c:\\pictures\\COM3.bmp", "\\\\.\\PhysicalDrive0", "//?/c:/x.bmp",
                               "lpt1", "dir/aux .bmp", "PRN:"}) {
        CAPTURE(device);
        // The names cover either case, an extension, a folder in front, both kinds of slash, a
        // space before the extension, a trailing colon and the device prefixes. Windows takes such
        // names for devices, whatever folder they are given in.
        CHECK(qzIsDeviceFileName(device));
        qzImageSnip snip(device, qzBITMAP_TYPE_BMP, FALSE);
        CHECK(snip.GetBitmap() == nullptr);
        CHECK(std::string(snip.GetFilename(nullptr)) == device);
        CHECK(Measure(&snip, &s.dc).width == 20);
        std::string bytes = Written([&](qzMediaWriter& w) { snip.Write(w); });
        // The stored name takes two bytes more than its characters, so this compares exactly the
        // name at the front of the record. A snip that refuses to open a device still writes its
        // name back unchanged.
        CHECK(bytes.substr(0, strlen(device) + 2) == Str(device));
    }
    for (const char* file : {"pic.bmp", "console.bmp", "com10.bmp", "com0", "nul2.bmp", "c:\\con\\x.bmp", ""})
        CHECK_FALSE(qzIsDeviceFileName(file));
}

TEST_CASE("an image copy shares a bitmap it does not own, and both draw")
{
    MediaRun run;
    Surface s;
    // The test owns the bitmap. The inner block makes sure that both snips are gone before it is
    // deleted, and neither may delete it on the way.
    qzBitmap* shared = new qzBitmap(8, 8);
    {
        qzImageSnip original;
        original.SetBitmap(shared);
        qzSnip* copy = original.Copy();
        // Windows lets a bitmap be selected into one memory context at a time. The copy can draw
        // after the original only if the original has let the bitmap go.
        original.Draw(&s.dc, 0, 0, 0, 0, 200, 100, 0, 0, FALSE);
        copy->Draw(&s.dc, 30, 0, 0, 0, 200, 100, 0, 0, FALSE);
        CHECK(((qzImageSnip*)copy)->GetBitmap() == shared);
        CHECK(((qzImageSnip*)copy)->GetFilename(nullptr) == nullptr);
        delete copy;
    }
    CHECK(shared->GetSelectedInto() == nullptr);
    delete shared;
}

TEST_CASE("snip flags, counts and copies")
{
    MediaRun run;
    qzTextSnip* snip = NewText("ab");
    snip->flags = qzSNIP_OWNED | qzSNIP_IS_TEXT;
    // SetFlags keeps the owned bit whatever the caller passes and replaces the rest, so the text
    // bit goes. A hard newline brings the plain newline flag with it.
    snip->SetFlags(qzSNIP_HARD_NEWLINE | qzSNIP_INVISIBLE);
    CHECK(snip->flags == (qzSNIP_OWNED | qzSNIP_HARD_NEWLINE | qzSNIP_NEWLINE | qzSNIP_INVISIBLE));
    // The plain newline flag cannot be set alone: it follows from the hard one, so just the owned
    // bit is left.
    snip->SetFlags(qzSNIP_NEWLINE);
    CHECK(snip->flags == qzSNIP_OWNED);
    snip->flags = qzSNIP_IS_TEXT | qzSNIP_CAN_MERGE | qzSNIP_OWNED;
    // A copy belongs to no buffer yet, so it takes the flags over without the owned bit.
    qzSnip* copy = snip->Copy();
    CHECK(copy->flags == (qzSNIP_IS_TEXT | qzSNIP_CAN_MERGE));
    CHECK(copy->snipClass == qzGetTextSnipClass());
    CHECK(TextOf(copy) == "ab");
    CHECK(copy->id > snip->id);
    delete copy;

    qzSnip base;
    // A count below 1 is raised to 1.
    base.SetCount(-3);
    CHECK(base.count == 1);
    base.SetCount(4);
    // A snip without text of its own answers a dot for each position. The caller owns the returned
    // array.
    char* dots = base.GetText(0, 4, FALSE);
    CHECK(std::string(dots) == "....");
    delete[] dots;
    CHECK(base.Release() == 1);
    delete snip;
}

TEST_CASE("text snip stream data: flags without the owned bit, the id, the characters; ids read raise the counter")
{
    MediaRun run;
    qzTextSnip* snip = NewText("ab");
    // 0x4000 is the bit that must not reach the stream; the remaining 3 is written as 03. After it
    // come the id 07, the length 02 and the two letters.
    snip->flags = 0x4003;
    snip->id = 7;
    CHECK(Hex(Written([&](qzMediaWriter& w) { snip->Write(w); })) == "03 07 02 61 62");
    delete snip;

    // The id read below raises the counter only if the counter is still under it.
    REQUIRE(qzLastSnipId() < 500);
    // 81 F4 is a two-byte compact number: without the top bit that marks the form it is 0x01F4, or
    // 500. The counter follows it, so the next new id is 501.
    StringReader in(FromHex("03 81 F4 02 61 62"));
    qzSnip* read = qzGetTextSnipClass()->Read(in.reader);
    REQUIRE(read);
    CHECK(in.reader.IsOk());
    CHECK(read->flags == 3);
    CHECK(read->id == 500);
    CHECK(TextOf(read) == "ab");
    qzTextSnip fresh;
    fresh.AssignNewId();
    CHECK(fresh.id == 501);
    // A smaller id leaves the counter.
    StringReader small(FromHex("03 05 01 61"));
    delete qzGetTextSnipClass()->Read(small.reader);
    CHECK(qzLastSnipId() == 501);
    delete read;

    // A tab reads as a tab; a long stored string fits its room.
    std::string chars(300, 'x');
    // Flags, then the id, then 300 characters with their length. The snip must make room for the
    // length stored, not for the single character a tab usually has.
    StringReader tab(Compact(0x41) + Compact(9) + Written([&](qzMediaWriter& w) { w.WriteBytes(300, chars.data()); }));
    qzSnip* t = qzGetTabSnipClass()->Read(tab.reader);
    CHECK(tab.reader.IsOk());
    CHECK(t->snipClass == qzGetTabSnipClass());
    CHECK(TextOf(t) == chars);
    delete t;
}

TEST_CASE("snip ids start over at 1 after the largest")
{
    MediaRun run;
    // The largest id a stream can bring. Adding one to it would overflow a signed int, so the next
    // new id is 1 and counting goes on from there.
    StringReader in(Compact(3) + Compact(INT_MAX) + Compact(1) + "a");
    qzSnip* read = qzGetTextSnipClass()->Read(in.reader);
    REQUIRE(read);
    CHECK(read->id == INT_MAX);
    CHECK(qzLastSnipId() == INT_MAX);
    qzTextSnip first, second;
    first.AssignNewId();
    second.AssignNewId();
    CHECK(first.id == 1);
    CHECK(second.id == 2);
    delete read;
}

TEST_CASE("image stream data: name, type, requested size, offset and the relative flag")
{
    MediaRun run;
    qzImageSnip snip;
    snip.Resize(50, 30);
    snip.SetOffset(2, 3);
    std::string bytes = Written([&](qzMediaWriter& w) { snip.Write(w); });
    std::string expected = Written([&](qzMediaWriter& w) {
        // The expected bytes come from the same writer, so this fixes the order and kind of the
        // fields, not how each number is encoded.
        w.WriteString("").WriteCompact(2).WriteFloat(50).WriteFloat(30).WriteFloat(2).WriteFloat(3).WriteCompact(0);
    });
    CHECK(Hex(bytes) == Hex(expected));
    StringReader in(bytes);
    qzSnip* read = qzGetImageSnipClass()->Read(in.reader);
    REQUIRE(read);
    CHECK(in.reader.IsOk());
    float w, h;
    // An image's size needs no device context, and outputs that are not wanted may be null.
    read->GetExtent(nullptr, 0, 0, &w, &h, nullptr, nullptr, nullptr, nullptr);
    CHECK(w == 50);
    CHECK(h == 30);
    // Writing the snip again covers the fields with no check of their own here, such as the
    // offset.
    CHECK(Hex(Written([&](qzMediaWriter& out) { read->Write(out); })) == Hex(bytes));
    delete read;
}

TEST_CASE("the snip class registry: four classes in order, no name twice")
{
    MediaRun run;
    qzSnipClassList* list = qzGetSnipClassList();
    // More classes may be registered, but these four come first and in this order.
    REQUIRE(list->Number() >= 4);
    const char* names[] = {"qztext", "qztab", "qzmedia", "qzimage"};
    int required[] = {1, 1, 1, 0};
    for (int i = 0; i < 4; i++) {
        CHECK(std::string(list->Nth(i)->GetName()) == names[i]);
        CHECK(list->Nth(i)->required == required[i]);
        CHECK(list->Nth(i)->version == 1);
        CHECK(list->FindPosition(list->Nth(i)) == i);
        CHECK(list->Find(names[i]) == list->Nth(i));
    }
    // A different object under a name already taken. Add compares names, not addresses, and must
    // leave it out: it lives on the stack and would be gone while the list still pointed to it.
    qzTextSnipClass twin;
    int before = list->Number();
    list->Add(&twin);
    CHECK(list->Number() == before);
    CHECK(list->FindByStreamIndex(-1) == nullptr);
    CHECK(qzGetSnipDataClassList()->Find("qzloc") == qzGetLocationSnipDataClass());
    CHECK(qzGetSnipDataClassList()->FindPosition(qzGetLocationSnipDataClass()) == 1);
    CHECK(qzGetLocationSnipDataClass()->required == 1);
}

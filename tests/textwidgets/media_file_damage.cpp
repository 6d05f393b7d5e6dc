// Damaged media files and clipboard blocks: the questions about suspicious counts, bad style
// indices, counts and lengths that do not fit, records whose readers leave bytes or run over, and
// a seeded run of a few thousand damaged blocks. A read fails cleanly or goes on in step; nothing
// is reserved for what a damaged count claims.
#include "allocation_watch.h"
#include "media_test_buffer.h"

#include "graphics/qzBitmap.h"
#include "windows/qzCommonDialogs.h"

using namespace mediatest;

namespace {

const char* const HeaderHex =
    "04 07 71 7A 74 65 78 74 00 01 01 06 71 7A 74 61 62 00 01 01 08 71 7A 6D 65 64 69 61 00 01 01 "
    "08 71 7A 69 6D 61 67 65 00 01 00 01 06 71 7A 6C 6F 63 00";

// A file of the given body.
std::string File(const std::string& body) { return "QZME0102" + FromHex(HeaderHex) + body; }

// A body: special headers, a style list of the root alone, class headers, snip records, footers.
std::string Body(const std::string& classHeaders, int count, const std::string& snips,
                 const std::string& sections = Fixed(0))
{
    return sections + Compact(1) + Compact(1) + classHeaders + Compact(count) + snips + Fixed(0);
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

// A text snip record (class 0, required) in the root style.
std::string TextRecord(const char* text, int style = 0)
{
    return Compact(0) + Compact(style) + Compact(3) + Compact(5) +
           Written([&](qzMediaWriter& w) { w.WriteBytes((int)strlen(text), text); }) + Compact(0);
}

// An image snip record (class 3, with a length) whose data is followed by extra bytes inside the
// length, or whose length is short by the given number of bytes.
std::string ImageRecord(int extra = 0, int shortBy = 0)
{
    std::string data = Compact(0) + Written([](qzMediaWriter& w) {
                           w.WriteString("").WriteCompact(2).WriteFloat(40).WriteFloat(10).WriteFloat(0).WriteFloat(0);
                           w.WriteCompact(0);
                       }) +
                       Compact(0) + std::string((size_t)extra, '\x55');
    return Compact(3) + Fixed((int)data.size() - shortBy) + data;
}

const char* const Overread = qzMEDIA_OVERREAD_TEXT;
const char* const StreamError = qzMEDIA_STREAM_ERROR_TEXT;
const char* const HeadersQuestion = "File contains suspiciously large value for class headers. Should I give up?";
const char* const SectionsQuestion =
    "File contains suspiciously large value for special headers/footers. Should I give up?";

}  // namespace

TEST_CASE("damaged files as a table: the answer, the boxes, and nothing reserved for a damaged count")
{
    MediaRun run;
    std::string noHeaders = Fixed(0);
    std::string hundredOne = Fixed(101) + Repeat(Compact(9) + Fixed(0), 101);
    std::string thousandOne = Fixed(1001) + Repeat(Fixed(0), 1001);
    struct Case {
        const char* what;
        std::string bytes;
        const char* button;
        int answer;
        std::vector<std::string> boxes;
        std::string text;  // the snips read
    } cases[] = {
        {"101 class headers, giving up", File(Body(hundredOne, 1, TextRecord("ab"))), "Yes", 0, {HeadersQuestion}, ""},
        {"101 class headers, going on", File(Body(hundredOne, 1, TextRecord("ab"))), "No", 1, {HeadersQuestion}, "ab"},
        {"1001 special headers, giving up", File(Body(noHeaders, 1, TextRecord("ab"), thousandOne)), "Yes", 0,
         {SectionsQuestion}, ""},
        {"1001 special headers, going on", File(Body(noHeaders, 1, TextRecord("ab"), thousandOne)), "No", 1,
         {SectionsQuestion}, "ab"},
        {"a snip's style index past the list", File(Body(noHeaders, 1, TextRecord("ab", 1))), "OK", 0,
         {"Bad style index for snip."}, ""},
        {"a negative style index", File(Body(noHeaders, 1, TextRecord("ab", -1))), "OK", 0,
         {"Bad style index for snip."}, ""},
        {"a style's base index past itself",
         File(Fixed(0) + FromHex("01 02 01") + Str("") + Compact(1) + Compact(0) + noHeaders + Compact(0) + Fixed(0)),
         "OK", 0, {"Bad style index."}, ""},
        {"class headers that are not there", File(Body(Fixed(90), 0, "")), "OK", 0, {StreamError}, ""},
        {"a negative class header count", File(Body(Fixed(-1), 0, "")), "OK", 0, {StreamError}, ""},
        {"a class header longer than the file", File(Body(Fixed(1) + Compact(0) + Fixed(5000), 0, "")), "OK", 0,
         {StreamError}, ""},
        {"an unknown class header longer than the file", File(Body(Fixed(1) + Compact(7) + Fixed(5000), 0, "")),
         "OK", 0, {StreamError}, ""},
        {"snips that are not there", File(Body(noHeaders, 5000, TextRecord("ab"))), "OK", 0, {StreamError}, ""},
        {"a negative snip count", File(Body(noHeaders, -2, "")), "OK", 0, {StreamError}, ""},
        {"special headers that are not there", File(Body(noHeaders, 0, "", Fixed(900))), "OK", 0, {StreamError}, ""},
        {"a negative special header count", File(Body(noHeaders, 0, "", Fixed(-5))), "OK", 0, {StreamError}, ""},
        {"a special section longer than the file", File(Body(noHeaders, 0, "", Fixed(1) + Fixed(9999))), "OK", 0,
         {StreamError}, ""},
        {"a text snip's character count past the file",
         File(Body(noHeaders, 1, FromHex("00 00 03 05 C0 7F FF FF FF 61 62"))), "OK", 0, {StreamError}, ""},
        {"a negative character count", File(Body(noHeaders, 1, FromHex("00 00 03 05 C1 FE 61 62"))), "OK", 0,
         {StreamError}, ""},
        {"a snip record longer than the file", File(Body(noHeaders, 1, Compact(3) + Fixed(70000) + Compact(0))),
         "OK", 0, {StreamError}, ""},
        {"an unknown data item longer than the file",
         File(Body(noHeaders, 1, FromHex("00 00 03 05 01 61") + Compact(9) + Fixed(4000))), "OK", 0, {StreamError},
         ""},
        {"a class list count past the file", "QZME0102" + FromHex("C0 00 10 00 00 07 71 7A"), "OK", 0,
         {StreamError}, ""},
        {"a file cut inside a record", File(Body(noHeaders, 1, TextRecord("abcdef"))).substr(0, 75), "OK", 0,
         {StreamError}, ""},
        {"a record that reads past its length", File(Body(noHeaders, 2, ImageRecord(0, 3) + TextRecord("cd"))), "OK",
         0, {Overread}, ""},
        {"an embedded box cut off before its frame", File(Body(noHeaders, 1, Compact(2) + Compact(0))), "OK", 0,
         {StreamError}, ""},
        {"a record its reader leaves bytes of", File(Body(noHeaders, 2, ImageRecord(3) + TextRecord("cd"))), "OK", 1,
         {}, ".cd"},
        {"a class header its class leaves bytes of",
         File(Body(Fixed(1) + Compact(3) + Fixed(3) + "xyz", 1, TextRecord("ab"))), "OK", 1, {}, "ab"},
    };
    for (Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        TestBuffer b;
        int answer = -1;
        std::vector<SeenBox> boxes = Boxes(
            [&] {
                allocationwatch::Watch watch;
                answer = LoadBytes(b, c.bytes);
                CHECK(allocationwatch::largest < 64 * 1024);
            },
            c.button);
        CHECK(answer == c.answer);
        std::vector<std::string> texts;
        for (const SeenBox& box : boxes)
            texts.push_back(box.text);
        CHECK(texts == c.boxes);
        if (c.answer)
            CHECK(b.Text() == c.text);
        // Whatever happened, the buffer has its "Standard".
        CHECK(b.GetStyleList()->FindByName("Standard"));
    }
}

namespace {

int AnswerOk(const char*, const char*, long) { return qzOK; }

}  // namespace

TEST_CASE("a seeded run of damaged clipboard blocks: each read fails cleanly or reads in step")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media-damage");
    // A buffer with a bit of everything: styles, text, a tab, images, sections, snip data and a
    // nested buffer on the same style list.
    TestBuffer outer, inner;
    inner.MoveToStyleList(outer.GetStyleList());
    outer.nested = &inner;
    qzStyleList* list = outer.GetStyleList();
    qzStyleAdjustment bold(qzStyleAdjustment::DeltaSetWeight, 92);
    qzStyle* heading = list->AddNamed("Heading", list->StyleFor(list->RootStyle(), bold));
    qzStyle* joined = list->JoinStyleFor(list->StyleFor(heading, qzStyleAdjustment(qzStyleAdjustment::DeltaGrow, 2)), heading);
    outer.headersOut = {{"first", "one"}};
    outer.footersOut = {{"last", "two"}};
    qzTextSnip* ab = NewText("abc def");
    ab->style = heading;
    outer.Append(ab);
    outer.extraData[ab] = new qzLocationSnipData(3, 4);
    qzTabSnip* tab = new qzTabSnip;
    tab->InsertText("\t", 1, 0);
    outer.Append(tab);
    {
        qzBitmap picture(8, 8);
        REQUIRE(picture.SaveFile((dir + "\\pic.bmp").c_str(), qzBITMAP_TYPE_BMP));
    }
    outer.Append(new qzImageSnip((dir + "\\pic.bmp").c_str(), qzBITMAP_TYPE_BMP, FALSE));
    qzImageSnip* sized = new qzImageSnip;
    sized->Resize(30, 40);
    outer.Append(sized);
    qzTextSnip* gh = NewText("gh");
    gh->style = joined;
    inner.Append(gh);
    inner.Append(NewText("ij"));

    std::string file = FileBytes(outer);
    std::string sample = file.substr(8) + Compact(0);
    {
        TestBuffer outerBack, innerBack;
        outerBack.nested = &innerBack;
        REQUIRE(outerBack.ReadClipboardBlock(sample.data(), (long)sample.size(), nullptr) == 1);
        CHECK(outerBack.Count() == 4);
        CHECK(innerBack.Text() == "ghij");
        CHECK(outerBack.locationsRead.size() == 1);
    }

    // The media editor's own messages are answered at once; a damaged image name that the bitmap
    // loader cannot open shows the loader's box, which the answerer closes.
    qzMediaMessageHook = AnswerOk;
    std::mt19937 random(20240917);
    int failed = 0;
    size_t largestSeen = 0;
    std::vector<SeenBox> loaderBoxes = Boxes([&] {
        for (int round = 0; round < 3000; round++) {
            std::string bytes = Damaged(sample, random);
            TestBuffer outerBack, innerBack;
            outerBack.nested = &innerBack;
            int ok;
            {
                allocationwatch::Watch watch;
                qzSnipData* extra = nullptr;
                ok = outerBack.ReadClipboardBlock(bytes.data(), (long)bytes.size(), &extra);
                delete extra;
                if (allocationwatch::largest > largestSeen)
                    largestSeen = allocationwatch::largest;
            }
            failed += !ok;
            // Every snip taken in belongs to its buffer and has a style of its list.
            for (TestBuffer* b : {&outerBack, &innerBack})
                for (qzSnip* s = b->first; s; s = s->next) {
                    CHECK(s->GetHost() == b->GetSnipHost());
                    CHECK(b->GetStyleList()->Holds(s->style));
                }
        }
    });
    qzMediaMessageHook = nullptr;
    MESSAGE("damaged blocks that failed: " << failed << " of 3000; largest block " << largestSeen << " bytes; "
                                           << loaderBoxes.size() << " images that did not open");
    CHECK(failed > 1000);
    CHECK(largestSeen < 64 * 1024);
}

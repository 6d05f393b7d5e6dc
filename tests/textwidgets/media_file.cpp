// The media file and clipboard layout byte for byte: the file prefix and stream header, special
// sections, style lists written once per stream, class headers and snip records, snip-data lists,
// classes the program does not know, the older version "01" and the clipboard block.
#include "media_test_buffer.h"
#include "graphics/qzGDIObject.h"

using namespace mediatest;

namespace {

const char* const Header =
    // The snip classes: name, version, required.
    "04 07 71 7A 74 65 78 74 00 01 01 06 71 7A 74 61 62 00 01 01 08 71 7A 6D 65 64 69 61 00 01 01 "
    "08 71 7A 69 6D 61 67 65 00 01 00 "
    // The data classes.
    "01 06 71 7A 6C 6F 63 00";

const char* const One = "3F F0 00 00 00 00 00 00";

// A fresh buffer's style list: number 1, two styles, "Standard" on the root with a cleared delta.
std::string FreshStyles()
{
    std::string delta = std::string("C1 FF 01 00 ") + One + " 00 C1 FF C1 FF C1 FF C1 FF 00 00";
    for (int i = 0; i < 6; i++)
        delta += std::string(" ") + One;
    delta += " 00 00 00 00 00 00 C1 FF C1 FF";
    return "01 02 00 09 53 74 61 6E 64 61 72 64 00 00 " + delta;
}

std::string Find(const std::string& bytes, const std::string& what, size_t from = 0)
{
    size_t at = bytes.find(what, from);
    REQUIRE(at != std::string::npos);
    return bytes.substr(at + what.size());
}

// A snip class the registry does not list, writing one compact number.
struct FooSnip;
struct FooClass : qzSnipClass {
    explicit FooClass(int isRequired)
    {
        SetName("qzfoo");
        required = isRequired;
    }
    qzSnip* Read(qzMediaReader&) override { return nullptr; }
};
struct FooSnip : qzSnip {
    explicit FooSnip(FooClass* c) { snipClass = c; }
    void Write(qzMediaWriter& w) override { w.WriteCompact(42).WriteString("foo"); }
};

// A data class that carries a length, registered only for one test.
struct NoteData : qzSnipData {
    int value;
    NoteData(qzSnipDataClass* c, int v) : value(v) { dataClass = c; }
    int Write(qzMediaWriter& w) override
    {
        w.WriteCompact(value);
        return 1;
    }
};
struct NoteClass : qzSnipDataClass {
    NoteClass() { SetName("qznote"); }
    qzSnipData* Read(qzMediaReader& r) override
    {
        int v = 0;
        r.ReadCompact(v);
        return new NoteData(this, v);
    }
};

}  // namespace

TEST_CASE("an empty pasteboard's file, byte for byte, and back")
{
    MediaRun run;
    TestBuffer empty;
    int ok = 0;
    std::string bytes = FileBytes(empty, &ok);
    CHECK(ok);
    CHECK(Hex(bytes) == std::string("51 5A 4D 45 30 31 30 32 ") + Header + " 00 00 00 00 " + FreshStyles() +
                            " 00 00 00 00 00 00 00 00 00");

    TestBuffer back;
    back.GetStyleList()->AddNamed("Old", back.GetStyleList()->RootStyle());
    CHECK(LoadBytes(back, bytes) == 1);
    CHECK(back.Count() == 0);
    CHECK(back.GetStyleList()->FindByName("Standard"));
    CHECK(back.GetStyleList()->FindByName("Old") == nullptr);
}

TEST_CASE("the record of a text snip, and the class header written once")
{
    MediaRun run;
    TestBuffer b;
    qzTextSnip* ab = NewText("ab");
    ab->style = b.GetStyleList()->FindByName("Standard");
    ab->id = 9;
    b.Append(ab);
    std::string body = Find(FileBytes(b), FromHex(FreshStyles()));
    // One class header (qztext, no data), one snip: class 0, no length (required), style 1,
    // flags, id, the characters, the end of its data list; no footers.
    CHECK(Hex(body) == "00 00 00 01 00 00 00 00 00 01 00 01 03 09 02 61 62 00 00 00 00 00");

    TestBuffer back;
    REQUIRE(LoadBytes(back, FileBytes(b)) == 1);
    REQUIRE(back.Count() == 1);
    qzSnip* read = back.first;
    CHECK(TextOf(read) == "ab");
    CHECK(read->flags == (3 | qzSNIP_OWNED));
    CHECK(read->id == 9);
    CHECK(read->style == back.GetStyleList()->FindByName("Standard"));
    CHECK(read->GetHost() == back.GetSnipHost());
}

TEST_CASE("special sections: read whole, read short, or unknown; the reader goes on after each")
{
    MediaRun run;
    TestBuffer b;
    b.headersOut = {{"one", "x"}, {"two", "yz"}};
    b.footersOut = {{"three", ""}};
    b.Append(NewText("ab"));
    std::string bytes = FileBytes(b);
    // Count, then each: its length (name and data), the name, the owner's data.
    CHECK(Hex(Find(bytes, FromHex(Header)).substr(0, 26)) ==
          "00 00 00 02 00 00 00 08 04 6F 6E 65 00 02 78 00 00 00 00 09 04 74 77 6F 00 03");

    TestBuffer whole;
    CHECK(LoadBytes(whole, bytes) == 1);
    CHECK(whole.headersIn == std::vector<std::string>{"one=x", "two=yz"});
    CHECK(whole.footersIn == std::vector<std::string>{"three="});
    CHECK(whole.Text() == "ab");

    TestBuffer shortReader;
    shortReader.readsSectionData = false;
    CHECK(LoadBytes(shortReader, bytes) == 1);
    CHECK(shortReader.headersIn == std::vector<std::string>{"one", "two"});
    CHECK(shortReader.Text() == "ab");

    TestBuffer unknowing;
    unknowing.handlesSections = false;
    int loaded = 0;
    std::vector<SeenBox> boxes = Boxes([&] { loaded = LoadBytes(unknowing, bytes); });
    CHECK(loaded == 1);
    CHECK(unknowing.Text() == "ab");
    REQUIRE(boxes.size() == 3);
    CHECK(boxes[0].caption == "Warning");
    CHECK(boxes[0].text == "Unknown header data: \"one\". The file will be loaded anyway.");
    CHECK(boxes[2].text == "Unknown header data: \"three\". The file will be loaded anyway.");

    // Straight from the bytes: a section of 12 bytes of which the reader takes the name only.
    StringReader in(FromHex("00 00 00 01 00 00 00 0C 06 70 72 6F 62 65 00 01 02 03 04 05 7F"));
    shortReader.headersIn.clear();
    CHECK(shortReader.ReadSpecialSections(in.reader, TRUE) == 1);
    CHECK(shortReader.headersIn == std::vector<std::string>{"probe"});
    int next = 0;
    in.reader.ReadCompact(next);
    CHECK(next == 0x7F);
    CHECK(in.reader.IsOk());
}

TEST_CASE("a style list shared by an outer and a nested body is written once, then by number")
{
    MediaRun run;
    TestBuffer outer, inner;
    inner.MoveToStyleList(outer.GetStyleList());
    outer.nested = &inner;
    outer.Append(NewText("ab"));
    inner.Append(NewText("cd"));
    std::string bytes = FileBytes(outer);
    size_t standard = bytes.find("Standard");
    CHECK(bytes.find("Standard", standard + 1) == std::string::npos);
    // The nested body: no special headers, list 1 by number, no class header (written before), one
    // snip, no footers.
    std::string nested = Find(bytes, Str("nested"));
    CHECK(Hex(nested.substr(0, 10)) == "00 00 00 00 01 00 00 00 00 01");
    CHECK(Hex(nested.substr(10, 7)) == "00 01 03 " + Hex(Compact(inner.first->id)) + " 02 63 64");

    TestBuffer outerBack, innerBack;
    outerBack.nested = &innerBack;
    CHECK(LoadBytes(outerBack, bytes) == 1);
    CHECK(outerBack.Text() == "ab");
    CHECK(innerBack.Text() == "cd");
    CHECK(innerBack.GetStyleList() == outerBack.GetStyleList());
    CHECK(innerBack.first->style == outerBack.GetStyleList()->FindByName("Standard"));
    CHECK(outerBack.GetStyleList()->UseCount() == 2);
}

TEST_CASE("a snip of a class outside the registry is written with -1 and a length, and skipped")
{
    MediaRun run;
    for (int required : {0, 1}) {
        CAPTURE(required);
        FooClass foo(required);
        TestBuffer b;
        b.Append(NewText("ab"));
        b.Append(new FooSnip(&foo));
        b.Append(NewText("cd"));
        std::string bytes = FileBytes(b);
        std::string data = Written([](qzMediaWriter& w) { w.WriteCompact(1).WriteCompact(42).WriteString("foo"); });
        CHECK(bytes.find(FromHex("C1 FF") + Fixed((int)data.size() + 1) + data + FromHex("00")) != std::string::npos);
        TestBuffer back;
        CHECK(LoadBytes(back, bytes) == 1);
        CHECK(back.Text() == "abcd");
        CHECK(back.Count() == 2);
    }
    // A snip without a class at all: the same, with a warning when written.
    TestBuffer b;
    b.Append(new qzSnip);
    b.Append(NewText("x"));
    std::string bytes;
    std::vector<SeenBox> boxes = Boxes([&] { bytes = FileBytes(b); });
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].text == "There's a snip without a class. Data will be lost.");
    TestBuffer back;
    CHECK(LoadBytes(back, bytes) == 1);
    CHECK(back.Text() == "x");
}

TEST_CASE("class names the program does not know are warned about and their records skipped")
{
    MediaRun run;
    TestBuffer b;
    b.Append(NewText("ab"));
    b.Append(new qzImageSnip);
    b.Append(NewText("cd"));
    std::string bytes = FileBytes(b);
    size_t at = bytes.find("qzimage");
    REQUIRE(at != std::string::npos);
    bytes[at + 6] = 'x';

    TestBuffer back;
    int loaded = 0;
    std::vector<SeenBox> boxes = Boxes([&] { loaded = LoadBytes(back, bytes); });
    CHECK(loaded == 1);
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].caption == "Warning");
    CHECK(boxes[0].text == "Unknown snip class \"qzimagx\".");
    CHECK(back.Text() == "abcd");
    CHECK(back.Count() == 2);

    // A data class likewise: its items are skipped by their length.
    NoteClass note;
    qzGetSnipDataClassList()->Add(&note);
    {
        TestBuffer d;
        qzTextSnip* ab = NewText("ab");
        d.Append(ab);
        qzSnipData* list = new NoteData(&note, 5);
        list->next = new qzLocationSnipData(3, 4);
        d.extraData[ab] = list;
        std::string noted = FileBytes(d);
        TestBuffer plain;
        CHECK(LoadBytes(plain, noted) == 1);
        CHECK(plain.locationsRead == std::vector<std::pair<float, float>>{{3, 4}});

        size_t name = noted.find("qznote");
        REQUIRE(name != std::string::npos);
        noted[name + 5] = 'x';
        TestBuffer unknowing;
        boxes = Boxes([&] { loaded = LoadBytes(unknowing, noted); });
        CHECK(loaded == 1);
        REQUIRE(boxes.size() == 1);
        CHECK(boxes[0].text == "Unknown snip data class \"qznotx\".");
        CHECK(unknowing.locationsRead == std::vector<std::pair<float, float>>{{3, 4}});
        CHECK(unknowing.Text() == "ab");
    }
    qzGetSnipDataClassList()->DeleteObject(&note);
}

TEST_CASE("a file listing the classes in another order maps each name to its class")
{
    MediaRun run;
    std::string bytes = FromHex("51 5A 4D 45 30 31 30 32") + Compact(2) + Str("qztab") + Compact(1) + Compact(1) +
                        Str("qztext") + Compact(1) + Compact(1) + Compact(0) + Fixed(0) +
                        // A list of the root alone.
                        Compact(1) + Compact(1) + Fixed(0) + Compact(2) +
                        // A text snip, class 1 here, and a tab, class 0 here.
                        FromHex("01 00 03 05 02 61 62 00") + FromHex("00 00 41 06 01 09 00") + Fixed(0);
    TestBuffer b;
    REQUIRE(LoadBytes(b, bytes) == 1);
    REQUIRE(b.Count() == 2);
    CHECK(b.first->snipClass == qzGetTextSnipClass());
    CHECK(TextOf(b.first) == "ab");
    CHECK(b.last->snipClass == qzGetTabSnipClass());
    CHECK(b.first->style == b.GetStyleList()->RootStyle());
}

TEST_CASE("version \"01\" keeps its fixed integers and doubles least significant byte first")
{
    MediaRun run;
    auto body = [](bool little) {
        auto fixed = [&](int v) {
            std::string f = Fixed(v);
            return little ? std::string(f.rbegin(), f.rend()) : f;
        };
        std::string one = FromHex(One);
        std::string d = little ? std::string(one.rbegin(), one.rend()) : one;
        std::string delta = FromHex("C1 FF 01 00") + d + FromHex("00 C1 FF C1 FF C1 FF C1 FF 00 00");
        for (int i = 0; i < 6; i++)
            delta += d;
        delta += FromHex("00 00 00 00 00 00 C1 FF C1 FF");
        return FromHex(Header) + fixed(0) + FromHex("01 02 00") + Str("Standard") + FromHex("00") + delta + fixed(1) +
               FromHex("00") + fixed(0) + FromHex("01 00 01 03 09 02 61 62 00") + fixed(0);
    };
    for (const char* version : {"02", "01"}) {
        CAPTURE(version);
        TestBuffer b;
        REQUIRE(LoadBytes(b, std::string("QZME01") + version + body(version[1] == '1')) == 1);
        CHECK(b.Text() == "ab");
        qzStyleAdjustment delta;
        b.GetStyleList()->FindByName("Standard")->CopyDelta(delta);
        CHECK(delta.sizeMultiplier == 1.0f);
    }
    strcpy(qzMediaFileVersion, "02");
}

TEST_CASE("prefixes: no magic says nothing, an unknown format or version says so")
{
    MediaRun run;
    struct Row {
        const char* bytes;
        int answer;
        const char* text;
    } rows[] = {
        {"QZM", -1, nullptr},
        {"TEXT0102", -1, nullptr},
        {"QZME0202", 0, "Unknown format number."},
        {"QZME0103", 0, "Unknown version number."},
        {"QZME01", 0, "Unknown version number."},
    };
    for (const Row& r : rows) {
        std::string bytes = r.bytes;
        CAPTURE(bytes);
        TestBuffer b;
        b.Append(NewText("kept"));
        int answer = 2;
        std::vector<SeenBox> boxes = Boxes([&] { answer = LoadBytes(b, bytes); });
        CHECK(answer == r.answer);
        CHECK(b.Text() == "kept");
        if (r.text) {
            REQUIRE(boxes.size() == 1);
            CHECK(boxes[0].caption == "Error");
            CHECK(boxes[0].text == r.text);
        } else {
            CHECK(boxes.empty());
        }
    }
    strcpy(qzMediaFileVersion, "02");
}

TEST_CASE("loading into a style list another user holds leaves that list its styles")
{
    MediaRun run;
    TestBuffer b;
    qzStyleList* held = b.GetStyleList();
    qzStyle* mine = held->AddNamed("Mine", held->RootStyle());
    held->AddUse();  // as the clipboard does after a copy
    TestBuffer source;
    qzStyleList* sourceList = source.GetStyleList();
    qzStyleAdjustment bold(qzStyleAdjustment::DeltaSetWeight, qzBOLD);
    sourceList->ReplaceNamed("Standard", sourceList->StyleFor(sourceList->RootStyle(), bold));
    REQUIRE(LoadBytes(b, FileBytes(source)) == 1);
    CHECK(b.GetStyleList() != held);
    // The file's own "Standard", not one made before the styles were read.
    CHECK(b.GetStyleList()->FindByName("Standard")->Weight() == qzBOLD);
    CHECK(held->FindByName("Mine") == mine);
    CHECK(held->UseCount() == 1);
    held->DropUse();
    delete held;
}

TEST_CASE("the clipboard block: header, body without sections, and the range's data list")
{
    MediaRun run;
    TestBuffer source;
    qzList snips, data;
    snips.DeleteContents(TRUE);
    data.DeleteContents(TRUE);
    qzTextSnip* ab = NewText("ab");
    ab->style = source.GetStyleList()->FindByName("Standard");
    qzImageSnip* image = new qzImageSnip;
    image->style = ab->style;
    snips.Append(ab);
    snips.Append(image);
    data.Append(new qzLocationSnipData(1, 2));
    data.Append(nullptr);
    qzLocationSnipData range(7, 8);
    int length = 0;
    char* block = qzMediaBuffer::WriteClipboardBlock(source.GetStyleList(), &snips, &data, &range, &length);
    REQUIRE(block);
    std::string bytes(block, (size_t)length);
    delete[] block;
    CHECK(Hex(bytes.substr(0, FromHex(Header).size() + 4)) == std::string(Header) + " 00 00 00 00");
    std::string tail = Written([](qzMediaWriter& w) { w.WriteFixed(0).WriteCompact(1).WriteFloat(7).WriteFloat(8).WriteCompact(0); });
    CHECK(Hex(bytes.substr(bytes.size() - tail.size())) == Hex(tail));

    TestBuffer target;
    qzSnipData* extra = nullptr;
    REQUIRE(target.ReadClipboardBlock(bytes.data(), (long)bytes.size(), &extra) == 1);
    REQUIRE(extra);
    CHECK(((qzLocationSnipData*)extra)->x == 7);
    CHECK(((qzLocationSnipData*)extra)->y == 8);
    delete extra;
    CHECK(target.Count() == 2);
    CHECK(TextOf(target.first) == "ab");
    CHECK(target.last->snipClass == qzGetImageSnipClass());
    CHECK(target.locationsRead == std::vector<std::pair<float, float>>{{1, 2}});
}

// The media stream's value encodings byte for byte, the memory and file sources and sinks, limits
// and back-patched sections, and the boxes a failed stream shows.
#include "media_fixture.h"

#include "support/test_paths.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

using namespace mediatest;

// Each value is written alone, compared in hex and read back. Up to 127 one byte does; up to 8191
// the first byte is 0x80 plus the high bits, so 128 gives 80 80. C1 leads one signed byte, and C0
// leads four bytes, most significant first.
TEST_CASE("compact numbers: the written forms and back")
{
    struct Case {
        int value;
        const char* bytes;
    } cases[] = {
        {0, "00"},
        {127, "7F"},
        {128, "80 80"},
        {8191, "9F FF"},
        {8192, "C0 00 00 20 00"},
        {-1, "C1 FF"},
        {-127, "C1 81"},
        // -128 could have had two bytes, but files have always held five.
        {-128, "C0 FF FF FF 80"},
        {INT_MAX, "C0 7F FF FF FF"},
        {INT_MIN, "C0 80 00 00 00"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        std::string bytes = Written([&](qzMediaWriter& w) { w.WriteCompact(c.value); });
        CHECK(Hex(bytes) == c.bytes);
        StringReader in(bytes);
        // 12345 is not in the table, so a read that left its argument untouched could not pass.
        int back = 12345;
        in.reader.ReadCompact(back);
        CHECK(back == c.value);
        CHECK(in.reader.IsOk());
        // The reader must stop exactly at the end of the form. Taking a byte too many or too few
        // would put every later value of a stream out of step.
        CHECK(in.reader.Tell() == (long)bytes.size());
    }
}

// The reader accepts more than the writer produces. A0 00 decodes as 0x20 * 256 = 8192, a value
// the writer puts out in five bytes, so these rows cannot be checked by a round trip and only the
// reading side runs.
TEST_CASE("compact numbers: the forms only read, and the narrow integers")
{
    struct Case {
        const char* bytes;
        int value;
    } cases[] = {
        {"C2 FF FE", 65534},  // unsigned 16 bits, never written
        {"C2 00 01", 1},
        {"BF FF", 16383},  // the two-byte form up to 16383
        {"A0 00", 8192},
        {"C1 80", -128},  // one signed byte
        {"C1 7F", 127},
        {"C4 00 00 01 00", 256},  // neither bit 0x01 nor 0x02: four bytes
    };
    for (const Case& c : cases) {
        CAPTURE(c.bytes);
        StringReader in(FromHex(c.bytes));
        int value = 0;
        in.reader >> value;
        CHECK(value == c.value);
        // The value alone would not show a wrong length: C2 00 01 must use up all three bytes, not
        // just yield 1.
        CHECK(in.reader.Tell() == (long)in.bytes.size());
    }

    // 16- and 8-bit values go out sign-extended and come back truncated.
    std::string bytes = Written([](qzMediaWriter& w) { w << (short)-5 << (char)-3 << (short)300 << 70000; });
    // In order: C1 FB is -5, C1 FD is -3, 81 2C is 300 (0x012C), and C0 with four bytes is 70000
    // (0x00011170). The width of the C++ type leaves no trace in the stream.
    CHECK(Hex(bytes) == "C1 FB C1 FD 81 2C C0 00 01 11 70");
    StringReader in(bytes);
    short s = 0, s2 = 0, cut = 0;
    char c = 0;
    in.reader >> s >> c >> s2 >> cut;
    CHECK(s == -5);
    CHECK(c == -3);
    CHECK(s2 == 300);
    // 70000 is 0x11170, and a short keeps the low 16 bits, 0x1170 or 4464. The reader still takes
    // all five bytes.
    CHECK(cut == (short)70000);
}

TEST_CASE("fixed integers, doubles, floats and strings")
{
    std::string bytes = Written([](qzMediaWriter& w) {
        // A float goes out as an eight-byte double, so 0.5f becomes 3F E0 and six zeros. A
        // string's count includes its terminator: "ab" is 03 61 62 00, and a null pointer is
        // written as 01 00, just like an empty string.
        w.WriteFixed(1).WriteFixed(-2).WriteDouble(1.0).WriteFloat(0.5f).WriteString("ab").WriteString(nullptr);
        w << "c";
    });
    CHECK(Hex(bytes) == "00 00 00 01 FF FF FF FE 3F F0 00 00 00 00 00 00 3F E0 00 00 00 00 00 00 "
                        "03 61 62 00 01 00 02 63 00");
    StringReader in(bytes);
    int one = 0, two = 0;
    double d = 0;
    float f = 0;
    char text[8], empty[8], c[8];
    // The numbers take 4 + 4 + 8 + 8 = 24 bytes. The cut-string check further down relies on that
    // offset to start at the first string.
    in.reader.ReadFixed(one).ReadFixed(two).ReadDouble(d).ReadFloat(f);
    in.reader.ReadString(text, sizeof text).ReadString(empty, sizeof empty).ReadString(c, sizeof c);
    CHECK(one == 1);
    CHECK(two == -2);
    CHECK(d == 1.0);
    CHECK(f == 0.5f);
    CHECK(std::string(text) == "ab");
    CHECK(std::string(empty) == "");
    CHECK(std::string(c) == "c");
    CHECK(in.reader.IsOk());

    // A string longer than the buffer is cut, terminated, and the stream goes on after it.
    StringReader again(bytes.substr(24) + FromHex("07"));
    char small[2];
    int after = 0;
    // With room for two chars the reader stores 'a' and a terminator but still passes all of 03 61
    // 62 00. The next byte is the 01 that counts the empty string, which is why the compact read
    // gives 1.
    again.reader.ReadString(small, sizeof small).ReadCompact(after);
    CHECK(std::string(small) == "a");
    CHECK(after == 1);  // the length of the "" that followed
}

// The same bytes are read under both version settings, then a stream laid out for version 01 is
// read in full. Each guard has its own block, so that its setting lasts only for the readers
// inside it.
TEST_CASE("version 01 keeps fixed integers and doubles least significant byte first")
{
    std::string one = FromHex("3F F0 00 00 00 00 00 00");
    {
        VersionGuard v("02");
        StringReader in(one);
        double d = 0;
        in.reader >> d;
        CHECK(d == 1.0);
    }
    {
        VersionGuard v("01");
        // The same eight bytes, taken least significant first.
        StringReader in(one);
        double d = 0;
        in.reader >> d;
        // Taken least significant first, 3F F0 and six zeros form the integer 0xF03F. As a double
        // that is a minute number, nowhere near 1.0, so the two byte orders cannot be confused.
        uint64_t bits = 0xF03FULL;
        double expected;
        memcpy(&expected, &bits, sizeof expected);
        // The bit patterns are compared rather than the values, so the check does not depend on
        // how such a tiny double behaves in floating-point arithmetic.
        CHECK(memcmp(&d, &expected, sizeof d) == 0);

        // Eight bytes of 1.0 with the low byte first, then 01 00 00 00 for the fixed 1, then 80 80
        // for the compact 128 and 03 61 62 00 for "ab".
        StringReader native(FromHex("00 00 00 00 00 00 F0 3F 01 00 00 00 80 80 03 61 62 00"));
        int fixed = 0, compact = 0;
        char text[4];
        native.reader.ReadDouble(d).ReadFixed(fixed).ReadCompact(compact).ReadString(text, sizeof text);
        CHECK(d == 1.0);
        CHECK(fixed == 1);
        // Compact numbers and strings are the same in both versions.
        CHECK(compact == 128);
        CHECK(std::string(text) == "ab");
    }
}

TEST_CASE("byte strings: a new block of the stored length, and a caller's buffer that is too small")
{
    std::string data(300, 'x');
    for (int i = 0; i < 300; i++)
        data[(size_t)i] = (char)('a' + i % 26);
    // The 7 between the strings shows whether the reader ends up after the whole first string. The
    // zero-length write passes a null pointer, which must be accepted when there is nothing to
    // copy.
    std::string bytes = Written([&](qzMediaWriter& w) {
        w.WriteBytes(300, data.data());
        w.WriteCompact(7);
        w.WriteBytes(0, nullptr);
        w.WriteBytes(3, "xyz");
    });
    CHECK(Hex(bytes.substr(0, 2)) == "81 2C");

    StringReader in(bytes);
    char buffer[300];
    memset(buffer, '#', sizeof buffer);
    // The argument works both ways: going in it is the room in the buffer, coming out it is the
    // length stored in the stream. A caller must therefore not take the result as the number of
    // bytes it received.
    int size = 255;
    in.reader.ReadBytes(size, buffer);
    CHECK(size == 300);  // the stored length, not the count copied
    CHECK(std::string(buffer, 255) == data.substr(0, 255));
    // The '#' fill makes an overrun visible: with a room of 255, index 255 is the first byte the
    // read may not touch.
    CHECK(buffer[255] == '#');
    CHECK(in.reader.Tell() == 302);  // after the whole string
    int seven = 0;
    in.reader >> seven;
    CHECK(seven == 7);

    int length = -1;
    // An empty byte string still yields a block, which the caller must delete. Null is what a
    // failed stream answers, so the two cases can be told apart.
    char* empty = in.reader.ReadNewBytes(&length);
    REQUIRE(empty);
    CHECK(length == 0);
    delete[] empty;
    char* xyz = in.reader.ReadNewBytes(&length);
    REQUIRE(xyz);
    CHECK(length == 3);
    CHECK(std::string(xyz, 3) == "xyz");
    delete[] xyz;
    CHECK(in.reader.IsOk());
}

// The expected bytes are put together by hand from EncodeCompact and the source, apart from
// WriteBytes, so a fault in the writer's copying cannot hide in both. For lengths 0 to 300 that
// makes 45150 data bytes and 474 count bytes.
TEST_CASE("byte strings of every length up to past the short copy, at every offset in the room, arrive whole")
{
    // The bytes differ from their neighbours, so a byte copied twice, missed or taken from the
    // wrong place shows; the lengths run past where the copy changes its way (8 bytes and 256).
    std::string source(320, '\0');
    for (size_t i = 0; i < source.size(); i++)
        source[i] = (char)(i * 7 + 1);
    std::string expected;
    std::string bytes = Written([&](qzMediaWriter& w) {
        for (int n = 0; n <= 300; n++) {
            // The start moves through offsets 0 to 10, so the alignment of the source varies along
            // with the length. The furthest byte used is below 10 + 300 = 310, inside the 320 of
            // the source.
            const char* from = source.data() + n % 11;
            w.WriteBytes(n, from);
            unsigned char count[5];
            // EncodeCompact fills the caller's array and returns how many bytes it used. Five is
            // the longest form, hence the size of the array.
            expected.append((const char*)count, (size_t)qzMediaWriter::EncodeCompact(n, count));
            expected.append(from, (size_t)n);
        }
    });
    // The sizes must agree before the loop below, which indexes both strings with one counter.
    REQUIRE(bytes.size() == expected.size());
    for (size_t i = 0; i < bytes.size(); i++)
        if (bytes[i] != expected[i]) {
            // Only the first difference is reported: after one missed or doubled byte nearly
            // everything behind it would differ too.
            FAIL_CHECK("first difference at byte " << i);
            break;
        }
    StringReader in(bytes);
    for (int n = 0; n <= 300; n++) {
        int length = -1;
        char* back = in.reader.ReadNewBytes(&length);
        REQUIRE(back);
        CHECK(length == n);
        CHECK(std::string(back, (size_t)length) == source.substr((size_t)(n % 11), (size_t)n));
        delete[] back;
    }
    CHECK(in.reader.IsOk());
}

TEST_CASE("the memory sink grows, keeps its highest position and hands its block over")
{
    qzMediaMemorySink sink;
    qzMediaWriter w(&sink);
    std::string expected;
    for (int i = 0; i < 40; i++) {
        // Lengths run from 1 to 60, so each count fits the one-byte compact form. The expected
        // string can then take the size as a single char.
        std::string piece((size_t)(i * 7 % 60 + 1), (char)('A' + i % 26));
        w.WriteBytes((int)piece.size(), piece.data());
        expected += (char)piece.size();
        expected += piece;
    }
    long end = w.Tell();
    CHECK(end == (long)expected.size());
    // Back to the start: the length stays the highest position written.
    w.SeekTo(0);
    // The first piece has length 1, so this replaces its count byte, 01, with 09 and leaves the
    // rest alone. Writing after a seek back overwrites; it neither inserts nor cuts off what
    // follows.
    w.WriteCompact(9);
    expected[0] = 9;
    CHECK(w.Tell() == 1);
    // Seeks outside what was written are clamped: -10 lands on 0, and 100 past the end lands on
    // the end, so no gap of unwritten bytes can arise.
    w.SeekTo(-10);
    CHECK(w.Tell() == 0);
    w.SeekTo(end + 100);
    CHECK(w.Tell() == end);

    int length = 0;
    // GetString passes ownership of the block to the caller, who frees it with delete[]. What the
    // sink writes afterwards must not show up in it.
    char* block = sink.GetString(length);
    CHECK(length == (int)expected.size());
    CHECK(std::string(block, (size_t)length) == expected);
    delete[] block;
    // The sink starts afresh; its first block is still its own.
    w.SeekTo(0);
    w.WriteFixed(5);
    block = sink.GetString(length);
    CHECK(Hex(std::string(block, (size_t)length)) == "00 00 00 05");
    delete[] block;
    CHECK(w.IsOk());
}

// Seek and Skip clamp to the range 0 to 6, while Read may come up short. Only the short read makes
// the source bad; clamped moves and a read that fits do not.
TEST_CASE("the memory source stops at its ends")
{
    std::string data = "abcdef";
    qzMediaMemorySource source(data.data(), (long)data.size());
    char out[10];
    source.Seek(-1);
    CHECK(source.Tell() == 0);
    source.Seek(100);
    CHECK(source.Tell() == 6);
    source.Skip(-2);
    CHECK(source.Tell() == 4);
    source.Skip(-100);
    CHECK(source.Tell() == 0);
    CHECK(source.Read(out, 4) == 4);
    CHECK_FALSE(source.Bad());
    // Four bytes are already gone, so only "ef" is left. The source hands over those two, returns
    // the true count and turns bad.
    CHECK(source.Read(out, 4) == 2);
    CHECK(std::string(out, 2) == "ef");
    CHECK(source.Bad());
    CHECK(source.End() == 6);
}

// BeginSection leaves four bytes for a length not yet known, and EndSection fills them in, given
// the position BeginSection returned. The length counts what follows those four bytes, not the
// four themselves.
TEST_CASE("sections: the length is patched in and bounds the reader")
{
    std::string bytes = Written([](qzMediaWriter& w) {
        long outer = w.BeginSection();
        w.WriteString("name");
        long inner = w.BeginSection();
        w.WriteCompact(1000).WriteDouble(2.5);
        w.EndSection(inner);
        w.WriteCompact(5);
        w.EndSection(outer);
        w.WriteCompact(42);
    });
    // Outer: name (6) + inner length (4) + inner (2 + 8) + 1 = 21; inner: 10.
    CHECK(Hex(bytes.substr(0, 4)) == "00 00 00 15");
    // The inner length sits at 10: four bytes of outer length, then "name" with its count and
    // terminator, six bytes.
    CHECK(Hex(bytes.substr(10, 4)) == "00 00 00 0A");
    CHECK((long)bytes.size() == 4 + 21 + 1);

    StringReader in(bytes);
    int outerLength = 0, innerLength = 0, value = 0, answer = 0;
    in.reader.ReadFixed(outerLength);
    // The limit counts from the current position, so it is pushed after the length has been read.
    // Pushed earlier, it would also cover the four length bytes and end the section too soon.
    in.reader.PushLimit(outerLength);
    char name[8];
    in.reader.ReadString(name, sizeof name);
    CHECK(std::string(name) == "name");
    in.reader.ReadFixed(innerLength);
    CHECK(innerLength == 10);
    in.reader.PushLimit(innerLength);
    in.reader.ReadCompact(value);
    CHECK(value == 1000);
    // 1000 took two of the ten bytes, which leaves the eight of the double. The inner limit
    // decides here, though the outer section has more.
    CHECK(in.reader.Remaining() == 8);
    // A reader that knows no more of the section skips the rest of it.
    in.reader.SkipBytes(in.reader.Remaining());
    in.reader.PopLimit();
    in.reader.ReadCompact(value);
    CHECK(value == 5);
    in.reader.PopLimit();
    in.reader >> answer;
    CHECK(answer == 42);
    CHECK(in.reader.IsOk());
}

// The limit is checked where a value starts, not where it ends. ReadFixed starts at 0, within the
// limit of 1, and takes all four bytes; ReadCompact would start at 4, beyond the limit, and fails.
TEST_CASE("a value that starts inside a limit is read whole; the next one overreads")
{
    MediaRun run;
    StringReader in(FromHex("00 00 00 07 05 06"));
    // The nines differ from the zero a failed read stores, so the checks show that the arguments
    // are really cleared.
    int fixed = 0, next = 9, later = 9;
    std::vector<SeenBox> boxes = Boxes([&] {
        in.reader.PushLimit(1);
        in.reader.ReadFixed(fixed);
        in.reader.ReadCompact(next);
        in.reader.PopLimit();
        in.reader.ReadCompact(later);  // nothing more once failed, and no second box
    });
    CHECK(fixed == 7);
    CHECK(next == 0);
    CHECK(later == 0);
    CHECK_FALSE(in.reader.IsOk());
    // The failed reads consume nothing: 05 and 06 are there but remain unread.
    CHECK(in.reader.Tell() == 4);
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].caption == "Error");
    CHECK(boxes[0].text == qzMEDIA_OVERREAD_TEXT);
}

TEST_CASE("a compact number that starts inside a limit is read whole, in every form")
{
    struct Case {
        const char* bytes;
        int value;
    } cases[] = {
        {"81 2C", 300},
        {"C1 FB", -5},
        {"C2 FF FE", 65534},
        {"C0 00 01 11 70", 70000},
    };
    for (const Case& c : cases) {
        CAPTURE(c.bytes);
        StringReader in(FromHex(c.bytes) + FromHex("05"));
        int value = 0, after = 0;
        // The limit covers only the first byte of each form, so the other one to four bytes lie
        // beyond it. The 05 read after PopLimit proves the position is right behind the number.
        in.reader.PushLimit(1);
        in.reader.ReadCompact(value);
        in.reader.PopLimit();
        in.reader.ReadCompact(after);
        CHECK(value == c.value);
        CHECK(after == 5);
        CHECK(in.reader.IsOk());
    }
}

TEST_CASE("a limit of 0 bytes fails the first read, and the message shows once per stream")
{
    MediaRun run;
    StringReader in(FromHex("01 02 03 04 05 06 07 08 09"));
    int a = 9, b = 9;
    double d = 9;
    int size = 4;
    char buffer[4];
    // A non-null marker that is never dereferenced: the block must become null through the read
    // itself.
    char* block = (char*)1;
    int length = 9;
    std::vector<SeenBox> boxes = Boxes([&] {
        in.reader.PushLimit(0);
        in.reader >> a;
        in.reader.PopLimit();
        // Lifting the limit does not revive the stream. Failure is permanent for this reader, so
        // these reads also give zeros although the bytes are there.
        in.reader >> b >> d;
        in.reader.ReadBytes(size, buffer);
        block = in.reader.ReadNewBytes(&length);
    });
    CHECK(a == 0);
    CHECK(b == 0);
    CHECK(d == 0.0);
    CHECK(size == 0);
    CHECK(block == nullptr);
    CHECK(length == 0);
    CHECK(in.reader.Tell() == 0);  // the source is not touched once the stream failed
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].caption == "Error");
    CHECK(boxes[0].text == qzMEDIA_OVERREAD_TEXT);
}

namespace {

// A sink whose device fails after a number of bytes.
class FailingSink : public qzMediaByteSink {
public:
    explicit FailingSink(long room) : room(room) {}
    long Tell() override { return (long)bytes.size(); }
    void Seek(long) override {}
    // The state follows from the bytes taken so far: with a room of 3 the sink is still good after
    // three bytes and bad from the fourth on. Write keeps accepting data regardless, so the output
    // can be inspected.
    int Bad() override { return (long)bytes.size() > room; }
    void Write(const char* data, long count) override { bytes.append(data, (size_t)count); }
    std::string bytes;
    long room;
};

}  // namespace

TEST_CASE("a failing sink: one box, and the bytes still go out")
{
    MediaRun run;
    FailingSink sink(3);
    qzMediaWriter w(&sink);
    std::vector<SeenBox> boxes = Boxes([&] {
        w.WriteFixed(1);
        // Four bytes have gone into a room of 3, so the sink is bad already, yet the writer still
        // reports success. It notices only in the course of the writes that follow, so IsOk right
        // after a write is no proof that the write succeeded.
        CHECK(w.IsOk());
        w.WriteCompact(2).WriteString("x").WriteDouble(1.0);
    });
    CHECK_FALSE(w.IsOk());
    CHECK(Hex(sink.bytes) == "00 00 00 01 02 02 78 00 3F F0 00 00 00 00 00 00");
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].caption == "Error");
    CHECK(boxes[0].text == qzMEDIA_STREAM_ERROR_TEXT);
}

TEST_CASE("files: sections longer than the sink holds at once get their lengths, the stream starting mid-file")
{
    MediaRun run;
    std::string path = morvatest::ScratchDir("media_stream_files") + "\\long.bin";
    FILE* out = fopen(path.c_str(), "wb");
    REQUIRE(out);
    // These four bytes go in before the sink exists, so positions in the stream count from the
    // start of the file, and patching a length must not land on "head".
    fwrite("head", 1, 4, out);
    std::string big(100000, 'x'), small(300, 'y');
    {
        // A window of 64 KB, which the long strings pass.
        qzMediaFileSink sink(out, 65536);
        qzMediaWriter w(&sink);
        CHECK(w.Tell() == 4);
        // An outer section around one longer than the sink's window, one shorter, and one more
        // whose bytes are a single write longer than the window.
        long outer = w.BeginSection();
        for (int i = 0; i < 3; i++) {
            long inner = w.BeginSection();
            const std::string& bytes = i == 1 ? small : big;
            w.WriteBytes((int)bytes.size(), bytes.data());
            // For the long strings the four length bytes have left the window by now and must be
            // patched in the file itself. For the short one they may still be in memory.
            w.EndSection(inner);
        }
        w.EndSection(outer);
        w.WriteFixed(77);
        CHECK(w.IsOk());
    }
    // The block above ends first, because the sink puts out its remaining bytes when it is
    // destroyed. The sink does not close the file; that stays with the caller.
    fclose(out);

    std::string whole = morvatest::ReadFile(path);
    REQUIRE(whole.size() == 4 + 4 + 3 * 4 + 2 * (5 + 100000) + (2 + 300) + 4);
    CHECK(whole.substr(0, 4) == "head");
    FILE* in = fopen(path.c_str(), "rb");
    REQUIRE(in);
    fseek(in, 4, SEEK_SET);
    qzMediaFileSource source(in);
    qzMediaReader r(&source);
    int outer = 0, fixed = 0;
    r.ReadFixed(outer);
    // Left out are "head", the outer length itself and the closing 77, four bytes each: 200336 -
    // 12 = 200324.
    CHECK(outer == (int)whole.size() - 4 - 4 - 4);
    for (int i = 0; i < 3; i++) {
        int inner = 0, n = 0;
        r.ReadFixed(inner);
        CHECK(inner == (i == 1 ? 302 : 100005));
        char* bytes = r.ReadNewBytes(&n);
        REQUIRE(bytes);
        CHECK(std::string(bytes, n) == (i == 1 ? small : big));
        delete[] bytes;
    }
    r.ReadFixed(fixed);
    CHECK(fixed == 77);
    CHECK(r.IsOk());
    fclose(in);
}

TEST_CASE("files and memory: a long run of values, sections and patches gives the same bytes and positions")
{
    MediaRun run;
    std::string path = morvatest::ScratchDir("media_stream_files") + "\\run.bin";
    FILE* out = fopen(path.c_str(), "wb");
    REQUIRE(out);
    std::string memoryBytes;
    {
        qzMediaFileSink fileSink(out, 65536);
        qzMediaMemorySink memorySink;
        qzMediaWriter f(&fileSink), m(&memorySink);
        // Sections nest three deep and close far from where they opened, so that their lengths
        // are patched both inside the bytes still held and in bytes gone to the file; values of
        // every size land across the edges of what the file sink holds at once.
        unsigned seed = 7;
        std::vector<long> open;
        for (int i = 0; i < 60000; i++) {
            // A fixed seed and wrapping unsigned arithmetic give the same sequence in each run, so
            // a failing step can be reproduced.
            seed = seed * 1103515245u + 12345u;
            unsigned pick = (seed >> 16) % 16;
            // With three sections open, a pick of 0 falls through to the byte-string branch, as
            // does a pick of 1 with none open. Each step therefore writes something or closes a
            // section.
            if (pick == 0 && open.size() < 3) {
                long at = f.BeginSection();
                CHECK(m.BeginSection() == at);
                open.push_back(at);
            } else if (pick == 1 && !open.empty()) {
                f.EndSection(open.back());
                m.EndSection(open.back());
                open.pop_back();
            } else if (pick < 6) {
                std::string bytes((size_t)((seed >> 8) % 300), (char)('a' + i % 26));
                f.WriteBytes((int)bytes.size(), bytes.data());
                m.WriteBytes((int)bytes.size(), bytes.data());
            } else if (pick < 10) {
                // Values run from -200 to 19799, which takes in the one-byte and two-byte forms,
                // the signed byte and the five-byte form at both ends.
                int value = (int)((seed >> 8) % 20000) - 200;
                f.WriteCompact(value);
                m.WriteCompact(value);
            } else if (pick < 13) {
                f.WriteFixed((int)seed);
                m.WriteFixed((int)seed);
            } else {
                f.WriteDouble(seed / 3.0);
                m.WriteDouble(seed / 3.0);
            }
            // Comparing positions after each step pins a divergence to the operation that caused
            // it; the bytes can be compared only once the file is closed.
            if (f.Tell() != m.Tell()) {
                FAIL_CHECK("positions part at step " << i);
                break;
            }
        }
        // Sections close innermost first, from the back of the vector. One left open would never
        // get its length.
        while (!open.empty()) {
            f.EndSection(open.back());
            m.EndSection(open.back());
            open.pop_back();
        }
        CHECK(f.IsOk());
        CHECK(m.IsOk());
        CHECK(f.Tell() > 4 * 65536);
        int n = 0;
        char* block = memorySink.GetString(n);
        memoryBytes.assign(block, (size_t)n);
        delete[] block;
    }
    fclose(out);
    CHECK(morvatest::ReadFile(path) == memoryBytes);
}

TEST_CASE("files: a sink after one that ended writes only its own bytes, its window the last one's")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_stream_files");
    // The first sink fills its window with 'L' several times over; the second, which takes that
    // window, writes a short stream with a section patched behind it and must show none of them.
    auto write = [&](const std::string& path, int pieces, char fill, std::string* memoryBytes) {
        FILE* out = fopen(path.c_str(), "wb");
        REQUIRE(out);
        qzMediaMemorySink memorySink;
        {
            qzMediaFileSink fileSink(out);
            qzMediaWriter f(&fileSink), m(&memorySink);
            long section = f.BeginSection();
            CHECK(m.BeginSection() == section);
            std::string piece(1000, fill);
            for (int i = 0; i < pieces; i++) {
                // The piece number after each piece makes the stream differ along its length, so a
                // window written twice or out of order shows.
                f.WriteBytes((int)piece.size(), piece.data()).WriteCompact(i);
                m.WriteBytes((int)piece.size(), piece.data()).WriteCompact(i);
            }
            f.EndSection(section);
            m.EndSection(section);
            CHECK(f.IsOk());
        }
        fclose(out);
        int n = 0;
        char* block = memorySink.GetString(n);
        memoryBytes->assign(block, (size_t)n);
        delete[] block;
    };
    std::string longBytes, shortBytes;
    // The order of these two calls matters: the long stream has to fill the window before the
    // short one takes it over.
    write(dir + "\\long-first.bin", 1000, 'L', &longBytes);
    write(dir + "\\short-after.bin", 3, 's', &shortBytes);
    CHECK(longBytes.size() > 3 * 262144);
    CHECK(morvatest::ReadFile(dir + "\\long-first.bin") == longBytes);
    std::string written = morvatest::ReadFile(dir + "\\short-after.bin");
    CHECK(written.size() == shortBytes.size());
    CHECK(written == shortBytes);
    // The short stream has no 0x4C of its own: its section length is 3009 (00 00 0B C1), its
    // counts are 83 E8 and its piece numbers 0 to 2. An 'L' could only be left over from the first
    // sink.
    CHECK(written.find('L') == std::string::npos);
}

TEST_CASE("files committed as they are written: the same bytes; a write or a commit that fails fails the sink")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_stream_files");
    REQUIRE(qzMediaFileSink::StartCommitter());
    // Enough for several commits asked while the stream is written, and sections patched in
    // behind windows already gone to the file. Nothing can be committed on the null device, where
    // every write works: the sink fails at its flush, the writer never; nothing can be written on
    // the full one: the writer fails at once, with one box.
    struct Case {
        const char* what;
        std::string path;
        Bool committed;
        long window;
        // What the sink reports after the flush. It is kept apart from the boxes because a failed
        // commit makes the sink bad while the writer stays ok and shows nothing.
        bool bad;
        std::vector<std::string> boxes;
    } cases[] = {
        {"a file, not committed", dir + "\\plain.bin", FALSE, 0, false, {}},
        {"a file, committed", dir + "\\committed.bin", TRUE, 0, false, {}},
        {"a file, committed, small windows", dir + "\\small.bin", TRUE, 4096, false, {}},
        {"the null device, not committed", "Z:\\dev\\null", FALSE, 0, false, {}},
        {"the null device, committed", "Z:\\dev\\null", TRUE, 0, true, {}},
        {"the full device, committed", morvatest::FullDevice(), TRUE, 0, true, {qzMEDIA_STREAM_ERROR_TEXT}},
    };
    std::string expected;
    for (const Case& c : cases) {
        CAPTURE(c.what);
        FILE* out = fopen(c.path.c_str(), "wb");
        REQUIRE(out);
        qzMediaMemorySink memorySink;
        int bad = -1;
        Bool written = FALSE;
        std::vector<SeenBox> boxes = Boxes([&] {
            qzMediaFileSink fileSink(out, c.window, c.committed);
            qzMediaWriter f(&fileSink), m(&memorySink);
            long outer = f.BeginSection();
            m.BeginSection();
            for (int i = 0; i < 300000; i++) {
                // Every thousandth line opens a section, and -1 marks the lines that have none.
                // The 20000 bytes written before it closes push its length out of a 4096-byte
                // window.
                long inner = i % 1000 == 0 ? f.BeginSection() : -1;
                if (inner >= 0)
                    m.BeginSection();
                std::string line = "line " + std::to_string(i);
                f.WriteBytes((int)line.size(), line.data()).WriteCompact(i).WriteFixed(-i);
                m.WriteBytes((int)line.size(), line.data()).WriteCompact(i).WriteFixed(-i);
                if (inner >= 0) {
                    // Closed some windows on.
                    f.WriteBytes(20000, std::string(20000, 'w').data());
                    m.WriteBytes(20000, std::string(20000, 'w').data());
                    f.EndSection(inner);
                    m.EndSection(inner);
                }
            }
            f.EndSection(outer);
            m.EndSection(outer);
            // The flush has to come before Bad is asked: on the null device every write succeeds,
            // and the failed commit shows only here.
            fileSink.Flush();
            written = f.IsOk();
            bad = fileSink.Bad();
        });
        fclose(out);
        CHECK((bad != 0) == c.bad);
        // The writer is ok exactly in the rows that expect no box, including the null device with
        // commits, where the sink itself has failed.
        CHECK(written == c.boxes.empty());
        std::vector<std::string> texts;
        for (const SeenBox& box : boxes)
            texts.push_back(box.text);
        CHECK(texts == c.boxes);
        int n = 0;
        char* block = memorySink.GetString(n);
        expected.assign(block, (size_t)n);
        delete[] block;
        REQUIRE(expected.size() > 12 * 262144);
        // The device rows have no contents to read back, so only paths without "dev" are compared
        // with the memory sink's bytes.
        if (c.path.find("dev") == std::string::npos)
            CHECK(morvatest::ReadFile(c.path) == expected);
    }
}

TEST_CASE("files: written and read back; a file cut inside a value fails instead of reading zeros")
{
    MediaRun run;
    std::string path = morvatest::ScratchDir("media_stream_files") + "\\values.bin";
    FILE* out = fopen(path.c_str(), "wb");
    REQUIRE(out);
    {
        qzMediaFileSink sink(out);
        qzMediaWriter w(&sink);
        long section = w.BeginSection();
        w.WriteString("text").WriteCompact(-300).WriteDouble(-0.25);
        w.EndSection(section);
        w.WriteFixed(77);
        CHECK(w.IsOk());
    }
    fclose(out);

    FILE* in = fopen(path.c_str(), "rb");
    REQUIRE(in);
    {
        qzMediaFileSource source(in);
        qzMediaReader r(&source);
        // Section length 4, "text" 6, -300 in the five-byte form, the double 8 and the last fixed
        // integer 4 make 27. With no limit pushed, Remaining runs to the end of the file.
        CHECK(r.Remaining() == 4 + 6 + 5 + 8 + 4);
        int length = 0, number = 0, fixed = 0;
        double d = 0;
        char text[8];
        r.ReadFixed(length);
        r.PushLimit(length);
        r.ReadString(text, sizeof text).ReadCompact(number).ReadDouble(d);
        r.PopLimit();
        r.ReadFixed(fixed);
        CHECK(length == 19);
        CHECK(std::string(text) == "text");
        CHECK(number == -300);
        CHECK(d == -0.25);
        CHECK(fixed == 77);
        CHECK(r.IsOk());
    }
    fclose(in);

    // Cut two bytes into the last fixed integer.
    std::string whole = morvatest::ReadFile(path);
    REQUIRE(whole.size() == 27);
    REQUIRE(morvatest::WriteFile(path, whole.substr(0, 25)));
    in = fopen(path.c_str(), "rb");
    REQUIRE(in);
    int fixed = 5;
    qzMediaFileSource source(in);
    qzMediaReader r(&source);
    std::vector<SeenBox> boxes = Boxes([&] {
        // The last integer starts at 23 and the file now ends at 25, so the read finds two of its
        // four bytes.
        r.SkipBytes(23);
        r.ReadFixed(fixed);
    });
    fclose(in);
    // The result is zero, not a number made of the two bytes that were found. As zero could also
    // be a stored value, IsOk has to be asked to tell them apart.
    CHECK(fixed == 0);
    CHECK_FALSE(r.IsOk());
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].caption == "Error");
    // Running out of file gives the stream error text. The overread text belongs to reads that
    // start beyond a pushed limit.
    CHECK(boxes[0].text == qzMEDIA_STREAM_ERROR_TEXT);
}

// Damaged streams: lengths and counts that do not fit, files cut inside a value, bad style indices,
// and a seeded run of a few thousand damaged streams. Each fails once, cleanly, without reserving
// memory for what a damaged length claims.
#include "allocation_watch.h"
#include "media_fixture.h"
#include "media_sample.h"

#include "textwidgets/media/qzMediaStyle.h"
#include "windows/qzCommonDialogs.h"

#include <cstdlib>
#include <new>
#include <random>

using namespace mediatest;

// ---- The largest block asked for while a test watches (every allocation of the program goes
// through here; only the watching changes anything). ----
using allocationwatch::largest;
using allocationwatch::Watch;
using allocationwatch::watching;

namespace {

// Notes the size asked for before trying to get it, so a huge request counts even when it fails.
// May answer null, which the nothrow forms pass on.
void* Allocate(size_t n)
{
    if (watching && n > largest)
        largest = n;
    // malloc(0) may answer null, but operator new must answer a real pointer for a size of 0 too.
    return malloc(n ? n : 1);
}

// The plain forms of operator new may not answer null, so running out of memory ends the program
// here instead of throwing.
void* AllocateOrEnd(size_t n)
{
    void* p = Allocate(n);
    if (!p)
        abort();
    return p;
}

}  // namespace

// These replace the operators for the whole program. Allocation goes through malloc in each form
// and release through free, so the forms must be replaced together to keep pairs matched.
void* operator new(size_t n) { return AllocateOrEnd(n); }
void* operator new[](size_t n) { return AllocateOrEnd(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }

namespace {

enum Operation { NewBytes, Bytes, Fixed, Compact, Double, Section, Skip, Styles };

// Runs one operation over the bytes; answers whether the reader failed.
bool Run(qzMediaReader& reader, Operation op, long limit)
{
    // A negative limit in the table means that none is pushed.
    if (limit >= 0)
        reader.PushLimit(limit);
    // Starting from 7 shows that a failed read sets its output to 0 and does not just leave it
    // alone.
    int length = 7, value = 7;
    double d = 7;
    char buffer[16];
    switch (op) {
    case NewBytes: {
        // A failed read answers no block and a length of 0, so a caller that goes by the length
        // touches nothing.
        char* block = reader.ReadNewBytes(&length);
        CHECK(block == nullptr);
        CHECK(length == 0);
        delete[] block;
        break;
    }
    case Bytes:
        // The length goes in as the room in the buffer and comes out as the number of bytes read.
        length = (int)sizeof buffer;
        reader.ReadBytes(length, buffer);
        CHECK(length == 0);
        break;
    case Fixed:
        reader.ReadFixed(value);
        CHECK(value == 0);
        break;
    case Compact:
        reader.ReadCompact(value);
        CHECK(value == 0);
        break;
    case Double:
        reader.ReadDouble(d);
        CHECK(d == 0.0);
        break;
    case Section:
        // The reads go on after a bad length without asking whether the reader is still good, as
        // real callers do. The later calls must stay quiet, since the test allows one box in all.
        reader.ReadFixed(length);
        reader.PushLimit(length);
        reader.ReadCompact(value);
        reader.PopLimit();
        break;
    case Skip:
        reader.ReadFixed(length);
        reader.SkipBytes(length);
        break;
    case Styles: {
        qzStyleList list;
        // A style record is read inside a stream pass, and the pass is closed again even though
        // the read failed.
        qzStyleList::BeginStreamPass();
        CHECK(qzStyleList::ReadRecord(reader, &list) == nullptr);
        qzStyleList::EndStreamPass();
        break;
    }
    }
    return !reader.IsOk();
}

}  // namespace

TEST_CASE("damaged values fail the stream with one box and reserve nothing for what they claim")
{
    MediaRun run;
    // The cases that push a limit expect this text, as their value runs past that limit. Those
    // without one run past the stream itself or hold a bad value, and expect the general error or
    // the style index message.
    const char* overread = qzMEDIA_OVERREAD_TEXT;
    const char* error = qzMEDIA_STREAM_ERROR_TEXT;
    struct Case {
        const char* what;
        const char* bytes;
        Operation op;
        long limit;
        const char* text;
    } cases[] = {
        {"a negative length", "C1 FF 61", NewBytes, -1, error},
        {"a huge length", "C0 7F FF FF FF 61 62", NewBytes, -1, error},
        {"a length past the end", "05 61 62", NewBytes, -1, error},
        {"a length past the innermost limit", "05 61 62 63 64 65 66", NewBytes, 3, overread},
        {"a negative length into a buffer", "C1 F0 61", Bytes, -1, error},
        {"a buffer's string past the limit", "05 61 62 63 64 65", Bytes, 2, overread},
        {"a fixed integer cut short", "00 00", Fixed, -1, error},
        {"a five-byte compact number cut short", "C0 00 00", Compact, -1, error},
        {"a two-byte compact number cut short", "81", Compact, -1, error},
        {"a double cut short", "3F F0 00", Double, -1, error},
        {"nothing at all", "", Compact, -1, error},
        {"a negative section length", "FF FF FF F0 01 02", Section, -1, error},
        {"a section longer than the stream", "00 00 10 00 01", Section, -1, error},
        {"a section longer than the one around it", "00 00 00 08 01 02 03 04 05 06", Section, 6, overread},
        {"a negative skip", "FF FF FF FE 01", Skip, -1, error},
        {"a skip past the end", "00 00 00 09 01", Skip, -1, error},
        {"a style count past the end", "01 C0 00 FF FF FF", Styles, -1, error},
        {"a negative style count", "01 C1 FE 00 00 00 00 00", Styles, -1, error},
        {"a style count past the limit", "01 03 00 01 00 00 00 00 00 00 00 00 00 00", Styles, 8, overread},
        {"a base index ahead of its style", "01 02 01 01 00 00 00 00", Styles, -1, "Bad style index."},
        {"a negative base index", "01 02 C1 FF 01 00 00 00 00", Styles, -1, "Bad style index."},
        {"a shift index ahead of its style", "01 02 00 01 00 01 05 00 00", Styles, -1, "Bad style index."},
        {"a delta cut short", "01 02 00 01 00 00 46 00", Styles, -1, error},
        {"a delta whose size multiplier is no number",
         "01 02 00 01 00 00 46 01 00 7F F8 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 "
         "3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         Styles, -1, error},
        {"a delta whose colour multiplier is no number",
         "01 02 00 01 00 00 46 01 00 3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 FF F8 00 00 00 00 00 01 "
         "3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         Styles, -1, error},
    };
    for (const Case& c : cases) {
        std::string what = c.what;
        CAPTURE(what);
        StringReader in(FromHex(c.bytes));
        bool failed = false;
        // The watch starts inside the lambda, after the hex has been decoded, so the test's own
        // preparation is not counted. The bound is far below what a damaged length can claim: C0
        // 7F FF FF FF stands for 2147483647 bytes, and a reader that reserved them first would be
        // caught here.
        std::vector<SeenBox> boxes = Boxes([&] {
            Watch watch;
            failed = Run(in.reader, c.op, c.limit);
            CHECK(largest < 4096);
        });
        CHECK(failed);
        REQUIRE(boxes.size() == 1);
        CHECK(boxes[0].caption == "Error");
        CHECK(boxes[0].text == c.text);
    }
}

namespace {

int messages = 0;
// Stands in for the message box during the long run: it counts the message and answers as if OK
// had been pressed, so nothing waits for a click.
int CountMessage(const char*, const char*, long)
{
    messages++;
    return qzOK;
}

// The sample stream (media_sample.h) with the list written twice.
std::string Sample(qzStyleList& list)
{
    // Both copies of the list have to be written within one pass, which WriteSample leaves to its
    // caller.
    qzStyleList::BeginStreamPass();
    std::string bytes = Written([&](qzMediaWriter& w) { WriteSample(w, list); });
    qzStyleList::EndStreamPass();
    return bytes;
}

// Reads the sample's shape from whatever bytes it is given.
void ReadSample(qzMediaReader& r)
{
    qzStyleList first, second;
    qzStyleList::BeginStreamPass();
    // The qualification is needed, because the function of the same name here hides the shared
    // one.
    mediatest::ReadSample(r, first, second);
    // A list read in the pass styles snips read after it.
    for (int i = -1; i < first.ReadCount() + 1; i++)
        CHECK(first.Holds(first.ReadStyleAt(i)));
    // The pass ends after the lookups above, which belong to it. They go from -1 to one past the
    // last index read, so that bad indices too must give a style the list holds.
    qzStyleList::EndStreamPass();
}

}  // namespace

TEST_CASE("a seeded run of damaged streams: each fails at most once, cleanly")
{
    MediaRun run;
    qzStyleList list;
    // The list gets a face name, a colour change, named styles and a join style, so that damage
    // can fall on different kinds of style record.
    qzStyleAdjustment face;
    face.SetFaceName("Arial");
    face.foregroundAddition.Set(40, 50, 60);
    qzStyle* heading = list.AddNamed("Heading", list.StyleFor(list.RootStyle(), face));
    list.JoinStyleFor(list.StyleFor(heading, qzStyleAdjustment(qzStyleAdjustment::DeltaGrow, 3)), heading);
    list.AddNamed("Standard", list.RootStyle());
    std::string sample = Sample(list);
    {
        // The undamaged sample has to read without an error first, or the failures counted below
        // would say nothing about the damage.
        StringReader in(sample);
        ReadSample(in.reader);
        CHECK(in.reader.IsOk());
    }

    qzMediaMessageHook = CountMessage;
    // A fixed seed makes every run damage the sample in the same way, so a failing round can be
    // repeated.
    std::mt19937 random(20240611);
    int failed = 0;
    size_t largestSeen = 0;
    for (int round = 0; round < 3000; round++) {
        std::string bytes = Damaged(sample, random);
        if (bytes.empty())
            bytes = "\x01";
        // Counted afresh for each round, since the check below is about one stream.
        messages = 0;
        StringReader in(bytes);
        {
            // The watch ends with this block, so largest is taken inside it and the checks and the
            // damaging of the sample are not measured.
            Watch watch;
            ReadSample(in.reader);
            if (largest > largestSeen)
                largestSeen = largest;
        }
        // Damage may leave a stream that still reads, and then there must be no message. A failed
        // one must have given exactly one, however many reads followed the failure.
        CHECK(messages == (in.reader.IsOk() ? 0 : 1));
        failed += !in.reader.IsOk();
    }
    // Unhooked before the test ends, so that later tests see message boxes again.
    qzMediaMessageHook = nullptr;
    MESSAGE("damaged streams that failed: " << failed << " of 3000; largest block " << largestSeen << " bytes");
    // Guards the test itself: if fewer than about a third of the streams failed, the damage would
    // hardly be reaching the error paths.
    CHECK(failed > 1000);
    CHECK(largestSeen < 64 * 1024);
}

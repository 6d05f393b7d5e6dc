// Snips and their stream data: characters appended one at a time to a text snip against a string
// (the allocation doubles), a long snip split into one-character pieces from the front (twice the
// characters cost about twice the time: the snip shrinks only after a third of its room is left),
// text snips measured again with their extent cached against measuring each, and the snip records
// of 20,000 text snips written and read back against 10,000.
#include "bench/bench.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "textwidgets/media/qzMediaBuffer.h"
#include "textwidgets/media/qzMediaFile.h"
#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"
#include "windows/qzApp.h"

#include <string>
#include <vector>

namespace {

// Sets up the application and the media library, then runs four comparisons: appending, splitting,
// measuring extents, and writing and reading records. The first two work on single snips; the
// others use Snips, a linked chain of short text snips. WriteRecords turns such a chain into
// bytes, and ReadRecords takes those bytes apart again. The blocks in main end the lives of the
// chains before the library is cleaned up.
struct BenchApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

long long AppendToSnip(int characters)
{
    qzTextSnip snip(0);
    // Inserting at snip.count puts each character at the end, as the string version does with
    // size().
    for (int i = 0; i < characters; i++)
        snip.InsertText("x", 1, snip.count);
    return snip.count;
}

long long AppendToString(int characters)
{
    std::string s;
    for (int i = 0; i < characters; i++)
        s.insert(s.size(), "x", 1);
    return (long long)s.size();
}

long long SplitFromFront(int characters)
{
    std::string text(characters, 'x');
    qzTextSnip* rest = new qzTextSnip(0);
    rest->InsertText(text.data(), characters, 0);
    long long pieces = 0;
    // Each split takes one character off the front and goes on with the remainder, so n characters
    // give n - 1 pieces: three characters split into 1 and 2, then 1 and 1, and the loop stops at
    // two. The last snip is deleted after the loop.
    while (rest->count > 1) {
        qzSnip *first = nullptr, *second = nullptr;
        rest->Split(1, &first, &second);
        delete first;
        // The old pointer is replaced without a delete; after a split only the two results are
        // used.
        rest = (qzTextSnip*)second;
        pieces++;
    }
    delete rest;
    return pieces;
}

// Owns its snips through the vector; the next and previous pointers only join them into the chain
// that WriteRecords passes on by its first snip.
struct Snips {
    std::vector<qzTextSnip*> all;
    explicit Snips(int n)
    {
        for (int i = 0; i < n; i++) {
            qzTextSnip* s = new qzTextSnip(0);
            std::string word = "word " + std::to_string(i);
            s->InsertText(word.data(), (int)word.size(), 0);
            s->AssignNewId();
            if (!all.empty()) {
                all.back()->next = s;
                s->previous = all.back();
            }
            all.push_back(s);
        }
    }
    ~Snips()
    {
        for (qzTextSnip* s : all)
            delete s;
    }
    // With dirty set, each snip's size is invalidated first, so GetExtent has to measure the text;
    // otherwise it can answer from the extent it kept. Only the width is asked for, and the sum
    // gives the loop a result.
    float Measure(qzDC* dc, bool dirty)
    {
        float sum = 0;
        for (qzTextSnip* s : all) {
            if (dirty)
                s->InvalidateSize();
            float w = 0;
            s->GetExtent(dc, 0, 0, &w, nullptr, nullptr, nullptr, nullptr, nullptr);
            sum += w;
        }
        return sum;
    }
};

std::string WriteRecords(Snips& snips)
{
    qzMediaMemorySink sink;
    qzMediaWriter w(&sink);
    WriteStreamHeader(w);
    qzMediaBuffer::WriteSnipsToStream(w, qzDefaultStyleList, snips.all.front(), nullptr, nullptr, nullptr);
    EndStreamWrite();
    int length = 0;
    char* block = sink.GetString(length);
    // Built with an explicit length because the stream is binary and may hold zero bytes. The
    // block belongs to the caller, hence the delete[].
    std::string bytes(block, (size_t)length);
    delete[] block;
    return bytes;
}

// The snip records after the header, read back the way the body reader takes them.
long long ReadRecords(const std::string& bytes)
{
    qzMediaMemorySource source(bytes.data(), (long)bytes.size());
    qzMediaReader r(&source);
    ReadStreamHeader(r);
    qzStyleList list;
    qzStyleList::ReadRecord(r, &list);
    int headers = 0, count = 0;
    // The fields must be taken in the order and form in which they were written: this count is
    // fixed-size, while the snip count further down is compact.
    r.ReadFixed(headers);
    for (int i = 0; i < headers; i++) {
        short index = 0;
        int length = 0;
        r.ReadCompact(index).ReadFixed(length);
        // The content of a class header is not needed here, but it must be passed over by its
        // length to reach the next one.
        r.SkipBytes(length);
    }
    r.ReadCompact(count);
    long long read = 0;
    // IsOk stops the loop once the stream fails, rather than trusting the count read from it.
    for (int i = 0; i < count && r.IsOk(); i++) {
        short index = 0;
        int style = 0;
        r.ReadCompact(index).ReadCompact(style);
        qzSnip* snip = qzGetSnipClassList()->FindByStreamIndex(index)->Read(r);
        // The data list is dropped at once, but it has to be read to bring the reader to the next
        // snip.
        delete qzMediaBuffer::ReadSnipDataList(r);
        read += snip ? snip->count : 0;
        delete snip;
    }
    EndStreamRead();
    return read;
}

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    qzInitializeMediaLibrary();

    double snip = morvabench::Seconds([] { morvabench::Keep(AppendToSnip(200000)); });
    double string = morvabench::Seconds([] { morvabench::Keep(AppendToString(200000)); });
    morvabench::Ratio("append 200,000 characters one at a time: text snip / string", snip, string);

    // Twice the characters should give a ratio near 2; a split that copied the whole remainder
    // every time would come closer to 4.
    double splitSmall = morvabench::Seconds([] { morvabench::Keep(SplitFromFront(50000)); }, 5);
    double splitLarge = morvabench::Seconds([] { morvabench::Keep(SplitFromFront(100000)); }, 5);
    morvabench::Ratio("split 100,000 characters into pieces from the front / 50,000", splitLarge, splitSmall);

    {
        qzBitmap bitmap(200, 100);
        qzMemoryDC dc;
        dc.SelectObject(&bitmap);
        Snips snips(2000);
        // An untimed pass that fills every snip's extent, so the cached timing below does not
        // include a first measurement.
        snips.Measure(&dc, true);
        double cached = morvabench::Seconds([&] { morvabench::Keep((long long)snips.Measure(&dc, false)); });
        double measured = morvabench::Seconds([&] { morvabench::Keep((long long)snips.Measure(&dc, true)); });
        morvabench::Ratio("extent of 2,000 text snips: cached / measured", cached, measured);
        dc.SelectObject(nullptr);
    }

    {
        Snips small(50000), large(100000);
        double writeSmall = morvabench::Seconds([&] { morvabench::Keep((long long)WriteRecords(small).size()); });
        double writeLarge = morvabench::Seconds([&] { morvabench::Keep((long long)WriteRecords(large).size()); });
        morvabench::Ratio("write the records of 100,000 text snips / of 50,000", writeLarge, writeSmall);
        // The bytes are made ahead of the read timings, so these hold no writing.
        std::string smallBytes = WriteRecords(small), largeBytes = WriteRecords(large);
        double readSmall = morvabench::Seconds([&] { morvabench::Keep(ReadRecords(smallBytes)); }, 5);
        double readLarge = morvabench::Seconds([&] { morvabench::Keep(ReadRecords(largeBytes)); }, 5);
        morvabench::Ratio("read the records of 100,000 text snips / of 50,000", readLarge, readSmall);
    }

    // Undone in the reverse order of the set-up: the library first, then the application.
    qzCleanUpMediaLibrary();
    qzEntryCleanUp();
    return 0;
}

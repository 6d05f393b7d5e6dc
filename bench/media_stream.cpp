// The media editor's byte stream: writing and reading 200,000 mixed values through the memory
// sink and source, against appending and copying the same bytes; and reading a style-list record of
// 400 and of 800 styles (each style is found or made among those before it, so twice the styles
// cost up to four times the time).
#include "bench/bench.h"

#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "windows/qzApp.h"

#include <cstring>
#include <string>

namespace {

struct BenchApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

const int VALUES = 200000;

std::string WriteValues()
{
    qzMediaMemorySink sink;
    qzMediaWriter w(&sink);
    for (int i = 0; i < VALUES; i++) {
        switch (i % 4) {
        case 0: w.WriteCompact(i); break;
        case 1: w.WriteFixed(i); break;
        case 2: w.WriteDouble(i * 0.5); break;
        default: w.WriteString("text"); break;
        }
    }
    int length = 0;
    char* block = sink.GetString(length);
    std::string bytes(block, (size_t)length);
    delete[] block;
    return bytes;
}

long long ReadValues(const std::string& bytes)
{
    qzMediaMemorySource source(bytes.data(), (long)bytes.size());
    qzMediaReader r(&source);
    long long sum = 0;
    char text[8];
    for (int i = 0; i < VALUES; i++) {
        int n = 0;
        double d = 0;
        switch (i % 4) {
        case 0: r.ReadCompact(n); break;
        case 1: r.ReadFixed(n); break;
        case 2: r.ReadDouble(d); break;
        default: r.ReadString(text, sizeof text); break;
        }
        sum += n + (long long)d;
    }
    return sum;
}

// The size of the i-th value as WriteValues puts it out.
size_t ValueSize(int i)
{
    switch (i % 4) {
    case 0: return i < 128 ? 1 : (i < 8192 ? 2 : 5);
    case 1: return 4;
    case 2: return 8;
    default: return 6;
    }
}

// The same bytes appended to a string in pieces of the same sizes.
long long AppendValues(const std::string& bytes)
{
    std::string out;
    size_t at = 0;
    for (int i = 0; i < VALUES && at < bytes.size(); i++) {
        size_t n = ValueSize(i);
        out.append(bytes.data() + at, n);
        at += n;
    }
    return (long long)out.size();
}

// The same bytes copied out in pieces of the same sizes.
long long CopyValues(const std::string& bytes)
{
    size_t at = 0;
    long long sum = 0;
    char piece[8];
    for (int i = 0; i < VALUES && at < bytes.size(); i++) {
        size_t n = ValueSize(i);
        memcpy(piece, bytes.data() + at, n);
        at += n;
        sum += piece[n - 1];
    }
    return sum;
}

std::string StyleRecord(int styles)
{
    qzStyleList list;
    qzStyle* base = list.RootStyle();
    for (int i = 1; list.Count() < styles; i++) {
        qzStyleAdjustment d(qzStyleAdjustment::DeltaGrow, i % 7);
        d.foregroundAddition.Set((short)(i % 256), 0, 0);
        qzStyle* s = list.StyleFor(i % 3 ? base : list.RootStyle(), d);
        if (i % 5 == 0)
            base = list.AddNamed(("Style " + std::to_string(i)).c_str(), s);
    }
    qzStyleList::BeginStreamPass();
    qzMediaMemorySink sink;
    qzMediaWriter w(&sink);
    list.WriteRecord(w);
    qzStyleList::EndStreamPass();
    int length = 0;
    char* block = sink.GetString(length);
    std::string bytes(block, (size_t)length);
    delete[] block;
    return bytes;
}

void ReadRecord(const std::string& bytes)
{
    qzStyleList list;
    qzMediaMemorySource source(bytes.data(), (long)bytes.size());
    qzMediaReader r(&source);
    qzStyleList::BeginStreamPass();
    qzStyleList::ReadRecord(r, &list);
    qzStyleList::EndStreamPass();
    morvabench::Keep(list.Count());
}

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    qzInitializeMediaLibrary();

    std::string bytes = WriteValues();
    double write = morvabench::Seconds([] { morvabench::Keep((long long)WriteValues().size()); });
    double read = morvabench::Seconds([&] { morvabench::Keep(ReadValues(bytes)); });
    double append = morvabench::Seconds([&] { morvabench::Keep(AppendValues(bytes)); });
    double copy = morvabench::Seconds([&] { morvabench::Keep(CopyValues(bytes)); });
    morvabench::Ratio("write 200,000 values / append their bytes to a string", write, append);
    morvabench::Ratio("read 200,000 values / copy their bytes out", read, copy);

    std::string small = StyleRecord(400), large = StyleRecord(800);
    double readSmall = morvabench::Seconds([&] { ReadRecord(small); }, 5);
    double readLarge = morvabench::Seconds([&] { ReadRecord(large); }, 5);
    morvabench::Ratio("read a record of 800 styles / of 400", readLarge, readSmall);

    qzCleanUpMediaLibrary();
    qzEntryCleanUp();
    return 0;
}

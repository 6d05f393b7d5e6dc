// Reading a generated 10 MB placeable metafile with the shapes library's metafile reader, and
// converting it into a drawn picture, against plain reading of the same bytes. The file repeats
// a block of pens and brushes (sixteen colours) created, selected and deleted, rectangles,
// ellipses, a 20-point polyline, text and a move and line.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include <cstdio>
#include <string>
#include <vector>

#include "shapes/DrawnObject.h"
#include "shapes/MetaFileReader.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Puts out the low 16 bits with the low byte first, as metafiles store words: 0x0325 becomes the
// bytes 25 03.
void Word(Bytes& out, unsigned value)
{
    out.push_back((unsigned char)(value & 0xFF));
    out.push_back((unsigned char)((value >> 8) & 0xFF));
}

void DWord(Bytes& out, unsigned long value)
{
    Word(out, unsigned(value & 0xFFFF));
    Word(out, unsigned(value >> 16));
}

void Record(Bytes& out, unsigned function, const std::vector<int>& words)
{
    // The length counts 16-bit words and includes the record's own head, two words for the length
    // and one for the function. The polyline below, with a point count and 40 coordinates,
    // therefore gets 3 + 41 = 44.
    DWord(out, 3 + words.size());
    Word(out, function);
    for (int w : words)
        Word(out, unsigned(w) & 0xFFFF);
}

// Builds the body first because the header holds its length. Only whole blocks are added, so the
// body can pass the target by less than one block: a block is 108 words (216 bytes), and 10 MB
// takes 48,546 of them, or 582,552 records without the end record.
Bytes Generate(size_t target, int* records)
{
    Bytes body;
    *records = 0;
    for (int n = 0; body.size() < target; ++n) {
        const int colour = (n % 16) * 15;
        Record(body, 0x02FA, {0, 1, 0, colour, 0});                        // pen
        Record(body, 0x012D, {0});                                         // select it
        Record(body, 0x02FC, {0, colour << 8, 0x40, 0});                   // brush
        Record(body, 0x012D, {1});
        Record(body, 0x041B, {n % 300 + 20, n % 400 + 30, n % 300, n % 400});  // rectangle
        Record(body, 0x0418, {n % 200 + 10, n % 100 + 10, n % 200, n % 100});  // ellipse
        std::vector<int> points{20};
        for (int i = 0; i < 20; ++i) {
            points.push_back((n + i * 7) % 500);
            points.push_back((n * 3 + i * 11) % 500);
        }
        Record(body, 0x0325, points);                                      // polyline
        // Two characters share a word, the first in the low byte, so five letters take three words
        // and the last is padded with a zero byte.
        Record(body, 0x0521, {5, 'M' | 'o' << 8, 'r' | 'v' << 8, 'a', n % 90, n % 70});  // text
        Record(body, 0x0214, {n % 50, n % 60});
        Record(body, 0x0213, {n % 70, n % 80});
        // Freeing slots 0 and 1 lets the next block's pen and brush take the same indices its
        // select records name, so the two objects declared in the header suffice at any length.
        Record(body, 0x01F0, {0});                                         // delete both
        Record(body, 0x01F0, {1});
        *records += 12;
    }
    Bytes file;
    DWord(file, 0x9AC6CDD7UL);
    Word(file, 0);
    for (int v : {0, 0, 500, 500, 1440})
        Word(file, unsigned(v));
    DWord(file, 0);
    // The checksum is the XOR of the ten words before it, so it must be taken while the file holds
    // just those 20 bytes. The two 500s cancel out and the result is 0x52B1.
    unsigned sum = 0;
    for (size_t i = 0; i < file.size(); i += 2)
        sum ^= unsigned(file[i]) | unsigned(file[i + 1]) << 8;
    Word(file, sum);
    for (int v : {1, 9, 0x300})
        Word(file, unsigned(v));
    // The size in words of the nine-word header, the body and the three-word end record; the
    // placeable header is not counted.
    DWord(file, 9 + body.size() / 2 + 3);
    Word(file, 2);
    DWord(file, 45);
    Word(file, 0);
    file.insert(file.end(), body.begin(), body.end());
    DWord(file, 3);
    Word(file, 0);
    return file;
}

double MB(size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

}  // namespace

int main()
{
    shapebench::Running running;
    const char* path = "bench_metafile_read.wmf";
    int records = 0;
    const Bytes file = Generate(10 * 1024 * 1024, &records);
    FILE* out = std::fopen(path, "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    std::printf("placeable metafile: %d records, %.1f MB\n", records, MB(file.size()));

    const double plain = morvabench::Seconds([&] {
        FILE* in = std::fopen(path, "rb");
        std::vector<unsigned char> bytes(file.size());
        morvabench::Keep((long long)std::fread(bytes.data(), 1, bytes.size(), in));
        std::fclose(in);
    });
    int kept = 0;
    const double read = morvabench::Seconds([&] {
        MetaFileReader reader(path);
        kept = reader.GetRecords().Number();
    });
    int ops = 0;
    const double convert = morvabench::Seconds(
        [&] {
            DrawnMetaFile picture;
            // Passed by address, so they are set afresh for each run.
            float width = 200, height = 0;
            picture.LoadFromMetaFile(path, &width, &height);
            ops = picture.GetOps().Number();
        },
        5);
    std::remove(path);
    std::printf("records kept %d, operations converted %d\n", kept, ops);
    std::printf("plain read %.1f MB/s, reader %.1f MB/s, reader and conversion %.1f MB/s\n", MB(file.size()) / plain,
                MB(file.size()) / read, MB(file.size()) / convert);
    std::printf("ratio reader / plain read: %.1f; reader and conversion / plain read: %.1f\n", read / plain,
                convert / plain);
    return 0;
}

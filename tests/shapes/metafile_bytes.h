// Metafiles made by the tests: crafted record by record (for the cases the platform's recorder
// never writes), or recorded by the platform's own metafile context; both with or without the
// 22-byte placeable header in front.
#ifndef MORVA_TESTS_SHAPES_METAFILE_BYTES_H
#define MORVA_TESTS_SHAPES_METAFILE_BYTES_H

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace shapetest {

using Bytes = std::vector<unsigned char>;

inline void PutWord(Bytes& out, unsigned value)
{
    out.push_back((unsigned char)(value & 0xFF));
    out.push_back((unsigned char)((value >> 8) & 0xFF));
}

inline void PutDWord(Bytes& out, unsigned long value)
{
    PutWord(out, unsigned(value & 0xFFFF));
    PutWord(out, unsigned((value >> 16) & 0xFFFF));
}

// The placeable header with the box and its checksum.
inline Bytes PlaceableHeader(int left, int top, int right, int bottom, unsigned unitsPerInch = 1440)
{
    Bytes header;
    PutDWord(header, 0x9AC6CDD7UL);
    PutWord(header, 0);
    PutWord(header, unsigned(left) & 0xFFFF);
    PutWord(header, unsigned(top) & 0xFFFF);
    PutWord(header, unsigned(right) & 0xFFFF);
    PutWord(header, unsigned(bottom) & 0xFFFF);
    PutWord(header, unitsPerInch);
    PutDWord(header, 0);
    unsigned sum = 0;
    for (size_t i = 0; i < header.size(); i += 2)
        sum ^= unsigned(header[i]) | unsigned(header[i + 1]) << 8;
    PutWord(header, sum);
    return header;
}

// Records written one by one; Finish puts the standard header in front and the closing record
// behind.
struct MetaBuilder {
    Bytes records;
    unsigned objects = 0;

    // A record of 16-bit parameters in the order given (the file's order).
    MetaBuilder& Record(unsigned function, std::initializer_list<int> words)
    {
        PutDWord(records, 3 + words.size());
        PutWord(records, function);
        for (int w : words)
            PutWord(records, unsigned(w) & 0xFFFF);
        return *this;
    }
    // A record whose size field says words, followed by the raw parameter bytes given.
    MetaBuilder& Raw(unsigned long words, unsigned function, const Bytes& params)
    {
        PutDWord(records, words);
        PutWord(records, function);
        records.insert(records.end(), params.begin(), params.end());
        return *this;
    }
    MetaBuilder& MoveTo(int x, int y) { return Record(0x0214, {y, x}); }
    MetaBuilder& LineTo(int x, int y) { return Record(0x0213, {y, x}); }
    MetaBuilder& Rectangle(int l, int t, int r, int b) { return Record(0x041B, {b, r, t, l}); }
    MetaBuilder& Ellipse(int l, int t, int r, int b) { return Record(0x0418, {b, r, t, l}); }
    MetaBuilder& Select(int slot) { return Record(0x012D, {slot}); }
    MetaBuilder& Delete(int slot) { return Record(0x01F0, {slot}); }
    // style, width, colour 0x00BBGGRR
    MetaBuilder& Pen(int style, int width, unsigned long colour)
    {
        ++objects;
        return Record(0x02FA, {style, width, 0, int(colour & 0xFFFF), int(colour >> 16)});
    }
    MetaBuilder& Brush(int style, unsigned long colour, int hatch = 0)
    {
        ++objects;
        return Record(0x02FC, {style, int(colour & 0xFFFF), int(colour >> 16), hatch});
    }
    // height, weight, italic, underline, pitch and family; no face name.
    MetaBuilder& Font(int height, int weight, bool italic, bool underline, int pitchAndFamily)
    {
        ++objects;
        return Record(0x02FB, {height, 0, 0, 0, weight, (italic ? 1 : 0) | (underline ? 1 : 0) << 8, 0,
                               0, pitchAndFamily << 8});
    }
    MetaBuilder& Polyline(unsigned function, std::initializer_list<int> xy)
    {
        std::vector<int> words{int(xy.size() / 2)};
        words.insert(words.end(), xy.begin(), xy.end());
        PutDWord(records, 3 + words.size());
        PutWord(records, function);
        for (int w : words)
            PutWord(records, unsigned(w) & 0xFFFF);
        return *this;
    }
    MetaBuilder& TextOut(int x, int y, const std::string& text)
    {
        Bytes params;
        PutWord(params, unsigned(text.size()));
        params.insert(params.end(), text.begin(), text.end());
        if (text.size() & 1)
            params.push_back(0xEE);  // the filler byte
        PutWord(params, unsigned(y) & 0xFFFF);
        PutWord(params, unsigned(x) & 0xFFFF);
        return Raw(3 + params.size() / 2, 0x0521, params);
    }

    // The whole file: standard header, the records, the closing record.
    Bytes Finish(bool closing = true) const
    {
        Bytes out;
        const unsigned long words = 9 + records.size() / 2 + (closing ? 3 : 0);
        PutWord(out, 1);
        PutWord(out, 9);
        PutWord(out, 0x300);
        PutDWord(out, words);
        PutWord(out, objects);
        PutDWord(out, 0);
        PutWord(out, 0);
        out.insert(out.end(), records.begin(), records.end());
        if (closing) {
            PutDWord(out, 3);
            PutWord(out, 0);
        }
        return out;
    }
    Bytes Placeable(int left, int top, int right, int bottom) const
    {
        Bytes out = PlaceableHeader(left, top, right, bottom);
        Bytes body = Finish();
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

inline bool WriteBytes(const std::string& path, const Bytes& bytes)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

// The bytes of a metafile the platform recorded: whatever draw does on a metafile context.
template <class Draw> Bytes RecordPlatformMetaFile(Draw draw)
{
    HDC dc = CreateMetaFileA(nullptr);
    if (!dc)
        return {};
    draw(dc);
    HMETAFILE metafile = CloseMetaFile(dc);
    if (!metafile)
        return {};
    Bytes bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, UINT(bytes.size()), bytes.data());
    DeleteMetaFile(metafile);
    return bytes;
}

}  // namespace shapetest

#endif

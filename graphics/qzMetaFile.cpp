// Metafiles, the metafile device context and placeable metafile files.
#include "graphics/qzMetaFile.h"

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "foundation/qzPathUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzClipboard.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzBrush.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzMetaFile, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMetaFileDC, qzDC)

namespace {

const uint32_t kPlaceableKey = 0x9AC6CDD7u;
const size_t kPlaceableHeaderSize = 22;
const size_t kMetaHeaderSize = 18;
// Metafiles are read whole; anything larger is refused rather than read.
const unsigned long long kMaxMetaFileSize = 256ull * 1024 * 1024;

inline uint16_t Word(const unsigned char* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

inline uint32_t DWord(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

inline void PutWord(std::string& out, int value)
{
    out.push_back((char)(value & 0xFF));
    out.push_back((char)((value >> 8) & 0xFF));
}

inline void PutDWord(std::string& out, uint32_t value)
{
    PutWord(out, (int)(value & 0xFFFF));
    PutWord(out, (int)(value >> 16));
}

// Reads a whole file; FALSE when it cannot be opened or read or is too large.
Bool ReadWholeFile(const char* path, std::string* out)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size;
    Bool good = GetFileSizeEx(file, &size) && (unsigned long long)size.QuadPart <= kMaxMetaFileSize;
    if (good) {
        out->resize((size_t)size.QuadPart);
        DWORD got = 0;
        good = out->empty() ||
               (ReadFile(file, &(*out)[0], (DWORD)out->size(), &got, nullptr) && got == out->size());
    }
    CloseHandle(file);
    return good;
}

// ---- What the platform's player reads of each record ----
// A record carries its parameters as 16-bit words. Besides its own length, the player trusts the
// object-table slots a record names and the counts of points, polygons, bytes, scans and bitmap
// rows it declares; a damaged value makes it read outside the metafile. The checks below refuse
// such records; records of kinds not named here are left to the player.

struct Params {
    const unsigned char* p;
    size_t words;
    uint16_t At(size_t i) const { return Word(p + 2 * i); }
    uint32_t DWordAt(size_t i) const { return DWord(p + 2 * i); }
};

// The fewest parameter words of records with fixed parameters.
struct FixedRecord {
    uint16_t function;
    uint8_t words;
};
const FixedRecord kFixedRecords[] = {
    {0x0102, 1}, {0x0103, 1}, {0x0104, 1}, {0x0105, 1}, {0x0106, 1}, {0x0107, 1}, {0x0108, 1},
    {0x0127, 1}, {0x012E, 1}, {0x0139, 1}, {0x0201, 2}, {0x0209, 2}, {0x020A, 2}, {0x020B, 2},
    {0x020C, 2}, {0x020D, 2}, {0x020E, 2}, {0x020F, 2}, {0x0211, 2}, {0x0213, 2}, {0x0214, 2},
    {0x0220, 2}, {0x0231, 2}, {0x0410, 4}, {0x0412, 4}, {0x0415, 4}, {0x0416, 4}, {0x0418, 4},
    {0x0419, 4}, {0x041B, 4}, {0x041F, 4}, {0x0548, 5}, {0x061C, 6}, {0x061D, 6}, {0x0817, 8},
    {0x081A, 8}, {0x0830, 8}, {0x02FA, 5}, {0x02FC, 4}, {0x0149, 2},
};

// Parameter words needed to hold `count` bytes.
size_t WordsFor(unsigned long long bytes)
{
    return (size_t)((bytes + 1) / 2);
}

// A device-independent bitmap (header, colour table, pixels) starting at parameter word `at`;
// colour-table entries take 2 bytes with palette indices (usage 1), else 4.
bool DIBFits(const Params& r, size_t at, unsigned usage)
{
    if (r.words < at + 2)
        return false;
    const unsigned char* dib = r.p + 2 * at;
    unsigned long long available = 2ull * (r.words - at);
    uint32_t headerSize = DWord(dib);
    unsigned long long width, height, bits, colours, compression = 0, sizeImage = 0;
    unsigned long long entryBytes = usage == 1 ? 2 : 4;
    if (headerSize == 12) {
        if (available < 12)
            return false;
        width = Word(dib + 4);
        height = Word(dib + 6);
        bits = Word(dib + 10);
        colours = bits <= 8 ? 1ull << bits : 0;
        if (usage != 1)
            entryBytes = 3;
    } else {
        if (headerSize < 40 || headerSize > available)
            return false;
        int32_t w = (int32_t)DWord(dib + 4), h = (int32_t)DWord(dib + 8);
        width = w < 0 ? 0 : (unsigned long long)w;
        height = h < 0 ? 0ull - (unsigned long long)(long long)h : (unsigned long long)h;
        bits = Word(dib + 14);
        compression = DWord(dib + 16);
        sizeImage = DWord(dib + 20);
        unsigned long long used = DWord(dib + 32);
        colours = used ? (used > 256 ? 256 : used) : bits <= 8 ? 1ull << bits : 0;
    }
    if (width == 0 || height == 0 || bits == 0 || bits > 32)
        return false;
    unsigned long long masks = (compression == 3 && headerSize == 40) ? 12 : 0;  // bit-field masks
    unsigned long long pixels = (compression == 0 || compression == 3)
                                    ? ((width * bits + 31) / 32) * 4 * height
                                    : sizeImage;
    return (unsigned long long)headerSize + masks + colours * entryBytes + pixels <= available;
}

// An old-style device-dependent bitmap (type, width, height, row bytes, planes and bits per pixel,
// a pointer) at parameter word `at`, followed after `gap` more words by its rows.
bool OldBitmapFits(const Params& r, size_t at, size_t gap = 0)
{
    if (r.words < at + 7 + gap)
        return false;
    unsigned long long width = r.At(at + 1), height = r.At(at + 2), rowBytes = r.At(at + 3);
    unsigned long long planes = r.p[2 * (at + 4)], bits = r.p[2 * (at + 4) + 1];
    unsigned long long padded = ((width * bits + 15) / 16) * 2;
    unsigned long long rows = (rowBytes > padded ? rowBytes : padded) * height * planes;
    return rows <= 2ull * (r.words - at - 7 - gap);
}

bool RecordIsSound(uint16_t function, const Params& r, unsigned objects)
{
    for (const FixedRecord& fixed : kFixedRecords)
        if (fixed.function == function)
            return r.words >= fixed.words;
    // Parameters are stored last first: the object slots are the record's last `named` words.
    auto slots = [&](size_t needed, size_t named) {
        if (r.words < needed)
            return false;
        for (size_t i = needed - named; i < needed; ++i)
            if (r.At(i) >= objects)
                return false;
        return true;
    };
    switch (function) {
    case 0x012D:  // select object
    case 0x01F0:  // delete object
    case 0x0234:  // select palette
    case 0x012C:  // select clip region
    case 0x012A:  // invert region
    case 0x012B:  // paint region
        return slots(1, 1);
    case 0x0228:  // fill region: brush, region
        return slots(2, 2);
    case 0x0429:  // frame region: height, width, brush, region
        return slots(4, 2);
    case 0x0324:  // polygon
    case 0x0325:  // polyline
        return r.words >= 1 && r.words >= 1 + 2ull * r.At(0);
    case 0x0538: {  // poly-polygon: count of polygons, their point counts, the points
        if (r.words < 1 || r.words < 1ull + r.At(0))
            return false;
        unsigned long long points = 0;
        for (size_t i = 0; i < r.At(0); ++i)
            points += r.At(1 + i);
        return r.words >= 1ull + r.At(0) + 2 * points;
    }
    case 0x0521:  // text out: length, text, y, x
        return r.words >= 1 && r.words >= 1 + WordsFor(r.At(0)) + 2;
    case 0x0A32: {  // extended text out: y, x, length, options, [rectangle], text, [spacing]
        if (r.words < 4)
            return false;
        size_t rect = (r.At(3) & (ETO_OPAQUE | ETO_CLIPPED)) ? 4 : 0;
        return r.words >= 4 + rect + WordsFor(r.At(2));
    }
    case 0x00F7:  // create palette: version, count, entries
    case 0x0037:  // set palette entries: start, count, entries
    case 0x0436:  // animate palette: start, count, entries
        return r.words >= 2 && r.words >= 2 + 2ull * r.At(1);
    case 0x0626:  // escape: function, byte count, data
        return r.words >= 2 && r.words >= 2 + WordsFor(r.At(1));
    case 0x02FB: {  // create font: the fixed fields, then a face name that must end in the record
        if (r.words < 9)
            return false;
        size_t end = 2 * r.words < 18 + LF_FACESIZE ? 2 * r.words : 18 + LF_FACESIZE;
        if (end == 18 + LF_FACESIZE)
            return true;
        for (size_t i = 18; i < end; ++i)
            if (r.p[i] == 0)
                return true;
        return false;
    }
    case 0x06FF: {  // create region: 11 words of header, then scans of count + 4 words
        if (r.words < 11)
            return false;
        size_t at = 11;
        for (unsigned scan = 0; scan < r.At(5); ++scan) {
            if (at + 3 > r.words)
                return false;
            at += 4 + (size_t)r.At(at);
            if (at > r.words)
                return false;
        }
        return true;
    }
    case 0x0142:  // DIB pattern brush: style, usage, bitmap
        return r.words >= 2 && DIBFits(r, 2, r.At(1));
    case 0x0F43:  // stretch DIB: operation (2), usage, 8 coordinates, bitmap
        return r.words >= 11 && DIBFits(r, 11, r.At(2));
    case 0x0D33:  // DIB to device: usage, 8 values, bitmap
        return r.words >= 9 && DIBFits(r, 9, r.At(0));
    case 0x0940:  // DIB block transfer: operation (2), 6 coordinates, bitmap when longer
        return r.words >= 8 && (r.words <= 9 || DIBFits(r, 8, 0));
    case 0x0B41:  // DIB stretched transfer: operation (2), 8 coordinates, bitmap when longer
        return r.words >= 10 && (r.words <= 11 || DIBFits(r, 10, 0));
    case 0x0922:  // block transfer with an old bitmap
        return r.words >= 8 && (r.words <= 9 || OldBitmapFits(r, 8));
    case 0x0B23:  // stretched transfer with an old bitmap
        return r.words >= 10 && (r.words <= 11 || OldBitmapFits(r, 10));
    case 0x01F9:  // pattern brush from an old bitmap: the bitmap, 9 reserved words, the rows
        return OldBitmapFits(r, 0, 9);
    default:
        return true;
    }
}

// ---- Sizes the player is allowed ----
// A damaged metafile can ask for a pen or a font far larger than any surface (a pen 32,767 units
// wide, or a small one under a viewport that magnifies it 30,000 times), and the platform's player
// then spends minutes widening one stroke or drawing one letter. Such records play with the size
// brought down, in device units as the record plays, to twice the device's larger side: a pen or
// a letter that large still covers all it could show.

const WORD kCreatePenIndirect = 0x02FA;   // style, width, ...
const WORD kCreateFontIndirect = 0x02FB;  // height, ...

// The device length of `length` logical units along x or y, under the context's mapping now.
double DeviceLength(HDC dc, int length, bool vertical)
{
    POINT p[2] = {{0, 0}, {vertical ? 0 : 1000, vertical ? 1000 : 0}};
    if (!LPtoDP(dc, p, 2))
        return 0;
    return fabs((double)length) * hypot((double)p[1].x - p[0].x, (double)p[1].y - p[0].y) / 1000.0;
}

int CALLBACK PlayRecordWithinLimit(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM limitAddress)
{
    const double limit = *(const double*)limitAddress;
    int parameter = -1;
    if (record->rdFunction == kCreatePenIndirect && record->rdSize >= 3 + 2)
        parameter = 1;
    else if (record->rdFunction == kCreateFontIndirect && record->rdSize >= 3 + 1)
        parameter = 0;
    if (parameter >= 0) {
        const short size = (short)record->rdParm[parameter];
        const double device = DeviceLength(dc, size, parameter == 0);
        if (device > limit) {
            // The record is the player's: a copy carries the smaller size. Sizes that round to 0
            // give the thinnest pen and the font's default height.
            std::vector<WORD> copy((size_t)record->rdSize + 4, 0);
            memcpy(copy.data(), record, (size_t)record->rdSize * 2);
            METARECORD* smaller = (METARECORD*)copy.data();
            const int allowed = (int)(limit / device * abs(size));
            smaller->rdParm[parameter] = (WORD)(short)(size < 0 ? -allowed : allowed);
            return PlayMetaFileRecord(dc, table, smaller, (UINT)objects);
        }
    }
    return PlayMetaFileRecord(dc, table, record, (UINT)objects);
}

}  // namespace

Bool qzCheckMetaFileBytes(const unsigned char* bytes, size_t size, size_t* offset, size_t* length)
{
    size_t start = 0;
    if (size >= 4 && DWord(bytes) == kPlaceableKey) {
        if (size < kPlaceableHeaderSize)
            return FALSE;
        uint16_t sum = 0;
        for (size_t i = 0; i < 20; i += 2)
            sum ^= Word(bytes + i);
        if (sum != Word(bytes + 20))
            return FALSE;
        start = kPlaceableHeaderSize;
    }
    const unsigned char* h = bytes + start;
    size_t available = size - start;
    if (available < kMetaHeaderSize)
        return FALSE;
    uint16_t type = Word(h), headerWords = Word(h + 2), version = Word(h + 4);
    unsigned long long totalBytes = 2ull * DWord(h + 6);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return FALSE;
    if (totalBytes < kMetaHeaderSize + 6 || totalBytes > available)
        return FALSE;
    // Every record must lie inside the metafile and hold what it declares, and the closing
    // record must be there.
    const unsigned objects = Word(h + 10);
    size_t pos = kMetaHeaderSize;
    for (;;) {
        if (pos + 6 > totalBytes)
            return FALSE;
        unsigned long long recordBytes = 2ull * DWord(h + pos);
        uint16_t function = Word(h + pos + 4);
        if (recordBytes < 6 || recordBytes > totalBytes - pos)
            return FALSE;
        if (function == 0)
            break;
        if (!RecordIsSound(function, Params{h + pos + 6, (size_t)(recordBytes - 6) / 2}, objects))
            return FALSE;
        pos += (size_t)recordBytes;
    }
    *offset = start;
    *length = (size_t)totalBytes;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// qzMetaFile

qzMetaFile::qzMetaFile(const char* file) : metafile(nullptr), windowsMappingMode(MM_ANISOTROPIC)
{
    if (!file)
        return;
    std::string bytes;
    size_t offset = 0, length = 0;
    if (!ReadWholeFile(file, &bytes) ||
        !qzCheckMetaFileBytes((const unsigned char*)bytes.data(), bytes.size(), &offset, &length))
        return;
    metafile = SetMetaFileBitsEx((UINT)length, (const BYTE*)bytes.data() + offset);
}

qzMetaFile::~qzMetaFile()
{
    if (metafile)
        DeleteMetaFile(metafile);
}

Bool qzMetaFile::SetClipboard(int width, int height)
{
    Bool openedHere = FALSE;
    if (!qzClipboardOpen()) {
        if (!qzOpenClipboard())
            return FALSE;
        openedHere = TRUE;
        if (!qzEmptyClipboard()) {
            qzCloseClipboard();
            return FALSE;
        }
    }
    Bool put = qzSetClipboardData(qzCF_METAFILE, this, width, height) != nullptr;
    if (openedHere)
        qzCloseClipboard();
    return put;
}

Bool qzMetaFile::Play(qzDC* dc)
{
    if (!dc)
        return TRUE;
    HDC native = dc->AcquireHDC();
    if (native && metafile) {
        int side = GetDeviceCaps(native, HORZRES);
        if (GetDeviceCaps(native, VERTRES) > side)
            side = GetDeviceCaps(native, VERTRES);
        double limit = 2.0 * (side > 0 ? side : 1024);
        EnumMetaFile(native, metafile, PlayRecordWithinLimit, (LPARAM)&limit);
    }
    dc->ReleaseAcquiredHDC(native);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// qzMetaFileDC

qzMetaFileDC::qzMetaFileDC(const char* file) : metafileMappingMode(MM_TEXT)
{
    Init(file);
    SetMapMode(MM_TEXT);
}

qzMetaFileDC::qzMetaFileDC(const char* file, int xext, int yext, int xorg, int yorg)
    : metafileMappingMode(MM_ANISOTROPIC)
{
    Init(file);
    if (nativeDC) {
        SetWindowOrgEx(nativeDC, xorg, yorg, nullptr);
        SetWindowExtEx(nativeDC, xext, yext, nullptr);
    }
    SetMapMode(MM_TEXT);
}

void qzMetaFileDC::Init(const char* file)
{
    deviceKind = qzDEVICE_WINDOWS;
    minX = minY = 10000;
    maxX = maxY = -10000;
    // Recorded in memory and written whole when closed, so a failed write leaves the old file.
    fileName = file && *file ? qzCopyString(file) : nullptr;
    nativeDC = CreateMetaFileA(nullptr);
    ok = TRUE;
}

qzMetaFileDC::~qzMetaFileDC()
{
    if (nativeDC) {
        SelectOldObjects(nativeDC);
        HMETAFILE unfinished = CloseMetaFile(nativeDC);
        if (unfinished)
            DeleteMetaFile(unfinished);
        nativeDC = nullptr;
    }
    delete[] fileName;
}

qzMetaFile* qzMetaFileDC::Close()
{
    if (!nativeDC)
        return nullptr;
    SelectOldObjects(nativeDC);
    HMETAFILE made = CloseMetaFile(nativeDC);
    nativeDC = nullptr;
    if (!made)
        return nullptr;
    if (fileName) {
        UINT size = GetMetaFileBitsEx(made, 0, nullptr);
        std::string bytes(size, '\0');
        if (!size || GetMetaFileBitsEx(made, size, &bytes[0]) != size ||
            !qzWriteFileReplacing(fileName, bytes.data(), bytes.size())) {
            DeleteMetaFile(made);
            return nullptr;
        }
    }
    qzMetaFile* result = new qzMetaFile;
    result->SetHMETAFILE(made);
    result->SetWindowsMappingMode(metafileMappingMode);
    return result;
}

void qzMetaFileDC::SetMapMode(int mode)
{
    mappingMode = mode;
    // Ten units a millimetre.
    float scale = 1.0f;
    switch (mode) {
    case MM_LOMETRIC:
        scale = 1.0f;
        break;
    case MM_TWIPS:
        scale = 10 * 0.0176388889f;
        break;
    case MM_POINTS:
        scale = 10 * 0.352777778f;
        break;
    case MM_METRIC:
        scale = 10.0f;
        break;
    default:
        break;
    }
    logicalScaleX = logicalScaleY = scale;
    windowExtX = windowExtY = 100;
}

void qzMetaFileDC::GetTextExtent(const char* text, float* width, float* height, float* descent,
                                 float* externalLeading, qzFont* theFont, Bool)
{
    qzFont* f = theFont ? theFont : font;
    HDC screen = GetDC(nullptr);
    HFONT previous = nullptr;
    if (f) {
        f->CreateNative();
        HFONT native = (HFONT)f->GetNativeHandle();
        if (native && screen)
            previous = (HFONT)SelectObject(screen, native);
    }
    SIZE size = {0, 0};
    TEXTMETRICA tm = {};
    if (screen) {
        GetTextExtentPoint32A(screen, text ? text : "", text ? (int)strlen(text) : 0, &size);
        GetTextMetricsA(screen, &tm);
        if (previous)
            SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);
    }
    *width = (float)size.cx;
    *height = (float)size.cy;
    if (descent)
        *descent = (float)tm.tmDescent;
    if (externalLeading)
        *externalLeading = (float)tm.tmExternalLeading;
}

// ---------------------------------------------------------------------------------------------
// Placeable metafiles

Bool qzMakeMetaFilePlaceable(const char* file, int x1, int y1, int x2, int y2, float scale,
                             Bool useOriginAndExtent)
{
    if (!file || !(scale > 0))
        return FALSE;
    double perInch = 576.0 / scale;
    if (perInch >= 65536.0)
        return FALSE;

    std::string input;
    if (!ReadWholeFile(file, &input))
        return FALSE;
    // Only a plain metafile is rewritten: a placeable one would get a second header.
    const unsigned char* in = (const unsigned char*)input.data();
    size_t offset = 0, length = 0;
    if (!qzCheckMetaFileBytes(in, input.size(), &offset, &length) || offset != 0)
        return FALSE;

    uint32_t inserted = useOriginAndExtent ? 14 : 4;
    uint32_t oldWords = DWord(in + 6);
    if (oldWords > 0xFFFFFFFFu - inserted)
        return FALSE;

    std::string out;
    out.reserve(input.size() + kPlaceableHeaderSize + 2 * inserted);
    PutDWord(out, kPlaceableKey);
    PutWord(out, 0);
    PutWord(out, x1);
    PutWord(out, y1);
    PutWord(out, x2);
    PutWord(out, y2);
    PutWord(out, (int)perInch);
    PutDWord(out, 0);
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= Word((const unsigned char*)out.data() + i);
    PutWord(out, sum);

    out.append(input, 0, 6);
    PutDWord(out, oldWords + inserted);
    out.append(input, 10, kMetaHeaderSize - 10);

    PutDWord(out, 4);
    PutWord(out, 0x0103);
    PutWord(out, MM_ANISOTROPIC);
    if (useOriginAndExtent) {
        PutDWord(out, 5);
        PutWord(out, 0x020B);
        PutWord(out, y1);
        PutWord(out, x1);
        PutDWord(out, 5);
        PutWord(out, 0x020C);
        PutWord(out, y2 - y1);
        PutWord(out, x2 - x1);
    }
    out.append(input, kMetaHeaderSize, std::string::npos);

    // Written beside the file, so that the finished copy replaces it in one step.
    return qzWriteFileReplacing(file, out.data(), out.size());
}

Bool qzMakeMetaFilePlaceable(const char* file, float scale)
{
    return qzMakeMetaFilePlaceable(file, 0, 0, 0, 0, scale, FALSE);
}

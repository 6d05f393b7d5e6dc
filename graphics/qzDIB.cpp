/*
 * Moves pictures between BMP, ICO and CUR files, packed DIBs in movable global memory, and GDI
 * bitmaps, icons and cursors. Reading a BMP checks each size and offset against the file's length
 * and yields one normal layout: a 40-byte header, optional colour masks, four-byte colour entries,
 * then pixels with the bottom row first. The conversions to a bitmap and to a file find the parts
 * of such a block by the same size arithmetic. Icons and cursors take a second path: an image
 * block is chosen from the file's directory, its layout is checked, and it is then turned into
 * native mask bits. Blocks and handles that are returned belong to the caller.
 */
#include "graphics/qzDIB.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/qzPathUtils.h"

namespace {

// Largest count handed to a single ReadFile call by ReadChunked.
const DWORD kChunk = 32768;
// Largest pixel block accepted from a file: far above any real picture of this program, far
// below what would exhaust memory or overflow 32-bit sizes.
const uint64_t kMaxImageBytes = 256u * 1024u * 1024u;
const DWORD kCoreHeaderSize = 12;
const DWORD kInfoHeaderSize = 40;

// Assembled byte by byte, low byte first, so a field may sit at any address: the bytes 0x34 0x12
// give 0x1234.
uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t get32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// An open file with its length, so that every field can be checked against what is there.
class InFile {
public:
    // If the length can't be had, size stays 0, and the readers' checks against it then refuse the
    // file.
    explicit InFile(const char* path)
    {
        handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER n;
        if (handle != INVALID_HANDLE_VALUE && GetFileSizeEx(handle, &n))
            size = uint64_t(n.QuadPart);
    }
    ~InFile()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    // A copy would close the same handle a second time.
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;

    bool Open() const { return handle != INVALID_HANDLE_VALUE; }
    uint64_t Size() const { return size; }
    bool Seek(uint64_t offset)
    {
        // An offset equal to the size is allowed and leaves nothing to read. The test is needed
        // because SetFilePointerEx itself accepts positions past the end.
        if (offset > size)
            return false;
        LARGE_INTEGER to;
        to.QuadPart = LONGLONG(offset);
        return SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
    }
    // ReadChunked returns 0 for failure, which an empty request could not be told from, so length
    // 0 succeeds here without touching the file.
    bool Read(void* buffer, DWORD length) { return length == 0 || ReadChunked(handle, buffer, length) == length; }

private:
    HANDLE handle = INVALID_HANDLE_VALUE;
    uint64_t size = 0;
};

// Locked view of a movable block; unlocks when it goes.
class Locked {
public:
    // A null block and a failed lock both leave p null, so users test get() before anything else.
    explicit Locked(HGLOBAL block) : block(block), p(block ? static_cast<unsigned char*>(GlobalLock(block)) : nullptr) {}
    ~Locked()
    {
        // Only a lock that succeeded is undone, which keeps the lock count balanced. Users that
        // free the block close the scope of this object first.
        if (p)
            GlobalUnlock(block);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    unsigned char* get() const { return p; }
    BITMAPINFOHEADER* header() const { return reinterpret_cast<BITMAPINFOHEADER*>(p); }

private:
    HGLOBAL block;
    unsigned char* p;
};

// Rows are padded to whole 32-bit words. Three pixels of 24 bits are 72 bits; (72 + 31) / 32 is 3
// words, so 12 bytes. The 64-bit arithmetic lets callers compare a huge result with a limit before
// narrowing it.
uint64_t rowSize64(uint64_t width, uint64_t bits) { return ((bits * width + 31) / 32) * 4; }

DWORD maskBytes(const BITMAPINFOHEADER* h)
{
    // Only a 40-byte header is followed by separate masks; longer headers hold them inside and add
    // nothing here.
    return (h->biSize == kInfoHeaderSize && h->biCompression == BI_BITFIELDS) ? 12 : 0;
}

// A depth of 0, which the format uses for embedded JPEG or PNG data, is refused along with odd
// depths.
bool validBitCount(unsigned bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

void showOpenError(const char* path)
{
    char text[MAX_PATH + 64];
    // snprintf cuts a path that is too long for the buffer and still terminates the text.
    std::snprintf(text, sizeof text, "Can't open file '%s'", path ? path : "");
    MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONERROR);
}

}  // namespace

// All or nothing: returns length when every byte arrived and 0 otherwise, with the file position
// then somewhere inside the request. A length of 70000 is read as 32768, 32768 and 4464 bytes.
DWORD ReadChunked(HANDLE file, void* buffer, DWORD length)
{
    char* p = static_cast<char*>(buffer);
    DWORD left = length, moved = 0;
    while (left > kChunk) {
        // At the end of a file ReadFile succeeds with fewer bytes than asked, so the count is
        // compared as well as the result.
        if (!ReadFile(file, p, kChunk, &moved, nullptr) || moved != kChunk)
            return 0;
        p += kChunk;
        left -= kChunk;
    }
    if (!ReadFile(file, p, left, &moved, nullptr) || moved != left)
        return 0;
    return length;
}

// A one-bit row of 32 pixels takes 4 bytes, one of 33 pixels takes 8.
DWORD DIBRowSize(long width, int bits) { return DWORD(rowSize64(uint64_t(width < 0 ? -width : width), uint64_t(bits))); }

// Gives the number of colour table entries that follow the header. DIBPaletteSize, and through it
// DIBBits, rest on this count, so a change to biClrUsed in a block also moves the place where its
// pixels are looked for.
WORD DIBNumColours(const void* header)
{
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(header);
    unsigned bits;
    if (h->biSize == kCoreHeaderSize) {
        bits = get16(static_cast<const unsigned char*>(header) + 10);  // bcBitCount
    } else {
        // A count in the header wins at any depth, so a table carried by a 24-bit picture is
        // counted too. Zero means the full table of the depth.
        if (h->biClrUsed != 0)
            return WORD(h->biClrUsed & 0xFFFF);
        bits = h->biBitCount;
    }
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

WORD DIBPaletteSize(const void* header)
{
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(header);
    // Core headers have three-byte entries, later ones four: 256 colours take 768 or 1024 bytes.
    return WORD(DIBNumColours(header) * (h->biSize == kCoreHeaderSize ? 3 : 4));
}

// Finds the pixels by adding up what lies before them: header, masks, colour table. A 40-byte
// header with 256 colours puts them at 1064, a 16-bit picture with masks and no table at 52.
// Nothing is checked against the block's size; that is up to the caller.
char* DIBBits(void* header)
{
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(header);
    return reinterpret_cast<char*>(header) + h->biSize + maskBytes(h) + DIBPaletteSize(header);
}

// --- reading BMP files ---------------------------------------------------------------

HGLOBAL ReadDIBFile(const char* path)
{
    // Brings each accepted variant to one form: a 40-byte header, three masks if there are any,
    // four-byte colours, and a positive height with the bottom row first. Everything is checked
    // before memory is taken. Failure gives null, with a message box only when the file can't be
    // opened; the caller frees the block with GlobalFree.
    InFile file(path);
    if (!file.Open()) {
        showOpenError(path);
        return nullptr;
    }
    unsigned char fileHeader[14];
    // The signature is the letters BM, read as a little-endian word.
    if (!file.Read(fileHeader, sizeof fileHeader) || get16(fileHeader) != 0x4D42)
        return nullptr;
    const uint64_t pixelOffset = get32(fileHeader + 10);

    // The header, whatever its version, is read whole: the bitfield masks of V4 and V5 headers
    // live inside it.
    unsigned char raw[124];
    std::memset(raw, 0, sizeof raw);
    // The size field comes first because it tells the header version and so how many more bytes to
    // read.
    if (!file.Read(raw, 4))
        return nullptr;
    const DWORD headerSize = get32(raw);
    BITMAPINFOHEADER h;
    std::memset(&h, 0, sizeof h);
    // The result has a 40-byte header whatever the file had; fields beyond those 40 bytes are
    // dropped, apart from the three colour masks.
    h.biSize = kInfoHeaderSize;
    DWORD entrySize = 4;
    if (headerSize == kCoreHeaderSize) {
        if (!file.Read(raw + 4, 8))
            return nullptr;
        // Core headers store unsigned 16-bit sides, so such a picture can't have a negative height
        // and is never top-down.
        h.biWidth = get16(raw + 4);
        h.biHeight = get16(raw + 6);
        h.biPlanes = get16(raw + 8);
        h.biBitCount = get16(raw + 10);
        h.biCompression = BI_RGB;
        entrySize = 3;
        if (h.biBitCount == 16 || h.biBitCount == 32)
            return nullptr;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
        // The sizes let through above end at 124, so the rest of the header fits in raw.
        if (!file.Read(raw + 4, headerSize - 4))
            return nullptr;
        h.biWidth = LONG(get32(raw + 4));
        h.biHeight = LONG(get32(raw + 8));
        h.biPlanes = get16(raw + 12);
        h.biBitCount = get16(raw + 14);
        h.biCompression = get32(raw + 16);
        h.biSizeImage = get32(raw + 20);
        h.biXPelsPerMeter = LONG(get32(raw + 24));
        h.biYPelsPerMeter = LONG(get32(raw + 28));
        h.biClrUsed = get32(raw + 32);
        h.biClrImportant = get32(raw + 36);
    } else {
        return nullptr;  // OS/2 2.x and unknown header versions
    }

    // Shape of the picture.
    const unsigned bits = h.biBitCount;
    // The lowest LONG is refused because its magnitude does not fit in a LONG, and the height is
    // stored positive later.
    if (h.biPlanes != 1 || !validBitCount(bits) || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == LONG(0x80000000))
        return nullptr;
    const bool topDown = h.biHeight < 0;
    const uint64_t width = uint64_t(h.biWidth);
    const uint64_t height = uint64_t(topDown ? -int64_t(h.biHeight) : int64_t(h.biHeight));
    switch (h.biCompression) {
    case BI_RGB: break;
    // Run-length data fits one depth only and has no top-down form.
    case BI_RLE8: if (bits != 8 || topDown) return nullptr; break;
    case BI_RLE4: if (bits != 4 || topDown) return nullptr; break;
    case BI_BITFIELDS: if (bits != 16 && bits != 32) return nullptr; break;
    default: return nullptr;  // embedded JPEG or PNG, Huffman, ...
    }
    const uint64_t rowBytes = rowSize64(width, bits);
    // The sides are below 2^31 and a pixel has at most 4 bytes, so this product fits in 64 bits.
    // The limit is put on the unpacked size, so it holds for run-length pictures too, however
    // short their data.
    const uint64_t plainSize = rowBytes * height;
    if (plainSize > kMaxImageBytes)
        return nullptr;

    // Colour masks: inside V2 and later headers, else right after the 40-byte header.
    uint32_t masks[3] = {0, 0, 0};
    uint64_t tableStart = 14 + uint64_t(headerSize);
    if (h.biCompression == BI_BITFIELDS) {
        if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                masks[i] = get32(raw + 40 + 4 * i);
        } else {
            // After a 40-byte header the masks are the next bytes in the file, and the colour
            // table starts 12 bytes later, at 14 + 40 + 12 = 66.
            unsigned char m[12];
            if (!file.Read(m, sizeof m))
                return nullptr;
            for (int i = 0; i < 3; ++i)
                masks[i] = get32(m + 4 * i);
            tableStart += 12;
        }
        // Each channel needs at least one bit, and no bit may belong to two channels.
        if (masks[0] == 0 || masks[1] == 0 || masks[2] == 0 || (masks[0] & masks[1]) || (masks[0] & masks[2]) ||
            (masks[1] & masks[2]))
            return nullptr;
        // A 16-bit pixel has no bits above 0xFFFF for a mask to select.
        if (bits == 16 && ((masks[0] | masks[1] | masks[2]) > 0xFFFF))
            return nullptr;
    }

    // Colour table: kept for depths up to 8; a table that larger depths may carry is skipped.
    uint64_t fileEntries;
    DWORD keptEntries;
    if (headerSize == kCoreHeaderSize) {
        // A core header has no colour count, so the table is always full for its depth: 16 entries
        // for 4 bits.
        fileEntries = bits <= 8 ? (1u << bits) : 0;
    } else {
        if (h.biClrUsed > 256)
            return nullptr;
        fileEntries = h.biClrUsed != 0 ? h.biClrUsed : (bits <= 8 ? (1u << bits) : 0);
        // More colours than the depth can index are refused: at most 16 for 4 bits. This also
        // keeps keptEntries within 256, the room that the core table buffer below has.
        if (bits <= 8 && fileEntries > (1u << bits))
            return nullptr;
    }
    keptEntries = bits <= 8 ? DWORD(fileEntries) : 0;
    // With a 40-byte header and 256 colours this is 54 + 1024 = 1078.
    const uint64_t tableEnd = tableStart + fileEntries * entrySize;

    // Pixels: at the file's offset when it gives one, which must not point into the headers.
    uint64_t pixelStart = tableEnd;
    // An offset of 0 means the pixels follow the table directly. A larger offset may leave a gap,
    // which the later seek jumps over.
    if (pixelOffset != 0) {
        if (pixelOffset < tableEnd)
            return nullptr;
        pixelStart = pixelOffset;
    }
    uint64_t imageSize = plainSize;
    // The length of run-length data can't be worked out from the sides, so the header has to state
    // it.
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
        imageSize = h.biSizeImage;
        if (imageSize == 0 || imageSize > kMaxImageBytes)
            return nullptr;
    }
    // pixelStart is compared first, so the subtraction after it can't wrap below zero.
    if (tableEnd > file.Size() || pixelStart > file.Size() || imageSize > file.Size() - pixelStart)
        return nullptr;

    const DWORD masksOut = h.biCompression == BI_BITFIELDS ? 12 : 0;
    const uint64_t blockSize = kInfoHeaderSize + masksOut + uint64_t(keptEntries) * 4 + imageSize;
    HGLOBAL block = GlobalAlloc(GHND, SIZE_T(blockSize));
    if (!block)
        return nullptr;
    bool ok = false;
    {
        Locked p(block);
        if (p.get()) {
            // From here on the block claims bottom-up order; topDown remembers that the rows still
            // have to be swapped.
            h.biHeight = LONG(height);
            h.biSizeImage = DWORD(imageSize);
            // Written out even when the file left it 0, since MakeDIBPalette takes its count from
            // this field alone. An 8-bit file with 0 here gets 256; depths above 8 get 0, as their
            // table is not copied.
            h.biClrUsed = keptEntries;
            if (h.biClrImportant > keptEntries)
                h.biClrImportant = 0;
            std::memcpy(p.get(), &h, sizeof h);
            unsigned char* q = p.get() + kInfoHeaderSize;
            if (masksOut) {
                std::memcpy(q, masks, 12);
                q += 12;
            }
            ok = true;
            if (keptEntries) {
                // The file position may be elsewhere, so the table is sought by its computed
                // start.
                if (!file.Seek(tableStart))
                    ok = false;
                else if (entrySize == 4) {
                    ok = file.Read(q, keptEntries * 4);
                } else {
                    // Core entries have three bytes; each is widened to four with the last one
                    // zero, keeping the colour order.
                    unsigned char core[256 * 3];
                    ok = file.Read(core, keptEntries * 3);
                    for (DWORD i = 0; ok && i < keptEntries; ++i) {
                        q[4 * i] = core[3 * i];
                        q[4 * i + 1] = core[3 * i + 1];
                        q[4 * i + 2] = core[3 * i + 2];
                        q[4 * i + 3] = 0;
                    }
                }
                q += keptEntries * 4;
            }
            // The seek skips any gap and any table that was not kept.
            ok = ok && file.Seek(pixelStart) && file.Read(q, DWORD(imageSize));
            if (ok && topDown) {
                // Stored bottom row first like every other DIB of the program.
                const size_t rb = size_t(rowBytes);
                // Rows are swapped in pairs from the outside in: with 5 rows, 0 with 4 and 1 with
                // 3, while row 2 stays. Only unpacked rows get here, because run-length data was
                // refused for top-down pictures.
                unsigned char* tmp = new unsigned char[rb];
                for (uint64_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
                    std::memcpy(tmp, q + top * rb, rb);
                    std::memcpy(q + top * rb, q + bottom * rb, rb);
                    std::memcpy(q + bottom * rb, tmp, rb);
                }
                delete[] tmp;
            }
        }
    }
    // The lock ended with the scope above, so the block can be freed.
    if (!ok) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// Makes a palette from the colour table behind the header, or hands back the stock default palette
// when the header counts no colours. Deleting a stock object does no harm, so callers may treat
// both results alike.
HPALETTE MakeDIBPalette(const BITMAPINFOHEADER* header)
{
    if (!header)
        return nullptr;
    DWORD n = header->biSize == kCoreHeaderSize ? 0 : header->biClrUsed;
    if (n == 0)
        return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    if (n > 256)
        n = 256;
    // LOGPALETTE already contains one entry, so this leaves one to spare.
    LOGPALETTE* lp = static_cast<LOGPALETTE*>(
        ::operator new(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY), std::nothrow));
    if (!lp)
        return nullptr;
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(n);
    const unsigned char* table = reinterpret_cast<const unsigned char*>(header) + header->biSize + maskBytes(header);
    for (DWORD i = 0; i < n; ++i) {
        // DIB colours are stored blue, green, red, while a palette entry starts with red.
        lp->palPalEntry[i].peRed = table[4 * i + 2];
        lp->palPalEntry[i].peGreen = table[4 * i + 1];
        lp->palPalEntry[i].peBlue = table[4 * i];
        lp->palPalEntry[i].peFlags = 0;
    }
    HPALETTE palette = CreatePalette(lp);
    ::operator delete(lp);
    return palette;
}

// Creates a device bitmap from a packed DIB and leaves the DIB with the caller. On success the
// palette and bitmap pass to the caller through the pointers given; whatever has a null pointer is
// deleted. On failure neither output is touched.
BOOL DIBToBitmap(HDC dc, HGLOBAL dib, HPALETTE* palette, HBITMAP* bitmap)
{
    if (!dib)
        return FALSE;
    Locked p(dib);
    if (!p.get())
        return FALSE;
    BITMAPINFOHEADER* h = p.header();
    HPALETTE pal = MakeDIBPalette(h);
    if (!pal)
        return FALSE;
    // The palette is realized before the bitmap is made, so that on a palette device the colours
    // are matched against it.
    HPALETTE old = SelectPalette(dc, pal, TRUE);
    RealizePalette(dc);
    HBITMAP bmp = CreateDIBitmap(dc, h, CBM_INIT, DIBBits(h), reinterpret_cast<BITMAPINFO*>(h), DIB_RGB_COLORS);
    // The old palette goes back first, since pal may be deleted below and must not be selected
    // then.
    if (old)
        SelectPalette(dc, old, TRUE);
    RealizePalette(dc);
    if (!bmp) {
        DeleteObject(pal);
        return FALSE;
    }
    if (palette)
        *palette = pal;
    else
        DeleteObject(pal);
    if (bitmap)
        *bitmap = bmp;
    else
        DeleteObject(bmp);
    return TRUE;
}

BOOL ReadBMPFile(const char* path, HBITMAP* bitmap, HPALETTE* palette)
{
    HGLOBAL dib = ReadDIBFile(path);
    if (!dib)
        return FALSE;
    // The screen's DC makes the bitmap match the display format.
    HDC dc = GetDC(nullptr);
    BOOL ok = DIBToBitmap(dc, dib, palette, bitmap);
    ReleaseDC(nullptr, dc);
    GlobalFree(dib);
    return ok;
}

// --- making and writing DIBs ------------------------------------------------------------

void InitDIBHeader(BITMAPINFOHEADER* header, int width, int height, int bits)
{
    std::memset(header, 0, sizeof *header);
    header->biSize = kInfoHeaderSize;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    // The depth is rounded up to 1, 4, 8 or 24, so 16-bit and 32-bit bitmaps are described as
    // 24-bit. Headers made here therefore never need masks, and only depths up to 8 have a colour
    // table.
    header->biBitCount = WORD(bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24);
    header->biSizeImage = DIBRowSize(width, header->biBitCount) * DWORD(height < 0 ? -height : height);
}

// Returns a block with header, colour table and bottom-up pixels, which the caller frees, or null.
HGLOBAL BitmapToDIB(HBITMAP bitmap, HPALETTE palette)
{
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
        return nullptr;
    BITMAPINFOHEADER h;
    InitDIBHeader(&h, bm.bmWidth, bm.bmHeight, bm.bmPlanes * bm.bmBitsPixel);
    // biClrUsed is 0 here, so the palette size is that of the full table, and GetDIBits has room
    // for each entry it may write.
    const SIZE_T size = SIZE_T(DIBPaletteSize(&h)) + h.biSizeImage + kInfoHeaderSize;
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block)
        return nullptr;
    bool ok = false;
    {
        Locked p(block);
        if (p.get()) {
            std::memcpy(p.get(), &h, sizeof h);
            HDC dc = GetDC(nullptr);
            HPALETTE old = nullptr;
            if (palette) {
                // GetDIBits takes its colours from the palette selected in the DC, so it is
                // selected and realized before the call.
                old = SelectPalette(dc, palette, FALSE);
                RealizePalette(dc);
            }
            // One call fills both the colour table and the pixels; 0 rows means failure.
            ok = GetDIBits(dc, bitmap, 0, UINT(bm.bmHeight), DIBBits(p.get()), reinterpret_cast<BITMAPINFO*>(p.get()),
                           DIB_RGB_COLORS) != 0;
            if (old)
                SelectPalette(dc, old, FALSE);
            ReleaseDC(nullptr, dc);
            // GetDIBits may have rewritten the header fields; keep the block self-consistent.
            p.header()->biClrUsed = 0;
            p.header()->biSizeImage = h.biSizeImage;
        }
    }
    if (!ok) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// The 14-byte file header of a BMP file whose headers (info header, masks, colour table) take
// `headers` bytes and whose pixels `image` bytes.
void FileHeader(unsigned char fh[14], uint64_t headers, uint64_t image)
{
    // A 10 x 10 picture of 24 bits has rows of 32 bytes: image is 320, headers 40, so the offset
    // is 54 and the file size 374. Callers keep headers plus image at or below 0xFFFFFFF0, so
    // adding 14 still fits in 32 bits.
    const uint32_t fileSize = uint32_t(14 + headers + image), offBits = uint32_t(14 + headers);
    fh[0] = 'B';
    fh[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        fh[2 + i] = (unsigned char)(fileSize >> (8 * i));
        fh[10 + i] = (unsigned char)(offBits >> (8 * i));
    }
    fh[6] = fh[7] = fh[8] = fh[9] = 0;
}

// Writes the block unchanged behind a file header. Only blocks with a 40-byte header are taken,
// the kind that ReadDIBFile and BitmapToDIB make.
BOOL WriteDIBFile(const char* path, HGLOBAL dib)
{
    if (!dib || !path || !*path)
        return FALSE;
    Locked p(dib);
    if (!p.get())
        return FALSE;
    const BITMAPINFOHEADER* h = p.header();
    const SIZE_T blockSize = GlobalSize(dib);
    // The size is tested first, so that header fields are read only when the block is long enough
    // to hold them.
    if (blockSize < kInfoHeaderSize || h->biSize != kInfoHeaderSize)
        return FALSE;
    const uint64_t headers = uint64_t(h->biSize) + maskBytes(h) + DIBPaletteSize(h);
    uint64_t image = h->biSizeImage;
    // Unpacked pictures may leave biSizeImage at 0, so their size is computed from the sides;
    // run-length data has only the stored length.
    if (h->biCompression == BI_RGB || h->biCompression == BI_BITFIELDS)
        image = rowSize64(uint64_t(h->biWidth < 0 ? -int64_t(h->biWidth) : h->biWidth), h->biBitCount) *
                uint64_t(h->biHeight < 0 ? -int64_t(h->biHeight) : h->biHeight);
    const uint64_t total = headers + image;
    // GlobalSize may report more than was asked for, so a larger block is fine, and only total
    // bytes are written.
    if (total > blockSize || total > 0xFFFFFFF0u)
        return FALSE;

    unsigned char fh[14];
    FileHeader(fh, headers, image);

    // A failed or interrupted write must not cost the user the previous file.
    char temp[MAX_PATH];
    FILE* f = qzOpenReplacement(path, temp);
    if (!f)
        return FALSE;
    // The result of both writes goes to the commit call, which is reached whether they succeeded
    // or not.
    bool ok = fwrite(fh, 1, sizeof fh, f) == sizeof fh && fwrite(p.get(), 1, total, f) == total;
    return qzCommitReplacement(f, temp, path, ok);
}

// Depths up to 8 go through BitmapToDIB and WriteDIBFile; deeper ones are written as 24-bit rows,
// band by band, with no colour table.
BOOL WriteBitmapFile(const char* path, HBITMAP bitmap, HPALETTE palette)
{
    BITMAP bm;
    if (!bitmap || !path || !*path || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    BITMAPINFOHEADER h;
    InitDIBHeader(&h, bm.bmWidth, bm.bmHeight, bm.bmPlanes * bm.bmBitsPixel);
    // A colour table comes from the conversion itself: such bitmaps take the whole-block path.
    if (h.biBitCount <= 8) {
        HGLOBAL dib = BitmapToDIB(bitmap, palette);
        if (!dib)
            return FALSE;
        BOOL written = WriteDIBFile(path, dib);
        GlobalFree(dib);
        return written;
    }
    const uint64_t row = rowSize64(uint64_t(bm.bmWidth), h.biBitCount);
    const uint64_t image = row * uint64_t(bm.bmHeight);
    if (kInfoHeaderSize + image > 0xFFFFFFF0u)
        return FALSE;
    unsigned char fh[14];
    FileHeader(fh, kInfoHeaderSize, image);

    // Converted a band of rows at a time, never the whole picture at once.
    const uint64_t bandRows = std::max<uint64_t>(1, std::min<uint64_t>(uint64_t(bm.bmHeight), (4u << 20) / row));
    // A band is as many rows as fit in 4 MiB, but at least one and no more than the picture has.
    // At 1000 pixels a row takes 3000 bytes, so a band holds 1398 rows.
    std::vector<unsigned char> band(size_t(bandRows * row));

    char temp[MAX_PATH];
    FILE* f = qzOpenReplacement(path, temp);
    if (!f)
        return FALSE;
    // No table follows this header, so the pixels begin at 54 as the file header says.
    bool ok = fwrite(fh, 1, sizeof fh, f) == sizeof fh && fwrite(&h, 1, sizeof h, f) == sizeof h;
    if (ok) {
        HDC dc = GetDC(nullptr);
        HPALETTE old = nullptr;
        if (palette) {
            old = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
        // Scan lines count from the bottom for a positive height, so the bands come out in file
        // order. The last one may be shorter.
        for (UINT first = 0; ok && first < UINT(bm.bmHeight); first += UINT(bandRows)) {
            const UINT rows = std::min(UINT(bandRows), UINT(bm.bmHeight) - first);
            BITMAPINFOHEADER info = h;  // the call may rewrite the header it is given
            // Fewer rows than asked for count as failure, since the file would otherwise hold
            // stale bytes of the band before.
            ok = GetDIBits(dc, bitmap, first, rows, band.data(), reinterpret_cast<BITMAPINFO*>(&info),
                           DIB_RGB_COLORS) == int(rows) &&
                 fwrite(band.data(), 1, size_t(rows * row), f) == rows * row;
        }
        if (old)
            SelectPalette(dc, old, FALSE);
        ReleaseDC(nullptr, dc);
    }
    return qzCommitReplacement(f, temp, path, ok);
}

// --- icon and cursor files ---------------------------------------------------------------

namespace {

// Checks an icon or cursor image block: a 40-byte header for at most 32 x 32 pixels whose
// colour table, XOR rows and AND rows all lie inside the block.
// Reading takes images of any size an icon directory can name; only the conversion to a native
// icon or cursor, whose AND mask is one 32-bit word a row, keeps to 32 x 32.
const int kIconFileMaxSide = 256, kNativeIconMaxSide = 32;

// The outputs are set only when the result is true. Both icon steps use this check, each with its
// own size limit.
bool iconImageLayout(const unsigned char* p, SIZE_T size, int maxSide, int* width, int* rows, DWORD* xorOffset,
                     DWORD* andOffset)
{
    if (size < kInfoHeaderSize)
        return false;
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(p);
    if (h->biSize != kInfoHeaderSize || h->biPlanes != 1 || !validBitCount(h->biBitCount) || h->biCompression != BI_RGB)
        return false;
    // The height covers the colour rows and the mask rows together, so it must be even: 64 for an
    // icon of 32 rows.
    if (h->biWidth < 1 || h->biWidth > maxSide || h->biHeight < 2 || h->biHeight > 2 * maxSide || (h->biHeight & 1))
        return false;
    // This bound keeps the table size below small; depths above 8 may not carry a table at all.
    if (h->biBitCount > 8 ? h->biClrUsed != 0 : h->biClrUsed > (1u << h->biBitCount))
        return false;
    const int r = h->biHeight / 2;
    // For 32 x 32 at 4 bits the colour rows start at 40 + 16 * 4 = 104. They take 32 rows of 16
    // bytes, so the mask starts at 616 and ends at 616 + 32 * 4 = 744.
    const uint64_t xorAt = kInfoHeaderSize + uint64_t(DIBNumColours(h)) * 4;
    const uint64_t andAt = xorAt + rowSize64(uint64_t(h->biWidth), h->biBitCount) * uint64_t(r);
    const uint64_t end = andAt + rowSize64(uint64_t(h->biWidth), 1) * uint64_t(r);
    if (end > size)
        return false;
    *width = h->biWidth;
    *rows = r;
    *xorOffset = DWORD(xorAt);
    *andOffset = DWORD(andAt);
    return true;
}

// Picks one image from an icon file (type 1) or cursor file (type 2) and returns it as a block
// owned by the caller. The outputs are written only on success; the sides are the directory's
// bytes, not those of the image header.
HGLOBAL readIconImage(const char* path, WORD wantedType, POINT* hotSpot, int* width, int* height)
{
    const int wantedW = GetSystemMetrics(wantedType == 1 ? SM_CXICON : SM_CXCURSOR);
    const int wantedH = GetSystemMetrics(wantedType == 1 ? SM_CYICON : SM_CYCURSOR);
    InFile file(path);
    if (!file.Open())
        return nullptr;
    unsigned char dir[6], entry[16];
    if (!file.Read(dir, 6) || get16(dir + 2) != wantedType)
        return nullptr;
    const unsigned count = get16(dir + 4);
    // The whole directory must be there, not only the entries read before the choice.
    if (count == 0 || 6 + 16 * uint64_t(count) > file.Size() || !file.Read(entry, 16))
        return nullptr;
    if (wantedType == 2 && entry[3] != 0)
        return nullptr;
    // Stops at the first entry with the system's icon or cursor size. When none matches, the last
    // entry read is the one used.
    for (unsigned i = 1; i < count && !(entry[0] == wantedW && entry[1] == wantedH); ++i)
        if (!file.Read(entry, 16))
            return nullptr;
    const DWORD imageSize = get32(entry + 8), imageOffset = get32(entry + 12);
    // Image lengths are 16-bit counts.
    if (imageSize < kInfoHeaderSize || imageSize >= 65536 || imageOffset > file.Size() ||
        imageSize > file.Size() - imageOffset)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GHND, imageSize);
    if (!block)
        return nullptr;
    bool ok = false;
    {
        Locked p(block);
        int w, r;
        DWORD xo, ao;
        // The offsets found here are dropped; the call serves only to refuse a damaged image.
        // nativeFromImage works them out again.
        ok = p.get() && file.Seek(imageOffset) && file.Read(p.get(), imageSize) &&
             iconImageLayout(p.get(), imageSize, kIconFileMaxSide, &w, &r, &xo, &ao);
    }
    if (!ok) {
        GlobalFree(block);
        return nullptr;
    }
    if (width)
        *width = entry[0];
    if (height)
        *height = entry[1];
    if (hotSpot) {
        // In a cursor directory these two words hold the hot spot.
        hotSpot->x = get16(entry + 4);
        hotSpot->y = get16(entry + 6);
    }
    return block;
}

// Makes the icon (cursor FALSE) or cursor from a checked image block.
HICON nativeFromImage(HGLOBAL image, bool cursor, POINT hotSpot, HINSTANCE instance)
{
    // The image is checked again because files may bring sides up to 256, while only 32 are taken
    // here. The block stays with the caller; the handle returned is new.
    if (!image)
        return nullptr;
    Locked p(image);
    int w, rows;
    DWORD xorAt, andAt;
    if (!p.get() || !iconImageLayout(p.get(), GlobalSize(image), kNativeIconMaxSide, &w, &rows, &xorAt, &andAt))
        return nullptr;

    // The XOR picture alone: the same header with the height of the colour rows.
    const DWORD infoSize = xorAt;
    // The header and colour table are copied so that the height can be changed without altering
    // the caller's block.
    unsigned char* info = new (std::nothrow) unsigned char[infoSize];
    if (!info)
        return nullptr;
    std::memcpy(info, p.get(), infoSize);
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(info);
    // With the doubled height GDI would take the mask rows for part of the picture.
    h->biHeight = rows;
    h->biSizeImage = 0;

    HICON result = nullptr;
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bmp = nullptr;
    if (dc) {
        if (cursor) {
            // A cursor made by CreateCursor is monochrome, so the colours are brought down to one
            // bit by SetDIBits; an icon keeps the display's format.
            bmp = CreateBitmap(w, rows, 1, 1, nullptr);
            if (bmp && !SetDIBits(dc, bmp, 0, UINT(rows), p.get() + xorAt, reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS)) {
                DeleteObject(bmp);
                bmp = nullptr;
            }
        } else {
            bmp = CreateDIBitmap(dc, h, CBM_INIT, p.get() + xorAt, reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS);
        }
    }
    BITMAP bm;
    if (bmp && GetObjectA(bmp, sizeof bm, &bm)) {
        // CreateIcon and CreateCursor want bits in bitmap layout, so the size comes from the
        // bitmap just made and not from the file's rows.
        const size_t xorBytes = size_t(bm.bmWidthBytes) * size_t(bm.bmHeight) * bm.bmPlanes;
        // The platform wants mask rows padded to 16 bits, top row first.
        const size_t andRow = size_t((w + 15) / 16) * 2;
        unsigned char* xorBits = new (std::nothrow) unsigned char[xorBytes]();
        unsigned char* andBits = new (std::nothrow) unsigned char[andRow * size_t(rows)]();
        if (xorBits && andBits && GetBitmapBits(bmp, LONG(xorBytes), xorBits)) {
            const unsigned char* mask = p.get() + andAt;
            const size_t fileRow = size_t(DIBRowSize(w, 1));
            // File rows are padded to 32 bits and stored bottom first, so each is cut to the
            // shorter length and placed from the end. At width 16 a file row has 4 bytes, of which
            // 2 are copied.
            for (int y = 0; y < rows; ++y)
                std::memcpy(andBits + andRow * size_t(rows - 1 - y), mask + fileRow * size_t(y), andRow);
            if (cursor)
                result = CreateCursor(instance, hotSpot.x, hotSpot.y, w, rows, andBits, xorBits);
            else
                result = CreateIcon(instance, w, rows, BYTE(bm.bmPlanes), BYTE(bm.bmBitsPixel), andBits, xorBits);
        }
        delete[] xorBits;
        delete[] andBits;
    }
    if (bmp)
        DeleteObject(bmp);
    if (dc)
        DeleteDC(dc);
    delete[] info;
    return result;
}

// Two one-bit 32 x 32 masks from the top-left of a bitmap: pixels of the background colour
// become 1 (first mask: the light grey that stands for transparent; second: black).
bool bitmapMasks(HBITMAP bitmap, unsigned char andBits[128], unsigned char xorBits[128])
{
    // Relies on how BitBlt turns colour into one bit: source pixels equal to the source DC's
    // background colour become 1, all others 0. The same picture is copied twice with a different
    // background colour each time.
    if (!bitmap)
        return false;
    HDC screen = GetDC(nullptr);
    HDC src = CreateCompatibleDC(screen);
    HDC dst = CreateCompatibleDC(screen);
    HBITMAP andMask = CreateBitmap(32, 32, 1, 1, nullptr);
    HBITMAP xorMask = CreateBitmap(32, 32, 1, 1, nullptr);
    bool ok = src && dst && andMask && xorMask;
    if (ok) {
        HGDIOBJ oldSrc = SelectObject(src, bitmap);
        HGDIOBJ oldDst = SelectObject(dst, andMask);
        PatBlt(dst, 0, 0, 32, 32, WHITENESS);  // pixels outside a small bitmap stay transparent
        SetBkColor(src, RGB(191, 191, 191));
        BitBlt(dst, 0, 0, 32, 32, src, 0, 0, SRCCOPY);
        SelectObject(dst, xorMask);
        // Outside a small bitmap the second mask is 0 and the first 1, a pair that leaves the
        // screen as it is.
        PatBlt(dst, 0, 0, 32, 32, BLACKNESS);
        SetBkColor(src, RGB(0, 0, 0));
        BitBlt(dst, 0, 0, 32, 32, src, 0, 0, SRCCOPY);
        // Both bitmaps are taken out of the DCs before their bits are read and before they are
        // deleted, as GDI requires.
        SelectObject(dst, oldDst);
        SelectObject(src, oldSrc);
        std::memset(andBits, 0, 128);
        std::memset(xorBits, 0, 128);
        // 32 rows of 4 bytes make up the 128.
        ok = GetBitmapBits(andMask, 128, andBits) && GetBitmapBits(xorMask, 128, xorBits);
    }
    if (andMask)
        DeleteObject(andMask);
    if (xorMask)
        DeleteObject(xorMask);
    if (src)
        DeleteDC(src);
    if (dst)
        DeleteDC(dst);
    ReleaseDC(nullptr, screen);
    return ok;
}

}  // namespace

HGLOBAL ReadICOImage(const char* path, int* width, int* height) { return readIconImage(path, 1, nullptr, width, height); }

HGLOBAL ReadCURImage(const char* path, POINT* hotSpot, int* width, int* height)
{
    return readIconImage(path, 2, hotSpot, width, height);
}

// An icon made this way has no use for the hot spot, so zeros are passed.
HICON IconFromImage(HGLOBAL image, HINSTANCE instance) { return nativeFromImage(image, false, POINT{0, 0}, instance); }

HCURSOR CursorFromImage(HGLOBAL image, POINT hotSpot, HINSTANCE instance)
{
    return nativeFromImage(image, true, hotSpot, instance);
}

// The sides are set once the file has been read, so they may be filled in even if the conversion
// then fails and null is returned.
HICON IconFromICOFile(const char* path, HINSTANCE instance, int* width, int* height)
{
    HGLOBAL image = ReadICOImage(path, width, height);
    if (!image)
        return nullptr;
    HICON icon = IconFromImage(image, instance);
    GlobalFree(image);
    return icon;
}

// The file's hot spot is not asked for, because an icon does not use it.
HICON IconFromCURFile(const char* path, HINSTANCE instance, int* width, int* height)
{
    HGLOBAL image = ReadCURImage(path, nullptr, width, height);
    if (!image)
        return nullptr;
    HICON icon = IconFromImage(image, instance);
    GlobalFree(image);
    return icon;
}

HCURSOR CursorFromCURFile(const char* path, HINSTANCE instance, int* width, int* height, int* hotX, int* hotY)
{
    POINT hot = {0, 0};
    HGLOBAL image = ReadCURImage(path, &hot, width, height);
    if (!image)
        return nullptr;
    HCURSOR cursor = CursorFromImage(image, hot, instance);
    GlobalFree(image);
    // Set even when cursor is null, as long as the image was read.
    if (hotX)
        *hotX = hot.x;
    if (hotY)
        *hotY = hot.y;
    return cursor;
}

// Icon files store no hot spot, so the caller supplies it.
HCURSOR CursorFromICOFile(const char* path, HINSTANCE instance, int hotX, int hotY, int* width, int* height)
{
    HGLOBAL image = ReadICOImage(path, width, height);
    if (!image)
        return nullptr;
    HCURSOR cursor = CursorFromImage(image, POINT{hotX, hotY}, instance);
    GlobalFree(image);
    return cursor;
}

HCURSOR CursorFromBitmap(HINSTANCE instance, HBITMAP bitmap, POINT* hotSpot)
{
    unsigned char andBits[128], xorBits[128];
    if (!bitmapMasks(bitmap, andBits, xorBits))
        return nullptr;
    POINT hot = {0, 0};
    if (hotSpot) {
        // The clamped value is also written back to the caller: -5 becomes 0 and 40 becomes 32.
        hotSpot->x = hotSpot->x < 0 ? 0 : hotSpot->x > 32 ? 32 : hotSpot->x;
        hotSpot->y = hotSpot->y < 0 ? 0 : hotSpot->y > 32 ? 32 : hotSpot->y;
        hot = *hotSpot;
    }
    // CreateCursor copies the masks, so the local arrays may go.
    return CreateCursor(instance, hot.x, hot.y, 32, 32, andBits, xorBits);
}

HICON IconFromBitmap(HINSTANCE instance, HBITMAP bitmap)
{
    unsigned char andBits[128], xorBits[128];
    if (!bitmapMasks(bitmap, andBits, xorBits))
        return nullptr;
    // A monochrome icon with the cursor's masks: the same look as the cursor made from it.
    return CreateIcon(instance, 32, 32, 1, 1, andBits, xorBits);
}

// Goes through a DIB: GetDIBits reads the picture with its colours, and SetDIBits reduces it to
// one bit a pixel. The source is left alone, and the new bitmap belongs to the caller.
HBITMAP MonochromeCopy(HBITMAP bitmap)
{
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
        return nullptr;
    BITMAPINFOHEADER h;
    InitDIBHeader(&h, bm.bmWidth, bm.bmHeight, bm.bmPlanes * bm.bmBitsPixel);
    const SIZE_T size = kInfoHeaderSize + SIZE_T(DIBPaletteSize(&h)) + h.biSizeImage;
    unsigned char* block = new (std::nothrow) unsigned char[size]();
    if (!block)
        return nullptr;
    std::memcpy(block, &h, sizeof h);
    HBITMAP mono = nullptr;
    HDC dc = GetDC(nullptr);
    if (GetDIBits(dc, bitmap, 0, UINT(bm.bmHeight), DIBBits(block), reinterpret_cast<BITMAPINFO*>(block), DIB_RGB_COLORS)) {
        // GetDIBits may fill in the count. Back at 0 it means the full table again, so the second
        // DIBBits call finds the pixels where the first one had them put.
        reinterpret_cast<BITMAPINFOHEADER*>(block)->biClrUsed = 0;
        mono = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
        if (mono && !SetDIBits(dc, mono, 0, UINT(bm.bmHeight), DIBBits(block), reinterpret_cast<BITMAPINFO*>(block),
                               DIB_RGB_COLORS)) {
            DeleteObject(mono);
            mono = nullptr;
        }
    }
    ReleaseDC(nullptr, dc);
    delete[] block;
    return mono;
}

// Draws the file's image as a cursor on black and turns it into a one-bit mask, top row first,
// with rows padded to whole bytes. The caller releases the buffer with delete[]; the outputs are
// written only on success.
BOOL IconFileToMask(BOOL ico, const char* path, HINSTANCE instance, unsigned char** buffer, int* width, int* height)
{
    int w = 0, h = 0, hx = 0, hy = 0;
    // Both kinds of file end up as a cursor, so the drawing below has one path and the 32 x 32
    // limit holds for either.
    HCURSOR cursor = ico ? CursorFromICOFile(path, instance, 0, 0, &w, &h) : CursorFromCURFile(path, instance, &w, &h, &hx, &hy);
    if (!cursor)
        return FALSE;
    if (w <= 0 || h <= 0) {
        DestroyCursor(cursor);
        return FALSE;
    }
    HDC screen = GetDC(GetDesktopWindow());
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    BOOL ok = FALSE;
    if (mem && bmp) {
        HGDIOBJ old = SelectObject(mem, bmp);
        // Parts that the cursor leaves transparent stay black and so give 0 bits.
        PatBlt(mem, 0, 0, w, h, BLACKNESS);
        DrawIconEx(mem, 0, 0, cursor, w, h, 0, nullptr, DI_NORMAL);
        const int rowBytes = (w + 7) / 8;
        unsigned char* out = new (std::nothrow) unsigned char[size_t(rowBytes) * size_t(h)]();
        if (out) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    COLORREF c = GetPixel(mem, x, y);
                    // A bit is set when the three channels average above 127: grey 127 sums to 381
                    // and stays 0, grey 128 sums to 384 and gives 1. The leftmost pixel is the
                    // highest bit, so x = 10 sets 0x20 in byte 1 of its row.
                    if (GetRValue(c) + GetGValue(c) + GetBValue(c) > 381)
                        out[y * rowBytes + x / 8] |= (unsigned char)(0x80 >> (x % 8));
                }
            if (buffer)
                *buffer = out;
            else
                delete[] out;
            if (width)
                *width = w;
            if (height)
                *height = h;
            ok = TRUE;
        }
        // The bitmap has to leave the DC before it can be deleted.
        SelectObject(mem, old);
    }
    if (bmp)
        DeleteObject(bmp);
    if (mem)
        DeleteDC(mem);
    ReleaseDC(GetDesktopWindow(), screen);
    DestroyCursor(cursor);
    return ok;
}

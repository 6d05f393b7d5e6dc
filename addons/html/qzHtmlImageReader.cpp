/*
 * Turns BMP and GIF files into the HTML viewer's in-memory bitmaps and writes such bitmaps back
 * out as BMP files. CreateImageReader picks a reader by type, and the reader is itself the image
 * that its Load fills. A BMP passes whole through ReadDIBFile to ReadDIBBytes, which checks sizes
 * and offsets before allocating and returns a block for Adopt to take over. A GIF is streamed
 * instead: GifSource delivers bytes, decodeImage turns codes into rows, and LineWriter stores them
 * in pixels that Create made beforehand. Where the file has colours they become a palette, and the
 * image's colour table then holds indices, so saving takes its colours from the palette.
 */
#include "addons/html/qzHtmlImageReader.h"

#include "foundation/qzPathUtils.h"
#include "graphics/qzBitmap.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace {

// Blocks built here start with a header of this size, whatever size the file's own header had.
const DWORD kHeaderSize = 40;
const DWORD kCoreHeaderSize = 12;
// A page's image file is read whole into memory: no longer than the largest image plus headers.
const uint64_t kMaxFileBytes = qzHTML_MAX_IMAGE_BYTES + 64 * 1024;

uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t get32(const unsigned char* p)
{
    // Each byte is widened before the shift: as a plain int, a top byte of 0x80 or more shifted by
    // 24 would run into the sign bit. Reading byte by byte also lets p have any alignment.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// Bytes in a stored row, rounded up to a multiple of four. A row 5 pixels wide at 24 bits has 120
// bits; (120 + 31) / 32 is 4, so it takes 16 bytes, one of them padding. The 64-bit arguments keep
// the product from wrapping for any 32-bit width.
uint64_t rowBytes(uint64_t width, uint64_t depth) { return ((width * depth + 31) / 32) * 4; }
bool validDepth(unsigned depth) { return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32; }

// The whole file, or false when it cannot be opened or read or is too long to be an image.
bool readWholeFile(const char* name, std::string& out)
{
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    // The limit is tested before the buffer is sized, and it also guarantees that the length fits
    // the DWORD that ReadFile takes.
    bool ok = GetFileSizeEx(file, &size) && uint64_t(size.QuadPart) <= kMaxFileBytes;
    if (ok) {
        out.resize(size_t(size.QuadPart));
        DWORD got = 0;
        // An empty file succeeds with empty bytes; a read that delivers fewer bytes than the size
        // promised fails.
        ok = out.empty() || (ReadFile(file, &out[0], DWORD(out.size()), &got, nullptr) && got == out.size());
    }
    CloseHandle(file);
    return ok;
}

// Unpacks run-length rows (8 or 4 bits a pixel) into zero-filled plain rows, bottom row first.
// Runs are clipped to the image; the data ends at its end-of-picture mark or its last byte.
void unpackRLE(const unsigned char* data, size_t size, unsigned depth, int width, int height, unsigned char* out,
               size_t stride)
{
    size_t i = 0;
    int x = 0, y = 0;
    // Stores one pixel at the current position and steps right. The bounds test is what keeps
    // writes inside the output, since move commands and literal runs can carry x or y beyond the
    // image; x advances even when nothing is stored. With 4 bits the even pixel is the high half
    // of its byte: x = 3 goes to the low half of byte 1.
    auto put = [&](int value) {
        if (x >= 0 && x < width && y >= 0 && y < height) {
            unsigned char* p = out + size_t(y) * stride;
            if (depth == 8) {
                p[x] = (unsigned char)value;
            } else {
                const int shift = (x & 1) ? 0 : 4;
                p[x / 2] = (unsigned char)((p[x / 2] & ~(0xF << shift)) | ((value & 0xF) << shift));
            }
        }
        x++;
    };
    // Commands come in pairs of bytes, so a single byte left at the end is ignored.
    while (i + 1 < size && y < height) {
        const unsigned count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its value: count 5 with value 0x12 gives 1,
            // 2, 1, 2, 1. The run stops at the right edge and does not wrap; only an end-of-line
            // or move command changes y.
            for (unsigned n = 0; n < count && x < width; n++)
                put(depth == 8 ? int(value) : int((n & 1) ? (value & 0xF) : (value >> 4)));
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            y++;
        } else if (value == 1) {  // end of picture
            break;
        } else if (value == 2) {  // move
            if (i + 1 >= size)
                break;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {  // a literal run, padded to a 16-bit boundary
            // Bytes the run takes up before padding. Five 4-bit pixels need 3 bytes and so advance
            // i by 4; the padding must be skipped or the next command would be read one byte off.
            // The loop below tests each byte against the data's end, so a run that is cut short
            // simply stops.
            const size_t bytes = depth == 8 ? value : (value + 1) / 2;
            for (unsigned n = 0; n < value && i + (depth == 8 ? n : n / 2) < size; n++) {
                const unsigned char b = data[i + (depth == 8 ? n : n / 2)];
                put(depth == 8 ? int(b) : int((n & 1) ? (b & 0xF) : (b >> 4)));
            }
            i += bytes + (bytes & 1);
        }
    }
}

}  // namespace

namespace qzHtmlDIBUtil {

// Converts any accepted header form to one layout: 40-byte header, masks if there are any,
// four-byte colour entries, then unpacked rows. The data is only read and the result is a separate
// block, unlocked, which the caller owns. Every rejection before the allocation returns null with
// nothing to release.
HGLOBAL ReadDIBBytes(const unsigned char* data, size_t size)
{
    // A file header is optional: without "BM" the bytes are a bare DIB.
    size_t start = 0;
    // Counted from the first byte of data, not from the info header. Zero means no offset was
    // given, and the pixels then follow the colour table directly.
    uint64_t pixelOffset = 0;
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        pixelOffset = get32(data + 10);
        start = 14;
    }
    if (size < start + 4)
        return nullptr;
    const unsigned char* raw = data + start;
    const DWORD headerSize = get32(raw);
    // The header of the new block, filled field by field. Fields the short 12-byte header lacks
    // stay zero, which makes its compression BI_RGB.
    BITMAPINFOHEADER h;
    std::memset(&h, 0, sizeof h);
    h.biSize = kHeaderSize;
    DWORD entrySize = 4;
    if (headerSize == kCoreHeaderSize) {
        if (size < start + kCoreHeaderSize)
            return nullptr;
        h.biWidth = get16(raw + 4);
        h.biHeight = get16(raw + 6);
        h.biBitCount = get16(raw + 10);
        // Colour entries after the short header are blue, green and red without a fourth byte.
        entrySize = 3;
    } else if (headerSize >= kHeaderSize && headerSize <= 124) {
        if (size < start + headerSize)
            return nullptr;
        // Width and height are signed here, so a value with the top bit set turns negative and is
        // refused below. That includes negative heights, which mark rows stored top first.
        h.biWidth = LONG(get32(raw + 4));
        h.biHeight = LONG(get32(raw + 8));
        h.biBitCount = get16(raw + 14);
        h.biCompression = get32(raw + 16);
        h.biSizeImage = get32(raw + 20);
        h.biXPelsPerMeter = LONG(get32(raw + 24));
        h.biYPelsPerMeter = LONG(get32(raw + 28));
        h.biClrUsed = get32(raw + 32);
    } else {
        return nullptr;
    }
    h.biPlanes = 1;

    // The shape of the picture: a known depth, positive sizes (rows bottom first) and a pixel
    // block of sane size.
    const unsigned depth = h.biBitCount;
    if (!validDepth(depth) || h.biWidth <= 0 || h.biHeight <= 0)
        return nullptr;
    const uint64_t stride = rowBytes(uint64_t(h.biWidth), depth);
    // Both factors come from positive 32-bit sizes, so the product fits 64 bits and the limit is
    // compared with the true size. Once past it, the later casts to DWORD and size_t lose nothing.
    const uint64_t plain = stride * uint64_t(h.biHeight);
    if (plain > qzHTML_MAX_IMAGE_BYTES)
        return nullptr;
    switch (h.biCompression) {
    case BI_RGB: break;
    // The run-length forms fix the pixel depth, and unpackRLE chooses its pixel format by depth
    // alone, so a mismatch must not get through.
    case BI_RLE8: if (depth != 8) return nullptr; break;
    case BI_RLE4: if (depth != 4) return nullptr; break;
    case BI_BITFIELDS: if (depth != 16 && depth != 32) return nullptr; break;
    default: return nullptr;
    }

    // Masks follow a 40-byte header and sit inside the longer ones.
    uint64_t table = start + headerSize;
    unsigned char masks[12];
    if (h.biCompression == BI_BITFIELDS) {
        // A header of 52 bytes or more holds the masks at bytes 40 to 51, already covered by the
        // header size check. For a shorter one they are extra bytes in front of the colour table,
        // so the table start moves by 12.
        if (headerSize >= 52) {
            std::memcpy(masks, raw + 40, 12);
        } else {
            if (size < table + 12)
                return nullptr;
            std::memcpy(masks, data + table, 12);
            table += 12;
        }
    }

    // Colours: at most 256, and no more than the depth can index.
    uint64_t colours = h.biClrUsed;
    // No count given means a full table: 16 entries at 4 bits, none above 8 bits. A 4-bit image
    // claiming 17 colours is refused below.
    if (headerSize == kCoreHeaderSize || colours == 0)
        colours = depth <= 8 ? (1u << depth) : 0;
    if (colours > 256 || (depth <= 8 && colours > (1u << depth)))
        return nullptr;
    const DWORD kept = depth <= 8 ? DWORD(colours) : 0;  // tables of deeper images only advise
    // Uses colours and not kept: a 24-bit image listing 10 colours has none of them copied, but
    // its pixels still begin 40 bytes further on.
    const uint64_t tableEnd = table + colours * entrySize;
    if (tableEnd > size)
        return nullptr;

    // Pixels at the file's offset when it gives one, never inside the headers.
    uint64_t pixelStart = tableEnd;
    // An 8-bit file with 256 four-byte colours has its table end at 14 + 40 + 1024 = 1078; a
    // smaller offset would read headers as pixels. Both ways pixelStart ends up no larger than
    // size, so the subtractions from size below cannot wrap.
    if (pixelOffset) {
        if (pixelOffset < tableEnd || pixelOffset > size)
            return nullptr;
        pixelStart = pixelOffset;
    }
    const bool packed = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    uint64_t stored = plain;
    if (packed) {
        // Run-length data: the header's size, within the file (the whole rest when it gives 0).
        stored = h.biSizeImage ? h.biSizeImage : size - pixelStart;
        if (stored == 0)
            return nullptr;
    }
    if (stored > size - pixelStart)
        return nullptr;

    const DWORD masksOut = h.biCompression == BI_BITFIELDS ? 12 : 0;
    // GHND asks for a movable block filled with zeros. The zeros matter: unpackRLE writes only the
    // pixels its data names, and those skipped by moves or early line ends keep index 0.
    HGLOBAL block = GlobalAlloc(GHND, SIZE_T(kHeaderSize + masksOut + kept * 4 + plain));
    if (!block)
        return nullptr;
    unsigned char* q = static_cast<unsigned char*>(GlobalLock(block));
    if (!q) {
        GlobalFree(block);
        return nullptr;
    }
    // The header must describe the block as it is now, not as the file was: plain rows, their full
    // size and the number of entries actually kept.
    h.biCompression = packed ? BI_RGB : h.biCompression;
    h.biSizeImage = DWORD(plain);
    h.biClrUsed = kept;
    std::memcpy(q, &h, sizeof h);
    unsigned char* p = q + kHeaderSize;
    if (masksOut) {
        std::memcpy(p, masks, 12);
        p += 12;
    }
    for (DWORD i = 0; i < kept; i++) {
        const unsigned char* e = data + table + i * entrySize;
        p[4 * i] = e[0];
        p[4 * i + 1] = e[1];
        p[4 * i + 2] = e[2];
        p[4 * i + 3] = 0;
    }
    p += kept * 4;
    if (packed)
        unpackRLE(data + pixelStart, size_t(stored), depth, int(h.biWidth), int(h.biHeight), p, size_t(stride));
    else
        std::memcpy(p, data + pixelStart, size_t(plain));
    GlobalUnlock(block);
    return block;
}

// The file comes first, and the resource is tried whenever the file cannot be opened, read in full
// or is over the limit. A file that was read but is malformed gives null without trying the
// resource.
HGLOBAL ReadDIBFile(const char* name)
{
    std::string bytes;
    if (readWholeFile(name, bytes))
        return ReadDIBBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // No such file: the program's own bitmap resource of that name (a bare DIB).
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HRSRC found = name && *name ? FindResourceA(instance, name, MAKEINTRESOURCEA(2)) : nullptr;
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return nullptr;
    // The resource memory belongs to the module; ReadDIBBytes copies out of it, so the result is
    // freed like one read from a file.
    return ReadDIBBytes(static_cast<const unsigned char*>(data), SizeofResource(instance, found));
}

Bool WriteDIBFile(const char* name, HGLOBAL dib, qzColourMap* palette)
{
    const BITMAPINFOHEADER* h = dib ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib)) : nullptr;
    if (!h || !name)
        return FALSE;
    const DWORD masks = h->biCompression == BI_BITFIELDS ? 12 : 0;
    // An entry count of zero in the header stands for a full table at depths up to 8 and for no
    // table above that. Images with masks are written without colour entries.
    const DWORD entries = masks ? 0 : (h->biClrUsed ? h->biClrUsed : (h->biBitCount <= 8 ? (1u << h->biBitCount) : 0));
    const DWORD image = DWORD(rowBytes(uint64_t(h->biWidth), h->biBitCount) * uint64_t(h->biHeight));
    const DWORD offset = 14 + kHeaderSize + masks + entries * 4;
    std::string out;
    // The whole file is put together in memory first. For a 10 by 10 image with 256 colours, rows
    // take 12 bytes, so 120 bytes of pixels start at offset 1078 and the file has 1198 bytes.
    out.resize(size_t(offset) + image);
    unsigned char* p = reinterpret_cast<unsigned char*>(&out[0]);
    p[0] = 'B';
    p[1] = 'M';
    const DWORD total = offset + image;
    std::memcpy(p + 2, &total, 4);
    std::memset(p + 6, 0, 4);
    std::memcpy(p + 10, &offset, 4);
    const unsigned char* from = reinterpret_cast<const unsigned char*>(h);
    std::memcpy(p + 14, from, kHeaderSize + masks + entries * 4 + image);
    BITMAPINFOHEADER* written = reinterpret_cast<BITMAPINFOHEADER*>(p + 14);
    written->biSizeImage = image;
    written->biClrUsed = entries;
    // From here on only the copy in out is used; h must not be followed after the unlock. Changing
    // colours in the copy leaves the image's own table of palette indices as it was.
    GlobalUnlock(dib);
    // The file holds colours, not the palette indices the image draws with.
    if (palette && palette->GetHPALETTE() && entries) {
        PALETTEENTRY colours[256];
        std::memset(colours, 0, sizeof colours);
        const UINT got = GetPaletteEntries(palette->GetHPALETTE(), 0, entries > 256 ? 256 : entries, colours);
        RGBQUAD* table = reinterpret_cast<RGBQUAD*>(p + 14 + kHeaderSize);
        for (DWORD i = 0; i < entries && i < 256; i++) {
            // Entries past the end of the palette repeat its first colour. The fields are copied
            // one by one because PALETTEENTRY stores red first and RGBQUAD blue first.
            const PALETTEENTRY& c = colours[i < got ? i : 0];
            table[i].rgbRed = c.peRed;
            table[i].rgbGreen = c.peGreen;
            table[i].rgbBlue = c.peBlue;
            table[i].rgbReserved = 0;
        }
    }
    return qzWriteFileReplacing(name, out.data(), out.size());
}

}  // namespace qzHtmlDIBUtil

// --- readers -------------------------------------------------------------------------------

qzHtmlImageReader::qzHtmlImageReader(const char* name)
{
    // Null becomes an empty name and a name too long is cut. The terminator is set separately
    // because strncpy writes none when the source fills the space.
    std::strncpy(fileName, name ? name : "", sizeof fileName - 1);
    fileName[sizeof fileName - 1] = 0;
}

// Returns a new reader that the caller must delete, or null both for a type without a reader and
// when memory is short. Nothing is loaded yet.
qzHtmlImageReader* CreateImageReader(const char* fileName, int type)
{
    switch (type) {
    case qzHTML_IMAGE_BMP: return new (std::nothrow) qzHtmlBMPReader(fileName);
    case qzHTML_IMAGE_GIF: return new (std::nothrow) qzHtmlGIFReader(fileName);
    default: return nullptr;
    }
}

Bool qzHtmlBMPReader::Load(const char* name)
{
    if (!Adopt(qzHtmlDIBUtil::ReadDIBFile(NameOr(name))))
        return FALSE;
    // The palette has to be made from the colour table before SetPalette is called, as that call
    // replaces the table's colours with indices. An image without colours gets no palette and
    // still counts as loaded.
    HPALETTE native = qzHtmlDIBUtil::CreateDIBPalette(dib, 0);
    if (native) {
        // On success the colour map holds the palette handle; if the map cannot be made, the
        // handle is still ours and is deleted here.
        qzColourMap* map = new (std::nothrow) qzColourMap(native);
        if (map)
            SetPalette(map);
        else
            DeleteObject(native);
    }
    return TRUE;
}

Bool qzHtmlBMPReader::Save(const char* name)
{
    return qzHtmlDIBUtil::WriteDIBFile(NameOr(name), dib, palette);
}

// --- GIF -----------------------------------------------------------------------------------

namespace {

// Bytes of a GIF file through a read-ahead buffer; a read past the end sets the end flag and
// gives 0.
class GifSource {
public:
    explicit GifSource(const char* name)
    {
        file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~GifSource()
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    GifSource(const GifSource&) = delete;
    GifSource& operator=(const GifSource&) = delete;

    bool Open() const { return file != INVALID_HANDLE_VALUE; }
    bool AtEnd() const { return ended; }
    int Byte()
    {
        // Both counters start at 0, so the first call fills the buffer. A failed read counts as
        // the end, and the end is final: no new bytes arrive, so later calls return 0 without
        // touching the file.
        if (position == filled) {
            DWORD got = 0;
            if (ended || !ReadFile(file, buffer, sizeof buffer, &got, nullptr) || got == 0) {
                ended = true;
                return 0;
            }
            filled = got;
            position = 0;
        }
        return buffer[position++];
    }
    // The end flag is set by reading past the last byte, not by reaching it, so a request ending
    // exactly at the end of the file succeeds. On failure the bytes that could not be read are 0.
    bool Read(unsigned char* out, size_t n)
    {
        for (size_t i = 0; i < n; i++)
            out[i] = (unsigned char)Byte();
        return !ended;
    }
    // Skips data sub-blocks up to the empty one.
    bool SkipBlocks()
    {
        // Each sub-block is a length byte and that many bytes, and a length of 0 closes the list.
        // Testing the end flag stops the walk in a file that breaks off.
        for (int n = Byte(); n && !ended; n = Byte())
            for (int i = 0; i < n; i++)
                Byte();
        return !ended;
    }

private:
    HANDLE file = INVALID_HANDLE_VALUE;
    unsigned char buffer[16384];
    DWORD filled = 0, position = 0;
    bool ended = false;
};

// Writes decoded rows into the DIB in the file's row order, interlaced or not.
class LineWriter {
public:
    LineWriter(qzHtmlDIB& image, bool interlaced) : image(image), interlaced(interlaced) {}

    // False once the image is full.
    bool Write(const unsigned char* row)
    {
        if (done)
            return false;
        const int width = image.width, height = image.height;
        // GIF rows run from the top down while the DIB stores the bottom row first, hence the
        // flipped row number. Only width bytes are copied; the stride may be longer because of
        // padding.
        std::memcpy(image.pixels + size_t(height - 1 - row_) * size_t(image.stride), row, size_t(width));
        written++;
        if (!interlaced) {
            row_++;
        } else {
            row_ += step;
            // Interlaced rows come in four passes. With height 5 the order is 0, 4, 2, 1, 3: after
            // row 0 the next would be 8, so the second pass starts at 4, and so on. It is a loop
            // because a low image can have passes without any rows, which must be skipped.
            while (row_ >= height && pass < 4) {
                static const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
                pass++;
                if (pass < 4) {
                    row_ = starts[pass];
                    step = steps[pass];
                }
            }
        }
        if (written >= height || row_ >= height)
            done = true;
        return !done;
    }
    bool Full() const { return done; }

private:
    qzHtmlDIB& image;
    bool interlaced;
    int row_ = 0, step = 8, pass = 0, written = 0;
    bool done = false;
};

// Standard GIF LZW: variable-width codes, least significant bit first, in data sub-blocks.
int decodeImage(GifSource& in, qzHtmlDIB& image, bool interlaced, int* badCodes)
{
    // The first byte gives the bits of a literal. With 8, literals are 0 to 255, clear is 256, end
    // is 257, the first free table entry is 258 and codes start 9 bits wide.
    const int codeSize = in.Byte();
    if (in.AtEnd())
        return qzGIF_DECODE_TRUNCATED;
    if (codeSize < 2 || codeSize > 9)
        return qzGIF_DECODE_BAD_CODE_SIZE;
    const int clear = 1 << codeSize, end = clear + 1;
    const int width = image.width;
    unsigned char* row = new (std::nothrow) unsigned char[size_t(width) + 1];
    // Each table entry is a string stored as the code of its beginning (prefix) plus its last byte
    // (suffix). Codes have at most 12 bits, so 4096 entries cover every code that can be read, and
    // zero filling gives entries not yet set a defined value.
    uint16_t* prefix = new (std::nothrow) uint16_t[4096]();
    unsigned char* suffix = new (std::nothrow) unsigned char[4096]();
    unsigned char* stack = new (std::nothrow) unsigned char[4097];
    int result = qzGIF_DECODE_OK;
    if (!row || !prefix || !suffix || !stack) {
        result = qzGIF_DECODE_NO_MEMORY;
    } else {
        LineWriter lines(image, interlaced);
        int width_ = codeSize + 1, limit = 1 << width_, next = end + 1;
        int previous = -1, first = 0;
        uint32_t bits = 0;
        int bitCount = 0, blockLeft = 0, x = 0;
        bool blocksEnded = false;
        for (int i = 0; i < clear; i++) {
            prefix[i] = 0;
            suffix[i] = (unsigned char)i;
        }
        // Collects pixels into a row and passes on each full row. False means the image has all
        // its rows, and decoding stops even if more codes follow.
        auto emit = [&](int value) -> bool {
            row[x++] = (unsigned char)value;
            if (x == width) {
                x = 0;
                return lines.Write(row);
            }
            return true;
        };
        for (;;) {
            // The next code from the sub-blocks.
            while (bitCount < width_) {
                // Codes may straddle sub-blocks, so leftover bits are kept when a new block
                // begins. At most 11 bits remain when a byte is added to reach a 12-bit code, so
                // bits never holds more than 19.
                if (blockLeft == 0) {
                    blockLeft = in.Byte();
                    if (in.AtEnd())
                        break;
                    if (blockLeft == 0) {
                        blocksEnded = true;
                        break;
                    }
                }
                bits |= uint32_t(in.Byte()) << bitCount;
                bitCount += 8;
                blockLeft--;
                if (in.AtEnd())
                    break;
            }
            if (in.AtEnd()) {
                // The file broke off inside the data, which makes Load drop the image; a closing
                // empty block without an end code, handled next, keeps the rows decoded so far.
                result = qzGIF_DECODE_TRUNCATED;
                break;
            }
            if (blocksEnded)
                break;  // the data ended without an end code: what was decoded stays
            const int code = int(bits & ((1u << width_) - 1));
            bits >>= width_;
            bitCount -= width_;

            if (code == clear) {
                // A clear code returns to the starting code width and an empty table. Old entries
                // need no wiping, since codes from next upwards are not looked up directly.
                width_ = codeSize + 1;
                limit = 1 << width_;
                next = end + 1;
                previous = -1;
                continue;
            }
            if (code == end)
                break;
            if (previous < 0) {
                // The first code after a clear stands for itself; one that is no literal counts as 0.
                first = previous = code < clear ? code : 0;
                if (!emit(first))
                    break;
                continue;
            }
            int current = code;
            int depthOnStack = 0;
            // A code equal to next names the string about to be added: the previous string
            // followed by its own first byte. With 2-bit literals, codes 4, 1, 6 mean clear, pixel
            // 1, then entry 6 before it exists, giving 1, 1. A code above next is counted as bad
            // and decoded the same way.
            if (code >= next) {
                if (code > next)
                    (*badCodes)++;
                stack[depthOnStack++] = (unsigned char)first;
                current = previous;
            }
            // Following prefixes yields the string backwards, so it is stacked and emitted from
            // the top. The cap bounds the walk whatever the links hold and leaves the last of the
            // 4097 places for the push after the loop.
            while (current >= clear && depthOnStack < 4096) {
                stack[depthOnStack++] = suffix[current];
                current = prefix[current];
            }
            stack[depthOnStack++] = (unsigned char)current;
            // The first byte of this string is also the last byte of the entry added below, so it
            // must be set before that step.
            first = current;
            bool full = false;
            while (depthOnStack > 0 && !full)
                full = !emit(stack[--depthOnStack]);
            if (full)
                break;
            // A full table stays as it is until the next clear code, and codes remain 12 bits
            // wide.
            if (next < 4096) {
                prefix[next] = uint16_t(previous);
                suffix[next] = (unsigned char)first;
                next++;
                // Codes grow as soon as the next free entry no longer fits. With 2-bit literals,
                // entries 6 and 7 fill the 3-bit range; next becomes 8 and the following code is
                // read with 4 bits.
                if (next >= limit && width_ < 12) {
                    width_++;
                    limit <<= 1;
                }
            }
            previous = code;
        }
        // An unfinished last row is filled up with index 0 and written; rows never reached keep
        // what Create put there.
        if (result == qzGIF_DECODE_OK && x > 0 && !lines.Full()) {
            std::memset(row + x, 0, size_t(width - x));
            lines.Write(row);
        }
    }
    delete[] row;
    delete[] prefix;
    delete[] suffix;
    delete[] stack;
    return result;
}

}  // namespace

Bool qzHtmlGIFReader::Load(const char* name)
{
    // Clearing first means that a file failing before the image is created leaves no earlier
    // picture behind.
    Clear();
    badCodes = 0;
    lastError = qzGIF_DECODE_OK;
    GifSource in(NameOr(name));
    if (!in.Open())
        return FALSE;
    unsigned char screen[13];
    if (!in.Read(screen, sizeof screen) || std::memcmp(screen, "GIF8", 4) != 0)
        return FALSE;
    unsigned char globalTable[768], localTable[768];
    int globalCount = 0;
    if (screen[10] & 0x80) {
        // The low three bits give the table size: 0 means 2 colours and 7 means 256, which at
        // three bytes each just fills the 768-byte buffer.
        globalCount = 2 << (screen[10] & 7);
        if (!in.Read(globalTable, size_t(globalCount) * 3))
            return FALSE;
    }
    for (;;) {
        const int block = in.Byte();
        if (in.AtEnd())
            return FALSE;
        if (block == '!') {
            // Extensions are skipped whatever their label, so anything they say about the image,
            // such as transparency or timing, has no effect.
            in.Byte();  // the label
            if (!in.SkipBlocks())
                return FALSE;
            continue;
        }
        if (block != ',')
            return FALSE;  // no image in the file
        unsigned char descriptor[9];
        if (!in.Read(descriptor, sizeof descriptor))
            return FALSE;
        const int imageWidth = get16(descriptor + 4), imageHeight = get16(descriptor + 6);
        const int packed = descriptor[8];
        // A table belonging to the image itself takes precedence over the file's common one; with
        // neither, no palette is set.
        const unsigned char* table = globalCount ? globalTable : nullptr;
        int count = globalCount;
        if (packed & 0x80) {
            count = 1 << ((packed & 7) + 1);
            if (!in.Read(localTable, size_t(count) * 3))
                return FALSE;
            table = localTable;
        }
        // The size comes from the image's own descriptor, not from the screen size in the file
        // header, and the image's position on that screen is not used.
        if (imageWidth <= 0 || imageHeight <= 0 || !Create(imageWidth, imageHeight, 8))
            return FALSE;
        if (table) {
            unsigned char r[256], g[256], b[256];
            std::memset(r, 0, sizeof r);
            std::memset(g, 0, sizeof g);
            std::memset(b, 0, sizeof b);
            for (int i = 0; i < count; i++) {
                r[i] = table[3 * i];
                g[i] = table[3 * i + 1];
                b[i] = table[3 * i + 2];
            }
            // All 256 entries are passed even for a smaller table, so every 8-bit pixel value has
            // a colour; those past count are black.
            SetPaletteFromRGB(256, r, g, b);
        }
        // Bad codes are only counted in badCodes. The load fails on the returned result alone, so
        // an image with bad codes can still be shown.
        lastError = decodeImage(in, *this, (packed & 0x40) != 0, &badCodes);
        if (lastError != qzGIF_DECODE_OK) {
            // A damaged image is not shown half made.
            Clear();
            return FALSE;
        }
        return TRUE;  // the first image only
    }
}

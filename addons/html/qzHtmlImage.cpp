/*
 * Holds a picture as a device-independent bitmap (DIB) in one global memory block, gives access to
 * its pixels and palette, draws it, and offers helpers that work on bare DIB blocks. A file image
 * picks a reader by the file's extension, lets it decode, and moves the result over before
 * deleting the reader. A block enters through Adopt, which locks it and derives size, stride and
 * pixel address from the header; it stays locked until Clear, so the cached address remains
 * usable. Create and Adopt both clear first, so a palette has to be set after them. Once a palette
 * is set, the block's colour table holds palette indices instead of colours, and drawing and
 * colour writes follow the palette flag.
 */
#include "addons/html/qzHtmlImage.h"

#include "addons/html/qzHtmlImageReader.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzDC.h"
#include "graphics/qzDIB.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Table and pixel offsets are counted from this constant and not from biSize, so a block must
// begin with a plain 40-byte BITMAPINFOHEADER.
const DWORD kHeaderSize = 40;

// The sixteen standard colours the colour table of a new DIB repeats.
const RGBQUAD kStandard[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},     {0, 128, 0, 0},     {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0},   {128, 128, 0, 0},   {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},     {0, 255, 0, 0},     {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0},   {255, 255, 0, 0},   {255, 255, 255, 0},
};

bool validDepth(int depth) { return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32; }

// DIB rows are padded to a multiple of four bytes: 10 pixels of 24 bits are 240 bits, which round
// up to 8 groups of 32 bits, or 32 bytes. The arithmetic is 64-bit so that a large width cannot
// overflow before the size is checked.
uint64_t rowBytes(uint64_t width, uint64_t depth) { return ((width * depth + 31) / 32) * 4; }

// Entries of the colour table: colours used, else all a depth up to 8 can index.
DWORD tableEntries(const BITMAPINFOHEADER* h)
{
    // With BI_BITFIELDS three colour masks follow the header instead of a table; masksBytes counts
    // their 12 bytes.
    if (h->biCompression == BI_BITFIELDS)
        return 0;
    if (h->biClrUsed)
        return h->biClrUsed;
    return h->biBitCount <= 8 ? (1u << h->biBitCount) : 0;
}

DWORD masksBytes(const BITMAPINFOHEADER* h) { return h->biCompression == BI_BITFIELDS ? 12 : 0; }

// The pixels follow the header, the masks and the table. For an 8-bit image with 256 entries that
// is 40 + 0 + 1024 = byte 1064; for a plain 24-bit one without a table it is byte 40.
unsigned char* bitsOf(BITMAPINFOHEADER* h)
{
    return reinterpret_cast<unsigned char*>(h) + kHeaderSize + masksBytes(h) + tableEntries(h) * 4;
}

}  // namespace

// --- types ---------------------------------------------------------------------------------

int ImageTypeFromExtension(const char* extension)
{
    // The names must stay in alphabetical order, because the lookup below is a binary search.
    // "png" is compared with JPG, then found at PNG; "jpeg" matches no entry and gives -1.
    static const struct {
        const char* name;
        int type;
    } table[] = {{"BMP", qzHTML_IMAGE_BMP}, {"GIF", qzHTML_IMAGE_GIF}, {"JPG", qzHTML_IMAGE_JPG},
                 {"PNG", qzHTML_IMAGE_PNG}, {"XPM", qzHTML_IMAGE_XPM}};
    if (!extension)
        return -1;
    int low = 0, high = int(sizeof table / sizeof table[0]) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = _stricmp(extension, table[middle].name);
        if (order == 0)
            return table[middle].type;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

// The result points into the name passed in, so it lives only as long as that string. A name
// without a dot, or ending in one, gives null.
const char* FileExtension(const char* name)
{
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    return (dot && dot[1]) ? dot + 1 : nullptr;
}

// --- images --------------------------------------------------------------------------------

qzHtmlImage::qzHtmlImage() : pixels(nullptr), width(0), height(0), depth(0), flags(0), stride(0) {}

qzHtmlDIB::qzHtmlDIB() : dib(nullptr), palette(nullptr) {}

// Converts the bitmap into a DIB block of its own. Without a bitmap handle, or when the conversion
// fails, the image stays empty.
qzHtmlDIB::qzHtmlDIB(qzBitmap* bitmap) : dib(nullptr), palette(nullptr)
{
    if (!bitmap || !bitmap->GetHBITMAP())
        return;
    qzColourMap* map = bitmap->GetColourMap();
    HGLOBAL block = BitmapToDIB(bitmap->GetHBITMAP(), map ? map->GetHPALETTE() : nullptr);
    // Adopt has to run first, since it sets the depth tested here and would delete a palette set
    // earlier. Above 8 bits the pixels hold colours and not indices, so the map is not applied.
    if (block && Adopt(block) && map && map->GetNumberOfEntries() > 0 && depth <= 8) {
        const int n = map->GetNumberOfEntries();
        // One buffer holds three planes of n bytes, reds, then greens, then blues.
        // SetPaletteFromRGB builds a new map from them, so the bitmap keeps its own.
        unsigned char* r = new (std::nothrow) unsigned char[size_t(n) * 3];
        if (r) {
            for (int i = 0; i < n; i++)
                map->GetRGB(i, &r[i], &r[n + i], &r[2 * n + i]);
            SetPaletteFromRGB(n, r, r + n, r + 2 * n);
            delete[] r;
        }
    }
}

qzHtmlDIB::~qzHtmlDIB() { Clear(); }

// Undoes the lock Adopt took and frees the block and the palette. Everything is reset, so a second
// call does nothing and the object can be filled again.
void qzHtmlDIB::Clear()
{
    if (dib) {
        GlobalUnlock(dib);
        GlobalFree(dib);
    }
    dib = nullptr;
    delete palette;
    palette = nullptr;
    pixels = nullptr;
    width = height = depth = stride = 0;
    flags = 0;
}

// Moves the block and palette without copying pixels. The block's lock moves along with it, so the
// pixel address taken from the other image stays valid here.
void qzHtmlDIB::TakeFrom(qzHtmlDIB& other)
{
    if (&other == this)
        return;
    Clear();
    dib = other.dib;
    palette = other.palette;
    pixels = other.pixels;
    width = other.width;
    height = other.height;
    depth = other.depth;
    flags = other.flags;
    stride = other.stride;
    // Both pointers are nulled before Clear; otherwise it would free the block and palette that
    // now belong to this object.
    other.dib = nullptr;
    other.palette = nullptr;
    other.Clear();
}

// Takes ownership of the block even on failure: one that cannot be locked is freed here, so the
// caller must not free it again.
Bool qzHtmlDIB::Adopt(HGLOBAL block)
{
    Clear();
    if (!block)
        return FALSE;
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    if (!h) {
        GlobalFree(block);
        return FALSE;
    }
    // There is no matching unlock in this method. The lock is held until Clear because pixels
    // points straight into the block.
    dib = block;
    width = int(h->biWidth);
    height = int(h->biHeight);
    depth = h->biBitCount;
    flags = depth > 8 ? qzHTML_IMAGE_DEEP : 0;
    stride = int(rowBytes(uint64_t(width), uint64_t(depth)));
    pixels = bitsOf(h);
    return TRUE;
}

// Returns the bytes per row, or 0 when the depth, the size or the allocation is refused; the old
// picture is gone in either case.
int qzHtmlDIB::Create(int newWidth, int newHeight, int newDepth, int newFlags)
{
    Clear();
    HGLOBAL block = qzHtmlDIBUtil::CreateDIBHeader(newDepth, newWidth, newHeight);
    if (!Adopt(block))
        return 0;
    // Set after Adopt, which has just written its own flags. -1 asks for the default by depth.
    flags = (unsigned char)(newFlags == -1 ? (newDepth <= 8 ? 0 : qzHTML_IMAGE_DEEP) : newFlags);
    return stride;
}

// Rows are counted as they lie in memory, so in a DIB of positive height y = 0 is the bottom line
// of the picture. Returns -1 outside the image or above 8 bits.
int qzHtmlDIB::GetPixelIndex(int x, int y)
{
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height || depth > 8)
        return -1;
    // At depth 4, x = 3 starts at bit 12, so it lies in byte 1 with shift 8 - 4 - 4 = 0, the low
    // half. At depth 1, x = 10 is in byte 1 with shift 8 - 1 - 2 = 5.
    const unsigned char byte = pixels[size_t(y) * size_t(stride) + size_t(x) * size_t(depth) / 8];
    // Depths below 8 keep several pixels a byte, the first in the high bits.
    const int shift = 8 - depth - int((size_t(x) * size_t(depth)) % 8);
    return (byte >> shift) & ((1 << depth) - 1);
}

Bool qzHtmlDIB::SetPixelIndex(int x, int y, int index)
{
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height || depth > 8)
        return FALSE;
    unsigned char& byte = pixels[size_t(y) * size_t(stride) + size_t(x) * size_t(depth) / 8];
    const int shift = 8 - depth - int((size_t(x) * size_t(depth)) % 8);
    const int mask = ((1 << depth) - 1) << shift;
    // Only this pixel's bits change; its neighbours in the byte are kept. An index too large for
    // the depth loses its high bits, so 17 at depth 4 is stored as 1.
    byte = (unsigned char)((byte & ~mask) | ((index << shift) & mask));
    return TRUE;
}

Bool qzHtmlDIB::SetPixelRGB(int x, int y, int red, int green, int blue)
{
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height)
        return FALSE;
    // An image with a palette stores the index the palette gives for the colour. SetPixelIndex
    // refuses depths above 8, so this path works for indexed images only.
    if (flags & qzHTML_IMAGE_PALETTE) {
        if (!palette)
            return FALSE;
        return SetPixelIndex(x, y, palette->GetPixel((unsigned char)red, (unsigned char)green, (unsigned char)blue));
    }
    if (depth < 24)
        return FALSE;
    // DIB pixels of 24 and 32 bits keep their bytes in the order blue, green, red. The fourth byte
    // of a 32-bit pixel is left alone.
    unsigned char* p = pixels + size_t(y) * size_t(stride) + size_t(x) * size_t(depth) / 8;
    p[0] = (unsigned char)blue;
    p[1] = (unsigned char)green;
    p[2] = (unsigned char)red;
    return TRUE;
}

// The three outputs are written only when the result is TRUE.
Bool qzHtmlDIB::GetPixelRGB(int x, int y, int* red, int* green, int* blue)
{
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height)
        return FALSE;
    if (palette) {
        unsigned char r = 0, g = 0, b = 0;
        if (!palette->GetRGB(GetPixelIndex(x, y), &r, &g, &b))
            return FALSE;
        *red = r;
        *green = g;
        *blue = b;
        return TRUE;
    }
    if (depth < 24)
        return FALSE;
    const unsigned char* p = pixels + size_t(y) * size_t(stride) + size_t(x) * size_t(depth) / 8;
    *blue = p[0];
    *green = p[1];
    *red = p[2];
    return TRUE;
}

// Takes ownership of the map, which must come from new and must not be shared with another image,
// since Clear deletes it. Passing the map already held does not delete it and just writes the
// table again.
void qzHtmlDIB::SetPalette(qzColourMap* map)
{
    if (map != palette) {
        delete palette;
        palette = map;
    }
    if (!palette)
        return;
    // This flag makes the drawing methods pass DIB_PAL_COLORS, which reads the colour table as
    // 16-bit palette indices. The table must therefore be rewritten as indices in the same step.
    flags |= qzHTML_IMAGE_PALETTE | qzHTML_IMAGE_DEEP;
    if (dib)
        qzHtmlDIBUtil::SetDIBColourTable(dib, palette, TRUE);
}

// The caller keeps its arrays. A missing green plane repeats the reds and a missing blue plane
// repeats the greens, so reds alone give a grey scale.
void qzHtmlDIB::SetPaletteFromRGB(int count, const unsigned char* reds, const unsigned char* greens,
                                  const unsigned char* blues)
{
    if (count <= 0 || !reds)
        return;
    if (!greens)
        greens = reds;
    if (!blues)
        blues = greens;
    qzColourMap* map = new (std::nothrow) qzColourMap(count, reds, greens, blues);
    if (map)
        SetPalette(map);
}

void qzHtmlDIB::SetPaletteFromTriples(int count, const unsigned char* triples)
{
    if (count <= 0 || !triples)
        return;
    unsigned char* split = new (std::nothrow) unsigned char[size_t(count) * 3];
    if (!split)
        return;
    for (int i = 0; i < count; i++) {
        // Turns interleaved triples into planes: with two colours, r0 g0 b0 r1 g1 b1 becomes r0 r1
        // g0 g1 b0 b1.
        split[i] = triples[3 * i];
        split[count + i] = triples[3 * i + 1];
        split[2 * count + i] = triples[3 * i + 2];
    }
    SetPaletteFromRGB(count, split, split + count, split + 2 * count);
    delete[] split;
}

namespace {

// The native context of a device context for one drawing, in device coordinates, with the
// image's palette realised; everything is given back when it goes.
class NativeDrawing {
public:
    // The palette has to be realised before drawing, because DIB_PAL_COLORS indices refer to the
    // palette selected in the context. Without a context hdc stays null, and callers must test it.
    NativeDrawing(qzDC* dc, qzColourMap* palette) : dc(dc)
    {
        hdc = dc ? dc->AcquireHDC() : nullptr;
        if (hdc && palette && palette->GetHPALETTE()) {
            oldPalette = SelectPalette(hdc, palette->GetHPALETTE(), FALSE);
            RealizePalette(hdc);
        }
    }
    ~NativeDrawing()
    {
        if (!hdc)
            return;
        // The earlier palette goes back before the context is released, so the image's palette is
        // no longer selected there and can be deleted with the image.
        if (oldPalette)
            SelectPalette(hdc, oldPalette, FALSE);
        dc->ReleaseAcquiredHDC(hdc);
    }
    // A copy would restore the palette and release the context a second time.
    NativeDrawing(const NativeDrawing&) = delete;
    NativeDrawing& operator=(const NativeDrawing&) = delete;

    qzDC* dc;
    HDC hdc = nullptr;
    HPALETTE oldPalette = nullptr;
};

}  // namespace

// Draws without scaling. Only the position is converted from logical units; the width and height
// go to Windows as device pixels, and -1 stands for the full image size.
void qzHtmlDIB::Draw(qzDC* dc, int x, int y, int drawWidth, int drawHeight, int sourceX, int sourceY)
{
    if (!dib || !pixels)
        return;
    NativeDrawing native(dc, palette);
    if (!native.hdc)
        return;
    const int dx = dc->LogicalToDeviceX(float(x)), dy = dc->LogicalToDeviceY(float(y));
    if (drawWidth == -1)
        drawWidth = width;
    if (drawHeight == -1)
        drawHeight = height;
    // The block is already locked, so this only raises the lock count and yields the header
    // address; the unlock below leaves the lock from Adopt in place.
    BITMAPINFO* info = static_cast<BITMAPINFO*>(static_cast<void*>(GlobalLock(dib)));
    SetDIBitsToDevice(native.hdc, dx, dy, DWORD(drawWidth), DWORD(drawHeight), sourceX, sourceY, 0, UINT(height),
                      pixels, info, (flags & qzHTML_IMAGE_PALETTE) ? DIB_PAL_COLORS : DIB_RGB_COLORS);
    GlobalUnlock(dib);
}

void qzHtmlDIB::StretchDraw(qzDC* dc, int x, int y, int drawWidth, int drawHeight, int sourceX, int sourceY,
                            int sourceWidth, int sourceHeight)
{
    if (!dib || !pixels)
        return;
    NativeDrawing native(dc, palette);
    if (!native.hdc)
        return;
    const int dx = dc->LogicalToDeviceX(float(x)), dy = dc->LogicalToDeviceY(float(y));
    if (drawWidth == -1)
        drawWidth = width;
    if (drawHeight == -1)
        drawHeight = height;
    // -1 takes what is left of the source from the start point: sourceX = 30 in an image 100 wide
    // gives 70.
    if (sourceWidth == -1)
        sourceWidth = width - sourceX;
    if (sourceHeight == -1)
        sourceHeight = height - sourceY;
    BITMAPINFO* info = static_cast<BITMAPINFO*>(static_cast<void*>(GlobalLock(dib)));
    // COLORONCOLOR drops surplus rows and columns when shrinking instead of combining their pixel
    // values with AND or OR, which would distort the colours. The old mode is put back afterwards.
    const int oldMode = SetStretchBltMode(native.hdc, COLORONCOLOR);
    StretchDIBits(native.hdc, dx, dy, drawWidth, drawHeight, sourceX, sourceY, sourceWidth, sourceHeight, pixels,
                  info, (flags & qzHTML_IMAGE_PALETTE) ? DIB_PAL_COLORS : DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(native.hdc, oldMode);
    GlobalUnlock(dib);
}

// --- file images ---------------------------------------------------------------------------

qzHtmlFileImage::qzHtmlFileImage(const char* name, int imageType) : type(-1)
{
    fileName[0] = 0;
    if (name)
        Load(name, imageType);
}

// TRUE means that a reader exists for the type, not that the file was decoded: when the reader's
// own Load fails, the image stays empty. Without a reader, type keeps its earlier value.
Bool qzHtmlFileImage::Load(const char* name, int imageType)
{
    Clear();
    std::strncpy(fileName, name ? name : "", sizeof fileName - 1);
    // strncpy adds no end byte when the name fills the buffer, so it is set here; a longer name is
    // cut.
    fileName[sizeof fileName - 1] = 0;
    if (imageType == -1)
        imageType = ImageTypeFromExtension(FileExtension(fileName));
    qzHtmlImageReader* reader = CreateImageReader(fileName, imageType);
    if (!reader)
        return FALSE;
    // After TakeFrom the reader holds no block or palette, so deleting it below does not touch the
    // picture.
    if (reader->Load())
        TakeFrom(*reader);
    type = imageType;
    delete reader;
    return TRUE;
}

Bool qzHtmlFileImage::Save(const char* name, int imageType)
{
    if (imageType == -1)
        imageType = type;
    // BMP is the one format written. An image loaded from another format needs the BMP type passed
    // explicitly, since -1 stands for the type it was loaded as.
    if (imageType != qzHTML_IMAGE_BMP || !dib || !name)
        return FALSE;
    // The palette goes along because, after SetPalette, the block's own table holds indices and
    // the colours are in the palette alone.
    return qzHtmlDIBUtil::WriteDIBFile(name, dib, palette);
}

// --- DIB blocks ----------------------------------------------------------------------------

namespace qzHtmlDIBUtil {

// The caller owns the unlocked block that is returned. Null comes back for an unsupported depth, a
// width or height that is not positive, an image over the size limit, or a failed allocation.
HGLOBAL CreateDIBHeader(int depth, int width, int height)
{
    if (!validDepth(depth) || width <= 0 || height <= 0)
        return nullptr;
    // Even the largest positive int width and height at 32 bits fit this 64-bit product, so the
    // limit below is compared with the true size.
    const uint64_t image = rowBytes(uint64_t(width), uint64_t(depth)) * uint64_t(height);
    if (image > qzHTML_MAX_IMAGE_BYTES)
        return nullptr;
    // The extra 1024 bytes are room for 256 table entries of four bytes. They are reserved at
    // every depth, so the loop that fills the table stays inside the block.
    HGLOBAL block = GlobalAlloc(GHND, SIZE_T(image + kHeaderSize + 1024));
    if (!block)
        return nullptr;
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    if (!h) {
        GlobalFree(block);
        return nullptr;
    }
    h->biSize = kHeaderSize;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = WORD(depth);
    h->biCompression = BI_RGB;
    h->biSizeImage = DWORD(image);
    // For the other depths 0 leaves the count to tableEntries, which gives 2 at depth 1 and none
    // above 8.
    h->biClrUsed = depth == 4 ? 16 : (depth == 8 ? 256 : 0);
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<unsigned char*>(h) + kHeaderSize);
    for (int i = 0; i < 256; i++)
        table[i] = kStandard[i % 16];
    GlobalUnlock(block);
    return block;
}

// Rewrites the table in place, either as indices 0, 1, 2 and so on, or as colours read from the
// palette. The table's length does not change, so the pixels stay where they are; an image without
// a table is left as it is.
void SetDIBColourTable(HGLOBAL dib, qzColourMap* palette, Bool asIndices)
{
    BITMAPINFOHEADER* h = dib ? static_cast<BITMAPINFOHEADER*>(GlobalLock(dib)) : nullptr;
    if (!h)
        return;
    DWORD entries = tableEntries(h);
    // The local colour array has 256 places, so a larger count in the header is cut to that.
    if (entries > 256)
        entries = 256;
    unsigned char* table = reinterpret_cast<unsigned char*>(h) + kHeaderSize;
    if (asIndices) {
        // The table stays four bytes an entry; the indices fill its first half.
        WORD* indices = reinterpret_cast<WORD*>(table);
        for (DWORD i = 0; i < entries; i++)
            indices[i] = WORD(i);
    } else {
        HPALETTE source = palette && palette->GetHPALETTE() ? palette->GetHPALETTE()
                                                             : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
        PALETTEENTRY colours[256];
        std::memset(colours, 0, sizeof colours);
        const UINT got = GetPaletteEntries(source, 0, entries, colours);
        for (DWORD i = 0; i < entries; i++) {
            RGBQUAD* q = reinterpret_cast<RGBQUAD*>(table) + i;
            // When the palette has fewer colours than the table, the remaining entries repeat the
            // first colour; if none could be read, all are black.
            const PALETTEENTRY& c = colours[i < got ? i : 0];
            q->rgbBlue = c.peBlue;
            q->rgbGreen = c.peGreen;
            q->rgbRed = c.peRed;
            q->rgbReserved = 0;
        }
    }
    GlobalUnlock(dib);
}

// The caller must delete the palette returned. The table has to hold colours here; after
// SetPalette it holds indices, which would be read as colours. Without a table, or with more than
// 256 entries, the result is null.
HPALETTE CreateDIBPalette(HGLOBAL dib, BYTE entryFlags)
{
    BITMAPINFOHEADER* h = dib ? static_cast<BITMAPINFOHEADER*>(GlobalLock(dib)) : nullptr;
    if (!h)
        return nullptr;
    DWORD entries = tableEntries(h);
    HPALETTE result = nullptr;
    if (entries > 0 && entries <= 256) {
        LOGPALETTE* lp = static_cast<LOGPALETTE*>(std::malloc(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY)));
        if (lp) {
            lp->palVersion = 0x300;
            lp->palNumEntries = WORD(entries);
            const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<unsigned char*>(h) + kHeaderSize);
            for (DWORD i = 0; i < entries; i++) {
                lp->palPalEntry[i].peRed = table[i].rgbRed;
                lp->palPalEntry[i].peGreen = table[i].rgbGreen;
                lp->palPalEntry[i].peBlue = table[i].rgbBlue;
                lp->palPalEntry[i].peFlags = entryFlags;
            }
            result = CreatePalette(lp);
            std::free(lp);
        }
    }
    GlobalUnlock(dib);
    return result;
}

namespace {

// The pixels of an 8-bit run-length stream translated through the map: the colour of each
// encoded run and each index of an absolute run. Stops at the end of bitmap or of the data.
void translateRLE8(unsigned char* data, size_t size, const BYTE* map)
{
    size_t at = 0;
    // Codes come in pairs, so both bytes must lie within the data. Each index is replaced by one
    // byte, so the stream keeps its length and can be changed in place.
    while (at + 1 < size) {
        const BYTE count = data[at], value = data[at + 1];
        if (count > 0) {
            data[at + 1] = map[value];
            at += 2;
        } else if (value == 1) {
            return;
        } else if (value == 0) {
            // A zero pair ends a line and carries no pixels.
            at += 2;
        } else if (value == 2) {
            // A position jump has two further bytes, the x and y offsets, which must not go
            // through the map.
            at += 4;
        } else {
            at += 2;
            for (size_t i = 0; i < value && at + i < size; i++)
                data[at + i] = map[data[at + i]];
            // Absolute runs are padded to an even length: 3 indices take (3 + 1) & ~1 = 4 bytes.
            // Without the rounding, the padding byte would be read as the next code.
            at += (size_t(value) + 1) & ~size_t(1);
        }
    }
}

}  // namespace

// Rewrites the table with the palette's colours and changes the pixels to the nearest of them. The
// table must hold colours on entry. If its length changes the pixels move, so an address taken
// earlier, such as the one a qzHtmlDIB caches, is no longer right.
Bool MapDIBToPalette(HGLOBAL dib, qzColourMap* palette)
{
    HPALETTE source = palette ? palette->GetHPALETTE() : nullptr;
    BITMAPINFOHEADER* h = dib && source ? static_cast<BITMAPINFOHEADER*>(GlobalLock(dib)) : nullptr;
    if (!h)
        return FALSE;
    PALETTEENTRY colours[256];
    std::memset(colours, 0, sizeof colours);
    const DWORD oldEntries = tableEntries(h);
    DWORD newEntries = GetPaletteEntries(source, 0, 256, colours);
    const DWORD depth = h->biBitCount;
    // A pixel cannot hold an index beyond its depth, so a 4-bit image uses at most the first 16
    // palette colours.
    if (depth <= 8 && newEntries > (1u << depth))
        newEntries = 1u << depth;
    const DWORD compression = h->biCompression;
    // The header may give 0 as the size of an uncompressed image, so it is then worked out from
    // the rows. A negative height marks a top-down DIB, hence the absolute value.
    const uint64_t imageSize = h->biSizeImage ? h->biSizeImage
                                              : rowBytes(uint64_t(h->biWidth), depth) * uint64_t(std::abs(h->biHeight));
    if (oldEntries == 0 || oldEntries > 256 || newEntries == 0 || depth > 8) {
        GlobalUnlock(dib);
        return FALSE;
    }
    // Each old colour's nearest palette entry (by the sum of squared differences).
    BYTE map[256];
    // Pixel values beyond the old table have no colour to match, so they go to entry 0.
    std::memset(map, 0, sizeof map);
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<unsigned char*>(h) + kHeaderSize);
    for (DWORD i = 0; i < oldEntries; i++) {
        long best = -1;
        for (DWORD j = 0; j < newEntries; j++) {
            const long dr = long(table[i].rgbRed) - colours[j].peRed, dg = long(table[i].rgbGreen) - colours[j].peGreen,
                       db = long(table[i].rgbBlue) - colours[j].peBlue;
            const long distance = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the first of equally near colours. Old colour (255, 0,
            // 0) against (250, 5, 0) gives 25 + 25 + 0 = 50.
            if (best < 0 || distance < best) {
                best = distance;
                map[i] = BYTE(j);
            }
        }
    }
    const SIZE_T pixelsAt = kHeaderSize + masksBytes(h);
    GlobalUnlock(dib);

    // The pixels move with the table's new length: the block grows first when it must.
    const SIZE_T oldTable = oldEntries * 4, newTable = newEntries * 4;
    const SIZE_T blockSize = GlobalSize(dib);
    const SIZE_T needed = SIZE_T(pixelsAt + newTable + imageSize);
    if (needed > blockSize) {
        HGLOBAL grown = GlobalReAlloc(dib, needed, GMEM_MOVEABLE);
        // A movable block keeps its handle; one that could not grow stays as it was.
        if (!grown || grown != dib)
            return FALSE;
    }
    // Growing may have moved the memory, so the header address has to be fetched again.
    h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    if (!h)
        return FALSE;
    unsigned char* base = reinterpret_cast<unsigned char*>(h);
    // The size in the header may exceed what the block holds; the move is limited to the bytes
    // actually present after the old table.
    const SIZE_T available = GlobalSize(dib) - pixelsAt - oldTable;
    const SIZE_T moved = imageSize < available ? SIZE_T(imageSize) : available;
    // This comes before the new table is written, because a longer table would overwrite the first
    // pixels. With 20 old and 256 new entries the pixels go from byte 120 to byte 1064; the two
    // ranges can overlap, hence memmove.
    std::memmove(base + pixelsAt + newTable, base + pixelsAt + oldTable, moved);
    h->biClrUsed = newEntries;
    unsigned char* pixels = base + pixelsAt + newTable;
    if (compression == BI_RGB && depth == 8) {
        for (SIZE_T i = 0; i < moved; i++)
            pixels[i] = map[pixels[i]];
    } else if (compression == BI_RGB && depth == 4) {
        // Each byte holds two pixels, mapped one by one: 0x2F with map[2] = 5 and map[15] = 1
        // becomes 0x51.
        for (SIZE_T i = 0; i < moved; i++)
            pixels[i] = BYTE((map[pixels[i] >> 4] << 4) | (map[pixels[i] & 15] & 15));
    } else if (compression == BI_RLE8) {
        translateRLE8(pixels, moved, map);
    }
    RGBQUAD* newTableAt = reinterpret_cast<RGBQUAD*>(base + kHeaderSize);
    for (DWORD j = 0; j < newEntries; j++)
        newTableAt[j] = RGBQUAD{colours[j].peBlue, colours[j].peGreen, colours[j].peRed, 0};
    GlobalUnlock(dib);
    return TRUE;
}

// Realises a palette of 256 black entries on the screen for a moment, which displaces colours that
// earlier palettes left in the system palette.
void ResetSystemPalette()
{
    LOGPALETTE* lp = static_cast<LOGPALETTE*>(std::calloc(1, sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY)));
    if (!lp)
        return;
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    // calloc left all the colours black. PC_NOCOLLAPSE asks for a separate system entry for each
    // instead of matching them to a black that already exists.
    for (int i = 0; i < 256; i++)
        lp->palPalEntry[i].peFlags = PC_NOCOLLAPSE;
    HPALETTE black = CreatePalette(lp);
    std::free(lp);
    HDC screen = black ? GetDC(nullptr) : nullptr;
    if (screen) {
        HPALETTE previous = SelectPalette(screen, black, FALSE);
        RealizePalette(screen);
        // The earlier palette is selected again first, because a palette must not be deleted while
        // a context still has it selected.
        SelectPalette(screen, previous, FALSE);
        ReleaseDC(nullptr, screen);
    }
    if (black)
        DeleteObject(black);
}

}  // namespace qzHtmlDIBUtil

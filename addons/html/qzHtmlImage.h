// The HTML viewer's images: a device-independent bitmap (DIB) in one movable memory block with an
// optional palette, filled by a reader chosen from the file's type (BMP or GIF).
//
// A DIB here is a 40-byte info header, for bit fields the three colour masks, the colour table and
// the pixel rows, bottom row first. Pixel rows are addressed as stored: y 0 is the bottom row.
// Images with a palette hold palette indices in their colour table, so they draw through the
// palette realised on the device.
//
// Images come from pages, which are outside data: every size is checked before memory is taken,
// and an image that cannot be read whole is empty (width 0), never half made.
#ifndef MORVA_ADDONS_HTML_QZHTMLIMAGE_H
#define MORVA_ADDONS_HTML_QZHTMLIMAGE_H

#include "foundation/qzDefs.h"

#include <windows.h>

class qzColourMap;
class qzBitmap;
class qzDC;

// Image types.
enum { qzHTML_IMAGE_BMP = 0, qzHTML_IMAGE_JPG = 1, qzHTML_IMAGE_GIF = 2, qzHTML_IMAGE_XPM = 3, qzHTML_IMAGE_PNG = 4 };

// Flag bits: a palette is attached and the colour table holds its indices; depth above 8.
enum { qzHTML_IMAGE_PALETTE = 1, qzHTML_IMAGE_DEEP = 2 };

// The largest pixel block an image may take: far above any picture on a page, far below what
// would exhaust memory.
const unsigned long qzHTML_MAX_IMAGE_BYTES = 64ul * 1024 * 1024;

// The type of an extension ("gif", any case), -1 when unknown.
int ImageTypeFromExtension(const char* extension);
// The text after the name's last '.', null when it has none (or ends in '.').
const char* FileExtension(const char* name);

class qzHtmlImage
{
public:
    qzHtmlImage();
    virtual ~qzHtmlImage() {}

    // Makes an empty (zero-filled) image; the row stride, or 0 when it cannot be made.
    virtual int Create(int width, int height, int depth, int flags = -1) = 0;
    // Index at (x, y) for depths up to 8, else -1; -1 outside the image.
    virtual int GetPixelIndex(int x, int y) = 0;
    virtual Bool SetPixelIndex(int x, int y, int index) = 0;
    virtual Bool SetPixelRGB(int x, int y, int red, int green, int blue) = 0;

    unsigned char* pixels;
    int width, height;
    int depth;
    unsigned char flags;
    int stride;
};

class qzHtmlDIB : public qzHtmlImage
{
public:
    qzHtmlDIB();
    // The bitmap's pixels in its own size and depth, with its colour map as palette.
    explicit qzHtmlDIB(qzBitmap* bitmap);
    ~qzHtmlDIB() override;
    qzHtmlDIB(const qzHtmlDIB&) = delete;
    qzHtmlDIB& operator=(const qzHtmlDIB&) = delete;

    int Create(int width, int height, int depth, int flags = -1) override;
    int GetPixelIndex(int x, int y) override;
    Bool SetPixelIndex(int x, int y, int index) override;
    Bool SetPixelRGB(int x, int y, int red, int green, int blue) override;
    Bool GetPixelRGB(int x, int y, int* red, int* green, int* blue);

    // The image takes the colour map (owned) and its colour table becomes palette indices.
    void SetPalette(qzColourMap* palette);
    void SetPaletteFromRGB(int count, const unsigned char* reds, const unsigned char* greens = nullptr,
                           const unsigned char* blues = nullptr);
    void SetPaletteFromTriples(int count, const unsigned char* triples);

    // Draws rows unscaled; a width or height of -1 is the image's.
    void Draw(qzDC* dc, int x, int y, int width = -1, int height = -1, int sourceX = 0, int sourceY = 0);
    void StretchDraw(qzDC* dc, int x, int y, int width = -1, int height = -1, int sourceX = 0, int sourceY = 0,
                     int sourceWidth = -1, int sourceHeight = -1);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    qzColourMap* GetPalette() const { return palette; }
    HGLOBAL GetDIB() const { return dib; }

    // Frees the DIB and the palette: the image is empty again.
    void Clear();
    // Takes over another image's DIB and palette, leaving it empty.
    void TakeFrom(qzHtmlDIB& other);
    // Takes a DIB block of the canonical shape (unlocked, owned from now on); FALSE leaves the
    // image empty and frees the block.
    Bool Adopt(HGLOBAL block);

protected:
    HGLOBAL dib;
    qzColourMap* palette;
};

class qzHtmlFileImage : public qzHtmlDIB
{
public:
    // Loads the file; type -1 takes it from the extension.
    qzHtmlFileImage(const char* fileName = nullptr, int type = -1);

    // TRUE unless there is no reader for the type (a file the reader could not read leaves the
    // image empty).
    Bool Load(const char* fileName, int type = -1);
    Bool Save(const char* fileName, int type = -1);

    int type;
    char fileName[256];
};

// DIB blocks.
namespace qzHtmlDIBUtil {
// A zero-filled block with the 40-byte header and room for 256 colours, or none when the sizes
// are out of range or memory is short.
HGLOBAL CreateDIBHeader(int depth, int width, int height);
// The colour table as the palette's colours, or (asIndices) as the indices 0, 1, 2, ...
void SetDIBColourTable(HGLOBAL dib, qzColourMap* palette, Bool asIndices);
// A palette of the colour table's colours, none without colours.
HPALETTE CreateDIBPalette(HGLOBAL dib, BYTE entryFlags);
// Reads a BMP file (or a bare DIB, or the program's bitmap resource of that name when no file
// opens) into a block of the canonical shape: run-length data is unpacked. None for anything
// malformed.
HGLOBAL ReadDIBFile(const char* name);
// The same from bytes in memory.
HGLOBAL ReadDIBBytes(const unsigned char* data, size_t size);
// Writes the DIB as a BMP file with the palette's colours in its table (the image's own table
// when there is no palette), through a temporary file.
Bool WriteDIBFile(const char* name, HGLOBAL dib, qzColourMap* palette);
// Maps each colour of the DIB's table to the palette's nearest entry and makes the table the
// palette's colours: the table takes as many entries as the palette has (at most as many as the
// depth can index, the pixels moved after it), and the pixels of 8-bit and 4-bit images, plain
// or (8-bit) run-length encoded, are translated; 4-bit run-length data stays as it is. FALSE, the
// DIB unchanged, without colours on either side or memory to grow the block.
Bool MapDIBToPalette(HGLOBAL dib, qzColourMap* palette);
// Realises on the screen a palette of 256 black entries that the system may not collapse, and
// removes it again: the system palette is filled anew when the next palette is realised.
void ResetSystemPalette();
}  // namespace qzHtmlDIBUtil

#endif

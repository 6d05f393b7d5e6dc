// BMP files, device-independent bitmaps (DIBs) and icon and cursor files.
//
// A DIB is one movable memory block (GlobalAlloc) holding a 40-byte BITMAPINFOHEADER,
// for BI_BITFIELDS the three colour masks, the colour table (4 bytes an entry) and the
// pixel rows, bottom row first. Whatever the file held (a 12-byte core header, a V4/V5
// header, top-down rows), the reader hands out a block of that one canonical shape, so
// the clipboard and every other user can take it as it is.
//
// Everything read from a file is checked before it is trusted: a damaged, truncated or
// unsupported file answers FALSE (or none) and leaves no handle behind.
#ifndef MORVA_GRAPHICS_QZDIB_H
#define MORVA_GRAPHICS_QZDIB_H

#include <windows.h>

#include <cstdint>

// Whole-file transfers in pieces of at most 32768 bytes; the length, or 0 on a short transfer.
DWORD ReadChunked(HANDLE file, void* buffer, DWORD length);
DWORD WriteChunked(HANDLE file, const void* buffer, DWORD length);

// Reads a BMP file into a native bitmap compatible with the screen and its palette (the caller
// owns both and deletes the palette when it does not keep it). A file that cannot be opened is
// reported in a message box; every other failure is silent.
BOOL ReadBMPFile(const char* path, HBITMAP* bitmap, HPALETTE* palette);
// Reads a BMP file into a DIB block (caller frees it with GlobalFree), or none.
HGLOBAL ReadDIBFile(const char* path);
// A device-dependent bitmap made from the DIB on the context, with the DIB's palette.
BOOL DIBToBitmap(HDC dc, HGLOBAL dib, HPALETTE* palette, HBITMAP* bitmap);
// The DIB's colour table as a palette; the stock default palette when it has no table.
HPALETTE MakeDIBPalette(const BITMAPINFOHEADER* header);
// The bitmap's pixels as a DIB block (depths above 8 become 24 bits), or none.
HGLOBAL BitmapToDIB(HBITMAP bitmap, HPALETTE palette);
void InitDIBHeader(BITMAPINFOHEADER* header, int width, int height, int bits);
// The 14-byte file header of a BMP file whose headers (info header, masks, colour table) take
// `headers` bytes and whose pixels `image` bytes.
void FileHeader(unsigned char fh[14], uint64_t headers, uint64_t image);
// Writes the DIB as a BMP file, through a temporary file that replaces the old one when complete.
BOOL WriteDIBFile(const char* path, HGLOBAL dib);
// Writes the bitmap as a BMP file as WriteDIBFile would write BitmapToDIB's block; above 8 bits a
// pixel without a copy of the whole picture: the rows are converted and written a band at a time.
BOOL WriteBitmapFile(const char* path, HBITMAP bitmap, HPALETTE palette);

// Colour-table entries, colour-table bytes and the pixel rows of a DIB. The header may be a
// 12-byte core header (3-byte table entries) or a 40-byte one.
WORD DIBNumColours(const void* header);
WORD DIBPaletteSize(const void* header);
char* DIBBits(void* header);
// Row size in bytes of a DIB row of that width and depth (rows are padded to 4 bytes).
DWORD DIBRowSize(long width, int bits);

// The image of an ICO (or CUR) file whose size is the system's icon (cursor) size, else the
// last image; a block holding its 40-byte header, colour table, XOR rows and AND rows.
HGLOBAL ReadICOImage(const char* path, int* width, int* height);
HGLOBAL ReadCURImage(const char* path, POINT* hotSpot, int* width, int* height);
// Native icon and cursor from such an image, or none: they take images of at most 32 x 32 pixels.
HICON IconFromImage(HGLOBAL image, HINSTANCE instance);
HCURSOR CursorFromImage(HGLOBAL image, POINT hotSpot, HINSTANCE instance);

HICON IconFromICOFile(const char* path, HINSTANCE instance, int* width, int* height);
HICON IconFromCURFile(const char* path, HINSTANCE instance, int* width, int* height);
HCURSOR CursorFromCURFile(const char* path, HINSTANCE instance, int* width, int* height, int* hotX, int* hotY);
HCURSOR CursorFromICOFile(const char* path, HINSTANCE instance, int hotX, int hotY, int* width, int* height);

// 32 x 32 cursor and icon from the top-left of a bitmap: RGB(191, 191, 191) is transparent,
// black shows white, every other colour black. The hot spot is clamped to 0..32 in place.
HCURSOR CursorFromBitmap(HINSTANCE instance, HBITMAP bitmap, POINT* hotSpot);
HICON IconFromBitmap(HINSTANCE instance, HBITMAP bitmap);

// A one-bit copy of the bitmap (colours mapped to black and white by the platform), or none.
HBITMAP MonochromeCopy(HBITMAP bitmap);

// The light pixels of an icon (ico TRUE) or cursor file, eight to a byte, the first pixel in the
// most significant bit, (width + 7) / 8 bytes a row, top row first. The caller frees the buffer
// with delete[].
BOOL IconFileToMask(BOOL ico, const char* path, HINSTANCE instance, unsigned char** buffer, int* width,
                    int* height);

#endif

// Bitmaps, colour maps (palettes), icons and cursors, the global list of all bitmaps, the stock
// cursors known by number and three queries about the screen.
#ifndef MORVA_GRAPHICS_QZBITMAP_H
#define MORVA_GRAPHICS_QZBITMAP_H

#include "foundation/qzList.h"
#include "foundation/qzObject.h"

#include <cstddef>
#include <functional>

class qzMemoryDC;

// Bitmap type flags; a type may combine them. 1 added to a BMP type drops the file's palette.
#define qzBITMAP_TYPE_BMP 2
#define qzBITMAP_TYPE_RESOURCE 4
#define qzBITMAP_TYPE_BMP_RESOURCE 4
#define qzBITMAP_TYPE_ICO 8
#define qzBITMAP_TYPE_ICO_RESOURCE 16
#define qzBITMAP_TYPE_CUR 32
#define qzBITMAP_TYPE_CUR_RESOURCE 64
#define qzBITMAP_TYPE_XBM 128
#define qzBITMAP_TYPE_XBM_DATA 256
#define qzBITMAP_TYPE_XPM 1024
#define qzBITMAP_TYPE_XPM_DATA 2048
#define qzBITMAP_TYPE_TIF 4096
#define qzBITMAP_TYPE_GIF 8192
#define qzBITMAP_TYPE_ANY 16384

// Stock cursor numbers.
#define qzCURSOR_ARROW 1
#define qzCURSOR_BULLSEYE 2
#define qzCURSOR_CHAR 3
#define qzCURSOR_CROSS 4
#define qzCURSOR_HAND 5
#define qzCURSOR_IBEAM 6
#define qzCURSOR_LEFT_BUTTON 7
#define qzCURSOR_MAGNIFIER 8
#define qzCURSOR_MIDDLE_BUTTON 9
#define qzCURSOR_NO_ENTRY 10
#define qzCURSOR_PAINT_BRUSH 11
#define qzCURSOR_PENCIL 12
#define qzCURSOR_POINT_LEFT 13
#define qzCURSOR_POINT_RIGHT 14
#define qzCURSOR_QUESTION_ARROW 15
#define qzCURSOR_RIGHT_BUTTON 16
#define qzCURSOR_SIZENESW 17
#define qzCURSOR_SIZENS 18
#define qzCURSOR_SIZENWSE 19
#define qzCURSOR_SIZEWE 20
#define qzCURSOR_SIZING 21
#define qzCURSOR_SPRAYCAN 22
#define qzCURSOR_WAIT 23
#define qzCURSOR_WATCH 24
#define qzCURSOR_BLANK 25

// A native palette, owned.
class qzColourMap : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzColourMap)
public:
    qzColourMap();
    qzColourMap(int count, const unsigned char* red, const unsigned char* green, const unsigned char* blue);
    // Takes ownership of a palette made elsewhere (a BMP file's).
    explicit qzColourMap(HPALETTE palette);
    ~qzColourMap() override;

    // FALSE when a palette exists already or no memory; otherwise TRUE, whether or not the platform
    // made the palette.
    Bool Create(int count, const unsigned char* red, const unsigned char* green, const unsigned char* blue);
    // Index of the nearest entry.
    int GetPixel(unsigned char red, unsigned char green, unsigned char blue);
    Bool GetRGB(int index, unsigned char* red, unsigned char* green, unsigned char* blue);
    HPALETTE GetHPALETTE() const { return palette; }
    // The number of entries (0 without a palette).
    int GetNumberOfEntries() const;

private:
    HPALETTE palette;
};

class qzBitmap : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzBitmap)
public:
    qzBitmap();
    // A bitmap of that size from the bits, `depth` bits a pixel.
    qzBitmap(const char* bits, int width, int height, int depth = 1);
    qzBitmap(int width, int height, int depth = -1);
    qzBitmap(const char* name, long type);
    // Ends the program when still selected into a memory device context.
    ~qzBitmap() override;

    // Depth 0 or less: compatible with the screen (depth = the display's).
    virtual Bool Create(int width, int height, int depth = -1);
    // A bitmap whose pixels lie in memory as a BMP file holds them (24 bits a pixel, the bottom
    // row first), so that they go to a file as they are.
    Bool CreateFileImage(int width, int height);
    virtual Bool LoadFile(const char* name, long type);
    // Only qzBITMAP_TYPE_BMP; the bitmap's own colour map when none is given.
    virtual Bool SaveFile(const char* name, long type, qzColourMap* colourMap = nullptr);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetDepth() const { return depth; }
    Bool Ok() const { return ok; }
    qzColourMap* GetColourMap() const { return colourMap; }
    // Replaces (and deletes) the colour map.
    void SetColourMap(qzColourMap* map);
    void SetWidth(int w) { width = w; }
    void SetHeight(int h) { height = h; }
    void SetDepth(int d) { depth = d; }
    void SetOk(Bool isOk) { ok = isOk; }

    HBITMAP GetHBITMAP() const { return native; }
    // Takes ownership of a native bitmap (the clipboard's); the previous one is deleted.
    void SetHBITMAP(HBITMAP bitmap);
    // Takes ownership of a native bitmap with its width, height and depth, and is Ok; FALSE, and
    // the bitmap deleted, when it has none.
    Bool Adopt(HBITMAP bitmap);
    // Gives the native bitmap up to the caller (to put on the clipboard without a copy) and is no
    // longer Ok; null while a memory device context holds it.
    HBITMAP Release();

    // Set and cleared only by the memory device context that selects the bitmap.
    qzMemoryDC* GetSelectedInto() const { return selectedInto; }
    void SetSelectedInto(qzMemoryDC* dc) { selectedInto = dc; }

protected:
    void ForgetNative();

    int32_t width;
    int32_t height;
    int32_t depth;
    Bool ok;
    qzColourMap* colourMap;
    HBITMAP native;
    qzMemoryDC* selectedInto;
};

// Reads a BMP file into the bitmap; the file's palette goes to *colourMap when asked for (none
// when the file gave none) and is deleted otherwise.
Bool LoadBMPIntoBitmap(const char* path, qzBitmap* bitmap, qzColourMap** colourMap);
// A new bitmap from a BMP file, or null; a colour map handed out belongs to the caller.
qzBitmap* qzLoadBitmap(const char* path, qzColourMap** colourMap = nullptr);
Bool qzSaveBitmap(const char* path, qzBitmap* bitmap, qzColourMap* colourMap = nullptr);
// One bitmap of the named bitmap resources side by side, each in a slot width x height pixels from
// the left in the order named, compatible with the screen as a resource loaded alone is; a
// resource not found leaves its slot black. Null when no bitmap could be made.
qzBitmap* qzLoadResourceStrip(const char* const* names, int count, int width, int height);
// A new screen-compatible bitmap of count slots width x height pixels side by side, each slot
// copied from the top left of its picture; a null picture leaves its slot black. The pictures stay
// the caller's.
HBITMAP qzCopyIntoStrip(const HBITMAP* pictures, int count, int width, int height);
// Writes a picture of width x height pixels as a BMP file (24 bits a pixel) drawn a band of rows
// at a time, so that no more than about bandBytes of pixels are held and each is written as it
// lies: the bands are drawn from the bottom up into a bitmap selected into dc, each cleared first,
// by draw(top, bottom), which draws what meets the picture's rows top to bottom - 1; the device
// origin puts the picture's row top at the band's row and patterned brushes stay aligned with the
// picture, so a band shows the pixels the whole picture shows there. FALSE, and no file, when the
// pixels pass 2 GB, the band cannot be made or the file cannot be written; dc keeps no bitmap.
Bool qzWriteBitmapInBands(const char* path, qzMemoryDC* dc, int width, int height, size_t bandBytes,
                          const std::function<void(int top, int bottom)>& draw);

class qzIcon : public qzBitmap
{
    QZ_DECLARE_DYNAMIC_CLASS(qzIcon)
public:
    qzIcon();
    qzIcon(const char* bits, int width, int height);  // the arguments are ignored: an empty icon
    qzIcon(const char* name, long type);
    ~qzIcon() override;

    // From an icon resource, an ICO file or a BMP file; any other type shows the internal-error box.
    Bool LoadFile(const char* name, long type) override;
    HICON GetHICON() const { return icon; }

private:
    void FreeIcon();
    HICON icon;
    Bool shared;  // resource icons are the system's to keep
};

class qzCursor : public qzBitmap
{
    QZ_DECLARE_DYNAMIC_CLASS(qzCursor)
public:
    // No cursor, 32 x 32.
    qzCursor();
    qzCursor(const char* bits, int width, int height);  // the arguments are ignored
    // From a cursor resource, a CUR file (its own hot spot), an ICO file or a BMP file.
    qzCursor(const char* name, long type, int hotSpotX = 0, int hotSpotY = 0);
    // A stock cursor by number; unknown numbers give the system arrow.
    explicit qzCursor(int cursorNumber);
    ~qzCursor() override;

    HCURSOR GetHCURSOR() const { return cursor; }

private:
    HCURSOR cursor;
    Bool owned;  // made from a file, so ours to destroy; system and resource cursors are shared
};

// The list of every bitmap, icon and cursor in order of construction.
class qzGDIList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzGDIList)
public:
    qzGDIList();
    // Deletes every member it still holds.
    ~qzGDIList() override;
};

extern qzGDIList* GlobalBitmapList;

// Makes the cursor current when it has a native cursor.
void qzSetCursor(qzCursor* cursor);

// TRUE when the screen shows more than two colours.
Bool qzColourDisplay();
// Planes x bits per pixel of the screen.
int qzDisplayDepth();
void qzDisplaySize(int* width, int* height);

// Resource name of a stock cursor number, or null for the numbers that give system cursors.
const char* qzStockCursorResource(int cursorNumber);

#endif

/*
 * Wraps GDI palettes, bitmaps, icons and cursors in objects that own their handles, and moves
 * pictures between those objects, program resources and image files. Each bitmap, icon or cursor
 * is built on the default qzBitmap constructor, which enters it in GlobalBitmapList when that list
 * exists, and the destructor goes back to the same list. Handles made by the file reader or the
 * strip builder reach a bitmap through Adopt, which fills in size, depth and the ok flag;
 * ForgetNative drops the previous handle. The selectedInto link decides whether a handle may be
 * deleted or given away, so a bitmap has to be selected out of its memory device context before it
 * is destroyed.
 */
#include "graphics/qzBitmap.h"

#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzDIB.h"
#include "graphics/qzGDIObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzColourMap, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzBitmap, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzIcon, qzBitmap)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzCursor, qzBitmap)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzGDIList, qzList)

qzGDIList* GlobalBitmapList = nullptr;

namespace {

// A null name asks for the module of the running executable, so named resources are looked up
// there and not in a DLL.
HINSTANCE appInstance() { return GetModuleHandleA(nullptr); }

// The busy cursor of the foundation reaches cursor objects through this.
HCURSOR cursorHandle(qzCursor* cursor) { return cursor ? cursor->GetHCURSOR() : nullptr; }
// The comma expression stores the hook as a side effect of initialising this constant; the value
// true itself carries nothing. It runs with the file's static initialisation, so no explicit
// set-up call is needed.
const bool cursorHookSet = (qzCursorHandleHook = &cursorHandle, true);

}  // namespace

// ---- qzColourMap ----

qzColourMap::qzColourMap() : palette(nullptr) {}

qzColourMap::qzColourMap(int count, const unsigned char* red, const unsigned char* green, const unsigned char* blue)
    : palette(nullptr)
{
    // The result is dropped here. After a refused Create the palette stays null, which GetHPALETTE
    // shows.
    Create(count, red, green, blue);
}

qzColourMap::qzColourMap(HPALETTE p) : palette(p) {}

qzColourMap::~qzColourMap()
{
    if (palette)
        DeleteObject(palette);  // no effect on the stock default palette
}

Bool qzColourMap::Create(int count, const unsigned char* red, const unsigned char* green, const unsigned char* blue)
{
    // An existing palette is refused rather than replaced, so its handle cannot be lost. The upper
    // limit is what the WORD palNumEntries can hold, and the arrays may be null only for a count
    // of 0.
    if (palette || count < 0 || count > 65535 || (count > 0 && (!red || !green || !blue)))
        return FALSE;
    // LOGPALETTE already contains one entry, so this reserves one more than count and is still a
    // whole structure when count is 0. The nothrow form gives null instead of an exception, which
    // the next test relies on.
    LOGPALETTE* lp = static_cast<LOGPALETTE*>(
        ::operator new(sizeof(LOGPALETTE) + size_t(count) * sizeof(PALETTEENTRY), std::nothrow));
    if (!lp)
        return FALSE;
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i) {
        lp->palPalEntry[i].peRed = red[i];
        lp->palPalEntry[i].peGreen = green[i];
        lp->palPalEntry[i].peBlue = blue[i];
        lp->palPalEntry[i].peFlags = 0;
    }
    palette = CreatePalette(lp);
    ::operator delete(lp);
    return TRUE;
}

// Without a palette the answer is 0, which is also the index of a real first entry, so a caller
// that must tell the two apart has to check GetHPALETTE.
int qzColourMap::GetPixel(unsigned char red, unsigned char green, unsigned char blue)
{
    return palette ? int(GetNearestPaletteIndex(palette, RGB(red, green, blue))) : 0;
}

Bool qzColourMap::GetRGB(int index, unsigned char* red, unsigned char* green, unsigned char* blue)
{
    // Indexes stop at 255 here even though Create accepts larger palettes. An index within that
    // range but past the palette's end makes GetPaletteEntries return 0 and is refused below; the
    // outputs are then left untouched, and any of them may be null.
    if (index < 0 || index > 255 || !palette)
        return FALSE;
    PALETTEENTRY entry;
    if (GetPaletteEntries(palette, UINT(index), 1, &entry) != 1)
        return FALSE;
    if (red)
        *red = entry.peRed;
    if (green)
        *green = entry.peGreen;
    if (blue)
        *blue = entry.peBlue;
    return TRUE;
}

int qzColourMap::GetNumberOfEntries() const
{
    // For a palette GetObject writes just a 16-bit entry count, hence the WORD buffer.
    WORD n = 0;
    return palette && GetObjectA(palette, sizeof n, &n) ? n : 0;
}

// ---- qzBitmap ----

qzBitmap::qzBitmap()
    : width(0), height(0), depth(0), ok(FALSE), colourMap(nullptr), native(nullptr), selectedInto(nullptr)
{
    if (GlobalBitmapList)
        GlobalBitmapList->Append(this);
}

qzBitmap::qzBitmap(const char* bits, int w, int h, int d) : qzBitmap()
{
    width = w;
    height = h;
    depth = d;
    // Bits a pixel rather than planes: the same bitmap, and the form every platform accepts.
    native = CreateBitmap(w, h, 1, UINT(d), bits);
    ok = native != nullptr;
}

// Inside a constructor the virtual call reaches qzBitmap's own Create, not an override in a
// derived class. Failure is reported only through Ok.
qzBitmap::qzBitmap(int w, int h, int d) : qzBitmap() { Create(w, h, d); }

qzBitmap::qzBitmap(const char* name, long type) : qzBitmap() { LoadFile(name, type); }

qzBitmap::~qzBitmap()
{
    if (selectedInto) {
        char text[160];
        std::snprintf(text, sizeof text, "Bitmap %llX was deleted without selecting out of qzMemoryDC %llX.",
                      (unsigned long long)(uintptr_t)this, (unsigned long long)(uintptr_t)selectedInto);
        qzFatalError(text, qzFATAL_ERROR_TITLE);
    }
    // Reached with the handle free to delete in the normal case, since selectedInto is null once
    // the bitmap has been selected out.
    ForgetNative();
    delete colourMap;
    if (GlobalBitmapList)
        GlobalBitmapList->DeleteObject(this);
}

void qzBitmap::ForgetNative()
{
    // A bitmap a memory device context still holds is left to it rather than deleted under it.
    if (native && !selectedInto)
        DeleteObject(native);
    native = nullptr;
}

void qzBitmap::SetHBITMAP(HBITMAP bitmap)
{
    // Without this test, setting the handle already held would delete it and then store the dead
    // handle. Size, depth and ok are not touched here; Adopt sets them as well.
    if (bitmap == native)
        return;
    ForgetNative();
    native = bitmap;
}

HBITMAP qzBitmap::Release()
{
    // A bitmap selected into a device context cannot be handed over, so nothing changes in that
    // case. Otherwise native is cleared so that the destructor does not delete what the caller now
    // owns, while width, height and depth keep their old values.
    if (selectedInto)
        return nullptr;
    HBITMAP given = native;
    native = nullptr;
    ok = FALSE;
    return given;
}

Bool qzBitmap::Adopt(HBITMAP bitmap)
{
    BITMAP made;
    // The handle is consumed either way: stored on success, deleted on failure. On failure the
    // object still holds its previous bitmap and state.
    if (!bitmap || !GetObjectA(bitmap, sizeof made, &made)) {
        if (bitmap)
            DeleteObject(bitmap);
        return FALSE;
    }
    SetHBITMAP(bitmap);
    width = made.bmWidth;
    height = made.bmHeight;
    // Planes times bits a pixel, as the display's depth is counted.
    depth = made.bmPlanes * made.bmBitsPixel;
    ok = TRUE;
    return TRUE;
}

void qzBitmap::SetColourMap(qzColourMap* map)
{
    // Setting the map already held must do nothing, or it would be deleted and kept. A null map
    // just removes the current one.
    if (map == colourMap)
        return;
    delete colourMap;
    colourMap = map;
}

Bool qzBitmap::Create(int w, int h, int d)
{
    ForgetNative();
    width = w;
    height = h;
    depth = d;
    if (d <= 0) {
        // The screen's context is used because a bitmap made compatible with a fresh memory
        // context would be monochrome.
        HDC screen = GetDC(nullptr);
        native = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        depth = qzDisplayDepth();
    } else {
        native = CreateBitmap(w, h, 1, UINT(d), nullptr);
    }
    // Width, height and depth are set even when creation fails, so ok is what tells whether there
    // is a bitmap.
    ok = native != nullptr;
    return ok;
}

Bool qzBitmap::CreateFileImage(int w, int h)
{
    ForgetNative();
    width = w;
    height = h;
    depth = 24;
    BITMAPINFOHEADER header;
    // Pixels of 24 bits carry no colour table, so the bare header can stand in for a whole
    // BITMAPINFO below. The address returned in bits is not kept; qzWriteBitmapInBands gets it
    // again from the handle with GetObject.
    InitDIBHeader(&header, w, h, 24);
    void* bits = nullptr;
    native = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ok = native != nullptr;
    return ok;
}

Bool qzBitmap::LoadFile(const char* name, long type)
{
    ok = FALSE;
    width = height = depth = 0;
    ForgetNative();
    // Cleared only after ForgetNative, which reads it to decide whether the old handle may be
    // deleted.
    selectedInto = nullptr;
    // The resource flag is tested first, so a type that combines it with a BMP flag loads a
    // resource.
    if (type & qzBITMAP_TYPE_RESOURCE) {
        native = name ? LoadBitmapA(appInstance(), name) : nullptr;
        BITMAP bm;
        if (!native || !GetObjectA(native, sizeof bm, &bm))
            return FALSE;
        width = bm.bmWidth;
        height = bm.bmHeight;
        depth = bm.bmPlanes * bm.bmBitsPixel;
        ok = TRUE;
        return TRUE;
    }
    if (type & (qzBITMAP_TYPE_BMP | qzBITMAP_TYPE_ANY)) {
        qzColourMap* map = nullptr;
        // For type 2 the palette is asked for; for type 3 (2 + 1) null is passed and
        // LoadBMPIntoBitmap deletes the file's palette itself.
        Bool loaded = LoadBMPIntoBitmap(name, this, (type & 1) ? nullptr : &map);
        if (!loaded) {
            // A map may exist even after a failure, because it is made before the bitmap is
            // adopted.
            delete map;
            return FALSE;
        }
        // Also called with a null map, so a colour map from an earlier load does not outlive the
        // picture it belonged to.
        SetColourMap(map);
        return TRUE;
    }
    return FALSE;
}

Bool qzBitmap::SaveFile(const char* name, long type, qzColourMap* map)
{
    // An exact comparison, unlike the flag tests of LoadFile: type 3 loads a file but is refused
    // here.
    if (type != qzBITMAP_TYPE_BMP)
        return FALSE;
    return qzSaveBitmap(name, this, map ? map : colourMap);
}

Bool LoadBMPIntoBitmap(const char* path, qzBitmap* bitmap, qzColourMap** colourMap)
{
    if (colourMap)
        *colourMap = nullptr;
    HBITMAP bmp = nullptr;
    HPALETTE pal = nullptr;
    // The arguments are checked before the file is read, so an early return leaves no handles
    // behind.
    if (!bitmap || !path || !ReadBMPFile(path, &bmp, &pal))
        return FALSE;
    // The palette gets exactly one owner: the new colour map if the caller wants one, otherwise it
    // is deleted at once.
    if (colourMap && pal)
        *colourMap = new qzColourMap(pal);
    else if (pal)
        DeleteObject(pal);
    return bitmap->Adopt(bmp);
}

qzBitmap* qzLoadBitmap(const char* path, qzColourMap** colourMap)
{
    qzBitmap* bitmap = new qzBitmap;
    if (!LoadBMPIntoBitmap(path, bitmap, colourMap)) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

namespace {

// A bitmap resource of 24 bits a pixel, of the given size, its rows bottom up; null for any other.
const BITMAPINFOHEADER* TrueColourResource(const char* name, int width, int height)
{
    // The memory from LockResource belongs to the loaded module and stays valid while it is
    // loaded, so nothing is released and the returned pointer needs no owner.
    HRSRC found = name ? FindResourceA(appInstance(), name, (LPCSTR)RT_BITMAP) : nullptr;
    HGLOBAL loaded = found ? LoadResource(appInstance(), found) : nullptr;
    const BITMAPINFOHEADER* header = loaded ? (const BITMAPINFOHEADER*)LockResource(loaded) : nullptr;
    // Comparing biHeight with a positive height also rejects rows stored top down: a 16-row
    // picture of that kind has a biHeight of -16.
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER) || header->biPlanes != 1 || header->biBitCount != 24 ||
        header->biCompression != BI_RGB || header->biWidth != width || header->biHeight != height)
        return nullptr;
    return header;
}

// Each picture loaded alone and copied into its slot (pictures of other formats or sizes).
HBITMAP CopiedStrip(const char* const* names, int count, int width, int height)
{
    std::vector<HBITMAP> pictures((size_t)count);
    for (int i = 0; i < count; i++)
        pictures[(size_t)i] = names[i] ? LoadBitmapA(appInstance(), names[i]) : nullptr;
    HBITMAP strip = qzCopyIntoStrip(pictures.data(), count, width, height);
    // qzCopyIntoStrip has selected each picture out again by now, so the handles can be deleted.
    for (HBITMAP picture : pictures)
        if (picture)
            DeleteObject(picture);
    return strip;
}

}  // namespace

HBITMAP qzCopyIntoStrip(const HBITMAP* pictures, int count, int width, int height)
{
    HDC screen = GetDC(nullptr);
    HBITMAP strip = CreateCompatibleBitmap(screen, count * width, height);
    HDC target = CreateCompatibleDC(screen);
    HDC source = CreateCompatibleDC(screen);
    HGDIOBJ oldTarget = SelectObject(target, strip);
    for (int i = 0; i < count; i++) {
        if (!pictures[i])
            continue;
        // A bitmap can be selected into one device context at a time and cannot be deleted while
        // selected, so each picture is put back before the next. Slot i starts at i * width: with
        // a width of 16 the third picture lands at x = 32.
        HGDIOBJ oldSource = SelectObject(source, pictures[i]);
        BitBlt(target, i * width, 0, width, height, source, 0, 0, SRCCOPY);
        SelectObject(source, oldSource);
    }
    // The strip must leave the context before it is returned, or the caller could not select it
    // elsewhere.
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
    return strip;
}

qzBitmap* qzLoadResourceStrip(const char* const* names, int count, int width, int height)
{
    if (!names || count <= 0 || width <= 0 || height <= 0)
        return nullptr;
    // Pictures of 24 bits a pixel (all of the program's toolbars) are laid side by side in one
    // image in memory, read where the resources lie, and become one bitmap in a single call:
    // loading and copying each one costs the window system's server several round trips.
    const int stripRow = ((count * width * 3) + 3) & ~3, pictureRow = ((width * 3) + 3) & ~3;
    // Empty pixels after the loop mean that the quick way is off. One picture of another format or
    // size is enough to clear them and send the whole strip through CopiedStrip.
    std::vector<unsigned char> pixels;
    for (int i = 0; i < count; i++) {
        const BITMAPINFOHEADER* picture = TrueColourResource(names[i], width, height);
        if (!picture) {
            pixels.clear();
            break;
        }
        if (pixels.empty())
            pixels.assign((size_t)stripRow * (size_t)height, 0);
        // In a bitmap resource the header is followed by biClrUsed colour entries of 4 bytes and
        // then by the pixels.
        const unsigned char* bits = (const unsigned char*)picture + picture->biSize + picture->biClrUsed * 4;
        // Both images run bottom up, so row numbers match without flipping. DIB rows are padded to
        // 4 bytes: with 3 pictures 15 pixels wide, stripRow is 135 rounded up to 136 and
        // pictureRow 45 rounded up to 48. Only the 45 pixel bytes are copied, because the padding
        // would spill into the next slot.
        for (int row = 0; row < height; row++)
            memcpy(&pixels[(size_t)row * stripRow + (size_t)i * width * 3], bits + (size_t)row * pictureRow,
                   (size_t)width * 3);
    }
    HBITMAP strip;
    if (!pixels.empty()) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = count * width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        // CBM_INIT makes the call convert the pixels into a new bitmap of the screen's own format.
        strip = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, pixels.data(), &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    } else {
        strip = CopiedStrip(names, count, width, height);
    }
    qzBitmap* bitmap = new qzBitmap;
    // Adopt takes the strip, or deletes it when it fails, so no handle is left over here; a null
    // strip ends the same way.
    if (!bitmap->Adopt(strip)) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

Bool qzSaveBitmap(const char* path, qzBitmap* bitmap, qzColourMap* colourMap)
{
    if (!bitmap)
        return FALSE;
    return WriteBitmapFile(path, bitmap->GetHBITMAP(), colourMap ? colourMap->GetHPALETTE() : nullptr);
}

Bool qzWriteBitmapInBands(const char* path, qzMemoryDC* dc, int width, int height, size_t bandBytes,
                          const std::function<void(int top, int bottom)>& draw)
{
    if (!path || !*path || !dc || width <= 0 || height <= 0)
        return FALSE;
    // Sizes are counted in 64 bits, so a huge picture is refused by the limit below instead of
    // wrapping round to a small number.
    const uint64_t row = DIBRowSize(width, 24), image = row * uint64_t(height);
    if (image > 0x7FFFFFFFu)
        return FALSE;
    // Between 1 row and the whole height. A picture 1000 pixels wide has rows of 3000 bytes, so a
    // bandBytes of 1000000 gives 333 rows, and one of 1000 still gives 1.
    const int bandRows = (int)std::max<uint64_t>(1, std::min<uint64_t>(uint64_t(height), bandBytes / row));
    qzBitmap band;
    // GetObject fills the full DIBSECTION only for a bitmap made by CreateDIBSection, which the
    // size comparison confirms; its bmBits is the memory written to the file.
    DIBSECTION section;
    if (!band.CreateFileImage(width, bandRows) ||
        GetObjectA(band.GetHBITMAP(), sizeof section, &section) != sizeof section || !section.dsBm.bmBits)
        return FALSE;
    // Describes the whole picture, not the band, whose own header was made in CreateFileImage.
    BITMAPINFOHEADER header;
    InitDIBHeader(&header, width, height, 24);
    unsigned char fh[14];
    FileHeader(fh, sizeof header, image);
    char temp[MAX_PATH];
    FILE* f = qzOpenReplacement(path, temp);
    if (!f)
        return FALSE;
    bool ok = fwrite(fh, 1, sizeof fh, f) == sizeof fh && fwrite(&header, 1, sizeof header, f) == sizeof header;
    dc->SelectObject(&band);
    // The file holds the bottom row first, and so does the band's memory: a band's rows sit at
    // the bottom of the band bitmap, and its memory from the start is the file's next stretch.
    for (int bottom = height; ok && bottom > 0; bottom -= bandRows) {
        // With a height of 1000 and bands of 300 rows, the bands are 700 to 1000, 400 to 700, 100
        // to 400 and last 0 to 100, which is shorter.
        const int top = std::max(0, bottom - bandRows), rows = bottom - top;
        // Moves picture row top to band row bandRows - rows. In that example the first shift is
        // 300 - 300 - 700 = -700, so row 700 falls on band row 0; the last is 300 - 100 - 0 = 200,
        // so its 100 rows fill band rows 200 to 299, the start of the memory.
        const int shift = bandRows - rows - top;
        dc->SetDeviceOrigin(0, 0);
        dc->Clear();
        dc->SetDeviceOrigin(0, (float)shift);
        if (HDC native = dc->AcquireHDC()) {
            SetBrushOrgEx(native, 0, shift, nullptr);
            dc->ReleaseAcquiredHDC(native);
        }
        draw(top, bottom);
        // GDI may queue drawing calls. They have to be carried out before the pixels are read
        // straight from memory, or the file could miss the latest drawing.
        GdiFlush();
        ok = fwrite(section.dsBm.bmBits, 1, size_t(rows * row), f) == rows * row;
    }
    dc->SetDeviceOrigin(0, 0);
    if (HDC native = dc->AcquireHDC()) {
        SetBrushOrgEx(native, 0, 0, nullptr);
        dc->ReleaseAcquiredHDC(native);
    }
    // The band is destroyed on return, and ~qzBitmap ends the program for a bitmap that is still
    // selected.
    dc->SelectObject(nullptr);
    // Also reached after a failed write, with ok telling the helper how it went.
    return qzCommitReplacement(f, temp, path, ok);
}

// ---- qzIcon ----

qzIcon::qzIcon() : icon(nullptr), shared(FALSE) {}

qzIcon::qzIcon(const char*, int, int) : qzIcon() {}

qzIcon::qzIcon(const char* name, long type) : qzIcon() { LoadFile(name, type); }

qzIcon::~qzIcon() { FreeIcon(); }

void qzIcon::FreeIcon()
{
    // Icons from LoadIcon are shared and must not be destroyed. Clearing the flag afterwards lets
    // an icon made from a file next be destroyed normally.
    if (icon && !shared)
        DestroyIcon(icon);
    icon = nullptr;
    shared = FALSE;
}

Bool qzIcon::LoadFile(const char* name, long type)
{
    ok = FALSE;
    width = height = depth = 0;
    FreeIcon();
    if (type & qzBITMAP_TYPE_ICO_RESOURCE) {
        icon = name ? LoadIconA(appInstance(), name) : nullptr;
        shared = TRUE;
        ICONINFO info;
        // Where the size cannot be asked for, width and height stay 0 although the icon itself is
        // Ok. A black and white 32 x 32 icon has a 32 x 64 mask, which the halving turns back into
        // 32.
        if (icon && qzIsWindowsNT() && GetIconInfo(icon, &info)) {
            BITMAP bm;
            if (info.hbmMask && GetObjectA(info.hbmMask, sizeof bm, &bm)) {
                width = bm.bmWidth;
                // A monochrome icon's mask holds the AND and the XOR halves.
                height = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
            }
            // GetIconInfo makes new copies of both bitmaps, and they belong to the caller.
            if (info.hbmMask)
                DeleteObject(info.hbmMask);
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
        }
        ok = icon != nullptr;
    } else if (type & qzBITMAP_TYPE_ICO) {
        int w = 0, h = 0;
        icon = IconFromICOFile(name, appInstance(), &w, &h);
        if (icon) {
            width = w;
            height = h;
        }
        ok = icon != nullptr;
    } else if (type & qzBITMAP_TYPE_BMP) {
        HBITMAP bmp = nullptr;
        HPALETTE pal = nullptr;
        if (!name || !ReadBMPFile(name, &bmp, &pal))
            return FALSE;
        // Only the pixels go into the icon, so the palette is dropped at once and the bitmap as
        // soon as the icon is made.
        DeleteObject(pal);
        icon = IconFromBitmap(appInstance(), bmp);
        DeleteObject(bmp);
        ok = icon != nullptr;
    } else {
        qzError("Unimplemented icon type", qzINTERNAL_ERROR_TITLE);
        return FALSE;
    }
    return ok;
}

// ---- qzCursor ----

namespace {

// Each row of the table sets exactly one of resource and system, and the users of the table choose
// by testing resource. A new row has to keep to that.
struct StockCursor {
    int number;
    const char* resource;  // the program's own cursor, or null for a system cursor
    LPCSTR system;
};

// Found by number, so the order of rows does not matter. The strings are the resource names and
// sometimes differ from the constant, as "qzCURSOR_ROLLER" does for qzCURSOR_SPRAYCAN.
const StockCursor stockCursors[] = {
    {qzCURSOR_ARROW, nullptr, IDC_ARROW},
    {qzCURSOR_BULLSEYE, "qzCURSOR_BULLSEYE", nullptr},
    {qzCURSOR_CHAR, nullptr, IDC_ARROW},
    {qzCURSOR_CROSS, nullptr, IDC_CROSS},
    {qzCURSOR_HAND, "qzCURSOR_HAND", nullptr},
    {qzCURSOR_IBEAM, nullptr, IDC_IBEAM},
    {qzCURSOR_LEFT_BUTTON, nullptr, IDC_ARROW},
    {qzCURSOR_MAGNIFIER, "qzCURSOR_MAGNIFIER", nullptr},
    {qzCURSOR_MIDDLE_BUTTON, nullptr, IDC_ARROW},
    {qzCURSOR_NO_ENTRY, "qzCURSOR_NO_ENTRY", nullptr},
    {qzCURSOR_PAINT_BRUSH, "qzCURSOR_PBRUSH", nullptr},
    {qzCURSOR_PENCIL, "qzCURSOR_PENCIL", nullptr},
    {qzCURSOR_POINT_LEFT, "qzCURSOR_PLEFT", nullptr},
    {qzCURSOR_POINT_RIGHT, "qzCURSOR_PRIGHT", nullptr},
    {qzCURSOR_QUESTION_ARROW, "qzCURSOR_QARROW", nullptr},
    {qzCURSOR_RIGHT_BUTTON, nullptr, IDC_ARROW},
    {qzCURSOR_SIZENESW, nullptr, IDC_SIZENESW},
    {qzCURSOR_SIZENS, nullptr, IDC_SIZENS},
    {qzCURSOR_SIZENWSE, nullptr, IDC_SIZENWSE},
    {qzCURSOR_SIZEWE, nullptr, IDC_SIZEWE},
    {qzCURSOR_SIZING, "qzCURSOR_SIZING", nullptr},
    {qzCURSOR_SPRAYCAN, "qzCURSOR_ROLLER", nullptr},
    {qzCURSOR_WAIT, nullptr, IDC_WAIT},
    {qzCURSOR_WATCH, "qzCURSOR_WATCH", nullptr},
    {qzCURSOR_BLANK, "qzCURSOR_BLANK", nullptr},
};

const StockCursor* findStockCursor(int number)
{
    for (const StockCursor& c : stockCursors)
        if (c.number == number)
            return &c;
    return nullptr;
}

}  // namespace

const char* qzStockCursorResource(int number)
{
    // Null also comes back for a number that is not in the table.
    const StockCursor* c = findStockCursor(number);
    return c ? c->resource : nullptr;
}

qzCursor::qzCursor() : cursor(nullptr), owned(FALSE)
{
    width = 32;
    height = 32;
}

qzCursor::qzCursor(const char*, int, int) : cursor(nullptr), owned(FALSE) {}

qzCursor::qzCursor(const char* name, long type, int hotX, int hotY) : cursor(nullptr), owned(FALSE)
{
    int w = 0, h = 0;
    // A resource cursor is shared, so owned stays FALSE, and its width and height remain 0. The
    // file branches may set owned with a null cursor; the destructor tests both.
    if (type & qzBITMAP_TYPE_CUR_RESOURCE) {
        cursor = name ? LoadCursorA(appInstance(), name) : nullptr;
    } else if (type & qzBITMAP_TYPE_CUR) {
        int hx = 0, hy = 0;
        // The hot spot stored in the file is used by the reader, so hotX and hotY have no effect
        // here, unlike in the ICO and BMP branches.
        cursor = CursorFromCURFile(name, appInstance(), &w, &h, &hx, &hy);
        owned = TRUE;
    } else if (type & qzBITMAP_TYPE_ICO) {
        cursor = CursorFromICOFile(name, appInstance(), hotX, hotY, &w, &h);
        owned = TRUE;
    } else if (type & qzBITMAP_TYPE_BMP) {
        HBITMAP bmp = nullptr;
        HPALETTE pal = nullptr;
        if (name && ReadBMPFile(name, &bmp, &pal)) {
            DeleteObject(pal);
            POINT hot = {hotX, hotY};
            cursor = CursorFromBitmap(appInstance(), bmp, &hot);
            DeleteObject(bmp);
            owned = TRUE;
            w = h = 32;
        }
    }
    if (cursor) {
        width = w;
        height = h;
    }
    ok = cursor != nullptr;
}

qzCursor::qzCursor(int number) : cursor(nullptr), owned(FALSE)
{
    const StockCursor* c = findStockCursor(number);
    // A null instance selects the system's own cursors. Neither call gives a cursor to destroy, so
    // owned stays FALSE.
    if (c && c->resource)
        cursor = LoadCursorA(appInstance(), c->resource);
    else
        cursor = LoadCursorA(nullptr, c ? c->system : IDC_ARROW);
    ok = cursor != nullptr;
}

qzCursor::~qzCursor()
{
    if (cursor && owned) {
        // A cursor must not be destroyed while it is showing, so the system arrow takes its place
        // first.
        if (GetCursor() == cursor)
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        DestroyCursor(cursor);
    }
}

void qzSetCursor(qzCursor* cursor)
{
    // A null or empty cursor leaves the current one showing.
    if (cursor && cursor->GetHCURSOR())
        SetCursor(cursor->GetHCURSOR());
}

// ---- qzGDIList ----

qzGDIList::qzGDIList() {}
// Deleting a member runs ~qzBitmap, which goes back to the list through GlobalBitmapList; the
// helper is given that pointer along with the list.
qzGDIList::~qzGDIList() { qzDeleteGraphicsMembers<qzBitmap>(this, GlobalBitmapList); }

// ---- screen ----

Bool qzColourDisplay()
{
    HDC screen = GetDC(nullptr);
    const int colours = GetDeviceCaps(screen, NUMCOLORS);
    ReleaseDC(nullptr, screen);
    // Windows reports -1 for NUMCOLORS when the screen has more than 8 bits a pixel, so that value
    // counts as colour.
    return colours == -1 || colours > 2;
}

int qzDisplayDepth()
{
    HDC screen = GetDC(nullptr);
    // A screen with 1 plane of 32 bits a pixel gives 32.
    const int d = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return d;
}

void qzDisplaySize(int* width, int* height)
{
    HDC screen = GetDC(nullptr);
    // Either pointer may be null when only the other measure is wanted.
    if (width)
        *width = GetDeviceCaps(screen, HORZRES);
    if (height)
        *height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
}

// The clipboard functions and the global clipboard object.
#include "graphics/qzClipboard.h"

#include <string.h>

#include <cstddef>
#include <vector>

#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzDIB.h"
#include "graphics/qzMetaFile.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(qzClipboardClient, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzClipboard, qzObject)

qzClipboard* GlobalClipboard = nullptr;

// TRUE while this module holds the platform clipboard open.
static Bool clipboardIsOpen = FALSE;

void qzInitClipboard()
{
    if (!GlobalClipboard)
        GlobalClipboard = new qzClipboard;
}

// ---------------------------------------------------------------------------------------------
// Function level

Bool qzOpenClipboard()
{
    // The clipboard is opened for a window because a following EmptyClipboard makes that window
    // the owner. Without a top window, or when already open here, the call fails.
    HWND top = qzTopWindowHook ? qzTopWindowHook() : nullptr;
    if (!top || clipboardIsOpen)
        return FALSE;
    clipboardIsOpen = OpenClipboard(top) ? TRUE : FALSE;
    return clipboardIsOpen;
}

Bool qzCloseClipboard()
{
    if (clipboardIsOpen)
        clipboardIsOpen = FALSE;
    return CloseClipboard() ? TRUE : FALSE;
}

Bool qzClipboardOpen()
{
    return clipboardIsOpen;
}

// Needs the clipboard open. It makes the opening window the owner, which qzSetClipboardDataLater
// requires, and sends WM_DESTROYCLIPBOARD to the previous owner.
Bool qzEmptyClipboard()
{
    return EmptyClipboard() ? TRUE : FALSE;
}

Bool qzIsClipboardFormatAvailable(int format)
{
    return IsClipboardFormatAvailable((UINT)format) ? TRUE : FALSE;
}

int qzEnumClipboardFormats(int format)
{
    // Start with 0 and pass each result back in; 0 ends the enumeration. The clipboard must be
    // open.
    return (int)EnumClipboardFormats((UINT)format);
}

int qzRegisterClipboardFormat(const char* name)
{
    return (int)RegisterClipboardFormatA(name);
}

Bool qzGetClipboardFormatName(int format, char* buffer, int bufferSize)
{
    return GetClipboardFormatNameA((UINT)format, buffer, bufferSize) > 0;
}

int qzClipboardFormatOfName(const char* name)
{
    // A null name gives 0, which is no valid format. Names other than TEXT are registered, and the
    // same name yields the same number in every program of the session.
    if (!name)
        return 0;
    if (strcmp(name, "TEXT") == 0)
        return qzCF_TEXT;
    return qzRegisterClipboardFormat(name);
}

// A zero-filled movable block holding the bytes.
static HGLOBAL BlockOf(const void* data, SIZE_T size)
{
    // The clipboard takes movable memory only. At least one byte is asked for, since a movable
    // block of size zero cannot be locked; with null data the block stays zeroed.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
    if (!block)
        return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    if (data && size)
        memcpy(p, data, size);
    GlobalUnlock(block);
    return block;
}

// Copies a native bitmap's pixels into a new native bitmap of the same description. `source`
// is a context the bitmap is selected into already, or null when it is free to be selected.
static HBITMAP CopyBitmap(HBITMAP bitmap, HDC source)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return nullptr;
    HBITMAP copy = CreateBitmap(info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel, nullptr);
    if (!copy)
        return nullptr;
    // GDI lets a bitmap be selected into one context at a time, so a bitmap already held is read
    // through its holder's context instead of a new one.
    HDC from = source ? source : CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = source ? nullptr : SelectObject(from, bitmap);
    HGDIOBJ oldTo = SelectObject(to, copy);
    BOOL done = from && to && oldTo && (source || oldFrom) &&
                BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    // The copy has to leave the temporary context before it can be deleted or handed to the
    // clipboard.
    if (oldTo)
        SelectObject(to, oldTo);
    if (to)
        DeleteDC(to);
    if (!source && from) {
        if (oldFrom)
            SelectObject(from, oldFrom);
        DeleteDC(from);
    }
    if (!done) {
        DeleteObject(copy);
        return nullptr;
    }
    return copy;
}

// Hands a native bitmap to the clipboard, which owns it once put; null (and the bitmap deleted)
// when refused.
static HANDLE PutBitmap(HBITMAP bitmap)
{
    if (!bitmap)
        return nullptr;
    HANDLE put = SetClipboardData(CF_BITMAP, bitmap);
    if (!put)
        DeleteObject(bitmap);
    return put;
}

// Puts data in the open clipboard and returns null on failure. A successful put passes the block
// to the clipboard; a refused one leaves it here, so each case frees what it made. Text ignores
// width and height, a metafile takes them as its extents, and other raw formats multiply them to
// get the byte count.
HANDLE qzSetClipboardData(int format, void* data, int width, int height)
{
    switch (format) {
    case qzCF_TEXT:
    case qzCF_OEMTEXT: {
        // OEM text is stored as plain text.
        const char* text = data ? (const char*)data : "";
        // The terminator is stored too: "abc" takes 4 bytes, and null data becomes an empty string
        // of 1 byte.
        HGLOBAL block = BlockOf(text, strlen(text) + 1);
        if (!block)
            return nullptr;
        HANDLE put = SetClipboardData(CF_TEXT, block);
        if (!put)
            GlobalFree(block);
        return put;
    }
    case qzCF_BITMAP: {
        qzBitmap* bitmap = (qzBitmap*)data;
        if (!bitmap)
            return nullptr;
        qzMemoryDC* holder = bitmap->GetSelectedInto();
        // A copy is put, so the caller keeps its bitmap and may leave it selected in a memory
        // context.
        return PutBitmap(CopyBitmap(bitmap->GetHBITMAP(), holder ? holder->nativeDC : nullptr));
    }
    case qzCF_METAFILE: {
        qzMetaFile* metafile = (qzMetaFile*)data;
        if (!metafile)
            return nullptr;
        METAFILEPICT picture = {};
        picture.mm = metafile->GetWindowsMappingMode();
        picture.xExt = width;
        picture.yExt = height;
        picture.hMF = metafile->GetHMETAFILE();
        HGLOBAL block = BlockOf(&picture, sizeof picture);
        if (!block)
            return nullptr;
        HANDLE put = SetClipboardData(CF_METAFILEPICT, block);
        if (!put) {
            // Only the outer block is freed; the native metafile still belongs to the caller's
            // object.
            GlobalFree(block);
            return nullptr;
        }
        // The clipboard owns the native metafile now.
        metafile->SetHMETAFILE(nullptr);
        return put;
    }
    case qzCF_DIB: {
        qzBitmap* bitmap = (qzBitmap*)data;
        if (!bitmap)
            return nullptr;
        HGLOBAL dib = BitmapToDIB(bitmap->GetHBITMAP(), nullptr);
        if (!dib)
            return nullptr;
        HANDLE put = SetClipboardData(CF_DIB, dib);
        if (!put)
            GlobalFree(dib);
        return put;
    }
    case qzCF_SYLK:
    case qzCF_DIF:
    case qzCF_TIFF:
    case qzCF_PALETTE:
        return nullptr;
    default: {
        // Checked before the casts: -1 times -1 in unsigned 64-bit arithmetic wraps to 1 and would
        // pass the size test.
        if (width < 0 || height < 0)
            return nullptr;
        // Multiplied in 64 bits, so 65536 by 65536 gives 4294967296 and is refused, where 32 bits
        // would wrap to 0.
        unsigned long long size = (unsigned long long)width * (unsigned long long)height;
        if (size > 0x7FFFFFFFull)
            return nullptr;
        HGLOBAL block = BlockOf(data, (SIZE_T)size);
        if (!block)
            return nullptr;
        HANDLE put = SetClipboardData((UINT)format, block);
        if (!put)
            GlobalFree(block);
        return put;
    }
    }
}

// Returns a copy, since the handle stays the clipboard's and may vanish once it is closed. The
// caller owns the result: a qzBitmap for qzCF_BITMAP, otherwise a char array. On failure size is
// left untouched.
void* qzGetClipboardData(int format, long* size)
{
    switch (format) {
    case qzCF_BITMAP: {
        HBITMAP native = (HBITMAP)GetClipboardData(CF_BITMAP);
        if (!native)
            return nullptr;
        qzBitmap* bitmap = new qzBitmap;
        if (!bitmap->Adopt(CopyBitmap(native, nullptr))) {
            delete bitmap;
            return nullptr;
        }
        return bitmap;
    }
    case qzCF_METAFILE:
    case qzCF_SYLK:
    case qzCF_DIF:
    case qzCF_TIFF:
        return nullptr;
    default: {
        // OEM text is put as plain text, so it is read back under the same format.
        UINT platformFormat = format == qzCF_OEMTEXT ? CF_TEXT : (UINT)format;
        HANDLE block = GetClipboardData(platformFormat);
        if (!block)
            return nullptr;
        // The block may be larger than what was put, so the length can include bytes after the
        // text's terminator.
        SIZE_T length = GlobalSize(block);
        if (length > 0x7FFFFFFF)
            return nullptr;
        char* copy = new (std::nothrow) char[length ? length : 1];
        if (!copy)
            return nullptr;
        const void* p = GlobalLock(block);
        if (!p) {
            delete[] copy;
            return nullptr;
        }
        memcpy(copy, p, length);
        GlobalUnlock(block);
        if (size)
            *size = (long)length;
        return copy;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Delayed rendering

namespace {

// One format promised but not yet made. The list owns the renderer until it is run, replaced or
// dropped.
struct LaterFormat {
    int format;
    qzClipboardRenderer* renderer;
};

// What this program has offered and not made, and the window that owned the clipboard then.
std::vector<LaterFormat> laterFormats;
HWND laterOwner = nullptr;

void DropLaterFormats()
{
    std::vector<LaterFormat> dropped;
    // The list is emptied before the deletes, so a renderer's destructor that comes back here
    // finds no entry to delete twice.
    dropped.swap(laterFormats);
    for (const LaterFormat& later : dropped)
        delete later.renderer;
    laterOwner = nullptr;
}

// Makes one format; its renderer goes first, so that a render asking again finds nothing to do.
void RenderLater(int format)
{
    for (size_t i = 0; i < laterFormats.size(); i++)
        if (laterFormats[i].format == format) {
            qzClipboardRenderer* renderer = laterFormats[i].renderer;
            // The erase invalidates the walk through the list, which is why the function returns
            // after this one format.
            laterFormats.erase(laterFormats.begin() + (std::ptrdiff_t)i);
            renderer->Render(format);
            delete renderer;
            return;
        }
}

// The picture played on a cleared bitmap, as drawing it there would have made it.
class PictureBitmap : public qzClipboardRenderer
{
public:
    // Takes over the picture and deletes it in the destructor, whether or not it was ever
    // rendered.
    PictureBitmap(HMETAFILE picture, int width, int height, int depth)
        : picture(picture), width(width), height(height), depth(depth)
    {
    }
    ~PictureBitmap() override { DeleteMetaFile(picture); }
    void Render(int) override
    {
        qzBitmap bitmap(width, height, depth);
        if (!bitmap.Ok())
            return;
        {
            // The inner block ends the memory context before the native bitmap is given away, and
            // the null selection frees the bitmap from it first.
            qzMemoryDC memory;
            memory.SelectObject(&bitmap);
            memory.Clear();
            PlayMetaFile(memory.nativeDC, picture);
            memory.SelectObject(nullptr);
        }
        PutBitmap(bitmap.Release());
    }

private:
    HMETAFILE picture;
    int width, height, depth;
};

}  // namespace

// Offers a format without its data; the renderer makes it when a reader asks. The clipboard must
// be open and have an owner. A renderer passed in belongs to this code whatever the result: it is
// kept on success and deleted on refusal.
Bool qzSetClipboardDataLater(int format, qzClipboardRenderer* renderer)
{
    if (!renderer)
        return FALSE;
    // Renderers of an owner that was never told the clipboard passed on are stale.
    HWND owner = GetClipboardOwner();
    if (owner != laterOwner)
        DropLaterFormats();
    // A put without data answers null whether it is taken or not: the error tells.
    SetLastError(ERROR_SUCCESS);
    // The comma expression makes the put first and then judges it by the error code, which is why
    // that code was cleared just before.
    if (!owner || (SetClipboardData((UINT)format, nullptr), GetLastError() != ERROR_SUCCESS) ||
        !IsClipboardFormatAvailable((UINT)format)) {
        delete renderer;
        return FALSE;
    }
    laterOwner = owner;
    // A format has one entry at most, so offering it again replaces the renderer and the count
    // stays the same.
    for (LaterFormat& later : laterFormats)
        if (later.format == format) {
            delete later.renderer;
            later.renderer = renderer;
            return TRUE;
        }
    laterFormats.push_back({format, renderer});
    return TRUE;
}

Bool qzSetClipboardPicture(qzMetaFile* metafile, int width, int height)
{
    if (!metafile || !metafile->GetHMETAFILE() || width <= 0 || height <= 0)
        return FALSE;
    // The renderer needs a picture of its own, because putting the metafile below hands the
    // original handle to the clipboard. If the offer is refused, deleting the renderer deletes
    // this copy.
    HMETAFILE copy = CopyMetaFileA(metafile->GetHMETAFILE(), nullptr);
    if (!copy)
        return FALSE;
    // The bitmap is offered before the picture, so that readers enumerate it first.
    Bool offered = qzSetClipboardDataLater(qzCF_BITMAP, new PictureBitmap(copy, width, height, qzDisplayDepth()));
    // The metafile is put even when the bitmap offer failed, but TRUE needs both. After a
    // successful put the caller's metafile object no longer has a native handle.
    return qzSetClipboardData(qzCF_METAFILE, metafile, width, height) != nullptr && offered;
}

int qzClipboardFormatsLater()
{
    return (int)laterFormats.size();
}

// To be called from the window procedure of the owner window, with the message's first parameter,
// which for WM_RENDERFORMAT is the format. TRUE means the message was one of the three clipboard
// messages, even if the window is not the owner recorded here.
Bool qzClipboardOwnerMessage(HWND owner, unsigned message, WPARAM first)
{
    switch (message) {
    case WM_RENDERFORMAT:
        // The reader has the clipboard open.
        if (owner == laterOwner)
            RenderLater((int)first);
        return TRUE;
    case WM_RENDERALLFORMATS:
        // The owner goes: what is still offered is made now, if this program still owns the
        // clipboard, and nothing will ask for it again.
        if (owner == laterOwner && !laterFormats.empty() && OpenClipboard(owner)) {
            // Ownership can change before the open succeeds, so it is checked again while the
            // clipboard is held. Each RenderLater removes its entry before rendering, which moves
            // the loop towards its end.
            if (GetClipboardOwner() == owner)
                while (!laterFormats.empty())
                    RenderLater(laterFormats.front().format);
            CloseClipboard();
        }
        // Whatever could not be rendered, for instance because the clipboard would not open, is
        // discarded here.
        if (owner == laterOwner)
            DropLaterFormats();
        return TRUE;
    case WM_DESTROYCLIPBOARD:
        // The clipboard has been emptied, so the promises made for it are void. This also happens
        // when the program empties its own clipboard.
        if (owner == laterOwner)
            DropLaterFormats();
        return TRUE;
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// Object level

qzClipboard::qzClipboard() : clipboardClient(nullptr), ownText(nullptr), receivedData(nullptr) {}

qzClipboard::~qzClipboard()
{
    if (clipboardClient)
        clipboardClient->BeingReplaced();
    delete[] ownText;
}

// Copies the client's formats to the platform clipboard and lets the client go before returning,
// even if the clipboard could not be opened. A null client only clears what was held.
void qzClipboard::SetClipboardClient(qzClipboardClient* client, long)
{
    if (clipboardClient)
        clipboardClient->BeingReplaced();
    clipboardClient = client;
    delete[] ownText;
    ownText = nullptr;

    if (client && qzOpenClipboard()) {
        int count = client->formats.Number();
        // The array is deleted below but its strings are not, as they remain the list's.
        char** names = client->formats.ListToArray(FALSE);
        // From the last to the first, so the client's first format is put last.
        for (int i = count - 1; i >= 0; i--) {
            int format = qzClipboardFormatOfName(names[i]);
            long size = 0;
            char* data = client->GetData(names[i], &size);
            // Size times 1 gives the byte count for raw formats; text is measured by its
            // terminator instead.
            if (!qzSetClipboardData(format, data, (int)size, 1))
                break;
        }
        delete[] names;
        // Closed after a failed put too: a clipboard left open would refuse every later open.
        qzCloseClipboard();
    }

    if (clipboardClient)
        clipboardClient->BeingReplaced();
    clipboardClient = nullptr;
}

// Takes over the text, which must come from new[]: it is deleted before returning, whether or not
// it reached the clipboard.
void qzClipboard::SetClipboardString(char* text, long)
{
    if (clipboardClient) {
        clipboardClient->BeingReplaced();
        clipboardClient = nullptr;
    }
    delete[] ownText;
    ownText = text;

    if (qzOpenClipboard()) {
        qzSetClipboardData(qzCF_TEXT, ownText, 0, 0);
        qzCloseClipboard();
    }

    delete[] ownText;
    ownText = nullptr;
}

char* qzClipboard::GetClipboardData(const char* formatName, long* size, long)
{
    // While SetClipboardClient is still at work, requests are answered by the client itself,
    // without opening the clipboard.
    if (clipboardClient) {
        if (formatName && clipboardClient->formats.Member(formatName))
            return clipboardClient->GetData(formatName, size);
        return nullptr;
    }
    if (ownText) {
        if (formatName && strcmp(formatName, "TEXT") == 0) {
            if (size)
                *size = (long)strlen(ownText) + 1;
            return qzCopyString(ownText);
        }
        return nullptr;
    }
    if (!qzOpenClipboard())
        return nullptr;
    // The caller owns the returned array; the destructor does not free this field.
    receivedData = (char*)qzGetClipboardData(qzClipboardFormatOfName(formatName), size);
    qzCloseClipboard();
    return receivedData;
}

// Returns a new string for the caller to delete with delete[]. Failure gives an empty string, so
// it looks the same as empty text.
char* qzClipboard::GetClipboardString(long time)
{
    long size = 0;
    char* text = GetClipboardData("TEXT", &size, time);
    if (!text)
        return qzCopyString("");
    // A block without a terminator must still read as a string.
    if (size <= 0 || memchr(text, 0, (size_t)size) == nullptr) {
        char* terminated = new char[(size > 0 ? size : 0) + 1];
        if (size > 0)
            memcpy(terminated, text, (size_t)size);
        terminated[size > 0 ? size : 0] = 0;
        delete[] text;
        text = terminated;
    }
    return text;
}

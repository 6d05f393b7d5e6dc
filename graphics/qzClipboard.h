// The clipboard: plain functions on the platform clipboard by format number, and the global
// clipboard object that works with format names and with clients offering several formats.
#ifndef MORVA_GRAPHICS_QZCLIPBOARD_H
#define MORVA_GRAPHICS_QZCLIPBOARD_H

#include "foundation/qzList.h"
#include "foundation/qzObject.h"

class qzMetaFile;

// Platform clipboard formats the library names.
enum {
    qzCF_TEXT = 1, qzCF_BITMAP = 2, qzCF_METAFILE = 3, qzCF_SYLK = 4, qzCF_DIF = 5, qzCF_TIFF = 6,
    qzCF_OEMTEXT = 7, qzCF_DIB = 8, qzCF_PALETTE = 9
};

// An object that offers its data in several named formats ("TEXT" or registered names).
class qzClipboardClient : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzClipboardClient)
public:
    qzClipboardClient() {}

    // The client no longer owns the clipboard.
    virtual void BeingReplaced() = 0;
    // The data for a format and its size in bytes; the client keeps what it returns.
    virtual char* GetData(const char* formatName, long* size) = 0;

    // The names of the formats offered, filled by the derived class.
    qzStringList formats;
};

class qzClipboard : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzClipboard)
public:
    qzClipboard();
    ~qzClipboard() override;

    // The time arguments are accepted for the callers' sake and not used.
    void SetClipboardClient(qzClipboardClient* client, long time);
    // Takes the heap string (new[]) and frees it before returning.
    void SetClipboardString(char* text, long time);
    qzClipboardClient* GetClipboardClient() { return clipboardClient; }
    // Data for the named format, the caller's afterwards (delete[]), or null.
    char* GetClipboardData(const char* formatName, long* size, long time);
    // The clipboard's text, or a new empty string; the caller frees it (delete[]).
    char* GetClipboardString(long time);

private:
    qzClipboardClient* clipboardClient;
    char* ownText;
    char* receivedData;
};

extern qzClipboard* GlobalClipboard;

// Makes GlobalClipboard when it does not exist yet.
void qzInitClipboard();

// Opens the platform clipboard for the application's top window; FALSE without a top window or
// when this module has it open already.
Bool qzOpenClipboard();
Bool qzCloseClipboard();
Bool qzClipboardOpen();
Bool qzEmptyClipboard();
Bool qzIsClipboardFormatAvailable(int format);
// The next available format after the given one (0 asks for the first); 0 at the end.
int qzEnumClipboardFormats(int format);
int qzRegisterClipboardFormat(const char* name);
// TRUE when a non-empty name was written into the buffer.
Bool qzGetClipboardFormatName(int format, char* buffer, int bufferSize);
// Text: a string; bitmap and DIB: a qzBitmap; metafile: a qzMetaFile, which gives its native
// metafile up; other numbers: width x height raw bytes. The platform's handle or null.
HANDLE qzSetClipboardData(int format, void* data, int width, int height);
// Bitmap: a new qzBitmap; text, DIB, palette and registered formats: a heap copy (delete[])
// of the whole block with its size; null for the rest or when the clipboard has none.
void* qzGetClipboardData(int format, long* size = nullptr);

// The format number of a name ("TEXT" is the text format).
int qzClipboardFormatOfName(const char* name);

// Delayed rendering: a format offered now whose data is made only when a program reads it, or
// when the owner window goes while it still owns the clipboard. Costly data (a large bitmap) is
// then paid for only by those who want it.
class qzClipboardRenderer
{
public:
    virtual ~qzClipboardRenderer() {}
    // Makes the format's data and puts it with qzSetClipboardData; the clipboard is open by then.
    virtual void Render(int format) = 0;
};

// Offers the format without its data, on an open clipboard this program has emptied. The
// renderer is the clipboard module's from now on: it goes once it has rendered, or when the
// clipboard passes to another copy or program. FALSE, the renderer deleted, when refused.
Bool qzSetClipboardDataLater(int format, qzClipboardRenderer* renderer);
// Puts the metafile as a metafile picture of width x height (taking its native metafile, as
// qzSetClipboardData does) and offers a bitmap of that size: the picture played on a cleared
// bitmap of the display's depth, made from a copy of the metafile only when asked for.
Bool qzSetClipboardPicture(qzMetaFile* metafile, int width, int height);
// The formats offered and not made yet.
int qzClipboardFormatsLater();
// For the procedure of every window that may own the clipboard: makes a format asked for, makes
// all still offered before the owner goes, and forgets them when the clipboard passes on. TRUE
// when the message was one of those (its result is 0).
Bool qzClipboardOwnerMessage(HWND owner, unsigned message, WPARAM first);

#endif

// Snips: the items a media buffer holds in a doubly linked list. A snip is a run of characters in
// one style, a tab, an image or (elsewhere) a whole nested buffer. A snip in a buffer reaches the
// buffer only through its snip host.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZSNIP_H
#define MORVA_TEXTWIDGETS_MEDIA_QZSNIP_H

#include "foundation/qzObject.h"
#include "foundation/qzPooledBlocks.h"

class qzBitmap;
class qzDC;
class qzKeyEvent;
class qzMediaReader;
class qzMediaWriter;
class qzMemoryDC;
class qzMouseEvent;
class qzSnipClass;
class qzSnipHost;
class qzStyle;

// Snip flags (16 bits).
#define qzSNIP_IS_TEXT 0x0001
#define qzSNIP_CAN_MERGE 0x0002
#define qzSNIP_INVISIBLE 0x0004
#define qzSNIP_NEWLINE 0x0008
#define qzSNIP_HARD_NEWLINE 0x0010
#define qzSNIP_HANDLES_EVENTS 0x0020
#define qzSNIP_WIDTH_DEPENDS_ON_X 0x0040
#define qzSNIP_USES_BUFFER_PATH 0x0800
// The snip belongs to a host; never written to a stream.
#define qzSNIP_OWNED 0x4000

class qzSnip : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzSnip)
public:
    // Count 1, no flags, no class, no host; the style is the root of the default style list.
    qzSnip();
    ~qzSnip() override;
    qzSnip(const qzSnip&) = delete;
    qzSnip& operator=(const qzSnip&) = delete;
    // Snips come from the pools, where those of the text a load replaces went. A text snip made
    // with its room carries the room in its block, whose size its destructor tells the delete.
    static void* operator new(size_t size) { return qzTakeBlockOrFail(size); }
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return qzTakeBlock(size); }
    static void operator delete(void* block, size_t size);

    // An owned snip keeps its host: a buffer clears the owned bit before it hands a snip on.
    // With no host the links are cleared; with one the snip becomes owned.
    virtual void SetHost(qzSnipHost* host);
    virtual void OnMouse(qzDC* dc, float x, float y, float editorX, float editorY, qzMouseEvent* event);
    virtual void OnKey(qzDC* dc, float x, float y, float editorX, float editorY, qzKeyEvent* event);
    virtual void SetFocused(Bool flag);
    virtual void DoEditCommand(int operation, Bool recursive, long time);
    virtual void DoFontCommand(int command, Bool recursive);
    // The same class and the same count.
    virtual Bool Matches(qzSnip* other);
    virtual void InvalidateSize();
    // Any output pointer may be null.
    virtual void GetExtent(qzDC* dc, float x, float y, float* width, float* height, float* descent,
                           float* space, float* leftSpace, float* rightSpace);
    virtual float GetPrefixWidth(qzDC* dc, float x, float y, int count);
    virtual void Draw(qzDC* dc, float x, float y, float left, float top, float right, float bottom, float dx,
                      float dy, Bool showCaret);
    // For 0 < position < count: *first gets a new snip of the positions before, *second this one
    // with the rest. Outside that range *first is none and *second this snip.
    virtual void Split(int position, qzSnip** first, qzSnip** second);
    // Takes the previous snip in (deleting it) and answers the merged snip; none when the two
    // cannot merge.
    virtual qzSnip* MergeWith(qzSnip* previous);
    // A new NUL-terminated string (delete[]); the base gives count '.' characters.
    virtual char* GetText(int offset, int count, Bool flattened);
    // count bytes of text, no NUL.
    virtual void CopyTextInto(char* buffer, int offset, int count);
    virtual qzSnip* Copy();
    virtual void Write(qzMediaWriter& writer);
    // 0 when the snip cannot be resized.
    virtual int Resize(float width, float height);
    virtual int CountScrollSteps();
    virtual int ScrollStepAtY(float y);
    virtual float ScrollStepY(int step);

    qzSnip* GetNext() const { return next; }
    qzSnip* GetPrevious() const { return previous; }
    qzSnipHost* GetHost() const { return host; }
    // Below 1 counts as 1; the host hears of the new size.
    void SetCount(int n);
    // The hard line end decides the line end, and the owned bit stays as it is.
    void SetFlags(int flags);
    Bool IsOwned() const { return (flags & qzSNIP_OWNED) != 0; }
    // 1 when the snip is not owned, or its host let go of it.
    int Release();
    void AssignNewId();
    // Count, flags less the owned bit, class and style.
    void CopyBaseTo(qzSnip* other) const;

    // The buffer kinds keep the links and the line themselves.
    qzSnip* previous;
    qzSnip* next;
    void* line;
    int count;
    int flags;
    qzSnipClass* snipClass;
    qzStyle* style;
    int id;

protected:
    qzSnipHost* host;
};

// The serial numbers of text and tab snips: one counter for the process, 0 at start.
int qzLastSnipId();
// Raises the counter to the id when it is larger (ids read from a stream).
void qzRaiseSnipId(int id);

class qzTextSnip : public qzSnip
{
    QZ_DECLARE_DYNAMIC_CLASS(qzTextSnip)
public:
    // Room for 2n characters (20 for n = 0); no characters yet.
    explicit qzTextSnip(int n = 0);
    ~qzTextSnip() override;

    void InvalidateSize() override;
    void GetExtent(qzDC* dc, float x, float y, float* width, float* height, float* descent, float* space,
                   float* leftSpace, float* rightSpace) override;
    float GetPrefixWidth(qzDC* dc, float x, float y, int count) override;
    void Draw(qzDC* dc, float x, float y, float left, float top, float right, float bottom, float dx, float dy,
              Bool showCaret) override;
    void Split(int position, qzSnip** first, qzSnip** second) override;
    // Only a text snip merges in.
    qzSnip* MergeWith(qzSnip* previous) override;
    char* GetText(int offset, int count, Bool flattened) override;
    void CopyTextInto(char* buffer, int offset, int count) override;
    qzSnip* Copy() override;
    void Write(qzMediaWriter& writer) override;

    // Characters in at the position (clamped to the text). FALSE when the text cannot grow.
    virtual Bool InsertText(const char* characters, int length, int position);
    // The characters of a byte string of that length from the stream, whose length the caller has
    // read; a length that the stream cannot hold fails the stream and leaves the snip empty.
    virtual void ReadText(int length, qzMediaReader& reader);

    // The characters (count of them, not terminated).
    const char* Text() const { return text; }
    int Capacity() const { return capacity; }

    // A snip with room for exactly n characters in the block of the snip itself (one allocation
    // for each of the many snips a load reads); a snip that grows past it takes a block of its own.
    static qzTextSnip* WithRoom(int n);

protected:
    // Makes the snip's characters a C string for a moment: the byte after them is spare room.
    const char* Terminated();
    void MeasureIfDirty(qzDC* dc);
    // The run of characters just before, in the same style and measured, or none.
    const qzTextSnip* MeasuredRunBefore() const;
    void CopyCharactersTo(qzTextSnip* other) const;

    float width, height, descent, space;
    int sizeDirty;
    char* text;
    char* allocation;
    int capacity;

private:
    qzTextSnip(char* room, int n);
    // Lets go of the room unless it is the snip's own.
    void FreeRoom();

    // The room inside the snip's block, or none.
    char* inlineRoom;
    // The characters the block's own room holds (its capacity when made).
    int inlineSize;
};

// A text snip holding the one character '\t'; its width runs to the next tab stop.
class qzTabSnip : public qzTextSnip
{
    QZ_DECLARE_DYNAMIC_CLASS(qzTabSnip)
public:
    qzTabSnip();

    void GetExtent(qzDC* dc, float x, float y, float* width, float* height, float* descent, float* space,
                   float* leftSpace, float* rightSpace) override;
    float GetPrefixWidth(qzDC* dc, float x, float y, int count) override;
    void Draw(qzDC* dc, float x, float y, float left, float top, float right, float bottom, float dx, float dy,
              Bool showCaret) override;
    qzSnip* Copy() override;
};

// The width of a tab that starts at x: to the first stop beyond x, else to the next multiple of
// the spacing after the last stop. Stops and spacing are multiplied by the multiplier.
float qzTabWidth(float x, const float* stops, int count, float spacing, float multiplier);

// Whether a file name names a device rather than a file (a name taken from a file or the
// clipboard is never opened then).
Bool qzIsDeviceFileName(const char* name);
// TRUE for a name on another machine (\\server\share\..., //server/share/..., any mix of the two
// slashes): opening it contacts that host.
Bool qzIsNetworkFileName(const char* name);

class qzImageSnip : public qzSnip
{
    QZ_DECLARE_DYNAMIC_CLASS(qzImageSnip)
public:
    // With a name the image loads at once (a relative name once the snip has a host).
    explicit qzImageSnip(const char* fileName = nullptr, long type = 2, Bool relative = FALSE);
    ~qzImageSnip() override;

    void SetHost(qzSnipHost* host) override;
    void GetExtent(qzDC* dc, float x, float y, float* width, float* height, float* descent, float* space,
                   float* leftSpace, float* rightSpace) override;
    void Draw(qzDC* dc, float x, float y, float left, float top, float right, float bottom, float dx, float dy,
              Bool showCaret) override;
    qzSnip* Copy() override;
    void Write(qzMediaWriter& writer) override;
    int Resize(float width, float height) override;
    int CountScrollSteps() override;
    int ScrollStepAtY(float y) override;
    float ScrollStepY(int step) override;

    void LoadFile(const char* name, long type, Bool relative);
    void CopyTo(qzImageSnip* other);
    // The stored name when the image is from a file, else none; *relative is 1 only for a
    // relative name of an image from a file.
    const char* GetFilename(Bool* relative) const;
    long GetFiletype() const;
    // The caller keeps the bitmap: the snip shows it but does not delete it.
    void SetBitmap(qzBitmap* bitmap);
    void SetOffset(float dx, float dy);
    // The bitmap shown, or none.
    qzBitmap* GetBitmap() const { return bitmap; }

private:
    Bool BitmapLoaded() const;
    void ForgetBitmap();

    int fromFile;
    char* fileName;
    // The full name the image was last read from (or refused as a device or another machine's
    // file), or none: a snip given its host again in the same folder is not read twice.
    char* readFrom;
    long type;
    qzBitmap* bitmap;
    qzMemoryDC* memoryDC;
    int relative;
    float width, height;
    float requestedWidth, requestedHeight;
    float dx, dy;
    int sizeDirty;
};

#endif

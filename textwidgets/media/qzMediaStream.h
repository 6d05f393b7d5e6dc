// The media editor's byte stream: byte sources and sinks over files and memory, and the typed
// reader and writer that every saved buffer, style list, snip and clipboard block goes through.
//
// Values: fixed integers (4 bytes), compact numbers (1, 2 or 5 bytes), doubles (8 bytes), floats
// (written as doubles) and byte strings (a compact length, then the bytes). Multi-byte values are
// most significant byte first; streams of version "01" keep fixed integers and doubles least
// significant byte first, and are still read.
//
// Nothing here raises an exception: a reader or writer keeps a failed flag, tells the user once
// (qzMediaMessage), and afterwards every read yields zeros and empty results without touching the
// source. Callers test IsOk and stop.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZMEDIASTREAM_H
#define MORVA_TEXTWIDGETS_MEDIA_QZMEDIASTREAM_H

#include "foundation/qzFileCommitter.h"
#include "foundation/qzObject.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// The current stream's format and version ("01", "02"): the loaders fill them from a file's
// header before they make a reader, the clipboard reader sets "01" and "02". Empty at start.
extern char qzMediaFileFormat[3];
extern char qzMediaFileVersion[3];

// The media editor's messages to the user: a box with this text, caption and style (qzOK,
// qzYES_NO, qzCENTRE, ...), answering the button pressed (qzOK, qzYES, qzNO).
int qzMediaMessage(const char* text, const char* caption, long style);
// Where qzMediaMessage sends its texts instead of a box while it is set (a host without a
// desktop, a test that runs thousands of damaged streams); its answer is the button pressed.
extern int (*qzMediaMessageHook)(const char* text, const char* caption, long style);

// The two texts of a failed stream, shown in a box titled "Error".
#define qzMEDIA_OVERREAD_TEXT "Overread caused by file corruption or unknown internal error."
#define qzMEDIA_STREAM_ERROR_TEXT "Unknown stream error."

class qzMediaByteSource : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaByteSource)
public:
    virtual long Tell() = 0;
    virtual void Seek(long position) = 0;
    virtual void Skip(long count) = 0;
    virtual int Bad() = 0;
    // The number of bytes delivered, fewer than asked at the end or on an error.
    virtual long Read(char* data, long count) = 0;
    // The position of the source's end, so that lengths read from a stream can be checked
    // against what is there before anything is reserved for them; -1 when not known.
    virtual long End() = 0;
};

// Copies the bytes of a value or of a snip's text into a stream's room. Most are short (a line of
// text, a few numbers): copied here a word at a time rather than by a call into the run-time
// library, whose copy costs more than the bytes for a run this short.
inline void qzMediaCopyBytes(char* to, const char* from, size_t count)
{
    if (count > 256) {
        memcpy(to, from, count);
        return;
    }
    if (count < 8) {
        for (size_t i = 0; i < count; i++)
            to[i] = from[i];
        return;
    }
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        __builtin_memcpy(&word, from + i, 8);
        __builtin_memcpy(to + i, &word, 8);
    }
    // The last word ends at the last byte, over bytes already copied.
    if (i < count) {
        uint64_t word;
        __builtin_memcpy(&word, from + count - 8, 8);
        __builtin_memcpy(to + count - 8, &word, 8);
    }
}

// A sink may offer room: memory where the bytes at its present position go directly, so that
// a value of a few bytes costs a copy rather than a call. It offers room only while it is not Bad
// and takes the bytes put there into account on its next call.
class qzMediaByteSink : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaByteSink)
public:
    virtual long Tell() = 0;
    virtual void Seek(long position) = 0;
    virtual int Bad() = 0;
    virtual void Write(const char* data, long count) = 0;

    // The bytes into the room when they fit, else through Write.
    void Put(const char* data, long count)
    {
        if (count <= limit - next) {
            qzMediaCopyBytes(next, data, (size_t)count);
            next += count;
        } else {
            Write(data, count);
        }
    }
    // Whether room is offered: the sink is not Bad then.
    Bool HasRoom() const { return next != limit; }
    // Where count bytes at the present position go when the room holds them (the caller then
    // moves on with Took), else null.
    char* Room(long count) const { return limit - next >= count ? next : nullptr; }
    void Took(long count) { next += count; }
    // The present position, known without a call while room is offered (-1 when not).
    long RoomPosition() const { return next ? basePosition + (long)(next - base) : -1; }
    // Puts the four bytes over ones already written at that position when they lie in the room's
    // memory before its present position: a section's length is patched in without moving there
    // and back. FALSE when they do not (nothing is written then).
    Bool Patch(long at, const unsigned char* bytes)
    {
        if (!next || at < basePosition || at + 4 > basePosition + (long)(next - base))
            return FALSE;
        memcpy(base + (at - basePosition), bytes, 4);
        return TRUE;
    }

protected:
    // The room: where the next byte goes and the end of the room (both null when none), and the
    // memory that holds the stream from position basePosition on, up to the room's next byte.
    char* next = nullptr;
    char* limit = nullptr;
    char* base = nullptr;
    long basePosition = 0;
};

// Over a run-time file opened by the caller in binary mode; the caller closes it.
class qzMediaFileSource : public qzMediaByteSource
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaFileSource)
public:
    explicit qzMediaFileSource(FILE* file) : file(file) {}

    long Tell() override;
    void Seek(long position) override;
    void Skip(long count) override;
    // The file's error indicator (a short read is caught by the reader itself).
    int Bad() override;
    long Read(char* data, long count) override;
    long End() override;

private:
    FILE* file;
};

// Over a run-time file opened by the caller in binary mode, from its present position; the
// caller closes it. The bytes gather in a window of the file held in memory and go out when the
// window must move, on Flush and when the sink ends: a stream is written a few bytes at a time
// and its section lengths are patched in behind it, which done on the file itself would cost a
// call and a flush each. What the run-time library holds of the file goes out as the sink begins;
// the sink then writes through the system's handle, and the file's position is where its last
// write ended.
class qzMediaFileSink : public qzMediaByteSink
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaFileSink)
public:
    // The window holds windowBytes (the default unless more than 0). A file that its writer
    // commits to the disk once written (a save's replacement) is committed as it goes as well, on
    // a thread of its own while the rest is made, so that the commit at the end finds less to
    // wait for; one of those commits that fails fails the sink.
    explicit qzMediaFileSink(FILE* file, long windowBytes = 0, Bool committed = FALSE);
    ~qzMediaFileSink() override;
    qzMediaFileSink(const qzMediaFileSink&) = delete;
    qzMediaFileSink& operator=(const qzMediaFileSink&) = delete;

    long Tell() override
    {
        Settle();
        return position;
    }
    void Seek(long position) override;
    // A write into the file that failed (or the file's error indicator, or its flush, as the sink
    // began); after Flush, a commit that failed too.
    int Bad() override;
    void Write(const char* data, long count) override;
    // Puts the bytes held into the file, and waits for a commit under way.
    void Flush();
    // Starts the thread that commits files as they are written and waits until it runs (a sink
    // starts it itself but commits nothing until it runs). FALSE when it cannot start.
    static Bool StartCommitter();
    // Ends that thread and frees the window kept from the last sink for the next (the library's
    // clean-up).
    static void ReleaseKept();

private:
    // The bytes put into the room counted in; the room offered again from the position.
    void Settle();
    void OfferRoom();
    // The window's bytes into the file; the window then starts at the position.
    void WriteWindow();

    HANDLE handle;
    long windowSize;
    char* window;
    // The file offset of the window's first byte, the bytes it holds and where the next goes.
    long windowStart;
    long held;
    long position;
    // Where the file itself stands (-1: not known), so that a flush in place seeks only when needed.
    long filePosition;
    int failed;
    // Commits the file as it goes when the sink was made so (else it commits nothing).
    qzFileCommitter committer;
};

// Over a block of memory that it does not own (clipboard data, a string).
class qzMediaMemorySource : public qzMediaByteSource
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaMemorySource)
public:
    qzMediaMemorySource(const char* data, long length);

    long Tell() override { return position; }
    // A negative position is ignored; others stop at the end.
    void Seek(long position) override;
    // Stops at the start and at the end.
    void Skip(long count) override;
    int Bad() override { return bad; }
    // Past the end it delivers what remains and sets the bad flag.
    long Read(char* data, long count) override;
    long End() override { return length; }

private:
    // A reader over memory takes its values here without a call for each.
    friend class qzMediaReader;

    const char* data;
    long length;
    long position;
    int bad;
};

// A growing block of memory: first 50 bytes, doubled as needed (fourfold once past a megabyte).
// The block is handed over with GetString.
class qzMediaMemorySink : public qzMediaByteSink
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaMemorySink)
public:
    qzMediaMemorySink();
    // Starts in the block (new[], capacity bytes; the sink owns it), or as above without one.
    qzMediaMemorySink(char* block, long capacity);
    // Frees a block that was not handed over.
    ~qzMediaMemorySink() override;
    qzMediaMemorySink(const qzMediaMemorySink&) = delete;
    qzMediaMemorySink& operator=(const qzMediaMemorySink&) = delete;

    long Tell() override
    {
        Settle();
        return position;
    }
    // Stops at the start and at the highest position written.
    void Seek(long position) override;
    // Set only when the block could not grow.
    int Bad() override { return bad; }
    void Write(const char* data, long count) override;

    // The block (new[]; the caller owns and frees it) and its length, the highest position
    // written, with its capacity when asked. The sink starts afresh afterwards.
    char* GetString(int& length, long* capacity = nullptr);

private:
    void Settle();
    void OfferRoom();

    char* buffer;
    long capacity;
    long length;
    long position;
    int bad;
};

class qzMediaReader : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaReader)
public:
    explicit qzMediaReader(qzMediaByteSource* source);
    ~qzMediaReader() override;
    qzMediaReader(const qzMediaReader&) = delete;
    qzMediaReader& operator=(const qzMediaReader&) = delete;

    qzMediaReader& ReadFixed(int& value);
    qzMediaReader& ReadCompact(int& value)
    {
        // A one-byte value in memory is taken here: a snip's record is mostly a run of them, and
        // the checks and calls of the general way cost more than the byte.
        if (const unsigned char* b = MemoryAt(1))
            if (!(b[0] & 0x80)) {
                value = b[0];
                memory->position++;
                return *this;
            }
        return ReadCompactOut(value);
    }
    qzMediaReader& ReadCompact(long& value)
    {
        int v;
        ReadCompact(v);
        value = v;
        return *this;
    }
    qzMediaReader& ReadCompact(short& value)
    {
        int v;
        ReadCompact(v);
        value = (short)v;
        return *this;
    }
    qzMediaReader& ReadCompact(char& value)
    {
        int v;
        ReadCompact(v);
        value = (char)v;
        return *this;
    }
    qzMediaReader& ReadDouble(double& value);
    qzMediaReader& ReadFloat(float& value);

    // A byte string in a new block of exactly its length (new[]; the caller frees it), with the
    // length stored in *length when given. A length that is negative or more than the bytes that
    // remain fails the stream before anything is reserved: null and 0.
    char* ReadNewBytes(int* length = nullptr);
    // A byte string into the caller's buffer of size bytes: a longer string gives its first
    // size bytes and the rest is skipped. size afterwards holds the stored length.
    qzMediaReader& ReadBytes(int& size, char* buffer);
    // A string into a buffer of that many bytes, cut to fit and always terminated; "" when the
    // stream fails.
    qzMediaReader& ReadString(char* buffer, int bufferSize);
    // The count bytes of a byte string whose length the caller has read already and checked
    // against what remains (CheckLength), into its buffer.
    qzMediaReader& ReadBytesOfLength(int count, char* buffer)
    {
        if (const unsigned char* b = MemoryAt(count > 0 ? count : 1)) {
            qzMediaCopyBytes(buffer, (const char*)b, (size_t)(count > 0 ? count : 0));
            memory->position += count > 0 ? count : 0;
            return *this;
        }
        return ReadBytesOfLengthOut(count, buffer);
    }

    qzMediaReader& operator>>(int& value) { return ReadCompact(value); }
    qzMediaReader& operator>>(long& value) { return ReadCompact(value); }
    qzMediaReader& operator>>(short& value) { return ReadCompact(value); }
    qzMediaReader& operator>>(char& value) { return ReadCompact(value); }
    qzMediaReader& operator>>(float& value) { return ReadFloat(value); }
    qzMediaReader& operator>>(double& value) { return ReadDouble(value); }

    // Keeps reading inside the next count bytes: a value that starts at or past the limit fails
    // the stream. A count that is negative or beyond the present limit (or the source's end)
    // fails it at once; the limit is pushed all the same, so pushes and pops stay paired.
    void PushLimit(long count);
    void PopLimit();
    // Moves on; a count that is negative or beyond the present limit or the source's end fails
    // the stream instead.
    void SkipBytes(long count);
    long Tell() { return memory ? memory->position : source->Tell(); }
    void SeekTo(long position);

    // The bytes left before the innermost limit, else before the source's end; -1 when neither
    // is known.
    long Remaining();
    // Whether a length or count of items taken from the stream fits in what remains, each item
    // taking at least bytesEach bytes; one that does not fails the stream (FALSE).
    Bool CheckLength(long count, long bytesEach = 1)
    {
        // A length of bytes inside a memory source and its limit, as a text snip's: no call.
        if (memory && !failed && count >= 0 && bytesEach <= 1) {
            long at = memory->position;
            if (count <= memory->length - at && (limitCount == 0 || count <= limits[limitCount - 1] - at))
                return TRUE;
        }
        return CheckLengthOut(count, bytesEach);
    }

    Bool IsOk() const { return !failed; }
    // Fails the stream for a reason of the caller's (a bad index in a record): the text shows in
    // a box titled "Error" unless the stream had failed already.
    void Fail(const char* text);

private:
    // Where count bytes from the present position lie in the memory source, when the source is
    // memory and sound, the stream has not failed, they are all there and the first is inside the
    // innermost limit (what the general way checks before a value); else null.
    const unsigned char* MemoryAt(long count) const
    {
        if (!memory || failed || memory->bad)
            return nullptr;
        long at = memory->position;
        if (count > memory->length - at || (limitCount > 0 && at >= limits[limitCount - 1]))
            return nullptr;
        return (const unsigned char*)memory->data + at;
    }
    qzMediaReader& ReadCompactOut(int& value);
    Bool CheckLengthOut(long count, long bytesEach);
    qzMediaReader& ReadBytesOfLengthOut(int count, char* buffer);
    Bool CheckRead();
    Bool Take(char* data, long count);
    unsigned long TakeNumber(int bytes, Bool bigEndian);

    qzMediaByteSource* source;
    // The source when it is a block of memory (null otherwise): read without a call per value.
    qzMediaMemorySource* memory;
    long* limits;
    int limitCapacity;
    int limitCount;
    Bool failed;
};

class qzMediaWriter : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaWriter)
public:
    explicit qzMediaWriter(qzMediaByteSink* sink);

    qzMediaWriter& WriteFixed(int value)
    {
        if (char* room = sink->Room(4)) {
            Encode((uint32_t)value, (unsigned char*)room);
            sink->Took(4);
            return *this;
        }
        return WriteFixedOut(value);
    }
    qzMediaWriter& WriteCompact(int value)
    {
        // A value goes straight into the room: most records are a run of small numbers.
        if (char* room = sink->Room(5)) {
            sink->Took(EncodeCompact(value, (unsigned char*)room));
            return *this;
        }
        return WriteCompactOut(value);
    }
    qzMediaWriter& WriteCompact(long value) { return WriteCompact((int)value); }
    qzMediaWriter& WriteCompact(short value) { return WriteCompact((int)value); }
    qzMediaWriter& WriteCompact(char value) { return WriteCompact((int)(signed char)value); }
    qzMediaWriter& WriteDouble(double value);
    qzMediaWriter& WriteFloat(float value) { return WriteDouble(value); }
    // The compact count, then the bytes.
    qzMediaWriter& WriteBytes(int count, const char* data)
    {
        // The count and the bytes at once into the room when both fit (a snip's text mostly does).
        if (count > 0)
            if (char* room = sink->Room(5 + (long)count)) {
                long n = EncodeCompact(count, (unsigned char*)room);
                qzMediaCopyBytes(room + n, data, (size_t)count);
                sink->Took(n + count);
                return *this;
            }
        return WriteBytesOut(count, data);
    }
    // The text with its terminating NUL (a null text as "").
    qzMediaWriter& WriteString(const char* text);

    qzMediaWriter& operator<<(int value) { return WriteCompact(value); }
    qzMediaWriter& operator<<(long value) { return WriteCompact(value); }
    qzMediaWriter& operator<<(short value) { return WriteCompact(value); }
    qzMediaWriter& operator<<(char value) { return WriteCompact(value); }
    qzMediaWriter& operator<<(float value) { return WriteFloat(value); }
    qzMediaWriter& operator<<(double value) { return WriteDouble(value); }
    qzMediaWriter& operator<<(const char* text) { return WriteString(text); }

    long Tell()
    {
        long at = sink->RoomPosition();
        return at >= 0 ? at : sink->Tell();
    }
    void SeekTo(long position);

    // A section whose fixed length is written before it: BeginSection writes a fixed 0 and
    // answers its position; EndSection patches in the bytes written after it and returns to the
    // end.
    long BeginSection()
    {
        long start = Tell();
        WriteFixed(0);
        return start;
    }
    void EndSection(long start)
    {
        long end = Tell();
        unsigned char b[4];
        Encode((uint32_t)(end - start - 4), b);
        if (!sink->Patch(start, b))
            EndSectionOut(start, end);
    }

    Bool IsOk() const { return !failed; }

    // A fixed value, most significant byte first.
    static void Encode(uint32_t value, unsigned char* out)
    {
        out[0] = (unsigned char)(value >> 24);
        out[1] = (unsigned char)(value >> 16);
        out[2] = (unsigned char)(value >> 8);
        out[3] = (unsigned char)value;
    }
    // A compact value into five bytes of room; answers the bytes it takes.
    static long EncodeCompact(int value, unsigned char* b)
    {
        if (value >= 0 && value <= 127) {
            b[0] = (unsigned char)value;
            return 1;
        }
        if (value >= 128 && value <= 0x1FFF) {
            b[0] = (unsigned char)((value >> 8) | 0x80);
            b[1] = (unsigned char)(value & 0xFF);
            return 2;
        }
        if (value >= -127 && value <= -1) {
            b[0] = 0xC1;
            b[1] = (unsigned char)(value & 0xFF);
            return 2;
        }
        // 8192 and above, and -128 and below (which the one-byte signed form could have held,
        // but the stored files have always had five bytes here).
        b[0] = 0xC0;
        Encode((uint32_t)value, b + 1);
        return 5;
    }

private:
    // The values that found no room, through the sink's Write.
    qzMediaWriter& WriteFixedOut(int value);
    qzMediaWriter& WriteCompactOut(int value);
    qzMediaWriter& WriteBytesOut(int count, const char* data);
    void EndSectionOut(long start, long end);
    void CheckWrite();
    void Put(const unsigned char* data, long count);

    qzMediaByteSink* sink;
    Bool failed;
};

#endif

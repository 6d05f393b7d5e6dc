#include "textwidgets/media/qzMediaStream.h"

#include "windows/qzCommonDialogs.h"

#include <io.h>

#include <climits>
#include <cstring>
#include <new>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaByteSource, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaByteSink, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaFileSource, qzMediaByteSource)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaFileSink, qzMediaByteSink)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaMemorySource, qzMediaByteSource)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaMemorySink, qzMediaByteSink)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaReader, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaWriter, qzObject)

char qzMediaFileFormat[3] = "";
char qzMediaFileVersion[3] = "";

int (*qzMediaMessageHook)(const char* text, const char* caption, long style) = nullptr;

int qzMediaMessage(const char* text, const char* caption, long style)
{
    if (qzMediaMessageHook)
        return qzMediaMessageHook(text, caption, style);
    return qzMessageBox(text, caption, style);
}

// ---- File source and sink ----

long qzMediaFileSource::Tell() { return ftell(file); }
void qzMediaFileSource::Seek(long position) { fseek(file, position, SEEK_SET); }
void qzMediaFileSource::Skip(long count) { fseek(file, count, SEEK_CUR); }
int qzMediaFileSource::Bad() { return ferror(file); }

long qzMediaFileSource::Read(char* data, long count)
{
    return count > 0 ? (long)fread(data, 1, (size_t)count, file) : 0;
}

long qzMediaFileSource::End()
{
    long size = _filelength(_fileno(file));
    return size < 0 ? -1 : size;
}

// Under Wine each block costs a call into the system: a quarter megabyte takes a fifth of the
// calls of 64 KB and still sits in the processor's cache while it is filled and written.
static const long qzMEDIA_FILE_WINDOW = 262144;

// The window of the last sink that ended, kept for the next save: a block this large is fresh
// memory from the system each time it is made, and the first touch of each of its pages costs
// more than a small file's writing.
static char* qzSpareFileWindow = nullptr;

Bool qzMediaFileSink::StartCommitter() { return qzFileCommitter::Start(); }

void qzMediaFileSink::ReleaseKept()
{
    qzFileCommitter::Stop();
    delete[] qzSpareFileWindow;
    qzSpareFileWindow = nullptr;
}

qzMediaFileSink::qzMediaFileSink(FILE* file, long windowBytes, Bool committed)
    : handle(INVALID_HANDLE_VALUE), windowSize(windowBytes > 0 ? windowBytes : qzMEDIA_FILE_WINDOW),
      window(nullptr), windowStart(0), held(0), position(0), filePosition(0), failed(0),
      committer(committed ? qzFILE_COMMIT_STEP : 0)
{
    if (windowSize == qzMEDIA_FILE_WINDOW && qzSpareFileWindow) {
        window = qzSpareFileWindow;
        qzSpareFileWindow = nullptr;
    } else {
        window = new (std::nothrow) char[windowSize];
    }
    // The windows go to the system's file directly, one call each: through the run-time library,
    // whatever its buffer held ahead of them split every window into two writes. What it holds
    // goes first.
    if (fflush(file) != 0 || ferror(file))
        failed = 1;
    handle = (HANDLE)_get_osfhandle(_fileno(file));
    if (handle == INVALID_HANDLE_VALUE)
        failed = 1;
    long here = ftell(file);
    windowStart = position = filePosition = here < 0 ? 0 : here;
    OfferRoom();
}

qzMediaFileSink::~qzMediaFileSink()
{
    Flush();
    if (windowSize == qzMEDIA_FILE_WINDOW && !qzSpareFileWindow)
        qzSpareFileWindow = window;
    else
        delete[] window;
}

void qzMediaFileSink::Settle()
{
    if (!next)
        return;
    position = windowStart + (long)(next - window);
    if (position - windowStart > held)
        held = position - windowStart;
}

// The window from the position to its end, when the position is inside what the window holds
// or right after it.
void qzMediaFileSink::OfferRoom()
{
    if (window && !failed && position >= windowStart && position <= windowStart + held) {
        next = window + (position - windowStart);
        limit = window + windowSize;
        base = window;
        basePosition = windowStart;
    } else {
        next = limit = nullptr;
    }
}

void qzMediaFileSink::Seek(long to)
{
    Settle();
    if (to >= 0)
        position = to;
    OfferRoom();
}

// Asked before every value written that found no room: the sink's own record, which every write
// out of the window keeps, rather than a call into the run-time library each time.
int qzMediaFileSink::Bad() { return failed; }

// Writes count bytes at the file offset given.
static Bool qzWriteAt(HANDLE file, long at, long* filePosition, const char* data, long count)
{
    if (*filePosition != at && SetFilePointer(file, at, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        *filePosition = -1;
        return FALSE;
    }
    DWORD wrote = 0;
    Bool ok = WriteFile(file, data, (DWORD)count, &wrote, nullptr) && wrote == (DWORD)count;
    *filePosition = ok ? at + count : -1;
    return ok;
}

void qzMediaFileSink::WriteWindow()
{
    Settle();
    if (held > 0 && !failed && !qzWriteAt(handle, windowStart, &filePosition, window, held))
        failed = 1;
    // A commit asked for when enough is written and the last one is done.
    if (!failed)
        committer.Written(handle, held);
    held = 0;
    windowStart = position;
    OfferRoom();
}

void qzMediaFileSink::Flush()
{
    WriteWindow();
    if (!committer.Wait()) {
        failed = 1;
        OfferRoom();
    }
}

// The bytes that found no room: the window goes out first, then they start it afresh, or go
// straight to the file when it cannot hold them (or the sink failed).
void qzMediaFileSink::Write(const char* data, long count)
{
    if (count <= 0)
        return;
    WriteWindow();
    if (count <= limit - next) {
        memcpy(next, data, (size_t)count);
        next += count;
        return;
    }
    if (failed || !qzWriteAt(handle, position, &filePosition, data, count))
        failed = 1;
    position += count;
    windowStart = position;
    OfferRoom();
}

// ---- Memory source and sink ----

qzMediaMemorySource::qzMediaMemorySource(const char* data, long length)
    : data(data), length(data && length > 0 ? length : 0), position(0), bad(0)
{
}

void qzMediaMemorySource::Seek(long to)
{
    if (to >= 0)
        position = to < length ? to : length;
}

void qzMediaMemorySource::Skip(long count)
{
    long long to = (long long)position + count;
    position = to < 0 ? 0 : (to > length ? length : (long)to);
}

long qzMediaMemorySource::Read(char* out, long count)
{
    if (count <= 0)
        return 0;
    long available = length - position;
    if (count > available) {
        count = available;
        bad = 1;
    }
    // Most values are a few bytes: copied here rather than by a call into the run-time library.
    if (count <= 8)
        for (long i = 0; i < count; i++)
            out[i] = data[position + i];
    else
        memcpy(out, data + position, (size_t)count);
    position += count;
    return count;
}

static const long qzMEDIA_SINK_FIRST_CAPACITY = 50;
static const long qzMEDIA_SINK_FOURFOLD = 1048576;

qzMediaMemorySink::qzMediaMemorySink()
    : buffer(new char[qzMEDIA_SINK_FIRST_CAPACITY]), capacity(qzMEDIA_SINK_FIRST_CAPACITY), length(0), position(0),
      bad(0)
{
    OfferRoom();
}

qzMediaMemorySink::qzMediaMemorySink(char* block, long room)
    : buffer(block), capacity(room), length(0), position(0), bad(0)
{
    if (!block || room <= 0) {
        delete[] block;
        buffer = new char[qzMEDIA_SINK_FIRST_CAPACITY];
        capacity = qzMEDIA_SINK_FIRST_CAPACITY;
    }
    OfferRoom();
}

qzMediaMemorySink::~qzMediaMemorySink() { delete[] buffer; }

void qzMediaMemorySink::Settle()
{
    if (!next)
        return;
    position = (long)(next - buffer);
    if (position > length)
        length = position;
}

// The block from the position to its capacity.
void qzMediaMemorySink::OfferRoom()
{
    if (bad) {
        next = limit = nullptr;
        return;
    }
    next = buffer + position;
    limit = buffer + capacity;
    base = buffer;
    basePosition = 0;
}

void qzMediaMemorySink::Seek(long to)
{
    Settle();
    position = to < 0 ? 0 : (to > length ? length : to);
    OfferRoom();
}

void qzMediaMemorySink::Write(const char* data, long count)
{
    Settle();
    if (count <= 0 || bad)
        return;
    if (count > LONG_MAX - position) {
        bad = 1;
        OfferRoom();
        return;
    }
    long needed = position + count;
    if (needed > capacity) {
        long grown = capacity;
        while (grown < needed) {
            if (grown > LONG_MAX / 2) {
                grown = needed;
                break;
            }
            grown *= 2;
        }
        // A large block grows fourfold: each new block comes from the system as fresh pages, whose
        // first touches cost more than the copy (doubling, a stream of 14 MB touched some 40 MB).
        // The untouched rest costs no memory; when it cannot be had, doubling it is.
        char* block = nullptr;
        if (capacity >= qzMEDIA_SINK_FOURFOLD && grown / 2 == capacity && grown <= LONG_MAX / 2)
            block = new (std::nothrow) char[grown * 2];
        if (block)
            grown *= 2;
        else
            block = new (std::nothrow) char[grown];
        if (!block) {
            bad = 1;
            OfferRoom();
            return;
        }
        memcpy(block, buffer, (size_t)length);
        delete[] buffer;
        buffer = block;
        capacity = grown;
    }
    memcpy(buffer + position, data, (size_t)count);
    position += count;
    if (position > length)
        length = position;
    OfferRoom();
}

char* qzMediaMemorySink::GetString(int& outLength, long* outCapacity)
{
    Settle();
    char* block = buffer;
    outLength = (int)length;
    if (outCapacity)
        *outCapacity = capacity;
    buffer = new char[qzMEDIA_SINK_FIRST_CAPACITY];
    capacity = qzMEDIA_SINK_FIRST_CAPACITY;
    length = position = 0;
    OfferRoom();
    return block;
}

// ---- Reader ----

static const int qzMEDIA_FIRST_LIMITS = 10;

// Version "01" kept fixed integers and doubles in the machine's own order, least significant
// byte first.
static Bool qzMediaLittleEndianVersion() { return qzMediaFileVersion[1] == '1'; }

qzMediaReader::qzMediaReader(qzMediaByteSource* source)
    : source(source),
      memory(source && source->GetClassInfo() == &qzMediaMemorySource::classRecord ? (qzMediaMemorySource*)source : nullptr),
      limits(new long[qzMEDIA_FIRST_LIMITS]), limitCapacity(qzMEDIA_FIRST_LIMITS), limitCount(0),
      failed(FALSE)
{
}

qzMediaReader::~qzMediaReader() { delete[] limits; }

void qzMediaReader::Fail(const char* text)
{
    if (failed)
        return;
    failed = TRUE;
    qzMediaMessage(text, "Error", qzOK | qzCENTRE);
}

// Runs before each value: a value may not start at or past the innermost limit. The test is on
// the value's first byte, so a value that starts just inside a limit is read whole.
Bool qzMediaReader::CheckRead()
{
    if (failed)
        return FALSE;
    if (limitCount > 0 && (memory ? memory->position : source->Tell()) >= limits[limitCount - 1]) {
        Fail(qzMEDIA_OVERREAD_TEXT);
        return FALSE;
    }
    if (memory ? memory->bad : source->Bad()) {
        Fail(qzMEDIA_STREAM_ERROR_TEXT);
        return FALSE;
    }
    return TRUE;
}

// Reads exactly count bytes. A source that delivers fewer (the end of a cut file) fails the
// stream: the missing bytes would otherwise read as zeros and the load pass as complete.
Bool qzMediaReader::Take(char* data, long count)
{
    // A value of a few bytes wholly in memory is copied here; the rest as the source reads it.
    if (memory && count > 0 && count <= 8 && count <= memory->length - memory->position) {
        const char* from = memory->data + memory->position;
        for (long i = 0; i < count; i++)
            data[i] = from[i];
        memory->position += count;
        return TRUE;
    }
    long got = source->Read(data, count);
    if (got < 0)
        got = 0;
    if (got < count) {
        memset(data + got, 0, (size_t)(count - got));
        Fail(qzMEDIA_STREAM_ERROR_TEXT);
        return FALSE;
    }
    return TRUE;
}

unsigned long qzMediaReader::TakeNumber(int bytes, Bool bigEndian)
{
    unsigned char b[4] = {0, 0, 0, 0};
    if (!Take((char*)b, bytes))
        return 0;
    unsigned long value = 0;
    for (int i = 0; i < bytes; i++)
        value = (value << 8) | b[bigEndian ? i : bytes - 1 - i];
    return value;
}

qzMediaReader& qzMediaReader::ReadFixed(int& value)
{
    value = 0;
    if (CheckRead())
        value = (int)(uint32_t)TakeNumber(4, !qzMediaLittleEndianVersion());
    return *this;
}

qzMediaReader& qzMediaReader::ReadCompactOut(int& value)
{
    // The longer forms wholly in memory are decoded in place.
    if (const unsigned char* b = MemoryAt(1)) {
        unsigned char first = b[0];
        long size = !(first & 0x80) ? 1 : !(first & 0x40) ? 2 : (first & 0x01) ? 2 : (first & 0x02) ? 3 : 5;
        if (size <= memory->length - memory->position) {
            if (!(first & 0x80))
                value = first;
            else if (!(first & 0x40))
                value = ((first & 0x3F) << 8) | b[1];
            else if (first & 0x01)
                value = (signed char)b[1];
            else if (first & 0x02)
                value = (b[1] << 8) | b[2];
            else
                value = (int)(((uint32_t)b[1] << 24) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 8) | b[4]);
            memory->position += size;
            return *this;
        }
    }
    value = 0;
    if (!CheckRead())
        return *this;
    unsigned char first = 0;
    if (!Take((char*)&first, 1))
        return *this;
    int result;
    if (!(first & 0x80))
        result = first;
    else if (!(first & 0x40))
        result = ((first & 0x3F) << 8) | (int)TakeNumber(1, TRUE);
    else if (first & 0x01)
        result = (signed char)TakeNumber(1, TRUE);
    else if (first & 0x02)
        result = (int)TakeNumber(2, TRUE);
    else
        result = (int)(uint32_t)TakeNumber(4, TRUE);
    if (!failed)
        value = result;
    return *this;
}

qzMediaReader& qzMediaReader::ReadDouble(double& value)
{
    value = 0.0;
    if (!CheckRead())
        return *this;
    unsigned char b[8];
    if (!Take((char*)b, 8))
        return *this;
    Bool bigEndian = !qzMediaLittleEndianVersion();
    uint64_t bits = 0;
    for (int i = 0; i < 8; i++)
        bits = (bits << 8) | b[bigEndian ? i : 7 - i];
    memcpy(&value, &bits, sizeof value);
    return *this;
}

qzMediaReader& qzMediaReader::ReadFloat(float& value)
{
    double d;
    ReadDouble(d);
    // A damaged stream can hold any double: out of a float's range it becomes the largest float
    // of its sign rather than an undefined narrowing.
    if (d > 3.4028234663852886e38)
        d = 3.4028234663852886e38;
    else if (d < -3.4028234663852886e38)
        d = -3.4028234663852886e38;
    value = (float)d;
    return *this;
}

long qzMediaReader::Remaining()
{
    long here = source->Tell();
    long end = source->End();
    long left = -1;
    if (limitCount > 0)
        left = limits[limitCount - 1] - here;
    if (end >= 0 && (left < 0 || end - here < left))
        left = end - here;
    if (limitCount == 0 && end < 0)
        return -1;
    return left < 0 ? 0 : left;
}

Bool qzMediaReader::CheckLengthOut(long count, long bytesEach)
{
    if (failed)
        return FALSE;
    if (count < 0) {
        Fail(qzMEDIA_STREAM_ERROR_TEXT);
        return FALSE;
    }
    if (bytesEach < 1)
        bytesEach = 1;
    long here = Tell();
    long needed = count;
    if (count > LONG_MAX / bytesEach)
        needed = LONG_MAX;
    else
        needed = count * bytesEach;
    if (limitCount > 0 && needed > limits[limitCount - 1] - here) {
        Fail(qzMEDIA_OVERREAD_TEXT);
        return FALSE;
    }
    long end = memory ? memory->length : source->End();
    if (end >= 0 && needed > end - here) {
        Fail(qzMEDIA_STREAM_ERROR_TEXT);
        return FALSE;
    }
    return TRUE;
}

char* qzMediaReader::ReadNewBytes(int* length)
{
    if (length)
        *length = 0;
    int n = 0;
    ReadCompact(n);
    if (!CheckLength(n))
        return nullptr;
    // A failure of this check still delivers the bytes; the stream stays failed.
    CheckRead();
    char* block = new (std::nothrow) char[n > 0 ? n : 1];
    if (!block) {
        Fail(qzMEDIA_STREAM_ERROR_TEXT);
        return nullptr;
    }
    if (!Take(block, n)) {
        delete[] block;
        return nullptr;
    }
    if (length)
        *length = n;
    return block;
}

qzMediaReader& qzMediaReader::ReadBytes(int& size, char* buffer)
{
    int room = size;
    size = 0;
    int n = 0;
    ReadCompact(n);
    if (!CheckLength(n))
        return *this;
    CheckRead();
    int copied = n < room ? n : (room > 0 ? room : 0);
    if (!Take(buffer, copied))
        return *this;
    if (n > copied)
        source->Skip(n - copied);
    size = n;
    return *this;
}

qzMediaReader& qzMediaReader::ReadBytesOfLengthOut(int count, char* buffer)
{
    // As a byte string's bytes after its length: a failure of this check still delivers them.
    CheckRead();
    Take(buffer, count > 0 ? count : 0);
    return *this;
}

qzMediaReader& qzMediaReader::ReadString(char* buffer, int bufferSize)
{
    if (bufferSize <= 0)
        return *this;
    int size = bufferSize - 1;
    ReadBytes(size, buffer);
    if (failed)
        size = 0;
    buffer[size < bufferSize - 1 ? size : bufferSize - 1] = '\0';
    return *this;
}

void qzMediaReader::PushLimit(long count)
{
    long here = source->Tell();
    if (!CheckLength(count))
        count = 0;
    if (limitCount == limitCapacity) {
        long* grown = new (std::nothrow) long[(size_t)limitCapacity * 2];
        if (!grown) {
            Fail(qzMEDIA_STREAM_ERROR_TEXT);
            return;
        }
        memcpy(grown, limits, sizeof(long) * (size_t)limitCount);
        delete[] limits;
        limits = grown;
        limitCapacity *= 2;
    }
    limits[limitCount++] = here + count;
}

void qzMediaReader::PopLimit()
{
    if (limitCount > 0)
        limitCount--;
}

void qzMediaReader::SkipBytes(long count)
{
    if (CheckLength(count))
        source->Skip(count);
}

void qzMediaReader::SeekTo(long position) { source->Seek(position); }

// ---- Writer ----

qzMediaWriter::qzMediaWriter(qzMediaByteSink* sink) : sink(sink), failed(FALSE) {}

// The bytes go to the sink whether or not the writer has failed; only IsOk tells. A sink that
// offers room is not Bad, and is not asked.
void qzMediaWriter::CheckWrite()
{
    if (!failed && !sink->HasRoom() && sink->Bad()) {
        failed = TRUE;
        qzMediaMessage(qzMEDIA_STREAM_ERROR_TEXT, "Error", qzOK | qzCENTRE);
    }
}

void qzMediaWriter::Put(const unsigned char* data, long count) { sink->Put((const char*)data, count); }

qzMediaWriter& qzMediaWriter::WriteFixedOut(int value)
{
    CheckWrite();
    unsigned char b[4];
    Encode((uint32_t)value, b);
    Put(b, 4);
    return *this;
}

qzMediaWriter& qzMediaWriter::WriteCompactOut(int value)
{
    CheckWrite();
    unsigned char b[5];
    Put(b, EncodeCompact(value, b));
    return *this;
}

qzMediaWriter& qzMediaWriter::WriteDouble(double value)
{
    CheckWrite();
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    unsigned char b[8];
    for (int i = 0; i < 8; i++)
        b[i] = (unsigned char)(bits >> (56 - 8 * i));
    Put(b, 8);
    return *this;
}

qzMediaWriter& qzMediaWriter::WriteBytesOut(int count, const char* data)
{
    if (count < 0)
        count = 0;
    WriteCompact(count);
    CheckWrite();
    Put((const unsigned char*)data, count);
    return *this;
}

qzMediaWriter& qzMediaWriter::WriteString(const char* text)
{
    if (!text)
        text = "";
    return WriteBytes((int)strlen(text) + 1, text);
}

void qzMediaWriter::SeekTo(long position) { sink->Seek(position); }

void qzMediaWriter::EndSectionOut(long start, long end)
{
    SeekTo(start);
    WriteFixed((int)(end - start - 4));
    SeekTo(end);
}

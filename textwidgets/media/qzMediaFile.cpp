#include "textwidgets/media/qzMediaFile.h"

#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "textwidgets/media/qzMediaBuffer.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"
#include "windows/qzCommonDialogs.h"

#include <io.h>

#include <cstring>
#include <new>

// ---- Stream passes ----

int WriteStreamHeader(qzMediaWriter& writer)
{
    qzGetSnipClassList()->ResetStreamMarks(0);
    qzGetSnipDataClassList()->ResetStreamMarks();
    qzGetSnipClassList()->Write(writer);
    qzStyleList::BeginStreamPass();
    return qzGetSnipDataClassList()->Write(writer);
}

int ReadStreamHeader(qzMediaReader& reader)
{
    qzGetSnipClassList()->ResetStreamMarks(0);
    qzGetSnipDataClassList()->ResetStreamMarks();
    if (!qzGetSnipClassList()->Read(reader) || !reader.IsOk())
        return 0;
    qzStyleList::BeginStreamPass();
    return qzGetSnipDataClassList()->Read(reader) && reader.IsOk();
}

static void qzEndStreamPass(int kind)
{
    qzStyleList::EndStreamPass();
    qzGetSnipClassList()->ResetStreamMarks(kind);
    qzGetSnipDataClassList()->ResetStreamMarks();
}

void EndStreamWrite() { qzEndStreamPass(2); }
void EndStreamRead() { qzEndStreamPass(1); }

int CheckFormatAndVersion()
{
    const char* problem = nullptr;
    if (strcmp(qzMediaFileFormat, "01") != 0)
        problem = "Unknown format number.";
    else if (strcmp(qzMediaFileVersion, "02") != 0 && strcmp(qzMediaFileVersion, "01") != 0)
        problem = "Unknown version number.";
    if (!problem)
        return 1;
    qzMediaMessage(problem, "Error", qzOK | qzCENTRE);
    return 0;
}

// A record of known length ends where its length says, whatever its reader took of it: bytes
// left unread are skipped, and a reader that ran past the end leaves the stream out of step.
static void qzEndOfRecord(qzMediaReader& reader, long end)
{
    if (!reader.IsOk())
        return;
    long here = reader.Tell();
    if (here < end)
        reader.SkipBytes(end - here);
    else if (here > end)
        reader.Fail(qzMEDIA_OVERREAD_TEXT);
}

// Runs the read inside a record of that length (-1: a record without one, read as it comes) and
// goes on at the record's end. 0 when the read answered 0 or the stream failed.
template <class Read>
static int qzReadRecord(qzMediaReader& reader, int length, Read read)
{
    long end = length != -1 ? reader.Tell() + length : 0;
    if (length != -1)
        reader.PushLimit(length);
    int ok = reader.IsOk() && read();
    if (length != -1)
        reader.PopLimit();
    if (ok && length != -1)
        qzEndOfRecord(reader, end);
    return ok && reader.IsOk();
}

// A count of records that each take at least minimum bytes; above the suspicious value the user
// may give up. FALSE when the read cannot go on.
static Bool qzReadRecordCount(qzMediaReader& reader, int* count, int suspicious, const char* question, long minimum)
{
    *count = 0;
    reader.ReadFixed(*count);
    if (!reader.IsOk())
        return FALSE;
    if (*count > suspicious && qzMediaMessage(question, "Warning", qzYES_NO | qzCENTRE) == qzYES)
        return FALSE;
    return reader.CheckLength(*count, minimum);
}

// ---- Special sections ----

int qzMediaBuffer::WriteSpecialSections(qzMediaWriter& writer, Bool header)
{
    long at = writer.Tell();
    writer.WriteFixed(0);
    specialSectionCount = 0;
    if (!(header ? WriteHeaders(writer) : WriteFooters(writer)))
        return 0;
    if (specialSectionCount) {
        long end = writer.Tell();
        writer.SeekTo(at);
        writer.WriteFixed(specialSectionCount);
        writer.SeekTo(end);
    }
    return writer.IsOk();
}

void qzMediaBuffer::BeginSpecialSection(qzMediaWriter& writer, const char* name, long* position)
{
    long at = writer.BeginSection();
    if (position)
        *position = at;
    writer.WriteString(name);
}

void qzMediaBuffer::EndSpecialSection(qzMediaWriter& writer, long position)
{
    writer.EndSection(position);
    specialSectionCount++;
}

// Each section is at least its length field.
static const long qzSPECIAL_SECTION_MINIMUM = 4;

int qzMediaBuffer::ReadSpecialSections(qzMediaReader& reader, Bool header)
{
    int count;
    if (!qzReadRecordCount(reader, &count, 1000,
                           "File contains suspiciously large value for special headers/footers. Should I give up?",
                           qzSPECIAL_SECTION_MINIMUM))
        return 0;
    for (int i = 0; i < count; i++) {
        int length = 0;
        reader.ReadFixed(length);
        if (!reader.IsOk())
            return 0;
        if (length == 0)
            continue;
        int ok = qzReadRecord(reader, length, [&] {
            char name[256];
            reader.ReadString(name, sizeof name);
            return reader.IsOk() && (header ? ReadHeader(reader, name) : ReadFooter(reader, name));
        });
        if (!ok)
            return 0;
    }
    return 1;
}

// ---- Snip records ----

namespace {

// The snips a body is written from: a chain from first to last, or a list of snips.
class SnipRun
{
public:
    SnipRun(qzSnip* first, qzSnip* last) : first(first), last(last), list(nullptr), node(nullptr), snip(nullptr) {}
    explicit SnipRun(qzList* list) : first(nullptr), last(nullptr), list(list), node(nullptr), snip(nullptr) {}

    qzSnip* Start()
    {
        if (list) {
            node = list->First();
            return snip = node ? (qzSnip*)node->Data() : nullptr;
        }
        return snip = first;
    }
    qzSnip* Next()
    {
        if (list) {
            node = node ? node->Next() : nullptr;
            return snip = node ? (qzSnip*)node->Data() : nullptr;
        }
        return snip = snip && snip != last ? snip->next : nullptr;
    }
private:
    qzSnip* first;
    qzSnip* last;
    qzList* list;
    qzNode* node;
    qzSnip* snip;
};

void Warn(const char* text) { qzMediaMessage(text, "Warning", qzOK | qzCENTRE); }

// A record carries its length unless its class is required; a snip whose class has no number in
// this stream is written as -1, which a reader always skips by its length.
Bool RecordHasLength(qzSnipClass* c) { return !c || !c->required || c->streamIndex < 0; }

// The census's classes met so far, one bit each: FALSE when the class is not listed, so that the
// census cannot be trusted.
Bool MeetClass(const qzSnipCensus* census, qzSnipClass* c, unsigned* met)
{
    // A snip without a class is warned about each time: the walk must see them all.
    if (!c)
        return FALSE;
    for (int i = 0; i < census->classCount; i++)
        if (census->classes[i] == c) {
            *met |= 1u << i;
            return TRUE;
        }
    return FALSE;
}

int WriteSnips(qzMediaWriter& writer, qzStyleList* styles, SnipRun& run, qzList* dataLists, qzMediaBuffer* buffer,
               const qzSnipCensus* census)
{
    styles->WriteRecord(writer);

    long at = writer.Tell();
    writer.WriteFixed(0);
    int headers = 0;
    // The class headers come in the order the classes first appear. With a census the walk ends
    // once every class it lists has appeared: the snips after can only repeat them. Without one
    // the snips are counted on the way, since each walk over a long chain costs a visit to every
    // snip.
    if (census && (census->classCount <= 0 || census->classCount > 32))
        census = nullptr;
    unsigned met = 0, all = census ? (census->classCount == 32 ? ~0u : (1u << census->classCount) - 1) : 0;
    int count = 0;
    for (qzSnip* snip = run.Start(); snip && (!census || met != all); snip = run.Next()) {
        count++;
        qzSnipClass* c = snip->snipClass;
        if (census && !MeetClass(census, c, &met))
            census = nullptr;
        if (!c) {
            Warn("There's a snip without a class. Data will be lost.");
            continue;
        }
        // A class outside the registry has no number a reader could find its header by.
        if (c->headerDone || c->streamIndex < 0)
            continue;
        writer.WriteCompact(c->streamIndex);
        long length = writer.BeginSection();
        int ok = c->WriteHeader(writer);
        c->headerDone = 1;
        writer.EndSection(length);
        if (!ok || !writer.IsOk())
            return 0;
        headers++;
    }
    long end = writer.Tell();
    writer.SeekTo(at);
    writer.WriteFixed(headers);
    writer.SeekTo(end);

    writer.WriteCompact(census ? census->count : count);
    qzNode* dataNode = dataLists ? dataLists->First() : nullptr;
    // No snips are fetched ahead: a chain a load made lies in memory in its own order, which the
    // processor fetches ahead by itself, and a second walk ahead of this one measured slower
    // there and no faster over a chain scattered by edits.
    for (qzSnip* snip = run.Start(); snip; snip = run.Next()) {
        qzSnipClass* c = snip->snipClass;
        writer.WriteCompact(c ? (int)c->streamIndex : -1);
        long length = RecordHasLength(c) ? writer.BeginSection() : -1;
        int position = styles->WrittenIndexOf(snip->style);
        if (position < 0) {
            Warn("Bad style discovered.");
            position = 0;
        }
        writer.WriteCompact(position);
        snip->Write(writer);
        qzSnipData* data = nullptr;
        if (dataLists) {
            data = dataNode ? (qzSnipData*)dataNode->Data() : nullptr;
            dataNode = dataNode ? dataNode->Next() : nullptr;
        } else if (buffer) {
            data = buffer->SnipExtraData(snip);
        }
        // Most snips carry no data: their list is its end mark alone.
        if (data)
            qzMediaBuffer::WriteSnipDataList(writer, data);
        else
            writer.WriteCompact(0);
        if (length >= 0)
            writer.EndSection(length);
        if (!writer.IsOk())
            return 0;
    }
    return 1;
}

}  // namespace

int qzMediaBuffer::WriteSnipsToStream(qzMediaWriter& writer, qzStyleList* styles, qzSnip* first, qzSnip* last,
                                      qzList* dataLists, qzMediaBuffer* buffer, const qzSnipCensus* census)
{
    SnipRun run(first, last);
    return WriteSnips(writer, styles, run, dataLists, buffer, census);
}

int qzMediaBuffer::WriteSnipsToStream(qzMediaWriter& writer, qzStyleList* styles, qzList* snips, qzList* dataLists,
                                      qzMediaBuffer* buffer)
{
    SnipRun run(snips);
    return WriteSnips(writer, styles, run, dataLists, buffer, nullptr);
}

int qzMediaBuffer::WriteSnipDataList(qzMediaWriter& writer, qzSnipData* first)
{
    for (qzSnipData* item = first; item; item = item->next) {
        qzSnipDataClass* c = item->dataClass;
        // An item whose class the stream does not list could not be read back; its index 0
        // would end the list early.
        if (!c || c->streamIndex <= 0)
            continue;
        writer.WriteCompact(c->streamIndex);
        long length = c->required ? -1 : writer.BeginSection();
        item->Write(writer);
        if (length >= 0)
            writer.EndSection(length);
    }
    writer.WriteCompact(0);
    return writer.IsOk();
}

qzSnipData* qzMediaBuffer::ReadSnipDataList(qzMediaReader& reader)
{
    qzSnipData* items = nullptr;
    for (;;) {
        int index = 0;
        reader.ReadCompact(index);
        if (!reader.IsOk())
            break;
        if (index == 0)
            return items;
        qzSnipDataClass* c = qzGetSnipDataClassList()->FindByStreamIndex(index);
        int length = -1;
        if (!c || !c->required)
            reader.ReadFixed(length);
        if (!reader.IsOk())
            break;
        if (!c) {
            reader.SkipBytes(length);
            continue;
        }
        qzSnipData* item = nullptr;
        qzReadRecord(reader, length, [&] { return (item = c->Read(reader)) != nullptr; });
        if (!item) {
            // Without a length the rest of the stream cannot be found again.
            if (length == -1)
                reader.Fail(qzMEDIA_STREAM_ERROR_TEXT);
            break;
        }
        item->next = items;
        items = item;
    }
    delete items;
    return nullptr;
}

// The smallest class header: a one-byte index and its length.
static const long qzCLASS_HEADER_MINIMUM = 5;

static qzMediaBuffer* qzBodyBeingRead = nullptr;

qzMediaBuffer* qzBufferBeingRead() { return qzBodyBeingRead; }

int qzMediaBuffer::ReadBodyContents(qzMediaReader& reader)
{
    struct BeingRead {
        qzMediaBuffer* outer;
        explicit BeingRead(qzMediaBuffer* buffer) : outer(qzBodyBeingRead) { qzBodyBeingRead = buffer; }
        ~BeingRead() { qzBodyBeingRead = outer; }
    } beingRead(this);
    if (!ReadSpecialSections(reader, TRUE))
        return 0;

    qzStyleList* list = qzStyleList::ReadRecord(reader, styleList);
    if (!list || !reader.IsOk())
        return 0;
    if (list != styleList)
        MoveToStyleList(list);

    int headers;
    if (!qzReadRecordCount(reader, &headers, 100,
                           "File contains suspiciously large value for class headers. Should I give up?",
                           qzCLASS_HEADER_MINIMUM))
        return 0;
    for (int i = 0; i < headers; i++) {
        short index = 0;
        int length = 0;
        reader.ReadCompact(index).ReadFixed(length);
        if (!reader.IsOk())
            return 0;
        if (length == 0)
            continue;
        qzSnipClass* c = qzGetSnipClassList()->FindByStreamIndex(index);
        if (!c)
            reader.SkipBytes(length);
        else if (!qzReadRecord(reader, length, [&] {
                     c->headerDone = 1;
                     return c->ReadHeader(reader);
                 }))
            return 0;
        if (!reader.IsOk())
            return 0;
    }

    int count = 0;
    reader.ReadCompact(count);
    // Every record takes at least its class index.
    if (!reader.CheckLength(count, 1))
        return 0;
    // Runs of snips share a class (a text's runs and line ends): the last one found is asked first.
    qzSnipClassList* classes = qzGetSnipClassList();
    short lastIndex = -1;
    qzSnipClass* lastClass = nullptr;
    for (int i = 0; i < count; i++) {
        short index = 0;
        reader.ReadCompact(index);
        qzSnipClass* c = index < 0 ? nullptr : index == lastIndex ? lastClass : classes->FindByStreamIndex(index);
        lastIndex = index;
        lastClass = c;
        int length = -1;
        if (!c || !c->required)
            reader.ReadFixed(length);
        if (!reader.IsOk())
            return 0;
        if (length == 0)
            continue;
        if (!c) {
            reader.SkipBytes(length);
            if (!reader.IsOk())
                return 0;
            continue;
        }
        int ok = qzReadRecord(reader, length, [&] {
            int styleIndex = 0;
            reader.ReadCompact(styleIndex);
            if (reader.IsOk() && (styleIndex < 0 || styleIndex >= list->ReadCount()))
                reader.Fail("Bad style index for snip.");
            qzSnip* snip = reader.IsOk() ? c->Read(reader) : nullptr;
            int inserted = 0;
            if (snip && reader.IsOk()) {
                snip->flags &= ~qzSNIP_OWNED;
                snip->style = list->ReadStyleAt(styleIndex);
                inserted = ReadInsertSnip(snip);
            }
            if (!inserted) {
                // Not taken in: still the reader's.
                delete snip;
                return 0;
            }
            if (qzSnipData* data = ReadSnipDataList(reader)) {
                AttachSnipData(snip, data);
                delete data;
            }
            return 1;
        });
        if (!ok)
            return 0;
    }

    return ReadSpecialSections(reader, FALSE);
}

// ---- Blocks kept from load to load ----

namespace {

struct KeptBlock {
    char* block;
    size_t capacity;
};

KeptBlock keptBlocks[2] = {};

// Larger blocks go back to the system: a file this large is rare, and its memory better freed.
const size_t qzLARGEST_KEPT_BLOCK = (size_t)64 << 20;

}  // namespace

char* qzTakeLoadBlock(size_t bytes, size_t* capacity, Bool anySize)
{
    KeptBlock* best = nullptr;
    for (KeptBlock& k : keptBlocks) {
        if (!k.block)
            continue;
        Bool holds = k.capacity >= bytes;
        if (!best || (holds && (best->capacity < bytes || k.capacity < best->capacity)) ||
            (!holds && best->capacity < bytes && k.capacity > best->capacity))
            best = &k;
    }
    if (best && (best->capacity >= bytes || anySize)) {
        char* block = best->block;
        *capacity = best->capacity;
        best->block = nullptr;
        best->capacity = 0;
        return block;
    }
    *capacity = 0;
    if (anySize)
        return nullptr;
    char* block = new (std::nothrow) char[bytes ? bytes : 1];
    if (block)
        *capacity = bytes;
    return block;
}

void qzGiveLoadBlock(char* block, size_t capacity)
{
    if (!block)
        return;
    KeptBlock* smallest = &keptBlocks[0];
    for (KeptBlock& k : keptBlocks)
        if (!k.block || (smallest->block && k.capacity < smallest->capacity))
            smallest = &k;
    if (capacity > qzLARGEST_KEPT_BLOCK || (smallest->block && smallest->capacity >= capacity)) {
        delete[] block;
        return;
    }
    delete[] smallest->block;
    smallest->block = block;
    smallest->capacity = capacity;
}

void qzReleaseLoadBlocks()
{
    for (KeptBlock& k : keptBlocks) {
        delete[] k.block;
        k = {};
    }
}

// ---- Files and the clipboard block ----

int qzMediaBuffer::WriteStreamFile(FILE* file, Bool committed)
{
    qzMediaFileSink sink(file, 0, committed);
    // The prefix goes through the sink too: held in the run-time library's buffer ahead of the
    // sink's windows, it split each of them into two writes to the system.
    sink.Put(qzMEDIA_FILE_MAGIC "0102", 8);
    qzMediaWriter writer(&sink);
    WriteStreamHeader(writer);
    int ok = writer.IsOk() ? WriteContent(writer) : 0;
    EndStreamWrite();
    sink.Flush();
    return ok && writer.IsOk() && !sink.Bad();
}

int qzMediaBuffer::ReadStreamFilePrefix(FILE* file)
{
    char magic[4];
    if (fread(magic, 1, 4, file) != 4 || memcmp(magic, qzMEDIA_FILE_MAGIC, 4) != 0)
        return -1;
    char prefix[4] = {0, 0, 0, 0};
    size_t got = fread(prefix, 1, 4, file);
    memset(qzMediaFileFormat, 0, sizeof qzMediaFileFormat);
    memset(qzMediaFileVersion, 0, sizeof qzMediaFileVersion);
    memcpy(qzMediaFileFormat, prefix, got < 2 ? got : 2);
    if (got > 2)
        memcpy(qzMediaFileVersion, prefix + 2, got - 2);
    return CheckFormatAndVersion();
}

namespace {

// The body of a media file from the source: the buffer's style list starts afresh and holds
// "Standard" afterwards.
int ReadStreamBody(qzMediaBuffer* buffer, qzMediaByteSource* source)
{
    // A list shared with the clipboard or another buffer keeps its styles for them: this buffer
    // starts a list of its own instead.
    if (buffer->GetStyleList()->UseCount() > 1)
        buffer->MoveToStyleList(new qzStyleList);
    qzStyleList* styles = buffer->GetStyleList();
    styles->ResetToRoot();
    qzMediaReader reader(source);
    int ok = ReadStreamHeader(reader);
    if (ok && reader.IsOk())
        ok = buffer->ReadContent(reader);
    EndStreamRead();
    if (!styles->FindByName("Standard"))
        styles->AddNamed("Standard", styles->RootStyle());
    return ok && reader.IsOk();
}

}  // namespace

int qzMediaBuffer::ReadStreamFile(FILE* file)
{
    // The rest of the file is read in one piece: read a value at a time, every position asked of
    // the file would be a call into the system.
    long here = ftell(file);
    long end = here < 0 ? -1 : _filelength(_fileno(file));
    size_t capacity = 0;
    char* block = end > here ? qzTakeLoadBlock((size_t)(end - here), &capacity) : nullptr;
    long got = block ? (long)fread(block, 1, (size_t)(end - here), file) : 0;
    // Without the memory for it, the file itself is the source.
    qzMediaMemorySource memory(block, got);
    qzMediaFileSource rest(file);
    int ok = ReadStreamBody(this, block ? (qzMediaByteSource*)&memory : &rest);
    qzGiveLoadBlock(block, capacity);
    return ok && !ferror(file);
}

char* qzMediaBuffer::WriteStreamBlock(int* length, size_t* capacity)
{
    // A caller that gives the block back for the next load has it written into one kept.
    size_t room = 0;
    char* start = capacity ? qzTakeLoadBlock(0, &room, TRUE) : nullptr;
    qzMediaMemorySink sink(start, (long)room);
    qzMediaWriter writer(&sink);
    WriteStreamHeader(writer);
    int ok = writer.IsOk() ? WriteContent(writer) : 0;
    EndStreamWrite();
    int n = 0;
    long held = 0;
    char* block = sink.GetString(n, &held);
    if (!ok || !writer.IsOk() || sink.Bad()) {
        delete[] block;
        block = nullptr;
        n = 0;
        held = 0;
    }
    *length = n;
    if (capacity)
        *capacity = (size_t)held;
    return block;
}

int qzMediaBuffer::ReadStreamBlock(const char* data, long length)
{
    // The block is in the layout of this program's own files.
    strcpy(qzMediaFileFormat, "01");
    strcpy(qzMediaFileVersion, "02");
    qzMediaMemorySource source(data, length);
    return ReadStreamBody(this, &source);
}

char* qzMediaBuffer::WriteClipboardBlock(qzStyleList* styles, qzList* snips, qzList* dataLists,
                                         qzSnipData* bufferData, int* length)
{
    qzMediaMemorySink sink;
    qzMediaWriter writer(&sink);
    WriteStreamHeader(writer);
    writer.WriteFixed(0);
    int ok = WriteSnipsToStream(writer, styles, snips, dataLists, nullptr);
    if (ok) {
        writer.WriteFixed(0);
        WriteSnipDataList(writer, bufferData);
    }
    EndStreamWrite();
    int n = 0;
    char* block = sink.GetString(n);
    if (!ok || !writer.IsOk()) {
        delete[] block;
        block = nullptr;
        n = 0;
    }
    if (length)
        *length = n;
    return block;
}

int qzMediaBuffer::ReadClipboardBlock(const char* data, long length, qzSnipData** bufferData)
{
    if (bufferData)
        *bufferData = nullptr;
    strcpy(qzMediaFileFormat, "01");
    strcpy(qzMediaFileVersion, "02");
    qzMediaMemorySource source(data, length);
    qzMediaReader reader(&source);
    int ok = ReadStreamHeader(reader);
    if (ok && reader.IsOk())
        ok = ReadContent(reader);
    qzSnipData* extra = ok && reader.IsOk() ? ReadSnipDataList(reader) : nullptr;
    EndStreamRead();
    ok = ok && reader.IsOk();
    if (ok && bufferData)
        *bufferData = extra;
    else
        delete extra;
    return ok;
}

// ---- File names and safe writes ----

Bool qzChooseMediaFileName(qzMediaBuffer* buffer, const char* name, Bool saving, Bool useCurrent, std::string& chosen)
{
    Bool temporary = FALSE;
    const char* current = buffer->GetFilename(&temporary);
    if (!name && useCurrent && current && *current && !temporary)
        name = current;
    if (name && *name) {
        chosen = name;
        return TRUE;
    }
    std::string directory, file;
    if (current && *current) {
        const char* folder = qzPathOnly(current);
        if (folder)
            directory = folder;
        file = qzFileNameFromPath(current);
    }
    const char* path = directory.empty() ? nullptr : directory.c_str();
    char* picked = saving ? qzFileSelector("Save file as", path, file.empty() ? nullptr : file.c_str(), nullptr,
                                           nullptr, qzSAVE)
                          : qzFileSelector("Choose a file", path, nullptr, nullptr, nullptr, qzOPEN);
    if (!picked || !*picked)
        return FALSE;
    chosen = picked;
    return TRUE;
}

FILE* qzOpenFileToLoad(const std::string& path)
{
    if (qzDirExists(path.c_str())) {
        qzMediaMessage("Can't load a directory.", "Error", qzOK | qzCENTRE);
        return nullptr;
    }
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        qzMediaMessage("Couldn't open the file.", "Error", qzOK | qzCENTRE);
    return file;
}

FILE* qzOpenFileBeside(const std::string& target, Bool text, char* temporary)
{
    return qzOpenReplacement(target.c_str(), temporary, text);
}

Bool qzReplaceWithWritten(FILE* file, const char* temporary, const std::string& target, Bool error)
{
    if (qzCommitReplacement(file, temporary, target.c_str(), !error))
        return TRUE;
    qzMediaMessage("There was an error writing the file.", "Error", qzOK | qzCENTRE);
    return FALSE;
}

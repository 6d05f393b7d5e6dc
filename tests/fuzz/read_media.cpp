// The media editor's byte stream: sections in sections, style lists, strings, numbers and raw
// bytes, read as a saved buffer is, from memory (the clipboard's way) and from a file (a saved
// buffer's way), which must read alike; a list read is written back and must read again. The
// first byte of an input picks the stream version (1: "01", else "02").
#include "fuzz_harness.h"

#include "textwidgets/media_sample.h"
#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "windows/qzCommonDialogs.h"

#include <string.h>

namespace {

const char* const dictionary[] = {"\xC0\x7F\xFF\xFF\xFF", "\xC0\x00\x00\x00\x00", "\xC1\xFF", "\x81\x00", "\x80\x01",
                                  "\x00\x00\x00\x00", "\x7F\xFF\xFF\xFF", "\xFF\xFF\xFF\xFF", "\x01", "\x02",
                                  "\x3F\xF0\x00\x00\x00\x00\x00\x00", nullptr};

int messages = 0;
int CountMessage(const char*, const char*, long)
{
    messages++;
    return qzOK;
}

void SetUp()
{
    qzInitializeMediaLibrary();
    qzMediaMessageHook = CountMessage;
}

void TearDown()
{
    qzMediaMessageHook = nullptr;
    qzCleanUpMediaLibrary();
}

void SetVersion(char selector)
{
    strcpy(qzMediaFileFormat, "01");
    strcpy(qzMediaFileVersion, selector == 1 ? "01" : "02");
}

std::string Written(void (*write)(qzMediaWriter&, qzStyleList&), qzStyleList& list)
{
    qzMediaMemorySink sink;
    qzMediaWriter writer(&sink);
    qzStyleList::BeginStreamPass();
    write(writer, list);
    qzStyleList::EndStreamPass();
    int length = 0;
    char* block = sink.GetString(length);
    std::string bytes(block, (size_t)length);
    delete[] block;
    return bytes;
}

void WriteList(qzMediaWriter& w, qzStyleList& list) { list.WriteRecord(w); }

void Seeds(std::vector<fuzz::Bytes>& out)
{
    for (char version = 1; version <= 2; version++) {
        SetVersion(version);
        qzStyleList list;
        qzStyleAdjustment face;
        face.SetFaceName("Arial");
        face.foregroundAddition.Set(40, 50, 60);
        qzStyle* heading = list.AddNamed("Heading", list.StyleFor(list.RootStyle(), face));
        list.JoinStyleFor(list.StyleFor(heading, qzStyleAdjustment(qzStyleAdjustment::DeltaGrow, 3)), heading);
        list.AddNamed("Standard", list.RootStyle());
        out.push_back(std::string(1, version) + Written(mediatest::WriteSample, list));
        qzStyleList plain;
        out.push_back(std::string(1, version) + Written(mediatest::WriteSample, plain));
    }
}

// Writes the list in a stream pass of its own and reads it into the other.
bool ReadBack(qzStyleList& list, qzStyleList& into)
{
    std::string bytes = Written(WriteList, list);
    qzMediaMemorySource source(bytes.data(), (long)bytes.size());
    qzMediaReader reader(&source);
    qzStyleList::BeginStreamPass();
    qzStyleList* read = qzStyleList::ReadRecord(reader, &into);
    qzStyleList::EndStreamPass();
    return read == &into && reader.IsOk();
}

// What reading the sample from a source gave: whether the stream held, the styles of the two
// lists, and the reader's place at the end.
struct Outcome {
    bool ok;
    bool firstIsOwn;
    int styles, otherStyles;
    long end;
    bool operator!=(const Outcome& o) const
    {
        return ok != o.ok || firstIsOwn != o.firstIsOwn || styles != o.styles || otherStyles != o.otherStyles ||
               end != o.end;
    }
};

Outcome ReadFrom(fuzz::Input& input, qzMediaByteSource& source, long start, qzStyleList& first)
{
    messages = 0;
    qzMediaReader reader(&source);
    qzStyleList second;
    qzStyleList::BeginStreamPass();
    qzStyleList* read = mediatest::ReadSample(reader, first, second);
    for (int i = -1; i < first.ReadCount() + 1; i++)
        first.ReadStyleAt(i);
    qzStyleList::EndStreamPass();
    if (messages != (reader.IsOk() ? 0 : 1))
        input.Fail("%d messages for a stream that %s", messages, reader.IsOk() ? "was read" : "failed");
    return {reader.IsOk() != FALSE, read == &first, first.Number(), second.Number(), reader.Tell() - start};
}

void Run(fuzz::Input& input)
{
    if (!input.size)
        return;
    SetVersion((char)input.data[0]);
    qzMediaMemorySource source((const char*)input.data + 1, (long)input.size - 1);
    qzStyleList first;
    Outcome fromMemory = ReadFrom(input, source, 0, first);

    // A saved file holds the stream after its header (here the version byte): the file source
    // must read it as the memory source does.
    if (FILE* file = fopen(input.File(), "rb")) {
        fseek(file, 1, SEEK_SET);
        qzMediaFileSource fileSource(file);
        qzStyleList fromFileList;
        Outcome fromFile = ReadFrom(input, fileSource, 1, fromFileList);
        fclose(file);
        if (fromFile != fromMemory)
            input.Fail("the file read %s with %d and %d styles to %ld, memory %s with %d and %d to %ld",
                       fromFile.ok ? "well" : "badly", fromFile.styles, fromFile.otherStyles, fromFile.end,
                       fromMemory.ok ? "well" : "badly", fromMemory.styles, fromMemory.otherStyles, fromMemory.end);
    }

    if (!fromMemory.ok) {
        input.Refused();
        return;
    }
    if (!fromMemory.firstIsOwn)
        return;
    // What was read is saved again and must read back; from then on saving and reading again
    // changes nothing (the first read may fold styles the damaged stream held twice).
    qzStyleList copy, copyOfCopy;
    if (!ReadBack(first, copy) || !ReadBack(copy, copyOfCopy))
        input.Fail("a style list read from the stream does not read again once written");
    else if (copyOfCopy.Number() != copy.Number())
        input.Fail("a style list saved and read again has %d styles, %d the next time", copy.Number(),
                   copyOfCopy.Number());
}

const fuzz::Reader reader = {"media", ".med", 3000, Seeds, nullptr, dictionary, Run, SetUp, TearDown, false};
fuzz::Registration registration(reader);

}  // namespace

// A small buffer kind for the tests of the buffer base: its snips in a plain chain, edits that
// leave undo records, special sections and a nested buffer on request, and logs of what the base
// asked of it.
#ifndef MORVA_TESTS_TEXTWIDGETS_MEDIA_TEST_BUFFER_H
#define MORVA_TESTS_TEXTWIDGETS_MEDIA_TEST_BUFFER_H

#include "media_fixture.h"

#include "foundation/qzEvent.h"
#include "foundation/qzUtilities.h"
#include "support/test_paths.h"
#include "textwidgets/media/qzMediaBuffer.h"
#include "textwidgets/media/qzMediaFile.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"

#include <map>
#include <string>
#include <vector>

namespace mediatest {

// A text snip that counts its deletions.
struct CountedSnip : qzTextSnip {
    // One count shared by all instances and never reset here, so a test has to zero it or note its
    // value before it starts counting.
    static int deleted;
    explicit CountedSnip(const char* text) : qzTextSnip(0) { InsertText(text, (int)strlen(text), 0); }
    ~CountedSnip() override { deleted++; }
};
// An inline variable, so that every source file including this header shares the one counter
// without a duplicate definition at link time.
inline int CountedSnip::deleted = 0;

inline qzTextSnip* NewText(const char* text)
{
    qzTextSnip* snip = new qzTextSnip(0);
    snip->InsertText(text, (int)strlen(text), 0);
    return snip;
}

// GetText hands back an array that the caller has to delete, so the text is copied into a string
// first and the array released. The count passed is the snip's whole length.
inline std::string TextOf(qzSnip* snip)
{
    char* text = snip->GetText(0, snip->count, TRUE);
    std::string s = text;
    delete[] text;
    return s;
}

struct TestHost : qzBufferHost {
    // Null until a test sets it, so by default GetBufferDC answers with no DC while still filling
    // in the origin.
    qzDC* dc = nullptr;
    float originX = 0, originY = 0;
    int focusTaken = 0;
    qzCursor* pointer = nullptr;
    int pointerCalls = 0;

    qzDC* GetBufferDC(float* x, float* y) override
    {
        *x = originX;
        *y = originY;
        return dc;
    }
    // The area starts at the same origin GetBufferDC reports and has a fixed size, so moving
    // originX and originY scrolls the view without resizing it. All four pointers are written
    // unchecked and must not be null.
    void GetVisibleArea(float* x, float* y, float* w, float* h, Bool) override
    {
        *x = originX;
        *y = originY;
        *w = 300;
        *h = 200;
    }
    int ScrollIntoView(float, float, float, float, Bool, int) override { return 0; }
    void TakeFocus() override { focusTaken++; }
    void ContentResized(Bool) override {}
    void InvalidateArea(float, float, float, float) override {}
    void SetPointer(qzCursor* cursor) override
    {
        pointer = cursor;
        pointerCalls++;
    }
};

class TestBuffer;

// Taking an insertion back deletes what it inserted; taking a deletion back inserts its snips
// again. Each is made by the buffer's own edits, so undo fills redo and the other way round.
struct InsertRecord : qzUndoRecord {
    // The position and number of snips to delete again, and the answer TakeBack gives: nonzero
    // ties this record to the one filed before it.
    int at, n, continues;
    InsertRecord(int at, int n, int continues) : at(at), n(n), continues(continues) {}
    int TakeBack(qzMediaBuffer* buffer) override;
};

struct DeleteRecord : qzUndoRecord {
    int at, continues;
    std::vector<qzSnip*> snips;
    // Says who owns the snips. While false the record does, and its destructor deletes them; once
    // TakeBack has put them back in the chain the buffer deletes them, and a second delete here
    // would free them twice.
    bool takenBack = false;
    DeleteRecord(int at, int continues) : at(at), continues(continues) {}
    ~DeleteRecord() override
    {
        if (!takenBack)
            for (qzSnip* s : snips)
                delete s;
    }
    int TakeBack(qzMediaBuffer* buffer) override;
};

// A record that only says it was taken back.
struct LoggedRecord : qzUndoRecord {
    // Not owned: the vector has to outlive the record, which may sit in the buffer's undo list
    // until the buffer goes.
    std::vector<int>* log;
    int tag, continues;
    LoggedRecord(std::vector<int>* log, int tag, int continues) : log(log), tag(tag), continues(continues) {}
    int TakeBack(qzMediaBuffer*) override
    {
        log->push_back(tag);
        return continues;
    }
};

class TestBuffer : public qzMediaBuffer
{
public:
    // The ends of a doubly linked chain that owns its snips; both are null when it is empty. Link
    // and Unlink keep them in step with each snip's previous and next.
    qzSnip* first = nullptr;
    qzSnip* last = nullptr;
    std::vector<std::string> calls;
    // HandleKeyDefault and HandleMouseDefault do nothing but raise these. OnKey and OnMouse pass
    // the event to the base, so the counts show which events the base left to the default
    // handling.
    int keyDefaults = 0, mouseDefaults = 0;
    int batchDepth = 0;
    // Set once a record has been asked for inside the current batch, so that the next ones answer
    // that they continue.
    bool batchContinues = false;
    // Tab stops for a tab snip of a text buffer.
    std::vector<float> tabStops;
    float tabSpacing = 20;
    Bool tabInUnits = TRUE;
    // Sections written as name and string; the names read back, and whether their data is read.
    std::vector<std::pair<std::string, std::string>> headersOut, footersOut;
    // One entry per section in the order read: "name=data" when the data is read, the bare name
    // when it is not.
    std::vector<std::string> headersIn, footersIn;
    bool handlesSections = true;
    bool readsSectionData = true;
    // Not owned: the destructor leaves it alone, so the test keeps it alive while this buffer
    // writes or reads.
    TestBuffer* nested = nullptr;
    bool refuseInsert = false;
    // The data objects are owned and deleted with the buffer; the snips are just keys here and are
    // never followed through this map.
    std::map<qzSnip*, qzSnipData*> extraData;
    std::vector<std::pair<float, float>> locationsRead;

    explicit TestBuffer(int bufferKind = qzMEDIA_PASTEBOARD) { kind = bufferKind; }
    ~TestBuffer() override
    {
        // The chain moves on before the delete, because next lives in the snip being freed.
        while (first) {
            qzSnip* s = first;
            first = s->next;
            delete s;
        }
        for (auto& e : extraData)
            delete e.second;
    }

    // ---- The content ----
    int Count() const
    {
        int n = 0;
        for (qzSnip* s = first; s; s = s->next)
            n++;
        return n;
    }
    // Gives null for an index at or past the end, which Link takes to mean append and Delete takes
    // as the place to stop. A negative index gives the first snip.
    qzSnip* SnipAt(int i) const
    {
        qzSnip* s = first;
        while (s && i-- > 0)
            s = s->next;
        return s;
    }
    // Joins the texts with nothing between them, so "ab" followed by "cd" reads the same as a
    // single "abcd". Use Count to tell the two apart.
    std::string Text() const
    {
        std::string t;
        for (qzSnip* s = first; s; s = s->next)
            t += TextOf(s);
        return t;
    }
    // Puts the snip before the one now at that index. In a chain a, b, index 1 finds b as after
    // and a as before; index 2 finds no after, so before is last and the snip becomes the new end.
    // In an empty chain both are null and the snip becomes first and last.
    void Link(qzSnip* snip, int at)
    {
        qzSnip* after = SnipAt(at);
        qzSnip* before = after ? after->previous : last;
        snip->previous = before;
        snip->next = after;
        (before ? before->next : first) = snip;
        (after ? after->previous : last) = snip;
        // A snip of no list's style takes the buffer's "Standard".
        if (!styleList->Holds(snip->style))
            snip->style = styleList->FindByName("Standard");
        // Comes after the links and the style are set, so the snip is fully in place when it
        // learns its host.
        snip->SetHost(GetSnipHost());
    }
    // The snip must be in this chain: with a null previous or next it would overwrite first or
    // last. It is not deleted, so whoever calls this takes it over, and its own previous and next
    // keep their old values until it is linked again.
    void Unlink(qzSnip* snip)
    {
        (snip->previous ? snip->previous->next : first) = snip->next;
        (snip->next ? snip->next->previous : last) = snip->previous;
        snip->flags &= ~qzSNIP_OWNED;
        snip->SetHost(nullptr);
        // The base would otherwise keep its caret on a snip that has left the chain and may soon
        // be deleted.
        if (snip == caretSnip)
            caretSnip = nullptr;
    }
    void Append(qzSnip* snip) { Link(snip, Count()); }

    // Edits that leave records; the first change of an unmodified buffer files the unmodify
    // record, and records after the first of a batch continue.
    int NextContinues()
    {
        // Has side effects, so call it once per record, before that record is pushed and before
        // MarkModified. In a batch of two inserts on an unmodified buffer, the first files the
        // unmodify record and answers 1, and the second answers 1 because batchContinues is now
        // set. Had the buffer been modified already, the answers would be 0 and 1.
        int continues = batchContinues ? 1 : 0;
        if (!IsModified()) {
            // Filed ahead of the edit's own record, so undo, working from the newest back, meets
            // the edit first and its answer of 1 carries on to this one.
            PushUndoRecord(new UnmodifyRecord);
            continues = 1;
        }
        if (batchDepth)
            batchContinues = true;
        return continues;
    }
    void Insert(qzSnip* snip, int at)
    {
        Link(snip, at);
        // NextContinues runs as an argument, so any unmodify record is in the list before this one
        // is pushed.
        PushUndoRecord(new InsertRecord(at, 1, NextContinues()));
        // Has to follow NextContinues, which would find the buffer already modified and file no
        // unmodify record.
        MarkModified(TRUE);
    }
    void Delete(int at, int n)
    {
        DeleteRecord* record = new DeleteRecord(at, NextContinues());
        for (int i = 0; i < n; i++) {
            // The same index each time, since unlinking moves the rest down: Delete(1, 2) on a, b,
            // c, d takes b, then c, and leaves a, d. A count that runs past the end stops early.
            qzSnip* s = SnipAt(at);
            if (!s)
                break;
            Unlink(s);
            // From here the record owns the snip, in chain order, which TakeBack relies on to put
            // the run back as it was.
            record->snips.push_back(s);
        }
        PushUndoRecord(record);
        MarkModified(TRUE);
    }

    // ---- Exposed for the tests ----
    using qzMediaBuffer::MoveCaretToSnip;
    using qzMediaBuffer::SetCaretOwned;
    void SetFile(const char* name) { StoreFilename(name, FALSE); }

    // ---- The buffer kind ----
    int ReadInsertSnip(qzSnip* snip) override
    {
        // Refuses before linking, so the chain stays as it was. ReadInsertSnipWithData comes
        // through here and is refused too, but ReadInsertText does not look at the flag.
        if (refuseInsert)
            return 0;
        Append(snip);
        return 1;
    }
    int ReadInsertSnipWithData(qzSnip* snip, qzSnipData*) override { return ReadInsertSnip(snip); }
    int ReadInsertText(const char* text) override
    {
        Append(NewText(text));
        return 1;
    }
    void OnHostChange(qzBufferHost* newHost) override
    {
        // GetHost is asked during the call, so the log shows whether the old host was still in
        // place: taking a host away while it is still set logs "OnHostChange none from host".
        calls.push_back(std::string("OnHostChange ") + (newHost ? "host" : "none") + (GetHost() ? " from host" : ""));
    }
    void OnMouse(qzMouseEvent* event) override { HandleMouse(event); }
    void OnKey(qzKeyEvent* event) override { HandleKey(event); }
    void PaintArea(float, float, float, float, Bool) override {}
    void SetFocused(Bool flag) override { SetCaretOwned(flag); }
    void InvalidateSizes() override {}
    void GetTotalSize(float* w, float* h) override { *w = *h = 0; }
    void HandleMouseDefault(qzMouseEvent*) override { mouseDefaults++; }
    void HandleKeyDefault(qzKeyEvent*) override { keyDefaults++; }
    int ScrollSnipIntoView(qzSnip*, float, float, float, float, Bool, int) override { return 0; }
    int GiveCaretToSnip(qzSnip* snip) override { return MoveCaretToSnip(snip); }
    void SnipResized(qzSnip*, Bool) override {}
    void SnipNeedsRedraw(qzSnip*, float, float, float, float) override {}
    int RemoveSnip(qzSnip* snip) override
    {
        // Searches first because Unlink trusts its argument. A snip from elsewhere gives 0 and no
        // log entry; one that is found is unlinked but not deleted.
        for (qzSnip* s = first; s; s = s->next)
            if (s == snip) {
                calls.push_back("RemoveSnip");
                Unlink(snip);
                return 1;
            }
        return 0;
    }
    float ScrollStepY(int) override { return 0; }
    int CountScrollSteps() override { return 1; }
    int ScrollStepAtY(float) override { return 0; }
    qzMediaBuffer* Duplicate() override { return new TestBuffer(kind); }
    float GetLastDescent() override { return 0; }
    float GetLastTopSpace() override { return 0; }
    // Text returns a temporary, so a pointer into it would dangle on return; the caller gets a
    // copy of its own.
    char* GetPlainText() override { return qzCopyString(Text().c_str()); }
    void ApplyStyle(qzStyleAdjustment*) override {}
    void Clear() override { calls.push_back("Clear"); }
    // Logged with the flag as a number, so Cut(TRUE, 250) gives "Cut 1 250".
    void Cut(Bool extend, long time) override { calls.push_back("Cut " + std::to_string(extend) + " " + std::to_string(time)); }
    void Copy(Bool extend, long time) override { calls.push_back("Copy " + std::to_string(extend) + " " + std::to_string(time)); }
    void Paste(long time) override { calls.push_back("Paste " + std::to_string(time)); }
    void CutLine(long time) override { calls.push_back("CutLine " + std::to_string(time)); }
    void InsertSnip(qzSnip* snip) override { Append(snip); }
    // There is no layout, so every snip in the chain is reported at 0, 0; the answer tells whether
    // the snip is here. Either pointer may be null.
    Bool LocateSnip(qzSnip* snip, float* x, float* y) override
    {
        for (qzSnip* s = first; s; s = s->next)
            if (s == snip) {
                if (x)
                    *x = 0;
                if (y)
                    *y = 0;
                return TRUE;
            }
        return FALSE;
    }
    int WriteContent(qzMediaWriter& writer) override
    {
        // The sections written with TRUE go before the snips and those with FALSE after them. A
        // step that answers 0 stops the chain, and the later parts are not written.
        return WriteSpecialSections(writer, TRUE) &&
               WriteSnipsToStream(writer, styleList, first, nullptr, nullptr, this) &&
               WriteSpecialSections(writer, FALSE);
    }
    int ReadContent(qzMediaReader& reader) override { return ReadBodyContents(reader); }
    int WriteSections(qzMediaWriter& writer, const std::vector<std::pair<std::string, std::string>>& sections)
    {
        for (const auto& s : sections) {
            // Filled in by BeginSpecialSection and handed back to EndSpecialSection, so each
            // section needs its own value, above all when one lies inside another.
            long at;
            BeginSpecialSection(writer, s.first.c_str(), &at);
            writer.WriteString(s.second.c_str());
            EndSpecialSection(writer, at);
        }
        return 1;
    }
    int WriteHeaders(qzMediaWriter& writer) override { return WriteSections(writer, headersOut); }
    int WriteFooters(qzMediaWriter& writer) override
    {
        WriteSections(writer, footersOut);
        // Writes the nested buffer's whole content, with its own headers and footers, as the data
        // of one footer section that ReadFooter recognises by the same name.
        if (nested) {
            long at;
            BeginSpecialSection(writer, "nested", &at);
            if (!nested->WriteContent(writer))
                return 0;
            EndSpecialSection(writer, at);
        }
        return 1;
    }
    int ReadSection(qzMediaReader& reader, std::vector<std::string>& seen, const char* name)
    {
        // The name is logged before the data is read, so the entry stays even if reading fails.
        // With readsSectionData off, the section's data is left unread in the stream.
        seen.push_back(name);
        if (readsSectionData) {
            char data[64];
            reader.ReadString(data, sizeof data);
            seen.back() += std::string("=") + data;
        }
        return reader.IsOk();
    }
    int ReadHeader(qzMediaReader& reader, const char* name) override
    {
        if (!handlesSections)
            return qzMediaBuffer::ReadHeader(reader, name);
        return ReadSection(reader, headersIn, name);
    }
    int ReadFooter(qzMediaReader& reader, const char* name) override
    {
        // Tested before handlesSections, so a nested buffer is read even when the other sections
        // are left to the base. The name does not go into footersIn.
        if (nested && strcmp(name, "nested") == 0)
            return nested->ReadContent(reader);
        if (!handlesSections)
            return qzMediaBuffer::ReadFooter(reader, name);
        return ReadSection(reader, footersIn, name);
    }
    void OnStyleChanged(qzStyle*) override {}
    void BeginBatch(Bool undoable) override
    {
        // The old depth is tested, so just the outermost batch resets batchContinues and looks at
        // undoable. An inner batch goes on in the outer one's run of records, and its own flag has
        // no effect.
        if (batchDepth++ == 0) {
            batchContinues = false;
            if (!undoable)
                SetUndoOff(TRUE);
        }
    }
    void EndBatch() override
    {
        // The new depth is tested: going from 2 to 1 does nothing, and going from 1 to 0 turns
        // undo back on. Each call needs a BeginBatch before it.
        if (--batchDepth == 0)
            SetUndoOff(FALSE);
    }
    void SetWrapWidth(float) override {}
    void SetMinimumWidth(float) override {}
    float GetWrapWidth() override { return 0; }
    float GetMinimumWidth() override { return 0; }
    void SetMinimumHeight(float) override {}
    void SetMaximumHeight(float) override {}
    float GetMinimumHeight() override { return 0; }
    float GetMaximumHeight() override { return 0; }
    void RefreshArea(float, float, float, float) override {}
    void Print(qzDC*) override {}
    void SetFilePath(const char* name, Bool temporary) override { StoreFilename(name, temporary); }
    qzSnipData* SnipExtraData(qzSnip* snip) override
    {
        auto found = extraData.find(snip);
        return found == extraData.end() ? nullptr : found->second;
    }
    void AttachSnipData(qzSnip*, qzSnipData* data) override
    {
        // One snip may carry several data objects linked by next. The class is checked before the
        // cast, since just location data has x and y; the values are copied, so the log does not
        // depend on the objects living on.
        for (qzSnipData* d = data; d; d = d->next)
            if (d->dataClass == qzGetLocationSnipDataClass())
                locationsRead.push_back({((qzLocationSnipData*)d)->x, ((qzLocationSnipData*)d)->y});
    }
    void AfterChangeShown() override {}
    // With no stops set it returns null and a count of 0, but spacing and units are still filled
    // in. The pointer leads into tabStops and holds until that vector is changed.
    const float* GetTabStops(int* count, float* spacing, Bool* inUnits) override
    {
        *count = (int)tabStops.size();
        *spacing = tabSpacing;
        *inUnits = tabInUnits;
        return tabStops.empty() ? nullptr : tabStops.data();
    }
};

// Defined down here because Delete needs the complete TestBuffer. The cast is unchecked, so these
// records may be filed on a TestBuffer alone.
inline int InsertRecord::TakeBack(qzMediaBuffer* buffer)
{
    ((TestBuffer*)buffer)->Delete(at, n);
    return continues;
}

inline int DeleteRecord::TakeBack(qzMediaBuffer* buffer)
{
    // Three snips taken from index 2 go back at 2, 3 and 4, which restores their order. Each goes
    // through Insert, so each files an InsertRecord of its own for one snip.
    for (size_t i = 0; i < snips.size(); i++) {
        snips[i]->flags &= ~qzSNIP_OWNED;
        ((TestBuffer*)buffer)->Insert(snips[i], at + (int)i);
    }
    takenBack = true;
    return continues;
}

// ---- Streams of a buffer ----

// The buffer as a media file, through a file in the scratch folder.
inline std::string FileBytes(TestBuffer& buffer, int* ok = nullptr)
{
    std::string path = morvatest::ScratchDir("media-file") + "\\out.med";
    // Binary mode, because text mode on Windows would turn newline bytes into pairs and change the
    // file.
    FILE* f = fopen(path.c_str(), "w+b");
    REQUIRE(f);
    int written = buffer.WriteStreamFile(f);
    // Closed before the file is read back, so that bytes still held in the stream's buffer reach
    // the disk.
    fclose(f);
    if (ok)
        *ok = written;
    return morvatest::ReadFile(path);
}

// Reads a media file's bytes into the buffer: the prefix answer when it is not 1, else the load's.
inline int LoadBytes(TestBuffer& buffer, const std::string& bytes)
{
    std::string path = morvatest::ScratchDir("media-file") + "\\in.med";
    REQUIRE(morvatest::WriteFile(path, bytes));
    FILE* f = fopen(path.c_str(), "rb");
    REQUIRE(f);
    int prefix = qzMediaBuffer::ReadStreamFilePrefix(f);
    // Both calls get the same open file, so the load carries on with the handle the prefix check
    // used. With any other prefix answer the buffer is not touched.
    int ok = prefix == 1 ? buffer.ReadStreamFile(f) : prefix;
    fclose(f);
    return ok;
}

// The bytes of a compact number, a fixed integer, a string and a double, as a writer puts them.
inline std::string Compact(int v)
{
    // The bytes come from the writer itself, so comparing with them checks what was written and in
    // which order, not the encoding as such.
    return Written([&](qzMediaWriter& w) { w.WriteCompact(v); });
}
inline std::string Fixed(int v)
{
    return Written([&](qzMediaWriter& w) { w.WriteFixed(v); });
}
inline std::string Str(const char* s)
{
    return Written([&](qzMediaWriter& w) { w.WriteString(s); });
}

}  // namespace mediatest

#endif

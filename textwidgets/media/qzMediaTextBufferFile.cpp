// The text buffer's files: media stream files ("QZME") and plain text, and the content section of
// a media stream (special headers, the snips, special footers).
//
// A load reads the file's prefix before it changes anything, and puts back what the buffer held
// when the rest does not read, so a file it cannot read leaves the buffer, its name and its
// modified flag as they were; a save writes a file beside the target and
// puts it in the target's place only once it is complete, so a failed save never destroys the
// only copy.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "textwidgets/media/qzMediaFile.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

void Tell(const char* text, const char* caption) { qzMediaMessage(text, caption, qzOK | qzCENTRE); }

}  // namespace

// ---- Loading ----

int qzMediaTextBuffer::LoadFile(const char* name, int format)
{
    // A load is an edit: nothing while the buffer is locked or busy.
    if (busy || IsLocked())
        return 0;
    std::string path;
    if (!qzChooseMediaFileName(this, name, FALSE, TRUE, path))
        return 0;
    FILE* file = qzOpenFileToLoad(path);
    if (!file)
        return 0;
    if (format < qzMEDIA_FORMAT_CHOOSE || format > qzMEDIA_FORMAT_TEXT_WRAPPED)
        format = fileFormat;
    if (format == qzMEDIA_FORMAT_CHOOSE) {
        char magic[4];
        Bool stream = fread(magic, 1, 4, file) == 4 && memcmp(magic, qzMEDIA_FILE_MAGIC, 4) == 0;
        format = stream ? qzMEDIA_FORMAT_STREAM : qzMEDIA_FORMAT_TEXT;
        rewind(file);
    }
    // The prefix decides before anything changes: an unknown format or version loads nothing.
    if (format == qzMEDIA_FORMAT_STREAM) {
        int prefix = ReadStreamFilePrefix(file);
        if (prefix == 0) {
            fclose(file);
            Tell("There was an error loading the file.", "Error");
            return 0;
        }
        if (prefix < 0) {
            Tell("This is not a Tovren file.", "Error");
            format = qzMEDIA_FORMAT_TEXT;
        }
    }
    if (format != qzMEDIA_FORMAT_STREAM) {
        // Text mode: the platform's line ends arrive as newlines.
        if (fclose(file) != 0)
            Tell("There was an error closing the file.", "Warning");
        file = fopen(path.c_str(), "rt");
        if (!file) {
            Tell("Couldn't open the file.", "Error");
            return 0;
        }
    }

    qzBeginBusyCursor();
    // What the buffer holds goes back in should the file not read whole: a cut or damaged file
    // must not cost the text it was loaded over.
    int keptLength = 0;
    size_t keptCapacity = 0;
    char* kept = WriteStreamBlock(&keptLength, &keptCapacity);
    Bool wasModified = IsModified();
    int keptStart = selStart, keptEnd = selEnd;
    // Not undoable: the history is emptied once the file is in.
    BeginBatch(FALSE);
    ClearUndoRings();
    EraseAll();
    Bool wasTemporary = FALSE;
    const char* current = GetFilename(&wasTemporary);
    Bool renamed = !current || strcmp(current, path.c_str()) != 0;
    std::string previous = current ? current : "";
    Bool hadName = current != nullptr;
    // Snips that name files relative to the buffer's file find them while they are read.
    if (renamed)
        SetFilePath(path.c_str(), FALSE);

    // The style list starts afresh for a stream: the empty snip left by erasing must hold none
    // of its old styles, and takes "Standard" when the stream brings no snips.
    auto readStream = [this](const std::function<int()>& read) {
        if (styleList->UseCount() > 1)
            MoveToStyleList(new qzStyleList);
        caretStyle = nullptr;
        firstSnip->style = nullptr;
        SetReadPosition(selStart);
        BeginLineAppends();
        int ok = read();
        EndLineAppends();
        if (!firstSnip->style)
            firstSnip->style = StandardStyle();
        return ok;
    };
    Bool error = FALSE;
    if (format == qzMEDIA_FORMAT_STREAM) {
        error = !readStream([&] { return ReadStreamFile(file); });
    } else {
        char block[1000];
        size_t n;
        BeginLineAppends();
        while ((n = fread(block, 1, sizeof block, file)) > 0)
            InsertCount((int)n, block);
        EndLineAppends();
        error = ferror(file) != 0;
    }
    if (fclose(file) != 0)
        Tell("There was an error closing the file.", "Warning");
    // Without the text it held (no memory to keep it), what was read stays, marked modified.
    Bool restored = FALSE;
    if (error) {
        Tell("There was an error loading the file.", "Error");
        // The file that did not read is not the buffer's: a save must not go over it. The name
        // goes back first, for the kept snips that name files relative to it.
        if (renamed)
            SetFilePath(hadName ? previous.c_str() : nullptr, wasTemporary);
        if (kept) {
            EraseAll();
            restored = readStream([&] { return ReadStreamBlock(kept, keptLength); });
        }
    } else {
        fileFormat = format;
    }
    qzGiveLoadBlock(kept, keptCapacity);
    // The text put back has its selection back; a file read starts with the caret at its start.
    if (restored)
        SetSelection(keptStart, keptEnd, FALSE, TRUE);
    else
        SetSelection(0, 0, FALSE, TRUE);
    EndBatch();
    ClearUndoRings();
    qzEndBusyCursor();
    MarkModified(error && (!restored || wasModified));
    return error ? 0 : 1;
}

// ---- Saving ----

int qzMediaTextBuffer::SaveFile(const char* name, int format)
{
    std::string path;
    if (!qzChooseMediaFileName(this, name, TRUE, TRUE, path))
        return 0;
    if (format < qzMEDIA_FORMAT_STREAM || format > qzMEDIA_FORMAT_TEXT_WRAPPED)
        format = fileFormat;
    Bool text = format != qzMEDIA_FORMAT_STREAM;
    char temporary[MAX_PATH];
    FILE* file = qzOpenFileBeside(path, text, temporary);
    if (!file) {
        Tell("Couldn't write the file.", "Error");
        return 0;
    }

    qzBeginBusyCursor();
    Bool error = FALSE;
    if (text) {
        // The wrapped line ends are those of the present layout.
        if (format == qzMEDIA_FORMAT_TEXT_WRAPPED)
            CheckLayout();
        char* content = ExtractText(0, -1, TRUE, format == qzMEDIA_FORMAT_TEXT_WRAPPED);
        size_t n = strlen(content);
        error = fwrite(content, 1, n, file) != n || ferror(file);
        delete[] content;
    } else {
        error = !WriteStreamFile(file, TRUE);
    }
    error = !qzReplaceWithWritten(file, temporary, path, error);
    if (!error) {
        const char* current = GetFilename();
        if (!current || strcmp(current, path.c_str()) != 0)
            SetFilePath(path.c_str(), FALSE);
        fileFormat = format;
        ContentSaved();
    }
    qzEndBusyCursor();
    MarkModified(error);
    return error ? 0 : 1;
}

// ---- The content section ----

int qzMediaTextBuffer::WriteContent(qzMediaWriter& writer, int start, int end)
{
    if (start < 0)
        start = 0;
    if (end < 0 || end > length)
        end = length;
    // Whole snips from the one holding start up to the one holding end. An empty buffer writes
    // none: its placeholder holds no position, and reading would refuse it.
    qzSnip* first = start < length ? SnipAt(start, qzSNIP_AFTER_OR_NONE) : nullptr;
    qzSnip* stop = end < length ? SnipAt(end, qzSNIP_AFTER_OR_NONE) : nullptr;
    if (!WriteSpecialSections(writer, TRUE))
        return 0;
    int ok;
    if (first && first != stop) {
        // The whole chain: the buffer's count and classes spare a walk over every snip.
        qzSnipCensus census = {snipCount, linkedClassCount, linkedClasses};
        Bool whole = first == firstSnip && !stop && linkedClassCount > 0;
        ok = WriteSnipsToStream(writer, styleList, first, stop ? stop->previous : nullptr, nullptr, this,
                                whole ? &census : nullptr);
    } else {
        qzList none;
        ok = WriteSnipsToStream(writer, styleList, &none, nullptr, this);
    }
    return ok && WriteSpecialSections(writer, FALSE);
}

int qzMediaTextBuffer::WriteContent(qzMediaWriter& writer) { return WriteContent(writer, 0, -1); }

int qzMediaTextBuffer::ReadContent(qzMediaReader& reader, int position)
{
    SetReadPosition(position < 0 ? selStart : position);
    return ReadBodyContents(reader);
}

// A paste sets the read position before the clipboard's block is read.
int qzMediaTextBuffer::ReadContent(qzMediaReader& reader) { return ReadBodyContents(reader); }

/*
 * Shows and edits a media text buffer in a window and groups stretches of its text into typed
 * blocks, saved with the text as an extra header section. A block stores no positions, just the
 * ids of the text snips it starts and ends with, so its place is found by walking the snips. The
 * window owns the block list; the buffer points back to the window to read and write it. Lookups
 * by mark go through a lazily built index, which has to be dropped with BlocksChanged whenever the
 * list or a mark changes. Clicks are offered to the block under them before the canvas gets them.
 */
#include "textwidgets/enhanced/qzEnhTextWindow.h"

#include "controls/qzTextDialogs.h"
#include "foundation/qzEvent.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzEnhTextBlock, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzEnhMediaBuffer, qzMediaTextBuffer)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzEnhTextWindow, qzMediaCanvas)

// Each block record of the header is five compact numbers of at least one byte.
static const long qzENH_BLOCK_RECORD_MINIMUM = 5;

namespace {

// Accepts null, so the result of a snip lookup can be tested directly. Marks count just on text
// snips; a snip of another kind with the same id is not a mark.
Bool IsTextSnip(qzSnip* snip) { return snip && snip->IsKindOf(&qzTextSnip::classRecord); }

// An unchecked cast: it relies on AppendBlock being the way into the list.
qzEnhTextBlock* BlockOf(qzNode* node) { return (qzEnhTextBlock*)node->Data(); }

}  // namespace

// The blocks by their marks, so that walks over many snips ask about each snip at a constant
// cost. Made from the list when first needed after the list or a mark changed; the first block
// in list order wins a mark that several share. A bit per id (modulo the filter's size) answers
// most snips, which are no mark, without a lookup.
class qzEnhBlockIndex
{
public:
    // The filter takes 65536 / 64 = 1024 words, all bits clear at first.
    explicit qzEnhBlockIndex(qzList& blocks) : filter(kFilterBits / 64, 0)
    {
        for (qzNode* node = blocks.First(); node; node = node->Next()) {
            qzEnhTextBlock* block = BlockOf(node);
            // emplace leaves an existing entry alone, which is what makes the first block in list
            // order win a shared mark.
            starts.emplace(block->startMark, block);
            ends.emplace(block->endMark, block);
            Note(block->startMark);
            Note(block->endMark);
        }
    }
    // FALSE when no block has the id as a mark.
    Bool MayBeMark(int id) const
    {
        // A clear bit is a sure no, a set bit just a maybe: ids 5 and 65541 both land on bit 5.
        // The cast to unsigned keeps the index in range for negative ids, so -1 lands on bit
        // 65535.
        unsigned bit = (unsigned)id % kFilterBits;
        return (filter[bit / 64] >> (bit % 64)) & 1;
    }
    qzEnhTextBlock* Starting(int mark) const
    {
        if (!MayBeMark(mark))
            return nullptr;
        auto found = starts.find(mark);
        return found == starts.end() ? nullptr : found->second;
    }
    qzEnhTextBlock* Ending(int mark) const
    {
        if (!MayBeMark(mark))
            return nullptr;
        auto found = ends.find(mark);
        return found == ends.end() ? nullptr : found->second;
    }

private:
    static const unsigned kFilterBits = 1u << 16;
    void Note(int id)
    {
        unsigned bit = (unsigned)id % kFilterBits;
        filter[bit / 64] |= (uint64_t)1 << (bit % 64);
    }

    // The block pointers are borrowed from the window's list and dangle once a block is deleted,
    // so the index must not outlive a change to that list.
    std::unordered_map<int, qzEnhTextBlock*> starts;
    std::unordered_map<int, qzEnhTextBlock*> ends;
    std::vector<uint64_t> filter;
};

// ---- The buffer ----

qzEnhMediaBuffer::qzEnhMediaBuffer(qzEnhTextWindow* window) : qzMediaTextBuffer(1.0f, nullptr, 0), window(window) {}

// Takes the block section and leaves a section of another name, or a buffer whose window has gone,
// to the base class. Returns 1 on success and 0 for a damaged section.
int qzEnhMediaBuffer::ReadHeader(qzMediaReader& reader, const char* name)
{
    if (!window || strcmp(name, qzENHMEDIA_HEADER_NAME) != 0)
        return qzMediaTextBuffer::ReadHeader(reader, name);
    // Any version is read the same way. Every record is read before the window's blocks change,
    // so that a damaged header leaves them as they were.
    int version = 0, count = 0;
    reader.ReadCompact(version).ReadCompact(count);
    // The count comes from the file, so it is checked before the vector below is sized from it.
    if (!reader.IsOk() || !reader.CheckLength(count, qzENH_BLOCK_RECORD_MINIMUM))
        return 0;
    struct Record {
        int id, startMark, endMark, type, extraValue;
    };
    std::vector<Record> records((size_t)count);
    for (Record& r : records) {
        reader.ReadCompact(r.id).ReadCompact(r.startMark).ReadCompact(r.endMark).ReadCompact(r.type).ReadCompact(
            r.extraValue);
        if (!reader.IsOk())
            return 0;
    }
    // The old blocks go through CanDeleteBlock, so a window that refuses keeps some of them ahead
    // of the ones read here.
    window->DeleteAllBlocks();
    for (const Record& r : records) {
        // Keeps later ids clear of the loaded ones: with the counter at 2 and blocks 3 and 7 read,
        // it ends at 7 and the next new block gets 8.
        window->RaiseBlockIdCounter(r.id);
        window->AppendBlock(window->NewBlockRecord(r.id, r.startMark, r.endMark, r.type, r.extraValue));
    }
    return 1;
}

// Writes the base class's sections first, then the block section. A buffer without a window still
// saves, just without that section.
int qzEnhMediaBuffer::WriteHeaders(qzMediaWriter& writer)
{
    if (!qzMediaTextBuffer::WriteHeaders(writer))
        return 0;
    if (!window)
        return 1;
    // Filled in by BeginSpecialSection and needed again by EndSpecialSection, so the two calls
    // must stay paired around everything written for the section.
    long at = 0;
    BeginSpecialSection(writer, qzENHMEDIA_HEADER_NAME, &at);
    writer.WriteCompact(qzENHMEDIA_HEADER_VERSION);
    // A saved file never lists a block whose marks are gone.
    window->EliminateRedundantBlocks();
    qzList* blocks = window->GetBlockList();
    // Counted after the redundant blocks are gone, so that the number matches the records that
    // follow. The order of the five fields must stay the one ReadHeader uses.
    writer.WriteCompact(blocks->Number());
    for (qzNode* node = blocks->First(); node; node = node->Next()) {
        qzEnhTextBlock* block = BlockOf(node);
        writer.WriteCompact(block->id)
            .WriteCompact(block->startMark)
            .WriteCompact(block->endMark)
            .WriteCompact(block->type)
            .WriteCompact(block->extraValue);
    }
    EndSpecialSection(writer, at);
    return 1;
}

// ---- Construction ----

qzEnhTextWindow::qzEnhTextWindow(qzWindow* parent, int x, int y, int width, int height, long, const char* name)
    : qzMediaCanvas(parent, x, y, width, height, name, 0, 100, nullptr), enhBuffer(nullptr), fontMapping(nullptr),
      blocks(qzListKeyInteger), currentBlock(-1), blockCursor(-1), blockIdCounter(0), index(nullptr)
{
    qzInitializeMediaLibrary();
    // The mapping is the shared default one; the window uses it but does not delete it.
    fontMapping = qzGetDefaultFontMapping();
    // The canvas was built without a buffer because this one needs the window's address.
    enhBuffer = new qzEnhMediaBuffer(this);
    SetBuffer(enhBuffer, TRUE);
}

qzEnhTextWindow::~qzEnhTextWindow()
{
    // Only the window's own hooks answer here, and they let every block go.
    DeleteAllBlocks();
    // An index can exist while the list is empty, since ApplyBlockType looks marks up even then;
    // in that case no RemoveBlock has dropped it.
    delete index;
    index = nullptr;
    // The canvas deletes the buffer; it must not reach back into a window half gone.
    if (enhBuffer)
        enhBuffer->ForgetWindow();
}

// ---- Hooks ----

qzEnhTextBlock* qzEnhTextWindow::NewBlockRecord(int id, int startMark, int endMark, int type, int extraValue)
{
    return new qzEnhTextBlock(id, startMark, endMark, type, extraValue);
}

// Returning 0 means the click is used up, and OnEvent then keeps it from the canvas; 1 lets normal
// handling follow. By default Shift with button 1 selects the whole block.
int qzEnhTextWindow::OnBlockClick(qzEnhTextBlock* block, int, qzMouseEvent* event)
{
    if (event && event->ButtonDown(1) && event->ShiftDown()) {
        SelectBlock(block, TRUE);
        return 0;
    }
    return 1;
}

// An override can return 0 to keep a block. DeleteAllBlocks and EliminateRedundantBlocks ask this
// first; RemoveBlock itself does not.
int qzEnhTextWindow::CanDeleteBlock(qzEnhTextBlock*) { return 1; }

// A snip outside any block returns 1, so the click goes on to the canvas.
int qzEnhTextWindow::OnSnipClick(qzSnip* snip, int position, qzMouseEvent* event)
{
    qzEnhTextBlock* block = FindBlockForSnip(snip);
    return !block || OnBlockClick(block, position, event) ? 1 : 0;
}

// ---- Window events ----

void qzEnhTextWindow::OnEvent(qzMouseEvent* event)
{
    if (!event)
        return;
    // The offsets turn window coordinates into buffer coordinates. Without a drawing context the
    // event is dropped, for the canvas too.
    float ox = 0, oy = 0;
    if (!GetBufferDC(&ox, &oy))
        return;
    qzMediaTextBuffer* text = Text();
    if (text && event->ButtonDown()) {
        // The lookup lays the text out for this window's view.
        qzBufferHost* saved = text->GetHost();
        if (saved != host)
            text->SetHost(host);
        // When the point is not on an item, no snip is looked up and the click goes straight to
        // the canvas.
        Bool onIt = FALSE;
        int position = text->PositionAtPoint(event->x + ox, event->y + oy, nullptr, &onIt);
        qzSnip* snip = onIt ? text->SnipAt(position, qzSNIP_AFTER) : nullptr;
        // The earlier host is put back before OnSnipClick runs, so the hooks do not work with the
        // temporary one.
        if (text->GetHost() != saved)
            text->SetHost(saved);
        if (snip && !OnSnipClick(snip, position, event))
            return;
    }
    qzMediaCanvas::OnEvent(event);
}

void qzEnhTextWindow::OnPaint() { qzMediaCanvas::OnPaint(); }

void qzEnhTextWindow::OnChar(qzKeyEvent* event) { qzMediaCanvas::OnChar(event); }

void qzEnhTextWindow::Clear()
{
    ClearSelection();
    DeleteAllBlocks();
}

// ---- The buffer ----

qzMediaTextBuffer* qzEnhTextWindow::GetMediaBuffer() const
{
    // The kind is tested first because the cast itself checks nothing; a buffer of another kind
    // gives null.
    return buffer && buffer->GetKind() == qzMEDIA_TEXT_BUFFER ? (qzMediaTextBuffer*)buffer : nullptr;
}

// ---- Text operations ----

int qzEnhTextWindow::LoadFile(const char* name)
{
    qzMediaTextBuffer* text = Text();
    return text ? text->LoadFile(name, qzMEDIA_FORMAT_CHOOSE) : 0;
}

int qzEnhTextWindow::SaveFile(const char* name)
{
    qzMediaTextBuffer* text = Text();
    // Saving is fixed to the stream format, while loading lets the buffer choose the format.
    return text ? text->SaveFile(name, qzMEDIA_FORMAT_STREAM) : 0;
}

void qzEnhTextWindow::ClearSelection()
{
    if (qzMediaTextBuffer* text = Text())
        text->Clear();
}

void qzEnhTextWindow::Copy()
{
    if (qzMediaTextBuffer* text = Text())
        text->Copy(FALSE, 0);
}

void qzEnhTextWindow::Cut()
{
    if (qzMediaTextBuffer* text = Text())
        text->Cut(FALSE, 0);
}

void qzEnhTextWindow::Paste()
{
    if (qzMediaTextBuffer* text = Text())
        text->Paste(0);
}

void qzEnhTextWindow::Undo()
{
    if (qzMediaTextBuffer* text = Text())
        text->Undo();
}

void qzEnhTextWindow::Redo()
{
    if (qzMediaTextBuffer* text = Text())
        text->Redo();
}

int qzEnhTextWindow::GetCharacter(int position)
{
    qzMediaTextBuffer* text = Text();
    return text ? text->CharAt(position) : 0;
}

char* qzEnhTextWindow::GetPlainText()
{
    qzMediaTextBuffer* text = Text();
    return text ? text->GetPlainText() : nullptr;
}

// The caller owns the returned array and frees it with delete[], as ClearAllBlocks does with its
// own extract.
char* qzEnhTextWindow::GetText(int start, int end)
{
    qzMediaTextBuffer* text = Text();
    return text ? text->ExtractText(start, end, FALSE, FALSE) : nullptr;
}

void qzEnhTextWindow::SetModified(Bool flag)
{
    if (qzMediaTextBuffer* text = Text())
        text->MarkModified(flag);
}

Bool qzEnhTextWindow::IsModified()
{
    qzMediaTextBuffer* text = Text();
    return text ? text->IsModified() : FALSE;
}

int qzEnhTextWindow::FindString(const char* what, int start, int end, Bool caseSensitive, int direction)
{
    qzMediaTextBuffer* text = Text();
    // Any negative direction searches backwards; zero counts as forwards.
    return text ? text->Search(what, direction < 0 ? -1 : 1, start, end, TRUE, caseSensitive) : -1;
}

int qzEnhTextWindow::GetLastPosition()
{
    qzMediaTextBuffer* text = Text();
    return text ? text->GetLength() : 0;
}

int qzEnhTextWindow::GetNumberOfLines()
{
    qzMediaTextBuffer* text = Text();
    // Line numbers start at 0, so a last line of 4 means 5 lines.
    return text ? text->LastLineNumber() + 1 : 0;
}

int qzEnhTextWindow::GetLineLength(int line)
{
    qzMediaTextBuffer* text = Text();
    return text ? text->LineLength(line) : 0;
}

int qzEnhTextWindow::GetPositionForLine(int line)
{
    qzMediaTextBuffer* text = Text();
    return text ? text->LineStart(line, TRUE) : 0;
}

int qzEnhTextWindow::GetLineForPosition(int position)
{
    qzMediaTextBuffer* text = Text();
    return text ? text->LineOfPosition(position, FALSE) : 0;
}

void qzEnhTextWindow::SetSelection(int start, int end)
{
    if (qzMediaTextBuffer* text = Text())
        text->SetSelection(start, end, FALSE, TRUE);
}

void qzEnhTextWindow::GetSelection(int* start, int* end)
{
    if (qzMediaTextBuffer* text = Text()) {
        text->GetSelection(start, end);
        return;
    }
    if (start)
        *start = 0;
    if (end)
        *end = 0;
}

void qzEnhTextWindow::Delete(int start, int end)
{
    qzMediaTextBuffer* text = Text();
    if (!text)
        return;
    // Both positions must be -1 to act like the Delete key; a single -1 is handed to the buffer as
    // it is.
    if (start == -1 && end == -1)
        text->DeleteKey();
    else
        text->Delete(start, end);
}

void qzEnhTextWindow::ScrollToPosition(int position)
{
    if (qzMediaTextBuffer* text = Text())
        text->ScrollToRange(std::max(0, position), FALSE, TRUE, std::max(0, position));
}

void qzEnhTextWindow::InsertText(const char* what, int position)
{
    qzMediaTextBuffer* text = Text();
    if (!text || !what)
        return;
    text->BeginBatch(TRUE);
    // A negative position leaves the place to the buffer, using the overload that takes none.
    if (position < 0)
        text->InsertText(what);
    else
        text->InsertText(what, position);
    text->EndBatch();
}

void qzEnhTextWindow::AppendText(const char* what)
{
    qzMediaTextBuffer* text = Text();
    if (!text || !what)
        return;
    text->BeginBatch(TRUE);
    text->InsertText(what, text->GetLength());
    text->EndBatch();
}

void qzEnhTextWindow::InsertImage(const char* fileName, int position)
{
    qzMediaTextBuffer* text = Text();
    if (!text || !fileName)
        return;
    qzImageSnip* image = new qzImageSnip(fileName, qzBITMAP_TYPE_BMP, FALSE);
    text->BeginBatch(TRUE);
    if (position < 0)
        text->InsertSnip(image);
    else
        text->InsertSnip(image, position);
    text->EndBatch();
    // A locked or busy buffer refused it: still ours.
    if (image->GetHost() != text->GetSnipHost())
        delete image;
}

// ---- Blocks ----

void qzEnhTextWindow::BlocksChanged()
{
    delete index;
    index = nullptr;
}

// The result is good until the next BlocksChanged, so do not hold it across a call that adds,
// removes or re-marks blocks.
qzEnhBlockIndex* qzEnhTextWindow::Index()
{
    if (!index)
        index = new qzEnhBlockIndex(blocks);
    return index;
}

qzEnhTextBlock* qzEnhTextWindow::BlockStartingAt(int mark) { return Index()->Starting(mark); }

qzEnhTextBlock* qzEnhTextWindow::BlockEndingAt(int mark) { return Index()->Ending(mark); }

// Frees both the node and its block, so a caller walking the list must fetch the next node
// beforehand. The current block is reset first, while the id can still be read.
void qzEnhTextWindow::RemoveBlock(qzNode* node)
{
    qzEnhTextBlock* block = BlockOf(node);
    if (block->id == currentBlock)
        currentBlock = -1;
    blocks.DeleteNode(node);
    delete block;
    BlocksChanged();
}

// The list takes over the block, keyed by its id. Duplicate ids are not looked for here;
// AddOrUpdateBlock does that.
void qzEnhTextWindow::AppendBlock(qzEnhTextBlock* block)
{
    if (!block)
        return;
    blocks.Append((intptr_t)block->id, block);
    BlocksChanged();
}

void qzEnhTextWindow::RaiseBlockIdCounter(int id)
{
    if (id > blockIdCounter)
        blockIdCounter = id;
}

qzEnhTextBlock* qzEnhTextWindow::FindBlock(int id)
{
    qzNode* node = blocks.Find((intptr_t)id);
    return node ? BlockOf(node) : nullptr;
}

// Walks the text from its start, so the cost grows with the number of snips and the first matching
// text snip wins.
qzSnip* qzEnhTextWindow::FindMark(int mark)
{
    qzMediaTextBuffer* text = Text();
    if (!text)
        return nullptr;
    for (qzSnip* s = text->FirstSnip(); s; s = s->next)
        if (s->id == mark && IsTextSnip(s))
            return s;
    return nullptr;
}

int qzEnhTextWindow::GetBlockType(int id)
{
    qzEnhTextBlock* block = FindBlock(id);
    return block ? block->type : -1;
}

int qzEnhTextWindow::SetBlockType(int id, int type)
{
    qzEnhTextBlock* block = FindBlock(id);
    if (!block)
        return 0;
    block->type = type;
    return 1;
}

// Gives the position where the block's first snip begins, or -1 both for an unknown id and for a
// start mark no longer in the text.
int qzEnhTextWindow::GetBlockPosition(int id)
{
    qzEnhTextBlock* block = FindBlock(id);
    qzSnip* mark = block ? FindMark(block->startMark) : nullptr;
    return mark ? Text()->GetSnipPosition(mark) : -1;
}

// Starts a walk in text order, not list order. GetNextBlock continues it and returns -1 at the
// end, after which it keeps returning -1 until this is called again.
int qzEnhTextWindow::GetFirstBlock()
{
    blockCursor = 0;
    return GetNextBlock();
}

int qzEnhTextWindow::GetNextBlock()
{
    qzMediaTextBuffer* text = Text();
    if (!text || blockCursor < 0 || blocks.Number() == 0) {
        blockCursor = -1;
        return -1;
    }
    int at = 0;
    // The lookup sets at to the start of the snip it finds, which may lie before the cursor; the
    // loop then keeps it in step.
    for (qzSnip* s = text->SnipAt(blockCursor, qzSNIP_AFTER_OR_NONE, &at); s; at += s->count, s = s->next) {
        qzEnhTextBlock* block = BlockStartingAt(s->id);
        if (block && !IsTextSnip(s))
            block = nullptr;
        if (block) {
            // The cursor is a text position just past the starting snip: one at 10 with 5
            // characters moves it to 15. Editing the text between calls therefore shifts what the
            // walk sees, and of several blocks sharing a start mark just the first in the list is
            // reported.
            blockCursor = at + s->count;
            return block->id;
        }
    }
    blockCursor = -1;
    return -1;
}

// With a FALSE flag no block is current any more, whichever block was passed, and the text
// selection stays as it is.
void qzEnhTextWindow::SelectBlock(qzEnhTextBlock* block, Bool flag)
{
    if (!flag) {
        currentBlock = -1;
        return;
    }
    qzMediaTextBuffer* text = Text();
    if (!block || !text)
        return;
    // One walk finds both marks.
    int start = -1, end = -1, at = 0;
    for (qzSnip* s = text->FirstSnip(); s && (start < 0 || end < 0); at += s->count, s = s->next) {
        if ((s->id != block->startMark && s->id != block->endMark) || !IsTextSnip(s))
            continue;
        if (start < 0 && s->id == block->startMark)
            start = at;
        // The whole end snip belongs to the block: one that starts and ends in a 6-character snip
        // at 20 selects 20 to 26.
        if (end < 0 && s->id == block->endMark)
            end = at + s->count;
    }
    // A missing mark, or an end that lies before the start, leaves both the selection and the
    // current block unchanged.
    if (start < 0 || end < 0 || end < start)
        return;
    text->SetSelection(start, end, FALSE, TRUE);
    currentBlock = block->id;
}

// Returns -1 when there is no text or no such style name, 0 when the style was applied without
// making a block, and otherwise the new block's id, which is at least 1.
int qzEnhTextWindow::ApplyBlockType(const char* typeName, int start, int end, Bool makeBlock)
{
    qzMediaTextBuffer* text = Text();
    qzFontMappingStructure* entry = fontMapping ? fontMapping->FindByName(typeName) : nullptr;
    if (!text || !entry)
        return -1;
    // A field of -1 in the mapping entry means "leave alone", so it adds nothing to the
    // adjustment.
    qzStyleAdjustment delta;
    if (entry->pointSize != -1)
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetSize, entry->pointSize);
    if (entry->family != -1)
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetFamily, entry->family);
    if (entry->weight != -1)
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetWeight, entry->weight);
    if (entry->style != -1)
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetStyle, entry->style);
    if (entry->underline != -1)
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetUnderline, 1);
    if (entry->colourName)
        delta.SetForegroundColour(entry->colourName);

    // The range as the buffer takes it: missing positions from the selection, clamped.
    int selStart = 0, selEnd = 0;
    text->GetSelection(&selStart, &selEnd);
    // With both positions missing the selection is used; with just the end missing the range is
    // empty at start. In a text of length 50, a range of 40 to 90 becomes 40 to 50.
    if (start < 0) {
        start = selStart;
        if (end < 0)
            end = selEnd;
    } else if (end < 0) {
        end = start;
    }
    int length = text->GetLength();
    start = std::min(start, length);
    end = std::min(end, length);

    // A snip split at a range end keeps its id in the part after the cut; a block that started
    // in that snip starts in the part before it afterwards, so that its range stays where it was.
    int splitIds[2] = {0, 0};
    Bool split[2] = {FALSE, FALSE};
    const int ends[2] = {start, end};
    for (int k = 0; k < 2; k++) {
        int at = 0;
        qzSnip* s = text->SnipAt(ends[k], qzSNIP_AFTER_OR_NONE, &at);
        // True when the position falls inside the snip rather than at its start, so styling may
        // cut it, and a block starts there. End marks need no such care: the part after the cut
        // keeps the id, and that is where the block ends.
        if (IsTextSnip(s) && at < ends[k] && BlockStartingAt(s->id)) {
            split[k] = TRUE;
            splitIds[k] = s->id;
        }
    }

    text->ApplyStyle(&delta, start, end);

    for (int k = 0; k < 2; k++) {
        if (!split[k])
            continue;
        // If snip 7 covers 0 to 10 and is cut at 4, the part from 0 to 4 gets a new id, say 12,
        // and blocks starting at 7 now start at 12. An unchanged id before the cut means that
        // there is nothing to move.
        qzSnip* before = text->SnipAt(ends[k], qzSNIP_BEFORE_OR_NONE);
        if (!IsTextSnip(before) || before->id == splitIds[k])
            continue;
        // When both ends cut the same snip, the start is handled first and moves the marks to the
        // foremost part. The pass for the end then finds no block with the old id; in the other
        // order the blocks would lose their first part.
        for (qzNode* node = blocks.First(); node; node = node->Next())
            if (BlockOf(node)->startMark == splitIds[k])
                BlockOf(node)->startMark = before->id;
        BlocksChanged();
    }

    if (!makeBlock || start >= end)
        return 0;
    // The marks are the first and last text snips of the range: an image at either end stays
    // outside the block, whose marks could otherwise never be found.
    int at = 0;
    qzSnip* firstText = nullptr;
    qzSnip* lastText = nullptr;
    for (qzSnip* s = text->SnipAt(start, qzSNIP_AFTER_OR_NONE, &at); s && at < end; at += s->count, s = s->next) {
        if (IsTextSnip(s)) {
            if (!firstText)
                firstText = s;
            lastText = s;
        }
    }
    // A range of images alone gets the style but no block, and no id is used up.
    if (!firstText)
        return 0;
    int id = NewBlockId();
    // When the range is a single text snip, both marks are the same id.
    AddOrUpdateBlock(id, firstText->id, lastText->id, entry->blockType);
    return id;
}

// Returns -1 when there are no styles to offer or nothing was chosen, otherwise what
// ApplyBlockType returns.
int qzEnhTextWindow::ChooseBlockType(int start, int end, qzWindow* parent)
{
    if (!fontMapping || fontMapping->Number() == 0)
        return -1;
    // The pointers are borrowed from the mapping's entries and are not freed here.
    std::vector<char*> names;
    for (qzNode* node = fontMapping->First(); node; node = node->Next()) {
        qzFontMappingStructure* entry = (qzFontMappingStructure*)node->Data();
        names.push_back(entry->name ? entry->name : (char*)"");
    }
    char* chosen =
        qzGetSingleChoice("Choose a style", "Font styles", (int)names.size(), names.data(), parent, -1, -1, TRUE, 200, 150);
    if (!chosen)
        return -1;
    // The box's answer lives in a shared buffer: keep a copy while the type is applied.
    std::string name = chosen;
    return ApplyBlockType(name.c_str(), start, end, TRUE);
}

namespace {

// Passes the positions on as given. Unlike ApplyBlockType it does not fill in missing ones from
// the selection or clamp them.
void ApplyDelta(qzMediaTextBuffer* text, qzStyleAdjustment& delta, int start, int end)
{
    if (text)
        text->ApplyStyle(&delta, start, end);
}

}  // namespace

void qzEnhTextWindow::ApplyForegroundColour(const char* colourName, int start, int end)
{
    qzStyleAdjustment delta;
    // A null name leaves the adjustment empty instead of reaching the colour lookup.
    if (colourName)
        delta.SetForegroundColour(colourName);
    ApplyDelta(Text(), delta, start, end);
}

void qzEnhTextWindow::ApplyFamily(int family, int start, int end)
{
    qzStyleAdjustment delta(qzStyleAdjustment::DeltaSetFamily, family);
    ApplyDelta(Text(), delta, start, end);
}

void qzEnhTextWindow::ApplyPointSize(int size, int start, int end)
{
    qzStyleAdjustment delta(qzStyleAdjustment::DeltaSetSize, size);
    ApplyDelta(Text(), delta, start, end);
}

void qzEnhTextWindow::ApplyStyle(int style, int start, int end)
{
    qzStyleAdjustment delta(qzStyleAdjustment::DeltaSetStyle, style);
    ApplyDelta(Text(), delta, start, end);
}

void qzEnhTextWindow::ApplyUnderline(Bool flag, int start, int end)
{
    qzStyleAdjustment delta(qzStyleAdjustment::DeltaSetUnderline, flag ? 1 : 0);
    ApplyDelta(Text(), delta, start, end);
}

void qzEnhTextWindow::ApplyWeight(int weight, int start, int end)
{
    qzStyleAdjustment delta(qzStyleAdjustment::DeltaSetWeight, weight);
    ApplyDelta(Text(), delta, start, end);
}

int qzEnhTextWindow::ClearAllBlocks()
{
    qzMediaTextBuffer* text = Text();
    // Tested before anything is touched, so a refused call leaves the blocks as well as the text
    // unchanged.
    if (!text || text->IsBusy() || text->IsLocked())
        return 0;
    DeleteAllBlocks();
    // The text goes back in as plain text, every snip new and in "Standard": no file is written.
    char* flat = text->ExtractText(0, -1, TRUE, FALSE);
    text->BeginBatch(FALSE);
    // Cleared here and once more after the batch, so that neither the earlier edits nor the
    // replacement itself can be undone.
    text->ClearUndoRings();
    text->EraseAll();
    if (flat && *flat)
        text->InsertText(flat, 0);
    text->ApplyNamedStyle(nullptr, 0, text->GetLength());
    text->SetSelection(0, 0, FALSE, TRUE);
    // Text typed at the caret is plain too.
    text->ApplyNamedStyle(nullptr, 0, 0);
    text->EndBatch();
    text->ClearUndoRings();
    delete[] flat;
    // The styles are gone from the text but not from its file.
    text->MarkModified(TRUE);
    return 1;
}

void qzEnhTextWindow::DeleteAllBlocks()
{
    qzNode* node = blocks.First();
    while (node) {
        // Fetched first, because RemoveBlock frees the node. Blocks that CanDeleteBlock protects
        // stay in the list.
        qzNode* next = node->Next();
        if (CanDeleteBlock(BlockOf(node)))
            RemoveBlock(node);
        node = next;
    }
}

// Counts up before returning, so ids start at 1 and never meet the 0 and -1 that ApplyBlockType
// returns for "no block".
int qzEnhTextWindow::NewBlockId() { return ++blockIdCounter; }

// For an id already in use just the marks change; the type passed in applies to new blocks alone.
void qzEnhTextWindow::AddOrUpdateBlock(int id, int startMark, int endMark, int type)
{
    if (qzEnhTextBlock* block = FindBlock(id)) {
        block->startMark = startMark;
        block->endMark = endMark;
        BlocksChanged();
        return;
    }
    AppendBlock(NewBlockRecord(id, startMark, endMark, type, 1));
}

// A snip that is itself a mark answers at once, a start taking precedence over an end. Otherwise
// the walk back finds the enclosing block, or null at the start of the text.
qzEnhTextBlock* qzEnhTextWindow::FindBlockForSnip(qzSnip* snip)
{
    if (!snip || blocks.Number() == 0)
        return nullptr;
    if (IsTextSnip(snip)) {
        if (qzEnhTextBlock* block = BlockStartingAt(snip->id))
            return block;
        if (qzEnhTextBlock* block = BlockEndingAt(snip->id))
            return block;
    }
    // Back towards the start: a block that ends before the snip is left behind once its start is
    // passed too; the first start not balanced so is the innermost block around the snip.
    int count = 0;
    qzEnhBlockIndex* marks = Index();
    for (qzSnip* s = snip; s; s = s->previous) {
        // The filter comes first since it rules out most snips without asking for their class.
        if (!marks->MayBeMark(s->id) || !IsTextSnip(s))
            continue;
        // Ends are counted before starts so that a block held in one snip goes to -1 and back to 0
        // and is passed over. Counted the other way round it would reach 1 and be returned, though
        // it lies wholly before the snip.
        if (BlockEndingAt(s->id))
            count--;
        if (qzEnhTextBlock* block = BlockStartingAt(s->id)) {
            count++;
            if (count == 1)
                return block;
        }
    }
    return nullptr;
}

// Drops blocks with either mark missing from the text, unless CanDeleteBlock refuses. The marks
// are collected once, instead of calling FindMark twice for each block.
void qzEnhTextWindow::EliminateRedundantBlocks()
{
    qzMediaTextBuffer* text = Text();
    if (!text || blocks.Number() == 0)
        return;
    // The marks present, from one walk over the text.
    qzEnhBlockIndex* byMark = Index();
    std::vector<int> present;
    for (qzSnip* s = text->FirstSnip(); s; s = s->next)
        if ((byMark->Starting(s->id) || byMark->Ending(s->id)) && IsTextSnip(s))
            present.push_back(s->id);
    // The binary search below needs sorted ids; an id that occurs several times does no harm.
    std::sort(present.begin(), present.end());
    auto Found = [&](int mark) { return std::binary_search(present.begin(), present.end(), mark); };
    qzNode* node = blocks.First();
    while (node) {
        qzNode* next = node->Next();
        qzEnhTextBlock* block = BlockOf(node);
        if (!Found(block->startMark) || !Found(block->endMark)) {
            qzDebugMsg("Eliminating redundant block %ld.\n", (long)block->id);
            if (CanDeleteBlock(block))
                RemoveBlock(node);
        }
        node = next;
    }
}

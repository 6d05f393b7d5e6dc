/*
 * Implements the pieces a media buffer's lines are built from: a plain base piece with do-nothing
 * behaviour, a run of characters, a tab and an image. Sizes are worked out late: a change marks
 * the piece dirty or tells its host, and the next GetExtent call measures it with the drawing
 * context it is given. Splitting leaves the tail in the existing object and returns a new one for
 * the front, while merging pulls the earlier run into the later one and deletes it. The owned flag
 * ties a piece to its host, and copies and saved data leave it out. Text runs may live in one
 * block with their characters, so destructor and delete work together to hand back the right size.
 */
#include "textwidgets/media/qzSnip.h"

#include "foundation/qzPathUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzDC.h"
#include "textwidgets/media/qzMediaBuffer.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnipClass.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <new>
#include <string>

// The class records declared here are used at run time: MergeWith accepts anything derived from a
// text snip, while MeasuredRunBefore compares records exactly and so turns tabs away.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzSnip, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzTextSnip, qzSnip)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzTabSnip, qzTextSnip)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzImageSnip, qzSnip)

static int qzSnipIdCounter = 0;

int qzLastSnipId() { return qzSnipIdCounter; }

// The counter only moves up: from 50, raising to 80 makes the next new id 81, while raising to 30
// changes nothing. Ids given out afterwards therefore lie above the raised one until the counter
// wraps.
void qzRaiseSnipId(int id)
{
    if (id > qzSnipIdCounter)
        qzSnipIdCounter = id;
}

static void qzGive(float* out, float value)
{
    if (out)
        *out = value;
}

// The style's font for a measurement. One the context holds already is not set again: setting it
// borrows a window's native context for every snip measured, and a measurement in the font the
// context holds selects it there itself when it has to.
static void qzUseStyleFont(qzDC* dc, qzStyle* style)
{
    qzFont* font = style ? style->Font() : nullptr;
    if (font && dc->GetFont() != font)
        dc->SetFont(font);
}

// ---- The base snip ----

qzSnip::qzSnip()
    : previous(nullptr), next(nullptr), line(nullptr), count(1), flags(0), snipClass(nullptr),
      style(qzDefaultStyleList ? qzDefaultStyleList->RootStyle() : nullptr), id(0), host(nullptr)
{
}

qzSnip::~qzSnip() {}

// The room in its block of the text snip whose destructor has just run (none: 0), for the delete
// that follows it.
static size_t qzDeletedRoom = 0;

void qzSnip::operator delete(void* block, size_t size)
{
    // The inline room is read from a static because the object's own fields are gone once its
    // destructor has run. It is cleared at once, or the next snip deleted would be given back with
    // a size that is not its own.
    size_t room = qzDeletedRoom;
    qzDeletedRoom = 0;
    qzGiveBlock(block, size + room);
}

void qzSnip::SetHost(qzSnipHost* newHost)
{
    // While the snip is owned, a different host is ignored, and null counts as different. The
    // owned flag has to be cleared before the snip can be detached or moved elsewhere.
    if (IsOwned() && newHost != host)
        return;
    host = newHost;
    InvalidateSize();
    if (!host) {
        // Without a host the snip is in no list and on no line, so the links are dropped rather
        // than left pointing at former neighbours.
        previous = next = nullptr;
        line = nullptr;
    } else {
        flags |= qzSNIP_OWNED;
    }
}

void qzSnip::OnMouse(qzDC*, float, float, float, float, qzMouseEvent*) {}
void qzSnip::OnKey(qzDC*, float, float, float, float, qzKeyEvent*) {}
void qzSnip::SetFocused(Bool) {}
void qzSnip::DoEditCommand(int, Bool, long) {}
void qzSnip::DoFontCommand(int, Bool) {}

Bool qzSnip::Matches(qzSnip* other) { return other && other->snipClass == snipClass && other->count == count; }

void qzSnip::InvalidateSize() {}

void qzSnip::GetExtent(qzDC*, float, float, float* width, float* height, float* descent, float* space,
                       float* leftSpace, float* rightSpace)
{
    qzGive(width, 0);
    qzGive(height, 0);
    qzGive(descent, 0);
    qzGive(space, 0);
    qzGive(leftSpace, 0);
    qzGive(rightSpace, 0);
}

// The base snip cannot be measured in parts: no items give zero and any other number gives the
// full width. For a snip of count one, PositionInSnip thus answers 0 until the target reaches its
// far edge.
float qzSnip::GetPrefixWidth(qzDC* dc, float x, float y, int n)
{
    if (n == 0)
        return 0.0f;
    float width = 0;
    GetExtent(dc, x, y, &width, nullptr, nullptr, nullptr, nullptr, nullptr);
    return width;
}

void qzSnip::Draw(qzDC*, float, float, float, float, float, float, float, float, Bool) {}

// This object keeps the tail, so pointers to it stay valid but now mean the later part: count 10
// split at 4 gives a new front of 4 and leaves 6 here. A position at or beyond either end makes no
// front, and first stays null. The front starts with no flags, so a newline mark stays with the
// tail, where the line ends.
void qzSnip::Split(int position, qzSnip** first, qzSnip** second)
{
    *first = nullptr;
    *second = this;
    if (position <= 0 || position >= count)
        return;
    qzSnip* before = new qzSnip;
    before->count = position;
    before->snipClass = snipClass;
    before->style = style;
    count -= position;
    *first = before;
}

qzSnip* qzSnip::MergeWith(qzSnip*) { return nullptr; }

// Content that is not text is stood in for by one dot per item, so that offsets into the result
// still match positions. The caller owns the array and must free it with delete[].
char* qzSnip::GetText(int, int n, Bool)
{
    if (n < 0)
        n = 0;
    char* text = new char[(size_t)n + 1];
    memset(text, '.', (size_t)n);
    text[n] = '\0';
    return text;
}

// Writes exactly n characters and no terminator, so the buffer needs room for n only and the
// caller ends the string itself.
void qzSnip::CopyTextInto(char* buffer, int offset, int n)
{
    if (n <= 0)
        return;
    char* text = GetText(offset, n, FALSE);
    if (text)
        memcpy(buffer, text, (size_t)n);
    else
        memset(buffer, '.', (size_t)n);
    delete[] text;
}

qzSnip* qzSnip::Copy()
{
    qzSnip* copy = new qzSnip;
    CopyBaseTo(copy);
    return copy;
}

void qzSnip::Write(qzMediaWriter&) {}
int qzSnip::Resize(float, float) { return 0; }
// An indivisible snip is one scroll step that begins at its top; a kind that can be scrolled
// through overrides all three methods together.
int qzSnip::CountScrollSteps() { return 1; }
int qzSnip::ScrollStepAtY(float) { return 0; }
float qzSnip::ScrollStepY(int) { return 0.0f; }

void qzSnip::SetCount(int n)
{
    // A count below one is raised to one, so the snip still takes up a position in its buffer.
    count = n < 1 ? 1 : n;
    if (host)
        host->SnipResized(this, TRUE);
}

void qzSnip::SetFlags(int newFlags)
{
    // Only the low 16 bits can be set from outside. The newline flag is made to follow the hard
    // newline flag, so a soft break left by wrapping is dropped here, and the owned flag keeps its
    // present value whatever the caller passes.
    newFlags &= 0xFFFF;
    if (newFlags & qzSNIP_HARD_NEWLINE)
        newFlags |= qzSNIP_NEWLINE;
    else
        newFlags &= ~qzSNIP_NEWLINE;
    flags = (newFlags & ~qzSNIP_OWNED) | (flags & qzSNIP_OWNED);
    if (host)
        host->SnipResized(this, TRUE);
}

int qzSnip::Release()
{
    // A snip nobody owns counts as released already. Otherwise the host decides, and if it
    // refuses, the flag stays and the caller gets 0 and must not treat the snip as its own.
    if (!IsOwned())
        return 1;
    if (host && host->ReleaseSnip(this)) {
        flags &= ~qzSNIP_OWNED;
        return 1;
    }
    return 0;
}

void qzSnip::AssignNewId()
{
    // Ids only name snips; after the largest one the count starts over rather than overflow.
    qzSnipIdCounter = qzSnipIdCounter == INT_MAX ? 1 : qzSnipIdCounter + 1;
    id = qzSnipIdCounter;
}

void qzSnip::CopyBaseTo(qzSnip* other) const
{
    other->count = count;
    // The copy is in no buffer yet, so it must not claim an owner: SetHost would then refuse to
    // give it one.
    other->flags = flags & ~qzSNIP_OWNED;
    other->snipClass = snipClass;
    other->style = style;
}

// ---- Text snips ----

// The room for n characters at first: twice n, 20 for none; none beyond what an int can count.
static int qzTextRoom(int n)
{
    if (n <= 0)
        return 20;
    return n > (INT_MAX - 1) / 2 ? INT_MAX - 1 : 2 * n;
}

qzTextSnip::qzTextSnip(int n)
    : width(0), height(0), descent(0), space(0), sizeDirty(1), text(nullptr), allocation(nullptr), capacity(0),
      inlineRoom(nullptr), inlineSize(0)
{
    int room = qzTextRoom(n);
    // The extra character is for the terminator that Terminated writes at text[count]. If the
    // wanted room cannot be had, a small one is tried, and capacity records which of the two was
    // obtained.
    allocation = new (std::nothrow) char[(size_t)room + 1];
    if (!allocation) {
        room = 20;
        allocation = new char[(size_t)room + 1];
    }
    capacity = room;
    text = allocation;
    count = 0;
    flags = qzSNIP_IS_TEXT | qzSNIP_CAN_MERGE;
    snipClass = qzGetTextSnipClass();
}

// Takes characters' room that the caller has already laid out behind the object: n characters and
// one more for the terminator. Remembering it in inlineRoom is what keeps FreeRoom from deleting
// it.
qzTextSnip::qzTextSnip(char* room, int n)
    : width(0), height(0), descent(0), space(0), sizeDirty(1), text(room), allocation(room), capacity(n),
      inlineRoom(room), inlineSize(n)
{
    count = 0;
    flags = qzSNIP_IS_TEXT | qzSNIP_CAN_MERGE;
    snipClass = qzGetTextSnipClass();
}

qzTextSnip* qzTextSnip::WithRoom(int n)
{
    // A negative n, or one whose block size would not fit in an int, falls back to a snip with
    // separately allocated characters, as does a failed qzTakeBlock.
    if (n < 0 || n > INT_MAX - 1 - (int)sizeof(qzTextSnip))
        return new qzTextSnip(n);
    // The snip is deleted as any other: the one block goes back to where it came from.
    void* block = qzTakeBlock(sizeof(qzTextSnip) + (size_t)n + 1);
    if (!block)
        return new qzTextSnip(n);
    // The object is built at the start of the block and its characters begin right behind it, so
    // for n of 100 the block is the object's size plus 101.
    return ::new (block) qzTextSnip((char*)block + sizeof(qzTextSnip), n);
}

void qzTextSnip::FreeRoom()
{
    // Inline characters are part of the snip's own block and go back with it. Once a run has
    // outgrown them, allocation points at a separate array, which is freed here, and the inline
    // part lies idle until the snip is deleted.
    if (allocation != inlineRoom)
        delete[] allocation;
}

qzTextSnip::~qzTextSnip()
{
    FreeRoom();
    // Set even if the run has since moved to a separate array, since the block still has the size
    // WithRoom asked for.
    qzDeletedRoom = inlineRoom ? (size_t)inlineSize + 1 : 0;
}

const char* qzTextSnip::Terminated()
{
    // This write stays inside the block because the offset of text plus count never exceeds
    // capacity, and one character more than capacity is allocated. Code that changes text, count
    // or capacity must keep that rule.
    text[count] = '\0';
    return text;
}

void qzTextSnip::InvalidateSize() { sizeDirty = 1; }

void qzTextSnip::MeasureIfDirty(qzDC* dc)
{
    // Without a context nothing is measured and the mark stays set, so GetExtent reports the
    // previous numbers and the next call with a context measures.
    if (!sizeDirty || !dc)
        return;
    float w = 0, h = 0, d = 0, s = 0;
    Bool single = count == 1 && (text[0] == '\n' || text[0] == '\t');
    if ((flags & qzSNIP_INVISIBLE) || count == 0 || single) {
        // A line end, an empty run and a tab still give their line a height: that of its font,
        // which a measured run of the style just before it already has (a loaded file's every
        // line would otherwise measure its line end on its own).
        Bool tab = count > 0 && text[0] == '\t';
        if (const qzTextSnip* run = tab ? nullptr : MeasuredRunBefore()) {
            h = run->height;
            d = run->descent;
            s = run->space;
        } else {
            qzUseStyleFont(dc, style);
            // A tab keeps the width of this one space, which qzTabSnip::GetExtent then uses as the
            // multiplier for stops that are not in drawing units. A line end or an empty run takes
            // the height but no width.
            dc->GetTextExtent(" ", &w, &h, &d, &s);
            if (!tab)
                w = 0;
        }
    } else {
        qzUseStyleFont(dc, style);
        dc->GetTextExtent(Terminated(), &w, &h, &d, &s);
    }
    width = w;
    height = h;
    descent = d;
    space = s;
    sizeDirty = 0;
}

const qzTextSnip* qzTextSnip::MeasuredRunBefore() const
{
    // A plain text snip (not a tab, nor a kind that measures otherwise) with characters to measure.
    const qzSnip* before = previous;
    if (!before || before->style != style || before->count <= 0 ||
        (before->flags & (qzSNIP_INVISIBLE | qzSNIP_WIDTH_DEPENDS_ON_X)) ||
        before->GetClassInfo() != &qzTextSnip::classRecord)
        return nullptr;
    const qzTextSnip* run = (const qzTextSnip*)before;
    // A dirty run still holds numbers from before its last change, so they cannot be borrowed.
    if (run->sizeDirty || (run->count == 1 && (run->text[0] == '\n' || run->text[0] == '\t')))
        return nullptr;
    return run;
}

void qzTextSnip::GetExtent(qzDC* dc, float, float, float* outWidth, float* outHeight, float* outDescent,
                           float* outSpace, float* leftSpace, float* rightSpace)
{
    MeasureIfDirty(dc);
    qzGive(outWidth, width);
    qzGive(outHeight, height);
    qzGive(outDescent, descent);
    qzGive(outSpace, space);
    qzGive(leftSpace, 0);
    qzGive(rightSpace, 0);
}

float qzTextSnip::GetPrefixWidth(qzDC* dc, float, float, int n)
{
    if (n > count)
        n = count;
    if (n <= 0 || !dc)
        return 0.0f;
    qzUseStyleFont(dc, style);
    // The prefix is measured in place: the character after it is swapped for a terminator and put
    // back afterwards, which avoids copying a long run for each probe. With n equal to count the
    // swapped position is the spare one at the end.
    char kept = text[n];
    text[n] = '\0';
    float w = 0, h = 0;
    dc->GetTextExtent(text, &w, &h);
    text[n] = kept;
    return w;
}

void qzTextSnip::Draw(qzDC* dc, float x, float y, float, float, float, float, float, float, Bool)
{
    if ((flags & qzSNIP_INVISIBLE) || !dc)
        return;
    // No font is set here, so the caller must have put the style's font into the context before
    // drawing.
    dc->DrawText(Terminated(), x, y);
    if (style && style->Underlined()) {
        MeasureIfDirty(dc);
        // The underline runs through the middle of the descent, or on the baseline when the
        // descent is under two units. At y 0 and height 16, a descent of 4 gives 14 and a descent
        // of 1 gives 15.
        float u = descent >= 2.0f ? y + height - descent / 2 : y + height - descent;
        dc->DrawLine(x, u, x + width, u);
    }
}

Bool qzTextSnip::InsertText(const char* characters, int length, int position)
{
    if (!characters || length <= 0)
        return TRUE;
    // Refuses a total that could not be held in an int together with its terminator. A FALSE from
    // here or from a failed allocation leaves the run as it was, which MergeWith relies on.
    if (length > INT_MAX - 1 - count)
        return FALSE;
    if (position < 0)
        position = 0;
    if (position > count)
        position = count;
    int needed = count + length;
    if (capacity < needed) {
        int room = needed > (INT_MAX - 1) / 2 ? INT_MAX - 1 : 2 * needed;
        char* grown = new (std::nothrow) char[(size_t)room + 1];
        if (!grown)
            return FALSE;
        // The characters are copied before the old room is freed, since text points into it,
        // possibly past its start after a split.
        memcpy(grown, text, (size_t)count);
        FreeRoom();
        allocation = grown;
        text = grown;
        capacity = room;
    } else if (text != allocation && (long long)capacity < (long long)needed + (text - allocation)) {
        // After a split the run starts part way into its room, so the free space may be in front.
        // With capacity 20, offset 8 and 5 characters, adding 10 needs only 15 but would end at
        // 23, so the run first slides to the start.
        memmove(allocation, text, (size_t)count);
        text = allocation;
    }
    if (position < count)
        memmove(text + position + length, text + position, (size_t)(count - position));
    memcpy(text + position, characters, (size_t)length);
    count += length;
    sizeDirty = 1;
    return TRUE;
}

void qzTextSnip::ReadText(int length, qzMediaReader& reader)
{
    // The length comes from the stream: it must fit in what remains before room is made for it.
    if (!reader.CheckLength(length))
        return;
    if (capacity < length) {
        if (length > (INT_MAX - 1) / 2) {
            reader.Fail(qzMEDIA_STREAM_ERROR_TEXT);
            return;
        }
        int room = 2 * length;
        char* grown = new (std::nothrow) char[(size_t)room + 1];
        if (!grown) {
            reader.Fail(qzMEDIA_STREAM_ERROR_TEXT);
            return;
        }
        // The old characters are about to be replaced, so they are not copied over. Up to this
        // point each failure has returned with the run untouched.
        FreeRoom();
        allocation = grown;
        capacity = room;
    }
    text = allocation;
    count = 0;
    reader.ReadBytesOfLength(length, text);
    // A read that fails leaves an empty run rather than half-filled characters.
    count = reader.IsOk() ? length : 0;
    sizeDirty = 1;
}

void qzTextSnip::Split(int position, qzSnip** first, qzSnip** second)
{
    *first = nullptr;
    *second = this;
    if (position <= 0 || position >= count)
        return;
    qzTextSnip* before = new qzTextSnip(position);
    before->AssignNewId();
    before->style = style;
    sizeDirty = 1;
    memcpy(before->text, text, (size_t)position);
    before->count = position;
    // The tail is not moved: text steps past the front inside the same allocation. That is why
    // text and allocation can differ, and why only allocation may be freed.
    text += position;
    count -= position;
    // A run that keeps a third or less of its room gives the rest back.
    if (capacity / count > 3) {
        // With a capacity of 40, a tail of 10 characters is moved to a smaller array, while one of
        // 11 stays, as 40 / 11 is 3. If the allocation fails the run simply keeps its large room.
        char* shrunk = new (std::nothrow) char[(size_t)count + 1];
        if (shrunk) {
            memcpy(shrunk, text, (size_t)count + 1);
            FreeRoom();
            allocation = shrunk;
            text = shrunk;
            capacity = count;
        }
    }
    *first = before;
}

qzSnip* qzTextSnip::MergeWith(qzSnip* previousSnip)
{
    if (!previousSnip || previousSnip == this || !previousSnip->IsKindOf(&qzTextSnip::classRecord))
        return nullptr;
    qzTextSnip* earlier = (qzTextSnip*)previousSnip;
    // The earlier run goes in at the front, so this snip's flags, including a newline at its end,
    // still describe the joined run. On success the earlier snip is deleted and its pointer is
    // dead; on null both are unchanged. Styles and list links are not looked at here, so the
    // caller must see to them.
    if (!InsertText(earlier->text, earlier->count, 0))
        return nullptr;
    sizeDirty = 1;
    delete earlier;
    return this;
}

char* qzTextSnip::GetText(int offset, int n, Bool)
{
    if (offset < 0)
        offset = 0;
    if (offset > count)
        offset = count;
    if (n < 0)
        n = 0;
    if (n > count - offset)
        n = count - offset;
    char* out = new char[(size_t)n + 1];
    memcpy(out, text + offset, (size_t)n);
    out[n] = '\0';
    return out;
}

void qzTextSnip::CopyTextInto(char* buffer, int offset, int n)
{
    if (offset < 0 || n <= 0 || offset > count)
        return;
    if (n > count - offset)
        n = count - offset;
    memcpy(buffer, text + offset, (size_t)n);
}

void qzTextSnip::CopyCharactersTo(qzTextSnip* other) const
{
    other->count = 0;
    other->InsertText(text, count, 0);
    CopyBaseTo(other);
    other->count = other->count < count ? other->count : count;
    other->sizeDirty = 1;
}

qzSnip* qzTextSnip::Copy()
{
    qzTextSnip* copy = new qzTextSnip(count);
    copy->AssignNewId();
    CopyCharactersTo(copy);
    return copy;
}

void qzTextSnip::Write(qzMediaWriter& writer)
{
    writer.WriteCompact(flags & ~qzSNIP_OWNED).WriteCompact(id).WriteBytes(count, text);
}

// ---- Tabs ----

qzTabSnip::qzTabSnip() : qzTextSnip(1)
{
    // The width flag makes line wrapping invalidate the tab before measuring, because the same tab
    // is wider or narrower depending on where it starts.
    flags = (flags | qzSNIP_WIDTH_DEPENDS_ON_X) & ~qzSNIP_CAN_MERGE;
    snipClass = qzGetTabSnipClass();
}

float qzTabWidth(float x, const float* stops, int n, float spacing, float multiplier)
{
    // Stops must be in ascending order, as the first one beyond x is taken. With stops 4 and 8 and
    // multiplier 10, x 50 gives 80 - 50 = 30. A tab starting exactly on a stop goes on to the
    // next.
    for (int i = 0; i < n; i++)
        if (stops[i] * multiplier > x)
            return stops[i] * multiplier - x;
    float last = n > 0 ? stops[n - 1] * multiplier : 0.0f;
    // A spacing narrower than one unit would divide by zero: one unit it is.
    int step = (int)(spacing * multiplier);
    if (step < 1)
        step = 1;
    float past = x - last;
    // Past the last stop, tabs repeat at the even spacing. With the last stop at 80 and a step of
    // 20, x 105 is 25 past, which is 5 into a step, so the width is 15. The clamp is needed
    // because converting a float too large for an int is undefined.
    int into = past > 0 ? (past < (float)INT_MAX ? (int)past : INT_MAX) : 0;
    return (float)(step - into % step);
}

void qzTabSnip::GetExtent(qzDC* dc, float x, float y, float* outWidth, float* outHeight, float* outDescent,
                          float* outSpace, float* leftSpace, float* rightSpace)
{
    Bool wasDirty = sizeDirty != 0;
    float oldWidth = width;
    qzTextSnip::GetExtent(dc, x, y, nullptr, outHeight, outDescent, outSpace, leftSpace, rightSpace);
    // The distance is worked out only after an invalidation, so the stored width belongs to the x
    // of that measurement. Whoever moves a tab along its line must call InvalidateSize first.
    if (wasDirty) {
        const float* stops = nullptr;
        int n = 0;
        float spacing = 20.0f, multiplier = 1.0f;
        qzMediaBuffer* buffer = host ? host->GetBuffer() : nullptr;
        if (buffer && buffer->GetKind() == qzMEDIA_TEXT_BUFFER) {
            Bool inUnits = TRUE;
            stops = buffer->GetTabStops(&n, &spacing, &inUnits);
            if (!stops)
                n = 0;
            if (!inUnits)
                multiplier = width;  // one space, just measured
        }
        width = qzTabWidth(x, stops, n, spacing, multiplier);
    } else {
        width = oldWidth;
    }
    qzGive(outWidth, width);
}

float qzTabSnip::GetPrefixWidth(qzDC*, float, float, int n) { return n == 0 ? 0.0f : width; }

void qzTabSnip::Draw(qzDC*, float, float, float, float, float, float, float, float, Bool) {}

qzSnip* qzTabSnip::Copy()
{
    qzTabSnip* copy = new qzTabSnip;
    copy->AssignNewId();
    CopyCharactersTo(copy);
    return copy;
}

// ---- Images ----

static Bool qzSameLetters(const std::string& a, const char* b)
{
    // Only the first string is raised to upper case, so the second must be given in capitals.
    if (a.size() != strlen(b))
        return FALSE;
    for (size_t i = 0; i < a.size(); i++)
        if (toupper((unsigned char)a[i]) != b[i])
            return FALSE;
    return TRUE;
}

Bool qzIsDeviceFileName(const char* name)
{
    if (!name || !*name)
        return FALSE;
    // The device namespaces: \\.\ and \\?\ (either slash).
    auto slash = [](char c) { return c == '\\' || c == '/'; };
    if (strlen(name) >= 4 && slash(name[0]) && slash(name[1]) && (name[2] == '.' || name[2] == '?') &&
        slash(name[3]))
        return TRUE;
    // The reserved names, in any folder and with any extension ("nul.bmp", "c:con", "PRN:").
    const char* part = name;
    if (isalpha((unsigned char)name[0]) && name[1] == ':')
        part = name + 2;
    for (const char* p = part; *p; p++)
        if (slash(*p))
            part = p + 1;
    // What follows the first dot or colon is cut off, then trailing spaces: "c:\tmp\nul .bmp"
    // comes down to "nul" and matches.
    std::string base(part, strcspn(part, ".:"));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static const char* const reserved[] = {"CON", "NUL", "AUX", "PRN"};
    for (const char* r : reserved)
        if (qzSameLetters(base, r))
            return TRUE;
    // The length test limits this to a single digit from 1 to 9, so "COM1" matches but "COM0" and
    // "COM10" do not.
    if (base.size() == 4 && (qzSameLetters(base.substr(0, 3), "COM") || qzSameLetters(base.substr(0, 3), "LPT")) &&
        base[3] >= '1' && base[3] <= '9')
        return TRUE;
    return FALSE;
}

Bool qzIsNetworkFileName(const char* name)
{
    return name && (name[0] == '\\' || name[0] == '/') && (name[1] == '\\' || name[1] == '/');
}

qzImageSnip::qzImageSnip(const char* name, long imageType, Bool isRelative)
    : fromFile(1), fileName(nullptr), readFrom(nullptr), type(imageType), bitmap(nullptr), memoryDC(new qzMemoryDC),
      relative(0), width(0), height(0), requestedWidth(-1.0f), requestedHeight(-1.0f), dx(0), dy(0), sizeDirty(1)
{
    snipClass = qzGetImageSnipClass();
    if (name)
        LoadFile(name, imageType, isRelative);
}

qzImageSnip::~qzImageSnip()
{
    ForgetBitmap();
    delete memoryDC;
    delete[] fileName;
    delete[] readFrom;
}

// The bitmap is selected into the memory context only while it is drawn: a bitmap shared with a
// copy cannot be selected into two contexts at once.
void qzImageSnip::ForgetBitmap()
{
    // Only a bitmap the snip loaded itself is deleted; one passed to SetBitmap belongs to whoever
    // gave it. fromFile must still describe the old bitmap when this is called, so callers change
    // it afterwards.
    if (bitmap && fromFile)
        delete bitmap;
    bitmap = nullptr;
}

Bool qzImageSnip::BitmapLoaded() const { return bitmap && bitmap->Ok(); }

// The name the image is read from: a relative one in the folder of the host's buffer's file.
static std::string qzImageFullName(qzSnipHost* host, const char* given, int relative, std::string* folderOut)
{
    qzMediaBuffer* buffer = host ? host->GetBuffer() : nullptr;
    const char* bufferFile = buffer ? buffer->GetFilename() : nullptr;
    const char* folder = relative && bufferFile ? qzPathOnly(bufferFile) : nullptr;
    if (folderOut)
        *folderOut = folder ? folder : "";
    // A buffer file in c:\docs and the name pic.bmp give c:\docs\pic.bmp. Without a folder the
    // name is used as it stands.
    return folder ? std::string(folder) + "\\" + given : std::string(given);
}

void qzImageSnip::LoadFile(const char* name, long imageType, Bool isRelative)
{
    // The name may be the stored one (a reload): copied before the stored one goes.
    char* given = name && *name ? qzCopyString(name) : nullptr;
    delete[] fileName;
    fileName = nullptr;
    // A leading slash or a colon in second place overrides the caller's wish for a relative name:
    // "pics\a.bmp" can be relative, "c:a.bmp" cannot.
    relative = isRelative && given && !(given[0] == '/' || given[0] == '\\' || (given[0] && given[1] == ':'));
    if (relative)
        flags |= qzSNIP_USES_BUFFER_PATH;
    else
        flags &= ~qzSNIP_USES_BUFFER_PATH;
    delete[] readFrom;
    readFrom = nullptr;
    if (given) {
        // A relative name needs the host's folder. Without a host it is only stored, and SetHost
        // loads it once the snip has one.
        if (!relative || host) {
            std::string folder;
            std::string full = qzImageFullName(host, given, relative, &folder);
            readFrom = qzCopyString(full.c_str());
            // A device or another machine's file named by a document is kept, so that it saves
            // back, but never opened: opening the document must not read a device or contact
            // the host a name gives. Only the document's own folder may lie on another machine.
            bool network = qzIsNetworkFileName(given) || (qzIsNetworkFileName(full.c_str()) &&
                                                          !(!folder.empty() && qzIsNetworkFileName(folder.c_str())));
            if (network || qzIsDeviceFileName(full.c_str())) {
                // The placeholder shows.
                if (fromFile)
                    ForgetBitmap();
                bitmap = nullptr;
            } else if (fromFile && bitmap) {
                // The snip's own bitmap object is loaded again in place. A bitmap that came
                // through SetBitmap is never loaded into, as it belongs to someone else.
                bitmap->LoadFile(full.c_str(), imageType);
            } else {
                if (fromFile)
                    ForgetBitmap();
                bitmap = new qzBitmap(full.c_str(), imageType);
            }
        }
        fileName = given;
        type = imageType;
        fromFile = 1;
    }
    sizeDirty = 1;
    if (host)
        host->SnipResized(this, TRUE);
}

void qzImageSnip::SetHost(qzSnipHost* newHost)
{
    // The base method may refuse the new host, so the test below looks at the host the snip really
    // has.
    if (newHost != host)
        qzSnip::SetHost(newHost);
    // Put back by an undo or moved within the same folder, the snip already shows what its file
    // gave: reading it again would only report a missing file once more, in the middle of the
    // change that brought the snip back.
    if (host && relative && fromFile && fileName &&
        !(readFrom && qzImageFullName(host, fileName, relative, nullptr) == readFrom))
        LoadFile(fileName, type, TRUE);
}

void qzImageSnip::GetExtent(qzDC*, float, float, float* outWidth, float* outHeight, float* outDescent,
                            float* outSpace, float* leftSpace, float* rightSpace)
{
    if (sizeDirty) {
        // The requested size first, else the loaded bitmap's; a snip without an image keeps the
        // size it was given too.
        Bool loaded = fileName && BitmapLoaded();
        // Each side falls back on its own, without keeping proportions: a requested width of 50 on
        // a 200 by 100 bitmap gives 50 by 100, and Draw crops the picture instead of scaling it.
        width = requestedWidth > 0 ? requestedWidth : (loaded ? (float)bitmap->GetWidth() : 0);
        height = requestedHeight > 0 ? requestedHeight : (loaded ? (float)bitmap->GetHeight() : 0);
        if (width == 0)
            width = 20;
        if (height == 0)
            height = 20;
        // Left dirty: the bitmap may change under the snip, so the size is taken every time.
    }
    qzGive(outWidth, width);
    qzGive(outHeight, height);
    qzGive(outDescent, 0);
    qzGive(outSpace, 0);
    qzGive(leftSpace, 0);
    qzGive(rightSpace, 0);
}

void qzImageSnip::Draw(qzDC* dc, float x, float y, float left, float top, float right, float bottom, float, float,
                       Bool)
{
    if (!dc)
        return;
    GetExtent(dc, x, y, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // A bitmap selected into some other context cannot be drawn from here, so the crossed box is
    // shown for it as for a missing image.
    Bool usable = BitmapLoaded() && (!bitmap->GetSelectedInto() || bitmap->GetSelectedInto() == memoryDC);
    if ((fromFile && !fileName) || !usable) {
        dc->DrawRectangle(x + 1, y + 1, width - 2, height - 2);
        dc->DrawLine(x + 1, y + 1, x + width - 1, y + height - 1);
        dc->DrawLine(x + 1, y + height - 2, x + width - 1, y);
        return;
    }
    if (requestedWidth > 0 && right > x + requestedWidth)
        right = x + requestedWidth;
    if (right > x + width)
        right = x + width;
    if (requestedHeight > 0 && bottom > y + requestedHeight)
        bottom = y + requestedHeight;
    if (bottom > y + height)
        bottom = y + height;
    x += dx;
    y += dy;
    if (x + width < left || y + height < top)
        return;
    // Only the part inside the given area is copied. For an image at x 100 and an area from 130 to
    // 250, copying starts 30 into the bitmap and is 120 wide; if the area starts at 50, it begins
    // at the bitmap's edge and at x 100.
    float sourceX = left - x, destX = left;
    if (sourceX < 0) {
        sourceX = 0;
        destX = x;
    }
    float sourceY = top - y, destY = top;
    if (sourceY < 0) {
        sourceY = 0;
        destY = y;
    }
    if (right - destX <= 0 || bottom - destY <= 0)
        return;
    memoryDC->SelectObject(bitmap);
    dc->Blit(destX, destY, right - destX, bottom - destY, memoryDC, sourceX, sourceY, qzCOPY);
    memoryDC->SelectObject(nullptr);
}

qzSnip* qzImageSnip::Copy()
{
    qzImageSnip* copy = new qzImageSnip;
    CopyTo(copy);
    return copy;
}

void qzImageSnip::CopyTo(qzImageSnip* other)
{
    CopyBaseTo(other);
    // A file image is loaded afresh by the copy, or once the copy has a host if the name is
    // relative. A given bitmap is shared by pointer and deleted by neither snip.
    if (fromFile)
        other->LoadFile(fileName, type, relative);
    else
        other->SetBitmap(bitmap);
}

void qzImageSnip::Write(qzMediaWriter& writer)
{
    // Code that reads an image back must take the fields in this order. A bitmap set by the
    // program is saved as an empty name, so its pixels are not kept.
    writer.WriteString(fromFile && fileName ? fileName : "")
        .WriteCompact(type)
        .WriteFloat(requestedWidth)
        .WriteFloat(requestedHeight)
        .WriteFloat(dx)
        .WriteFloat(dy)
        .WriteCompact(relative);
}

int qzImageSnip::Resize(float w, float h)
{
    // For a file image a size of zero or less means going back to the bitmap's own size; a given
    // bitmap gets 20 instead.
    if (!fromFile) {
        if (w <= 0)
            w = 20;
        if (h <= 0)
            h = 20;
    }
    requestedWidth = w;
    requestedHeight = h;
    sizeDirty = 1;
    if (host)
        host->SnipResized(this, TRUE);
    return 1;
}

int qzImageSnip::CountScrollSteps()
{
    // Steps lie 20 units apart, so a tall image can be scrolled through in parts: a height of 70
    // gives 3 steps, starting at 0, 20 and 40. The height is the one from the last GetExtent.
    int steps = (int)(height / 20);
    return steps < 1 ? 1 : steps;
}

int qzImageSnip::ScrollStepAtY(float y) { return (int)(y / 20); }

float qzImageSnip::ScrollStepY(int step) { return step * 20.0f; }

const char* qzImageSnip::GetFilename(Bool* isRelative) const
{
    if (isRelative)
        *isRelative = fromFile && fileName && relative;
    // The pointer is to the snip's own string and dies with the next LoadFile or with the snip.
    return fromFile ? fileName : nullptr;
}

long qzImageSnip::GetFiletype() const { return fromFile ? type : 0; }

void qzImageSnip::SetBitmap(qzBitmap* shown)
{
    // Must come before fromFile is cleared, or a bitmap loaded from a file would be taken for a
    // borrowed one and never deleted. The caller keeps ownership of the new bitmap and has to keep
    // it alive while it is shown.
    ForgetBitmap();
    bitmap = shown;
    fromFile = 0;
    sizeDirty = 1;
    if (host)
        host->SnipResized(this, TRUE);
}

void qzImageSnip::SetOffset(float x, float y)
{
    dx = x;
    dy = y;
    sizeDirty = 1;
    // The picture only shifts within its box, so the host is asked to repaint the box and not to
    // lay out again.
    if (host)
        host->SnipNeedsRedraw(this, 0, 0, width, height);
}

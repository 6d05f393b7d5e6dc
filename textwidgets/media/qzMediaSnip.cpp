/*
 * Carries requests both ways between a nested buffer and the buffer around it. Going down, the
 * snip's drawing, measuring, mouse and key calls open a context on its qzSnipBufferHost and then
 * call the nested buffer, which can ask that host where it is being shown. Going up, scrolling,
 * redraw, caret and resize requests pass through the same object to the snip's own host, and do
 * nothing while there is none. Positions gain the margins on the way out and lose them on the way
 * in. Write and qzMediaSnipClass::Read must agree on the order of fields, since the stream marks
 * neither the fields nor the end of the body.
 */
#include "textwidgets/media/qzMediaSnip.h"

#include "graphics/qzBrush.h"
#include "graphics/qzDC.h"
#include "graphics/qzGDIObject.h"
#include "textwidgets/media/qzMediaFile.h"
#include "textwidgets/media/qzMediaGraphicBuffer.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaTextBuffer.h"
#include "textwidgets/media/qzSnipClass.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzSnipBufferHost, qzBufferHost)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzMediaSnip, qzSnip)

static void qzGive(float* out, float value)
{
    // Callers pass null for results they do not want.
    if (out)
        *out = value;
}

// ---- The host of the embedded buffer ----

qzSnipBufferHost::qzSnipBufferHost(qzMediaSnip* snip)
    : inContext(0), xOffset(0), yOffset(0), contextDC(nullptr), snip(snip)
{
    standalone = 0;
}

// The old values go into the caller's record before they are overwritten, so contexts can nest
// without a stack here. They must be popped in the reverse order, or an outer context is restored
// too early.
void qzSnipBufferHost::PushContext(Context* saved, qzDC* dc, float x, float y)
{
    saved->inContext = inContext;
    saved->x = xOffset;
    saved->y = yOffset;
    saved->dc = contextDC;
    inContext = 1;
    xOffset = x;
    yOffset = y;
    contextDC = dc;
}

void qzSnipBufferHost::PopContext(const Context& saved)
{
    inContext = saved.inContext;
    xOffset = saved.x;
    yOffset = saved.y;
    contextDC = saved.dc;
}

// The offsets go out negated, as the place of the drawing context's corner in buffer coordinates.
// With the content's corner at 30 on the context, x is -30, and context point 30 maps to 30 - 30 =
// 0 in the buffer.
qzDC* qzSnipBufferHost::GetBufferDC(float* x, float* y)
{
    if (inContext) {
        qzGive(x, -xOffset);
        qzGive(y, -yOffset);
        return contextDC;
    }
    qzGive(x, 0);
    qzGive(y, 0);
    qzSnipHost* host = snip->GetHost();
    return host ? host->GetDrawingContext() : nullptr;
}

// The offsets say where the content's corner lies on the drawing context, whose own corner is the
// corner of the view; so the view starts at minus the offsets in the buffer. What lies left of or
// above the content, or beyond the limits, is not the buffer's to show.
void qzSnipBufferHost::GetVisibleArea(float* x, float* y, float* width, float* height, Bool)
{
    // Without a host the view stays 0 by 0, so the area comes out empty.
    float viewWidth = 0, viewHeight = 0;
    if (qzSnipHost* host = snip->GetHost())
        host->GetVisibleSize(&viewWidth, &viewHeight);
    // With an offset of -20, a view of 100 and a limit of 90, the span 20 to 120 is cut at 90:
    // from 20, length 70. With an offset of 30 and no limit, the span -30 to 70 becomes 0 to 70. A
    // view wholly off the content gives length 0, not a negative one.
    auto clip = [](float start, float size, float limit, float* from, float* length) {
        float end = start + size;
        if (start < 0)
            start = 0;
        if (limit > 0 && end > limit)
            end = limit;
        *from = start;
        *length = end > start ? end - start : 0;
    };
    float left, top, w, h;
    clip(-xOffset, viewWidth, snip->GetMaxWidth(), &left, &w);
    clip(-yOffset, viewHeight, snip->GetMaxHeight(), &top, &h);
    qzGive(x, left);
    qzGive(y, top);
    qzGive(width, w);
    qzGive(height, h);
}

int qzSnipBufferHost::ScrollIntoView(float x, float y, float width, float height, Bool refresh, int bias)
{
    qzSnipHost* host = snip->GetHost();
    if (!host)
        return 0;
    // The buffer counts from the content's corner, the host from the snip's: with margins of 5,
    // content point (0, 0) is snip point (5, 5).
    int left = 0, top = 0;
    snip->GetMargins(&left, &top, nullptr, nullptr);
    return host->ScrollSnipIntoView(snip, x + (float)left, y + (float)top, width, height, refresh, bias);
}

void qzSnipBufferHost::TakeFocus()
{
    if (qzSnipHost* host = snip->GetHost())
        host->GiveCaretToSnip(snip);
}

// The new size is not passed along: GetExtent works it out from the buffer when it is asked.
void qzSnipBufferHost::ContentResized(Bool redrawNow)
{
    if (qzSnipHost* host = snip->GetHost())
        host->SnipResized(snip, redrawNow);
}

// Only the position is shifted by the margins; the width and height go up as the buffer gave them,
// not cut to the snip's limits.
void qzSnipBufferHost::InvalidateArea(float x, float y, float width, float height)
{
    qzSnipHost* host = snip->GetHost();
    if (!host)
        return;
    int left = 0, top = 0;
    snip->GetMargins(&left, &top, nullptr, nullptr);
    host->SnipNeedsRedraw(snip, x + (float)left, y + (float)top, width, height);
}

void qzSnipBufferHost::SetPointer(qzCursor* cursor)
{
    if (qzSnipHost* host = snip->GetHost())
        host->SetPointer(cursor);
}

// ---- The snip ----

namespace {

// A context for the span of one call that the snip hands down.
class InContext
{
public:
    // The destructor puts the former context back however the call ends. Copying is barred because
    // a second destructor would restore the same record again.
    InContext(qzSnipBufferHost* host, qzDC* dc, float x, float y) : host(host) { host->PushContext(&saved, dc, x, y); }
    ~InContext() { host->PopContext(saved); }
    InContext(const InContext&) = delete;
    InContext& operator=(const InContext&) = delete;

private:
    qzSnipBufferHost* host;
    qzSnipBufferHost::Context saved;
};

// A missing, empty or temporary name counts as no file. A name borrowed from the outer buffer is
// temporary, so it never passes for the buffer's own.
Bool HasOwnFile(qzMediaBuffer* buffer)
{
    Bool temporary = FALSE;
    const char* name = buffer->GetFilename(&temporary);
    return name && *name && !temporary;
}

}  // namespace

// The snip starts without a host, so the buffer is not given mediaHost here; SetHost does that.
// The border is stored as exactly 0 or 1, which the comparison in SetBorderShown relies on.
qzMediaSnip::qzMediaSnip(qzMediaBuffer* useBuffer, Bool showBorder, int lm, int tm, int rm, int bm, int li, int ti,
                         int ri, int bi, float minW, float maxW, float minH, float maxH)
    : buffer(useBuffer ? useBuffer : new qzMediaTextBuffer(1.0f)), mediaHost(nullptr), border(showBorder ? 1 : 0),
      leftMargin(lm), topMargin(tm), rightMargin(rm), bottomMargin(bm), leftInset(li), topInset(ti),
      rightInset(ri), bottomInset(bi), minWidth(minW), maxWidth(maxW), minHeight(minH), maxHeight(maxH)
{
    flags |= qzSNIP_HANDLES_EVENTS;
    snipClass = qzGetMediaSnipClass();
    mediaHost = new qzSnipBufferHost(this);
    // Marks the buffer as one that borrows the outer name; SetHost acts on this flag and clears it
    // once the buffer has a file of its own.
    if (!HasOwnFile(buffer))
        flags |= qzSNIP_USES_BUFFER_PATH;
    buffer->SetFocused(FALSE);
}

qzMediaSnip::~qzMediaSnip()
{
    // The buffer may still speak to its host while it goes.
    buffer->SetHost(nullptr);
    delete buffer;
    delete mediaHost;
}

void qzMediaSnip::SetHost(qzSnipHost* newHost)
{
    if (newHost != host) {
        qzSnip::SetHost(newHost);
        // The base keeps an owned snip's host: the buffer follows what the snip has.
        if (host == newHost)
            buffer->SetHost(host ? mediaHost : nullptr);
    }
    // This part also runs when the host is unchanged, so calling SetHost again with the same host
    // passes on a new outer name.
    if (host && (flags & qzSNIP_USES_BUFFER_PATH)) {
        if (HasOwnFile(buffer)) {
            flags &= ~qzSNIP_USES_BUFFER_PATH;
        } else if (qzMediaBuffer* outer = host->GetBuffer()) {
            Bool temporary = FALSE;
            // Set as temporary, the name leaves HasOwnFile false, and a later call can replace it.
            buffer->SetFilePath(outer->GetFilename(&temporary), TRUE);
        }
    }
}

// The event goes down unaltered. The context is what tells the buffer, through GetBufferDC, where
// its content lies on the event's drawing context.
void qzMediaSnip::OnMouse(qzDC* dc, float x, float y, float, float, qzMouseEvent* event)
{
    InContext context(mediaHost, dc, x + (float)leftMargin, y + (float)topMargin);
    buffer->OnMouse(event);
}

void qzMediaSnip::OnKey(qzDC* dc, float x, float y, float, float, qzKeyEvent* event)
{
    InContext context(mediaHost, dc, x + (float)leftMargin, y + (float)topMargin);
    buffer->OnKey(event);
}

void qzMediaSnip::SetFocused(Bool flag) { buffer->SetFocused(flag); }

void qzMediaSnip::DoEditCommand(int operation, Bool recursive, long time)
{
    buffer->DoEditCommand(operation, recursive, time);
}

void qzMediaSnip::DoFontCommand(int command, Bool recursive) { buffer->DoFontCommand(command, recursive); }

Bool qzMediaSnip::Matches(qzSnip*) { return FALSE; }

void qzMediaSnip::InvalidateSize() { buffer->InvalidateSizes(); }

// The minimum is tested first and so wins over a smaller maximum: content 80 wide with a minimum
// of 100 and a maximum of 50 comes out 100 wide. The default limits of -1 change nothing.
void qzMediaSnip::GetContentSize(float* width, float* height)
{
    float w = 0, h = 0;
    buffer->GetTotalSize(&w, &h);
    if (minWidth > w)
        w = minWidth;
    else if (maxWidth > 0 && maxWidth < w)
        w = maxWidth;
    if (minHeight > h)
        h = minHeight;
    else if (maxHeight > 0 && maxHeight < h)
        h = maxHeight;
    qzGive(width, w);
    qzGive(height, h);
}

void qzMediaSnip::GetExtent(qzDC* dc, float x, float y, float* width, float* height, float* descent, float* space,
                            float* leftSpace, float* rightSpace)
{
    // The context is opened before measuring, so a buffer that asks for a drawing context
    // meanwhile gets this one. Content of 200 by 50 with margins of 5 then reports 210 by 60.
    InContext context(mediaHost, dc, x + (float)leftMargin, y + (float)topMargin);
    float w = 0, h = 0;
    GetContentSize(&w, &h);
    qzGive(width, w + (float)(leftMargin + rightMargin));
    qzGive(height, h + (float)(topMargin + bottomMargin));
    if (descent)
        *descent = buffer->GetLastDescent() + (float)bottomMargin;
    if (space)
        *space = buffer->GetLastTopSpace() + (float)topMargin;
    qzGive(leftSpace, (float)leftMargin);
    qzGive(rightSpace, (float)rightMargin);
}

void qzMediaSnip::Draw(qzDC* dc, float x, float y, float left, float top, float right, float bottom, float, float,
                       Bool showCaret)
{
    InContext context(mediaHost, dc, x + (float)leftMargin, y + (float)topMargin);
    float w = 0, h = 0;
    GetContentSize(&w, &h);
    // The frame runs between the insets, less 1. Content 100 wide with side margins of 5 and
    // insets of 1 gives a rectangle from x + 1, 110 - 2 - 1 = 107 wide.
    if (border && dc) {
        qzBrush* old = dc->GetBrush();
        // The transparent brush leaves the inside unfilled. The old brush is put back afterwards
        // because the drawing context belongs to the caller.
        if (GlobalBrushList)
            dc->SetBrush(GlobalBrushList->FindOrCreateBrush("WHITE", qzTRANSPARENT));
        dc->DrawRectangle(x + (float)leftInset, y + (float)topInset,
                          (float)(leftMargin + rightMargin) + w - (float)(leftInset + rightInset) - 1,
                          (float)(topMargin + bottomMargin) + h - (float)(topInset + bottomInset) - 1);
        dc->SetBrush(old);
    }
    // The area to redraw is cut to the content and then moved into buffer coordinates. With x at
    // 10, a left margin of 5 and content 100 wide, an area from 0 to 60 becomes 15 to 60, passed
    // on as start 0, width 45.
    float contentX = x + (float)leftMargin, contentY = y + (float)topMargin;
    left = std::max(left, contentX);
    top = std::max(top, contentY);
    right = std::min(right, contentX + w);
    bottom = std::min(bottom, contentY + h);
    buffer->PaintArea(left - contentX, top - contentY, right - left, bottom - top, showCaret);
}

// The offset and count are ignored: a box gives its whole text or a single ".". That "." is a new
// array which nothing here keeps, so it is the caller's to free.
char* qzMediaSnip::GetText(int, int, Bool flattened)
{
    if (flattened) {
        char* text = buffer->GetPlainText();
        if (text)
            return text;
    }
    char* dot = new char[2];
    strcpy(dot, ".");
    return dot;
}

// The copy has no host yet and gets a qzSnipBufferHost of its own; the constructor decides afresh
// whether the duplicate borrows a file name.
qzSnip* qzMediaSnip::Copy()
{
    return new qzMediaSnip(buffer->Duplicate(), border, leftMargin, topMargin, rightMargin, bottomMargin, leftInset,
                           topInset, rightInset, bottomInset, minWidth, maxWidth, minHeight, maxHeight);
}

// The kind comes first because Read must choose the buffer's class before it can read the body. A
// change of order or number of fields here needs the same change in Read.
void qzMediaSnip::Write(qzMediaWriter& writer)
{
    writer.WriteCompact(buffer->GetKind()).WriteCompact((int)border);
    writer.WriteCompact((int)leftMargin).WriteCompact((int)topMargin).WriteCompact((int)rightMargin);
    writer.WriteCompact((int)bottomMargin);
    writer.WriteCompact((int)leftInset).WriteCompact((int)topInset).WriteCompact((int)rightInset);
    writer.WriteCompact((int)bottomInset);
    writer.WriteFloat(minWidth).WriteFloat(maxWidth).WriteFloat(minHeight).WriteFloat(maxHeight);
    buffer->WriteContent(writer);
}

// Equal limits above 0 pin the content in GetContentSize: a width of 210 with side margins of 5
// makes both width limits 200. The buffer's wrap width follows, so text is laid out anew for the
// box.
int qzMediaSnip::Resize(float width, float height)
{
    float w = std::max(0.0f, width - (float)(leftMargin + rightMargin));
    float h = std::max(0.0f, height - (float)(topMargin + bottomMargin));
    minWidth = maxWidth = w;
    minHeight = maxHeight = h;
    buffer->SetWrapWidth(w);
    buffer->SetMinimumWidth(w);
    if (host)
        host->SnipResized(this, TRUE);
    return 1;
}

// Without a host the box counts as a single step at 0.
int qzMediaSnip::CountScrollSteps() { return host ? buffer->CountScrollSteps() : 1; }

// The top margin comes off here and is added back in ScrollStepY: with a margin of 5, a step at 20
// in the buffer lies at 25 in the snip.
int qzMediaSnip::ScrollStepAtY(float y) { return host ? buffer->ScrollStepAtY(y - (float)topMargin) : 0; }

float qzMediaSnip::ScrollStepY(int step) { return host ? buffer->ScrollStepY(step) + (float)topMargin : 0.0f; }

// Call this after the fields are set, since the host may ask for the extent while it handles the
// call.
void qzMediaSnip::Resized()
{
    if (host)
        host->SnipResized(this, TRUE);
}

void qzMediaSnip::SetMargins(int left, int top, int right, int bottom)
{
    leftMargin = left;
    topMargin = top;
    rightMargin = right;
    bottomMargin = bottom;
    Resized();
}

void qzMediaSnip::GetMargins(int* left, int* top, int* right, int* bottom) const
{
    if (left)
        *left = leftMargin;
    if (top)
        *top = topMargin;
    if (right)
        *right = rightMargin;
    if (bottom)
        *bottom = bottomMargin;
}

// Insets move only the border and leave the extent alone, so a redraw is enough where SetMargins
// has to report a new size. The whole box is redrawn because the old and new borders may lie
// anywhere within it.
void qzMediaSnip::SetInsets(int left, int top, int right, int bottom)
{
    leftInset = left;
    topInset = top;
    rightInset = right;
    bottomInset = bottom;
    if (host && host->GetDrawingContext()) {
        float w = 0, h = 0;
        GetContentSize(&w, &h);
        host->SnipNeedsRedraw(this, 0, 0, w + (float)(leftMargin + rightMargin), h + (float)(topMargin + bottomMargin));
    }
}

void qzMediaSnip::GetInsets(int* left, int* top, int* right, int* bottom) const
{
    if (left)
        *left = leftInset;
    if (top)
        *top = topInset;
    if (right)
        *right = rightInset;
    if (bottom)
        *bottom = bottomInset;
}

void qzMediaSnip::SetBorderShown(Bool flag)
{
    // Brought to 0 or 1 first, so that a flag of 5 equals a stored 1 and causes no redraw.
    flag = flag ? 1 : 0;
    if (flag == border)
        return;
    border = flag;
    if (host && host->GetDrawingContext()) {
        float w = 0, h = 0;
        GetContentSize(&w, &h);
        host->SnipNeedsRedraw(this, (float)leftInset, (float)topInset,
                              (float)(leftMargin + rightMargin) + w - (float)(leftInset + rightInset),
                              (float)(topMargin + bottomMargin) + h - (float)(topInset + bottomInset));
    }
}

// The four limit setters change only the box. Unlike Resize, they leave the buffer's wrap width as
// it was.
void qzMediaSnip::SetMaxWidth(float width)
{
    maxWidth = width;
    Resized();
}

void qzMediaSnip::SetMinWidth(float width)
{
    minWidth = width;
    Resized();
}

void qzMediaSnip::SetMaxHeight(float height)
{
    maxHeight = height;
    Resized();
}

void qzMediaSnip::SetMinHeight(float height)
{
    minHeight = height;
    Resized();
}

// ---- Boxes of a kind, and reading them ----

qzMediaBuffer* qzNewBoxBuffer(int kind)
{
    if (kind == qzMEDIA_TEXT_BUFFER)
        return new qzMediaTextBuffer(1.0f);
    return new qzMediaGraphicBuffer;
}

// The edit menu's boxes: a border, margins of 5, the border 1 in from the left and right.
static qzSnip* qzMakeMenuBox(int kind, qzMediaBuffer** inner)
{
    qzMediaBuffer* buffer = qzNewBoxBuffer(kind);
    *inner = buffer;
    // The snip owns the buffer, so the pointer in *inner must not be deleted by the caller and
    // dies with the snip.
    return new qzMediaSnip(buffer, TRUE, 5, 5, 5, 5, 1, 0, 1, 0, -1.0f, -1.0f, -1.0f, -1.0f);
}

void qzInstallMediaBoxes() { qzMediaBoxSnipHook = qzMakeMenuBox; }

// A box's body has no length, so the reader cannot skip it: each level of nesting is a level of
// the reader's calls, and a stream that nests too deeply is refused before it exhausts the stack.
static int qzBoxReadDepth = 0;

qzSnip* qzMediaSnipClass::Read(qzMediaReader& reader)
{
    // The outermost box is read at depth 0, so with a maximum of 64 the 64th level is read at
    // depth 63 and the 65th is refused.
    if (qzBoxReadDepth >= qzMEDIA_SNIP_MAX_DEPTH) {
        reader.Fail("Boxes are nested too deeply.");
        return nullptr;
    }
    int kind = 0, border = 0, lm = 0, tm = 0, rm = 0, bm = 0, li = 0, ti = 0, ri = 0, bi = 0;
    float minW = 0, maxW = 0, minH = 0, maxH = 0;
    reader.ReadCompact(kind).ReadCompact(border);
    reader.ReadCompact(lm).ReadCompact(tm).ReadCompact(rm).ReadCompact(bm);
    reader.ReadCompact(li).ReadCompact(ti).ReadCompact(ri).ReadCompact(bi);
    reader.ReadFloat(minW).ReadFloat(maxW).ReadFloat(minH).ReadFloat(maxH);
    // Checked before anything is built, so a stream cut within these fields leaves nothing to
    // free.
    if (!reader.IsOk())
        return nullptr;
    qzMediaBuffer* buffer = qzNewBoxBuffer(kind);
    // From here the snip owns the buffer, and deleting the snip frees both. The name set below is
    // temporary, so SetHost can still replace it with that of the buffer the box ends up in.
    qzMediaSnip* snip = new qzMediaSnip(buffer, border != 0, lm, tm, rm, bm, li, ti, ri, bi, minW, maxW, minH, maxH);
    // The box has no host while it is read: its buffer takes the name of the one it is read into
    // now, as it would once the box is put in.
    if (qzMediaBuffer* outer = qzBufferBeingRead()) {
        Bool temporary = FALSE;
        if (const char* name = outer->GetFilename(&temporary))
            buffer->SetFilePath(name, TRUE);
    }
    // ReadContent comes back into this method for each box inside the body. The count goes down
    // before the result is tested, so a failed read leaves it level for the next one.
    qzBoxReadDepth++;
    int ok = buffer->ReadContent(reader);
    qzBoxReadDepth--;
    // The body has no length: a body that stopped part way leaves the stream out of step, and
    // nothing after it can be read.
    if (!ok || !reader.IsOk()) {
        delete snip;
        return nullptr;
    }
    return snip;
}

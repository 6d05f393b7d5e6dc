// The pasteboard's answers to the user and its drawing: events routed to the caret snip or the
// keymap, the selection and drag machine with its handles and rubber band, redraw requests
// gathered into one rectangle per batch, and painting through an offscreen bitmap.
#include "textwidgets/media/qzMediaGraphicBuffer.h"

#include "foundation/qzEvent.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "textwidgets/media/qzKeymap.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "windows/qzKeyCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// ---- Shared drawing tools ----

namespace {

// The lists own them; every pasteboard finds the same ones.
qzBrush* SolidBrush() { return GlobalBrushList->FindOrCreateBrush("BLACK", qzSOLID); }
qzPen* TransparentPen() { return GlobalPenList->FindOrCreatePen("BLACK", 1, qzTRANSPARENT); }
qzBrush* TransparentBrush() { return GlobalBrushList->FindOrCreateBrush("BLACK", qzTRANSPARENT); }
qzPen* DottedPen() { return GlobalPenList->FindOrCreatePen("BLACK", 1, qzDOT); }

// A press of any button; the second press of a double click comes as a double click.
Bool Pressed(qzMouseEvent* event) { return event->ButtonDown() || event->ButtonDClick(); }

// Whether v is on the handle centred on a.
Bool Near(float v, float a) { return a - 2 <= v && v <= a + 3; }

// The size of a handle.
const float qzHANDLE_SIZE = 5;

}  // namespace

// An event's view position plus this origin is its place in the buffer: with an origin of 100, an
// event at 20 lies at 120, and a snip at 110 appears at 10 in the view. Without a host the origin
// stays (0, 0) and the context is null.
qzDC* qzMediaGraphicBuffer::ViewOrigin(float* x, float* y)
{
    *x = *y = 0;
    return host ? host->GetBufferDC(x, y) : nullptr;
}

// ---- Hit test ----

Bool qzMediaGraphicBuffer::HandleAt(qzSnipPlacement* location, float x, float y, float* xFactor, float* yFactor)
{
    // The horizontal test runs first and its order decides overlaps: on a box so narrow that
    // handles coincide, left wins over centre and centre over right.
    float fx, fy;
    if (Near(x, location->x))
        fx = -1;
    else if (Near(x, location->centreX))
        fx = 0;
    else if (Near(x, location->right))
        fx = 1;
    else
        return FALSE;
    // The middle height counts only on the left and right edges, because the centre of the box has
    // no handle; with fx at 0 only the top and bottom remain. So (0, 0) is never answered, and a
    // hit moves at least one edge.
    if (Near(y, location->y))
        fy = -1;
    else if (fx != 0 && Near(y, location->centreY))
        fy = 0;
    else if (Near(y, location->bottom))
        fy = 1;
    else
        return FALSE;
    // The factors are written only on a hit, so a miss leaves the caller's values alone. Either
    // pointer may be null, as in the hit test, which only needs the answer.
    if (xFactor)
        *xFactor = fx;
    if (yFactor)
        *yFactor = fy;
    return TRUE;
}

qzSnip* qzMediaGraphicBuffer::FindSnipAt(float x, float y)
{
    for (qzSnip* s = firstSnip; s; s = s->next) {
        qzSnipPlacement* location = FindLocation(s);
        // Relies on every snip in the chain having a placement, since the result is used without a
        // null test.
        if (location->x <= x && x <= location->right && location->y <= y && y <= location->bottom)
            return s;
        // Handles stick out of the box by up to 3 units, so a selected snip can be hit just
        // outside its edges. A snip higher in the stack still wins, even over a handle of one
        // below it.
        if (location->selected && HandleAt(location, x, y, nullptr, nullptr))
            return s;
    }
    return nullptr;
}

// ---- Events ----

void qzMediaGraphicBuffer::OnMouse(qzMouseEvent* event)
{
    if (!event)
        return;
    Bool pressed = Pressed(event);
    if (pressed || caretSnip) {
        float ox, oy;
        qzDC* dc = ViewOrigin(&ox, &oy);
        float x = event->x + ox, y = event->y + oy;
        // Only a press is hit tested. Motion and releases go to the caret snip wherever the
        // pointer is, so a drag begun inside it can leave its box. A press that lands on another
        // snip or on empty ground falls through to the pasteboard's own handling.
        qzSnip* target = pressed ? FindSnipAt(x, y) : caretSnip;
        if (caretSnip && target == caretSnip) {
            qzSnipPlacement* location = FindLocation(caretSnip);
            caretSnip->OnMouse(dc, location->x - ox, location->y - oy, event->x, event->y, event);
            return;
        }
    }
    HandleMouse(event);
}

void qzMediaGraphicBuffer::OnKey(qzKeyEvent* event)
{
    if (!event)
        return;
    if (caretSnip) {
        float ox, oy;
        qzDC* dc = ViewOrigin(&ox, &oy);
        qzSnipPlacement* location = FindLocation(caretSnip);
        // The snip is told where its top left corner lies in the view, not in the buffer, to match
        // the event's own coordinates.
        caretSnip->OnKey(dc, location->x - ox, location->y - oy, event->x, event->y, event);
        return;
    }
    HandleKey(event);
}

void qzMediaGraphicBuffer::HandleMouseDefault(qzMouseEvent* event)
{
    if (!event)
        return;
    float ox, oy;
    ViewOrigin(&ox, &oy);
    float x = event->x + ox, y = event->y + oy;

    if (Pressed(event)) {
        qzSnip* s = FindSnipAt(x, y);
        resizingSnip = nullptr;
        // A release this pasteboard never saw ends nothing now.
        dragging = rubberBand = moving = FALSE;
        // With dragging disabled a press only moves the caret: to the snip hit, or away from any
        // snip when s is null. Nothing is selected, and the later motion and release are ignored.
        if (!dragEnabled) {
            GiveCaretToSnip(s);
            return;
        }
        if (s) {
            qzSnipPlacement* location = FindLocation(s);
            // The box as it was at the press. Resizing works from these values throughout the
            // drag, and the release returns to them before the change is recorded.
            pressX = location->x;
            pressY = location->y;
            pressWidth = location->width;
            pressHeight = location->height;
            float fx = 0, fy = 0;
            // Handles are tested only on a snip that was selected before this press, so the press
            // that selects a snip always starts a move. With Shift the earlier selection stays and
            // moves along.
            if (!location->selected) {
                if (!event->ShiftDown())
                    DeselectAll();
                AddToSelection(s);
                dragging = TRUE;
            } else if (HandleAt(location, x, y, &fx, &fy)) {
                resizingSnip = s;
                resizeXFactor = fx;
                resizeYFactor = fy;
                dragging = TRUE;
            } else if (s->flags & qzSNIP_HANDLES_EVENTS) {
                // The first press selects the snip and notes the time; a second one within the
                // multi-click time finds it selected and hands it the caret. The handle test comes
                // earlier, so a quick second press on a handle resizes instead.
                if (keymap && labs(event->timeStamp - lastClickTime) < keymap->GetMultiClickTime()) {
                    DeselectAll();
                    GiveCaretToSnip(s);
                }
            } else {
                dragging = TRUE;
            }
            lastClickTime = event->timeStamp;
        } else {
            if (!event->ShiftDown())
                DeselectAll();
            GiveCaretToSnip(nullptr);
            rubberBand = TRUE;
        }
        dragStartX = lastX = x;
        dragStartY = lastY = y;
    } else if (!dragEnabled) {
        return;
    } else if (event->Dragging()) {
        if (rubberBand) {
            // Drawing the old band again with XOR erases it before the new one is drawn. On the
            // first motion the last point equals the start, so the old band is empty and nothing
            // is drawn for it.
            DrawRubberBand(dragStartX, dragStartY, lastX - dragStartX, lastY - dragStartY);
            DrawRubberBand(dragStartX, dragStartY, x - dragStartX, y - dragStartY);
        } else {
            // While this is set, RecalcSize leaves the total size alone, so the host is not told
            // of a new content size at each step of the drag.
            moving = TRUE;
            if (resizingSnip)
                ResizeToPoint(x, y);
            // Tested anew rather than as an else: ResizeToPoint clears resizingSnip when the snip
            // refuses the size, and the drag then goes on as a move of the selection.
            if (!resizingSnip)
                MoveSelectedBy(x - lastX, y - lastY);
        }
        lastX = x;
        lastY = y;
    } else if (event->ButtonUp()) {
        if (dragging) {
            // What the drag did was done without records: it is done again once, with them.
            BeginBatch(TRUE);
            if (resizingSnip) {
                // Only a left or top handle shifts the snip's position, so only then is there a
                // place to restore.
                if (resizeXFactor < 0 || resizeYFactor < 0)
                    MoveSnipTo(resizingSnip, pressX, pressY);
                ResizeSnip(resizingSnip, pressWidth, pressHeight);
                dragging = FALSE;
                ResizeToPoint(lastX, lastY);
            } else {
                // Put back while dragging is still set, then repeated with it cleared. A drag from
                // 10 to 35 goes back by 25 and forward by 25, and undo sees a single move. The end
                // point is that of the last motion event; the release's own position is not used.
                MoveSelectedBy(dragStartX - lastX, dragStartY - lastY);
                dragging = FALSE;
                MoveSelectedBy(lastX - dragStartX, lastY - dragStartY);
            }
            EndBatch();
        } else if (rubberBand) {
            // The band is erased before the selection changes, while the pixels under it are still
            // those it was drawn over. A band pulled left or up gives negative sizes, which the
            // selection call accepts.
            rubberBand = FALSE;
            DrawRubberBand(dragStartX, dragStartY, lastX - dragStartX, lastY - dragStartY);
            AddToSelectionInRect(dragStartX, dragStartY, lastX - dragStartX, lastY - dragStartY);
        }
        resizingSnip = nullptr;
        moving = FALSE;
        // Must follow the clearing of moving: this call recalculates the size, and only now may
        // the total change and the host hear of it.
        UpdateAll();
    }
}

void qzMediaGraphicBuffer::ResizeToPoint(float x, float y)
{
    qzSnip* snip = resizingSnip;
    if (!snip)
        return;
    // Measured from the press, not from the last event, so steps do not add up errors. A factor of
    // 0 leaves that dimension at its pressed size.
    float dx = x - dragStartX, dy = y - dragStartY;
    float width = resizeXFactor * dx + pressWidth;
    float height = resizeYFactor * dy + pressHeight;
    float newX = pressX, newY = pressY;
    if (resizeXFactor < 0) {
        // The right edge stays fixed. For a box at 100 with width 50, dx of 10 gives x 110 and
        // width 40. With dx of 70 the width comes to -20 and x to 170 - 20 = 150, the old right
        // edge, where the box rests with width 0. The top edge works the same way.
        newX = pressX + dx;
        // Dragged past the other edge: the box starts where the pointer is.
        if (width < 0)
            newX += width;
    }
    if (resizeYFactor < 0) {
        newY = pressY + dy;
        if (height < 0)
            newY += height;
    }
    BeginBatch(TRUE);
    // The size goes first because the snip may refuse it; the position must then stay as it is, or
    // the far edge would shift.
    if (!ResizeSnip(snip, width < 0 ? 0 : width, height < 0 ? 0 : height))
        resizingSnip = nullptr;
    if (resizingSnip && (resizeXFactor < 0 || resizeYFactor < 0))
        MoveSnipTo(snip, newX, newY);
    EndBatch();
}

void qzMediaGraphicBuffer::DrawRubberBand(float x, float y, float width, float height)
{
    if (!host || (width == 0 && height == 0))
        return;
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    float vx = 0, vy = 0, vw = 0, vh = 0;
    host->GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
    // Clipped to the visible part of the buffer, then shifted by the view's origin for drawing. A
    // band reduced to a line is still drawn; only one wholly outside the view is dropped.
    float left = std::max(x, vx), top = std::max(y, vy);
    float right = std::min(x + width, vx + vw), bottom = std::min(y + height, vy + vh);
    if (right < left || bottom < top)
        return;
    float ox, oy;
    qzDC* dc = ViewOrigin(&ox, &oy);
    if (!dc)
        return;
    qzPen* pen = dc->GetPen();
    qzBrush* brush = dc->GetBrush();
    dc->SetPen(DottedPen());
    dc->SetBrush(TransparentBrush());
    dc->SetLogicalFunction(qzXOR);
    dc->DrawRectangle(left - ox, top - oy, right - left, bottom - top);
    dc->SetLogicalFunction(qzCOPY);
    dc->SetPen(pen);
    dc->SetBrush(brush);
}

void qzMediaGraphicBuffer::HandleKeyDefault(qzKeyEvent* event)
{
    // A null event counts as key code 0, which matches no case. Arrow keys move by one buffer
    // unit.
    switch (event ? event->KeyCode() : 0) {
    case QZK_BACK:
    case QZK_DELETE: DeleteSelected(); break;
    case QZK_LEFT: MoveSelectedBy(-1, 0); break;
    case QZK_UP: MoveSelectedBy(0, -1); break;
    case QZK_RIGHT: MoveSelectedBy(1, 0); break;
    case QZK_DOWN: MoveSelectedBy(0, 1); break;
    default: break;
    }
}

// ---- Redraw requests and size ----

// Joins an edge of the pending area with a new one: a negative edge stands for at least its
// absolute value, stretched to the needed size when the area is flushed.
static float qzJoinFarEdge(float pending, float edge)
{
    // A negative pending edge stays negative, so the stretch to the needed size is not lost, and
    // the larger distance wins: -10 joined with 200 gives -200, and -10 joined with 5 stays -10.
    if (pending < 0) {
        if (edge < 0)
            return edge < pending ? edge : pending;
        return edge > -pending ? -edge : pending;
    }
    if (edge < 0)
        return edge;
    return std::max(pending, edge);
}

void qzMediaGraphicBuffer::AddUpdateArea(float x, float y, float width, float height)
{
    float r = x + width, b = y + height;
    if (!areaPending) {
        pendingLeft = x;
        pendingRight = r;
        pendingTop = y;
        pendingBottom = b;
        areaPending = TRUE;
    } else {
        pendingLeft = std::min(pendingLeft, x);
        pendingTop = std::min(pendingTop, y);
        pendingBottom = qzJoinFarEdge(pendingBottom, b);
        pendingRight = qzJoinFarEdge(pendingRight, r);
    }
    // Inside a batch, or without a host, the rectangle only grows and stays pending for a later
    // call to pass on.
    if (batchDepth > 0 || !host)
        return;
    // Comes before the negative edges are resolved, since they stretch to the needed size and that
    // may be out of date.
    RecalcSize();
    if (pendingBottom < 0)
        pendingBottom = std::max(-pendingBottom, neededHeight);
    if (pendingRight < 0)
        pendingRight = std::max(-pendingRight, neededWidth);
    if (!(pendingTop == pendingBottom && pendingLeft == pendingRight))
        host->InvalidateArea(pendingLeft, pendingTop, pendingRight - pendingLeft, pendingBottom - pendingTop);
    areaPending = FALSE;
    // Cleared before the notice, so a redraw requested from inside it does not raise the same
    // notice again.
    if (changed) {
        changed = FALSE;
        AfterChangeShown();
    }
}

// The far edges become -1, which the flush turns into the needed width and height, or 1 if that is
// larger.
void qzMediaGraphicBuffer::UpdateAll() { AddUpdateArea(0, 0, -1, -1); }

void qzMediaGraphicBuffer::UpdateLocation(qzSnipPlacement* location)
{
    if (!host || !location)
        return;
    // The redraw area is built from width and height, so a stale size has to be measured first.
    if (location->sizeDirty)
        MeasureLocation(location);
    // The handles reach 2 pixels before the box and 3 after it.
    AddUpdateArea(location->x - 2, location->y - 2, location->width + qzHANDLE_SIZE, location->height + qzHANDLE_SIZE);
}

void qzMediaGraphicBuffer::UpdateSelected()
{
    // The batch joins the requests into one rectangle that spans the whole selection.
    BeginBatch(TRUE);
    ForEachSelected([&](qzSnipPlacement* location) { UpdateLocation(location); });
    EndBatch();
}

void qzMediaGraphicBuffer::RecalcSize()
{
    if (!host)
        return;
    if (sizesChanged) {
        neededWidth = neededHeight = 0;
        for (qzNode* node = locations.First(); node; node = node->Next()) {
            qzSnipPlacement* location = (qzSnipPlacement*)node->Data();
            if (location->sizeDirty)
                MeasureLocation(location);
            // The margin of 5 leaves room for the handles, which reach 3 past the box: a right
            // edge at 200 needs 205. An empty pasteboard needs 0 by 0.
            neededWidth = std::max(neededWidth, location->right + 5);
            neededHeight = std::max(neededHeight, location->bottom + 5);
        }
        sizesChanged = FALSE;
    }
    if (!moving && (neededWidth != totalWidth || neededHeight != totalHeight)) {
        totalWidth = neededWidth;
        totalHeight = neededHeight;
        host->ContentResized(FALSE);
    }
}

// ---- Painting ----

void qzMediaGraphicBuffer::PaintArea(float left, float top, float width, float height, Bool showCaret)
{
    // The drawing flag turns away a paint request that arrives while the contents are being drawn.
    if (!host || drawing || width == 0 || height == 0)
        return;
    GrowOffscreen(offscreen, offscreenDC, &offscreenWidth, &offscreenHeight, width, height);
    float ox, oy;
    qzDC* dc = ViewOrigin(&ox, &oy);
    if (!dc)
        return;
    if (offscreen && offscreen->Ok() && offscreenDC->Ok() && offscreenWidth) {
        // Whole view pixels, so the copy lands where the snips would have been drawn.
        float fx = (left - ox) - std::floor(left - ox), fy = (top - oy) - std::floor(top - oy);
        // With left - ox at 9.8, the fraction 0.8 is taken off left and added to width, so the
        // copy starts at view pixel 9 and the right edge stays put. Rounding down also holds for
        // negative offsets.
        left -= fx;
        top -= fy;
        width += fx;
        height += fy;
        // The offset maps the area's top left corner to (0, 0) of the bitmap; drawing straight to
        // the view uses the view's origin instead.
        DrawContents(offscreenDC, -left, -top, left, top, width, height, showCaret);
        dc->Blit(left - ox, top - oy, width, height, offscreenDC, 0, 0, qzCOPY);
    } else {
        DrawContents(dc, -ox, -oy, left, top, width, height, showCaret);
    }
}

void qzMediaGraphicBuffer::DrawContents(qzDC* dc, float dx, float dy, float left, float top, float width,
                                        float height, Bool showCaret)
{
    if (!host || !dc)
        return;
    drawing = TRUE;
    float right = left + width, bottom = top + height;
    dc->BeginDrawing();
    dc->SetLogicalFunction(qzCLEAR);
    dc->SetPen(TransparentPen());
    dc->DrawRectangle(left + dx, top + dy, width, height);
    dc->SetLogicalFunction(qzCOPY);
    OnDrawHook(TRUE, dc, left, top, right, bottom, dx, dy, showCaret);

    qzStyle* previous = nullptr;
    // From the bottom of the stack upwards, so higher snips cover lower ones and the handles of
    // lower ones.
    for (qzSnip* s = lastSnip; s; s = s->previous) {
        qzSnipPlacement* location = FindLocation(s);
        if (location->x > right || location->y > bottom || location->right < left || location->bottom < top)
            continue;
        // The variable previous must name the style the context really holds, so it changes only
        // when a style is applied. A snip without a style is drawn with whatever was set last.
        if (s->style) {
            s->style->ApplyToDC(dc, previous);
            previous = s->style;
        }
        s->Draw(dc, location->x + dx, location->y + dy, left + dx, top + dy, right + dx, bottom + dy, dx, dy,
                showCaret && s == caretSnip);
        if (caretOwned && location->selected) {
            qzPen* pen = dc->GetPen();
            qzBrush* brush = dc->GetBrush();
            // XOR keeps the handles visible over whatever the snip drew. Each square runs from 2
            // before its point to 3 after, the same range the hit test accepts: a point at 100
            // gives 98 to 103.
            dc->SetBrush(SolidBrush());
            dc->SetPen(TransparentPen());
            dc->SetLogicalFunction(qzXOR);
            const float points[8][2] = {
                {location->x, location->y},          {location->centreX, location->y},
                {location->right, location->y},      {location->right, location->centreY},
                {location->right, location->bottom}, {location->centreX, location->bottom},
                {location->x, location->bottom},     {location->x, location->centreY},
            };
            for (const auto& p : points)
                dc->DrawRectangle(p[0] - 2 + dx, p[1] - 2 + dy, qzHANDLE_SIZE, qzHANDLE_SIZE);
            dc->SetLogicalFunction(qzCOPY);
            // The next style is applied relative to the previous one, so the context must get back
            // the pen and brush that style left.
            dc->SetPen(pen);
            dc->SetBrush(brush);
        }
    }
    // Leaves the context in the root style, whichever snip was drawn last, before the closing hook
    // runs.
    styleList->RootStyle()->ApplyToDC(dc, previous);
    OnDrawHook(FALSE, dc, left, top, right, bottom, dx, dy, showCaret);
    dc->EndDrawing();
    drawing = FALSE;
}

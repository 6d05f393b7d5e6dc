// Caret motion, and the standard editing functions a text buffer offers its keymap by name:
// motions by character, line, page and word (plain or extending the selection), and the
// deletions built on them.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "textwidgets/media/qzKeymap.h"
#include "textwidgets/media/qzWordBreakMap.h"
#include "windows/qzKeyCodes.h"

#include <algorithm>

// ---- Caret motion ----

void qzMediaTextBuffer::MoveCaret(int code, Bool extend, int kind)
{
    // With wrapping on, where a line starts and ends depends on the layout, so the motion gives up
    // if that cannot be made ready. Returning before EndRuns leaves the current runs as they were.
    if (busy || (wrapWidth > 0 && !CheckLayout(TRUE)))
        return;
    // EndRuns clears both flags, so they are copied first and set again from the copies once the
    // selection has moved.
    Bool vertical = verticalRun, anchored = anchorOn;
    if (anchorOn)
        extend = TRUE;
    // The argument 1 spares batchContinues, so a motion inside a batch does not break the chain
    // that joins the batch's undo records.
    EndRuns(1);
    int start = selStart, end = selEnd, bias = 0;
    Bool atLineEnd = FALSE;
    switch (code) {
    case QZK_HOME:
        start = 0;
        end = extend ? selEnd : 0;
        bias = -1;
        break;
    case QZK_END:
        start = extend ? selStart : length;
        end = length;
        bias = 1;
        break;
    case QZK_LEFT:
        bias = -1;
        // A plain step from a selection only collapses it to the near end: 3..7 becomes 3 here and
        // 7 under QZK_RIGHT. An extending step moves start here and end under QZK_RIGHT, so 3..7
        // becomes 2..7 or 3..8, and reversing direction widens the selection rather than shrinking
        // it. Steps stop at 0 and at length.
        if (kind == 4 || kind == 2) {
            int p = selStart;
            if (kind == 4)
                WordBounds(&p, nullptr, qzWORD_BREAK_FOR_CARET);
            else
                p = LineStart(LineOfPosition(selStart, caretAtLineEnd), TRUE);
            start = p;
            end = extend ? selEnd : p;
        } else if (extend)
            start = std::max(0, selStart - 1);
        else if (selStart != selEnd)
            end = selStart;
        else
            start = end = std::max(0, selStart - 1);
        break;
    case QZK_RIGHT:
        bias = 1;
        // The caret stays at the end of a wrapped line rather than jumping to the next one.
        atLineEnd = TRUE;
        if (kind == 4 || kind == 2) {
            int p = selEnd;
            if (kind == 4)
                WordBounds(nullptr, &p, qzWORD_BREAK_FOR_CARET);
            else
                p = LineEnd(LineOfPosition(selStart, caretAtLineEnd), TRUE);
            end = p;
            start = extend ? selStart : p;
        } else if (extend)
            end = std::min(length, selEnd + 1);
        else if (selStart != selEnd)
            start = selEnd;
        else
            start = end = std::min(length, selEnd + 1);
        break;
    case QZK_UP:
    case QZK_DOWN: {
        // The check at the top applies only to wrapped text; vertical motion needs line positions
        // in either case.
        if (!CheckLayout(TRUE))
            return;
        // Only the first vertical motion of a run measures the x of both selection ends. Later
        // ones aim at the same x, so passing through a short line does not lose the column.
        if (!vertical) {
            LocatePosition(selStart, &motionX, nullptr, TRUE, caretAtLineEnd);
            LocatePosition(selEnd, &motionEndX, nullptr, TRUE, caretAtLineEnd);
        }
        float viewWidth = 0, viewHeight = 0;
        GetVisibleSize(&viewWidth, &viewHeight);
        int startLine = LineOfPosition(selStart, caretAtLineEnd);
        if (code == QZK_UP) {
            bias = 1;
            // A page is measured from the top of the line holding selStart: with that top at 500
            // and a view 300 high, paging up looks for the line at 200 and paging down for the one
            // at 800.
            int target = startLine - 1;
            if (kind == 3)
                target = LineAtHeight(LineY(startLine, TRUE) - viewHeight);
            // Above the first line there is nowhere to aim, so the caret goes to position 0;
            // moving down past the last line goes to length in the same way.
            int p = target < 0 ? 0 : PositionAtX(target, motionX, &atLineEnd);
            if (target < 0)
                atLineEnd = FALSE;
            start = p;
            if (!extend)
                end = p;
        } else {
            int target = LineOfPosition(selEnd, caretAtLineEnd) + 1;
            if (kind == 3)
                target = LineAtHeight(LineY(startLine, TRUE) + viewHeight);
            int p = length;
            // Extending moves the selection's end and so follows that end's own x; a plain motion
            // follows the x of its start.
            if (target <= LastLineNumber())
                p = PositionAtX(target, extend ? motionEndX : motionX, &atLineEnd);
            else
                atLineEnd = FALSE;
            end = p;
            if (!extend)
                start = p;
        }
        break;
    }
    default: return;
    }
    if (start > end)
        std::swap(start, end);
    SetSelectionBiased(bias, start, end, atLineEnd, TRUE);
    // Any other motion leaves verticalRun off, so the next vertical one measures its x afresh.
    if (code == QZK_UP || code == QZK_DOWN)
        verticalRun = TRUE;
    if (anchored)
        anchorOn = TRUE;
}

// ---- The editing functions ----

namespace {

enum EditingAction { Motion, DeleteBefore, DeleteAfter, EraseEverything, DeleteNextWord, DeletePreviousWord, DeleteWholeLine };

// One row of the table below. Only Motion reads code, extend and kind; the other actions ignore
// them.
struct EditingFunction {
    const char* name;
    EditingAction action;
    int code;
    Bool extend;
    int kind;  // 1 character or line (or the buffer's ends), 2 the line's ends, 3 a page, 4 a word
};

const EditingFunction editingFunctions[] = {
    {"forward-character", Motion, QZK_RIGHT, FALSE, 1},
    {"backward-character", Motion, QZK_LEFT, FALSE, 1},
    {"previous-line", Motion, QZK_UP, FALSE, 1},
    {"next-line", Motion, QZK_DOWN, FALSE, 1},
    {"previous-page", Motion, QZK_UP, FALSE, 3},
    {"next-page", Motion, QZK_DOWN, FALSE, 3},
    {"forward-word", Motion, QZK_RIGHT, FALSE, 4},
    {"backward-word", Motion, QZK_LEFT, FALSE, 4},
    {"forward-select", Motion, QZK_RIGHT, TRUE, 1},
    {"backward-select", Motion, QZK_LEFT, TRUE, 1},
    {"select-down", Motion, QZK_DOWN, TRUE, 1},
    {"select-up", Motion, QZK_UP, TRUE, 1},
    {"select-page-up", Motion, QZK_UP, TRUE, 3},
    {"select-page-down", Motion, QZK_DOWN, TRUE, 3},
    {"forward-select-word", Motion, QZK_RIGHT, TRUE, 4},
    {"backward-select-word", Motion, QZK_LEFT, TRUE, 4},
    {"beginning-of-file", Motion, QZK_HOME, FALSE, 1},
    {"end-of-file", Motion, QZK_END, FALSE, 1},
    {"beginning-of-line", Motion, QZK_LEFT, FALSE, 2},
    {"end-of-line", Motion, QZK_RIGHT, FALSE, 2},
    {"select-to-beginning-of-file", Motion, QZK_HOME, TRUE, 1},
    {"select-to-end-of-file", Motion, QZK_END, TRUE, 1},
    {"select-to-beginning-of-line", Motion, QZK_LEFT, TRUE, 2},
    {"select-to-end-of-line", Motion, QZK_RIGHT, TRUE, 2},
    {"delete-previous-character", DeleteBefore, 0, FALSE, 0},
    {"delete-next-character", DeleteAfter, 0, FALSE, 0},
    {"clear-buffer", EraseEverything, 0, FALSE, 0},
    {"delete-next-word", DeleteNextWord, 0, FALSE, 0},
    {"delete-previous-word", DeletePreviousWord, 0, FALSE, 0},
    {"delete-line", DeleteWholeLine, 0, FALSE, 0},
};

// The data is the address of a table row, which alone decides what is done; the key event is not
// used. The answer is 0 for a buffer of another kind and otherwise 1, even if the buffer refused
// the change.
int RunEditingFunction(qzMediaBuffer* b, qzKeyEvent*, void* data)
{
    // A keymap can be shared with a buffer of another kind: these functions act on text only.
    if (!b || b->GetKind() != qzMEDIA_TEXT_BUFFER)
        return 0;
    qzMediaTextBuffer* buffer = (qzMediaTextBuffer*)b;
    const EditingFunction& f = *(const EditingFunction*)data;
    switch (f.action) {
    case Motion: buffer->MoveCaret(f.code, f.extend, f.kind); break;
    case DeleteBefore: buffer->DeleteKey(); break;
    // At a caret DeleteKey deletes backwards, so the character after it needs a range of its own:
    // at 5 this deletes 5..6, where DeleteKey would delete 4..5. At the end of the text Delete
    // refuses the range.
    case DeleteAfter: {
        int start = 0, end = 0;
        buffer->GetSelection(&start, &end);
        if (start == end)
            buffer->Delete(start, start + 1);
        else
            buffer->DeleteKey();
        break;
    }
    case EraseEverything: buffer->EraseAll(); break;
    // The compound deletions are one batch, so one undo takes them back.
    case DeleteNextWord:
        buffer->BeginBatch(TRUE);
        buffer->MoveCaret(QZK_RIGHT, TRUE, 4);
        buffer->DeleteKey();
        buffer->EndBatch();
        break;
    case DeletePreviousWord:
        buffer->BeginBatch(TRUE);
        buffer->MoveCaret(QZK_LEFT, TRUE, 4);
        buffer->DeleteKey();
        buffer->EndBatch();
        break;
    case DeleteWholeLine:
        // BeginBatch also turns the anchor off, so the first motion really collapses the selection
        // to the line's start before the second extends it to the visible end. A line with text at
        // 10..13 loses those three characters and keeps its line break.
        buffer->BeginBatch(TRUE);
        buffer->MoveCaret(QZK_LEFT, FALSE, 2);
        buffer->MoveCaret(QZK_RIGHT, TRUE, 2);
        buffer->DeleteKey();
        buffer->EndBatch();
        break;
    }
    return 1;
}

}  // namespace

void qzMediaTextBuffer::AddEditingFunctions(qzKeymap* keymap)
{
    if (!keymap)
        return;
    // The loop variable must stay a reference: its address is handed to the keymap, and has to be
    // that of the static table row, not of a copy that ends with the loop. The cast drops const
    // only to fit the parameter; RunEditingFunction restores it.
    for (const EditingFunction& f : editingFunctions)
        keymap->RegisterKeyFunction(f.name, RunEditingFunction, (void*)&f);
    AddBufferFunctions(keymap);
}

/*
 * Implements a panel, a canvas window that places child items row by row, lets them be selected
 * and dragged in edit mode, and can be built from a resource. Placement is lazy: the last item is
 * only remembered, and the next AdvanceCursor reads its position and size to move the cursor and
 * grow the extent that Fit uses. In edit mode, mouse events from the panel and from its items meet
 * in ProcessItemDrag, a state machine over shared drag fields. Work on concrete items and resource
 * tables goes through two tables of function pointers. Create must run before fonts, colours or
 * spacing are set, because it resets them.
 */
#include "windows/qzPanel.h"

#include "foundation/qzEvent.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzWindowPeer.h"

#include <cstring>

// Every entry starts null, so code here tests an entry before calling it; with an entry unset, the
// feature behind it does nothing or reports failure.
qzPanelItemServices qzPanelItems = {};
qzPanelResourceServices qzPanelResources = {};

// The portable part has no record of its own: a panel is registered as a kind of canvas.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzPanel, qzCanvas)

qzPanelBase::qzPanelBase()
    : dragItem(nullptr), dragState(0), dragStartX(0), dragStartY(0), lastDragX(0), lastDragY(0), dragHandle(0),
      dragTolerance(3), checkTolerance(TRUE), dragOutline(TRUE), newLinePending(FALSE), labelPosition(1), defaultItem(nullptr),
      hSpacing(8), vSpacing(8), currentRowGap(8), currentColGap(8), initialX(8), initialY(8),
      firstItemPlaced(FALSE), labelFont(nullptr), buttonFont(nullptr)
{
    // The stock colours are pointers that may still be null when a panel is constructed, hence the
    // tests; InitPlacement copies them again on creation.
    if (StockWhiteColour)
        backgroundColour = *StockWhiteColour;
    if (StockBlackColour) {
        labelColour = *StockBlackColour;
        buttonColour = *StockBlackColour;
    }
}

qzPanelBase::~qzPanelBase() {}

// Puts spacing, margins, fonts and colours back to their defaults, discarding what was set before
// Create. It reads windowStyle for the label position, so the style must be stored first.
void qzPanelBase::InitPlacement()
{
    hSpacing = 8;
    vSpacing = 8;
    // Despite its name, currentRowGap is the horizontal gap between neighbours in a row, and
    // currentColGap the vertical gap between rows.
    initialX = currentRowGap = hSpacing;
    initialY = currentColGap = vSpacing;
    newLinePending = FALSE;
    firstItemPlaced = FALSE;
    SetLabelPosition((windowStyle & qzVERTICAL_LABEL) ? 2 : 1);
    if (GlobalFontList)
        labelFont = buttonFont = GlobalFontList->FindOrCreateFont(11, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr);
    if (StockWhiteColour)
        backgroundColour = *StockWhiteColour;
    if (StockBlackColour) {
        labelColour = *StockBlackColour;
        buttonColour = *StockBlackColour;
    }
}

void qzPanelBase::SetLabelPosition(int position)
{
    labelPosition = position;
}

// Walks the list to the index; null for a negative index, a panel without children or a position
// that has no node.
qzWindow* qzPanelBase::GetChild(int index) const
{
    if (!children || index < 0)
        return nullptr;
    qzNode* node = children->Nth(index);
    return node ? (qzWindow*)node->Data() : nullptr;
}

// When the list box hook returns FALSE, control falls through to the default button; without one,
// nothing happens.
void qzPanelBase::OnDefaultAction(qzWindow* item)
{
    // A double-clicked list box with a callback runs its own command; otherwise the default
    // button acts as if pressed.
    if (item && qzIsKindOfClass(item, "qzListBox") && item->GetCallback() && qzPanelItems.listBoxDefaultAction &&
        qzPanelItems.listBoxDefaultAction(item))
        return;
    if (defaultItem && qzPanelItems.processCommand)
        qzPanelItems.processCommand(defaultItem, qzEVENT_TYPE_BUTTON_COMMAND);
}

// ---------------------------------------------------------------------------------------------
// Edit mode

namespace {

Bool IsItem(qzWindow* window) { return qzPanelItems.isItem && qzPanelItems.isItem(window); }

// Shift counts 1 and Control 2, so both held give 3.
int KeyFlags(qzMouseEvent* event) { return (event->ShiftDown() ? 1 : 0) | (event->ControlDown() ? 2 : 0); }

}  // namespace

// A drag in progress takes every event, wherever the pointer is. Otherwise a selection handle
// under the pointer gets the event, first child first, and only a button release away from all
// handles becomes a click on the panel itself.
void qzPanelBase::OnEvent(qzMouseEvent* event)
{
    if (!GetEditMode() || !event)
        return;
    if (dragState != 0) {
        ProcessItemDrag(dragItem, event, dragHandle);
        return;
    }
    int x = (int)event->x, y = (int)event->y;
    if (children && qzPanelItems.selectionHandleHitTest)
        for (qzNode* node = children->First(); node; node = node->Next()) {
            qzWindow* child = (qzWindow*)node->Data();
            if (!IsItem(child))
                continue;
            int h = qzPanelItems.selectionHandleHitTest(child, x, y);
            if (h > 0) {
                ProcessItemDrag(child, event, h);
                return;
            }
        }
    if (event->LeftUp())
        GetEventHandler()->OnLeftClick(x, y, KeyFlags(event));
    else if (event->RightUp())
        GetEventHandler()->OnRightClick(x, y, KeyFlags(event));
}

// Item events arrive relative to the item, while the drag fields hold panel coordinates. For an
// item at (20, 30), an event at (5, 4) becomes (25, 34). The caller's event is changed in place.
void qzPanelBase::OnItemEvent(qzWindow* item, qzMouseEvent* event)
{
    if (!GetEditMode() || !item || !event)
        return;
    int ix, iy;
    item->GetPosition(&ix, &iy);
    event->x += ix;
    event->y += iy;
    ProcessItemDrag(item, event, dragHandle);
}

// dragState is 0 when idle, 1 after a left press, 2 in a left drag, 3 after a right press and 4 in
// a right drag. Coordinates are the panel's. The order of the branches matters: a release that
// ends a drag is caught before the general button branch, which would report it as a click.
void qzPanelBase::ProcessItemDrag(qzWindow* item, qzMouseEvent* event, int handle)
{
    int x = (int)event->x, y = (int)event->y;
    int k = KeyFlags(event);
    Bool drag = event->Dragging();
    if (drag) {
        int dx = x > dragStartX ? x - dragStartX : dragStartX - x;
        int dy = y > dragStartY ? y - dragStartY : dragStartY - y;
        // With a tolerance of 3, a move of (3, 3) from the press is swallowed and one of (4, 0)
        // starts the drag. The check then stays off until a button event, so moving back near the
        // start still counts as dragging.
        if (checkTolerance && dx <= dragTolerance && dy <= dragTolerance)
            return;
        checkTolerance = FALSE;
    }
    if (drag && dragItem && (dragState == 1 || dragState == 3)) {
        dragState = dragState == 1 ? 2 : 4;
        if (qzPanelItems.onDragBegin)
            qzPanelItems.onDragBegin(dragItem, x, y, k, dc, dragHandle);
        // Remembered so that the first onDragContinue call with FALSE gets the position
        // onDragBegin was given.
        lastDragX = x;
        lastDragY = y;
    } else if (drag && dragItem && dragState == 2) {
        if (qzPanelItems.onDragContinue) {
            // Two calls per move: FALSE with the previous position, then TRUE with the new one.
            // The last position may only be updated after both.
            qzPanelItems.onDragContinue(dragItem, FALSE, lastDragX, lastDragY, k, dc, dragHandle);
            qzPanelItems.onDragContinue(dragItem, TRUE, x, y, k, dc, dragHandle);
        }
        lastDragX = x;
        lastDragY = y;
    } else if (event->LeftUp() && dragItem && dragState == 2) {
        // The state is reset before the hooks run, but dragItem and dragHandle must last until
        // onDragEnd has received them.
        dragState = 0;
        checkTolerance = TRUE;
        if (qzPanelItems.onDragContinue)
            qzPanelItems.onDragContinue(dragItem, FALSE, lastDragX, lastDragY, k, dc, dragHandle);
        if (qzPanelItems.onDragEnd)
            qzPanelItems.onDragEnd(dragItem, x, y, k, dc, dragHandle);
        dragItem = nullptr;
        dragHandle = 0;
    } else if (drag && dragItem && dragState == 4) {
        lastDragX = x;
        lastDragY = y;
    } else if (event->RightUp() && dragItem && dragState == 4) {
        dragState = 0;
        checkTolerance = TRUE;
        dragItem = nullptr;
        dragHandle = 0;
    } else if (event->IsButton()) {
        // Presses, and releases that ended no drag, come here. A press records the item, start
        // point and handle; a release without a drag is a click, sent to the pressed item's
        // handler, or to the panel's when no item was pressed.
        checkTolerance = TRUE;
        if (event->LeftDown() || event->RightDown()) {
            dragItem = item;
            dragState = event->LeftDown() ? 1 : 3;
            dragStartX = x;
            dragStartY = y;
            dragHandle = handle;
        } else if (event->LeftUp() || event->RightUp()) {
            qzEvtHandler* target = dragItem ? dragItem->GetEventHandler() : GetEventHandler();
            if (event->LeftUp())
                target->OnLeftClick(x, y, k);
            else
                target->OnRightClick(x, y, k);
            dragItem = nullptr;
            dragState = 0;
            dragHandle = 0;
        }
    }
}

void qzPanelBase::PaintSelectionHandles()
{
    if (!GetEditMode() || !dc || !children || !qzPanelItems.isSelected || !qzPanelItems.drawSelectionHandles)
        return;
    dc->BeginDrawing();
    for (qzNode* node = children->First(); node; node = node->Next()) {
        qzWindow* child = (qzWindow*)node->Data();
        // The item being pressed or dragged is left out, even if selected.
        if (IsItem(child) && child != dragItem && qzPanelItems.isSelected(child))
            qzPanelItems.drawSelectionHandles(child, dc, FALSE);
    }
    dc->EndDrawing();
}

// ---------------------------------------------------------------------------------------------
// Panels from resources

qzWindow* qzPanelBase::CreateItemFromResource(qzObject* itemDescription, qzObject* table)
{
    if (!table && qzPanelResources.globalTable)
        table = qzPanelResources.globalTable();
    if (!table || !qzPanelResources.createItem)
        return nullptr;
    return qzPanelResources.createItem(table, this, itemDescription);
}

// Nothing is created unless the resource is found and its type name is accepted. Afterwards the
// result is TRUE even if single items could not be made, since their results are not checked.
Bool qzPanelBase::LoadFromResource(qzWindow* parentWindow, const char* resourceName, qzObject* table)
{
    if (!table && qzPanelResources.globalTable)
        table = qzPanelResources.globalTable();
    qzPanelResource r = {};
    if (!table || !resourceName || !qzPanelResources.findPanelResource ||
        !qzPanelResources.findPanelResource(table, resourceName, &r))
        return FALSE;
    if (!r.typeName || (strcmp(r.typeName, "qzDialogBox") != 0 && strcmp(r.typeName, "qzPanel") != 0))
        return FALSE;
    // The object's own class decides which creation runs; the type name only has to be one of
    // the two.
    if (!CreateFromResource(parentWindow, r))
        return FALSE;
    // Fonts and colours are applied after creation, which would reset them, and before the items
    // are made. A null pointer in the record keeps the default.
    if (r.buttonFont)
        SetButtonFont(r.buttonFont);
    if (r.labelFont)
        SetLabelFont(r.labelFont);
    if (r.backgroundColour) {
        SetBackgroundColour(*r.backgroundColour);
        if (dc && GlobalBrushList)
            dc->SetBackground(GlobalBrushList->FindOrCreateBrush(r.backgroundColour, qzSOLID));
    }
    if (r.labelColour)
        SetLabelColour(*r.labelColour);
    if (r.buttonColour)
        SetButtonColour(*r.buttonColour);
    if (r.description && qzPanelResources.itemCount && qzPanelResources.item) {
        int n = qzPanelResources.itemCount(r.description);
        for (int i = 0; i < n; i++)
            CreateItemFromResource(qzPanelResources.item(r.description, i), table);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

qzPanel::qzPanel()
    : cursorX(4), cursorY(4), maxWidth_(0), maxHeight_(0), maxLineHeight(0), lastItem(nullptr),
      paintRecord(nullptr)
{
}

qzPanel::qzPanel(qzWindow* parentWindow, int x, int y, int width, int height, long style, const char* panelName)
    : qzPanel()
{
    parent = parentWindow;
    windowStyle = style;
    // Called from a constructor, this reaches no override in a derived class. The result is
    // dropped, so a null parent leaves an object without a native window.
    Create(parentWindow, x, y, width, height, style, panelName);
}

qzPanel::~qzPanel()
{
    // Items are children and go with the window; the default item is not owned.
    defaultItem = nullptr;
    lastItem = nullptr;
}

Bool qzPanel::Create(qzWindow* parentWindow, int x, int y, int width, int height, long style, const char* panelName)
{
    // Fails before any field has been touched.
    if (!parentWindow)
        return FALSE;
    SetName(panelName);
    cursorX = cursorY = 4;
    maxWidth_ = maxHeight_ = 0;
    maxLineHeight = 0;
    windowKind = qzWINDOW_KIND_PEER;
    windowStyle = style;
    InitPlacement();
    lastItem = nullptr;

    parent = parentWindow;
    DWORD nativeStyle = WS_CHILD | WS_VISIBLE;
    if (style & qzBORDER)
        nativeStyle |= WS_BORDER;
    if (style & qzTHICK_FRAME)
        nativeStyle |= WS_THICKFRAME;
    new qzCanvasPeer(parentWindow->GetWindowPeer(), "qzCanvasClass", this, x, y, width, height, nativeStyle);
    // Must come before SetLastItem below: a panel's AddChild runs AdvanceCursor, which would use
    // up this window as the last item at once.
    parentWindow->AddChild(this);
    // Frees the device context of an earlier Create; deleting null does nothing.
    delete dc;
    dc = new qzPanelDC(this);
    // A panel inside a panel takes part in the outer placement like an item.
    if (qzIsKindOfClass(parentWindow, "qzPanel"))
        ((qzPanel*)parentWindow)->SetLastItem(this);
    return TRUE;
}

void qzPanel::SetSize(int x, int y, int width, int height, int flags)
{
    // A panel has no scroll bars to keep: the plain window's sizing.
    qzWindow::SetSize(x, y, width, height, flags);
}

Bool qzPanel::CreateFromResource(qzWindow* parentWindow, const qzPanelResource& r)
{
    return Create(parentWindow, r.x, r.y, r.width, r.height, r.style, r.name);
}

void qzPanel::Enable(Bool enable)
{
    // The enabled flag stays: it records what the application asked, which a modal dialog box
    // reads when it enables windows again.
    if (HWND h = GetHWND())
        EnableWindow(h, enable);
}

// Moves the cursor past the last item, then applies a pending line break. With gaps of 8, an item
// at (8, 8) sized 100 by 20 puts the cursor at (116, 8); with a break pending it goes to (8, 36),
// which is 8 + 20 + 8 down. A second call in a row changes nothing, as both the item and the break
// are used up.
void qzPanel::AdvanceCursor()
{
    if (lastItem) {
        int x, y, w, h;
        lastItem->GetPosition(&x, &y);
        lastItem->GetSize(&w, &h);
        if (x + w > maxWidth_)
            maxWidth_ = x + w;
        if (y + h > maxHeight_)
            maxHeight_ = y + h;
        // The tallest item since the last break sets the height of the row.
        if (h > maxLineHeight)
            maxLineHeight = h;
        cursorX = x + w + currentRowGap;
        cursorY = y;
        lastItem = nullptr;
    }
    if (newLinePending) {
        cursorX = initialX;
        // A break with no item measured in the row moves down by the gap alone.
        cursorY += maxLineHeight ? maxLineHeight + currentColGap : currentColGap;
        maxLineHeight = 0;
        newLinePending = FALSE;
    }
}

void qzPanel::AddChild(qzWindow* child)
{
    // The margins are fixed by the spacing in force at the first child; later spacing changes
    // leave them alone.
    if (!firstItemPlaced) {
        initialX = hSpacing;
        initialY = vSpacing;
        firstItemPlaced = TRUE;
    }
    // This start position only matters when there is no last item; otherwise AdvanceCursor
    // overwrites it.
    cursorX = hSpacing;
    cursorY = vSpacing;
    AdvanceCursor();
    // Restored only after the advance, so a gap given to NewLine holds for one break.
    currentRowGap = hSpacing;
    currentColGap = vSpacing;
    if (!children)
        children = new qzList;
    children->Append(child);
}

void qzPanel::NewLine()
{
    NewLine(vSpacing);
}

// Two calls with 8 make a gap of 16, so below a row 20 high the next one starts 36 under the top
// of that row.
void qzPanel::NewLine(int pixels)
{
    // Several breaks in a row add their gaps; the break itself waits for the next placement.
    if (newLinePending)
        currentColGap += pixels;
    else
        currentColGap = pixels;
    newLinePending = TRUE;
}

void qzPanel::Tab()
{
    Tab(hSpacing);
}

// Acts at once, unlike NewLine, and widens the extent so that Fit leaves room for the tab.
void qzPanel::Tab(int pixels)
{
    cursorX += pixels;
    if (cursorX > maxWidth_)
        maxWidth_ = cursorX;
}

void qzPanel::GetCursor(int* x, int* y)
{
    *x = cursorX;
    *y = cursorY;
}

void qzPanel::SetHorizontalSpacing(int pixels)
{
    hSpacing = pixels;
    currentRowGap = pixels;
}

// Also replaces a gap already collected by NewLine for a pending break.
void qzPanel::SetVerticalSpacing(int pixels)
{
    vSpacing = pixels;
    currentColGap = pixels;
}

// A negative coordinate means "at the cursor", each axis on its own: (-1, 50) keeps the 50. The
// cursor is taken as it stands, so AdvanceCursor has to run first if a last item is waiting.
void qzPanel::GetValidPosition(int* x, int* y)
{
    if (*x < 0)
        *x = cursorX;
    if (*y < 0)
        *y = cursorY;
}

void qzPanel::Fit()
{
    // Without this the last item would be missing from the extent. The first margins are then
    // repeated at the right and bottom: an item from 8 to 108 gives a client width of 116.
    AdvanceCursor();
    SetClientSize(maxWidth_ + initialX, maxHeight_ + initialY);
}

// Centres the panel's full size in the parent's client area: a width of 100 in 400 gives x = 150.
// An axis not asked for is passed as -1.
void qzPanel::Centre(int direction)
{
    if (!parent)
        return;
    int pw, ph, w, h;
    parent->GetClientSize(&pw, &ph);
    GetSize(&w, &h);
    int x = (direction & qzHORIZONTAL) ? (pw - w) / 2 : -1;
    int y = (direction & qzVERTICAL) ? (ph - h) / 2 : -1;
    SetSize(x, y, -1, -1, 3);
}

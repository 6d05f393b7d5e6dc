/*
 * Gives panel items their common behaviour: creation of the native control and its label window,
 * colours and fonts, sizing, commands, and the moving and sizing of items by mouse in edit mode. A
 * concrete item calls BeginCreate, then the label and control steps, then EndCreate or its own
 * sizing; CreateControlWindow also puts qzSubclassedGenericControlProc in front of the control's
 * procedure. That procedure finds the item from the window and, in edit mode, turns mouse messages
 * into events that qzSubclassedControlRouteMouse gives to an item or the panel. The drag methods
 * work on a device context and share one drag offset. Control ids and fonts taken on the way are
 * given back by the qzItem destructor.
 */
#include "controls/qzItem.h"

#include "controls/qzFafa.h"
#include "controls/qzText.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzApp.h"
#include "windows/qzControlServices.h"
#include "windows/qzCtl3d.h"

#include <cstring>

// Distance from the dragged item's top-left corner to the pointer, set by OnDragBegin for a move
// and read by the other drag methods. One value serves all items, so only one move can be under
// way.
qzItemOffset qzItemDragOffset = {0, 0};

// ---------------------------------------------------------------------------------------------
// qzItemBase

qzItemBase::qzItemBase()
    : editSelected(FALSE), handleSize(6), handleMargin(1), buttonFont(nullptr), labelFont(nullptr),
      backgroundColour(255, 255, 255), labelColour(0, 0, 0), buttonColour(0, 0, 0), labelPosition(qzHORIZONTAL)
{
    qzItemDragOffset.x = 0;
    qzItemDragOffset.y = 0;
}

qzItemBase::~qzItemBase()
{
    // A panel being destroyed is no longer a panel here; it drops its default item itself.
    if (qzPanel* panel = GetPanel())
        if (panel->GetDefaultItem() == this)
            panel->SetDefaultItem(nullptr);
}

// The class of the parent is tested at run time, so an item without a parent, or with one that is
// no panel, gets null; callers have to allow for that.
qzPanel* qzItemBase::GetPanel() const
{
    return parent && parent->IsKindOf(QZ_CLASSINFO(qzPanel)) ? (qzPanel*)parent : nullptr;
}

int qzItemBase::Command(qzCommandEvent&) { return 0; }
int qzItemBase::ProcessCommand(qzCommandEvent&) { return 0; }
int qzItemBase::GetLabelPosition() { return labelPosition; }

// Keeps the field and the two style bits in step: setting one bit clears the other. A value that
// is neither qzHORIZONTAL nor qzVERTICAL changes the field alone. Existing windows are not
// rearranged here.
void qzItemBase::SetLabelPosition(int position)
{
    labelPosition = position;
    if (position == qzHORIZONTAL) {
        windowStyle &= ~(long)qzVERTICAL_LABEL;
        windowStyle |= qzHORIZONTAL_LABEL;
    } else if (position == qzVERTICAL) {
        windowStyle &= ~(long)qzHORIZONTAL_LABEL;
        windowStyle |= qzVERTICAL_LABEL;
    }
}

// A style bit on the item wins over the panel's setting, and the vertical bit wins if both are
// set. It reads windowStyle and the parent, so it belongs after BeginCreate.
void qzItemBase::InitLabelPosition()
{
    if (windowStyle & qzVERTICAL_LABEL)
        labelPosition = qzVERTICAL;
    else if (windowStyle & qzHORIZONTAL_LABEL)
        labelPosition = qzHORIZONTAL;
    else if (qzPanel* panel = GetPanel())
        labelPosition = panel->GetLabelPosition();
}

void qzItemBase::SetLabelFont(qzFont*) {}
void qzItemBase::SetButtonFont(qzFont*) {}

void qzItemBase::OnSize(int width, int height)
{
    if (parent)
        parent->GetEventHandler()->OnItemSize((qzWindow*)this, width, height);
}

void qzItemBase::OnMove(int x, int y)
{
    if (parent)
        parent->GetEventHandler()->OnItemMove((qzWindow*)this, x, y);
}

// Double clicks and null events end here; the rest goes to the parent's event handler, with this
// item as the sender.
void qzItemBase::OnEvent(qzMouseEvent* event)
{
    if (!event || event->GetEventType() == qzEVENT_TYPE_LEFT_DCLICK ||
        event->GetEventType() == qzEVENT_TYPE_RIGHT_DCLICK)
        return;
    if (parent)
        parent->GetEventHandler()->OnItemEvent((qzWindow*)this, event);
}

void qzItemBase::OnLeftClick(int x, int y, int keys)
{
    if (parent)
        parent->GetEventHandler()->OnItemLeftClick((qzWindow*)this, x, y, keys);
}

void qzItemBase::OnRightClick(int x, int y, int keys)
{
    if (parent)
        parent->GetEventHandler()->OnItemRightClick((qzWindow*)this, x, y, keys);
}

void qzItemBase::OnSelect(Bool selected)
{
    if (parent)
        parent->GetEventHandler()->OnItemSelect((qzWindow*)this, selected);
}

void qzItemBase::SetClientSize(int width, int height) { SetSize(-1, -1, width, height, 3); }

// Works on the item's outer size within the parent's client area, for the directions whose bits
// are set. A width of 100 in a client width of 400 gives x 150; a direction not asked for keeps
// its coordinate.
void qzItemBase::Centre(int direction)
{
    if (!parent)
        return;
    int pw, ph, x, y, w, h;
    parent->GetClientSize(&pw, &ph);
    GetPosition(&x, &y);
    GetSize(&w, &h);
    if (direction & qzHORIZONTAL)
        x = (pw - w) / 2;
    if (direction & qzVERTICAL)
        y = (ph - h) / 2;
    SetSize(x, y, w, h, 3);
}

// ---- edit mode --------------------------------------------------------------------------

void qzItemBase::GetSelectionHandles(int* xs, int* ys)
{
    int x, y, w, h;
    GetPosition(&x, &y);
    GetSize(&w, &h);
    int s = handleSize, m = handleMargin;
    int cx = x + w / 2, cy = y + h / 2;
    // The margin leaves a gap between the item and its handles. For an item at 100, 50 of 80 by
    // 20, with size 6 and margin 1, left is 93, right 181, top 43 and bottom 71.
    int left = x - s - m, right = x + w + m, top = y - s - m, bottom = y + h + m;
    // Clockwise from the top centre: the index plus 1 is the handle number that
    // SelectionHandleHitTest answers and ResizedRectangle expects, so the order of both tables
    // must stay the same.
    const int hx[8] = {cx - s / 2, right, right, right, cx - s / 2, left, left, left};
    const int hy[8] = {top, top, cy - s / 2, bottom, bottom, bottom, cy - s / 2, top};
    for (int i = 0; i < 8; i++) {
        xs[i] = hx[i];
        ys[i] = hy[i];
    }
}

// Answers 1 to 8 for a handle and 0 for none, which the drag methods take as a move of the whole
// item. Both edges count, so a handle of size 6 accepts 7 pixel positions each way.
int qzItemBase::SelectionHandleHitTest(int px, int py)
{
    int xs[8], ys[8];
    GetSelectionHandles(xs, ys);
    for (int i = 0; i < 8; i++)
        if (px >= xs[i] && px <= xs[i] + handleSize && py >= ys[i] && py <= ys[i] + handleSize)
            return i + 1;
    return 0;
}

// Coordinates are in the same system as GetPosition, and the right and bottom edges count as
// inside. An item whose GetSize and GetPosition cover its label is hit on the label too.
Bool qzItemBase::HitTest(int px, int py)
{
    int x, y, w, h;
    GetPosition(&x, &y);
    GetSize(&w, &h);
    return px >= x && px <= x + w && py >= y && py <= y + h;
}

void qzItemBase::SetEditSelected(Bool selected) { editSelected = selected; }
Bool qzItemBase::IsEditSelected() { return editSelected; }

void qzItemBase::SetHandleTools(qzDC* dc)
{
    dc->SetLogicalFunction(qzCOPY);
    if (StockBlackPen)
        dc->SetPen(StockBlackPen);
    if (StockBlackBrush)
        dc->SetBrush(StockBlackBrush);
}

// XOR drawing makes an outline removable: the same box drawn a second time restores the pixels.
// The transparent brush keeps the inside of the box out of this.
void qzItemBase::SetOutlineTools(qzDC* dc)
{
    dc->SetLogicalFunction(qzXOR);
    if (StockBlackDashedPen)
        dc->SetPen(StockBlackDashedPen);
    if (StockTransparentBrush)
        dc->SetBrush(StockTransparentBrush);
}

// Uses the positions that SelectionHandleHitTest checks, so what is drawn is what can be grabbed.
// The flag is ignored: the handles are painted in copy mode and cannot be erased by drawing them
// again.
void qzItemBase::DrawSelectionHandles(qzDC* dc, Bool)
{
    if (!dc)
        return;
    SetHandleTools(dc);
    int xs[8], ys[8];
    GetSelectionHandles(xs, ys);
    for (int i = 0; i < 8; i++)
        dc->DrawRectangle((float)xs[i], (float)ys[i], (float)handleSize, (float)handleSize);
}

void qzItemBase::DrawBoundingBox(qzDC* dc, int x, int y, int width, int height)
{
    if (dc)
        dc->DrawRectangle((float)x, (float)y, (float)width, (float)height);
}

// Chooses between dragging an outline and moving the item itself during the drag. An item without
// a panel uses outlines.
Bool qzItemBase::DrawsOutlines() const
{
    qzPanel* panel = GetPanel();
    return panel ? panel->GetDragOutline() : TRUE;
}

// Draws the boxes of the other selected items, shifted by the given distance. This item is left
// out because its caller draws its box, and a second XOR pass would erase it.
void qzItemBase::DrawOtherOutlines(qzDC* dc, int dx, int dy)
{
    qzPanel* panel = GetPanel();
    if (!panel || !panel->GetChildren())
        return;
    for (qzNode* node = panel->GetChildren()->First(); node; node = node->Next()) {
        qzWindow* child = (qzWindow*)node->Data();
        if (child == (qzWindow*)this || !child || !child->IsKindOf(QZ_CLASSINFO(qzItem)))
            continue;
        qzItem* other = (qzItem*)child;
        if (!other->IsEditSelected())
            continue;
        int x, y, w, h;
        other->GetPosition(&x, &y);
        other->GetSize(&w, &h);
        DrawBoundingBox(dc, x + dx, y + dy, w, h);
    }
}

// Computes the new rectangle while the edges opposite the handle stay put. For an item at 100, 50
// of 80 by 20, handle 8 pulled to 90, 45 gives x 90, y 45, width 80 + 100 - 90 = 90 and height 20
// + 50 - 45 = 25.
void qzItemBase::ResizedRectangle(int handle, int px, int py, int* nx, int* ny, int* nw, int* nh)
{
    int x, y, w, h;
    GetPosition(&x, &y);
    GetSize(&w, &h);
    *nx = x;
    *ny = y;
    *nw = w;
    *nh = h;
    // Top edge follows the pointer for handles 1, 2 and 8; bottom for 4, 5 and 6; left for 6,
    // 7 and 8; right for 2, 3 and 4.
    if (handle == 1 || handle == 2 || handle == 8) {
        *ny = py;
        *nh = h + y - py;
    }
    if (handle == 4 || handle == 5 || handle == 6)
        *nh = py - y;
    if (handle == 6 || handle == 7 || handle == 8) {
        *nx = px;
        *nw = w + x - px;
    }
    if (handle == 2 || handle == 3 || handle == 4)
        *nw = px - x;
}

void qzItemBase::OnDragBegin(int x, int y, int, qzDC* dc, int handle)
{
    if (!dc)
        return;
    Bool outline = DrawsOutlines();
    dc->BeginDrawing();
    // The repaint (which takes the handles away) must happen before the first outline is
    // drawn, or it would wipe that outline and the next XOR pass would leave a stray one. It
    // paints through the same context with the handle tools, so the outline tools come after it:
    // drawn with those, the first boxes would fill the items solid black.
    if (qzPanel* panel = GetPanel()) {
        panel->Refresh(TRUE);
        if (HWND h = panel->GetHWND())
            UpdateWindow(h);
    }
    if (outline)
        SetOutlineTools(dc);
    int ix, iy, w, h;
    GetPosition(&ix, &iy);
    GetSize(&w, &h);
    if (handle == 0) {
        // Remembers where the item was grabbed, so that it does not jump to the pointer. Grabbed
        // at 110, 55 while standing at 100, 50, the offset is 10, 5; a pointer at 130, 60 then
        // means position 120, 55.
        qzItemDragOffset.x = x - ix;
        qzItemDragOffset.y = y - iy;
        if (outline) {
            DrawBoundingBox(dc, ix, iy, w, h);
            DrawOtherOutlines(dc, 0, 0);
        }
    } else if (outline) {
        // Sizing concerns this item alone, so the other selected items get no outline.
        DrawBoundingBox(dc, ix, iy, w, h);
    }
    dc->EndDrawing();
}

// With outlines, each call XORs the boxes for the given pointer position, so a repeat with the
// same position takes them away again; paint is not looked at in that case. Without outlines the
// item itself is moved or sized, and calls with paint FALSE do nothing.
void qzItemBase::OnDragContinue(Bool paint, int x, int y, int, qzDC* dc, int handle)
{
    if (!dc)
        return;
    Bool outline = DrawsOutlines();
    if (!outline && !paint)
        return;
    if (handle == 0) {
        int nx = x - qzItemDragOffset.x, ny = y - qzItemDragOffset.y;
        if (!outline) {
            Move(nx, ny);
            return;
        }
        int ix, iy, w, h;
        GetPosition(&ix, &iy);
        GetSize(&w, &h);
        dc->BeginDrawing();
        SetOutlineTools(dc);
        DrawBoundingBox(dc, nx, ny, w, h);
        // The item stays where it was until OnDragEnd when outlines are used, so the difference
        // from its present position is the whole distance dragged, and the other boxes shift by
        // the same amount.
        DrawOtherOutlines(dc, nx - ix, ny - iy);
        dc->EndDrawing();
        return;
    }
    int nx, ny, nw, nh;
    // Starts from the present rectangle on each call. This works in both modes, because the edge
    // that is kept is the same before and after a live resize.
    ResizedRectangle(handle, x, y, &nx, &ny, &nw, &nh);
    if (!outline) {
        SetSize(nx, ny, nw, nh, 3);
        return;
    }
    dc->BeginDrawing();
    SetOutlineTools(dc);
    DrawBoundingBox(dc, nx, ny, nw, nh);
    dc->EndDrawing();
}

void qzItemBase::OnDragEnd(int x, int y, int, qzDC* dc, int handle)
{
    if (!dc)
        return;
    dc->BeginDrawing();
    if (handle == 0) {
        int ix, iy;
        GetPosition(&ix, &iy);
        int nx = x - qzItemDragOffset.x, ny = y - qzItemDragOffset.y;
        // Taken before Move, since afterwards GetPosition would give the new place and the
        // distance for the other selected items would be lost.
        int dx = nx - ix, dy = ny - iy;
        Move(nx, ny);
        // Move is followed by an explicit OnMove through the event handler, which by default ends
        // in the parent's OnItemMove.
        GetEventHandler()->OnMove(nx, ny);
        qzPanel* panel = GetPanel();
        if (panel && panel->GetChildren())
            for (qzNode* node = panel->GetChildren()->First(); node; node = node->Next()) {
                qzWindow* child = (qzWindow*)node->Data();
                if (child == (qzWindow*)this || !child || !child->IsKindOf(QZ_CLASSINFO(qzItem)))
                    continue;
                qzItem* other = (qzItem*)child;
                if (!other->IsEditSelected())
                    continue;
                int ox, oy;
                other->GetPosition(&ox, &oy);
                other->Move(ox + dx, oy + dy);
                other->GetEventHandler()->OnMove(ox + dx, oy + dy);
                other->DrawSelectionHandles(dc);
            }
    } else if (DrawsOutlines()) {
        // Reached only with outlines; without them OnDragContinue has already applied the size.
        int nx, ny, nw, nh;
        ResizedRectangle(handle, x, y, &nx, &ny, &nw, &nh);
        SetSize(nx, ny, nw, nh, 3);
    }
    SetHandleTools(dc);
    if (IsEditSelected())
        DrawSelectionHandles(dc);
    dc->EndDrawing();
    // Repaints the panel once drawing has ended, so that nothing is left of the outlines.
    if (qzPanel* panel = GetPanel())
        panel->Refresh(TRUE);
}

// ---------------------------------------------------------------------------------------------
// qzItem

QZ_IMPLEMENT_ABSTRACT_CLASS(qzItem, qzWindow)

qzItem::qzItem()
    : threeD(FALSE), extraIds(new qzList), lastMouseX(0), lastMouseY(0), lastMouseEventType(0),
      beingDestroyed(FALSE), labelHWND(nullptr), backgroundBrush(nullptr), savedProc(nullptr)
{
}

// Undoes what creation took: the brush, the control procedure, the font references, the label
// window and the control ids. Members are set to null as they go, because base class destructors
// still run after this one.
qzItem::~qzItem()
{
    if (backgroundBrush) {
        DeleteObject(backgroundBrush);
        backgroundBrush = nullptr;
    }
    // From here qzSubclassedGenericControlProc passes messages on without using the item's event
    // handlers.
    beingDestroyed = TRUE;
    HWND control = GetHWND();
    // Puts the control's own procedure back, so that later messages no longer need a lookup of
    // this item. Skipped if the control was never subclassed or already has its own procedure
    // again.
    if (control && savedProc && (WNDPROC)GetWindowLongPtrA(control, GWLP_WNDPROC) != savedProc)
        SetWindowLongPtrA(control, GWLP_WNDPROC, (LONG_PTR)savedProc);
    // Items made afterwards are placed from the panel's top-left again; this also keeps the
    // panel from measuring this item as its last one once it is gone.
    if (qzPanel* panel = GetPanel()) {
        panel->cursorX = 4;
        panel->cursorY = 4;
        panel->hSpacing = panel->vSpacing = 8;
        panel->currentRowGap = panel->currentColGap = 8;
        panel->initialX = panel->initialY = 8;
        panel->SetLabelPosition(qzHORIZONTAL);
        panel->lastItem = nullptr;
        panel->maxWidth_ = panel->maxHeight_ = 0;
        panel->maxLineHeight = 0;
        panel->newLinePending = FALSE;
        panel->firstItemPlaced = FALSE;
    }
    // Balances the Use made by BeginCreate or by a font setter; the slot may be null if no font
    // was taken.
    if (buttonFont)
        buttonFont->Release();
    if (labelFont)
        labelFont->Release();
    buttonFont = labelFont = nullptr;
    if (labelHWND) {
        // The label's id is kept nowhere but in its window, so it has to be read before the window
        // is destroyed.
        qzReleaseControlId(GetDlgCtrlID(labelHWND));
        DestroyWindow(labelHWND);
        labelHWND = nullptr;
    }
    qzReleaseControlId(windowId);
    // The list nodes carry ids in place of object pointers; they are released as numbers and must
    // not be deleted as objects.
    for (qzNode* node = extraIds->First(); node; node = node->Next())
        qzReleaseControlId((long)(intptr_t)node->Data());
    delete extraIds;
    extraIds = nullptr;
}

void qzItem::GetSize(int* width, int* height) { qzWindow::GetSize(width, height); }
void qzItem::GetPosition(int* x, int* y) { qzWindow::GetPosition(x, y); }
void qzItem::SetSize(int x, int y, int width, int height, int flags) { qzWindow::SetSize(x, y, width, height, flags); }

void qzItem::Enable(Bool enable)
{
    enabled = enable;
    if (HWND control = GetHWND())
        EnableWindow(control, enable);
    if (labelHWND)
        EnableWindow(labelHWND, enable);
}

void qzItem::SetFocus() { qzWindow::SetFocus(); }

// A label window is shown and hidden along with the control, but skipped where both handles are
// the same window. A control being shown also comes to the top of its siblings.
Bool qzItem::Show(Bool show)
{
    HWND control = GetHWND();
    if (control)
        ShowWindow(control, show ? SW_SHOW : SW_HIDE);
    if (labelHWND && labelHWND != control)
        ShowWindow(labelHWND, show ? SW_SHOW : SW_HIDE);
    if (control && show)
        BringWindowToTop(control);
    return TRUE;
}

float qzItem::GetCharWidth() { return qzWindow::GetCharWidth(); }
float qzItem::GetCharHeight() { return qzWindow::GetCharHeight(); }

// The text lands in a buffer shared beyond this item, so the result holds only until the buffer's
// next use; copy it to keep it. The limit counts characters without the terminator and is cut to
// fit the buffer. A null window gives an empty string.
char* qzItem::ReadWindowText(HWND window, int limit)
{
    char* buffer = qzGetSharedTextBuffer();
    if (limit > qzSHARED_TEXT_BUFFER_SIZE - 1)
        limit = qzSHARED_TEXT_BUFFER_SIZE - 1;
    buffer[0] = 0;
    if (window)
        GetWindowTextA(window, buffer, limit + 1);
    return buffer;
}

char* qzItem::GetLabel()
{
    // Items without a label window, such as those whose text is in the control, answer the
    // control's own text. Null means that neither window exists.
    HWND window = labelHWND ? labelHWND : GetHWND();
    if (!window)
        return nullptr;
    return ReadWindowText(window, 999);
}

void qzItem::SetLabel(const char* label)
{
    HWND window = labelHWND ? labelHWND : GetHWND();
    if (window)
        SetWindowTextA(window, label ? label : "");
}

// The item owns the brush: the old one is deleted here and the last one by the destructor. Nothing
// is repainted by this call.
void qzItem::SetBackgroundColour(const qzColour& colour)
{
    if (backgroundBrush)
        DeleteObject(backgroundBrush);
    backgroundBrush = CreateSolidBrush(RGB(colour.Red(), colour.Green(), colour.Blue()));
    backgroundColour = colour;
}

void qzItem::SetLabelColour(const qzColour& colour) { labelColour = colour; }
void qzItem::SetButtonColour(const qzColour& colour) { buttonColour = colour; }

// Creates the native font if need be before asking for its handle. A null font sends nothing, so a
// window keeps the font it already has.
void qzItem::SendFont(HWND window, qzFont* font, Bool redraw)
{
    if (!window || !font)
        return;
    font->CreateNative();
    if (HFONT native = (HFONT)font->GetNativeHandle())
        SendMessageA(window, WM_SETFONT, (WPARAM)native, redraw ? TRUE : FALSE);
}

// Releases the font held in the slot, holds the new one and shows it in the window.
static void qzReplaceItemFont(qzFont** slot, qzFont* font, HWND window, void (*send)(HWND, qzFont*, Bool))
{
    // The slot holds one reference to its font, given back here or in the destructor.
    if (*slot)
        (*slot)->Release();
    *slot = font;
    if (font)
        font->Use();
    send(window, font, TRUE);
}

void qzItem::SetLabelFont(qzFont* font) { qzReplaceItemFont(&labelFont, font, labelHWND, SendFont); }
void qzItem::SetButtonFont(qzFont* font) { qzReplaceItemFont(&buttonFont, font, GetHWND(), SendFont); }
// Puts the label font on the control itself, for items that show their label there and not in a
// separate window.
void qzItem::SetControlLabelFont(qzFont* font) { qzReplaceItemFont(&labelFont, font, GetHWND(), SendFont); }

LRESULT qzItem::OnOwnerDraw(DRAWITEMSTRUCT*) { return 0; }
LRESULT qzItem::OnOwnerMeasure(MEASUREITEMSTRUCT*) { return 0; }
HBRUSH qzItem::GetBackgroundBrush() { return backgroundBrush; }
HWND qzItem::GetLabelHWND() { return labelHWND; }

// Matches the main control's id or one added with AddExtraId. The list is tested for null because
// the destructor clears it before the base destructors run.
Bool qzItem::ItemHasId(long id)
{
    if (id == windowId)
        return TRUE;
    if (extraIds)
        for (qzNode* node = extraIds->First(); node; node = node->Next())
            if ((long)(intptr_t)node->Data() == id)
                return TRUE;
    return FALSE;
}

HWND qzItem::ItemLabelHWND() { return GetLabelHWND(); }
HBRUSH qzItem::ItemBackgroundBrush() { return GetBackgroundBrush(); }

// A colour that was not set properly gives way to the system colour.
static COLORREF qzItemColourValue(const qzColour& colour, int systemColour)
{
    return colour.Ok() ? RGB(colour.Red(), colour.Green(), colour.Blue()) : GetSysColor(systemColour);
}

void qzItem::ItemColours(COLORREF* background, COLORREF* label, COLORREF* button)
{
    if (background)
        *background = qzItemColourValue(backgroundColour, COLOR_WINDOW);
    if (label)
        *label = qzItemColourValue(labelColour, COLOR_BTNTEXT);
    if (button)
        *button = qzItemColourValue(buttonColour, COLOR_BTNTEXT);
}

LRESULT qzItem::ItemDrawItem(DRAWITEMSTRUCT* record) { return OnOwnerDraw(record); }
LRESULT qzItem::ItemMeasureItem(MEASUREITEMSTRUCT* record) { return OnOwnerMeasure(record); }

// The id itself is stored in the pointer slot of the node, so the list must never be used as a
// list of objects. The item releases the id in its destructor.
void qzItem::AddExtraId(long id)
{
    if (extraIds)
        extraIds->Append((qzObject*)(intptr_t)id);
}

// The order matters: the control is registered first, because the new procedure looks its item up
// by window and answers 0 if there is none; the old procedure is saved before being replaced,
// because all normal handling goes through it.
void qzItem::SubclassControl(HWND control)
{
    qzAddSubclassedControl(control, this);
    savedProc = (WNDPROC)GetWindowLongPtrA(control, GWLP_WNDPROC);
    SetWindowLongPtrA(control, GWLP_WNDPROC, (LONG_PTR)qzSubclassedGenericControlProc);
}

// The union of the control's and the label window's screen rectangles; FALSE, and an empty
// rectangle, when neither window exists.
static Bool qzItemUnionRect(HWND control, HWND label, RECT* rect)
{
    *rect = {-1, -1, -1, -1};
    // The four -1 values mark a rectangle that holds nothing yet: qzUnionWindowRect replaces it
    // with the first window found and joins the second to it. If neither exists the marker is
    // still there for the test below.
    qzUnionWindowRect(control, rect);
    qzUnionWindowRect(label, rect);
    if (rect->left < 0 && rect->right < 0) {
        *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}

void qzItem::GetUnionSize(int* width, int* height)
{
    RECT r;
    qzItemUnionRect(GetHWND(), labelHWND, &r);
    if (width)
        *width = r.right - r.left;
    if (height)
        *height = r.bottom - r.top;
}

void qzItem::GetUnionPosition(int* x, int* y)
{
    RECT r;
    qzItemUnionRect(GetHWND(), labelHWND, &r);
    POINT corner = {r.left, r.top};
    // Window rectangles are in screen coordinates, while item positions are relative to the
    // parent's client area.
    if (parent && parent->GetHWND())
        ::ScreenToClient(parent->GetHWND(), &corner);
    if (x)
        *x = corner.x;
    if (y)
        *y = corner.y;
}

char* qzItem::GetLabelWindowText() { return labelHWND ? ReadWindowText(labelHWND, 299) : nullptr; }

void qzItem::SetLabelWindowText(const char* text)
{
    if (!labelHWND)
        return;
    float w = 0, h = 0;
    MeasureText(text ? text : "", labelFont, &w, &h);
    RECT r;
    GetWindowRect(labelHWND, &r);
    POINT corner = {r.left, r.top};
    if (parent && parent->GetHWND())
        ::ScreenToClient(parent->GetHWND(), &corner);
    // The window is fitted to the new text with its top-left corner kept: a text measured as 46 by
    // 16 gets 56 by 16. The control beside it is not moved.
    MoveWindow(labelHWND, corner.x, corner.y, (int)w + 10, (int)h, TRUE);
    SetWindowTextA(labelHWND, text ? text : "");
}

void qzItem::MeasureText(const char* text, qzFont* font, float* width, float* height)
{
    qzWindow::GetTextExtent(text, width, height, nullptr, nullptr, font);
}

// ---- creation steps ---------------------------------------------------------------------

Bool qzItem::BeginCreate(qzPanel* panel, const char* itemName, long style, Bool takeButtonFont, Bool takeLabelFont)
{
    // Fails before anything has been changed; the panel needs its window because the item's
    // windows become children of it.
    if (!panel || !panel->GetHWND())
        return FALSE;
    SetName(itemName);
    parent = panel;
    panel->AddChild(this);
    // The item shares the panel's font and adds a reference, which the destructor releases. With
    // the flag FALSE the slot is left alone.
    if (takeButtonFont && (buttonFont = panel->GetButtonFont()) != nullptr)
        buttonFont->Use();
    if (takeLabelFont && (labelFont = panel->GetLabelFont()) != nullptr)
        labelFont->Use();
    windowKind = qzWINDOW_KIND_OWN;
    // Has to be stored before InitLabelPosition and CreateLabelWindow, which read the style from
    // here and not from a parameter.
    windowStyle = style;
    return TRUE;
}

// The font goes in before SetSize, which may measure the text. Flags 3 let SizeToText compute a
// width or height of -1. The callback is set last, so a command raised by the earlier steps does
// not reach it.
void qzItem::EndCreate(qzPanel* panel, qzFont* font, int x, int y, int width, int height, qzFunction callback)
{
    HWND control = GetHWND();
    SendFont(control, font, FALSE);
    SetSize(x, y, width, height, 3);
    ShowWindow(control, SW_SHOW);
    panel->SetLastItem(this);
    SetCallback(callback);
}

// Replaces only negative sizes, each on its own: a 32 by 16 bitmap with a requested size of -1 by
// 40 gives 32 by 40.
void qzItem::DefaultToBitmapSize(qzBitmap* bitmap, int* width, int* height)
{
    if (!bitmap)
        return;
    if (*width < 0)
        *width = bitmap->GetWidth();
    if (*height < 0)
        *height = bitmap->GetHeight();
}

void qzItem::SendBitmap(HWND control, qzBitmap* bitmap)
{
    // Width and height share one parameter, the height multiplied by 256: a 32 by 16 bitmap sends
    // 32 + 16 * 256 = 4128.
    if (control && bitmap)
        SendMessageA(control, FAFA_SETBITMAP, (WPARAM)(bitmap->GetWidth() + bitmap->GetHeight() * 256),
                     (LPARAM)bitmap->GetHBITMAP());
}

// A coordinate of -1 stands for the present one, and flag 4 keeps the present position whatever
// was passed.
void qzItem::ResolvePosition(int* x, int* y, int flags)
{
    int currentX, currentY;
    GetPosition(&currentX, &currentY);
    if (*x == -1 || (flags & 4))
        *x = currentX;
    if (*y == -1 || (flags & 4))
        *y = currentY;
}

void qzItem::SizeToText(int x, int y, int width, int height, int flags, qzFont* font, int extraChars,
                        float heightFactor, Bool reportComputed)
{
    HWND control = GetHWND();
    if (!control)
        return;
    ResolvePosition(&x, &y, flags);
    int currentW, currentH;
    GetSize(&currentW, &currentH);
    float tw = 0, th = 0;
    MeasureText(ReadWindowText(control, 299), font, &tw, &th);
    int w = width, h = height;
    // Flag 1 allows a width computed from the text, flag 2 a height; without its flag a -1 keeps
    // the present size. A text 40 by 16 with 2 extra characters of width 7 and a height factor of
    // 1.5 gives 54 by 24.
    if (w == -1) {
        int c = 0;
        qzGetCharSize(control, &c, nullptr, font);
        w = (flags & 1) ? (int)(tw + extraChars * c) : currentW;
    }
    if (h == -1)
        h = (flags & 2) ? (int)(th * heightFactor) : currentH;
    MoveWindow(control, x, y, w, h, TRUE);
    // No size event is raised when both sizes were left to this method. Otherwise reportComputed
    // chooses between the final size and the one requested, which may still contain a -1.
    if (width != -1 || height != -1)
        GetEventHandler()->OnSize(reportComputed ? w : width, reportComputed ? h : height);
}


void qzItem::TakePanelColours(qzPanel* panel, Bool makeBrush)
{
    if (!panel)
        return;
    // SetBackgroundColour also builds the brush used to paint behind the control; the other branch
    // only records the colour and leaves any brush as it is.
    if (makeBrush)
        SetBackgroundColour(*panel->GetBackgroundColour());
    else
        backgroundColour = *panel->GetBackgroundColour();
    labelColour = *panel->GetLabelColour();
    buttonColour = *panel->GetButtonColour();
}

HWND qzItem::CreateLabelWindow(qzPanel* panel, const char* label)
{
    if (!panel || !label)
        return nullptr;
    char* zeros = nullptr;
    const char* shown = label;
    // With qzFIXED_LENGTH the window is given one zero for each character, so its measured width
    // depends on the length alone: "Name" becomes "0000", and any four characters measure the
    // same.
    if (windowStyle & qzFIXED_LENGTH) {
        size_t n = strlen(label);
        zeros = new char[n + 1];
        memset(zeros, '0', n);
        zeros[n] = 0;
        shown = zeros;
    }
    long id = qzNewControlId();
    labelHWND = CreateWindowExA(0, "STATIC", shown, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, panel->GetHWND(),
                                (HMENU)(intptr_t)id, qzGetInstance(), nullptr);
    delete[] zeros;
    if (!labelHWND) {
        // The id was reserved before the window was made, so a failure has to give it back here;
        // after success the destructor does it.
        qzReleaseControlId(id);
        return nullptr;
    }
    // Panels with qzUSER_COLOURS are left out, so that the 3-D library does not take over the
    // label's drawing.
    if (!(panel->GetWindowStyle() & qzUSER_COLOURS))
        Ctl3dSubclassCtl(labelHWND);
    SendFont(labelHWND, labelFont, FALSE);
    return labelHWND;
}

HWND qzItem::CreateControlWindow(qzPanel* panel, const char* className, const char* text, DWORD style,
                                 Bool threeDLibrary, DWORD extendedStyle)
{
    if (!panel)
        return nullptr;
    FafaClassWanted(className);
    long id = qzNewControlId();
    // Made with no size; the caller places it once the label and font are known. Messages sent
    // during this call still go to the class's own procedure, since the subclassing comes later.
    HWND control = CreateWindowExA(extendedStyle, className, text ? text : "", style, 0, 0, 0, 0, panel->GetHWND(),
                                   (HMENU)(intptr_t)id, qzGetInstance(), nullptr);
    if (!control) {
        qzReleaseControlId(id);
        return nullptr;
    }
    // Recorded only after success, because the destructor releases windowId; on failure the id has
    // already been given back above.
    windowId = id;
    if (threeDLibrary && !(panel->GetWindowStyle() & qzUSER_COLOURS))
        Ctl3dSubclassCtl(control);
    handle_ = control;
    SubclassControl(control);
    return control;
}

// ---------------------------------------------------------------------------------------------
// The command path and the control procedure

int qzItemProcessCommand(qzItem* item, qzCommandEvent& event)
{
    // The hooks run before the command with TRUE and after it with FALSE. A nonzero answer from
    // the first round ends the matter: neither the callback nor the second round is reached.
    int consumed = qzCallCommandHooks(&event, TRUE);
    if (consumed)
        return consumed;
    // A callback replaces OnCommand; the two are not both called. The item is not used after this
    // point in the function, so the event is all that the last hooks receive.
    if (qzFunction callback = item->GetCallback())
        callback(*item, event);
    else
        item->GetEventHandler()->OnCommand(item, &event);
    return qzCallCommandHooks(&event, FALSE);
}

// Answers null both for a window that is not registered and for one that belongs to something
// other than an item.
qzItem* qzFindItemOfControl(HWND control)
{
    qzWindow* found = qzFindSubclassedControl(control);
    return found && found->IsKindOf(QZ_CLASSINFO(qzItem)) ? (qzItem*)found : nullptr;
}

void qzUnionWindowRect(HWND window, RECT* rect)
{
    RECT r;
    if (!window || !GetWindowRect(window, &r))
        return;
    // A negative left edge is the caller's marker for an empty rectangle, so the first window's
    // rectangle is taken as it is. A null window, or one whose rectangle cannot be read, changes
    // nothing.
    if (rect->left < 0) {
        *rect = r;
        return;
    }
    RECT both;
    UnionRect(&both, rect, &r);
    *rect = both;
}

// Finds who should get a mouse event in edit mode. The position comes in relative to the item and
// is moved to panel coordinates: 5, 3 in an item at 100, 50 becomes 105, 53. Children are tried in
// list order, so the first match wins where items overlap, even over the item whose control got
// the message.
qzItem* qzSubclassedControlRouteMouse(qzPanel* panel, qzItem* item, qzMouseEvent* event)
{
    int ix, iy;
    item->GetPosition(&ix, &iy);
    event->x += ix;
    event->y += iy;
    int px = (int)event->x, py = (int)event->y;
    if (panel->GetChildren())
        for (qzNode* node = panel->GetChildren()->First(); node; node = node->Next()) {
            qzWindow* child = (qzWindow*)node->Data();
            if (!child || !child->IsKindOf(QZ_CLASSINFO(qzItem)))
                continue;
            qzItem* other = (qzItem*)child;
            // Handles lie outside the item's rectangle, so HitTest would miss them. The panel gets
            // the event in its own coordinates, and null tells the caller that no item received
            // it.
            if (other->IsEditSelected() && other->SelectionHandleHitTest(px, py)) {
                panel->GetEventHandler()->OnEvent(event);
                return nullptr;
            }
            if (other->HitTest(px, py)) {
                int ox, oy;
                other->GetPosition(&ox, &oy);
                event->x -= ox;
                event->y -= oy;
                other->OnEvent(event);
                return other;
            }
        }
    // No child was hit: the position goes back to the item's own coordinates and the item that got
    // the message handles it.
    event->x -= ix;
    event->y -= iy;
    item->OnEvent(event);
    return item;
}

// The answer 0 marks a message that is not a mouse event, which the control procedure then passes
// on.
static int qzMouseEventType(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: return qzEVENT_TYPE_LEFT_DOWN;
    case WM_LBUTTONUP: return qzEVENT_TYPE_LEFT_UP;
    case WM_MBUTTONDOWN: return qzEVENT_TYPE_MIDDLE_DOWN;
    case WM_MBUTTONUP: return qzEVENT_TYPE_MIDDLE_UP;
    case WM_RBUTTONDOWN: return qzEVENT_TYPE_RIGHT_DOWN;
    case WM_RBUTTONUP: return qzEVENT_TYPE_RIGHT_UP;
    case WM_MOUSEMOVE: return qzEVENT_TYPE_MOTION;
    case WM_LBUTTONDBLCLK: return qzEVENT_TYPE_LEFT_DCLICK;
    case WM_MBUTTONDBLCLK: return qzEVENT_TYPE_MIDDLE_DCLICK;
    case WM_RBUTTONDBLCLK: return qzEVENT_TYPE_RIGHT_DCLICK;
    default: return 0;
    }
}

LRESULT CALLBACK qzSubclassedGenericControlProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    qzWindow* found = qzFindSubclassedControl(window);
    if (!found) {
        qzDebugMsg("Panic! Cannot find qzItem for this HWND in qzSubclassedGenericControlProc.\n");
        return 0;
    }
    if (!found->IsKindOf(QZ_CLASSINFO(qzItem)))
        return 0;
    qzItem* item = (qzItem*)found;
    // Copied first: the item may be gone when the control's own procedure returns.
    WNDPROC saved = item->GetSavedProc();
    qzWindow* parentWindow = item->GetParent();
    // Without a parent there is no edit mode to ask for, and during destruction the item's
    // handlers must not be called.
    if (!parentWindow || item->IsBeingDestroyed())
        return CallWindowProcA(saved, window, message, first, second);
    Bool editing = parentWindow->GetEditMode();

    // Outside edit mode only text items need extra work here: focus reports and the Enter key. A
    // case that breaks out goes on to the control's own procedure below.
    if (!editing && item->IsKindOf(QZ_CLASSINFO(qzText))) {
        switch (message) {
        case WM_SETFOCUS:
            item->GetEventHandler()->OnSetFocus();
            return CallWindowProcA(saved, window, message, first, second);
        case WM_KILLFOCUS:
            item->GetEventHandler()->OnKillFocus();
            return CallWindowProcA(saved, window, message, first, second);
        case WM_GETDLGCODE:
            // Asks the dialog manager for all keys, so that Enter arrives as a character and is
            // not taken for the default button.
            if (item->GetWindowStyle() & qzPROCESS_ENTER)
                return DLGC_WANTALLKEYS;
            break;
        case WM_CHAR:
            // A multi-line text keeps Enter as a line break, so none of its characters are
            // examined.
            if (qzIsKindOfClass(item, "qzMultiText"))
                return CallWindowProcA(saved, window, message, first, second);
            // Character 13 is Enter. It becomes a command carrying the present text, and the
            // control never sees the character.
            if (first == 13) {
                qzText* text = (qzText*)item;
                qzCommandEvent event(qzEVENT_TYPE_TEXT_ENTER_COMMAND);
                event.eventObject = text;
                event.commandString = text->GetValue();
                text->ProcessCommand(event);
                return 0;
            }
            break;
        default:
            break;
        }
    }
    if (!editing)
        return CallWindowProcA(saved, window, message, first, second);

    // Edit mode: the control stops working and its mouse input moves and sizes the items.
    qzPanel* panel = item->GetPanel();
    if (!panel)
        return CallWindowProcA(saved, window, message, first, second);
    int x = LOWORD(second), y = HIWORD(second);
    UINT keys = (UINT)first;
    // Both coordinates at 0xFFFF are -1 in 16 bits and not a point in the control, so this release
    // is left to the choice's own procedure and is not routed as a click.
    if (message == WM_LBUTTONUP && x == 0xFFFF && y == 0xFFFF && qzIsKindOfClass(item, "qzChoice"))
        return CallWindowProcA(saved, window, message, first, second);
    int type = qzMouseEventType(message);
    if (type) {
        // Control client coordinates to the item's own.
        POINT origin = {0, 0};
        // The control may stand beside its label, while the item's origin is the corner of both.
        // With the control at 70, 20 and the item at 10, 20, a point 5, 4 in the control is 65, 4
        // in the item.
        MapWindowPoints(window, panel->GetHWND(), &origin, 1);
        int ix, iy;
        item->GetPosition(&ix, &iy);
        x += origin.x - ix;
        y += origin.y - iy;
    }
    switch (message) {
    case WM_SETFOCUS:
        item->GetEventHandler()->OnSetFocus();
        return CallWindowProcA(saved, window, message, first, second);
    case WM_KILLFOCUS:
        item->GetEventHandler()->OnKillFocus();
        return CallWindowProcA(saved, window, message, first, second);
    // Claims the whole window as client area, so mouse messages come here even over a border, or
    // for a static control that would otherwise let them through to its parent.
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        break;
    }
    if (!type)
        return CallWindowProcA(saved, window, message, first, second);
    // Applies once after a press: the type is set to motion here, so a further move at the same
    // point is treated as a real one.
    if (type == qzEVENT_TYPE_MOTION && item->lastMouseX == x && item->lastMouseY == y &&
        (item->lastMouseEventType == qzEVENT_TYPE_LEFT_DOWN || item->lastMouseEventType == qzEVENT_TYPE_MIDDLE_DOWN ||
         item->lastMouseEventType == qzEVENT_TYPE_RIGHT_DOWN)) {
        // The system's move that follows a press at the same point: no drag starts from it.
        item->lastMouseEventType = qzEVENT_TYPE_MOTION;
        return 1;
    }
    qzMouseEvent event(type);
    event.eventObject = item;
    event.x = (float)x;
    event.y = (float)y;
    event.shiftDown = (keys & MK_SHIFT) != 0;
    event.controlDown = (keys & MK_CONTROL) != 0;
    event.leftButtonDown = (keys & MK_LBUTTON) != 0;
    event.middleButtonDown = (keys & MK_MBUTTON) != 0;
    event.rightButtonDown = (keys & MK_RBUTTON) != 0;
    // Remembered in the target's own coordinates: the panel's handlers may have moved the
    // event's position on into theirs.
    int ix, iy;
    // Read before the routing, because a handler may move the item and the message's position was
    // worked out from its old place.
    item->GetPosition(&ix, &iy);
    // The item that received the event may differ from the one whose control got the message, so
    // the point is converted through panel coordinates: x + ix is the panel position and tx the
    // target's origin. With a null target nothing is remembered.
    if (qzItem* target = qzSubclassedControlRouteMouse(panel, item, &event)) {
        int tx, ty;
        target->GetPosition(&tx, &ty);
        target->lastMouseX = x + ix - tx;
        target->lastMouseY = y + iy - ty;
        target->lastMouseEventType = type;
    }
    // The control's own procedure is not called for a routed mouse message, so a button being
    // edited is not pressed.
    return 1;
}

// ---- helpers of the items with a label window --------------------------------------------

void qzLabelledItemPosition(qzItem* item, int* x, int* y)
{
    RECT rect;
    // With neither window present the answer is 0, 0, with no conversion from the screen.
    if (!qzItemUnionRect(item->GetHWND(), item->labelHWND, &rect)) {
        *x = *y = 0;
        return;
    }
    POINT corner = {rect.left, rect.top};
    if (qzWindow* parent = item->GetParent())
        if (HWND h = parent->GetHWND())
            ::ScreenToClient(h, &corner);
    *x = corner.x;
    *y = corner.y;
}

// The character width comes from the label font even if there is no label window; width and height
// are then 0. The text passes through the shared buffer and overwrites what was there.
void qzMeasureItemLabel(qzItem* item, int limit, float* charWidth, float* width, float* height)
{
    int average = 0;
    qzGetCharSize(item->GetHWND(), &average, nullptr, item->GetLabelFont());
    *charWidth = (float)average;
    *width = *height = 0;
    if (!item->labelHWND)
        return;
    char* buffer = qzGetSharedTextBuffer();
    buffer[0] = 0;
    GetWindowTextA(item->labelHWND, buffer, limit + 1);
    item->GetTextExtent(buffer, width, height, nullptr, nullptr, item->GetLabelFont());
}

// Places the label at the item's corner and cuts its room out of the control's rectangle, which
// the caller fills in beforehand and which stays untouched without a label. The control itself is
// moved by the caller.
void qzPlaceItemLabel(qzItem* item, int x, int y, int limit, int verticalGap, qzFont* gapFont, int* controlX,
                      int* controlY, int* controlW, int* controlH)
{
    HWND label = item->labelHWND;
    if (!label)
        return;
    float cL, tw, th;
    qzMeasureItemLabel(item, limit, &cL, &tw, &th);
    if (item->GetLabelPosition() == qzVERTICAL) {
        // The label goes above: with y 10, a text 16 high and a gap of 2, the control starts at 28
        // and a height of 80 shrinks to 62.
        MoveWindow(label, x, y, (int)tw, (int)th, TRUE);
        *controlY = y + (int)th + verticalGap;
        *controlH -= (int)th + verticalGap;
    } else {
        int gap = 0;
        qzGetCharSize(item->GetHWND(), &gap, nullptr, gapFont);
        MoveWindow(label, x, y, (int)(cL + tw), (int)th, TRUE);
        // The label window is one character wider than its text, and a gap of one character in
        // gapFont follows it: 7 + 7 + 46 moves the control 60 to the right. A null controlW means
        // the caller does not want its width reduced.
        int across = (int)(gap + cL + tw);
        *controlX = x + across;
        if (controlW)
            *controlW -= across;
    }
}

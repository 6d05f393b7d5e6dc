// The portable device-context layer and the Win32 driver that every window-system kind shares.
#include "graphics/qzDC.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/qzFloatMath.h"
#include "foundation/qzList.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzMetaFile.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "graphics/qzStockObjects.h"
#include "graphics/qzPrinterDC.h"

// Starts with null entries. The code here tests an entry before calling it, so contexts that have
// no window work without any of these services.
qzDCWindowServices qzDCWindow = {};

// ---------------------------------------------------------------------------------------------
// qzDCBase

qzDCBase::qzDCBase()
    : stateFlag(TRUE), deviceKind(0), ok(FALSE), clipping(FALSE), interactive(FALSE),
      logicalOriginX(0), logicalOriginY(0), deviceOriginX(0), deviceOriginY(0),
      logicalScaleX(1.0f), logicalScaleY(1.0f), userScaleX(1.0f), userScaleY(1.0f),
      mappingMode(MM_TEXT), minX(0), minY(0), maxX(0), maxY(0), title(nullptr), colour(FALSE),
      logicalFunction(-1), backgroundMode(0), pen(nullptr), brush(nullptr), backgroundBrush(nullptr),
      font(nullptr), autoReselect(TRUE)
{
}

qzDCBase::~qzDCBase()
{
    delete[] title;
}

void qzDCBase::DrawPoint(qzPoint& point)
{
    DrawPoint(point.x, point.y);
}

// Copies the list's points into an array for the array forms.
static qzPoint* PointsOfList(qzList* list, int* count)
{
    *count = list ? list->Number() : 0;
    // An empty or null list gives a null array and a count of 0; qzDC's array forms return on that
    // count before they read a point.
    if (*count <= 0)
        return nullptr;
    // The caller's to delete[].
    qzPoint* points = new qzPoint[*count];
    int i = 0;
    for (qzNode* node = list->First(); node && i < *count; node = node->Next(), ++i) {
        qzPoint* p = (qzPoint*)node->Data();
        points[i].x = p->x;
        points[i].y = p->y;
    }
    return points;
}

// The points are copied only for the length of the call; the list and its points stay the
// caller's.
void qzDCBase::DrawLines(qzList* list, float xoffset, float yoffset)
{
    int n;
    qzPoint* points = PointsOfList(list, &n);
    DrawLines(n, points, xoffset, yoffset);
    delete[] points;
}

void qzDCBase::DrawPolygon(qzList* list, float xoffset, float yoffset, int fillRule)
{
    int n;
    qzPoint* points = PointsOfList(list, &n);
    DrawPolygon(n, points, xoffset, yoffset, fillRule);
    delete[] points;
}

// Copies the colour, so the caller's object may go afterwards; null leaves the present colour in
// place.
void qzDCBase::SetTextForeground(qzColour* c)
{
    if (c)
        textForeground = *c;
}

void qzDCBase::SetTextBackground(qzColour* c)
{
    if (c)
        textBackground = *c;
}

void qzDCBase::SetLogicalOrigin(float x, float y)
{
    logicalOriginX = x;
    logicalOriginY = y;
}

void qzDCBase::SetDeviceOrigin(float x, float y)
{
    deviceOriginX = x;
    deviceOriginY = y;
}

// Only stores the scale. The conversions follow it at once, but the native extents are set in
// qzDC::SetMapMode, which also assigns both logical scales anew from its mode.
void qzDCBase::SetLogicalScale(float x, float y)
{
    logicalScaleX = x;
    logicalScaleY = y;
}

void qzDCBase::GetSize(float* width, float* height)
{
    // The PostScript context starts its box at (1000, 1000, -1000, -1000): nothing drawn yet.
    if (minX != 1000 || minY != 1000 || maxX != -1000 || maxY != -1000) {
        *width = maxX - minX;
        *height = maxY - minY;
    } else {
        *width = 0;
        *height = 0;
    }
}

void qzDCBase::GetSizeMM(float* width, float* height)
{
    *width = 0;
    *height = 0;
}

// Only ever widens the box. From the constructor's zeros, a first point (50, 60) gives the box (0,
// 0) to (50, 60), so the origin stays inside.
void qzDCBase::CalcBoundingBox(float x, float y)
{
    if (x < minX)
        minX = x;
    if (y < minY)
        minY = y;
    // Written negated so that it also holds against a maximum that is not a number: the next
    // coordinate then replaces it.
    if (!(x <= maxX))
        maxX = x;
    if (!(y <= maxY))
        maxY = y;
}

// ---------------------------------------------------------------------------------------------
// qzDC: native context handling

QZ_IMPLEMENT_ABSTRACT_CLASS(qzDC, qzObject)


qzDC::qzDC()
    : clipX1(0), clipY1(0), clipX2(0), clipY2(0), clipSaves(0), windowExtX(1000), windowExtY(1000), window(nullptr),
      selectedBitmap(nullptr), outputFile(nullptr), nativeDC(nullptr), lastBackgroundTarget(nullptr),
      lastBackgroundColour(0), initialBitmap(nullptr), initialPen(nullptr), initialBrush(nullptr),
      initialFont(nullptr), initialPalette(nullptr), known(), textBound(), ownContextWindow(nullptr), ownContext(FALSE),
      pointRoom(nullptr), pointRoomSize(0), fontWidths(nullptr), fontWidthsNext(0), lastWidths(nullptr),
      lastWidthsFont(nullptr), lastWidthsFreed(0), waitingDC(nullptr),
      drawingDepth(0), linesMayWait(FALSE)
{
    // The zeroes that known starts with would read as black text already set; this puts in values
    // that match no real setting.
    RefreshNativeState();
    ok = TRUE;
    // Takes a use of the brush, which SelectOldObjects gives back.
    backgroundBrush = StockWhiteBrush;
    if (backgroundBrush)
        backgroundBrush->Use();
    // The stock colours are tested because a context may be made before they exist; the text
    // colours then stay unset and DrawText leaves the native ones alone.
    if (StockBlackColour)
        textForeground = *StockBlackColour;
    if (StockWhiteColour)
        textBackground = *StockWhiteColour;
    colour = qzColourDisplay();
}

namespace {
// Which device context last drew on each of the native contexts drawn on lately. A context trusts
// what it remembers of a native context only while it finds itself here: another context that
// drew on the same native context since (two contexts on one window) has taken the entry over,
// and an entry pushed out by others leaves nothing to trust either.
struct NativeClaim {
    HDC dc;
    const qzDC* owner;
};
// A small ring: a ninth native context pushes out the entry claimed longest ago, whose owner then
// merely sets its state again.
const int kClaims = 8;
NativeClaim claims[kClaims];
int nextClaim;

// False both for another owner and for no entry, since either way the remembered state cannot be
// relied on.
bool HasClaim(HDC dc, const qzDC* owner)
{
    for (const NativeClaim& c : claims)
        if (c.dc == dc)
            return c.owner == owner;
    return false;
}

void Claim(HDC dc, const qzDC* owner)
{
    for (NativeClaim& c : claims)
        if (c.dc == dc) {
            // Lines another context left waiting on this native context come before what this
            // one draws there.
            if (c.owner && c.owner != owner)
                const_cast<qzDC*>(c.owner)->DrawWaitingLines();
            c.owner = owner;
            return;
        }
    // No entry for this native context yet: the next slot of the ring is overwritten, whoever held
    // it.
    claims[nextClaim] = {dc, owner};
    nextClaim = (nextClaim + 1) % kClaims;
}

// Needed before a context goes: Claim calls DrawWaitingLines on the owner it finds, and a new
// context made at the same address would otherwise inherit the claim.
void DropClaims(const qzDC* owner)
{
    for (NativeClaim& c : claims)
        if (c.owner == owner)
            c = {nullptr, nullptr};
}
}  // namespace

qzDC::~qzDC()
{
    // Comes first, while the native context the lines wait for still exists and has its pen.
    DrawWaitingLines();
    delete[] outputFile;
    outputFile = nullptr;
    if (nativeDC) {
        // Puts the original objects back before the native context is deleted, so that none of the
        // library's pens, brushes, fonts or bitmaps is still selected in it.
        SelectOldObjects(nativeDC);
        DeleteDC(nativeDC);
        nativeDC = nullptr;
    }
    delete[] pointRoom;
    delete[] fontWidths;
    DropClaims(this);
}

// Forgets what is believed about the native context and changes nothing in it. The marks equal no
// real setting: raster operations and background modes start at 1, and CLR_INVALID is no colour.
// The next use of each setting therefore reaches the native context. The initial objects are kept,
// as they must still be put back.
void qzDC::RefreshNativeState()
{
    known.dc = nullptr;
    known.pen = known.brush = known.font = nullptr;
    known.textColour = known.backgroundColour = CLR_INVALID;
    known.backgroundMode = known.rop = 0;
    textBound.dc = nullptr;
    lastBackgroundTarget = nullptr;
}

// Gives the context's own native context, or else borrows the window's; the result may be null.
// Each call is paired with GiveBackNative, normally through NativeHold. Unless the caller asks to
// keep them, waiting lines are drawn first, so whatever the caller does next lands on top of them.
HDC qzDC::TakeNative(Bool keepLines)
{
    if (!keepLines)
        DrawWaitingLines();
    HDC dc = nativeDC;
    if (!dc && window && qzDCWindow.getHDC)
        dc = qzDCWindow.getHDC(window);
    // A different native context, or one that another qzDC has drawn on since, makes the
    // remembered state worthless. It is dropped before the claim is made, so the operations that
    // follow select their objects again.
    if (dc && (known.dc != dc || !HasClaim(dc, this))) {
        DrawWaitingLines();
        RefreshNativeState();
        known.dc = dc;
        Claim(dc, this);
    }
    return dc;
}

// Only a borrowed context is returned. One held in nativeDC, as between BeginDrawing and
// EndDrawing, stays with its state remembered.
void qzDC::GiveBackNative(HDC dc)
{
    if (!dc || dc == nativeDC || !window || !qzDCWindow.releaseHDC)
        return;
    qzDCWindow.releaseHDC(window);
    // A window's borrowed context comes back with its state reset, unless it is the window's own.
    if (!WindowKeepsItsContext())
        RefreshNativeState();
}

// The class style is asked for once per window handle and remembered, since this runs after every
// borrowed operation. CS_OWNDC gives a window one lasting context whose settings survive a
// release.
Bool qzDC::WindowKeepsItsContext()
{
    HWND hwnd = qzDCWindow.getHWND ? qzDCWindow.getHWND(window) : nullptr;
    if (hwnd != ownContextWindow) {
        ownContextWindow = hwnd;
        ownContext = hwnd && (GetClassLongPtrA(hwnd, GCL_STYLE) & CS_OWNDC) != 0;
    }
    return ownContext;
}

// The caller may change anything on the native context, so the remembered state is forgotten here
// and again in ReleaseAcquiredHDC. Each call needs its release.
HDC qzDC::AcquireHDC()
{
    HDC dc = TakeNative();
    RefreshNativeState();
    return dc;
}

void qzDC::ReleaseAcquiredHDC(HDC dc)
{
    RefreshNativeState();
    GiveBackNative(dc);
}

// One operation's hold on the native context. Holds nest: an operation that reselects its pen
// before it draws borrows a window's context once.
class qzDC::NativeHold {
public:
    explicit NativeHold(qzDC* dc, Bool keepLines = FALSE) : dc_(dc), hdc_(dc->TakeNative(keepLines)) {}
    ~NativeHold() { dc_->GiveBackNative(hdc_); }
    // A copy would give the same native context back twice.
    NativeHold(const NativeHold&) = delete;
    NativeHold& operator=(const NativeHold&) = delete;
    // Lets a hold be passed wherever an HDC is expected; it may be null.
    operator HDC() const { return hdc_; }

private:
    qzDC* dc_;
    HDC hdc_;
};

namespace {
// Rounds towards zero: 2.7 gives 2 and -2.7 gives -2. FloorPoints rounds downwards instead.
inline int Trunc(float v)
{
    return (int)v;
}

inline COLORREF NativeColour(qzColour& c)
{
    return RGB(c.Red(), c.Green(), c.Blue());
}
}  // namespace

void qzDC::ScrollOffset(int* dx, int* dy)
{
    *dx = 0;
    *dy = 0;
    if (window && qzDCWindow.scrollOffset)
        qzDCWindow.scrollOffset(window, dx, dy);
}

// Keeps the window's native context in nativeDC until the matching EndDrawing, so the operations
// between neither borrow nor lose their settings. The depth is also what allows lines to wait.
void qzDC::BeginDrawing()
{
    DrawWaitingLines();
    ++drawingDepth;
    if (window && qzDCWindow.getHDC) {
        nativeDC = qzDCWindow.getHDC(window);
        RefreshNativeState();
    }
}

// The lines are drawn before the release, while the native context they were collected for is
// still held.
void qzDC::EndDrawing()
{
    DrawWaitingLines();
    if (drawingDepth > 0)
        --drawingDepth;
    if (window && qzDCWindow.releaseHDC) {
        qzDCWindow.releaseHDC(window);
        // With nested drawings the window still counts holds, and nativeDC stays for the outer
        // one. It is forgotten only when the count reaches 0 or no count can be had.
        if (!qzDCWindow.hdcCount || qzDCWindow.hdcCount(window) == 0) {
            nativeDC = nullptr;
            RefreshNativeState();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Selection

// Selects a native object unless it is in place already, remembering the native context's own
// object of that kind the first time one is replaced.
template <class Handle> void qzDC::PutIntoNative(HDC dc, HGDIOBJ native, Handle& initial, HGDIOBJ& known)
{
    if (!dc || !native || native == known)
        return;
    // Waiting lines take whatever pen is in place when they are drawn, so they must go out before
    // the selection changes.
    DrawWaitingLines();
    HGDIOBJ old = SelectObject(dc, native);
    if (!initial)
        initial = (Handle)old;
    // SelectObject answers null when it fails; the object then counts as unknown and the next
    // selection tries again.
    known = old ? native : nullptr;
}

// Pens, brushes and fonts are selected alike: the DC holds a use of the object, and the native
// object first replaced is remembered so that selecting nothing puts it back.
template <class Handle> void qzDC::SelectDrawingObject(qzGDIObject* object, Handle& initial, HGDIOBJ& known)
{
    // Selecting what is in place already changes nothing: waiting lines go on waiting.
    NativeHold dc(this, TRUE);
    if (!object) {
        // The initial object is put back and forgotten, so the next selection records it afresh.
        // Without one, nothing was ever replaced and there is nothing to undo.
        if (initial) {
            DrawWaitingLines();
            if (dc)
                SelectObject(dc, initial);
            known = dc ? (HGDIOBJ)initial : nullptr;
            initial = nullptr;
        }
        return;
    }
    // Makes sure there is a native object before its handle is read. PutIntoNative then compares
    // handles, so reselecting the same pen costs no native call, while a pen with a new handle is
    // selected again.
    object->CreateNative();
    PutIntoNative(dc, (HGDIOBJ)object->GetNativeHandle(), initial, known);
}

// The context holds a usage count of the pen, brush or font it has selected; selecting the one
// it holds again leaves the count as it is.
template <class T> static void HoldInstead(T*& held, T* next)
{
    // Without this, releasing before using could take the count of the very object being kept down
    // to nothing.
    if (held == next)
        return;
    if (held)
        held->Release();
    if (next)
        next->Use();
    held = next;
}

// The pointer and its usage count change even when there is no native context to select into.
// ReselectPen repeats the selection before drawing.
void qzDC::SetPen(qzPen* p)
{
    HoldInstead(pen, p);
    SelectDrawingObject(p, initialPen, known.pen);
}

void qzDC::SetBrush(qzBrush* b)
{
    HoldInstead(brush, b);
    SelectDrawingObject(b, initialBrush, known.brush);
}

void qzDC::SetFont(qzFont* f)
{
    // The bound belongs to the font held: a native font let go of may be freed and its handle
    // given to another.
    if (f != font)
        textBound.dc = nullptr;
    HoldInstead(font, f);
    SelectDrawingObject(f, initialFont, known.font);
}

// Selects the current font's native font as it is (drawing text makes no font).
void qzDC::SelectFontInto(HDC dc)
{
    if (font)
        PutIntoNative(dc, (HGDIOBJ)font->GetNativeHandle(), initialFont, known.font);
}

void qzDC::SetColourMap(qzColourMap* map)
{
    NativeHold dc(this);
    if (!map) {
        if (initialPalette) {
            // A palette goes through SelectPalette, as SelectObject does not take one; TRUE
            // selects it as a background palette, which does not force the system colours to
            // change.
            if (dc)
                SelectPalette(dc, initialPalette, TRUE);
            initialPalette = nullptr;
        }
        return;
    }
    HPALETTE palette = (HPALETTE)map->GetHPALETTE();
    if (palette && dc) {
        HPALETTE old = SelectPalette(dc, palette, TRUE);
        // Only the palette replaced first is remembered: it is the one to put back, whatever is
        // selected in between.
        if (!initialPalette)
            initialPalette = old;
        RealizePalette(dc);
    }
}

void qzDC::SetBackground(qzBrush* b)
{
    if (backgroundBrush)
        backgroundBrush->Release();
    if (b)
        b->Use();
    backgroundBrush = b;
    if (!b)
        return;
    b->CreateNative();
    qzColour& c = b->GetColour();
    COLORREF native = NativeColour(c);
    if (window && qzDCWindow.setPeerBackground) {
        // A transparent brush gives the window the null brush, so erasing paints nothing; the
        // colour is passed along either way.
        if (b->GetStyle() == qzTRANSPARENT)
            qzDCWindow.setPeerBackground(window, (HBRUSH)GetStockObject(NULL_BRUSH), native, TRUE);
        else
            qzDCWindow.setPeerBackground(window, (HBRUSH)b->GetNativeHandle(), native, FALSE);
    }
    NativeHold dc(this);
    // Colour and target are compared together, as the same colour on another native context still
    // has to be set. RefreshNativeState clears the target, which forces the call.
    if (native != lastBackgroundColour || (HDC)dc != lastBackgroundTarget) {
        if (dc) {
            SetBkColor(dc, native);
            known.backgroundColour = native;
        }
        lastBackgroundColour = native;
        lastBackgroundTarget = dc;
    }
}

// Any mode other than qzTRANSPARENT counts as opaque.
void qzDC::SetNativeBackgroundMode(HDC dc, int mode)
{
    int native = mode == qzTRANSPARENT ? TRANSPARENT : OPAQUE;
    if (dc && native != known.backgroundMode) {
        SetBkMode(dc, native);
        known.backgroundMode = native;
    }
}

void qzDC::SetBackgroundMode(int mode)
{
    // Kept so that DrawText can apply it again after the native state has been forgotten or reset.
    backgroundMode = mode;
    NativeHold dc(this);
    SetNativeBackgroundMode(dc, mode);
}

// Maps a drawing function to the pen's raster operation; a number without a case here draws as
// plain copy.
int qzLogicalFunctionToROP2(int function)
{
    switch (function) {
    case qzCLEAR: return R2_WHITE;
    case qzXOR: return R2_NOTXORPEN;  // inverts white under a black pen, so XOR outlines show
    case qzINVERT: return R2_NOT;
    case qzOR_REVERSE: return R2_MERGEPENNOT;
    case qzAND_REVERSE: return R2_MASKPENNOT;
    case qzAND: return R2_MASKPEN;
    case qzAND_INVERT: return R2_MASKNOTPEN;
    case qzSRC_INVERT: return R2_NOTCOPYPEN;
    case qzOR_INVERT: return R2_MERGENOTPEN;
    case qzOR: return R2_MERGEPEN;
    case qzSET: return R2_BLACK;
    default: return R2_COPYPEN;
    }
}

// The counterpart for Blit, with 16 and 17 accepted in addition. WHITENESS, DSTINVERT and
// BLACKNESS read no source, so those functions need no source context. Functions without a case
// copy.
DWORD qzLogicalFunctionToBlitROP(int function)
{
    switch (function) {
    case qzCLEAR: return WHITENESS;
    case qzXOR: return SRCINVERT;
    case qzINVERT: return DSTINVERT;
    case qzOR_REVERSE:
    case qzOR: return MERGEPAINT;
    case qzAND_REVERSE: return SRCERASE;
    case qzAND: return MERGECOPY;
    case qzSRC_INVERT: return NOTSRCCOPY;
    case qzSET: return BLACKNESS;
    case 16: return SRCPAINT;
    case 17: return SRCAND;
    default: return SRCCOPY;
    }
}

void qzDC::SetLogicalFunction(int function)
{
    logicalFunction = function;
    // Taking the hold draws the waiting lines, which thus still use the old raster operation.
    NativeHold dc(this);
    // A negative function means none chosen: it is stored, the native operation stays as it is,
    // and CanWaitLines treats it like copy.
    if (!dc || function < 0)
        return;
    int rop = qzLogicalFunctionToROP2(function);
    if (rop != known.rop) {
        SetROP2(dc, rop);
        known.rop = rop;
    }
}

// Puts back the object first replaced of each kind and gives up the uses this context holds. It
// belongs at the end of the context's life: the pen, brush and font pointers are not cleared after
// their release.
void qzDC::SelectOldObjects(HDC dc)
{
    DrawWaitingLines();
    if (dc) {
        if (initialBitmap) {
            SelectObject(dc, initialBitmap);
            initialBitmap = nullptr;
            if (selectedBitmap) {
                // A bitmap can be selected into one native context at a time, so it is told that
                // it is free again.
                selectedBitmap->SetSelectedInto(nullptr);
                selectedBitmap = nullptr;
            }
        }
        if (initialPen) {
            SelectObject(dc, initialPen);
            initialPen = nullptr;
        }
        if (initialBrush) {
            SelectObject(dc, initialBrush);
            initialBrush = nullptr;
        }
        if (initialFont) {
            SelectObject(dc, initialFont);
            initialFont = nullptr;
        }
        if (initialPalette) {
            SelectPalette(dc, initialPalette, TRUE);
            initialPalette = nullptr;
        }
    }
    RefreshNativeState();
    if (font)
        font->Release();
    if (pen)
        pen->Release();
    if (brush)
        brush->Release();
    if (backgroundBrush)
        backgroundBrush->Release();
}

// ---------------------------------------------------------------------------------------------
// Clipping

void qzDC::SetClippingRegion(float x, float y, float width, float height)
{
    clipping = TRUE;
    // Rounded outward, so that nothing drawn inside the box the caller asked for is cut off.
    clipX1 = (int)floorf(x);
    // With y = 10.5 and height = 20.2 the edges are 10 and 31, since 30.7 rounds up.
    clipY1 = (int)floorf(y);
    clipX2 = (int)ceilf(x + width);
    clipY2 = (int)ceilf(y + height);
    // The hold draws the lines still waiting, so they are not cut by a clip set after them.
    NativeHold dc(this);
    // A recording keeps the state from before the clip, and the clip ends by going back to it:
    // every reader of the picture takes SaveDC and RestoreDC, while some readers (libwmf) keep
    // clipping through a region selected to end it and lose whatever is drawn afterwards.
    if (dc && IsKindOf(QZ_CLASSINFO(qzMetaFileDC)) && SaveDC(dc))
        clipSaves++;
    // Intersects with the clip already in force: a second region narrows the first instead of
    // replacing it.
    ApplyClipping(dc);
}

Bool qzDC::GetVisibleArea(float* left, float* top, float* right, float* bottom)
{
    // A recording has no visible surface whose clip box could be asked for.
    if (IsKindOf(QZ_CLASSINFO(qzMetaFileDC)))
        return FALSE;
    NativeHold dc(this);
    RECT box;
    // NULLREGION is 1 and an error is 0, so one comparison covers an empty area and a failure.
    if (!dc || GetClipBox(dc, &box) <= NULLREGION)
        return FALSE;
    // Drawing adds the scroll offset, so it is taken off here. At an offset of -100, the window's
    // left edge 0 is 100 in the caller's coordinates.
    int dx, dy;
    ScrollOffset(&dx, &dy);
    *left = (float)(box.left - dx);
    *top = (float)(box.top - dy);
    *right = (float)(box.right - dx);
    *bottom = (float)(box.bottom - dy);
    return TRUE;
}

// The scroll is added only on the way to the native context; the stored corners stay in the
// caller's coordinates for GetClippingRegion.
void qzDC::ApplyClipping(HDC dc)
{
    if (!clipping || !dc)
        return;
    int dx, dy;
    ScrollOffset(&dx, &dy);
    IntersectClipRect(dc, clipX1 + dx, clipY1 + dy, clipX2 + dx, clipY2 + dy);
}

void qzDC::DestroyClippingRegion()
{
    NativeHold dc(this);
    // Every recorded clip saved the state once, and a negative argument counts levels back: after
    // two clips, -2 undoes both. Other contexts drop their clip region altogether.
    if (dc && clipSaves > 0) {
        // Back to the state before the clip; the pens, brushes, fonts and colours selected since
        // are gone with it, so the next drawing selects its own anew.
        RestoreDC(dc, -clipSaves);
        RefreshNativeState();
    } else if (clipping && dc) {
        SelectClipRgn(dc, nullptr);
    }
    clipSaves = 0;
    clipping = FALSE;
}

// Answers the region as rounded outward: a height of 20.2 from 10.5 comes back as 10 and 21. All
// zeros mean that there is no clip.
void qzDC::GetClippingRegion(float* x, float* y, float* width, float* height)
{
    if (clipping) {
        *x = (float)clipX1;
        *y = (float)clipY1;
        *width = (float)(clipX2 - clipX1);
        *height = (float)(clipY2 - clipY1);
    } else {
        *x = *y = *width = *height = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Mapping

void qzDC::SetMapMode(int mode)
{
    // Remembered even without a native context, because SetUserScale calls this again with the
    // stored mode.
    mappingMode = mode;
    NativeHold dc(this);
    if (!dc)
        return;
    int pixelWidth = GetDeviceCaps(dc, HORZRES);
    int pixelHeight = GetDeviceCaps(dc, VERTRES);
    int mmWidth = GetDeviceCaps(dc, HORZSIZE);
    int mmHeight = GetDeviceCaps(dc, VERTSIZE);
    // Without both sizes no pixels per millimetre can be worked out; the scales and the native
    // mapping stay as they were.
    if (pixelWidth == 0 || pixelHeight == 0 || mmWidth == 0 || mmHeight == 0)
        return;
    // Pixels per millimetre: 1920 pixels across 480 mm give 4.
    float px = (float)pixelWidth / (float)mmWidth;
    float py = (float)pixelHeight / (float)mmHeight;
    switch (mode) {
    case MM_LOMETRIC:
        logicalScaleX = px / 10;
        logicalScaleY = py / 10;
        break;
    case MM_TWIPS:
        // Millimetres in a twip, 25.4 / 1440.
        logicalScaleX = px * 0.017638888906880555f;
        logicalScaleY = py * 0.017638888906880555f;
        break;
    case MM_POINTS:
        // Millimetres in a point, 25.4 / 72.
        logicalScaleX = px * 0.35277777813761113f;
        logicalScaleY = py * 0.35277777813761113f;
        break;
    case MM_METRIC:
        logicalScaleX = px;
        logicalScaleY = py;
        break;
    // Any other mode, MM_TEXT among them, makes one unit one pixel before the user scale.
    default:
        logicalScaleX = 1.0f;
        logicalScaleY = 1.0f;
        break;
    }
    // Windows takes the extents set below only in a mode with free scaling; in MM_TEXT they would
    // be ignored.
    if (::GetMapMode(dc) != MM_ANISOTROPIC)
        ::SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 1000, 1000, nullptr);
    // The extent follows from the scale alone: the origins are the viewport and window origins,
    // so folding them into the extent would make the native mapping disagree with the
    // LogicalToDevice conversions as soon as an origin is not 0.
    windowExtX = Trunc(1000 / (logicalScaleX * userScaleX));
    windowExtY = Trunc(1000 / (logicalScaleY * userScaleY));
    SetWindowExtEx(dc, windowExtX, windowExtY, nullptr);
    SetViewportOrgEx(dc, Trunc(deviceOriginX), Trunc(deviceOriginY), nullptr);
    SetWindowOrgEx(dc, Trunc(logicalOriginX), Trunc(logicalOriginY), nullptr);
}

// Runs the mapping again, as the native extents combine the user scale with the mode's scale.
void qzDC::SetUserScale(float x, float y)
{
    userScaleX = x;
    userScaleY = y;
    SetMapMode(mappingMode);
}

void qzDC::SetLogicalOrigin(float x, float y)
{
    qzDCBase::SetLogicalOrigin(x, y);
    NativeHold dc(this);
    // The window origin is the logical point that falls on the device origin. It is truncated
    // natively, while the conversions use the full value.
    if (dc)
        SetWindowOrgEx(dc, Trunc(x), Trunc(y), nullptr);
}

void qzDC::SetDeviceOrigin(float x, float y)
{
    qzDCBase::SetDeviceOrigin(x, y);
    NativeHold dc(this);
    if (dc)
        SetViewportOrgEx(dc, Trunc(x), Trunc(y), nullptr);
}

// Puts the library's mapping back from the stored values after Clear has worked in pixels. It
// works out no scale, so it must follow the same rules as the end of SetMapMode.
void qzDC::RestoreMapping(HDC dc)
{
    ::SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 1000, 1000, nullptr);
    SetWindowExtEx(dc, windowExtX, windowExtY, nullptr);
    SetViewportOrgEx(dc, Trunc(deviceOriginX), Trunc(deviceOriginY), nullptr);
    SetWindowOrgEx(dc, Trunc(logicalOriginX), Trunc(logicalOriginY), nullptr);
}

// With scale 2, device origin 10 and logical origin 5, device 30 gives (30 - 10) / 2 + 5 = 15.
float qzDC::DeviceToLogicalX(int x)
{
    return (x - deviceOriginX) / (logicalScaleX * userScaleX) + logicalOriginX;
}

float qzDC::DeviceToLogicalY(int y)
{
    return (y - deviceOriginY) / (logicalScaleY * userScaleY) + logicalOriginY;
}

// For distances: the scale counts and the origins do not.
float qzDC::DeviceToLogicalXRel(int x)
{
    return x / (logicalScaleX * userScaleX);
}

float qzDC::DeviceToLogicalYRel(int y)
{
    return y / (logicalScaleY * userScaleY);
}

// Floors to a whole logical unit before scaling. With scale 2, device origin 10 and logical origin
// 5, both 15 and 15.9 give 10 * 2 + 10 = 30.
int qzDC::LogicalToDeviceX(float x)
{
    return (int)(floorf(x - logicalOriginX) * (logicalScaleX * userScaleX) + deviceOriginX);
}

int qzDC::LogicalToDeviceY(float y)
{
    return (int)(floorf(y - logicalOriginY) * (logicalScaleY * userScaleY) + deviceOriginY);
}

int qzDC::LogicalToDeviceXRel(float x)
{
    return (int)(floorf(x) * (logicalScaleX * userScaleX));
}

int qzDC::LogicalToDeviceYRel(float y)
{
    return (int)(floorf(y) * (logicalScaleY * userScaleY));
}

// ---------------------------------------------------------------------------------------------
// Sizes

void qzDC::GetSize(float* width, float* height)
{
    // The resolution of the whole device: for a window's context that is the display, not the
    // window's client area.
    NativeHold dc(this);
    *width = dc ? (float)GetDeviceCaps(dc, HORZRES) : 0;
    *height = dc ? (float)GetDeviceCaps(dc, VERTRES) : 0;
}

void qzDC::GetSizeMM(float* width, float* height)
{
    NativeHold dc(this);
    *width = dc ? (float)GetDeviceCaps(dc, HORZSIZE) : 0;
    *height = dc ? (float)GetDeviceCaps(dc, VERTSIZE) : 0;
}

Bool qzDC::CanDrawBitmap()
{
    NativeHold dc(this);
    if (!dc)
        return FALSE;
    // Only raster displays and raster printers qualify; other technologies, such as plotters and
    // metafiles, answer FALSE.
    int technology = GetDeviceCaps(dc, TECHNOLOGY);
    return technology == DT_RASDISPLAY || technology == DT_RASPRINTER;
}

// ---------------------------------------------------------------------------------------------
// Drawing
//
// Each primitive holds the native context for the whole call, so that reselecting its pen and
// drawing happen on one native context (a window's is borrowed once).

// Auto reselect: the pen (or brush) selected again, which costs nothing while it is in place.
static inline void ReselectPen(qzDC* dc)
{
    // Runs the whole of SetPen, so it also repairs a selection that was lost when the native state
    // was forgotten or another context took the claim.
    if (dc->pen && dc->autoReselect)
        dc->SetPen(dc->pen);
}

static inline void ReselectBrush(qzDC* dc)
{
    if (dc->brush && dc->autoReselect)
        dc->SetBrush(dc->brush);
}

// One buffer shared by the drawing calls, good until the next call and freed with the context. It
// grows without keeping its contents and never shrinks: 10 points make room for 64, and 100 points
// then make room for exactly 100.
POINT* qzDC::PointRoom(int n)
{
    if (n > pointRoomSize) {
        delete[] pointRoom;
        pointRoomSize = n < 64 ? 64 : n;
        pointRoom = new POINT[pointRoomSize];
    }
    return pointRoom;
}

void qzDC::DrawLine(float x1, float y1, float x2, float y2)
{
    IntDrawLine(Trunc(x1), Trunc(y1), Trunc(x2), Trunc(y2));
}

void qzDC::IntDrawLine(int x1, int y1, int x2, int y2)
{
    NativeHold dc(this);
    ReselectPen(this);
    int dx, dy;
    ScrollOffset(&dx, &dy);
    x1 += dx;
    y1 += dy;
    x2 += dx;
    y2 += dy;
    MoveToEx(dc, x1, y1, nullptr);
    // LineTo leaves out the end point: a line from (0, 0) to (10, 0) sets x from 0 to 9. The box
    // below takes in the end all the same.
    LineTo(dc, x2, y2);
    CalcBoundingBox((float)x1, (float)y1);
    CalcBoundingBox((float)x2, (float)y2);
}

void qzDC::CrossHair(int x, int y)
{
    NativeHold dc(this);
    ReselectPen(this);
    // Each line reaches 2000 units to either side of the point; the box widens by that full size,
    // without the scroll.
    int x1 = x - 2000, y1 = y - 2000, x2 = x + 2000, y2 = y + 2000;
    int dx, dy;
    ScrollOffset(&dx, &dy);
    MoveToEx(dc, x1 + dx, y + dy, nullptr);
    LineTo(dc, x2 + dx, y + dy);
    MoveToEx(dc, x + dx, y1 + dy, nullptr);
    LineTo(dc, x + dx, y2 + dy);
    CalcBoundingBox((float)x1, (float)y1);
    CalcBoundingBox((float)x2, (float)y2);
}

void qzDC::DrawPoint(float x, float y)
{
    NativeHold dc(this);
    ReselectPen(this);
    // SetPixel takes no pen, so the pen's colour is passed by hand, and white when there is no
    // pen.
    COLORREF native = RGB(255, 255, 255);
    if (pen) {
        pen->CreateNative();
        native = NativeColour(pen->GetColour());
    }
    int dx, dy;
    ScrollOffset(&dx, &dy);
    SetPixel(dc, Trunc(x) + dx, Trunc(y) + dy, native);
    CalcBoundingBox(x, y);
}

void qzDC::DrawLines(int n, qzIntPoint points[], int xoffset, int yoffset)
{
    if (n <= 0)
        return;
    NativeHold dc(this);
    ReselectPen(this);
    int dx, dy;
    ScrollOffset(&dx, &dy);
    POINT* native = PointRoom(n);
    for (int i = 0; i < n; ++i) {
        native[i].x = points[i].x + xoffset + dx;
        native[i].y = points[i].y + yoffset + dy;
    }
    Polyline(dc, native, n);
    // Uses the converted points, so the box includes the offset and the scroll.
    for (int i = 0; i < n; ++i)
        CalcBoundingBox((float)native[i].x, (float)native[i].y);
}

// Real points go to the native context floored, after the (truncated) offset and the scroll.
static void FloorPoints(POINT* native, int n, qzPoint points[], float dx, float dy)
{
    for (int i = 0; i < n; ++i) {
        // Floored rather than truncated: -2.7 becomes -3 and 2.7 becomes 2, so a shape keeps its
        // proportions across 0.
        native[i].x = (LONG)qzFloorOf(points[i].x + dx);
        native[i].y = (LONG)qzFloorOf(points[i].y + dy);
    }
}

// Lines may wait only on the native context held in nativeDC within BeginDrawing and EndDrawing,
// as a borrowed one would be gone before they are drawn. The pen's native object must also be the
// one in place, since that is what will draw them.
Bool qzDC::CanWaitLines(HDC dc)
{
    // Copy mode and a solid pen: drawing the lines together or one by one sets the same pixels
    // (a dashed pen would start its dashes, or a raster operation mix, differently where they
    // cross).
    return dc && dc == nativeDC && drawingDepth > 0 && (window || linesMayWait) &&
           (logicalFunction == qzCOPY || logicalFunction < 0) && pen && pen->GetStyle() == qzSOLID &&
           (HGDIOBJ)pen->GetNativeHandle() == known.pen;
}

// Draws all collected polylines in one call, in the order they came. It has to run before anything
// that changes the native state or draws something else, which is why most holds start with it.
void qzDC::DrawWaitingLines()
{
    if (waitingCounts.empty())
        return;
    PolyPolyline(waitingDC, waitingPoints.data(), waitingCounts.data(), (DWORD)waitingCounts.size());
    waitingPoints.clear();
    waitingCounts.clear();
    waitingDC = nullptr;
}

void qzDC::DrawLines(int n, qzPoint points[], float xoffset, float yoffset)
{
    if (n <= 0)
        return;
    // Holds without drawing the waiting lines, so this polyline can join them; ReselectPen still
    // draws them if it has to change the pen.
    NativeHold dc(this, TRUE);
    ReselectPen(this);
    int sx, sy;
    ScrollOffset(&sx, &sy);
    // The offset is truncated to whole units before it is added, so an offset of 2.9 moves every
    // point by exactly 2.
    float dx = (float)(sx + Trunc(xoffset)), dy = (float)(sy + Trunc(yoffset));
    // The limit is tested before adding, so a batch can pass 8192 points by the length of its last
    // polyline. After that the batch is drawn and a new one starts with the next call.
    if (CanWaitLines(dc) && (waitingDC == dc || !waitingDC) && waitingPoints.size() < 8192) {
        waitingDC = dc;
        const size_t start = waitingPoints.size();
        waitingPoints.resize(start + (size_t)n);
        FloorPoints(waitingPoints.data() + start, n, points, dx, dy);
        waitingCounts.push_back((DWORD)n);
    } else {
        DrawWaitingLines();
        POINT* native = PointRoom(n);
        FloorPoints(native, n, points, dx, dy);
        Polyline(dc, native, n);
    }
    // The box widens now, even when the lines themselves are still waiting.
    for (int i = 0; i < n; ++i)
        CalcBoundingBox(points[i].x + dx, points[i].y + dy);
}

void qzDC::DrawPolygon(int n, qzPoint points[], float xoffset, float yoffset, int fillRule)
{
    if (n <= 0)
        return;
    NativeHold dc(this);
    ReselectPen(this);
    int sx, sy;
    ScrollOffset(&sx, &sy);
    float dx = (float)(sx + Trunc(xoffset)), dy = (float)(sy + Trunc(yoffset));
    POINT* native = PointRoom(n);
    FloorPoints(native, n, points, dx, dy);
    // An answer of 0 means the mode could not be read; it is then not put back.
    int previous = GetPolyFillMode(dc);
    int wanted = fillRule == qzODDEVEN_RULE ? ALTERNATE : WINDING;
    if (previous != wanted)
        SetPolyFillMode(dc, wanted);
    Polygon(dc, native, n);
    if (previous && previous != wanted)
        SetPolyFillMode(dc, previous);
    for (int i = 0; i < n; ++i)
        CalcBoundingBox(points[i].x + dx, points[i].y + dy);
}

namespace {
// The corners of a box as the native rectangle, rounded rectangle and ellipse take them: each
// truncated, then scrolled; they widen the bounding box once drawn.
struct NativeBox {
    int x1, y1, x2, y2;
    NativeBox(qzDC* dc, float x, float y, float width, float height)
    {
        int dx, dy;
        dc->ScrollOffset(&dx, &dy);
        x1 = Trunc(x) + dx, y1 = Trunc(y) + dy;
        // The sum is truncated, not its parts: x = 10.6 and width = 5.6 end at 16, not 15. A box
        // that starts where this one ends therefore shares its edge.
        x2 = Trunc(x + width) + dx, y2 = Trunc(y + height) + dy;
    }
    void Drawn(qzDC* dc) const
    {
        dc->CalcBoundingBox((float)x1, (float)y1);
        dc->CalcBoundingBox((float)x2, (float)y2);
    }
};
}  // namespace

void qzDC::DrawRectangle(float x, float y, float width, float height)
{
    NativeHold dc(this);
    ReselectPen(this);
    const NativeBox box(this, x, y, width, height);
    // The native right and bottom edges are exclusive: a box from 0 to 10 covers pixels 0 to 9.
    Rectangle(dc, box.x1, box.y1, box.x2, box.y2);
    box.Drawn(this);
}

void qzDC::DrawRoundedRectangle(float x, float y, float width, float height, float radius)
{
    NativeHold dc(this);
    ReselectPen(this);
    // A negative radius is a proportion of the smaller side.
    if (radius < 0)
        radius = -(radius * (width < height ? width : height));
    const NativeBox box(this, x, y, width, height);
    // RoundRect takes the full width and height of the corner ellipse, hence the doubling. A
    // radius of -0.25 on a box of 40 by 100 becomes 10, and the corner 20.
    int corner = (int)(floorf(radius) * 2);
    RoundRect(dc, box.x1, box.y1, box.x2, box.y2, corner, corner);
    box.Drawn(this);
}

void qzDC::DrawEllipse(float x, float y, float width, float height)
{
    NativeHold dc(this);
    ReselectPen(this);
    const NativeBox box(this, x, y, width, height);
    Ellipse(dc, box.x1, box.y1, box.x2, box.y2);
    box.Drawn(this);
}

// Draws the part of a circle around (xc, yc) from the first point to the second. The radius comes
// from the first point alone; the second only gives the direction in which the arc ends.
void qzDC::DrawArc(float x1, float y1, float x2, float y2, float xc, float yc)
{
    float r = sqrtf((xc - x1) * (xc - x1) + (yc - y1) * (yc - y1));
    int ix1 = Trunc(x1), iy1 = Trunc(y1), ix2 = Trunc(x2), iy2 = Trunc(y2);
    int ixc = Trunc(xc), iyc = Trunc(yc);
    // Ends that fall on the same pixel mean a full circle, drawn as an ellipse around the centre.
    if (ix1 == ix2 && iy1 == iy2) {
        DrawEllipse(xc - r, yc - r, 2 * r, 2 * r);
        return;
    }
    NativeHold dc(this);
    ReselectPen(this);
    int dx, dy;
    ScrollOffset(&dx, &dy);
    ix1 += dx;
    iy1 += dy;
    ix2 += dx;
    iy2 += dy;
    ixc += dx;
    iyc += dy;
    // Worked out again from the truncated points, so that the circle passes through the start as
    // it is drawn; r, from the exact values, serves the bounding box.
    double R = sqrt((double)(iyc - iy1) * (iyc - iy1) + (double)(ixc - ix1) * (ixc - ix1));
    int left = (int)(ixc - R), top = (int)(iyc - R), right = (int)(ixc + R), bottom = (int)(iyc + R);
    // A brush that fills turns the arc into a pie slice with its two radii; otherwise only the
    // curve is drawn.
    Bool pie = brush && brush->GetStyle() != qzTRANSPARENT;
    if (pie)
        ReselectBrush(this);
    MoveToEx(dc, ix1, iy1, nullptr);
    if (pie)
        Pie(dc, left, top, right, bottom, ix1, iy1, ix2, iy2);
    else
        Arc(dc, left, top, right, bottom, ix1, iy1, ix2, iy2);
    // Takes in the whole circle, however short the arc.
    CalcBoundingBox(xc - r, yc - r);
    CalcBoundingBox(xc + r, yc + r);
}

void qzDC::DrawEllipticArc(float, float, float, float, float, float)
{
    // Window-system contexts draw no elliptic arcs; only PostScript output has them.
}

void qzDC::DrawIcon(qzIcon* icon, float x, float y)
{
    if (!icon)
        return;
    int dx, dy;
    ScrollOffset(&dx, &dy);
    int ix = Trunc(x) + dx, iy = Trunc(y) + dy;
    {
        NativeHold dc(this);
        HICON native = (HICON)icon->GetHICON();
        if (dc && native)
            ::DrawIcon(dc, ix, iy, native);
    }
    // Only the icon's top left corner enters the box, even when there was no native icon to draw.
    CalcBoundingBox((float)ix, (float)iy);
}

// Sets font, ink, paper and background mode where they differ from what is in place, draws the
// text, then puts the paper back. Measuring the text is left out when a rough bound shows that the
// box cannot grow.
void qzDC::DrawText(const char* text, float x, float y, Bool)
{
    if (!text)
        return;
    NativeHold dc(this);
    int dx, dy;
    ScrollOffset(&dx, &dy);
    int ix = Trunc(x) + dx, iy = Trunc(y) + dy;
    int length = (int)strlen(text);
    if (dc) {
        SelectFontInto(dc);
        if (textForeground.Ok()) {
            COLORREF ink = NativeColour(textForeground);
            if (ink != known.textColour) {
                SetTextColor(dc, ink);
                known.textColour = ink;
            }
        }
        // The text background is the native background colour for this text only. The colour to
        // restore is read from the native context, not taken from SetBkColor, which a recording
        // context answers with TRUE; a recording context tells nothing, so the library's own
        // background colour goes back there.
        Bool paperSet = FALSE;
        COLORREF previous = CLR_INVALID;
        if (textBackground.Ok()) {
            COLORREF paper = NativeColour(textBackground);
            // Asked only when unknown; the answer is then kept and serves the texts that follow.
            if (known.backgroundColour == CLR_INVALID)
                known.backgroundColour = GetBkColor(dc);
            if (paper != known.backgroundColour) {
                previous = known.backgroundColour;
                if (previous == CLR_INVALID && backgroundBrush)
                    previous = NativeColour(backgroundBrush->GetColour());
                SetBkColor(dc, paper);
                known.backgroundColour = paper;
                paperSet = TRUE;
            }
        }
        SetNativeBackgroundMode(dc, backgroundMode);
        TextOutA(dc, ix, iy, text, length);
        // The native background colour has other readers: Clear fills with it, so a text's paper
        // must not stay behind.
        if (paperSet && previous != CLR_INVALID) {
            SetBkColor(dc, previous);
            known.backgroundColour = previous;
        }
    }
    // The far corner needs the text's extent only when it could reach past the box.
    CalcBoundingBox((float)ix, (float)iy);
    if (TextStaysInBox(dc, ix, iy, length))
        return;
    float width = 0, height = 0;
    GetTextExtent(text, &width, &height);
    CalcBoundingBox(ix + width, iy + height);
}

// TRUE proves that the text lies within the right and bottom of the box; FALSE only means that it
// may not, and DrawText then measures it.
Bool qzDC::TextStaysInBox(HDC dc, int x, int y, int length)
{
    if (!dc || !font)
        return FALSE;
    HGDIOBJ native = (HGDIOBJ)font->GetNativeHandle();
    // The metrics below are read from the font selected natively, so it has to be the one held
    // here.
    if (!native || native != known.font)
        return FALSE;
    TextBound& b = textBound;
    // The bound is read once for each font and mapping; the window extents belong to the key
    // because the metrics are in logical units. A failure is remembered as well, in usable.
    if (b.dc != dc || b.font != native || b.windowExtX != windowExtX || b.windowExtY != windowExtY) {
        b.dc = dc;
        b.font = native;
        b.windowExtX = windowExtX;
        b.windowExtY = windowExtY;
        // A recording context has its texts measured elsewhere (GetTextExtent): no bound here.
        DWORD kind = GetObjectType(dc);
        TEXTMETRICA tm;
        b.usable = (kind == OBJ_DC || kind == OBJ_MEMDC) && GetTextMetricsA(dc, &tm);
        if (b.usable) {
            // Room for a pixel of rounding or hinting on every character.
            b.widest = tm.tmMaxCharWidth + 2;
            b.overhang = tm.tmOverhang;
            b.height = tm.tmHeight;
        }
    }
    if (!b.usable)
        return FALSE;
    // Added in 64 bits, so that a long text cannot overflow. With x = 10, five characters, a
    // widest character of 12 + 2 and no overhang, the right end is at most 80.
    long long right = (long long)x + (long long)length * b.widest + b.overhang;
    long long bottom = (long long)y + b.height;
    return (float)right <= maxX && (float)bottom <= maxY;
}

void qzDC::FloodFill(float x, float y, qzColour* c, int style)
{
    NativeHold dc(this);
    ReselectBrush(this);
    int dx, dy;
    ScrollOffset(&dx, &dy);
    // Without a colour, black is used.
    COLORREF native = c ? NativeColour(*c) : 0;
    // The surface style fills the connected area that has the colour; the border style fills
    // outward until it meets the colour.
    ExtFloodFill(dc, Trunc(x) + dx, Trunc(y) + dy, native,
                 style == qzFLOOD_SURFACE ? FLOODFILLSURFACE : FLOODFILLBORDER);
    CalcBoundingBox(x, y);
}

// Answers whether the pixel has the pen's colour, or white without a pen; the pixel's own colour
// goes to c when one is given.
Bool qzDC::GetPixel(float x, float y, qzColour* c)
{
    int dx, dy;
    ScrollOffset(&dx, &dy);
    COLORREF pixel;
    {
        NativeHold dc(this);
        // Outside the clip this gives CLR_INVALID, whose low three bytes are 255: c then becomes
        // white, but the result is FALSE, as the full values differ.
        pixel = ::GetPixel(dc, Trunc(x) + dx, Trunc(y) + dy);
    }
    COLORREF compare = RGB(255, 255, 255);
    if (pen) {
        pen->CreateNative();
        compare = NativeColour(pen->GetColour());
    }
    if (c)
        c->Set(GetRValue(pixel), GetGValue(pixel), GetBValue(pixel));
    return pixel == compare;
}

void qzDC::Clear()
{
    // Stays empty when there is neither a window nor a selected bitmap, and nothing is filled.
    RECT area = {0, 0, 0, 0};
    if (window) {
        HWND hwnd = qzDCWindow.getHWND ? qzDCWindow.getHWND(window) : nullptr;
        if (hwnd)
            GetClientRect(hwnd, &area);
    } else if (selectedBitmap) {
        area.right = selectedBitmap->GetWidth();
        area.bottom = selectedBitmap->GetHeight();
    }
    NativeHold dc(this);
    if (!dc)
        return;
    ::SetMapMode(dc, MM_TEXT);
    // Fills with the native background colour, the one SetBackground sets and DrawText restores.
    // The area is in pixels, hence the text mapping for the fill and RestoreMapping after it.
    HBRUSH fill = CreateSolidBrush(GetBkColor(dc));
    FillRect(dc, &area, fill);
    DeleteObject(fill);
    RestoreMapping(dc);
}

Bool qzDC::Blit(float xdest, float ydest, float width, float height, qzDCBase* source, float xsrc, float ysrc,
                int function)
{
    // The device kind is tested before the cast, as another kind of context has no native context
    // to copy from.
    qzDC* src = source && source->deviceKind == qzDEVICE_WINDOWS ? (qzDC*)source : nullptr;
    HDC sourceDC = nullptr;
    HWND sourceWindow = nullptr;
    if (src) {
        // The source's waiting lines have to be on its surface before it is copied.
        src->DrawWaitingLines();
        sourceDC = src->nativeDC;
        if (!sourceDC && src->window && qzDCWindow.getHWND) {
            sourceWindow = qzDCWindow.getHWND(src->window);
            // A window without a held context is read through one of its own, which must be
            // released after the copy.
            if (sourceWindow)
                sourceDC = GetDC(sourceWindow);
        }
    }
    int xd = Trunc(xdest), yd = Trunc(ydest), xs = Trunc(xsrc), ys = Trunc(ysrc);
    int dx, dy;
    ScrollOffset(&dx, &dy);
    xd += dx;
    yd += dy;
    // Each side is shifted by its own scroll offset, as the two may be different windows.
    if (src) {
        src->ScrollOffset(&dx, &dy);
        xs += dx;
        ys += dy;
    }
    Bool result;
    {
        NativeHold dc(this);
        // Copies without stretching: one width and height serve both sides.
        result = BitBlt(dc, xd, yd, Trunc(width), Trunc(height), sourceDC, xs, ys,
                        qzLogicalFunctionToBlitROP(function));
    }
    if (sourceWindow)
        ReleaseDC(sourceWindow, sourceDC);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Text measurement

float qzDC::GetCharHeight()
{
    // Measures the font in place natively, in logical units; 0 when there is no native context or
    // no metrics.
    NativeHold dc(this);
    TEXTMETRICA tm = {};
    if (!dc || !GetTextMetricsA(dc, &tm))
        return 0;
    return (float)tm.tmHeight;
}

float qzDC::GetCharWidth()
{
    NativeHold dc(this);
    TEXTMETRICA tm = {};
    if (!dc || !GetTextMetricsA(dc, &tm))
        return 0;
    return (float)tm.tmAveCharWidth;
}

// The quick way: it needs no native context at all. The widths hold only at a total scale of 1,
// for the same native font, and while no native font has been freed since, because Windows may
// give a freed handle to a different font.
const qzDC::FontWidths* qzDC::LastWidthsOf(qzFont* font)
{
    if (!lastWidths || !font || logicalScaleX * userScaleX != 1.0f || logicalScaleY * userScaleY != 1.0f)
        return nullptr;
    // A context that kept widths is of a kind that may use them: the kind is not asked again.
    HFONT native = (HFONT)font->GetNativeHandle();
    return native && native == lastWidthsFont && qzNativeFontsFreed() == lastWidthsFreed ? lastWidths : nullptr;
}

const qzDC::FontWidths* qzDC::WidthsOf(HDC dc, qzFont* font)
{
    if (!dc || !font || logicalScaleX * userScaleX != 1.0f || logicalScaleY * userScaleY != 1.0f)
        return nullptr;
    if (const FontWidths* kept = LastWidthsOf(font))
        return kept;
    HFONT native = (HFONT)font->GetNativeHandle();
    unsigned freed = qzNativeFontsFreed();
    // Printers and recordings have their texts measured natively every time.
    if (IsKindOf(&qzPrinterDC::classRecord) || IsKindOf(&qzMetaFileDC::classRecord))
        return nullptr;
    font->CreateNative();
    native = (HFONT)font->GetNativeHandle();
    LOGFONTA logFont = {};  // the bytes after the face name are compared too
    if (!native || GetObjectA(native, sizeof logFont, &logFont) != sizeof logFont)
        return nullptr;
    if (fontWidths) {
        for (int i = 0; i < fontWidthsKept; i++) {
            const FontWidths& kept = fontWidths[i];
            // The handle alone does not identify a font once fonts have been freed, so the full
            // description is compared too.
            if (kept.font == native && memcmp(&kept.logFont, &logFont, sizeof logFont) == 0) {
                lastWidths = &kept;
                lastWidthsFont = native;
                lastWidthsFreed = freed;
                return &kept;
            }
        }
    } else {
        // The zeroed entries have a null font, which never equals the handle looked for.
        fontWidths = new FontWidths[fontWidthsKept]();
    }
    FontWidths& made = fontWidths[fontWidthsNext];
    // The slot is marked empty before it is overwritten, and the quick pointer, which may point at
    // it, is dropped. A measurement that fails then leaves nothing half filled to be found.
    made.font = nullptr;
    lastWidths = nullptr;
    // Selected only for the measurement; known.font stays true because the previous font goes back
    // right after it.
    HGDIOBJ previous = native != known.font ? SelectObject(dc, native) : nullptr;
    Bool measured = GetTextMetricsA(dc, &made.metrics) && GetCharWidth32A(dc, 0, 255, made.widths);
    if (previous)
        SelectObject(dc, previous);
    // A byte of a double-byte character set may be half a character.
    static const BYTE doubleByteSets[] = {SHIFTJIS_CHARSET, HANGUL_CHARSET, JOHAB_CHARSET, GB2312_CHARSET,
                                          CHINESEBIG5_CHARSET};
    BYTE set = made.metrics.tmCharSet;
    CPINFO codePage;
    // DEFAULT_CHARSET follows the system's code page, so it passes only when that has one byte per
    // character.
    if (!measured || memchr(doubleByteSets, set, sizeof doubleByteSets) ||
        (set == DEFAULT_CHARSET && (!GetCPInfo(CP_ACP, &codePage) || codePage.MaxCharSize != 1)))
        return nullptr;
    made.font = native;
    made.logFont = logFont;
    // Moves on only after a success, so a slot that failed is used again and the oldest entry goes
    // when all are taken.
    fontWidthsNext = (fontWidthsNext + 1) % fontWidthsKept;
    lastWidths = &made;
    lastWidthsFont = native;
    lastWidthsFreed = freed;
    return &made;
}

void qzDC::GetTextExtent(const char* text, float* width, float* height, float* descent,
                         float* externalLeading, qzFont* theFont, Bool)
{
    // A font given by the caller is measured instead of the context's own, without becoming its
    // font.
    qzFont* f = theFont ? theFont : font;
    auto sum = [&](const FontWidths* widths) {
        long total = 0;
        // Read as unsigned, because a byte above 127 would otherwise index before the table.
        // Widths of 7 and 8 for two characters give 15.
        for (const unsigned char* c = (const unsigned char*)text; *c; ++c)
            total += widths->widths[*c];
        *width = (float)total;
        *height = (float)widths->metrics.tmHeight;
        if (descent)
            *descent = (float)widths->metrics.tmDescent;
        if (externalLeading)
            *externalLeading = (float)widths->metrics.tmExternalLeading;
    };
    // An empty text is measured natively: the system gives it no height.
    Bool summed = text && *text;
    // Tried before the hold, so a repeated measurement neither borrows a window's context nor
    // draws waiting lines.
    if (const FontWidths* kept = summed ? LastWidthsOf(f) : nullptr) {
        sum(kept);
        return;
    }
    NativeHold dc(this);
    if (const FontWidths* widths = summed ? WidthsOf(dc, f) : nullptr) {
        sum(widths);
        return;
    }
    HGDIOBJ native = nullptr;
    if (f) {
        f->CreateNative();
        native = (HGDIOBJ)f->GetNativeHandle();
    }
    // A font other than the one in place is selected for the measurement only, and held meanwhile.
    Bool visiting = native && dc && native != known.font;
    HGDIOBJ previous = nullptr;
    if (visiting) {
        // The use keeps the font alive while it is selected; it is released only after the
        // previous font is back.
        f->Use();
        previous = SelectObject(dc, native);
    }
    SIZE size = {0, 0};
    TEXTMETRICA tm = {};
    // Without a native context all the results are 0.
    if (dc) {
        GetTextExtentPoint32A(dc, text ? text : "", text ? (int)strlen(text) : 0, &size);
        // Width and height do not need the metrics, so they are read only when a caller wants the
        // descent or leading.
        if (descent || externalLeading)
            GetTextMetricsA(dc, &tm);
    }
    if (visiting) {
        if (previous)
            SelectObject(dc, previous);
        f->Release();
    }
    *width = (float)size.cx;
    *height = (float)size.cy;
    if (descent)
        *descent = (float)tm.tmDescent;
    if (externalLeading)
        *externalLeading = (float)tm.tmExternalLeading;
}

// ---------------------------------------------------------------------------------------------
// Printing

Bool qzDC::StartDoc(const char* message)
{
    // Contexts that are not printers report success, so the same drawing code can run on them;
    // EndDoc, StartPage and EndPage do nothing there.
    if (!IsKindOf(&qzPrinterDC::classRecord))
        return TRUE;
    if (!nativeDC)
        return FALSE;
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = message;
    // A null name sends the output to the printer; otherwise it goes to that file.
    info.lpszOutput = outputFile;
    RefreshNativeState();
    // Windows answers a job number above 0, or 0 and below for a failure.
    return ::StartDocA(nativeDC, &info) > 0;
}

void qzDC::EndDoc()
{
    if (nativeDC && IsKindOf(&qzPrinterDC::classRecord)) {
        ::EndDoc(nativeDC);
        // What was known before the document ended is not relied on for the next one.
        RefreshNativeState();
    }
}

void qzDC::StartPage()
{
    if (nativeDC && IsKindOf(&qzPrinterDC::classRecord)) {
        ::StartPage(nativeDC);
        // Some systems reset the context's state at a page boundary.
        RefreshNativeState();
    }
}

void qzDC::EndPage()
{
    if (nativeDC && IsKindOf(&qzPrinterDC::classRecord)) {
        ::EndPage(nativeDC);
        // Some systems reset the context's state at a page boundary.
        RefreshNativeState();
    }
}

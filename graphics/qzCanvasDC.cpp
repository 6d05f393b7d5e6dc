// Canvas, memory, panel and screen device contexts: where the native context comes from.
#include "graphics/qzCanvasDC.h"

#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzCanvasDC, qzDC)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzMemoryDC, qzCanvasDC)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzPanelDC, qzCanvasDC)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzScreenDC, qzCanvasDC)

qzCanvasDC::qzCanvasDC()
{
    deviceKind = qzDEVICE_WINDOWS;
}

qzCanvasDC::qzCanvasDC(qzWindow* w)
{
    window = w;
    deviceKind = qzDEVICE_WINDOWS;
    SetBrush(StockWhiteBrush);
    SetPen(StockBlackPen);
}

// ---------------------------------------------------------------------------------------------

qzMemoryDC::qzMemoryDC()
{
    Init(nullptr);
}

qzMemoryDC::qzMemoryDC(qzDC* compatible)
{
    HDC other = nullptr;
    if (compatible) {
        // The other context is needed only while the new one is created, so it is given back at
        // once. If it yields null, the new context is compatible with the screen.
        other = compatible->AcquireHDC();
        Init(other);
        compatible->ReleaseAcquiredHDC(other);
    } else {
        Init(nullptr);
    }
}

void qzMemoryDC::Init(HDC compatible)
{
    deviceKind = qzDEVICE_WINDOWS;
    nativeDC = CreateCompatibleDC(compatible);
    ok = nativeDC != nullptr;
    SetBrush(StockWhiteBrush);
    SetPen(StockBlackPen);
}

static const char* const qzSelectedElsewhereText =
    "Error in qzMemoryDC::SelectObject\nBitmap is selected in another qzMemoryDC.\n"
    "Delete the first qzMemoryDC or use SelectObject(NULL)";
static const char* const qzNotSelectableText =
    "Error in qzMemoryDC::SelectObject\nBitmap may not be loaded, or may be selected in another "
    "qzMemoryDC.\nDelete the first qzMemoryDC to deselect bitmap.";

void qzMemoryDC::SelectObject(qzBitmap* bitmap)
{
    // Lines still waiting belong to the bitmap selected so far and must be drawn before it is
    // swapped out.
    DrawWaitingLines();
    // Putting the first bitmap back releases the current one, which GDI would otherwise refuse to
    // select into another context or delete.
    if (initialBitmap && nativeDC)
        ::SelectObject(nativeDC, initialBitmap);
    if (selectedBitmap) {
        selectedBitmap->SetSelectedInto(nullptr);
        selectedBitmap = nullptr;
    }
    if (!bitmap)
        return;
    // The old bitmap has been let go by now, so a refusal leaves this context with no bitmap.
    // Selecting the same bitmap again passes, because its link was cleared above.
    if (bitmap->GetSelectedInto() && bitmap->GetSelectedInto() != this) {
        qzFatalError(qzSelectedElsewhereText, "Vintrel Fatal Error");
        return;
    }
    selectedBitmap = bitmap;
    bitmap->SetSelectedInto(this);
    HBITMAP native = (HBITMAP)bitmap->GetHBITMAP();
    HBITMAP replaced = native && nativeDC ? (HBITMAP)::SelectObject(nativeDC, native) : nullptr;
    if (!replaced) {
        // Only reached when the fatal-error exit is intercepted (tests): leave nothing linked.
        bitmap->SetSelectedInto(nullptr);
        selectedBitmap = nullptr;
        qzFatalError(qzNotSelectableText, "Vintrel Fatal Error");
        return;
    }
    // Only the first successful selection yields the context's original bitmap. Selecting A and
    // then B stores the original at A; B again replaces that original, and the field stays as it
    // is.
    if (!initialBitmap)
        initialBitmap = replaced;
}

void qzMemoryDC::GetSize(float* width, float* height)
{
    // The size is that of the selected bitmap in pixels, and 0 by 0 without one.
    if (selectedBitmap) {
        *width = (float)selectedBitmap->GetWidth();
        *height = (float)selectedBitmap->GetHeight();
    } else {
        *width = 0;
        *height = 0;
    }
}

// ---------------------------------------------------------------------------------------------

qzPanelDC::qzPanelDC() : panel(nullptr) {}

qzPanelDC::qzPanelDC(qzPanel* p) : qzPanelDCBase((qzWindow*)p), panel(p) {}

// ---------------------------------------------------------------------------------------------

qzScreenDC::qzScreenDC()
{
    nativeDC = GetDC(nullptr);
}

qzScreenDC::~qzScreenDC()
{
    if (nativeDC) {
        // Pens, brushes and fonts of this program must be out of the shared screen context before
        // it goes back.
        SelectOldObjects(nativeDC);
        ReleaseDC(nullptr, nativeDC);
        // Cleared so that the base destructors, which run next, do not handle a context already
        // released.
        nativeDC = nullptr;
    }
}

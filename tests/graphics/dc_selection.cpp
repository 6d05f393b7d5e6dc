// Selecting pens, brushes, fonts and bitmaps: the initial objects come back once, uses balance.
#include <doctest/doctest.h>

#include <string>

#include "dc_fixture.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzPrinterDC.h"

using dctest::Canvas;

TEST_CASE("a fresh memory context: kind, state and defaults")
{
    dctest::EnsureStockObjects();
    // Stock objects are made first because the new context selects the black pen and white brush
    // as it is built.
    qzMemoryDC dc;
    CHECK(dc.Ok());
    CHECK(dc.deviceKind == qzDEVICE_WINDOWS);
    CHECK(dc.GetStateFlag());
    CHECK(dc.GetMapMode() == MM_TEXT);
    CHECK(dc.GetLogicalFunction() == -1);
    // These compare pointers: the context holds the stock objects themselves, not copies with the
    // same look.
    CHECK(dc.GetPen() == StockBlackPen);
    CHECK(dc.GetBrush() == StockWhiteBrush);
    CHECK(dc.GetBackground() == StockWhiteBrush);
    CHECK(dc.GetTextForeground().Ok());
    CHECK(dc.GetTextBackground().Red() == 255);
    CHECK(dc.CanGetTextExtent());
    CHECK(dc.IsKindOf(QZ_CLASSINFO(qzCanvasDC)));
    CHECK(dc.IsKindOf(QZ_CLASSINFO(qzDC)));
    CHECK_FALSE(dc.IsKindOf(QZ_CLASSINFO(qzPrinterDC)));
    // Both start at -1, so a result of 0 shows that GetSize writes its outputs even when no bitmap
    // is selected.
    float w = -1, h = -1;
    dc.GetSize(&w, &h);  // no bitmap
    CHECK(w == 0);
    CHECK(h == 0);
    // A memory context is no printer: the document calls do nothing and succeed.
    CHECK(dc.StartDoc("nothing"));
    dc.StartPage();
    dc.EndPage();
    dc.EndDoc();
}

TEST_CASE("the native context's first pen is remembered once and restored by a null pen")
{
    dctest::EnsureStockObjects();
    qzMemoryDC dc;  // selects the black stock pen already
    // A new native context starts with the platform's black pen, so this is the handle that the
    // first selection pushes out and that initialPen has to keep.
    HGDIOBJ original = GetStockObject(BLACK_PEN);
    CHECK(dc.initialPen == original);
    qzPen red("RED", 1, qzSOLID), blue("BLUE", 3, qzSOLID);
    dc.SetPen(&red);
    dc.SetPen(&blue);
    // Only the first selection may fill initialPen. If the blue pen had overwritten it with the
    // handle of the red one, the null pen below would put back the wrong object.
    CHECK(dc.initialPen == original);
    CHECK(GetCurrentObject(dc.nativeDC, OBJ_PEN) == blue.GetNativeHandle());
    // The null pen puts the original handle back and clears both the current pen and initialPen.
    // It also leaves red and blue unselected before they are destroyed, which happens before dc
    // goes because locals are destroyed in reverse order.
    dc.SetPen(nullptr);
    CHECK(dc.GetPen() == nullptr);
    CHECK(dc.initialPen == nullptr);
    CHECK(GetCurrentObject(dc.nativeDC, OBJ_PEN) == original);
    // A second null pen changes nothing.
    dc.SetPen(nullptr);
    CHECK(GetCurrentObject(dc.nativeDC, OBJ_PEN) == original);
}

TEST_CASE("every selection takes one use and gives the previous one back")
{
    dctest::EnsureStockObjects();
    // The pens, brushes and font are declared outside the inner block so that they outlive the
    // context and their counts can be read after it has gone.
    qzPen a("RED", 1, qzSOLID), b("GREEN", 1, qzSOLID);
    qzBrush brush("BLUE", qzSOLID), background("CYAN", qzSOLID);
    qzFont font(10, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr);
    {
        qzMemoryDC dc;
        dc.SetPen(&a);
        CHECK(a.GetUsageCount() == 1);
        dc.SetPen(&b);
        CHECK(a.GetUsageCount() == 0);
        CHECK(b.GetUsageCount() == 1);
        // Whatever the selection releases and takes has to cancel out here: the count is 1 before
        // and 1 after.
        dc.SetPen(&b);  // the same pen again: still one use
        CHECK(b.GetUsageCount() == 1);
        dc.SetBrush(&brush);
        dc.SetBackground(&background);
        dc.SetFont(&font);
        CHECK(brush.GetUsageCount() == 1);
        CHECK(background.GetUsageCount() == 1);
        CHECK(font.GetUsageCount() == 1);
        // Measuring with a given font takes and returns a use of its own.
        float w, h;
        // The 1 expected after the call is the use that SetFont took above, so the measurement
        // itself must add nothing in the end.
        dc.GetTextExtent("x", &w, &h, nullptr, nullptr, &font);
        CHECK(font.GetUsageCount() == 1);
        // Drawing reselects the pen without taking another use.
        dc.DrawLine(0, 0, 1, 1);
        CHECK(b.GetUsageCount() == 1);
    }
    // The destroyed context gave everything back.
    CHECK(b.GetUsageCount() == 0);
    CHECK(brush.GetUsageCount() == 0);
    CHECK(background.GetUsageCount() == 0);
    CHECK(font.GetUsageCount() == 0);
    // With no context holding them the native objects can be freed.
    CHECK(b.FreeNative());
    CHECK(font.FreeNative());
}

TEST_CASE("text colours are copied; null colours change nothing")
{
    dctest::EnsureStockObjects();
    qzMemoryDC dc;
    qzColour red(255, 0, 0);
    dc.SetTextForeground(&red);
    // The caller's object turns blue after the call. The context still answers 255 for red, so it
    // keeps a value and not a pointer to the caller's colour.
    red.Set(0, 0, 255);
    CHECK(dc.GetTextForeground().Red() == 255);
    dc.SetTextForeground(nullptr);
    CHECK(dc.GetTextForeground().Red() == 255);
    dc.SetTextBackground(nullptr);
    // The 255 is the blue part of the default white background, which the null call must leave as
    // it was.
    CHECK(dc.GetTextBackground().Blue() == 255);
}

TEST_CASE("background mode and state flag are stored and reach the native context")
{
    dctest::EnsureStockObjects();
    qzMemoryDC dc;
    dc.SetBackgroundMode(qzTRANSPARENT);
    CHECK(GetBkMode(dc.nativeDC) == TRANSPARENT);
    dc.SetBackgroundMode(qzSOLID);
    CHECK(GetBkMode(dc.nativeDC) == OPAQUE);
    dc.SetStateFlag(FALSE);
    CHECK_FALSE(dc.GetStateFlag());
    // The colour of the background brush becomes the native background colour, and the context
    // notes the same value in lastBackgroundColour.
    dc.SetBackground(StockRedBrush);
    CHECK(GetBkColor(dc.nativeDC) == RGB(255, 0, 0));
    CHECK(dc.lastBackgroundColour == RGB(255, 0, 0));
}

namespace {
std::string fatalText;
// Stands in for the fatal error hook and keeps the message for the checks. Because it returns, the
// code that reported the error runs on, so the tests can also look at the state left behind.
void CatchFatal(const char* text)
{
    fatalText = text;
}
}  // namespace

TEST_CASE("selecting bitmaps into memory contexts")
{
    dctest::EnsureStockObjects();
    qzBitmap a(32, 16, 0), b(8, 8, 0);
    qzMemoryDC dc;
    dc.SelectObject(nullptr);  // nothing selected: nothing changes
    CHECK(dc.selectedBitmap == nullptr);
    CHECK(dc.initialBitmap == nullptr);

    dc.SelectObject(&a);
    float w, h;
    dc.GetSize(&w, &h);
    CHECK(w == 32);
    CHECK(h == 16);
    CHECK(a.GetSelectedInto() == &dc);
    // The first selection remembers the bitmap that the native context held before. The later
    // selection of b must not replace this handle, since it is the one put back at the end.
    HBITMAP initial = dc.initialBitmap;
    CHECK(initial != nullptr);

    // The platform allows a bitmap in only one context at a time, so selecting b first has to
    // unlink a.
    dc.SelectObject(&b);
    CHECK(a.GetSelectedInto() == nullptr);
    CHECK(b.GetSelectedInto() == &dc);
    CHECK(dc.initialBitmap == initial);

    dc.SelectObject(&b);  // the same bitmap again is allowed
    CHECK(b.GetSelectedInto() == &dc);

    SUBCASE("a bitmap held by another context ends the program")
    {
        qzMemoryDC other;
        fatalText.clear();
        // The hook is global, so it is set for this one call and cleared before the checks.
        qzFatalErrorHook = CatchFatal;
        other.SelectObject(&b);
        qzFatalErrorHook = nullptr;
        CHECK(fatalText.find("Bitmap is selected in another qzMemoryDC") != std::string::npos);
        // The refused selection must not move the link: b still belongs to dc, not to other.
        CHECK(b.GetSelectedInto() == &dc);
    }
    SUBCASE("a bitmap without a native bitmap ends the program")
    {
        qzBitmap empty;
        fatalText.clear();
        qzFatalErrorHook = CatchFatal;
        dc.SelectObject(&empty);
        qzFatalErrorHook = nullptr;
        CHECK(fatalText.find("Bitmap may not be loaded") != std::string::npos);
        // The link is written only for a bitmap that was really selected, so the empty one stays
        // unlinked.
        CHECK(empty.GetSelectedInto() == nullptr);
    }
    SUBCASE("destroying the context unlinks its bitmap")
    {
        {
            qzMemoryDC scoped;
            // Bitmap a is free to be taken here because the selection of b in the common part
            // above unlinked it.
            scoped.SelectObject(&a);
            CHECK(a.GetSelectedInto() == &scoped);
        }
        CHECK(a.GetSelectedInto() == nullptr);
    }
    // Selecting null unlinks b and puts back the handle remembered at the first selection, as the
    // native check below shows.
    dc.SelectObject(nullptr);
    CHECK(b.GetSelectedInto() == nullptr);
    CHECK(GetCurrentObject(dc.nativeDC, OBJ_BITMAP) == initial);
}

TEST_CASE("a memory context made compatible with another context")
{
    dctest::EnsureStockObjects();
    qzMemoryDC first;
    qzMemoryDC second(&first);
    CHECK(second.Ok());
    qzBitmap bitmap(4, 4, 0);
    second.SelectObject(&bitmap);
    CHECK(second.CanDrawBitmap());
    // The bitmap is declared after the context and so is destroyed before it. Taking it out first
    // means it is no longer selected when its destructor runs.
    second.SelectObject(nullptr);
}

TEST_CASE("the screen context borrows the screen and gives it back")
{
    dctest::EnsureStockObjects();
    // Made with new so that the test decides when the destructor runs and can look at the native
    // handle afterwards.
    qzScreenDC* screen = new qzScreenDC;
    CHECK(screen->Ok());
    REQUIRE(screen->nativeDC != nullptr);
    float w, h;
    screen->GetSize(&w, &h);
    int sw = GetSystemMetrics(SM_CXSCREEN);
    CHECK(w == (float)sw);
    // The handle is copied because the object that holds it is gone after the delete.
    HDC native = screen->nativeDC;
    delete screen;
    // Released, not deleted: the screen context is still a valid object.
    CHECK(GetObjectType(native) != 0);
}

// The shared colour objects of the 3-D control set: the derived shades, and their rebuilding on
// a system colour change.
#include <doctest/doctest.h>

#include "fafa_fixture.h"

using namespace fafatest;

namespace {

// Reads the colours back out of the shared pens and brushes and compares them with the current
// system colours and the shades derived from them. MakeStale puts wrong colours in the slots, so a
// later pass of CheckColourObjects shows that a rebuild took place. A Host has to be built first,
// because the first one in the process initialises these objects. They are globals shared by all
// tests, so a subcase that destroys them must make them again before it ends.
COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH lb = {};
    // GetObjectA returns the number of bytes it filled in, and 0 for a bad handle. Stopping here
    // keeps the zeroed structure from being read as black.
    REQUIRE(GetObjectA(brush, sizeof lb, &lb) == sizeof lb);
    return lb.lbColor;
}

COLORREF PenColour(HPEN pen)
{
    LOGPEN lp = {};
    REQUIRE(GetObjectA(pen, sizeof lp, &lp) == sizeof lp);
    // Widths 0 and 1 both draw a line one pixel wide, so either is accepted.
    CHECK(lp.lopnWidth.x <= 1);
    CHECK(lp.lopnStyle == PS_SOLID);
    return lp.lopnColor;
}

// Every colour object matches the system colours of now.
void CheckColourObjects()
{
    COLORREF window = GetSysColor(COLOR_WINDOW);
    CHECK(PenColour(fafaFramePen) == GetSysColor(COLOR_WINDOWFRAME));
    CHECK(PenColour(fafaShadowPen) == GetSysColor(COLOR_BTNSHADOW));
    CHECK(PenColour(fafaHighlightPen) == GetSysColor(COLOR_BTNHIGHLIGHT));
    CHECK(BrushColour(fafaHighlightBrush) == GetSysColor(COLOR_BTNHIGHLIGHT));
    CHECK(fafaButtonTextColour == GetSysColor(COLOR_BTNTEXT));
    CHECK(fafaWindowTextColour == GetSysColor(COLOR_WINDOWTEXT));
    CHECK(BrushColour(fafaFaceBrush) == GetSysColor(COLOR_BTNFACE));
    CHECK(BrushColour(fafaWorkspaceBrush) == GetSysColor(COLOR_APPWORKSPACE));
    CHECK(BrushColour(fafaWindowBrush) == window);
    CHECK(PenColour(fafaMidPen) == FafaMidColour(window));
    CHECK(BrushColour(fafaMidBrush) == FafaMidColour(window));
    CHECK(PenColour(fafaDarkPen) == FafaDarkColour(window));
    CHECK(PenColour(fafaLightPen) == FafaLightColour(window));
}

// Puts a stand-in of the wrong colour in every slot, as stale objects from an old colour scheme.
void MakeStale()
{
    // The test relies on this colour differing from the real ones. A slot whose proper colour
    // happened to be the same would pass without a rebuild.
    const COLORREF odd = RGB(1, 2, 3);
    // Every slot gets an object of its own, so deleting one cannot invalidate the handle in
    // another.
    fafaFramePen = CreatePen(PS_SOLID, 1, odd);
    fafaShadowPen = CreatePen(PS_SOLID, 1, odd);
    fafaHighlightPen = CreatePen(PS_SOLID, 1, odd);
    fafaHighlightBrush = CreateSolidBrush(odd);
    fafaButtonTextColour = odd;
    fafaWindowTextColour = odd;
    fafaFaceBrush = CreateSolidBrush(odd);
    fafaWorkspaceBrush = CreateSolidBrush(odd);
    fafaWindowBrush = CreateSolidBrush(odd);
    fafaMidPen = CreatePen(PS_SOLID, 1, odd);
    fafaMidBrush = CreateSolidBrush(odd);
    fafaDarkPen = CreatePen(PS_SOLID, 1, odd);
    fafaLightPen = CreatePen(PS_SOLID, 1, odd);
}

}  // namespace

TEST_CASE("the mid, dark and light shades of a window colour")
{
    struct Case {
        COLORREF window, mid, dark, light;
    };
    // The values fit 55 percent for mid and 33 percent for dark, both rounded up, and 140 percent
    // for light, rounded down and capped at 255, each channel on its own. So 50 gives 28, 17 and
    // 70. The channels 182 and 183 lie on either side of the cap: 254.8 becomes 254, while 256.2
    // becomes 255.
    const Case cases[] = {
        {RGB(255, 255, 255), RGB(141, 141, 141), RGB(85, 85, 85), RGB(255, 255, 255)},
        {RGB(100, 200, 50), RGB(55, 110, 28), RGB(33, 66, 17), RGB(140, 255, 70)},
        {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
        {RGB(182, 183, 10), RGB(101, 101, 6), RGB(61, 61, 4), RGB(254, 255, 14)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.window);
        CHECK(FafaMidColour(c.window) == c.mid);
        CHECK(FafaDarkColour(c.window) == c.dark);
        CHECK(FafaLightColour(c.window) == c.light);
    }
}

TEST_CASE("the colour objects are rebuilt on a system colour change")
{
    Host host;
    CheckColourObjects();
    // The grey brush is checked only for being a live brush, as neither CheckColourObjects nor
    // MakeStale includes it.
    CHECK(GetObjectType(fafaGreyBrush) == OBJ_BRUSH);

    SUBCASE("FafaUpdateSystemColours")
    {
        MakeStale();
        FafaUpdateSystemColours();
        CheckColourObjects();
    }
    SUBCASE("WM_SYSCOLORCHANGE to a button, a check, a static and the dialog class")
    {
        for (const char* name : {"FafaButton", "FafaCheck", "FafaStatic"}) {
            CAPTURE(name);
            HWND control = host.Create(name, "", 0, 0, 0, 20, 20, 1);
            // Repeated for each class, or the rebuild by the first control would let the others
            // pass. It comes after the creation, so that only the message can have refreshed the
            // colours.
            MakeStale();
            SendMessageA(control, WM_SYSCOLORCHANGE, 0, 0);
            CheckColourObjects();
            DestroyWindow(control);
        }
        HWND dialog = CreateWindowA("FafaDialog", "", WS_POPUP, 0, 0, 50, 50, host.Window(), nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        MakeStale();
        SendMessageA(dialog, WM_SYSCOLORCHANGE, 0, 0);
        CheckColourObjects();
        // The class holds its own copy of the brush handle, which has to follow the rebuilt window
        // brush.
        CHECK((HBRUSH)GetClassLongPtrA(dialog, GCLP_HBRBACKGROUND) == fafaWindowBrush);
        DestroyWindow(dialog);
    }
    SUBCASE("the auto-repeat button leaves the colour change to others")
    {
        HWND cont = host.Create("FafaCont", "", 0, 0, 0, 20, 20, 1);
        // Comparing the handle itself is enough here: a rebuild that made a new brush would
        // normally show as a different value.
        HBRUSH before = fafaFaceBrush;
        SendMessageA(cont, WM_SYSCOLORCHANGE, 0, 0);
        CHECK(fafaFaceBrush == before);
    }
    SUBCASE("the grey pattern survives colour changes; termination deletes everything")
    {
        HBRUSH grey = fafaGreyBrush;
        FafaUpdateSystemColours();
        CHECK(fafaGreyBrush == grey);
        // StartControls initialises only once per process, so a later Host would not bring the
        // objects back. The FafaInitialize call below has to do it.
        FafaTerminate();
        CHECK(fafaGreyBrush == nullptr);
        CHECK(fafaWindowBrush == nullptr);
        CHECK(fafaMidPen == nullptr);
        // A new start finds its classes registered and makes everything again.
        CHECK(FafaInitialize(GetModuleHandleA(nullptr)) == 1);
        CHECK(GetObjectType(fafaGreyBrush) == OBJ_BRUSH);
        CheckColourObjects();
    }
}

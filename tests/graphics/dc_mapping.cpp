// Mapping modes and the logical/device conversions of window-system device contexts.
#include <doctest/doctest.h>

#include <math.h>

#include "dc_fixture.h"

using dctest::Canvas;

namespace {

// Pixels per millimetre of the context's device, as the device reports them.
void DeviceResolution(qzDC& dc, float* px, float* py)
{
    // The casts make this a float division: 1024 pixels over 270 mm gives about 3.79, where
    // whole-number division would give 3.
    HDC hdc = dc.nativeDC;
    *px = (float)GetDeviceCaps(hdc, HORZRES) / (float)GetDeviceCaps(hdc, HORZSIZE);
    *py = (float)GetDeviceCaps(hdc, VERTRES) / (float)GetDeviceCaps(hdc, VERTSIZE);
}

}  // namespace

TEST_CASE("each mapping mode scales by the device's own pixels per millimetre")
{
    Canvas c(40, 40);
    float px, py;
    DeviceResolution(c.dc, &px, &py);
    REQUIRE(px > 0);
    REQUIRE(py > 0);

    struct Row {
        int mode;
        float perMillimetre;  // logical scale = pixels per mm x this; 0: scale 1
    };
    // Unscaled modes follow scaled ones, so MM_HIMETRIC after MM_LOMETRIC and 99 after MM_METRIC
    // must bring the scale back to 1, not keep the previous row's. GetMapMode still has to report
    // the mode as given.
    const Row rows[] = {
        {MM_TEXT, 0},           {MM_LOMETRIC, 0.1f},           {MM_HIMETRIC, 0},
        {MM_TWIPS, 0.0176388889f}, {MM_POINTS, 0.352777778f}, {MM_METRIC, 1.0f},
        {99, 0},
    };
    for (const Row& row : rows) {
        CAPTURE(row.mode);
        // Undoes the zoom of 2 left by the previous row; with it, the first extent checks below
        // would see half the value they expect.
        c.dc.SetUserScale(1, 1);
        c.dc.SetMapMode(row.mode);
        float sx = row.perMillimetre ? px * row.perMillimetre : 1.0f;
        float sy = row.perMillimetre ? py * row.perMillimetre : 1.0f;
        CHECK(c.dc.GetMapMode() == row.mode);
        CHECK(c.dc.logicalScaleX == doctest::Approx(sx).epsilon(1e-5));
        CHECK(c.dc.logicalScaleY == doctest::Approx(sy).epsilon(1e-5));
        // The extent is the logical length that covers 1000 device units, cut to a whole number: a
        // scale of 4 gives 250, and 125 once the zoom is 2.
        CHECK(c.dc.windowExtX == (int)(1000 / c.dc.logicalScaleX));
        CHECK(c.dc.windowExtY == (int)(1000 / c.dc.logicalScaleY));

        // A zoom of 2 halves the window extent.
        c.dc.SetUserScale(2, 2);
        CHECK(c.dc.windowExtX == (int)(1000 / (c.dc.logicalScaleX * 2)));
        CHECK(c.dc.LogicalToDeviceXRel(10) == (int)(10 * sx * 2));
        CHECK(c.dc.DeviceToLogicalYRel(100) == doctest::Approx(100 / (sy * 2)));
    }
}

TEST_CASE("logical and device conversions follow scale and origins")
{
    Canvas c(40, 40);
    struct Row {
        float userScale, logicalOrigin, deviceOrigin;
        float logical;
        int device, deviceRel;
    };
    // MM_TEXT: scale = user scale. LogicalToDevice floors before scaling.
    const Row rows[] = {
        {1, 0, 0, -0.5f, -1, -1},  {1, 0, 0, 2.9f, 2, 2},     {2, 0, 0, 2.9f, 4, 4},
        {2, 10, 0, 15, 10, 30},    {2, 10, 100, 15, 110, 30}, {0.5f, 0, 0, 7, 3, 3},
        {3, -4, 7, 1.5f, 22, 3},
    };
    // Last row: 1.5 floors to 1, (1 + 4) * 3 + 7 = 22, and without origins 1 * 3 = 3. The first
    // row tells floor from truncation, since -0.5 must give -1 and not 0.
    for (const Row& row : rows) {
        CAPTURE(row.userScale);
        CAPTURE(row.logicalOrigin);
        CAPTURE(row.deviceOrigin);
        CAPTURE(row.logical);
        c.dc.SetLogicalOrigin(row.logicalOrigin, row.logicalOrigin);
        c.dc.SetDeviceOrigin(row.deviceOrigin, row.deviceOrigin);
        c.dc.SetUserScale(row.userScale, row.userScale);
        CHECK(c.dc.LogicalToDeviceX(row.logical) == row.device);
        CHECK(c.dc.LogicalToDeviceY(row.logical) == row.device);
        CHECK(c.dc.LogicalToDeviceXRel(row.logical) == row.deviceRel);
        // And back: device to logical is the exact inverse on the unfloored value.
        float back = c.dc.DeviceToLogicalX(row.device);
        // The fraction floored away does not come back: device 22 in the last row gives (22 - 7) /
        // 3 - 4 = 1, not 1.5.
        CHECK(back == doctest::Approx((row.device - row.deviceOrigin) / row.userScale + row.logicalOrigin));
    }
}

TEST_CASE("the native mapping agrees with the conversions when the origins are not 0")
{
    Canvas c(40, 40);
    c.dc.SetLogicalOrigin(10, 4);
    c.dc.SetDeviceOrigin(100, 50);
    c.dc.SetUserScale(2, 2);
    CHECK(c.dc.windowExtX == 500);
    CHECK(c.dc.windowExtY == 500);
    // Whole numbers and an extent of exactly 500 leave nothing to round, so equality can be exact.
    // For 60, x is (60 - 10) * 2 + 100 = 200 and y is (60 - 4) * 2 + 50 = 162.
    for (int logical : {10, 15, 60, 200, -30}) {
        CAPTURE(logical);
        POINT p = {logical, logical};
        REQUIRE(LPtoDP(c.dc.nativeDC, &p, 1));
        CHECK(p.x == c.dc.LogicalToDeviceX((float)logical));
        CHECK(p.y == c.dc.LogicalToDeviceY((float)logical));
    }
}

TEST_CASE("a failed capability read keeps the old scale and native mapping")
{
    dctest::EnsureStockObjects();
    qzMemoryDC dc;
    dc.SetUserScale(1, 1);
    HDC saved = dc.nativeDC;
    dc.nativeDC = nullptr;  // no native context: capabilities read as 0
    dc.SetMapMode(MM_METRIC);
    // The mode is recorded although no scale could be worked out: a size of 0 mm offers nothing to
    // divide by, so scale 1 and extent 1000 stay.
    CHECK(dc.GetMapMode() == MM_METRIC);
    CHECK(dc.logicalScaleX == 1.0f);
    CHECK(dc.windowExtX == 1000);
    // Put back before dc goes out of scope, so that it ends with the context it was built with.
    dc.nativeDC = saved;
}

TEST_CASE("drawing under MM_METRIC lands where LogicalToDevice says")
{
    Canvas c(120, 120);
    c.dc.SetMapMode(MM_METRIC);
    c.dc.SetBrush(StockBlackBrush);
    c.dc.SetPen(StockTransparentPen);
    // A 10 x 10 mm square from (2, 2) mm.
    c.dc.DrawRectangle(2, 2, 10, 10);
    morvatest::Pixels pixels = c.Read();
    dctest::Box box = dctest::BoxOfNot(pixels, dctest::kWhite);
    REQUIRE(box.x1 >= 0);
    // The native mapping rounds its extent to whole units, so allow one pixel.
    CHECK(abs(box.x1 - c.dc.LogicalToDeviceX(2)) <= 1);
    // x2 is the last marked pixel, so x2 + 1 is the edge to compare with 2 + 10 = 12 mm. The
    // 120-pixel bitmap has room for that edge up to 10 pixels per millimetre.
    CHECK(abs(box.x2 + 1 - c.dc.LogicalToDeviceX(12)) <= 1);
    CHECK(abs(box.y2 + 1 - c.dc.LogicalToDeviceY(12)) <= 1);
}

TEST_CASE("the bounding box grows from the origin")
{
    dctest::EnsureStockObjects();
    qzMemoryDC dc;
    CHECK(dc.GetMinX() == 0);
    dc.CalcBoundingBox(5, -3);
    CHECK(dc.GetMinX() == 0);
    CHECK(dc.GetMinY() == -3);
    CHECK(dc.GetMaxX() == 5);
    CHECK(dc.GetMaxY() == 0);
    // NaN is "not smaller or equal": it replaces the maximum only.
    dc.CalcBoundingBox(NAN, 1);
    CHECK(isnan(dc.GetMaxX()));
    CHECK(dc.GetMinX() == 0);
}

TEST_CASE("clipping boxes are rounded outward")
{
    Canvas c(40, 40);
    float x, y, w, h;
    c.dc.GetClippingRegion(&x, &y, &w, &h);
    CHECK(w == 0);
    c.dc.SetClippingRegion(1.7f, 2.2f, 10.5f, 5.9f);
    c.dc.GetClippingRegion(&x, &y, &w, &h);
    CHECK(x == 1);
    CHECK(y == 2);
    CHECK(w == 12);  // 1 .. ceil(12.2) = 13
    CHECK(h == 7);   // 2 .. ceil(8.1) = 9

    // Everything drawn inside the fractional box stays; nothing outside the rounded box shows.
    c.dc.SetBrush(StockBlackBrush);
    c.dc.DrawRectangle(0, 0, 40, 40);
    morvatest::Pixels pixels = c.Read();
    dctest::Box box = dctest::BoxOfNot(pixels, dctest::kWhite);
    CHECK(box.x1 == 1);
    CHECK(box.y1 == 2);
    // Box edges are inclusive: the clip's right edge 13 and bottom edge 9 make 12 and 8 the last
    // marked pixels.
    CHECK(box.x2 == 12);
    CHECK(box.y2 == 8);

    c.dc.DestroyClippingRegion();
    c.dc.GetClippingRegion(&x, &y, &w, &h);
    CHECK(w == 0);
    c.dc.DrawRectangle(0, 0, 40, 40);
    // The black pen and brush cover all 1600 pixels only if the native clip is gone too, not just
    // the values GetClippingRegion returns.
    CHECK(c.Read().CountOf(dctest::kBlack) == 40u * 40u);
}

// The library's start-up and clean-up run the controls layer's own through the window core.
#include <doctest/doctest.h>

#include "controls/qzFafa.h"
#include "controls/zYzGauge.h"
#include "windows/qzApp.h"
#include "windows/qzControlServices.h"

#include <windows.h>

namespace {
struct NoWindowApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};
}  // namespace

TEST_CASE("start-up makes the 3-D control set and the gauge class, clean-up deletes the colour objects")
{
    bool installed = qzControlLayer.fafaInitialize != nullptr && qzControlLayer.fafaTerminate != nullptr &&
                     qzControlLayer.gaugeInitialize != nullptr && qzControlLayer.fafaFaceBrush != nullptr &&
                     qzControlLayer.fafaUpdateSystemColours != nullptr;
    REQUIRE(installed);

    NoWindowApp app;
    REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE));
    CHECK(fafaFaceBrush != nullptr);
    CHECK(qzControlLayer.fafaFaceBrush() == fafaFaceBrush);
    WNDCLASSA wc;
    CHECK(GetClassInfoA(GetModuleHandleA(nullptr), "zYzGauge", &wc));
    qzEntryCleanUp();
    CHECK(fafaFaceBrush == nullptr);
}

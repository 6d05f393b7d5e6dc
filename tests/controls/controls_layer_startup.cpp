// The library's start-up and clean-up run the controls layer's own through the window core.
#include <doctest/doctest.h>

#include "controls/qzButton.h"
#include "controls/qzFafa.h"
#include "controls/qzGauge.h"
#include "controls/zYzGauge.h"
#include "tooltest_support.h"
#include "windows/qzApp.h"
#include "windows/qzControlServices.h"
#include "windows/qzPanel.h"

#include <windows.h>

#include <memory>

namespace {
struct NoWindowApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};
}  // namespace

// The classes of the 3-D control set and the gauge are registered with the first control that
// needs them, not before: a start that shows none pays nothing for them.
TEST_CASE("start-up makes the 3-D control set's colours, its first controls register the classes, clean-up deletes the colours")
{
    bool installed = qzControlLayer.fafaInitialize != nullptr && qzControlLayer.fafaTerminate != nullptr &&
                     qzControlLayer.fafaFaceBrush != nullptr && qzControlLayer.fafaUpdateSystemColours != nullptr;
    REQUIRE(installed);

    NoWindowApp app;
    REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE));
    CHECK(fafaFaceBrush != nullptr);
    CHECK(qzControlLayer.fafaFaceBrush() == fafaFaceBrush);
    HINSTANCE self = GetModuleHandleA(nullptr);
    const char* const fafaClasses[] = {"FafaDialog", "FafaButton", "FafaCheck", "FafaCont", "FafaStatic"};
    WNDCLASSA wc;
    for (const char* name : fafaClasses)
        CHECK_FALSE(GetClassInfoA(self, name, &wc));
    CHECK_FALSE(GetClassInfoA(self, "zYzGauge", &wc));
    CHECK(fafaGreyBrush == nullptr);
    {
        std::unique_ptr<qzBitmap> picture(tooltest::SolidBitmap(16, 16, RGB(255, 0, 0)));
        qzFrame* frame = new qzFrame(nullptr, "controls", 0, 0, 300, 200);
        qzPanel* panel = new qzPanel(frame, 0, 0, 300, 200);
        qzButton* button = new qzButton(panel, nullptr, picture.get(), 10, 10);
        CHECK(button->GetHWND() != nullptr);
        for (const char* name : fafaClasses) {
            CAPTURE(name);
            CHECK(GetClassInfoA(self, name, &wc));
        }
        CHECK(fafaGreyBrush != nullptr);
        CHECK_FALSE(GetClassInfoA(self, "zYzGauge", &wc));
        qzGauge* gauge = new qzGauge(panel, nullptr, 100, 10, 40);
        CHECK(gauge->GetHWND() != nullptr);
        CHECK(GetClassInfoA(self, "zYzGauge", &wc));
        delete frame;
    }
    qzEntryCleanUp();
    CHECK(fafaFaceBrush == nullptr);
    CHECK(fafaGreyBrush == nullptr);
}

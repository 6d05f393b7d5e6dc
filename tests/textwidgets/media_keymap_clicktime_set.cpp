// "doubleClickTime" set: every keymap of the process takes its value.
#include "media_fixture.h"

#include "textwidgets/media/qzKeymap.h"

TEST_CASE("\"doubleClickTime\" gives every keymap its multi-click time")
{
    mediatest::MediaRun run;
    morvatest::WinIniGuard guard(mediatest::AppName, "doubleClickTime");
    guard.Set("250");
    qzKeymap first;
    CHECK(first.GetMultiClickTime() == 250);
    guard.Set(nullptr);
    qzKeymap second;
    CHECK(second.GetMultiClickTime() == 250);
}

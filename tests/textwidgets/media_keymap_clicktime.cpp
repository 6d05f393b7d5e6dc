// "doubleClickTime" missing: 500 ms, and the setting is read once per process, by the first keymap
// made. (This file runs in a process of its own; see media_keymap_clicktime_set.cpp for a value.)
#include "media_fixture.h"

#include "textwidgets/media/qzKeymap.h"

TEST_CASE("without \"doubleClickTime\" a keymap waits 500 ms for the next click; the setting is read once")
{
    mediatest::MediaRun run;
    morvatest::WinIniGuard guard(mediatest::AppName, "doubleClickTime");
    guard.Set(nullptr);
    qzKeymap first;
    CHECK(first.GetMultiClickTime() == 500);
    guard.Set("250");
    qzKeymap second;
    CHECK(second.GetMultiClickTime() == 500);
}

// The class library started for one test case, with no top window of its own: each test makes
// the windows it needs.
#ifndef MORVA_TESTS_SUPPORT_LIBRARY_FIXTURE_H
#define MORVA_TESTS_SUPPORT_LIBRARY_FIXTURE_H

#include "windows/qzApp.h"

#include <doctest/doctest.h>
#include <windows.h>

namespace morvatest {

struct NoWindowApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// The library is up for as long as the object lives.
struct LibraryRun {
    NoWindowApp app;
    explicit LibraryRun(int show = SW_SHOW) { REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", show)); }
    ~LibraryRun()
    {
        qzEntryCleanUp();
        // A quit message left by a test must not end a later test's loop.
        MSG m;
        while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
};

// Dispatches everything waiting, the way the main loop would (a quit message stays).
inline void Pump(int rounds = 10)
{
    for (int i = 0; i < rounds; i++)
        qzYield();
}

}  // namespace morvatest

#endif

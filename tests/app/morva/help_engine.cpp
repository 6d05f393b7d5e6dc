// The Help menu with the system's own help engine: the engine runs as a program of its own and
// says in a box of its own that "morva.hlp" cannot be found; the box is read and dismissed.
#include "morva_fixture.h"

namespace {

// A box of another program than the given ones whose text names the file.
HWND FindEngineBox(DWORD morvaPid, const std::string& file, morvatest::SeenDialog* seen)
{
    for (HWND w : morvatest::TopWindows(0)) {
        DWORD pid = morvatest::WindowProcess(w);
        if (pid == morvaPid || pid == GetCurrentProcessId() || morvatest::WindowClass(w) != "#32770")
            continue;
        morvatest::SeenDialog d = morvatest::DialogAnswerer::Describe(w);
        if (d.text.find(file) != std::string::npos) {
            *seen = d;
            return w;
        }
    }
    return nullptr;
}

}  // namespace

TEST_CASE_FIXTURE(morvarun::Morva, "the Help menu starts the help engine, which names the missing \"morva.hlp\"")
{
    Start("-nobanner");
    HWND main = MainWindow();
    REQUIRE(main != nullptr);
    // "Contents" of the Help menu.
    PostMessageA(main, WM_COMMAND, 61, 0);
    morvatest::SeenDialog seen;
    HWND box = nullptr;
    morvatest::PumpUntil([&] { return (box = FindEngineBox(Pid(), "morva.hlp", &seen)) != nullptr; },
                         morvarun::patience);
    REQUIRE(box != nullptr);
    CHECK(seen.text.find("morva.hlp") != std::string::npos);
    // The engine is a program of its own that this test had started: it is held while its box
    // shows, for a process id alone may name another program once the engine has ended.
    HANDLE engine = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, morvatest::WindowProcess(box));
    // Whatever its buttons, the box goes with its first: No or OK.
    if (!morvatest::PressButton(box, "No"))
        morvatest::PressButton(box, "OK");
    CHECK(morvatest::WaitGone(box, morvarun::patience));
    CHECK(Close());
    if (engine) {
        if (WaitForSingleObject(engine, 2000) != WAIT_OBJECT_0)
            TerminateProcess(engine, 0);
        CloseHandle(engine);
    }
}

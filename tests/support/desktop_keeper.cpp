// Holds the test prefix's desktop for a whole test run; tools/prefix.sh starts it, its output
// going nowhere, before the tests.
//
// The system ends a desktop's process a second after the last program using the desktop has
// ended, and the next program that needs the desktop starts that process again, handing it its
// own standard error. When a test was that program, the desktop process held the test's output
// pipe for as long as the desktop lived, and the test runner, waiting for that pipe to close,
// reported the test as timed out although it had long finished. While this program lives the
// desktop never ends, and its process is the one this program started.
//
// Usage: desktop_keeper READY_FILE: the file is made once the desktop answers. The program ends
// with the prefix's server (prefix.sh stop), or after a day at the latest.
#include <windows.h>

int main(int argc, char** argv)
{
    // One keeper is enough: a second start of the prefix only waits for the desktop.
    HANDLE single = CreateMutexA(nullptr, FALSE, "MorvaDesktopKeeper");
    bool first = single && GetLastError() != ERROR_ALREADY_EXISTS;
    // Starts the desktop's process if there is none, and waits until it handles messages.
    SendMessageA(GetDesktopWindow(), WM_NULL, 0, 0);
    if (argc > 1) {
        HANDLE ready = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready != INVALID_HANDLE_VALUE)
            CloseHandle(ready);
    }
    if (first)
        Sleep(24 * 60 * 60 * 1000);
    return 0;
}

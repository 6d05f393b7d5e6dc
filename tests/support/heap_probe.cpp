// A heap fault on purpose: one block freed twice. Under the heap checker that ctest turns on,
// the second free is refused with a heap warning, and the warning is what fails a test (see
// tests/support/CMakeLists.txt). The program itself ends normally.
#include <windows.h>

int main()
{
    HANDLE heap = GetProcessHeap();
    void* block = HeapAlloc(heap, 0, 64);
    HeapFree(heap, 0, block);
    HeapFree(heap, 0, block);
    return 0;
}

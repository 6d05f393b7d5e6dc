// The program's Windows entry point. In its own file so that programs with a main() of their
// own (the test programs) do not pull it in.
#include "windows/qzApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    return qzEntry(instance, previous, commandLine, showCommand, TRUE);
}

// Hands the window core the controls layer's start-up, clean-up and colour services.
//
// The window core sits below this layer and calls these through qzControlLayer. Every program that
// links the controls library compiles this file in itself (CMake adds it as an interface source of
// the library): a static initialiser inside the library would never be pulled in by the linker.
#include "controls/qzFafa.h"
#include "controls/zYzGauge.h"
#include "windows/qzControlServices.h"

namespace {

void InitializeFafa(HINSTANCE instance) { FafaInitialize(instance); }
HBRUSH FafaFaceBrush() { return fafaFaceBrush; }

struct Installer {
    Installer()
    {
        qzControlLayer.fafaInitialize = InitializeFafa;
        qzControlLayer.fafaTerminate = FafaTerminate;
        qzControlLayer.fafaUpdateSystemColours = FafaUpdateSystemColours;
        qzControlLayer.fafaFaceBrush = FafaFaceBrush;
        qzControlLayer.gaugeInitialize = zYzGaugeInitialize;
    }
} installed;

}  // namespace

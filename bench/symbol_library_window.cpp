// Opening the window of a symbol library: every symbol's tool picture is drawn as the window is
// filled. Libraries of 500 and of 1,000 symbols (rectangles, ellipses and lines with an arrowhead)
// show the time per tool picture and whether it stays flat as the library grows.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include <cstdio>
#include <string>

#include "app/cards/Preferences.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/definitions/SymbolLibraryWindow.h"
#include "shapes/ArrowHead.h"
#include "shapes/LineObject.h"
#include "windows/qzApp.h"

namespace {

vkSymbolLibrary* Generate(int symbols)
{
    vkSymbolLibrary* library = new vkSymbolLibrary("Generated");
    const char* kinds[] = {"rectangle", "ellipse", "line"};
    for (int n = 0; n < symbols; n++) {
        CanvasObject* shape = vkSymbolLibrary::CreateShape(kinds[n % 3]);
        if (n % 3 == 2)
            ((LineObject*)shape)->AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10.0f);
        shape->Show(TRUE);
        library->AddSymbol(("Symbol " + std::to_string(n)).c_str(), shape);
    }
    library->modified = 0;
    return library;
}

// The best time of opening the library's window, per tool picture.
double PerTool(int symbols)
{
    vkSymbolLibrary* library = Generate(symbols);
    double best = morvabench::Seconds([] {}, [&] { library->ShowWindow(TRUE); },
                                      [&] {
                                          library->ShowWindow(FALSE);
                                          qzTheApp->DeletePendingObjects();
                                      },
                                      5);
    delete library;
    return best / symbols;
}

}  // namespace

int main()
{
    shapebench::Running running;
    Preferences.libraryBitmapSize = 32;
    InstallSymbolLibraryWindow();
    double small = PerTool(500);
    double large = PerTool(1000);
    std::printf("opening a library window of   500 symbols: %8.1f us per tool picture\n", small * 1e6);
    std::printf("opening a library window of 1,000 symbols: %8.1f us per tool picture\n", large * 1e6);
    std::printf("per tool picture, 1,000 / 500 symbols: ratio %.2f\n", large / small);
    return 0;
}

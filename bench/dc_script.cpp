// Drawing from scripts against plain GDI on the same kind of memory bitmap (512 x 512):
// "dc-draw-polygon" of 10,000 points held in a script multifield against Polygon of the same
// points (the ratio is the cost of turning the multifield into points), and 10,000 "dc-draw-line"
// calls from one script loop against 10,000 MoveToEx/LineTo pairs (the script call's overhead
// when drawing).
#include "bench/bench.h"

#include "bindings/ScriptBindings.h"
#include "foundation/qzGlobals.h"
#include "scripthost/ClipsEngine.h"
#include "bench/bench_script.h"
#include "scripthost/ScriptEngine.h"
#include "windows/qzApp.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int count = 10000, side = 512;

struct PlainApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// A ring of points around the middle, its radius wavering by a pixel or two.
std::vector<POINT> Ring()
{
    std::vector<POINT> points(count);
    for (int i = 0; i < count; i++) {
        double angle = 2 * 3.14159265358979 * i / count;
        double radius = 200 + (i % 3);
        points[i].x = (LONG)(side / 2 + radius * std::cos(angle));
        points[i].y = (LONG)(side / 2 + radius * std::sin(angle));
    }
    return points;
}

}  // namespace

int main()
{
    PlainApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    InstallScriptBindings();
    if (!StartScriptEngine())
        return 1;
    void* env = ScriptEnvironment();

    // The script's paper and tools.
    long dc = morvabench::EvaluateInteger(env, "(memory-dc-create)");
    long bitmap = morvabench::EvaluateInteger(env, "(bitmap-create 512 512)");
    std::string d = std::to_string(dc);
    morvabench::EvaluateInteger(env, "(memory-dc-select-object " + d + " " + std::to_string(bitmap) + ")");
    morvabench::EvaluateInteger(env, "(dc-set-pen " + d + " (pen-create \"RED\" 1 \"qzSOLID\"))");
    morvabench::EvaluateInteger(env, "(dc-set-brush " + d + " (brush-create \"BLUE\" \"qzSOLID\"))");

    // The same for plain GDI.
    HDC screen = GetDC(nullptr);
    HDC plain = CreateCompatibleDC(screen);
    HBITMAP plainBitmap = CreateCompatibleBitmap(screen, side, side);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(plain, plainBitmap);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(plain, pen), oldBrush = SelectObject(plain, brush);
    SetPolyFillMode(plain, ALTERNATE);

    std::vector<POINT> star = Ring();
    std::string numbers = "(defglobal ?*points* = (create$";
    for (const POINT& p : star)
        numbers += " " + std::to_string(p.x) + " " + std::to_string(p.y);
    numbers += "))";
    EnvBuild(env, numbers.c_str());
    if (morvabench::EvaluateInteger(env, "(length$ ?*points*)") != 2 * count)
        std::printf("the script's point list is not %d numbers long\n", 2 * count);

    std::string polygon = "(dc-draw-polygon " + d + " ?*points*)";
    if (morvabench::EvaluateInteger(env, polygon) != 1)
        std::printf("%s answered wrongly\n", polygon.c_str());
    double scripted = morvabench::Evaluations(env, polygon, 1);
    double direct = morvabench::Seconds([&] { Polygon(plain, star.data(), count); }, 5);
    morvabench::Ratio("dc-draw-polygon of 10,000 points / GDI Polygon", scripted, direct);
    std::printf("%-60s %.3f us\n", "the script's extra cost per point", (scripted - direct) * 1e6 / count);

    std::string loop = "(loop-for-count (?i 1 " + std::to_string(count) + ") (dc-draw-line " + d +
                       " ?i 0 (- 512 (mod ?i 512)) 511))";
    if (morvabench::EvaluateInteger(env, "(progn " + loop + " 1)") != 1)
        std::printf("%s answered wrongly\n", loop.c_str());
    double lines = morvabench::Evaluations(env, loop, 1);
    double gdiLines = morvabench::Seconds([&] {
        for (int i = 1; i <= count; i++) {
            MoveToEx(plain, i, 0, nullptr);
            LineTo(plain, side - i % side, side - 1);
        }
    }, 5);
    morvabench::Ratio("10,000 dc-draw-line calls / 10,000 GDI lines", lines, gdiLines);

    SelectObject(plain, oldPen);
    SelectObject(plain, oldBrush);
    SelectObject(plain, oldBitmap);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(plainBitmap);
    DeleteDC(plain);
    morvabench::EvaluateInteger(env, "(dc-delete " + d + ")");
    app.DeletePendingObjects();
    qzEntryCleanUp();
    return 0;
}

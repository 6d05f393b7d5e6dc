// Loading a symbol library against reading its file into a clause database alone: a generated
// library of 1,000 symbols, half of them composites of three parts with two constraints, half
// lines with a drawn arrowhead at each end. The ratio is what making the shapes, attaching the
// drawings and resolving the parts costs over parsing the clauses.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include <cstdio>
#include <string>

#include "app/definitions/ApplicationShapes.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolLibrary.h"
#include "foundation/qzProlog.h"
#include "shapes/ArrowHead.h"
#include "shapes/DrawOp.h"

namespace {

// Builds a new drawing on every call, so the two arrowheads of a line never share one object.
DrawnMetaFile* Drawing()
{
    DrawnMetaFile* drawing = new DrawnMetaFile;
    drawing->AddOp(new OpDraw(DRAWOP_DRAW_LINE, 0.0f, 0.0f, 10.0f, 5.0f));
    drawing->AddOp(new OpDraw(DRAWOP_DRAW_LINE, 10.0f, 5.0f, 0.0f, 10.0f));
    drawing->AddOp(new OpDraw(DRAWOP_DRAW_ELLIPSE, 2.0f, 3.0f, 4.0f, 4.0f));
    // The two lines span 0 to 10 on both axes, and the extent is set to match.
    drawing->SetExtent(10.0f, 10.0f);
    return drawing;
}

// The parity of n picks the kind: n = 0 gives the composite "Symbol 0", n = 1 the line "Symbol 1".
// The number keeps the names distinct. The caller deletes the library.
vkSymbolLibrary* Generate(int symbols)
{
    vkSymbolLibrary* library = new vkSymbolLibrary("Generated");
    for (int n = 0; n < symbols; n++) {
        std::string name = "Symbol " + std::to_string(n);
        if (n % 2 == 0) {
            CompositeObject* group = (CompositeObject*)vkSymbolLibrary::CreateShape("composite");
            CanvasObject* a = vkSymbolLibrary::CreateShape("rectangle");
            CanvasObject* b = vkSymbolLibrary::CreateShape("ellipse");
            CanvasObject* c = vkSymbolLibrary::CreateShape("text");
            a->SetSize(40.0f, 20.0f);
            b->SetSize(30.0f, 10.0f);
            c->SetSize(30.0f, 10.0f);
            group->AddChild(a);
            group->AddChild(b);
            group->AddChild(c);
            // The constraints chain the parts, a with b and b with c, and name shapes that are
            // already children of the group.
            group->AddConstraint(7, a, b);
            group->AddConstraint(7, b, c);
            // Recompute runs once the children and constraints are in place, and the size is
            // calculated after it.
            group->Recompute();
            group->CalculateSize();
            library->AddSymbol(name.c_str(), group);
        } else {
            LineObject* line = (LineObject*)vkSymbolLibrary::CreateShape("line");
            line->AddArrow(ARROW_METAFILE, ARROW_POSITION_START, 10.0f, 0.0f, "Tail", Drawing(), -1);
            line->AddArrow(ARROW_METAFILE, ARROW_POSITION_END, 10.0f, 0.0f, "Head", Drawing(), -1);
            library->AddSymbol(name.c_str(), line);
        }
    }
    return library;
}

}  // namespace

int main()
{
    shapebench::Running running;
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    // GetTempPathA ends its result with a backslash, so the file name is appended directly.
    std::string path = std::string(directory) + "bench_symbols.slb";

    vkSymbolLibrary* generated = Generate(1000);
    if (!WriteDefinitionFile(generated, path.c_str())) {
        std::printf("could not write %s\n", path.c_str());
        return 1;
    }
    // The generated library has served its purpose once the file is written; both measurements
    // start from the file alone.
    delete generated;

    long clauses = 0;
    double parse = morvabench::Seconds([&] {
        // The database is made and destroyed inside the timed code, so both costs count. The
        // library below is treated the same way, which keeps the ratio even.
        PrologDatabase database(PrologInteger, "id", 500);
        database.Read(path.c_str());
        clauses = database.Number();
    });
    long symbols = 0;
    double load = morvabench::Seconds([&] {
        vkSymbolLibrary library;
        library.SetFileName(path.c_str());
        library.ReadDefinition(nullptr);
        // The count is printed with the timing, so a load that fell short of the 1,000 symbols
        // shows.
        symbols = library.GetSymbols().Number();
    });
    std::printf("reading the file into a clause database: %8.2f ms (%ld clauses)\n", parse * 1000, clauses);
    std::printf("loading it as a symbol library:          %8.2f ms (%ld symbols)\n", load * 1000, symbols);
    std::printf("symbol library load / clause read: ratio %.2f\n", load / parse);
    DeleteFileA(path.c_str());
    return 0;
}

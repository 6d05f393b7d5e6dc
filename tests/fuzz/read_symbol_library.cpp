// Symbol libraries (".slb"): the file read into a library (composites with their parts and
// constraints, divided shapes, drawn arrowheads, bitmaps by file name), which is then written,
// read and written again (the two writings must be the same), and each symbol copied and drawn.
#include "fuzz_harness.h"

#include "app/definitions/ApplicationShapes.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolLibrary.h"
#include "foundation/qzProlog.h"
#include "shapes/ArrowHead.h"
#include "shapes/DrawOp.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeLibrary.h"

#include <sstream>
#include <string>

namespace {

// Feeds the harness symbol libraries, partly built in memory from real shapes and partly typed as
// text. Run carries each input along a chain: the input file gives library, its text gives second,
// and the text of that gives third, with Written making each text and Reload putting it through a
// file. Only the last two texts are compared. Drawing comes at the end and uses the library first
// read, so an input that fails to reload is never drawn.
const char* const dictionary[] = {"symbol_library(", "node_image(", "arc_image(", "metafile(", "type = \"composite\"",
                                  "type = \"division\"", "type = \"line\"", "type = \"drawn\"", "type = \"bitmap\"",
                                  "parent = ", "children = [", "divisions = [", "constraint1 = [", "arrows = [",
                                  "[20, 1, 0, 10, \"h\", 5, 0, 5]", "symbol_name = ", "id = ", "op1 = [", "gdi1 = [",
                                  "-1", "0", "2147483647", "[]", nullptr};

void SetUp() { InitObjectGraphics(nullptr, nullptr, nullptr, nullptr); }
void TearDown() { CleanUpObjectGraphics(); }

std::string Written(vkSymbolLibrary& library)
{
    // Writing to a string lets two libraries be compared exactly, character by character.
    std::ostringstream out;
    library.WriteDefinition(out);
    return out.str();
}

void Seeds(std::vector<fuzz::Bytes>& out)
{
    vkSymbolLibrary library("Seed");
    CompositeObject* group = (CompositeObject*)vkSymbolLibrary::CreateShape("composite");
    CanvasObject* a = vkSymbolLibrary::CreateShape("rectangle");
    CanvasObject* b = vkSymbolLibrary::CreateShape("ellipse");
    a->SetSize(40, 20);
    b->SetSize(30, 10);
    group->AddChild(a);
    group->AddChild(b);
    // Both parts already have their sizes and belong to the group here; the group is recomputed
    // and measured only after the constraint is in place.
    group->AddConstraint(7, a, b);
    group->Recompute();
    group->CalculateSize();
    library.AddSymbol("Group", group);

    CompositeObject* container = (CompositeObject*)vkSymbolLibrary::CreateShape("composite");
    container->SetSize(80, 60);
    container->MakeContainer();
    library.AddSymbol("Container", container);

    CanvasObject* divided = vkSymbolLibrary::CreateShape("divided");
    // The two shares add up to 1: of the height of 60 set below, 15 and 45.
    for (float proportion : {0.25f, 0.75f}) {
        ObjectRegion* region = new ObjectRegion;
        region->SetProportions(0, proportion);
        divided->AddRegion(region);
    }
    divided->SetSize(50, 60);
    library.AddSymbol("Divided", divided);
    library.AddSymbol("Diamond", vkSymbolLibrary::CreateShape("diamond"));

    LineObject* line = (LineObject*)vkSymbolLibrary::CreateShape("line");
    DrawnMetaFile* drawing = new DrawnMetaFile;
    drawing->AddOp(new OpDraw(DRAWOP_DRAW_LINE, 0, 0, 10, 5));
    // The extent matches the one line drawn, from 0, 0 to 10, 5.
    drawing->SetExtent(10, 5);
    line->AddArrow(ARROW_METAFILE, ARROW_POSITION_END, 10, 0, "Head", drawing, -1);
    library.AddSymbol("Arrow", line);
    out.push_back(Written(library));
    // Typed by hand, so it can name a picture file that Seeds does not make.
    out.push_back("symbol_library(name = \"B\").\nnode_image(type = \"bitmap\", id = 1, filename = \"none.bmp\", "
                  "symbol_name = \"P\").\n");
}

// Writes the library to the file and reads it into the other; FALSE when it does not load.
Bool Reload(const std::string& text, const char* path, vkSymbolLibrary& into)
{
    // Binary mode, because text mode on Windows would write each "\n" as "\r\n" and the file would
    // differ from the text compared. A file that cannot be opened also gives FALSE, which Run
    // reports as a library that does not load.
    FILE* file = fopen(path, "wb");
    if (!file)
        return FALSE;
    fwrite(text.data(), 1, text.size(), file);
    // Closed before reading, as the end of the text may still be in the stream's buffer.
    fclose(file);
    // ReadDefinition is passed no path, so the name has to be set first.
    into.SetFileName(path);
    return into.ReadDefinition(nullptr) != 0;
}

void Run(fuzz::Input& input)
{
    vkSymbolLibrary library;
    library.SetFileName(input.File());
    if (!library.ReadDefinition(nullptr)) {
        input.Refused();
        return;
    }
    // Read once, a library has settled (sizes taken from parts and pictures, parts fixed): from
    // then on writing and reading change nothing.
    std::string first = Written(library);
    // Separate empty libraries, so nothing left from one reading can hide a loss in the next.
    vkSymbolLibrary second, third;
    if (!Reload(first, input.OutputFile(), second)) {
        input.Fail("a library written from a read file does not load again: %.300s", first.c_str());
        return;
    }
    std::string settled = Written(second);
    // Overwrites the file that second came from, whose text has already been taken.
    if (!Reload(settled, input.OutputFile(), third)) {
        input.Fail("a library written twice does not load again: %.300s", settled.c_str());
        return;
    }
    // If a size were 0 in the first text and 40 in the settled one, that would pass; 40 followed
    // by 41 here would not.
    std::string again = Written(third);
    if (again != settled)
        input.Fail("a library changed in writing and reading again: %.300s\nthen: %.300s", settled.c_str(),
                   again.c_str());

    qzMemoryDC& dc = fuzz::DrawingContext();
    for (qzNode* node = library.GetSymbols().First(); node; node = node->Next()) {
        // A symbol without a shape, or whose shape gives no copy, is skipped.
        CanvasObject* shape = ((vkSymbol*)node->Data())->GetShape();
        CanvasObject* copy = shape ? shape->CreateNewCopy() : nullptr;
        if (!copy)
            continue;
        // The copy needs its drawing context before Draw, and is deleted here because no library
        // holds it.
        copy->SetDC(&dc);
        copy->Show(TRUE);
        copy->Draw();
        delete copy;
    }
}

const fuzz::Reader reader = {"symbol_library", ".slb", 600, Seeds, nullptr, dictionary, Run, SetUp, TearDown, false};
fuzz::Registration registration(reader);

}  // namespace

// Shapes in clause files (the "node_image" and "arc_image" clauses of diagram and symbol files):
// each clause read into a shape of every class that reads it, which is written back and read
// again (the second writing must give the same clause), copied, and drawn with its copy.
#include "fuzz_harness.h"

#include "foundation/qzProlog.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "shapes/EllipseObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "shapes/RectangleObject.h"
#include "shapes/ShapeLibrary.h"
#include "shapes/shape_clause_text.h"

#include <string.h>

namespace {

const char* const dictionary[] = {"node_image(", "arc_image(", "region1 = [", "text1 = [", "region2 = [",
                                  "text2 = [", "controls = [", "user_attachments = [", "[1.5, -2]",
                                  "pen_width = ", "pen_style = ", "brush_style = ", "point_size = ",
                                  "rotation = ", "attachment_to = ", "format_mode = ", "\"BLACK\"", "\"\"",
                                  "-1", "0", "2147483647", "1e+038", "-1e+038", "[]", nullptr};

qzClassRecord* const nodeClasses[] = {QZ_CLASSINFO(RectangleObject), QZ_CLASSINFO(TextObject),
                                      QZ_CLASSINFO(EllipseObject), QZ_CLASSINFO(CircleObject)};

void SetUp() { InitObjectGraphics(nullptr, nullptr, nullptr, nullptr); }
void TearDown() { CleanUpObjectGraphics(); }

using shapetest::ClauseText;

// Shapes of every class with most attributes away from their defaults, and a line with its
// points; then the keys older files used for their single text.
void Seeds(std::vector<fuzz::Bytes>& out)
{
    std::string all;
    for (qzClassRecord* shapeClass : nodeClasses) {
        CanvasObject* shape = (CanvasObject*)shapeClass->CreateObject();
        shape->SetId(77);
        shape->SetX(12.5f);
        shape->SetY(-4);
        shape->SetSize(30, 20);
        shape->SetPen(GlobalPenList->FindOrCreatePen("RED", 2, qzSHORT_DASH));
        shape->SetBrush(GlobalBrushList->FindOrCreateBrush("CYAN", qzSOLID));
        shape->SetAttachmentMode(TRUE);
        shape->SetShadowMode(2);
        shape->Rotate(0, 0, 1.25f);
        shape->GetAttachments().Append(new AttachmentPoint(5, 10, -2.5f));
        ObjectRegion* region = new ObjectRegion;
        region->SetName("second");
        region->SetText("two words");
        region->SetSize(30, 20);
        region->SetFont(SwissFont18);
        region->SetColour("BLUE");
        region->GetFormattedText().Append(new ObjectTextLine(-3, 4.5f, "two"));
        region->GetFormattedText().Append(new ObjectTextLine(-3, 14.5f, "words"));
        shape->AddRegion(region);
        if (shapeClass == QZ_CLASSINFO(RectangleObject))
            ((RectangleObject*)shape)->SetCornerRadius(-0.4f);
        all += ClauseText(*shape);
        delete shape;
    }
    out.push_back(all);
    LineObject line;
    line.MakeLineControlPoints(3);
    line.SetEnds(0, 0, 40.5f, 20);
    line.InitialiseLineControlPoints();
    line.SetAttachments(0, 3);
    line.SetAlignmentType(TRUE, 2);
    line.SetSpline(TRUE);
    line.SetPen(GlobalPenList->FindOrCreatePen("BLUE", 3, qzSOLID));
    out.push_back(ClauseText(line));
    out.push_back("node_image(id = 3, x = 20, y = 30, width = 40, height = 20, text = [[0, 0, \"one\"], [0, 10, \"two\"]],\n"
                  "  text_colour = \"RED\", region_name = \"0\", format_mode = 3, point_size = 14, pen_width = 2,\n"
                  "  pen_style = 101, brush_style = 106, brush_colour = \"GREEN\").\n"
                  "arc_image(id = 4, text = [\"middle\"], controls = [[0, 0], [10, 5], [20, 0]], attachment_to = 2).\n");
}

// Reads the clause into a shape of the class, writes it, and checks that what was written reads
// back to the same clause; the shape and a copy of it are then drawn.
void ReadOne(fuzz::Input& input, qzClassRecord* shapeClass, PrologTerm* clause)
{
    CanvasObject* shape = (CanvasObject*)shapeClass->CreateObject();
    shape->ReadPrologAttributes(clause);
    std::string written = ClauseText(*shape);

    PrologDatabase again;
    if (!again.ReadFromString(written.c_str()) || again.Number() != 1) {
        input.Fail("a %s written from a read clause does not read again: %.300s", shapeClass->GetClassName(),
                   written.c_str());
    } else {
        CanvasObject* second = (CanvasObject*)shapeClass->CreateObject();
        second->ReadPrologAttributes((PrologTerm*)again.First()->Data());
        std::string rewritten = ClauseText(*second);
        if (rewritten != written)
            input.Fail("a %s changed in writing and reading again: %.300s\nthen: %.300s", shapeClass->GetClassName(),
                       written.c_str(), rewritten.c_str());
        delete second;
    }

    qzMemoryDC& dc = fuzz::DrawingContext();
    CanvasObject* copy = shape->CreateNewCopy();
    for (CanvasObject* drawn : {shape, copy}) {
        if (!drawn)
            continue;
        drawn->SetDC(&dc);
        drawn->Show(TRUE);
        drawn->Draw();
    }
    delete copy;
    delete shape;
}

void Run(fuzz::Input& input)
{
    PrologDatabase database;
    if (!database.ReadFromBuffer((const char*)input.data, input.size))
        input.Refused();
    int shapes = 0;
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = (PrologTerm*)node->Data();
        if (clause->IsFunctor("node_image")) {
            for (qzClassRecord* shapeClass : nodeClasses)
                ReadOne(input, shapeClass, clause);
            shapes++;
        } else if (clause->IsFunctor("arc_image")) {
            ReadOne(input, QZ_CLASSINFO(LineObject), clause);
            shapes++;
        }
    }
    if (!shapes)
        input.Refused();
}

const fuzz::Reader reader = {"shape", ".dia", 3000, Seeds, nullptr, dictionary, Run, SetUp, TearDown, false};
fuzz::Registration registration(reader);

}  // namespace

// Drawn shapes and their pictures: sizing, turning, bounds, copies, drawing with the shape's tools
// and shadow (by pixels), and the picture's keys in the shape's clause.
#include "foundation/qzProlog.h"
#include "graphics/qzFont.h"
#include "graphics/qzPoint.h"
#include "shape_clause.h"
#include "shape_fixture.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"

using namespace shapetest;

namespace {

const unsigned kRed = 0xFF0000, kBlue = 0x0000FF;

// A 100 x 50 shape whose picture is its box outline (one rectangle), a line across it and a
// polygon, with a pen (0) and brush (1) that follow the shape's.
void MakePicture(DrawnObject& shape)
{
    DrawnMetaFile& picture = shape.GetMetaFile();
    qzColour black(0, 0, 0);
    picture.GetGDIObjects().push_back(GlobalPenList->FindOrCreatePen(&black, 1, qzSOLID));
    picture.GetGDIObjects().push_back(GlobalBrushList->FindOrCreateBrush(&black, qzSOLID));
    picture.GetOutlineObjects().push_back(0);
    picture.GetFillObjects().push_back(1);
    picture.AddOp(new OpSetGDI(DRAWOP_SET_PEN, &picture, 0));
    picture.AddOp(new OpSetGDI(DRAWOP_SET_BRUSH, &picture, 1));
    picture.AddOp(new OpDraw(DRAWOP_DRAW_RECT, -50, -25, 100, 50));
    picture.AddOp(new OpDraw(DRAWOP_DRAW_LINE, -50, 0, 50, 0));
    qzPoint* points = new qzPoint[3];
    points[0] = qzPoint(-10, -10);
    points[1] = qzPoint(10, -10);
    points[2] = qzPoint(0, 10);
    picture.AddOp(new OpPolyDraw(DRAWOP_DRAW_POLYGON, 3, points));
    picture.SetExtent(100, 50);
}

float X1(DrawnObject& shape, int n)
{
    return ((OpDraw*)shape.GetMetaFile().GetOps().Nth(n)->Data())->x1;
}

}  // namespace

TEST_CASE("the drawn shape's class, factory and empty picture")
{
    ShapeRun run;
    CHECK(std::string(QZ_CLASSINFO(DrawnObject)->GetBaseClassInfo1()->GetClassName()) == "RectangleObject");
    DrawnObject* shape = (DrawnObject*)QZ_CLASSINFO(DrawnObject)->CreateObject();
    float w, h;
    shape->GetOwnSize(&w, &h);
    CHECK((w == 100.0f && h == 50.0f));
    CHECK(shape->GetMetaFile().GetOps().Number() == 0);
    CHECK(shape->GetMetaFile().IsRotateable());
    CHECK(std::string(shape->GetFunctor()) == "node_image");
    float x1, y1, x2, y2;
    shape->GetMetaFile().AddOp(new OpSetGDI(DRAWOP_SET_PEN, &shape->GetMetaFile(), 0));
    shape->GetMetaFile().AddOp(new OpSetGDI(DRAWOP_SET_TEXT_COLOUR, &shape->GetMetaFile()));
    shape->GetMetaFile().GetBounds(&x1, &y1, &x2, &y2);
    CHECK((x1 == 99999.9f && y1 == 99999.9f && x2 == -99999.9f && y2 == -99999.9f));
    delete shape;
}

TEST_CASE("resizing scales the picture; bounds follow")
{
    ShapeRun run;
    DrawnObject shape;
    MakePicture(shape);
    shape.GetAttachments().Append(new AttachmentPoint(0, 50, 10));
    shape.SetSize(200, 50);
    CHECK(X1(shape, 2) == -100.0f);
    CHECK(((OpDraw*)shape.GetMetaFile().GetOps().Nth(2)->Data())->x2 == 200.0f);
    CHECK(((OpDraw*)shape.GetMetaFile().GetOps().Nth(3)->Data())->x2 == 100.0f);
    CHECK(((OpPolyDraw*)shape.GetMetaFile().GetOps().Nth(4)->Data())->points[1].x == 20.0f);
    CHECK(((OpPolyDraw*)shape.GetMetaFile().GetOps().Nth(4)->Data())->points[1].y == -10.0f);
    CHECK(shape.GetMetaFile().GetWidth() == 200.0f);
    CHECK(shape.GetMetaFile().GetHeight() == 50.0f);
    CHECK(((AttachmentPoint*)shape.GetAttachments().First()->Data())->x == 100.0f);
    float x1, y1, x2, y2;
    shape.GetMetaFile().GetBounds(&x1, &y1, &x2, &y2);
    CHECK((x1 == -100.0f && y1 == -25.0f && x2 == 100.0f && y2 == 25.0f));

    // The picture's own SetSize: a size of 0 leaves that direction alone.
    DrawnMetaFile empty;
    empty.SetSize(30, 40);
    CHECK((empty.GetWidth() == 0.0f && empty.GetHeight() == 0.0f));
}

TEST_CASE("rotating turns the picture and the attachment points to an absolute angle")
{
    ShapeRun run;
    DrawnObject shape;
    MakePicture(shape);
    shape.GetAttachments().Append(new AttachmentPoint(0, 50, 0));
    const float quarter = 3.14159265f / 2;
    shape.Rotate(0, 0, quarter);
    CHECK(shape.GetRotation() == quarter);
    CHECK(shape.GetMetaFile().GetRotation() == quarter);
    OpDraw* line = (OpDraw*)shape.GetMetaFile().GetOps().Nth(3)->Data();
    CHECK((line->x1 == doctest::Approx(0).epsilon(1e-4) && line->y1 == doctest::Approx(-50)));
    CHECK((line->x2 == doctest::Approx(0).epsilon(1e-4) && line->y2 == doctest::Approx(50)));
    AttachmentPoint* point = (AttachmentPoint*)shape.GetAttachments().First()->Data();
    CHECK((point->x == doctest::Approx(0).epsilon(1e-4) && point->y == doctest::Approx(50)));

    // The same angle again changes nothing.
    const float before = line->y1;
    shape.Rotate(0, 0, quarter);
    CHECK(line->y1 == before);
    CHECK(point->y == doctest::Approx(50));

    // Back to 0 turns everything back.
    shape.Rotate(0, 0, 0);
    CHECK(line->x1 == doctest::Approx(-50));
    CHECK(point->x == doctest::Approx(50));

    // A picture that may not turn keeps the shape's angle and points as they are.
    shape.GetMetaFile().SetRotateable(FALSE);
    shape.Rotate(0, 0, quarter);
    CHECK(shape.GetRotation() == 0.0f);
    CHECK(line->x1 == doctest::Approx(-50));
}

TEST_CASE("drawing: the picture with the shape's pen and brush, and its shadow")
{
    ShapeRun run;
    DrawnObject shape;
    MakePicture(shape);
    Paper paper(200, 120);
    shape.SetDC(&paper.dc);
    shape.SetX(80);
    shape.SetY(50);
    qzColour red(255, 0, 0), blue(0, 0, 255);
    shape.SetPen(GlobalPenList->FindOrCreatePen(&red, 1, qzSOLID));
    shape.SetBrush(GlobalBrushList->FindOrCreateBrush(&blue, qzSOLID));
    shape.OnDraw();
    morvatest::Pixels pixels = paper.Read();
    CheckExtent(ExtentOfNot(pixels, kWhite), 30, 25, 129, 74);
    CHECK(pixels.At(30, 40) == kRed);
    CHECK(pixels.At(40, 40) == kBlue);
    CHECK(pixels.At(80, 50) == kBlue);  // the polygon, filled with the shape's brush too

    // The shadow: the picture again at the offsets, in the shadow brush with no outline (so a
    // pixel short of the outlined body's size on the right and at the bottom).
    Paper shadowPaper(200, 120);
    shape.SetDC(&shadowPaper.dc);
    shape.SetShadowMode(1);
    shape.SetShadowOffsets(6, 6);
    shape.SetShadowBrush(BlackBrush);
    shape.OnDraw();
    pixels = shadowPaper.Read();
    CheckExtent(ExtentOfNot(pixels, kWhite), 30, 25, 134, 79);
    CHECK(pixels.At(133, 78) == kBlack);
    CHECK(pixels.At(40, 40) == kBlue);

    // No context, nothing drawn (and nothing goes wrong).
    shape.SetDC(nullptr);
    shape.OnDraw();
}

TEST_CASE("copies share the tools and own their operations")
{
    ShapeRun run;
    DrawnObject shape;
    MakePicture(shape);
    shape.GetMetaFile().Rotate(0, 0, 0.5f);
    shape.SetSaveToFile(FALSE);
    DrawnObject* copy = (DrawnObject*)shape.Clone();
    DrawnMetaFile& picture = copy->GetMetaFile();
    CHECK(picture.GetOps().Number() == 5);
    CHECK(picture.GDIObjectAt(0) == shape.GetMetaFile().GDIObjectAt(0));
    CHECK(picture.GetOutlineObjects() == std::vector<long>{0});
    CHECK(picture.GetFillObjects() == std::vector<long>{1});
    CHECK(picture.GetRotation() == 0.5f);
    CHECK(picture.GetWidth() == 100.0f);
    CHECK(!copy->GetSaveToFile());
    CHECK(((OpSetGDI*)picture.GetOps().First()->Data())->owner == &picture);
    picture.Translate(10, 0);
    CHECK(X1(*copy, 2) != X1(shape, 2));
    // Copying into a shape with a picture replaces it.
    shape.CopyInto(*copy);
    CHECK(copy->GetMetaFile().GetOps().Number() == 5);
    CHECK(copy->GetMetaFile().GetGDIObjects().size() == 2);
    delete copy;

    DrawnMetaFile duplicate(shape.GetMetaFile());
    CHECK(duplicate.GetOps().Number() == 5);
    duplicate.ClearOps();
    CHECK((duplicate.GetOps().Number() == 0 && duplicate.GetGDIObjects().size() == 0));
}

TEST_CASE("the picture in the shape's clause")
{
    ShapeRun run;
    DrawnObject shape;
    MakePicture(shape);
    DrawnMetaFile& picture = shape.GetMetaFile();
    qzColour colour(10, 20, 30);
    picture.GetGDIObjects().push_back(nullptr);
    picture.GetGDIObjects().push_back(GlobalFontList->FindOrCreateFont(14, qzROMAN, qzITALIC, qzBOLD, TRUE));
    picture.GetGDIObjects().push_back(GlobalPenList->FindOrCreatePen(&colour, 3, qzDOT));
    picture.GetGDIObjects().push_back(GlobalBrushList->FindOrCreateBrush(&colour, qzCROSS_HATCH));
    picture.SetRotateable(FALSE);
    const std::string text = ClauseText(shape);
    CHECK(Keys(text).find("save_metafile meta_width meta_height meta_rotateable gdi1 gdi2 gdi3 gdi4 gdi5 gdi6 op1 op2 "
                          "op3 op4 op5 outline_objects fill_objects") != std::string::npos);
    CHECK(ValueText(text, "gdi1") == "[40, 1, 100, 0, 0, 0]");
    CHECK(ValueText(text, "gdi2") == "[41, 100, 0, 0, 0]");
    CHECK(ValueText(text, "gdi3") == "[0]");
    CHECK(ValueText(text, "gdi4") == "[42, 14, 72, 93, 92, 1]");
    CHECK(ValueText(text, "gdi5") == "[40, 3, 101, 10, 20, 30]");
    CHECK(ValueText(text, "gdi6") == "[41, 114, 10, 20, 30]");
    CHECK(ValueText(text, "outline_objects") == "[0]");
    CHECK(ValueText(text, "fill_objects") == "[1]");

    DrawnObject loaded;
    ReadClause(loaded, text);
    DrawnMetaFile& read = loaded.GetMetaFile();
    CHECK(read.GetOps().Number() == 5);
    CHECK(read.GetGDIObjects().size() == 6);
    CHECK(read.GDIObjectAt(0) == picture.GDIObjectAt(0));  // the shared objects of the lists
    CHECK(read.GDIObjectAt(2) == nullptr);
    CHECK(read.GDIObjectAt(3) == picture.GDIObjectAt(3));
    CHECK(read.GDIObjectAt(5) == picture.GDIObjectAt(5));
    CHECK(!read.IsRotateable());
    CHECK((read.GetWidth() == 100.0f && read.GetHeight() == 50.0f));
    CHECK(read.GetOutlineObjects() == std::vector<long>{0});
    CHECK(ClauseText(loaded) == text);
    // Reading again gives the clause's picture, not two of them.
    ReadClause(loaded, text);
    CHECK(read.GetOps().Number() == 5);
}

TEST_CASE("reading pictures: save_metafile 0, gaps in the keys and unknown entries")
{
    ShapeRun run;
    DrawnObject shape;
    MakePicture(shape);
    shape.SetSaveToFile(FALSE);
    const std::string text = ClauseText(shape);
    CHECK(ValueText(text, "save_metafile") == "0");
    CHECK(ValueText(text, "meta_width") == "");
    CHECK(ValueText(text, "op1") == "");

    // A clause whose flag is 0 reads none of the picture.
    DrawnObject loaded;
    ReadClause(loaded, "node_image(save_metafile = 0, meta_width = 5.0, op1 = [23, 0.0, 0.0, 1.0, 1.0]).");
    CHECK(loaded.GetMetaFile().GetOps().Number() == 0);
    CHECK(loaded.GetMetaFile().GetWidth() == 0.0f);
    CHECK(!loaded.GetSaveToFile());

    // gdi1, gdi2 and gdi4: reading stops after gdi2; likewise the operations. Unknown GDI entries
    // are null, unknown and malformed operations are passed over.
    DrawnObject gaps;
    ReadClause(gaps, "node_image(gdi1 = [40, 1, 100, 255, 0, 0], gdi2 = [77], gdi4 = [41, 100, 0, 0, 0],"
                     " op1 = [23, 0.0, 0.0, 1.0, 1.0], op2 = [99, 1], op3 = 5, op4 = [], op5 = [20],"
                     " op7 = [8], outline_objects = [1, x, 3]).");
    DrawnMetaFile& picture = gaps.GetMetaFile();
    CHECK(picture.GetGDIObjects().size() == 2);
    CHECK(picture.GDIObjectAt(0)->IsKindOf(QZ_CLASSINFO(qzPen)));
    CHECK(picture.GDIObjectAt(1) == nullptr);
    CHECK(picture.GetOps().Number() == 2);
    CHECK(picture.GetOutlineObjects() == (std::vector<long>{1, 3}));
    CHECK(gaps.GetSaveToFile());  // a missing flag keeps 1
}

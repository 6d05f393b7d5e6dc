// Bitmap shapes: the bitmap's size kept through resizing, drawing by pixels, copies that share
// without owning, and the file name and delete flag in the shape's clause.
#include "shape_clause.h"
#include "shape_fixture.h"
#include "shapes/BitmapObject.h"

using namespace shapetest;

namespace {

// A w x h screen bitmap painted one colour.
qzBitmap* Painted(int w, int h, qzBrush* brush)
{
    // The caller owns the bitmap returned and must delete it, or give it to a shape whose delete
    // flag is set.
    qzBitmap* bitmap = new qzBitmap(w, h, -1);
    qzMemoryDC dc;
    dc.SelectObject(bitmap);
    // Clear fills the whole selected bitmap with the background brush, so no rectangle has to be
    // drawn.
    dc.SetBackground(brush);
    dc.Clear();
    // The bitmap is let go before the dc is destroyed at the end of the function, since it
    // outlives the dc and will be selected or drawn elsewhere.
    dc.SelectObject(nullptr);
    return bitmap;
}

// GetOwnSize returns both sizes through pointers; this and Height pick one, so that a check can
// use it in an expression.
float Width(CanvasObject& shape)
{
    float w, h;
    shape.GetOwnSize(&w, &h);
    return w;
}

float Height(CanvasObject& shape)
{
    float w, h;
    shape.GetOwnSize(&w, &h);
    return h;
}

}  // namespace

TEST_CASE("a bitmap shape takes its bitmap's size and keeps it; without one it sizes freely")
{
    ShapeRun run;
    BitmapObject* shape = (BitmapObject*)QZ_CLASSINFO(BitmapObject)->CreateObject();
    CHECK(std::string(QZ_CLASSINFO(BitmapObject)->GetBaseClassInfo1()->GetClassName()) == "RectangleObject");
    CHECK((Width(*shape) == 100.0f && Height(*shape) == 50.0f));
    CHECK(shape->GetBitmap() == nullptr);
    CHECK(std::string(shape->GetFunctor()) == "node_image");

    // With no bitmap there is nothing to fix the size, so the shape resizes like a rectangle.
    shape->SetSize(70, 30);
    CHECK((Width(*shape) == 70.0f && Height(*shape) == 30.0f));

    qzBitmap* bitmap = Painted(32, 16, RedBrush);
    shape->SetBitmap(bitmap);
    CHECK((Width(*shape) == 32.0f && Height(*shape) == 16.0f));
    // The request for 100 x 100 is ignored, because the shape keeps to the 32 x 16 bitmap.
    shape->SetSize(100, 100);
    CHECK((Width(*shape) == 32.0f && Height(*shape) == 16.0f));
    // The default region follows the bitmap's size.
    float rw, rh;
    ((ObjectRegion*)shape->GetRegions().First()->Data())->GetSize(&rw, &rh);
    CHECK((rw == 32.0f && rh == 16.0f));

    // Not owned: the test deletes it.
    delete shape;
    // The delete flag was never set, so the bitmap must still be usable after its shape is gone.
    CHECK(bitmap->GetWidth() == 32);
    delete bitmap;
}

TEST_CASE("a bitmap shape draws only its bitmap, centred, with no outline or shadow")
{
    PaperRun run;
    BitmapObject* empty = run.Place(new BitmapObject, 100, 100);
    empty->SetShadowMode(1);
    // Without a bitmap even the shadow mode leaves the paper white.
    CHECK(ExtentOfNot(run.Fresh(), kWhite).x1 == -1);

    BitmapObject* shape = run.Place(new BitmapObject, 200, 150);
    shape->SetBitmap(Painted(32, 16, RedBrush));
    // Setting the flag hands the bitmap to the shape, so deleting the shape below frees it and the
    // test must not.
    shape->SetDeleteBitmap(TRUE);
    shape->SetShadowMode(1);
    shape->SetShadowOffsets(6, 6);
    const morvatest::Pixels pixels = run.Fresh();
    // 32 x 16 around (200, 150) is x 184 to 215 and y 142 to 157. A shadow moved by 6 would have
    // reached past 215 and 157.
    CheckExtent(ExtentOfNot(pixels, kWhite), 184, 142, 215, 157);
    CHECK(pixels.At(200, 150) == 0xFF0000);
    run.canvas->RemoveShape(empty);
    run.canvas->RemoveShape(shape);
    delete empty;
    delete shape;
}

TEST_CASE("a copy shows the same bitmap without owning it, and has its own file name")
{
    ShapeRun run;
    qzBitmap* bitmap = Painted(32, 16, RedBrush);
    BitmapObject original;
    original.SetBitmap(bitmap);
    original.SetDeleteBitmap(TRUE);
    original.SetFilename("pictures/pump.bmp");

    BitmapObject* copy = (BitmapObject*)original.Clone();
    CHECK(copy->GetBitmap() == bitmap);
    // Only one of the two shapes may delete the shared bitmap. If the copy took over the flag as
    // well, the bitmap would be deleted twice.
    CHECK_FALSE(copy->GetDeleteBitmap());
    REQUIRE(copy->GetFilename());
    // Different pointers with equal text: each shape has its own string, so deleting the copy
    // leaves the original's name intact.
    CHECK(copy->GetFilename() != original.GetFilename());
    CHECK(std::string(copy->GetFilename()) == "pictures/pump.bmp");
    CHECK((Width(*copy) == 32.0f && Height(*copy) == 16.0f));
    delete copy;
    // Still alive: the original draws it and deletes it (under the heap checker).
    CHECK(bitmap->GetWidth() == 32);
    CHECK(original.GetBitmap() == bitmap);
}

TEST_CASE("the file name is set, kept when it is the stored one, and cleared by null")
{
    BitmapObject shape;
    shape.SetFilename("a.bmp");
    const char* stored = shape.GetFilename();
    // The argument points at the shape's own string. Freeing the old name before copying the new
    // one would read freed memory, so this case must leave the stored pointer as it is.
    shape.SetFilename(stored);
    CHECK(shape.GetFilename() == stored);
    CHECK(std::string(shape.GetFilename()) == "a.bmp");
    shape.SetFilename(nullptr);
    CHECK(shape.GetFilename() == nullptr);
}

TEST_CASE("the clause holds the flag and the file name only when they are set")
{
    ShapeRun run;
    BitmapObject plain;
    plain.SetId(7);
    const std::string plainText = ClauseText(plain);
    // A missing key and an empty value look the same through ValueText; both checks expect nothing
    // to be stored for a plain shape.
    CHECK(ValueText(plainText, "filename") == "");
    CHECK(ValueText(plainText, "delete_bitmap") == "");

    BitmapObject shape;
    shape.SetId(8);
    shape.SetFilename("symbols/valve.bmp");
    shape.SetDeleteBitmap(TRUE);
    // This takes effect because only a file name was set, not a bitmap.
    shape.SetSize(40, 20);
    const std::string text = ClauseText(shape);
    CHECK(ValueText(text, "filename") == "\"symbols/valve.bmp\"");
    CHECK(ValueText(text, "delete_bitmap") == "1");
    const std::string keys = Keys(text);
    // Checks the order too: the two bitmap keys come directly after the size, the flag before the
    // name.
    CHECK(keys.find("height delete_bitmap filename") != std::string::npos);

    BitmapObject read;
    ReadClause(read, text);
    REQUIRE(read.GetFilename());
    CHECK(std::string(read.GetFilename()) == "symbols/valve.bmp");
    CHECK(read.GetDeleteBitmap());
    // The size comes from the clause's width and height, as no bitmap is there to impose its own.
    CHECK((Width(read) == 40.0f && Height(read) == 20.0f));
    // The bitmap is the reader's to load.
    CHECK(read.GetBitmap() == nullptr);
}

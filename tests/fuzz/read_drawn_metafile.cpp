// Metafiles converted into drawn pictures, as a drawn shape loads its picture: the shapes
// library's own metafile reader (from memory, and from a file, which must read alike), its replay,
// the conversion to a picture scaled to a width, and the picture drawn, copied, turned and drawn
// again, and loaded into a drawn shape that is drawn.
#include "fuzz_harness.h"

#include "graphics/qzBrush.h"
#include "graphics/qzPen.h"
#include "shapes/DrawnObject.h"
#include "shapes/MetaFileReader.h"
#include "shapes/ShapeLibrary.h"
#include "shapes/metafile_bytes.h"

namespace {

// Record function numbers (little-endian) and the placeable key.
const char* const dictionary[] = {"\xD7\xCD\xC6\x9A", "\x01\x00\x09\x00", "\x00\x03", "\xFA\x02", "\xFB\x02",
                                  "\xFC\x02", "\x2D\x01", "\xF0\x01", "\x24\x03", "\x25\x03", "\x21\x05",
                                  "\x32\x0A", "\x18\x04", "\x1B\x04", "\x1C\x06", "\x13\x02", "\x14\x02",
                                  "\x0B\x02", "\x0C\x02", "\xFF\x7F", "\x00\x80", nullptr};

void SetUp() { InitObjectGraphics(nullptr, nullptr, nullptr, nullptr); }
void TearDown() { CleanUpObjectGraphics(); }

fuzz::Bytes AsBytes(const shapetest::Bytes& bytes) { return fuzz::Bytes(bytes.begin(), bytes.end()); }

// Every kind of record the reader keeps, crafted, in plain and placeable files; and a recording of
// the platform's own.
void Seeds(std::vector<fuzz::Bytes>& out)
{
    shapetest::MetaBuilder file;
    file.Pen(0, 3, 0x0000FF).Select(0).Brush(0, 0x00FF00).Select(1);
    file.Font(-12, 700, false, true, 0x22).Select(2);
    file.Record(0x0102, {2}).Record(0x0201, {0x00FF, 0x0000}).Record(0x0209, {0x0000, 0x00FF});
    file.Record(0x020B, {0, 0}).Record(0x020C, {100, 200});
    file.MoveTo(10, 10).LineTo(90, 40).Rectangle(5, 5, 60, 30).Ellipse(20, 20, 70, 50);
    file.Record(0x061C, {8, 8, 45, 80, 10, 10}).Record(0x041F, {0x00FF, 0x0000, 12, 34});
    file.Polyline(0x0325, {0, 0, 50, 10, 30, 40}).Polyline(0x0324, {5, 5, 60, 5, 30, 50});
    file.TextOut(15, 25, "Morva").Record(0x0416, {40, 40, 0, 0}).Record(0x0415, {10, 10, 5, 5});
    file.Delete(0).Pen(2, 1, 0x808080).Select(0).Record(0x06FF, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    out.push_back(AsBytes(file.Finish()));
    out.push_back(AsBytes(file.Placeable(0, 0, 200, 100)));
    out.push_back(AsBytes(shapetest::RecordPlatformMetaFile([](HDC dc) {
        SelectObject(dc, CreatePen(PS_DASH, 1, RGB(0, 0, 255)));
        Ellipse(dc, 0, 0, 40, 20);
        POINT points[3] = {{0, 0}, {30, 5}, {10, 25}};
        Polygon(dc, points, 3);
        TextOutA(dc, 2, 2, "ab", 2);
    })));
}

void Draw(DrawnMetaFile& picture)
{
    qzMemoryDC& dc = fuzz::DrawingContext();
    picture.Draw(&dc, 32, 32);
    float minX, minY, maxX, maxY;
    picture.GetBounds(&minX, &minY, &maxX, &maxY);
}

void Run(fuzz::Input& input)
{
    MetaFileReader reader;
    Bool read = reader.ReadBytes(input.data, input.size);
    MetaFileReader fromFile(input.File());
    if (fromFile.GetOk() != read || fromFile.GetRecords().Number() != reader.GetRecords().Number())
        input.Fail("the file read %s with %d records, memory %s with %d", fromFile.GetOk() ? "well" : "badly",
                   fromFile.GetRecords().Number(), read ? "well" : "badly", reader.GetRecords().Number());
    if (!read) {
        input.Refused();
        return;
    }
    reader.Play(&fuzz::DrawingContext());

    DrawnMetaFile picture;
    float width = 60, height = 0;
    picture.ConvertMetaFile(reader, &width, &height);
    Draw(picture);
    DrawnMetaFile copy(picture);
    copy.Rotate(0, 0, 0.5f);
    copy.Scale(0.5f, 2);
    Draw(copy);

    DrawnObject shape;
    shape.SetSize(60, 40);
    if (shape.LoadFromMetaFile(input.File())) {
        shape.SetX(32);
        shape.SetY(32);
        shape.SetDC(&fuzz::DrawingContext());
        shape.Show(TRUE);
        shape.Draw();
    }
}

const fuzz::Reader reader = {"drawn_metafile", ".wmf", 2000, Seeds, nullptr, dictionary, Run, SetUp, TearDown,
                             false};
fuzz::Registration registration(reader);

}  // namespace

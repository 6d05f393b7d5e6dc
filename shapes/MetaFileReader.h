// Reading Windows metafiles (plain, or placeable with the 22-byte header in front) into records that
// drawn pictures are converted from (DrawnMetaFile::LoadFromMetaFile).
//
// The reader keeps the records it understands: colours and modes, moves and lines, rectangles,
// rounded rectangles, ellipses, pixels, text, polygons and polylines, and the pens, brushes and
// fonts the file creates, selects and deletes. Metafiles come from outside, so every count, length
// and object index is checked against the record and the file: a record shorter than its
// parameters is passed over, one that runs past the end of the file (or is shorter than its own
// header) ends the reading, and a file needing more live objects than the table holds is refused.
#ifndef MORVA_SHAPES_METAFILEREADER_H
#define MORVA_SHAPES_METAFILEREADER_H

#include <cstddef>
#include <vector>

#include "foundation/qzList.h"
#include "graphics/qzMetaFile.h"

class qzGDIObject;
class qzPoint;

// The record types the reader keeps (the metafile format's function numbers).
enum {
    WMF_SETBKMODE = 0x0102,
    WMF_SETMAPMODE = 0x0103,
    WMF_SETBKCOLOR = 0x0201,
    WMF_SETTEXTCOLOR = 0x0209,
    WMF_SETWINDOWORG = 0x020B,
    WMF_SETWINDOWEXT = 0x020C,
    WMF_LINETO = 0x0213,
    WMF_MOVETO = 0x0214,
    WMF_EXCLUDECLIPRECT = 0x0415,
    WMF_INTERSECTCLIPRECT = 0x0416,
    WMF_ELLIPSE = 0x0418,
    WMF_RECTANGLE = 0x041B,
    WMF_SETPIXEL = 0x041F,
    WMF_TEXTOUT = 0x0521,
    WMF_EXTTEXTOUT = 0x0A32,
    WMF_POLYGON = 0x0324,
    WMF_POLYLINE = 0x0325,
    WMF_ROUNDRECT = 0x061C,
    WMF_SELECTOBJECT = 0x012D,
    WMF_DELETEOBJECT = 0x01F0,
    WMF_CREATEPALETTE = 0x00F7,
    WMF_CREATEBRUSH = 0x00F8,
    WMF_DIBCREATEPATTERNBRUSH = 0x0142,
    WMF_CREATEPATTERNBRUSH = 0x01F9,
    WMF_CREATEPENINDIRECT = 0x02FA,
    WMF_CREATEFONTINDIRECT = 0x02FB,
    WMF_CREATEBRUSHINDIRECT = 0x02FC,
    WMF_CREATEBITMAPINDIRECT = 0x02FD,
    WMF_CREATEBITMAP = 0x06FE,
    WMF_CREATEREGION = 0x06FF
};

// Whether the function creates an object (a pen, brush, font, palette, bitmap or region).
Bool IsObjectRecord(long function);

// The slots of the object table: more live objects at once make the file unreadable.
enum { WMF_MAX_OBJECTS = 100 };

// The widest pen a picture keeps: twice a large screen's side. Pictures draw their pens unscaled,
// and a wider one (a damaged file's 32,767) takes the platform minutes to draw round a curve.
enum { WMF_MAX_PEN_WIDTH = 4096 };

// The platform's recorder writes text as EXTTEXTOUT; the reader keeps its text and position as a
// TEXTOUT record.
//
// One kept record. Parameters by type: modes and the selected objects-list index in p1;
// colours as red, green, blue in p1 to p3; points as x, y in p1, p2 (SETPIXEL: colour in p3 to
// p5); boxes as left, top, right, bottom in p1 to p4 (ROUNDRECT: corner width and height in p5,
// p6). An object-creating record holds its shared object (or null) and its objects-list index in p2.
class MetaRecord : public qzObject
{
public:
    explicit MetaRecord(long function) : metaFunction(function) {}
    ~MetaRecord() override;

    long metaFunction;
    long p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0;
    char* text = nullptr;          // owned, TEXTOUT
    qzPoint* points = nullptr;     // owned, POLYGON and POLYLINE: p1 points
    qzGDIObject* object = nullptr; // shared, object-creating records
};

class MetaFileReader : public qzMetaFileBase
{
public:
    // Reads the file at once when a name is given; GetOk tells the result.
    explicit MetaFileReader(const char* file = nullptr);
    ~MetaFileReader() override;

    Bool SetClipboard(int = 0, int = 0) override { return FALSE; }
    // TRUE when the file opened and both headers were accepted; records read before a damaged
    // one stay. FALSE as well when the file needs more than WMF_MAX_OBJECTS objects at once.
    Bool ReadFile(const char* file);
    // The same from bytes in memory.
    Bool ReadBytes(const unsigned char* bytes, size_t size);
    // Replays the moves, lines, rectangles and rounded rectangles; a region removes the clipping.
    Bool Play(qzDC* dc);

    Bool GetOk() const { return ok; }
    qzList& GetRecords() { return records; }
    // The object-creating records in file order; an index into them is an objects-list index.
    std::vector<MetaRecord*>& GetObjects() { return objects; }
    float GetLeft() const { return left; }
    float GetTop() const { return top; }
    float GetRight() const { return right; }
    float GetBottom() const { return bottom; }

private:
    void Clear();
    // The lowest free slot takes the objects-list index; -1 when the table is full.
    int AddObjectSlot(long objectIndex);
    void FreeObjectSlot(int slot);
    // Makes the record of one object-creating function; FALSE when the table is full.
    Bool AddObject(MetaRecord* record);
    // Reads the parameters of one record; null for records that are not kept.
    MetaRecord* ReadRecord(unsigned function, const unsigned char* params, size_t size, Bool* tableFull);

    float currentX, currentY;
    Bool ok;
    float left, top, right, bottom;
    qzList records;  // MetaRecord, owned
    std::vector<MetaRecord*> objects;  // the object-creating records, not owned
    long slots[WMF_MAX_OBJECTS];  // objects-list index, -1 free
    int slotsUsed;                 // slots ever taken (the free ones among them are reused)
};

// A metafile context that records nothing: every drawing, selection, clipping, mapping, page and
// document operation does nothing, queries answer 0, and closing gives no metafile.
class NullMetaFileDC : public qzMetaFileDCBase
{
public:
    NullMetaFileDC() {}

    using qzDC::DrawLines;
    using qzDC::DrawPoint;
    using qzDC::DrawPolygon;

    qzMetaFile* Close() override { return nullptr; }
    void BeginDrawing() override {}
    void EndDrawing() override {}
    void FloodFill(float, float, qzColour*, int = qzFLOOD_SURFACE) override {}
    Bool GetPixel(float, float, qzColour*) override { return FALSE; }
    void DrawLine(float, float, float, float) override {}
    void IntDrawLine(int, int, int, int) override {}
    void CrossHair(int, int) override {}
    void DrawArc(float, float, float, float, float, float) override {}
    void DrawEllipticArc(float, float, float, float, float, float) override {}
    void DrawPoint(float, float) override {}
    void DrawLines(int, qzIntPoint[], int = 0, int = 0) override {}
    void DrawLines(int, qzPoint[], float = 0, float = 0) override {}
    void DrawPolygon(int, qzPoint[], float = 0, float = 0, int = qzODDEVEN_RULE) override {}
    void DrawRectangle(float, float, float, float) override {}
    void DrawRoundedRectangle(float, float, float, float, float = 20) override {}
    void DrawEllipse(float, float, float, float) override {}
    void DrawIcon(qzIcon*, float, float) override {}
    void DrawText(const char*, float, float, Bool = FALSE) override {}
    void Clear() override {}
    Bool StartDoc(const char*) override { return FALSE; }
    void EndDoc() override {}
    void StartPage() override {}
    void EndPage() override {}
    void SetFont(qzFont*) override {}
    void SetPen(qzPen*) override {}
    void SetBrush(qzBrush*) override {}
    void SetLogicalFunction(int) override {}
    void SetBackground(qzBrush*) override {}
    void SetBackgroundMode(int) override {}
    void SetClippingRegion(float, float, float, float) override {}
    void SetColourMap(qzColourMap*) override {}
    void DestroyClippingRegion() override {}
    float GetCharHeight() override { return 0; }
    float GetCharWidth() override { return 0; }
    void GetTextExtent(const char*, float* width, float* height, float* descent = nullptr,
                       float* externalLeading = nullptr, qzFont* = nullptr, Bool = FALSE) override;
    Bool CanDrawBitmap() override { return FALSE; }
    Bool CanGetTextExtent() override { return FALSE; }
    void SetMapMode(int) override {}
    void SetLogicalOrigin(float, float) override {}
    void SetDeviceOrigin(float, float) override {}
    void SetUserScale(float, float) override {}
    float DeviceToLogicalX(int) override { return 0; }
    float DeviceToLogicalY(int) override { return 0; }
    float DeviceToLogicalXRel(int) override { return 0; }
    float DeviceToLogicalYRel(int) override { return 0; }
    int LogicalToDeviceX(float) override { return 0; }
    int LogicalToDeviceY(float) override { return 0; }
    int LogicalToDeviceXRel(float) override { return 0; }
    int LogicalToDeviceYRel(float) override { return 0; }
    void GetSize(float* width, float* height) override;
    void GetSizeMM(float* width, float* height) override;
    Bool Blit(float, float, float, float, qzDCBase*, float, float, int = qzCOPY) override { return FALSE; }
};

#endif

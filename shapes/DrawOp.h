// The recorded drawing operations of a drawn picture (DrawnMetaFile): tool and colour selections,
// clipping, and the drawing of lines, polylines, polygons, rectangles, rounded rectangles,
// ellipses, points and text. Each operation replays itself on a device context at an offset,
// scales, moves and rotates its coordinates, and is saved as a clause list whose first element is
// its kind.
//
// A polyline or polygon keeps its points in a point text: eight upper-case hexadecimal digits per
// point, x first, each coordinate in hundredths offset by 32767, so that -327.67 .. 327.68 is the
// range a picture's coordinates can have in a file.
#ifndef MORVA_SHAPES_DRAWOP_H
#define MORVA_SHAPES_DRAWOP_H

#include <string>

#include "foundation/qzObject.h"

class qzDC;
class qzPoint;
class PrologTerm;
class DrawnMetaFile;

// The kinds of operation, the first element of their saved lists.
enum {
    DRAWOP_SET_PEN = 1,
    DRAWOP_SET_BRUSH = 2,
    DRAWOP_SET_FONT = 3,
    DRAWOP_SET_TEXT_COLOUR = 4,
    DRAWOP_SET_BK_COLOUR = 5,
    DRAWOP_SET_BK_MODE = 6,
    DRAWOP_SET_CLIPPING_RECT = 7,
    DRAWOP_DESTROY_CLIPPING_RECT = 8,
    DRAWOP_DRAW_LINE = 20,
    DRAWOP_DRAW_POLYLINE = 21,
    DRAWOP_DRAW_POLYGON = 22,
    DRAWOP_DRAW_RECT = 23,
    DRAWOP_DRAW_ROUNDED_RECT = 24,
    DRAWOP_DRAW_ELLIPSE = 25,
    DRAWOP_DRAW_POINT = 26,
    DRAWOP_DRAW_ARC = 27,  // draws nothing
    DRAWOP_DRAW_TEXT = 28,
    DRAWOP_DRAW_SPLINE = 29  // draws nothing
};

class DrawOp : public qzObject
{
public:
    explicit DrawOp(long opKind) : kind(opKind) {}

    long GetKind() const { return kind; }

    virtual void Scale(float, float) {}
    virtual void Translate(float, float) {}
    // Turns the points about (cx, cy) by the angle of the given sine and cosine.
    virtual void Rotate(float, float, float, float) {}
    // Performs the operation with every position offset by (ox, oy).
    virtual void Do(qzDC* dc, float ox, float oy) = 0;
    // An equal operation belonging to the given picture.
    virtual DrawOp* Copy(DrawnMetaFile* owner) = 0;
    // The saved list: [kind, ...]. The caller owns it.
    virtual PrologTerm* WritePrologExpr(DrawnMetaFile* owner) = 0;
    // Fills the operation from such a list; missing numbers read as 0.
    virtual void ReadPrologExpr(DrawnMetaFile* owner, PrologTerm* list) = 0;

protected:
    long kind;
};

// Kinds 1 to 6: select a pen, brush or font of the owner's GDI-object list, set the text colours or
// the background mode.
class OpSetGDI : public DrawOp
{
public:
    OpSetGDI(long opKind, DrawnMetaFile* picture, long index = 0, long bkMode = 0)
        : DrawOp(opKind), mode(bkMode), gdiIndex(index), owner(picture), red(0), green(0), blue(0)
    {
    }

    void Do(qzDC* dc, float ox, float oy) override;
    DrawOp* Copy(DrawnMetaFile* newOwner) override;
    PrologTerm* WritePrologExpr(DrawnMetaFile* owner) override;
    void ReadPrologExpr(DrawnMetaFile* owner, PrologTerm* list) override;

    void SetColour(unsigned char r, unsigned char g, unsigned char b)
    {
        red = r;
        green = g;
        blue = b;
    }

    long mode;
    long gdiIndex;
    DrawnMetaFile* owner;  // not owned
    unsigned char red, green, blue;
};

// Kinds 7 and 8: a clipping rectangle, and no clipping.
class OpSetClipping : public DrawOp
{
public:
    OpSetClipping(long opKind, float x, float y, float w, float h) : DrawOp(opKind), x(x), y(y), width(w), height(h)
    {
    }

    void Scale(float sx, float sy) override;
    void Translate(float dx, float dy) override;
    void Do(qzDC* dc, float ox, float oy) override;
    DrawOp* Copy(DrawnMetaFile* owner) override;
    PrologTerm* WritePrologExpr(DrawnMetaFile* owner) override;
    void ReadPrologExpr(DrawnMetaFile* owner, PrologTerm* list) override;

    float x, y, width, height;
};

// Kinds 20 and 23 to 28: a line (two points), a rectangle, rounded rectangle or ellipse (a point,
// a width and a height), a point, or text at a point.
class OpDraw : public DrawOp
{
public:
    OpDraw(long opKind, float ax, float ay, float bx, float by, float cornerRadius = 0, const char* drawnText = nullptr);
    ~OpDraw() override;

    void Scale(float sx, float sy) override;
    void Translate(float dx, float dy) override;
    void Rotate(float cx, float cy, float sine, float cosine) override;
    void Do(qzDC* dc, float ox, float oy) override;
    DrawOp* Copy(DrawnMetaFile* owner) override;
    PrologTerm* WritePrologExpr(DrawnMetaFile* owner) override;
    void ReadPrologExpr(DrawnMetaFile* owner, PrologTerm* list) override;

    float x1, y1, x2, y2;
    float radius;
    char* text;  // owned, kind 28 only
};

// Kinds 21, 22 and 29: a polyline, a polygon (odd-even fill) and a spline (not drawn).
class OpPolyDraw : public DrawOp
{
public:
    // Takes the array (new[]) over.
    OpPolyDraw(long opKind, long count = 0, qzPoint* array = nullptr);
    ~OpPolyDraw() override;

    void Scale(float sx, float sy) override;
    void Translate(float dx, float dy) override;
    void Rotate(float cx, float cy, float sine, float cosine) override;
    void Do(qzDC* dc, float ox, float oy) override;
    DrawOp* Copy(DrawnMetaFile* owner) override;
    PrologTerm* WritePrologExpr(DrawnMetaFile* owner) override;
    // Decodes only the points the text holds, at most the number saved with it.
    void ReadPrologExpr(DrawnMetaFile* owner, PrologTerm* list) override;

    qzPoint* points;  // owned
    long numberOfPoints;
};

// The four digits of a 16-bit value, upper case, into out (no terminator).
void EncodeHex4(unsigned value, char* out);
// Four digits: '1' to '9' and 'A' to 'F' count, any other character (lower case included) is 0.
unsigned DecodeHex4(const char* digits);
// The point text of the points; coordinates outside -327.67 .. 327.68 are clamped to that range.
std::string EncodePoints(const qzPoint* points, long count);

#endif

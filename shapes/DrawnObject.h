// Drawn pictures and the drawn shape.
//
// A DrawnMetaFile is a picture kept as a list of drawing operations (DrawOp.h) with the pens,
// brushes and fonts they select; it is normally converted from a placeable metafile
// (MetaFileReader.h) and stays centred on the origin in the units of its shape. Some of its GDI
// objects can be tied to the shape's pen ("outline objects") or brush ("fill objects"), so that one
// picture serves in many colours.
//
// A DrawnObject is a rectangle shape whose body is such a picture: scaled with the shape, turned
// with it, drawn at its position and saved inside its clause.
#ifndef MORVA_SHAPES_DRAWNOBJECT_H
#define MORVA_SHAPES_DRAWNOBJECT_H

#include <vector>

#include "foundation/qzList.h"
#include "shapes/RectangleObject.h"

class DrawOp;
class qzDC;
class qzPen;
class qzBrush;
class PrologTerm;
class PrologClauseWriter;
class MetaFileReader;

class DrawnMetaFile : public qzObject
{
public:
    DrawnMetaFile();
    // An empty picture followed by CopyInto.
    DrawnMetaFile(const DrawnMetaFile& other);
    DrawnMetaFile& operator=(const DrawnMetaFile&) = delete;
    ~DrawnMetaFile() override;

    // Every operation in order, offset by (x, y).
    void Draw(qzDC* dc, float x, float y);
    Bool IsRotateable() const { return rotateable; }
    void SetRotateable(Bool flag) { rotateable = flag; }
    // Scales every operation and the size.
    void Scale(float sx, float sy);
    void Translate(float dx, float dy);
    // Turns the picture about (cx, cy) to the absolute angle theta (radians).
    void Rotate(float cx, float cy, float theta);
    float GetRotation() const { return rotation; }
    // Scales the picture to the size; a direction whose size is 0 stays unscaled.
    void SetSize(float width, float height);
    // The size without scaling anything: for pictures built operation by operation.
    void SetExtent(float w, float h)
    {
        width = w;
        height = h;
    }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    // The extremes of the drawing operations; min 99999.9 and max -99999.9 when there are none.
    void GetBounds(float* minX, float* minY, float* maxX, float* maxY);
    // Copies size, rotation and flag, appends the GDI objects and copies of the operations, and
    // replaces the target's outline and fill lists.
    void CopyInto(DrawnMetaFile& target) const;
    // Deletes every operation and empties the operation and GDI lists.
    void ClearOps();
    // Converts the metafile file into this picture scaled to the requested width (*width); sets
    // *width and *height. FALSE, picture unchanged, when the file is missing or unsound.
    Bool LoadFromMetaFile(const char* file, float* width, float* height);
    // The same from a reader that read its file: replaces the picture by the reader's records.
    void ConvertMetaFile(MetaFileReader& reader, float* width, float* height);
    void WritePrologAttributes(PrologClauseWriter* clause);
    void ReadPrologAttributes(PrologTerm* clause);

    // Takes the operation over.
    void AddOp(DrawOp* op) { ops.Append((qzObject*)op); }
    qzList& GetOps() { return ops; }
    // Pens, brushes, fonts and null entries, shared (never deleted here). A vector, since every
    // selection looks its object up by index.
    std::vector<qzObject*>& GetGDIObjects() { return gdiObjects; }
    // The GDI object at the index, or null when out of range.
    qzObject* GDIObjectAt(long index) const;
    std::vector<long>& GetOutlineObjects() { return outlineObjects; }
    std::vector<long>& GetFillObjects() { return fillObjects; }
    Bool IsOutlineObject(long index) const;
    Bool IsFillObject(long index) const;
    void SetOutlinePen(qzPen* pen) { outlinePen = pen; }
    void SetFillBrush(qzBrush* brush) { fillBrush = brush; }
    qzPen* GetOutlinePen() const { return outlinePen; }
    qzBrush* GetFillBrush() const { return fillBrush; }

private:
    Bool rotateable;
    float width;
    float height;
    qzList ops;         // DrawOp, owned
    std::vector<qzObject*> gdiObjects;  // shared pens, brushes and fonts, or null
    qzPen* outlinePen;
    qzBrush* fillBrush;
    std::vector<long> outlineObjects;
    std::vector<long> fillObjects;
    float rotation;
};

class DrawnObject : public RectangleObject
{
    QZ_DECLARE_DYNAMIC_CLASS(DrawnObject)
public:
    // A 100 x 50 shape with an empty picture.
    DrawnObject();

    // The shadow (transparent outline, shadow brush), then the picture with the shape's tools.
    void OnDraw() override;
    // Scales the attachment points and the picture with the new size.
    void SetSize(float width, float height, Bool recursive = TRUE) override;
    const char* GetFunctor() override { return "node_image"; }
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    void ReadPrologAttributes(PrologTerm* clause) override;
    CanvasObject* Clone() override;
    void CopyInto(CanvasObject& copy) override;
    // Turns the picture and the attachment points about (x, y) to theta when the picture may turn.
    void Rotate(float x, float y, float theta) override;
    float GetRotation() override { return rotation; }

    // The picture from the metafile file at the shape's width; the height follows the picture.
    Bool LoadFromMetaFile(const char* file);
    void ScaleMetafile(float sx, float sy) { metafile.Scale(sx, sy); }
    void TranslateMetafile(float dx, float dy) { metafile.Translate(dx, dy); }
    DrawnMetaFile& GetMetaFile() { return metafile; }
    void SetSaveToFile(Bool save) { saveMetafile = save; }
    Bool GetSaveToFile() const { return saveMetafile; }

private:
    DrawnMetaFile metafile;
    Bool saveMetafile;
};

#endif

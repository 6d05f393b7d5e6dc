// Arrowheads of lines: hollow and filled circles, filled triangles and small drawn pictures turned
// to follow the line, at the line's start, end or middle. Several at one position are stacked
// along the line by their sizes and spacings, or placed at their own offsets. The line keeps them
// in drawing order and owns them (LineObject's arrowhead operations, in ArrowHead.cpp).
#ifndef MORVA_SHAPES_ARROWHEAD_H
#define MORVA_SHAPES_ARROWHEAD_H

#include "foundation/qzObject.h"

class DrawnMetaFile;

// Arrowhead types; any other type keeps its place in a stack but draws nothing.
enum { ARROW_HOLLOW_CIRCLE = 1, ARROW_FILLED_CIRCLE = 2, ARROW_ARROW = 3, ARROW_METAFILE = 20 };
// Positions on the line.
enum { ARROW_POSITION_START = 0, ARROW_POSITION_END = 1, ARROW_POSITION_MIDDLE = 2 };

class ArrowHead : public qzObject
{
public:
    // The name is copied, the picture taken over; an id of -1 takes a fresh one.
    ArrowHead(int type = ARROW_ARROW, int position = ARROW_POSITION_END, float size = 0.0f, float xOffset = 0.0f,
              const char* name = nullptr, DrawnMetaFile* metafile = nullptr, long id = -1);
    // Equal but for the id, which is always a fresh one; the picture is copied.
    ArrowHead(const ArrowHead& other);
    ArrowHead& operator=(const ArrowHead&) = delete;
    ~ArrowHead() override;

    int GetArrowType() const { return type; }
    int GetPosition() const { return position; }
    float GetXOffset() const { return xOffset; }
    float GetYOffset() const { return yOffset; }
    float GetSpacing() const { return spacing; }
    float GetSize() const { return size; }
    // Null when it has none.
    const char* GetName() const { return name; }
    DrawnMetaFile* GetMetaFile() const { return metafile; }
    long GetId() const { return id; }

    void SetXOffset(float offset) { xOffset = offset; }
    void SetYOffset(float offset) { yOffset = offset; }
    void SetSpacing(float gap) { spacing = gap; }
    void SetPosition(int where) { position = where; }
    void SetId(long newId) { id = newId; }
    // Takes the picture over (null: none); the old one is deleted.
    void SetMetaFile(DrawnMetaFile* picture);
    // A drawn arrowhead's picture is scaled so that its width becomes the size.
    void SetSize(float newSize);

private:
    short type;
    long position;
    float xOffset;
    float yOffset;
    float spacing;
    float size;
    char* name;
    DrawnMetaFile* metafile;
    long id;
};

#endif

// The closed polygon. Its vertices are kept relative to its centre twice: the original points,
// fixed when the polygon is made or edited, and the current points, which are the originals
// scaled to the present size. Each size is computed afresh from the originals, so resizing never
// gathers rounding. Vertex i is attachment i; the vertex handles move single vertices (control
// held) or scale the whole polygon.
#ifndef MORVA_SHAPES_POLYGONOBJECT_H
#define MORVA_SHAPES_POLYGONOBJECT_H

#include "shapes/ControlPoint.h"

class PolygonObject : public CanvasObject
{
    QZ_DECLARE_DYNAMIC_CLASS(PolygonObject)
public:
    PolygonObject();
    ~PolygonObject() override;

    void GetOwnSize(float* w, float* h) override;
    // Where the segment from (x1, y1) towards (x2, y2) first crosses the outline.
    Bool GetPerimeterPoint(float x1, float y1, float x2, float y2, float* x3, float* y3) override;
    void OnDraw() override;
    // The polygon's own outline at (x, y); the size is not used.
    void OnDrawOutline(float x, float y, float w, float h) override;
    void MakeControlPoints() override;
    void ResetControlPoints() override;
    // Inside when rays up, right, down and left each cross the outline.
    Bool HitTest(float x, float y, int* attachment, float* distance) override;
    // The vertices' box.
    Bool GetHitBox(float* left, float* top, float* right, float* bottom) override;
    // Scales the original points; a negative size gives the same polygon as the positive one.
    void SetSize(float w, float h, Bool recursive = TRUE) override;
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    void ReadPrologAttributes(PrologTerm* clause) override;
    Bool GetAttachmentPosition(int attachment, float* x, float* y, int nth = 0, int lineCount = 1,
                               LineObject* line = nullptr) override;
    int GetNumberOfAttachments() override;
    Bool AttachmentIsValid(int attachment) override;
    CanvasObject* Clone() override;
    void CopyInto(CanvasObject& copy) override;

    // Takes over the list of qzPoint (relative to the centre) as its original points.
    virtual void Create(qzList* points);
    // A vertex at the middle of the side after vertex index.
    virtual void AddPolygonPoint(int index = 0);
    virtual void DeletePolygonPoint(int index = 0);
    // Centres the current points' box on (0, 0) and moves the centre to keep the drawing in place.
    virtual void CalculatePolygonCentre();

    // Width and height from the current points.
    void CalculateBoundingBox();
    // The current points become the originals.
    void UpdateOriginalPoints();
    qzList* GetPoints() const { return points; }
    qzList* GetOriginalPoints() const { return originalPoints; }
    float GetOriginalWidth() const { return originalWidth; }
    float GetOriginalHeight() const { return originalHeight; }

private:
    // Current vertices made absolute, into the two arrays (n entries each).
    void AbsoluteVertices(float* xs, float* ys) const;
    void RemakeHandlesIfSelected();

    qzList* points;          // qzPoint; owned
    qzList* originalPoints;  // qzPoint; owned
    float width, height;
    float originalWidth, originalHeight;
};

// The handle on one vertex. Its class record is ControlPoint's.
class PolygonObjectControlPoint : public ControlPoint
{
public:
    PolygonObjectControlPoint(ObjectCanvas* canvas, PolygonObject* polygon, float size, qzPoint* vertex,
                              float xOffset, float yOffset);

    void OnDragLeft(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndDragLeft(float x, float y, int keys = 0, int attachment = 0) override;

    void SetVertex(qzPoint* point) { vertex = point; }
    qzPoint* GetVertex() const { return vertex; }

private:
    PolygonObject* GetPolygon() const { return (PolygonObject*)shape; }
    void Step(float x, float y, int keys);

    qzPoint* vertex;  // the polygon's; not owned
    float startWidth, startHeight;
    float startDistance;
};

#endif

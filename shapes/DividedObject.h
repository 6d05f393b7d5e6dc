// The divided shape: a rectangle whose text regions are stacked from top to bottom, each taking
// its share of the height (its y proportion, or an equal share when it has none), with a
// separator line under every region but the last. A selected divided shape shows a handle on each
// separator; dragging one moves the separator between the two regions it parts. A control right
// click opens the dialog that sets the separators' colours and styles.
//
// Attachments in attachment mode run clockwise: 0 the top side, 1 to n the right side of regions
// 1 to n, n + 1 the bottom side, n + 2 to 2n + 1 the left side of regions n to 1 (n regions).
#ifndef MORVA_SHAPES_DIVIDEDOBJECT_H
#define MORVA_SHAPES_DIVIDEDOBJECT_H

#include "shapes/ControlPoint.h"

class DividedObject : public RectangleObject
{
    QZ_DECLARE_DYNAMIC_CLASS(DividedObject)
public:
    // Without regions: the user adds them.
    DividedObject(float width = 0, float height = 0);

    void OnDraw() override { RectangleObject::OnDraw(); }
    // Each region's text in its share of the box, and the separators.
    void OnDrawContents() override;
    // With control held, the separator dialog.
    void OnRightClick(float x, float y, int keys = 0, int attachment = 0) override;
    // The eight sizing handles, then one handle on each separator.
    void MakeControlPoints() override;
    void ResetControlPoints() override;
    void MakeMandatoryControlPoints() override;
    void ResetMandatoryControlPoints() override;
    // Stores the size and lays the regions out again.
    void SetSize(float w, float h, Bool recursive = TRUE) override;
    Bool GetAttachmentPosition(int attachment, float* x, float* y, int nth = 0, int lineCount = 1,
                               LineObject* line = nullptr) override;
    int GetNumberOfAttachments() override;
    Bool AttachmentIsValid(int attachment) override;
    CanvasObject* Clone() override;

    // Gives each region its size and offset from its proportion, top to bottom; a region's box
    // ends at the shape's bottom at the latest.
    void SetRegionSizes();
    // The "Divided object properties" dialog (two regions at least).
    void EditSeparators();

    // The share of the height the layout gives the region: its y proportion when above 0, else an
    // equal share.
    float LayoutProportion(ObjectRegion* region);
};

// The handle on the separator under one region.
class DividedObjectControlPoint : public ControlPoint
{
    QZ_DECLARE_ABSTRACT_CLASS(DividedObjectControlPoint)
public:
    DividedObjectControlPoint(ObjectCanvas* canvas, DividedObject* shape, int regionIndex, float size, float xOffset,
                              float yOffset, int kind);

    // A horizontal line across the shape follows the pointer.
    void OnDragLeft(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    // Moves the separator between the region and the next when the pointer lies strictly between
    // their outer edges; otherwise nothing changes.
    void OnEndDragLeft(float x, float y, int keys = 0, int attachment = 0) override;

    int GetRegionIndex() const { return regionIndex; }

protected:
    void DrawSeparatorLine(float y);

    int regionIndex;
};

#endif

// The composite shape: a rectangle-based shape that owns a group of child shapes, moves, draws and
// sizes them with itself, takes its size from their box, and keeps layout constraints between
// them. A composite made a container holds divisions that tile its area. On a canvas a composite
// is found through its parts.
#ifndef MORVA_SHAPES_COMPOSITEOBJECT_H
#define MORVA_SHAPES_COMPOSITEOBJECT_H

#include "shapes/RectangleObject.h"

class ObjectConstraint;

class CompositeObject : public RectangleObject
{
    QZ_DECLARE_DYNAMIC_CLASS(CompositeObject)
public:
    CompositeObject();
    // Deletes the constraints, then unlinks and deletes each child.
    ~CompositeObject() override;

    // Draws only the shadow; the composite's own outline is never drawn.
    void OnDraw() override;
    // The children and their lines, then the composite's own text.
    void OnDrawContents() override;
    void OnErase() override;
    // With control held, passes the click to the first division hit.
    void OnRightClick(float x, float y, int keys = 0, int attachment = 0) override;
    // Every move carries the children by the same displacement.
    Bool OnMovePre(float x, float y, float oldX, float oldY, Bool display = TRUE) override;
    // The whole group is dragged, whatever the drag sensitivity.
    void OnDragLeft(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    // Constrains until nothing moves, at most 500 passes; false when it did not settle.
    Bool Recompute() override;
    // The box around the children (their own sizes first); nothing is moved or drawn.
    void CalculateSize() override;
    // With recursive, the children are scaled about the centre too (fixed sizes kept).
    void SetSize(float w, float h, Bool recursive = TRUE) override;
    void SetDC(qzDC* dc) override;
    // One pass: own size, the children's passes, then the constraints; whether anything moved.
    Bool Constrain() override;
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    void ReadPrologAttributes(PrologTerm* clause) override;
    // The "constraint%d" attributes, once every shape of the file exists.
    void ReadConstraints(PrologTerm* clause, PrologDatabase* database) override;
    CanvasObject* Clone() override;
    // Copies the children, and the constraints and divisions pointing at the copies only.
    void CopyInto(CanvasObject& copy) override;
    // The division a container is made with.
    virtual CompositeObject* OnCreateDivision();

    void AddChild(CanvasObject* child, CanvasObject* addAfter = nullptr);
    void RemoveChild(CanvasObject* child);
    // Takes a made constraint; one of id 0 gets a new id.
    ObjectConstraint* AddConstraint(ObjectConstraint* constraint);
    ObjectConstraint* AddConstraint(int kind, CanvasObject* constraining, qzList& constrained);
    ObjectConstraint* AddConstraint(int kind, CanvasObject* constraining, CanvasObject* constrained);
    // Here, then in the child composites; holder (when given) is set to the composite holding it.
    ObjectConstraint* FindConstraint(long id, CompositeObject** holder = nullptr);
    void DeleteConstraint(ObjectConstraint* constraint);
    void DeleteConstraintsInvolvingChild(CanvasObject* child);
    // The child leaves every constraint; a constraint left without a constraining shape goes.
    void RemoveChildFromConstraints(CanvasObject* child);
    void MakeContainer();
    // The first child that is not a division.
    CanvasObject* FindContainerImage();
    Bool ContainsDivision(CanvasObject* division);

    qzList& GetConstraints() { return constraints; }
    qzList& GetDivisions() { return divisions; }
    void SetSelectable(int flag) { selectable = flag; }
    int GetSelectable() const { return selectable; }

protected:
    float startX, startY;
    qzList constraints;  // ObjectConstraint; owned
    qzList divisions;    // CanvasObject, also among the children
    int selectable;
};

#endif

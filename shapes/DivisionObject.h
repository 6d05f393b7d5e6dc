// The division: one rectangular cell of a container composite. Unlike other composites a
// division is found on a canvas itself, and the shapes inside it are their own top ancestors.
//
// A container starts with one division covering it; the division menu (a control right click)
// splits a division into halves side by side or one above the other, and the handle on the
// shared edge moves that edge. Each division links to its neighbours on the four sides (the
// neighbours' sides are plain pointers within one container) and draws only its left and top
// edges, and only where it has a neighbour: the container's border is never drawn.
#ifndef MORVA_SHAPES_DIVISIONOBJECT_H
#define MORVA_SHAPES_DIVISIONOBJECT_H

#include "shapes/CompositeObject.h"
#include "shapes/ControlPoint.h"

class qzWindow;
class qzCommandEvent;

// The sides of a division, as its handle side names them.
enum {
    DIVISION_SIDE_NONE = 0,
    DIVISION_SIDE_LEFT = 1,
    DIVISION_SIDE_TOP = 2,
    DIVISION_SIDE_RIGHT = 3,
    DIVISION_SIDE_BOTTOM = 4
};

class DivisionObject : public CompositeObject
{
    QZ_DECLARE_DYNAMIC_CLASS(DivisionObject)
public:
    // Takes left and right clicks and right drags only (a left drag drags the container).
    DivisionObject();
    ~DivisionObject() override;

    // The left and top edges where a neighbour lies there, then the children.
    void OnDraw() override;
    // With control held, the division menu; otherwise the container takes the click.
    void OnRightClick(float x, float y, int keys = 0, int attachment = 0) override;
    // Without the drag bit of the filter, the drag goes to the container.
    void OnDragLeft(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    // A division's only handle is the one on its handle side.
    void MakeControlPoints() override;
    void ResetControlPoints() override;
    void MakeMandatoryControlPoints() override;
    void ResetMandatoryControlPoints() override;
    // A division keeps the size it is given.
    void CalculateSize() override {}
    // Stores the size; children are neither moved nor scaled.
    void SetSize(float w, float h, Bool recursive = TRUE) override;
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    // The edge names and handle side; the edge pens are made again from the names (width 1).
    void ReadPrologAttributes(PrologTerm* clause) override;
    CanvasObject* Clone() override;
    // The names and the pens; the side links are re-pointed by the container's copy.
    void CopyInto(CanvasObject& copy) override;

    // Direction 1 splits into a left and a right half, 2 into an upper and a lower half.
    Bool Split(int direction);
    // Side 1 the left edge, 2 the top edge: the "Division properties" dialog, then the edge's pen
    // is made again from its colour, width and style.
    void EditEdge(int side);
    // The division menu at a canvas point.
    void PopupMenu(float x, float y);
    // Moves the edge opposite `side` of every neighbour that lies on that side of this division to
    // the position; in test mode only answers whether all of them can take it.
    Bool ResizeAdjoining(int side, float position, Bool test);

    DivisionObject* GetLeftSide() const { return leftSide; }
    DivisionObject* GetTopSide() const { return topSide; }
    DivisionObject* GetRightSide() const { return rightSide; }
    DivisionObject* GetBottomSide() const { return bottomSide; }
    void SetLeftSide(DivisionObject* division) { leftSide = division; }
    void SetTopSide(DivisionObject* division) { topSide = division; }
    void SetRightSide(DivisionObject* division) { rightSide = division; }
    void SetBottomSide(DivisionObject* division) { bottomSide = division; }
    int GetHandleSide() const { return handleSide; }
    void SetHandleSide(int side) { handleSide = side; }
    qzPen* GetLeftSidePen() const { return leftSidePen; }
    qzPen* GetTopSidePen() const { return topSidePen; }
    void SetLeftSidePen(qzPen* newPen) { leftSidePen = newPen; }
    void SetTopSidePen(qzPen* newPen) { topSidePen = newPen; }
    const char* GetLeftSideColour() const { return leftSideColour; }
    const char* GetTopSideColour() const { return topSideColour; }
    const char* GetLeftSideStyle() const { return leftSideStyle; }
    const char* GetTopSideStyle() const { return topSideStyle; }
    void SetLeftSideColour(const char* name);
    void SetTopSideColour(const char* name);
    void SetLeftSideStyle(const char* name);
    void SetTopSideStyle(const char* name);

    // The container's "divisions" once every shape of a file exists: each division listed joins
    // the container's division list and takes its sides from its own clause ("left_side",
    // "top_side", "right_side", "bottom_side"); ids that name no division are left out.
    static void ReadDivisions(CompositeObject* container, PrologTerm* clause, PrologDatabase* database);

protected:
    // The container: a division is always a part of a composite.
    CompositeObject* Container() const;
    // Moves this division's edge on the given side to the position, when it keeps a positive
    // extent; test mode only answers.
    Bool MoveEdge(int side, float position, Bool test);

    DivisionObject* leftSide;
    DivisionObject* rightSide;
    DivisionObject* topSide;
    DivisionObject* bottomSide;
    int handleSide;
    qzPen* leftSidePen;
    qzPen* topSidePen;
    char* leftSideColour;
    char* topSideColour;
    char* leftSideStyle;
    char* topSideStyle;
};

// The handle on the edge a division shares with a neighbour. Dragging it resizes the division
// and moves the neighbours' edges with it, or puts everything back when one of them would lose
// its width or height, or the edge would leave the container.
class DivisionObjectControlPoint : public ControlPoint
{
public:
    DivisionObjectControlPoint(ObjectCanvas* canvas, DivisionObject* division, float size, float xOffset,
                               float yOffset, int kind);

    void OnDragLeft(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
};

// The division menu's choices (1 and 2 split, 3 and 4 edit an edge) for the division in the
// menu's client data.
void DivisionMenuCallback(qzWindow& menu, qzCommandEvent& event);

#endif

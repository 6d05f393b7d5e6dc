// The division: one rectangular cell of a container composite. Unlike other composites a
// division is found on a canvas itself, and the shapes inside it are their own top ancestors.
#ifndef MORVA_SHAPES_DIVISIONOBJECT_H
#define MORVA_SHAPES_DIVISIONOBJECT_H

#include "shapes/CompositeObject.h"

class qzWindow;
class qzCommandEvent;

class DivisionObject : public CompositeObject
{
    QZ_DECLARE_ABSTRACT_CLASS(DivisionObject)
public:
    DivisionObject() {}

    // Direction 1 splits into a left and a right half, 2 into an upper and a lower half.
    Bool Split(int direction);
    // Side 1 the left edge, 2 the top edge.
    void EditEdge(int side);
};

// The division menu's choices (1 and 2 split, 3 and 4 edit an edge) for the division in the
// menu's client data.
void DivisionMenuCallback(qzWindow& menu, qzCommandEvent& event);

#endif

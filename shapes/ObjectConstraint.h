// Layout constraints inside a composite: the constrained shapes are centred on, placed beside or
// aligned with a constraining shape. The composite evaluates its constraints until nothing moves.
// The kind codes are stored in files.
#ifndef MORVA_SHAPES_OBJECTCONSTRAINT_H
#define MORVA_SHAPES_OBJECTCONSTRAINT_H

#include "foundation/qzList.h"

class CanvasObject;

enum {
    CONSTRAINT_CENTRED_VERTICALLY = 1,
    CONSTRAINT_CENTRED_HORIZONTALLY = 2,
    CONSTRAINT_CENTRED_BOTH = 3,
    CONSTRAINT_LEFT_OF = 4,
    CONSTRAINT_RIGHT_OF = 5,
    CONSTRAINT_ABOVE = 6,
    CONSTRAINT_BELOW = 7,
    CONSTRAINT_ALIGNED_TOP = 8,
    CONSTRAINT_ALIGNED_BOTTOM = 9,
    CONSTRAINT_ALIGNED_LEFT = 10,
    CONSTRAINT_ALIGNED_RIGHT = 11,
    CONSTRAINT_MIDALIGNED_TOP = 12,
    CONSTRAINT_MIDALIGNED_BOTTOM = 13,
    CONSTRAINT_MIDALIGNED_LEFT = 14,
    CONSTRAINT_MIDALIGNED_RIGHT = 15
};

class ObjectConstraint : public qzObject
{
public:
    // Copies the elements of the constrained list (of CanvasObject, not owned) into its own list.
    ObjectConstraint(int kind, CanvasObject* constraining, qzList& constrained);
    ~ObjectConstraint() override;

    ObjectConstraint(const ObjectConstraint&) = delete;
    ObjectConstraint& operator=(const ObjectConstraint&) = delete;

    // Places the constrained shapes once; whether any moved.
    Bool Evaluate();
    // Whether b lies within 0.5 of a.
    static Bool Equals(float a, float b) { return b >= a - 0.5f && b <= a + 0.5f; }
    void SetSpacing(float x, float y)
    {
        xSpacing = x;
        ySpacing = y;
    }

    float xSpacing;
    float ySpacing;
    int kind;
    char* name;  // owned
    long id;
    CanvasObject* constrainingObject;  // not owned
    qzList constrainedObjects;         // CanvasObject; not owned
};

// One kind of the table: its code, its menu name and the phrase that describes it in a sentence.
class ObjectConstraintType : public qzObject
{
public:
    ObjectConstraintType(int typeCode, const char* menuName, const char* typePhrase);
    ~ObjectConstraintType() override;

    int code;
    char* name;    // owned
    char* phrase;  // owned
};

// The fifteen kinds in code order, keyed by code. Filled once at the library's start.
extern qzList ObjectConstraintTypes;
void InitObjectConstraintTypes();

#endif

// The line shape: the connector between two shapes. A line takes left and right clicks but is
// never dragged itself (a drag that starts on it is a drag of the background), has the three
// text regions "Middle", "Start" and "End", and re-routes itself when one of its shapes moves.
#ifndef MORVA_SHAPES_LINEOBJECT_H
#define MORVA_SHAPES_LINEOBJECT_H

#include "shapes/CanvasObject.h"

class LineObject : public CanvasObject
{
    QZ_DECLARE_ABSTRACT_CLASS(LineObject)
public:
    LineObject();

    Bool Draggable() override { return FALSE; }
    // Finds new end points on the two shapes after one of them moved.
    virtual void OnMoveLink(Bool moveControlPoints = TRUE) = 0;
};

#endif

// The composite shape: a shape that holds a group of child shapes and is found, on a canvas,
// through its parts.
#ifndef MORVA_SHAPES_COMPOSITEOBJECT_H
#define MORVA_SHAPES_COMPOSITEOBJECT_H

#include "shapes/CanvasObject.h"

class CompositeObject : public CanvasObject
{
    QZ_DECLARE_ABSTRACT_CLASS(CompositeObject)
public:
    CompositeObject() {}
};

#endif

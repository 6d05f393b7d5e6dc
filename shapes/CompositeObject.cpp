#include "shapes/CompositeObject.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(CompositeObject, CanvasObject)

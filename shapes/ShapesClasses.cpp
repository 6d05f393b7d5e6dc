// Every class record of the shapes library. CMake compiles this table into each program that links the
// library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE, qzObject.h).
#include "shapes/BitmapObject.h"
#include "shapes/CanvasObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/DividedObject.h"
#include "shapes/ControlPoint.h"
#include "shapes/DivisionObject.h"
#include "shapes/DrawnObject.h"
#include "shapes/EllipseObject.h"
#include "shapes/GraphLayout.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ObjectRegion.h"
#include "shapes/PolygonObject.h"
#include "shapes/RectangleObject.h"
#include "shapes/TreeLayout.h"

QZ_CLASS_TABLE(Shapes) = {
    QZ_CLASSINFO(CanvasObject),    QZ_CLASSINFO(CircleObject),  QZ_CLASSINFO(CompositeObject),
    QZ_CLASSINFO(DivisionObject),  QZ_CLASSINFO(DrawnObject),   QZ_CLASSINFO(EllipseObject), QZ_CLASSINFO(LineObject),
    QZ_CLASSINFO(ObjectCanvas),    QZ_CLASSINFO(ObjectRegion),  QZ_CLASSINFO(RectangleObject),
    QZ_CLASSINFO(TextObject),      QZ_CLASSINFO(qzTreeLayout),  QZ_CLASSINFO(qzStoredTree),
    QZ_CLASSINFO(qzGraphLayout), QZ_CLASSINFO(ControlPoint),   QZ_CLASSINFO(LabelObject),
    QZ_CLASSINFO(PolygonObject),   QZ_CLASSINFO(BitmapObject),
    QZ_CLASSINFO(DividedObject),   QZ_CLASSINFO(DividedObjectControlPoint),
};

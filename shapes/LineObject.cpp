#include "shapes/LineObject.h"

#include "shapes/ObjectRegion.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(LineObject, CanvasObject)

LineObject::LineObject()
{
    SetSensitivityFilter(OP_CLICK_LEFT | OP_CLICK_RIGHT);
    SetDraggable(FALSE);
    ClearRegions();
    // Region ids 0, 1 and 2, in this order.
    const char* names[] = {"Middle", "Start", "End"};
    for (const char* name : names) {
        ObjectRegion* region = new ObjectRegion;
        region->SetName(name);
        region->SetSize(150, 50);
        AddRegion(region);
    }
}

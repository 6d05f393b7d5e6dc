#include "shapes/DivisionObject.h"

#include "foundation/qzEvent.h"
#include "windows/qzMenu.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(DivisionObject, CompositeObject)

Bool DivisionObject::Split(int)
{
    return FALSE;
}

void DivisionObject::EditEdge(int) {}

void DivisionMenuCallback(qzWindow& menu, qzCommandEvent& event)
{
    DivisionObject* division = (DivisionObject*)menu.GetClientData();
    if (!division)
        return;
    switch (event.commandInt) {
    case 1: division->Split(1); break;
    case 2: division->Split(2); break;
    case 3: division->EditEdge(1); break;
    case 4: division->EditEdge(2); break;
    default: break;
    }
}

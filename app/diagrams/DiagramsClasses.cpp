// Every class record of the diagram cards. CMake compiles this table into each program that links
// the library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE,
// qzObject.h).
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/ExpansionCard.h"

QZ_CLASS_TABLE(Diagrams) = {
    QZ_CLASSINFO(vkDiagramCard),
    QZ_CLASSINFO(vkDiagramItem),
    QZ_CLASSINFO(vkExpansionCard),
};

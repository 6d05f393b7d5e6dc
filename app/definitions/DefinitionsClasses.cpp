// Every class record of the diagram types and the symbol library. CMake compiles this table into
// each program that links the library, so that all of its classes are linked and can be made by
// name (QZ_CLASS_TABLE, qzObject.h). The application's shape classes have no records of their
// own: they answer with their shape library classes' records.
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLibrary.h"

QZ_CLASS_TABLE(Definitions) = {
    QZ_CLASSINFO(vkSymbolLibrary),    QZ_CLASSINFO(vkObjectDefinition), QZ_CLASSINFO(vkNodeDefinition),
    QZ_CLASSINFO(vkArcDefinition),    QZ_CLASSINFO(vkArcImage),         QZ_CLASSINFO(vkAnnotation),
    QZ_CLASSINFO(vkDiagramDefinition),
};

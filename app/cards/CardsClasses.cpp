// Every class record of the application shell. CMake compiles this table into each program that
// links the library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE,
// qzObject.h). The shell's frames, toolbar, forms and tables have no records of their own: scripts
// see them as the library's classes.
#include "app/cards/HelpForm.h"
#include "app/cards/HypertextCard.h"
#include "app/cards/HypertextDefinition.h"
#include "app/cards/MediaCard.h"
#include "app/cards/MediaDefinition.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeDefinition.h"

QZ_CLASS_TABLE(Cards) = {
    QZ_CLASSINFO(vkCard),
    QZ_CLASSINFO(vkPropertyDialog),
    QZ_CLASSINFO(vkTextCard),
    QZ_CLASSINFO(vkTypeDefinition),
    QZ_CLASSINFO(vkHypertextDefinition),
    QZ_CLASSINFO(vkMediaDefinition),
    QZ_CLASSINFO(vkHyperTextCard),
    QZ_CLASSINFO(vkHyperTextItem),
    QZ_CLASSINFO(vkMediaCard),
};

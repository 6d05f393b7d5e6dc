#include "app/diagrams/DiagramObject.h"

// The attribute editor comes with its dialog; until then objects have none to open or close.
void vkDiagramObject::CloseEditor() { editor = nullptr; }

void vkDiagramObject::EditAttributes(qzWindow*) {}

void vkDiagramObject::AttributesUpdated(int) {}

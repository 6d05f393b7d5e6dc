// The diagram file's helpers outside the card: the node shapes its image clauses name.
#ifndef MORVA_APP_DIAGRAMS_DIAGRAMFILE_H
#define MORVA_APP_DIAGRAMS_DIAGRAMFILE_H

#include "app/diagrams/DiagramCard.h"

// A new node shape of the application class for the kind name ("rectangle", "ellipse", "circle",
// "drawn", "bitmap", "text", "polygon", "diamond", "composite", "division", "divided") with a node
// record of its own; an unknown name (and "line": lines come from arc objects) is reported as
// "Don't know how to create a <name>" and gives null.
CanvasObject* CreateImageByKind(const char* kindName);

#endif

// What the editing operations of diagram cards share with the clipboard.
#ifndef MORVA_APP_DIAGRAMS_DIAGRAMEDITING_H
#define MORVA_APP_DIAGRAMS_DIAGRAMEDITING_H

#include "foundation/qzDefs.h"

class CanvasObject;

// A linked node image's outline one pixel thicker (on) or back to its width (off), for the shape
// and every part of it; the highlight flag records which.
void SetImageLinkHighlight(CanvasObject* shape, Bool on);

#endif

// The script functions on the palette of a card's diagram type: showing and hiding it, and
// reading and setting its node, arc image and annotation choices. The palette is shared by the
// type's cards; hiding it deletes it, and its choices go with it.
#ifndef MORVA_APP_SCRIPTAPI_DIAGRAMPALETTESCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_DIAGRAMPALETTESCRIPTFUNCTIONS_H

#include <cstdint>

// The family's names (it has no older ones); the diagram card registrar calls it after its own
// current names.
void RegisterDiagramPaletteScriptFunctions();

// The implementations. A missing diagram card gives its line and 0 or "". The functions but the
// first open a closed card iconized; a closed palette or a missing tool gives 0 or "" silently.

// Shows (creating it) or hides (deleting it) the palette; 0 when the card has no frame.
long MorvaDiagramPaletteShow(int32_t cardId, int show);
// The chosen node type's name, the chosen arc image's type name and its own name.
const char* MorvaDiagramPaletteGetNodeSelection(int32_t cardId);
const char* MorvaDiagramPaletteGetArcSelection(int32_t cardId);
const char* MorvaDiagramPaletteGetArcSelectionImage(int32_t cardId);
// The chosen annotation symbols in palette order: node symbols' names for "Node", the names arc
// symbols list for "Arc", both for "Both"; "" at the end. Another kind writes a line.
const char* MorvaDiagramPaletteGetFirstAnnotationSelection(int32_t cardId, const char* kind);
const char* MorvaDiagramPaletteGetNextAnnotationSelection();
// Turn the tool on (the other node or arc tool off) or off; 1 when the tool exists. An arc image
// name the type lacks takes its first image.
long MorvaDiagramPaletteSetNodeSelection(int32_t cardId, const char* typeName, int on);
long MorvaDiagramPaletteSetArcSelection(int32_t cardId, const char* typeName, const char* imageName, int on);
long MorvaDiagramPaletteSetAnnotationSelection(int32_t cardId, const char* name, int on);

#endif

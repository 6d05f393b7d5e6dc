// The script functions on any image of a diagram card (node, arc and annotation images,
// container regions, junctions): colours, texts, visibility, shadow, drawing order, selection,
// position and size, deletion, and the card, object, item and expansions it is linked to. Their
// registrar also registers the node image, arc image and container families, current names first.
#ifndef MORVA_APP_SCRIPTAPI_DIAGRAMIMAGESCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_DIAGRAMIMAGESCRIPTFUNCTIONS_H

#include <cstdint>

class CanvasObject;
class vkDiagramCard;

// The current names of the image families, then (when the compatibility names are on) their
// older ones.
void RegisterDiagramImageScriptFunctions();
// This family's own names, or its older ones.
void RegisterDiagramImageFamily(bool legacy);

// What the image families share: the card as a diagram card, then the image of the kind under
// it; the lines say "could not find card " and then what (an "image ", "arc image "...). Null
// when either is missing.
CanvasObject* FindCardAndImage(const char* implementation, int32_t cardId, long imageId, int kind,
                               const char* what, vkDiagramCard** card = nullptr);
// The image alone; its line when missing.
CanvasObject* FindImageOnly(const char* implementation, int32_t cardId, long imageId, int kind, const char* what);

long MorvaDiagramImageSetPenColour(int32_t cardId, long imageId, const char* colour);
const char* MorvaDiagramImageGetPenColour(int32_t cardId, long imageId);
long MorvaDiagramImageSetBrushColour(int32_t cardId, long imageId, const char* colour);
const char* MorvaDiagramImageGetBrushColour(int32_t cardId, long imageId);
long MorvaDiagramImageSetTextColour(int32_t cardId, long imageId, const char* colour, const char* region);
const char* MorvaDiagramImageGetTextColour(int32_t cardId, long imageId, const char* region);
long MorvaDiagramImageDrawText(int32_t cardId, long imageId, const char* text, const char* region);
long MorvaDiagramImageShow(int32_t cardId, long imageId, int show);
long MorvaDiagramImageIsShown(int32_t cardId, long imageId);
long MorvaDiagramImageDraw(int32_t cardId, long imageId);
long MorvaDiagramImageErase(int32_t cardId, long imageId);
long MorvaDiagramImageSetShadowMode(int32_t cardId, long imageId, int mode, long offsetX, long offsetY);
long MorvaDiagramImagePutToFront(int32_t cardId, long imageId, int front);
long MorvaDiagramImageSelect(int32_t cardId, long imageId, int select);
long MorvaDiagramImageSelected(int32_t cardId, long imageId);
// 1 also when a "NodeMovePre" handler kept the image where it was.
long MorvaDiagramImageMove(int32_t cardId, long imageId, double x, double y);
long MorvaDiagramImageResize(int32_t cardId, long imageId, double width, double height);
double MorvaDiagramImageGetX(int32_t cardId, long imageId);
double MorvaDiagramImageGetY(int32_t cardId, long imageId);
double MorvaDiagramImageGetWidth(int32_t cardId, long imageId);
double MorvaDiagramImageGetHeight(int32_t cardId, long imageId);
long MorvaDiagramImageDelete(int32_t cardId, long imageId);
long MorvaDiagramImagePendingDelete(int32_t cardId, long imageId);
long MorvaDiagramImageGetCard(int32_t cardId, long imageId);
long MorvaDiagramImageGetObject(int32_t cardId, long imageId);
long MorvaDiagramImageGetItem(int32_t cardId, long imageId);
long MorvaDiagramItemGetImage(int32_t cardId, long itemId);
// The expansions of the image's item, or with a negative id of the card's special item.
long MorvaDiagramImageGetFirstExpansion(int32_t cardId, long imageId);
long MorvaDiagramImageGetNextExpansion();

#endif

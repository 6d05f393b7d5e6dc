// The script functions on diagram cards: creating cards and expansion cards, walking a hierarchy,
// loading, saving and exporting diagrams, the clipboard, selection, walks over a card's images
// and objects, redrawing, layout, grid, scale and print sizes, and the RTF picture converters.
//
// The diagram families share the addressing of this file: a diagram card by (card, -1), an image
// by (its card, image id), a node or arc object by (root card, object id). A function that needs
// the card's window opens it iconized first when it is closed.
#ifndef MORVA_APP_SCRIPTAPI_DIAGRAMCARDSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_DIAGRAMCARDSCRIPTFUNCTIONS_H

#include "app/scriptapi/ScriptWalk.h"
#include "foundation/qzObject.h"

#include <cstdint>
#include <vector>

class CanvasObject;
class vkDiagramCard;
class vkDiagramObject;

// The registrar of the family's current names, then (when the compatibility names are on) its
// older ones.
void RegisterDiagramCardScriptFunctions();

// ---- What the diagram families share ----

// The diagram card (expansion cards pass), or its "could not find card" line and null; null too,
// after the busy line, for a card busy in an outer evaluation (CardBusyOrSay), or whose root is.
vkDiagramCard* FindDiagramCardOrSay(const char* implementation, int32_t cardId);
// The busy line and true for a diagram card busy in an outer evaluation, or whose root is.
bool DiagramCardBusyOrSay(const char* implementation, vkDiagramCard* card);
// The card with its frame, opened iconized at its own place when closed; null when it could not
// be shown (the card is then gone, reported by its own messages).
vkDiagramCard* OpenDiagramCard(vkDiagramCard* card);
// An image of the card of the kind (any diagram image, node image or arc image), or null; a kind
// mismatch writes the type error line.
CanvasObject* LookUpImage(vkDiagramCard* card, long imageId, int kind);
// A node or arc object of the card's hierarchy (kept under its root card), or null.
vkDiagramObject* LookUpObject(vkDiagramCard* card, long objectId, int kind);

// ---- The implementations ----

long MorvaDiagramCardCreate(int32_t parentId, const char* typeName, int iconic, int x, int y, int width, int height);
long MorvaDiagramCardCreateExpansion(int32_t cardId, long imageId);
long MorvaDiagramCardFindRoot(int32_t cardId);
long MorvaDiagramCardGetParentCard(int32_t cardId);
long MorvaDiagramCardGetParentImage(int32_t cardId);

long MorvaDiagramCardLoadFile(int32_t cardId, const char* fileName);
long MorvaDiagramCardSaveFile(int32_t cardId, const char* fileName);
// Each card of the hierarchy below the card to its own print file (asked for when it has none).
long MorvaDiagramCardPrintHierarchy(int32_t cardId);
long MorvaDiagramCardSaveBitmap(int32_t cardId, const char* fileName);
// The scale of the placeable header: 576 / scale units per inch.
long MorvaDiagramCardSaveMetafile(int32_t cardId, const char* fileName, double scale);
long MorvaConvertBitmapToRTF(const char* bitmapFile, const char* rtfFile);
long MorvaConvertMetafileToRTF(const char* metafileFile, const char* rtfFile);

long MorvaDiagramCardCopy(int32_t cardId);
long MorvaDiagramCardCut(int32_t cardId);
long MorvaDiagramCardPaste(int32_t cardId);
long MorvaCardSelectAll(int32_t cardId);
long MorvaCardDeselectAll(int32_t cardId);
long MorvaDiagramCardDeleteAllImages(int32_t cardId);
long MorvaDiagramCardClearCanvas(int32_t cardId);
long MorvaDiagramCardRedraw(int32_t cardId);
long MorvaDiagramCardPopupMenu(int32_t cardId, long menuId, double x, double y);

// The walks: "first" takes a snapshot of ids (-1 when empty or failed, a failure leaving the
// running walk alone), "next" gives the following id, -1 past the end.
long MorvaDiagramCardGetFirstNodeImage(int32_t cardId, long objectId, int selectedOnly);
long MorvaDiagramCardGetNextNodeImage();
long MorvaDiagramCardGetFirstArcImage(int32_t cardId, long objectId, int selectedOnly);
long MorvaDiagramCardGetNextArcImage();
long MorvaDiagramCardGetFirstNodeObject(int32_t cardId);
long MorvaDiagramCardGetNextNodeObject();
long MorvaDiagramCardGetFirstArcObject(int32_t cardId);
long MorvaDiagramCardGetNextArcObject();
long MorvaDiagramCardGetFirstDescendant(int32_t cardId);
long MorvaDiagramCardGetNextDescendant();

long MorvaDiagramCardLayoutTree(int32_t cardId, long rootImageId, int orientation);
long MorvaDiagramCardLayoutGraph(int32_t cardId);
long MorvaDiagramCardSetLayoutParameters(int32_t cardId, double left, double top, double width, double height,
                                         double spacingX, double spacingY);
long MorvaDiagramCardSetGridSpacing(int32_t cardId, long spacing);
long MorvaDiagramCardGetGridSpacing(int32_t cardId);
long MorvaDiagramCardSetScale(int32_t cardId, double scale);
double MorvaDiagramCardGetScale(int32_t cardId);
long MorvaDiagramCardGetPrintWidth(int32_t cardId);
long MorvaDiagramCardGetPrintHeight(int32_t cardId);

#endif

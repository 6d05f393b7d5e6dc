// Node images inside the container regions of other node images: which types a region admits,
// putting images in (alone or with the other selected images) and taking them out, each step
// offered to the card's handlers first. Also the walks over an image's shape tree that deleting
// and laying out images share.
#ifndef MORVA_APP_DIAGRAMS_CONTAINMENT_H
#define MORVA_APP_DIAGRAMS_CONTAINMENT_H

#include "foundation/qzDefs.h"

#include <string>

class CanvasObject;
class ObjectCanvas;
class qzList;
class vkNodeDefinition;

// The container region under the point, ignoring the excluded shape and its descendants; or null.
CanvasObject* FindContainerRegionAt(ObjectCanvas* canvas, float x, float y, CanvasObject* exclude);
// The shape's region: its parent when that is a division, else null.
CanvasObject* GetContainerRegion(CanvasObject* shape);
// Whether the region's container node type lists the type of the image's node object (or "*").
Bool IsLegalContainer(CanvasObject* image, CanvasObject* region);
Bool CanContainNodeType(vkNodeDefinition* type, CanvasObject* region);
// "ContainerAddPre" and its kin for (container, region, image): 0 on a veto, else 1.
int RaiseContainerEvent(CanvasObject* container, CanvasObject* region, CanvasObject* image, const char* eventName);
// 1 when the image (and with group the other selected node images the handlers allow) went in.
int AddImageToContainer(CanvasObject* region, CanvasObject* image, Bool ask, Bool group);
// 1 when the image is in no region afterwards, 0 when a handler refused.
int RemoveImageFromContainer(CanvasObject* image);

// ---- Shape-tree walks ----
// 0, with the reason in *message, when the image's item, or the item of an image anywhere in its
// container regions, has an "Expansion" link (its expansion card must go first); else 1.
int CheckImageDeletable(CanvasObject* shape, std::string* message);
// The shape when it has no parent or is a node image, else the same for its parent.
CanvasObject* GetEnclosingNodeImage(CanvasObject* shape);
// Appends every line attached to the shape or a descendant that the list lacks.
void CollectLines(CanvasObject* shape, qzList* list);
// As CollectLines, and for a line whose other end is a junction, every line at that junction too.
void CollectLinesThroughJunctions(CanvasObject* shape, qzList* list);
// Sets whether every drawn picture in the shape's tree keeps its metafile in saved files.
void SetSaveMetafile(CanvasObject* shape, Bool save);
// Whether the shape or a descendant has a line with the other shape at either end.
Bool HasLineTo(CanvasObject* shape, CanvasObject* other);

#endif

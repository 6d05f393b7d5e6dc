// The script functions on container regions and annotations: whether a node image is a container
// or a region, walks over its regions, the region a node image sits in, putting node images into
// a region and taking them out; and adding, walking, describing and deleting the annotations of
// node images (images at the drop sites of a composite) and of arc images (arrowheads).
#ifndef MORVA_APP_SCRIPTAPI_CONTAINERSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_CONTAINERSCRIPTFUNCTIONS_H

#include <cstdint>

// The family's names (none older); the image registrar calls it with its current names.
void RegisterContainerScriptFunctions();

// The implementations. A missing card or image gives its line and the failure value.

// 1 for a composite with divisions; 1 for a division.
long MorvaNodeImageIsContainer(int32_t cardId, long imageId);
long MorvaNodeImageIsContainerRegion(int32_t cardId, long imageId);
// The image's divisions in order; -1 at the end (at once for an image without any).
long MorvaNodeImageGetFirstContainerRegion(int32_t cardId, long imageId);
long MorvaNodeImageGetNextContainerRegion();
// The region the image sits in, 0 when none; the card id is not checked as a card.
long MorvaNodeImageGetContainerParent(int32_t cardId, long imageId);
// Into the region (the type must be admitted: "Containment" box otherwise; "ContainerAddPre" may
// refuse) and moved to (x, y); out of whatever region holds it ("ContainerRemovePre" may refuse)
// and moved. 1, 0 when refused, -1 when a lookup failed.
long MorvaContainerRegionAddNodeImage(int32_t cardId, long regionId, long imageId, double x, double y);
long MorvaContainerRegionRemoveNodeImage(int32_t cardId, long regionId, long imageId, double x, double y);
// An arrowhead at "Start", "Middle" or "End" of an arc (of its arc image's annotations), or an
// annotation image at the drop site of a composite node image; no annotation events. Its id, or -1.
long MorvaDiagramImageAddAnnotation(int32_t cardId, long imageId, const char* name, const char* dropSite);
// The arrowhead, or the node annotation with the lines attached to it. A line that may not go
// (its expansion card must go first) keeps the annotation: 0.
long MorvaDiagramImageDeleteAnnotation(int32_t cardId, long imageId, long annotationId);
// Arrowhead ids of a line, annotation image ids of a node image; -1 at the end.
long MorvaDiagramImageGetFirstAnnotation(int32_t cardId, long imageId);
long MorvaDiagramImageGetNextAnnotation();
// An annotation's symbol name, logical name and drop site ("Start", "Middle", "End" on arcs);
// "" when unknown.
const char* MorvaDiagramImageAnnotationGetName(int32_t cardId, long imageId, long annotationId);
const char* MorvaDiagramImageAnnotationGetLogicalName(int32_t cardId, long imageId, long annotationId);
const char* MorvaDiagramImageAnnotationGetDropSite(int32_t cardId, long imageId, long annotationId);

#endif

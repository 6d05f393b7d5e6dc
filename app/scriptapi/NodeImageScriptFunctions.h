// The script functions on node images: creating them by type, a further image of a node object,
// the order of the arcs at an attachment point, and walks over a node image's arcs and children;
// whether it is composite or a junction, and its parent.
#ifndef MORVA_APP_SCRIPTAPI_NODEIMAGESCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_NODEIMAGESCRIPTFUNCTIONS_H

#include <cstdint>
#include <vector>

// This family's own names, or its older ones (the image registrar calls it).
void RegisterNodeImageFamily(bool legacy);

long MorvaNodeImageCreate(int32_t cardId, const char* nodeTypeName);
long MorvaNodeImageDuplicate(int32_t cardId, long nodeObjectId);
// The lines at the attachment point of the image follow the listed arc images; -1 when the card
// is not shown (it is not opened).
long MorvaNodeImageOrderArcs(int32_t cardId, long imageId, int attachment, const std::vector<long>& arcImageIds);
long MorvaNodeImageGetFirstArcImage(int32_t cardId, long imageId);
long MorvaNodeImageGetNextArcImage();
long MorvaNodeImageIsComposite(int32_t cardId, long imageId);
// A shape without children ends the walk: "next" then answers -1.
long MorvaNodeImageGetFirstChild(int32_t cardId, long imageId);
long MorvaNodeImageGetNextChild();
// 0 for a top-level image or one inside a container region.
long MorvaNodeImageGetParent(int32_t cardId, long imageId);
long MorvaNodeImageIsJunction(int32_t cardId, long imageId);

#endif

// The script functions on arc images: connecting two node images, the ends and their attachment
// points, moving an end to another attachment point in a chosen place among the arcs there, the
// control points, spline drawing, the alignment of the ends, and whether an arc leads into or out
// of a junction.
#ifndef MORVA_APP_SCRIPTAPI_ARCIMAGESCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_ARCIMAGESCRIPTFUNCTIONS_H

#include <cstdint>

// This family's own names, or its older ones (the image registrar calls it).
void RegisterArcImageFamily(bool legacy);

// A new arc of the named type between the node images (asking first when they are one); its id,
// or -1.
long MorvaArcImageCreate(int32_t cardId, const char* arcTypeName, long fromImageId, long toImageId, int fromAttachment,
                         int toAttachment, const char* arcImageName);
long MorvaArcImageGetImageFrom(int32_t cardId, long imageId);
long MorvaArcImageGetImageTo(int32_t cardId, long imageId);
long MorvaArcImageGetAttachmentFrom(int32_t cardId, long imageId);
long MorvaArcImageGetAttachmentTo(int32_t cardId, long imageId);
// Moves one end to the attachment point; a position of 0 or more also places the arc there among
// the arcs at that point (past the last: after them).
long MorvaArcImageChangeAttachment(int32_t cardId, long imageId, int toEnd, int attachment, long position);
long MorvaArcImageIsSpline(int32_t cardId, long imageId);
// Always -1, after setting the flag too.
long MorvaArcImageSetSpline(int32_t cardId, long imageId, int spline);
long MorvaArcImageControlPointCount(int32_t cardId, long imageId);
long MorvaArcImageControlPointAdd(int32_t cardId, long imageId);
long MorvaArcImageControlPointRemove(int32_t cardId, long imageId);
// Points are numbered from 1 (the from end) to the count (the to end).
long MorvaArcImageControlPointMove(int32_t cardId, long imageId, long pointId, double x, double y);
double MorvaArcImageControlPointX(int32_t cardId, long imageId, long pointId);
double MorvaArcImageControlPointY(int32_t cardId, long imageId, long pointId);
// "ALIGN_TO_NEXT_HANDLE" or "ALIGN_NONE" for the to end (toEnd set) or the from end.
long MorvaArcImageSetAlignmentType(int32_t cardId, long imageId, int toEnd, const char* type);
const char* MorvaArcImageGetAlignmentType(int32_t cardId, long imageId, int toEnd);
long MorvaArcImageIsStem(int32_t cardId, long imageId);
long MorvaArcImageIsLeg(int32_t cardId, long imageId);

#endif

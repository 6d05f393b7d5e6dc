// RTF picture groups made from Windows bitmap files and placeable metafiles, for word processors
// to take a diagram into a document. Each converter reads the file's header and writes the
// group's opening control words, then dumps the rest of the file as upper-case hex lines and
// closes the group.
#ifndef MORVA_APP_SCRIPTAPI_RTFPICTURES_H
#define MORVA_APP_SCRIPTAPI_RTFPICTURES_H

#include <cstdio>

// The length of a dump line in bytes, set by a header step for its dump step.
struct RtfDumpState {
    long lineBytes = 0;
};

// The bitmap's header: 1 when it was read and "{\pict\dibitmap..." written; 0 with nothing
// written when the file is not a bitmap or its depth is not 1, 2, 4, 8, 16, 24 or 32 bits.
// A line holds the width's bytes (truncated below 8 bits).
int WriteBitmapRtfHeader(FILE* in, FILE* out, RtfDumpState& state);
// Everything from the info header on (byte 14) as hex lines, then "\n}\n"; 1.
int WriteBitmapRtfDump(FILE* in, FILE* out, const RtfDumpState& state);

// The placeable metafile's header: 1 when it was read and "{\pict\wmetafile8..." written, the
// size in twips; 0 with nothing written for another key or 0 units per inch.
int WriteMetafileRtfHeader(FILE* in, FILE* out, RtfDumpState& state);
// Everything after the 22-byte header as hex lines of 64 bytes, then "\n}\n"; 1.
int WriteMetafileRtfDump(FILE* in, FILE* out, const RtfDumpState& state);

// The whole conversion of a file into another through a replacement file beside it: the error
// lines of the implementation named ("Error in MorvaConvertBitmapToRTF: file x not found."); a
// failure leaves an existing output as it was and makes none. 1 when written.
int ConvertBitmapToRtfFile(const char* bitmapFile, const char* rtfFile);
int ConvertMetafileToRtfFile(const char* metafileFile, const char* rtfFile);

#endif

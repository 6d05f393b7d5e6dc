// The media file and clipboard layout: the passes over one stream. A pass runs from the stream
// header to its end; inside it every snip class's header is written once, every style list once
// (later only by number), and nested buffers share the pass of the buffer around them.
//
// A media file is "QZME", format "01", version "02", the stream header and the buffer body; the
// clipboard block ("QZME" on the clipboard) is the stream header, a body without special
// sections and the copied range's data list. The buffer body operations are members of
// qzMediaBuffer.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZMEDIAFILE_H
#define MORVA_TEXTWIDGETS_MEDIA_QZMEDIAFILE_H

#include "foundation/qzDefs.h"

#include <cstdio>
#include <string>

class qzMediaBuffer;
class qzMediaReader;
class qzMediaWriter;

// The snip-class and data-class lists; the style lists start their pass.
int WriteStreamHeader(qzMediaWriter& writer);
// 0 when the lists did not read.
int ReadStreamHeader(qzMediaReader& reader);
// End the pass: the style lists forget their numbers, the classes their marks.
void EndStreamWrite();
void EndStreamRead();
// Checks qzMediaFileFormat and qzMediaFileVersion as just read from a file ("01", and "02" or
// "01"); tells the user and answers 0 otherwise.
int CheckFormatAndVersion();

// The name a buffer's load or save uses: the given one; for none, when useCurrent is set, the
// buffer's file unless it has none or that is temporary; else, or for an empty name, the user's
// choice ("Choose a file" or "Save file as", starting at the buffer's file). FALSE when the user
// cancelled.
Bool qzChooseMediaFileName(qzMediaBuffer* buffer, const char* name, Bool saving, Bool useCurrent,
                           std::string& chosen);
// The file to load, opened for binary reading; none, with the user told, for a folder ("Can't
// load a directory.") or a file that does not open ("Couldn't open the file.").
FILE* qzOpenFileToLoad(const std::string& path);
// A file to write in place of the target: its replacement (qzOpenReplacement; its name in
// temporary, MAX_PATH bytes). None when the target could not be written: a directory, a
// read-only file, a folder that is not there.
FILE* qzOpenFileBeside(const std::string& target, Bool text, char* temporary);
// Finishes the replacement and puts it in the target's place. After an error (given, or in
// flushing, closing or replacing) the file beside is removed and the user told ("There was
// an error writing the file."); FALSE then.
Bool qzReplaceWithWritten(FILE* file, const char* temporary, const std::string& target, Bool error);

// Large blocks a load keeps for the next: the text it holds in case the file does not read, and
// the file read whole. Such a block comes from the system as fresh pages each time, whose first
// touch costs more than the reading. qzTakeLoadBlock answers the smallest kept block that holds
// the bytes (with anySize, else the largest kept, null when none is); else a new block of the
// bytes, null without the memory. Blocks are new[] with their capacity in *capacity.
// qzGiveLoadBlock keeps a block of that capacity at least for the next load (two at most, the
// largest; one too large to keep is freed); qzReleaseLoadBlocks frees those kept.
char* qzTakeLoadBlock(size_t bytes, size_t* capacity, Bool anySize = FALSE);
void qzGiveLoadBlock(char* block, size_t capacity);
void qzReleaseLoadBlocks();

// The buffer whose body is being read, innermost first; none outside a read. A box read inside it
// takes its file name, so that relative names in the box find their files while they are read.
qzMediaBuffer* qzBufferBeingRead();

// The media file's magic.
#define qzMEDIA_FILE_MAGIC "QZME"

#endif

// Path utilities: expansion of environment variables and home directories, normalisation,
// directory and file-name parts, contraction, and copying, joining and renaming files.
//
// Paths are native Windows paths: '/' is accepted and turned into '\'. Paths, expansions and joined
// paths hold at most 499 characters; a result that would not fit is refused (empty or null), never
// cut, so a shortened name can never stand for another existing file.
#ifndef MORVA_FOUNDATION_QZPATHUTILS_H
#define MORVA_FOUNDATION_QZPATHUTILS_H

#include "foundation/qzDefs.h"

#include <stddef.h>

const int qzPATH_BUFFER_SIZE = 500;

// TRUE when the path names an existing file or directory.
Bool qzFileExists(const char* path);
// TRUE for '/', '\' or a drive letter and ':' at the start ("c:" alone counts).
Bool qzIsAbsolutePath(const char* path);
// Cuts the path at its last '.' that is not its first character.
void qzStripExtension(char* path);
// The part after the last separator (or after a leading drive), pointing into the path.
const char* qzFileNameFromPath(const char* path);
char* qzFileNameFromPath(char* path);
// The directory part in a static buffer (next call overwrites): up to the last separator;
// "c:." for "c:file"; null without a directory part.
char* qzPathOnly(const char* path);
// In place: '/' to '\'; and '\' to '/' with the letters lower-cased.
void qzToDosPath(char* path);
void qzToUnixPath(char* path);
// In place: folds "\.\" and "dir\..\" away; returns the path.
char* qzRealPath(char* path);
// Expands "${VAR}", "$(VAR)", "~" and "~user" in name into out (size characters, 500 by default),
// normalised. An expansion that does not fit leaves out empty.
char* qzExpandPath(char* out, const char* name, int size = qzPATH_BUFFER_SIZE);
// The expanded name made absolute against the working directory: a new copy the caller frees
// (delete[]); null for null or when it does not fit.
char* qzGetAbsolutePath(const char* name);
// The reverse of expansion: the variable's value becomes "${VAR}" and the user's home directory
// "~" or "~user". Static buffer; null for null or a path too long for it.
char* qzContractPath(const char* path, const char* envVar = nullptr, const char* user = nullptr);

// Copies a file; the destination is replaced only once the copy is complete. FALSE on any error.
Bool qzCopyFile(const char* source, const char* destination);
// Writes the bytes to a new file beside the destination and puts it in the destination's place
// only once it is complete, so a failed write leaves the old file as it was. FALSE on any error.
Bool qzWriteFileReplacing(const char* destination, const char* data, size_t length);
// A new empty file beside the destination, its name in out (MAX_PATH characters): a replacement
// written there takes the destination's place in one step (qzRenameFile). FALSE when none could
// be made in the destination's directory.
Bool qzTempFileBeside(const char* destination, char* out);
// The destination becomes the first file followed by the second.
Bool qzConcatFiles(const char* first, const char* second, const char* destination);
// Renames (replacing an existing destination), copying and removing the source when a plain
// rename cannot be done (another drive).
Bool qzRenameFile(const char* from, const char* to);

#endif

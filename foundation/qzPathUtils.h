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
#include <stdio.h>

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

// Replacing files. A file is replaced by writing its new contents under its replacement name (its
// own name with ".$$$" added) and renaming that over it once every byte is on disk, so a failed or
// killed save leaves the old file whole. Only this library makes such names, so one found beside a
// file is what a killed save left: opening the next replacement removes it first.
//
// The replacement name of the destination in out (MAX_PATH characters); FALSE when it does not fit.
Bool qzReplacementName(const char* destination, char* out);
// Removes a leftover replacement of the destination; one another writer still holds stays.
void qzRemoveLeftoverReplacement(const char* destination);
// Opens a new replacement of the destination for writing (text mode: line ends become CR LF),
// its name in temporary (MAX_PATH characters). Null when it cannot be made (a read-only
// destination, a missing or read-only directory, a replacement another writer holds).
FILE* qzOpenReplacement(const char* destination, char* temporary, Bool text = FALSE);
// Finishes writing a replacement: flushes it, checks that every write and the close succeeded and
// commits it to disk. When anything failed, or ok is FALSE, the replacement is removed. FALSE then.
Bool qzFinishReplacement(FILE* file, const char* temporary, Bool ok = TRUE);
// Renames a finished replacement over the destination; removes it when that fails (FALSE).
Bool qzPlaceReplacement(const char* temporary, const char* destination);
// Finishes a replacement and places it: flushes it, checks that every write succeeded and commits
// it to disk, then renames it over the destination, through its handle before it is closed where
// the system allows (else closed, the close checked, and renamed by name). When anything failed,
// or ok is FALSE, the replacement is removed and the destination stays as it was. FALSE on failure.
// With a backup named, the destination's file (when there is one) becomes the backup, the old
// backup replaced, once the replacement is committed and before it is placed: when that cannot be
// done, nothing is placed and the old backup stays.
Bool qzCommitReplacement(FILE* file, const char* temporary, const char* destination, Bool ok = TRUE,
                         const char* backup = nullptr);
// For tests: the bytes of every replacement opened from now on go to this file (a device that
// refuses writes imitates a full disk) while the replacement itself stays empty; null ends it.
void qzSetReplacementDevice(const char* path);

// Copies a file; the destination is replaced only once the copy is complete. FALSE on any error.
Bool qzCopyFile(const char* source, const char* destination);
// Writes the bytes (text: with CR LF line ends) as a replacement of the destination. FALSE on any
// error, the destination then as it was.
Bool qzWriteFileReplacing(const char* destination, const char* data, size_t length, Bool text = FALSE);
// The destination becomes the first file followed by the second.
Bool qzConcatFiles(const char* first, const char* second, const char* destination);
// Renames (replacing an existing destination), copying and removing the source when a plain
// rename cannot be done (another drive).
Bool qzRenameFile(const char* from, const char* to);

#endif

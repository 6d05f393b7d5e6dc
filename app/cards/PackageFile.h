// Packages (".mpk"): the files of an application - scripts, definitions, index and card files -
// in one text file, unpacked in one step below a target directory (the program directory).
//
// A package is a text file read and written in text mode (CR LF line ends on disk, Ctrl-Z ends
// it). It is made of directive lines beginning with "#" at the start of a line, each followed by
// raw content up to the next "#" after a line end or the end of the package:
//
//     # comment
//     #ASSOCIATION ext,Name,command
//     #FILE USER sub\file.clp          (the content that follows is that file)
//     #LOADFILE USER app.ind           (the same, and this file is the one to load)
//
// A package is outside input: it is read and checked whole before anything is written, and a
// stored path that would leave the target directory makes the whole package bad.
#ifndef MORVA_APP_CARDS_PACKAGEFILE_H
#define MORVA_APP_CARDS_PACKAGEFILE_H

#include "foundation/qzDefs.h"

#include <stddef.h>

#include <string>
#include <vector>

// The message of every malformed package.
extern const char* const vkPACKAGE_ERROR_TEXT;  // "Error in .mpk file!"

// What ReadPackageDirective found.
enum {
    vkPACKAGE_BAD = 0,
    vkPACKAGE_FILE = 1,
    vkPACKAGE_LOADFILE = 2,
    vkPACKAGE_COMMENT = 3,
    vkPACKAGE_ASSOCIATION = 4,
    vkPACKAGE_END = 5
};

// A package's text as text mode reads it, and the place reached in it.
struct vkPackageReader {
    const char* text;
    size_t length;
    size_t at;
};

// Reads the next directive line. Text gets the association text, the comment or the stored
// path, word the owner word of a file. A bad line answers vkPACKAGE_BAD; when the directive
// was not recognised, message gets "Unrecognised directive " and its word. Lines of any length.
int ReadPackageDirective(vkPackageReader& reader, std::string& text, std::string& word, std::string& message);

// One file a package holds: its stored path and its content as text (LF line ends).
struct vkPackagedFile {
    std::string path;
    std::string content;
};

// A package read whole and checked.
class vkPackage
{
public:
    // Reads the bytes of a package file; 1 when it is a whole, valid package. Otherwise 0 and
    // errors holds the messages to show, in order, the last being vkPACKAGE_ERROR_TEXT.
    int Read(const char* bytes, size_t length);
    // The same from the text (LF line ends, as text mode reads the file).
    int ReadText(const char* text, size_t length);

    std::vector<vkPackagedFile> files;        // in package order
    std::vector<std::string> associations;    // the association texts, in package order
    int loadIndex = -1;                       // the file of the last "LOADFILE", or -1
    std::vector<std::string> errors;
};

// The bytes of a file as text mode reads them (CR LF to LF, Ctrl-Z ends the file), and the text
// as text mode writes it (LF to CR LF).
std::string PackageTextFromBytes(const char* bytes, size_t length);
std::string PackageBytesFromText(const std::string& text);

// Reads a whole file in binary; FALSE when it cannot be opened or read to its length.
Bool ReadPackageBytes(const char* path, std::string& bytes);

// The non-empty components of a path split at "\" and "/".
std::vector<std::string> PackagePathComponents(const char* path);
// TRUE when a stored path may name a file below a directory: not empty, no leading "\" or "/",
// no ":" (drives, alternate streams), no wildcard, control or reserved character, no component
// ".." or ending in a dot or a blank, and no device name (CON, NUL, AUX, PRN, COM1-COM9,
// LPT1-LPT9, with or without an extension). Both "\" and "/" separate components.
Bool IsSafePackagePath(const char* path);
// The full name of a stored path below the target: target, "\" and the path with "\"
// separators. FALSE when the path is not safe, the name is too long for the system, or, once
// resolved, it does not lie below the target.
Bool PackageTargetName(const char* target, const char* path, std::string& fullName);

// Makes the target directory when needed and every directory of the stored path below it;
// 1, or 0 when a directory can neither be found nor made.
int CreatePackageDirectories(const char* path, const char* target);
// Writes one file below the target (its directories first), through a temporary file that
// replaces the file only once complete. 1, or 0 with message set ("Could not create directory
// for " or "Could not create file " and the name).
int ExtractPackagedFile(const vkPackagedFile& file, const char* target, std::string& message);
// Writes every file of a checked package below the target; an existing file is replaced only
// with replaceExisting. Stops at the first failure (message set, earlier files stay); 1 when
// all were handled.
int UnpackPackage(const vkPackage& package, const char* target, Bool replaceExisting, std::string& message);

// Builds a package's text, as the Packaging Tool generates it.
class vkPackageWriter
{
public:
    // "# " and the comment; "#ASSOCIATION " and the association.
    void AddComment(const char* comment);
    void AddAssociation(const char* association);
    // Adds a file's bytes under the stored path; FALSE, adding nothing, when the path is not
    // safe or the file would not come back unchanged apart from one added line end (a line
    // beginning with "#", a Ctrl-Z, ...); why, when given, then tells the user the reason. A
    // file of text alone may have its bare LF line ends come back as CR LF.
    Bool AddFile(const char* path, const std::string& bytes, Bool load, std::string* why = nullptr);
    // The package file's bytes (CR LF line ends).
    std::string Bytes() const { return PackageBytesFromText(text); }

    std::string text;
};

#endif

// The search path: directories in search order, through which the program finds its files.
#ifndef MORVA_FOUNDATION_QZPATHLIST_H
#define MORVA_FOUNDATION_QZPATHLIST_H

#include "foundation/qzList.h"
#include "foundation/qzPathUtils.h"

// Data are directory strings (char* stored as qzObject*). The list never frees them: Add keeps the
// caller's pointer, the other adders keep copies, and destroying the list deletes only its nodes.
class qzPathList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPathList)
public:
    qzPathList() {}

    // Appends the pointer as given.
    qzNode* Add(const char* directory);
    // Appends copies of the pieces of the variable's value, split at blanks and semicolons.
    void AddEnvList(const char* envVariable);
    // Appends a copy of the file's directory unless it is a member already.
    void AddFileDirectory(const char* filePath);
    // TRUE when a directory equals this one without regard to case.
    Bool Member(const char* directory);

    // The file as given (expanded), or the first directory that holds it; in the shared text
    // buffer, or null.
    char* FindValidPath(const char* file);
    // The same made absolute against the working directory; shared text buffer, or null.
    char* FindAbsoluteValidPath(const char* file);

    static const char* StringAt(const qzNode* node) { return node ? (const char*)node->Data() : nullptr; }
};

#endif

/*
 * Gathers directories from callers, environment variables and file paths, then looks a file up
 * through them in list order. The adders append to the inherited node list, and the lookups walk
 * it from the first node, so earlier directories win. Both lookups build their answer in the one
 * shared text buffer, so a caller must use or copy a result before anything else writes there.
 */
#include "foundation/qzPathList.h"

#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"

#include <string.h>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzPathList, qzList)

namespace {

Bool endsWithSeparator(const char* text)
{
    size_t n = strlen(text);
    return n > 0 && (text[n - 1] == '\\' || text[n - 1] == '/');
}

}  // namespace

qzNode* qzPathList::Add(const char* directory)
{
    return Append((qzObject*)directory);
}

void qzPathList::AddEnvList(const char* envVariable)
{
    static char value[32768];
    if (!envVariable || !qzGetEnv(envVariable, value, sizeof value) || !value[0])
        return;
    const char* p = value;
    while (*p) {
        while (*p == ' ' || *p == ';')
            p++;
        const char* start = p;
        while (*p && *p != ' ' && *p != ';')
            p++;
        // Trailing separators leave an empty piece, which is dropped: "a;;b; " adds just "a" and
        // "b".
        if (p > start) {
            size_t n = (size_t)(p - start);
            char* piece = new char[n + 1];
            memcpy(piece, start, n);
            piece[n] = 0;
            Append((qzObject*)piece);
        }
    }
}

void qzPathList::AddFileDirectory(const char* filePath)
{
    const char* directory = qzPathOnly(filePath);
    // The directory lies in a static buffer that the next qzPathOnly call overwrites, hence the
    // copy.
    if (directory && *directory && !Member(directory))
        Append((qzObject*)qzCopyString(directory));
}

Bool qzPathList::Member(const char* directory)
{
    for (qzNode* node = First(); node; node = node->Next())
        if (qzStringMatch(directory, StringAt(node), FALSE, TRUE))
            return TRUE;
    return FALSE;
}

char* qzPathList::FindValidPath(const char* file)
{
    // The file argument must not lie in this buffer: qzExpandPath empties it before reading the
    // name.
    char* out = qzGetSharedTextBuffer();
    if (!file)
        return nullptr;
    qzExpandPath(out, file, qzPATH_BUFFER_SIZE);
    if (!out[0])
        return nullptr;  // nothing to look for, or too long to look for safely
    if (qzFileExists(out))
        return out;

    char name[qzPATH_BUFFER_SIZE];
    // Saved because the loop builds its candidates in out. A relative "sub\a.txt" keeps its
    // subdirectory, while "c:\x\a.txt" is searched as "a.txt".
    strcpy(name, qzIsAbsolutePath(out) ? qzFileNameFromPath(out) : out);
    if (!name[0])
        return nullptr;
    for (qzNode* node = First(); node; node = node->Next()) {
        const char* directory = StringAt(node);
        if (!directory)
            continue;
        size_t n = strlen(directory) + 1 + strlen(name);
        if (n >= qzPATH_BUFFER_SIZE)
            continue;  // a joined path that does not fit is no candidate
        strcpy(out, directory);
        if (!endsWithSeparator(out))
            strcat(out, "/");
        strcat(out, name);
        qzToDosPath(out);
        if (qzFileExists(out))
            return out;
    }
    return nullptr;
}

char* qzPathList::FindAbsoluteValidPath(const char* file)
{
    char* found = FindValidPath(file);
    if (!found || qzIsAbsolutePath(found))
        return found;
    char directory[qzPATH_BUFFER_SIZE];
    qzGetWorkingDirectory(directory, qzPATH_BUFFER_SIZE - 1);
    if (!directory[0])
        return nullptr;
    size_t n = strlen(directory) + 1 + strlen(found);
    if (n >= qzSHARED_TEXT_BUFFER_SIZE)
        return nullptr;
    // Joined apart because found points into the shared buffer, which also receives the result.
    char joined[qzSHARED_TEXT_BUFFER_SIZE];
    strcpy(joined, directory);
    if (!endsWithSeparator(joined))
        strcat(joined, "\\");
    strcat(joined, found);
    strcpy(found, joined);
    return found;
}

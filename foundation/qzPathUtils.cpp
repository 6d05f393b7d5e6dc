#include "foundation/qzPathUtils.h"

#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"

#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

namespace {

Bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

Bool isDrive(const char* path)
{
    return ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z')) && path[1] == ':';
}

Bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A growing text in a fixed buffer that remembers when something did not fit.
struct Bounded {
    char* text;
    int size;
    int length = 0;
    Bool overflow = FALSE;

    Bounded(char* buffer, int capacity) : text(buffer), size(capacity) { text[0] = 0; }
    void add(const char* s, size_t n)
    {
        if (overflow || length + (long long)n > size - 1) {
            overflow = TRUE;
            return;
        }
        memcpy(text + length, s, n);
        length += (int)n;
        text[length] = 0;
    }
    void add(const char* s) { add(s, strlen(s)); }
    void add(char c) { add(&c, 1); }
};

}  // namespace

Bool qzFileExists(const char* path)
{
    if (!path || !*path)
        return FALSE;
    struct _stat status;
    return _stat(path, &status) == 0;
}

Bool qzIsAbsolutePath(const char* path)
{
    if (!path || !*path)
        return FALSE;
    return isSeparator(path[0]) || isDrive(path);
}

void qzStripExtension(char* path)
{
    if (!path || !*path)
        return;
    char* dot = strrchr(path + 1, '.');
    if (dot)
        *dot = 0;
}

const char* qzFileNameFromPath(const char* path)
{
    if (!path)
        return nullptr;
    const char* last = nullptr;
    for (const char* p = path; *p; p++)
        if (isSeparator(*p))
            last = p;
    if (last)
        return last + 1;
    if (isDrive(path))
        return path + 2;
    return path;
}

char* qzFileNameFromPath(char* path)
{
    return const_cast<char*>(qzFileNameFromPath(static_cast<const char*>(path)));
}

char* qzPathOnly(const char* path)
{
    static char buffer[qzPATH_BUFFER_SIZE];
    if (!path || !*path)
        return nullptr;
    const char* last = nullptr;
    for (const char* p = path; *p; p++)
        if (isSeparator(*p))
            last = p;
    if (last) {
        size_t n = (size_t)(last - path);
        if (n >= sizeof buffer)
            return nullptr;
        memcpy(buffer, path, n);
        buffer[n] = 0;
        return buffer;
    }
    if (isDrive(path)) {
        buffer[0] = path[0];
        buffer[1] = ':';
        buffer[2] = '.';
        buffer[3] = 0;
        return buffer;
    }
    return nullptr;
}

void qzToDosPath(char* path)
{
    for (; path && *path; path++)
        if (*path == '/')
            *path = '\\';
}

void qzToUnixPath(char* path)
{
    for (; path && *path; path++) {
        unsigned char c = (unsigned char)*path;
        if (c == '\\')
            *path = '/';
        // ASCII and the Windows-1252 capitals A-grave to thorn (but the multiplication sign).
        else if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            *path = (char)(c + 32);
    }
}

char* qzRealPath(char* path)
{
    if (!path)
        return path;
    qzToDosPath(path);
    size_t len = strlen(path);
    if (len < 2)
        return path;
    size_t i = (path[1] == '.' && path[2] == '\\') ? 0 : 2;
    while (i < len) {
        if (path[i] != '\\') {
            i++;
            continue;
        }
        if (path[i + 1] == '.' && path[i + 2] == '.' && (path[i + 3] == '\\' || path[i + 3] == 0)) {
            // The separator that begins the previous component.
            long j = (long)i - 1;
            while (j >= 0 && path[j] != '\\')
                j--;
            Bool previousIsDots = j >= 0 && i - (size_t)j - 1 == 2 && path[j + 1] == '.' && path[j + 2] == '.';
            if (j >= 0 && !previousIsDots && (j <= 1 || path[j - 1] != '\\')) {
                memmove(path + j, path + i + 3, len - (i + 3) + 1);
                len = strlen(path);
                if (len == 0) {
                    strcpy(path, "\\");
                    len = 1;
                } else if (len == 2 && isDrive(path)) {
                    path[2] = '\\';
                    path[3] = 0;
                    len = 3;
                }
                i = (size_t)j;
                continue;
            }
            i++;
            continue;
        }
        if (path[i + 1] == '.' && (path[i + 2] == '\\' || path[i + 2] == 0)) {
            memmove(path + i, path + i + 2, len - (i + 2) + 1);
            len -= 2;
            continue;
        }
        i++;
    }
    return path;
}

char* qzExpandPath(char* out, const char* name, int size)
{
    if (!out || size <= 0)
        return out;
    out[0] = 0;
    if (!name || !*name)
        return out;

    // Trim blanks, tabs and line ends at both ends.
    while (*name && isBlank(*name))
        name++;
    size_t length = strlen(name);
    while (length > 0 && isBlank(name[length - 1]))
        length--;

    char expandedBuffer[qzPATH_BUFFER_SIZE];
    Bounded expanded(expandedBuffer, sizeof expandedBuffer);
    size_t i = 0;
    while (i < length) {
        if (name[i] == '$' && i + 1 < length && (name[i + 1] == '{' || name[i + 1] == '(')) {
            size_t start = i + 2, end = start;
            while (end < length && name[end] != '}' && name[end] != ')')
                end++;
            size_t after = end < length ? end + 1 : length;
            char variable[256];
            char value[qzPATH_BUFFER_SIZE];
            size_t n = end - start;
            if (n < sizeof variable) {
                memcpy(variable, name + start, n);
                variable[n] = 0;
                Bool tooLong = FALSE;
                if (n > 0 && qzGetEnv(variable, value, sizeof value, &tooLong)) {
                    expanded.add(value);
                    i = after;
                    continue;
                }
                if (tooLong)  // a value longer than any path: the expansion does not fit
                    return out;
            }
            expanded.add(name + i, after - i);  // unknown: stays as written
            i = after;
            continue;
        }
        expanded.add(name[i]);
        i++;
    }
    if (expanded.overflow)
        return out;

    char home[qzPATH_BUFFER_SIZE] = "";
    const char* rest = expandedBuffer;
    if (expandedBuffer[0] == '~') {
        const char* found = nullptr;
        const char* after = nullptr;
        if (expandedBuffer[1] == 0 || expandedBuffer[1] == '\\') {
            found = qzGetUserHome(nullptr);
            after = expandedBuffer + 1;
        } else {
            const char* end = strchr(expandedBuffer + 1, '\\');
            size_t n = end ? (size_t)(end - expandedBuffer - 1) : strlen(expandedBuffer + 1);
            char user[256];
            if (n < sizeof user) {
                memcpy(user, expandedBuffer + 1, n);
                user[n] = 0;
                found = qzGetUserHome(user);
            }
            after = expandedBuffer + 1 + n;
        }
        if (found) {
            if (strlen(found) >= sizeof home)
                return out;
            strcpy(home, found);
            rest = *after == '\\' ? after + 1 : after;
        }
    }

    char result[qzPATH_BUFFER_SIZE];
    Bounded built(result, sizeof result);
    if (home[0]) {
        built.add(home);
        if (home[strlen(home) - 1] != '\\')
            built.add('\\');
    }
    built.add(rest);
    if (built.overflow || built.length >= size)
        return out;
    strcpy(out, result);
    return qzRealPath(out);
}

char* qzGetAbsolutePath(const char* name)
{
    if (!name)
        return nullptr;
    char expanded[qzPATH_BUFFER_SIZE];
    qzExpandPath(expanded, name, sizeof expanded);
    if (qzIsAbsolutePath(expanded))
        return qzCopyString(expanded);
    if (!expanded[0] && *name)
        return nullptr;  // did not fit

    char directory[qzPATH_BUFFER_SIZE];
    qzGetWorkingDirectory(directory, sizeof directory);
    char joined[qzPATH_BUFFER_SIZE];
    Bounded path(joined, sizeof joined);
    path.add(directory);
    size_t n = strlen(directory);
    if (n == 0 || !isSeparator(directory[n - 1]))
        path.add('\\');
    path.add(expanded);
    if (path.overflow || !directory[0])
        return nullptr;
    return qzCopyString(qzRealPath(joined));
}

char* qzContractPath(const char* path, const char* envVar, const char* user)
{
    static char buffer[qzPATH_BUFFER_SIZE];
    if (!path || strlen(path) >= sizeof buffer)
        return nullptr;
    strcpy(buffer, path);
    qzToDosPath(buffer);

    char value[qzPATH_BUFFER_SIZE];
    if (envVar && *envVar && qzGetEnv(envVar, value, sizeof value) && value[0]) {
        char* at = strstr(buffer, value);
        if (at) {
            char contracted[qzPATH_BUFFER_SIZE];
            Bounded text(contracted, sizeof contracted);
            text.add(buffer, (size_t)(at - buffer));
            text.add("${");
            text.add(envVar);
            text.add('}');
            text.add(at + strlen(value));
            if (!text.overflow)  // a contraction that does not fit is left undone
                strcpy(buffer, contracted);
        }
    }

    const char* home = qzGetUserHome(user);
    if (home) {
        size_t n = strlen(home);
        if (n >= 3 && strncmp(buffer, home, n) == 0) {
            char contracted[qzPATH_BUFFER_SIZE];
            Bounded text(contracted, sizeof contracted);
            text.add('~');
            if (user)
                text.add(user);
            text.add(buffer + n);
            if (!text.overflow)
                strcpy(buffer, contracted);
        }
    }
    return buffer;
}

namespace {

// Appends the whole of one open file to another; FALSE on a read or write error.
Bool copyStream(FILE* from, FILE* to)
{
    char block[8192];
    size_t n;
    while ((n = fread(block, 1, sizeof block, from)) > 0)
        if (fwrite(block, 1, n, to) != n)
            return FALSE;
    return !ferror(from);
}

}  // namespace

namespace {
char* replacementDevice = nullptr;
}

Bool qzReplacementName(const char* destination, char* out)
{
    static const char suffix[] = ".$$$";
    if (!destination || !*destination || strlen(destination) + sizeof suffix > MAX_PATH)
        return FALSE;
    strcpy(out, destination);
    strcat(out, suffix);
    for (char* c = out; *c; c++)
        if (*c == '/')
            *c = '\\';
    return TRUE;
}

void qzRemoveLeftoverReplacement(const char* destination)
{
    char name[MAX_PATH];
    if (qzReplacementName(destination, name))
        DeleteFileA(name);
}

void qzSetReplacementDevice(const char* path)
{
    delete[] replacementDevice;
    replacementDevice = path ? qzCopyString(path) : nullptr;
}

FILE* qzOpenReplacement(const char* destination, char* temporary, Bool text)
{
    if (!qzReplacementName(destination, temporary))
        return nullptr;
    // A read-only file is not replaced behind the user's back.
    DWORD attributes = GetFileAttributesA(destination);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return nullptr;
    // Made new and shared with no other writer, so two saves never write into one replacement; a
    // leftover in the way is removed first (one another writer still holds stays, and this fails).
    // Open for deleting as well: the replacement is renamed through its handle (renameOpenFile).
    auto create = [&] {
        return CreateFileA(temporary, GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE handle = create();
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
        qzRemoveLeftoverReplacement(destination);
        handle = create();
    }
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    if (replacementDevice) {
        CloseHandle(handle);
        handle = CreateFileA(replacementDevice, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            DeleteFileA(temporary);
            return nullptr;
        }
    }
    int descriptor = _open_osfhandle((intptr_t)handle, text ? _O_TEXT : _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        DeleteFileA(temporary);
        return nullptr;
    }
    FILE* file = _fdopen(descriptor, text ? "wt" : "wb");
    if (!file) {
        _close(descriptor);
        DeleteFileA(temporary);
    }
    return file;
}

namespace {

// Puts out what the run-time library holds of an open replacement and commits it to the disk;
// FALSE when that failed or ok is FALSE.
Bool commitOpenReplacement(FILE* file, Bool ok)
{
    // The runtime's fclose can answer success although writing its last buffered bytes failed
    // (a full disk): the flush is asked for and checked on its own first.
    if (fflush(file) != 0 || ferror(file))
        ok = FALSE;
    if (ok && _commit(_fileno(file)) != 0)
        ok = FALSE;
    return ok && !replacementDevice;
}

// The system's call that renames an open file or gives it a second name, in ntdll on every system
// of this family.
typedef LONG(WINAPI* SetInformationFileCall)(HANDLE file, void* status, void* information, ULONG length,
                                             int informationClass);
const int renameInformationClass = 10;
const int linkInformationClass = 11;

// Renames an open file (opened for deleting) through its handle, or gives it a second name
// (informationClass), replacing a file of that name: one call to the system, where MoveFileEx and
// CreateHardLink open the file again by its name, ask after it and close it, each a round trip to
// the server under Wine. FALSE when it did not (the caller then goes by name).
Bool nameOpenFile(HANDLE handle, const char* name, int informationClass)
{
    static SetInformationFileCall setInformation =
        (SetInformationFileCall)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtSetInformationFile");
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(name, sizeof full, full, nullptr);
    if (!setInformation || handle == INVALID_HANDLE_VALUE || length == 0 || length >= sizeof full)
        return FALSE;
    // The system's own form of the path: \??\C:\..., \??\UNC\server\share\...
    const char* rest = full;
    const char* prefix = "\\??\\";
    if (strncmp(full, "\\\\?\\", 4) == 0 || strncmp(full, "\\\\.\\", 4) == 0)
        return FALSE;
    if (full[0] == '\\' && full[1] == '\\') {
        prefix = "\\??\\UNC\\";
        rest = full + 2;
    }
    struct {
        BOOLEAN replace;
        HANDLE root;
        ULONG nameBytes;
        WCHAR name[MAX_PATH + 8];
    } information = {TRUE, nullptr, 0, {}};
    int at = 0;
    for (; prefix[at]; at++)
        information.name[at] = (WCHAR)prefix[at];
    int wide = MultiByteToWideChar(CP_ACP, 0, rest, -1, information.name + at, MAX_PATH);
    if (wide <= 0)
        return FALSE;
    information.nameBytes = (ULONG)((at + wide - 1) * sizeof(WCHAR));
    struct {
        void* status;
        ULONG_PTR information;
    } status = {};
    ULONG bytes = (ULONG)((const char*)information.name - (const char*)&information) + information.nameBytes;
    return setInformation(handle, &status, &information, bytes, informationClass) >= 0;
}

// The destination's present file becomes the backup without copying its bytes: a second name for
// it, made under the backup's replacement name (replacing what a killed save left there) and
// renamed over the old backup, so that the old backup stays whole until the new one is. Where the
// volume has no second names, a copy. TRUE too when there is no file to keep.
Bool keepBackup(const char* destination, const char* backup)
{
    HANDLE file = CreateFileA(destination, SYNCHRONIZE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    // A read-only backup is not replaced behind the user's back.
    DWORD attributes = GetFileAttributesA(backup);
    char temporary[MAX_PATH];
    if ((attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) ||
        !qzReplacementName(backup, temporary)) {
        CloseHandle(file);
        return FALSE;
    }
    Bool linked = nameOpenFile(file, temporary, linkInformationClass);
    CloseHandle(file);
    if (linked) {
        HANDLE link = CreateFileA(temporary, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        Bool renamed = link != INVALID_HANDLE_VALUE && nameOpenFile(link, backup, renameInformationClass);
        if (link != INVALID_HANDLE_VALUE)
            CloseHandle(link);
        if (renamed || MoveFileExA(temporary, backup, MOVEFILE_REPLACE_EXISTING))
            return TRUE;
        DeleteFileA(temporary);
    }
    return qzCopyFile(destination, backup);
}

// Closes a replacement; removes it when that or anything before it (ok FALSE) failed.
Bool closeReplacement(FILE* file, const char* temporary, Bool ok)
{
    if (fclose(file) != 0)
        ok = FALSE;
    if (!ok)
        DeleteFileA(temporary);
    return ok;
}

}  // namespace

Bool qzFinishReplacement(FILE* file, const char* temporary, Bool ok)
{
    if (!file || !temporary)
        return FALSE;
    return closeReplacement(file, temporary, commitOpenReplacement(file, ok));
}

Bool qzPlaceReplacement(const char* temporary, const char* destination)
{
    if (MoveFileExA(temporary, destination, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return TRUE;
    DeleteFileA(temporary);
    return FALSE;
}

Bool qzCommitReplacement(FILE* file, const char* temporary, const char* destination, Bool ok, const char* backup)
{
    if (!file || !temporary)
        return FALSE;
    ok = commitOpenReplacement(file, ok);
    if (ok && backup && !(destination && keepBackup(destination, backup)))
        ok = FALSE;
    // Put in place while still open, every byte already committed: its close can lose none.
    if (ok && destination &&
        nameOpenFile((HANDLE)_get_osfhandle(_fileno(file)), destination, renameInformationClass)) {
        fclose(file);
        return TRUE;
    }
    return closeReplacement(file, temporary, ok) && qzPlaceReplacement(temporary, destination);
}

Bool qzCopyFile(const char* source, const char* destination)
{
    if (!source || !destination)
        return FALSE;
    FILE* from = fopen(source, "rb");
    if (!from)
        return FALSE;
    char temporary[MAX_PATH];
    FILE* to = qzOpenReplacement(destination, temporary);
    if (!to) {
        fclose(from);
        return FALSE;
    }
    Bool ok = copyStream(from, to);
    fclose(from);
    return qzCommitReplacement(to, temporary, destination, ok);
}

Bool qzWriteFileReplacing(const char* destination, const char* data, size_t length, Bool text)
{
    if (!destination || !*destination || (!data && length))
        return FALSE;
    char temporary[MAX_PATH];
    FILE* to = qzOpenReplacement(destination, temporary, text);
    if (!to)
        return FALSE;
    Bool ok = length == 0 || fwrite(data, 1, length, to) == length;
    return qzCommitReplacement(to, temporary, destination, ok);
}

Bool qzConcatFiles(const char* first, const char* second, const char* destination)
{
    if (!first || !second || !destination)
        return FALSE;
    FILE* a = fopen(first, "rb");
    FILE* b = fopen(second, "rb");
    char temporary[MAX_PATH];
    FILE* to = a && b ? qzOpenReplacement(destination, temporary) : nullptr;
    Bool ok = to && copyStream(a, to) && copyStream(b, to);
    if (a)
        fclose(a);
    if (b)
        fclose(b);
    return to && qzCommitReplacement(to, temporary, destination, ok);
}

Bool qzRenameFile(const char* from, const char* to)
{
    if (!from || !to)
        return FALSE;
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING))
        return TRUE;
    if (!qzCopyFile(from, to))
        return FALSE;
    qzRemoveFile(from);
    return TRUE;
}

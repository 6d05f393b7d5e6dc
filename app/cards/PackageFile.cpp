/*
 * Reads, unpacks and writes packages: one text that carries several files, each introduced by a
 * line starting with "#". Reading turns the bytes into text with LF line ends, splits it into
 * directives and file contents, and rejects the whole package at the first bad entry. Unpacking
 * works out each target name, makes the directories and writes the contents with CR LF line ends.
 * Writing runs the reader over each new file entry and accepts it only if the file comes back. All
 * three use the same path check.
 */
#include "app/cards/PackageFile.h"

#include "foundation/qzObject.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"

#include <stdio.h>
#include <string.h>

#include <set>

const char* const vkPACKAGE_ERROR_TEXT = "Error in .mpk file!";

namespace {

const char ctrlZ = 0x1A;

Bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

Bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The words of a directive line, split at runs of blanks.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ')
            at++;
        size_t start = at;
        while (at < line.size() && line[at] != ' ')
            at++;
        // Blanks at either end of the line give no empty word, because only a non-empty run is
        // stored. A tab counts as part of a word.
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

Bool SameIgnoringCase(const std::string& a, const char* b)
{
    return _stricmp(a.c_str(), b) == 0;
}

// The system opens these names as devices in any directory, whatever the extension.
Bool IsDeviceName(const std::string& component)
{
    // Only the part before the first dot counts, without blanks at its end, so "con.txt" and "nul
    // .log" both name devices.
    std::string base = component.substr(0, component.find('.'));
    while (!base.empty() && base[base.size() - 1] == ' ')
        base.erase(base.size() - 1);
    static const char* const devices[] = {"CON", "NUL", "AUX", "PRN", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* device : devices)
        if (SameIgnoringCase(base, device))
            return TRUE;
    // COM1 to COM9 and LPT1 to LPT9; "COM10" has five characters and is an ordinary name.
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
        std::string stem = base.substr(0, 3);
        return SameIgnoringCase(stem, "COM") || SameIgnoringCase(stem, "LPT");
    }
    return FALSE;
}

// The resolved form of a name, for comparing places; empty when it cannot be resolved.
std::string Resolved(const std::string& name)
{
    char buffer[MAX_PATH];
    DWORD n = GetFullPathNameA(name.c_str(), sizeof buffer, buffer, nullptr);
    // The call returns the length without the final null when the buffer suffices, and the size
    // needed when it does not, so a result this large means the name did not fit.
    if (n == 0 || n >= sizeof buffer)
        return std::string();
    std::string out(buffer, n);
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

std::string Joined(const char* target, const std::string& relative)
{
    std::string name(target);
    if (name.empty() || !IsSeparator(name[name.size() - 1]))
        name += '\\';
    return name + relative;
}

}  // namespace

// ---- Reading ----

std::string PackageTextFromBytes(const char* bytes, size_t length)
{
    std::string text;
    text.reserve(length);
    // A CR is dropped only when an LF follows: "a\r\nb" becomes "a\nb", while a lone CR stays.
    // Ctrl-Z ends the text, and whatever comes after it is lost.
    for (size_t i = 0; i < length; i++) {
        char c = bytes[i];
        if (c == ctrlZ)
            break;
        if (c == '\r' && i + 1 < length && bytes[i + 1] == '\n')
            continue;
        text += c;
    }
    return text;
}

std::string PackageBytesFromText(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

Bool ReadPackageBytes(const char* path, std::string& bytes)
{
    bytes.clear();
    FILE* file = path ? fopen(path, "rb") : nullptr;
    if (!file)
        return FALSE;
    Bool ok = fseek(file, 0, SEEK_END) == 0;
    long length = ok ? ftell(file) : -1;
    // An empty file passes with length 0 and gives no bytes; a failed ftell gives -1 and ends in
    // failure.
    ok = length >= 0 && fseek(file, 0, SEEK_SET) == 0;
    if (ok && length > 0) {
        bytes.resize((size_t)length);
        ok = fread(&bytes[0], 1, (size_t)length, file) == (size_t)length;
    }
    // A file that grew meanwhile is not read in part.
    ok = ok && fgetc(file) == EOF;
    fclose(file);
    if (!ok)
        bytes.clear();
    return ok;
}

// Takes one directive line and leaves reader.at just past its line end, where a file's content
// starts. vkPACKAGE_BAD with an empty message means a missing "#" or too few words; only an
// unknown directive is named in the message.
int ReadPackageDirective(vkPackageReader& reader, std::string& text, std::string& word, std::string& message)
{
    text.clear();
    word.clear();
    message.clear();
    if (reader.at >= reader.length)
        return vkPACKAGE_END;
    if (reader.text[reader.at++] != '#')
        return vkPACKAGE_BAD;
    size_t start = reader.at;
    while (reader.at < reader.length && !IsLineEnd(reader.text[reader.at]))
        reader.at++;
    std::string line(reader.text + start, reader.at - start);
    if (reader.at < reader.length) {
        // "\n\r" ends a line as one.
        if (reader.text[reader.at++] == '\n' && reader.at < reader.length && reader.text[reader.at] == '\r')
            reader.at++;
    }

    // The text starts after the 11 letters and one more character: "ASSOCIATION Trip" gives
    // "Trip". The line is not split into words here, so the name may contain blanks.
    if (line.compare(0, 11, "ASSOCIATION") == 0) {
        if (line.size() > 12)
            text = line.substr(12);
        return vkPACKAGE_ASSOCIATION;
    }
    // Tested before the split into words, which would skip the blank and take "# FILE USER a" for
    // a directive.
    if (!line.empty() && line[0] == ' ') {
        text = line.substr(1);
        return vkPACKAGE_COMMENT;
    }
    std::vector<std::string> words = Words(line);
    std::string first = words.empty() ? std::string() : words[0];
    int code = first == "FILE" ? vkPACKAGE_FILE : first == "LOADFILE" ? vkPACKAGE_LOADFILE : vkPACKAGE_BAD;
    if (code == vkPACKAGE_BAD) {
        message = "Unrecognised directive " + first;
        return vkPACKAGE_BAD;
    }
    // The directive, the owner word and the path; further words are ignored.
    if (words.size() < 3)
        return vkPACKAGE_BAD;
    word = words[1];
    text = words[2];
    return code;
}

int vkPackage::Read(const char* bytes, size_t length)
{
    std::string text = PackageTextFromBytes(bytes, length);
    return ReadText(text.data(), text.size());
}

int vkPackage::ReadText(const char* text, size_t length)
{
    files.clear();
    associations.clear();
    errors.clear();
    loadIndex = -1;
    vkPackageReader reader = {text, length, 0};
    std::string value, word, message;
    for (;;) {
        // After a comment or an association the next character must be "#", so an empty line there
        // makes the package bad. An empty line after a file's directive belongs to that file's
        // content.
        int code = ReadPackageDirective(reader, value, word, message);
        if (code == vkPACKAGE_END)
            return 1;
        Bool isFile = code == vkPACKAGE_FILE || code == vkPACKAGE_LOADFILE;
        // A null byte is looked for in the whole path, because IsSafePackagePath stops at the
        // first null and would judge only the part before it.
        if (code == vkPACKAGE_BAD ||
            (isFile && (value.find('\0') != std::string::npos || !IsSafePackagePath(value.c_str())))) {
            if (!message.empty())
                errors.push_back(message);
            errors.push_back(vkPACKAGE_ERROR_TEXT);
            // Files and associations read so far are dropped, so a caller does not get part of a
            // package; the errors stay.
            files.clear();
            associations.clear();
            loadIndex = -1;
            return 0;
        }
        if (code == vkPACKAGE_ASSOCIATION)
            associations.push_back(value);
        if (!isFile)
            continue;
        // The content runs to the end or to a "#" that follows a line end; the character before
        // the first one counts as no line end, so a file may begin with "#".
        size_t start = reader.at;
        while (reader.at < length &&
               !(text[reader.at] == '#' && reader.at > start && IsLineEnd(text[reader.at - 1])))
            reader.at++;
        files.push_back({value, std::string(text + start, reader.at - start)});
        // With several LOADFILE entries the last one wins.
        if (code == vkPACKAGE_LOADFILE)
            loadIndex = (int)files.size() - 1;
    }
}

// ---- Paths ----

std::vector<std::string> PackagePathComponents(const char* path)
{
    std::vector<std::string> components;
    std::string current;
    for (const char* p = path; *p; p++) {
        if (IsSeparator(*p)) {
            // Runs of separators and those at either end give no empty component: "a//b/" gives
            // "a" and "b".
            if (!current.empty())
                components.push_back(current);
            current.clear();
        } else
            current += *p;
    }
    if (!current.empty())
        components.push_back(current);
    return components;
}

Bool IsSafePackagePath(const char* path)
{
    // A leading separator would make the path start at a root instead of the target.
    if (!path || !*path || IsSeparator(path[0]))
        return FALSE;
    // Refusing ":" keeps out drive letters and stream names. The cast keeps bytes above 127 from
    // counting as negative, so accented letters pass.
    for (const char* p = path; *p; p++)
        if ((unsigned char)*p < 32 || strchr(":*?\"<>|", *p))
            return FALSE;
    std::vector<std::string> components = PackagePathComponents(path);
    if (components.empty())
        return FALSE;
    for (const std::string& component : components) {
        char last = component[component.size() - 1];
        // Also "." and "..": the system drops a trailing dot or blank, so "a." would be "a".
        if (last == '.' || last == ' ' || IsDeviceName(component))
            return FALSE;
    }
    return TRUE;
}

Bool PackageTargetName(const char* target, const char* path, std::string& fullName)
{
    fullName.clear();
    if (!target || !*target || !IsSafePackagePath(path))
        return FALSE;
    std::string relative;
    for (const std::string& component : PackagePathComponents(path))
        relative += (relative.empty() ? "" : "\\") + component;
    std::string name = Joined(target, relative);
    std::string place = Resolved(target);
    std::string resolved = Resolved(name);
    if (name.size() >= MAX_PATH || place.empty() || resolved.empty())
        return FALSE;
    // The closing separator makes the prefix test compare whole directory names: for the target
    // "C:\out" the prefix is "C:\out\", which "C:\out2\a" does not begin with. Case is ignored, as
    // it is in Windows file names.
    if (!IsSeparator(place[place.size() - 1]))
        place += '\\';
    if (resolved.size() <= place.size() || _strnicmp(resolved.c_str(), place.c_str(), place.size()) != 0)
        return FALSE;
    fullName = name;
    return TRUE;
}

int CreatePackageDirectories(const char* path, const char* target)
{
    if (!target || !*target || (!qzDirExists(target) && !qzMkdir(target)))
        return 0;
    std::vector<std::string> components = PackagePathComponents(path ? path : "");
    std::string directory(target);
    // The last component is the file itself: for "a\b\c.txt" the loop makes "a" and then "a\b",
    // each parent before its child.
    for (size_t i = 0; i + 1 < components.size(); i++) {
        directory = Joined(directory.c_str(), components[i]);
        if (!qzDirExists(directory.c_str()) && !qzMkdir(directory.c_str()))
            return 0;
    }
    return 1;
}

namespace {

// Writes one file under its checked full name. Directories made or found earlier in the same
// unpacking are not looked for again.
int WritePackagedFile(const vkPackagedFile& file, const char* target, const std::string& name,
                      std::set<std::string>* directories, std::string& message)
{
    std::string directory = name.substr(0, name.find_last_of('\\'));
    if (!directories || !directories->count(directory)) {
        if (!CreatePackageDirectories(file.path.c_str(), target)) {
            message = "Could not create directory for " + file.path;
            return 0;
        }
        if (directories)
            directories->insert(directory);
    }
    std::string bytes = PackageBytesFromText(file.content);
    if (!qzWriteFileReplacing(name.c_str(), bytes.data(), bytes.size())) {
        message = "Could not create file " + name;
        return 0;
    }
    return 1;
}

}  // namespace

int ExtractPackagedFile(const vkPackagedFile& file, const char* target, std::string& message)
{
    std::string name;
    if (!PackageTargetName(target, file.path.c_str(), name)) {
        message = vkPACKAGE_ERROR_TEXT;
        return 0;
    }
    return WritePackagedFile(file, target, name, nullptr, message);
}

int UnpackPackage(const vkPackage& package, const char* target, Bool replaceExisting, std::string& message)
{
    message.clear();
    std::set<std::string> directories;
    // The first failure ends the loop, and files written before it stay in place. Without
    // replaceExisting, a second entry for the same path is skipped, because the first one has just
    // created the file.
    for (const vkPackagedFile& file : package.files) {
        std::string name;
        if (!PackageTargetName(target, file.path.c_str(), name)) {
            message = vkPACKAGE_ERROR_TEXT;
            return 0;
        }
        if (!replaceExisting && qzFileExists(name.c_str()))
            continue;
        if (!WritePackagedFile(file, target, name, &directories, message))
            return 0;
    }
    return 1;
}

// ---- Writing ----

namespace {

// Text alone: no control character but tab, line ends and form feed.
Bool IsPlainText(const std::string& bytes)
{
    for (char c : bytes)
        if ((unsigned char)c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            return FALSE;
    return TRUE;
}

// The bytes with every bare LF made CR LF.
std::string WithCrLf(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (size_t i = 0; i < bytes.size(); i++) {
        // Only an LF without a CR before it changes: "a\nb\r\n" becomes "a\r\nb\r\n".
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out += '\r';
        out += bytes[i];
    }
    return out;
}

// Why a file would not come back from a package as it is.
std::string WhyNotPackaged(const std::string& bytes)
{
    if (!IsPlainText(bytes))
        return "it is not a text file";
    for (size_t i = 0; i < bytes.size(); i++)
        if (bytes[i] == '#' && (i == 0 || bytes[i - 1] == '\n' || bytes[i - 1] == '\r'))
            return "a line begins with \"#\"";
    return "it would not come back unchanged";
}

}  // namespace

void vkPackageWriter::AddComment(const char* comment)
{
    // The blank after "#" is what makes the reader take the line as a comment.
    text += "# ";
    text += comment ? comment : "";
    text += '\n';
}

void vkPackageWriter::AddAssociation(const char* association)
{
    text += "#ASSOCIATION ";
    text += association ? association : "";
    text += '\n';
}

Bool vkPackageWriter::AddFile(const char* path, const std::string& bytes, Bool load, std::string* why)
{
    if (!IsSafePackagePath(path)) {
        if (why)
            *why = std::string("its name ") + (path ? path : "") + " cannot be stored in a package";
        return FALSE;
    }
    std::string entry(load ? "#LOADFILE USER " : "#FILE USER ");
    entry += path;
    entry += '\n';
    entry += PackageTextFromBytes(bytes.data(), bytes.size());
    // This line end puts the "#" of the next entry at the start of a line. It counts as content,
    // so the unpacked file has one CR LF more at its end than the bytes given here.
    entry += '\n';

    // The entry read back alone, as unpacking would read it, must give the file again.
    vkPackage back;
    // A path with a blank fails here, since "a b.txt" reads back as "a". A later content line that
    // starts with "#" ends the content early, which shows up here or in the comparison below.
    Bool comesBack = back.ReadText(entry.data(), entry.size()) && back.files.size() == 1 &&
                     back.associations.empty() && back.files[0].path == path;
    if (comesBack) {
        std::string unpacked = PackageBytesFromText(back.files[0].content);
        std::string expected = bytes + "\r\n";
        // Plain text may gain CRs: "a\nb" comes back as "a\r\nb\r\n", which equals WithCrLf of
        // "a\nb\r\n". Other bytes must match exactly.
        comesBack = unpacked == expected || (IsPlainText(bytes) && unpacked == WithCrLf(expected));
    }
    if (!comesBack) {
        if (why)
            *why = WhyNotPackaged(bytes);
        return FALSE;
    }
    // Only an accepted entry is added, so a refusal leaves the package text as it was.
    text += entry;
    return TRUE;
}

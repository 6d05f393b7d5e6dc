// Opening a package: read and checked whole, shown to the user and asked about before anything
// is written, then unpacked with the association it declares.
#include "app/cards/PackageOpening.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Associations.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/PackageFile.h"
#include "app/cards/PackagingTool.h"
#include "app/cards/Preferences.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "windows/qzCommonDialogs.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

const char* const questionCaption = "Morva Package";
// So many files are named in a question; the rest are counted.
const size_t filesNamed = 15;

// The extension of an association text: its first non-empty piece between commas.
std::string ExtensionOf(const std::string& text)
{
    // Empty pieces are skipped, so ",,txt,Name" moves at from 0 to 1 to 2, finds the next comma at
    // 5 and gives "txt". A text of commas alone, or an empty one, gives an empty string.
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > at)
            return text.substr(at, comma - at);
        at = comma + 1;
    }
    return std::string();
}

// An association of the same extension that the text would replace, unless it says the same.
vkAssociation* DifferentAssociation(const std::string& text)
{
    std::string extension = ExtensionOf(text);
    vkAssociation* existing = extension.empty() ? nullptr : Preferences.FindAssociation(extension.c_str());
    if (!existing)
        return nullptr;
    // The comparison is of the whole text, exactly as ext,Name,command, so a difference in
    // capitals or an extra comma already counts as a different association and leads to the second
    // question.
    std::string same = std::string((const char*)existing->extension) + "," + (const char*)existing->name + "," +
                       (const char*)existing->command;
    return same == text ? nullptr : existing;
}

void AddLines(std::string& text, const std::vector<std::string>& lines)
{
    // Adds to the text rather than replacing it. With 17 lines, the first 15 are named and the
    // last line reads "... and 2 more".
    for (size_t i = 0; i < lines.size() && i < filesNamed; i++)
        text += "\n    " + lines[i];
    if (lines.size() > filesNamed)
        text += "\n    ... and " + std::to_string(lines.size() - filesNamed) + " more";
}

Bool Asked(const std::string& question)
{
    return qzMessageBox(question.c_str(), questionCaption, qzYES_NO | qzICON_QUESTION) == qzYES;
}

// What the package holds and what it would change, for the first question.
std::string UnpackQuestion(const std::string& path, const char* target, const vkPackage& package)
{
    std::string text = "Unpack the package " + path + " into " + target + "?\n\nFiles:";
    std::vector<std::string> lines;
    // The index is compared as an int because loadIndex is -1 when no file is to be loaded, which
    // then matches no row.
    for (size_t i = 0; i < package.files.size(); i++)
        lines.push_back(package.files[i].path + ((int)i == package.loadIndex ? "  (loaded)" : ""));
    if (lines.empty())
        lines.push_back("none");
    AddLines(text, lines);
    for (const std::string& association : package.associations)
        text += "\n\nApplication association: " + association;
    return text;
}

}  // namespace

// Everything that can fail on the package's content, and both questions, come before
// UnpackPackage. The two results are set only after it has succeeded, so each earlier return
// leaves them null.
int ReadPackageFile(const char* name, const char* target, char** fileToLoad, char** associationExtension)
{
    *fileToLoad = nullptr;
    *associationExtension = nullptr;
    const char* found = name ? SearchPath.FindValidPath(name) : nullptr;
    if (!found) {
        ReportError((std::string("Could not find file ") + (name ? name : "")).c_str());
        return 0;
    }
    // An own copy, so that the steps below do not depend on how long the search path's result
    // stays valid.
    std::string path(found);
    std::string bytes;
    if (!target || !ReadPackageBytes(path.c_str(), bytes))
        return 0;
    vkPackage package;
    if (!package.Read(bytes.data(), bytes.size())) {
        for (const std::string& error : package.errors)
            ReportError(error.c_str());
        return 0;
    }
    // Runs parallel to package.files: names[i] is the full name of files[i]. The check for
    // existing files and the file to load both rely on that, so each file must add exactly one
    // name. One unusable name ends the work before the user is asked anything.
    std::vector<std::string> names;
    for (const vkPackagedFile& file : package.files) {
        std::string full;
        if (!PackageTargetName(target, file.path.c_str(), full)) {
            ReportError(vkPACKAGE_ERROR_TEXT);
            return 0;
        }
        names.push_back(full);
    }

    if (!Asked(UnpackQuestion(path, target, package)))
        return 0;
    // Nothing already there is replaced without a second question.
    std::vector<std::string> existing;
    // The full name is tested, but the question shows the shorter stored path.
    for (size_t i = 0; i < package.files.size(); i++)
        if (qzFileExists(names[i].c_str()))
            existing.push_back(package.files[i].path);
    for (const std::string& text : package.associations)
        if (vkAssociation* old = DifferentAssociation(text))
            existing.push_back("the association of \"" + std::string((const char*)old->extension) + "\" with " +
                               (const char*)old->name);
    // Stays TRUE when nothing exists yet. Otherwise the one answer governs both files and
    // associations: No keeps all that are there but still unpacks and adds the new ones.
    Bool replace = TRUE;
    if (!existing.empty()) {
        std::string question = "These exist already:";
        AddLines(question, existing);
        question += "\n\nReplace them? No keeps them and unpacks the rest.";
        replace = Asked(question);
    }

    qzBeginBusyCursor();
    std::string message;
    int unpacked = UnpackPackage(package, target, replace, message);
    // The busy cursor ends before the result is tested, so that it is not left on behind an error
    // box.
    qzEndBusyCursor();
    // A failure here leaves the files already written in place, but adds no association and names
    // no file to load.
    if (!unpacked) {
        ReportError(message.c_str());
        return 0;
    }
    for (const std::string& text : package.associations)
        if (vkAssociation* association = Preferences.AddAssociation(text.c_str(), replace)) {
            // With several associations the last one that AddAssociation answers wins; the string
            // of the one before is freed first. On the first round this deletes null, which does
            // nothing.
            delete[] *associationExtension;
            *associationExtension = qzCopyString(association->extension);
        }
    if (package.loadIndex >= 0)
        *fileToLoad = qzCopyString(names[(size_t)package.loadIndex].c_str());
    return 1;
}

namespace {

// A directory name for comparing: "/" as "\", no trailing separator, capitals A-Z as small.
std::string PlaceKey(const char* directory)
{
    // For example "C:/Temp/" and "c:\TEMP" both become "c:\temp".
    std::string key(directory ? directory : "");
    for (char& c : key) {
        if (c == '/')
            c = '\\';
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    }
    // The size test keeps a lone "\" from shrinking to an empty name, which would equal the key of
    // a missing directory.
    while (key.size() > 1 && key[key.size() - 1] == '\\')
        key.erase(key.size() - 1);
    return key;
}

}  // namespace

int DeletePackageIfTemporary(const char* name)
{
    char temporary[qzPATH_BUFFER_SIZE] = "";
    // "TMP" is looked at only when "TEMP" is missing or empty, and the fixed directory only when
    // both are.
    if ((!qzGetEnv("TEMP", temporary, sizeof temporary) || !*temporary) &&
        (!qzGetEnv("TMP", temporary, sizeof temporary) || !*temporary))
        strcpy(temporary, "C:\\TEMP");
    const char* directory = name ? qzPathOnly(name) : nullptr;
    // Only the directory directly holding the package counts: a package in a subdirectory of the
    // temporary directory is kept, and so is one whose directory cannot be told.
    if (!directory || PlaceKey(directory) != PlaceKey(temporary))
        return 0;
    return qzRemoveFile(name) ? 1 : 0;
}

int OpenPackageFile(const char* name, qzString* fileToLoad, qzString* associationExtension)
{
    char* load = nullptr;
    char* extension = nullptr;
    int read = ReadPackageFile(name, ProgramDirectory, &load, &extension);
    // Must come after ReadPackageFile, which still needs the file on disk. It gets the name as
    // passed in, not the one found through the search path.
    DeletePackageIfTemporary(name);
    *fileToLoad = load ? load : "";
    *associationExtension = extension ? extension : "";
    delete[] load;
    delete[] extension;
    return read;
}

void InstallPackages()
{
    // Both are plain function pointers as far as this code goes: the lambda captures nothing and
    // always asks for the tool to be shown, never hidden.
    ReadPackageHook = OpenPackageFile;
    ShellWindows.showPackagingTool = [](qzWindow* parent) { ShowPackagingTool(parent, TRUE); };
}

/*
 * Keeps a bounded list of file names, most recent first, and mirrors it in numbered menu items.
 * UseMenu has to come before AddFileToHistory, which does nothing without a menu. Load and Save
 * move the list to and from consecutive keys, counted from file1.
 */
#include "controls/qzFileHistory.h"

#include "controls/qzCommand.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "windows/qzMenu.h"

#include <cstring>

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzFileHistory, qzObject, (9))

qzFileHistory::qzFileHistory(int maxFiles) : fileHistoryN(0), fileMenu(nullptr), fileMaxFiles(maxFiles > 0 ? maxFiles : 0)
{
    fileHistory = new char*[fileMaxFiles > 0 ? fileMaxFiles : 1];
    for (int i = 0; i < fileMaxFiles; i++)
        fileHistory[i] = nullptr;
}

qzFileHistory::~qzFileHistory()
{
    FreeFiles();
    delete[] fileHistory;
    fileHistory = nullptr;
}

void qzFileHistory::FreeFiles()
{
    for (int i = 0; i < fileHistoryN; i++) {
        delete[] fileHistory[i];
        fileHistory[i] = nullptr;
    }
    fileHistoryN = 0;
}

void qzFileHistory::AddFileToHistory(const char* file)
{
    if (!fileMenu || !file || fileMaxFiles <= 0)
        return;
    // A file already held keeps its place; it is not moved to the front.
    for (int i = 0; i < fileHistoryN; i++)
        if (fileHistory[i] && strcmp(fileHistory[i], file) == 0)
            return;
    // When full, the oldest name makes room: with a maximum of 3 and c, b, a held, adding d frees
    // a, and the shift leaves d, c, b.
    if (fileHistoryN == fileMaxFiles) {
        delete[] fileHistory[fileMaxFiles - 1];
        fileHistory[fileMaxFiles - 1] = nullptr;
    }
    if (fileHistoryN < fileMaxFiles) {
        if (fileHistoryN == 0)
            fileMenu->AppendSeparator();
        // The placeholder label is replaced below, where the items are relabelled because the
        // shift moved the names.
        fileMenu->Append(qzID_FILE1 + fileHistoryN, "[EMPTY]");
        fileHistoryN++;
    }
    for (int i = fileHistoryN - 1; i > 0; i--)
        fileHistory[i] = fileHistory[i - 1];
    fileHistory[0] = qzCopyString(file);
    for (int i = 0; i < fileHistoryN; i++) {
        qzString label("&%d %s", i + 1, fileHistory[i]);
        fileMenu->SetLabel(qzID_FILE1 + i, label);
    }
}

const char* qzFileHistory::GetHistoryFile(int index)
{
    // The pointer stays owned by the history and dies with its entry.
    return index >= 0 && index < fileHistoryN ? fileHistory[index] : nullptr;
}

void qzFileHistory::Load(const char* file, const char* section)
{
    // The files held before are freed, not merely forgotten.
    FreeFiles();
    while (fileHistoryN < fileMaxFiles) {
        char key[32];
        snprintf(key, sizeof key, "file%d", fileHistoryN + 1);
        char* value = nullptr;
        if (!qzGetResource(section, key, &value, file))
            break;
        // Takes over the string, which FreeFiles later releases with delete[].
        fileHistory[fileHistoryN++] = value;
    }
}

void qzFileHistory::Save(const char* file, const char* section)
{
    for (int i = 0; i < fileHistoryN; i++) {
        char key[32];
        snprintf(key, sizeof key, "file%d", i + 1);
        qzWriteResource(section, key, fileHistory[i], file);
    }
    // Keys left from a longer history would come back at the next Load: remove them.
    for (int i = fileHistoryN + 1;; i++) {
        char key[32];
        snprintf(key, sizeof key, "file%d", i);
        char* value = nullptr;
        // With 2 files held and file3 and file4 in the section, both are removed and the search
        // ends at file5.
        if (!qzGetResource(section, key, &value, file))
            break;
        delete[] value;
        qzWriteResource(section, key, (const char*)nullptr, file);
    }
}

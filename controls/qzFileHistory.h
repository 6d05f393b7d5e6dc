// The most recently used files, shown as numbered items at the end of a File menu and kept in an
// INI section under the keys "file1", "file2", ...
#ifndef MORVA_CONTROLS_QZFILEHISTORY_H
#define MORVA_CONTROLS_QZFILEHISTORY_H

#include "foundation/qzObject.h"

class qzMenu;

class qzFileHistory : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFileHistory)
public:
    explicit qzFileHistory(int maxFiles = 9);
    ~qzFileHistory() override;

    // Puts the file first (nothing when it is there already) and relabels the menu's items.
    // Only while a menu is in use: without one nothing is recorded.
    virtual void AddFileToHistory(const char* file);
    virtual int GetNoHistoryFiles() { return fileHistoryN; }
    // The file at the index, or null.
    virtual const char* GetHistoryFile(int index);
    virtual int GetMaxFiles() { return fileMaxFiles; }
    // Stores the menu; its items are not touched.
    virtual void UseMenu(qzMenu* menu) { fileMenu = menu; }
    // A null file is WIN.INI. Load replaces the files (the menu is not touched) and stops at the
    // first missing key; Save writes the files in use and removes the keys of older, longer histories.
    virtual void Load(const char* file, const char* section);
    virtual void Save(const char* file, const char* section);

    qzMenu* GetMenu() const { return fileMenu; }

    char** fileHistory;  // owned copies, most recent first
    int fileHistoryN;
    qzMenu* fileMenu;    // not owned
    int fileMaxFiles;

private:
    void FreeFiles();
};

#endif

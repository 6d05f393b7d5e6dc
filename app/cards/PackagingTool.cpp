/*
 * Lets the user put together a package: a dialog holds the package name, root directory,
 * association, comment and a list of files, and generates the package from them. The entries list
 * owns the file entries, while the rows of the list box carry pointers to the same objects, so
 * both must change together; selection is the row the "Load" box applies to. The button handlers
 * find their tool through the item's parent and hand the work to its methods. A file list can be
 * saved as Prolog clauses and loaded again. ShowPackagingTool creates the tool, runs it until it
 * is hidden and then deletes it.
 */
#include "app/cards/PackagingTool.h"

#include "app/cards/AppMessages.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/PackageFile.h"
#include "app/cards/Preferences.h"
#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "foundation/qzHelp.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "windows/qzCommonDialogs.h"

#include <string.h>

#include <string>
#include <vector>

// Null while no tool exists. The constructor sets it and the destructor resets it, which is how
// ShowPackagingTool knows that one is already open.
vkPackageTool* PackagingTool = nullptr;

namespace {

// The cast is unchecked: it holds only for controls created directly on the tool, as the
// constructor does. A control placed in a panel between would break each handler.
vkPackageTool* ToolOf(qzWindow& item)
{
    return (vkPackageTool*)item.GetParent();
}

// The stored path of a file: its name without the root's components. FALSE when the file does
// not lie below the root.
Bool RelativeToRoot(const char* file, const char* root, std::string& relative)
{
    // With root "C:\app" and file "C:\app\sub\a.clp" there are 2 and 4 parts; the first 2 match
    // and "sub\a.clp" remains. Comparing whole components keeps "C:\app2\a.clp" from passing as a
    // file below "C:\app".
    std::vector<std::string> rootParts = PackagePathComponents(root);
    std::vector<std::string> fileParts = PackagePathComponents(file);
    relative.clear();
    // Equal counts would leave no name to store. An empty root has no parts, so a full name passes
    // here with its drive, and vkPackageWriter::AddFile then refuses it for the ":".
    if (fileParts.size() <= rootParts.size())
        return FALSE;
    // Capitals are ignored, as in Windows file names; the stored path keeps the spelling of the
    // file's own name.
    for (size_t i = 0; i < rootParts.size(); i++)
        if (_stricmp(rootParts[i].c_str(), fileParts[i].c_str()) != 0)
            return FALSE;
    for (size_t i = rootParts.size(); i < fileParts.size(); i++)
        relative += (relative.empty() ? "" : "\\") + fileParts[i];
    return TRUE;
}

// The directory a file would be written in exists.
Bool CanWriteBeside(const char* file)
{
    // A bare name has no directory part and counts as writable, since it goes into the current
    // directory.
    const char* directory = qzPathOnly(file);
    return !directory || !*directory || qzDirExists(directory);
}

std::string TextOf(qzText* text)
{
    // A std::string must not be built from null, so a missing field or value becomes an empty
    // string here.
    const char* value = text ? text->GetValue() : nullptr;
    return value ? value : "";
}

void SetText(qzText* text, PrologTerm* clause, const char* attribute)
{
    // Stays null when the clause lacks the attribute; the field then keeps what it shows, which is
    // nothing, because LoadFileList clears the tool first.
    char* value = nullptr;
    clause->GetAttributeValue(attribute, value);
    if (value)
        text->SetValue(value);
    delete[] value;
}

// ---- The buttons ----

void OnOk(qzWindow& item, qzCommandEvent&)
{
    // Does the same as OnClose: the fields and the list are dropped without a question, so only a
    // list saved before can be brought back.
    vkPackageTool* tool = ToolOf(item);
    tool->Clear();
    tool->Show(FALSE);
}

void OnLoad(qzWindow& item, qzCommandEvent&)
{
    vkPackageTool* tool = ToolOf(item);
    // No choice comes back as null or an empty name, and nothing happens then. The handlers pass
    // the name on as a copy, so the tool's methods do not depend on the selector's buffer.
    char* chosen = qzFileSelector("Load package file list", nullptr, nullptr, "pfl", "*.pfl", qzOPEN, tool);
    if (chosen && *chosen)
        tool->LoadFileList(std::string(chosen).c_str());
}

void OnSave(qzWindow& item, qzCommandEvent&)
{
    vkPackageTool* tool = ToolOf(item);
    char* chosen =
        qzFileSelector("Save package file list", nullptr, nullptr, "pfl", "*.pfl", qzSAVE | qzOVERWRITE_PROMPT, tool);
    if (chosen && *chosen)
        tool->SaveFileList(std::string(chosen).c_str());
}

void OnGenerate(qzWindow& item, qzCommandEvent&)
{
    ToolOf(item)->WritePackageFile();
}

void OnHelp(qzWindow&, qzCommandEvent&)
{
    if (!HelpClient)
        return;
    qzBeginBusyCursor();
    HelpClient->LoadFile(Preferences.GetHelpFile());
    HelpClient->KeywordSearch("Packaging Morva files");
    qzEndBusyCursor();
}

void OnAdd(qzWindow& item, qzCommandEvent&)
{
    vkPackageTool* tool = ToolOf(item);
    char* chosen = qzFileSelector("Add a file", nullptr, nullptr, nullptr, "*.*", qzOPEN, tool);
    if (chosen && *chosen)
        tool->AddFile(std::string(chosen).c_str());
}

void OnDelete(qzWindow& item, qzCommandEvent&)
{
    ToolOf(item)->DeleteSelected();
}

void OnRowSelected(qzWindow& item, qzCommandEvent&)
{
    vkPackageTool* tool = ToolOf(item);
    // SelectRow finds this row already selected in the list box and so does not set it a second
    // time.
    tool->SelectRow(tool->filesList->GetSelection());
}

void OnLoadFlag(qzWindow& item, qzCommandEvent&)
{
    ToolOf(item)->TakeLoadFlag();
}

}  // namespace

vkPackageTool::vkPackageTool(qzWindow* parent) : qzDialogBox(parent, "Packaging Tool", TRUE, 0, 0, 500, 500)
{
    PackagingTool = this;
    UseDialogFonts(this, TRUE);
    new qzButton(this, OnOk, "OK");
    new qzButton(this, OnLoad, "Load");
    new qzButton(this, OnSave, "Save");
    new qzButton(this, OnGenerate, "Generate MPK");
    new qzButton(this, OnHelp, "Help");
    NewLine();
    packageText = new qzText(this, nullptr, "MPK Filename", "", -1, -1, 400, -1, 0, "filename");
    NewLine();
    rootText = new qzText(this, nullptr, "Current root directory", "", -1, -1, 400, -1, 0, "root");
    NewLine();
    filesList = new qzListBox(this, OnRowSelected, "Files", qzSINGLE, -1, -1, 400, 250, 0, nullptr, 0, "files");
    NewLine();
    associationText = new qzText(this, nullptr, "Association", "", -1, -1, 400, -1, 0, "association");
    NewLine();
    commentText = new qzText(this, nullptr, "Comment", "", -1, -1, 400, -1, 0, "comment");
    // The three controls beside the list are placed by hand from its position, so it must exist
    // first. The list is 400 wide and they start at x + 410, leaving a gap of 10; a new list width
    // needs new offsets here.
    int x = 0, y = 0;
    filesList->GetPosition(&x, &y);
    new qzButton(this, OnAdd, "Add", x + 410, y, 60, 25);
    new qzButton(this, OnDelete, "Delete", x + 410, y + 30, 60, 25);
    loadCheck = new qzCheckBox(this, OnLoadFlag, "Load", x + 410, y + 70, 60, 25);
}

vkPackageTool::~vkPackageTool()
{
    // Each entry is deleted through its node before the node itself goes, as the node holds the
    // pointer needed for it.
    while (qzNode* node = entries.First()) {
        delete (vkPackageFileEntry*)node->Data();
        entries.DeleteNode(node);
    }
    // The test keeps the pointer intact should it meanwhile name another tool.
    if (PackagingTool == this)
        PackagingTool = nullptr;
}

// Hides the tool instead of letting it be destroyed: ShowPackagingTool still holds the pointer and
// deletes it once Show(TRUE) returns.
Bool vkPackageTool::OnClose()
{
    Clear();
    Show(FALSE);
    return FALSE;
}

void vkPackageTool::Clear()
{
    // From here until filesList->Clear() the rows still point to deleted entries, so nothing may
    // read their client data in between.
    while (qzNode* node = entries.First()) {
        delete (vkPackageFileEntry*)node->Data();
        entries.DeleteNode(node);
    }
    selection = -1;
    filesList->Clear();
    packageText->SetValue("");
    rootText->SetValue("");
    associationText->SetValue("");
    commentText->SetValue("");
    loadCheck->SetValue(0);
}

// Rebuilds the rows from entries, in the same order. No row is selected afterwards, so a caller
// that wants one must call SelectRow; until then the "Load" box changes nothing.
void vkPackageTool::FillFiles()
{
    filesList->Clear();
    selection = -1;
    for (qzNode* node = entries.First(); node; node = node->Next()) {
        vkPackageFileEntry* entry = (vkPackageFileEntry*)node->Data();
        filesList->Append(entry->file, (char*)entry);
    }
}

vkPackageFileEntry* vkPackageTool::SelectedEntry()
{
    // The row is checked against the list box as it is now, so a selection of -1 or one beyond the
    // last row gives null rather than a wrong entry.
    if (selection < 0 || selection >= filesList->Number())
        return nullptr;
    return (vkPackageFileEntry*)filesList->GetClientData(selection);
}

void vkPackageTool::SelectRow(int row)
{
    if (row < 0 || row >= filesList->Number())
        return;
    if (filesList->GetSelection() != row)
        filesList->SetSelection(row, TRUE);
    // Must be set before SelectedEntry is called, which reads it; otherwise the "Load" box would
    // show the flag of the row selected before.
    selection = row;
    if (vkPackageFileEntry* entry = SelectedEntry())
        loadCheck->SetValue(entry->loadable ? 1 : 0);
}

void vkPackageTool::TakeLoadFlag()
{
    // Marking one entry does not unmark the others. Each marked file is offered to the writer as
    // one to load, and a reader of the package takes the last of them.
    if (vkPackageFileEntry* entry = SelectedEntry())
        entry->loadable = loadCheck->GetValue() ? 1 : 0;
}

void vkPackageTool::AddFile(const char* name)
{
    vkPackageFileEntry* entry = new vkPackageFileEntry(name, 0);
    entries.Append(entry);
    filesList->Append(entry->file, (char*)entry);
    // The new row is the last one, so with 3 rows now in the list it is row 2. Selecting it lets
    // the "Load" box apply to it at once.
    SelectRow(filesList->Number() - 1);
}

void vkPackageTool::DeleteSelected()
{
    vkPackageFileEntry* entry = SelectedEntry();
    if (!entry)
        return;
    // The order matters: the entry is found in the list by its pointer, then deleted, and
    // FillFiles then removes the row that still points to it.
    entries.DeleteObject(entry);
    delete entry;
    FillFiles();
}

int vkPackageTool::LoadFileList(const char* path)
{
    PrologDatabase database;
    if (!path || !database.Read(path)) {
        ReportError("Could not read package file list.", this);
        return 0;
    }
    database.BeginFind();
    PrologTerm* definition = database.FindClauseByFunctor("pack_definition");
    if (!definition) {
        ReportError("Not a package file list.", this);
        return 0;
    }
    // Comes only after the file was read and its definition found, so a wrong file leaves the
    // tool's present content alone.
    Clear();
    SetText(packageText, definition, "filename");
    SetText(rootText, definition, "root");
    SetText(associationText, definition, "association");
    SetText(commentText, definition, "comment");
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = (PrologTerm*)node->Data();
        if (!clause->IsFunctor("pack_file"))
            continue;
        // These starting values stand when an attribute is missing: no name, and not a file to
        // load. Clauses are taken in file order, which becomes the order in the list and in the
        // package.
        char* file = nullptr;
        int loadable = 0;
        clause->GetAttributeValue("file", file);
        clause->GetAttributeValue("loadable", loadable);
        entries.Append(new vkPackageFileEntry(file, loadable ? 1 : 0));
        delete[] file;
    }
    FillFiles();
    if (entries.Number() > 0)
        SelectRow(0);
    return 1;
}

int vkPackageTool::SaveFileList(const char* path)
{
    // The functors and attribute names written here are the ones LoadFileList looks for, so both
    // must be changed together.
    PrologDatabase database;
    PrologTerm* definition = new PrologTerm("pack_definition");
    definition->AddAttributeValueString("comment", TextOf(commentText).c_str());
    definition->AddAttributeValueString("association", TextOf(associationText).c_str());
    definition->AddAttributeValueString("filename", TextOf(packageText).c_str());
    definition->AddAttributeValueString("root", TextOf(rootText).c_str());
    database.Append(definition);
    for (qzNode* node = entries.First(); node; node = node->Next()) {
        vkPackageFileEntry* entry = (vkPackageFileEntry*)node->Data();
        PrologTerm* clause = new PrologTerm("pack_file");
        clause->AddAttributeValueString("file", entry->file);
        clause->AddAttributeValue("loadable", entry->loadable);
        database.Append(clause);
    }
    if (!path || !database.WriteToFile(path)) {
        ReportError((std::string("Could not write the file ") + (path ? path : "")).c_str(), this);
        return 0;
    }
    qzMessageBox("Morva package file saved.", "Information", qzOK | qzICON_INFORMATION, this);
    return 1;
}

void vkPackageTool::WritePackageFile()
{
    std::string packageName = TextOf(packageText);
    if (packageName.empty()) {
        ReportWarning("Please enter a .MPK file to save to!", this);
        return;
    }
    // Tested first, so that a mistyped directory is reported before any file is read or the user
    // is asked about files left out.
    if (!CanWriteBeside(packageName.c_str())) {
        ReportError("Could not open .MPK file.", this);
        return;
    }
    vkPackageWriter writer;
    std::string comment = TextOf(commentText);
    std::string association = TextOf(associationText);
    if (!comment.empty())
        writer.AddComment(comment.c_str());
    if (!association.empty())
        writer.AddAssociation(association.c_str());
    std::string root = TextOf(rootText);
    // Every file left out is listed in one box before anything is written.
    std::string leftOut;
    for (qzNode* node = entries.First(); node; node = node->Next()) {
        vkPackageFileEntry* entry = (vkPackageFileEntry*)node->Data();
        const char* file = entry->file;
        // An entry without a name is passed over and not listed among the files left out.
        if (!*file)
            continue;
        std::string relative;
        std::string bytes;
        std::string why;
        // The steps run in this order and stop at the first that fails, so a file gets just one
        // reason. AddFile adds nothing when it refuses, so the writer still holds a whole package
        // for the files before it.
        if (!RelativeToRoot(file, root.c_str(), relative))
            leftOut += std::string("Could not package file ") + file + ": it does not lie below the root directory\n";
        else if (!ReadPackageBytes(file, bytes))
            leftOut += std::string("Could not open file ") + file + "\n";
        else if (!writer.AddFile(relative.c_str(), bytes, entry->loadable, &why))
            leftOut += std::string("Could not package file ") + file + ": " + why + "\n";
    }
    // Cancel ends here with an existing package file untouched; OK goes on with the files the
    // writer accepted.
    if (!leftOut.empty()) {
        std::string message = "These files are left out of the package:\n\n" + leftOut +
                              "\nA package holds only text files below the root directory, whose lines come "
                              "back unchanged. Generate the package without them?";
        if (qzMessageBox(message.c_str(), "Morva Warning", qzOK | qzCANCEL | qzICON_EXCLAMATION, this) != qzOK)
            return;
    }
    std::string packageBytes = writer.Bytes();
    if (!qzWriteFileReplacing(packageName.c_str(), packageBytes.data(), packageBytes.size()))
        ReportError("Could not open .MPK file.", this);
}

void ShowPackagingTool(qzWindow* parent, Bool show)
{
    // Only hides the tool. Deleting it is left to the call that created it, which is still waiting
    // in Show(TRUE) below.
    if (!show) {
        if (PackagingTool)
            PackagingTool->Show(FALSE);
        return;
    }
    // The open tool is already shown and running its own loop.
    if (PackagingTool)
        return;
    vkPackageTool* tool = new vkPackageTool(parent);
    tool->FillFiles();
    tool->Fit();
    tool->Centre(qzBOTH);
    // Returns only when OnOk or OnClose has hidden the tool, so the delete that follows does not
    // take it from under its own handlers. The destructor then resets PackagingTool, and the tool
    // can be opened again.
    tool->Show(TRUE);
    delete tool;
}

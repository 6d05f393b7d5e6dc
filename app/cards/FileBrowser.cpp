/*
 * Lists the files of one directory that hold diagrams, indexes, definitions or symbol libraries,
 * describes each and loads the chosen one. ScanDirectory finds paths by pattern, DescribeFile
 * reads each file's clauses and makes a vkFileRecord or drops the file, and the sorted records go
 * into FileRecords. The dialog's rows point at those records, so every scan made while it is open
 * has to be followed by RefillFiles, as Rescan does. LoadRecord hands the chosen file to the
 * loader of its kind, often through a hook that may be null. BrowserDirectory and FileRecords
 * outlive the dialog, so the next browser starts in the same directory.
 */
#include "app/cards/FileBrowser.h"

#include "app/cards/Card.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/CardTree.h"
#include "app/cards/IndexFile.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/TypeRegistry.h"
#include "app/cards/UpperLayerHooks.h"
#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzListBox.h"
#include "controls/qzMultiText.h"
#include "controls/qzText.h"
#include "foundation/qzHelp.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzCommonDialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The records of the last scan, owned by this list and replaced as a whole by the next
// ScanDirectory.
qzList FileRecords;
char* BrowserDirectory = nullptr;
// The browser being shown, or null. It is cleared when the browser closes, which comes before the
// object is deleted.
vkFileBrowserDialog* FileBrowserDialog = nullptr;
int (*LoadHypertextTypeHook)(const char* path) = nullptr;

namespace {

// The quick reading looks at no more than this much of a file.
const size_t quickLength = 1000;
// A list of entries in a description stops once the text is this long.
const size_t entryLimit = 1400;

char* CopyOrNull(const char* text)
{
    return text ? qzCopyString(text) : nullptr;
}

// ---- Reading the clauses a description needs ----

// The first clause of the functor, or null.
PrologTerm* FirstClause(PrologDatabase& database, const char* functor)
{
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = (PrologTerm*)node->Data();
        if (clause->IsFunctor(functor))
            return clause;
    }
    return nullptr;
}

Bool HasClause(PrologDatabase& database, const char* functor)
{
    return FirstClause(database, functor) != nullptr;
}

// A word or string attribute; FALSE when the clause has none.
Bool Text(PrologTerm* clause, const char* attribute, std::string& out)
{
    char* value = nullptr;
    // A null clause counts as one without the attribute, so the result of FirstClause can be
    // passed straight in. On FALSE the output keeps its old value.
    if (clause)
        clause->GetAttributeValue(attribute, value);
    if (!value)
        return FALSE;
    out = value;
    delete[] value;
    return TRUE;
}

// "\n  " and the attribute of each clause of the functor that has it (and passes the test), while
// the text is shorter than the limit: the entry that crosses it is still appended.
template <class Test>
void AppendEntries(std::string& text, PrologDatabase& database, const char* functor, const char* attribute, Test test)
{
    std::string value;
    // The limit applies to the whole text so far, not to this list. Once earlier lists have used
    // it up, a later list adds nothing here, though AppendList has already written its heading.
    for (qzNode* node = database.First(); node && text.size() < entryLimit; node = node->Next()) {
        PrologTerm* clause = (PrologTerm*)node->Data();
        if (clause->IsFunctor(functor) && test(clause) && Text(clause, attribute, value))
            text += "\n  " + value;
    }
}

void AppendEntries(std::string& text, PrologDatabase& database, const char* functor, const char* attribute)
{
    AppendEntries(text, database, functor, attribute, [](PrologTerm*) { return TRUE; });
}

// The heading when the file has clauses of the functor, then their entries.
void AppendList(std::string& text, PrologDatabase& database, const char* heading, const char* functor,
                const char* attribute)
{
    if (!HasClause(database, functor))
        return;
    text += heading;
    AppendEntries(text, database, functor, attribute);
}

std::string Formatted(const char* format, const std::string& one, const std::string* two = nullptr)
{
    // The first snprintf only measures. The second may write one character more than the string's
    // length, because the terminator falls on the string's own final null. The format must take
    // exactly as many strings as are given.
    int length = two ? snprintf(nullptr, 0, format, one.c_str(), two->c_str()) : snprintf(nullptr, 0, format, one.c_str());
    std::string out((size_t)(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (two)
            snprintf(&out[0], out.size() + 1, format, one.c_str(), two->c_str());
        else
            snprintf(&out[0], out.size() + 1, format, one.c_str());
    }
    return out;
}

// "name" or "name (category)" by the type definition's formats; FALSE without a "type".
Bool DescribeTypeDefinition(PrologTerm* clause, const char* withCategory, const char* withoutCategory,
                            std::string& text)
{
    std::string type, category;
    if (!Text(clause, "type", type))
        return FALSE;
    // The stored category "No category" is treated like a missing one. A type "Flow" in category
    // "Business" becomes "Diagram definition "Flow" (Business)"; without a category the brackets
    // are left out.
    if (Text(clause, "category", category) && !category.empty() && category != "No category")
        text = Formatted(withCategory, type, &category);
    else
        text = Formatted(withoutCategory, type);
    return TRUE;
}

// ---- The describers ----

vkFileRecord* DescribeDiagramFile(PrologDatabase& database, const char* path, const char* typeFilter)
{
    std::string type;
    if (!Text(FirstClause(database, "diagram"), "type", type))
        return nullptr;
    // A filter rejects the file outright, so a browser opened for one diagram type lists only
    // diagrams of that type.
    if (typeFilter && type != typeFilter)
        return nullptr;
    std::string text = Formatted("Diagram of type \"%s\"", type);
    std::string title;
    // Card titles are listed whatever the detail setting, but a quick reading has loaded only the
    // clauses near the start of the file, so the later cards are then absent.
    for (qzNode* node = database.First(); node && text.size() < entryLimit; node = node->Next()) {
        PrologTerm* clause = (PrologTerm*)node->Data();
        if (clause->IsFunctor("card") && Text(clause, "title", title))
            text += "\n\n" + title;
    }
    // The type is kept in the record because LoadRecord needs it to create a card of that type.
    return new vkFileRecord(vkBROWSE_DIAGRAM, path, text, type.c_str());
}

vkFileRecord* DescribeIndexFile(PrologDatabase& database, const char* path)
{
    long cards = 0;
    // The header is not tested here: DescribeFile calls this only after finding a header clause.
    FirstClause(database, "header")->GetAttributeValue("no_cards", cards);
    char text[64];
    if (cards == 1)
        snprintf(text, sizeof text, "Morva index with 1 card");
    else
        snprintf(text, sizeof text, "Morva index with %ld cards", cards);
    return new vkFileRecord(vkBROWSE_INDEX, path, text, nullptr);
}

vkFileRecord* DescribeDiagramDefinition(PrologDatabase& database, const char* path, int detail)
{
    std::string text;
    if (!DescribeTypeDefinition(FirstClause(database, "diagram_definition"), "Diagram definition \"%s\" (%s)",
                                "Diagram definition \"%s\"", text))
        return nullptr;
    if (detail) {
        AppendList(text, database, "\n\nNode definitions:\n", "node_definition", "type");
        AppendList(text, database, "\n\nArc definitions:\n", "arc_definition", "type");
    }
    return new vkFileRecord(vkBROWSE_DIAGRAM_DEFINITION, path, text, nullptr);
}

vkFileRecord* DescribeHypertextDefinition(PrologDatabase& database, const char* path, int detail)
{
    std::string text;
    if (!DescribeTypeDefinition(FirstClause(database, "hypertext_definition"), "Hypertext definition \"%s\" (%s)",
                                "Hypertext definition \"%s\"", text))
        return nullptr;
    if (detail) {
        text += "\n\nBlock types:\n";
        AppendEntries(text, database, "hypertext_block_type", "name");
    }
    return new vkFileRecord(vkBROWSE_HYPERTEXT_DEFINITION, path, text, nullptr);
}

vkFileRecord* DescribeSymbolLibrary(PrologDatabase& database, const char* path, int detail)
{
    std::string name;
    if (!Text(FirstClause(database, "symbol_library"), "name", name))
        return nullptr;
    std::string text = Formatted("Symbol library \"%s\"", name);
    if (detail) {
        // Only the symbols themselves: a node symbol's parts name their parent.
        if (HasClause(database, "node_image")) {
            text += "\n\nNode symbols:\n";
            // The test is made per clause, while the heading above depends only on there being a
            // node_image clause of either sort.
            AppendEntries(text, database, "node_image", "symbol_name", [](PrologTerm* clause) {
                long parent = -1;
                clause->GetAttributeValue("parent", parent);
                return parent == -1;
            });
        }
        AppendList(text, database, "\n\nArc symbols:\n", "arc_image", "symbol_name");
    }
    return new vkFileRecord(vkBROWSE_SYMBOL_LIBRARY, path, text, nullptr);
}

// The file lists are shown whether or not detail is asked for.
vkFileRecord* DescribeDefinitionList(PrologDatabase& database, const char* path)
{
    std::string text = "Definition list";
    AppendList(text, database, "\n\nDiagram definitions:\n", "diagram_definition", "file");
    AppendList(text, database, "\n\nHypertext definitions:\n", "hypertext_definition", "file");
    AppendList(text, database, "\n\nSymbol libraries:\n", "symbol_library", "file");
    return new vkFileRecord(vkBROWSE_DEFINITION_LIST, path, text, nullptr);
}

// Only the first clause of the functor is looked at. In a definition list the same functors carry
// a "file" for each entry, so the "type" marks a file that holds the definition itself.
Bool HasTypedClause(PrologDatabase& database, const char* functor)
{
    std::string type;
    return Text(FirstClause(database, functor), "type", type);
}

// Whether a pattern's files are wanted: by the caller's kinds when restricted, else by the user's.
Bool Wanted(int bits, int kindFlags, int restricted)
{
    // In an unrestricted browser the caller's kinds are not looked at here; DescribeFile still
    // tests them, so a file found by its pattern may be dropped later.
    return restricted ? (kindFlags & bits) != 0 : (Preferences.browseFlags & bits) != 0;
}

// The full paths of the files matching the pattern in the directory, in the order found.
void FindFiles(const char* directory, const char* pattern, std::vector<std::string>& paths)
{
    std::string search = directory;
    // The backslash is added only when missing: "C:\" gives "C:\*.dia" and "C:\docs" gives
    // "C:\docs\*.dia". An empty directory therefore searches from the root.
    if (search.empty() || search.back() != '\\')
        search += "\\";
    search += pattern;
    // The next-file call takes no argument, so the search is kept inside the library and two
    // searches must not be interleaved. Each path is copied into the vector before the search
    // moves on.
    for (char* found = qzFindFirstFile(search.c_str(), qzFILE); found; found = qzFindNextFile())
        paths.push_back(found);
}

// Leaves the dialog's rows pointing at deleted records until RefillFiles runs.
void DeleteFileRecords()
{
    while (qzNode* node = FileRecords.First()) {
        delete (vkFileRecord*)node->Data();
        FileRecords.DeleteNode(node);
    }
}

void SetBrowserDirectory(const char* path)
{
    if (BrowserDirectory == path)
        return;
    // Copied before the old text is freed, since the path may point into it. A null path is stored
    // as the empty text.
    char* copy = qzCopyString(path ? path : "");
    delete[] BrowserDirectory;
    BrowserDirectory = copy;
}

Bool Exists(const char* path)
{
    return path && qzFileExists(path);
}

// ---- The dialog's items ----

vkFileBrowserDialog* BrowserOf(qzWindow& item)
{
    // Holds only for items created directly on the dialog, as its constructor does.
    return (vkFileBrowserDialog*)item.GetParent();
}

void OnCloseButton(qzWindow& item, qzCommandEvent&)
{
    BrowserOf(item)->CloseBrowser();
}

void OnLoad(qzWindow& item, qzCommandEvent&)
{
    vkFileBrowserDialog* browser = BrowserOf(item);
    if (vkFileRecord* record = browser->SelectedRecord())
        browser->LoadRecord(record);
}

void OnHelp(qzWindow&, qzCommandEvent&)
{
    if (!HelpClient)
        return;
    HelpClient->LoadFile("morva");
    HelpClient->KeywordSearch("File browsing");
}

void OnShowDetail(qzWindow& item, qzCommandEvent&)
{
    vkFileBrowserDialog* browser = BrowserOf(item);
    browser->detail = browser->detailBox->GetValue() ? 1 : 0;
    // The choice goes into the preferences as well as into this dialog. The rescan is needed
    // because descriptions are composed while scanning, not when a row is selected.
    Preferences.browseExtraFlag = browser->detail ? vkBROWSE_SHOW_DETAIL : 0;
    browser->Rescan();
}

void OnKindBox(qzWindow& item, qzCommandEvent&)
{
    vkFileBrowserDialog* browser = BrowserOf(item);
    // The box is recognised by its address, and only its own bit in the preferences changes. These
    // boxes exist only in an unrestricted browser, the one case in which the preference bits
    // decide what is listed.
    for (int i = 0; i < 4; i++) {
        if (browser->kindBoxes[i] != &item)
            continue;
        if (browser->kindBoxes[i]->GetValue())
            Preferences.browseFlags |= browser->kindBits[i];
        else
            Preferences.browseFlags &= ~browser->kindBits[i];
    }
    browser->Rescan();
}

void OnFileSelected(qzWindow& item, qzCommandEvent&)
{
    vkFileBrowserDialog* browser = BrowserOf(item);
    vkFileRecord* record = browser->SelectedRecord();
    browser->descriptionText->SetValue(record && record->description ? record->description : "");
}

}  // namespace

// ---- Records and descriptions ----

vkFileRecord::vkFileRecord(int recordKind, const char* filePath, const std::string& text, const char* diagramType)
    : kind(recordKind), path(qzCopyString(filePath ? filePath : "")), description(qzCopyString(text.c_str())),
      type(CopyOrNull(diagramType))
{
}

vkFileRecord::~vkFileRecord()
{
    delete[] path;
    delete[] description;
    delete[] type;
}

// Fills the database with the whole file when detail is wanted, else with the clauses that end
// within the first quickLength characters. The quick way falls back to the whole file when the
// file is short, when no clause end is found or when the part does not parse.
Bool ReadFileForDescription(const char* path, int detail, PrologDatabase& database)
{
    if (!path)
        return FALSE;
    if (detail)
        return database.Read(path);
    FILE* file = fopen(path, "rb");
    if (!file)
        return FALSE;
    // One character more than is looked at tells whether the file ends within it.
    char start[quickLength + 1];
    size_t length = fread(start, 1, sizeof start, file);
    fclose(file);
    if (length > quickLength) {
        // Walks back from the limit to the last clause end, a ")." before a line break, so that no
        // clause is cut in two. With ")" at 900, "." at 901 and the line break at 902, end is 903
        // and 902 characters are read, up to and including the full stop.
        for (size_t end = quickLength; end >= 3; end--) {
            const char* at = start + end - 3;
            if (at[0] == ')' && at[1] == '.' && (at[2] == '\n' || at[2] == '\r')) {
                if (database.ReadFromBuffer(start, end - 1))
                    return TRUE;
                // A failed partial reading may have left clauses behind; they would appear twice
                // once the whole file is read.
                database.ClearDatabase();
                break;
            }
        }
    }
    return database.Read(path);
}

// Decides the kind by the clauses found, not by the file's extension, and answers null for a file
// that is unreadable, of no known kind or not wanted. The kinds are tried in a fixed order and the
// first that fits wins.
vkFileRecord* DescribeFile(const char* path, int kindFlags, const char* typeFilter, int restricted, int detail)
{
    PrologDatabase database(PrologHashInteger, "id", 500);
    if (!ReadFileForDescription(path, detail, database))
        return nullptr;
    // The caller's kinds must include the bit in either case; an unrestricted browser also asks
    // for the user's preference.
    auto allowed = [&](int bit) { return (kindFlags & bit) && (restricted || (Preferences.browseFlags & bit)); };
    if (allowed(vkBROWSE_DIAGRAM) && HasClause(database, "diagram"))
        return DescribeDiagramFile(database, path, typeFilter);
    PrologTerm* header = FirstClause(database, "header");
    // A header alone does not make an index: it must also name a top card.
    if (allowed(vkBROWSE_INDEX) && header && header->AttributeValue("top_card"))
        return DescribeIndexFile(database, path);
    int definitionKinds = vkBROWSE_DIAGRAM_DEFINITION | vkBROWSE_HYPERTEXT_DEFINITION | vkBROWSE_DEFINITION_LIST;
    // One preference, the diagram definition bit, stands for all three kinds of definition, as the
    // single ".def" box sets only that bit.
    if ((kindFlags & definitionKinds) && (restricted || (Preferences.browseFlags & vkBROWSE_DIAGRAM_DEFINITION))) {
        // Tested before the single definitions because a list contains diagram_definition and
        // hypertext_definition clauses too.
        if (HasClause(database, "definitions"))
            return DescribeDefinitionList(database, path);
        if (HasTypedClause(database, "diagram_definition"))
            return DescribeDiagramDefinition(database, path, detail);
        if (HasTypedClause(database, "hypertext_definition"))
            return DescribeHypertextDefinition(database, path, detail);
    }
    if (allowed(vkBROWSE_SYMBOL_LIBRARY) && HasClause(database, "symbol_library"))
        return DescribeSymbolLibrary(database, path, detail);
    return nullptr;
}

// Replaces FileRecords with the described files of the directory, which also becomes
// BrowserDirectory. A null directory means the current one again.
void ScanDirectory(const char* directory, int kindFlags, const char* typeFilter, int restricted, int detail)
{
    qzBeginBusyCursor(StockWaitCursor);
    if (directory && (!BrowserDirectory || strcmp(directory, BrowserDirectory) != 0))
        SetBrowserDirectory(directory);
    DeleteFileRecords();
    const char* where = BrowserDirectory ? BrowserDirectory : "";
    int userDefinitions = vkBROWSE_HYPERTEXT_DEFINITION | vkBROWSE_DEFINITION_LIST;
    std::vector<std::string> paths;
    if (Wanted(vkBROWSE_DIAGRAM, kindFlags, restricted))
        FindFiles(where, "*.dia", paths);
    // Wider than the test in DescribeFile: ".def" files may be searched for and read here and
    // still be refused there.
    if (Wanted(vkBROWSE_DIAGRAM_DEFINITION, kindFlags, restricted) || (kindFlags & userDefinitions) ||
        (Preferences.browseFlags & userDefinitions))
        FindFiles(where, "*.def", paths);
    if (Wanted(vkBROWSE_INDEX, kindFlags, restricted))
        FindFiles(where, "*.ind", paths);
    if (Wanted(vkBROWSE_SYMBOL_LIBRARY, kindFlags, restricted))
        FindFiles(where, "*.slb", paths);
    std::vector<vkFileRecord*> records;
    for (const std::string& path : paths)
        if (vkFileRecord* record = DescribeFile(path.c_str(), kindFlags, typeFilter, restricted, detail))
            records.push_back(record);
    // Orders the records by path across all patterns, so kinds are mixed. The comparison is by
    // character code, which puts "Zoo.dia" before "apple.dia".
    std::stable_sort(records.begin(), records.end(),
                     [](const vkFileRecord* a, const vkFileRecord* b) { return strcmp(a->path, b->path) < 0; });
    for (vkFileRecord* record : records)
        FileRecords.Append(record);
    qzEndBusyCursor();
}

// The part before the last backslash, except that a root keeps its own: "C:\docs\maps" gives
// "C:\docs", "C:\docs" gives "C:\", and "C:\" stays as it is. "\docs" gives "\", and a path
// without a backslash comes back unchanged.
std::string ParentDirectory(const char* path)
{
    std::string text = path ? path : "";
    size_t last = text.rfind('\\');
    if (last == std::string::npos)
        return text;
    if (last == 0)
        return "\\";
    if (text[last - 1] == ':')
        return text.substr(0, last + 1);
    return text.substr(0, last);
}

Bool IsDriveRoot(const char* path)
{
    // The tests run from left to right and stop at the first failure, so a shorter text is not
    // read past its terminator. The cast keeps isalpha defined for characters above 127.
    return path && isalpha((unsigned char)path[0]) && path[1] == ':' && path[2] == '\\' && path[3] == 0;
}

// ---- The dialog ----

vkFileBrowserDialog::vkFileBrowserDialog(qzWindow* parent, int kinds, const char* filter, vkCard* servedCard,
                                         int restrictedFlag, int detailBoxFlag, int detailFlag)
    : qzDialogBox(parent, "File Browser", TRUE, -1, -1, 1000, 1000, qzDEFAULT_DIALOG_STYLE, "dialog"),
      card(servedCard), typeFilter(CopyOrNull(filter)), kindFlags(kinds), restricted(restrictedFlag),
      detail(detailFlag ? 1 : 0), detailBoxWanted(detailBoxFlag)
{
    qzBeginBusyCursor(StockWaitCursor);
    FileBrowserDialog = this;
    SetLabelPosition(qzVERTICAL);
    if (DialogBoldFont)
        SetLabelFont(DialogBoldFont);
    if (DialogFont)
        SetButtonFont(DialogFont);

    new qzButton(this, OnCloseButton, "Close");
    new qzButton(this, OnLoad, "Load");
    new qzButton(this, OnHelp, "Help");
    if (detailBoxWanted) {
        detailBox = new qzCheckBox(this, OnShowDetail, "Show detail");
        detailBox->SetValue(detail);
        detail = Preferences.browseExtraFlag ? 1 : 0;
    }
    NewLine();
    filesList = new qzListBox(this, OnFileSelected, "Files", qzSINGLE, -1, -1, 150, 160, 0, nullptr, 0, "files");
    descriptionText = new qzMultiText(this, nullptr, "Description", "", -1, -1, 200, 160, 0, "multitext");
    directoriesList =
        new qzListBox(this, nullptr, "Directories", qzSINGLE, -1, -1, 150, 160, 0, nullptr, 0, "directories");
    // The place and width of the last list in the row are read back so that the directory field
    // below can reach to that list's right edge.
    int x = 0, y = 0, width = 0, height = 0;
    directoriesList->GetPosition(&x, &y);
    directoriesList->GetSize(&width, &height);
    NewLine();
    directoryText = new qzText(this, nullptr, "Current directory", BrowserDirectory ? BrowserDirectory : "", -1, -1,
                               x + width, -1, 0, "directory");
    if (!restricted) {
        NewLine();
        const struct {
            const char* label;
            int bit;
        } kinds[] = {{".dia", vkBROWSE_DIAGRAM},
                     {".ind", vkBROWSE_INDEX},
                     {".def", vkBROWSE_DIAGRAM_DEFINITION},
                     {".slb", vkBROWSE_SYMBOL_LIBRARY}};
        // Only the kinds the caller allows get a box. The bit is stored at the same index as its
        // box, which is how OnKindBox finds it.
        for (int i = 0; i < 4; i++) {
            if (!(kindFlags & kinds[i].bit))
                continue;
            kindBoxes[i] = new qzCheckBox(this, OnKindBox, kinds[i].label);
            kindBoxes[i]->SetValue((Preferences.browseFlags & kinds[i].bit) ? 1 : 0);
            kindBits[i] = kinds[i].bit;
        }
    }
    // Shows the records already in FileRecords; the constructor does not scan, so ScanDirectory
    // has to run before the dialog is made.
    RefillFiles();
    FillDirectoryList();
    Fit();
    Centre(qzBOTH);
    qzEndBusyCursor();
}

vkFileBrowserDialog::~vkFileBrowserDialog()
{
    if (FileBrowserDialog == this)
        FileBrowserDialog = nullptr;
    delete[] typeFilter;
}

Bool vkFileBrowserDialog::OnClose()
{
    // Closing only hides the dialog: ShowFileBrowser owns the object and deletes it after Show
    // returns.
    CloseBrowser();
    return FALSE;
}

void vkFileBrowserDialog::OnDefaultAction(qzWindow* item)
{
    if (item == filesList) {
        if (vkFileRecord* record = SelectedRecord())
            LoadRecord(record);
    } else if (item == directoriesList) {
        ChangeDirectory();
    }
}

void vkFileBrowserDialog::CloseBrowser()
{
    Show(FALSE);
    if (FileBrowserDialog == this)
        FileBrowserDialog = nullptr;
}

vkFileRecord* vkFileBrowserDialog::SelectedRecord()
{
    int row = filesList->GetSelection();
    // The record stays valid only until the next scan. A negative row means that nothing is
    // selected.
    return row >= 0 ? (vkFileRecord*)filesList->GetClientData(row) : nullptr;
}

void vkFileBrowserDialog::RefillFiles()
{
    filesList->Clear();
    // The old description goes with the old rows, since nothing is selected after a refill.
    descriptionText->SetValue("");
    for (qzNode* node = FileRecords.First(); node; node = node->Next()) {
        vkFileRecord* record = (vkFileRecord*)node->Data();
        // The row shows the bare file name and carries the record's address as its client data,
        // which SelectedRecord casts back.
        filesList->Append(qzFileNameFromPath(record->path), (char*)record);
    }
}

void vkFileBrowserDialog::FillDirectoryList()
{
    directoriesList->Clear();
    directoriesList->Append(".");
    directoriesList->Append("..");
    std::string pattern = BrowserDirectory ? BrowserDirectory : "";
    if (pattern.empty() || pattern.back() != '\\')
        pattern += "\\";
    pattern += "*";
    std::vector<std::string> names;
    for (char* found = qzFindFirstFile(pattern.c_str(), qzDIR); found; found = qzFindNextFile()) {
        std::string name = qzFileNameFromPath(found);
        // The two dot entries are already at the top of the list, so those found by the search are
        // left out, and only names that really are directories are kept.
        if (name != "." && name != ".." && qzDirExists(found))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcmp(a.c_str(), b.c_str()) < 0; });
    for (const std::string& name : names)
        directoriesList->Append(name.c_str());
}

void vkFileBrowserDialog::Rescan()
{
    ScanDirectory(BrowserDirectory, kindFlags, typeFilter, restricted, detail);
    RefillFiles();
}

// Follows the selected row: "." goes to the path typed in the directory field, ".." to the parent,
// and a name to that subdirectory. A target that does not exist leaves the browser where it was.
void vkFileBrowserDialog::ChangeDirectory()
{
    int row = directoriesList->GetSelection();
    if (row < 0)
        return;
    std::string entry = directoriesList->GetString(row);
    std::string current = BrowserDirectory ? BrowserDirectory : "";
    std::string path;
    if (entry == ".") {
        path = directoryText->GetValue();
        // If the typed path is no directory, control falls through to the common test below, which
        // refuses it too unless it is a drive root.
        if (qzDirExists(path.c_str())) {
            SetBrowserDirectory(path.c_str());
            FillDirectoryList();
            Rescan();
            return;
        }
    } else if (entry == "..") {
        path = ParentDirectory(current.c_str());
    } else {
        path = current;
        if (path.empty() || path.back() != '\\')
            path += "\\";
        path += entry;
    }
    // A drive root such as "C:\" is let through even when qzDirExists denies it, so that ".." can
    // reach the top of a drive.
    if (!qzDirExists(path.c_str()) && !IsDriveRoot(path.c_str()))
        return;
    SetBrowserDirectory(path.c_str());
    // The field is set from the stored copy, so after a move by name or ".." it shows the new
    // directory.
    directoryText->SetValue(BrowserDirectory);
    FillDirectoryList();
    Rescan();
}

// Loads by the record's kind and then closes the browser. Where a file has gone since the scan, or
// a diagram's definition is not loaded, most kinds return early and leave the browser open for
// another choice.
void vkFileBrowserDialog::LoadRecord(vkFileRecord* record)
{
    if (!record)
        return;
    std::string path = record->path;
    switch (record->kind) {
    case vkBROWSE_DIAGRAM:
        if (card) {
            if (!Exists(path.c_str()))
                return;
            // The hook receives only the card, not the path, so the file name must be set on the
            // card first.
            card->SetFilename(path.c_str());
            if (UpperLayers.loadDiagramIntoCard)
                UpperLayers.loadDiagramIntoCard(card, TRUE);
            CloseBrowser();
            return;
        }
        if (!record->type)
            return;
        {
            std::string type = record->type;
            qzClassRecord* diagramClass = DefinitionClass(vkDEFINITION_DIAGRAM);
            // A diagram card needs its type's definition, so without it no card is made and the
            // user is told which one to load.
            if (!diagramClass || !GlobalDefinitionList.FindDefinition(type.c_str(), diagramClass)) {
                qzMessageBox(Formatted("Sorry, the diagram definition \"%s\" is not loaded.", type).c_str(), "Error",
                             qzOK, nullptr);
                return;
            }
            // CreateNewCard takes no diagram type, so the type is passed through this global. It
            // is cleared straight afterwards, also when no card was made, or the next diagram card
            // would start with it.
            SetPendingType(&PendingDiagramType, type.c_str());
            vkCard* made = CreateNewCard("Diagram card");
            SetPendingType(&PendingDiagramType, nullptr);
            if (made) {
                // The first card made becomes the top card; an existing one is kept.
                if (!TopCard)
                    TopCard = made;
                made->Display(made->GetSpecialItem(), FALSE, -1, -1, -1, -1, nullptr);
                made->SetFilename(path.c_str());
                if (UpperLayers.loadDiagramIntoCard)
                    UpperLayers.loadDiagramIntoCard(made, FALSE);
            }
        }
        CloseBrowser();
        return;
    case vkBROWSE_DIAGRAM_DEFINITION:
        if (!Exists(path.c_str()))
            return;
        if (UpperLayers.loadDiagramType)
            UpperLayers.loadDiagramType(path.c_str());
        if (UpperLayers.showDiagramTypeManager)
            UpperLayers.showDiagramTypeManager();
        CloseBrowser();
        return;
    case vkBROWSE_HYPERTEXT_DEFINITION:
        if (!Exists(path.c_str()))
            return;
        // Both hooks are optional and independent: the manager is shown even when no loader is
        // installed.
        if (LoadHypertextTypeHook)
            LoadHypertextTypeHook(path.c_str());
        if (ShellWindows.showHypertextTypeManager)
            ShellWindows.showHypertextTypeManager();
        CloseBrowser();
        return;
    case vkBROWSE_DEFINITION_LIST:
        if (!Exists(path.c_str()))
            return;
        // Asked and loaded as from the type managers: no window keeps a definition that goes.
        LoadDefinitionList(this, nullptr, path.c_str(), vkTOOL_NONE, nullptr);
        if (UpperLayers.showDiagramTypeManager)
            UpperLayers.showDiagramTypeManager();
        CloseBrowser();
        return;
    case vkBROWSE_INDEX:
        if (Exists(path.c_str())) {
            // A file that did not read has still emptied the index: the tree shows that too.
            if (LoadIndex(path.c_str(), 0) && TopCard)
                TopCard->Display(TopCard->GetSpecialItem(), FALSE, -1, -1, -1, -1, nullptr);
            RedrawCardTree();
        }
        // Unlike the other kinds, an index closes the browser even when its file no longer exists.
        CloseBrowser();
        return;
    case vkBROWSE_SYMBOL_LIBRARY:
        if (!Exists(path.c_str()))
            return;
        if (UpperLayers.loadSymbolLibrary)
            UpperLayers.loadSymbolLibrary(path.c_str());
        CloseBrowser();
        return;
    default:
        return;
    }
}

// ---- Showing and closing ----

void ShowFileBrowser(qzWindow* parent, int kindFlags, const char* typeFilter, vkCard* card, int restricted,
                     int detailBoxWanted, int detail)
{
    // A browser already open is only shown again, and the arguments of this call are ignored: it
    // keeps its own card, kinds and filter.
    if (FileBrowserDialog) {
        FileBrowserDialog->Show(TRUE);
        return;
    }
    // The working directory is used only the first time; later openings keep the directory last
    // browsed.
    if (!BrowserDirectory) {
        char* working = qzGetWorkingDirectory();
        SetBrowserDirectory(working);
        delete[] working;
    }
    ScanDirectory(BrowserDirectory, kindFlags, typeFilter, restricted, detail ? 1 : 0);
    vkFileBrowserDialog* browser =
        new vkFileBrowserDialog(parent, kindFlags, typeFilter, card, restricted, detailBoxWanted, detail);
    browser->Show(TRUE);
    // Relies on Show having returned only after the dialog was closed; the records it listed stay
    // in FileRecords.
    delete browser;
}

void CloseFileBrowser()
{
    if (FileBrowserDialog)
        FileBrowserDialog->CloseBrowser();
}

void InstallFileBrowser()
{
    // The main window's browser: not restricted, so the user's kind boxes appear, with a detail
    // box, no type filter and no card, so a chosen diagram opens in a new card.
    ShellWindows.showFileBrowser = [](qzWindow* parent, int showDetail) {
        ShowFileBrowser(parent, vkBROWSE_MAIN_KINDS, nullptr, nullptr, 0, 1, showDetail);
    };
    ShellWindows.closeFileBrowser = CloseFileBrowser;
}

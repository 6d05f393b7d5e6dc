/*
 * Keeps the list of type definitions, reads and writes the list file that names their files, and
 * offers helpers for the definition files themselves. The DefinitionKinds table links a clause's
 * functor to a class: loading goes from functor to class to a new object that reads its own file,
 * and saving goes back from the object's class to the functor. A definition's modified flag covers
 * its contents, while the list's flag covers which definitions it holds; QuerySaveChanges settles
 * both, definitions first. For a card type's file, ParseCardTypeFile makes the checks and
 * TakeCardTypeHeader then fills the definition from the header.
 */
#include "app/cards/TypeDefinition.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "controls/qzListBox.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

QZ_IMPLEMENT_ABSTRACT_CLASS(vkTypeDefinition, qzObject)

vkDefinitionKind DefinitionKinds[vkDEFINITION_KINDS] = {
    {"diagram_definition", "vkDiagramDefinition", "Cannot find diagram type definition %s"},
    {"hypertext_definition", "vkHypertextDefinition", "Cannot find hypertext type definition %s"},
    {"media_definition", "vkMediaDefinition", "Cannot find media type definition %s"},
    {"symbol_library", "vkSymbolLibrary", "Cannot find symbol library %s"},
};

vkDefinitionList GlobalDefinitionList;

namespace {

const float listFileVersion = 1.87f;

// The old string is freed before the new one is copied, so value must not point into the string
// being replaced. Null leaves the slot null.
void Replace(char** slot, const char* value)
{
    delete[] *slot;
    *slot = value ? qzCopyString(value) : nullptr;
}

vkTypeDefinition* DefinitionAt(const qzNode* node)
{
    return (vkTypeDefinition*)node->Data();
}

// Null matches nothing, not even another null, so a definition without a name is not found by
// name.
Bool Same(const char* a, const char* b)
{
    return a && b && strcmp(a, b) == 0;
}

// The strings are freed apart from their nodes, text first, while the node can still be asked for
// it. First is called anew each round because the node just handled is gone.
void ClearStrings(qzStringList& list)
{
    while (qzNode* node = list.First()) {
        delete[] qzStringList::StringAt(node);
        list.DeleteNode(node);
    }
}

// The definitions of the class or derived from it (all when null).
Bool OfClass(const vkTypeDefinition* definition, qzClassRecord* cls)
{
    return !cls || definition->IsKindOf(cls);
}

// Makes, files and reads one definition named by a list clause; reports a file not found.
void ReadListedDefinition(vkDefinitionList& list, int kind, PrologTerm* clause)
{
    char* file = nullptr;
    clause->GetAttributeValue("file", file);
    if (!file)
        return;
    // The attribute's text is the caller's to free. Copying it at once lets the returns below
    // leave without freeing anything.
    qzString written(file);
    delete[] file;
    const char* found = SearchPath.FindValidPath(written);
    if (!found) {
        ReportWarning(qzString(DefinitionKinds[kind].missingMessage, (const char*)written));
        return;
    }
    qzString path(found);
    qzClassRecord* cls = DefinitionClass(kind);
    qzObject* made = cls ? cls->CreateObject() : nullptr;
    if (!made)
        return;
    // The class was found by its name alone, so the object's real type is checked before the cast.
    if (!made->IsKindOf(QZ_CLASSINFO(vkTypeDefinition))) {
        delete made;
        return;
    }
    vkTypeDefinition* definition = (vkTypeDefinition*)made;
    definition->SetFileName(path);
    // Append rather than AddDefinition: reading a list is not a change to it, so the modified flag
    // is not set.
    list.Append(definition);
    // A definition whose read fails stays listed: its own read has reported why.
    definition->ReadDefinition(nullptr);
}

std::string WindowsPath(const char* path)
{
    std::string target = path;
    for (char& c : target)
        if (c == '/')
            c = '\\';
    return target;
}

void ReportNotWritten(const char* path, qzWindow* parent = nullptr)
{
    ReportError(qzString("Could not write the file %s", path), parent);
}

}  // namespace

// ---- Definition kinds ----

qzClassRecord* DefinitionClass(int kind)
{
    if (kind < 0 || kind >= vkDEFINITION_KINDS)
        return nullptr;
    return qzClassRecord::FindClass(DefinitionKinds[kind].className);
}

int DefinitionKindOf(const qzObject* definition)
{
    // The first kind in table order whose class fits is taken. The result -1 covers null and
    // objects of no listed kind, and SaveList leaves those out.
    if (!definition)
        return -1;
    for (int kind = 0; kind < vkDEFINITION_KINDS; kind++) {
        qzClassRecord* cls = DefinitionClass(kind);
        if (cls && definition->IsKindOf(cls))
            return kind;
    }
    return -1;
}

// ---- vkTypeDefinition ----

vkTypeDefinition::vkTypeDefinition()
    : modified(0), fileName(nullptr), name(nullptr), category(qzCopyString("No category")),
      customMenuName(nullptr), editorItemName(nullptr), editorItemList(nullptr)
{
}

vkTypeDefinition::~vkTypeDefinition()
{
    delete[] fileName;
    delete[] customMenuName;
    delete[] name;
    delete[] category;
    ClearStrings(customMenuItems);
}

void vkTypeDefinition::SetName(const char* text) { Replace(&name, text); }
void vkTypeDefinition::SetCategory(const char* text) { Replace(&category, text); }
void vkTypeDefinition::SetFileName(const char* text) { Replace(&fileName, text); }
void vkTypeDefinition::SetCustomMenuName(const char* text) { Replace(&customMenuName, text); }

std::string ChooseDefinitionFile(const char* prompt, const char* path, const char* extension, long flags,
                                 qzWindow* parent)
{
    std::string directory, name;
    if (path && *path) {
        char* only = qzPathOnly(path);
        directory = only ? only : "";
        name = qzFileNameFromPath(path);
    }
    std::string wildcard = std::string("*.") + extension;
    char* chosen = qzFileSelector(prompt, directory.empty() ? nullptr : directory.c_str(),
                                  name.empty() ? nullptr : name.c_str(), extension, wildcard.c_str(), flags, parent);
    return chosen ? chosen : "";
}

Bool WriteDefinitionFile(vkTypeDefinition* definition, const char* path)
{
    if (!definition || !path || !*path)
        return FALSE;
    // The whole text is built in memory first, so a definition that fails to write itself leaves
    // the file on disk untouched.
    std::ostringstream text;
    if (!definition->WriteDefinition(text) || !text)
        return FALSE;
    std::string bytes = text.str();
    return qzWriteFileReplacing(WindowsPath(path).c_str(), bytes.data(), bytes.size(), TRUE);
}

Bool SaveDefinition(vkTypeDefinition* definition, qzWindow* parent)
{
    // A refusal here ends the save without an error message, and the definition stays modified.
    if (!definition->ConfirmSave(parent))
        return FALSE;
    qzBeginBusyCursor();
    Bool written = WriteDefinitionFile(definition, definition->GetFileName());
    qzEndBusyCursor();
    if (!written) {
        ReportNotWritten(definition->GetFileName(), parent);
        return FALSE;
    }
    // Cleared only after the file is written, so that after a failure QuerySaveChanges still asks
    // about this definition.
    definition->modified = 0;
    return TRUE;
}

// ---- Files of hypertext and media types ----

namespace {

const float definitionFileVersion = 1.87f;

// Sets the field from the attribute when the clause has it.
void TakeText(PrologTerm* clause, const char* attribute, void (vkTypeDefinition::*set)(const char*),
              vkTypeDefinition* definition)
{
    // The text stays null when the clause lacks the attribute, and the field then keeps its value,
    // such as the "No category" set by the constructor. The setter stores its own copy, so the
    // text is freed here.
    char* text = nullptr;
    clause->GetAttributeValue(attribute, text);
    if (text)
        (definition->*set)(text);
    delete[] text;
}

}  // namespace

Bool CardsOfTypeExist(int cardKind, const char* typeName, const vkTypeDefinition* definition,
                      vkHeldDefinitionHook heldDefinition)
{
    // Cards are looked for by type name first, then by the definition they hold. If a type was
    // renamed from "A" to "B", a card still filed under "A" is missed by a search for "B" but
    // found by the second test. Without a definition or a hook, only the name counts.
    if (FindCardOfType(cardKind, typeName))
        return TRUE;
    if (!definition || !heldDefinition)
        return FALSE;
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        if (IsObjectKindOf(card->kindCode, cardKind) && heldDefinition(card) == definition)
            return TRUE;
    }
    return FALSE;
}

PrologTerm* MakeCardTypeHeader(vkTypeDefinition* definition, const char* functor)
{
    // The type is written even when it is empty, while category and menu name are left out when
    // null, so that TakeText keeps the reader's own values for them.
    PrologTerm* header = new PrologTerm(functor);
    header->AddAttributeValueString("type", definition->name ? definition->name : "");
    if (definition->category)
        header->AddAttributeValueString("category", definition->category);
    header->AddAttributeValue("morva_version", definitionFileVersion);
    if (definition->customMenuName)
        header->AddAttributeValueString("custom_menu_name", definition->customMenuName);
    header->AddAttributeValueStringList("custom_menu_strings", &definition->customMenuItems);
    return header;
}

Bool ParseCardTypeFile(vkTypeDefinition* definition, const vkCardTypeFile& format, PrologDatabase& database)
{
    const char* fileName = definition->GetFileName();
    const char* found = fileName ? SearchPath.FindValidPath(fileName) : nullptr;
    if (!found)
        return FALSE;
    // The path found replaces the name as given. This frees the string fileName points to, which
    // is why the read below asks the definition for its name again.
    definition->SetFileName(found);

    Bool parsed = database.Read(definition->GetFileName());
    database.BeginFind();
    // A file that cannot be parsed and one without the expected functor end in the same message.
    PrologTerm* header = parsed ? database.FindClauseByFunctor(format.functor) : nullptr;
    if (!header) {
        ReportError(format.wrongTypeMessage);
        return FALSE;
    }
    char* type = nullptr;
    // Without a type attribute the type stays null; FindDefinition then gives null and the file
    // counts as not in use.
    header->GetAttributeValue("type", type);
    // A card may hold the definition being replaced under the name it had before a rename.
    const vkTypeDefinition* replaced = GlobalDefinitionList.FindDefinition(type, definition->GetClassInfo());
    Bool inUse = type && format.cardsOfTypeExist(type, replaced);
    delete[] type;
    if (inUse) {
        ReportError(format.cardsExistMessage);
        return FALSE;
    }
    return TRUE;
}

int TakeCardTypeHeader(vkTypeDefinition* definition, PrologTerm* header, qzStringList* namesInUse)
{
    TakeText(header, "type", &vkTypeDefinition::SetName, definition);
    TakeText(header, "category", &vkTypeDefinition::SetCategory, definition);
    TakeText(header, "custom_menu_name", &vkTypeDefinition::SetCustomMenuName, definition);
    // Fetched after TakeText, since setting the name frees the old string. It is the name from the
    // file, or the earlier one when the header has none.
    const char* name = definition->GetName();
    // Passing null for namesInUse skips the question. On No the function returns 0 with name,
    // category and menu name already taken from the file, but with the menu items and the handler
    // table untouched.
    if (namesInUse && name && namesInUse->Member(name) &&
        qzMessageBox(qzString("Delete existing definition for %s? No to cancel operation.", name), "Message",
                     qzYES_NO) == qzNO)
        return 0;
    ClearStrings(definition->customMenuItems);
    header->GetAttributeValueStringList("custom_menu_strings", &definition->customMenuItems);
    // The type's handlers go into a table of its own; scripts register them after the read.
    if (name)
        AddEventHandlerTable(name);
    return 1;
}

PrologTerm* MakeBlockTypeClause(const char* functor, const char* name, int type, int size, int family, int style,
                                int weight, const char* colour)
{
    // The caller receives a new clause. A null name is written as an empty string, while a null
    // colour leaves the attribute out.
    PrologTerm* clause = new PrologTerm(functor);
    clause->AddAttributeValueString("name", name ? name : "");
    clause->AddAttributeValue("type", type);
    clause->AddAttributeValue("size", size);
    clause->AddAttributeValue("family", family);
    clause->AddAttributeValue("style", style);
    clause->AddAttributeValue("weight", weight);
    if (colour)
        clause->AddAttributeValueString("colour", colour);
    return clause;
}

// ---- vkDefinitionList ----

vkDefinitionList::vkDefinitionList()
    : listFileName(qzCopyString("diagrams.def")), modified(0), customMenuName(nullptr)
{
}

vkDefinitionList::~vkDefinitionList()
{
    // The list owns its definitions at the end: with this switch on, Clear deletes them along with
    // the nodes.
    DeleteContents(TRUE);
    Clear();
    delete[] listFileName;
    delete[] customMenuName;
    ClearStrings(customMenuItems);
}

vkTypeDefinition* vkDefinitionList::FindDefinition(const char* wanted, qzClassRecord* cls) const
{
    if (!wanted)
        return nullptr;
    for (qzNode* node = First(); node; node = node->Next()) {
        vkTypeDefinition* definition = DefinitionAt(node);
        // The class must match exactly here, whereas GetNames and FillListBox also accept derived
        // classes through OfClass. Among equal names the first in the list wins.
        if (cls && definition->GetClassInfo() != cls)
            continue;
        if (Same(definition->GetName(), wanted))
            return definition;
    }
    return nullptr;
}

void vkDefinitionList::AddDefinition(vkTypeDefinition* definition)
{
    Append(definition);
    modified = 1;
}

void vkDefinitionList::RemoveDefinition(vkTypeDefinition* definition)
{
    if (qzNode* node = Member(definition)) {
        // Only the node goes, not the definition, which passes to the caller;
        // DeleteUserDefinitions relies on this and deletes it itself. The list's earlier setting
        // is put back afterwards.
        Bool deleting = GetDeleteContents();
        DeleteContents(FALSE);
        DeleteNode(node);
        DeleteContents(deleting);
    }
    modified = 1;
}

qzStringList* vkDefinitionList::GetNames(qzClassRecord* cls) const
{
    // The caller owns the returned list. Unnamed definitions and those that are not card types are
    // left out.
    qzStringList* names = new qzStringList;
    for (qzNode* node = First(); node; node = node->Next()) {
        vkTypeDefinition* definition = DefinitionAt(node);
        if (OfClass(definition, cls) && definition->GetName() && definition->IsCardType() == 1)
            names->Add(definition->GetName());
    }
    return names;
}

void vkDefinitionList::FillListBox(qzListBox* listBox, qzClassRecord* cls) const
{
    if (!listBox)
        return;
    // The categories in the order first met, each with its definitions in list order.
    qzStringList categories;
    // For example, definitions A in category X, B in Y and C in X give the rows X, A, C, Y, B. A
    // null category counts as an empty one in both passes, so such definitions still find their
    // heading.
    for (qzNode* node = First(); node; node = node->Next()) {
        vkTypeDefinition* definition = DefinitionAt(node);
        const char* category = definition->GetCategory() ? definition->GetCategory() : "";
        if (OfClass(definition, cls) && !categories.Member(category))
            categories.Add(category);
    }
    listBox->Clear();
    for (qzNode* row = categories.First(); row; row = row->Next()) {
        const char* category = qzStringList::StringAt(row);
        // A heading is added without client data. SelectInListBox depends on that to tell headings
        // from definitions.
        listBox->Append(category);
        for (qzNode* node = First(); node; node = node->Next()) {
            vkTypeDefinition* definition = DefinitionAt(node);
            const char* own = definition->GetCategory() ? definition->GetCategory() : "";
            if (OfClass(definition, cls) && strcmp(own, category) == 0)
                listBox->Append(qzString("   %s", definition->GetName() ? definition->GetName() : ""),
                                (char*)definition);
        }
    }
}

vkTypeDefinition* vkDefinitionList::SelectInListBox(qzListBox* listBox, vkTypeDefinition* definition) const
{
    if (!listBox)
        return nullptr;
    int rows = listBox->Number();
    for (int i = 0; i < rows; i++) {
        // Headings carry no data and are passed over. A null definition selects the first row that
        // has data, normally row 1, below the first heading.
        char* data = listBox->GetClientData(i);
        if (data && (!definition || data == (char*)definition)) {
            listBox->SetSelection(i, TRUE);
            return (vkTypeDefinition*)data;
        }
    }
    return nullptr;
}

void vkDefinitionList::DeleteUserDefinitions()
{
    qzNode* node = First();
    while (node) {
        // The next node is taken first, because removing the definition deletes the current one.
        qzNode* next = node->Next();
        vkTypeDefinition* definition = DefinitionAt(node);
        if (definition->IsUserDefined() == 1) {
            RemoveDefinition(definition);
            delete definition;
        }
        node = next;
    }
}

void vkDefinitionList::SetFileName(const char* name)
{
    Replace(&listFileName, name);
}

int vkDefinitionList::LoadList(const char* name)
{
    // Cards can hold pointers to definitions, and loading deletes the user's definitions, so no
    // card may exist at this point.
    if (CardList.Number() > 0) {
        ReportError("Please delete all cards before reading a list of types.");
        return 0;
    }
    // The name given comes first, then the list's stored one. With neither, the path is empty,
    // nothing is read and the warning below follows.
    qzString path(name ? name : (listFileName ? listFileName : ""));
    if (path.Length() > 0) {
        if (const char* found = SearchPath.FindValidPath(path))
            path = found;
        // The list's directory joins the search path before any clause is read, so definition
        // files lying beside the list are found by their bare names.
        if (const char* directory = qzPathOnly(path))
            AddSearchDirectory(directory);
    }

    qzBeginBusyCursor();
    PrologDatabase database;
    Bool parsed = path.Length() > 0 && qzFileExists(path) && database.Read(path);
    if (!parsed) {
        qzEndBusyCursor();
        ReportWarning(qzString("Could not open definition list %s", (const char*)path));
        return 0;
    }
    database.BeginFind();
    if (!database.FindClauseByFunctor("definitions")) {
        qzEndBusyCursor();
        ReportError(qzString("File %s is not a valid definition list.\nCheck -def argument or preferences dialog.",
                             (const char*)path));
        return 0;
    }

    // From here on the old list is given up. Both checks come before this, so a missing or wrong
    // file leaves the name and the definitions as they were.
    SetFileName(path);
    // Definitions that are not user-defined stay, and the ones read below are added behind them.
    DeleteUserDefinitions();
    // Symbol libraries first, so that node and arc definitions find the symbols they name.
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = reinterpret_cast<PrologTerm*>(node->Data());
        if (clause->IsFunctor(DefinitionKinds[vkDEFINITION_SYMBOL_LIBRARY].functor))
            ReadListedDefinition(*this, vkDEFINITION_SYMBOL_LIBRARY, clause);
    }
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = reinterpret_cast<PrologTerm*>(node->Data());
        // The bound relies on the symbol library being the last kind; a kind numbered after it
        // would not be read here.
        for (int kind = 0; kind < vkDEFINITION_SYMBOL_LIBRARY; kind++)
            if (clause->IsFunctor(DefinitionKinds[kind].functor))
                ReadListedDefinition(*this, kind, clause);
        if (clause->IsFunctor("custom")) {
            char* title = nullptr;
            clause->GetAttributeValue("custom_menu_name", title);
            delete[] customMenuName;
            // The list takes over the string without copying it. A clause without a menu name
            // leaves this null, and the application then has no top-level custom menu.
            customMenuName = title;
            ClearStrings(customMenuItems);
            clause->GetAttributeValueStringList("custom_menu_strings", &customMenuItems);
        }
    }
    // Reset last, so that whatever happened during loading, such as removing the old definitions,
    // does not count as a change to save.
    modified = 0;
    qzEndBusyCursor();
    return 1;
}

int vkDefinitionList::SaveList()
{
    PrologDatabase database;
    // LoadList rejects a file that has no clause with this functor, so it is written even for an
    // empty list.
    PrologTerm* header = new PrologTerm("definitions");
    header->AddAttributeValue("morva_version", listFileVersion);
    database.Append(header);
    PrologTerm* custom = new PrologTerm("custom");
    if (customMenuName)
        custom->AddAttributeValueString("custom_menu_name", customMenuName);
    custom->AddAttributeValueStringList("custom_menu_strings", &customMenuItems);
    database.Append(custom);
    for (qzNode* node = First(); node; node = node->Next()) {
        vkTypeDefinition* definition = DefinitionAt(node);
        // A definition is recorded only by its file name, so one without a file cannot be listed.
        // Those not user-defined are left out as well; LoadList does not delete them.
        if (!definition->GetFileName() || definition->IsUserDefined() != 1)
            continue;
        int kind = DefinitionKindOf(definition);
        if (kind < 0)
            continue;
        PrologTerm* clause = new PrologTerm(DefinitionKinds[kind].functor);
        clause->AddAttributeValueString("file", definition->GetFileName());
        database.Append(clause);
    }

    if (!listFileName || !*listFileName) {
        char* chosen = qzFileSelector("Enter filename for list of definition files", nullptr, nullptr, "def", "*.def",
                                      qzSAVE | qzOVERWRITE_PROMPT, nullptr);
        if (chosen && *chosen)
            SetFileName(chosen);
    }
    // Reached with no name when the selector was cancelled. Nothing is written and the list stays
    // modified.
    if (!listFileName || !*listFileName)
        return 0;
    if (!database.WriteToFile(listFileName)) {
        ReportNotWritten(listFileName);
        return 0;
    }
    modified = 0;
    return 1;
}

int vkDefinitionList::QuerySaveChanges(qzClassRecord* cls, int saveList)
{
    for (qzNode* node = First(); node; node = node->Next()) {
        vkTypeDefinition* definition = DefinitionAt(node);
        if (!definition->modified || definition->IsUserDefined() != 1)
            continue;
        if (cls && definition->GetClassInfo() != cls)
            continue;
        const char* shown = definition->GetName() ? definition->GetName() : "";
        int answer = qzMessageBox(qzString("Save edits to %s?", shown), "Confirm", qzYES_NO | qzCANCEL);
        // Cancel stops the whole round at once; definitions already saved or declined keep that
        // result.
        if (answer == qzCANCEL)
            return 0;
        if (answer == qzNO) {
            // No keeps the edits in memory but clears the flag, so the question does not return
            // until the definition is changed again.
            definition->modified = 0;
            continue;
        }
        if (!definition->GetFileName() || !*definition->GetFileName()) {
            qzString extension(definition->GetFileExtension());
            qzString wildcard("*.%s", (const char*)extension);
            char* chosen = qzFileSelector(qzString("Enter filename for definition %s ", shown), nullptr, "",
                                          extension, wildcard, qzSAVE | qzOVERWRITE_PROMPT, nullptr);
            if (chosen && *chosen)
                definition->SetFileName(chosen);
        }
        // A cancelled selector counts like Cancel, and the caller gets 0.
        if (!definition->GetFileName() || !*definition->GetFileName())
            return 0;
        if (!SaveDefinition(definition, nullptr))
            return 0;
    }
    // A nonzero saveList writes the list without asking, even when it is unchanged. Otherwise an
    // unchanged list is done here, and a changed one is written unless the answer is No.
    if (!modified && !saveList)
        return 1;
    if (modified && !saveList &&
        qzMessageBox("Save changes to list of definitions?", "Confirm", qzYES_NO) == qzNO)
        return 1;
    return SaveList();
}

// ---- The top-level custom menu ----

qzMenu* CreateTopLevelCustomMenu()
{
    vkDefinitionList& list = GlobalDefinitionList;
    if (!list.customMenuName || list.customMenuItems.Number() == 0)
        return nullptr;
    qzMenu* menu = new qzMenu;
    int id = vkCUSTOM_MENU_FIRST;
    // Ids are given out in list order from vkCUSTOM_MENU_FIRST, which lets the command handler
    // find the item again by subtraction. Items beyond vkCUSTOM_MENU_LAST get no entry.
    for (qzNode* node = list.customMenuItems.First(); node && id <= vkCUSTOM_MENU_LAST; node = node->Next())
        menu->Append(id++, qzStringList::StringAt(node));
    return menu;
}

Bool RunTopLevelCustomMenuCommand(int id)
{
    if (id < vkCUSTOM_MENU_FIRST || id > vkCUSTOM_MENU_LAST)
        return FALSE;
    // The reverse of the numbering in CreateTopLevelCustomMenu: vkCUSTOM_MENU_FIRST + 2 stands for
    // the third item. The scripts receive the item's text, not its number.
    qzNode* node = GlobalDefinitionList.customMenuItems.Nth(id - vkCUSTOM_MENU_FIRST);
    if (node)
        RaiseScriptNotification("Toplevel", "CustomMenu",
                                new PrologTerm(PrologString, qzStringList::StringAt(node)), (PrologTerm*)nullptr);
    // An id in the range counts as handled even when no item belongs to it, so FALSE means only
    // that the id is not a custom menu command.
    return TRUE;
}

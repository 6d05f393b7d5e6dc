// Card types are data: every diagram, hypertext and media type and every symbol library is a type
// definition read from a file of its own. The definition list holds all that are loaded and names
// their files in a definition list file, a clause file that also carries the top-level custom menu.
//
// The concrete definitions live in the layers that use them; the list makes them by class name
// through the class registry (DefinitionKinds), so a kind whose layer is not linked in is skipped.
#ifndef MORVA_APP_CARDS_TYPEDEFINITION_H
#define MORVA_APP_CARDS_TYPEDEFINITION_H

#include "foundation/qzList.h"
#include "foundation/qzString.h"

#include <iosfwd>
#include <string>

class PrologDatabase;
class PrologTerm;
class qzListBox;
class qzMenu;
class qzText;
class qzWindow;
class vkCard;

// The abstract base of every type definition.
class vkTypeDefinition : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(vkTypeDefinition)
public:
    vkTypeDefinition();
    ~vkTypeDefinition() override;

    // The extension of the definition's files, for file selectors.
    virtual const char* GetFileExtension() { return "def"; }
    // Whether the definition defines a card type.
    virtual int IsCardType() { return 1; }
    // Whether the definition comes from a file that the definition list names.
    virtual int IsUserDefined() { return 1; }
    // Writes the definition's clauses; nonzero on success.
    virtual int WriteDefinition(std::ostream& stream) = 0;
    // Reads the definition from its file; nonzero on success. With a list of names in use, a
    // definition whose type name is among them asks before it replaces the existing one.
    virtual int ReadDefinition(qzStringList* namesInUse) = 0;
    // Asked before the definition is saved to its file; 0 keeps the file as it is.
    virtual int ConfirmSave(qzWindow*) { return 1; }

    const char* GetName() const { return name; }
    const char* GetCategory() const { return category; }
    const char* GetFileName() const { return fileName; }
    const char* GetCustomMenuName() const { return customMenuName; }
    // The setters store a copy (null clears).
    void SetName(const char* text);
    void SetCategory(const char* text);
    void SetFileName(const char* text);
    void SetCustomMenuName(const char* text);

    // The modal "Custom Menu Editor" on the custom menu; changes it in place and leaves the
    // modified flag alone.
    void EditCustomMenu(qzWindow* parent);

    int modified;
    char* fileName;
    char* name;
    char* category;
    char* customMenuName;
    qzStringList customMenuItems;  // owned strings, with their "&" marks
    // The open editor's "Menu item name" field and "Menu items" list; null while it is closed.
    qzText* editorItemName;
    qzListBox* editorItemList;
};

// The kinds of definition a list file names, by clause functor. The class is found by name in
// the class registry; tests may point a kind at a class of their own.
enum {
    vkDEFINITION_DIAGRAM,
    vkDEFINITION_HYPERTEXT,
    vkDEFINITION_MEDIA,
    vkDEFINITION_SYMBOL_LIBRARY,
    vkDEFINITION_KINDS
};
struct vkDefinitionKind {
    const char* functor;
    const char* className;
    const char* missingMessage;  // formed with the file as written
};
extern vkDefinitionKind DefinitionKinds[vkDEFINITION_KINDS];
// The registered class of a kind, or null while its layer is not linked in.
qzClassRecord* DefinitionClass(int kind);
// The first kind (in table order) the definition is of, or -1.
int DefinitionKindOf(const qzObject* definition);

// The registry of every loaded definition, in the order they were added. It does not delete a
// definition that leaves it; what is still in it at program end is deleted then.
class vkDefinitionList : public qzList
{
public:
    vkDefinitionList();
    ~vkDefinitionList() override;

    // The first definition of exactly the class (any class when null) bearing the name
    // (case-sensitive); null when none.
    vkTypeDefinition* FindDefinition(const char* name, qzClassRecord* cls = nullptr) const;
    // Append, or unlink without deleting; both mark the list modified.
    void AddDefinition(vkTypeDefinition* definition);
    void RemoveDefinition(vkTypeDefinition* definition);
    // The names of the card-type definitions of the class or derived from it (all when null), in
    // list order; the caller deletes the list.
    qzStringList* GetNames(qzClassRecord* cls = nullptr) const;
    // Category rows (no client data) each followed by "   name" rows of the class's definitions.
    void FillListBox(qzListBox* listBox, qzClassRecord* cls) const;
    // Selects the first row holding the definition (null: any definition) and answers it; null
    // and no change when there is none.
    vkTypeDefinition* SelectInListBox(qzListBox* listBox, vkTypeDefinition* definition) const;
    // Removes and deletes the user-defined definitions (the built-in symbol library stays).
    void DeleteUserDefinitions();

    void SetFileName(const char* name);
    const char* GetFileName() const { return listFileName; }

    // Reads a list file (null: the list's own file name); 1 on success.
    int LoadList(const char* name = nullptr);
    // Writes the list file, asking for a name when it has none; 0 when nothing could be written
    // (reported; the modified flag stays).
    int SaveList();
    // Offers to save every changed user definition (of exactly the class, when given) and then
    // the list; 0 when the user cancels or a file could not be written.
    int QuerySaveChanges(qzClassRecord* cls, int saveList);

    char* listFileName;
    int modified;
    char* customMenuName;
    qzStringList customMenuItems;
};

extern vkDefinitionList GlobalDefinitionList;

// The top-level custom menu for the main menu bar (ids from vkCUSTOM_MENU_FIRST), or null when the
// list has no custom menu name or no items; its title is the list's custom menu name.
enum { vkCUSTOM_MENU_FIRST = 100, vkCUSTOM_MENU_LAST = 150 };
qzMenu* CreateTopLevelCustomMenu();
// A custom menu command: calls the "Toplevel" "CustomMenu" handler with the item's text. FALSE
// when the id is not a custom menu item's.
Bool RunTopLevelCustomMenuCommand(int id);

// The file selector for a definition or list file (extension without the dot), started at the
// directory and name of the path given (may be null); the chosen path, empty when cancelled.
std::string ChooseDefinitionFile(const char* prompt, const char* path, const char* extension, long flags,
                                 qzWindow* parent);

// Writes a definition to its file through a temporary file; FALSE (nothing replaced) on failure.
Bool WriteDefinitionFile(vkTypeDefinition* definition, const char* path);
// Writes a definition to its own file with the busy cursor and clears its modified flag; a failed
// write is reported (over the parent) and leaves the flag. FALSE then.
Bool SaveDefinition(vkTypeDefinition* definition, qzWindow* parent);

// The definition a card holds, for the kinds of card that keep one (null: none). Each such kind
// installs its own when the program starts.
typedef vkTypeDefinition* (*vkHeldDefinitionHook)(vkCard* card);

// Whether a card of the kind is in the index of the type: its event class is the type name, or,
// when a definition and the kind's hook are given, it holds that definition. Cards keep pointers
// to their definition and its block types, and keep their type name when the type is renamed, so
// a definition must not go while either test finds a card.
Bool CardsOfTypeExist(int cardKind, const char* typeName, const vkTypeDefinition* definition,
                      vkHeldDefinitionHook heldDefinition);

// The files of hypertext and media types: a header clause (named after the kind) and one clause per
// block type.
struct vkCardTypeFile {
    const char* functor;            // of the header clause
    const char* wrongTypeMessage;   // a file without the header clause, or one that does not parse
    const char* cardsExistMessage;  // cards of the type named in the file are in the index
    // Cards of the type name, or holding the definition given (may be null).
    Bool (*cardsOfTypeExist)(const char* typeName, const vkTypeDefinition* definition);
};
// The header clause: "type", "category" (when set), "morva_version", "custom_menu_name" (when set)
// and "custom_menu_strings".
PrologTerm* MakeCardTypeHeader(vkTypeDefinition* definition, const char* functor);
// Finds the definition's file through the search path (the path found becomes its file name) and
// parses it into the database. FALSE when the file is not found (silently), has no header clause
// or names a type whose cards are in the index, under that name or holding the definition of that
// name which the read would replace (both reported): nothing is read then.
Bool ParseCardTypeFile(vkTypeDefinition* definition, const vkCardTypeFile& format, PrologDatabase& database);
// Takes a header clause: the name, category and custom menu name that it has, then its custom
// menu items. A name in the list given is a type being replaced: the user is asked first, and 0
// answers a refusal. The type gets an event-handler table of its own.
int TakeCardTypeHeader(vkTypeDefinition* definition, PrologTerm* header, qzStringList* namesInUse);
// A block-type clause holding the values that both kinds of block type have (the colour left out
// when null); the caller adds the rest.
PrologTerm* MakeBlockTypeClause(const char* functor, const char* name, int type, int size, int family, int style,
                                int weight, const char* colour);

// The modal dialog that asks for a type name and a category (offering the categories of the
// class's definitions). Both are in/out; 1 on OK (both hold the fields' texts, of any length), 0
// when cancelled (both unchanged).
int AskTypeNameAndCategory(qzWindow* parent, qzClassRecord* cls, qzString& typeName, qzString& category,
                           const char* title, const char* helpKeyword);

#endif

// The managers of card types: the Hypertext Type Manager and the Media Type Manager are one design,
// a frame listing the kind's definitions by category with commands to load, save, create, rename
// and delete them, edit their custom menus and block types, and load and save the definition list.
// What differs between the two is a vkCardTypeManagerKind.
#ifndef MORVA_APP_CARDS_CARDTYPEMANAGER_H
#define MORVA_APP_CARDS_CARDTYPEMANAGER_H

#include "app/cards/DefinitionManager.h"
#include "app/cards/MainFrame.h"

class qzListBox;
class vkTypeDefinition;

// The texts and operations of one kind of card type.
struct vkCardTypeManagerKind {
    const char* title;
    const char* definitionClass;  // the class of its definitions, by name
    const char* listLabel;
    const char* helpKeyword;
    const char* loadListWarning;
    const char* loadTypePrompt;
    const char* saveTypePrompt;  // formed with the type name
    const char* newTitle;
    const char* editNameTitle;
    const char* typeHelpKeyword;  // of the "New" and "Edit name" dialogs
    // Cards of the type still point at its definition: "Delete" refuses with this message.
    const char* deleteRefusal;
    // Cards of the type name, or holding the definition (a type renamed since they took it).
    Bool (*cardsOfTypeExist)(const char* typeName, const vkTypeDefinition* definition);
    // A new definition of the kind; a new type also gets the kind's block types.
    vkTypeDefinition* (*makeDefinition)(Bool newType);
    // The kind's block-type editor on the definition; nonzero when it reports a change.
    int (*editBlockTypes)(vkTypeDefinition* definition, qzWindow* parent);
    // Closes a modeless block-type editor (null when the kind's editor is modal).
    void (*closeBlockTypeEditor)();
    // The manager's own window among those a list load closes (it stays, emptied).
    vkToolWindow window;
};

// The manager's window: closing it forgets the current definition, closes the block-type editor
// and offers to save the kind's changed definitions.
using vkCardTypeManagerFrame = vkDefinitionManagerFrame;

// One per kind, made on first use and kept for the rest of the run. Show builds the frame under
// MainFrame at the place both kinds share; Close asks it to close.
class vkCardTypeManager : public vkDefinitionManager
{
public:
    explicit vkCardTypeManager(const vkCardTypeManagerKind& managerKind);

    // The commands. Those that need a definition act on the current one ("Save type", "Custom
    // menu") or the selected row's ("Edit name", "Edit block mappings", "Delete"); a category row
    // is none. Without a frame the list is not shown but the commands still work.
    // "Load type": the file chosen when none is given; the definition read replaces one of the
    // same name (asked first) and becomes current.
    void LoadType(const char* fileName);
    // Writes the current definition and then the definition list; a failed write is reported and
    // the definition stays modified.
    void SaveType();
    void LoadList();
    void SaveList();
    void EditCustomMenu();
    void NewType();
    // A name that is empty or another definition's is refused.
    void EditName();
    void EditBlockTypes();
    // Refused while cards of the type exist.
    void DeleteType();
    // The selected row's definition becomes current; a category row leaves it.
    void TakeSelection();

    qzClassRecord* DefinitionClass() const;
    // The definition of the selected row, null for a category row or none.
    vkTypeDefinition* SelectedDefinition() const;
    // Refills the list, selects the definition (null: the first one) and, when asked, takes it.
    void Refill(vkTypeDefinition* select, Bool take);
    void CloseBlockTypeEditor();

    const vkCardTypeManagerKind& kind;
    vkTypeDefinition* current = nullptr;
    qzListBox* typeList = nullptr;

protected:
    void BuildFrame(vkDefinitionManagerFrame* made) override;
    void FrameClosing() override;
    void ForgetControls() override { typeList = nullptr; }
    qzClassRecord* SavedClass() const override { return DefinitionClass(); }
    void ReplacingDefinition(vkTypeDefinition* replaced) override;
};

extern const vkCardTypeManagerKind HypertextTypeManagerKind;

// The Hypertext Type Manager, made on first use (null until then).
extern vkCardTypeManager* HypertextTypeManager;
vkCardTypeManager* GetHypertextTypeManager();
void ShowHypertextTypeManager();
int CloseHypertextTypeManager();
// "Load type" of the Hypertext Type Manager; the file browser hands it a file name.
void LoadHypertextType(const char* fileName);
// Hands the main frame the manager's show and close (menu command, close sequence and reset), and
// the file browser its loading of hypertext types.
void InstallHypertextTypeManager();

extern const vkCardTypeManagerKind MediaTypeManagerKind;

// The Media Type Manager, made on first use (null until then).
extern vkCardTypeManager* MediaTypeManager;
vkCardTypeManager* GetMediaTypeManager();
void ShowMediaTypeManager();
int CloseMediaTypeManager();
// "Load type" of the Media Type Manager.
void LoadMediaType(const char* fileName);
// Hands the main frame the manager's show and close (menu command, close sequence and reset).
void InstallMediaTypeManager();

#endif

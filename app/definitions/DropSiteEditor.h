// The drop sites of a node type: the "Drop Sites" list dialog of the Node Type Editor, the "Drop
// Site Editor" of one drop site (its name, annotation name, symbol and the constraints of the
// node's composite symbol that its annotation joins), and the "Drop site properties" form.
#ifndef MORVA_APP_DEFINITIONS_DROPSITEEDITOR_H
#define MORVA_APP_DEFINITIONS_DROPSITEEDITOR_H

#include "windows/qzDialogBox.h"

class qzListBox;
class qzText;
class vkDropSite;
class vkDropSiteEditor;
class vkNodeTypeEditor;

// Modeless, one per Node Type Editor, which it disables while open.
class vkDropSitesDialog : public qzDialogBox
{
public:
    vkDropSitesDialog(vkNodeTypeEditor* editor, const char* title, Bool modal, int x, int y, int width, int height);
    // One row per drop site; selects the row of the name (null: the first).
    void FillList(const char* name);
    // The drop site of the selected row, or null.
    vkDropSite* SelectedSite() const;
    void NewSite();
    void EditSite();
    // Refused while the diagram type is in use.
    void DeleteSite();
    // The editor is enabled again and forgets the dialog; an open Drop Site Editor closes.
    Bool OnClose() override;

    vkDropSiteEditor* siteEditor = nullptr;
    vkNodeTypeEditor* typeEditor;
    qzListBox* siteList = nullptr;
};

// Modeless, one per list dialog, which it disables while open.
class vkDropSiteEditor : public qzDialogBox
{
public:
    vkDropSiteEditor(vkDropSite* dropSite, vkDropSitesDialog* owner, const char* title, Bool modal, int x, int y,
                     int width, int height);
    void FillFields();
    // The two text fields into the drop site.
    void StoreFields();
    // The librarian's node symbol becomes the site's, with its look and size; refused while the
    // type is in use, and without a node symbol chosen the librarian is shown.
    void AssignSymbol();
    // Warns of a symbol that is gone and of constraints the node's image no longer has.
    void CheckValidity();
    // "Add ->": the selected available constraint joins the site, once.
    void AddConstraint();
    // "Delete": the selected constraint of the site leaves it.
    void RemoveConstraint();
    // "OK": only with a symbol assigned.
    void Accept();
    // Stores the fields and gives the list dialog back.
    Bool OnClose() override;

    vkDropSite* site;
    vkDropSitesDialog* sitesDialog;
    qzText* nameField = nullptr;
    qzText* annotationField = nullptr;
    qzListBox* available = nullptr;
    qzListBox* chosen = nullptr;
};

// The modal "Drop site properties" form: size, colour and attachments; 1.
int EditDropSiteProperties(vkDropSite* site);
// Hands the node types the opening of the "Drop Sites" dialog.
void InstallDropSiteEditor();

#endif

/*
 * Lets the user list, add, edit and delete the drop sites of the node type held by a Node Type
 * Editor. The list dialog opens a site editor, and that works directly on the chosen site, not on
 * a copy. Each window registers itself in its parent and disables it when it opens; its OnClose
 * clears the pointer and enables the parent again. A site refers to its constraints by id, and the
 * ids are looked up in the composite image of the node type editor whenever the lists are filled.
 */
#include "app/definitions/DropSiteEditor.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/NodeTypeEditor.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/definitions/SymbolEditor.h"
#include "app/definitions/SymbolEditorCommon.h"
#include "app/definitions/SymbolLookup.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectConstraint.h"
#include "shapes/ShapePropertyForm.h"
#include "windows/qzCommonDialogs.h"

#include <cstdint>
#include <cstring>

namespace {

const char* const noSymbolLabel = "Annotation name (no symbol)";

// This cast and the next hold because the buttons that use them are created with the dialog itself
// as parent. A button placed inside a panel would need another way to reach its dialog.
vkDropSitesDialog* SitesDialogOf(qzWindow& item) { return (vkDropSitesDialog*)item.GetParent(); }
vkDropSiteEditor* SiteEditorOf(qzWindow& item) { return (vkDropSiteEditor*)item.GetParent(); }

void OnSitesOk(qzWindow& item, qzCommandEvent&) { SitesDialogOf(item)->Close(FALSE); }
void OnSitesHelp(qzWindow&, qzCommandEvent&) { TypeEditorHelp("Drop sites"); }
void OnSitesNew(qzWindow& item, qzCommandEvent&) { SitesDialogOf(item)->NewSite(); }
void OnSitesEdit(qzWindow& item, qzCommandEvent&) { SitesDialogOf(item)->EditSite(); }
void OnSitesDelete(qzWindow& item, qzCommandEvent&) { SitesDialogOf(item)->DeleteSite(); }

void OnEditorOk(qzWindow& item, qzCommandEvent&) { SiteEditorOf(item)->Accept(); }
void OnEditorAssign(qzWindow& item, qzCommandEvent&) { SiteEditorOf(item)->AssignSymbol(); }
void OnEditorProperties(qzWindow& item, qzCommandEvent&) { EditDropSiteProperties(SiteEditorOf(item)->site); }
void OnEditorHelp(qzWindow&, qzCommandEvent&) { TypeEditorHelp("Drop site editor"); }
void OnEditorAdd(qzWindow& item, qzCommandEvent&) { SiteEditorOf(item)->AddConstraint(); }
void OnEditorRemove(qzWindow& item, qzCommandEvent&) { SiteEditorOf(item)->RemoveConstraint(); }

// The data pointer of a node in a site's constraint list is the id itself, not an address, so it
// must never be dereferenced or deleted. AddConstraint makes the opposite conversion.
long IdAt(qzNode* node) { return (long)(intptr_t)node->Data(); }

// The composite of the Node Type Editor's image, or null.
CompositeObject* CompositeImage(vkNodeTypeEditor* editor)
{
    // Null covers a missing editor, an editor without an image and an image that is a plain shape.
    // Callers then treat the node as having no constraints to offer.
    CanvasObject* image = editor ? editor->image : nullptr;
    return image && image->IsKindOf(QZ_CLASSINFO(CompositeObject)) ? (CompositeObject*)image : nullptr;
}

void OpenDropSites(qzWindow* editorWindow, vkNodeDefinition*)
{
    auto* editor = (vkNodeTypeEditor*)editorWindow;
    // A second request brings back the dialog already open, since the editor keeps a single
    // pointer to it.
    if (editor->dropSitesDialog) {
        editor->dropSitesDialog->Show(TRUE);
        return;
    }
    qzBeginBusyCursor();
    vkDropSitesDialog* dialog = new vkDropSitesDialog(editor, "Drop Sites", FALSE, -1, -1, 400, 400);
    qzEndBusyCursor();
    dialog->Show(TRUE);
    // The matching Enable(TRUE) is in vkDropSitesDialog::OnClose; without it the editor would stay
    // locked.
    editor->Enable(FALSE);
}

}  // namespace

// ---- "Drop Sites" ----

vkDropSitesDialog::vkDropSitesDialog(vkNodeTypeEditor* editor, const char* title, Bool modal, int x, int y, int width,
                                     int height)
    : qzDialogBox(editor, title, modal, x, y, width, height), typeEditor(editor)
{
    typeEditor->dropSitesDialog = this;
    UseDialogFonts(this, TRUE);
    new qzButton(this, OnSitesOk, "OK");
    new qzButton(this, OnSitesHelp, "Help");
    NewLine();
    siteList = new qzListBox(this, nullptr, "Drop sites", qzSINGLE, -1, -1, 250, 150, 0, nullptr, 0, "sites");
    NewLine();
    new qzButton(this, OnSitesNew, "New");
    new qzButton(this, OnSitesEdit, "Edit");
    new qzButton(this, OnSitesDelete, "Delete");
    FillList(nullptr);
    Fit();
    Centre(qzBOTH);
}

void vkDropSitesDialog::FillList(const char* name)
{
    siteList->Clear();
    int select = 0;
    for (qzNode* node = typeEditor->nodeType->dropSites.First(); node; node = node->Next()) {
        auto* site = (vkDropSite*)node->Data();
        // Number() is read before the Append, so it is the index this row is about to get. With
        // the names A, B and C, a search for B finds one row already present and selects row 1.
        // When nothing matches, row 0 stays selected.
        if (name && site->GetName() && strcmp(site->GetName(), name) == 0 && select == 0)
            select = siteList->Number();
        // The row carries the site's own pointer, which SelectedSite hands back, so the list has
        // to be refilled after a site is deleted.
        siteList->Append(site->GetName() ? site->GetName() : "", (char*)site);
    }
    if (siteList->Number() > 0)
        siteList->SetSelection(select, TRUE);
}

vkDropSite* vkDropSitesDialog::SelectedSite() const
{
    int row = siteList->GetSelection();
    return row >= 0 ? (vkDropSite*)siteList->GetClientData(row) : nullptr;
}

void vkDropSitesDialog::NewSite()
{
    if (siteEditor) {
        siteEditor->Show(TRUE);
        return;
    }
    auto* site = new vkDropSite;
    site->SetName("Default name");
    // The site joins the node type before its editor opens. Closing the editor therefore keeps it,
    // and the refill in the editor's OnClose gives it a row.
    typeEditor->nodeType->AddDropSite(site);
    vkDropSiteEditor* editor = new vkDropSiteEditor(site, this, "Drop Site Editor", FALSE, -1, -1, 500, 400);
    editor->Show(TRUE);
}

void vkDropSitesDialog::EditSite()
{
    vkDropSite* site = SelectedSite();
    if (!site || siteEditor)
        return;
    vkDropSiteEditor* editor = new vkDropSiteEditor(site, this, "Drop Site Editor", FALSE, -1, -1, 500, 400);
    editor->Show(TRUE);
    // Checked after Show, so that a warning appears over an editor the user can already see.
    editor->CheckValidity();
}

void vkDropSitesDialog::DeleteSite()
{
    vkDropSite* site = SelectedSite();
    if (!site)
        return;
    if (typeEditor->InUse()) {
        ReportWarning("Cannot delete this drop site since the definition is in use.", this);
        return;
    }
    // The node type's list lets go of the site before it is freed, and the refill then drops the
    // row that still points to it.
    typeEditor->nodeType->dropSites.DeleteObject(site);
    delete site;
    FillList(nullptr);
}

Bool vkDropSitesDialog::OnClose()
{
    // The site editor goes first because its own OnClose stores the fields into the site and
    // refills siteList, which needs this dialog to be still whole.
    if (siteEditor)
        siteEditor->Close(FALSE);
    siteEditor = nullptr;
    typeEditor->dropSitesDialog = nullptr;
    typeEditor->Enable(TRUE);
    return TRUE;
}

// ---- "Drop Site Editor" ----

vkDropSiteEditor::vkDropSiteEditor(vkDropSite* dropSite, vkDropSitesDialog* owner, const char* title, Bool modal,
                                   int x, int y, int width, int height)
    : qzDialogBox(owner, title, modal, x, y, width, height), site(dropSite), sitesDialog(owner)
{
    sitesDialog->siteEditor = this;
    UseDialogFonts(this, TRUE);
    new qzButton(this, OnEditorOk, "OK");
    new qzButton(this, OnEditorAssign, "Assign new symbol");
    new qzButton(this, OnEditorProperties, "Edit symbol properties");
    new qzButton(this, OnEditorHelp, "Help");
    NewLine();
    nameField = new qzText(this, nullptr, "Drop site name", "", -1, -1, 200, -1, 0, "siteName");
    annotationField = new qzText(this, nullptr, noSymbolLabel, "", -1, -1, 200, -1, 0, "annotationName");
    NewLine();
    available = new qzListBox(this, nullptr, "Available constraints", qzSINGLE, -1, -1, 200, 150, 0, nullptr, 0,
                              "available");
    qzButton* add = new qzButton(this, OnEditorAdd, "Add ->", -1, -1, 80);
    chosen = new qzListBox(this, nullptr, "Drop site constraints", qzSINGLE, -1, -1, 200, 150, 0, nullptr, 0,
                           "chosen");
    // The annotation field above the site's constraints, the "Delete" under "Add ->".
    int chosenX = 0, chosenY = 0, fieldX = 0, fieldY = 0;
    // These positions can be read only once the controls have been laid out, so the annotation
    // field is moved here, taking its x from the constraint list and keeping its own y.
    chosen->GetPosition(&chosenX, &chosenY);
    annotationField->GetPosition(&fieldX, &fieldY);
    annotationField->SetSize(chosenX, fieldY, -1, -1, 0);
    int addX = 0, addY = 0, addWidth = 0, addHeight = 0;
    add->GetPosition(&addX, &addY);
    add->GetSize(&addWidth, &addHeight);
    // Placed 10 units below the bottom of "Add ->": with that button at y 60 and 25 high, this one
    // starts at 95.
    new qzButton(this, OnEditorRemove, "Delete", addX, addY + addHeight + 10, 80);
    FillFields();
    Fit();
    Centre(qzBOTH);
    sitesDialog->Enable(FALSE);
}

// Needs all the controls to exist, so the constructor calls it after the last one. Both lists keep
// constraint pointers as row data, though the site stores ids. An id the composite doesn't know
// gets no row but stays in the site, and without a composite image both lists are empty.
void vkDropSiteEditor::FillFields()
{
    nameField->SetValue(site->GetName() ? site->GetName() : "");
    annotationField->SetValue(site->GetAnnotationName() ? site->GetAnnotationName() : "");
    if (site->GetSymbolName())
        annotationField->SetLabel(qzString("Annotation name (%s)", site->GetSymbolName()));
    else
        annotationField->SetLabel(noSymbolLabel);
    available->Clear();
    CompositeObject* composite = CompositeImage(sitesDialog->typeEditor);
    if (composite)
        for (qzNode* node = composite->GetConstraints().First(); node; node = node->Next()) {
            auto* constraint = (ObjectConstraint*)node->Data();
            available->Append(DescribeConstraint(constraint).c_str(), (char*)constraint);
        }
    chosen->Clear();
    if (composite)
        for (qzNode* node = site->constraints.First(); node; node = node->Next())
            if (ObjectConstraint* constraint = composite->FindConstraint(IdAt(node)))
                chosen->Append(DescribeConstraint(constraint).c_str(), (char*)constraint);
}

// Called from OnClose, so typed text reaches the site when the editor closes, not while the user
// types.
void vkDropSiteEditor::StoreFields()
{
    site->SetName(nameField->GetValue());
    site->SetAnnotationName(annotationField->GetValue());
}

void vkDropSiteEditor::AssignSymbol()
{
    if (sitesDialog->typeEditor->InUse()) {
        qzMessageBox("Cannot assign a new symbol to this drop site since the definition is in use.", "Warning", qzOK,
                     this);
        return;
    }
    vkSymbol* symbol = SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedSymbol() : nullptr;
    // A symbol without a shape, or one drawn as a line, can't serve as a drop site, so the user is
    // sent to the librarian to pick another.
    if (!symbol || !symbol->GetShape() || symbol->GetShape()->IsKindOf(QZ_CLASSINFO(LineObject))) {
        qzMessageBox("Please select an appropriate symbol from a library first.", "Warning", qzOK, this);
        ShowSymbolLibrarian();
        return;
    }
    // The site keeps the symbol and library names, not the symbol pointer; CheckValidity later
    // uses the two names to find the shape again.
    site->SetSymbolName(symbol->GetName());
    site->SetLibraryName(symbol->GetLibrary() ? symbol->GetLibrary()->GetName() : nullptr);
    site->ReadFromShape(symbol->GetShape());
    annotationField->SetLabel(qzString("Annotation name (%s)", symbol->GetName() ? symbol->GetName() : ""));
    // Clears the librarian's choice, so the next assignment needs a fresh pick. The instance can't
    // be null here, since the symbol came from it.
    SymbolLibrarianInstance->SelectSymbol(nullptr);
}

// Gives at most one warning. A site lacking either name is skipped, and a missing symbol ends the
// check before the constraints are looked at.
void vkDropSiteEditor::CheckValidity()
{
    if (!site->GetSymbolName() || !site->GetLibraryName())
        return;
    if (!FindSymbolShape(site->GetLibraryName(), site->GetSymbolName())) {
        qzMessageBox("The drop site symbol is no longer valid.\nPlease choose another.", "Warning",
                     qzOK | qzICON_EXCLAMATION, this);
        return;
    }
    CompositeObject* composite = CompositeImage(sitesDialog->typeEditor);
    if (!composite)
        return;
    for (qzNode* node = site->constraints.First(); node; node = node->Next())
        if (!composite->FindConstraint(IdAt(node))) {
            qzMessageBox("One or more selected constraints are now invalid.\nPlease delete and then replace them.",
                         "Warning", qzOK | qzICON_EXCLAMATION, this);
            return;
        }
}

void vkDropSiteEditor::AddConstraint()
{
    int row = available->GetSelection();
    if (row < 0)
        return;
    auto* constraint = (ObjectConstraint*)available->GetClientData(row);
    // Duplicates are judged by id. If the site holds 2 and 5, adding 5 changes nothing, while
    // adding 7 gives 2, 5, 7.
    for (qzNode* node = site->constraints.First(); node; node = node->Next())
        if (IdAt(node) == constraint->id)
            return;
    chosen->Append(available->GetString(row), (char*)constraint);
    // Stores the number in the pointer slot, widened through intptr_t so that IdAt reads the same
    // value back.
    site->constraints.Append(reinterpret_cast<qzObject*>((intptr_t)constraint->id));
}

void vkDropSiteEditor::RemoveConstraint()
{
    int row = chosen->GetSelection();
    if (row < 0)
        return;
    auto* constraint = (ObjectConstraint*)chosen->GetClientData(row);
    // Matched by id because row and node positions can differ: with ids 4, 9 and 12, where 9 is
    // unknown to the composite, row 1 shows 12, which is the third node.
    for (qzNode* node = site->constraints.First(); node; node = node->Next())
        if (IdAt(node) == constraint->id) {
            // The loop must stop here, since the deleted node can't be asked for its Next().
            site->constraints.DeleteNode(node);
            break;
        }
    chosen->Delete(row);
}

void vkDropSiteEditor::Accept()
{
    if (site->GetSymbolName() && site->GetLibraryName()) {
        Close(FALSE);
        return;
    }
    qzMessageBox("You must associate a drop site symbol from a library!", "Warning", qzOK | qzICON_EXCLAMATION, this);
}

Bool vkDropSiteEditor::OnClose()
{
    Show(FALSE);
    // Stored before the refill, so that the list shows the new name and can select its row by it.
    StoreFields();
    sitesDialog->FillList(site->GetName());
    sitesDialog->siteEditor = nullptr;
    sitesDialog->Enable(TRUE);
    sitesDialog->Show(TRUE);
    return TRUE;
}

// ---- "Drop site properties" ----

int EditDropSiteProperties(vkDropSite* site)
{
    qzBeginBusyCursor();
    double width = site->GetWidth(), height = site->GetHeight();
    // A heap copy owned by this function, because the form is given the variable's address; it is
    // freed at the end. A site without a colour starts as "WHITE".
    char* colour = qzCopyString(site->GetColour() ? site->GetColour() : "WHITE");
    Bool attachments = site->GetAttachmentMode() != 0, spacing = site->GetSpaceAttachments() != 0;
    vkHelpForm* form = new vkHelpForm("Node annotation symbols");
    const long above = qzFORM_LABEL_ABOVE;
    form->Add(qzMakeFormDouble("Width", &width, qzFORM_TEXT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormDouble("Height", &height, qzFORM_TEXT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormString("Colour", &colour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames), nullptr, above,
                               150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormBool("Use attachments", &attachments, qzFORM_CHECKBOX));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormBool("Space arcs equally", &spacing, qzFORM_CHECKBOX));
    form->Add(qzMakeFormNewLine());
    // The form holds the addresses of local variables, so the dialog has to finish before this
    // function goes on to copy them into the site.
    ShowSymbolPropertyDialog(form, nullptr, "Drop site properties");
    // The form writes the variables on OK only.
    site->SetWidth(width);
    site->SetHeight(height);
    site->SetColour(colour);
    // The checkbox shows just zero or non-zero, so a mode already set is kept: mode 2 left ticked
    // stays 2, mode 0 ticked becomes 1, and unticking gives 0.
    if (!attachments)
        site->SetAttachmentMode(0);
    else if (site->GetAttachmentMode() == 0)
        site->SetAttachmentMode(1);
    site->SetSpaceAttachments(spacing ? 1 : 0);
    delete[] colour;
    return 1;
}

// Must run before the Node Type Editor uses this link to open drop sites.
void InstallDropSiteEditor() { NodeTypeEditorLinks.openDropSites = OpenDropSites; }

/*
 * Runs modal property dialogs, in which a form and the window showing it point at each other, and
 * a plainer options dialog. Make builds the dialog, TakeForm puts the form on it and tells the
 * form its window, and ShowModal runs it, in that order. OK or Cancel reaches the form's
 * CloseWindow, which closes the dialog, whose OnClose deletes the form. The options dialog only
 * hides itself and leaves the outcome in accepted.
 */
#include "app/cards/HelpForm.h"

#include "controls/qzButton.h"

#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "foundation/qzHelp.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "foundation/qzGlobals.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(vkPropertyDialog, qzDialogBox)

vkPropertyDialog::vkPropertyDialog() : form(nullptr) {}

vkPropertyDialog::vkPropertyDialog(qzForm* theForm, qzWindow* parentWindow, const char* title, Bool modal, int x,
                                   int y, int width, int height, long style, const char* dialogName)
    : qzDialogBox(parentWindow, title, modal, x, y, width, height, style, dialogName), form(theForm)
{
}

vkPropertyDialog::~vkPropertyDialog()
{
    qzForm* held = form;
    form = nullptr;
    if (held && qzFormExists(held))
        delete held;
}

vkPropertyDialog* vkPropertyDialog::Make(vkHelpForm* form, qzWindow* parent, const char* title, Bool labelsAbove,
                                         int x, int y, int width, int height)
{
    auto* dialog = new vkPropertyDialog(form, parent, title, TRUE, x, y, width, height);
    UseDialogFonts(dialog, labelsAbove);
    // The form member is a plain qzForm, so the derived pointer is kept too: TakeForm needs it to
    // call SetWindow.
    dialog->helpForm = form;
    return dialog;
}

void vkPropertyDialog::TakeForm()
{
    form->AssociatePanel(this);
    if (helpForm)
        helpForm->SetWindow(this);
}

void vkPropertyDialog::ShowModal()
{
    Fit();
    Centre(qzBOTH);
    // A modal Show returns only after the dialog is closed, so the busy cursor has to end before
    // it.
    qzEndBusyCursor();
    Show(TRUE);
}

void vkPropertyDialog::ShowForm(vkHelpForm* form, qzWindow* parent, const char* title, Bool labelsAbove, int x,
                                int y, int width, int height)
{
    vkPropertyDialog* dialog = Make(form, parent, title, labelsAbove, x, y, width, height);
    dialog->TakeForm();
    dialog->ShowModal();
}

Bool vkPropertyDialog::OnClose()
{
    Show(FALSE);
    qzForm* held = form;
    form = nullptr;
    if (held && qzFormExists(held))
        delete held;
    return TRUE;
}

vkHelpForm::vkHelpForm(const char* keyword)
    : qzForm(qzFORM_BUTTON_OK | qzFORM_BUTTON_CANCEL | qzFORM_BUTTON_REVERT | qzFORM_BUTTON_HELP,
             qzFORM_BUTTON_AT_TOP),
      helpKeyword(keyword ? qzCopyString(keyword) : nullptr), window(nullptr)
{
}

vkHelpForm::~vkHelpForm()
{
    delete[] helpKeyword;
}

void vkHelpForm::CloseWindow()
{
    qzWindow* shown = window;
    window = nullptr;
    if (!shown) {
        qzForm::OnOk();  // the panel goes the form's own way
        return;
    }
    panel = nullptr;
    // The dialog must hold this very form, because its OnClose deletes the form it holds,
    // whichever that is.
    if (shown->IsKindOf(QZ_CLASSINFO(vkPropertyDialog)) && ((vkPropertyDialog*)shown)->GetForm() == this) {
        // The dialog's close hides it, deletes this form and has the dialog deleted when the
        // program is next idle.
        shown->Close(FALSE);
        // This form is already deleted here, so no member may be touched after the close.
        return;
    }
    shown->Show(FALSE);
    // A window that does not accept the close is queued for deletion itself, unless the list
    // already holds it.
    if (!shown->Close(TRUE) && !qzPendingDelete.Member(shown))
        qzPendingDelete.Append(shown);
    delete this;
}

// With a window set, the form is gone when this returns, so a derived OnOk has to save its values
// first.
void vkHelpForm::OnOk()
{
    CloseWindow();
}

void vkHelpForm::OnCancel()
{
    CloseWindow();
}

void vkHelpForm::OnHelp()
{
    if (!HelpClient || !helpKeyword)
        return;
    qzBeginBusyCursor();
    HelpClient->LoadFile(Preferences.GetHelpFile());
    HelpClient->KeywordSearch(helpKeyword);
    qzEndBusyCursor();
}

// ---- The cards' options dialog ----

namespace {

void OnOptionsOk(qzWindow& button, qzCommandEvent&)
{
    vkOptionsDialog* dialog = (vkOptionsDialog*)button.GetParent();
    // Set before hiding, since hiding ends the modal loop and the caller then reads it.
    dialog->accepted = TRUE;
    dialog->Show(FALSE);
}

void OnOptionsCancel(qzWindow& button, qzCommandEvent&) { button.GetParent()->Show(FALSE); }

}  // namespace

vkOptionsDialog::vkOptionsDialog(qzWindow* parent, const char* title)
    : qzDialogBox(parent, title, TRUE, 150, 150, 400, 400), accepted(FALSE)
{
    UseDialogFonts(this, FALSE);
    new qzButton(this, OnOptionsOk, "OK");
    new qzButton(this, OnOptionsCancel, "Cancel");
    NewLine();
    NewLine();
}

Bool vkOptionsDialog::OnClose()
{
    Show(FALSE);
    // FALSE stops the close from going further, so the dialog survives for its caller to read and
    // delete.
    return FALSE;
}

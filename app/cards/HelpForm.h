// The application's property dialogs: a form with OK, Revert, Cancel and Help buttons on a modal
// dialog box that owns it.
//
//     qzBeginBusyCursor();
//     vkHelpForm* form = new vkHelpForm("Preferences");
//     vkPropertyDialog* dialog = vkPropertyDialog::Make(form, parent, "Morva Preferences", TRUE);
//     form->Add(...);
//     dialog->TakeForm();
//     dialog->ShowModal();  // returns when OK or Cancel has closed it
#ifndef MORVA_APP_CARDS_HELPFORM_H
#define MORVA_APP_CARDS_HELPFORM_H

#include "controls/qzForm.h"
#include "windows/qzDialogBox.h"

class vkHelpForm;

// A dialog box that owns one form and deletes it when the dialog closes.
class vkPropertyDialog : public qzDialogBox
{
    QZ_DECLARE_DYNAMIC_CLASS(vkPropertyDialog)
public:
    vkPropertyDialog();
    vkPropertyDialog(qzForm* form, qzWindow* parent, const char* title, Bool modal = TRUE, int x = -1, int y = -1,
                     int width = -1, int height = -1, long style = qzDEFAULT_DIALOG_STYLE,
                     const char* name = "dialogBox");
    // A form still held (the dialog went without being closed) goes with it.
    ~vkPropertyDialog() override;

    // The application's modal property dialog on the form: labels in the dialogs' bold font
    // (above their fields when asked), buttons in the dialogs' font.
    static vkPropertyDialog* Make(vkHelpForm* form, qzWindow* parent, const char* title, Bool labelsAbove = FALSE,
                                  int x = -1, int y = -1, int width = -1, int height = -1);
    // The form's items go on the dialog; the caller may add its own items after them.
    void TakeForm();
    // Fitted, centred, the busy cursor the caller began ended, and shown; returns when OK or
    // Cancel has closed it.
    void ShowModal();
    // All three at once, for a form that needs nothing else on its dialog.
    static void ShowForm(vkHelpForm* form, qzWindow* parent, const char* title, Bool labelsAbove = FALSE, int x = -1,
                         int y = -1, int width = -1, int height = -1);

    // Hides the dialog and deletes the form; the close goes on (TRUE).
    Bool OnClose() override;

    qzForm* GetForm() const { return form; }

    qzForm* form;

private:
    vkHelpForm* helpForm = nullptr;  // the form Make was given, told its window by TakeForm
};

// A form whose Help button opens the help file at a keyword of its own.
class vkHelpForm : public qzForm
{
public:
    // The keyword is copied; null: Help does nothing.
    explicit vkHelpForm(const char* helpKeyword);
    ~vkHelpForm() override;

    // Both close the form's window: it is hidden and deleted once the program is idle (the
    // buttons belong to it and are still in their callback), and the form goes.
    void OnOk() override;
    void OnCancel() override;
    // Under the busy cursor: the help client loads the settings' help file and searches the keyword.
    void OnHelp() override;

    // The window that shows the form, set after the form has been associated with it.
    void SetWindow(qzWindow* window) { this->window = window; }
    qzWindow* GetWindow() const { return window; }
    const char* GetHelpKeyword() const { return helpKeyword; }

    char* helpKeyword;
    qzWindow* window;

private:
    void CloseWindow();
};

// The options dialog of the hypertext and media cards: modal, at (150, 150), 400 x 400, labels in
// DialogBoldFont and buttons in DialogFont, with OK and Cancel followed by two new lines; the
// caller adds its fields, fits and shows it, reads `accepted` and deletes it. Both buttons and
// the close box only hide it, which ends its modal loop.
class vkOptionsDialog : public qzDialogBox
{
public:
    vkOptionsDialog(qzWindow* parent, const char* title);
    Bool OnClose() override;

    Bool accepted;
};

#endif

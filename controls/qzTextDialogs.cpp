// The text-entry, choice and message dialogs.
#include "controls/qzTextDialogs.h"

#include <string.h>

#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzText.h"
#include "foundation/qzList.h"
#include "foundation/qzStandardText.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"

// The one result that the dialogs share: the button handlers write it, and the function that ran
// the dialog reads it after Run. The strings and the selection array stay owned here and are freed
// when a later OK replaces them, so a caller that keeps a returned string must copy it.
qzDialogResults qzDialogResult = {qzCANCEL, nullptr, nullptr, -1, nullptr, nullptr, 0};

// Starts with the code for cancel, so a dialog ended by its close box counts as cancelled. The
// other result fields keep what an earlier dialog left in them and mean something only once the
// code has been checked. A null textItem or listBox tells OnOk that there is nothing to collect
// from it.
qzGenericDialogBox::qzGenericDialogBox(qzWindow* parentWindow, const char* title, Bool isModal, int x, int y,
                                       int width, int height, long style)
    : qzDialogBox(parentWindow, title, isModal, x, y, width, height, style, "dialog"), textItem(nullptr),
      listBox(nullptr)
{
    qzDialogResult.code = qzCANCEL;
}

namespace {

// The old string is freed before the new one is copied, so value must not point into *slot. A null
// value leaves the slot null.
void ReplaceString(char** slot, const char* value)
{
    delete[] *slot;
    *slot = value ? qzCopyString(value) : nullptr;
}

// The dialog of a button, while it is shown. An ended dialog waits hidden for deletion at idle
// time: a press that reaches it late (a second click queued behind the first) must not write the
// shared result that the next dialog is filling.
qzGenericDialogBox* DialogOf(qzWindow& item)
{
    // The search ends at the nearest dialog: if that one is hidden the result is null, even if a
    // shown dialog lies further out.
    for (qzWindow* w = item.GetParent(); w; w = w->GetParent())
        if (w->IsKindOf(QZ_CLASSINFO(qzDialogBox)))
            return w->IsShown() ? (qzGenericDialogBox*)w : nullptr;
    return nullptr;
}

// The dialog is hidden, which ends its modal loop, and deleted at idle time.
void EndDialog(qzGenericDialogBox* dialog)
{
    dialog->Show(FALSE);
    dialog->Close(TRUE);
}

void OnOk(qzWindow& item, qzCommandEvent&)
{
    qzGenericDialogBox* dialog = DialogOf(item);
    if (!dialog)
        return;
    // The input is collected now, while the controls still exist; once Run has returned the dialog
    // may be gone.
    if (dialog->textItem)
        ReplaceString(&qzDialogResult.text, dialog->textItem->GetValue());
    if (qzListBox* list = dialog->listBox) {
        if (list->GetSelectionMode() == qzSINGLE) {
            ReplaceString(&qzDialogResult.chosenString, list->GetStringSelection());
            qzDialogResult.chosenIndex = list->GetSelection();
            // With nothing selected the index is below 0, and GetClientData must not be asked for
            // it.
            qzDialogResult.chosenData =
                qzDialogResult.chosenIndex >= 0 ? list->GetClientData(qzDialogResult.chosenIndex) : nullptr;
        } else {
            // The indices are copied so that they outlive the list box. With entries 1 and 3
            // selected, count is 2 and selections becomes {1, 3}; with none selected the array
            // stays null.
            int* chosen = nullptr;
            int count = list->GetSelections(&chosen);
            delete[] qzDialogResult.selections;
            qzDialogResult.selections = nullptr;
            if (count > 0) {
                qzDialogResult.selections = new int[count];
                memcpy(qzDialogResult.selections, chosen, count * sizeof(int));
            }
            qzDialogResult.selectionCount = count;
        }
    }
    // The code has to be set before EndDialog, because hiding the dialog lets Run return to the
    // function that reads it.
    qzDialogResult.code = qzOK;
    EndDialog(dialog);
}

// Writes no code: the dialog's constructor has already stored the one for cancel.
void OnCancel(qzWindow& item, qzCommandEvent&)
{
    if (qzGenericDialogBox* dialog = DialogOf(item))
        EndDialog(dialog);
}

void OnYes(qzWindow& item, qzCommandEvent&)
{
    if (qzGenericDialogBox* dialog = DialogOf(item)) {
        qzDialogResult.code = qzYES;
        EndDialog(dialog);
    }
}

void OnNo(qzWindow& item, qzCommandEvent&)
{
    if (qzGenericDialogBox* dialog = DialogOf(item)) {
        qzDialogResult.code = qzNO;
        EndDialog(dialog);
    }
}

void OnTextEnter(qzWindow& item, qzCommandEvent& event)
{
    // The text item sends its focus and change events to this same callback; without the test the
    // first keystroke would end the dialog.
    if (event.GetEventType() == qzEVENT_TYPE_TEXT_ENTER_COMMAND)
        OnOk(item, event);
}

// One message item per line of the message; an empty message gives none, a final newline an
// empty last line.
void AddMessageLines(qzPanel* dialog, const char* message, qzList& lines)
{
    if (!message || !*message)
        return;
    const char* start = message;
    for (;;) {
        // For "a\nb\n" the pieces are "a", "b" and an empty one: after the second newline start is
        // at the terminator, strchr finds nothing, and the loop ends after adding that last piece.
        const char* end = strchr(start, '\n');
        size_t length = end ? (size_t)(end - start) : strlen(start);
        char* piece = new char[length + 1];
        memcpy(piece, start, length);
        piece[length] = 0;
        lines.Append((qzObject*)new qzMessage(dialog, piece, -1, -1, 0, "message"));
        delete[] piece;
        dialog->NewLine();
        if (!end)
            break;
        start = end + 1;
    }
}

void CentreLines(qzList& lines)
{
    for (qzNode* node = lines.First(); node; node = node->Next())
        ((qzWindow*)node->Data())->Centre(qzHORIZONTAL);
}

// Fit, centre the lines when asked, and centre the dialog along each axis given below 0.
void Place(qzGenericDialogBox* dialog, qzList& lines, Bool centre, int x, int y)
{
    // Fit has to come first, because centring depends on the final size, and the dialogs are
    // created with a provisional one.
    dialog->Fit();
    if (centre)
        CentreLines(lines);
    // Zero counts as a given coordinate. With x -1 and y 40 the dialog is centred horizontally
    // only.
    if (x < 0 && y < 0)
        dialog->Centre(qzBOTH);
    else if (x < 0)
        dialog->Centre(qzHORIZONTAL);
    else if (y < 0)
        dialog->Centre(qzVERTICAL);
}

// Shows the dialog until a button or the close box ends it. The dialog may be gone afterwards;
// the lines belong to it.
void Run(qzGenericDialogBox* dialog, qzList& lines)
{
    dialog->Show(TRUE);
    // Only the list is emptied here. The callers must not touch the dialog after this either, and
    // take what they need from qzDialogResult.
    lines.Clear();
}

const char* Text(int index) { return qzStandardTextTable[index]; }

// The list dialogs: the message lines, then the list box the caller adds, then the buttons.
qzGenericDialogBox* BeginChoice(const char* message, const char* caption, qzWindow* parent, int x, int y,
                                qzList& lines)
{
    qzGenericDialogBox* dialog = new qzGenericDialogBox(parent, caption, TRUE, x, y, 600, 600);
    AddMessageLines(dialog, message, lines);
    dialog->NewLine();
    return dialog;
}

void EndChoice(qzGenericDialogBox* dialog, qzList& lines, Bool centre, int x, int y, const char* ok,
               const char* cancel)
{
    dialog->NewLine();
    qzButton* okButton = new qzButton(dialog, OnOk, ok);
    new qzButton(dialog, OnCancel, cancel);
    // SetDefault makes OK the button that Return presses.
    okButton->SetDefault();
    Place(dialog, lines, centre, x, y);
}

// The chosen index, or -1. With withData the entries are appended one by one with their client
// data (null data for every entry when no array is given).
int SingleChoice(const char* message, const char* caption, int n, char* choices[], Bool withData,
                 char* clientData[], qzWindow* parent, int x, int y, Bool centre, int width, int height)
{
    // The busy cursor covers only the building of the dialog. It has to end before Run, which does
    // not return until the user has finished.
    qzBeginBusyCursor();
    qzList lines;
    qzGenericDialogBox* dialog = BeginChoice(message, caption, parent, x, y, lines);
    qzListBox* list;
    if (withData) {
        // The list is created empty here, because its constructor takes the strings but no client
        // data; Append then adds each string together with its own.
        list = new qzListBox(dialog, nullptr, nullptr, qzSINGLE, -1, -1, width, height, 0, nullptr, 0, "listBox");
        list->SetSelection(0);
        for (int i = 0; i < n; i++)
            list->Append(choices[i], clientData ? clientData[i] : nullptr);
    } else {
        list = new qzListBox(dialog, nullptr, nullptr, qzSINGLE, -1, -1, width, height, n, choices, 0, "listBox");
    }
    // The first entry is preselected, so pressing OK at once gives index 0.
    list->SetSelection(0);
    dialog->listBox = list;
    EndChoice(dialog, lines, centre, x, y, Text(qzSTD_OK), Text(qzSTD_CANCEL));
    qzEndBusyCursor();
    Run(dialog, lines);
    // The code is tested first because after a cancel chosenIndex may still hold an earlier
    // dialog's choice. OK with nothing selected also gives -1, so callers cannot tell it from a
    // cancel.
    return qzDialogResult.code == qzOK ? qzDialogResult.chosenIndex : -1;
}

}  // namespace

// Returns the shared result's own string, or null unless the dialog ended with OK. The pointer
// holds until a later text dialog is confirmed. Return in the text item works like the OK button,
// through OnTextEnter.
char* qzGetTextFromUser(const char* message, const char* caption, const char* defaultValue, qzWindow* parent,
                        int x, int y, Bool centre)
{
    qzBeginBusyCursor();
    qzList lines;
    qzGenericDialogBox* dialog = new qzGenericDialogBox(parent, caption, TRUE, x, y, 1000, 1000);
    AddMessageLines(dialog, message, lines);
    dialog->NewLine();
    dialog->textItem = new qzText(dialog, OnTextEnter, nullptr, defaultValue, -1, -1, 320, -1, 0, "text");
    dialog->NewLine();
    qzButton* ok = new qzButton(dialog, OnOk, Text(qzSTD_OK));
    new qzButton(dialog, OnCancel, Text(qzSTD_CANCEL));
    ok->SetDefault();
    Place(dialog, lines, centre, x, y);
    dialog->textItem->SetFocus();
    qzEndBusyCursor();
    Run(dialog, lines);
    return qzDialogResult.code == qzOK ? qzDialogResult.text : nullptr;
}

char* qzGetSingleChoice(const char* message, const char* caption, int n, char* choices[], qzWindow* parent, int x,
                        int y, Bool centre, int width, int height)
{
    int index = SingleChoice(message, caption, n, choices, FALSE, nullptr, parent, x, y, centre, width, height);
    // Without the test a cancelled dialog would hand out the string chosen in an earlier one.
    return index >= 0 ? qzDialogResult.chosenString : nullptr;
}

int qzGetSingleChoiceIndex(const char* message, const char* caption, int n, char* choices[], qzWindow* parent,
                           int x, int y, Bool centre, int width, int height)
{
    return SingleChoice(message, caption, n, choices, FALSE, nullptr, parent, x, y, centre, width, height);
}

char* qzGetSingleChoiceData(const char* message, const char* caption, int n, char* choices[], char* clientData[],
                            qzWindow* parent, int x, int y, Bool centre, int width, int height)
{
    int index = SingleChoice(message, caption, n, choices, TRUE, clientData, parent, x, y, centre, width, height);
    // Null can mean a cancel or an entry whose client data is null; qzGetSingleChoiceIndex tells a
    // cancel from a chosen entry.
    return index >= 0 ? qzDialogResult.chosenData : nullptr;
}

// The selection array goes both ways: its first nSelected entries are preselected, and after OK it
// receives the chosen indices, so it needs room for n even when nSelected is smaller. Returns
// their number, which may be 0, or -1 with the array untouched when the dialog was not confirmed.
int qzGetMultipleChoice(const char* message, const char* caption, int n, char* choices[], int nSelected,
                        int* selection, qzWindow* parent, int x, int y, Bool centre, int width, int height)
{
    qzList lines;
    qzGenericDialogBox* dialog = BeginChoice(message, caption, parent, x, y, lines);
    qzListBox* list =
        new qzListBox(dialog, nullptr, nullptr, qzMULTIPLE, -1, -1, width, height, n, choices, 0, "listBox");
    // Indices outside the list are skipped: with n 3 and a selection of {0, 5} only entry 0 is
    // preselected.
    for (int i = 0; i < nSelected; i++)
        if (selection[i] >= 0 && selection[i] < n)
            list->SetSelection(selection[i], TRUE);
    dialog->listBox = list;
    EndChoice(dialog, lines, centre, x, y, "OK", "Cancel");
    // Only qzOK is looked for below, so 0 counts as not confirmed. OnCancel and the close box
    // leave it as it is.
    qzDialogResult.code = 0;
    Run(dialog, lines);
    if (qzDialogResult.code != qzOK)
        return -1;
    // The caller's array has room for n entries; a list of n entries cannot give more.
    int count = qzDialogResult.selectionCount;
    if (count > n)
        count = n;
    for (int i = 0; i < count; i++)
        selection[i] = qzDialogResult.selections[i];
    return count;
}

// Returns the code of the button that ended the dialog. The close box gives qzCANCEL even when the
// style asked for no such button, since that is the constructor's starting value.
int qzGenericMessageBox(const char* message, const char* caption, long style, qzWindow* parent, int x, int y)
{
    qzBeginBusyCursor();
    qzList lines;
    qzGenericDialogBox* dialog = new qzGenericDialogBox(parent, caption, TRUE, x, y, 1000, 1000);
    AddMessageLines(dialog, message, lines);
    dialog->NewLine();
    dialog->NewLine();
    qzButton* yes = nullptr;
    qzButton* ok = nullptr;
    int buttons = 0;
    if (style & qzYES_NO) {
        yes = new qzButton(dialog, OnYes, Text(qzSTD_YES));
        new qzButton(dialog, OnNo, Text(qzSTD_NO));
        buttons += 2;
    }
    if (style & qzOK) {
        ok = new qzButton(dialog, OnOk, Text(qzSTD_OK));
        buttons++;
    }
    if (style & qzCANCEL) {
        new qzButton(dialog, OnCancel, Text(qzSTD_CANCEL));
        buttons++;
    }
    // OK goes before Yes as the default button. A box with neither, such as one with Cancel alone,
    // gets no default and no explicit focus.
    qzButton* preferred = ok ? ok : yes;
    if (preferred)
        preferred->SetDefault();
    Place(dialog, lines, (style & qzCENTRE) ? TRUE : FALSE, x, y);
    // A lone OK button is centred, which has to wait until Place has fitted the dialog to its
    // final width. With qzOK and qzCANCEL together buttons is 2, and the row stays where the panel
    // put it.
    if (ok && buttons == 1)
        ok->Centre(qzHORIZONTAL);
    if (preferred)
        preferred->SetFocus();
    qzEndBusyCursor();
    Run(dialog, lines);
    return qzDialogResult.code;
}

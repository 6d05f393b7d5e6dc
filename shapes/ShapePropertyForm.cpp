/*
 * Runs the modal property dialogs and supplies the choices and prompts they use.
 * ShowShapePropertyDialog ties a form to a new dialog, and from then on each points at the other.
 * OK, Cancel and a close from the window menu all end in ShapePropertyForm::Close, which hides the
 * dialog, queues it for deletion and deletes the form. A form therefore has to be made with new,
 * and its pointer is dead once the dialog has been closed.
 */
#include "shapes/ShapePropertyForm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/qzListBox.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzHelp.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ShapeLibrary.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"

// The null at the end is what stops ShapeNameChoices, which is given no count.
const char* const ShapeColourNames[] = {
    "BLACK",      "BLUE",       "BROWN",   "CORAL",  "CYAN", "DARK GREY", "DARK GREEN", "DIM GREY",
    "GREY",       "GREEN",      "LIGHT BLUE", "LIGHT GREY", "MAGENTA", "MAROON", "NAVY", "ORANGE",
    "PURPLE",     "RED",        "TURQUOISE", "VIOLET", "WHITE", "YELLOW", nullptr,
};

const char* const PenStyleNames[] = {"Solid", "Short Dash", "Long Dash", "Dot", "Dot Dash", nullptr};

namespace {

// Runs parallel to PenStyleNames: entry i is the style of name i, so "Dot" at 3 gives qzDOT. This
// table has no end mark and the loops stop at the null of the names, so a new name needs its style
// at the same place here.
const int PenStyles[] = {qzSOLID, qzSHORT_DASH, qzLONG_DASH, qzDOT, qzDOT_DASH};

// The match is exact, case included: "solid" gives -1, as does a null name.
int PenStyleIndex(const char* name)
{
    for (int i = 0; name && PenStyleNames[i]; ++i)
        if (std::strcmp(name, PenStyleNames[i]) == 0)
            return i;
    return -1;
}

}  // namespace

// The result qzSOLID can mean either "Solid" or an unknown name; IsPenStyleName tells the two
// apart.
int PenStyleFromName(const char* name)
{
    const int index = PenStyleIndex(name);
    return index >= 0 ? PenStyles[index] : qzSOLID;
}

Bool IsPenStyleName(const char* name)
{
    return PenStyleIndex(name) >= 0;
}

const char* PenStyleName(int style)
{
    for (int i = 0; PenStyleNames[i]; ++i)
        if (PenStyles[i] == style)
            return PenStyleNames[i];
    return "Solid";
}

// Each string is copied because the constraint frees its strings, and the names passed in may be
// constants. The casts only let character pointers travel in a list of objects.
qzList* ShapeNameChoices(const char* const names[], const char* first)
{
    qzList* strings = new qzList;
    if (first)
        strings->Append((qzObject*)qzCopyString(first));
    for (int i = 0; names[i]; ++i)
        strings->Append((qzObject*)qzCopyString(names[i]));
    qzFormItemConstraint* constraint = qzMakeConstraintStringList(strings);
    // The constraint frees the strings and the list with itself.
    constraint->localList = TRUE;
    qzList* constraints = new qzList;
    constraints->Append(constraint);
    return constraints;
}

namespace {

// The dialog of a property form; a close from the window menu takes the form with it.
class ShapePropertyDialog : public qzDialogBox
{
public:
    ShapePropertyDialog(ShapePropertyForm* theForm, qzWindow* parent, const char* title)
        : qzDialogBox(parent, title, TRUE, -1, -1, -1, -1, qzDEFAULT_DIALOG_STYLE), form(theForm)
    {
    }
    Bool OnClose() override
    {
        // The form may already have been deleted by OK or Cancel while this dialog waits for
        // deletion, so the pointer is checked with qzFormExists before it is used. The dialog must
        // also still be the form's own. Clearing the member first keeps a repeated close from
        // cancelling twice.
        ShapePropertyForm* held = form;
        form = nullptr;
        if (held && qzFormExists(held) && held->GetDialog() == this)
            held->OnCancel();
        else
            Show(FALSE);
        return TRUE;
    }

    ShapePropertyForm* form;
};

}  // namespace

void ShowShapePropertyDialog(ShapePropertyForm* form, qzWindow* parent, const char* title)
{
    ShapePropertyDialog* dialog = new ShapePropertyDialog(form, parent, title);
    if (ObjectLabelFont)
        dialog->SetLabelFont(ObjectLabelFont);
    if (ObjectButtonFont)
        dialog->SetButtonFont(ObjectButtonFont);
    form->AssociatePanel(dialog);
    // Close and OnClose both depend on this link, so it has to be set before the dialog shows;
    // without it Close would take the path of a form that has no dialog.
    form->SetDialog(dialog);
    dialog->Fit();
    dialog->Centre(qzBOTH);
    qzEndBusyCursor();
    // Being modal, this returns after the form has deleted itself, so nothing below may touch the
    // form.
    dialog->Show(TRUE);
}

ShapePropertyForm::ShapePropertyForm(const char* keyword)
    : qzForm(qzFORM_BUTTON_OK | qzFORM_BUTTON_CANCEL | qzFORM_BUTTON_REVERT | qzFORM_BUTTON_HELP,
             qzFORM_BUTTON_AT_TOP),
      helpKeyword(keyword ? qzCopyString(keyword) : nullptr), dialog(nullptr)
{
}

ShapePropertyForm::~ShapePropertyForm()
{
    delete[] helpKeyword;
}

void ShapePropertyForm::Close()
{
    // The member is cleared before the dialog is hidden, so a window close arriving meanwhile
    // fails the GetDialog test in OnClose and doesn't enter here again.
    qzDialogBox* shown = dialog;
    dialog = nullptr;
    if (!shown) {
        // Cancel comes through here too when the form was put on a panel without SetDialog.
        qzForm::OnOk();  // the panel goes the form's own way
        return;
    }
    panel = nullptr;
    // Hiding ends the dialog's modal loop; the dialog holds the button whose callback runs now,
    // so it is deleted only when the program is next idle.
    shown->Show(FALSE);
    // The membership test keeps the dialog from being queued, and so deleted, twice.
    if (!qzPendingDelete.Member(shown))
        qzPendingDelete.Append(shown);
    // Has to stay last, as no member may be used after it; OnOk and OnCancel likewise do nothing
    // after Close returns.
    delete this;
}

void ShapePropertyForm::OnOk()
{
    Close();
}

void ShapePropertyForm::OnCancel()
{
    Close();
}

void ShapePropertyForm::OnHelp()
{
    if (!ObjectHelpInstance || !ObjectHelpFile || !helpKeyword)
        return;
    qzBeginBusyCursor(StockWaitCursor);
    ObjectHelpInstance->LoadFile(ObjectHelpFile);
    ObjectHelpInstance->KeywordSearch(helpKeyword);
    qzEndBusyCursor();
}

int GetPointSizeFromUser(qzWindow* parent, int currentSize)
{
    char offered[32];
    // The current size is offered even when it is above the limit: 72 appears as "72" and is
    // refused if accepted unchanged.
    std::snprintf(offered, sizeof offered, "%d", currentSize > 0 ? currentSize : 10);
    const char* answer = qzGetTextFromUser("Enter point size", "Font size", offered, parent, -1, -1, TRUE);
    if (!answer)
        return 0;
    // Reading stops at the first character that is not a digit: "12pt" is 12.
    const long size = std::strtol(answer, nullptr, 10);
    // Text without a leading number reads as 0 and is refused like 41 or -3. The caller gets 0 for
    // a refusal and for a cancel alike, but only a refusal shows the message.
    if (size >= 1 && size <= 40)
        return (int)size;
    qzMessageBox("Invalid point size!", "Error", qzOK, parent);
    return 0;
}

void FillListBoxFromList(qzListBox* listBox, qzStringList* list)
{
    listBox->Clear();
    if (!list)
        return;
    for (qzNode* node = list->First(); node; node = node->Next())
        listBox->Append((const char*)node->Data());
}

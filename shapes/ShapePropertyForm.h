// The shape library's property dialogs and prompts: the form every property dialog of the library
// shows (OK, Cancel, Revert and Help, the help opening the library's help file at a keyword), the
// point-size prompt, and the filling of a list box from a list of strings.
//
// A property dialog is built as
//     ShapePropertyForm* form = new ShapePropertyForm("Keyword");
//     form->Add(...);
//     ShowShapePropertyDialog(form, parent, "Title");  // returns once OK or Cancel closed it
#ifndef MORVA_SHAPES_SHAPEPROPERTYFORM_H
#define MORVA_SHAPES_SHAPEPROPERTYFORM_H

#include "controls/qzForm.h"

class qzDialogBox;
class qzListBox;
class qzStringList;

class ShapePropertyForm : public qzForm
{
public:
    // The keyword is copied; null: Help does nothing.
    explicit ShapePropertyForm(const char* helpKeyword);
    ~ShapePropertyForm() override;

    // Both hide the dialog and have it deleted once the program is idle (the pressed button is
    // its own and still in its callback), then delete the form; OK has stored the values first.
    void OnOk() override;
    void OnCancel() override;
    // Under the busy cursor: the library's help client opens its help file at the keyword.
    // Without a help client, help file or keyword, nothing happens.
    void OnHelp() override;

    void SetDialog(qzDialogBox* box) { dialog = box; }
    qzDialogBox* GetDialog() const { return dialog; }
    const char* GetHelpKeyword() const { return helpKeyword; }

protected:
    void Close();

    char* helpKeyword;
    qzDialogBox* dialog;
};

// Shows the form in a modal dialog of that title: the library's fonts when it has them, fitted
// and centred; the busy cursor a caller began is ended just before it shows. Closing the dialog
// from its window menu deletes the form as Cancel does.
void ShowShapePropertyDialog(ShapePropertyForm* form, qzWindow* parent, const char* title);

// The colour names the property dialogs offer, and the pen style names, null-terminated.
extern const char* const ShapeColourNames[];
extern const char* const PenStyleNames[];
// A pen style by its name ("Solid", "Short Dash", "Long Dash", "Dot", "Dot Dash"): solid for any
// other name, or none. And the name of a style: "Solid" for any other style.
int PenStyleFromName(const char* name);
Bool IsPenStyleName(const char* name);
const char* PenStyleName(int style);
// The constraint list of a choice among the names (after `first`, when given): a new list for a
// form item.
qzList* ShapeNameChoices(const char* const names[], const char* first = nullptr);

// Asks for a point size from 1 to 40 (the current one offered, 10 when it is not above 0); 0 when
// cancelled or refused.
int GetPointSizeFromUser(qzWindow* parent, int currentSize);
// Empties the list box and appends the strings of the list, when one is given, in order.
void FillListBoxFromList(qzListBox* listBox, qzStringList* list);

#endif

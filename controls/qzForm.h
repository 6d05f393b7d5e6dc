// Forms: program variables bound to controls on a panel or dialog box.
//
// Each field is a qzFormItem (label, pointer to the variable, control kind, constraints, size,
// style) added to a qzForm. Associating the form with a panel makes one control per item, fills
// each from its variable and adds the form's buttons (OK, Update, Revert, Cancel, Help). OK and
// Update read the controls back in order: the text is converted to the variable's type,
// checked against the item's constraints and stored; the first failure is shown in a message
// box and stops the reading.
#ifndef MORVA_CONTROLS_QZFORM_H
#define MORVA_CONTROLS_QZFORM_H

#include "controls/qzButton.h"
#include "foundation/qzList.h"

class qzForm;
class qzItem;
class qzPanel;

// Value types of form items.
enum qzFormValueType {
    qzFORM_INT = 1,
    qzFORM_LONG = 2,
    qzFORM_STRING = 3,  // the variable is a char* holding a heap string (delete[])
    qzFORM_BOOL = 4,
    qzFORM_FLOAT = 5,
    qzFORM_DOUBLE = 6,
    qzFORM_NEWLINE_TYPE = 10,
    qzFORM_BUTTON_TYPE = 11,
    qzFORM_MESSAGE_TYPE = 12
};

// Control kinds of form items.
enum qzFormItemKind {
    qzFORM_DEFAULT = 1,  // the builder picks the kind
    qzFORM_SINGLE_LIST = 2,
    qzFORM_CHOICE = 4,
    qzFORM_CHECKBOX = 5,
    qzFORM_TEXT = 6,
    qzFORM_MULTITEXT = 7,
    qzFORM_SLIDER = 8,
    qzFORM_NEWLINE = 10,
    qzFORM_BUTTON = 11,
    qzFORM_MESSAGE = 12,
    qzFORM_RADIOBOX = 13
};

// Constraint kinds.
#define qzFORM_CONSTRAINT_ONE_OF 1
#define qzFORM_CONSTRAINT_RANGE 2
#define qzFORM_CONSTRAINT_FUNCTION 3

// The form's buttons, and where they stand.
#define qzFORM_BUTTON_OK 1
#define qzFORM_BUTTON_CANCEL 2
#define qzFORM_BUTTON_UPDATE 4
#define qzFORM_BUTTON_REVERT 8
#define qzFORM_BUTTON_HELP 16
#define qzFORM_BUTTON_AT_TOP 1
#define qzFORM_BUTTON_AT_BOTTOM 2

// Item style: the label stands above the control.
#define qzFORM_LABEL_ABOVE 2

// The room a validator has for its message, terminator included.
#define qzFORM_MESSAGE_SIZE 1000

// A validator: (value type, value, label, message buffer) -> TRUE to accept. For a string item
// the value is the string itself, for the other types a pointer to the value read. A refusal
// leaves its text in the buffer (qzFORM_MESSAGE_SIZE characters).
typedef Bool (*qzFormValidator)(int type, char* value, char* label, char* message);

class qzRealRange : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzRealRange)
public:
    qzRealRange(double low, double high) : lo(low), hi(high) {}
    double lo, hi;
};

class qzFormItemConstraint : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzFormItemConstraint)
public:
    explicit qzFormItemConstraint(int kind);
    // A one-of constraint frees a list it made itself (strings, nodes, list); a range
    // constraint deletes its range; a borrowed list and a function are left alone.
    ~qzFormItemConstraint() override;
    qzFormItemConstraint(const qzFormItemConstraint&) = delete;
    qzFormItemConstraint& operator=(const qzFormItemConstraint&) = delete;

    int type;
    Bool localList;
    qzList* list;          // one-of: null-terminated strings
    qzRealRange* range;    // range: owned
    qzFormValidator validator;
};

class qzFormItem : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFormItem)
public:
    qzFormItem(int valueType, int kind);
    // Frees the texts, leaves the form's list, deletes the constraints and their list; the
    // control stays with its panel.
    ~qzFormItem() override;
    qzFormItem(const qzFormItem&) = delete;
    qzFormItem& operator=(const qzFormItem&) = delete;

    // Conversions. The string-to-number ones show "Parameter violation" and answer FALSE for a
    // text that is not wholly a number (white space may follow it).
    virtual Bool StringToFloat(char* text, float* result);
    virtual Bool StringToDouble(char* text, double* result);
    // "%.6g" in a buffer shared by all items (one for each type), valid until the next call.
    virtual char* FloatToString(float value);
    virtual char* DoubleToString(double value);
    virtual Bool StringToInt(char* text, int* result);
    virtual Bool StringToLong(char* text, long* result);
    virtual char* IntToString(int value);
    virtual char* LongToString(long value);

    virtual void MakePanelItem(qzPanel* panel);
    // Variable to control.
    virtual void RevertValue();
    // Control to variable: read, convert, check, store. FALSE leaves the variable as it was.
    virtual Bool UpdateValue();
    virtual Bool CheckLongConstraints(long value, void* valuePointer);
    virtual Bool CheckRealConstraints(double value, void* valuePointer);
    virtual Bool CheckStringConstraints(char* value);
    virtual Bool CheckBoolConstraints(Bool value);

    int GetId() const { return id; }
    int GetType() const { return type; }
    int GetKind() const { return kind; }
    qzItem* GetControl() const { return control; }
    qzForm* GetForm() const { return form; }
    const char* GetLabel() const { return label; }
    qzList* GetConstraints() const { return constraints; }

    int id;
    int type;
    int kind;
    int width, height;
    long style;
    qzForm* form;
    qzItem* control;
    qzList* constraints;
    char* helpString;
    char* label;
    qzFunction buttonFunc;
    void* value;

protected:
    // Shows a failed check with the form's panel as parent and answers FALSE.
    Bool Refuse(const char* message, const char* caption);
    // Range constraints (numeric values only, message entry rangeText) and validators in list
    // order; the first failure is shown.
    Bool CheckConstraints(Bool numeric, double number, int rangeText, void* valuePointer, char* text);
};

// A push button that knows its form.
class qzFormButton : public qzButton
{
public:
    qzFormButton(qzForm* form, qzPanel* panel, qzFunction callback, const char* label);
    qzForm* form;
};

class qzForm : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzForm)
public:
    qzForm(int buttons = qzFORM_BUTTON_OK | qzFORM_BUTTON_CANCEL, int buttonPosition = qzFORM_BUTTON_AT_TOP);
    // Deletes every item; the panel is not touched.
    ~qzForm() override;
    qzForm(const qzForm&) = delete;
    qzForm& operator=(const qzForm&) = delete;

    // A negative id takes a new one from qzNewId.
    void Add(qzFormItem* item, long id = -1);
    qzFormItem* FindItem(long id);
    // 1 when an item was deleted (its control stays on the panel), else 0.
    Bool Delete(long id);
    // The item with that id is deleted and the new one takes its place, its id and the form.
    Bool Replace(long id, qzFormItem* item);
    void AssociatePanel(qzPanel* panel);
    Bool UpdateValues();
    void RevertValues();

    // The button actions. OK and Cancel hide the panel, have it deleted when the program is
    // next idle (a dialog box through its Close) and delete the form.
    virtual void OnOk();
    virtual void OnCancel();
    virtual void OnRevert() {}
    virtual void OnUpdate() {}
    virtual void OnHelp() {}

    void SetEditable(Bool flag) { editable = flag; }
    Bool IsEditable() const { return editable; }
    qzPanel* GetPanel() const { return panel; }
    qzList* GetItems() { return &formItems; }

    int buttons;
    int buttonPosition;
    qzList formItems;
    qzPanel* panel;
    Bool editable;

protected:
    void MakeButtons(qzPanel* panel);
    // Hides the panel, has it deleted in idle time, then deletes the form.
    void Dismiss();
};

// Whether the form still exists (its buttons may outlive it until the panel goes).
Bool qzFormExists(qzForm* form);

// The buttons' callbacks.
void qzFormOkProc(qzWindow& button, qzCommandEvent& event);
void qzFormCancelProc(qzWindow& button, qzCommandEvent& event);
void qzFormUpdateProc(qzWindow& button, qzCommandEvent& event);
void qzFormRevertProc(qzWindow& button, qzCommandEvent& event);
void qzFormHelpProc(qzWindow& button, qzCommandEvent& event);

// Item builders: a new item, the caller's until added to a form; label and help text are
// copied; the constraint list becomes the item's.
qzFormItem* qzMakeFormString(const char* label, char** variable, int kind = qzFORM_DEFAULT,
                             qzList* constraints = nullptr, const char* helpString = nullptr, long style = 0,
                             int width = -1, int height = -1);
qzFormItem* qzMakeFormInt(const char* label, int* variable, int kind = qzFORM_DEFAULT, qzList* constraints = nullptr,
                          const char* helpString = nullptr, long style = 0, int width = -1, int height = -1);
qzFormItem* qzMakeFormLong(const char* label, long* variable, int kind = qzFORM_DEFAULT,
                           qzList* constraints = nullptr, const char* helpString = nullptr, long style = 0,
                           int width = -1, int height = -1);
qzFormItem* qzMakeFormFloat(const char* label, float* variable, int kind = qzFORM_DEFAULT,
                            qzList* constraints = nullptr, const char* helpString = nullptr, long style = 0,
                            int width = -1, int height = -1);
qzFormItem* qzMakeFormDouble(const char* label, double* variable, int kind = qzFORM_DEFAULT,
                             qzList* constraints = nullptr, const char* helpString = nullptr, long style = 0,
                             int width = -1, int height = -1);
qzFormItem* qzMakeFormBool(const char* label, Bool* variable, int kind = qzFORM_DEFAULT,
                           qzList* constraints = nullptr, const char* helpString = nullptr, long style = 0,
                           int width = -1, int height = -1);
qzFormItem* qzMakeFormMessage(const char* label);
qzFormItem* qzMakeFormButton(const char* label, qzFunction callback);
qzFormItem* qzMakeFormNewLine();

// Constraint builders.
qzFormItemConstraint* qzMakeConstraintStringList(qzList* list);
// Copies of the strings up to the first null after the first (a null first is the empty string).
qzFormItemConstraint* qzMakeConstraintStrings(const char* first, ...);
qzFormItemConstraint* qzMakeConstraintRange(double low, double high);
qzFormItemConstraint* qzMakeConstraintFunction(qzFormValidator validator);
qzFormItemConstraint* qzFindConstraint(int kind, qzList* list);

#endif

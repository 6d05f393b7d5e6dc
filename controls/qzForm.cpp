/*
 * Connects program variables to controls on a panel and back. The qzMakeForm functions build items
 * that hold a variable's address, its type, the kind of control and optional constraints, and
 * qzForm::Add hands them to a form. AssociatePanel makes the controls and fills them from the
 * variables through RevertValue, so items have to be added before it. The OK and Update buttons go
 * the other way: UpdateValue converts the control's contents, checks the constraints and stores
 * the result. A dismissed form deletes itself, which is why its button callbacks look it up in
 * liveForms first.
 */
#include "controls/qzForm.h"

#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzMultiText.h"
#include "controls/qzRadioBox.h"
#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzStandardText.h"
#include "foundation/qzUtilities.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"
#include "windows/qzPanel.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzRealRange, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzFormItemConstraint, qzObject)
// A long value with the control the builder picks.
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzFormItem, qzObject, (qzFORM_LONG, qzFORM_DEFAULT))
// OK, Cancel, Update and Revert, at the top.
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzForm, qzObject, (qzFORM_BUTTON_OK | qzFORM_BUTTON_CANCEL | qzFORM_BUTTON_UPDATE |
                                                       qzFORM_BUTTON_REVERT,
                                                   qzFORM_BUTTON_AT_TOP))

namespace {

// The forms that exist; a button whose form is gone does nothing.
qzList liveForms;

const char* Text(int index) { return qzStandardTextTable[index]; }

// printf into a string of whatever length the values need.
std::string Format(const char* format, ...)
{
    // The first vsnprintf uses up its argument list while counting, so it works on a copy and ap
    // stays fresh for the call that writes.
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buffer((size_t)n + 1);
        vsnprintf(buffer.data(), buffer.size(), format, ap);
        text.assign(buffer.data(), (size_t)n);
    }
    va_end(ap);
    return text;
}

Bool OnlySpaceAfter(const char* end)
{
    // Accepts "12 " but not "12x". When no number was found, end is the start of the text, so
    // blank text passes too and the caller's number is 0. The cast is needed because isspace is
    // undefined for negative char values.
    for (; *end; end++)
        if (!isspace((unsigned char)*end))
            return FALSE;
    return TRUE;
}

// The strings of a one-of constraint as the array the list-like controls take.
std::vector<char*> StringsOf(qzFormItemConstraint* oneOf)
{
    // The vector holds the list's own pointers, not copies, so it must not outlive the strings. A
    // missing constraint or list gives an empty vector.
    std::vector<char*> strings;
    if (oneOf && oneOf->list)
        for (qzNode* node = oneOf->list->First(); node; node = node->Next())
            strings.push_back((char*)node->Data());
    return strings;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Constraints

qzFormItemConstraint::qzFormItemConstraint(int kind)
    : type(kind), localList(FALSE), list(nullptr), range(nullptr), validator(nullptr)
{
}

// What is freed depends on the maker: strings copied by qzMakeConstraintStrings (localList) go
// with their list, while a list passed to qzMakeConstraintStringList stays the caller's.
qzFormItemConstraint::~qzFormItemConstraint()
{
    if (type == qzFORM_CONSTRAINT_ONE_OF && localList && list) {
        for (qzNode* node = list->First(); node; node = node->Next())
            delete[] (char*)node->Data();
        delete list;
    }
    if (type == qzFORM_CONSTRAINT_RANGE)
        delete range;
    list = nullptr;
    range = nullptr;
}

qzFormItemConstraint* qzMakeConstraintStringList(qzList* list)
{
    qzFormItemConstraint* c = new qzFormItemConstraint(qzFORM_CONSTRAINT_ONE_OF);
    // Kept by pointer, so the caller's list must outlive the constraint.
    c->list = list;
    return c;
}

qzFormItemConstraint* qzMakeConstraintStrings(const char* first, ...)
{
    qzList* list = new qzList;
    list->Append((qzObject*)qzCopyString(first));
    va_list ap;
    va_start(ap, first);
    for (;;) {
        // The arguments must end with a null const char*; without it va_arg would read past the
        // last one.
        const char* text = va_arg(ap, const char*);
        if (!text)
            break;
        list->Append((qzObject*)qzCopyString(text));
    }
    va_end(ap);
    qzFormItemConstraint* c = new qzFormItemConstraint(qzFORM_CONSTRAINT_ONE_OF);
    c->list = list;
    c->localList = TRUE;
    return c;
}

qzFormItemConstraint* qzMakeConstraintRange(double low, double high)
{
    qzFormItemConstraint* c = new qzFormItemConstraint(qzFORM_CONSTRAINT_RANGE);
    // The constraint owns the range. Both ends count as inside: with 1 and 10, CheckConstraints
    // accepts 10 and refuses 10.5.
    c->range = new qzRealRange(low, high);
    return c;
}

qzFormItemConstraint* qzMakeConstraintFunction(qzFormValidator validator)
{
    qzFormItemConstraint* c = new qzFormItemConstraint(qzFORM_CONSTRAINT_FUNCTION);
    c->validator = validator;
    return c;
}

// Gives the first constraint of the kind. A further range in the list has no effect on a slider's
// ends, though CheckConstraints still applies it.
qzFormItemConstraint* qzFindConstraint(int kind, qzList* list)
{
    if (!list)
        return nullptr;
    for (qzNode* node = list->First(); node; node = node->Next()) {
        qzFormItemConstraint* c = (qzFormItemConstraint*)node->Data();
        if (c && c->type == kind)
            return c;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Items and their builders

qzFormItem::qzFormItem(int valueType, int theKind)
    : id(0), type(valueType), kind(theKind), width(-1), height(-1), style(0), form(nullptr), control(nullptr),
      constraints(nullptr), helpString(nullptr), label(nullptr), buttonFunc(nullptr), value(nullptr)
{
}

// The item owns its texts, its constraint list and the constraints in it, so neither a list nor a
// constraint may be shared between items. The variable and the control are left alone.
qzFormItem::~qzFormItem()
{
    delete[] helpString;
    delete[] label;
    // Taking itself out of the form's list here is what lets Delete, Replace and the form's
    // destructor simply delete an item.
    if (form)
        form->formItems.DeleteObject(this);
    if (constraints) {
        for (qzNode* node = constraints->First(); node; node = node->Next())
            delete (qzFormItemConstraint*)node->Data();
        delete constraints;
    }
}

namespace {

qzFormItem* MakeItem(int type, int kind, const char* label, void* variable, qzList* constraints,
                     const char* helpString, long style, int width, int height)
{
    qzFormItem* item = new qzFormItem(type, kind);
    item->label = label ? qzCopyString(label) : nullptr;
    item->helpString = helpString ? qzCopyString(helpString) : nullptr;
    // Label and help text are copied, but the variable is kept by address and must stay valid as
    // long as the item is used. The constraint list passes to the item.
    item->value = variable;
    item->constraints = constraints;
    item->style = style;
    item->width = width;
    item->height = height;
    return item;
}

}  // namespace

qzFormItem* qzMakeFormString(const char* label, char** variable, int kind, qzList* constraints,
                             const char* helpString, long style, int width, int height)
{
    // A one-of constraint supplies strings to choose from, so the default becomes a list box;
    // without one the user types freely. The variable must hold null or a string from new[],
    // because UpdateValue deletes it before storing another.
    if (kind == qzFORM_DEFAULT)
        kind = qzFindConstraint(qzFORM_CONSTRAINT_ONE_OF, constraints) ? qzFORM_SINGLE_LIST : qzFORM_TEXT;
    return MakeItem(qzFORM_STRING, kind, label, variable, constraints, helpString, style, width, height);
}

qzFormItem* qzMakeFormInt(const char* label, int* variable, int kind, qzList* constraints, const char* helpString,
                          long style, int width, int height)
{
    // With a range the slider has ends to work with; otherwise the number is typed.
    if (kind == qzFORM_DEFAULT)
        kind = qzFindConstraint(qzFORM_CONSTRAINT_RANGE, constraints) ? qzFORM_SLIDER : qzFORM_TEXT;
    return MakeItem(qzFORM_INT, kind, label, variable, constraints, helpString, style, width, height);
}

qzFormItem* qzMakeFormLong(const char* label, long* variable, int kind, qzList* constraints, const char* helpString,
                           long style, int width, int height)
{
    if (kind == qzFORM_DEFAULT)
        kind = qzFindConstraint(qzFORM_CONSTRAINT_RANGE, constraints) ? qzFORM_SLIDER : qzFORM_TEXT;
    return MakeItem(qzFORM_LONG, kind, label, variable, constraints, helpString, style, width, height);
}

qzFormItem* qzMakeFormFloat(const char* label, float* variable, int kind, qzList* constraints,
                            const char* helpString, long style, int width, int height)
{
    // Real numbers stay with a text control even when a range is given, since the slider branch of
    // MakePanelItem serves int and long.
    if (kind == qzFORM_DEFAULT)
        kind = qzFORM_TEXT;
    return MakeItem(qzFORM_FLOAT, kind, label, variable, constraints, helpString, style, width, height);
}

qzFormItem* qzMakeFormDouble(const char* label, double* variable, int kind, qzList* constraints,
                             const char* helpString, long style, int width, int height)
{
    if (kind == qzFORM_DEFAULT)
        kind = qzFORM_TEXT;
    return MakeItem(qzFORM_DOUBLE, kind, label, variable, constraints, helpString, style, width, height);
}

qzFormItem* qzMakeFormBool(const char* label, Bool* variable, int kind, qzList* constraints, const char* helpString,
                           long style, int width, int height)
{
    if (kind == qzFORM_DEFAULT)
        kind = qzFORM_CHECKBOX;
    return MakeItem(qzFORM_BOOL, kind, label, variable, constraints, helpString, style, width, height);
}

qzFormItem* qzMakeFormMessage(const char* label)
{
    return MakeItem(qzFORM_MESSAGE_TYPE, qzFORM_MESSAGE, label, nullptr, nullptr, nullptr, 0, -1, -1);
}

qzFormItem* qzMakeFormButton(const char* label, qzFunction callback)
{
    qzFormItem* item = MakeItem(qzFORM_BUTTON_TYPE, qzFORM_BUTTON, label, nullptr, nullptr, nullptr, 0, -1, -1);
    item->buttonFunc = callback;
    return item;
}

qzFormItem* qzMakeFormNewLine()
{
    return MakeItem(qzFORM_NEWLINE_TYPE, qzFORM_NEWLINE, nullptr, nullptr, nullptr, nullptr, 0, -1, -1);
}

// ---------------------------------------------------------------------------------------------
// Conversions

Bool qzFormItem::Refuse(const char* message, const char* caption)
{
    // Returns FALSE so that a check can show its message and fail in one statement. The box has no
    // parent when the item has no form.
    qzMessageBox(message, caption, qzOK, form ? (qzWindow*)form->panel : nullptr);
    return FALSE;
}

Bool qzFormItem::StringToDouble(char* text, double* result)
{
    const char* s = text ? text : "";
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it after success, so an old ERANGE
    // could otherwise be taken for an overflow.
    errno = 0;
    double number = strtod(s, &end);
    // A number too large for a double is refused like any other text that is no number.
    Bool overflow = errno == ERANGE && std::fabs(number) == HUGE_VAL;
    if (!OnlySpaceAfter(end) || overflow)
        return Refuse(Format("'%s' is not a valid real input for:\n\t\"%s\"", s, label ? label : "").c_str(),
                      "Parameter violation");
    *result = number;
    return TRUE;
}

Bool qzFormItem::StringToFloat(char* text, float* result)
{
    double number = 0;
    if (!StringToDouble(text, &number))
        return FALSE;
    // 1e39 fits a double and passes the check above, but it exceeds FLT_MAX (about 3.4e38) and
    // could not be cast to float.
    if (std::fabs(number) > FLT_MAX)
        return Refuse(Format("'%s' is not a valid real input for:\n\t\"%s\"", text ? text : "", label ? label : "")
                          .c_str(),
                      "Parameter violation");
    *result = (float)number;
    return TRUE;
}

Bool qzFormItem::StringToLong(char* text, long* result)
{
    const char* s = text ? text : "";
    char* end = nullptr;
    errno = 0;
    // Base 10 makes "010" read as 10, not as octal 8. In "12.5" reading stops at the point, and
    // the text is refused for what follows.
    long number = strtol(s, &end, 10);
    // Out of range would silently become the largest or smallest long.
    if (!OnlySpaceAfter(end) || errno == ERANGE)
        return Refuse(Format("'%s' is not a valid integer input for:\n\t\"%s\"", s, label ? label : "").c_str(),
                      "Parameter violation");
    *result = number;
    return TRUE;
}

Bool qzFormItem::StringToInt(char* text, int* result)
{
    long number = 0;
    // StringToLong has already shown the message. On Windows int and long are both 32 bits, so its
    // range check serves int as well.
    if (!StringToLong(text, &number))
        return FALSE;
    *result = (int)number;
    return TRUE;
}

char* qzFormItem::FloatToString(float number)
{
    // Shared by the calls of this method: the text lasts until the next one. Six significant
    // digits hide the float's rounding, so 0.1f shows as 0.1 rather than 0.100000001.
    static char buffer[64];
    snprintf(buffer, sizeof buffer, "%.6g", (double)number);
    return buffer;
}

char* qzFormItem::DoubleToString(double number)
{
    // Separate from the buffer of FloatToString, so one result does not overwrite the other. With
    // six significant digits 1234567.0 becomes "1.23457e+06".
    static char buffer[64];
    snprintf(buffer, sizeof buffer, "%.6g", number);
    return buffer;
}

char* qzFormItem::IntToString(int number) { return qzIntToString(number); }

char* qzFormItem::LongToString(long number) { return qzLongToString(number); }

// ---------------------------------------------------------------------------------------------
// Controls

namespace {

// The panel's label position while one control is made.
struct LabelPosition {
    qzPanel* panel;
    Bool above;
    LabelPosition(qzPanel* p, Bool labelAbove) : panel(p), above(labelAbove)
    {
        if (above)
            panel->SetLabelPosition(qzVERTICAL);
    }
    // Runs at the end of the block, also on a break, so the next item starts with horizontal
    // labels. It sets qzHORIZONTAL rather than the position found at the start.
    ~LabelPosition()
    {
        if (above)
            panel->SetLabelPosition(qzHORIZONTAL);
    }
};

}  // namespace

// Makes the control that suits type and kind. Where none fits, or a choice or radio box has no
// constraint, control stays null, and RevertValue and UpdateValue then pass over the item.
void qzFormItem::MakePanelItem(qzPanel* panel)
{
    if (!panel)
        return;
    Bool above = (style & qzFORM_LABEL_ABOVE) != 0;
    qzFormItemConstraint* oneOf = qzFindConstraint(qzFORM_CONSTRAINT_ONE_OF, constraints);
    switch (type) {
    case qzFORM_INT:
    case qzFORM_LONG: {
        LabelPosition position(panel, above);
        if (kind == qzFORM_SLIDER) {
            qzFormItemConstraint* range = qzFindConstraint(qzFORM_CONSTRAINT_RANGE, constraints);
            // The bounds are cut to whole numbers, so 0.5 to 9.9 gives a slider from 0 to 9, while
            // CheckConstraints compares with the uncut bounds. value must not be null for a
            // slider.
            int low = range ? (int)range->range->lo : -100;
            int high = range ? (int)range->range->hi : 100;
            int v = type == qzFORM_INT ? *(int*)value : (int)*(long*)value;
            control = new qzSlider(panel, nullptr, label, v, low, high, 230, -1, -1, 1);
        } else {
            control = new qzText(panel, nullptr, label, "", -1, -1, width, height, 0);
        }
        break;
    }
    case qzFORM_STRING:
        switch (kind) {
        case qzFORM_SINGLE_LIST: {
            LabelPosition position(panel, above);
            // Filled afterwards by Append, so this control is made even without a constraint; the
            // choice and radio box below take their strings at construction.
            qzListBox* list = new qzListBox(panel, nullptr, label, qzSINGLE, -1, -1, width, height, 0, nullptr, 0);
            for (char* s : StringsOf(oneOf))
                list->Append(s);
            control = list;
            break;
        }
        case qzFORM_CHOICE: {
            if (!oneOf)
                break;
            // Has to live until the constructor returns, since the control is given the vector's
            // array.
            std::vector<char*> strings = StringsOf(oneOf);
            LabelPosition position(panel, above);
            control = new qzChoice(panel, nullptr, label, -1, -1, width, height, (int)strings.size(),
                                   strings.empty() ? nullptr : strings.data(), 0);
            break;
        }
        case qzFORM_TEXT: {
            LabelPosition position(panel, above);
            control = new qzText(panel, nullptr, label, "", -1, -1, width, height, 0);
            break;
        }
        case qzFORM_MULTITEXT: {
            LabelPosition position(panel, above);
            control = new qzMultiText(panel, nullptr, label, "", -1, -1, width, height, 0);
            break;
        }
        case qzFORM_RADIOBOX: {
            // As many buttons as the constraint has strings; none without one.
            if (!oneOf)
                break;
            std::vector<char*> strings = StringsOf(oneOf);
            // A radio box gets its label above, whatever the style says.
            LabelPosition position(panel, TRUE);
            control = new qzRadioBox(panel, nullptr, label, -1, -1, width, height, (int)strings.size(),
                                     strings.empty() ? nullptr : strings.data(), 1, qzFLAT);
            break;
        }
        default:
            break;
        }
        break;
    case qzFORM_BOOL: {
        LabelPosition position(panel, above);
        control = new qzCheckBox(panel, nullptr, label, -1, -1, width, height, 0);
        break;
    }
    case qzFORM_FLOAT:
    case qzFORM_DOUBLE: {
        LabelPosition position(panel, above);
        control = new qzText(panel, nullptr, label, "", -1, -1, width, height, 0);
        break;
    }
    case qzFORM_NEWLINE_TYPE:
        panel->NewLine();
        break;
    case qzFORM_BUTTON_TYPE:
        control = new qzButton(panel, buttonFunc, label, -1, -1, width, height, 0);
        break;
    case qzFORM_MESSAGE_TYPE:
        control = new qzMessage(panel, label, -1, -1, 0);
        break;
    default:
        break;
    }
}

void qzFormItem::RevertValue()
{
    // Messages, buttons and new lines have no variable and end here.
    if (!control || !value)
        return;
    switch (type) {
    case qzFORM_INT:
    case qzFORM_LONG: {
        long v = type == qzFORM_INT ? (long)*(int*)value : *(long*)value;
        if (kind == qzFORM_SLIDER)
            ((qzSlider*)control)->SetValue((int)v);
        else if (kind == qzFORM_TEXT)
            ((qzText*)control)->SetValue(type == qzFORM_INT ? IntToString((int)v) : LongToString(v));
        break;
    }
    case qzFORM_STRING: {
        char* v = *(char**)value;
        switch (kind) {
        case qzFORM_SINGLE_LIST: {
            qzListBox* list = (qzListBox*)control;
            // A null string, or a search result of 0 or below, selects entry 0. The choice and the
            // radio box follow the same rule.
            int index = v ? list->FindString(v) : 0;
            list->SetSelection(index > 0 ? index : 0, TRUE);
            break;
        }
        case qzFORM_CHOICE: {
            qzChoice* choice = (qzChoice*)control;
            int index = v ? choice->FindString(v) : 0;
            choice->SetSelection(index > 0 ? index : 0);
            break;
        }
        case qzFORM_RADIOBOX: {
            qzRadioBox* radio = (qzRadioBox*)control;
            int index = v ? radio->FindString(v) : 0;
            radio->SetSelection(index > 0 ? index : 0);
            break;
        }
        case qzFORM_TEXT:
        case qzFORM_MULTITEXT:
            if (v)
                ((qzText*)control)->SetValue(v);
            break;
        default:
            break;
        }
        break;
    }
    case qzFORM_BOOL:
        if (kind == qzFORM_CHECKBOX)
            ((qzCheckBox*)control)->SetValue(*(Bool*)value);
        break;
    case qzFORM_FLOAT:
        if (kind == qzFORM_TEXT)
            ((qzText*)control)->SetValue(FloatToString(*(float*)value));
        break;
    case qzFORM_DOUBLE:
        if (kind == qzFORM_TEXT)
            ((qzText*)control)->SetValue(DoubleToString(*(double*)value));
        break;
    default:
        break;
    }
}

namespace {

// An int or long read from its text (kinds text and multi-line text) or slider; other kinds
// read 0. Checked, then stored.
template <class T, class Convert> Bool ReadInteger(qzFormItem* item, Bool isText, T* variable, Convert convert)
{
    T v = 0;
    if (item->kind == qzFORM_TEXT || item->kind == qzFORM_MULTITEXT) {
        // isText guards the cast, so GetValue is called on a control that really is a qzText. A
        // failed conversion has already shown its message.
        if (!isText || !convert(((qzText*)item->control)->GetValue(), &v))
            return FALSE;
    } else if (item->kind == qzFORM_SLIDER) {
        v = ((qzSlider*)item->control)->GetValue();
    }
    // The constraints get the address of v so that a validator can read the number in its own
    // type.
    if (!item->CheckLongConstraints(v, &v))
        return FALSE;
    *variable = v;
    return TRUE;
}

}  // namespace

// Moves the control's contents into the variable. FALSE means they were not accepted and the
// variable still has its old value. An item with nothing to read counts as success, so it does not
// hold up UpdateValues.
Bool qzFormItem::UpdateValue()
{
    if (type == qzFORM_NEWLINE_TYPE || type == qzFORM_BUTTON_TYPE || type == qzFORM_MESSAGE_TYPE)
        return TRUE;
    // Nothing to read without a control (a choice or radio box without strings).
    if (!control || !value)
        return TRUE;
    Bool isText = control->IsKindOf(QZ_CLASSINFO(qzText));
    switch (type) {
    case qzFORM_INT:
        return ReadInteger(this, isText, (int*)value,
                           [this](char* text, int* v) { return StringToInt(text, v); });
    case qzFORM_LONG:
        return ReadInteger(this, isText, (long*)value,
                           [this](char* text, long* v) { return StringToLong(text, v); });
    case qzFORM_STRING: {
        char* v = nullptr;
        switch (kind) {
        case qzFORM_SINGLE_LIST: v = ((qzListBox*)control)->GetStringSelection(); break;
        case qzFORM_CHOICE: v = ((qzChoice*)control)->GetStringSelection(); break;
        case qzFORM_RADIOBOX: v = ((qzRadioBox*)control)->GetStringSelection(); break;
        case qzFORM_TEXT:
        case qzFORM_MULTITEXT: v = ((qzText*)control)->GetValue(); break;
        default: break;
        }
        // The control's buffer may be overwritten by a validator reading another control.
        char* copy = qzCopyString(v);
        if (!CheckStringConstraints(copy)) {
            delete[] copy;
            return FALSE;
        }
        char** variable = (char**)value;
        // The old string goes once the new one has passed its checks. The new one then belongs to
        // the program: deleting the item does not free it.
        delete[] *variable;
        *variable = copy;
        return TRUE;
    }
    case qzFORM_BOOL: {
        Bool v = kind == qzFORM_CHECKBOX ? (((qzCheckBox*)control)->GetValue() ? TRUE : FALSE) : FALSE;
        if (!CheckBoolConstraints(v))
            return FALSE;
        *(Bool*)value = v;
        return TRUE;
    }
    case qzFORM_FLOAT: {
        float v = 0;
        if (!isText || !StringToFloat(((qzText*)control)->GetValue(), &v))
            return FALSE;
        if (!CheckRealConstraints(v, &v))
            return FALSE;
        *(float*)value = v;
        return TRUE;
    }
    case qzFORM_DOUBLE: {
        double v = 0;
        if (!isText || !StringToDouble(((qzText*)control)->GetValue(), &v))
            return FALSE;
        if (!CheckRealConstraints(v, &v))
            return FALSE;
        *(double*)value = v;
        return TRUE;
    }
    default:
        return TRUE;
    }
}

// ---------------------------------------------------------------------------------------------
// Constraints checks

Bool qzFormItem::CheckConstraints(Bool numeric, double number, int rangeText, void* valuePointer, char* text)
{
    // In list order until one fails; one-of constraints only supply strings.
    if (!constraints)
        return TRUE;
    for (qzNode* node = constraints->First(); node; node = node->Next()) {
        qzFormItemConstraint* c = (qzFormItemConstraint*)node->Data();
        if (!c)
            continue;
        // numeric is FALSE for strings and Bools, which pass by a range unchecked. The table's
        // text serves as a format and has to take a string and then two floating-point numbers.
        if (numeric && c->type == qzFORM_CONSTRAINT_RANGE && c->range &&
            (number < c->range->lo || number > c->range->hi))
            return Refuse(Format(Text(rangeText), label ? label : "", c->range->lo, c->range->hi).c_str(),
                          Text(qzSTD_CONSTRAINT_VIOLATION));
        if (c->type == qzFORM_CONSTRAINT_FUNCTION && c->validator) {
            // Zeroed so that a validator that refuses without writing a reason gives an empty
            // message, not random bytes.
            char message[qzFORM_MESSAGE_SIZE] = {0};
            // A string is passed as the text itself, other types as the address of the value, so
            // the validator must look at the type before it casts.
            if (!c->validator(type, type == qzFORM_STRING ? text : (char*)valuePointer, label, message)) {
                // Ends the text when the validator has filled the buffer to its last character.
                message[qzFORM_MESSAGE_SIZE - 1] = 0;
                return Refuse(message, Text(qzSTD_CONSTRAINT_VIOLATION));
            }
        }
    }
    return TRUE;
}

Bool qzFormItem::CheckLongConstraints(long v, void* valuePointer)
{
    return CheckConstraints(TRUE, (double)v, qzSTD_RANGE_INTEGER, valuePointer, nullptr);
}

Bool qzFormItem::CheckRealConstraints(double v, void* valuePointer)
{
    return CheckConstraints(TRUE, v, qzSTD_RANGE_FLOAT, valuePointer, nullptr);
}

Bool qzFormItem::CheckStringConstraints(char* v) { return CheckConstraints(FALSE, 0, 0, nullptr, v); }

Bool qzFormItem::CheckBoolConstraints(Bool v) { return CheckConstraints(FALSE, 0, 0, &v, nullptr); }

// ---------------------------------------------------------------------------------------------
// Buttons

qzFormButton::qzFormButton(qzForm* theForm, qzPanel* panel, qzFunction callback, const char* label)
    : qzButton(panel, callback, label, -1, -1, -1, -1, 0), form(theForm)
{
}

// Looks for the address in the list and does not follow it here, so it can be asked about a
// pointer whose form has been deleted.
Bool qzFormExists(qzForm* form) { return form && liveForms.Member(form) != nullptr; }

namespace {

qzForm* FormOf(qzWindow& button)
{
    // The cast holds for a qzFormButton, so these callbacks must not be given to other buttons.
    qzForm* form = ((qzFormButton&)button).form;
    return qzFormExists(form) ? form : nullptr;
}

}  // namespace

void qzFormOkProc(qzWindow& button, qzCommandEvent&)
{
    qzForm* form = FormOf(button);
    if (!form)
        return;
    // A form that is not editable closes without reading its controls. When UpdateValues refuses,
    // the form stays open so that the user can correct the entry. OnOk deletes the form by way of
    // Dismiss, so nothing here may use it afterwards.
    if (!form->IsEditable() || form->UpdateValues())
        form->OnOk();
}

void qzFormCancelProc(qzWindow& button, qzCommandEvent&)
{
    if (qzForm* form = FormOf(button))
        form->OnCancel();
}

void qzFormUpdateProc(qzWindow& button, qzCommandEvent&)
{
    qzForm* form = FormOf(button);
    if (form && form->UpdateValues())
        form->OnUpdate();
}

void qzFormRevertProc(qzWindow& button, qzCommandEvent&)
{
    qzForm* form = FormOf(button);
    if (!form)
        return;
    // The controls are set back before OnRevert runs, so it finds them with the variables' values.
    form->RevertValues();
    form->OnRevert();
}

void qzFormHelpProc(qzWindow& button, qzCommandEvent&)
{
    if (qzForm* form = FormOf(button))
        form->OnHelp();
}

// ---------------------------------------------------------------------------------------------
// The form

qzForm::qzForm(int theButtons, int position)
    : buttons(theButtons), buttonPosition(position), panel(nullptr), editable(TRUE)
{
    liveForms.Append(this);
}

qzForm::~qzForm()
{
    // Leaves the list first, so that qzFormExists answers FALSE while the items are being deleted.
    liveForms.DeleteObject(this);
    // Each item takes itself out of the list.
    while (qzNode* node = formItems.First()) {
        qzFormItem* item = (qzFormItem*)node->Data();
        // An item of this form removes its own node in its destructor. Another entry has its node
        // removed by hand; otherwise First would return it again and the loop would not end.
        if (item && item->form == this) {
            delete item;
        } else {
            formItems.DeleteNode(node);
            delete item;
        }
    }
}

void qzForm::Add(qzFormItem* item, long theId)
{
    if (!item)
        return;
    // A negative id asks for a fresh one. Given ids are not compared with those in use, and
    // FindItem returns the first match.
    if (theId < 0)
        theId = qzNewId();
    item->id = (int)theId;
    item->form = this;
    formItems.Append(item);
}

qzFormItem* qzForm::FindItem(long theId)
{
    for (qzNode* node = formItems.First(); node; node = node->Next()) {
        qzFormItem* item = (qzFormItem*)node->Data();
        if (item->id == theId)
            return item;
    }
    return nullptr;
}

Bool qzForm::Delete(long theId)
{
    qzFormItem* item = FindItem(theId);
    if (!item)
        return FALSE;
    // The destructor takes it out of formItems; a control already made is not deleted with it.
    delete item;
    return TRUE;
}

Bool qzForm::Replace(long theId, qzFormItem* newItem)
{
    qzFormItem* old = FindItem(theId);
    if (!old || !newItem)
        return FALSE;
    qzNode* node = formItems.Member(old);
    // The new item belongs to the form like an added one, so that it leaves the list when it is
    // deleted.
    formItems.Insert(node, newItem);
    // The new item takes over id and place: it was inserted next to the old one, which is deleted
    // last because its node and id are needed until then. After a FALSE return newItem is still
    // the caller's.
    newItem->id = old->id;
    newItem->form = this;
    delete old;
    return TRUE;
}

void qzForm::MakeButtons(qzPanel* thePanel)
{
    qzFormButton* ok = nullptr;
    if (buttons & qzFORM_BUTTON_OK)
        ok = new qzFormButton(this, thePanel, qzFormOkProc, Text(qzSTD_OK));
    // A form that is not editable gets neither Update nor Cancel; its OK button just closes it.
    if ((buttons & qzFORM_BUTTON_UPDATE) && editable)
        new qzFormButton(this, thePanel, qzFormUpdateProc, Text(qzSTD_UPDATE));
    if (buttons & qzFORM_BUTTON_REVERT)
        new qzFormButton(this, thePanel, qzFormRevertProc, Text(qzSTD_REVERT));
    if ((buttons & qzFORM_BUTTON_CANCEL) && editable)
        new qzFormButton(this, thePanel, qzFormCancelProc, Text(qzSTD_CANCEL));
    if (buttons & qzFORM_BUTTON_HELP)
        new qzFormButton(this, thePanel, qzFormHelpProc, Text(qzSTD_HELP));
    if (ok)
        ok->SetDefault();
}

void qzForm::AssociatePanel(qzPanel* thePanel)
{
    panel = thePanel;
    if (!panel)
        return;
    if (buttonPosition == qzFORM_BUTTON_AT_TOP) {
        MakeButtons(panel);
        panel->NewLine();
    }
    panel->NewLine();
    for (qzNode* node = formItems.First(); node; node = node->Next()) {
        qzFormItem* item = (qzFormItem*)node->Data();
        item->MakePanelItem(panel);
        // Follows creation at once, because text controls are made empty and would otherwise not
        // show their variables.
        item->RevertValue();
    }
    if (buttonPosition == qzFORM_BUTTON_AT_BOTTOM) {
        panel->NewLine();
        MakeButtons(panel);
    }
}

Bool qzForm::UpdateValues()
{
    // Stops at the first refusal, so the user gets one message at a time. Items earlier in the
    // list have stored their values by then.
    for (qzNode* node = formItems.First(); node; node = node->Next())
        if (!((qzFormItem*)node->Data())->UpdateValue())
            return FALSE;
    return TRUE;
}

void qzForm::RevertValues()
{
    for (qzNode* node = formItems.First(); node; node = node->Next())
        ((qzFormItem*)node->Data())->RevertValue();
}

void qzForm::Dismiss()
{
    // The button whose callback runs now belongs to the panel: the panel must outlive the
    // callback, so it goes when the program is next idle.
    if (panel) {
        // The form lets go of the panel before hiding and closing it, so code run by those calls
        // finds no panel in the form.
        qzPanel* p = panel;
        panel = nullptr;
        p->Show(FALSE);
        // A dialog box's handler is asked first; one that refuses would keep a hidden box whose
        // buttons serve a form that is gone, so it goes all the same.
        Bool closed = p->IsKindOf(QZ_CLASSINFO(qzDialogBox)) && p->Close(FALSE);
        // Member prevents a second entry: a panel listed twice would be deleted twice.
        if (!closed && !qzPendingDelete.Member(p))
            qzPendingDelete.Append(p);
    }
    // The form must have been made with new, and a caller must not touch it after Dismiss, OnOk or
    // OnCancel.
    delete this;
}

void qzForm::OnOk() { Dismiss(); }

// UpdateValues is not called, so the variables keep what they had before or what the last Update
// stored.
void qzForm::OnCancel() { Dismiss(); }

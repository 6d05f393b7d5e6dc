/*
 * Holds the shared construction and command path of the panel items. The constructors that take a
 * panel pass it with the style to qzInitItemBase and leave callback, label and geometry unused.
 * Command replays an event from code: items with a value first apply the event's value through the
 * derived class's setter, then ProcessCommand hands item and event to qzItemProcessCommand.
 * ProcessCommand itself sets no value, so it suits a control the user has already changed. The
 * string selection helpers build on the derived class's index operations, where a negative index
 * means no entry.
 */
#include "controls/qzItemBases.h"

// A null panel gives qzHORIZONTAL even when panelLabelPosition is TRUE, because the panel is asked
// for its position only when there is one.
void qzInitItemBase(qzItem* item, qzPanel* panel, long style, Bool panelLabelPosition)
{
    item->windowStyle = style;
    item->SetParent(panel);
    item->labelPosition = panelLabelPosition && panel ? panel->GetLabelPosition() : qzHORIZONTAL;
    item->buttonFont = nullptr;
    item->labelFont = nullptr;
}

// ---- buttons ----------------------------------------------------------------------------

qzButtonBase::qzButtonBase() : isBitmap(FALSE)
{
    qzInitItemBase(this, nullptr, 0, FALSE);
}

qzButtonBase::qzButtonBase(qzPanel* panel, qzFunction, const char*, int, int, int, int, long style, const char*)
    : isBitmap(FALSE)
{
    qzInitItemBase(this, panel, style, FALSE);
}

qzButtonBase::qzButtonBase(qzPanel* panel, qzFunction, qzBitmap*, int, int, int, int, long style, const char*)
    : isBitmap(FALSE)
{
    qzInitItemBase(this, panel, style, FALSE);
}

// A button has no value to set first, so the event goes straight to ProcessCommand.
int qzButtonBase::Command(qzCommandEvent& event) { return ProcessCommand(event); }
int qzButtonBase::ProcessCommand(qzCommandEvent& event) { return qzItemProcessCommand(this, event); }

// ---- check boxes ------------------------------------------------------------------------

qzCheckBoxBase::qzCheckBoxBase() {}

qzCheckBoxBase::qzCheckBoxBase(qzPanel* panel, qzFunction, const char*, int, int, int, int, long style, const char*)
{
    qzInitItemBase(this, panel, style, TRUE);
}

qzCheckBoxBase::qzCheckBoxBase(qzPanel* panel, qzFunction, qzBitmap*, int, int, int, int, long style, const char*)
{
    qzInitItemBase(this, panel, style, TRUE);
}

// The value goes in before ProcessCommand, so code run by the command already finds the new state:
// commandInt 1 calls SetValue(1) first.
int qzCheckBoxBase::Command(qzCommandEvent& event)
{
    SetValue(event.commandInt);
    return ProcessCommand(event);
}

int qzCheckBoxBase::ProcessCommand(qzCommandEvent& event) { return qzItemProcessCommand(this, event); }

// ---- choices ----------------------------------------------------------------------------

qzChoiceBase::qzChoiceBase() : noStrings(0) {}

// The count is taken from n as given, unlike the list box base, which starts at 0 and is counted
// when Create fills the control.
qzChoiceBase::qzChoiceBase(qzPanel* panel, qzFunction, const char*, int, int, int, int, int n, char*[], long style,
                           const char*)
    : noStrings(n)
{
    qzInitItemBase(this, panel, style, TRUE);
}

int qzChoiceBase::Command(qzCommandEvent& event)
{
    SetSelection(event.commandInt);
    return ProcessCommand(event);
}

int qzChoiceBase::ProcessCommand(qzCommandEvent& event) { return qzItemProcessCommand(this, event); }

// Index 0 is a real entry, so only a negative selection gives null.
char* qzChoiceBase::GetStringSelection()
{
    int selection = GetSelection();
    return selection < 0 ? nullptr : GetString(selection);
}

// ProcessCommand is not called, so a selection made by text runs no command from here.
Bool qzChoiceBase::SetStringSelection(const char* text)
{
    int index = FindString(text);
    if (index < 0)
        return FALSE;
    SetSelection(index);
    return TRUE;
}

// ---- list boxes -------------------------------------------------------------------------

qzListBoxBase::qzListBoxBase() : noItems(0), selections(nullptr), multiple(qzSINGLE) {}

// The mode is kept whole at this point; qzListBox::Create later reduces it to its low two bits.
qzListBoxBase::qzListBoxBase(qzPanel* panel, qzFunction, const char*, int mode, int, int, int, int, int, char*[],
                             long style, const char*)
    : noItems(0), selections(nullptr), multiple(mode)
{
    qzInitItemBase(this, panel, style, TRUE);
}

// The selection flag is extraLong. With commandInt 2 and extraLong 0, this calls Deselect(2) and
// returns 0; with extraLong 1 it calls SetSelection(2, TRUE) and returns ProcessCommand's result.
int qzListBoxBase::Command(qzCommandEvent& event)
{
    if (!event.extraLong) {
        Deselect(event.commandInt);
        return 0;
    }
    SetSelection(event.commandInt, TRUE);
    return ProcessCommand(event);
}

int qzListBoxBase::ProcessCommand(qzCommandEvent& event) { return qzItemProcessCommand(this, event); }

// qzListBox::GetSelection answers -1 for a qzMULTIPLE list, so the result there is null even with
// entries chosen; use GetSelections instead. The text comes from qzListBox::GetString in a shared
// buffer, so copy it before the next read.
char* qzListBoxBase::GetStringSelection()
{
    int selection = GetSelection();
    return selection < 0 ? nullptr : GetString(selection);
}

// In a list that allows several choices, qzListBox::SetSelection adds this entry and leaves the
// others chosen.
Bool qzListBoxBase::SetStringSelection(const char* text)
{
    int index = FindString(text);
    if (index < 0)
        return FALSE;
    SetSelection(index, TRUE);
    return TRUE;
}

int qzListBoxBase::Number() { return noItems; }
int qzListBoxBase::GetSelectionMode() { return multiple; }
// Only the stored mode changes here. qzListBox reads it to choose between its single and multiple
// selection messages.
void qzListBoxBase::SetSelectionMode(int mode) { multiple = mode; }

// ---- radio boxes and buttons ------------------------------------------------------------

qzRadioBoxBase::qzRadioBoxBase() : noItems(0), majorDim(0), selected(-1) {}

// The choices are not read here: the counts start at 0 and the selection at -1, meaning none,
// whatever is passed in.
qzRadioBoxBase::qzRadioBoxBase(qzPanel* panel, qzFunction, const char*, int, int, int, int, int, char*[], int,
                               long style, const char*)
    : noItems(0), majorDim(0), selected(-1)
{
    qzInitItemBase(this, panel, style, TRUE);
}

qzRadioBoxBase::qzRadioBoxBase(qzPanel* panel, qzFunction, const char*, int, int, int, int, int, qzBitmap**, int,
                               long style, const char*)
    : noItems(0), majorDim(0), selected(-1)
{
    qzInitItemBase(this, panel, style, TRUE);
}

int qzRadioBoxBase::Command(qzCommandEvent& event)
{
    SetSelection(event.commandInt);
    return ProcessCommand(event);
}

int qzRadioBoxBase::ProcessCommand(qzCommandEvent& event) { return qzItemProcessCommand(this, event); }

char* qzRadioBoxBase::GetStringSelection()
{
    int selection = GetSelection();
    return selection < 0 ? nullptr : GetString(selection);
}

Bool qzRadioBoxBase::SetStringSelection(const char* text)
{
    int index = FindString(text);
    if (index < 0)
        return FALSE;
    SetSelection(index);
    return TRUE;
}

int qzRadioBoxBase::Number() { return noItems; }
// The qualified name bypasses virtual dispatch; a plain Enable(enable) would call this method
// again without end.
void qzRadioBoxBase::Enable(Bool enable) { qzWindow::Enable(enable); }
int qzRadioBoxBase::GetNumberOfRowsOrCols() { return majorDim; }
void qzRadioBoxBase::SetNumberOfRowsOrCols(int n) { majorDim = n; }

qzRadioButtonBase::qzRadioButtonBase() {}

qzRadioButtonBase::qzRadioButtonBase(qzPanel* panel, qzFunction, const char*, Bool, int, int, int, int, long style,
                                     const char*)
{
    qzInitItemBase(this, panel, style, TRUE);
}

qzRadioButtonBase::qzRadioButtonBase(qzPanel* panel, qzFunction, qzBitmap*, Bool, int, int, int, int, long style,
                                     const char*)
{
    qzInitItemBase(this, panel, style, TRUE);
}

int qzRadioButtonBase::Command(qzCommandEvent& event)
{
    SetValue(event.commandInt);
    return ProcessCommand(event);
}

int qzRadioButtonBase::ProcessCommand(qzCommandEvent& event) { return qzItemProcessCommand(this, event); }

// ---- messages, texts, sliders, group boxes and gauges -----------------------------------

qzMessageBase::qzMessageBase() : isBitmap(FALSE) {}

qzMessageBase::qzMessageBase(qzPanel* panel, const char*, int, int, long style, const char*) : isBitmap(FALSE)
{
    qzInitItemBase(this, panel, style, TRUE);
}

qzMessageBase::qzMessageBase(qzPanel* panel, const char*, int, int, int, int, long style, const char*)
    : isBitmap(FALSE)
{
    qzInitItemBase(this, panel, style, TRUE);
}

// The chosen overload decides isBitmap: the text constructors set it FALSE, the bitmap ones TRUE.
// The bitmap pointer itself is not stored here.
qzMessageBase::qzMessageBase(qzPanel* panel, qzBitmap*, int, int, long style, const char*) : isBitmap(TRUE)
{
    qzInitItemBase(this, panel, style, TRUE);
}

qzMessageBase::qzMessageBase(qzPanel* panel, qzBitmap*, int, int, int, int, long style, const char*)
    : isBitmap(TRUE)
{
    qzInitItemBase(this, panel, style, TRUE);
}

Bool qzMessageBase::IsBitmapLabel() { return isBitmap; }

qzTextBase::qzTextBase() {}

qzTextBase::qzTextBase(qzPanel* panel, qzFunction, const char*, const char*, int, int, int, int, long style,
                       const char*)
{
    qzInitItemBase(this, panel, style, TRUE);
}

int qzTextBase::Command(qzCommandEvent& event)
{
    SetValue(event.commandString);
    return ProcessCommand(event);
}

int qzTextBase::ProcessCommand(qzCommandEvent& event) { return qzItemProcessCommand(this, event); }

qzSliderBase::qzSliderBase() {}

qzSliderBase::qzSliderBase(qzPanel* panel, qzFunction, const char*, int, int, int, int, int, int, long style,
                           const char*)
{
    qzInitItemBase(this, panel, style, TRUE);
}

int qzSliderBase::Command(qzCommandEvent& event)
{
    SetValue(event.commandInt);
    return ProcessCommand(event);
}

int qzSliderBase::ProcessCommand(qzCommandEvent& event) { return qzItemProcessCommand(this, event); }
// The value is dropped, so SetSpareValue(5) followed by GetSpareValue() still gives 0 unless a
// derived class overrides them.
void qzSliderBase::SetSpareValue(int) {}
int qzSliderBase::GetSpareValue() { return 0; }

qzGroupBoxBase::qzGroupBoxBase() { qzInitItemBase(this, nullptr, 0, FALSE); }

// The FALSE flag keeps the label position at qzHORIZONTAL whatever the panel's setting, as for
// buttons and gauges.
qzGroupBoxBase::qzGroupBoxBase(qzPanel* panel, const char*, int, int, int, int, long style, const char*)
{
    qzInitItemBase(this, panel, style, FALSE);
}

qzGaugeBase::qzGaugeBase() { qzInitItemBase(this, nullptr, 0, FALSE); }

qzGaugeBase::qzGaugeBase(qzPanel* panel, const char*, int, int, int, int, int, long style, const char*)
{
    qzInitItemBase(this, panel, style, FALSE);
}

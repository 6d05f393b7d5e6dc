// The portable bases of the panel items: each stores what its constructors are given, defines
// the item's command path (Command and ProcessCommand) and the operations that can be written
// in terms of others, and declares the item's own operations, which its Windows class supplies.
// They have no class records and are never made by themselves. The multi-line text's base
// derives from the Windows text item and lives with it (controls/qzText.h).
#ifndef MORVA_CONTROLS_QZITEMBASES_H
#define MORVA_CONTROLS_QZITEMBASES_H

#include "controls/qzItem.h"

class qzBitmap;

// Stores the panel, the style and the label position (the panel's, or qzHORIZONTAL when
// panelLabelPosition is FALSE) and clears the fonts.
void qzInitItemBase(qzItem* item, qzPanel* panel, long style, Bool panelLabelPosition);

class qzButtonBase : public qzItem
{
public:
    qzButtonBase();
    qzButtonBase(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                 int height = -1, long style = 0, const char* name = "button");
    qzButtonBase(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x = -1, int y = -1, int width = -1,
                 int height = -1, long style = 0, const char* name = "button");

    // Pressing the button from code: the command runs as if clicked.
    int Command(qzCommandEvent& event) override;
    int ProcessCommand(qzCommandEvent& event) override;
    virtual void SetDefault() = 0;
    using qzItem::SetLabel;
    virtual void SetLabel(qzBitmap* bitmap) = 0;
    virtual qzBitmap* GetBitmapLabel() = 0;

    Bool isBitmap;
};

class qzCheckBoxBase : public qzItem
{
public:
    qzCheckBoxBase();
    qzCheckBoxBase(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                   int height = -1, long style = 0, const char* name = "checkBox");
    qzCheckBoxBase(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x = -1, int y = -1, int width = -1,
                   int height = -1, long style = 0, const char* name = "checkBox");

    // SetValue(the event's integer), then ProcessCommand.
    int Command(qzCommandEvent& event) override;
    int ProcessCommand(qzCommandEvent& event) override;
    virtual void SetValue(int state) = 0;
    virtual int GetValue() = 0;
    using qzItem::SetLabel;
    virtual void SetLabel(qzBitmap* bitmap) = 0;
};

class qzChoiceBase : public qzItem
{
public:
    qzChoiceBase();
    qzChoiceBase(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                 int height = -1, int n = 0, char* choices[] = nullptr, long style = 0, const char* name = "choice");

    // SetSelection(the event's integer), then ProcessCommand.
    int Command(qzCommandEvent& event) override;
    int ProcessCommand(qzCommandEvent& event) override;
    virtual void Append(const char* item) = 0;
    virtual void Clear() = 0;
    virtual int GetSelection() = 0;
    virtual void SetSelection(int index) = 0;
    virtual int FindString(const char* text) = 0;
    // Null when nothing is selected.
    virtual char* GetStringSelection();
    // FALSE, with the selection unchanged, when no entry equals the text.
    virtual Bool SetStringSelection(const char* text);
    virtual char* GetString(int index) = 0;

    int noStrings;
};

class qzListBoxBase : public qzItem
{
public:
    qzListBoxBase();
    qzListBoxBase(qzPanel* panel, qzFunction callback, const char* label, int mode = qzSINGLE, int x = -1, int y = -1,
                  int width = -1, int height = -1, int n = 0, char* choices[] = nullptr, long style = 0,
                  const char* name = "listBox");

    // With the selection flag set: SetSelection(index, TRUE), then ProcessCommand; with it clear
    // only Deselect(index), and the command is not processed.
    int Command(qzCommandEvent& event) override;
    int ProcessCommand(qzCommandEvent& event) override;
    virtual void Append(const char* item, char* clientData) = 0;
    virtual void Append(const char* item) = 0;
    virtual void Set(int n, char* choices[]) = 0;
    virtual int FindString(const char* text) = 0;
    virtual void Clear() = 0;
    virtual void SetSelection(int index, Bool select = TRUE) = 0;
    virtual char* GetClientData(int index) = 0;
    virtual void SetClientData(int index, char* clientData) = 0;
    virtual void Deselect(int index) = 0;
    virtual int GetSelection() = 0;
    virtual char* GetStringSelection();
    virtual Bool SetStringSelection(const char* text);
    virtual void SetString(int index, const char* text) = 0;
    virtual Bool Selected(int index) = 0;
    virtual int Number();
    virtual void Delete(int index) = 0;
    virtual int GetSelections(int** selections) = 0;
    virtual char* GetString(int index) = 0;
    virtual int SetFirstItem(const char* text) = 0;
    virtual void SetFirstItem(int index) = 0;
    virtual int InsertItems(int count, char* items[], int position) = 0;
    virtual int GetSelectionMode();
    virtual void SetSelectionMode(int mode);

    int noItems;
    int* selections;  // owned by the Windows class
    int multiple;     // qzSINGLE, qzMULTIPLE or qzEXTENDED
};

class qzRadioBoxBase : public qzItem
{
public:
    qzRadioBoxBase();
    qzRadioBoxBase(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                   int height = -1, int n = 0, char* choices[] = nullptr, int majorDimension = 0, long style = 0,
                   const char* name = "radioBox");
    qzRadioBoxBase(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height, int n,
                   qzBitmap** choices, int majorDimension = 0, long style = 0, const char* name = "radioBox");

    // SetSelection(the event's integer), then ProcessCommand.
    int Command(qzCommandEvent& event) override;
    int ProcessCommand(qzCommandEvent& event) override;
    virtual int FindString(const char* text) = 0;
    virtual void SetSelection(int index) = 0;
    virtual int GetSelection() = 0;
    virtual char* GetStringSelection();
    virtual Bool SetStringSelection(const char* text);
    virtual int Number();
    virtual char* GetString(int index) = 0;
    // The whole radio box: the window's own Enable, not the item's.
    void Enable(Bool enable) override;
    virtual void Enable(int index, Bool enable) = 0;
    using qzItem::Show;
    virtual void Show(int index, Bool show) = 0;
    virtual int GetNumberOfRowsOrCols();
    virtual void SetNumberOfRowsOrCols(int n);

    int noItems;
    int majorDim;
    int selected;
};

class qzRadioButtonBase : public qzItem
{
public:
    qzRadioButtonBase();
    qzRadioButtonBase(qzPanel* panel, qzFunction callback, const char* label, Bool value = FALSE, int x = -1,
                      int y = -1, int width = -1, int height = -1, long style = 0, const char* name = "radioButton");
    qzRadioButtonBase(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, Bool value = FALSE, int x = -1,
                      int y = -1, int width = -1, int height = -1, long style = 0, const char* name = "radioButton");

    // SetValue(the event's integer), then ProcessCommand.
    int Command(qzCommandEvent& event) override;
    int ProcessCommand(qzCommandEvent& event) override;
    virtual void SetValue(Bool value) = 0;
    virtual Bool GetValue() = 0;
};

class qzMessageBase : public qzItem
{
public:
    qzMessageBase();
    qzMessageBase(qzPanel* panel, const char* label, int x = -1, int y = -1, long style = 0,
                  const char* name = "message");
    qzMessageBase(qzPanel* panel, const char* label, int x, int y, int width, int height, long style = 0,
                  const char* name = "message");
    qzMessageBase(qzPanel* panel, qzBitmap* bitmap, int x = -1, int y = -1, long style = 0,
                  const char* name = "message");
    qzMessageBase(qzPanel* panel, qzBitmap* bitmap, int x, int y, int width, int height, long style = 0,
                  const char* name = "message");

    // Command and ProcessCommand stay the plain item's: a message sends no commands.
    virtual Bool IsBitmapLabel();
    virtual qzBitmap* GetBitmapLabel() = 0;

    Bool isBitmap;
};

class qzTextBase : public qzItem
{
public:
    qzTextBase();
    qzTextBase(qzPanel* panel, qzFunction callback, const char* label, const char* value = "", int x = -1, int y = -1,
               int width = -1, int height = -1, long style = 0, const char* name = "text");

    // SetValue(the event's string), then ProcessCommand.
    int Command(qzCommandEvent& event) override;
    int ProcessCommand(qzCommandEvent& event) override;
    virtual char* GetValue() = 0;
    virtual void SetValue(const char* value) = 0;
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
};

class qzSliderBase : public qzItem
{
public:
    qzSliderBase();
    qzSliderBase(qzPanel* panel, qzFunction callback, const char* label, int value, int minimum, int maximum,
                 int width, int x = -1, int y = -1, long style = 0, const char* name = "slider");

    // SetValue(the event's integer), then ProcessCommand.
    int Command(qzCommandEvent& event) override;
    int ProcessCommand(qzCommandEvent& event) override;
    virtual int GetValue() = 0;
    virtual void SetValue(int value) = 0;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual int GetMin() = 0;
    virtual int GetMax() = 0;
    // A spare value the portable interface keeps; no effect and 0 here.
    virtual void SetSpareValue(int value);
    virtual int GetSpareValue();
};

class qzGroupBoxBase : public qzItem
{
public:
    qzGroupBoxBase();
    qzGroupBoxBase(qzPanel* panel, const char* label, int x = -1, int y = -1, int width = -1, int height = -1,
                   long style = 0, const char* name = "groupBox");
};

class qzGaugeBase : public qzItem
{
public:
    qzGaugeBase();
    qzGaugeBase(qzPanel* panel, const char* label, int range, int x = -1, int y = -1, int width = -1,
                int height = -1, long style = 0, const char* name = "gauge");

    virtual void SetShadowWidth(int width) = 0;
    virtual void SetBezelFace(int width) = 0;
    virtual void SetRange(int range) = 0;
    virtual void SetValue(int position) = 0;
    virtual int GetShadowWidth() = 0;
    virtual int GetBezelFace() = 0;
    virtual int GetRange() = 0;
    virtual int GetValue() = 0;
};

#endif

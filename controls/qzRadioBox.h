// Radio boxes, radio buttons and group boxes.
//
// A radio box is a captioned frame holding mutually exclusive buttons laid out in rows (or in
// columns with qzVERTICAL); the frame is its control window and the buttons' ids are its
// further ids, so the panel finds it through any of them. A radio button is a single button whose
// state the program reads; a group box is a captioned frame that only decorates a panel.
#ifndef MORVA_CONTROLS_QZRADIOBOX_H
#define MORVA_CONTROLS_QZRADIOBOX_H

#include "controls/qzItemBases.h"

class qzGroupBox : public qzGroupBoxBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzGroupBox)
public:
    qzGroupBox();
    qzGroupBox(qzPanel* panel, const char* label, int x = -1, int y = -1, int width = -1, int height = -1,
               long style = 0, const char* name = "groupBox");

    Bool Create(qzPanel* panel, const char* label, int x, int y, int width, int height, long style,
                const char* name);
    using qzGroupBoxBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    char* GetLabel() override;
    void SetLabel(const char* label) override;
};

class qzRadioBox : public qzRadioBoxBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzRadioBox)
public:
    qzRadioBox();
    qzRadioBox(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
               int height = -1, int n = 0, char* choices[] = nullptr, int majorDimension = 0, long style = 0,
               const char* name = "radioBox");
    qzRadioBox(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height, int n,
               qzBitmap** choices, int majorDimension = 0, long style = 0, const char* name = "radioBox");
    ~qzRadioBox() override;

    Bool Create(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height, int n,
                char* choices[], int majorDimension, long style, const char* name);
    Bool Create(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height, int n,
                qzBitmap** choices, int majorDimension, long style, const char* name);

    int FindString(const char* text) override;
    void SetSelection(int index) override;
    int GetSelection() override;
    char* GetString(int index) override;
    void Enable(Bool enable) override;
    void Enable(int index, Bool enable) override;
    Bool Show(Bool show) override;
    void Show(int index, Bool show) override;
    void SetFocus() override;

    // The frame's caption, and the text or picture of one button.
    char* GetLabel() override;
    void SetLabel(const char* label) override;
    char* GetLabel(int index);
    void SetLabel(int index, const char* label);
    void SetLabel(int index, qzBitmap* bitmap);
    void SetLabelFont(qzFont* font) override;
    void SetButtonFont(qzFont* font) override;

    void GetSize(int* width, int* height) override;
    void GetPosition(int* x, int* y) override;
    using qzRadioBoxBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    Bool ControlCommand(int notificationCode, int id) override;
    Bool ItemOwnsHWND(HWND handle) override;

    HWND GetButtonHWND(int index) const { return index >= 0 && index < noItems ? buttons[index] : nullptr; }
    int GetEffectiveMajorDimension() const { return effectiveMajorDim; }

    HWND frame;
    HWND* buttons;       // owned
    int* buttonWidths;   // -1: a text button, measured at layout time
    int* buttonHeights;
    int effectiveMajorDim;

protected:
    // Common set-up up to the frame; FALSE without a panel.
    Bool BeginRadioBox(qzPanel* panel, const char* label, int n, int majorDimension, long style, const char* name,
                       Bool threeDLibrary);
    // After the buttons: the closing button, the count, the first selection, layout, panel, callback.
    void EndRadioBox(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                     int n);
    HWND CreateButton(qzPanel* panel, const char* className, const char* text, DWORD style);
};

class qzRadioButton : public qzRadioButtonBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzRadioButton)
public:
    qzRadioButton();
    qzRadioButton(qzPanel* panel, qzFunction callback, const char* label, Bool value = FALSE, int x = -1, int y = -1,
                  int width = -1, int height = -1, long style = 0, const char* name = "radioButton");
    qzRadioButton(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, Bool value = FALSE, int x = -1, int y = -1,
                  int width = -1, int height = -1, long style = 0, const char* name = "radioButton");

    Bool Create(qzPanel* panel, qzFunction callback, const char* label, Bool value, int x, int y, int width,
                int height, long style, const char* name);
    Bool Create(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, Bool value, int x, int y, int width,
                int height, long style, const char* name);

    void SetValue(Bool value) override;
    Bool GetValue() override;
    char* GetLabel() override;
    void SetLabel(const char* label) override;
    void SetLabel(qzBitmap* bitmap);
};

// Rows and columns of a radio box: without qzVERTICAL the major dimension counts columns.
void qzRadioBoxGrid(int count, int majorDimension, Bool vertical, int* columns, int* rows);

#endif

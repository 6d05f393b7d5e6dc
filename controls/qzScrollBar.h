// Scroll bars and sliders: panel items on the native "SCROLLBAR" control.
//
// qzScrollBar is a bare bar whose range is given as an object length and a view length.
// qzSlider is a bar between a minimum and a maximum, with an optional label, a read-only box
// showing the value and the two limits printed at its ends. Each step of the user becomes a
// command. Both live in qzScrollBarTable, through which the panel's scroll messages find them.
#ifndef MORVA_CONTROLS_QZSCROLLBAR_H
#define MORVA_CONTROLS_QZSCROLLBAR_H

#include "controls/qzItemBases.h"

// From a scroll-bar control's window to its scroll bar or slider (not owned).
extern qzList qzScrollBarTable;

class qzScrollBarBase : public qzItem
{
public:
    qzScrollBarBase();
    qzScrollBarBase(qzPanel* panel, qzFunction callback, int x = -1, int y = -1, int width = -1, int height = -1,
                    long style = 0, const char* name = "scrollBar");

    // SetValue(the event's integer), then ProcessCommand.
    int Command(qzCommandEvent& event) override;
    // The hooks around the callback; without a callback only the hooks hear of it.
    int ProcessCommand(qzCommandEvent& event) override;
    virtual void SetValue(int position) = 0;
    virtual int GetValue() = 0;
};

class qzScrollBar : public qzScrollBarBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzScrollBar)
public:
    qzScrollBar();
    qzScrollBar(qzPanel* panel, qzFunction callback, int x = -1, int y = -1, int width = -1, int height = -1,
                long style = 0, const char* name = "scrollBar");
    ~qzScrollBar() override;

    Bool Create(qzPanel* panel, qzFunction callback, int x, int y, int width, int height, long style,
                const char* name);

    void SetValue(int position) override;
    int GetValue() override;
    void SetPageLength(int length) { pageLength = length; }
    // Takes effect at the next SetObjectLength.
    void SetViewLength(int length) { viewLength = length; }
    // The range becomes 0 .. length - view length (0 .. 0 when that is not positive).
    void SetObjectLength(int length);
    void GetValues(int* position, int* viewLength, int* maximum, int* pageLength);
    int GetPageLength() const { return pageLength; }
    int GetViewLength() const { return viewLength; }
    char* GetLabel() override { return nullptr; }
    void SetLabel(const char*) override {}

    int pageLength;
    int viewLength;
};

class qzSlider : public qzSliderBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzSlider)
public:
    qzSlider();
    qzSlider(qzPanel* panel, qzFunction callback, const char* label, int value, int minimum, int maximum, int width,
             int x = -1, int y = -1, long style = 0, const char* name = "slider");
    ~qzSlider() override;

    Bool Create(qzPanel* panel, qzFunction callback, const char* label, int value, int minimum, int maximum,
                int width, int x, int y, long style, const char* name);

    int GetValue() override;
    // Neither checks the range; the value box follows.
    void SetValue(int value) override;
    // The page step stays what it was.
    void SetRange(int minimum, int maximum) override;
    int GetMin() override { return minimum; }
    int GetMax() override { return maximum; }
    void SetSpareValue(int value) override { spare = value; }
    int GetSpareValue() override { return spare; }
    int GetPageStep() const { return pageStep; }

    char* GetLabel() override;
    void SetLabel(const char* label) override;
    void GetSize(int* width, int* height) override;
    void GetPosition(int* x, int* y) override;
    using qzSliderBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    Bool ItemHasLabelHWND(HWND handle) override;

    HWND valueBox;
    HWND minimumText;
    HWND maximumText;
    int minimum;
    int maximum;
    int pageStep;
    int spare;

protected:
    HWND CreateAuxiliary(qzPanel* panel, const char* className, const char* text, DWORD style);
};

// The scroll messages of the two kinds of control (unknown windows are ignored).
void qzScrollBarOnScroll(HWND control, int code, int position);
void qzSliderOnScroll(HWND control, int code, int position);
// Hands a control's scroll message to the one of the two that takes it.
void qzControlScroll(HWND control, WORD code, WORD position);

#endif

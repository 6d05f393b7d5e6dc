// The single-line text item: a native "EDIT" window with an optional label window. Focus
// changes and every change of the text become command events; Return becomes the text-enter
// command (through the item's control procedure). The multi-line text's base derives from it,
// so that a multi-line text is a text.
#ifndef MORVA_CONTROLS_QZTEXT_H
#define MORVA_CONTROLS_QZTEXT_H

#include "controls/qzItemBases.h"

class qzText : public qzTextBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzText)
public:
    // No windows yet (creation by class name).
    qzText();
    qzText(qzPanel* panel, qzFunction callback, const char* label, const char* value = "", int x = -1, int y = -1,
           int width = -1, int height = -1, long style = 0, const char* name = "text");
    ~qzText() override;

    Bool Create(qzPanel* panel, qzFunction callback, const char* label, const char* value = "", int x = -1,
                int y = -1, int width = -1, int height = -1, long style = 0, const char* name = "text");

    // The whole text, in a buffer of the text items that the next call replaces.
    char* GetValue() override;
    // Null counts as empty; a line feed gets a carriage return before it unless it is the first
    // character or already has one.
    void SetValue(const char* value) override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    virtual void SetInsertionPoint(long position);
    virtual void SetInsertionPointEnd();
    virtual long GetInsertionPoint();
    virtual long GetLastPosition();
    // Both edit the control directly; what the user put on the clipboard stays there.
    virtual void Replace(long from, long to, const char* value);
    virtual void Remove(long from, long to);
    // (-1, -1) selects the whole text.
    virtual void SetSelection(long from, long to);
    void SetEditable(Bool editable);

    void GetSize(int* width, int* height) override;
    void GetPosition(int* x, int* y) override;
    using qzItem::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    void SetFocus() override;
    char* GetLabel() override;
    void SetLabel(const char* label) override;
    Bool ControlCommand(int notificationCode, int id) override;
};

// The value setter's conversion: a new heap copy with a carriage return before every line feed
// that is neither the first character nor preceded by one.
char* qzTextWithCarriageReturns(const char* value);

class qzMultiTextBase : public qzText
{
public:
    qzMultiTextBase();
    qzMultiTextBase(qzPanel* panel, qzFunction callback, const char* label, const char* value = "", int x = -1,
                    int y = -1, int width = -1, int height = -1, long style = 0, const char* name = "text");
};

#endif

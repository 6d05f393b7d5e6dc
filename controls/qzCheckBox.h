// The check box: a native automatic check box showing its label, or an owner-drawn "FafaCheck"
// showing a bitmap. Every notification reports the check state as a check-box command.
#ifndef MORVA_CONTROLS_QZCHECKBOX_H
#define MORVA_CONTROLS_QZCHECKBOX_H

#include "controls/qzItemBases.h"

class qzCheckBox : public qzCheckBoxBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzCheckBox)
public:
    // No windows yet (creation by class name).
    qzCheckBox();
    qzCheckBox(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
               int height = -1, long style = 0, const char* name = "checkBox");
    qzCheckBox(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x = -1, int y = -1, int width = -1,
               int height = -1, long style = 0, const char* name = "checkBox");

    Bool Create(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                int height = -1, long style = 0, const char* name = "checkBox");
    Bool Create(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x = -1, int y = -1, int width = -1,
                int height = -1, long style = 0, const char* name = "checkBox");

    void SetValue(int state) override;
    // 0 unchecked, 1 checked, 2 indeterminate.
    int GetValue() override;
    void SetLabel(const char* label) override;
    void SetLabel(qzBitmap* bitmap) override;
    // A new heap copy of the control's text (at most 299 characters); the caller frees it.
    char* GetLabel() override;
    void SetLabelFont(qzFont* font) override;
    using qzItem::SetSize;
    // -1 sizes come from the text: 20 pixels wider, at least 20 high; 20 for an empty text.
    void SetSize(int x, int y, int width, int height, int flags) override;
    Bool ControlCommand(int notificationCode, int id) override;

    int checkWidth, checkHeight;  // the bitmap's size, -1 for a text check box
};

#endif

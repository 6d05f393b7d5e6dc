// The push button: a native "BUTTON" showing a text, or an owner-drawn "FafaButton" showing a
// bitmap. A click becomes the button command, which runs the command hooks and the callback; a
// button can be its panel's default item, which the panel's default action presses.
#ifndef MORVA_CONTROLS_QZBUTTON_H
#define MORVA_CONTROLS_QZBUTTON_H

#include "controls/qzItemBases.h"

class qzButton : public qzButtonBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzButton)
public:
    // No window yet (creation by class name).
    qzButton();
    qzButton(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
             int height = -1, long style = 0, const char* name = "button");
    qzButton(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x = -1, int y = -1, int width = -1,
             int height = -1, long style = 0, const char* name = "button");

    Bool Create(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                int height = -1, long style = 0, const char* name = "button");
    Bool Create(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x = -1, int y = -1, int width = -1,
                int height = -1, long style = 0, const char* name = "button");

    // Makes the button the panel's default item and tells the panel's window its id.
    void SetDefault() override;
    void SetLabel(const char* label) override;
    void SetLabel(qzBitmap* bitmap) override;
    qzBitmap* GetBitmapLabel() override;

    using qzItem::SetSize;
    // -1 sizes come from the text: 3 average characters wider and 1.65 times as high.
    void SetSize(int x, int y, int width, int height, int flags) override;
    void SetFocus() override;
    // The window text (at most 299 characters) in the shared text buffer.
    char* GetLabel() override;
    Bool ControlCommand(int notificationCode, int id) override;

    qzBitmap* buttonBitmap;  // not owned
};

#endif

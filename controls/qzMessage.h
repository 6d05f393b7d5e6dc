// The message item: a fixed text (a native "STATIC") or a bitmap (an owner-drawn "FafaStatic").
// Its text is its label; it takes no callback and sends no commands.
#ifndef MORVA_CONTROLS_QZMESSAGE_H
#define MORVA_CONTROLS_QZMESSAGE_H

#include "controls/qzItemBases.h"

class qzMessage : public qzMessageBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMessage)
public:
    // No window yet (creation by class name).
    qzMessage();
    qzMessage(qzPanel* panel, const char* label, int x = -1, int y = -1, long style = 0, const char* name = "message");
    qzMessage(qzPanel* panel, const char* label, int x, int y, int width, int height, long style = 0,
              const char* name = "message");
    qzMessage(qzPanel* panel, qzBitmap* bitmap, int x = -1, int y = -1, long style = 0, const char* name = "message");
    qzMessage(qzPanel* panel, qzBitmap* bitmap, int x, int y, int width, int height, long style = 0,
              const char* name = "message");

    Bool Create(qzPanel* panel, const char* label, int x = -1, int y = -1, int width = -1, int height = -1,
                long style = 0, const char* name = "message");
    // A bitmap message is always the bitmap's size.
    Bool Create(qzPanel* panel, qzBitmap* bitmap, int x = -1, int y = -1, int width = -1, int height = -1,
                long style = 0, const char* name = "message");

    qzBitmap* GetBitmapLabel() override;
    using qzItem::SetSize;
    // -1 sizes come from the text: one average character wider, exactly as high.
    void SetSize(int x, int y, int width, int height, int flags) override;
    // The window keeps its top-left corner and becomes 10 pixels wider than the text.
    void SetLabel(const char* label) override;
    void SetLabel(qzBitmap* bitmap);
    void SetLabelFont(qzFont* font) override;

    qzBitmap* messageBitmap;  // not owned
};

#endif

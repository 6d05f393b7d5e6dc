// The gauge of the panels: a "zYzGauge" bar showing a value within a range, with an optional
// label window. It only displays: no callback and no commands. qzHORIZONTAL fills from left to
// right, otherwise from the bottom up. With qzGA_PROGRESSBAR it is the system's progress bar
// instead (shadow and bezel do not apply).
#ifndef MORVA_CONTROLS_QZGAUGE_H
#define MORVA_CONTROLS_QZGAUGE_H

#include "controls/qzItemBases.h"

class qzGauge : public qzGaugeBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzGauge)
public:
    qzGauge();
    qzGauge(qzPanel* panel, const char* label, int range, int x = -1, int y = -1, int width = -1, int height = -1,
            long style = 0, const char* name = "gauge");
    ~qzGauge() override;

    Bool Create(qzPanel* panel, const char* label, int range, int x, int y, int width, int height, long style,
                const char* name);

    void SetShadowWidth(int width) override;
    void SetBezelFace(int width) override;
    void SetRange(int range) override;
    void SetValue(int position) override;
    int GetShadowWidth() override;
    int GetBezelFace() override;
    int GetRange() override;
    int GetValue() override;
    // The control's bar and background colours; the item keeps its own.
    void SetButtonColour(const qzColour& colour) override;
    void SetBackgroundColour(const qzColour& colour) override;

    void GetSize(int* width, int* height) override;
    void GetPosition(int* x, int* y) override;
    using qzGaugeBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;

    int range;
    int value;
};

#endif

// The native button bar: the generic toolbar realised with the system's toolbar control
// ("ToolbarWindow32"). The tools stay in the generic tool list; the control draws, presses,
// toggles and lays them out and shows their tips. The bar hands the control one strip bitmap of
// all button pictures and one button record per tool, and turns the control's commands and
// tip requests into OnLeftClick and OnMouseEnter.
#ifndef MORVA_CONTROLS_QZBUTTONBAR_H
#define MORVA_CONTROLS_QZBUTTONBAR_H

#include "controls/qzToolBar.h"

#include <windows.h>

class qzButtonBar : public qzToolBar
{
    QZ_DECLARE_DYNAMIC_CLASS(qzButtonBar)
public:
    qzButtonBar();
    // The control tiles vertically only: a horizontal bar is reported and kept as asked.
    qzButtonBar(qzWindow* parent, int x, int y, int width, int height, long style = 0,
                int orientation = qzVERTICAL, int rows = 2, const char* name = "buttonBar");
    ~qzButtonBar() override;

    virtual Bool Create(qzWindow* parent, int x, int y, int width, int height, long style, int orientation,
                        int rows, const char* name);

    void OnPaint() override {}
    void OnSize(int, int) override {}
    void OnEvent(qzMouseEvent*) override {}
    // The window's size less 2 in height.
    void GetSize(int* width, int* height) override;
    Bool ControlCommand(int notificationCode, int id) override;
    Bool ControlNotify(WPARAM first, LPARAM second) override;
    using qzToolBar::OnLeftClick;
    using qzToolBar::OnRightClick;
    Bool OnLeftClick(int index, Bool toggleDown) override;
    void OnRightClick(int, float, float) override {}
    void OnMouseEnter(int) override {}
    // As the generic one, but the tool is a button of the bar's size and the extent is the
    // control's business; the control hears of the tool in CreateTools. A tool without a bitmap
    // shows its slot of the pictures given (SetPictures), or none.
    qzToolBarTool* AddTool(int index, qzBitmap* bitmap, qzBitmap* pushedBitmap = nullptr, Bool toggle = FALSE,
                           float x = -1, float y = -1, qzObject* clientData = nullptr,
                           const char* shortHelp = nullptr, const char* longHelp = nullptr) override;
    // The control keeps its buttons.
    void ClearTools() override;
    void EnableTool(int index, Bool enable) override;
    void ToggleTool(int index, Bool toggle) override;
    // Measures the control once when nothing has measured it yet.
    void GetToolsExtent(float* width, float* height) override;
    void Layout() override {}
    // Hands the strip and the buttons to the control; FALSE without tools.
    Bool CreateTools() override;
    // The buttons' pictures as one strip made beforehand, one default width each in button
    // order, handed to the control in place of a strip copied from the tools' bitmaps; the
    // caller keeps it and keeps it alive with the bar.
    void SetPictures(qzBitmap* strip) { pictures = strip; }
    using qzToolBar::SetMargins;
    virtual void SetMargins(float x, float y);
    virtual void SetRows(int rows);

    void SetDefaultSize(int width, int height);
    // The strip the control was handed last.
    HBITMAP GetStrip() const;
    // The control's own window procedure, which the subclass procedure calls.
    WNDPROC GetControlProc() const { return controlProc; }

    float defaultWidth, defaultHeight;
    HBITMAP strip;

private:
    // TB_SETROWS with the rows; the control's size plus 2 becomes the extent.
    void MeasureRows(int rows);
    // The strip of the tools' bitmaps, made and owned by CreateTools where no pictures were given.
    HBITMAP CopiedStrip(int buttons, int imageWidth, int imageHeight);
    WNDPROC controlProc;
    qzBitmap* pictures;
};

LRESULT CALLBACK qzSubclassedToolBarProc(HWND hwnd, UINT message, WPARAM first, LPARAM second);

#endif

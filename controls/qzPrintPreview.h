// Print preview: the pages of a printout rendered into a bitmap at a zoom and shown on a canvas in a
// frame with a control bar (Close, Print..., "<<", ">>" and a zoom choice) and a status line.
#ifndef MORVA_CONTROLS_QZPRINTPREVIEW_H
#define MORVA_CONTROLS_QZPRINTPREVIEW_H

#include "controls/qzPrintDialog.h"
#include "windows/qzCanvas.h"
#include "windows/qzFrame.h"
#include "windows/qzPanel.h"

// Declares the four cooperating classes of a preview window. The preview object holds the state:
// two printouts, the page bitmap, the current page, the zoom and the page range. Canvas, control
// bar and frame each keep a pointer back to it, so a click on the bar or a repaint of the canvas
// can reach that shared state. The frame is built in two steps, the constructor first and
// Initialize after it.
class qzBitmap;
class qzButton;
class qzChoice;
class qzPrintout;
class qzPreviewCanvas;
class qzPreviewFrame;

// Control-bar button flags.
#define qzPREVIEW_PRINT 1
// The flags are single bits, so a bar takes them combined: previous and next together are 2 | 4 =
// 6. Close has no flag here.
#define qzPREVIEW_PREVIOUS 2
#define qzPREVIEW_NEXT 4
#define qzPREVIEW_ZOOM 8

// This count is also the bound of the array below, so it has to change together with the table's
// definition.
#define qzPREVIEW_ZOOM_CHOICES 22
extern const char* qzPreviewZoomChoices[qzPREVIEW_ZOOM_CHOICES];

class qzPrintPreview : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzPrintPreview)
public:
    // Takes over both printouts; the second (may be null) is the one Print... prints.
    qzPrintPreview(qzPrintout* printout, qzPrintout* printoutForPrinting = nullptr, qzPrintData* data = nullptr);
    ~qzPrintPreview() override;
    // The preview takes over its printouts through plain pointers; a copy would leave two objects
    // owning the same ones.
    qzPrintPreview(const qzPrintPreview&) = delete;
    qzPrintPreview& operator=(const qzPrintPreview&) = delete;

    virtual Bool SetCurrentPage(int page);
    virtual int GetCurrentPage() { return currentPage; }
    // Swaps the pointer and nothing more: the printout held before is not deleted here, and the
    // bitmap and page range stay as they were.
    virtual void SetPrintout(qzPrintout* printout) { previewPrintout = printout; }
    virtual qzPrintout* GetPrintout() { return previewPrintout; }
    virtual qzPrintout* GetPrintoutForPrinting() { return printPrintout; }
    virtual void SetFrame(qzFrame* frame) { previewFrame = frame; }
    virtual void SetCanvas(qzCanvas* canvas) { previewCanvas = canvas; }
    virtual qzFrame* GetFrame() { return previewFrame; }
    virtual qzCanvas* GetCanvas() { return previewCanvas; }
    virtual Bool PaintPage(qzCanvas* canvas);
    virtual Bool DrawBlankPage(qzCanvas* canvas);
    virtual Bool RenderPage(int page);
    // Hands out a reference, so changes made through it go straight into the preview's own
    // settings.
    virtual qzPrintData& GetPrintData() { return printData; }
    virtual void SetZoom(int percent);
    virtual int GetZoom() { return percentageZoom; }
    virtual Bool Print(Bool interactive);
    virtual int GetMaxPage() { return maxPage; }
    virtual int GetMinPage() { return minPage; }
    virtual void DetermineScaling();
    Bool Ok() const { return isOk; }

    // Where the page lies on a canvas of that width at the current zoom.
    void PageRectangle(int canvasWidth, float* x, float* y, float* width, float* height);

    qzPrintData printData;
    qzCanvas* previewCanvas;
    qzFrame* previewFrame;
    qzBitmap* previewBitmap;
    qzPrintout* previewPrintout;
    qzPrintout* printPrintout;
    int currentPage;
    int percentageZoom;
    float previewScale;
    int topMargin;
    int leftMargin;
    int pageWidth, pageHeight;
    int minPage, maxPage;
    Bool isOk;
};

class qzPreviewCanvas : public qzCanvas
{
    QZ_DECLARE_ABSTRACT_CLASS(qzPreviewCanvas)
public:
    qzPreviewCanvas(qzPrintPreview* preview, qzWindow* parent, int x = -1, int y = -1, int width = -1,
                    int height = -1, long style = 0, const char* name = "canvas");

    void OnPaint() override;
    // The empty overrides keep the base canvas's mouse and key handling from running for a
    // preview.
    void OnEvent(qzMouseEvent*) override {}
    void OnChar(qzKeyEvent*) override {}

    qzPrintPreview* printPreview;
};

class qzPreviewControlBar : public qzPanel
{
    QZ_DECLARE_ABSTRACT_CLASS(qzPreviewControlBar)
public:
    qzPreviewControlBar(qzPrintPreview* preview, long buttons, qzWindow* parent, int x = -1, int y = -1,
                        int width = -1, int height = -1, long style = 0, const char* name = "panel");

    void OnPaint() override;

    // Virtual, so a derived bar can build other items. A call from this class's constructor would
    // not reach such an override.
    virtual void CreateButtons();
    virtual void SetZoomControl(int percent);
    virtual int GetZoomControl();
    virtual qzPrintPreview* GetPrintPreview() { return printPreview; }

    // What the buttons do.
    void OnCloseButton();
    void OnPrintButton();
    void OnNextButton();
    void OnPreviousButton();
    void OnZoomChoice();

    qzPrintPreview* printPreview;
    qzButton* closeButton;
    qzButton* nextPageButton;
    qzButton* previousPageButton;
    qzButton* printButton;
    qzChoice* zoomControl;
    long buttonFlags;
};

class qzPreviewFrame : public qzFrame
{
    QZ_DECLARE_ABSTRACT_CLASS(qzPreviewFrame)
public:
    // The frame owns the preview from Initialize on.
    qzPreviewFrame(qzPrintPreview* preview, qzFrame* parent, const char* title, int x = -1, int y = -1,
                   int width = -1, int height = -1, long style = qzDEFAULT_FRAME, const char* name = "frame");
    ~qzPreviewFrame() override;

    Bool OnClose() override;
    // Separate from the constructor because the virtual CreateCanvas and CreateControlBar reach a
    // derived frame's versions only once that frame is constructed. Until this call the preview
    // still belongs to the caller.
    virtual void Initialize();
    virtual void CreateCanvas();
    virtual void CreateControlBar();

    qzPreviewCanvas* previewCanvas;
    qzPreviewControlBar* controlBar;
    qzPrintPreview* printPreview;
};

#endif

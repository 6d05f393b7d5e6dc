// Print preview: scaling, rendering, painting, paging and zoom; the preview canvas, control bar and
// frame.
#include "controls/qzPrintPreview.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "controls/qzButton.h"
#include "controls/qzChoice.h"
#include "controls/qzPrintSetup.h"
#include "controls/qzPrinting.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzPrinterDC.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzLayout.h"

// Renders one page of a printout into a bitmap and shows it on a scrolling canvas, under a bar of
// buttons. The preview object holds the shared state: page, zoom, scale and the cached bitmap,
// which painting copies to the canvas and a new page or zoom discards. Button callbacks find the
// bar through the item's parent, and the bar forwards the request to the preview, which renders
// again and refreshes the canvas. After constructing a frame, call Initialize, which creates the
// canvas and bar and connects them to the preview. Closing the frame cuts those links and deletes
// the preview with its printouts.
QZ_IMPLEMENT_ABSTRACT_CLASS(qzPrintPreview, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzPreviewCanvas, qzCanvas)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzPreviewControlBar, qzPanel)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzPreviewFrame, qzFrame)

const char* qzPreviewZoomChoices[qzPREVIEW_ZOOM_CHOICES] = {
    "10%", "20%", "25%", "30%", "35%", "40%", "45%", "50%", "55%", "60%", "65%",
    "70%", "75%", "80%", "85%", "90%", "95%", "100%", "110%", "120%", "150%", "200%"};

static const char* const kFailureCaption = "Print Preview Failure";

// ---------------------------------------------------------------------------------------------
// Preview

qzPrintPreview::qzPrintPreview(qzPrintout* printout, qzPrintout* printoutForPrinting, qzPrintData* data)
    : previewCanvas(nullptr), previewFrame(nullptr), previewBitmap(nullptr), previewPrintout(printout),
      printPrintout(printoutForPrinting), currentPage(1), percentageZoom(30), previewScale(1.0f), topMargin(40),
      leftMargin(40), pageWidth(0), pageHeight(0), minPage(0), maxPage(0), isOk(TRUE)
{
    // Set before the printout's own hooks run below, so that they can already tell a preview from
    // a real print run.
    if (previewPrintout)
        previewPrintout->SetIsPreview(TRUE);
    if (data)
        printData = *data;
    if (previewPrintout) {
        // Preparation comes before GetPageInfo, so a printout that counts its pages there can
        // report the right limits. The from and to values are dropped; only the minimum and
        // maximum are kept, for the paging buttons and the status text.
        previewPrintout->OnPreparePrinting();
        int from = 0, to = 0;
        previewPrintout->GetPageInfo(&minPage, &maxPage, &from, &to);
    }
    DetermineScaling();
}

// The preview owns both printouts and the bitmap. A caller that deletes a printout itself must
// first or at once clear the pointer here, as the frame's OnClose does, or it would be deleted
// twice.
qzPrintPreview::~qzPrintPreview()
{
    delete previewPrintout;
    delete printPrintout;
    delete previewBitmap;
}

// Sets the unzoomed page size and the scale from page units to screen pixels, and tells the
// preview printout the resolutions and paper size it needs. It runs once, from the constructor;
// zoom is applied later, in PageRectangle.
void qzPrintPreview::DetermineScaling()
{
    // PostScript mode has no device to ask, so the page is measured in points, one point counting
    // as one pixel, with a fixed scale of 0.8.
    if (!qzNativePrinting()) {
        qzPrintPaperType* paper = qzFindCurrentPaperType();
        if (!paper)
            return;
        pageWidth = paper->widthPoints;
        pageHeight = paper->heightPoints;
        previewScale = 0.8f;
        if (previewPrintout) {
            previewPrintout->SetScreenPixelsPerInch(100, 100);
            previewPrintout->SetPrinterPixelsPerInch(100, 100);
            previewPrintout->SetPageSizeMM(paper->widthMM, paper->heightMM);
            previewPrintout->SetPageSizePixels(paper->widthPoints, paper->heightPoints);
        }
        return;
    }

    // The null window gives the context of the whole screen, which has to be released again after
    // the queries.
    HDC screen = ::GetDC(nullptr);
    int screenWidthMM = GetDeviceCaps(screen, HORZSIZE);
    int screenWidthPixels = GetDeviceCaps(screen, HORZRES);
    int screenX = GetDeviceCaps(screen, LOGPIXELSX), screenY = GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    if (previewPrintout)
        previewPrintout->SetScreenPixelsPerInch(screenX, screenY);

    qzPrinterDC printer(nullptr, nullptr, nullptr, FALSE);
    int printerWidthMM = 150, printerHeightMM = 250;
    int printerWidthPixels = 1500, printerHeightPixels = 2500;
    if (printer.nativeDC) {
        HDC dc = printer.nativeDC;
        printerWidthMM = GetDeviceCaps(dc, HORZSIZE);
        printerHeightMM = GetDeviceCaps(dc, VERTSIZE);
        printerWidthPixels = GetDeviceCaps(dc, HORZRES);
        printerHeightPixels = GetDeviceCaps(dc, VERTRES);
        int printerX = GetDeviceCaps(dc, LOGPIXELSX), printerY = GetDeviceCaps(dc, LOGPIXELSY);
        if (previewPrintout) {
            previewPrintout->SetPrinterPixelsPerInch(printerX, printerY);
            previewPrintout->SetPageSizeMM(printerWidthMM, printerHeightMM);
        }
        if (printerX == 0 || printerY == 0 || printerWidthMM == 0 || printerHeightMM == 0)
            isOk = FALSE;
    } else {
        isOk = FALSE;
    }
    // The page size stays in printer pixels. The test below keeps previewScale at its initial 1.0
    // if the printer reports no width, instead of dividing by zero.
    pageWidth = printerWidthPixels;
    pageHeight = printerHeightPixels;
    // Both ratios across the page: a width in pixels goes with a width in millimetres.
    if (printerWidthMM > 0 && printerWidthPixels > 0)
        previewScale = ((float)screenWidthMM / (float)printerWidthMM) *
                       ((float)screenWidthPixels / (float)printerWidthPixels);
}

// Works out where the page lies on the canvas, and is used for the blank page, the bitmap size and
// the copy, so that the three agree. For example, a page 600 wide at scale 0.8 and zoom 30 is 600
// * 0.8 * 0.3 = 144 wide; on a canvas of 400 it starts at (400 - 144) / 2 = 128.
void qzPrintPreview::PageRectangle(int canvasWidth, float* x, float* y, float* width, float* height)
{
    float zoom = (float)percentageZoom / 100.0f;
    *width = (float)pageWidth * previewScale * zoom;
    *height = (float)pageHeight * previewScale * zoom;
    *x = ((float)canvasWidth - *width) / 2.0f;
    // A page nearly as wide as the canvas, or wider, starts at the left margin instead of being
    // centred. On a canvas of 200 the page of 144 would start at 28, so it is moved to 40 and runs
    // on to the right.
    if (*x < (float)leftMargin)
        *x = (float)leftMargin;
    *y = (float)topMargin;
}

Bool qzPrintPreview::DrawBlankPage(qzCanvas* canvas)
{
    if (!canvas || !canvas->GetDC())
        return FALSE;
    int canvasWidth = 0, canvasHeight = 0;
    canvas->GetSize(&canvasWidth, &canvasHeight);
    float x, y, width, height;
    PageRectangle(canvasWidth, &x, &y, &width, &height);
    qzDC* dc = canvas->GetDC();
    // The black shadow is drawn first, because the white page must cover all of it but a strip at
    // the right and bottom. The page rectangle begins one unit outside the rendered area, so its
    // outline stays visible around the bitmap copied in later.
    dc->SetPen(StockBlackPen);
    dc->SetBrush(StockBlackBrush);
    dc->DrawRectangle(x + 3, y + 3, width + 2, height + 2);
    dc->SetBrush(StockWhiteBrush);
    dc->DrawRectangle(x - 1, y - 1, width + 2, height + 2);
    return TRUE;
}

// Draws the blank page, then copies the cached bitmap over it, rendering only when there is no
// bitmap. Repaints caused by scrolling or uncovering therefore don't run the printout again. If
// rendering fails, the blank page stays and the result is FALSE.
Bool qzPrintPreview::PaintPage(qzCanvas* canvas)
{
    DrawBlankPage(canvas);
    if (!previewBitmap)
        RenderPage(currentPage);
    if (!previewBitmap || !canvas || !canvas->GetDC())
        return FALSE;
    int canvasWidth = 0, canvasHeight = 0;
    canvas->GetSize(&canvasWidth, &canvasHeight);
    float x, y, width, height;
    PageRectangle(canvasWidth, &x, &y, &width, &height);
    qzMemoryDC memory;
    memory.SelectObject(previewBitmap);
    canvas->GetDC()->Blit(x, y, (float)previewBitmap->GetWidth(), (float)previewBitmap->GetHeight(), &memory, 0,
                          0, qzCOPY);
    // Takes the bitmap out of the memory context before that context is destroyed, since the
    // bitmap lives on in the cache and may be deleted later; Windows doesn't delete a bitmap that
    // is still selected into a context.
    memory.SelectObject(nullptr);
    return TRUE;
}

// Runs the printout's whole sequence of calls for a single page, drawing into the cached bitmap
// through a memory context. It doesn't touch the canvas: callers refresh it, or copy the bitmap
// themselves as PaintPage does. The page number isn't checked here.
Bool qzPrintPreview::RenderPage(int page)
{
    if (!previewCanvas) {
        qzMessageBox("qzPrintPreview::RenderPage: must use qzPrintPreview::SetCanvas to let me know about the "
                     "canvas!",
                     kFailureCaption, qzOK, nullptr);
        return FALSE;
    }
    if (!previewPrintout)
        return FALSE;
    float x, y, width, height;
    // Only the width and height are used, and they don't depend on the canvas width, so 0 will do.
    PageRectangle(0, &x, &y, &width, &height);
    // An existing bitmap is drawn over at its old size. Anything that changes the zoom must
    // therefore delete it first, as SetZoom does.
    if (!previewBitmap) {
        previewBitmap = new qzBitmap((int)width, (int)height, -1);
        if (!previewBitmap->Ok()) {
            delete previewBitmap;
            previewBitmap = nullptr;
            qzMessageBox("Sorry, not enough memory to create a preview.", kFailureCaption, qzOK, nullptr);
            return FALSE;
        }
    }
    qzMemoryDC memory;
    memory.SelectObject(previewBitmap);
    memory.Clear();
    previewPrintout->SetDC(&memory);
    // The printout is told the full page size, not the size of the reduced bitmap it draws into.
    previewPrintout->SetPageSizePixels(pageWidth, pageHeight);
    previewPrintout->OnBeginPrinting();
    if (!previewPrintout->OnBeginDocument(printData.GetFromPage(), printData.GetToPage())) {
        qzMessageBox("Could not start document preview.", kFailureCaption, qzOK, nullptr);
        previewPrintout->SetDC(nullptr);
        memory.SelectObject(nullptr);
        delete previewBitmap;
        previewBitmap = nullptr;
        return FALSE;
    }
    previewPrintout->OnPrintPage(page);
    previewPrintout->OnEndDocument();
    previewPrintout->OnEndPrinting();
    // The context is local to this call, so the printout must not keep a pointer to it afterwards.
    previewPrintout->SetDC(nullptr);
    memory.SelectObject(nullptr);

    if (previewFrame) {
        char text[64];
        // A maximum of 0 means that the number of pages isn't known, so the total is left out.
        if (maxPage != 0)
            snprintf(text, sizeof text, "Page %d of %d", page, maxPage);
        else
            snprintf(text, sizeof text, "Page %d", page);
        previewFrame->SetStatusText(text, 0);
    }
    return TRUE;
}

// Discards the bitmap and renders the new page at once if there is a canvas. Without one, only the
// number is recorded, and the first PaintPage renders it. The caller checks the range, as the Next
// and Previous buttons do; the result is TRUE even if rendering failed.
Bool qzPrintPreview::SetCurrentPage(int page)
{
    if (page == currentPage)
        return TRUE;
    currentPage = page;
    delete previewBitmap;
    previewBitmap = nullptr;
    if (previewCanvas) {
        RenderPage(page);
        previewCanvas->Refresh(TRUE);
    }
    return TRUE;
}

// The bitmap has to go because its size depends on the zoom; RenderPage then makes one of the new
// size. The canvas is cleared as well, since a smaller page would not cover the old one.
void qzPrintPreview::SetZoom(int percent)
{
    if (percent == percentageZoom)
        return;
    percentageZoom = percent;
    delete previewBitmap;
    previewBitmap = nullptr;
    RenderPage(currentPage);
    if (previewCanvas) {
        previewCanvas->Clear();
        previewCanvas->Refresh(TRUE);
    }
}

// Prints through the second printout, so the one used for the preview keeps its screen settings.
// Without a second printout there is nothing to print and the result is FALSE; the frame then
// leaves out the Print button too.
Bool qzPrintPreview::Print(Bool interactive)
{
    if (!printPrintout)
        return FALSE;
    qzPrinter* printer = new qzPrinter(&printData);
    Bool done = printer->Print(previewFrame, printPrintout, interactive);
    delete printer;
    return done;
}

// ---------------------------------------------------------------------------------------------
// Canvas

qzPreviewCanvas::qzPreviewCanvas(qzPrintPreview* preview, qzWindow* parent, int x, int y, int width, int height,
                                 long style, const char* name)
    : qzCanvas(parent, x, y, width, height, style, name), printPreview(preview)
{
    // One brush for every preview canvas: the brush list finds the one it made first. (A pointer
    // kept here would outlive the list when the library is started again.)
    qzBrush* background = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush("THISTLE", qzSOLID) : nullptr;
    if (background)
        SetBackground(background);
    // In virtual-size mode the drawing follows the scroll position, so the page's right and lower
    // parts come into view and the strips uncovered by scrolling are painted where they belong.
    SetScrollbars(40, 40, 100, 100, 8, 8, 0, 0, TRUE);
}

// The pointer is null once the frame has been closed, while this window may still exist and be
// asked to paint.
void qzPreviewCanvas::OnPaint()
{
    qzCanvas::OnPaint();
    if (printPreview)
        printPreview->PaintPage(this);
}

// ---------------------------------------------------------------------------------------------
// Control bar

qzPreviewControlBar::qzPreviewControlBar(qzPrintPreview* preview, long buttons, qzWindow* parent, int x, int y,
                                         int width, int height, long style, const char* name)
    : qzPanel(parent, x, y, width, height, style, name), printPreview(preview), closeButton(nullptr),
      nextPageButton(nullptr), previousPageButton(nullptr), printButton(nullptr), zoomControl(nullptr),
      buttonFlags(buttons)
{
}

void qzPreviewControlBar::OnPaint()
{
    qzPanel::OnPaint();
    qzDC* dc = GetDC();
    if (!dc)
        return;
    int width = 0, height = 0;
    GetSize(&width, &height);
    dc->SetPen(StockBlackPen);
    dc->SetBrush(StockTransparentBrush);
    // The line separates the bar from the canvas below it. Rows count from 0, so in a bar 40 high
    // it lies on row 39.
    dc->DrawLine(0, (float)(height - 1), (float)width, (float)(height - 1));
}

namespace {

// The callbacks are plain functions that receive only the item, so the bar is found as its parent.
// The class is checked before the cast, and any other parent gives null, which the callbacks
// ignore.
qzPreviewControlBar* BarOf(qzWindow& item)
{
    qzWindow* bar = item.GetParent();
    return bar && bar->IsKindOf(QZ_CLASSINFO(qzPreviewControlBar)) ? (qzPreviewControlBar*)bar : nullptr;
}

void CloseProc(qzWindow& item, qzCommandEvent&)
{
    if (qzPreviewControlBar* bar = BarOf(item))
        bar->OnCloseButton();
}

void PrintProc(qzWindow& item, qzCommandEvent&)
{
    if (qzPreviewControlBar* bar = BarOf(item))
        bar->OnPrintButton();
}

void NextProc(qzWindow& item, qzCommandEvent&)
{
    if (qzPreviewControlBar* bar = BarOf(item))
        bar->OnNextButton();
}

void PreviousProc(qzWindow& item, qzCommandEvent&)
{
    if (qzPreviewControlBar* bar = BarOf(item))
        bar->OnPreviousButton();
}

void ZoomProc(qzWindow& item, qzCommandEvent&)
{
    if (qzPreviewControlBar* bar = BarOf(item))
        bar->OnZoomChoice();
}

}  // namespace

// Called once after construction. Close is created in every case, the other controls only when
// their flag is set, so their pointers may stay null and have to be tested before use.
void qzPreviewControlBar::CreateButtons()
{
    SetSize(0, 0, 400, 40, 3);
    SetLabelPosition(qzVERTICAL);
    // One font for the buttons of every preview, found again in the font list.
    qzFont* buttonFont = GlobalFontList ? GlobalFontList->FindOrCreateFont(11, qzSWISS, qzNORMAL, qzBOLD, FALSE)
                                        : nullptr;
    if (buttonFont)
        SetButtonFont(buttonFont);
    closeButton = new qzButton(this, CloseProc, "Close", -1, -1, 65, 25, 0, "button");
    if (buttonFlags & qzPREVIEW_PRINT)
        printButton = new qzButton(this, PrintProc, "Print...", -1, -1, 65, 25, 0, "button");
    if (buttonFlags & qzPREVIEW_PREVIOUS)
        previousPageButton = new qzButton(this, PreviousProc, "<<", -1, -1, 65, 25, 0, "button");
    if (buttonFlags & qzPREVIEW_NEXT)
        nextPageButton = new qzButton(this, NextProc, ">>", -1, -1, 65, 25, 0, "button");
    if (buttonFlags & qzPREVIEW_ZOOM) {
        zoomControl = new qzChoice(this, ZoomProc, nullptr, -1, -1, 100, -1, qzPREVIEW_ZOOM_CHOICES,
                                   (char**)qzPreviewZoomChoices, 0, "choice");
        if (printPreview)
            SetZoomControl(printPreview->GetZoom());
    }
    closeButton->SetDefault();
}

// Selects the entry whose text matches the percentage, so 30 selects "30%". The text must be
// spelled as in qzPreviewZoomChoices.
void qzPreviewControlBar::SetZoomControl(int percent)
{
    if (!zoomControl)
        return;
    char text[32];
    snprintf(text, sizeof text, "%d%%", percent);
    zoomControl->SetStringSelection(text);
}

// Turns the selected text back into a number: "75%" loses its last character and gives 75. The
// result is 0 when there is no zoom control or no selection; the test for empty text also keeps
// the index below from becoming -1.
int qzPreviewControlBar::GetZoomControl()
{
    const char* text = zoomControl ? zoomControl->GetStringSelection() : nullptr;
    if (!text || !*text)
        return 0;
    // The text without its "%".
    char number[32];
    snprintf(number, sizeof number, "%s", text);
    number[strlen(number) - 1] = 0;
    return atoi(number);
}

void qzPreviewControlBar::OnCloseButton()
{
    qzWindow* frame = GetParent();
    // This runs inside the button's own callback: the frame is hidden now and deleted in idle time.
    if (frame)
        frame->Close(FALSE);
}

void qzPreviewControlBar::OnPrintButton()
{
    if (printPreview)
        printPreview->Print(TRUE);
}

// Moves on only if the maximum is known, the current page is below it and the printout has the
// next page. With a maximum of 5, page 4 goes to 5 and page 5 stays; with a maximum of 0 the
// button does nothing.
void qzPreviewControlBar::OnNextButton()
{
    qzPrintPreview* preview = printPreview;
    if (!preview || !preview->GetPrintout())
        return;
    int current = preview->GetCurrentPage();
    if (preview->GetMaxPage() > 0 && current < preview->GetMaxPage() && preview->GetPrintout()->HasPage(current + 1))
        preview->SetCurrentPage(current + 1);
}

// Mirrors OnNextButton with the minimum page; a minimum of 0 turns the button off.
void qzPreviewControlBar::OnPreviousButton()
{
    qzPrintPreview* preview = printPreview;
    if (!preview || !preview->GetPrintout())
        return;
    int current = preview->GetCurrentPage();
    if (preview->GetMinPage() > 0 && current > preview->GetMinPage() && preview->GetPrintout()->HasPage(current - 1))
        preview->SetCurrentPage(current - 1);
}

void qzPreviewControlBar::OnZoomChoice()
{
    if (printPreview)
        printPreview->SetZoom(GetZoomControl());
}

// ---------------------------------------------------------------------------------------------
// Frame

qzPreviewFrame::qzPreviewFrame(qzPrintPreview* preview, qzFrame* parent, const char* title, int x, int y, int width,
                               int height, long style, const char* name)
    : qzFrame(parent, title, x, y, width, height, style, name), previewCanvas(nullptr), controlBar(nullptr),
      printPreview(preview)
{
}

qzPreviewFrame::~qzPreviewFrame()
{
    // Closed without OnClose (deleted directly): the other windows come back and the preview goes.
    if (printPreview) {
        MakeModal(FALSE);
        delete printPreview;
        printPreview = nullptr;
    }
}

// Call once after construction and before the frame is used, since the constructor leaves the
// canvas and bar null. Both windows must exist before the constraints, which place the canvas
// directly below the bar.
void qzPreviewFrame::Initialize()
{
    CreateStatusLine(1, "status_line");
    CreateCanvas();
    CreateControlBar();
    if (printPreview) {
        // RenderPage refuses to work without the canvas, and writes the page number to the status
        // line only when it knows the frame.
        printPreview->SetCanvas(previewCanvas);
        printPreview->SetFrame(this);
    }

    qzLayoutConstraints* c = new qzLayoutConstraints;
    c->left.SameAs(this, qzLeft);
    c->top.SameAs(this, qzTop);
    c->right.SameAs(this, qzRight);
    c->height.Absolute(40);
    controlBar->SetConstraints(c);

    c = new qzLayoutConstraints;
    c->left.SameAs(this, qzLeft);
    c->right.SameAs(this, qzRight);
    c->bottom.SameAs(this, qzBottom);
    c->top.Below(controlBar);
    previewCanvas->SetConstraints(c);

    SetAutoLayout(TRUE);
    // Blocks the other windows while the preview is open. OnClose or the destructor must undo
    // this, or they would stay disabled.
    MakeModal(TRUE);
    // The frame already has its size: lay the bar and the canvas out now.
    int width = 0, height = 0;
    GetClientSize(&width, &height);
    OnSize(width, height);
}

void qzPreviewFrame::CreateCanvas()
{
    previewCanvas = new qzPreviewCanvas(printPreview, this, -1, -1, -1, -1, 0, "canvas");
}

void qzPreviewFrame::CreateControlBar()
{
    long flags = qzPREVIEW_PREVIOUS | qzPREVIEW_NEXT | qzPREVIEW_ZOOM;
    // The Print button appears only if the preview has a second printout to print with.
    if (printPreview && printPreview->GetPrintoutForPrinting())
        flags |= qzPREVIEW_PRINT;
    controlBar = new qzPreviewControlBar(printPreview, flags, this, 0, 0, 400, 40, 0, "panel");
    controlBar->CreateButtons();
}

// Lets the other windows work again and deletes the preview ahead of the frame. Clearing
// printPreview at the end makes the destructor skip its own cleanup, so the preview isn't deleted
// twice.
Bool qzPreviewFrame::OnClose()
{
    MakeModal(FALSE);
    if (printPreview) {
        // The windows stay until the frame is deleted: they must not reach the preview any more.
        if (previewCanvas)
            previewCanvas->printPreview = nullptr;
        if (controlBar)
            controlBar->printPreview = nullptr;
        if (printPreview->GetPrintout()) {
            // The preview's destructor would delete this printout as well, so the pointer is
            // cleared straight after. The printout for printing is left to that destructor.
            delete printPreview->GetPrintout();
            printPreview->SetPrintout(nullptr);
            printPreview->SetCanvas(nullptr);
            printPreview->SetFrame(nullptr);
        }
        delete printPreview;
        printPreview = nullptr;
    }
    return TRUE;
}

// The print preview: its scale on the test printer and in PostScript mode, rendering and the page
// text, paging and zoom through the control bar, and closing the frame.
#include "print_fixture.h"

#include <string.h>

#include "controls/qzChoice.h"
#include "controls/qzPrintPreview.h"
#include "controls/qzPrintSetup.h"
#include "foundation/qzGlobals.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzPrinterDC.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"
#include "windows/qzFrame.h"

using printtest::RecordingPrintout;
using printtest::Running;

namespace {

// A printout that counts the printouts alive, so a test sees the preview delete them.
struct CountedPrintout : public RecordingPrintout {
    static int alive;
    CountedPrintout() { ++alive; }
    ~CountedPrintout() override { --alive; }
};
int CountedPrintout::alive = 0;

CountedPrintout* Pages(int maxPage, int lastPage)
{
    CountedPrintout* p = new CountedPrintout;
    p->maxPage = maxPage;
    p->toPage = maxPage;
    p->lastPage = lastPage;
    return p;
}

// A preview frame as the application opens it.
qzPreviewFrame* OpenFrame(qzPrintPreview* preview)
{
    qzPreviewFrame* frame = new qzPreviewFrame(preview, nullptr, "Preview", 100, 100, 600, 650);
    frame->Initialize();
    frame->Show(TRUE);
    qzYield();
    return frame;
}

std::string Status(qzPreviewFrame* frame)
{
    const char* text = frame->GetStatusWindow(0) ? frame->GetStatusWindow(0)->GetText() : nullptr;
    return text ? text : "";
}

HWND Button(qzPreviewFrame* frame, const char* label)
{
    return morvatest::DialogAnswerer::FindButton(frame->controlBar->GetHWND(), label);
}

void Press(qzPreviewFrame* frame, const char* label)
{
    HWND b = Button(frame, label);
    REQUIRE(b != nullptr);
    SendMessageA(b, BM_CLICK, 0, 0);
    qzYield();
}

// The user picks a zoom text from the drop-down list: the choice's command reaches the bar.
void ChooseZoom(qzChoice* zoom, const char* text)
{
    HWND box = zoom->GetHWND();
    int index = (int)SendMessageA(box, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
    REQUIRE(index >= 0);
    SendMessageA(box, CB_SETCURSEL, index, 0);
    SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE), (LPARAM)box);
    qzYield();
}

}  // namespace

TEST_CASE("on the printer the preview scales by the horizontal resolutions and starts at page 1, 30%")
{
    Running run(1);
    CountedPrintout* printout = Pages(3, 3);
    qzPrintPreview* preview = new qzPrintPreview(printout, nullptr, nullptr);
    REQUIRE(preview->Ok());
    CHECK(printout->IsPreview());
    CHECK(printout->calls == std::vector<std::string>{"prepare"});
    CHECK(preview->GetCurrentPage() == 1);
    CHECK(preview->GetZoom() == 30);
    CHECK(preview->GetMinPage() == 1);
    CHECK(preview->GetMaxPage() == 3);

    HDC screen = GetDC(nullptr);
    HDC printer = qzDefaultPrinterHDC();
    REQUIRE(printer != nullptr);
    float expected = ((float)GetDeviceCaps(screen, HORZSIZE) / (float)GetDeviceCaps(printer, HORZSIZE)) *
                     ((float)GetDeviceCaps(screen, HORZRES) / (float)GetDeviceCaps(printer, HORZRES));
    // A4 is taller than wide: the height would give another scale.
    CHECK(GetDeviceCaps(printer, VERTRES) != GetDeviceCaps(printer, HORZRES));
    CHECK(preview->previewScale == doctest::Approx(expected));
    CHECK(preview->pageWidth == GetDeviceCaps(printer, HORZRES));
    CHECK(preview->pageHeight == GetDeviceCaps(printer, VERTRES));
    int x = 0, y = 0;
    printout->GetPrinterPixelsPerInch(&x, &y);
    CHECK(x == GetDeviceCaps(printer, LOGPIXELSX));
    printout->GetPageSizeMM(&x, &y);
    CHECK(x == GetDeviceCaps(printer, HORZSIZE));
    printout->GetScreenPixelsPerInch(&x, &y);
    CHECK(x == GetDeviceCaps(screen, LOGPIXELSX));
    DeleteDC(printer);
    ReleaseDC(nullptr, screen);

    // The page's place: centred on a wide canvas, at the left margin on a narrow one.
    float px, py, pw, ph;
    preview->PageRectangle(100, &px, &py, &pw, &ph);
    CHECK(px == 40);
    CHECK(py == 40);
    CHECK(pw == doctest::Approx(preview->pageWidth * preview->previewScale * 0.3f));
    CHECK(ph == doctest::Approx(preview->pageHeight * preview->previewScale * 0.3f));
    preview->PageRectangle(4000, &px, &py, &pw, &ph);
    CHECK(px == doctest::Approx((4000 - pw) / 2));

    delete preview;
    CHECK(CountedPrintout::alive == 0);
}

TEST_CASE("in PostScript mode the preview takes the paper of the settings at 0.8")
{
    Running run(2);
    qzThePrintSetupData->SetPaperName("Letter 8 1/2 x 11 in");
    RecordingPrintout* printout = new RecordingPrintout;
    qzPrintPreview preview(printout);
    CHECK(preview.Ok());
    CHECK(preview.previewScale == 0.8f);
    CHECK(preview.pageWidth == 612);
    CHECK(preview.pageHeight == 791);
    int x = 0, y = 0;
    printout->GetPageSizeMM(&x, &y);
    CHECK(x == 216);
    CHECK(y == 279);
    printout->GetPageSizePixels(&x, &y);
    CHECK(x == 612);
    printout->GetScreenPixelsPerInch(&x, &y);
    CHECK(x == 100);
    // An unknown paper falls back to A4.
    qzThePrintSetupData->SetPaperName("Folio");
    preview.DetermineScaling();
    CHECK(preview.pageWidth == 595);
}

TEST_CASE("rendering without a canvas is refused with a message")
{
    Running run(2);
    qzPrintPreview preview(new RecordingPrintout);
    morvatest::DialogAnswerer ok(IDOK);
    CHECK_FALSE(preview.RenderPage(1));
    REQUIRE(ok.Count() == 1);
    CHECK(ok.Seen()[0].caption == "Print Preview Failure");
    CHECK(preview.previewBitmap == nullptr);
}

TEST_CASE("the preview frame: the page rendered with its text, paging through the bar, and zoom")
{
    Running run(1);
    // HasPage answers FALSE for page 3: ">>" stops at page 2 although the maximum is 4.
    CountedPrintout* printout = Pages(4, 2);
    qzPrintPreview* preview = new qzPrintPreview(printout, Pages(4, 2));
    REQUIRE(preview->Ok());
    qzPreviewFrame* frame = OpenFrame(preview);
    CHECK(preview->GetCanvas() == frame->previewCanvas);
    CHECK(preview->GetFrame() == frame);

    // The paint rendered page 1: the printout's document ran once on the bitmap.
    UpdateWindow(frame->previewCanvas->GetHWND());
    int canvasWidth = 0, canvasHeight = 0, barWidth = 0, barHeight = 0, clientWidth = 0, clientHeight = 0;
    frame->previewCanvas->GetSize(&canvasWidth, &canvasHeight);
    frame->controlBar->GetSize(&barWidth, &barHeight);
    frame->GetClientSize(&clientWidth, &clientHeight);
    // The bar along the top, the canvas below it down to the status line.
    CHECK(barWidth == clientWidth);
    CHECK(barHeight == 40);
    CHECK(canvasWidth == clientWidth);
    CHECK(canvasHeight == clientHeight - 40);
    REQUIRE(preview->previewBitmap != nullptr);
    CHECK(Status(frame) == "Page 1 of 4");
    CHECK(printout->calls.size() >= 6);
    std::vector<std::string> render = {"begin-printing", "begin-doc 0 0", "page 1", "end-doc", "end-printing"};
    CHECK(std::vector<std::string>(printout->calls.end() - 5, printout->calls.end()) == render);
    int w = 0, h = 0;
    printout->GetPageSizePixels(&w, &h);
    CHECK(w == preview->pageWidth);
    CHECK(preview->previewBitmap->GetWidth() == (int)(preview->pageWidth * preview->previewScale * 0.3f));
    CHECK(printout->GetDC() == nullptr);

    // On the canvas: the thistle background, the page's black shadow, and the rendered page's frame
    // (the printout draws a rectangle a tenth of the page in from its edges).
    {
        HDC dc = GetDC(frame->previewCanvas->GetHWND());
        float px, py, pw, ph;
        preview->PageRectangle(canvasWidth, &px, &py, &pw, &ph);
        COLORREF background = GetPixel(dc, 5, 5);
        COLORREF shadow = GetPixel(dc, (int)(px + pw + 3), (int)(py + ph / 2));
        COLORREF inside = GetPixel(dc, (int)(px + pw / 2), (int)(py + ph / 2));
        int dark = 0;
        for (int x = (int)(px + pw / 10) - 2; x <= (int)(px + pw / 10) + 2; ++x)
            dark += GetRValue(GetPixel(dc, x, (int)(py + ph / 2))) < 128;
        ReleaseDC(frame->previewCanvas->GetHWND(), dc);
        CHECK(background == RGB(216, 191, 216));
        CHECK(shadow == RGB(0, 0, 0));
        CHECK(inside == RGB(255, 255, 255));
        CHECK(dark > 0);
    }

    // Buttons in their order; the default is Close.
    qzList* items = frame->controlBar->GetChildren();
    std::vector<std::string> labels;
    for (qzNode* n = items->First(); n; n = n->Next()) {
        char text[64] = "";
        GetWindowTextA(((qzWindow*)n->Data())->GetHWND(), text, sizeof text);
        labels.push_back(text);
    }
    CHECK(std::vector<std::string>(labels.begin(), labels.begin() + 4) ==
          std::vector<std::string>{"Close", "Print...", "<<", ">>"});
    CHECK(frame->controlBar->GetDefaultItem() == (qzWindow*)frame->controlBar->closeButton);

    Press(frame, "<<");  // page 1 with a minimum of 1: nothing
    CHECK(preview->GetCurrentPage() == 1);
    Press(frame, ">>");
    CHECK(preview->GetCurrentPage() == 2);
    CHECK(Status(frame) == "Page 2 of 4");
    Press(frame, ">>");  // HasPage(3) is FALSE
    CHECK(preview->GetCurrentPage() == 2);
    Press(frame, "<<");
    CHECK(preview->GetCurrentPage() == 1);

    // The zoom choice starts at the preview's 30%.
    qzChoice* zoom = frame->controlBar->zoomControl;
    REQUIRE(zoom != nullptr);
    CHECK(std::string(zoom->GetStringSelection()) == "30%");
    CHECK(frame->controlBar->GetZoomControl() == 30);
    CHECK(zoom->Number() == 22);

    // Choosing 150%: a new bitmap 1.5 times the 100 percent size. Choosing it again keeps it.
    ChooseZoom(zoom, "150%");
    CHECK(preview->GetZoom() == 150);
    REQUIRE(preview->previewBitmap != nullptr);
    CHECK(preview->previewBitmap->GetWidth() == (int)(preview->pageWidth * preview->previewScale * 1.5f));
    qzBitmap* kept = preview->previewBitmap;
    size_t calls = printout->calls.size();
    ChooseZoom(zoom, "150%");
    CHECK(preview->previewBitmap == kept);
    CHECK(printout->calls.size() == calls);
    frame->controlBar->SetZoomControl(75);
    CHECK(std::string(zoom->GetStringSelection()) == "75%");

    frame->Close(TRUE);
    qzTheApp->DeletePendingObjects();
}

TEST_CASE("a page larger than the canvas scrolls: its lower-right corner comes into view and stays on repaint")
{
    Running run(1);
    qzPrintPreview* preview = new qzPrintPreview(Pages(4, 4), Pages(4, 4));
    REQUIRE(preview->Ok());
    qzPreviewFrame* frame = OpenFrame(preview);
    ChooseZoom(frame->controlBar->zoomControl, "100%");
    REQUIRE(preview->GetZoom() == 100);
    HWND canvas = frame->previewCanvas->GetHWND();
    UpdateWindow(canvas);

    int canvasWidth = 0, canvasHeight = 0, clientWidth = 0, clientHeight = 0;
    frame->previewCanvas->GetSize(&canvasWidth, &canvasHeight);
    frame->previewCanvas->GetClientSize(&clientWidth, &clientHeight);
    float px, py, pw, ph;
    preview->PageRectangle(canvasWidth, &px, &py, &pw, &ph);
    REQUIRE(px + pw > clientWidth);  // the page does not fit: its right and lower parts need scrolling
    REQUIRE(py + ph > clientHeight);

    // Scroll right and down by whole units until the lower-right corner lies inside the window.
    const int unit = 40;
    int ux = (int)(px + pw + 40 - clientWidth) / unit + 1, uy = (int)(py + ph + 40 - clientHeight) / unit + 1;
    SendMessageA(canvas, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, ux), 0);
    SendMessageA(canvas, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, uy), 0);
    int vx = 0, vy = 0;
    frame->previewCanvas->ViewStart(&vx, &vy);
    REQUIRE(vx == ux);
    REQUIRE(vy == uy);
    const int right = (int)(px + pw) - ux * unit, bottom = (int)(py + ph) - uy * unit;
    REQUIRE(right > 0);
    REQUIRE(right + 10 < clientWidth);
    REQUIRE(bottom + 10 < clientHeight);

    // The corner as the strips uncovered by scrolling show it, and again after a full repaint.
    for (int pass = 0; pass < 2; ++pass) {
        CAPTURE(pass);
        if (pass == 1)
            InvalidateRect(canvas, nullptr, TRUE);
        UpdateWindow(canvas);
        HDC dc = GetDC(canvas);
        COLORREF shadow = GetPixel(dc, right + 4, bottom + 4);
        COLORREF pageCorner = GetPixel(dc, right - 3, bottom - 3);
        COLORREF beyond = GetPixel(dc, right + 9, bottom + 9);
        // The printout's frame runs a tenth of the page in from its edges.
        int frameX = (int)(px + pw * 9 / 10) - ux * unit, frameY = (int)(py + ph * 9 / 10) - uy * unit;
        int dark = 0;
        for (int d = -2; d <= 2; ++d)
            dark += GetRValue(GetPixel(dc, frameX + d, frameY - 20)) < 128;
        ReleaseDC(canvas, dc);
        CHECK(shadow == RGB(0, 0, 0));
        CHECK(pageCorner == RGB(255, 255, 255));
        CHECK(beyond == RGB(216, 191, 216));
        CHECK(dark > 0);
    }

    frame->Close(TRUE);
    qzTheApp->DeletePendingObjects();
}

TEST_CASE("without a printout for printing there is no Print... button; a maximum of 0 shows no total")
{
    Running run(1);
    CountedPrintout* printout = Pages(0, 1);
    qzPrintPreview* preview = new qzPrintPreview(printout);
    qzPreviewFrame* frame = OpenFrame(preview);
    CHECK(Button(frame, "Print...") == nullptr);
    CHECK(frame->controlBar->printButton == nullptr);
    CHECK(Button(frame, "<<") != nullptr);
    CHECK(preview->RenderPage(1));
    CHECK(Status(frame) == "Page 1");
    Press(frame, ">>");  // no maximum page: nothing to page to
    CHECK(preview->GetCurrentPage() == 1);
    frame->Close(TRUE);
    qzTheApp->DeletePendingObjects();
}

TEST_CASE("Close hides the frame, gives the other windows back and leaves the deletion to idle time")
{
    Running run(1);
    qzFrame* other = new qzFrame(nullptr, "Main", 0, 0, 200, 200);
    other->Show(TRUE);
    CountedPrintout::alive = 0;
    qzPrintPreview* preview = new qzPrintPreview(Pages(2, 2), Pages(2, 2));
    qzPreviewFrame* frame = OpenFrame(preview);
    CHECK(CountedPrintout::alive == 2);
    CHECK_FALSE(IsWindowEnabled(other->GetHWND()));  // the preview is modal

    HWND window = frame->GetHWND();
    Press(frame, "Close");
    // The button's callback has returned; the frame is hidden and waits for idle time.
    CHECK(IsWindow(window));
    CHECK_FALSE(IsWindowVisible(window));
    CHECK(qzPendingDelete.Member((qzObject*)frame) != nullptr);
    CHECK(IsWindowEnabled(other->GetHWND()));
    CHECK(CountedPrintout::alive == 0);  // the preview and both printouts are gone
    CHECK(frame->printPreview == nullptr);
    // A late paint of the hidden canvas finds no preview.
    frame->previewCanvas->OnPaint();

    qzTheApp->DeletePendingObjects();
    CHECK_FALSE(IsWindow(window));
    delete other;
}

TEST_CASE("Print... from the preview prints the printout for printing")
{
    Running run(2);
    std::string path = morvatest::ScratchDir("print_preview_print") + "\\preview.eps";
    qzSetPrinterFile(path.c_str());
    CountedPrintout* forPrinting = Pages(2, 2);
    qzPrintPreview withPrint(Pages(2, 2), forPrinting);
    CHECK(withPrint.Print(FALSE));
    CHECK(forPrinting->calls.size() > 0);
    CHECK(forPrinting->calls.back() == "end-printing");
    CHECK(morvatest::ReadFile(path).find("%%Pages: 2") != std::string::npos);
    qzPrintPreview without(Pages(2, 2));
    CHECK_FALSE(without.Print(FALSE));
}

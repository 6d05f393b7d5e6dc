// The document printout (one page, drawn by the view at its screen size) and the manager's print,
// print-setup and preview commands on the current view.
#include "docview_fixture.h"

#include "controls/qzDocPrintout.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzDC.h"
#include "controls/qzPrintPreview.h"
#include "foundation/qzGlobals.h"

#include <functional>

using namespace docviewtest;
using morvatest::DialogAnswerer;

namespace {

// Records the scale the view is drawn with.
class ScaleView : public TextView
{
public:
    // Nothing is painted. The log entry shows that the view was asked to draw, and the stored
    // scale shows what the printout had set on the context by then.
    void OnDraw(qzDC* dc) override
    {
        Log().push_back("draw");
        scales.push_back(dc->userScaleX);
    }
    std::vector<float> scales;
};

// Presses OK in the system's dialogs only; the library's own (the abort box) are left alone.
void PressOkInSystemDialogs(HWND h)
{
    char name[32] = "";
    // "#32770" is the window class Windows gives its own dialogs, so a window of another class
    // gets no key press here.
    GetClassNameA(h, name, sizeof name);
    if (std::string(name) == "#32770")
        DialogAnswerer::Press(h, IDOK);
}

// Carries the wanted title into the enumeration callback and the match back out, because the
// callback receives a single LPARAM.
struct TitleSearch {
    const char* title;
    HWND found;
};

BOOL CALLBACK MatchTitle(HWND h, LPARAM data)
{
    TitleSearch* search = (TitleSearch*)data;
    char text[200] = "";
    GetWindowTextA(h, text, sizeof text);
    // Hidden windows are passed over. Returning FALSE ends the enumeration, so the first visible
    // match is kept.
    if (std::string(text) == search->title && IsWindowVisible(h)) {
        search->found = h;
        return FALSE;
    }
    return TRUE;
}

// Searches the top-level windows of the calling thread only, and returns null when no visible one
// has exactly this title.
HWND FindTopLevel(const char* title)
{
    TitleSearch search{title, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchTitle, (LPARAM)&search);
    return search.found;
}

}  // namespace

TEST_CASE("document printout: one page, drawn by its view at printer over screen resolution")
{
    Library library;
    // Creation through the class information passes no arguments, which is why the view is null
    // and the title is the default one.
    qzObject* made = QZ_CLASSINFO(qzDocPrintout)->CreateObject();
    REQUIRE(made);
    qzDocPrintout* fromFactory = (qzDocPrintout*)made;
    CHECK(fromFactory->GetView() == nullptr);
    CHECK(std::string(fromFactory->GetTitle()) == "Printout");
    CHECK(fromFactory->HasPage(1));
    CHECK_FALSE(fromFactory->HasPage(2));
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    fromFactory->GetPageInfo(&minPage, &maxPage, &from, &to);
    CHECK((minPage == 1 && maxPage == 1 && from == 1 && to == 1));
    delete made;

    ScaleView view;
    qzPrintout* printout = view.OnCreatePrintout();
    REQUIRE(printout);
    CHECK(((qzDocPrintout*)printout)->GetView() == &view);
    qzBitmap bitmap(400, 300, -1);
    qzMemoryDC dc;
    // The selected bitmap gives the memory context its size, and its width of 400 enters the scale
    // expected below.
    dc.SelectObject(&bitmap);
    printout->SetDC(&dc);
    printout->SetScreenPixelsPerInch(96, 96);
    printout->SetPrinterPixelsPerInch(192, 192);
    // The expected scale is printer over screen resolution, times context width over page width:
    // 192/96 * 400/400 = 2, and 192/96 * 400/800 = 1.
    struct Case {
        int pageWidth;
        float scale;
    };
    // A context as wide as the page draws at 2; one half as wide (the preview) at 1.
    for (Case c : {Case{400, 2.0f}, Case{800, 1.0f}}) {
        CAPTURE(c.pageWidth);
        printout->SetPageSizePixels(c.pageWidth, c.pageWidth * 3 / 4);
        view.scales.clear();
        CHECK(printout->OnPrintPage(1));
        REQUIRE(view.scales.size() == 1);
        CHECK(view.scales[0] == doctest::Approx(c.scale));
    }
    // Nothing known yet about the resolutions: drawn at 1 rather than divided by zero.
    printout->SetScreenPixelsPerInch(0, 0);
    // The page width is a divisor too, so it is zeroed along with the resolutions.
    printout->SetPageSizePixels(0, 0);
    view.scales.clear();
    CHECK(printout->OnPrintPage(1));
    CHECK(view.scales == std::vector<float>{1.0f});
    // Takes the bitmap out of the context while both still exist.
    dc.SelectObject(nullptr);
    delete printout;
}

TEST_CASE("manager: Print, Print Setup and Preview work on the current view")
{
    Library library;
    qzDocManager manager;
    qzDocTemplate text(&manager, "Text", "*.txt", "", "txt", "Text", "Text view", QZ_CLASSINFO(TextDocument),
                       QZ_CLASSINFO(TextView));
    Log().clear();

    SUBCASE("without a current view nothing is shown")
    {
        // A dialog that did appear would be cancelled and counted, so the test would fail rather
        // than wait for a user.
        DialogAnswerer any(IDCANCEL);
        manager.OnMenuCommand(qzID_PRINT);
        manager.OnMenuCommand(qzID_PREVIEW);
        CHECK(any.Count() == 0);
        CHECK(FindTopLevel("Print Preview") == nullptr);
    }
    SUBCASE("the print setup dialog runs in its setup form and goes")
    {
        DialogAnswerer cancel(IDCANCEL);
        manager.OnMenuCommand(qzID_PRINT_SETUP);
        REQUIRE(cancel.Count() == 1);
        CHECK(cancel.Seen()[0].className == "#32770");
    }

    // doctest runs the test case again for each subcase, so these lines also run after the two
    // subcases above, and each later subcase starts with a fresh document.
    qzDocument* document = manager.CreateDocument(nullptr, qzDOC_NEW);
    REQUIRE(document);
    qzView* view = document->GetFirstView();
    // Activation makes this view the manager's current one, which the print and preview commands
    // work on.
    view->Activate(TRUE);
    // Drops what creation and activation logged, so the log checks below see only the effects of
    // the command.
    Log().clear();

    SUBCASE("Print asks with the print dialog and the view draws its one page")
    {
        DialogAnswerer ok(PressOkInSystemDialogs);
        manager.OnMenuCommand(qzID_PRINT);
        CHECK(ok.Count() >= 1);
        CHECK(Log() == std::vector<std::string>{"draw"});
    }
    SUBCASE("a cancelled print dialog prints nothing")
    {
        DialogAnswerer cancel(IDCANCEL);
        manager.OnMenuCommand(qzID_PRINT);
        CHECK(cancel.Count() == 1);
        CHECK(Log().empty());
    }
    SUBCASE("Preview opens the preview frame, which shows page 1")
    {
        manager.OnMenuCommand(qzID_PREVIEW);
        Pump();
        HWND preview = FindTopLevel("Print Preview");
        REQUIRE(preview != nullptr);
        RECT r;
        GetWindowRect(preview, &r);
        CHECK(r.right - r.left == 600);
        CHECK(r.bottom - r.top == 650);
        // The preview renders its page when painted; render it here too, whether or not it has been.
        qzPreviewFrame* frame = nullptr;
        // Walks the library's list of top-level windows to get from the native window to the frame
        // object, whose printPreview member is needed below.
        for (qzNode* node = qzTopLevelWindows.First(); node; node = node->Next())
            if (node->Data()->IsKindOf(QZ_CLASSINFO(qzPreviewFrame)))
                frame = (qzPreviewFrame*)node->Data();
        REQUIRE(frame);
        REQUIRE(frame->printPreview->Ok());
        // Painting may already have logged a draw, so the log is emptied to count just the
        // explicit rendering.
        Log().clear();
        CHECK(frame->printPreview->RenderPage(1));
        CHECK(Log() == std::vector<std::string>{"draw"});
        CHECK(frame->printPreview->GetMaxPage() == 1);
        SendMessageA(preview, WM_CLOSE, 0, 0);
        // The check for the vanished window comes after idle processing, not straight after
        // WM_CLOSE.
        library.app.OnIdle();
        CHECK(FindTopLevel("Print Preview") == nullptr);
    }
    // Leaves the document unmodified before the manager goes out of scope.
    document->Modify(FALSE);
}

// A printout that records the framework's calls and draws a numbered frame on each page, and the
// running library the printing tests need (windows for the abort dialog and the preview).
#ifndef MORVA_TESTS_CONTROLS_PRINT_FIXTURE_H
#define MORVA_TESTS_CONTROLS_PRINT_FIXTURE_H

#include "support/library_fixture.h"
#include "support/test_paths.h"
#include <doctest/doctest.h>

#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/qzPrinting.h"
#include "foundation/qzGlobals.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzApp.h"
#include "windows/qzWindowLists.h"

namespace printtest {


// The library started, with the application's print mode (1 native, 2 PostScript).
struct Running : morvatest::LibraryRun {
    explicit Running(int mode = 1) : LibraryRun(SW_HIDE) { app.SetPrintMode(mode); }
    ~Running()
    {
        qzTheApp->DeletePendingObjects();
        qzModelessWindows.Clear();
    }
};

class RecordingPrintout : public qzPrintout
{
public:
    explicit RecordingPrintout(const char* title = "Recorded") : qzPrintout(title) {}

    std::vector<std::string> calls;
    int minPage = 1, maxPage = 32000, fromPage = 1, toPage = 1;
    int lastPage = -1;                     // HasPage answers FALSE above it (-1: the default rule)
    Bool endAtOnce = FALSE;                // OnBeginDocument ends the document it began
    std::function<void(int)> duringPage;   // runs inside OnPrintPage

    void Log(const std::string& text) { calls.push_back(text); }
    static std::string Num(const char* what, int a)
    {
        char b[64];
        snprintf(b, sizeof b, "%s %d", what, a);
        return b;
    }
    static std::string Num(const char* what, int a, int b)
    {
        char t[64];
        snprintf(t, sizeof t, "%s %d %d", what, a, b);
        return t;
    }

    Bool OnBeginDocument(int from, int to) override
    {
        Log(Num("begin-doc", from, to));
        Bool begun = qzPrintout::OnBeginDocument(from, to);
        if (endAtOnce && GetDC())
            GetDC()->EndDoc();
        return begun;
    }
    void OnEndDocument() override
    {
        Log("end-doc");
        if (!endAtOnce)
            qzPrintout::OnEndDocument();
    }
    void OnBeginPrinting() override { Log("begin-printing"); }
    void OnEndPrinting() override { Log("end-printing"); }
    void OnPreparePrinting() override { Log("prepare"); }
    Bool HasPage(int page) override { return lastPage < 0 ? qzPrintout::HasPage(page) : page <= lastPage; }
    void GetPageInfo(int* mn, int* mx, int* from, int* to) override
    {
        *mn = minPage;
        *mx = maxPage;
        *from = fromPage;
        *to = toPage;
    }
    Bool OnPrintPage(int page) override
    {
        Log(Num("page", page));
        qzDC* dc = GetDC();
        if (dc) {
            int w = 0, h = 0;
            GetPageSizePixels(&w, &h);
            // As real printouts do: the page fills the context, whatever its size (the preview's
            // bitmap is smaller than the page).
            float dw = 0, dh = 0;
            dc->GetSize(&dw, &dh);
            if (w > 0 && h > 0 && dw > 0 && dh > 0)
                dc->SetUserScale(dw / (float)w, dh / (float)h);
            dc->SetPen(StockBlackPen);
            dc->SetBrush(StockTransparentBrush);
            dc->DrawRectangle((float)w / 10, (float)h / 10, (float)w * 8 / 10, (float)h * 8 / 10);
            dc->SetFont(StockSwiss12Font);
            dc->DrawText(Num("Morva page", page).c_str(), (float)w / 5, (float)h / 5);
        }
        if (duringPage)
            duringPage(page);
        return TRUE;
    }
};

// The child windows of a dialog of one class, in creation order.
inline std::vector<HWND> Children(HWND dialog, const char* className)
{
    std::vector<HWND> found;
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char name[64] = "";
        GetClassNameA(h, name, sizeof name);
        if (_stricmp(name, className) == 0)
            found.push_back(h);
    }
    return found;
}

// Any button-class child by its text (radio buttons and check boxes too).
inline HWND Control(HWND dialog, const char* label)
{
    for (HWND h : Children(dialog, "Button")) {
        char text[128] = "";
        GetWindowTextA(h, text, sizeof text);
        if (strcmp(text, label) == 0)
            return h;
    }
    return nullptr;
}

inline bool Checked(HWND button) { return button && SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

using morvatest::FinishedPrinterOutput;

}  // namespace printtest

#endif

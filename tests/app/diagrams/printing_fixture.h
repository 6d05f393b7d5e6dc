// What the export and printing tests share: a "Chart" diagram type whose red and blue boxes fill
// with colour and whose wires join anything, cards of it with boxes placed where the tests want
// them, a context that records what is drawn on it, and an answerer of file selectors and boxes.
// Files meant for the independent readers go under <scratch>/readers_*, which
// export_readers_check.sh reads once the tests have run.
#ifndef MORVA_TESTS_APP_DIAGRAMS_PRINTING_FIXTURE_H
#define MORVA_TESTS_APP_DIAGRAMS_PRINTING_FIXTURE_H

#include "diagrams_fixture.h"

#include "app/diagrams/CardPrinting.h"
#include "app/diagrams/ImageEvents.h"
#include "app/diagrams/PageLayout.h"
#include "graphics/qzMetaFile.h"
#include "support/dialog_answerer.h"
#include "support/queued_answers.h"
#include "support/test_paths.h"

#include <dlgs.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace printtest {

const char* const ChartTypes =
    "diagram_definition(type = \"Chart\").\n"
    "node_definition(type = \"Red\", library_name = \"Fixture\", symbol_name = \"Box\","
    " default_width = 60.0, default_height = 40.0, colour = \"RED\").\n"
    "node_definition(type = \"Blue\", library_name = \"Fixture\", symbol_name = \"Box\","
    " default_width = 60.0, default_height = 40.0, colour = \"BLUE\").\n"
    "arc_definition(type = \"Wire\", can_connect_from = [\"*\"], can_connect_to = [\"*\"],"
    " arc_image1 = [\"Plain end\", \"\", \"\", \"BLACK\", \"Fixture\", \"P\", \"BLACK\", \"\", \"\", \"BLACK\","
    " \"BLACK\", \"Solid\", 1, 0, 0, 0, 1]).\n";

struct Charts : diagtest::Diagrams {
    vkDiagramDefinition* chart = nullptr;
    std::string folder;  // the Windows path of the fixture's scratch folder
    std::deque<std::string> files;  // typed into file selectors ("" cancels)
    std::vector<std::string> seen;  // "file: <caption>" and "<caption>: <text>" of every box
    // The printer's "Please wait, printing..." window is no box: it goes by itself when the job
    // ends, and pressing a button on it would cancel the job. On a loaded machine it stays long
    // enough to be found, so it is passed over, not recorded as a box the print showed.
    morvatest::DialogAnswerer answerer{[this](HWND handle) {
        morvatest::DialogAnswerer::DescribeWhenFilled(handle, [this](HWND shown, const morvatest::SeenDialog& d) {
            if (d.caption == "Printing")
                return;
            if (int field = morvatest::FileNameField(shown)) {
                char typed[MAX_PATH] = "";
                GetDlgItemTextA(shown, field, typed, sizeof typed);
                seen.push_back("file: " + d.caption + " [" + typed + "]");
                morvatest::AnswerFileSelector(shown, morvatest::NextAnswer(files, std::string()));
                return;
            }
            seen.push_back(d.caption + ": " + d.text);
            morvatest::DialogAnswerer::Press(shown, IDOK);
        });
    }};

    explicit Charts(const char* scratch) : Diagrams(scratch)
    {
        folder = dir;
        Write("chart.def", ChartTypes);
        chart = new vkDiagramDefinition;
        REQUIRE(ReadInto(*chart, "chart.def") == 1);
        GlobalDefinitionList.Append(chart);
        AddEventHandlerTable("Chart");
    }
    // The library's font list takes the page layout's fonts with it when the library ends.
    ~Charts()
    {
        thePageLayout.headerFont = nullptr;
        thePageLayout.titleFont = nullptr;
    }

    vkDiagramCard* NewChart(bool shown = true)
    {
        vkDiagramCard* card = (vkDiagramCard*)CreateNewCard("Chart");
        REQUIRE(card != nullptr);
        if (shown) {
            card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
            REQUIRE(card->GetCanvas() != nullptr);
        }
        return card;
    }
    // A box of the type with its top-left corner at (x, y), of the size given.
    CanvasObject* Box(vkDiagramCard* card, const char* type, float x, float y, float width, float height)
    {
        CanvasObject* shape = card->CreateNodeImage(type);
        REQUIRE(shape != nullptr);
        shape->SetSize(width, height);
        shape->Move(x + width / 2, y + height / 2, FALSE);
        return shape;
    }
    LineObject* Wire(CanvasObject* from, CanvasObject* to)
    {
        LineObject* line = CreateArcImage(diagtest::RecordOf(from), from, to, 0, 0, "Wire", nullptr);
        REQUIRE(line != nullptr);
        return line;
    }
    // A folder of the scratch tree that the readers' check finds; emptied first.
    static std::string ReaderFolder(const char* name) { return morvatest::ScratchDir(std::string("readers_") + name); }
};

// A memory recording that keeps what is drawn on it, as on a page of the given size.
class RecordingDC : public qzMetaFileDC
{
public:
    RecordingDC(float width, float height) : pageWidth(width), pageHeight(height) {}
    struct Text {
        std::string text;
        float x, y;
    };
    struct Line {
        float x1, y1, x2, y2;
    };
    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<std::pair<float, float>> origins;  // every device origin set, in order
    std::vector<float> scales;                      // every user scale set (x), in order
    float pageWidth, pageHeight;

    void DrawText(const char* text, float x, float y, Bool flag = FALSE) override
    {
        texts.push_back({text, x, y});
        qzMetaFileDC::DrawText(text, x, y, flag);
    }
    void DrawLine(float x1, float y1, float x2, float y2) override
    {
        lines.push_back({x1, y1, x2, y2});
        qzMetaFileDC::DrawLine(x1, y1, x2, y2);
    }
    void SetDeviceOrigin(float x, float y) override
    {
        origins.push_back({x, y});
        qzMetaFileDC::SetDeviceOrigin(x, y);
    }
    void SetUserScale(float x, float y) override
    {
        scales.push_back(x);
        qzMetaFileDC::SetUserScale(x, y);
    }
    void GetSize(float* width, float* height) override
    {
        *width = pageWidth;
        *height = pageHeight;
    }
    float Width(const char* text)
    {
        float w = 0, h = 0;
        GetTextExtent(text, &w, &h);
        return w;
    }
    float Height(const char* text)
    {
        float w = 0, h = 0;
        GetTextExtent(text, &w, &h);
        return h;
    }
};

// A printout on a page of widthMm x heightMm at 100 pixels per inch on printer and screen alike
// (one drawing unit a pixel), drawing on the recording.
struct PagePrintout : vkPrintout {
    PagePrintout(RecordingDC* dc, int widthMm, int heightMm) : vkPrintout("page")
    {
        SetDC(dc);
        SetScreenPixelsPerInch(100, 100);
        SetPrinterPixelsPerInch(100, 100);
        SetPageSizeMM(widthMm, heightMm);
        SetPageSizePixels((int)dc->pageWidth, (int)dc->pageHeight);
    }
    ~PagePrintout() override { SetDC(nullptr); }
};

inline bool Near(float got, float want, float slack = 0.51f) { return got >= want - slack && got <= want + slack; }

}  // namespace printtest

#endif

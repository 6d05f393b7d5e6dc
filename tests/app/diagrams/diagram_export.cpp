// Export of a diagram card: encapsulated PostScript (alone and for a hierarchy), bitmaps and
// placeable metafiles, with the print size each leaves in the card. Ghostscript, ImageMagick and
// libwmf read the files afterwards (export_readers_check.sh).
#include "printing_fixture.h"

#include "app/cards/Items.h"
#include "app/definitions/ArcDefinition.h"
#include "app/diagrams/DiagramFile.h"
#include "app/diagrams/ExpansionCard.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzPostScriptDC.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ArrowHead.h"
#include "shapes/EllipseObject.h"
#include "shapes/LineObject.h"
#include "support/bitmap_dump.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

using namespace printtest;

namespace {

struct Exports : Charts {
    Exports() : Charts("diagrams-export") {}
};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void SetPrintFile(vkDiagramCard* card, const char* name)
{
    delete[] card->printFile;
    card->printFile = name ? qzCopyString(name) : nullptr;
}

unsigned Word(const std::string& bytes, size_t at)
{
    return (unsigned char)bytes[at] | ((unsigned char)bytes[at + 1] << 8);
}

long Long(const std::string& bytes, size_t at)
{
    return (long)(int32_t)(Word(bytes, at) | (Word(bytes, at + 2) << 16));
}

// A BMP file's width and height (bottom-up or top-down).
std::pair<long, long> BitmapSize(const std::string& path)
{
    std::string bytes = morvatest::ReadFile(path);
    REQUIRE(bytes.size() > 26);
    REQUIRE(bytes.substr(0, 2) == "BM");
    long h = Long(bytes, 22);
    return {Long(bytes, 18), h < 0 ? -h : h};
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    REQUIRE(morvatest::WriteFile(path, text));
}

}  // namespace

TEST_CASE_FIXTURE(Exports, "encapsulated PostScript: the header, the drawn extent as print size, the node centres for ghostscript")
{
    qzPostScriptSettings* settings = qzGetPostScriptSettings();
    float sx = 0, sy = 0, tx = 1, ty = 1;
    settings->GetPrinterScaling(&sx, &sy);
    settings->GetPrinterTranslation(&tx, &ty);
    // The check of the centres maps drawing units to points one to one.
    REQUIRE(sx == 1.0f);
    REQUIRE(sy == 1.0f);
    REQUIRE(tx == 0.0f);
    REQUIRE(ty == 0.0f);
    REQUIRE(settings->GetPrinterOrientation() == 0);

    vkDiagramCard* card = NewChart();
    CanvasObject* red = Box(card, "Red", 100, 50, 120, 60);
    CanvasObject* blue = Box(card, "Blue", 260, 80, 60, 40);
    Wire(red, blue);
    red->Select(TRUE);
    std::string folder = ReaderFolder("eps");
    std::string path = folder + "\\chart.eps";
    SetPrintFile(card, path.c_str());

    CHECK(card->ExportPostScript(FALSE) == 1);
    CHECK(seen.empty());  // a PostScript name given: written without asking
    std::string eps = morvatest::ReadFile(path);
    size_t at = 0;
    for (const char* line : {"%!PS-Adobe-2.0 EPSF-2.0", "%%Title:", "%%BoundingBox:", "%%Pages: 1", "%%EndComments"}) {
        CAPTURE(line);
        size_t found = eps.find(line, at);
        CHECK(found != std::string::npos);
        if (found != std::string::npos)
            at = found;
    }
    // The extent of the two boxes (the outlines add half a pen on each side).
    CHECK(Near(card->printWidth, 220, 1.5f));
    CHECK(Near(card->printHeight, 70, 1.5f));
    // The shapes draw on the canvas again, the selection's handles with them.
    CHECK(red->GetDC() == card->GetDiagramCanvas()->GetDC());
    CHECK(red->GetDrawHandles());
    WriteLines(folder + "\\chart.centres", {"160 80 red", "290 100 blue"});
}

TEST_CASE_FIXTURE(Exports, "a circle's box in PostScript is its own, not twice its radius around it")
{
    qzPostScriptDC dc((folder + "\\circle.eps").c_str(), FALSE, nullptr);
    REQUIRE(dc.StartDoc("circle"));
    dc.StartPage();
    dc.SetPen(StockBlackPen);
    dc.SetBrush(StockWhiteBrush);
    dc.DrawRectangle(0, 0, 200, 40);
    dc.DrawEllipse(80, 0, 40, 40);
    dc.EndPage();
    dc.EndDoc();
    float w = 0, h = 0;
    dc.qzDCBase::GetSize(&w, &h);
    CAPTURE(w);
    CAPTURE(h);
    CHECK(Near(w, 200, 1.1f));
    CHECK(Near(h, 40, 1.1f));
}

TEST_CASE_FIXTURE(Exports, "bitmaps: the size from the drawing and the zoom, the colours for ImageMagick, refusals")
{

    SUBCASE("an empty drawing gives 5 x 5")
    {
        vkDiagramCard* card = NewChart();
        std::string path = folder + "\\empty.bmp";
        CHECK(card->SaveBitmap(path.c_str()) == 1);
        CHECK(BitmapSize(path) == std::make_pair(5L, 5L));
    }
    SUBCASE("a right edge at 990 at zoom 30% gives 300 pixels")
    {
        vkDiagramCard* card = NewChart();
        card->scale = 0.3f;
        Box(card, "Red", 930, 10, 60, 40);
        std::string path = folder + "\\zoom.bmp";
        CHECK(card->SaveBitmap(path.c_str()) == 1);
        CHECK(BitmapSize(path).first == 300);
        CHECK(Near(card->printWidth, 60, 1.1f));
    }
    SUBCASE("two boxes and a wire, read back by ImageMagick")
    {
        vkDiagramCard* card = NewChart();
        CanvasObject* red = Box(card, "Red", 20, 20, 80, 50);
        CanvasObject* blue = Box(card, "Blue", 160, 40, 60, 40);
        Wire(red, blue);
        std::string readers = ReaderFolder("bmp");
        std::string path = readers + "\\chart.bmp";
        CHECK(card->SaveBitmap(path.c_str()) == 1);
        // From the origin to 10 beyond the right and bottom edges.
        std::pair<long, long> size = BitmapSize(path);
        CHECK((size.first >= 230 && size.first <= 231));
        CHECK((size.second >= 90 && size.second <= 91));
        WriteLines(readers + "\\chart.size", {std::to_string(size.first) + " " + std::to_string(size.second)});
        WriteLines(readers + "\\chart.centres", {"60 45 red", "190 60 blue", "5 5 white"});
    }
    SUBCASE("a bitmap the platform refuses: an error, 0 and no file")
    {
        vkDiagramCard* card = NewChart();
        // 30,000 pixels square passes 2 GB at any depth: refused by the 64-bit build too, where a
        // 20,000 square bitmap still fits.
        Box(card, "Red", 29950, 29950, 40, 40);
        std::string path = folder + "\\huge.bmp";
        CHECK(card->SaveBitmap(path.c_str()) == 0);
        CHECK_FALSE(Exists(path));
        REQUIRE(seen.size() == 1);
        CHECK(seen[0].find("Morva Error: Could not write the bitmap") == 0);
    }
    SUBCASE("the file selector: cancelled, nothing written")
    {
        vkDiagramCard* card = NewChart();
        Box(card, "Red", 20, 20, 80, 50);
        files = {""};
        CHECK(card->SaveBitmap(nullptr) == 0);
        REQUIRE(seen.size() == 1);
        CHECK(seen[0].find("file: Enter bitmap file for Diagram card: Chart") == 0);
    }
}

TEST_CASE_FIXTURE(Exports, "a bitmap reaches 10 units past what its shapes draw: shadows, arrowheads, ellipses, clipped texts")
{
    // The bitmap's size comes from the shapes' boxes. Its rightmost and lowest drawn pixels must lie
    // at the boxes' edges: none in the 10 units beyond (the box fell short and the drawing would be
    // cut off), and no more than the slack before (the box reached past the drawing).
    struct Case {
        const char* what;
        float slack;  // an arrowhead's box is half its size beside the line, its wings a third
        std::function<void(vkDiagramCard*)> make;
    };
    const Case cases[] = {
        {"two boxes and a wire", 2,
         [this](vkDiagramCard* card) { Wire(Box(card, "Red", 20, 20, 80, 50), Box(card, "Blue", 160, 140, 60, 40)); }},
        {"a shadow below and right of the last box", 2,
         [this](vkDiagramCard* card) {
             Box(card, "Red", 20, 20, 80, 50);
             Box(card, "Blue", 160, 140, 60, 40)->SetShadowMode(1);
         }},
        {"an arrowhead wider than the boxes it joins", 30.0f / 2 - 30.0f / 3 + 2,
         [this](vkDiagramCard* card) {
             LineObject* line = Wire(Box(card, "Red", 200, 20, 4, 40), Box(card, "Blue", 200, 200, 4, 40));
             line->AddArrow(ARROW_ARROW, ARROW_POSITION_END, 30.0f);
         }},
        {"an ellipse", 2,
         [this](vkDiagramCard* card) {
             Box(card, "Red", 20, 20, 60, 40);
             CanvasObject* ellipse = CreateImageByKind("ellipse");
             REQUIRE(ellipse != nullptr);
             ellipse->SetSize(90, 50);
             ellipse->SetBrush(StockBlackBrush);
             card->AddShape(ellipse);
             ellipse->Move(200, 150, FALSE);
             ellipse->Show(TRUE);
         }},
    };
    for (const Case& k : cases) {
        CAPTURE(k.what);
        vkDiagramCard* card = NewChart();
        k.make(card);
        std::string path = folder + "\\extent.bmp";
        REQUIRE(card->SaveBitmap(path.c_str()) == 1);
        HBITMAP handle = (HBITMAP)LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        REQUIRE(handle != nullptr);
        morvatest::Pixels pixels = morvatest::ReadBitmap(handle);
        DeleteObject(handle);
        int right = -1, bottom = -1, left = pixels.width, top = pixels.height;
        for (int y = 0; y < pixels.height; y++)
            for (int x = 0; x < pixels.width; x++)
                if (pixels.At(x, y) != 0xFFFFFF) {
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        REQUIRE(right >= 0);
        const float boxRight = (float)(pixels.width - 10), boxBottom = (float)(pixels.height - 10);
        CAPTURE(right);
        CAPTURE(bottom);
        CHECK(right + 1 <= boxRight + 1);
        CHECK(bottom + 1 <= boxBottom + 1);
        CHECK(right + 1 >= boxRight - k.slack);
        CHECK(bottom + 1 >= boxBottom - k.slack);
        // The print size is the extent of the drawing.
        CHECK(Near(card->printWidth, (float)(right + 1 - left), 2 * k.slack + 1));
        CHECK(Near(card->printHeight, (float)(bottom + 1 - top), 2 * k.slack + 1));
        DestroyCard(card, TRUE);
    }
}

TEST_CASE_FIXTURE(Exports, "a bitmap drawn in bands of rows holds the bytes of one drawn whole on a screen bitmap")
{
    // Texts, labels, arrowheads, a composite, a hatched fill and dashes, at two zooms, drawn in
    // bands of one row, of a few rows and of the whole picture: each band's clipped shapes must
    // give the pixels the whole drawing gives there, down to the hatching's alignment.
    vkDiagramCard* card = NewCard();
    std::vector<CanvasObject*> nodes;
    for (int i = 0; i < 6; i++) {
        CanvasObject* node = card->CreateNodeImage("Process");
        REQUIRE(node != nullptr);
        node->SetSize(70, 36);
        node->Move(60.0f + 95 * (i % 3), 40.0f + 77 * (i / 3) + 9 * i, FALSE);
        vkDiagramObject* object = diagtest::RecordOf(node)->object;
        object->ReplaceValue("name", ("node " + std::to_string(i)).c_str());
        object->ReplaceValue("notes", "a note too long for its box");
        object->FormatText(FALSE);
        nodes.push_back(node);
    }
    for (int i = 0; i < 5; i++) {
        CanvasObject* from = nodes[(size_t)i];
        LineObject* line = CreateArcImage(diagtest::RecordOf(from), from, nodes[(size_t)(5 - i)], 0, 0, "Link", nullptr);
        REQUIRE(line != nullptr);
        line->AddArrow(ARROW_ARROW, ARROW_POSITION_END, 12.0f);
        if (i == 2)
            line->SetPen(GlobalPenList->FindOrCreatePen("BLACK", 1, qzSHORT_DASH));
    }
    CanvasObject* holder = card->CreateNodeImage("Holder");
    REQUIRE(holder != nullptr);
    holder->Move(330, 230, FALSE);
    CanvasObject* ellipse = CreateImageByKind("ellipse");
    REQUIRE(ellipse != nullptr);
    ellipse->SetSize(90, 61);
    ellipse->SetBrush(GlobalBrushList->FindOrCreateBrush("BLUE", qzCROSSDIAG_HATCH));
    card->AddShape(ellipse);
    ellipse->Move(120, 253, FALSE);
    ellipse->Show(TRUE);
    nodes[4]->SetShadowMode(1);

    for (float zoom : {1.0f, 0.7f}) {
        CAPTURE(zoom);
        card->scale = zoom;
        card->bitmapBandBytes = 1u << 30;
        const std::string whole = folder + "\\whole.bmp";
        REQUIRE(card->SaveBitmap(whole.c_str()) == 1);
        const std::pair<long, long> size = BitmapSize(whole);
        // The same drawing on one bitmap like the screen's, converted as it is written.
        qzBitmap screen((int)size.first, (int)size.second, -1);
        REQUIRE(screen.Ok());
        {
            qzMemoryDC memory;
            memory.SetUserScale(zoom, zoom);
            memory.SelectObject(&screen);
            memory.Clear();
            card->DrawShapesOn(&memory, FALSE);
            memory.SelectObject(nullptr);
            card->GiveShapesBack();
        }
        const std::string plain = folder + "\\plain.bmp";
        REQUIRE(qzSaveBitmap(plain.c_str(), &screen, nullptr));
        const std::string expected = morvatest::ReadFile(plain);
        CHECK(morvatest::ReadFile(whole) == expected);
        const size_t row = ((size_t)size.first * 3 + 3) / 4 * 4;
        for (size_t bandBytes : {(size_t)1, 7 * row + 5}) {
            CAPTURE(bandBytes);
            card->bitmapBandBytes = bandBytes;
            const std::string banded = folder + "\\banded.bmp";
            REQUIRE(card->SaveBitmap(banded.c_str()) == 1);
            CHECK(morvatest::ReadFile(banded) == expected);
        }
    }
    DestroyCard(card, TRUE);
}

TEST_CASE_FIXTURE(Exports, "a label wider than its box is cut at the box, and so is the bitmap")
{
    // A node's text is clipped to its box: the bitmap ends 10 units past the box, not past the text.
    vkDiagramCard* card = NewCard();
    CanvasObject* node = card->CreateNodeImage("Process");
    REQUIRE(node != nullptr);
    node->SetSize(40, 30);
    node->Move(100, 60, FALSE);
    vkDiagramObject* object = diagtest::RecordOf(node)->object;
    object->ReplaceValue("name", "a name far wider than the box it is shown in");
    object->FormatText(FALSE);
    std::string path = folder + "\\clipped.bmp";
    REQUIRE(card->SaveBitmap(path.c_str()) == 1);
    CHECK(BitmapSize(path).first == 120 + 10);
    CHECK(Near(card->printWidth, 40, 1.1f));
}

TEST_CASE_FIXTURE(Exports, "placeable metafiles: the box 10 units around the drawing, the units per inch, the checksum")
{
    std::string folder = ReaderFolder("wmf");
    vkDiagramCard* card = NewChart();
    CanvasObject* red = Box(card, "Red", 100, 50, 80, 150);
    CanvasObject* blue = Box(card, "Blue", 220, 50, 80, 150);
    Wire(red, blue);
    struct Case {
        const char* file;
        float scale;
        unsigned unitsPerInch;
    } cases[] = {{"chart.wmf", 1.0f, 576}, {"half.wmf", 2.0f, 288}};
    for (const Case& c : cases) {
        CAPTURE(c.file);
        std::string path = folder + "\\" + c.file;
        REQUIRE(card->SaveMetafile(path.c_str(), c.scale) == 1);
        std::string bytes = morvatest::ReadFile(path);
        REQUIRE(bytes.size() > 22);
        CHECK(Long(bytes, 0) == (long)0x9AC6CDD7);
        // The drawing spans (100, 50) to (300, 200).
        CHECK((int16_t)Word(bytes, 6) == 90);
        CHECK((int16_t)Word(bytes, 8) == 40);
        CHECK((int16_t)Word(bytes, 10) == 310);
        CHECK((int16_t)Word(bytes, 12) == 210);
        CHECK(Word(bytes, 14) == c.unitsPerInch);
        unsigned sum = 0;
        for (size_t i = 0; i < 20; i += 2)
            sum ^= Word(bytes, i);
        CHECK(Word(bytes, 20) == sum);
        CHECK_FALSE(Exists(path + ".$$$"));
    }
    // The print size is the context's size in pixels, not the drawing's.
    qzMetaFileDC probe;
    float w = 0, h = 0;
    probe.GetSize(&w, &h);
    delete probe.Close();
    CHECK(card->printWidth == w);
    CHECK(card->printHeight == h);
    WriteLines(folder + "\\chart.boxes", {"100 50 80 150 red", "220 50 80 150 blue"});

    // A folder that does not exist: an error, 0, nothing left.
    std::string nowhere = folder + "\\missing\\chart.wmf";
    CHECK(card->SaveMetafile(nowhere.c_str(), 1.0f) == 0);
    CHECK_FALSE(Exists(nowhere));
    REQUIRE(seen.size() == 1);
    CHECK(seen[0].find("Morva Error: Could not write the metafile") == 0);
}

TEST_CASE_FIXTURE(Exports, "a metafile with clipped labels keeps every shape drawn after them, as the bitmap shows it")
{
    // Each label is clipped to its region; the shapes after the first label must not stay clipped
    // in any reader. libwmf renders the metafile and compares it with the bitmap of the same card
    // at the points below (export_readers_check.sh).
    std::string readers = ReaderFolder("clip");
    vkDiagramCard* card = NewChart();
    CanvasObject* red = Box(card, "Red", 20, 20, 80, 50);
    red->FormatText("the first label");
    CanvasObject* blue = Box(card, "Blue", 200, 30, 60, 40);
    blue->FormatText("second");
    Box(card, "Red", 20, 150, 80, 50);
    LineObject* line = Wire(red, blue);
    line->AddArrow(ARROW_ARROW, ARROW_POSITION_END, 24.0f);
    // A junction after the labels: a wire from a box to two others selected meets in a junction
    // drawn as a rectangle, and its outputs run level from it, turn down to their targets and end
    // in the type's arrowhead (lines square to the axes, which the readers' scaling keeps in place).
    vkArcDefinition* wire = chart->FindArcDefinition("Wire");
    REQUIRE(wire != nullptr);
    wire->SetJunctionLibrary("Fixture");
    wire->SetJunctionSymbol("Box");
    wire->junctionWidth = 16;
    wire->junctionHeight = 12;
    wire->junctionAutoDogleg = 1;
    CanvasObject* source = Box(card, "Blue", 200, 150, 60, 40);
    CanvasObject* left = Box(card, "Red", 130, 270, 40, 30);
    CanvasObject* right = Box(card, "Blue", 310, 270, 40, 30);
    right->Select(TRUE);
    Wire(source, left);
    CanvasObject* junction = nullptr;
    for (qzNode* node = card->GetDiagramCanvas()->GetShapeList()->First(); node; node = node->Next())
        if (IsJunctionImage((CanvasObject*)node->Data()))
            junction = (CanvasObject*)node->Data();
    REQUIRE(junction != nullptr);
    REQUIRE(junction->GetLines().Number() == 3);
    REQUIRE(card->SaveBitmap((readers + "\\labels.bmp").c_str()) == 1);
    REQUIRE(card->SaveMetafile((readers + "\\labels.wmf").c_str(), 1.0f) == 1);
    // The point `back` units before the end of the line's last segment, or at the fraction t of its
    // first segment or (t above 1) of its last.
    auto point = [](float x, float y) {
        return std::to_string((int)std::lround(x)) + " " + std::to_string((int)std::lround(y));
    };
    auto before = [&](LineObject* drawn, float back) {
        qzList* points = drawn->GetLineControlPoints();
        const qzPoint* to = (qzPoint*)points->Last()->Data();
        const qzPoint* from = (qzPoint*)points->Last()->Previous()->Data();
        float length = std::hypot(to->x - from->x, to->y - from->y);
        return point(to->x - (to->x - from->x) * back / length, to->y - (to->y - from->y) * back / length);
    };
    auto along = [&](LineObject* drawn, float t) {
        qzList* points = drawn->GetLineControlPoints();
        qzNode* start = t > 1 ? points->Last()->Previous() : points->First();
        const qzPoint* from = (qzPoint*)start->Data();
        const qzPoint* to = (qzPoint*)start->Next()->Data();
        if (t > 1)
            t -= 1;
        return point(from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t);
    };
    // Inside each box clear of its label, inside the wide arrowhead (behind the type's own small
    // one at the end), and on the wire; on the junction's left edge below where its output leaves,
    // on the stem, on each output's run down to its target and inside its arrowhead. (A reader
    // scales each axis on its own: the points lie on lines square to the error, or inside areas.)
    REQUIRE(line->GetLineControlPoints()->Number() == 2);
    std::vector<std::string> checked = {"26 26", "26 64", "206 36", "254 64", "26 156", "60 190",
                                        along(line, 0.5f), before(line, 24), "206 156", "136 294", "344 294",
                                        point(junction->GetX() - 8, junction->GetY() + 4)};
    for (qzNode* node = junction->GetLines().First(); node; node = node->Next()) {
        auto* joined = (LineObject*)node->Data();
        if (joined->GetFrom() != junction) {
            checked.push_back(along(joined, 0.5f));
            continue;
        }
        REQUIRE(joined->GetLineControlPoints()->Number() == 3);
        checked.push_back(along(joined, 1.5f));
        checked.push_back(before(joined, 4));
    }
    WriteLines(readers + "\\labels.points", checked);
}

TEST_CASE_FIXTURE(Exports, "Print Hierarchy writes a file per card, asks only for cards without one, and Cancel skips that card")
{
    vkDiagramCard* root = NewChart();
    root->SetTitle("Root");
    CanvasObject* image = Box(root, "Blue", 10, 10, 60, 40);
    root->SetFilename((folder + "\\root.dia").c_str());
    vkDiagramCard* first = CreateExpansionCardOf(root);
    vkDiagramCard* second = CreateExpansionCardOf(root);
    REQUIRE(first != nullptr);
    REQUIRE(second != nullptr);
    first->SetTitle("First");
    second->SetTitle("Second");
    // Walked in the order of the root's items: its special item comes first.
    REQUIRE(ConnectExpansion(diagtest::RecordOf(image)->item, second) != nullptr);
    REQUIRE(ConnectExpansion(root->GetSpecialItem(), first) != nullptr);
    for (vkDiagramCard* card : {first, second}) {
        card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
        Box(card, "Red", 10, 10, 60, 40);
    }
    // An ordinary link is not followed.
    vkDiagramCard* other = NewChart();
    vkLink* plain = new vkLink;
    plain->Connect(root->GetSpecialItem(), other->GetSpecialItem(), "Default link");

    // The root's print file is relative: it lies beside its diagram file.
    SetPrintFile(root, "root.ps");
    SUBCASE("both asked and answered: three files")
    {
        files = {folder + "\\first.ps", folder + "\\second.ps"};
        root->PrintHierarchy();
        CHECK(seen == std::vector<std::string>{"file: Enter print file for First []",
                                               "file: Enter print file for Second []"});
        for (const char* name : {"root.ps", "first.ps", "second.ps"})
            CHECK(morvatest::ReadFile(folder + "\\" + name).find("%%EndComments") != std::string::npos);
        CHECK(std::string(first->printFile) == folder + "\\first.ps");
        // Asked again, nobody is asked: every card has its file now.
        seen.clear();
        root->PrintHierarchy();
        CHECK(seen.empty());
    }
    SUBCASE("the first prompt cancelled: that card only is skipped")
    {
        files = {"", folder + "\\second.ps"};
        root->PrintHierarchy();
        CHECK(seen.size() == 2);
        CHECK(Exists(folder + "\\root.ps"));
        CHECK(first->printFile == nullptr);
        CHECK(Exists(folder + "\\second.ps"));
    }
}

TEST_CASE_FIXTURE(Exports, "a print file read from a diagram file is written without asking only inside the file's folder")
{
    vkDiagramCard* card = NewChart();
    Box(card, "Red", 10, 10, 60, 40);
    const std::string diagram = folder + "\\chart.dia";
    card->SetFilename(diagram.c_str());
    Write("notes.txt", "keep me");
    const char* const never[] = {"\\absolute.ps", "\\..\\up.eps", "\\..\\up2.ps", "\\..\\up3.ps"};
    for (const char* name : never)
        DeleteFileA((folder + name).c_str());
    struct Case {
        std::string printFile;
        bool asks;
    } cases[] = {
        {"notes.txt", true},                  // not PostScript
        {"CON", true},                        // a device
        {"con.ps", true},                     // a device whatever its extension
        {"lpt1.eps", true},                   //
        {"\\\\.\\pipe\\x.ps", true},          // a device path
        {folder + "\\absolute.ps", true},     // absolute, even inside the folder
        {"\\rooted.ps", true},                // the root of the drive
        {"Z:drive.ps", true},                 // relative to another drive's folder
        {"..\\up.eps", true},                 // climbing out
        {"sub\\..\\..\\up2.ps", true},        //
        {"sub/../../up3.ps", true},           //
        {"...\\up4.ps", true},                // dots alone climb too
        {"plain.eps", false},                 // beside the diagram file
        {"sub\\..\\plain2.ps", false},        // down and back up again
    };
    for (const Case& c : cases) {
        CAPTURE(c.printFile);
        seen.clear();
        // The name comes from the diagram file, as a file from elsewhere would bring it.
        SetPrintFile(card, c.printFile.c_str());
        REQUIRE(card->SaveDiagram(diagram.c_str()) == 1);
        SetPrintFile(card, nullptr);
        REQUIRE(card->LoadDiagram() == 1);
        REQUIRE(card->printFile != nullptr);
        card->SetModified(FALSE);
        files = {""};
        CHECK(card->ExportPostScript(FALSE) == 1);
        CHECK(seen.size() == (c.asks ? 1u : 0u));
        // A cancelled question changes nothing the diagram file keeps.
        CHECK_FALSE(card->IsModified());
        if (c.asks && !seen.empty()) {
            // The name stands as the selector's default, and it stays the card's print file.
            CHECK(seen[0].find("file: Enter print file for") == 0);
            CHECK(std::string(card->printFile) == c.printFile);
        }
    }
    CHECK(Read("notes.txt") == "keep me");
    CHECK(Exists(folder + "\\plain.eps"));
    CHECK(Exists(folder + "\\plain2.ps"));
    for (const char* name : never)
        CHECK_FALSE(Exists(folder + name));

    // Chosen in the selector, the same absolute name is the card's own and asked for no more.
    SetPrintFile(card, (folder + "\\absolute.ps").c_str());
    REQUIRE(card->SaveDiagram(diagram.c_str()) == 1);
    REQUIRE(card->LoadDiagram() == 1);
    files = {folder + "\\absolute.ps"};
    seen.clear();
    card->ExportPostScript(FALSE);
    CHECK(seen.size() == 1);
    card->ExportPostScript(FALSE);
    CHECK(seen.size() == 1);
    CHECK(Exists(folder + "\\absolute.ps"));
}

namespace {

// Print settings whose dialog is answered at once with printing to a file.
struct FileSettings : qzDefaultPostScriptSettings {
    Bool confirm = TRUE;
    Bool ShowPrinterSettingsDialog(qzWindow*) override
    {
        SetPrinterMode(qzPS_FILE);
        return confirm;
    }
};

std::string chosenFile;

}  // namespace

TEST_CASE_FIXTURE(Exports, "the interactive export keeps a file it printed to as the card's print file")
{
    vkDiagramCard* card = NewChart();
    Box(card, "Red", 10, 10, 60, 40);
    FileSettings settings;
    qzPostScriptSettings* savedHook = qzPostScriptSettingsHook;
    qzPostScriptServices savedServices = qzPostScriptUser;
    qzPostScriptSettingsHook = &settings;
    chosenFile = folder + "\\chosen.eps";
    qzPostScriptUser.saveFileSelector = [](const char*, const char*, const char*, qzWindow*) -> const char* {
        return chosenFile.c_str();
    };

    CHECK(card->ExportPostScript(TRUE) == 1);
    REQUIRE(card->printFile != nullptr);
    CHECK(std::string(card->printFile) == chosenFile);
    CHECK(Exists(chosenFile));

    settings.confirm = FALSE;
    settings.SetPrinterFile(nullptr);
    CHECK(card->ExportPostScript(TRUE) == 0);  // the setup cancelled

    qzPostScriptSettingsHook = savedHook;
    qzPostScriptUser = savedServices;
}

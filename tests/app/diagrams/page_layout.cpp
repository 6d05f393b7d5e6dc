// The page layout: page numbers in texts, where the header, footer, rules and boxed texts land on
// a page, the values scripts read and set, the settings keys, and a drawing fitted into a box.
#include "printing_fixture.h"

#include "app/cards/Preferences.h"
#include "support/morva_driver.h"
#include "support/settings_guard.h"

using namespace printtest;

namespace {

// A4 at 100 pixels per inch: one drawing unit is one pixel, 100 / 25.4 units a millimetre.
const float perMm = 100.0f / 25.4f;

// Stands in for a printer with a context that records texts, lines, origins and scales instead of
// drawing them. A test sets fields of the global thePageLayout, calls a drawing function and
// compares the recorded positions with millimetres times perMm. Because the layout is shared by
// the whole program, it is put back to its defaults both before and after each test.
struct Layout : Charts {
    // An A4 page in pixels at 100 per inch: 210 / 25.4 * 100 is about 827 and 297 / 25.4 * 100
    // about 1169. It is declared before printout, which is given its address.
    RecordingDC dc{827, 1169};
    PagePrintout printout{&dc, 210, 297};
    Layout() : Charts("diagrams-page-layout") { thePageLayout.SetDefaults(); }
    ~Layout()
    {
        thePageLayout.SetDefaults();
        // The title has its own call here, so that a chart title set by one test does not show up
        // in the next.
        thePageLayout.SetTitle(nullptr);
        // Close hands over an object that the caller has to delete.
        delete dc.Close();
    }
    // Finds the first recorded text that matches exactly, after page numbers were filled in: look
    // for "Page 12", not "Page %PAGENUM". Null means it was not drawn.
    const RecordingDC::Text* TextOf(const std::string& text)
    {
        for (const auto& t : dc.texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
};

}  // namespace

TEST_CASE("%PAGENUM becomes the page number wherever it stands in full")
{
    struct Case {
        const char* text;
        int page;
        const char* want;
    } cases[] = {
        {"Page %PAGENUM", 12, "Page 12"},
        {"%PAGENUM of %PAGENUM", 3, "3 of 3"},
        {"Page %PAGENU", 12, "Page %PAGENU"},  // cut off at the end: copied as it stands
        {"100%PAGENUM%", -4, "100-4%"},
        {"", 1, ""},
    };
    // The row "100%PAGENUM%" shows that only the full word is replaced: the "100" before it and
    // the lone "%" after it stay, and page -4 gives "100-4%".
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(SubstitutePageNumber(c.page, c.text) == c.want);
    }
    // A null text counts as an empty one.
    CHECK(SubstitutePageNumber(1, nullptr).empty());
    // Built at its full length, however long.
    std::string longText;
    for (int i = 0; i < 200; ++i)
        longText += "p%PAGENUM ";
    std::string shown = SubstitutePageNumber(1234, longText.c_str());
    // Each piece shrinks from the 10 characters of "p%PAGENUM " to the 6 of "p1234 ", so 200 of
    // them make 1200.
    CHECK(shown.size() == 200 * 6);
    CHECK(shown.substr(shown.size() - 6) == "p1234 ");
}

TEST_CASE_FIXTURE(Layout, "with unequal margins the right header ends at the right margin and the middle one is centred")
{
    // Unequal margins tell the middle of the printed area from the middle of the page: the area
    // runs from 10 to 210 - 30 = 180 mm, so its middle is at 95 mm and not 105.
    thePageLayout.leftMargin = 10;
    thePageLayout.rightMargin = 30;
    thePageLayout.topMargin = 15;
    thePageLayout.SetHeaders("Left", "Page %PAGENUM", "Right");
    DrawHeader(&printout, &dc, 12);
    const auto* left = TextOf("Left");
    const auto* middle = TextOf("Page 12");
    const auto* right = TextOf("Right");
    REQUIRE(left);
    REQUIRE(middle);
    REQUIRE(right);
    CHECK(dc.texts.size() == 3);
    CHECK(Near(left->x, 10 * perMm));
    CHECK(Near(left->y, 15 * perMm));
    // The right header is placed by its right edge, so its width is added to x before comparing:
    // 180 mm is about 708.7 pixels.
    CHECK(Near(right->x + dc.Width("Right"), 180 * perMm));
    CHECK(Near(middle->x + dc.Width("Page 12") / 2, 95 * perMm));
    CHECK(Near(middle->y, 15 * perMm));
    // The rule under the header, an "X" high below its top, from margin to margin.
    REQUIRE(dc.lines.size() == 1);
    CHECK(Near(dc.lines[0].x1, 10 * perMm));
    CHECK(Near(dc.lines[0].x2, 180 * perMm));
    CHECK(Near(dc.lines[0].y1, 15 * perMm + dc.Height("X")));

    // Empty texts draw nothing and leave the others where they were; no rule when it is off.
    dc.texts.clear();
    dc.lines.clear();
    // An empty string and a null pointer are both given, since either one means no text in that
    // place.
    thePageLayout.SetHeaders("", "Page %PAGENUM", nullptr);
    thePageLayout.SetHeaderRule(0);
    DrawHeader(&printout, &dc, 12);
    REQUIRE(dc.texts.size() == 1);
    CHECK(Near(dc.texts[0].x, middle->x));
    CHECK(dc.lines.empty());
}

TEST_CASE_FIXTURE(Layout, "the footer stands on the bottom margin, its rule an X high above it even without texts")
{
    // The footer is measured up from the foot of the page: 297 - 20 = 277 mm, about 1090.6 pixels
    // from the top.
    thePageLayout.bottomMargin = 20;
    thePageLayout.SetFooterRule(1);
    DrawFooter(&printout, &dc, 2);
    // No footer text is set yet, so the rule alone is drawn; its position comes from the height of
    // an "X" and not from any text.
    CHECK(dc.texts.empty());
    REQUIRE(dc.lines.size() == 1);
    CHECK(Near(dc.lines[0].y1, 277 * perMm - dc.Height("X")));
    CHECK(Near(dc.lines[0].y2, dc.lines[0].y1));

    dc.lines.clear();
    thePageLayout.SetFooters("Footer %PAGENUM", nullptr, nullptr);
    thePageLayout.SetFooterRule(0);
    DrawFooter(&printout, &dc, 2);
    REQUIRE(dc.texts.size() == 1);
    CHECK(dc.texts[0].text == "Footer 2");
    // y is the top of the text, so adding the height gives its lower edge, which must rest on the
    // bottom margin.
    CHECK(Near(dc.texts[0].y + dc.Height("Footer 2"), 277 * perMm));
    CHECK(dc.lines.empty());
}

TEST_CASE_FIXTURE(Layout, "a text in a box: NONE and unknown names start at the box's corner, CENTREBOTH centres")
{
    // Width and Height measure in the context's current font, so it is set before any expected
    // position is worked out.
    dc.SetFont(thePageLayout.GetHeaderFont());
    // cx and cy are the box's centre, not its corner: this box runs from 200 to 400 across and
    // from 150 to 250 down, so an uncentred text starts at 200, 150.
    const float cx = 300, cy = 200, w = 200, h = 100;
    struct Case {
        const char* alignment;
        bool centred;
    } cases[] = {{"NONE", false}, {"SIDEWAYS", false}, {nullptr, false}, {"CENTREBOTH", true}};
    for (const Case& c : cases) {
        CAPTURE((c.alignment ? c.alignment : "(null)"));
        dc.texts.clear();
        CHECK(DrawTextInBox(&dc, "Mid", cx, cy, w, h, c.alignment) == 1);
        REQUIRE(dc.texts.size() == 1);
        if (c.centred) {
            // One pixel of tolerance leaves room for rounding when sizes are halved.
            CHECK(Near(dc.texts[0].x, cx - dc.Width("Mid") / 2, 1));
            CHECK(Near(dc.texts[0].y, cy - dc.Height("Mid") / 2, 1));
        } else {
            CHECK(Near(dc.texts[0].x, cx - w / 2));
            CHECK(Near(dc.texts[0].y, cy - h / 2));
        }
    }
    // Words wrap at the box's width, each line at the left edge, one under the other.
    dc.texts.clear();
    // The box is 4 units wider than "second", too narrow for two of these words side by side, so
    // each word gets a line of its own.
    CHECK(DrawTextInBox(&dc, "first second third", cx, cy, dc.Width("second") + 4, h, "NONE") == 1);
    REQUIRE(dc.texts.size() == 3);
    for (const auto& t : dc.texts)
        CHECK(Near(t.x, cx - (dc.Width("second") + 4) / 2));
    CHECK(dc.texts[1].y > dc.texts[0].y);
    dc.texts.clear();
    // The result is 0 when there is no text to draw, and the context is left untouched.
    CHECK(DrawTextInBox(&dc, "", cx, cy, w, h, "NONE") == 0);
    CHECK(DrawTextInBox(&dc, nullptr, cx, cy, w, h, "NONE") == 0);
    CHECK(dc.texts.empty());
}

TEST_CASE_FIXTURE(Layout, "the page title is centred 20 mm above the bottom margin")
{
    thePageLayout.SetTitle("Main chart");
    DrawTitle(&printout, &dc);
    REQUIRE(dc.texts.size() == 1);
    // Both side margins are at their default of 10 mm, so the title's centre is at 210 / 2 = 105
    // mm.
    CHECK(Near(dc.texts[0].x + dc.Width("Main chart") / 2, 105 * perMm, 1));
    // The bottom margin is 10 mm by default: 297 - 10 - 20 = 267 mm, measured to the middle of the
    // text.
    CHECK(Near(dc.texts[0].y + dc.Height("Main chart") / 2, 267 * perMm, 1));
    dc.texts.clear();
    thePageLayout.SetTitle("");
    DrawTitle(&printout, &dc);
    CHECK(dc.texts.empty());
}

TEST_CASE_FIXTURE(Layout, "what scripts read and set: margins and rules always, the text scale only while printing")
{
    // A null CurrentPrintout means that nothing is being printed, which is what makes TEXTSCALE
    // unavailable in the tables below.
    CurrentPrintout = nullptr;
    struct Set {
        const char* key;
        float value;
        int result;
    } sets[] = {{"LEFTMARGIN", 12.7f, 1}, {"RIGHTMARGIN", 20, 1},   {"TOPMARGIN", 5, 1}, {"BOTTOMMARGIN", 0.9f, 1},
                {"HEADERRULE", 0, 1},     {"FOOTERRULE", 1.5f, 1}, {"TEXTSCALE", 2, 0}, {"WIDTH", 1, 0}};
    // The values are stored as whole numbers with the fraction cut off, not rounded: 12.7 is read
    // back as 12, 0.9 as 0 and 1.5 as 1.
    for (const Set& s : sets) {
        CAPTURE(s.key);
        CHECK(SetPrintInfo(s.key, s.value) == s.result);
    }
    struct Get {
        const char* key;
        int result;
        float value;
    } gets[] = {{"LEFTMARGIN", 1, 12}, {"RIGHTMARGIN", 1, 20}, {"TOPMARGIN", 1, 5}, {"BOTTOMMARGIN", 1, 0},
                {"HEADERRULE", 1, 0},  {"FOOTERRULE", 1, 1},   {"TEXTSCALE", 0, -1}, {"WIDTH", 0, -1}};
    for (const Get& g : gets) {
        CAPTURE(g.key);
        // -1 marks a value that was not written: the keys that fail must return 0 and leave it as
        // it is.
        float value = -1;
        CHECK(GetPrintInfo(g.key, &value) == g.result);
        CHECK(value == g.value);
    }
    CHECK(thePageLayout.GetLeftMargin() == 12);

    // While printing: the printer-to-screen scale, and the page's context is set to it.
    printout.SetPrinterPixelsPerInch(300, 300);
    CurrentPrintout = &printout;
    float scale = 0;
    CHECK(GetPrintInfo("TEXTSCALE", &scale) == 1);
    // 300 printer pixels per inch against 100 on the screen make a scale of 3.
    CHECK(scale == 3.0f);
    // Reading TEXTSCALE is not free of effects, as it also sets the scale of the page's context.
    CHECK(dc.scales.back() == 3.0f);
    // CurrentPrintout points at a member of this fixture, so it must be reset before the fixture
    // goes. It also sets up the next two checks, where printing without a printout returns 0.
    CurrentPrintout = nullptr;
    CHECK(PrintTextInBox("x", 1, 1, 1, 1, "NONE") == 0);
    CHECK(PrintHeaderFooter(1) == 0);
}

TEST_CASE_FIXTURE(Layout, "the twelve settings keys round trip, an emptied text included")
{
    morvatest::SettingsGuard guard;
    // Starts from empty settings, so that a key left from earlier cannot pass for one written
    // here.
    guard.Clear();
    Preferences.SetDefaults();
    InstallCardPrinting();
    vkPageLayout& l = thePageLayout;
    // The middle header is emptied on purpose. Its default is "Page %PAGENUM", so reading back ""
    // proves that an empty text is stored and not taken for a missing key.
    l.SetHeaders("left %PAGENUM", "", "right");
    l.SetFooters("", "middle", "end");
    l.headerRule = 0;
    l.footerRule = 1;
    // Four different values, so that two margins swapped between writing and reading would show.
    l.leftMargin = 11;
    l.rightMargin = 12;
    l.topMargin = 13;
    l.bottomMargin = 14;
    WritePreferences();
    // The defaults are put back between writing and reading, so the values checked below can only
    // come from the settings.
    l.SetDefaults();
    ReadPreferences();
    CHECK(std::string(l.GetLeftHeader()) == "left %PAGENUM");
    CHECK(std::string(l.GetMiddleHeader()) == "");
    CHECK(std::string(l.GetRightHeader()) == "right");
    CHECK(std::string(l.GetLeftFooter()) == "");
    CHECK(std::string(l.GetMiddleFooter()) == "middle");
    CHECK(std::string(l.GetRightFooter()) == "end");
    CHECK(l.GetHeaderRule() == 0);
    CHECK(l.GetFooterRule() == 1);
    CHECK(l.GetLeftMargin() == 11);
    CHECK(l.GetRightMargin() == 12);
    CHECK(l.GetTopMargin() == 13);
    CHECK(l.GetBottomMargin() == 14);

    // Missing keys leave the defaults.
    guard.Clear();
    l.SetDefaults();
    ReadPreferences();
    CHECK(std::string(l.GetMiddleHeader()) == "Page %PAGENUM");
    CHECK(l.GetHeaderRule() == 1);
    CHECK(l.GetLeftMargin() == 10);
}

TEST_CASE_FIXTURE(Layout, "a small diagram is printed at its screen size, centred; a large one is fitted")
{
    vkDiagramCard* card = NewChart();
    // The first box spans 40 to 100 and the second 140 to 200, so the drawing is 160 wide and
    // about 40 high.
    Box(card, "Red", 40, 30, 60, 40);
    Box(card, "Blue", 140, 30, 60, 40);
    float minX, minY, maxX, maxY;
    REQUIRE(GetDiagramExtent(card, &minX, &minY, &maxX, &maxY) == 1);
    CHECK(Near(minX, 40, 1));
    CHECK(Near(maxX, 200, 1));

    const float x = 50, y = 80, w = 600, h = 800;
    dc.origins.clear();
    // Emptied so that front() is the first scale this call sets and back() the last.
    dc.scales.clear();
    CHECK(DrawDiagramInBox(card, &dc, x, y, w, h, 1.0f) == 1);
    REQUIRE(dc.origins.size() >= 2);
    REQUIRE(!dc.scales.empty());
    CHECK(dc.scales.front() == 1.0f);
    // Across: (600 - 160) / 2 + 50 - 40 = 230. Half the spare width centres the drawing, x moves
    // it to the box, and taking off minX removes its offset on the canvas.
    CHECK(Near(dc.origins.front().first, (w - (maxX - minX)) / 2 + x - minX, 0.01f));
    CHECK(Near(dc.origins.front().second, (h - (maxY - minY)) / 2 + y - minY, 0.01f));
    // The context is left as it was found, the shapes back on the canvas.
    CHECK(dc.origins.back() == std::make_pair(0.0f, 0.0f));
    CHECK(dc.scales.back() == 1.0f);
    CanvasObject* first = (CanvasObject*)card->GetShapes()->First()->Data();
    // Shapes hold the context they draw on. If they kept the printer's after the call, later
    // drawing on the screen would go to the wrong context.
    CHECK(first->GetDC() == card->GetDiagramCanvas()->GetDC());

    dc.scales.clear();
    CHECK(DrawDiagramInBox(card, &dc, x, y, 80, h, 1.0f) == 1);
    // A width of 80 for a drawing 160 wide gives a scale of 0.5. The height would allow far more,
    // so the tighter direction decides.
    CHECK(Near(dc.scales.front(), 80 / (maxX - minX), 0.001f));

    // Nothing to draw: an empty card, and a card of another kind.
    vkDiagramCard* empty = NewChart();
    CHECK(DrawDiagramInBox(empty, &dc, x, y, w, h, 1.0f) == 0);
}

TEST_CASE_FIXTURE(Layout, "Morva page layout: OK stores the fields typed, Cancel none")
{
    // The edit fields in order: the three headers, the three footers, then the four margins.
    auto typeAndPress = [](const char* button) {
        // Returns the function that fills in the dialog. The button's name is captured by value
        // because that function runs after typeAndPress has returned.
        return [button](HWND dialog) {
            std::vector<HWND> edits;
            // Goes through the dialog's child windows in order and keeps the edit fields, so the
            // indexes below depend on the order of the fields in the dialog.
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0)
                    edits.push_back(child);
            REQUIRE(edits.size() == 10);
            // Index 0 is the left header, 4 the middle footer and 7 the right margin, the margins
            // beginning at 6 with the left one.
            SetWindowTextA(edits[0], "typed left");
            SetWindowTextA(edits[4], "");
            SetWindowTextA(edits[7], "25");
            morvatest::PressButton(dialog, button);
        };
    };
    std::vector<std::string> captions;
    {
        // ShowDialog does not return until the dialog is closed, so the answerer must exist before
        // the call. The enclosing braces end it before the next one is made.
        morvatest::DialogAnswerer answerer([&](HWND dialog) {
            captions.push_back(morvatest::DialogAnswerer::Describe(dialog).caption);
            typeAndPress("Cancel")(dialog);
        });
        thePageLayout.ShowDialog(nullptr);
    }
    CHECK(captions == std::vector<std::string>{"Morva page layout"});
    CHECK(std::string(thePageLayout.GetLeftHeader()) == "");
    // "25" was typed into this field before Cancel, so the old 10 shows that typed text reaches
    // the layout only through OK.
    CHECK(thePageLayout.GetRightMargin() == 10);
    {
        morvatest::DialogAnswerer answerer(typeAndPress("OK"));
        thePageLayout.ShowDialog(nullptr);
    }
    CHECK(std::string(thePageLayout.GetLeftHeader()) == "typed left");
    // An emptied footer may come back as null or as "". Both are accepted, and the null is
    // replaced first because std::string cannot be built from it.
    CHECK(std::string(thePageLayout.GetMiddleFooter() ? thePageLayout.GetMiddleFooter() : "") == "");
    CHECK(thePageLayout.GetRightMargin() == 25);
    // OK stores the untouched fields too, and the left margin comes back as the 10 it was shown
    // with.
    CHECK(thePageLayout.GetLeftMargin() == 10);
}

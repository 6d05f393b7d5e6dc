// Text regions: word wrapping, centring, formatting a shape's text (and fitting the shape to it),
// naming regions, and drawing the text in the region's font and colour.
#include "shape_fixture.h"

#include "graphics/qzColour.h"
#include "graphics/qzFont.h"

using namespace shapetest;

namespace {

// Measures in the font currently set on the context, so a test has to set the same font that the
// code under test uses before comparing widths.
float TextWidth(qzDC& dc, const char* text)
{
    float w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    return w;
}

float LineHeight(qzDC& dc)
{
    float w = 0, h = 0;
    // The sample has a capital and a letter with a descender. The tests multiply this height by
    // the number of lines, so it too depends on the font set beforehand.
    dc.GetTextExtent("Xg", &w, &h);
    return h;
}

std::vector<std::string> StringsIn(qzStringList& list)
{
    std::vector<std::string> out;
    for (qzNode* n = list.First(); n; n = n->Next())
        out.push_back(qzStringList::StringAt(n));
    // The strings are copies in list order, so the result stays usable after the list is gone; the
    // list itself is left as it was.
    return out;
}

// The strings of a new list, which is deleted.
std::vector<std::string> Strings(qzStringList* list)
{
    // The copy has to come before the delete. The list must not be null, even for an empty result.
    std::vector<std::string> out = StringsIn(*list);
    delete list;
    return out;
}

std::vector<std::string> Lines(qzList& lines)
{
    std::vector<std::string> out;
    // Every node must hold an ObjectTextLine, since the cast is unchecked. Only the text is taken;
    // the offsets are checked separately.
    for (qzNode* n = lines.First(); n; n = n->Next())
        out.push_back(((ObjectTextLine*)n->Data())->line);
    return out;
}

}  // namespace

TEST_CASE("WordWrapText: words, breaks, percent pairs and widths")
{
    ShapeRun run;
    Paper paper(10, 10);
    // WordWrapText measures through the context it is given, so the font is fixed here for both
    // its widths and the ones computed below.
    paper.dc.SetFont(NormalFont);
    // Far wider than the sample texts need, so in these cases only explicit breaks can split a
    // line.
    const float wide = 1000;
    // The box exactly as wide as "aaa bbb": a line that is not wider still fits.
    const float twoWords = TextWidth(paper.dc, "aaa bbb");
    // One unit wider than "tiny", so that word fits with room to spare while the long word beside
    // it doesn't.
    const float tiny = TextWidth(paper.dc, "tiny") + 1;
    // If the third word also fitted, the wrapping case would show nothing, so the test stops here
    // instead of going on.
    REQUIRE(TextWidth(paper.dc, "aaa bbb ccc") > twoWords);

    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        const char* text;
        float width;
        int mode;
        V lines;
    };
    // Mode 3 wraps at the width, and mode 4 splits only at explicit breaks, which its cases show
    // with a width of 1. Break marks vanish from the output, and so does the x after a lone CR. A
    // blank at the start of the text is dropped, while one at the end is kept.
    const Case cases[] = {
        {"two words fit", "one two", wide, 3, {"one two"}},
        {"%n breaks", "one%ntwo", wide, 3, {"one", "two"}},
        {"a newline breaks", "one\ntwo", wide, 3, {"one", "two"}},
        {"CR LF is one break", "one\r\ntwo", wide, 3, {"one", "two"}},
        {"a lone CR takes the next character", "one\rxtwo", wide, 3, {"one", "two"}},
        {"%% stays", "50%% off", wide, 3, {"50%% off"}},
        {"% and another character stay", "a%b %", wide, 3, {"a%b %"}},
        {"two blanks survive", "one  two", wide, 3, {"one  two"}},
        {"leading and trailing blanks", " one ", wide, 3, {"one "}},
        {"empty lines are dropped", "one\n\n%ntwo\n", wide, 3, {"one", "two"}},
        {"an empty text", "", wide, 3, {}},
        {"wrapping at the width", "aaa bbb ccc", twoWords, 3, {"aaa bbb", "ccc"}},
        {"a word wider than the box stays whole", "tiny enormousword tiny", tiny, 3, {"tiny", "enormousword", "tiny"}},
        {"no wrapping in mode 4", "aaa bbb ccc", 1, 4, {"aaa bbb ccc"}},
        {"mode 4 still breaks at %n", "aaa%nbbb", 1, 4, {"aaa", "bbb"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // Comparing whole vectors checks the number, order and exact text of the lines together,
        // blanks included.
        CHECK(Strings(WordWrapText(&paper.dc, c.text, c.width, 100, c.mode)) == c.lines);
    }
    // A null text must still give a list, only an empty one, because Strings dereferences and
    // deletes whatever comes back.
    CHECK(Strings(WordWrapText(&paper.dc, nullptr, wide, 100, 3)).empty());
}

TEST_CASE("CentreText: offsets from the centre by the format mode")
{
    ShapeRun run;
    Paper paper(10, 10);
    paper.dc.SetFont(NormalFont);
    const float lh = LineHeight(paper.dc);
    const float shortWidth = TextWidth(paper.dc, "ab");
    const float longWidth = TextWidth(paper.dc, "a much longer line");
    qzList lines;
    // The list owns its lines, so they are freed by the Clear further down and need no deleting of
    // their own.
    lines.DeleteContents(TRUE);
    lines.Append(new ObjectTextLine(0, 0, "ab"));
    lines.Append(new ObjectTextLine(0, 0, "a much longer line"));
    auto at = [&](int i) { return (ObjectTextLine*)lines.Nth(i)->Data(); };
    // The mean of both widths lies between them: with 20 and 100 the box is 60 wide, so one line
    // fits and the other overflows, and both cases are covered. Ten line heights leave plenty of
    // room vertically.
    const float boxWidth = (shortWidth + longWidth) / 2, boxHeight = 10 * lh;

    // Mode 3 centres both ways, with offsets counted from the centre. For widths 20 and 100 in a
    // box of 60, the lines start at -10 and -30. The block is two lines high, so the first line
    // lies at -lh and the second at 0.
    CentreText(&paper.dc, &lines, 100, 100, boxWidth, boxHeight, 3);
    CHECK(at(0)->x == doctest::Approx(-shortWidth / 2));
    CHECK(at(1)->x == doctest::Approx(-boxWidth / 2));  // wider than the box: from its left edge
    CHECK(at(0)->y == doctest::Approx(-lh));
    CHECK(at(1)->y == doctest::Approx(0));

    // Without centring bits each line starts at 0 and only the line height adds up downwards,
    // whatever offsets the previous call left in the list.
    CentreText(&paper.dc, &lines, 100, 100, boxWidth, boxHeight, 0);
    CHECK(at(0)->x == 0.0f);
    CHECK(at(1)->x == 0.0f);
    CHECK(at(0)->y == 0.0f);
    CHECK(at(1)->y == doctest::Approx(lh));

    // Mode 2 centres vertically only. A block of 2 * lh would start at -lh, but the box is only lh
    // high, so the text begins at its top edge, -lh / 2.
    CentreText(&paper.dc, &lines, 100, 100, boxWidth, lh, 2);  // a box lower than the block
    CHECK(at(0)->x == 0.0f);
    CHECK(at(0)->y == doctest::Approx(-lh / 2));

    CentreTextBoth(&paper.dc, &lines, 100, 100, boxWidth, boxHeight);
    // Unlike mode 3, this doesn't hold a wide line to the box's left edge: a line of 100 in a box
    // of 60 starts at -50, not -30.
    CHECK(at(1)->x == doctest::Approx(-longWidth / 2));

    float widest, block;
    MeasureFormattedText(&paper.dc, &lines, 0, 0, 0, 0, &widest, &block);
    // The block is as wide as its longest line, not the sum of the widths, while its height adds
    // up over the lines.
    CHECK(widest == longWidth);
    CHECK(block == doctest::Approx(2 * lh));
    float mx, my;
    GetLinesMeanOffset(&lines, &mx, &my);
    CHECK(mx == doctest::Approx((at(0)->x + at(1)->x) / 2));
    // This frees the lines, so nothing obtained through at() may be used from here on.
    lines.Clear();
    MeasureFormattedText(&paper.dc, &lines, 0, 0, 0, 0, &widest, &block);
    CHECK(widest == 0.0f);
    CHECK(block == 0.0f);
}

TEST_CASE("FormatText wraps into the region's box and centres the lines; without a DC it stores nothing")
{
    ShapeRun run;
    Box box("box", 60, 80);
    box.SetX(100);
    box.SetY(100);
    // The box hasn't been given a context yet, so there is nothing to measure with. The checks
    // below show that even the raw text is dropped, not just the formatted lines.
    box.FormatText("never stored");
    CHECK(box.GetRegions().Number() == 1);
    ObjectRegion* region = (ObjectRegion*)box.GetRegions().First()->Data();
    CHECK(region->GetText() == nullptr);
    CHECK(region->GetFormattedText().Number() == 0);
    CHECK(!box.GetTextFormatted());

    Paper paper(200, 200);
    box.SetDC(&paper.dc);
    // The region uses NormalFont by default, so the expected widths and heights have to be
    // measured in it too.
    paper.dc.SetFont(NormalFont);
    const float lh = LineHeight(paper.dc);
    box.FormatText("alpha beta gamma");
    CHECK(std::string(region->GetText()) == "alpha beta gamma");
    const std::vector<std::string> lines = Lines(region->GetFormattedText());
    CHECK(lines.size() >= 2u);  // 55 units hold no three words
    CHECK(box.GetTextFormatted());
    for (qzNode* n = region->GetFormattedText().First(); n; n = n->Next()) {
        ObjectTextLine* line = (ObjectTextLine*)n->Data();
        // Each line is centred by its own width, so lines of different lengths get different
        // offsets.
        CHECK(line->x == doctest::Approx(-TextWidth(paper.dc, line->line) / 2));
    }
    // The block of lines is centred as a whole: with two lines the first starts at -lh, with three
    // at -1.5 * lh.
    CHECK(((ObjectTextLine*)region->GetFormattedText().First()->Data())->y ==
          doctest::Approx(-(lines.size() * lh) / 2));
    // A region id that does not exist changes nothing.
    box.FormatText("elsewhere", 3);
    CHECK(Lines(region->GetFormattedText()) == lines);
    // Formatting again replaces the lines.
    box.FormatText("one");
    CHECK(Lines(region->GetFormattedText()) == std::vector<std::string>{"one"});
}

TEST_CASE("format mode 4 fits a one-region shape to its text plus the margins; two regions never resize")
{
    ShapeRun run;
    Paper paper(300, 200);
    paper.dc.SetFont(NormalFont);
    const float lh = LineHeight(paper.dc);
    const float widest = TextWidth(paper.dc, "a rather long first line");

    Box box("box", 20, 20);
    run.Place(&box, 100, 100);
    // Done after Place, because joining the canvas gives the shape the canvas's context; the text
    // is meant to be measured on the paper.
    box.SetDC(&paper.dc);
    box.SetFormatMode(4);
    box.FormatText("a rather long first line%nshort");
    // The default margin of 5 is the total for each direction, not per side: a text 120 wide makes
    // the box 125 wide.
    CHECK(box.width == doctest::Approx(widest + 5));
    CHECK(box.height == doctest::Approx(2 * lh + 5));
    ObjectRegion* region = (ObjectRegion*)box.GetRegions().First()->Data();
    float rw, rh;
    region->GetSize(&rw, &rh);
    CHECK(rw == box.width);  // the region follows the shape
    // No centring bits: the lines start at the box's left and top edges.
    for (qzNode* n = region->GetFormattedText().First(); n; n = n->Next())
        CHECK(((ObjectTextLine*)n->Data())->x == 0.0f);
    CHECK(((ObjectTextLine*)region->GetFormattedText().Last()->Data())->y == doctest::Approx(lh));
    // Other margins.
    box.SetTextMargins(10, 0);
    // The fit also shrinks: the box was sized for a longer text and now takes the width of the
    // short one plus 10, with nothing added to its height.
    box.FormatText("short");
    CHECK(box.width == doctest::Approx(TextWidth(paper.dc, "short") + 10));
    CHECK(box.height == doctest::Approx(lh));

    // Inside a composite the top ancestor takes the new size and is drawn once.
    Composite group("group", 200, 100, &run.log);
    Box part("part", 20, 20);
    group.Adopt(&part);
    run.Place(&group, 150, 100);
    part.SetDC(&paper.dc);
    part.SetFormatMode(4);
    // Drops what placing the group recorded, so the empty log below speaks only for the
    // formatting.
    run.log.Clear();
    part.FormatText("in a group");
    CHECK(part.width == doctest::Approx(TextWidth(paper.dc, "in a group") + 5));
    CHECK(run.log.Joined() == "");  // the group is erased and drawn, never moved
    // The flag is static and so shared by all shapes; it has to be down again once formatting
    // ends.
    CHECK(!CanvasObject::formatResizing);

    // Two regions: the shape keeps its size whatever the mode.
    Box two("two", 20, 20);
    two.SetDC(&paper.dc);
    // The region is handed to the shape by AddRegion and isn't deleted by the test. It becomes
    // region 1, after the default region 0.
    ObjectRegion* second = new ObjectRegion;
    second->SetSize(20, 20);
    two.AddRegion(second);
    two.SetFormatMode(4, 0);
    two.SetFormatMode(4, 1);
    two.FormatText("a rather long first line", 0);
    two.FormatText("a rather long first line", 1);
    CHECK(two.width == 20.0f);
    CHECK(two.height == 20.0f);
    // The text is much wider than the region's 20 units but stays one line, since mode 4 doesn't
    // wrap at the width.
    CHECK(Lines(second->GetFormattedText()) == std::vector<std::string>{"a rather long first line"});
}

TEST_CASE("regions by name: ids, dotted names through a composite, finding and listing")
{
    ShapeRun run;
    Composite group("group", 100, 100);
    Box first("first", 10, 10), second("second", 10, 10);
    group.Adopt(&first);
    group.Adopt(&second);
    // A shape's own regions are numbered from 0, and those of a part get the part's index in
    // front: the second part's first region is "1.0".
    group.NameRegions();
    CHECK(std::string(group.GetRegionName(0)) == "0");
    CHECK(std::string(first.GetRegionName(0)) == "0.0");
    CHECK(std::string(second.GetRegionName(0)) == "1.0");
    // Naming again replaces the old names, here with a prefix before the same numbers. That is why
    // looking up plain "0" fails further down.
    group.NameRegions("top");
    CHECK(std::string(group.GetRegionName(0)) == "top.0");
    CHECK(std::string(second.GetRegionName(0)) == "top.1.0");

    int id = -1;
    // The search goes down through the parts and returns the shape that holds the region. The id
    // is the region's index in that shape, so it is 0 here, not the 1 from the name.
    CHECK(group.FindRegion("top.1.0", &id) == &second);
    CHECK(id == 0);
    CHECK(group.FindRegion("nowhere", &id) == nullptr);
    qzStringList names;
    group.FindRegionNames(names);
    // The group's own regions come first, followed by those of its parts in the order they were
    // adopted.
    CHECK(StringsIn(names) == std::vector<std::string>{"top.0", "top.0.0", "top.1.0"});

    CHECK(group.GetRegionId("top.0") == 0);
    CHECK(group.GetRegionId("0") == -1);
    CHECK(group.GetRegionId(nullptr) == -1);
    // Unnamed regions never match, missing regions answer nothing.
    ObjectRegion* unnamed = new ObjectRegion;
    group.AddRegion(unnamed);
    // The added region has no name at all, which isn't the same as an empty one, so asking for ""
    // doesn't find it.
    CHECK(group.GetRegionId("") == -1);
    CHECK(group.GetNumberOfTextRegions() == 2);
    // Region 1 exists without a name and region 2 doesn't exist, yet both give null; use
    // GetNumberOfTextRegions to tell them apart.
    CHECK(group.GetRegionName(1) == nullptr);
    CHECK(group.GetRegionName(2) == nullptr);
    CHECK(group.GetFormatMode(2) == 0);
    CHECK(group.GetFont(2) == nullptr);
    CHECK(group.GetTextColour(-1) == nullptr);
    group.SetRegionName("extra", 1);
    CHECK(group.GetRegionId("extra") == 1);

    // Fonts and colours: the shape keeps the last one given, the region takes it when it exists.
    group.SetFont(SwissFont18, 1);
    CHECK(group.GetFont(1) == SwissFont18);
    // Only the region with the given id changes; region 0 keeps the default font.
    CHECK(group.GetFont(0) == NormalFont);
    group.SetTextColour("RED", 1);
    CHECK(std::string(group.GetTextColour(1)) == "RED");
    CHECK(std::string(group.GetTextColour(0)) == "BLACK");
    // There is no region 5, so the colours of the existing regions stay as they were.
    group.SetTextColour("BLUE", 5);
    CHECK(std::string(group.GetTextColour(1)) == "RED");

    group.ClearRegions();
    CHECK(group.GetNumberOfTextRegions() == 0);
    // ClearRegions removes the group's own regions only; the parts keep theirs with their names,
    // so the search still succeeds.
    CHECK(group.FindRegion("top.1.0", &id) == &second);
}

TEST_CASE("a region's colour and separator pen; copies keep the lines")
{
    ShapeRun run;
    ObjectRegion region;
    CHECK(region.GetColourObject()->Red() == 0);
    region.SetColour("RED");
    CHECK(region.GetColourObject()->Red() == 255);
    region.SetColour("NO SUCH COLOUR");
    // An unknown name falls back to black instead of keeping the red set before, so the colour
    // object can still be used.
    CHECK(region.GetColourObject()->Red() == 0);  // black
    REQUIRE(region.GetPen() != nullptr);
    CHECK(region.GetPen()->GetStyle() == qzSOLID);
    CHECK(region.GetPen()->GetWidth() == 1);
    region.SetPenStyle(qzDOT);
    CHECK(region.GetPen()->GetStyle() == qzDOT);
    // Two values give no pen at all, this name and a null colour, so callers must check GetPen
    // before using it. Naming a real colour brings the pen back.
    region.SetPenColour("Invisible");
    CHECK(region.GetPen() == nullptr);
    region.SetPenColour(nullptr);
    CHECK(region.GetPen() == nullptr);
    region.SetPenColour("GREEN");
    CHECK(region.GetPen()->GetColour().Green() == 255);

    region.SetText("x y");
    region.SetName("label");
    region.SetSize(30, 40);
    region.SetPosition(1, 2);
    // The values in each pair differ, so a copy that swapped or mixed up fields would show in the
    // checks below.
    region.SetProportions(0.25f, 0.75f);
    region.SetMinSize(7, 8);
    region.GetFormattedText().Append(new ObjectTextLine(3, 4, "x y"));
    ObjectRegion copy(region);
    float a, b;
    CHECK(std::string(copy.GetText()) == "x y");
    CHECK(std::string(copy.GetName()) == "label");
    CHECK(std::string(copy.GetPenColour()) == "GREEN");
    CHECK(copy.GetPenStyle() == qzDOT);
    copy.GetSize(&a, &b);
    CHECK((a == 30 && b == 40));
    copy.GetPosition(&a, &b);
    CHECK((a == 1 && b == 2));
    copy.GetProportions(&a, &b);
    CHECK((a == 0.25f && b == 0.75f));
    copy.GetMinSize(&a, &b);
    CHECK((a == 7 && b == 8));
    REQUIRE(copy.GetFormattedText().Number() == 1);
    ObjectTextLine* line = (ObjectTextLine*)copy.GetFormattedText().First()->Data();
    // The copy needs line objects of its own; with a shared one, a change or deletion through one
    // region would reach the other.
    CHECK(line != region.GetFormattedText().First()->Data());
    CHECK((line->x == 3 && line->y == 4));
    CHECK(std::string(line->line) == "x y");
}

TEST_CASE("drawing a shape's text: the first region's font and colour, clipped to the shape")
{
    ShapeRun run;
    Paper paper(200, 100);
    // Centred at (100,50), the box covers x from 20 to 180 and y from 20 to 80, so it lies fully
    // on the 200 x 100 paper and leaves a white border around it.
    Box box("box", 160, 60);
    box.SetX(100);
    box.SetY(50);
    box.SetDC(&paper.dc);
    // With no outline and no fill, every pixel that isn't white must come from the text.
    box.SetPen(TransparentPen);
    box.SetBrush(TransparentBrush);
    box.SetTextColour("RED");
    box.SetFont(SwissFont14);
    // Only stores the text. The lines are placed by the first Draw that shows the box, which is
    // why the formatted flag changes only after that.
    box.SetDefaultRegionText("Hello text");
    CHECK(!box.GetTextFormatted());
    box.Draw();  // hidden
    CHECK(paper.Read().CountOf(kWhite) == 200u * 100u);
    box.Show(TRUE);
    box.Draw();
    CHECK(box.GetTextFormatted());
    // One line, centred: its offset is half its width.
    paper.dc.SetFont(SwissFont14);
    const float width = TextWidth(paper.dc, "Hello text");
    ObjectRegion* region = (ObjectRegion*)box.GetRegions().First()->Data();
    ObjectTextLine* line = (ObjectTextLine*)region->GetFormattedText().First()->Data();
    CHECK(line->x == doctest::Approx(-width / 2));
    const morvatest::Pixels pixels = paper.Read();
    CHECK(pixels.CountOf(0xFF0000) > 10u);
    const Extent e = ExtentOfNot(pixels, kWhite);
    // The single unit of slack allows for the rounding to whole pixels: a text 80 wide may reach
    // from 59 to 141.
    CHECK(e.x1 >= int(100 - width / 2) - 1);
    CHECK(e.x2 <= int(100 + width / 2) + 1);
    CHECK(e.y1 >= 20);
    CHECK(e.y2 < 80);

    // Suppressed text is placed but not drawn; a shape without regions draws no text.
    Paper second(200, 100);
    // A fresh white paper keeps the text drawn earlier out of the count.
    box.SetDC(&second.dc);
    box.SetTextSuppressed(TRUE);
    box.Draw();
    CHECK(second.Read().CountOf(kWhite) == 200u * 100u);
    // Drawing text is switched on again first, so the blank result below can come only from the
    // missing regions.
    box.SetTextSuppressed(FALSE);
    box.ClearRegions();
    box.Draw();
    CHECK(second.Read().CountOf(kWhite) == 200u * 100u);

    // Text too long for the box is clipped to it.
    Paper third(200, 100);
    Box narrow("narrow", 20, 20);
    narrow.SetX(100);
    narrow.SetY(50);
    narrow.SetDC(&third.dc);
    narrow.SetPen(TransparentPen);
    narrow.SetBrush(TransparentBrush);
    narrow.Show(TRUE);
    narrow.SetDefaultRegionText("a text far wider than the box");
    narrow.Draw();
    const Extent clipped = ExtentOfNot(third.Read(), kWhite);
    // A box 20 wide centred at 100 covers the pixels 90 to 109.
    CHECK(clipped.x1 >= 90);
    CHECK(clipped.x2 <= 109);

    // Recentring places the lines again in the shape's box.
    narrow.SetSize(100, 20);
    third.dc.SetFont(NormalFont);
    narrow.RecentreText();
    ObjectRegion* narrowRegion = (ObjectRegion*)narrow.GetRegions().First()->Data();
    ObjectTextLine* wide = (ObjectTextLine*)narrowRegion->GetFormattedText().First()->Data();
    const float wideWidth = TextWidth(third.dc, "a text far wider than the box");
    // A text of 80 fits in the new width of 100 and starts at -40; one of 180 doesn't and starts
    // at the left edge, -50. The real width depends on the font installed, so both outcomes are
    // allowed for.
    CHECK(wide->x == doctest::Approx(wideWidth < 100 ? -wideWidth / 2 : -50));
    run.canvas->RecentreShapesText();
}

TEST_CASE("regions without text share one empty text, and each still takes a text of its own")
{
    ShapeRun run;
    ObjectRegion* a = new ObjectRegion;
    ObjectRegion* b = new ObjectRegion;
    // A new region has a null text, which is kept distinct from the empty text set next.
    CHECK(a->GetText() == nullptr);
    a->SetText("");
    b->SetText("");
    REQUIRE(a->GetText() != nullptr);
    CHECK(std::string(a->GetText()).empty());
    // Must give the region a text of its own instead of writing to the shared empty one, or the
    // other region would change as well.
    a->SetText("label");
    CHECK(std::string(a->GetText()) == "label");
    CHECK(std::string(b->GetText()).empty());
    // Copied while the source has the shared empty text, so changing the source afterwards must
    // leave the copy empty.
    ObjectRegion* copy = new ObjectRegion(*b);
    b->SetText("other");
    CHECK(std::string(copy->GetText()).empty());
    // Goes back from an own text to the shared one, the opposite of the step above.
    a->SetText("");
    CHECK(std::string(a->GetText()).empty());
    b->SetText(nullptr);
    CHECK(b->GetText() == nullptr);
    // Each is freed alone (the shared text is never freed).
    delete a;
    delete copy;
    // Still usable after the other two are deleted, so no region depends on another one's
    // lifetime.
    CHECK(b->GetText() == nullptr);
    delete b;
}

// What each drawing operation of the PostScript context writes, and files for ghostscript to render.
#include <doctest/doctest.h>

#include <locale.h>
#include <string.h>

#include "foundation/qzList.h"
#include "graphics/qzPoint.h"
#include "ps_fixture.h"

using pstest::Comment;
using pstest::Count;

namespace {

// StartDoc leaves black, a line width of 1 and no dash at the head of the body. The context
// already counts these as current, so selecting StockBlackPen first writes a width line alone.
// Finish() checks this text and cuts it off, leaving a test only what its own calls wrote.
const char* const kStart = "0 0 0 setrgbcolor\n1 setlinewidth\n[] 0 setdash\n";

// A document open on a scratch file. Finish() ends it and answers what the drawing wrote, after
// what StartDoc writes first.
struct Doc : pstest::Fixture {
    // Declared before dc, which is built from path.c_str(): members are constructed in order of
    // declaration, so below dc the string would not exist yet.
    std::string path;
    qzPostScriptDC dc;
    // The whole file, filled by Finish(). Until then Box() has nothing to search and answers
    // "<missing>".
    std::string file;
    // The Fixture base is constructed before dc and destroyed after it, so the context meets the
    // default settings for its whole life. The colour flag goes in before StartDoc, ahead of
    // anything the document writes.
    explicit Doc(const char* name, Bool colourDevice = TRUE)
        : path(morvatest::ScratchDir(std::string("ps_") + name) + "\\" + name + ".eps"), dc(path.c_str(), FALSE)
    {
        dc.colour = colourDevice;
        REQUIRE(dc.StartDoc(name));
    }
    // Call it once, after the last drawing call. EndDoc comes first because it can still add to
    // the body, such as the grestore of an open clipping region. If the end of the prolog is not
    // found, BodyOf answers an empty string and the comparison with kStart fails the test.
    std::string Finish()
    {
        dc.EndDoc();
        file = morvatest::ReadFile(path);
        std::string body = pstest::BodyOf(file);
        REQUIRE(body.compare(0, strlen(kStart), kStart) == 0);
        return body.substr(strlen(kStart));
    }
    std::string Box() { return Comment(file, "%%BoundingBox: "); }
};

}  // namespace

// The second SetPen(&dotted) gives a lone width line, since its dash and colour are already
// current. The three blue pens differ in dash, so each writes its own, but the blue colour line
// comes with the first of them alone. SetPen(nullptr) writes nothing.
TEST_CASE("pens: the width every time, the dash and colour on a change")
{
    Doc doc("pens");
    qzPen dotted(qzColour(255, 0, 0), 2, qzDOT);
    doc.dc.SetPen(&dotted);
    doc.dc.SetPen(&dotted);
    CHECK(doc.dc.GetPen() == &dotted);
    CHECK(dotted.GetUsageCount() == 0);  // the context takes no use of its pens
    qzColour blue(0, 0, 255);
    qzPen longDash(blue, 3, qzLONG_DASH), shortDash(blue, 1, qzSHORT_DASH), dotDash(blue, 0, qzDOT_DASH);
    doc.dc.SetPen(&longDash);
    doc.dc.SetPen(&shortDash);
    doc.dc.SetPen(&dotDash);
    doc.dc.SetPen(nullptr);
    CHECK(doc.dc.GetPen() == nullptr);
    std::string body = doc.Finish();
    CHECK(body == "2 setlinewidth\n[2 5] 2 setdash\n1 0 0 setrgbcolor\n"
                  "2 setlinewidth\n"
                  "3 setlinewidth\n[4 8] 2 setdash\n0 0 1 setrgbcolor\n"
                  "1 setlinewidth\n[4 4] 2 setdash\n"
                  "0 setlinewidth\n[6 6 2 6] 4 setdash\n");
}

// Pens and brushes lean opposite ways: red becomes 0 0 0 for the pen and 1 1 1 for the brush,
// which keeps a red outline apart from a red fill.
TEST_CASE("colours on a device without colour: pens black unless white, brushes white unless black")
{
    Doc doc("mono", FALSE);
    doc.dc.SetBrush(StockRedBrush);
    doc.dc.SetPen(StockRedPen);
    doc.dc.SetPen(StockWhitePen);
    doc.dc.SetBrush(StockBlackBrush);
    qzColour grey(200, 200, 200);
    doc.dc.SetTextForeground(&grey);
    // The grey text comes out in the black the brush has just set, so no colour line stands before
    // the moveto. No font is selected, so there is no findfont line either, and the baseline lies
    // 10 below the given y: 792 - 0 - 10 = 782.
    doc.dc.DrawText("t", 0, 0);
    std::string body = doc.Finish();
    CHECK(body == "1 1 1 setrgbcolor\n"
                  "1 setlinewidth\n[] 0 setdash\n0 0 0 setrgbcolor\n"
                  "1 setlinewidth\n[] 0 setdash\n1 1 1 setrgbcolor\n"
                  "0 0 0 setrgbcolor\n"
                  "0 782 moveto\n(t) show\n");
}

TEST_CASE("fonts by family, style and weight, written only on a change")
{
    struct Case {
        int family, style, weight;
        const char* name;
    };
    // Helvetica, Courier and LucidaSans slant as Oblique, Times as Italic, and light is written
    // like normal. Upright Times carries the suffix -Roman, which is why the unknown weight in the
    // last row leaves the bare /Times. The script row asks for bold and still gets the medium
    // italic.
    const Case cases[] = {
        {qzSWISS, qzITALIC, qzBOLD, "/Helvetica-BoldOblique"},
        {qzSWISS, qzNORMAL, qzNORMAL, "/Helvetica"},
        {qzSWISS, qzSLANT, qzLIGHT, "/Helvetica-Oblique"},
        {qzROMAN, qzNORMAL, qzLIGHT, "/Times-Roman"},
        {qzROMAN, qzNORMAL, qzBOLD, "/Times-Bold"},
        {qzROMAN, qzITALIC, qzNORMAL, "/Times-Italic"},
        {qzROMAN, qzSLANT, qzBOLD, "/Times-BoldItalic"},
        {qzMODERN, qzNORMAL, qzBOLD, "/Courier-Bold"},
        {qzTELETYPE, qzITALIC, qzNORMAL, "/Courier-Oblique"},
        {qzSCRIPT, qzITALIC, qzBOLD, "/ZapfChancery-MediumItalic"},
        {qzDECORATIVE, qzNORMAL, qzNORMAL, "/LucidaSans"},
        {qzDEFAULT, qzITALIC, qzBOLD, "/LucidaSans-BoldOblique"},
        {qzSWISS, 99, qzBOLD, "/Helvetica"},  // an unknown style or weight adds nothing
        {qzROMAN, qzNORMAL, 99, "/Times"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A new document for each case, so no font is remembered from the case before and the
        // findfont line has to appear, once for the two SetFont calls.
        Doc doc("fonts");
        qzFont font(12, c.family, c.style, c.weight);
        doc.dc.SetFont(&font);
        doc.dc.SetFont(&font);
        doc.dc.DrawText("x", 0, 0);
        CHECK(doc.dc.GetFont() == &font);
        std::string body = doc.Finish();
        CHECK(body == std::string(c.name) + " findfont\n12 scalefont setfont\n0 780 moveto\n(x) show\n");
    }
}

TEST_CASE("text: escaping, placement, box and extent")
{
    Doc doc("text");
    qzFont font(10, qzSWISS, qzNORMAL, qzNORMAL);
    doc.dc.SetFont(&font);
    // The y given is the top of the text, counted downwards, while PostScript wants the baseline
    // counted up from the bottom of a page 792 high: 792 - 20 - 10 = 762. The brackets are escaped
    // because they delimit PostScript strings.
    doc.dc.DrawText("a(b)", 10, 20);
    // Bytes from 128 up go out as three octal digits: \xe4 is 228, octal 344. A percent sign
    // starts no comment inside a string and stays as it is.
    doc.dc.DrawText("\\ \xe4\xff\x80 %", 10, 40);
    float w, h, descent = -1, leading = -1;
    // The width is an estimate that counts each character as wide as the font is high: 4 x 10 =
    // 40. Starting descent and leading at -1 shows that the call wrote their zeros.
    doc.dc.GetTextExtent("abcd", &w, &h, &descent, &leading);
    CHECK(w == 40);
    CHECK(h == 10);
    CHECK(descent == 0);
    CHECK(leading == 0);
    CHECK(doc.dc.GetCharHeight() == 10);
    CHECK(doc.dc.GetCharWidth() == 0);
    qzFont big(20, qzROMAN, qzNORMAL, qzNORMAL);
    doc.dc.GetTextExtent("ab", &w, &h, nullptr, nullptr, &big);
    CHECK(w == 40);
    std::string body = doc.Finish();
    CHECK(body == "/Helvetica findfont\n10 scalefont setfont\n"
                  "10 762 moveto\n(a\\(b\\)) show\n"
                  "10 742 moveto\n(\\\\ \\344\\377\\200 %) show\n");
    // From the lowest descender to the top of the first line, over 7 characters of 10 points.
    CHECK(doc.Box() == "10 739 80 772");

    // Without a file, a document or a font the context still measures, with a size of 12: 3 x 12 =
    // 36.
    qzPostScriptDC none(nullptr, FALSE);
    none.GetTextExtent("abc", &w, &h);
    CHECK(w == 36);
    CHECK(h == 12);
    CHECK(none.GetCharHeight() == 12);
}

TEST_CASE("lines, points, polylines and polygons")
{
    Doc doc("lines");
    // SetPen writes a width line and each outlining call selects the pen again and writes another,
    // hence the two at the start of the expected text.
    doc.dc.SetPen(StockBlackPen);
    doc.dc.DrawLine(10, 20, 30.5f, 40);
    doc.dc.IntDrawLine(1, 2, 3, 4);
    doc.dc.DrawPoint(5, 6);
    qzPoint points[3] = {qzPoint(0, 0), qzPoint(10, 0), qzPoint(10, 10)};
    // The offset is added before y is turned over: (10, 10) becomes x 110 and y 792 - (10 + 200) =
    // 582.
    doc.dc.DrawLines(3, points, 100, 200);
    qzIntPoint ints[2] = {qzIntPoint(1, 1), qzIntPoint(2, 2)};
    doc.dc.DrawLines(2, ints, 10, 10);
    doc.dc.DrawLines(0, points);
    doc.dc.SetBrush(StockCyanBrush);
    // The fill is written before the outline, so the outline lies on top. Fill closes an open path
    // by itself; stroke does not, so the outline ends with a lineto back to the first point.
    doc.dc.DrawPolygon(3, points, 0, 0, qzWINDING_RULE);
    doc.dc.SetBrush(StockTransparentBrush);
    doc.dc.DrawPolygon(3, points);
    std::string body = doc.Finish();
    const std::string pen = "1 setlinewidth\n";
    CHECK(body == pen + pen + "newpath\n10 772 moveto\n30.5 752 lineto\nstroke\n" +
                      pen + "newpath\n1 790 moveto\n3 788 lineto\nstroke\n" +
                      pen + "newpath\n5 786 moveto\n6 786 lineto\nstroke\n" +
                      pen + "newpath\n100 592 moveto\n110 592 lineto\n110 582 lineto\nstroke\n" +
                      pen + "newpath\n11 781 moveto\n12 780 lineto\nstroke\n" +
                      "0 1 1 setrgbcolor\nnewpath\n0 792 moveto\n10 792 lineto\n10 782 lineto\nfill\n" +
                      pen + "0 0 0 setrgbcolor\nnewpath\n0 792 moveto\n10 792 lineto\n10 782 lineto\n0 792 lineto\nstroke\n" +
                      // a transparent brush gives no fill and writes no colour
                      pen + "newpath\n0 792 moveto\n10 792 lineto\n10 782 lineto\n0 792 lineto\nstroke\n");
}

TEST_CASE("rectangles, rounded rectangles and ellipses, filled and outlined")
{
    Doc doc("shapes");
    doc.dc.SetPen(StockBlackPen);
    doc.dc.SetBrush(StockRedBrush);
    doc.dc.DrawRectangle(10, 10, 20, 30);
    doc.dc.DrawRoundedRectangle(100, 100, 40, 20, -0.25f);
    doc.dc.SetPen(StockTransparentPen);
    // The centre is 50 + 10 = 60 and 792 - (60 + 5) = 727, with half the width and height as
    // radii.
    doc.dc.DrawEllipse(50, 60, 20, 10);
    std::string body = doc.Finish();
    const std::string rectPath = "newpath\n10 782 moveto\n30 782 lineto\n30 752 lineto\n10 752 lineto\nclosepath\n";
    CHECK(body.find("1 setlinewidth\n1 0 0 setrgbcolor\n" + rectPath + "fill\n1 setlinewidth\n0 0 0 setrgbcolor\n" + rectPath +
                    "stroke\n") == 0);
    // radius -0.25 of the smaller side 20: 5
    const std::string rounded =
        "1 0 0 setrgbcolor\nnewpath\n105 687 5 90 180 arc\n100 687 moveto\n105 677 5 180 270 arc\n"
        "135 672 lineto\n135 677 5 270 0 arc\n140 687 lineto\n135 687 5 0 90 arc\n105 692 lineto\nclosepath\nfill\n"
        "1 setlinewidth\n0 0 0 setrgbcolor\nnewpath\n105 687 5 90 180 arc\n100 677 lineto\n"
        "105 677 5 180 270 arc\n135 672 lineto\n135 677 5 270 0 arc\n140 687 lineto\n135 687 5 0 90 arc\n"
        "105 692 lineto\nclosepath\nstroke\n";
    CHECK(body.find(rounded) != std::string::npos);
    CHECK(body.find("1 0 0 setrgbcolor\nnewpath\n60 727 10 5 0 360 ellipse\nfill\n") != std::string::npos);
    CHECK(Count(body, "ellipse\nstroke") == 0);
}

TEST_CASE("arcs: full circles, angles brought into range, elliptic arcs")
{
    Doc doc("arcs");
    doc.dc.SetPen(StockBlackPen);
    doc.dc.SetBrush(StockTransparentBrush);
    // Equal start and end points mean the full circle, not an empty arc.
    doc.dc.DrawArc(10, 0, 10, 0, 0, 0);
    // Since y grows downwards here, (0, -10) is above the centre, at 90 degrees. The start at 0
    // degrees is written as 360.
    doc.dc.DrawArc(10, 0, 0, -10, 0, 0);
    doc.dc.SetBrush(StockRedBrush);
    // With a brush the arc is filled as a slice, through a lineto to the centre and a closepath,
    // while the outline is the curve alone. (0, 10) lies below the centre, at 270 degrees.
    doc.dc.DrawArc(0, 10, 10, 0, 0, 0);
    doc.dc.DrawEllipticArc(0, 0, 100, 50, -90, 90);
    doc.dc.DrawEllipticArc(0, 0, 100, 50, 0, 360);
    // Whole turns are taken off or added and the fraction is dropped: 725.5 - 720 = 5.5 is written
    // as 5, and -400 + 720 = 320.
    doc.dc.DrawEllipticArc(0, 0, 100, 50, 725.5f, -400);
    std::string body = doc.Finish();
    CHECK(body.find("1 setlinewidth\n1 setlinewidth\nnewpath\n0 792 10 10 0 360 ellipse\nstroke\n") == 0);
    CHECK(body.find("newpath\n0 792 10 10 360 90 ellipse\nstroke\n") != std::string::npos);
    CHECK(body.find("1 0 0 setrgbcolor\nnewpath\n0 792 10 10 270 360 ellipse\n0 792 lineto\nclosepath\nfill\n"
                    "1 setlinewidth\n0 0 0 setrgbcolor\nnewpath\n0 792 10 10 270 360 ellipse\nstroke\n") !=
          std::string::npos);
    CHECK(body.find("newpath\n50 767 50 25 270 90 true ellipticarc\n") != std::string::npos);
    CHECK(body.find("newpath\n50 767 50 25 270 90 false ellipticarc\n") != std::string::npos);
    CHECK(body.find("newpath\n50 767 50 25 0 360 ellipse\nfill\n") != std::string::npos);
    CHECK(body.find("newpath\n50 767 50 25 5 320 true ellipticarc\n") != std::string::npos);
}

TEST_CASE("the box holds an arc's bulge and a spline's last point")
{
    SUBCASE("a half circle over its ends")
    {
        Doc doc("arcbox");
        doc.dc.SetPen(StockBlackPen);
        doc.dc.SetBrush(StockTransparentBrush);
        // From (150, 100) counter-clockwise around (100, 100) to (50, 100): over the top.
        doc.dc.DrawArc(150, 100, 50, 100, 100, 100);
        doc.Finish();
        // The ends lie at 792 - 100 = 692 and the top of the arc 50 higher, at 742. With a margin
        // of 1 on each side that gives 691 and 743; a box around the ends alone would cut off the
        // bulge.
        CHECK(doc.Box() == "49 691 151 743");
    }
    SUBCASE("a spline")
    {
        Doc doc("splinebox");
        doc.dc.SetPen(StockBlackPen);
        qzPoint points[3] = {qzPoint(0, 0), qzPoint(100, 0), qzPoint(100, 100)};
        // The curve passes through the middles of the sides: straight to (50, 792), one section
        // bent by the corner (100, 792) to (100, 742), then straight to the last point. That last
        // stretch sets the bottom of the box, 692 - 1 = 691.
        doc.dc.DrawSpline(3, points);
        std::string body = doc.Finish();
        CHECK(body == "1 setlinewidth\n1 setlinewidth\nnewpath 0 792 moveto 50 792 lineto\n"
                      "50 792 100 792 100 742 DrawSplineSection\n100 692 lineto stroke\n");
        CHECK(doc.Box() == "-1 691 101 793");
    }
}

TEST_CASE("splines in their three forms")
{
    Doc doc("splines");
    doc.dc.SetPen(StockBlackPen);
    qzList list;
    qzPoint a(0, 0), b(20, 20), c(40, 0), d(60, 20);
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    list.Append(&d);
    doc.dc.DrawSpline(&list);
    CHECK(list.Number() == 4);  // the caller's list and points are left alone
    doc.dc.DrawSpline(0.5f, 0, 10, 0, 10, 10);
    qzPoint one(5, 5);
    doc.dc.DrawSpline(1, &one);  // too few points: nothing
    // With reselection off, the next spline has no width line before its newpath.
    doc.dc.SetAutoReselect(FALSE);
    qzPoint two[2] = {qzPoint(0, 0), qzPoint(10, 0)};
    // Two points have no corner to round, so the line runs through its middle, x 5, without a
    // DrawSplineSection.
    doc.dc.DrawSpline(2, two);
    std::string body = doc.Finish();
    CHECK(body == "1 setlinewidth\n1 setlinewidth\nnewpath 0 792 moveto 10 782 lineto\n"
                  "10 782 20 772 30 782 DrawSplineSection\n30 782 40 792 50 782 DrawSplineSection\n"
                  "60 772 lineto stroke\n"
                  "1 setlinewidth\nnewpath 0.5 792 moveto 5.25 792 lineto\n"
                  "5.25 792 10 792 10 787 DrawSplineSection\n10 782 lineto stroke\n"
                  "newpath 0 792 moveto 5 792 lineto\n10 792 lineto stroke\n");
}

TEST_CASE("clipping: one rectangle at a time, closed by the end of the document")
{
    Doc doc("clip");
    doc.dc.SetClippingRegion(10, 20, 30, 40);
    // Ignored, because a region is already in force; the first DestroyClippingRegion then writes
    // the one grestore and the second writes nothing. PostScript's clip can only narrow the
    // current region, so each gsave needs its grestore to widen it again.
    doc.dc.SetClippingRegion(0, 0, 5, 5);
    doc.dc.DestroyClippingRegion();
    doc.dc.DestroyClippingRegion();
    doc.dc.SetClippingRegion(1, 2, 3, 4);
    std::string body = doc.Finish();
    CHECK(body == "gsave\nnewpath\n10 772 moveto\n40 772 lineto\n40 732 lineto\n10 732 lineto\n"
                  "closepath clip newpath\ngrestore\n"
                  "gsave\nnewpath\n1 790 moveto\n4 790 lineto\n4 786 lineto\n1 786 lineto\n"
                  "closepath clip newpath\ngrestore\n");
}

TEST_CASE("operations without an open document write and keep nothing")
{
    pstest::Fixture fixture;
    std::string path = morvatest::ScratchDir("ps_closed") + "\\closed.eps";
    qzPostScriptDC dc(path.c_str(), FALSE);
    dc.SetPen(StockRedPen);
    dc.SetBrush(StockRedBrush);
    dc.SetFont(StockSwiss12Font);
    CHECK(dc.GetPen() == nullptr);
    CHECK(dc.GetBrush() == nullptr);
    CHECK(dc.GetFont() == nullptr);
    dc.DrawLine(0, 0, 10, 10);
    dc.DrawText("x", 0, 0);
    dc.SetClippingRegion(0, 0, 1, 1);
    CHECK_FALSE(dc.clipping);
    dc.StartPage();
    dc.EndPage();
    dc.EndDoc();
    // The starting extents, with the minimum above the maximum, are untouched: DrawLine noted no
    // point.
    CHECK(dc.GetMinX() == 1000);
    CHECK(dc.GetMaxX() == -1000);
    CHECK(GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES);
    qzColour c(1, 2, 3);
    CHECK_FALSE(dc.GetPixel(0, 0, &c));
    CHECK(c.Red() == 1);
    CHECK_FALSE(dc.Blit(0, 0, 1, 1, &dc, 0, 0));
    CHECK_FALSE(dc.CanDrawBitmap());
    CHECK_FALSE(dc.CanGetTextExtent());
    dc.SetMapMode(MM_TWIPS);
    dc.SetUserScale(2, 3);
    CHECK(dc.GetMapMode() == MM_TWIPS);
    // The map mode is kept, but neither it nor the user scale enters the conversion. The fraction
    // is cut towards zero, giving -2 and not -3.
    CHECK(dc.LogicalToDeviceX(-2.7f) == -2);
    CHECK(dc.DeviceToLogicalY(7) == 7.0f);
}

TEST_CASE("numbers are written with a dot whatever the locale")
{
    Doc doc("locale");
    const char* before = setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale may overwrite the text its earlier answer points to.
    std::string saved = before ? before : "C";
    const char* german = setlocale(LC_ALL, "German_Germany.1252");
    if (!german)
        german = setlocale(LC_ALL, "de-DE");
    char probe[16];
    snprintf(probe, sizeof probe, "%g", 0.5);
    doc.dc.SetPen(StockBlackPen);
    doc.dc.DrawLine(0.5f, 1.25f, 2.75f, 3);
    // Put back before Finish(), whose REQUIRE can leave the test early and would carry the German
    // locale into the tests after it.
    setlocale(LC_ALL, saved.c_str());
    std::string body = doc.Finish();
    INFO("locale: ", std::string(german ? german : "(none)"), ", printf gives ", std::string(probe));
    CHECK(body == "1 setlinewidth\n1 setlinewidth\nnewpath\n0.5 790.75 moveto\n2.75 789 lineto\nstroke\n");
}

// Files for the ghostscript check (ps_ghostscript_check.sh): every kind of output with the edges of
// the drawing made by arc bulges, a spline's last point, text descenders, thick lines and sharp
// joins, in portrait, in landscape and scaled.
namespace {
std::string GsDir()
{
    static std::string dir = pstest::GhostscriptDir("drawing");
    return dir;
}

void DrawEverything(qzPostScriptDC& dc)
{
    qzPen thick(qzColour(255, 0, 0), 6, qzDOT);
    qzPen thin("BLUE", 1, qzSOLID);
    qzBrush fill("CYAN", qzSOLID);
    qzFont font(14, qzROMAN, qzITALIC, qzBOLD);
    dc.StartPage();
    dc.SetPen(&thick);
    dc.SetBrush(&fill);
    dc.DrawRectangle(100, 100, 80, 40);
    dc.DrawRoundedRectangle(200, 100, 80, 40, 10);
    dc.DrawEllipse(300, 100, 60, 40);
    // The top of the drawing is this arc's bulge (y 10), not its ends (y 60).
    dc.SetPen(&thin);
    dc.DrawArc(350, 60, 250, 60, 300, 60);
    dc.DrawEllipticArc(400, 100, 80, 60, 30, 300);
    // A sharp join reaching left (the miter tip).
    qzPoint wedge[3] = {qzPoint(90, 300), qzPoint(30, 310), qzPoint(90, 320)};
    dc.SetPen(&thick);
    // At pen width 6 a mitered corner here reaches about 18 units left of x 30: half the width, 3,
    // over the sine of half the angle, 0.164.
    dc.DrawLines(3, wedge);
    qzPoint triangle[3] = {qzPoint(150, 300), qzPoint(250, 300), qzPoint(200, 380)};
    dc.DrawPolygon(3, triangle);
    dc.SetPen(&thin);
    dc.SetClippingRegion(300, 300, 50, 50);
    dc.DrawEllipse(280, 280, 100, 100);
    // Ended before the spline and the text, which would otherwise be cut to the 50 by 50 square.
    dc.DestroyClippingRegion();
    // The right and bottom edges are the spline's last point.
    qzPoint spline[4] = {qzPoint(100, 400), qzPoint(300, 520), qzPoint(450, 420), qzPoint(560, 700)};
    dc.DrawSpline(4, spline);
    dc.SetFont(&font);
    dc.SetTextForeground(StockRedColour);
    dc.DrawText("Morva gypsy (PostScript) \xe9t\xe9", 120, 600);
    dc.EndPage();
    dc.StartPage();
    dc.SetPen(&thick);
    dc.DrawLine(100, 100, 200, 150);
    dc.DrawSpline(150, 150, 250, 50, 300, 200);
    dc.EndPage();
}

void WriteEverything(const char* name, int orientation, float sx, float sy, float tx, float ty)
{
    // Resets the settings on each call, so one file's scaling does not carry over to the next. The
    // orientation, scaling and translation are then set before the context is made and the
    // document started.
    pstest::Fixture fixture;
    fixture.settings()->SetPrinterOrientation(orientation);
    fixture.settings()->SetPrinterScaling(sx, sy);
    fixture.settings()->SetPrinterTranslation(tx, ty);
    std::string path = GsDir() + "\\" + name;
    qzPostScriptDC dc(path.c_str(), FALSE);
    REQUIRE(dc.StartDoc(name));
    DrawEverything(dc);
    dc.EndDoc();
    CHECK(dc.LastDocumentOk());
    std::string ps = morvatest::ReadFile(path);
    CHECK(Comment(ps, "%%Pages: ") == "2");
    CHECK(Count(ps, "showpage\n") == 2);
}
}  // namespace

TEST_CASE("every kind of output for ghostscript: portrait, landscape, scaled")
{
    WriteEverything("everything_portrait.eps", 0, 1, 1, 0, 0);
    WriteEverything("everything_landscape.eps", 1, 1, 1, 0, 0);
    WriteEverything("everything_scaled.eps", 0, 0.75f, 0.5f, 20, 30);
    WriteEverything("everything_landscape_scaled.eps", 1, 0.5f, 0.8f, 10, -40);
}

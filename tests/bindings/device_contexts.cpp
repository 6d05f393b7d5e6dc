// Drawing from scripts on memory device contexts (read back pixel by pixel), a canvas's own device
// context, PostScript, printer and metafile device contexts (their files are read by ghostscript
// and libwmf in dc_output_check.sh), and what scripts may delete.
#include "binding_fixture.h"

#include "graphics/qzBitmap.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzCanvasDC.h"
#include "support/bitmap_dump.h"
#include "support/test_paths.h"

using namespace bindingtest;
using scripttest::scriptErrors;

namespace {

// Colours are written as 0xRRGGBB, the form in which the pixels read back are compared.
const unsigned kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlue = 0x0000FF;

// Starts each drawing test with the functions of drawing.clp, and adds a way to make a surface and
// to look at what was drawn on it.
struct DrawingRun : Running {
    DrawingRun() : Running("drawing.clp") {}
    // Returns the script id of a new memory device context with a bitmap selected, white until
    // something is drawn on it.
    long Paper(int width = 160, int height = 120)
    {
        return Integer("(paper " + std::to_string(width) + " " + std::to_string(height) + ")");
    }
    // What the paper shows: its bitmap is deselected and read.
    morvatest::Pixels Read(long dc)
    {
        // The lookup checks the class as well as the id, so the cast is made on an object known to
        // be a memory device context.
        qzMemoryDC* memory = (qzMemoryDC*)FindScriptObjectOfClass(dc, QZ_CLASSINFO(qzMemoryDC));
        REQUIRE(memory);
        REQUIRE(memory->selectedBitmap);
        // The handle is fetched before the bitmap is deselected, because the way to it leads
        // through the device context. GDI wants a bitmap out of any device context before its bits
        // are read. All drawing on a paper must therefore come before its Read, and a paper can be
        // read once.
        HBITMAP native = memory->selectedBitmap->GetHBITMAP();
        CHECK(Integer("(memory-dc-select-object " + Id(dc) + " 0)") == 1);
        return morvatest::ReadBitmap(native);
    }
};

// The clipboard's owner: the program's top window, which the plain test application lacks.
HWND clipboardOwner = nullptr;
// The library's hook is a plain function pointer and can carry no state, so the window is passed
// through the variable above.
HWND ClipboardOwner() { return clipboardOwner; }

}  // namespace

TEST_CASE("tools and modes: none, ids of the wrong kind, names outside the tables")
{
    DrawingRun run;
    long dc = run.Paper();
    std::string d = Id(dc);
    long brush = Integer("(brush-create \"RED\" \"qzSOLID\")");
    long pen = Integer("(pen-create \"RED\" 1 \"qzSOLID\")");
    // Each row gives an expression, its integer result and the exact script error text. Id 0
    // stands for no tool and is accepted, while an unknown id or one of another class is refused
    // with a message. A value of the wrong type, such as 3 for a mode name or 5 for a text, gives
    // 0 with no line in the script errors.
    CheckRows({
        {"(dc-set-pen " + d + " 0)", 1, ""},
        {"(dc-set-pen " + d + " " + Id(pen) + ")", 1, ""},
        {"(dc-set-pen " + d + " " + Id(brush) + ")", 0,
         "Type error: qzBrush found where qzPen expected.\nError in dc-set-pen: could not find pen " + Id(brush) + ".\n"},
        {"(dc-set-font " + d + " 99999)", 0, "Error in dc-set-font: could not find font 99999.\n"},
        {"(dc-set-colourmap " + d + " 0)", 1, ""},
        {"(dc-set-background-mode " + d + " \"qzSOLID\")", 1, ""},
        {"(dc-set-background-mode " + d + " \"solid\")", 0,
         "Error in dc-set-background-mode: argument should be qzSOLID or qzTRANSPARENT.\n"},
        {"(dc-set-background-mode " + d + " 3)", 0, ""},
        {"(dc-set-logical-function " + d + " \"qzCLEAR\")", 0,
         "Error in dc-set-logical-function: unrecognized function qzCLEAR\n"
         "Function must be one of qzCOPY, qzXOR, qzINVERT, qzOR_REVERSE, qzAND_REVERSE.\n"},
        {"(dc-set-logical-function " + d + " \"qzXOR\")", 1, ""},
        {"(dc-set-text-foreground " + d + " \"NO SUCH COLOUR\")", 0,
         "Error in dc-set-text-foreground: could not find colour NO SUCH COLOUR.\n"},
        {"(dc-set-text-background " + d + " \"BLUE\")", 1, ""},
        {"(dc-draw-line 99999 0 0 5 5)", 0, "Error in dc-draw-line: could not find dc 99999.\n"},
        {"(integer (dc-get-text-extent-width 99999 \"x\"))", 0, "Error in dc-get-text-extent: could not find dc 99999.\n"},
        {"(dc-draw-text " + d + " 5 0 0)", 0, ""},
        {"(dc-blit " + d + " 0 0 5 5 99999 0 0)", 0,
         "Error in dc-blit: could not find one or both device contexts, " + d + " or 99999.\n"},
        {"(dc-ok " + d + ")", 1, ""},
    });
    qzDC* native = (qzDC*)FindScriptObject(dc);
    // The refused rows must leave no trace: mode, logical function and pen are still those of the
    // last accepted call. The brush id, for example, was turned down after the pen had been set.
    CHECK(native->backgroundMode == 100);
    CHECK(native->GetLogicalFunction() == qzXOR);
    CHECK((qzObject*)native->GetPen() == FindScriptObject(pen));
    EvaluateScriptCommand(("(dc-set-font " + d + " (font-create 12 \"qzSWISS\" \"qzNORMAL\" \"qzNORMAL\" 0))").c_str());
    // Text width depends on the fonts installed, so only a lower bound is checked; the size below
    // is the paper's default, 160 by 120.
    CHECK(Integer("(integer (dc-get-text-extent-width " + d + " \"Morva\"))") > 10);
    CHECK(Integer("(integer (dc-get-width " + d + "))") == 160);
    CHECK(Integer("(integer (dc-get-height " + d + "))") == 120);
}

TEST_CASE("point lists: checked element by element, filled as polygons, open as lines, splines need two points")
{
    DrawingRun run;
    // doctest runs the whole test case again for each subcase, so each one starts with a new
    // engine and new papers.
    SUBCASE("a missing y or a word draws nothing")
    {
        long dc = run.Paper();
        std::string d = Id(dc);
        EvaluateScriptCommand(("(ink " + d + " \"RED\")").c_str());
        // Elements are counted from 1. Five numbers leave the third point without its y, so
        // element 6 is reported; in the second list the word x is element 3. A spline with one
        // point or none returns 0 without a message.
        CheckRows({
            {"(dc-draw-polygon " + d + " (create$ 0 0 100 0 50))", 0,
             "Error in dc-draw-polygon: multifield element 6 must be a number.\n"},
            {"(dc-draw-lines " + d + " (create$ 0 0 x 0 50 80))", 0,
             "Error in dc-draw-lines: multifield element 3 must be a number.\n"},
            {"(dc-draw-spline " + d + " abc)", 0,
             "Error in dc-draw-spline: 2nd argument must be a multifield of floating-point numbers.\n"},
            {"(dc-draw-spline " + d + " (create$ 50 50))", 0, ""},
            {"(dc-draw-spline " + d + " (create$))", 0, ""},
        });
        // A red pen was set, so a single red pixel would show that part of a list was drawn before
        // the bad element was found.
        CHECK(run.Read(dc).CountOf(kRed) == 0);
    }
    SUBCASE("the polygon is filled at its offsets; the lines leave the inside and the closing edge")
    {
        long polygon = run.Paper(), lines = run.Paper();
        // The fixture's function takes the name of the drawing function, so both papers get the
        // same points and offsets and differ only in how they are drawn.
        CHECK(Integer("(triangle " + Id(polygon) + " dc-draw-polygon)") == 1);
        CHECK(Integer("(triangle " + Id(lines) + " dc-draw-lines)") == 1);
        morvatest::Pixels filled = run.Read(polygon), open = run.Read(lines);
        // One position with the colour expected on each of the two papers. Where the colours
        // differ, the probe tells a filled, closed shape from an open line.
        struct Probe {
            int x, y;
            unsigned polygon, lines;
        } probes[] = {
            {60, 50, kRed, kWhite},    // inside
            {60, 20, kRed, kRed},      // the first edge, moved by the offsets
            {85, 60, kRed, kRed},      // the second edge
            {35, 60, kRed, kWhite},    // the closing edge
            {5, 5, kWhite, kWhite},    // outside, where the points would be without offsets
            {115, 50, kWhite, kWhite},
        };
        for (const Probe& p : probes) {
            CAPTURE(p.x);
            CAPTURE(p.y);
            CHECK(filled.At(p.x, p.y) == p.polygon);
            CHECK(open.At(p.x, p.y) == p.lines);
        }
    }
    SUBCASE("a spline of three points is drawn")
    {
        long dc = run.Paper();
        EvaluateScriptCommand(("(ink " + Id(dc) + " \"RED\")").c_str());
        // Whole numbers and fractions may be mixed in one list, as 80.5 is here.
        CHECK(Integer("(dc-draw-spline " + Id(dc) + " (create$ 10 100 80.5 10 150 100))") == 1);
        // The end points lie 140 pixels apart, so more than 50 red pixels means a line and not a
        // few dots, without fixing the exact curve.
        CHECK(run.Read(dc).CountOf(kRed) > 50);
    }
}

TEST_CASE("a rounded rectangle's radius defaults to 20")
{
    DrawingRun run;
    // Three papers with the same rectangle: no radius given, 20 given, and 2.0 given as a
    // contrast.
    long plain = run.Paper(), twenty = run.Paper(), two = run.Paper();
    for (long dc : {plain, twenty, two})
        EvaluateScriptCommand(("(ink " + Id(dc) + " \"RED\")").c_str());
    CHECK(Integer("(dc-draw-rounded-rectangle " + Id(plain) + " 10 10 120 90)") == 1);
    CHECK(Integer("(dc-draw-rounded-rectangle " + Id(twenty) + " 10 10 120 90 20)") == 1);
    CHECK(Integer("(dc-draw-rounded-rectangle " + Id(two) + " 10 10 120 90 2.0)") == 1);
    morvatest::Pixels a = run.Read(plain), b = run.Read(twenty), c = run.Read(two);
    // Every pixel is compared, so the default must match 20 exactly and not just look similar.
    CHECK(a.rgb == b.rgb);
    // With radius 20 the corner's curve has its centre at (30,30). The point (13,13) is about 24
    // away from it and so outside, which leaves it white. With radius 2 the curve ends at (12,12),
    // and the same point is filled.
    CHECK(a.At(13, 13) == kWhite);  // cut off by the corner's curve
    CHECK(c.At(13, 13) == kRed);
    CHECK(a.At(70, 50) == kRed);
}

TEST_CASE("dc-blit reads its function as style flags: COPY is unknown and clears the area")
{
    DrawingRun run;
    long target = run.Paper(40, 40), source = run.Paper(40, 40);
    EvaluateScriptCommand(("(ink " + Id(source) + " \"BLUE\")").c_str());
    EvaluateScriptCommand(("(dc-draw-rectangle " + Id(source) + " 0 0 40 40)").c_str());
    // The target is red all over and the source blue, so white can only come from clearing.
    EvaluateScriptCommand(("(ink " + Id(target) + " \"RED\")").c_str());
    EvaluateScriptCommand(("(dc-draw-rectangle " + Id(target) + " 0 0 40 40)").c_str());
    // The unknown flag is reported, yet the call still returns 1. The second blit names no
    // function and copies the source.
    CheckRows({
        {"(dc-blit " + Id(target) + " 0 0 20 40 " + Id(source) + " 0 0 COPY)", 1, "Unrecognised flag COPY\n"},
        {"(dc-blit " + Id(target) + " 20 0 10 40 " + Id(source) + " 0 0)", 1, ""},
    });
    morvatest::Pixels p = run.Read(target);
    // One probe for each strip: columns 0 to 19 were cleared, 20 to 29 were copied from the
    // source, and from 30 on neither blit reached the target.
    CHECK(p.At(10, 20) == kWhite);
    CHECK(p.At(25, 20) == kBlue);
    CHECK(p.At(35, 20) == kRed);
}

TEST_CASE("a canvas's device context draws but is not the script's to delete")
{
    // This test needs the functions of canvas.clp, so it uses Running directly and not DrawingRun.
    Running run("canvas.clp");
    long frame = Integer("(frame-create 0 \"Canvas\" 10 10 320 240)");
    long canvas = Integer("(canvas-create " + Id(frame) + " 0 0 200 150)");
    long dc = Integer("(canvas-get-dc " + Id(canvas) + ")");
    REQUIRE(dc != 0);
    // Both deleters refuse, each with its own wording. The drawing rows come afterwards to show
    // that the refused calls left the device context working.
    CheckRows({
        {"(dc-delete " + Id(dc) + ")", 0, "dc-delete: cannot delete a canvas device context.\n"},
        {"(object-delete " + Id(dc) + ")", 0, "Error in object-delete: cannot delete object " + Id(dc) + ".\n"},
        {"(dc-set-pen " + Id(dc) + " (pen-create \"RED\" 3 \"qzSOLID\"))", 1, ""},
        {"(dc-draw-line " + Id(dc) + " 0 40 200 40)", 1, ""},
        {"(dc-ok " + Id(dc) + ")", 1, ""},
    });
    // The id must still lead to the canvas's own object after both attempts to delete it.
    CHECK(FindScriptObjectOfClass(dc, QZ_CLASSINFO(qzCanvasDC)) != nullptr);
}

TEST_CASE("memory device contexts: deleted with their bitmap given back; a bitmap selected elsewhere is refused")
{
    DrawingRun run;
    long first = Integer("(memory-dc-create)"), second = Integer("(memory-dc-create)");
    long bitmap = Integer("(bitmap-create 20 20)");
    // The order of the rows matters. Selecting the bitmap again where it already is succeeds, but
    // the second device context is refused as long as the first holds it. Deleting the first
    // releases the bitmap without destroying it, so the same selection then succeeds. The bitmap
    // itself goes last, when no device context holds it any more.
    CheckRows({
        {"(memory-dc-select-object " + Id(first) + " " + Id(bitmap) + ")", 1, ""},
        {"(memory-dc-select-object " + Id(first) + " " + Id(bitmap) + ")", 1, ""},
        // The library would end the program here.
        {"(memory-dc-select-object " + Id(second) + " " + Id(bitmap) + ")", 0,
         "Error in memory-dc-select-object: cannot select bitmap " + Id(bitmap) + ".\n"},
        {"(memory-dc-select-object " + Id(second) + " 99999)", 0,
         "Error in memory-dc-select-object: could not find bitmap 99999.\n"},
        {"(memory-dc-select-object " + Id(bitmap) + " 0)", 0,
         "Type error: qzBitmap found where qzMemoryDC expected.\n"
         "Error in memory-dc-select-object: could not find memory device context " + Id(bitmap) + ".\n"},
        {"(dc-delete " + Id(first) + ")", 1, ""},
        {"(dc-clear " + Id(first) + ")", 0, "Error in dc-clear: could not find dc " + Id(first) + ".\n"},
        {"(dc-delete " + Id(first) + ")", 0, "Error in dc-delete: could not find device context " + Id(first) + ".\n"},
        {"(memory-dc-select-object " + Id(second) + " " + Id(bitmap) + ")", 1, ""},
        {"(object-delete " + Id(second) + ")", 1, ""},
        {"(bitmap-delete " + Id(bitmap) + ")", 1, ""},
    });
    run.app.DeletePendingObjects();
}

TEST_CASE("PostScript and printer documents from a script")
{
    DrawingRun run;
    std::string dir = morvatest::ScratchDir("bindings_dc_output");
    // A backslash is an escape character in a CLIPS string, so paths go through ScriptPath before
    // they are put into an expression. The C++ side reads the same file by its Windows path.
    long ps = Integer("(postscript-dc-create \"" + ScriptPath(dir) + "/page.ps\" 0)");
    REQUIRE(ps != 0);
    CHECK(Integer("(dc-ok " + Id(ps) + ")") == 1);
    CHECK(Integer("(one-page " + Id(ps) + " \"Morva PostScript words\")") == 1);
    // The device context is deleted before the file is read, so that the document is complete by
    // then.
    CHECK(Integer("(dc-delete " + Id(ps) + ")") == 1);
    // rfind with position 0 can match only at the start, so this asks whether the file begins with
    // the PostScript header.
    CHECK(morvatest::ReadFile(dir + "\\page.ps").rfind("%!PS-Adobe", 0) == 0);
    // The fourth argument is a parent window. An unknown one makes the call fail with 0, and no
    // device context is made.
    CheckRows({{"(postscript-dc-create \"x.ps\" 0 99999)", 0,
                "Error in postscript-dc-create: could not find parent window 99999.\n"}});

    std::string printed = dir + "\\printed.ps";
    long printer = Integer("(printer-dc-create \"wineps.drv\" \"Morva Test Printer\" \"" + ScriptPath(printed) + "\" 0)");
    REQUIRE(printer != 0);
    CHECK(Integer("(dc-ok " + Id(printer) + ")") == 1);
    long started = 0;
    // The spooler's port may still be busy with another job for a moment.
    for (int i = 0; i < 50 && !started; ++i) {
        started = Integer("(one-page " + Id(printer) + " \"Morva printed words\")");
        if (!started)
            Sleep(200);
    }
    CHECK(started == 1);
    CHECK(Integer("(dc-delete " + Id(printer) + ")") == 1);
    std::string out = morvatest::FinishedPrinterOutput(printed);
    // %%EOF is the closing comment of a PostScript document, so finding it shows that the end of
    // the job arrived and not only its beginning.
    CHECK(out.find("%%EOF") != std::string::npos);
}

TEST_CASE("metafiles: closed once, made placeable only with a scale, put on the clipboard")
{
    DrawingRun run;
    std::string dir = morvatest::ScratchDir("bindings_dc_metafile");
    std::string file = dir + "\\drawing.wmf", unscaled = dir + "\\unscaled.wmf";
    long recording = Integer("(record \"" + ScriptPath(file) + "\")");
    // Closing gives the metafile an id of its own. The recording device context remains a separate
    // object: a second close returns 0, and it still has to be deleted.
    long metafile = Integer("(metafile-dc-close " + Id(recording) + ")");
    CHECK(metafile != 0);
    CHECK(Integer("(metafile-dc-close " + Id(recording) + ")") == 0);
    CHECK(Integer("(dc-delete " + Id(recording) + ")") == 1);

    long second = Integer("(record \"" + ScriptPath(unscaled) + "\")");
    long other = Integer("(metafile-dc-close " + Id(second) + ")");
    // The content is kept so that it can be compared after the call without a scale, which must
    // not touch the file.
    std::string before = morvatest::ReadFile(unscaled);
    REQUIRE(!before.empty());
    // The first row leaves out the scale and the second gives it as the last argument. The third
    // passes a number where the file name belongs. Both bad calls return 0 without a message.
    CheckRows({
        {"(make-metafile-placeable \"" + ScriptPath(unscaled) + "\" 0 0 200 100)", 0, ""},
        {"(make-metafile-placeable \"" + ScriptPath(file) + "\" 0 0 200 100 1)", 1, ""},
        {"(make-metafile-placeable 5 0 0 200 100 1)", 0, ""},
        {"(metafile-set-clipboard 99999)", 0, "Error in metafile-set-clipboard: could not find metafile 99999.\n"},
    });
    CHECK(morvatest::ReadFile(unscaled) == before);
    std::string placed = morvatest::ReadFile(file);
    // The placeable header takes 22 bytes, so a larger file still has the metafile itself behind
    // it.
    REQUIRE(placed.size() > 22);
    // The key is stored with its low byte first. The cast is needed because a plain char may be
    // signed, and 0xD7 would then compare as a negative number.
    CHECK((unsigned char)placed[0] == 0xD7);  // the placeable key

    clipboardOwner = CreateWindowExA(0, "STATIC", "clipboard owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    // The hook is shared by the whole program, so the old one is kept and put back before the
    // window is destroyed. Otherwise later code would be handed a dead window.
    HWND (*appOwner)() = qzTopWindowHook;
    qzTopWindowHook = ClipboardOwner;
    CHECK(Integer("(metafile-set-clipboard " + Id(metafile) + " 200 100)") != 0);
    qzTopWindowHook = appOwner;
    DestroyWindow(clipboardOwner);
    // Opening fails while another window holds the clipboard open, so this also shows that the
    // script function closed it again.
    REQUIRE(OpenClipboard(nullptr));
    CHECK(IsClipboardFormatAvailable(CF_METAFILEPICT));
    CloseClipboard();
    CHECK(Integer("(metafile-delete " + Id(other) + ")") == 1);
    // The id is gone after the first deletion, so deleting it again fails as it does for an id
    // that never existed.
    CheckRows({{"(metafile-delete " + Id(other) + ")", 0, "Error in metafile-delete: could not find metafile " + Id(other) + ".\n"}});
    CHECK(Integer("(object-delete " + Id(second) + ")") == 1);
}

TEST_CASE("points, ellipses, the drawn extent, origins, scale and clipping, each also on a device context not there")
{
    DrawingRun run;
    long first = run.Paper();
    const std::string a = Id(first);
    EvaluateScriptCommand(("(ink " + a + " \"RED\")").c_str());
    // The ellipse starts at (20,20) and is 40 wide and 20 high, so the drawn extent ends at 20 +
    // 40 = 60 and 20 + 20 = 40. The queries return floats; integer makes them fit the rows.
    CheckRows({
        {"(dc-begin-drawing " + a + ")", 1, ""},
        {"(dc-draw-point " + a + " 5 8)", 1, ""},
        {"(dc-draw-ellipse " + a + " 20 20 40 20)", 1, ""},
        {"(dc-end-drawing " + a + ")", 1, ""},
        // A memory device context's box of what was drawn starts at the origin.
        {"(integer (dc-get-min-x " + a + "))", 0, ""},
        {"(integer (dc-get-min-y " + a + "))", 0, ""},
        {"(integer (dc-get-max-x " + a + "))", 60, ""},
        {"(integer (dc-get-max-y " + a + "))", 40, ""},
        {"(if (> (dc-get-text-extent-height " + a + " \"Ag\") 0) then 1 else 0)", 1, ""},
    });
    morvatest::Pixels drawn = run.Read(first);
    CHECK(drawn.At(5, 8) == kRed);
    // The ellipse's centre, which is filled; the next probe lies ten pixels to the right of its
    // edge at x = 60.
    CHECK(drawn.At(40, 30) == kRed);
    CHECK(drawn.At(70, 30) == kWhite);

    // Each origin and the scale move a point; each is put back before the next.
    long second = run.Paper();
    const std::string b = Id(second);
    EvaluateScriptCommand(("(ink " + b + " \"RED\")").c_str());
    CheckRows({
        {"(dc-set-device-origin " + b + " 100 50)", 1, ""},
        {"(dc-draw-point " + b + " 1 1)", 1, ""},
        {"(dc-set-device-origin " + b + " 0 0)", 1, ""},
        {"(dc-set-logical-origin " + b + " 10 10)", 1, ""},
        {"(dc-draw-point " + b + " 30 40)", 1, ""},
        {"(dc-set-logical-origin " + b + " 0 0)", 1, ""},
        {"(dc-set-user-scale " + b + " 2.0 2.0)", 1, ""},
        {"(dc-draw-point " + b + " 35 45)", 1, ""},
        {"(dc-set-user-scale " + b + " 1.0 1.0)", 1, ""},
    });
    morvatest::Pixels moved = run.Read(second);
    // The device origin is added: 1 + 100 and 1 + 50 give (101,51). The logical origin is
    // subtracted: 30 - 10 and 40 - 10 give (20,30). The scale multiplies: 35 and 45 doubled give
    // (70,90). The last probe shows that the first point was not drawn at its unmoved place.
    CHECK(moved.At(101, 51) == kRed);
    CHECK(moved.At(20, 30) == kRed);
    CHECK(moved.At(70, 90) == kRed);
    CHECK(moved.At(1, 1) == kWhite);

    // A clipping region keeps a large ellipse inside it; once destroyed, drawing reaches anywhere.
    long third = run.Paper();
    const std::string c = Id(third);
    EvaluateScriptCommand(("(ink " + c + " \"RED\")").c_str());
    CheckRows({
        {"(dc-set-clipping-region " + c + " 0 0 50 50)", 1, ""},
        {"(dc-draw-ellipse " + c + " 0 0 160 120)", 1, ""},
        {"(dc-destroy-clipping-region " + c + ")", 1, ""},
        {"(dc-draw-point " + c + " 150 110)", 1, ""},
    });
    morvatest::Pixels clipped = run.Read(third);
    // (40,40) lies in both the ellipse and the region. (80,60) is the centre of the ellipse but
    // outside the region, so it stays white. (150,110) is outside the ellipse, so its red can only
    // come from the point drawn after the region was destroyed.
    CHECK(clipped.At(40, 40) == kRed);
    CHECK(clipped.At(80, 60) == kWhite);
    CHECK(clipped.At(150, 110) == kRed);

    std::vector<Row> missing;
    // The function's name is cut from the call at the first space, so "dc-get-min-x 99999" expects
    // an error that begins "Error in dc-get-min-x".
    for (std::string call : {"dc-get-min-x 99999", "dc-get-min-y 99999", "dc-get-max-x 99999", "dc-get-max-y 99999"})
        missing.push_back({"(integer (" + call + "))", 0,
                           "Error in " + call.substr(0, call.find(' ')) + ": could not find dc 99999.\n"});
    // The height shares the width's line.
    missing.push_back({"(integer (dc-get-text-extent-height 99999 \"x\"))", 0,
                       "Error in dc-get-text-extent: could not find dc 99999.\n"});
    for (std::string call : {"dc-begin-drawing 99999", "dc-end-drawing 99999", "dc-set-user-scale 99999 1.0 1.0",
                             "dc-set-device-origin 99999 0 0", "dc-set-logical-origin 99999 0 0",
                             "dc-set-clipping-region 99999 0 0 1 1", "dc-destroy-clipping-region 99999",
                             "dc-draw-point 99999 1 1", "dc-draw-ellipse 99999 0 0 1 1"})
        missing.push_back({"(" + call + ")", 0, "Error in " + call.substr(0, call.find(' ')) + ": could not find dc 99999.\n"});
    CheckRows(missing);
}

TEST_CASE("every drawing function on a device context that is not there: its line and its failure value")
{
    DrawingRun run;
    // The text colours by name, on their main path.
    const std::string d = Id(run.Paper());
    // The first two rows show both colour setters accepting known names on an existing device
    // context, so the failures further down are due to the id alone.
    CheckRows({
        {"(dc-set-text-foreground " + d + " \"RED\")", 1, ""},
        {"(dc-set-text-background " + d + " \"WHITE\")", 1, ""},
        {"(dc-set-text-background " + d + " \"NO SUCH COLOUR\")", 0,
         "Error in dc-set-text-background: could not find colour NO SUCH COLOUR.\n"},
    });
    std::vector<Row> missing;
    // The float queries answer 0.0, read here as the integer 0.
    for (std::string query : {"dc-get-width", "dc-get-height", "dc-get-min-x", "dc-get-min-y", "dc-get-max-x",
                              "dc-get-max-y"})
        missing.push_back({"(integer (" + query + " 99999))", 0, "Error in " + query + ": could not find dc 99999.\n"});
    // Both queries report under the shared name dc-get-text-extent, so they cannot go through the
    // loop above, which builds the message from the function's own name.
    for (std::string query : {"dc-get-text-extent-width", "dc-get-text-extent-height"})
        missing.push_back({"(integer (" + query + " 99999 \"x\"))", 0,
                           "Error in dc-get-text-extent: could not find dc 99999.\n"});
    // Each entry is a call without its device context. The other arguments are well formed, so the
    // missing id is the only thing left to complain about.
    for (std::string rest :
         {"dc-ok", "dc-begin-drawing", "dc-end-drawing", "dc-set-pen 0", "dc-set-brush 0", "dc-set-background 0",
          "dc-set-font 0", "dc-set-colourmap 0", "dc-set-text-foreground \"RED\"", "dc-set-text-background \"RED\"",
          "dc-set-background-mode \"qzSOLID\"", "dc-set-logical-function \"qzXOR\"", "dc-set-user-scale 1.0 1.0",
          "dc-set-device-origin 0 0", "dc-set-logical-origin 0 0", "dc-set-clipping-region 0 0 1 1",
          "dc-destroy-clipping-region", "dc-clear", "dc-draw-line 0 0 1 1", "dc-draw-point 1 1",
          "dc-draw-rectangle 0 0 1 1", "dc-draw-rounded-rectangle 0 0 1 1", "dc-draw-ellipse 0 0 1 1",
          "dc-draw-text \"x\" 0 0", "dc-draw-spline (create$ 0 0 1 1)", "dc-draw-polygon (create$ 0 0 1 1 0 1)",
          "dc-draw-lines (create$ 0 0 1 1)", "dc-start-doc", "dc-end-doc", "dc-start-page", "dc-end-page"}) {
        std::string name = rest.substr(0, rest.find(' '));
        // The id goes between the name and the rest: "dc-set-pen 0" becomes "(dc-set-pen 99999
        // 0)". An entry without a space, such as "dc-ok", is all name and becomes "(dc-ok 99999)".
        // The tail keeps its leading space, so none is added.
        std::string call = "(" + name + " 99999" + (name == rest ? "" : rest.substr(name.size())) + ")";
        missing.push_back({call, 0, "Error in " + name + ": could not find dc 99999.\n"});
    }
    // A blit looks up two ids. Each is missing once while the other is the existing paper, and the
    // message names both in argument order.
    missing.push_back({"(dc-blit 99999 0 0 1 1 " + d + " 0 0)", 0,
                       "Error in dc-blit: could not find one or both device contexts, 99999 or " + d + ".\n"});
    missing.push_back({"(dc-blit " + d + " 0 0 1 1 99999 0 0)", 0,
                       "Error in dc-blit: could not find one or both device contexts, " + d + " or 99999.\n"});
    CheckRows(missing);
}

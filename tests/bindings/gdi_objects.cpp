// Script functions on pens, brushes, fonts, bitmaps, icons, cursors and colours, run as a user's
// script runs them.
#include "binding_fixture.h"

#include <string>

#include "bindings/GdiScriptFunctions.h"
#include "foundation/qzGlobals.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzColour.h"
#include "scripthost/GuiScriptFunctions.h"

using scripttest::Integer;
using scripttest::scriptErrors;

namespace {

// Joins string literals at compile time, so the argument must itself be a literal; names held in
// variables are appended to FIXTURE(""), which leaves the directory with its closing slash.
#define FIXTURE(name) MORVA_GRAPHICS_FIXTURES "/" name

struct Running : bindingtest::Running {
    Running() : bindingtest::Running("gdi.clp") {}
};

// Builds a call whose only argument is an id, so ("pen-delete", 7) gives "(pen-delete 7)". Callers
// take c_str() of the returned temporary, which lives until the end of the full expression and so
// through the evaluation.
std::string Call(const std::string& name, long id)
{
    return "(" + name + " " + std::to_string(id) + ")";
}

}  // namespace

TEST_CASE("colours pack into one integer and come apart again")
{
    Running run;
    // Red sits in the low byte and green in the next: 255 + 128 * 256 = 33023, with blue adding
    // nothing.
    CHECK(Integer("(colour-create 255 128 0)") == 33023);
    CHECK(Integer("(colour-red 33023)") == 255);
    CHECK(Integer("(colour-green 33023)") == 128);
    CHECK(Integer("(colour-blue 33023)") == 0);
    CHECK(Integer("(colour-create \"RED\")") == 255);
    // An unknown name gives 0 without an error line, the same value as black below, so the result
    // alone can't tell a script which it got.
    CHECK(Integer("(colour-create \"NO SUCH COLOUR\")") == 0);
    CHECK(Integer("(colour-create 0 0 0)") == 0);
    CHECK(Integer("(colour-create 1.5)") == 0);
    // Nothing is cleared in this case, so this covers all the calls above, the unknown name and
    // the lone float included.
    CHECK(scriptErrors == "");
}

TEST_CASE("pens, brushes and fonts: names checked in order, each failure with its lines and value")
{
    Running run;
    struct Row {
        const char* call;
        long result;
        const char* errors;
    };
    // Pens and brushes answer 0 for a bad name and fonts -1. A colour that is neither string nor
    // integer, as 2.5, gives -1 and no message. font-create takes family, style, then weight: the
    // first font row has a bad family and a bad weight, and only the family is reported.
    const Row rows[] = {
        {"(pen-create \"RED\" 2 \"qzSOLIDX\")", 0,
         "Error in pen-create: unrecognized style qzSOLIDX\nStyle must be one of qzSOLID, qzDOT, qzLONG_DASH, "
         "qzSHORT_DASH, qzDOT_DASH, qzTRANSPARENT.\n"},
        // The style is checked before the colour.
        {"(pen-create \"NOCOLOUR\" 2 \"qzsolid\")", 0,
         "Error in pen-create: unrecognized style qzsolid\nStyle must be one of qzSOLID, qzDOT, qzLONG_DASH, "
         "qzSHORT_DASH, qzDOT_DASH, qzTRANSPARENT.\n"},
        {"(pen-create 2.5 2 \"qzSOLID\")", -1, ""},
        {"(pen-create \"NOCOLOUR\" 2 \"qzSOLID\")", 0, "Error in pen-create: could not find colour NOCOLOUR.\n"},
        {"(brush-create \"RED\" \"qzDOT\")", 0,
         "Error in brush-create: unrecognized style qzDOT\nStyle must be one of qzSOLID, qzTRANSPARENT.\n"},
        {"(brush-create \"NOCOLOUR\" \"qzSOLID\")", 0, "Error in brush-create: could not find colour NOCOLOUR.\n"},
        {"(font-create 10 \"qzBOLD\" \"qzITALIC\" \"qzITALIC\" 0)", -1,
         "Error in font-create: unrecognized family qzBOLD.\nFamily must be one of qzDECORATIVE, qzDEFAULT, qzMODERN, "
         "qzROMAN, qzSCRIPT, qzSWISS.\n"},
        {"(font-create 10 \"qzSWISS\" \"qzITALIC\" \"qzITALIC\" 0)", -1,
         "Error in font-create: unrecognized weight qzITALIC.\nWeight must be one of qzNORMAL, qzBOLD, qzLIGHT.\n"},
        {"(font-create 10 \"qzSWISS\" \"qzBOLD\" \"qzBOLD\" 0)", -1,
         "Error in font-create: unrecognized style qzBOLD.\nStyle must be one of qzNORMAL, qzITALIC.\n"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.call);
        // Errors pile up across calls, and the comparison below is exact, so each row has to start
        // from an empty text.
        scriptErrors.clear();
        CHECK(Integer(row.call) == row.result);
        CHECK(scriptErrors == row.errors);
    }

    // The colour may be given packed instead of by name; 33023 has to come apart as red 255 and
    // green 128 in the pen itself.
    long pen = Integer("(pen-create 33023 3 \"qzDOT\")");
    qzPen* made = (qzPen*)FindScriptObjectOfClass(pen, QZ_CLASSINFO(qzPen));
    REQUIRE(made);
    CHECK(made->GetWidth() == 3);
    CHECK(made->GetStyle() == qzDOT);
    CHECK(made->GetColour().Red() == 255);
    CHECK(made->GetColour().Green() == 128);
    long font = Integer("(font-create 12 \"qzDEFAULT\" \"qzITALIC\" \"qzBOLD\" 1)");
    qzFont* f = (qzFont*)FindScriptObjectOfClass(font, QZ_CLASSINFO(qzFont));
    REQUIRE(f);
    // qzDEFAULT is accepted as a family name, but the font made from it reports qzMODERN.
    CHECK(f->GetFamily() == qzMODERN);
    CHECK(Integer(Call("pen-delete", pen).c_str()) == 1);
    CHECK(Integer(Call("font-delete", font).c_str()) == 1);
    CHECK(Integer("(brush-delete 99999)") == 0);
    // Searched for rather than compared whole, since the text was last cleared before the final
    // table row and that row's error is still in it.
    CHECK(scriptErrors.find("Error in brush-delete: could not find brush 99999.\n") != std::string::npos);
}

TEST_CASE("a wrong kind of id gives the type error, then the function's line")
{
    Running run;
    long pen = Integer("(pen-create \"RED\" 1 \"qzSOLID\")");
    scriptErrors.clear();
    // The refused call must leave the pen alone; the pen-delete that ends this case still finds it
    // and returns 1.
    CHECK(Integer(Call("font-delete", pen).c_str()) == 0);
    CHECK(scriptErrors == "Type error: qzPen found where qzFont expected.\nError in font-delete: could not find font " +
                              std::to_string(pen) + ".\n");
    // A symbol where the id belongs reads as 1, which names nothing.
    scriptErrors.clear();
    EvaluateScriptCommand("(pen-delete abc)");
    CHECK(scriptErrors == "Error in pen-delete: could not find pen 1.\n");
    CHECK(Integer(Call("pen-delete", pen).c_str()) == 1);
}

TEST_CASE("an icon raises OnDelete once, whichever function deletes it")
{
    Running run;
    // Each round loads a fresh icon, because the deletion under test uses up the id.
    for (const char* deleter : {"icon-delete", "bitmap-delete", "object-delete"}) {
        CAPTURE(deleter);
        long icon = Integer("(icon-load-from-file \"" FIXTURE("icon_16.ico") "\")");
        REQUIRE(icon > 1);
        CHECK(Integer(Call("icon-get-width", icon).c_str()) == 16);
        // An icon's id is accepted by the bitmap functions too, which is why bitmap-delete is
        // among the deleters.
        CHECK(Integer(Call("bitmap-get-height", icon).c_str()) == 16);
        CHECK(Integer(("(object-add-callback " + std::to_string(icon) + " OnDelete icon-gone)").c_str()) == 1);
        // Adding a second callback for the same event succeeds but doesn't replace the first; the
        // log below shows that only the first one runs.
        CHECK(Integer(("(object-add-callback " + std::to_string(icon) + " OnDelete icon-gone-second)").c_str()) == 1);
        scriptErrors.clear();
        CHECK(Integer(("(" + std::string(deleter) + " " + std::to_string(icon) + ")").c_str()) == 1);
        // The first callback ran, once, and could still ask the icon.
        CHECK(run.Log() == "gone 16;");
        // The id is dead after the deletion: the getter answers 0 and adds its own error line
        // instead of reaching a freed icon.
        CHECK(Integer(Call("icon-get-width", icon).c_str()) == 0);
        CHECK(scriptErrors == "Error in icon-get-width: could not find icon " + std::to_string(icon) + ".\n");
    }
    // After one removal the second callback is the one called.
    long icon = Integer("(icon-create \"" FIXTURE("icon_16.ico") "\")");
    EvaluateScriptCommand(("(object-add-callback " + std::to_string(icon) + " OnDelete icon-gone)").c_str());
    EvaluateScriptCommand(("(object-add-callback " + std::to_string(icon) + " OnDelete icon-gone-second)").c_str());
    // Removal takes off the callback added first, so the one behind it moves up and logs
    // "second;".
    CHECK(Integer(("(object-remove-callback " + std::to_string(icon) + " OnDelete)").c_str()) == 1);
    CHECK(Integer(Call("icon-delete", icon).c_str()) == 1);
    CHECK(run.Log() == "second;");
}

TEST_CASE("bitmaps, icons and cursors from files: sizes as ImageMagick reads them, and the failures")
{
    Running run;
    struct Row {
        const char* file;
        int width, height;
    };
    // Widths and heights as ImageMagick's identify gives them. The library keeps a loaded
    // picture in the display's format, so its depth is the display's.
    const Row rows[] = {{"bmp_8bit.bmp", 21, 7}, {"bmp_24bit.bmp", 13, 9}};
    for (const Row& row : rows) {
        CAPTURE(row.file);
        long bitmap = Integer(("(bitmap-load-from-file \"" + std::string(FIXTURE("")) + row.file + "\")").c_str());
        REQUIRE(bitmap > 1);
        CHECK(Integer(Call("bitmap-get-width", bitmap).c_str()) == row.width);
        CHECK(Integer(Call("bitmap-get-height", bitmap).c_str()) == row.height);
        CHECK(Integer(Call("bitmap-get-depth", bitmap).c_str()) == GetDeviceCaps(GetDC(nullptr), BITSPIXEL));
        CHECK(Integer(Call("bitmap-delete", bitmap).c_str()) == 1);
    }
    long icon = Integer("(icon-load-from-file \"" FIXTURE("icon_32_pal.ico") "\")");
    CHECK(Integer(Call("icon-get-width", icon).c_str()) == 32);
    CHECK(Integer(Call("icon-get-height", icon).c_str()) == 32);
    CHECK(Integer(Call("icon-delete", icon).c_str()) == 1);

    scriptErrors.clear();
    // A type name that isn't recognised gives 0, whereas a file that can't be read, as in the loop
    // below, gives -1.
    CHECK(Integer("(bitmap-load-from-file \"" FIXTURE("bmp_8bit.bmp") "\" \"qzBITMAP_TYPE_NONE\")") == 0);
    CHECK(scriptErrors == "Unrecognised flag qzBITMAP_TYPE_NONE\nError in bitmap-load-from-file: unrecognized bitmap "
                          "type qzBITMAP_TYPE_NONE.\n");
    // A bitmap that cannot be read gives its line and -1 at once, with no box to wait on.
    const char* unreadable[] = {FIXTURE("no_such.bmp"), FIXTURE(""), FIXTURE("icon_16.ico")};
    for (const char* file : unreadable) {
        CAPTURE(file);
        scriptErrors.clear();
        CHECK(Integer(("(bitmap-load-from-file \"" + std::string(file) + "\")").c_str()) == -1);
        CHECK(scriptErrors == "Error in bitmap-load-from-file: error while loading bitmap " + std::string(file) + ".\n");
    }

    long cursor = Integer("(cursor-load-from-file \"" FIXTURE("cursor_32.cur") "\" \"qzBITMAP_TYPE_CUR\" 3 4)");
    CHECK(cursor > 1);
    CHECK(Integer(Call("bitmap-get-width", cursor).c_str()) == 32);
    CHECK(Integer(Call("cursor-delete", cursor).c_str()) == 1);
    scriptErrors.clear();
    // A cursor file that can't be found gives 0, not the -1 that bitmap-load-from-file returns.
    CHECK(Integer("(cursor-load-from-file \"" FIXTURE("no_such.cur") "\")") == 0);
    CHECK(scriptErrors == "Error in cursor-load-from-file: could not find cursor file " FIXTURE("no_such.cur") ".\n");

    scriptErrors.clear();
    // Stock names are matched with their case, so the lower-case spelling is refused.
    CHECK(Integer("(cursor-create \"qzcursor_arrow\")") == 0);
    CHECK(scriptErrors == "Error in cursor-create: qzcursor_arrow is not a know stock cursor name.\n");
    long stock = Integer("(cursor-create \"qzCURSOR_WAIT\")");
    CHECK(stock > 1);
    CHECK(Integer(Call("cursor-delete", stock).c_str()) == 1);
}

TEST_CASE("a bitmap's colour map: one id, refused to object-delete, gone with its bitmap")
{
    Running run;
    long bitmap = Integer("(bitmap-load-from-file \"" FIXTURE("bmp_8bit.bmp") "\")");
    qzBitmap* b = (qzBitmap*)FindScriptObject(bitmap);
    REQUIRE(b);
    // The loaded bitmap may have no colour map, so one is supplied to make sure there is something
    // to ask for.
    if (!b->GetColourMap())
        b->SetColourMap(new qzColourMap);
    long map = Integer(Call("bitmap-get-colourmap", bitmap).c_str());
    CHECK(map > 1);
    // Asking again must return the id already given, not register the same map a second time.
    CHECK(Integer(Call("bitmap-get-colourmap", bitmap).c_str()) == map);
    scriptErrors.clear();
    // The map belongs to its bitmap. Were a script able to delete it alone, the bitmap would be
    // left pointing at freed memory.
    CHECK(Integer(Call("object-delete", map).c_str()) == 0);
    CHECK(scriptErrors != "");
    CHECK(Integer(Call("bitmap-delete", bitmap).c_str()) == 1);
    // Deleting the bitmap has to take the map's id out of the table as well, or a script could
    // still reach the map through it.
    CHECK(FindScriptObject(map) == nullptr);
}

TEST_CASE("a pen deleted while a device context holds it goes when the context lets go")
{
    Running run;
    qzBitmap target(8, 8, -1);
    // Made on the heap so that the case can choose when the context goes, while the bitmap it
    // draws into outlives it.
    qzMemoryDC* dc = new qzMemoryDC;
    dc->SelectObject(&target);
    dc->Clear();
    long pen = Integer("(pen-create \"RED\" 1 \"qzSOLID\")");
    EvaluateScriptCommand(("(object-add-callback " + std::to_string(pen) + " OnDelete tool-gone)").c_str());
    // The pointer is fetched now because the id stops resolving once pen-delete has run, though
    // the pen itself lives on.
    qzPen* p = (qzPen*)FindScriptObject(pen);
    dc->SetPen(p);
    CHECK(p->GetUsageCount() > 0);
    // For the script the deletion is complete at once: it returns 1, OnDelete runs and the id is
    // gone. Only the freeing waits, as the usage count is still above zero.
    CHECK(Integer(Call("pen-delete", pen).c_str()) == 1);
    CHECK(run.Log() == "tool;");
    CHECK(FindScriptObject(pen) == nullptr);
    // Drawing goes on with the pen.
    dc->DrawLine(0, 2, 7, 2);
    qzColour pixel;
    // The line runs along y = 2 from x = 0 to 7, so x = 3 lies well inside it, clear of the end
    // points.
    CHECK(dc->GetPixel(3, 2, &pixel));
    CHECK(pixel.Red() == 255);
    CHECK(pixel.Green() == 0);
    // Freed once the context lets go, without a second "OnDelete".
    dc->SetPen(nullptr);
    dc->SelectObject(nullptr);
    delete dc;
    // The pen is now queued but not yet freed. After DeletePendingObjects the pointer dangles and
    // must not be used again.
    CHECK(qzPendingDelete.Member(p) != nullptr);
    run.app.DeletePendingObjects();
    CHECK(run.Log() == "");
    // An id once given is never given again.
    long next = Integer("(pen-create \"RED\" 1 \"qzSOLID\")");
    // Ids keep growing even after a deletion, so an old id left in a script can't come to name a
    // newer object.
    CHECK(next > pen);
    CHECK(Integer(Call("pen-delete", next).c_str()) == 1);
}

// Colours, fonts, pens and brushes: the colour database, find-or-create sharing, usage counts and
// the idle clean-up, the native objects made for each attribute, and the stock objects' life.
#include <doctest/doctest.h>

#include "foundation/qzSysUtils.h"
#include "graphics/qzPoint.h"
#include "gfx_fixtures.h"
#include "graphics/qzColour.h"
#include "graphics/qzStockObjects.h"

#include <cstring>
#include <string>

using gfxtest::GraphicsUp;

namespace {

int cleanupRequests = 0;
// Hung into qzGDICleanupPendingHook to count how often the library asks for an idle clean-up. The
// argument is not looked at.
void countCleanupRequest(Bool) { ++cleanupRequests; }

std::string debugText;
BOOL debugOn() { return TRUE; }
// Appends instead of assigning, so a message that arrives in several pieces is still kept whole.
void keepDebug(const char* text) { debugText += text; }

int deletedFonts = 0;
// Counts its own destruction. The list at exit deletes it as one of its fonts, so the count also
// shows that the derived destructor is reached.
struct CountedFont : qzFont {
    CountedFont() : qzFont(9, qzSWISS, qzNORMAL, qzNORMAL, FALSE, "Counted") {}
    ~CountedFont() override { ++deletedFonts; }
};

// Reads back what the platform stored for the pen, not what the library believes. The structure is
// cleared first so that no field is left undefined. It suits plain pens; the geometric pens below
// are read as EXTLOGPEN.
LOGPEN logPen(qzPen* pen)
{
    LOGPEN lp;
    std::memset(&lp, 0, sizeof lp);
    GetObjectA(pen->GetHPEN(), sizeof lp, &lp);
    return lp;
}

}  // namespace

TEST_CASE("the colour database holds the 70 named colours in their order")
{
    GraphicsUp up;
    REQUIRE(GlobalColourDatabase->Number() == 70);
    struct Row {
        int index;
        const char* name;
        int r, g, b;
    };
    // Samples from the start, middle and end of the list. The index matters as well as the values,
    // because a search by value answers with the first entry that fits.
    const Row rows[] = {{0, "AQUAMARINE", 112, 219, 147}, {9, "DARK GREY", 47, 47, 47},   {10, "DARK GREEN", 47, 79, 47},
                        {29, "LIME GREEN", 50, 204, 50},  {30, "LIGHT MAGENTA", 255, 0, 255}, {34, "MEDIUM GREY", 100, 100, 100},
                        {35, "MEDIUM BLUE", 50, 50, 204}, {46, "ORANGE", 204, 50, 50},    {69, "YELLOW GREEN", 153, 204, 50}};
    for (const Row& row : rows) {
        const std::string shown = row.name;
        CAPTURE(shown);
        qzNode* node = GlobalColourDatabase->Nth(row.index);
        REQUIRE(node);
        CHECK(std::string(node->key.string) == row.name);
        qzColour* c = GlobalColourDatabase->FindColour(row.name);
        REQUIRE(c);
        // Looking up by name and by position must give the very same object, not an equal one.
        CHECK(c == node->Data());
        CHECK(c->Ok());
        CHECK(int(c->Red()) == row.r);
        CHECK(int(c->Green()) == row.g);
        CHECK(int(c->Blue()) == row.b);
    }
    CHECK(GlobalColourDatabase->FindColour("red") == nullptr);  // names match exactly
    CHECK(GlobalColourDatabase->FindColour("NOT A COLOUR") == nullptr);
    // MAGENTA has this value too, but LIGHT MAGENTA stands earlier in the list and so gives the
    // name.
    CHECK(std::string(GlobalColourDatabase->FindName(qzColour(255, 0, 255))) == "LIGHT MAGENTA");
    CHECK(std::string(GlobalColourDatabase->FindName(qzColour(192, 192, 192))) == "LIGHT GREY");
    CHECK(GlobalColourDatabase->FindName(qzColour(1, 2, 3)) == nullptr);
}

TEST_CASE("colour names kept in a table answer as the walk of the database does")
{
    GraphicsUp up;
    // Added before the names are kept: a second name for RED's value (the first name wins) and a
    // value of its own.
    qzColour* again = new qzColour(255, 0, 0);
    qzColour* own = new qzColour(1, 2, 4);
    // Appended entries go to the end, behind RED, so RED stays the first name for 255, 0, 0. The
    // nodes are kept so that both entries can be taken out again at the end of the test.
    qzNode* againNode = GlobalColourDatabase->Append("SCARLET", again);
    qzNode* ownNode = GlobalColourDatabase->Append("ALMOST BLACK", own);
    struct Row {
        int r, g, b;
        const char* name;  // null: no name
    };
    const Row rows[] = {{255, 0, 255, "LIGHT MAGENTA"},   // shared with MAGENTA, earlier in the list
                        {255, 0, 0, "RED"},               // shared with the added SCARLET
                        {0, 0, 0, "BLACK"},               {255, 255, 255, "WHITE"},
                        {112, 219, 147, "AQUAMARINE"},    {153, 204, 50, "YELLOW GREEN"},
                        {1, 2, 4, "ALMOST BLACK"},        {1, 2, 3, nullptr},
                        {0, 0, 1, nullptr},               {254, 255, 255, nullptr},
                        {0, 255, 254, nullptr}};
    // FindName may return null, which strcmp must not be given. Two names are compared as text; if
    // either is null, the result is true only when both are.
    auto same = [](const char* found, const char* expected) {
        return found && expected ? std::strcmp(found, expected) == 0 : found == expected;
    };
    {
        qzColourNamesKept kept;
        // A second keeper inside the first shows that keeping may be nested. Lookups run while
        // both are alive, and the change to the list comes after both have gone.
        qzColourNamesKept nested;
        // Rows such as 254, 255, 255 miss a named value by one step in one part, so a lookup has
        // to match all three parts exactly.
        for (const Row& row : rows) {
            CAPTURE(row.r);
            CAPTURE(row.g);
            CAPTURE(row.b);
            CHECK(same(GlobalColourDatabase->FindName(qzColour(row.r, row.g, row.b)), row.name));
        }
        // Every colour of the list gets the name of the first entry with its value.
        for (qzNode* node = GlobalColourDatabase->First(); node; node = node->Next()) {
            const qzColour* c = (const qzColour*)node->Data();
            const char* first = nullptr;
            // The inner walk needs no check for the end of the list: at the latest it reaches the
            // outer node itself, which has its own value, and stops there.
            for (qzNode* earlier = GlobalColourDatabase->First(); !first; earlier = earlier->Next()) {
                const qzColour* e = (const qzColour*)earlier->Data();
                if (e->Red() == c->Red() && e->Green() == c->Green() && e->Blue() == c->Blue())
                    first = earlier->key.string;
            }
            CAPTURE(std::string(node->key.string));
            CHECK(same(GlobalColourDatabase->FindName(*c), first));
        }
    }
    // Once no one keeps them, a change to the list is seen.
    own->Set(1, 2, 5);
    // The entry was changed in place from 1, 2, 4 to 1, 2, 5. The new value must be found and the
    // old one must not, so no kept table may answer any more.
    CHECK(same(GlobalColourDatabase->FindName(qzColour(1, 2, 5)), "ALMOST BLACK"));
    CHECK(GlobalColourDatabase->FindName(qzColour(1, 2, 4)) == nullptr);
    // The nodes go first, so the database never holds a pointer to a deleted colour.
    GlobalColourDatabase->DeleteNode(againNode);
    GlobalColourDatabase->DeleteNode(ownNode);
    delete again;
    delete own;
}

TEST_CASE("colours: names, the set flag and the native value")
{
    GraphicsUp up;
    qzColour named("SKY BLUE");
    CHECK(named.Ok());
    // Red is the lowest byte, then green, then blue: 50 + 153 * 256 + 204 * 65536 = 13408562.
    CHECK(named.GetPixel() == 50UL + 153UL * 256 + 204UL * 65536);
    qzColour unknown("NO SUCH COLOUR");
    CHECK_FALSE(unknown.Ok());
    // Black has the pixel value 0 as well, so only Ok tells an unset colour from black.
    CHECK(unknown.GetPixel() == 0);
    CHECK_FALSE(qzColour().Ok());
    qzColour copy(named);
    CHECK(copy.Ok());
    CHECK(copy.GetPixel() == named.GetPixel());
    // Assignment copies the set flag along with the parts, so the unset colour becomes a valid
    // one.
    unknown = named;
    CHECK(unknown.Ok());
    // A name that is not found clears the object instead of keeping the former colour: red falls
    // from 50 to 0 and the flag is off.
    unknown.SetByName("nothing");
    CHECK_FALSE(unknown.Ok());
    CHECK(unknown.Red() == 0);
    unsigned char r, g, b;
    named.Get(&r, &g, &b);
    CHECK(int(r) == 50);
    CHECK(int(g) == 153);
    CHECK(int(b) == 204);
    qzColour sys = qzGetSysColour(COLOR_WINDOW);
    CHECK(sys.Ok());
    CHECK(sys.GetPixel() == GetSysColor(COLOR_WINDOW));
}

TEST_CASE("stock objects exist in order after start-up and are shared by find-or-create")
{
    GraphicsUp up;
    CHECK(GlobalFontList->First()->Data() == StockModern12Font);
    // Nth counts from 0, so this is the fourth font. The test pins the order in which start-up
    // makes the stock objects; moving or inserting one breaks these checks.
    CHECK(GlobalFontList->Nth(3)->Data() == StockSwiss12Font);
    CHECK(GlobalPenList->First()->Data() == StockRedPen);
    CHECK(GlobalPenList->Nth(9)->Data() == StockLightGreyPen);
    CHECK(GlobalBrushList->First()->Data() == StockBlueBrush);
    CHECK(GlobalBrushList->Nth(9)->Data() == StockLightGreyBrush);
    REQUIRE(GlobalBitmapList->Number() == 3);
    CHECK(GlobalBitmapList->Nth(0)->Data() == StockArrowCursor);
    CHECK(GlobalBitmapList->Nth(1)->Data() == StockWaitCursor);
    CHECK(GlobalBitmapList->Nth(2)->Data() == StockCrossCursor);
    CHECK(StockWaitCursor->GetHCURSOR() == LoadCursorA(nullptr, IDC_WAIT));

    // Stock colours are objects of their own, not the database's.
    CHECK(StockRedColour != GlobalColourDatabase->FindColour("RED"));
    CHECK(StockLightGreyColour->GetPixel() == RGB(192, 192, 192));

    // Find-or-create compares attributes, so a request that fits a stock pen returns that pen and
    // makes nothing new.
    CHECK(GlobalPenList->FindOrCreatePen("BLACK", 1, qzSOLID) == StockBlackPen);
    CHECK(GlobalBrushList->FindOrCreateBrush("WHITE", qzSOLID) == StockWhiteBrush);
    CHECK(StockBlackDashedPen->GetWidth() == 1);

    // The stock red pen does not have width 2, so a new pen is made. Every later request with the
    // same attributes, by name or by an equal colour value, must return this one.
    qzPen* red2 = GlobalPenList->FindOrCreatePen("RED", 2, qzSOLID);
    REQUIRE(red2);
    CHECK(red2 != StockRedPen);
    CHECK(GlobalPenList->FindOrCreatePen("RED", 2, qzSOLID) == red2);
    qzColour red(255, 0, 0);
    CHECK(GlobalPenList->FindOrCreatePen(&red, 2, qzSOLID) == red2);
    // Colour names match exactly and "red" is not in the database, so no pen is made and null
    // comes back.
    CHECK(GlobalPenList->FindOrCreatePen("red", 1, qzSOLID) == nullptr);
    // The cast picks the overload, since a bare nullptr would fit both the name and the colour.
    CHECK(GlobalPenList->FindOrCreatePen(static_cast<const qzColour*>(nullptr), 1, qzSOLID) == nullptr);
    CHECK(GlobalBrushList->FindOrCreateBrush("red", qzSOLID) == nullptr);
    qzBrush* hatched = GlobalBrushList->FindOrCreateBrush("RED", qzCROSS_HATCH);
    CHECK(hatched != StockRedBrush);
    CHECK(GlobalBrushList->FindOrCreateBrush(&red, qzCROSS_HATCH) == hatched);

    // A font asked for without a face matches whatever face it has, and the other way round.
    qzFont* courier = GlobalFontList->FindOrCreateFont(11, qzMODERN, qzNORMAL, qzBOLD, FALSE, "Courier New");
    CHECK(GlobalFontList->FindOrCreateFont(11, qzMODERN, qzNORMAL, qzBOLD, FALSE, nullptr) == courier);
    CHECK(GlobalFontList->FindOrCreateFont(11, qzMODERN, qzNORMAL, qzBOLD, FALSE, "Courier New") == courier);
    // Faces are compared with regard to case, so this spelling gets a font of its own.
    CHECK(GlobalFontList->FindOrCreateFont(11, qzMODERN, qzNORMAL, qzBOLD, FALSE, "courier new") != courier);
    CHECK(GlobalFontList->FindOrCreateFont(12, qzMODERN, qzNORMAL, qzNORMAL, FALSE, "Anything") == StockModern12Font);
    // Only the underline flag differs from the request that found the Courier font, and that is
    // enough to rule it out.
    CHECK(GlobalFontList->FindOrCreateFont(11, qzMODERN, qzNORMAL, qzBOLD, TRUE, nullptr) != courier);
}

TEST_CASE("a pen or brush asked for by name again is the one the list would find")
{
    GraphicsUp up;
    // Asked twice in a row (the second is answered from the list's note of the first), then
    // after each change that must not let the note answer.
    qzPen* blue = GlobalPenList->FindOrCreatePen("BLUE", 3, qzDOT);
    REQUIRE(blue);
    CHECK(GlobalPenList->FindOrCreatePen("BLUE", 3, qzDOT) == blue);
    // Measured against the blue pen, these requests change the style, then width and style, then
    // the name. An answer that compared only some of the attributes would wrongly return blue. The
    // request in between checks that the blue pen is still found after another one was asked for.
    CHECK(GlobalPenList->FindOrCreatePen("BLUE", 3, qzSOLID) != blue);
    CHECK(GlobalPenList->FindOrCreatePen("BLUE", 3, qzDOT) == blue);
    CHECK(GlobalPenList->FindOrCreatePen("BLUE", 4, qzSOLID) != blue);
    CHECK(GlobalPenList->FindOrCreatePen("RED", 3, qzDOT) != blue);

    SUBCASE("a pen given another colour is not the one asked for by its old name")
    {
        qzPen* green = GlobalPenList->FindOrCreatePen("GREEN", 2, qzSOLID);
        REQUIRE(green);
        REQUIRE(GlobalPenList->FindOrCreatePen("GREEN", 2, qzSOLID) == green);
        // The pen stays in the list but is now red. A note that remembered only the name GREEN
        // would still hand it out, so the present colour has to count.
        green->SetColour("RED");
        qzPen* again = GlobalPenList->FindOrCreatePen("GREEN", 2, qzSOLID);
        REQUIRE(again);
        CHECK(again != green);
        CHECK(again->GetColour().Green() == GlobalColourDatabase->FindColour("GREEN")->Green());
        CHECK(again->GetColour().Red() == 0);
        // A width changed the same way.
        again->SetWidth(7);
        // Neither earlier pen fits any more: green has turned red and again has width 7. The
        // request for width 2 therefore has to give a third pen.
        qzPen* third = GlobalPenList->FindOrCreatePen("GREEN", 2, qzSOLID);
        CHECK(third != again);
        CHECK(third->GetWidth() == 2);
    }
    SUBCASE("a deleted pen or brush is not given out again")
    {
        qzPen* cyan = GlobalPenList->FindOrCreatePen("CYAN", 5, qzSOLID);
        REQUIRE(GlobalPenList->FindOrCreatePen("CYAN", 5, qzSOLID) == cyan);
        // Deleting a pen must also end any note of it, or the next request would return a dangling
        // pointer.
        delete cyan;
        qzPen* newCyan = GlobalPenList->FindOrCreatePen("CYAN", 5, qzSOLID);
        REQUIRE(newCyan);
        // The new pen may be given the address of the deleted one, so comparing the two pointers
        // would prove nothing. Being a member of the list and having the right width is what
        // counts.
        CHECK(GlobalPenList->Member(newCyan));
        CHECK(newCyan->GetWidth() == 5);

        qzBrush* hatched = GlobalBrushList->FindOrCreateBrush("CYAN", qzCROSS_HATCH);
        REQUIRE(GlobalBrushList->FindOrCreateBrush("CYAN", qzCROSS_HATCH) == hatched);
        delete hatched;
        qzBrush* newHatched = GlobalBrushList->FindOrCreateBrush("CYAN", qzCROSS_HATCH);
        REQUIRE(newHatched);
        CHECK(GlobalBrushList->Member(newHatched));
        CHECK(newHatched->GetStyle() == qzCROSS_HATCH);
    }
    SUBCASE("a brush given another colour or style is not the one asked for")
    {
        qzBrush* orange = GlobalBrushList->FindOrCreateBrush("ORANGE", qzHORIZONTAL_HATCH);
        REQUIRE(GlobalBrushList->FindOrCreateBrush("ORANGE", qzHORIZONTAL_HATCH) == orange);
        // The changed style must stop the brush from answering for its old one. Further down the
        // second brush gets another colour, which must have the same effect.
        orange->SetStyle(qzVERTICAL_HATCH);
        qzBrush* again = GlobalBrushList->FindOrCreateBrush("ORANGE", qzHORIZONTAL_HATCH);
        CHECK(again != orange);
        CHECK(again->GetStyle() == qzHORIZONTAL_HATCH);
        again->SetColour("BLUE");
        qzBrush* third = GlobalBrushList->FindOrCreateBrush("ORANGE", qzHORIZONTAL_HATCH);
        CHECK(third != again);
        CHECK(third->GetColour().Red() == GlobalColourDatabase->FindColour("ORANGE")->Red());
    }
    SUBCASE("a colour added to the database is found by its name, however long")
    {
        // The name is longer than most so that any fixed room for a noted name would show. The
        // shorter request at the end is a true beginning of it and must not match, as it would if
        // only part of the name were compared.
        const char* longName = "A COLOUR WITH A NAME LONGER THAN MOST";
        GlobalColourDatabase->Append(longName, new qzColour(1, 2, 3));
        qzPen* mine = GlobalPenList->FindOrCreatePen(longName, 1, qzSOLID);
        REQUIRE(mine);
        CHECK(mine->GetColour().Blue() == 3);
        CHECK(GlobalPenList->FindOrCreatePen(longName, 1, qzSOLID) == mine);
        CHECK(GlobalPenList->FindOrCreatePen("A COLOUR WITH A NAME", 1, qzSOLID) == nullptr);
    }
    SUBCASE("unknown and null names find nothing, noted or not")
    {
        // Asking for BLUE again makes it the latest request. The next two names are one that
        // starts with BLUE and one that BLUE starts with, so a comparison that stops at the
        // shorter name would return the blue pen by mistake.
        REQUIRE(GlobalPenList->FindOrCreatePen("BLUE", 3, qzDOT) == blue);
        CHECK(GlobalPenList->FindOrCreatePen("BLUEISH", 3, qzDOT) == nullptr);
        CHECK(GlobalPenList->FindOrCreatePen("BLU", 3, qzDOT) == nullptr);
        CHECK(GlobalPenList->FindOrCreatePen(static_cast<const char*>(nullptr), 3, qzDOT) == nullptr);
        CHECK(GlobalBrushList->FindOrCreateBrush(static_cast<const char*>(nullptr), qzSOLID) == nullptr);
    }
}

TEST_CASE("the transparent stock pen and brush are the platform's null objects")
{
    GraphicsUp up;
    StockTransparentPen->CreateNative();
    StockTransparentBrush->CreateNative();
    // Equal handles show that the shared platform object is used and that no pen was made for it.
    CHECK(StockTransparentPen->GetHPEN() == GetStockObject(NULL_PEN));
    CHECK(StockTransparentBrush->GetHBRUSH() == GetStockObject(NULL_BRUSH));
}

TEST_CASE("usage counts: native objects live while used and go at the idle clean-up")
{
    GraphicsUp up;
    cleanupRequests = 0;
    // Set before the pen is used so that each request made by a release in the subcases is
    // counted.
    qzGDICleanupPendingHook = countCleanupRequest;
    qzPen* pen = GlobalPenList->FindOrCreatePen("BLUE", 3, qzSOLID);
    CHECK(pen->IsNativeFree());
    // Each subcase starts from this state: one use, and a native pen made for blue with width 3.
    CHECK(pen->Use());
    CHECK(pen->CreateNative());
    CHECK_FALSE(pen->CreateNative());  // there is one already
    HPEN first = pen->GetHPEN();
    REQUIRE(first);
    CHECK(logPen(pen).lopnColor == RGB(0, 0, 255));

    SUBCASE("a held native object is not freed, and a setter does not rebuild it")
    {
        CHECK_FALSE(pen->FreeNative());
        // False means that the native pen was not rebuilt, not that the colour was refused. Red is
        // stored and shows up in the next native pen, which is checked at the end of this subcase.
        CHECK_FALSE(pen->SetColour("RED"));
        CHECK(pen->GetHPEN() == first);
        CHECK(logPen(pen).lopnColor == RGB(0, 0, 255));
        qzFreeUnusedGDIObjects();
        CHECK(pen->GetHPEN() == first);
        CHECK(pen->Release());
        // The release that brings the count to 0 asks for one clean-up. The native pen itself goes
        // only when the clean-up runs.
        CHECK(cleanupRequests == 1);
        qzFreeUnusedGDIObjects();
        CHECK(pen->IsNativeFree());
        pen->CreateNative();
        CHECK(logPen(pen).lopnColor == RGB(255, 0, 0));
    }
    SUBCASE("a free native object is rebuilt by a setter at once")
    {
        pen->Release();
        // The count is 0 after the release, so the setter may replace the native pen itself. Width
        // 5 is read back without another call to CreateNative.
        CHECK(pen->SetWidth(5));
        CHECK(logPen(pen).lopnWidth.x == 5);
    }
    SUBCASE("the clean-up leaves fonts, pens and brushes in use alone")
    {
        qzBrush* brush = GlobalBrushList->FindOrCreateBrush("GREEN", qzSOLID);
        qzFont* font = GlobalFontList->FindOrCreateFont(14, qzROMAN, qzNORMAL, qzNORMAL);
        brush->CreateNative();  // made but never used
        font->Use();
        font->CreateNative();
        pen->Release();
        // At this point the brush was never used, the pen is back at 0 and the font has one use.
        // The clean-up frees the first two and has to wait for the font until its release.
        qzFreeUnusedGDIObjects();
        CHECK(brush->IsNativeFree());
        CHECK(pen->IsNativeFree());
        CHECK_FALSE(font->IsNativeFree());
        font->Release();
        qzFreeUnusedGDIObjects();
        CHECK(font->IsNativeFree());
    }
    SUBCASE("a count that falls below 0 is reported as debug output and stays negative")
    {
        pen->Release();
        // The first release took the count from 1 to 0, which is normal. The text is cleared here
        // so that it holds only what the second release, from 0 to -1, reports.
        debugText.clear();
        // Both hooks are needed: one answers that debugging is on, the other receives the text.
        qzDebugFlagHook = debugOn;
        qzDebugOutputHook = keepDebug;
        pen->Release();
        qzDebugFlagHook = nullptr;
        qzDebugOutputHook = nullptr;
        CHECK(pen->GetUsageCount() == -1);
        CHECK(debugText.find("usage count is -1") != std::string::npos);
        CHECK(debugText.find("Object ") == 0);
        // Brings the count from -1 back to 0, so the pen is balanced again before it is cleaned
        // up.
        pen->IncrementUsage();
    }
    // The hook is global and would go on counting in later tests. This line lies after the
    // subcases, so it runs whichever of them was entered.
    qzGDICleanupPendingHook = nullptr;
}

TEST_CASE("pens: width rules and the native pen of each style")
{
    GraphicsUp up;
    SUBCASE("dotted pens by name are narrowed to width 1; by colour they keep their width")
    {
        qzPen byName("RED", 4, qzDOT);
        // The constructor that takes a name narrows 4 to 1 for dotted pens. User dashes are
        // exempt, as the next pen shows, because their lengths can be scaled with the width.
        CHECK(byName.GetWidth() == 1);
        qzPen userDash("RED", 4, qzUSER_DASH);
        CHECK(userDash.GetWidth() == 4);
        qzColour red(255, 0, 0);
        qzPen byColour(red, 4, qzDOT);
        CHECK(byColour.GetWidth() == 4);  // not Win32s
        qzPen unknown("NO SUCH", 2, qzSOLID);
        CHECK_FALSE(unknown.GetColour().Ok());
    }
    SUBCASE("library styles map to native styles")
    {
        struct Case {
            int style;
            UINT native;
        };
        // Both dash lengths share one native style. qzDOT_DASH and the hatch style, which is meant
        // for brushes, fall back to a solid line.
        const Case cases[] = {{qzSOLID, PS_SOLID},     {qzDOT, PS_DOT},          {qzLONG_DASH, PS_DASH},
                              {qzSHORT_DASH, PS_DASH}, {qzDOT_DASH, PS_SOLID},   {qzTRANSPARENT, PS_NULL},
                              {qzCROSS_HATCH, PS_SOLID}};
        for (const Case& c : cases) {
            CAPTURE(c.style);
            // Width 1 is used because the platform's plain pens show dots and dashes only at that
            // width.
            qzPen pen(qzColour(0, 0, 0), 1, c.style);
            pen.CreateNative();
            REQUIRE(pen.GetHPEN());
            CHECK((logPen(&pen).lopnStyle & PS_STYLE_MASK) == c.native);
        }
    }
    SUBCASE("user dashes are scaled by the width into a geometric pen")
    {
        // Pens with a user style need the NT line of the platform, so the subcase requires it
        // before testing anything.
        REQUIRE(qzIsWindowsNT());
        qzDash dashes[2] = {2, 1};
        qzPen pen(qzColour(0, 128, 0), 3, qzUSER_DASH);
        pen.SetDashes(2, dashes);
        qzDash* back = nullptr;
        CHECK(pen.GetDashes(&back) == 2);
        // The pen hands back the caller's own array, not a copy, so the array has to live as long
        // as the pen uses it.
        CHECK(back == dashes);
        pen.CreateNative();
        REQUIRE(pen.GetHPEN());
        // EXTLOGPEN has room for just one dash entry at its end. The extra space takes the further
        // entries, since this pen has two.
        unsigned char buffer[sizeof(EXTLOGPEN) + 8 * sizeof(DWORD)];
        REQUIRE(GetObjectA(pen.GetHPEN(), sizeof buffer, buffer) > 0);
        EXTLOGPEN* ext = reinterpret_cast<EXTLOGPEN*>(buffer);
        CHECK((ext->elpPenStyle & PS_STYLE_MASK) == PS_USERSTYLE);
        CHECK((ext->elpPenStyle & PS_TYPE_MASK) == PS_GEOMETRIC);
        CHECK(ext->elpWidth == 3);
        REQUIRE(ext->elpNumEntries == 2);
        // Dash lengths are given in units of the pen width: 2 * 3 = 6 for the dash and 1 * 3 = 3
        // for the gap.
        CHECK(ext->elpStyleEntry[0] == 6);
        CHECK(ext->elpStyleEntry[1] == 3);
    }
    SUBCASE("joins and caps give a geometric pen with those flags")
    {
        qzPen pen(qzColour(0, 0, 0), 6, qzSOLID);
        pen.SetJoin(qzJOIN_BEVEL);
        pen.SetCap(qzCAP_BUTT);
        pen.CreateNative();
        // A solid pen has no dash entries, so the plain structure is large enough here.
        EXTLOGPEN ext;
        REQUIRE(GetObjectA(pen.GetHPEN(), sizeof ext, &ext) > 0);
        CHECK((ext.elpPenStyle & PS_JOIN_MASK) == PS_JOIN_BEVEL);
        CHECK((ext.elpPenStyle & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT);
    }
}

TEST_CASE("brushes: solid, hatched, stippled and transparent")
{
    GraphicsUp up;
    struct Case {
        int style;
        UINT nativeStyle;
        ULONG_PTR hatch;
    };
    // The hatch value counts only for the hatched rows; the check below skips it for the others.
    const Case cases[] = {{qzSOLID, BS_SOLID, 0},
                          {qzBDIAGONAL_HATCH, BS_HATCHED, HS_BDIAGONAL},
                          {qzCROSSDIAG_HATCH, BS_HATCHED, HS_DIAGCROSS},
                          {qzFDIAGONAL_HATCH, BS_HATCHED, HS_FDIAGONAL},
                          {qzCROSS_HATCH, BS_HATCHED, HS_CROSS},
                          {qzHORIZONTAL_HATCH, BS_HATCHED, HS_HORIZONTAL},
                          {qzVERTICAL_HATCH, BS_HATCHED, HS_VERTICAL},
                          {qzSTIPPLE, BS_SOLID, 0},  // no stipple bitmap: solid
                          {qzTRANSPARENT, BS_NULL, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.style);
        qzBrush brush("MAROON", c.style);
        CHECK(brush.CreateNative());
        LOGBRUSH lb;
        REQUIRE(GetObjectA(brush.GetHBRUSH(), sizeof lb, &lb) > 0);
        CHECK(lb.lbStyle == c.nativeStyle);
        if (c.nativeStyle == BS_HATCHED) {
            CHECK(lb.lbHatch == c.hatch);
            // This is the database value of MAROON, so the colour given by name has reached the
            // native brush.
            CHECK(lb.lbColor == RGB(142, 35, 107));
        }
    }
    qzBitmap stipple(8, 8, 1);
    qzBrush patterned("BLACK", qzSTIPPLE);
    // The brush keeps the pointer it is given. The bitmap is declared before the brush and so
    // outlives it.
    patterned.SetStipple(&stipple);
    CHECK(patterned.GetStipple() == &stipple);
    patterned.CreateNative();
    LOGBRUSH lb;
    REQUIRE(GetObjectA(patterned.GetHBRUSH(), sizeof lb, &lb) > 0);
    // The same style gave a solid brush in the table above; the bitmap is what turns it into a
    // pattern.
    CHECK(lb.lbStyle == BS_PATTERN);
}

TEST_CASE("fonts: native attributes from the family table, and measured metrics")
{
    GraphicsUp up;
    qzFont bold(12, qzSWISS, qzNORMAL, qzBOLD, FALSE, nullptr);
    REQUIRE(bold.CreateNative());
    LOGFONTA lf;
    REQUIRE(GetObjectA(bold.GetHFONT(), sizeof lf, &lf) > 0);
    // Points are turned into pixels as 12 * 96 / 72 = 16. A positive height asks the platform for
    // a cell height.
    CHECK(lf.lfHeight == 16);  // 12 points at 96 pixels an inch
    CHECK(lf.lfWeight == 700);
    CHECK(std::string(lf.lfFaceName) == "Arial");
    // The upper four bits hold the family and the lower ones the pitch, so the mask leaves only
    // the family to compare.
    CHECK((lf.lfPitchAndFamily & 0xF0) == FF_SWISS);

    struct Case {
        int family;
        const char* face;
        BYTE ff;
        const char* name;
    };
    // Family 99 is unknown and is treated as the default, in its name as well as in its face. The
    // decorative family has no face name, so the platform chooses by family.
    const Case cases[] = {{qzDEFAULT, "MS Sans Serif", FF_SWISS, "qzDEFAULT"}, {99, "MS Sans Serif", FF_SWISS, "qzDEFAULT"},
                          {qzROMAN, "Times New Roman", FF_ROMAN, "qzROMAN"},   {qzSCRIPT, "Script", FF_SCRIPT, "qzSCRIPT"},
                          {qzMODERN, "Courier New", FF_MODERN, "qzMODERN"},    {qzTELETYPE, "Courier New", FF_MODERN, "qzTELETYPE"},
                          {qzDECORATIVE, "", FF_DECORATIVE, "qzDECORATIVE"}};
    for (const Case& c : cases) {
        CAPTURE(c.family);
        qzFont f(10, c.family, qzITALIC, qzLIGHT, TRUE, nullptr);
        CHECK(std::string(f.GetFamilyString()) == c.name);
        CHECK(std::string(f.GetStyleString()) == "qzITALIC");
        CHECK(std::string(f.GetWeightString()) == "qzLIGHT");
        REQUIRE(f.CreateNative());
        REQUIRE(GetObjectA(f.GetHFONT(), sizeof lf, &lf) > 0);
        CHECK(std::string(lf.lfFaceName) == c.face);
        CHECK((lf.lfPitchAndFamily & 0xF0) == c.ff);
        // 10 * 96 / 72 is 13.33, and the fraction is dropped.
        CHECK(lf.lfHeight == 13);
        CHECK(lf.lfItalic);
        CHECK(lf.lfUnderline);
        CHECK(lf.lfWeight == 300);
    }
    // A face that is given wins over the one from the family table, which would be Arial for this
    // family.
    qzFont courier(12, qzSWISS, qzNORMAL, qzNORMAL, FALSE, "Courier New");
    courier.CreateNative();
    GetObjectA(courier.GetHFONT(), sizeof lf, &lf);
    CHECK(std::string(lf.lfFaceName) == "Courier New");
    CHECK(std::string(courier.GetFaceName()) == "Courier New");

    // Wine maps many faces to one: compare measured metrics with each other, not with numbers.
    HDC dc = CreateCompatibleDC(nullptr);
    // Selects the font, measures the text and puts the old font back before returning, so no test
    // font is still selected when the context is deleted or the font destroyed.
    auto measure = [dc](qzFont& f, const char* text) {
        f.CreateNative();
        HGDIOBJ old = SelectObject(dc, f.GetHFONT());
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
        SelectObject(dc, old);
        return size;
    };
    qzFont small(10, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr);
    qzFont large(24, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr);
    SIZE s = measure(small, "Morva diagrams"), l = measure(large, "Morva diagrams");
    CHECK(s.cy > 0);
    // The larger font has to come out larger in both directions, which holds whatever face the
    // platform picks.
    CHECK(l.cy > s.cy);
    CHECK(l.cx > s.cx);
    DeleteDC(dc);

    // A damaged file's size (the platform took minutes to draw a few letters of it) keeps its
    // value but draws at the largest native size; the arithmetic no longer overflows.
    for (int size : {qzMAX_NATIVE_POINT_SIZE, qzMAX_NATIVE_POINT_SIZE + 1, 100000, 2147483647}) {
        CAPTURE(size);
        qzFont huge(size, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr);
        CHECK(huge.GetPointSize() == size);
        REQUIRE(huge.CreateNative());
        REQUIRE(GetObjectA(huge.GetHFONT(), sizeof lf, &lf) > 0);
        // All four sizes must give the same height. 2147483647 * 96 does not fit in 32 bits, so
        // the limit has to be applied before the multiplication.
        CHECK(lf.lfHeight == qzMAX_NATIVE_POINT_SIZE * 96 / 72);
    }
}

TEST_CASE("exit deletes the stock objects and every font, pen, brush and bitmap left")
{
    {
        // The inner block ends the library's life in the middle of the test, so the globals can be
        // checked after exit.
        GraphicsUp up;
        deletedFonts = 0;
        // No pointer is kept for these three objects. Their constructors enter them in the global
        // lists, and that is how exit can still find and delete them.
        new CountedFont;  // never deleted by the program
        new qzPen("RED", 7, qzSOLID);
        new qzBitmap(4, 4, 1);
        // Three stock cursors and the new bitmap make 4. Deleting the stock objects takes the
        // cursors away and leaves 1.
        CHECK(GlobalBitmapList->Number() == 4);
        qzDeleteStockObjects();
        CHECK(StockWaitCursor == nullptr);
        CHECK(StockRedColour == nullptr);
        CHECK(GlobalBitmapList->Number() == 1);
        CHECK(StockBlackPen != nullptr);  // pens stay until their list goes
    }
    // Exactly one deletion: the font was neither left behind nor deleted twice.
    CHECK(deletedFonts == 1);
    CHECK(GlobalFontList == nullptr);
    CHECK(GlobalPenList == nullptr);
    CHECK(GlobalBrushList == nullptr);
    CHECK(GlobalBitmapList == nullptr);
    CHECK(GlobalColourDatabase == nullptr);
    CHECK(StockBlackPen == nullptr);
    // Objects made with no lists (before start-up or after exit) stand alone.
    qzPen loose;
    qzFont looseFont(10, qzSWISS, qzNORMAL, qzNORMAL);
    // A pen made without arguments has no colour set, and with no database left there is nothing
    // to look one up in.
    CHECK_FALSE(loose.GetColour().Ok());
}

TEST_CASE("graphics classes register and are made by name")
{
    // The class records are linked up first, because making an object by name and asking for its
    // kind both rely on them.
    qzClassRecord::InitializeClasses();
    const char* creatable[] = {"qzColour", "qzFont", "qzPen", "qzBrush", "qzFontList", "qzPenList", "qzBrushList",
                               "qzBitmap", "qzIcon", "qzCursor", "qzColourMap", "qzGDIList", "qzPoint", "qzIntPoint"};
    for (const char* name : creatable) {
        const std::string shown = name;
        CAPTURE(shown);
        qzObject* object = qzCreateObjectByName(name);
        REQUIRE(object);
        // Checks the exact class, so a derived class such as qzIcon cannot pass by answering with
        // the name of its base.
        CHECK(std::string(object->GetClassInfo()->GetClassName()) == name);
        CHECK(object->IsKindOf(QZ_CLASSINFO(qzObject)));
        delete object;
    }
    // This class gives null although it is part of the library: it cannot be made by name.
    CHECK(qzCreateObjectByName("qzColourDatabase") == nullptr);
    qzCursor cursor;
    CHECK(cursor.IsKindOf(QZ_CLASSINFO(qzBitmap)));
    CHECK(qzFontList().IsKindOf(QZ_CLASSINFO(qzList)));
    qzPen pen;
    // IsKindOf follows the chain of base classes upwards. A cursor is a bitmap and a font list is
    // a list, but a pen does not count as a brush.
    CHECK_FALSE(pen.IsKindOf(QZ_CLASSINFO(qzBrush)));
    qzIntPoint p(3, -4);
    CHECK(p.x == 3);
    CHECK(p.y == -4);
}

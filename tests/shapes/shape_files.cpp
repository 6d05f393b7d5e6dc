// Shapes saved into clauses, read back and copied: the common attributes, the text regions, the
// keys of older files and the copy of a shape.
#include <string>
#include <vector>

#include "foundation/qzUtilities.h"
#include "graphics/qzColour.h"
#include "graphics/qzFont.h"
#include "shape_clause.h"
#include "shape_fixture.h"
#include "shapes/EllipseObject.h"
#include "shapes/LineObject.h"
#include "shapes/ShapeClauseKeys.h"
#include "shapes/RectangleObject.h"

using namespace shapetest;

namespace {

// A rectangle that shows the fields older files fill.
struct OldStyleRectangle : RectangleObject {
    // The starting size of 10 by 10 matters only until a clause with a width and height is read
    // over it.
    OldStyleRectangle() : RectangleObject(10, 10) {}
    int LegacyFormatMode() const { return legacyFormatMode; }
    const char* LegacyRegionName() const { return legacyRegionName; }
    qzList& LegacyLines() { return legacyTextLines; }
};

// i counts from zero and must be in range, because the node found is dereferenced unchecked. The
// cast relies on the region list holding ObjectRegion items.
ObjectRegion* RegionOf(CanvasObject& shape, int i)
{
    return (ObjectRegion*)shape.GetRegions().Nth(i)->Data();
}

// Works like RegionOf, one level down: i counts from zero through the region's placed lines, and
// the line must exist.
ObjectTextLine* LineOf(ObjectRegion* region, int i)
{
    return (ObjectTextLine*)region->GetFormattedText().Nth(i)->Data();
}

// A shape of every class with most attributes away from their defaults.
CanvasObject* Decorated(qzClassRecord* shapeClass)
{
    // Made through the class record, so one function serves every class in the loop that calls it.
    // The caller owns the shape and deletes it.
    CanvasObject* shape = (CanvasObject*)shapeClass->CreateObject();
    REQUIRE(shape);
    shape->SetId(77);
    // A fraction here and a negative number below, so that both forms pass through the number
    // writing and reading.
    shape->SetX(12.5f);
    shape->SetY(-40);
    shape->SetPen(GlobalPenList->FindOrCreatePen("RED", 2, qzSHORT_DASH));
    shape->SetBrush(GlobalBrushList->FindOrCreateBrush("CYAN", qzSOLID));
    shape->SetAttachmentMode(TRUE);
    shape->SetSpaceAttachments(FALSE);
    shape->SetSensitivityFilter(OP_CLICK_LEFT);
    shape->SetFixedSize(TRUE, FALSE);
    shape->SetShadowMode(2);
    shape->SetCentreResize(FALSE);
    shape->SetHighlight(TRUE);
    shape->Rotate(0, 0, 1.25f);
    // The arguments are the point's id, then its x and y offsets: point 5 at (10, -2.5). In a
    // clause the same three items form one entry of user_attachments.
    shape->GetAttachments().Append(new AttachmentPoint(5, 10, -2.5f));
    // This region comes on top of those the class makes for itself, so the clause needs more than
    // one numbered region and text pair. It is filled completely before AddRegion hands it to the
    // shape.
    ObjectRegion* region = new ObjectRegion;
    region->SetName("second");
    region->SetText("two words");
    region->SetSize(30, 20);
    region->SetPosition(1, 2);
    region->SetFormatMode(FORMAT_CENTRE_HORIZ);
    region->SetFont(SwissFont18);
    region->SetColour("BLUE");
    region->SetPenColour("GREEN");
    region->SetPenStyle(qzDOT);
    region->GetFormattedText().Append(new ObjectTextLine(-3, 4.5f, "two"));
    region->GetFormattedText().Append(new ObjectTextLine(-3, 14.5f, "words"));
    // Values that are hard to write: 0.1 has no exact binary form, -1e-7 is tiny, and the text
    // holds both kinds of quote, a backslash and a newline. Each must come back in a form that is
    // written the same way again.
    region->GetFormattedText().Append(new ObjectTextLine(0.1f, -1e-7f, "it's \"quoted\" \\ \n"));
    shape->AddRegion(region);
    return shape;
}

}  // namespace

TEST_CASE("a rectangle with every default writes its id, its own keys and one region")
{
    // Declared first here and in the other cases, so it is destroyed last, after the local shapes
    // that were used during the run.
    ShapeRun run;
    RectangleObject box(100, 50);
    box.SetId(7);
    box.SetX(30);
    box.SetY(40);
    const std::string text = ClauseText(box);
    // Pen, brush, shadow and the like are absent because they still have their default values.
    // Keys joins the names in written order, so a change of order fails here too.
    CHECK(Keys(text) == "id region1 text1 x y width height");
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    CHECK(text.rfind("node_image(", 0) == 0);
    // The list is positional: name, text, x and y, then width and height, so the 100 and 50 come
    // from the box's constructor. The 12 is the point size checked again after reading.
    CHECK(ValueText(text, "region1") == "[\"0\", \"\", 0, 0, 100, 50, 5, 5, -1, -1, 3, 12, 75, 90, 90, \"BLACK\", \"BLACK\", 100]");
    // A region without lines still writes its text key, as an empty list, so regions and texts
    // stay in pairs.
    CHECK(ValueText(text, "text1") == "[]");

    // Read back: the same attributes, the region's font the shared one of the same description.
    RectangleObject read(1, 1);
    // The shape starts as 1 by 1, so the equal clause below also proves that width and height were
    // taken from the text.
    ReadClause(read, text);
    CHECK(ClauseText(read) == text);
    CHECK(read.GetId() == 7);
    CHECK(read.GetX() == 30.0f);
    qzFont* font = read.GetFont(0);
    REQUIRE(font);
    CHECK(font->GetPointSize() == 12);
    CHECK(font->GetFamily() == qzMODERN);
}

TEST_CASE("read, write, read, write gives the same bytes for every shape class")
{
    ShapeRun run;
    for (qzClassRecord* shapeClass : {QZ_CLASSINFO(RectangleObject), QZ_CLASSINFO(TextObject), QZ_CLASSINFO(EllipseObject),
                                      QZ_CLASSINFO(CircleObject), QZ_CLASSINFO(LineObject)}) {
        // Kept as a string because the copies below are created by name, the other way of making a
        // shape besides its class record.
        const std::string className = shapeClass->GetClassName();
        CAPTURE(className);
        CanvasObject* shape = Decorated(shapeClass);
        if (shape->IsKindOf(QZ_CLASSINFO(RectangleObject)))
            ((RectangleObject*)shape)->SetCornerRadius(-0.4f);
        if (shape->IsKindOf(QZ_CLASSINFO(LineObject))) {
            LineObject* line = (LineObject*)shape;
            // The three control points are made before the ends are set, and the rest is
            // initialised only once both ends, (0, 0) and (40.5, 20), are known.
            line->MakeLineControlPoints(3);
            line->SetEnds(0, 0, 40.5f, 20);
            line->InitialiseLineControlPoints();
            line->SetAttachments(0, 3);
            line->SetAlignmentType(TRUE, 2);
            line->SetAlignmentFlag(FALSE, TRUE);
            line->SetSpline(TRUE);
            line->SetKeepLinesStraight(TRUE);
        }
        // The reference text. The streamed writing, the second shape and the third are all
        // measured against it, directly or through each other.
        const std::string first = ClauseText(*shape);
        // Written straight as text, without terms, as a diagram file is: the same bytes.
        CHECK(StreamedClauseText(*shape) == first);

        CanvasObject* second = (CanvasObject*)qzCreateObjectByName(className.c_str());
        ReadClause(*second, first);
        const std::string written = ClauseText(*second);
        CanvasObject* third = (CanvasObject*)qzCreateObjectByName(className.c_str());
        ReadClause(*third, written);
        // This shows that writing has settled, but it would also pass if the first reading dropped
        // an attribute, since both later texts would then lack it. Comparing with the first text
        // as well catches that loss.
        CHECK(ClauseText(*third) == written);
        CHECK(written == first);
        delete shape;
        delete second;
        delete third;
    }
}

TEST_CASE("the keys of single-region files load into one default region")
{
    // doctest runs the case again from the top for each subcase, so every subcase below gets its
    // own run and shapes.
    ShapeRun run;
    SUBCASE("plain strings are lines at the centre, placed at the first draw")
    {
        // The shape starts as 10 by 10, so the region size of 80 by 40 checked below can only come
        // from the clause.
        OldStyleRectangle shape;
        ReadClause(shape, "node_image(id = 3, x = 50, y = 40, width = 80, height = 40, text = [\"one\", \"two\"], "
                          "point_size = 14, format_mode = 1, region_name = \"label\", text_colour = \"RED\").");
        REQUIRE(shape.GetNumberOfTextRegions() == 1);
        ObjectRegion* region = RegionOf(shape, 0);
        // The old region_name does not rename the region, which stays "0". It is kept in the
        // shape's own legacy field, checked further down, while text_colour does go to the region.
        CHECK(std::string(region->GetName()) == "0");
        CHECK(std::string(region->GetColour()) == "RED");
        // Pointers are compared: point_size 14 must find the shared font itself, not one that
        // merely looks the same.
        CHECK(region->GetFont() == SwissFont14);
        float w, h;
        region->GetSize(&w, &h);
        CHECK(w == 80.0f);
        CHECK(h == 40.0f);
        REQUIRE(region->GetFormattedText().Number() == 2);
        CHECK(std::string(LineOf(region, 0)->GetText()) == "one");
        CHECK(LineOf(region, 1)->GetY() == 0.0f);
        // The lines have ended up in the region, so the shape's legacy list must be empty
        // afterwards. Otherwise the same text would be held twice.
        CHECK(shape.LegacyLines().Number() == 0);
        CHECK(shape.LegacyFormatMode() == 1);
        CHECK(std::string(shape.LegacyRegionName()) == "label");
        // Plain strings carry no offsets, so the text counts as not yet laid out, and the next
        // draw has to place it.
        CHECK(!shape.GetTextFormatted());

        Paper paper(100, 80);
        // Laying out the text happens during a draw, which needs a device context, so the shape
        // gets one before Draw.
        shape.SetDC(&paper.dc);
        shape.Show(TRUE);
        shape.Draw();
        CHECK(shape.GetTextFormatted());
        // The second line was at y 0 until the draw. Now it lies below the first, as y grows
        // downwards.
        CHECK(LineOf(region, 1)->GetY() > LineOf(region, 0)->GetY());
    }
    SUBCASE("placed lines keep their offsets; other elements are skipped")
    {
        OldStyleRectangle shape;
        ReadClause(shape, "node_image(id = 3, text = [[1, 2.5, \"a\"], [3, \"b\"], 7, [-4, 5, \"c\"]]).");
        ObjectRegion* region = RegionOf(shape, 0);
        REQUIRE(region->GetFormattedText().Number() == 2);
        CHECK(LineOf(region, 0)->GetY() == 2.5f);
        CHECK(std::string(LineOf(region, 1)->GetText()) == "c");
        CHECK(LineOf(region, 1)->GetX() == -4.0f);
        // Unlike plain strings, these lines bring their own places, so reading them already marks
        // the text as formatted.
        CHECK(shape.GetTextFormatted());
    }
    SUBCASE("a clause without any of the old keys keeps a new shape's font in its default region")
    {
        // Never read from a clause: it shows what a new shape has by itself, and is written out
        // and reloaded at the end of this subcase.
        OldStyleRectangle fresh;
        REQUIRE(fresh.GetNumberOfTextRegions() == 1);
        CHECK(RegionOf(fresh, 0)->GetFont() == NormalFont);
        // The rows pair a clause with the exact shared font expected. One old key is enough to
        // switch from the new shape's font to the 10 point default, even text_colour, which says
        // nothing about fonts; x and pen_colour do not switch it.
        const struct
        {
            const char* clause;
            qzFont* font;
        } rows[] = {
            {"node_image(id = 1).", NormalFont},
            {"node_image(id = 1, x = 5, pen_colour = \"RED\").", NormalFont},
            // Files written with the old keys: 10 points unless they say otherwise.
            {"node_image(id = 1, text = [\"a\"]).", SwissFont10},
            {"node_image(id = 1, text_colour = \"RED\").", SwissFont10},
            {"node_image(id = 1, point_size = 14).", SwissFont14},
        };
        for (const auto& row : rows) {
            CAPTURE(row.clause);
            OldStyleRectangle shape;
            ReadClause(shape, row.clause);
            REQUIRE(shape.GetNumberOfTextRegions() == 1);
            CHECK(RegionOf(shape, 0)->GetFont() == row.font);
        }
        // Saved and reloaded, a new shape's region keeps its font.
        OldStyleRectangle reloaded;
        // The font travels through the clause as a description, so size and family are compared
        // here rather than the pointer.
        ReadClause(reloaded, ClauseText(fresh));
        qzFont* font = RegionOf(reloaded, 0)->GetFont();
        REQUIRE(font);
        CHECK(font->GetPointSize() == NormalFont->GetPointSize());
        CHECK(font->GetFamily() == NormalFont->GetFamily());
    }
    SUBCASE("lines and composites get no default region")
    {
        LineObject line;
        // A plain string again, but the line already has regions of its own, so no default one is
        // added and the text goes to region 0, named "Middle".
        ReadClause(line, "arc_image(id = 4, text = [\"middle\"]).");
        // The line's own three regions, the old text in the middle one.
        REQUIRE(line.GetNumberOfTextRegions() == 3);
        CHECK(std::string(line.GetRegionName(0)) == "Middle");
        REQUIRE(RegionOf(line, 0)->GetFormattedText().Number() == 1);
        CHECK(std::string(LineOf(RegionOf(line, 0), 0)->GetText()) == "middle");
        Composite group("group", 10, 10);
        // The same kind of clause gives a rectangle one default region, as the font rows above
        // show. A composite must stay without any.
        ReadClause(group, "node_image(id = 5).");
        CHECK(group.GetNumberOfTextRegions() == 0);
    }
}

TEST_CASE("region lists: missing items take the defaults")
{
    ShapeRun run;
    RectangleObject shape(10, 10);
    // region1 stops after its fourth item, so everything from the size onwards has to be filled
    // in. region2 is a number instead of a list, yet it still counts as a region, which is why two
    // are expected.
    ReadClause(shape, "node_image(id = 1, region1 = [\"a\", \"hello\", 3, 4], text1 = [[0, 1, \"hello\"]], "
                      "region2 = 5, region4 = [\"skipped\"]).");
    // region3 is missing, so region4 is never read.
    REQUIRE(shape.GetNumberOfTextRegions() == 2);
    ObjectRegion* region = RegionOf(shape, 0);
    CHECK(std::string(region->GetName()) == "a");
    CHECK(std::string(region->GetText()) == "hello");
    float a, b;
    region->GetPosition(&a, &b);
    // The extra parentheses are needed because doctest cannot take apart an expression joined with
    // &&.
    CHECK((a == 3.0f && b == 4.0f));
    region->GetSize(&a, &b);
    // A missing size becomes 0 by 0; it is not taken from the shape's 10 by 10.
    CHECK((a == 0.0f && b == 0.0f));
    region->GetMinSize(&a, &b);
    CHECK((a == 5.0f && b == 5.0f));
    region->GetProportions(&a, &b);
    CHECK((a == -1.0f && b == -1.0f));
    CHECK(region->GetFormatMode() == 0);
    // The fallback here is the 10 point Swiss font, not the 12 point Modern one that a new
    // rectangle's region writes.
    CHECK(region->GetFont()->GetPointSize() == 10);
    CHECK(region->GetFont()->GetFamily() == qzSWISS);
    CHECK(region->GetFont()->GetStyle() == qzNORMAL);
    CHECK(region->GetFont()->GetWeight() == qzNORMAL);
    CHECK(std::string(region->GetColour()) == "BLACK");
    CHECK(region->GetPenStyle() == qzSOLID);
    CHECK(region->GetFormattedText().Number() == 1);
    CHECK(shape.GetTextFormatted());

    // The region made from region2 = 5: no name, no text, only defaults. The null pointers differ
    // from empty strings, so code using a region's name or text must allow for both.
    ObjectRegion* bare = RegionOf(shape, 1);
    CHECK(bare->GetName() == nullptr);
    CHECK(bare->GetText() == nullptr);
    CHECK(bare->GetFont()->GetPointSize() == 10);
}

TEST_CASE("the keys a reader takes: the first of a name, regions past the ninth, and names alike skipped")
{
    ShapeRun run;
    // The names of the regions read, in order.
    auto names = [](CanvasObject& shape) {
        // A region without a name shows as "-", so it still takes its place in the joined list and
        // no null pointer reaches std::string.
        std::string all;
        for (qzNode* node = shape.GetRegions().First(); node; node = node->Next()) {
            const char* name = ((ObjectRegion*)node->Data())->GetName();
            all += (all.empty() ? "" : " ") + std::string(name ? name : "-");
        }
        return all;
    };
    SUBCASE("the first attribute of a name holds, even one whose value does not fit")
    {
        RectangleObject shape(10, 10);
        // Every repeated key has a different second value, so taking the last would show. For y
        // the first value is a string, which does not fit a number: y stays 0 and the later 7 is
        // not used instead.
        ReadClause(shape, "node_image(id = 3, x = 5, x = 9, y = \"a\", y = 7, width = 20, width = 40, "
                          "region1 = [\"a\"], region1 = [\"b\"], text1 = [[0, 1, \"one\"]], "
                          "text1 = [[0, 1, \"one\"], [0, 2, \"two\"]]).");
        CHECK(shape.GetId() == 3);
        CHECK(shape.GetX() == 5.0f);
        CHECK(shape.GetY() == 0.0f);
        float width, height;
        shape.GetOwnSize(&width, &height);
        CHECK(width == 20.0f);
        CHECK(names(shape) == "a");
        CHECK(((ObjectRegion*)shape.GetRegions().First()->Data())->GetFormattedText().Number() == 1);
    }
    SUBCASE("regions and texts numbered to eleven read in order")
    {
        // The keys are added from 11 down to 1, so reading them in clause order would give the
        // names backwards. Numbers 10 and 11 also need two digits to be recognised.
        std::string clause = "node_image(id = 4";
        for (int i = 11; i >= 1; --i)
            clause += ", region" + std::to_string(i) + " = [\"r" + std::to_string(i) + "\"], text" +
                      std::to_string(i) + " = [[0, " + std::to_string(i) + ", \"t\"]]";
        RectangleObject shape(10, 10);
        ReadClause(shape, clause + ").");
        CHECK(names(shape) == "r1 r2 r3 r4 r5 r6 r7 r8 r9 r10 r11");
        int i = 1;
        for (qzNode* node = shape.GetRegions().First(); node; node = node->Next(), ++i) {
            qzList& lines = ((ObjectRegion*)node->Data())->GetFormattedText();
            REQUIRE(lines.Number() == 1);
            // Each text's line was given its own number as y, for example 10 in text10, so this
            // proves that every text reached the region of the same number.
            CHECK(((ObjectTextLine*)lines.First()->Data())->GetY() == (float)i);
        }
    }
    SUBCASE("names that only look like a region's are not one")
    {
        // Leading zeros, a zero, a missing number or a trailing letter make it another name. In
        // the third row region02 does not count as region2, so reading stops at the gap and "c" is
        // not reached. In the fourth nothing matches, and the shape keeps its default region "0".
        struct Case {
            const char* keys;
            const char* regions;
        } cases[] = {
            {"region0 = [\"z\"], region1 = [\"a\"]", "a"},
            {"region01 = [\"z\"], region1 = [\"a\"], region2 = [\"b\"]", "a b"},
            {"region1 = [\"a\"], region02 = [\"z\"], region3 = [\"c\"]", "a"},
            {"regions = [\"z\"], region = [\"y\"], region1x = [\"x\"]", "0"},
            {"region1 = [\"a\"], text01 = [[0, 0, \"z\"]], texts1 = [[0, 0, \"z\"]]", "a"},
        };
        for (const Case& c : cases) {
            CAPTURE(c.keys);
            RectangleObject shape(10, 10);
            ReadClause(shape, std::string("node_image(id = 5, ") + c.keys + ").");
            CHECK(names(shape) == c.regions);
            for (qzNode* node = shape.GetRegions().First(); node; node = node->Next())
                CHECK(((ObjectRegion*)node->Data())->GetFormattedText().Number() == 0);
        }
    }
}

TEST_CASE("the keys of clause after clause, names in every order, answer as the clause's own walk")
{
    // The keys are mostly known by where the clause before held them: each clause here holds its
    // names in another order, twice, quoted, among others' names and long names of their own
    // copies (never shared, so one clause's copy may lie where the one before kept another).
    const std::string longA(48, 'a'), longB = std::string(47, 'a') + "b";
    // The two long names differ only in their last character, so comparing length or a prefix
    // would confuse them. Entries starting with a bracket go in as they are: ['=', y] resembles an
    // attribute y that has no value, and [p, 3] is a list with another first item.
    const std::vector<std::string> pool = {"id",      "x",       "y",      "width", "region1", "text1",   "region2",
                                           "text10",  "region0", "'x'",    "image_name", longA, longB,   "text",
                                           "['=', y]", "[p, 3]", "region9", "pen_colour", "textx"};
    // A fixed seed makes every run build the same clauses, so a failure can be repeated.
    unsigned seed = 11;
    auto next = [&seed](unsigned n) {
        // The unsigned product wraps by definition. The upper bits are used because the low bits
        // of such a generator repeat after a short period. n must not be zero.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::string text;
    for (int c = 0; c < 2000; c++) {
        text += "node_image(";
        const int count = 1 + (int)next(12);
        for (int k = 0; k < count; k++) {
            const std::string& name = pool[next((unsigned)pool.size())];
            // The value tells clause and place: clause 3, place 4 gives 304. With at most 12
            // attributes to a clause no two values are equal.
            text += (k ? ", " : "") + (name[0] == '[' ? name : name + " = " + std::to_string(c * 100 + k));
        }
        text += ").\n";
    }
    PrologDatabase database;
    database.UseArena();
    REQUIRE(database.ReadFromString(text.c_str()));
    // Height is asked for though no clause has it, so a lookup that must find nothing is covered
    // as well.
    struct Asked {
        ShapeClauseKeys::Key key;
        const char* name;
    } const asked[] = {{ShapeClauseKeys::Id, "id"},       {ShapeClauseKeys::X, "x"},
                       {ShapeClauseKeys::Y, "y"},         {ShapeClauseKeys::Width, "width"},
                       {ShapeClauseKeys::Text, "text"},   {ShapeClauseKeys::PenColour, "pen_colour"},
                       {ShapeClauseKeys::Height, "height"}};
    int clauses = 0, differing = 0, found = 0;
    for (qzNode* node = database.First(); node; node = node->Next(), ++clauses) {
        const PrologTerm* clause = (const PrologTerm*)node->Data();
        const ShapeClauseKeys keys(clause);
        auto same = [&](const PrologTerm* mine, const char* name) {
            // The plain walk through the clause is the measure. Pointers are compared, so with a
            // repeated name both must find the same term, not just an equal one, and two nulls
            // agree.
            const PrologTerm* own = clause->AttributeValue(name);
            differing += mine != own;
            found += own != nullptr;
        };
        for (const Asked& a : asked)
            same(keys.Value(a.key), a.name);
        for (int i : {1, 2, 9, 10})
            same(keys.Region(i), ("region" + std::to_string(i)).c_str());
        for (int i : {1, 10})
            same(keys.RegionText(i), ("text" + std::to_string(i)).c_str());
        // region0 and textx look like region and text keys but have no valid number, so they have
        // to be found among the other names.
        for (const std::string& other : {std::string("image_name"), std::string("region0"), std::string("textx"), longA})
            same(keys.Other(other.c_str()), other.c_str());
    }
    // With 17 lookups for each of 2000 clauses, the differences are counted and checked once
    // instead of 34,000 times.
    CHECK(clauses == 2000);
    CHECK(differing == 0);
    // Guards against an empty success: if neither way found anything, there would be no
    // differences either.
    CHECK(found > 2000);
}

// A shape of each reading class that notes what its own keys give, as its class's reader starts.
template <class Base> struct KeysNoted : Base {
    using Base::Base;
    void OnReadClause(const ShapeClauseKeys& keys) override
    {
        ++calls;
        // Records x as it is when the hook runs: 0 if the shape has not read its clause yet, 30 if
        // it has.
        xAtCall = this->GetX();
        const PrologTerm* value = keys.Other("image_name");
        // Copied into a string, because the clause belongs to a database that is gone once
        // ReadClause returns.
        noted = value ? value->StringValue() : "-";
    }
    int calls = 0;
    // A new shape has x 0, so -1 tells a hook that was never called from one called in time.
    float xAtCall = -1;
    std::string noted;
};

TEST_CASE("a class's own keys come to it once, before the shape reads its clause")
{
    ShapeRun run;
    // Attributes of other names: the first of a name holds wherever it stands, past the few kept
    // too; the shapes' own keys and the regions' are not among them.
    struct Case {
        // In the third row image_name comes after eight other names and must still be found; the
        // fourth has nine names without it. The region row shows that keys of the shape's own do
        // not turn up under a wrong name.
        const char* attributes;
        const char* noted;
    } cases[] = {
        {"image_name = \"a\"", "a"},
        {"item_id = 4, image_name = \"a\", image_name = \"b\"", "a"},
        {"a1 = 1, b2 = 2, c3 = 3, d4 = 4, e5 = 5, f6 = 6, g7 = 7, h8 = 8, image_name = \"late\"", "late"},
        {"a1 = 1, b2 = 2, c3 = 3, d4 = 4, e5 = 5, f6 = 6, g7 = 7, h8 = 8, i9 = 9", "-"},
        {"Image = 1, _x = 2, image_name = \"after odd names\"", "after odd names"},
        {"region1 = [\"r\"], text1 = [], region12 = [\"s\"], width = 5", "-"},
        {"", "-"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.attributes);
        // The comma is added only when attributes follow, so the empty row still gives a
        // well-formed clause.
        const std::string clause = std::string("node_image(id = 8, x = 30") + (*c.attributes ? ", " : "") +
                                   c.attributes + ").";
        KeysNoted<RectangleObject> box(10, 10);
        KeysNoted<EllipseObject> ellipse(10, 10);
        KeysNoted<LineObject> line;
        // The casts give the three different classes one pointer type, which the braced list
        // needs.
        for (CanvasObject* shape : {(CanvasObject*)&box, (CanvasObject*)&ellipse, (CanvasObject*)&line})
            ReadClause(*shape, clause);
        for (auto* noted : {&box.noted, &ellipse.noted, &line.noted})
            CHECK(*noted == std::string(c.noted));
        // One call for each of the three shapes.
        CHECK(box.calls + ellipse.calls + line.calls == 3);
        CHECK(box.xAtCall + ellipse.xAtCall + line.xAtCall == 0.0f);
        CHECK(box.GetX() == 30.0f);
    }
}

TEST_CASE("ids, colours and user points read back")
{
    ShapeRun run;
    SUBCASE("an id read raises the id counter above it")
    {
        RectangleObject shape(10, 10);
        ReadClause(shape, "node_image(id = 500).");
        CHECK(shape.GetId() == 500);
        // At least 501 rather than exactly 501, since the counter is shared and may already stand
        // higher.
        CHECK(qzNewId() >= 501);
    }
    SUBCASE("a pen colour the colour database does not name is not written and reads back black")
    {
        qzColour odd(1, 2, 3);
        RectangleObject shape(10, 10);
        shape.SetPen(GlobalPenList->FindOrCreatePen(&odd, 1, qzSOLID));
        const std::string text = ClauseText(shape);
        // ValueText gives a bare "" only when the key is absent. A written empty string would come
        // back with its quotes.
        CHECK(ValueText(text, "pen_colour") == "");
        RectangleObject read(10, 10);
        // Starting from a red pen shows that the black comes from the reading: without a
        // pen_colour key the old pen must not survive.
        read.SetPen(RedPen);
        ReadClause(read, text);
        REQUIRE(read.GetPen());
        CHECK(read.GetPen()->GetColour().GetPixel() == 0);
        CHECK(read.GetPen()->GetWidth() == 1);

        shape.SetPen(RedPen);
        CHECK(ValueText(ClauseText(shape), "pen_colour") == "\"RED\"");
        CHECK(ValueText(ClauseText(shape), "pen_width") == "3");
    }
    SUBCASE("user points with three items each")
    {
        RectangleObject shape(10, 10);
        // The middle point has only two items and is skipped, which leaves points 4 and 6.
        ReadClause(shape, "node_image(id = 2, use_attachments = 1, user_attachments = [[4, 1.5, -2], [5, 1], [6, 0, 0]]).");
        CHECK(shape.GetAttachmentMode());
        CHECK(shape.GetAttachments().Number() == 2);
        // Attachments are numbered from 0, so with 6 as the highest id the number is 7, although
        // only two points are listed.
        CHECK(shape.GetNumberOfAttachments() == 7);
        float x, y;
        CHECK(shape.GetAttachmentPosition(4, &x, &y));
        CHECK((x == 1.5f && y == -2.0f));
    }
    SUBCASE("a shape lists its lines' ids in the order of its line list")
    {
        // The first line added gets the higher id, so a list sorted by id would read [30, 31] and
        // fail. The second line runs from b to a, which shows that lines ending at a shape are
        // listed too.
        RectangleObject a(10, 10), b(10, 10);
        LineObject first, second;
        first.SetId(31);
        second.SetId(30);
        a.AddLine(&first, &b);
        b.AddLine(&second, &a);
        CHECK(ValueText(ClauseText(a), "arcs") == "[31, 30]");
        // The lines are detached while all four local objects still exist.
        first.Unlink();
        second.Unlink();
    }
}

TEST_CASE("a new copy: the attributes, regions and user points, but no id, lines or canvas place")
{
    ShapeRun run;
    RectangleObject* original = run.Place(new RectangleObject(60, 30), 100, 80);
    original->SetId(42);
    original->SetCornerRadius(5);
    original->SetShadowMode(1);
    original->SetAttachmentMode(TRUE);
    original->GetAttachments().Append(new AttachmentPoint(6, 1, 2));
    original->SetDefaultRegionText("label");
    RectangleObject other(10, 10);
    LineObject line;
    original->AddLine(&line, &other);
    original->Select(TRUE);

    RectangleObject marker(1, 1);
    // Leaves an entry under the original's address in the shared map before copying. The copy must
    // still be a new rectangle, not the marker, and the map must be empty afterwards.
    ShapeCopyMap.Append((intptr_t)original, &marker);
    CanvasObject* copy = original->CreateNewCopy(run.canvas);
    CHECK(ShapeCopyMap.Number() == 0);
    REQUIRE(copy->IsKindOf(QZ_CLASSINFO(RectangleObject)));
    RectangleObject* box = (RectangleObject*)copy;
    // An id of 0 means none given yet; AssignNewIds below supplies one.
    CHECK(box->GetId() == 0);
    CHECK(box->GetCanvas() == run.canvas);
    CHECK(run.canvas->GetShapeList()->Last()->Data() == box);
    CHECK(box->IsShown());
    CHECK(!box->Selected());
    CHECK(box->GetCornerRadius() == 5.0f);
    CHECK(box->GetShadowMode() == 1);
    CHECK(box->GetX() == 100.0f);
    CHECK(box->GetLines().Number() == 0);
    REQUIRE(box->GetAttachments().Number() == 1);
    // The copy must have a point of its own. A shared one would tie the two shapes together when
    // either is changed or deleted.
    CHECK(box->GetAttachments().First()->Data() != original->GetAttachments().First()->Data());
    // Only the region is compared, because the whole clauses differ: the original has its id and a
    // line, and the copy has neither.
    CHECK(ValueText(ClauseText(*box), "region1") == ValueText(ClauseText(*original), "region1"));
    CHECK(std::string(LineOf(RegionOf(*box, 0), 0)->GetText()) == "label");
    box->AssignNewIds();
    CHECK(box->GetId() > 0);

    original->Select(FALSE);
    // The line is a local that outlives the original, so it is detached before the original is
    // deleted below.
    line.Unlink();
    delete box;
    delete original;
}

// Styles: deltas and how they fold, the computed values of styles, unique unnamed styles, named
// and join styles, re-basing, watchers, the font menu's deltas, the default point size and the
// style-list records of a stream.
#include "media_fixture.h"

#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "textwidgets/media/qzMediaStyle.h"

#include <string>
#include <vector>

using namespace mediatest;
typedef qzStyleAdjustment Delta;

namespace {

std::string Rgb(const qzColour& c)
{
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
}

qzStyle* With(qzStyleList& list, qzStyle* base, int command, int argument = 0)
{
    return list.StyleFor(base, Delta(command, argument));
}

struct Notice {
    qzStyle* style;
    int tag;
};

// Types the face name into the text dialog's field.
BOOL CALLBACK TypeFace(HWND child, LPARAM)
{
    char cls[16];
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Edit") == 0)
        SetWindowTextA(child, "Courier New");
    return TRUE;
}

void Record(qzStyle* style, void* data)
{
    auto* notices = (std::vector<Notice>*)data;
    notices->push_back({style, 0});
}

}  // namespace

TEST_CASE("the root and its computed values")
{
    MediaRun run;
    qzStyleList list;
    qzStyle* root = list.RootStyle();
    REQUIRE(root);
    CHECK(std::string(root->Name()) == "Basic");
    CHECK(list.Count() == 1);
    CHECK(root->PointSize() == 12);
    CHECK(root->Family() == qzDEFAULT);
    CHECK(root->Weight() == qzNORMAL);
    CHECK(root->FontStyle() == qzNORMAL);
    CHECK_FALSE(root->Underlined());
    CHECK(root->Alignment() == qzALIGN_BOTTOM);
    CHECK(Rgb(root->Foreground()) == "0,0,0");
    CHECK(Rgb(root->Background()) == "255,255,255");
    REQUIRE(root->Font());
    CHECK(root->Font()->GetPointSize() == 12);
    CHECK(root->Pen());
    CHECK(root->Brush());
    CHECK(root->ShiftStyle() == root);
    CHECK_FALSE(root->SetBase(nullptr));
    Delta d;
    CHECK_FALSE(root->ReplaceDelta(d));
    REQUIRE(qzDefaultStyleList);
    CHECK(qzDefaultStyleList->RootStyle()->PointSize() == 12);
}

TEST_CASE("sizes, toggles and colours computed over a base")
{
    MediaRun run;
    qzStyleList list;
    qzStyle* root = list.RootStyle();

    // A size of 1 shrunk by 4 stays 1, not a negative size.
    qzStyle* tiny = With(list, root, Delta::DeltaSetSize, 1);
    CHECK(tiny->PointSize() == 1);
    CHECK(With(list, tiny, Delta::DeltaShrink, 4)->PointSize() == 1);
    CHECK(With(list, root, Delta::DeltaGrow, 4)->PointSize() == 16);
    qzStyleAdjustment twice(Delta::DeltaGrow, 0);
    twice.sizeMultiplier = 2;
    CHECK(list.StyleFor(root, twice)->PointSize() == 24);

    // Toggling bold gives normal over bold and bold over normal.
    qzStyle* bold = list.AddNamed("Bold", With(list, root, Delta::DeltaMakeBold));
    CHECK(bold->Weight() == qzBOLD);
    CHECK(With(list, bold, Delta::DeltaToggleWeight, qzBOLD)->Weight() == qzNORMAL);
    CHECK(With(list, root, Delta::DeltaToggleWeight, qzBOLD)->Weight() == qzBOLD);
    qzStyle* italic = With(list, root, Delta::DeltaMakeItalic);
    CHECK(italic->FontStyle() == qzITALIC);
    CHECK(With(list, italic, Delta::DeltaSetStyle, qzSLANT)->FontStyle() == qzSLANT);

    // Underline: set, cleared, toggled.
    qzStyle* under = list.AddNamed("Under", With(list, root, Delta::DeltaSetUnderline, 1));
    CHECK(under->Underlined());
    CHECK_FALSE(With(list, under, Delta::DeltaSetUnderline, 0)->Underlined());
    CHECK_FALSE(With(list, under, Delta::DeltaToggleUnderline)->Underlined());
    CHECK(With(list, root, Delta::DeltaToggleUnderline)->Underlined());
    CHECK(With(list, root, Delta::DeltaSetAlignment, qzALIGN_MIDDLE)->Alignment() == qzALIGN_MIDDLE);

    // A colour set over a base whose foreground multiplier is 1 is exactly that colour.
    qzStyle* grown = With(list, root, Delta::DeltaGrow, 1);
    Delta cyan;
    cyan.SetForegroundColour("CYAN");
    qzStyle* coloured = list.StyleFor(grown, cyan);
    CHECK(Rgb(coloured->Foreground()) == "0,255,255");
    CHECK(coloured->PointSize() == 13);
    Delta red;
    red.SetBackgroundColour(qzColour(200, 10, 10));
    qzStyle* both = list.StyleFor(list.AddNamed("Cyan", coloured), red);
    CHECK(Rgb(both->Foreground()) == "0,255,255");
    CHECK(Rgb(both->Background()) == "200,10,10");
    // An unknown colour name changes nothing.
    Delta unknown;
    unknown.SetForegroundColour("NO SUCH COLOUR");
    CHECK(unknown.SameAs(Delta()));

    // Additions and multipliers are clamped to a channel's range.
    Delta brighter;
    brighter.foregroundAddition.Set(300, -20, 40);
    brighter.foregroundMultiplier.Set(1, 1, 2);
    CHECK(Rgb(list.StyleFor(both, brighter)->Foreground()) == "255,235,255");

    // The font follows the computed values.
    qzStyle* font = list.StyleFor(bold, Delta(Delta::DeltaGrow, 2));
    REQUIRE(font->Font());
    CHECK(font->Font()->GetPointSize() == 14);
    CHECK(font->Font()->GetWeight() == qzBOLD);
}

TEST_CASE("unnamed styles are unique, and fold onto their base's base")
{
    MediaRun run;
    qzStyleList list;
    qzStyle* root = list.RootStyle();
    qzStyle* a = With(list, root, Delta::DeltaMakeBold);
    int count = list.Count();
    CHECK(With(list, root, Delta::DeltaMakeBold) == a);
    CHECK(list.Count() == count);
    // A base outside the list is the root.
    qzStyleList other;
    CHECK(With(list, other.RootStyle(), Delta::DeltaMakeBold) == a);
    CHECK(With(list, nullptr, Delta::DeltaMakeBold) == a);

    // Grow then bold over an unnamed grow: one delta over the root.
    qzStyle* grow = With(list, root, Delta::DeltaGrow, 2);
    qzStyle* both = With(list, grow, Delta::DeltaMakeBold);
    CHECK(both->BaseStyle() == root);
    Delta merged;
    both->CopyDelta(merged);
    CHECK(merged.sizeAddition == 2);
    CHECK(merged.weightOn == qzBOLD);
    CHECK(both->PointSize() == 14);
    CHECK(both->Weight() == qzBOLD);
    // Asking for the merged delta directly finds the same style.
    CHECK(list.StyleFor(root, merged) == both);

    // A named base is not looked through.
    qzStyle* named = list.AddNamed("Grown", grow);
    CHECK(With(list, named, Delta::DeltaMakeBold)->BaseStyle() == named);
    // Nor is a delta that cannot be said as one: a toggle over a setting.
    qzStyle* toggled = With(list, a, Delta::DeltaToggleWeight, qzBOLD);
    CHECK(toggled->BaseStyle() == a);
    CHECK(toggled->Weight() == qzNORMAL);
}

TEST_CASE("an unnamed style is found by its base and delta as they are now, the first of equals first")
{
    MediaRun run;
    qzStyleList list;
    qzStyle* root = list.RootStyle();
    qzStyle* bold = With(list, root, Delta::DeltaMakeBold);
    qzStyle* italic = With(list, root, Delta::DeltaMakeItalic);
    qzStyle* under = With(list, root, Delta::DeltaSetUnderline, 1);
    // Now two styles say bold: the earlier one is found.
    REQUIRE(italic->ReplaceDelta(Delta(Delta::DeltaMakeBold)));
    CHECK(With(list, root, Delta::DeltaMakeBold) == bold);
    // Italic is no style's delta any more.
    int count = list.Count();
    qzStyle* again = With(list, root, Delta::DeltaMakeItalic);
    CHECK(again != italic);
    CHECK(list.Count() == count + 1);
    REQUIRE(bold->ReplaceDelta(Delta(Delta::DeltaGrow, 3)));
    CHECK(With(list, root, Delta::DeltaGrow, 3) == bold);
    CHECK(With(list, root, Delta::DeltaMakeBold) == italic);
    // A new base.
    qzStyle* named = list.AddNamed("Named", root);
    REQUIRE(under->SetBase(named));
    CHECK(With(list, named, Delta::DeltaSetUnderline, 1) == under);
    CHECK(With(list, root, Delta::DeltaSetUnderline, 1) != under);
    // Many styles, each found again.
    std::vector<qzStyle*> sizes;
    for (int k = 1; k <= 300; k++)
        sizes.push_back(With(list, root, Delta::DeltaSetSize, k));
    for (int k = 1; k <= 300; k++)
        CHECK(With(list, root, Delta::DeltaSetSize, k) == sizes[(size_t)k - 1]);
    list.ResetToRoot();
    CHECK(With(list, list.RootStyle(), Delta::DeltaSetSize, 5)->PointSize() == 5);
}

TEST_CASE("folding deltas: what merges and what is refused")
{
    struct Case {
        const char* what;
        Delta outer, inner;
        bool folds;
    };
    Delta scaled(Delta::DeltaGrow, 0);
    scaled.sizeMultiplier = 2;
    Delta colourScaled;
    colourScaled.backgroundMultiplier.Set(1, 0.5f, 1);
    Delta colourAdded;
    colourAdded.backgroundAddition.Set(0, 10, 0);
    Delta face;
    face.SetFaceName("Courier New");
    Delta alignToggle;
    alignToggle.alignmentOn = alignToggle.alignmentOff = qzALIGN_MIDDLE;
    Case cases[] = {
        {"grow after grow", Delta(Delta::DeltaGrow, 1), Delta(Delta::DeltaGrow, 2), true},
        {"a multiplier after an addition", scaled, Delta(Delta::DeltaGrow, 2), false},
        {"an addition after a multiplier", Delta(Delta::DeltaGrow, 2), scaled, true},
        {"a channel multiplier after its addition", colourScaled, colourAdded, false},
        {"a style toggle after a style", Delta(Delta::DeltaToggleStyle, qzITALIC), Delta(Delta::DeltaSetStyle, qzSLANT),
         false},
        {"a style toggle after a weight", Delta(Delta::DeltaToggleStyle, qzITALIC), Delta(Delta::DeltaMakeBold), true},
        {"a weight toggle after anything else", Delta(Delta::DeltaToggleWeight, qzBOLD), Delta(Delta::DeltaGrow, 1),
         false},
        {"the same weight toggle twice", Delta(Delta::DeltaToggleWeight, qzBOLD), Delta(Delta::DeltaToggleWeight, qzBOLD),
         true},
        {"an underline toggle after an underline", Delta(Delta::DeltaToggleUnderline), Delta(Delta::DeltaSetUnderline, 1),
         false},
        {"an alignment toggle after anything else", alignToggle, Delta(Delta::DeltaGrow, 1), false},
        {"a face after a family", face, Delta(Delta::DeltaSetFamily, qzROMAN), true},
    };
    for (Case& c : cases) {
        CAPTURE(c.what);
        Delta outer = c.outer;
        bool folded = outer.FoldIn(c.inner) != 0;
        CHECK(folded == c.folds);
        if (!c.folds)
            CHECK(outer.SameAs(c.outer));
    }

    Delta grow(Delta::DeltaGrow, 1);
    grow.FoldIn(Delta(Delta::DeltaGrow, 2));
    CHECK(grow.sizeAddition == 3);
    Delta twiceToggled(Delta::DeltaToggleWeight, qzBOLD);
    twiceToggled.FoldIn(Delta(Delta::DeltaToggleWeight, qzBOLD));
    CHECK(twiceToggled.SameAs(Delta()));
    // The outer face stays when the inner delta names a family.
    Delta courier = face;
    courier.FoldIn(Delta(Delta::DeltaSetFamily, qzROMAN));
    REQUIRE(courier.face);
    CHECK(std::string(courier.face) == "Courier New");
    CHECK(courier.family == -1);
    // An outer delta without a family takes the inner family and face.
    Delta plain(Delta::DeltaMakeBold);
    plain.FoldIn(face);
    REQUIRE(plain.face);
    CHECK(std::string(plain.face) == "Courier New");
    CHECK(plain.weightOn == qzBOLD);
}

TEST_CASE("named styles, join styles and adopting styles of another list")
{
    MediaRun run;
    qzStyleList list;
    qzStyle* root = list.RootStyle();
    qzStyle* bold = With(list, root, Delta::DeltaMakeBold);
    qzStyle* heading = list.AddNamed("Heading", With(list, bold, Delta::DeltaGrow, 6));
    CHECK(std::string(heading->Name()) == "Heading");
    CHECK(heading->PointSize() == 18);
    CHECK(heading->Weight() == qzBOLD);
    CHECK(list.FindByName("Heading") == heading);
    CHECK(list.FindByName("Missing") == nullptr);

    // AddNamed of a name already there answers it unchanged.
    int count = list.Count();
    CHECK(list.AddNamed("Heading", root) == heading);
    CHECK(heading->PointSize() == 18);
    CHECK(list.Count() == count);
    // "Standard" made like the root has the root's values and its own name.
    qzStyle* standard = list.AddNamed("Standard", root);
    CHECK(standard != root);
    CHECK(standard->BaseStyle() == root);
    CHECK(standard->PointSize() == 12);

    // A join style applies its shift's chain over its base.
    qzStyle* big = list.AddNamed("Big", With(list, root, Delta::DeltaGrow, 4));
    qzStyle* join = list.JoinStyleFor(big, heading);
    CHECK(join->IsJoinStyle());
    CHECK(join->BaseStyle() == big);
    CHECK(join->ShiftStyle() == heading);
    CHECK(join->PointSize() == 22);  // 12 + 4, then the heading's +6
    CHECK(join->Weight() == qzBOLD);
    Delta none;
    join->CopyDelta(none);
    CHECK(none.SameAs(Delta()));
    CHECK(list.JoinStyleFor(big, heading) == join);
    CHECK(list.JoinStyleFor(big, nullptr) == big);
    qzStyleList other;
    CHECK(list.JoinStyleFor(big, other.RootStyle()) == big);
    // A named style made like a join style is a join style too.
    qzStyle* namedJoin = list.AddNamed("Big heading", join);
    CHECK(namedJoin->IsJoinStyle());
    CHECK(namedJoin->PointSize() == 22);

    // Another list's styles: by name when the name is there, else rebuilt from their chains.
    qzStyle* theirHeading = other.AddNamed("Heading", With(other, other.RootStyle(), Delta::DeltaMakeItalic));
    CHECK(list.Adopt(theirHeading) == heading);
    qzStyle* theirs = With(other, other.AddNamed("Small", With(other, other.RootStyle(), Delta::DeltaShrink, 2)),
                           Delta::DeltaMakeItalic);
    qzStyle* ours = list.Adopt(theirs);
    CHECK(list.Holds(ours));
    CHECK(ours->PointSize() == 10);
    CHECK(ours->FontStyle() == qzITALIC);
    CHECK(list.FindByName("Small") == ours->BaseStyle());
    CHECK(list.Adopt(other.RootStyle()) == root);
    CHECK(list.Adopt(ours) == ours);
}

TEST_CASE("changing a style recomputes what depends on it and tells the watchers")
{
    MediaRun run;
    qzStyleList list;
    qzStyle* root = list.RootStyle();
    qzStyle* body = list.AddNamed("Body", With(list, root, Delta::DeltaGrow, 2));
    qzStyle* emphasis = list.AddNamed("Emphasis", With(list, body, Delta::DeltaMakeItalic));
    qzStyle* strong = With(list, emphasis, Delta::DeltaMakeBold);
    qzStyle* join = list.JoinStyleFor(body, strong);
    qzStyle* overJoin = With(list, join, Delta::DeltaToggleUnderline);
    CHECK(strong->PointSize() == 14);
    CHECK(join->PointSize() == 16);
    CHECK(overJoin->PointSize() == 16);

    std::vector<Notice> notices;
    int id = list.AddWatcher(Record, &notices);
    CHECK(body->ReplaceDelta(Delta(Delta::DeltaGrow, 10)));
    CHECK(body->PointSize() == 22);
    CHECK(emphasis->PointSize() == 22);
    CHECK(strong->PointSize() == 22);
    CHECK(strong->Weight() == qzBOLD);
    CHECK(join->PointSize() == 32);  // the chain of "strong" (+10) over "body" (22)
    CHECK(overJoin->PointSize() == 32);
    CHECK(overJoin->Underlined());
    // Every changed style, then once the end of the change.
    REQUIRE_FALSE(notices.empty());
    CHECK(notices.back().style == nullptr);
    int ends = 0;
    for (const Notice& n : notices)
        ends += n.style == nullptr;
    CHECK(ends == 1);
    for (qzStyle* changed : {body, emphasis, strong, join, overJoin}) {
        bool heard = false;
        for (const Notice& n : notices)
            heard = heard || n.style == changed;
        CHECK(heard);
    }

    // A buffer that loads into its list keeps hearing of its styles.
    list.ResetToRoot();
    CHECK(list.Count() == 1);
    notices.clear();
    list.AddNamed("Fresh", list.RootStyle());
    CHECK_FALSE(notices.empty());
    list.RemoveWatcher(id);
    notices.clear();
    list.AddNamed("Later", list.RootStyle());
    CHECK(notices.empty());
}

TEST_CASE("re-basing keeps every base ahead of its dependents and refuses loops")
{
    MediaRun run;
    qzStyleList list;
    qzStyle* root = list.RootStyle();
    qzStyle* a = list.AddNamed("A", With(list, root, Delta::DeltaMakeBold));
    qzStyle* aChild = With(list, a, Delta::DeltaGrow, 1);
    qzStyle* b = list.AddNamed("B", With(list, root, Delta::DeltaMakeItalic));
    qzStyle* after = With(list, b, Delta::DeltaGrow, 3);
    CHECK(list.IndexOf(a) < list.IndexOf(b));

    CHECK(a->SetBase(b));
    CHECK(a->BaseStyle() == b);
    CHECK(list.IndexOf(a) > list.IndexOf(b));
    CHECK(list.IndexOf(aChild) > list.IndexOf(a));
    CHECK(a->FontStyle() == qzITALIC);
    CHECK(aChild->FontStyle() == qzITALIC);
    CHECK(aChild->Weight() == qzBOLD);
    for (int i = 1; i < list.Count(); i++) {
        qzStyle* s = list.StyleAt(i);
        CHECK(list.IndexOf(s->BaseStyle()) < i);
    }
    CHECK(after->BaseStyle() == b);

    // A style may not become its own ancestor, nor take a base of another list.
    CHECK_FALSE(b->SetBase(aChild));
    CHECK_FALSE(b->SetBase(b));
    qzStyleList other;
    CHECK_FALSE(b->SetBase(other.RootStyle()));
    CHECK(b->BaseStyle() != aChild);
    CHECK(list.WouldLoop(b, aChild));
    CHECK_FALSE(list.WouldLoop(aChild, b));
    // None means the root.
    CHECK(a->SetBase(nullptr));
    CHECK(a->BaseStyle() == root);
    CHECK(a->FontStyle() == qzNORMAL);
    CHECK_FALSE(a->SetShift(b));  // only join styles have a shift

    // ReplaceNamed makes a style over, unless it would depend on itself.
    CHECK(list.ReplaceNamed("B", aChild) == b);
    CHECK(b->FontStyle() == qzNORMAL);
    CHECK(b->BaseStyle() == a);
    CHECK(list.IndexOf(b) > list.IndexOf(a));
    CHECK(after->PointSize() == 16);  // B's new grow of 1 (over A) under its own 3
    qzStyle* overB = With(list, b, Delta::DeltaShrink, 1);
    CHECK(list.ReplaceNamed("A", overB) == a);
    CHECK(a->BaseStyle() == root);
    CHECK(list.ReplaceNamed("Basic", b) == root);
    CHECK(root->PointSize() == 12);
}

TEST_CASE("the font menu's entries as deltas")
{
    MediaRun run;
    struct Case {
        int offset;
        Delta expected;
    };
    auto scaled = [](int command, float multiplier) {
        Delta d(command, 0);
        d.sizeMultiplier = multiplier;
        return d;
    };
    auto fore = [](const char* name) {
        Delta d;
        d.SetForegroundColour(*GlobalColourDatabase->FindColour(name));
        return d;
    };
    auto back = [](const char* name) {
        Delta d;
        d.SetBackgroundColour(*GlobalColourDatabase->FindColour(name));
        return d;
    };
    Case cases[] = {
        {0, Delta(Delta::DeltaSetFamily, qzDEFAULT)},
        {3, Delta(Delta::DeltaSetFamily, qzSCRIPT)},
        {5, Delta(Delta::DeltaSetFamily, qzMODERN)},
        {7, Delta(Delta::DeltaGrow, 1)},
        {12, Delta(Delta::DeltaGrow, 32)},
        {13, scaled(Delta::DeltaGrow, 2)},
        {16, scaled(Delta::DeltaGrow, 5)},
        {17, Delta(Delta::DeltaShrink, 1)},
        {22, Delta(Delta::DeltaShrink, 32)},
        {23, scaled(Delta::DeltaShrink, 1.0f / 2)},
        {26, scaled(Delta::DeltaShrink, 1.0f / 5)},
        {27, Delta(Delta::DeltaSetSize, 9)},
        {29, Delta(Delta::DeltaSetSize, 12)},
        {34, Delta(Delta::DeltaSetSize, 48)},
        {35, Delta(Delta::DeltaSetStyle, qzNORMAL)},
        {36, Delta(Delta::DeltaSetStyle, qzSLANT)},
        {37, Delta(Delta::DeltaSetStyle, qzITALIC)},
        {39, Delta(Delta::DeltaSetWeight, qzLIGHT)},
        {40, Delta(Delta::DeltaSetWeight, qzBOLD)},
        {41, Delta(Delta::DeltaSetUnderline, 0)},
        {42, Delta(Delta::DeltaSetUnderline, 1)},
        {43, Delta(Delta::DeltaToggleUnderline)},
        {44, Delta(Delta::DeltaSetAlignment, qzALIGN_TOP)},
        {45, Delta(Delta::DeltaSetAlignment, qzALIGN_MIDDLE)},
        {46, Delta(Delta::DeltaSetAlignment, qzALIGN_BOTTOM)},
        {47, fore("BLACK")},
        {55, fore("CYAN")},
        {57, fore("GREY")},
        {58, back("BLACK")},
        {60, back("RED")},
        {68, back("GREY")},
    };
    for (Case& c : cases) {
        CAPTURE(c.offset);
        Delta d(Delta::DeltaMakeBold);  // whatever was there goes
        CHECK(qzFontMenuDelta(c.offset, d));
        CHECK(d.SameAs(c.expected));
    }
    Delta d(Delta::DeltaSetUnderline, 0);
    CHECK_FALSE(qzFontMenuDelta(-1, d));
    CHECK_FALSE(qzFontMenuDelta(qzFONT_MENU_ENTRIES, d));
    CHECK(d.SameAs(Delta(Delta::DeltaSetUnderline, 0)));

    // "Other..." asks for the face.
    bool asked = false;
    morvatest::DialogAnswerer answerer([&](HWND dialog) {
        morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [&](HWND shown, const morvatest::SeenDialog& seen) {
            asked = seen.caption == "Select Face" && seen.text.find("Face name:") != std::string::npos;
            EnumChildWindows(shown, TypeFace, 0);
            HWND ok = morvatest::DialogAnswerer::FindButton(shown, "OK");
            morvatest::DialogAnswerer::Press(shown, GetDlgCtrlID(ok));
        });
    });
    Delta faced;
    CHECK(qzFontMenuDelta(6, faced));
    CHECK(asked);
    REQUIRE(faced.face);
    CHECK(std::string(faced.face) == "Courier New");
    CHECK(faced.family == -1);

    // The face reaches the font of a style and of the styles over it.
    qzStyleList list;
    qzStyle* courier = list.AddNamed("Courier", list.StyleFor(list.RootStyle(), faced));
    qzStyle* boldCourier = With(list, courier, Delta::DeltaMakeBold);
    REQUIRE(boldCourier->Font());
    REQUIRE(boldCourier->Font()->GetFaceName());
    CHECK(std::string(boldCourier->Font()->GetFaceName()) == "Courier New");
    CHECK(With(list, boldCourier, Delta::DeltaSetFamily, qzSWISS)->Font()->GetFaceName() == nullptr);
}

TEST_CASE("the default point size comes from \"defaultFontSize\"")
{
    morvatest::WinIniGuard guard(AppName, "defaultFontSize");
    guard.Set(nullptr);
    {
        MediaRun run;
        CHECK(qzMediaDefaultPointSize == 12);
        CHECK(qzDefaultStyleList->RootStyle()->PointSize() == 12);
    }
    guard.Set("20");
    {
        MediaRun run;
        CHECK(qzMediaDefaultPointSize == 20);
        qzStyleList list;
        CHECK(list.RootStyle()->PointSize() == 20);
        // The plain delta sets the default size.
        qzStyle* big = With(list, list.RootStyle(), Delta::DeltaGrow, 10);
        CHECK(With(list, big, Delta::DeltaPlain)->PointSize() == 20);
    }
    qzMediaDefaultPointSize = 12;
}

namespace {

// Two lists of styles of every kind, compared position by position after a round trip.
void Fill(qzStyleList& list)
{
    qzStyle* root = list.RootStyle();
    qzStyle* bold = With(list, root, Delta::DeltaMakeBold);
    Delta face;
    face.SetFaceName("Courier New");
    face.sizeMultiplier = 1.5f;
    face.foregroundAddition.Set(10, -20, 300);
    face.backgroundMultiplier.Set(0.25f, 1, 2);
    qzStyle* code = list.AddNamed("Code", list.StyleFor(bold, face));
    qzStyle* heading = list.AddNamed("Heading", With(list, code, Delta::DeltaToggleUnderline));
    list.JoinStyleFor(bold, heading);
    list.AddNamed("Joined", list.JoinStyleFor(code, bold));
    With(list, heading, Delta::DeltaSetAlignment, qzALIGN_TOP);
    list.AddNamed("Standard", root);
}

// Styles are compared through the positions they were read at: a list that held some of them
// already keeps them in its own places.
void CheckSame(qzStyleList& original, qzStyleList& read)
{
    REQUIRE(read.ReadCount() == original.Count());
    for (int i = 0; i < original.Count(); i++) {
        CAPTURE(i);
        qzStyle* x = original.StyleAt(i);
        qzStyle* y = read.ReadStyleAt(i);
        REQUIRE(read.Holds(y));
        CHECK(std::string(x->Name() ? x->Name() : "") == (y->Name() ? y->Name() : ""));
        CHECK(x->IsJoinStyle() == y->IsJoinStyle());
        if (i == 0)
            continue;
        CHECK(read.ReadStyleAt(original.IndexOf(x->BaseStyle())) == y->BaseStyle());
        if (x->IsJoinStyle())
            CHECK(read.ReadStyleAt(original.IndexOf(x->ShiftStyle())) == y->ShiftStyle());
        Delta dx, dy;
        x->CopyDelta(dx);
        y->CopyDelta(dy);
        CHECK(dx.SameAs(dy));
        CHECK(x->PointSize() == y->PointSize());
        CHECK(x->Weight() == y->Weight());
        CHECK(x->Underlined() == y->Underlined());
        CHECK(x->Alignment() == y->Alignment());
        CHECK(Rgb(x->Foreground()) == Rgb(y->Foreground()));
        CHECK(Rgb(x->Background()) == Rgb(y->Background()));
        CHECK(x->Font() == y->Font());
    }
}

}  // namespace

TEST_CASE("style-list records round-trip; a shared list is written once, then by its number")
{
    MediaRun run;
    qzStyleList first, second;
    Fill(first);
    With(second, second.RootStyle(), Delta::DeltaMakeItalic);

    qzStyleList::BeginStreamPass();
    std::string bytes = Written([&](qzMediaWriter& w) {
        first.WriteRecord(w);
        first.WriteRecord(w);
        second.WriteRecord(w);
    });
    CHECK(first.StreamNumber() == 1);
    CHECK(second.StreamNumber() == 2);
    qzStyleList::EndStreamPass();
    CHECK(first.StreamNumber() == 0);
    // The first record: number 1, the count, then each style after the root.
    CHECK(Hex(bytes.substr(0, 2)) == "01 " + Hex(std::string(1, (char)first.Count())));
    // The second record of the same list is its number alone, and the next list is number 2.
    Written([&](qzMediaWriter& w) {
        qzStyleList::BeginStreamPass();
        first.WriteRecord(w);
        long one = w.Tell();
        first.WriteRecord(w);
        CHECK(w.Tell() == one + 1);
        qzStyleList::EndStreamPass();
    });

    qzStyleList readFirst, readSecond;
    StringReader in(bytes);
    qzStyleList::BeginStreamPass();
    CHECK(qzStyleList::ReadRecord(in.reader, &readFirst) == &readFirst);
    CHECK(readFirst.ReadCount() == first.Count());
    CHECK(readFirst.ReadStyleAt(0) == readFirst.RootStyle());
    CHECK(std::string(readFirst.ReadStyleAt(3)->Name()) == "Code");
    CHECK(readFirst.ReadStyleAt(99) == readFirst.RootStyle());
    CHECK(readFirst.ReadStyleAt(-1) == readFirst.RootStyle());
    // The same number again answers the list read before, reading nothing more.
    qzStyleList unused;
    CHECK(qzStyleList::ReadRecord(in.reader, &unused) == &readFirst);
    CHECK(unused.Count() == 1);
    CHECK(qzStyleList::ReadRecord(in.reader, &readSecond) == &readSecond);
    CHECK(in.reader.IsOk());
    CHECK(in.reader.Tell() == (long)bytes.size());
    CheckSame(first, readFirst);
    CheckSame(second, readSecond);
    qzStyleList::EndStreamPass();
    CHECK(readFirst.ReadCount() == 0);
    CHECK(readFirst.FindByName("Joined")->IsJoinStyle());
    // Read into a list of the root alone, the styles are those written, each in its place: the list
    // writes the same record again, and does not grow from one load and save to the next.
    CHECK(readFirst.Count() == first.Count());
    auto nameAt = [](qzStyleList& list, int i) {
        const char* name = list.StyleAt(i)->Name();
        return std::string(name ? name : "-");
    };
    for (int i = 0; i < first.Count(); i++) {
        CAPTURE(i);
        CHECK(nameAt(readFirst, i) == nameAt(first, i));
    }
    auto record = [](qzStyleList& list) {
        return Written([&](qzMediaWriter& w) {
            qzStyleList::BeginStreamPass();
            list.WriteRecord(w);
            qzStyleList::EndStreamPass();
        });
    };
    CHECK(Hex(record(readFirst)) == Hex(record(first)));

    // Read again into a list that has them all: equal styles are found, not made again.
    int count = readFirst.Count();
    StringReader again(bytes);
    qzStyleList::BeginStreamPass();
    CHECK(qzStyleList::ReadRecord(again.reader, &readFirst) == &readFirst);
    qzStyleList::EndStreamPass();
    CHECK(readFirst.Count() == count);
}

// Divided shapes: the regions stacked by proportion, the separators drawn (by pixels), the
// separator handles and their drags, the attachment points down the sides, copies, and the
// separator dialog.
#include "shape_fixture.h"
#include "shapes/ControlPoint.h"
#include "shapes/DividedObject.h"
#include "support/dialog_answerer.h"

using namespace shapetest;

namespace {

// A divided shape of that size at (200, 150) with regions of the given y proportions (-1 unset).
DividedObject* Stacked(float w, float h, std::initializer_list<float> proportions)
{
    DividedObject* shape = new DividedObject(w, h);
    shape->SetX(200);
    shape->SetY(150);
    for (float p : proportions) {
        ObjectRegion* region = new ObjectRegion;
        region->SetProportions(-1, p);
        shape->AddRegion(region);
    }
    shape->SetRegionSizes();
    return shape;
}

ObjectRegion* Region(CanvasObject* shape, int n)
{
    return (ObjectRegion*)shape->GetRegions().Nth(n)->Data();
}

// "height@offset" of each region.
std::string Layout(CanvasObject* shape)
{
    std::string out;
    for (qzNode* node = shape->GetRegions().First(); node; node = node->Next()) {
        float w, h, x, y;
        ((ObjectRegion*)node->Data())->GetSize(&w, &h);
        ((ObjectRegion*)node->Data())->GetPosition(&x, &y);
        out += (out.empty() ? "" : " ") + Fmt("%g@%g", h, y);
    }
    return out;
}

// The y of each separator handle.
std::string SeparatorHandles(CanvasObject* shape)
{
    std::string out;
    for (qzNode* node = shape->GetControlPoints().First(); node; node = node->Next()) {
        ControlPoint* handle = (ControlPoint*)node->Data();
        if (handle->IsKindOf(QZ_CLASSINFO(DividedObjectControlPoint)))
            out += (out.empty() ? "" : " ") + Fmt("%g", shape->GetY() + handle->GetYOffset(), 0);
    }
    return out;
}

// The rows of the shape's box (left + 2 to right - 2) that are drawn on somewhere.
std::vector<int> DrawnRows(const morvatest::Pixels& pixels, int left, int right, int top, int bottom)
{
    std::vector<int> rows;
    for (int y = top; y <= bottom; ++y)
        for (int x = left + 2; x <= right - 2; ++x)
            if (pixels.At(x, y) != kWhite) {
                rows.push_back(y);
                break;
            }
    return rows;
}

}  // namespace

TEST_CASE("regions share the height by their proportions")
{
    ShapeRun run;
    struct {
        std::initializer_list<float> proportions;
        const char* layout;
    } cases[] = {
        // 90 high, centred at 150: the top is 105.
        {{-1, -1, -1}, "30@-30 30@0 30@30"},
        {{0.5f, 0.5f, 0.5f}, "45@-22.5 45@22.5 45@45"},
        // Exactly 0 is unset for the layout.
        {{0, -1, -1}, "30@-30 30@0 30@30"},
        {{0.25f, -1}, "22.5@-33.75 45@0"},
    };
    for (const auto& k : cases) {
        DividedObject* shape = Stacked(120, 90, k.proportions);
        CHECK(Layout(shape) == k.layout);
        delete shape;
    }
    DividedObject* shape = Stacked(120, 90, {-1, -1, -1});
    shape->SetSize(120, 60);
    CHECK(Layout(shape) == "20@-20 20@0 20@20");
    delete shape;

    DividedObject empty(100, 50);
    empty.SetRegionSizes();
    CHECK(empty.GetRegions().Number() == 0);
    DividedObject* made = (DividedObject*)QZ_CLASSINFO(DividedObject)->CreateObject();
    float w, h;
    made->GetOwnSize(&w, &h);
    CHECK((w == 100.0f && h == 50.0f && made->GetRegions().Number() == 0));
    delete made;
}

TEST_CASE("separators are drawn under every region but the last, with the region's pen")
{
    struct {
        std::initializer_list<float> proportions;
        const char* invisible;  // the region whose pen is "Invisible", or none
        std::vector<int> rows;  // drawn rows inside the box (top 105, bottom 195)
    } cases[] = {
        {{-1, -1, -1}, nullptr, {135, 165}},
        // The third box is empty; its separator would be at the bottom, which has none.
        {{0.5f, 0.5f, 0.5f}, nullptr, {150}},
        // A proportion of exactly 0 draws its region empty at the top.
        {{0, -1, -1}, nullptr, {135}},
        {{-1, -1, -1}, "first", {165}},
    };
    for (const auto& k : cases) {
        PaperRun run;
        DividedObject* shape = Stacked(120, 90, k.proportions);
        run.Place(shape, 200, 150);
        if (k.invisible)
            Region(shape, 0)->SetPenColour("Invisible");
        std::vector<int> rows = DrawnRows(run.Fresh(), 140, 260, 107, 193);
        CHECK(rows == k.rows);
        delete shape;
    }
}

TEST_CASE("separator handles sit on the separators and move them when dragged")
{
    PaperRun run;
    DividedObject* shape = Stacked(120, 90, {-1, -1, -1});
    run.Place(shape, 200, 150);
    shape->Select(TRUE);
    CHECK(shape->GetControlPoints().Number() == 8 + 2);
    CHECK(SeparatorHandles(shape) == "135 165");

    // Past the next separator, or above the region's top: nothing changes.
    for (float to : {170.0f, 200.0f, 100.0f}) {
        CAPTURE(to);
        Drag(run.canvas, 200, 135, 200, to);
        CHECK(Layout(shape) == "30@-30 30@0 30@30");
        float px, py;
        Region(shape, 0)->GetProportions(&px, &py);
        CHECK(py == -1.0f);
    }
    Drag(run.canvas, 200, 135, 200, 150);
    float px, py;
    Region(shape, 0)->GetProportions(&px, &py);
    CHECK((px == 0.0f && py == doctest::Approx(0.5)));
    Region(shape, 1)->GetProportions(&px, &py);
    CHECK(py == doctest::Approx(15.0 / 90));
    CHECK(Layout(shape) == "45@-22.5 15@7.5 30@30");
    CHECK(SeparatorHandles(shape) == "150 165");
    shape->Select(FALSE);
    delete shape;
}

TEST_CASE("attachments run clockwise: the top, the right sides of the regions, the bottom, the left sides")
{
    ShapeRun run;
    DividedObject* shape = Stacked(120, 90, {-1, -1, -1});
    shape->SetAttachmentMode(TRUE);
    CHECK(shape->GetNumberOfAttachments() == 8);
    CHECK(shape->AttachmentIsValid(7));
    CHECK_FALSE(shape->AttachmentIsValid(8));
    CHECK_FALSE(shape->AttachmentIsValid(-1));
    struct {
        int attachment;
        float x, y;
    } points[] = {
        {0, 200, 105}, {1, 260, 120}, {2, 260, 150}, {3, 260, 180},
        {4, 200, 195}, {5, 140, 180}, {6, 140, 150}, {7, 140, 120},
    };
    for (const auto& p : points) {
        CAPTURE(p.attachment);
        float x, y;
        CHECK(shape->GetAttachmentPosition(p.attachment, &x, &y));
        CHECK((x == p.x && y == p.y));
    }
    // With spacing, the 2nd of 3 lines at the top lies at left + 60, on a region's side a
    // quarter of the way further down.
    shape->SetSpaceAttachments(TRUE);
    float x, y;
    shape->GetAttachmentPosition(0, &x, &y, 1, 3);
    CHECK((x == 140 + 60 && y == 105));
    shape->GetAttachmentPosition(2, &x, &y, 0, 3);
    CHECK((x == 260 && y == 135 + 7.5f));
    // Attachment mode off: the centre.
    shape->SetAttachmentMode(FALSE);
    shape->GetAttachmentPosition(1, &x, &y);
    CHECK((x == 200 && y == 150));
    delete shape;
}

TEST_CASE("a copy has the regions, their proportions and pens")
{
    ShapeRun run;
    DividedObject* shape = Stacked(120, 90, {0.25f, 0.75f});
    Region(shape, 0)->SetPenColour("RED");
    DividedObject* copy = (DividedObject*)shape->Clone();
    float w, h, px, py;
    copy->GetOwnSize(&w, &h);
    CHECK((w == 120 && h == 90));
    REQUIRE(copy->GetRegions().Number() == 2);
    Region(copy, 1)->GetProportions(&px, &py);
    CHECK(py == 0.75f);
    CHECK(std::string(Region(copy, 0)->GetPenColour()) == "RED");
    delete copy;
    delete shape;
}

namespace {

// Chooses in the dialog's combo boxes (colour and style of each separator, in order), then
// presses the button.
void AnswerSeparators(HWND dialog, std::vector<std::pair<int, const char*>> choices, const char* button)
{
    std::vector<HWND> combos;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (_stricmp(morvatest::WindowClass(child).c_str(), "ComboBox") == 0)
            combos.push_back(child);
    REQUIRE(combos.size() == 4);
    for (const auto& choice : choices)
        SendMessageA(combos[choice.first], CB_SELECTSTRING, (WPARAM)-1, (LPARAM)choice.second);
    morvatest::DialogAnswerer::Press(dialog, GetDlgCtrlID(morvatest::DialogAnswerer::FindButton(dialog, button)));
}

}  // namespace

TEST_CASE("the separator dialog sets the separators' colours and styles; one region opens none")
{
    PaperRun run;
    DividedObject* single = run.Place(Stacked(120, 90, {-1}), 100, 100);
    {
        morvatest::DialogAnswerer answerer(IDOK);
        single->OnRightClick(100, 100, KEY_CTRL, 0);
        CHECK(answerer.Count() == 0);
    }
    delete single;

    DividedObject* shape = run.Place(Stacked(120, 90, {-1, -1, -1}), 200, 150);
    Region(shape, 1)->SetPenStyle(qzLONG_DASH);
    {
        morvatest::DialogAnswerer answerer(
            [](HWND h) { AnswerSeparators(h, {{0, "Invisible"}, {3, "Dot"}}, "Cancel"); });
        shape->OnRightClick(200, 150, KEY_CTRL, 0);
        REQUIRE(answerer.Count() == 1);
        CHECK(answerer.Seen()[0].caption == "Divided object properties");
        CHECK(answerer.Seen()[0].text.find("Region 1") != std::string::npos);
        CHECK(answerer.Seen()[0].text.find("Region 2") != std::string::npos);
    }
    CHECK(std::string(Region(shape, 0)->GetPenColour()) == "BLACK");
    CHECK(Region(shape, 1)->GetPenStyle() == qzLONG_DASH);
    {
        morvatest::DialogAnswerer answerer(
            [](HWND h) { AnswerSeparators(h, {{0, "Invisible"}, {3, "Dot"}}, "OK"); });
        shape->OnRightClick(200, 150, KEY_CTRL, 0);
        CHECK(answerer.Count() == 1);
    }
    CHECK(std::string(Region(shape, 0)->GetPenColour()) == "Invisible");
    CHECK(Region(shape, 0)->GetPen() == nullptr);
    CHECK(Region(shape, 1)->GetPenStyle() == qzDOT);
    CHECK(Region(shape, 1)->GetPen()->GetStyle() == qzDOT);
    CHECK(DrawnRows(run.Fresh(), 140, 260, 107, 193) == std::vector<int>{165});
    qzTheApp->OnIdle();
    delete shape;
}

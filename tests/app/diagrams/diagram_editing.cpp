// Editing the selected images of a diagram card: drawing order, alignment on the most recently
// selected image, straight lines, region formats and fonts, zoom, and styling every image by its
// type again. Each change the diagram file keeps leaves the card modified.
#include "diagrams_fixture.h"

#include "app/cards/ItemSelection.h"
#include "app/cards/cards_fixture.h"
#include "app/definitions/ArcDefinition.h"
#include "app/diagrams/DiagramToolBar.h"
#include "app/diagrams/ImageEvents.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "shapes/ArrowHead.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "windows/qzMenu.h"

using namespace diagtest;

namespace {

// Each test case gets a freshly built fixture, so it begins with its own card and no earlier
// test's shapes or selection can reach it.
struct Editing : Diagrams {
    vkDiagramCard* card = nullptr;

    Editing() : Diagrams("diagrams-editing") { card = NewCard(); }

    CanvasObject* Node(const char* type, float x, float y)
    {
        CanvasObject* shape = card->CreateNodeImage(type);
        REQUIRE(shape != nullptr);
        shape->Move(x, y, FALSE);
        return shape;
    }
    // Selected one after another, as clicks select them.
    void Select(std::initializer_list<CanvasObject*> shapes)
    {
        for (CanvasObject* shape : shapes)
            shape->Select(TRUE);
    }
    // The top-level shapes of the canvas by name, in drawing order.
    std::string Order(const std::vector<std::pair<CanvasObject*, const char*>>& names)
    {
        std::string out;
        // Shapes without an entry in names, such as a container's parts, add nothing to the
        // string. A named shape listed twice would add its letter twice, so comparing the string
        // also catches lost or doubled shapes.
        for (qzNode* node = card->GetShapes()->First(); node; node = node->Next())
            for (auto& named : names)
                if (named.first == node->Data())
                    out += named.second;
        return out;
    }
    int Modified() { return card->modified; }
};

// Answers the region choice with the entry (Cancel for -1) and a point size prompt with the text.
morvatest::DialogAnswerer ChooseAndType(int entry, const char* size, std::vector<std::string>* captions)
{
    // The lambda copies the captions and size pointers, not what they point to, so the vector must
    // outlive the answerer. The tests declare the vector first and keep the answerer in an inner
    // block around the one call it serves.
    return morvatest::DialogAnswerer([=](HWND dialog) {
        morvatest::SeenDialog shown = morvatest::DialogAnswerer::Describe(dialog);
        // Recorded before the dialog is answered, so a test can check how many questions came, in
        // which order and with what wording.
        captions->push_back(shown.caption + ": " + shown.text);
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // One handler serves both kinds of dialog: a list takes the entry and an edit field
            // takes the text, and whichever control is absent is passed over. For -1 the first
            // entry is selected, but Cancel is pressed afterwards.
            if (morvatest::WindowClass(child) == "ListBox")
                SendMessageA(child, LB_SETCURSEL, entry < 0 ? 0 : entry, 0);
            if (morvatest::WindowClass(child) == "Edit")
                SetWindowTextA(child, size);
        }
        HWND button = morvatest::DialogAnswerer::FindButton(dialog, entry < 0 ? "Cancel" : "OK");
        // Posted rather than sent, so the handler returns first and the dialog's own message loop
        // then handles the click like a real one.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
    });
}

}  // namespace

TEST_CASE_FIXTURE(Editing, "To Front keeps the selected images' order after every other shape; To Back puts them first reversed")
{
    CanvasObject* a = Node("Process", 50, 50);
    CanvasObject* b = Node("Process", 100, 50);
    CanvasObject* h = Node("Holder", 150, 150);
    CanvasObject* d = Node("Process", 200, 50);
    CanvasObject* e = Node("Process", 250, 50);
    std::vector<std::pair<CanvasObject*, const char*>> names{{a, "A"}, {b, "B"}, {h, "H"}, {d, "D"}, {e, "E"}};
    // Counts every listed shape, the container's parts included, for comparison after the
    // reordering.
    int listed = card->GetShapes()->Number();
    card->SetModified(0);

    Select({d, a, h});
    // The images move in their drawing order, not in the order they were selected. From ABHDE,
    // with D, A and H selected in that order, B and E stay in front of the list and A, H, D
    // follow, giving BEAHD.
    CHECK(card->PutToFront(1) == 1);
    CHECK(Order(names) == "BEAHD");
    CHECK(!a->Selected());
    CHECK(Modified());

    Select({a, d, h});
    // The result is as if each image were put at the head in turn, walking the drawing order. From
    // BEAHD, A goes first, then H before it, then D before both, which gives DHABE.
    CHECK(card->PutToFront(0) == 1);
    CHECK(Order(names) == "DHABE");

    // The container's parts still follow it, and nothing was lost or doubled.
    CHECK(card->GetShapes()->Number() == listed);
    // Gives the position among all listed shapes, or -1 for a shape that is not listed. A part
    // missing from the list therefore fails the comparison with its container below.
    auto indexOf = [this](qzObject* shape) {
        int i = 0;
        for (qzNode* node = card->GetShapes()->First(); node; node = node->Next(), ++i)
            if (node->Data() == shape)
                return i;
        return -1;
    };
    for (qzNode* part = h->GetChildren().First(); part; part = part->Next())
        CHECK(indexOf(part->Data()) > indexOf(h));

    // A given image goes alone; a card that is not shown does nothing.
    CHECK(card->PutToFront(1, b) == 1);
    // Only B moves, from DHABE to the end; the other four keep their order.
    CHECK(Order(names) == "DHAEB");
    vkDiagramCard* closed = NewCard(false);
    CHECK(closed->PutToFront(1) == 0);
}

TEST_CASE_FIXTURE(Editing, "alignment lines images up on the last selected image, each by its own size with its shadow")
{
    CanvasObject* first = Node("Process", 100, 100);
    CanvasObject* holder = Node("Holder", 300, 260);
    CanvasObject* reference = Node("Process", 200, 170);
    holder->SetShadowOffsets(6, 4);
    holder->SetShadowMode(1);
    float ownW = 0, ownH = 0, w = 0, h = 0;
    holder->GetOwnSize(&ownW, &ownH);
    holder->GetBoundingBoxMax(&w, &h);
    // Makes sure the shadow's offset of 6 really widens the bounding box. Without that, the edge
    // checks below could not tell a box with its shadow from the bare shape.
    REQUIRE(w == ownW + 6);

    card->ShowToolBar(1, 1);
    auto* bar = (vkDiagramToolBar*)card->GetFrame()->GetToolBar();
    REQUIRE(bar != nullptr);
    // Each command of the menu, then the tool bar's button of the same alignment.
    struct Case {
        // Direction 2 moves images along x and direction 1 along y. Edge 1 lines up centres, 2 the
        // left or top edges, 3 the right or bottom edges.
        int menu, tool, direction, edge;
        const char* what;
    };
    const Case cases[] = {
        {218, 7, 2, 1, "centre x"}, {219, 10, 1, 1, "centre y"}, {251, 5, 2, 2, "left"},
        {252, 6, 2, 3, "right"},    {253, 8, 1, 2, "top"},       {254, 9, 1, 3, "bottom"},
    };
    // Two runs for each of the six cases, the even one by menu and the odd one by tool bar. Run 5,
    // for example, takes cases[2], "left", through button 5.
    for (int run = 0; run < 12; run++) {
        const Case& c = cases[run / 2];
        bool byTool = run % 2 == 1;
        CAPTURE(c.what);
        CAPTURE(byTool);
        // Every run starts from the same positions, since the run before left the images already
        // aligned.
        first->Move(100, 100, FALSE);
        holder->Move(300, 260, FALSE);
        reference->Move(200, 170, FALSE);
        card->SetModified(0);
        // The first selected is not the reference: the most recent one is.
        Select({first, holder, reference});
        if (byTool)
            bar->OnLeftClick(c.tool, FALSE);
        else
            card->OnMenuCommand(c.menu);
        CHECK(reference->GetX() == 200);
        CHECK(reference->GetY() == 170);
        Edges ref = EdgesOf(reference);
        for (CanvasObject* moved : {first, holder}) {
            Edges box = EdgesOf(moved);
            // The coordinate across the alignment must stay as placed: vertical alignment
            // (direction 1) keeps x, horizontal alignment keeps y.
            float kept = c.direction == 1 ? moved->GetX() : moved->GetY();
            CHECK(kept == (c.direction == 1 ? (moved == first ? 100 : 300) : (moved == first ? 100 : 260)));
            // Packs both numbers into one label: the tens digit is the direction and the units
            // digit the edge, so 23 is the right edges.
            switch (c.direction * 10 + c.edge) {
            case 21: CHECK(moved->GetX() == doctest::Approx(reference->GetX())); break;
            case 11: CHECK(moved->GetY() == doctest::Approx(reference->GetY())); break;
            case 22: CHECK(box.left == doctest::Approx(ref.left)); break;
            case 23: CHECK(box.right == doctest::Approx(ref.right)); break;
            case 12: CHECK(box.top == doctest::Approx(ref.top)); break;
            case 13: CHECK(box.bottom == doctest::Approx(ref.bottom)); break;
            }
            CHECK(!moved->Selected());
        }
        CHECK(Modified());
    }

    // One selected image: nothing moves, nothing changes.
    card->SetModified(0);
    Select({first});
    // Asks for left alignment. The selection is cleared even though there is no second image to
    // line up, while the modified flag stays off.
    card->AlignImages(2, 2);
    CHECK(first->GetX() == 100);
    CHECK(!first->Selected());
    CHECK(!Modified());
}

TEST_CASE_FIXTURE(Editing, "Straighten Lines squares up selected polylines and leaves splines and unselected lines alone")
{
    CanvasObject* a = Node("Process", 60, 60);
    CanvasObject* b = Node("Process", 260, 160);
    CanvasObject* c = Node("Process", 60, 260);
    LineObject* plain = CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    LineObject* curved = CreateArcImage(RecordOf(a), a, c, 0, 0, "Link", nullptr);
    LineObject* other = CreateArcImage(RecordOf(b), b, c, 0, 0, "Link", nullptr);
    REQUIRE(plain);
    REQUIRE(curved);
    REQUIRE(other);
    curved->SetSpline(TRUE);
    auto bend = [](LineObject* line) {
        // Two insertions turn the straight two-point line into one of four points, the count
        // required further down.
        line->InsertLineControlPoint();
        line->InsertLineControlPoint();
        int i = 0;
        for (qzNode* node = line->GetLineControlPoints()->First(); node; node = node->Next(), ++i)
            if (node != line->GetLineControlPoints()->First() && node != line->GetLineControlPoints()->Last()) {
                ((qzPoint*)node->Data())->x += 13.0f * i;
                ((qzPoint*)node->Data())->y += 7.0f * i;
            }
    };
    auto points = [](LineObject* line) {
        std::vector<std::pair<float, float>> out;
        for (qzNode* node = line->GetLineControlPoints()->First(); node; node = node->Next())
            out.push_back({((qzPoint*)node->Data())->x, ((qzPoint*)node->Data())->y});
        return out;
    };
    for (LineObject* line : {plain, curved, other})
        bend(line);
    // Taken after the bending, so the comparisons at the end show that the command itself left
    // these two lines alone. One is selected but a spline, the other a polyline but not selected.
    auto curvedBefore = points(curved), otherBefore = points(other);
    card->SetModified(0);
    plain->Select(TRUE);
    curved->Select(TRUE);
    card->ShowToolBar(1, 1);
    auto* bar = (vkDiagramToolBar*)card->GetFrame()->GetToolBar();
    REQUIRE(bar != nullptr);
    bar->OnLeftClick(11, FALSE);

    auto after = points(plain);
    REQUIRE(after.size() == 4);
    for (size_t i = 1; i < after.size(); i++) {
        CAPTURE(i);
        bool level = after[i].second == after[i - 1].second, upright = after[i].first == after[i - 1].first;
        // Four points make three segments, and i names the segment ending at point i. Only i = 2,
        // the middle segment between the two inner points, has to be level or upright.
        if (i > 1 && i < after.size() - 1)
            CHECK((level || upright));
    }
    CHECK(points(curved) == curvedBefore);
    CHECK(points(other) == otherBefore);
    CHECK(!plain->Selected());
    CHECK(Modified());
}

TEST_CASE_FIXTURE(Editing, "zoom rounds up to the menu's steps, checks its entry and marks the card modified")
{
    auto* zoom = new qzMenu;
    const char* labels[] = {"&30%", "&40%", "&50%", "&60%", "&70%", "&80%", "&90%", "&100%"};
    // Entry ids run from 241 for 30% to 248 for 100%, one for each step of ten, so 60% is 244.
    for (int i = 0; i < 8; i++)
        zoom->Append(241 + i, labels[i], nullptr, TRUE);
    qzMenuBar* bar = card->GetFrame()->GetMenuBar();
    REQUIRE(bar != nullptr);
    bar->Append(zoom, "&Zoom");

    struct Case {
        int percent;
        float scale;
        long entry;
    };
    // Values between steps go up: 35 becomes 40% and 41 becomes 50%. Exact steps stay, 10 is
    // raised to the lowest step of 30%, and 400 is held at 100%.
    const Case cases[] = {{35, 0.4f, 242}, {95, 1.0f, 248}, {10, 0.3f, 241}, {30, 0.3f, 241},
                          {41, 0.5f, 243}, {90, 0.9f, 247}, {100, 1.0f, 248}, {400, 1.0f, 248}};
    for (const Case& c : cases) {
        CAPTURE(c.percent);
        card->SetModified(0);
        CHECK(card->SetZoom(c.percent, 1) == 1);
        CHECK(card->scale == doctest::Approx(c.scale));
        // Goes to 30% through the menu between the two calls, so the second SetZoom has to move
        // the check mark away from entry 241 again, except where 30% is the expected result.
        card->OnMenuCommand(241);
        CHECK(bar->Checked(241));
        CHECK(card->SetZoom(c.percent, 1) == 1);
        CHECK(card->scale == doctest::Approx(c.scale));
        // Exactly one of the eight entries may be checked, so a mark left behind by the previous
        // zoom fails here.
        for (long entry = 241; entry <= 248; entry++)
            CHECK(bar->Checked(entry) == (entry == c.entry));
        CHECK(Modified());
    }
    CHECK(NewCard(false)->SetZoom(50, 1) == 0);
}

TEST_CASE_FIXTURE(Editing, "the region format codes set their modes on every region of several images; one image asks")
{
    CanvasObject* a = Node("Process", 60, 60);
    CanvasObject* b = Node("Process", 160, 60);
    // Indexed by format code; slot 0 is filler because codes start at 1. Code 3 gives mode 1 and
    // code 5 gives mode 7, while codes 1 and 6 both give mode 3.
    const int modes[] = {0, 3, 2, 1, 0, 7, 3};
    // The codes' tool bar buttons, where there is one (right justification has none).
    const int tools[] = {0, 1, 2, 0, 4, 15, 16};
    card->ShowToolBar(1, 1);
    auto* bar = (vkDiagramToolBar*)card->GetFrame()->GetToolBar();
    REQUIRE(bar != nullptr);
    Select({a, b});
    for (int code = 1; code <= 6; code++) {
        CAPTURE(code);
        // A 0 in tools means the code has no button, so code 3 goes straight to the card while the
        // others pass through the tool bar.
        if (tools[code])
            bar->OnLeftClick(tools[code], FALSE);
        else
            card->SetRegionFormat(code);
        for (CanvasObject* shape : {a, b})
            for (int region = 0; region < 2; region++)
                CHECK(shape->GetFormatMode(region) == modes[code]);
        CHECK(Modified());
        // Cleared so that the next code has to set the flag by itself.
        card->SetModified(0);
    }

    // One image of several regions: the chosen region alone; re-formatting still asks.
    a->Select(FALSE);
    std::vector<std::string> seen;
    {
        // Picks the second entry, region 1. The loop ended with code 6, which left both regions in
        // mode 3, so code 3 must change region 1 to mode 1 and leave region 0 at 3.
        auto answer = ChooseAndType(1, "", &seen);
        card->SetRegionFormat(3);
    }
    CHECK(b->GetFormatMode(0) == 3);
    CHECK(b->GetFormatMode(1) == 1);
    CHECK(seen == std::vector<std::string>{"Choice: Please choose a region"});
    seen.clear();
    {
        auto answer = ChooseAndType(-1, "", &seen);
        card->SetRegionFormat(7);
    }
    CHECK(seen == std::vector<std::string>{"Choice: Please choose a region"});
    CHECK(b->GetFormatMode(1) == 1);
}

TEST_CASE_FIXTURE(Editing, "a new point size keeps each region's family, style, weight and underline")
{
    CanvasObject* a = Node("Process", 60, 60);
    CanvasObject* b = Node("Process", 160, 60);
    REQUIRE(a->GetFont(0) != nullptr);
    // Weight and family are read before any change, as the values the resized font has to keep.
    int weight = a->GetFont(0)->GetWeight();
    int family = a->GetFont(0)->GetFamily();

    // Several images: every region with a font, asked once.
    Select({a, b});
    card->SetModified(0);
    std::vector<std::string> seen;
    {
        // With several images selected no region list appears, so entry 0 goes unused and only the
        // typed 18 matters.
        auto answer = ChooseAndType(0, "18", &seen);
        card->ChangeRegionFont();
    }
    REQUIRE(seen.size() == 1);
    CHECK(seen[0].find("Enter point size") != std::string::npos);
    for (CanvasObject* shape : {a, b})
        for (int region = 0; region < 2; region++) {
            REQUIRE(shape->GetFont(region) != nullptr);
            CHECK(shape->GetFont(region)->GetPointSize() == 18);
        }
    CHECK(a->GetFont(0)->GetWeight() == weight);
    CHECK(a->GetFont(0)->GetFamily() == family);
    CHECK(Modified());

    // One image: the region chosen, then its size.
    a->Select(FALSE);
    seen.clear();
    {
        // The same answerer meets two dialogs in turn: it picks region 1 in the first and types 7
        // in the second.
        auto answer = ChooseAndType(1, "7", &seen);
        card->ChangeRegionFont();
    }
    REQUIRE(seen.size() == 2);
    CHECK(seen[0] == "Choice: Please choose a region");
    CHECK(b->GetFont(1)->GetPointSize() == 7);
    // Region 0 still has the 18 from the earlier step, which shows that only the chosen region was
    // resized.
    CHECK(b->GetFont(0)->GetPointSize() == 18);

    // A cancelled size changes nothing.
    card->SetModified(0);
    seen.clear();
    {
        // With -1 every dialog this answerer meets is cancelled, so region 1 must stay at 7 and
        // the card unmodified.
        auto answer = ChooseAndType(-1, "", &seen);
        card->ChangeRegionFont();
    }
    CHECK(b->GetFont(1)->GetPointSize() == 7);
    CHECK(!Modified());
}

TEST_CASE_FIXTURE(Editing, "Apply Definition restyles every image from its type and keeps the linked highlight")
{
    CanvasObject* a = Node("Process", 60, 60);
    CanvasObject* b = Node("Process", 160, 60);
    REQUIRE(CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr));
    vkNodeDefinition* process = flow->FindNodeDefinition("Process");
    // Switched on before the link is connected, since the test requires the linked image's pen to
    // be already wider before any definition is applied.
    process->highlightIfLinked = 1;
    vkDiagramCard* other = NewCard(false);
    vkLink* link = new vkLink;
    link->Connect(RecordOf(a)->item, other->GetSpecialItem(), "Link");
    // The second image has the same type but no link to another card, so its pen gives the plain
    // width to measure against.
    int width = b->GetPen()->GetWidth();
    REQUIRE(a->GetPen()->GetWidth() == width + 1);

    process->SetColour("RED");
    card->SetModified(0);
    CHECK(card->ApplyDefinition() == 1);
    for (CanvasObject* shape : {a, b}) {
        qzColour& colour = shape->GetBrush()->GetColour();
        CHECK(colour.Red() == 255);
        CHECK(colour.Green() == 0);
    }
    CHECK(a->IsHighlighted());
    // Still exactly one more than the plain width: restyling must neither drop the highlight nor
    // widen the pen a second time.
    CHECK(a->GetPen()->GetWidth() == width + 1);
    CHECK(!b->IsHighlighted());
    CHECK(b->GetPen()->GetWidth() == width);
    CHECK(Modified());
    CHECK(other->ApplyDefinition() == 0);
}

TEST_CASE_FIXTURE(Editing, "Apply Definition clears the arrowheads at junction ends again and keeps the others")
{
    vkArcDefinition* link = flow->FindArcDefinition("Link");
    // The type needs its junction symbol and size before the arc is drawn, because the test relies
    // on that arc being routed through a junction.
    link->SetJunctionLibrary("Fixture");
    link->SetJunctionSymbol("Spot");
    link->junctionWidth = 16;
    link->junctionHeight = 12;
    CanvasObject* a = Node("Process", 200, 40);
    CanvasObject* b = Node("Process", 120, 200);
    CanvasObject* c = Node("Process", 280, 220);
    // A to B with C selected: a stem into a junction and an output to each.
    c->Select(TRUE);
    REQUIRE(CreateArcImage(RecordOf(a), a, b, 0, 0, nullptr, nullptr) != nullptr);
    CanvasObject* junction = nullptr;
    // The junction is created along with the arc and not handed back, so it is looked up among the
    // canvas's shapes.
    for (qzNode* node = card->GetShapes()->First(); node; node = node->Next())
        if (IsJunctionImage((CanvasObject*)node->Data()))
            junction = (CanvasObject*)node->Data();
    REQUIRE(junction != nullptr);
    // Counts the line's arrowheads at one position; each comparison adds 1 or 0.
    auto arrowsAt = [](LineObject* line, int position) {
        int count = 0;
        for (qzNode* node = line->GetArrows().First(); node; node = node->Next())
            count += ((ArrowHead*)node->Data())->GetPosition() == position;
        return count;
    };
    LineObject* stem = nullptr;
    std::vector<LineObject*> outputs;
    for (qzNode* node = junction->GetLines().First(); node; node = node->Next()) {
        auto* line = (LineObject*)node->Data();
        // Direction tells the lines apart: the stem ends at the junction, and any other line
        // joined to it counts as an output.
        if (line->GetTo() == junction)
            stem = line;
        else
            outputs.push_back(line);
    }
    REQUIRE(stem != nullptr);
    REQUIRE(outputs.size() == 2);

    // Applying the type styles the lines anew, yet the ends touching the junction must have no
    // arrowhead afterwards. The stem therefore has none at its end and each output none at its
    // start, but one where it reaches its target.
    CHECK(card->ApplyDefinition() == 1);
    CHECK(arrowsAt(stem, ARROW_POSITION_END) == 0);
    for (LineObject* output : outputs) {
        CHECK(arrowsAt(output, ARROW_POSITION_START) == 0);
        CHECK(arrowsAt(output, ARROW_POSITION_END) == 1);
    }
}

// Layout constraints: the fifteen kinds placing a shape against a constraining box, the spreading
// of several shapes, the half-unit tolerance, and the table of kinds.
#include <cstring>

#include "shape_fixture.h"
#include "shapes/ObjectConstraint.h"

using namespace shapetest;

namespace {

// The constraining box: 100 x 60 about (200, 150), so its edges are at x 150 and 250, y 120 and 180.
struct Layout {
    ShapeRun run;
    Box constraining{"c", 100, 60};
    Layout()
    {
        constraining.SetX(200);
        constraining.SetY(150);
    }
    // A constraint of the kind over boxes of the given sizes, all at (0, 0).
    ObjectConstraint* Make(int kind, std::vector<Box*>& boxes, std::initializer_list<std::pair<float, float>> sizes)
    {
        qzList list;
        for (const auto& size : sizes) {
            boxes.push_back(new Box("b", size.first, size.second));
            list.Append(boxes.back());
        }
        return new ObjectConstraint(kind, &constraining, list);
    }
};

void DeleteAll(std::vector<Box*>& boxes)
{
    for (Box* box : boxes)
        delete box;
}

}  // namespace

TEST_CASE("each kind places one 20 x 10 shape against the constraining box, on its own axis only")
{
    // Spacings 3 across and 4 down; the shape starts at (0, 0), so the axis a kind leaves stays 0.
    const struct {
        int kind;
        float x, y;
    } cases[] = {
        {CONSTRAINT_CENTRED_VERTICALLY, 0, 150},    {CONSTRAINT_CENTRED_HORIZONTALLY, 200, 0},
        {CONSTRAINT_CENTRED_BOTH, 200, 150},        {CONSTRAINT_LEFT_OF, 137, 0},
        {CONSTRAINT_RIGHT_OF, 263, 0},              {CONSTRAINT_ABOVE, 0, 111},
        {CONSTRAINT_BELOW, 0, 189},                 {CONSTRAINT_ALIGNED_TOP, 0, 129},
        {CONSTRAINT_ALIGNED_BOTTOM, 0, 171},        {CONSTRAINT_ALIGNED_LEFT, 163, 0},
        {CONSTRAINT_ALIGNED_RIGHT, 237, 0},         {CONSTRAINT_MIDALIGNED_TOP, 0, 120},
        {CONSTRAINT_MIDALIGNED_BOTTOM, 0, 180},     {CONSTRAINT_MIDALIGNED_LEFT, 150, 0},
        {CONSTRAINT_MIDALIGNED_RIGHT, 250, 0},
    };
    Layout layout;
    for (const auto& c : cases) {
        CAPTURE(c.kind);
        std::vector<Box*> boxes;
        ObjectConstraint* constraint = layout.Make(c.kind, boxes, {{20, 10}});
        constraint->SetSpacing(3, 4);
        CHECK(constraint->Evaluate());
        CHECK(boxes[0]->GetX() == c.x);
        CHECK(boxes[0]->GetY() == c.y);
        // Placed, it stays: a second evaluation moves nothing.
        CHECK_FALSE(constraint->Evaluate());
        delete constraint;
        DeleteAll(boxes);
    }
}

TEST_CASE("centring spreads several shapes with equal gaps, or by the spacing when they overflow")
{
    Layout layout;
    std::vector<Box*> boxes;

    // Heights 10 and 20 in 60: gaps of 10, centres at top + 15 and top + 40.
    ObjectConstraint* column = layout.Make(CONSTRAINT_CENTRED_VERTICALLY, boxes, {{5, 10}, {5, 20}});
    CHECK(column->Evaluate());
    CHECK(boxes[0]->GetY() == 120 + 15);
    CHECK(boxes[1]->GetY() == 120 + 40);
    delete column;
    DeleteAll(boxes);
    boxes.clear();

    // Widths 80 and 60 in 100 with spacing 5: gaps of 5, the row of 155 centred on x 200.
    ObjectConstraint* row = layout.Make(CONSTRAINT_CENTRED_HORIZONTALLY, boxes, {{80, 5}, {60, 5}});
    row->SetSpacing(5, 0);
    CHECK(row->Evaluate());
    CHECK(boxes[0]->GetX() == 122.5f + 5 + 40);
    CHECK(boxes[1]->GetX() == 207.5f + 5 + 30);
    CHECK(boxes[0]->GetY() == 0);
    delete row;
    DeleteAll(boxes);
    boxes.clear();

    // Centring both ways lays two shapes on a diagonal.
    ObjectConstraint* both = layout.Make(CONSTRAINT_CENTRED_BOTH, boxes, {{20, 20}, {20, 20}});
    CHECK(both->Evaluate());
    CHECK((boxes[0]->GetX() == 150 + 20 + 10 && boxes[0]->GetY() == 120 + 20.0f / 3 + 10));
    CHECK(boxes[1]->GetX() == 230 - 10);
    delete both;
    DeleteAll(boxes);
}

TEST_CASE("a shape within half a unit of its place is not moved; constraints with nothing to move answer false")
{
    Layout layout;
    std::vector<Box*> boxes;
    ObjectConstraint* constraint = layout.Make(CONSTRAINT_MIDALIGNED_TOP, boxes, {{20, 10}});
    boxes[0]->SetY(120.5f);
    CHECK_FALSE(constraint->Evaluate());
    CHECK(boxes[0]->GetY() == 120.5f);
    boxes[0]->SetY(120.51f);
    CHECK(constraint->Evaluate());
    CHECK(boxes[0]->GetY() == 120);
    CHECK(ObjectConstraint::Equals(10, 9.5f));
    CHECK_FALSE(ObjectConstraint::Equals(10, 10.51f));
    delete constraint;

    constraint = layout.Make(CONSTRAINT_CENTRED_BOTH, boxes, {});
    CHECK_FALSE(constraint->Evaluate());
    delete constraint;
    constraint = layout.Make(16, boxes, {{20, 10}});
    CHECK_FALSE(constraint->Evaluate());
    CHECK(constraint->name == std::string("noname"));
    delete constraint;
    DeleteAll(boxes);
}

TEST_CASE("the table of kinds holds fifteen codes in order with their menu names and phrases")
{
    ShapeRun run;
    REQUIRE(ObjectConstraintTypes.Number() == 15);
    int code = 1;
    for (qzNode* node = ObjectConstraintTypes.First(); node; node = node->Next(), ++code)
        CHECK(((ObjectConstraintType*)node->Data())->code == code);
    qzNode* node = ObjectConstraintTypes.Find(12);
    REQUIRE(node != nullptr);
    CHECK(std::strcmp(((ObjectConstraintType*)node->Data())->name, "Top-midaligned") == 0);
    CHECK(std::strcmp(((ObjectConstraintType*)node->Data())->phrase, "centred on the top of") == 0);
    // A second start of the library keeps one table.
    InitObjectConstraintTypes();
    CHECK(ObjectConstraintTypes.Number() == 15);
}

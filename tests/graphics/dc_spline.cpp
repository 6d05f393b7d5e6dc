// Splines: the polylines that approximate them, and drawing them on a memory bitmap.
#include <doctest/doctest.h>

#include <math.h>

#include <vector>

#include "dc_fixture.h"
#include "foundation/qzList.h"
#include "graphics/qzPoint.h"
#include "graphics/qzSpline.h"

namespace {

struct XY {
    float x, y;
};

// The polyline for the control points.
std::vector<XY> Approximate(std::initializer_list<XY> control)
{
    qzList in, out;
    for (const XY& p : control)
        in.Append(new qzPoint(p.x, p.y));
    qzApproximateSpline(&in, &out);
    std::vector<XY> result;
    for (qzNode* node = out.First(); node; node = node->Next()) {
        qzPoint* p = (qzPoint*)node->Data();
        result.push_back({p->x, p->y});
        delete p;
    }
    for (qzNode* node = in.First(); node; node = node->Next())
        delete (qzPoint*)node->Data();
    return result;
}

}  // namespace

TEST_CASE("two control points give the straight line through their midpoint")
{
    std::vector<XY> line = Approximate({{0, 0}, {10, 0}});
    REQUIRE(line.size() == 3);
    CHECK(line[0].x == 0);
    CHECK(line[1].x == 5);
    CHECK(line[2].x == 10);
    for (const XY& p : line)
        CHECK(p.y == 0);
    // The midpoint is rounded; the ends are not.
    std::vector<XY> odd = Approximate({{0.25f, 0}, {3, 1.5f}});
    REQUIRE(odd.size() == 3);
    CHECK(odd[0].x == 0.25f);
    CHECK(odd[1].x == 2);  // 1.625 + 0.5 truncated
    CHECK(odd[1].y == 1);  // 0.75 + 0.5 truncated
    CHECK(odd[2].y == 1.5f);
}

TEST_CASE("three control points: one section subdivided to pieces under 5 units")
{
    std::vector<XY> curve = Approximate({{0, 0}, {20, 20}, {40, 0}});
    // The section (10, 10), (15, 15), (25, 15), (30, 10) in pieces: each piece's start and
    // midpoint, rounded, then the section's end and the last control point.
    const XY expected[] = {{0, 0},  {10, 10}, {13, 12}, {15, 14}, {18, 15}, {20, 15},
                           {23, 15}, {25, 14}, {28, 12}, {30, 10}, {40, 0}};
    REQUIRE(curve.size() == sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < curve.size(); ++i) {
        CAPTURE(i);
        CHECK(curve[i].x == expected[i].x);
        CHECK(curve[i].y == expected[i].y);
    }
    // Four control points make two sections that meet at the midpoint of the middle pair.
    std::vector<XY> two = Approximate({{0, 0}, {0, 40}, {40, 40}, {40, 0}});
    REQUIRE(two.size() > 6);
    bool meets = false;
    for (const XY& p : two)
        meets = meets || (p.x == 20 && p.y == 40);
    CHECK(meets);
    CHECK(two.back().x == 40);
    CHECK(two.back().y == 0);
}

TEST_CASE("fewer than two points draw nothing; huge sections do not overrun the stack")
{
    CHECK(Approximate({}).empty());
    CHECK(Approximate({{3, 4}}).empty());
    // Far beyond 5 x 2^12 units the subdivision stops at its depth limit: 2^12 pieces of two
    // points each, so a damaged file's distant point costs thousands of points, not a million.
    std::vector<XY> huge = Approximate({{0, 0}, {1e9f, 1e9f}, {2e9f, 0}});
    CHECK(huge.size() == (2u << 12) + 3);
    CHECK(huge.back().x == 2e9f);
}

TEST_CASE("splines are drawn as polylines on memory bitmaps")
{
    dctest::Canvas a(50, 30), b(50, 30), c(50, 30);
    // The list form leaves the caller's list and points alone.
    qzList points;
    qzPoint p1(0, 0), p2(20, 20), p3(40, 0);
    points.Append(&p1);
    points.Append(&p2);
    points.Append(&p3);
    a.dc.DrawSpline(&points);
    CHECK(points.Number() == 3);
    CHECK(p2.x == 20);
    // The array and six-coordinate forms draw the same curve.
    qzPoint array[3] = {qzPoint(0, 0), qzPoint(20, 20), qzPoint(40, 0)};
    b.dc.DrawSpline(3, array);
    c.dc.DrawSpline(0, 0, 20, 20, 40, 0);
    morvatest::Pixels pa = a.Read(), pb = b.Read(), pc = c.Read();
    CHECK(pa.rgb == pb.rgb);
    CHECK(pa.rgb == pc.rgb);
    CHECK(pa.At(20, 15) == dctest::kBlack);  // near the top of the curve
    CHECK(pa.At(20, 20) == dctest::kWhite);  // the control point itself is not on it
    CHECK(a.dc.GetMaxX() == 40);
    CHECK(a.dc.GetMaxY() == 15);
    // The shared approximation list is empty again: a second drawing gives the same picture.
    a.dc.DrawSpline(&points);
    CHECK(a.Read().rgb == pa.rgb);
}

// Splines approximated by polylines for the window-system device contexts.
#include "graphics/qzSpline.h"

#include <math.h>

#include "foundation/qzList.h"
#include "graphics/qzDC.h"
#include "graphics/qzPoint.h"

void qzSplineCurve::DeletePoints()
{
    if (!points)
        return;
    for (qzNode* node = points->First(); node; node = node->Next())
        delete (qzPoint*)node->Data();
    delete points;  // deletes the nodes
    points = nullptr;
}

namespace {

struct Pt {
    double x, y;
};

Pt Mid(Pt a, Pt b)
{
    return Pt{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void Append(qzList* out, double x, double y)
{
    out->Append(new qzPoint((float)x, (float)y));
}

void AppendRounded(qzList* out, Pt p)
{
    Append(out, (double)(long)(p.x + 0.5), (double)(long)(p.y + 0.5));
}

struct Section {
    Pt p[4];
    int depth;
};

// Depth-first, the stack holds at most one pending half per level besides the section in hand,
// so limiting the depth to 12 keeps it within its entries. A section that would need more
// halvings (one spanning over 5 x 2^12 units, far beyond any drawing) is drawn with 2^12 pieces:
// a damaged file's point millions of units away costs thousands of points, not a million.
const int kMaxDepth = 12;
const int kStackSize = kMaxDepth + 1;

void Subdivide(qzList* out, Pt a1, Pt a2, Pt a3, Pt a4)
{
    Section stack[kStackSize];
    int used = 0;
    stack[used++] = Section{{a1, a2, a3, a4}, 0};
    while (used > 0) {
        Section s = stack[--used];
        Pt b1 = s.p[0], b2 = s.p[1], b3 = s.p[2], b4 = s.p[3];
        Pt m = Mid(b2, b3);
        bool tooFar = fabs(b1.x - m.x) >= 5 || fabs(b1.y - m.y) >= 5 || fabs(m.x - b4.x) >= 5 ||
                      fabs(m.y - b4.y) >= 5;
        if (tooFar && s.depth < kMaxDepth) {
            stack[used++] = Section{{m, Mid(m, b3), Mid(b3, b4), b4}, s.depth + 1};
            stack[used++] = Section{{b1, Mid(b1, b2), Mid(m, b2), m}, s.depth + 1};
        } else {
            AppendRounded(out, b1);
            AppendRounded(out, m);
        }
    }
}

Pt PointAt(qzNode* node)
{
    qzPoint* p = (qzPoint*)node->Data();
    return Pt{p->x, p->y};
}

}  // namespace

void qzApproximateSpline(qzList* controlPoints, qzList* out)
{
    if (!controlPoints || controlPoints->Number() < 2)
        return;
    qzNode* node = controlPoints->First();
    Pt p1 = PointAt(node);
    node = node->Next();
    Pt p2 = PointAt(node);
    Append(out, p1.x, p1.y);
    Pt c1 = Mid(p1, p2);
    Pt c2 = Mid(c1, p2);
    Pt q = p2;
    for (node = node->Next(); node; node = node->Next()) {
        Pt p = PointAt(node);
        Pt c4 = Mid(q, p);
        Pt c3 = Mid(q, c4);
        Subdivide(out, c1, c2, c3, c4);
        c1 = c4;
        c2 = Mid(p, c4);
        q = p;
    }
    AppendRounded(out, c1);
    Append(out, q.x, q.y);
}

void qzDrawSplineApproximation(qzDCBase* dc, qzList* controlPoints)
{
    // One list for the whole run, empty between two drawings.
    static qzList approximation;
    qzApproximateSpline(controlPoints, &approximation);
    if (approximation.Number() > 0)
        dc->DrawLines(&approximation, 0, 0);
    for (qzNode* node = approximation.First(); node; node = node->Next())
        delete (qzPoint*)node->Data();
    approximation.Clear();
}

// The device context's spline forms (every kind but PostScript, which writes curves).

void qzDCBase::DrawSpline(int n, qzPoint points[])
{
    qzList list;
    for (int i = 0; i < n; ++i)
        list.Append(&points[i]);
    DrawSpline(&list);
}

void qzDCBase::DrawSpline(qzList* points)
{
    qzSplineCurve curve(points);
    qzDrawSplineApproximation(this, curve.points);
}

void qzDCBase::DrawSpline(float x1, float y1, float x2, float y2, float x3, float y3)
{
    qzList* list = new qzList;
    list->Append(new qzPoint(x1, y1));
    list->Append(new qzPoint(x2, y2));
    list->Append(new qzPoint(x3, y3));
    DrawSpline(list);
    qzSplineCurve(list).DeletePoints();
}

#include "shapes/ShapeGeometry.h"

#include <cmath>

// The arithmetic runs in doubles: squares and products of large float coordinates stay finite.

void IntersectSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                       float* ratioA, float* ratioB)
{
    *ratioA = 1.0f;
    *ratioB = 1.0f;
    const double ax = double(x2) - x1, ay = double(y2) - y1;
    const double bx = double(x4) - x3, by = double(y4) - y3;
    const double d = by * ax - bx * ay;
    if (std::fabs(d) < 0.005)
        return;
    const double ra = (by * (double(x3) - x1) + bx * (double(y1) - y3)) / d;
    if (ra >= 1.0 || ra <= 0.0)
        return;
    // Divide by the larger-looking side of B; a segment B with no height but some width uses x.
    // d is not 0, so B is not a point and the divisor below is never 0.
    double rb;
    if (std::fabs(by) >= 0.005 || bx == 0.0)
        rb = ((double(y1) - y3) + ay * ra) / by;
    else
        rb = (ax * ra + (double(x1) - x3)) / bx;
    if (rb < 0.0 || rb >= 1.0)
        return;
    *ratioA = float(ra);
    *ratioB = float(rb);
}

void IntersectLineWithPolygon(int n, const float* xs, const float* ys, float x1, float y1, float x2,
                              float y2, float* x, float* y)
{
    float best = 1.0f;
    float ra, rb;
    for (int i = 1; i < n; ++i) {
        IntersectSegments(x1, y1, x2, y2, xs[i - 1], ys[i - 1], xs[i], ys[i], &ra, &rb);
        if (ra < best)
            best = ra;
    }
    if (n > 0 && (xs[0] != xs[n - 1] || ys[0] != ys[n - 1])) {
        IntersectSegments(x1, y1, x2, y2, xs[n - 1], ys[n - 1], xs[0], ys[0], &ra, &rb);
        if (ra < best)
            best = ra;
    }
    *x = float(x1 + (double(x2) - x1) * best);
    *y = float(y1 + (double(y2) - y1) * best);
}

void IntersectLineWithBox(float width, float height, float cx, float cy, float x1, float y1, float* x,
                          float* y)
{
    const float left = cx - width / 2, top = cy - height / 2;
    const float right = left + width, bottom = top + height;
    const float xs[5] = {left, left, right, right, left};
    const float ys[5] = {top, bottom, bottom, top, top};
    IntersectLineWithPolygon(5, xs, ys, x1, y1, cx, cy, x, y);
}

void IntersectLineWithCircle(float radius, float cx, float cy, float x1, float y1, float* x, float* y)
{
    const double dx = double(x1) - cx, dy = double(y1) - cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0.0) {
        *x = cx;
        *y = cy;
        return;
    }
    *x = float(cx + dx * radius / d);
    *y = float(cy + dy * radius / d);
}

void IntersectLineWithEllipse(float cx, float cy, float width, float height, float x1, float y1, float x2,
                              float y2, float* x, float* y)
{
    // A line that misses, and an ellipse without area (whose equation would divide by zero),
    // answer the far end of the line.
    *x = x2;
    *y = y2;
    const double a = double(width) / 2, b = double(height) / 2;
    if (a == 0.0 || b == 0.0)
        return;

    if (std::fabs(double(x1) - x2) < 0.05) {
        const double u = (double(x1) - cx) / a;
        const double rest = 1.0 - u * u;
        if (rest < 0.0)
            return;  // the vertical line passes beside the ellipse
        const double dy = b * std::sqrt(rest);
        *x = x1;
        *y = float(y2 > y1 ? cy - dy : cy + dy);
        return;
    }

    // With u = x - cx and the line y - cy = m u + c, the points satisfy
    // (b^2 + a^2 m^2) u^2 + 2 a^2 m c u + a^2 (c^2 - b^2) = 0.
    const double m = (double(y2) - y1) / (double(x2) - x1);
    const double c = (double(y1) - cy) + m * (double(cx) - x1);
    const double qa = b * b + a * a * m * m;
    const double qb = 2 * a * a * m * c;
    const double qc = a * a * (c * c - b * b);
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0.0 || !std::isfinite(disc))
        return;
    const double root = std::sqrt(disc);
    const double u1 = (-qb + root) / (2 * qa), u2 = (-qb - root) / (2 * qa);
    const double u = x1 >= cx ? std::fmax(u1, u2) : std::fmin(u1, u2);
    const double px = cx + u;
    const double py = y1 + m * (px - x1);
    if (!std::isfinite(px) || !std::isfinite(py))
        return;
    *x = float(px);
    *y = float(py);
}

void ComputeArrowPoints(float x1, float y1, float x2, float y2, float length, float halfWidth, float* tipX,
                        float* tipY, float* side1X, float* side1Y, float* side2X, float* side2Y)
{
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < 0.01)
        d = 0.01;
    const double ux = dx / d, uy = dy / d;
    const double baseX = x2 - length * ux, baseY = y2 - length * uy;
    *side1X = float(baseX - uy * halfWidth);
    *side1Y = float(baseY + ux * halfWidth);
    *side2X = float(baseX + uy * halfWidth);
    *side2Y = float(baseY - ux * halfWidth);
    *tipX = x2;
    *tipY = y2;
}

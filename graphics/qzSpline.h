// Splines: chains of quadratic sections through the midpoints of neighbouring control points.
#ifndef MORVA_GRAPHICS_QZSPLINE_H
#define MORVA_GRAPHICS_QZSPLINE_H

#include "foundation/qzObject.h"

class qzList;
class qzDCBase;

class qzSplineCurve : public qzObject {
public:
    explicit qzSplineCurve(qzList* points) : points(points) {}
    // Deletes every point, every node and the list itself.
    void DeletePoints();

    qzList* points;  // of qzPoint, not owned unless DeletePoints is called
};

// Appends the polyline that approximates the curve to out (a list of new qzPoint the caller
// deletes). Fewer than two control points give nothing.
void qzApproximateSpline(qzList* controlPoints, qzList* out);

// Draws the approximation of the curve with the context's DrawLines.
void qzDrawSplineApproximation(qzDCBase* dc, qzList* controlPoints);

#endif

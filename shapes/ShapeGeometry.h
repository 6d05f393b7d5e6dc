// Where lines meet shapes and how arrowheads are placed. All coordinates are canvas units; no
// routine answers a NaN or an infinity for finite input.
#ifndef MORVA_SHAPES_SHAPEGEOMETRY_H
#define MORVA_SHAPES_SHAPEGEOMETRY_H

// Segment A from (x1, y1) to (x2, y2) against segment B from (x3, y3) to (x4, y4): the ratios along
// A and along B of their crossing. Both are 1 when the segments are parallel or do not cross
// before the end of A.
void IntersectSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                       float* ratioA, float* ratioB);

// The first crossing, seen from (x1, y1), of the segment to (x2, y2) with the edges of the polygon
// of n points (closed when its first and last points differ); (x2, y2) when it crosses none.
void IntersectLineWithPolygon(int n, const float* xs, const float* ys, float x1, float y1, float x2,
                              float y2, float* x, float* y);

// Where the segment from (x1, y1) to the centre (cx, cy) of a width x height box crosses its edge.
void IntersectLineWithBox(float width, float height, float cx, float cy, float x1, float y1, float* x,
                          float* y);

// The point of the circle towards (x1, y1); the centre when (x1, y1) is the centre.
void IntersectLineWithCircle(float radius, float cx, float cy, float x1, float y1, float* x, float* y);

// Where the line through (x1, y1) and (x2, y2) meets the ellipse of centre (cx, cy) and axes
// width and height: on the side of the centre where x1 lies (for a vertical line, the upper point
// when the line heads down). (x2, y2) when the line misses the ellipse or the ellipse has no area.
void IntersectLineWithEllipse(float cx, float cy, float width, float height, float x1, float y1, float x2,
                              float y2, float* x, float* y);

// The three corners of an arrowhead of the given length and half width whose tip is (x2, y2) and
// which points along the segment from (x1, y1).
void ComputeArrowPoints(float x1, float y1, float x2, float y2, float length, float halfWidth, float* tipX,
                        float* tipY, float* side1X, float* side1Y, float* side2X, float* side2Y);

#endif

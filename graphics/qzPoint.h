// Points that device contexts keep in lists for polylines, polygons and splines.
#ifndef MORVA_GRAPHICS_QZPOINT_H
#define MORVA_GRAPHICS_QZPOINT_H

#include "foundation/qzObject.h"
#include "foundation/qzPooledBlocks.h"

class qzPoint : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPoint)
public:
    QZ_POOLED_BLOCKS
    qzPoint() {}  // coordinates not set
    qzPoint(float px, float py) : x(px), y(py) {}
    ~qzPoint() override;

    float x;
    float y;
};

class qzIntPoint : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzIntPoint)
public:
    qzIntPoint() {}  // coordinates not set
    qzIntPoint(int32_t px, int32_t py) : x(px), y(py) {}
    ~qzIntPoint() override;

    int32_t x;
    int32_t y;
};

#endif

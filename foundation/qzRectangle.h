// A plain rectangle of integers, used for hit areas.
#ifndef QZ_FOUNDATION_QZRECTANGLE_H
#define QZ_FOUNDATION_QZRECTANGLE_H

#include "foundation/qzObject.h"

class qzRectangle : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzRectangle)
public:
    qzRectangle() : x(0), y(0), width(0), height(0) {}
    qzRectangle(const qzRectangle& other) = default;
    // Assigns the four fields and leaves the qzObject part of the target as it was. A new field
    // must be added here by hand; the defaulted copy constructor picks it up itself.
    qzRectangle& operator=(const qzRectangle& other)
    {
        x = other.x;
        y = other.y;
        width = other.width;
        height = other.height;
        return *this;
    }

    int x;
    int y;
    int width;
    int height;
};

#endif

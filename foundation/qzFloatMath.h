// std::fmin, std::fmax, std::floor and std::ceil of a float are calls into the C library on this
// target (no rounding instruction is assumed); loops that run them for every point or shape of a
// canvas use these inline forms, which give the same results bit for bit: NaN passed over as by
// fmin and fmax, the second value of a tie (+0 and -0), and the sign of a zero kept.
#ifndef MORVA_FOUNDATION_QZFLOATMATH_H
#define MORVA_FOUNDATION_QZFLOATMATH_H

#include <cmath>

inline float qzMinOf(float a, float b) { return (a < b || b != b) ? a : b; }

inline float qzMaxOf(float a, float b) { return (a > b || b != b) ? a : b; }

inline float qzFloorOf(float v)
{
    // From 2^23 on every float is whole (and NaN and the infinities are their own floor).
    if (!(v > -8388608.0f && v < 8388608.0f))
        return v;
    const float t = (float)(int)v;
    if (t == v)
        return v;
    return t > v ? t - 1 : t;
}

inline float qzCeilOf(float v)
{
    if (!(v > -8388608.0f && v < 8388608.0f))
        return v;
    const float t = (float)(int)v;
    if (t == v)
        return v;
    if (t < v)
        return t + 1;
    return t == 0 ? std::copysign(0.0f, v) : t;
}

#endif

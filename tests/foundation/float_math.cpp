// The inline minimum, maximum, floor and ceiling of floats against the C library's, bit for bit.
#include <doctest/doctest.h>

#include "foundation/qzFloatMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Compares the inline float functions with the C library's over the values from Edges. The Library
// functions give the reference answers, and Same judges by bits, because == takes 0.0 and -0.0 for
// equal and never matches a NaN with itself. Bits and FromBits copy bytes with memcpy, which
// leaves the pattern unchanged.
uint32_t Bits(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

float FromBits(uint32_t bits)
{
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The C library's answers, kept from being folded at compile time.
float LibraryMin(float a, float b)
{
    volatile float x = a, y = b;
    return std::fmin(x, y);
}
float LibraryMax(float a, float b)
{
    volatile float x = a, y = b;
    return std::fmax(x, y);
}
float LibraryFloor(float v)
{
    volatile float x = v;
    return std::floor(x);
}
float LibraryCeil(float v)
{
    volatile float x = v;
    return std::ceil(x);
}

// The same NaN or the same bits.
bool Same(float a, float b) { return (a != a && b != b) || Bits(a) == Bits(b); }

// Values around the points where rounding changes: from 8388608, which is 2^23, every float is
// whole, and 8388607.5 is the last one below it with a fraction. 2147483520 is the largest float
// under 2^31, and 1e-40 is subnormal.
std::vector<float> Edges()
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {0.0f, -0.0f, 0.25f, -0.25f, 0.5f, -0.5f, 0.75f, -0.75f, 1.0f, -1.0f, 1.5f, -1.5f,
                                 2.5f, -2.5f, 63.99f, -63.99f, 64.0f, -64.0f, 1e-40f, -1e-40f, 8388607.5f, -8388607.5f,
                                 8388608.0f, -8388608.0f, 16777217.0f, 1e9f, -1e9f, 3e38f, -3e38f, inf, -inf,
                                 std::numeric_limits<float>::quiet_NaN(), 2147483520.0f, -2147483648.0f};
    // A spread of bit patterns over every exponent, each sign.
    for (uint32_t bits = 0x00000001u; bits < 0x7f800000u; bits += 0x00731a5bu) {
        // The loop ends below 0x7f800000, the pattern of infinity, so each pattern is finite;
        // setting the top bit gives its negative twin.
        values.push_back(FromBits(bits));
        values.push_back(FromBits(bits | 0x80000000u));
    }
    return values;
}

}  // namespace

TEST_CASE("floor and ceiling give the library's bits, the sign of a zero included")
{
    int differing = 0;
    for (float v : Edges()) {
        if (!Same(qzFloorOf(v), LibraryFloor(v)) || !Same(qzCeilOf(v), LibraryCeil(v))) {
            // Every difference is counted, but only the first five are printed.
            if (differing++ < 5)
                MESSAGE("differs at " << v);
        }
    }
    CHECK(differing == 0);
    // The ceiling of -0.5 is a negative zero, which == could not tell from 0.0.
    CHECK(Bits(qzCeilOf(-0.5f)) == Bits(-0.0f));
    CHECK(Bits(qzFloorOf(-0.0f)) == Bits(-0.0f));
}

TEST_CASE("minimum and maximum pass over NaN and answer ties as the library does")
{
    const std::vector<float> values = Edges();
    int differing = 0;
    // The strides cut about 362,000 pairs to about 10,400. They step over the NaN at index 31, so
    // the checks at the end supply it.
    for (size_t i = 0; i < values.size(); i += 7)
        for (size_t j = 0; j < values.size(); j += 5) {
            const float a = values[i], b = values[j];
            if (!Same(qzMinOf(a, b), LibraryMin(a, b)) || !Same(qzMaxOf(a, b), LibraryMax(a, b)))
                differing++;
        }
    CHECK(differing == 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The C standard does not fix which zero wins a tie, so the library's own answer is the
    // reference.
    for (float a : {0.0f, -0.0f})
        for (float b : {0.0f, -0.0f}) {
            CHECK(Bits(qzMinOf(a, b)) == Bits(LibraryMin(a, b)));
            CHECK(Bits(qzMaxOf(a, b)) == Bits(LibraryMax(a, b)));
        }
    // NaN counts as a missing operand: the number wins on either side.
    CHECK(qzMinOf(nan, 2.0f) == 2.0f);
    CHECK(qzMinOf(2.0f, nan) == 2.0f);
    CHECK(qzMaxOf(nan, -2.0f) == -2.0f);
    CHECK(qzMaxOf(-2.0f, nan) == -2.0f);
}

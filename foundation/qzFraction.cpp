#include "foundation/qzFraction.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <istream>
#include <new>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzFraction, qzObject, (0L, 1L))

void qzDefaultFractionErrorHandler(const char* kind, const char* message)
{
    std::fprintf(stderr, "%s: %s\n", kind ? kind : "", message ? message : "");
}

qzFractionErrorHandlerFunction qzFractionErrorHandler = qzDefaultFractionErrorHandler;

static void qzFractionError(const char* message)
{
    if (qzFractionErrorHandler)
        qzFractionErrorHandler("qzFraction", message);
}

// Binary greatest common divisor (Knuth's Algorithm B). Works on unsigned magnitudes so
// the most negative long has an absolute value too.
long qzGCD(long a, long b)
{
    unsigned long u = a < 0 ? 0UL - (unsigned long)a : (unsigned long)a;
    unsigned long v = b < 0 ? 0UL - (unsigned long)b : (unsigned long)b;
    if (u == 0)
        return (long)v;
    if (v == 0)
        return (long)u;
    int k = 0;
    while (((u | v) & 1UL) == 0) {
        u >>= 1;
        v >>= 1;
        ++k;
    }
    while ((u & 1UL) == 0)
        u >>= 1;
    while (v != 0) {
        while ((v & 1UL) == 0)
            v >>= 1;
        if (u > v) {
            unsigned long t = u;
            u = v;
            v = t;
        }
        v -= u;
    }
    return (long)(u << k);
}

// Greatest common divisor of two 64-bit values, 1 when both are 0.
static long long qzGCD64(long long a, long long b)
{
    unsigned long long u = a < 0 ? 0ULL - (unsigned long long)a : (unsigned long long)a;
    unsigned long long v = b < 0 ? 0ULL - (unsigned long long)b : (unsigned long long)b;
    while (v != 0) {
        unsigned long long t = u % v;
        u = v;
        v = t;
    }
    return u == 0 ? 1 : (long long)u;
}

// Sums and products of two 32-bit values are formed in 64 bits. Brings n/d to the normal
// form and answers whether it fits the fraction's 32-bit fields; one that does not is
// reported as an overflow.
static bool qzNormalise(long long& n, long long& d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    long long g = qzGCD64(n, d);
    n /= g;
    d /= g;
    if (n < LONG_MIN || n > LONG_MAX || d > LONG_MAX) {
        qzFractionError("overflow");
        return false;
    }
    return true;
}

qzFraction::qzFraction() : numerator(0), denominator(1)
{
}

qzFraction::qzFraction(int n) : numerator(0), denominator(1)
{
    Set(n, 1);
}

qzFraction::qzFraction(long n, long d) : numerator(0), denominator(1)
{
    Set(n, d);
}

// value = m * 2^e with 0.5 <= |m| < 1; the numerator keeps 30 bits of the mantissa.
qzFraction::qzFraction(double value) : numerator(0), denominator(1)
{
    if (!std::isfinite(value)) {
        qzFractionError("value out of range");
        return;
    }
    int e = 0;
    double m = std::frexp(value, &e);
    if (m == 0.0)
        return;
    if (e > 31) {
        qzFractionError("value out of range");
        return;
    }
    if (e > 30) {  // 2^30 <= |value| < 2^31: an integer part of 31 bits still fits
        numerator = (long)std::ldexp(m, 31);
        denominator = 1;
        return;
    }
    // Below 2^-31 the numerator comes out 0.
    int b = e >= 0 ? 30 : e + 30;
    numerator = (long)std::trunc(std::ldexp(m, b));
    denominator = 1L << (b - e);
    if (numerator == 0)
        denominator = 1;
    Reduce();
}

qzFraction::qzFraction(std::istream& in) : numerator(0), denominator(1)
{
    Read(in);
}

qzFraction::qzFraction(const qzFraction& other)
    : qzObject(other), numerator(other.numerator), denominator(other.denominator)
{
}

qzFraction::~qzFraction() = default;

qzFraction& qzFraction::operator=(const qzFraction& other)
{
    qzObject::operator=(other);
    numerator = other.numerator;
    denominator = other.denominator;
    return *this;
}

void qzFraction::Reduce()
{
    long g = qzGCD(numerator, denominator);
    if (g != 0 && g != 1) {
        numerator /= g;
        denominator /= g;
    }
}

void qzFraction::Set(long n, long d)
{
    if (d == 0) {
        qzFractionError("zero denominator");
        return;
    }
    if (n == 0) {
        numerator = 0;
        denominator = 1;
        return;
    }
    long long wn = n, wd = d;
    if (!qzNormalise(wn, wd))
        return;
    numerator = (long)wn;
    denominator = (long)wd;
}

// The result of an operation on this fraction, or, when it overflows, this fraction itself.
qzFraction qzFraction::Result(long long n, long long d) const
{
    if (n == 0)
        return qzFraction();
    if (!qzNormalise(n, d))
        return *this;
    qzFraction f;
    f.numerator = (long)n;
    f.denominator = (long)d;
    return f;
}

qzFraction qzFraction::AddOrSubtract(const qzFraction& other, int sign) const
{
    long long p = numerator, q = denominator, r = sign * (long long)other.numerator, s = other.denominator;
    long long g = qzGCD((long)q, (long)s);
    if (g == 1)
        return Result(p * s + r * q, q * s);
    long long t = (s / g) * p + (q / g) * r;
    long long g2 = qzGCD64(t, g);
    return Result(t / g2, (s / g2) * (q / g));
}

qzFraction qzFraction::operator+(const qzFraction& other) const
{
    return AddOrSubtract(other, 1);
}

qzFraction qzFraction::operator-(const qzFraction& other) const
{
    return AddOrSubtract(other, -1);
}

qzFraction qzFraction::Product(long long r, long long s) const
{
    long long p = numerator, q = denominator;
    long long g1 = qzGCD64(p, s), g2 = qzGCD64(q, r);
    return Result((r / g2) * (p / g1), (q / g2) * (s / g1));
}

qzFraction qzFraction::operator*(const qzFraction& other) const
{
    return Product(other.numerator, other.denominator);
}

// The reciprocal of r/s is s/r, or (-s)/(-r) for a negative r; it is kept in 64 bits, as
// the reciprocal of the most negative numerator has no 32-bit denominator.
qzFraction qzFraction::operator/(const qzFraction& other) const
{
    if (other.numerator == 0) {
        qzFractionError("division by zero");
        return *this;
    }
    long long r = other.numerator, s = other.denominator;
    if (r >= 0)
        return Product(s, r);
    return Product(-s, -r);
}

bool qzFraction::operator==(const qzFraction& other) const
{
    return numerator == other.numerator && denominator == other.denominator;
}

bool qzFraction::operator<(const qzFraction& other) const
{
    long long p = numerator, q = denominator, r = other.numerator, s = other.denominator;
    long long g = qzGCD((long)q, (long)s);
    if (g == 1 || g == 0)
        return p * s < q * r;
    return (s / g) * p < (q / g) * r;
}

Bool qzFraction::IsBetween(const qzFraction& low, const qzFraction& high) const
{
    return low <= *this && *this <= high;
}

qzFraction qzFraction::Max(const qzFraction& other) const
{
    return *this > other ? *this : other;
}

qzFraction qzFraction::Min(const qzFraction& other) const
{
    return *this < other ? *this : other;
}

// "n" or "n/d"; a character after the blanks that is not '/' stays in the stream. The
// sign of a negative denominator moves to the numerator like every other setting.
std::istream& qzFraction::Read(std::istream& in)
{
    numerator = 0;
    denominator = 1;
    long n = 0;
    if (!(in >> n))
        return in;
    long d = 1;
    if (in.good())  // a number at the very end of the stream stands alone
        in >> std::ws;
    if (in.good() && in.peek() == '/') {
        in.get();
        if (!(in >> d))
            return in;
    }
    Set(n, d);
    return in;
}

std::istream& operator>>(std::istream& in, qzFraction& fraction)
{
    return fraction.Read(in);
}

std::ostream& operator<<(std::ostream& out, const qzFraction& fraction)
{
    return out << fraction.GetNumerator() << '/' << fraction.GetDenominator();
}

// Exact rational numbers kept in lowest terms with a positive denominator.
#ifndef MORVA_FOUNDATION_QZFRACTION_H
#define MORVA_FOUNDATION_QZFRACTION_H

#include "foundation/qzObject.h"

#include <iosfwd>

// Reports refused fraction operations (kind "qzFraction", message); the fraction keeps
// its value. The default writes "kind: message" and a line end to the error stream.
typedef void (*qzFractionErrorHandlerFunction)(const char* kind, const char* message);
extern qzFractionErrorHandlerFunction qzFractionErrorHandler;
void qzDefaultFractionErrorHandler(const char* kind, const char* message);

long qzGCD(long a, long b);

class qzFraction : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFraction)
public:
    qzFraction();
    qzFraction(int numerator);
    qzFraction(long numerator, long denominator);
    explicit qzFraction(double value);
    explicit qzFraction(std::istream& in);
    qzFraction(const qzFraction& other);
    ~qzFraction() override;

    qzFraction& operator=(const qzFraction& other);

    // A zero denominator or a value that does not fit is refused: the fraction keeps its
    // value and the error handler is told.
    void Set(long numerator, long denominator);
    long GetNumerator() const { return numerator; }
    long GetDenominator() const { return denominator; }

    // An operation whose result does not fit 32-bit fields is refused: the result is this
    // fraction, and the error handler is told ("overflow").
    qzFraction operator+(const qzFraction& other) const;
    qzFraction operator-(const qzFraction& other) const;
    qzFraction operator*(const qzFraction& other) const;
    // Division by zero is refused: the result is the dividend, and the error handler is told.
    qzFraction operator/(const qzFraction& other) const;

    bool operator==(const qzFraction& other) const;
    bool operator!=(const qzFraction& other) const { return !(*this == other); }
    bool operator<(const qzFraction& other) const;
    bool operator<=(const qzFraction& other) const { return *this < other || *this == other; }
    bool operator>(const qzFraction& other) const { return other < *this; }
    bool operator>=(const qzFraction& other) const { return other < *this || *this == other; }
    Bool IsBetween(const qzFraction& low, const qzFraction& high) const;
    qzFraction Max(const qzFraction& other) const;
    qzFraction Min(const qzFraction& other) const;

    std::istream& Read(std::istream& in);

private:
    void Reduce();
    qzFraction AddOrSubtract(const qzFraction& other, int sign) const;
    qzFraction Product(long long r, long long s) const;
    qzFraction Result(long long n, long long d) const;

    long numerator;
    long denominator;
};

std::istream& operator>>(std::istream& in, qzFraction& fraction);
std::ostream& operator<<(std::ostream& out, const qzFraction& fraction);

#endif

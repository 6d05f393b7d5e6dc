// Fractions against exact rational arithmetic, their normal form and refused zero denominators.
#include <doctest/doctest.h>

#include "foundation/qzFraction.h"

#include "fraction_table.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks fraction results part by part and the refusals by their reports. The fraction class
// announces a refused value through the global qzFractionErrorHandler; CaptureReports replaces
// that handler with Record, which gathers the messages in `reports`, and restores it afterwards.
// The cases use CheckIs for the value and then the number and wording of the reports, so both a
// silent refusal and a needless report fail.
std::vector<std::string> reports;
void Record(const char* kind, const char* message)
{
    reports.push_back(std::string(kind) + ": " + message);
}

// Collects what the fraction class reports instead of printing it.
struct CaptureReports
{
    qzFractionErrorHandlerFunction saved;
    // The member initializer keeps the old handler before the body replaces it.
    CaptureReports() : saved(qzFractionErrorHandler)
    {
        reports.clear();
        qzFractionErrorHandler = Record;
    }
    ~CaptureReports() { qzFractionErrorHandler = saved; }
};

// Compares the parts and not the values, so 2/4 would not pass for 1/2.
void CheckIs(const qzFraction& f, long n, long d)
{
    CHECK(f.GetNumerator() == n);
    CHECK(f.GetDenominator() == d);
}

}  // namespace

TEST_CASE_FIXTURE(CaptureReports, "arithmetic and comparisons match exact rationals")
{
    for (const FractionRow& row : fractionRows) {
        CAPTURE(row.an);
        CAPTURE(row.ad);
        CAPTURE(row.bn);
        CAPTURE(row.bd);
        qzFraction a(row.an, row.ad);
        qzFraction b(row.bn, row.bd);
        CheckIs(a + b, row.sumN, row.sumD);
        CheckIs(a - b, row.diffN, row.diffD);
        CheckIs(a * b, row.prodN, row.prodD);
        // A zero here marks a row without a quotient; dividing anyway would add a report and fail
        // the last check.
        if (row.quotD != 0)
            CheckIs(a / b, row.quotN, row.quotD);
        CHECK((a < b) == bool(row.less));
        CHECK((a == b) == bool(row.equal));
        // The four other comparisons are derived from the two flags: greater, for instance, means
        // neither less nor equal.
        CHECK((a > b) == (!row.less && !row.equal));
        CHECK((a <= b) == (row.less || row.equal));
        CHECK((a >= b) == !row.less);
        CHECK(a.Max(b) == ((a > b) ? a : b));
        CHECK(a.Min(b) == ((a < b) ? a : b));
    }
    CHECK(reports.empty());
}

TEST_CASE("normal form: lowest terms, positive denominator, zero as 0/1")
{
    struct Row
    {
        long n, d, en, ed;
    };
    // 6/-4 is divided by 2 and its sign moves to the numerator, giving -3/2; two negative signs
    // cancel; a zero drops whatever denominator it had.
    const Row rows[] = {{6, -4, -3, 2}, {0, 7, 0, 1}, {0, -7, 0, 1}, {-6, -4, 3, 2}, {-6, 4, -3, 2},
                        {49, 7, 7, 1},  {1, 1, 1, 1}, {-1, 2, -1, 2}, {2147483646L, 2, 1073741823L, 1}};
    for (const Row& row : rows) {
        CAPTURE(row.n);
        CAPTURE(row.d);
        CheckIs(qzFraction(row.n, row.d), row.en, row.ed);
    }
    CheckIs(qzFraction(), 0, 1);
    CheckIs(qzFraction(5), 5, 1);
    // Creation by name passes no values, so it has to give the default 0/1.
    qzObject* made = qzCreateObjectByName("qzFraction");
    REQUIRE(made != nullptr);
    CheckIs(*static_cast<qzFraction*>(made), 0, 1);
    delete made;
}

TEST_CASE("fractions from doubles")
{
    struct Row
    {
        double value;
        long n, d;
    };
    // The fractional values down to 1/1024 are exact in binary, so exact fractions are expected.
    // 1e-12 is far below 1/2147483647, the smallest positive fraction of 32-bit parts, and becomes
    // 0.
    const Row rows[] = {{0.75, 3, 4},   {3.0, 3, 1},       {-0.75, -3, 4},         {0.0, 0, 1},  {0.5, 1, 2},
                        {-2.5, -5, 2},  {1.0 / 1024, 1, 1024}, {1073741823.0, 1073741823L, 1}, {1e-12, 0, 1},
                        {1.5e9, 1500000000L, 1}};
    for (const Row& row : rows) {
        CAPTURE(row.value);
        CheckIs(qzFraction(row.value), row.n, row.d);
    }
}

TEST_CASE_FIXTURE(CaptureReports, "values a fraction cannot hold are refused and reported")
{
    qzFraction f(3, 4);
    f.Set(1, 0);
    // A refused Set leaves the old value standing.
    CheckIs(f, 3, 4);
    REQUIRE(reports.size() == 1);
    CHECK(reports[0] == "qzFraction: zero denominator");

    // A constructor has no old value to keep, so it falls back to 0/1; a refused division gives
    // its left operand.
    CheckIs(qzFraction(5L, 0L), 0, 1);
    CheckIs(qzFraction(2, 3) / qzFraction(0, 1), 2, 3);
    CHECK(reports.back() == "qzFraction: division by zero");
    CheckIs(qzFraction(0, 1) / qzFraction(0, 1), 0, 1);
    CheckIs(qzFraction(1e12), 0, 1);
    CHECK(reports.back() == "qzFraction: value out of range");
    // One report for each refusal: the Set, the constructor, two divisions and the double out of
    // range.
    CHECK(reports.size() == 5);
}

TEST_CASE_FIXTURE(CaptureReports, "results that leave 32 bits are refused: the left operand stands, the handler is told")
{
    // kMin is computed because 2147483648 does not fit a 32-bit long, so it cannot be written as a
    // negated literal of that type.
    const long kMax = 2147483647L, kMin = -kMax - 1;
    enum Op { Add, Subtract, Multiply, Divide };
    struct Row
    {
        long an, ad;
        Op op;
        long bn, bd;
        bool overflows;
        long en, ed;  // the result when it fits
    };
    // The rows lie on both sides of the limit: kMax + 1 is refused and kMax - 1 fits, and 65536 *
    // 32768 is 2^31, one more than kMax. In the last row the numerators add up to exactly kMax,
    // which reduces to 1/1.
    const Row rows[] = {
        {kMax, 1, Add, 1, 1, true, 0, 0},
        {kMin, 1, Subtract, 1, 1, true, 0, 0},
        {1, kMax, Add, 1, kMax - 1, true, 0, 0},  // the common denominator
        {65536, 1, Multiply, 32768, 1, true, 0, 0},
        {kMin, 1, Divide, -1, 1, true, 0, 0},  // 2^31
        {1, 1, Divide, kMin, 1, true, 0, 0},   // a denominator of 2^31
        {1, kMax, Multiply, 1, 2, true, 0, 0},
        {kMax, 1, Add, -1, 1, false, kMax - 1, 1},
        {kMin, 1, Multiply, 1, 2, false, -1073741824L, 1},  // cross-reduced before multiplying
        {kMin, 1, Divide, 2, 1, false, -1073741824L, 1},
        {-1, 1, Divide, kMin, 1, true, 0, 0},  // 1/2^31: no denominator either
        {kMin + 1, 1, Subtract, 1, 1, false, kMin, 1},
        {kMax - 1, kMax, Add, 1, kMax, false, 1, 1},
    };
    for (const Row& row : rows) {
        CAPTURE(row.an);
        CAPTURE(row.ad);
        CAPTURE(int(row.op));
        CAPTURE(row.bn);
        CAPTURE(row.bd);
        // Cleared for each row, so the count below belongs to this operation alone; building the
        // operands must not report either.
        reports.clear();
        qzFraction a(row.an, row.ad), b(row.bn, row.bd);
        qzFraction r = row.op == Add ? a + b : row.op == Subtract ? a - b : row.op == Multiply ? a * b : a / b;
        if (row.overflows) {
            CheckIs(r, row.an, row.ad);
            REQUIRE(reports.size() == 1);
            CHECK(reports[0] == "qzFraction: overflow");
        } else {
            CheckIs(r, row.en, row.ed);
            CHECK(reports.empty());
        }
    }

    reports.clear();
    qzFraction f(3, 4);
    f.Set(kMin, -1);  // the sign cannot move to the numerator
    CheckIs(f, 3, 4);
    // The common factor is removed before the sign matters, so equal parts give 1/1 even though
    // kMin has no positive counterpart.
    f.Set(kMin, kMin);
    CheckIs(f, 1, 1);
    f.Set(kMin, 2);
    CheckIs(f, -1073741824L, 1);
    // Of the three calls to Set only the first was refused.
    REQUIRE(reports.size() == 1);
    CHECK(reports[0] == "qzFraction: overflow");
}

TEST_CASE_FIXTURE(CaptureReports, "reading fractions from a stream")
{
    // The text mixes the accepted forms: with and without a slash, blanks around the slash, a
    // negative denominator, and a zero one.
    std::istringstream stream("3/4 6/-8 5 x 10 / 4 7/0 -2");
    qzFraction f;
    stream >> f;
    CheckIs(f, 3, 4);
    stream >> f;
    CheckIs(f, -3, 4);  // the sign of the denominator moves up
    qzFraction g(stream);
    // After the 5 the reader looks past the blank for a slash, finds a letter, and settles for
    // 5/1.
    CheckIs(g, 5, 1);
    CHECK(stream.peek() == 'x');  // blanks are consumed, the letter is left
    // The letter is removed by hand, or the next read would stop at it.
    stream.get();
    stream >> f;
    CheckIs(f, 5, 2);
    CHECK(reports.empty());
    stream >> f;
    // Unlike a refused Set, a refused read does not keep the former 5/2. The digits are consumed,
    // so the next read goes on at -2.
    CheckIs(f, 0, 1);  // 7/0 is refused
    CHECK(reports.size() == 1);
    stream >> f;
    CheckIs(f, -2, 1);
    // Reading the last number ran into the end of the text, which fail() does not count as a
    // failure.
    CHECK_FALSE(stream.fail());

    std::ostringstream out;
    out << qzFraction(-3, 9);
    CHECK(out.str() == "-1/3");
}

TEST_CASE("greatest common divisor")
{
    // The result is never negative here, zero with n gives the size of n, and only two zeros give
    // 0.
    CHECK(qzGCD(0, 0) == 0);
    CHECK(qzGCD(-12, 18) == 6);
    CHECK(qzGCD(0, -5) == 5);
    CHECK(qzGCD(7, 0) == 7);
    CHECK(qzGCD(1024, 96) == 32);
    CHECK(qzGCD(17, 31) == 1);
    CHECK(qzGCD(2147483647L, 2147483647L) == 2147483647L);
}

TEST_CASE("between, copies and assignment")
{
    qzFraction low(1, 3), high(1, 2), mid(5, 12);
    // In twelfths, 5 lies between 4 and 6 while 7 does not; the lower bound itself counts as
    // between.
    CHECK(mid.IsBetween(low, high));
    CHECK(low.IsBetween(low, high));
    CHECK_FALSE(qzFraction(7, 12).IsBetween(low, high));
    qzFraction copy(mid);
    CHECK(copy == mid);
    qzFraction assigned;
    assigned = high;
    CHECK(assigned == high);
    // On a tie Max and Min give the other one: equal values either way.
    CHECK(low.Max(qzFraction(2, 6)) == low);
}

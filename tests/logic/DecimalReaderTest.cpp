// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of decimal numbers that the WebAssembly build uses in place of
// std::from_chars. Its hard cases are the points halfway between two
// neighbouring doubles, written out exactly (up to 767 significant digits):
// exactly there it must round to the even neighbour, and a digit's worth
// either side it must take that side's neighbour.

#include "logic/DecimalReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using logic::ReadDecimal;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kLeastSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double kLeastNormal = std::numeric_limits<double>::min();

std::string shown(std::optional<double> value)
{
    if (!value)
        return "nothing";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", *value);
    return buf;
}

// Same value and same sign of zero; both nothing counts as the same.
::testing::AssertionResult same(std::optional<double> got, std::optional<double> expected)
{
    if (got.has_value() == expected.has_value()
        && (!got || std::bit_cast<std::uint64_t>(*got) == std::bit_cast<std::uint64_t>(*expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "read " << shown(got) << ", expected " << shown(expected);
}

// The exact decimal value of mantissa * 2^exponent: its digits, then "e" and
// the power of ten, as mantissa * 5^-exponent * 10^exponent when the exponent
// is negative. Worked out in base-10 digits, least significant first.
std::string exactDecimal(std::uint64_t mantissa, int exponent)
{
    std::vector<int> digits;
    for (; mantissa != 0; mantissa /= 10)
        digits.push_back(static_cast<int>(mantissa % 10));
    const int factor = exponent < 0 ? 5 : 2;
    for (int n = 0; n < std::abs(exponent); ++n) {
        int carry = 0;
        for (int& digit : digits) {
            const int product = digit * factor + carry;
            digit = product % 10;
            carry = product / 10;
        }
        for (; carry != 0; carry /= 10)
            digits.push_back(carry % 10);
    }
    std::string text;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        text += static_cast<char>('0' + *it);
    return text + "e" + std::to_string(exponent < 0 ? exponent : 0);
}

struct Halfway {
    std::string exact; // the point halfway between below and above
    std::string over;  // a unit in a further digit over it
    std::string under; // as much under it
};

// The point halfway between `below` (finite, not negative) and the next double
// up, as a text exactly, and a little either side.
Halfway halfwayAbove(double below)
{
    const auto bits = std::bit_cast<std::uint64_t>(below);
    const auto biased = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // Halfway is (2 * mantissa + 1) * 2^(exponent - 1).
    const std::string exact = exactDecimal(2 * mantissa + 1, exponent - 1);
    const auto e = exact.find('e');
    const std::string digits = exact.substr(0, e);
    const int power = std::stoi(exact.substr(e + 1));
    // Over: one more digit, 1. Under: the digits less one unit, then a 9.
    std::string under = digits;
    std::size_t last = under.size();
    while (under[--last] == '0')
        under[last] = '9';
    --under[last];
    return {exact, digits + "1e" + std::to_string(power - 1), under + "9e" + std::to_string(power - 1)};
}

std::optional<double> evenOf(double x, double y)
{
    return (std::bit_cast<std::uint64_t>(x) & 1) == 0 ? x : y;
}

std::optional<double> unlessBeyond(double value)
{
    if (value == 0.0 || std::isinf(value))
        return std::nullopt;
    return value;
}

void expectHalfwayRounding(double below)
{
    const double above = std::nextafter(below, std::numeric_limits<double>::infinity());
    const Halfway halfway = halfwayAbove(below);
    SCOPED_TRACE(halfway.exact);
    EXPECT_TRUE(same(ReadDecimal(halfway.exact), unlessBeyond(*evenOf(below, above))));
    EXPECT_TRUE(same(ReadDecimal(halfway.over), unlessBeyond(above)));
    EXPECT_TRUE(same(ReadDecimal(halfway.under), unlessBeyond(below)));
    EXPECT_TRUE(same(ReadDecimal("-" + halfway.over), unlessBeyond(-above)));
}

TEST(DecimalReader, HalfwayPointsRoundToEvenAndEitherSideToTheirNeighbour)
{
    // Zero and the least subnormal; the top of the subnormals and the least
    // normal; the end of exact integers; both sides of a power of two, whose
    // steps differ; one; the largest double, whose next is beyond the range.
    for (const double below : {0.0, kLeastSubnormal, std::nextafter(kLeastNormal, 0.0), kLeastNormal,
                               9007199254740992.0, 9007199254740991.0, std::nextafter(1.0, 0.0), 1.0, 0.1,
                               std::nextafter(kMax, 0.0), kMax})
        expectHalfwayRounding(below);
}

TEST(DecimalReader, HalfwayPointsOfDoublesFromAllOverTheRange)
{
    std::mt19937_64 random(20261214);
    for (int n = 0; n < 300; ++n) {
        double below = 0.0;
        do {
            below = std::bit_cast<double>(random() >> 1); // not negative
        } while (!std::isfinite(below));
        expectHalfwayRounding(below);
    }
}

TEST(DecimalReader, ReadsEveryFormOfTheGrammar)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"000.000e-5000", 0.0},
        {"-0e999999999999999999999", -0.0},
        {"7", 7.0},
        {"-38.5", -38.5},
        {"1.", 1.0},
        {".25", 0.25},
        {"0.1", 0.1},
        {"23.5043055555556", 23.5043055555556},
        {"1e22", 1e22},
        {"1e23", 1e23}, // past the exact powers of ten
        {"123e30", 123e30},
        {"12e-3", 0.012},
        {"1e+2", 100.0},
        {"9007199254740993", 9007199254740992.0}, // 2^53 + 1: halfway, to even
        {"9007199254740995", 9007199254740996.0},
        {"100000000000000000000000000000000000000001e-40", 10.0},
        {"2.2250738585072011e-308", 2.225073858507201e-308},
        {"2.2250738585072012e-308", kLeastNormal},
        {"4.9406564584124654e-324", kLeastSubnormal},
        {"1.7976931348623157e308", kMax},
        {"1.7976931348623158e308", kMax},
        {"0.000000000000000000000000000000000001e300", 1e264},
        {"1e-324", std::nullopt},  // rounds to zero
        {"1e-99999", std::nullopt},
        {"1.8e308", std::nullopt}, // overflows
        {"1e309", std::nullopt},
        {"1e999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"-.e1", std::nullopt},
        {"1e", std::nullopt},
        {"1e-", std::nullopt},
        {"+1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1E5", std::nullopt}, // the exponent is marked "e"
        {"1,5", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"--1", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(same(ReadDecimal(c.text), c.value)) << '"' << c.text << '"';
}

// Long mantissas past the digits kept: whatever lies past them only says
// "more than zero", which is enough to settle a halfway point.
TEST(DecimalReader, DigitsPastTheKeptOnesStillDecideAHalfwayPoint)
{
    const std::string half = "9007199254740993"; // halfway between 2^53 and 2^53 + 2
    const std::string zeros(1500, '0');
    EXPECT_TRUE(same(ReadDecimal(half + "." + zeros), 9007199254740992.0));
    EXPECT_TRUE(same(ReadDecimal(half + "." + zeros + "1"), 9007199254740994.0));
    EXPECT_TRUE(same(ReadDecimal(half + zeros + "1e-1501"), 9007199254740994.0));
    EXPECT_TRUE(same(ReadDecimal("9007199254740992." + std::string(1500, '9')), 9007199254740992.0));
    EXPECT_TRUE(same(ReadDecimal("0." + zeros + "1e1501"), 1.0));
}

// The longest kept mantissa at either end of the range makes the largest
// numbers the reader works with: they still fit, and read right.
TEST(DecimalReader, LongMantissasAtTheEndsOfTheRange)
{
    const std::string nines(1500, '9');
    // Just under 10^-323: two least subnormals (10^-323 is 2.02 of them).
    EXPECT_TRUE(same(ReadDecimal("0." + std::string(323, '0') + nines), 2 * kLeastSubnormal));
    EXPECT_TRUE(same(ReadDecimal("0." + nines + "e-323"), 2 * kLeastSubnormal));
    // Just under 10^-324, under half the least subnormal: zero, not a number.
    EXPECT_TRUE(same(ReadDecimal("0." + nines + "e-324"), std::nullopt));
    // Just under 10^308, and just under 10^309, beyond the largest double.
    EXPECT_TRUE(same(ReadDecimal(nines + "e-1192"), 1e308));
    EXPECT_TRUE(same(ReadDecimal(nines + "e-1191"), std::nullopt));
}

#if defined(__cpp_lib_to_chars)
// Texts of every shape, against the C++ library's reader.
TEST(DecimalReader, AgreesWithTheStandardReaderOnRandomTexts)
{
    std::mt19937_64 random(1214);
    for (int n = 0; n < 20000; ++n) {
        std::string text = random() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 30);
        const int point = static_cast<int>(random() % (digits + 2)) - 1; // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            // Runs of zeros and of nines, where carries and trailing zeros are.
            const auto kind = random() % 4;
            text += static_cast<char>(kind == 0 ? '0' : kind == 1 ? '9' : '0' + random() % 10);
        }
        if (random() % 3 != 0)
            text += "e" + std::to_string(static_cast<int>(random() % 700) - 360);
        double value = 0.0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        const std::optional<double> expected =
            ec == std::errc{} && ptr == text.data() + text.size() && std::isfinite(value)
                ? std::optional<double>(value) : std::nullopt;
        ASSERT_TRUE(same(ReadDecimal(text), expected)) << '"' << text << '"';
    }
}
#endif

} // namespace

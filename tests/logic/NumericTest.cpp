// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric text services, each table run under both decimal separators:
// texts are written with ',' and the other separator is swapped in.

#include "logic/Failure.h"
#include "logic/Numeric.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <bit>

using namespace logic;
using testing_support::u16;
using testing_support::utf8;
using testing_support::withSeparator;

namespace {

class NumericServices : public ::testing::TestWithParam<char16_t> {
protected:
    char16_t sep() const { return GetParam(); }
    std::u16string text(const char* commaText) const { return withSeparator(commaText, sep()); }
    // The separator that is not the locale's; in a comma locale "." groups thousands.
    char16_t otherSeparator() const { return sep() == u',' ? u'.' : u','; }
};

struct Accepted {
    const char* text;
    double value;
};

TEST_P(NumericServices, AcceptedTextsConvertToTheNearestDouble)
{
    const Accepted cases[] = {
        {"0", 0.0},
        {"0,5", 0.5},
        {"23", 23.0},
        {"23,51", 23.51},
        {"359,999999", 359.999999},
        {"360", 360.0},
        {"-1", -1.0},
        {"+7", 7.0},
        {",5", 0.5},
        {"5,", 5.0},
        {"007", 7.0},
        {"1E3", 1000.0},
        {"2,5e-3", 0.0025},
        {"1e+2", 100.0},
        {" 12,125 ", 12.125},
        {"\t38\t", 38.0},
        {"0,1", 0.1},
        {"1e-310", 1e-310}, // subnormal, still finite and non-zero
        {"0e999999999", 0.0},
        {"1,7976931348623157e308", std::numeric_limits<double>::max()},
        // More digits than a double holds still round correctly.
        {"0,30000000000000001665334536937734810635447502136230468749", 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(IsNumericText(text(c.text), sep()));
        EXPECT_EQ(TextToNumber(text(c.text), sep()), c.value);
    }
}

TEST_P(NumericServices, RejectedTextsAreNotNumericAndDoNotConvert)
{
    const char* cases[] = {
        "", " ", "  ", "\t", ",", "-", "+", "-,", "x", "a12", "12a", "1 2", "1,2,3", "--1", "+-1",
        "- 1", "1-", "1e", "1e+", "e5", ",e5", "inf", "-inf", "infinity", "nan", "NaN", "0x10",
        "1e400", "-1e400", "1e-400", "Ε5",         // Greek capital epsilon is not an exponent mark
        "٣",                                      // Arabic-Indic digit three
        "１",                                      // fullwidth digit one
        "12\u00a0",                                // no-break space is not a blank here
        "5\u2212",                                 // minus sign U+2212 is not a sign here
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(IsNumericText(text(c), sep()));
        EXPECT_THROW(TextToNumber(text(c), sep()), Failure);
    }
    // Embedded NUL characters end nothing early.
    const std::u16string withNul{u'1', u'\0', u'2'};
    EXPECT_FALSE(IsNumericText(withNul, sep()));
}

TEST_P(NumericServices, OnlyTheLocalesSeparatorIsAccepted)
{
    // "1.234" in a comma locale reads as grouped thousands to a person; taking
    // it as 1,234 or 1234 would silently move a position, so it is rejected.
    const std::u16string grouped{u'1', otherSeparator(), u'2', u'3', u'4'};
    EXPECT_FALSE(IsNumericText(grouped, sep()));
    const std::u16string both{u'1', otherSeparator(), u'2', u'3', u'4', sep(), u'5'};
    EXPECT_FALSE(IsNumericText(both, sep()));
}

struct Written {
    double value;
    const char* text;
};

TEST_P(NumericServices, NumbersAreWrittenWithFifteenSignificantDigits)
{
    const Written cases[] = {
        {38.0, "38"},
        {0.0, "0"},
        {-0.0, "0"},
        {360.0, "360"},
        {0.5, "0,5"},
        {12.125, "12,125"},
        {30.0, "30"},
        {23.504305555555554, "23,5043055555556"},
        {100.34465277777778, "100,344652777778"},
        {0.159999999997353, "0,159999999997353"},
        {0.999999999959073, "0,999999999959073"},
        {25 * 0x1p-42, "5,6843418860808E-12"},
        {1.0 / 60.0, "0,0166666666666667"},
        {0.1, "0,1"},
        {0.0001, "0,0001"},
        {0.00009999999999999999, "0,0001"},   // rounds up into positional form
        {0.00001, "1E-05"},
        {1.5e-7, "1,5E-07"},
        {2.5e-100, "2,5E-100"},
        {361.0, "361"},
        {359.99999999999994, "360"},          // 15 digits round it to a whole number
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "1E+15"},
        {1e20, "1E+20"},
        {-1.25, "-1,25"},
        {0.30000000000000004, "0,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8(NumberToText(c.value, sep())), utf8(text(c.text)));
    }
}

TEST_P(NumericServices, WrittenNumbersReadBack)
{
    for (double v : {0.5, 23.504305555555554, 25 * 0x1p-42, 1.0 / 3.0, 359.999999, 1e-5}) {
        const std::u16string written = NumberToText(v, sep());
        ASSERT_TRUE(IsNumericText(written, sep())) << utf8(written);
        EXPECT_EQ(NumberToText(TextToNumber(written, sep()), sep()), written);
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, NumericServices, ::testing::Values(u',', u'.'),
                         [](const auto& info) { return info.param == u',' ? "comma" : "point"; });

// NumberToText works out its 15 digits itself, from the exact decimal
// expansion of the double; the C++ library's to_chars with precision 15 is an
// independent implementation of the same rounding. The two must write every
// double the same.
std::string fifteenDigitsByTheLibrary(double value)
{
    if (value == 0.0)
        return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string out(buf, res.ptr);
    for (char& ch : out)
        ch = ch == 'e' ? 'E' : ch;
    return out;
}

double fromDecimal(const std::string& text)
{
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Doubles where deriving the 15 digits from the shortest ones could go wrong.
std::vector<double> awkwardDoubles()
{
    std::vector<double> out;
    const auto withNeighbours = [&out](double x) {
        for (double v : {x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL)}) {
            if (std::isfinite(v) && v != 0.0) {
                out.push_back(v);
                out.push_back(-v);
            }
        }
    };
    // Whole numbers that are exact halfway points: 16 digits ending in 5,
    // with an even and an odd fifteenth digit.
    for (double x : {1000000000000005.0, 1000000000000015.0, 4503599627370495.0, 9007199254740985.0,
                     2251799813685245.0 * 2, 1125899906842625.0})
        withNeighbours(x);
    // Halfway points with a fraction, exact (the last three) or not.
    for (double x : {0.1000000000000005, 1.000000000000005, 562949953421312.5, 281474976710656.25,
                     70368744177664.125})
        withNeighbours(x);
    // The rounding carry across every digit: 9.99999999999999950 × 10^e.
    for (int e = -320; e <= 307; ++e) {
        withNeighbours(fromDecimal("9.99999999999999950e" + std::to_string(e)));
        withNeighbours(fromDecimal("9.9999999999999995e" + std::to_string(e)));
        withNeighbours(fromDecimal("1e" + std::to_string(e)));
        withNeighbours(fromDecimal("9.999999999999995e" + std::to_string(e)));
    }
    // Decimals that are halfway points of 15 digits at every exponent: the
    // nearest double is on either side of them, or on them.
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t fifteen = 100000000000000 + random() % 900000000000000;
        const int e = static_cast<int>(random() % 630) - 325;
        withNeighbours(fromDecimal(std::to_string(fifteen) + "5e" + std::to_string(e)));
    }
    // Subnormals and the ends of the range.
    for (int i = 0; i < 2000; ++i)
        withNeighbours(std::bit_cast<double>(random() & ((std::uint64_t{1} << 52) - 1)));
    for (double x : {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                     std::numeric_limits<double>::max(), std::numeric_limits<double>::epsilon()})
        withNeighbours(x);
    return out;
}

TEST(NumberToText, WritesWhatFifteenDigitToCharsWrites)
{
    std::vector<double> values = awkwardDoubles();
    // Any bit pattern, and values over the range the converter writes.
    std::mt19937_64 random(1);
    for (int i = 0; i < 100000; ++i) {
        const double any = std::bit_cast<double>(random());
        if (std::isfinite(any))
            values.push_back(any);
        values.push_back(static_cast<double>(random() >> 11) * 0x1p-53 * 361.0);
    }
    int failures = 0;
    for (double v : values) {
        const std::string expected = fifteenDigitsByTheLibrary(v);
        const std::string written = utf8(NumberToText(v, u'.'));
        if (written != expected && ++failures <= 20)
            ADD_FAILURE() << std::hexfloat << v << ": written " << written << ", to_chars gives " << expected;
    }
    EXPECT_EQ(failures, 0);
}

TEST(IntPart, IsTheLargestWholeNumberNotAbove)
{
    const struct {
        double value, expected;
    } cases[] = {
        {23.51, 23}, {359.999999, 359}, {5, 5}, {360, 360}, {0, 0},
        {0.9999999999999999, 0}, {30.6, 30}, {-0.25, -1}, {-1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntPart(c.value), c.expected) << c.value;
    EXPECT_EQ(utf8(NumberToText(IntPart(30.6), u',')), "30");
}

TEST(WholeToText, WritesTheDigits)
{
    EXPECT_EQ(utf8(WholeToText(0)), "0");
    EXPECT_EQ(utf8(WholeToText(-32768)), "-32768");
    EXPECT_EQ(utf8(WholeToText(32767)), "32767");
}

TEST(NumericCost, HugeTextsAreJudgedInOnePass)
{
    // A pasted text of megabytes: digits only (numeric), and digits with a
    // letter at the very end (not numeric). Both must come back promptly and
    // agree with each other.
    std::u16string digits(4'000'000, u'7');
    digits.insert(1, 1, u',');
    EXPECT_TRUE(IsNumericText(digits, u','));
    EXPECT_NEAR(TextToNumber(digits, u','), 7.7777777777777777, 1e-15);
    digits.push_back(u'x');
    EXPECT_FALSE(IsNumericText(digits, u','));
    EXPECT_FALSE(IsNumericText(std::u16string(4'000'000, u' '), u','));
}

} // namespace

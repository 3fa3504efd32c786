// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/DecimalReader.h"

#include "logic/Natural.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace logic {

namespace {

// The powers of ten a double holds exactly.
constexpr std::array<double, 23> kExactPowers = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t kTwoTo53 = std::uint64_t{1} << 53;

// Significant digits kept of a long mantissa. A double, and a point halfway
// between two neighbouring doubles, has at most 767 significant decimal
// digits; so a mantissa cut after this many, with one more digit 1 standing
// for the nonzero digits cut off, lies strictly between the same two such
// points as the whole mantissa, and rounds as it does.
constexpr std::int64_t kKeptDigits = 780;

// Decimal exponents this far out are beyond every double either way; the
// text's exponent is held at this bound while it is read, so that no
// length of exponent digits overflows the sum.
constexpr std::int64_t kExponentBound = 1'000'000'000;

constexpr bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The mantissa's significant digits, from its first nonzero digit on, as one
// integer: `count` of them, or the first kKeptDigits and a 1 after them when
// there are more. The point between them is skipped.
Natural significantDigits(std::string_view mantissa, std::int64_t count)
{
    Natural digits(0);
    std::size_t pos = 0;
    while (mantissa[pos] == '0' || mantissa[pos] == '.')
        ++pos;
    const std::int64_t kept = count > kKeptDigits ? kKeptDigits : count;
    std::uint32_t chunk = 0;
    std::uint32_t scale = 1;
    for (std::int64_t taken = 0; taken < kept; ++pos) {
        if (mantissa[pos] == '.')
            continue;
        chunk = chunk * 10 + static_cast<std::uint32_t>(mantissa[pos] - '0');
        scale *= 10;
        ++taken;
        if (scale == 1'000'000'000u || taken == kept) {
            digits.multiplyAdd(scale, chunk);
            chunk = 0;
            scale = 1;
        }
    }
    if (count > kKeptDigits)
        digits.multiplyAdd(10, 1);
    return digits;
}

// digits * 10^exponent, a positive value between 10^-325 and 10^310, rounded
// to the nearest double (ties to even); nothing when that is zero or beyond
// the largest double. Exact: the value is the fraction numerator/denominator
// of two integers, and the 53 bits of the answer and the rounding come from
// long division.
std::optional<double> roundExactly(Natural numerator, std::int64_t exponent)
{
    Natural denominator(1);
    if (exponent >= 0)
        numerator.multiplyByPowerOfTen(exponent);
    else
        denominator.multiplyByPowerOfTen(-exponent);

    // The value is quotient * 2^-shift with 2^52 <= quotient < 2^53, or
    // below 2^52 where the value lies under the least normal double, whose
    // step 2^-1074 is the finest a double has.
    std::int64_t shift = 52 + denominator.bitLength() - numerator.bitLength();
    const auto scale = [&](std::int64_t by) {
        if (by >= 0)
            numerator.shiftLeft(by);
        else
            denominator.shiftLeft(-by);
    };
    scale(shift);
    Natural bound = denominator;
    bound.shiftLeft(52);
    if (compare(numerator, bound) < 0) {
        scale(1);
        ++shift;
    }
    if (shift > 1074) {
        // Below the normal range: numerator was scaled up by 2^shift, and is
        // brought back to 2^1074 by scaling the denominator as much.
        denominator.shiftLeft(shift - 1074);
        shift = 1074;
    }

    std::uint64_t quotient = 0;
    Natural step = denominator;
    step.shiftLeft(52);
    for (int bit = 52; bit >= 0; --bit) {
        if (compare(numerator, step) >= 0) {
            numerator.subtract(step);
            quotient |= std::uint64_t{1} << bit;
        }
        step.halve();
    }
    // The remainder against half the denominator: nearest, ties to even.
    numerator.shiftLeft(1);
    const int half = compare(numerator, denominator);
    if (half > 0 || (half == 0 && (quotient & 1) != 0))
        ++quotient;
    if (quotient == kTwoTo53) {
        quotient >>= 1;
        --shift;
    }
    if (quotient == 0)
        return std::nullopt;
    const double value = std::ldexp(static_cast<double>(quotient), static_cast<int>(-shift));
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> ReadDecimal(std::string_view text)
{
    std::size_t pos = 0;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative)
        ++pos;

    // The mantissa is read as an integer of its significant digits (from its
    // first nonzero digit to its last) times a power of ten. The integer is
    // kept while it has at most 19 digits, for the quick path.
    const std::size_t mantissaBegin = pos;
    std::int64_t digitsSeen = 0;
    std::int64_t significant = 0; // up to the last nonzero digit so far
    std::int64_t zerosPending = 0; // zeros after it
    std::int64_t exponent = 0;
    std::uint64_t integer = 0;
    bool afterPoint = false;
    for (; pos < text.size(); ++pos) {
        const char ch = text[pos];
        if (ch == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!isDigit(ch))
            break;
        ++digitsSeen;
        if (afterPoint)
            --exponent;
        if (ch == '0') {
            if (significant != 0)
                ++zerosPending;
            continue;
        }
        significant += zerosPending + 1;
        if (significant <= 19) {
            for (; zerosPending > 0; --zerosPending)
                integer *= 10;
            integer = integer * 10 + static_cast<std::uint64_t>(ch - '0');
        }
        zerosPending = 0;
    }
    if (digitsSeen == 0)
        return std::nullopt;
    const std::string_view mantissa = text.substr(mantissaBegin, pos - mantissaBegin);

    if (pos < text.size() && text[pos] == 'e') {
        ++pos;
        const bool exponentNegative = pos < text.size() && text[pos] == '-';
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            ++pos;
        const std::size_t exponentBegin = pos;
        std::int64_t written = 0;
        for (; pos < text.size() && isDigit(text[pos]); ++pos) {
            written = written * 10 + (text[pos] - '0');
            if (written > kExponentBound)
                written = kExponentBound;
        }
        if (pos == exponentBegin)
            return std::nullopt;
        exponent += exponentNegative ? -written : written;
    }
    if (pos != text.size())
        return std::nullopt;

    const double zero = negative ? -0.0 : 0.0;
    if (significant == 0)
        return zero;
    // The value is the significant digits times 10^exponent.
    exponent += zerosPending;

    std::optional<double> magnitude;
    if (significant <= 19 && integer <= kTwoTo53 && exponent >= -22 && exponent <= 22 + 15) {
        // Both operands exact, so the one rounding is the IEEE operation's.
        // Beyond 10^22 the integer takes the rest of the power while it stays
        // exact (1e30 is 10^8 * 10^22).
        double whole = static_cast<double>(integer);
        std::int64_t power = exponent;
        for (; power > 22 && integer <= kTwoTo53 / 10; --power) {
            integer *= 10;
            whole = static_cast<double>(integer);
        }
        if (power <= 22)
            magnitude = power >= 0 ? whole * kExactPowers[static_cast<std::size_t>(power)]
                                   : whole / kExactPowers[static_cast<std::size_t>(-power)];
    }
    if (!magnitude) {
        // The value lies in [10^(significant + exponent - 1), 10^(significant + exponent)).
        if (significant + exponent - 1 > 309)
            return std::nullopt; // above the largest double
        if (significant + exponent <= -324)
            return std::nullopt; // under half the least subnormal: rounds to zero
        const std::int64_t cut = significant > kKeptDigits ? significant - kKeptDigits - 1 : 0;
        magnitude = roundExactly(significantDigits(mantissa, significant), exponent + cut);
        if (!magnitude)
            return std::nullopt;
    }
    return negative ? -*magnitude : *magnitude;
}

} // namespace logic

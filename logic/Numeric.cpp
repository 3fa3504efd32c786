// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Numeric.h"

#include "logic/Failure.h"
#include "logic/Natural.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

// Reading a double: the standard library's std::from_chars where it has one
// for floating point (libstdc++), else the project's own reader, which reads
// the same grammar to the same nearest double in far less code (the
// WebAssembly build's libc++ has floating-point to_chars but no from_chars).
#if defined(__cpp_lib_to_chars)
#define DMSCONV_STD_FROM_CHARS 1
#else
#include "logic/DecimalReader.h"
#define DMSCONV_STD_FROM_CHARS 0
#endif

namespace logic {

namespace {

constexpr bool isDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }
constexpr bool isBlank(char16_t ch) { return ch == u' ' || ch == u'\t'; }
constexpr bool isSign(char16_t ch) { return ch == u'-' || ch == u'+'; }

// Checks the text against the grammar in the header and writes the number
// into `out` in the form std::from_chars reads: ASCII, '.' as the separator,
// no '+'. `out` has room for text.size() characters, which is enough: every
// character written stands for one read. Returns the length written, or
// nothing when the text is not of the grammar. Runs in one pass, so its cost
// is linear in the length of the text.
std::optional<std::size_t> normalize(std::u16string_view text, char16_t sep, char* out)
{
    std::size_t pos = 0;
    std::size_t end = text.size();
    while (pos < end && isBlank(text[pos]))
        ++pos;
    while (end > pos && isBlank(text[end - 1]))
        --end;

    std::size_t length = 0;
    if (pos < end && isSign(text[pos])) {
        if (text[pos] == u'-')
            out[length++] = '-';
        ++pos;
    }

    std::size_t mantissaDigits = 0;
    bool seenSeparator = false;
    for (; pos < end; ++pos) {
        const char16_t ch = text[pos];
        if (isDigit(ch)) {
            out[length++] = static_cast<char>(ch);
            ++mantissaDigits;
        } else if (ch == sep && !seenSeparator) {
            out[length++] = '.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;

    if (pos < end && (text[pos] == u'E' || text[pos] == u'e')) {
        out[length++] = 'e';
        ++pos;
        if (pos < end && isSign(text[pos])) {
            out[length++] = static_cast<char>(text[pos]);
            ++pos;
        }
        std::size_t exponentDigits = 0;
        for (; pos < end && isDigit(text[pos]); ++pos) {
            out[length++] = static_cast<char>(text[pos]);
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (pos != end)
        return std::nullopt;
    return length;
}

// Reads the normalized text [first, last) as a double. Nothing when the text's
// value lies beyond a double's range: it overflows, or it is not zero and yet
// rounds to zero.
std::optional<double> readDouble(const char* first, const char* last)
{
#if DMSCONV_STD_FROM_CHARS
    double value = 0.0;
    // result_out_of_range covers overflow and a value that rounds to zero.
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc{} || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
#else
    return ReadDecimal(std::string_view(first, static_cast<std::size_t>(last - first)));
#endif
}


// ---- Writing a double with 15 significant digits
//
// The text is C's %.15g: the value rounded to 15 significant digits (to
// nearest, ties to even on the exact binary value), positional for decimal
// exponents -4 to 14 of the rounded value, trailing zeros and a bare point
// dropped, an exponent with its sign and at least two digits.
//
// The digits come from the exact decimal expansion of the double, worked out
// with a small multi-word integer, and not from std::to_chars: its libc++
// implementation links tables of some 100 KB and emulates 128-bit arithmetic,
// which in the WebAssembly build cost more size and time than the rest of the
// logic (both of its overloads link them, the shortest one too). A double is
// m × 2^k with whole m: its whole part and its fraction F / 2^-k are written
// separately, the fraction's digits nine at a time by multiplying F by 10^9
// and taking the part above 2^-k.

constexpr int kDigits = 15;

// The first significant digits of a positive value's decimal expansion, one
// more than are written and one to round with, the decimal exponent of the
// first, and whether any digit after them is not zero.
class Leading {
public:
    static constexpr int kKept = kDigits + 2;

    // The next digit of the expansion, at decimal position `position`.
    void push(char digit, int position)
    {
        if (count_ == 0 && digit == '0')
            return;
        if (count_ == 0)
            exponent_ = position;
        if (count_ < kKept)
            digits_[count_++] = digit;
        else
            sticky_ = sticky_ || digit != '0';
    }

    void markSticky() { sticky_ = true; }
    bool full() const { return count_ == kKept; }

    // Rounds to 15 digits (to nearest, ties to even) into `digits` and
    // returns the decimal exponent of the rounded value.
    int round(std::array<char, kDigits>& digits) const
    {
        int exponent = exponent_;
        for (int i = 0; i < kDigits; ++i)
            digits[i] = i < count_ ? digits_[i] : '0';
        if (count_ <= kDigits)
            return exponent;
        const char next = digits_[kDigits];
        const bool beyondHalf = sticky_ || (count_ > kDigits + 1 && digits_[kDigits + 1] != '0');
        const bool odd = (digits[kDigits - 1] - '0') % 2 == 1;
        if (next > '5' || (next == '5' && (beyondHalf || odd))) {
            int i = kDigits - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                ++exponent;
            }
        }
        return exponent;
    }

private:
    std::array<char, kKept> digits_; // the first count_ are set
    int count_ = 0;
    int exponent_ = 0;
    bool sticky_ = false;
};

// Writes the positive finite value's first 15 significant digits, rounded to
// nearest with ties to even, into digits, and returns the decimal exponent of
// the first digit after rounding.
int roundedDigits(double value, std::array<char, kDigits>& digits)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int binaryExponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        binaryExponent = biased - 1075;
    }

    Leading leading;
    if (binaryExponent >= 0) {
        // A whole number of up to 309 digits, read from its lowest nine on.
        Natural whole(mantissa);
        whole.shiftLeft(binaryExponent);
        std::array<char, 315> reversed; // only those written are read
        int length = 0;
        while (!whole.isZero()) {
            std::uint32_t chunk = whole.divide(1000000000);
            for (int i = 0; i < 9; ++i, chunk /= 10)
                reversed[length++] = static_cast<char>('0' + chunk % 10);
        }
        while (reversed[length - 1] == '0')
            --length;
        for (int i = length - 1; i >= 0; --i)
            leading.push(reversed[i], i);
    } else {
        const int fractionBits = -binaryExponent;
        if (fractionBits < 64) {
            // The whole part: below 2^53, so at most 16 digits.
            std::array<char, 20> text;
            const auto res = std::to_chars(text.data(), text.data() + text.size(), mantissa >> fractionBits);
            const auto length = static_cast<int>(res.ptr - text.data());
            for (int i = 0; i < length; ++i)
                leading.push(text[i], length - 1 - i);
            mantissa &= (std::uint64_t{1} << fractionBits) - 1;
        }
        // The fraction mantissa / 2^fractionBits, nine digits at a time.
        Natural fraction(mantissa);
        for (int position = -1; !fraction.isZero() && !leading.full(); position -= 9) {
            fraction.multiplyAdd(1000000000, 0);
            std::uint32_t chunk = fraction.takeAbove(fractionBits);
            std::array<char, 9> nine;
            for (int i = 8; i >= 0; --i, chunk /= 10)
                nine[i] = static_cast<char>('0' + chunk % 10);
            for (int i = 0; i < 9; ++i)
                leading.push(nine[i], position - i);
        }
        if (!fraction.isZero())
            leading.markSticky();
    }
    return leading.round(digits);
}

// Writes the finite, non-zero value as %.15g does into out (room for 32
// characters) and returns the length written.
std::size_t writeFifteenDigits(double value, char* out)
{
    char* p = out;
    if (std::signbit(value)) {
        *p++ = '-';
        value = -value;
    }
    std::array<char, kDigits> digits; // all set by roundedDigits
    const int exponent = roundedDigits(value, digits);
    int count = kDigits;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    if (exponent >= -4 && exponent < kDigits) {
        if (exponent < 0) {
            *p++ = '0';
            *p++ = '.';
            for (int i = -1; i > exponent; --i)
                *p++ = '0';
            for (int i = 0; i < count; ++i)
                *p++ = digits[i];
        } else {
            for (int i = 0; i <= exponent; ++i)
                *p++ = digits[i];
            if (count > exponent + 1) {
                *p++ = '.';
                for (int i = exponent + 1; i < count; ++i)
                    *p++ = digits[i];
            }
        }
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            for (int i = 1; i < count; ++i)
                *p++ = digits[i];
        }
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100)
            *p++ = static_cast<char>('0' + magnitude / 100);
        *p++ = static_cast<char>('0' + magnitude / 10 % 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
    }
    return static_cast<std::size_t>(p - out);
}

} // namespace

std::optional<double> ParseNumber(std::u16string_view text, char16_t sep)
{
    // Field texts are short and are rewritten on the stack, so that a click
    // does not allocate for them. A longer text (a paste into a field without
    // limit) gets a buffer of its own that is released on return.
    constexpr std::size_t kOnStack = 64;
    std::array<char, kOnStack> small;
    std::unique_ptr<char[]> large;
    char* buffer = small.data();
    if (text.size() > kOnStack) {
        // Not filled in advance: a text that fails early touches little of it.
        large = std::make_unique_for_overwrite<char[]>(text.size());
        buffer = large.get();
    }
    const std::optional<std::size_t> length = normalize(text, sep, buffer);
    if (!length)
        return std::nullopt;

    return readDouble(buffer, buffer + *length);
}

bool IsNumericText(std::u16string_view text, char16_t decimalSeparator)
{
    return ParseNumber(text, decimalSeparator).has_value();
}

double TextToNumber(std::u16string_view text, char16_t decimalSeparator)
{
    if (const auto value = ParseNumber(text, decimalSeparator))
        return *value;
    throw Failure("type mismatch: the text is not a number");
}

std::u16string NumberToText(double value, char16_t decimalSeparator)
{
    if (value == 0.0)
        return u"0";

    std::array<char, 32> buf; // written up to length
    std::size_t length = 0;
    // A whole number of at most 15 digits (degrees, minutes and whole seconds
    // always are) is written as it stands: no rounding and no exponent.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        length = static_cast<std::size_t>(
            std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<std::int64_t>(value)).ptr - buf.data());
    else
        length = writeFifteenDigits(value, buf.data());
    // Built on the stack and copied once, so that a short text stays within
    // the string's own storage.
    std::array<char16_t, 32> out;
    for (std::size_t i = 0; i < length; ++i) {
        const char ch = buf[i];
        out[i] = ch == '.' ? decimalSeparator : ch == 'e' ? u'E' : static_cast<char16_t>(ch);
    }
    return std::u16string(out.data(), length);
}

std::u16string WholeToText(std::int16_t value)
{
    std::array<char, 8> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::u16string(buf.data(), res.ptr);
}

double IntPart(double value)
{
    return std::floor(value);
}

} // namespace logic

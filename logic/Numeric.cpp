// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Numeric.h"

#include "logic/Failure.h"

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
// for floating point (libstdc++), else the header-only fast_float, which reads
// the same grammar to the same nearest double (the WebAssembly build's libc++
// has floating-point to_chars but no from_chars).
#if defined(__cpp_lib_to_chars)
#define DMSCONV_STD_FROM_CHARS 1
#elif __has_include(<fast_float/fast_float.h>)
#include <fast_float/fast_float.h>
#define DMSCONV_STD_FROM_CHARS 0
#else
#error "no floating-point from_chars: install fast_float (libfast-float-dev)"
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
    double value = 0.0;
#if DMSCONV_STD_FROM_CHARS
    // result_out_of_range covers overflow and a value that rounds to zero.
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
#else
    // fast_float has format constants of its own, and (in the versions before
    // 7) gives infinity or zero without an error for a value out of range.
    const auto [ptr, ec] = fast_float::from_chars(first, last, value, fast_float::chars_format::general);
    if (ec == std::errc{} && value == 0.0) {
        const char* mantissaEnd = first;
        while (mantissaEnd != last && *mantissaEnd != 'e')
            ++mantissaEnd;
        for (const char* p = first; p != mantissaEnd; ++p) {
            if (*p >= '1' && *p <= '9')
                return std::nullopt;
        }
    }
#endif
    if (ec != std::errc{} || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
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
// logic (both of its overloads link them, the shortest one too). A double
// m × 2^k is the whole number m × 2^k when k >= 0, and m × 5^-k × 10^k when
// k < 0, so its expansion is the decimal digits of a whole number.

constexpr int kDigits = 15;

// A natural number of up to kLimbs 32-bit limbs, least significant first.
// The largest it holds is 2^53 × 5^1074 < 2^2547, the smallest subnormal's
// mantissa bound times the power of five of its exponent.
class Natural {
public:
    explicit Natural(std::uint64_t value)
    {
        for (; value != 0; value >>= 32)
            limbs_[size_++] = static_cast<std::uint32_t>(value);
    }

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void multiplyByPowerOfFive(int exponent)
    {
        constexpr std::uint32_t kFiveTo13 = 1220703125; // the largest power of 5 below 2^32
        for (; exponent >= 13; exponent -= 13)
            multiply(kFiveTo13);
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent)
            rest *= 5;
        multiply(rest);
    }

    void shiftLeft(int bits)
    {
        const auto words = static_cast<std::size_t>(bits / 32);
        if (words > 0) {
            for (std::size_t i = size_; i-- > 0;)
                limbs_[i + words] = limbs_[i];
            std::fill_n(limbs_.begin(), words, 0u);
            size_ += words;
        }
        multiply(std::uint32_t{1} << (bits % 32));
    }

    // Divides in place and returns the remainder.
    std::uint32_t divide(std::uint32_t divisor)
    {
        std::uint64_t remainder = 0;
        for (std::size_t i = size_; i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
        return static_cast<std::uint32_t>(remainder);
    }

    bool isZero() const { return size_ == 0; }

private:
    static constexpr std::size_t kLimbs = 80;
    std::array<std::uint32_t, kLimbs> limbs_{};
    std::size_t size_ = 0;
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
    while (binaryExponent < 0 && mantissa % 2 == 0) {
        mantissa /= 2;
        ++binaryExponent;
    }

    // value = whole × 10^-scale exactly.
    Natural whole(mantissa);
    int scale = 0;
    if (binaryExponent >= 0) {
        whole.shiftLeft(binaryExponent);
    } else {
        scale = -binaryExponent;
        whole.multiplyByPowerOfFive(scale);
    }

    // At most 767 digits (2^2547 < 10^767), least significant first.
    std::array<char, 776> reversed{};
    int length = 0;
    while (!whole.isZero()) {
        std::uint32_t chunk = whole.divide(1000000000);
        for (int i = 0; i < 9; ++i, chunk /= 10)
            reversed[length++] = static_cast<char>('0' + chunk % 10);
    }
    while (reversed[length - 1] == '0')
        --length;

    int exponent = length - 1 - scale;
    for (int i = 0; i < kDigits; ++i)
        digits[i] = i < length ? reversed[length - 1 - i] : '0';
    if (length <= kDigits)
        return exponent;

    // The sixteenth digit and whether any after it is not zero decide.
    const int next = length - 1 - kDigits;
    bool beyondHalf = false;
    for (int i = 0; i < next && !beyondHalf; ++i)
        beyondHalf = reversed[i] != '0';
    const char first = reversed[next];
    const bool up = first > '5' || (first == '5' && (beyondHalf || (digits[kDigits - 1] - '0') % 2 == 1));
    if (up) {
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

// Writes the finite, non-zero value as %.15g does into out (room for 32
// characters) and returns the length written.
std::size_t writeFifteenDigits(double value, char* out)
{
    char* p = out;
    if (std::signbit(value)) {
        *p++ = '-';
        value = -value;
    }
    std::array<char, kDigits> digits{};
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

    std::array<char, 32> buf{};
    const std::size_t length = writeFifteenDigits(value, buf.data());
    // Built on the stack and copied once, so that a short text stays within
    // the string's own storage.
    std::array<char16_t, 32> out{};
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

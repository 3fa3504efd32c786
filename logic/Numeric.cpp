// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Numeric.h"

#include "logic/Failure.h"

#include <array>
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

    // The C library's %.15g is this rule exactly: rounded to 15 significant
    // digits, positional for decimal exponents -4 to 14 of the rounded value,
    // trailing zeros and a bare point dropped, an exponent with its sign and
    // at least two digits. std::to_chars writes it without consulting any
    // locale; only the point and the 'e' are changed on the way to UTF-16.
    constexpr int kDigits = 15;
    std::array<char, 32> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::general, kDigits);
    // Built on the stack and copied once, so that a short text stays within
    // the string's own storage.
    std::array<char16_t, 32> out{};
    std::size_t length = 0;
    for (const char* p = buf.data(); p != res.ptr; ++p)
        out[length++] = *p == '.' ? decimalSeparator : *p == 'e' ? u'E' : static_cast<char16_t>(*p);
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

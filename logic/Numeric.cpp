#include "logic/Numeric.h"

#include "logic/Failure.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

namespace logic {

namespace {

constexpr bool isDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }
constexpr bool isBlank(char16_t ch) { return ch == u' ' || ch == u'\t'; }
constexpr bool isSign(char16_t ch) { return ch == u'-' || ch == u'+'; }

// Checks the text against the grammar in the header and writes the number
// into `out` in the form std::from_chars reads: ASCII, '.' as the separator,
// no '+'. Returns false when the text is not of the grammar. Runs in one pass,
// so its cost is linear in the length of the text.
bool normalize(std::u16string_view text, char16_t sep, std::string& out)
{
    std::size_t pos = 0;
    std::size_t end = text.size();
    while (pos < end && isBlank(text[pos]))
        ++pos;
    while (end > pos && isBlank(text[end - 1]))
        --end;

    out.clear();
    if (pos < end && isSign(text[pos])) {
        if (text[pos] == u'-')
            out.push_back('-');
        ++pos;
    }

    std::size_t mantissaDigits = 0;
    bool seenSeparator = false;
    for (; pos < end; ++pos) {
        const char16_t ch = text[pos];
        if (isDigit(ch)) {
            out.push_back(static_cast<char>(ch));
            ++mantissaDigits;
        } else if (ch == sep && !seenSeparator) {
            out.push_back('.');
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;

    if (pos < end && (text[pos] == u'E' || text[pos] == u'e')) {
        out.push_back('e');
        ++pos;
        if (pos < end && isSign(text[pos])) {
            out.push_back(static_cast<char>(text[pos]));
            ++pos;
        }
        std::size_t exponentDigits = 0;
        for (; pos < end && isDigit(text[pos]); ++pos) {
            out.push_back(static_cast<char>(text[pos]));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return pos == end;
}

} // namespace

std::optional<double> ParseNumber(std::u16string_view text, char16_t sep)
{
    // Field texts are short; the buffer is reused so that a click does not
    // allocate for them, but a pasted text of megabytes is not kept.
    thread_local std::string ascii;
    struct ReleaseIfLarge {
        std::string& buffer;
        ~ReleaseIfLarge()
        {
            constexpr std::size_t kKeptCapacity = 4096;
            if (buffer.capacity() > kKeptCapacity)
                std::string().swap(buffer);
        }
    } release{ascii};

    if (!normalize(text, sep, ascii))
        return std::nullopt;

    double value = 0.0;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // result_out_of_range covers overflow and a value that rounds to zero.
    if (ec != std::errc{} || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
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

    // d.dddddddddddddde±XX: the value correctly rounded to 15 significant digits.
    constexpr int kDigits = 15;
    std::array<char, 32> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::scientific, kDigits - 1);
    const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));

    const bool negative = sci.front() == '-';
    const std::string_view body = negative ? sci.substr(1) : sci;
    const std::size_t ePos = body.find('e');
    std::string digits;
    digits.reserve(kDigits);
    for (char ch : body.substr(0, ePos)) {
        if (ch != '.')
            digits.push_back(ch);
    }
    int exponent = 0;
    std::string_view expText = body.substr(ePos + 1);
    if (expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::u16string out;
    out.reserve(24);
    if (negative)
        out.push_back(u'-');
    auto appendDigits = [&out](std::string_view ds) {
        for (char ch : ds)
            out.push_back(static_cast<char16_t>(ch));
    };

    if (exponent < -4 || exponent >= kDigits) {
        out.push_back(static_cast<char16_t>(digits.front()));
        if (digits.size() > 1) {
            out.push_back(decimalSeparator);
            appendDigits(std::string_view(digits).substr(1));
        }
        out.push_back(u'E');
        out.push_back(exponent < 0 ? u'-' : u'+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out.push_back(u'0');
        std::array<char, 8> expDigits{};
        const auto expRes = std::to_chars(expDigits.data(), expDigits.data() + expDigits.size(), magnitude);
        appendDigits(std::string_view(expDigits.data(), static_cast<std::size_t>(expRes.ptr - expDigits.data())));
    } else if (exponent < 0) {
        out.push_back(u'0');
        out.push_back(decimalSeparator);
        out.append(static_cast<std::size_t>(-exponent - 1), u'0');
        appendDigits(digits);
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            appendDigits(digits);
            out.append(whole - digits.size(), u'0');
        } else {
            appendDigits(std::string_view(digits).substr(0, whole));
            out.push_back(decimalSeparator);
            appendDigits(std::string_view(digits).substr(whole));
        }
    }
    return out;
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

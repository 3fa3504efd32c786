// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the numeric text services, with the C library as an
// independent reader and writer of numbers.
//
// Input: the first byte's lowest bit picks the decimal separator (0: ',',
// 1: '.'); the remaining bytes are the text (see fuzzing::Bytes). Each run
// checks, and aborts when one does not hold:
//  - IsNumericText, ParseNumber and TextToNumber agree on every text, and an
//    accepted text gives a finite double;
//  - an accepted text reads, blanks stripped and the separator made '.', to
//    the same double, bit for bit, as strtod_l in the "C" locale; a rejected
//    text made only of digits, signs, exponent marks and the separator is one
//    that strtod_l does not read whole, or reads as an overflow or as an
//    underflow to zero;
//  - the number reader the WebAssembly build uses (logic::ReadDecimal) reads
//    every accepted text, put in its form, to the same double, and reads
//    nothing from a text that strtod_l reads as an overflow or an underflow
//    to zero;
//  - an accepted number stops being accepted when the other separator, a
//    group separator or a blank between digits is put inside it, when a letter
//    follows it, or when "inf", "nan" or a hexadecimal prefix precedes it;
//  - NumberToText of any finite double is C's "%.15G" with the separator
//    swapped (zero of either sign is "0"), and the C++ library's to_chars
//    with precision 15 written the same way (NumberToText works out its
//    digits itself), has at most 15 significant
//    digits, and for values from 0 to 361 is accepted and reads back to a
//    double that is written the same.

#include "fuzz/FuzzSupport.h"
#include "logic/DecimalReader.h"
#include "logic/Failure.h"
#include "logic/Numeric.h"

#include <bit>
#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

using fuzzing::shown;

namespace {

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool sameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

std::string hexBits(double x)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a (%.17g)", x, x);
    return buf;
}

bool isBlank(char16_t ch) { return ch == u' ' || ch == u'\t'; }
bool isDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }
char16_t otherSeparator(char16_t sep) { return sep == u',' ? u'.' : u','; }

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text as the C library reads numbers: ASCII, '.' as the separator.
// Nothing when a character has no such form (NUL would end the C string early).
std::optional<std::string> cText(std::u16string_view text, char16_t sep)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t ch : text) {
        if (ch == sep)
            out.push_back('.');
        else if (ch > 0 && ch < 0x80)
            out.push_back(static_cast<char>(ch));
        else
            return std::nullopt;
    }
    return out;
}

// Digits, signs, exponent marks and the locale's separator only: on such a
// text strtod's decimal grammar and ours are meant to be the same, so a
// disagreement there is a fault of ours. (strtod also reads hexadecimal,
// "inf" and "nan", which we reject on purpose; those letters are not here.)
bool onlyDecimalCharacters(std::u16string_view text, char16_t sep)
{
    for (char16_t ch : text) {
        if (!(isDigit(ch) || ch == u'+' || ch == u'-' || ch == u'e' || ch == u'E' || ch == sep))
            return false;
    }
    return true;
}

// The C library's form of a number as logic::ReadDecimal takes it: no '+'
// before the number, the exponent marked 'e'.
std::string readerForm(std::string text)
{
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    for (char& ch : text) {
        if (ch == 'E')
            ch = 'e';
    }
    return text;
}

struct CReading {
    double value;
    bool whole;      // strtod consumed every character
    bool outOfRange; // errno was ERANGE
};

CReading readWithC(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const double value = strtod_l(text.c_str(), &end, cLocale());
    return {value, end == text.c_str() + text.size(), errno == ERANGE};
}

std::optional<double> checkReading(std::u16string_view text, char16_t sep)
{
    const std::optional<double> parsed = logic::ParseNumber(text, sep);
    const bool numeric = logic::IsNumericText(text, sep);
    FUZZ_REQUIRE(numeric == parsed.has_value(), "text " + shown(text));

    std::optional<double> converted;
    try {
        converted = logic::TextToNumber(text, sep);
    } catch (const logic::Failure&) {
    }
    FUZZ_REQUIRE(converted.has_value() == numeric, "text " + shown(text));

    const std::u16string_view number = trimmed(text);
    if (numeric) {
        FUZZ_REQUIRE(sameBits(*converted, *parsed), "text " + shown(text));
        FUZZ_REQUIRE(std::isfinite(*parsed), "text " + shown(text));
        const auto c = cText(number, sep);
        FUZZ_REQUIRE(c.has_value(), "accepted text with a non-ASCII character: " + shown(text));
        const CReading reading = readWithC(*c);
        FUZZ_REQUIRE(reading.whole && sameBits(reading.value, *parsed),
                     "text " + shown(text) + " gave " + hexBits(*parsed) + ", strtod_l gave " +
                         hexBits(reading.value) + (reading.whole ? "" : " (not read whole)"));
        const std::optional<double> read = logic::ReadDecimal(readerForm(*c));
        FUZZ_REQUIRE(read && sameBits(*read, *parsed),
                     "text " + shown(text) + " gave " + hexBits(*parsed) + ", ReadDecimal gave " +
                         (read ? hexBits(*read) : std::string("nothing")));
    } else if (!number.empty() && onlyDecimalCharacters(number, sep)) {
        const CReading reading = readWithC(*cText(number, sep));
        FUZZ_REQUIRE(!reading.whole || std::isinf(reading.value) ||
                         (reading.value == 0.0 && reading.outOfRange),
                     "text " + shown(text) + " was rejected, strtod_l reads it as " +
                         hexBits(reading.value));
        if (reading.whole && (std::isinf(reading.value) || (reading.value == 0.0 && reading.outOfRange)))
            FUZZ_REQUIRE(!logic::ReadDecimal(readerForm(*cText(number, sep))),
                         "ReadDecimal read " + shown(text) + ", out of a double's range");
    }
    return parsed;
}

std::u16string inserted(std::u16string_view text, std::size_t pos, std::u16string_view what)
{
    std::u16string out(text.substr(0, pos));
    out += what;
    out += text.substr(pos);
    return out;
}

void requireRejected(const std::u16string& variant, char16_t sep, std::u16string_view from)
{
    FUZZ_REQUIRE(!logic::IsNumericText(variant, sep),
                 "accepted " + shown(variant) + ", made from the number " + shown(from));
}

// Ways of spoiling an accepted number that must each make it unacceptable.
void checkSpoiledForms(std::u16string_view text, char16_t sep)
{
    const std::u16string_view number = trimmed(text);
    // Long pasted texts: the first positions show the same as all of them.
    const std::size_t positions = std::min<std::size_t>(number.size(), 24);

    const char16_t groupSeparators[] = {otherSeparator(sep), u'\'', u'_', u'\u00A0', u'\u202F', u'\u2009'};
    for (std::size_t pos = 0; pos <= positions; ++pos) {
        for (char16_t group : groupSeparators)
            requireRejected(inserted(number, pos, std::u16string(1, group)), sep, text);
        if (pos > 0 && pos < number.size() && isDigit(number[pos - 1]) && isDigit(number[pos])) {
            requireRejected(inserted(number, pos, u" "), sep, text);
            requireRejected(inserted(number, pos, u"\t"), sep, text);
        }
    }

    for (std::u16string_view letters : {u"x", u"a", u"e", u"E", u"d", u"f", u"L", u"\u0395", u"\u03B5", u"e+", u"E-"})
        requireRejected(inserted(number, number.size(), letters), sep, text);

    for (std::u16string_view prefix : {u"inf", u"INF", u"Infinity", u"nan", u"NaN", u"nan(1)", u"0x", u"0X", u"x"})
        requireRejected(inserted(number, 0, prefix), sep, text);
}

// Significant digits of a text that NumberToText wrote: those of the part
// before any exponent, leading zeros not counted.
std::size_t significantDigits(std::u16string_view text)
{
    std::size_t count = 0;
    bool started = false;
    for (char16_t ch : text) {
        if (ch == u'E')
            break;
        if (!isDigit(ch))
            continue;
        started = started || ch != u'0';
        if (started)
            ++count;
    }
    return count;
}

void checkWriting(double x, char16_t sep)
{
    if (!std::isfinite(x))
        return;
    const std::u16string text = logic::NumberToText(x, sep);

    std::u16string expected = u"0";
    if (x != 0.0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15G", x);
        expected.clear();
        for (const char* p = buf; *p; ++p)
            expected.push_back(*p == '.' ? sep : static_cast<char16_t>(*p));
    }
    FUZZ_REQUIRE(text == expected, hexBits(x) + " written " + shown(text) + ", %.15G gives " + shown(expected));
    if (x != 0.0) {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
        std::u16string library;
        for (const char* p = buf; p != res.ptr; ++p)
            library.push_back(*p == '.' ? sep : *p == 'e' ? u'E' : static_cast<char16_t>(*p));
        FUZZ_REQUIRE(text == library, hexBits(x) + " written " + shown(text) + ", to_chars gives " + shown(library));
    }
    FUZZ_REQUIRE(significantDigits(text) <= 15, hexBits(x) + " written " + shown(text));

    if (x >= 0.0 && x <= 361.0) {
        const std::optional<double> back = logic::ParseNumber(text, sep);
        FUZZ_REQUIRE(back.has_value(), hexBits(x) + " written " + shown(text) + ", which is not accepted");
        const std::u16string again = logic::NumberToText(*back, sep);
        FUZZ_REQUIRE(again == text, hexBits(x) + " written " + shown(text) + ", read back and written " + shown(again));
    }
}

std::uint64_t firstWord(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t word = 0;
    std::memcpy(&word, data, std::min<std::size_t>(size, sizeof word));
    return word;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // snprintf above must write '.', whatever the environment says.
    uselocale(cLocale());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::Bytes bytes(data, size);
    const char16_t sep = (bytes.byte() & 1) ? u'.' : u',';
    const std::u16string text = bytes.rest();

    const std::optional<double> value = checkReading(text, sep);
    if (value) {
        checkSpoiledForms(text, sep);
        checkWriting(*value, sep);
        checkWriting(std::nextafter(*value, 0.0), sep);
        checkWriting(std::nextafter(*value, 1000.0), sep);
    }

    // Doubles for the writer straight from the bytes: any bit pattern, and
    // one spread evenly over 0 ... 361.
    const std::uint64_t word = size > 1 ? firstWord(data + 1, size - 1) : 0;
    checkWriting(std::bit_cast<double>(word), sep);
    checkWriting(static_cast<double>(word >> 11) * 0x1p-53 * 361.0, sep);
    return 0;
}

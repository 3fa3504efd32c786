// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every passage between a field text and a number goes through these five
// services. They are pure functions; the locale enters only as its decimal
// separator, which the caller hands in (',' in the Greek locale, '.' in many
// others).
//
// Numeric text grammar (what IsNumericText accepts and TextToNumber reads):
//
//     text     = blanks [sign] mantissa [exponent] blanks
//     blanks   = any number of U+0020 SPACE or U+0009 TAB
//     sign     = "-" | "+"
//     mantissa = digits [sep [digits]] | sep digits     (at least one digit)
//     exponent = ("E" | "e") [sign] digits
//     digits   = one or more of "0"-"9" (ASCII)
//     sep      = the locale's decimal separator, exactly one character
//
// Nothing else is accepted: no grouping separators and no separator other than
// the locale's (in the Greek locale "." groups thousands, and reading "1.234"
// as 1234 would silently move a position), no "inf", "nan", hexadecimal, or
// other digits or signs. A text whose value overflows a double, or is so small
// that it would round to zero, is not numeric; so every accepted text converts
// to a finite double, the one nearest to its exact decimal value.
//
// Reading and writing never consult the C library's locale (which a GUI
// toolkit may change): numbers are read with std::from_chars (ReadDecimal,
// DecimalReader.h, where the C++ library has no floating-point one, as in the
// WebAssembly build) and written from their exact decimal expansion, worked
// out in Numeric.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace logic {

// True when TextToNumber converts the text; false for the empty text.
bool IsNumericText(std::u16string_view text, char16_t decimalSeparator);

// IsNumericText and TextToNumber in one pass: the number, or nothing when the
// text is not numeric.
std::optional<double> ParseNumber(std::u16string_view text, char16_t decimalSeparator);

// The double nearest to the number the text denotes. Throws logic::Failure on
// a text that IsNumericText rejects.
double TextToNumber(std::u16string_view text, char16_t decimalSeparator);

// The value rounded to 15 significant digits (to nearest, ties to even),
// trailing zeros and a bare separator dropped. Magnitudes from 1E-4 up to
// below 1E15 are written positionally with a single "0" before the separator
// below 1 ("0,5", "38", "23,5043055555556"); others in exponent form, one digit
// before the separator, "E", the exponent's sign and at least two digits
// ("5,6843418860808E-12"). Zero of either sign is "0". The value must be
// finite.
std::u16string NumberToText(double value, char16_t decimalSeparator);

// The decimal digits of the integer, with "-" when negative.
std::u16string WholeToText(std::int16_t value);

// The largest whole number not above the value: IntPart(-0.25) is -1.
double IntPart(double value);

} // namespace logic

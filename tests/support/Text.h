// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the logic tests: readable UTF-8 literals in test tables,
// and the same table run under either decimal separator.

#include <string>
#include <string_view>

namespace testing_support {

// Field texts in test tables are written in UTF-8 with ',' as the decimal
// separator; these turn them into field texts for a given separator.
std::u16string u16(std::string_view utf8);
std::string utf8(std::u16string_view text);

// Table texts are written for the comma locale: ',' is the decimal separator
// and '.' the other one (which groups thousands there). This swaps both for
// the given separator's locale; for ',' it changes nothing.
std::u16string withSeparator(std::string_view commaText, char16_t separator);

// A text of a tab-separated data file (tests/oracle/conversions.tsv): "\t"
// stands for a tab and "\\" for a backslash.
std::string unescaped(std::string_view text);

} // namespace testing_support

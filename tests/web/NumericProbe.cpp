// SPDX-License-Identifier: GPL-3.0-or-later
// What the numeric text services answer natively, for the module's tests to
// compare with (tests/web/module-test.js): one line in, one line out.
//
// In: a text per line, "\t" standing for a tab and "\\" for a backslash.
// Out, for the comma and then the full stop as the separator: whether the
// text is numeric, the bits of its number in hexadecimal ("-" when it is not
// numeric), and NumberToText of that number; tab-separated.

#include "logic/Numeric.h"
#include "tests/support/Text.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

using testing_support::u16;
using testing_support::unescaped;
using testing_support::utf8;

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::u16string text = u16(unescaped(line));
        const char* tab = "";
        for (char16_t sep : {u',', u'.'}) {
            std::cout << tab;
            tab = "\t";
            if (const auto value = logic::ParseNumber(text, sep)) {
                char bits[17];
                std::snprintf(bits, sizeof bits, "%016llx",
                              static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(*value)));
                std::cout << (logic::IsNumericText(text, sep) ? "1" : "0") << '\t' << bits << '\t'
                          << utf8(logic::NumberToText(*value, sep));
            } else {
                std::cout << (logic::IsNumericText(text, sep) ? "1" : "0") << "\t-\t-";
            }
        }
        std::cout << '\n';
    }
    return 0;
}

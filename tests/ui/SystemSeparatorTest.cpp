// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator the program hands to the handlers comes from the
// locale environment (LC_ALL, then LC_NUMERIC, then LANG). CTest runs this
// once per environment with the separator that environment must give.

#include "ui/Form1Window.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc != 2 || std::strlen(argv[1]) != 1) {
        std::fprintf(stderr, "usage: %s EXPECTED_SEPARATOR\n", argv[0]);
        return 2;
    }
    const char16_t expected = static_cast<unsigned char>(argv[1][0]);
    const char16_t actual = ui::systemDecimalSeparator();
    if (actual != expected) {
        std::fprintf(stderr, "separator U+%04X, expected U+%04X\n", unsigned(actual), unsigned(expected));
        return 1;
    }
    return 0;
}

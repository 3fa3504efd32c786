// SPDX-License-Identifier: GPL-3.0-or-later
// The native side of the web benchmark's handler comparison: the time of one
// click of Command1 and of Command2 on fields in memory, the same example as
// bench/web/handler-bench.js gives the WebAssembly module. Prints one line
// per handler: "<handler> <nanoseconds per click>".
//
//     web-native-clicks [CLICKS]

#include "logic/Fields.h"
#include "logic/Form1.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using logic::Field;

void fillUpper(logic::FieldModel& fields)
{
    const char16_t* texts[] = {u"23", u"30", u"15", u"0,5", u"38", u"0", u"0", u"0"};
    const Field names[] = {Field::a, Field::b, Field::c, Field::d, Field::a2, Field::b2, Field::c2, Field::d2};
    for (int n = 0; n < 8; ++n)
        fields.setText(names[n], texts[n]);
}

template <typename Click>
double nanosecondsPerClick(long clicks, Click click)
{
    const auto start = std::chrono::steady_clock::now();
    for (long n = 0; n < clicks; ++n)
        click();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / static_cast<double>(clicks);
}

} // namespace

int main(int argc, char** argv)
{
    const long clicks = argc > 1 ? std::atol(argv[1]) : 200000;
    logic::MemoryFields fields;
    logic::Form1 form(fields, u',');
    fillUpper(fields);
    fields.setText(Field::f, u"180,2");
    fields.setText(Field::f2, u"12,3456");
    std::printf("Command1_Click %.1f\n", nanosecondsPerClick(clicks, [&form] { form.Command1_Click(); }));
    std::printf("Command2_Click %.1f\n", nanosecondsPerClick(clicks, [&form] { form.Command2_Click(); }));
    return 0;
}

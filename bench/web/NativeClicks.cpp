// SPDX-License-Identifier: GPL-3.0-or-later
// The native side of the web benchmark's handler comparison: the time of one
// click in each of the cases bench/web/handler-bench.js names, on fields in
// memory, each case timed from the example the script gives it (every
// field's text, in the order of logic::Field, joined by "|"), as the script
// times the WebAssembly module. A case is a handler's index in logic::kHandlers,
// optionally with a field (its index in logic::Field) that is given a text
// again before every click, so that a click that rejects the text takes
// the same path each time. Prints the nanoseconds per click of each case,
// one line each, in order.
//
//     web-native-clicks CLICKS EXAMPLE CASE...     CASE: HANDLER or HANDLER:FIELD:ASCII-TEXT

#include "logic/Fields.h"
#include "logic/Form1.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using logic::Field;

std::u16string widened(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Gives the fields the example's texts, "|" between one field's and the next.
void fillExample(logic::FieldModel& fields, std::string_view example)
{
    for (std::size_t field = 0; field < logic::kFieldCount; ++field) {
        const std::size_t bar = example.find('|');
        fields.setText(static_cast<Field>(field), widened(example.substr(0, bar)));
        example = bar == std::string_view::npos ? std::string_view() : example.substr(bar + 1);
    }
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
    if (argc < 4) {
        std::fprintf(stderr, "usage: web-native-clicks CLICKS EXAMPLE CASE...\n");
        return 2;
    }
    const long clicks = std::atol(argv[1]);
    const std::string_view example = argv[2];
    for (int arg = 3; arg < argc; ++arg) {
        const std::string clickCase = argv[arg];
        const std::size_t colon = clickCase.find(':');
        const auto handler = static_cast<std::size_t>(std::stoul(clickCase.substr(0, colon)));
        if (handler >= logic::kHandlers.size()) {
            std::fprintf(stderr, "web-native-clicks: no handler %zu\n", handler);
            return 2;
        }
        std::optional<Field> refilled;
        std::u16string refill;
        if (colon != std::string::npos) {
            const std::size_t second = clickCase.find(':', colon + 1);
            refilled = static_cast<Field>(std::stoul(clickCase.substr(colon + 1, second - colon - 1)));
            refill = widened(std::string_view(clickCase).substr(second + 1));
        }
        logic::MemoryFields fields;
        logic::Form1 form(fields, u',');
        fillExample(fields, example);
        const auto run = logic::kHandlers[handler].run;
        const double ns = refilled ? nanosecondsPerClick(clicks, [&] {
            fields.setText(*refilled, refill);
            (form.*run)();
        })
                                   : nanosecondsPerClick(clicks, [&] { (form.*run)(); });
        std::printf("%.1f\n", ns);
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BareConversion.h"

#include <charconv>
#include <cmath>

namespace bench {

namespace {

bool parse(std::string_view text, double& value)
{
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && ptr == text.data() + text.size();
}

// 15 significant digits, as the field texts carry (%.15g), by the quickest
// of the standard library's own ways that gives them:
// - a whole number (degrees, minutes and whole seconds always are) is an
//   integer's digits;
// - otherwise the shortest text that reads back as the value, when it has at
//   most 15 significant digits: a double lies within half its own spacing of
//   that text, which is less than half the spacing of 15-digit decimals, so
//   rounding the double to 15 digits gives that text too;
// - only a value that needs 16 or 17 digits to read back is rounded to 15 by
//   the precision form of std::to_chars, the slow one.
void format(double value, Buffer& out)
{
    char* const first = out.data();
    char* const last = out.data() + out.size() - 1;
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        *std::to_chars(first, last, static_cast<long long>(value)).ptr = '\0';
        return;
    }
    const auto shortest = std::to_chars(first, last, value, std::chars_format::general);
    int digits = 0;
    bool leading = true;
    for (const char* p = first; p != shortest.ptr && *p != 'e'; ++p) {
        if (*p >= '1' && *p <= '9')
            leading = false;
        if (*p >= '0' && *p <= '9' && !leading)
            ++digits;
    }
    if (digits <= 15) {
        *shortest.ptr = '\0';
        return;
    }
    *std::to_chars(first, last, value, std::chars_format::general, 15).ptr = '\0';
}
} // namespace

bool bareDmsToDecimal(const std::array<std::string_view, 8>& texts, std::array<Buffer, 2>& out)
{
    static constexpr std::array<double, 4> kHighest{360.0, 59.0, 59.0, 1.0};
    std::array<double, 8> v{};
    for (std::size_t n = 0; n < texts.size(); ++n) {
        if (!parse(texts[n], v[n]) || v[n] < 0.0 || v[n] > kHighest[n % 4])
            return false;
    }
    for (std::size_t row = 0; row < 2; ++row) {
        const double* r = &v[row * 4];
        const double seconds = (r[1] * 60.0 + r[2]) + r[3];
        format(r[0] + seconds / 3600.0, out[row]);
    }
    return true;
}

bool bareDecimalToDms(const std::array<std::string_view, 2>& texts, std::array<Buffer, 8>& out)
{
    std::array<double, 2> v{};
    for (std::size_t n = 0; n < texts.size(); ++n) {
        if (!parse(texts[n], v[n]) || v[n] < 0.0 || v[n] > 360.0)
            return false;
    }
    for (std::size_t row = 0; row < 2; ++row) {
        const double degrees = std::floor(v[row]);
        const double remainder = (v[row] - degrees) * 3600.0;
        const double minutes = std::floor(remainder / 60);
        const double seconds = remainder - minutes * 60;
        format(degrees, out[row * 4]);
        format(minutes, out[row * 4 + 1]);
        format(std::floor(seconds), out[row * 4 + 2]);
        format(seconds - std::floor(seconds), out[row * 4 + 3]);
    }
    return true;
}

} // namespace bench

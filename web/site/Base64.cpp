// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Encoding.h"

#include <algorithm>
#include <cstdint>

namespace site {

// Every three input bytes become one 24-bit group, read out as four 6-bit alphabet indices,
// highest bits first; the reservation is the exact output size, and empty input gives an empty
// string.
std::string base64(std::string_view bytes)
{
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Only the last group can hold fewer than three real bytes; the missing ones are shifted
        // in as zeros.
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < count ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        // A group of count real bytes yields count + 1 data characters, padded with '=': one byte
        // "M" gives "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=');
    }
    return out;
}

std::string dataUrl(std::string_view mime, std::string_view bytes)
{
    return "data:" + std::string(mime) + ";base64," + base64(bytes);
}

} // namespace site

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Utf8.h"

namespace logic {

// Surrogate pairs are combined into one code point before encoding. Any other unit, a lone
// surrogate included, is below 0x10000 and takes the one-, two- or three-byte branch.
std::string toUtf8(std::u16string_view text)
{
    std::string out;
    // Each UTF-16 unit yields at least one byte, so this reservation covers all-ASCII text without
    // growing.
    out.reserve(text.size());
    for (std::size_t n = 0; n < text.size(); ++n) {
        char32_t ch = text[n];
        if (ch >= 0xD800 && ch < 0xDC00 && n + 1 < text.size() && text[n + 1] >= 0xDC00 && text[n + 1] < 0xE000) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and n skips the
            // low half.
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[n + 1] - 0xDC00);
            ++n;
        }
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
        } else if (ch < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else if (ch < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    return out;
}

} // namespace logic

// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Encoding.h"

namespace site {

// Works byte by byte: bytes of 0x80 and above, the parts of multi-byte UTF-8, and DEL pass through
// unchanged.
std::string jsonString(std::string_view text)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(ch) < 0x20) {
                out += "\\u00";
                out.push_back(kDigits[static_cast<unsigned char>(ch) >> 4]);
                // The value is below 0x20 here, so masking the plain char is already non-negative.
                out.push_back(kDigits[ch & 15]);
            } else {
                out.push_back(ch);
            }
        }
    }
    return out + "\"";
}

} // namespace site

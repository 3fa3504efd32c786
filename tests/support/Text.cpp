// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Text.h"
#include "logic/Utf8.h"

namespace testing_support {

// Decodes without validating: the lead byte alone sets the length, a stray continuation byte
// becomes one unit of its own value, and a sequence cut short at the end uses the bytes that are
// there.
std::u16string u16(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t n = 0; n < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[n]);
        char32_t cp = lead;
        std::size_t len = 1;
        if (lead >= 0xF0) { cp = lead & 0x07; len = 4; }
        else if (lead >= 0xE0) { cp = lead & 0x0F; len = 3; }
        else if (lead >= 0xC0) { cp = lead & 0x1F; len = 2; }
        for (std::size_t k = 1; k < len && n + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[n + k]) & 0x3F);
        n += len;
        // Above the BMP the value is split into two halves, e.g. U+1F600 less 0x10000 is 0xF600,
        // giving 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf8(std::u16string_view text) { return logic::toUtf8(text); }

std::u16string withSeparator(std::string_view commaText, char16_t separator)
{
    // Both marks are swapped, so under '.' the table text "1.234,5" becomes "1,234.5"; under ','
    // nothing changes.
    const char16_t other = separator == u',' ? u'.' : u',';
    std::u16string out = u16(commaText);
    for (char16_t& ch : out) {
        if (ch == u',')
            ch = separator;
        else if (ch == u'.')
            ch = other;
    }
    return out;
}

std::string unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t n = 0; n < text.size(); ++n) {
        // A backslash takes the next character literally, except that 't' becomes a tab; a lone
        // backslash at the end is kept.
        if (text[n] == '\\' && n + 1 < text.size()) {
            ++n;
            out.push_back(text[n] == 't' ? '\t' : text[n]);
        } else {
            out.push_back(text[n]);
        }
    }
    return out;
}

} // namespace testing_support

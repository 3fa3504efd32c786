// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/TextAdmission.h"

#include <algorithm>

namespace win32 {

namespace {
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The UTF-16 length of the first `characters` characters of the text.
std::size_t unitsOf(std::u16string_view text, std::size_t characters)
{
    std::size_t units = 0;
    // The loop stops when the characters run out or the text ends. A surrogate pair moves two
    // units, so the cut never splits one. For "a😀b" and 2 characters, the result is 3 units.
    for (; characters > 0 && units < text.size(); --characters) {
        const bool pair = isHighSurrogate(text[units]) && units + 1 < text.size() && isLowSurrogate(text[units + 1]);
        units += pair ? 2 : 1;
    }
    return units;
}
} // namespace

std::size_t characterCount(std::u16string_view text)
{
    std::size_t count = 0;
    // Each pass counts one character. For a pair, the extra ++n skips the low unit.
    for (std::size_t n = 0; n < text.size(); ++n, ++count) {
        if (isHighSurrogate(text[n]) && n + 1 < text.size() && isLowSurrogate(text[n + 1]))
            ++n;
    }
    return count;
}

std::u16string_view admittedInsertion(std::u16string_view current, std::size_t selectionStart,
                                      std::size_t selectionEnd, std::u16string_view insertion, int limit)
{
    // Everything from the first line break on is dropped before the limit is applied.
    const std::size_t lineEnd = insertion.find_first_of(u"\r\n\u2028\u2029");
    if (lineEnd != std::u16string_view::npos)
        insertion = insertion.substr(0, lineEnd);
    // A limit of 0 or below admits the whole first line.
    if (limit <= 0)
        return insertion;
    // Out-of-range ends are clamped so that substr cannot throw. A start past the end becomes the
    // end, which makes the selection empty.
    selectionEnd = std::min(selectionEnd, current.size());
    selectionStart = std::min(selectionStart, selectionEnd);
    // Only characters outside the selection are counted. With "12345", selection [1, 3) and limit
    // 5, kept is 3, so up to 2 characters go in.
    const std::size_t kept = characterCount(current.substr(0, selectionStart)) + characterCount(current.substr(selectionEnd));
    const std::size_t max = static_cast<std::size_t>(limit);
    if (kept >= max)
        return {};
    return insertion.substr(0, unitsOf(insertion, max - kept));
}

} // namespace win32

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/TextAdmission.h"

#include <algorithm>

namespace logic {

namespace {
constexpr bool isHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }
} // namespace

std::u16string_view firstLine(std::u16string_view text)
{
    // A paste may be millions of units long. Whole blocks are tested without
    // stopping at the first break, which compilers turn into vector
    // instructions; the block with a break is then searched unit by unit.
    constexpr std::size_t kBlock = 32;
    std::size_t at = 0;
    for (; at + kBlock <= text.size(); at += kBlock) {
        unsigned found = 0;
        for (std::size_t i = 0; i < kBlock; ++i) {
            const char16_t ch = text[at + i];
            // (ch | 1) == U+2029: LINE SEPARATOR or PARAGRAPH SEPARATOR.
            found |= static_cast<unsigned>(ch == u'\r') | static_cast<unsigned>(ch == u'\n')
                     | static_cast<unsigned>((ch | 1) == u'\u2029');
        }
        if (found != 0)
            break;
    }
    const auto end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), isLineBreak);
    return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

std::u16string_view wholeCharacters(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            ++i;
        else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i]))
            return text.substr(0, i);
    }
    return text;
}

std::size_t characterCount(std::u16string_view text)
{
    std::size_t pairs = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1])) {
            ++pairs;
            ++i; // a low surrogate never starts another pair
        }
    }
    return text.size() - pairs;
}

std::u16string_view firstCharacters(std::u16string_view text, std::size_t characters)
{
    std::size_t units = 0;
    for (std::size_t taken = 0; taken < characters && units < text.size(); ++taken) {
        const bool pair = isHighSurrogate(text[units]) && units + 1 < text.size() && isLowSurrogate(text[units + 1]);
        units += pair ? 2 : 1;
    }
    return text.substr(0, units);
}

std::u16string_view admitted(std::u16string_view current, std::size_t start, std::size_t end,
                             std::u16string_view inserted, int limit)
{
    const std::u16string_view line = wholeCharacters(firstLine(inserted));
    if (limit <= 0)
        return line;
    start = std::min(start, current.size());
    end = std::clamp(end, start, current.size());
    const std::size_t kept = characterCount(current.substr(0, start)) + characterCount(current.substr(end));
    const auto max = static_cast<std::size_t>(limit);
    return firstCharacters(line, kept < max ? max - kept : 0);
}

} // namespace logic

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
    const auto end = std::find_if(text.begin(), text.end(), isLineBreak);
    return text.substr(0, static_cast<std::size_t>(end - text.begin()));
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
    const std::u16string_view line = firstLine(inserted);
    if (limit <= 0)
        return line;
    start = std::min(start, current.size());
    end = std::clamp(end, start, current.size());
    const std::size_t kept = characterCount(current.substr(0, start)) + characterCount(current.substr(end));
    const auto max = static_cast<std::size_t>(limit);
    return firstCharacters(line, kept < max ? max - kept : 0);
}

bool replaceAsUser(std::u16string& text, std::size_t start, std::size_t end, std::u16string_view inserted,
                   int limit)
{
    const std::u16string_view fitting = admitted(text, start, end, inserted, limit);
    if (fitting.empty() && !inserted.empty())
        return false;
    start = std::min(start, text.size());
    end = std::clamp(end, start, text.size());
    text.replace(start, end - start, fitting);
    return true;
}

} // namespace logic

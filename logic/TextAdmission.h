// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a user may put into a text box, over UTF-16 text, for every front end
// and every input path (typing, paste, drop, input method, assistive
// technology):
//
//  - only the first line of an insertion goes in: CR, LF (so also CRLF),
//    LINE SEPARATOR and PARAGRAPH SEPARATOR end it;
//  - an insertion ends before its first unpaired surrogate: half a
//    character (an emoji's halves arriving one at a time, a broken paste)
//    never enters a box, whose text so stays valid UTF-16;
//  - a box's limit counts characters (Unicode code points): a character
//    outside the Basic Multilingual Plane is two units but one character;
//  - an insertion is cut, at a character boundary, to the room the limit
//    leaves once the text it replaces is gone; it never pushes out text
//    already there, and an insertion of which nothing fits changes nothing;
//  - none of this binds a handler's write, which a box keeps whole however
//    long: a box may therefore hold more than its limit, and then a user can
//    shorten its text but not lengthen it.

#include <cstddef>
#include <string>
#include <string_view>

namespace logic {

// Whether `ch` ends a line.
constexpr bool isLineBreak(char16_t ch)
{
    return ch == u'\r' || ch == u'\n' || ch == u'\u2028' || ch == u'\u2029';
}

// `text` up to its first line break.
std::u16string_view firstLine(std::u16string_view text);

// `text` up to its first surrogate that is not half of a pair.
std::u16string_view wholeCharacters(std::u16string_view text);

// Characters (code points) in `text`: a surrogate pair counts as one, any
// unpaired surrogate as one too.
std::size_t characterCount(std::u16string_view text);

// The first `characters` characters of `text`, never half a surrogate pair.
std::u16string_view firstCharacters(std::u16string_view text, std::size_t characters);

// What of `inserted` goes in when a user replaces the units [start, end) of
// `current`, in a box of `limit` characters (0: no limit): a prefix of
// `inserted`. start and end are clamped to the text.
std::u16string_view admitted(std::u16string_view current, std::size_t start, std::size_t end,
                             std::u16string_view inserted, int limit);

} // namespace logic

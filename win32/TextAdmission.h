// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a text box takes of a user's insertion (a typed character or a
// paste): only its first line (CR, LF, LINE SEPARATOR and PARAGRAPH
// SEPARATOR end it), and no more characters than the box's limit
// leaves room for once the selection is gone. Characters are Unicode code
// points, as the Linux window counts them: a character outside the Basic
// Multilingual Plane (two UTF-16 units) counts once and is never cut in half.
// Standard C++ over UTF-16, so that a table test reaches every case.

#include <cstddef>
#include <string_view>

namespace win32 {

// The number of characters in the text; a lone surrogate counts as one.
std::size_t characterCount(std::u16string_view text);

// The part of `insertion` that replaces current[selectionStart,
// selectionEnd) in a box of `limit` characters (0: no limit). A box that
// already holds more than its limit (a handler's result) takes nothing.
std::u16string_view admittedInsertion(std::u16string_view current, std::size_t selectionStart,
                                      std::size_t selectionEnd, std::u16string_view insertion, int limit);

} // namespace win32

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader is told about each control, in the user's language:
// the English source texts of the layout table, or their Greek translations,
// generated when the program is built from translations/dmsconv_el.ts
// (tools/spoken-texts.py), the file the Qt window compiles. Toolkit-free:
// the front ends without Qt (the Windows window, the page's make-page)
// take their spoken texts from here.

#include <span>
#include <string>
#include <string_view>

namespace spoken {

struct Translation {
    std::string_view source;    // as in the layout table
    std::u16string_view greek;
};

// Every finished translation of the file, in its order (the generated source).
std::span<const Translation> greekTranslations();

// The text to speak for a source text of the table: its Greek translation
// when greek is set and there is one, else the source text itself.
std::u16string spokenText(std::string_view source, bool greek);

// Whether the table has a Greek translation for the source text.
bool hasGreek(std::string_view source);

} // namespace spoken

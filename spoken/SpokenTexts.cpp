// SPDX-License-Identifier: GPL-3.0-or-later
#include "spoken/SpokenTexts.h"

#include <algorithm>

namespace spoken {

namespace {
// A linear search of the generated table, in table order. The first entry whose source matches
// exactly wins; nullptr when there is none.
const Translation* find(std::string_view source)
{
    const std::span<const Translation> all = greekTranslations();
    const auto found = std::find_if(all.begin(), all.end(), [source](const Translation& t) { return t.source == source; });
    return found == all.end() ? nullptr : &*found;
}
} // namespace

bool hasGreek(std::string_view source) { return find(source) != nullptr; }

std::u16string spokenText(std::string_view source, bool greek)
{
    // When greek is false the table is not searched at all.
    if (const Translation* translation = greek ? find(source) : nullptr)
        return std::u16string(translation->greek);
    // Each byte becomes one UTF-16 unit of the same value.
    return std::u16string(source.begin(), source.end()); // the source texts are ASCII
}

} // namespace spoken

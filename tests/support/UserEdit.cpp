// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/UserEdit.h"

#include "logic/TextAdmission.h"

#include <algorithm>

namespace testing_support {

bool replaceAsUser(std::u16string& text, std::size_t start, std::size_t end, std::u16string_view inserted,
                   int limit)
{
    const std::u16string_view fitting = logic::admitted(text, start, end, inserted, limit);
    // An empty insertion still goes on, so it deletes the range.
    if (fitting.empty() && !inserted.empty())
        return false;
    // Clamping keeps replace() in range: on "12", start 5 and end 9 both become 2, appending at
    // the end.
    start = std::min(start, text.size());
    end = std::clamp(end, start, text.size());
    text.replace(start, end - start, fitting);
    return true;
}

} // namespace testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A user's edit of a plain string under the admission rules of
// logic/TextAdmission.h: the reference the front ends' text boxes are checked
// against, by the logic tests and the fuzz targets.

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// A user's replacement of the units [start, end) of `text` by `inserted`, in
// a box of `limit` characters (0: no limit), through logic::admitted().
// Returns false, changing nothing, when none of a non-empty `inserted` goes
// in; an empty one deletes the range. start and end are clamped to the text.
bool replaceAsUser(std::u16string& text, std::size_t start, std::size_t end, std::u16string_view inserted,
                   int limit);

} // namespace testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Field texts are UTF-16; what leaves the program as bytes (a generated page,
// a report line, a test's message) is UTF-8.

#include <string>
#include <string_view>

namespace logic {

// The UTF-8 form of `text`. A surrogate pair becomes its one character; a lone
// surrogate is encoded as it stands (three bytes), so nothing is dropped.
std::string toUtf8(std::u16string_view text);

} // namespace logic

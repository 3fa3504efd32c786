// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The least work a conversion click can do: the texts already in ASCII with
// '.' as separator, parsed by std::from_chars, the same double arithmetic as
// the handlers, and the results formatted into fixed buffers by the quickest
// of std::to_chars's forms that writes what %.15g would.
// No field store, no UTF-16, no validation beyond what from_chars does. It is
// the yardstick the handlers are measured against, not a conversion to use.

#include <array>
#include <string_view>

namespace bench {

using Buffer = std::array<char, 32>;

// Degrees, minutes, seconds and fraction of both coordinates to two decimal
// degrees. Returns false when a text does not parse or lies out of range.
bool bareDmsToDecimal(const std::array<std::string_view, 8>& texts, std::array<Buffer, 2>& out);

// Two decimal degrees to degrees, minutes, seconds and fraction of each.
bool bareDecimalToDms(const std::array<std::string_view, 2>& texts, std::array<Buffer, 8>& out);

} // namespace bench

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a decimal number as the nearest double, for a C++ library without a
// floating-point std::from_chars (the WebAssembly build's libc++), in little
// code and no tables beyond the exact powers of ten a double holds: the module
// the page downloads carries it, and every kilobyte there is a wait on a slow
// link.
//
// The text is ASCII: ["-"] digits ["." digits] ["e" ["+" | "-"] digits], with
// at least one digit in the mantissa (either side of the point may be empty).
// The answer is the double nearest to the exact decimal value, ties to even,
// as std::from_chars gives it: the common numbers (up to 19 significant
// digits, 2^53 at most, a power of ten up to 22) take one correctly rounded
// multiplication or division; the others are worked out exactly in big
// integers. Nothing when the text is not of that form, or when its value
// overflows a double or is not zero and rounds to zero. "-0" reads as -0.0.

#include <optional>
#include <string_view>

namespace logic {

std::optional<double> ReadDecimal(std::string_view text);

} // namespace logic

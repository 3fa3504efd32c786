// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace site {

// Every control's box in pixels at 96 dpi and the client area's size, as
// JSON, for the page's tests to measure the rendered page against.
std::string boxes();

} // namespace site

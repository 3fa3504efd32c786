// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>

namespace ui {

// Runs a click handler on behalf of the event loop. A failure that leaves the
// handler stops here: it is reported as one line on `errors`, naming the
// handler and the failure, and the window goes on running. Writes that the
// handler made before failing stay. No exception reaches the event loop.
void dispatchClick(std::string_view handlerName, const std::function<void()>& handler, std::ostream& errors);

} // namespace ui

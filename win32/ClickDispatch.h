// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A click runs its handler to completion; a failure that leaves the handler
// stops here, so that the window goes on, and is reported on one line.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// Runs the handler. Returns nothing when it completes, else the one line
// (ending in a line break) that reports its failure on the debug output:
// "dmsconv: Command2_Click failed: …", the failure's text decoded from UTF-8
// and its own line breaks turned into spaces.
std::optional<std::wstring> runClick(std::string_view handlerName, const std::function<void()>& handler);

} // namespace win32

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a click does, the same in every front end: it runs its handler to
// completion, and a failure that leaves the handler stops here, so that the
// window's event loop goes on as if nothing had happened. Writes that the
// handler made before failing stay. The front end only passes the report on
// (standard error, the debug output, the browser's console).

#include "logic/Form1.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace logic {

// Runs the handler. Returns nothing when it completes; else the one line,
// UTF-8 and ending in a line break, that reports the failure:
// "dmsconv: Command2_Click failed: <the failure's text>", any line break in
// that text turned into a space, and "unknown failure" for a thrown value
// that is no std::exception. No exception of the handler's leaves it.
std::optional<std::string> dispatchClick(std::string_view handlerName, const std::function<void()>& handler);

// The click on a button of the window: the handler that the button runs
// (kHandlers), on `form`.
std::optional<std::string> dispatchClick(Form1& form, Handler handler);

// The report line itself, for a front end where a failure cannot be caught
// but only recorded as the handler stops (the WebAssembly module).
std::string failureReport(std::string_view handlerName, std::string_view what);

} // namespace logic

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/ClickDispatch.h"

#include <algorithm>
#include <exception>

namespace logic {

std::string failureReport(std::string_view handlerName, std::string_view what)
{
    std::string text(what);
    // Both breaks become spaces so the report stays one line, e.g. "a\r\nb" becomes "a  b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return "dmsconv: " + std::string(handlerName) + " failed: " + text + "\n";
}

std::optional<std::string> dispatchClick(std::string_view handlerName, const std::function<void()>& handler)
{
    // Every thrown value is caught here, so whatever the handler wrote before failing stays and
    // nothing reaches the event loop.
    try {
        handler();
        return std::nullopt;
    } catch (const std::exception& failure) {
        return failureReport(handlerName, failure.what());
    } catch (...) {
        return failureReport(handlerName, "unknown failure");
    }
}

std::optional<std::string> dispatchClick(Form1& form, Handler handler)
{
    const HandlerInfo& run = info(handler);
    // The handler's member function, run.run, is called on form, and its name labels any report.
    return dispatchClick(run.name, [&form, &run] { (form.*run.run)(); });
}

} // namespace logic

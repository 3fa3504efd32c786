// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/ClickDispatch.h"

#include <algorithm>
#include <exception>

namespace logic {

namespace {
std::string reportLine(std::string_view handlerName, std::string what)
{
    std::replace(what.begin(), what.end(), '\n', ' ');
    std::replace(what.begin(), what.end(), '\r', ' ');
    return "dmsconv: " + std::string(handlerName) + " failed: " + what + "\n";
}
} // namespace

std::optional<std::string> dispatchClick(std::string_view handlerName, const std::function<void()>& handler)
{
    try {
        handler();
        return std::nullopt;
    } catch (const std::exception& failure) {
        return reportLine(handlerName, failure.what());
    } catch (...) {
        return reportLine(handlerName, "unknown failure");
    }
}

std::optional<std::string> dispatchClick(Form1& form, Handler handler)
{
    const HandlerInfo& run = info(handler);
    return dispatchClick(run.name, [&form, &run] { (form.*run.run)(); });
}

} // namespace logic

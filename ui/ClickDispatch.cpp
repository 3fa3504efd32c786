// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ClickDispatch.h"

#include <exception>
#include <ostream>
#include <string>

namespace ui {

namespace {
// The report is one line whatever the failure's text holds.
std::string oneLine(std::string text)
{
    // Line breaks become spaces, so a multi-line failure text still prints as one line.
    for (char& ch : text) {
        if (ch == '\n' || ch == '\r')
            ch = ' ';
    }
    return text;
}

void report(std::ostream& errors, std::string_view handlerName, const std::string& what)
{
    errors << "dmsconv: " << handlerName << " failed: " << oneLine(what) << std::endl;
}
} // namespace

void dispatchClick(std::string_view handlerName, const std::function<void()>& handler, std::ostream& errors)
{
    // A std::exception reports its what() text. Any other thrown value is reported as "unknown
    // failure".
    try {
        handler();
    } catch (const std::exception& failure) {
        report(errors, handlerName, failure.what());
    } catch (...) {
        report(errors, handlerName, "unknown failure");
    }
}

} // namespace ui

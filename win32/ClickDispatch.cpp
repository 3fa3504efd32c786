// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/ClickDispatch.h"

#include <windows.h>

#include <algorithm>
#include <exception>

namespace win32 {

namespace {
// Makes the reported line; a `what` that is empty or does not decode as UTF-8 leaves the failure's
// text empty, since the sizing call then gives zero.
std::wstring failureLine(std::string_view handlerName, std::string_view what)
{
    std::wstring text(static_cast<std::size_t>(std::max(
                          MultiByteToWideChar(CP_UTF8, 0, what.data(), static_cast<int>(what.size()), nullptr, 0), 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, what.data(), static_cast<int>(what.size()), text.data(),
                        static_cast<int>(text.size()));
    // The failure's own line breaks become spaces, so that the report stays on one line.
    std::replace(text.begin(), text.end(), L'\n', L' ');
    std::replace(text.begin(), text.end(), L'\r', L' ');
    // Each byte of the handler's name becomes one wide character.
    return L"dmsconv: " + std::wstring(handlerName.begin(), handlerName.end()) + L" failed: " + text + L"\n";
}
} // namespace

std::optional<std::wstring> runClick(std::string_view handlerName, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& failure) {
        return failureLine(handlerName, failure.what());
    } catch (...) {
        return failureLine(handlerName, "unknown failure");
    }
    return std::nullopt;
}

} // namespace win32

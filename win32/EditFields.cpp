// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/EditFields.h"

#include "logic/Failure.h"
#include "win32/ControlClasses.h"

#include <algorithm>

namespace win32 {

// The field's value is its index; a field never bound stays null, and reading or writing it
// throws.
void EditFields::bind(logic::Field field, HWND edit) { m_edits[static_cast<std::size_t>(field)] = edit; }

std::u16string windowText(HWND window)
{
    // The buffer is one unit longer for the terminator, and its size is then cut to what was
    // copied: for a length of 5, 6 units are offered and 5 are kept.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    if (!text.empty())
        text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size() + 1))));
    // Each wchar_t becomes one char16_t; both are UTF-16 units on Windows.
    return std::u16string(text.begin(), text.end());
}

std::wstring fromUtf8(std::string_view text)
{
    const int size = static_cast<int>(text.size());
    // The first call only sizes the result; an empty or undecodable text gives zero and an empty
    // string.
    std::wstring wide(static_cast<std::size_t>(std::max(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0), 0)),
                      L'\0');
    if (!wide.empty())
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::u16string EditFields::text(logic::Field field) const
{
    const HWND edit = m_edits[static_cast<std::size_t>(field)];
    if (edit == nullptr)
        throw logic::Failure("text box not bound");
    return windowText(edit);
}

void EditFields::setText(logic::Field field, std::u16string text)
{
    const HWND edit = m_edits[static_cast<std::size_t>(field)];
    // The write goes to the system EDIT's procedure, past the admission rule, so the whole text
    // goes in whatever the limit. If WM_SETTEXT answers FALSE, the write throws.
    if (edit == nullptr || !callSystemEdit(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wideText(text).c_str())))
        throw logic::Failure("cannot write a text box");
}

} // namespace win32

// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/EditFields.h"

#include "logic/Failure.h"

namespace win32 {

void EditFields::bind(logic::Field field, HWND edit) { m_edits[static_cast<std::size_t>(field)] = edit; }

std::u16string windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    if (!text.empty())
        text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size() + 1))));
    return std::u16string(text.begin(), text.end());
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
    const std::wstring wide(text.begin(), text.end());
    if (edit == nullptr || !SetWindowTextW(edit, wide.c_str()))
        throw logic::Failure("cannot write a text box");
}

} // namespace win32

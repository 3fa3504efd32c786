// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The field model over the window's EDIT controls: a read is the control's
// text as it stands, a write replaces it whole, whatever the box's limit
// (which binds the user only). A write goes to the system EDIT's own
// procedure, past the admission rule that the window applies to writes from
// outside its own code.

#include "logic/Fields.h"

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

namespace win32 {

class EditFields final : public logic::FieldModel {
public:
    void bind(logic::Field field, HWND edit);
    std::u16string text(logic::Field field) const override;
    void setText(logic::Field field, std::u16string text) override;

private:
    std::array<HWND, logic::kFieldCount> m_edits{};
};

// The text of any window, as UTF-16.
std::u16string windowText(HWND window);

// A UTF-16 text as the system's wide characters.
inline std::wstring wideText(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// A UTF-8 text (the logic's reports) as UTF-16, for the system's wide calls.
std::wstring fromUtf8(std::string_view text);

} // namespace win32

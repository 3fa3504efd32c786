// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How another program finds the window and its controls: the window class,
// and each control's ID, numbered from its row in the layout table.

#include <cstddef>

namespace win32 {

inline constexpr wchar_t kForm1Class[] = L"dmsconv.Form1";

// IDs 1 and 2 are IDOK and IDCANCEL, which the dialog manager sends for
// Enter and Esc; the controls start well above them.
inline constexpr int kFirstControlId = 100;

constexpr int controlId(std::size_t row) { return kFirstControlId + static_cast<int>(row); }

} // namespace win32

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's picture boxes: a sunken border two pixels wide and inside it
// the picture the layout table gives, cut off by the interior. Clicks do nothing and take no
// focus, and the focus leaves no mark.

#include "win32/ControlClasses.h"
#include "win32/AccessibleNames.h"
#include "layout/Form1Layout.h"

#include <windows.h>

namespace win32 {

inline constexpr wchar_t kPictureBoxClass[] = L"dmsconv.PictureBox";

// Registers the class on the first call; later calls change nothing. False
// when it is not registered.
bool registerPictureBoxClass(HINSTANCE instance);

// A picture box among the Tab stops, with the accessible names to put in place
// before it answers a screen reader's first question.
HWND createPictureBox(const ControlPlace& place, layout::Picture picture, AccessibleNames& names);

} // namespace win32

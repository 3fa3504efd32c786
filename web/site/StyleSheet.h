// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// dmsconv.css from the layout table: positions, sizes, colours, fonts,
// stacking and pictures of the window's controls. At the window's width and
// wider, every length is one pixel at 96 dpi a pixel. Narrower, a media
// query gives the controls the phone arrangement (layout/PhoneLayout.h)
// instead, with no script.

#include "layout/Form1Layout.h"

#include <functional>
#include <string>

namespace site {

// The style sheet names no picture (`none` where each goes): the rules of
// pictureSheet give them, after it.
std::string styleSheet();

// The rules that give each picture's image as `imageOf` names it, for the
// style sheet; one line each, in the order of
// the pictures' list. `scope`, when not empty, is put before each selector
// (a condition on an ancestor, ending in a space).
std::string pictureSheet(const std::function<std::string(layout::Picture)>& imageOf, const std::string& scope = {});

} // namespace site

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small pieces of HTML and CSS the page and its style sheet are written
// from: escaped text, selectors, lengths, colours and fonts of the layout
// table.

#include "layout/Form1Layout.h"

#include <string>
#include <string_view>

namespace site {

std::string utf8(std::u16string_view text);

// Text for an HTML attribute value or element content.
std::string html(std::string_view text);
std::string html(std::u16string_view text);

// An element id in a CSS selector: the array members' parentheses escaped.
std::string cssId(std::u16string_view name);

// A length of `pixels` pixels at 96 dpi, scaled with the window: the same
// share of the viewport's width as of the window's, never more than
// `pixels`.
std::string px(double pixels);

std::string rgb(layout::Rgb colour);

// The designer's face, the table's stand-ins for it in order, then the
// browser's own face of that kind.
std::string fontFamily(const layout::FontDesign& font);
std::string fontCss(const layout::FontDesign& font);

} // namespace site

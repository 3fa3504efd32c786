// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page from the layout table: the controls in tab order, with their
// names, captions, initial texts and spoken texts in English and Greek, and
// the status line. What differs between the site's index.html and the
// single file (how the page reaches its style sheet, scripts, icons and
// module, and under which policy) is given as a PageForm, each part whole
// lines, written in its place.

#include <string>

namespace site {

struct PageForm {
    std::string policy;      // the Content-Security-Policy
    std::string links;       // the icons' and the manifest's links
    std::string beforeStyle; // the loader, inline before the style sheet
    std::string style;       // the style sheet, linked or inline
    std::string bodyStart;   // first in the body: the site's module preload
    std::string afterMain;   // after the status line: page.js; the single file's module, wiring and pictures
};

std::string page(const PageForm& form);

} // namespace site

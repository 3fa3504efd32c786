// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole site in one folder: index.html, dmsconv.css,
// manifest.webmanifest, the module, page.js, the pictures, the icons and the
// service worker with the release's files; beside them the single file,
// dmsconv.html.

#include "web/site/Sources.h"

#include <string>

namespace site {

// Throws std::runtime_error when a file cannot be written.
void writeSite(const Sources& sources, const std::string& folder);

} // namespace site

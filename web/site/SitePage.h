// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The site's index.html: the loader inline before the style sheet, its hash
// in the policy, so that on a slow link the loader starts its work while
// the page waits for the style sheet (web/dmsconv.js); the style sheet, the
// module and page.js named with the release (`?v=RELEASE`), so that each
// release names its own and no cache of the browser's can answer one
// release's page with another's.

#include "web/site/Sources.h"

#include <string>

namespace site {

// With `release` empty, the page as the release's digest is taken over:
// every address that names the release ends in `?v=`.
std::string sitePage(const Sources& sources, const std::string& release);

} // namespace site

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// dmsconv.html: the page in one file, under a policy of its own that allows
// its inline parts and nothing else. The loader comes inline before the
// style sheet, as on the site; the style sheet is inline, without its
// pictures; after the controls come the module (gzip-compressed, in base64:
// base64 of the raw module compresses poorly), page.js, and last the
// pictures as data URLs in a style sheet of their own, so that on a slow
// link the window is painted, and its module arrives, before the pictures'
// bytes do. The icons the page links are data URLs. It has no manifest, no
// preload and no worker, so iOS's apple-touch-icon is its only home-screen
// icon.

#include "web/site/Sources.h"

#include <string>

namespace site {

std::string singleFile(const Sources& sources);

} // namespace site

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A release of the site: its name (a digest of the files), and the service
// worker that caches it (docs/ARCHITECTURE.md, "How a release reaches a
// visitor").

#include "web/site/Sources.h"

#include <string>
#include <vector>

namespace site {

// The release: the first 12 hexadecimal digits of the SHA-256 of the page
// as written without a release (its addresses end in `?v=`), the style
// sheet, the loader, the manifest, the module, page.js and every picture and
// icon, in that order. Any change to any of them makes another release, and
// the files written for a release do not go into its own name.
std::string releaseOf(const Sources& sources, const std::string& page, const std::string& style,
                      const std::string& manifest);

// The files the worker caches, as the page names them for `release`.
std::vector<std::string> releaseFiles(const Sources& sources, const std::string& release);

// sw.js with its version (VERSION-RELEASE) and its list of files filled in;
// throws std::runtime_error when the source lacks either place or has it
// twice.
std::string workerFor(const Sources& sources, const std::string& release);

} // namespace site

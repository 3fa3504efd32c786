// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pages' Content-Security-Policies: each allows what its page carries or
// fetches, and nothing else.

#include <string>
#include <string_view>

namespace site {

// A source expression that allows one inline script or style: its SHA-256,
// in base64.
std::string sourceHash(std::string_view text);

// The site: its own files, the loader inline (`loader`: its source
// expression, empty for none), and what a WebAssembly module needs.
std::string sitePolicy(std::string_view loader);

// The single file: nothing from anywhere, but its inline scripts and styles,
// each by its hash, the module, and pictures as data URLs.
std::string singleFilePolicy(std::string_view loader, std::string_view wiring, std::string_view style,
                             std::string_view pictures);

} // namespace site

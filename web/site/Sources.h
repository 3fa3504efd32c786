// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the site and the single file are made of besides the layout
// table, read once from the files the command line names.

#include "web/site/Assets.h"

#include <string>
#include <vector>

namespace site {

struct Sources {
    std::string module;         // dmsconv.wasm
    std::string loader;         // dmsconv.js, inline in both pages
    std::string wiring;         // page.js
    std::string worker;         // sw.js, with @VERSION@ and @FILES@ to fill in
    std::string version;        // the program's
    std::vector<Icon> icons;    // in the site's order
    std::vector<Asset> files;   // the pictures, then the icons, with their bytes
};

// The bytes of one of the files.
const std::string& bytesOf(const Sources& sources, std::string_view file);

} // namespace site

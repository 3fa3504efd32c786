// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Sources.h"

#include <stdexcept>

namespace site {

const std::string& bytesOf(const Sources& sources, std::string_view file)
{
    // Linear search by exact name; the reference points into sources.files and lasts while sources
    // does unchanged.
    for (const Asset& asset : sources.files) {
        if (asset.file == file)
            return asset.bytes;
    }
    throw std::runtime_error("no file " + std::string(file) + " among the pictures and icons");
}

} // namespace site

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files the page shows or links beside its own: the window's pictures
// (their names and sizes from PictureSizes.h, generated from the list in
// cmake/DmsconvAssets.cmake) and the icons (given on the command line from
// the same file).

#include "layout/Form1Layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace site {

struct PictureFile {
    std::string_view file;
    int width, height; // pixels
};

// The file of a picture the layout table names.
PictureFile pictureFile(layout::Picture picture);

// Every picture, in the list's order: their files, and the names the
// layout table gives them.
std::vector<PictureFile> allPictures();
std::vector<layout::Picture> layoutPicturesInOrder();

struct Icon {
    std::string file;
    std::string rel;     // of the page's link to it; empty: not linked
    std::string sizes;   // in the web app manifest; empty: not in it
    std::string purpose; // in the manifest; empty: any
};

// An icon from FILE|REL|SIZES|PURPOSE; throws std::invalid_argument when
// the entry has another number of fields or no file.
Icon parseIcon(std::string_view entry);

// The media type of a picture or icon file, by its extension; throws
// std::invalid_argument for another.
std::string_view mimeType(std::string_view file);

// A file of the assets with its bytes.
struct Asset {
    std::string file;
    std::string bytes;
};

} // namespace site

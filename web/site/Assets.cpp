// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Assets.h"

#include "PictureSizes.h" // generated from the pictures by embed-picture --sizes

#include <array>
#include <stdexcept>

namespace site {

namespace {
// Copies only the file name and pixel size out of an entry of the generated table, so callers
// never see that table's own type.
PictureFile fileOf(const pictures::Size& picture) { return {picture.file, picture.width, picture.height}; }
} // namespace

// Each layout picture maps to exactly one generated entry; the switch has no default, so a value
// outside the enumeration falls through to the throw below.
PictureFile pictureFile(layout::Picture picture)
{
    switch (picture) {
    case layout::Picture::Camouflage: return fileOf(pictures::camouflage);
    case layout::Picture::GpsBadge: return fileOf(pictures::gpsBadge);
    }
    throw std::invalid_argument("no such picture");
}

// The generated list's order, which read in MakePage.cpp follows when it loads the picture files.
std::vector<PictureFile> allPictures()
{
    std::vector<PictureFile> files;
    for (const pictures::Size& picture : pictures::kAll)
        files.push_back(fileOf(picture));
    return files;
}

// For each file in the list's order, every layout picture whose file has that name: a file no
// layout picture names adds nothing, and two layout pictures naming one file both appear, next to
// each other.
std::vector<layout::Picture> layoutPicturesInOrder()
{
    std::vector<layout::Picture> ordered;
    for (const PictureFile& file : allPictures()) {
        for (const layout::Picture picture : layout::kPictures) {
            if (pictureFile(picture).file == file.file)
                ordered.push_back(picture);
        }
    }
    return ordered;
}

// The field index counts the separators seen; a fourth '|' stops the loop with the index at 4, so
// the check below rejects it without writing past the array.
Icon parseIcon(std::string_view entry)
{
    std::array<std::string, 4> fields;
    std::size_t field = 0;
    for (const char ch : entry) {
        if (ch != '|')
            fields[field].push_back(ch);
        else if (++field == fields.size())
            break;
    }
    // Exactly three separators and a file are required: "a.png|icon|192x192|" passes with an empty
    // purpose, while "a.png|icon|192x192" leaves the index at 2 and throws.
    if (field != fields.size() - 1 || fields[0].empty())
        throw std::invalid_argument("an icon is FILE|REL|SIZES|PURPOSE, not " + std::string(entry));
    return {fields[0], fields[1], fields[2], fields[3]};
}

// The match is by case-sensitive suffix, so "A.JPG" or "a.jpeg" throws rather than getting a type.
std::string_view mimeType(std::string_view file)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kTypes{
        {{".jpg", "image/jpeg"}, {".png", "image/png"}, {".svg", "image/svg+xml"}}};
    for (const auto& [extension, type] : kTypes) {
        if (file.ends_with(extension))
            return type;
    }
    throw std::invalid_argument("no media type for " + std::string(file));
}

} // namespace site

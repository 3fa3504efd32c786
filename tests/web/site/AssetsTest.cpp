// SPDX-License-Identifier: GPL-3.0-or-later
// The icons' entries as cmake/DmsconvAssets.cmake writes them, and the media
// types the page and the manifest name.
#include "web/site/Assets.h"
#include "web/site/Manifest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Assets, IconEntries)
{
    // An icon entry is four fields split by "|", in the order file, rel, sizes and purpose; rel
    // and purpose may be empty, as the two entries here show.
    const site::Icon linked = site::parseIcon("icon.svg|icon|any|");
    EXPECT_EQ(linked.file, "icon.svg");
    EXPECT_EQ(linked.rel, "icon");
    EXPECT_EQ(linked.sizes, "any");
    EXPECT_EQ(linked.purpose, "");
    const site::Icon maskable = site::parseIcon("icon-maskable-512.png||512x512|maskable");
    EXPECT_EQ(maskable.rel, "");
    EXPECT_EQ(maskable.purpose, "maskable");
    // Each of these is rejected: fewer than four fields, a fifth field from the extra trailing
    // "|", an empty file name, or an empty entry.
    for (const char* wrong : {"icon.svg", "icon.svg|icon|any", "icon.svg|icon|any||", "|icon|any|", ""})
        EXPECT_THROW(site::parseIcon(wrong), std::invalid_argument) << wrong;
}

TEST(Assets, MediaTypes)
{
    // The type comes from the file's extension; only .jpg, .png and .svg are known, and any other
    // throws rather than falling back to a default.
    EXPECT_EQ(site::mimeType("camouflage.jpg"), "image/jpeg");
    EXPECT_EQ(site::mimeType("icon-32.png"), "image/png");
    EXPECT_EQ(site::mimeType("icon.svg"), "image/svg+xml");
    EXPECT_THROW(site::mimeType("icon.ico"), std::invalid_argument);
}

TEST(Assets, EveryLayoutPictureHasItsFile)
{
    // Both lists have exactly one entry for each picture in layout::kPictures.
    EXPECT_EQ(site::layoutPicturesInOrder().size(), layout::kPictures.size());
    EXPECT_EQ(site::allPictures().size(), layout::kPictures.size());
}

TEST(Manifest, OnlyIconsWithSizes)
{
    const std::string manifest = site::manifest(
        {site::parseIcon("apple-touch-icon.png|apple-touch-icon||"), site::parseIcon("icon-512.png||512x512|maskable")});
    // The apple-touch-icon entry has an empty sizes field, so the manifest leaves it out; the
    // sized icon is written with its type derived from its .png name.
    EXPECT_EQ(manifest.find("apple-touch-icon"), std::string::npos);
    EXPECT_NE(manifest.find("\"icons\": [\n    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": "
                            "\"image/png\", \"purpose\": \"maskable\"}\n  ]\n}\n"),
              std::string::npos)
        << manifest;
}

} // namespace

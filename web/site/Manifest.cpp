// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Manifest.h"

#include "layout/Form1Layout.h"
#include "web/site/Encoding.h"
#include "web/site/Markup.h"

namespace site {

namespace {

std::string member(std::string_view name, std::string_view value)
{
    return jsonString(name) + ": " + jsonString(value);
}

// The type comes from mimeType, so an icon with an unknown extension makes the whole manifest
// throw; purpose appears only when given.
std::string iconEntry(const Icon& icon)
{
    std::string entry = "{" + member("src", icon.file) + ", " + member("sizes", icon.sizes) + ", "
        + member("type", mimeType(icon.file));
    if (!icon.purpose.empty())
        entry += ", " + member("purpose", icon.purpose);
    return entry + "}";
}

} // namespace

// Fixed members come first, each followed by a comma, because the icons array always closes the
// object; background and theme share the window's background colour.
std::string manifest(const std::vector<Icon>& icons)
{
    const std::string colour = rgb(layout::kForm1.background);
    std::string out = "{\n";
    for (const auto& [name, value] : {std::pair<std::string_view, std::string>{"name", utf8(layout::kForm1.caption)},
                                      {"short_name", "dmsconv"}, {"lang", "el"}, {"start_url", "./"},
                                      {"scope", "./"}, {"display", "standalone"}, {"background_color", colour},
                                      {"theme_color", colour}})
        out += "  " + member(name, value) + ",\n";
    out += "  \"icons\": [";
    // Starts as a bare line break so the first entry gets its own line; with no sized icons the
    // array is "[\n  ]".
    const char* comma = "\n";
    for (const Icon& icon : icons) {
        // An icon with no sizes is for the page's link only and stays out of the manifest.
        if (icon.sizes.empty())
            continue;
        out += comma + std::string("    ") + iconEntry(icon);
        comma = ",\n";
    }
    return out + "\n  ]\n}\n";
}

} // namespace site

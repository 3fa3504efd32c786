// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the window in a web browser from the layout table, as the desktop
// windows build theirs from it: the static site and the single file
// (web/site/Site.h), each under its own policy.
//
//     make-page --module dmsconv.wasm --loader dmsconv.js --wiring page.js
//               --worker sw.js --assets ASSETS_DIRECTORY --version VERSION
//               [--icon FILE|REL|SIZES|PURPOSE]... OUTPUT_DIRECTORY
//     make-page --boxes       (the controls' boxes in pixels, for the tests)
//
// The pictures are the ones the program was built with (PictureSizes.h);
// the icons, in the site's order, come from cmake/DmsconvAssets.cmake.

#include "web/site/Assets.h"
#include "web/site/Boxes.h"
#include "web/site/Files.h"
#include "web/site/Site.h"
#include "web/site/Sources.h"

#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "usage: make-page --module WASM --loader JS --wiring JS --worker JS --assets DIRECTORY --version VERSION\n"
    "                 [--icon FILE|REL|SIZES|PURPOSE]... OUTPUT_DIRECTORY\n"
    "       make-page --boxes\n";

struct Arguments {
    std::map<std::string, std::string, std::less<>> options;
    std::vector<std::string> icons;
    std::string output;
};

// The options, each once but --icon, and the output folder last; nullopt
// after saying what is wrong.
std::optional<Arguments> parse(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with("--")) {
            if (i != argc - 1)
                return std::nullopt;
            arguments.output = argument;
        } else if (i + 1 >= argc) {
            return std::nullopt;
        } else if (argument == "--icon") {
            arguments.icons.emplace_back(argv[++i]);
        } else if (!arguments.options.emplace(argument, argv[++i]).second) {
            return std::nullopt;
        }
    }
    for (const std::string_view option : {"--module", "--loader", "--wiring", "--worker", "--assets", "--version"}) {
        if (!arguments.options.contains(option))
            return std::nullopt;
    }
    if (arguments.options.size() != 6 || arguments.output.empty())
        return std::nullopt;
    return arguments;
}

site::Sources read(const Arguments& arguments)
{
    const auto& options = arguments.options;
    site::Sources sources{site::readFile(options.at("--module")), site::readFile(options.at("--loader")),
                          site::readFile(options.at("--wiring")), site::readFile(options.at("--worker")),
                          options.at("--version"), {}, {}};
    const std::string assets = options.at("--assets") + "/";
    for (const site::PictureFile& picture : site::allPictures()) {
        const std::string file(picture.file);
        sources.files.push_back({file, site::readFile(assets + file)});
    }
    for (const std::string& entry : arguments.icons) {
        sources.icons.push_back(site::parseIcon(entry));
        sources.files.push_back({sources.icons.back().file, site::readFile(assets + sources.icons.back().file)});
    }
    return sources;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--boxes") {
        std::cout << site::boxes();
        return 0;
    }
    const std::optional<Arguments> arguments = parse(argc, argv);
    if (!arguments) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        site::writeSite(read(*arguments), arguments->output);
    } catch (const std::exception& error) {
        std::cerr << "make-page: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

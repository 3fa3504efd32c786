// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Site.h"

#include "web/site/Assets.h"
#include "web/site/Files.h"
#include "web/site/Manifest.h"
#include "web/site/Release.h"
#include "web/site/SingleFile.h"
#include "web/site/SitePage.h"
#include "web/site/StyleSheet.h"

namespace site {

namespace {

// The site's style sheet, its pictures named by their files. On a visit
// that no worker answers (the first) the loader marks the page as loading
// until its load event, and the pictures wait for that: on a slow link the
// module and page.js, without which no button converts, then have the link
// to themselves. A later visit, answered from the worker's cache, shows them
// at once. (The pictures' addresses carry no release: with one, WebKitGTK
// 2.54's browser ended at times when a second copy of the site was opened
// offline.)
std::string siteStyle()
{
    return styleSheet()
        + pictureSheet([](layout::Picture picture) { return std::string(pictureFile(picture).file); },
                       ":root:not(.dmsconv-loading) ")
        + "\n";
}

} // namespace

void writeSite(const Sources& sources, const std::string& folder)
{
    const std::string style = siteStyle();
    const std::string webManifest = manifest(sources.icons);
    const std::string release = releaseOf(sources, sitePage(sources, ""), style, webManifest);
    const auto write = [&folder](std::string_view name, const std::string& bytes) {
        writeFile(folder + "/" + std::string(name), bytes);
    };
    write("index.html", sitePage(sources, release));
    write("dmsconv.css", style);
    write("manifest.webmanifest", webManifest);
    write("dmsconv.wasm", sources.module);
    write("page.js", sources.wiring);
    for (const Asset& file : sources.files)
        write(file.file, file.bytes);
    write("sw.js", workerFor(sources, release));
    write("dmsconv.html", singleFile(sources));
}

} // namespace site

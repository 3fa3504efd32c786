// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Site.h"

#include "web/site/Files.h"
#include "web/site/Manifest.h"
#include "web/site/Release.h"
#include "web/site/SingleFile.h"
#include "web/site/SitePage.h"
#include "web/site/StyleSheet.h"

namespace site {

void writeSite(const Sources& sources, const std::string& folder)
{
    const std::string style = styleSheet(Pictures::Files);
    const std::string webManifest = manifest(sources.icons);
    const std::string release = releaseOf(sources, plainSitePage(sources), style, webManifest);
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

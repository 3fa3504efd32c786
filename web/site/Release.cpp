// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Release.h"

#include "web/site/Encoding.h"
#include "web/site/Sha256.h"

#include <stdexcept>

namespace site {

namespace {

// `source` with its one `place` filled with `text`.
std::string fill(std::string source, std::string_view place, const std::string& text)
{
    // Exactly one place: a second search from just after the first catches a repeated placeholder,
    // so sw.js is never left with an unfilled copy.
    const std::size_t at = source.find(place);
    if (at == std::string::npos || source.find(place, at + 1) != std::string::npos)
        throw std::runtime_error("sw.js must have one " + std::string(place));
    return source.replace(at, place.size(), text);
}

} // namespace

std::string releaseOf(const Sources& sources, const std::string& page, const std::string& style,
                      const std::string& manifest)
{
    // The parts go in with no separators, so the release depends on their concatenation in this
    // fixed order.
    Sha256 digest;
    for (const std::string* part : {&page, &sources.loader, &style, &manifest, &sources.module, &sources.wiring})
        digest.update(*part);
    for (const Asset& file : sources.files)
        digest.update(file.bytes);
    // Twelve hexadecimal digits are the digest's first six bytes.
    return hex(digest.finish()).substr(0, 12);
}

std::vector<std::string> releaseFiles(const Sources& sources, const std::string& release)
{
    const std::string version = "?v=" + release;
    // The versioned names carry the same `?v=` the page writes, so the worker caches what the page
    // asks for; the pictures and icons go by their plain names.
    std::vector<std::string> files{"./", "index.html", "dmsconv.css" + version, "manifest.webmanifest",
                                   "dmsconv.wasm" + version, "page.js" + version};
    for (const Asset& file : sources.files)
        files.push_back(file.file);
    return files;
}

std::string workerFor(const Sources& sources, const std::string& release)
{
    std::string list = "[";
    // The size is 1 only while the list holds just "[", so no comma precedes the first name:
    // ["./", "index.html", ...].
    for (const std::string& file : releaseFiles(sources, release))
        list += (list.size() == 1 ? "" : ", ") + jsonString(file);
    list += "]";
    // The version is filled first; the list is then sought in the text that results.
    return fill(fill(sources.worker, "@VERSION@", sources.version + "-" + release), "@FILES@", list);
}

} // namespace site

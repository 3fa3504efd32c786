// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/SitePage.h"

#include "web/site/Assets.h"
#include "web/site/Page.h"
#include "web/site/Policy.h"

namespace site {

namespace {

// The icons the page links, then the manifest. A browser picks among its
// icons by type.
std::string links(const Sources& sources)
{
    std::string out;
    for (const Icon& icon : sources.icons) {
        if (icon.rel.empty())
            continue;
        out += "<link rel=\"" + icon.rel + "\" href=\"" + icon.file + "\"";
        if (icon.rel == "icon")
            out += " type=\"" + std::string(mimeType(icon.file)) + "\"";
        out += ">\n";
    }
    return out + "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n";
}

// The module is fetched while the page loads, not only once page.js asks for
// it. Its preload opens the body: a resource named there is asked for after
// those of the head, so on a slow link the style sheet, which the first
// paint waits for, does not share the link with the module's larger
// download; and it is still asked for long before the page has been read
// (page.js, last in the page, likewise).
std::string preload(const std::string& version)
{
    return "<link rel=\"preload\" href=\"dmsconv.wasm" + version
        + "\" as=\"fetch\" type=\"application/wasm\" crossorigin>\n";
}

std::string styleLink(const std::string& version)
{
    return "<link rel=\"stylesheet\" href=\"dmsconv.css" + version + "\">\n";
}

// page.js follows the window, and the parser waits for it there (it is not
// deferred, which would hold it until the whole page has been read). On a
// visit the worker answers it is at hand at once, and on a slow phone the
// page was ready to convert sooner than with it deferred; a first visit,
// which waits for it over the link either way, loaded no differently.
std::string wiringScript(const std::string& version)
{
    return "<script src=\"page.js" + version + "\"></script>\n";
}

} // namespace

std::string sitePage(const Sources& sources, const std::string& release)
{
    const std::string version = "?v=" + release;
    PageForm form;
    form.policy = sitePolicy(sourceHash(sources.loader));
    form.links = links(sources);
    form.beforeStyle = "<script>" + sources.loader + "</script>\n";
    form.style = styleLink(version);
    form.bodyStart = preload(version);
    form.afterMain = wiringScript(version);
    return page(form);
}

} // namespace site

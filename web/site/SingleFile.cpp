// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/SingleFile.h"

#include "web/site/Encoding.h"
#include "web/site/Page.h"
#include "web/site/Policy.h"
#include "web/site/StyleSheet.h"

namespace site {

namespace {

std::string dataUrlOf(const Sources& sources, std::string_view file)
{
    return dataUrl(mimeType(file), bytesOf(sources, file));
}

std::string iconLinks(const Sources& sources)
{
    std::string out;
    for (const Icon& icon : sources.icons) {
        if (!icon.rel.empty())
            out += "<link rel=\"" + icon.rel + "\" href=\"" + dataUrlOf(sources, icon.file) + "\">\n";
    }
    return out;
}

} // namespace

std::string singleFile(const Sources& sources)
{
    const std::string style = styleSheet();
    const std::string pictures =
        pictureSheet([&sources](layout::Picture picture) { return dataUrlOf(sources, pictureFile(picture).file); });
    PageForm form;
    form.policy = singleFilePolicy(sources.loader, sources.wiring, style, pictures);
    form.links = iconLinks(sources);
    form.beforeStyle = "<script>" + sources.loader + "</script>\n";
    form.style = "<style>" + style + "</style>\n";
    // The module's bytes as data, which no policy runs; the page's wiring at
    // the end of the body, where the controls it wires already exist.
    form.afterMain = "<script type=\"application/octet-stream\" id=\"dmsconv-module\">" + base64(gzip(sources.module))
        + "</script>\n<script>" + sources.wiring + "</script>\n<style>" + pictures + "</style>\n";
    return page(form);
}

} // namespace site

// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Markup.h"

#include "layout/Presentation.h"
#include "logic/Utf8.h"

#include <sstream>

namespace site {

std::string utf8(std::u16string_view text) { return logic::toUtf8(text); }

std::string html(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(ch);
        }
    }
    return out;
}

std::string html(std::u16string_view text) { return html(utf8(text)); }

std::string cssId(std::u16string_view name)
{
    std::string out = "#";
    for (char ch : utf8(name)) {
        if (ch == '(' || ch == ')')
            out.push_back('\\');
        out.push_back(ch);
    }
    return out;
}

// Each length is its own expression of the viewport's width: an engine that
// rounds a length to its layout unit (Firefox: 1/60 px) would otherwise
// round a one-pixel scale once and multiply that error by up to the
// window's width.
std::string px(double pixels)
{
    const int width = layout::toPixels(layout::kForm1.clientWidth);
    std::ostringstream out;
    out << (pixels < 0 ? "max(" : "min(") << pixels << "px, calc(100vw * " << pixels << " / " << width << "))";
    return out.str();
}

std::string rgb(layout::Rgb colour)
{
    return "rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", "
        + std::to_string(colour.blue) + ")";
}

std::string fontFamily(const layout::FontDesign& font)
{
    std::string family = "\"" + utf8(font.face) + "\"";
    for (std::u16string_view fallback : layout::fallbackFaces(font))
        family += ", \"" + utf8(fallback) + "\"";
    return family + (layout::isMonospace(font) ? ", monospace" : ", sans-serif");
}

std::string fontCss(const layout::FontDesign& font)
{
    return "font: " + std::string(font.weight == layout::Weight::Bold ? "bold " : "")
        + px(layout::pointsToPixels(font.points)) + " " + fontFamily(font) + ";";
}

} // namespace site

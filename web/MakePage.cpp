// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the page of the window in a web browser from the layout table, as
// the desktop windows build theirs from it: index.html (the controls in tab
// order, with their names, captions, initial texts and spoken texts),
// dmsconv.css (positions, sizes, colours, fonts and stacking) and the web app
// manifest.
//
//     make-page OUTPUT_DIRECTORY
//     make-page --boxes       (the controls' boxes in pixels, for the tests)
//
// At the window's width and wider, every length is one pixel at 96 dpi a
// pixel. Narrower, a media query of the style sheet gives the controls the
// phone arrangement (layout/PhoneLayout.h) instead, with no script.

#include "layout/Form1Layout.h"
#include "layout/PhoneLayout.h"
#include "layout/Presentation.h"
#include "logic/Fields.h"
#include "logic/Form1.h"
#include "logic/Utf8.h"
#include "spoken/SpokenTexts.h"

#include "PictureSizes.h" // generated from the pictures by embed-picture --sizes

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using layout::ControlRow;
using layout::FontDesign;
using layout::Kind;
using layout::kControls;
using layout::kForm1;
using layout::kLine1;
using layout::Rgb;

std::string utf8(std::u16string_view text) { return logic::toUtf8(text); }

// Text for an HTML attribute value or element content.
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

// An element id in a CSS selector: the array members' parentheses escaped.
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

// A length of `pixels` pixels at 96 dpi, scaled with the window: the same
// share of the viewport's width as of the window's, never more than
// `pixels`. Each length is its own expression of the viewport's width: an
// engine that rounds a length to its layout unit (Firefox: 1/60 px) would
// otherwise round a one-pixel scale once and multiply that error by up to
// the window's width.
std::string px(double pixels)
{
    const int width = layout::toPixels(kForm1.clientWidth);
    std::ostringstream out;
    out << (pixels < 0 ? "max(" : "min(") << pixels << "px, calc(100vw * " << pixels << " / " << width << "))";
    return out.str();
}

std::string rgb(Rgb colour)
{
    return "rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", "
        + std::to_string(colour.blue) + ")";
}

// The designer's face, the table's stand-ins for it in order, then the
// browser's own face of that kind.
std::string fontFamily(const FontDesign& font)
{
    std::string family = "\"" + utf8(font.face) + "\"";
    for (std::u16string_view fallback : layout::fallbackFaces(font))
        family += ", \"" + utf8(fallback) + "\"";
    return family + (layout::isMonospace(font) ? ", monospace" : ", sans-serif");
}

std::string fontCss(const FontDesign& font)
{
    return "font: " + std::string(font.weight == layout::Weight::Bold ? "bold " : "") + px(layout::pointsToPixels(font.points)) + " "
        + fontFamily(font) + ";";
}

// Stacking: the line (z-index 0) beneath every control, and the controls in
// the table's stacking order above it.
int zIndex(std::size_t row) { return 1 + layout::stackingLevel(row); }

const char* classOf(Kind kind)
{
    switch (kind) {
    case Kind::Label: return "label";
    case Kind::TextBox: return "box";
    case Kind::Button: return "button";
    case Kind::Picture: return "picture";
    }
    return "";
}

std::string controlCss(std::size_t index)
{
    const ControlRow& row = kControls[index];
    std::ostringstream css;
    css << cssId(row.name) << " { left: " << px(layout::toPixels(row.left)) << "; top: "
        << px(layout::toPixels(row.top)) << "; width: " << px(layout::toPixels(row.width))
        << "; height: " << px(layout::toPixels(row.height)) << "; z-index: " << zIndex(index) << ";";
    if (row.background)
        css << " background-color: " << rgb(*row.background) << ";";
    // A control without a text colour takes both colours from the browser's
    // (a button's).
    if (const auto colour = layout::textColour(row))
        css << " color: " << rgb(*colour) << ";";
    css << " " << fontCss(layout::effectiveFont(row)) << " }\n";
    return css.str();
}

// A control in the phone arrangement: its cell, and a size for a finger.
std::string phoneControlCss(const ControlRow& row)
{
    const layout::PhonePlace& place = layout::phonePlaceOf(row);
    std::ostringstream css;
    css << cssId(row.name) << " { grid-row: " << place.row << "; grid-column: " << place.column << " / span "
        << place.span << "; ";
    switch (row.kind) {
    case Kind::TextBox:
    case Kind::Button:
        css << "width: auto; height: " << layout::kPhoneTargetPixels << "px;";
        break;
    case Kind::Label:
        css << "width: auto; height: auto;";
        break;
    case Kind::Picture:
        // Its own size, at the end of its cells: the picture is never
        // stretched.
        css << "width: " << layout::toPixels(row.width) << "px; height: " << layout::toPixels(row.height)
            << "px; justify-self: end;";
        break;
    }
    css << " font-size: " << layout::phoneTextPixels(row) << "px; }\n";
    return css.str();
}

// The phone arrangement, for a viewport narrower than the window: the
// window's rules stay as they are, and these take their place.
std::string phoneArrangement()
{
    std::ostringstream css;
    const int gap = layout::kPhoneGapPixels;
    css << "@media (max-width: " << layout::kPhoneBelowWidth - 1 << ".98px) {\n"
        << "#Form1 { display: grid; grid-template-columns: repeat(" << layout::kPhoneColumns
        << ", minmax(0, 1fr)); gap: " << gap << "px; align-items: center; justify-items: stretch; "
           "box-sizing: border-box; width: auto; max-width: " << layout::kPhoneMaxWidthPixels
        << "px; height: auto; padding: " << layout::kPhoneMarginPixels
        << "px; background-repeat: repeat; background-size: auto; }\n"
        << "#Form1 > .label, #Form1 > .box, #Form1 > .button, #Form1 > .picture, " << cssId(kLine1.name)
        << " { position: static; }\n"
        << ".box { border-width: " << layout::kBoxBorderPixels << "px; padding: 0 " << layout::kTextMarginPixels
        << "px; }\n"
        << ".picture { border-width: " << layout::kBoxBorderPixels << "px; background-size: auto; }\n"
        << cssId(kLine1.name) << " { grid-row: " << layout::kPhoneLineRow << "; grid-column: 1 / -1; width: auto; "
        << "height: " << kLine1.thicknessPixels << "px; }\n";
    for (const ControlRow& row : kControls)
        css << phoneControlCss(row);
    css << "}\n";
    return css.str();
}

std::string stylesheet()
{
    std::ostringstream css;
    const int width = layout::toPixels(kForm1.clientWidth);
    const int height = layout::toPixels(kForm1.clientHeight);
    css << "/* SPDX-License-Identifier: GPL-3.0-or-later */\n"
           "/* Printed by web/MakePage.cpp from layout/Form1Layout.h; do not edit. */\n"
        << ":root { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }\n"
           "html, body { margin: 0; padding: 0; }\n"
           "body { background: " << rgb(kForm1.background) << "; }\n"
        << "#Form1 { position: relative; overflow: hidden; margin: 0 auto; width: " << px(width)
        << "; height: " << px(height) << "; background: " << rgb(kForm1.background)
        << " url(\"camouflage.jpg\") no-repeat 0 0 / " << px(pictures::camouflage.width) << " " << px(pictures::camouflage.height) << "; }\n"
        << "#Form1 > * { position: absolute; box-sizing: border-box; margin: 0; }\n"
           ".offscreen { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); "
           "white-space: nowrap; }\n"
           ".label { overflow: hidden; white-space: pre-wrap; padding: 0; line-height: normal; }\n"
        << ".box { border: " << px(layout::kBoxBorderPixels) << " inset rgb(192, 192, 192); padding: 0 "
        << px(layout::kTextMarginPixels)
        << "; outline-offset: 0; }\n"
        << ".button { padding: 0; white-space: pre; overflow: hidden; }\n"
        << ".picture { border: " << px(layout::kBoxBorderPixels) << " inset rgb(192, 192, 192); background: url(\"gps-badge.jpg\") "
           "no-repeat 0 0 / " << px(pictures::gpsBadge.width) << " " << px(pictures::gpsBadge.height) << "; }\n"
        << ".picture:focus { outline: none; }\n"
        // The status line beneath the window, empty (and so of no height)
        // unless the page cannot convert; not part of the window, it keeps
        // a legible size on a phone.
        << "#dmsconv-status { margin: 0 auto; max-width: " << px(width) << "; color: rgb(0, 0, 0); font: 16px "
        << fontFamily(kForm1.font) << "; }\n"
        << "#dmsconv-status:not(:empty) { padding: " << px(8) << " 0; }\n";
    const layout::PixelRect line = layout::lineRect();
    css << cssId(kLine1.name) << " { left: " << px(line.left) << "; top: " << px(line.top)
        << "; width: " << px(line.width) << "; height: " << px(line.height)
        << "; background: " << rgb(kLine1.colour) << "; z-index: 0; }\n";
    for (std::size_t row = 0; row < kControls.size(); ++row)
        css << controlCss(row);
    // Windows' high contrast: the controls whose colours the design fixes
    // keep them (text designed for their backgrounds); buttons follow the
    // system, and the line keeps its colour.
    css << "@media (forced-colors: active) { .label, .box, .picture, " << cssId(kLine1.name)
        << " { forced-color-adjust: none; } }\n";
    css << phoneArrangement();
    return css.str();
}

// The document order: the controls that take the focus in the table's tab
// order, which so is the Tab order with no tabindex of their own, then the
// labels, which never take it.
std::vector<const ControlRow*> inDocumentOrder()
{
    std::vector<const ControlRow*> rows;
    for (std::size_t row : layout::kTabOrder)
        rows.push_back(&kControls[row]);
    for (std::size_t row : layout::kStackingOrder) {
        if (!layout::isTabStop(kControls[row]))
            rows.push_back(&kControls[row]);
    }
    return rows;
}

// The spoken name and description in English, with the Greek beside them for
// page.js to put in their place when the browser's language asks for it. A
// button's name begins with its caption, so that a user who sees
// "ΜΕΤΑΤΡΟΠΗ  1 >>" can name it by voice.
std::string spokenAttributes(const ControlRow& row)
{
    const std::string id = utf8(row.name);
    const std::string caption = row.kind == Kind::Button ? utf8(row.caption) + ", " : "";
    return " lang=\"en\" aria-label=\"" + html(caption + row.accessibleName) + "\" data-label-el=\""
        + html(caption + utf8(spoken::spokenText(row.accessibleName, true))) + "\" aria-describedby=\"" + html(id)
        + "-description\"";
}

std::string description(const ControlRow& row)
{
    return "<span id=\"" + html(utf8(row.name)) + "-description\" hidden lang=\"en\" data-el=\""
        + html(spoken::spokenText(row.accessibleDescription, true)) + "\">"
        + html(std::string_view(row.accessibleDescription)) + "</span>\n";
}

// The last text box in the tab order.
std::size_t lastTextBox()
{
    std::size_t last = layout::kTabOrder.front();
    for (std::size_t row : layout::kTabOrder) {
        if (kControls[row].kind == Kind::TextBox)
            last = row;
    }
    return last;
}

std::string controlHtml(const ControlRow& row)
{
    const std::string id = html(row.name);
    const std::string cls = std::string(" class=\"") + classOf(row.kind) + "\"";
    switch (row.kind) {
    case Kind::Label:
        return "<div id=\"" + id + "\"" + cls + ">" + html(row.caption) + "</div>\n";
    case Kind::TextBox: {
        const logic::FieldInfo& field = logic::info(layout::fieldOf(row));
        // The first box in the tab order has the focus when the page opens.
        const bool first = &row == &kControls[layout::kTabOrder.front()];
        // A phone keyboard's Enter key moves on to the next box (page.js),
        // and from the last one closes the keyboard.
        const bool last = &row == &kControls[lastTextBox()];
        return "<input id=\"" + id + "\"" + cls + " type=\"text\" inputmode=\"decimal\" autocomplete=\"off\" "
            "spellcheck=\"false\" autocapitalize=\"off\" enterkeyhint=\""
            + std::string(last ? "done" : "next") + "\" data-field=\""
            + std::to_string(static_cast<std::size_t>(field.field)) + "\" value=\"" + html(field.initialText) + "\""
            // The limit until the module's rule, which counts characters,
            // takes over: the only one where the module cannot run.
            + (field.maxLength > 0 ? " maxlength=\"" + std::to_string(field.maxLength) + "\"" : "")
            + spokenAttributes(row) + (first ? " autofocus" : "") + ">\n" + description(row);
    }
    case Kind::Button:
        return "<button id=\"" + id + "\"" + cls + " type=\"button\" data-handler=\""
            + std::to_string(static_cast<std::size_t>(layout::handlerOf(row))) + "\"" + spokenAttributes(row) + ">"
            + html(row.caption) + "</button>\n" + description(row);
    case Kind::Picture:
        return "<div id=\"" + id + "\"" + cls + " role=\"img\" tabindex=\"0\"" + spokenAttributes(row) + "></div>\n"
            + description(row);
    }
    return {};
}

// The status line's texts.
constexpr std::string_view kUnsupportedEnglish =
    "This browser runs no WebAssembly (it may be switched off), so the buttons cannot convert.";
constexpr std::string_view kUnsupportedGreek =
    "Αυτό το πρόγραμμα περιήγησης δεν εκτελεί WebAssembly (ίσως είναι απενεργοποιημένο), γι' αυτό τα κουμπιά "
    "δεν μετατρέπουν.";
constexpr std::string_view kFailedEnglish = "The converter did not load, so the buttons cannot convert: reload the page.";
constexpr std::string_view kFailedGreek =
    "Ο μετατροπέας δεν φορτώθηκε, γι' αυτό τα κουμπιά δεν μετατρέπουν: φορτώστε ξανά τη σελίδα.";

// Only the page's own files, and what a WebAssembly module needs.
constexpr std::string_view kPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; base-uri 'none'; form-action 'none'";

// The page; `release`, when not empty, is added to the addresses of the
// style sheet, the module and page.js (`?v=RELEASE`), so that each release
// names its own and no cache of the browser's can answer one release's page
// with another's (docs/ARCHITECTURE.md, "How a release reaches a visitor").
std::string page(const std::string& release)
{
    const std::string version = release.empty() ? "" : "?v=" + release;
    std::ostringstream out;
    const std::string caption = html(kForm1.caption);
    out << "<!DOCTYPE html>\n"
           "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n"
           "<!-- Printed by web/MakePage.cpp from layout/Form1Layout.h; do not edit. -->\n"
           "<html lang=\"el\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\""
        << kPolicy << "\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"theme-color\" content=\"" << rgb(kForm1.background) << "\">\n"
        << "<title>" << caption << "</title>\n"
        << "<link rel=\"icon\" href=\"icon.svg\" type=\"image/svg+xml\">\n"
           // iOS's home screen takes this one before the manifest's, and no SVG.
           "<link rel=\"apple-touch-icon\" href=\"apple-touch-icon.png\">\n"
           "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
           "<link rel=\"stylesheet\" href=\"dmsconv.css" << version << "\">\n"
           // The module is fetched beside the style sheet and the scripts,
           // not only once page.js asks for it.
           "<link rel=\"preload\" href=\"dmsconv.wasm" << version << "\" as=\"fetch\" type=\"application/wasm\" crossorigin>\n"
           "<script src=\"dmsconv.js\" defer></script>\n"
           "<script src=\"page.js" << version << "\" defer></script>\n"
           "</head>\n<body>\n"
        << "<main id=\"Form1\" aria-labelledby=\"Form1-caption\">\n"
        << "<h1 id=\"Form1-caption\" class=\"offscreen\">" << caption << "</h1>\n"
        << "<div id=\"" << html(kLine1.name) << "\" aria-hidden=\"true\"></div>\n";
    for (const ControlRow* row : inDocumentOrder())
        out << controlHtml(*row);
    // Where the page says why it cannot convert (no WebAssembly, or the
    // module did not load): in both languages, for page.js to choose as it
    // chooses the spoken texts.
    out << "</main>\n<p id=\"dmsconv-status\" role=\"status\" data-unsupported-en=\"" << html(kUnsupportedEnglish)
        << "\" data-unsupported-el=\"" << html(kUnsupportedGreek) << "\" data-failed-en=\"" << html(kFailedEnglish)
        << "\" data-failed-el=\"" << html(kFailedGreek) << "\"></p>\n</body>\n</html>\n";
    return out.str();
}

std::string manifest()
{
    // Android's home screen wants PNGs of 192 and 512 pixels; the maskable
    // one stands on the window's background, which the launcher's shape cuts.
    return "{\n  \"name\": \"" + utf8(kForm1.caption) + "\",\n  \"short_name\": \"dmsconv\",\n"
        "  \"lang\": \"el\",\n  \"start_url\": \"./\",\n  \"scope\": \"./\",\n  \"display\": \"standalone\",\n"
        "  \"background_color\": \"" + rgb(kForm1.background) + "\",\n  \"theme_color\": \"" + rgb(kForm1.background)
        + "\",\n  \"icons\": [\n    {\"src\": \"icon.svg\", \"sizes\": \"any\", \"type\": \"image/svg+xml\"},\n"
          "    {\"src\": \"icon-32.png\", \"sizes\": \"32x32\", \"type\": \"image/png\"},\n"
          "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\"},\n"
          "    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\"},\n"
          "    {\"src\": \"icon-maskable-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\","
          " \"purpose\": \"maskable\"}\n  ]\n}\n";
}

// Every control's box in pixels at 96 dpi and the client area's size, as
// JSON, for the page's tests to measure the rendered page against.
std::string boxes()
{
    std::ostringstream out;
    out << "{\"client\": [" << layout::toPixels(kForm1.clientWidth) << ", " << layout::toPixels(kForm1.clientHeight)
        << "], \"controls\": {";
    const char* comma = "";
    for (const ControlRow& row : kControls) {
        out << comma << "\n  \"" << utf8(row.name) << "\": [" << layout::toPixels(row.left) << ", "
            << layout::toPixels(row.top) << ", " << layout::toPixels(row.width) << ", "
            << layout::toPixels(row.height) << "]";
        comma = ",";
    }
    out << "}}\n";
    return out.str();
}

bool write(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "make-page: cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--boxes") {
        std::cout << boxes();
        return 0;
    }
    // The page's security policy, for the scripts that assemble the site
    // from the page and change what it allows.
    if (argc == 2 && std::string_view(argv[1]) == "--policy") {
        std::cout << kPolicy << '\n';
        return 0;
    }
    std::string release;
    if (argc == 4 && std::string_view(argv[1]) == "--release") {
        release = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 2) {
        std::cerr << "usage: make-page [--release RELEASE] OUTPUT_DIRECTORY | --boxes | --policy\n";
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = write(dir + "/index.html", page(release)) && write(dir + "/dmsconv.css", stylesheet())
        && write(dir + "/manifest.webmanifest", manifest());
    return ok ? 0 : 1;
}

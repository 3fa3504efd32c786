// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/StyleSheet.h"

#include "layout/PhoneLayout.h"
#include "layout/Presentation.h"
#include "web/site/Assets.h"
#include "web/site/Markup.h"

#include <algorithm>
#include <sstream>

namespace site {

namespace {

using layout::ControlRow;
using layout::Kind;
using layout::kControls;
using layout::kForm1;
using layout::kLine1;

// The controls that show `picture`, as a selector: the picture boxes' class
// when every picture box shows it, else their ids; empty when none does.
std::string pictureBoxSelector(layout::Picture picture)
{
    std::string ids;
    bool every = true;
    for (const ControlRow& row : kControls) {
        if (row.kind != Kind::Picture)
            continue;
        if (layout::pictureOf(row) == picture)
            ids += (ids.empty() ? "" : ", ") + cssId(row.name);
        else
            every = false;
    }
    return every && !ids.empty() ? ".picture" : ids;
}

// A background shorthand with no image yet (pictureSheet's rules give it),
// to be drawn unscaled from the top-left corner.
std::string image(layout::Picture picture)
{
    const PictureFile file = pictureFile(picture);
    return "none no-repeat 0 0 / " + px(file.width) + " " + px(file.height);
}

// Stacking: the line (z-index 0) beneath every control, and the controls in
// the table's stacking order above it.
int zIndex(std::size_t row) { return 1 + layout::stackingLevel(row); }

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
        << ".picture { border-width: " << layout::kBoxBorderPixels << "px; background-size: auto; }\n";
    // A picture that only some boxes show has a rule of its own, by id,
    // which the class's rule above cannot outweigh.
    for (const layout::Picture picture : layoutPicturesInOrder()) {
        const std::string selector = pictureBoxSelector(picture);
        if (!selector.empty() && selector != ".picture")
            css << selector << " { background-size: auto; }\n";
    }
    css << cssId(kLine1.name) << " { grid-row: " << layout::kPhoneLineRow << "; grid-column: 1 / -1; width: auto; "
        << "height: " << kLine1.thicknessPixels << "px; }\n";
    for (const ControlRow& row : kControls)
        css << phoneControlCss(row);
    css << "}\n";
    return css.str();
}

// The picture boxes' border, and the pictures they show.
std::string pictureBoxCss()
{
    std::string css = ".picture { border: " + px(layout::kBoxBorderPixels) + " inset rgb(192, 192, 192);";
    std::string own;
    for (const layout::Picture picture : layoutPicturesInOrder()) {
        const std::string selector = pictureBoxSelector(picture);
        if (selector == ".picture")
            css += " background: " + image(picture) + ";";
        else if (!selector.empty())
            own += selector + " { background: " + image(picture) + "; }\n";
    }
    return css + " }\n" + own;
}

} // namespace

std::string styleSheet()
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
        << "; height: " << px(height) << "; background: " << rgb(kForm1.background) << " "
        << image(kForm1.picture) << "; }\n"
        << "#Form1 > * { position: absolute; box-sizing: border-box; margin: 0; }\n"
           ".offscreen { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); "
           "white-space: nowrap; }\n"
           ".label { overflow: hidden; white-space: pre-wrap; padding: 0; line-height: normal; }\n"
        << ".box { border: " << px(layout::kBoxBorderPixels) << " inset rgb(192, 192, 192); padding: 0 "
        << px(layout::kTextMarginPixels) << "; outline-offset: 0; }\n"
        << ".button { padding: 0; white-space: pre; overflow: hidden; }\n"
        << pictureBoxCss() << ".picture:focus { outline: none; }\n"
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

std::string pictureSheet(const std::function<std::string(layout::Picture)>& imageOf, const std::string& scope)
{
    std::string css;
    const auto rule = [&css, &scope](const std::string& selector, const std::string& url) {
        std::string scoped;
        for (std::size_t from = 0; from <= selector.size();) {
            const std::size_t comma = std::min(selector.find(", ", from), selector.size());
            scoped += (scoped.empty() ? "" : ", ") + scope + selector.substr(from, comma - from);
            from = comma + 2;
        }
        css += (css.empty() ? "" : "\n") + scoped + " { background-image: url(\"" + url + "\"); }";
    };
    for (const layout::Picture picture : layoutPicturesInOrder()) {
        if (kForm1.picture == picture)
            rule("#Form1", imageOf(picture));
        if (const std::string selector = pictureBoxSelector(picture); !selector.empty())
            rule(selector, imageOf(picture));
    }
    return css;
}

} // namespace site

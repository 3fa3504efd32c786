// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the window's table is shown, derived from it once for every front end:
// which control lies above which, the order the focus follows, a font's size
// in pixels and which colour a control's text takes. A front end reads these
// and computes none of them itself. Everything here is constexpr, so that a
// front end generated at build time can evaluate it too.

#include "layout/Form1Layout.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace layout {

// ---- Stacking and focus order

// Labels lie beneath every text box, button and picture box (and above the
// dividing line, which the window paints beneath every control). Within each
// of the two layers a control with a higher tabIndex lies above one with a
// lower tabIndex.
constexpr bool isTabStop(const ControlRow& row) { return row.kind != Kind::Label; }

namespace detail {
constexpr std::size_t countTabStops()
{
    std::size_t count = 0;
    for (const ControlRow& row : kControls)
        count += isTabStop(row) ? 1 : 0;
    return count;
}

// The rows of one layer in ascending tabIndex, written from `out` on.
template <std::size_t N>
constexpr std::size_t appendLayer(std::array<std::size_t, N>& order, std::size_t out, bool tabStops)
{
    for (int tab = 0; tab < kControlCount; ++tab) {
        for (std::size_t n = 0; n < kControls.size(); ++n) {
            if (kControls[n].tabIndex == tab && isTabStop(kControls[n]) == tabStops)
                order[out++] = n;
        }
    }
    return out;
}
} // namespace detail

inline constexpr std::size_t kTabStopCount = detail::countTabStops();

// Indexes into kControls, from the bottom of the stack to the top: the labels
// in ascending tabIndex, then the other controls in ascending tabIndex.
inline constexpr std::array<std::size_t, kControlCount> kStackingOrder = [] {
    std::array<std::size_t, kControlCount> order{};
    detail::appendLayer(order, detail::appendLayer(order, 0, false), true);
    return order;
}();

// Indexes into kControls of the controls that take the focus, in the order
// Tab visits them (ascending tabIndex; Shift+Tab goes backwards; both wrap).
// The focus starts on the first. These are the top layer of kStackingOrder,
// in the same order.
inline constexpr std::array<std::size_t, kTabStopCount> kTabOrder = [] {
    std::array<std::size_t, kTabStopCount> order{};
    detail::appendLayer(order, 0, true);
    return order;
}();

// The position of a row of kControls in kStackingOrder: 0 at the bottom,
// kControlCount - 1 at the top (a z-index, for a front end that takes one).
constexpr int stackingLevel(std::size_t row)
{
    for (std::size_t level = 0; level < kStackingOrder.size(); ++level) {
        if (kStackingOrder[level] == row)
            return static_cast<int>(level);
    }
    return -1;
}

namespace detail {
constexpr bool stackingIsPermutation()
{
    std::array<bool, kControlCount> seen{};
    for (std::size_t row : kStackingOrder) {
        if (row >= kControls.size() || seen[row])
            return false;
        seen[row] = true;
    }
    return true;
}
static_assert(stackingIsPermutation(), "the stacking order must hold every control once");
static_assert(kTabStopCount > 0 && kControls[kTabOrder.front()].tabIndex == 0,
              "the focus starts on the control with tabIndex 0");
} // namespace detail

// ---- Fonts

inline constexpr int kPixelsPerInch = 96; // device-independent pixels
inline constexpr int kPointsPerInch = 72;

// A font size in device-independent pixels, rounded to the nearest whole
// pixel: sizes are set in pixels, so that text keeps its proportion to the
// twip geometry at any density.
constexpr int pointsToPixels(double points)
{
    return static_cast<int>(points * kPixelsPerInch / kPointsPerInch + 0.5);
}

// The font a control shows: its own, or the window's when the row names none.
constexpr const FontDesign& effectiveFont(const ControlRow& row)
{
    return row.font.face.empty() ? kForm1.font : row.font;
}

// Whether a face is of the fixed-pitch kind, for the front ends that stand
// another face in for it.
constexpr bool isMonospace(const FontDesign& font) { return font.face.starts_with(u"Courier"); }

// The faces that stand in, in this order, for a designer's face that is not
// installed: one of the same kind with Greek letters and the Windows face's
// metrics (so that captions fit their labels as designed), then DejaVu as the
// last resort. A front end tries them in order, or hands the whole list to
// its toolkit, and ends with the toolkit's own face of that kind.
inline constexpr std::array<std::u16string_view, 2> kSansFallbacks{u"Liberation Sans", u"DejaVu Sans"};
inline constexpr std::array<std::u16string_view, 2> kMonospaceFallbacks{u"Liberation Mono", u"DejaVu Sans Mono"};

constexpr const std::array<std::u16string_view, 2>& fallbackFaces(const FontDesign& font)
{
    return isMonospace(font) ? kMonospaceFallbacks : kSansFallbacks;
}

// ---- Device pixels and drawn shapes

// A length in device-independent pixels at `dpi` dots per inch, rounded to
// the nearest device pixel, halves away from zero (as Windows' MulDiv rounds,
// so a window scaled by the system and one scaled here agree).
constexpr int scaleToDpi(int pixels, int dpi)
{
    const long long product = static_cast<long long>(pixels) * dpi;
    const long long half = kPixelsPerInch / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kPixelsPerInch : -((-product + half) / kPixelsPerInch));
}

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
};

// The dividing line at `dpi`: from its left end to its right end, its
// thickness centred on its y (the odd pixel below). Each edge is scaled on
// its own, as the controls' edges are, so the line keeps its place among
// them at every density. A front end cuts it at its client area's right
// edge, since the line runs past the window's width.
constexpr PixelRect lineRect(int dpi = kPixelsPerInch)
{
    const int thickness = scaleToDpi(kLine1.thicknessPixels, dpi);
    const int left = scaleToDpi(toPixels(kLine1.x1), dpi);
    const int right = scaleToDpi(toPixels(kLine1.x2), dpi);
    return {left, scaleToDpi(toPixels(kLine1.y1), dpi) - thickness / 2, right - left, thickness};
}

namespace detail {
static_assert(lineRect().left == toPixels(kLine1.x1) && lineRect().width == toPixels(kLine1.x2 - kLine1.x1)
                  && lineRect().height == kLine1.thicknessPixels,
              "at 96 dpi the line is the table's, unscaled");
static_assert(scaleToDpi(5, 144) == 8 && scaleToDpi(-5, 144) == -8 && scaleToDpi(7, 120) == 9,
              "halves round away from zero, as MulDiv does");
} // namespace detail

// The sunken border of every text box and the picture box: this many
// device-independent pixels on each side, the outer pixel darker than the
// inner. Inside it a text box keeps kTextMarginPixels before and after its
// text (the first digit of a full two-digit box stays whole).
inline constexpr int kBoxBorderPixels = 2;
inline constexpr int kTextMarginPixels = 2;

// ---- Colours

// The colour a control's text is drawn in: its own; else, where the table
// fixes its background, the scheme's standard text colour the window was
// designed with (kDesignControlText), so that the text stays legible on that
// background whatever the desktop's scheme; else none, and the control takes
// both colours from the toolkit (the buttons).
constexpr std::optional<Rgb> textColour(const ControlRow& row)
{
    if (row.foreground)
        return row.foreground;
    if (row.background)
        return kDesignControlText;
    return std::nullopt;
}

} // namespace layout

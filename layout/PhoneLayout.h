// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's phone arrangement: the same controls as kControls, each given
// a cell of a grid instead of its place on the window, for a screen narrower
// than the window. Each panel is a single column of rows in its own reading
// order (its number and title, each input row with its labels and its «C»,
// «AC» and «ΜΕΤΑΤΡΟΠΗ», then the results), the dividing line between the
// panels. Only where the controls stand and how big they are changes:
// names, captions, colours, faces, weights, pictures, spoken texts and the
// Tab order (kTabOrder, the page's document order) are the window's.
//
// A control fills its cells' width; a text box or button is kPhoneTargetPixels
// high, a label as high as its text, and a picture box keeps its own size at
// the end of its cells, so that its picture is never stretched.

#include "layout/Form1Layout.h"
#include "layout/Presentation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace layout {

// A control's cell: its row (from 1, top to bottom) and the first of the
// kPhoneColumns columns it spans (from 1, left to right).
struct PhonePlace {
    std::u16string_view name;
    int row, column, span;
};

inline constexpr int kPhoneColumns = 12;

// The arrangement is used below this width in CSS pixels: the window's own.
inline constexpr int kPhoneBelowWidth = toPixels(kForm1.clientWidth);

// Every text box and button is at least 44 × 44 CSS pixels (a fingertip),
// with at least 8 between neighbours; no text is smaller than 16 pixels,
// below which phone browsers zoom into a text box that takes the focus.
inline constexpr int kPhoneTargetPixels = 48;
inline constexpr int kPhoneGapPixels = 8;
inline constexpr int kPhoneMarginPixels = 8;
inline constexpr int kPhoneMinTextPixels = 16;
// Larger designed text (the panel numbers' 96 pixels) comes down to this.
inline constexpr int kPhoneMaxTextPixels = 24;
// Wider than this the rows would only stretch; the arrangement stands centred.
inline constexpr int kPhoneMaxWidthPixels = 480;

// The dividing line's row: the upper panel above it, the lower below.
inline constexpr int kPhoneLineRow = 13;

// clang-format off
inline constexpr std::array<PhonePlace, kControlCount> kPhonePlaces{{
    // the upper panel: degrees, minutes and seconds to decimal degrees
    {u"e2(1)",      1,  1,  2}, {u"Label3",     1,  3, 10},
    {u"Label2(0)",  2,  1, 12},
    {u"Command7",   3,  1,  2}, {u"a",          3,  3,  3}, {u"L(0)",       3,  6,  1}, {u"b",  3,  7,  2},
    {u"L(1)",       3,  9,  1}, {u"c",          3, 10,  2}, {u"L(2)",       3, 12,  1},
    {u"L(8)",       4,  1,  1}, {u"d",          4,  2, 10}, {u"L(6)",       4, 12,  1},
    {u"Label5",     5,  2, 11},
    {u"Label1(0)",  6,  1, 12},
    {u"Command8",   7,  1,  2}, {u"a2",         7,  3,  3}, {u"L(19)",      7,  6,  1}, {u"b2", 7,  7,  2},
    {u"L(18)",      7,  9,  1}, {u"c2",         7, 10,  2}, {u"L(16)",      7, 12,  1},
    {u"L(15)",      8,  1,  1}, {u"d2",         8,  2, 10}, {u"L(17)",      8, 12,  1},
    {u"Command6",   9,  1,  3}, {u"Command1",   9,  4,  9},
    {u"e",         10,  1, 12},
    {u"w",         11,  1, 12},
    {u"Picture2",  12, 10,  3},
    // the lower panel: decimal degrees to degrees, minutes and seconds
    {u"e2(0)",     14,  1,  2}, {u"Label2(1)", 14,  3, 10},
    {u"Command3",  15,  1,  2}, {u"f",         15,  3, 10},
    {u"Label1(1)", 16,  3, 10},
    {u"Command4",  17,  1,  2}, {u"f2",        17,  3, 10},
    {u"Command5",  18,  1,  3}, {u"Command2",  18,  4,  9},
    {u"g",         19,  3,  3}, {u"L(3)",      19,  6,  1}, {u"h",         19,  7,  2}, {u"L(4)",  19,  9,  1},
    {u"i",         19, 10,  2}, {u"L(5)",      19, 12,  1},
    {u"L(9)",      20,  1,  1}, {u"j",         20,  2, 10}, {u"L(7)",      20, 12,  1},
    {u"g2",        21,  3,  3}, {u"L(10)",     21,  6,  1}, {u"h2",        21,  7,  2}, {u"L(11)", 21,  9,  1},
    {u"i2",        21, 10,  2}, {u"L(12)",     21, 12,  1},
    {u"L(14)",     22,  1,  1}, {u"j2",        22,  2, 10}, {u"L(13)",     22, 12,  1},
    {u"Picture1",  23, 10,  3},
}};
// clang-format on

// A control's text size in the phone arrangement, in CSS pixels: its
// designed size, within [kPhoneMinTextPixels, kPhoneMaxTextPixels].
constexpr int phoneTextPixels(const ControlRow& row)
{
    return std::clamp(pointsToPixels(effectiveFont(row).points), kPhoneMinTextPixels, kPhoneMaxTextPixels);
}

// The place of control `row` (a row of kControls); every control has one,
// checked below.
constexpr const PhonePlace& phonePlaceOf(const ControlRow& row)
{
    for (const PhonePlace& place : kPhonePlaces) {
        if (place.name == row.name)
            return place;
    }
    return kPhonePlaces.front(); // not reached for a row of kControls
}

namespace detail {
// The index in kControls of the control of that name, or kControls.size()
// for none. An index rather than a pointer: GCC's undefined-behaviour
// checks make a pointer's null test no constant expression.
constexpr std::size_t controlNamed(std::u16string_view name)
{
    for (std::size_t n = 0; n < kControls.size(); ++n) {
        if (kControls[n].name == name)
            return n;
    }
    return kControls.size();
}

// Each place names a control of kControls, and each control has one place.
constexpr bool everyControlPlacedOnce(std::span<const PhonePlace> places)
{
    for (const PhonePlace& place : places) {
        if (controlNamed(place.name) == kControls.size())
            return false;
    }
    for (const ControlRow& row : kControls) {
        int placed = 0;
        for (const PhonePlace& place : places)
            placed += place.name == row.name ? 1 : 0;
        if (placed != 1)
            return false;
    }
    return true;
}

// Every place lies within the grid's columns and off the line's row, and no
// two places share a cell.
constexpr bool placesWithinGridAndApart(std::span<const PhonePlace> places)
{
    for (std::size_t n = 0; n < places.size(); ++n) {
        const PhonePlace& p = places[n];
        if (p.row < 1 || p.row == kPhoneLineRow || p.column < 1 || p.span < 1
            || p.column + p.span - 1 > kPhoneColumns)
            return false;
        for (std::size_t m = 0; m < n; ++m) {
            const PhonePlace& q = places[m];
            if (p.row == q.row && p.column < q.column + q.span && q.column < p.column + p.span)
                return false;
        }
    }
    return true;
}

// Each panel stays on its side of the dividing line: a control above the
// line on the window is above it here, and one below it below.
constexpr bool panelsKeepTheirSide(std::span<const PhonePlace> places)
{
    for (const PhonePlace& place : places) {
        const std::size_t row = controlNamed(place.name);
        if (row == kControls.size() || (kControls[row].top < kLine1.y1) != (place.row < kPhoneLineRow))
            return false;
    }
    return true;
}

// Along a row the text boxes stand in the Tab order, so that the Enter key
// of a phone keyboard, which moves to the next text box, goes from left to
// right through the row.
constexpr bool rowsFollowTheTabOrder(std::span<const PhonePlace> places)
{
    for (const PhonePlace& p : places) {
        for (const PhonePlace& q : places) {
            const std::size_t left = controlNamed(p.name);
            const std::size_t right = controlNamed(q.name);
            if (left == kControls.size() || right == kControls.size() || kControls[left].kind != Kind::TextBox
                || kControls[right].kind != Kind::TextBox)
                continue;
            if (p.row == q.row && p.column < q.column && kControls[left].tabIndex > kControls[right].tabIndex)
                return false;
        }
    }
    return true;
}

static_assert(everyControlPlacedOnce(kPhonePlaces), "every control of kControls needs one place, and only one");
static_assert(placesWithinGridAndApart(kPhonePlaces),
              "a place lies outside the grid, on the line's row, or over another place");
static_assert(panelsKeepTheirSide(kPhonePlaces), "a control is placed on the other panel's side of the line");
static_assert(rowsFollowTheTabOrder(kPhonePlaces), "the text boxes of a row must stand in the Tab order");
} // namespace detail

} // namespace layout

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's table with one fault, chosen by BROKEN_JOIN, run through the
// same checks as the real table. Each fault must stop the build; with no
// fault (BROKEN_JOIN=0) the file compiles, so a failure means the check
// caught the fault and not that something else is amiss.
#include "layout/Form1Layout.h"

#include <string_view>

namespace {

constexpr auto brokenTable()
{
    auto table = layout::kControls;
    for ([[maybe_unused]] layout::ControlRow& row : table) {
#if BROKEN_JOIN == 1 // a text box whose name is no field's
        if (row.name == std::u16string_view(u"f2"))
            row.name = u"f3";
#elif BROKEN_JOIN == 2 // a button whose name is no handler's
        if (row.name == std::u16string_view(u"Command4"))
            row.name = u"Comand4";
#elif BROKEN_JOIN == 3 // an initial text kept in the layout as well as in the field table
        if (row.name == std::u16string_view(u"e2(0)"))
            row.caption = u"2";
#elif BROKEN_JOIN == 4 // a field shown twice: a second text box for `a`
        if (row.name == std::u16string_view(u"b"))
            row.name = u"a";
#elif BROKEN_JOIN == 5 // a handler without a button: Command7's row turned into a label
        if (row.name == std::u16string_view(u"Command7"))
            row.kind = layout::Kind::Label;
#elif BROKEN_JOIN == 6 // a picture box that shows no picture: its name is no picture row's
        if (row.name == std::u16string_view(u"Picture1"))
            row.name = u"Picture3";
#elif BROKEN_JOIN == 7 // a picture row that names no picture box: Picture2 turned into a label
        if (row.name == std::u16string_view(u"Picture2"))
            row.kind = layout::Kind::Label;
#endif
    }
    return table;
}

constexpr auto kTable = brokenTable();
static_assert(layout::detail::textBoxesMatchFields(kTable));
static_assert(layout::detail::buttonsMatchHandlers(kTable));
static_assert(layout::detail::pictureBoxesMatchPictures(kTable));

} // namespace

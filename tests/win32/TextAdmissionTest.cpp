// SPDX-License-Identifier: GPL-3.0-or-later
// What a box takes of a typed character or a paste: the first line, within
// the limit counted in characters, never half a character.
#include "win32/TextAdmission.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One case: the box's text, the selection as UTF-16 unit offsets into it, the text to insert, the
// limit in characters, and what should be let in. The cases use a limit of 0 for a box with no
// limit.
struct AdmissionCase {
    const char* name;
    std::u16string current;
    std::size_t selectionStart, selectionEnd;
    std::u16string insertion;
    int limit;
    std::u16string admitted;
};

// U+1F30D (a globe) is two UTF-16 units and one character.
const std::u16string kGlobe = u"\U0001F30D";

// Room is the limit minus the characters left once the selection is removed. For example, "123"
// with units 1 to 3 selected leaves "1", so "45" fits in a limit of 3. With kGlobe+kGlobe, 4 units
// count as 2 characters, leaving room for "1". A text already longer than the limit leaves no room
// unless the selection removes enough of it.
const AdmissionCase kCases[] = {
    {"fits_whole", u"1", 1, 1, u"23", 3, u"23"},
    {"cut_at_the_limit", u"", 0, 0, u"12345", 3, u"123"},
    {"full_box_takes_nothing", u"123", 3, 3, u"4", 3, u""},
    {"selection_makes_room", u"123", 1, 3, u"45", 3, u"45"},
    {"first_line_of_a_paste", u"", 0, 0, u"12\r\n", 17, u"12"},
    {"first_line_with_unix_break", u"", 0, 0, u"7\n8", 17, u"7"},
    {"first_line_ends_at_a_line_separator", u"", 0, 0, u"3\u20284", 17, u"3"},
    {"paste_starting_with_a_break", u"5", 1, 1, u"\r\n9", 17, u""},
    {"no_limit", u"", 0, 0, std::u16string(1000, u'9'), 0, std::u16string(1000, u'9')},
    {"no_limit_still_one_line", u"", 0, 0, u"1\r\n2", 0, u"1"},
    {"wide_character_counts_once", u"12", 2, 2, kGlobe, 3, kGlobe},
    {"wide_character_never_halved", u"12", 2, 2, u"3" + kGlobe, 3, u"3"},
    {"wide_characters_in_the_box_count_once", kGlobe + kGlobe, 4, 4, u"1", 3, u"1"},
    {"over_limit_result_takes_nothing", u"5,6843418860808E-12", 19, 19, u"9", 17, u""},
    {"over_limit_result_replaced_by_selection", u"5,6843418860808E-12", 0, 19, u"9", 17, u"9"},
};

class Admission : public testing::TestWithParam<AdmissionCase> {};

TEST_P(Admission, TakesWhatTheBoxHasRoomFor)
{
    const AdmissionCase& c = GetParam();
    EXPECT_EQ(win32::admittedInsertion(c.current, c.selectionStart, c.selectionEnd, c.insertion, c.limit),
              c.admitted);
}

// The fourth argument names each generated test after its case, so every name must be unique and
// made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Admission, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AdmissionCase>& info) { return info.param.name; });

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// What a user may put into a text box: the first line of an insertion, cut at
// a character boundary to the room the limit leaves, never pushing out text
// already there.

#include "logic/TextAdmission.h"
#include "tests/support/Text.h"
#include "tests/support/UserEdit.h"

#include <gtest/gtest.h>

#include <string>

using namespace logic;
using testing_support::replaceAsUser;
using testing_support::utf8;

namespace {

const std::u16string kGrin = u"\U0001F600"; // outside the Basic Multilingual Plane: two units
const std::u16string kNineteen = u"5,6843418860808E-12"; // a handler's result over a limit of 17

struct Case {
    const char* name;
    int limit;
    std::u16string current;
    std::size_t start, end;
    std::u16string inserted;
    std::u16string expected; // the text after the replacement
    bool changes;
};

const Case kCases[] = {
    // Line breaks: only what comes before the first one.
    {"CRLF from a spreadsheet cell", 3, u"", 0, 0, u"23\r\n", u"23", true},
    {"lone CR", 17, u"", 0, 0, u"0,5\r9", u"0,5", true},
    {"LF in the middle", 17, u"1", 1, 1, u"2\n34", u"12", true},
    {"LINE SEPARATOR", 17, u"", 0, 0, u"12\u20283", u"12", true},
    {"PARAGRAPH SEPARATOR", 17, u"", 0, 0, u"12\u20293", u"12", true},
    {"only a line break changes nothing", 17, u"12", 2, 2, u"\n", u"12", false},
    {"only a line break does not delete the range", 17, u"12", 0, 2, u"\r\n", u"12", false},
    {"no limit still keeps one line", 0, u"", 0, 0, u"abc\r\ndef", u"abc", true},
    {"a tab is no line break", 0, u"", 0, 0, u"a\tb", u"a\tb", true},
    // The limit cuts the insertion, never the text already there.
    {"cut at the limit", 3, u"", 0, 0, u"12345", u"123", true},
    {"full box keeps its text", 3, u"123", 1, 1, u"9", u"123", false},
    {"room left at the cursor", 3, u"13", 1, 1, u"2345", u"123", true},
    {"over a selection", 3, u"123", 1, 2, u"456", u"143", true},
    {"a handler's long result replaced whole", 17, kNineteen, 0, 19, u"ABCDEFGHIJKLMNOPQRSTUVWXY",
     u"ABCDEFGHIJKLMNOPQ", true},
    {"a handler's long result takes nothing more", 17, kNineteen, 19, 19, u"9", kNineteen, false},
    {"a handler's long result: one character for one is refused", 17, kNineteen, 3, 4, u"9", kNineteen, false},
    {"a handler's long result can be shortened", 17, kNineteen, 0, 2, u"", kNineteen.substr(2), true},
    {"no limit", 0, u"", 0, 0, std::u16string(40, u'7'), std::u16string(40, u'7'), true},
    {"empty insertion deletes the range", 3, u"123", 0, 3, u"", u"", true},
    {"range beyond the text is clamped", 3, u"12", 5, 9, u"345", u"123", true},
    // Characters, not UTF-16 units.
    {"Greek letters count one each", 2, u"", 0, 0, u"αβγ", u"αβ", true},
    {"emoji count one each", 2, u"", 0, 0, kGrin + kGrin + kGrin, kGrin + kGrin, true},
    {"emoji fits the last place", 3, u"12", 2, 2, kGrin + u"x", u"12" + kGrin, true},
    {"emoji is never split", 3, u"1" + kGrin, 3, 3, kGrin + kGrin, u"1" + kGrin + kGrin, true},
    {"an emoji in the box counts one", 2, kGrin, 2, 2, u"ab", kGrin + u"a", true},
    // Half a character never goes in; what comes before it does.
    {"a lone high surrogate is refused", 2, u"1", 1, 1, std::u16string(1, char16_t{0xD83D}), u"1", false},
    {"the second half alone is refused too", 2, u"1", 1, 1, std::u16string(1, char16_t{0xDE00}), u"1", false},
    {"an insertion ends before a lone half", 17, u"", 0, 0, u"12" + std::u16string(1, char16_t{0xD83D}) + u"34",
     u"12", true},
    {"reversed halves are two lone ones", 17, u"", 0, 0, std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}, u"",
     false},
    {"a lone half after a whole emoji", 17, u"", 0, 0, kGrin + std::u16string(1, char16_t{0xDBFF}), kGrin, true},
    {"an unpaired surrogate counts one", 2, std::u16string(1, char16_t{0xD800}), 1, 1, u"ab",
     std::u16string(1, char16_t{0xD800}) + u"a", true},
};

TEST(TextAdmission, ReplacementsFollowTheRules)
{
    for (const Case& c : kCases) {
        std::u16string text = c.current;
        EXPECT_EQ(replaceAsUser(text, c.start, c.end, c.inserted, c.limit), c.changes) << c.name;
        EXPECT_EQ(text, c.expected) << c.name << ": " << utf8(text);
    }
}

TEST(TextAdmission, AdmittedIsAPrefixOfTheInsertion)
{
    // Callers rely on this: they insert the admitted view without copying.
    const std::u16string inserted = u"0,123456789\n9";
    const std::u16string_view fitting = admitted(u"1", 1, 1, inserted, 5);
    EXPECT_EQ(fitting.data(), inserted.data());
    EXPECT_EQ(fitting, u"0,12");
}

TEST(TextAdmission, FirstLineEndsAtTheFirstBreakWhereverItLies)
{
    // A long text is searched in blocks of units: a break at either edge of
    // a block or in the partial block at the end, the first of two breaks,
    // and the characters beside the two separators, which end no line.
    for (const char16_t lineBreak : {u'\r', u'\n', u'\u2028', u'\u2029'}) {
        for (const std::size_t at : {0, 1, 31, 32, 33, 63, 64, 96, 100}) {
            std::u16string text(101, u'7');
            text[at] = lineBreak;
            if (at + 40 < text.size())
                text[at + 40] = u'\n';
            EXPECT_EQ(firstLine(text).size(), at)
                << "break U+" << std::hex << int(lineBreak) << " at " << std::dec << at;
        }
    }
    std::u16string neighbours(100, u'\u2027');
    neighbours[50] = u'\u202A';
    neighbours[70] = u'\u000B';
    EXPECT_EQ(firstLine(neighbours).size(), neighbours.size());
}

TEST(TextAdmission, CountsAndCutsCharacters)
{
    EXPECT_EQ(characterCount(u""), 0u);
    EXPECT_EQ(characterCount(u"ab" + kGrin), 3u);
    EXPECT_EQ(characterCount(std::u16string{char16_t{0xDC00}, char16_t{0xD800}}), 2u); // two unpaired surrogates
    EXPECT_EQ(firstCharacters(kGrin + kGrin, 1), kGrin);
    EXPECT_EQ(firstCharacters(u"ab", 5), u"ab");
    EXPECT_EQ(firstLine(u"\r\nab"), u"");
}

} // namespace

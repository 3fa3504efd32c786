// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table: a readable name printed on failure, the UTF-16 input, and the exact UTF-8
// bytes logic::toUtf8 must return.
struct Utf8Case {
    const char* name;
    std::u16string text;
    std::string expected;
};

// A surrogate is paired only with a following unit of the other half; any half left alone is
// written as its own three-byte sequence instead of being dropped or replaced.
TEST(ToUtf8, EncodesEveryLengthAndKeepsLoneSurrogates)
{
    const Utf8Case cases[] = {
        {"empty", u"", ""},
        {"ascii", u"23,5", "23,5"},
        {"two bytes: degree sign and Greek", u"°Α", "\xC2\xB0\xCE\x91"},
        {"three bytes: grave accent stays one byte, euro three", u"`\u20AC", "`\xE2\x82\xAC"},
        {"surrogate pair: one four-byte character", u"1\U0001F600", "1\xF0\x9F\x98\x80"},
        {"lone high surrogate before a digit is kept, the digit too", std::u16string{u'\xD83D', u'9'}, "\xED\xA0\xBD" "9"},
        {"lone high surrogate at the end", std::u16string{u'7', u'\xD83D'}, "7\xED\xA0\xBD"},
        {"lone low surrogate", std::u16string{u'\xDE00'}, "\xED\xB8\x80"},
    };
    // Each row is checked on its own, so one wrong encoding does not hide the others.
    for (const Utf8Case& c : cases)
        EXPECT_EQ(logic::toUtf8(c.text), c.expected) << c.name;
}

} // namespace

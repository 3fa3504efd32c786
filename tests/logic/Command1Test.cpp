// SPDX-License-Identifier: GPL-3.0-or-later
// The upper panel's conversion: each case sets some fields, clicks once, and
// expects exactly the listed fields to change. Run under both separators.

#include "logic/Form1.h"
#include "tests/support/FieldState.h"

#include <gtest/gtest.h>

using namespace logic;
using namespace testing_support;

namespace {

// One row of the table: the texts set before the click, and the texts expected after it. The texts
// are written with a comma and go through setTexts and withChanges with the separator under test.
struct ClickCase {
    const char* name;
    Texts given;
    Texts changed;
};
// Prints only the case name, so gtest names the failing row instead of dumping its texts.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// Builds all eight upper-panel inputs. Each row is degrees, minutes, seconds and a fraction of a
// second. The a row feeds e, and the a2 row feeds w.
Texts upper(const char* a, const char* b, const char* c, const char* d, const char* a2,
            const char* b2, const char* c2, const char* d2)
{
    return {{Field::a, a},   {Field::b, b},   {Field::c, c},   {Field::d, d},
            {Field::a2, a2}, {Field::b2, b2}, {Field::c2, c2}, {Field::d2, d2}};
}

// Takes base by value and appends more to its end, so callers can extend a shared list such as
// upper(...) without changing it.
Texts plus(Texts base, const Texts& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Results left by an earlier click, one of them not a number. A case that lists only inputs as
// changed then proves the click wrote neither e nor w.
const Texts kEarlierResults{{Field::e, "11,5"}, {Field::w, "typed by hand"}};

// The changed list is exhaustive: any field not named must keep its snapshot value. The table
// bears out these rules. Degrees are accepted up to 360. Minutes up to 59, and 59,0000001 is
// rejected. Seconds 60 is rejected. The fraction is accepted up to 1. Only "-0" is accepted among
// the negatives. Results show 15 significant digits, so WorkedExample gives 23 + 30/60 + (15 +
// 0,5)/3600 = 23,5043055555556.
const ClickCase kCases[] = {
    {"WorkedExample", upper("23", "30", "15", "0,5", "38", "0", "0", "0"),
     {{Field::e, "23,5043055555556"}, {Field::w, "38"}}},
    {"EighthsOfADegree", upper("12", "7", "30", "0", "0", "0", "0", "0"),
     {{Field::e, "12,125"}, {Field::w, "0"}}},
    {"FractionOfASecond", upper("40", "38", "26", "0,46", "1", "0", "0", "0"),
     {{Field::e, "40,6406833333333"}, {Field::w, "1"}}},
    // Minutes / 60 + seconds / 3600 would end in 5: the total seconds are divided once.
    {"TotalSecondsDividedOnce", upper("38", "4", "37", "0", "38", "4", "37", "0"),
     {{Field::e, "38,0769444444444"}, {Field::w, "38,0769444444444"}}},
    {"ThreeDigitDegrees", upper("100", "20", "40", "0,75", "0", "0", "0", "0"),
     {{Field::e, "100,344652777778"}, {Field::w, "0"}}},
    {"UpperLimitsAddUpTo360", upper("359", "59", "59", "1", "360", "59", "59", "1"),
     {{Field::e, "360"}, {Field::w, "361"}}},
    {"LatitudeUpTo360Degrees", upper("0", "0", "0", "0", "200", "0", "0", "0"),
     {{Field::e, "0"}, {Field::w, "200"}}},
    {"FractionalMinutes", upper("10", "0,5", "0", "0", "0", "0", "0", "0"),
     {{Field::e, "10,0083333333333"}, {Field::w, "0"}}},
    {"AllZero", upper("0", "0", "0", "0", "0", "0", "0", "0"), {{Field::e, "0"}, {Field::w, "0"}}},
    {"OneMinuteNeedsMoreThanSeventeenCharacters", upper("0", "1", "0", "0", "0", "0", "1", "0"),
     {{Field::e, "0,0166666666666667"}, {Field::w, "0,000277777777777778"}}},
    {"BlanksAroundNumbersAreAccepted", upper(" 23", "30 ", "15", "0,5", "38", "0", "0", "0"),
     {{Field::e, "23,5043055555556"}, {Field::w, "38"}}},
    {"NegativeZeroIsZero", upper("-0", "0", "0", "0", "0", "0", "0", "0"),
     {{Field::e, "0"}, {Field::w, "0"}}},

    // An empty input is filled with "0" and nothing is converted on this click.
    {"EmptyMinutesFilledFirst", plus(upper("23", "", "15", "0,5", "38", "0", "0", "0"), kEarlierResults),
     {{Field::b, "0"}}},
    {"AllEmptyFilled", {},
     upper("0", "0", "0", "0", "0", "0", "0", "0")},
    // A non-numeric input shows "0" and blocks both results.
    {"LetterInLatitudeSeconds", plus(upper("23", "30", "15", "0,5", "38", "0", "x", "0"), kEarlierResults),
     {{Field::c2, "0"}}},
    {"BlanksAreNotEmptyButNotNumeric", plus(upper("23", "30", "15", " ", "38", "0", "0", "0"), kEarlierResults),
     {{Field::d, "0"}}},
    {"OtherSeparatorIsNotNumeric", upper("23", "30", "15", "0.5", "38", "0", "0", "0"),
     {{Field::d, "0"}}},
    // Out of range: emptied, and both results blocked.
    {"DegreesAbove360", plus(upper("361", "0", "0", "0", "0", "0", "0", "0"), kEarlierResults),
     {{Field::a, ""}}},
    {"MinutesOf60", upper("0", "60", "0", "0", "0", "0", "0", "0"), {{Field::b, ""}}},
    {"SecondsOf60", upper("0", "0", "60", "0", "0", "0", "0", "0"), {{Field::c, ""}}},
    {"FractionAbove1", upper("0", "0", "0", "1,5", "0", "0", "0", "0"), {{Field::d, ""}}},
    {"NegativeEverywhere", upper("-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"),
     upper("", "", "", "", "", "", "", "")},
    {"JustAboveALimit", upper("360,000001", "59,0000001", "0", "1,0000001", "0", "0", "0", "0"),
     {{Field::a, ""}, {Field::b, ""}, {Field::d, ""}}},
    // Both kinds of rejection in one click: the range test runs anyway.
    {"LetterAndOutOfRangeInOneClick", plus(upper("x", "75", "0", "0", "0", "0", "0", "0"), kEarlierResults),
     {{Field::a, "0"}, {Field::b, ""}}},
    // A rejection in the valid-looking other row still blocks both results.
    {"ExponentOverflowIsNotNumeric", upper("1e400", "0", "0", "0", "0", "0", "0", "0"),
     {{Field::a, "0"}}},
};

// Each case runs once per separator, comma and full stop.
class Command1 : public ::testing::TestWithParam<std::tuple<ClickCase, char16_t>> {};

TEST_P(Command1, ChangesExactlyTheExpectedFields)
{
    const auto& [c, sep] = GetParam();
    MemoryFields fields;
    Form1 form(fields, sep);
    // The texts are set before the snapshot, so the expected state includes them and only the
    // click's own writes count as changes.
    setTexts(fields, c.given, sep);
    const auto expected = withChanges(snapshot(fields), c.changed, sep);

    form.Command1_Click();

    const auto actual = snapshot(fields);
    // The whole snapshot is compared, so a write to an unlisted field fails too.
    // describeDifferences names the fields that differ.
    EXPECT_EQ(actual, expected) << describeDifferences(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Command1, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(u',', u'.')),
    [](const auto& info) {
        // gtest needs a distinct name for each instance, so the separator is added as _comma or
        // _point.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == u',' ? "_comma" : "_point");
    });

// The first click only writes "0" into the empty b and converts nothing. The second gives 23 +
// 0/60 + 15,5/3600 = 23,0043055555556.
TEST(Command1Sequence, AnEmptyFieldCostsOneClick)
{
    MemoryFields fields;
    Form1 form(fields, u',');
    setTexts(fields, upper("23", "", "15", "0,5", "38", "0", "0", "0"), u',');
    form.Command1_Click();
    EXPECT_TRUE(fields.text(Field::e).empty());
    form.Command1_Click();
    EXPECT_EQ(fields.text(Field::e), u"23,0043055555556");
    EXPECT_EQ(fields.text(Field::w), u"38");
}

TEST(Command1Sequence, AllEmptyConvertsToZeroOnTheSecondClick)
{
    MemoryFields fields;
    Form1 form(fields, u',');
    // The first click fills all eight inputs with "0". Only the second click converts them.
    form.Command1_Click();
    form.Command1_Click();
    EXPECT_EQ(fields.text(Field::e), u"0");
    EXPECT_EQ(fields.text(Field::w), u"0");
}

TEST(Command1Sequence, RejectedClickKeepsEarlierResults)
{
    MemoryFields fields;
    Form1 form(fields, u',');
    setTexts(fields, upper("23", "30", "15", "0,5", "38", "0", "0", "0"), u',');
    form.Command1_Click();
    // The second click rejects seconds of 60. It empties c, and the first click's results stay.
    fields.setText(Field::c, u"60");
    form.Command1_Click();
    EXPECT_EQ(fields.text(Field::c), u"");
    EXPECT_EQ(fields.text(Field::e), u"23,5043055555556");
    EXPECT_EQ(fields.text(Field::w), u"38");
}

TEST(Command1Sequence, HugePastedTextIsRejectedLikeAnyOther)
{
    MemoryFields fields;
    Form1 form(fields, u',');
    setTexts(fields, upper("1", "0", "0", "0", "1", "0", "0", "0"), u',');
    // Set after setTexts, so these huge texts replace the d2 and d values it wrote.
    fields.setText(Field::d2, u"2," + std::u16string(2'000'000, u'9')); // numeric, out of range
    fields.setText(Field::d, std::u16string(2'000'000, u'Ω'));           // not numeric
    form.Command1_Click();
    EXPECT_EQ(fields.text(Field::d2), u"");
    EXPECT_EQ(fields.text(Field::d), u"0");
    // Either rejection blocks both results, so e is never written.
    EXPECT_EQ(fields.text(Field::e), u"");
}

TEST(Command1Sequence, ALocaleSeparatorOtherThanACommaWritesAFullStop)
{
    // Arabic locales name U+066B, which goes with Arabic-Indic digits; the
    // window writes Latin digits, with a full stop, and reads them so too.
    for (const char16_t locale : {u'\u066B', u'.', u'\'', u'\u00B7'}) {
        MemoryFields fields;
        Form1 form(fields, locale);
        // Any separator other than a comma is taken as a full stop.
        EXPECT_EQ(form.decimalSeparator(), u'.');
        // setTexts with a full stop turns the table's "0,5" into "0.5", which this form accepts.
        setTexts(fields, upper("23", "30", "15", "0,5", "38", "0", "0", "0"), u'.'); // "0.5"
        form.Command1_Click();
        EXPECT_EQ(fields.text(Field::e), u"23.5043055555556");
    }
    MemoryFields fields;
    // A comma is kept as it is.
    EXPECT_EQ(Form1(fields, u',').decimalSeparator(), u',');
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The lower panel's conversion: the worked splits for both rows, and what a
// rejected click leaves behind. Run under both separators.

#include "logic/Form1.h"
#include "tests/support/FieldState.h"

#include <gtest/gtest.h>

using namespace logic;
using namespace testing_support;

namespace {

// One worked split of a decimal input, written with commas. For 12,3456: 0,3456 × 60 = 20,736,
// giving 20 minutes; 0,736 × 60 = 44,16, giving 44 seconds. The fraction left is 0,16, which the
// double holds as 0,159999999997353.
struct Split {
    const char* input;
    const char* degrees;
    const char* minutes;
    const char* seconds;
    const char* fraction;
};
// Prints the input text as the row's label in failure messages.
void PrintTo(const Split& s, std::ostream* os) { *os << s.input; }

// No rounding and no carry: the fraction shows what the double really holds.
const Split kSplits[] = {
    {"0", "0", "0", "0", "0"},
    {"360", "360", "0", "0", "0"},
    {"45,5", "45", "30", "0", "0"},
    {"38,25", "38", "15", "0", "0"},
    {"23,51", "23", "30", "36", "5,6843418860808E-12"},
    {"12,3456", "12", "20", "44", "0,159999999997353"},
    {"180,2", "180", "11", "59", "0,999999999959073"},
    {"23,7275", "23", "43", "38", "0,999999999996817"},
    {"359,999999", "359", "59", "59", "0,996400000009089"},
    {"-0", "0", "0", "0", "0"},
    {"", "0", "0", "0", "0"}, // an empty input converts as 0
};

class Command2Split : public ::testing::TestWithParam<std::tuple<Split, char16_t>> {};

TEST_P(Command2Split, LongitudeAndLatitudeRowsAlike)
{
    const auto& [s, sep] = GetParam();
    // The same input in either row, with a fixed partner in the other row.
    const struct {
        // One row's input field, its partner, and their outputs in order: degrees, minutes,
        // seconds, fraction.
        Field input, partner;
        Field out[4];
        Field partnerOut[4];
    } rows[] = {
        {Field::f, Field::f2, {Field::g, Field::h, Field::i, Field::j},
         {Field::g2, Field::h2, Field::i2, Field::j2}},
        {Field::f2, Field::f, {Field::g2, Field::h2, Field::i2, Field::j2},
         {Field::g, Field::h, Field::i, Field::j}},
    };
    // Each row gets fresh fields and a fresh form, so the two runs share no state.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input == Field::f ? "longitude" : "latitude");
        MemoryFields fields;
        Form1 form(fields, sep);
        // The partner 38,25 splits into 38, 15, 0, 0. Checking it shows that one click converts
        // both rows.
        setTexts(fields, {{row.input, s.input}, {row.partner, "38,25"}}, sep);
        // An empty input is written back as "0" and converts as 0.
        const auto expected = withChanges(
            snapshot(fields),
            {{row.input, *s.input ? s.input : "0"},
             {row.out[0], s.degrees}, {row.out[1], s.minutes}, {row.out[2], s.seconds},
             {row.out[3], s.fraction},
             {row.partnerOut[0], "38"}, {row.partnerOut[1], "15"}, {row.partnerOut[2], "0"},
             {row.partnerOut[3], "0"}},
            sep);

        form.Command2_Click();

        const auto actual = snapshot(fields);
        EXPECT_EQ(actual, expected) << describeDifferences(actual, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Command2Split,
    ::testing::Combine(::testing::ValuesIn(kSplits), ::testing::Values(u',', u'.')),
    [](const auto& info) {
        // Characters that are not digits become '_'. So "23,51" gives in_23_51 and "-0" gives
        // in__0, which keeps names valid and distinct.
        std::string name;
        for (char ch : std::string(std::get<0>(info.param).input))
            name += std::isdigit(static_cast<unsigned char>(ch)) ? ch : '_';
        return "in_" + name + (std::get<1>(info.param) == u',' ? "_comma" : "_point");
    });

// A pair of inputs, f and f2, and the text each shows after a rejected click. Here a word is
// emptied, not replaced by "0". An empty input beside a rejection becomes "0". In the table, an
// out-of-range value is left as it is only when the other input is a word.
struct Rejection {
    const char* name;
    const char* f;
    const char* f2;
    const char* fAfter;
    const char* f2After;
};
// Names the row in failure messages.
void PrintTo(const Rejection& r, std::ostream* os) { *os << r.name; }

// Outputs never change on a rejected click; only the inputs do.
const Rejection kRejections[] = {
    {"NegativeLongitude", "-1", "10", "", "10"},
    {"LatitudeAbove360", "10", "360,5", "10", ""},
    {"BothOutOfRange", "400", "-3", "", ""},
    {"EmptyBesideOutOfRange", "", "500", "0", ""},
    {"OutOfRangeKeptBesideAWord", "400", "word", "400", ""},
    {"WordBesideValid", "word", "10", "", "10"},
    {"BothWords", "x", "y", "", ""},
    {"BlanksAreNotFilled", " ", "10", "", "10"},
    {"EmptyBesideWord", "", "ΑΒΓ", "0", ""},
    {"OtherSeparator", "1.5", "10", "", "10"},
    {"Overflow", "1e999", "10", "", "10"},
};

class Command2Rejects : public ::testing::TestWithParam<std::tuple<Rejection, char16_t>> {};

TEST_P(Command2Rejects, EmptiesRejectedInputsAndKeepsEarlierResults)
{
    const auto& [r, sep] = GetParam();
    MemoryFields fields;
    Form1 form(fields, sep);
    // Earlier outputs, including the non-numeric "x", must survive unchanged. The click neither
    // checks nor clears them.
    const Texts earlier{{Field::g, "1"}, {Field::h, "2"}, {Field::i, "3"}, {Field::j, "0,5"},
                        {Field::g2, "4"}, {Field::h2, "5"}, {Field::i2, "6"}, {Field::j2, "x"}};
    setTexts(fields, earlier, sep);
    // The inputs are set after the outputs, and both come before the snapshot, so only the click's
    // writes count as changes.
    setTexts(fields, {{Field::f, r.f}, {Field::f2, r.f2}}, sep);
    const auto expected =
        withChanges(snapshot(fields), {{Field::f, r.fAfter}, {Field::f2, r.f2After}}, sep);

    form.Command2_Click();

    const auto actual = snapshot(fields);
    EXPECT_EQ(actual, expected) << describeDifferences(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Command2Rejects,
    ::testing::Combine(::testing::ValuesIn(kRejections), ::testing::Values(u',', u'.')),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == u',' ? "_comma" : "_point");
    });

TEST(Command2Huge, PastedMegabytesAreJudgedAndEmptied)
{
    MemoryFields fields;
    Form1 form(fields, u',');
    // Three million fives read as a number far above 360, so the input is judged out of range
    // rather than not numeric.
    fields.setText(Field::f, std::u16string(3'000'000, u'5'));  // numeric, out of range
    fields.setText(Field::f2, u"1");
    form.Command2_Click();
    EXPECT_EQ(fields.text(Field::f), u"");
    // g stays empty, showing that no output was written.
    EXPECT_EQ(fields.text(Field::g), u"");
}

} // namespace

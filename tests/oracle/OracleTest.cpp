// SPDX-License-Identifier: GPL-3.0-or-later
// Both conversions against field texts computed outside C++: conversions.tsv
// was written by make_conversions.py with Python floats (IEEE doubles, the
// handlers' order of operations) and '%.15G'. Each row sets the inputs of one
// panel, clicks its conversion button and compares every field afterwards.

#include "logic/Fields.h"
#include "logic/Form1.h"
#include "tests/support/FieldState.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace logic;
using testing_support::describeDifferences;
using testing_support::snapshot;
using testing_support::u16;
using testing_support::unescaped;

namespace {

// What every field holds before a click unless the row names it: an earlier
// result that a rejected click must leave in place.
constexpr char16_t kEarlier[] = u"earlier";

struct Row {
    int line;
    char16_t separator;
    std::vector<std::string> texts; // before, then after, as in the file
};

// The rows of one panel ("1" or "2") from the data file.
std::vector<Row> rows(const std::string& panel)
{
    std::ifstream file(DMSCONV_ORACLE_DATA);
    EXPECT_TRUE(file) << "cannot read " << DMSCONV_ORACLE_DATA;
    std::vector<Row> out;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> columns;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            columns.push_back(unescaped(line.substr(start, tab - start)));
        columns.push_back(unescaped(line.substr(start)));
        if (columns[0] != panel)
            continue;
        out.push_back({number, u16(columns[1]).front(), {columns.begin() + 2, columns.end()}});
    }
    return out;
}

// Sets `inputs` from the row's first texts, clicks, and compares the fields
// `inputs` and `results` with the row's remaining texts; every other field
// must keep "earlier".
void check(const Row& row, const std::vector<Field>& inputs, const std::vector<Field>& results,
           void (Form1::*click)())
{
    ASSERT_EQ(row.texts.size(), inputs.size() + results.size()) << "line " << row.line;
    MemoryFields fields;
    for (const auto& entry : kFields)
        fields.setText(entry.field, kEarlier);
    for (std::size_t n = 0; n < inputs.size(); ++n)
        fields.setText(inputs[n], u16(row.texts[n]));

    std::vector<std::string> expected = snapshot(fields);
    for (std::size_t n = 0; n < results.size(); ++n)
        expected[static_cast<std::size_t>(results[n])] = row.texts[inputs.size() + n];

    Form1 form(fields, row.separator);
    (form.*click)();

    const auto actual = snapshot(fields);
    EXPECT_EQ(actual, expected) << "conversions.tsv line " << row.line << ":\n"
                                << describeDifferences(actual, expected);
}

TEST(ConversionOracle, DmsToDecimalMatchesTheIndependentComputation)
{
    const std::vector<Field> inputs{Field::a, Field::b, Field::c, Field::d,
                                    Field::a2, Field::b2, Field::c2, Field::d2};
    std::vector<Field> results = inputs;
    results.insert(results.end(), {Field::e, Field::w});

    const auto table = rows("1");
    ASSERT_FALSE(table.empty());
    for (const Row& row : table)
        check(row, inputs, results, &Form1::Command1_Click);
}

TEST(ConversionOracle, DecimalToDmsMatchesTheIndependentComputation)
{
    const std::vector<Field> inputs{Field::f, Field::f2};
    const std::vector<Field> results{Field::f, Field::f2, Field::g, Field::h, Field::i, Field::j,
                                     Field::g2, Field::h2, Field::i2, Field::j2};

    const auto table = rows("2");
    ASSERT_FALSE(table.empty());
    for (const Row& row : table)
        check(row, inputs, results, &Form1::Command2_Click);
}

} // namespace

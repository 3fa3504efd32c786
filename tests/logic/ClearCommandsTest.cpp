// SPDX-License-Identifier: GPL-3.0-or-later
// The clear commands, and how a failure travels out of a handler.

#include "logic/Failure.h"
#include "logic/Form1.h"
#include "tests/support/FieldState.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace logic;
using namespace testing_support;

namespace {

// One clear command: its handler and the fields it must empty, in the order its writes must
// arrive.
struct ClearCase {
    const char* name;
    void (Form1::*handler)();
    std::vector<Field> emptied; // in the order written
};
// Lets gtest name a failing case by its command rather than dumping the struct's bytes.
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

const ClearCase kClears[] = {
    {"Command3", &Form1::Command3_Click, {Field::f}},
    {"Command4", &Form1::Command4_Click, {Field::f2}},
    {"Command5", &Form1::Command5_Click,
     {Field::f, Field::f2, Field::g, Field::h, Field::i, Field::j, Field::g2, Field::h2, Field::i2,
      Field::j2}},
    {"Command6", &Form1::Command6_Click,
     {Field::a, Field::b, Field::c, Field::d, Field::a2, Field::b2, Field::c2, Field::d2, Field::e,
      Field::w}},
    {"Command7", &Form1::Command7_Click, {Field::a, Field::b, Field::c, Field::d}},
    {"Command8", &Form1::Command8_Click, {Field::a2, Field::b2, Field::c2, Field::d2}},
};

// Records the order of writes and fails on a chosen one.
class ScriptedFields final : public FieldModel {
public:
    std::u16string text(Field field) const override { return m_store.text(field); }
    // A refused write throws before it is recorded or stored. The field keeps its old text, and
    // writes() lists only writes that succeeded.
    void setText(Field field, std::u16string text) override
    {
        if (m_failOnWriteTo && *m_failOnWriteTo == field)
            throw Failure("the text box refused the write");
        m_writes.push_back(field);
        m_store.setText(field, std::move(text));
    }
    void failOnWriteTo(Field field) { m_failOnWriteTo = field; }
    const std::vector<Field>& writes() const { return m_writes; }
    void forgetWrites() { m_writes.clear(); }

private:
    MemoryFields m_store;
    std::optional<Field> m_failOnWriteTo;
    std::vector<Field> m_writes;
};

// Each field gets a distinct non-empty text, "x" plus its name, so an emptied field and a wrong
// write both show in a snapshot.
void fillEveryField(FieldModel& fields)
{
    for (const auto& entry : kFields)
        fields.setText(entry.field, u"x" + std::u16string(entry.name));
}

class ClearCommand : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearCommand, EmptiesExactlyItsFieldsInOrder)
{
    const ClearCase& c = GetParam();
    ScriptedFields fields;
    Form1 form(fields, u',');
    fillEveryField(fields);
    // The filling writes are dropped so that only the handler's own writes are compared with
    // c.emptied.
    fields.forgetWrites();
    Texts changes;
    for (Field field : c.emptied)
        changes.emplace_back(field, "");
    // The expected state is the snapshot before the click, with exactly the listed fields set to
    // "".
    const auto expected = withChanges(snapshot(fields), changes, u',');

    (form.*c.handler)();
    EXPECT_EQ(fields.writes(), c.emptied);
    EXPECT_EQ(snapshot(fields), expected) << describeDifferences(snapshot(fields), expected);

    (form.*c.handler)(); // a second click changes nothing more
    EXPECT_EQ(snapshot(fields), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ClearCommand, ::testing::ValuesIn(kClears),
                         [](const auto& info) { return std::string(info.param.name); });

// f2 is empty and f is not numeric. The test expects Command2_Click to write "0" to f2, then fail
// inside Command3_Click while emptying f; g unchanged shows no later step ran.
TEST(FailurePropagation, AFailedClearEndsTheConversionThatCalledIt)
{
    ScriptedFields fields;
    Form1 form(fields, u',');
    fields.setText(Field::f, u"word");
    fields.setText(Field::f2, u"");
    fields.setText(Field::g, u"earlier");
    fields.failOnWriteTo(Field::f); // Command3_Click cannot empty f
    fields.forgetWrites();

    EXPECT_THROW(form.Command2_Click(), Failure);

    // The filling of f2 came before the failing call and stays; nothing after it ran.
    EXPECT_EQ(fields.writes(), std::vector<Field>{Field::f2});
    EXPECT_EQ(fields.text(Field::f2), u"0");
    EXPECT_EQ(fields.text(Field::f), u"word");
    EXPECT_EQ(fields.text(Field::g), u"earlier");
}

// With f = "45,5" and f2 = "38,25", the outputs g, j and g2 written before h2 keep their values.
// The refused h2 stays empty, so earlier writes are not undone.
TEST(FailurePropagation, LongitudeOutputsStayWhenTheLatitudeWriteFails)
{
    ScriptedFields fields;
    Form1 form(fields, u',');
    fields.setText(Field::f, u"45,5");
    fields.setText(Field::f2, u"38,25");
    fields.failOnWriteTo(Field::h2);

    EXPECT_THROW(form.Command2_Click(), Failure);

    EXPECT_EQ(fields.text(Field::g), u"45");
    EXPECT_EQ(fields.text(Field::j), u"0");
    EXPECT_EQ(fields.text(Field::g2), u"38");
    EXPECT_EQ(fields.text(Field::h2), u"");
}

// Command7 empties a, b, c, d in order. A refusal at c leaves a and b already emptied, and c and d
// with their old texts.
TEST(FailurePropagation, AFailedClearKeepsTheFieldsBeforeItEmpty)
{
    ScriptedFields fields;
    Form1 form(fields, u',');
    fillEveryField(fields);
    fields.failOnWriteTo(Field::c);

    EXPECT_THROW(form.Command7_Click(), Failure);

    EXPECT_EQ(fields.text(Field::a), u"");
    EXPECT_EQ(fields.text(Field::b), u"");
    EXPECT_EQ(fields.text(Field::c), u"xc");
    EXPECT_EQ(fields.text(Field::d), u"xd");
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// What a click reports when its handler fails: one line naming the handler,
// whatever the failure and its text; the writes made before the failure stay,
// and a handler that completes reports nothing.

#include "logic/ClickDispatch.h"
#include "logic/Failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

struct FailureCase {
    const char* name;
    std::function<void()> fail;
    std::string expected;
};

const FailureCase kFailures[] = {
    {"LogicFailure", [] { throw logic::Failure("conversion error"); },
     "dmsconv: Command2_Click failed: conversion error\n"},
    {"AnyStdException", [] { throw std::out_of_range("index"); }, "dmsconv: Command2_Click failed: index\n"},
    {"LineBreaksInTheText", [] { throw logic::Failure("σφάλμα\r\nin two lines\n"); },
     "dmsconv: Command2_Click failed: σφάλμα  in two lines \n"},
    {"NotAnExceptionClass", [] { throw 42; }, "dmsconv: Command2_Click failed: unknown failure\n"},
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class ClickReport : public testing::TestWithParam<FailureCase> {};

TEST_P(ClickReport, IsOneLineNamingTheHandler)
{
    int writesBeforeFailure = 0;
    const auto report = logic::dispatchClick("Command2_Click", [&] {
        ++writesBeforeFailure;
        GetParam().fail();
        ++writesBeforeFailure; // never reached
    });
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, GetParam().expected);
    EXPECT_EQ(writesBeforeFailure, 1);
}

INSTANTIATE_TEST_SUITE_P(ClickDispatch, ClickReport, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(ClickDispatch, CompletedHandlerReportsNothing)
{
    int runs = 0;
    EXPECT_FALSE(logic::dispatchClick("Command1_Click", [&runs] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

// A box that refuses a write: the handler stops there, the report names
// the handler the button runs, and the boxes emptied before stay empty.
class FailingWrite final : public logic::FieldModel {
public:
    explicit FailingWrite(logic::Field refused) : m_refused(refused) {}
    std::u16string text(logic::Field field) const override { return m_fields.text(field); }
    void setText(logic::Field field, std::u16string text) override
    {
        if (field == m_refused)
            throw logic::Failure("cannot write a text box");
        m_fields.setText(field, std::move(text));
    }

private:
    logic::MemoryFields m_fields;
    logic::Field m_refused;
};

TEST(ClickDispatch, ButtonsHandlerStopsAtTheFailingWrite)
{
    FailingWrite fields(logic::Field::g);
    fields.setText(logic::Field::f, u"23,5");
    fields.setText(logic::Field::f2, u"37,9");
    fields.setText(logic::Field::h, u"30");
    logic::Form1 form(fields, u',');

    const auto report = logic::dispatchClick(form, logic::Handler::Command5);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, "dmsconv: Command5_Click failed: cannot write a text box\n");
    EXPECT_EQ(fields.text(logic::Field::f), u"");
    EXPECT_EQ(fields.text(logic::Field::f2), u"");
    EXPECT_EQ(fields.text(logic::Field::h), u"30"); // after g: never reached
}

} // namespace

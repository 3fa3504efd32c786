// SPDX-License-Identifier: GPL-3.0-or-later
// A failure that leaves a handler costs one line on the debug output and
// goes no further; a handler that completes reports nothing.
#include "win32/ClickDispatch.h"

#include "logic/Failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ClickDispatch, CompletedHandlerReportsNothing)
{
    int runs = 0;
    EXPECT_FALSE(win32::runClick("Command1_Click", [&runs] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST(ClickDispatch, FailureIsOneLineNamingTheHandler)
{
    const auto report = win32::runClick("Command2_Click", [] { throw logic::Failure("σφάλμα\r\nin two lines"); });
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, L"dmsconv: Command2_Click failed: σφάλμα  in two lines\n");
}

TEST(ClickDispatch, AnyThrownValueIsCaught)
{
    const auto report = win32::runClick("Command3_Click", [] { throw 42; });
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, L"dmsconv: Command3_Click failed: unknown failure\n");
}

} // namespace

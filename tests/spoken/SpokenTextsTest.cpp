// SPDX-License-Identifier: GPL-3.0-or-later
// Every control that a screen reader names has its Greek name and
// description in the table generated from the translation file; a missing
// one would be read out in English to a Greek user.
#include "layout/Form1Layout.h"
#include "spoken/SpokenTexts.h"
#include "spoken/StatusTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(SpokenTexts, EveryNameAndDescriptionHasItsGreek)
{
    for (const layout::ControlRow& row : layout::kControls) {
        if (row.accessibleName == nullptr)
            continue;
        EXPECT_TRUE(spoken::hasGreek(row.accessibleName)) << "no Greek for the name \"" << row.accessibleName << '"';
        EXPECT_TRUE(spoken::hasGreek(row.accessibleDescription))
            << "no Greek for the description \"" << row.accessibleDescription << '"';
    }
}

TEST(SpokenTexts, EveryStatusTextHasItsGreek)
{
    for (const char* status : {spoken::kUnsupportedStatus, spoken::kFailedStatus})
        EXPECT_TRUE(spoken::hasGreek(status)) << "no Greek for the status \"" << status << '"';
}

TEST(SpokenTexts, GreekOnlyWhenAsked)
{
    EXPECT_EQ(spoken::spokenText("longitude, degrees", false), u"longitude, degrees");
    EXPECT_EQ(spoken::spokenText("longitude, degrees", true), u"γεωγραφικό μήκος, μοίρες");
    EXPECT_EQ(spoken::spokenText("a text with no translation", true), u"a text with no translation");
}

} // namespace

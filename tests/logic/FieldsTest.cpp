// SPDX-License-Identifier: GPL-3.0-or-later
// The field table and the in-memory stand-in for the window.

#include "logic/Fields.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <set>

using namespace logic;
using testing_support::utf8;

namespace {

// Fields outside Group::PanelNumbers start empty. The two fields checked after the loop start with
// texts of their own.
TEST(MemoryFields, StartsWithTheInitialTexts)
{
    MemoryFields fields;
    for (const auto& entry : kFields) {
        if (entry.group == Group::PanelNumbers)
            continue;
        // utf8 turns the field's name into text for the failure message.
        EXPECT_EQ(fields.text(entry.field), u"") << utf8(entry.name);
    }
    EXPECT_EQ(fields.text(Field::e2_0), u"2");
    EXPECT_EQ(fields.text(Field::e2_1), std::u16string(u"1\u0060"));
}

TEST(MemoryFields, AReadSeesTheLastWriteWhole)
{
    MemoryFields fields;
    fields.setText(Field::b, u"0");
    EXPECT_EQ(fields.text(Field::b), u"0");
    fields.setText(Field::b, u"");
    // A second empty write is harmless.
    fields.setText(Field::b, u"");
    EXPECT_EQ(fields.text(Field::b), u"");
    fields.setText(Field::c, u"  ");
    // Blanks are kept as written, not trimmed.
    EXPECT_FALSE(fields.text(Field::c).empty());
    // Longer than the field's limit of 17: a handler's write is kept whole.
    fields.setText(Field::j, u"5,6843418860808E-12");
    EXPECT_EQ(fields.text(Field::j), u"5,6843418860808E-12");
}

TEST(FieldTable, NamesAreUniqueAndOnlyWHasNoLimit)
{
    std::set<std::u16string_view> names;
    for (const auto& entry : kFields) {
        // insert reports false for a name already in the set, so a duplicate fails here.
        EXPECT_TRUE(names.insert(entry.name).second) << utf8(entry.name);
        // A maxLength of 0 must hold for w and for no other entry.
        EXPECT_EQ(entry.maxLength == 0, entry.field == Field::w) << utf8(entry.name);
    }
}

} // namespace

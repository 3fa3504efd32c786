// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FieldState.h"

#include "tests/support/Text.h"

namespace testing_support {

// Each text's ',' and '.' are swapped for the given locale; a field listed twice ends up with its
// last text.
void setTexts(logic::FieldModel& fields, const Texts& texts, char16_t separator)
{
    for (const auto& [field, text] : texts)
        fields.setText(field, withSeparator(text, separator));
}

// The result has one entry per logic::kFields row, in that order, so a Field's numeric value
// serves as its index here.
std::vector<std::string> snapshot(const logic::FieldModel& fields)
{
    std::vector<std::string> state;
    for (const auto& entry : logic::kFields)
        state.push_back(utf8(fields.text(entry.field)));
    return state;
}

// Indexes the state by the Field's numeric value, so each Field must equal its position in
// logic::kFields.
std::vector<std::string> withChanges(std::vector<std::string> state, const Texts& changes,
                                     char16_t separator)
{
    for (const auto& [field, text] : changes)
        state[static_cast<std::size_t>(field)] = utf8(withSeparator(text, separator));
    return state;
}

// Compares only as far as the shorter list reaches and returns an empty string when every field
// matches.
std::string describeDifferences(const std::vector<std::string>& actual,
                                const std::vector<std::string>& expected)
{
    std::string out;
    for (std::size_t n = 0; n < actual.size() && n < expected.size(); ++n) {
        if (actual[n] != expected[n]) {
            out += "  " + utf8(logic::kFields[n].name) + ": \"" + actual[n] + "\", expected \"" +
                   expected[n] + "\"\n";
        }
    }
    return out;
}

} // namespace testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small fixture language for handler tests: set some fields, click, and
// compare every field with what it held before, apart from the expected
// changes. That shows both what a click writes and that it writes nothing else.

#include "logic/Fields.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Field texts as UTF-8 with ',' as the decimal separator.
using Texts = std::vector<std::pair<logic::Field, std::string>>;

void setTexts(logic::FieldModel& fields, const Texts& texts, char16_t separator);

// Every field's text, UTF-8, in the order of logic::kFields.
std::vector<std::string> snapshot(const logic::FieldModel& fields);

// The snapshot with `changes` applied (their ',' swapped for the separator).
std::vector<std::string> withChanges(std::vector<std::string> state, const Texts& changes,
                                     char16_t separator);

// Names the fields whose texts differ, for a readable failure message.
std::string describeDifferences(const std::vector<std::string>& actual,
                                const std::vector<std::string>& expected);

} // namespace testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Fields.h"

namespace logic {

namespace {
// Checks at compile time that each entry of kFields sits at the index its field's enum value
// names, so that info() and indexing m_texts by a field reach that field's own entry.
constexpr bool tableFollowsEnum()
{
    for (std::size_t n = 0; n < kFields.size(); ++n) {
        if (static_cast<std::size_t>(kFields[n].field) != n)
            return false;
    }
    return true;
}
static_assert(tableFollowsEnum(), "kFields must list the fields in the order of enum Field");
} // namespace

// Each text starts as its table entry's initial text: the panel numbers get theirs and every other
// field starts empty.
MemoryFields::MemoryFields()
{
    for (const FieldInfo& entry : kFields)
        m_texts[static_cast<std::size_t>(entry.field)] = entry.initialText;
}

std::u16string MemoryFields::text(Field field) const
{
    return m_texts[static_cast<std::size_t>(field)];
}

void MemoryFields::setText(Field field, std::u16string text)
{
    m_texts[static_cast<std::size_t>(field)] = std::move(text);
}

} // namespace logic

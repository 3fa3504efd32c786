// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TextBoxFields.h"

#include "logic/Failure.h"
#include "ui/TextBox.h"

#include <QString>

namespace ui {

void TextBoxFields::bind(logic::Field field, TextBox* box)
{
    // The field's enumerator value is its index in m_boxes; binding a field again replaces its
    // earlier box.
    m_boxes[static_cast<std::size_t>(field)] = box;
}

TextBox& TextBoxFields::box(logic::Field field) const
{
    TextBox* const found = m_boxes[static_cast<std::size_t>(field)];
    // Reading or writing a field that has no box throws, naming the field.
    if (found == nullptr) {
        throw logic::Failure("no text box is bound to field "
                             + QString::fromStdU16String(std::u16string(logic::info(field).name)).toStdString());
    }
    return *found;
}

std::u16string TextBoxFields::text(logic::Field field) const
{
    // Converted at every read, so the field model sees the box's current text.
    return box(field).text().toStdU16String();
}

void TextBoxFields::setText(logic::Field field, std::u16string text)
{
    // Goes through writeText, so the written text is kept whole, outside the user's limit.
    box(field).writeText(QString::fromStdU16String(text));
}

} // namespace ui

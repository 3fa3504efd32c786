// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logic/Fields.h"

#include <array>

namespace ui {

class TextBox;

// The field model over the window's text boxes: a read is the text box's
// text as it stands, a write replaces it. Nothing is copied or cached, so a
// read always sees the latest typing or write.
class TextBoxFields final : public logic::FieldModel {
public:
    void bind(logic::Field field, TextBox* box);

    std::u16string text(logic::Field field) const override;
    void setText(logic::Field field, std::u16string text) override;

private:
    TextBox& box(logic::Field field) const;

    std::array<TextBox*, logic::kFieldCount> m_boxes{};
};

} // namespace ui

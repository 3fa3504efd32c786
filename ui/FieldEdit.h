// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace ui {

// A text box of the window: single line, editable, with a sunken 3-D border.
//
// The user may not type, paste, drop or compose more than userLimit()
// characters (0: no limit), but a handler's write through writeText() is kept
// whole, however long. QLineEdit alone cannot do both: setText() cuts the text
// to maxLength(), and setMaxLength() cuts the current text. So maxLength() is
// kept at max(userLimit(), length of the text): it never cuts, and every path
// by which the user inserts text (all of which honour maxLength()) stops at
// the limit, or, while a handler's longer text is shown, cannot add to it.
class FieldEdit final : public QLineEdit {
    Q_OBJECT

public:
    FieldEdit(int userLimit, QWidget* parent);

    int userLimit() const { return m_userLimit; }

    // Replaces the whole text and shows it from its start, as a handler's write.
    void writeText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitMaxLengthToText();

    int m_userLimit;
};

} // namespace ui

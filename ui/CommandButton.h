// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace ui {

// A push button of the window. Besides Space, Enter and Return click it while
// it has the focus, as keyboard and screen-reader users expect on every
// desktop. It never becomes a default button, so its look does not change
// with the focus; a key pressed elsewhere (Enter in a text box) clicks nothing.
class CommandButton final : public QPushButton {
    Q_OBJECT

public:
    CommandButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui

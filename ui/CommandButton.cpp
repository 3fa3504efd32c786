// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandButton.h"

#include <QKeyEvent>

namespace ui {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    // QPushButton clicks on Enter only as a dialog's (auto-)default button,
    // which would draw it with the default frame; the keys are handled here
    // instead.
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // One click per press, like Space: holding the key does not repeat.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FieldEdit.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

namespace ui {

namespace {
// The sunken 3-D border: two pixels on each side.
constexpr int kBorder = 2;
constexpr int kUnlimited = std::numeric_limits<int>::max();
} // namespace

FieldEdit::FieldEdit(int userLimit, QWidget* parent)
    : QLineEdit(parent)
    , m_userLimit(userLimit)
{
    // The border is drawn by paintEvent; the style's own frame would take
    // more room and look different from the other sunken boxes.
    setFrame(false);
    setTextMargins(kBorder, kBorder, kBorder, kBorder);
    fitMaxLengthToText();
    // After any change, by the user or by a handler, so that a handler's
    // long text lets the user delete but never add.
    connect(this, &QLineEdit::textChanged, this, &FieldEdit::fitMaxLengthToText);
}

void FieldEdit::writeText(const QString& text)
{
    // Only raise the limit here: lowering it below the current text would
    // cut that text (and report the cut as a change) before it is replaced.
    if (text.size() > maxLength())
        setMaxLength(static_cast<int>(text.size()));
    setText(text);
    fitMaxLengthToText(); // also when the text was already the same
    setCursorPosition(0);
}

void FieldEdit::fitMaxLengthToText()
{
    const int wanted = m_userLimit == 0 ? kUnlimited : std::max(m_userLimit, static_cast<int>(text().size()));
    if (wanted == maxLength())
        return;
    // setMaxLength() sets the text again, which moves the cursor to the end;
    // the user deleting inside a long result keeps the cursor where it was.
    const int cursor = cursorPosition();
    setMaxLength(wanted);
    setCursorPosition(cursor);
}

void FieldEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
}

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FieldEdit.h"

#include "layout/Presentation.h"
#include "ui/TextBoxAccessible.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

namespace ui {

namespace {
// The sunken border the boxes share, drawn by paintEvent.
constexpr int kBorder = layout::kBoxBorderPixels;
} // namespace

FieldEdit::FieldEdit(int userLimit, QWidget* parent)
    : QLineEdit(parent)
    , m_userLimit(userLimit)
{
    installTextBoxAccessibility();
    // The border is drawn by paintEvent; the style's own frame would take
    // more room and look different from the other sunken boxes.
    setFrame(false);
    setTextMargins(kBorder, kBorder, kBorder, kBorder);
    // Never cut anything: the limit is applied where text comes in.
    setMaxLength(std::numeric_limits<int>::max());
}

void FieldEdit::writeText(const QString& text)
{
    setText(text);
    QLineEdit::setCursorPosition(0);
}

QString FieldEdit::admissible(const QString& inserted, int start, int end) const
{
    return admittedText(QLineEdit::text(), start, end, inserted, m_userLimit);
}

std::pair<int, int> FieldEdit::insertionRange() const
{
    if (QLineEdit::hasSelectedText())
        return {QLineEdit::selectionStart(), QLineEdit::selectionEnd()};
    return {QLineEdit::cursorPosition(), QLineEdit::cursorPosition()};
}

bool FieldEdit::replaceFromUser(int start, int end, const QString& inserted)
{
    if (QLineEdit::isReadOnly())
        return false;
    const int length = static_cast<int>(QLineEdit::text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    const QString fitting = admissible(inserted, start, end);
    if (fitting.isEmpty() && !inserted.isEmpty())
        return false;
    separateUndoStep();
    if (end > start)
        QLineEdit::setSelection(start, end - start);
    else
        QLineEdit::setCursorPosition(start);
    if (!fitting.isEmpty())
        insert(fitting);
    else if (end > start)
        del();
    separateUndoStep();
    return true;
}

void FieldEdit::separateUndoStep()
{
    // QLineEdit starts a new undo step whenever its cursor moves, so step
    // away and back, keeping the selection as it was.
    const int length = static_cast<int>(QLineEdit::text().size());
    if (length == 0)
        return;
    const int cursor = QLineEdit::cursorPosition();
    const int start = QLineEdit::selectionStart();
    const int selected = selectionLength();
    QLineEdit::setCursorPosition(cursor < length ? cursor + 1 : cursor - 1);
    QLineEdit::setCursorPosition(cursor);
    if (selected > 0) {
        if (cursor == start)
            QLineEdit::setSelection(start + selected, -selected);
        else
            QLineEdit::setSelection(start, selected);
    }
}

void FieldEdit::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void FieldEdit::pasteFrom(QClipboard::Mode mode)
{
    const auto [start, end] = insertionRange();
    replaceFromUser(start, end, QGuiApplication::clipboard()->text(mode));
}

void FieldEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(pasteSource(event));
        event->accept();
        return;
    }
    const QString typed = isKeypadDecimalKey(event) ? QString(m_keypadSeparator) : event->text();
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // QLineEdit inserts the key's text over the selection when the key is no
    // command; commands match on the key, so cutting the text that goes with
    // one changes nothing.
    const auto [start, end] = insertionRange();
    const QString fitting = admissible(typed, start, end);
    if (fitting == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The keypad's decimal key without its keypad mark, so that it types
    // the separator as any other key would.
    QKeyEvent admitted(event->type(), event->key(), event->modifiers() & ~Qt::KeypadModifier,
                       event->nativeScanCode(), event->nativeVirtualKey(), event->nativeModifiers(), fitting,
                       event->isAutoRepeat(), event->count(), event->device());
    QLineEdit::keyPressEvent(&admitted);
    event->setAccepted(admitted.isAccepted());
}

void FieldEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A middle click pastes the desktop's selection where there is one, at
    // the cursor, which the press has already moved to the click.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (pastesSelection(event, this) && !QLineEdit::isReadOnly()) {
            QLineEdit::deselect();
            pasteFrom(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FieldEdit::dropEvent(QDropEvent* event)
{
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull() || QLineEdit::isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A drop inserts at the drop point and replaces nothing.
    const int at = cursorPositionAt(event->position().toPoint());
    const QString fitting = admissible(dropped, at, at);
    if (fitting.size() == dropped.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A cut drop is a copy: moving would delete from the source the part
    // that did not go in. Where the source offers no copy, it is refused.
    if (fitting.isEmpty() || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    QMimeData admitted;
    admitted.setText(fitting);
    QDropEvent copy(event->position(), Qt::CopyAction, &admitted, event->buttons(), event->modifiers());
    QLineEdit::dropEvent(&copy);
    if (copy.isAccepted()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void FieldEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty() || QLineEdit::isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The commit goes in over the selection and over the replacement range,
    // which is relative to the cursor once the selection is gone.
    QString rest = QLineEdit::text();
    int cursor = QLineEdit::cursorPosition();
    if (QLineEdit::hasSelectedText()) {
        rest.remove(QLineEdit::selectionStart(), selectionLength());
        cursor = QLineEdit::selectionStart();
    }
    const int size = static_cast<int>(rest.size());
    const int from = std::clamp(cursor + event->replacementStart(), 0, size);
    const int to = std::clamp(from + event->replacementLength(), from, size);
    const QString fitting = admittedText(rest, from, to, committed, m_userLimit);
    if (fitting == committed) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent admitted(event->preeditString(), event->attributes());
    if (!fitting.isEmpty())
        admitted.setCommitString(fitting, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&admitted);
    event->setAccepted(admitted.isAccepted());
}

QVariant FieldEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImMaximumTextLength && m_userLimit != 0)
        return m_userLimit;
    return QLineEdit::inputMethodQuery(query);
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The box's own menu, as the box without a limit has it: QLineEdit's
    // Paste would know no limit.
    QMenu* menu = createContextMenu(*this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void FieldEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
}

QRect FieldEdit::characterRect(int offset) const
{
    const QString all = QLineEdit::text();
    if (offset < 0 || offset >= all.size())
        return {};
    // From the cursor, which QLineEdit places with its scrolling. The text
    // is a few characters long.
    const QFontMetrics metrics(font());
    const QRect cursor = cursorRect();
    const int cursorX = (cursor.left() + cursor.right() + 1) / 2;
    const int x = cursorX + metrics.horizontalAdvance(all.left(offset))
                  - metrics.horizontalAdvance(all.left(QLineEdit::cursorPosition()));
    const int width = std::max(1, metrics.horizontalAdvance(all.mid(offset, 1)));
    return QRect(x, (height() - metrics.height()) / 2, width, metrics.height());
}

int FieldEdit::offsetAt(QPoint point)
{
    return cursorPositionAt(point);
}

} // namespace ui

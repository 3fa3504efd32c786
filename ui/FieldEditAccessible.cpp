// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FieldEditAccessible.h"

#include "ui/FieldEdit.h"

#include <QFontMetrics>

#include <algorithm>

namespace ui {

FieldEditAccessible::FieldEditAccessible(FieldEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

QAccessibleInterface* FieldEditAccessible::create(const QString& className, QObject* object)
{
    if (className != QLatin1String(FieldEdit::staticMetaObject.className()))
        return nullptr;
    auto* edit = qobject_cast<FieldEdit*>(object);
    return edit != nullptr ? new FieldEditAccessible(edit) : nullptr;
}

FieldEdit* FieldEditAccessible::edit() const
{
    return static_cast<FieldEdit*>(widget());
}

void* FieldEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State FieldEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (edit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

QString FieldEditAccessible::text(QAccessible::Text which) const
{
    if (which == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(which);
}

void FieldEditAccessible::setText(QAccessible::Text which, const QString& text)
{
    if (which != QAccessible::Value) {
        QAccessibleWidget::setText(which, text);
        return;
    }
    // Setting the whole value replaces the range from 0 to the current length through the user
    // path, so a value longer than the limit is cut by admittedText() and the change becomes one
    // undo step, like a paste over a full selection.
    edit()->replaceFromUser(0, static_cast<int>(edit()->text().size()), text);
}

// A line edit has at most one selection, so only index 0 with selected text reports offsets; every
// other case reports the empty range 0 to 0.
void FieldEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && edit()->hasSelectedText()) {
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
}

int FieldEditAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

// Replaces the one selection rather than adding a second one.
void FieldEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void FieldEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void FieldEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit takes a start and a length: offsets 2 to 5 become setSelection(2, 3).
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

int FieldEditAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void FieldEditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

QString FieldEditAccessible::text(int startOffset, int endOffset) const
{
    // A reversed range reads as empty rather than as a negative length.
    if (startOffset > endOffset)
        return {};
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

int FieldEditAccessible::characterCount() const
{
    return static_cast<int>(edit()->text().size());
}

// Places a character relative to the cursor, because only the line edit knows its scroll offset.
// With the cursor at 3 in "abcd", offset 1 lies at the cursor's x, plus the advance of "a", minus
// that of "abc".
QRect FieldEditAccessible::characterRect(int offset) const
{
    const QString all = edit()->text();
    // The offset equal to the length is past the last character, so it has no rectangle either.
    if (offset < 0 || offset >= all.size())
        return {};
    // From the cursor, which the line edit places with its scrolling.
    const QFontMetrics metrics(edit()->font());
    const QRect cursor = edit()->cursorRect();
    // The centre of the cursor rectangle stands for the caret's x.
    const int cursorX = (cursor.left() + cursor.right() + 1) / 2;
    const int x = cursorX + metrics.horizontalAdvance(all.left(offset))
                  - metrics.horizontalAdvance(all.left(edit()->cursorPosition()));
    // At least one pixel wide, so a zero-width character still gets a rectangle.
    const int width = std::max(1, metrics.horizontalAdvance(all.mid(offset, 1)));
    // Vertically, one line of the font centred in the box; the rectangle is then mapped to screen
    // coordinates.
    const QRect local(x, (edit()->height() - metrics.height()) / 2, width, metrics.height());
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

// The tool's point is in screen coordinates, so it is mapped into the box first.
int FieldEditAccessible::offsetAtPoint(const QPoint& point) const
{
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void FieldEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The cursor goes to the end first and then to the start, so the line edit scrolls to the
    // whole range and leaves the cursor at startIndex.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString FieldEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void FieldEditAccessible::deleteText(int startOffset, int endOffset)
{
    // Deleting is a replacement with an empty text, so it is also an undo step.
    edit()->replaceFromUser(startOffset, endOffset, QString());
}

void FieldEditAccessible::insertText(int offset, const QString& text)
{
    // Inserting replaces the empty range at the offset.
    edit()->replaceFromUser(offset, offset, text);
}

void FieldEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    edit()->replaceFromUser(startOffset, endOffset, text);
}

} // namespace ui

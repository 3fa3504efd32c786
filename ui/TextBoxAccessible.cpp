// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TextBoxAccessible.h"

#include "ui/TextBox.h"

#include <QWidget>

#include <algorithm>

namespace ui {

TextBoxAccessible::TextBoxAccessible(QWidget* widget, TextBox* box)
    : QAccessibleWidget(widget, QAccessible::EditableText)
    , m_box(box)
{
}

QAccessibleInterface* TextBoxAccessible::create(const QString& className, QObject* object)
{
    // Asked for the object's most derived class first: the answer does not
    // depend on which.
    Q_UNUSED(className);
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    TextBox* box = textBoxOf(object);
    return box != nullptr ? new TextBoxAccessible(static_cast<QWidget*>(object), box) : nullptr;
}

void* TextBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (m_box->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

QString TextBoxAccessible::text(QAccessible::Text which) const
{
    if (which == QAccessible::Value)
        return m_box->text();
    return QAccessibleWidget::text(which);
}

void TextBoxAccessible::setText(QAccessible::Text which, const QString& text)
{
    if (which != QAccessible::Value) {
        QAccessibleWidget::setText(which, text);
        return;
    }
    m_box->replaceFromUser(0, characterCount(), text);
}

void TextBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && m_box->hasSelectedText()) {
        *startOffset = m_box->selectionStart();
        *endOffset = m_box->selectionEnd();
    }
}

int TextBoxAccessible::selectionCount() const
{
    return m_box->hasSelectedText() ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        m_box->deselect();
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        m_box->setSelection(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::cursorPosition() const
{
    return m_box->cursorPosition();
}

void TextBoxAccessible::setCursorPosition(int position)
{
    m_box->setCursorPosition(position);
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return {};
    return m_box->text().mid(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::characterCount() const
{
    return static_cast<int>(m_box->text().size());
}

QRect TextBoxAccessible::characterRect(int offset) const
{
    const QRect local = m_box->characterRect(offset);
    if (local.isEmpty())
        return {};
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

int TextBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    return m_box->offsetAt(widget()->mapFromGlobal(point));
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    m_box->setCursorPosition(endIndex);
    m_box->setCursorPosition(startIndex);
}

QString TextBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    m_box->replaceFromUser(startOffset, endOffset, QString());
}

void TextBoxAccessible::insertText(int offset, const QString& text)
{
    m_box->replaceFromUser(offset, offset, text);
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    m_box->replaceFromUser(startOffset, endOffset, text);
}

} // namespace ui

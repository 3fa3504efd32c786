// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TextBoxAccessible.h"

#include "ui/TextBox.h"

#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// How far either side of an offset the character, word and sentence at it
// are looked for, in units: as far as the box's own word moves go. A word or
// sentence longer than that (a run of digits pasted into the unlimited box)
// is answered in parts, so that a screen reader's question as the caret
// moves costs the same however long the text.
constexpr int kBoundaryReach = 1024;

// The units [from, to) of a box's text, widened or narrowed so as not to
// split a surrogate pair, as a text interface of its own: Qt's rules for
// the text at, before and after an offset run on it.
class TextAround final : public QAccessibleTextInterface {
public:
    TextAround(const TextBox& box, int offset)
    {
        const int size = box.length();
        m_from = std::max(0, offset - kBoundaryReach);
        const int to = std::min(size, offset + kBoundaryReach);
        m_text = box.mid(m_from, to - m_from);
        // A pair cut at either end loses its orphaned half.
        if (!m_text.isEmpty() && m_from > 0 && m_text.front().isLowSurrogate()) {
            m_text.remove(0, 1);
            ++m_from;
        }
        if (!m_text.isEmpty() && to < size && m_text.back().isHighSurrogate())
            m_text.chop(1);
    }

    int from() const { return m_from; }

    QString text(int startOffset, int endOffset) const override
    {
        return m_text.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(m_text.size()); }

    // Never asked by the boundary rules once the offset is resolved.
    int cursorPosition() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return {};
    }

private:
    QString m_text;
    int m_from = 0;
};

} // namespace

void installTextBoxAccessibility()
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(&TextBoxAccessible::create), true);
}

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
    return m_box->mid(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::characterCount() const
{
    return m_box->length();
}

QString TextBoxAccessible::aroundOffset(Around which, int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    // -1 is the end of the text, -2 the cursor.
    const int size = characterCount();
    if (offset == -1)
        offset = size;
    else if (offset == -2)
        offset = cursorPosition();
    // The box holds one line: a line, a paragraph or no boundary at all is
    // the whole text, as Qt answers it.
    const bool nearby = boundaryType == QAccessible::CharBoundary || boundaryType == QAccessible::WordBoundary
                        || boundaryType == QAccessible::SentenceBoundary;
    if (!nearby) {
        switch (which) {
        case Around::Before:
            return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
        case Around::At:
            return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
        case Around::After:
            return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
        }
    }
    if (offset < 0 || offset > size)
        return {};
    // No character, word or sentence starts at the end. (Qt 6.4's own rule
    // never returns there for a sentence.)
    if (which == Around::At && offset == size) {
        *startOffset = *endOffset = size;
        return {};
    }
    const TextAround around(*m_box, offset);
    const int local = offset - around.from();
    QString found;
    switch (which) {
    case Around::Before:
        found = around.textBeforeOffset(local, boundaryType, startOffset, endOffset);
        break;
    case Around::At:
        found = around.textAtOffset(local, boundaryType, startOffset, endOffset);
        break;
    case Around::After:
        found = around.textAfterOffset(local, boundaryType, startOffset, endOffset);
        break;
    }
    if (*startOffset >= 0) {
        *startOffset += around.from();
        *endOffset += around.from();
    }
    return found;
}

QString TextBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    return aroundOffset(Around::Before, offset, boundaryType, startOffset, endOffset);
}

QString TextBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    return aroundOffset(Around::At, offset, boundaryType, startOffset, endOffset);
}

QString TextBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const
{
    return aroundOffset(Around::After, offset, boundaryType, startOffset, endOffset);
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

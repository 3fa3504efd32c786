// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

namespace ui {

class TextBox;

// What assistive technology sees of a text box (either kind, see TextBox)
// and does through it. Reading gives the text, the selection, the cursor and
// where each character is drawn; every change an assistive tool makes
// (insert, replace, delete, set the whole value) goes through the box's own
// user path, so it keeps within the limit, never pushes out text already
// there, and is a step in the box's undo history.
class TextBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    TextBoxAccessible(QWidget* widget, TextBox* box);

    // The factory QAccessible calls for every object; answers for text boxes.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text which) const override;
    void setText(QAccessible::Text which, const QString& text) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    // The character, word or sentence at, before or after an offset is
    // looked for in the text around it only (a line or paragraph is the
    // whole text).
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    enum class Around { Before, At, After };
    QString aroundOffset(Around which, int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const;

    TextBox* m_box;
};

// Installs, once per process, what assistive technology is told of both
// kinds of text box; each box calls it when it is made.
void installTextBoxAccessibility();

} // namespace ui

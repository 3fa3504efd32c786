// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/TextBox.h"

#include <QClipboard>
#include <QLineEdit>

namespace ui {

// A text box with a limit (a few characters; 17 at most): single line,
// editable, with a sunken 3-D border, on QLineEdit.
//
// QLineEdit's own maxLength() counts UTF-16 units and cuts every setText(),
// so it is set out of the way and the box's limit is applied where each user
// insertion comes in, before it reaches QLineEdit and its undo history, once
// per path: typing (keyPressEvent), paste (paste(), the keys, the context
// menu, which is the box's own, a middle click), drop (dropEvent), input-method commit
// (inputMethodEvent) and assistive technology (replaceFromUser()). Each goes
// through admittedText() (logic/TextAdmission.h), so undo and redo give back
// only texts that were really shown.
//
// Callers inside the program use writeText(); QLineEdit::setText() and
// QLineEdit::insert() called through a QLineEdit pointer bypass the limit.
class FieldEdit final : public QLineEdit, public TextBox {
    Q_OBJECT

public:
    FieldEdit(int userLimit, QWidget* parent);

    // TextBox
    QWidget* widget() override { return this; }
    int userLimit() const override { return m_userLimit; }
    QString text() const override { return QLineEdit::text(); }
    int length() const override { return static_cast<int>(QLineEdit::text().size()); }
    QString mid(int start, int length) const override { return QLineEdit::text().mid(start, length); }
    void writeText(const QString& text) override;
    bool replaceFromUser(int start, int end, const QString& inserted) override;
    int cursorPosition() const override { return QLineEdit::cursorPosition(); }
    void setCursorPosition(int position) override { QLineEdit::setCursorPosition(position); }
    void setSelection(int start, int length) override { QLineEdit::setSelection(start, length); }
    bool hasSelectedText() const override { return QLineEdit::hasSelectedText(); }
    int selectionStart() const override { return QLineEdit::selectionStart(); }
    int selectionEnd() const override { return QLineEdit::selectionEnd(); }
    QString selectedText() const override { return QLineEdit::selectedText(); }
    void deselect() override { QLineEdit::deselect(); }
    void selectAll() override { QLineEdit::selectAll(); }
    bool isReadOnly() const override { return QLineEdit::isReadOnly(); }
    void copy() const override { QLineEdit::copy(); }
    void cut() override { QLineEdit::cut(); }
    void undo() override { QLineEdit::undo(); }
    void redo() override { QLineEdit::redo(); }
    bool isUndoAvailable() const override { return QLineEdit::isUndoAvailable(); }
    bool isRedoAvailable() const override { return QLineEdit::isRedoAvailable(); }
    void setKeypadDecimalSeparator(QChar separator) override { m_keypadSeparator = separator; }
    QRect characterRect(int offset) const override;
    int offsetAt(QPoint point) override;

    // Tells input methods the limit rather than QLineEdit's unlimited maxLength().
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    // Hides QLineEdit::paste(), so that any caller through FieldEdit or
    // TextBox pastes within the limit.
    void paste() override;
    void pasteFrom(QClipboard::Mode mode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString admissible(const QString& inserted, int start, int end) const;
    // The units a user insertion replaces: the selection, or the empty
    // range at the cursor.
    std::pair<int, int> insertionRange() const;
    // Marks the next change as a step of its own in the undo history.
    void separateUndoStep();

    int m_userLimit;
    QChar m_keypadSeparator = u'.';
};

} // namespace ui

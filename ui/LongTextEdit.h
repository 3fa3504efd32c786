// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "textmodel/TextModel.h"
#include "ui/KeyTable.h"
#include "ui/LineView.h"
#include "ui/TextBox.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QWidget>

class QMimeData;
class QStyleOptionFrame;

namespace ui {

// A single-line text box for a text of any length, millions of characters
// included: the box without a limit (`w`), which a user may paste a whole
// file into. It looks and behaves as the limited boxes (FieldEdit, a
// QLineEdit) do: the same border, colours, font, caret, selection,
// scrolling, keys, mouse, context menu, drag and drop and input-method
// composition, and to assistive technology the same text box.
//
// QLineEdit lays out and shapes its whole line on every change and measures
// across it on every caret blink, which takes seconds for a text of millions
// of characters. Here no work depends on the length of the text: the text,
// the cursor, the history and the moves are a TextModel, which copies no
// character of the text; a LineView lays out only the part that shows,
// scrolled as little as keeps the cursor in view, and keeps that layout
// until the text, the width, the scrolling or the composition changes.
//
// The widget wires them together: keys go through a KeyTable, and the mouse,
// the context menu, drag and drop and the input method into calls of the
// model; every insertion goes into the model by TextModel::insert().
class LongTextEdit final : public QWidget,
                           public TextBox,
                           private textmodel::TextModel::Observer,
                           private KeyTable::Clipboard {
    Q_OBJECT

public:
    LongTextEdit(int userLimit, QWidget* parent);
    ~LongTextEdit() override;

    // TextBox
    QWidget* widget() override { return this; }
    int userLimit() const override { return m_model.userLimit(); }
    QString text() const override { return m_model.text().toString(); }
    int length() const override { return m_model.length(); }
    QString mid(int start, int length) const override { return m_model.mid(start, length); }
    void writeText(const QString& text) override;
    bool replaceFromUser(int start, int end, const QString& inserted) override;
    int cursorPosition() const override { return m_model.cursor(); }
    void setCursorPosition(int position) override { m_model.moveCursor(position, false); }
    void setSelection(int start, int length) override { m_model.setSelection(start, length); }
    bool hasSelectedText() const override { return m_model.hasSelection(); }
    int selectionStart() const override { return m_model.selectionStart(); }
    int selectionEnd() const override { return m_model.selectionEnd(); }
    QString selectedText() const override { return m_model.selectedText(); }
    void deselect() override { m_model.deselect(); }
    void selectAll() override { m_model.selectAll(); }
    bool isReadOnly() const override { return m_model.isReadOnly(); }
    // TextBox and KeyTable::Clipboard
    void copy() const override;
    void cut() override;
    void paste() override { pasteFrom(QClipboard::Clipboard); }
    void undo() override { m_model.undo(); }
    void redo() override { m_model.redo(); }
    bool isUndoAvailable() const override { return m_model.canUndo(); }
    bool isRedoAvailable() const override { return m_model.canRedo(); }
    void setKeypadDecimalSeparator(QChar separator) override { m_keypadSeparator = separator; }
    QRect characterRect(int offset) const override { return view().characterRect(offset); }
    int offsetAt(QPoint point) override { return view().positionAt(point, false); }

    void setReadOnly(bool readOnly);
    // Where the cursor is drawn.
    QRect cursorRect() const { return view().cursorRect(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    void pasteFrom(QClipboard::Mode mode) override;

signals:
    void textChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // TextModel::Observer
    void textEdited(int at, const textmodel::PieceText::Pieces& removed,
                    const textmodel::PieceText::Pieces& inserted) override;
    void cursorMoved() override;

    // Geometry, as QLineEdit lays out its text.
    void initPanel(QStyleOptionFrame* panel) const;
    QRect textClip() const; // the area text is drawn in, clipped to
    QRect lineRect() const; // the line of text within it
    // The line shown, told the widget's geometry, font and direction as
    // they stand.
    LineView& view() const;

    // The selection for the clipboard or a drag, joined only when pasted.
    QMimeData* selectionData() const;
    void restartBlink();
    void startDrag();

    textmodel::TextModel m_model;
    mutable LineView m_view;
    QChar m_keypadSeparator = u'.';

    QBasicTimer m_blink;
    bool m_caretShown = false;

    // Mouse: where a press inside the selection may start a drag, where a
    // mouse selection began, when the last double click was.
    QPoint m_dragStart;
    bool m_mayDrag = false;
    bool m_selecting = false;
    QElapsedTimer m_sinceDoubleClick;
    int m_dropCursor = -1; // where a drag over the box would drop
};

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/PieceText.h"
#include "ui/TextBox.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QUndoStack>
#include <QWidget>

#include <optional>

class QMimeData;
class QTextLayout;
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
// of characters. Here no work depends on the length of the text:
//  - the text is held as pieces of strings that are never changed once held
//    (PieceText): a paste keeps the pasted string as it is, typing appends to
//    a string of its own, and an edit splits and joins pieces without
//    copying a character; a copy of a text pasted whole shares its string;
//  - only the part that shows is laid out and drawn, from the first unit
//    shown (m_shownStart), scrolled as little as keeps the cursor in view;
//  - character and word moves look at the units around the cursor only
//    (QTextLayout's own cursor stops over a window of the text); a word move
//    goes at most kWordReach units, so in a run of letters or digits longer
//    than that it stops there;
//  - the undo history (QUndoStack) keeps, for each step, the pieces it
//    replaced and those it put in: references, never copies of the text;
//    typing merges into one step until the cursor moves, as in the other
//    boxes.
//
// Every user insertion (typing, paste, drop, input-method commit, assistive
// technology) goes through admittedText(), as in FieldEdit: the first line
// only, within userLimit() characters when there is a limit.
class LongTextEdit final : public QWidget, public TextBox {
    Q_OBJECT

public:
    LongTextEdit(int userLimit, QWidget* parent);
    ~LongTextEdit() override;

    // TextBox
    QWidget* widget() override { return this; }
    int userLimit() const override { return m_userLimit; }
    QString text() const override { return m_text.toString(); }
    int length() const override { return static_cast<int>(m_text.size()); }
    QString mid(int start, int length) const override { return m_text.mid(start, length); }
    void writeText(const QString& text) override;
    bool replaceFromUser(int start, int end, const QString& inserted) override;
    int cursorPosition() const override { return m_cursor; }
    void setCursorPosition(int position) override;
    void setSelection(int start, int length) override;
    bool hasSelectedText() const override { return m_anchor != m_cursor; }
    int selectionStart() const override;
    int selectionEnd() const override;
    QString selectedText() const override;
    void deselect() override;
    void selectAll() override;
    bool isReadOnly() const override { return m_readOnly; }
    void copy() const override;
    void cut() override;
    void paste() override;
    void undo() override;
    void redo() override;
    bool isUndoAvailable() const override { return m_history.canUndo(); }
    bool isRedoAvailable() const override { return m_history.canRedo(); }
    void setKeypadDecimalSeparator(QChar separator) override { m_keypadSeparator = separator; }
    QRect characterRect(int offset) const override;
    int offsetAt(QPoint point) override;

    void setReadOnly(bool readOnly);
    // Where the cursor is drawn.
    QRect cursorRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    void pasteFrom(QClipboard::Mode mode);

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
    friend class ReplaceStep;

    // How far a word move looks for the next word stop, in units.
    static constexpr int kWordReach = 1024;

    enum class Merge { None, Typing, Deleting };

    // One step of the undo history: the units [start, end) replaced by
    // `admitted`, which the admission rules have already passed.
    void replace(int start, int end, const QString& admitted, Merge merge = Merge::None);
    void replacePieces(int start, int end, PieceText::Pieces admitted, Merge merge = Merge::None);
    // A text this box copied or dragged (PiecesMimeData), as what of it goes
    // in and whether that is all of it: its first line, as the pieces it was
    // copied as, so that it goes back in without a character copied however
    // long it is. Nothing for any other data, or in a box with a limit,
    // where the text goes through admittedText() instead.
    struct OwnText {
        PieceText::Pieces admitted;
        bool whole = true;
    };
    std::optional<OwnText> ownText(const QMimeData* data) const;
    // The edit itself, as undo and redo apply it: returns what it removed.
    PieceText::Pieces splice(int start, int length, const PieceText::Pieces& inserted);
    void typeText(const QString& typed);
    void deleteRange(int start, int end, Merge merge);
    void moveCursor(int position, bool select);
    // Ends the typing step that the next typed character would merge into.
    void closeTypingStep() { m_mergeOpen = false; }
    // The text the admission rules count a limit against: only a box with
    // a limit needs it, and its text is short.
    QString currentForLimit() const { return m_userLimit > 0 ? m_text.toString() : QString(); }

    // Cursor stops from QTextLayout over the units around `position`.
    int nextStop(int position, bool words) const;
    int previousStop(int position, bool words) const;
    std::pair<int, int> wordAt(int position) const;

    // Geometry, as QLineEdit lays out its text.
    void initPanel(QStyleOptionFrame* panel) const;
    QRect textClip() const;   // the area text is drawn in, clipped to
    QRect lineRect() const;   // the line of text within it
    int shownSpan() const;    // units that can fill the line at most
    // The part that shows, laid out, from the unit it starts at; with the
    // input method's composition at the cursor.
    QString shownText(int* start) const;
    void layOut(QTextLayout& layout, int* start, int* preeditAt) const;
    QPointF textOrigin(const QTextLayout& layout) const;
    void ensureCursorShown();
    int positionAt(QPointF point) const;

    // The selection for the clipboard or a drag, joined only when pasted.
    QMimeData* selectionData() const;
    void restartBlink();
    void textEdited(int at, const PieceText::Pieces& removed, const PieceText::Pieces& inserted);
    void cursorMoved();
    void startDrag();

    PieceText m_text;
    // What the user types goes on here, and pieces of it into the text.
    std::shared_ptr<QString> m_typed;
    int m_userLimit;
    int m_cursor = 0;
    int m_anchor = 0;
    int m_shownStart = 0;
    bool m_readOnly = false;
    bool m_mergeOpen = false;
    QChar m_keypadSeparator = u'.';
    QUndoStack m_history;

    QString m_preedit;
    int m_preeditCursor = 0;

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

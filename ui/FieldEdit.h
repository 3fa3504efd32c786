// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QStringView>

#include <utility>

namespace ui {

// A text box of the window: single line, editable, with a sunken 3-D border.
//
// The user may not put more than userLimit() characters into it (0: no
// limit), where a character is a Unicode code point, so that a character
// outside the Basic Multilingual Plane counts as one. A handler's write
// through writeText() is kept whole, however long.
//
// QLineEdit's own maxLength() counts UTF-16 units and cuts every setText(),
// so it is set out of the way (no limit) and the limit is applied here, where
// each user insertion comes in and before it reaches the line control and
// its undo history: typing, paste (keys, context menu, middle click), drop,
// input-method commit and the accessibility interface. Each insertion keeps
// only its text before the first line break and is cut, at a character
// boundary, to the room the limit leaves once the text it replaces is gone.
// It never pushes out text already there; an insertion of which nothing is
// left changes nothing. Since only admitted insertions ever reach the line
// control, undo and redo give back only texts that were really shown. An
// insertion of more than kLargestUndoableInsertion units (only `w` takes
// one) replaces the text as a whole and starts the undo history afresh.
//
// Callers inside the program use writeText(); QLineEdit::setText() and
// QLineEdit::insert() called through a QLineEdit pointer bypass the limit.
// A long text (over kLongText units) is held with no echo: through a
// QLineEdit pointer its displayText() is empty and undo(), copy() and cut()
// do not work on it; FieldEdit's own, which hide them, do.
class FieldEdit final : public QLineEdit {
    Q_OBJECT

public:
    FieldEdit(int userLimit, QWidget* parent);

    int userLimit() const { return m_userLimit; }

    // Replaces the whole text and shows it from its start, as a handler's write.
    void writeText(const QString& text);

    // Replaces the units [start, end) of the text with what fits of
    // `inserted`, as the user would by selecting them and typing. Returns
    // false, changing nothing, when the box is read-only or none of a
    // non-empty `inserted` fits.
    bool replaceFromUser(int start, int end, const QString& inserted);

    // Tells input methods the limit rather than QLineEdit's unlimited maxLength().
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    // Hides QLineEdit::paste(), so that the context menu and any caller
    // through FieldEdit paste within the limit.
    void paste();

    void pasteFrom(QClipboard::Mode mode);

    // Hide QLineEdit's own, which with no echo (a long text, see below)
    // would empty the box on undo and copy nothing.
    void undo();
    void redo();
    void copy() const;
    void cut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class FieldEditAccessible; // places characters from cursorRect()

    // What of `inserted` may go in when the units [start, end) of the text
    // are replaced: its first line, cut to the room the limit leaves.
    QString admissible(QStringView inserted, int start, int end) const;

    // The units a user insertion replaces: the selection, or the empty
    // range at the cursor.
    std::pair<int, int> insertionRange() const;
    // The end of the selection that stays put while it is extended.
    int selectionAnchor() const;

    // Puts in `fitting`, already admitted, over the units [start, end).
    void replaceAdmitted(int start, int end, const QString& fitting);
    // Replaces the whole text, which the undo history starts afresh from.
    void replaceWhole(const QString& text);

    // Insertions longer than this (in UTF-16 units) replace the whole text
    // rather than adding to the undo history (see replaceAdmitted()).
    static constexpr qsizetype kLargestUndoableInsertion = 1 << 16;

    // A text longer than this (in UTF-16 units; only `w` takes one) is held
    // by the line control with no echo, drawn by FieldEdit from the part that
    // shows, and mapped to mouse positions through that part. QLineEdit would
    // lay out the whole text on every change and shape it again on every
    // paint, caret blinks included: seconds each time for millions of
    // characters. With no echo the line control lays out nothing, but it
    // also moves by characters and words, deletes forward, copies and undoes
    // only shown text: FieldEdit does those for a long text.
    static constexpr qsizetype kLongText = 4096;
    bool showsLongText() const { return text().size() > kLongText; }
    void syncEchoMode();
    void stepHistory(void (QLineEdit::*step)()); // QLineEdit::undo or redo
    bool longTextKey(QKeyEvent* event);
    void moveTo(int position, bool select);
    void copyTo(QClipboard::Mode mode) const;
    int characterAfter(int position) const;
    int characterBefore(int position) const;
    int wordAfter(int position) const;
    int wordBefore(int position) const;

    // The area the text is drawn in, as QLineEdit has it.
    QRect textArea() const;
    // The part of a long text that shows, from the unit it starts at,
    // scrolled so that the cursor shows.
    QString shownPart(int* start) const;
    // The cursor position nearest to x in a long text.
    int longTextPositionAt(qreal x) const;
    QRect longTextCursorRect() const;
    void paintLongText();

    // Marks the next change as a step of its own in the undo history.
    void separateUndoStep();

    int m_userLimit;
    QObject* m_lineControl = nullptr; // QLineEdit's own child that edits and blinks
    mutable int m_shownStart = 0;     // first unit shown of a long text
    int m_dragAnchor = -1;        // where a mouse selection of a long text began
};

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "textmodel/TextModel.h"

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;
class QPalette;

namespace ui {

// The one line the box without a limit (LongTextEdit) shows of its
// TextModel: which part of the text shows, scrolled as little as keeps the
// cursor in view; that part laid out, with an input method's composition at
// the cursor; where the cursor and each character are drawn, and which
// position lies under a point. It takes no events: the widget tells it the
// rectangle, font, direction and caret width it draws with (setFrame) and
// the composition, and it reads the text, the cursor and the selection from
// the model.
//
// No work depends on the length of the text: only the units that can fill
// the line are laid out, from the first unit shown on, and that layout is
// kept until the text, the frame, the scrolling or the composition changes.
class LineView {
public:
    // What the line is drawn in, as the widget stands.
    struct Frame {
        QRect line; // the line of text, in the widget's coordinates
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int cursorWidth = 1;
    };

    explicit LineView(const textmodel::TextModel& model);
    ~LineView();
    LineView(const LineView&) = delete;
    LineView& operator=(const LineView&) = delete;

    // The cursor stops QLineEdit moves by, QTextLayout's: the stop rule the
    // box gives its model, so that both kinds of box move alike.
    static int layoutStop(const QString& window, int index, textmodel::TextModel::Unit unit, bool forward);

    void setFrame(const Frame& frame) { m_frame = frame; }
    const Frame& frame() const { return m_frame; }

    // An input method's composition, shown at the cursor and not part of the
    // text, with its own cursor `cursor` units into it.
    void setComposition(const QString& preedit, int cursor);
    const QString& composition() const { return m_preedit; }

    // A text written whole: shown from its start, with no composition.
    void reset();
    // The first unit shown.
    int firstShown() const { return m_shownStart; }
    // Keeps the first unit shown on the same character across the model's
    // edit at `at`, of `removed` units replaced by `inserted`.
    void followEdit(int at, int removed, int inserted);
    // Scrolls as little as brings the cursor and the composition into view,
    // leaving no room after the end of the text while any of it is hidden
    // before; never starts inside a surrogate pair.
    void scrollToCursor();

    // Where the cursor (within the composition, while there is one) is drawn.
    QRect cursorRect() const;
    // Where the character at `offset` is drawn: beside the part shown, on
    // its side, when scrolled out of view; empty outside the text.
    QRect characterRect(int offset) const;
    // The cursor position nearest to `point`; left of the part shown, with
    // `scrollBack`, the character before it, so that a drag there scrolls.
    int positionAt(QPointF point, bool scrollBack) const;

    // Draws the text, clipped to `clip`, in the palette's text colour, the
    // selection in its highlight; and a caret at `dropAt` when it is a
    // position (a drag over the box), or else at the cursor when `caret`.
    void draw(QPainter& painter, const QRect& clip, const QPalette& palette, bool caret, int dropAt) const;

private:
    // The part of the text that shows, from the unit `start` on, laid out
    // on one line with the composition at the cursor.
    struct Shown {
        QTextLayout layout;
        int start = 0;     // the first unit shown
        int end = 0;       // the unit after the last one shown
        int cursor = 0;
        int preeditAt = 0; // where the composition is, in the layout
        QPointF origin;    // where the layout is drawn
        // What it was laid out for.
        std::size_t version = 0;
        QRect line;
        QString preedit;
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;

        // The index in the layout of a position in the text.
        int indexOf(int position) const;
    };
    const Shown& shown() const;
    // Units that can fill the line at most.
    int shownSpan() const;
    // The caret's index in the layout.
    int caretIndex(const Shown& part) const;

    const textmodel::TextModel& m_model;
    Frame m_frame;
    int m_shownStart = 0;
    QString m_preedit;
    int m_preeditCursor = 0;
    mutable std::unique_ptr<Shown> m_shown;
};

} // namespace ui

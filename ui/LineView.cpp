// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LineView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QTextOption>

#include <algorithm>
#include <limits>

namespace ui {

using textmodel::PieceText;
using textmodel::TextModel;

// Takes no layout at construction; the first call to shown() lays out the text.
LineView::LineView(const TextModel& model)
    : m_model(model)
{
}

LineView::~LineView() = default;

// Lays out `window` anew on each call and returns the neighbouring cursor stop from `index` within
// it, over whole grapheme clusters or word boundaries; the result indexes `window`, not the model.
int LineView::layoutStop(const QString& window, int index, TextModel::Unit unit, bool forward)
{
    const QTextLayout layout(window);
    const auto mode = unit == TextModel::Unit::Word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    return forward ? layout.nextCursorPosition(index, mode) : layout.previousCursorPosition(index, mode);
}

// Only stores the input method's composition and its cursor within it; shown() sees the changed
// text and lays out again.
void LineView::setComposition(const QString& preedit, int cursor)
{
    m_preedit = preedit;
    m_preeditCursor = cursor;
}

// Drops any composition and scrolls back to the start of the text; the composition cursor is left
// as it is, but caretIndex ignores it without a composition.
void LineView::reset()
{
    m_preedit.clear();
    m_shownStart = 0;
}

// Keeps the same character first in view after an edit at `at`: start 10, with 2 units removed and
// 5 inserted at 4, moves to 13; when the removal swallowed the start (8 removed at 4) it stops at
// 4 rather than 2.
void LineView::followEdit(int at, int removed, int inserted)
{
    if (m_shownStart > at)
        m_shownStart = std::max(at, m_shownStart + inserted - removed);
    // The new length may be shorter than the old start, as after clearing the text.
    m_shownStart = std::min(m_shownStart, m_model.length());
}

int LineView::shownSpan() const
{
    // No character is narrower than two pixels, so this many units fill the line.
    return std::max(1, m_frame.line.width() / 2 + 2);
}

// Chooses the first shown unit so that the cursor, with any composition beside it, lies inside the
// line: scrolling left when the cursor passed the left edge, right when it passed the right edge.
void LineView::scrollToCursor()
{
    const int size = m_model.length();
    const int cursor = m_model.cursor();
    const int span = shownSpan();
    const QFontMetrics metrics(m_frame.font);
    // The caret's width and the composition, which is drawn at the cursor, both take room from the
    // line, so the text before the cursor gets only what is left.
    const int room = m_frame.line.width() - m_frame.cursorWidth - metrics.horizontalAdvance(m_preedit);
    // The unit count bounds the measuring to at most a span's worth of text; both tests must hold.
    const auto fits = [&](int from, int to) {
        return to - from <= span && metrics.horizontalAdvance(m_model.mid(from, to - from)) <= room;
    };
    // The first start from `low` on from which [start, to) fits.
    const auto firstFitting = [&](int low, int to) {
        int high = to;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (fits(middle, to))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    // A stored start beyond the text, left by a shorter model, is pulled back to its end.
    int start = std::clamp(m_shownStart, 0, size);
    // The else branch never looks further back than a span before the cursor, nor before the
    // present start, so scrolling right never moves the view left.
    if (cursor < start)
        start = cursor; // scrolled left: the cursor at the left edge
    else if (!fits(start, cursor))
        start = firstFitting(std::max(start, cursor - span), cursor); // at the right edge
    // Scrolled with the end of the text in view: no empty room after it.
    if (start > 0 && size - start <= span)
        start = std::min(start, firstFitting(std::max(0, size - span), size));
    const PieceText& text = m_model.text();
    // A start between the two halves of a surrogate pair would show half a character, so it moves
    // one unit right.
    if (start > 0 && start < size && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
        ++start;
    m_shownStart = start;
}

// Maps a model position to an index in the laid-out string, which holds the composition at
// preeditAt: with preeditAt 3 and a two-unit composition, start + 5 maps to 7; positions outside
// the shown part clamp to its edges.
int LineView::Shown::indexOf(int position) const
{
    const int at = std::clamp(position - start, 0, end - start);
    const bool afterComposition = at > preeditAt || (at == preeditAt && !preedit.isEmpty() && position > cursor);
    return afterComposition ? at + static_cast<int>(preedit.size()) : at;
}

// Rebuilds the layout only when the model's version, the start, the frame, the composition or,
// while composing, the cursor has changed; otherwise the cached one is returned with its cursor
// fields refreshed.
const LineView::Shown& LineView::shown() const
{
    const QRect& line = m_frame.line;
    const int cursor = m_model.cursor();
    const Shown* last = m_shown.get();
    const bool current = last != nullptr && last->version == m_model.version() && last->start == m_shownStart
                         && last->line == line && last->preedit == m_preedit
                         && (m_preedit.isEmpty() || last->cursor == cursor) && last->font == m_frame.font
                         && last->direction == m_frame.direction;
    if (!current) {
        auto fresh = std::make_unique<Shown>();
        fresh->version = m_model.version();
        fresh->start = m_shownStart;
        fresh->line = line;
        fresh->preedit = m_preedit;
        fresh->font = m_frame.font;
        fresh->direction = m_frame.direction;
        fresh->cursor = cursor;
        // Two units past the span, so a character cut by the right edge is still laid out; near
        // the end of the text the part is shorter.
        QString part = m_model.mid(m_shownStart, shownSpan() + 2);
        // The end follows the text actually taken, not the span asked for.
        fresh->end = m_shownStart + static_cast<int>(part.size());
        // Control characters show as blanks, as in the other boxes: a single
        // line has no place for a tab stop or a line end.
        for (QChar& ch : part) {
            // Each unit is replaced by one blank, so indexes in the part still match model
            // positions.
            if (ch.unicode() < 0x20 || ch == u'\u2028' || ch == u'\u2029' || ch == u'\ufeff')
                ch = QChar(u' ');
        }
        // The composition goes in at the cursor, clamped into the part when the cursor lies
        // outside it.
        const int preeditAt = std::clamp(cursor - m_shownStart, 0, static_cast<int>(part.size()));
        if (!m_preedit.isEmpty()) {
            // Formats are given as an index range into the text with the composition inserted,
            // which is why the underline starts at preeditAt.
            part.insert(preeditAt, m_preedit);
            QTextLayout::FormatRange composition;
            composition.start = preeditAt;
            composition.length = static_cast<int>(m_preedit.size());
            composition.format.setFontUnderline(true);
            fresh->layout.setFormats({composition});
        }
        QTextLayout& layout = fresh->layout;
        layout.setText(part);
        layout.setFont(m_frame.font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTextDirection(m_frame.direction);
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QFontMetrics metrics(m_frame.font);
        // Moves the origin up (or down) by the gap between the laid-out line's ascent and the
        // font's, so the baseline stays where the font alone puts it: line ascent 14 against font
        // ascent 12 lifts the text 2 pixels.
        fresh->origin = QPointF(line.x(), line.y() - (qRound(layout.lineAt(0).ascent()) - metrics.ascent()));
        m_shown = std::move(fresh);
    }
    // Without a composition the layout does not depend on the cursor.
    m_shown->cursor = cursor;
    // Clamped to the shown part, as when building, so indexOf and caretIndex stay within the
    // layout.
    m_shown->preeditAt = std::clamp(cursor - m_shown->start, 0, m_shown->end - m_shown->start);
    return *m_shown;
}

// Inside a composition the caret is at its own cursor, counted from where the composition was
// inserted.
int LineView::caretIndex(const Shown& part) const
{
    return part.preeditAt + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
}

QRect LineView::cursorRect() const
{
    const Shown& part = shown();
    // The x comes from the laid-out line, so it follows the text's direction and any composition.
    const int x = qRound(part.origin.x() + part.layout.lineAt(0).cursorToX(caretIndex(part)));
    return QRect(x, part.line.y(), m_frame.cursorWidth, part.line.height());
}

int LineView::positionAt(QPointF point, bool scrollBack) const
{
    const Shown& part = shown();
    const qreal x = point.x() - part.origin.x();
    // Only when asked to, with a point left of the text and text scrolled out on the left, gives
    // the stop before the first shown unit, so following the result scrolls one character back.
    if (scrollBack && x < 0 && part.start > 0)
        return m_model.previousStop(part.start, TextModel::Unit::Character);
    // An index into the laid-out string, composition included.
    int index = part.layout.lineAt(0).xToCursor(x);
    // A point inside the composition maps to its start (preeditAt 3, two units, index 4 gives 3);
    // one after it loses the composition's length (index 7 gives 5).
    if (!m_preedit.isEmpty() && index > part.preeditAt)
        index = std::max(part.preeditAt, index - static_cast<int>(m_preedit.size()));
    return std::clamp(part.start + index, 0, m_model.length());
}

QRect LineView::characterRect(int offset) const
{
    const int size = m_model.length();
    if (offset < 0 || offset >= size)
        return {};
    const Shown& part = shown();
    const QTextLine line = part.layout.lineAt(0);
    const PieceText& text = m_model.text();
    // A surrogate pair is measured as one character two units wide.
    const bool pair = offset + 1 < size && text.at(offset).isHighSurrogate() && text.at(offset + 1).isLowSurrogate();
    const int next = offset + (pair ? 2 : 1);
    // Both ends must lie in the laid-out part for the layout to give exact x values.
    if (offset >= part.start && next <= part.end) {
        const qreal left = part.origin.x() + line.cursorToX(part.indexOf(offset));
        const qreal right = part.origin.x() + line.cursorToX(part.indexOf(next));
        // At least one pixel wide, so a zero-width character still has a rectangle.
        return QRect(qRound(left), part.line.y(), std::max(1, qRound(right - left)), part.line.height());
    }
    // Scrolled out of view: beside the text shown, on the side it lies, at
    // the font's average width a character (measuring every character in
    // between would take as long as the text is).
    const QFontMetrics metrics(m_frame.font);
    // With an average width of 7, a character 10 units left of the shown start lies 70 pixels left
    // of the origin.
    const qint64 width = std::max(1, metrics.averageCharWidth());
    const qint64 x = offset < part.start
                         ? static_cast<qint64>(part.origin.x()) - static_cast<qint64>(part.start - offset) * width
                         : static_cast<qint64>(part.origin.x() + line.naturalTextWidth())
                               + static_cast<qint64>(offset - part.end) * width;
    // The sum is taken in 64 bits and clamped to half the int range, so a far-off offset in a long
    // text neither overflows nor leaves the rectangle's right edge unrepresentable.
    const qint64 limit = std::numeric_limits<int>::max() / 2;
    return QRect(static_cast<int>(std::clamp(x, -limit, limit)), part.line.y(), static_cast<int>(width),
                 part.line.height());
}

// Paints the shown part with the selection highlighted, then a caret at the drop position when
// `dropAt` is 0 or more, or else at the cursor when `caret` is set.
void LineView::draw(QPainter& painter, const QRect& clip, const QPalette& palette, bool caret, int dropAt) const
{
    const Shown& part = shown();
    QList<QTextLayout::FormatRange> selections;
    if (m_model.hasSelection()) {
        QTextLayout::FormatRange selected;
        // Both ends go through indexOf, so a selection reaching beyond the view is cut at its
        // edges and one crossing the composition skips over it.
        selected.start = part.indexOf(m_model.selectionStart());
        selected.length = part.indexOf(m_model.selectionEnd()) - selected.start;
        selected.format.setBackground(palette.brush(QPalette::Highlight));
        selected.format.setForeground(palette.brush(QPalette::HighlightedText));
        // A selection wholly scrolled out of view clamps to a zero or negative length and is left
        // out.
        if (selected.length > 0)
            selections.append(selected);
    }
    // The pen gives the colour of any text that the selection ranges do not colour.
    painter.setPen(palette.text().color());
    part.layout.draw(&painter, part.origin, selections, clip);
    // A drop position replaces the caret while it is shown; the two are never drawn together.
    if (dropAt >= 0)
        part.layout.drawCursor(&painter, part.origin, part.indexOf(dropAt), m_frame.cursorWidth);
    else if (caret)
        part.layout.drawCursor(&painter, part.origin, caretIndex(part), m_frame.cursorWidth);
}

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LongTextEdit.h"

#include "layout/Presentation.h"
#include "ui/PiecesMimeData.h"
#include "ui/TextBoxAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <qdrawutil.h>

#include <algorithm>

namespace ui {

using textmodel::PieceText;
using textmodel::TextModel;

namespace {
// The sunken border the boxes share.
constexpr int kBorder = layout::kBoxBorderPixels;
// Space between the text area and the text, left and right: where QLineEdit
// starts its text, so that both kinds of box draw a text at the same pixels
// (tests/ui/TextBoxTest.cpp compares them).
constexpr int kTextIndent = layout::kTextMarginPixels;
// How far around the cursor the text offered to an input method reaches.
constexpr int kSurroundingReach = 1024;
} // namespace

// The model is built with LineView's stop rule, so its cursor moves stop where the view's layout
// puts stops. The header declares m_model before m_view, so the view is handed a model that is
// already constructed.
LongTextEdit::LongTextEdit(int userLimit, QWidget* parent)
    : QWidget(parent)
    , m_model(userLimit, LineView::layoutStop)
    , m_view(m_model)
{
    // From here the model reports edits and cursor moves to textEdited() and cursorMoved() below.
    m_model.setObserver(this);
    installTextBoxAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends no input-method events; setReadOnly() switches it off while
    // the box is read only, to agree with the ImEnabled answer.
    setAttribute(Qt::WA_InputMethodEnabled);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    // The LineEdit control type lets the style space this box as it spaces a QLineEdit; the height
    // stays fixed.
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
}

LongTextEdit::~LongTextEdit()
{
    // The model is a member, destroyed only after this body, so it is unhooked first and keeps no
    // pointer to a widget being torn down.
    m_model.setObserver(nullptr);
}

void LongTextEdit::textEdited(int at, const PieceText::Pieces& removed, const PieceText::Pieces& inserted)
{
    // The first unit shown stays on the same character where it can.
    const auto removedLength = static_cast<int>(PieceText::lengthOf(removed));
    const auto insertedLength = static_cast<int>(PieceText::lengthOf(inserted));
    // The view's first unit shown is moved before anything is drawn or emitted, so a repaint
    // caused by the signal finds it already on the right character.
    m_view.followEdit(at, removedLength, insertedLength);
    // The removed and inserted pieces are joined into strings only while an accessibility client
    // listens. The removal is reported before the insertion, as a replacement takes the old units
    // out at `at` before the new ones go in there.
    if (QAccessible::isActive()) {
        if (removedLength > 0) {
            QAccessibleTextRemoveEvent event(this, at, PieceText::join(removed));
            QAccessible::updateAccessibility(&event);
        }
        if (insertedLength > 0) {
            QAccessibleTextInsertEvent event(this, at, PieceText::join(inserted));
            QAccessible::updateAccessibility(&event);
        }
    }
    emit textChanged();
}

void LongTextEdit::cursorMoved()
{
    // view() refreshes the frame first, so the scroll is measured against the current size and
    // font.
    view().scrollToCursor();
    restartBlink();
    update();
    // Only a focused box is the input method's client, so only then is it asked to query the new
    // cursor again.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    if (QAccessible::isActive()) {
        const int cursor = m_model.cursor();
        const int anchor = m_model.anchor();
        QAccessibleTextCursorEvent cursorEvent(this, cursor);
        QAccessible::updateAccessibility(&cursorEvent);
        // The anchor may lie after the cursor: with anchor 10 and cursor 4 the selection is
        // reported as 4 to 10.
        QAccessibleTextSelectionEvent selectionEvent(this, std::min(anchor, cursor), std::max(anchor, cursor));
        QAccessible::updateAccessibility(&selectionEvent);
    }
}

void LongTextEdit::writeText(const QString& text)
{
    // The view drops its scroll and composition before the model takes the new text, so the new
    // text shows from its start.
    m_view.reset();
    m_model.write(text);
}

bool LongTextEdit::replaceFromUser(int start, int end, const QString& inserted)
{
    return m_model.insert(start, end, inserted);
}

void LongTextEdit::setReadOnly(bool readOnly)
{
    m_model.setReadOnly(readOnly);
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    update();
}

QMimeData* LongTextEdit::selectionData() const
{
    // The caller owns the new object; the clipboard and QDrag both take ownership when given it.
    return new PiecesMimeData(m_model.selectedPieces());
}

void LongTextEdit::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setMimeData(selectionData());
}

void LongTextEdit::cut()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    copy();
    // The copy goes out before the removal, while the selection still holds the text.
    m_model.remove(selectionStart(), selectionEnd());
}

void LongTextEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    // As in QLineEdit, a clipboard without text pastes an empty text: it
    // deletes the selection.
    const int cursor = m_model.cursor();
    // Without a selection, start and end are both the cursor (say 5 and 5), so the paste goes in
    // at the cursor and replaces nothing.
    const int start = hasSelectedText() ? selectionStart() : cursor;
    const int end = hasSelectedText() ? selectionEnd() : cursor;
    // As before every insertion the user makes here (commit, paste, drop), the model's step is
    // closed first.
    m_model.closeStep();
    m_model.insert(start, end,
                   PiecesMimeData::offered(QGuiApplication::clipboard()->mimeData(mode)).value_or(PieceText::Pieces()));
}

void LongTextEdit::keyPressEvent(QKeyEvent* event)
{
    const KeyTable::Outcome outcome = KeyTable::press(m_model, *this, *event, m_keypadSeparator);
    if (outcome == KeyTable::Outcome::Ignored) {
        // An ignored key reaches the parent widget, for example a dialog's default button.
        event->ignore();
        return;
    }
    event->accept();
    // As QLineEdit does, a selection made by keys also becomes the desktop's selection, where the
    // platform has one.
    if (outcome == KeyTable::Outcome::Selected && hasSelectedText()
        && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setMimeData(selectionData(), QClipboard::Selection);
}

bool LongTextEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as a key press to this box instead of
        // firing a window shortcut on the same key.
        if (KeyTable::takesBeforeShortcuts(*key)) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void LongTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    const QString committed = event->commitString();
    if (!committed.isEmpty() || event->replacementLength() > 0) {
        // The commit goes in over the selection, or else over the
        // replacement range, which is relative to the cursor.
        int from = selectionStart();
        int to = selectionEnd();
        // A negative start means there is no selection, so the replacement range, relative to the
        // cursor, is used. With the cursor at 10, start -2, length 2 and 20 units of text, 8 to 10
        // is replaced; with the cursor at 1 and start -3, `from` clamps to 0.
        if (from < 0) {
            const int size = m_model.length();
            from = std::clamp(m_model.cursor() + event->replacementStart(), 0, size);
            to = std::clamp(from + event->replacementLength(), from, size);
        }
        m_model.closeStep();
        m_model.insert(from, to, committed);
    }
    const QString preedit = event->preeditString();
    const int preeditSize = static_cast<int>(preedit.size());
    // The composition's cursor defaults to its end; a Cursor attribute past the end is pulled
    // back, so "abc" with a cursor at 5 gets 3.
    int preeditCursor = preeditSize;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor = std::clamp(attribute.start, 0, preeditSize);
    }
    m_view.setComposition(preedit, preeditCursor);
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        // A Selection attribute sets the text's selection only once there is no composition.
        if (attribute.type == QInputMethodEvent::Selection && preedit.isEmpty())
            setSelection(attribute.start, attribute.length);
    }
    // Scrolling follows the new composition, which may have pushed the cursor out of view.
    view().scrollToCursor();
    update();
    event->accept();
}

QVariant LongTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods get the text around the cursor, never all of it.
    const int cursor = m_model.cursor();
    const int anchor = m_model.anchor();
    // Positions handed to the input method are relative to `from`, the start of the window around
    // the cursor: if `from` is 3976 and the cursor 5000, ImCursorPosition is 1024, while
    // ImAbsolutePosition stays 5000.
    const auto [from, to] = m_model.around(cursor, kSurroundingReach);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !isReadOnly();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor - from;
    case Qt::ImAnchorPosition:
        // An anchor outside the window is reported at the window's nearer edge.
        return std::clamp(anchor, from, to) - from;
    case Qt::ImSurroundingText:
        return mid(from, to - from);
    case Qt::ImCurrentSelection: {
        const int start = std::clamp(std::min(anchor, cursor), from, to);
        const int stop = std::clamp(std::max(anchor, cursor), from, to);
        return mid(start, stop - start);
    }
    case Qt::ImTextBeforeCursor:
        return mid(from, cursor - from);
    case Qt::ImTextAfterCursor:
        return mid(cursor, to - cursor);
    case Qt::ImAbsolutePosition:
        return cursor;
    case Qt::ImMaximumTextLength:
        // A limit of zero or less is no limit, so an invalid QVariant is returned.
        return userLimit() > 0 ? QVariant(userLimit()) : QVariant();
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints());
    case Qt::ImReadOnly:
        return isReadOnly();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void LongTextEdit::initPanel(QStyleOptionFrame* panel) const
{
    // As QLineEdit describes itself to the style, without a frame of its own.
    panel->initFrom(this);
    panel->rect = contentsRect();
    // The border is drawn by qDrawWinPanel in paintEvent, so the style draws only the background.
    panel->lineWidth = 0;
    panel->midLineWidth = 0;
    panel->state |= QStyle::State_Sunken;
    if (isReadOnly())
        panel->state |= QStyle::State_ReadOnly;
    panel->features = QStyleOptionFrame::None;
}

QRect LongTextEdit::textClip() const
{
    QStyleOptionFrame panel;
    initPanel(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // The style's content area loses the border on all four sides; the result is both the paint
    // clip and the base of lineRect().
    return contents.marginsRemoved(QMargins(kBorder, kBorder, kBorder, kBorder));
}

QRect LongTextEdit::lineRect() const
{
    const QRect clip = textClip();
    const QFontMetrics metrics(font());
    // The line is centred vertically, rounding down the space above: with a clip 20 high and a
    // font 15 high, (20 - 15 + 1) / 2 gives 3 pixels above.
    const int top = clip.y() + (clip.height() - metrics.height() + 1) / 2;
    return QRect(clip.x() + kTextIndent, top, clip.width() - 2 * kTextIndent, metrics.height());
}

LineView& LongTextEdit::view() const
{
    // Size, font, direction and caret width can change without a call to the view, so each use of
    // it restates them; m_view is mutable so that const methods can do so too.
    m_view.setFrame({.line = lineRect(),
                     .font = font(),
                     .direction = layoutDirection(),
                     .cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this)});
    return m_view;
}

void LongTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initPanel(&panel);
    // Background first, then the text clipped to the text area, then the border, unclipped, over
    // everything.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect clip = textClip();
    painter.setClipRect(clip);

    // The caret shows only in the on half of a blink and never while read only; a drop position of
    // -1 draws no drop caret.
    view().draw(painter, clip, palette(), m_caretShown && !isReadOnly(), m_dropCursor);

    painter.setClipping(false);
    qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
}

QSize LongTextEdit::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Wide enough for 17 'x's, with border and indent on each side.
    return QSize(metrics.horizontalAdvance(u'x') * 17 + 2 * (kBorder + kTextIndent),
                 metrics.height() + 2 * kBorder + 2);
}

QSize LongTextEdit::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    // Room for one of the font's widest characters.
    return QSize(metrics.maxWidth() + 2 * (kBorder + kTextIndent), metrics.height() + 2 * kBorder);
}

void LongTextEdit::restartBlink()
{
    // A restart shows the caret at once, so it never vanishes right after a move.
    m_caretShown = hasFocus();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The caret flips every half period: a flash time of 1000 ms flips it every 500 ms. Below 2
    // ms, 0 included, the timer stops and the caret stays steady.
    if (hasFocus() && flashTime >= 2)
        m_blink.start(flashTime / 2, this);
    else
        m_blink.stop();
}

void LongTextEdit::timerEvent(QTimerEvent* event)
{
    // Timers other than the blink go to QWidget.
    if (event->timerId() != m_blink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    // Only the caret's rectangle, a pixel wider on each side, is repainted, so no blink redraws
    // the line.
    update(cursorRect().adjusted(-1, 0, 1, 0));
}

void LongTextEdit::focusInEvent(QFocusEvent* event)
{
    // Tabbing into a box selects its text, as in the other boxes.
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        && !hasSelectedText())
        selectAll();
    restartBlink();
    update();
    QWidget::focusInEvent(event);
}

void LongTextEdit::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // The selection survives a window switch or a popup such as the context menu, whose actions
    // still need it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && hasSelectedText())
        deselect();
    m_model.closeStep();
    m_blink.stop();
    m_caretShown = false;
    update();
    QWidget::focusOutEvent(event);
}

void LongTextEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        view().scrollToCursor();
    QWidget::changeEvent(event);
}

void LongTextEdit::mousePressEvent(QMouseEvent* event)
{
    // A right press leaves the cursor and the selection as they are.
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    // With `scrollBack`, a press left of the shown part lands on the character before it.
    const int position = view().positionAt(event->position(), true);
    const bool left = event->button() == Qt::LeftButton;
    // A third click soon after a double click selects everything.
    if (left && m_sinceDoubleClick.isValid()
        && m_sinceDoubleClick.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        m_sinceDoubleClick.invalidate();
        selectAll();
        event->accept();
        return;
    }
    const bool extend = left && (event->modifiers() & Qt::ShiftModifier);
    // A plain press inside the selection leaves the cursor where it is until release, so that a
    // drag can start from it.
    if (left && !extend && hasSelectedText() && position >= selectionStart() && position < selectionEnd()) {
        m_mayDrag = true; // a press in the selection may start dragging it
        m_dragStart = event->position().toPoint();
    } else {
        m_model.moveCursor(position, extend);
        // Only the left button goes on selecting while the mouse moves; a middle press still moves
        // the cursor, where its release pastes.
        m_selecting = left;
    }
    event->accept();
}

void LongTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (m_mayDrag) {
        // The drag starts once the mouse has moved startDragDistance in Manhattan length.
        if ((event->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
            m_mayDrag = false;
            startDrag();
        }
        return;
    }
    if (m_selecting)
        m_model.moveCursor(view().positionAt(event->position(), true), true);
}

void LongTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::LeftButton) {
        // A press in the selection that never became a drag places the cursor at the release
        // point, clearing the selection.
        if (m_mayDrag) {
            m_mayDrag = false;
            m_model.moveCursor(view().positionAt(event->position(), true), false);
        }
        m_selecting = false;
        if (hasSelectedText() && clipboard->supportsSelection())
            clipboard->setMimeData(selectionData(), QClipboard::Selection);
    } else if (pastesSelection(event, this) && !isReadOnly()) {
        // The desktop's selection goes in at the click, where the press put
        // the cursor.
        pasteFrom(QClipboard::Selection);
    }
    event->accept();
}

void LongTextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The word around the clicked position is selected, and the timer starts the window for a
    // triple click.
    const auto [start, end] = m_model.wordAt(view().positionAt(event->position(), true));
    m_model.setSelection(start, end - start);
    m_selecting = false;
    m_mayDrag = false;
    m_sinceDoubleClick.start();
    event->accept();
}

void LongTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu(*this);
    // popup() does not block, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void LongTextEdit::startDrag()
{
    // The range is taken before exec(), as a drop into this box changes the selection while the
    // drag runs.
    const int start = selectionStart();
    const int end = selectionEnd();
    auto* drag = new QDrag(this);
    drag->setMimeData(selectionData());
    // A read-only box offers its text only to be copied.
    const Qt::DropAction action = drag->exec(isReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
    // A move to elsewhere takes the text out of here; a move within the box
    // was done by the drop.
    if (action == Qt::MoveAction && drag->target() != this)
        m_model.remove(start, end);
}

void LongTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    // Only data with text is accepted.
    if (!isReadOnly() && event->mimeData()->hasText())
        event->acceptProposedAction();
}

void LongTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // The drop caret follows the mouse and is repainted at each move.
    m_dropCursor = view().positionAt(event->position(), true);
    event->acceptProposedAction();
    update();
}

void LongTextEdit::dragLeaveEvent(QDragLeaveEvent*)
{
    // -1 hides the drop caret.
    m_dropCursor = -1;
    update();
}

void LongTextEdit::dropEvent(QDropEvent* event)
{
    // The drop caret goes away whatever becomes of the drop.
    m_dropCursor = -1;
    update();
    const std::optional<PieceText::Pieces> dropped = PiecesMimeData::offered(event->mimeData());
    if (!dropped || isReadOnly()) {
        event->ignore();
        return;
    }
    int at = view().positionAt(event->position(), true);
    if (event->source() == this && event->dropAction() == Qt::MoveAction && hasSelectedText()) {
        // The selection moves: out of its place, in at the drop point, as
        // one step of the history.
        const int start = selectionStart();
        const int end = selectionEnd();
        // A drop inside the selection itself would change nothing, so it is ignored.
        if (at >= start && at <= end) {
            event->ignore();
            return;
        }
        m_model.beginStep();
        m_model.remove(start, end);
        // Taking the selection out shifts later positions: with a selection from 2 to 5 and a drop
        // at 9, the text goes in at 6.
        if (at > end)
            at -= end - start;
        m_model.insert(at, at, *dropped);
        m_model.endStep();
        event->acceptProposedAction();
        return;
    }
    // A drop inserts at the drop point and replaces nothing. A cut drop of
    // which only a part goes in is a copy: moving would delete from the
    // source what did not go in; where the source offers no copy, it is
    // refused.
    const TextModel::Admission admission = m_model.admit(at, at, *dropped);
    // Nothing admitted means an ignored drop; a partial drop needs the source to offer a copy.
    if (admission.pieces.empty() || (!admission.whole && !(event->possibleActions() & Qt::CopyAction))) {
        event->ignore();
        return;
    }
    m_model.closeStep();
    m_model.insert(at, at, *dropped);
    if (admission.whole) {
        event->acceptProposedAction();
    } else {
        // A partial drop is reported as a copy, so the source keeps its text.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

} // namespace ui

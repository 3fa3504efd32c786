// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LongTextEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace ui {

void installTextBoxAccessibility(); // FieldEdit.cpp

namespace {
// The sunken 3-D border, two pixels on each side, as the other boxes have it
// (FieldEdit's text margins).
constexpr int kBorder = 2;
// Space between the text area and the text, left and right: where QLineEdit
// starts its text, so that both kinds of box draw a text at the same pixels
// (tests/ui/FieldEditTest.cpp compares them).
constexpr int kTextIndent = 2;
// How far around the cursor a character move, or the text offered to an
// input method, looks: more than any character (grapheme cluster) is long.
constexpr int kCharacterReach = 64;
constexpr int kSurroundingReach = 1024;

bool isHigh(QChar ch) { return ch.isHighSurrogate(); }
bool isLow(QChar ch) { return ch.isLowSurrogate(); }

// What a key types, if anything: printable text, a format character, a
// private-use character or a character outside the BMP; not with Ctrl alone
// (a command), but with AltGr (Ctrl+Alt) as some layouts type characters.
bool typesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse
           || (isHigh(first) && text.size() > 1 && isLow(text[1]));
}

bool isSelectionMove(const QKeyEvent* event)
{
    for (const auto key : {QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
                           QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
                           QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
                           QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
                           QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
                           QKeySequence::SelectAll}) {
        if (event->matches(key))
            return true;
    }
    return false;
}
} // namespace

// One step of the undo history: at m_at, m_removed replaced by m_inserted.
// Typing steps merge while the cursor stays where typing left it, and so do
// steps deleting single characters.
class ReplaceStep final : public QUndoCommand {
public:
    using Pieces = PieceText::Pieces;

    ReplaceStep(LongTextEdit* box, int at, int removedLength, Pieces inserted, LongTextEdit::Merge merge,
                bool mergeable)
        : m_box(box)
        , m_at(at)
        , m_removedLength(removedLength)
        , m_inserted(std::move(inserted))
        , m_anchorBefore(box->m_anchor)
        , m_cursorBefore(box->m_cursor)
        , m_merge(merge)
        , m_mergeable(mergeable)
    {
    }

    void redo() override
    {
        Pieces removed = m_box->splice(m_at, m_removedLength, m_inserted);
        if (m_firstRedo) {
            m_removed = std::move(removed);
            m_removedLength = static_cast<int>(PieceText::lengthOf(m_removed));
            m_firstRedo = false;
        }
        m_box->m_anchor = m_box->m_cursor = m_at + insertedLength();
        m_box->cursorMoved();
    }

    void undo() override
    {
        m_box->splice(m_at, insertedLength(), m_removed);
        m_box->m_anchor = m_anchorBefore;
        m_box->m_cursor = m_cursorBefore;
        m_box->cursorMoved();
    }

    int id() const override { return m_merge == LongTextEdit::Merge::None ? -1 : 1; }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const ReplaceStep*>(other);
        if (!next->m_mergeable || next->m_merge != m_merge)
            return false;
        if (m_merge == LongTextEdit::Merge::Typing) {
            if (next->m_at != m_at + insertedLength() || !next->m_removed.empty())
                return false;
            for (const PieceText::Piece& piece : next->m_inserted)
                PieceText::append(m_inserted, piece);
            return true;
        }
        if (!m_inserted.empty() || !next->m_inserted.empty())
            return false;
        if (next->m_at + next->m_removedLength == m_at) { // backwards
            Pieces removed = next->m_removed;
            for (const PieceText::Piece& piece : m_removed)
                PieceText::append(removed, piece);
            m_removed = std::move(removed);
            m_at = next->m_at;
        } else if (next->m_at == m_at) { // forwards
            for (const PieceText::Piece& piece : next->m_removed)
                PieceText::append(m_removed, piece);
        } else {
            return false;
        }
        m_removedLength = static_cast<int>(PieceText::lengthOf(m_removed));
        return true;
    }

private:
    int insertedLength() const { return static_cast<int>(PieceText::lengthOf(m_inserted)); }

    LongTextEdit* m_box;
    int m_at;
    int m_removedLength;
    Pieces m_removed;
    Pieces m_inserted;
    int m_anchorBefore;
    int m_cursorBefore;
    LongTextEdit::Merge m_merge;
    bool m_mergeable;
    bool m_firstRedo = true;
};

LongTextEdit::LongTextEdit(int userLimit, QWidget* parent)
    : QWidget(parent)
    , m_userLimit(userLimit)
{
    installTextBoxAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
}

LongTextEdit::~LongTextEdit()
{
    // The history's steps refer to the box: gone before it.
    m_history.clear();
}

// --- Text and history -------------------------------------------------------

void LongTextEdit::writeText(const QString& text)
{
    // A handler's write replaces the text whole and starts the history afresh.
    m_history.clear();
    m_preedit.clear();
    m_mergeOpen = false;
    splice(0, static_cast<int>(m_text.size()), PieceText::piecesOf(text));
    m_shownStart = 0;
    m_anchor = m_cursor = 0;
    cursorMoved();
}

bool LongTextEdit::replaceFromUser(int start, int end, const QString& inserted)
{
    if (m_readOnly)
        return false;
    const int length = static_cast<int>(m_text.size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    const QString fitting = admittedText(currentForLimit(), start, end, inserted, m_userLimit);
    if (fitting.isEmpty() && !inserted.isEmpty())
        return false;
    if (fitting.isEmpty() && start == end)
        return true;
    replace(start, end, fitting);
    return true;
}

void LongTextEdit::replace(int start, int end, const QString& admitted, Merge merge)
{
    PieceText::Pieces inserted;
    if (merge == Merge::Typing && admitted.size() < 256) {
        // Typed characters join those typed before, in one string.
        if (!m_typed || m_typed->size() > (1 << 20))
            m_typed = std::make_shared<QString>();
        const qsizetype at = m_typed->size();
        m_typed->append(admitted);
        inserted.push_back({m_typed, at, admitted.size()});
    } else {
        inserted = PieceText::piecesOf(admitted);
    }
    replacePieces(start, end, std::move(inserted), merge);
}

void LongTextEdit::replacePieces(int start, int end, PieceText::Pieces inserted, Merge merge)
{
    const bool mergeable = m_mergeOpen && merge != Merge::None;
    m_history.push(new ReplaceStep(this, start, end - start, std::move(inserted), merge, mergeable));
    m_mergeOpen = merge != Merge::None;
}

PieceText::Pieces LongTextEdit::splice(int start, int length, const PieceText::Pieces& inserted)
{
    PieceText::Pieces removed = m_text.replace(start, length, inserted);
    textEdited(start, removed, inserted);
    return removed;
}

void LongTextEdit::textEdited(int at, const PieceText::Pieces& removed, const PieceText::Pieces& inserted)
{
    // The first unit shown stays on the same character where it can.
    const auto removedLength = static_cast<int>(PieceText::lengthOf(removed));
    const auto insertedLength = static_cast<int>(PieceText::lengthOf(inserted));
    if (m_shownStart > at)
        m_shownStart = std::max(at, m_shownStart + insertedLength - removedLength);
    m_shownStart = std::min(m_shownStart, static_cast<int>(m_text.size()));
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

void LongTextEdit::undo()
{
    m_mergeOpen = false;
    m_history.undo();
}

void LongTextEdit::redo()
{
    m_mergeOpen = false;
    m_history.redo();
}

void LongTextEdit::typeText(const QString& typed)
{
    const int start = selectionStart() >= 0 ? selectionStart() : m_cursor;
    const int end = selectionEnd() >= 0 ? selectionEnd() : m_cursor;
    const QString fitting = admittedText(currentForLimit(), start, end, typed, m_userLimit);
    if (!fitting.isEmpty())
        replace(start, end, fitting, Merge::Typing);
}

void LongTextEdit::deleteRange(int start, int end, Merge merge)
{
    if (m_readOnly || end <= start)
        return;
    replace(start, end, QString(), merge);
}

// --- Cursor and selection ---------------------------------------------------

void LongTextEdit::moveCursor(int position, bool select)
{
    m_cursor = std::clamp(position, 0, static_cast<int>(m_text.size()));
    if (!select)
        m_anchor = m_cursor;
    closeTypingStep();
    cursorMoved();
}

void LongTextEdit::cursorMoved()
{
    ensureCursorShown();
    restartBlink();
    update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent cursorEvent(this, m_cursor);
        QAccessible::updateAccessibility(&cursorEvent);
        QAccessibleTextSelectionEvent selectionEvent(this, std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor));
        QAccessible::updateAccessibility(&selectionEvent);
    }
}

void LongTextEdit::setCursorPosition(int position)
{
    moveCursor(position, false);
}

void LongTextEdit::setSelection(int start, int length)
{
    const int size = static_cast<int>(m_text.size());
    if (start < 0 || start > size)
        return;
    m_anchor = start;
    moveCursor(start + length, true);
}

int LongTextEdit::selectionStart() const
{
    return hasSelectedText() ? std::min(m_anchor, m_cursor) : -1;
}

int LongTextEdit::selectionEnd() const
{
    return hasSelectedText() ? std::max(m_anchor, m_cursor) : -1;
}

QMimeData* LongTextEdit::selectionData() const
{
    const int start = std::min(m_anchor, m_cursor);
    return new PiecesMimeData(m_text.pieces(start, std::max(m_anchor, m_cursor) - start));
}

QString LongTextEdit::selectedText() const
{
    if (!hasSelectedText())
        return {};
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void LongTextEdit::deselect()
{
    moveCursor(m_cursor, false);
}

void LongTextEdit::selectAll()
{
    m_anchor = 0;
    moveCursor(static_cast<int>(m_text.size()), true);
}

void LongTextEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    update();
}

int LongTextEdit::nextStop(int position, bool words) const
{
    const int size = static_cast<int>(m_text.size());
    if (position >= size)
        return size;
    const int from = std::max(0, position - kCharacterReach);
    const int to = std::min(size, position + (words ? kWordReach : kCharacterReach));
    const QTextLayout layout(m_text.mid(from, to - from));
    const int next = layout.nextCursorPosition(position - from, words ? QTextLayout::SkipWords
                                                                      : QTextLayout::SkipCharacters);
    return std::clamp(from + next, position, to);
}

int LongTextEdit::previousStop(int position, bool words) const
{
    if (position <= 0)
        return 0;
    const int size = static_cast<int>(m_text.size());
    const int from = std::max(0, position - (words ? kWordReach : kCharacterReach));
    const int to = std::min(size, position + kCharacterReach);
    const QTextLayout layout(m_text.mid(from, to - from));
    const int previous = layout.previousCursorPosition(position - from, words ? QTextLayout::SkipWords
                                                                              : QTextLayout::SkipCharacters);
    return std::clamp(from + previous, from, position);
}

std::pair<int, int> LongTextEdit::wordAt(int position) const
{
    // As the other boxes select a word: back to its start, on to the next
    // word stop, without the blanks before it.
    const int size = static_cast<int>(m_text.size());
    const int next = std::min(position + 1, size);
    const int start = previousStop(next, true);
    int end = nextStop(start, true);
    while (end > position && end > start && m_text.at(end - 1).isSpace())
        --end;
    return {start, end};
}

// --- Clipboard --------------------------------------------------------------

void LongTextEdit::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setMimeData(selectionData());
}

void LongTextEdit::cut()
{
    if (m_readOnly || !hasSelectedText())
        return;
    copy();
    deleteRange(selectionStart(), selectionEnd(), Merge::None);
}

void LongTextEdit::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void LongTextEdit::pasteFrom(QClipboard::Mode mode)
{
    if (m_readOnly)
        return;
    const int start = hasSelectedText() ? selectionStart() : m_cursor;
    const int end = hasSelectedText() ? selectionEnd() : m_cursor;
    m_mergeOpen = false;
    if (const std::optional<OwnText> own = ownText(QGuiApplication::clipboard()->mimeData(mode))) {
        // As replaceFromUser(): when none of it fits, nothing changes.
        if (!own->admitted.empty())
            replacePieces(start, end, own->admitted);
        return;
    }
    replaceFromUser(start, end, QGuiApplication::clipboard()->text(mode));
}

std::optional<LongTextEdit::OwnText> LongTextEdit::ownText(const QMimeData* data) const
{
    const auto* own = qobject_cast<const PiecesMimeData*>(data);
    if (own == nullptr || m_userLimit > 0)
        return std::nullopt;
    OwnText text{PieceText::firstLine(own->pieces())};
    text.whole = PieceText::lengthOf(text.admitted) == PieceText::lengthOf(own->pieces());
    return text;
}

// --- Keys -------------------------------------------------------------------

void LongTextEdit::keyPressEvent(QKeyEvent* event)
{
    const int cursor = m_cursor;
    const bool editable = !m_readOnly;
    const bool selected = hasSelectedText();
    // Deletes the selection, or else from `from` to `to`.
    const auto deleteOr = [&](int from, int to, Merge merge) {
        if (!editable)
            return;
        if (selected)
            deleteRange(selectionStart(), selectionEnd(), Merge::None);
        else
            deleteRange(std::min(from, to), std::max(from, to), merge);
    };
    const int end = static_cast<int>(m_text.size());

    if (isKeypadDecimalKey(event)) {
        if (editable)
            typeText(QString(m_keypadSeparator));
    } else if (event->matches(QKeySequence::Undo)) {
        if (editable)
            undo();
    } else if (event->matches(QKeySequence::Redo)) {
        if (editable)
            redo();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the selection where the desktop has one.
        const bool selection = event->key() == Qt::Key_Insert
                               && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                               && QGuiApplication::clipboard()->supportsSelection();
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::MoveToNextChar)) {
        // With a selection, to its end, as line edits do on Linux desktops.
        moveCursor(selected ? selectionEnd() : nextStop(cursor, false), false);
    } else if (event->matches(QKeySequence::MoveToPreviousChar)) {
        moveCursor(selected ? selectionStart() : previousStop(cursor, false), false);
    } else if (event->matches(QKeySequence::MoveToNextWord)) {
        moveCursor(nextStop(cursor, true), false);
    } else if (event->matches(QKeySequence::MoveToPreviousWord)) {
        moveCursor(previousStop(cursor, true), false);
    } else if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToStartOfBlock)
               || event->matches(QKeySequence::MoveToStartOfDocument)) {
        moveCursor(0, false);
    } else if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfBlock)
               || event->matches(QKeySequence::MoveToEndOfDocument)) {
        moveCursor(end, false);
    } else if (event->matches(QKeySequence::SelectNextChar)) {
        moveCursor(nextStop(cursor, false), true);
    } else if (event->matches(QKeySequence::SelectPreviousChar)) {
        moveCursor(previousStop(cursor, false), true);
    } else if (event->matches(QKeySequence::SelectNextWord)) {
        moveCursor(nextStop(cursor, true), true);
    } else if (event->matches(QKeySequence::SelectPreviousWord)) {
        moveCursor(previousStop(cursor, true), true);
    } else if (event->matches(QKeySequence::SelectStartOfLine) || event->matches(QKeySequence::SelectStartOfBlock)
               || event->matches(QKeySequence::SelectStartOfDocument)) {
        moveCursor(0, true);
    } else if (event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::SelectEndOfBlock)
               || event->matches(QKeySequence::SelectEndOfDocument)) {
        moveCursor(end, true);
    } else if (event->matches(QKeySequence::Delete)) {
        // Forwards by a whole character (grapheme cluster).
        deleteOr(cursor, nextStop(cursor, false), Merge::Deleting);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteOr(previousStop(cursor, true), cursor, Merge::None);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteOr(cursor, nextStop(cursor, true), Merge::None);
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        if (editable) {
            setSelection(cursor, end - cursor);
            copy();
            deleteRange(cursor, end, Merge::None);
        }
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        if (editable) {
            selectAll();
            copy();
            deleteRange(0, end, Merge::None);
        }
    } else if (event->key() == Qt::Key_Backspace
               && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Backwards by one code point, so that an accent typed last goes alone.
        int from = cursor > 0 ? cursor - 1 : 0;
        if (from > 0 && isLow(m_text.at(from)) && isHigh(m_text.at(from - 1)))
            --from;
        deleteOr(from, cursor, Merge::Deleting);
    } else if (typesText(event)) {
        if (editable)
            typeText(event->text());
    } else {
        event->ignore();
        return;
    }
    event->accept();
    if (hasSelectedText() && isSelectionMove(event) && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setMimeData(selectionData(), QClipboard::Selection);
}

bool LongTextEdit::event(QEvent* event)
{
    // The box's own keys come to it before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) || key->matches(QKeySequence::Copy)
            || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste)
            || key->matches(QKeySequence::SelectAll) || typesText(key)) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// --- Input method -----------------------------------------------------------

void LongTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const QString committed = event->commitString();
    if (!committed.isEmpty() || event->replacementLength() > 0) {
        // The commit goes in over the selection, or else over the
        // replacement range, which is relative to the cursor.
        int from = selectionStart();
        int to = selectionEnd();
        if (from < 0) {
            const int size = static_cast<int>(m_text.size());
            from = std::clamp(m_cursor + event->replacementStart(), 0, size);
            to = std::clamp(from + event->replacementLength(), from, size);
        }
        m_mergeOpen = false;
        replaceFromUser(from, to, committed);
    }
    m_preedit = event->preeditString();
    m_preeditCursor = static_cast<int>(m_preedit.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            m_preeditCursor = std::clamp(attribute.start, 0, static_cast<int>(m_preedit.size()));
        else if (attribute.type == QInputMethodEvent::Selection && m_preedit.isEmpty())
            setSelection(attribute.start, attribute.length);
    }
    ensureCursorShown();
    update();
    event->accept();
}

QVariant LongTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods get the text around the cursor, never all of it.
    const int size = static_cast<int>(m_text.size());
    int from = std::max(0, m_cursor - kSurroundingReach);
    if (from > 0 && isLow(m_text.at(from)))
        --from;
    int to = std::min(size, m_cursor + kSurroundingReach);
    if (to < size && isLow(m_text.at(to)))
        ++to;
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !m_readOnly;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return m_cursor - from;
    case Qt::ImAnchorPosition:
        return std::clamp(m_anchor, from, to) - from;
    case Qt::ImSurroundingText:
        return m_text.mid(from, to - from);
    case Qt::ImCurrentSelection: {
        const int start = std::clamp(std::min(m_anchor, m_cursor), from, to);
        const int stop = std::clamp(std::max(m_anchor, m_cursor), from, to);
        return m_text.mid(start, stop - start);
    }
    case Qt::ImTextBeforeCursor:
        return m_text.mid(from, m_cursor - from);
    case Qt::ImTextAfterCursor:
        return m_text.mid(m_cursor, to - m_cursor);
    case Qt::ImAbsolutePosition:
        return m_cursor;
    case Qt::ImMaximumTextLength:
        return m_userLimit > 0 ? QVariant(m_userLimit) : QVariant();
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints());
    case Qt::ImReadOnly:
        return m_readOnly;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// --- Geometry and painting --------------------------------------------------

void LongTextEdit::initPanel(QStyleOptionFrame* panel) const
{
    // As QLineEdit describes itself to the style, without a frame of its own.
    panel->initFrom(this);
    panel->rect = contentsRect();
    panel->lineWidth = 0;
    panel->midLineWidth = 0;
    panel->state |= QStyle::State_Sunken;
    if (m_readOnly)
        panel->state |= QStyle::State_ReadOnly;
    panel->features = QStyleOptionFrame::None;
}

QRect LongTextEdit::textClip() const
{
    QStyleOptionFrame panel;
    initPanel(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return contents.marginsRemoved(QMargins(kBorder, kBorder, kBorder, kBorder));
}

QRect LongTextEdit::lineRect() const
{
    const QRect clip = textClip();
    const QFontMetrics metrics(font());
    const int top = clip.y() + (clip.height() - metrics.height() + 1) / 2;
    return QRect(clip.x() + kTextIndent, top, clip.width() - 2 * kTextIndent, metrics.height());
}

int LongTextEdit::shownSpan() const
{
    // No character is narrower than two pixels, so this many units fill the line.
    return std::max(1, lineRect().width() / 2 + 2);
}

void LongTextEdit::ensureCursorShown()
{
    const int size = static_cast<int>(m_text.size());
    const int span = shownSpan();
    const QFontMetrics metrics(font());
    const int room = lineRect().width() - style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this)
                     - metrics.horizontalAdvance(m_preedit);
    const auto fits = [&](int from, int to) {
        return to - from <= span && metrics.horizontalAdvance(m_text.mid(from, to - from)) <= room;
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
    int start = std::clamp(m_shownStart, 0, size);
    if (m_cursor < start)
        start = m_cursor; // scrolled left: the cursor at the left edge
    else if (!fits(start, m_cursor))
        start = firstFitting(std::max(start, m_cursor - span), m_cursor); // at the right edge
    // Scrolled with the end of the text in view: no empty room after it.
    if (start > 0 && size - start <= span)
        start = std::min(start, firstFitting(std::max(0, size - span), size));
    if (start > 0 && start < size && isLow(m_text.at(start)) && isHigh(m_text.at(start - 1)))
        ++start;
    m_shownStart = start;
}

void LongTextEdit::layOut(QTextLayout& layout, int* start, int* preeditAt) const
{
    *start = m_shownStart;
    QString part = m_text.mid(m_shownStart, shownSpan() + 2);
    // Control characters show as blanks, as in the other boxes: a single
    // line has no place for a tab stop or a line end.
    for (QChar& ch : part) {
        if (ch.unicode() < 0x20 || ch == u'\u2028' || ch == u'\u2029' || ch == u'\ufeff')
            ch = QChar(u' ');
    }
    *preeditAt = std::clamp(m_cursor - m_shownStart, 0, static_cast<int>(part.size()));
    if (!m_preedit.isEmpty()) {
        part.insert(*preeditAt, m_preedit);
        QTextLayout::FormatRange composition;
        composition.start = *preeditAt;
        composition.length = static_cast<int>(m_preedit.size());
        composition.format.setFontUnderline(true);
        layout.setFormats({composition});
    }
    layout.setText(part);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

QPointF LongTextEdit::textOrigin(const QTextLayout& layout) const
{
    const QRect line = lineRect();
    const QFontMetrics metrics(font());
    return QPointF(line.x(), line.y() - (qRound(layout.lineAt(0).ascent()) - metrics.ascent()));
}

QRect LongTextEdit::cursorRect() const
{
    QTextLayout layout;
    int start = 0;
    int preeditAt = 0;
    layOut(layout, &start, &preeditAt);
    const QPointF origin = textOrigin(layout);
    const int index = preeditAt + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
    const int x = qRound(origin.x() + layout.lineAt(0).cursorToX(index));
    const QRect line = lineRect();
    return QRect(x, line.y(), style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this), line.height());
}

int LongTextEdit::positionAt(QPointF point) const
{
    QTextLayout layout;
    int start = 0;
    int preeditAt = 0;
    layOut(layout, &start, &preeditAt);
    const qreal x = point.x() - textOrigin(layout).x();
    // Left of the text shown: the character before it, so that a drag there
    // scrolls back.
    if (x < 0 && start > 0)
        return previousStop(start, false);
    int index = layout.lineAt(0).xToCursor(x);
    if (!m_preedit.isEmpty() && index > preeditAt)
        index = std::max(preeditAt, index - static_cast<int>(m_preedit.size()));
    return std::clamp(start + index, 0, static_cast<int>(m_text.size()));
}

QRect LongTextEdit::characterRect(int offset) const
{
    const int size = static_cast<int>(m_text.size());
    if (offset < 0 || offset >= size)
        return {};
    QTextLayout layout;
    int start = 0;
    int preeditAt = 0;
    layOut(layout, &start, &preeditAt);
    const QPointF origin = textOrigin(layout);
    const QTextLine line = layout.lineAt(0);
    const QRect box = lineRect();
    const int shownEnd = start + static_cast<int>(layout.text().size() - m_preedit.size());
    const int next = offset + 1 < size && isHigh(m_text.at(offset)) && isLow(m_text.at(offset + 1)) ? offset + 2 : offset + 1;
    if (offset >= start && next <= shownEnd) {
        const auto index = [&](int position) {
            const int at = position - start;
            return at > preeditAt || (at == preeditAt && !m_preedit.isEmpty() && position > m_cursor)
                       ? at + static_cast<int>(m_preedit.size())
                       : at;
        };
        const qreal left = origin.x() + line.cursorToX(index(offset));
        const qreal right = origin.x() + line.cursorToX(index(next));
        return QRect(qRound(left), box.y(), std::max(1, qRound(right - left)), box.height());
    }
    // Scrolled out of view: beside the text shown, on the side it lies, at
    // the font's average width a character (measuring every character in
    // between would take as long as the text is).
    const QFontMetrics metrics(font());
    const qint64 width = std::max(1, metrics.averageCharWidth());
    const qint64 x = offset < start
                         ? static_cast<qint64>(origin.x()) - static_cast<qint64>(start - offset) * width
                         : static_cast<qint64>(origin.x() + line.naturalTextWidth())
                               + static_cast<qint64>(offset - shownEnd) * width;
    const qint64 limit = std::numeric_limits<int>::max() / 2;
    return QRect(static_cast<int>(std::clamp(x, -limit, limit)), box.y(), static_cast<int>(width), box.height());
}

int LongTextEdit::offsetAt(QPoint point)
{
    QTextLayout layout;
    int start = 0;
    int preeditAt = 0;
    layOut(layout, &start, &preeditAt);
    int index = layout.lineAt(0).xToCursor(point.x() - textOrigin(layout).x());
    if (!m_preedit.isEmpty() && index > preeditAt)
        index = std::max(preeditAt, index - static_cast<int>(m_preedit.size()));
    return std::clamp(start + index, 0, static_cast<int>(m_text.size()));
}

void LongTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initPanel(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect clip = textClip();
    painter.setClipRect(clip);

    QTextLayout layout;
    int start = 0;
    int preeditAt = 0;
    layOut(layout, &start, &preeditAt);
    const int shown = static_cast<int>(layout.text().size());
    const auto index = [&](int position) {
        const int at = std::clamp(position - start, 0, shown);
        return at > preeditAt ? at + static_cast<int>(m_preedit.size()) : at;
    };
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange selected;
        selected.start = index(selectionStart());
        selected.length = index(selectionEnd()) - selected.start;
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        if (selected.length > 0)
            selections.append(selected);
    }
    const QPointF origin = textOrigin(layout);
    painter.setPen(palette().text().color());
    layout.draw(&painter, origin, selections, clip);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    if (m_dropCursor >= 0)
        layout.drawCursor(&painter, origin, index(m_dropCursor), cursorWidth);
    else if (m_caretShown && !m_readOnly)
        layout.drawCursor(&painter, origin, preeditAt + (m_preedit.isEmpty() ? 0 : m_preeditCursor), cursorWidth);

    painter.setClipping(false);
    qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
}

QSize LongTextEdit::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(u'x') * 17 + 2 * (kBorder + kTextIndent),
                 metrics.height() + 2 * kBorder + 2);
}

QSize LongTextEdit::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.maxWidth() + 2 * (kBorder + kTextIndent), metrics.height() + 2 * kBorder);
}

// --- Caret ------------------------------------------------------------------

void LongTextEdit::restartBlink()
{
    m_caretShown = hasFocus();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime >= 2)
        m_blink.start(flashTime / 2, this);
    else
        m_blink.stop();
}

void LongTextEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_blink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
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
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && hasSelectedText())
        deselect();
    m_mergeOpen = false;
    m_blink.stop();
    m_caretShown = false;
    update();
    QWidget::focusOutEvent(event);
}

void LongTextEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ensureCursorShown();
    QWidget::changeEvent(event);
}

// --- Mouse ------------------------------------------------------------------

void LongTextEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    const int position = positionAt(event->position());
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
    if (left && !extend && hasSelectedText() && position >= selectionStart() && position < selectionEnd()) {
        m_mayDrag = true; // a press in the selection may start dragging it
        m_dragStart = event->position().toPoint();
    } else {
        moveCursor(position, extend);
        m_selecting = left;
    }
    event->accept();
}

void LongTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (m_mayDrag) {
        if ((event->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
            m_mayDrag = false;
            startDrag();
        }
        return;
    }
    if (m_selecting)
        moveCursor(positionAt(event->position()), true);
}

void LongTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::LeftButton) {
        if (m_mayDrag) {
            m_mayDrag = false;
            moveCursor(positionAt(event->position()), false);
        }
        m_selecting = false;
        if (hasSelectedText() && clipboard->supportsSelection())
            clipboard->setMimeData(selectionData(), QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !m_readOnly
               && rect().contains(event->position().toPoint())) {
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
    const auto [start, end] = wordAt(positionAt(event->position()));
    m_anchor = start;
    moveCursor(end, true);
    m_selecting = false;
    m_mayDrag = false;
    m_sinceDoubleClick.start();
    event->accept();
}

void LongTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu(*this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// --- Drag and drop ----------------------------------------------------------

void LongTextEdit::startDrag()
{
    const int start = selectionStart();
    const int end = selectionEnd();
    auto* drag = new QDrag(this);
    drag->setMimeData(selectionData());
    const Qt::DropAction action = drag->exec(m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
    // A move to elsewhere takes the text out of here; a move within the box
    // was done by the drop.
    if (action == Qt::MoveAction && drag->target() != this)
        deleteRange(start, end, Merge::None);
}

void LongTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_readOnly && event->mimeData()->hasText())
        event->acceptProposedAction();
}

void LongTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    m_dropCursor = positionAt(event->position());
    event->acceptProposedAction();
    update();
}

void LongTextEdit::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropCursor = -1;
    update();
}

void LongTextEdit::dropEvent(QDropEvent* event)
{
    m_dropCursor = -1;
    update();
    const std::optional<OwnText> own = ownText(event->mimeData());
    const QString dropped = own ? QString() : event->mimeData()->text();
    if ((!own && dropped.isNull()) || m_readOnly) {
        event->ignore();
        return;
    }
    int at = positionAt(event->position());
    const bool moveWithin = event->source() == this && event->dropAction() == Qt::MoveAction && hasSelectedText();
    if (moveWithin) {
        // The selection moves: out of its place, in at the drop point, as
        // one step of the history.
        const int start = selectionStart();
        const int end = selectionEnd();
        if (at >= start && at <= end) {
            event->ignore();
            return;
        }
        m_history.beginMacro(QStringLiteral("move"));
        deleteRange(start, end, Merge::None);
        if (at > end)
            at -= end - start;
        m_mergeOpen = false;
        if (!own)
            replaceFromUser(at, at, dropped);
        else if (!own->admitted.empty())
            replacePieces(at, at, own->admitted);
        m_history.endMacro();
        event->acceptProposedAction();
        return;
    }
    // A drop inserts at the drop point and replaces nothing. A cut drop of
    // which only a part goes in is a copy: moving would delete from the
    // source what did not go in; where the source offers no copy, it is
    // refused.
    PieceText::Pieces fitting;
    bool whole = true;
    if (own) {
        fitting = own->admitted;
        whole = own->whole;
    } else {
        const QString admitted = admittedText(currentForLimit(), at, at, dropped, m_userLimit);
        whole = admitted.size() == dropped.size();
        fitting = PieceText::piecesOf(admitted);
    }
    if (fitting.empty() || (!whole && !(event->possibleActions() & Qt::CopyAction))) {
        event->ignore();
        return;
    }
    m_mergeOpen = false;
    replacePieces(at, at, std::move(fitting));
    if (whole) {
        event->acceptProposedAction();
    } else {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LongTextEdit.h"

#include "layout/Presentation.h"
#include "ui/PiecesMimeData.h"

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
#include <limits>
#include <utility>

namespace ui {

void installTextBoxAccessibility(); // FieldEdit.cpp

namespace {
// The sunken border the boxes share.
constexpr int kBorder = layout::kBoxBorderPixels;
// Space between the text area and the text, left and right: where QLineEdit
// starts its text, so that both kinds of box draw a text at the same pixels
// (tests/ui/TextBoxTest.cpp compares them).
constexpr int kTextIndent = layout::kTextMarginPixels;
// How far around the cursor the text offered to an input method reaches.
constexpr int kSurroundingReach = 1024;

using Unit = TextModel::Unit;
using Merge = TextModel::Merge;

// The cursor stops QLineEdit moves by: QTextLayout's.
int layoutStop(const QString& window, int index, Unit unit, bool forward)
{
    const QTextLayout layout(window);
    const auto mode = unit == Unit::Word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    return forward ? layout.nextCursorPosition(index, mode) : layout.previousCursorPosition(index, mode);
}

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
           || (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

bool isBackspace(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Backspace
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
} // namespace

// What a key of the platform's standard bindings does: a move of the cursor
// (`target`), the anchor staying where it is when it `selects`; or any other
// `command`.
struct LongTextEdit::KeyBinding {
    QKeySequence::StandardKey key;
    int (*target)(const TextModel& model) = nullptr;
    void (*command)(LongTextEdit& box, const QKeyEvent& event) = nullptr;
    // The selection it leaves becomes the desktop's primary selection.
    bool selects = false;
    // Taken by the box before any shortcut of the window.
    bool beforeShortcuts = false;
};

const LongTextEdit::KeyBinding* LongTextEdit::bindingFor(const QKeyEvent* event)
{
    using Key = QKeySequence;
    using Box = LongTextEdit;
    // Where moves go.
    static constexpr auto nextCharacter = [](const TextModel& m) { return m.nextStop(m.cursor(), Unit::Character); };
    static constexpr auto previousCharacter = [](const TextModel& m) {
        return m.previousStop(m.cursor(), Unit::Character);
    };
    static constexpr auto nextWord = [](const TextModel& m) { return m.nextStop(m.cursor(), Unit::Word); };
    static constexpr auto previousWord = [](const TextModel& m) { return m.previousStop(m.cursor(), Unit::Word); };
    static constexpr auto start = [](const TextModel&) { return 0; };
    static constexpr auto end = [](const TextModel& m) { return m.length(); };
    // A character move with a selection goes to its end, as line edits do
    // on Linux desktops.
    static constexpr auto right = [](const TextModel& m) {
        return m.hasSelection() ? m.selectionEnd() : nextCharacter(m);
    };
    static constexpr auto left = [](const TextModel& m) {
        return m.hasSelection() ? m.selectionStart() : previousCharacter(m);
    };

    // Edits, done only in an editable box.
    static constexpr auto edit = [](Box& box, auto change) {
        if (!box.isReadOnly())
            change(box.m_model);
    };
    static constexpr auto undo = [](Box& box, const QKeyEvent&) { edit(box, [](TextModel& m) { m.undo(); }); };
    static constexpr auto redo = [](Box& box, const QKeyEvent&) { edit(box, [](TextModel& m) { m.redo(); }); };
    static constexpr auto paste = [](Box& box, const QKeyEvent& event) { box.pasteFrom(pasteSource(&event)); };
    // Forwards by a whole character (grapheme cluster).
    static constexpr auto deleteCharacter = [](Box& box, const QKeyEvent&) {
        edit(box, [](TextModel& m) { m.removeSelectionOr(m.cursor(), nextCharacter(m), Merge::Deleting); });
    };
    static constexpr auto deleteWordBack = [](Box& box, const QKeyEvent&) {
        edit(box, [](TextModel& m) { m.removeSelectionOr(previousWord(m), m.cursor(), Merge::None); });
    };
    static constexpr auto deleteWordForward = [](Box& box, const QKeyEvent&) {
        edit(box, [](TextModel& m) { m.removeSelectionOr(m.cursor(), nextWord(m), Merge::None); });
    };
    // Deletes to the end of the text, or all of it, through the clipboard.
    static constexpr auto cutFrom = [](Box& box, int from) {
        edit(box, [&](TextModel& m) {
            m.setSelection(from, m.length() - from);
            box.copy();
            m.remove(from, m.length());
        });
    };

    // In this order, the first that matches.
    static const KeyBinding kBindings[] = {
        {.key = Key::Undo, .command = undo, .beforeShortcuts = true},
        {.key = Key::Redo, .command = redo, .beforeShortcuts = true},
        {.key = Key::Copy, .command = [](Box& box, const QKeyEvent&) { box.copy(); }, .beforeShortcuts = true},
        {.key = Key::Cut, .command = [](Box& box, const QKeyEvent&) { box.cut(); }, .beforeShortcuts = true},
        {.key = Key::Paste, .command = paste, .beforeShortcuts = true},
        {.key = Key::SelectAll,
         .command = [](Box& box, const QKeyEvent&) { box.selectAll(); },
         .selects = true,
         .beforeShortcuts = true},
        {.key = Key::MoveToNextChar, .target = right},
        {.key = Key::MoveToPreviousChar, .target = left},
        {.key = Key::MoveToNextWord, .target = nextWord},
        {.key = Key::MoveToPreviousWord, .target = previousWord},
        {.key = Key::MoveToStartOfLine, .target = start},
        {.key = Key::MoveToStartOfBlock, .target = start},
        {.key = Key::MoveToStartOfDocument, .target = start},
        {.key = Key::MoveToEndOfLine, .target = end},
        {.key = Key::MoveToEndOfBlock, .target = end},
        {.key = Key::MoveToEndOfDocument, .target = end},
        {.key = Key::SelectNextChar, .target = nextCharacter, .selects = true},
        {.key = Key::SelectPreviousChar, .target = previousCharacter, .selects = true},
        {.key = Key::SelectNextWord, .target = nextWord, .selects = true},
        {.key = Key::SelectPreviousWord, .target = previousWord, .selects = true},
        {.key = Key::SelectStartOfLine, .target = start, .selects = true},
        {.key = Key::SelectStartOfBlock, .target = start, .selects = true},
        {.key = Key::SelectStartOfDocument, .target = start, .selects = true},
        {.key = Key::SelectEndOfLine, .target = end, .selects = true},
        {.key = Key::SelectEndOfBlock, .target = end, .selects = true},
        {.key = Key::SelectEndOfDocument, .target = end, .selects = true},
        {.key = Key::Delete, .command = deleteCharacter},
        {.key = Key::DeleteStartOfWord, .command = deleteWordBack},
        {.key = Key::DeleteEndOfWord, .command = deleteWordForward},
        {.key = Key::DeleteEndOfLine,
         .command = [](Box& box, const QKeyEvent&) { cutFrom(box, box.m_model.cursor()); }},
        {.key = Key::DeleteCompleteLine, .command = [](Box& box, const QKeyEvent&) { cutFrom(box, 0); }},
    };
    for (const KeyBinding& binding : kBindings) {
        if (event->matches(binding.key))
            return &binding;
    }
    return nullptr;
}

LongTextEdit::LongTextEdit(int userLimit, QWidget* parent)
    : QWidget(parent)
    , m_model(userLimit, layoutStop)
{
    m_model.setObserver(this);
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
    m_model.setObserver(nullptr);
}

void LongTextEdit::textEdited(int at, const PieceText::Pieces& removed, const PieceText::Pieces& inserted)
{
    // The first unit shown stays on the same character where it can.
    const auto removedLength = static_cast<int>(PieceText::lengthOf(removed));
    const auto insertedLength = static_cast<int>(PieceText::lengthOf(inserted));
    if (m_shownStart > at)
        m_shownStart = std::max(at, m_shownStart + insertedLength - removedLength);
    m_shownStart = std::min(m_shownStart, m_model.length());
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
    ensureCursorShown();
    restartBlink();
    update();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    if (QAccessible::isActive()) {
        const int cursor = m_model.cursor();
        const int anchor = m_model.anchor();
        QAccessibleTextCursorEvent cursorEvent(this, cursor);
        QAccessible::updateAccessibility(&cursorEvent);
        QAccessibleTextSelectionEvent selectionEvent(this, std::min(anchor, cursor), std::max(anchor, cursor));
        QAccessible::updateAccessibility(&selectionEvent);
    }
}

void LongTextEdit::writeText(const QString& text)
{
    m_preedit.clear();
    m_shownStart = 0;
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
    m_model.remove(selectionStart(), selectionEnd());
}

void LongTextEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    // As in QLineEdit, a clipboard without text pastes an empty text: it
    // deletes the selection.
    const int cursor = m_model.cursor();
    const int start = hasSelectedText() ? selectionStart() : cursor;
    const int end = hasSelectedText() ? selectionEnd() : cursor;
    m_model.closeStep();
    m_model.insert(start, end,
                   PiecesMimeData::offered(QGuiApplication::clipboard()->mimeData(mode)).value_or(PieceText::Pieces()));
}

void LongTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool editable = !isReadOnly();
    const KeyBinding* binding = nullptr;
    if (isKeypadDecimalKey(event)) {
        if (editable)
            m_model.type(QString(m_keypadSeparator));
    } else if ((binding = bindingFor(event)) != nullptr) {
        if (binding->target != nullptr)
            m_model.moveCursor(binding->target(m_model), binding->selects);
        else
            binding->command(*this, *event);
    } else if (isBackspace(event)) {
        // Backwards by one code point, so that an accent typed last goes alone.
        const int cursor = m_model.cursor();
        if (editable)
            m_model.removeSelectionOr(m_model.previousCodePoint(cursor), cursor, Merge::Deleting);
    } else if (typesText(event)) {
        if (editable)
            m_model.type(event->text());
    } else {
        event->ignore();
        return;
    }
    event->accept();
    if (binding != nullptr && binding->selects && hasSelectedText()
        && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setMimeData(selectionData(), QClipboard::Selection);
}

bool LongTextEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const KeyBinding* binding = bindingFor(key);
        if ((binding != nullptr && binding->beforeShortcuts) || typesText(key)) {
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
        if (from < 0) {
            const int size = m_model.length();
            from = std::clamp(m_model.cursor() + event->replacementStart(), 0, size);
            to = std::clamp(from + event->replacementLength(), from, size);
        }
        m_model.closeStep();
        m_model.insert(from, to, committed);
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
    const int cursor = m_model.cursor();
    const int anchor = m_model.anchor();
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
    const int size = m_model.length();
    const int cursor = m_model.cursor();
    const int span = shownSpan();
    const QFontMetrics metrics(font());
    const int room = lineRect().width() - style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this)
                     - metrics.horizontalAdvance(m_preedit);
    const auto fits = [&](int from, int to) {
        return to - from <= span && metrics.horizontalAdvance(mid(from, to - from)) <= room;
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
    if (cursor < start)
        start = cursor; // scrolled left: the cursor at the left edge
    else if (!fits(start, cursor))
        start = firstFitting(std::max(start, cursor - span), cursor); // at the right edge
    // Scrolled with the end of the text in view: no empty room after it.
    if (start > 0 && size - start <= span)
        start = std::min(start, firstFitting(std::max(0, size - span), size));
    const PieceText& text = m_model.text();
    if (start > 0 && start < size && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
        ++start;
    m_shownStart = start;
}

int LongTextEdit::Shown::indexOf(int position) const
{
    const int at = std::clamp(position - start, 0, end - start);
    const bool afterComposition = at > preeditAt || (at == preeditAt && !preedit.isEmpty() && position > cursor);
    return afterComposition ? at + static_cast<int>(preedit.size()) : at;
}

const LongTextEdit::Shown& LongTextEdit::shown() const
{
    const QRect line = lineRect();
    const int cursor = m_model.cursor();
    const Shown* last = m_shown.get();
    const bool current = last != nullptr && last->version == m_model.version() && last->start == m_shownStart
                         && last->line == line && last->preedit == m_preedit
                         && (m_preedit.isEmpty() || last->cursor == cursor) && last->font == font()
                         && last->direction == layoutDirection();
    if (!current) {
        auto fresh = std::make_unique<Shown>();
        fresh->version = m_model.version();
        fresh->start = m_shownStart;
        fresh->line = line;
        fresh->preedit = m_preedit;
        fresh->font = font();
        fresh->direction = layoutDirection();
        fresh->cursor = cursor;
        QString part = mid(m_shownStart, shownSpan() + 2);
        fresh->end = m_shownStart + static_cast<int>(part.size());
        // Control characters show as blanks, as in the other boxes: a single
        // line has no place for a tab stop or a line end.
        for (QChar& ch : part) {
            if (ch.unicode() < 0x20 || ch == u'\u2028' || ch == u'\u2029' || ch == u'\ufeff')
                ch = QChar(u' ');
        }
        const int preeditAt = std::clamp(cursor - m_shownStart, 0, static_cast<int>(part.size()));
        if (!m_preedit.isEmpty()) {
            part.insert(preeditAt, m_preedit);
            QTextLayout::FormatRange composition;
            composition.start = preeditAt;
            composition.length = static_cast<int>(m_preedit.size());
            composition.format.setFontUnderline(true);
            fresh->layout.setFormats({composition});
        }
        QTextLayout& layout = fresh->layout;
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
        const QFontMetrics metrics(font());
        fresh->origin = QPointF(line.x(), line.y() - (qRound(layout.lineAt(0).ascent()) - metrics.ascent()));
        m_shown = std::move(fresh);
    }
    // Without a composition the layout does not depend on the cursor.
    m_shown->cursor = cursor;
    m_shown->preeditAt = std::clamp(cursor - m_shown->start, 0, m_shown->end - m_shown->start);
    return *m_shown;
}

QRect LongTextEdit::cursorRect() const
{
    const Shown& part = shown();
    const int index = part.preeditAt + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
    const int x = qRound(part.origin.x() + part.layout.lineAt(0).cursorToX(index));
    return QRect(x, part.line.y(), style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this),
                 part.line.height());
}

int LongTextEdit::positionAt(QPointF point, bool scrollBack) const
{
    const Shown& part = shown();
    const qreal x = point.x() - part.origin.x();
    if (scrollBack && x < 0 && part.start > 0)
        return m_model.previousStop(part.start, Unit::Character);
    int index = part.layout.lineAt(0).xToCursor(x);
    if (!m_preedit.isEmpty() && index > part.preeditAt)
        index = std::max(part.preeditAt, index - static_cast<int>(m_preedit.size()));
    return std::clamp(part.start + index, 0, m_model.length());
}

QRect LongTextEdit::characterRect(int offset) const
{
    const int size = m_model.length();
    if (offset < 0 || offset >= size)
        return {};
    const Shown& part = shown();
    const QTextLine line = part.layout.lineAt(0);
    const PieceText& text = m_model.text();
    const bool pair = offset + 1 < size && text.at(offset).isHighSurrogate() && text.at(offset + 1).isLowSurrogate();
    const int next = offset + (pair ? 2 : 1);
    if (offset >= part.start && next <= part.end) {
        const qreal left = part.origin.x() + line.cursorToX(part.indexOf(offset));
        const qreal right = part.origin.x() + line.cursorToX(part.indexOf(next));
        return QRect(qRound(left), part.line.y(), std::max(1, qRound(right - left)), part.line.height());
    }
    // Scrolled out of view: beside the text shown, on the side it lies, at
    // the font's average width a character (measuring every character in
    // between would take as long as the text is).
    const QFontMetrics metrics(font());
    const qint64 width = std::max(1, metrics.averageCharWidth());
    const qint64 x = offset < part.start
                         ? static_cast<qint64>(part.origin.x()) - static_cast<qint64>(part.start - offset) * width
                         : static_cast<qint64>(part.origin.x() + line.naturalTextWidth())
                               + static_cast<qint64>(offset - part.end) * width;
    const qint64 limit = std::numeric_limits<int>::max() / 2;
    return QRect(static_cast<int>(std::clamp(x, -limit, limit)), part.line.y(), static_cast<int>(width),
                 part.line.height());
}

void LongTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initPanel(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect clip = textClip();
    painter.setClipRect(clip);

    const Shown& part = shown();
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange selected;
        selected.start = part.indexOf(selectionStart());
        selected.length = part.indexOf(selectionEnd()) - selected.start;
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        if (selected.length > 0)
            selections.append(selected);
    }
    painter.setPen(palette().text().color());
    part.layout.draw(&painter, part.origin, selections, clip);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    if (m_dropCursor >= 0)
        part.layout.drawCursor(&painter, part.origin, part.indexOf(m_dropCursor), cursorWidth);
    else if (m_caretShown && !isReadOnly())
        part.layout.drawCursor(&painter, part.origin, part.preeditAt + (m_preedit.isEmpty() ? 0 : m_preeditCursor),
                               cursorWidth);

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
    m_model.closeStep();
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

void LongTextEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    const int position = positionAt(event->position(), true);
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
        m_model.moveCursor(position, extend);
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
        m_model.moveCursor(positionAt(event->position(), true), true);
}

void LongTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::LeftButton) {
        if (m_mayDrag) {
            m_mayDrag = false;
            m_model.moveCursor(positionAt(event->position(), true), false);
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
    const auto [start, end] = m_model.wordAt(positionAt(event->position(), true));
    m_model.setSelection(start, end - start);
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

void LongTextEdit::startDrag()
{
    const int start = selectionStart();
    const int end = selectionEnd();
    auto* drag = new QDrag(this);
    drag->setMimeData(selectionData());
    const Qt::DropAction action = drag->exec(isReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
    // A move to elsewhere takes the text out of here; a move within the box
    // was done by the drop.
    if (action == Qt::MoveAction && drag->target() != this)
        m_model.remove(start, end);
}

void LongTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isReadOnly() && event->mimeData()->hasText())
        event->acceptProposedAction();
}

void LongTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    m_dropCursor = positionAt(event->position(), true);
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
    const std::optional<PieceText::Pieces> dropped = PiecesMimeData::offered(event->mimeData());
    if (!dropped || isReadOnly()) {
        event->ignore();
        return;
    }
    int at = positionAt(event->position(), true);
    if (event->source() == this && event->dropAction() == Qt::MoveAction && hasSelectedText()) {
        // The selection moves: out of its place, in at the drop point, as
        // one step of the history.
        const int start = selectionStart();
        const int end = selectionEnd();
        if (at >= start && at <= end) {
            event->ignore();
            return;
        }
        m_model.beginStep();
        m_model.remove(start, end);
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
    if (admission.pieces.empty() || (!admission.whole && !(event->possibleActions() & Qt::CopyAction))) {
        event->ignore();
        return;
    }
    m_model.closeStep();
    m_model.insert(at, at, *dropped);
    if (admission.whole) {
        event->acceptProposedAction();
    } else {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

} // namespace ui

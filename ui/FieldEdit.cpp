// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FieldEdit.h"

#include "ui/FieldEditAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

namespace ui {

namespace {
// The sunken 3-D border: two pixels on each side.
constexpr int kBorder = 2;
// QLineEdit's own space between its text margins and the text, left and right.
constexpr int kLineMargin = 2;

// Characters that end a line: CR (also the first of CRLF), LF, LINE
// SEPARATOR, PARAGRAPH SEPARATOR. A single-line box keeps what comes before.
bool isLineBreak(QChar ch)
{
    const char16_t u = ch.unicode();
    return u == u'\r' || u == u'\n' || u == u'\u2028' || u == u'\u2029';
}

QStringView firstLine(QStringView text)
{
    const auto end = std::find_if(text.begin(), text.end(), isLineBreak);
    return text.first(end - text.begin());
}

// Characters (code points) in `text`: a surrogate pair counts as one.
qsizetype characterCount(QStringView text)
{
    qsizetype lowSurrogates = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            ++lowSurrogates;
    }
    return text.size() - lowSurrogates;
}

// The first `characters` characters of `text`, never half a surrogate pair.
QStringView firstCharacters(QStringView text, qsizetype characters)
{
    qsizetype units = 0;
    for (qsizetype taken = 0; taken < characters && units < text.size(); ++taken) {
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size()
                          && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.first(units);
}

// What of `inserted` may go in when the units [start, end) of `current` are
// replaced, under a limit of `limit` characters (0: none): its first line,
// cut to the room the limit leaves.
QString admissibleIn(QStringView current, QStringView inserted, int start, int end, int limit)
{
    const QStringView line = firstLine(inserted);
    if (limit == 0)
        return line.toString();
    start = std::clamp(start, 0, static_cast<int>(current.size()));
    end = std::clamp(end, start, static_cast<int>(current.size()));
    const qsizetype keptCharacters = characterCount(current.first(start)) + characterCount(current.sliced(end));
    const qsizetype room = std::max<qsizetype>(0, limit - keptCharacters);
    return firstCharacters(line, room).toString();
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&FieldEditAccessible::create);
        return true;
    }();
    Q_UNUSED(installed);
}
} // namespace

FieldEdit::FieldEdit(int userLimit, QWidget* parent)
    : QLineEdit(parent)
    , m_userLimit(userLimit)
{
    installAccessibleFactory();
    // The border is drawn by paintEvent; the style's own frame would take
    // more room and look different from the other sunken boxes.
    setFrame(false);
    setTextMargins(kBorder, kBorder, kBorder, kBorder);
    // Never cut anything: the limit is applied where text comes in.
    setMaxLength(std::numeric_limits<int>::max());
    // QLineEdit's line control, its child, blinks the caret with a timer, and
    // each blink measures where the cursor is across the whole text: for a
    // long text, drawn with a steady caret here, those blinks are held back.
    for (QObject* child : children()) {
        if (qstrcmp(child->metaObject()->className(), "QWidgetLineControl") == 0) {
            m_lineControl = child;
            child->installEventFilter(this);
        }
    }
    connect(this, &QLineEdit::textChanged, this, &FieldEdit::syncEchoMode);
}

void FieldEdit::syncEchoMode()
{
    const EchoMode wanted = showsLongText() ? NoEcho : Normal;
    if (echoMode() != wanted)
        setEchoMode(wanted);
}

void FieldEdit::undo() { stepHistory(&QLineEdit::undo); }

void FieldEdit::redo() { stepHistory(&QLineEdit::redo); }

void FieldEdit::stepHistory(void (QLineEdit::*step)())
{
    // The line control undoes and redoes only shown text: a long text is
    // shown for the step.
    if (echoMode() != Normal)
        setEchoMode(Normal);
    (this->*step)();
    syncEchoMode();
}

void FieldEdit::copy() const
{
    if (echoMode() == Normal)
        QLineEdit::copy();
    else
        copyTo(QClipboard::Clipboard);
}

void FieldEdit::cut()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    copy();
    del();
}

void FieldEdit::copyTo(QClipboard::Mode mode) const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), mode);
}

namespace {
// The character (grapheme cluster) boundary after (or before) `at` in
// `text`, looking no further than `reach` units away; the far end of that
// reach if none.
int graphemeAfter(const QString& text, int at, int reach)
{
    const int length = std::min(reach, static_cast<int>(text.size()) - at);
    if (length <= 0)
        return at;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + at, length);
    const qsizetype next = finder.toNextBoundary();
    return at + static_cast<int>(next < 0 ? length : next);
}

int graphemeBefore(const QString& text, int at, int reach)
{
    const int from = std::max(0, at - reach);
    if (at <= from)
        return at;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, at - from);
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    return from + static_cast<int>(previous < 0 ? 0 : previous);
}

// A character (grapheme cluster) is never longer than this.
constexpr int kCharacterReach = 64;
} // namespace

int FieldEdit::characterAfter(int position) const
{
    return graphemeAfter(text(), position, kCharacterReach);
}

int FieldEdit::characterBefore(int position) const
{
    return graphemeBefore(text(), position, kCharacterReach);
}

namespace {
// Punctuation at which the line edit's word moves stop, as QTextLayout has it.
bool isWordSeparator(QChar ch)
{
    return QStringView(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(ch);
}
} // namespace

int FieldEdit::wordAfter(int position) const
{
    // As the line edit moves: past a run of separators or the rest of a
    // word, then past the blanks that follow.
    const QString all = text();
    const int length = static_cast<int>(all.size());
    int at = position;
    if (at < length && isWordSeparator(all[at])) {
        while (at < length && isWordSeparator(all[at]))
            ++at;
    } else {
        while (at < length && !all[at].isSpace() && !isWordSeparator(all[at]))
            ++at;
    }
    while (at < length && all[at].isSpace())
        ++at;
    return at;
}

int FieldEdit::wordBefore(int position) const
{
    const QString all = text();
    int at = position;
    while (at > 0 && all[at - 1].isSpace())
        --at;
    if (at > 0 && isWordSeparator(all[at - 1])) {
        while (at > 0 && isWordSeparator(all[at - 1]))
            --at;
    } else {
        while (at > 0 && !all[at - 1].isSpace() && !isWordSeparator(all[at - 1]))
            --at;
    }
    return at;
}

void FieldEdit::moveTo(int position, bool select)
{
    if (select) {
        const int anchor = selectionAnchor();
        setSelection(anchor, position - anchor);
        if (QGuiApplication::clipboard()->supportsSelection())
            copyTo(QClipboard::Selection);
    } else {
        setCursorPosition(position);
    }
    update();
}

bool FieldEdit::longTextKey(QKeyEvent* event)
{
    // What the line control does only for shown text; the rest is its own.
    const int cursor = cursorPosition();
    const bool editable = !isReadOnly();
    const auto selectTo = [this, cursor](int position) { setSelection(cursor, position - cursor); };
    // Deletes the selection, or else from the cursor to `position`.
    const auto deleteTo = [&](int position) {
        if (!editable)
            return;
        if (!hasSelectedText())
            selectTo(position);
        del();
    };
    if (event->matches(QKeySequence::Undo)) {
        if (editable)
            undo();
    } else if (event->matches(QKeySequence::Redo)) {
        if (editable)
            redo();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        if (editable)
            cut();
    } else if (event->matches(QKeySequence::MoveToNextChar)) {
        moveTo(hasSelectedText() ? selectionEnd() : characterAfter(cursor), false);
    } else if (event->matches(QKeySequence::MoveToPreviousChar)) {
        moveTo(hasSelectedText() ? selectionStart() : characterBefore(cursor), false);
    } else if (event->matches(QKeySequence::SelectNextChar)) {
        moveTo(characterAfter(cursor), true);
    } else if (event->matches(QKeySequence::SelectPreviousChar)) {
        moveTo(characterBefore(cursor), true);
    } else if (event->matches(QKeySequence::MoveToNextWord)) {
        moveTo(wordAfter(cursor), false);
    } else if (event->matches(QKeySequence::MoveToPreviousWord)) {
        moveTo(wordBefore(cursor), false);
    } else if (event->matches(QKeySequence::SelectNextWord)) {
        moveTo(wordAfter(cursor), true);
    } else if (event->matches(QKeySequence::SelectPreviousWord)) {
        moveTo(wordBefore(cursor), true);
    } else if (event->matches(QKeySequence::Delete)) {
        deleteTo(characterAfter(cursor));
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteTo(wordAfter(cursor));
    } else if (event->matches(QKeySequence::DeleteStartOfWord)
               || (event->key() == Qt::Key_Backspace && (event->modifiers() & Qt::ControlModifier))) {
        deleteTo(wordBefore(cursor));
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        if (editable) {
            selectTo(static_cast<int>(text().size()));
            copy();
            del();
        }
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        if (editable) {
            selectAll();
            copy();
            del();
        }
    } else {
        return false;
    }
    return true;
}

bool FieldEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineControl && event->type() == QEvent::Timer && showsLongText())
        return true;
    return QLineEdit::eventFilter(watched, event);
}

void FieldEdit::writeText(const QString& text)
{
    replaceWhole(text);
    setCursorPosition(0);
}

void FieldEdit::replaceWhole(const QString& text)
{
    if (text.size() > kLongText)
        setEchoMode(NoEcho); // before the line control would lay it out
    setText(text);
}

QString FieldEdit::admissible(QStringView inserted, int start, int end) const
{
    return admissibleIn(text(), inserted, start, end, m_userLimit);
}

std::pair<int, int> FieldEdit::insertionRange() const
{
    if (hasSelectedText())
        return {selectionStart(), selectionEnd()};
    return {cursorPosition(), cursorPosition()};
}

int FieldEdit::selectionAnchor() const
{
    if (!hasSelectedText())
        return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

bool FieldEdit::replaceFromUser(int start, int end, const QString& inserted)
{
    if (isReadOnly())
        return false;
    const QString fitting = admissible(inserted, start, end);
    if (fitting.isEmpty() && !inserted.isEmpty())
        return false;
    replaceAdmitted(start, end, fitting);
    return true;
}

void FieldEdit::replaceAdmitted(int start, int end, const QString& fitting)
{
    if (fitting.size() > kLargestUndoableInsertion) {
        // The line control would keep one undo record per character (20
        // bytes each, in a vector that doubles as it grows): hundreds of
        // megabytes for a text of ten million. The insertion replaces the
        // whole text instead, and the undo history starts afresh from it.
        QString whole = text();
        whole.replace(start, end - start, fitting);
        replaceWhole(whole);
        setCursorPosition(start + static_cast<int>(fitting.size()));
        return;
    }
    separateUndoStep();
    if (end > start)
        setSelection(start, end - start);
    else
        setCursorPosition(start);
    if (!fitting.isEmpty())
        insert(fitting);
    else if (end > start)
        del();
    separateUndoStep();
}

void FieldEdit::separateUndoStep()
{
    // The line control starts a new undo step whenever its cursor moves, so
    // step away and back, keeping the selection as it was.
    const int length = static_cast<int>(text().size());
    if (length == 0)
        return;
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int selected = selectionLength();
    setCursorPosition(cursor < length ? cursor + 1 : cursor - 1);
    setCursorPosition(cursor);
    if (selected > 0) {
        if (cursor == start)
            setSelection(start + selected, -selected);
        else
            setSelection(start, selected);
    }
}

void FieldEdit::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

void FieldEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    const auto [start, end] = insertionRange();
    const QString fitting = admissible(pasted, start, end);
    if (fitting.isEmpty() && !pasted.isEmpty())
        return;
    // A paste that goes in whole is the line edit's own, an undo step of its own.
    if (mode == QClipboard::Clipboard && fitting.size() == pasted.size()
        && pasted.size() <= kLargestUndoableInsertion) {
        QLineEdit::paste();
        return;
    }
    replaceAdmitted(start, end, fitting);
}

void FieldEdit::keyPressEvent(QKeyEvent* event)
{
    if (echoMode() == NoEcho && longTextKey(event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) {
            // Ctrl+Shift+Insert pastes the selection where the desktop has one.
            const bool selection = event->key() == Qt::Key_Insert
                                   && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                   && QGuiApplication::clipboard()->supportsSelection();
            pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        }
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The line control inserts the key's text over the selection when the key
    // is no command; commands match on the key, so cutting the text that
    // goes with one changes nothing.
    const auto [start, end] = insertionRange();
    const QString fitting = admissible(typed, start, end);
    if (fitting == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent cut(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                  event->nativeVirtualKey(), event->nativeModifiers(), fitting, event->isAutoRepeat(),
                  event->count(), event->device());
    QLineEdit::keyPressEvent(&cut);
    event->setAccepted(cut.isAccepted());
}

void FieldEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A middle click pastes the desktop's selection where there is one (the
    // press has already moved the cursor to the click).
    const bool pastesSelection = event->button() == Qt::MiddleButton && !isReadOnly()
                                 && QGuiApplication::clipboard()->supportsSelection();
    if (!pastesSelection) {
        QLineEdit::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && echoMode() == NoEcho
            && QGuiApplication::clipboard()->supportsSelection())
            copyTo(QClipboard::Selection);
        return;
    }
    deselect();
    pasteFrom(QClipboard::Selection);
    // The rest of the release, without the line edit's own paste.
    QMouseEvent rest(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                     Qt::NoButton, event->buttons(), event->modifiers(), event->pointingDevice());
    QLineEdit::mouseReleaseEvent(&rest);
    event->setAccepted(rest.isAccepted());
}

void FieldEdit::dropEvent(QDropEvent* event)
{
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A drop inserts at the drop point and replaces nothing.
    const bool longText = showsLongText();
    const int at = longText ? longTextPositionAt(event->position().x())
                            : cursorPositionAt(event->position().toPoint());
    const QString fitting = admissible(dropped, at, at);
    const bool whole = fitting.size() == dropped.size();
    if (whole && fitting.size() <= kLargestUndoableInsertion && !longText) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A cut drop is a copy: moving would delete from the source the part
    // that did not go in. Where the source offers no copy, it is refused.
    if (fitting.isEmpty() || (!whole && !(event->possibleActions() & Qt::CopyAction))) {
        event->ignore();
        return;
    }
    if (fitting.size() > kLargestUndoableInsertion || longText) {
        replaceAdmitted(at, at, fitting);
        if (whole)
            event->acceptProposedAction();
        else {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        }
        return;
    }
    QMimeData cutData;
    cutData.setText(fitting);
    QDropEvent cut(event->position(), Qt::CopyAction, &cutData, event->buttons(), event->modifiers());
    QLineEdit::dropEvent(&cut);
    if (cut.isAccepted()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void FieldEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The commit goes in over the selection and over the replacement range,
    // which is relative to the cursor once the selection is gone.
    QString rest = text();
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        rest.remove(selectionStart(), selectionLength());
        cursor = selectionStart();
    }
    const int size = static_cast<int>(rest.size());
    const int from = std::clamp(cursor + event->replacementStart(), 0, size);
    const int to = std::clamp(from + event->replacementLength(), from, size);
    const QString fitting = admissibleIn(rest, committed, from, to, m_userLimit);
    if (fitting.size() > kLargestUndoableInsertion && !(hasSelectedText() && event->replacementLength() != 0)) {
        // Too large for the undo history: the preedit as the event says, the
        // commit over the selection or the replacement range.
        QInputMethodEvent preeditOnly(event->preeditString(), event->attributes());
        const bool selected = hasSelectedText();
        const int start = selected ? selectionStart() : from;
        const int end = selected ? selectionEnd() : to;
        replaceAdmitted(start, end, fitting);
        QLineEdit::inputMethodEvent(&preeditOnly);
        event->setAccepted(preeditOnly.isAccepted());
        return;
    }
    if (fitting == committed) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    if (!fitting.isEmpty())
        cut.setCommitString(fitting, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&cut);
    event->setAccepted(cut.isAccepted());
}

QVariant FieldEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImMaximumTextLength && m_userLimit != 0)
        return m_userLimit;
    if (query == Qt::ImCursorRectangle && showsLongText())
        return longTextCursorRect();
    return QLineEdit::inputMethodQuery(query);
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (menu == nullptr)
        return;
    // The menu's Paste calls QLineEdit::paste() directly; route it here. It
    // is known by its caption, as QLineEdit names it (before the shortcut).
    // With a long text (no echo) Undo, Redo, Cut and Copy go here too.
    const bool longText = echoMode() == NoEcho;
    const auto reroute = [this](QAction* action, auto slot) {
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, slot);
    };
    for (QAction* action : menu->actions()) {
        const QString caption = action->text().section(u'\t', 0, 0);
        if (caption == QLineEdit::tr("&Paste")) {
            reroute(action, &FieldEdit::paste);
        } else if (longText && caption == QLineEdit::tr("&Undo")) {
            action->setEnabled(!isReadOnly());
            reroute(action, &FieldEdit::undo);
        } else if (longText && caption == QLineEdit::tr("&Redo")) {
            action->setEnabled(!isReadOnly());
            reroute(action, &FieldEdit::redo);
        } else if (longText && caption == QLineEdit::tr("Cu&t")) {
            action->setEnabled(!isReadOnly() && hasSelectedText());
            reroute(action, &FieldEdit::cut);
        } else if (longText && caption == QLineEdit::tr("&Copy")) {
            action->setEnabled(hasSelectedText());
            reroute(action, &FieldEdit::copy);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FieldEdit::paintEvent(QPaintEvent* event)
{
    if (showsLongText())
        paintLongText();
    else
        QLineEdit::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
}

QRect FieldEdit::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return contents.marginsRemoved(textMargins()).adjusted(kLineMargin, 0, -kLineMargin, 0);
}

QString FieldEdit::shownPart(int* start) const
{
    const QString all = text();
    const QRect area = textArea();
    const QFontMetrics metrics(font());
    // No character is narrower than two pixels, so this many units fill the area.
    const int span = std::max(1, area.width() / 2 + 2);
    const int cursor = cursorPosition();
    int first = std::clamp(m_shownStart, 0, static_cast<int>(all.size()));
    if (cursor < first)
        first = cursor;
    first = std::max(first, cursor - span);
    // The first start from which the cursor still shows inside the area.
    const int room = area.width() - style()->pixelMetric(QStyle::PM_TextCursorWidth);
    int low = first;
    int high = cursor;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (metrics.horizontalAdvance(QStringView(all).sliced(middle, cursor - middle).toString()) <= room)
            high = middle;
        else
            low = middle + 1;
    }
    first = low;
    if (first > 0 && first < all.size() && all[first].isLowSurrogate() && all[first - 1].isHighSurrogate())
        ++first;
    m_shownStart = first;
    *start = first;
    QString part = all.mid(first, span + 2);
    // As QLineEdit shows them: control characters as spaces.
    for (QChar& ch : part) {
        if (ch.unicode() < 0x20)
            ch = QChar(u' ');
    }
    return part;
}

namespace {
// One line of `part` in the window's font, never wrapped.
void layOut(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}
} // namespace

int FieldEdit::longTextPositionAt(qreal x) const
{
    int start = 0;
    QTextLayout layout(shownPart(&start), font());
    layOut(layout);
    return start + layout.lineAt(0).xToCursor(x - textArea().x());
}

QRect FieldEdit::longTextCursorRect() const
{
    int start = 0;
    QTextLayout layout(shownPart(&start), font());
    layOut(layout);
    const QRect area = textArea();
    const QFontMetrics metrics(font());
    const int x = area.x() + qRound(layout.lineAt(0).cursorToX(cursorPosition() - start));
    const int y = area.y() + (area.height() - metrics.height() + 1) / 2;
    return QRect(x, y, style()->pixelMetric(QStyle::PM_TextCursorWidth), metrics.height());
}

void FieldEdit::paintLongText()
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = textArea();
    painter.setClipRect(area.adjusted(-kLineMargin, 0, kLineMargin, 0));

    int start = 0;
    QTextLayout layout(shownPart(&start), font());
    layOut(layout);
    const int shown = static_cast<int>(layout.text().size());
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange selected;
        selected.start = std::clamp(selectionStart() - start, 0, shown);
        selected.length = std::clamp(selectionEnd() - start, 0, shown) - selected.start;
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        if (selected.length > 0)
            selections.append(selected);
    }
    const QFontMetrics metrics(font());
    const QPointF origin(area.x(), area.y() + (area.height() - metrics.height() + 1) / 2);
    painter.setPen(palette().text().color());
    layout.draw(&painter, origin, selections, area);
    // A steady caret: the line edit's blink repaints only where it would
    // draw its own.
    if (hasFocus() && !isReadOnly())
        layout.drawCursor(&painter, origin, cursorPosition() - start, style()->pixelMetric(QStyle::PM_TextCursorWidth));
}

void FieldEdit::mousePressEvent(QMouseEvent* event)
{
    if (!showsLongText() || event->button() == Qt::RightButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const int position = longTextPositionAt(event->position().x());
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        const int anchor = selectionAnchor();
        setSelection(anchor, position - anchor);
        m_dragAnchor = anchor;
    } else {
        setCursorPosition(position);
        m_dragAnchor = event->button() == Qt::LeftButton ? position : -1;
    }
    update();
    event->accept();
}

void FieldEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!showsLongText() || !(event->buttons() & Qt::LeftButton) || m_dragAnchor < 0) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const int position = longTextPositionAt(event->position().x());
    setSelection(m_dragAnchor, position - m_dragAnchor);
    update();
    event->accept();
}

void FieldEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!showsLongText() || event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer, as QLineEdit selects it.
    int start = 0;
    const QString part = shownPart(&start);
    const int at = longTextPositionAt(event->position().x()) - start;
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, part);
    words.setPosition(std::clamp(at, 0, static_cast<int>(part.size())));
    const int wordStart = words.isAtBoundary() ? at : static_cast<int>(words.toPreviousBoundary());
    words.setPosition(std::clamp(at, 0, static_cast<int>(part.size())));
    const int wordEnd = static_cast<int>(words.toNextBoundary());
    if (wordStart >= 0 && wordEnd > wordStart)
        setSelection(start + wordStart, wordEnd - wordStart);
    m_dragAnchor = -1;
    update();
    event->accept();
}

void FieldEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (!showsLongText()) {
        QLineEdit::dragMoveEvent(event);
        return;
    }
    if (!isReadOnly() && event->mimeData()->hasText()) {
        event->acceptProposedAction();
        setCursorPosition(longTextPositionAt(event->position().x()));
        update();
    }
}

} // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KeyTable.h"

#include "ui/TextBox.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace ui {

using textmodel::TextModel;

namespace {
using Unit = TextModel::Unit;
using Merge = TextModel::Merge;

// What a key types, if anything: printable text, a format character, a
// private-use character or a character outside the BMP; not with Ctrl alone
// (a command), but with AltGr (Ctrl+Alt) as some layouts type characters.
bool typesText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse
           || (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

bool isBackspace(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Backspace
           && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
} // namespace

// What a key of the platform's standard bindings does: a move of the cursor
// (`target`), the anchor staying where it is when it `selects`; or any other
// `command`.
struct KeyTable::Binding {
    QKeySequence::StandardKey key;
    int (*target)(const TextModel& model) = nullptr;
    void (*command)(TextModel& model, Clipboard& clipboard, const QKeyEvent& event) = nullptr;
    // The selection it leaves becomes the desktop's primary selection.
    bool selects = false;
    // Taken by the box before any shortcut of the window.
    bool beforeShortcuts = false;
};

const KeyTable::Binding* KeyTable::bindingFor(const QKeyEvent& event)
{
    using Key = QKeySequence;
    using Board = Clipboard;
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
    static constexpr auto edit = [](TextModel& model, auto change) {
        if (!model.isReadOnly())
            change(model);
    };
    static constexpr auto undo = [](TextModel& m, Board&, const QKeyEvent&) {
        edit(m, [](TextModel& e) { e.undo(); });
    };
    static constexpr auto redo = [](TextModel& m, Board&, const QKeyEvent&) {
        edit(m, [](TextModel& e) { e.redo(); });
    };
    static constexpr auto copy = [](TextModel&, Board& board, const QKeyEvent&) { board.copy(); };
    static constexpr auto cut = [](TextModel&, Board& board, const QKeyEvent&) { board.cut(); };
    static constexpr auto paste = [](TextModel&, Board& board, const QKeyEvent& event) {
        board.pasteFrom(pasteSource(&event));
    };
    static constexpr auto selectAll = [](TextModel& m, Board&, const QKeyEvent&) { m.selectAll(); };
    // Forwards by a whole character (grapheme cluster).
    static constexpr auto deleteCharacter = [](TextModel& m, Board&, const QKeyEvent&) {
        edit(m, [](TextModel& e) { e.removeSelectionOr(e.cursor(), nextCharacter(e), Merge::Deleting); });
    };
    static constexpr auto deleteWordBack = [](TextModel& m, Board&, const QKeyEvent&) {
        edit(m, [](TextModel& e) { e.removeSelectionOr(previousWord(e), e.cursor(), Merge::None); });
    };
    static constexpr auto deleteWordForward = [](TextModel& m, Board&, const QKeyEvent&) {
        edit(m, [](TextModel& e) { e.removeSelectionOr(e.cursor(), nextWord(e), Merge::None); });
    };
    // Deletes to the end of the text, or all of it, through the clipboard.
    static constexpr auto cutFrom = [](TextModel& m, Board& board, int from) {
        edit(m, [&](TextModel& e) {
            e.setSelection(from, e.length() - from);
            board.copy();
            e.remove(from, e.length());
        });
    };
    static constexpr auto deleteToEnd = [](TextModel& m, Board& board, const QKeyEvent&) {
        cutFrom(m, board, m.cursor());
    };
    static constexpr auto deleteAll = [](TextModel& m, Board& board, const QKeyEvent&) { cutFrom(m, board, 0); };

    // In this order, the first that matches.
    static const Binding kBindings[] = {
        {.key = Key::Undo, .command = undo, .beforeShortcuts = true},
        {.key = Key::Redo, .command = redo, .beforeShortcuts = true},
        {.key = Key::Copy, .command = copy, .beforeShortcuts = true},
        {.key = Key::Cut, .command = cut, .beforeShortcuts = true},
        {.key = Key::Paste, .command = paste, .beforeShortcuts = true},
        {.key = Key::SelectAll, .command = selectAll, .selects = true, .beforeShortcuts = true},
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
        {.key = Key::DeleteEndOfLine, .command = deleteToEnd},
        {.key = Key::DeleteCompleteLine, .command = deleteAll},
    };
    for (const Binding& binding : kBindings) {
        if (event.matches(binding.key))
            return &binding;
    }
    return nullptr;
}

KeyTable::Outcome KeyTable::press(TextModel& model, Clipboard& clipboard, const QKeyEvent& event,
                                  QChar keypadSeparator)
{
    const bool editable = !model.isReadOnly();
    if (isKeypadDecimalKey(&event)) {
        if (editable)
            model.type(QString(keypadSeparator));
    } else if (const Binding* binding = bindingFor(event)) {
        if (binding->target != nullptr)
            model.moveCursor(binding->target(model), binding->selects);
        else
            binding->command(model, clipboard, event);
        return binding->selects ? Outcome::Selected : Outcome::Taken;
    } else if (isBackspace(event)) {
        // Backwards by one code point, so that an accent typed last goes alone.
        const int cursor = model.cursor();
        if (editable)
            model.removeSelectionOr(model.previousCodePoint(cursor), cursor, Merge::Deleting);
    } else if (typesText(event)) {
        if (editable)
            model.type(event.text());
    } else {
        return Outcome::Ignored;
    }
    return Outcome::Taken;
}

bool KeyTable::takesBeforeShortcuts(const QKeyEvent& event)
{
    const Binding* binding = bindingFor(event);
    return (binding != nullptr && binding->beforeShortcuts) || typesText(event);
}

} // namespace ui

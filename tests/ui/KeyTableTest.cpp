// SPDX-License-Identifier: GPL-3.0-or-later
// What keys do to the model of the box without a limit (ui/KeyTable.h),
// without a widget: a read-only box refuses every edit, the clipboard
// included, and still moves and selects; a character move over a selection
// goes to its edge; Backspace takes one code point and Delete a whole
// character; a key that is not the box's goes to its parent; and which keys
// the box takes before the window's shortcuts. TextBoxTest compares the keys
// that edit with QLineEdit's; these are the cases it does not reach.
//
// Keys of the platform's standard bindings are pressed as the platform binds
// them; a case whose binding this platform lacks is skipped (the offscreen
// platform binds as Windows does, X11 and Wayland as Unix desktops do).

#include "textmodel/TextModel.h"
#include "ui/KeyTable.h"
#include "ui/LineView.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>

#include <memory>
#include <optional>

using ui::KeyTable;
using textmodel::TextModel;

namespace {

// A key as pressed: a standard binding, or a key with its modifiers and text.
struct Key {
    std::optional<QKeySequence::StandardKey> standard = std::nullopt;
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = QString();
};

Key standard(QKeySequence::StandardKey key)
{
    return {.standard = key};
}

Key plain(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    return {.key = key, .modifiers = modifiers, .text = text};
}

// The key event a press of `key` sends, or none where the platform does not bind it.
std::unique_ptr<QKeyEvent> eventOf(const Key& key, QEvent::Type type = QEvent::KeyPress)
{
    if (!key.standard)
        return std::make_unique<QKeyEvent>(type, key.key, key.modifiers, key.text);
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(*key.standard);
    if (bindings.isEmpty())
        return nullptr;
    const QKeyCombination combination = bindings.front()[0];
    return std::make_unique<QKeyEvent>(type, combination.key(), combination.keyboardModifiers());
}

// The box's clipboard, as the box uses it, writing down what was asked of it.
class Clipboard final : public KeyTable::Clipboard {
public:
    explicit Clipboard(TextModel& model)
        : m_model(model)
    {
    }
    void copy() const override
    {
        if (m_model.hasSelection())
            calls += QStringLiteral("copy[%1] ").arg(m_model.selectedText());
    }
    void cut() override
    {
        if (m_model.isReadOnly() || !m_model.hasSelection())
            return;
        copy();
        m_model.remove(m_model.selectionStart(), m_model.selectionEnd());
    }
    void pasteFrom(QClipboard::Mode mode) override
    {
        calls += mode == QClipboard::Selection ? QStringLiteral("paste selection ") : QStringLiteral("paste ");
    }
    mutable QString calls;

private:
    TextModel& m_model;
};

} // namespace

Q_DECLARE_METATYPE(Key)
Q_DECLARE_METATYPE(KeyTable::Outcome)

class KeyTableTest : public QObject {
    Q_OBJECT

private slots:
    void keysOnTheModel_data();
    void keysOnTheModel();
    void takenBeforeTheWindowsShortcuts_data();
    void takenBeforeTheWindowsShortcuts();
};

void KeyTableTest::keysOnTheModel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed"); // typed at the end before the key, a step to undo
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedAnchor");
    QTest::addColumn<int>("expectedCursor");
    QTest::addColumn<KeyTable::Outcome>("outcome");
    QTest::addColumn<QString>("clipboard");
    using K = QKeySequence;
    using O = KeyTable::Outcome;
    const QString abc = QStringLiteral("abc def");
    const QString accent = QStringLiteral("e\u0301x"); // e, a combining acute, x

    // Moves and selections.
    QTest::newRow("Right over a selection goes to its end")
        << abc << QString() << 5 << 1 << false << standard(K::MoveToNextChar) << abc << 5 << 5 << O::Taken << "";
    QTest::newRow("Left over a selection goes to its start")
        << abc << QString() << 1 << 5 << false << standard(K::MoveToPreviousChar) << abc << 1 << 1 << O::Taken << "";
    QTest::newRow("a selecting key offers its selection to the desktop")
        << abc << QString() << 3 << 3 << false << standard(K::SelectPreviousChar) << abc << 3 << 2 << O::Selected
        << "";
    QTest::newRow("select all") << abc << QString() << 2 << 2 << false << standard(K::SelectAll) << abc << 0 << 7
                                << O::Selected << "";
    // Deletions by character.
    QTest::newRow("Backspace takes an accent typed last alone")
        << accent << QString() << 2 << 2 << false << plain(Qt::Key_Backspace) << QStringLiteral("ex") << 1 << 1
        << O::Taken << "";
    QTest::newRow("Delete takes a whole character")
        << accent << QString() << 0 << 0 << false << standard(K::Delete) << QStringLiteral("x") << 0 << 0 << O::Taken
        << "";
    QTest::newRow("delete to the end of the line goes through the clipboard")
        << abc << QString() << 3 << 3 << false << standard(K::DeleteEndOfLine) << QStringLiteral("abc") << 3 << 3
        << O::Taken << "copy[ def] ";
    // The clipboard.
    QTest::newRow("cut") << abc << QString() << 0 << 3 << false << standard(K::Cut) << QStringLiteral(" def") << 0
                         << 0 << O::Taken << "copy[abc] ";
    // Typing.
    QTest::newRow("AltGr types a character")
        << abc << QString() << 7 << 7 << false
        << plain(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("€")) << abc + QStringLiteral("€")
        << 8 << 8 << O::Taken << "";

    // A read-only box refuses every edit and still moves, selects and copies.
    const QString typed = QStringLiteral("12");
    const QString both = abc + typed;
    struct ReadOnly {
        const char* name;
        Key key;
        int anchor, cursor, expectedAnchor, expectedCursor;
        const char* clipboard;
    };
    const ReadOnly readOnlyCases[] = {
        {"typing", plain(Qt::Key_X, Qt::NoModifier, QStringLiteral("x")), 9, 9, 9, 9, ""},
        {"the keypad's decimal key", plain(Qt::Key_Period, Qt::KeypadModifier, QStringLiteral(".")), 9, 9, 9, 9, ""},
        {"Backspace", plain(Qt::Key_Backspace), 9, 9, 9, 9, ""},
        {"Delete", standard(K::Delete), 0, 0, 0, 0, ""},
        {"Delete over a selection", standard(K::Delete), 0, 3, 0, 3, ""},
        {"delete a word back", standard(K::DeleteStartOfWord), 9, 9, 9, 9, ""},
        {"delete a word forward", standard(K::DeleteEndOfWord), 0, 0, 0, 0, ""},
        {"delete to the end of the line", standard(K::DeleteEndOfLine), 3, 3, 3, 3, ""},
        {"delete the line", standard(K::DeleteCompleteLine), 3, 3, 3, 3, ""},
        {"undo", standard(K::Undo), 9, 9, 9, 9, ""},
        {"cut", standard(K::Cut), 0, 3, 0, 3, ""},
        {"copy", standard(K::Copy), 0, 3, 0, 3, "copy[abc] "},
        {"a move", standard(K::MoveToStartOfLine), 9, 9, 0, 0, ""},
        {"a selection", standard(K::SelectPreviousWord), 9, 9, 9, 4, ""},
    };
    for (const ReadOnly& c : readOnlyCases) {
        QTest::addRow("read-only: %s", c.name)
            << abc << typed << c.anchor << c.cursor << true << c.key << both << c.expectedAnchor << c.expectedCursor
            << (c.key.standard == K::SelectPreviousWord ? O::Selected : O::Taken) << c.clipboard;
    }

    // Keys that are not the box's go to its parent, and change nothing.
    const auto ignored = [&](const char* name, Key key) {
        QTest::addRow("not the box's: %s", name) << abc << QString() << 2 << 2 << false << key << abc << 2 << 2
                                                 << O::Ignored << "";
    };
    ignored("Tab", plain(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));
    ignored("Escape", plain(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")));
    ignored("Return", plain(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    ignored("F2", plain(Qt::Key_F2));
    ignored("Ctrl and a letter", plain(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11")));
    ignored("Ctrl and a printable letter", plain(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("q")));
}

void KeyTableTest::keysOnTheModel()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(bool, readOnly);
    QFETCH(Key, key);
    QFETCH(QString, expected);
    QFETCH(int, expectedAnchor);
    QFETCH(int, expectedCursor);
    QFETCH(KeyTable::Outcome, outcome);
    QFETCH(QString, clipboard);
    const std::unique_ptr<QKeyEvent> event = eventOf(key);
    if (!event)
        QSKIP("the platform binds no key to this");
    TextModel model(0, ui::LineView::layoutStop);
    model.write(text);
    model.moveCursor(model.length(), false);
    if (!typed.isEmpty())
        model.type(typed);
    model.setSelection(anchor, cursor - anchor);
    model.setReadOnly(readOnly);
    Clipboard board(model);
    QCOMPARE(KeyTable::press(model, board, *event, u','), outcome);
    QCOMPARE(model.text().toString(), expected);
    QCOMPARE(model.anchor(), expectedAnchor);
    QCOMPARE(model.cursor(), expectedCursor);
    QCOMPARE(board.calls, clipboard);
}

void KeyTableTest::takenBeforeTheWindowsShortcuts_data()
{
    QTest::addColumn<Key>("key");
    QTest::addColumn<bool>("taken");
    using K = QKeySequence;
    // The edits a text box is expected to own, and typing.
    QTest::newRow("undo") << standard(K::Undo) << true;
    QTest::newRow("redo") << standard(K::Redo) << true;
    QTest::newRow("copy") << standard(K::Copy) << true;
    QTest::newRow("cut") << standard(K::Cut) << true;
    QTest::newRow("paste") << standard(K::Paste) << true;
    QTest::newRow("select all") << standard(K::SelectAll) << true;
    QTest::newRow("a letter") << plain(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")) << true;
    QTest::newRow("AltGr and a letter") << plain(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier,
                                                 QStringLiteral("€"))
                                        << true;
    // What the window may bind: moves, Tab, commands.
    QTest::newRow("a move") << standard(K::MoveToNextChar) << false;
    QTest::newRow("Tab") << plain(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")) << false;
    QTest::newRow("Ctrl and a letter") << plain(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("q")) << false;
    QTest::newRow("F1") << plain(Qt::Key_F1) << false;
}

void KeyTableTest::takenBeforeTheWindowsShortcuts()
{
    QFETCH(Key, key);
    QFETCH(bool, taken);
    const std::unique_ptr<QKeyEvent> event = eventOf(key, QEvent::ShortcutOverride);
    if (!event)
        QSKIP("the platform binds no key to this");
    QCOMPARE(KeyTable::takesBeforeShortcuts(*event), taken);
}

QTEST_MAIN(KeyTableTest)
#include "KeyTableTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Both kinds of text box (FieldEdit, a QLineEdit, for the boxes with a limit;
// LongTextEdit, a widget of its own, for the box without) on every path by
// which a user puts text into them: typing, pasting (keys, context menu,
// middle click), dropping, an input method and assistive technology. Each
// keeps the box within its limit in characters, keeps only the first line of
// what comes in, never pushes out text already there, and leaves an undo
// history of texts that were really shown. The two kinds edit, draw and
// offer their context menu alike.

#include "logic/Fields.h"
#include "tests/ui/WindowFixture.h"
#include "ui/FieldEdit.h"
#include "ui/Form1Window.h"
#include "ui/LongTextEdit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <functional>
#include <memory>
#include <utility>

using testing_support::findTextBox;
using ui::FieldEdit;
using ui::LongTextEdit;
using ui::TextBox;

namespace {

// Which widget a text box is.
enum class Kind { Field, Long };

constexpr struct {
    Kind kind;
    const char* name;
} kKinds[] = {{Kind::Field, "FieldEdit"}, {Kind::Long, "LongTextEdit"}};

enum class Path {
    Typing,
    CtrlV,
    ShiftInsert,
    ContextMenu,
    MiddleClick,
    Drop,
    InputMethod,
    Accessible,
};

struct PathInfo {
    Path path;
    const char* name;
    bool typesLineBreaks; // false: a line break cannot be produced this way
    bool replacesSelection;
};

constexpr PathInfo kPaths[] = {
    {Path::Typing, "typing", false, true},
    {Path::CtrlV, "Ctrl+V", true, true},
    {Path::ShiftInsert, "Shift+Insert", true, true},
    {Path::ContextMenu, "context menu Paste", true, true},
    {Path::MiddleClick, "middle click", true, false},
    {Path::Drop, "drop", true, false},
    {Path::InputMethod, "input method commit", true, true},
    {Path::Accessible, "accessibility insert/replace", true, true},
};

const PathInfo& infoOf(Path path)
{
    return *std::find_if(std::begin(kPaths), std::end(kPaths), [path](const PathInfo& p) { return p.path == path; });
}

const QString kNineteen = QStringLiteral("5,6843418860808E-12"); // a handler's result longer than 17
const QString kTwentyFive = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
const QString kGrin = QStringLiteral("\U0001F600"); // outside the Basic Multilingual Plane

struct Case {
    const char* name;
    int limit;
    QString initial; // as a handler wrote it
    int start;       // selection start, or the cursor
    int selected;    // selected units from start
    QString inserted;
    QString expected;
};

// Characters (code points) of a text.
qsizetype characters(const QString& text)
{
    return text.toUcs4().size();
}

// Whether the platform's clipboard (or selection) gives back what the
// program puts on it: not on a Wayland compositor without a seat.
bool clipboardWorks(QClipboard::Mode mode = QClipboard::Clipboard)
{
    const QString probe = QStringLiteral("probe 1`");
    QApplication::clipboard()->setText(probe, mode);
    return QApplication::clipboard()->text(mode) == probe;
}

bool usesClipboard(Path path)
{
    return path == Path::CtrlV || path == Path::ShiftInsert || path == Path::ContextMenu
           || path == Path::MiddleClick;
}

bool hasLineBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) {
        return ch == u'\r' || ch == u'\n' || ch == u'\u2028' || ch == u'\u2029';
    });
}

// A key's text is a whole character: half of one can only be pasted,
// dropped, committed or set.
bool hasSurrogate(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isSurrogate(); });
}

const QString kFirstHalf(QChar(0xD83D));
const QString kSecondHalf(QChar(0xDE00));


// Calls `record` with every text the box shows from now on.
void onTextChanged(TextBox* box, QObject* context, const std::function<void(const QString&)>& record)
{
    if (auto* field = qobject_cast<FieldEdit*>(box->widget()))
        QObject::connect(field, &QLineEdit::textChanged, context, record);
    else
        QObject::connect(qobject_cast<LongTextEdit*>(box->widget()), &LongTextEdit::textChanged, context,
                         [box, record] { record(box->text()); });
}

} // namespace

class TextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void everyPathKeepsTheLimitAndTheFirstLine_data();
    void everyPathKeepsTheLimitAndTheFirstLine();
    void accessibleSetReplacesWithinTheLimit_data();
    void accessibleSetReplacesWithinTheLimit();
    void accessibleDeleteAndRead_data() { kindColumn(); }
    void accessibleDeleteAndRead();
    void cutDropIsACopy_data() { kindColumn(); }
    void cutDropIsACopy();
    void pasteIsAnUndoStepOfItsOwn_data() { kindColumn(); }
    void pasteIsAnUndoStepOfItsOwn();
    void handlerWriteKeptWhole_data() { kindColumn(); }
    void handlerWriteKeptWhole();
    void keypadDecimalKeyTypesTheSeparator_data();
    void keypadDecimalKeyTypesTheSeparator();
    void bothKindsDrawAlike_data();
    void bothKindsDrawAlike();
    void longTextDrawsAfreshAfterAChange_data();
    void longTextDrawsAfreshAfterAChange();
    void contextMenuIsQLineEditsOwn_data();
    void contextMenuIsQLineEditsOwn();
    void pasteOverSelectionInEveryLimitedField_data();
    void pasteOverSelectionInEveryLimitedField();
    void longResultThenPasteThenUndo();
    void largeInsertionLandsWholeAtTheCursor_data();
    void largeInsertionLandsWholeAtTheCursor();
    void longTextClicksLandWhereTheyShow();
    void longTextMenuUndoAndCutKeepTheText();
    void longTextGeometryForAssistiveTechnology();
    void longTextShowsTheComposition();
    void longTextKeysEditAsInAShortOne_data();
    void longTextKeysEditAsInAShortOne();
    void hugePasteIntoWComesBackWhole();
    void accessibleTextAroundAnOffset_data();
    void accessibleTextAroundAnOffset();
    void longTextOwnCopyGoesBackAsItsFirstLine();

private:
    static void kindColumn();
    TextBox* openField(Kind kind, int limit, const QString& initial);
    static void insertBy(Path path, TextBox* box, const QString& text);

    std::unique_ptr<QWidget> m_host;
};

void TextBoxTest::kindColumn()
{
    QTest::addColumn<int>("kind");
    for (const auto& kind : kKinds)
        QTest::newRow(kind.name) << static_cast<int>(kind.kind);
}

TextBox* TextBoxTest::openField(Kind kind, int limit, const QString& initial)
{
    m_host = std::make_unique<QWidget>();
    m_host->resize(400, 60);
    TextBox* box = kind == Kind::Field ? static_cast<TextBox*>(new FieldEdit(limit, m_host.get()))
                                       : new LongTextEdit(limit, m_host.get());
    box->widget()->setGeometry(10, 10, 380, 40);
    m_host->show();
    if (!QTest::qWaitForWindowExposed(m_host.get()))
        return nullptr;
    m_host->activateWindow();
    if (!QTest::qWaitForWindowActive(m_host.get()))
        return nullptr;
    box->widget()->setFocus();
    box->writeText(initial);
    return box;
}

// Outside a drag session the application does not deliver drops, so the
// event goes to the text box itself.
void drop(TextBox* box, QDropEvent* event)
{
    static_cast<QObject*>(box->widget())->event(event);
}

// Opens the text box's context menu, triggers its entry named `name` (the
// object name Qt gives it, such as "edit-paste"), which must be enabled, and
// closes the menu.
void triggerMenuEntry(TextBox* box, const char* name)
{
    QWidget* edit = box->widget();
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(), edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &event);
    std::unique_ptr<QMenu> menu(edit->findChild<QMenu*>());
    QVERIFY(menu != nullptr);
    auto* entry = menu->findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY2(entry != nullptr, name);
    QVERIFY2(entry->isEnabled(), name);
    entry->trigger();
    menu->close();
}

// Where the text box shows its cursor.
QPoint cursorPoint(TextBox* box)
{
    return box->widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

// Puts `text` in by one path, over the selection or at the cursor.
void TextBoxTest::insertBy(Path path, TextBox* box, const QString& text)
{
    QWidget* edit = box->widget();
    switch (path) {
    case Path::Typing:
        // One key per character; a character outside the BMP is one key
        // whose text is a surrogate pair.
        for (const uint codePoint : text.toUcs4()) {
            const QString keyText = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1);
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, keyText, Qt::NoModifier);
        }
        break;
    case Path::CtrlV:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Path::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Path::ContextMenu:
        QApplication::clipboard()->setText(text);
        triggerMenuEntry(box, "edit-paste");
        break;
    case Path::MiddleClick: {
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        const QPoint at = cursorPoint(box);
        QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, at);
        break;
    }
    case Path::Drop: {
        QMimeData data;
        data.setText(text);
        QDropEvent event(cursorPoint(box), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        drop(box, &event);
        break;
    }
    case Path::InputMethod: {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
        break;
    }
    case Path::Accessible: {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible != nullptr);
        QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
        QVERIFY(editable != nullptr);
        if (box->hasSelectedText())
            editable->replaceText(box->selectionStart(), box->selectionEnd(), text);
        else
            editable->insertText(box->cursorPosition(), text);
        break;
    }
    }
}

void TextBoxTest::everyPathKeepsTheLimitAndTheFirstLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");

    const Case cases[] = {
        // Line breaks: only the text before the first one goes in.
        {"spreadsheet cell with CRLF", 3, "", 0, 0, "23\r\n", "23"},
        {"lone CR", 17, "", 0, 0, "0,5\r9", "0,5"},
        {"LF in the middle", 17, "1", 1, 0, "2\n34", "12"},
        {"U+2028", 17, "", 0, 0, QStringLiteral("12\u20283"), "12"},
        {"U+2029", 17, "", 0, 0, QStringLiteral("12\u20293"), "12"},
        {"only a line break changes nothing", 17, "12", 2, 0, "\n", "12"},
        {"only a line break keeps the selection", 17, "12", 0, 2, "\r\n", "12"},
        {"no limit still keeps one line", 0, "", 0, 0, "abc\r\ndef", "abc"},
        // The limit: an insertion is cut, never what was there.
        {"cut at the limit", 3, "", 0, 0, "12345", "123"},
        {"full box keeps its text", 3, "123", 1, 0, "9", "123"},
        {"room left at the cursor", 3, "13", 1, 0, "2345", "123"},
        {"over a selection", 3, "123", 1, 1, "456", "143"},
        {"25 over a long result selected whole", 17, kNineteen, 0, 19, kTwentyFive, kTwentyFive.left(17)},
        {"long result takes nothing more", 17, kNineteen, 19, 0, "9", kNineteen},
        {"long result: a selected character cannot be replaced", 17, kNineteen, 3, 1, "9", kNineteen},
        {"no limit", 0, "", 0, 0, QString(40, u'7'), QString(40, u'7')},
        // Characters, not UTF-16 units.
        {"Greek letters count one each", 2, "", 0, 0, QStringLiteral("αβγ"), QStringLiteral("αβ")},
        {"emoji count one each", 2, "", 0, 0, kGrin + kGrin + kGrin, kGrin + kGrin},
        {"emoji fits the last place", 3, "12", 2, 0, kGrin + "x", "12" + kGrin},
        {"emoji is never split", 3, "1" + kGrin, 3, 0, kGrin + kGrin, "1" + kGrin + kGrin},
        // Half of a character never goes in; what comes before it does.
        {"a lone first half", 2, "1", 1, 0, kFirstHalf, "1"},
        {"a lone second half", 2, "1", 1, 0, kSecondHalf, "1"},
        {"an insertion ends before a lone half", 17, "", 0, 0, "12" + kFirstHalf + "34", "12"},
        {"no limit: a lone first half", 0, "1", 1, 0, kFirstHalf, "1"},
        {"no limit: an insertion ends before a lone half", 0, "", 0, 0, "12" + kSecondHalf + "34", "12"},
    };
    for (const auto& kind : kKinds) {
        for (const PathInfo& path : kPaths) {
            for (const Case& c : cases) {
                if (!path.typesLineBreaks && hasLineBreak(c.inserted))
                    continue;
                if (path.path == Path::Typing && hasSurrogate(c.inserted) && !c.inserted.contains(kGrin))
                    continue;
                if (!path.replacesSelection && c.selected > 0)
                    continue;
                // Only X11 (and Wayland with a primary selection) have one to paste.
                if (path.path == Path::MiddleClick && !QApplication::clipboard()->supportsSelection())
                    continue;
                QTest::addRow("%s, %s: %s", kind.name, path.name, c.name)
                    << static_cast<int>(kind.kind) << static_cast<int>(path.path) << c.limit << c.initial << c.start
                    << c.selected << c.inserted << c.expected;
            }
        }
    }
}

void TextBoxTest::everyPathKeepsTheLimitAndTheFirstLine()
{
    QFETCH(int, kind);
    QFETCH(int, path);
    QFETCH(int, limit);
    QFETCH(QString, initial);
    QFETCH(int, start);
    QFETCH(int, selected);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    const auto how = static_cast<Path>(path);
    if (usesClipboard(how)
        && !clipboardWorks(how == Path::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard))
        QSKIP("the platform's clipboard does not hold text here; the other paths are checked");

    if (usesClipboard(how) && hasSurrogate(inserted)) {
        // A real clipboard (Wayland's) carries text as UTF-8, in which half a
        // character becomes U+FFFD on the way: nothing half is left to refuse.
        QClipboard* clipboard = QApplication::clipboard();
        const QClipboard::Mode mode = how == Path::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
        clipboard->setText(inserted, mode);
        if (clipboard->text(mode) != inserted)
            QSKIP("the platform's clipboard carries no half character");
    }

    TextBox* box = openField(static_cast<Kind>(kind), limit, initial);
    QVERIFY(box != nullptr);
    if (selected > 0)
        box->setSelection(start, selected);
    else
        box->setCursorPosition(start);

    QStringList shown{initial};
    onTextChanged(box, this, [&shown](const QString& text) { shown.append(text); });
    insertBy(how, box, inserted);
    QCOMPARE(box->text(), expected);

    // Every text the box showed kept the limit, the handler's own aside.
    const QSet<QString> real(shown.begin(), shown.end());
    for (const QString& text : real)
        QVERIFY2(limit == 0 || characters(text) <= limit || text == initial, qPrintable(text));

    // Undo and redo give back only those texts, and end where they began.
    for (int step = 0; box->isUndoAvailable() && step < 100; ++step) {
        box->undo();
        QVERIFY2(real.contains(box->text()), qPrintable(box->text()));
    }
    QCOMPARE(box->text(), initial);
    for (int step = 0; box->isRedoAvailable() && step < 100; ++step) {
        box->redo();
        QVERIFY2(real.contains(box->text()), qPrintable(box->text()));
    }
    QCOMPARE(box->text(), expected);
}

void TextBoxTest::accessibleSetReplacesWithinTheLimit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    for (const auto& kind : kKinds) {
        const int k = static_cast<int>(kind.kind);
        QTest::addRow("%s: fits", kind.name) << k << 3 << "999" << "123" << "123";
        QTest::addRow("%s: cut at the limit", kind.name) << k << 3 << "" << "12345" << "123";
        QTest::addRow("%s: first line only", kind.name) << k << 17 << "9" << "0,5\r\n7" << "0,5";
        QTest::addRow("%s: only a line break changes nothing", kind.name) << k << 17 << "9" << "\n" << "9";
        QTest::addRow("%s: empty empties", kind.name) << k << 17 << "9" << "" << "";
        QTest::addRow("%s: emoji count one each", kind.name) << k << 2 << "" << kGrin + kGrin + kGrin << kGrin + kGrin;
    }
}

void TextBoxTest::accessibleSetReplacesWithinTheLimit()
{
    QFETCH(int, kind);
    QFETCH(int, limit);
    QFETCH(QString, initial);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    TextBox* box = openField(static_cast<Kind>(kind), limit, initial);
    QVERIFY(box != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box->widget());
    QVERIFY(accessible != nullptr);
    accessible->setText(QAccessible::Value, value);
    QCOMPARE(box->text(), expected);
    QCOMPARE(accessible->text(QAccessible::Value), expected);
    if (expected != initial) {
        QVERIFY(box->isUndoAvailable()); // a step of the history, not a reset
        box->undo();
        QCOMPARE(box->text(), initial);
    }
}

void TextBoxTest::accessibleDeleteAndRead()
{
    QFETCH(int, kind);
    TextBox* box = openField(static_cast<Kind>(kind), 17, kNineteen);
    QVERIFY(box != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box->widget());
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().editable);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 19);
    QCOMPARE(text->text(0, 3), QStringLiteral("5,6"));
    text->setSelection(0, 2, 5);
    QCOMPARE(box->selectedText(), QStringLiteral("684"));
    QVERIFY(text->characterRect(1).isValid());

    // Deleting from a long result is the user shortening it.
    accessible->editableTextInterface()->deleteText(0, 2);
    QCOMPARE(box->text(), kNineteen.mid(2));
    // Still over the limit: nothing can be added.
    accessible->editableTextInterface()->insertText(0, QStringLiteral("1"));
    QCOMPARE(box->text(), kNineteen.mid(2));
}

void TextBoxTest::cutDropIsACopy()
{
    // A move from another program whose text does not go in whole must not
    // delete from it the part that stayed out.
    QFETCH(int, kind);
    TextBox* box = openField(static_cast<Kind>(kind), 3, QString());
    QVERIFY(box != nullptr);
    const QPoint centre = box->widget()->rect().center();
    QMimeData data;
    data.setText(QStringLiteral("12345"));
    QDropEvent move(centre, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop(box, &move);
    QVERIFY(!move.isAccepted());
    QVERIFY(box->text().isEmpty());

    QDropEvent moveOrCopy(centre, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    drop(box, &moveOrCopy);
    QCOMPARE(box->text(), QStringLiteral("123"));
    QVERIFY(moveOrCopy.isAccepted());
    QCOMPARE(moveOrCopy.dropAction(), Qt::CopyAction);

    // Nothing fits: the drop is refused.
    QDropEvent full(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop(box, &full);
    QCOMPARE(box->text(), QStringLiteral("123"));
    QVERIFY(!full.isAccepted());
}

void TextBoxTest::pasteIsAnUndoStepOfItsOwn()
{
    QFETCH(int, kind);
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    // Typing, a cut paste, typing: undo takes back one of them at a time.
    TextBox* box = openField(static_cast<Kind>(kind), 6, QString());
    QVERIFY(box != nullptr);
    QWidget* edit = box->widget();
    QTest::keyClicks(edit, "12");
    QApplication::clipboard()->setText(QStringLiteral("345\n6"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("12345"));
    QTest::keyClicks(edit, "67");
    QCOMPARE(box->text(), QStringLiteral("123456"));
    box->undo();
    QCOMPARE(box->text(), QStringLiteral("12345"));
    box->undo();
    QCOMPARE(box->text(), QStringLiteral("12"));
    box->undo();
    QCOMPARE(box->text(), QString());
}

void TextBoxTest::handlerWriteKeptWhole()
{
    QFETCH(int, kind);
    TextBox* box = openField(static_cast<Kind>(kind), 3, QString());
    QVERIFY(box != nullptr);
    const QString longText = QStringLiteral("0,0166666666666667") + kGrin;
    box->writeText(longText);
    QCOMPARE(box->text(), longText);
    QCOMPARE(box->cursorPosition(), 0);
    box->writeText(QString());
    QVERIFY(box->text().isEmpty());
    QTest::keyClicks(box->widget(), "12345");
    QCOMPARE(box->text(), QStringLiteral("123"));
}

void TextBoxTest::keypadDecimalKeyTypesTheSeparator_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("expected");
    for (const auto& kind : kKinds) {
        const int k = static_cast<int>(kind.kind);
        // The keypad's key types the locale's separator whatever it is engraved with.
        QTest::addRow("%s: keypad '.' under a comma locale", kind.name)
            << k << QChar(u',') << int(Qt::Key_Period) << "." << true << "0" << "0,";
        QTest::addRow("%s: keypad ',' under a full-stop locale", kind.name)
            << k << QChar(u'.') << int(Qt::Key_Comma) << "," << true << "0" << "0.";
        QTest::addRow("%s: keypad '.' under a full-stop locale", kind.name)
            << k << QChar(u'.') << int(Qt::Key_Period) << "." << true << "0" << "0.";
        // Within the limit like any typed character.
        QTest::addRow("%s: keypad '.' into a full box", kind.name)
            << k << QChar(u',') << int(Qt::Key_Period) << "." << true << "123" << "123";
        // The main keyboard's keys type what they show.
        QTest::addRow("%s: main '.' under a comma locale", kind.name)
            << k << QChar(u',') << int(Qt::Key_Period) << "." << false << "0" << "0.";
        QTest::addRow("%s: main ',' under a full-stop locale", kind.name)
            << k << QChar(u'.') << int(Qt::Key_Comma) << "," << false << "0" << "0,";
    }
}

void TextBoxTest::keypadDecimalKeyTypesTheSeparator()
{
    QFETCH(int, kind);
    QFETCH(QChar, separator);
    QFETCH(int, key);
    QFETCH(QString, keyText);
    QFETCH(bool, keypad);
    QFETCH(QString, initial);
    QFETCH(QString, expected);
    TextBox* box = openField(static_cast<Kind>(kind), 3, QString());
    QVERIFY(box != nullptr);
    box->setKeypadDecimalSeparator(separator);
    QTest::keyClicks(box->widget(), initial);
    QTest::sendKeyEvent(QTest::Click, box->widget(), static_cast<Qt::Key>(key), keyText,
                        keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(box->text(), expected);
    // A step of the history as a typed character is.
    while (box->isUndoAvailable())
        box->undo();
    QCOMPARE(box->text(), QString());
    while (box->isRedoAvailable())
        box->redo();
    QCOMPARE(box->text(), expected);
}

void TextBoxTest::bothKindsDrawAlike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("empty") << QString() << 0 << 0;
    QTest::newRow("a result") << QStringLiteral("23,5043055555556") << 0 << 0;
    QTest::newRow("Greek and an emoji") << QStringLiteral("αβγ ") + kGrin << 0 << 0;
    QTest::newRow("selected") << QStringLiteral("38,0769444444444") << 2 << 5;
}

void TextBoxTest::bothKindsDrawAlike()
{
    // The same text, font, colours and size, without the focus (no caret):
    // the same pixels, so that the box without a limit looks like the others.
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QWidget host;
    host.resize(400, 100);
    FieldEdit field(17, &host);
    LongTextEdit long_(0, &host);
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, QColor(192, 255, 192));
    palette.setColor(QPalette::Text, QColor(0, 0, 160));
    for (TextBox* box : {static_cast<TextBox*>(&field), static_cast<TextBox*>(&long_)}) {
        box->widget()->setFocusPolicy(Qt::NoFocus); // no caret, which blinks
        box->widget()->setPalette(palette);
        box->widget()->setFont(ui::windowFont());
        box->widget()->resize(257, 33);
        box->writeText(text);
        if (selectionLength > 0)
            box->setSelection(selectionStart, selectionLength);
    }
    field.move(0, 0);
    long_.move(0, 50);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QImage fromField = field.grab().toImage();
    const QImage fromLong = long_.grab().toImage();
    if (fromField != fromLong) {
        fromField.save(QStringLiteral("TextBoxTest-FieldEdit.png"));
        fromLong.save(QStringLiteral("TextBoxTest-LongTextEdit.png"));
        QFAIL("the two kinds of text box draw the same text differently (pictures saved)");
    }
}

void TextBoxTest::longTextDrawsAfreshAfterAChange_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("resized") << 0;
    QTest::newRow("font") << 1;
    QTest::newRow("edited") << 2;
    QTest::newRow("scrolled") << 3;
    QTest::newRow("composing") << 4;
}

void TextBoxTest::longTextDrawsAfreshAfterAChange()
{
    // The box without a limit keeps what it laid out between paints. After a
    // change it must draw what a box made afresh in the changed state draws.
    QFETCH(int, change);
    const QString text = QStringLiteral("αβγ 0123456789 ").repeated(8) + kGrin;
    QWidget host;
    host.resize(400, 100);
    LongTextEdit changed(0, &host);
    LongTextEdit fresh(0, &host);
    for (LongTextEdit* box : {&changed, &fresh}) {
        box->setFocusPolicy(Qt::NoFocus); // no caret, which blinks
        box->setFont(ui::windowFont());
        box->resize(257, 33);
        box->writeText(text);
    }
    const auto makeTheChange = [&](LongTextEdit& box) {
        switch (change) {
        case 0:
            box.resize(220, 41);
            break;
        case 1: {
            QFont font = ui::windowFont();
            font.setPointSizeF(font.pointSizeF() * 1.5);
            box.setFont(font);
            break;
        }
        case 2:
            box.replaceFromUser(0, 4, QStringLiteral("x"));
            box.setCursorPosition(0);
            break;
        case 3:
            box.setCursorPosition(box.length());
            break;
        case 4: {
            QInputMethodEvent event(QStringLiteral("composed"), {});
            QCoreApplication::sendEvent(&box, &event);
            break;
        }
        }
    };
    changed.move(0, 0);
    fresh.move(0, 50);
    fresh.hide(); // laid out only once changed
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    changed.grab(); // laid out before the change
    makeTheChange(changed);
    makeTheChange(fresh);
    fresh.show();
    const QImage fromChanged = changed.grab().toImage();
    const QImage fromFresh = fresh.grab().toImage();
    if (fromChanged != fromFresh) {
        fromChanged.save(QStringLiteral("TextBoxTest-changed.png"));
        fromFresh.save(QStringLiteral("TextBoxTest-fresh.png"));
        QFAIL("the box drew its text as it was laid out before the change (pictures saved)");
    }
}

void TextBoxTest::contextMenuIsQLineEditsOwn_data()
{
    kindColumn();
}

void TextBoxTest::contextMenuIsQLineEditsOwn()
{
    // Both kinds of box show the entries of QLineEdit's own menu, with its
    // captions (in the user's language) and in the same states, each known
    // by its name.
    QFETCH(int, kind);
    struct Entry {
        QString caption;
        bool enabled;
    };
    const auto entriesOf = [](QMenu* menu) {
        QList<Entry> entries;
        for (const QAction* action : menu->actions()) {
            // QLineEdit's menu may carry submenus of the platform's own
            // (input methods, Unicode control characters) after its entries.
            if (action->menu() != nullptr)
                break;
            entries.append({action->isSeparator() ? QStringLiteral("--") : action->text(), action->isEnabled()});
        }
        return entries;
    };
    QApplication::clipboard()->setText(QStringLiteral("5"));
    QLineEdit plain;
    plain.setText(QStringLiteral("12 34"));
    plain.setSelection(0, 2);
    std::unique_ptr<QMenu> qtMenu(plain.createStandardContextMenu());
    const QList<Entry> expected = entriesOf(qtMenu.get());

    TextBox* box = openField(static_cast<Kind>(kind), 0, QStringLiteral("12 34"));
    QVERIFY(box != nullptr);
    box->setSelection(0, 2);
    QWidget* edit = box->widget();
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(), edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &event);
    std::unique_ptr<QMenu> menu(edit->findChild<QMenu*>());
    QVERIFY(menu != nullptr);
    const QList<Entry> entries = entriesOf(menu.get());
    QCOMPARE(entries.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(entries[i].caption, expected[i].caption);
        QCOMPARE(entries[i].enabled, expected[i].enabled);
    }
    for (const char* name : {"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste", "edit-delete", "select-all"})
        QVERIFY2(menu->findChild<QAction*>(QString::fromLatin1(name)) != nullptr, name);
}

void TextBoxTest::pasteOverSelectionInEveryLimitedField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    for (const logic::FieldInfo& field : logic::kFields) {
        const QString name = QString::fromStdU16String(std::u16string(field.name));
        QTest::newRow(qPrintable(name)) << name << field.maxLength;
    }
}

void TextBoxTest::pasteOverSelectionInEveryLimitedField()
{
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    QFETCH(QString, name);
    QFETCH(int, limit);
    ui::Form1Window window(u',');
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TextBox* box = findTextBox(window, qPrintable(name));
    QCOMPARE(box->userLimit(), limit);
    // The window picks the widget by the limit.
    QCOMPARE(qobject_cast<LongTextEdit*>(box->widget()) != nullptr, limit == 0);
    QTest::mouseClick(box->widget(), Qt::LeftButton);
    QTest::keyClicks(box->widget(), "1");
    box->setSelection(0, static_cast<int>(box->text().size()));
    QApplication::clipboard()->setText(kTwentyFive);
    QTest::keyClick(box->widget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), limit == 0 ? kTwentyFive : kTwentyFive.left(limit));
}

void TextBoxTest::longResultThenPasteThenUndo()
{
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    // 23,51 splits into a fraction of a second of 19 characters in j (17).
    ui::Form1Window window(u',');
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TextBox* f = findTextBox(window, "f");
    TextBox* f2 = findTextBox(window, "f2");
    TextBox* j = findTextBox(window, "j");
    QTest::mouseClick(f->widget(), Qt::LeftButton);
    QTest::keyClicks(f->widget(), "23,51");
    QTest::mouseClick(f2->widget(), Qt::LeftButton);
    QTest::keyClicks(f2->widget(), "0");
    QTest::mouseClick(testing_support::findControl<QPushButton>(window, "Command2"), Qt::LeftButton);
    QCOMPARE(j->text(), kNineteen);

    QWidget* edit = j->widget();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(kTwentyFive);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(j->text(), kTwentyFive.left(17));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(j->text(), kNineteen);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(j->text(), kTwentyFive.left(17));
}

void TextBoxTest::largeInsertionLandsWholeAtTheCursor_data()
{
    QTest::addColumn<int>("path");
    for (const Path path : {Path::CtrlV, Path::Drop, Path::InputMethod, Path::Accessible})
        QTest::addRow("%s", infoOf(path).name) << static_cast<int>(path);
}

void TextBoxTest::largeInsertionLandsWholeAtTheCursor()
{
    // A large insertion into the box without a limit goes in whole, where it
    // was put, and is one step of the undo history like any other.
    QFETCH(int, path);
    if (usesClipboard(static_cast<Path>(path)) && !clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    TextBox* box = openField(Kind::Long, 0, QStringLiteral("ab"));
    QVERIFY(box != nullptr);
    box->setCursorPosition(1);
    const QString large(200'000, u'7');
    insertBy(static_cast<Path>(path), box, large + QStringLiteral("\r\nlost"));
    const QString expected = QStringLiteral("a") + large + QStringLiteral("b");
    QVERIFY(box->text() == expected);
    QCOMPARE(box->cursorPosition(), 1 + large.size());
    box->undo();
    QCOMPARE(box->text(), QStringLiteral("ab"));
    box->redo();
    QVERIFY(box->text() == expected);
}

void TextBoxTest::longTextClicksLandWhereTheyShow()
{
    // A long text is drawn from the part around the cursor; clicks and drags
    // land on the characters shown there, not at the text's start.
    QString longText;
    for (int i = 0; i < 20'000; ++i)
        longText += QString::number(i % 10);
    TextBox* box = openField(Kind::Long, 0, longText);
    QVERIFY(box != nullptr);
    QWidget* edit = box->widget();
    QTest::keyClick(edit, Qt::Key_End);
    QCOMPARE(box->cursorPosition(), longText.size());
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY(edit->rect().contains(caret.center()));

    // The end shows: a click near the left edge lands a box's width before it.
    const int y = edit->height() / 2;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, y));
    const int clicked = box->cursorPosition();
    QVERIFY2(clicked > longText.size() - 200 && clicked < longText.size(), qPrintable(QString::number(clicked)));
    QTest::keyClicks(edit, "x");
    QCOMPARE(box->text().indexOf(u'x'), clicked);

    // A drag selects what it passes over.
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, y));
    QTest::mouseMove(edit, QPoint(edit->width() / 2, y));
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, y));
    QVERIFY(box->hasSelectedText());
    QVERIFY(box->selectionStart() > longText.size() - 200);

    // A double click selects as far as the next word stop.
    QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, y));
    QVERIFY(box->hasSelectedText());

    // Shortened, the text shows from its start again.
    box->writeText(QStringLiteral("123"));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 10, y));
    QCOMPARE(box->cursorPosition(), 3);
}

void TextBoxTest::longTextMenuUndoAndCutKeepTheText()
{
    // The context menu's Undo and Cut on a long text: undo gives back the
    // text before, and a cut puts what it removes on the clipboard.
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    const QString longText(10'000, u'5');
    TextBox* box = openField(Kind::Long, 0, longText);
    QVERIFY(box != nullptr);
    QTest::keyClick(box->widget(), Qt::Key_End);
    QTest::keyClicks(box->widget(), "9");
    triggerMenuEntry(box, "edit-undo");
    QVERIFY(box->text() == longText);
    box->setSelection(0, 3);
    triggerMenuEntry(box, "edit-cut");
    QCOMPARE(box->text().size(), longText.size() - 3);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("555"));
}

void TextBoxTest::longTextGeometryForAssistiveTechnology()
{
    // A screen reader's questions about where characters are get answers on
    // the screen where they show, however long the text.
    QString longText;
    for (int i = 0; i < 100'000; ++i)
        longText += QString::number(i % 10);
    TextBox* box = openField(Kind::Long, 0, longText);
    QVERIFY(box != nullptr);
    QWidget* edit = box->widget();
    QTest::keyClick(edit, Qt::Key_End);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit)->textInterface();
    QVERIFY(text != nullptr);
    const QRect screenBox(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    const int last = static_cast<int>(longText.size()) - 1;
    const QRect lastRect = text->characterRect(last);
    QVERIFY2(screenBox.contains(lastRect), qPrintable(QStringLiteral("%1,%2").arg(lastRect.x()).arg(lastRect.y())));
    QCOMPARE(text->offsetAtPoint(lastRect.topLeft() + QPoint(1, 1)), last);
    // The start is scrolled out of view, to the left.
    QVERIFY(text->characterRect(0).right() < screenBox.left());
    QCOMPARE(text->text(last - 2, last + 1), longText.right(3));
}

void TextBoxTest::longTextShowsTheComposition()
{
    // An input method's composition shows at the cursor and goes in when
    // committed; what the input method is told about the text stays near
    // the cursor.
    TextBox* box = openField(Kind::Long, 0, QString(100'000, u'1'));
    QVERIFY(box != nullptr);
    QWidget* edit = box->widget();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home);
    const QRect before = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QInputMethodEvent compose(QStringLiteral("αβ"), {});
    QApplication::sendEvent(edit, &compose);
    QCOMPARE(box->text().size(), 100'000);
    QVERIFY(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() > before.x());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("αβ"));
    QApplication::sendEvent(edit, &commit);
    QVERIFY(box->text().startsWith(QStringLiteral("αβ1")));
    const QString surrounding = edit->inputMethodQuery(Qt::ImSurroundingText).toString();
    QVERIFY(surrounding.size() < 10'000);
    QVERIFY(surrounding.startsWith(QStringLiteral("αβ1")));
    QCOMPARE(edit->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
}

struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};
Q_DECLARE_METATYPE(QList<KeyStep>)

void TextBoxTest::longTextKeysEditAsInAShortOne_data()
{
    QTest::addColumn<QList<KeyStep>>("keys");
    const auto none = Qt::NoModifier;
    const auto shift = Qt::ShiftModifier;
    const auto ctrl = Qt::ControlModifier;
    QTest::newRow("left, right, over a character outside the BMP")
        << QList<KeyStep>{{Qt::Key_Left, none, ""}, {Qt::Key_Left, none, ""}, {Qt::Key_Left, none, ""},
                          {Qt::Key_Right, none, ""}, {Qt::Key_X, none, "x"}};
    QTest::newRow("select left and type over")
        << QList<KeyStep>{{Qt::Key_Left, shift, ""}, {Qt::Key_Left, shift, ""}, {Qt::Key_Y, none, "y"}};
    QTest::newRow("delete forward and backward")
        << QList<KeyStep>{{Qt::Key_Left, none, ""}, {Qt::Key_Left, none, ""}, {Qt::Key_Delete, none, ""},
                          {Qt::Key_Backspace, none, ""}};
    QTest::newRow("words")
        << QList<KeyStep>{{Qt::Key_Left, ctrl, ""}, {Qt::Key_Left, ctrl, ""}, {Qt::Key_Z, none, "z"},
                          {Qt::Key_Right, ctrl, ""}, {Qt::Key_W, none, "w"}};
    QTest::newRow("select words and delete")
        << QList<KeyStep>{{Qt::Key_Left, ctrl | shift, ""}, {Qt::Key_Delete, none, ""}};
    QTest::newRow("delete a word backwards") << QList<KeyStep>{{Qt::Key_Backspace, ctrl, ""}};
    QTest::newRow("undo and redo typing")
        << QList<KeyStep>{{Qt::Key_1, none, "1"}, {Qt::Key_2, none, "2"}, {Qt::Key_Z, ctrl, ""},
                          {Qt::Key_Z, ctrl | shift, ""}};
    QTest::newRow("undo a delete") << QList<KeyStep>{
        {Qt::Key_Left, shift, ""}, {Qt::Key_Left, shift, ""}, {Qt::Key_Delete, none, ""}, {Qt::Key_Z, ctrl, ""}};
    QTest::newRow("cut and paste back")
        << QList<KeyStep>{{Qt::Key_Left, shift, ""}, {Qt::Key_Left, shift, ""}, {Qt::Key_Left, shift, ""},
                          {Qt::Key_X, ctrl, ""}, {Qt::Key_Left, none, ""}, {Qt::Key_V, ctrl, ""}};
    QTest::newRow("copy and paste")
        << QList<KeyStep>{{Qt::Key_Left, ctrl | shift, ""}, {Qt::Key_C, ctrl, ""}, {Qt::Key_End, none, ""},
                          {Qt::Key_V, ctrl, ""}};
}

void TextBoxTest::longTextKeysEditAsInAShortOne()
{
    // The same keys in the box without a limit, with a long text and with a
    // short one, and in a box of the other kind (QLineEdit's own editing) do
    // the same to the end of the text, the cursor, the selection and the
    // clipboard.
    QFETCH(QList<KeyStep>, keys);
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    const QString tail = QStringLiteral("12 345 6") + kGrin + QStringLiteral("7");
    QString head;
    while (head.size() < 5000)
        head += QStringLiteral("ab ");

    struct Outcome {
        QString text, clipboard;
        int cursor, selectionStart, selectionLength;
    };
    const auto run = [&](Kind kind, const QString& prefix) -> Outcome {
        TextBox* box = openField(kind, 0, prefix + tail);
        if (box == nullptr)
            return {};
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(box->widget(), Qt::Key_End);
        for (const KeyStep& step : keys)
            QTest::sendKeyEvent(QTest::Click, box->widget(), step.key, QString::fromLatin1(step.text), step.modifiers);
        const int offset = static_cast<int>(prefix.size());
        return {box->text().mid(offset), QApplication::clipboard()->text(), box->cursorPosition() - offset,
                box->hasSelectedText() ? box->selectionStart() - offset : -1,
                box->hasSelectedText() ? box->selectionEnd() - box->selectionStart() : 0};
    };
    const Outcome reference = run(Kind::Field, QString());
    for (const auto& [kind, prefix] : {std::pair{Kind::Long, QString()}, std::pair{Kind::Long, head}}) {
        const Outcome outcome = run(kind, prefix);
        QCOMPARE(outcome.text, reference.text);
        QCOMPARE(outcome.cursor, reference.cursor);
        QCOMPARE(outcome.selectionStart, reference.selectionStart);
        QCOMPARE(outcome.selectionLength, reference.selectionLength);
        QCOMPARE(outcome.clipboard, reference.clipboard);
    }
}

void TextBoxTest::hugePasteIntoWComesBackWhole()
{
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    // w has no limit: ten million characters go in and come back out whole,
    // characters outside the Basic Multilingual Plane included.
    const QString unit = QStringLiteral("0123456789,αβγ") + kGrin;
    QString huge;
    huge.reserve(10'000'000 + unit.size());
    while (huge.size() < 10'000'000)
        huge += unit;

    ui::Form1Window window(u',');
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TextBox* w = findTextBox(window, "w");
    QTest::mouseClick(w->widget(), Qt::LeftButton);
    QApplication::clipboard()->setText(huge);
    QTest::keyClick(w->widget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->text().size(), huge.size());

    QApplication::clipboard()->clear();
    QTest::keyClick(w->widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->widget(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text() == huge); // not QCOMPARE: no 20 MB failure message
}

void TextBoxTest::accessibleTextAroundAnOffset_data()
{
    kindColumn();
}

void TextBoxTest::accessibleTextAroundAnOffset()
{
    // What a screen reader reads as the caret moves (the character, word,
    // sentence, line at, before and after an offset) is what Qt answers for
    // a plain QLineEdit with the same text, though the box looks only at the
    // text around the offset.
    QFETCH(int, kind);
    QString sample;
    while (sample.size() < 3000)
        sample += QStringLiteral("Καλή μέρα, 12,5 km. Next one! ");
    TextBox* box = openField(static_cast<Kind>(kind), 0, sample);
    QVERIFY(box != nullptr);
    box->setCursorPosition(1234);
    QLineEdit plain;
    plain.setMaxLength(sample.size());
    plain.setText(sample);
    plain.setCursorPosition(1234);
    QAccessibleTextInterface* expected = QAccessible::queryAccessibleInterface(&plain)->textInterface();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box->widget())->textInterface();
    QVERIFY(expected != nullptr && text != nullptr);
    using Query = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    const std::pair<const char*, Query> queries[] = {{"before", &QAccessibleTextInterface::textBeforeOffset},
                                                     {"at", &QAccessibleTextInterface::textAtOffset},
                                                     {"after", &QAccessibleTextInterface::textAfterOffset}};
    const int size = static_cast<int>(sample.size());
    for (const auto& [name, query] : queries) {
        for (const QAccessible::TextBoundaryType boundary :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::LineBoundary}) {
            // -1 is the end and -2 the cursor, as Qt takes them.
            for (const int offset : {0, 1, 4, 10, 1500, 1503, size - 1, size, -1, -2, size + 1}) {
                const QByteArray where = QByteArray(name) + " boundary " + QByteArray::number(boundary)
                                         + " offset " + QByteArray::number(offset);
                int start = -3, end = -3, expectedStart = -3, expectedEnd = -3;
                const QString found = (text->*query)(offset, boundary, &start, &end);
                // Nothing starts at the end (where Qt 6.4's own rule never
                // returns for a sentence).
                const bool atTheEnd = query == &QAccessibleTextInterface::textAtOffset
                                      && boundary != QAccessible::LineBoundary && (offset == size || offset == -1);
                const QString wanted = atTheEnd ? QString()
                                                : (expected->*query)(offset, boundary, &expectedStart, &expectedEnd);
                if (atTheEnd)
                    expectedStart = expectedEnd = size;
                QVERIFY2(found == wanted, where.constData());
                QVERIFY2(start == expectedStart && end == expectedEnd, where.constData());
            }
        }
    }

    // A run of digits longer than the reach either side is answered in
    // parts: the word at an offset in its middle reaches 1024 units each way.
    if (static_cast<Kind>(kind) == Kind::Long) {
        box->writeText(QString(5000, u'7'));
        int start = 0, end = 0;
        const QString word = text->textAtOffset(2500, QAccessible::WordBoundary, &start, &end);
        QCOMPARE(start, 2500 - 1024);
        QCOMPARE(end, 2500 + 1024);
        QCOMPARE(word, QString(2048, u'7'));
    }
}

void TextBoxTest::longTextOwnCopyGoesBackAsItsFirstLine()
{
    // The box's own copy goes back in by paste and by drop as the text it
    // holds, and like any other text only up to its first line break (a
    // handler's write may carry one).
    TextBox* box = openField(Kind::Long, 0, QStringLiteral("12\n34"));
    QVERIFY(box != nullptr);
    QVERIFY(box->replaceFromUser(1, 1, QStringLiteral("x"))); // now in several pieces
    box->selectAll();
    box->copy();
    box->setCursorPosition(box->length());
    box->paste();
    QCOMPARE(box->text(), QStringLiteral("1x2\n341x2"));
    box->undo();
    QCOMPARE(box->text(), QStringLiteral("1x2\n34"));

    box->setCursorPosition(box->length());
    QDropEvent event(QPointF(cursorPoint(box)), Qt::CopyAction | Qt::MoveAction, QApplication::clipboard()->mimeData(),
                     Qt::LeftButton, Qt::NoModifier);
    drop(box, &event);
    QVERIFY(event.isAccepted());
    QCOMPARE(event.dropAction(), Qt::CopyAction); // only a part went in: never a move
    QCOMPARE(box->text(), QStringLiteral("1x2\n341x2"));
    box->undo();

    // Pasted over everything, a copy without a break comes back whole.
    box->writeText(QStringLiteral("abcdef"));
    QVERIFY(box->replaceFromUser(3, 3, QStringLiteral("-")));
    box->selectAll();
    box->copy();
    box->paste();
    QCOMPARE(box->text(), QStringLiteral("abc-def"));
}

QTEST_MAIN(TextBoxTest)
#include "TextBoxTest.moc"

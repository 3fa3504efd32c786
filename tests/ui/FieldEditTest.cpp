// SPDX-License-Identifier: GPL-3.0-or-later
// The text box on every path by which a user puts text into it: typing,
// pasting (keys, context menu, middle click), dropping, an input method and
// assistive technology. Each keeps the box within its limit in characters,
// keeps only the first line of what comes in, never pushes out text already
// there, and leaves an undo history of texts that were really shown.

#include "logic/Fields.h"
#include "tests/ui/FindControl.h"
#include "ui/FieldEdit.h"
#include "ui/Form1Window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>

using ui::FieldEdit;

namespace {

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

} // namespace

class FieldEditTest : public QObject {
    Q_OBJECT

private slots:
    void everyPathKeepsTheLimitAndTheFirstLine_data();
    void everyPathKeepsTheLimitAndTheFirstLine();
    void accessibleSetReplacesWithinTheLimit_data();
    void accessibleSetReplacesWithinTheLimit();
    void accessibleDeleteAndRead();
    void cutDropIsACopy();
    void pasteIsAnUndoStepOfItsOwn();
    void handlerWriteKeptWhole();
    void pasteOverSelectionInEveryLimitedField_data();
    void pasteOverSelectionInEveryLimitedField();
    void longResultThenPasteThenUndo();
    void largeInsertionLandsWholeAtTheCursor_data();
    void largeInsertionLandsWholeAtTheCursor();
    void longTextClicksLandWhereTheyShow();
    void longTextMenuUndoAndCutKeepTheText();
    void longTextKeysEditAsInAShortOne_data();
    void longTextKeysEditAsInAShortOne();
    void hugePasteIntoWComesBackWhole();

private:
    FieldEdit* openField(int limit, const QString& initial);
    static void insertBy(Path path, FieldEdit* edit, const QString& text);

    std::unique_ptr<QWidget> m_host;
};

FieldEdit* FieldEditTest::openField(int limit, const QString& initial)
{
    m_host = std::make_unique<QWidget>();
    m_host->resize(400, 60);
    auto* edit = new FieldEdit(limit, m_host.get());
    edit->setGeometry(10, 10, 380, 40);
    m_host->show();
    if (!QTest::qWaitForWindowExposed(m_host.get()))
        return nullptr;
    m_host->activateWindow();
    if (!QTest::qWaitForWindowActive(m_host.get()))
        return nullptr;
    edit->setFocus();
    edit->writeText(initial);
    return edit;
}

// Outside a drag session the application does not deliver drops, so the
// event goes to the text box itself.
void drop(FieldEdit* edit, QDropEvent* event)
{
    static_cast<QObject*>(edit)->event(event);
}

// Opens the text box's context menu, triggers its entry `caption` (as
// QLineEdit names it, before the shortcut), which must be enabled, and closes
// the menu.
void triggerMenuEntry(FieldEdit* edit, const QString& caption)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(), edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &event);
    std::unique_ptr<QMenu> menu(edit->findChild<QMenu*>());
    QVERIFY(menu != nullptr);
    const auto actions = menu->actions();
    const auto entry = std::find_if(actions.begin(), actions.end(), [&caption](const QAction* action) {
        return action->text().section(u'\t', 0, 0) == caption;
    });
    QVERIFY2(entry != actions.end(), qPrintable(caption));
    QVERIFY((*entry)->isEnabled());
    (*entry)->trigger();
    menu->close();
}

// Where the text box shows its cursor.
QPoint cursorPoint(FieldEdit* edit)
{
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

// Puts `text` in by one path, over the selection or at the cursor.
void FieldEditTest::insertBy(Path path, FieldEdit* edit, const QString& text)
{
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
        triggerMenuEntry(edit, QLineEdit::tr("&Paste"));
        break;
    case Path::MiddleClick: {
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        const QPoint at = cursorPoint(edit);
        QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, at);
        break;
    }
    case Path::Drop: {
        QMimeData data;
        data.setText(text);
        QDropEvent event(cursorPoint(edit), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        drop(edit, &event);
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
        if (edit->hasSelectedText())
            editable->replaceText(edit->selectionStart(), edit->selectionEnd(), text);
        else
            editable->insertText(edit->cursorPosition(), text);
        break;
    }
    }
}

void FieldEditTest::everyPathKeepsTheLimitAndTheFirstLine_data()
{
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
    };
    for (const PathInfo& path : kPaths) {
        for (const Case& c : cases) {
            if (!path.typesLineBreaks && hasLineBreak(c.inserted))
                continue;
            if (!path.replacesSelection && c.selected > 0)
                continue;
            // Only X11 (and Wayland with a primary selection) have one to paste.
            if (path.path == Path::MiddleClick && !QApplication::clipboard()->supportsSelection())
                continue;
            QTest::addRow("%s: %s", path.name, c.name)
                << static_cast<int>(path.path) << c.limit << c.initial << c.start << c.selected << c.inserted
                << c.expected;
        }
    }
}

void FieldEditTest::everyPathKeepsTheLimitAndTheFirstLine()
{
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

    FieldEdit* edit = openField(limit, initial);
    QVERIFY(edit != nullptr);
    if (selected > 0)
        edit->setSelection(start, selected);
    else
        edit->setCursorPosition(start);

    QStringList shown{initial};
    connect(edit, &QLineEdit::textChanged, this, [&shown](const QString& text) { shown.append(text); });
    insertBy(how, edit, inserted);
    QCOMPARE(edit->text(), expected);

    // Every text the box showed kept the limit, the handler's own aside.
    const QSet<QString> real(shown.begin(), shown.end());
    for (const QString& text : real)
        QVERIFY2(limit == 0 || characters(text) <= limit || text == initial, qPrintable(text));

    // Undo and redo give back only those texts, and end where they began.
    for (int step = 0; edit->isUndoAvailable() && step < 100; ++step) {
        edit->undo();
        QVERIFY2(real.contains(edit->text()), qPrintable(edit->text()));
    }
    QCOMPARE(edit->text(), initial);
    for (int step = 0; edit->isRedoAvailable() && step < 100; ++step) {
        edit->redo();
        QVERIFY2(real.contains(edit->text()), qPrintable(edit->text()));
    }
    QCOMPARE(edit->text(), expected);
}

void FieldEditTest::accessibleSetReplacesWithinTheLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fits") << 3 << "999" << "123" << "123";
    QTest::newRow("cut at the limit") << 3 << "" << "12345" << "123";
    QTest::newRow("first line only") << 17 << "9" << "0,5\r\n7" << "0,5";
    QTest::newRow("only a line break changes nothing") << 17 << "9" << "\n" << "9";
    QTest::newRow("empty empties") << 17 << "9" << "" << "";
    QTest::newRow("emoji count one each") << 2 << "" << kGrin + kGrin + kGrin << kGrin + kGrin;
}

void FieldEditTest::accessibleSetReplacesWithinTheLimit()
{
    QFETCH(int, limit);
    QFETCH(QString, initial);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    FieldEdit* edit = openField(limit, initial);
    QVERIFY(edit != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible != nullptr);
    accessible->setText(QAccessible::Value, value);
    QCOMPARE(edit->text(), expected);
    QCOMPARE(accessible->text(QAccessible::Value), expected);
    if (expected != initial) {
        QVERIFY(edit->isUndoAvailable()); // a step of the history, not a reset
        edit->undo();
        QCOMPARE(edit->text(), initial);
    }
}

void FieldEditTest::accessibleDeleteAndRead()
{
    FieldEdit* edit = openField(17, kNineteen);
    QVERIFY(edit != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().editable);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 19);
    QCOMPARE(text->text(0, 3), QStringLiteral("5,6"));
    text->setSelection(0, 2, 5);
    QCOMPARE(edit->selectedText(), QStringLiteral("684"));
    QVERIFY(text->characterRect(1).isValid());

    // Deleting from a long result is the user shortening it.
    accessible->editableTextInterface()->deleteText(0, 2);
    QCOMPARE(edit->text(), kNineteen.mid(2));
    // Still over the limit: nothing can be added.
    accessible->editableTextInterface()->insertText(0, QStringLiteral("1"));
    QCOMPARE(edit->text(), kNineteen.mid(2));
}

void FieldEditTest::cutDropIsACopy()
{
    // A move from another program whose text does not go in whole must not
    // delete from it the part that stayed out.
    FieldEdit* edit = openField(3, QString());
    QVERIFY(edit != nullptr);
    QMimeData data;
    data.setText(QStringLiteral("12345"));
    QDropEvent move(edit->rect().center(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop(edit, &move);
    QVERIFY(!move.isAccepted());
    QVERIFY(edit->text().isEmpty());

    QDropEvent moveOrCopy(edit->rect().center(), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::ShiftModifier);
    drop(edit, &moveOrCopy);
    QCOMPARE(edit->text(), QStringLiteral("123"));
    QVERIFY(moveOrCopy.isAccepted());
    QCOMPARE(moveOrCopy.dropAction(), Qt::CopyAction);

    // Nothing fits: the drop is refused.
    QDropEvent full(edit->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop(edit, &full);
    QCOMPARE(edit->text(), QStringLiteral("123"));
    QVERIFY(!full.isAccepted());
}

void FieldEditTest::pasteIsAnUndoStepOfItsOwn()
{
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    // Typing, a cut paste, typing: undo takes back one of them at a time.
    FieldEdit* edit = openField(6, QString());
    QVERIFY(edit != nullptr);
    QTest::keyClicks(edit, "12");
    QApplication::clipboard()->setText(QStringLiteral("345\n6"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("12345"));
    QTest::keyClicks(edit, "67");
    QCOMPARE(edit->text(), QStringLiteral("123456"));
    edit->undo();
    QCOMPARE(edit->text(), QStringLiteral("12345"));
    edit->undo();
    QCOMPARE(edit->text(), QStringLiteral("12"));
    edit->undo();
    QCOMPARE(edit->text(), QString());
}

void FieldEditTest::handlerWriteKeptWhole()
{
    FieldEdit* edit = openField(3, QString());
    QVERIFY(edit != nullptr);
    const QString longText = QStringLiteral("0,0166666666666667") + kGrin;
    edit->writeText(longText);
    QCOMPARE(edit->text(), longText);
    QCOMPARE(edit->cursorPosition(), 0);
    edit->writeText(QString());
    QVERIFY(edit->text().isEmpty());
    QTest::keyClicks(edit, "12345");
    QCOMPARE(edit->text(), QStringLiteral("123"));
}

void FieldEditTest::pasteOverSelectionInEveryLimitedField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    for (const logic::FieldInfo& field : logic::kFields) {
        const QString name = QString::fromStdU16String(std::u16string(field.name));
        QTest::newRow(qPrintable(name)) << name << field.maxLength;
    }
}

void FieldEditTest::pasteOverSelectionInEveryLimitedField()
{
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    QFETCH(QString, name);
    QFETCH(int, limit);
    ui::Form1Window window(u',');
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* edit = testing_support::findControl<FieldEdit>(window, qPrintable(name));
    QCOMPARE(edit->userLimit(), limit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, "1");
    edit->selectAll();
    QApplication::clipboard()->setText(kTwentyFive);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), limit == 0 ? kTwentyFive : kTwentyFive.left(limit));
}

void FieldEditTest::longResultThenPasteThenUndo()
{
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    // 23,51 splits into a fraction of a second of 19 characters in j (17).
    ui::Form1Window window(u',');
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* f = testing_support::findControl<FieldEdit>(window, "f");
    auto* f2 = testing_support::findControl<FieldEdit>(window, "f2");
    auto* j = testing_support::findControl<FieldEdit>(window, "j");
    QTest::mouseClick(f, Qt::LeftButton);
    QTest::keyClicks(f, "23,51");
    QTest::mouseClick(f2, Qt::LeftButton);
    QTest::keyClicks(f2, "0");
    QTest::mouseClick(testing_support::findControl<QPushButton>(window, "Command2"), Qt::LeftButton);
    QCOMPARE(j->text(), kNineteen);

    QTest::mouseClick(j, Qt::LeftButton);
    QTest::keyClick(j, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(kTwentyFive);
    QTest::keyClick(j, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(j->text(), kTwentyFive.left(17));
    QTest::keyClick(j, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(j->text(), kNineteen);
    QTest::keyClick(j, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(j->text(), kTwentyFive.left(17));
}

void FieldEditTest::largeInsertionLandsWholeAtTheCursor_data()
{
    QTest::addColumn<int>("path");
    for (const Path path : {Path::CtrlV, Path::Drop, Path::InputMethod, Path::Accessible})
        QTest::addRow("%s", infoOf(path).name) << static_cast<int>(path);
}

void FieldEditTest::largeInsertionLandsWholeAtTheCursor()
{
    // Too large for the line control's per-character undo history: it goes
    // in whole, where it was put, and undo gives back no text never shown.
    QFETCH(int, path);
    if (usesClipboard(static_cast<Path>(path)) && !clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    FieldEdit* edit = openField(0, QStringLiteral("ab"));
    QVERIFY(edit != nullptr);
    edit->setCursorPosition(1);
    const QString large(200'000, u'7');
    insertBy(static_cast<Path>(path), edit, large + QStringLiteral("\r\nlost"));
    const QString expected = QStringLiteral("a") + large + QStringLiteral("b");
    QVERIFY(edit->text() == expected);
    QCOMPARE(edit->cursorPosition(), 1 + large.size());
    edit->undo();
    QVERIFY(edit->text() == expected);
}

void FieldEditTest::longTextClicksLandWhereTheyShow()
{
    // A long text is drawn from the part around the cursor; clicks and drags
    // land on the characters shown there, not at the text's start.
    QString longText;
    for (int i = 0; i < 20'000; ++i)
        longText += QString::number(i % 10);
    FieldEdit* edit = openField(0, longText);
    QVERIFY(edit != nullptr);
    QTest::keyClick(edit, Qt::Key_End);
    QCOMPARE(edit->cursorPosition(), longText.size());
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY(edit->rect().contains(caret.center()));

    // The end shows: a click near the left edge lands a box's width before it.
    const int y = edit->height() / 2;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, y));
    const int clicked = edit->cursorPosition();
    QVERIFY2(clicked > longText.size() - 200 && clicked < longText.size(), qPrintable(QString::number(clicked)));
    QTest::keyClicks(edit, "x");
    QCOMPARE(edit->text().indexOf(u'x'), clicked);

    // A drag selects what it passes over.
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, y));
    QTest::mouseMove(edit, QPoint(edit->width() / 2, y));
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, y));
    QVERIFY(edit->hasSelectedText());
    QVERIFY(edit->selectionStart() > longText.size() - 200);

    // Shortened below the long-text size, the line edit draws it again.
    edit->writeText(QStringLiteral("123"));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 10, y));
    QCOMPARE(edit->cursorPosition(), 3);
}

void FieldEditTest::longTextMenuUndoAndCutKeepTheText()
{
    // The context menu's Undo and Cut on a long text: undo gives back the
    // text before (the line control alone would empty the box), and a cut
    // puts what it removes on the clipboard.
    if (!clipboardWorks())
        QSKIP("the platform's clipboard does not hold text here");
    const QString longText(10'000, u'5');
    FieldEdit* edit = openField(0, longText);
    QVERIFY(edit != nullptr);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "9");
    triggerMenuEntry(edit, QLineEdit::tr("&Undo"));
    QVERIFY(edit->text() == longText);
    edit->setSelection(0, 3);
    triggerMenuEntry(edit, QLineEdit::tr("Cu&t"));
    QCOMPARE(edit->text().size(), longText.size() - 3);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("555"));
}

struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};
Q_DECLARE_METATYPE(QList<KeyStep>)

void FieldEditTest::longTextKeysEditAsInAShortOne_data()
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

void FieldEditTest::longTextKeysEditAsInAShortOne()
{
    // The same keys in a long text (held with no echo and drawn by the text
    // box) and in a short one (the line edit's own) do the same to the end
    // of the text, the cursor, the selection and the clipboard.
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
    const auto run = [&](const QString& prefix) -> Outcome {
        FieldEdit* edit = openField(0, prefix + tail);
        if (edit == nullptr)
            return {};
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(edit, Qt::Key_End);
        for (const KeyStep& step : keys)
            QTest::sendKeyEvent(QTest::Click, edit, step.key, QString::fromLatin1(step.text), step.modifiers);
        const int offset = static_cast<int>(prefix.size());
        return {edit->text().mid(offset), QApplication::clipboard()->text(), edit->cursorPosition() - offset,
                edit->hasSelectedText() ? edit->selectionStart() - offset : -1, edit->selectionLength()};
    };
    const Outcome shortOne = run(QString());
    const Outcome longOne = run(head);
    QCOMPARE(longOne.text, shortOne.text);
    QCOMPARE(longOne.cursor, shortOne.cursor);
    QCOMPARE(longOne.selectionStart, shortOne.selectionStart);
    QCOMPARE(longOne.selectionLength, shortOne.selectionLength);
    QCOMPARE(longOne.clipboard, shortOne.clipboard);
}

void FieldEditTest::hugePasteIntoWComesBackWhole()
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
    auto* w = testing_support::findControl<FieldEdit>(window, "w");
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::clipboard()->setText(huge);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->text().size(), huge.size());

    QApplication::clipboard()->clear();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text() == huge); // not QCOMPARE: no 20 MB failure message
}

QTEST_MAIN(FieldEditTest)
#include "FieldEditTest.moc"

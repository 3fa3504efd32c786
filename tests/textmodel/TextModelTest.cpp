// SPDX-License-Identifier: GPL-3.0-or-later
// What the text box without a limit edits, without a widget (textmodel/TextModel.h):
// which edits merge into one undo step, what undo and redo put back (text,
// cursor and selection), that the history keeps references to the text
// rather than copies, the one insertion path's admission, and where moves
// stop at the edges of the window they look through. The differential fuzz
// target (fuzz/TextModelFuzz.cpp) drives random sequences, and checks that
// the edits the model reports add up to its text; these are the cases worth
// naming.

#include "textmodel/TextModel.h"

#include <QTest>

using textmodel::PieceText;
using textmodel::TextModel;
using Merge = TextModel::Merge;
using Unit = TextModel::Unit;

namespace {

// Stops at every code point, and at the start of each run of non-blanks:
// enough to see where the model looks, not how Qt segments text.
int simpleStop(const QString& window, int index, Unit unit, bool forward)
{
    const auto isPairAt = [&](int i) {
        return i + 1 < window.size() && window[i].isHighSurrogate() && window[i + 1].isLowSurrogate();
    };
    const auto wordStartAt = [&](int i) { return i == 0 || (window[i - 1].isSpace() && !window[i].isSpace()); };
    if (forward) {
        if (index >= window.size())
            return index;
        int next = index + (isPairAt(index) ? 2 : 1);
        while (unit == Unit::Word && next < window.size() && !wordStartAt(next))
            ++next;
        return next;
    }
    if (index <= 0)
        return 0;
    int previous = index - (index >= 2 && isPairAt(index - 2) ? 2 : 1);
    while (unit == Unit::Word && previous > 0 && !wordStartAt(previous))
        --previous;
    return previous;
}

} // namespace

class TextModelTest : public QObject {
    Q_OBJECT

private slots:
    void historySteps_data();
    void historySteps();
    void undoPutsBackTheSelectionAndRedoTheCursor();
    void historyKeepsReferencesNotCopies();
    void insertionAdmitsTheFirstLineWithinTheLimit_data();
    void insertionAdmitsTheFirstLineWithinTheLimit();
    void readOnlyRefusesEveryEdit();
    void aGroupedStepUndoesAsOne();
    void movesLookOnlyWithinTheirReach();
    void surrogatePairsStayWhole();
};

// A script of edits, one letter each, and the texts that undo steps back
// through: which edits merge into one step.
//   tX  type X          b  Backspace        d  Delete (forwards)
//   l   cursor left     p  paste "PP"       u  undo (then checked redo)
void TextModelTest::historySteps_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("undone"); // the text after each undo

    QTest::newRow("typing merges") << "" << 0 << "tatbtc" << QStringList{""};
    QTest::newRow("a move ends the typing step") << "" << 0 << "tatbltc" << QStringList{"ab", ""};
    QTest::newRow("a paste is a step of its own") << "" << 0 << "tapPtb" << QStringList{"aPP", "a", ""};
    QTest::newRow("backspaces merge") << "abcd" << 4 << "bbb" << QStringList{"abcd"};
    QTest::newRow("deletes merge") << "abcd" << 0 << "ddd" << QStringList{"abcd"};
    QTest::newRow("typing then deleting are two steps") << "x" << 1 << "tatbbb" << QStringList{"xab", "x"};
    QTest::newRow("backspace then delete at one place merge") << "abcd" << 2 << "bd" << QStringList{"abcd"};
    QTest::newRow("deleting elsewhere is a new step") << "abcd" << 4 << "blb" << QStringList{"abc", "abcd"};
}

void TextModelTest::historySteps()
{
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(QString, script);
    QFETCH(QStringList, undone);

    TextModel model(0, simpleStop);
    model.write(initial);
    model.moveCursor(cursor, false);
    for (int i = 0; i < script.size(); ++i) {
        switch (script[i].unicode()) {
        case 't':
            model.type(QString(script[++i]));
            break;
        case 'b':
            model.removeSelectionOr(model.previousCodePoint(model.cursor()), model.cursor(), Merge::Deleting);
            break;
        case 'd':
            model.removeSelectionOr(model.cursor(), model.nextStop(model.cursor(), Unit::Character),
                                    Merge::Deleting);
            break;
        case 'l':
            model.moveCursor(model.cursor() - 1, false);
            break;
        case 'p':
            model.closeStep();
            model.insert(model.cursor(), model.cursor(), QStringLiteral("PP"));
            break;
        }
    }
    const QString edited = model.text().toString();
    for (const QString& expected : undone) {
        QVERIFY(model.canUndo());
        model.undo();
        QCOMPARE(model.text().toString(), expected);
    }
    QVERIFY(!model.canUndo());
    while (model.canRedo())
        model.redo();
    QCOMPARE(model.text().toString(), edited);
}

void TextModelTest::undoPutsBackTheSelectionAndRedoTheCursor()
{
    TextModel model(0, simpleStop);
    model.write(QStringLiteral("one two three"));
    model.setSelection(7, -3); // "two", selected backwards
    model.type(QStringLiteral("2"));
    QCOMPARE(model.text().toString(), QStringLiteral("one 2 three"));
    model.undo();
    QCOMPARE(model.text().toString(), QStringLiteral("one two three"));
    QCOMPARE(model.anchor(), 7);
    QCOMPARE(model.cursor(), 4);
    model.moveCursor(0, false);
    model.redo();
    QCOMPARE(model.cursor(), 5);
    QVERIFY(!model.hasSelection());
    // A new edit after an undo drops what could be redone.
    model.undo();
    model.type(QStringLiteral("x"));
    QVERIFY(!model.canRedo());
}

void TextModelTest::historyKeepsReferencesNotCopies()
{
    // A pasted text goes in, out and back in as the same string: the text
    // read back whole shares its characters with what was pasted.
    const QString pasted(100000, u'7');
    TextModel model(0, simpleStop);
    model.write(QStringLiteral("ab"));
    model.moveCursor(1, false);
    QVERIFY(model.insert(1, 1, pasted));
    QCOMPARE(model.mid(1, pasted.size()).constData(), pasted.constData());
    model.selectAll();
    model.remove(0, model.length());
    model.undo();
    QCOMPARE(model.mid(1, pasted.size()).constData(), pasted.constData());
    model.undo();
    model.redo();
    QCOMPARE(model.mid(1, pasted.size()).constData(), pasted.constData());
    QCOMPARE(model.length(), pasted.size() + 2);
}

void TextModelTest::insertionAdmitsTheFirstLineWithinTheLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("whole");

    QTest::newRow("first line only") << 0 << "ab" << 1 << 1 << "xy\r\nz" << true << "axyb" << false;
    QTest::newRow("all of it") << 0 << "ab" << 2 << 2 << "cd" << true << "abcd" << true;
    QTest::newRow("nothing before the break") << 0 << "ab" << 0 << 2 << "\nz" << false << "ab" << false;
    QTest::newRow("empty deletes the range") << 0 << "abc" << 0 << 2 << "" << true << "c" << true;
    QTest::newRow("cut to the room left") << 4 << "abc" << 3 << 3 << "xyz" << true << "abcx" << false;
    QTest::newRow("the replaced range makes room") << 4 << "abcd" << 1 << 3 << "xyz" << true << "axyd" << false;
    QTest::newRow("a pair counts once, never split") << 3 << "a" << 1 << 1 << "\U0001F600\U0001F601b" << true
                                                     << "a\U0001F600\U0001F601" << false;
    QTest::newRow("no room changes nothing") << 2 << "ab" << 2 << 2 << "c" << false << "ab" << false;
}

void TextModelTest::insertionAdmitsTheFirstLineWithinTheLimit()
{
    QFETCH(int, limit);
    QFETCH(QString, initial);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, offered);
    QFETCH(bool, accepted);
    QFETCH(QString, after);
    QFETCH(bool, whole);

    TextModel model(limit, simpleStop);
    model.write(initial);
    QCOMPARE(model.admit(start, end, PieceText::piecesOf(offered)).whole, whole);
    QCOMPARE(model.insert(start, end, offered), accepted);
    QCOMPARE(model.text().toString(), after);
    QCOMPARE(model.canUndo(), after != initial);
}

void TextModelTest::readOnlyRefusesEveryEdit()
{
    TextModel model(0, simpleStop);
    model.write(QStringLiteral("abc"));
    model.setReadOnly(true);
    model.selectAll();
    QVERIFY(!model.insert(0, 1, QStringLiteral("x")));
    model.type(QStringLiteral("x"));
    model.remove(0, 3);
    model.removeSelectionOr(0, 1, Merge::Deleting);
    QCOMPARE(model.text().toString(), QStringLiteral("abc"));
    QVERIFY(!model.canUndo());
    // A handler's write is not a user's edit.
    model.write(QStringLiteral("d"));
    QCOMPARE(model.text().toString(), QStringLiteral("d"));
}

void TextModelTest::aGroupedStepUndoesAsOne()
{
    // As a drag moves text within the box: out, then in elsewhere.
    TextModel model(0, simpleStop);
    model.write(QStringLiteral("abcdef"));
    model.setSelection(1, 2); // "bc"
    model.beginStep();
    model.remove(1, 3);
    model.insert(3, 3, QStringLiteral("bc"));
    model.endStep();
    QCOMPARE(model.text().toString(), QStringLiteral("adebcf"));
    QCOMPARE(model.cursor(), 5);
    model.undo();
    QCOMPARE(model.text().toString(), QStringLiteral("abcdef"));
    QCOMPARE(model.selectionStart(), 1);
    QCOMPARE(model.selectionEnd(), 3);
    QVERIFY(!model.canUndo());
    model.redo();
    QCOMPARE(model.text().toString(), QStringLiteral("adebcf"));
    // A group in which nothing changed leaves no step.
    model.beginStep();
    model.insert(0, 0, QStringLiteral("\n"));
    model.endStep();
    model.undo();
    QCOMPARE(model.text().toString(), QStringLiteral("abcdef"));
}

void TextModelTest::movesLookOnlyWithinTheirReach()
{
    // A word longer than a word move's reach: the move stops after the
    // reach, and the next move goes on from there.
    const int reach = TextModel::kWordReach;
    TextModel model(0, simpleStop);
    model.write(QString(2 * reach + 10, u'9') + QStringLiteral(" x"));
    QCOMPARE(model.nextStop(0, Unit::Word), reach);
    QCOMPARE(model.nextStop(reach, Unit::Word), 2 * reach);
    QCOMPARE(model.nextStop(2 * reach, Unit::Word), 2 * reach + 11);
    QCOMPARE(model.previousStop(model.length(), Unit::Word), 2 * reach + 11);
    QCOMPARE(model.previousStop(2 * reach + 11, Unit::Word), reach + 11);
    // Past either end a move stays at the end.
    QCOMPARE(model.nextStop(model.length(), Unit::Character), model.length());
    QCOMPARE(model.previousStop(0, Unit::Character), 0);
    // The word a double click selects leaves out the blank after it.
    model.write(QStringLiteral("ab cd"));
    QCOMPARE(model.wordAt(1), std::make_pair(0, 2));
    QCOMPARE(model.wordAt(3), std::make_pair(3, 5));
}

void TextModelTest::surrogatePairsStayWhole()
{
    // U+1F600 is the pair D83D DE00.
    TextModel model(0, simpleStop);
    model.write(QStringLiteral("a\U0001F600b"));
    QCOMPARE(model.nextStop(1, Unit::Character), 3);
    QCOMPARE(model.previousStop(3, Unit::Character), 1);
    QCOMPARE(model.previousCodePoint(3), 1);
    QCOMPARE(model.previousCodePoint(1), 0);
    // The text around a position, cut in the middle of a pair, takes the
    // whole pair.
    QCOMPARE(model.around(3, 1), std::make_pair(1, 4));
    QCOMPARE(model.around(0, 2), std::make_pair(0, 3));
}

QTEST_GUILESS_MAIN(TextModelTest)
#include "TextModelTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the text box without a limit holds its text in: any sequence of
// replacements gives the text a plain string would hold, what a replacement
// hands back puts the text back as it was, and a text held in one piece is
// read back without a copy.

#include "textmodel/PieceText.h"

#include <QRandomGenerator>
#include <QTest>

using textmodel::PieceText;

class PieceTextTest : public QObject {
    Q_OBJECT

private slots:
    void replacementsMatchAPlainString();
    void aWholePieceIsReadWithoutACopy();
    void aWholeTextReadStaysAsReadAfterAnEdit();
    void firstLineOfPieces_data();
    void firstLineOfPieces();
    void wholeCharactersOfPieces_data();
    void wholeCharactersOfPieces();
};

void PieceTextTest::replacementsMatchAPlainString()
{
    QRandomGenerator random(17); // the same sequence on every run
    PieceText text;
    QString plain;
    struct Done {
        qsizetype at;
        PieceText::Pieces removed;
        qsizetype insertedLength;
        QString before;
    };
    QList<Done> history;
    for (int step = 0; step < 3000; ++step) {
        const qsizetype at = random.bounded(plain.size() + 1);
        const qsizetype length = random.bounded(std::min<qsizetype>(plain.size() - at, 8) + 1);
        QString inserted;
        for (int n = random.bounded(6); n > 0; --n)
            inserted += QChar(u'a' + random.bounded(26));
        const QString before = plain;
        history.append({at, text.replace(at, length, PieceText::piecesOf(inserted)), inserted.size(), before});
        plain.replace(at, length, inserted);
        QCOMPARE(text.size(), plain.size());
        if (step % 100 == 0) {
            QCOMPARE(text.toString(), plain);
            for (qsizetype i = 0; i < plain.size(); i += 7)
                QCOMPARE(text.at(i), plain.at(i));
            const qsizetype from = random.bounded(plain.size() + 1);
            QCOMPARE(text.mid(from, 11), plain.mid(from, 11));
        }
    }
    // Undone in reverse order, each with what it handed back.
    while (!history.isEmpty()) {
        const Done done = history.takeLast();
        text.replace(done.at, done.insertedLength, done.removed);
        QCOMPARE(text.toString(), done.before);
    }
    QVERIFY(text.isEmpty());
}

void PieceTextTest::aWholePieceIsReadWithoutACopy()
{
    const QString pasted(100'000, u'7');
    PieceText text;
    text.replace(0, 0, PieceText::piecesOf(pasted));
    QVERIFY(text.toString().constData() == pasted.constData());
    // Split by an insertion and joined again by its undo: one piece again.
    const PieceText::Pieces removed = text.replace(500, 0, PieceText::piecesOf(QStringLiteral("x")));
    QCOMPARE(text.size(), pasted.size() + 1);
    text.replace(500, 1, removed);
    QVERIFY(text.toString().constData() == pasted.constData());
}

void PieceTextTest::aWholeTextReadStaysAsReadAfterAnEdit()
{
    // The whole text of several pieces is joined into memory the text keeps
    // and fills again after the next edit: never while a reader holds it.
    PieceText text;
    text.replace(0, 0, PieceText::piecesOf(QStringLiteral("0123456789")));
    text.replace(5, 0, PieceText::piecesOf(QStringLiteral("x")));
    const QString first = text.toString();
    QCOMPARE(first, QStringLiteral("01234x56789"));
    text.replace(0, 1, PieceText::piecesOf(QStringLiteral("y")));
    QCOMPARE(text.toString(), QStringLiteral("y1234x56789"));
    QCOMPARE(first, QStringLiteral("01234x56789"));
    // With no reader left, a shorter and then a longer text read right.
    text.replace(0, 6, {});
    QCOMPARE(text.mid(0, text.size()), QStringLiteral("56789"));
    text.replace(5, 0, PieceText::piecesOf(QStringLiteral("abcdefghij")));
    QCOMPARE(text.toString(), QStringLiteral("56789abcdefghij"));
}

// A table of pieces, given as strings with "|" between them, and the text
// expected of them; H and L stand for the two halves of U+1F600.
void pieceColumns()
{
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("expected");
}

void row(const char* name, const char* pieces, const char* expected)
{
    const auto halves = [](const char* text) {
        return QString::fromUtf8(text).replace(u'H', QChar(0xD83D)).replace(u'L', QChar(0xDE00));
    };
    QTest::newRow(name) << halves(pieces) << halves(expected);
}

void PieceTextTest::firstLineOfPieces_data()
{
    pieceColumns();
    row("no break", "12|34|56", "123456");
    row("LF inside the second", "12|3\n4|56", "123");
    row("CR starting the second", "12|\r34", "12");
    row("CRLF at the end of the first", "12\r\n|34", "12");
    row("line separator in the last", "12|34|5\u20286", "12345");
    row("paragraph separator first", "\u2029|12", "");
    row("none", "", "");
}

// Pieces given as strings, "|" between them; each refers into a longer
// string, as a text's pieces do.
PieceText::Pieces piecesFrom(const QString& pieces)
{
    PieceText::Pieces held;
    if (!pieces.isEmpty()) {
        for (const QString& part : pieces.split(u'|')) {
            const QString buffer = QStringLiteral("<<") + part + QStringLiteral(">>");
            PieceText::append(held, {std::make_shared<const QString>(buffer), 2, part.size()});
        }
    }
    return held;
}

void PieceTextTest::firstLineOfPieces()
{
    QFETCH(QString, pieces);
    QFETCH(QString, expected);
    const PieceText::Pieces held = piecesFrom(pieces);
    const PieceText::Pieces line = PieceText::firstLine(held);
    QCOMPARE(PieceText::join(line), expected);
    QCOMPARE(PieceText::lengthOf(line), expected.size());
}

void PieceTextTest::wholeCharactersOfPieces_data()
{
    pieceColumns();
    row("no surrogate", "12|34", "1234");
    row("a pair inside a piece", "1HL|2", "1HL2");
    row("a pair across two pieces", "1H|L2", "1HL2");
    row("pairs of one-unit pieces", "H|L|H|L", "HLHL");
    row("a lone first half ends it", "12|H3", "12");
    row("a first half ending the last piece", "12|3H", "123");
    row("a first half before another piece's digit", "1H|2", "1");
    row("a lone second half ends it", "1|L2", "1");
    row("reversed halves", "LH|L", "");
}

void PieceTextTest::wholeCharactersOfPieces()
{
    QFETCH(QString, pieces);
    QFETCH(QString, expected);
    const PieceText::Pieces whole = PieceText::wholeCharacters(piecesFrom(pieces));
    QCOMPARE(PieceText::join(whole), expected);
    QCOMPARE(PieceText::lengthOf(whole), expected.size());
}

QTEST_GUILESS_MAIN(PieceTextTest)
#include "PieceTextTest.moc"

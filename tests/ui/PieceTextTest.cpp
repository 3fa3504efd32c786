// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the text box without a limit holds its text in: any sequence of
// replacements gives the text a plain string would hold, what a replacement
// hands back puts the text back as it was, and a text held in one piece is
// read back without a copy.

#include "ui/PieceText.h"

#include <QRandomGenerator>
#include <QTest>

using ui::PieceText;

class PieceTextTest : public QObject {
    Q_OBJECT

private slots:
    void replacementsMatchAPlainString();
    void aWholePieceIsReadWithoutACopy();
    void clipboardDataGivesTheRangeAsText();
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

void PieceTextTest::clipboardDataGivesTheRangeAsText()
{
    // Across pieces, and in the forms a clipboard asks for.
    PieceText text;
    text.replace(0, 0, PieceText::piecesOf(QStringLiteral("0123456789")));
    text.replace(5, 0, PieceText::piecesOf(QStringLiteral("αβ")));
    ui::PiecesMimeData data(text.pieces(3, 6)); // "34αβ56"
    QVERIFY(data.hasText());
    QCOMPARE(data.text(), QStringLiteral("34αβ56"));
    QCOMPARE(QString::fromUtf8(data.data(QStringLiteral("text/plain"))), QStringLiteral("34αβ56"));
    QVERIFY(!data.hasHtml());
}

QTEST_GUILESS_MAIN(PieceTextTest)
#include "PieceTextTest.moc"

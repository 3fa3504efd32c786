// SPDX-License-Identifier: GPL-3.0-or-later
// The long text box's clipboard and drag data: pieces of its text, joined
// into the forms a clipboard asks for.

#include "ui/PiecesMimeData.h"

#include <QTest>

using textmodel::PieceText;

class PiecesMimeDataTest : public QObject {
    Q_OBJECT

private slots:
    void givesTheRangeAsText();
};

void PiecesMimeDataTest::givesTheRangeAsText()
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

QTEST_GUILESS_MAIN(PiecesMimeDataTest)
#include "PiecesMimeDataTest.moc"

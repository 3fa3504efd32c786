// SPDX-License-Identifier: GPL-3.0-or-later
// The line the box without a limit shows of its text (ui/LineView.h), driven
// with a font and a width and no widget: wherever the cursor goes the
// scrolling keeps it in view and never starts inside a surrogate pair, a
// deletion at the end leaves no empty room while text is hidden before it,
// and a point over a character drawn gives back that character's offset,
// with an input method's composition shown or not. TextBoxTest compares the
// drawn box with QLineEdit and with a box made afresh; these are the
// positions it does not reach.

#include "textmodel/TextModel.h"
#include "ui/Form1Window.h"
#include "ui/LineView.h"

#include <QFontMetrics>
#include <QTest>

using ui::LineView;
using textmodel::PieceText;
using textmodel::TextModel;

namespace {

const QString kGrin = QStringLiteral("\U0001F600"); // outside the Basic Multilingual Plane

// The model and the line over it, wired as the box wires them.
class Line final : private TextModel::Observer {
public:
    Line(const QString& text, int width)
        : model(0, LineView::layoutStop)
        , view(model)
    {
        const QFont font = ui::windowFont();
        view.setFrame({.line = QRect(5, 4, width, QFontMetrics(font).height()), .font = font});
        model.setObserver(this);
        model.write(text);
    }
    ~Line() { model.setObserver(nullptr); }

    const QRect& line() const { return view.frame().line; }

    TextModel model;
    LineView view;

private:
    void textEdited(int at, const PieceText::Pieces& removed, const PieceText::Pieces& inserted) override
    {
        view.followEdit(at, static_cast<int>(PieceText::lengthOf(removed)),
                        static_cast<int>(PieceText::lengthOf(inserted)));
    }
    void cursorMoved() override { view.scrollToCursor(); }
};

void textColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("digits, a narrow line") << QStringLiteral("0123456789").repeated(20) << 40;
    QTest::newRow("Greek, emoji and blanks") << (QStringLiteral("αβγ ") + kGrin + QStringLiteral("W ")).repeated(30)
                                              << 120;
    QTest::newRow("wide letters") << QStringLiteral("WWMM").repeated(40) << 60;
    QTest::newRow("emoji only") << kGrin.repeated(100) << 50;
}

} // namespace

class LineViewTest : public QObject {
    Q_OBJECT

private slots:
    void cursorStaysInView_data() { textColumns(); }
    void cursorStaysInView();
    void noRoomAfterTheEndWhileTextIsHidden_data() { textColumns(); }
    void noRoomAfterTheEndWhileTextIsHidden();
    void aCharacterShownIsFoundUnderItself_data();
    void aCharacterShownIsFoundUnderItself();
};

void LineViewTest::cursorStaysInView()
{
    // Right to the end a character at a time, then back to the start.
    QFETCH(QString, text);
    QFETCH(int, width);
    Line line(text, width);
    const auto check = [&](int cursor) {
        const int first = line.view.firstShown();
        QVERIFY2(first <= cursor, qPrintable(QStringLiteral("cursor %1, shown from %2").arg(cursor).arg(first)));
        QVERIFY2(first == 0 || !(text[first].isLowSurrogate() && text[first - 1].isHighSurrogate()),
                 qPrintable(QStringLiteral("shown from the middle of a pair at %1").arg(first)));
        const QRect caret = line.view.cursorRect();
        QVERIFY2(line.line().contains(caret),
                 qPrintable(QStringLiteral("cursor %1 drawn at x %2, the line from %3 to %4")
                                .arg(cursor)
                                .arg(caret.x())
                                .arg(line.line().left())
                                .arg(line.line().right())));
    };
    while (line.model.cursor() < line.model.length()) {
        line.model.moveCursor(line.model.nextStop(line.model.cursor(), TextModel::Unit::Character), false);
        check(line.model.cursor());
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(line.view.firstShown() > 0);
    while (line.model.cursor() > 0) {
        line.model.moveCursor(line.model.previousStop(line.model.cursor(), TextModel::Unit::Character), false);
        check(line.model.cursor());
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(line.view.firstShown(), 0);
}

void LineViewTest::noRoomAfterTheEndWhileTextIsHidden()
{
    // Scrolled to the end, the last units deleted: the text scrolls back so
    // that its end stays at the right edge, as QLineEdit's does.
    QFETCH(QString, text);
    QFETCH(int, width);
    Line line(text, width);
    line.model.moveCursor(line.model.length(), false);
    const int cut = 12; // whole characters in every text here
    line.model.remove(line.model.length() - cut, line.model.length());
    QVERIFY(line.view.firstShown() > 0);
    const int end = line.model.length();
    const QRect last = line.view.characterRect(end - (line.model.text().at(end - 1).isLowSurrogate() ? 2 : 1));
    const int widest = QFontMetrics(line.view.frame().font).horizontalAdvance(kGrin + QStringLiteral("W"));
    QVERIFY2(last.right() >= line.line().right() - widest,
             qPrintable(QStringLiteral("the end drawn at %1, the line ends at %2")
                            .arg(last.right())
                            .arg(line.line().right())));
}

void LineViewTest::aCharacterShownIsFoundUnderItself_data()
{
    QTest::addColumn<QString>("composition");
    QTest::addColumn<int>("compositionCursor");
    QTest::newRow("no composition") << QString() << 0;
    QTest::newRow("a composition, its cursor inside") << QStringLiteral("κλμ") << 1;
}

void LineViewTest::aCharacterShownIsFoundUnderItself()
{
    // Every character drawn wholly in the line, scrolled to the middle of
    // the text: a point a quarter into it is nearest to its own offset; a
    // point inside the composition, to the cursor.
    QFETCH(QString, composition);
    QFETCH(int, compositionCursor);
    const QString text = (QStringLiteral("αβγ 0123 ") + kGrin + QStringLiteral(" WM")).repeated(10);
    Line line(text, 150);
    line.model.moveCursor(line.model.length(), false);
    line.model.moveCursor(line.model.length() / 2, false);
    line.view.setComposition(composition, compositionCursor);
    line.view.scrollToCursor();
    const int cursor = line.model.cursor();
    int found = 0;
    for (int offset = line.view.firstShown(); offset < line.model.length(); ++offset) {
        if (text[offset].isLowSurrogate())
            continue;
        const QRect box = line.view.characterRect(offset);
        if (!line.line().contains(box))
            continue;
        ++found;
        const bool atComposition = offset == cursor && !composition.isEmpty();
        if (atComposition)
            continue; // drawn across the composition, which stands before it
        const QPointF point(box.left() + box.width() / 4.0, box.center().y());
        QCOMPARE(line.view.positionAt(point, false), offset);
    }
    QVERIFY(found > 5);
    if (!composition.isEmpty()) {
        const QRect caret = line.view.cursorRect();
        QCOMPARE(line.view.positionAt(QPointF(caret.x(), caret.center().y()), false), cursor);
    }
}

QTEST_MAIN(LineViewTest)
#include "LineViewTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a user meets it: typing into the text boxes, clicking the
// buttons, tabbing through the controls, and what the window looks like.
// Controls are found by their designer names (objectName).

#include "tests/ui/WindowFixture.h"
#include "ui/Form1Window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using testing_support::onWayland;
using ui::Form1Window;

namespace {

// Field texts as written for the comma locale, with ',' swapped for the
// window's separator.
QString inLocale(QString text, QChar separator)
{
    return text.replace(QLatin1Char(','), separator);
}

} // namespace

// The keyboard focus needs the window to be active, which is the window
// system's to grant: X11 window managers and the offscreen platform activate
// a new window; a Wayland compositor may decline, and a client there cannot
// activate itself, so such a test is skipped rather than failed.
#define WAIT_UNTIL_ACTIVE()                                                                              \
    do {                                                                                                 \
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == m_window.get(); }, 5000)) { \
            if (onWayland())                                                                             \
                QSKIP("the Wayland compositor did not activate the window; a client cannot do so");      \
            QFAIL("the window was not activated");                                                       \
        }                                                                                                \
    } while (false)

class Form1WindowTest : public QObject, private testing_support::WindowFixture {
    Q_OBJECT

private slots:
    void cleanup();

    void startsAsDesigned();
    void convertsBothPanelsAsTyped_data();
    void convertsBothPanelsAsTyped();
    void clearButtonsEmptyTheirRowsOnly();
    void typingStopsAtTheLimit_data();
    void typingStopsAtTheLimit();
    void pastingStopsAtTheLimit();
    void handlerWriteIsKeptWholeAndCannotBeExtended();
    void tabCycle();
    void shiftTabCycleReversed();
    void pictureBoxIgnoresKeysAndClicks();
    void rendersTheLayout();
    void captionsHaveTheirGlyphs();
    void controlsStackAsDesigned_data();
    void controlsStackAsDesigned();
    void accessibleNames_data();
    void accessibleNames();
    void closingEndsTheEventLoop(); // last: it runs the application's event loop

private:
    void type(const char* fieldName, const QString& text) const;
    void typeOnKeypad(const char* fieldName, const QString& text) const;
    void click(const char* buttonName) const;
};

void Form1WindowTest::cleanup()
{
    closeWindow();
}

void Form1WindowTest::type(const char* fieldName, const QString& text) const
{
    ui::TextBox* box = field(fieldName);
    QWidget* edit = box->widget();
    QTest::mouseClick(edit, Qt::LeftButton);
    box->setCursorPosition(static_cast<int>(box->text().size()));
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(edit, ch.toLatin1());
        else // a key that only the keyboard layout knows, such as a Greek letter
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Digits, '.' and ',' as the numeric keypad types them: the key and its
// engraving, with the keypad's mark.
void Form1WindowTest::typeOnKeypad(const char* fieldName, const QString& text) const
{
    ui::TextBox* box = field(fieldName);
    QWidget* edit = box->widget();
    QTest::mouseClick(edit, Qt::LeftButton);
    box->setCursorPosition(static_cast<int>(box->text().size()));
    for (const QChar ch : text) {
        const Qt::Key key = ch == u'.'   ? Qt::Key_Period
                            : ch == u',' ? Qt::Key_Comma
                                         : static_cast<Qt::Key>(Qt::Key_0 + ch.digitValue());
        QTest::sendKeyEvent(QTest::Click, edit, key, QString(ch), Qt::KeypadModifier);
    }
}

void Form1WindowTest::click(const char* buttonName) const
{
    QTest::mouseClick(control<QPushButton>(buttonName), Qt::LeftButton);
}

void Form1WindowTest::startsAsDesigned()
{
    open();
    QCOMPARE(m_window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("ΒΕΡΤΙΜΟΣ - GPS"));
    // Fixed size: the client area cannot be resized.
    QCOMPARE(m_window->size(), QSize(696, 548));
    QCOMPARE(m_window->minimumSize(), QSize(696, 548));
    QCOMPARE(m_window->maximumSize(), QSize(696, 548));
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    const QList<QSize> iconSizes = m_window->windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));

    // Every field empty but the panel numbers; the focus in `a`.
    for (const char* name : {"a", "b", "c", "d", "a2", "b2", "c2", "d2", "e", "w", "f", "f2",
                             "g", "h", "i", "j", "g2", "h2", "i2", "j2"})
        QVERIFY2(field(name)->text().isEmpty(), name);
    QCOMPARE(field("e2(0)")->text(), QStringLiteral("2"));
    QCOMPARE(field("e2(1)")->text(), QStringLiteral("1`"));
    QCOMPARE(m_window->focusWidget(), field("a")->widget());

    QCOMPARE(testing_support::textBoxes(*m_window).size(), 22);
    QCOMPARE(m_window->findChildren<QPushButton*>().size(), 8);
    QCOMPARE(m_window->findChildren<QLabel*>().size(), 26 + 2); // the picture boxes are labels too
}

void Form1WindowTest::convertsBothPanelsAsTyped_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::newRow("decimal comma (Greek)") << QChar(u',');
    QTest::newRow("full stop") << QChar(u'.');
}

void Form1WindowTest::convertsBothPanelsAsTyped()
{
    QFETCH(QChar, separator);
    open(separator.unicode());

    // Upper panel: degrees, minutes, seconds and fraction to decimal degrees.
    type("a", "23");
    type("b", "30");
    type("c", "15");
    type("d", inLocale("0,5", separator));
    type("a2", "38");
    type("b2", "0");
    type("c2", "0");
    type("d2", "0");
    click("Command1");
    QCOMPARE(field("e")->text(), inLocale("23,5043055555556", separator));
    QCOMPARE(field("w")->text(), QStringLiteral("38"));
    QCOMPARE(field("d")->text(), inLocale("0,5", separator));

    // Lower panel: decimal degrees split into the two output rows.
    type("f", inLocale("23,51", separator));
    type("f2", inLocale("38,25", separator));
    click("Command2");
    const char* outputs[] = {"g", "h", "i", "j", "g2", "h2", "i2", "j2"};
    const QString expected[] = {"23", "30", "36", inLocale("5,6843418860808E-12", separator),
                                "38", "15", "0", "0"};
    for (int n = 0; n < 8; ++n)
        QCOMPARE(field(outputs[n])->text(), expected[n]);

    // A text written in the other locale's form is not a number here.
    const QString other = separator == u',' ? QStringLiteral("1.5") : QStringLiteral("1,5");
    field("f")->writeText(QString());
    type("f", other);
    click("Command2");
    QVERIFY(field("f")->text().isEmpty());
    QCOMPARE(field("g")->text(), QStringLiteral("23"));
}

void Form1WindowTest::clearButtonsEmptyTheirRowsOnly()
{
    open();
    for (const char* name : {"a", "b", "a2", "b2", "e", "f", "f2", "g"})
        type(name, "1");

    click("Command7"); // the longitude input row
    QVERIFY(field("a")->text().isEmpty());
    QVERIFY(field("b")->text().isEmpty());
    QCOMPARE(field("a2")->text(), QStringLiteral("1"));
    QCOMPARE(field("e")->text(), QStringLiteral("1"));

    click("Command3"); // f only
    QVERIFY(field("f")->text().isEmpty());
    QCOMPARE(field("f2")->text(), QStringLiteral("1"));

    click("Command5"); // the whole lower panel
    QVERIFY(field("f2")->text().isEmpty());
    QVERIFY(field("g")->text().isEmpty());
    QCOMPARE(field("a2")->text(), QStringLiteral("1"));
    QCOMPARE(field("e2(0)")->text(), QStringLiteral("2"));
}

void Form1WindowTest::typingStopsAtTheLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QChar>("separator"); // the locale's, which the window is opened with
    QTest::addColumn<bool>("keypad");     // typed on the numeric keypad

    const QChar comma(u',');
    const QChar stop(u'.');
    QTest::newRow("degrees: 3") << "a" << "12345" << "123" << comma << false;
    QTest::newRow("minutes: 2") << "b2" << "123" << "12" << comma << false;
    QTest::newRow("output seconds: 2") << "i" << "5959" << "59" << comma << false;
    QTest::newRow("fraction: 17") << "d" << "0,123456789012345678" << "0,123456789012345" << comma << false;
    QTest::newRow("panel number: 17 with its initial text") << "e2(0)" << "abcdefghijklmnopq"
                                                            << "2abcdefghijklmnop" << comma << false;
    QTest::newRow("w: no limit") << "w" << QString(40, QLatin1Char('7')) << QString(40, QLatin1Char('7')) << comma
                                 << false;
    QTest::newRow("Greek letters count one each") << "c" << "αβγ" << "αβ" << comma << false;
    // The keypad's decimal key types the locale's separator, whichever it is
    // engraved with; the main keyboard's keys type what they show.
    QTest::newRow("keypad decimal key, comma locale") << "d" << "0.5" << "0,5" << comma << true;
    QTest::newRow("keypad decimal key, full-stop locale") << "d" << "0.5" << "0.5" << stop << true;
    QTest::newRow("keypad comma key, full-stop locale") << "d" << "0,5" << "0.5" << stop << true;
    QTest::newRow("keypad decimal key in w, comma locale") << "w" << "0.5" << "0,5" << comma << true;
    QTest::newRow("keypad decimal key at the limit") << "a" << "123." << "123" << comma << true;
    QTest::newRow("main full stop, comma locale") << "d" << "0.5" << "0.5" << comma << false;
    QTest::newRow("main comma, full-stop locale") << "d" << "0,5" << "0,5" << stop << false;
}

void Form1WindowTest::typingStopsAtTheLimit()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QChar, separator);
    QFETCH(bool, keypad);
    open(separator.unicode());
    const QByteArray field = name.toUtf8();
    if (keypad)
        typeOnKeypad(field.constData(), typed);
    else
        type(field.constData(), typed);
    QCOMPARE(this->field(field.constData())->text(), kept);
}

void Form1WindowTest::pastingStopsAtTheLimit()
{
    open();
    QApplication::clipboard()->setText(QStringLiteral("123456789"));
    ui::TextBox* a = field("a");
    QTest::mouseClick(a->widget(), Qt::LeftButton);
    QTest::keyClick(a->widget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(a->text(), QStringLiteral("123"));

    ui::TextBox* w = field("w");
    QTest::mouseClick(w->widget(), Qt::LeftButton);
    QTest::keyClick(w->widget(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->text(), QStringLiteral("123456789"));
}

void Form1WindowTest::handlerWriteIsKeptWholeAndCannotBeExtended()
{
    // 23,51 splits into a fraction of a second of 19 characters, written into
    // j, whose limit for the user is 17.
    open();
    type("f", "23,51");
    type("f2", "0");
    click("Command2");
    auto* j = control<QLineEdit>("j");
    const QString whole = QStringLiteral("5,6843418860808E-12");
    QCOMPARE(j->text(), whole);
    QCOMPARE(j->displayText(), whole);
    QCOMPARE(j->cursorPosition(), 0); // shown from its start

    // The user can delete from it but not add to it while it is over the limit.
    QTest::mouseClick(j, Qt::LeftButton);
    j->end(false);
    QTest::keyClicks(j, "9");
    QCOMPARE(j->text(), whole);
    QTest::keyClick(j, Qt::Key_Home);
    QTest::keyClick(j, Qt::Key_Delete);
    QCOMPARE(j->text(), whole.mid(1));
    QCOMPARE(j->cursorPosition(), 0); // deleting does not move the cursor
    QTest::keyClicks(j, "9");
    QCOMPARE(j->text(), whole.mid(1));

    // Back within the limit, typing stops at it again.
    j->end(false);
    QTest::keyClick(j, Qt::Key_Backspace);
    QTest::keyClick(j, Qt::Key_Backspace);
    QCOMPARE(j->text().size(), 16);
    QTest::keyClicks(j, "98");
    QCOMPARE(j->text(), whole.mid(1, 16) + QStringLiteral("9"));

    // A later shorter write replaces the text whole, and the limit is 17 again.
    click("Command5");
    QVERIFY(j->text().isEmpty());
    type("j", QString(20, QLatin1Char('1')));
    QCOMPARE(j->text(), QString(17, QLatin1Char('1')));
}

namespace {
// Tab stops in ascending TabIndex; labels and the line are not among them.
const char* const kTabCycle[] = {
    "a", "b", "c", "d", "e", "Command1", "f", "Command2", "g", "h", "i", "j", "g2", "h2", "i2", "j2",
    "f2", "Command3", "Command4", "Command5", "a2", "b2", "c2", "d2", "Command6", "Command7",
    "Command8", "e2(0)", "Picture1", "Picture2", "e2(1)", "w",
};
} // namespace

void Form1WindowTest::tabCycle()
{
    open();
    WAIT_UNTIL_ACTIVE();
    QCOMPARE(QApplication::focusWidget(), control("a"));
    for (std::size_t n = 1; n <= std::size(kTabCycle); ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const char* expected = kTabCycle[n % std::size(kTabCycle)];
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf8(expected));
    }
}

void Form1WindowTest::shiftTabCycleReversed()
{
    open();
    WAIT_UNTIL_ACTIVE();
    const std::size_t count = std::size(kTabCycle);
    for (std::size_t n = 1; n <= count; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        const char* expected = kTabCycle[(count - n) % count];
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf8(expected));
    }
}

void Form1WindowTest::pictureBoxIgnoresKeysAndClicks()
{
    open();
    WAIT_UNTIL_ACTIVE();
    QWidget* picture = control("Picture1");
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), control("a")); // a click does not take the focus
    picture->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(picture, "12 ");
    QTest::keyClick(picture, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), picture);
    QVERIFY(field("a")->text().isEmpty());
}

void Form1WindowTest::rendersTheLayout()
{
    open();
    const QImage shot = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(696, 548));
    const auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    const QColor darkGreen(0, 128, 0), lightGreen(192, 255, 192), brightGreen(0, 255, 0), olive(128, 128, 0);

    // The camouflage, unscaled from the top-left corner, where no control is.
    const QImage camouflage = QImage(QStringLiteral(":/assets/camouflage.jpg")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(camouflage.size(), QSize(756, 588));
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 20), QPoint(100, 290), QPoint(690, 540)})
        QCOMPARE(at(p.x(), p.y()), QColor(camouflage.pixel(p)));

    // Line1: 10 pixels of dark green centred on y = 312, from x = 8 to the edge.
    for (int y = 307; y <= 316; ++y)
        QCOMPARE(at(20, y), darkGreen);
    QVERIFY(at(20, 306) != darkGreen);
    QVERIFY(at(20, 317) != darkGreen);
    QCOMPARE(at(8, 312), darkGreen);
    QVERIFY(at(7, 312) != darkGreen);
    QCOMPARE(at(695, 312), darkGreen);

    QCOMPARE(at(392 + 200, 72 + 15), lightGreen);   // inside d, right of any text
    QCOMPARE(at(80 + 225, 48 + 10), brightGreen);   // Label2(0), right of its caption
    QCOMPARE(at(320 + 330, 32 + 20), olive);        // Label3's background
    QCOMPARE(at(16 + 58, 40 + 84), olive);          // e2(1), below its digit

    // Picture2: the badge from its interior's top-left corner, inside a
    // border two pixels wide.
    const QImage badge = QImage(QStringLiteral(":/assets/gps-badge.jpg")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(badge.size(), QSize(47, 89));
    QCOMPARE(at(600 + 2, 224 + 2), QColor(badge.pixel(0, 0)));
    QCOMPARE(at(600 + 2 + 44, 224 + 2 + 76), QColor(badge.pixel(44, 76)));
}

void Form1WindowTest::captionsHaveTheirGlyphs()
{
    // Every caption and initial text, Greek letters included, is drawn from
    // the face its control resolved to, never as empty boxes.
    open();
    const auto check = [](QWidget* widget, const QString& text) {
        const QFontMetrics metrics(widget->font());
        for (const QChar ch : text) {
            QVERIFY2(metrics.inFont(ch), qPrintable(QStringLiteral("%1: no glyph for U+%2 in %3")
                                                     .arg(widget->objectName())
                                                     .arg(ch.unicode(), 4, 16, QLatin1Char('0'))
                                                     .arg(QFontInfo(widget->font()).family())));
        }
    };
    for (QLabel* label : m_window->findChildren<QLabel*>())
        check(label, label->text());
    for (QPushButton* button : m_window->findChildren<QPushButton*>())
        check(button, button->text());
    for (ui::TextBox* box : testing_support::textBoxes(*m_window))
        check(box->widget(), box->text() + QStringLiteral("0123456789,.αβγ"));
}

void Form1WindowTest::controlsStackAsDesigned_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("top");

    // Where two controls overlap, the one listed is seen.
    QTest::newRow("+ mark L(8) over ' ' mark L(2)") << QPoint(372, 75) << "L(8)";
    QTest::newRow("' ' mark L(16) over + mark L(15)") << QPoint(370, 140) << "L(16)";
    QTest::newRow("+ mark L(9) over L(5)") << QPoint(322, 468) << "L(9)";
    QTest::newRow("+ mark L(14) over L(12)") << QPoint(322, 508) << "L(14)";
    QTest::newRow("Picture2 over e") << QPoint(600, 240) << "Picture2";
    QTest::newRow("w over Picture2") << QPoint(600, 280) << "w";
    QTest::newRow("text box d2 over label Label5") << QPoint(500, 136) << "d2";
}

void Form1WindowTest::controlsStackAsDesigned()
{
    QFETCH(QPoint, point);
    QFETCH(QString, top);
    open();
    QWidget* seen = m_window->childAt(point);
    QVERIFY(seen != nullptr);
    QCOMPARE(seen->objectName(), top);
}

void Form1WindowTest::accessibleNames_data()
{
    // No translation is installed here: the names are the source texts. The
    // two panel numbers and the two badges look alike and are told apart by
    // name.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("a") << "a" << QAccessible::EditableText << "longitude, degrees";
    QTest::newRow("d2") << "d2" << QAccessible::EditableText << "latitude, fraction of a second";
    QTest::newRow("j") << "j" << QAccessible::EditableText << "converted longitude, fraction of a second";
    QTest::newRow("Command1") << "Command1" << QAccessible::Button << "convert to decimal degrees";
    QTest::newRow("Command7") << "Command7" << QAccessible::Button << "clear the longitude row";
    QTest::newRow("e2(1)") << "e2(1)" << QAccessible::EditableText << "number of the upper panel";
    QTest::newRow("e2(0)") << "e2(0)" << QAccessible::EditableText << "number of the lower panel";
    QTest::newRow("Picture2") << "Picture2" << QAccessible::Graphic << "GPS badge of the upper panel";
    QTest::newRow("Picture1") << "Picture1" << QAccessible::Graphic << "GPS badge of the lower panel";
    // The top level is a window named by its title, not a client area.
    QTest::newRow("Form1") << "Form1" << QAccessible::Window << "ΒΕΡΤΙΜΟΣ - GPS";
}

void Form1WindowTest::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    open();
    const bool topLevel = control == m_window->objectName();
    QWidget* widget = topLevel ? m_window.get() : this->control(control.toUtf8().constData());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    if (!topLevel)
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
}

void Form1WindowTest::closingEndsTheEventLoop()
{
    open();
    QTimer::singleShot(0, m_window.get(), &QWidget::close);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); }); // fail, not hang
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(Form1WindowTest)
#include "Form1WindowTest.moc"

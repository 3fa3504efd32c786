// SPDX-License-Identifier: GPL-3.0-or-later
// The window on the user's desktop rather than in the designer's: legible
// under any colour scheme, its captions whole in the faces actually installed,
// its buttons usable from the keyboard, and where it opens on the screen.
// These checks hold on every platform the suite runs on (offscreen, X11,
// Wayland); where a window system does not let a program do something, the
// test says so and skips only that part.

#include "tests/ui/WindowFixture.h"
#include "ui/Form1Window.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using testing_support::onWayland;
using ui::Form1Window;

namespace {

// WCAG 2 relative luminance and contrast ratio of two sRGB colours.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrastRatio(const QColor& x, const QColor& y)
{
    const double lx = luminance(x), ly = luminance(y);
    return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
}

// Large text (18 pt, or 14 pt bold) needs 3:1, other text 4.5:1. Fonts are
// sized in pixels at 96 per inch.
double requiredContrast(const QFont& font)
{
    const double points = QFontInfo(font).pixelSize() * 72.0 / 96.0;
    const bool large = points >= 18.0 || (points >= 14.0 && font.bold());
    return large ? 3.0 : 4.5;
}

struct Painted {
    QColor text;
    QColor background;
};

// A control drawn with its text and without, as the user would see it.
struct TwoPictures {
    QImage with, without;
};

TwoPictures drawnBothWays(QWidget* widget, const std::function<void(bool withText)>& show)
{
    show(true);
    QImage with = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    show(false);
    QImage without = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    show(true);
    return {with, without};
}

// The colours a control paints its text in, found from its pixels: where
// the pictures with and without the text differ most (the core of a glyph
// stroke), the first shows the text colour and the second the background
// behind it.
Painted paintedColours(QWidget* widget, const std::function<void(bool withText)>& show)
{
    const auto [with, without] = drawnBothWays(widget, show);
    QPoint strongest(0, 0);
    double largest = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const double difference = std::abs(luminance(QColor(with.pixel(x, y))) - luminance(QColor(without.pixel(x, y))));
            if (difference > largest) {
                largest = difference;
                strongest = QPoint(x, y);
            }
        }
    }
    // No text drawn at all comes out as text in its background's colour.
    return {QColor(with.pixel(strongest)), QColor(without.pixel(strongest))};
}

// The pixels a control's text changes.
QRect drawnInk(QWidget* widget, const std::function<void(bool withText)>& show)
{
    const auto [with, without] = drawnBothWays(widget, show);
    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Where a text leaves ink when drawn from the top-left corner as a label
// draws it: broken at spaces to the given width (0: on one line), and not cut
// off. Pixels covered less than minimumAlpha / 255 (the edges of smoothing)
// do not count.
QRect inkOf(const QFont& font, const QString& text, int wrapWidth, int minimumAlpha = 64)
{
    const QFontMetrics metrics(font);
    const QSize canvas(4 * metrics.horizontalAdvance(text) + 64, 4 * metrics.height() * (1 + int(text.size())));
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int width = wrapWidth > 0 ? wrapWidth : canvas.width();
        painter.drawText(QRect(0, 0, width, canvas.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= minimumAlpha)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// A dark scheme as dark desktop themes have it: near-white text on
// near-black surfaces.
QPalette darkPalette()
{
    QPalette palette;
    const QColor surface(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xee);
    palette.setColor(QPalette::Window, surface);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, surface);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, surface);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    palette.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    palette.setColor(QPalette::Dark, QColor(0x1a, 0x1a, 0x1a));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// A high-contrast scheme: pure white text on black, yellow button text.
QPalette highContrastPalette()
{
    QPalette palette(Qt::black);
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::yellow);
    palette.setColor(QPalette::Highlight, Qt::cyan);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

// The widest texts each text box must show whole: the largest degrees,
// minutes and seconds, numbers as long as the 17-character limit allows
// (or as a handler writes them into w), and the panel numbers' digits (the
// grave accent after the "1" lies beyond its box by design).
struct ShownText {
    const char* field;
    const char* text;
};
constexpr ShownText kShownTexts[] = {
    {"a", "360"}, {"b", "59"}, {"c", "59"}, {"d", "0,999999999999999"},
    {"a2", "360"}, {"b2", "59"}, {"c2", "59"}, {"d2", "0,999999999999999"},
    {"e", "359,999999999999"}, {"w", "-89,9999999999999"},
    {"f", "-179,999999999999"}, {"f2", "-89,9999999999999"},
    {"g", "360"}, {"h", "59"}, {"i", "59"}, {"j", "0,999999999999999"},
    {"g2", "360"}, {"h2", "59"}, {"i2", "59"}, {"j2", "0,999999999999999"},
    {"e2(0)", "2"}, {"e2(1)", "1"},
};

} // namespace

class Form1DesktopTest : public QObject, private testing_support::WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void textIsLegibleUnderEveryScheme_data();
    void textIsLegibleUnderEveryScheme();
    void labelsKeepTheDesignedTextColour();
    void captionsFitTheirBoxes();
    void enterAndReturnClickTheFocusedButton_data();
    void enterAndReturnClickTheFocusedButton();
    void enterInATextBoxClicksNothing();
    void noButtonShowsItselfAsDefault();
    void opensCentredWithItsFrame();

private:
    QPalette m_systemPalette;
};

void Form1DesktopTest::initTestCase()
{
    m_systemPalette = QApplication::palette();
}

void Form1DesktopTest::cleanup()
{
    closeWindow();
    QApplication::setPalette(m_systemPalette);
}

void Form1DesktopTest::textIsLegibleUnderEveryScheme_data()
{
    QTest::addColumn<QPalette>("scheme");
    QTest::newRow("the platform's own") << QApplication::palette();
    QTest::newRow("dark") << darkPalette();
    QTest::newRow("high contrast") << highContrastPalette();
}

void Form1DesktopTest::textIsLegibleUnderEveryScheme()
{
    QFETCH(QPalette, scheme);
    QApplication::setPalette(scheme);
    open();
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus(); // no text cursor in the pictures

    QStringList problems;
    const auto check = [&](QWidget* widget, const std::function<void(bool withText)>& show) {
        const Painted painted = paintedColours(widget, show);
        const double ratio = contrastRatio(painted.text, painted.background);
        const double required = requiredContrast(widget->font());
        if (ratio < required)
            problems << QStringLiteral("%1: text %2 on %3, contrast %4:1, needs %5:1")
                            .arg(widget->objectName(), painted.text.name(), painted.background.name())
                            .arg(ratio, 0, 'f', 2)
                            .arg(required);
    };
    for (QLabel* label : m_window->findChildren<QLabel*>()) {
        const QString caption = label->text();
        if (!caption.isEmpty()) // not a picture box
            check(label, [&](bool withText) { label->setText(withText ? caption : QString()); });
    }
    for (QPushButton* button : m_window->findChildren<QPushButton*>()) {
        const QString caption = button->text();
        check(button, [&](bool withText) { button->setText(withText ? caption : QString()); });
    }
    for (const ShownText& shown : kShownTexts) {
        ui::TextBox* box = field(shown.field);
        const QString text = QString::fromUtf8(shown.text);
        check(box->widget(), [&](bool withText) { box->writeText(withText ? text : QString()); });
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void Form1DesktopTest::labelsKeepTheDesignedTextColour()
{
    // Under a dark scheme a label without a text colour of its own keeps the
    // black of the design on its fixed bright green; the buttons, which have
    // no fixed colours, follow the scheme.
    QApplication::setPalette(darkPalette());
    open();
    for (const char* name : {"Label1(0)", "Label2(1)", "Label5", "L(0)", "L(8)", "L(13)"})
        QCOMPARE(control(name)->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(control("Label3")->palette().color(QPalette::WindowText), QColor(192, 255, 192));
    QCOMPARE(control("Command1")->palette().color(QPalette::ButtonText), darkPalette().color(QPalette::ButtonText));
    QCOMPARE(control("Command1")->palette().color(QPalette::Button), darkPalette().color(QPalette::Button));
}

void Form1DesktopTest::captionsFitTheirBoxes()
{
    // In the faces actually resolved here, every caption fits its control: a
    // label's caption, broken at spaces as the label breaks it, stays inside
    // the label; a button's caption fits the button's contents; a text box
    // shows the widest text it must show whole.
    open();
    QStringList problems;
    const auto where = [](QWidget* widget) {
        const QFontInfo face(widget->font());
        return QStringLiteral("%1 (%2 %3 px)").arg(widget->objectName(), face.family()).arg(face.pixelSize());
    };
    const auto size = [](const QRect& rect) { return QStringLiteral("%1 × %2").arg(rect.width()).arg(rect.height()); };

    for (QLabel* label : m_window->findChildren<QLabel*>()) {
        const QString caption = label->text();
        if (caption.isEmpty())
            continue; // a picture box
        const QRect box = label->contentsRect();
        const QRect ink = inkOf(label->font(), caption, box.width());
        if (!box.contains(ink))
            problems << QStringLiteral("%1: \"%2\" is inked over %3 px at %4,%5, the label is %6 px")
                            .arg(where(label), caption, size(ink))
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(size(box));
    }

    for (QPushButton* button : m_window->findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRect ink = inkOf(button->font(), button->text(), 0);
        if (ink.width() > contents.width() || ink.height() > contents.height())
            problems << QStringLiteral("%1: \"%2\" is %3 px, the button's contents %4 px")
                            .arg(where(button), button->text(), size(ink), size(contents));
    }

    // The ink a text box draws (showing its text from the start, without the
    // focus) is as wide and as high as the text's own.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    for (const ShownText& shown : kShownTexts) {
        ui::TextBox* box = field(shown.field);
        QWidget* edit = box->widget();
        const QString text = QString::fromUtf8(shown.text);
        const QRect drawn = drawnInk(edit, [&](bool withText) { box->writeText(withText ? text : QString()); });
        const QRect whole = inkOf(edit->font(), text, 0, 1);
        if (drawn.width() < whole.width() - 1 || drawn.height() < whole.height() - 1)
            problems << QStringLiteral("%1: shows %2 px of \"%3\", which is %4 px")
                            .arg(where(edit), size(drawn), text, size(whole));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void Form1DesktopTest::enterAndReturnClickTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Return on ΜΕΤΑΤΡΟΠΗ  1 >>") << "Command1" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "e" << "23,5";
    QTest::newRow("keypad Enter on ΜΕΤΑΤΡΟΠΗ  1 >>") << "Command1" << int(Qt::Key_Enter)
                                                       << Qt::KeyboardModifiers(Qt::KeypadModifier) << "e" << "23,5";
    QTest::newRow("Space on ΜΕΤΑΤΡΟΠΗ  1 >>, as before") << "Command1" << int(Qt::Key_Space) << Qt::KeyboardModifiers() << "e" << "23,5";
    QTest::newRow("Return on C of the longitude row") << "Command7" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "a" << "";
    QTest::newRow("Return on ΜΕΤΑΤΡΟΠΗ 2 >>") << "Command2" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "g" << "12";
}

void Form1DesktopTest::enterAndReturnClickTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, changed);
    QFETCH(QString, expected);
    open();
    const char* typed[][2] = {{"a", "23"}, {"b", "30"}, {"c", "0"}, {"d", "0"},
                              {"a2", "38"}, {"b2", "0"}, {"c2", "0"}, {"d2", "0"},
                              {"f", "12,5"}, {"f2", "38"}};
    for (const auto& [name, text] : typed)
        field(name)->writeText(QString::fromUtf8(text));

    auto* target = control<QPushButton>(button.toUtf8().constData());
    QSignalSpy clicks(target, &QPushButton::clicked);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(field(changed.toUtf8().constData())->text(), expected);
}

void Form1DesktopTest::enterInATextBoxClicksNothing()
{
    open();
    const char* names[] = {"a", "b", "c", "d", "a2", "b2", "c2", "d2", "f", "f2"};
    for (const char* name : names)
        field(name)->writeText(QStringLiteral("1"));
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QPushButton* button : m_window->findChildren<QPushButton*>())
        spies.append(std::make_shared<QSignalSpy>(button, &QPushButton::clicked));

    for (const char* name : names) {
        QWidget* edit = field(name)->widget();
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    }
    for (const auto& spy : spies)
        QCOMPARE(spy->size(), 0);
    for (const char* name : names)
        QCOMPARE(field(name)->text(), QStringLiteral("1"));
    QVERIFY(field("e")->text().isEmpty());
    QVERIFY(field("g")->text().isEmpty());
}

void Form1DesktopTest::noButtonShowsItselfAsDefault()
{
    open();
    for (QPushButton* button : m_window->findChildren<QPushButton*>()) {
        button->setFocus(Qt::TabFocusReason);
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    }

    // Pressing Return leaves the button looking as before, and holding it
    // down clicks once, as holding Space does.
    auto* convert = control<QPushButton>("Command1");
    convert->setFocus(Qt::TabFocusReason);
    const QImage before = convert->grab().toImage();
    QSignalSpy clicks(convert, &QPushButton::clicked);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(convert, &press);
    QApplication::sendEvent(convert, &repeat);
    QApplication::sendEvent(convert, &repeat);
    QApplication::sendEvent(convert, &release);
    QCOMPARE(clicks.size(), 1);
    QVERIFY(!convert->isDefault());
    QCOMPARE(convert->grab().toImage(), before);
}

void Form1DesktopTest::opensCentredWithItsFrame()
{
    if (onWayland())
        QSKIP("Wayland: the compositor places windows; a client cannot place its own");
    open();
    // On X11 the window manager frames the window after it is shown; the
    // window is centred again once its frame is known.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        static_cast<void>(QTest::qWaitFor([&] { return m_window->frameGeometry() != m_window->geometry(); }, 3000));
    const QRect available = m_window->screen()->availableGeometry();
    const auto centred = [&] {
        const QPoint offset = m_window->frameGeometry().center() - available.center();
        return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
    };
    QTRY_VERIFY2(centred(), qPrintable(QStringLiteral("frame %1,%2 %3×%4 on usable area %5,%6 %7×%8")
                                           .arg(m_window->frameGeometry().x())
                                           .arg(m_window->frameGeometry().y())
                                           .arg(m_window->frameGeometry().width())
                                           .arg(m_window->frameGeometry().height())
                                           .arg(available.x())
                                           .arg(available.y())
                                           .arg(available.width())
                                           .arg(available.height())));
    QVERIFY(m_window->frameGeometry().contains(m_window->geometry()));
    QCOMPARE(m_window->size(), QSize(696, 548));
}

QTEST_MAIN(Form1DesktopTest)
#include "Form1DesktopTest.moc"

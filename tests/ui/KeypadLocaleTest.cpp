// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric keypad's decimal key under the user's locale, as the program
// starts: the window gets the separator from the locale environment, and the
// keys 0, decimal, 5 in `d` give the fraction of a second that the conversion
// uses. CTest runs this once per locale with the separator it must give.

#include "tests/ui/WindowFixture.h"
#include "ui/Form1Window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

void typeInto(ui::TextBox* box, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QWidget* edit = box->widget();
    QTest::mouseClick(edit, Qt::LeftButton);
    for (const QChar ch : text) {
        const Qt::Key key = ch == u'.' ? Qt::Key_Period : static_cast<Qt::Key>(Qt::Key_0 + ch.digitValue());
        QTest::sendKeyEvent(QTest::Click, edit, key, QString(ch), modifiers);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 || std::strlen(argv[1]) != 1) {
        std::fprintf(stderr, "usage: %s EXPECTED_SEPARATOR\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QChar separator = QLatin1Char(argv[1][0]);
    ui::Form1Window window(ui::systemDecimalSeparator());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const auto field = [&window](const char* name) { return testing_support::findTextBox(window, name); };
    for (const char* name : {"a", "b", "c", "a2", "b2", "c2", "d2"})
        typeInto(field(name), QStringLiteral("0"), Qt::KeypadModifier);
    typeInto(field("c"), QStringLiteral("1"), Qt::KeypadModifier); // c: 01 seconds
    typeInto(field("d"), QStringLiteral("0.5"), Qt::KeypadModifier);
    const QString expectedD = QStringLiteral("0") + separator + QStringLiteral("5");
    if (field("d")->text() != expectedD) {
        std::fprintf(stderr, "d holds \"%s\", not \"%s\"\n", qPrintable(field("d")->text()), qPrintable(expectedD));
        return 1;
    }
    // 1.5 seconds in decimal degrees: the half second counts.
    QTest::mouseClick(testing_support::findControl<QPushButton>(window, "Command1"), Qt::LeftButton);
    const QString expectedE = QStringLiteral("0,000416666666666667").replace(u',', separator);
    if (field("d")->text() != expectedD || field("e")->text() != expectedE) {
        std::fprintf(stderr, "after the conversion d holds \"%s\" and e \"%s\", not \"%s\"\n",
                     qPrintable(field("d")->text()), qPrintable(field("e")->text()), qPrintable(expectedE));
        return 1;
    }
    return 0;
}

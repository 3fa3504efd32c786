// SPDX-License-Identifier: GPL-3.0-or-later
// A handler that fails on every click, wired to a real button as the window
// wires its buttons: each click is reported once on the error stream, and
// the event loop goes on delivering clicks. What the report says is the
// logic's (tests/logic/ClickDispatchTest.cpp).

#include "logic/ClickDispatch.h"
#include "logic/Failure.h"

#include <QPushButton>
#include <QTest>

#include <sstream>

class ClickDispatchTest : public QObject {
    Q_OBJECT

private slots:
    void clicksGoOnAfterAFailure();
};

void ClickDispatchTest::clicksGoOnAfterAFailure()
{
    QPushButton button(QStringLiteral("C"));
    std::ostringstream errors;
    int runs = 0;
    connect(&button, &QPushButton::clicked, &button, [&] {
        if (const auto report = logic::dispatchClick("Command3_Click", [&] {
                ++runs;
                throw logic::Failure("field write failed");
            }))
            errors << *report;
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCoreApplication::processEvents();

    QCOMPARE(runs, 2);
    QCOMPARE(QString::fromStdString(errors.str()),
             QStringLiteral("dmsconv: Command3_Click failed: field write failed\n"
                            "dmsconv: Command3_Click failed: field write failed\n"));
}

QTEST_MAIN(ClickDispatchTest)
#include "ClickDispatchTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// What happens when a handler entered by a click fails: the failure is
// reported on one line naming the handler, earlier writes stay, and the
// window's event loop goes on as if nothing had happened.

#include "logic/Failure.h"
#include "ui/ClickDispatch.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <sstream>
#include <stdexcept>

class ClickDispatchTest : public QObject {
    Q_OBJECT

private slots:
    void reportsFailureOnOneLine_data();
    void reportsFailureOnOneLine();
    void completedHandlerReportsNothing();
    void clicksGoOnAfterAFailure();
};

using Throw = std::function<void()>;
Q_DECLARE_METATYPE(Throw)

void ClickDispatchTest::reportsFailureOnOneLine_data()
{
    QTest::addColumn<Throw>("fail");
    QTest::addColumn<QString>("expected");

    QTest::newRow("logic failure") << Throw([] { throw logic::Failure("conversion error"); })
                                   << "dmsconv: Command2_Click failed: conversion error\n";
    QTest::newRow("any std::exception") << Throw([] { throw std::out_of_range("index"); })
                                        << "dmsconv: Command2_Click failed: index\n";
    QTest::newRow("line breaks in the message") << Throw([] { throw logic::Failure("first\nsecond\r\n"); })
                                                << "dmsconv: Command2_Click failed: first second  \n";
    QTest::newRow("not an exception class") << Throw([] { throw 42; })
                                            << "dmsconv: Command2_Click failed: unknown failure\n";
}

void ClickDispatchTest::reportsFailureOnOneLine()
{
    QFETCH(Throw, fail);
    QFETCH(QString, expected);

    std::ostringstream errors;
    int writesBeforeFailure = 0;
    ui::dispatchClick("Command2_Click", [&] {
        ++writesBeforeFailure;
        fail();
        ++writesBeforeFailure; // never reached
    }, errors);

    QCOMPARE(QString::fromStdString(errors.str()), expected);
    QCOMPARE(writesBeforeFailure, 1);
}

void ClickDispatchTest::completedHandlerReportsNothing()
{
    std::ostringstream errors;
    bool ran = false;
    ui::dispatchClick("Command1_Click", [&] { ran = true; }, errors);
    QVERIFY(ran);
    QVERIFY(errors.str().empty());
}

void ClickDispatchTest::clicksGoOnAfterAFailure()
{
    // A real button whose handler always fails: each click is reported once,
    // and the event loop keeps delivering clicks.
    QPushButton button(QStringLiteral("C"));
    std::ostringstream errors;
    int runs = 0;
    connect(&button, &QPushButton::clicked, &button, [&] {
        ui::dispatchClick("Command3_Click", [&] {
            ++runs;
            throw logic::Failure("field write failed");
        }, errors);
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

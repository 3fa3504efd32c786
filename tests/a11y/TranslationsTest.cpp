// SPDX-License-Identifier: GPL-3.0-or-later
// Which translations the program installs for a list of preferred languages:
// its own (what the window speaks to assistive technology) and Qt's (the text
// boxes' context menu), and that the captions never change with them.

#include "tests/ui/FindControl.h"
#include "ui/Form1Window.h"
#include "ui/Translations.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void followsTheFirstLanguageWithATranslation_data();
    void followsTheFirstLanguageWithATranslation();
};

void TranslationsTest::cleanup()
{
    // A translator removes itself from the application when deleted.
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
}

void TranslationsTest::followsTheFirstLanguageWithATranslation_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("spokenName"); // of the field a
    QTest::addColumn<QString>("copy");       // Qt's context menu entry

    const QString greekName = QStringLiteral("γεωγραφικό μήκος, μοίρες");
    const QString greekCopy = QStringLiteral("Αντι&γραφή");
    const QString sourceName = QStringLiteral("longitude, degrees");
    const QString sourceCopy = QStringLiteral("&Copy");

    // Qt's installation has no Greek: the program brings its own.
    QTest::newRow("Greek") << QStringList{"el-GR", "el"} << greekName << greekCopy;
    QTest::newRow("Greek, language only") << QStringList{"el"} << greekName << greekCopy;
    // Qt's own German; the program has no German and speaks its source texts.
    QTest::newRow("German") << QStringList{"de-DE", "de"} << sourceName << QStringLiteral("&Kopieren");
    // English is the source language: preferred first, it wins over Greek.
    QTest::newRow("English before Greek") << QStringList{"en-US", "el-GR"} << sourceName << sourceCopy;
    // A language that neither has gives way to the next one.
    QTest::newRow("Swahili before Greek") << QStringList{"sw-KE", "el-GR"} << greekName << greekCopy;
    QTest::newRow("C locale") << QStringList{"C"} << sourceName << sourceCopy;
    QTest::newRow("no language") << QStringList{} << sourceName << sourceCopy;
}

void TranslationsTest::followsTheFirstLanguageWithATranslation()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, spokenName);
    QFETCH(QString, copy);

    ui::installTranslations(*qApp, languages);
    ui::Form1Window window(u',');

    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), copy);
    // Both kinds of text box show it in their context menu: a box with a
    // limit (a) and the one without (w).
    for (const char* name : {"a", "w"}) {
        auto* box = testing_support::findControl<QWidget>(window, name);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &event);
        std::unique_ptr<QMenu> menu(box->findChild<QMenu*>());
        QVERIFY2(menu != nullptr, name);
        auto* entry = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
        QVERIFY2(entry != nullptr, name);
        QCOMPARE(entry->text().section(u'\t', 0, 0), copy);
    }
    auto* field = testing_support::findControl<QLineEdit>(window, "a");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), spokenName);
    // The captions are the design's in every language.
    QCOMPARE(window.windowTitle(), QStringLiteral("ΒΕΡΤΙΜΟΣ - GPS"));
    auto* convert = testing_support::findControl<QPushButton>(window, "Command1");
    QCOMPARE(convert->text(), QStringLiteral("ΜΕΤΑΤΡΟΠΗ  1 >>"));
}

QTEST_MAIN(TranslationsTest)
#include "TranslationsTest.moc"

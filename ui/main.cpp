// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Form1Window.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::installTranslations(app, QLocale::system().uiLanguages());
    ui::Form1Window window(ui::systemDecimalSeparator());
    window.show();
    return app.exec(); // ends when the window is closed
}
